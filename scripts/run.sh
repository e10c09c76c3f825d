#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo database beside the program if there is none, starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ ! -e build/TARVO_IB.GDB ]; then
  # The password goes through standard input (printf is a shell builtin), never the command line.
  printf '%s\n' "${MEROVALIX_DEMO_PASSWORD:-rza}" | build/merovalix-createdb build/TARVO_IB.GDB
fi
exec build/merovalix "$@"
