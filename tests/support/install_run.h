// One installation attempt as a player makes it: a sandbox with a game and an add-on, the flow
// started in the add-on's folder, and the recording front end through which the right button is
// pressed with a folder typed in. A test fixture derives from it; a table of cases makes one per case.
#pragma once

#include <map>
#include <string>

#include "flow.h"
#include "recording_frontend.h"
#include "sandbox.h"

namespace trivelo::test {

class InstallRun {
 public:
  // The game and the add-on of the sandbox.
  void make(const GameSpec& game = GameSpec(), const AddonSpec& addon = AddonSpec());
  // Chooses the language (1: English) and loads the add-on's files; start() also shows screen 1.
  void prepare(int language = 1);
  void start(int language = 1);
  // Types the folder into the path field and presses the right button; what the flow returns.
  bool press_install(const std::string& folder);
  // The game folder's files as they are now, kept in `before`.
  void remember_game() { before = snapshot(box.game); }

  Sandbox box;
  Flow flow;
  RecordingFrontEnd fe;
  std::map<std::string, std::string> before;
};

}  // namespace trivelo::test
