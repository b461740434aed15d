#!/usr/bin/env bash
# Installs what the build and the tests need, only when something is missing.
set -euo pipefail

packages=(cmake g++ make pkg-config python3 libgtest-dev libgmock-dev libwxgtk3.2-dev xvfb xauth xdg-utils
  openjdk-17-jdk-headless  # javac: the tests compile the Java files the writers and the import write
  openjdk-17-source        # the JDK's own sources (lib/src.zip): the import is tried on a real code base
  libcereal-dev            # the stream benchmark compares with cereal's binary archive
  ghostscript              # the print tests render PostScript pages to images
  libxml2-dev              # the persistence tests parse the generated mapping files
  openbox libxtst-dev      # a window manager and real input: the acceptance walk, the start-up fit test
  xterm)                   # the walk runs the compile and run commands in a terminal and reads its log

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
