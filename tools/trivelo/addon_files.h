// The files of an add-on folder, by their names relative to it with "/" (the tool's host names).
#pragma once

namespace trivelo::cli::addon_files {

inline constexpr const char* kCatalogue = "texte/trivelo_extension.msg";
inline constexpr const char* kTitles = "texte/trivelo_avatars.msg";
inline constexpr const char* kPatterns = "texte/trivlo_extension_fichiers.txt";
inline constexpr const char* kRoster = "data/perso.dta";
inline constexpr const char* kLogo = "data/install.png";
inline constexpr const char* kBrowsePicture = "data/file_select.png";
// Windows: the installer's work folder, kept by a note in it.
inline constexpr const char* kTempNote = "temp/lisezmoi.txt";

}  // namespace trivelo::cli::addon_files
