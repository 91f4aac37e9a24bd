# The browser build's libraries; sourced by scripts/web-build.sh. Its toolchain (emscripten,
# node-acorn, dpkg-dev) is in scripts/deps.sh.
# Debian's emscripten comes with a frozen port cache, so SDL2, FreeType, SDL2_ttf and SDL2_image are
# built for the web from Debian's own source packages, fetched through a private apt configuration
# (the system's sources stay untouched), into a cache outside the checkout keyed by their versions.
MENDREL_WEB_SOURCES=(libsdl2 freetype libsdl2-ttf libsdl2-image)

# Debian's node modules (acorn for emscripten's JS optimiser) are not on the search path of every node.
mendrel_web_env() {
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
}

# A private apt configuration that reads the system's suites as deb-src only.
mendrel_web_apt() {
  local tool=$1 dir=$2; shift 2
  "$tool" -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$dir/sources" \
    -o Dir::State::Lists="$dir/lists" -o Dir::Cache="$dir/cache" -o Debug::NoLocking=1 "$@"
}

mendrel_web_source_setup() {
  local dir=$1 f
  mkdir -p "$dir/sources" "$dir/lists/partial" "$dir/cache/archives/partial"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$f" >"$dir/sources/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list >"$dir/sources/system.list"
  fi
  mendrel_web_apt apt-get "$dir" update -qq
}

# Prints the cache folder of the current library versions, building them first when missing.
mendrel_web_libs() {
  local root=${XDG_CACHE_HOME:-$HOME/.cache}/mendrel-web
  local apt_dir=$root/apt jobs=${MENDREL_WEB_JOBS:-4}
  mendrel_web_env
  if [ ! -f "$apt_dir/lists/.ready" ] || [ -n "$(find "$apt_dir/lists/.ready" -mtime +7 2>/dev/null)" ]; then
    mendrel_web_source_setup "$apt_dir" >&2
    touch "$apt_dir/lists/.ready"
  fi
  local key="emscripten-$(emcc --version 2>/dev/null | sed -n '1s/.* \([0-9][0-9.]*\) .*/\1/p')" src ver
  for src in "${MENDREL_WEB_SOURCES[@]}"; do
    ver=$(mendrel_web_apt apt-cache "$apt_dir" showsrc "$src" 2>/dev/null | sed -n 's/^Version: //p' | sort -V | tail -1)
    [ -n "$ver" ] || { echo "error: no source package $src" >&2; return 1; }
    key+="_${src}-${ver}"
  done
  local prefix=$root/$key
  if [ -f "$prefix/.complete" ]; then echo "$prefix"; return 0; fi
  echo "Building the web libraries into $prefix (only the first build does this)" >&2
  local work=$root/work-$$
  rm -rf "$work" "$prefix" && mkdir -p "$work" "$prefix"
  if ! bash "$(dirname "${BASH_SOURCE[0]}")/web-build-libs.sh" "$apt_dir" "$work" "$prefix" "$jobs" >&2; then
    echo "error: building the web libraries failed (work folder $work)" >&2
    return 1
  fi
  rm -rf "$work"
  touch "$prefix/.complete"
  echo "$prefix"
}
