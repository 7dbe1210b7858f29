#!/usr/bin/python3
"""Every count the sources write with tr("%n ...") has its English forms.

Qt picks "1 day" or "2 days" from the English plural file; a text it does
not hold reads "1 day(s)". Runs lupdate over the sources into a scratch file
and fails when the committed file lacks a text the sources count with, keeps
one they no longer use, or leaves a form empty or unfinished.

usage: plural-forms.py LUPDATE SOURCE_DIR TS_FILE
"""
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree


def numerus_messages(path):
    """{(context, source): translation element} of a .ts file's counted texts."""
    found = {}
    for context in ElementTree.parse(path).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            if message.get("numerus") == "yes":
                found[(name, message.findtext("source"))] = message.find("translation")
    return found


def main():
    lupdate, sources, ts_file = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as scratch:
        scanned = scratch + "/scanned.ts"
        subprocess.run([lupdate, "-recursive", sources, "-extensions", "cpp,h", "-pluralonly",
                        "-locations", "none", "-silent", "-ts", scanned], check=True)
        wanted = set(numerus_messages(scanned))
    committed = numerus_messages(ts_file)
    problems = []
    for context, source in sorted(wanted - set(committed)):
        problems.append("%s: %r has no English forms" % (context, source))
    for (context, source), translation in sorted(committed.items()):
        if (context, source) not in wanted:
            problems.append("%s: %r is no longer in the sources" % (context, source))
            continue
        forms = [form.text or "" for form in translation.iter("numerusform")]
        if translation.get("type") or len(forms) != 2 or not all("%n" in form for form in forms):
            problems.append("%s: %r needs its singular and plural, finished" % (context, source))
    for problem in problems:
        print(problem)
    if problems:
        print("update with: cmake --build build --target update_translations, then write the forms")
        return 1
    print("%d counted texts, each with its English forms" % len(committed))
    return 0


if __name__ == "__main__":
    sys.exit(main())
