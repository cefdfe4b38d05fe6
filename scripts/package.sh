#!/usr/bin/env bash
# Builds a ready-to-ship Windows add-on from an add-on source, with the Windows installer, and
# zips it: `trivelo build SOURCE --system windows --zip` does the work.
#
#   bash scripts/package.sh [SOURCE] [NAME]
#
# SOURCE (default examples/source, the sample add-on's) is an add-on source (see `trivelo new`);
# NAME (default Trivelo_Extension) names the shipped folder and the zip. The result, under
# build/package/:
#   NAME/Trivelo_Extension_Windows.exe   the installer (x86, libpng and zlib linked in)
#   NAME/texte/                          the catalogue, the title list and the image patterns
#   NAME/data/                           the roster, the avatar images, install.png, file_select.png
#   NAME/temp/                           the installer's work folder (it must exist)
#   NAME.zip
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_root="${TRIVELO_BUILD_ROOT:-$repo/build}"
source="$(cd "${1:-$repo/examples/source}" && pwd)"
name="${2:-Trivelo_Extension}"
jobs="${TRIVELO_JOBS:-2}"

[ -f "$source/addon.toml" ] || { echo "package.sh: $source/addon.toml is missing: SOURCE is an add-on source (trivelo new)" >&2; exit 1; }

bash "$repo/scripts/setup.sh"
bash "$repo/scripts/build-libpng-mingw.sh" --arch i686 "$build_root/deps/mingw"
cmake -S "$repo" -B "$build_root/mingw" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/toolchain-mingw-i686.cmake" \
      -DTRIVELO_MINGW_DEPS="$build_root/deps/mingw" >"$build_root/mingw.package.log" 2>&1 ||
  { tail -n 30 "$build_root/mingw.package.log"; exit 1; }
cmake --build "$build_root/mingw" -j "$jobs" --target Trivelo_Extension_Windows >>"$build_root/mingw.package.log" 2>&1 ||
  { grep -E -m 30 'error' "$build_root/mingw.package.log" || tail -n 30 "$build_root/mingw.package.log"; exit 1; }
program="$build_root/mingw/windows/Trivelo_Extension_Windows.exe"

# The tool that builds the add-on, natively.
cmake -S "$repo" -B "$build_root/native" >"$build_root/native.package.log" 2>&1 ||
  { tail -n 30 "$build_root/native.package.log"; exit 1; }
cmake --build "$build_root/native" -j "$jobs" --target trivelo >>"$build_root/native.package.log" 2>&1 ||
  { grep -E -m 30 'error' "$build_root/native.package.log" || tail -n 30 "$build_root/native.package.log"; exit 1; }

out="$build_root/package"
folder="$out/$name"
mkdir -p "$out"
"$build_root/native/tools/trivelo/trivelo" build "$source" --system windows --out "$folder" --zip --program "$program"

echo "add-on folder: $folder"
(cd "$folder" && find . -type f | sort | sed 's|^\./|  |')
