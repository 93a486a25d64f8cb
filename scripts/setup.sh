#!/usr/bin/env bash
# Installs the Debian packages the build needs, when they are missing.
#
# The plant database takes SQLite and libpq; its tests start their own
# PostgreSQL server from the postgresql package's binaries
# (/usr/lib/postgresql/15/bin, not on PATH).
#
# The Windows cross build (mingw-w64 compilers, windres, Wine) is optional:
# when it cannot be installed the Linux build goes on without it and `make
# test` skips the Windows tests. DD_WINDOWS=OFF skips that part entirely.
set -euo pipefail

packages=(g++ make cmake libgtest-dev libgmock-dev nlohmann-json3-dev libcli11-dev
  libcpp-httplib-dev libmicrohttpd-dev libbenchmark-dev clang libclang-rt-14-dev chromium valgrind jq
  libsqlite3-dev sqlite3 libpq-dev postgresql)
windows_packages=(g++-mingw-w64-i686-win32 g++-mingw-w64-x86-64-win32 binutils-mingw-w64
  wine wine64 wine32:i386)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing_of() {
  local p
  for p in "$@"; do installed "$p" || echo "$p"; done
}

as_root=()
apt_get=()
if [ "$(id -u)" -eq 0 ]; then
  apt_get=(apt-get)
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
  apt_get=(sudo apt-get)
fi
export DEBIAN_FRONTEND=noninteractive

# Installs the given packages; on a first failure refreshes the package lists
# once and tries again.
install_packages() {
  "${apt_get[@]}" install -y --no-install-recommends "$@" >/dev/null 2>&1 || {
    "${apt_get[@]}" update >/dev/null
    "${apt_get[@]}" install -y --no-install-recommends "$@" >/dev/null
  }
}

mapfile -t missing < <(missing_of "${packages[@]}")
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if [ ${#apt_get[@]} -eq 0 ]; then
    echo "setup: missing packages ${missing[*]}; install them as root" >&2
    exit 1
  fi
  install_packages "${missing[@]}"
fi

# The browser tests of ddhost serve: playwright-core from npm, pinned by the
# lock file; the browser is Debian's chromium, never one downloaded.
if ! command -v node >/dev/null 2>&1 && [ ${#apt_get[@]} -gt 0 ]; then
  install_packages nodejs npm
fi
# The page's chart library, pinned by host/web/page/package-lock.json and
# embedded into ddhost at build time.
page_dir="$(dirname "$0")/../host/web/page"
if [ ! -f "$page_dir/node_modules/uplot/dist/uPlot.iife.min.js" ]; then
  command -v npm >/dev/null 2>&1 || { echo "setup: npm is missing; the page's libraries need it" >&2; exit 1; }
  (cd "$page_dir" && npm ci --no-audit --no-fund >/dev/null) ||
    { echo "setup: npm ci failed in host/web/page" >&2; exit 1; }
fi
browser_tests="$(dirname "$0")/../tests/browser"
if command -v npm >/dev/null 2>&1 && [ ! -d "$browser_tests/node_modules/playwright-core" ]; then
  (cd "$browser_tests" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund >/dev/null) ||
    { echo "setup: npm ci failed in tests/browser" >&2; exit 1; }
fi

[ "${DD_WINDOWS:-ON}" = "OFF" ] && exit 0
mapfile -t missing < <(missing_of "${windows_packages[@]}")
[ ${#missing[@]} -eq 0 ] && exit 0
if [ ${#apt_get[@]} -eq 0 ]; then
  echo "setup: Windows build tools missing (${missing[*]}); skipping the Windows build" >&2
  exit 0
fi
echo "setup: installing the Windows build tools: ${missing[*]}"
# wine32 is the i386 half of Wine, needed to run the 32-bit module.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${as_root[@]}" dpkg --add-architecture i386 || true
  "${apt_get[@]}" update >/dev/null || true
fi
install_packages "${missing[@]}" ||
  echo "setup: the Windows build tools could not be installed; skipping the Windows build" >&2
exit 0
