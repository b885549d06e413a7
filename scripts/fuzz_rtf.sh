#!/usr/bin/env bash
# Builds the RTF reader's fuzz target with libFuzzer and the address and
# undefined-behaviour sanitizers, then runs it for a bounded time.
# Usage: scripts/fuzz_rtf.sh <build-dir> [seconds]   (FUZZ_SECONDS also works)
# Exit 77 (skipped) when clang++ or libFuzzer is not installed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: fuzz_rtf.sh <build-dir> [seconds]}
seconds=${2:-${FUZZ_SECONDS:-60}}
out="$build/fuzz"
mkdir -p "$out"

if ! command -v clang++ >/dev/null; then
    echo "fuzz_rtf: clang++ is not installed; skipped" >&2
    exit 77
fi
qt_flags=$(pkg-config --cflags --libs Qt6Gui 2>/dev/null || true)
if [ -z "$qt_flags" ]; then
    inc=/usr/include/x86_64-linux-gnu/qt6
    qt_flags="-I$inc -I$inc/QtCore -I$inc/QtGui -lQt6Gui -lQt6Core"
fi

bin="$out/rtf_fuzz"
src="$top/fuzz/rtf_fuzz.cpp $top/src/platform/textctl/rtf_reader.cpp $top/src/platform/textctl/rtf_writer.cpp"
# shellcheck disable=SC2086
if ! clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$top/src" $src $qt_flags -o "$bin" 2>"$out/build.log"; then
    if grep -q "libclang_rt.fuzzer" "$out/build.log"; then
        echo "fuzz_rtf: libFuzzer runtime is not installed; skipped" >&2
        exit 77
    fi
    cat "$out/build.log" >&2
    exit 1
fi

corpus="$out/corpus"
mkdir -p "$corpus"
cp "$top"/tests/data/samples/geschaeftsbrief.rtf "$top"/tests/data/samples/manual-en.rtf "$corpus/"
[ -d "$top/tests/data/textctl" ] && cp "$top"/tests/data/textctl/*.rtf "$corpus/" 2>/dev/null || true

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$out"
# -timeout: a single input that runs this long counts as a hang
exec "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=16384 \
    -print_final_stats=1 "$corpus"
