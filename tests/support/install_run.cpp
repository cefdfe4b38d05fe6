/*
 * Drives one installation attempt: make() fills the sandbox, start() chooses the language, loads
 * the add-on and begins the flow on the recording front end, and press_install() types a folder
 * before pressing the right button, so start() must come first.
 */
#include "install_run.h"

namespace trivelo::test {

void InstallRun::make(const GameSpec& game, const AddonSpec& addon) {
  box.make_game(game);
  box.make_addon(addon);
}

void InstallRun::prepare(int language) {
  flow.set_language_override(language, 0);
  flow.prepare();
}

void InstallRun::start(int language) {
  prepare(language);
  flow.begin(fe);
}

bool InstallRun::press_install(const std::string& folder) {
  fe.type_path(folder);
  return flow.handle_event(Event::RightButton);
}

}  // namespace trivelo::test
