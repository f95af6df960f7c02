#!/usr/bin/env bash
# Builds the Debian package from the built tree, unpacks it with dpkg-deb -x
# into a temporary root and starts the unpacked program offscreen from an
# empty folder, with the bralunecheck plugin loaded into it: the six panels
# and the About page must come from the unpacked data folder and a run must
# work in each window. Then every shared object and QML module the program
# used must belong to a package that the Depends field brings in. Lintian
# checks the package too.
set -euo pipefail
build=$(realpath "$1")      # the build tree
plugins=$(realpath "$2")    # the folder holding generic/libbralunecheck.so
version=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }
[ -f "$plugins/generic/libbralunecheck.so" ] || fail "no check plugin in $plugins/generic"

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$work/out/bralune_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb") among: $(ls "$work/out")"

# Debian's own checks: no error, no warning (the remaining notes are printed).
lintian_status=0
lintian --fail-on error,warning --display-info "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v 'root privileges' "$work/lintian.log" || true
[ "$lintian_status" -eq 0 ] || fail "lintian found errors or warnings"

root="$work/root"
dpkg-deb -x "$deb" "$root"
data="$root/usr/share/bralune/anims"
for file in usr/bin/bralune \
            usr/share/applications/fr.bralune.Bralune.desktop \
            usr/share/icons/hicolor/scalable/apps/bralune.svg \
            usr/share/icons/hicolor/128x128/apps/bralune.png \
            usr/share/metainfo/fr.bralune.Bralune.metainfo.xml \
            usr/share/mime/packages/fr.bralune.Bralune.xml \
            usr/share/bralune/exemples/01-buri.bralune; do
  [ -f "$root/$file" ] || fail "$file is not in the package"
done

mkdir "$work/empty"
cd "$work/empty"
status=0
QT_QPA_PLATFORM=offscreen QT_PLUGIN_PATH="$plugins" QT_QPA_GENERIC_PLUGINS=bralunecheck QML_IMPORT_TRACE=1 \
  timeout 120 "$root/usr/bin/bralune" >"$work/check.log" 2>"$work/trace.log" || status=$?
grep -v '^bralunecheck: loaded /' "$work/check.log" || true
[ "$status" -eq 0 ] || fail "the unpacked program ended with status $status"
grep -qx 'bralunecheck: OK' "$work/check.log" || fail "the check inside the program did not finish"

# Each panel and the About page were read from the unpacked data folder.
for file in controles texte result controles_derive texte_derive result_derive; do
  grep -qx "bralunecheck: panel $data/$file.qml" "$work/check.log" || fail "$file.qml was not loaded from $data"
done
grep -qx "bralunecheck: about $data/auteurkv.htm" "$work/check.log" || fail "the About page was not loaded from $data"

# The packages the Depends field brings in, followed through the installed packages.
depends_of() { tr ',|' '\n\n' | sed -E 's/\(.*\)//; s/:any//; s/[[:space:]]//g' | sed '/^$/d'; }
wanted=$(dpkg-deb -f "$deb" Depends | depends_of | sort -u)
closure=""
while [ -n "$wanted" ]; do
  closure=$(printf '%s\n%s\n' "$closure" "$wanted" | sed '/^$/d' | sort -u)
  next=$(dpkg-query -W -f='${Depends},${Pre-Depends}\n' $wanted 2>/dev/null | depends_of | sort -u || true)
  wanted=$(comm -23 <(echo "$next") <(echo "$closure") | sed '/^$/d')
done

# What the program used: shared objects and the QML modules' qmldir files.
{
  sed -n 's|^bralunecheck: loaded \(/.*\)$|\1|p' "$work/check.log"
  grep -o 'found at "/[^"]*"' "$work/trace.log" | sed 's/^found at "\(.*\)"$/\1/'
} | grep -v "^$plugins/" | sort -u >"$work/used"
[ -s "$work/used" ] || fail "the program reported nothing it used"
# Their packages, in one query; dpkg knows some files under /lib rather than /usr/lib.
dpkg -S $(sed 'p; s|^/usr/|/|' "$work/used") 2>/dev/null | sed 's/:[a-z0-9]*: /: /' >"$work/owners" || true
# Qt takes whatever image format and icon engine plugins are installed: their
# packages are welcome but not needed.
optional=$(grep -E ': .*/qt6/plugins/(imageformats|iconengines)/' "$work/owners" | cut -d: -f1 | sort -u)
missing=""
while read -r path; do
  owner=$(awk -F': ' -v a="$path" -v b="${path#/usr}" '$2 == a || $2 == b { print $1; exit }' "$work/owners")
  [ -n "$owner" ] || fail "$path belongs to no installed package"
  grep -qx "$owner" <<<"$closure" || grep -qx "$owner" <<<"$optional" || missing="$missing $owner($path)"
done <"$work/used"
[ -z "$missing" ] || fail "not brought in by Depends:$missing"
echo "package test: $(basename "$deb") installs its panels in /usr/share/bralune and runs from an empty folder;" \
     "$(wc -l <"$work/used") files used, all from its dependencies"
