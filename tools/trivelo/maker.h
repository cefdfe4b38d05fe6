// The maker's road from a readable source to a shippable add-on:
//   trivelo new DIR                                 a starting source (the sample add-on's)
//   trivelo build SOURCE --system S [--out DIR] [--zip] [--program FILE]
//                                                   the add-on folder for one system
//   trivelo extract ADDON_FOLDER DIR --system S     a source made from an existing add-on
// Each writes its folder beside its place and puts it there once complete; none deletes a file of
// the maker's (a folder is replaced only when it holds an earlier build of an add-on).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include "platform.h"

namespace trivelo::cli {

struct BuildOptions {
  std::filesystem::path source;
  Platform system = Platform::Windows;
  std::optional<std::filesystem::path> out;      // default: SOURCE-NAME-SYSTEM in the current folder
  bool zip = false;                              // also OUT.zip beside OUT
  std::optional<std::filesystem::path> program;  // the installer program to put beside data/
  std::filesystem::path tool;                    // this program, near which the Windows installer is looked for
  bool terminal = false;                         // progress as a bar
};

// Exit code: 0 built (and checked), 1 not built (the output is as it was).
int run_build(const BuildOptions& options, std::ostream& out, std::ostream& err);

// Exit code: 0 extracted, 1 not (nothing is written).
int run_extract(const std::filesystem::path& addon, const std::filesystem::path& folder, Platform system, std::ostream& out,
                std::ostream& err);

// Exit code: 0 written, 1 not (nothing is written).
int run_new(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);

// The Windows installer's file name.
inline constexpr const char* kWindowsProgram = "Trivelo_Extension_Windows.exe";

}  // namespace trivelo::cli
