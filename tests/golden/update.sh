#!/usr/bin/env bash
# Rewrites the golden outputs from a build's ddhost: run it (through `make
# golden`) only when a change of output is intended, and review the diff.
set -euo pipefail
build=$(cd "${1:?usage: update.sh BUILD_DIR}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
trap 'rm -f "$here"/.*.raw' EXIT
grep -v '^#' "$here/cases" | while read -r file stream args; do
  [ -n "$file" ] || continue
  scratch=$(mktemp "$here/.$file.XXXXXX")
  # shellcheck disable=SC2086 # the arguments are words on purpose
  if [ "$stream" = stderr ]; then
    "$build/ddhost" $args 2>"$scratch.raw" >/dev/null
  else
    "$build/ddhost" $args >"$scratch.raw" 2>/dev/null
  fi
  sed "s|$build|@BUILD_DIR@|g" "$scratch.raw" >"$scratch"
  rm -f "$scratch.raw"
  chmod 644 "$scratch"
  sync "$scratch"
  mv "$scratch" "$here/$file"
  echo "golden: $file"
done
