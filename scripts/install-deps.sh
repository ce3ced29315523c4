#!/usr/bin/env bash
# Installs the Debian packages Quorvane X needs to build, run and test.
# Usage: scripts/install-deps.sh [--tools]
#   --tools  also installs what a developer uses to look at the program by hand
#            (x11-utils, ImageMagick, python3-ephem, AT-SPI for Python;
#            Xvfb, openbox, xdotool, poppler-utils and faketime come with
#            the tests' packages).
# Runs apt-get update only when something is missing.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential cmake ninja-build pkg-config git
  # Qt 6: Core, Gui, Widgets, Network, PrintSupport, Test, Multimedia
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev
  # the keyboard returned to a window after a dialog asks X where the keys go
  libxcb1-dev
  # keys read from X events as Qt reads them: xkbcommon with its X part, X's
  # keyboard extension, the X Input extension's events, and the system's
  # layouts (the key tests compile keymaps from them)
  libxkbcommon-dev libxkbcommon-x11-dev libxcb-xkb-dev libxcb-xinput-dev xkb-data
  # fonts the windows are laid out for
  fonts-liberation2 fonts-dejavu-core
  # benchmarks (not run by CTest)
  libbenchmark-dev
  # Qt's private headers: the program uses Qt's private interfaces (every
  # use is listed in CMakeLists.txt, qx_qt_internals, and shown when CMake
  # finds a Qt other than 6.4), and tests switch Qt's accessibility on as a
  # screen reader does
  qt6-base-private-dev
  # a new file's rights from its folder's default access list (libacl), and
  # the system's list of attributes not to copy (libattr, /etc/xattr.conf)
  libacl1-dev libattr1-dev
  # tests: a socket client from another process
  socat
  # tests: printed PDF files read back (pdfinfo, pdftoppm)
  poppler-utils
  # tests: the include rings of src/ (scripts/include-rings.py)
  python3
  # tests: the program driven with real X input (test_dragdrop): its own X
  # server, a window manager, the input tool and Xlib for a second X client
  xvfb openbox xdotool libx11-dev
  # tests: the program read with a real screen reader (test_screenreader):
  # Orca, the accessibility bus and a session bus of the test's own, and
  # gdbus to ask the bus whether the program is there
  orca at-spi2-core dbus libglib2.0-bin
  # tests: the keyboard after a box under three more window managers, one
  # that falls back on its own focus history (metacity), one that focuses
  # every new window (fluxbox) and one that hands the keys, as a window
  # goes, to the window that had them before it (icewm)
  metacity fluxbox icewm
  # tests: the program under a clock set back (test_endwithsound)
  faketime
  # tests: prints and exports on a FAT image through FUSE, which keeps no
  # modes and makes no file without a name (test_printjob, test_replacementfile)
  fusefat dosfstools
)

TOOLS=(
  x11-utils imagemagick python3-ephem
  # what a screen reader reads of the windows (AT-SPI from Python)
  at-spi2-core python3-pyatspi
)

want=("${PACKAGES[@]}")
if [[ "${1:-}" == "--tools" ]]; then
  want+=("${TOOLS[@]}")
fi

missing=()
for p in "${want[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi

SUDO=""
if [[ $(id -u) -ne 0 ]]; then
  SUDO="sudo"
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
