#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, skipping those already present.
# Sourced by the play/test/bench scripts; safe to run again and again.
set -euo pipefail

SKYHOOK_PACKAGES=(
  build-essential g++ cmake ninja-build pkg-config git ca-certificates
  libsdl2-dev libsqlite3-dev libstb-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
  clang libclang-rt-14-dev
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
