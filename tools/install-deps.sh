#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Usage: tools/install-deps.sh              everything: the game, the tools, the tests, fuzzing, the Windows check
#        tools/install-deps.sh --game window    only what building and playing the game in a window needs
#        tools/install-deps.sh --game terminal  only what building and playing it in a terminal needs
#        tools/install-deps.sh --gui            everything, and a virtual display server for machines without one
set -euo pipefail
case "${1:-}" in
  --game)
    case "${2:-}" in
      window) packages=(build-essential cmake pkg-config qt6-base-dev qt6-qpa-plugins fonts-dejavu-core) ;;
      terminal) packages=(build-essential cmake libncurses-dev) ;;
      *) echo "usage: tools/install-deps.sh [--game window|terminal | --gui]" >&2; exit 2 ;;
    esac
    ;;
  ""|--gui)
    packages=(build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
              qt6-base-dev qt6-svg-dev qt6-qpa-plugins fonts-dejavu-core libncurses-dev tmux
              clang libclang-rt-14-dev g++-mingw-w64-x86-64-posix
              desktop-file-utils appstream)
    # The game itself needs a display; xvfb lets it run on a machine without one.
    [ "${1:-}" = "--gui" ] && packages+=(xvfb xauth)
    ;;
  *) echo "usage: tools/install-deps.sh [--game window|terminal | --gui]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
