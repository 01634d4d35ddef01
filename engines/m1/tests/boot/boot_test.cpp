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

} // namespace
