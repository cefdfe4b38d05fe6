// A folder that the tool writes beside its place (TARGET.trivelo-new) and puts in place only once it
// is complete, so that a failure or an interruption never leaves half a folder where the maker
// expects the result. The names beside the target are the tool's own; no maker picks them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace trivelo::cli {

class StagedFolder {
 public:
  explicit StagedFolder(std::filesystem::path target);
  ~StagedFolder();  // removes the staged folder unless it was put in place
  StagedFolder(const StagedFolder&) = delete;
  StagedFolder& operator=(const StagedFolder&) = delete;

  // Starts afresh: a staged folder left by an interrupted run is removed. False with a reason.
  bool begin(std::string& error);
  const std::filesystem::path& path() const { return staged_; }

  // Files of the folder, by their relative names with "/"; their folders are made as needed.
  bool write(const std::string& relative, std::string_view bytes, std::string& error);
  bool copy(const std::filesystem::path& from, const std::string& relative, std::string& error);
  bool make_folder(const std::string& relative, std::string& error);

  // Puts the staged folder in place of the target: the target is absent, or a folder that the
  // caller has agreed to replace (it is moved aside first and removed once the new one is there).
  bool commit(std::string& error);

 private:
  std::filesystem::path target_;
  std::filesystem::path staged_;
  bool committed_ = false;
};

// True when `folder` is absent or an empty folder: a place to write a new folder into.
bool is_absent_or_empty(const std::filesystem::path& folder);

}  // namespace trivelo::cli
