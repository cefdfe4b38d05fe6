/*
 * Puts a line-buffered stream buffer in place of std::cout's and std::cerr's while they are
 * terminals, so that bytes written in the current set reach the terminal as letters. Bytes collect
 * until a line end or 4096 bytes, then are converted: with a catalogue set each byte maps through
 * character_of, without one they are read as UTF-8, and an incomplete sequence at the end is held
 * for the next flush. On Windows the result goes to WriteConsoleW as UTF-16, elsewhere to the FILE
 * as UTF-8. start() must come before the output it should convert, and stop() puts the original
 * buffers back.
 */
#include "console.h"

#include <cstdio>
#include <iostream>
#include <streambuf>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace trivelo::cli::console {

namespace {

// Shared by both buffers and read at each sync, so bytes still buffered when it changes would be
// read in the new set; use_set flushes first for that reason.
std::optional<CharacterSet> g_set;

// The characters of the bytes; an incomplete UTF-8 sequence at the end waits in `pending`.
std::u32string characters(std::string_view bytes, std::optional<CharacterSet> set, std::string& pending) {
  std::u32string out;
  if (set) {
    for (const char b : bytes) {
      const char32_t c = character_of(*set, static_cast<unsigned char>(b));
      // character_of gives 0 for a byte that stands for nothing; only a real NUL byte keeps 0, any
      // other such byte becomes U+FFFD.
      out.push_back(c == 0 && b != '\0' ? 0xFFFD : c);
    }
    return out;
  }
  std::string text = pending + std::string(bytes);
  pending.clear();
  // Keep back a sequence that the next write completes.
  size_t cut = text.size();
  // Looks back at most three bytes for the lead byte of the last sequence. Example: text ending in
  // E2 82: back 1 is a continuation byte, back 2 is E2, which needs 3 > 2, so both bytes go to
  // pending. A lead byte whose sequence is already complete, or an ASCII byte, keeps nothing back.
  for (size_t back = 1; back <= 3 && back <= text.size(); ++back) {
    const auto byte = static_cast<unsigned char>(text[text.size() - back]);
    if ((byte & 0xC0) == 0x80) continue;
    const size_t needed = (byte & 0xE0) == 0xC0 ? 2 : (byte & 0xF0) == 0xE0 ? 3 : (byte & 0xF8) == 0xF0 ? 4 : 1;
    if (needed > back) cut = text.size() - back;
    break;
  }
  pending = text.substr(cut);
  text.resize(cut);
  // next_utf8_character moves `at` past each character it reads.
  for (size_t at = 0; at < text.size();) out.push_back(next_utf8_character(text, at));
  return out;
}

// A stream buffer that shows what is written to a terminal by its letters.
class TerminalBuffer : public std::streambuf {
 public:
  explicit TerminalBuffer(std::FILE* stream) : stream_(stream) {}

 protected:
  int_type overflow(int_type c) override {
    if (c == traits_type::eof()) return traits_type::not_eof(c);
    buffer_.push_back(static_cast<char>(c));
    if (c == '\n' || buffer_.size() >= 4096) sync();
    return c;
  }
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    buffer_.append(text, static_cast<size_t>(n));
    if (buffer_.find('\n') != std::string::npos || buffer_.size() >= 4096) sync();
    return n;
  }
  int sync() override {
    if (buffer_.empty()) return 0;
    // The buffer is moved out and cleared before writing, so it is empty again whatever the write
    // does.
    const std::string bytes = std::move(buffer_);
    buffer_.clear();
#if defined(_WIN32)
    const std::u16string wide = to_utf16(bytes, g_set, pending_);
    HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream_)));
    DWORD written = 0;
    // WriteConsoleW may write fewer characters than asked, so the loop resumes at `written`; a
    // count of zero fails rather than looping forever.
    for (size_t at = 0; at < wide.size(); at += written) {
      if (!WriteConsoleW(handle, reinterpret_cast<const wchar_t*>(wide.data()) + at, static_cast<DWORD>(wide.size() - at),
                         &written, nullptr) ||
          written == 0) {
        return -1;
      }
    }
    return 0;
#else
    const std::string text = to_utf8(bytes, g_set, pending_);
    // 0 only when every byte was written and flushed; -1 lets the ostream see the failure.
    return std::fwrite(text.data(), 1, text.size(), stream_) == text.size() && std::fflush(stream_) == 0 ? 0 : -1;
#endif
  }

 private:
  std::FILE* stream_;
  std::string buffer_;
  std::string pending_;
};

bool is_terminal(std::FILE* stream) {
#if defined(_WIN32)
  DWORD mode = 0;
  return GetConsoleMode(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream))), &mode) != 0;
#else
  return ::isatty(fileno(stream)) != 0;
#endif
}

// A non-null `original` marks the terminal buffer as installed, which keeps repeated start() and
// stop() calls from installing or restoring twice.
struct Installed {
  std::ostream& stream;
  std::FILE* file;
  TerminalBuffer buffer;
  std::streambuf* original = nullptr;
};
Installed g_out{std::cout, stdout, TerminalBuffer(stdout)};
Installed g_err{std::cerr, stderr, TerminalBuffer(stderr)};

}  // namespace

std::string to_utf8(std::string_view bytes, std::optional<CharacterSet> set, std::string& pending) {
  std::string out;
  for (const char32_t c : characters(bytes, set, pending)) append_utf8(out, c);
  return out;
}

std::u16string to_utf16(std::string_view bytes, std::optional<CharacterSet> set, std::string& pending) {
  std::u16string out;
  for (const char32_t c : characters(bytes, set, pending)) {
    if (c < 0x10000) {
      out.push_back(static_cast<char16_t>(c));
    } else {
      // Surrogate pair, e.g. U+1F600: minus 0x10000 is 0xF600, shifted by 10 gives 0x3D (D83D),
      // low ten bits 0x200 (DE00).
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    }
  }
  return out;
}

void start() {
  for (Installed* i : {&g_out, &g_err}) {
    // Files and pipes keep their original buffer, so they get the bytes unchanged.
    if (i->original == nullptr && is_terminal(i->file)) i->original = i->stream.rdbuf(&i->buffer);
  }
}

void stop() {
  for (Installed* i : {&g_out, &g_err}) {
    if (i->original == nullptr) continue;
    // Flushes first so bytes still held in the terminal buffer are shown before the original
    // buffer takes over.
    i->stream.flush();
    i->stream.rdbuf(i->original);
    i->original = nullptr;
  }
}

void use_set(std::optional<CharacterSet> set) {
  std::cout.flush();
  std::cerr.flush();
  g_set = set;
}

bool output_is_terminal() { return is_terminal(stdout); }

}  // namespace trivelo::cli::console
