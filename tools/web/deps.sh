#!/usr/bin/env bash
# Builds the browser build's C and C++ libraries from Debian's source packages into a cache
# folder: Bullet, FreeType and SQLite, compiled to WebAssembly with Debian's Emscripten. The
# header-only ones (glm, nlohmann-json, stb, CLI11, fmt, spdlog) come from their binary packages
# and are linked in as include folders.
#
#   tools/web/deps.sh [CACHE]     CACHE defaults to build/web-deps (or $HEAP_WEB_DEPS)
#
# The sources come through a sources list of the cache's own (the system's entries with deb-src
# added), used only through apt's options: the system's lists are never changed. A cache built by
# the same version of this script is used as it is, so a repeat costs nothing.
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
cache="$(realpath -m "${1:-${HEAP_WEB_DEPS:-$top/build/web-deps}}")"
prefix="$cache/prefix"
jobs="${HEAP_JOBS:-$(nproc)}"
# The script is the recipe: a changed script builds everything again.
key="$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-16)"
if [[ -f "$prefix/stamp" && "$(cat "$prefix/stamp")" == "$key" ]]; then exit 0; fi

for tool in emcmake emcc emar apt-get dpkg-source tclsh ninja; do
  command -v "$tool" >/dev/null || { echo "web deps: $tool is missing (scripts/setup installs it)" >&2; exit 1; }
done
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
echo "web deps: building Bullet, FreeType and SQLite into $cache"
rm -rf "$prefix" "$cache/build" "$cache/src"
mkdir -p "$prefix/include" "$prefix/lib" "$cache/build" "$cache/src" "$cache/apt/lists/partial" "$cache/apt/sources"

# --- sources --------------------------------------------------------------------------------
# The machine's own package sources, with source packages added: deb822 files get deb-src in
# their Types, one-line lists a deb-src twin of every deb line.
shopt -s nullglob
for file in /etc/apt/sources.list.d/*.sources; do
  sed -E 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb deb-src/' "$file" >"$cache/apt/sources/$(basename "$file")"
done
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [[ -f "$file" ]] || continue
  sed -nE 's/^deb([[:space:]])/deb-src\1/p' "$file" >"$cache/apt/sources/$(basename "$file" .list)-src.list"
done
shopt -u nullglob
apt_opts=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$cache/apt/sources"
          -o "Dir::State::Lists=$cache/apt/lists" -o "Dir::Cache=$cache/apt/cache"
          -o "APT::Sandbox::User=$(id -un)" -qq)
mkdir -p "$cache/apt/cache/archives/partial"
apt-get "${apt_opts[@]}" update
(cd "$cache/src" && apt-get "${apt_opts[@]}" source --download-only bullet freetype sqlite3 >/dev/null)
for dsc in "$cache"/src/*.dsc; do
  (cd "$cache/src" && dpkg-source -q -x "$dsc" >/dev/null 2>&1) || { echo "web deps: cannot unpack $dsc" >&2; exit 1; }
done
# Runs a step with its output in LOG; shows the end of the log when it fails.
step() {
  local log="$1"; shift
  "$@" >>"$log" 2>&1 || { echo "web deps: failed: $* (end of $log:)" >&2; tail -20 "$log" >&2; exit 1; }
}
source_dir() { local dirs=("$cache"/src/"$1"-*/); [[ -d "${dirs[0]}" ]] || { echo "web deps: no source of $1" >&2; exit 1; }; echo "${dirs[0]%/}"; }
bullet_src="$(source_dir bullet)"
freetype_src="$(source_dir freetype)"
sqlite_src="$(source_dir sqlite3)"

# The libraries use no exceptions; the game's own code is built with them.
export CFLAGS="-O3" CXXFLAGS="-O3 -fno-exceptions"

# --- Bullet: only the three libraries the game links ------------------------------------------
step "$cache/build/bullet.log" emcmake cmake -S "$bullet_src" -B "$cache/build/bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DBUILD_SHARED_LIBS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_EXTRAS=OFF -DBUILD_CPU_DEMOS=OFF \
  -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
step "$cache/build/bullet.log" ninja -C "$cache/build/bullet" -j "$jobs" BulletDynamics BulletCollision LinearMath
for lib in BulletDynamics BulletCollision LinearMath; do
  cp "$cache/build/bullet/src/$lib/lib$lib.a" "$prefix/lib/"
done
(cd "$bullet_src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/" \;)
mkdir -p "$prefix/include/bullet" && mv "$prefix"/include/{btBullet*.h,LinearMath,BulletCollision,BulletDynamics} "$prefix/include/bullet/"
rm -rf "$prefix"/include/{Bullet3*,BulletSoftBody,BulletInverseDynamics,clew}

# --- FreeType: TrueType and OpenType outlines, no compression or shaping libraries -------------
step "$cache/build/freetype.log" emcmake cmake -S "$freetype_src" -B "$cache/build/freetype" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
step "$cache/build/freetype.log" ninja -C "$cache/build/freetype" -j "$jobs" install

# --- SQLite: the amalgamation made by the source's own native tools, then compiled once --------
# One page, one tab: no threads, no shared memory. Exclusive locking lets WAL work without the
# shared-memory file; a short checkpoint interval keeps the log small, since the browser copies
# every changed file whole into IndexedDB after each write batch.
mkdir -p "$cache/build/sqlite"
(cd "$cache/build/sqlite" &&
   step "$cache/build/sqlite.log" env CFLAGS=-O2 CXXFLAGS= "$sqlite_src/configure" --disable-tcl --disable-readline &&
   step "$cache/build/sqlite.log" make -j "$jobs" sqlite3.c)
step "$cache/build/sqlite.log" emcc -O2 -c "$cache/build/sqlite/sqlite3.c" -o "$cache/build/sqlite/sqlite3.o" \
  -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 \
  -DSQLITE_DEFAULT_WAL_AUTOCHECKPOINT=32 -DSQLITE_DEFAULT_MEMSTATUS=0 -DSQLITE_DQS=0 -DSQLITE_OMIT_DEPRECATED
step "$cache/build/sqlite.log" emar rcs "$prefix/lib/libsqlite3.a" "$cache/build/sqlite/sqlite3.o"
cp "$cache/build/sqlite/sqlite3.h" "$cache/build/sqlite/sqlite3ext.h" "$prefix/include/"

# --- header-only libraries from their binary packages ------------------------------------------
mkdir -p "$prefix/include-debian"
for dir in glm nlohmann stb CLI fmt spdlog; do
  [[ -d "/usr/include/$dir" ]] || { echo "web deps: /usr/include/$dir is missing (scripts/setup installs it)" >&2; exit 1; }
  ln -sfn "/usr/include/$dir" "$prefix/include-debian/$dir"
done

{
  echo "# Built by tools/web/deps.sh from these Debian source packages:"
  for dsc in "$cache"/src/*.dsc; do basename "$dsc" .dsc; done
} >"$prefix/versions.txt"
echo "$key" >"$prefix/stamp"
echo "web deps: done ($(tr '\n' ' ' <"$prefix/versions.txt" | sed 's/^# [^:]*: //'))"
