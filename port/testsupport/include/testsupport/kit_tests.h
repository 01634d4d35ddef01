// What the engines' tests of their synthetic kits share: the game's fatal
// stops caught, the kit's tables filled once, and the boot cases' copies
// of a kit's game and counts of its output.
#pragma once
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qztest {

// OS_Terminate throws this while a case expects the game to stop.
struct Terminated {};
inline void ThrowTerminated(void *) { throw Terminated{}; }

// The lines of a kit's map (at `path`) that give the edition a table: the
// tables the program fills.
inline size_t KitTableRows(const std::string &path) {
  std::ifstream map(path);
  size_t n = 0;
  for (std::string line; std::getline(map, line);) n += line.rfind("row ", 0) == 0;
  return n;
}

// The names of the tables those lines give, in the map's order.
inline std::vector<std::string> KitTableNames(const std::string &path) {
  std::ifstream map(path);
  std::vector<std::string> names;
  for (std::string line; std::getline(map, line);)
    if (line.rfind("row ", 0) == 0) names.push_back(line.substr(4, line.find(' ', 4) - 4));
  return names;
}

// How often `what` stands in `text`.
inline size_t CountOf(const std::string &text, const std::string &what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// A copy of the kit's game in `tmp` and the settings that start it there:
// through the library root (the kit's root/, QZPORT_ROOT and QZPORT_GAME) or
// by its own folder (game/<code>, QZPORT_DIR). Returns the folder the game
// runs in.
inline std::string CopyKitGame(const std::string &kit, const std::string &code, const std::string &folder, bool root,
                               const std::string &tmp, std::vector<std::string> *env) {
  namespace fs = std::filesystem;
  if (root) {
    fs::copy(kit + "/root", tmp, fs::copy_options::recursive);
    env->push_back("QZPORT_ROOT=" + tmp);
    env->push_back("QZPORT_GAME=" + code);
    return tmp + "/" + folder;
  }
  fs::copy(kit + "/game/" + code, tmp, fs::copy_options::recursive);
  env->push_back("QZPORT_DIR=" + tmp);
  return tmp;
}

// One line of an engine's frame trace: the V-blank count, the engine's frame
// counter and its V-blanks since the last wait, then the rest.
struct TraceLine {
  unsigned vblank, frame, counter;
};

inline std::vector<TraceLine> ReadTrace(const std::string &path) {
  std::ifstream in(path);
  std::vector<TraceLine> lines;
  for (std::string line; std::getline(in, line);) {
    TraceLine t{};
    char rest[128];
    if (std::sscanf(line.c_str(), "%u %u %u %127s", &t.vblank, &t.frame, &t.counter, rest) == 4) lines.push_back(t);
  }
  return lines;
}

}  // namespace qztest

// Expects the statement to stop the game (OS_Terminate). The case's unit
// names the SDK's terminate hook (os/os_reset.h), which lies above this
// library.
#define EXPECT_STOPS(statement)                                 \
  do {                                                          \
    OSi_SetTerminateCallback(qztest::ThrowTerminated, nullptr); \
    EXPECT_THROW(statement, qztest::Terminated);                \
    OSi_SetTerminateCallback(nullptr, nullptr);                 \
  } while (0)

// Fills the game's tables from the kit's image at `rom` (a std::string),
// once a test program, before the first case saves the machine memory; the
// host's pool of game threads starts then too, as the program starts it
// before its snapshot. The case's unit names the host's calls
// (core/threads.h, host/asset.h, host/qzgame.h), which lie above this
// library.
#define QZTEST_FILL_KIT_ONCE(code, rom)          \
  do {                                           \
    static bool filled_ = false;                 \
    if (filled_) break;                          \
    filled_ = true;                              \
    PORT_ThreadsPrestart();                      \
    PORT_AssetSetRom(code, (rom).c_str());       \
    PORT_SetGame(code);                          \
    ASSERT_EQ(PORT_AssetsLoad(code), 1);         \
  } while (0)
