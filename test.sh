#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
klonra_root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$klonra_root/scripts/setup.sh"

klonra_setup
klonra_build asan

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:${ASAN_OPTIONS:-}"
export LSAN_OPTIONS="suppressions=$klonra_root/scripts/lsan.supp:print_suppressions=0:${LSAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"
cd "$klonra_root/build-asan"
ctest --output-on-failure -j "$(nproc)"
