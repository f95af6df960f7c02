# Shared by the scripts that build Qt from its sources for another platform
# (Windows, the browser): the archives checked, each module configured, built
# and installed into a cache, once. Sourced, not run; the caller sets
# qt_version, qt_modules, qt_prefix, work, repo_dir and the functions step and
# die before calling fetch_sources and build_module.

# SOURCES (or BRALUNE_QT_SOURCES) is a folder holding the Qt release archives
# and their SHA256SUMS; by default ../shared/vendor/qt-<version> beside the
# repository, else Qt's archive on the internet.
qt_sources() {
  local sources=${1:-${BRALUNE_QT_SOURCES:-}}
  if [ -z "$sources" ] && [ -d "$repo_dir/../shared/vendor/qt-$qt_version" ]; then
    sources=$repo_dir/../shared/vendor/qt-$qt_version
  fi
  echo "$sources"
}

# Finds each module's archive in the folder $1 (or downloads it when $1 is
# empty) and checks it before anything is unpacked.
fetch_sources() {
  local sources=$1
  archives=$work/archives
  mkdir -p "$archives"
  if [ -n "$sources" ]; then
    step "Sources : $sources"
    [ -f "$sources/SHA256SUMS" ] || die "pas de SHA256SUMS dans $sources"
    (cd "$sources" && sha256sum --check --strict SHA256SUMS) || die "somme de contrôle fausse dans $sources"
    for module in "${qt_modules[@]}"; do
      archive=$(ls "$sources"/"$module"-everywhere-src-"$qt_version"*.tar.xz 2>/dev/null | head -n 1)
      [ -n "$archive" ] || die "archive $module introuvable dans $sources"
      ln -sf "$(realpath "$archive")" "$archives/$module.tar.xz"
    done
  else
    local base=https://download.qt.io/archive/qt/${qt_version%.*}/$qt_version/submodules
    step "Téléchargement depuis $base"
    for module in "${qt_modules[@]}"; do
      local name=$module-everywhere-src-$qt_version.tar.xz
      curl --fail --location --silent --show-error -o "$archives/$name" "$base/$name"
      curl --fail --location --silent --show-error -o "$archives/$name.sha256" "$base/$name.sha256"
      # Qt publishes "<sum>  <name>" beside each archive.
      (cd "$archives" && sha256sum --check --strict "$name.sha256") || die "somme de contrôle fausse : $name"
      ln -sf "$name" "$archives/$module.tar.xz"
    done
  fi
}

unpack() {
  local module=$1
  rm -rf "$work/$module"
  mkdir -p "$work/$module"
  tar -xJf "$archives/$module.tar.xz" -C "$work/$module" --strip-components=1
}

# Configures, builds and installs one module with Ninja, with the patch of
# scripts/qt/ when there is one; a module already installed by an interrupted
# run is kept.
build_module() {
  local module=$1; shift
  if [ -f "$qt_prefix/.built-$module" ]; then
    echo "Qt $qt_version : $module déjà construit"
    return
  fi
  step "Qt $qt_version : $module"
  unpack "$module"
  if [ -f "$repo_dir/scripts/qt/$module.patch" ]; then
    patch -d "$work/$module" -p1 --quiet < "$repo_dir/scripts/qt/$module.patch"
  fi
  rm -rf "$work/build-$module"
  cmake -S "$work/$module" -B "$work/build-$module" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$qt_prefix" \
    -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF \
    "$@" > "$work/configure-$module.log" 2>&1 \
    || { tail -n 40 "$work/configure-$module.log"; die "échec de la configuration de $module"; }
  cmake --build "$work/build-$module" > "$work/build-$module.log" 2>&1 \
    || { grep -m 20 -B 2 -A 8 'error' "$work/build-$module.log" || tail -n 40 "$work/build-$module.log"; die "échec de la construction de $module"; }
  cmake --install "$work/build-$module" > /dev/null
  touch "$qt_prefix/.built-$module"
  rm -rf "$work/build-$module" "$work/$module"
}

# Marks the prefix complete once every module is in.
finish_prefix() {
  rm -f "$qt_prefix"/.built-*
  touch "$qt_prefix/.complete"
  rm -rf "$work"
}
