# shellcheck shell=bash
# Shared helpers for the sound generators. Sourced, never run.
# Everything is synthesised by sox from numbers in these scripts, so a clip is rebuilt
# bit for bit from the repository alone.

set -euo pipefail

RATE=44100
# sox's own dither is random; a fixed seed keeps rebuilt clips identical.
SOX=(sox -V1 -R)

# Note name (C4, F#5, Bb3) to Hz, equal temperament with A4 = 440.
hz() {
    awk -v n="$1" 'BEGIN {
        split("C C# D D# E F F# G G# A A# B", names, " ")
        letter = substr(n, 1, 1); rest = substr(n, 2)
        acc = ""
        if (substr(rest, 1, 1) == "#" || substr(rest, 1, 1) == "b") { acc = substr(rest, 1, 1); rest = substr(rest, 2) }
        for (i = 1; i <= 12; i++) if (names[i] == letter) semi = i - 1
        if (acc == "#") semi++
        if (acc == "b") semi--
        midi = (rest + 1) * 12 + semi
        printf "%.3f", 440 * 2 ^ ((midi - 69) / 12)
    }'
}

# silence FILE SECONDS [CHANNELS]
silence() {
    "${SOX[@]}" -n -r "$RATE" -c "${3:-1}" "$1" trim 0 "$2"
}

# bell FILE FREQ SECONDS [BRIGHTNESS 0..1]
# Partials decay faster the higher they are, which is what makes a struck bar sound struck.
bell() {
    local out=$1 f=$2 d=$3 b=${4:-0.5} tmp
    tmp=$(mktemp -d)
    "${SOX[@]}" -n -r "$RATE" "$tmp/p1.wav" synth "$d" sine "$f" fade l 0.005 "$d" "$d"
    "${SOX[@]}" -n -r "$RATE" "$tmp/p2.wav" synth "$d" sine "$(awk -v f="$f" 'BEGIN{print f*2.0}')" \
        fade l 0.002 "$(awk -v d="$d" 'BEGIN{print d*0.6}')" "$(awk -v d="$d" 'BEGIN{print d*0.6}')" pad 0 "$(awk -v d="$d" 'BEGIN{print d*0.4}')"
    "${SOX[@]}" -n -r "$RATE" "$tmp/p3.wav" synth "$d" sine "$(awk -v f="$f" 'BEGIN{print f*3.01}')" \
        fade l 0.001 "$(awk -v d="$d" 'BEGIN{print d*0.3}')" "$(awk -v d="$d" 'BEGIN{print d*0.3}')" pad 0 "$(awk -v d="$d" 'BEGIN{print d*0.7}')"
    "${SOX[@]}" -n -r "$RATE" "$tmp/p4.wav" synth "$d" sine "$(awk -v f="$f" 'BEGIN{print f*4.18}')" \
        fade l 0.001 "$(awk -v d="$d" 'BEGIN{print d*0.15}')" "$(awk -v d="$d" 'BEGIN{print d*0.15}')" pad 0 "$(awk -v d="$d" 'BEGIN{print d*0.85}')"
    "${SOX[@]}" -m -v 0.5 "$tmp/p1.wav" -v "$(awk -v b="$b" 'BEGIN{print 0.22*b+0.05}')" "$tmp/p2.wav" \
        -v "$(awk -v b="$b" 'BEGIN{print 0.15*b}')" "$tmp/p3.wav" -v "$(awk -v b="$b" 'BEGIN{print 0.1*b}')" "$tmp/p4.wav" "$out" \
        trim 0 "$d"
    rm -rf "$tmp"
}

# pluck FILE FREQ SECONDS: a soft plucked string, already decaying.
pluck() {
    "${SOX[@]}" -n -r "$RATE" "$1" synth "$3" pluck "$2" lowpass 4500 fade 0.003 "$3" 0.04
}

# place OUT SECONDS_TOTAL [IN OFFSET GAIN]...: mix clips at start times into one of fixed length.
place() {
    local out=$1 total=$2 args=() i=0 tmp
    shift 2
    tmp=$(mktemp -d)
    silence "$tmp/base.wav" "$total"
    args+=(-v 1 "$tmp/base.wav")
    while (($#)); do
        "${SOX[@]}" "$1" "$tmp/in$i.wav" pad "$2" 0
        args+=(-v "$(awk -v g="$3" 'BEGIN{print g*0.5}')" "$tmp/in$i.wav")
        i=$((i + 1))
        shift 3
    done
    "${SOX[@]}" -m "${args[@]}" "$out" trim 0 "$total"
    rm -rf "$tmp"
}

# finish IN OUT PEAK_DB [TAIL_FADE]: clean up the ends, normalise the peak, encode.
# A clip starts at full attack: a leading fade of 2 ms only removes a possible click.
# (The stop position is given in full: sox miscounts "-0" after reverb.)
finish() {
    local fmt=(-b 16) len
    len=$(sox --i -D "$1")
    [[ $2 == *.ogg ]] && fmt=(-C 5)
    "${SOX[@]}" "$1" -r "$RATE" "${fmt[@]}" "$2" highpass 40 fade 0.002 "$len" "${4:-0.01}" gain -n "$3"
}
