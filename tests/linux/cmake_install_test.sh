#!/usr/bin/env bash
# What `cmake --install` lays out under a prefix, as other distributions than Debian install the game.
# Needs no root and installs nothing on this machine.
# Usage: cmake_install_test.sh BUILD_DIR WORK_DIR [plain|sanitized]        Exit 77: skipped.
set -euo pipefail
build=$1 work=$2 kind=${3:-plain}

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAILED: $*"; echo "0 passed, 1 failed"; exit 1; }
ok() { echo "ok: $*"; }

[ "$kind" = plain ] || skip "a sanitizer build is not installed; the release build's run checks the layout"

rm -rf "$work"
mkdir -p "$work"

# A games folder under any prefix, the documentation beside the other packages'.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
for f in games/kalvo share/man/man6/kalvo.6.gz share/doc/kalvo/copyright share/doc/kalvo/changelog.gz \
  share/applications/org.kalvo.Kalvo.desktop share/metainfo/org.kalvo.Kalvo.metainfo.xml \
  share/icons/hicolor/scalable/apps/org.kalvo.Kalvo.svg share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/org.kalvo.Kalvo.png; do
  [ -f "$work/prefix/$f" ] || fail "cmake --install left out $f"
done
[ -x "$work/prefix/games/kalvo" ] || fail "the installed game is not executable"
[ ! -e "$work/prefix/bin" ] || fail "cmake --install made a bin folder"
ok "cmake --install puts the game in <prefix>/games and its documentation in share"

# The version is written once, in debian/changelog; the manual page takes it from there.
version=$(zcat "$work/prefix/share/doc/kalvo/changelog.gz" | sed -n '1s/^kalvo (\([^)]*\)).*/\1/p')
[ -n "$version" ] || fail "the installed changelog does not begin with a kalvo entry"
zcat "$work/prefix/share/man/man6/kalvo.6.gz" | head -1 | grep -qF "\"Kalvo $version\"" ||
  fail "the manual page does not name version $version"
ok "the changelog and the manual page name version $version"
echo "1 passed, 0 failed"
