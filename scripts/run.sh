#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database beside the program if there is none, starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ ! -e build/TARVO_IB.GDB ]; then
  build/merovalix-createdb --password "${MEROVALIX_DEMO_PASSWORD:-rza}" build/TARVO_IB.GDB
fi
exec build/merovalix "$@"
