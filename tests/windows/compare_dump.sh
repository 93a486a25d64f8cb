#!/usr/bin/env bash
# The Windows ddhost describes the device exactly as the Linux ddhost does:
# `ddhost --json dump` of both, each on its own platform's module, compared
# line by line. Paths differ between the platforms and are left aside; line
# ends are compared without the carriage returns of Windows.
# Arguments: the Linux ddhost, the Windows ddhost.exe.
set -euo pipefail
linux_host=$1
windows_host=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Values that are paths: module paths and the module's files.
without_paths() {
  tr -d '\r' | sed -E 's/^( *"(dllPath|modulePath|moduleBasePath|basePath|icon|logoBitmap|deviceBitmap|helpFile)": )"[^"]*"/\1"<path>"/'
}

"$linux_host" --json dump | without_paths >"$work/linux.json"
wine "$windows_host" --json dump | without_paths >"$work/windows.json"
[ -s "$work/linux.json" ] || { echo "FAIL: the Linux dump is empty" >&2; exit 1; }
if ! cmp -s "$work/linux.json" "$work/windows.json"; then
  diff -u "$work/linux.json" "$work/windows.json" | head -100 || true
  echo "FAIL: the dumps differ" >&2
  exit 1
fi
echo "1 passed, 0 failed"
