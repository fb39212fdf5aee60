#!/usr/bin/env bash
# Installs what is missing, builds the program, its window and its manual in Release form
# (build-package/, Debian's hardening flags, no tests), makes the Debian package and a
# .tar.gz of the installed tree with CPack, and checks the package with lintian.
# The packages end up in build-package/: duvoduvo_<version>_<arch>.deb and
# duvoduvo-<version>-Linux.tar.gz. Exits non-zero when a step fails or lintian finds an error.
set -euo pipefail
cd "$(dirname "$0")/.."

# What building and packaging need: compilers and Qt, groff for the manual, dpkg-dev
# (dpkg-shlibdeps, dpkg-buildflags) and file for CPack's dependency search, lintian.
scripts/install-deps.sh cmake ninja-build g++ qt6-base-dev libstb-dev nlohmann-json3-dev libpng-dev libjpeg62-turbo-dev groff \
  dpkg-dev file lintian

build=build-package
jobs=${QM_JOBS:-$(nproc)}

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# Debian's flags (stack protector, _FORTIFY_SOURCE, RELRO, immediate binding) on top of
# the Release build; -O2 as Debian builds its packages.
export DEB_BUILD_MAINT_OPTIONS=hardening=+bindnow
cppflags=$(dpkg-buildflags --get CPPFLAGS)
cxxflags=$(dpkg-buildflags --get CXXFLAGS)
ldflags=$(dpkg-buildflags --get LDFLAGS)

echo "== configuring $build/"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQM_BUILD_TESTS=OFF -DQM_WERROR=ON \
  "${launcher[@]}" \
  "-DCMAKE_CXX_FLAGS=$cxxflags $cppflags" \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"

echo "== building"
cmake --build "$build" -j "$jobs"

echo "== packaging"
rm -f "$build"/duvoduvo_*.deb "$build"/duvoduvo-*.tar.gz
(cd "$build" && cpack -G DEB && cpack -G TGZ)
deb=$(ls "$build"/duvoduvo_*.deb)

echo "== lintian $deb"
lintian --fail-on error --display-info "$deb"
echo "== packages:"
ls -l "$deb" "$build"/duvoduvo-*.tar.gz
