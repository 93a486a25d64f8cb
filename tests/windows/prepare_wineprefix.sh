#!/usr/bin/env bash
# Creates (or updates) the build tree's Wine prefix, WINEPREFIX from the
# environment, and puts the build directory on the prefix user's PATH: that
# is where the object library TSRPBE15StdLibCOM.dll lies, as a machine's
# search path would hold the installed object library, so that tools such as
# regsvr32 that load the module by a relative path find it too.
# Argument: the build directory.
set -euo pipefail
wine wineboot.exe --init
build_dir=$(wine winepath -w "$1" | tr -d '\r')
wine reg add 'HKCU\Environment' /v PATH /t REG_EXPAND_SZ /d "$build_dir" /f >/dev/null
# Let the server write the prefix out before the tests start.
wineserver -w
