#!/usr/bin/env bash
# Installs the SDK from a build tree into a scratch prefix, builds the
# example host against it and runs it on the module.
set -euo pipefail
build=$1 source=$2 module=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cmake --install "$build" --prefix "$scratch/sdk" >/dev/null
cmake -S "$source" -B "$scratch/example" -DCMAKE_PREFIX_PATH="$scratch/sdk" >/dev/null
cmake --build "$scratch/example" >/dev/null
output=$(LD_LIBRARY_PATH="$scratch/sdk/lib:$scratch/sdk/lib64" "$scratch/example/minimal_host" "$module")
echo "$output"
grep -qx "483 items" <<<"$output"
