#!/usr/bin/env python3
"""Shows which folder of src/ includes which, and checks the rings.

Every folder of src/ sits in one ring (each folder of src/platform counts as
a folder of its own); a file may include headers of its own
folder, of another folder in its ring, or of a lower ring, never of a higher
one. Folders in one ring must not include each other in a circle.

    scripts/include-rings.py          the folder graph, then any fault
    scripts/include-rings.py --files  also each include that crosses folders

Exit status 0 when every include keeps to the rings, 1 otherwise.
"""

import pathlib
import re
import sys

# Lowest ring first.
RINGS = [
    ["platform/numeric"],
    ["platform/basics"],
    ["platform/files", "platform/events"],
    ["platform/sound", "platform/dialogs", "platform/widgets"],
    ["astronomy", "position"],
    ["store"],
    ["app", "tracking", "update"],
    ["stations", "moontrack", "skedcalc", "skedmaker", "noisesources", "worldmap", "moongraph",
     "preferences"],
    ["composition"],
]

# Headers generated at configure time, with the folder that owns their template.
GENERATED = {"QuorvaneVersion.h": "platform/basics"}

# A quoted include must name a header of src/; an angled one counts when it does.
INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^">]+)[">]')
SOURCE_SUFFIXES = {".h", ".cpp"}
# Folders of src/ whose subfolders are folders of their own.
SPLIT_FOLDERS = {"platform"}


def folder_of(relative):
    parts = relative.parts
    if parts[0] in SPLIT_FOLDERS and len(parts) > 2:
        return f"{parts[0]}/{parts[1]}"
    return parts[0]


def main():
    show_files = "--files" in sys.argv[1:]
    src = pathlib.Path(__file__).resolve().parent.parent / "src"
    ring_of = {folder: level for level, folders in enumerate(RINGS) for folder in folders}
    faults = []

    files = sorted(p for p in src.rglob("*") if p.is_file() and p.suffix in SOURCE_SUFFIXES)
    owner = dict(GENERATED)
    for path in files:
        folder = folder_of(path.relative_to(src))
        if path.name in owner and owner[path.name] != folder:
            faults.append(f"header name {path.name} in both {owner[path.name]} and {folder}")
        owner[path.name] = folder

    folders = sorted({folder_of(p.relative_to(src)) for p in files})
    for folder in folders:
        if folder not in ring_of:
            faults.append(f"folder {folder} has no ring")

    edges = {}  # (from, to) -> [(file, header)]
    for path in files:
        folder = folder_of(path.relative_to(src))
        for line in path.read_text(encoding="utf-8", errors="replace").splitlines():
            match = INCLUDE.match(line)
            if not match:
                continue
            quoted, included = match.group(1) == '"', match.group(2)
            header = pathlib.PurePosixPath(included).name
            target = owner.get(header)
            if target is None:
                if quoted:
                    faults.append(f"{path.relative_to(src)}: \"{included}\" found in no folder")
            elif target != folder:
                edges.setdefault((folder, target), []).append((str(path.relative_to(src)), header))

    print("Rings, lowest first:")
    for level, ring in enumerate(RINGS):
        print(f"  {level}: {' '.join(ring)}")
    print("\nFolder includes (count of include lines):")
    for folder in sorted(folders, key=lambda f: (ring_of.get(f, 99), f)):
        targets = sorted({t for (f, t) in edges if f == folder}, key=lambda t: (ring_of.get(t, 99), t))
        listed = ", ".join(f"{t} ({len(edges[(folder, t)])})" for t in targets) or "-"
        print(f"  [{ring_of.get(folder, '?')}] {folder} -> {listed}")
        if show_files:
            for target in targets:
                for name, header in edges[(folder, target)]:
                    print(f"        {name} -> {target}/{header}")

    for (folder, target), uses in sorted(edges.items()):
        if folder in ring_of and target in ring_of and ring_of[target] > ring_of[folder]:
            for name, header in uses:
                faults.append(f"upward: {name} (ring {ring_of[folder]}) includes "
                              f"{target}/{header} (ring {ring_of[target]})")

    # A circle between folders of one ring.
    graph = {}
    for (folder, target) in edges:
        graph.setdefault(folder, set()).add(target)
    state = {}

    def visit(folder, path):
        state[folder] = "open"
        for target in sorted(graph.get(folder, ())):
            if state.get(target) == "open":
                faults.append("circle: " + " -> ".join(path[path.index(target):] + [target]))
            elif target not in state:
                visit(target, path + [target])
        state[folder] = "done"

    for folder in folders:
        if folder not in state:
            visit(folder, [folder])

    if faults:
        print("\nFaults:")
        for fault in faults:
            print("  " + fault)
        return 1
    print("\nNo include runs upward and no folders include each other in a circle.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
