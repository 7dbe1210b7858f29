#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages Farlook needs to build, run and test.
# Only missing packages are installed; uses sudo when not root.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config clang-format ccache lld
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-5compat-dev qt6-svg-dev
  # lrelease and its CMake functions: the English plural forms
  qt6-l10n-tools qt6-tools-dev
  libsqlite3-dev libsystemd-dev libx11-dev libxss-dev libxext-dev libxrandr-dev libpulse-dev
  libxcb1-dev libxcb-randr0-dev libxcb-screensaver0-dev libxcb-dpms0-dev
  libwayland-dev wayland-protocols
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # QML modules at run time
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-shapes qml6-module-qtquick-templates
  qml6-module-qtquick-dialogs qml6-module-qt-labs-folderlistmodel
  qml6-module-qtqml-workerscript qml6-module-qtqml
  qml6-module-qt5compat-graphicaleffects qml6-module-qttest qml6-module-qtqml-models
  qt6-qpa-plugins
  # the desktop's own file chooser (GTK, or the portal's) and its symbolic icons
  qt6-gtk-platformtheme qt6-xdgdesktopportal-platformtheme adwaita-icon-theme
  # test peers: X servers, D-Bus doubles, sound server, screenshots
  xvfb xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils x11-utils libxtst6 xdotool
  dbus dbus-daemon python3 python3-dbus python3-dbusmock python3-gi at-spi2-core
  pulseaudio pulseaudio-utils imagemagick sqlite3
  # the desktop portal a GNOME or KDE machine has: the tests must hold beside it
  xdg-desktop-portal xdg-desktop-portal-gtk
  # a window manager, for starts where windows are placed and resized by one;
  # one whose focus-stealing prevention weighs input times, for a browser
  # started in the background
  openbox xfwm4 xfconf
  # a screen locker, which must lock during a break
  i3lock
  # desktop integration checks
  desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
