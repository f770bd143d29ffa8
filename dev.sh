#!/usr/bin/env bash
# Sets up a Debian 12 machine for Kalvo (only what is missing), builds it, then starts the game
# (./dev.sh play) or runs the whole test suite (./dev.sh test): the release build's tests; the Debian
# source and binary packages built by dpkg-buildpackage from a clean copy, checked by lintian
# (failing on any error or warning), installed and played, and given to autopkgtest; the same tests
# under AddressSanitizer and UndefinedBehaviorSanitizer, then every fuzz target for a bounded time
# from its seed corpus (KALVO_FUZZ_SECONDS each, 60 by default).
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-translations-l10n libxcb-xkb-dev
  fonts-arphic-uming fonts-arphic-ukai
  libgtest-dev libbenchmark-dev
  qt6-qpa-plugins dpkg-dev appstream desktop-file-utils lintian
  build-essential debhelper autopkgtest
  python3 xvfb openbox xdotool x11-utils xclip imagemagick x11-xserver-utils wmctrl weston qt6-wayland
  clang libclang-rt-14-dev llvm
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake --preset release >/dev/null
cmake --build --preset release

# Every stage runs even when one before it failed, so one run shows all that is wrong.
run_tests() {
  local failed=()
  ctest --preset release || failed+=(release)
  bash tests/linux/debian_test.sh . build/debian || failed+=(debian)
  cmake --preset asan >/dev/null
  cmake --build --preset asan
  ctest --preset asan || failed+=(asan)
  cmake --preset fuzz -DKALVO_FUZZ_SECONDS="${KALVO_FUZZ_SECONDS:-60}" >/dev/null
  cmake --build --preset fuzz
  ctest --preset fuzz || failed+=(fuzz)
  if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed test stages: ${failed[*]}" >&2
    return 1
  fi
}

case "${1:-play}" in
  play) exec ./build/release/kalvo ;;
  test) run_tests ;;
  *) echo "usage: $0 [play|test]" >&2; exit 2 ;;
esac
