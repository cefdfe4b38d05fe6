#include "installation_lock.h"

#include "platform.h"
#include "system_environment.h"
#include "system_files.h"

namespace trivelo {

bool InstallationLock::take(const std::string& game_prefix) {
  release();
  const std::string work = sys::work_folder();
  // The add-on's temp folder, which the installation makes anyway when the add-on lacks it, must
  // be there to be locked.
  if (!kAmigaFamily && !sys::is_folder(work)) sys::create_folder(work);
  if (work_.take(work) == sys::FolderLock::Taken::Busy) return false;
  if constexpr (!kAmigaFamily) {
    if (game_.take(game_prefix) == sys::FolderLock::Taken::Busy) {
      work_.release();
      return false;
    }
  }
  return true;
}

void InstallationLock::release() {
  game_.release();
  work_.release();
}

}  // namespace trivelo
