#!/bin/sh
# Regenerates every art asset from the generators in this folder (fixed seeds: the output is the
# same on every run).  Needs python3 with python3-pil and python3-numpy, and sox for the sound.
# The order matters: the maps read the tile atlas.
set -e
cd "$(dirname "$0")"
PY=/usr/bin/python3
[ -x "$PY" ] || PY=python3
for step in tiles maps portraits pieces campaign_map ui anims audio contact_sheet; do
  "$PY" "$step.py"
done
