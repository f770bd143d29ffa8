#!/usr/bin/env bash
# The Debian packages as Debian makes and checks them: dpkg-buildpackage builds the source and binary
# packages from a clean copy of the source tree, lintian checks the .changes, the .dsc and the .deb
# (any error or warning fails; the informational notes are shown), the .deb is installed with dpkg,
# played and removed (install_test.sh), and autopkgtest runs debian/tests on this machine (its null
# runner), after which the package is removed again.
# Usage: debian_test.sh SOURCE_DIR WORK_DIR        Exit 77: skipped.
# DEB_BUILD_OPTIONS is passed on to the build ("nocheck parallel=2" when unset: the same tests have
# run in the release build already).
set -euo pipefail
source=$(realpath "$1")
work=$2

skip() { echo "SKIP: $*"; exit 77; }
passed=0 failed=0
ok() { echo "ok: $*"; passed=$((passed + 1)); }
bad() { echo "FAILED: $*"; failed=$((failed + 1)); }
finish() { echo "$passed passed, $failed failed"; [ "$failed" -eq 0 ]; exit; }

for tool in dpkg-buildpackage dpkg-parsechangelog dh lintian autopkgtest; do
  command -v "$tool" >/dev/null || skip "$tool is missing (./dev.sh test installs it)"
done

version=$(dpkg-parsechangelog -l "$source/debian/changelog" -S Version)
arch=$(dpkg --print-architecture)
rm -rf "$work"
mkdir -p "$work"
work=$(realpath "$work")
tree=$work/kalvo-$version

# A clean copy: the files git knows (tracked, and new ones not ignored), so no build folder or
# editor file gets into the source package. dpkg-buildpackage writes its files beside the copy.
mkdir "$tree"
if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git -C "$source" ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [ -e "$source/$f" ] || [ -L "$source/$f" ] && printf '%s\0' "$f"; done |
    tar -C "$source" --null -T - -c | tar -x -C "$tree"
else
  tar -C "$source" --exclude='./build*' -c . | tar -x -C "$tree"
fi

# Built as Debian builds it: no compiler launcher from the developer's shell.
unset CMAKE_CXX_COMPILER_LAUNCHER CMAKE_C_COMPILER_LAUNCHER
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS-nocheck parallel=2}
echo "dpkg-buildpackage -us -uc in $tree (DEB_BUILD_OPTIONS=$DEB_BUILD_OPTIONS)"
start=$SECONDS
if (cd "$tree" && dpkg-buildpackage -us -uc) >"$work/build.log" 2>&1; then
  ok "dpkg-buildpackage built the source and binary packages in $((SECONDS - start)) s"
else
  tail -n 60 "$work/build.log"
  bad "dpkg-buildpackage (the whole log: $work/build.log)"
  finish
fi
changes=$work/kalvo_${version}_$arch.changes
dsc=$work/kalvo_$version.dsc
deb=$work/kalvo_${version}_$arch.deb
for f in "$changes" "$dsc" "$deb"; do
  [ -f "$f" ] || { bad "no $(basename "$f")"; finish; }
done

# lintian warns when run as root, on its standard error; its tags go to the standard output.
rc=0
lintian --pedantic --display-info --fail-on error,warning "$changes" "$dsc" "$deb" \
  >"$work/lintian.txt" 2>"$work/lintian.err" || rc=$?
cat "$work/lintian.txt"
if [ $rc -ne 0 ] || grep -Eq '^[EW]: ' "$work/lintian.txt"; then
  cat "$work/lintian.err"
  bad "lintian reports errors or warnings"
else
  ok "lintian on the .changes, .dsc and .deb: no error and no warning ($(grep -c '^[IPX]: ' "$work/lintian.txt" || true) notes)"
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "note: not root, so the package is neither installed nor given to autopkgtest"
  finish
fi
if dpkg-query -W -f='${Status}' kalvo 2>/dev/null | grep -q "ok installed"; then
  echo "note: a kalvo package is installed on this machine already; it is left alone (no install test, no autopkgtest)"
  finish
fi

rc=0
bash "$source/tests/linux/install_test.sh" "$deb" "$source" "$work/install" || rc=$?
case $rc in
  0) ok "installed with dpkg, played and removed" ;;
  77) echo "note: the install test was skipped" ;;
  *) bad "the install test" ;;
esac

# autopkgtest's null runner installs the package here and leaves it: remove it afterwards.
rc=0
autopkgtest --output-dir "$work/autopkgtest" "$changes" -- null >"$work/autopkgtest.log" 2>&1 || rc=$?
grep -E "^autopkgtest \[[0-9:]+\]: (test |testing|@@@)" "$work/autopkgtest/log" 2>/dev/null || true
cat "$work/autopkgtest/summary" 2>/dev/null || true
if [ $rc -eq 0 ]; then
  ok "autopkgtest: debian/tests passed on the installed package"
else
  tail -n 60 "$work/autopkgtest.log"
  bad "autopkgtest exited with $rc (the whole log: $work/autopkgtest.log)"
fi
if dpkg-query -W -f='${Status}' kalvo 2>/dev/null | grep -q "ok installed"; then
  dpkg -r kalvo >/dev/null || bad "dpkg -r kalvo after autopkgtest"
fi
finish
