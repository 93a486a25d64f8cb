#!/usr/bin/env bash
# The module registered the way an administrator does it: regsvr32 writes the
# device key with its five values (DLLPATH in long form), reg shows them, and
# regsvr32 /u removes the device key and leaves the parent key.
# Arguments: the module DLL, the registry view of its bitness (/reg:32, /reg:64).
set -euo pipefail
module=$1
view=$2
parent='HKEY_LOCAL_MACHINE\SOFTWARE\Tessarin\PB\DTMs\E15'
device="$parent\\Nivaro M/S / NVX 5x/7x / PA / V1.3"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
# The key's listing without blank lines, lines sorted (Wine lists values by name).
listing() { wine reg query "$@" "$view" 2>/dev/null | tr -d '\r' | sed '/^$/d' | sort; }

long_path=$(wine winepath -w "$module" | tr -d '\r')

wine regsvr32 /s "$module" || fail "regsvr32 failed"
wine regsvr32 /s "$module" || fail "regsvr32 failed the second time"
expected=$(sort <<END
$device
    DLLPATH    REG_SZ    $long_path
    Description    REG_SZ    Level (Discrete In)
    TechnicalDescription    REG_SZ    1:17;5419,2,1
    BottomBarStyle    REG_DWORD    0x1
    WriteNotAvailableVariablesToDevice    REG_DWORD    0x1
END
)
actual=$(listing "$parent" /s) || true
[ "$actual" = "$expected" ] || fail "after regsvr32:"$'\n'"$actual"$'\n'"expected:"$'\n'"$expected"

wine regsvr32 /s /u "$module" || fail "regsvr32 /u failed"
listing "$device" >/dev/null && fail "the device key is still there after regsvr32 /u"
actual=$(listing "$parent" /s) || fail "regsvr32 /u removed the parent key"
[ -z "$actual" ] || fail "the parent key keeps subkeys or values after regsvr32 /u:"$'\n'"$actual"
echo "1 passed, 0 failed"
