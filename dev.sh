#!/usr/bin/env bash
# Sets up a Debian 12 machine for Kalvo (only what is missing), builds it, then starts the game or
# runs the whole test suite.
#   ./dev.sh play  installs only what building and playing need, builds the game alone and starts it.
#   ./dev.sh test  installs the test tools too, builds everything and runs the release build's tests;
#                  the Debian source and binary packages built by dpkg-buildpackage from a clean copy,
#                  checked by lintian (failing on any error or warning), installed and played, and
#                  given to autopkgtest; the same tests under AddressSanitizer and
#                  UndefinedBehaviorSanitizer, then every fuzz target for a bounded time from its seed
#                  corpus (KALVO_FUZZ_SECONDS each, 60 by default).
set -euo pipefail
cd "$(dirname "$0")"

# Building and playing the game: the compiler and CMake, Qt with its platform plugins (a window at
# all) and its Chinese texts, the X keyboard library the key repeat asks, and the Chinese fonts the
# captions are set in.
play_packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libxcb-xkb-dev
  fonts-arphic-uming fonts-arphic-ukai
)
# The test suite besides: GoogleTest and Google Benchmark; the Debian packaging tools and checkers;
# the displays the end-to-end plays run in (Xvfb with openbox and the X tools that drive and read
# it, weston with Qt's wayland platform; the accessibility bus and the D-Bus client a play by ear
# reads it with, and the screen reader with its speech service, its Python bindings and the Wayland
# clipboard tools that a player's machine has beside them); clang with its sanitizer runtimes for
# the fuzzers, and
# clang-format, which the suite asks to find every C++ file laid out as .clang-format says; qqwing and
# sgt-puzzles, the two generators bench_generate rates the levels beside.
test_packages=(
  libgtest-dev libbenchmark-dev
  dpkg-dev appstream desktop-file-utils lintian build-essential debhelper autopkgtest
  python3 xvfb openbox xdotool x11-utils xclip imagemagick x11-xserver-utils wmctrl weston qt6-wayland
  dbus-daemon at-spi2-core python3-gi orca speech-dispatcher python3-pyatspi wl-clipboard
  clang libclang-rt-14-dev llvm clang-format
  qqwing sgt-puzzles
)

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The game alone. A build folder that the tests have configured keeps its tests (they are simply not
# built here); a fresh one leaves them out, since their libraries are not installed for playing.
build_game() {
  if [ -f build/release/CMakeCache.txt ]; then
    cmake --preset release >/dev/null
  else
    cmake --preset release -DKALVO_BUILD_TESTS=OFF -DKALVO_BUILD_BENCHMARKS=OFF >/dev/null
  fi
  cmake --build --preset release --target kalvo
}

build_all() {
  cmake --preset release -DKALVO_BUILD_TESTS=ON -DKALVO_BUILD_BENCHMARKS=ON >/dev/null
  cmake --build --preset release
}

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
  play)
    install_missing "${play_packages[@]}"
    build_game
    exec ./build/release/kalvo
    ;;
  test)
    install_missing "${play_packages[@]}" "${test_packages[@]}"
    build_all
    run_tests
    ;;
  *) echo "usage: $0 [play|test]" >&2; exit 2 ;;
esac
