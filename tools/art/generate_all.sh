#!/bin/sh
# Regenerates every art asset from the generators in this folder (fixed seeds: the output is the
# same on every run).  Needs python3 with python3-pil and python3-numpy, and oggenc (vorbis-tools)
# for the sound.  The hero portraits and the icon sizes desktops look for are cut and scaled from
# these pictures by the build (tools/images), not here.
# The order matters: the maps read the tile atlas.
set -e
cd "$(dirname "$0")"
PY=/usr/bin/python3
[ -x "$PY" ] || PY=python3
for step in tiles maps portraits pieces campaign_map ui anims audio contact_sheet; do
  "$PY" "$step.py"
done
