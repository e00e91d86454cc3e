#!/usr/bin/env bash
# Installs what Tavrik needs to build, test and run on Debian 12 (Qt's German
# translations for its own dialogs, a font for the quick guide), and the
# German locale that the number tests run under.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends \
  cmake make g++ pkg-config qt6-base-dev qt6-translations-l10n fonts-dejavu-core \
  libpugixml-dev libxxhash-dev libgtest-dev xvfb xauth locales clang libclang-rt-14-dev >/dev/null
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
