/*
 * Turns add-on sources into add-on folders and back, and writes a new source from the sample files
 * built into the program. run_build reads and encodes the whole source, gathers every file to copy
 * and reports all errors before anything is written. It then stages the result in a StagedFolder,
 * checks it with check_addon for the target system, commits it only when it passes, and can zip it
 * afterwards. run_extract reads an add-on's four text files, unscrambles the roster, picks the
 * images the installers would copy, and stages a manifest, the roster and those images. run_new
 * stages the embedded sample files, and each command refuses an output folder that already holds
 * other content.
 */
#include "maker.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <set>
#include <system_error>
#include <vector>

#include "addon_files.h"
#include "addon_source.h"
#include "addon_texts.h"
#include "check.h"
#include "install_plan.h"
#include "output_file.h"
#include "sample_source.h"
#include "scrambler.h"
#include "staged_folder.h"
#include "zip.h"

namespace trivelo::cli {

namespace fs = std::filesystem;

namespace {

using namespace addon_files;

// What the Windows add-on's temp folder holds, so that the folder is kept by every archive and
// version control: the installer writes its work files there.
const char* const kTempNoteText =
    "Dossier de travail de l'installateur : il y place ses fichiers temporaires pendant\n"
    "l'installation et les efface ensuite. Ce dossier doit exister.\n"
    "\n"
    "Work folder of the installer: it keeps its temporary files here during the\n"
    "installation and deletes them afterwards. This folder must exist.\n";

// A path made absolute and plain, without a trailing separator, so that it has a file name.
fs::path plain_path(const fs::path& path) {
  // Example: "out/addon/" becomes <cwd>/out/addon and "." becomes the working directory itself:
  // lexically_normal leaves an empty last element there, so the parent is taken, and filename()
  // then gives a real name for build's default output.
  std::error_code ec;
  fs::path p = fs::absolute(path, ec).lexically_normal();
  if (p.filename().empty()) p = p.parent_path();
  return p;
}

// True when `inner` is `outer` or lies inside it.
bool is_within(const fs::path& inner, const fs::path& outer) {
  // Both paths are resolved as far as they exist, then compared whole element by element along
  // outer: /a/b lies within /a, /a does not lie within /a/b because inner runs out first, and
  // /a/bc does not lie within /a/b.
  std::error_code ec;
  const fs::path a = fs::weakly_canonical(inner, ec), b = fs::weakly_canonical(outer, ec);
  auto ai = a.begin();
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (bi->empty()) continue;
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}

// kind prefixes each line, "problem: " by default and "note: " for notes.
void print_errors(const std::vector<SourceError>& errors, std::ostream& err, const char* kind = "problem: ") {
  for (const SourceError& e : errors) err << kind << describe(e) << "\n";
}

// Progress of a long run: a bar rewritten on a terminal, a line at every tenth otherwise.
class Progress {
 public:
  // A total of 0 is raised to 1 so the percentage never divides by zero; with nothing to copy step
  // is never called and end prints nothing.
  Progress(std::ostream& out, bool terminal, size_t total) : out_(out), terminal_(terminal), total_(std::max<size_t>(total, 1)) {}
  void step() {
    ++done_;
    // Example with 25 files: after the 3rd, 3*100/25 = 12 percent, and 12*40/100 = 4 of the 40
    // cells are filled.
    const int percent = static_cast<int>(done_ * 100 / total_);
    if (terminal_) {
      const int width = 40;
      const int filled = percent * width / 100;
      out_ << "\r[" << std::string(static_cast<size_t>(filled), '#') << std::string(static_cast<size_t>(width - filled), ' ')
           << "] " << percent << "% (" << done_ << "/" << total_ << " files)" << std::flush;
    } else if (percent / 10 > shown_ / 10) {
      shown_ = percent / 10 * 10;
      out_ << "progress " << shown_ << "%\n";
    }
  }
  void end() {
    // Ends the bar's line only when a bar was drawn, so plain output gets no blank line.
    if (terminal_ && done_ > 0) out_ << "\n" << std::flush;
  }

 private:
  std::ostream& out_;
  bool terminal_;
  size_t total_;
  size_t done_ = 0;
  int shown_ = 0;
};

// A file to copy: from is a host path, to is the name inside the folder being written.
struct Copy {
  fs::path from;
  std::string to;  // relative name in the add-on
};

// The Windows installer near this program: beside it (a shipped tool), or where a build tree puts
// it (build/<pipeline>/windows/ beside build/<pipeline>/tools/trivelo/).
std::optional<fs::path> find_windows_program(const fs::path& tool) {
  // With no tool path there is nowhere to look. The folder beside the program is tried first, then
  // the windows folder two levels up; the first regular file found wins, normalized so that the
  // reported name has no "..".
  std::error_code ec;
  if (tool.empty()) return std::nullopt;
  const fs::path folder = tool.parent_path();
  for (const fs::path& candidate : {folder / kWindowsProgram, folder / ".." / ".." / "windows" / kWindowsProgram}) {
    if (fs::is_regular_file(candidate, ec)) return candidate.lexically_normal();
  }
  return std::nullopt;
}

// Images of the source that no pattern names for any character of the roster.
std::vector<std::string> unused_images(const fs::path& images, const std::set<std::string>& used) {
  std::vector<std::string> unused;
  std::error_code ec;
  // Walks the images folder recursively; names are made relative with forward slashes so that
  // "sub/a.png" compares with the names built from avatar_name. An iteration error ends the walk
  // quietly with what was found so far.
  for (fs::recursive_directory_iterator it(images, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().lexically_relative(images).generic_string();
    if (used.count(name) == 0) unused.push_back(name);
  }
  std::sort(unused.begin(), unused.end());
  return unused;
}

}  // namespace

int run_build(const BuildOptions& options, std::ostream& out, std::ostream& err) {
  // Made plain so that filename() gives the source's name even for "." or a trailing separator.
  const fs::path source_folder = plain_path(options.source);
  const bool windows = options.system == Platform::Windows;
  std::error_code ec;
  if (!fs::is_directory(source_folder, ec)) {
    err << "trivelo: the source " << options.source.string() << " is not a folder\n";
    return 1;
  }
  // Default output, as the help shows: source "lighthouse" built for Windows goes to
  // ./lighthouse-windows.
  const fs::path target = plain_path(options.out ? *options.out
                                                 : fs::current_path(ec) / (source_folder.filename().string() + "-" +
                                                                           system_option(options.system)));
  out << "Building the add-on for " << system_name(options.system) << " from " << source_folder.string() << " into "
      << target.string() << "\n";

  AddonSource source;
  std::vector<SourceError> errors;
  if (!read_source(source_folder, source, errors)) {
    print_errors(errors, err);
    err << "Nothing was built: fix the source first.\n";
    return 1;
  }
  // The output is replaced as a whole: never the source or a folder holding it, never a folder of
  // the maker's that holds no add-on.
  if (is_within(source_folder, target)) {
    err << "trivelo: " << target.string() << " holds the source; choose another --out\n";
    return 1;
  }
  // An existing target is replaced only when it is empty or already has a catalogue, the mark of
  // an add-on folder.
  if (!is_absent_or_empty(target) && !fs::is_regular_file(target / kCatalogue, ec)) {
    err << "trivelo: " << target.string() << " is there and holds no add-on, so it is not replaced; choose another --out\n";
    return 1;
  }

  // Everything the add-on holds, gathered and checked before anything is written.
  AddonTexts texts;
  // encode_texts only appends to errors, and the roster is still read afterwards, so one run lists
  // every problem of the source.
  encode_texts(source, options.system, texts, errors);
  std::string roster, plain, read_error;
  if (!read_input((source_folder / source.roster).string(), roster, read_error)) {
    errors.push_back(SourceError{source.roster, 0, "cannot be read: it holds the add-on's characters, one a line"});
  } else {
    encode_roster(roster, source.roster, options.system, plain, errors);
  }
  // The count of line ends in the encoded roster gives the character numbers 1..count used in
  // avatar names; when the roster could not be read, plain is empty and no avatar is asked for.
  const auto characters = static_cast<unsigned>(std::count(plain.begin(), plain.end(), '\n'));
  std::vector<Copy> copies;
  std::set<std::string> used;
  const fs::path images = source_folder / source.images;
  // Every pattern for every character: 3 characters and 2 patterns give 6 names. Each is recorded
  // in used even when missing, so it is not reported again as an unused image.
  for (unsigned k = 1; k <= characters; ++k) {
    for (const std::string& pattern : source.patterns) {
      const std::string name = avatar_name(pattern, k) + ".png";
      used.insert(name);
      if (!fs::is_regular_file(images / name, ec)) {
        errors.push_back(SourceError{(fs::path(source.images) / name).generic_string(), 0,
                                     "is missing (character " + std::to_string(k) + ", pattern \"" + pattern + "\")"});
        continue;
      }
      copies.push_back(Copy{images / name, "data/" + name});
    }
  }
  // Three outcomes: the manifest names no such key, the named file is missing (both errors), or
  // the file is queued to be copied under its fixed name in the add-on.
  auto picture = [&](const std::optional<std::string>& name, const char* key, const char* to, const char* what) {
    if (!name) {
      errors.push_back(SourceError{kManifestName, 0, std::string("has no ") + key + ": " + what + " (" + to + ")"});
    } else if (!fs::is_regular_file(source_folder / *name, ec)) {
      errors.push_back(SourceError{*name, 0, std::string("is missing: ") + what + " (" + to + ")"});
    } else {
      copies.push_back(Copy{source_folder / *name, to});
    }
  };
  picture(source.logo, "logo", kLogo, "the installers show it at the top of their window");
  // Only Windows add-ons carry the browse picture; for other systems it is neither required nor
  // copied.
  if (windows) picture(source.browse_picture, "browse-picture", kBrowsePicture, "the Windows installer shows it on its browse button");
  std::optional<fs::path> program = options.program;
  // A program given with --program must exist. Without one, a Windows build looks for it near the
  // tool, and not finding it is only a note at the end.
  if (program && !fs::is_regular_file(*program, ec)) {
    errors.push_back(SourceError{program->string(), 0, "is missing: it is the installer program to ship (--program)"});
  }
  if (!program && windows) program = find_windows_program(options.tool);
  if (!errors.empty()) {
    print_errors(errors, err);
    err << "Nothing was built: fix the source first.\n";
    return 1;
  }
  // Unused images are reported only once the source has no errors, and never stop the build.
  for (const std::string& name : unused_images(images, used)) {
    out << "note: " << (fs::path(source.images) / name).generic_string() << " is not used: no pattern names it for a character of "
        << source.roster << "\n";
  }

  StagedFolder staged(target);
  std::string error;
  // The roster is written scrambled; plain is kept as read, since the character count was taken
  // from it.
  std::string scrambled = plain;
  scramble_block(reinterpret_cast<unsigned char*>(scrambled.data()), scrambled.size(), scrambling_key(), 0);
  // The && chain stops at the first failed step, leaving its message in error; the temp folder's
  // note file is written only for Windows.
  bool written = staged.begin(error) && staged.write(kCatalogue, texts.catalogue, error) &&
                 staged.write(kTitles, texts.titles, error) && staged.write(kPatterns, texts.patterns, error) &&
                 staged.write(kRoster, scrambled, error) && (!windows || staged.write(kTempNote, kTempNoteText, error));
  // Progress counts only the copied files, plus one for the program, not the text files written
  // above.
  Progress progress(out, options.terminal, copies.size() + (program ? 1 : 0));
  // Stops at the first failed copy; step still runs for that copy.
  for (size_t i = 0; written && i < copies.size(); ++i) {
    written = staged.copy(copies[i].from, copies[i].to, error);
    progress.step();
  }
  if (written && program) {
    written = staged.copy(*program, program->filename().string(), error);
    progress.step();
  }
  progress.end();
  if (!written) {
    err << "trivelo: " << error << "; nothing was built\n";
    return 1;
  }

  // The result passes the same checks as `trivelo check --system S`.
  const CheckReport report = check_addon(staged.path(), options.system);
  // Problems go to the error stream and notes to standard output.
  for (const Finding& f : report.findings) (f.problem ? err : out) << (f.problem ? "problem: " : "note: ") << describe(f) << "\n";
  // Returning here makes no commit, so the staged result never takes the place of target.
  if (report.problems() > 0) {
    err << "The add-on does not pass trivelo check: " << report.problems() << " problem(s); " << target.string()
        << " is as it was.\n";
    return 1;
  }
  // commit is the step that puts the staged folder in place of target; everything before it writes
  // only the staged copy.
  if (!staged.commit(error)) {
    err << "trivelo: " << error << "\n";
    return 1;
  }
  out << "Built " << target.string() << " for " << system_name(options.system) << ": " << report.languages
      << " language(s), " << report.characters << " character(s), " << report.images << " image(s); it passes trivelo check.\n";
  if (program) {
    out << "Installer program: " << program->filename().string() << "\n";
  } else if (windows) {
    out << "note: the Windows installer " << kWindowsProgram << " was not found (give it with --program FILE): put it beside "
        << "data/ before shipping.\n";
  } else {
    out << "note: put the " << system_name(options.system) << " installer beside data/ before shipping (or give it with "
        << "--program FILE).\n";
  }
  // The zip is made from the committed folder, so a zip failure returns 1 even though the add-on
  // folder has already been built.
  if (options.zip) {
    fs::path zip = target;
    zip += ".zip";
    if (!zip_folder(target, zip, error)) {
      err << "trivelo: " << error << "\n";
      return 1;
    }
    out << "Zip: " << zip.string() << " (" << fs::file_size(zip, ec) << " bytes)\n";
  }
  return 0;
}

int run_extract(const fs::path& addon_given, const fs::path& folder_given, Platform system, std::ostream& out,
                std::ostream& err) {
  // Both made plain so that messages and the staging show absolute names without a trailing
  // separator.
  const fs::path addon = plain_path(addon_given), folder = plain_path(folder_given);
  std::error_code ec;
  if (!fs::is_directory(addon, ec)) {
    err << "trivelo: the add-on folder " << addon_given.string() << " is not a folder\n";
    return 1;
  }
  if (!is_absent_or_empty(folder)) {
    err << "trivelo: " << folder.string() << " is there and not empty; extract writes a new folder\n";
    return 1;
  }
  out << "Extracting the " << system_name(system) << " add-on " << addon.string() << " into " << folder.string() << "\n";

  std::vector<SourceError> errors, notes;
  std::map<std::string, std::string> files;
  // All four files must be regular and readable; files[name] exists after this loop even when a
  // read failed.
  for (const char* name : {kCatalogue, kTitles, kPatterns, kRoster}) {
    std::string error;
    if (!fs::is_regular_file(addon / name, ec) || !read_input((addon / name).string(), files[name], error)) {
      errors.push_back(SourceError{name, 0, "is missing or cannot be read"});
    }
  }
  AddonSource source;
  // Cleared so that the manifest names a browse picture only when the add-on has one, as tested
  // below.
  source.browse_picture.reset();
  std::string roster;
  if (errors.empty()) {
    // Decoding runs only when all four files were read; the roster is unscrambled with the same
    // transform build scrambled it with.
    decode_texts(files[kCatalogue], files[kTitles], files[kPatterns], system, source, errors, notes);
    std::string plain = files[kRoster];
    scramble_block(reinterpret_cast<unsigned char*>(plain.data()), plain.size(), scrambling_key(), 0);
    decode_roster(plain, system, roster, errors);
  }
  // Added only when no other error was found, so that an unreadable catalogue is not reported
  // twice.
  if (source.languages.empty() && errors.empty()) errors.push_back(SourceError{kCatalogue, 0, "holds no text"});

  // The images the installers copy: every pattern for every character.
  std::vector<Copy> copies;
  // The roster is marked as taken so that the scan of data/ below does not report it as unread.
  std::set<std::string> taken = {kRoster};
  const auto characters = static_cast<unsigned>(std::count(roster.begin(), roster.end(), '\n'));
  for (unsigned k = 1; k <= characters; ++k) {
    for (const std::string& pattern : source.patterns) {
      const std::string name = avatar_name(pattern, k) + ".png";
      // Unlike build, a missing avatar is a note: what the add-on does have is still extracted.
      if (!fs::is_regular_file(addon / "data" / name, ec)) {
        notes.push_back(SourceError{"data/" + name, 0, "is missing (character " + std::to_string(k) + ", pattern \"" + pattern + "\")"});
        continue;
      }
      taken.insert("data/" + name);
      copies.push_back(Copy{addon / "data" / name, source.images + "/" + name});
    }
  }
  if (fs::is_regular_file(addon / kLogo, ec)) {
    copies.push_back(Copy{addon / kLogo, source.logo});
    taken.insert(kLogo);
  } else {
    // A missing logo is an error, while a missing browse picture below is only a note, since only
    // Windows add-ons need it.
    errors.push_back(SourceError{kLogo, 0, "is missing: every installer shows it"});
  }
  if (fs::is_regular_file(addon / kBrowsePicture, ec)) {
    source.browse_picture = "file_select.png";
    copies.push_back(Copy{addon / kBrowsePicture, *source.browse_picture});
    taken.insert(kBrowsePicture);
  } else {
    notes.push_back(SourceError{kBrowsePicture, 0, "is missing: give the source a browse-picture before building for Windows"});
  }
  // Any other regular file under data/ is named and not copied; an iteration error ends the scan
  // quietly.
  for (fs::recursive_directory_iterator it(addon / "data", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = "data/" + it->path().lexically_relative(addon / "data").generic_string();
    if (it->is_regular_file(ec) && taken.count(name) == 0) {
      notes.push_back(SourceError{name, 0, "is not read by the installers: not taken"});
    }
  }
  // Notes go to standard output before any errors, so they appear even when nothing is extracted.
  print_errors(notes, out, "note: ");
  if (!errors.empty()) {
    print_errors(errors, err);
    err << "Nothing was extracted.\n";
    return 1;
  }

  StagedFolder staged(folder);
  std::string error;
  // The images folder is created even when no image is copied into it.
  bool written = staged.begin(error) && staged.write(kManifestName, manifest_text(source), error) &&
                 staged.write(source.roster, roster, error) && staged.make_folder(source.images, error);
  for (const Copy& copy : copies) written = written && staged.copy(copy.from, copy.to, error);
  // commit runs only when every write succeeded; a failure at either stage returns 1 with that
  // stage's message.
  if (!written || !staged.commit(error)) {
    err << "trivelo: " << error << "; nothing was extracted\n";
    return 1;
  }
  out << "Extracted " << source.languages.size() << " language(s), " << characters << " character(s), "
      << copies.size() << " picture(s) into " << folder.string() << "\n"
      << "Build it with: trivelo build " << folder_given.string() << " --system " << system_option(system) << "\n";
  return 0;
}

int run_new(const fs::path& folder_given, std::ostream& out, std::ostream& err) {
  const fs::path folder = plain_path(folder_given);
  if (!is_absent_or_empty(folder)) {
    err << "trivelo: " << folder.string() << " is there and not empty; new writes a new folder\n";
    return 1;
  }
  StagedFolder staged(folder);
  std::string error;
  bool written = staged.begin(error);
  // The sample files are written in the array's order, and the loop stops at the first failed
  // write, whose message then stays in error.
  for (unsigned long i = 0; written && i < kSampleSourceCount; ++i) {
    const EmbeddedFile& file = kSampleSource[i];
    written = staged.write(file.name, std::string_view(reinterpret_cast<const char*>(file.bytes), file.size), error);
  }
  if (!written || !staged.commit(error)) {
    err << "trivelo: " << error << "\n";
    return 1;
  }
  out << "A new add-on source, the sample add-on's, is in " << folder.string() << ":\n";
  // The listing prints the same names just written, taken from the same array.
  for (unsigned long i = 0; i < kSampleSourceCount; ++i) out << "  " << kSampleSource[i].name << "\n";
  out << "Edit " << kManifestName << " (texts, title, patterns), the roster and the pictures, then:\n"
      << "  trivelo build " << folder_given.string() << " --system windows   (and morphos, amigaos4)\n";
  return 0;
}

}  // namespace trivelo::cli
