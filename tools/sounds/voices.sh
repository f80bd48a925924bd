#!/usr/bin/env bash
# Writes the combo voices as OGG files into OUTDIR.
# Usage: voices.sh OUTDIR [CLIP...]   (no clip names: all of them)
# Each step of the combo is spoken a little higher and quicker than the one before, so a chain
# sounds like it is building up.

here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

out=${1:?usage: voices.sh OUTDIR [CLIP...]}
shift
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

VOICE=en-us+f3

# clip name | words | pitch (0-99) | words per minute
lines=(
    "voice_good|Good!|62|150"
    "voice_great|Great!|65|150"
    "voice_excellent|Excellent!|68|155"
    "voice_Amazing|Amazing!|71|155"
    "voice_unbelievable|Unbelievable!|74|160"
    "voice_Extraordinary|Extraordinary!|77|160"
    "voice_Spectacular|Spectacular!|80|165"
    "voice_Awesome|Awesome!|84|160"
)

speak() {
    local name=$1 words=$2 pitch=$3 speed=$4 w=$work/$1
    mkdir -p "$w"
    # -a: amplitude, -g: no gaps between words; the voice stays dry from espeak-ng.
    espeak-ng -v "$VOICE" -p "$pitch" -s "$speed" -a 160 -g 0 -w "$w/raw.wav" "$words"
    # Trim the silence espeak-ng leaves around the word, lift the voice a little (brighter,
    # fuller), and give it a small room so it sits with the effects.
    "${SOX[@]}" "$w/raw.wav" -r "$RATE" "$w/mix.wav" \
        silence 1 0.01 0.5% reverse silence 1 0.01 0.5% reverse \
        gain -8 highpass 140 equalizer 250 1q -2 equalizer 3000 1.2q +3 treble +3 6000 \
        pad 0 0.25 reverb 22 40 35 100 4
    finish "$w/mix.wav" "$out/$name.ogg" -6 0.15
}

want=("$@")
for line in "${lines[@]}"; do
    IFS='|' read -r name words pitch speed <<<"$line"
    if ((${#want[@]})); then
        hit=0
        for n in "${want[@]}"; do [[ $n == "$name" ]] && hit=1; done
        ((hit)) || continue
    fi
    speak "$name" "$words" "$pitch" "$speed"
done
