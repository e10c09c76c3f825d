#!/usr/bin/env bash
# Builds the Debian package merovalix_<version>_<arch>.deb into build/ and checks it with lintian.
# The package is built in build/package with the distribution's build flags and without tests or
# benchmarks; older packages are removed from build/ first, so that build/merovalix_*.deb is this one.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
rm -f build/merovalix_*.deb
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S . -B build/package -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF ${MEROVALIX_CMAKE_OPTIONS:-} >/dev/null
cmake --build build/package -j"$(nproc)"
(cd build/package && cpack -G DEB -B "$PWD/.." >/dev/null)
rm -rf build/_CPack_Packages
package=$(ls -1 "$PWD"/build/merovalix_*.deb)
lintian --fail-on error,warning "$package"
echo "$package"
