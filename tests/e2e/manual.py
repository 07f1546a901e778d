#!/usr/bin/env python3
"""The manual pages match the program: every option `trn6 --help` prints is in trn6(6), the
pages pass `man --warnings`, and the help writes paths with the platform's separator.

usage: manual.py PROGRAM DOC-FOLDER
Exit codes: 0 passed, 1 failed, 77 skipped (man is not installed).
"""
import os
import re
import shutil
import subprocess
import sys

SKIP = 77
PAGES = ["trn6.6", "trn6-script.5"]


def render(page):
    """The page as man shows it at 80 columns, and what man --warnings said about it."""
    env = dict(os.environ, MANWIDTH="80", MANPAGER="cat", LC_ALL="C.UTF-8")
    result = subprocess.run(["man", "--warnings", "-l", page], env=env, capture_output=True, text=True, timeout=60)
    return result.returncode, result.stdout, result.stderr.strip()


def main(program, doc):
    if not shutil.which("man"):
        print("manual: SKIPPED: man (man-db) is not installed")
        return SKIP
    failures = []
    rendered = {}
    for name in PAGES:
        code, text, warnings = render(os.path.join(doc, name))
        if code != 0 or warnings:
            failures.append("%s: man --warnings says (exit code %d): %s" % (name, code, warnings))
        rendered[name] = text
    help_text = subprocess.run([program, "--help"], capture_output=True, text=True, timeout=30).stdout
    options = re.findall(r"^  (-[-a-z]+)", help_text, re.MULTILINE)
    if len(options) < 5:
        failures.append("--help lists only %r" % options)
    # A hyphenated word may be split at the end of a line; whole options are looked for.
    manual = rendered["trn6.6"]
    for option in options:
        if not re.search(r"(^|[\s\[|(])%s($|[\s\],|.;:)])" % re.escape(option), manual, re.MULTILINE):
            failures.append("the option %s of --help is not in trn6(6)" % option)
    if "trn6-script(5)" not in manual:
        failures.append("trn6(6) does not point to trn6-script(5)")
    separator = "\\" if os.name == "nt" else "/"
    if "data%slevel*.txt" % separator not in help_text:
        failures.append("--help does not write data%slevel*.txt with this platform's separator" % separator)
    for failure in failures:
        print("manual: FAILED: " + failure)
    if not failures:
        print("manual: %d options of --help in trn6(6): %s; man --warnings clean for %s" % (
            len(options), " ".join(options), ", ".join(PAGES)))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
