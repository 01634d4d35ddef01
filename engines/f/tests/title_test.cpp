// The opening and the title through the engine's own start and loop: the
// opening plays to the title with its intro, a skip after scene 1's first
// fade brings the title up without it, the title's keys lead on to the
// notice and the main menu's new game, to the erase or, idle, back to the
// opening.
#include <filesystem>
#include "f/title.h"

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "g3d/g3d_glb.h"
#include "g3d/g3d_staging.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "qvssnd/qvssnd_testing.h"
#include "testsupport/capture.h"

#include "f/bg_config.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/math_util.h"
#include "f/system.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "fkit.h"
#include "rtc/rtc.h"

#include "f_frames.h"
#include "g3_seen.h"
#include "g3d_resfix.h"
#include "save_fixture.h"

using namespace QZ_NS;
using romfix::Bytes;

namespace ftest {
extern bool gClockSet;
extern RTC_Time gClock;
extern u32 gAsserts;
extern bool gWatchMessages;
extern std::vector<std::pair<u32, u32>> gMessages;
}  // namespace ftest

// The species of the creature sprites made while a case watches.
static bool gWatchSpecies = false;
static std::vector<u16> gSpecies;
extern "C" void __real__ZN3kov25BuildVoskelSpriteTemplateEPNS_20VoskelSpriteTemplateEthhhhj(VoskelSpriteTemplate *, u16,
                                                                                            u8, u8, u8, u8, u32);
extern "C" void __wrap__ZN3kov25BuildVoskelSpriteTemplateEPNS_20VoskelSpriteTemplateEthhhhj(
    VoskelSpriteTemplate *t, u16 species, u8 gender, u8 face, u8 shiny, u8 form, u32 personality) {
  if (gWatchSpecies) gSpecies.push_back(species);
  __real__ZN3kov25BuildVoskelSpriteTemplateEPNS_20VoskelSpriteTemplateEthhhhj(t, species, gender, face, shiny, form,
                                                                               personality);
}

namespace f_title_test {

class Title : public ftest::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    // The messages, the title's and the opening's pictures.
    for (const char *archive : {"a/0/0/4", "a/0/1/4", "a/0/2/6", "a/0/4/8", "a/0/6/1", "a/0/6/5", "a/1/1/7", "a/1/2/8"}) UseKitFile(archive);
    ftest::gFrames = 0;
    ftest::gFrameHook = [](u32) {};
    BeforeStartUp();
    VantorStartUp();
  }
  // What a case puts in place before the game starts.
  virtual void BeforeStartUp() {}
  void ToTheEraseScreen();
  static std::string TapUntilReset(const std::vector<u32> &keys);
  void TearDown() override {
    ftest::gWatchMessages = false;
    ftest::gFrameHook = nullptr;
    qvssndtest::UseDriver();
    SaveTest::TearDown();
  }
  // The main engine's first blend coefficient, and its two targets.
  static u32 MainBlend() { return GXi_Reg16(GX_REG_BLDALPHA) & 0x1F; }
  static u32 MainBlendTargets() { return GXi_Reg16(GX_REG_BLDCNT) & 0x3F3F; }
  static u32 SubBg0Shown() { return (GXi_DispCnt(GX_REG_SUB) >> 8) & 1; }
  static bool InOpening() { return HeapExp_FndGetTotalFreeSize(HEAP_OPENING) != 0; }
  static bool InTitle() { return HeapExp_FndGetTotalFreeSize(HEAP_TITLE) != 0; }
  // Main loop passes until `done` holds, at most `max`; the passes run, or
  // max + 1 when it never held.
  static u32 PassUntil(const std::function<bool()> &done, u32 max) {
    for (u32 n = 0; n <= max; n++) {
      if (done()) return n;
      MainLoopPass();
    }
    return max + 1;
  }
  // One pass with `keys` newly pressed, then released.
  static void Tap(u32 keys) {
    Press(keys);
    MainLoopPass();
    Press(0);
  }
};

TEST_F(Title, TheOpeningPlaysToItsEndWithASeedOfItsOwnThenTheTitleWithItsIntro) {
  const u32 seed = LCRNG_GetSeed();
  ASSERT_EQ(PassUntil(InOpening, 2), 1u);
  EXPECT_EQ(LCRNG_GetSeed(), 0u);
  // A or Start before scene 1's picture has faded out does nothing.
  Tap(PAD_BUTTON_A);
  EXPECT_TRUE(InOpening());
  const u32 passes = PassUntil([] { return !InOpening(); }, 3000);
  // The counter reaches 2430 before the opening ends.
  EXPECT_GE(passes, 2430u);
  EXPECT_LE(passes, 2440u);
  EXPECT_EQ(LCRNG_GetSeed(), seed);
  EXPECT_EQ(gSystem.titleScreenFirstRun, 1u);
  ASSERT_LE(PassUntil(InTitle, 3), 3u);
  // The intro takes the flag and runs on the lower screen.
  MainLoopPass();
  MainLoopPass();
  EXPECT_EQ(gSystem.titleScreenFirstRun, 0u);
  EXPECT_EQ(gSystem.mainScreenOnBottom, 1);
  // The intro plays its course (about ten seconds) before the press-start
  // line shows; then A counts at once, with no lockout.
  const u32 intro = PassUntil([] { return SubBg0Shown() != 0; }, 1000);
  EXPECT_GE(intro, 560u);
  EXPECT_LE(intro, 640u);
  Tap(PAD_BUTTON_A);
  EXPECT_LE(PassUntil([] { return PortOvl_IsLoaded(57); }, 100), 100u);
}

TEST_F(Title, ASkipAfterTheFirstFadeEndsTheOpeningAndTheTitleComesUpWithoutItsIntro) {
  // Scene 1's first picture (main BG1 over BG3) fades in over 96 frames,
  // holds, and fades out over 64 from frame 115.
  ASSERT_LE(PassUntil([] { return MainBlend() == 16; }, 110), 110u);
  EXPECT_EQ(MainBlendTargets(), 2u | 8u << 8);
  ASSERT_LE(PassUntil([] { return MainBlend() == 1; }, 120), 120u);
  // Not yet skippable: the key is not remembered either.
  Tap(PAD_BUTTON_START);
  EXPECT_TRUE(InOpening());
  ASSERT_LE(PassUntil([] { return MainBlend() == 0; }, 10), 10u);
  EXPECT_TRUE(InOpening());
  Tap(PAD_BUTTON_START);
  EXPECT_EQ(gSystem.titleScreenFirstRun, 0u);
  ASSERT_LE(PassUntil([] { return !InOpening(); }, 2), 2u);
  ASSERT_LE(PassUntil(InTitle, 3), 3u);
  MainLoopPass();  // the load; keys are ignored for 30 frames
  for (u32 i = 0; i < 30; i++) Tap(PAD_BUTTON_A);
  EXPECT_TRUE(InTitle());
  // The press-start line (sub BG0) shows 16 frames of each 32.
  u32 shown = 0, flips = 0, before = SubBg0Shown();
  for (u32 i = 0; i < 64; i++) {
    MainLoopPass();
    shown += SubBg0Shown();
    flips += SubBg0Shown() != before;
    before = SubBg0Shown();
  }
  EXPECT_EQ(shown, 32u);
  EXPECT_EQ(flips, 4u);
  // After 901 idle frames the line goes, the screen fades to white and the
  // title goes back to the opening, with its intro next time.
  // 901 idle frames, one to start the fade, six of it, one to release the
  // graphics and one to leave.
  EXPECT_EQ(PassUntil([] { return !InTitle(); }, 1000) + 64, 901u + 1 + 6 + 1 + 1);
  EXPECT_EQ(SubBg0Shown(), 0u);
  EXPECT_EQ(gSystem.titleScreenFirstRun, 1u);
  EXPECT_LE(PassUntil(InOpening, 2), 2u);
}

TEST_F(Title, TheIntroSkipKeyDoesNotConfirmAndAThenStartsANewGameOnOverlay57) {
  ASSERT_LE(PassUntil([] { return false; }, 200), 201u);
  Tap(PAD_BUTTON_A);
  ASSERT_LE(PassUntil([] { return !InOpening(); }, 2), 2u);
  // This title plays its intro after all.
  gSystem.titleScreenFirstRun = 1;
  ASSERT_LE(PassUntil(InTitle, 3), 3u);
  for (u32 i = 0; i < 20; i++) MainLoopPass();
  EXPECT_EQ(gSystem.titleScreenFirstRun, 0u);
  Tap(PAD_BUTTON_A);
  for (u32 i = 0; i < 60; i++) MainLoopPass();
  EXPECT_TRUE(InTitle());
  EXPECT_FALSE(PortOvl_IsLoaded(57));
  Tap(PAD_BUTTON_START);
  EXPECT_LE(PassUntil([] { return !InTitle(); }, 100), 100u);
  EXPECT_LE(PassUntil([] { return PortOvl_IsLoaded(57); }, 10), 10u);
  EXPECT_EQ(gSystem.mainScreenOnBottom, 0);
}

TEST_F(Title, ASkipInTheMiddleOfAFlashEndsOnTheWaitingScreensBlend) {
  ASSERT_LE(PassUntil([] { return false; }, 200), 201u);
  Tap(PAD_BUTTON_A);
  ASSERT_LE(PassUntil([] { return !InOpening(); }, 2), 2u);
  gSystem.titleScreenFirstRun = 1;
  ASSERT_LE(PassUntil(InTitle, 3), 3u);
  // The flashes brighten the main screen's planes through its blend
  // register.
  const auto brightening = [] { return (GXi_Reg16(GX_REG_BLDCNT) >> 6 & 3) == 2; };
  ASSERT_LE(PassUntil(brightening, 400), 400u);
  MainLoopPass();
  Tap(PAD_BUTTON_SELECT);
  MainLoopPass();  // the music
  MainLoopPass();  // the first waiting frame
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT), 0u);
  EXPECT_EQ(GXi_Reg16(GX_REG_SUB + GX_REG_BLDCNT) & 0x3F3F, 2u | 8u << 8);
  EXPECT_EQ(GXi_Reg16(GX_REG_SUB + GX_REG_BLDALPHA), 10u | 10u << 8);
  EXPECT_TRUE(InTitle());
}

TEST_F(Title, AOrStartWinsOverTheEraseKeysHeldInTheSameFrame) {
  ASSERT_LE(PassUntil([] { return false; }, 200), 201u);
  Tap(PAD_BUTTON_A);
  ASSERT_LE(PassUntil(InTitle, 5), 5u);
  for (u32 i = 0; i < 31; i++) MainLoopPass();
  Press(PAD_BUTTON_B | PAD_BUTTON_SELECT | PAD_KEY_UP | PAD_BUTTON_START);
  EXPECT_LE(PassUntil([] { return PortOvl_IsLoaded(57); }, 100), 100u);
}

// From the title to the erase screen's first question (message 0 of bank 4).
void Title::ToTheEraseScreen() {
  ASSERT_LE(PassUntil([] { return false; }, 200), 201u);
  Tap(PAD_BUTTON_A);
  ASSERT_LE(PassUntil(InTitle, 5), 5u);
  for (u32 i = 0; i < 31; i++) MainLoopPass();
  ftest::gMessages.clear();
  ftest::gWatchMessages = true;
  Press(PAD_BUTTON_B | PAD_BUTTON_SELECT | PAD_KEY_UP | PAD_BUTTON_R);
  ASSERT_LE(PassUntil([] { return !ftest::gMessages.empty(); }, 60), 60u);
  Press(0);
  EXPECT_FALSE(PortOvl_IsLoaded(57));
}

// Keys tapped one a pass, for at most 200 passes; the reset's caller, or
// empty.
std::string Title::TapUntilReset(const std::vector<u32> &keys) {
  try {
    for (u32 k : keys) {
      for (u32 i = 0; i < 20; i++) MainLoopPass();
      Tap(k);
    }
    PassUntil([] { return false; }, 200);
  } catch (const ftest::Reset &r) {
    return r.from;
  }
  return "";
}

// Copy 0 of the main data is damaged, so copy 1 was loaded.
class DamagedSaveTitle : public Title {
 protected:
  void BeforeStartUp() override {
    Bytes file = romfix::FSaveErased();
    const Bytes older = ftest::NoiseImage(21), newer = ftest::NoiseImage(22);
    Put(&file, newer, 0, 0, 6, 6, false);
    Put(&file, newer, 0, 1, 6, 6);
    Put(&file, older, 1, 0, 5, 5);
    Put(&file, older, 1, 1, 5, 5);
    WriteSave(file);
  }
};

TEST_F(DamagedSaveTitle, TheNoticeShowsTheDamagedCopyOnDarkBlueAndWaitsForABeforeTheMainMenu) {
  ASSERT_LE(PassUntil([] { return false; }, 200), 201u);
  Tap(PAD_BUTTON_A);
  ASSERT_LE(PassUntil(InTitle, 5), 5u);
  for (u32 i = 0; i < 31; i++) MainLoopPass();
  ftest::gMessages.clear();
  ftest::gWatchMessages = true;
  Tap(PAD_BUTTON_A);
  const auto shown = [] { return !ftest::gMessages.empty(); };
  ASSERT_LE(PassUntil(shown, 100), 100u);
  EXPECT_EQ(ftest::gMessages, (std::vector<std::pair<u32, u32>>{{406, 0}}));
  EXPECT_EQ(((const u16 *)s_HW_BG_PLTT)[0], 0x6C21);
  EXPECT_EQ(((const u16 *)s_HW_DB_BG_PLTT)[0], 0x6C21);
  // The notice holds until A.
  for (u32 i = 0; i < 120; i++) MainLoopPass();
  EXPECT_FALSE(PortOvl_IsLoaded(57));
  Tap(PAD_BUTTON_A);
  EXPECT_LE(PassUntil([] { return PortOvl_IsLoaded(57); }, 100), 100u);
  EXPECT_EQ(ftest::gMessages.size(), 1u);
  EXPECT_EQ(((const u16 *)s_HW_BG_PLTT)[0], 0);
}

// Over a saved game: B to the first question, A on the first cursor (no),
// or yes and then B to the second, leave the save as it was.
class EraseAnswers : public DamagedSaveTitle, public ::testing::WithParamInterface<std::vector<u32>> {};

TEST_P(EraseAnswers, NoOrBLeavesTheSaveAndResets) {
  const Bytes before = ReadSave();
  ToTheEraseScreen();
  EXPECT_EQ(TapUntilReset(GetParam()), "EraseSaveDataApp_Exit");
  EXPECT_EQ(ReadSave(), before);
  EXPECT_EQ(ftest::gMessages.size(), GetParam().size() == 3 ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(Title, EraseAnswers,
                         ::testing::Values(std::vector<u32>{PAD_BUTTON_B}, std::vector<u32>{PAD_BUTTON_A},
                                           std::vector<u32>{PAD_KEY_UP, PAD_BUTTON_A, PAD_BUTTON_B}));

TEST_F(DamagedSaveTitle, YesTwiceOnTheEraseScreenErasesTheSaveThenResets) {
  ToTheEraseScreen();
  EXPECT_EQ(TapUntilReset({PAD_KEY_UP, PAD_BUTTON_A, PAD_KEY_UP, PAD_BUTTON_A}), "EraseSaveDataApp_Exit");
  EXPECT_EQ(ftest::gMessages, (std::vector<std::pair<u32, u32>>{{4, 0}, {4, 1}, {4, 2}}));
  EXPECT_EQ(ReadSave(), romfix::FSaveErased());
}

// The erase answered yes twice while save.bin has become a folder: the
// erase's first write fails, the save object is given up and the
// write-failure screen (bank 6's message 0, the card not answering) holds
// the game on dark blue frame after frame, with no reset.
TEST_F(DamagedSaveTitle, AnEraseThatCannotBeWrittenShowsTheWriteFailureScreen) {
  ToTheEraseScreen();
  std::filesystem::remove("save.bin");
  ASSERT_TRUE(std::filesystem::create_directory("save.bin"));
  static u32 sHeld;
  sHeld = 0;
  ftest::gFrameHook = [](u32) {
    const auto &m = ftest::gMessages;
    if (std::find(m.begin(), m.end(), std::pair<u32, u32>{6, 0}) != m.end() && ++sHeld == 120) throw ftest::Stop{};
  };
  bool held = false;
  std::string reset;
  try {
    reset = TapUntilReset({PAD_KEY_UP, PAD_BUTTON_A, PAD_KEY_UP, PAD_BUTTON_A});
  } catch (const ftest::Stop &) {
    held = true;
  }
  ftest::gFrameHook = [](u32) {};
  EXPECT_EQ(reset, "");
  EXPECT_TRUE(held) << "the screen still waits 120 frames on";
  EXPECT_EQ(ftest::gMessages, (std::vector<std::pair<u32, u32>>{{4, 0}, {4, 1}, {4, 2}, {6, 0}}));
  EXPECT_EQ(((const u16 *)s_HW_BG_PLTT)[0], 0x6C21);
  EXPECT_EQ(((const u16 *)s_HW_DB_BG_PLTT)[0], 0x6C21);
  EXPECT_EQ(SaveData_Ptr(), nullptr) << "the save object is given up";
  EXPECT_TRUE(std::filesystem::is_directory("save.bin"));
  std::filesystem::remove("save.bin");
}

// Archive 48 with the title's 3D members: the creature (1) and its two
// animations (0, 2), model B (16) with two looping ones (18, 17) and model
// A (19) with two that play once (21, 20); no pictures.
romfix::Bytes TitleModels() {
  std::vector<romfix::Bytes> members(28);
  for (u32 m : {1u, 16u, 19u})
    members[m] = g3dfix::Bmd0({g3dfix::Model("m" + std::to_string(m), {"root"}, {g3dfix::Material("mat")})});
  for (u32 m : {0u, 2u, 17u, 18u, 20u, 21u})
    members[m] = g3dfix::AnimFile(0x30414D42, {{"mat", 'M', 0, (u16)(4 + m % 5)}});  // "BMA0"
  return romfix::Varc(members);
}

TEST_F(Title, TheIntroAndTheWaitingScreenDrawTheirModelsEveryFrame) {
  ASSERT_TRUE(romfix::WriteFile("a/0/4/8", TitleModels()));
  ASSERT_LE(PassUntil([] { return false; }, 200), 201u);
  Tap(PAD_BUTTON_A);
  ASSERT_LE(PassUntil([] { return !InOpening(); }, 2), 2u);
  gSystem.titleScreenFirstRun = 1;
  ASSERT_LE(PassUntil(InTitle, 3), 3u);
  // Per frame: the drawn lists (46), the matrix pushes around the intro's
  // models (6) and the buffer swaps (37).
  enum : u32 { kList = 46, kPush = 6, kSwap = 37 };
  auto frame = [] {
    ftest::G3SeenMessages().clear();
    MainLoopPass();
    QVS_G3dGeFlushBuffer();
    PORT_QvsG3Flush();
    std::map<u32, u32> n;
    for (const auto &m : ftest::G3SeenMessages()) n[m.type]++;
    return n;
  };
  frame();  // the load draws nothing
  for (u32 i = 0; i < 60; i++) {
    std::map<u32, u32> n = frame();
    EXPECT_GE(n[kList], 1u) << i;
    EXPECT_EQ(n[kPush], 1u) << i;
    EXPECT_EQ(n[kSwap], 1u) << i;
  }
  for (u32 i = 0; i < 600; i++) frame();
  // The waiting screen: the creature alone.
  for (u32 i = 0; i < 40; i++) {
    std::map<u32, u32> n = frame();
    EXPECT_GE(n[kList], 1u) << i;
    EXPECT_EQ(n[kPush], 0u) << i;
    EXPECT_EQ(n[kSwap], 1u) << i;
  }
  EXPECT_TRUE(InTitle());
  EXPECT_EQ(gSystem.mainScreenOnBottom, 1);
}

// The opening's middle scene through the opening's own loop. Its frames
// are told apart by the registers it writes: the swap to the lower screen
// at the V-blank after frame 944, the parallax windows at frame 1600 and
// the slide's windows at 1860.
u32 MainWindow0V() { return GXi_Reg16(GX_REG_WIN0V); }
u32 SubWindow1H() { return GXi_Reg16(GX_REG_SUB + GX_REG_WIN1H); }
u32 VisibleWindows(u32 engine) { return GXi_DispCnt(engine) >> 13 & 7; }
// The 9-bit vertical scroll of main BG n.
u32 MainBgY(u32 n) { return GXi_Reg32(GX_REG_BG0OFS + 4 * n) >> 16 & 0x1FF; }

TEST_F(Title, TheMiddleSceneChangesSidesOnItsFramesAndScrollsItsParallaxLayers) {
  ASSERT_EQ(PassUntil(InOpening, 2), 1u);
  std::vector<std::pair<u32, u8>> sides;
  u32 parallax = 0, slide = 0, slideMainWindow = 0, y1 = 0, y2 = 0;
  for (u32 pass = 1; InOpening() && pass < 3000; pass++) {
    MainLoopPass();
    if (sides.empty() ? gSystem.mainScreenOnBottom != 0 : gSystem.mainScreenOnBottom != sides.back().second)
      sides.push_back({pass, gSystem.mainScreenOnBottom});
    if (!parallax && MainWindow0V() == (32u << 8 | 159) && VisibleWindows(0) == 1) parallax = pass;
    if (!slide && SubWindow1H() == (1u << 8 | 0) && VisibleWindows(GX_REG_SUB) == 3) {
      slide = pass;
      slideMainWindow = MainWindow0V();
    }
    if (parallax && pass == parallax + 100) {
      y1 = MainBgY(1);
      y2 = MainBgY(2);
    }
  }
  EXPECT_FALSE(InOpening());
  // Below from 944, above for the panels, below and above again around the
  // second creature, and below at the end, as scene 3 takes it.
  ASSERT_EQ(sides.size(), 5u);
  for (u32 i = 0; i < 5; i++) EXPECT_EQ(sides[i].second, (i + 1) % 2) << i;
  for (u32 i = 1; i < 5; i++) EXPECT_GT(sides[i].first, sides[i - 1].first);
  EXPECT_EQ(parallax - sides[0].first, 1600u - 944u);
  EXPECT_EQ(slide - sides[0].first, 1860u - 944u);
  EXPECT_EQ(slideMainWindow, 0u << 8 | 136);
  EXPECT_GT(sides[1].first, slide);
  // A hundred frames of parallax: BG1 up by 272 a frame and BG2 by 640
  // from 256, both in 1/4096 of a pixel.
  EXPECT_EQ(y1, (u32)(-(100 * 272 >> 12)) & 0x1FF);
  EXPECT_EQ(y2, (u32)(-((0x100000 + 100 * 640) >> 12)) & 0x1FF);
}

// A skip tears the scene down in the frame it comes in, from any of its
// arrangements, with the city, the parallax, the panels or a slide on the
// screens, and the title comes up as after any skip, with no check failed.
TEST_F(Title, ASkipInAnyStateOfTheMiddleSceneEndsItAtOnceWithItsWindowsOff) {
  for (u32 frame : {700u, 1000u, 1450u, 1700u, 1870u, 1990u, 2100u, 2200u}) {
    SCOPED_TRACE(frame);
    TearDown();
    SetUp();
    ASSERT_EQ(PassUntil(InOpening, 2), 1u);
    ASSERT_LE(PassUntil([] { return false; }, frame - 1), frame);
    ASSERT_TRUE(InOpening());
    ftest::gAsserts = 0;
    Tap(PAD_BUTTON_A);
    EXPECT_EQ(VisibleWindows(0), 0u);
    EXPECT_EQ(VisibleWindows(GX_REG_SUB), 0u);
    ASSERT_LE(PassUntil([] { return !InOpening(); }, 1), 1u);
    EXPECT_EQ(ftest::gAsserts, 0u);
    ASSERT_LE(PassUntil(InTitle, 3), 3u);
    for (u32 i = 0; i < 40; i++) MainLoopPass();
    EXPECT_TRUE(InTitle());
  }
}

// The city's command lists, frame by frame, from the kit's three sets (two
// models, six, one): drawn from frame 944 (the swap to the lower screen),
// not while a set loads; the middle set under fog and BG1's blend. The
// particles of frame 700 have ended by then.
TEST_F(Title, TheCityDrawsEachSetsModelsFromFrame944WithFogOverTheMiddleSet) {
  ASSERT_EQ(PassUntil(InOpening, 2), 1u);
  std::vector<u32> lists = {0};
  std::vector<u32> fog = {0}, blend = {0};
  u32 first = 0;
  for (u32 pass = 1; pass < 1800; pass++) {
    ftest::G3SeenMessages().clear();
    MainLoopPass();
    QVS_G3dGeFlushBuffer();
    PORT_QvsG3Flush();
    u32 bytes = 0;
    for (const auto &m : ftest::G3SeenMessages())
      if (m.type == 46) bytes += m.listLength;
    lists.push_back(bytes);
    fog.push_back(GXi_Reg16(GX_REG_DISP3DCNT) >> 7 & 1);
    blend.push_back(MainBlendTargets());
    if (!first && gSystem.mainScreenOnBottom) first = pass;
  }
  ASSERT_NE(first, 0u);
  const auto at = [&](u32 frame) { return first + frame - 944; };
  const u32 model = lists[first] / 2;
  ASSERT_GT(model, 0u);
  EXPECT_EQ(lists[first], 2 * model);
  EXPECT_EQ(lists[at(1100)], 2 * model);
  for (u32 f : {1191u, 1192u, 1193u}) EXPECT_EQ(lists[at(f)], 0u) << f;
  EXPECT_EQ(lists[at(1194)], 6 * model);
  EXPECT_EQ(lists[at(1300)], 6 * model);
  EXPECT_EQ(lists[at(1450)], model);
  EXPECT_EQ(fog[at(1190)], 0u);
  EXPECT_EQ(fog[at(1300)], 1u);
  EXPECT_EQ(fog[at(1450)], 0u);
  EXPECT_EQ(blend[at(1300)], 2u | (1u | 32u) << 8);
}

// The showcase's two creatures by the clock: from entry second mod 3 up
// the table when hour x minute + second is odd, down it when even.
TEST_F(Title, TheShowcasesTwoCreaturesFollowTheClock) {
  struct Case {
    RTC_Time clock;
    u32 first, second;
  };
  const Case cases[] = {{{1, 2, 0}, 0, 2}, {{1, 1, 0}, 0, 1}, {{0, 0, 5}, 2, 0}, {{3, 7, 58}, 1, 2}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.clock.second);
    TearDown();
    SetUp();
    ftest::gClock = c.clock;
    ftest::gClockSet = true;
    gSpecies.clear();
    gWatchSpecies = true;
    PassUntil([] { return gSpecies.size() >= 2; }, 600);
    gWatchSpecies = false;
    ftest::gClockSet = false;
    EXPECT_EQ(gSpecies, (std::vector<u16>{(u16)fkit::kShowcaseSpecies[c.first], (u16)fkit::kShowcaseSpecies[c.second]}));
  }
}

// Each row opens main window 0's outside to BG0 and the sprites and closes
// it to the sprites once its bursts have ended; the second row waits for
// frame 2130 however early the first ends, and no check fails on the way.
TEST_F(Title, TheShowcasesRowsOpenTheirWindowsInTurnTheSecondNotBefore2130) {
  ASSERT_EQ(PassUntil(InOpening, 2), 1u);
  ASSERT_LE(PassUntil([] { return false; }, 9), 10u);  // past scene 1's music
  ftest::gAsserts = 0;
  u32 swap = 0;
  std::vector<std::pair<u32, u32>> outside;  // pass, main window outside planes
  for (u32 pass = 11; InOpening() && pass < 3000; pass++) {
    MainLoopPass();
    if (!swap && gSystem.mainScreenOnBottom) swap = pass;
    const u32 planes = GXi_Reg16(GX_REG_WINOUT) & 0x3F;
    if (outside.empty() || outside.back().second != planes) outside.push_back({pass, planes});
  }
  std::vector<std::pair<u32, u32>> rows;
  for (const auto &o : outside)
    if (o.second == (1u | 16u | 32u) || o.second == (16u | 32u)) rows.push_back(o);
  ASSERT_GE(rows.size(), 4u);
  // Drop the parallax's window (BG0 and sprites, opened at frame 1600).
  while (rows.size() > 4) rows.erase(rows.begin());
  EXPECT_EQ(rows[0].second, 1u | 16u | 32u);
  EXPECT_EQ(rows[1].second, 16u | 32u);
  EXPECT_EQ(rows[2].second, 1u | 16u | 32u);
  EXPECT_EQ(rows[3].second, 16u | 32u);
  // Six frames of zoom, a frame to start the bursts, their eight frames or
  // more.
  EXPECT_GE(rows[1].first - rows[0].first, 6u + 8u);
  EXPECT_GE(rows[2].first - swap, 2130u - 944u);
  EXPECT_EQ(ftest::gAsserts, 0u);
}

}  // namespace f_title_test

namespace f_title_test {

// The objects an engine's OAM shows after the last V-blank: their top-left
// corners; unused entries sit below the screen.
struct Obj {
  s32 x, y;
  bool affine;
};
std::vector<Obj> ShownObjs(bool sub) {
  const u16 *oam = (const u16 *)(sub ? s_HW_DB_OAM : s_HW_OAM);
  std::vector<Obj> objs;
  for (u32 i = 0; i < 128; i++) {
    const u16 a0 = oam[4 * i], a1 = oam[4 * i + 1];
    const bool affine = a0 >> 8 & 1;
    const s32 y = a0 & 0xFF, x = a1 & 0x1FF;
    if ((!affine && (a0 >> 9 & 1)) || y >= 192) continue;
    objs.push_back({x >= 256 ? x - 512 : x, y, affine});
  }
  return objs;
}

// The opening's sprites frame by frame through its own loop: scene 1's
// two bursts of three spawns of three, each sparkle falling 3 pixels a
// frame onto the lower screen; scene 2's twinkles on the lower screen,
// never more than two pairs; the two slides stopping at 176 and 80; the
// spinning pair moving apart and the banners scrolling 16 pixels a frame
// in opposite directions on the two screens.
TEST_F(Title, TheOpeningsSparklesTwinklesSlidesAndBannersMoveOnTheirFrames) {
  ASSERT_EQ(PassUntil(InOpening, 2), 1u);
  std::vector<std::vector<Obj>> mains = {{}}, subs = {{}};
  for (u32 pass = 1; InOpening() && pass < 3000; pass++) {
    MainLoopPass();
    mains.push_back(ShownObjs(false));
    subs.push_back(ShownObjs(true));
  }
  ASSERT_GT(mains.size(), 2430u);
  const auto shown = [&](u32 p) { return mains[p].size() + subs[p].size(); };
  // Scene 1: the bursts, their spawns four frames apart.
  std::vector<std::pair<u32, size_t>> changes;
  for (u32 p = 1; p < 500; p++)
    if (shown(p) != shown(p - 1)) changes.push_back({p, shown(p)});
  ASSERT_GE(changes.size(), 6u);
  EXPECT_EQ(changes[0].second, 3u);
  EXPECT_EQ(changes[1], std::make_pair(changes[0].first + 4, (size_t)6));
  EXPECT_EQ(changes[2], std::make_pair(changes[0].first + 8, (size_t)9));
  u32 second = 0, most = 0;
  for (u32 p = changes[2].first; p < 500; p++) {
    most = std::max(most, (u32)shown(p));
    if (!second && shown(p) == 3 && shown(p - 1) == 0) second = p;
  }
  EXPECT_EQ(most, 9u);
  EXPECT_EQ(second - changes[0].first, 105u);
  const u32 p0 = changes[0].first;
  ASSERT_EQ(mains[p0 + 1].size(), 3u);
  for (u32 i = 0; i < 3; i++) {
    EXPECT_EQ(mains[p0 + 1][i].x, mains[p0][i].x);
    EXPECT_EQ(mains[p0 + 1][i].y, mains[p0][i].y + 3);
    // From x 64-191, y 64-127, less the cell's half.
    EXPECT_GE(mains[p0][i].x, 56);
    EXPECT_LE(mains[p0][i].x, 183);
  }
  // Scene 2's twinkles: new pairs every four frames, each for eight.
  u32 twinkling = 0;
  for (u32 p = 550; p < 950; p++) {
    EXPECT_TRUE(mains[p].empty()) << p;
    EXPECT_LE(subs[p].size(), 4u) << p;
    twinkling += !subs[p].empty();
    for (const Obj &o : subs[p]) {
      EXPECT_GE(o.x, 2);
      EXPECT_LE(o.x, 225);
      EXPECT_GE(o.y, 250 - 192 - 8);
      EXPECT_LE(o.y, 305 - 192 - 8);
    }
  }
  EXPECT_GT(twinkling, 390u);
  // The slides: both held at their stops together, then gone.
  const auto has = [](const std::vector<Obj> &objs, s32 x, s32 y) {
    for (const Obj &o : objs)
      if (o.x == x && o.y == y) return true;
    return false;
  };
  u32 held = 0, last = 0;
  for (u32 p = 1400; p < 1700; p++) {
    if (has(mains[p], 176 - 8, 104) && has(mains[p], 80 - 8, 104)) held++, last = p;
  }
  EXPECT_GT(held, 50u);
  EXPECT_FALSE(has(mains[last + 20], 176 - 8, 104));
  // The spinning pair, affine, one pixel a frame apart.
  u32 spinning = 0;
  for (u32 p = 1860; p < 2000; p++) {
    if (mains[p].size() != 1 || subs[p].size() != 1 || !mains[p][0].affine || !mains[p - 1].size() ||
        !mains[p - 1][0].affine)
      continue;
    spinning++;
    EXPECT_EQ(mains[p][0].x - mains[p - 1][0].x, 1) << p;
    EXPECT_EQ(subs[p][0].x - subs[p - 1][0].x, -1) << p;
  }
  EXPECT_GT(spinning, 20u);
  // The banners; a few frames place them anew as the screens change sides.
  u32 scrolled = 0, placed = 0;
  for (u32 p = 1990; p < 2250; p++) {
    if (mains[p].size() != 1 || subs[p].size() != 1 || mains[p - 1].size() != 1 || subs[p - 1].size() != 1 ||
        mains[p][0].affine || mains[p - 1][0].affine)
      continue;
    const s32 dm = (mains[p][0].x - mains[p - 1][0].x + 512) % 256, ds = (subs[p][0].x - subs[p - 1][0].x + 512) % 256;
    if (dm == 0 && ds == 0) continue;
    EXPECT_EQ(dm + ds, 256) << p;
    (dm == 16 || dm == 240 ? scrolled : placed)++;
  }
  EXPECT_GT(scrolled, 100u);
  EXPECT_LE(placed, 4u);
}

}  // namespace f_title_test
