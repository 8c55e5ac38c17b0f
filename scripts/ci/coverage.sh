#!/usr/bin/env bash
# Line and branch coverage of src/ by the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/../.."
JOBS=$(nproc) scripts/coverage
