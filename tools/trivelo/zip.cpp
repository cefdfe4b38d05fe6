/*
 * Builds a whole zip archive in memory and then writes it out. The root folder and everything
 * under it become entries, each file with its CRC and either deflated or stored data. Entries are
 * sorted by name, then each local header and its data is appended while its offset is recorded.
 * The central directory that points back at those offsets follows, and the end record last. Sizes,
 * offsets and counts use the plain 32- and 16-bit fields.
 */
#include "zip.h"

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <system_error>
#include <vector>

#include "output_file.h"

namespace trivelo::cli {

namespace fs = std::filesystem;

namespace {

// Fields of the zip format (PKWARE's APPNOTE): little-endian, no ZIP64 (an add-on is far below 4 GB).
constexpr uint32_t kLocalHeader = 0x04034B50;
constexpr uint32_t kCentralHeader = 0x02014B50;
constexpr uint32_t kEndOfCentral = 0x06054B50;
constexpr uint16_t kVersionNeeded = 20;          // 2.0: deflate, folders
// The high byte 3 says the external attributes hold a Unix mode in their upper 16 bits.
constexpr uint16_t kMadeByUnix = (3 << 8) | 20;  // attributes in the Unix form, read by every unzip
constexpr uint16_t kStored = 0, kDeflated = 8;
constexpr uint16_t kUtf8Names = 1 << 11;
// These are octal: a regular file readable by all and writable by its owner, and a folder that any
// user may list and enter.
constexpr uint32_t kFileMode = 0100644, kFolderMode = 040755;
constexpr uint32_t kMsDosFolder = 0x10;

// Little-endian: put16 of 0x1234 appends 0x34, then 0x12.
void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v & 0xFFFF));
  put16(out, static_cast<uint16_t>(v >> 16));
}

struct Entry {
  std::string name;  // with "/", a folder's ending in "/"
  bool folder = false;
  std::string data;  // as stored
  uint16_t method = kStored;
  uint32_t crc = 0;
  uint32_t size = 0;
  uint32_t offset = 0;
};

// Raw deflate (no zlib header), as zip stores it; false when it does not make the data smaller.
bool deflate_raw(const std::string& in, std::string& out) {
  z_stream z{};
  // Negative window bits ask zlib for raw deflate, with no zlib header or checksum.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) return false;
  // deflateBound sizes the buffer so that a single Z_FINISH call always completes.
  out.resize(deflateBound(&z, static_cast<uLong>(in.size())));
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  // Data that deflate cannot shrink is stored as it is; for example, 100 bytes that pack to 100 or
  // more stay stored.
  return result == Z_STREAM_END && out.size() < in.size();
}

}  // namespace

bool zip_folder(const fs::path& folder, const fs::path& zip, std::string& error) {
  const std::string top = folder.filename().string();
  std::vector<Entry> entries;
  Entry root;
  root.name = top + "/";
  root.folder = true;
  entries.push_back(root);
  std::error_code ec;
  // increment(ec) stops the loop on an error instead of throwing; ec is checked after the loop.
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    Entry e;
    // For the folder out/Addon, the file data/a.txt becomes Addon/data/a.txt.
    e.name = top + "/" + it->path().lexically_relative(folder).generic_string();
    e.folder = it->is_directory(ec);
    if (e.folder) {
      e.name += "/";
    } else {
      std::string bytes;
      if (!read_input(it->path().string(), bytes, error)) return false;
      e.size = static_cast<uint32_t>(bytes.size());
      e.crc = static_cast<uint32_t>(crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
      std::string packed;
      if (deflate_raw(bytes, packed)) {
        e.method = kDeflated;
        e.data = std::move(packed);
      } else {
        e.data = std::move(bytes);
      }
    }
    entries.push_back(std::move(e));
  }
  if (ec) {
    error = folder.string() + " cannot be read";
    return false;
  }
  // The same order on every system: by name, each folder before what it holds.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });

  // Every entry carries the time of the archive, in the local time as zip's DOS fields hold it.
  const std::time_t now = std::time(nullptr);
  std::tm local_time{};
  if (const std::tm* t = std::localtime(&now)) local_time = *t;
  const std::tm* local = &local_time;
  // DOS time counts seconds in steps of two: 14:30:45 packs as (14<<11)|(30<<5)|22; the date
  // fields count years from 1980, and earlier years are clamped to 1980.
  const auto dos_time = static_cast<uint16_t>((local->tm_hour << 11) | (local->tm_min << 5) | (local->tm_sec / 2));
  const auto dos_date = static_cast<uint16_t>(((std::max(local->tm_year, 80) - 80) << 9) | ((local->tm_mon + 1) << 5) | local->tm_mday);

  std::string out;
  auto header = [&](const Entry& e, bool central) {
    // The UTF-8 flag is set only when a name has a byte at or above 0x80.
    const bool ascii = std::all_of(e.name.begin(), e.name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    put32(out, central ? kCentralHeader : kLocalHeader);
    if (central) put16(out, kMadeByUnix);
    put16(out, kVersionNeeded);
    put16(out, ascii ? 0 : kUtf8Names);
    put16(out, e.method);
    put16(out, dos_time);
    put16(out, dos_date);
    put32(out, e.crc);
    // The compressed size is the length as stored and comes before the original size.
    put32(out, static_cast<uint32_t>(e.data.size()));
    put32(out, e.size);
    put16(out, static_cast<uint16_t>(e.name.size()));
    put16(out, 0);  // no extra field
    if (central) {
      put16(out, 0);  // no comment
      put16(out, 0);  // disk 0
      put16(out, 0);  // internal attributes
      // The Unix mode goes in the high half and the MS-DOS folder bit in the low half.
      put32(out, ((e.folder ? kFolderMode : kFileMode) << 16) | (e.folder ? kMsDosFolder : 0));
      put32(out, e.offset);
    }
    out += e.name;
  };
  for (Entry& e : entries) {
    // The offset is taken before the local header so that the central record points at the
    // header's start.
    e.offset = static_cast<uint32_t>(out.size());
    header(e, false);
    out += e.data;
  }
  const auto central_start = static_cast<uint32_t>(out.size());
  for (const Entry& e : entries) header(e, true);
  const auto central_size = static_cast<uint32_t>(out.size() - central_start);
  put32(out, kEndOfCentral);
  // Disk numbers are zero, and the entry counts for this disk and for all disks are the same.
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<uint16_t>(entries.size()));
  put16(out, static_cast<uint16_t>(entries.size()));
  put32(out, central_size);
  put32(out, central_start);
  put16(out, 0);
  // write_output writes beside the target and then replaces it, so a failed write leaves any
  // earlier zip as it was.
  return write_output(zip.string(), out, error);
}

}  // namespace trivelo::cli
