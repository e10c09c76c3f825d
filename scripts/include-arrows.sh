#!/bin/bash
# Prints the arrows between the program's folders that their includes draw ("journal -> domain (6)":
# six includes), and, with --dot, the same as a Graphviz graph.
set -euo pipefail
cd "$(dirname "$0")/.."
folders=$(sed -n 's/^ *merovalix_layer(\([a-z]*\).*/\1/p; s/^foreach(feature \([a-z ]*\)).*/\1/p' CMakeLists.txt | tr ' ' '\n' | sort -u)
arrows() {
  for folder in $folders; do
    grep -ho '^#include "[a-z]*/' "$folder"/*.cpp "$folder"/*.h 2>/dev/null | sed 's/#include "//; s/\///' |
      sort | uniq -c | awk -v from="$folder" '$2 != from { print from " -> " $2 " (" $1 ")" }'
  done
}
if [[ "${1:-}" == --dot ]]; then
  echo 'digraph layers {'
  arrows | sed 's/^\([a-z]*\) -> \([a-z]*\) (\([0-9]*\))$/  \1 -> \2 [label=\3];/'
  echo '}'
else
  arrows
fi
