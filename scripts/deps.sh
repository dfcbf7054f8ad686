#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, skipping those already present.
# Sourced by the play/test/bench scripts; safe to run again and again.
set -euo pipefail

SKYHOOK_PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config git ca-certificates
  libsdl2-dev libsqlite3-dev libstb-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  clang libclang-rt-14-dev ccache
  python3 sox espeak-ng
)

skyhook_install_deps() {
  local missing=()
  for p in "${SKYHOOK_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
}

skyhook_jobs() { nproc 2>/dev/null || echo 2; }

# The compiler cache: outside the clone, in the user's cache folder (an existing CCACHE_DIR wins),
# bounded to SKYHOOK_CCACHE_SIZE (default 5G; ccache drops the least recently used entries past
# it). Entries are keyed by the compiler's own contents, every flag and the preprocessed source,
# under this project's namespace; paths are taken relative to the clone, so every clone and
# worktree of the game shares them.
skyhook_ccache_env() {
  command -v ccache >/dev/null || return 0
  export CCACHE_DIR="${CCACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/skyhook-ccache}"
  export CCACHE_MAXSIZE="${SKYHOOK_CCACHE_SIZE:-${CCACHE_MAXSIZE:-5G}}"
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}" CCACHE_NOHASHDIR=true CCACHE_COMPILERCHECK=content
  export CCACHE_NAMESPACE=skyhook
  mkdir -p "$CCACHE_DIR"
}
skyhook_launcher_flags() {
  if command -v ccache >/dev/null; then
    echo "-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  fi
}

# The one sanitizer build, build-test: clang with ASan + UBSan (and the float-to-integer overflow
# check). The tests, the game and tools the soak and kill test run, and the libFuzzer harnesses
# (build-test/fuzz/) all come from the same objects, so CI compiles the sources once natively.
skyhook_configure_sanitizer_build() {
  skyhook_ccache_env
  # shellcheck disable=SC2046
  cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DENABLE_SANITIZERS=ON -DSKYHOOK_FUZZ=ON \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ $(skyhook_launcher_flags) >/dev/null
}
