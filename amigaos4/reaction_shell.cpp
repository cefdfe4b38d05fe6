#include "reaction_shell.h"

#include <proto/intuition.h>
#include <proto/layout.h>
#include <proto/label.h>
#include <proto/string.h>
#include <proto/glyph.h>
#include <proto/fuelgauge.h>
#include <proto/requester.h>

#include <classes/requester.h>
#include <classes/window.h>
#include <gadgets/button.h>
#include <gadgets/fuelgauge.h>
#include <gadgets/layout.h>
#include <gadgets/string.h>
#include <images/bevel.h>
#include <images/glyph.h>
#include <images/label.h>
#include <intuition/gadgetclass.h>

#include <cstdio>

#include "catalogue_messages.h"
#include "system_amiga_workspace.h"
#include "messages.h"

namespace trivelo::reaction {

namespace {

// The path field takes 2048 characters and its terminating zero.
constexpr ULONG kPathFieldChars = 2049;

STRPTR text(const LineList& catalogue, ULONG n) { return const_cast<STRPTR>(message(catalogue, n).c_str()); }

}  // namespace

ReactionShell::ReactionShell(Object* window_object, struct Window* window, Object* root_layout, ULONG code_set)
    : window_object_(window_object), window_(window), root_layout_(root_layout), code_set_(code_set) {}

ReactionShell::~ReactionShell() { window_disposed(); }

void ReactionShell::window_disposed() {
  content_ = buttons_ = path_field_ = gauge_ = nullptr;
  if (glyph_) {
    IIntuition->DisposeObject(glyph_);
    glyph_ = nullptr;
  }
}

void ReactionShell::show_screen(Screen screen, const LineList& catalogue) {
  remove_screen();
  if (screen == Screen::Done) {
    build_done(catalogue);
  } else {
    build_choose_folder(catalogue);
  }
}

// Removing a group from the root layout disposes it with its members; the logo control stays.
void ReactionShell::remove_screen() {
  if (!content_ && !buttons_) return;
  if (content_) IIntuition->IDoMethod(root_layout_, LM_REMOVECHILD, (ULONG)window_, (ULONG)content_);
  if (buttons_) IIntuition->IDoMethod(root_layout_, LM_REMOVECHILD, (ULONG)window_, (ULONG)buttons_);
  IIntuition->IDoMethod(window_object_, WM_RETHINK);
  content_ = buttons_ = path_field_ = gauge_ = nullptr;
  if (glyph_) {
    IIntuition->DisposeObject(glyph_);
    glyph_ = nullptr;
  }
}

Object* ReactionShell::make_gauge(LONG level) {
  return IIntuition->NewObject(IFuelGauge->FUELGAUGE_GetClass(), NULL,
                   GA_ID, kGadgetGauge,
                   FUELGAUGE_Orientation, FGORIENT_HORIZ,
                   FUELGAUGE_Min, 0,
                   FUELGAUGE_Max, 100,
                   FUELGAUGE_Level, (ULONG)level,
                   FUELGAUGE_Percent, TRUE,
                   FUELGAUGE_TickSize, 5,
                   FUELGAUGE_Ticks, 5,
                   FUELGAUGE_ShortTicks, TRUE,
                   TAG_DONE);
}

// The screen's framed group: its title in the frame, the text below it and, on the choose-folder
// screen, the path row: row_tag is LAYOUT_AddChild there (a row that could not be made fails the
// group, as any NULL child does) and TAG_DONE on the done screen, which ends the list before it.
Object* ReactionShell::make_frame(const char* title, Object* text, Tag row_tag, Object* row) {
  return IIntuition->NewObject(ILayout->LAYOUT_GetClass(), NULL,
                   LAYOUT_Orientation, LAYOUT_ORIENT_VERT,
                   LAYOUT_CharSet, code_set_,
                   LAYOUT_HorizAlignment, LALIGN_CENTER,
                   LAYOUT_VertAlignment, LALIGN_CENTER,
                   LAYOUT_SpaceOuter, TRUE,
                   LAYOUT_BevelStyle, BVS_GROUP,
                   LAYOUT_Label, (ULONG)title,
                   LAYOUT_AddImage, (ULONG)text,
                   row_tag, (ULONG)row,
                   TAG_DONE);
}

// A button of the bottom row that answers a click and takes part in the Tab cycle.
Object* ReactionShell::make_button(GadgetId id, const char* text) {
  return IIntuition->NewObject(NULL, "button.gadget",
                   GA_ID, id,
                   GA_Text, (ULONG)text,
                   GA_Width, 50,
                   GA_RelVerify, TRUE,
                   GA_TabCycle, TRUE,
                   TAG_DONE);
}

// Both buttons keep their minimum size; the gauge takes the rest of the row.
Object* ReactionShell::make_button_row(Object* left_button, Object* gauge, Object* right_button) {
  return IIntuition->NewObject(ILayout->LAYOUT_GetClass(), NULL,
                   LAYOUT_CharSet, code_set_,
                   LAYOUT_HorizAlignment, LALIGN_CENTER,
                   LAYOUT_VertAlignment, LALIGN_CENTER,
                   LAYOUT_InnerSpacing, 10,
                   LAYOUT_SpaceOuter, TRUE,
                   LAYOUT_LeftSpacing, 10,
                   LAYOUT_RightSpacing, 10,
                   LAYOUT_AddChild, (ULONG)left_button,
                   CHILD_WeightedWidth, 0,
                   CHILD_WeightedHeight, 0,
                   LAYOUT_AddChild, (ULONG)gauge,
                   LAYOUT_AddChild, (ULONG)right_button,
                   CHILD_WeightedWidth, 0,
                   CHILD_WeightedHeight, 0,
                   TAG_DONE);
}

void ReactionShell::build_choose_folder(const LineList& catalogue) {
  Object* text_label = IIntuition->NewObject(ILabel->LABEL_GetClass(), NULL,
                                 LABEL_Justification, LJ_CENTER,
                                 LABEL_Text, (ULONG)text(catalogue, kMessageExplanation1),
                                 LABEL_Text, (ULONG)"\n",
                                 TAG_DONE);
  Object* path_field = IIntuition->NewObject(IString->STRING_GetClass(), NULL,
                                 GA_ID, kGadgetPathField,
                                 GA_RelVerify, TRUE,
                                 GA_TabCycle, TRUE,
                                 STRINGA_MaxChars, (ULONG)kPathFieldChars,
                                 STRINGA_TextVal, (ULONG)"",
                                 TAG_DONE);
  Object* path_label = IIntuition->NewObject(ILabel->LABEL_GetClass(), NULL,
                                 LABEL_Text, (ULONG)text(catalogue, kMessagePathLabel),
                                 TAG_DONE);
  glyph_ = IIntuition->NewObject(IGlyph->GLYPH_GetClass(), NULL, GLYPH_Glyph, GLYPH_POPFILE, TAG_DONE);
  Object* browse_button = IIntuition->NewObject(NULL, "button.gadget",
                                    GA_ID, kGadgetBrowseButton,
                                    GA_RelVerify, TRUE,
                                    GA_TabCycle, TRUE,
                                    GA_Image, (ULONG)glyph_,
                                    TAG_DONE);
  Object* path_row = IIntuition->NewObject(ILayout->LAYOUT_GetClass(), NULL,
                               LAYOUT_AddChild, (ULONG)path_field,
                               CHILD_Label, (ULONG)path_label,
                               LAYOUT_AddChild, (ULONG)browse_button,
                               CHILD_WeightedWidth, 5,
                               CHILD_WeightedHeight, 100,
                               TAG_DONE);
  content_ = make_frame(text(catalogue, kMessageChooseFolderFrame), text_label, LAYOUT_AddChild, path_row);
  // A layout that cannot be made has disposed the members it was given.
  path_field_ = content_ ? path_field : nullptr;

  Object* left_button = IIntuition->NewObject(NULL, "button.gadget",
                                  GA_ID, kGadgetLeftButton,
                                  GA_Text, (ULONG)text(catalogue, kMessageBackButton),
                                  GA_Width, 50,
                                  GA_Disabled, TRUE,
                                  TAG_DONE);
  Object* gauge = make_gauge(5);
  Object* right_button = make_button(kGadgetRightButton, text(catalogue, kMessageInstallButton));
  buttons_ = make_button_row(left_button, gauge, right_button);
  gauge_ = buttons_ ? gauge : nullptr;

  attach(content_, buttons_);
}

void ReactionShell::build_done(const LineList& catalogue) {
  Object* text_label = IIntuition->NewObject(ILabel->LABEL_GetClass(), NULL,
                                 LABEL_Justification, LJ_CENTER,
                                 LABEL_Text, (ULONG)"\n",
                                 LABEL_Text, (ULONG)text(catalogue, kMessageDoneText),
                                 LABEL_Text, (ULONG)"\n",
                                 TAG_DONE);
  content_ = make_frame(text(catalogue, kMessageDoneFrameAmiga), text_label, TAG_DONE, nullptr);

  Object* left_button = make_button(kGadgetLeftButton, text(catalogue, kMessageBackButton));
  Object* gauge = make_gauge(100);
  Object* right_button = make_button(kGadgetRightButton, text(catalogue, kMessageQuitButton));
  buttons_ = make_button_row(left_button, gauge, right_button);
  gauge_ = buttons_ ? gauge : nullptr;

  attach(content_, buttons_);
}

// Puts the screen's two groups below the logo; the window takes the size the new layout needs.
void ReactionShell::attach(Object* content, Object* buttons) {
  if (content) IIntuition->IDoMethod(root_layout_, LM_ADDCHILD, (ULONG)window_, (ULONG)content, 0);
  if (buttons) IIntuition->IDoMethod(root_layout_, LM_ADDCHILD, (ULONG)window_, (ULONG)buttons, 0);
  ILayout->RethinkLayout((struct Gadget*)root_layout_, window_, NULL, TRUE);
  IIntuition->IDoMethod(window_object_, WM_RETHINK);
}

// Drawn at once in the open window, also while an installation keeps the event loop waiting.
void ReactionShell::set_gauge(int value) {
  if (!gauge_) return;
  IIntuition->SetGadgetAttrs((struct Gadget*)gauge_, window_, NULL, FUELGAUGE_Level, value, TAG_DONE);
}

// Only the busy pointer shows the work; nothing is disabled.
void ReactionShell::set_busy(bool on) { IIntuition->SetAttrs(window_object_, WA_BusyPointer, on ? TRUE : FALSE, TAG_DONE); }

std::string ReactionShell::read_path_field() {
  STRPTR text = NULL;
  if (!path_field_ || !IIntuition->GetAttr(STRINGA_TextVal, path_field_, (ULONG*)&text) || !text) return std::string();
  return std::string(text);
}

void ReactionShell::write_path_field(const std::string& text) {
  if (!path_field_) return;
  IIntuition->SetAttrs(path_field_, STRINGA_TextVal, (ULONG)text.c_str(), TAG_DONE);
  IIntuition->IDoMethod(window_object_, WM_RETHINK);
}

std::optional<std::string> ReactionShell::ask_for_folder(const std::string& title, const std::string& initial) {
  std::string path;
  if (!fichierdemander(title.c_str(), initial.c_str(), path)) return std::nullopt;
  return path;
}

// An information requester on the default public screen, not attached to the window, with the
// error image unless the message reports no failure; the answer is not looked at. Without a requester the user still learns what happened on the console. The
// body goes to the console as an argument, never as a format, so a "%" in it is printed as it is.
void ReactionShell::show_message(const std::string& title, const std::string& body, MessageKind kind) {
  Object* requester = IIntuition->NewObject(IRequester->REQUESTER_GetClass(), NULL,
                                REQ_Type, REQTYPE_INFO,
                                REQ_TitleText, (ULONG)title.c_str(),
                                REQ_BodyText, (ULONG)body.c_str(),
                                REQ_GadgetText, (ULONG)"Ok",
                                REQ_Image, kind == MessageKind::InstallNotice ? REQIMAGE_INFO : REQIMAGE_ERROR,
                                REQ_CharSet, code_set_,
                                TAG_DONE);
  if (requester) {
    IIntuition->IDoMethod(requester, RM_OPENREQ, 0, 0, 0);
    IIntuition->DisposeObject(requester);
    return;
  }
  switch (kind) {
    case MessageKind::FolderRefused:
      puts("[Trivelo_Extension /Install] Can't open requester. Wrong directory.");
      break;
    case MessageKind::GameRunning:
      printf("[Trivelo_Extension] / Install] %s\n", body.c_str());
      break;
    default:
      // Any other message: its text, so the user still learns what happened.
      printf("[Trivelo_Extension /Install] %s\n", body.c_str());
      break;
  }
}

}  // namespace trivelo::reaction
