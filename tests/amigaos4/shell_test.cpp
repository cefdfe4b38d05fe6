// The AmigaOS 4 program run inside the test's own process against the stand-in: what the harness
// script cannot express (several actions waiting in one batch, a key pressed but not released) and
// what only the process can see (every library, object, lock and memory block given back).
#include <gtest/gtest.h>

#include <standin/reaction.h>
#include <standin/standin.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// The program's entry point, run in the test's own process; each call takes its actions from the
// lines queued with standin::script_push and returns the program's exit code.
int amiga_main(void);

namespace fs = std::filesystem;

namespace {

// Every library and class whose open count expect_everything_given_back requires to be back at
// zero; a name left out of this list is not checked.
const char* const kLibraries[] = {
    "intuition.library", "window.class", "graphics.library", "Picasso96API.library",
    "gadgets/layout.gadget", "gadgets/button.gadget", "gadgets/string.gadget", "images/bitmap.image",
    "images/label.image", "lowlevel.library", "datatypes.library", "asl.library",
    "gadgets/fuelgauge.gadget", "application.library", "images/glyph.image", "utility.library",
    "requester.class", "locale.library",
};

// Maps each regular file under root, by its relative path with "/" separators, to its whole
// contents read in binary; two maps compare equal only when no file was added, removed or changed.
// Folders are not recorded.
std::map<std::string, std::string> tree_bytes(const fs::path& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), root).generic_string()] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return files;
}

class ShellTest : public ::testing::Test {
 protected:
  // Each test gets a root named after itself, emptied first so files from an earlier run cannot
  // count, with the Work and RAM volumes mapped into it and the current folder set to the add-on
  // copy.
  void SetUp() override {
    const fs::path examples = fs::path(TRIVELO_SOURCE_DIR) / "examples";
    if (!fs::exists(examples / "addon-amiga") || !fs::exists(examples / "game")) GTEST_SKIP() << "no sample add-on and game";
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() / (std::string("os4-shell-") + info->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "ram");
    fs::copy(examples / "addon-amiga", root_ / "addon", fs::copy_options::recursive);
    fs::copy(examples / "game", root_ / "work" / "game", fs::copy_options::recursive);
    standin::reset();
    standin::set_volume("Work", (root_ / "work").string());
    standin::set_volume("RAM", (root_ / "ram").string());
    saved_cwd_ = fs::current_path();
    fs::current_path(root_ / "addon");
  }

  void TearDown() override {
    // A SetUp that skipped left root_ empty, so there is no folder to restore or remove.
    if (root_.empty()) return;
    fs::current_path(saved_cwd_);
    standin::reset();
    fs::remove_all(root_);
  }

  // Queues the script lines in order, then runs the program.
  int run(const std::vector<std::string>& script) {
    for (const std::string& line : script) standin::script_push(line);
    return amiga_main();
  }

  std::vector<std::string> events(const std::string& kind) const {
    std::vector<std::string> found;
    // The head ends with the closing quote of the kind, so "busy" does not match a longer kind
    // such as "busyness".
    const std::string head = "{\"event\":\"" + kind + "\"";
    for (const std::string& line : standin::transcript_lines())
      if (line.compare(0, head.size(), head) == 0) found.push_back(line);
    return found;
  }

  void expect_everything_given_back() {
    for (const char* name : kLibraries) EXPECT_EQ(standin::library_open_count(name), 0) << name;
    EXPECT_EQ(standin::live_objects(), 0);
    EXPECT_EQ(standin::pubscreen_locks(), 0);
    EXPECT_EQ(standin::allocated_vecs(), 0);
    EXPECT_EQ(standin::open_locks(), 0);
    EXPECT_EQ(standin::open_files(), 0);
    // The program's RAM: workspace must have been removed.
    EXPECT_FALSE(fs::exists(root_ / "ram" / "T" / "Felgrove" / "Trivelo_Extension"));
  }

  fs::path game() const { return root_ / "work" / "game"; }

  fs::path root_;
  fs::path saved_cwd_;
};

// The close gadget and a right press arrive in one batch: no busy or asl event and unchanged game
// files show that the press, and the browse press after it, were never served.
TEST_F(ShellTest, AClickAfterTheCloseGadgetInTheSameBatchIsNotServed) {
  const auto before = tree_bytes(game());
  standin::script_push("type Work:game");
  standin::queue_window_batch({"close", "press right"});
  standin::script_push("press browse");
  EXPECT_EQ(amiga_main(), 0);
  EXPECT_TRUE(events("busy").empty());
  EXPECT_TRUE(events("asl").empty());
  EXPECT_EQ(tree_bytes(game()), before);
  expect_everything_given_back();
}

TEST_F(ShellTest, EscapeEndsTheProgramOnlyWhenReleased) {
  // A key-down with no release in the batch: the browse press after it must still be served, once.
  standin::queue_window_batch({"rawkey 45"});
  standin::script_push("press browse");
  standin::script_push("asl cancel");
  standin::script_push("escape");
  standin::script_push("press browse");
  EXPECT_EQ(amiga_main(), 0);
  // The browse button pressed after the key went down was served; the one after its release was not.
  EXPECT_EQ(events("asl").size(), 1u);
}

TEST_F(ShellTest, EverythingIsGivenBackAfterAnInstallationAndOnEachStartupFailure) {
  // A full installation: the folder is chosen through the asl requester, then right and left are
  // pressed; three screen events are expected.
  EXPECT_EQ(run({"press browse", "asl Work:game|", "press right", "press left"}), 0);
  EXPECT_EQ(events("screen").size(), 3u);
  expect_everything_given_back();

  const std::pair<const char*, int> failures[] = {
      {"library:window.class", 0}, {"interface:application", 0}, {"interface:images/label.image", 0},
      {"workspace", 1}, {"screen", 0}, {"layout", 0}, {"window-object", 0}, {"window", 0}, {"requester", 0},
  };
  for (const auto& [failure, code] : failures) {
    SCOPED_TRACE(failure);
    // Counts start again from zero for each failure, and the volumes are mapped again as in SetUp.
    standin::reset();
    standin::set_volume("Work", (root_ / "work").string());
    standin::set_volume("RAM", (root_ / "ram").string());
    standin::fail(failure);
    EXPECT_EQ(run({"type Work:nothing", "press right"}), code);
    expect_everything_given_back();
  }
}

}  // namespace
