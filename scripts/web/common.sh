# Shared by the browser scripts: where the Qt for WebAssembly lives, the
# emscripten stand-in Qt's configure looks for, and what scripts/web/build
# leaves. Sourced, not run.

qt_version=6.4.2
qt_modules=(qtbase qtsvg qtdeclarative)

repo_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
web_cache=${BRALUNE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bralune-web}
qt_prefix=$web_cache/qt-$qt_version
out=$repo_dir/build-web
build=$out/build
folder=$out/bralune
version=$(sed -n 's/^project(Bralune VERSION \([0-9.]*\).*/\1/p' "$repo_dir/CMakeLists.txt")

# emcc is a Python program run by "python3" from PATH: Debian's own python
# first, or each compiler call starts a slower one (pyenv's shims, say).
export PATH=/usr/bin:$PATH
export EMSDK_PYTHON=/usr/bin/python3
# emcc's JavaScript tools need Debian's acorn, which a Node.js not from
# Debian does not look for.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# Qt's configure reads an emsdk folder: a .emscripten file naming
# upstream/emscripten, and there the compilers and the CMake toolchain. Debian
# spreads them over /usr/bin and /usr/share/emscripten; links gather them.
emsdk=$web_cache/emsdk
make_emsdk() {
  local root=$emsdk/upstream/emscripten
  [ -x "$root/emcc" ] && return
  rm -rf "$emsdk"
  mkdir -p "$root"
  local entry
  for entry in /usr/share/emscripten/* /usr/share/emscripten/.emscripten; do
    ln -s "$entry" "$root/$(basename "$entry")"
  done
  for tool in emcc em++ emar emranlib emnm em-config emcmake; do
    ln -sf "/usr/bin/$tool" "$root/$tool"
  done
  echo "EMSCRIPTEN_ROOT = emsdk_path + '/upstream/emscripten'" > "$emsdk/.emscripten"
}
export EMSDK=$emsdk

# Prints a step's name and the time, so that the log shows where time goes.
step() { printf '\n== %s (%s)\n' "$*" "$(date +%H:%M:%S)"; }

die() { echo "$(basename "$0") : $*" >&2; exit 1; }
