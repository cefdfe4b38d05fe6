// Helpers shared by the toolkit tests: a fresh working folder per test, whole-file reads and
// writes of raw bytes, and standard output captured around a call.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "line_list.h"
#include "platform.h"

namespace trivelo::test {

inline constexpr bool kWindows = kPlatform == Platform::Windows;

// Every test of a fixture derived from this one runs in its own empty folder, which is its
// working directory, and which is removed afterwards.
class TempFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    old_ = fs::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("trivelo_") + platform_name() + "_" + info->test_suite_name() + "_" + info->name();
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    // Several build folders may run the same tests at the same time.
    name += "_" + std::to_string(std::random_device{}() ^ static_cast<unsigned>(
                                    std::chrono::steady_clock::now().time_since_epoch().count()));
    folder_ = fs::temp_directory_path() / name;
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
    std::filesystem::remove_all(folder_, ec);
  }
  std::filesystem::path folder_;

 private:
  std::filesystem::path old_;
};

inline void write_file(const std::filesystem::path& name, const std::string& bytes) {
  std::ofstream f(name, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string read_file(const std::filesystem::path& name) {
  std::ifstream f(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Runs f and returns what it printed on standard output. A C runtime that writes text-mode
// line ends (CR LF) is brought back to LF, the program's own line end.
template <typename F>
std::string output_of(F&& f) {
  std::fflush(stdout);
  ::testing::internal::CaptureStdout();
  f();
  std::fflush(stdout);
  std::string text = ::testing::internal::GetCapturedStdout();
  std::string net;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    net.push_back(text[i]);
  }
  return net;
}

inline std::vector<std::string> texts(const LineList& list) {
  std::vector<std::string> v;
  for (const cellule* c = list.first(); c != nullptr; c = c->next) v.push_back(c->text.value_or("<absent>"));
  return v;
}

}  // namespace trivelo::test
