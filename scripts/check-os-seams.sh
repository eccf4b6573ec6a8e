#!/usr/bin/env bash
# Checks that only src/os/ talks to the operating system directly: system
# headers, POSIX calls at global scope, iconv, the user ids, the dynamic
# loader and xcb. A port to another system then replaces src/os/ alone.
# Exits non-zero and names each offending line.
set -euo pipefail
cd "$(dirname "$0")/../src"

calls='(^|[^[:alnum:]_])::(open|openat|stat|lstat|fstat|mkdir|rmdir|unlink|rename|fsync|fdatasync|fchmod|chmod|access|realpath|read|write|close|flock|mount)[[:space:]]*\('
names='(^|[^[:alnum:]_])(iconv(_open|_close)?|getuid|geteuid|getpid|dlopen|dlsym|dlclose|xcb_[[:alnum:]_]+)[[:space:]]*\('
headers='^[[:space:]]*#[[:space:]]*include[[:space:]]*<((unistd|fcntl|dlfcn|iconv|pwd|windows)\.h|(sys|xcb)/)'

found=$(grep -rnE --include='*.cpp' --include='*.h' --include='*.in' \
  -e "$calls" -e "$names" -e "$headers" . | grep -v '^\./os/' || true)
if [[ -n "$found" ]]; then
  while IFS= read -r hit; do
    echo "os seams: src/${hit#./} calls the system outside src/os/"
  done <<<"$found"
  exit 1
fi
echo "os seams: only src/os/ calls the operating system"
