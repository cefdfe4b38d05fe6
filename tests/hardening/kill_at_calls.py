"""Killed at any rename, flush or removal, then run again: `trivelo install` of each rule set is
killed (SIGKILL, through strace's fault injection) as it enters its N-th call of each kind, for
every N that a whole installation reaches: renames (rename, renameat, renameat2), flushes (fsync,
fdatasync, syncfs) and removals (unlink, unlinkat, rmdir). The killed call is not made. Then the
player runs the installation again: it must exit 0, and the game must hold the add-on exactly once
(the list, the roster and the images as one installation leaves them) with nothing of the
installer's own left in the game or the work area.

Where the killed call is the flush that follows a write to the journal, that write may not be on the
disk after a power cut: the journal then also comes back with its last line cut and NUL bytes after
it, and the run after that must end the same way.

    python3 kill_at_calls.py --tool PATH [--rules windows,morphos,amigaos4]

Exit code 77 (a skip) when strace is missing or cannot trace here.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

import install_fixture as fx

KINDS = {
    "rename": ("rename", "renameat", "renameat2"),
    "flush": ("fsync", "fdatasync", "syncfs"),
    "removal": ("unlink", "unlinkat", "rmdir"),
}
CALLS = [c for kind in KINDS.values() for c in kind]
LINE = re.compile(r"^\d+\s+(\w+)\((.*)$")
JOURNAL = "trivelo.trivelo-journal"
FINISHED = "trivelo.trivelo-done"


def trace_command(log, inject=None):
    command = ["strace", "-f", "-qq", "-y", "-o", log, "-e", "trace=write," + ",".join(CALLS)]
    if inject:
        call, n = inject
        command += ["-e", "inject=%s:signal=KILL:when=%d" % (call, n)]
    return command


def traced_calls(log):
    """(call, its arguments) of each traced call, in order."""
    calls = []
    with open(log, errors="replace") as f:
        for line in f:
            m = LINE.match(line)
            if m:
                calls.append((m.group(1), m.group(2)))
    return calls


def tear_journal(game):
    """The journal's last line cut half-way, NUL bytes after it, as a power cut leaves an unflushed
    write."""
    path = os.path.join(game, JOURNAL)
    data = fx.read(path)
    start = data.rstrip(b"\n").rfind(b"\n") + 1
    cut = start + (len(data) - start) // 2
    fx.write(path, data[:cut] + b"\0" * (len(data) - cut + 256))


class Case:
    def __init__(self, base, name, tool_path, rules):
        self.root = os.path.join(base, name)
        self.tool_path = tool_path
        self.tool = fx.Tool(tool_path, rules, (), self.root)
        self.game = os.path.join(self.root, "game")
        self.game_lines = fx.make_game(self.game, rules)
        self.addon = fx.Addon(os.path.join(self.root, "addon"), "Knight", "Knights of Felgrove", 3)
        self.before = fx.e2e.tree_bytes(self.game)

    def copied(self, suffix):
        """The case's folders as they are now, copied beside them."""
        shutil.copytree(self.root, self.root + suffix)
        other = object.__new__(Case)
        other.__dict__.update(self.__dict__)
        other.root = self.root + suffix
        other.tool = fx.Tool(self.tool_path, self.tool.rules, (), other.root)
        other.game = os.path.join(other.root, "game")
        other.addon = self.addon.at(os.path.join(other.root, "addon"))
        return other

    def run_again(self, times):
        """Runs the installation as the player does after the kill, which must leave the add-on
        installed `times` times in all; what is wrong afterwards."""
        code = self.tool.run(self.game, self.addon, os.path.join(self.root, "again"))
        problems = []
        if code != 0:
            problems.append("the run after it ended with code %r: %r" %
                            (code, fx.read(os.path.join(self.root, "again.err"))[-400:]))
        problems += fx.problems_in_game(self.game, self.before, self.game_lines, [self.addon] * times, self.tool.rules)
        for name in fx.leftovers(os.path.join(self.addon.path, "temp"), work_area=True):
            problems.append("left in the add-on's temp: " + name)
        if self.tool.ram and os.path.isdir(os.path.join(self.tool.ram, "T", "Felgrove")):
            for name in fx.leftovers(os.path.join(self.tool.ram, "T", "Felgrove"), work_area=True):
                problems.append("left in RAM:T/Felgrove: " + name)
        return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--rules", default="windows,morphos,amigaos4")
    args = parser.parse_args()
    if shutil.which("strace") is None:
        print("strace is not installed: skipped")
        return 77
    base = tempfile.mkdtemp(prefix="kill-at-calls-")
    failures = 0
    try:
        if subprocess.run(["strace", "-qq", "-o", os.devnull, "true"]).returncode != 0:
            print("strace cannot trace here: skipped")
            return 77
        for rules in args.rules.split(","):
            reference = Case(base, rules + "-reference", args.tool, rules)
            if rules != "windows" and not os.path.exists(reference.tool.program):
                print("%s rules: no program, skipped" % rules)
                continue
            log = os.path.join(base, rules + "-reference.trace")
            code = reference.tool.run(reference.game, reference.addon, os.path.join(reference.root, "run"),
                                      wrapper=trace_command(log))
            if code != 0:
                print("FAILED %s rules: the reference installation ended with code %r" % (rules, code))
                failures += 1
                continue
            # Each call to kill at: (call, n, whether the journal's last write is not yet flushed
            # when the call is a flush, whether the installation had ended: its journal removed).
            points = []
            seen, unflushed, ended = {}, False, False
            for call, arguments in traced_calls(log):
                first = arguments.split(",")[0]
                if call == "write":
                    unflushed = unflushed or ("/" + JOURNAL + ">") in first
                    continue
                seen[call] = seen.get(call, 0) + 1
                flush = call in KINDS["flush"]
                points.append((call, seen[call], flush and unflushed, ended))
                if flush and (call == "syncfs" or ("/" + JOURNAL + ">") in first):
                    unflushed = False
                if call in KINDS["removal"] and "/" + FINISHED + '"' in first:
                    ended = True
            shutil.rmtree(reference.root)
            killed, torn, after_end = 0, 0, 0
            for i, (call, n, journal_unflushed, ended) in enumerate(points):
                case = Case(base, "%s-%d" % (rules, i), args.tool, rules)
                trace = os.path.join(case.root, "kill.trace")
                case.tool.run(case.game, case.addon, os.path.join(case.root, "kill"), wrapper=trace_command(trace, (call, n)))
                if "+++ killed by SIGKILL" not in open(trace, errors="replace").read():
                    failures += 1
                    print("FAILED %s rules: the run was not killed at %s #%d" % (rules, call, n))
                    continue
                killed += 1
                variants = [("", case)]
                if journal_unflushed and os.path.exists(os.path.join(case.game, JOURNAL)):
                    torn_case = case.copied("-torn")
                    tear_journal(torn_case.game)
                    variants.append((", the journal torn", torn_case))
                    torn += 1
                # Killed once the installation had ended (its journal removed, then the last flush or
                # the program's own clean-up): it was complete, and the next run is a second
                # installation, which installs the add-on a second time, as it should.
                after_end += ended
                for label, variant in variants:
                    problems = variant.run_again(2 if ended else 1)
                    if problems:
                        failures += 1
                        print("FAILED %s rules, killed at %s #%d%s: %s" % (rules, call, n, label, "; ".join(problems)),
                              flush=True)
                    shutil.rmtree(variant.root, ignore_errors=True)
            print("%s rules: killed at %d calls (%s), %d of them also with a torn journal, %d after the "
                  "installation had ended" % (rules, killed, ", ".join("%s %d" % (k, sum(1 for p in points if p[0] in v))
                                                                        for k, v in KINDS.items()), torn, after_end),
                  flush=True)
    finally:
        shutil.rmtree(base, ignore_errors=True)
    print("kill at calls: %s" % ("%d failed" % failures if failures else
                                 "every run after a kill left the add-on installed once (twice where the kill "
                                 "came after the installation had ended)"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
