#!/usr/bin/env bash
# Builds the libraries of the Windows programs from Debian's source packages
# with MinGW-w64, once: a library whose stamp stands in PREFIX is not built again.
# Usage: scripts/windows-deps.sh PREFIX [c|qt|all|LIBRARY]
# The sources come through `apt-get source` with a list of our own, so the
# machine's apt sources stay as they are; apt checks the archive's signatures.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(mkdir -p "$1" && cd "$1" && pwd)
what=${2:-all}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
toolchain=$here/cmake/mingw-w64-x86_64.cmake
triple=x86_64-w64-mingw32
work=$prefix/.work
mkdir -p "$work/src" "$work/apt/lists/partial" "$prefix/stamps"
times=$prefix/times.txt

# The private source list: the machine's own Debian entries (those signed by
# the Debian archive key), as deb-src. apt reads a .sources file as deb822.
list=$work/apt/deb-src.sources
aptopts=(-o Dir::Etc::sourcelist="$list" -o Dir::Etc::sourceparts=-
         -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache")
fetch_lists() {
  [ -f "$work/apt/updated" ] && return
  mkdir -p "$work/apt/cache/archives/partial"
  cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
    awk 'BEGIN{RS="";ORS="\n\n"} /debian-archive-keyring/ && /(^|\n)Types:[ ]*deb[ ]*(\n|$)/' |
    sed 's/^Types:[ ]*deb[ ]*$/Types: deb-src/' >"$list"
  # A machine with the one-line format instead.
  grep -h '^deb ' /etc/apt/sources.list 2>/dev/null | sed 's/^deb /deb-src /' >"$work/apt/deb-src.list" || true
  if [ ! -s "$list" ]; then
    [ -s "$work/apt/deb-src.list" ] || { echo "windows-deps: no Debian entry in the apt sources" >&2; exit 1; }
    list=$work/apt/deb-src.list
    aptopts[1]=Dir::Etc::sourcelist="$list"
  fi
  apt-get "${aptopts[@]}" update -qq
  touch "$work/apt/updated"
}
[ -s "$list" ] || { [ -s "$work/apt/deb-src.list" ] && list=$work/apt/deb-src.list && aptopts[1]=Dir::Etc::sourcelist="$list"; } || true

# Unpacks source package $1 (optionally =version) into $work/src/$1 and prints the folder.
unpack() {
  local pkg=${1%%=*} dir=$work/src/${1%%=*}
  if [ ! -d "$dir/unpacked" ]; then
    fetch_lists
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get "${aptopts[@]}" source -qq "$1" >/dev/null)
    local top
    top=$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1)
    mv "$top" "$dir/unpacked"
  fi
  echo "$dir/unpacked"
}

# Runs a step once, timing it (wall and processor seconds) into times.txt.
step() {
  local name=$1; shift
  [ -f "$prefix/stamps/$name" ] && return 0
  echo "windows-deps: $name" >&2
  local start end
  start=$(date +%s.%N)
  local before after
  before=$(awk '{print $14+$15+$16+$17}' /proc/$$/stat)
  # errexit holds inside the builder only when its call is no test's operand.
  local status=0
  set +e
  ( set -e; "$@" ) >"$work/$name.log" 2>&1
  status=$?
  set -e
  if [ "$status" -ne 0 ]; then
    tail -40 "$work/$name.log" >&2
    echo "windows-deps: $name failed (log: $work/$name.log)" >&2
    return 1
  fi
  end=$(date +%s.%N)
  after=$(awk '{print $14+$15+$16+$17}' /proc/$$/stat)
  awk -v n="$name" -v s="$start" -v e="$end" -v b="$before" -v a="$after" -v t="$(getconf CLK_TCK)" \
    'BEGIN{printf "%s: wall %d s, processor %d s\n", n, e-s+0.5, (a-b)/t+0.5}' | tee -a "$times" >&2
  touch "$prefix/stamps/$name"
}

cmake_lib() { # source folder, then CMake options
  local src=$1; shift
  # A step runs only when its library is to be built anew: nothing of an
  # earlier configuration (another toolchain path, other options) stays.
  rm -rf "$src/build-win"
  cmake -S "$src" -B "$src/build-win" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DTAVRIN_WINDOWS_DEPS="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
  cmake --build "$src/build-win" --parallel "$jobs"
  cmake --install "$src/build-win"
}
autotools_lib() { # source folder, then configure options
  local src=$1; shift
  cd "$src"
  [ -x configure ] || autoreconf -fi
  ./configure --host=$triple --prefix="$prefix" CC=$triple-gcc-posix CXX=$triple-g++-posix "$@"
  make -j"$jobs"
  make install
}

build_zlib() { # Debian's cross zlib, copied in so the prefix is complete
  cp -a /usr/$triple/include/zlib.h /usr/$triple/include/zconf.h "$prefix/include/"
  cp -a /usr/$triple/lib/libz.a /usr/$triple/lib/libz.dll.a "$prefix/lib/"
}
build_expat() {
  local src; src=$(unpack expat)
  # Debian's patches test `XML_DTD == 1`, which an empty CMake define fails.
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/; s/^#cmakedefine XML_NS$/#cmakedefine XML_NS 1/' \
    "$src/expat/expat_config.h.cmake"
  cmake_lib "$src/expat" -DEXPAT_SHARED_LIBS=ON -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
}
build_nghttp2() { # curl's HTTP/2, the library alone
  # winpthreads' clock_gettime and Windows' GetTickCount64 both found leave
  # nghttp2 1.52 calling a function it did not define: the Windows one serves.
  cmake_lib "$(unpack nghttp2)" -DHAVE_CLOCK_GETTIME=OFF -DENABLE_LIB_ONLY=ON -DENABLE_SHARED_LIB=ON -DENABLE_STATIC_LIB=OFF \
    -DENABLE_DOC=OFF -DENABLE_APP=OFF -DENABLE_HPACK_TOOLS=OFF -DENABLE_EXAMPLES=OFF -DENABLE_PYTHON_BINDINGS=OFF
}
build_curl() {
  local src; src=$(unpack curl)
  # Schannel's ALPN, without which no HTTP/2 is asked for over TLS, is left to
  # Microsoft's compiler in curl 7.88 and turned off under Wine; later curl
  # has it with MinGW-w64 9 and later and under Wine 6 and later (Wine's
  # Schannel has ALPN since 5.6; the programs need a Wine far past that).
  perl -0pi -e 's/#if defined\(_MSC_VER\) && \(_MSC_VER >= 1800\) && !defined\(_USING_V110_SDK71_\)\n/#if (defined(__MINGW64_VERSION_MAJOR) && __MINGW64_VERSION_MAJOR >= 9) || \\\n  (defined(_MSC_VER) && (_MSC_VER >= 1800) && !defined(_USING_V110_SDK71_))\n/;
               s/!GetProcAddress\(GetModuleHandle\(TEXT\("ntdll"\)\),\s*"wine_get_version"\) &&\s*//' \
    "$src/lib/vtls/schannel.c"
  cmake_lib "$src" -DBUILD_SHARED_LIBS=ON -DCURL_USE_SCHANNEL=ON -DCURL_USE_OPENSSL=OFF -DCURL_WINDOWS_SSPI=ON \
    -DENABLE_UNICODE=ON -DCURL_ZLIB=ON -DUSE_WIN32_IDN=ON -DUSE_LIBIDN2=OFF -DCURL_USE_LIBPSL=OFF \
    -DCURL_USE_LIBSSH2=OFF -DCURL_DISABLE_LDAP=ON -DCURL_CA_BUNDLE=none -DCURL_CA_PATH=none \
    -DBUILD_CURL_EXE=OFF -DBUILD_TESTING=OFF -DUSE_NGHTTP2=ON
}
build_sodium() {
  autotools_lib "$(unpack libsodium)" --disable-static
}
build_microhttpd() {
  # w32 threads fail to build; auto picks them through winpthreads' presence.
  autotools_lib "$(unpack libmicrohttpd)" --with-threads=auto --enable-https=no --disable-doc \
    --disable-examples --disable-static --disable-curl
}
build_gumbo() {
  autotools_lib "$(unpack gumbo-parser)" --disable-static
}
build_gtest() {
  cmake_lib "$(unpack googletest)" -DBUILD_SHARED_LIBS=OFF -DINSTALL_GTEST=ON -DBUILD_GMOCK=ON
}
build_cmark_gfm() { # the tests render Markdown back as GitHub does
  cmake_lib "$(unpack cmark-gfm)" -DCMARK_TESTS=OFF -DCMARK_STATIC=OFF -DCMARK_SHARED=ON
}
build_qt() {
  # The host tools are the machine's own Qt, so the sources must be that version.
  local version; version=$(dpkg-query -W -f '${source:Version}' qt6-base-dev-tools)
  local src; src=$(unpack "qt6-base=$version")
  cmake_lib "$src" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DBUILD_SHARED_LIBS=ON -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF \
    -DFEATURE_tabletevent=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_androiddeployqt=OFF \
    -DFEATURE_pkg_config=OFF -DFEATURE_icu=OFF -DFEATURE_zstd=OFF -DFEATURE_glib=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
}

mkdir -p "$prefix/include" "$prefix/lib" "$prefix/bin"
declare -A builders=([zlib]=build_zlib [expat]=build_expat [nghttp2]=build_nghttp2 [curl-http2]=build_curl [libsodium]=build_sodium
  [libmicrohttpd]=build_microhttpd [gumbo]=build_gumbo [googletest]=build_gtest [cmark-gfm]=build_cmark_gfm
  [qt6-base]=build_qt)
if [ -n "${builders[$what]:-}" ]; then
  step "$what" "${builders[$what]}"
  exit 0
fi
if [ "$what" = c ] || [ "$what" = all ]; then
  step zlib build_zlib
  step expat build_expat
  step nghttp2 build_nghttp2
  # Named for its HTTP/2, so a folder holding a curl built without is built again.
  step curl-http2 build_curl
  step libsodium build_sodium
  step libmicrohttpd build_microhttpd
  step gumbo build_gumbo
  step googletest build_gtest
  step cmark-gfm build_cmark_gfm
fi
if [ "$what" = qt ] || [ "$what" = all ]; then
  step qt6-base build_qt
fi
