#!/usr/bin/env bash
# The page in WebKit (WebKitGTK's MiniBrowser, the engine of the iPad's browsers) on a private X
# server: page_test.py's checks that WebKit's driver allows.
#   webkit_test.sh PAGE
set -euo pipefail
source "$(dirname "$0")/../../scripts/xvfb.sh"
use_scratch
private_xvfb "$WORK/x"
DISPLAY=$DISPLAY_NAME XDG_RUNTIME_DIR=$WORK exec /usr/bin/python3 "$(dirname "$0")/page_test.py" "$1" webkit
