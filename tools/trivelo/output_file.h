// Files the tool reads whole and writes whole, without ever deleting what stands at a path.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace trivelo::cli {

// "-" names standard input or standard output.
inline constexpr const char* kStandardStream = "-";

// Reads a whole file, or standard input for "-". False with a reason ("cannot be opened", ...).
bool read_input(const std::string& name, std::string& bytes, std::string& error);

// Writes `bytes` to `name`:
// - "-": standard output;
// - nothing there, or a regular file: written completely beside its place (NAME.trivelo-new), made
//   durable, then put in its place in one step, so a failure leaves the old file as it was (its
//   permissions are kept);
// - anything else that is not a folder (a device such as /dev/stdout or NUL, a pipe, a link):
//   written through, as a shell's redirection would, and never replaced or deleted;
// - a folder: refused.
// False with a reason.
bool write_output(const std::string& name, std::string_view bytes, std::string& error);

// The name of the new file written beside `name` before it takes its place.
std::string beside_name(const std::string& name);

}  // namespace trivelo::cli
