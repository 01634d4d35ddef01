// The boot milestone: the kit program starts each edition from the kit by
// its own road, comes up to the intro on overlay 60, runs a pass per two
// vertical blanks and leaves an erased save; the soft-reset keys held on the
// first boot start it again with the trace going on, the sound archive and
// fonts 0, 1 and 3 held open; a save that can't be
// read stops at its error screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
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

std::string Kit(const std::string &path) { return BuildFile(E_KIT, "engine E's kit (e_kit)") + path; }

struct Case {
  const char *name;
  const char *code, *title;
  bool root;         // QZPORT_ROOT with QZPORT_GAME, else QZPORT_DIR
  const char *keys;  // QZPORT_KEYS, or none
  bool saveIsAFolder;
};

const Case kCases[] = {
    {"EmberoakByItsFolder", "KXFE", "Voskel Emberoak", false, nullptr, false},
    {"FrostvaneThroughTheLibraryRoot", "KXGE", "Voskel Frostvane", true, nullptr, false},
    {"SoftResetOnTheFirstBoot", "KXFE", "Voskel Emberoak", false,
     "l*f10@f20#0,r*f10@f20#0,start*f10@f20#0,select*f10@f20#0", false},
    {"ASaveThatIsAFolder", "KXGE", "Voskel Frostvane", false, nullptr, true},
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

using qztest::ReadTrace;
using qztest::TraceLine;

class Boot : public testing::TestWithParam<Case> {};

TEST_P(Boot, ComesUpToTheIntroAndLeavesAnErasedSave) {
  const Case &c = GetParam();
  std::string tmp = NewTempDir("qzeboot");
  ASSERT_FALSE(tmp.empty());
  const std::string trace = tmp + "/trace.txt";
  std::vector<std::string> env = {"QZPORT_EXIT_FRAME=120", "QZPORT_OVL_LOG=1", "QZPORT_KUVTRACE=" + trace};
  const std::string game = qztest::CopyKitGame(Kit(""), c.code, c.title, c.root, tmp, &env);
  if (c.keys) env.push_back(std::string("QZPORT_KEYS=") + c.keys);
  if (c.saveIsAFolder) fs::create_directories(game + "/save.bin");
  ChildResult r = RunProgram(KitProgram(), env, tmp);
  const std::string &out = r.out;
  EXPECT_EQ(r.Code(), 0) << out;
  const std::string map = Kit(std::string("/") + c.code + ".map");
  EXPECT_NE(out.find(std::string("assets: ") + c.code + ": " + std::to_string(qztest::KitTableRows(map)) + " tables"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find(std::string("qzport: game: ") + c.title), std::string::npos) << out;
  if (c.saveIsAFolder) {
    EXPECT_NE(out.find("the save data could not be read (the save-read error screen)"), std::string::npos) << out;
    EXPECT_EQ(out.find("load ov060"), std::string::npos) << out;
    std::error_code ec;
    fs::remove_all(tmp, ec);
    return;
  }
  EXPECT_NE(out.find("qzport: state: frame=120 ovl=60\n"), std::string::npos) << out;
  // The sound archive and the font archive of fonts 0, 1 and 3 came up and
  // stay open for the whole run.
  EXPECT_EQ(out.find("sound archive"), std::string::npos) << out;
  EXPECT_EQ(out.find("font "), std::string::npos) << out;
  EXPECT_NE(out.find("openfiles: now 4 peak"), std::string::npos) << out;
  EXPECT_NE(out.find("qzport: exit-frame 120\n"), std::string::npos) << out;
  if (c.keys) {
    EXPECT_NE(out.find("(from Main_ResetWhenIdle)"), std::string::npos) << out;
    EXPECT_EQ(qztest::CountOf(out, "load ov060"), 2u) << out;
  } else {
    EXPECT_EQ(out.find("reset the system"), std::string::npos) << out;
    EXPECT_EQ(qztest::CountOf(out, "load ov060"), 1u) << out;
  }
  romfix::Bytes save = HostReadFile((game + "/save.bin").c_str());
  ASSERT_EQ(save.size(), 524288u);
  size_t erased = 0;
  for (uint8_t b : save) erased += b == 0xFF;
  EXPECT_EQ(erased, save.size());

  // One trace line a frame wait, none lost across the reset; the loop waits
  // twice a pass, so the V-blanks since the last wait read 0 and 1 by turns.
  std::vector<TraceLine> lines = ReadTrace(trace);
  ASSERT_GE(lines.size(), 119u);
  size_t restarts = 0, turns = 0;
  for (size_t i = 1; i < lines.size(); i++) {
    if (lines[i].frame < lines[i - 1].frame) {
      restarts++;
      continue;
    }
    EXPECT_EQ(lines[i].vblank, lines[i - 1].vblank + 1) << i;
    EXPECT_EQ(lines[i].frame, lines[i - 1].frame + 1) << i;
    turns += lines[i].counter == (lines[i - 1].counter ^ 1u);
  }
  EXPECT_EQ(restarts, c.keys ? 1u : 0u);
  EXPECT_GE(turns, lines.size() - 4) << "the intro steps once per two vertical blanks";
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

INSTANTIATE_TEST_SUITE_P(Kit, Boot, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

} // namespace
