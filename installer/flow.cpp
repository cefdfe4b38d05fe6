#include "flow.h"

#include "catalogue_messages.h"
#include "byte_strings.h"
#include "foldercheck.h"
#include "installation.h"
#include "messages.h"
#include "notices.h"
#include "platform.h"
#include "system_environment.h"

namespace trivelo {

namespace {

// A line of the add-on title list: columns 1-2 hold the language number, the title starts at 10.
int32_t title_language(const std::string& line) { return static_cast<int32_t>(read_decimal_field(chaineextraire(line, 1, 2))); }
std::string title_text(const std::string& line) { return chaineextraire(line, 10, -1); }

const cellule* first_line_for(const LineList& list, int32_t language) {
  for (const cellule* c = list.first(); c != nullptr; c = c->next) {
    if (c->text && title_language(*c->text) == language) return c;
  }
  return nullptr;
}

}  // namespace

void Flow::prepare() {
  if (!language_override_) {
    code_set_ = 0;
    language_ = languedetecter(code_set_);
  }
  language_ = language_fallback(language_);
  // Texts and title speak one language, which falls back when the catalogue lacks the player's.
  const std::string catalogue_file = relative_name("texte", "trivelo_extension.msg");
  text_language_ = catalogue_text_language(catalogue_file.c_str(), language_);
  catalogue_ = messagescharger(catalogue_file.c_str(), text_language_);
  title_list_ = listecharger(relative_name("texte", "trivelo_avatars.msg").c_str());

  window_title_ = message(catalogue_, kMessageWindowTitle);
  const cellule* matched = first_line_for(title_list_, text_language_);
  has_title_line_ = matched != nullptr;
  addon_title_ = matched ? title_text(*matched->text) : std::string();
  if (matched) window_title_ += " " + addon_title_;
  if constexpr (kAmigaFamily) {
    // The Amiga-family title buffers hold 255 bytes and the terminator.
    if (window_title_.size() > kTitleBufferSize - 1) window_title_.resize(kTitleBufferSize - 1);
  }

  // An installation always registers a title: when no line is in the user's language, the English
  // one, else the first one.
  const cellule* registered = matched;
  if (!registered) registered = first_line_for(title_list_, kEnglish);
  if (!registered) registered = title_list_.first();
  has_install_title_ = registered != nullptr;
  install_title_ = registered && registered->text ? title_text(*registered->text) : std::string();

  screen_ = Screen::ChooseFolder;
  remembered_path_.clear();
  quit_ = false;
}

void Flow::begin(FrontEnd& front_end) {
  front_end_ = &front_end;
  front_end.show_screen(Screen::ChooseFolder, catalogue_);
  screen_ = Screen::ChooseFolder;
  remembered_path_.clear();
}

bool Flow::handle_event(Event event) {
  if (front_end_ == nullptr) return quit_;
  switch (event) {
    case Event::Browse:
      if (screen_ == Screen::ChooseFolder) browse();
      break;
    case Event::RightButton:
      if (screen_ == Screen::ChooseFolder) install_attempt();
      else quit_ = true;
      break;
    case Event::LeftButton:
      if (screen_ == Screen::Done) back();
      break;
    case Event::Close:
    case Event::Escape:  // never raised on MorphOS; ends the program like a close if it comes
      quit_ = true;
      break;
  }
  return quit_;
}

void Flow::finish() {
  listeliberer(catalogue_);
  listeliberer(title_list_);
}

void Flow::browse() {
  const std::optional<std::string> folder = front_end_->ask_for_folder(text(kMessageBrowseTitle), remembered_path_);
  if (!folder) return;
  if constexpr (kPlatform == Platform::Windows) {
    if (folder->empty()) return;
  }
  front_end_->write_path_field(*folder);
  if constexpr (kPlatform == Platform::MorphOS) remembered_path_ = *folder;
}

void Flow::install_attempt() {
  FrontEnd& fe = *front_end_;
  fe.set_busy(true);
  fe.set_gauge(10);
  std::string folder = fe.read_path_field();
  if constexpr (kPlatform == Platform::AmigaOS4) remembered_path_ = folder;
  if (check_game_folder(folder, catalogue_, fe)) {
    if constexpr (kPlatform != Platform::AmigaOS4) remembered_path_ = folder;
    if (test_game_running(folder, catalogue_, fe) == RunningTest::NotRunning) {
      if (!has_install_title_) {
        // An add-on without any title line has nothing to register.
        last_install_ = InstallReport{};
        last_install_.outcome = InstallOutcome::Refused;
        last_install_.failure = notice_text(Notice::NoTitle, language_, {relative_name("texte", "trivelo_avatars.msg")});
        fe.show_message(text(kMessageBoxTitle), last_install_.failure, MessageKind::InstallFailed);
      } else {
        last_install_ = install_addon(folder, install_title_, catalogue_, language_, fe);
        if (last_install_.outcome == InstallOutcome::Installed) {
          fe.show_screen(Screen::Done, catalogue_);
          screen_ = Screen::Done;
        } else if (last_install_.outcome == InstallOutcome::Failed) {
          // Screen 1 stays, with the gauge back where a refusal leaves it.
          fe.set_gauge(10);
        }
      }
    }
  }
  fe.set_busy(false);
}

void Flow::back() {
  front_end_->show_screen(Screen::ChooseFolder, catalogue_);
  front_end_->write_path_field(remembered_path_);
  screen_ = Screen::ChooseFolder;
}

}  // namespace trivelo
