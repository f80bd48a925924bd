#!/usr/bin/env bash
# Lays every rendered picture of the kit out on one sheet, to judge the set as a whole.
# Usage: contact_sheet.sh SVG_DIR PNG_DIR OUT.png [CELL]
# SVG_DIR is only used for the order of the names; the sheet shows the PNGs as the game gets them.
set -euo pipefail
src=${1:?usage: contact_sheet.sh SVG_DIR PNG_DIR OUT.png [CELL]}
png=${2:?}
out=${3:?}
cell=${4:-240}
cols=6
mapfile -t files < <(cd "$src" && find . -name '*.svg' | sed 's|^\./||; s|\.svg$|.png|' | sort)
rows=$(( (${#files[@]} + cols - 1) / cols ))
w=$((cols * cell)); h=$((rows * (cell + 30)))
sheet=$png/.contact_sheet.svg
{
    echo "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"$w\" height=\"$h\">"
    # A checker shows which parts are transparent.
    echo '<defs><pattern id="c" width="32" height="32" patternUnits="userSpaceOnUse">'
    echo '<rect width="32" height="32" fill="#7DA7C9"/><rect width="16" height="16" fill="#88B2D3"/><rect x="16" y="16" width="16" height="16" fill="#88B2D3"/></pattern></defs>'
    echo "<rect width=\"$w\" height=\"$h\" fill=\"url(#c)\"/>"
    i=0
    for f in "${files[@]}"; do
        x=$(( (i % cols) * cell )); y=$(( (i / cols) * (cell + 30) ))
        [[ -f $png/$f ]] && echo "<image x=\"$((x + 8))\" y=\"$((y + 8))\" width=\"$((cell - 16))\" height=\"$((cell - 16))\" xlink:href=\"$f\" preserveAspectRatio=\"xMidYMid meet\"/>"
        echo "<text x=\"$((x + cell / 2))\" y=\"$((y + cell + 18))\" font-family=\"Comfortaa\" font-weight=\"bold\" font-size=\"15\" fill=\"#203040\" text-anchor=\"middle\">${f%.png}</text>"
        i=$((i + 1))
    done
    echo '</svg>'
} >"$sheet"
rsvg-convert -o "$out" "$sheet"
rm -f "$sheet"
