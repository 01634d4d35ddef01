// The boot milestone: the kit program starts each edition of engine M1 from
// the kit's folder by both roads, loads overlays 10 and 11, runs the boot
// sequence (boot screens, three demo parts, the title) to the exit frame and
// leaves an erased save; the soft-reset keys
// start the game again and keep the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "romfix/romfix.h"
#include "testsupport/build_files.h"
#include "testsupport/child_process.h"
#include "testsupport/host_folder.h"
#include "testsupport/kit_tests.h"
#include "testsupport/temp_folder.h"

namespace {

namespace fs = std::filesystem;

const std::string &KitProgram() {
  static const std::string path = BuildFile(KIT_PROGRAM, "the kit program (qzport_kit)");
  return path;
}

std::string Kit(const std::string &path) { return BuildFile(M1_KIT, "engine M1's kit (m1_kit)") + path; }

struct Case {
  const char *name;
  const char *code;
  const char *title;
  bool root;         // QZPORT_ROOT with QZPORT_GAME, else QZPORT_DIR
  bool check;        // QZPORT_OVL_CHECK=1
  const char *keys;  // QZPORT_KEYS, or none
};

const Case kCases[] = {
    {"MorvaneByItsFolder", "KXAO", "Voskel Morvane", false, false, nullptr},
    {"LunvaneThroughTheLibraryRoot", "KXBO", "Voskel Lunvane", true, false, nullptr},
    {"LunvaneWithTheOverlayCheck", "KXBO", "Voskel Lunvane", false, true, nullptr},
    {"MorvaneSoftResetOnTheFirstBoot", "KXAO", "Voskel Morvane", false, false,
     "l*f10@f20#0,r*f10@f20#0,start*f10@f20#0,select*f10@f20#0"},
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class Boot : public testing::TestWithParam<Case> {};

TEST_P(Boot, LoadsOverlaysTenAndElevenAndLeavesAnErasedSave) {
  const Case &c = GetParam();
  std::string tmp = NewTempDir("qzm1boot");
  ASSERT_FALSE(tmp.empty());
  std::vector<std::string> env = {"QZPORT_EXIT_FRAME=120", "QZPORT_OVL_LOG=1"};
  const std::string game = qztest::CopyKitGame(Kit(""), c.code, c.title, c.root, tmp, &env);
  if (c.check) env.push_back("QZPORT_OVL_CHECK=1");
  if (c.keys) env.push_back(std::string("QZPORT_KEYS=") + c.keys);
  ChildResult r = RunProgram(KitProgram(), env, tmp);
  const std::string &out = r.out;
  EXPECT_EQ(r.Code(), 0) << out;
  const std::string map = Kit(std::string("/") + c.code + ".map");
  EXPECT_NE(out.find(std::string("assets: ") + c.code + ": " + std::to_string(qztest::KitTableRows(map)) + " tables"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(std::string("qzport: game: ") + c.title + "\n"), std::string::npos) << out;
  size_t ten = out.find("load ov010"), eleven = out.find("load ov011");
  ASSERT_NE(ten, std::string::npos) << out;
  EXPECT_NE(eleven, std::string::npos) << out;
  EXPECT_LT(ten, eleven) << out;
  // The boot sequence: the boot screens, the demo's three parts, then the
  // title, which waits with overlay 88 in.
  EXPECT_NE(out.find("qzport: state: frame=120 ovl=10,11,88\n"), std::string::npos) << out;
  EXPECT_NE(out.find("qzport: exit-frame 120\n"), std::string::npos) << out;
  if (c.check) {
    EXPECT_GE(qztest::CountOf(out, "ovl-check:"), 2u) << out;
    EXPECT_EQ(qztest::CountOf(out, "ovl-check:"), qztest::CountOf(out, ": ok\n")) << out;
  }
  if (c.keys) {
    EXPECT_NE(out.find("(from QJL_HIDDoSoftReset)"), std::string::npos) << out;
    EXPECT_EQ(qztest::CountOf(out, "] load ov010"), 8u) << out;  // twice the boot below
  } else {
    EXPECT_EQ(out.find("reset the system"), std::string::npos) << out;
    // At start, again when the net boot puts the online device's overlays
    // 9 and 13 back, and twice as the online friend list's user data is
    // made with them in (the new save's block and the game data's copy).
    EXPECT_EQ(qztest::CountOf(out, "] load ov010"), 4u) << out;
    EXPECT_EQ(qztest::CountOf(out, "] unload ov009"), 3u) << out;
    // Each in the order ov010, ov011 out; ov009, ov013 in and out; ov010, ov011 back.
    size_t at = out.rfind("] unload ov010");
    for (const char *step : {"] unload ov011", "] load ov009", "] load ov013", "] unload ov009", "] unload ov013",
                             "] load ov010", "] load ov011"})
      EXPECT_NE(at = out.find(step, at), std::string::npos) << step << out;
    EXPECT_EQ(qztest::CountOf(out, "] load ov013"), 3u) << out;
    EXPECT_EQ(qztest::CountOf(out, "] load ov088"), 2u) << out;
    EXPECT_EQ(qztest::CountOf(out, "] load ov179"), 3u) << out;
    const size_t boot = out.find("] load ov088"), demo = out.find("] load ov179"), title = out.rfind("] load ov088");
    EXPECT_LT(boot, demo) << out;
    EXPECT_LT(out.rfind("] load ov179"), title) << out;
  }
  romfix::Bytes save = HostReadFile((game + "/save.bin").c_str());
  ASSERT_EQ(save.size(), 524288u);
  size_t erased = 0;
  for (uint8_t b : save) erased += b == 0xFF;
  EXPECT_EQ(erased, save.size());
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

INSTANTIATE_TEST_SUITE_P(Kit, Boot, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

// An edition of the kit continued from one of its saved cards ("saved" on
// zone A's grid, "saved-rail" on zone R's rail) with the menus skipped and
// the pilot given a script; the program's status and output.
struct PilotRun {
  ChildResult r;
  std::string dump;  // the map dump written at the end, if any
};

PilotRun RunPilot(const std::string &code, const std::string &card, const std::string &script,
                  std::vector<std::string> env = {}) {
  PilotRun run;
  std::string tmp = NewTempDir("qzm1pilot");
  if (tmp.empty()) return run;
  fs::copy(Kit("/game/" + code), tmp, fs::copy_options::recursive);
  fs::copy_file(Kit("/" + code + "-" + card + ".bin"), tmp + "/save.bin", fs::copy_options::overwrite_existing);
  for (const char *e : {"QZPORT_SKIPMENU=1", "QZPORT_PILOT_TIMEOUT=900"}) env.push_back(e);
  env.push_back("QZPORT_DIR=" + tmp);
  env.push_back("QZPORT_PILOT=" + script);
  run.r = RunProgram(KitProgram(), env, tmp);
  const romfix::Bytes dump = HostReadFile((tmp + "/mapdump-01-end.txt").c_str());
  run.dump.assign(dump.begin(), dump.end());
  std::error_code ec;
  fs::remove_all(tmp, ec);
  return run;
}

// The pilot plans on the running field's map: around the saved tile (8, 8)
// of zone A the dump shows the wall two tiles east, the water west, the
// two ledges south, the ice and the wall north and the saved person.
TEST(BootPilot, TheMapDumpOfZoneAShowsItsWallsWaterLedgesAndPeople) {
  const PilotRun run = RunPilot("KXAO", "saved", "Wf:5", {"QZPORT_MAPDUMP=1"});
  EXPECT_EQ(run.r.Code(), 0) << run.r.out;
  ASSERT_FALSE(run.dump.empty()) << run.r.out;
  for (const char *row : {"    4 ........#", "    5 ...N....i", "    8 .......~@..#", "    9 ........v<"})
    EXPECT_NE(run.dump.find(row), std::string::npos) << row << "\n" << run.dump;
  EXPECT_NE(run.dump.find("map: KMV zone 7 player 8,8"), std::string::npos) << run.dump;
  EXPECT_NE(run.dump.find("N uid 0 at 3,5"), std::string::npos) << run.dump;
  EXPECT_NE(run.dump.find("D0>z8"), std::string::npos) << "the door to zone B\n" << run.dump;
}

// Scripts the pilot runs to their end, or not: to the door and through the
// map change into zone B, in both editions; along zone R's rail; onto the
// wall east of the saved tile, which no path reaches.
struct PilotCase {
  const char *name, *edition, *card, *script;
  int code;
  const char *line;
};

const PilotCase kPilotCases[] = {
    {"MorvaneToTheDoor", "KXAO", "saved", "G:warp:8", 0, "pilot: G:warp:8 done at 4,26 zone 8"},
    {"LunvaneToTheDoor", "KXBO", "saved", "G:warp:8", 0, "pilot: G:warp:8 done at 4,26 zone 8"},
    {"AlongZoneRsRail", "KXAO", "saved-rail", "G:rail:0,4,0", 0, "pilot: G:rail:0,4,0 done at rail[0,4,0] zone 20"},
    {"OntoTheWall", "KXAO", "saved", "G:11,8", 1, "pilot: stuck: no path"},
};

void PrintTo(const PilotCase &c, std::ostream *os) { *os << c.name; }

class BootPilotScript : public testing::TestWithParam<PilotCase> {};

TEST_P(BootPilotScript, EndsWithItsStatusAndLine) {
  const PilotCase &c = GetParam();
  const PilotRun run = RunPilot(c.edition, c.card, c.script);
  EXPECT_EQ(run.r.Code(), c.code) << run.r.out;
  EXPECT_NE(run.r.out.find(c.line), std::string::npos) << run.r.out;
}

INSTANTIATE_TEST_SUITE_P(Kit, BootPilotScript, testing::ValuesIn(kPilotCases),
                         [](const testing::TestParamInfo<PilotCase> &i) { return std::string(i.param.name); });

// The story log follows a cheat's flag change.
TEST(BootPilot, TheStoryLogPrintsTheFlagACheatSets) {
  const PilotRun run = RunPilot("KXAO", "saved", "X:flag:300:1 Wf:10", {"QZPORT_STORYLOG=1"});
  EXPECT_EQ(run.r.Code(), 0) << run.r.out;
  EXPECT_NE(run.r.out.find("cheat: flag 0x12c was 0, set to 1"), std::string::npos) << run.r.out;
  EXPECT_NE(run.r.out.find("story: flag 0x012c 0 -> 1"), std::string::npos) << run.r.out;
}

} // namespace
