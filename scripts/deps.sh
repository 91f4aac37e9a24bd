# Debian packages the build, the game and the tests need; sourced by ./run and ./test.
MENDREL_PACKAGES=(
  build-essential cmake pkg-config clang
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev fonts-dejavu-core fonts-comfortaa
  nlohmann-json3-dev libcurl4-openssl-dev librsvg2-bin
  googletest libgtest-dev libbenchmark-dev
  libcpp-httplib-dev libboost-dev libsqlite3-dev libpq-dev libsodium-dev libssl-dev postgresql nginx-light
  chromium nodejs
  libsecret-1-dev gnome-keyring dbus openssl
  emscripten node-acorn dpkg-dev
)
# The admin page's browser test runs puppeteer-core through npm; a nodejs build that bundles npm
# conflicts with Debian's npm package, so that one is added only when the command is missing.
command -v npm >/dev/null 2>&1 || MENDREL_PACKAGES+=(npm)

# Extra arguments name packages that only the caller needs (a measuring script's tools).
mendrel_install_deps() {
  local missing=()
  local pkg
  for pkg in "${MENDREL_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing Debian packages: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "error: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
      return 1
    fi
  fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
  # nginx is only for the server's proxy test, which runs its own on loopback: the system service the
  # package starts (the default site on port 80) is stopped and stays off.
  if [[ " ${missing[*]} " == *" nginx-light "* ]] && command -v systemctl >/dev/null 2>&1; then
    "${sudo[@]}" systemctl disable --now nginx >/dev/null 2>&1 || true
  fi
}
