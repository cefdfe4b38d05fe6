// Files: the raw file, the line reader and writer, the file copy and the calls that look at, remove,
// rename and flush names. Pure code passes names as the build writes them ("data\perso.dta" in the
// Windows rules); the POSIX host turns "\" into "/" itself in every call below, so that those
// names reach the same files there.
//
// Who implements what, per family (all in system/):
//   call                                Win32               POSIX host          Amiga family
//   RawFile                             stdio_files.cpp     stdio_files.cpp     amiga_files.cpp
//   LineReader, LineWriter              stdio_files.cpp     stdio_files.cpp     amiga_files.cpp
//   fichiercopier2                      win32.cpp           posix.cpp           amiga_files.cpp
//   exists, is_folder, remove_file,     win32.cpp           posix.cpp           amiga_files.cpp
//   replace_file, create_folder,
//   last_file_error, rename_file,
//   move_into_place, flush_file,
//   flush_folder, flush_renamed
//   set_file_activity_hook              win32.cpp           -                   -
// stdio_files.cpp opens its files through open_file (stdio_open.h), which win32.cpp and posix.cpp
// define.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trivelo {

// Line-wise reading and writing of text files with the build's rules: C stdio on Windows,
// dos.library on MorphOS and AmigaOS 4.
class LineReader {
 public:
  // Windows reads lines without their ends (LF, CR or CR LF end a line) and any length.
  // The Amiga family reads FGets pieces through a buffer of `buffer` bytes: at most buffer - 1
  // bytes, up to and including the next LF, which stays in the piece.
  LineReader(const char* name, unsigned buffer);
  ~LineReader();
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  bool opened() const { return open_; }
  // False at the end of the file (or on a read error, see error()).
  bool next_line(std::string& line);
  bool error() const { return failed_; }
  // False when the line buffer could not be allocated (Amiga family).
  bool buffer_ready() const { return buffer_ready_; }

 private:
  void* file_ = nullptr;
  char* buffer_ = nullptr;
  unsigned size_ = 0;
  bool open_ = false;
  bool failed_ = false;
  bool buffer_ready_ = true;
};

class LineWriter {
 public:
  explicit LineWriter(const char* name);  // creates or truncates
  ~LineWriter();
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;

  bool opened() const { return open_; }
  // Writes the text and the build's line end.
  void line(std::string_view text);
  // Closes the file; true when it was opened and every write (and the close) succeeded.
  bool close();

 private:
  void* file_ = nullptr;
  bool open_ = false;
  bool failed_ = false;
};

// Copies a file, replacing the destination; with `keep_date` the copy keeps the source's
// modification date (and, on the Amiga family, its comment and protection bits too).
// Returns false when the source or the destination cannot be opened, or when a read or a write
// fails (a partly written destination is then removed).
bool fichiercopier2(const char* source, const char* destination, bool keep_date);

}  // namespace trivelo

namespace trivelo::sys {

// A file read or written as raw bytes, in blocks.
class RawFile {
 public:
  RawFile() = default;
  ~RawFile();
  RawFile(const RawFile&) = delete;
  RawFile& operator=(const RawFile&) = delete;

  bool open_read(const std::string& path);
  // Creates the file, or empties it when it exists.
  bool open_write(const std::string& path);
  // Opens the file for writing at its end; creates it when it is missing.
  bool open_append(const std::string& path);
  // Bytes read into the buffer; 0 at the end of the file; -1 on a read error.
  long read(void* buffer, long size);
  // False unless every byte was written.
  bool write(const void* buffer, long size);
  // Closes the file; false when it was not open, a write failed or the close failed.
  bool close();

 private:
  void* file_ = nullptr;
  bool failed_ = false;
};

// True when a file or a folder of that name exists.
bool exists(const std::string& path);
// True when the name is a folder.
bool is_folder(const std::string& path);
// Removes a file (a read-only one too). True when no file of that name is left afterwards; then the
// platform's report of an earlier failure (see last_file_error) is left as it was, so that cleaning
// up after a failed write does not hide why it failed.
bool remove_file(const std::string& path);
// Puts a complete new file in place of the destination, which may be read-only and may be missing.
// On failure the destination is left as it was and the new file stays where it is.
bool replace_file(const std::string& new_file, const std::string& destination);
// Creates a folder; true when it exists afterwards.
bool create_folder(const std::string& path);

// Why the last file call that failed did so, as the platform reported it (errno, GetLastError or
// IoErr), read right after the failing call.
enum class FileError { Other, NotFound, Denied, DiskFull };
FileError last_file_error();

// Renames a file. Never replaces: false when the new name exists already.
bool rename_file(const std::string& from, const std::string& to);
// Renames a staged file to its target's name, the old target having been moved aside. Windows moves
// it with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH; AmigaDOS Rename never replaces.
bool move_into_place(const std::string& staged, const std::string& target);
// Writes a closed file's data, and its name, through to the disk: FlushFileBuffers on Windows (on
// FAT and exFAT that writes the file's directory entry too, so a file just renamed keeps its new
// name), fsync on a POSIX host. On the Amiga family nothing: closing the file handed its data to
// the file system, whose caches only a flush of the volume writes out (see flush_folder).
bool flush_file(const std::string& path);
// Writes out what the file system still holds for the folder: on the Amiga family an ACTION_FLUSH
// packet to the handler of the folder's volume, which writes every cached block of the volume (a
// handler that does not take it is not an error); on a POSIX host an fsync of the folder, so that
// the renames made in it are on the disk; on Windows FlushFileBuffers on a handle to the folder
// where the file system gives one (NTFS), nothing elsewhere (FAT, exFAT: see flush_file).
bool flush_folder(const std::string& folder);
// Makes the renames just made in a folder durable, before anything that relies on them is done;
// `files` are the renamed files under their new names, in the folder. Windows: FlushFileBuffers on
// each of them (on FAT and exFAT that writes its directory entry; a rename within a volume, written
// through or not, is not on the disk before) and on the folder where it gives a handle; a POSIX
// host: an fsync of the folder, which holds the renames; the Amiga family: a flush of the volume.
bool flush_renamed(const std::string& folder, const std::vector<std::string>& files);

// An installation makes thousands of the calls above (every image is copied, flushed, renamed) and
// may keep its thread busy for many seconds. Where a hook is set, the Win32 calls call it as each
// of them starts, leaving the system's last error and errno as they were, so that a window on that
// thread can show the system it is alive. The Windows shell sets one; none is set by default, and
// the other families have no such hook.
using FileActivityHook = void (*)();
void set_file_activity_hook(FileActivityHook hook);

}  // namespace trivelo::sys
