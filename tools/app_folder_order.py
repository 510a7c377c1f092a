#!/usr/bin/env python3
"""Lists the edges between the folders under src/app and fails on a cycle, on a feature that uses
another feature, or on a shared folder that uses one above it.

An edge is a C++ include, a QML use of a type another folder declares (a component by its file
name, a C++ type by the folder whose header registers it) or a C++ definition of something another
folder declares (the declaring folder then needs the defining one to link).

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
REGISTERED = re.compile(r'\b(?:class|struct)\s+(\w+)[^;{]*\{((?:[^{}]|\{[^{}]*\})*)\}', re.S)
NAMED = re.compile(r'QML_NAMED_ELEMENT\((\w+)\)')
DECLARED = re.compile(r'^(?:class|struct)\s+(\w+)\s*(?::[^;{]*)?\{', re.MULTILINE)
DEFINED = re.compile(r'^(?:[\w:<>*&,]+[ \t]+)*[*&]?(\w+)::~?\w+[ \t]*\(', re.MULTILINE)
QML_COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
QML_STRING = re.compile(r'"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'')
# A type name where QML names a type: an object declaration, a property's type, a cast, or a
# singleton, attached or enumeration read; "DS.Card" and other qualified names belong to modules.
QML_TYPE_USE = re.compile(r'(?<![\w.])([A-Z]\w*)\s*(?=\{|\.[A-Za-z])|(?:property|as)\s+(?:list<)?([A-Z]\w*)')


def folder_of(path: Path, app: Path) -> str:
    return path.relative_to(app).parts[0]


def registered_types(headers, app: Path):
    """QML type name -> folder whose header registers it."""
    types = {}
    for header in headers:
        text = header.read_text(encoding="utf-8", errors="replace")
        if "QML_" not in text:
            continue
        for name, body in REGISTERED.findall(text):
            if "QML_ELEMENT" in body or "QML_SINGLETON" in body or "QML_NAMED_ELEMENT" in body:
                named = NAMED.search(body)
                types[named.group(1) if named else name] = folder_of(header, app)
    return types


def qml_edges(app: Path, edges):
    qml_files = [p for p in app.rglob("*.qml") if p.parent != app]
    owner = {p.stem: folder_of(p, app) for p in qml_files}
    owner.update(registered_types([p for p in app.rglob("*.h") if p.parent != app], app))
    for source in qml_files:
        here = folder_of(source, app)
        text = QML_STRING.sub('""', QML_COMMENT.sub("", source.read_text(encoding="utf-8", errors="replace")))
        for match in QML_TYPE_USE.finditer(text):
            target = owner.get(match.group(1) or match.group(2))
            if target and target != here:
                edges[(here, target)].add(str(source.relative_to(app)))


def definition_edges(sources, app: Path, edges):
    """A folder that defines what another declares is needed by the declaring one."""
    declared = defaultdict(set)
    for header in (p for p in sources if p.suffix == ".h"):
        for name in DECLARED.findall(header.read_text(encoding="utf-8", errors="replace")):
            declared[name].add(folder_of(header, app))
    for source in (p for p in sources if p.suffix == ".cpp"):
        here = folder_of(source, app)
        for name in set(DEFINED.findall(source.read_text(encoding="utf-8", errors="replace"))):
            if len(declared[name]) == 1 and here not in declared[name]:
                edges[(next(iter(declared[name])), here)].add(str(source.relative_to(app)))


def folder_edges(app: Path):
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
    qml_edges(app, edges)
    definition_edges(sources, app, edges)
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
    edges = folder_edges(app)
    graph = defaultdict(set)
    for (a, b), files in sorted(edges.items()):
        graph[a].add(b)
        graph[b]
        print(f"{a} -> {b}  ({len(files)} file{'s' if len(files) != 1 else ''})")
    sideways = sorted((a, b) for (a, b) in edges if a != ROOT and b not in SHARED and a not in SHARED)
    for a, b in sideways:
        print(f"feature {a} uses feature {b}: " + ", ".join(sorted(edges[(a, b)])), file=sys.stderr)
    upward = sorted((a, b) for (a, b) in edges if a in SHARED and b not in SHARED)
    for a, b in upward:
        print(f"shared folder {a} uses {b}: " + ", ".join(sorted(edges[(a, b)])), file=sys.stderr)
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
