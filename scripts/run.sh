#!/usr/bin/env bash
# Set-up, build, then start larkfull; arguments (a file name) are passed on.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
exec "$top/${BUILD_DIR:-build}/larkfull" "$@"
