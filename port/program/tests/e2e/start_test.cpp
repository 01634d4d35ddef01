// Start-up decisions, each case in a child process with its own root,
// over a launcher core double; and the choice of edition.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "fake_launcher.h"
#include "host/asset.h"
#include "launcher/launcher_core.h"
#include "core/port_run.h"
#include "host/qzgame.h"
#include "core/sim_config.h"
#include "testsupport/capture.h"
#include "testsupport/temp_folder.h"

namespace {

// One start-up situation: what the launcher double reports, the environment on top of it, and the
// output it must lead to. Unused env entries are null and skipped.
struct StartCase {
  const char *name;
  FakeLc lc;
  const char *env[4];      // "NAME=value" or "NAME" to unset
  bool vhxInRoot;
  // Searched for anywhere in the output, so a case names just the parts it cares about.
  // Parentheses meant literally need escaping.
  const char *expect;      // regular expression over standard error
};

// A fresh root folder, removed by the process that made it when it ends.
std::string NewRoot() { return NewTempDir("qzstart"); }

// Runs in the child process of EXPECT_EXIT, so the changed folder, environment and gFakeLc don't
// reach the test program. It reports through standard error and its exit code: 0 after the state
// line, 98 if the root can't be entered.
[[noreturn]] void RunCase(const StartCase &c, const std::string &root) {
  if (chdir(root.c_str()) != 0) std::exit(98); // a folder that can't be entered leaves us here
  // Variables inherited from the developer's shell go first, then the root is set, and the case's
  // own entries come last so that they win over both.
  for (const char *v : {"QZPORT_DIR", "QZPORT_GAMES", "QZPORT_RESET", "QZPORT_GAME", "QZPORT_ROM", "QZPORT_LCTEST"})
    unsetenv(v);
  setenv("QZPORT_ROOT", root.c_str(), 1);
  for (const char *e : c.env) {
    if (!e) continue;
    std::string s = e;
    // Split at the first '=': "QZPORT_GAME=KXEE" sets KXEE, "NAME=" would set an empty value, and
    // a bare "NAME" unsets it.
    size_t eq = s.find('=');
    if (eq == std::string::npos) unsetenv(e);
    else setenv(s.substr(0, eq).c_str(), s.substr(eq + 1).c_str(), 1);
  }
  if (c.vhxInRoot) {
    FILE *f = std::fopen((root + "/game.vhx").c_str(), "wb");
    if (f) std::fclose(f);
  }
  // The double must hold the case's answers before PortStart asks for them.
  gFakeLc = c.lc;
  // The fake engines' tables need no game data: each edition is playable
  // but for what the case says.
  if (!c.lc.noGameData) PORT_AssetTestReset(nullptr, nullptr, 0);
  PortStart();
  char cwd[2048];
  if (!getcwd(cwd, sizeof cwd)) cwd[0] = 0;
  std::string where = cwd;
  // The temporary folder's name isn't known to the patterns, so the root prefix is replaced: a
  // working folder of root + "/Voskel Morvane" is printed as "<root>/Voskel Morvane".
  if (where.rfind(root, 0) == 0) where = "<root>" + where.substr(root.size());
  const LC_Game *auto_ = PORT_LauncherAutoPlay();
  // Read after PortStart, to show what the start left behind: GamesVariable sets it to 1 and
  // expects it empty here. Unset and empty are printed as different words.
  const char *games = std::getenv("QZPORT_GAMES");
  // The patterns rely on the order and spelling of these fields. A settings path under the root is
  // shortened to "root"; another one is printed in full.
  std::fprintf(stderr, "state: wanted=%d autoplay=%s games=%s inits=%d imports=%d cwd=%s config=%s\n",
               PORT_LauncherWanted(), auto_ ? auto_->code : "-", games ? (*games ? games : "empty") : "unset",
               gFakeLc.inits, gFakeLc.imports, where.c_str(),
               std::strncmp(qzport_sim_config_path, root.c_str(), root.size()) == 0 ? "root" : qzport_sim_config_path);
  std::exit(0);
}

// googletest finds this by its name and prints the case's name in messages, instead of a dump of
// the struct's bytes.
void PrintTo(const StartCase &c, std::ostream *os) { *os << c.name; }

class StartDecision : public testing::TestWithParam<StartCase> {};

TEST_P(StartDecision, DecidesAsExpected) {
  const StartCase &c = GetParam();
  // Made in the parent, so the folder outlives the child and is removed when the test program
  // ends.
  std::string root = NewRoot();
  ASSERT_FALSE(root.empty());
  EXPECT_EXIT(RunCase(c, root), testing::ExitedWithCode(0), c.expect);
}

// The base of the cases: the last game's index, with -1 for no game, and whether its ROM and its
// files are there. Fields not named here keep FakeLc's defaults.
FakeLc Lc(int last, int rom, int files) {
  FakeLc l;
  l.lastGame = last;
  l.hasRom = rom;
  l.hasFiles = files;
  return l;
}

// Takes and returns the double by value, as the next two helpers do, so they can be wrapped around
// Lc() inside the table.
FakeLc WithStart(FakeLc l, int mode) {
  l.startMode = mode;
  return l;
}

// Also makes RunCase leave out PORT_AssetTestReset, so the edition stays unplayable for want of
// its tables.
FakeLc NoGameData(FakeLc l) {
  l.noGameData = 1;
  return l;
}

FakeLc NoDigests(FakeLc l) {
  l.noDigests = 1;
  return l;
}

// With migrate at -1 the start is expected to leave things as they are: no launcher wanted, the
// folder unchanged and the settings path still relative.
FakeLc FailedMigration() {
  FakeLc l = Lc(0, 0, 1);
  l.flat = 1;
  l.migrate = -1;
  return l;
}

// The names become test names, so they must be unique and made of letters, digits and underscores.
const StartCase kCases[] = {
    {"GamesVariable", Lc(0, 1, 1), {"QZPORT_GAMES=1"}, false,
     "qzport: launcher: Game > Games...: the launcher first\n.*state: wanted=1 autoplay=- games=empty inits=1 "
     "imports=0 cwd=<root> "},
    {"StartLauncher", WithStart(Lc(0, 1, 1), 1), {}, false,
     "qzport: launcher: Start=launcher: the launcher first\n.*state: wanted=1 "},
    {"StartLauncherWithReset", WithStart(Lc(0, 1, 1), 1), {"QZPORT_RESET=1"}, false,
     "qzport: launcher: Voskel Morvane, in .*/Voskel Morvane\n.*state: wanted=0 autoplay=- games=unset inits=1 "
     "imports=0 cwd=<root>/Voskel Morvane config=root"},
    {"RomButNoFiles", Lc(0, 1, 0), {}, false,
     "qzport: launcher: Voskel Morvane's files are missing: the launcher extracts them\n.*state: wanted=1 "
     "autoplay=KXAO "},
    {"NoGameImportsTheRootsImage", Lc(-1, 0, 0), {}, true,
     "qzport: launcher: no game: the launcher first\n.*state: wanted=1 autoplay=- games=empty inits=1 imports=1 "},
    {"GameVariablePicks", Lc(0, 0, 1), {"QZPORT_GAME=KXEE"}, false,
     "qzport: launcher: Voskel Ferrion, in .*/Voskel Ferrion\n.*cwd=<root>/Voskel Ferrion "},
    {"UnplayableFallsBackToTheLauncher", NoGameData(Lc(0, 1, 1)), {}, false,
     "qzport: launcher: Voskel Morvane can't be played in this build: this build was made without its ROM, so it "
     "carries none of its game data \\(see the README's ROM section\\). the launcher first\n.*state: wanted=1 "
     "autoplay=- "},
    {"ADigestlessBuildStillPlaysItsLibrary", NoDigests(Lc(0, 1, 1)), {}, false,
     "qzport: launcher: Voskel Morvane, in .*/Voskel Morvane\n.*state: wanted=0 "},
    {"FailedMigrationDecidesNothing", FailedMigration(), {}, false,
     "state: wanted=0 autoplay=- games=unset inits=1 imports=0 cwd=<root> config=./sim_config.ini"},
};

INSTANTIATE_TEST_SUITE_P(Cases, StartDecision, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<StartCase> &i) { return std::string(i.param.name); });

// A start that can't go on names what it looked for and where, ends with 1
// and writes nothing into the folder it was started from.
TEST(StartUp, AStartThatCantGoOnSaysWhyAndWritesNothing) {
  struct Case {
    const char *name;
    // Here an entry must contain '=', since there is no form for unsetting. The value <root>
    // stands for the case's root folder, which isn't known until the loop makes it.
    const char *env[3];
    bool vhx;  // a file named game.vhx that is no ROM, in the root
    const char *expect;
  } cases[] = {
      {"DirMissing", {"QZPORT_DIR=/nonexistent/qz"}, false,
       "qzport: can't enter QZPORT_DIR /nonexistent/qz \\(No such file or directory\\)\n"},
      {"DirEmpty", {"QZPORT_DIR="}, false, "qzport: QZPORT_DIR is set but empty: "},
      {"RootMissing", {"QZPORT_ROOT=/nonexistent/qzroot"}, false,
       "qzport: can't enter QZPORT_ROOT /nonexistent/qzroot \\(No such file or directory\\)\n"},
      {"AFileNamedVhx", {"QZPORT_DIR=<root>"}, true,
       "qzport: the ROM ./game.vhx couldn't be extracted into .*: nothing starts\n.*qzport: no game starts: "},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    const std::string root = NewRoot();
    ASSERT_FALSE(root.empty());
    // A second folder, apart from the root, so that a file found in it afterwards can only come
    // from the start having written to its working folder.
    const std::string start = NewRoot();
    ASSERT_FALSE(start.empty());
    if (c.vhx) {
      FILE *f = std::fopen((root + "/game.vhx").c_str(), "wb");
      ASSERT_TRUE(f);
      std::fputs("no ROM", f);
      std::fclose(f);
    }
    // PortStart has to end the child itself with 1. If it returns, the exit(0) after it makes the
    // case fail.
    EXPECT_EXIT(
        {
          if (chdir(start.c_str()) != 0) std::exit(98);
          for (const char *v : {"QZPORT_DIR", "QZPORT_ROOT", "QZPORT_ROM", "QZPORT_GAME", "QZPORT_LCTEST"}) unsetenv(v);
          setenv("QZPORT_ROOT", root.c_str(), 1);
          for (const char *e : c.env) {
            if (!e) continue;
            std::string v = e;
            const size_t eq = v.find('=');
            // For "QZPORT_DIR=" the '=' is at 10 and the string is 11 long, so substr(11) is valid
            // and gives the empty value the case wants.
            std::string value = v.substr(eq + 1);
            if (value == "<root>") value = root;
            setenv(v.substr(0, eq).c_str(), value.c_str(), 1);
          }
          gFakeLc = Lc(0, 0, 0);
          PortStart();
          std::exit(0);
        },
        testing::ExitedWithCode(1), c.expect);
    // Looked at from the parent once the child has ended.
    for (const char *name : {"sim_config.ini", "DbgLog.txt", "run"}) {
      FILE *f = std::fopen((start + "/" + name).c_str(), "rb");
      EXPECT_EQ(f, nullptr) << name << " written in the start folder";
      if (f) std::fclose(f);
    }
  }
}

// With QZPORT_ROOT set the library is there: no run/ is made beside the program.
TEST(StartUp, ALibraryRootMakesNoRunFolderBesideTheProgram) {
  char exe[4096];
  // readlink adds no terminating nul, so one byte is kept free for the one written below.
  const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  ASSERT_GT(n, 0);
  exe[n] = 0;
  std::string run = exe;
  run = run.substr(0, run.rfind('/')) + "/run";
  // rmdir removes nothing but an empty folder. One that holds files stays, and the test is
  // skipped, since its presence would prove nothing.
  rmdir(run.c_str());  // an empty one left by another run
  if (access(run.c_str(), F_OK) == 0) GTEST_SKIP() << run << " is there already and holds files";
  const std::string root = NewRoot();
  ASSERT_FALSE(root.empty());
  const StartCase c{"Root", Lc(0, 0, 1), {}, false, ""};
  // The state line is printed after PortStart returns, so finding it shows the start went through
  // before run/ is looked for.
  EXPECT_EXIT(RunCase(c, root), testing::ExitedWithCode(0), "state: ");
  EXPECT_NE(access(run.c_str(), F_OK), 0) << run;
}

// Expects PortStart not to return: code 99 means the script didn't end the program. The root is
// made in the child here, so it goes away with the child.
[[noreturn]] void RunLcTest(int failures) {
  unsetenv("QZPORT_DIR");
  std::string root = NewRoot();
  if (chdir(root.c_str()) != 0) std::exit(98);
  setenv("QZPORT_ROOT", root.c_str(), 1);
  setenv("QZPORT_LCTEST", "script.txt", 1);
  gFakeLc = FakeLc();
  gFakeLc.testFailures = failures;
  PortStart();
  std::exit(99);
}

TEST(StartUp, LauncherTestScriptEndsTheProgram) {
  EXPECT_EXIT(RunLcTest(0), testing::ExitedWithCode(0), "lctest: 0 failed\n");
  // The exit code tells failure from success and isn't the count: two failures still give 1.
  EXPECT_EXIT(RunLcTest(2), testing::ExitedWithCode(1), "lctest: 2 failed\n");
}

// A null code gives the default row. Otherwise case and length must match: lower case, one letter
// more and one letter less all find nothing.
TEST(GameChoice, LooksUpRowsByExactCode) {
  EXPECT_EQ(PORT_GameByCode(nullptr), &kmv::qzgame);
  EXPECT_EQ(PORT_GameByCode("KXGE"), &vaz::kyv_qzgame);
  EXPECT_EQ(PORT_GameByCode("KXEE"), &kov::qzgame);
  EXPECT_EQ(PORT_GameByCode("kxge"), nullptr);
  EXPECT_EQ(PORT_GameByCode("KXGEX"), nullptr);
  EXPECT_EQ(PORT_GameByCode("KXG"), nullptr);
}

TEST(GameChoice, SetGameWritesALineOnlyWhenTheRowChanges) {
  // Sets a known starting row, whatever an earlier test chose; its output isn't captured.
  PORT_SetGame("KXAO");
  CaptureStderr();
  PORT_SetGame("KXAO");
  EXPECT_EQ(CapturedStderr(), "");
  CaptureStderr();
  PORT_SetGame("KXCO");
  EXPECT_EQ(CapturedStderr(), "qzport: game: Voskel Morvane 2\n");
  EXPECT_EQ(PORT_Game, &kav::qzgame);
  CaptureStderr();
  // An unknown code falls back to the default row. As the current row is another one, the usual
  // line about the change must follow the complaint.
  PORT_SetGame("ZZZZ");
  std::string err = CapturedStderr();
  EXPECT_EQ(err.rfind("qzport: this build has no game ZZZZ", 0), 0u) << err;
  EXPECT_NE(err.find(": Morvane runs\nqzport: game: Voskel Morvane\n"), std::string::npos) << err;
  EXPECT_EQ(PORT_Game, &kmv::qzgame);
}

TEST(GameChoice, HeaderBinSetsTheGameUnlessShort) {
  std::string root = NewRoot();
  char old[2048];
  ASSERT_TRUE(getcwd(old, sizeof old));
  ASSERT_EQ(chdir(root.c_str()), 0);
  // The game code sits at offsets 12 to 15, so a header of 15 bytes lacks its last letter while 16
  // bytes just hold it.
  auto header = [](size_t n, const char *code) {
    unsigned char h[16] = {};
    std::memcpy(h + 12, code, 4);
    FILE *f = std::fopen("header.bin", "wb");
    std::fwrite(h, 1, n, f);
    std::fclose(f);
  };
  PORT_SetGame("KXAO");
  header(15, "KXFE");
  GameFromHeader();
  EXPECT_EQ(PORT_Game, &kmv::qzgame);
  header(16, "KXFE");
  GameFromHeader();
  EXPECT_EQ(PORT_Game, &vaz::qzgame);
  std::remove("header.bin");
  // With no header.bin the current row is kept; it doesn't go back to the default.
  GameFromHeader();
  EXPECT_EQ(PORT_Game, &vaz::qzgame);
  // The working folder belongs to the whole process, so later tests need the old one back.
  ASSERT_EQ(chdir(old), 0);
}

} // namespace
