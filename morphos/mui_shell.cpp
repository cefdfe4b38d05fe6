// The MUI front end: building the window and its two screens, exchanging them, and the front-end
// operations the installer calls.
#include "mui_shell.h"

#include <exec/types.h>
#include <libraries/mui.h>
#include <proto/exec.h>
#include <proto/intuition.h>
#include <proto/muimaster.h>

#include "catalogue_messages.h"
#include "system_amiga_workspace.h"
#include "messages.h"
#include "platform.h"

namespace trivelo::mui {

namespace {

const char kVersion[] = "$VER: Trivelo_Extension_MorphOS 1.00 2016.09.24";
const char kCopyright[] = "Copyright 2016 Felgrove";
const char kAuthor[] = "Felgrove";
const char kDescription[] = "Quiz Game";
const char kBase[] = "Trivelo Zelto / Add-on";
const char kLogo[] = "5:data/install.png";
const char kGaugeText[] = "%ld %%";

const ULONG kWindowId = 0x494E5354;  // 'I' 'N' 'S' 'T'

// MUI's text engine centres what follows this sequence.
const char kCentre[] = "\033c";

}  // namespace

// Copies the text and writes every per-cent sign twice, so "50% done" becomes "50%% done"; the
// reserve only covers the text without doublings, and the string grows past it when there are any.
std::string format_escaped(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

// Builds the fixed part of the window: a padded vertical group holding the logo alone. The screen
// group and the button row are added below the logo later by put_screen, so the group must exist
// before any show_screen call. Returns nullptr when MUI cannot make the group or its image.
Object* MuiShell::build_root() {
  root_ = MUI_NewObject(MUIC_Group,
                        MUIA_InnerLeft, 10,
                        MUIA_InnerRight, 10,
                        MUIA_InnerTop, 10,
                        MUIA_InnerBottom, 10,
                        MUIA_Group_Spacing, 5,
                        MUIA_Group_Child, (ULONG)MUI_NewObject(MUIC_Image,
                                                        MUIA_Image_Spec, (ULONG)kLogo,
                                                        MUIA_Image_FreeHoriz, TRUE,
                                                        MUIA_Image_FreeVert, TRUE,
                                                        MUIA_FixHeight, 120,
                                                        MUIA_FixWidth, 448,
                                                        TAG_DONE),
                        TAG_DONE);
  return root_;
}

// Must follow build_root, since root_ becomes the window's root object; the width of 448 matches
// the logo's fixed width. MUIA_Window_ID lets MUI remember the window's place between runs.
Object* MuiShell::build_window(const char* title, struct ::Screen* screen) {
  window_ = MUI_NewObject(MUIC_Window,
                          MUIA_Window_Title, (ULONG)title,
                          MUIA_Window_ID, kWindowId,
                          MUIA_Window_Width, 448,
                          MUIA_Window_Height, 380,
                          MUIA_Window_LeftEdge, (ULONG)MUIV_Window_LeftEdge_Centered,
                          MUIA_Window_CloseGadget, TRUE,
                          MUIA_Window_SizeGadget, FALSE,
                          MUIA_Window_DepthGadget, TRUE,
                          MUIA_Window_DragBar, TRUE,
                          MUIA_Window_Activate, TRUE,
                          MUIA_Window_Screen, (ULONG)screen,
                          MUIA_Window_RootObject, (ULONG)root_,
                          TAG_DONE);
  if (window_ == nullptr) root_ = nullptr;  // disposed by MUI with the window
  return window_;
}

// Last step of the chain root, window, application. Once it succeeds, the application owns the
// window and through it the root, so dispose() only has to free app_.
Object* MuiShell::build_application(const char* title) {
  app_ = MUI_NewObject(MUIC_Application,
                       MUIA_Application_Title, (ULONG)title,
                       MUIA_Application_Version, (ULONG)kVersion,
                       MUIA_Application_Copyright, (ULONG)kCopyright,
                       MUIA_Application_Author, (ULONG)kAuthor,
                       MUIA_Application_Description, (ULONG)kDescription,
                       MUIA_Application_Base, (ULONG)kBase,
                       MUIA_Application_Window, (ULONG)window_,
                       TAG_DONE);
  if (app_ == nullptr) window_ = root_ = nullptr;  // disposed by MUI with the application
  return app_;
}

void MuiShell::open_window() { SetAttrs(window_, MUIA_Window_Open, TRUE, TAG_DONE); }

void MuiShell::notify_close_request() {
  // Clicking the close gadget makes input() return kIdClose, which the main loop turns into
  // Event::Close; without this notification the gadget would do nothing.
  DoMethod(window_, MUIM_Notify, MUIA_Window_CloseRequest, TRUE, (ULONG)app_, 2, MUIM_Application_ReturnID, kIdClose);
}

// Returns the identifier of the last notification, or 0, and fills signals with the mask the
// caller should Wait on before asking again.
ULONG MuiShell::input(ULONG* signals) { return DoMethod(app_, MUIM_Application_Input, (ULONG)signals); }

// Freeing the application also frees the window, the root and any screen objects attached to it.
// Every pointer is cleared afterwards, so set_gauge, set_busy and the path-field calls do nothing
// once this has run.
void MuiShell::dispose() {
  if (app_ != nullptr) MUI_DisposeObject(app_);
  app_ = window_ = root_ = nullptr;
  screen_group_ = button_row_ = left_ = gauge_ = right_ = path_ = browse_ = nullptr;
}

// Lays out left button, gauge and right button from left to right; note that the right label comes
// before the left one in the parameters. The gauge runs from 0 to 100, and its value is shown
// through kGaugeText.
Object* MuiShell::build_button_row(LONG gauge, const char* right_label, const char* left_label) {
  left_ = static_cast<Object*>(MUI_MakeObject(MUIO_Button, (ULONG)left_label));
  gauge_ = MUI_NewObject(MUIC_Gauge,
                         MUIA_Frame, MUIV_Frame_Gauge,
                         MUIA_Gauge_Horiz, TRUE,
                         MUIA_Gauge_Max, 100,
                         MUIA_Gauge_Current, (ULONG)gauge,
                         MUIA_Gauge_InfoText, (ULONG)kGaugeText,
                         TAG_DONE);
  right_ = static_cast<Object*>(MUI_MakeObject(MUIO_Button, (ULONG)right_label));
  return MUI_NewObject(MUIC_Group,
                       MUIA_Group_Horiz, TRUE,
                       MUIA_Group_Child, (ULONG)left_,
                       MUIA_Group_Child, (ULONG)gauge_,
                       MUIA_Group_Child, (ULONG)right_,
                       TAG_DONE);
}

// Makes the objects of one screen without attaching them: the folder choice with gauge at 5, or
// the final screen with gauge at 100 and a quit button. Returns false with every screen pointer
// cleared when any group fails.
bool MuiShell::build_screen(Screen screen, const LineList& catalogue) {
  if (screen == Screen::ChooseFolder) {
    // The MorphOS window shows message 4 only (messages 5 and 6 are for the wider Windows window).
    // Text.mui keeps its own copy of the contents: the temporary text goes when this block ends.
    std::string intro = std::string(kCentre) + message(catalogue, kMessageExplanation1) + "\n";
    Object* text = MUI_NewObject(MUIC_Text,
                                 MUIA_Frame, MUIV_Frame_Text,
                                 MUIA_Background, MUII_TextBack,
                                 MUIA_Text_Contents, (ULONG)intro.c_str(),
                                 TAG_DONE);
    Object* label =
        static_cast<Object*>(MUI_MakeObject(MUIO_Label, (ULONG)message(catalogue, kMessagePathLabel).c_str(), 0));
    path_ = MUI_NewObject(MUIC_String,
                          MUIA_Frame, MUIV_Frame_String,
                          MUIA_String_MaxLen, kPathBufferSize,
                          MUIA_String_Contents, (ULONG)"",
                          TAG_DONE);
    browse_ = MUI_NewObject(MUIC_Image,
                            MUIA_Frame, MUIV_Frame_ImageButton,
                            MUIA_Image_Spec, MUII_PopFile,
                            MUIA_InputMode, MUIV_InputMode_RelVerify,
                            TAG_DONE);
    Object* path_line = MUI_NewObject(MUIC_Group,
                                      MUIA_Group_Horiz, TRUE,
                                      MUIA_Group_Child, (ULONG)label,
                                      MUIA_Group_Child, (ULONG)path_,
                                      MUIA_Group_Child, (ULONG)browse_,
                                      TAG_DONE);
    screen_group_ = MUI_NewObject(MUIC_Group,
                                  MUIA_Frame, MUIV_Frame_Group,
                                  MUIA_FrameTitle, (ULONG)message(catalogue, kMessageChooseFolderFrame).c_str(),
                                  MUIA_Background, MUII_GroupBack,
                                  MUIA_Group_Child, (ULONG)text,
                                  MUIA_Group_Child, (ULONG)path_line,
                                  TAG_DONE);
    button_row_ = build_button_row(5, message(catalogue, kMessageInstallButton).c_str(),
                                   message(catalogue, kMessageBackButton).c_str());
  } else {
    std::string done = std::string(kCentre) + message(catalogue, kMessageDoneText);
    Object* text = MUI_NewObject(MUIC_Text,
                                 MUIA_Frame, MUIV_Frame_Text,
                                 MUIA_Background, MUII_TextBack,
                                 MUIA_Text_Contents, (ULONG)done.c_str(),
                                 TAG_DONE);
    // With no path field or browse button on this screen, read_path_field returns an empty text
    // and put_screen sets no browse notification.
    path_ = browse_ = nullptr;
    screen_group_ = MUI_NewObject(MUIC_Group,
                                  MUIA_Frame, MUIV_Frame_Group,
                                  MUIA_FrameTitle, (ULONG)message(catalogue, kMessageDoneFrameAmiga).c_str(),
                                  MUIA_Background, MUII_GroupBack,
                                  MUIA_Group_Child, (ULONG)text,
                                  TAG_DONE);
    button_row_ = build_button_row(100, message(catalogue, kMessageQuitButton).c_str(),
                                   message(catalogue, kMessageBackButton).c_str());
  }

  // On failure nothing has been attached to root_ yet, so the surviving group must be freed here
  // or it would leak.
  if (screen_group_ == nullptr || button_row_ == nullptr) {
    // A group that could not be made took its children with it; the other one goes too.
    if (screen_group_ != nullptr) MUI_DisposeObject(screen_group_);
    if (button_row_ != nullptr) MUI_DisposeObject(button_row_);
    screen_group_ = button_row_ = left_ = gauge_ = right_ = path_ = browse_ = nullptr;
    return false;
  }
  return true;
}

// InitChange and ExitChange bracket the two additions, so the window is laid out again only once.
// The screen group goes in before the button row, which puts it under the logo and above the
// buttons.
void MuiShell::put_screen() {
  // When the group refuses the change, the fresh objects are not attached anywhere and are freed
  // here, leaving the window with only its logo.
  if (!DoMethod(root_, MUIM_Group_InitChange)) {
    MUI_DisposeObject(screen_group_);
    MUI_DisposeObject(button_row_);
    screen_group_ = button_row_ = left_ = gauge_ = right_ = path_ = browse_ = nullptr;
    return;
  }
  DoMethod(root_, OM_ADDMEMBER, (ULONG)screen_group_);
  DoMethod(root_, OM_ADDMEMBER, (ULONG)button_row_);
  DoMethod(root_, MUIM_Group_ExitChange);

  // The actions start when a button is pressed down.
  if (browse_ != nullptr) {
    DoMethod(browse_, MUIM_Notify, MUIA_Pressed, TRUE, (ULONG)app_, 2, MUIM_Application_ReturnID, kIdBrowse);
  }
  // Notifications are set each time a screen is put, because every screen builds new button
  // objects.
  DoMethod(left_, MUIM_Notify, MUIA_Pressed, TRUE, (ULONG)app_, 2, MUIM_Application_ReturnID, kIdLeft);
  DoMethod(right_, MUIM_Notify, MUIA_Pressed, TRUE, (ULONG)app_, 2, MUIM_Application_ReturnID, kIdRight);
}

// Removes each group from the root before freeing it, so the root never keeps a freed member. With
// nothing shown it does nothing. If the change cannot begin, the pointers stay set, and
// show_screen relies on that to stop.
void MuiShell::take_screen() {
  if (screen_group_ == nullptr) return;
  if (!DoMethod(root_, MUIM_Group_InitChange)) return;
  DoMethod(root_, OM_REMMEMBER, (ULONG)screen_group_);
  MUI_DisposeObject(screen_group_);
  DoMethod(root_, OM_REMMEMBER, (ULONG)button_row_);
  MUI_DisposeObject(button_row_);
  DoMethod(root_, MUIM_Group_ExitChange);
  screen_group_ = button_row_ = left_ = gauge_ = right_ = path_ = browse_ = nullptr;
}

// Exchanges screens in three steps: take the old one away, build the new one, put it in. Nothing
// happens before build_root has succeeded.
void MuiShell::show_screen(Screen screen, const LineList& catalogue) {
  if (root_ == nullptr) return;
  take_screen();
  if (screen_group_ != nullptr) return;  // the old screen could not be taken away
  if (build_screen(screen, catalogue)) put_screen();
}

void MuiShell::set_gauge(int value) {
  // Expects 0 to 100, the gauge's maximum; does nothing while no screen is shown.
  if (gauge_ != nullptr) SetAttrs(gauge_, MUIA_Gauge_Current, (ULONG)value, TAG_DONE);
}

void MuiShell::set_busy(bool on) {
  // Sleeping the application blocks input to its window while the installer works; passing false
  // wakes it again.
  if (app_ != nullptr) SetAttrs(app_, MUIA_Application_Sleep, (ULONG)(on ? TRUE : FALSE), TAG_DONE);
}

std::string MuiShell::read_path_field() {
  ULONG contents = 0;
  // A missing field, a failed GetAttr or a null contents pointer all give an empty text. The
  // contents belong to the string gadget, hence the copy.
  if (path_ == nullptr || !GetAttr(MUIA_String_Contents, path_, &contents) || contents == 0) return std::string();
  return std::string(reinterpret_cast<const char*>(contents));
}

void MuiShell::write_path_field(const std::string& text) {
  if (path_ != nullptr) SetAttrs(path_, MUIA_String_Contents, (ULONG)text.c_str(), TAG_DONE);
}

// Returns nullopt when dossierdemander reports no choice, for example on cancel; otherwise it
// returns the drawer that was chosen.
std::optional<std::string> MuiShell::ask_for_folder(const std::string& title, const std::string& initial) {
  std::string drawer;
  if (!dossierdemander(title.c_str(), initial.c_str(), drawer)) return std::nullopt;
  return drawer;
}

// Every message kind looks the same here. The star in "*OK" marks the requester's default button.
void MuiShell::show_message(const std::string& title, const std::string& body, MessageKind) {
  // MUI_RequestA takes the body as a format; with its per-cent signs doubled it shows as written.
  const std::string format = format_escaped(body);
  MUI_RequestA(app_, window_, 0, title.c_str(), "*OK", format.c_str(), nullptr);
}

}  // namespace trivelo::mui
