// What the tool prints, shown by its letters on a terminal. The tool's own texts are UTF-8; the
// texts `install` prints (the catalogue's and the installer's own) are in the 8-bit set of their
// language, as the installers show them. Where standard output or error is a terminal, each byte is
// shown as the letter it stands for: a Windows console gets wide characters (not its OEM code
// page's reading of the bytes), a POSIX terminal UTF-8. Files and pipes get the bytes unchanged.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "character_sets.h"

namespace trivelo::cli::console {

// Puts the terminal streams in place of std::cout's and std::cerr's buffers where they are
// terminals; stop() flushes them and puts the original buffers back.
void start();
void stop();

// The set of the bytes written from now on: none for UTF-8 (the default), or a catalogue set.
void use_set(std::optional<CharacterSet> set);

// Whether standard output is a terminal (a progress bar then rewrites its line).
bool output_is_terminal();

// The pure part of the conversion, for the tests. Bytes in a set (UTF-8 when none) as UTF-8 or as
// UTF-16; `pending` keeps the start of a UTF-8 sequence cut between two writes, and a byte that
// stands for nothing shows as U+FFFD.
std::string to_utf8(std::string_view bytes, std::optional<CharacterSet> set, std::string& pending);
std::u16string to_utf16(std::string_view bytes, std::optional<CharacterSet> set, std::string& pending);

}  // namespace trivelo::cli::console
