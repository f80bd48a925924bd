#!/usr/bin/env bash
# Writes the combo voices as OGG files into OUTDIR.
# Usage: voices.sh OUTDIR [CLIP...]   (no clip names: all of them)
# Spoken by festival's HTS voice (cmu_us_slt_arctic_hts, a natural female voice), then lifted
# with sox: each step of the combo a little higher, quicker and brighter than the one before, so
# a chain sounds like an announcer getting excited.

here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

out=${1:?usage: voices.sh OUTDIR [CLIP...]}
shift
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

FESTIVAL_VOICE=voice_cmu_us_slt_arctic_hts

# clip name | words | pitch up (cents) | tempo | treble lift (dB)
lines=(
    "voice_good|Good!|150|1.04|3"
    "voice_great|Great!|200|1.05|3.5"
    "voice_excellent|Excellent!|250|1.06|4"
    "voice_Amazing|Amazing!|300|1.07|4.5"
    "voice_unbelievable|Unbelievable!|350|1.08|5"
    "voice_Extraordinary|Extraordinary!|400|1.09|5.5"
    "voice_Spectacular|Spectacular!|450|1.10|6"
    "voice_Awesome|Awesome!|520|1.08|6.5"
)

speak() {
    local name=$1 words=$2 cents=$3 tempo=$4 treble=$5 w=$work/$1
    mkdir -p "$w"
    # A little quicker and livelier than the voice's reading pace.
    echo "$words" | text2wave -eval "($FESTIVAL_VOICE)" -eval "(Parameter.set 'Duration_Stretch 0.9)" -o "$w/raw.wav"
    [[ -s $w/raw.wav ]] || { echo "voices.sh: festival wrote no speech for \"$words\" (is festvox-us-slt-hts installed?)" >&2; exit 1; }
    # Trim the silence around the word; pitch up and quicken (pitch keeps the length, tempo the
    # pitch); brighten: less mud, more presence and air; a small room so it sits with the effects.
    "${SOX[@]}" "$w/raw.wav" -r "$RATE" "$w/mix.wav" \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse \
        gain -10 pitch "$cents" tempo -s "$tempo" \
        highpass 160 equalizer 300 1q -3 equalizer 2800 1.2q +4 treble +"$treble" 7000 \
        pad 0 0.25 reverb 18 40 30 100 3
    finish "$w/mix.wav" "$out/$name.ogg" -6 0.15
}

want=("$@")
for line in "${lines[@]}"; do
    IFS='|' read -r name words cents tempo treble <<<"$line"
    if ((${#want[@]})); then
        hit=0
        for n in "${want[@]}"; do [[ $n == "$name" ]] && hit=1; done
        ((hit)) || continue
    fi
    speak "$name" "$words" "$cents" "$tempo" "$treble"
done
