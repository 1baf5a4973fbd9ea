#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then configures and
# builds each preset named. Usage: scripts/setup.sh [preset...]   (default: debug;
# --install-only installs and builds nothing; --with-web also installs what the web build needs)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if (($# == 0)); then set -- debug; fi

lists=("$root/deps/debian-packages.txt")
for arg in "$@"; do
  [ "$arg" = "--with-web" ] && lists+=("$root/deps/web-packages.txt")
done
mapfile -t wanted < <(cat "${lists[@]}" | grep -vE '^\s*(#|$)')
missing=()
for pkg in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
if ((${#missing[@]})); then
  echo "Installing missing packages: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cd "$root"
for preset in "$@"; do
  case "$preset" in --install-only | --with-web) continue ;; esac
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "${TAVROSK_JOBS:-$(nproc)}"
done
