// The ReAction front end of the installer: one window.class window whose root layout holds the
// logo and, below it, the two layout groups of the screen shown (a content group and a button
// row). It realises the seven front-end operations for the flow; the flow decides everything else.
#pragma once

#include <exec/types.h>
#include <intuition/classusr.h>
#include <intuition/intuition.h>

#include <optional>
#include <string>

#include "frontend.h"
#include "line_list.h"

// The character set of the texts, given to the window, to every layout group and to each requester.
// The SDK names no such attributes; these are their values.
#ifndef WINDOW_CharSet
#define WINDOW_CharSet (WINDOW_Dummy + 54)
#endif
#ifndef LAYOUT_CharSet
#define LAYOUT_CharSet (LAYOUT_Dummy + 47)
#endif
#ifndef REQ_CharSet
#define REQ_CharSet (REQ_Dummy + 14)
#endif

namespace trivelo::reaction {

// Gadget identifiers (GA_ID) of the window's gadgets; WMHI_GADGETUP reports the pressed one's.
enum GadgetId : ULONG {
  kGadgetLogo = 0,
  kGadgetLeftButton = 1,
  kGadgetGauge = 3,
  kGadgetRightButton = 4,
  kGadgetPathField = 5,
  kGadgetBrowseButton = 6,
};

class ReactionShell : public FrontEnd {
 public:
  ReactionShell(Object* window_object, struct Window* window, Object* root_layout, ULONG code_set);
  ~ReactionShell() override;
  ReactionShell(const ReactionShell&) = delete;
  ReactionShell& operator=(const ReactionShell&) = delete;

  void show_screen(Screen screen, const LineList& catalogue) override;
  void set_gauge(int value) override;
  void set_busy(bool on) override;
  std::string read_path_field() override;
  void write_path_field(const std::string& text) override;
  std::optional<std::string> ask_for_folder(const std::string& title, const std::string& initial) override;
  void show_message(const std::string& title, const std::string& body, MessageKind kind) override;

  // The window object is about to be disposed together with the root layout and every group in
  // it: forget the groups and their gadgets, and dispose the browse button's glyph, which no
  // layout owns.
  void window_disposed();

 private:
  void remove_screen();
  void build_choose_folder(const LineList& catalogue);
  void build_done(const LineList& catalogue);
  Object* make_button_row(Object* left_button, Object* gauge, Object* right_button);
  Object* make_gauge(LONG level);
  Object* make_button(GadgetId id, const char* text);
  Object* make_frame(const char* title, Object* text, Tag row_tag, Object* row);
  void attach(Object* content, Object* buttons);

  Object* window_object_;
  struct Window* window_;
  Object* root_layout_;
  ULONG code_set_;

  // The groups of the screen shown (owned by the root layout once attached) and the gadgets the
  // operations change.
  Object* content_ = nullptr;
  Object* buttons_ = nullptr;
  Object* path_field_ = nullptr;
  Object* gauge_ = nullptr;
  // The browse button's face: a button does not dispose its image, so the shell does.
  Object* glyph_ = nullptr;
};

}  // namespace trivelo::reaction
