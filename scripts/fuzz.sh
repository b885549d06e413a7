#!/usr/bin/env bash
# Builds one reader's fuzz target with libFuzzer and the address and
# undefined-behaviour sanitizers, then runs it for a bounded time.
# Usage: scripts/fuzz.sh <target> <build-dir> [seconds]   (FUZZ_SECONDS also works)
# Targets: rtf tbx tmx word_list html tovak_request message_file
# Exit 77 (skipped) when clang++ or libFuzzer is not installed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: fuzz.sh <target> <build-dir> [seconds]}
build=${2:?usage: fuzz.sh <target> <build-dir> [seconds]}
seconds=${3:-${FUZZ_SECONDS:-60}}
out="$build/fuzz/$target"
mkdir -p "$out"

s="$top/src"
# The reader's sources (only Qt besides), the Qt modules, the seed files.
qt_modules="Qt6Core"
seeds=()
case "$target" in
  rtf)
    sources="$s/platform/textctl/rtf_reader.cpp $s/platform/textctl/rtf_writer.cpp"
    qt_modules="Qt6Gui"
    seeds=("$top"/tests/data/samples/geschaeftsbrief.rtf "$top"/tests/data/samples/manual-en.rtf
           "$top"/tests/data/textctl/*.rtf) ;;
  tbx)
    sources="$s/outside/memlexbridge/tbx_format.cpp"
    seeds=("$top"/fuzz/seeds/tbx/*) ;;
  tmx)
    sources="$s/outside/recallpane/exchange.cpp $s/platform/atomic_write.cpp"
    seeds=("$top"/fuzz/seeds/tmx/*) ;;
  word_list)
    sources="$s/outside/lexwright/word_list_format.cpp"
    seeds=("$top"/fuzz/seeds/word_list/*) ;;
  html)
    sources="$s/platform/textctl/file_kinds.cpp $s/platform/codepage.cpp"
    qt_modules="Qt6Gui"
    seeds=("$top"/fuzz/seeds/html/*) ;;
  tovak_request)
    sources="$s/outside/lexwright/tovak_request.cpp $s/platform/codepage.cpp"
    seeds=("$top"/fuzz/seeds/tovak_request/*) ;;
  message_file)
    sources="$s/msglist/message_file.cpp"
    seeds=("$top"/fuzz/seeds/message_file/*) ;;
  *) echo "fuzz: unknown target $target" >&2; exit 2 ;;
esac

if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is not installed; skipped" >&2
    exit 77
fi
qt_flags=$(pkg-config --cflags --libs $qt_modules 2>/dev/null || true)
if [ -z "$qt_flags" ]; then
    inc=/usr/include/x86_64-linux-gnu/qt6
    qt_flags="-I$inc -I$inc/QtCore -I$inc/QtGui -lQt6Gui -lQt6Core"
fi

bin="$out/${target}_fuzz"
# shellcheck disable=SC2086
if ! clang++ -std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer \
        -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
        -I"$s" "$top/fuzz/${target}_fuzz.cpp" $sources $qt_flags -o "$bin" 2>"$out/build.log"; then
    if grep -q "libclang_rt.fuzzer" "$out/build.log"; then
        echo "fuzz: libFuzzer runtime is not installed; skipped" >&2
        exit 77
    fi
    cat "$out/build.log" >&2
    exit 1
fi

corpus="$out/corpus"
mkdir -p "$corpus"
for seed in "${seeds[@]}"; do
    [ -f "$seed" ] && cp "$seed" "$corpus/"
done

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$out"
# -timeout: a single input that runs this long counts as a hang
exec "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=16384 \
    -print_final_stats=1 "$corpus"
