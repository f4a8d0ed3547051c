#!/usr/bin/env python3
"""Compiles every source file of a build folder's compile_commands.json on its own, front end only.

A unity build lets a file lean on what its neighbours in the batch include; this check proves that
each file compiles alone, with the same flags (warnings as errors) as in its target. A unity batch
is opened and each file it includes is checked with the batch's command, so a unity build's own
tree serves. The files the build generates are left out. PATHs (files or folders) check only the
sources below them. Usage: check-units.py BUILD_DIR [JOBS [PATH...]]
"""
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
    # Sanitizer and coverage instrumentation only slow the front end down.
    out = [a for a in out if not re.match(r"-f(sanitize|profile|coverage)", a)]
    return out + ["-fsyntax-only"]


UNITY_INCLUDE = re.compile(r'^#include "(.+)"$', re.M)


def batch_members(path):
    """The sources a unity batch includes."""
    with open(path) as f:
        return UNITY_INCLUDE.findall(f.read())


def with_source(args, batch, source):
    """The batch's command compiling one of its members instead."""
    return [source if arg == batch else arg for arg in args]


def main():
    build = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count()
    only = [os.path.abspath(p) for p in sys.argv[3:]]
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    units = []
    seen = set()
    for entry in entries:
        source = os.path.abspath(os.path.join(entry["directory"], entry["file"]))
        args = syntax_only(entry["command"])
        if "/Unity/" in source:
            batch = next(a for a in args if os.path.abspath(os.path.join(entry["directory"], a)) == source)
            members = [(m, with_source(args, batch, m)) for m in batch_members(source)]
        else:
            members = [(source, args)]
        for member, member_args in members:
            if member.startswith(build + os.sep) or member in seen:
                continue
            if only and not any(member == p or member.startswith(p + os.sep) for p in only):
                continue
            seen.add(member)
            units.append((member, entry["directory"], member_args))

    def check(unit):
        source, directory, args = unit
        result = subprocess.run(args, cwd=directory, capture_output=True, text=True)
        return source, result.returncode, result.stdout + result.stderr

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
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
