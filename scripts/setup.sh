#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds.
# Idempotent: a second run installs nothing and only rebuilds what changed.
#   BUILD_DIR      build folder (default: build)
#   LARK_SANITIZE  1 = AddressSanitizer + UndefinedBehaviorSanitizer build,
#                  thread = ThreadSanitizer build (each in a folder of its own)
#   BUILD_TARGETS  the targets to build, separated by blanks (default: all)
#   LARK_WERROR    ON = compiler warnings are errors (what CI builds with)
#   LARK_LEXICONS_FROM  a build folder whose engine lexicons are copied
#                  instead of built (the sanitizer builds take the normal one's)
#   LARK_UNITY     ON = compile each target's sources in batches (CI);
#                  unset = as the build folder was configured (first: OFF)
#   LARK_LINE_TABLES  ON = debug information of line tables only (CI);
#                  unset = as the build folder was configured (first: OFF)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

missing=()
while read -r pkg; do
  [ -z "$pkg" ] && continue
  case "$pkg" in \#*) continue ;; esac
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done < scripts/packages.txt

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo_cmd=(); else sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

build=${BUILD_DIR:-build}
case "${LARK_SANITIZE:-0}" in
  0 | "") sanitize=OFF ;;
  1) sanitize=ON ;;
  thread) sanitize=thread ;;
  *) echo "setup: LARK_SANITIZE must be 0, 1 or thread" >&2; exit 2 ;;
esac
# Given only when set: a build folder keeps what it was configured with, so
# the test command and a plain set-up in turn do not rebuild it each time.
options=()
[ -n "${LARK_UNITY:-}" ] && options+=(-DLARK_UNITY="$LARK_UNITY")
[ -n "${LARK_LINE_TABLES:-}" ] && options+=(-DLARK_LINE_TABLES="$LARK_LINE_TABLES")
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLARK_SANITIZE="$sanitize" \
  -DLARK_WERROR="${LARK_WERROR:-OFF}" -DLARK_LEXICONS_FROM="${LARK_LEXICONS_FROM:-}" \
  "${options[@]}" >/dev/null
targets=()
for target in ${BUILD_TARGETS:-}; do targets+=(--target "$target"); done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
