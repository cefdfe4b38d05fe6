"""Two installations at once, started as a player or a script starts them: `trivelo install` of
each rule set, twice in parallel, over many rounds.

  - two add-ons into one game;
  - one add-on twice into one game;
  - two copies of one add-on into two games.

Every round must end with both installed one after the other, or one installed and the other
refused at once with the installer's message that another installation is running: never a mix,
never a character or image lost or doubled, nothing of the installer's own left in the game, its
add-ons' temp folders or RAM:; and an installation made afterwards goes through.

    python3 concurrent_installs.py --tool PATH [--rules windows,morphos,amigaos4] [--rounds N]
                                   [--emulator WORD ...]
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

import install_fixture as fx

REFUSED = b"Another installation is running"


class Round:
    def __init__(self, tool, root, scenario, characters):
        self.tool, self.root, self.scenario = tool, root, scenario
        rules = tool.rules
        self.games = [os.path.join(root, "game1"), os.path.join(root, "game2")]
        self.game_lines = [fx.make_game(self.games[0], rules), fx.make_game(self.games[1], rules, "Other hero", 9)]
        self.before = [fx.e2e.tree_bytes(g) for g in self.games]
        knights = fx.Addon(os.path.join(root, "knights"), "Knight", "Knights of Felgrove", characters)
        squires = fx.Addon(os.path.join(root, "squires"), "Squire", "Squires of Felgrove", characters - 2)
        if scenario == "two add-ons, one game":
            self.runs = [(0, knights), (0, squires)]
        elif scenario == "one add-on twice, one game":
            self.runs = [(0, knights), (0, knights)]
        else:
            self.runs = [(0, knights), (1, knights.copy(os.path.join(root, "knights-copy")))]
        self.addons = {id(a): a for _, a in self.runs}

    def play(self, delay):
        procs = []
        for i, (game, addon) in enumerate(self.runs):
            if i == 1 and delay > 0:
                time.sleep(delay)
            procs.append(self.tool.start(self.games[game], addon, os.path.join(self.root, "run%d" % i)))
        for proc in procs:
            proc.wait(timeout=600)
        return [proc.returncode for proc in procs]

    def check(self, codes):
        problems, installed = [], [[], []]
        outcome = []
        for i, ((game, addon), code) in enumerate(zip(self.runs, codes)):
            err = fx.read(os.path.join(self.root, "run%d.err" % i))
            if code == 0:
                outcome.append("installed")
            elif code == 1 and REFUSED in err:
                outcome.append("refused")
            else:
                problems.append("run %d ended with code %r: %r" % (i, code, err[-400:]))
                outcome.append("failed")
        if "installed" not in outcome:
            problems.append("neither was installed")
        # The order in which the installed ones went is the roster's.
        for g in range(2):
            mine = [a for (game, a), o in zip(self.runs, outcome) if game == g and o == "installed"]
            if len(mine) == 2 and mine[0] is not mine[1]:
                roster = fx.plain_lines(fx.e2e.scramble(fx.read(os.path.join(self.games[g], "data", "perso.dta"))))
                first = roster[len(self.game_lines[g])] if len(roster) > len(self.game_lines[g]) else ""
                if first != mine[0].lines[0]:
                    mine.reverse()
            installed[g] = mine
            for p in fx.problems_in_game(self.games[g], self.before[g], self.game_lines[g], mine, self.tool.rules):
                problems.append("game%d: %s" % (g + 1, p))
        for addon in self.addons.values():
            for name in fx.leftovers(os.path.join(addon.path, "temp"), work_area=True):
                problems.append("left in %s/temp: %s" % (os.path.basename(addon.path), name))
        if self.tool.ram and os.path.isdir(os.path.join(self.tool.ram, "T", "Felgrove")):
            for name in fx.leftovers(os.path.join(self.tool.ram, "T", "Felgrove"), work_area=True):
                problems.append("left in RAM:T/Felgrove: " + name)
        # And the next installation goes through.
        if not problems:
            game, addon = self.runs[0]
            code = self.tool.run(self.games[game], addon, os.path.join(self.root, "next"))
            if code != 0:
                problems.append("the next installation ended with code %r" % code)
            else:
                for p in fx.problems_in_game(self.games[game], self.before[game], self.game_lines[game],
                                             installed[game] + [addon], self.tool.rules):
                    problems.append("after the next installation: " + p)
        return "/".join(outcome), problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True)
    parser.add_argument("--rules", default="windows,morphos,amigaos4")
    parser.add_argument("--rounds", type=int, default=int(os.environ.get("TRIVELO_CONCURRENT_ROUNDS", "10")))
    parser.add_argument("--emulator", action="append", default=[])
    # More characters make an installation last longer than the start of a program, which under
    # Wine is slower and held back while another starts, so that the two runs overlap.
    parser.add_argument("--characters", type=int, default=7)
    args = parser.parse_args()
    emulator = [w for w in args.emulator if w]
    base = tempfile.mkdtemp(prefix="concurrent-installs-")
    failures = 0
    try:
        for rules in args.rules.split(","):
            if rules != "windows" and not os.path.exists(os.path.join(os.path.dirname(os.path.abspath(args.tool)),
                                                                      "trivelo-" + rules)):
                print("%s rules: no program, skipped" % rules)
                continue
            # How long one installation takes, to start the second one at moments across it.
            root = os.path.join(base, rules + "-reference")
            tool = fx.Tool(args.tool, rules, emulator, root)
            reference = Round(tool, root, "two add-ons, one game", args.characters)
            began = time.monotonic()
            if tool.run(reference.games[0], reference.runs[0][1], os.path.join(root, "reference")) != 0:
                print("FAILED %s rules: the reference installation failed: %r" %
                      (rules, fx.read(os.path.join(root, "reference.err"))[-400:]))
                failures += 1
                continue
            duration = time.monotonic() - began
            shutil.rmtree(root)
            tally = {}
            for scenario in ("two add-ons, one game", "one add-on twice, one game", "two copies of one add-on, two games"):
                for n in range(args.rounds):
                    root = os.path.join(base, "%s-%d" % (rules, n))
                    tool = fx.Tool(args.tool, rules, emulator, root)
                    round_ = Round(tool, root, scenario, args.characters)
                    delay = duration * (n % 5) / 4.0
                    outcome, problems = round_.check(round_.play(delay))
                    tally[(scenario, outcome)] = tally.get((scenario, outcome), 0) + 1
                    if problems:
                        failures += 1
                        print("FAILED %s rules, %s, round %d (second started after %.2f s): %s" %
                              (rules, scenario, n, delay, "; ".join(problems)), flush=True)
                    shutil.rmtree(root, ignore_errors=True)
            print("%s rules (one installation %.2f s): %s" % (
                rules, duration, ", ".join("%s %s: %d" % (s, o, c) for (s, o), c in sorted(tally.items()))), flush=True)
    finally:
        shutil.rmtree(base, ignore_errors=True)
    print("concurrent installations: %s" % ("%d rounds failed" % failures if failures else "every round sound"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
