#!/usr/bin/env bash
# Writes the game's short effects as OGG files into OUTDIR.
# Usage: sfx.sh OUTDIR [CLIP...]   (no clip names: all of them)
# Clip names are the names the game asks the sound service for, so they stay as they are.

here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.sh"

out=${1:?usage: sfx.sh OUTDIR [CLIP...]}
shift
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Effects sit at -6 dBFS; the ones that pile up get less.
PEAK=-6

# The common button: a soft wooden tap. A low knock for the body, two inharmonic
# partials for the wood, a breath of filtered noise for the contact.
clip_button() {
    local w=$work/button
    mkdir -p "$w"
    "${SOX[@]}" -n -r "$RATE" "$w/knock.wav" synth 0.07 sine 420:260 fade l 0 0.07 0.065
    "${SOX[@]}" -n -r "$RATE" "$w/wood.wav" synth 0.05 sine 1180 sine 1730 remix - fade l 0 0.05 0.048
    "${SOX[@]}" -n -r "$RATE" "$w/tap.wav" synth 0.012 pinknoise bandpass 2200 1.5q fade l 0 0.012 0.011
    "${SOX[@]}" -m -v 0.45 "$w/knock.wav" -v 0.35 "$w/wood.wav" -v 0.2 "$w/tap.wav" "$w/mix.wav" \
        lowpass 6000 pad 0 0.04 reverb 10 50 20 100 0
    finish "$w/mix.wav" "$out/通用按钮.ogg" "$PEAK"
}

# Three items merged: a bright rising chime, C6 E6 G6 and a little C7 on top.
clip_merge() {
    local w=$work/merge
    mkdir -p "$w"
    bell "$w/a.wav" "$(hz C6)" 0.55 0.7
    bell "$w/b.wav" "$(hz E6)" 0.55 0.7
    bell "$w/c.wav" "$(hz G6)" 0.7 0.8
    bell "$w/d.wav" "$(hz C7)" 0.6 0.4
    place "$w/dry.wav" 1.0 "$w/a.wav" 0 0.8 "$w/b.wav" 0.07 0.8 "$w/c.wav" 0.14 0.9 "$w/d.wav" 0.2 0.35
    "${SOX[@]}" "$w/dry.wav" "$w/mix.wav" gain -4 reverb 35 40 60 100 5 treble 2
    finish "$w/mix.wav" "$out/物品合成.ogg" "$PEAK" 0.25
}

# The score goes up: two quick rising ticks.
clip_score() {
    local w=$work/score
    mkdir -p "$w"
    "${SOX[@]}" -n -r "$RATE" "$w/t1.wav" synth 0.06 triangle 1400:1900 fade l 0.001 0.06 0.055 lowpass 5000
    "${SOX[@]}" -n -r "$RATE" "$w/t2.wav" synth 0.09 triangle 1900:2600 fade l 0.001 0.09 0.085 lowpass 6000
    place "$w/dry.wav" 0.2 "$w/t1.wav" 0 0.7 "$w/t2.wav" 0.045 0.8
    "${SOX[@]}" "$w/dry.wav" "$w/mix.wav" gain -4 reverb 15 50 30 100 0
    finish "$w/mix.wav" "$out/分数增加.ogg" "$PEAK"
}

# Coins granted: a two-note "ka-ching" and a shower of small coin pings.
clip_coins() {
    local w=$work/coins
    mkdir -p "$w"
    bell "$w/k1.wav" "$(hz B6)" 0.12 1.0
    bell "$w/k2.wav" "$(hz E7)" 0.6 1.0
    local args=() t f i=0
    for ev in "0.16 A7 0.4" "0.22 E7 0.35" "0.27 C#8 0.3" "0.33 G#7 0.3" "0.38 B7 0.25" "0.45 E8 0.2" "0.52 A7 0.15"; do
        read -r t f g <<<"$ev"
        bell "$w/p$i.wav" "$(hz "$f")" 0.25 0.9
        g=$(awk -v g="$g" 'BEGIN{print g*0.6}')
        args+=("$w/p$i.wav" "$t" "$g")
        i=$((i + 1))
    done
    place "$w/dry.wav" 0.95 "$w/k1.wav" 0 0.5 "$w/k2.wav" 0.08 0.6 "${args[@]}"
    "${SOX[@]}" "$w/dry.wav" "$w/mix.wav" gain -4 reverb 25 50 50 100 0
    finish "$w/mix.wav" "$out/获得金币.ogg" "$PEAK" 0.2
}

# A coin leaves for the counter: an airy rising whoosh with a faint tink as it lands.
# Up to fifteen of these overlap in one flight, so it sits well below the other effects.
clip_fly() {
    local w=$work/fly
    mkdir -p "$w"
    # Bands of noise that swell one after another, low to high, read as one rising sweep.
    local args=() ev c t i=0
    for ev in "500 0" "850 0.07" "1400 0.14" "2300 0.21" "3800 0.28"; do
        read -r c t <<<"$ev"
        "${SOX[@]}" -n -r "$RATE" "$w/b$i.wav" synth 0.2 pinknoise gain -6 bandpass "$c" 1.2q fade t 0.12 0.2 0.08
        args+=("$w/b$i.wav" "$t" 0.9)
        i=$((i + 1))
    done
    bell "$w/tink.wav" "$(hz E7)" 0.15 0.6
    place "$w/dry.wav" 0.62 "${args[@]}" "$w/tink.wav" 0.46 0.25
    "${SOX[@]}" "$w/dry.wav" "$w/mix.wav" gain -4 lowpass 9000 reverb 20 50 40 100 0
    finish "$w/mix.wav" "$out/飞.ogg" -15
}

# tick_train OUT SECONDS TICK TIMES...: a tick at each listed time (seconds, ascending).
tick_train() {
    local out=$1 total=$2 tick=$3 parts=() prev=0 t gap i=0
    shift 3
    for t in "$@"; do
        gap=$(awk -v a="$t" -v b="$prev" 'BEGIN{printf "%.5f", a-b}')
        silence "$work/gap_$$_$i.wav" "$gap"
        parts+=("$work/gap_$$_$i.wav" "$tick")
        prev=$(awk -v a="$t" -v l="$(sox --i -D "$tick")" 'BEGIN{printf "%.5f", a+l}')
        i=$((i + 1))
    done
    "${SOX[@]}" "${parts[@]}" "$out" pad 0 "$total" trim 0 "$total"
    rm -f "$work"/gap_$$_*.wav
}

# The prize wheel turns for 5 s, easing out (quintic), 1080 to 1410 degrees. A pin every 30
# degrees, half a slot off the rest position, clacks against the pointer; the clacks slow with it.
clip_wheel() {
    local w=$work/wheel
    mkdir -p "$w"
    "${SOX[@]}" -n -r "$RATE" "$w/clack.wav" synth 0.016 square 1500 lowpass 3500 fade l 0 0.016 0.015
    "${SOX[@]}" -n -r "$RATE" "$w/body.wav" synth 0.016 sine 680 fade l 0 0.016 0.015
    "${SOX[@]}" -m -v 0.3 "$w/clack.wav" -v 0.4 "$w/body.wav" "$w/tick.wav"
    # Angle(t) = A (1 - (1 - t/5)^5): the pin at angle a passes at t = 5 (1 - (1 - a/A)^(1/5)).
    local times
    times=$(awk 'BEGIN { A = 1245; for (a = 15; a < A; a += 30) printf "%.5f ", 5 * (1 - (1 - a / A) ^ 0.2) }')
    # shellcheck disable=SC2086
    tick_train "$w/dry.wav" 3.4 "$w/tick.wav" $times
    "${SOX[@]}" "$w/dry.wav" "$w/mix.wav" gain -4 reverb 15 50 30 100 0
    finish "$w/mix.wav" "$out/转盘.ogg" "$PEAK"
}

# The result strip rolls for 6 s: 5 cells accelerating (in-circ, 2 s), a fast linear run (1 s),
# 9 cells slowing to a stop (out-circ, 3 s). A woody tick as it sets off and per cell, a bright
# ding at the stop.
clip_roll() {
    local w=$work/roll
    mkdir -p "$w"
    "${SOX[@]}" -n -r "$RATE" "$w/a.wav" synth 0.03 sine 1250 sine 1900 remix - fade l 0 0.03 0.028
    "${SOX[@]}" -n -r "$RATE" "$w/b.wav" synth 0.03 sine 520:380 fade l 0 0.03 0.028
    "${SOX[@]}" -m -v 0.35 "$w/a.wav" -v 0.3 "$w/b.wav" "$w/tick.wav"
    local times
    # in-circ: x = 1 - sqrt(1 - u^2), so cell k of 5 passes at u = sqrt(1 - (1 - k/5)^2).
    # out-circ: x = sqrt(1 - (u - 1)^2), so cell k of 9 passes at u = 1 - sqrt(1 - (k/9)^2).
    times=$(awk 'BEGIN {
        printf "0.00000 "
        for (k = 1; k <= 5; k++) printf "%.5f ", 2 * sqrt(1 - (1 - k / 5) ^ 2)
        for (k = 1; k <= 11; k++) printf "%.5f ", 2 + k / 12
        for (k = 1; k <= 9; k++) printf "%.5f ", 3 + 3 * (1 - sqrt(1 - (k / 9) ^ 2))
    }')
    # shellcheck disable=SC2086
    tick_train "$w/ticks.wav" 6.0 "$w/tick.wav" $times
    bell "$w/ding.wav" "$(hz E6)" 0.9 0.8
    bell "$w/ding2.wav" "$(hz B6)" 0.8 0.5
    # A soft whirr under the ticks, swelling with the strip's speed, so the slow start is not silent.
    "${SOX[@]}" -n -r "$RATE" "$w/whirr.wav" synth 6 brownnoise gain -8 bandpass 700 1q tremolo 18 40 fade q 1.8 6 3
    place "$w/dry.wav" 7.0 "$w/ticks.wav" 0 0.9 "$w/whirr.wav" 0 0.25 "$w/ding.wav" 5.98 0.7 "$w/ding2.wav" 6.02 0.4
    "${SOX[@]}" "$w/dry.wav" "$w/mix.wav" gain -4 reverb 20 50 40 100 0
    finish "$w/mix.wav" "$out/结算抽奖.ogg" "$PEAK" 0.3
}

# The gold claim panel opens: a harp sweep up into a shimmering major chord.
clip_reward() {
    local w=$work/reward
    mkdir -p "$w"
    local args=() i=0 n t
    for n in C5 E5 G5 C6 E6 G6 C7; do
        t=$(awk -v i="$i" 'BEGIN{printf "%.3f", i*0.045}')
        pluck "$w/h$i.wav" "$(hz "$n")" 0.6
        args+=("$w/h$i.wav" "$t" 0.5)
        i=$((i + 1))
    done
    bell "$w/c1.wav" "$(hz C6)" 1.3 0.6
    bell "$w/c2.wav" "$(hz E6)" 1.3 0.6
    bell "$w/c3.wav" "$(hz G6)" 1.3 0.6
    bell "$w/c4.wav" "$(hz C7)" 1.1 0.3
    place "$w/dry.wav" 1.8 "${args[@]}" "$w/c1.wav" 0.3 0.45 "$w/c2.wav" 0.3 0.4 "$w/c3.wav" 0.3 0.4 "$w/c4.wav" 0.34 0.3
    "${SOX[@]}" "$w/dry.wav" "$w/mix.wav" gain -4 tremolo 7 25 reverb 45 40 70 100 10
    finish "$w/mix.wav" "$out/奖励展示.ogg" "$PEAK" 0.4
}

# A level is about to start: two soft drum taps and a quick "ready" arpeggio landing on a chord.
clip_ready() {
    local w=$work/ready
    mkdir -p "$w"
    "${SOX[@]}" -n -r "$RATE" "$w/drum.wav" synth 0.18 sine 160:70 fade l 0 0.18 0.16
    "${SOX[@]}" -n -r "$RATE" "$w/snap.wav" synth 0.04 pinknoise highpass 3000 fade l 0 0.04 0.035
    local args=() i=0 n t
    for n in G4 C5 E5 G5; do
        t=$(awk -v i="$i" 'BEGIN{printf "%.3f", 0.3 + i*0.075}')
        pluck "$w/p$i.wav" "$(hz "$n")" 0.5
        args+=("$w/p$i.wav" "$t" 0.6)
        i=$((i + 1))
    done
    bell "$w/c1.wav" "$(hz C6)" 0.9 0.5
    bell "$w/c2.wav" "$(hz E6)" 0.9 0.5
    bell "$w/c3.wav" "$(hz G5)" 0.9 0.5
    place "$w/dry.wav" 1.6 "$w/drum.wav" 0 0.9 "$w/snap.wav" 0 0.3 "$w/drum.wav" 0.15 0.7 "$w/snap.wav" 0.15 0.25 \
        "${args[@]}" "$w/c1.wav" 0.6 0.4 "$w/c2.wav" 0.6 0.35 "$w/c3.wav" 0.6 0.35 "$w/drum.wav" 0.6 0.6
    "${SOX[@]}" "$w/dry.wav" "$w/mix.wav" gain -4 reverb 30 50 50 100 5
    finish "$w/mix.wav" "$out/游戏开始前准备音效.ogg" "$PEAK" 0.3
}

# Win stinger: a bright little fanfare, C E G C, then the chord rings with sparkles.
clip_win() {
    local w=$work/win
    mkdir -p "$w"
    local args=() ev t n d g i=0
    for ev in "0 C5 0.2 0.6" "0.13 E5 0.2 0.6" "0.26 G5 0.2 0.6" "0.39 C6 1.4 0.7" "0.39 E5 1.4 0.45" "0.39 G5 1.4 0.45"; do
        read -r t n d g <<<"$ev"
        "${SOX[@]}" -n -r "$RATE" "$w/b$i.wav" synth "$d" square "$(hz "$n")" lowpass 1800 lowpass 2500 \
            fade h 0.01 "$d" "$(awk -v d="$d" 'BEGIN{print d*0.7}')"
        pluck "$w/p$i.wav" "$(hz "$n")" "$d"
        args+=("$w/b$i.wav" "$t" "$g" "$w/p$i.wav" "$t" 0.5)
        i=$((i + 1))
    done
    for ev in "0.5 C7" "0.62 G7" "0.74 E7" "0.9 C8"; do
        read -r t n <<<"$ev"
        bell "$w/s$i.wav" "$(hz "$n")" 0.4 0.6
        args+=("$w/s$i.wav" "$t" 0.2)
        i=$((i + 1))
    done
    place "$w/dry.wav" 2.2 "${args[@]}"
    "${SOX[@]}" "$w/dry.wav" "$w/mix.wav" gain -4 reverb 40 50 60 100 5
    finish "$w/mix.wav" "$out/胜利结算.ogg" "$PEAK" 0.4
}

# Lose stinger: a gentle, slightly comic slide down, never harsh.
clip_lose() {
    local w=$work/lose
    mkdir -p "$w"
    local args=() ev t a b d i=0
    for ev in "0 G4 F#4 0.28" "0.3 F#4 F4 0.28" "0.6 F4 E4 0.28" "0.9 E4 D#4 0.9"; do
        read -r t a b d <<<"$ev"
        "${SOX[@]}" -n -r "$RATE" "$w/n$i.wav" synth "$d" triangle "$(hz "$a")":"$(hz "$b")" \
            triangle "$(awk -v f="$(hz "$a")" 'BEGIN{print f*2}')":"$(awk -v f="$(hz "$b")" 'BEGIN{print f*2}')" \
            remix - lowpass 1800 tremolo 5 20 fade q 0.02 "$d" 0.12
        args+=("$w/n$i.wav" "$t" 0.8)
        i=$((i + 1))
    done
    place "$w/dry.wav" 2.1 "${args[@]}"
    "${SOX[@]}" "$w/dry.wav" "$w/mix.wav" gain -4 reverb 30 50 50 100 0
    finish "$w/mix.wav" "$out/失败结算.ogg" "$PEAK" 0.4
}

# Undo: the item flies back up out of the tray, a soft airy rise with two quick notes going
# down (a step taken back) and a light wooden tap as it lands on the heap.
clip_undo() {
    local w=$work/undo
    mkdir -p "$w"
    "${SOX[@]}" -n -r "$RATE" "$w/rise.wav" synth 0.22 pinknoise bandpass 1400 2q fade q 0.02 0.22 0.14 \
        bend 0,900,0.2
    pluck "$w/n1.wav" "$(hz A5)" 0.25
    pluck "$w/n2.wav" "$(hz E5)" 0.3
    "${SOX[@]}" -n -r "$RATE" "$w/tap.wav" synth 0.06 sine 520:300 fade l 0 0.06 0.055
    place "$w/dry.wav" 0.55 "$w/rise.wav" 0 0.35 "$w/n1.wav" 0.04 0.7 "$w/n2.wav" 0.13 0.7 "$w/tap.wav" 0.3 0.5
    "${SOX[@]}" "$w/dry.wav" "$w/mix.wav" gain -4 reverb 15 50 30 100 0
    finish "$w/mix.wav" "$out/撤回.ogg" "$PEAK" 0.15
}

declare -A clips=(
    [通用按钮]=clip_button [物品合成]=clip_merge [分数增加]=clip_score [获得金币]=clip_coins
    [飞]=clip_fly [转盘]=clip_wheel [结算抽奖]=clip_roll [奖励展示]=clip_reward
    [游戏开始前准备音效]=clip_ready [胜利结算]=clip_win [失败结算]=clip_lose [撤回]=clip_undo
)

if (($# == 0)); then set -- "${!clips[@]}"; fi
for name in "$@"; do
    fn=${clips[$name]:-}
    [[ -n $fn ]] || { echo "sfx.sh: no effect named '$name'" >&2; exit 2; }
    "$fn"
done
