#!/usr/bin/env bash
# The browser build's libraries, built once to WebAssembly from Debian's source packages into a
# prefix outside the clone, keyed by their versions and the toolchain's, and reused by later runs:
#   $SKYHOOK_WEB_CACHE (default ~/.cache/skyhook-web)/<key>/prefix
# SDL2 (threads off), SQLite (no threads, no extensions), GoogleTest (no threads); the JSON and
# stb headers are copied from the installed Debian packages. Box2D is built with the game from
# third_party/box2d. Sourced by scripts/web, which calls skyhook_web_deps and reads SKYHOOK_WEB_PREFIX.
set -euo pipefail

SKYHOOK_WEB_SOURCES=(libsdl2 sqlite3 googletest)

skyhook_web_cache() { echo "${SKYHOOK_WEB_CACHE:-$HOME/.cache/skyhook-web}"; }

# A private apt configuration that reads deb-src entries made from the system's own Debian
# sources, so nothing under /etc changes.
skyhook_web_apt() {
  local dir="$(skyhook_web_cache)/apt"
  mkdir -p "$dir/parts" "$dir/lists/partial"
  if [ ! -s "$dir/parts/debian-src.sources" ]; then
    local found=0
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] || continue
      sed -n '/^Types:/s/\bdeb\b/deb-src/;p' "$f" | sed 's/deb-src-src/deb-src/g' >>"$dir/parts/debian-src.sources"
      echo >>"$dir/parts/debian-src.sources"
      found=1
    done
    if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list; then
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$dir/parts/debian-src.list"
      found=1
    fi
    [ $found = 1 ] || { echo "no Debian sources found under /etc/apt" >&2; return 1; }
  fi
  APT_OPTS=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$dir/parts"
            -o "Dir::State::Lists=$dir/lists" -o "Debug::NoLocking=1")
  if [ -z "$(ls "$dir/lists" 2>/dev/null | grep -v partial)" ] || [ -n "${SKYHOOK_WEB_APT_UPDATE:-}" ]; then
    apt-get "${APT_OPTS[@]}" update -q >/dev/null
  fi
}

# The version of each source package, as apt would fetch it.
skyhook_web_versions() {
  for p in "${SKYHOOK_WEB_SOURCES[@]}"; do
    printf '%s=%s\n' "$p" "$(apt-cache "${APT_OPTS[@]}" showsrc "$p" | sed -n 's/^Version: //p' | sort -V | tail -1)"
  done
  printf 'emscripten=%s\n' "$(dpkg-query -W -f='${Version}' emscripten)"
  printf 'recipe=%s\n' 3
}

skyhook_web_deps() {
  skyhook_web_apt
  local versions key root
  versions="$(skyhook_web_versions)"
  key="$(printf '%s' "$versions" | sha256sum | cut -c1-12)"
  root="$(skyhook_web_cache)/$key"
  SKYHOOK_WEB_PREFIX="$root/prefix"
  if [ -f "$root/done" ]; then return 0; fi
  echo "Building the browser libraries once into $root"
  printf '%s\n' "$versions" | sed 's/^/  /'
  rm -rf "$root"
  mkdir -p "$root/src" "$SKYHOOK_WEB_PREFIX/include" "$SKYHOOK_WEB_PREFIX/lib"
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  (
    set -e
    cd "$root/src"
    apt-get "${APT_OPTS[@]}" source -q "${SKYHOOK_WEB_SOURCES[@]}" >"$root/fetch.log" 2>&1 ||
      { cat "$root/fetch.log" >&2; exit 1; }
    local start=$SECONDS
    # SDL2: video, audio, events and timers for the browser; no threads.
    local sdl
    sdl="$(ls -d libsdl2-*/ | head -1)"
    emcmake cmake -S "$sdl" -B sdl-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$SKYHOOK_WEB_PREFIX" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
      -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF >"$root/sdl.log" 2>&1 || { tail -40 "$root/sdl.log" >&2; exit 1; }
    cmake --build sdl-build -j "$jobs" >>"$root/sdl.log" 2>&1 || { tail -40 "$root/sdl.log" >&2; exit 1; }
    cmake --install sdl-build >>"$root/sdl.log" 2>&1
    echo "  SDL2 $((SECONDS - start)) s"; start=$SECONDS
    # SQLite: the amalgamation (made with tclsh), single-threaded, no loadable extensions.
    local sq
    sq="$(ls -d sqlite3-*/ | head -1)"
    mkdir -p sqlite-build
    (cd sqlite-build && "../$sq/configure" >"$root/sqlite.log" 2>&1 && make sqlite3.c >>"$root/sqlite.log" 2>&1) ||
      { tail -40 "$root/sqlite.log" >&2; exit 1; }
    emcc -O2 -c sqlite-build/sqlite3.c -o sqlite-build/sqlite3.o -DSQLITE_THREADSAFE=0 \
      -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_OMIT_WAL -DSQLITE_DEFAULT_MEMSTATUS=0
    emar rcs "$SKYHOOK_WEB_PREFIX/lib/libsqlite3.a" sqlite-build/sqlite3.o
    cp sqlite-build/sqlite3.h "$sq/src/sqlite3ext.h" "$SKYHOOK_WEB_PREFIX/include/" 2>/dev/null ||
      cp sqlite-build/sqlite3.h "$SKYHOOK_WEB_PREFIX/include/"
    echo "  SQLite $((SECONDS - start)) s"; start=$SECONDS
    # GoogleTest and GoogleMock, no threads.
    local gt
    gt="$(ls -d googletest-*/ | head -1)"
    emcmake cmake -S "$gt" -B gtest-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_INSTALL_PREFIX="$SKYHOOK_WEB_PREFIX" -Dgtest_disable_pthreads=ON \
      -DCMAKE_CXX_FLAGS=-fexceptions >"$root/gtest.log" 2>&1 || { tail -40 "$root/gtest.log" >&2; exit 1; }
    cmake --build gtest-build -j "$jobs" >>"$root/gtest.log" 2>&1 || { tail -40 "$root/gtest.log" >&2; exit 1; }
    cmake --install gtest-build >>"$root/gtest.log" 2>&1
    echo "  GoogleTest $((SECONDS - start)) s"
    # Header-only libraries from the installed Debian packages.
    cp -r /usr/include/nlohmann "$SKYHOOK_WEB_PREFIX/include/"
    mkdir -p "$SKYHOOK_WEB_PREFIX/share/cmake"
    cp -r /usr/share/cmake/nlohmann_json "$SKYHOOK_WEB_PREFIX/share/cmake/"
    cp -r /usr/include/stb "$SKYHOOK_WEB_PREFIX/include/"
  )
  rm -rf "$root/src"
  printf '%s\n' "$versions" >"$root/done"
}
