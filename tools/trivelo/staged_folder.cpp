/*
 * Builds a folder under TARGET.trivelo-new and swaps it in for TARGET only at commit. The calls go
 * in order: construct, begin, any number of write, copy or make_folder, then commit. Commit moves
 * an existing target aside to TARGET.trivelo-old, renames the staged folder into place and only
 * then removes the old one. If commit is never reached, the destructor removes the staged folder.
 */
#include "staged_folder.h"

#include <fstream>
#include <system_error>

namespace trivelo::cli {

namespace fs = std::filesystem;

namespace {

fs::path with_suffix(const fs::path& target, const char* suffix) {
  fs::path p = target;
  p += suffix;
  return p;
}

}  // namespace

StagedFolder::StagedFolder(fs::path target)
    : target_(std::move(target)), staged_(with_suffix(target_, ".trivelo-new")) {}

StagedFolder::~StagedFolder() {
  std::error_code ec;
  if (!committed_) fs::remove_all(staged_, ec);
}

bool StagedFolder::begin(std::string& error) {
  std::error_code ec;
  // The leftover is removed first because create_directories returns false for a folder that
  // already exists, which would count as failure here.
  fs::remove_all(staged_, ec);
  if (ec || !fs::create_directories(staged_, ec)) {
    error = staged_.string() + " cannot be made";
    return false;
  }
  return true;
}

bool StagedFolder::make_folder(const std::string& relative, std::string& error) {
  std::error_code ec;
  fs::create_directories(staged_ / fs::path(relative), ec);
  if (ec) error = (staged_ / fs::path(relative)).string() + " cannot be made";
  return !ec;
}

bool StagedFolder::write(const std::string& relative, std::string_view bytes, std::string& error) {
  const fs::path file = staged_ / fs::path(relative);
  // A file at the top, such as "a.txt", has an empty parent, which makes make_folder act on the
  // staged folder itself, and that already exists.
  if (!make_folder(fs::path(relative).parent_path().generic_string(), error)) return false;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The check comes after close so that a failure to flush the last bytes is reported too.
  if (!out) {
    error = file.string() + " cannot be written";
    return false;
  }
  return true;
}

bool StagedFolder::copy(const fs::path& from, const std::string& relative, std::string& error) {
  const fs::path file = staged_ / fs::path(relative);
  if (!make_folder(fs::path(relative).parent_path().generic_string(), error)) return false;
  std::error_code ec;
  fs::copy_file(from, file, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    error = from.string() + " cannot be copied";
    return false;
  }
  return true;
}

bool StagedFolder::commit(std::string& error) {
  std::error_code ec;
  const fs::path old = with_suffix(target_, ".trivelo-old");
  // symlink_status makes a link at the target count as present, so the link itself is moved aside
  // rather than followed.
  const bool replacing = fs::exists(fs::symlink_status(target_, ec));
  if (replacing) {
    // A leftover TARGET.trivelo-old from an interrupted run is cleared first, or the rename onto
    // it could fail.
    fs::remove_all(old, ec);
    fs::rename(target_, old, ec);
    if (ec) {
      error = target_.string() + " cannot be replaced (is a file of it open?)";
      return false;
    }
  }
  fs::rename(staged_, target_, ec);
  if (ec) {
    // Put the old folder back where it was.
    if (replacing) fs::rename(old, target_, ec);
    error = target_.string() + " cannot be written";
    return false;
  }
  committed_ = true;
  // The old folder goes only once the new one is in place; a failure to remove it is ignored and
  // the commit still succeeds.
  if (replacing) fs::remove_all(old, ec);
  return true;
}

bool is_absent_or_empty(const fs::path& folder) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(folder, ec);
  if (status.type() == fs::file_type::not_found) return true;
  // A link, a file or a folder that cannot be read returns false.
  return status.type() == fs::file_type::directory && fs::is_empty(folder, ec) && !ec;
}

}  // namespace trivelo::cli
