#!/usr/bin/env bash
# Checks the generated sounds and pictures against what the game needs.
# Usage: check_assets.sh SOURCE_RESOURCES GENERATED_RESOURCES
# Exits non-zero and names every fault it finds.
set -uo pipefail

src=${1:?usage: check_assets.sh SOURCE_RESOURCES GENERATED_RESOURCES}
gen=${2:?}
faults=0
fail() { echo "FAIL: $*" >&2; faults=$((faults + 1)); }

stat_of() { sox "$1" -n "${@:3}" stats 2>&1 | awk -v k="$2" 'index($0, k) == 1 { print $(NF) }'; }
length_of() { sox --i -D "$1" 2>/dev/null; }
# between VALUE LOW HIGH
between() { awk -v v="$1" -v a="$2" -v b="$3" 'BEGIN { exit !(v != "" && v >= a && v <= b) }'; }

# --- every clip the game asks the sound service for --------------------------------------
# name | shortest s | longest s | lowest peak dB | highest peak dB
clips=(
    "通用按钮|0.03|0.3|-8|-4"
    "物品合成|0.3|2|-8|-4"
    "分数增加|0.05|0.6|-8|-4"
    "获得金币|0.3|2|-8|-4"
    "奖励展示|0.5|3|-8|-4"
    "游戏开始前准备音效|0.5|3|-8|-4"
    "结算抽奖|2|8|-8|-4"
    "转盘|2|6|-8|-4"
    "胜利结算|0.5|3|-8|-4"
    "失败结算|0.5|3|-8|-4"
    "撤回|0.2|1|-8|-4"
    # fifteen of these overlap in one coin flight, so it is much quieter
    "飞|0.2|1|-18|-12"
    "voice_good|0.3|2|-8|-4"
    "voice_great|0.3|2|-8|-4"
    "voice_excellent|0.3|2|-8|-4"
    "voice_Amazing|0.3|2|-8|-4"
    "voice_unbelievable|0.3|2|-8|-4"
    "voice_Extraordinary|0.3|2|-8|-4"
    "voice_Spectacular|0.3|2|-8|-4"
    "voice_Awesome|0.3|2|-8|-4"
)
for row in "${clips[@]}"; do
    IFS='|' read -r name lo hi plo phi <<<"$row"
    f=$gen/Audio/$name.ogg
    if [[ ! -s $f ]]; then fail "missing clip Audio/$name"; continue; fi
    len=$(length_of "$f")
    between "$len" "$lo" "$hi" || fail "Audio/$name lasts ${len}s, expected $lo..$hi s"
    pk=$(stat_of "$f" "Pk lev dB")
    between "$pk" "$plo" "$phi" || fail "Audio/$name peaks at $pk dBFS, expected $plo..$phi"
done

# Each combo step must sound different from the last: no two voices may be the same file.
dups=$(cd "$gen/Audio" 2>/dev/null && md5sum voice_*.ogg | awk '{print $1}' | sort | uniq -d)
[[ -z $dups ]] || fail "two combo voices are identical"

# --- the background track --------------------------------------------------------------------
music=$gen/Audio/背景音效.ogg
if [[ ! -s $music ]]; then
    fail "missing clip Audio/背景音效"
else
    len=$(length_of "$music")
    between "$len" 30 120 || fail "music lasts ${len}s, expected at least 30 s"
    rms=$(stat_of "$music" "RMS lev dB")
    between "$rms" -23 -17 || fail "music RMS is $rms dB, expected about -20"
    pk=$(stat_of "$music" "Pk lev dB")
    between "$pk" -40 -1 || fail "music peaks at $pk dBFS, leaving no headroom"
    # A click at the loop point is a jump the waveform does not predict. Compare the jump across
    # the seam (second difference of the samples around it) with the same measure on the
    # 500 samples either side; a clean loop scores well under 1, a cut in mid-note several.
    ratio=$(sox "$music" -t s16 -c 1 - 2>/dev/null | od -An -td2 -v -w2 | awk '
        { x[NR] = $1 }
        function a(v) { return v < 0 ? -v : v }
        END {
            N = NR; W = 500
            for (i = N - W; i < N; i++) { s += a(x[i+1] - 2*x[i] + x[i-1]); n++ }
            for (i = 2; i < W; i++) { s += a(x[i+1] - 2*x[i] + x[i-1]); n++ }
            e = a(x[1] - 2*x[N] + x[N-1]); e2 = a(x[2] - 2*x[1] + x[N]); if (e2 > e) e = e2
            printf "%.2f", e / (s / n + 1)
        }')
    between "$ratio" 0 1.5 || fail "music clicks at its loop point (seam jump $ratio times the local one)"
fi

# --- pictures ----------------------------------------------------------------------------------
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%d %d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

while IFS= read -r -d '' svg; do
    rel=${svg#"$src"/}
    png=$gen/${rel%.svg}.png
    # A picture must not lean on other files: the build only watches the SVG itself.
    if grep -Eq 'href="[^#]' "$svg"; then fail "$rel refers to another file"; fi
    if [[ ! -s $png ]]; then fail "no picture rendered for $rel"; continue; fi
    read -r dw dh < <(sed -n 's/.*<svg[^>]* width="\([0-9]*\)" height="\([0-9]*\)".*/\1 \2/p' "$svg" | head -1)
    read -r pw ph < <(png_size "$png")
    [[ "$pw $ph" == "$dw $dh" ]] || fail "${rel%.svg}.png is ${pw}x${ph}, its SVG declares ${dw}x${dh}"
done < <(find "$src" -name '*.svg' -print0)

# Nine-slice borders: four whole numbers, left+right inside the width, bottom+top within the height.
while IFS= read -r -d '' json; do
    grep -q '"border"' "$json" || continue
    rel=${json#"$src"/}
    png=$gen/${rel%.json}.png
    border=$(sed -n 's/.*"border"[[:space:]]*:[[:space:]]*\[\([0-9, ]*\)\].*/\1/p' "$json" | tr -d ' ')
    IFS=',' read -r l b r t <<<"$border"
    if [[ -z $border || -z ${t:-} ]]; then fail "$rel: border is not [left, bottom, right, top]"; continue; fi
    if [[ ! -s $png ]]; then fail "$rel has no picture beside it"; continue; fi
    read -r pw ph < <(png_size "$png")
    ((l + r < pw)) || fail "$rel: left $l + right $r leave no middle in width $pw"
    ((b + t <= ph)) || fail "$rel: bottom $b + top $t exceed height $ph"
done < <(find "$src" -name '*.json' -print0)

if ((faults)); then
    echo "$faults fault(s) in the generated assets" >&2
    exit 1
fi
echo "assets: all clips and pictures check out"
