/*
 * Drives the launcher core through semicolon-separated command scripts and compares the text and
 * failure count that come back. The first tests run a script inside the test process: Script
 * captures stderr around the call, and Lines drops whatever other text was logged. The later tests
 * need separate processes, because a script run at start-up ends the process and hands its verdict
 * over as the exit code. The last test starts the built program itself and also has it extract an
 * image.
 */
#include "launcher_testing.h"

#include <climits>
#include <sys/wait.h>
#include <unistd.h>

#include "core/port_run.h"
#include "testsupport/build_files.h"
#include "testsupport/capture.h"

using namespace lctest;

namespace {

using LauncherScript = Library;

// The failure count is appended as a last "failed N" line, so one string comparison checks the
// output and the return value together.
std::string Script(const std::string &script) {
  CaptureStderr();
  int failed = LC_TestScript(script.c_str());
  std::string out = CapturedStderr();
  return out + "failed " + std::to_string(failed) + "\n";
}

// Only the script's own lines.
std::string Lines(const std::string &out) {
  // A last line without a newline still counts: for "ab", end becomes 1, substr takes both
  // characters, and at moves to 2, which ends the loop.
  std::string keep;
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find('\n', at);
    if (end == std::string::npos) end = out.size() - 1;
    std::string line = out.substr(at, end - at + 1);
    if (line.rfind("lctest: ", 0) == 0 || line.rfind("failed ", 0) == 0) keep += line;
    at = end + 1;
  }
  return keep;
}

TEST_F(LauncherScript, CommandsAndTheirResults) {
  Put(GameDir("KXEE") / "save.bin", OlderSave(Row("KXEE")));
  // Empty commands, as in ";;" or after the last ";", print nothing and are not counted. A
  // positive result such as "list -> 1" is no failure; the three failures are the unknown game and
  // the two -99 answers.
  EXPECT_EQ(Lines(Script("game=KXEE;clock=2024-03-10;backup;;list;game=KXZZ;list;nothing;init=only;")),
            "lctest: game=KXEE -> 0\n"
            "lctest: clock=2024-03-10 -> 0\n"
            "lctest: backup -> 0\n"
            "lctest:   save-2024-03-10-120000-before.bin\n"
            "lctest: list -> 1\n"
            "lctest: game=KXZZ -> -1\n"
            "lctest: list -> 0\n"
            "lctest: nothing -> -99\n"
            "lctest: init=only -> -99\n"
            "failed 3\n");
  // The 25 copies are one minute apart, from 09:30 to 09:54. Twenty are left, so the oldest
  // remaining is 09:35, and the copy of the day before is gone as well. The restore must refuse a
  // name that leads out of the backup folder.
  EXPECT_EQ(Lines(Script("game=KXEE;clock=2024-03-11-0930;befores=25;restore=../save.bin")),
            "lctest: game=KXEE -> 0\n"
            "lctest: clock=2024-03-11-0930 -> 0\n"
            "lctest: befores=25 -> 0\n"
            "lctest: restore=../save.bin -> -1: ../save.bin is not one of the backups.\n"
            "failed 1\n");
  // Room for 64 entries keeps the array size from hiding a copy too many: a result of 20 is the
  // real number.
  LC_Backup list[64];
  const int n = LC_ListBackups(Row("KXEE"), list, 64);
  ASSERT_EQ(n, 20);
  EXPECT_STREQ(list[0].name, "save-2024-03-11-095400-before.bin");
  EXPECT_STREQ(list[19].name, "save-2024-03-11-093500-before.bin");
}

TEST_F(LauncherScript, RomsSavesAndDays) {
  const romfix::Image img = Rom(romfix::Older(), "ferrion.vhx");
  // The save belongs to the other game, so check and importsave must both refuse it, with the same
  // message but different results.
  romfix::Bytes s = NewerSave(Row("KXAO"));
  Put(fs::path(root) / "m.sav", s);
  const std::string out = Lines(Script("importrom=" + root + "/ferrion.vhx;check=" + root + "/m.sav;importsave=" +
                                       root + "/m.sav;saveinfo=" + root + "/m.sav;covers=off;cover;removerom;days=2"));
  EXPECT_EQ(out,
            "lctest: importrom=" + root + "/ferrion.vhx -> 0\n"
            "lctest: check=" + root + "/m.sav -> -3: This is a Voskel Morvane save, not a Voskel Ferrion save.\n"
            "lctest: importsave=" + root + "/m.sav -> -2: This is a Voskel Morvane save, not a Voskel Ferrion save.\n"
            "lctest:   0:00:00 played, saved Thu Jan  1 00:00:00 1970\n"
            "lctest: saveinfo=" + root + "/m.sav -> -1\n"
            "lctest: covers=off -> 0\n"
            "lctest: cover -> -1: Download Artwork is off\n"
            "lctest: removerom -> 0\n"
            "lctest: days=2 -> 0\n"
            "failed 4\n");
  // The import succeeded earlier in the script, so a missing ROM here is the work of removerom.
  EXPECT_FALSE(LC_HasRom(Row("KXEE")));
}

TEST_F(LauncherScript, DailyTiersAndAFailedMigration) {
  const romfix::Image img = Rom(romfix::Newer(), "morvane.vhx");
  // ROM, save and header lie directly in the root, which is the flat layout that migrate starts
  // from.
  Put(fs::path(root) / "save.bin", NewerSave(Row("KXAO")));
  Put(fs::path(root) / "header.bin", img.headerBin);
  const std::set<std::string> flat = Tree(root);
  EXPECT_EQ(Lines(Script("failmove=2;migrate")),
            "lctest: failmove=2 -> 0\n"
            "lctest: migrate -> -3: migration: test: the move of " + root + "/morvane.vhx fails\n"
            "failed 1\n");
  // Equal sets of paths mean that the failed migration left no file moved and no new folder
  // behind. Tree compares names, not contents.
  EXPECT_EQ(Tree(root), flat);
  // The same migration now succeeds, so the forced failure does not carry over into the next
  // script.
  EXPECT_EQ(Lines(Script("migrate;clock=2024-01-01;daily=9")),
            "lctest: migrate -> 0\n"
            "lctest: clock=2024-01-01 -> 0\n"
            "lctest: daily=9 -> 0\n"
            "failed 0\n");
  // Nine days: the last seven days each; the two before them share a week
  // with a newer copy and go; the migration's copy stays.
  LC_Backup list[16];
  // Nine daily copies and the migration's make ten, of which eight stay: indexes 0 to 6 run from
  // January 9 back to January 3, and index 7 is the migration's copy.
  ASSERT_EQ(LC_ListBackups(Row("KXAO"), list, 16), 8);
  EXPECT_STREQ(list[0].name, "save-2024-01-09-120000.bin");
  EXPECT_STREQ(list[6].name, "save-2024-01-03-120000.bin");
  EXPECT_STREQ(list[7].name, "save-before-launcher.bin");
}

// The start-up runs a script and ends the process: 1 when a command failed.
ChildResult StartWith(const std::string &dir, const std::string &script) {
  // The work happens in a child because LauncherStart does not return here; the variable set for
  // the script also stays out of the test process. Exit codes 97 and 98 cannot be mistaken for the
  // verdicts 0 and 1.
  return RunChild([&] {
    if (chdir(dir.c_str()) != 0) _exit(97);
    setenv("QZPORT_LCTEST", script.c_str(), 1);
    LauncherStart();
    _exit(98);  // never reached: the script ends the process
  });
}

TEST_F(LauncherScript, TheStartUpEndsWithTheScriptsVerdict) {
  ChildResult ok = StartWith(root, "list;;list;");
  EXPECT_EQ(ok.Code(), 0) << ok.err;
  EXPECT_EQ(Lines(ok.err), "lctest: list -> 0\nlctest: list -> 0\nlctest: 0 failed\n");
  ChildResult bad = StartWith(root, "list;bogus");
  EXPECT_EQ(bad.Code(), 1) << bad.err;
  EXPECT_NE(bad.err.find("lctest: bogus -> -99\nlctest: 1 failed\n"), std::string::npos) << bad.err;
}

// The program itself: the script at start-up with QZPORT_ROOT, and the
// extraction before main with QZPORT_DIR and QZPORT_ROM.
std::string Program() {
  // An empty result means that the program was not found, and the caller then skips its test.
  const std::string program = BesideProgram(QZPORT_BIN);
  return fs::exists(program) ? program : "";
}

TEST_F(LauncherScript, TheProgramRunsScriptsAndExtractsBeforeMain) {
  const std::string program = Program();
  if (program.empty()) GTEST_SKIP() << "the program is not built beside the tests";
  Put(GameDir("KXAO") / "save.bin", NewerSave(Row("KXAO")));
  ChildResult r = RunProgram(program, {"QZPORT_ROOT=" + root, "QZPORT_LCTEST=clock=2024-05-01;backup;list;check=" + root +
                                                     "/Voskel Morvane/save.bin"},
                root);
  // Code 0 also covers the check command at the end of the script, whose path contains a space:
  // only semicolons separate commands.
  EXPECT_EQ(r.Code(), 0) << r.out;
  EXPECT_NE(r.out.find("lctest:   save-2024-05-01-120000-before.bin\nlctest: list -> 1\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("lctest: 0 failed\n"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::exists(GameDir("KXAO") / "backups/save-2024-05-01-120000-before.bin"));

  // No digest is needed to extract an image the program is pointed at.
  const romfix::Image img = Rom(romfix::Newer(), "any.vhx", false);
  const fs::path dir = fs::path(root) / "run";
  fs::create_directories(dir);
  r = RunProgram(program, {"QZPORT_DIR=" + dir.string(), "QZPORT_ROM=" + root + "/any.vhx"}, root);
  EXPECT_NE(r.out.find("qzport: 3 files extracted\n"), std::string::npos) << r.out;
  for (const auto &[path, data] : img.files) EXPECT_EQ(Slurp(dir / path), data) << path;
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the digest itself open.
  EXPECT_EQ(Text(dir / ".qzport-extracted").rfind("3 files\nsha1 ", 0), 0u);
}

}  // namespace
