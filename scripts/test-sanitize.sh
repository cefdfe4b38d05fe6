#!/usr/bin/env bash
# The native test suite (all three platform variants, with the host-built MorphOS and AmigaOS 4
# programs' end-to-end runs) under AddressSanitizer, UndefinedBehaviorSanitizer and leak checking,
# built with clang into ./build/sanitize: the sanitize configure, build and test presets
# (CMakePresets.json, which hold the sanitizers' settings). The same build also holds the fuzz
# targets that scripts/fuzz.sh runs, so the two scripts share one compilation.
#
#   bash scripts/test-sanitize.sh            build (incremental) and run every test
#   bash scripts/test-sanitize.sh -R REGEX   only the ctest tests matching REGEX
#
# No suppression file: any report from our own code fails its test.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/pipeline.sh"
build="$build_root/sanitize"

sanitize_build() {
  local missing=()
  command -v clang++ >/dev/null 2>&1 || missing+=(clang)
  ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a >/dev/null 2>&1 || missing+=(libclang-rt-14-dev)
  for p in cmake python3; do command -v "$p" >/dev/null 2>&1 || missing+=("$p"); done
  [ -d /usr/src/googletest ] || missing+=(googletest)
  [ -f /usr/include/png.h ] || missing+=(libpng-dev)
  if ((${#missing[@]})); then
    local sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
    DEBIAN_FRONTEND=noninteractive $sudo apt-get update -q >/dev/null &&
      DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null ||
      { echo "test-sanitize: could not install ${missing[*]}" >&2; return 1; }
  fi
  local log="$build.build.log"
  if ! { pipeline_configure sanitize && pipeline_build sanitize; } >"$log" 2>&1; then
    grep -E -m 40 'error' "$log"; tail -n 30 "$log"
    echo "sanitize build failed (log: $log)" >&2
    return 1
  fi
}

[ "${SANITIZE_SOURCED:-}" = 1 ] && return 0

sanitize_build || exit 1
echo "sanitize build ready: $build"
pipeline_test sanitize "$@"
