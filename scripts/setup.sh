#!/usr/bin/env bash
# Installs everything the launcher, its tests and its tools need, from Debian's
# archive (and the npm registry for the icon fonts). Safe to run again: it is
# quiet and quick when everything is already there.
#   --device: also what the arm64 and armhf builds and their tests under
#             emulation need (cross compilers, qemu, the targets' libraries);
#             --device=arm64 or --device=armhf for one of them.
set -euo pipefail

device=0
arches=(arm64 armhf)
for arg in "$@"; do
  case "$arg" in
    --device) device=1 ;;
    --device=arm64 | --device=armhf) device=1 arches=("${arg#--device=}") ;;
    *) echo "usage: $0 [--device[=arm64|armhf]]" >&2; exit 2 ;;
  esac
done

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-declarative-dev qt6-declarative-dev-tools libgl-dev libxcb1-dev
  qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
  qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-shapes
  qml6-module-qttest qml6-module-qt5compat-graphicaleffects
  libmosquitto-dev mosquitto
  libboost-json1.81-dev libyaml-cpp-dev zlib1g-dev libldns-dev
  libbenchmark-dev clang-format
  clang-14 libclang-rt-14-dev llvm-14 lld
  xvfb xauth fonts-roboto fonts-dejavu-core fonts-material-design-icons-iconfont
  python3 python3-zeroconf iproute2 util-linux procps openssh-client
  file dpkg-dev lintian desktop-file-utils appstream

)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# npm comes with the machine's Node.js; Debian's copy is the fallback.
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# The device builds (arm64, armhf): Debian's cross compilers, qemu for the tests
# under emulation, and the targets' Qt and libraries installed multiarch beside
# the amd64 ones. Qt's host tools stay the amd64 ones above.
if [ "$device" -eq 1 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  target_packages=(
    libc6-dev qt6-base-dev qt6-declarative-dev libgl-dev libxcb1-dev
    libmosquitto-dev libboost-json1.81-dev libyaml-cpp0.7 zlib1g-dev
    qml6-module-qtqml qml6-module-qtqml-models qml6-module-qtqml-workerscript
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qtquick-layouts qml6-module-qtquick-window qml6-module-qtquick-shapes
    qml6-module-qttest libbenchmark-dev
  )
  # mosquitto-clients: the launcher test publishes as the device would.
  wanted=(g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user-static mosquitto-clients)
  for arch in "${arches[@]}"; do
    for p in "${target_packages[@]}"; do wanted+=("$p:$arch"); done
  done
  added=0
  for arch in "${arches[@]}"; do
    if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
      $SUDO dpkg --add-architecture "$arch"
      added=1
    fi
  done
  missing=()
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ] || [ "$added" -eq 1 ]; then
    echo "Installing for the device builds: ${missing[*]}"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
  fi
  # yaml-cpp's -dev package cannot be installed beside the amd64 one, so each
  # target gets it unpacked (with its library) into a small sysroot that the
  # toolchain files search; the library itself is installed above to run.
  for arch in "${arches[@]}"; do
    root=/opt/corvane-cross/$arch
    version="$(apt-cache policy "libyaml-cpp-dev:$arch" | awk '/Candidate:/ {print $2}')"
    if [ "$(cat "$root/.version" 2>/dev/null)" != "$version" ]; then
      work="$(mktemp -d)"
      chmod 755 "$work" && chown _apt "$work" 2>/dev/null || true
      (cd "$work" && apt-get download -qq "libyaml-cpp-dev:$arch" "libyaml-cpp0.7:$arch")
      $SUDO rm -rf "$root"
      $SUDO mkdir -p "$root"
      for deb in "$work"/*.deb; do $SUDO dpkg -x "$deb" "$root"; done
      echo "$version" | $SUDO tee "$root/.version" >/dev/null
      rm -rf "$work"
    fi
  done
fi

# The Outlined, Rounded and Sharp icon fonts come from the npm registry. Only
# regenerating the icon table needs them (the converted fonts are committed),
# so a failure here is a warning, not the end of the set-up.
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ -f "$here/tools/fonts/package.json" ] && [ ! -d "$here/tools/fonts/node_modules" ]; then
  (cd "$here/tools/fonts" && npm ci --silent --no-audit --no-fund >/dev/null) ||
    echo "warning: npm ci in tools/fonts failed; the committed icon fonts are used" >&2
fi
