#include "journal.h"

#include <cstring>
#include <set>

#include "install_plan.h"
#include "platform.h"
#include "system_files.h"

namespace trivelo {

namespace {

constexpr const char* kHeader = "trivelo-journal 2";
// The journal of the first transactional builds: no add-on line, otherwise the same.
constexpr const char* kHeaderVersion1 = "trivelo-journal 1";
constexpr const char* kCommitLine = "commit";
constexpr const char* kRollbackLine = "rollback";
// Staged and aside names with a number: "-2" up to this.
constexpr unsigned kMostAlternatives = 99;

// Names go into the journal with every control byte and "%" written as "%XX", so that a tab or a
// line end inside a name cannot break a line.
std::string encode(const std::string& name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : name) {
    if (c < 0x20 || c == 0x7F || c == '%') {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool decode(const std::string& text, std::string& name) {
  name.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) return false;
    if (c != '%') {
      name += static_cast<char>(c);
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = hex_value(text[i + 1]), low = hex_value(text[i + 2]);
    if (high < 0 || low < 0) return false;
    name += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t end = line.find(separator, start);
    fields.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

bool parse_entry(const std::string& line, JournalEntry& entry) {
  const std::vector<std::string> fields = split(line, '\t');
  if (fields.size() != 4 || fields[0] != "file") return false;
  return decode(fields[1], entry.target) && decode(fields[2], entry.staged) && decode(fields[3], entry.aside) &&
         !entry.target.empty() && !entry.staged.empty();
}

// "addon<TAB>fingerprint<TAB>title": sixteen lower-case hexadecimal digits, then the title as names
// are written.
bool parse_addon(const std::string& line, Journal& journal) {
  const std::vector<std::string> fields = split(line, '\t');
  if (fields.size() != 3 || fields[0] != "addon" || fields[1].size() != 16) return false;
  for (char c : fields[1]) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  journal.addon = fields[1];
  return decode(fields[2], journal.title);
}

// `name` is `base` + `suffix`, or that with "-2" ... "-99".
bool is_suffixed(const std::string& name, const std::string& base, const char* suffix) {
  const std::string whole = base + suffix;
  if (name.compare(0, whole.size(), whole) != 0) return false;
  const std::string rest = name.substr(whole.size());
  if (rest.empty()) return true;
  if (rest.size() < 2 || rest.size() > 3 || rest[0] != '-' || rest[1] == '0') return false;
  for (size_t i = 1; i < rest.size(); ++i) {
    if (rest[i] < '0' || rest[i] > '9') return false;
  }
  return rest != "-1";
}

bool ends_with(const std::string& text, const char* end) {
  const size_t n = std::strlen(end);
  return text.size() >= n && text.compare(text.size() - n, n, end) == 0;
}

// What the commit names the entry's files after: the target itself (Windows), or, on the Amiga
// family, the entry's number in the target's folder.
std::string name_base(const std::string& target, size_t index) {
  if constexpr (kAmigaFamily) return folder_part(target) + std::to_string(index);
  return target;
}

// A staged or aside name of the entry: the one the commit gives it; on the Amiga family also the
// target's own name with the suffix, as the journals of version 1 gave it.
bool is_entry_name(const std::string& name, const std::string& target, size_t index, const char* suffix) {
  return is_suffixed(name, name_base(target, index), suffix) || is_suffixed(name, target, suffix);
}

bool entry_is_ours(const JournalEntry& e, size_t index) {
  const bool written_by_installation =
      e.target == game_list_name() || e.target == game_roster_name() ||
      (e.target.compare(0, game_data_prefix().size(), game_data_prefix()) == 0 && ends_with(e.target, ".png"));
  return written_by_installation && name_stays_inside(e.target) && is_entry_name(e.staged, e.target, index, kStagedSuffix) &&
         (e.aside.empty() || is_entry_name(e.aside, e.target, index, kAsideSuffix));
}

// Writes the bytes through the given opening (new file or append), closes and flushes.
bool write_through(const std::string& game_prefix, const std::string& bytes, bool append) {
  const std::string path = game_prefix + kJournalName;
  sys::RawFile file;
  const bool opened = append ? file.open_append(path) : file.open_write(path);
  if (!opened) return false;
  if (!file.write(bytes.data(), static_cast<long>(bytes.size()))) return false;
  if (!file.close()) return false;
  return sys::flush_file(path) && sys::flush_folder(game_prefix);
}

}  // namespace

std::string journal_text(const std::string& addon, const std::string& title, const std::vector<JournalEntry>& entries) {
  std::string text = std::string(kHeader) + "\n";
  text += "addon\t" + addon + "\t" + encode(title) + "\n";
  for (const JournalEntry& e : entries) {
    text += "file\t" + encode(e.target) + "\t" + encode(e.staged) + "\t" + encode(e.aside) + "\n";
  }
  return text + "staged " + std::to_string(entries.size()) + "\n";
}

std::string journal_mark(JournalState state) {
  return std::string(state == JournalState::RollingBack ? kRollbackLine : kCommitLine) + "\n";
}

std::optional<Journal> parse_journal(const std::string& bytes) {
  Journal journal;
  // Whole lines only: whatever follows the last line end was cut while it was written.
  const size_t last_end = bytes.rfind('\n');
  if (last_end == std::string::npos) return journal;  // Writing
  const std::vector<std::string> lines = split(bytes.substr(0, last_end), '\n');

  size_t i = 0;
  const bool version1 = lines[i] == kHeaderVersion1;
  if (!version1 && lines[i] != kHeader) return std::nullopt;
  ++i;
  if (!version1) {
    if (i == lines.size()) return journal;  // Writing
    if (!parse_addon(lines[i++], journal)) return std::nullopt;
  }
  for (; i < lines.size() && lines[i].compare(0, 5, "file\t") == 0; ++i) {
    JournalEntry entry;
    if (!parse_entry(lines[i], entry)) return std::nullopt;
    journal.entries.push_back(std::move(entry));
  }
  if (i == lines.size()) return journal;  // Writing: cut before its count
  if (lines[i++] != "staged " + std::to_string(journal.entries.size())) return std::nullopt;
  journal.state = JournalState::Staging;
  if (i < lines.size() && lines[i] == kCommitLine) {
    ++i;
    journal.state = JournalState::Committing;
  }
  // A commit that failed is undone; so is one whose commit mark could not be written.
  if (i < lines.size() && lines[i] == kRollbackLine) {
    ++i;
    journal.state = JournalState::RollingBack;
  }
  if (i != lines.size()) return std::nullopt;
  return journal;
}

bool entries_are_ours(const std::vector<JournalEntry>& entries) {
  std::set<std::string> names;
  for (size_t i = 0; i < entries.size(); ++i) {
    const JournalEntry& e = entries[i];
    if (!entry_is_ours(e, i)) return false;
    // Two entries naming one file (also by the case of its letters) would undo each other.
    for (const std::string* name : {&e.target, &e.staged, &e.aside}) {
      if (!name->empty() && !names.insert(same_file_key(*name)).second) return false;
    }
  }
  return true;
}

std::string free_name(const std::string& game_prefix, const std::string& target, size_t index, const char* suffix) {
  const std::string base = name_base(target, index) + suffix;
  if (!sys::exists(game_prefix + base)) return base;
  for (unsigned n = 2; n <= kMostAlternatives; ++n) {
    const std::string name = base + "-" + std::to_string(n);
    if (!sys::exists(game_prefix + name)) return name;
  }
  return std::string();
}

bool write_journal(const std::string& game_prefix, const std::string& addon, const std::string& title,
                   const std::vector<JournalEntry>& entries) {
  return write_through(game_prefix, journal_text(addon, title, entries), false);
}

bool mark_journal(const std::string& game_prefix, JournalState state) {
  return write_through(game_prefix, journal_mark(state), true);
}

bool read_journal(const std::string& game_prefix, const char* name, std::string& bytes, bool& readable) {
  const std::string path = game_prefix + name;
  bytes.clear();
  readable = true;
  if (!sys::exists(path)) return false;
  sys::RawFile file;
  if (!file.open_read(path)) {
    readable = false;
    return true;
  }
  char block[4096];
  for (;;) {
    const long n = file.read(block, sizeof block);
    if (n < 0) {
      readable = false;
      return true;
    }
    if (n == 0) return true;
    bytes.append(block, static_cast<size_t>(n));
  }
}

bool mark_finished(const std::string& game_prefix) {
  const std::string finished = game_prefix + kFinishedJournalName;
  return sys::rename_file(game_prefix + kJournalName, finished) && sys::flush_renamed(game_prefix, {finished});
}

bool remove_journal(const std::string& game_prefix, const char* name) {
  return sys::remove_file(game_prefix + name) && sys::flush_folder(game_prefix);
}

}  // namespace trivelo
