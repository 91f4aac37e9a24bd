#!/usr/bin/env bash
# Builds SDL2, FreeType, SDL2_ttf and SDL2_image for the web from Debian's source packages.
#   web-build-libs.sh APT_DIR WORK_DIR PREFIX JOBS   (called by mendrel_web_libs in web-deps.sh)
set -euo pipefail
source "$(dirname "$0")/web-deps.sh"
apt_dir=$1 work=$2 prefix=$3 jobs=$4
cd "$work"
mendrel_web_apt apt-get "$apt_dir" source -qq --download-only "${MENDREL_WEB_SOURCES[@]}"
for dsc in *.dsc; do dpkg-source --no-check -x "$dsc" >/dev/null; done
common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix"
  -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF)
emcmake cmake -S libsdl2-2*/ -B b-sdl "${common[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
cmake --build b-sdl -j "$jobs" && cmake --install b-sdl
emcmake cmake -S freetype-2*/ -B b-ft "${common[@]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake --build b-ft -j "$jobs" && cmake --install b-ft
emcmake cmake -S libsdl2-ttf-2*/ -B b-ttf "${common[@]}" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
  -DSDL2TTF_SAMPLES=OFF -DSDL2_DIR="$prefix/lib/cmake/SDL2" -DFreetype_DIR="$prefix/lib/cmake/freetype"
cmake --build b-ttf -j "$jobs" && cmake --install b-ttf
[ -f "$prefix/include/SDL2/SDL_ttf.h" ] || cp libsdl2-ttf-2*/SDL_ttf.h "$prefix/include/SDL2/"
# PNG through the stb backend on Debian's stb headers: no libpng or zlib to build.
emcmake cmake -S libsdl2-image-2*/ -B b-img "${common[@]}" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2"
cmake --build b-img -j "$jobs" && cmake --install b-img
[ -f "$prefix/include/SDL2/SDL_image.h" ] || cp libsdl2-image-2*/include/SDL_image.h "$prefix/include/SDL2/" 2>/dev/null || true
