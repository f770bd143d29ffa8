#!/usr/bin/env bash
# What `cmake --install` lays out under a prefix, and Debian's package checker on the package that
# `cpack -G DEB` makes: any error or warning from lintian fails; its informational notes are shown.
# Needs no root and installs nothing on this machine.
# Usage: package_test.sh BUILD_DIR WORK_DIR [plain|sanitized]        Exit 77: skipped.
set -euo pipefail
build=$1 work=$2 kind=${3:-plain}

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAILED: $*"; echo "0 passed, 1 failed"; exit 1; }
ok() { echo "ok: $*"; }

[ "$kind" = plain ] || skip "a sanitizer build is not packaged; the release build's run checks the package"

rm -rf "$work"
mkdir -p "$work"

# A games folder under any prefix, the documentation beside the other packages'.
cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install"; }
for f in games/kalvo share/man/man6/kalvo.6.gz share/doc/kalvo/copyright share/doc/kalvo/changelog.gz \
  share/applications/org.kalvo.Kalvo.desktop share/metainfo/org.kalvo.Kalvo.metainfo.xml; do
  [ -f "$work/prefix/$f" ] || fail "cmake --install left out $f"
done
[ -x "$work/prefix/games/kalvo" ] || fail "the installed game is not executable"
[ ! -e "$work/prefix/bin" ] || fail "cmake --install made a bin folder"
ok "cmake --install puts the game in <prefix>/games and its documentation in share"

command -v lintian >/dev/null || skip "lintian is missing (./dev.sh installs it)"
command -v cpack >/dev/null || skip "cpack is missing"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$work"/package/kalvo_*.deb)
ok "built $(basename "$deb")"

# lintian warns when run as root, on its standard error; its tags go to the standard output.
rc=0
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$work/lintian.txt" 2>"$work/lintian.err" || rc=$?
cat "$work/lintian.txt"
if [ $rc -ne 0 ] || grep -Eq '^[EW]: ' "$work/lintian.txt"; then
  cat "$work/lintian.err"
  fail "lintian reports errors or warnings"
fi
ok "lintian: no error and no warning ($(grep -c '^[IPX]: ' "$work/lintian.txt" || true) notes)"
echo "1 passed, 0 failed"
