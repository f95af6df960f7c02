#!/usr/bin/env bash
# Saves under a name that exists once the extension is added, through the
# desktop's own file dialog (the GTK one, which Debian's Qt uses on GNOME,
# Xfce, MATE and Cinnamon): Bralune must ask, once, about the file it would
# write, and "Non" must leave that file as it was. WHAT says what is saved:
# "figure" (Ctrl+S in the window, over figure.png) or "summary" (the summary's
# "Enregistrer…", over bilan.png, which "Oui" then replaces).
set -euo pipefail
program=$(realpath "$1")
build=$(realpath "$2")
fixtures=$3   # a folder whose anims/ holds panels (for "summary": panels that open the summary)
what=${4:-figure}
here=$(cd "$(dirname "$0")" && pwd)
out="$build/test-output"
mkdir -p "$out"
theme=$(ls /usr/lib/*/qt6/plugins/platformthemes/libqgtk3.so 2>/dev/null | head -n1 || true)
if [ -z "$theme" ]; then
  echo "run-save-e2e: the GTK platform theme is not installed (qt6-gtk-platformtheme)" >&2
  exit 1
fi
case $what in
  figure) name=figure title='^Enregistrer le graphique$' ;;
  summary) name=bilan title='^Enregistrer le bilan$' ;;
  *) echo "run-save-e2e: figure or summary, not $what" >&2; exit 1 ;;
esac

work=$(mktemp -d)
source "$here/../../scripts/xvfb.sh"
trap 'kill ${xvfb:-} 2>/dev/null || true; [ -n "${app:-}" ] && kill -9 $app 2>/dev/null || true; rm -rf "$work"' EXIT
start_xvfb 1280x800x24 "$out/xvfb-save-$what.log"

# A pupil's home of its own, whose Pictures folder already holds the file.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
mkdir -p "$HOME/Pictures" "$XDG_CONFIG_HOME"
echo 'XDG_PICTURES_DIR="$HOME/Pictures"' >"$XDG_CONFIG_HOME/user-dirs.dirs"
existing="$HOME/Pictures/$name.png"
printf 'the %s of last week\n' "$name" >"$existing"
cp "$existing" "$work/before"
export QT_QPA_PLATFORM=xcb QT_QPA_PLATFORMTHEME=gtk3 LANG=fr_FR.UTF-8 LC_ALL=fr_FR.UTF-8 NO_AT_BRIDGE=1

fail() { echo "run-save-e2e ($what): $*" >&2; exit 1; }

# In the save dialog now opening, replaces the proposed name by $name, with
# no extension, and accepts; then waits for the question about $name.png.
type_name_and_wait_for_question() {
  wait_for_window "$title" >/dev/null || fail "the save dialog never opened"
  sleep 1
  # The name field has the focus.
  xdotool key ctrl+a
  xdotool type --delay 50 "$name"
  xdotool key Return
  wait_for_window '^Remplacer le fichier' >/dev/null || fail "no question before replacing $name.png"
  sleep 0.5
}

# Waits until no question is shown, failing if one stays: it was asked again.
question_gone() {
  for _ in $(seq 30); do
    xdotool search --onlyvisible --name '^Remplacer le fichier' >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  fail "the question was asked again"
}

cd "$fixtures"
"$program" >"$out/bralune-save-$what.log" 2>&1 &
app=$!
if [ "$what" = figure ]; then
  window=$(wait_for_window '^Bralune$') || fail "the window never opened"
  sleep 1
  xdotool windowactivate "$window" 2>/dev/null || true
  press_save() { xdotool key --window "$window" ctrl+s; }
else
  # The fixture panels launch five populations and open their summary.
  window=$(wait_for_window '^Bilan des populations$' 60) || fail "the summary never opened"
  sleep 1
  # No window manager here: the summary is given the keyboard itself, and
  # its Ctrl+S ("Enregistrer…", as the graph's save) is typed, not sent to
  # it, since Qt takes a shortcut from the window that has the keyboard only.
  press_save() {
    xdotool windowfocus "$window" 2>/dev/null || true
    sleep 0.5
    xdotool key ctrl+s
  }
fi
press_save
type_name_and_wait_for_question
xdotool key alt+n
question_gone
sleep 1
cmp -s "$work/before" "$existing" || fail "$name.png was replaced despite Non"
[ "$(ls "$HOME/Pictures")" = "$name.png" ] || fail "another file was written: $(ls "$HOME/Pictures")"

if [ "$what" = summary ]; then
  # Once more, answering "Oui": the summary replaces the file, as a PNG.
  press_save
  type_name_and_wait_for_question
  xdotool key alt+o
  question_gone
  for _ in $(seq 100); do
    [ "$(head -c 4 "$existing" | od -An -tx1 | tr -d ' \n')" = 89504e47 ] && break
    sleep 0.1
  done
  [ "$(head -c 4 "$existing" | od -An -tx1 | tr -d ' \n')" = 89504e47 ] || fail "Oui did not replace $name.png by the summary"
  [ "$(ls "$HOME/Pictures")" = "$name.png" ] || fail "another file was written: $(ls "$HOME/Pictures")"
fi
kill -TERM $app
wait $app || true
app=
echo "run-save-e2e: asked once about $name.png through the GTK dialog; Non kept it$([ "$what" = summary ] && echo ', Oui replaced it')"
