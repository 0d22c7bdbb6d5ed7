# Shared by run.sh, test.sh and .ci/run: installs what is missing and builds. Source it; it defines $root.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

fail() {
  echo "dotloom: $*" >&2
  exit 1
}

# install_packages NAME...: installs those of the Debian packages that are missing.
install_packages() {
  command -v dpkg-query >/dev/null ||
    fail "this script sets up Debian 12; elsewhere, install the likes of scripts/packages.txt and use the CMake presets"
  local installed missing=() package sudo=()
  installed=$'\n'$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "$@" 2>/dev/null || true)$'\n'
  for package in "$@"; do
    [[ $installed == *$'\n'"$package installed"$'\n'* ]] || missing+=("$package")
  done
  ((${#missing[@]})) || return 0

  echo "Installing: ${missing[*]}"
  if ((EUID != 0)); then
    command -v sudo >/dev/null || fail "installing needs root, and there is no sudo"
    sudo=(sudo)
  fi
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

install_build_packages() {
  local packages
  read -r -d '' -a packages <"$root/scripts/packages.txt" || true
  command -v npm >/dev/null || packages+=(nodejs npm)
  install_packages "${packages[@]}"
}

# install_desktop_packages: what the game calls on a desktop, not needed to build or test it: the file chooser of
# the photo gallery, the notifier of the reminders and the opener of web links and mail.
install_desktop_packages() {
  local packages
  read -r -d '' -a packages <"$root/scripts/desktop-packages.txt" || true
  install_packages "${packages[@]}"
}

# build PRESET [TARGET...]
build() {
  local preset=$1
  shift
  [[ -f $root/build/$preset/build.ninja ]] || cmake -S "$root" --preset "$preset" --log-level=WARNING
  ninja -C "$root/build/$preset" "$@"
}

# run_tests PRESET [CTEST OPTION...]
run_tests() {
  local preset=$1
  shift
  (cd "$root" && env -u DISPLAY -u WAYLAND_DISPLAY ctest --preset "$preset" --no-tests=error -j"$(nproc)" "$@")
}
