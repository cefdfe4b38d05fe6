// trivelo: the command line for add-on makers and scripted installs, built from the installers'
// own toolkit and core.
//
//   trivelo new DIR
//   trivelo build SOURCE --system windows|morphos|amigaos4 [--out DIR] [--zip] [--program FILE]
//   trivelo extract ADDON_FOLDER DIR --system windows|morphos|amigaos4
//   trivelo check ADDON_FOLDER [--system windows|morphos|amigaos4]
//   trivelo install --game FOLDER [--rules windows|morphos|amigaos4] [--language N] [--dry-run]
//                   [--log FILE] [--addon FOLDER]
//   trivelo scramble IN OUT | trivelo unscramble IN OUT
//
// One program per rule set: `trivelo` carries the Windows rules, `trivelo-morphos` and
// `trivelo-amigaos4` the Amiga-family rules (against our stand-in of their system libraries). The
// cores of the three rule sets define the same names, so no program links more than one;
// `trivelo install --rules morphos` starts `trivelo-morphos` beside it with the same arguments.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "addon_texts.h"
#include "check.h"
#include "console.h"
#include "host.h"
#include "install.h"
#include "maker.h"
#include "output_file.h"
#include "platform.h"
#include "scrambler.h"

namespace {

namespace fs = std::filesystem;
using namespace trivelo;

// Exit code for a wrong command line, kept apart from 1 (the command ran and failed) so that
// scripts can tell the two apart; every usage_error returns it.
constexpr int kUsage = 2;

// Top-level help: printed on standard output when asked for, and on the error stream when trivelo
// gets no argument at all or after the message of an unknown command.
const char* const kHelp =
    "Usage: trivelo COMMAND [ARGUMENTS]\n"
    "\n"
    "The command line of the Trivelo Zelto add-on installer, for add-on makers and scripted installs.\n"
    "\n"
    "Commands:\n"
    "  new DIR                          write a starting add-on source (the sample add-on's)\n"
    "  build SOURCE --system S          write the add-on folder for a system from a source\n"
    "  extract ADDON_FOLDER DIR --system S\n"
    "                                   make a source of an existing add-on\n"
    "  check ADDON_FOLDER               check an add-on before shipping it\n"
    "  install --game FOLDER            install the add-on into a game folder\n"
    "  scramble IN OUT                  scramble a plain roster into the game's roster format\n"
    "  unscramble IN OUT                unscramble a roster into plain lines\n"
    "S is windows, morphos or amigaos4.\n"
    "\n"
    "trivelo COMMAND --help tells more about a command.\n";

// Each command's help goes to standard output for --help and to the error stream after any usage
// error of that command, so its exit-code line has to match what the command returns.
const char* const kHelpCheck =
    "Usage: trivelo check ADDON_FOLDER [--system windows|morphos|amigaos4]\n"
    "\n"
    "Checks everything the installers read from an add-on and lists every problem, naming the file\n"
    "and the line at fault:\n"
    "  - texte/trivelo_extension.msg holds, for every language it has, the messages the installers\n"
    "    show (1-8, 10-15, 17, 23, 37), each line's length field (columns 7-9) matches its text,\n"
    "    and no line is longer than MorphOS and AmigaOS 4 read (511 bytes with its line end);\n"
    "  - texte/trivelo_avatars.msg has a title line for each of those languages;\n"
    "  - data/perso.dta unscrambles to lines without NUL bytes, at most 1023 bytes long;\n"
    "  - texte/trivlo_extension_fichiers.txt names images inside data/, and every character has\n"
    "    an image for every pattern;\n"
    "  - every avatar image, data/install.png and data/file_select.png decode as PNG;\n"
    "  - the temp folder that the Windows installer needs is there;\n"
    "  - every letter of the catalogue and the title list reads the same on Windows and on MorphOS\n"
    "    and AmigaOS 4 (Polish a-ogonek is 0xB9 in cp1250 but 0xB1 in ISO-8859-2): where it does\n"
    "    not, make one add-on for each system with trivelo extract and trivelo build.\n"
    "The rules of all three installers are checked at once. With --system, the add-on is checked\n"
    "for that system's installer alone (as trivelo build checks what it writes): its own limits,\n"
    "and every byte of a text stands for a letter in the set that system shows it in.\n"
    "\n"
    "Exit code: 0 fine, 1 problems found, 2 wrong command line.\n";

const char* const kHelpInstall =
    "Usage: trivelo install --game FOLDER [--rules windows|morphos|amigaos4] [--language N]\n"
    "                       [--dry-run] [--log FILE] [--addon FOLDER]\n"
    "\n"
    "Installs the add-on of the current folder (or of --addon FOLDER) into the game folder, exactly\n"
    "as the installer does: folder check, running-game test, title registration, roster merge and\n"
    "avatar copies, with the catalogue's messages. A failed installation leaves the game as it was.\n"
    "\n"
    "  --game FOLDER    the game's installation folder\n"
    "  --rules R        the installer whose rules apply: windows (default; on Linux the game runs\n"
    "                   as its Windows build under Wine), morphos or amigaos4. The Amiga-family\n"
    "                   rules run against the tool's stand-in of their system: FOLDER is a host\n"
    "                   folder, or an Amiga path on a volume of TRIVELO_AMIGA_VOLUMES\n"
    "  --language N     the catalogue's language number (0 French, 1 English, 2 Italian,\n"
    "                   3 German, 4 Spanish, 5 Swedish, 8 Polish, 10 Portuguese, 11 Greek);\n"
    "                   default: the system's language\n"
    "  --dry-run        run every check and list every file the installation would append to,\n"
    "                   create or replace; write nothing\n"
    "  --log FILE       write what was done, file by file\n"
    "  --addon FOLDER   the add-on's folder (default: the current folder)\n"
    "\n"
    "Progress shows as a bar on a terminal and as plain lines otherwise.\n"
    "Exit code: 0 installed (dry run: would be installed), 1 not installed (the game folder is\n"
    "unchanged), 2 wrong command line.\n";

const char* const kHelpScramble =
    "Usage: trivelo scramble IN OUT\n"
    "       trivelo unscramble IN OUT\n"
    "\n"
    "Transforms a roster file with the game's scrambling key. The transform is its own inverse: the\n"
    "two commands compute the same bytes and are named for what they are used for. \"-\" is standard\n"
    "input (IN) or standard output (OUT). A regular OUT is replaced only once it has been written\n"
    "completely; a device, a pipe or a link is written through and stays what it is; a folder is\n"
    "refused.\n"
    "\n"
    "Exit code: 0 done, 1 IN cannot be read or OUT cannot be written, 2 wrong command line.\n";

const char* const kHelpNew =
    "Usage: trivelo new DIR\n"
    "\n"
    "Writes a starting add-on source into DIR, which must be new or empty: the sample add-on's\n"
    "manifest addon.toml (per language the title and the installers' texts, the avatar patterns),\n"
    "its roster roster.txt (one character a line), its avatar images under images/, the logo\n"
    "install.png and the browse picture file_select.png. Edit them, then run trivelo build.\n"
    "\n"
    "Exit code: 0 written, 1 not written, 2 wrong command line.\n";

const char* const kHelpBuild =
    "Usage: trivelo build SOURCE --system windows|morphos|amigaos4 [--out DIR] [--zip]\n"
    "                    [--program FILE]\n"
    "\n"
    "Writes the add-on folder for one system from a source (see trivelo new): the catalogue with\n"
    "each language's texts in the set that system shows them in (Windows: cp1252, cp1250 for Polish,\n"
    "cp1253 for Greek; MorphOS and AmigaOS 4: ISO-8859-1, -2 and -7) and its length fields, the\n"
    "title list, the pattern list, the scrambled roster, the avatar images, data/install.png and,\n"
    "for Windows, data/file_select.png, the temp folder and the installer program. A letter that\n"
    "the system's set lacks is an error naming the place. The result must then pass trivelo check\n"
    "--system S; only then does it take the place of DIR.\n"
    "\n"
    "  --system S      the system the add-on is for\n"
    "  --out DIR       the add-on folder (default: SOURCE's name and the system, such as\n"
    "                  lighthouse-windows, in the current folder). An existing DIR is replaced\n"
    "                  only when it is empty or holds an add-on\n"
    "  --zip           also write DIR.zip beside it, the folder as players unpack it\n"
    "  --program FILE  the installer program to put beside data/ (Windows default:\n"
    "                  Trivelo_Extension_Windows.exe beside trivelo, or in its build tree)\n"
    "\n"
    "Progress shows as a bar on a terminal and as plain lines otherwise.\n"
    "Exit code: 0 built, 1 not built (DIR is as it was), 2 wrong command line.\n";

const char* const kHelpExtract =
    "Usage: trivelo extract ADDON_FOLDER DIR --system windows|morphos|amigaos4\n"
    "\n"
    "Makes a source of an existing add-on, in the new or empty folder DIR: the texts are read in\n"
    "the sets the given system shows them in, the roster is unscrambled, the avatar images, the\n"
    "logo and the browse picture are copied. trivelo build DIR --system S then gives back the same\n"
    "add-on. What the installers never read (a second title line of a language, an empty pattern,\n"
    "other files in data/) is named and not taken.\n"
    "\n"
    "Exit code: 0 extracted, 1 not (nothing is written), 2 wrong command line.\n";

// Any argument spelled --help or -h wins wherever it stands, even where an option's value is
// expected: `trivelo install --game --help` prints the help and exits 0 instead of taking "--help"
// as the game folder.
bool wants_help(const std::vector<std::string>& args) {
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") return true;
  }
  return false;
}

// Writes "trivelo: " and the message, a blank line, then the command's full help to the error
// stream, and returns kUsage so that callers can write `return usage_error(...)`.
int usage_error(const std::string& text, const char* help) {
  std::cerr << "trivelo: " << text << "\n\n" << help;
  return kUsage;
}

// The rule set this program was built with, spelled as --rules and --system spell it; the return
// after the switch covers a kPlatform value that none of the three cases names.
const char* own_rules() {
  switch (kPlatform) {
    case Platform::Windows: return "windows";
    case Platform::MorphOS: return "morphos";
    case Platform::AmigaOS4: return "amigaos4";
  }
  return "windows";
}

// `--system S` may stand anywhere. Every other argument, including one starting with '-', is taken
// as a folder, so an unknown option ends in "check takes one add-on folder". Without --system the
// optional stays empty, and check_addon then applies all three installers' rules at once.
int command_check(const std::vector<std::string>& args) {
  if (wants_help(args)) {
    std::cout << kHelpCheck;
    return 0;
  }
  std::optional<Platform> system;
  std::vector<std::string> folders;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--system") {
      Platform s;
      // The ++i in the condition runs only after the bounds test, so the value is consumed only
      // when there is one; a missing or unknown name gives the usage error.
      if (i + 1 >= args.size() || !cli::system_of_name(args[++i], s)) {
        return usage_error("--system takes windows, morphos or amigaos4", kHelpCheck);
      }
      system = s;
    } else {
      folders.push_back(args[i]);
    }
  }
  if (folders.size() != 1) return usage_error("check takes one add-on folder", kHelpCheck);
  // The report is built before the heading is printed; its findings then follow in the report's
  // own order, problems and notes mixed.
  const cli::CheckReport report = cli::check_addon(folders[0], system);
  std::cout << "Checking the add-on in " << folders[0];
  if (system) std::cout << " for " << cli::system_name(*system);
  std::cout << "\n";
  for (const cli::Finding& f : report.findings) {
    std::cout << (f.problem ? "problem: " : "note: ") << cli::describe(f) << "\n";
  }
  // Only findings flagged as problems count toward the verdict; notes are printed but never change
  // the exit code.
  const unsigned problems = report.problems();
  if (problems == 0) {
    std::cout << "Verdict: fine (" << report.languages << " language(s), " << report.characters << " character(s), "
              << report.images << " image(s) decoded).\n";
    return 0;
  }
  std::cout << "Verdict: " << problems << " problem(s); fix them before shipping the add-on.\n";
  return 1;
}

// name is the command as typed and appears only in the usage message; scramble and unscramble run
// the same code.
int command_scramble(const std::string& name, const std::vector<std::string>& args) {
  if (wants_help(args)) {
    std::cout << kHelpScramble;
    return 0;
  }
  if (args.size() != 2) return usage_error(name + " takes an input and an output file", kHelpScramble);
  // Both directions compute the same bytes. IN is read whole first, so IN may be OUT; OUT is
  // written as write_output says (never deleted when it is a device, a pipe or a link).
  std::string bytes, error;
  if (!cli::read_input(args[0], bytes, error)) {
    std::cerr << "trivelo: " << error << "\n";
    return 1;
  }
  // The transform runs in place over the whole input with the same key and arguments for both
  // commands, which is why one path serves both names.
  scramble_block(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), scrambling_key(), 0);
  if (!cli::write_output(args[1], bytes, error)) {
    std::cerr << "trivelo: " << error << "\n";
    return 1;
  }
  return 0;
}

// Reads "--system S" at args[i]; false (with the usage error printed) when it is wrong.
bool read_system(const std::vector<std::string>& args, size_t& i, Platform& system, const char* help, int& code) {
  // On success i is left on the system name, so the caller's loop steps past it; code is written
  // only on failure.
  if (i + 1 >= args.size() || !cli::system_of_name(args[++i], system)) {
    code = usage_error("--system takes windows, morphos or amigaos4", help);
    return false;
  }
  return true;
}

// new takes exactly one argument, and an option-like word such as "--force" is taken as the folder
// name; run_new's exit code is passed through unchanged.
int command_new(const std::vector<std::string>& args) {
  if (wants_help(args)) {
    std::cout << kHelpNew;
    return 0;
  }
  if (args.size() != 1) return usage_error("new takes one folder", kHelpNew);
  return cli::run_new(args[0], std::cout, std::cerr);
}

// argv0 is needed so that, without --program, the Windows installer can be looked for next to this
// program. Unlike check, an unknown argument starting with '-' is a usage error here.
int command_build(const char* argv0, const std::vector<std::string>& args) {
  if (wants_help(args)) {
    std::cout << kHelpBuild;
    return 0;
  }
  cli::BuildOptions options;
  bool have_system = false;
  std::vector<std::string> sources;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Preset to kUsage and overwritten only by a failing read_system, so the return below always
    // gives the usage code.
    int code = kUsage;
    if (a == "--system") {
      if (!read_system(args, i, options.system, kHelpBuild, code)) return code;
      have_system = true;
    } else if (a == "--out") {
      // An empty value counts as missing, so the optional path is never set to an empty path.
      if (i + 1 >= args.size() || args[i + 1].empty()) return usage_error("--out needs a folder", kHelpBuild);
      options.out = fs::path(args[++i]);
    } else if (a == "--program") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return usage_error("--program needs a file", kHelpBuild);
      options.program = fs::path(args[++i]);
    } else if (a == "--zip") {
      options.zip = true;
    } else if (!a.empty() && a[0] == '-') {
      return usage_error("unknown argument " + a, kHelpBuild);
    } else {
      sources.push_back(a);
    }
  }
  // Both tests come after the loop so that options may appear in any order; with no arguments at
  // all the source message is the one shown, since it is tested first.
  if (sources.size() != 1) return usage_error("build takes one source folder", kHelpBuild);
  if (!have_system) return usage_error("build needs --system windows|morphos|amigaos4", kHelpBuild);
  options.source = sources[0];
  // The tool path and the terminal test are filled in here; run_build takes everything else
  // through BuildOptions.
  options.tool = cli::host::own_program(argv0);
  options.terminal = cli::console::output_is_terminal();
  return cli::run_build(options, std::cout, std::cerr);
}

// Takes two positional folders in order, the add-on to read and then the new source folder;
// --system is required because it decides which character sets the texts are read in.
int command_extract(const std::vector<std::string>& args) {
  if (wants_help(args)) {
    std::cout << kHelpExtract;
    return 0;
  }
  // Windows here only gives the variable a value; have_system must become true before the value is
  // used.
  Platform system = Platform::Windows;
  bool have_system = false;
  std::vector<std::string> folders;
  for (size_t i = 0; i < args.size(); ++i) {
    int code = kUsage;
    if (args[i] == "--system") {
      if (!read_system(args, i, system, kHelpExtract, code)) return code;
      have_system = true;
    } else if (!args[i].empty() && args[i][0] == '-') {
      return usage_error("unknown argument " + args[i], kHelpExtract);
    } else {
      folders.push_back(args[i]);
    }
  }
  if (folders.size() != 2) return usage_error("extract takes an add-on folder and a new folder", kHelpExtract);
  if (!have_system) return usage_error("extract needs --system windows|morphos|amigaos4", kHelpExtract);
  return cli::run_extract(folders[0], folders[1], system, std::cout, std::cerr);
}

// Arguments are parsed and checked here first. They are then either handed whole to the sibling
// program of another rule set, or run here after relative paths are resolved and the working
// directory moves to the add-on folder.
int command_install(const char* argv0, const std::vector<std::string>& args) {
  if (wants_help(args)) {
    std::cout << kHelpInstall;
    return 0;
  }
  cli::InstallOptions options;
  std::string rules = "windows";
  std::string addon;
  bool have_game = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Consumes the next argument whatever it is, even one starting with '-': `--game --dry-run`
    // takes "--dry-run" as the game folder. It returns false only at the end of the list.
    auto value = [&](std::string& into) {
      if (i + 1 >= args.size()) return false;
      into = args[++i];
      return true;
    };
    std::string v;
    if (a == "--game") {
      if (!value(options.game)) return usage_error("--game needs a folder", kHelpInstall);
      have_game = true;
    } else if (a == "--rules") {
      if (!value(rules)) return usage_error("--rules needs windows, morphos or amigaos4", kHelpInstall);
    } else if (a == "--language") {
      if (!value(v)) return usage_error("--language needs a number", kHelpInstall);
      char* end = nullptr;
      // Example: "8" gives 8; "8x" leaves end on 'x' and is refused; "-1" and "100" are out of
      // range. v.empty() is tested because strtol of "" returns 0 with end already on the
      // terminator, which would otherwise pass as language 0.
      const long n = std::strtol(v.c_str(), &end, 10);
      if (v.empty() || *end != '\0' || n < 0 || n > 99) return usage_error("--language takes a number from 0 to 99", kHelpInstall);
      options.language = static_cast<int32_t>(n);
    } else if (a == "--dry-run") {
      options.dry_run = true;
    } else if (a == "--log") {
      if (!value(options.log) || options.log.empty()) return usage_error("--log needs a file", kHelpInstall);
    } else if (a == "--addon") {
      if (!value(addon)) return usage_error("--addon needs a folder", kHelpInstall);
    } else {
      return usage_error("unknown argument " + a, kHelpInstall);
    }
  }
  // Checked after the loop, so a repeated --rules simply overwrites and only the last value is
  // tested.
  if (rules != "windows" && rules != "morphos" && rules != "amigaos4") {
    return usage_error("unknown rules " + rules + " (windows, morphos or amigaos4)", kHelpInstall);
  }
  // have_game alone is not enough: `--game ""` sets it with an empty folder, which is refused as
  // well.
  if (!have_game || options.game.empty()) return usage_error("install needs --game FOLDER", kHelpInstall);

  // Only the Windows build delegates. It starts trivelo-morphos or trivelo-amigaos4 through
  // run_sibling with "install" and the original arguments, before any path has been resolved or
  // the working directory changed.
  if (rules != own_rules()) {
    // A non-Windows build asked for other rules does not delegate; it names the rules it carries
    // and exits with the usage code.
    if (kPlatform != Platform::Windows) {
      std::cerr << "trivelo: this program carries the " << own_rules() << " rules; run trivelo --rules " << rules << "\n";
      return kUsage;
    }
    std::vector<std::string> all = {"install"};
    all.insert(all.end(), args.begin(), args.end());
    std::string error;
    const int code = cli::host::run_sibling(argv0, "trivelo-" + rules, all, error);
    // A negative code means the sibling could not be started, with error telling why; any other
    // code is the sibling's own exit code, passed through.
    if (code < 0) {
      std::cerr << "trivelo: the " << rules << " rules are not available: " << error << "\n";
      return 1;
    }
    return code;
  }

  std::error_code ec;
  // The add-on folder is tested before anything changes; with no --addon the current folder is
  // used as it is, without a test here.
  if (!addon.empty() && !fs::is_directory(addon, ec)) {
    std::cerr << "trivelo: the add-on folder " << addon << " is not a folder\n";
    return 1;
  }
  // Paths given relative to where the tool was started, before the add-on folder becomes the
  // working directory (the installers' relative names are relative to it).
  options.game = cli::host::game_folder(options.game);
  if (!options.log.empty()) options.log = fs::absolute(options.log, ec).string();
  if (!addon.empty()) {
    // A failed change of directory ends the command with 1 before any workspace is opened.
    fs::current_path(addon, ec);
    if (ec) {
      std::cerr << "trivelo: cannot work in the add-on folder " << addon << "\n";
      return 1;
    }
  }
  std::string error;
  // Opened after the directory change and before private_file is asked for. Its error text may
  // already end with a newline, so one is added only when it is missing.
  if (!cli::host::open_workspace(error)) {
    std::cerr << "trivelo: " << error;
    if (error.empty() || error.back() != '\n') std::cerr << "\n";
    return 1;
  }
  // The scratch file's path comes from the host layer once the workspace is open; InstallOptions
  // expects it outside the add-on and game folders.
  options.private_file = cli::host::private_file();
  options.terminal = cli::console::output_is_terminal();
  return cli::run_install(options, std::cout, std::cerr);
}

// all holds the arguments after the program name; the first is the command and the rest go to it
// unchanged.
int run(const char* argv0, const std::vector<std::string>& all) {
  if (all.empty()) {
    std::cerr << kHelp;
    return kUsage;
  }
  const std::string command = all[0];
  const std::vector<std::string> args(all.begin() + 1, all.end());
  // `help X`, `--help X` and `-h X` print X's help on standard output; words after X are ignored,
  // and an unknown X is a usage error.
  if (command == "--help" || command == "-h" || command == "help") {
    if (args.empty()) std::cout << kHelp;
    else if (args[0] == "check") std::cout << kHelpCheck;
    else if (args[0] == "new") std::cout << kHelpNew;
    else if (args[0] == "build") std::cout << kHelpBuild;
    else if (args[0] == "extract") std::cout << kHelpExtract;
    else if (args[0] == "install") std::cout << kHelpInstall;
    else if (args[0] == "scramble" || args[0] == "unscramble") std::cout << kHelpScramble;
    else return usage_error("no command " + args[0], kHelp);
    return 0;
  }
  if (command == "new") return command_new(args);
  if (command == "build") return command_build(argv0, args);
  if (command == "extract") return command_extract(args);
  if (command == "check") return command_check(args);
  if (command == "install") return command_install(argv0, args);
  if (command == "scramble" || command == "unscramble") return command_scramble(command, args);
  // Commands are matched exactly; anything else, including an option given before a command, ends
  // here.
  return usage_error("unknown command " + command, kHelp);
}

}  // namespace

// host::start has to succeed first; on failure the program exits with 1 before the console is set
// up. Teardown runs in reverse order: standard output is flushed so that progress and verdict
// lines are out before the console is stopped, and then the host is stopped.
int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  // argv[0] can be absent when argc is 0, and "trivelo" is passed in its place.
  if (!cli::host::start(argc > 0 ? argv[0] : "trivelo", error)) {
    std::cerr << "trivelo: " << error << "\n";
    return 1;
  }
  cli::console::start();
  const int code = run(argc > 0 ? argv[0] : "trivelo", args);
  std::cout.flush();
  cli::console::stop();
  cli::host::stop();
  return code;
}
