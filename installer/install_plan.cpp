#include "install_plan.h"

#include <cstdint>
#include <cstring>
#include <map>

#include "byte_strings.h"
#include "files.h"
#include "foldercheck.h"
#include "journal.h"
#include "scrambler.h"
#include "system_environment.h"
#include "system_files.h"

namespace trivelo {

namespace {

// The longest name the commit gives a file beside its target: ".trivelo-new-99".
const size_t kLongestSuffix = std::strlen(kStagedSuffix) + 3;

// A path the Amiga-family builds can hold in their 2048-byte buffers, with room for the commit's
// names beside it.
bool fits(const std::string& path) {
  if constexpr (kAmigaFamily) return path.size() + kLongestSuffix <= kLongestPath;
  (void)path;
  return true;
}

// FNV-1a, 64 bits, over a sequence of texts each followed by a zero byte.
class Digest {
 public:
  void add(const std::string& text) {
    for (unsigned char c : text) mix(c);
    mix(0);
  }
  std::string hex() const {
    static const char kHex[] = "0123456789abcdef";
    std::string out(16, '0');
    for (int i = 0; i < 16; ++i) out[static_cast<size_t>(i)] = kHex[(value_ >> (60 - 4 * i)) & 0xF];
    return out;
  }

 private:
  void mix(unsigned char c) {
    value_ ^= c;
    value_ *= 0x100000001B3ull;
  }
  uint64_t value_ = 0xCBF29CE484222325ull;
};

// Loads a work file as the core loads line files; false when it could not be read to its end.
bool load_work_file(const std::string& file, LineList& list) {
  bool read = false;
  list = listecharger(file.c_str(), &read);
  return read;
}

const std::string& text_of(const cellule* c) {
  static const std::string empty;
  return c->text ? *c->text : empty;
}

}  // namespace

std::string folder_part(const std::string& name) {
  const size_t cut = name.find_last_of(kAmigaFamily ? "/:" : "/\\:");
  return cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
}

std::string same_file_key(const std::string& name) {
  std::string key = name;
  for (char& ch : key) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
    if (kAmigaFamily && c >= 0xE0 && c <= 0xFE && c != 0xF7) c = static_cast<unsigned char>(c - 32);
    if (!kAmigaFamily && c == '/') c = '\\';
    ch = static_cast<char>(c);
  }
  return key;
}

std::string relative_name(const char* folder, const std::string& file) {
  std::string name = folder;
  name.push_back(kSeparator);
  return name + file;
}

std::string game_list_name() { return relative_name("texte", "trivelo_lst_ext.txt"); }
std::string game_roster_name() { return relative_name("data", "perso.dta"); }
std::string game_data_prefix() { return relative_name("data", ""); }
std::string game_work_file() { return sys::work_folder() + "perso.dta"; }
std::string addon_work_file() { return sys::work_folder() + "perso_nou.dta"; }

std::string avatar_name(const std::string& pattern, unsigned number) {
  const std::string digits = nombreformater(number, nullptr, false, 0);
  const long pos = caracterechercher(pattern, 1, '@');
  if (pos == 0) return pattern + digits;
  return chaineextraire(pattern, 1, pos - 1) + digits + chaineextraire(pattern, pos + 1, -1);
}

bool name_stays_inside(const std::string& name, Platform platform) {
  if (name.find(':') != std::string::npos) return false;
  if (platform == Platform::Windows) {
    if (!name.empty() && (name[0] == '/' || name[0] == '\\')) return false;
    size_t start = 0;
    for (;;) {
      const size_t end = name.find_first_of("/\\", start);
      if (name.compare(start, end == std::string::npos ? std::string::npos : end - start, "..") == 0) return false;
      if (end == std::string::npos) return true;
      start = end + 1;
    }
  }
  // AmigaDOS: "/" at the start, or two in a row, is the parent drawer.
  return (name.empty() || name[0] != '/') && name.find("//") == std::string::npos;
}

bool lines_fit_buffer(const std::string& file) {
  if constexpr (!kAmigaFamily) {
    (void)file;
    return true;
  } else {
    // A piece that fills the buffer without reaching a line end means the line goes on in the next
    // piece, which would load as a line of its own.
    LineReader reader(file.c_str(), kLineBufferSize);
    std::string piece;
    bool cut = false;
    while (reader.next_line(piece)) {
      if (cut) return false;
      cut = piece.size() == kLineBufferSize - 1 && piece.back() != '\n';
    }
    return true;
  }
}

AddonPlan plan_addon(const std::string& addon_folder, const std::string& work_file) {
  AddonPlan plan;
  switch (unscramble_roster(addon_folder + relative_name("data", "perso.dta"), work_file)) {
    case ScrambleResult::Done:
      if (!lines_fit_buffer(work_file)) plan.roster_state = AddonRoster::LineTooLong;
      else plan.roster_state = load_work_file(work_file, plan.roster) ? AddonRoster::Read : AddonRoster::Unreadable;
      break;
    case ScrambleResult::SourceMissing: plan.roster_state = AddonRoster::Missing; break;
    case ScrambleResult::ReadFailed: plan.roster_state = AddonRoster::Unreadable; break;
    case ScrambleResult::WriteFailed: plan.roster_state = AddonRoster::WorkFileNotWritten; break;
  }
  sys::remove_file(work_file);
  if (plan.roster_state != AddonRoster::Read) listeliberer(plan.roster);
  plan.characters = listecompter(plan.roster);

  LineList lines = listecharger((addon_folder + relative_name("texte", "trivlo_extension_fichiers.txt")).c_str());
  unsigned number = 0;
  for (const cellule* p = lines.first(); p != nullptr; p = p->next) {
    AvatarPattern pattern;
    pattern.line = ++number;
    pattern.text = text_of(p);
    pattern.safe = pattern_is_safe(pattern.text);
    plan.patterns.push_back(std::move(pattern));
  }
  Digest digest;
  digest.add(std::to_string(plan.characters));
  for (const cellule* c = plan.roster.first(); c != nullptr; c = c->next) digest.add(text_of(c));
  for (const AvatarPattern& pattern : plan.patterns) digest.add(pattern.text);
  plan.fingerprint = digest.hex();
  for (unsigned k = 1; k <= plan.characters; ++k) {
    for (size_t i = 0; i < plan.patterns.size(); ++i) {
      if (!plan.patterns[i].safe) continue;
      AddonImage image;
      image.character = k;
      image.pattern = i;
      image.source = addon_folder + relative_name("data", avatar_name(plan.patterns[i].text, k) + ".png");
      image.present = sys::exists(image.source) && !sys::is_folder(image.source);
      plan.images.push_back(std::move(image));
    }
  }
  return plan;
}

InstallPlan plan_installation(const std::string& game_folder, const std::string& title, const PlanOptions& options) {
  InstallPlan plan;
  auto refuse = [&plan](Refusal why, const std::string& file) {
    plan.refusal = why;
    plan.file = file;
    plan.files.clear();
    listeliberer(plan.titles);
    listeliberer(plan.roster);
    return std::move(plan);
  };
  std::string prefix = game_folder;
  cheminterminer(prefix);
  plan.game_prefix = prefix;
  plan.title = title;
  const std::string list = prefix + game_list_name();
  const std::string roster = prefix + game_roster_name();
  for (const std::string* path : {&list, &roster}) {
    if (!fits(*path)) return refuse(Refusal::PathTooLong, *path);
  }

  // The work files: the add-on's temp folder on Windows, which an add-on may have been shipped without.
  const std::string game_work = options.game_work_file.empty() ? game_work_file() : options.game_work_file;
  const std::string addon_work = options.addon_work_file.empty() ? addon_work_file() : options.addon_work_file;
  if constexpr (!kAmigaFamily) {
    if (options.game_work_file.empty() && !sys::is_folder("temp")) {
      plan.creates_temp = true;
      if (!sys::create_folder("temp")) return refuse(Refusal::FileNotWritten, "temp");
    }
  }

  // Work files an earlier run left must never be taken for this run's rosters.
  for (const std::string* work : {&game_work, &addon_work}) {
    if (!sys::remove_file(*work)) return refuse(Refusal::FileNotWritten, *work);
  }

  // The game's list of installed add-ons is rewritten with one more line, so it must be read whole.
  const bool list_exists = sys::exists(list);
  if (list_exists) {
    if (!lines_fit_buffer(list)) return refuse(Refusal::GameLineTooLong, list);
    bool read = false;
    plan.titles = listecharger(list.c_str(), &read);
    if (!read) return refuse(Refusal::FileNotRead, list);
  }
  plan.files.push_back(PlannedFile{PlannedKind::List, list_exists ? FileAction::Append : FileAction::Create,
                                   game_list_name(), "", 0});

  // The game's roster: missing or unreadable means this is no game to merge into.
  switch (unscramble_roster(roster, game_work)) {
    case ScrambleResult::Done: break;
    case ScrambleResult::SourceMissing:
    case ScrambleResult::ReadFailed: return refuse(Refusal::NotTheGame, roster);
    case ScrambleResult::WriteFailed: return refuse(Refusal::FileNotWritten, game_work);
  }
  const bool roster_whole = lines_fit_buffer(game_work) && load_work_file(game_work, plan.roster);
  sys::remove_file(game_work);
  if (!roster_whole) return refuse(Refusal::NotTheGame, roster);
  plan.game_characters = listecompter(plan.roster);
  plan.files.push_back(PlannedFile{PlannedKind::Roster, FileAction::Replace, game_roster_name(), "", 0});

  // The add-on: its roster (a missing one adds no character) and its images.
  AddonPlan addon = plan_addon("", addon_work);
  switch (addon.roster_state) {
    case AddonRoster::Read:
    case AddonRoster::Missing: break;
    case AddonRoster::Unreadable: return refuse(Refusal::FileNotRead, relative_name("data", "perso.dta"));
    case AddonRoster::LineTooLong: return refuse(Refusal::AddonLineTooLong, relative_name("data", "perso.dta"));
    case AddonRoster::WorkFileNotWritten: return refuse(Refusal::FileNotWritten, addon_work);
  }
  plan.characters = addon.characters;
  plan.patterns = addon.patterns;
  plan.addon_fingerprint = addon.fingerprint;

  // The images, numbered after the game's characters. Two copies onto one file leave the later one.
  std::map<std::string, size_t> planned;
  for (const AddonImage& image : addon.images) {
    if (!image.present) {
      plan.missing_images.push_back(image.source);
      continue;
    }
    const std::string target =
        game_data_prefix() + avatar_name(addon.patterns[image.pattern].text, plan.game_characters + image.character) + ".png";
    if (!fits(prefix + target) || !fits(image.source)) return refuse(Refusal::PathTooLong, prefix + target);
    const auto [at, first] = planned.emplace(same_file_key(target), plan.files.size());
    if (!first) {
      plan.files[at->second].source = image.source;
      continue;
    }
    if (sys::is_folder(prefix + target)) return refuse(Refusal::FileNotWritten, prefix + target);
    const FileAction action = sys::exists(prefix + target) ? FileAction::Replace : FileAction::Create;
    plan.files.push_back(PlannedFile{PlannedKind::Image, action, target, image.source, image.character});
  }

  // What the list and the roster become (a cell that cannot be made leaves a list short).
  const uint32_t titles = listecompter(plan.titles) + 1;
  listeajouter(plan.titles, cellulecreer2(title, std::nullopt, 0));
  if (listecompter(plan.titles) != titles) return refuse(Refusal::FileNotWritten, list);
  {
    ListAppender append(plan.roster);
    for (const cellule* c = addon.roster.first(); c != nullptr; c = c->next) {
      append.append(cellulecreer2(c->text, std::nullopt, 0));
    }
  }
  if (listecompter(plan.roster) != plan.game_characters + plan.characters) return refuse(Refusal::FileNotWritten, roster);
  return plan;
}

}  // namespace trivelo
