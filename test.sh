#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tests, which need no display and no network. Options go to ctest.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

install_build_packages
build release
run_tests release "$@"
