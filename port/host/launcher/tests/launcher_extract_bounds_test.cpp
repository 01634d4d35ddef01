#include "testsupport/capture.h"
#include "launcher_testing.h"

using namespace lctest;

namespace {

using LauncherOwnFiles = Library;

// An image naming the host's own files at its top level, extracted into a
// game folder that is also the working folder and already holds them:
// extraction writes none of them and the removal walk deletes none of them.
TEST_F(LauncherOwnFiles, AnImageNeverReplacesOrRemovesTheHostsFiles) {
  const char *const own[] = {"sim_config.ini", "sim_config.ini.tmp", "launcher.ini", "DbgLog.txt",
                             "dump1_120_main.bin", "dump1_120_main.bin.tmp", ".qzport-extracted.tmp"};
  romfix::Spec s = romfix::Newer();
  for (const char *name : own) s.rawNames.push_back({name, romfix::Noise(11, 32)});
  const romfix::Image img = romfix::Build(s);
  const fs::path game = GameDir("KXAO");
  Put(game / "Voskel Morvane.vhx", img.rom);
  for (const char *name : own) Put(game / name, std::string("the user's ") + name);

  CaptureStderr();
  EXPECT_GT(LC_ExtractRom((game / "Voskel Morvane.vhx").c_str(), game.c_str()), 0);
  const std::string log = CapturedStderr();
  for (const char *name : own) {
    EXPECT_EQ(Text(game / name), std::string("the user's ") + name) << name;
    EXPECT_NE(log.find(std::string("the file \"") + name + "\" in \"\" skipped"), std::string::npos) << log;
  }
  for (const auto &[path, data] : img.files) EXPECT_EQ(Slurp(game / path), data) << path;

  char msg[600];
  EXPECT_EQ(LC_RemoveRom(Row("KXAO"), msg, sizeof msg), 0) << msg;
  // The walk deletes none of them; the debug log goes with the game's files.
  for (const char *name : own) {
    if (std::string(name) != "DbgLog.txt") {
      EXPECT_EQ(Text(game / name), std::string("the user's ") + name) << name;
    }
  }
}

}  // namespace

namespace {

using LauncherSharedList = Library;

// "twin" shares the table entry of a directory with files: the launcher's
// walk writes those files once, and the marker still says all is there.
TEST_F(LauncherSharedList, DirectoriesSharingOneListWriteEachFileOnce) {
  romfix::Spec s = romfix::Newer();
  s.sharedList = true;
  const romfix::Image img = romfix::Build(s);
  const fs::path game = GameDir("KXAO");
  Put(game / "Voskel Morvane.vhx", img.rom);
  CaptureStderr();
  EXPECT_EQ(LC_ExtractRom((game / "Voskel Morvane.vhx").c_str(), game.c_str()), (int)img.files.size());
  const std::string log = CapturedStderr();
  for (const auto &[path, data] : img.files) EXPECT_EQ(Slurp(game / path), data) << path;
  EXPECT_TRUE(fs::is_empty(game / "twin")) << log;
  EXPECT_NE(log.find("of a file already written: skipped"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(game / ".qzport-extracted"));
}

}  // namespace
