#!/usr/bin/env bash
# Packs the Windows programs of a cross build into dist/tavrin-<version>-windows-x64.zip:
# the programs, every DLL they load that Windows does not have, Qt's platform
# plugin and Korean translations, the Korean README and tavrin-portable.
# Usage: scripts/windows-zip.sh BUILD DEPS
set -euo pipefail
cd "$(dirname "$0")/.."
build=$1
deps=$2
triple=x86_64-w64-mingw32
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=tavrin-$version-windows-x64
stage=$build/zip/$name
rm -rf "$build/zip" && mkdir -p "$stage" dist

# The installer is built beside the window when there is one (it works on its
# own folder), else in its own folder.
programs=("$build/cli/tavrin-cli.exe")
if grep -q '^TAVRIN_DESKTOP:BOOL=ON' "$build/CMakeCache.txt"; then
  programs+=("$build/app/tavrin.exe" "$build/app/update.exe")
else
  programs+=("$build/installer/update.exe")
fi
for program in "${programs[@]}"; do
  if [ ! -f "$program" ]; then echo "windows-zip: $program is missing" >&2; exit 1; fi
done
cp "${programs[@]}" "$stage/"

# The DLLs come from the libraries' folder and MinGW's runtime; a DLL found in
# neither is Windows' own.
search=("$deps/bin" "$(dirname "$($triple-g++-posix -print-file-name=libgcc_s_seh-1.dll)")"
        "$(dirname "$(realpath "$($triple-g++-posix -print-file-name=libwinpthread-1.dll)")")")
if [ -f "$deps/plugins/platforms/qwindows.dll" ] && [ -f "$stage/tavrin.exe" ]; then
  mkdir -p "$stage/platforms" "$stage/styles" "$stage/translations"
  cp "$deps/plugins/platforms/qwindows.dll" "$stage/platforms/"
  if [ -d "$deps/plugins/styles" ]; then cp "$deps/plugins/styles/"*.dll "$stage/styles/"; fi
  cp /usr/share/qt6/translations/qtbase_ko.qm /usr/share/qt6/translations/qt_ko.qm "$stage/translations/"
  # Qt finds its translations beside the programs, not beside its own install.
  printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' >"$stage/qt.conf"
fi
declare -A seen=()
queue=("$stage"/*.exe "$stage"/platforms/*.dll "$stage"/styles/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
  file=${queue[0]}; queue=("${queue[@]:1}")
  [ -f "$file" ] || continue
  while read -r dll; do
    key=${dll,,}
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    for folder in "${search[@]}"; do
      if [ -f "$folder/$dll" ]; then
        cp "$folder/$dll" "$stage/"
        queue+=("$stage/$dll")
        break
      fi
    done
  done < <($triple-objdump -p "$file" | sed -n 's/^\s*DLL Name: //p')
done
$triple-strip --strip-unneeded "$stage"/*.exe "$stage"/*.dll "$stage"/platforms/*.dll "$stage"/styles/*.dll 2>/dev/null || true

sed 's/$/\r/' resources/README-windows.ko.txt | { printf '\xef\xbb\xbf'; cat; } >"$stage/README.txt"
: >"$stage/tavrin-portable"

rm -f "dist/$name.zip"
(cd "$build/zip" && zip -qr9 "$OLDPWD/dist/$name.zip" "$name")
echo "windows-zip: dist/$name.zip ($(du -k "dist/$name.zip" | cut -f1) KB)"
