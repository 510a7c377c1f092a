#!/usr/bin/env python3
import sys,collections,re
# Sums a ninja log's job durations once per job (a job with several outputs is listed once per output).
path=sys.argv[1]
jobs={}
for l in open(path):
    if l.startswith('#'): continue
    s,e,m,o,h=l.rstrip('\n').split('\t')
    jobs.setdefault((int(s),int(e),h),[]).append(o)
cat=collections.Counter(); n=collections.Counter()
for (s,e,h),outs in jobs.items():
    o=outs[0]; d=(e-s)/1000
    if o.endswith('.gch'): k='pch'
    elif o.endswith('.o'):
        if 'mocs_compilation' in o: k='moc units'
        elif 'qmlcache' in o or '/Unity/' in o and '/tolvera_app.dir/' in o: k='src .o' if '/Unity/' in o else 'qmlcache .o'
        elif o.startswith('tests/'): k='tests .o'
        elif o.startswith('bench/'): k='bench .o'
        elif o.startswith('tools/'): k='tools .o'
        elif '.rcc/' in o or 'qrc_' in o or 'qmltyperegistrations' in o or '_init' in o or 'plugin' in o: k='generated .o'
        else: k='src .o'
    elif o.endswith('.cpp') or o.endswith('.h') or 'autogen' in o or '.rcc' in o or o.endswith('.qmltypes') or o.endswith('.json'): k='code generators'
    else: k='link, test lists, other'
    cat[k]+=d; n[k]+=1
tot=sum(cat.values())
print(f"jobs {len(jobs)}  sum of durations {tot:.0f} s  wall {max(e for s,e,h in jobs)/1000:.0f} s")
for k,v in cat.most_common(): print(f"  {k:28s} {v:8.0f} s  {n[k]:5d} jobs")
