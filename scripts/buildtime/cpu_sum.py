#!/usr/bin/env python3
import sys,re,collections
# Sums the processor time of the last compile of each output in a cpu_time_launcher log.
last={}
for l in open(sys.argv[1]):
    p=l.split()
    if len(p)>=4 and p[0][0].isdigit(): last[p[3]]=(float(p[0])+float(p[1]),float(p[2]))
cat=collections.Counter();n=collections.Counter()
for o,(c,w) in last.items():
    k='pch' if o.endswith('.gch') else 'tests' if o.startswith('tests/') else 'tools' if o.startswith('tools/') else 'bench' if o.startswith('bench/') else 'moc units' if 'mocs_compilation' in o else 'src'
    cat[k]+=c;n[k]+=1
print(f"compiles {len(last)}  processor time {sum(c for c,w in last.values()):.0f} s  (sum of their wall {sum(w for c,w in last.values()):.0f} s)")
for k,v in cat.most_common(): print(f"  {k:10s} {v:7.0f} s {n[k]:4d}")
