# Sourced by the test scripts: the configure, build and test presets of a pipeline (CMakePresets.json),
# run with the pipeline's folder under the build root, ./build or $TRIVELO_BUILD_ROOT.
#   pipeline_configure NAME   pipeline_build NAME   pipeline_test NAME [CTEST_ARGS...]
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_root="${TRIVELO_BUILD_ROOT:-$repo/build}"
jobs="${TRIVELO_JOBS:-2}"
mkdir -p "$build_root"
build_root="$(cd "$build_root" && pwd)"

# CMake 3.25's build and test presets always use their configure preset's folder, build/<name> beside
# the presets file. For a build root elsewhere they run from a view of this repository's presets kept
# in that root, whose build/ leads back to the root.
presets_dir="$repo"
if [ "$build_root" != "$repo/build" ]; then
  presets_dir="$build_root/.presets"
  mkdir -p "$presets_dir"
  ln -sfn .. "$presets_dir/build"
  printf '{ "version": 4, "include": ["%s/CMakePresets.json"] }\n' "$repo" >"$presets_dir/CMakePresets.json"
fi

pipeline_configure() { (cd "$repo" && cmake --preset "$1" -B "$build_root/$1"); }
pipeline_build() { (cd "$presets_dir" && cmake --build --preset "$1" -j "$jobs"); }
pipeline_test() {
  local name="$1"
  shift
  (cd "$presets_dir" && ctest --preset "$name" -j "$jobs" "$@")
}
