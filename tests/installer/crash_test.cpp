// Crash consistency of the installation. A whole installation into a copy of a game is recorded
// call by call under the file layer; then, for every prefix of those calls, the game folder is
// rebuilt as the disk would hold it had the machine stopped right there, the next run's recovery
// is run on it, and the folder must be byte for byte as it was before the installation or as the
// complete installation leaves it, the player's own files untouched. The recovery is stopped the
// same way after every call of its own, and the run after it must reach the same end.
//
// The disk keeps the changes to names (create, rename, remove, new folder) in the order they were
// made; a file's data is on the disk as of its last flush (fsync on a POSIX host; a flush of the
// volume on the Amiga family, whose file systems keep written blocks in their caches after a
// Close), so every write since then is lost: a file never flushed is empty. A journal whose last
// write was not flushed may also come back cut inside that write and padded with NUL bytes, as a
// power cut leaves it on NTFS, FAT or FFS: the recovery must read it as not written.
//
// And no staged file, backup or journal is removed before every rename made until then is durable:
// flushed through its folder (the Windows rules' calls on the POSIX host; the Win32 layer flushes
// each renamed file too, as FAT and exFAT need), or by a flush of the volume (Amiga family).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

#include "examples.h"
#include "files.h"
#include "file_recorder.h"
#include "installation.h"
#include "journal.h"
#include "platform.h"
#include "recording_frontend.h"
#include "recovery.h"
#include "sandbox.h"

#if !defined(TRIVELO_PLATFORM_WINDOWS)
#include <standin/standin.h>
#endif

namespace trivelo::test {
namespace {

using Tree = std::map<std::string, std::string>;  // as snapshot() gives it: folders end with "/"

// What the disk holds after a sequence of recorded calls, and what the programs saw.
class DiskModel {
 public:
  explicit DiskModel(const Tree& tree) {
    for (const auto& [name, bytes] : tree) {
      if (!name.empty() && name.back() == '/') {
        folders_.insert(name.substr(0, name.size() - 1));
      } else {
        names_[name] = files_.size();
        files_.push_back(File{bytes, bytes});
      }
    }
  }

  // Applies one call; an empty text, or why the call cannot have happened to this disk.
  std::string apply(const FileOp& op) {
    switch (op.kind) {
      case FileOp::Open: {
        auto at = names_.find(op.path);
        if (at == names_.end()) {
          if (!parent_exists(op.path)) return "opens a file in a missing folder";
          at = names_.emplace(op.path, files_.size()).first;
          files_.push_back(File{});
        } else if (op.truncate) {
          files_[at->second].seen.clear();
        }
        handles_[op.handle] = Handle{at->second, op.append ? files_[at->second].seen.size() : 0, op.append};
        return "";
      }
      case FileOp::Write: {
        const auto at = handles_.find(op.handle);
        if (at == handles_.end()) return "writes through a file that is not open";
        Handle& h = at->second;
        std::string& data = files_[h.file].seen;
        size_t offset = h.append ? data.size() : op.offset >= 0 ? static_cast<size_t>(op.offset) : h.position;
        if (data.size() < offset + op.bytes.size()) data.resize(offset + op.bytes.size());
        data.replace(offset, op.bytes.size(), op.bytes);
        h.position = offset + op.bytes.size();
        return "";
      }
      case FileOp::Sync: {
        const auto at = names_.find(op.path);
        if (at == names_.end()) return "flushes a missing file";
        files_[at->second].durable = files_[at->second].seen;
        return "";
      }
      case FileOp::Close: {
        const auto at = handles_.find(op.handle);
        if (at == handles_.end()) return "closes a file that is not open";
        handles_.erase(at);
        return "";
      }
      case FileOp::Rename: {
        const auto at = names_.find(op.path);
        if (at == names_.end()) return "renames a missing file";
        if (!parent_exists(op.to) || folders_.count(op.to) != 0) return "renames into a missing folder or onto a folder";
        const size_t file = at->second;
        names_.erase(at);
        names_[op.to] = file;
        return "";
      }
      case FileOp::Remove:
        if (names_.erase(op.path) == 0 && folders_.erase(op.path) == 0) return "removes a missing name";
        return "";
      case FileOp::MakeDir:
        if (!parent_exists(op.path) || folders_.count(op.path) != 0 || names_.count(op.path) != 0) return "makes a folder that cannot be made";
        folders_.insert(op.path);
        return "";
      case FileOp::SyncFolder: return "";  // names reach the disk in order anyway
      case FileOp::SyncVolume:
        for (File& f : files_) f.durable = f.seen;
        return "";
      case FileOp::Unmodelled: return "a change the model does not cover";
    }
    return "an unknown call";
  }

  // The folder as the disk holds it, and as the programs saw it before the stop.
  Tree durable() const { return tree(true); }
  Tree seen() const { return tree(false); }

  // What a file has on the disk and what was written to it after that (when it only grew since),
  // or nothing when the file is missing or holds no such tail.
  std::optional<std::pair<std::string, std::string>> unflushed_tail(const std::string& name) const {
    const auto at = names_.find(name);
    if (at == names_.end()) return std::nullopt;
    const File& f = files_[at->second];
    if (f.seen.size() <= f.durable.size() || f.seen.compare(0, f.durable.size(), f.durable) != 0) return std::nullopt;
    return std::make_pair(f.durable, f.seen.substr(f.durable.size()));
  }

 private:
  struct File {
    std::string durable, seen;
  };
  struct Handle {
    size_t file = 0;
    size_t position = 0;
    bool append = false;
  };

  bool parent_exists(const std::string& name) const {
    const size_t cut = name.rfind('/');
    return cut == std::string::npos || folders_.count(name.substr(0, cut)) != 0;
  }

  Tree tree(bool on_disk) const {
    Tree t;
    for (const std::string& folder : folders_) t[folder + "/"] = "";
    for (const auto& [name, file] : names_) t[name] = on_disk ? files_[file].durable : files_[file].seen;
    return t;
  }

  std::vector<File> files_;
  std::map<std::string, size_t> names_;
  std::set<std::string> folders_;
  std::map<uintptr_t, Handle> handles_;
};

void materialize(const fs::path& dir, const Tree& tree) {
  std::error_code ec;
  fs::remove_all(dir, ec);
  fs::create_directories(dir);
  for (const auto& [name, bytes] : tree) {
    if (!name.empty() && name.back() == '/') fs::create_directories(dir / name);
    else write_file(dir / name, bytes);
  }
}

// The names in which two trees differ, for the failure message.
std::string differences(const Tree& got, const Tree& want) {
  std::string text;
  for (const auto& [name, bytes] : got) {
    const auto at = want.find(name);
    if (at == want.end()) text += " +" + name;
    else if (at->second != bytes) text += " ~" + name;
  }
  for (const auto& [name, bytes] : want) {
    if (got.count(name) == 0) text += " -" + name;
  }
  return text;
}

// Names the installation creates that a removal may drop: its staged files, backups and journal.
bool is_own_name(const std::string& name) {
  const std::string file = name.substr(name.find_last_of('/') + 1);
  return file == kJournalName || file == kFinishedJournalName || file.find(kStagedSuffix) != std::string::npos ||
         file.find(kAsideSuffix) != std::string::npos;
}

// The folder that holds a recorded name ("." for the recorded folder itself).
std::string folder_holding(const std::string& name) {
  const size_t cut = name.rfind('/');
  return cut == std::string::npos ? std::string(".") : name.substr(0, cut);
}

// The first removal of a staged file, backup or journal made while a rename before it was not yet
// durable: on the POSIX host once its folder, or the file itself, is flushed; on the Amiga family
// once the volume is. Empty when there is none.
std::string removal_before_durable_rename(const std::vector<FileOp>& ops) {
  std::set<std::string> pending;
  for (const FileOp& op : ops) {
    switch (op.kind) {
      case FileOp::Rename:
        pending.erase(op.path);
        pending.insert(op.to);
        break;
      case FileOp::Sync: pending.erase(op.path); break;
      case FileOp::SyncFolder:
        for (auto name = pending.begin(); name != pending.end();) {
          name = folder_holding(*name) == op.path ? pending.erase(name) : std::next(name);
        }
        break;
      case FileOp::SyncVolume: pending.clear(); break;
      case FileOp::Remove:
        if (is_own_name(op.path) && !pending.empty()) return op.path + " removed before the rename to " + *pending.begin() + " was flushed";
        break;
      default: break;
    }
  }
  return "";
}

const char* recovery_name(Recovery r) {
  switch (r) {
    case Recovery::NothingToDo: return "nothing to do";
    case Recovery::Finished: return "finished";
    case Recovery::Undone: return "undone";
    case Recovery::Unreadable: return "unreadable";
    case Recovery::Unfinished: return "unfinished";
  }
  return "?";
}

void copy_tree(const fs::path& from, const fs::path& to) {
  for (const auto& entry : fs::recursive_directory_iterator(from)) {
    const fs::path target = to / entry.path().lexically_relative(from);
    if (entry.is_directory()) fs::create_directories(target);
    else write_file(target, read_file(entry.path()));
  }
}

// A game and an add-on to install into it, with the player's files that must come through.
struct CrashCase {
  const char* name;
  bool sample;  // the project's sample game and add-on; otherwise the fixture's
  bool list_file;
  std::vector<std::string> replaced_images;  // game images already where the add-on's go
  std::map<std::string, std::string> own_files;  // the player's, relative to the game folder
};

const std::vector<CrashCase>& crash_cases() {
  static const std::vector<CrashCase> cases = {
      {"sample game: list missing, images replaced, player's backups",
       true,
       false,
       {"data/avatar_13.png", "data/portrait14.png", "data/mini_15.png"},
       {{"data/perso.dta.old", "player's roster backup"},
        {"data/perso.dta.new", "another tool's roster"},
        {"texte/trivelo_lst_ext.txt.old", "Player's list backup\r\n"},
        {"texte/trivelo_lst_ext.txt.new", "another tool's list\r\n"},
        {"data/avatar_13.png.old", "player's image backup"}}},
      {"fixture game: list appended, the installer's own names taken",
       false,
       true,
       {"data/perso13_a.png"},
       {{"data/perso13_a.png.old", "player's image"},
        {"data/perso.dta.trivelo-new", "someone's file"},
        {"data/perso.dta.trivelo-old", "someone else's file"},
        {"texte/trivelo_lst_ext.txt.trivelo-new", "someone's list"}}},
  };
  return cases;
}

class CrashConsistency : public ::testing::TestWithParam<size_t> {};

TEST_P(CrashConsistency, EveryStopLeavesTheGameBeforeOrAfter) {
  if (!recording_available()) GTEST_SKIP() << "no recording layer under this build's file calls (Linux hosts only)";
  const CrashCase& c = crash_cases()[GetParam()];
  Sandbox box;
  const fs::path examples = fs::path(TRIVELO_SOURCE_DIR) / "examples";
  if (c.sample) {
    if (!fs::exists(examples / "game" / "data" / "perso.dta")) GTEST_SKIP() << "no sample game in " << examples;
    copy_tree(test::sample_addon(), box.addon);
    copy_tree(examples / "game", box.game);
    fs::create_directories(box.addon / "temp");
  } else {
    GameSpec game;
    game.list_file = c.list_file;
    box.make_game(game);
    box.make_addon();
  }
  if (!c.list_file) fs::remove(box.game / "texte" / "trivelo_lst_ext.txt");
  for (const std::string& image : c.replaced_images) write_file(box.game / image, "the game's own " + image);
  for (const auto& [name, bytes] : c.own_files) write_file(box.game / name, bytes);
  const Tree before = snapshot(box.game);

  // The whole installation, recorded.
#if defined(TRIVELO_PLATFORM_WINDOWS)
  const fs::path game_host = box.game;
#else
  const fs::path game_host = standin::host_path(box.game_folder());
#endif
  RecordingFrontEnd fe;
  LineList catalogue;
  start_recording(game_host);
  const InstallReport report = install_addon(box.game_folder(), "The Lighthouse Keepers", catalogue, 1, fe);
  const std::vector<FileOp> ops = stop_recording();
  ASSERT_EQ(report.outcome, InstallOutcome::Installed) << report.failure;
  const Tree after = snapshot(box.game);
  ASSERT_NE(before, after);
  for (const auto& [name, bytes] : c.own_files) ASSERT_EQ(after.at(name), bytes) << name;

  EXPECT_EQ(removal_before_durable_rename(ops), "");

  // The recording describes the installation whole: replayed, it gives the folder the installation
  // left, and everything of it is on the disk.
  {
    DiskModel model(before);
    for (size_t i = 0; i < ops.size(); ++i) {
      const std::string wrong = model.apply(ops[i]);
      ASSERT_EQ(wrong, "") << "call " << i << ": " << ops[i].describe();
    }
    ASSERT_EQ(model.seen(), after) << differences(model.seen(), after);
    ASSERT_EQ(model.durable(), after) << differences(model.durable(), after);
  }

  // A stop after every prefix of the calls, then the next run's recovery; and that recovery
  // stopped in turn after every prefix of its own calls, then the run after it.
  const fs::path crash_dir = box.root / "crash";
  std::string crash_prefix = box.user_path("crash");
  cheminterminer(crash_prefix);
#if defined(TRIVELO_PLATFORM_WINDOWS)
  const fs::path crash_host = crash_dir;
#else
  const fs::path crash_host = standin::host_path(crash_prefix);
#endif
  std::map<Recovery, unsigned> outcomes;
  unsigned failures = 0;
  // Rebuilds the folder as the disk holds it, recovers and checks the end it reaches (`end`, when
  // given, is the one it must reach); returns the recovery's calls and that end.
  auto stop_and_recover = [&](const Tree& on_disk, const std::string& where, const Tree* end) {
    materialize(crash_dir, on_disk);
    start_recording(crash_host);
    const Recovery recovery = recover_interrupted(crash_prefix);
    std::vector<FileOp> calls = stop_recording();
    ++outcomes[recovery];
    const std::string early = removal_before_durable_rename(calls);
    if (!early.empty() && ++failures <= 5) ADD_FAILURE() << where << ": recovery: " << early;
    const Tree got = snapshot(crash_dir);
    const bool as_before = got == before, as_after = got == after;
    const bool sound = recovery == Recovery::Undone ? as_before
                       : recovery == Recovery::Finished ? as_after
                       : recovery == Recovery::NothingToDo ? as_before || as_after
                                                           : false;
    if ((!sound || (end != nullptr && got != *end)) && ++failures <= 5) {
      ADD_FAILURE() << where << ": recovery " << recovery_name(recovery) << "; against before:" << differences(got, before)
                    << "; against after:" << differences(got, after);
    }
    for (const auto& [name, bytes] : c.own_files) {
      if (got.count(name) == 0 || got.at(name) != bytes) ADD_FAILURE() << where << ": the player's " << name << " changed";
    }
    return std::make_pair(std::move(calls), got);
  };
  // The player runs the installer again on the folder as the stop left it: the add-on ends up
  // installed exactly once (a run that had finished, with no journal left, is not run again: a
  // second installation installs a second time, as it should).
  unsigned again = 0;
  auto install_again = [&](const Tree& on_disk, const std::string& where) {
    if (on_disk.count(kJournalName) == 0 && on_disk.count(kFinishedJournalName) == 0 && on_disk == after) return;
    materialize(crash_dir, on_disk);
    RecordingFrontEnd player;
    LineList no_catalogue;
    const InstallReport second = install_addon(crash_prefix, "The Lighthouse Keepers", no_catalogue, 1, player);
    const Tree got = snapshot(crash_dir);
    ++again;
    if ((second.outcome != InstallOutcome::Installed || got != after) && ++failures <= 5) {
      ADD_FAILURE() << where << ", then installed again: " << (second.outcome == InstallOutcome::Installed ? "installed" : second.failure)
                    << "; against after:" << differences(got, after);
    }
  };
  const auto started = std::chrono::steady_clock::now();
  DiskModel model(before);
  unsigned nested = 0, torn_stops = 0;
  for (size_t k = 0; k <= ops.size(); ++k) {
    if (k > 0) model.apply(ops[k - 1]);
    const Tree on_disk = model.durable();
    const std::string where = "stopped after " + std::to_string(k) + " of " + std::to_string(ops.size()) + " calls" +
                              (k > 0 ? " (last: " + ops[k - 1].describe() + ")" : std::string());
    // A journal write not yet flushed may come back cut anywhere inside it, the rest NUL bytes.
    for (const char* journal : {kJournalName, kFinishedJournalName}) {
      const auto tail = model.unflushed_tail(journal);
      if (!tail) continue;
      const auto& [flushed, written] = *tail;
      for (size_t cut : std::set<size_t>{0, 1, written.size() / 2, written.size() - 1}) {
        Tree torn = on_disk;
        torn[journal] = flushed + written.substr(0, cut) + std::string(written.size() - cut + 64, '\0');
        const std::string torn_where = where + ", the journal cut after " + std::to_string(cut) + " of its " +
                                       std::to_string(written.size()) + " unflushed bytes";
        stop_and_recover(torn, torn_where, nullptr);
        install_again(torn, torn_where);
        ++torn_stops;
      }
    }
    install_again(on_disk, where);
    const auto [recovery_calls, end] = stop_and_recover(on_disk, where, nullptr);
    DiskModel during(on_disk);
    for (size_t j = 0; j < recovery_calls.size(); ++j) {
      const std::string wrong = during.apply(recovery_calls[j]);
      ASSERT_EQ(wrong, "") << where << ", recovery call " << j << ": " << recovery_calls[j].describe();
      stop_and_recover(during.durable(), where + ", then recovery stopped after " + std::to_string(j + 1) + " calls (last: " +
                                             recovery_calls[j].describe() + ")",
                      &end);
      ++nested;
    }
  }
  EXPECT_EQ(failures, 0u);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("[ crash    ] %s, %s rules: %zu calls; %zu stops, %u more inside their recoveries, %u with a torn "
              "journal, %u installed again, checked in %.2f s (undone %u, finished %u, nothing to do %u)\n",
              c.name, platform_name(), ops.size(), ops.size() + 1, nested, torn_stops, again, seconds,
              outcomes[Recovery::Undone], outcomes[Recovery::Finished], outcomes[Recovery::NothingToDo]);
}

INSTANTIATE_TEST_SUITE_P(Installations, CrashConsistency, ::testing::Range<size_t>(0, 2));

}  // namespace
}  // namespace trivelo::test
