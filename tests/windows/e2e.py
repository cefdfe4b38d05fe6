#!/usr/bin/env python3
"""End-to-end scenarios of the Windows installer under Wine, on a virtual display.

Each scenario copies the sample add-on and the sample game afresh, starts the installer in the
add-on's copy as a player would, and drives it from outside with our automation program (a Win32
console program run under the same Wine). Afterwards the game's files are checked.

    e2e.py --installer EXE --automation EXE --roster-dump EXE --work DIR [--examples DIR]
           [--only NAME ...] [--screenshots DIR]

Without a display it runs itself under xvfb-run. Exit code 77 means "skipped": this machine can
run the build's programs only through a slow emulator (32-bit code without native support).
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import e2e_support as support  # noqa: E402

# The sample add-on as the Windows deliverable reads it: the Windows build of examples/source.
SAMPLE_ADDON = "addon-windows"
SCREEN1_CONTROLS = 13  # logo, panel, 3 information lines, label, field, browse, frame, row, 2 buttons, gauge
SCREEN2_CONTROLS = 8   # logo, panel, done line, frame, row, 2 buttons, gauge
PANEL = "TriveloExtensionPanel"
GAUGE = "msctls_progress32"


def screen1_layout(m):
    """Every control of screen 1 at 96 DPI: class, text (None: any) and rectangle in its parent."""
    return [("Static", b"", (0, 0, 440, 120)),  # the logo
            (PANEL, b"", (5, 130, 430, 90)),
            ("Static", m(4), (5, 10, 430, 24)), ("Static", m(5), (5, 22, 430, 24)), ("Static", m(6), (5, 34, 430, 24)),
            ("Static", m(7), (5, 64, 80, 24)),
            ("Edit", None, (90, 58, 298, 24)),
            ("Button", b"", (393, 55, 28, 30)),
            ("Button", m(8), (5, 130, 430, 90)),
            (PANEL, b"", (5, 228, 430, 24)),
            ("Button", m(2), (0, 0, 102, 24)), (GAUGE, b"", (107, 0, 216, 24)), ("Button", m(3), (328, 0, 102, 24))]


def screen2_layout(m):
    return [("Static", b"", (0, 0, 440, 120)),
            (PANEL, b"", (5, 130, 430, 35)),
            ("Static", m(11), (5, 10, 430, 24)),
            ("Button", m(37), (5, 130, 430, 35)),
            (PANEL, b"", (5, 175, 430, 24)),
            ("Button", m(2), (0, 0, 102, 24)), (GAUGE, b"", (107, 0, 216, 24)), ("Button", m(12), (328, 0, 102, 24))]


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


def pe_machine(path):
    with open(path, "rb") as f:
        data = f.read(4096)
    offset = struct.unpack_from("<I", data, 0x3C)[0]
    if data[offset:offset + 4] != b"PE\0\0":
        fail(path + " is not a Windows program")
    machine = struct.unpack_from("<H", data, offset + 4)[0]
    return {0x14C: "i386", 0x8664: "amd64"}.get(machine, hex(machine))


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def escape(data):
    """Bytes as a line of the automation script."""
    out = []
    for b in data:
        if 0x20 <= b < 0x7F and b != 0x5C:
            out.append(chr(b))
        else:
            out.append("\\x%02X" % b)
    return "".join(out)


def read_lines(path):
    with open(path, "rb") as f:
        return read_lines_from_bytes(f.read())


class Addon:
    """The texts of an add-on folder for one language."""

    def __init__(self, folder, language):
        self.messages = [b""]
        for line in read_lines(os.path.join(folder, "texte", "trivelo_extension.msg")):
            if support.number_field(line[0:2]) != language:
                continue
            length = support.number_field(line[6:9])
            self.messages.append(line[9:9 + max(length, 0)])
        self.title = None
        for line in read_lines(os.path.join(folder, "texte", "trivelo_avatars.msg")):
            if support.number_field(line[0:2]) == language:
                self.title = line.rstrip(support.BLANKS)[9:]
                break
        self.patterns = [p.rstrip(support.BLANKS)
                         for p in read_lines(os.path.join(folder, "texte", "trivlo_extension_fichiers.txt"))]

    def msg(self, n):
        return self.messages[n] if n < len(self.messages) else b""

    def window_title(self):
        return self.msg(1) + (b" " + self.title if self.title is not None else b"")


def avatar_name(pattern, number):
    at = pattern.find(b"@")
    digits = str(number).encode()
    return pattern + digits if at < 0 else pattern[:at] + digits + pattern[at + 1:]


class Wine:
    """Runs Windows programs through scripts/wine-run, in one prefix."""

    def __init__(self, wine_run, prefix):
        self.prefix = prefix
        self.command = [wine_run, "--prefix", prefix]
        self.env = dict(os.environ)

    def run(self, program, *arguments):
        return self.command + [program] + list(arguments)

    def finish(self):
        subprocess.run(self.command + ["--stop"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


class Runner:
    def __init__(self, args, wine):
        self.args = args
        self.wine = wine
        self.examples = args.examples
        self.screenshots = args.screenshots
        os.makedirs(self.screenshots, exist_ok=True)
        self.failures = []
        self.passed = 0

    def fresh_copy(self, name):
        run = os.path.join(self.args.work, "run", name)
        shutil.rmtree(run, ignore_errors=True)
        shutil.copytree(os.path.join(self.examples, SAMPLE_ADDON), os.path.join(run, "addon"))
        shutil.copytree(os.path.join(self.examples, "game"), os.path.join(run, "game"))
        os.makedirs(os.path.join(run, "addon", "temp"), exist_ok=True)
        os.makedirs(os.path.join(run, "sync"), exist_ok=True)
        return run

    def mark(self, what):
        print("  %6.1f s  %s" % (time.time() - self.started, what), flush=True)

    def roster(self, path):
        done = subprocess.run(self.wine.run(self.args.roster_dump, windows_path(path)), env=self.wine.env,
                              stdin=subprocess.DEVNULL, capture_output=True, timeout=300)
        self.mark("roster " + os.path.basename(os.path.dirname(os.path.dirname(path))))
        if done.returncode != 0:
            raise AssertionError("cannot read the roster " + path + ": " + done.stderr.decode(errors="replace"))
        return read_lines_from_bytes(done.stdout)

    def drive(self, run, steps, locale="C.UTF-8", pauses=None, installer=None, env_extra=None):
        """Runs the installer (the build's, or INSTALLER) and the automation script; returns the
        installer's exit code and the automation's output."""
        pauses = pauses or {}
        problems = []
        env = dict(self.wine.env)
        env["LC_ALL"] = locale
        env["LANG"] = locale
        env.update(env_extra or {})
        script = os.path.join(run, "steps.txt")
        sync = os.path.join(run, "sync")
        steps = ["pause " + escape(windows_path(os.path.join(sync, step[6:])).encode()) if step.startswith("pause ") else step
                 for step in steps]
        with open(script, "w", encoding="latin-1", newline="\n") as f:
            f.write("\n".join(steps) + "\n")
        self.mark("start")
        installer = subprocess.Popen(self.wine.run(installer or self.args.installer), cwd=os.path.join(run, "addon"), env=env,
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        log_path = os.path.join(run, "automation.log")
        with open(log_path, "wb") as log:
            automation = subprocess.Popen(self.wine.run(self.args.automation, windows_path(script)), cwd=run,
                                          env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
            deadline = time.time() + 600
            while automation.poll() is None:
                if time.time() > deadline:
                    automation.kill()
                    break
                for name in os.listdir(os.path.join(run, "sync")):
                    if not name.endswith(".ready"):
                        continue
                    point = name[:-len(".ready")]
                    os.remove(os.path.join(run, "sync", name))
                    action = pauses.get(point)
                    if action is not None:
                        try:
                            action()
                        except AssertionError as error:
                            problems.append(str(error))
                    with open(os.path.join(run, "sync", point + ".done"), "w") as done:
                        done.write("done\n")
                time.sleep(0.2)
        self.mark("automation ended")
        with open(log_path, "rb") as log:
            output = log.read().decode("latin-1")
        try:
            code = installer.wait(timeout=60)
        except subprocess.TimeoutExpired:
            # The launcher is a script: killing it leaves the Windows process alive, and its window
            # would be found by the next scenario. Stopping the Wine server ends every process.
            installer.kill()
            self.wine.finish()
            code = None
        self.mark("installer ended")
        if automation.returncode != 0:
            raise AssertionError("automation failed:\n" + output)
        if problems:
            raise AssertionError("\n".join(problems))
        if code is None:
            raise AssertionError("the installer did not end:\n" + output)
        return code, output

    def screenshot(self, name):
        def take():
            path = os.path.join(self.screenshots, name + ".png")
            subprocess.run(["import", "-window", "root", path], check=False, timeout=60)
            print("  screenshot " + path, flush=True)
            return path
        return take

    def set_dpi(self, dpi):
        """Sets the display scale of the programs started from now on (LogPixels)."""
        run = os.path.join(self.args.work, "run", "dpi")
        os.makedirs(run, exist_ok=True)
        script = os.path.join(run, "dpi.txt")
        with open(script, "w") as f:
            f.write("dpi %d\n" % dpi)
        done = subprocess.run(self.wine.run(self.args.automation, windows_path(script)), env=self.wine.env,
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=300)
        if done.returncode != 0:
            raise AssertionError("cannot set the display scale to %d DPI" % dpi)

    def scenario(self, name, function):
        if self.args.only and name not in self.args.only:
            return
        print("[ RUN  ] " + name, flush=True)
        started = self.started = time.time()
        try:
            function()
        except AssertionError as error:
            self.failures.append(name)
            print(str(error), flush=True)
            print("[ FAIL ] %s (%.0f s)" % (name, time.time() - started), flush=True)
            return
        self.passed += 1
        print("[  OK  ] %s (%.0f s)" % (name, time.time() - started), flush=True)


def read_lines_from_bytes(data):
    return data.replace(b"\r\n", b"\n").replace(b"\r", b"\n").split(b"\n")[:-1] if data else []


def png_header(width, height):
    """The start of a PNG declaring WIDTH x HEIGHT pixels (RGBA, 8 bits a sample), and its end."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0" * 4096)) + \
        chunk(b"IEND", b"")


def first_line_of(addon, name, language):
    """Index of the first line of a text file of the add-on that is in the given language."""
    for n, line in enumerate(read_lines(os.path.join(addon, "texte", name))):
        if support.number_field(line[0:2]) == language:
            return n
    return -1


def rewrite_lines(path, change):
    """Rewrites a text file line by line, keeping its line ends; CHANGE(index, line) gives the new
    line, or None to drop it."""
    with open(path, "rb") as f:
        data = f.read()
    out = []
    for n, line in enumerate(data.splitlines(keepends=True)):
        text = line.rstrip(b"\r\n")
        new = change(n, text)
        if new is not None:
            out.append(new + line[len(text):])
    with open(path, "wb") as f:
        f.write(b"".join(out))


def read_source_texts(manifest, language):
    """The texts of one language of an add-on source's manifest (addon.toml), by their names."""
    import tomllib
    with open(manifest, "rb") as f:
        return tomllib.load(f)[language]


def check(condition, message):
    if not condition:
        raise AssertionError(message)


class Layout:
    """What the automation's layout step wrote: the window, its client size, the dialog background
    colour and every control (class, text as the script writes it, rectangle in its parent, screen
    position)."""

    def __init__(self, path):
        self.controls = []
        with open(path, "rb") as f:
            for line in f.read().decode("latin-1").splitlines():
                if line.startswith("control\t"):
                    _, kind, text, box, screen = line.split("\t")
                    self.controls.append((kind, text, tuple(int(v) for v in box.split()),
                                          tuple(int(v) for v in screen.split())))
                else:
                    name, *values = line.split()
                    setattr(self, name, tuple(int(v) for v in values))

    def logo(self):
        """Screen position and size of the logo: the static control without text at (0, 0)."""
        for kind, text, box, screen in self.controls:
            if kind.lower() == "static" and text == "" and box[:2] == (0, 0):
                return screen + box[2:]
        raise AssertionError("no logo control in the layout")


def check_layout(layout, expected, dpi, tolerance):
    """Every expected control (class, text, 96-DPI rectangle) is there, at dpi / 96 times its
    rectangle (within TOLERANCE pixels on every side), and there is no other control."""
    left = list(layout.controls)
    for kind, text, box in expected:
        want = tuple(v * dpi / 96 for v in box)
        found = None
        for control in left:
            if control[0].lower() != kind.lower() or (text is not None and control[1] != escape(text)):
                continue
            if all(abs(got - w) <= tolerance for got, w in zip(control[2], want)):
                found = control
                break
        check(found is not None, "no %s %r at %r (x%.2f of %r) among %r" % (kind, text, want, dpi / 96, box, left))
        left.remove(found)
    check(not left, "controls that should not be there: %r" % left)


def chain(*actions):
    """One pause action made of several."""
    def action():
        for a in actions:
            a()
    return action


def window_at(layout_path, x, y):
    """A pause action: the window's top-left corner is at (x, y)."""
    def action():
        window = Layout(layout_path).window
        check(window[:2] == (x, y), "the window is at %r, expected (%d, %d)" % (window[:2], x, y))
    return action


def big_addon(addon, characters):
    """Turns an add-on folder into one of CHARACTERS characters: a roster line and, for every
    pattern, an image of each (the sample add-on's images used in turn)."""
    lines = b"".join(b"Keeper %d;%d;Lighthouse %d;Counts the waves\n" % (k, 20 + k % 50, k)
                     for k in range(1, characters + 1))
    with open(os.path.join(addon, "data", "perso.dta"), "wb") as f:
        f.write(support.scramble(lines))
    data = os.path.join(addon, "data")
    for pattern in read_lines(os.path.join(addon, "texte", "trivlo_extension_fichiers.txt")):
        pattern = pattern.rstrip(support.BLANKS)
        if not pattern:
            continue
        for k in range(1, characters + 1):
            source = os.path.join(data, avatar_name(pattern, (k - 1) % 3 + 1).decode("latin-1") + ".png")
            target = os.path.join(data, avatar_name(pattern, k).decode("latin-1") + ".png")
            if k > 3:
                shutil.copyfile(source, target)


def region_rgb(path, x, y, width, height):
    """The RGB bytes of a rectangle of a screenshot."""
    return subprocess.run(["convert", path, "+repage", "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
                           "-depth", "8", "rgb:-"], capture_output=True, check=True, timeout=120).stdout


def picture_rgb(path, face, width, height):
    """A picture file laid over the dialog background colour, scaled to WIDTH x HEIGHT (when that is
    not its size) with a triangle filter."""
    command = ["convert", path, "-background", "rgb(%d,%d,%d)" % face, "-flatten"]
    command += ["-filter", "Triangle", "-resize", "%dx%d!" % (width, height)]
    return subprocess.run(command + ["-depth", "8", "rgb:-"], capture_output=True, check=True, timeout=120).stdout


def check_logo(screenshot, layout, picture, exact):
    """The logo on the screen is the add-on's picture: pixel for pixel (within the rounding of the
    alpha blending) when EXACT, else close to the picture scaled smoothly to the logo's size."""
    x, y, width, height = layout.logo()
    shown = region_rgb(screenshot, x, y, width, height)
    want = picture_rgb(picture, layout.face, width, height)
    check(len(shown) == len(want) == width * height * 3, "the logo region cannot be read from %s" % screenshot)
    differences = [abs(a - b) for a, b in zip(shown, want)]
    if exact:
        worst = max(differences)
        check(worst <= 2, "the logo differs from the picture by up to %d in a colour (%s)" % (worst, screenshot))
    else:
        mean = sum(differences) / len(differences)
        check(mean <= 4, "the logo differs from the smoothly scaled picture by %.1f on average (%s)" % (mean, screenshot))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--installer", required=True)
    parser.add_argument("--automation", required=True)
    parser.add_argument("--roster-dump", required=True)
    parser.add_argument("--tool", help="the Windows build of the trivelo command line: its install is "
                                       "compared byte for byte with the installer's")
    parser.add_argument("--work", required=True)
    parser.add_argument("--examples", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                                           "examples"))
    parser.add_argument("--screenshots")
    parser.add_argument("--prefix", help="Wine prefix (default: WORK/wine-prefix)")
    parser.add_argument("--only", nargs="*")
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    args.installer = os.path.abspath(args.installer)
    args.automation = os.path.abspath(args.automation)
    args.roster_dump = os.path.abspath(args.roster_dump)
    args.tool = os.path.abspath(args.tool) if args.tool else None
    args.examples = os.path.abspath(args.examples)
    args.screenshots = os.path.abspath(args.screenshots or os.path.join(args.work, "screenshots"))
    for path in (args.installer, args.automation, args.roster_dump):
        if not os.path.exists(path):
            fail("missing " + path)
    if not os.path.isdir(os.path.join(args.examples, SAMPLE_ADDON)) or not os.path.isdir(os.path.join(args.examples, "game")):
        print("SKIP: no sample add-on and game under " + args.examples)
        sys.exit(77)

    machine = pe_machine(args.installer)
    if not os.path.exists("/usr/lib/wine/wine64" if machine == "amd64" else "/usr/lib/wine/wine") or \
            shutil.which("xvfb-run") is None:
        print("SKIP: Wine or xvfb-run is missing (scripts/setup.sh installs them)")
        sys.exit(77)
    if not os.environ.get("DISPLAY"):
        # A virtual display for the whole run.
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24", sys.executable] + sys.argv)

    here = os.path.dirname(os.path.abspath(__file__))
    wine = Wine(os.path.join(here, "..", "..", "scripts", "wine-run"),
                os.path.abspath(args.prefix or os.path.join(args.work, "wine-prefix")))
    runner = Runner(args, wine)
    runner.machine = machine
    try:
        run_scenarios(runner)
    finally:
        wine.finish()
    print("%d passed, %d failed" % (runner.passed, len(runner.failures)))
    sys.exit(1 if runner.failures else 0)


def have_locale(name):
    listed = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower().split()
    return name.lower().replace("utf-8", "utf8") in listed


def run_scenarios(r):
    # A run cut short at 144 DPI would leave the prefix there.
    r.set_dpi(96)
    english = Addon(os.path.join(r.examples, SAMPLE_ADDON), 1)
    m = english.msg
    title = escape(english.window_title())
    t = lambda n: escape(m(n))

    def check_installed(run, game_before, addon_roster, installs=1):
        game = os.path.join(run, "game")
        addon = os.path.join(run, "addon")
        c = len(game_before)
        n = len(addon_roster)
        strip = bytes(range(0, 33))
        want = [line.rstrip(strip) for line in game_before] + [line.rstrip(strip) for line in addon_roster] * installs
        got = r.roster(os.path.join(game, "data", "perso.dta"))
        check(got == want, "game roster after the installation: %d lines, expected %d" % (len(got), len(want)))
        titles = read_lines(os.path.join(game, "texte", "trivelo_lst_ext.txt"))
        check(titles[-installs:] == [english.title] * installs,
              "last lines of the add-on list: %r, expected the title %r" % (titles[-installs:], english.title))
        copied = 0
        for round_ in range(installs):
            for k in range(1, n + 1):
                for pattern in english.patterns:
                    source = os.path.join(addon, "data", avatar_name(pattern, k).decode("latin-1") + ".png")
                    target = os.path.join(game, "data",
                                          avatar_name(pattern, c + round_ * n + k).decode("latin-1") + ".png")
                    if not os.path.exists(source):
                        continue
                    check(os.path.exists(target), "image %s was not copied" % target)
                    with open(source, "rb") as a, open(target, "rb") as b:
                        check(a.read() == b.read(), "image %s differs from its source" % target)
                    copied += 1
        check(copied > 0, "no image was copied")
        left = [name for name in os.listdir(os.path.join(addon, "temp")) if name.lower().startswith("perso")]
        check(not left, "work files left in temp: %r" % left)
        return copied

    class LayoutFiles:
        """The layout files of one run: the step that writes one, and the pause action that checks
        it (and the logo on a screenshot taken then) against a screen's 96-DPI layout."""

        def __init__(self, run):
            self.run = run

        def path(self, name):
            return os.path.join(self.run, "layout_%s.txt" % name)

        def step(self, name):
            return escape(windows_path(self.path(name)).encode())

        def check(self, name, screen, dpi, screenshot):
            """Screen 1 or 2 at that DPI: its client area, its controls and its logo."""
            def action():
                layout = Layout(self.path(name))
                width, height = (440, 270) if screen == 1 else (440, 215)
                check(layout.client == (width * dpi // 96, height * dpi // 96),
                      "client area %r at %d DPI" % (layout.client, dpi))
                expected = screen1_layout(m) if screen == 1 else screen2_layout(m)
                check_layout(layout, expected, dpi, 0 if dpi == 96 else 1)
                check_logo(screenshot(), layout, os.path.join(r.examples, SAMPLE_ADDON, "data", "install.png"), dpi == 96)
            return action

    # A full installation, the done screen, Back, the folder browser and the close box.
    def install():
        run = r.fresh_copy("install")
        game = os.path.join(run, "game")
        game_path = escape(windows_path(game).encode())
        before = r.roster(os.path.join(game, "data", "perso.dta"))
        addon_roster = r.roster(os.path.join(run, "addon", "data", "perso.dta"))
        layouts = LayoutFiles(run)
        code, _ = r.drive(run, [
            "window " + title,
            "client 440 270",
            "gauge 5",
            "controls %d" % SCREEN1_CONTROLS,
            "static " + t(8), "static " + t(4), "static " + t(5), "static " + t(6), "static " + t(7),
            "field ",
            "layout " + layouts.step("screen1"),
            "pause screen1",
            # Tab and Shift+Tab walk the focus through the controls that take it, in creation order.
            "key tab", "focus <edit>",
            "key tab", "focus <browse>",
            "key tab", "focus " + t(2),
            "key tab", "focus " + t(3),
            "key shift-tab", "focus " + t(2),
            # The left button does nothing on screen 1.
            "click " + t(2), "sleep 500", "gauge 5", "static " + t(4),
            "type " + game_path,
            "click " + t(3),
            "static " + t(11),
            "static " + t(37),
            "gauge 100",
            "client 440 215",
            "controls %d" % SCREEN2_CONTROLS,
            "nostatic " + t(4),
            "enabled " + t(2) + " || 1", "enabled " + t(12) + " || 1",
            "layout " + layouts.step("screen2"),
            "pause screen2",
            "click " + t(2),
            "static " + t(4),
            "field " + game_path,
            "gauge 5",
            "client 440 270",
            # The folder browser opens at the remembered folder; confirming it writes that folder
            # with a backslash at its end.
            "browse",
            "folder-browser ok",
            "field " + game_path + "\\\\",
            "close",
            "gone",
        ], pauses={"screen1": layouts.check("screen1", 1, 96, r.screenshot("screen1")),
                   "screen2": layouts.check("screen2", 2, 96, r.screenshot("screen2"))})
        check(code == 0, "exit code %s" % code)
        check_installed(run, before, addon_roster)
        if r.args.tool:
            # The command line installs the same add-on into another fresh copy of the game: the
            # game folders must hold the same bytes.
            other = r.fresh_copy("install_tool")
            env = dict(r.wine.env, LC_ALL="C.UTF-8", LANG="C.UTF-8")
            done = subprocess.run(r.wine.run(r.args.tool, "install", "--game", windows_path(os.path.join(other, "game"))),
                                  cwd=os.path.join(other, "addon"), env=env, stdin=subprocess.DEVNULL,
                                  capture_output=True, timeout=600)
            r.mark("trivelo install")
            check(done.returncode == 0, "trivelo install: exit code %s: %s" %
                  (done.returncode, done.stdout.decode(errors="replace") + done.stderr.decode(errors="replace")))
            gui, tool = support.tree_bytes(game), support.tree_bytes(os.path.join(other, "game"))
            differ = sorted(name for name in set(gui) | set(tool) if gui.get(name) != tool.get(name))
            check(not differ, "trivelo install and the installer differ in the game folder: %r" % differ[:10])

    # A refused folder keeps screen 1 at 10 and remembers nothing; the right button on the done
    # screen ends the program.
    def refused():
        run = r.fresh_copy("refused")
        game = os.path.join(run, "game")
        game_path = escape(windows_path(game).encode())
        missing = escape(windows_path(os.path.join(run, "no such folder")).encode())
        not_a_game = escape(windows_path(os.path.join(run, "addon")).encode())
        untouched = support.tree_bytes(game)

        def unchanged():
            check(support.tree_bytes(game) == untouched, "a refused attempt changed the game folder")

        before = r.roster(os.path.join(game, "data", "perso.dta"))
        addon_roster = r.roster(os.path.join(run, "addon", "data", "perso.dta"))
        refusal = "message " + t(15) + " || " + t(14)
        code, _ = r.drive(run, [
            "window " + title,
            "type " + missing, "click " + t(3), refusal,
            "gauge 10", "static " + t(4), "enabled " + t(3) + " || 1", "enabled " + t(2) + " || 1",
            "field " + missing,
            "type ", "click " + t(3), refusal, "gauge 10",
            "type    ", "click " + t(3), refusal,
            "type " + not_a_game, "click " + t(3), refusal,
            "pause refused",
            # A cancelled folder browser leaves the field as it was.
            "browse", "folder-browser cancel", "field " + not_a_game,
            "type " + game_path, "click " + t(3),
            "static " + t(11), "gauge 100",
            "click " + t(12),
            "gone",
        ], pauses={"refused": unchanged})
        check(code == 0, "exit code %s" % code)
        check_installed(run, before, addon_roster)

    # A window titled exactly "Trivelo Zelto" blocks the installation; one with a suffix does not.
    # Escape ends the program.
    def running_game():
        run = r.fresh_copy("running_game")
        game = os.path.join(run, "game")
        game_path = escape(windows_path(game).encode())
        missing = escape(windows_path(os.path.join(run, "no such folder")).encode())
        untouched = support.tree_bytes(game)

        def unchanged():
            check(support.tree_bytes(game) == untouched, "the installation ran while the game was running")

        before = r.roster(os.path.join(game, "data", "perso.dta"))
        addon_roster = r.roster(os.path.join(run, "addon", "data", "perso.dta"))
        code, _ = r.drive(run, [
            "window " + title,
            "game-window Trivelo Zelto",
            "type " + game_path, "click " + t(3),
            "message " + t(15) + " || " + t(23),
            "gauge 10", "static " + t(4),
            "pause blocked",
            # The blocked folder is remembered; a refused one is not: the folder browser opens at
            # the game folder, and confirming it gives that folder with a backslash.
            "type " + missing, "click " + t(3), "message " + t(15) + " || " + t(14),
            "browse", "folder-browser ok", "field " + game_path + "\\\\",
            "close-game-windows",
            "game-window Trivelo Zelto - Demo",
            "click " + t(3),
            "static " + t(11), "gauge 100",
            "close-game-windows",
            "key escape",
            "gone",
        ], pauses={"blocked": unchanged})
        check(code == 0, "exit code %s" % code)
        check_installed(run, before, addon_roster)

    # Both pictures are needed: a missing, undecodable or oversized one ends the program after a
    # message box, with exit code 0.
    def picture_failures():
        body = (b"[Trivelo Zelto / Add-on install] Can't add logo image "
                b"(data\\install.png ou data\\file_select.png)!")
        box = "message " + escape(b"[Trivelo Zelto / Add-on install]") + " || " + escape(body)
        cases = (("missing", "file_select.png", None),
                 ("damaged", "install.png", b"\x89PNG\r\n\x1a\nnot really"),
                 ("huge", "install.png", png_header(30000, 30000)))
        for label, broken, damage in cases:
            run = r.fresh_copy("picture_" + label)
            path = os.path.join(run, "addon", "data", broken)
            os.remove(path)
            if damage is not None:
                with open(path, "wb") as f:
                    f.write(damage)
            code, _ = r.drive(run, [box, "sleep 500"])
            check(code == 0, "exit code %s after the picture failure (%s)" % (code, broken))

    # The installer's own window bears the game's title when message 1 is the game's name and no
    # title line is in the user's language: that window is not a running game.
    def own_title():
        run = r.fresh_copy("own_title")
        addon = os.path.join(run, "addon")
        game = os.path.join(run, "game")
        first_english = first_line_of(addon, "trivelo_extension.msg", 1)
        rewrite_lines(os.path.join(addon, "texte", "trivelo_extension.msg"),
                      lambda n, line: b"01    013Trivelo Zelto" if n == first_english else line)
        rewrite_lines(os.path.join(addon, "texte", "trivelo_avatars.msg"),
                      lambda n, line: None if support.number_field(line[0:2]) == 1 else line)
        titles_before = read_lines(os.path.join(game, "texte", "trivelo_lst_ext.txt"))
        code, _ = r.drive(run, [
            "window Trivelo Zelto",
            "type " + escape(windows_path(game).encode()),
            "click " + t(3),
            "static " + t(11), "gauge 100",
            "click " + t(12),
            "gone",
        ])
        check(code == 0, "exit code %s" % code)
        titles = read_lines(os.path.join(game, "texte", "trivelo_lst_ext.txt"))
        check(len(titles) == len(titles_before) + 1, "the installation did not register the add-on's title")

    def need_locales(names=("fr_BE", "ru_RU", "de_DE", "es_MX")):
        if not all(have_locale(name + ".UTF-8") for name in names):
            # The locales are generated when missing (this needs root).
            for name in names:
                subprocess.run(["localedef", "-i", name, "-f", "UTF-8", name + ".UTF-8"], check=False)
        check(all(have_locale(name + ".UTF-8") for name in names), "the locales %s (UTF-8) are missing" % ", ".join(names))

    # The language comes from the locale: French for fr_BE, with its own title and Latin-1 texts.
    def french():
        need_locales()
        fr = Addon(os.path.join(r.examples, SAMPLE_ADDON), 0)
        f = lambda n: escape(fr.msg(n))
        run = r.fresh_copy("french")
        code, _ = r.drive(run, [
            "window " + escape(fr.window_title()),
            "static " + f(4), "static " + f(8),
            "pause french",
            "click " + f(3),
            "message " + f(15) + " || " + f(14),
            "close", "gone",
        ], locale="fr_BE.UTF-8", pauses={"french": r.screenshot("screen1_french")})
        check(code == 0, "exit code %s" % code)

    # Polish: the Windows build's catalogue holds Polish in cp1250, the code page of a Polish
    # Windows, so the window shows the letters the source has (read back as Unicode), ą and ś
    # included, whose ISO-8859-2 bytes would show as other letters.
    def polish():
        need_locales(("pl_PL",))
        source = read_source_texts(os.path.join(r.examples, "source", "addon.toml"), "polish")
        pl = Addon(os.path.join(r.examples, SAMPLE_ADDON), 8)
        p = lambda n: escape(pl.msg(n))
        u = lambda key: escape(source[key].encode("utf-8"))
        check("ą" in source["explanation-3"], "the sample's Polish explanation-3 has no ą")
        run = r.fresh_copy("polish")
        code, _ = r.drive(run, [
            "window " + escape(pl.window_title()),
            "unicode-static " + u("explanation-3"), "unicode-static " + u("choose-folder-frame"),
            "pause polish",
            "click " + p(3),
            "message " + p(15) + " || " + p(14),
            "close", "gone",
        ], locale="pl_PL.UTF-8", pauses={"polish": r.screenshot("screen1_polish")})
        check(code == 0, "exit code %s" % code)

    # The game folder lies on a small disk that fills up during the installation: message 15 over
    # the installer's own text in the player's language and code page, screen 1 again with the gauge
    # at 10, and the game byte for byte as before. A small tmpfs is the disk (this needs root).
    def full_disk():
        need_locales()
        texts = {
            ("fr_BE.UTF-8", 0): "Le disque qui contient le dossier du jeu est plein :\n{0}\nRien n'a été modifié. "
                                "Libérez de la place et réessayez.",
            ("de_DE.UTF-8", 3): "Der Datenträger mit dem Spielordner ist voll:\n{0}\nEs wurde nichts verändert. "
                                "Bitte geben Sie Speicherplatz frei und versuchen Sie es erneut.",
        }
        for (locale, language), text in texts.items():
            run = r.fresh_copy("full_disk_" + locale[:2])
            game = os.path.join(run, "game")
            shutil.rmtree(game)
            os.makedirs(game)
            if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=2m", "tmpfs", game], capture_output=True).returncode != 0:
                print("  skipped: a tmpfs cannot be mounted here (needs root)", flush=True)
                return
            try:
                shutil.copytree(os.path.join(r.examples, "game"), game, dirs_exist_ok=True)
                disk = os.statvfs(game)
                used = (disk.f_blocks - disk.f_bfree) * disk.f_frsize
                # Room for two more small files: the installation's first files fit, the rest does not.
                subprocess.run(["mount", "-o", "remount,size=%d" % (used + 2 * 4096), game], check=True)
                before = support.tree_bytes(game)
                lang = Addon(os.path.join(r.examples, SAMPLE_ADDON), language)
                g = lambda n: escape(lang.msg(n))
                body = text.replace("{0}", windows_path(game)).encode("cp1252")
                code, _ = r.drive(run, [
                    "window " + escape(lang.window_title()),
                    "type " + escape(windows_path(game).encode()),
                    "click " + g(3),
                    "message " + g(15) + " || " + escape(body),
                    "gauge 10", "static " + g(4), "enabled " + g(3) + " || 1",
                    "close", "gone",
                ], locale=locale)
                check(code == 0, "exit code %s" % code)
                check(support.tree_bytes(game) == before, "the full disk left the game folder changed (%s)" % locale)
            finally:
                subprocess.run(["umount", "-l", game], check=False)

    # Russian is not among the catalogue's languages: English.
    def russian():
        need_locales()
        run = r.fresh_copy("russian")
        code, _ = r.drive(run, ["window " + title, "static " + t(4), "static " + t(8), "close", "gone"],
                          locale="ru_RU.UTF-8")
        check(code == 0, "exit code %s" % code)

    # Spanish is a language of the installers, but the sample's catalogue lacks it: its English texts
    # and title, not an empty window.
    def spanish():
        need_locales()
        run = r.fresh_copy("spanish")
        code, _ = r.drive(run, ["window " + title, "static " + t(4), "static " + t(8), "static " + t(7),
                                "pause spanish", "close", "gone"],
                          locale="es_MX.UTF-8", pauses={"spanish": r.screenshot("screen1_spanish")})
        check(code == 0, "exit code %s" % code)

    # Escape on screen 1 ends the program.
    def escape_key():
        run = r.fresh_copy("escape")
        code, _ = r.drive(run, ["window " + title, "static " + t(4), "key escape", "gone"])
        check(code == 0, "exit code %s" % code)

    # At 144 DPI (150 %) the window, both screens, every control and the logo are 1.5 times their
    # 96-DPI size, and an installation runs as at 96 DPI.
    def display_scale():
        run = r.fresh_copy("display_scale")
        game = os.path.join(run, "game")
        before = r.roster(os.path.join(game, "data", "perso.dta"))
        addon_roster = r.roster(os.path.join(run, "addon", "data", "perso.dta"))
        layouts = LayoutFiles(run)
        r.set_dpi(144)
        try:
            code, _ = r.drive(run, [
                "window " + title,
                "client 660 405",
                "layout " + layouts.step("screen1"),
                "pause screen1",
                "type " + escape(windows_path(game).encode()),
                "click " + t(3),
                "static " + t(11), "gauge 100",
                "client 660 322",
                "layout " + layouts.step("screen2"),
                "pause screen2",
                "click " + t(12),
                "gone",
            ], pauses={"screen1": layouts.check("screen1", 1, 144, r.screenshot("screen1_144dpi")),
                       "screen2": layouts.check("screen2", 2, 144, r.screenshot("screen2_144dpi"))})
        finally:
            r.set_dpi(96)
        check(code == 0, "exit code %s" % code)
        check_installed(run, before, addon_roster)

    # Moved to a monitor of another scale (WM_DPICHANGED, which Wine does not send itself: the test
    # sends it), the window takes the suggested place and lays itself out again; back at 96 DPI it is
    # pixel for pixel as before.
    def dpi_change():
        run = r.fresh_copy("dpi_change")
        layouts = LayoutFiles(run)
        code, _ = r.drive(run, [
            "window " + title,
            "client 440 270",
            "dpi-changed 144 40 30",
            "client 660 405",
            "layout " + layouts.step("at144"),
            "pause at144",
            "dpi-changed 96 60 50",
            "client 440 270",
            "layout " + layouts.step("at96"),
            "pause at96",
            "close", "gone",
        ], pauses={"at144": chain(layouts.check("at144", 1, 144, r.screenshot("screen1_dpi_changed_144")),
                                  window_at(layouts.path("at144"), 40, 30)),
                   "at96": chain(layouts.check("at96", 1, 96, r.screenshot("screen1_dpi_changed_96")),
                                 window_at(layouts.path("at96"), 60, 50))})
        check(code == 0, "exit code %s" % code)

    # Escape belongs to the installer: pressed in another program (before the installer runs, while
    # it is in the background, then coming back to it) it is no answer to the installer; pressed in
    # the installer's window it ends it.
    def escape_elsewhere():
        run = r.fresh_copy("escape_elsewhere")
        code, _ = r.drive(run, [
            "game-window Another program",
            "game-key escape",
            "window " + title,
            "static " + t(4),
            "game-key escape",
            "mouse-over",
            "game-key escape",
            "activate",
            "mouse-over",
            "sleep 1000",
            "present", "static " + t(4),
            "key escape",
            "gone",
        ])
        check(code == 0, "exit code %s" % code)

    # A long installation (hundreds of characters): the window answers other programs' messages
    # within a second all along and the system never takes it for hung; a close request or an
    # Escape made meanwhile ends the program once the installation is complete.
    def alive():
        characters = 300
        for ending in ("close", "key escape"):
            run = r.fresh_copy("alive")
            game = os.path.join(run, "game")
            big_addon(os.path.join(run, "addon"), characters)
            before = r.roster(os.path.join(game, "data", "perso.dta"))
            addon_roster = r.roster(os.path.join(run, "addon", "data", "perso.dta"))
            code, output = r.drive(run, [
                "window " + title,
                "type " + escape(windows_path(game).encode()),
                "ping-start 200",
                "click " + t(3),
                "sleep 1500",
                ending,
                "timeout 600",
                "gone",
                "ping-stop",
            ])
            check(code == 0, "exit code %s" % code)
            check_installed(run, before, addon_roster)
            pinged = re.search(r"pinged (\d+) times, longest wait (\d+) ms", output)
            check(pinged is not None, "no ping figures:\n" + output)
            print("  %s: %s pings answered, the longest after %s ms" % (ending, pinged.group(1), pinged.group(2)),
                  flush=True)
            check(int(pinged.group(1)) >= 5, "the installation was too short to show anything (%s pings)" %
                  pinged.group(1))

    # Libraries planted beside the installer under the names of those it loads while it runs
    # (msimg32.dll, uxtheme.dll), with Wine told to prefer such libraries as Windows does: never
    # loaded; the system's msimg32 is, and the logo is drawn.
    def planted_libraries():
        run = r.fresh_copy("planted")
        addon = os.path.join(run, "addon")
        installer = os.path.join(addon, os.path.basename(r.args.installer))
        shutil.copy(r.args.installer, installer)
        planted = os.path.join(os.path.dirname(r.args.automation), "planted")
        for name in ("msimg32.dll", "uxtheme.dll"):
            shutil.copy(os.path.join(planted, name), os.path.join(addon, name))
        layouts = LayoutFiles(run)
        modules = os.path.join(run, "modules.txt")
        code, _ = r.drive(run, [
            "window " + title,
            "static " + t(4),
            "layout " + layouts.step("screen1"),
            "modules " + escape(windows_path(modules).encode()),
            "pause screen1",
            "close", "gone",
        ], installer=installer, env_extra={"TRIVELO_WINEDLLOVERRIDES": "msimg32,uxtheme=n,b"},
            pauses={"screen1": layouts.check("screen1", 1, 96, r.screenshot("screen1_planted"))})
        check(code == 0, "exit code %s" % code)
        loaded = [name for name in os.listdir(addon) if name.endswith(".loaded")]
        check(not loaded, "planted libraries were loaded: %r" % loaded)
        with open(modules, encoding="latin-1") as f:
            paths = [line.strip().lower() for line in f if line.strip()]
        beside = [p for p in paths if p.startswith(windows_path(addon).lower() + "\\") and not p.endswith(".exe")]
        check(not beside, "modules loaded from the add-on folder: %r" % beside)
        check(any(p.endswith("\\system32\\msimg32.dll") or p.endswith("\\syswow64\\msimg32.dll") for p in paths),
              "the system's msimg32.dll is not loaded: %r" % paths)

    r.scenario("install", install)
    r.scenario("escape", escape_key)
    r.scenario("escape_elsewhere", escape_elsewhere)
    r.scenario("display_scale", display_scale)
    r.scenario("dpi_change", dpi_change)
    r.scenario("planted_libraries", planted_libraries)
    r.scenario("refused", refused)
    r.scenario("running_game", running_game)
    r.scenario("picture_failures", picture_failures)
    r.scenario("own_title", own_title)
    r.scenario("french", french)
    r.scenario("russian", russian)
    r.scenario("spanish", spanish)
    r.scenario("polish", polish)
    r.scenario("full_disk", full_disk)
    # Hundreds of characters, twice: the 64-bit build runs it (the shell is the same code in both),
    # which keeps the pipeline of the emulated 32-bit Wine short.
    if r.machine == "amd64":
        r.scenario("alive", alive)


if __name__ == "__main__":
    main()
