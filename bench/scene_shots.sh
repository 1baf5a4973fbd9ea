#!/bin/sh
# Screenshots of every scene of the program in the three display languages, for comparing the
# pictures before and after a change to the renderer (bench_picture_compare compares two folders).
#   bench/scene_shots.sh OUTDIR [PROGRAM]      (default build/release/app/tavrosk)
# Each scene is taken on a fresh copy of one campaign (seed 7, one month in; the scene runs with
# seed 7 too, so a battle draws the same weather), in a 1063 x 1890
# window (a phone's shape) under Xvfb, after 60 frames of fixed steps, so a run is repeatable.
# Writes OUTDIR/LANG-SCENE.png; never fails a build.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: bench/scene_shots.sh OUTDIR [PROGRAM]}
program=${2:-$here/build/release/app/tavrosk}
screen=${SCREEN:-1200x2100x24}
[ -x "$program" ] || { echo "no program at $program (build the release preset)"; exit 0; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing"; exit 0; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$program" sim --data-dir "$work/campaign" --months 1 --seed 7 >/dev/null 2>&1
# The scene names, as the program's help lists them.
scenes=$("$program" --help | tr '\n' ' ' | sed -n 's/.*with a scene on top (\([^)]*\)).*/\1/p' |
    tr -d ' ' | tr ',' ' ')
# One language at a time in each of three runs side by side (xvfb-run -a finds free displays).
shoot() {
    lang=$1
    for scene in $scenes; do
        rm -rf "$work/$lang"
        cp -r "$work/campaign" "$work/$lang"
        # Runs side by side may race for a free display (xvfb-run -a): such a start is retried.
        for attempt in 1 2 3; do
            xvfb-run -a -s "-screen 0 $screen" "$program" --data-dir "$work/$lang" --windowed \
                --lang "$lang" --seed 7 --scene "$scene" --frames 60 \
                --screenshot "$out/$lang-$scene.png" >"$work/$lang.log" 2>&1 && break
            grep -q "no display" "$work/$lang.log" || attempt=3
            [ "$attempt" = 3 ] && { echo "$lang $scene: failed"; cat "$work/$lang.log"; }
        done
    done
}
for lang in zh hk jp; do shoot "$lang" & done
wait
count=$(ls "$out"/*.png 2>/dev/null | wc -l)
echo "$count screenshots in $out"
