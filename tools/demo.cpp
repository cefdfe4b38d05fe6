// Demonstration of the installer core on the sample add-on: for every language number the
// system can report, it runs the flow's start-up (language fallback, message catalogue, add-on
// title list, window title) in the add-on's folder and prints what the window would show.
//
//   trivelo_demo [ADD-ON FOLDER] [--raw]
//
// The catalogue's texts are 8-bit, each in the set the build shows its language in (for the
// Windows rules cp1252, Polish in cp1250); they are printed as UTF-8 unless --raw asks for the
// bytes unchanged.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "catalogue_messages.h"
#include "character_sets.h"
#include "flow.h"
#include "messages.h"
#include "platform.h"

namespace {

// IANA numbers of the character sets the Amiga-family windows are given (Latin-1, Latin-2).
constexpr uint32_t kLatin1 = 4;
constexpr uint32_t kLatin2 = 5;

// A catalogue text for the terminal: its letters as UTF-8 in the set this build shows the language
// in (control bytes as "?", which would disturb the terminal), or its bytes unchanged.
std::string shown(const std::string& text, int32_t language, bool raw) {
  if (raw) return text;
  std::string printable = text;
  for (char& c : printable) {
    if (static_cast<unsigned char>(c) < 0x20) c = '?';
  }
  return trivelo::character_set_to_utf8(printable, trivelo::character_set_for(trivelo::kPlatform, language));
}

const char* language_name(int32_t language) {
  switch (language) {
    case trivelo::kFrench: return "French";
    case trivelo::kEnglish: return "English";
    case trivelo::kItalian: return "Italian";
    case trivelo::kGerman: return "German";
    case trivelo::kSpanish: return "Spanish";
    case trivelo::kSwedish: return "Swedish";
    case trivelo::kRussian: return "Russian";
    case trivelo::kPolish: return "Polish";
    case trivelo::kHungarian: return "Hungarian";
    case trivelo::kPortuguese: return "Portuguese";
    case trivelo::kGreek: return "Greek";
  }
  return "?";
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder;
  bool raw = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--raw") {
      raw = true;
    } else if (folder.empty()) {
      folder = arg;
    } else {
      std::fprintf(stderr, "usage: trivelo_demo [ADD-ON FOLDER] [--raw]\n");
      return 2;
    }
  }
#ifdef TRIVELO_SOURCE_DIR
  if (folder.empty()) folder = std::string(TRIVELO_SOURCE_DIR) + "/examples/addon-windows";
#endif
  std::error_code error;
  std::filesystem::current_path(folder, error);
  if (folder.empty() || error) {
    std::fprintf(stderr, "trivelo_demo: cannot enter the add-on folder \"%s\"\n", folder.c_str());
    return 1;
  }

  std::printf("Add-on folder: %s\nRules: %s build of the core\n", folder.c_str(), trivelo::platform_name());
  const int32_t detected[] = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10, 11};
  int with_texts = 0;
  for (int32_t language : detected) {
    const int32_t used = trivelo::language_fallback(language);
    const uint32_t code_set = used == trivelo::kPolish ? kLatin2 : kLatin1;
    trivelo::Flow flow;
    flow.set_language_override(language, code_set);
    flow.prepare();

    std::printf("\n== language %d (%s)", language, language_name(language));
    if (used != language) std::printf(" -> fallback %d (%s)", used, language_name(used));
    std::printf(": %u messages\n", trivelo::listecompter(flow.catalogue()));
    if (flow.catalogue().empty()) {
      std::printf("   no texts in this language: every label would be empty\n");
      flow.finish();
      continue;
    }
    ++with_texts;
    auto line = [&](const char* what, const std::string& text) {
      std::printf("   %-16s %s\n", what, shown(text, used, raw).c_str());
    };
    line("window title", flow.window_title());
    line("frame (screen 1)", flow.text(trivelo::kMessageChooseFolderFrame));
    line("explanation", flow.text(trivelo::kMessageExplanation1));
    line("path label", flow.text(trivelo::kMessagePathLabel));
    line("buttons", flow.text(trivelo::kMessageBackButton) + " | " + flow.text(trivelo::kMessageInstallButton));
    line("done", flow.text(trivelo::kMessageDoneFrameWindows) + " / " + flow.text(trivelo::kMessageDoneFrameAmiga) +
                     ": " + flow.text(trivelo::kMessageDoneText));
    line("folder refused", flow.text(trivelo::kMessageBoxTitle) + ": " + flow.text(trivelo::kMessageFolderRefused));
    line("game running", flow.text(trivelo::kMessageBoxTitle) + ": " + flow.text(trivelo::kMessageGameRunning));
    flow.finish();
  }
  std::printf("\n%d of %zu language numbers show texts\n", with_texts, sizeof detected / sizeof detected[0]);
  return with_texts > 0 ? 0 : 1;
}
