#!/usr/bin/env bash
# Set-up, build, then run the tests; the output of a failing test is shown.
# This is what CI runs (.ci/run). It runs three builds (LARK_SANITIZER_RUNS=0
# runs the normal build alone):
#   build       the normal build, every test;
#   build-asan  AddressSanitizer + UndefinedBehaviorSanitizer, the tests of
#               the model, the text control, the frame (full edition) and the
#               dispatcher (CTest labels "core" and "worker"; only their
#               programs are built): every test would take this build about
#               twice as long, past the time a CI run may take;
#   build-tsan  ThreadSanitizer, the tests of the dispatcher's worker thread
#               (CTest label "worker"; only their programs are built).
#   LARK_SANITIZE=1            runs the AddressSanitizer build alone with
#                              every test, in BUILD_DIR (default build-asan);
#   LARK_SANITIZE=thread       runs the ThreadSanitizer build alone, in
#                              BUILD_DIR (default build-tsan);
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The normal build takes compiler warnings as errors; the sanitizer builds
# do not, as GCC's bounds warnings misfire inside Qt's headers under them.
werror=${LARK_WERROR:-ON}
# Compile time: a fresh clone on a two-core machine with a cold compiler
# cache must get through the three builds and their tests within the CI's
# time. So each target's sources compile in batches (unity build: the Qt
# headers are parsed once per batch), debug information is line tables only
# (enough for stack traces and sanitizer reports), and the sanitizer builds
# optimise with -O1. LARK_UNITY=OFF / LARK_LINE_TABLES=OFF build as a
# developer's checkout does.
export LARK_UNITY=${LARK_UNITY:-ON}
export LARK_LINE_TABLES=${LARK_LINE_TABLES:-ON}
# A sanitizer's report fails the test: UBSan stops at its first finding (it
# would go on otherwise), LeakSanitizer runs at each program's end, and
# ThreadSanitizer ends a program with a report with exit code 66.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export TSAN_OPTIONS=${TSAN_OPTIONS:-suppressions=$top/scripts/tsan.supp:second_deadlock_stack=1:print_suppressions=0}

# run BUILD_DIR LARK_SANITIZE BUILD_TARGETS [ctest options...]
run() {
  local dir=$1 sanitize=$2 targets=$3
  shift 3
  echo "test: $dir" >&2
  local strict=OFF
  [ "$sanitize" = 0 ] && strict=$werror
  # The sanitizer builds take the normal build's lexicons: the same data,
  # which their instrumented tool would take many minutes to build.
  local lexicons=
  if [ "$sanitize" != 0 ] && [ "$dir" != build ] && ls "$top"/build/lark-*.lex >/dev/null 2>&1; then
    lexicons="$top/build"
  fi
  local start=$SECONDS
  BUILD_DIR=$dir LARK_SANITIZE=$sanitize BUILD_TARGETS=$targets LARK_WERROR=$strict \
    LARK_LEXICONS_FROM=$lexicons "$top/scripts/setup.sh"
  local built=$SECONDS
  (cd "$top/$dir" && ctest --output-on-failure -j"$(nproc)" --timeout 600 "$@")
  echo "test: $dir built in $((built - start)) s, tested in $((SECONDS - built)) s" >&2
}

case "${LARK_SANITIZE:-0}" in
  1) run "${BUILD_DIR:-build-asan}" 1 lark_tests ;;
  thread) run "${BUILD_DIR:-build-tsan}" thread lark_tests_worker -L worker ;;
  *)
    run "${BUILD_DIR:-build}" 0 ""
    if [ "${LARK_SANITIZER_RUNS:-1}" != "0" ]; then
      run build-asan 1 "lark_tests_core lark_tests_worker" -L 'core|worker'
      run build-tsan thread lark_tests_worker -L worker
    fi
    ;;
esac
