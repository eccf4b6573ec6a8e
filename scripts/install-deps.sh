#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the program and the tests need,
# only those that are missing; uses sudo when not root.
set -euo pipefail
packages=(
  cmake make g++ clang libclang-rt-14-dev pkg-config
  qt6-base-dev qt6-declarative-dev qt6-webengine-dev qt6-image-formats-plugins qt6-translations-l10n libgl-dev libxcb1-dev
  libbenchmark-dev fonts-ipafont-gothic fonts-noto-cjk xvfb xauth
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
