// The boot milestone: the kit program starts Ferrion from the kit's folder
// by both roads, comes up to the opening application on overlay 77, steps
// it once per two vertical blanks and leaves an erased save; the soft-reset
// keys held on the first boot start it again and the trace goes on; a
// continued game's field is seen in the window's own pictures.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit_fieldmap.h"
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

std::string Kit(const std::string &path) { return BuildFile(F_KIT, "engine F's kit (f_kit)") + path; }

struct Case {
  const char *name;
  bool root;         // QZPORT_ROOT with QZPORT_GAME, else QZPORT_DIR
  const char *keys;  // QZPORT_KEYS, or none
};

const Case kCases[] = {
    {"ByItsFolder", false, nullptr},
    {"ThroughTheLibraryRoot", true, nullptr},
    {"SoftResetOnTheFirstBoot", false, "l*f10@f20#0,r*f10@f20#0,start*f10@f20#0,select*f10@f20#0"},
};

void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

using qztest::ReadTrace;
using qztest::TraceLine;

class Boot : public testing::TestWithParam<Case> {};

TEST_P(Boot, ComesUpToTheOpeningAndLeavesAnErasedSave) {
  const Case &c = GetParam();
  std::string tmp = NewTempDir("qzfboot");
  ASSERT_FALSE(tmp.empty());
  const std::string trace = tmp + "/trace.txt";
  std::vector<std::string> env = {"QZPORT_EXIT_FRAME=120", "QZPORT_OVL_LOG=1", "QZPORT_KOVATTRACE=" + trace};
  const std::string game = qztest::CopyKitGame(Kit(""), "KXEE", "Voskel Ferrion", c.root, tmp, &env);
  if (c.keys) env.push_back(std::string("QZPORT_KEYS=") + c.keys);
  ChildResult r = RunProgram(KitProgram(), env, tmp);
  const std::string &out = r.out;
  EXPECT_EQ(r.Code(), 0) << out;
  EXPECT_NE(out.find("assets: KXEE: " + std::to_string(qztest::KitTableRows(Kit("/KXEE.map"))) + " tables"), std::string::npos) << out;
  EXPECT_NE(out.find("qzport: game: Voskel Ferrion"), std::string::npos) << out;
  EXPECT_NE(out.find("qzport: state: frame=120 ovl=77\n"), std::string::npos) << out;
  EXPECT_NE(out.find("qzport: exit-frame 120\n"), std::string::npos) << out;
  // The sound archive and the font archive of fonts 0, 1 and 3 came up and
  // stay open for the whole run.
  EXPECT_EQ(out.find("sound archive"), std::string::npos) << out;
  EXPECT_EQ(out.find("font member"), std::string::npos) << out;
  EXPECT_NE(out.find("openfiles: now 4 peak"), std::string::npos) << out;
  if (c.keys) {
    EXPECT_NE(out.find("qzport: the game reset the system (from TrySystemReset): starting again"), std::string::npos)
        << out;
    EXPECT_EQ(qztest::CountOf(out, "load ov077"), 2u) << out;
  } else {
    EXPECT_EQ(out.find("reset the system"), std::string::npos) << out;
    EXPECT_EQ(qztest::CountOf(out, "load ov077"), 1u) << out;
  }
  romfix::Bytes save = HostReadFile((game + "/save.bin").c_str());
  ASSERT_EQ(save.size(), 524288u);
  size_t erased = 0;
  for (uint8_t b : save) erased += b == 0xFF;
  EXPECT_EQ(erased, save.size());

  // One trace line a V-blank, none lost across the reset; the loop waits
  // twice an iteration, so its V-blank counter reads 0 and 1 by turns.
  std::vector<TraceLine> lines = ReadTrace(trace);
  ASSERT_GE(lines.size(), 119u);
  size_t restarts = 0, turns = 0, loadWaits = 0;
  for (size_t i = 1; i < lines.size(); i++) {
    if (lines[i].frame < lines[i - 1].frame) {
      restarts++;
      continue;
    }
    EXPECT_EQ(lines[i].vblank, lines[i - 1].vblank + 1) << i;
    // The opening's first scene waits for one V-blank of its own as it
    // loads: the loop's frame counter does not move then.
    if (lines[i].frame == lines[i - 1].frame) {
      loadWaits++;
      continue;
    }
    EXPECT_EQ(lines[i].frame, lines[i - 1].frame + 1) << i;
    if (lines[i].frame > 4) turns += lines[i].counter == (lines[i - 1].counter ^ 1u);
  }
  EXPECT_EQ(restarts, c.keys ? 1u : 0u);
  EXPECT_EQ(loadWaits, restarts + 1);
  EXPECT_GE(turns, lines.size() - 12) << "the opening steps once per two V-blanks";
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

// Start skips the opening once its first picture has faded out, A at the
// title goes through the notice and the main menu to a new game and its
// introduction: the overlays load in that order, by both roads.
TEST_P(Boot, TheTitleLeadsThroughTheMainMenuToANewGame) {
  const Case &c = GetParam();
  if (c.keys) GTEST_SKIP() << "the reset case has keys of its own";
  std::string tmp = NewTempDir("qzfboot");
  ASSERT_FALSE(tmp.empty());
  std::vector<std::string> env = {"QZPORT_EXIT_FRAME=620", "QZPORT_OVL_LOG=1",
                                  "QZPORT_KEYS=start*f4@f420#0,a*f4@f510#0"};
  const std::string game = qztest::CopyKitGame(Kit(""), "KXEE", "Voskel Ferrion", c.root, tmp, &env);
  ChildResult r = RunProgram(KitProgram(), env, tmp);
  const std::string &out = r.out;
  EXPECT_EQ(r.Code(), 0) << out;
  EXPECT_EQ(qztest::CountOf(out, "] load ov077"), 2u) << out;
  const size_t title = out.rfind("] load ov077"), menu = out.find("] load ov097"), start = out.find("] load ov057"),
               intro = out.find("] load ov073");
  ASSERT_NE(menu, std::string::npos) << out;
  ASSERT_NE(start, std::string::npos) << out;
  ASSERT_NE(intro, std::string::npos) << out;
  EXPECT_LT(title, menu);
  EXPECT_LT(menu, start);
  EXPECT_LT(start, intro);
  EXPECT_EQ(out.find("loaded already"), std::string::npos) << out;
  romfix::Bytes save = HostReadFile((game + "/save.bin").c_str());
  EXPECT_EQ(save.size(), 524288u);
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

INSTANTIATE_TEST_SUITE_P(Kit, Boot, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &i) { return std::string(i.param.name); });

} // namespace

namespace {

// The window's own pictures of a continued kit game under clear weather, by
// each renderer: the title's Start and the main menu's A continue on map
// A, whose map model lays the ground in its colour over the whole upper
// screen (the lower screen shows none of it); walking north brings the
// map's north edge into view, past which the map north of it draws nothing.
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  bool Load(const std::string &path) {
    int n = 0;
    uint8_t *p = stbi_load(path.c_str(), &width, &height, &n, 3);
    if (!p) return false;
    rgb.assign(p, p + (size_t)width * height * 3);
    stbi_image_free(p);
    return true;
  }
  // The share of the pixels in rows y0 to y1 and columns 0 to x1 (parts of
  // the picture) that show the colour, each channel within 12.
  double Share(double y0, double y1, double x1, uint16_t colour) const {
    const int want[3] = {(colour & 31) << 3, (colour >> 5 & 31) << 3, (colour >> 10 & 31) << 3};
    size_t n = 0, of = 0;
    for (int y = (int)(y0 * height); y < (int)(y1 * height); y++)
      for (int x = 0; x < (int)(x1 * width); x++, of++) {
        const uint8_t *c = &rgb[((size_t)y * width + x) * 3];
        bool same = true;
        for (int k = 0; k < 3; k++) same = same && std::abs(c[k] - want[k]) <= 12;
        n += same;
      }
    return of ? (double)n / of : 0;
  }
};

class BootIntoTheField : public testing::TestWithParam<const char *> {};

TEST_P(BootIntoTheField, TheUpperScreenShowsTheMapsGroundUpToItsEdge) {
  std::string tmp = NewTempDir("qzfshots");
  ASSERT_FALSE(tmp.empty());
  std::vector<std::string> env = {"QZPORT_EXIT_FRAME=900", "QZPORT_OVL_LOG=1", "QZPORT_FRAMERATE=unlimited",
                                  std::string("QZPORT_RENDERER=") + GetParam(),
                                  "QZPORT_KEYS=start*f4@f420#0,a*f4@f510#0,up*f150@f720"};
  const std::string game = qztest::CopyKitGame(Kit(""), "KXEE", "Voskel Ferrion", false, tmp, &env);
  ASSERT_TRUE(romfix::WriteFile(game + "/save.bin", HostReadFile(Kit(std::string("/") + fkit::kClearSavedGamePath).c_str())));
  const std::string shots = tmp + "/shots";
  fs::create_directories(shots);
  env.push_back("QZPORT_SHOTS=" + shots);
  env.push_back("QZPORT_CFGSCRIPT=f700:shot=field;f890:shot=north");
  ChildResult r = RunProgram(KitProgram(), env, tmp);
  ASSERT_EQ(r.Code(), 0) << r.out;
  const size_t field = r.out.find("] load ov005"), shot = r.out.find("qzport: shot ");
  ASSERT_NE(field, std::string::npos) << r.out;
  EXPECT_LT(field, shot) << r.out;
  EXPECT_NE(r.out.find(std::string("Renderer=") + GetParam()), std::string::npos) << r.out;
  Picture p;
  ASSERT_TRUE(p.Load(shots + "/field.png")) << r.out;
  // The screens fill the window's left half, the upper one below the menu bar.
  EXPECT_GT(p.Share(0.08, 0.48, 0.48, fkit::kKitGroundColour), 0.95) << "the ground under the camera";
  EXPECT_EQ(p.Share(0.55, 0.98, 0.48, fkit::kKitGroundColour), 0.0) << "the lower screen";
  Picture north;
  ASSERT_TRUE(north.Load(shots + "/north.png")) << r.out;
  EXPECT_EQ(north.Share(0.05, 0.15, 0.48, fkit::kKitGroundColour), 0.0) << "past the map's north edge";
  EXPECT_GT(north.Share(0.25, 0.48, 0.48, fkit::kKitGroundColour), 0.95) << "the ground up to it";
  std::error_code ec;
  fs::remove_all(tmp, ec);
}

INSTANTIATE_TEST_SUITE_P(Kit, BootIntoTheField, testing::Values("vcore", "gpu"),
                         [](const testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

} // namespace
