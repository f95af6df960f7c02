# Shared by the Windows scripts: where the Qt for Windows lives and how to
# reach the tools. Sourced, not run.

qt_version=6.4.2
qt_modules=(qtbase qtsvg qtdeclarative)

repo_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
windows_cache=${BRALUNE_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bralune-windows}
qt_prefix=$windows_cache/qt-$qt_version
# The toolchain is copied into the prefix so that the installed Qt never
# points back into a checkout that may have moved.
qt_toolchain=$qt_prefix/mingw-w64.cmake
mingw_triple=x86_64-w64-mingw32
mingw_sysroot=/usr/$mingw_triple

# What scripts/windows/build leaves, and where.
version=$(sed -n 's/^project(Bralune VERSION \([0-9.]*\).*/\1/p' "$repo_dir/CMakeLists.txt")
out=$repo_dir/build-windows
build=$out/build
name=Bralune-$version-win64

# Prints a step's name and the time, so that the log shows where time goes.
step() { printf '\n== %s (%s)\n' "$*" "$(date +%H:%M:%S)"; }

die() { echo "$(basename "$0") : $*" >&2; exit 1; }
