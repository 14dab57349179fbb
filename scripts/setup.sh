#!/usr/bin/env bash
# Installs what building and testing Corvane needs on Debian 12; does nothing when all is there.
set -euo pipefail
packages=(g++ cmake make pkgconf qt6-base-dev qt6-charts-dev libqt6opengl6-dev nlohmann-json3-dev libgtest-dev libgmock-dev
          googletest libbenchmark-dev fonts-liberation libfontconfig-dev xvfb xauth libgl-dev
          libgif-dev appstream desktop-file-utils shared-mime-info xdg-utils libglib2.0-bin dpkg-dev file clang-format clang-tidy libsqlite3-dev libzstd-dev libssl-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
