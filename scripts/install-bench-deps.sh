#!/usr/bin/env bash
# Installs what the window benchmarks need beyond the build (a virtual X server, a pointer and
# keyboard driver, a screen grabber), only those that are missing.
set -euo pipefail
packages=(xvfb xauth xdotool imagemagick)
exec "$(dirname "$0")/install-missing.sh" --no-install-recommends "${packages[@]}"
