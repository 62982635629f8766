#!/usr/bin/env bash
# Installs what `make fuzz` needs beyond the normal build (clang and its libFuzzer
# runtime), only when missing. Kept apart from scripts/install-deps.sh on purpose:
# the game and its tests never need clang.
set -euo pipefail

PACKAGES=(clang libclang-rt-14-dev)
missing=()
for pkg in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "fuzz/install-deps: missing ${missing[*]} and neither root nor sudo is available" >&2
  exit 1
fi
echo "fuzz/install-deps: installing ${missing[*]}"
"${SUDO[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
