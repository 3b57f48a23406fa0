#!/usr/bin/env bash
# Sets up, builds with AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
klonra_root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source "$klonra_root/scripts/setup.sh"

klonra_setup
klonra_build asan

# The test preset sets the offscreen platform and the sanitizers' options.
cd "$klonra_root"
ctest --preset asan -j "$(nproc)"
