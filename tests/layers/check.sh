#!/usr/bin/env bash
# Checks that every #include between the folders of src/ points down the layer order: a file
# may include its own folder and the folders below it, never one above it or beside it.
set -u
src=${1:-$(dirname "$0")/../../src}

# Bottom to top. Folders on one line are beside each other and may not include each other.
layers=(
  "errors"
  "numeric platform"
  "core"
  "eval"
  "console"
  "graphics"
  "files"
  "program"
  "statements"
  "accel"
  "engine"
  "host"
)

# Includes that still point up, each to be removed by the work named beside it. Every other
# upward include fails the check, and so does an entry here that no longer occurs.
allowed=(
)

declare -A rank
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do rank[$folder]=$i; done
done

status=0
declare -A seen
for dir in "$src"/*/; do
  folder=$(basename "$dir")
  if [ -z "${rank[$folder]+x}" ]; then
    echo "layers: src/$folder/ is in no layer (add it to tests/layers/check.sh)"
    status=1
    continue
  fi
  while IFS=: read -r file included; do
    target=${included%%/*}
    [ "$target" = "$folder" ] && continue
    edge="$folder -> $target"
    if [ -z "${rank[$target]+x}" ]; then
      echo "layers: ${file#"$src"/} includes $included from no layer"
      status=1
    elif [ "${rank[$target]}" -ge "${rank[$folder]}" ]; then
      seen[$edge]=1
      case " ${allowed[*]-} " in
        *" $folder->$target "*) ;;
        *) echo "layers: ${file#"$src"/} ($folder) includes $included (${target}: not below)"
           status=1 ;;
      esac
    fi
  done < <(grep -oE '^#include "[a-z_]+/[a-z_0-9]+\.h"' -r "$dir" | sed -E 's/#include "(.*)"/\1/')
done
for edge in ${allowed[@]+"${allowed[@]}"}; do
  [ -n "${seen[${edge/->/ -> }]+x}" ] || { echo "layers: allowed edge $edge no longer occurs: remove it"; status=1; }
done
[ $status -eq 0 ] && echo "layers: every include points down"
exit $status
