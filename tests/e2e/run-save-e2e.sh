#!/usr/bin/env bash
# Saves the figure under a name that exists once the extension is added,
# through the desktop's own file dialog (the GTK one, which Debian's Qt uses on
# GNOME, Xfce, MATE and Cinnamon): Bralune must ask, once, about the file it
# would write, and "Non" must leave that file as it was.
set -euo pipefail
program=$(realpath "$1")
build=$(realpath "$2")
fixtures=$3   # a folder whose anims/ holds panels
here=$(cd "$(dirname "$0")" && pwd)
out="$build/test-output"
mkdir -p "$out"
theme=$(ls /usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so 2>/dev/null | head -n1 || true)
if [ -z "$theme" ]; then
  echo "run-save-e2e: the GTK platform theme is not installed (qt6-gtk-platformtheme)" >&2
  exit 1
fi

work=$(mktemp -d)
source "$here/../../scripts/xvfb.sh"
trap 'kill ${xvfb:-} 2>/dev/null || true; [ -n "${app:-}" ] && kill -9 $app 2>/dev/null || true; rm -rf "$work"' EXIT
start_xvfb 1280x800x24 "$out/xvfb-save.log"

# A pupil's home of its own, whose Pictures folder already holds figure.png.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME/Pictures" "$XDG_CONFIG_HOME"
echo 'XDG_PICTURES_DIR="$HOME/Pictures"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
printf 'the figure of last week\n' >"$HOME/Pictures/figure.png"
cp "$HOME/Pictures/figure.png" "$work/before"
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 NO_AT_BRIDGE=1

fail() { echo "run-save-e2e: $*" >&2; exit 1; }

cd "$fixtures"
"$program" >"$out/bralune-save-e2e.log" 2>&1 &
app=$!
main=$(wait_for_window '^Bralune$') || fail "the window never opened"
sleep 1
xdotool windowactivate --sync "$main" 2>/dev/null || true
xdotool key --window "$main" ctrl+s
dialog=$(wait_for_window '^Enregistrer le graphique$') || fail "the save dialog never opened"
sleep 1
# The name field has the focus: replace the proposed name by "figure", no extension.
xdotool key ctrl+a
xdotool type --delay 50 figure
xdotool key Return
question=$(wait_for_window '^Remplacer le fichier') || fail "no question before replacing figure.png"
sleep 0.5
xdotool key alt+n
sleep 2
if xdotool search --onlyvisible --name '^Remplacer le fichier' >/dev/null 2>&1; then
  fail "the question was asked again"
fi
cmp -s "$work/before" "$HOME/Pictures/figure.png" || fail "figure.png was replaced despite Non"
[ "$(ls "$HOME/Pictures")" = figure.png ] || fail "another file was written: $(ls "$HOME/Pictures")"
kill -TERM $app
wait $app || true
app=
echo "run-save-e2e: asked once about figure.png through the GTK dialog; Non kept it"
