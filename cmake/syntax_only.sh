#!/bin/sh
# The compiler launcher of the header check: runs the compile it is given for syntax only (no code,
# so no optimiser time) and leaves the empty object file that the build waits for. The compiler
# still writes the dependency file, so a header is checked again only when what it reaches changes.
out=
prev=
for arg in "$@"; do
    [ "$prev" = "-o" ] && out=$arg
    prev=$arg
done
"$@" -fsyntax-only || exit $?
[ -z "$out" ] || : >"$out"
