// Figures for the installer core, printed for one platform variant: the scrambler's throughput on a
// 64 MB roster next to a plain copy of the same file, and a whole installation of 1,000 characters
// with 4 patterns of 16 KB images next to `cp` of the same images, with and without a flush of each
// copy (medians of three rounds, each from a disk with nothing left to write). It prints figures, it
// never fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "files.h"
#include "system_files.h"
#include "installation.h"
#include "messages.h"
#include "null_frontend.h"
#include "platform.h"
#include "scrambler.h"

#if !defined(TRIVELO_PLATFORM_WINDOWS)
#include <standin/standin.h>

#include "system_amiga_workspace.h"
#endif

namespace fs = std::filesystem;
using namespace trivelo;

namespace {

// Shows nothing but the messages, which say why a timed installation did not go through.
class MessagePrinter : public NullFrontEnd {
 public:
  void show_message(const std::string& title, const std::string& body, MessageKind) override {
    std::printf("  message: %s / %s\n", title.c_str(), body.c_str());
  }
};

void write_file(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

template <typename F>
double seconds(F&& f) {
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Name of a sandbox file as the core is given it.
std::string core_name(const fs::path& root, const std::string& relative) {
  if constexpr (kAmigaFamily) return "Bench:" + relative;
  else return (root / relative).string();
}

std::string scrambled(std::string bytes) {
  scramble_block(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), scrambling_key(), 0);
  return bytes;
}

void bench_scrambler(const fs::path& root) {
  const size_t size = 64u << 20;
  std::string plain(size, '\0');
  std::mt19937 random(1);
  for (char& c : plain) c = static_cast<char>('a' + random() % 26);
  write_file(root / "roster.txt", plain);
  plain.clear();
  plain.shrink_to_fit();

  double best_scramble = 1e9, best_unscramble = 1e9, best_copy = 1e9;
  for (int round = 0; round < 3; ++round) {
    best_copy = std::min(best_copy, seconds([&] {
      fichiercopier2(core_name(root, "roster.txt").c_str(), core_name(root, "copy.txt").c_str(), true);
    }));
    best_scramble = std::min(best_scramble, seconds([&] {
      scramble_roster(core_name(root, "roster.txt"), core_name(root, "perso.dta"));
    }));
    best_unscramble = std::min(best_unscramble, seconds([&] {
      unscramble_roster(core_name(root, "perso.dta"), core_name(root, "back.txt"));
    }));
  }
  const double mb = static_cast<double>(size) / (1 << 20);
  std::printf("scrambler, 64 MB roster (best of 3):\n");
  std::printf("  plain copy (fichiercopier2)  %7.3f s  %8.1f MB/s\n", best_copy, mb / best_copy);
  std::printf("  scramble (beside + replace)  %7.3f s  %8.1f MB/s  %.2fx the copy (target: within 2x)\n",
              best_scramble, mb / best_scramble, best_scramble / best_copy);
  std::printf("  unscramble (work file)       %7.3f s  %8.1f MB/s  %.2fx the copy\n", best_unscramble,
              mb / best_unscramble, best_unscramble / best_copy);
  fs::remove(root / "roster.txt");
  fs::remove(root / "copy.txt");
  fs::remove(root / "perso.dta");
  fs::remove(root / "back.txt");
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Every dirty page of the file systems written out, so that a timed step does not pay for the
// writes of the one before it (the add-on's 4,000 images, the previous round).
void settle() { std::system("sync"); }

void write_game(const fs::path& game, unsigned c) {
  std::string game_roster;
  for (unsigned k = 1; k <= c; ++k) game_roster += "Hero " + std::to_string(k) + "\n";
  write_file(game / "data" / "perso.dta", scrambled(game_roster));
  write_file(game / "texte" / "trivelo_lst_ext.txt", "Base\n");
  write_file(game / (kAmigaFamily ? "Trivelo" : "Trivelo.exe"), "game");
}

void bench_installation(const fs::path& root) {
  const unsigned n = 1000, c = 12, rounds = 3;
  const char* patterns[] = {"perso@", "perso@_small", "mini@", "fiche@_b"};
  const fs::path addon = root / "addon";
  std::string roster;
  for (unsigned k = 1; k <= n; ++k) roster += "Knight " + std::to_string(k) + ";felgrove\n";
  write_file(addon / "data" / "perso.dta", scrambled(roster));
  std::string list;
  for (const char* p : patterns) list += std::string(p) + "\n";
  write_file(addon / "texte" / "trivlo_extension_fichiers.txt", list);
  std::string image(16 * 1024, '\0');
  std::mt19937 random(2);
  for (char& b : image) b = static_cast<char>(random());
  fs::create_directories(addon / "temp");
  for (unsigned k = 1; k <= n; ++k) {
    for (const char* p : patterns) write_file(addon / "data" / (avatar_name(p, k) + ".png"), image);
  }

  // Each round, from a settled disk: the same images copied by cp into a fresh folder; the same
  // again, each copy then flushed to the disk (what the installation does before it renames
  // anything into place); the installation into a fresh game.
  std::vector<double> cp_times, cp_sync_times, install_times, ratios;
  unsigned copied = 0;
  bool installed = true;
  const fs::path previous = fs::current_path();
  for (unsigned round = 0; round < rounds; ++round) {
    const std::string suffix = std::to_string(round);
    const fs::path cp = root / ("cp" + suffix), cp_sync = root / ("cp-sync" + suffix);
    const std::string game_name = "game" + suffix;
    fs::create_directories(cp);
    fs::create_directories(cp_sync);
    write_game(root / game_name, c);
    settle();
    cp_times.push_back(seconds([&] {
      std::system(("cp -p " + (addon / "data").string() + "/*.png " + cp.string() + "/").c_str());
    }));
    settle();
    cp_sync_times.push_back(seconds([&] {
      std::system(("cp -p " + (addon / "data").string() + "/*.png " + cp_sync.string() + "/ && sync " + cp_sync.string() +
                   "/*").c_str());
    }));
    settle();
    fs::current_path(addon);
    MessagePrinter front_end;
    LineList catalogue;
    InstallReport report;
    const std::string folder = kAmigaFamily ? "Bench:" + game_name : (root / game_name).string();
    install_times.push_back(seconds([&] { report = install_addon(folder, "Bench add-on", catalogue, kEnglish, front_end); }));
    fs::current_path(previous);
    ratios.push_back(install_times.back() / cp_sync_times.back());
    copied = report.copied_images;
    installed = installed && report.outcome == InstallOutcome::Installed;
    std::error_code ec;
    fs::remove_all(cp, ec);
    fs::remove_all(cp_sync, ec);
    fs::remove_all(root / game_name, ec);
  }

  std::printf("installation, %u characters x 4 patterns of 16 KB images (%u copies), median of %u rounds:\n", n, copied,
              rounds);
  std::printf("  cp of the same images        %7.3f s\n", median(cp_times));
  std::printf("  cp, then sync of each copy   %7.3f s  (the cost of flushing: %.3f s)\n", median(cp_sync_times),
              median(cp_sync_times) - median(cp_times));
  std::printf("  whole installation           %7.3f s  %.2fx cp %.2fx cp+sync (each round: ", median(install_times),
              median(install_times) / median(cp_times), median(ratios));
  for (unsigned round = 0; round < rounds; ++round) std::printf("%s%.2fx", round ? ", " : "", ratios[round]);
  std::printf(")%s\n", installed ? "" : "  [NOT INSTALLED]");
}

}  // namespace

int main() {
  const fs::path root = fs::temp_directory_path() / ("trivelo-bench-" + std::to_string(std::random_device()()));
  fs::create_directories(root);
  std::printf("installer core, %s rules\n", platform_name());
#if !defined(TRIVELO_PLATFORM_WINDOWS)
  standin::reset();
  standin::set_volume("Bench", root.string());
  std::string error;
  BPTR lock = 0;
  if (!temporairecreer(kProgramName, error, lock)) std::printf("workspace: %s", error.c_str());
#endif
  bench_scrambler(root);
  bench_installation(root);
#if !defined(TRIVELO_PLATFORM_WINDOWS)
  temporairesupprimer(kProgramName, lock);
#endif
  std::error_code ec;
  fs::remove_all(root, ec);
  return 0;
}
