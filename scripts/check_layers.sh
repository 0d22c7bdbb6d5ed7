#!/usr/bin/env bash
# Fails when a layer includes a header of one that it must not know. The build runs this.
set -euo pipefail
cd "$(dirname "$0")/../src"

declare -A forbidden=([base]='engine|device|game|app' [engine]='device|game|app' [device]='game|app' [game]='device|app')
status=0
for layer in "${!forbidden[@]}"; do
  [[ -d $layer ]] || continue
  if grep -rnE "^#include \"(\.\.|${forbidden[$layer]})/" "$layer"; then
    echo "error: src/$layer must not include ${forbidden[$layer]//|/, }" >&2
    status=1
  fi
done
exit $status
