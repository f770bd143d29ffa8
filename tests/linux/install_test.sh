#!/usr/bin/env bash
# Installs the Debian package on this machine with dpkg, plays the installed game (its files must
# land in the player's data folder, not in /usr/games) and removes the package again.
# Usage: install_test.sh DEB SOURCE_DIR WORK_DIR        Exit 77: skipped.
set -euo pipefail
deb=$1 source=$2 work=$3

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAILED: $*"; echo "0 passed, 1 failed"; exit 1; }
ok() { echo "ok: $*"; }

[ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
for tool in dpkg dpkg-deb; do
  command -v "$tool" >/dev/null || skip "$tool is missing"
done
if dpkg-query -W -f='${Status}' kalvo 2>/dev/null | grep -q "ok installed"; then
  skip "a kalvo package is installed on this machine already; it is left alone"
fi

rm -rf "$work"
mkdir -p "$work/data"
version=$(dpkg-deb -f "$deb" Version)
ok "installing $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for p in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins qt6-translations-l10n fonts-arphic-uming \
  fonts-arphic-ukai; do
  grep -Eq "(^|, )$p( |,|$)" <<<"$depends" || fail "the package does not depend on $p"
done
ok "the package depends on the Qt 6 runtime and the Chinese fonts"

game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  dpkg -r kalvo >/dev/null 2>&1 || true
}
trap cleanup EXIT
dpkg -i "$deb" >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -i (are the dependencies installed? ./dev.sh test installs them)"; }
ok "installed"

# The package's own list, since a slimmed-down system may tell dpkg to leave out documentation.
docs=(/usr/share/doc/kalvo/copyright /usr/share/doc/kalvo/changelog.gz /usr/share/man/man6/kalvo.6.gz)
listing=$(dpkg-deb -c "$deb")
for f in "${docs[@]}"; do
  grep -q " \.$f\$" <<<"$listing" || fail "the package does not hold $f"
done
docs_installed=true
if cat /etc/dpkg/dpkg.cfg /etc/dpkg/dpkg.cfg.d/* 2>/dev/null | grep -Eq '^path-exclude=?/usr/share/(doc|man)'; then
  docs_installed=false
  echo "note: dpkg on this machine leaves out documentation; checked in the package only"
fi

$docs_installed || docs=()
for f in /usr/games/kalvo /usr/share/applications/org.kalvo.Kalvo.desktop \
  /usr/share/metainfo/org.kalvo.Kalvo.metainfo.xml /usr/share/icons/hicolor/scalable/apps/org.kalvo.Kalvo.svg \
  /usr/share/icons/hicolor/{16x16,32x32,48x48,256x256}/apps/org.kalvo.Kalvo.png "${docs[@]}"; do
  [ -f "$f" ] || fail "$f is not installed"
done
[ ! -e /usr/bin/kalvo ] || fail "the game is in /usr/bin as well as /usr/games"
ok "executable, icons, desktop entry, metainfo, copyright, changelog and manual page in place"

dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/kalvo/copyright | grep -q '^License: GPL-3+$' ||
  fail "the copyright file names no GPL-3+ licence"
dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/doc/kalvo/changelog.gz | zcat | head -1 |
  grep -qF "kalvo ($version) " || fail "the changelog does not begin with the $version entry"
if $docs_installed && command -v man >/dev/null; then
  # As a player reaches it: by name, from the installed manual pages, rendered without a warning.
  [ "$(man -w 6 kalvo 2>/dev/null)" = /usr/share/man/man6/kalvo.6.gz ] || fail "man does not find kalvo(6)"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -Tutf8 6 kalvo 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "$warnings"; fail "the manual page renders with warnings"; }
  ok "man 6 kalvo renders"
fi
# The desktop entry starts the game by name: /usr/games must be on the path the desktop gives it.
grep -qx 'Exec=kalvo' /usr/share/applications/org.kalvo.Kalvo.desktop || fail "the desktop entry's Exec changed"
[ "$(PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games; command -v kalvo)" = /usr/games/kalvo ] ||
  fail "kalvo is not found on a player's PATH"
ok "kalvo is found on a player's PATH"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net /usr/share/metainfo/org.kalvo.Kalvo.metainfo.xml || fail "appstreamcli validate"
fi

# Started without a display, as a test can: the template library must appear in the player's data folder.
XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work" QT_QPA_PLATFORM=offscreen /usr/games/kalvo >"$work/game.log" 2>&1 &
game=$!
for _ in $(seq 100); do
  [ -f "$work/data/kalvo/zuvo.ini" ] && break
  kill -0 "$game" 2>/dev/null || { cat "$work/game.log"; fail "the installed game ended at start"; }
  sleep 0.1
done
cmp -s "$work/data/kalvo/zuvo.ini" "$source/resources/zuvo.ini" || fail "no template library in the data folder"
[ ! -e /usr/games/zuvo.ini ] || fail "the installed game wrote zuvo.ini into /usr/games"
ok "the installed game writes its files to the player's data folder"
kill "$game"
wait "$game" 2>/dev/null || true
game=""

# The whole play in a real X window: new game, digits, a save under a Chinese name, close, load.
rc=0
python3 "$source/tests/e2e/kalvo_e2e.py" --installed --exe /usr/games/kalvo --resources "$source/resources" \
  --shots "$work/e2e-shots" || rc=$?
case $rc in
  0) ok "the installed game plays, saves and loads" ;;
  77) echo "note: no X tools, the play in a window was left out" ;;
  *) fail "the installed game's play" ;;
esac
[ ! -e /usr/games/zuvo.ini ] && [ ! -e /usr/games/inzuvo.ini ] || fail "files were left in /usr/games"

dpkg -r kalvo >"$work/dpkg.log" 2>&1 || { cat "$work/dpkg.log"; fail "dpkg -r"; }
trap - EXIT
for f in /usr/games/kalvo /usr/share/doc/kalvo /usr/share/man/man6/kalvo.6.gz; do
  [ ! -e "$f" ] || fail "$f left behind"
done
ok "removed; the machine is as it was"
echo "1 passed, 0 failed"
