#!/usr/bin/env python3
"""Lists the include edges between the folders under src/app and fails on a cycle, or on a feature
that includes another feature.

The folders must stand in one order, each including only folders below it: a cycle means two
features reach into each other and neither can be read, built or tested alone. Features build on the
shared folders only; the shell, the composition root, is the one folder that knows every feature.
"""
import re
import sys
from collections import defaultdict
from pathlib import Path

SHARED = {"design", "engineservice", "history", "rules", "services"}
ROOT = "shell"
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(path: Path, app: Path) -> str:
    return path.relative_to(app).parts[0]


def include_edges(app: Path):
    sources = [p for p in app.rglob("*") if p.suffix in (".h", ".cpp") and p.parent != app]
    by_name = defaultdict(set)
    for source in sources:
        by_name[source.name].add(folder_of(source, app))

    edges = defaultdict(set)  # (from, to) -> files that make the edge
    for source in sources:
        here = folder_of(source, app)
        for include in INCLUDE.findall(source.read_text(encoding="utf-8", errors="replace")):
            parts = Path(include).parts
            if parts[0] == "app" and len(parts) > 2:
                target = parts[1]
            elif (source.parent / include).exists():
                target = folder_of((source.parent / include).resolve(), app.resolve())
            elif len(by_name[Path(include).name]) == 1:
                target = next(iter(by_name[Path(include).name]))
            else:
                continue  # a library header outside src/app
            if target != here:
                edges[(here, target)].add(str(source.relative_to(app)))
    return edges


def find_cycle(graph):
    state, stack = {}, []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(graph[node]):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        state[node] = "done"
        stack.pop()
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    app = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[1] / "src" / "app")
    edges = include_edges(app)
    graph = defaultdict(set)
    for (a, b), files in sorted(edges.items()):
        graph[a].add(b)
        graph[b]
        print(f"{a} -> {b}  ({len(files)} file{'s' if len(files) != 1 else ''})")
    sideways = sorted((a, b) for (a, b) in edges if a != ROOT and b not in SHARED and a not in SHARED)
    for a, b in sideways:
        print(f"feature {a} includes feature {b}: " + ", ".join(sorted(edges[(a, b)])), file=sys.stderr)
    upward = sorted((a, b) for (a, b) in edges if a in SHARED and b not in SHARED)
    for a, b in upward:
        print(f"shared folder {a} includes {b}: " + ", ".join(sorted(edges[(a, b)])), file=sys.stderr)
    cycle = find_cycle(graph)
    if cycle:
        print("cycle: " + " -> ".join(cycle), file=sys.stderr)
        for a, b in zip(cycle, cycle[1:]):
            print(f"  {a} -> {b}: " + ", ".join(sorted(edges[(a, b)])), file=sys.stderr)
        return 1
    if sideways or upward:
        return 1
    print("no cycle; features use only the shared folders")
    return 0


if __name__ == "__main__":
    sys.exit(main())
