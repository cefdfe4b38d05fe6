/*
 * Checks an add-on folder file by file the way the installers will read it, and gathers each
 * finding into one report as a problem or a note. `check_addon` builds a `Checker`, whose `run`
 * tries to detect the target family and then calls the checks in a fixed order. Later checks rely
 * on state left by earlier ones: the title check uses the languages the catalogue check collected,
 * and the image check uses the character count the roster check stored in the report. `windows_`
 * and `amiga_` choose which systems' limits apply, and both stay true when no system is given.
 */
#include "check.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "addon_texts.h"
#include "catalogue_messages.h"
#include "byte_strings.h"
#include "character_sets.h"
#include "install_plan.h"
#include "messages.h"
#include "platform.h"
#include "scrambler.h"

namespace trivelo::cli {

namespace fs = std::filesystem;

namespace {

// File paths relative to the add-on folder, also used as the file names shown in findings; the
// first three are the files `AddonTexts` holds.
const char* const kCatalogue = "texte/trivelo_extension.msg";
const char* const kTitles = "texte/trivelo_avatars.msg";
const char* const kPatterns = "texte/trivlo_extension_fichiers.txt";
const char* const kRoster = "data/perso.dta";

// Languages an installer reads the catalogue for, after its fallback.
const std::set<long> kShownLanguages = {0, 1, 2, 3, 4, 5, 8, 10, 11};

// Any number without a case, such as 7, reads "unknown", so `language_label(7)` gives "7
// (unknown)".
const char* language_name(long n) {
  switch (n) {
    case 0: return "French";
    case 1: return "English";
    case 2: return "Italian";
    case 3: return "German";
    case 4: return "Spanish";
    case 5: return "Swedish";
    case 6: return "Russian";
    case 8: return "Polish";
    case 9: return "Hungarian";
    case 10: return "Portuguese";
    case 11: return "Greek";
    default: return "unknown";
  }
}


// A split line with its 1-based number; `raw_size` lets the buffer-size checks count the CR LF the
// installers read too.
struct Line {
  unsigned number;
  std::string text;  // without its line end
  size_t raw_size;   // with its line end
};

// A failed open returns false and leaves `bytes` untouched; callers then report the file as
// missing.
bool read_bytes(const fs::path& file, std::string& bytes) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream out;
  out << in.rdbuf();
  bytes = out.str();
  return true;
}

// Lines end at LF; a CR before the LF belongs to the line end. A last line without LF counts.
std::vector<Line> split_lines(const std::string& bytes) {
  std::vector<Line> lines;
  size_t start = 0;
  unsigned number = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    // `next` is worked out before `end` is moved to the string's end, so a last line without LF is
    // not counted one byte too long.
    const size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    std::string text = bytes.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    lines.push_back(Line{++number, std::move(text), next - start});
    start = next;
  }
  return lines;
}

// True when the field holds a number as the installers read it: blanks, a sign, then a digit.
bool holds_number(std::string_view field) {
  // " -5" and "+0" hold a number, while "", "  " and " -" do not; only the first digit is looked
  // at, so "7x" passes.
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) ++i;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) ++i;
  return i < field.size() && field[i] >= '0' && field[i] <= '9';
}

// Used so that titles and patterns made of trailing blanks count as empty.
std::string trim_end(std::string text) {
  chainenettoyerfin(text);
  return text;
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

class Checker {
 public:
  // With no system given, both families' rules apply; `run` may later narrow this to the Amiga
  // family.
  Checker(const fs::path& addon, std::optional<Platform> system)
      : addon_(addon), system_(system), windows_(!system || *system == Platform::Windows),
        amiga_(!system || *system != Platform::Windows) {}

  CheckReport run() {
    if (!fs::is_directory(addon_)) {
      problem("", 0, "is not a folder");
      return report_;
    }
    // A folder without the two things only the Windows installer needs is an add-on built for the
    // Amiga family: it is checked as such rather than found wanting for Windows.
    if (!system_ && !fs::exists(addon_ / "temp") && !fs::exists(addon_ / "data/file_select.png")) {
      system_ = Platform::AmigaOS4;
      windows_ = false;
      shown_on_ = "MorphOS and AmigaOS 4";
      note("", 0,
           "has neither a temp folder nor data/file_select.png, which only the Windows installer needs: checked as an "
           "add-on for MorphOS and AmigaOS 4 (--system windows checks it for Windows)");
    }
    // The order matters: `check_titles` reads `languages_`, which `check_catalogue` fills, and
    // `check_images` loops over `report_.characters`, which `check_roster` sets.
    check_catalogue();
    check_titles();
    check_letters();
    check_roster();
    check_images();
    check_pictures();
    if (windows_ && !fs::is_directory(addon_ / "temp")) {
      problem("temp", 0, "is missing: the Windows installer writes its work files there (ship an empty temp folder)");
    }
    return report_;
  }

 private:
  void add(bool is_problem, const std::string& file, unsigned line, std::string text) {
    report_.findings.push_back(Finding{is_problem, file, line, std::move(text)});
  }
  void problem(const std::string& file, unsigned line, std::string text) { add(true, file, line, std::move(text)); }
  void note(const std::string& file, unsigned line, std::string text) { add(false, file, line, std::move(text)); }

  bool load(const char* name, std::vector<Line>& lines, const char* what) {
    std::string bytes;
    if (!fs::is_regular_file(addon_ / name) || !read_bytes(addon_ / name, bytes)) {
      problem(name, 0, std::string("is missing: ") + what);
      return false;
    }
    lines = split_lines(bytes);
    return true;
  }

  void check_catalogue() {
    std::vector<Line> lines;
    if (!load(kCatalogue, lines, "every text of the installer comes from it")) return;
    std::map<long, std::vector<const Line*>> by_language;
    std::vector<int32_t> held;  // each line's language, in file order
    for (const Line& line : lines) {
      // The Amiga-family installers read a catalogue line 511 bytes at a time: a longer line is cut
      // and its rest read as a line of its own.
      if (amiga_ && line.raw_size > kCatalogueBufferSize - 1) {
        problem(kCatalogue, line.number,
                "is " + std::to_string(line.raw_size) + " bytes long with its line end; MorphOS and AmigaOS 4 read at most " +
                    std::to_string(kCatalogueBufferSize - 1) + " bytes of a line");
      }
      // Columns 1-2 hold the language. Even when that field holds no number, the line is still
      // grouped under whatever `read_decimal_field` makes of it, as the installers would do.
      const std::string field = chaineextraire(line.text, 1, 2);
      if (!holds_number(field)) {
        problem(kCatalogue, line.number,
                "has no language number in columns 1-2: it counts as a French message and shifts the French numbering");
      }
      const long language = read_decimal_field(field);
      const std::string length_field = chaineextraire(line.text, 7, 3);
      const std::string text = chaineextraire(line.text, 10, -1);
      if (!holds_number(length_field)) {
        problem(kCatalogue, line.number, "has no text length in columns 7-9");
      } else if (static_cast<size_t>(read_decimal_field(length_field)) != text.size()) {
        problem(kCatalogue, line.number,
                "says its text is " + std::to_string(read_decimal_field(length_field)) + " bytes long (columns 7-9) but the text has " +
                    std::to_string(text.size()) + " bytes");
      }
      if (text.find('\0') != std::string::npos) problem(kCatalogue, line.number, "holds a NUL byte");
      // Pointers into `lines`, which lives until the end of this method; in each language, message
      // n is that language's n-th line in file order.
      by_language[language].push_back(&line);
      held.push_back(static_cast<int32_t>(language));
    }
    // `std::map` walks the languages in rising number, so `languages_` and the findings come out
    // sorted.
    for (const auto& [language, texts] : by_language) {
      if (kShownLanguages.count(language) == 0) {
        // Only as the first language of a catalogue without English are such lines ever shown.
        if (text_language(held, kEnglish) != language) {
          note(kCatalogue, texts.front()->number,
               "language " + language_label(language) + " is never shown: no player is given this language");
        }
        continue;
      }
      languages_.push_back(language);
      std::string missing;
      // Message n is missing when the language has fewer than n lines: with 40 lines and 45 in
      // `kUsedMessages`, "45" joins the missing list. Present but empty messages are reported one
      // by one at their own line.
      for (unsigned n : kUsedMessages) {
        if (n > texts.size()) {
          missing += (missing.empty() ? "" : ", ") + std::to_string(n);
        } else if (chaineextraire(texts[n - 1]->text, 10, -1).empty()) {
          problem(kCatalogue, texts[n - 1]->number,
                  "message " + std::to_string(n) + " of language " + language_label(language) + " is empty");
        }
      }
      if (!missing.empty()) {
        problem(kCatalogue, 0,
                "language " + language_label(language) + " has " + std::to_string(texts.size()) +
                    " messages; missing message(s) " + missing);
      }
    }
    // Only shown languages are counted, so a catalogue holding just Russian and Hungarian reports
    // 0.
    report_.languages = static_cast<unsigned>(languages_.size());
    note_fallbacks(held);
  }

  // A player whose language the catalogue lacks reads English, or the catalogue's first language
  // when it has no English either: tells the maker who reads what.
  void note_fallbacks(const std::vector<int32_t>& held) {
    // An empty catalogue gets no fallback notes; the missing-language problems already cover it.
    if (held.empty()) return;
    const auto reads = [&held](long language) {
      const int32_t texts = text_language(held, static_cast<int32_t>(language));
      return texts == kEnglish ? std::string("the English texts")
                               : "the texts of language " + language_label(texts) + ", the catalogue's first";
    };
    if (std::find(held.begin(), held.end(), kEnglish) == held.end()) {
      note(kCatalogue, 0, "has no English (language 1) texts: players of Russian, Hungarian and every language the installers do not offer read " + reads(kEnglish));
    }
    for (long language : kShownLanguages) {
      if (language != kEnglish && std::find(held.begin(), held.end(), language) == held.end()) {
        note(kCatalogue, 0, "has no texts in language " + language_label(language) + ": its players read " + reads(language));
      }
    }
  }

  void check_titles() {
    std::vector<Line> lines;
    if (!load(kTitles, lines, "it holds the add-on's title in each language")) return;
    std::set<long> seen;
    for (const Line& line : lines) {
      if (amiga_ && line.raw_size > kLineBufferSize - 1) {
        problem(kTitles, line.number, "is longer than the " + std::to_string(kLineBufferSize - 1) +
                                          " bytes MorphOS and AmigaOS 4 read as one line");
      }
      const std::string field = chaineextraire(line.text, 1, 2);
      if (!holds_number(field)) {
        problem(kTitles, line.number, "has no language number in columns 1-2: it is taken as a French title line");
      }
      const long language = read_decimal_field(field);
      // Only the first line of each language is checked for an empty title, while the length check
      // above covers every line.
      if (seen.insert(language).second) {
        // The first line of a language gives its title; later ones are never read.
        if (trim_end(chaineextraire(line.text, 10, -1)).empty()) {
          problem(kTitles, line.number, "gives language " + language_label(language) + " an empty title (the title starts in column 10)");
        }
      }
    }
    // Shown languages that have no title line are problems. Title lines for languages the
    // catalogue lacks are not reported.
    for (long language : languages_) {
      if (seen.count(language) == 0) {
        problem(kTitles, 0, "has no line for language " + language_label(language) + ", which the catalogue holds");
      }
    }
  }

  void check_roster() {
    std::string bytes;
    if (!fs::is_regular_file(addon_ / kRoster) || !read_bytes(addon_ / kRoster, bytes)) {
      problem(kRoster, 0, "is missing: the add-on's characters are in it");
      return;
    }
    // Scrambling with the game's key is undone in place by this call, with 0 as its last argument.
    // A file that was not scrambled comes out as noise, which the NUL-byte check below tends to
    // catch.
    scramble_block(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), scrambling_key(), 0);
    const std::vector<Line> lines = split_lines(bytes);
    for (const Line& line : lines) {
      if (line.text.find('\0') != std::string::npos) {
        problem(kRoster, line.number, "unscrambles to a line holding a NUL byte (is the file scrambled with the game's key?)");
      }
      if (amiga_ && line.raw_size > kLineBufferSize - 1) {
        problem(kRoster, line.number,
                "unscrambles to a line of " + std::to_string(line.raw_size) + " bytes with its line end; MorphOS and AmigaOS 4 read at most " +
                    std::to_string(kLineBufferSize - 1));
      }
    }
    // Counts every line, blank ones included; `check_images` then expects images for each of them.
    report_.characters = static_cast<unsigned>(lines.size());
    if (lines.empty()) problem(kRoster, 0, "holds no character");
  }

  void check_images() {
    std::vector<Line> lines;
    if (!load(kPatterns, lines, "it names the avatar images of each character")) return;
    std::vector<const Line*> patterns;
    for (const Line& line : lines) {
      const std::string pattern = trim_end(line.text);
      if (pattern.empty()) {
        problem(kPatterns, line.number, "is empty: it names the file \".png\" plus a number");
        continue;
      }
      // Each rule set skips a pattern that leaves the data folder by its own file-name rules.
      const bool windows_safe = !windows_ || pattern_is_safe(pattern, Platform::Windows);
      const bool amiga_safe = !amiga_ || pattern_is_safe(pattern, Platform::AmigaOS4);
      if (!windows_safe || !amiga_safe) {
        const std::string where = !windows_safe && !amiga_safe ? "on every system"
                                  : !windows_safe              ? "on Windows (a \"..\" component, a leading separator or \":\")"
                                                               : "on MorphOS and AmigaOS 4 (a leading \"/\", \"//\" or \":\")";
        problem(kPatterns, line.number, "pattern " + quoted(pattern) + " leaves the data folder " + where + ": its images are not copied");
        continue;
      }
      // Only reached for patterns that passed the folder check; a backslash is fine when the
      // Windows rules alone apply.
      if (amiga_ && pattern.find('\\') != std::string::npos) {
        problem(kPatterns, line.number, "pattern " + quoted(pattern) + " holds \"\\\", which MorphOS and AmigaOS 4 do not take in a name; use \"/\"");
        continue;
      }
      patterns.push_back(&line);
    }
    // Tests the file's lines, not the kept patterns: a file whose every line was rejected has
    // already had a problem on each line, so no extra one is added here.
    if (lines.empty()) problem(kPatterns, 0, "names no image");
    for (unsigned k = 1; k <= report_.characters; ++k) {
      for (const Line* line : patterns) {
        const std::string name = "data/" + avatar_name(trim_end(line->text), k) + ".png";
        if (!fs::is_regular_file(addon_ / name)) {
          problem(name, 0, "is missing (character " + std::to_string(k) + ", pattern " + quoted(trim_end(line->text)) + " of " +
                               kPatterns + " line " + std::to_string(line->number) + ")");
          continue;
        }
        check_png(name);
      }
    }
  }

  void check_pictures() {
    for (const char* name : {"data/install.png", "data/file_select.png"}) {
      // Skipped whenever Windows is not checked, including after `run` detects an Amiga-family
      // folder.
      if (!windows_ && std::string(name) == "data/file_select.png") continue;  // the Windows browse button's
      if (!fs::is_regular_file(addon_ / name)) {
        problem(name, 0, "is missing: the installers show it");
        continue;
      }
      check_png(name);
    }
  }

  // `images` counts every PNG looked at, including those that fail to decode.
  void check_png(const std::string& name) {
    ++report_.images;
    std::string reason;
    if (!png_decodes(addon_ / name, reason)) problem(name, 0, "does not decode as PNG: " + reason);
  }

  // Letters of the catalogue and the title list that the systems checked show differently or not
  // at all: a text's bytes are shown in the set of its language on the player's system, and for
  // some letters Windows and the Amiga family use different bytes (Polish ą is 0xB9 in cp1250,
  // 0xB1 in ISO-8859-2).
  void check_letters() {
    std::string bytes;
    bool differ = false;
    // Re-reads the files itself; a missing file was already reported by the other checks, so it is
    // passed over here without a finding.
    if (read_bytes(addon_ / kCatalogue, bytes)) {
      for (const CatalogueLine& line : catalogue_lines(bytes)) {
        // `catalogue_lines` gives each line's language and message number within it; languages
        // never shown are skipped, as no player sees those bytes.
        if (!language_is_shown(line.language)) continue;
        differ |= check_letters_of(kCatalogue, line.line, "message " + std::to_string(line.message), line.language, line.text);
      }
    }
    if (read_bytes(addon_ / kTitles, bytes)) {
      std::set<long> seen;
      unsigned number = 0;
      for (std::string line : text_lines(bytes)) {
        ++number;
        const auto language = static_cast<int32_t>(read_decimal_field(chaineextraire(line, 1, 2)));
        // Same rule as `check_titles`: only each language's first line is read as its title.
        if (!seen.insert(language).second || !language_is_shown(language)) continue;
        differ |= check_letters_of(kTitles, number, "the title", language, chaineextraire(trim_end(line), 10, -1));
      }
    }
    // Only set when no system was given, because `check_letters_of` returns true only in that
    // case.
    if (differ) {
      note(kCatalogue, 0,
           "letters that read differently on Windows and on MorphOS and AmigaOS 4 need one add-on for each: make a "
           "source of this one (trivelo extract ADDON_FOLDER SOURCE --system S, with the system its texts were written "
           "for), then trivelo build SOURCE --system S for windows, morphos and amigaos4");
    }
  }

  // One finding for a text whose bytes read differently between the families (every system
  // checked) or stand for no letter (one system); true when they read differently.
  bool check_letters_of(const char* file, unsigned line, const std::string& what, int32_t language, const std::string& text) {
    // Both families' sets are looked up whatever `system_` is; which one applies is chosen per
    // byte below.
    const CharacterSet windows_set = character_set_for(Platform::Windows, language);
    const CharacterSet amiga_set = character_set_for(Platform::AmigaOS4, language);
    auto shown = [](CharacterSet set, unsigned char byte) {
      const char32_t c = character_of(set, byte);
      if (c == 0) return std::string("no letter");
      std::string letter = "\"";
      append_utf8(letter, c);
      return letter + "\"";
    };
    std::set<unsigned char> seen;
    std::string list;
    for (const char b : text) {
      const auto byte = static_cast<unsigned char>(b);
      // ASCII bytes are the same in every set; each high byte is listed once per text, however
      // often it appears.
      if (byte < 0x80 || !seen.insert(byte).second) continue;
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", byte);
      if (!system_) {
        // With no system, only bytes whose letters differ between the families are listed. A byte
        // that is "no letter" in both sets matches and is passed over.
        if (character_of(windows_set, byte) == character_of(amiga_set, byte)) continue;
        list += std::string(list.empty() ? "" : "; ") + hex + " is " + shown(windows_set, byte) + " on Windows (" +
                character_set_name(windows_set) + "), " + shown(amiga_set, byte) + " on MorphOS and AmigaOS 4 (" +
                character_set_name(amiga_set) + ")";
      } else if (character_of(*system_ == Platform::Windows ? windows_set : amiga_set, byte) == 0) {
        list += std::string(list.empty() ? "" : ", ") + hex;
      }
    }
    if (list.empty()) return false;
    const std::string subject = what + " of language " + language_label(language);
    if (!system_) {
      // Right for one family, wrong for the other: which one the add-on is for, only its maker knows.
      note(file, line, subject + " reads differently on Windows and on MorphOS and AmigaOS 4: " + list);
      return true;
    }
    const CharacterSet set = *system_ == Platform::Windows ? windows_set : amiga_set;
    problem(file, line, subject + " holds bytes that stand for no letter in " + character_set_name(set) + ", the set " +
                            (shown_on_.empty() ? std::string(system_name(*system_)) : shown_on_) + " shows it in: " + list);
    // Such a byte is a problem in its own right, not a difference between families, so it does not
    // ask for the one-add-on-per-system note.
    return false;
  }

  fs::path addon_;
  std::optional<Platform> system_;
  bool windows_;
  bool amiga_;
  // Left empty when the system came from the caller, so `system_name` is used instead.
  std::string shown_on_;  // the systems named for the set checked, when not system_'s own name
  // Shown languages the catalogue holds, in rising order; read by `check_titles`.
  std::vector<long> languages_;
  CheckReport report_;
};

}  // namespace

// Notes are not counted, so a report holding only notes has 0 problems.
unsigned CheckReport::problems() const {
  return static_cast<unsigned>(std::count_if(findings.begin(), findings.end(), [](const Finding& f) { return f.problem; }));
}

CheckReport check_addon(const fs::path& addon, std::optional<Platform> system) { return Checker(addon, system).run(); }

std::string language_label(long n) { return std::to_string(n) + " (" + language_name(n) + ")"; }

std::string describe(const Finding& f) {
  std::string text = f.file.empty() ? std::string("add-on folder") : f.file;
  if (f.line > 0) text += ":" + std::to_string(f.line);
  return text + ": " + f.text;
}

}  // namespace trivelo::cli
