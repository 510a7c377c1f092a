#!/bin/sh
# Runs one compile and appends its processor time (user, system, wall seconds) and output to a log.
out=""
prev=""
for a in "$@"; do [ "$prev" = "-o" ] && out="$a"; prev="$a"; done
exec /usr/bin/time -a -o "${CPU_TIME_LOG:-/tmp/cpu_time.log}" -f "%U %S %e $out" "$@"
