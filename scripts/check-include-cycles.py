#!/usr/bin/env python3
"""Fails when the engine's modules (the folders of src/Platform) include each other in a cycle.

Each `#include "Platform/<Module>/..."` in a file of another module is an edge between the two
modules; a cycle is printed with the files that make each of its edges.
"""
import re
import sys
from collections import defaultdict
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"Platform/([A-Za-z0-9_]+)/')


def module_graph(root: Path):
    edges = defaultdict(lambda: defaultdict(list))
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp") or not path.is_file():
            continue
        module = path.relative_to(root).parts[0]
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            m = INCLUDE.match(line)
            if m and m.group(1) != module:
                edges[module][m.group(1)].append(str(path.relative_to(root.parent.parent)))
    return edges


def cycles(edges):
    """Strongly connected components of more than one module (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, {})):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in sorted(set(edges) | {w for targets in edges.values() for w in targets}):
        if v not in index:
            visit(v)
    return found


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src" / "Platform")
    edges = module_graph(root)
    found = cycles(edges)
    for component in found:
        print("include cycle between engine modules: " + ", ".join(component))
        for a in component:
            for b in component:
                for f in edges.get(a, {}).get(b, []):
                    print(f"  {a} -> {b}: {f}")
    if found:
        return 1
    print(f"no include cycles among {len(set(edges) | {w for t in edges.values() for w in t})} engine modules")
    return 0


if __name__ == "__main__":
    sys.exit(main())
