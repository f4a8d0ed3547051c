#!/usr/bin/env python3
"""Counts the project headers each unit of a build pulls in, directly or through other headers.

Reads a build folder's compile_commands.json (configure without unity batches so that each entry is
one source file), runs the preprocessor's dependency listing on every unit and counts the headers that
lie in the source tree or the build folder. Prints the median (and the mean and largest) per top-level
folder pair (skin/data, app/src, ...) and per top folder, then overall. With --units, prints every
unit's count, largest first.

Usage: include-fanin.py BUILD_DIR [JOBS] [--units] [--prefix PATH ...]
"""
import argparse
import collections
import concurrent.futures
import json
import os
import shlex
import statistics
import subprocess


def dependency_command(command):
    """The compile command turned into a dependency listing, without the precompiled header."""
    args = shlex.split(command)
    out = []
    i = 0
    while i < len(args):
        arg = args[i]
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            i += 2
            continue
        if arg == "-Xclang" and i + 1 < len(args) and args[i + 1] in ("-include-pch", "-include"):
            i += 4  # -Xclang -include-pch -Xclang FILE
            continue
        if arg in ("-include", "-include-pch"):
            i += 2
            continue
        if arg in ("-c", "-MD", "-MMD", "-Winvalid-pch") or arg.startswith("-fsanitize"):
            i += 1
            continue
        out.append(arg)
        i += 1
    return out + ["-M", "-MF", "-"]


def headers_of(output):
    """The file names of a make rule printed by -M, minus the target."""
    text = output.replace("\\\n", " ")
    _, _, deps = text.partition(":")
    return [os.path.normpath(d) for d in deps.split()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("jobs", nargs="?", type=int, default=3)
    parser.add_argument("--units", action="store_true")
    parser.add_argument("--prefix", action="append", default=[])
    options = parser.parse_args()

    build = os.path.abspath(options.build)
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    source_root = None
    units = []
    seen = set()
    for entry in entries:
        source = os.path.abspath(os.path.join(entry["directory"], entry["file"]))
        if source.startswith(build + os.sep) or source in seen or not source.endswith(".cpp"):
            continue
        seen.add(source)
        units.append((source, entry["directory"], dependency_command(entry["command"])))
    source_root = os.path.commonpath([u[0] for u in units])
    while not os.path.exists(os.path.join(source_root, "CMakeLists.txt")) or os.path.exists(
        os.path.join(os.path.dirname(source_root), "CMakeLists.txt")
    ):
        source_root = os.path.dirname(source_root)
    if options.prefix:
        wanted = [os.path.join(source_root, p) for p in options.prefix]
        units = [u for u in units if any(u[0].startswith(w) for w in wanted)]

    def count(unit):
        source, directory, args = unit
        result = subprocess.run(args, cwd=directory, capture_output=True, text=True)
        if result.returncode != 0:
            return source, None
        project = {
            h
            for h in headers_of(result.stdout)
            if h != source
            and (h.startswith(source_root + os.sep) or h.startswith(build + os.sep))
            and not h.endswith((".cpp", ".cxx"))
        }
        return source, len(project)

    counts = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        for source, n in pool.map(count, units):
            if n is None:
                print("failed:", os.path.relpath(source, source_root))
                continue
            counts[os.path.relpath(source, source_root)] = n

    groups = collections.defaultdict(list)
    for path, n in counts.items():
        parts = path.split(os.sep)
        groups[parts[0]].append(n)
        if len(parts) > 2:
            groups[os.path.join(parts[0], parts[1])].append(n)
        groups["(all)"].append(n)
    print(f"{'folder':28} {'units':>5} {'median':>7} {'mean':>7} {'max':>5}")
    for name in sorted(groups):
        values = groups[name]
        print(
            f"{name:28} {len(values):5} {statistics.median(values):7.1f}"
            f" {statistics.mean(values):7.1f} {max(values):5}"
        )
    if options.units:
        for path, n in sorted(counts.items(), key=lambda item: -item[1]):
            print(f"{n:5} {path}")


if __name__ == "__main__":
    main()
