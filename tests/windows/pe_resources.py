#!/usr/bin/env python3
"""Checks the resources of the built Windows deliverable, read from the PE file itself.

    pe_resources.py EXE

- icon group 1: one image, 512 x 512, 32 bits per pixel, stored as a PNG (RGBA, 8 bits a sample);
- the manifest (resource 24/1): common controls 6.0.0.0 for the program's own architecture (x86
  for an i386 program, amd64 for an x86-64 one), the invoker's execution level without UI access,
  the supported Windows versions 7 to 11, and per-monitor DPI awareness (version 2, then version 1,
  and "true/pm" for the systems that read only the older setting);
- the import table: only libraries on Windows' list of known DLLs, which the loader takes from the
  system folder alone (a library of another name beside the program would be loaded from there);
- the version block: file and product version 1.0.0.0 in the fixed part and in the texts, the
  program's name in ProductName, InternalName and OriginalFilename, and no version text that makes
  Windows' installer detection take the program for a setup program.

Prints every problem found and exits 1 when there is one.
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree

RT_ICON = 3
RT_GROUP_ICON = 14
RT_VERSION = 16
RT_MANIFEST = 24

# Libraries on Windows' list of known DLLs (the KnownDLLs key) on every version from Windows 7 on.
KNOWN_DLLS = {"advapi32.dll", "combase.dll", "comdlg32.dll", "gdi32.dll", "imagehlp.dll", "imm32.dll",
              "kernel32.dll", "msctf.dll", "msvcrt.dll", "normaliz.dll", "nsi.dll", "ole32.dll", "oleaut32.dll",
              "psapi.dll", "rpcrt4.dll", "sechost.dll", "setupapi.dll", "shell32.dll", "shlwapi.dll", "user32.dll",
              "ws2_32.dll"}

PROGRAM = "Trivelo_Extension_Windows"
ARCHITECTURES = {0x14C: "x86", 0x8664: "amd64"}
SUPPORTED_OS = {
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}": "Windows 7",
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}": "Windows 8",
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}": "Windows 8.1",
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}": "Windows 10 and 11",
}
# Words of Windows' installer detection, looked for in the version texts.
SETUP_WORDS = ("install", "setup", "update", "patch")


class PeError(Exception):
    pass


class PeFile:
    """The sections and the resource tree of a PE file."""

    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise PeError("no MZ header")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise PeError("no PE signature")
        self.machine, sections, _, _, _, optional_size, _ = struct.unpack_from("<HHIIIHH", data, pe + 4)
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + {0x10B: 96, 0x20B: 112}.get(magic, -1)
        if directories < optional:
            raise PeError("unknown optional header 0x%X" % magic)
        self.import_rva, _ = struct.unpack_from("<II", data, directories + 1 * 8)
        self.resource_rva, self.resource_size = struct.unpack_from("<II", data, directories + 2 * 8)
        self.sections = []
        table = optional + optional_size
        for i in range(sections):
            _, virtual_size, rva, raw_size, raw_offset = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((rva, max(virtual_size, raw_size), raw_offset))
        if self.resource_rva == 0:
            raise PeError("no resource directory")

    def offset(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise PeError("address 0x%X is in no section" % rva)

    def imports(self):
        """Names of the libraries the program imports from."""
        names = []
        if self.import_rva == 0:
            return names
        at = self.offset(self.import_rva)
        while True:
            lookup, _, _, name_rva, thunks = struct.unpack_from("<IIIII", self.data, at)
            if lookup == 0 and name_rva == 0 and thunks == 0:
                return names
            start = self.offset(name_rva)
            names.append(self.data[start:self.data.index(b"\0", start)].decode("ascii"))
            at += 20

    def _directory(self, at):
        """Entries (identifier, is_directory, offset in the resource section) of one directory."""
        base = self.offset(self.resource_rva)
        named, numbered = struct.unpack_from("<HH", self.data, base + at + 12)
        entries = []
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", self.data, base + at + 16 + 8 * i)
            if name & 0x80000000:
                length = struct.unpack_from("<H", self.data, base + (name & 0x7FFFFFFF))[0]
                start = base + (name & 0x7FFFFFFF) + 2
                identifier = self.data[start:start + 2 * length].decode("utf-16-le")
            else:
                identifier = name
            entries.append((identifier, bool(target & 0x80000000), target & 0x7FFFFFFF))
        return entries

    def resources(self, kind):
        """{name: bytes} of every resource of one type (first language of each)."""
        found = {}
        base = self.offset(self.resource_rva)
        for identifier, is_directory, at in self._directory(0):
            if identifier != kind or not is_directory:
                continue
            for name, named_directory, name_at in self._directory(at):
                if not named_directory:
                    continue
                languages = self._directory(name_at)
                if not languages:
                    continue
                rva, size = struct.unpack_from("<II", self.data, base + languages[0][2])
                start = self.offset(rva)
                found[name] = self.data[start:start + size]
        return found


def parse_version_node(data, at):
    """One node of a version block: (key, value bytes, value type, children, end offset)."""
    length, value_length, value_type = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_start = at + 6
    key_end = key_start
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[key_start:key_end].decode("utf-16-le")
    position = (key_end + 2 + 3) & ~3
    size = value_length * 2 if value_type == 1 else value_length
    value = data[position:position + size]
    position = (position + size + 3) & ~3
    children = []
    while position < end:
        child = parse_version_node(data, position)
        children.append(child)
        position = (child[4] + 3) & ~3
    return key, value, value_type, children, end


def check_icon(pe, problems):
    groups = pe.resources(RT_GROUP_ICON)
    if 1 not in groups:
        problems.append("no icon group 1 (icon groups: %r)" % sorted(groups, key=str))
        return
    group = groups[1]
    _, kind, count = struct.unpack_from("<HHH", group, 0)
    if kind != 1 or count != 1:
        problems.append("icon group 1 holds %d images of type %d, expected one icon" % (count, kind))
        return
    width, height, _, _, _, bits, size, image_id = struct.unpack_from("<BBBBHHIH", group, 6)
    if bits != 32:
        problems.append("icon group 1 lists %d bits per pixel, expected 32" % bits)
    image = pe.resources(RT_ICON).get(image_id)
    if image is None:
        problems.append("icon image %d of group 1 is missing" % image_id)
        return
    if len(image) != size:
        problems.append("icon image %d holds %d bytes, the group says %d" % (image_id, len(image), size))
    if image[:8] != b"\x89PNG\r\n\x1a\n" or image[12:16] != b"IHDR":
        problems.append("icon image %d is not stored as a PNG" % image_id)
        return
    png_width, png_height, depth, colour = struct.unpack_from(">IIBB", image, 16)
    if (png_width, png_height) != (512, 512):
        problems.append("icon image is %d x %d, expected 512 x 512" % (png_width, png_height))
    if (depth, colour) != (8, 6):
        problems.append("icon image has depth %d, colour type %d; expected 32-bit RGBA (8, 6)" % (depth, colour))
    # Sizes of 256 and more are written as 0 in the group entry.
    if (width, height) != (0, 0):
        problems.append("icon group entry gives %d x %d, expected 0 x 0 (256 or more)" % (width, height))


def check_manifest(pe, problems):
    manifests = pe.resources(RT_MANIFEST)
    if 1 not in manifests:
        problems.append("no manifest resource 1")
        return
    try:
        root = ElementTree.fromstring(manifests[1])
    except ElementTree.ParseError as error:
        problems.append("the manifest is not well-formed XML: %s" % error)
        return
    v1 = "{urn:schemas-microsoft-com:asm.v1}"
    v3 = "{urn:schemas-microsoft-com:asm.v3}"
    compatibility = "{urn:schemas-microsoft-com:compatibility.v1}"
    architecture = ARCHITECTURES.get(pe.machine, "machine 0x%X" % pe.machine)

    controls = [identity for identity in root.iter(v1 + "assemblyIdentity")
                if identity.get("name") == "Microsoft.Windows.Common-Controls"]
    if len(controls) != 1:
        problems.append("the manifest names the common controls %d times, expected once" % len(controls))
    for identity in controls:
        if identity.get("version") != "6.0.0.0":
            problems.append("common controls version %r, expected 6.0.0.0" % identity.get("version"))
        if identity.get("processorArchitecture") != architecture:
            problems.append("common controls for %r, expected %s" % (identity.get("processorArchitecture"), architecture))
        if identity.get("publicKeyToken") != "6595b64144ccf1df":
            problems.append("common controls public key token %r" % identity.get("publicKeyToken"))
    for identity in root.findall(v1 + "assemblyIdentity"):
        if identity.get("processorArchitecture") != architecture:
            problems.append("the program's identity is for %r, expected %s" %
                            (identity.get("processorArchitecture"), architecture))

    levels = [level for level in root.iter() if level.tag in (v1 + "requestedExecutionLevel",
                                                              v3 + "requestedExecutionLevel")]
    if len(levels) != 1:
        problems.append("the manifest holds %d requested execution levels, expected one (asInvoker)" % len(levels))
    for level in levels:
        if level.get("level") != "asInvoker":
            problems.append("requested execution level %r, expected asInvoker" % level.get("level"))
        if level.get("uiAccess", "false") != "false":
            problems.append("uiAccess %r, expected false" % level.get("uiAccess"))

    declared = {os.get("Id", "").lower() for os in root.iter(compatibility + "supportedOS")}
    for identifier, name in SUPPORTED_OS.items():
        if identifier not in declared:
            problems.append("the manifest does not declare %s as supported" % name)

    settings_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
    settings_2005 = "{http://schemas.microsoft.com/SMI/2005/WindowsSettings}"
    awareness = [element.text or "" for element in root.iter(settings_2016 + "dpiAwareness")]
    aware = [element.text or "" for element in root.iter(settings_2005 + "dpiAware")]
    forms = [form.strip().lower() for form in awareness[0].split(",")] if len(awareness) == 1 else []
    if forms[:2] != ["permonitorv2", "permonitor"]:
        problems.append("DPI awareness %r, expected \"PerMonitorV2, PerMonitor\"" % awareness)
    if [a.strip().lower() for a in aware] != ["true/pm"]:
        problems.append("dpiAware %r, expected \"true/pm\" for the systems without dpiAwareness" % aware)
    for element in root.iter():
        if element.tag in (settings_2016 + "dpiAwareness", settings_2005 + "dpiAware"):
            parents = [p for p in root.iter() if element in list(p)]
            if not parents or parents[0].tag != v3 + "windowsSettings":
                problems.append("%s is not in the asm.v3 application's windowsSettings" % element.tag)


def check_imports(pe, problems):
    for name in pe.imports():
        if name.lower() not in KNOWN_DLLS:
            problems.append("the program imports %s, which is no known DLL: it is loaded, with what it loads, "
                            "before the program can keep a library beside it from being taken instead" % name)


def check_version(pe, problems):
    blocks = pe.resources(RT_VERSION)
    if 1 not in blocks:
        problems.append("no version block 1")
        return
    key, fixed, _, children, _ = parse_version_node(blocks[1], 0)
    if key != "VS_VERSION_INFO" or len(fixed) < 52:
        problems.append("version block without VS_VERSION_INFO and its fixed part")
        return
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<IIIIII", fixed, 0)
    if signature != 0xFEEF04BD:
        problems.append("fixed version part signature 0x%08X" % signature)
    for what, ms, ls in (("file", file_ms, file_ls), ("product", product_ms, product_ls)):
        version = "%d.%d.%d.%d" % (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
        if version != "1.0.0.0":
            problems.append("%s version %s, expected 1.0.0.0" % (what, version))

    texts = {}
    for child in children:
        if child[0] != "StringFileInfo":
            continue
        for table in child[3]:
            for entry in table[3]:
                texts[entry[0]] = entry[1].decode("utf-16-le").rstrip("\0")
    wanted = {"ProductName": PROGRAM, "InternalName": PROGRAM, "OriginalFilename": PROGRAM + ".exe",
              "FileVersion": "1.0.0.0", "ProductVersion": "1.0.0.0"}
    for name, value in wanted.items():
        if texts.get(name) != value:
            problems.append("version text %s is %r, expected %r" % (name, texts.get(name), value))
    for name, value in sorted(texts.items()):
        for word in SETUP_WORDS:
            if word in value.lower():
                problems.append("version text %s (%r) holds %r: Windows would take the program for a setup "
                                "program" % (name, value, word))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        sys.exit(2)
    with open(sys.argv[1], "rb") as f:
        data = f.read()
    problems = []
    try:
        pe = PeFile(data)
        check_icon(pe, problems)
        check_manifest(pe, problems)
        check_imports(pe, problems)
        check_version(pe, problems)
    except (PeError, struct.error, UnicodeDecodeError) as error:
        problems.append("cannot read %s as a PE file: %s" % (sys.argv[1], error))
    for problem in problems:
        print("FAIL: " + problem)
    if problems:
        sys.exit(1)
    print("%s: icon, manifest (%s), imports (%s) and version block as expected" %
          (sys.argv[1], ARCHITECTURES.get(pe.machine), ", ".join(pe.imports())))


if __name__ == "__main__":
    main()
