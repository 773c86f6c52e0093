#!/bin/sh
# Fails (listing the lines) when an include runs against the layers: from one
# forms/ area into another (forms/common and forms/testing are shared), from
# forms/common or devices/ into an area, or from sales/ into forms/, app/ or
# Qt. Usage: tools/check_layers.sh [SOURCE_DIR]
cd "${1:-.}" || exit 2

bad=$(
  grep -rHo --include='*.cpp' --include='*.h' '^#include "forms/[a-z_]*/' forms devices | sed 's/:#include "/ /; s/\/$//' |
  while read -r file target; do
    from=$(echo "$file" | cut -d/ -f1-2)
    case "$target" in forms/common | forms/testing) continue ;; esac
    [ "$from" = "$target" ] && continue
    grep -H "^#include \"$target/" "$file"
  done
  grep -rHE --include='*.cpp' --include='*.h' '^#include [<"](forms/|app/|Q)' sales
)
if [ -n "$bad" ]; then
  echo "Includes against the layers (see README, Layers):" >&2
  echo "$bad" >&2
  exit 1
fi
