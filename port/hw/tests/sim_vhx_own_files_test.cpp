#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testsupport/capture.h"
#include "romfix/romfix.h"
#include "hw/sim_vhx.h"
#include "testsupport/temp_folder.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path &p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A QZPORT_DIR folder is game folder and working folder at once: an image
// naming sim_config.ini at its top writes nothing over the user's file, and
// none of the host's own names is written when absent either.
TEST(SimVhxOwnFiles, TheUsersSettingsStayAndOwnNamesAreRefused) {
  const TempFolder temp("vhxown");
  const std::string &top = temp.path();
  const fs::path dir = fs::path(top) / "qzdir";
  fs::create_directories(dir);
  romfix::Spec s = romfix::Newer();
  for (const char *name : {"sim_config.ini", "launcher.ini", "DbgLog.txt", "dump0_7_main.bin"})
    s.rawNames.push_back({name, romfix::Noise(5, 16)});
  const romfix::Image img = romfix::Build(s);
  const std::string rom = top + "/image.vhx";
  ASSERT_TRUE(romfix::WriteFile(rom, img.rom));
  { std::ofstream(dir / "sim_config.ini") << "[Player]\nNickname=Mine\n"; }

  const fs::path back = fs::current_path();
  fs::current_path(dir);
  CaptureStdout();
  const int result = SIM_VHXExtract(rom);
  const std::string log = CapturedStdout();
  fs::current_path(back);

  EXPECT_EQ(result, -1) << log;  // the refused entries are reported
  EXPECT_EQ(Read(dir / "sim_config.ini"), "[Player]\nNickname=Mine\n");
  for (const char *name : {"launcher.ini", "DbgLog.txt", "dump0_7_main.bin"})
    EXPECT_FALSE(fs::exists(dir / name)) << name;
  EXPECT_NE(log.find("[E]  Skipping the file \"sim_config.ini\" in "), std::string::npos) << log;
  for (const auto &[path, data] : img.files) EXPECT_EQ(Read(dir / path), std::string(data.begin(), data.end())) << path;
}

}  // namespace
