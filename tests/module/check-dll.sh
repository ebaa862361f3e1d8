#!/usr/bin/env bash
# The Windows module exports the seven ACF entry points and nothing else, and imports only the
# system's own libraries: the C++ runtime is linked in, so a host needs nothing beside it.
set -u
objdump="$1"
module="$2"
dump=$("$objdump" -p "$module") || exit 1
status=0

exports=$(echo "$dump" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^\s*\[ *[0-9]*\] //p' | sort)
expected=$(printf '%s\n' ACFCanUnloadNow ACFGetClassFactory ACFGetSDKVersion ACFRegisterComponent \
  ACFRegisterPlugin ACFShutdown ACFStartup)
if [ "$exports" != "$expected" ]; then
  echo "exports differ from the seven entry points:"
  echo "$exports"
  status=1
fi

system='^(kernel32|user32|gdi32|gdiplus|shell32|ole32|advapi32|msvcrt|shcore)\.dll$'
imports=$(echo "$dump" | sed -n 's/^\s*DLL Name: //p')
for dll in $imports; do
  if ! echo "$dll" | tr 'A-Z' 'a-z' | grep -qE "$system"; then
    echo "imports a library that is not the system's: $dll"
    status=1
  fi
done
echo "exports: $(echo $exports)"
echo "imports: $(echo $imports)"
exit $status
