#!/usr/bin/env bash
# Installs the Debian packages the build, the program and its tests need; does nothing when all are there.
# With --fuzz it also installs what the fuzzing build needs (clang with libFuzzer and the sanitizers).
# lintian and man-db: a test checks the Debian package and its manual pages with them.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-translations-l10n libqt6sql6-ibase
  libqt6svg6 qt6-image-formats-plugins
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-server firebird3.0-utils libib-util
  libssl-dev fonts-liberation2
  unrtf poppler-utils python3 xvfb xauth
  appstream desktop-file-utils dpkg-dev lintian man-db
)
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-dev)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# The server package is only used by the tests, which start their own instance on loopback.
echo "firebird3.0-server shared/firebird/enabled boolean false" | $sudo debconf-set-selections 2>/dev/null || true
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
