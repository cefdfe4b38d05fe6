// Files on MorphOS and AmigaOS 4, through dos.library: raw files, line files, the file copy, locks,
// and the replacement of the game's roster (dos Rename never replaces an existing object). Line files
// are read with FGets through a fixed buffer (so a longer line arrives in pieces) and keep their LF;
// CR is no line end; written lines end with LF. One source for both systems: on AmigaOS 4 the bare
// calls are the SDK's inline macros onto the interfaces (IDOS->Lock, ...); on MorphOS they go through
// the library bases.
#if defined(__amigaos4__)
#define __USE_INLINE__
#endif

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include <dos/dos.h>
#include <dos/dostags.h>
#include <exec/memory.h>
#include <proto/dos.h>
#include <proto/exec.h>

#include "system_files.h"
#include "system_lock.h"

namespace trivelo {

namespace {
BPTR handle(void* f) { return reinterpret_cast<BPTR>(f); }
}  // namespace

LineReader::LineReader(const char* name, unsigned buffer) : size_(buffer) {
  BPTR fh = name ? Open(name, MODE_OLDFILE) : 0;
  if (!fh) return;
  file_ = reinterpret_cast<void*>(fh);
  open_ = true;
  buffer_ = static_cast<char*>(AllocVec(buffer, MEMF_ANY));
  buffer_ready_ = buffer_ != nullptr;
}

LineReader::~LineReader() {
  if (buffer_) FreeVec(buffer_);
  if (file_) Close(handle(file_));
}

bool LineReader::next_line(std::string& line) {
  line.clear();
  if (!file_ || !buffer_) return false;
  SetIoErr(0);
  if (FGets(handle(file_), reinterpret_cast<STRPTR>(buffer_), size_) == nullptr) {
    if (IoErr() != 0) failed_ = true;
    return false;
  }
  line.assign(buffer_, std::strlen(buffer_));
  return true;
}

LineWriter::LineWriter(const char* name) {
  BPTR fh = name ? Open(name, MODE_NEWFILE) : 0;
  file_ = reinterpret_cast<void*>(fh);
  open_ = fh != 0;
}

LineWriter::~LineWriter() { close(); }

void LineWriter::line(std::string_view text) {
  if (!file_) return;
  const LONG n = static_cast<LONG>(text.size());
  if (n > 0 && Write(handle(file_), const_cast<char*>(text.data()), n) != n) failed_ = true;
  if (Write(handle(file_), const_cast<char*>("\n"), 1) != 1) failed_ = true;
}

bool LineWriter::close() {
  if (file_) {
    if (!Close(handle(file_))) failed_ = true;
    file_ = nullptr;
  }
  return open_ && !failed_;
}

// ---- File copy ---------------------------------------------------------------------------------------

namespace {

// Copies the whole content through the buffer, piece by piece. False when a read or a write fails
// (a full disk, a read error), so that a partial copy is never taken for a complete one.
bool copy_contents(BPTR in, BPTR out, APTR buffer, LONG size) {
  LONG got;
  while ((got = Read(in, buffer, size)) > 0) {
    if (Write(out, buffer, got) != got) return false;
  }
  return got == 0;
}

// Opens both files and copies; false when either cannot be opened or the copy fails. A destination
// that was opened but not completely written is deleted again.
bool transfer_file(const char* source, const char* destination, APTR buffer, LONG size) {
  BPTR in = Open(source, MODE_OLDFILE);
  if (in == 0) return false;
  BPTR out = Open(destination, MODE_NEWFILE);
  if (out == 0) {
    Close(in);
    return false;
  }
  bool complete = copy_contents(in, out, buffer, size);
  if (!Close(out)) complete = false;  // the last buffered write can fail on closing
  Close(in);
  if (!complete) {
    // What went wrong is the caller's to ask (IoErr), not that of removing the piece written.
    const LONG error = IoErr();
    DeleteFile(destination);
    SetIoErr(error);
  }
  return complete;
}

}  // namespace

#if defined(__amigaos4__)

bool fichiercopier2(const char* source, const char* destination, bool keep_date) {
  if (source == nullptr || destination == nullptr) return false;
  struct ExamineData* data = ExamineObjectTags(EX_StringNameInput, (ULONG)source, TAG_END);
  if (data == nullptr) {
    const LONG error = IoErr();
    std::fflush(stdout);  // keeps the order of this program's own lines and the system's text
    PrintFault(error, nullptr);
    std::printf("[fichiercopier2] le fichier %s n'a pas \xe9t\xe9 trouv\xe9.\n", source);
    return false;
  }

  const ULONG kBufferSize = 1048577;
  const LONG kReadSize = 1048576;
  APTR buffer = AllocVecTags(kBufferSize, AVT_Type, MEMF_SHARED, TAG_DONE);
  if (buffer == nullptr) {
    FreeDosObject(DOS_EXAMINEDATA, data);
    return false;
  }

  const bool complete = transfer_file(source, destination, buffer, kReadSize);
  if (complete) {
    // The attributes go only onto a complete copy.
    SetComment(destination, data->Comment != nullptr ? data->Comment : "");
    if (keep_date) SetDate(destination, &data->Date);
    SetProtection(destination, static_cast<LONG>(data->Protection));
  }

  FreeVec(buffer);
  FreeDosObject(DOS_EXAMINEDATA, data);
  return complete;
}

#else

bool fichiercopier2(const char* source, const char* destination, bool keep_date) {
  if (source == nullptr || destination == nullptr) return false;
  struct FileInfoBlock* fib = static_cast<struct FileInfoBlock*>(AllocDosObject(DOS_FIB, nullptr));
  if (fib == nullptr) return false;
  BPTR lock = Lock(source, SHARED_LOCK);
  if (lock == 0) {
    FreeDosObject(DOS_FIB, fib);
    return false;
  }
  const LONG examine = Examine(lock, fib);
  UnLock(lock);
  if (!examine) {
    FreeDosObject(DOS_FIB, fib);
    return false;
  }

  const ULONG kBufferSize = 10240000;
  APTR buffer = AllocVec(kBufferSize, MEMF_ANY);
  if (buffer == nullptr) {
    FreeDosObject(DOS_FIB, fib);
    return false;
  }

  const bool complete = transfer_file(source, destination, buffer, static_cast<LONG>(kBufferSize));
  if (complete) {
    // The attributes go only onto a complete copy.
    SetComment(destination, fib->fib_Comment);
    if (keep_date) SetFileDate(destination, &fib->fib_Date);
    SetProtection(destination, fib->fib_Protection);
  }

  FreeVec(buffer);
  FreeDosObject(DOS_FIB, fib);
  return complete;
}

#endif

}  // namespace trivelo

namespace trivelo::sys {

namespace {

// Examines a name; false when it cannot be locked.
bool examine(const std::string& path, LONG& type, int64_t& size) {
  BPTR lock = Lock(path.c_str(), SHARED_LOCK);
  if (!lock) return false;
  bool ok = false;
  auto* fib = static_cast<struct FileInfoBlock*>(AllocDosObject(DOS_FIB, nullptr));
  if (fib != nullptr) {
    if (Examine(lock, fib)) {
      type = fib->fib_DirEntryType;
      size = fib->fib_Size;
      ok = true;
    }
    FreeDosObject(DOS_FIB, fib);
  }
  UnLock(lock);
  return ok;
}

bool rename_object(const std::string& from, const std::string& to) { return Rename(from.c_str(), to.c_str()) != 0; }

}  // namespace

RawFile::~RawFile() { close(); }

bool RawFile::open_read(const std::string& path) {
  close();
  failed_ = false;
  BPTR fh = Open(path.c_str(), MODE_OLDFILE);
  file_ = reinterpret_cast<void*>(fh);
  return fh != 0;
}

bool RawFile::open_write(const std::string& path) {
  close();
  failed_ = false;
  BPTR fh = Open(path.c_str(), MODE_NEWFILE);
  file_ = reinterpret_cast<void*>(fh);
  return fh != 0;
}

bool RawFile::open_append(const std::string& path) {
  close();
  failed_ = false;
  BPTR fh = Open(path.c_str(), MODE_READWRITE);
  if (fh == 0) return false;
  if (Seek(fh, 0, OFFSET_END) < 0) {
    const LONG error = IoErr();
    Close(fh);
    SetIoErr(error);
    return false;
  }
  file_ = reinterpret_cast<void*>(fh);
  return true;
}

long RawFile::read(void* buffer, long size) {
  if (file_ == nullptr) return -1;
  const LONG n = Read(handle(file_), buffer, static_cast<LONG>(size));
  return n < 0 ? -1 : static_cast<long>(n);
}

bool RawFile::write(const void* buffer, long size) {
  if (file_ == nullptr) return false;
  if (size == 0) return true;
  if (Write(handle(file_), buffer, static_cast<LONG>(size)) != static_cast<LONG>(size)) {
    failed_ = true;
    return false;
  }
  return true;
}

bool RawFile::close() {
  if (file_ == nullptr) return false;
  if (!Close(handle(file_))) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

bool exists(const std::string& path) {
  BPTR lock = Lock(path.c_str(), SHARED_LOCK);
  if (lock) {
    UnLock(lock);
    return true;
  }
  return IoErr() == ERROR_OBJECT_IN_USE;
}

bool is_folder(const std::string& path) {
  LONG type = 0;
  int64_t size = 0;
  return examine(path, type, size) && type > 0;
}

bool remove_file(const std::string& path) {
  const LONG earlier = IoErr();
  bool gone = !exists(path);
  if (!gone) {
    if (is_folder(path)) return false;
    gone = DeleteFile(path.c_str()) != DOSFALSE;
    // A delete-protected file goes all the same: it is ours to replace.
    if (!gone && IoErr() == ERROR_DELETE_PROTECTED && SetProtection(path.c_str(), 0)) {
      gone = DeleteFile(path.c_str()) != DOSFALSE;
    }
    if (!gone) gone = !exists(path);
  }
  if (gone) SetIoErr(earlier);
  return gone;
}

bool replace_file(const std::string& new_file, const std::string& destination) {
  if (!exists(destination)) return rename_object(new_file, destination);
  if (is_folder(destination)) return false;
  // Rename refuses an existing destination: move the old file aside, rename the new one in, and
  // only then delete the old one. If the new one cannot take its place, the old one goes back.
  const std::string old = destination + ".old";
  if (!remove_file(old)) return false;
  if (!rename_object(destination, old)) return false;
  if (!rename_object(new_file, destination)) {
    rename_object(old, destination);
    return false;
  }
  remove_file(old);
  return true;
}

bool create_folder(const std::string& path) {
  BPTR lock = CreateDir(path.c_str());
  if (lock) UnLock(lock);
  return is_folder(path);
}

FileError last_file_error() {
  switch (IoErr()) {
    case ERROR_OBJECT_NOT_FOUND:
    case ERROR_DIR_NOT_FOUND: return FileError::NotFound;
    case ERROR_DISK_WRITE_PROTECTED:
    case ERROR_WRITE_PROTECTED:
    case ERROR_DELETE_PROTECTED:
    case ERROR_READ_PROTECTED:
      return FileError::Denied;
    case ERROR_DISK_FULL: return FileError::DiskFull;
    default: return FileError::Other;
  }
}

bool rename_file(const std::string& from, const std::string& to) { return rename_object(from, to); }

bool move_into_place(const std::string& staged, const std::string& target) { return rename_object(staged, target); }

bool flush_file(const std::string&) { return true; }

bool flush_folder(const std::string& folder) {
  struct DevProc* handler = GetDeviceProc(folder.c_str(), nullptr);
  if (handler == nullptr) return false;
  const LONG flushed = DoPkt(handler->dvp_Port, ACTION_FLUSH, 0, 0, 0, 0, 0);
  const LONG error = IoErr();
  FreeDeviceProc(handler);
  return flushed != DOSFALSE || error == ERROR_ACTION_NOT_KNOWN;
}

bool flush_renamed(const std::string& folder, const std::vector<std::string>&) { return flush_folder(folder); }

// The lock is an exclusive Lock on the folder's lock file, made first when it is missing: any other
// Lock or Open of that file is refused with ERROR_OBJECT_IN_USE while it is held. The file is deleted
// once the lock is given up; one left by a program that crashed lies in RAM:, which the next boot
// clears.
FolderLock::Taken FolderLock::take(const std::string& folder) {
  release();
  const LONG earlier = IoErr();
  const std::string file = folder + kLockFileName;
  BPTR lock = Lock(file.c_str(), EXCLUSIVE_LOCK);
  if (lock == 0 && IoErr() == ERROR_OBJECT_NOT_FOUND) {
    BPTR fh = Open(file.c_str(), MODE_NEWFILE);
    if (fh != 0) {
      Close(fh);
      lock = Lock(file.c_str(), EXCLUSIVE_LOCK);
    }
  }
  Taken taken = Taken::Held;
  if (lock == 0) {
    taken = IoErr() == ERROR_OBJECT_IN_USE ? Taken::Busy : Taken::Unavailable;
  } else {
    handle_ = static_cast<intptr_t>(lock);
    file_ = file;
    held_ = true;
  }
  SetIoErr(earlier);
  return taken;
}

void FolderLock::release() {
  if (!held_) return;
  const LONG earlier = IoErr();
  UnLock(static_cast<BPTR>(handle_));
  // Another program may hold it again already: then the file stays, and goes with its lock.
  DeleteFile(file_.c_str());
  SetIoErr(earlier);
  held_ = false;
  handle_ = 0;
  file_.clear();
}

}  // namespace trivelo::sys
