#!/usr/bin/env bash
# Installs what building and testing qzport needs on Debian 12. Safe to run again.
set -euo pipefail
pkgs=(cmake ninja-build g++ lld pkg-config binutils
      libsdl2-dev libenet-dev libstb-dev libimgui-dev libinih-dev
      libgtest-dev libgmock-dev libbenchmark-dev libcurl4-openssl-dev libunwind-dev libxxhash-dev libssl-dev openssl
      xvfb xauth libgl1-mesa-dri fonts-dejavu-core ccache)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
# The interface builds Dear ImGui's SDL2 and OpenGL 3 back ends from the
# sources libimgui-dev ships under /usr/share/doc, which slim images leave out.
backends=/usr/share/doc/libimgui-dev/examples/backends
if [ ! -f "$backends/imgui_impl_sdl.cpp" ] || [ ! -f "$backends/imgui_impl_opengl3.cpp" ]; then
  [ ${#missing[@]} -gt 0 ] || $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --reinstall \
    -o "DPkg::Options::=--path-include=/usr/share/doc/libimgui-dev/*" libimgui-dev
fi
