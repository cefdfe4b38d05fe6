#!/usr/bin/env bash
# The test command: installs what is missing (scripts/setup.sh), then runs each pipeline's configure,
# build and test presets (CMakePresets.json), and fails when any of them fails.
#
#   bash scripts/test.sh              all pipelines
#   bash scripts/test.sh native ppc   only the named ones
#
# Pipelines (build folders under ./build, or under $TRIVELO_BUILD_ROOT):
#   native   Linux host: the three platform variants, the Amiga-family ones against the stand-in
#   mingw    Windows x86 (the deliverable's architecture), mingw-w64 i686, tests under the 32-bit
#            Wine: the deliverable end to end, its kill-safety, the toolkit and stand-in tests
#   ppc      32-bit big-endian PowerPC Linux, static, tests under qemu-ppc-static
#   mingw64  Windows x64, mingw-w64 x86_64, every Windows test under the 64-bit Wine
#   sanitize the native suite (MorphOS and AmigaOS 4 end-to-end runs included) built with clang
#            under AddressSanitizer, UndefinedBehaviorSanitizer and leak checking
#            (as scripts/test-sanitize.sh), then every fuzz target for 3 s (scripts/fuzz.sh)
# Which tests a pipeline runs is its test preset's: the mingw one leaves out the tests labelled
# not-wine32 (tests/CMakeLists.txt says why).
#
# Builds are incremental, so a second run only rebuilds what changed. Every pipeline prints one
# closing line; the last line adds up the test programs of all pipelines.
set -uo pipefail

source "$(dirname "${BASH_SOURCE[0]}")/pipeline.sh"
cd "$repo"

bash "$repo/scripts/setup.sh" || { echo "test.sh: setup failed" >&2; exit 1; }

all=(native mingw mingw64 ppc sanitize)
if [ $# -gt 0 ]; then selected=("$@"); else selected=("${all[@]}"); fi

summary=()
failed=0
total_passed=0
total_failed=0

# libpng for the Windows deliverable, built once per architecture from Debian's source package
# before the build is configured.
libpng_for() {
  bash "$repo/scripts/build-libpng-mingw.sh" --arch "$1"
}

# run_pipeline NAME TITLE [PREPARE]   (PREPARE: a command run before configuring, or nothing)
run_pipeline() {
  local name="$1" title="$2" prepare="${3:-}"
  local dir="$build_root/$name" log="$build_root/$name.build.log" start=$SECONDS
  echo
  echo "==== pipeline $name: $title ===="
  : >"$log"
  if [ -n "$prepare" ] && ! $prepare >>"$log" 2>&1; then
    tail -n 40 "$log"
    summary+=("$(printf '%-8s FAILED: %s (log: %s)' "$name" "$prepare" "$log")")
    failed=1
    return 1
  fi
  if ! pipeline_configure "$name" >>"$log" 2>&1; then
    tail -n 40 "$log"
    summary+=("$(printf '%-8s FAILED: configure (log: %s)' "$name" "$log")")
    failed=1
    return 1
  fi
  if ! pipeline_build "$name" >>"$log" 2>&1; then
    grep -E -m 40 'error|Error' "$log" || true
    echo "..."
    tail -n 40 "$log"
    summary+=("$(printf '%-8s FAILED: build (log: %s)' "$name" "$log")")
    failed=1
    return 1
  fi
  echo "built ($((SECONDS - start)) s; log: $log)"
  local out="$build_root/$name.ctest.log" rc
  pipeline_test "$name" 2>&1 | tee "$out"
  rc=${PIPESTATUS[0]}
  case "$name" in mingw*) "$repo/scripts/wine-run" --prefix "$dir/wine-prefix" --stop || true ;; esac
  record_ctest "$name" "$out" "$rc" "$start"
  return "$rc"
}

# record_ctest NAME CTEST_OUTPUT EXIT_CODE START: adds a pipeline's ctest results to the summary.
record_ctest() {
  local name="$1" out="$2" rc="$3" start="$4" line passed=0 nfailed=0 count=0
  line="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$out" | tail -n1 || true)"
  if [ -n "$line" ]; then
    nfailed="$(sed -E 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")"
    count="$(sed -E 's/^[0-9]+% tests passed, ([0-9]+) tests? failed out of ([0-9]+).*/\2/' <<<"$line")"
    passed=$((count - nfailed))
  fi
  total_passed=$((total_passed + passed))
  total_failed=$((total_failed + nfailed))
  if [ "$rc" -eq 0 ]; then
    summary+=("$(printf '%-8s passed: %d of %d test programs (%d s)' "$name" "$passed" "$count" "$((SECONDS - start))")")
  elif [ "$count" -eq 0 ]; then
    total_failed=$((total_failed + 1))
    summary+=("$(printf '%-8s FAILED: no test ran (exit %d; log: %s)' "$name" "$rc" "$out")")
    failed=1
  else
    [ "$nfailed" -gt 0 ] || total_failed=$((total_failed + 1))
    summary+=("$(printf '%-8s FAILED: %d of %d test programs failed (ctest exit %d; log: %s)' "$name" "$nfailed" "$count" "$rc" "$out")")
    failed=1
  fi
}

# Every fuzz target for a few seconds from its seed corpus, in the sanitize pipeline's build.
run_fuzz() {
  local start=$SECONDS fuzz_out="$build_root/fuzz.log" rc line fuzz_passed=0 fuzz_failed=0
  bash "$repo/scripts/fuzz.sh" 2>&1 | tee "$fuzz_out"
  rc=${PIPESTATUS[0]}
  line="$(grep -E '^fuzz: [0-9]+ passed, [0-9]+ failed' "$fuzz_out" | tail -n1 || true)"
  if [ -n "$line" ]; then
    fuzz_passed="$(sed -E 's/^fuzz: ([0-9]+) passed.*/\1/' <<<"$line")"
    fuzz_failed="$(sed -E 's/^fuzz: [0-9]+ passed, ([0-9]+) failed.*/\1/' <<<"$line")"
  fi
  if [ "$rc" -eq 0 ]; then
    summary+=("$(printf '%-8s passed: %d of %d fuzz targets, 3 s each (%d s)' fuzz "$fuzz_passed" \
      "$((fuzz_passed + fuzz_failed))" "$((SECONDS - start))")")
  else
    summary+=("$(printf '%-8s FAILED: %d of %d fuzz targets failed (log: %s)' fuzz "$fuzz_failed" \
      "$((fuzz_passed + fuzz_failed))" "$fuzz_out")")
    total_failed=$((total_failed + 1))
    failed=1
  fi
}

for p in "${selected[@]}"; do
  case "$p" in
    native)
      run_pipeline native "Linux host, all three platform variants" ;;
    mingw)
      run_pipeline mingw "Windows x86 (mingw-w64 i686), Wine" "libpng_for i686" ;;
    mingw64)
      run_pipeline mingw64 "Windows x64 (mingw-w64 x86_64), 64-bit Wine" "libpng_for x86_64" ;;
    ppc)
      run_pipeline ppc "PowerPC big-endian 32-bit (powerpc-linux-gnu), qemu-ppc-static" ;;
    sanitize)
      run_pipeline sanitize "Linux host under ASan/UBSan/LSan (clang), then the fuzz targets" && run_fuzz ;;
    *)
      echo "test.sh: unknown pipeline $p (known: ${all[*]})" >&2
      summary+=("$(printf '%-8s FAILED: unknown pipeline' "$p")")
      failed=1 ;;
  esac
done

echo
echo "==== summary ===="
for s in "${summary[@]}"; do echo "$s"; done
echo "tests: $total_passed passed, $total_failed failed"
exit "$failed"
