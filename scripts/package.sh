#!/usr/bin/env bash
# Builds and makes the Debian package merovalix_<version>_<arch>.deb in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
cd build
cpack -G DEB
ls -1 "$PWD"/merovalix_*.deb
