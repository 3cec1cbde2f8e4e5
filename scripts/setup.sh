#!/usr/bin/env bash
# Installs everything the launcher, its tests and its tools need, from Debian's
# archive (and the npm registry for the icon fonts). Safe to run again: it is
# quiet and quick when everything is already there.
set -euo pipefail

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
  clang-14 libclang-rt-14-dev llvm-14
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

# The Outlined, Rounded and Sharp icon fonts come from the npm registry. Only
# regenerating the icon table needs them (the converted fonts are committed),
# so a failure here is a warning, not the end of the set-up.
here="$(cd "$(dirname "$0")/.." && pwd)"
if [ -f "$here/tools/fonts/package.json" ] && [ ! -d "$here/tools/fonts/node_modules" ]; then
  (cd "$here/tools/fonts" && npm ci --silent --no-audit --no-fund >/dev/null) ||
    echo "warning: npm ci in tools/fonts failed; the committed icon fonts are used" >&2
fi
