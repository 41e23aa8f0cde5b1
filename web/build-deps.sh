#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, SDL2_ttf, FreeType) for the wasm target
# from Debian's own source packages, into a cache outside the tree, once per machine. Box2D and
# the simulation's maths are not among them: every build compiles those itself, the same way
# (cmake/debian_sources.cmake).
#   web/build-deps.sh PREFIX
# Needs emscripten and dpkg-dev; as root it adds a deb-src entry matching the system's deb
# entries when there is none.
set -euo pipefail
prefix=${1:?usage: web/build-deps.sh PREFIX}
# Bump when the set of libraries or their options change, so caches are rebuilt.
recipe=1
stamp="$prefix/.velmaro-deps-$recipe"
[ -f "$stamp" ] && exit 0

work="$prefix.src"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
jobs=$(nproc 2>/dev/null || echo 2)

tools=$(cd "$(dirname "$0")/../tools" && pwd)
"$tools/debian_sources.sh" "$work" libsdl2 libsdl2-ttf freetype
cd "$work"

build() { # name source-dir cmake-options...
  local name=$1 src=$2
  shift 2
  echo "web: building $name for wasm"
  emcmake cmake -S "$src" -B "build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"build-$name.log" 2>&1 &&
    cmake --build "build-$name" -j "$jobs" >>"build-$name.log" 2>&1 &&
    cmake --install "build-$name" >>"build-$name.log" 2>&1 ||
    { tail -40 "build-$name.log" >&2; echo "web: building $name failed; see $work/build-$name.log" >&2; exit 1; }
}

build sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2_ttf libsdl2-ttf -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF \
  -DSDL2TTF_SAMPLES=OFF

# The header-only libraries come from the system's own -dev packages; their CMake files find
# the headers relative to where they lie.
mkdir -p "$prefix/include" "$prefix/share/cmake" "$prefix/lib/pkgconfig"
cp -r /usr/include/nlohmann /usr/include/CLI /usr/include/stb "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json /usr/share/cmake/CLI11 "$prefix/share/cmake/"
# Debian's libstb carries the image readers' and writers' code; the same, built for wasm.
printf '#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n' >stb.c
emcc -O2 -I"$prefix/include/stb" -c stb.c -o stb.o && emar rcs "$prefix/lib/libstb.a" stb.o
printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include/stb\n\nName: stb\nDescription: stb image libraries\nVersion: 0.0\nLibs: -L${libdir} -lstb\nCflags: -I${includedir}\n' \
  "$prefix" >"$prefix/lib/pkgconfig/stb.pc"
touch "$stamp"
rm -rf "$work"
