// Starting the program of another rule set, which lies beside this one.
#include <filesystem>
#include <system_error>

#include "host.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace trivelo::cli::host {

namespace fs = std::filesystem;

namespace {

// Siblings are looked for only in the folder that holds this program's own file, as own_program
// finds it, and never on the search path.
fs::path own_folder(const char* argv0) { return fs::path(own_program(argv0)).parent_path(); }

#if defined(_WIN32)
// One argument as the C runtime of the started program splits its command line.
std::string quoted(const std::string& arg) {
  // A non-empty argument with no space, tab or quote is passed as it is; an empty one becomes ""
  // so that it still counts as one argument.
  if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
  std::string out = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes stand for themselves unless a quote follows: then they are doubled and one more
    // escapes the quote, so a\"b goes out as "a\\\"b".
    if (c == '"') out.append(backslashes * 2 + 1, '\\');
    else out.append(backslashes, '\\');
    backslashes = 0;
    out.push_back(c);
  }
  out.append(backslashes * 2, '\\');
  return out + "\"";
}
#endif

}  // namespace

std::string own_program(const char* argv0) {
  std::error_code ec;
#if defined(_WIN32)
  char name[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, name, MAX_PATH);
  // n equal to MAX_PATH means the name was cut short, so the path from argv0 is used instead.
  if (n > 0 && n < MAX_PATH) return std::string(name, n);
#else
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.string();
#endif
  // The fallback resolves argv0 against the current folder; a null argv0 resolves the empty path.
  return fs::absolute(argv0 ? argv0 : "", ec).string();
}

int run_sibling(const char* argv0, const std::string& name, const std::vector<std::string>& args, std::string& error) {
#if defined(_WIN32)
  const std::string program = (own_folder(argv0) / (name + ".exe")).string();
  std::string line = quoted(program);
  for (const std::string& a : args) line += " " + quoted(a);
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    error = program + " cannot be started";
    return -1;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  // code stays 1 when the exit code cannot be read.
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return static_cast<int>(code);
#else
  const std::string program = (own_folder(argv0) / name).string();
  std::vector<std::string> all = {program};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  // On success execv replaces this process, so the sibling's exit code becomes this program's own;
  // control returns here only when the start failed, and -1 then means not started, as on Windows.
  execv(program.c_str(), argv.data());
  error = program + " cannot be started";
  return -1;
#endif
}

}  // namespace trivelo::cli::host
