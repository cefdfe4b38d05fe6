#include "foldercheck.h"

#include "catalogue_messages.h"
#include "byte_strings.h"
#include "files.h"
#include "messages.h"
#include "platform.h"
#include "system_game.h"

namespace trivelo {

namespace {

// MorphOS has its own text for a running game.
constexpr uint32_t kMessageGameRunningHere =
    kPlatform == Platform::MorphOS ? kMessageGameRunningMorphOS : kMessageGameRunning;

std::string game_file_path(std::string folder) {
  cheminterminer(folder);
  return folder + game_file_name();
}

bool folder_holds_game(std::string& folder) {
  // The path buffers of the Amiga family hold 2047 bytes; a longer path is not cut but refused.
  if (kAmigaFamily && folder.size() > kLongestPath) return false;
  if (!sys::folder_examinable(folder)) return false;
  if constexpr (kAmigaFamily) {
    // A shared lock on the empty name is granted for the current folder: the trim is what refuses
    // an empty path field. The trimmed path is the one the installation goes on with.
    chainenettoyerfin(folder);
    if (folder.empty()) return false;
  } else {
    // Windows lists the root of the current drive for an empty name: a blank field is refused
    // here, but the path goes on as it was typed.
    std::string trimmed = folder;
    if (chainenettoyerfin(trimmed).empty()) return false;
  }
  return sys::game_file_present(game_file_path(folder));
}

}  // namespace

const char* game_file_name() { return kAmigaFamily ? "Trivelo" : "Trivelo.exe"; }

void show_folder_refused(const LineList& catalogue, FrontEnd& front_end) {
  front_end.show_message(message(catalogue, kMessageBoxTitle), message(catalogue, kMessageFolderRefused),
                         MessageKind::FolderRefused);
}

bool check_game_folder(std::string& folder, const LineList& catalogue, FrontEnd& front_end) {
  if (folder_holds_game(folder)) return true;
  show_folder_refused(catalogue, front_end);
  return false;
}

RunningTest test_game_running(const std::string& folder, const LineList& catalogue, FrontEnd& front_end) {
  const std::string game_file = game_file_path(folder);
  if constexpr (kPlatform == Platform::MorphOS) {
    if (!sys::game_file_present(game_file)) return RunningTest::Stop;
  }
  if (!sys::game_running(game_file)) return RunningTest::NotRunning;
  front_end.show_message(message(catalogue, kMessageBoxTitle), message(catalogue, kMessageGameRunningHere),
                         MessageKind::GameRunning);
  return RunningTest::Running;
}

}  // namespace trivelo
