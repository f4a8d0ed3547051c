#!/usr/bin/env python3
"""Lists every test that a CTest run of a build folder skipped, each with its reason.

`skipped-tests.py BUILD_DIR...` reads what the last runs left in each BUILD_DIR/Testing: the XML
report of each GoogleTest run (cases/*.xml, cmake/TestGroups.cmake has them written), where a case
that called GTEST_SKIP stands with its message, and CTest's JUnit reports (*.junit.xml), where a
whole test skipped by its exit code (no Xvfb, say) stands with what it printed. A run of several
cases passes in CTest when some of them skip: only these reports show them.
`skipped-tests.py --clear BUILD_DIR...` removes those reports, before a run, so that none of an
earlier run is listed.
"""
import glob
import os
import re
import shutil
import sys
import xml.etree.ElementTree as ElementTree


def reports(build, pattern):
    return sorted(glob.glob(os.path.join(build, "Testing", pattern)))


def one_line(text):
    # GoogleTest's message starts with the file and line of the skip; the reason follows.
    lines = [line.strip() for line in (text or "").splitlines() if line.strip()]
    where = ""
    if len(lines) > 1 and re.fullmatch(r"\S+:\d+(: Skipped)?", lines[0]):
        where = " (%s)" % lines[0].replace(": Skipped", "")
        lines = lines[1:]
    return (" / ".join(lines) or "(no reason given)") + where


def cases_of(build, pattern, found):
    """Each test case of the reports matching `pattern`; a report that cannot be read is listed."""
    for path in reports(build, pattern):
        try:
            root = ElementTree.parse(path).getroot()
        except ElementTree.ParseError as error:
            found.add((os.path.basename(path), "the report cannot be read: %s" % error))
            continue
        yield from root.iter("testcase")


def skipped_in(build):
    found = set()
    for case in cases_of(build, "cases/*.xml", found):
        skipped = case.find("skipped")
        if case.get("result") != "skipped" and skipped is None:
            continue
        message = skipped.get("message") if skipped is not None else ""
        found.add(("%s.%s" % (case.get("classname"), case.get("name")), one_line(message)))
    for case in cases_of(build, "*.junit.xml", found):
        if case.get("status") not in ("notrun", "disabled"):
            continue
        output = case.find("system-out")
        text = output.text if output is not None and output.text else ""
        reason = text.strip().splitlines()[0] if text.strip() else ""
        if not reason:
            skipped = case.find("skipped")
            reason = skipped.get("message", "") if skipped is not None else ""
        found.add((case.get("name"), reason or "(no reason given)"))
    return sorted(found)


def main(arguments):
    if arguments[:1] == ["--clear"]:
        for build in arguments[1:]:
            shutil.rmtree(os.path.join(build, "Testing", "cases"), ignore_errors=True)
            for path in reports(build, "*.junit.xml"):
                os.remove(path)
        return 0
    print("\n==== skipped tests")
    listed = 0
    for build in arguments:
        if not os.path.isdir(os.path.join(build, "Testing")):
            continue
        for name, reason in skipped_in(build):
            print("%s: %s: %s" % (os.path.basename(os.path.normpath(build)), name, reason))
            listed += 1
    if listed == 0:
        print("none")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
