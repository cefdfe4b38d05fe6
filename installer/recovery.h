// At the start of every installation, under the installation lock: an earlier one that was
// interrupted (the program killed, the machine reset) is finished or undone, from its journal alone.
// A commit whose renames had started is finished; one that had not, or that was being undone, is
// undone. Nothing the journal does not list is touched, and the journal's names are checked first:
// each must lie inside the game folder and be one of the installer's own.
#pragma once

#include <string>

namespace trivelo {

enum class Recovery {
  NothingToDo,  // no journal
  Finished,     // the interrupted installation is complete now
  Undone,       // the game is as it was before the interrupted installation
  Unreadable,   // the journal cannot be read or is not one this installer wrote: left in place, nothing done
  Unfinished,   // a listed file is not as the journal says, or cannot be renamed: what could be done is
                // done, the rest is left in place with the journal
};

// `game_prefix` is the game folder ending with a separator. `addon` receives the fingerprint of the
// add-on whose installation the journal records (empty when there is none, or none is named).
Recovery recover_interrupted(const std::string& game_prefix, std::string* addon = nullptr);

// The journal's path in the game folder, to name it to the player: the one that is there.
std::string journal_path(const std::string& game_prefix);

}  // namespace trivelo
