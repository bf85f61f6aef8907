#!/usr/bin/env python3
"""Runs a sanitizer build's tests with CTest, once more for one known runtime fault.

    scripts/ctest-sanitized.py BUILD_DIR [ctest arguments...]

LeakSanitizer checks for leaks at exit by stopping every thread from a tracer
task. Now and then, on a loaded machine with Mesa's rasteriser threads alive,
that tracer itself dies ("Tracer caught signal 11 … LeakSanitizer has
encountered a fatal error") after the test has passed: a fault of the sanitizer
runtime, not of the test or of the game. A test that failed that way, and only
that way, runs again on its own, leak check included, at most RERUNS times, and
must pass then. Any other failure fails at once.
"""
import re
import subprocess
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

TRACER_FAULT = ("Tracer caught signal", "LeakSanitizer has encountered a fatal error")
# The test's own verdict, printed before the exit's leak check.
TEST_PASSED = "[  PASSED  ]"
# Seen about once in a few hundred runs of a rendering test binary on a loaded
# machine; two more tries make a false failure rarer than one in ten thousand.
RERUNS = 2


def tracer_fault_only(output: str) -> bool:
    if not all(mark in output for mark in TRACER_FAULT):
        return False
    if TEST_PASSED not in output:
        return False
    # A leak report or any other sanitizer finding is a real failure.
    findings = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "[  FAILED  ]")
    return not any(f in output for f in findings)


def main() -> int:
    if len(sys.argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    build = Path(sys.argv[1])
    args = sys.argv[2:]
    report = build / "Testing" / "sanitized-results.xml"
    first = subprocess.run(["ctest", "--output-on-failure", "--output-junit", str(report.resolve()), *args],
                           cwd=build)
    if first.returncode == 0:
        return 0
    failed = failed_outputs(report)
    if not failed or "(no readable results)" in failed:
        print("ctest-sanitized: no readable results; the run's failure stands", file=sys.stderr)
        return first.returncode
    real = [name for name, output in failed.items() if not tracer_fault_only(output)]
    if real:
        return first.returncode
    names = sorted(failed)
    pattern = "^(" + "|".join(re.escape(n) for n in names) + ")$"
    for attempt in range(1, RERUNS + 1):
        print(f"ctest-sanitized: {len(names)} test(s) passed but LeakSanitizer's tracer died at exit; "
              f"running them again ({attempt} of {RERUNS}): {', '.join(names)}", flush=True)
        again = subprocess.run(["ctest", "--output-on-failure", "--output-junit", str(report.resolve()),
                                "-R", pattern], cwd=build)
        if again.returncode == 0:
            return 0
        if not all(tracer_fault_only(o) for o in failed_outputs(report).values()):
            return again.returncode
    return again.returncode


def failed_outputs(report: Path) -> dict:
    """The failed tests of a CTest JUnit report, each with what it printed."""
    try:
        cases = ET.parse(report).getroot().iter("testcase")
    except (ET.ParseError, FileNotFoundError):
        return {"(no readable results)": ""}
    failed = {}
    for case in cases:
        if case.get("status") in ("fail", "failed") or case.find("failure") is not None:
            out = case.find("system-out")
            failed[case.get("name")] = out.text if out is not None and out.text else ""
    return failed


if __name__ == "__main__":
    sys.exit(main())
