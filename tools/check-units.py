#!/usr/bin/env python3
"""Compiles every source file of a build folder's compile_commands.json on its own, front end only.

A unity build lets a file lean on what its neighbours in the batch include; this check proves that
each file compiles alone, with the same flags (warnings as errors) as in its target. A unity batch
is opened and each file it includes is checked with the batch's command, so a unity build's own
tree serves. The files the build generates are left out. Usage: check-units.py --help
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys


def syntax_only(command):
    """The compile command with its output replaced by a front-end-only run."""
    args = shlex.split(command)
    out = []
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if arg in ("-c", "-MD", "-MMD"):
            continue
        out.append(arg)
    # Sanitizer flags stay: a precompiled header made with them is refused without them.
    return out + ["-fsyntax-only"]


def object_of(command):
    """The object file a compile command writes."""
    args = shlex.split(command)
    return args[args.index("-o") + 1]


UNITY_INCLUDE = re.compile(r'^#include "(.+)"$', re.M)


def batch_members(path):
    """The sources a unity batch includes."""
    with open(path) as f:
        return UNITY_INCLUDE.findall(f.read())


def with_source(args, batch, source):
    """The batch's command compiling one of its members instead."""
    return [source if arg == batch else arg for arg in args]


def main():
    parser = argparse.ArgumentParser(description="Compiles source files alone, front end only.")
    parser.add_argument("build", help="a configured build folder with compile_commands.json")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--unproven", action="store_true",
                        help="only the files the build never compiled alone: a built batch's first "
                             "file and a built file outside batches were, with the same flags")
    parser.add_argument("paths", nargs="*", help="check only the sources below these")
    options = parser.parse_intermixed_args()
    build = os.path.abspath(options.build)
    only = [os.path.abspath(p) for p in options.paths]
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    candidates = []
    proven = set()
    for entry in entries:
        source = os.path.abspath(os.path.join(entry["directory"], entry["file"]))
        args = syntax_only(entry["command"])
        if "/Unity/" in source:
            batch = next(a for a in args if os.path.abspath(os.path.join(entry["directory"], a)) == source)
            members = [(m, with_source(args, batch, m)) for m in batch_members(source)]
        else:
            members = [(source, args)]
        # Only a unit the build has compiled proves its first file: a build of some targets leaves
        # the others' files to this check.
        if members and os.path.exists(os.path.join(entry["directory"], object_of(entry["command"]))):
            proven.add(members[0][0])
        candidates += [(m, entry["directory"], a) for m, a in members]
    units = []
    seen = set()
    for member, directory, args in candidates:
        if member.startswith(build + os.sep) or member in seen:
            continue
        if options.unproven and member in proven:
            continue
        if only and not any(member == p or member.startswith(p + os.sep) for p in only):
            continue
        seen.add(member)
        units.append((member, directory, args))

    def check(unit):
        source, directory, args = unit
        result = subprocess.run(args, cwd=directory, capture_output=True, text=True)
        return source, result.returncode, result.stdout + result.stderr

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=options.jobs) as pool:
        for source, code, output in pool.map(check, units):
            if code != 0:
                failed.append(source)
                sys.stdout.write(output)
    print(f"{len(units)} files compiled alone, {len(failed)} failed")
    for source in failed:
        print(f"  does not compile on its own: {os.path.relpath(source)}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
