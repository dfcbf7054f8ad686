#!/usr/bin/env bash
# Makes the game's own sounds into assets/Sounds/: short synthesized effects, two calm music
# tracks and a few voice lines. For developers; the WAVs are committed, so the game never runs this.
# Needs sox and espeak-ng. Output: 16-bit PCM WAV, mono, 22050 Hz, peaks at -3 dBFS or lower (no clipping).
# Noise is seeded (sox -R), so a rerun gives the same files.
#
#   tools/sounds/make_sounds.sh            # writes assets/Sounds/*.wav
#   tools/sounds/make_sounds.sh --check    # also prints length and peak of every file
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/assets/Sounds"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

rate=22050
# sox with repeatable noise, writing our format.
sx() { sox -R "$@"; }
fmt=(-r "$rate" -c 1 -b 16 -e signed-integer)
# finish IN NAME [PEAK_DB]: normalises the peak to PEAK_DB dBFS (default -3) and writes
# assets/Sounds/NAME.wav. Dense sounds (square waves, clicks) get a lower peak so that every effect
# sounds about equally loud.
finish() { sx "$1" "${fmt[@]}" "$out/$2.wav" gain -n "${3:--3}"; }

# ---- effects ----

# Firework: a rising whistle, then a bright burst with crackle that dies away (about 1.3 s).
sx -n "${fmt[@]}" "$tmp/whistle.wav" synth 0.45 sine 900-2400 fade q 0.02 0.45 0.05 vol 0.35
sx -n "${fmt[@]}" "$tmp/burst.wav" synth 0.85 whitenoise lowpass 5000 fade p 0.003 0.85 0.8 vol 0.9
sx -n "${fmt[@]}" "$tmp/crackle.wav" synth 0.85 noise vol 0.5 tremolo 23 90 highpass 2500 fade q 0.05 0.85 0.6 vol 0.5
sx -m "$tmp/burst.wav" "$tmp/crackle.wav" "$tmp/pop.wav"
sx "$tmp/whistle.wav" "$tmp/pop.wav" "$tmp/firework.wav"
finish "$tmp/firework.wav" Firework

# Wrong: a short low buzz falling a semitone, twice (about 0.45 s).
sx -n "${fmt[@]}" "$tmp/w1.wav" synth 0.16 square 233 lowpass 1800 fade q 0.005 0.16 0.04
sx -n "${fmt[@]}" "$tmp/w2.wav" synth 0.26 square 220 lowpass 1500 fade q 0.005 0.26 0.12
sx -n "${fmt[@]}" "$tmp/wgap.wav" trim 0 0.04
sx "$tmp/w1.wav" "$tmp/wgap.wav" "$tmp/w2.wav" "$tmp/wrong.wav"
finish "$tmp/wrong.wav" Wrong -8

# Draw: a soft pencil scratch (0.14 s); played back to back while the finger moves, so it fades in
# and out to join without clicks.
sx -n "${fmt[@]}" "$tmp/draw.wav" synth 0.14 pinknoise bandpass 3200 1.2q tremolo 38 40 fade h 0.03 0.14 0.05
finish "$tmp/draw.wav" Draw

# Sea: a splash (noise burst) with a bubbling tail (about 1.1 s).
sx -n "${fmt[@]}" "$tmp/splash.wav" synth 1.1 brownnoise lowpass 2500 fade p 0.01 1.1 1.0
sx -n "${fmt[@]}" "$tmp/bubbles.wav" synth 1.1 sine 500-900 tremolo 11 100 fade q 0.15 1.1 0.8 vol 0.25
sx -m "$tmp/splash.wav" "$tmp/bubbles.wav" "$tmp/sea.wav"
finish "$tmp/sea.wav" Sea

# Explosion: a deep boom with a rumbling tail (about 1.2 s).
sx -n "${fmt[@]}" "$tmp/boom.wav" synth 1.2 brownnoise lowpass 700 fade p 0.004 1.2 1.1
sx -n "${fmt[@]}" "$tmp/thump.wav" synth 0.35 sine 110-38 fade p 0.002 0.35 0.3
sx -m "$tmp/boom.wav" "$tmp/thump.wav" "$tmp/explosion.wav"
finish "$tmp/explosion.wav" Explosion

# Lose: three falling soft tones, the last one bending down (about 1.3 s).
sx -n "${fmt[@]}" "$tmp/l1.wav" synth 0.3 triangle 392 fade q 0.01 0.3 0.08
sx -n "${fmt[@]}" "$tmp/l2.wav" synth 0.3 triangle 370 fade q 0.01 0.3 0.08
sx -n "${fmt[@]}" "$tmp/l3.wav" synth 0.7 triangle 349-262 tremolo 6 30 fade q 0.01 0.7 0.4
sx "$tmp/l1.wav" "$tmp/l2.wav" "$tmp/l3.wav" "$tmp/lose.wav"
finish "$tmp/lose.wav" Lose

# Win: a bright rising arpeggio C E G C with a held top note (about 1.1 s).
for n in C5:0.12 E5:0.12 G5:0.12 C6:0.7; do
  sx -n "${fmt[@]}" "$tmp/win_${n%%:*}.wav" synth "${n##*:}" pluck "${n%%:*}" fade q 0.003 "${n##*:}" 0.1
done
sx "$tmp/win_C5.wav" "$tmp/win_E5.wav" "$tmp/win_G5.wav" "$tmp/win_C6.wav" "$tmp/win.wav"
finish "$tmp/win.wav" Win

# Button: a short soft click (0.07 s).
sx -n "${fmt[@]}" "$tmp/button.wav" synth 0.07 sine 1400-700 fade p 0.001 0.07 0.06
finish "$tmp/button.wav" Button -7

# ---- music: two calm tracks of four chords, 8 s each, that loop seamlessly ----
# note_chord OUT SECONDS NOTES...: a soft plucked arpeggio over a quiet sine pad, fading at both
# ends so chords (and the track's end and start) join without clicks.
chord() {
  local dst="$1" len="$2"
  shift 2
  local step
  step=$(awk -v l="$len" -v n="$#" 'BEGIN{printf "%.3f", l/n}')
  local parts=()
  local i=0
  for note in "$@"; do
    sx -n "${fmt[@]}" "$tmp/n$i.wav" synth "$step" pluck "$note" fade q 0.005 "$step" 0.05
    parts+=("$tmp/n$i.wav")
    i=$((i + 1))
  done
  sx "${parts[@]}" "$tmp/arp.wav"
  sx -n -r "$rate" -c 3 -b 16 "$tmp/pad3.wav" synth "$len" sine "$1" sine "$2" sine "$3"
  sx "$tmp/pad3.wav" "${fmt[@]}" "$tmp/pad.wav" remix - fade h 0.3 "$len" 0.3 vol 0.18
  sx -m "$tmp/arp.wav" "$tmp/pad.wav" "${fmt[@]}" "$dst"
}

track() {
  local name="$1"
  shift
  local i=0 parts=()
  for c in "$@"; do
    # shellcheck disable=SC2086
    chord "$tmp/${name}_$i.wav" 2 $c
    parts+=("$tmp/${name}_$i.wav")
    i=$((i + 1))
  done
  # The reverb tail that runs past the end is folded back onto the start, so the track loops
  # without a gap or a click.
  sx "${parts[@]}" "$tmp/${name}_dry.wav" lowpass 3500 pad 0 3 reverb 25 50 40
  sx "$tmp/${name}_dry.wav" "$tmp/${name}_body.wav" trim 0 8
  sx "$tmp/${name}_dry.wav" "$tmp/${name}_tail.wav" trim 8
  sx -m -v 1 "$tmp/${name}_body.wav" -v 1 "$tmp/${name}_tail.wav" "$tmp/$name.wav" trim 0 8
  finish "$tmp/$name.wav" "$name"
}

# C - Am - F - G, gentle and bright.
track Music1 "C4 E4 G4 C5 G4 E4 G4 E4" "A3 C4 E4 A4 E4 C4 E4 C4" "F3 A3 C4 F4 C4 A3 C4 A3" \
  "G3 B3 D4 G4 D4 B3 D4 B3"
# Am - F - C - G, slower arpeggio, a little lower.
track Music2 "A3 E4 A4 C5" "F3 C4 F4 A4" "C4 G4 C5 E5" "G3 D4 G4 B4"

# ---- voice lines for levels ----
voice() {
  espeak-ng -v en-us+f3 -s 150 -p 62 -w "$tmp/$2.raw.wav" "$1"
  sx "$tmp/$2.raw.wav" "$tmp/$2.trim.wav" silence 1 0.02 0.2% reverse silence 1 0.02 0.2% reverse
  sx "$tmp/$2.trim.wav" "$tmp/$2.wav" fade q 0.01 "$(soxi -D "$tmp/$2.trim.wav")" 0.03
  finish "$tmp/$2.wav" "$2"
}
voice "Draw a path!" VoiceDrawAPath
voice "Careful!" VoiceCareful
voice "Nice!" VoiceNice

if [[ "${1:-}" == "--check" ]]; then
  total=0
  for f in "$out"/*.wav; do
    len=$(soxi -D "$f")
    peak=$(sox "$f" -n stat 2>&1 | awk '/Maximum amplitude/{mx=$3} /Minimum amplitude/{mn=$3} END{if (-mn > mx) mx = -mn; print mx}')
    size=$(stat -c %s "$f")
    total=$((total + size))
    printf '%-22s %6.2f s  peak %.3f  %7d bytes\n' "$(basename "$f")" "$len" "$peak" "$size"
  done
  printf 'total %d bytes\n' "$total"
fi
