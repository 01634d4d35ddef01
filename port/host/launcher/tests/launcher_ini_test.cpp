/*
 * Exercises the launcher's settings in launcher.ini and the move of a flat library into a game's
 * own folder, comparing return codes with the exact text and file names left on disk. The settings
 * test alternates between setters, hand-written file contents and lc::ForgetIni, because values
 * stay in memory once they are read. The migration tests share a fixture that builds a flat root,
 * and run LC_Migrate on it either as it stands or after something was taken away, moved or made to
 * fail.
 */
#include "launcher_testing.h"
#include "testsupport/capture.h"

using namespace lctest;

namespace {

using LauncherIni = Library;

// Tests compare the whole file with this text, header included, so a change to the writer's
// wording, key order or line ends has to be made here as well.
std::string IniText(const char *last, const char *start, const char *layout, const char *covers, const char *skip) {
  return std::string(
             "; qz-port's launcher (port/src/launcher_core). Start=last|launcher, Layout=library|tabs,\n"
             "; DownloadArtwork=on|off (the games' covers from GameTDB or libretro-thumbnails),\n"
             "; SkipMenu=on|off (a start goes into the save as CONTINUE does: no logos, title or menu)\n") +
         "LastGame=" + last + "\nStart=" + start + "\nLayout=" + layout + "\nDownloadArtwork=" + covers +
         "\nSkipMenu=" + skip + "\n";
}

TEST_F(LauncherIni, SettingsFile) {
  const fs::path ini = fs::path(root) / "launcher.ini";
  EXPECT_EQ(LC_LastGame(), nullptr);
  EXPECT_EQ(LC_StartMode(), 0);
  EXPECT_EQ(LC_Layout(), 0);
  EXPECT_EQ(LC_CoverDownloads(), 1);
  EXPECT_EQ(LC_SkipMenu(), 0);
  EXPECT_EQ(LC_SetLastGame(Row("KXEE")), 0);
  // Setting one value writes all five keys, the four untouched ones with their defaults.
  EXPECT_EQ(Text(ini), IniText("KXEE", "last", "library", "on", "off"));
  EXPECT_EQ(LC_SetStartMode(1), 0);
  EXPECT_EQ(LC_SetLayout(1), 0);
  EXPECT_EQ(LC_SetCoverDownloads(0), 0);
  EXPECT_EQ(LC_SetSkipMenu(1), 0);
  EXPECT_EQ(Text(ini), IniText("KXEE", "launcher", "tabs", "off", "on"));
  EXPECT_FALSE(fs::exists(ini.string() + ".tmp"));

  // The stored game again writes nothing; another one rewrites the whole file.
  fs::remove(ini);
  EXPECT_EQ(LC_SetLastGame(Row("KXEE")), 0);
  EXPECT_FALSE(fs::exists(ini));
  // With the file gone, the other four values can only come from memory.
  EXPECT_EQ(LC_SetLastGame(Row("KXAO")), 0);
  EXPECT_EQ(Text(ini), IniText("KXAO", "launcher", "tabs", "off", "on"));

  // Exact case only; a key given twice takes its last value; other lines are ignored.
  Put(ini, std::string("Start=Launcher\r\nDownloadArtwork=no\nSkipMenu=yes\nLayout=tabs\nLayout=Tabs\n"
                       "LastGame=KXDO\nlastgame=KXAO\n[General]\n"));
  // Without this the getters would answer from the earlier setters and not from the text just
  // written.
  lc::ForgetIni();
  EXPECT_EQ(LC_StartMode(), 0);
  EXPECT_EQ(LC_CoverDownloads(), 1);
  EXPECT_EQ(LC_SkipMenu(), 0);
  // The later Layout=Tabs wins over Layout=tabs, and its value is not a known one, so the result
  // is the default 0 and not 1.
  EXPECT_EQ(LC_Layout(), 0);
  EXPECT_EQ(LC_LastGame(), Row("KXDO"));
  Put(ini, std::string("\x01\xFF garbage\nStart=launcher\n") + std::string(300, 'x'));
  lc::ForgetIni();
  // Neither the binary bytes before this key nor the unfinished 300-character line after it keep
  // it from being read.
  EXPECT_EQ(LC_StartMode(), 1);
  EXPECT_EQ(LC_LastGame(), nullptr);
}

class Migration : public Library {
 protected:
  // The older flat layout: the first edition's image, save and extracted files in the root.
  void SetUp() override {
    Library::SetUp();
    img = Rom(romfix::Newer(), "morvane.vhx");
    fs::create_directories(fs::path(root) / "x");
    // Extracts into a side folder first, then moves each top-level entry up, which leaves the root
    // as a flat library would have it. The folder must be empty by then, as fs::remove deletes no
    // folder with contents.
    ASSERT_EQ(LC_ExtractRom((root + "/morvane.vhx").c_str(), (root + "/x").c_str()), 3);
    for (const auto &e : fs::directory_iterator(fs::path(root) / "x"))
      fs::rename(e.path(), fs::path(root) / e.path().filename());
    fs::remove(fs::path(root) / "x");
    Put(fs::path(root) / "arm9.bin", "arm9");
    fs::create_directories(fs::path(root) / "overlay9");
    save = NewerSave(Row("KXAO"));
    Put(fs::path(root) / "save.bin", save);
    Put(fs::path(root) / "sim_config.ini", "[General]\n");
    // A fatal failure here keeps the test bodies from running on a root that isn't flat.
    ASSERT_TRUE(LC_IsFlat());
  }
  romfix::Image img;
  romfix::Bytes save;
};

TEST_F(Migration, MovesTheFlatLayoutIntoItsFolder) {
  CaptureStderr();
  ASSERT_EQ(LC_Migrate(msg, sizeof msg), 0) << msg;
  const std::string log = CapturedStderr();
  const fs::path game = GameDir("KXAO");
  EXPECT_NE(log.find("qzport: launcher: migration: done: 8 moves into " + game.string() + "\n"), std::string::npos)
      << log;
  EXPECT_EQ(Slurp(game / "Voskel Morvane.vhx"), img.rom);
  EXPECT_EQ(Slurp(game / "save.bin"), save);
  EXPECT_EQ(Slurp(game / "backups/save-before-launcher.bin"), save);
  for (const auto &[path, data] : img.files) EXPECT_EQ(Slurp(game / path), data) << path;
  EXPECT_EQ(Text(game / "arm9.bin"), "arm9");
  EXPECT_TRUE(fs::is_directory(game / "overlay9"));
  EXPECT_EQ(Tree(root).count("a"), 0u);
  EXPECT_EQ(LC_LastGame(), Row("KXAO"));
  // The first answer may come from memory; after this the game has to be found in launcher.ini
  // itself.
  lc::ForgetIni();
  EXPECT_EQ(LC_LastGame(), Row("KXAO"));
  EXPECT_FALSE(LC_IsFlat());
  // 1 means there was nothing to migrate, so a second run is harmless to call.
  EXPECT_EQ(LC_Migrate(msg, sizeof msg), 1);
  EXPECT_TRUE(LC_HasRom(Row("KXAO")) && LC_HasFiles(Row("KXAO")));
}

TEST_F(Migration, AFailedMoveIsUndone) {
  const std::set<std::string> before = Tree(root);
  lc::sFailMove = 2;  // the ROM's move, after the save's
  EXPECT_EQ(LC_Migrate(msg, sizeof msg), -3);
  EXPECT_EQ(std::string(msg), "migration: test: the move of " + root + "/morvane.vhx fails");
  // The save had already moved when the ROM's move failed, so an equal tree means that it was
  // moved back and no new folder stayed behind.
  EXPECT_EQ(Tree(root), before);
  EXPECT_EQ(Slurp(fs::path(root) / "save.bin"), save);

}

TEST_F(Migration, ExtractsAgainWhatIsMissing) {
  // Takes away a folder of extracted files and header.bin; the migration has to fill both gaps
  // from the ROM.
  fs::remove_all(fs::path(root) / "dir");
  fs::remove(fs::path(root) / "header.bin");
  EXPECT_EQ(LC_Migrate(msg, sizeof msg), 0) << msg;
  const fs::path game = GameDir("KXAO");
  for (const auto &[path, data] : img.files) EXPECT_EQ(Slurp(game / path), data) << path;
  EXPECT_EQ(Slurp(game / "header.bin"), img.headerBin);
}

TEST_F(Migration, NeedsTheSupportedDump) {
  const std::set<std::string> before = Tree(root);
  // No image has this digest, so the ROM in the root no longer counts as the supported dump.
  LC_SetTestDigest("KXAO", std::string(40, '0').c_str());
  EXPECT_EQ(LC_Migrate(msg, sizeof msg), -1);
  EXPECT_EQ(std::string(msg), "migration: no Voskel Morvane ROM with the supported sha1 at " + root +
                                  " or in QZPORT_ROM: the flat layout stays");
  EXPECT_EQ(Tree(root), before);
  setenv("QZPORT_DIR", root.c_str(), 1);
  // The digest is still wrong, yet the answer is 1 and not -1: with QZPORT_DIR set, the migration
  // doesn't get as far as asking for a ROM.
  EXPECT_EQ(LC_Migrate(msg, sizeof msg), 1);
  // The environment belongs to the whole process, so a value left set would reach the tests that
  // run after this one.
  unsetenv("QZPORT_DIR");
}

TEST_F(Migration, TakesTheRomFromTheEnvironment) {
  const std::string elsewhere = TempDir();
  fs::rename(fs::path(root) / "morvane.vhx", fs::path(elsewhere) / "rom.bin");
  setenv("QZPORT_ROM", (elsewhere + "/rom.bin").c_str(), 1);
  EXPECT_EQ(LC_Migrate(msg, sizeof msg), 0) << msg;
  unsetenv("QZPORT_ROM");
  EXPECT_EQ(Slurp(GameDir("KXAO") / "Voskel Morvane.vhx"), img.rom);
  EXPECT_EQ(Slurp(fs::path(elsewhere) / "rom.bin"), img.rom) << "copied, not moved";
  EXPECT_FALSE(fs::exists(GameDir("KXAO") / "Voskel Morvane.vhx.tmp"));
  fs::remove_all(elsewhere);
}

}  // namespace
