#!/usr/bin/env bash
# A one-minute smoke run of every fuzz target, all at once.
set -euo pipefail
cd "$(dirname "$0")/../.."
JOBS=$(nproc) scripts/fuzz 60
