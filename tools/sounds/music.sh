#!/usr/bin/env bash
# Writes the background track "背景音效" as OGG into OUTDIR.
# Usage: music.sh OUTDIR
#
# 16 bars at 100 BPM (38.4 s) in C major: a soft pad, a round bass, a plucked melody and light
# percussion. The track loops seamlessly: it is rendered with 4 s of extra time, and what rings
# past the loop point (reverb, the last pad) is folded back onto the start, so the head already
# carries the tail of the previous pass.

here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

out=${1:?usage: music.sh OUTDIR}
mkdir -p "$out"
work=$(mktemp -d)
trap '[[ -n ${KEEP_WORK:-} ]] && echo "work: $work" >&2 || rm -rf "$work"' EXIT

EIGHTH=0.3
BAR=2.4
BARS=16
LOOP_SAMPLES=$((44100 * 384 / 10))   # 16 bars of 2.4 s, exact
TAIL=4

# One chord per bar: bass root | fifth | pad voicing.
chords=(
    "C2 G2 E3 G3 C4 E4"
    "G2 D3 D3 G3 B3 D4"
    "A2 E3 E3 A3 C4 E4"
    "F2 C3 F3 A3 C4 F4"
    "C2 G2 E3 G3 C4 E4"
    "G2 D3 D3 G3 B3 D4"
    "F2 C3 F3 A3 C4 F4"
    "G2 D3 D3 G3 B3 D4"
    "A2 E3 E3 A3 C4 E4"
    "F2 C3 F3 A3 C4 F4"
    "C2 G2 E3 G3 C4 E4"
    "G2 D3 D3 G3 B3 D4"
    "A2 E3 E3 A3 C4 E4"
    "F2 C3 F3 A3 C4 F4"
    "D2 A2 D3 F3 A3 D4"
    "G2 D3 D3 G3 B3 D4"
)

# The melody, a bar per line: note:length in eighths, r for a rest. Eight eighths a bar.
melody=(
    "G5:2 E5:1 G5:1 C6:3 r:1"
    "B5:2 A5:1 G5:1 D5:3 r:1"
    "C6:2 B5:1 A5:1 E5:3 r:1"
    "F5:1 G5:1 A5:2 C6:2 A5:2"
    "G5:2 E5:1 G5:1 C6:2 D6:2"
    "B5:3 G5:1 D5:3 r:1"
    "A5:2 C6:1 A5:1 G5:2 F5:2"
    "D5:2 G5:2 B5:2 r:2"
    "E6:2 D6:1 C6:1 A5:3 r:1"
    "C6:2 A5:1 C6:1 F5:3 r:1"
    "E5:1 G5:1 C6:2 E6:2 D6:2"
    "D6:3 B5:1 G5:3 r:1"
    "A5:1 C6:1 E6:2 D6:1 C6:1 A5:2"
    "A5:2 G5:1 F5:1 C6:3 r:1"
    "D6:2 C6:1 A5:1 F5:2 A5:2"
    "G5:2 B5:2 D6:1 r:3"
)

mul() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.6f", a*b}'; }

# --- pad: a detuned pair of soft waves per note, one chord a bar, overlapping the next bar
pad_layer() {
    local args=() b=0 chord notes n f voices
    for chord in "${chords[@]}"; do
        read -r _ _ notes <<<"$chord"
        voices=()
        for n in $notes; do
            f=$(hz "$n")
            voices+=(sine "$f" triangle "$(mul "$f" 1.004)")
        done
        "${SOX[@]}" -n -r "$RATE" "$work/pad$b.wav" synth 3.6 "${voices[@]}" remix - \
            lowpass 1400 lowpass 1800 fade h 0.6 3.6 1.3
        args+=("$work/pad$b.wav" "$(mul "$b" "$BAR")" 1)
        b=$((b + 1))
    done
    place "$work/pad.wav" "$(awk -v b="$BARS" -v l="$BAR" -v t="$TAIL" 'BEGIN{print b*l+t}')" "${args[@]}"
}

# --- bass: the root on beat one, the fifth on beat three, round and short
bass_layer() {
    local parts=() b=0 chord root fifth
    for chord in "${chords[@]}"; do
        read -r root fifth _ <<<"$chord"
        "${SOX[@]}" -n -r "$RATE" "$work/bass$b.wav" \
            synth 1.2 sine "$(hz "$root")" sine "$(mul "$(hz "$root")" 2)" remix 1v0.8,2v0.2 \
            fade h 0.01 1.2 0.9 : \
            synth 1.2 sine "$(hz "$fifth")" sine "$(mul "$(hz "$fifth")" 2)" remix 1v0.8,2v0.2 \
            fade h 0.01 1.2 0.9
        parts+=("$work/bass$b.wav")
        b=$((b + 1))
    done
    "${SOX[@]}" "${parts[@]}" "$work/bass.wav" lowpass 700 pad 0 "$TAIL"
}

# --- melody: pluck plus a quiet bell an octave up, like a kalimba
declare -A note_cache=()
melody_note() {
    local n=$1 len=$2 key="$1_$2" f d
    if [[ -z ${note_cache[$key]:-} ]]; then
        d=$(mul "$len" "$EIGHTH")
        f=$(hz "$n")
        pluck "$work/pl_$key.wav" "$f" "$d"
        bell "$work/bl_$key.wav" "$(mul "$f" 2)" "$d" 0.2
        "${SOX[@]}" -m -v 0.7 "$work/pl_$key.wav" -v 0.3 "$work/bl_$key.wav" "$work/m_$key.wav" \
            fade 0 "$d" 0.05
        note_cache[$key]=$work/m_$key.wav
    fi
    printf '%s' "${note_cache[$key]}"
}

melody_layer() {
    local parts=() bar tok n len
    for bar in "${melody[@]}"; do
        for tok in $bar; do
            n=${tok%%:*}
            len=${tok##*:}
            if [[ $n == r ]]; then
                silence "$work/rest_$len.wav" "$(mul "$len" "$EIGHTH")"
                parts+=("$work/rest_$len.wav")
            else
                parts+=("$(melody_note "$n" "$len")")
            fi
        done
    done
    "${SOX[@]}" "${parts[@]}" "$work/melody.wav" pad 0 "$TAIL"
}

# --- percussion: a soft kick on one and three, a wooden tock on two and four, a shaker between
drum_layer() {
    "${SOX[@]}" -n -r "$RATE" "$work/kick.wav" synth 0.25 sine 110:48 fade l 0.002 0.25 0.22
    "${SOX[@]}" -n -r "$RATE" "$work/tock_a.wav" synth 0.05 sine 820 sine 1260 remix - fade l 0 0.05 0.045
    "${SOX[@]}" -n -r "$RATE" "$work/tock_b.wav" synth 0.02 pinknoise gain -6 bandpass 1800 1q fade l 0 0.02 0.018
    "${SOX[@]}" -m -v 0.5 "$work/tock_a.wav" -v 0.4 "$work/tock_b.wav" "$work/tock.wav"
    "${SOX[@]}" -n -r "$RATE" "$work/shk.wav" synth 0.06 whitenoise gain -6 highpass 6000 lowpass 11000 fade q 0.015 0.06 0.04
    place "$work/drumbar.wav" "$BAR" \
        "$work/kick.wav" 0 0.9 "$work/kick.wav" 1.2 0.7 \
        "$work/tock.wav" 0.6 0.5 "$work/tock.wav" 1.8 0.5 \
        "$work/shk.wav" 0.3 0.35 "$work/shk.wav" 0.9 0.3 "$work/shk.wav" 1.5 0.35 "$work/shk.wav" 2.1 0.3
    # Every fourth bar the shaker fills in the eighths, to mark the phrase.
    place "$work/drumfill.wav" "$BAR" \
        "$work/kick.wav" 0 0.9 "$work/kick.wav" 1.2 0.7 \
        "$work/tock.wav" 0.6 0.5 "$work/tock.wav" 1.8 0.5 "$work/tock.wav" 2.1 0.3 \
        "$work/shk.wav" 0.3 0.35 "$work/shk.wav" 0.9 0.3 "$work/shk.wav" 1.5 0.35 \
        "$work/shk.wav" 1.65 0.2 "$work/shk.wav" 1.95 0.25 "$work/shk.wav" 2.25 0.3
    local parts=() b
    for ((b = 1; b <= BARS; b++)); do
        if ((b % 4 == 0)); then parts+=("$work/drumfill.wav"); else parts+=("$work/drumbar.wav"); fi
    done
    "${SOX[@]}" "${parts[@]}" "$work/drums.wav" pad 0 "$TAIL"
}

pad_layer &
bass_layer &
drum_layer &
melody_layer
wait

# The layers, widened to stereo in one shared room.
"${SOX[@]}" -m -v 0.47 "$work/pad.wav" -v 0.11 "$work/bass.wav" -v 0.5 "$work/melody.wav" -v 0.9 "$work/drums.wav" \
    "$work/mono.wav"
"${SOX[@]}" "$work/mono.wav" -c 2 "$work/room.wav" remix 1 1 gain -3 reverb 45 50 80 60 12 equalizer 300 1q -1.5

# Fold the tail past the loop point onto the head.
"${SOX[@]}" "$work/room.wav" "$work/head.wav" trim 0 "${LOOP_SAMPLES}s"
"${SOX[@]}" "$work/room.wav" "$work/tail.wav" trim "${LOOP_SAMPLES}s"
"${SOX[@]}" -m -v 1 "$work/head.wav" -v 1 "$work/tail.wav" "$work/loop.wav" trim 0 "${LOOP_SAMPLES}s"

# Music sits about 14 dB under the effects: aim for -20 dB RMS, a stand-in for -18 LUFS.
rms=$(sox "$work/loop.wav" -n stats 2>&1 | awk '/^RMS lev dB/ {print $4}')
gain=$(awk -v r="$rms" 'BEGIN{printf "%.2f", -20 - r}')
"${SOX[@]}" "$work/loop.wav" -C 5 "$out/背景音效.ogg" gain "$gain"
