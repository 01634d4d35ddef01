// Shared set-up of the launcher core's tests: a fresh library in a temporary
// folder, local time as UTC, synthetic ROM images and saves.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "launcher/launcher_core.h"
#include "launcher/launcher_util.h"
#include "testsupport/child_process.h"
#include "romfix/romfix.h"
#include "testsupport/temp_folder.h"

namespace lctest {

namespace fs = std::filesystem;

// A fresh folder, removed when the test program ends.
inline std::string TempDir(const char *tag = "lc") { return NewTempDir(tag); }

inline romfix::Bytes Slurp(const fs::path &p) {
  std::ifstream f(p, std::ios::binary);
  return romfix::Bytes(std::istreambuf_iterator<char>(f), {});
}

inline std::string Text(const fs::path &p) {
  romfix::Bytes b = Slurp(p);
  return std::string(b.begin(), b.end());
}

inline void Put(const fs::path &p, const romfix::Bytes &b) {
  fs::create_directories(p.parent_path());
  ASSERT_TRUE(romfix::WriteFile(p.string(), b)) << p;
}

inline void Put(const fs::path &p, const std::string &s) { Put(p, romfix::Bytes(s.begin(), s.end())); }

// Every path below `root`, relative.
inline std::set<std::string> Tree(const fs::path &root) {
  std::set<std::string> s;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator(); ++it)
    s.insert(fs::relative(it->path(), root).string());
  return s;
}

inline const LC_Game *Row(const char *code) { return LC_GameByCode(code); }

// Saves as each engine writes them (footers only; the rest is pattern).
inline romfix::Bytes NewerSave(const LC_Game *g, bool copyA = true, bool copyB = true) {
  romfix::Bytes b = romfix::Noise(0x5A5E, LC_SAVE_SIZE);
  for (u32 base : {0u, g->copyOffset}) {
    bool on = base == 0 ? copyA : copyB;
    romfix::Put32(b, base + g->saveEnd - 12, on ? g->saveEnd : 0);
    romfix::Put32(b, base + g->saveEnd - 8, on ? 0x31053527 : 0);
  }
  return b;
}

inline void OlderBlock(romfix::Bytes &b, const LC_Game *g, u32 base, u32 block) {
  const u32 end = block ? g->saveEnd : g->block0Size;
  const u32 size = block ? g->saveEnd - g->block1Start : g->block0Size;
  const u32 f = base + end - g->footerSize;
  if (g->footerSize == 20) {
    romfix::Put32(b, f + 8, size);
    romfix::Put32(b, f + 12, 0x20060623);
    b[f + 16] = (u8)block;
  } else {
    romfix::Put32(b, f + 4, size);
    romfix::Put32(b, f + 8, 0x20060623);
    b[f + 12] = (u8)block, b[f + 13] = 0;
  }
}

// An older engine's save with block 0 in copy A and block 1 in copy B.
inline romfix::Bytes OlderSave(const LC_Game *g) {
  romfix::Bytes b = romfix::Noise(0x01DE, LC_SAVE_SIZE);
  OlderBlock(b, g, 0, 0);
  OlderBlock(b, g, g->copyOffset, 1);
  return b;
}

// A fresh library (root and work root the same folder) for each test.
class Library : public testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    unsetenv("QZPORT_DIR");
    unsetenv("QZPORT_ROM");
    unsetenv("QZPORT_EXTRACT_SLOW_MS");
    root = TempDir();
    LC_Init(root.c_str(), root.c_str());
    LC_SetClock(0);
    lc::ForgetIni();
    lc::sFailMove = 0;
    int n;
    const LC_Game *g = LC_Games(&n);
    for (int i = 0; i < n; i++) LC_SetTestDigest(g[i].code, "");
  }

  // Builds the image, makes it the row's supported dump and writes it to `name`.
  romfix::Image Rom(const romfix::Spec &spec, const std::string &name, bool supported = true) {
    romfix::Image img = romfix::Build(spec);
    if (supported) {
      EXPECT_EQ(LC_SetTestDigest(spec.code.c_str(), img.sha1.c_str()), 0);
    }
    Put(fs::path(root) / name, img.rom);
    return img;
  }
  fs::path GameDir(const char *code) const { return fs::path(root) / Row(code)->folder; }

  std::string root;
  char msg[600] = "";
};

}  // namespace lctest
