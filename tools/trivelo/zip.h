// A zip archive of a folder, as players unpack it: every name starts with the folder's own name,
// each folder has an entry of its own, and files are deflated where that makes them smaller.
#pragma once

#include <filesystem>
#include <string>

namespace trivelo::cli {

// Zips `folder` into the file `zip` (written beside its place, then put there). False with a reason.
bool zip_folder(const std::filesystem::path& folder, const std::filesystem::path& zip, std::string& error);

}  // namespace trivelo::cli
