#!/usr/bin/env bash
# Synthesises every game sound with sox into resources/Sounds/<name>.ogg (the music .flac).
#
# One instrument family throughout: soft bell/mallet tones (a few sine partials, the upper ones
# dying faster) in C major pentatonic, a little room reverb, and filtered-noise whooshes.
# Output is repeatable: sox runs with -R, so the same sox build gives the same bytes.
#
# Usage: tools/sounds/make_sounds.sh [output-dir]
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
out="${1:-$here/../../resources/Sounds}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
work="${ZQ_SOUND_WORK:-$(mktemp -d)}"
trap 'rm -rf "$work"' EXIT
cd "$work"

command -v sox >/dev/null || { echo "sox is needed (apt-get install sox)" >&2; exit 1; }
# Repeatable mode everywhere: fixed seeds for noise and dither, fixed Ogg stream serials.
sox() { command sox -R "$@"; }

SR=44100
# Intermediate files are 32-bit float so mixing never clips before the final normalise.
RAW=(-r "$SR" -c 1 -e floating-point -b 32)

# Every source is made this far below full scale so that sums of overlapping notes never clip.
HEAD=0.3

calc() { awk "BEGIN { printf \"%.6f\", $* }"; }

# hz NOTE -> frequency, e.g. hz C5, hz F#3 (equal temperament, A4 = 440 Hz).
hz() {
  awk -v n="$1" 'BEGIN {
    split("C C# D D# E F F# G G# A A# B", names, " ")
    letter = substr(n, 1, length(n) - 1); oct = substr(n, length(n)) + 0
    for (i = 1; i <= 12; i++) if (names[i] == letter) semi = i - 1
    printf "%.4f", 440 * 2 ^ ((semi - 9 + 12 * (oct - 4)) / 12)
  }'
}

# partial OUT FREQ LEN T20 GAIN: one decaying sine; T20 is the time it takes to fall by 20 dB
# (sox's logarithmic fade covers 100 dB over its length). FREQ may be a sweep "a-b".
partial() {
  local o=$1 f=$2 len=$3 t20=$4 g=$5
  local fl; fl=$(calc "5 * $t20")
  # Past 5 * T20 the note is 100 dB down, so it simply ends there.
  len=$(calc "($fl < $len) ? $fl : $len")
  sox -n "${RAW[@]}" "$o" synth "$fl" sine "$f" fade h 0.004 fade l 0 "$fl" "$fl" \
    trim 0 "$len" fade h 0 "$len" "$(calc "($len < 0.09) ? $len / 3 : 0.03")" vol "$(calc "$g * $HEAD")"
}

# bell OUT NOTE LEN T20 GAIN [BRIGHT]: the house instrument. BRIGHT scales the upper partials.
bell() {
  local o=$1 f; f=$(hz "$2"); local len=$3 t20=$4 g=$5 b=${6:-1}
  partial p1.wav "$f" "$len" "$t20" 1
  partial p2.wav "$(calc "2 * $f")" "$len" "$(calc "$t20 * 0.55")" "$(calc "0.32 * $b")"
  partial p3.wav "$(calc "3.01 * $f")" "$len" "$(calc "$t20 * 0.35")" "$(calc "0.12 * $b")"
  partial p4.wav "$(calc "4.2 * $f")" "$len" "$(calc "$t20 * 0.2")" "$(calc "0.06 * $b")"
  sox -m -v 1 p1.wav -v 1 p2.wav -v 1 p3.wav -v 1 p4.wav "$o" vol "$g"
}

# at OUT IN SECONDS: IN delayed by SECONDS.
at() { sox "$2" "$1" pad "$3" 0; }

# mix OUT IN...: plain sum of the inputs.
mix() {
  local o=$1; shift
  if [ $# -eq 1 ]; then cp "$1" "$o"; return; fi
  local args=()
  for f in "$@"; do args+=(-v 1 "$f"); done
  sox -m "${args[@]}" "$o"
}

# noise OUT LEN LOWHZ HIGHHZ: soft band of pink noise with a rounded swell, for whooshes.
noise() {
  sox -n "${RAW[@]}" "$1" synth "$2" pinknoise sinc "$3-$4" fade q "$(calc "$2 * 0.45")" "$2" "$(calc "$2 * 0.55")" \
    vol "$HEAD"
}

ROOM=(reverb 28 60 45 100 0 -5)

# finish NAME IN PEAKDB [extra effects...]: room, trim of the tail, normalise, Ogg Vorbis.
finish() {
  local name=$1 in=$2 peak=$3; shift 3
  sox "$in" f1.wav "$@" gain -n -10 "${ROOM[@]}" channels 1 norm -3
  # Cut the reverb tail once it is inaudible so effects stay short.
  sox f1.wav f2.wav reverse silence 1 0.005 -58d reverse
  sox f2.wav -r "$SR" -c 1 -C 4 "$out/$name.ogg" fade h 0.002 -0 0.015 norm "$peak"
}

# ---------------------------------------------------------------- taps and panels
partial c1.wav 2093 0.06 0.012 1
partial c2.wav 3140 0.06 0.006 0.35
mix c.wav c1.wav c2.wav
finish click c.wav -4 highpass 300

noise w.wav 0.32 500 3200
sox -n "${RAW[@]}" wt.wav synth 0.32 sine 300-900 fade q 0.14 0.32 0.18 vol "$(calc "0.12 * $HEAD")"
mix ws.wav w.wav wt.wav
finish dialog_show ws.wav -5

noise w.wav 0.26 350 2400
sox -n "${RAW[@]}" wt.wav synth 0.26 sine 800-280 fade q 0.1 0.26 0.16 vol "$(calc "0.12 * $HEAD")"
mix wc.wav w.wav wt.wav
finish dialog_close wc.wav -6

# ---------------------------------------------------------------- swipe
# Selected-cell count 1..7 climbs the pentatonic steps; the suffix is that count mod 7.
steps=(C5 D5 E5 G5 A5 C6 D6)
for n in 1 2 3 4 5 6 7; do
  note=${steps[$((n - 1))]}
  bell s.wav "$note" 0.34 0.09 1 1
  finish "letter_select_$((n % 7))" s.wav -3
done
# Backing off plays the step of the count left, duller and quieter, with a small fall into it.
for n in 1 2 3 4 5 6 7; do
  f=$(hz "${steps[$((n - 1))]}")
  partial d1.wav "$(calc "$f * 1.06")-$f" 0.24 0.06 1
  partial d2.wav "$(calc "$f * 2.12")-$(calc "$f * 2")" 0.24 0.03 0.15
  mix d.wav d1.wav d2.wav
  finish "letter_deselect_$((n % 7))" d.wav -8 lowpass 2500
done

# ---------------------------------------------------------------- words
bell a1.wav E5 0.9 0.22 1 1.2
bell a2.wav G5 0.8 0.22 1 1.2
bell a3.wav C6 0.8 0.28 1 1.3
at a2d.wav a2.wav 0.08
at a3d.wav a3.wav 0.16
mix a.wav a1.wav a2d.wav a3d.wav
finish answer_zada a.wav -3

partial z1.wav 190-140 0.28 0.05 1
partial z2.wav 380-280 0.28 0.025 0.25
partial z3.wav 95-80 0.28 0.06 0.5
mix z.wav z1.wav z2.wav z3.wav
finish zada_invalid z.wav -4 lowpass 1200

# Sparkle: a quick upward run of high bells.
sparkle() { # OUT GAP T20 BRIGHT NOTES...
  local o=$1 gap=$2 t20=$3 b=$4; shift 4
  local i=0 files=()
  for nt in "$@"; do
    bell sp.wav "$nt" 0.6 "$t20" 1 "$b"
    at "sp$i.wav" sp.wav "$(calc "$i * $gap")"
    files+=("sp$i.wav"); i=$((i + 1))
  done
  mix "$o" "${files[@]}"
}
sparkle b.wav 0.045 0.13 1.4 G5 C6 E6 G6 C7
finish bonus_zada b.wav -3
sparkle ba.wav 0.05 0.07 0.5 E5 G5 C6
finish bonus_zada_again ba.wav -7 lowpass 3000

# ---------------------------------------------------------------- props
noise ps.wav 0.45 700 4000
sparkle pn.wav 0.07 0.06 1 C6 G5 D6 A5 E6
mix p.wav ps.wav pn.wav
finish prop_shuffle p.wav -3

partial l1.wav "$(hz A5)-$(hz E6)" 0.7 0.16 1
partial l2.wav "$(calc "2 * $(hz A5)")-$(calc "2 * $(hz E6)")" 0.7 0.08 0.25
bell l3.wav E6 0.6 0.15 0.6 1.2
at l3d.wav l3.wav 0.12
mix l.wav l1.wav l2.wav l3d.wav
finish prop_letter l.wav -3

noise zs.wav 0.5 900 5000
sparkle zn.wav 0.06 0.16 1.3 C6 E6 G6 A6 C7
at znd.wav zn.wav 0.12
mix zz.wav zs.wav znd.wav
finish prop_zada zz.wav -3

# ---------------------------------------------------------------- completion
fan=(C5 E5 G5 C6)
files=()
for i in 0 1 2 3; do
  bell "f$i.wav" "${fan[$i]}" 0.7 0.12 1 1.2
  at "fd$i.wav" "f$i.wav" "$(calc "$i * 0.11")"
  files+=("fd$i.wav")
done
for nt in C6 E6 G6; do
  bell fc.wav "$nt" 1.1 0.32 0.7 1.1
  at "fc_$nt.wav" fc.wav 0.46
  files+=("fc_$nt.wav")
done
bell fb.wav C4 1.1 0.4 0.8 0.6
at fbd.wav fb.wav 0.46
files+=(fbd.wav)
mix fan.wav "${files[@]}"
finish level_complete_celebrate fan.wav -3

bell n1.wav G5 0.3 0.07 1 1
bell n2.wav C6 0.35 0.09 1 1
at n2d.wav n2.wav 0.07
mix n.wav n1.wav n2d.wav
finish complete_next_show n.wav -4

sparkle rb.wav 0.06 0.14 1.2 C5 G5 C6 E6 G6 C7
noise rs.wav 0.4 1500 6000
mix rbox.wav rb.wav rs.wav
finish complete_rewardbox rbox.wav -3

# ---------------------------------------------------------------- coins and wheel
coin() { # OUT BASEHZ GAIN
  partial k1.wav "$2" 0.12 0.018 1
  partial k2.wav "$(calc "$2 * 2.76")" 0.12 0.01 0.55
  partial k3.wav "$(calc "$2 * 5.4")" 0.12 0.006 0.3
  mix k.wav k1.wav k2.wav k3.wav
  sox k.wav "$1" vol "$3"
}
coin cc.wav 2637 1
finish coin_collect cc.wav -5 highpass 800

files=()
i=0
for base in 2349 2637 2960 3136 2794; do
  coin "cs$i.wav" "$base" "$(calc "1 - $i * 0.12")"
  at "csd$i.wav" "cs$i.wav" "$(calc "$i * 0.045")"
  files+=("csd$i.wav"); i=$((i + 1))
done
mix cstart.wav "${files[@]}"
finish coin_collect_start cstart.wav -4 highpass 800

partial cf1.wav 330-250 0.2 0.035 1
partial cf2.wav 910-700 0.2 0.015 0.3
mix cf.wav cf1.wav cf2.wav
finish CollectFail cf.wav -6 lowpass 1800

partial t1.wav 1760 0.045 0.008 1
partial t2.wav 1180 0.045 0.012 0.5
mix t.wav t1.wav t2.wav
sox -n "${RAW[@]}" tn.wav synth 0.045 pinknoise sinc 2000-6000 fade l 0 0.045 0.03 vol "$(calc "0.25 * $HEAD")"
mix tt.wav t.wav tn.wav
finish luckyplaterotate tt.wav -6

sparkle dr1.wav 0.05 0.14 1.3 G6 E6 C7
for nt in C5 E5 G5; do
  bell "dc_$nt.wav" "$nt" 1.0 0.3 0.7 1.1
done
mix drc.wav dc_C5.wav dc_E5.wav dc_G5.wav
mix dr.wav drc.wav dr1.wav
finish daily_rewardbox_reward_show dr.wav -3

noise ds.wav 0.35 500 3500
bell dd1.wav E5 0.6 0.16 1
bell dd2.wav A5 0.6 0.2 1
at dd1d.wav dd1.wav 0.14
at dd2d.wav dd2.wav 0.26
mix dshow.wav ds.wav dd1d.wav dd2d.wav
finish daily_reward_dialog_show dshow.wav -3

# Scenery change: a slow airy swell with a descending shimmer of bells.
noise sw.wav 1.15 1200 7000
files=(sw.wav)
i=0
for nt in C7 A6 G6 E6 D6 C6 A5 G5; do
  bell sb.wav "$nt" 0.5 0.1 0.5 1.2
  at "sb$i.wav" sb.wav "$(calc "0.1 + $i * 0.08")"
  files+=("sb$i.wav"); i=$((i + 1))
done
mix scen.wav "${files[@]}"
finish scenery_switch scen.wav -4

# ---------------------------------------------------------------- music
# 16 bars at 80 bpm = 48 s, two bars per chord. The piece is rendered a few seconds long and the
# overhang (pad release and reverb) is folded back onto the head, so the loop has no seam.
BEAT=0.75
BAR=3
LOOP=48

chords=("C3 G3 C4 E4" "A2 E3 C4 A3" "F2 C3 A3 F3" "G2 D3 B3 G3"
        "C3 G3 C4 E4" "E3 B3 G3 E4" "F2 C3 A3 F3" "G2 D3 B3 D4")
padfiles=()
for ci in "${!chords[@]}"; do
  t0=$(calc "$ci * 2 * $BAR")
  vi=0
  for nt in ${chords[$ci]}; do
    f=$(hz "$nt")
    # Two slightly detuned voices beat slowly against each other for a soft chorus.
    sox -n "${RAW[@]}" pv.wav synth 7.6 sine "$f" synth 7.6 sine mix "$(calc "$f * 1.004")" \
      fade h 1.4 7.6 2.8 vol "$(calc "0.12 * $HEAD")"
    sox -n "${RAW[@]}" ph.wav synth 7.6 sine "$(calc "$f * 2")" fade h 1.4 7.6 2.8 vol "$(calc "0.015 * $HEAD")"
    mix pn.wav pv.wav ph.wav
    at "pad_${ci}_$vi.wav" pn.wav "$t0"
    padfiles+=("pad_${ci}_$vi.wav"); vi=$((vi + 1))
  done
done
mix pad.wav "${padfiles[@]}"
sox pad.wav padf.wav lowpass 1400

# Melody: one bar per line, one slot per beat, "-" a rest.
melody=(
  "E5 - G5 -"  "A5 G5 E5 -"  "C5 - E5 -"  "D5 E5 C5 -"
  "A4 - C5 -"  "D5 C5 A4 -"  "G4 - D5 -"  "E5 D5 - -"
  "E5 - G5 -"  "C6 A5 G5 -"  "G5 - E5 -"  "D5 E5 G5 -"
  "A5 - G5 -"  "E5 D5 C5 -"  "D5 - G4 -"  "D5 - - -"
)
melfiles=()
for bi in "${!melody[@]}"; do
  slot=0
  for nt in ${melody[$bi]}; do
    if [ "$nt" != "-" ]; then
      t=$(calc "$bi * $BAR + $slot * $BEAT")
      bell mn.wav "$nt" 2.2 0.45 1 0.8
      at "mel_${bi}_$slot.wav" mn.wav "$t"
      melfiles+=("mel_${bi}_$slot.wav")
    fi
    slot=$((slot + 1))
  done
done
mix mel.wav "${melfiles[@]}"
# A quiet echo an eighth note later keeps the line from sounding bare.
sox mel.wav melf.wav lowpass 4000 echo 0.9 0.9 375 0.22 vol 1.2

# A soft low pluck on each chord change anchors the harmony.
bassfiles=()
for ci in "${!chords[@]}"; do
  root=${chords[$ci]%% *}
  partial bs.wav "$(hz "$root")" 3 0.9 1
  at "bass_$ci.wav" bs.wav "$(calc "$ci * 2 * $BAR")"
  bassfiles+=("bass_$ci.wav")
done
mix bass.wav "${bassfiles[@]}"
sox bass.wav bassf.wav vol 0.2

mix music.wav padf.wav melf.wav bassf.wav
sox music.wav -c 2 musicr.wav gain -n -8 reverb 55 50 90 100 10 -3
sox musicr.wav head.wav trim 0 "$LOOP"
sox musicr.wav tail.wav trim "$LOOP"
sox -m -v 1 head.wav -v 1 tail.wav loop.wav
# The music is kept lossless: it plays all the time, and decoding FLAC costs about a third of
# what Vorbis does on the audio thread (a phone's battery), for a file of 1.5 MB instead of 0.5.
sox loop.wav -r "$SR" -c 2 -b 16 -C 8 "$out/game_background_music_1.flac" norm -12

echo "Sounds written to $out"
