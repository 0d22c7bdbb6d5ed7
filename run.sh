#!/usr/bin/env bash
# Installs what is missing, builds, bakes and starts the game. Options go to the game: try --help.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"

install_build_packages >&2
install_desktop_packages >&2
build release dotloom bake >&2
exec "$root/build/release/dotloom" "$@"
