#!/usr/bin/env bash
# The mutation check: every fault of scripts/mutants.txt, made in a copy of
# the tree's release build, must be caught by the tests.
set -euo pipefail
cd "$(dirname "$0")/../.."
JOBS=$(nproc) scripts/mutants
