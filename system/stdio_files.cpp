// Raw files and line files for the Windows-rules builds (Win32 itself and the POSIX host), through
// C stdio in binary mode, opened by open_file (each family's own). Line files: LF, CR and CR LF each
// end a line; lines have no length limit; written lines end with CR LF. Raw files: every read and
// write checked, the close reported.
#include <cstdio>

#include "stdio_open.h"
#include "system_files.h"

namespace trivelo {

namespace {
FILE* stream(void* f) { return static_cast<FILE*>(f); }
}  // namespace

LineReader::LineReader(const char* name, unsigned) {
  FILE* f = name ? sys::open_file(name, "rb") : nullptr;
  file_ = f;
  open_ = f != nullptr;
}

LineReader::~LineReader() {
  if (file_) std::fclose(stream(file_));
}

bool LineReader::next_line(std::string& line) {
  line.clear();
  if (!file_) return false;
  FILE* f = stream(file_);
  bool read_any = false;
  for (;;) {
    const int c = std::getc(f);
    if (c == EOF) {
      if (std::ferror(f)) failed_ = true;
      return read_any;
    }
    read_any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      const int after = std::getc(f);
      if (after != '\n' && after != EOF) std::ungetc(after, f);
      return true;
    }
    line.push_back(static_cast<char>(c));
  }
}

LineWriter::LineWriter(const char* name) {
  FILE* f = name ? sys::open_file(name, "wb") : nullptr;
  file_ = f;
  open_ = f != nullptr;
}

LineWriter::~LineWriter() { close(); }

void LineWriter::line(std::string_view text) {
  if (!file_) return;
  FILE* f = stream(file_);
  if (std::fwrite(text.data(), 1, text.size(), f) != text.size()) failed_ = true;
  if (std::fwrite("\r\n", 1, 2, f) != 2) failed_ = true;
}

bool LineWriter::close() {
  if (file_) {
    if (std::fclose(stream(file_)) != 0) failed_ = true;
    file_ = nullptr;
  }
  return open_ && !failed_;
}

}  // namespace trivelo

namespace trivelo::sys {

RawFile::~RawFile() { close(); }

bool RawFile::open_read(const std::string& path) {
  close();
  failed_ = false;
  file_ = open_file(path, "rb");
  return file_ != nullptr;
}

bool RawFile::open_write(const std::string& path) {
  close();
  failed_ = false;
  file_ = open_file(path, "wb");
  return file_ != nullptr;
}

bool RawFile::open_append(const std::string& path) {
  close();
  failed_ = false;
  file_ = open_file(path, "ab");
  return file_ != nullptr;
}

long RawFile::read(void* buffer, long size) {
  if (file_ == nullptr) return -1;
  const size_t n = std::fread(buffer, 1, static_cast<size_t>(size), stream(file_));
  if (n == 0 && std::ferror(stream(file_))) return -1;
  return static_cast<long>(n);
}

bool RawFile::write(const void* buffer, long size) {
  if (file_ == nullptr) return false;
  if (std::fwrite(buffer, 1, static_cast<size_t>(size), stream(file_)) != static_cast<size_t>(size)) {
    failed_ = true;
    return false;
  }
  return true;
}

bool RawFile::close() {
  if (file_ == nullptr) return false;
  if (std::fclose(stream(file_)) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace trivelo::sys
