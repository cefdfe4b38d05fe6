#!/usr/bin/env python3
"""The Windows console build of trivelo on a console, under Wine: the texts it prints show their
letters, not the console's OEM code page reading of their bytes.

    console_test.py --tool TRIVELO.EXE --prefix WINE_PREFIX --examples DIR --work DIR

A terminal (a pseudo-terminal made by `script`, whose record of the session is read from a file)
gives the program a Wine console. It prints the Polish catalogue's texts of the sample add-on's
Windows build (cp1250 bytes) through `install --language 8` on a refused folder, which writes
nothing, and the letters that `check` names (its own UTF-8 texts). Exit code 77: skipped (no Wine,
no `script`, or no Polish locale).
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
WINE_RUN = os.path.join(HERE, "..", "..", "scripts", "wine-run")


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def on_console(args, command, name):
    """Runs the tool on a console; returns what the terminal received, as text on one line."""
    record = os.path.join(args.work, name + ".typescript")
    line = " ".join("'" + a.replace("'", "'\\''") + "'" for a in [WINE_RUN, "--prefix", args.prefix, args.tool] + command)
    env = dict(os.environ, LC_ALL="pl_PL.UTF-8", LANG="pl_PL.UTF-8")
    subprocess.run(["script", "-q", "-e", "-c", line, record], env=env, stdin=subprocess.DEVNULL,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
    with open(record, "rb") as f:
        text = f.read().decode("utf-8", errors="replace")
    # The console draws blanks by moving the cursor forward; its other cursor codes, and the line
    # breaks with which it wraps at its width, are no text.
    text = re.sub(r"\x1b\[(\d*)C", lambda m: " " * int(m.group(1) or "1"), text)
    return re.sub(r"\x1b\[[0-9;?]*[A-Za-z]|[\r\n]", "", text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--prefix", required=True)
    parser.add_argument("--examples", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    if shutil.which("script") is None or shutil.which("wine") is None:
        print("SKIP: script or Wine is missing")
        return 77
    locales = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().split()
    if "pl_pl.utf8" not in locales:
        print("SKIP: the pl_PL.UTF-8 locale is missing (scripts/setup.sh makes it)")
        return 77
    os.makedirs(args.work, exist_ok=True)
    addon = os.path.join(args.examples, "addon-windows")
    failures = []

    # The installer's texts, in cp1250 in the catalogue: message 14 holds ż, ł and ś.
    shown = on_console(args, ["install", "--addon", windows_path(addon), "--language", "8",
                              "--game", windows_path(os.path.join(args.work, "no such folder"))], "install")
    for text in ("Strażnicy latarni", "Wskaż właściwy folder", "The add-on was not installed"):
        if text not in shown:
            failures.append("install: %r is not shown; the terminal got:\n%s" % (text, shown))

    # The tool's own texts, UTF-8: the letters check names.
    shown = on_console(args, ["check", windows_path(addon)], "check")
    for text in ('0xB9 is "ą" on Windows (windows-1250), "š" on MorphOS', '0x9C is "ś" on Windows'):
        if text not in shown:
            failures.append("check: %r is not shown; the terminal got:\n%s" % (text, shown))

    subprocess.run([WINE_RUN, "--prefix", args.prefix, "--stop"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for failure in failures:
        print("FAIL: " + failure)
    print("%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
