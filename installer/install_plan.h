// The plan of an installation, made before anything is written: what the add-on brings (its
// characters, its avatar patterns and images), every file of the game folder that the installation
// appends to, creates or replaces, in the order it writes them, and every reason to refuse. The
// installation, `trivelo install`, its dry run and `trivelo check` all work from it.
#pragma once

#include <string>
#include <vector>

#include "line_list.h"
#include "platform.h"

namespace trivelo {

// ---- Names

// Relative name in a folder with the build's separator ("data\perso.dta" on Windows).
std::string relative_name(const char* folder, const std::string& file);
// The game's files, relative to the game folder.
std::string game_list_name();    // texte/trivelo_lst_ext.txt
std::string game_roster_name();  // data/perso.dta
std::string game_data_prefix();  // data/

// The folder part of a relative name, separator included ("" for a name without one).
std::string folder_part(const std::string& name);
// The same text for two names of one file: both file systems ignore the case of letters (AmigaDOS
// also that of the Latin-1 ones), and Windows takes "/" for "\".
std::string same_file_key(const std::string& name);

// File name of one avatar image for a pattern and a character number: the first "@" is replaced by
// the number, a pattern without "@" gets it at its end.
std::string avatar_name(const std::string& pattern, unsigned number);

// A relative name that stays inside the folder it is relative to, by the rules of the platform's
// file names. Windows: no ".." component, no leading "\" or "/", no drive (no ":" at all).
// AmigaDOS: no leading "/" and no empty component ("//" anywhere: each goes up one drawer), no
// volume or assign (no ":"); ".." is an ordinary name there.
bool name_stays_inside(const std::string& name, Platform platform = kPlatform);
// An avatar pattern whose images stay inside the game's data folder.
inline bool pattern_is_safe(const std::string& pattern, Platform platform = kPlatform) {
  return name_stays_inside(pattern, platform);
}

// Amiga family: every line of the file fits the 1024-byte line buffer, so loading it splits none.
bool lines_fit_buffer(const std::string& file);

// ---- What the add-on brings

struct AvatarPattern {
  unsigned line = 0;  // in texte/trivlo_extension_fichiers.txt, from 1
  std::string text;
  bool safe = true;   // its images stay inside the game's data folder
};

// One image of one add-on character for one safe pattern.
struct AddonImage {
  unsigned character = 0;  // k, from 1
  size_t pattern = 0;      // index into AddonPlan::patterns
  std::string source;      // the add-on's file (add-on folder prefix included)
  bool present = false;    // false: the add-on lacks it and the installation skips it
};

enum class AddonRoster { Read, Missing, Unreadable, LineTooLong, WorkFileNotWritten };

struct AddonPlan {
  AddonRoster roster_state = AddonRoster::Missing;
  // What tells this add-on from another: a digest of its characters and its patterns, sixteen
  // hexadecimal digits. The journal records it, so that the next run knows whose installation an
  // interrupted one was.
  std::string fingerprint;
  unsigned characters = 0;  // n: lines of the add-on's roster
  LineList roster;          // those lines
  std::vector<AvatarPattern> patterns;
  std::vector<AddonImage> images;  // character 1 with every safe pattern, then character 2, ...
};

// `addon_folder` is empty for the working directory (the installers) or ends with a separator; the
// add-on's roster is unscrambled into `work_file` and that file is removed again.
AddonPlan plan_addon(const std::string& addon_folder, const std::string& work_file);

// ---- What the installation writes

enum class FileAction { Append, Create, Replace };
enum class PlannedKind { List, Roster, Image };

struct PlannedFile {
  PlannedKind kind = PlannedKind::Image;
  FileAction action = FileAction::Create;
  std::string target;      // relative to the game folder
  std::string source;      // an image: the add-on's file it is a copy of
  unsigned character = 0;  // an image: the add-on character it belongs to
};

enum class Refusal {
  None,
  NotTheGame,          // the game's roster is missing or cannot be read whole
  PathTooLong,         // a path does not fit the Amiga-family path buffers (`file`)
  FileNotRead,         // `file` could not be read
  AddonLineTooLong,    // a line of the add-on's roster is too long for the Amiga-family line buffer
  GameLineTooLong,     // a line of the game's add-on list is too long for the Amiga-family line buffer
  FileNotWritten,      // `file` cannot be written (a work file, or a target that is a folder)
};

struct InstallPlan {
  Refusal refusal = Refusal::None;
  std::string file;  // the file a refusal is about, as the rule set names it

  std::string game_prefix;  // the game folder, ending with a separator
  std::string title;        // the line registered in the game's list of installed add-ons
  unsigned game_characters = 0;  // c
  unsigned characters = 0;       // n
  std::string addon_fingerprint;  // the add-on's (AddonPlan::fingerprint)
  std::vector<PlannedFile> files;  // in the order written: list, roster, then the images by character
  std::vector<AvatarPattern> patterns;
  std::vector<std::string> missing_images;  // add-on files the patterns name but the add-on lacks
  bool creates_temp = false;  // Windows: the add-on's temp folder is made for the work files

  // What the installation writes, read once: the game's add-on list with the title appended, and
  // the game's roster with the add-on's characters appended.
  LineList titles;
  LineList roster;

  bool proceeds() const { return refusal == Refusal::None; }
};

struct PlanOptions {
  // Work files for the two unscrambled rosters; empty: the build's work area (temp\ of the add-on
  // on Windows, created when missing; the workspace in RAM: on the Amiga family).
  std::string game_work_file;
  std::string addon_work_file;
};

// Reads the game and the add-on and decides everything; writes nothing in the game folder.
InstallPlan plan_installation(const std::string& game_folder, const std::string& title,
                              const PlanOptions& options = PlanOptions());

// The two work files of the build's work area.
std::string game_work_file();
std::string addon_work_file();

}  // namespace trivelo
