#!/usr/bin/env python3
"""Runs a demo with its measured contrast check on and judges the report.

usage: measure-demo.py DEMO [ARGS...]

The demo runs on $DISPLAY in a fresh temporary folder (its home, its working folder and TMPDIR), reads
its own windows as they show (testsupport/DemoContrastCheck.h) and ends itself. Prints how many runs
of text and box edges it read and the worst of them; fails with every reading below what it needs
(4.5:1 for text, 3:1 for large or disabled text and control edges), or when the demo read nothing or
did not end well.
"""
import os
import subprocess
import sys
import tempfile

TIME_LIMIT = 100  # seconds; CTest's own limit is a little longer
WORST_SHOWN = 5


def parse(report_path):
    """Windows read (name, count), readings (dicts) and the check's own failures."""
    windows, readings, failures = [], [], []
    with open(report_path, encoding="utf-8", errors="replace") as report:
        for line in report:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "window" and len(fields) == 3:
                windows.append((fields[1], int(fields[2])))
            elif fields[0] == "reading" and len(fields) == 7:
                readings.append({"ratio": float(fields[1]), "needed": float(fields[2]), "ink": fields[3],
                                 "back": fields[4], "window": fields[5], "what": fields[6]})
            elif fields[0] == "failed":
                failures.append(" ".join(fields[1:]))
    return windows, readings, failures


def describe(r):
    return f"{r['ratio']:5.2f}:1 (needs {r['needed']:.1f})  {r['ink']} on {r['back']}  {r['window']}: {r['what']}"


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    demo, args = sys.argv[1], sys.argv[2:]
    name = os.path.basename(demo)
    with tempfile.TemporaryDirectory(prefix="demo-contrast-") as folder:
        home, tmp = os.path.join(folder, "home"), os.path.join(folder, "tmp")
        os.makedirs(home)
        os.makedirs(tmp)
        report = os.path.join(folder, "readings.txt")
        env = dict(os.environ, HOME=home, TMPDIR=tmp, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   TARNWICK_DATA_DIR=os.path.join(home, "data"), TARNWICK_DEMO_CONTRAST=report)
        try:
            run = subprocess.run([demo] + args, cwd=home, env=env, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT, timeout=TIME_LIMIT)
            status, log = run.returncode, run.stdout.decode(errors="replace")
        except subprocess.TimeoutExpired as expired:
            status, log = None, (expired.stdout or b"").decode(errors="replace")
        windows, readings, failures = parse(report) if os.path.exists(report) else ([], [], [])

    if status is None:
        failures.append(f"did not end within {TIME_LIMIT} seconds")
    elif status != 0:
        failures.append(f"ended with status {status}")
    if not windows:
        failures.append("no window was read")
    # A window read at several stages gives the same reading each time: once is enough.
    unique = {describe(r): r for r in readings}
    readings = sorted(unique.values(), key=lambda r: r["ratio"] / r["needed"])
    print(f"{name}: {len(readings)} different runs of text and box edges in {len(windows)} windows read")
    for r in readings[:WORST_SHOWN]:
        print("  " + describe(r))
    below = [r for r in readings if r["ratio"] < r["needed"]]
    if below:
        print(f"{len(below)} below what they need:")
        for r in below:
            print("  " + describe(r))
    if failures:
        print("the check failed: " + "; ".join(failures))
        print(log[-4000:])
    return 1 if below or failures else 0


if __name__ == "__main__":
    sys.exit(main())
