#!/usr/bin/env bash
# The benchmarks: the same as figures.sh.
exec bash "$(dirname "$0")/figures.sh" "$@"
