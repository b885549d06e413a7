#!/usr/bin/env bash
# The RTF reader's fuzz target (scripts/fuzz.sh rtf).
# Usage: scripts/fuzz_rtf.sh <build-dir> [seconds]   (FUZZ_SECONDS also works)
exec "$(dirname "$0")/fuzz.sh" rtf "$@"
