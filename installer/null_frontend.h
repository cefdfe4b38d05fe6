// A front end that shows nothing and answers nothing: the path field stays empty and every folder
// requester is cancelled. For driving the core where no user is asked, as when the command line
// plans an installation before making it, or a benchmark times one.
#pragma once

#include "frontend.h"

namespace trivelo {

class NullFrontEnd : public FrontEnd {
 public:
  void show_screen(Screen, const LineList&) override {}
  void set_gauge(int) override {}
  void set_busy(bool) override {}
  std::string read_path_field() override { return {}; }
  void write_path_field(const std::string&) override {}
  std::optional<std::string> ask_for_folder(const std::string&, const std::string&) override { return std::nullopt; }
  void show_message(const std::string&, const std::string&, MessageKind) override {}
};

}  // namespace trivelo
