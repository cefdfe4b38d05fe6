"""Games, add-ons and `trivelo install` runs for the tests that start whole installations as
processes (concurrent_installs.py, kill_at_calls.py): a game folder and add-ons with characters and
images of their own, the command line of each rule set, and the check that a game holds exactly the
add-ons installed into it, in order, with nothing of the installer's own left behind.

Rule sets: "windows" runs the `trivelo` program itself (natively the Windows rules on the host's
files, or trivelo.exe under Wine); "morphos" and "amigaos4" run `trivelo-morphos` / `trivelo-amigaos4`
beside it, with the game on an Amiga volume limited to FFS names of 30 characters and RAM: in a host
folder that concurrent runs share, as two installers on one machine share it.
"""

import os
import re
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import e2e_support as e2e  # noqa: E402

PATTERNS = ("perso@_a", "mini@")
GAME_CHARACTERS = 12
# Names an interrupted or running installation may hold in the game folder and its work area.
OWN_NAME = re.compile(r"(^|/)(trivelo\.trivelo-(journal|done|lock)|.*\.trivelo-(new|old)(-[0-9]+)?)$")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def line_end(rules):
    return b"\r\n" if rules == "windows" else b"\n"


def image_name(pattern, number):
    return pattern.replace("@", str(number), 1) + ".png"


def make_game(path, rules, hero="Game hero", characters=GAME_CHARACTERS):
    """A game of `characters` characters with one image each, and an image where an add-on's
    second character goes, which the first installation replaces."""
    lines = ["%s %d;quiz;%d" % (hero, k, k * 7) for k in range(1, characters + 1)]
    write(os.path.join(path, "data", "perso.dta"), e2e.scramble("".join(l + "\n" for l in lines).encode()))
    write(os.path.join(path, "Trivelo.exe" if rules == "windows" else "Trivelo"), b"game program")
    write(os.path.join(path, "texte", "trivelo_lst_ext.txt"), b"Base game" + line_end(rules))
    for k in range(1, characters + 1):
        write(os.path.join(path, "data", image_name("perso@_a", k)), b"game image %d" % k)
    write(os.path.join(path, "data", image_name("mini@", characters + 2)), b"an image of the game" * 100)
    return lines


class Addon:
    """An add-on folder: `characters` characters named after `name`, two patterns, images of
    `image_size` bytes each with bytes of their own."""

    def __init__(self, path, name, title, characters, image_size=20000):
        self.path, self.title = path, title
        self.lines = ["%s %d;felgrove;%d" % (name, k, k * 3) for k in range(1, characters + 1)]
        write(os.path.join(path, "data", "perso.dta"), e2e.scramble("".join(l + "\n" for l in self.lines).encode()))
        write(os.path.join(path, "texte", "trivlo_extension_fichiers.txt"), "".join(p + "\n" for p in PATTERNS).encode())
        write(os.path.join(path, "texte", "trivelo_avatars.msg"), b"01       " + title.encode() + b"\n")
        catalogue = b"".join(b"01    %03d%s\r\n" % (len(b"m%d" % n), b"m%d" % n) for n in range(1, 41))
        write(os.path.join(path, "texte", "trivelo_extension.msg"), catalogue)
        write(os.path.join(path, "data", "install.png"), b"logo")
        os.makedirs(os.path.join(path, "temp"), exist_ok=True)
        self.images = {}
        for k in range(1, characters + 1):
            for pattern in PATTERNS:
                name = image_name(pattern, k)
                seed = ("%s-%s-" % (path, name)).encode()
                self.images[(pattern, k)] = (seed * (image_size // len(seed) + 1))[:image_size]
                write(os.path.join(path, "data", name), self.images[(pattern, k)])


    def at(self, path):
        """The same add-on as found in another folder (whose files are already there)."""
        other = object.__new__(Addon)
        other.__dict__.update(self.__dict__)
        other.path = path
        return other

    def copy(self, path):
        """The same add-on in another folder, as a player who unpacked it twice has it."""
        shutil.copytree(self.path, path)
        return self.at(path)


class Tool:
    """How one rule set's installation is started."""

    def __init__(self, tool, rules, emulator=(), root=None):
        self.rules, self.emulator, self.root = rules, list(emulator), root
        folder = os.path.dirname(os.path.abspath(tool))
        if rules == "windows":
            self.program = os.path.abspath(tool)
        else:
            self.program = os.path.join(folder, "trivelo-" + rules)
        self.ram = os.path.join(root, "ram") if root else None

    def host_or_wine(self, path):
        if self.emulator:
            return "Z:" + os.path.abspath(path).replace("/", "\\")
        return os.path.abspath(path)

    def command(self, game, addon):
        if self.rules == "windows":
            return self.emulator + [self.program, "install", "--game", self.host_or_wine(game), "--addon",
                                    self.host_or_wine(addon.path), "--language", "1"]
        # The game on the volume Games:, whose host folder is the test's root.
        relative = os.path.relpath(os.path.abspath(game), self.root).replace(os.sep, "/")
        return self.emulator + [self.program, "install", "--rules", self.rules, "--game", "Games:" + relative,
                                "--addon", addon.path, "--language", "1"]

    def environment(self):
        env = {k: v for k, v in os.environ.items() if not k.startswith("TRIVELO_AMIGA_")}
        if self.rules != "windows":
            os.makedirs(self.ram, exist_ok=True)
            env["TRIVELO_AMIGA_VOLUMES"] = "RAM=%s;Games=%s" % (self.ram, self.root)
            env["TRIVELO_AMIGA_FFS"] = "Games"
        return env

    def start(self, game, addon, out, wrapper=()):
        """Starts an installation; its output goes to files (never a pipe: Wine's helpers keep one
        open)."""
        stdout = open(out + ".out", "wb")
        stderr = open(out + ".err", "wb")
        env = self.environment()
        if wrapper:
            # A program built with the leak checker cannot run it while it is traced.
            env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "") + ":detect_leaks=0"
        try:
            return subprocess.Popen(list(wrapper) + self.command(game, addon), cwd=addon.path, env=env,
                                    stdin=subprocess.DEVNULL, stdout=stdout, stderr=stderr)
        finally:
            stdout.close()
            stderr.close()

    def run(self, game, addon, out, wrapper=(), timeout=600):
        proc = self.start(game, addon, out, wrapper)
        proc.wait(timeout=timeout)
        return proc.returncode


def read(path):
    with open(path, "rb") as f:
        return f.read()


def plain_lines(data):
    return [l.rstrip(b"\r").decode("latin-1") for l in data.split(b"\n") if l != b""]


def problems_in_game(game, before, game_lines, installed, rules):
    """What is wrong with the game folder, which must hold exactly `installed` (add-ons, in the
    order they were installed) on top of `before`; an empty list when all is right."""
    problems = []
    now = e2e.tree_bytes(game)
    expected_images = {}
    offset = len(game_lines)
    for addon in installed:
        for k in range(1, len(addon.lines) + 1):
            for pattern in PATTERNS:
                expected_images["data/" + image_name(pattern, offset + k)] = addon.images[(pattern, k)]
        offset += len(addon.lines)
    roster = plain_lines(e2e.scramble(now.get("data/perso.dta", b"")))
    want_roster = list(game_lines)
    for addon in installed:
        want_roster += addon.lines
    if roster != want_roster:
        problems.append("roster of %d lines, not the game's %d and then %s" %
                        (len(roster), len(game_lines), " + ".join(str(len(a.lines)) for a in installed) or "nothing"))
    titles = plain_lines(now.get("texte/trivelo_lst_ext.txt", b""))
    if titles != ["Base game"] + [a.title for a in installed]:
        problems.append("list of installed add-ons %r" % titles)
    for name in sorted(set(now) | set(before) | set(expected_images)):
        if name in ("data/perso.dta", "texte/trivelo_lst_ext.txt"):
            continue
        want = expected_images.get(name, before.get(name))
        if now.get(name) != want:
            what = "missing" if name not in now else "left behind" if want is None else "not as it should be"
            problems.append("%s %s" % (name, what))
    return problems


def leftovers(folder, work_area=False):
    """Files of the installer's own (journal, lock, staged or set-aside files) left in a folder
    tree; in a work area (an add-on's temp folder, RAM:) any file at all."""
    names = []
    for path, _, files in os.walk(folder):
        names += [os.path.relpath(os.path.join(path, f), folder).replace(os.sep, "/") for f in files]
    return sorted(n for n in names if work_area or OWN_NAME.search(n))
