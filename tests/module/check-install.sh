#!/usr/bin/env bash
# `cmake --install` lays out exactly the module and orvel-host, and the installed host finds the
# installed module by itself (not the one in the build folder).
set -u
build="$1"
module="$2"
host="$3"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || exit 1
laid=$(cd "$prefix" && find . -type f | sort)
expected=$(printf './%s\n' "$module" "$host" | sort)
if [ "$laid" != "$expected" ]; then
  printf 'installed:\n%s\nexpected:\n%s\n' "$laid" "$expected"
  exit 1
fi
found=$(cd / && env -u ORVEL_MODULE "$prefix/$host" --version) || exit 1
case "$found" in
*"module $prefix/$module:"*) ;;
*)
  printf 'the installed host did not take the installed module:\n%s\n' "$found"
  exit 1
  ;;
esac
echo "installed: $(echo $laid)"
