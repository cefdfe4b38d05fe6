#include "file_recorder.h"

#include <map>
#include <optional>

#if defined(TRIVELO_RECORD_LIBC)
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstring>
#else
#include "platform.h"
#endif

#if !defined(TRIVELO_PLATFORM_WINDOWS)
#include <dos/dos.h>
#include <standin/standin.h>
#endif

namespace trivelo::test {

namespace fs = std::filesystem;

// The extras depend on the kind: a Write of 3 bytes to "a/b" reads "write a/b 3 bytes", and a
// truncating Open reads "open a/b (truncate)".
std::string FileOp::describe() const {
  // Indexed by kind, so these ten names must keep the order of FileOp::Kind.
  static const char* const kNames[] = {"open",   "write",       "sync",        "close",     "rename",
                                       "remove", "mkdir",       "sync-folder", "sync-volume", "unmodelled"};
  std::string text = std::string(kNames[kind]) + " " + path;
  if (kind == Rename) text += " -> " + to;
  // Truncate wins over append; an Open with neither gets no suffix.
  if (kind == Open) text += truncate ? " (truncate)" : append ? " (append)" : "";
  if (kind == Write) text += " " + std::to_string(bytes.size()) + " bytes";
  return text;
}

namespace {

// Shared by every layer; handles holds only streams opened under the folder while recording, keyed
// by pointer value.
struct Recording {
  bool on = false;
  fs::path folder;  // lexically normal, absolute
  std::vector<FileOp> ops;
  std::map<uintptr_t, std::string> handles;  // open files under the folder, by handle
};

// A function-local static is built at its first call, so a wrapper reached during other static
// initialisation still finds it constructed.
Recording& recording() {
  static Recording r;
  return r;
}

// The name relative to the recorded folder, with "/"; nothing when it lies outside. This and add()
// serve the recording layers below; the Windows rules off a Linux host have none.
[[maybe_unused]] std::optional<std::string> inside(const fs::path& name) {
  const Recording& r = recording();
  // While recording is off nothing counts as inside, so every record step that goes through here
  // does nothing.
  if (!r.on) return std::nullopt;
  std::error_code ec;
  // If the current directory cannot be read, ec is set and the name stays relative;
  // lexically_relative then returns an empty path against the absolute folder, so the name is not
  // recorded.
  fs::path full = name.is_absolute() ? name : fs::current_path(ec) / name;
  // Normalising is purely lexical and resolves no links: with folder /t/box, "/t/box/sub/../a.txt"
  // gives "a.txt", while "/t/other" gives "../other" and is dropped below.
  full = full.lexically_normal();
  const fs::path rel = full.lexically_relative(r.folder);
  if (rel.empty() || *rel.begin() == "..") return std::nullopt;
  std::string relative = rel.generic_string();  // "." for the folder itself
  while (relative.size() > 1 && relative.back() == '/') relative.pop_back();  // a folder named with its separator
  return relative;
}

// Does not check the on flag; callers either check it or got their name from inside(), which
// yields nothing while off.
[[maybe_unused]] void add(FileOp op) { recording().ops.push_back(std::move(op)); }

}  // namespace

}  // namespace trivelo::test

#if defined(TRIVELO_RECORD_LIBC)

// ---- The Windows rules on a Linux host: the libc calls of the file layer, wrapped at link time.

namespace trivelo::test {

bool recording_available() { return true; }

namespace {

// Whether the wrappers record: plain data, so that a call made before any constructor ran (or by a
// sanitizer's runtime) goes straight to the real function.
bool active = false;

// Open descriptors under the folder (flush_file and flush_folder open a name to fsync it).
struct Descriptor {
  std::string path;
  bool folder = false;
};
// Filled by the open wrappers for names inside the folder, read by fsync and write, erased by
// close and cleared by stop_recording.
std::map<int, Descriptor>& descriptors() {
  static std::map<int, Descriptor> map;
  return map;
}

// Only a successful open whose mode can write is recorded: "wb" gives a truncating Open, "ab" an
// appending one, and "r+" an Unmodelled op; a plain "r" records nothing.
void record_open_stream(FILE* f, const char* path, const char* mode) {
  if (f == nullptr || path == nullptr || mode == nullptr) return;
  // strpbrk finds these characters anywhere in the mode, so "rb+" counts as writing too.
  const bool writes = std::strpbrk(mode, "wa+") != nullptr;
  if (!writes) return;
  const std::optional<std::string> rel = inside(path);
  if (!rel) return;
  FileOp op;
  op.kind = FileOp::Open;
  op.path = *rel;
  op.handle = reinterpret_cast<uintptr_t>(f);
  op.truncate = mode[0] == 'w';
  op.append = mode[0] == 'a';
  if (mode[0] == 'r') {
    // "r+" neither creates nor truncates: not what the file layer does, so not modelled.
    op.kind = FileOp::Unmodelled;
    op.path = "fopen r+ " + *rel;
  }
  // The handle is registered even for "r+", so that its writes and its close still appear in the
  // list.
  recording().handles[op.handle] = *rel;
  add(op);
}

void record_stream_write(FILE* f, const void* data, size_t n) {
  const auto at = recording().handles.find(reinterpret_cast<uintptr_t>(f));
  // n == 0 drops empty or failed writes; a handle absent from the map belongs to a stream outside
  // the folder or opened before recording began.
  if (!recording().on || at == recording().handles.end() || n == 0) return;
  FileOp op;
  op.kind = FileOp::Write;
  op.path = at->second;
  op.handle = at->first;
  // The bytes are stored but the offset stays -1, which means the write went where the previous
  // one ended.
  op.bytes.assign(static_cast<const char*>(data), n);
  add(op);
}

// Every descriptor under the folder is remembered so that a later fsync can be recorded; for
// example open(folder, O_RDONLY | O_DIRECTORY) stores {".", true}, and its fsync becomes
// SyncFolder ".".
void record_open_descriptor(int fd, const char* path, int flags) {
  if (fd < 0 || path == nullptr) return;
  const std::optional<std::string> rel = inside(path);
  if (!rel) return;
  // The access mode is masked with O_ACCMODE because O_RDONLY is zero and cannot be tested with a
  // plain bit test.
  if ((flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) != 0) {
    // The file layer writes through stdio only; a descriptor opened for writing is not modelled.
    add(FileOp{FileOp::Unmodelled, "open for writing " + *rel});
  }
  // Overwrites any stale entry left under a descriptor number the system has reused.
  descriptors()[fd] = Descriptor{*rel, (flags & O_DIRECTORY) != 0};
}

// Both names inside give a Rename, one inside gives an Unmodelled op, and neither gives nothing.
void record_two_names(const char* from, const char* to) {
  const std::optional<std::string> a = inside(from), b = inside(to);
  if (a && b) add(FileOp{FileOp::Rename, *a, *b});
  else if (a || b) add(FileOp{FileOp::Unmodelled, "rename across the folder's edge " + std::string(from) + " -> " + to});
}

}  // namespace

}  // namespace trivelo::test

using trivelo::test::FileOp;
namespace rec = trivelo::test;

extern "C" {

// With GNU ld's --wrap, the __real_ names link to the libc functions themselves, while the
// program's calls to the plain names reach the __wrap_ functions below.
FILE* __real_fopen(const char* path, const char* mode);
FILE* __real_fopen64(const char* path, const char* mode);
int __real_open64(const char* path, int flags, ...);
size_t __real_fwrite(const void* data, size_t size, size_t count, FILE* f);
int __real_fputs(const char* text, FILE* f);
int __real_fputc(int c, FILE* f);
int __real_fclose(FILE* f);
int __real_open(const char* path, int flags, ...);
int __real_fsync(int fd);
int __real_close(int fd);
int __real_rename(const char* from, const char* to);
int __real_renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags);
int __real_unlink(const char* path);
int __real_remove(const char* path);
int __real_mkdir(const char* path, mode_t mode);
int __real_rmdir(const char* path);
ssize_t __real_write(int fd, const void* data, size_t n);

FILE* __wrap_fopen(const char* path, const char* mode) {
  if (!rec::active) return __real_fopen(path, mode);
  FILE* f = __real_fopen(path, mode);
  rec::record_open_stream(f, path, mode);
  return f;
}

// The large-file names, which a 32-bit host built with 64-bit file offsets calls instead.
FILE* __wrap_fopen64(const char* path, const char* mode) {
  if (!rec::active) return __real_fopen64(path, mode);
  FILE* f = __real_fopen64(path, mode);
  rec::record_open_stream(f, path, mode);
  return f;
}

// n counts whole items, so the recorded length is n * size: with size 4 and count 3, a return of 2
// records 8 bytes.
size_t __wrap_fwrite(const void* data, size_t size, size_t count, FILE* f) {
  if (!rec::active) return __real_fwrite(data, size, count, f);
  const size_t n = __real_fwrite(data, size, count, f);
  rec::record_stream_write(f, data, n * size);
  return n;
}

// Records strlen(text) bytes, and only when fputs reports success with a non-negative result.
int __wrap_fputs(const char* text, FILE* f) {
  if (!rec::active) return __real_fputs(text, f);
  const int result = __real_fputs(text, f);
  if (result >= 0) rec::record_stream_write(f, text, std::strlen(text));
  return result;
}

// The int is narrowed to the byte that fputc writes; nothing is recorded on EOF.
int __wrap_fputc(int c, FILE* f) {
  if (!rec::active) return __real_fputc(c, f);
  const int result = __real_fputc(c, f);
  const char byte = static_cast<char>(c);
  if (result != EOF) rec::record_stream_write(f, &byte, 1);
  return result;
}

// The stream is looked up before the real fclose, while its pointer still names this stream. The
// entry is erased even when recording is off.
int __wrap_fclose(FILE* f) {
  if (!rec::active) return __real_fclose(f);
  auto& handles = rec::recording().handles;
  const auto at = handles.find(reinterpret_cast<uintptr_t>(f));
  const int result = __real_fclose(f);
  if (at != handles.end()) {
    FileOp op;
    op.kind = FileOp::Close;
    op.path = at->second;
    op.handle = at->first;
    handles.erase(at);
    if (rec::recording().on) rec::add(op);
  }
  return result;
}

// The mode is read from the variable arguments only for O_CREAT or O_TMPFILE, the cases where a
// caller passes one. O_TMPFILE is compared with == because its value includes O_DIRECTORY's bit,
// which alone must not count.
int __wrap_open(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  const int fd = __real_open(path, flags, mode);
  if (!rec::active) return fd;
  // Recording allocates and may query the file system, so errno is saved and restored to keep the
  // real call's error.
  const int saved = errno;
  rec::record_open_descriptor(fd, path, flags);
  errno = saved;
  return fd;
}

int __wrap_open64(const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  const int fd = __real_open64(path, flags, mode);
  if (!rec::active) return fd;
  const int saved = errno;
  rec::record_open_descriptor(fd, path, flags);
  errno = saved;
  return fd;
}

// Only a successful fsync of a remembered descriptor is recorded; the folder flag chooses between
// SyncFolder and Sync.
int __wrap_fsync(int fd) {
  if (!rec::active) return __real_fsync(fd);
  const int result = __real_fsync(fd);
  const auto at = rec::descriptors().find(fd);
  if (result == 0 && at != rec::descriptors().end() && rec::recording().on) {
    rec::add(FileOp{at->second.folder ? FileOp::SyncFolder : FileOp::Sync, at->second.path});
  }
  return result;
}

// Any successful write through a remembered descriptor is reported as Unmodelled.
ssize_t __wrap_write(int fd, const void* data, size_t n) {
  if (!rec::active) return __real_write(fd, data, n);
  const ssize_t result = __real_write(fd, data, n);
  const auto at = rec::descriptors().find(fd);
  if (result > 0 && at != rec::descriptors().end() && rec::recording().on) {
    rec::add(FileOp{FileOp::Unmodelled, "write through a descriptor " + at->second.path});
  }
  return result;
}

// The entry is erased before the real close, since the same number may come back from the next
// open.
int __wrap_close(int fd) {
  if (!rec::active) return __real_close(fd);
  rec::descriptors().erase(fd);
  return __real_close(fd);
}

int __wrap_rename(const char* from, const char* to) {
  if (!rec::active) return __real_rename(from, to);
  const int result = __real_rename(from, to);
  const int saved = errno;
  if (result == 0) rec::record_two_names(from, to);
  errno = saved;
  return result;
}

// Names relative to a folder descriptor other than AT_FDCWD cannot be placed, so while on they
// give an Unmodelled op.
int __wrap_renameat2(int from_dir, const char* from, int to_dir, const char* to, unsigned flags) {
  if (!rec::active) return __real_renameat2(from_dir, from, to_dir, to, flags);
  const int result = __real_renameat2(from_dir, from, to_dir, to, flags);
  const int saved = errno;
  if (result == 0) {
    if (from_dir == AT_FDCWD && to_dir == AT_FDCWD) rec::record_two_names(from, to);
    else if (rec::recording().on) rec::add(FileOp{FileOp::Unmodelled, std::string("renameat2 from a folder descriptor ") + from});
  }
  errno = saved;
  return result;
}

// unlink, remove and rmdir all become Remove; only a successful call inside the folder is
// recorded.
int __wrap_unlink(const char* path) {
  if (!rec::active) return __real_unlink(path);
  const int result = __real_unlink(path);
  const int saved = errno;
  if (result == 0) {
    if (const auto rel = rec::inside(path)) rec::add(FileOp{FileOp::Remove, *rel});
  }
  errno = saved;
  return result;
}

int __wrap_remove(const char* path) {
  if (!rec::active) return __real_remove(path);
  const int result = __real_remove(path);
  const int saved = errno;
  if (result == 0) {
    if (const auto rel = rec::inside(path)) rec::add(FileOp{FileOp::Remove, *rel});
  }
  errno = saved;
  return result;
}

int __wrap_rmdir(const char* path) {
  if (!rec::active) return __real_rmdir(path);
  const int result = __real_rmdir(path);
  const int saved = errno;
  if (result == 0) {
    if (const auto rel = rec::inside(path)) rec::add(FileOp{FileOp::Remove, *rel});
  }
  errno = saved;
  return result;
}

int __wrap_mkdir(const char* path, mode_t mode) {
  if (!rec::active) return __real_mkdir(path, mode);
  const int result = __real_mkdir(path, mode);
  const int saved = errno;
  if (result == 0) {
    if (const auto rel = rec::inside(path)) rec::add(FileOp{FileOp::MakeDir, *rel});
  }
  errno = saved;
  return result;
}

}  // extern "C"

namespace trivelo::test {

// The folder is stored absolute and normalised to match how inside() builds names. Setting active
// last leaves the wrappers passing calls straight through until the state is ready. descriptors()
// is cleared only at stop.
void start_recording(const fs::path& folder) {
  Recording& r = recording();
  r.ops.clear();
  r.handles.clear();
  r.folder = fs::absolute(folder).lexically_normal();
  r.on = true;
  active = true;
}

// active is cleared first, so the wrappers stop recording before the state is torn down; the ops
// are moved out to the caller.
std::vector<FileOp> stop_recording() {
  active = false;
  Recording& r = recording();
  r.on = false;
  r.handles.clear();
  descriptors().clear();
  return std::move(r.ops);
}

}  // namespace trivelo::test

#elif defined(TRIVELO_PLATFORM_WINDOWS)

// ---- The Windows rules anywhere else (Win32 under Wine, or a host without GNU ld's --wrap).

namespace trivelo::test {

// This build has no recording layer: start does nothing and stop returns an empty list.
bool recording_available() { return false; }
void start_recording(const fs::path&) {}
std::vector<FileOp> stop_recording() { return {}; }

}  // namespace trivelo::test

#else

// ---- The Amiga family: the stand-in's dos.library reports every change.

namespace trivelo::test {

bool recording_available() { return true; }

namespace {

void observe(const standin::FileEvent& event) {
  Recording& r = recording();
  const std::optional<std::string> rel = inside(event.path);
  FileOp op;
  op.handle = reinterpret_cast<uintptr_t>(event.handle);
  switch (event.kind) {
    case standin::FileEvent::Open:
      if (!rel) return;
      op.kind = FileOp::Open;
      // Only MODE_NEWFILE counts as truncating; appending is never set here.
      op.truncate = event.mode == MODE_NEWFILE;
      r.handles[op.handle] = *rel;
      break;
    case standin::FileEvent::Write:
      // A Write counts only on a handle that an earlier Open inside the folder registered.
      if (r.handles.count(op.handle) == 0) return;
      op.kind = FileOp::Write;
      op.offset = event.offset;
      op.bytes = event.bytes;
      break;
    case standin::FileEvent::Close:
      // erase returns 0 for a handle that was never registered, so such a Close is ignored.
      if (r.handles.erase(op.handle) == 0) return;
      op.kind = FileOp::Close;  // the data goes to the file system's caches, not yet to the disk
      break;
    case standin::FileEvent::Rename: {
      const std::optional<std::string> to = inside(event.to);
      if (!rel && !to) return;
      // The kind is still its default, Unmodelled, so this adds an op that carries both full
      // names.
      if (!rel || !to) {
        op.path = "rename across the folder's edge " + event.path + " -> " + event.to;
        add(op);
        return;
      }
      op.kind = FileOp::Rename;
      op.to = *to;
      break;
    }
    case standin::FileEvent::Delete: op.kind = FileOp::Remove; break;
    case standin::FileEvent::CreateDir: op.kind = FileOp::MakeDir; break;
    case standin::FileEvent::Flush:
      {
        // Only the volume that holds the folder counts.
        const fs::path below = r.folder.lexically_relative(fs::path(event.path).lexically_normal());
        if (below.empty() || *below.begin() == "..") return;
      }
      op.kind = FileOp::SyncVolume;
      op.path = ".";
      add(op);
      return;
  }
  if (!rel) return;
  if (op.path.empty()) op.path = *rel;
  add(op);
}

}  // namespace

// The observer is registered only after the folder and flag are set, so the first event is judged
// against them.
void start_recording(const fs::path& folder) {
  Recording& r = recording();
  r.ops.clear();
  r.handles.clear();
  r.folder = fs::absolute(folder).lexically_normal();
  r.on = true;
  standin::observe_files(observe);
}

// The observer is removed first, so no event arrives while the state is cleared.
std::vector<FileOp> stop_recording() {
  standin::observe_files(nullptr);
  Recording& r = recording();
  r.on = false;
  r.handles.clear();
  return std::move(r.ops);
}

}  // namespace trivelo::test

#endif
