// The journal's parser and the recovery's checks of its entries, fed arbitrary bytes as the journal
// of a game folder that holds the game's files, the player's own files beside them, and files under
// the installer's own names for a journal to name. The first byte chooses the journal's name (the
// journal, or the journal of a commit whose files are all in place); the rest is its text. Whatever
// the bytes, nothing crashes, and the recovery acts on nothing but the files an installation writes
// and the installer's own names inside the game folder: every other file of the game folder, and
// every file beside it, is there afterwards with its bytes.
#include <cstdint>
#include <map>

#include "files.h"
#include "fuzz_support.h"
#include "install_plan.h"
#include "journal.h"
#include "platform.h"
#include "recovery.h"

using namespace trivelo;
namespace fs = std::filesystem;

namespace {

// A file an installation writes, or one of the installer's own names: what a recovery may act on.
bool may_change(const std::string& name) {
  const bool target = name == "texte/trivelo_lst_ext.txt" || name == "data/perso.dta" ||
                      (name.rfind("data/", 0) == 0 && name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0);
  return target || name.find(".trivelo-") != std::string::npos || name == kJournalName || name == kFinishedJournalName;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::initialise();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::clear();
  const char* journal = size > 0 && (data[0] & 1) ? kFinishedJournalName : kJournalName;
  const std::string bytes(reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0), size > 0 ? size - 1 : 0);

  const char* const files[] = {
      "game/data/perso.dta", "game/texte/trivelo_lst_ext.txt", "game/data/mini13.png", "game/data/sub/x.png",
      // The installer's own names, as either family gives them.
      "game/data/perso.dta.trivelo-new", "game/data/perso.dta.trivelo-old", "game/data/mini13.png.trivelo-new",
      "game/texte/trivelo_lst_ext.txt.trivelo-new", "game/texte/0.trivelo-new", "game/data/1.trivelo-new",
      "game/data/1.trivelo-old", "game/data/2.trivelo-new",
      // The player's and the game's files that no installation writes, and files beside the game.
      "game/Trivelo", "game/Trivelo.exe", "game/texte/notes.txt", "game/data/perso.dta.old", "game/data/readme.txt",
      "outside.png", "outside/perso.dta", "outside/data/perso.dta"};
  for (const char* name : files) fuzz::write_file(name, std::string("bytes of ") + name);
  fuzz::write_file(fs::path("game") / journal, bytes);
  const fs::path root = fuzz::folder();
  const auto before = fuzz::snapshot(root);

  // The parser and the checks alone, then the whole recovery.
  if (const std::optional<Journal> parsed = parse_journal(bytes)) static_cast<void>(entries_are_ours(parsed->entries));
  std::string prefix = kAmigaFamily ? std::string("Fuzz:game") : (root / "game").string();
  cheminterminer(prefix);
  std::string addon;
  const Recovery recovery = recover_interrupted(prefix, &addon);
  if (recovery == Recovery::NothingToDo) fuzz::fault("a journal was there, and the recovery saw none");

  const auto after = fuzz::snapshot(root);
  for (const auto& [name, old] : before) {
    const bool in_game = name.rfind("game/", 0) == 0;
    if (in_game && may_change(name.substr(5))) continue;
    const auto now = after.find(name);
    if (now == after.end()) fuzz::fault("the recovery removed " + name);
    if (now->second != old) fuzz::fault("the recovery changed " + name);
  }
  for (const auto& [name, now] : after) {
    if (before.count(name) == 0 && !(name.rfind("game/", 0) == 0 && may_change(name.substr(5)))) {
      fuzz::fault("the recovery made " + name);
    }
  }
  return 0;
}
