"""What the end-to-end tests share: the sample add-on and game copied fresh, the add-on's texts and
the game's files read as the installer reads them, folder snapshots, and a host-built Amiga-family
program (MorphOS or AmigaOS 4 deliverable) run the way a user starts it, through the stand-in's
harness, with what the user would have seen read back.

The harness is set up only through the environment (TRIVELO_AMIGA_*); the working directory is the
add-on folder. The transcript is one JSON object a line whose texts carry one byte per character
(character n stands for byte n): here every text except the event name comes back as `bytes`, so a
test compares it byte for byte with the catalogue.

Use from a test script:

    import e2e_support as e2e
    class MyTests(unittest.TestCase): ...
    if __name__ == "__main__":
        e2e.main()          # takes --program PATH [--emulator WORD]... from the command line

The program can run through an emulator (qemu-ppc-static for the big-endian build, wine for the
mingw build); CMake passes it with --emulator.
"""

import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

PROGRAM = None
EMULATOR = []
SOURCE_DIR = None

# The name the Amiga-family installers write the game's new roster under in its data drawer, before
# they rename it into place: the second file of the commit (the list of add-ons is the first),
# named by its number so that it fits the 30 characters of an FFS volume.
STAGED_ROSTER = "1.trivelo-new"


def text(value):
    """Bytes of a transcript text (one character per byte)."""
    return value.encode("latin-1")


def _decode(value):
    if isinstance(value, str):
        return text(value)
    if isinstance(value, list):
        return [_decode(v) for v in value]
    if isinstance(value, dict):
        return {k: (v if k == "event" else _decode(v)) for k, v in value.items()}
    return value


def parse_transcript(data):
    """Events of a transcript file's bytes, texts as bytes."""
    events = []
    for line in data.decode("ascii").splitlines():
        if line.strip():
            events.append(_decode(json.loads(line)))
    return events


class Run:
    """What one run of the program left: return code, standard output and error, transcript events."""

    def __init__(self, returncode, stdout, stderr, events):
        self.returncode = returncode
        self.stdout = stdout
        self.stderr = stderr
        self.events = events

    def of(self, kind):
        return [e for e in self.events if e["event"] == kind]

    def kinds(self):
        return [e["event"] for e in self.events]

    def exit_code(self):
        exits = self.of("exit")
        return exits[-1]["code"] if exits else None

    def describe(self):
        lines = ["return code %r" % self.returncode, "stdout %r" % self.stdout, "stderr %r" % self.stderr[-2000:]]
        lines += [repr(e) for e in self.events]
        return "\n".join(lines)


def _env_bytes(value):
    if isinstance(value, bytes):
        return value
    return str(value).encode("utf-8")


def run_program(cwd, volumes=None, locale=None, codeset=None, fail=(), apps=(), tasks=(), script=(),
                extra_env=None, timeout=180, program=None):
    """Starts the program in `cwd` with the harness set up as given and waits for it.

    volumes: {"Work": "/host/dir", ...}; locale: bytes or str (None leaves the default); script: lines
    (str or bytes) of user actions; fail, apps, tasks: lists joined with commas.
    """
    program = program or PROGRAM
    work = tempfile.mkdtemp(prefix="amiga-run-")
    try:
        transcript = os.path.join(work, "transcript.jsonl")
        script_file = os.path.join(work, "script.txt")
        with open(script_file, "wb") as f:
            for line in script:
                f.write(_env_bytes(line) + b"\n")
        env = {k: v for k, v in os.environb.items() if not k.startswith(b"TRIVELO_AMIGA_")}
        env[b"WINEDEBUG"] = env.get(b"WINEDEBUG", b"-all")
        env[b"TRIVELO_AMIGA_TRANSCRIPT"] = transcript.encode()
        env[b"TRIVELO_AMIGA_SCRIPT"] = script_file.encode()
        if volumes:
            env[b"TRIVELO_AMIGA_VOLUMES"] = b";".join(
                _env_bytes(name) + b"=" + _env_bytes(path) for name, path in volumes.items())
        if locale is not None:
            env[b"TRIVELO_AMIGA_LOCALE"] = _env_bytes(locale)
        if codeset is not None:
            env[b"TRIVELO_AMIGA_CODESET"] = _env_bytes(codeset)
        if fail:
            env[b"TRIVELO_AMIGA_FAIL"] = b",".join(_env_bytes(f) for f in fail)
        if apps:
            env[b"TRIVELO_AMIGA_APPS"] = b",".join(_env_bytes(a) for a in apps)
        if tasks:
            env[b"TRIVELO_AMIGA_TASKS"] = b",".join(_env_bytes(t) for t in tasks)
        for k, v in (extra_env or {}).items():
            env[_env_bytes(k)] = _env_bytes(v)
        proc = subprocess.run(list(EMULATOR) + [program], cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=timeout)
        data = b""
        if os.path.exists(transcript):
            with open(transcript, "rb") as f:
                data = f.read()
        return Run(proc.returncode, proc.stdout, proc.stderr, parse_transcript(data))
    finally:
        shutil.rmtree(work, ignore_errors=True)


def fresh_copy(source, destination):
    """A fresh copy of a folder tree (the destination must not exist)."""
    shutil.copytree(source, destination)
    return destination


class Sandbox:
    """A fresh copy of the sample add-on's Amiga-family build (the program's working directory), a
    Work: volume holding a fresh copy of the sample game as `game_name`, and an empty RAM: volume,
    all in one temporary folder that cleanup() removes."""

    def __init__(self, game_name, prefix):
        examples = os.path.join(SOURCE_DIR, "examples")
        self.root = tempfile.mkdtemp(prefix=prefix)
        self.addon = fresh_copy(os.path.join(examples, "addon-amiga"), os.path.join(self.root, "addon"))
        self.work = os.path.join(self.root, "work")
        os.makedirs(self.work)
        self.game = fresh_copy(os.path.join(examples, "game"), os.path.join(self.work, game_name))
        self.ram = os.path.join(self.root, "ram")
        os.makedirs(self.ram)

    def run(self, script=(), **kwargs):
        """The program run in the add-on's folder with the volumes Work: and RAM: (see run_program)."""
        kwargs.setdefault("volumes", {"Work": self.work, "RAM": self.ram})
        return run_program(self.addon, script=script, **kwargs)

    def drop_language(self, language):
        """Removes every line of a language from the add-on's catalogue, as if its maker had not
        written that language."""
        path = os.path.join(self.addon, "texte", "trivelo_extension.msg")
        with open(path, "rb") as f:
            kept = [l for l in f.read().split(b"\n") if not l or number_field(l[0:2]) != language]
        with open(path, "wb") as f:
            f.write(b"\n".join(kept))

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)


def number_field(field):
    """A decimal field read as atoi does: leading white space, a sign, digits; no digits give 0."""
    m = re.match(rb"[ \t\n\v\f\r]*([+-]?\d+)", field)
    return int(m.group(1)) if m else 0


def catalogue(path, language):
    """Messages of one language of a catalogue, read as the Amiga-family programs read it: a line
    buffer of 512 bytes, and the length field deciding where a text stops. Index 0 is unused."""
    with open(path, "rb") as f:
        data = f.read()
    pieces, start = [], 0
    while start < len(data):
        end = data.find(b"\n", start, start + 511)
        end = start + 511 if end < 0 else end + 1
        end = min(end, len(data))
        pieces.append(data[start:end])
        start = end
    texts = [b""]
    for line in pieces:
        if number_field(line[0:2]) != language:
            continue
        length = number_field(line[6:9]) if len(line) >= 7 else 0
        texts.append(line[9:9 + length] if len(line) >= 10 else b"")
    return texts


BLANKS = bytes(range(0x21))


def loaded_lines(data):
    """The lines of a text as the Amiga-family installer loads them: without trailing blanks (bytes
    up to 0x20, the line end included), blank lines left out."""
    return [l.rstrip(BLANKS) for l in data.split(b"\n") if l.rstrip(BLANKS) != b""]


def lines(path):
    """The lines of a text file as the installer loads them (see loaded_lines)."""
    with open(path, "rb") as f:
        return loaded_lines(f.read())


def roster(path):
    """The lines of a scrambled roster, unscrambled and loaded the same way."""
    with open(path, "rb") as f:
        return loaded_lines(scramble(f.read()))


def title_line(path, language):
    """The add-on's title in a language: the text of the first line of that language in a title list,
    None when there is none."""
    with open(path, "rb") as f:
        for line in f.read().split(b"\n"):
            line = line.rstrip(BLANKS)
            if number_field(line[0:2]) == language:
                return line[9:]
    return None


def tree_bytes(root):
    """{relative path: bytes} of every file under root, to compare a folder before and after."""
    result = {}
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                result[os.path.relpath(path, root).replace(os.sep, "/")] = f.read()
    return result


def scramble(data):
    """The roster transform (its own inverse): byte i becomes NOT(byte XOR key[i mod 118])."""
    key = (b"wpotmebnarlxquvt\xe9tonbrelaxqmewp71oystubor8vemqalot:pyxwenbum<;tayorek<pulmo"
           b"9627580b9e2d8d0e7bxtolymepb09q7w8t6e51mo7p0")
    assert len(key) == 118
    return bytes((~(b ^ key[i % 118])) & 0xFF for i, b in enumerate(data))


def main():
    """Reads --program, --emulator and --source-dir, then runs the unittest cases of __main__."""
    global PROGRAM, EMULATOR, SOURCE_DIR
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator", action="append", default=[])
    parser.add_argument("--source-dir")
    args, rest = parser.parse_known_args()
    PROGRAM = os.path.abspath(args.program)
    EMULATOR = [w for w in args.emulator if w]
    SOURCE_DIR = args.source_dir
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
