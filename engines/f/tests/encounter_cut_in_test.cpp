// The trainer, villain, frontier and double battles' entries run from a
// field task on the kit's saved game, through the engine's own start and
// loop, as the scripts start them: each ends its caller's wait once, draws
// the archive's cut-in, pulls the camera as it says and gives back its
// heap, H-blank slots, window and mosaic. The window painters they share
// paint what lies on the screen only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_vram.h"
#include "hw/sim_hw.h"

#include "f/application.h"
#include "f/bg_config.h"
#include "f/camera.h"
#include "f/encounter.h"
#include "f/encounter_sprites.h"
#include "f/field_map.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/hblank_system.h"
#include "f/heap.h"
#include "f/main.h"
#include "f/motion_blur.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/window.h"
#include "f/window_fill.h"

#include "f_frames.h"
#include "field_fixture.h"
#include "field_road.h"

using namespace QZ_NS;

namespace ftest {
extern u32 gAsserts;
}  // namespace ftest

namespace f_encounter_cut_in_test {

// 1.0 in fixed point with 12 fraction bits, so a pull of -500 * ONE is stored as -2048000.
constexpr FX_fx32 ONE = 4096;

// The task's environment. It lives on the test's stack, so the task has to finish before the
// record goes out of scope.
struct EffectRun {
  u32 state;
  s32 effectId;
  u32 ended;  // times the task came back from the effect
};

// The first call starts the effect and returns FALSE to stay alive; the next one comes when the
// effect hands control back, and TRUE then ends the task. An effect that resumed its caller twice
// would show as ended == 2.
BOOL RunEffect(FieldTask *task) {
  auto *run = (EffectRun *)FieldTask_GetEnv(task);
  if (run->state == 0) {
    FieldTransition_StartEncounterEffect(task, run->effectId, 3);
    run->state = 1;
    return FALSE;
  }
  run->ended++;
  return TRUE;
}

// Whether a main sprite palette holds colours 1-15 of `colour`.
template <typename F> bool SpritePaletteHolds(F colour) {
  // Each of the 16 palettes takes 32 bytes, two to a colour, so colour 3 of palette 2 is at byte 2
  // * 32 + 3 * 2 = 70. Colour 0 is skipped, being transparent for sprites.
  for (u32 slot = 0; slot < 16; slot++) {
    bool all = true;
    for (u32 i = 1; i < 16 && all; i++) {
      u16 c;
      std::memcpy(&c, s_HW_OBJ_PLTT + slot * 32 + i * 2, 2);
      all = c == colour(i);
    }
    if (all) return true;
  }
  return false;
}
// Searches the palettes for kit member p's colours, so the test needn't know which slot the entry
// was given.
bool CutInPaletteLoaded(u32 p) {
  return SpritePaletteHolds([p](u32 i) { return fkit::KitCutInColour(p, i); });
}
// Bytes of colour 15 in both pixels in the first 192 rows of layer 3's
// full-screen window as it reached VRAM.
u32 BlackCoverBytes() {
  const u8 *chars = (const u8 *)Bg_GetCharPtr(3);
  u32 n = 0;
  // 32 by 24 tiles of 32 bytes is 24576 bytes, two pixels in each. A byte with one painted pixel
  // isn't counted, and a layer without character memory counts as 0.
  for (u32 i = 0; chars && i < 32 * 24 * 32; i++) n += chars[i] == 0xFF;
  return n;
}

// The trainer class's picture palette darkened to 2/16 toward black, as
// the palette blend makes it.
u16 Silhouette(u32 i) {
  const u16 c = fkit::KitTrainerColour(fkit::kKitLeaderClass, i);
  // Scales one 5-bit channel and puts it back in place, so nothing carries into its neighbour: 31
  // becomes 62 / 16 = 3, and anything below 8 becomes 0.
  const auto part = [c](u32 shift) { return (u32)(((c >> shift) & 31) * 2 / 16) << shift; };
  return (u16)(part(0) | part(5) | part(10));
}

class CutInRoad : public ftest::FieldScreenTest {
 protected:
  void SetUp() override {
    FieldScreenTest::SetUp();
    for (u32 a : {fkit::kMatrixArchive, fkit::kEventsArchive, fkit::kWildArchive, fkit::kInitScriptArchive,
                  fkit::kLandArchive, fkit::kEncounterDataArchive, 2u, 3u, 57u, 58u, 59u, 137u, 38u, 66u, 67u, 26u,
                  60u})
      UseKitFile(PathOf(a).c_str());
    for (const std::string &file : ftest::FieldMapKitFiles()) UseKitFile(file.c_str());
    // copy_file without options fails when the target exists, so a test has to start in a
    // directory that has no save.bin yet.
    std::filesystem::copy_file(ftest::Kit((std::string("/") + fkit::kSavedGamePath).c_str()), "save.bin");
  }
  // Boots the engine, queues the continue application and runs the main loop until the field map
  // is up with no task on it. The result is false if that takes more than 300 passes, and the
  // first 11 passes are never accepted as ready.
  bool Continue() {
    VantorStartUp();
    InitApplication();
    EnqueueApplication(-1, &gFieldSystemContinueTemplate);
    ftest::gFrameHook = [](u32) {};
    for (u32 f = 0; f < 300; f++) {
      MainLoopPass();
      if (sFieldSystem && sFieldSystem->runningFieldMap && !sFieldSystem->task && f > 10) return true;
    }
    return false;
  }
  // Reads through the running field map's work, so it may be called only while that map is up.
  static HBlankSystem *HBlank() { return ((FieldMapWork *)sFieldSystem->fieldMapWork)->hBlankSystem; }
};

TEST_F(CutInRoad, EachEntryEndsItsCallersWaitOnceAndGivesBackWhatItTook) {
  ASSERT_TRUE(Continue());
  constexpr s32 NONE = -1;
  // The cases run one after another on the same field, so what an entry fails to give back would
  // also disturb the ones after it. A palette of NONE skips the cut-in check, and a wide slack
  // suits entries whose camera doesn't stop at an exact distance.
  struct Case {
    s32 id;
    s32 palette;          // the cut-in's palette member
    FX_fx32 pull, slack;  // the camera's distance at the end from the start, and how near
  } const cases[] = {
      {6, 0, -500 * ONE, 64},  {7, 0, -500 * ONE, 64},      {8, 0, -500 * ONE, 64}, {9, 0, -500 * ONE, 400 * ONE},
      {10, 0, -1000 * ONE, 64}, {11, 0, -1000 * ONE, 1000 * ONE}, {27, 0, 0, 0},        {28, 1, 0, 0},
      {29, 0, 0, 0},            {30, 0, 0, 0},                {26, NONE, -2350 * ONE, 64},
      {25, NONE, fkit::KitMythicalCameraCut(15).distance, 0},  // the last row's, not a pull
      {12, 0, 0, 0},            {18, 0, 0, 0},                {19, 0, 0, 0},  // the stamps'
      {20, 0, 0, 0},            {24, 0, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    Camera *camera = (Camera *)sFieldSystem->camera;
    ASSERT_NE(camera, nullptr);
    const FX_fx32 start = Camera_GetDistance(camera);
    const u16 fov = Camera_GetFOV(camera);
    const u32 bgBanks = GX_GetBankForBG();
    const u32 mapFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
    // Cleared for each case, or a palette left by the one before would pass for this entry's.
    std::memset(s_HW_OBJ_PLTT, 0, GX_PLTT_SIZE);
    EffectRun run{0, c.id, 0};
    FieldSystem_CreateTask(sFieldSystem, RunEffect, &run);
    // Ids 12 to 19 and 20 to 24 show the trainer's picture, first as a silhouette and then in true
    // colours; the second group alone also holds the field's drawing.
    const bool leader = c.id >= 12 && c.id <= 19, elite = c.id >= 20 && c.id <= 24;
    const u32 drawFlags = sFieldSystem->fieldMapUpdateFlags;
    bool drawn = false, dark = false, frozen = false;
    u32 frames = 0, black = 0, mosaic = 0;
    // The limit of 600 turns an effect that never ends into a failed check instead of a hang.
    for (; frames < 600 && run.ended == 0; frames++) {
      MainLoopPass();
      // The cover, mosaic, silhouette and held drawing are gone again by the end, so they are
      // sampled after each pass and the highest value, or the fact that it was seen, is kept.
      black = std::max(black, BlackCoverBytes());
      mosaic = std::max(mosaic, (u32)s_ioreg9[GX_REG_MOSAIC + 1]);
      frozen = frozen || (elite && !(sFieldSystem->fieldMapUpdateFlags & FIELD_MAP_UPDATE_DRAW));
      drawn = drawn || c.palette == NONE || CutInPaletteLoaded((u32)c.palette);
      dark = dark || ((leader || elite) && SpritePaletteHolds(Silhouette));
    }
    ASSERT_EQ(run.ended, 1u) << "the wait ends after " << frames << " frames";
    EXPECT_GT(frames, 20u) << "it ran its phases";
    EXPECT_TRUE(drawn) << "the cut-in's palette reached sprite memory";
    EXPECT_EQ(frozen, elite) << "the field's 3D drawing held while the particles draw";
    // The painted entries cover the screen black in layer 3's window: the
    // columns and the squares all of it, the fan most.
    if (c.id == 9 || c.id == 11) {
      // Every pixel of 256 by 192 at two pixels a byte, the most BlackCoverBytes can return.
      EXPECT_EQ(black, 256u * 192u / 2);
    } else if (c.id == 28) {
      EXPECT_GT(black, 256u * 192u / 4);
    }
    // The register's high byte holds the object mosaic, one nibble for each direction, so 14 both
    // ways reads as 0xEE.
    EXPECT_EQ(mosaic, c.id == 28 ? 0xEEu : 0u) << "the boss's mosaic grows to 14";
    EXPECT_EQ(sFieldSystem->fieldMapUpdateFlags, drawFlags) << "and given back";
    if (leader || elite) {
      EXPECT_TRUE(dark) << "the silhouette";
      EXPECT_TRUE(SpritePaletteHolds([](u32 i) { return fkit::KitTrainerColour(fkit::kKitLeaderClass, i); }))
          << "the true colours, unblended";
    }
    // A few more passes let any late clean-up finish, and would also show a second return to the
    // caller.
    for (u32 f = 0; f < 3; f++) MainLoopPass();
    EXPECT_EQ(run.ended, 1u);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), mapFree) << "the records, sprites and window freed";
    EXPECT_EQ(HBlank()->active, 1u) << "the H-blank system runs again";
    for (const HBlankTask &t : HBlank()->tasks) EXPECT_EQ(t.active, 0u) << "no scanline task left";
    EXPECT_EQ(GX_GetVisibleWnd(), 0u) << "no window left";
    EXPECT_EQ(s_ioreg9[GX_REG_MOSAIC + 1], 0u) << "no object mosaic left";
    // Entry 25 sets the camera from a table, so its end is an absolute distance; the others are
    // measured from where the camera started.
    if (c.id == 25) {
      EXPECT_EQ(Camera_GetDistance(camera), c.pull);
      EXPECT_EQ(Camera_GetFOV(camera), fkit::KitMythicalCameraCut(15).fieldOfView) << "all 16 rows applied";
    } else {
      EXPECT_NEAR(Camera_GetDistance(camera) - start, c.pull, c.slack);
      EXPECT_EQ(Camera_GetFOV(camera), c.id == 26 ? fov + 256 : fov);
    }
    // The blurred entries give the backgrounds their bank and display back.
    EXPECT_EQ(GX_GetBankForBG() & GX_VRAM_C, bgBanks & GX_VRAM_C);
    // Bits 16 and 17 of the display control choose the display mode; 1 draws layers and sprites, 2
    // shows a VRAM bank directly.
    EXPECT_EQ(GXi_DispCnt(0) >> 16 & 3, 1u) << "the ordinary graphics display";
    // Camera changes outlast the effect, so without this the pulls would add up from case to case.
    Camera_SetDistance(start, camera);
    Camera_SetFOV(fov, camera);
    SetColorBrightness(0x7FFF);
  }
}

// The engine writes the battle's outcome through a pointer to result, so the record must outlive
// the task, as it does on the test's stack.
struct TrainerRun {
  u32 state;
  s32 result;
  bool ended;
};

BOOL RunTrainerBattle(FieldTask *task) {
  auto *run = (TrainerRun *)FieldTask_GetEnv(task);
  // The increment comes after the comparison, so the first call alone sees 0 and starts the
  // battle; the next one finds it over.
  if (run->state++ == 0) {
    Encounter_NewVsTrainer(task, (s32)fkit::kKitCutInTrainer, 0, 0, HEAP_FIELD, &run->result);
    return FALSE;
  }
  run->ended = true;
  return TRUE;
}

// As a script starts it: the trainer's class picks the grass entry, which
// draws its cut-in before the battle, and the field comes back after.
TEST_F(CutInRoad, ATrainerBattleOpensWithItsClasssEntryAndTheFieldComesBack) {
  for (const char *file : ftest::kKitBattleScriptFiles) UseKitFile(file);
  ASSERT_TRUE(Continue());
  ftest::MakePartyStrong(SaveData_GetParty(sFieldSystem->saveData));  // the battle won on the lower screen
  std::memset(s_HW_OBJ_PLTT, 0, GX_PLTT_SIZE);
  // Starts at -1 so that the 1 expected for a win must have been written by the battle.
  TrainerRun run{0, -1, false};
  FieldSystem_CreateTask(sFieldSystem, RunTrainerBattle, &run);
  bool drawn = false, battled = false;
  for (u32 f = 0; f < 3000 && !run.ended; f++) {
    // The touch is set before the pass, so that same pass can read it.
    ftest::BattleMenuPlayer::PlayTouch();
    MainLoopPass();
    drawn = drawn || CutInPaletteLoaded(0);
    // Counted only once the cut-in has been seen, which proves the order: the field map leaves
    // after the entry has drawn.
    battled = battled || (drawn && !sFieldSystem->runningFieldMap);
  }
  ASSERT_TRUE(run.ended);
  EXPECT_TRUE(drawn) << "the entry's cut-in";
  EXPECT_TRUE(battled) << "the field map left for the battle after it";
  EXPECT_EQ(run.result, 1) << "won";
  // The task can end before the field is free again, so the loop gives it up to 300 further
  // passes.
  for (u32 f = 0; f < 300 && !(sFieldSystem->runningFieldMap && !sFieldSystem->task); f++) MainLoopPass();
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
}

// ---------------------------------------------------------------- the painters

class WindowFills : public ftest::FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    std::memset(&window_, 0, sizeof window_);
    window_.width = window_.height = 32;
    window_.pixels = pixels_.data();
    pixels_.assign(32 * 32 * 32, 0);
    // Taken after assign, which allocates the buffer. Clear fills it in place and nothing resizes
    // it later, so the pointer stays good.
    window_.pixels = pixels_.data();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x8000));
    free_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  }
  void TearDown() override {
    // Holds each test to freeing its painter's record before it ends.
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), free_);
    FieldSystemTest::TearDown();
  }
  u8 At(u32 x, u32 y) const {
    // Finds the 8 by 8 tile, then the row of 4 bytes in it, then the byte for two pixels, the left
    // one in the low nibble. Pixel (43, 10) is in tile 37, at byte 37 * 32 + 2 * 4 + 1 = 1193,
    // high nibble.
    const u8 b = pixels_[((y / 8) * 32 + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return x & 1 ? b >> 4 : b & 0xF;
  }
  // Counts pixels of one colour in a rectangle whose right and bottom edges are left out.
  u32 Painted(u8 colour, u32 x0 = 0, u32 y0 = 0, u32 x1 = 256, u32 y1 = 256) const {
    u32 n = 0;
    for (u32 y = y0; y < y1; y++)
      for (u32 x = x0; x < x1; x++) n += At(x, y) == colour;
    return n;
  }
  void Clear() { std::fill(pixels_.begin(), pixels_.end(), 0); }
  Window window_;
  std::vector<u8> pixels_;
  u32 free_ = 0;
};

TEST_F(WindowFills, TheClippedFillPaintsOnlyWhatLiesOnTheScreen) {
  // The painted counts follow from clipping to 0..256 both ways, with right and bottom excluded:
  // -5 to 5 keeps 5 by 5 = 25 pixels, and 250 to 300 keeps 6 by 6 = 36. Empty ranges and ones that
  // only touch an edge paint nothing.
  struct Case {
    int top, bottom, left, right;
    u32 painted;
  } const cases[] = {
      {10, 20, 10, 20, 100},       {-5, 5, -5, 5, 25},      {250, 300, 250, 300, 36},
      {0, 10, 0, 0, 0},            {5, 5, 0, 10, 0},        {0, 10, -20, 0, 0},
      {-20, 0, 0, 10, 0},          {256, 300, 0, 10, 0},    {0, 10, 256, 300, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.top << "," << c.bottom << "," << c.left << "," << c.right);
    Clear();
    ov5_021DE89C(&window_, c.top, c.bottom, c.left, c.right, 15);
    EXPECT_EQ(Painted(15), c.painted);
  }
}

TEST_F(WindowFills, ATrailingRectangleRisingFromBelowPaintsAGrowingColumn) {
  EncounterMovingRect *rect = ov5_021DE6A4(HEAP_FIELD_MAP);
  ASSERT_NE(rect, nullptr);
  // The position is the rectangle's centre: 312 less half of 64 gives the first top, 280, and six
  // steps to 0 move it 52 rows each. As 64 is more than 52, successive rectangles overlap and the
  // trail has no gaps.
  ov5_021DE6C4(rect, 43, 43, 312, 0, 6, &window_, 86, 64, 15);
  // Tops 280, 228, 176, 124, 72, 20, -32: the first paints nothing.
  const u32 rows[] = {0, 28, 80, 132, 184, 236, 256};
  for (u32 i = 0; i < 7; i++) {
    SCOPED_TRACE(i);
    // Six steps take seven calls, since the first paints the starting position.
    EXPECT_EQ(ov5_021DE71C(rect), i == 6);
    EXPECT_EQ(Painted(15, 43, 0, 44, 256), rows[i]) << "the trail stays";
  }
  EXPECT_EQ(Painted(15, 86, 0, 87, 256), 0u) << "86 wide from column 0";
  EXPECT_EQ(ov5_021DE71C(rect), TRUE);
  ftest::gAsserts = 0;
  // Reporting done doesn't make the record inactive, so starting it again raises the assert.
  ov5_021DE6C4(rect, 0, 0, 0, 0, 1, &window_, 8, 8, 1);
  EXPECT_EQ(ftest::gAsserts, 1u) << "started while still active";
  ov5_021DE6BC(rect);
}

TEST_F(WindowFills, FallingSquaresFillTheScreenFromTheBottomRowOnTheir49thAdvance) {
  EncounterFallingSquares *set = ov5_021DE8F8(HEAP_FIELD_MAP);
  ASSERT_NE(set, nullptr);
  ov5_021DE948(set, 1, 1, &window_, 15);
  u32 calls = 0;
  BOOL done = FALSE;
  while (!done && calls < 100) {
    done = ov5_021DE988(set);
    calls++;
    // Squares of 32 by 32 need 8 columns and 6 rows, 48 in all, to cover the screen. The first
    // call paints nothing and the second brings the first square into place, hence 49 calls.
    if (calls == 1) {
      EXPECT_EQ(Painted(15), 0u) << "the first square starts above the screen";
    }
    if (calls == 2) {
      // Block 0 in place: the bottom row's square of the table's first column.
      const u32 x = fkit::kKitColumnOrder[0] * 32u;
      EXPECT_EQ(Painted(15, x, 160, x + 32, 192), 32u * 32u);
      EXPECT_EQ(Painted(15), 32u * 32u);
    }
  }
  EXPECT_EQ(calls, 49u);
  EXPECT_EQ(Painted(15, 0, 0, 256, 192), 256u * 192u);
  // The window is 256 rows high, but the squares must stop at row 192, where the screen ends.
  EXPECT_EQ(Painted(15, 0, 192, 256, 256), 0u);
  EXPECT_EQ(ov5_021DE988(set), TRUE);
  ov5_021DE928(set);
}

TEST_F(WindowFills, TheFanPaintsTheCentreBandThenItsSectorsAndAnEqualAngleWedgeALine) {
  EncounterFan *fan = ov5_021DEBEC(HEAP_FIELD_MAP);
  ASSERT_NE(fan, nullptr);
  ov5_021DEC38(fan, 16, &window_, 15);
  // The band is already there before any advance: six rows, 93 to 98, about the screen's centre
  // line.
  EXPECT_EQ(Painted(15), 256u * 6u);
  EXPECT_EQ(Painted(15, 0, 93, 256, 99), 256u * 6u);
  u32 calls = 0;
  while (calls < 40 && !ov5_021DECB8(fan)) calls++;
  // The loop counts the calls that return FALSE, so 16 of them and the final TRUE make 17.
  EXPECT_EQ(calls, 16u) << "17 advances";
  // Next to the apex the sectors meet; far up the vertical is covered.
  EXPECT_EQ(At(128, 0), 15u);
  EXPECT_EQ(At(128, 191), 15u);
  EXPECT_EQ(At(127, 90), 15u);
  ov5_021DEC18(fan);

  Clear();
  EncounterFanWedge *wedge = ov5_021DEA80(HEAP_FIELD_MAP);
  ASSERT_NE(wedge, nullptr);
  // The wedge is set up by hand with an angle that goes from 0 to 0, so both its edges lie on the
  // same vertical line; even then each row must get one pixel, at column 128. Three steps keep the
  // first call from reporting done.
  LinearInterpolationTaskS32_Init(&wedge->angle, 0, 0, 3);
  wedge->window = &window_, wedge->colour = 15, wedge->active = 1;
  EXPECT_FALSE(ov5_021DEAC8(wedge));
  EXPECT_EQ(Painted(15), 192u) << "one pixel a row";
  EXPECT_EQ(Painted(15, 128, 0, 129, 192), 192u);
  ov5_021DEA98(wedge);
}

// The stamps' timing, without sprites to show.
TEST_F(WindowFills, StampsShowOnCalls1_4_7And10AndReportDoneFirstOnCall16) {
  EncounterStampSprites group;
  // Filled with 0xEE and not zeros, so that a field the set-up forgets to write shows up as
  // garbage in the checks.
  std::memset(&group, 0xEE, sizeof group);
  EncounterSpriteCollection none{};
  ftest::gAsserts = 0;
  ov5_021E5128(&group, &none, nullptr, 0, 0, HEAP_FIELD_MAP);
  std::vector<s32> shown;
  u32 firstDone = 0;
  // Runs past call 16 to see that done, once reported, is reported on each later call.
  for (u32 call = 1; call <= 20; call++) {
    const BOOL done = ov5_021E51B4(&group);
    shown.push_back(group.shown);
    if (done && !firstDone) firstDone = call;
    if (firstDone) {
      EXPECT_TRUE(done) << "it keeps reporting done";
    }
  }
  EXPECT_EQ(firstDone, 16u);
  // The list counts from 0, so entries 0, 3, 6 and 9 are calls 1, 4, 7 and 10; entry 2 shows that
  // the second stamp doesn't come early.
  EXPECT_EQ(shown[0], 1);
  EXPECT_EQ(shown[2], 1);
  EXPECT_EQ(shown[3], 2);
  EXPECT_EQ(shown[6], 3);
  EXPECT_EQ(shown[9], 4);
  EXPECT_EQ(group.scales[0].current, ONE);
  EXPECT_EQ(group.scales[3].current, ONE);
  ov5_021E519C(&group);
}

// ---------------------------------------------------------------- the blur

class MotionBlurs : public ftest::FieldSystemTest {
 protected:
  void SetUp() override {
    FieldSystemTest::SetUp();
    ASSERT_TRUE(Heap_Create(3, HEAP_FIELD_MAP, 0x4000));
    // The task manager works in memory the test supplies. The vector must stay unchanged while the
    // manager is in use, and TearDown clears the system's pointer to it before the fixture goes.
    after_.assign(SysTaskManager_GetRequiredSize(SYSTEM_POST_VBLANK_TASKS), 0);
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(SYSTEM_POST_VBLANK_TASKS, after_.data());
    free_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  }
  void TearDown() override {
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), free_);
    gSystem.postVBlankTaskMgr = nullptr;
    FieldSystemTest::TearDown();
  }
  // One frame as the blur sees it: the main tasks first, then those that wait for the vertical
  // blank. The blur's set-up runs in the second group, so it isn't ready until one Frame has
  // passed.
  static void Frame() {
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
  }
  static MotionBlurParams Params(s32 displayMode) {
    return {displayMode, 0, 1, 3, 2, 0, 0, 2, 5, 13, HEAP_FIELD_MAP};
  }
  // Keeps the two blend weights of the capture register, bits 0-4 for source A and bits 8-12 for
  // source B. 16 alone is A at full weight with none of B.
  static u32 CaptureWeights() { return GXi_Reg32(GX_REG_DISPCAPCNT) & 0x1F1F; }
  std::vector<u8> after_;
  u32 free_ = 0;
};

TEST_F(MotionBlurs, ABlurCopiesOnceThenBlendsEveryFrameFromTheBankItShows) {
  GX_DispOn();
  GX_DisableBankForLCDC();
  const MotionBlurParams p = Params(10);
  MotionBlur *blur = MotionBlur_New(&p);
  ASSERT_NE(blur, nullptr);
  EXPECT_EQ(CaptureWeights(), 16u) << "a plain copy first";
  EXPECT_FALSE(blur->ready);
  Frame();
  EXPECT_TRUE(blur->ready);
  EXPECT_EQ(GX_GetBankForLCDC(), (u32)GX_VRAM_C);
  EXPECT_EQ(GXi_DispCnt(0) >> 16 & 3, 2u) << "bank C shown directly";
  Frame();
  // Weights 5 and 13 come from Params; the captured picture is now mixed with the earlier one
  // instead of being a plain copy.
  EXPECT_EQ(CaptureWeights(), 5u | 13u << 8);
  MotionBlur_Delete(&blur, 1, 0, 1);
  EXPECT_EQ(blur, nullptr);
  EXPECT_EQ(GX_GetBankForLCDC(), (u32)GX_VRAM_C) << "the banks it found, and the one it showed";
  EXPECT_EQ(GXi_DispCnt(0) >> 16 & 3, 1u);
}

TEST_F(MotionBlurs, ABlurShowingNoBankMapsNoneAndOneDeletedAtOnceNeverSetsUp) {
  GX_DispOn();
  GX_DisableBankForLCDC();
  // Bank D is mapped beforehand so that both adding a bank and losing this one would change the
  // value checked.
  GX_SetBankForLCDC(GX_VRAM_D);
  const MotionBlurParams none = Params(1);
  MotionBlur *blur = MotionBlur_New(&none);
  ASSERT_NE(blur, nullptr);
  Frame();
  EXPECT_EQ(GX_GetBankForLCDC(), (u32)GX_VRAM_D) << "none more";
  MotionBlur_Delete(&blur, 1, 0, 1);
  EXPECT_EQ(GX_GetBankForLCDC(), (u32)GX_VRAM_D);

  // Deleted in the frame it was made: its set-up after the vertical blank
  // goes with it, so nothing maps bank C or shows it afterwards.
  GX_DisableBankForLCDC();
  const MotionBlurParams c = Params(10);
  blur = MotionBlur_New(&c);
  ASSERT_NE(blur, nullptr);
  MotionBlur_Delete(&blur, 1, 0, 1);
  // Two frames give a set-up task left in the queue the chance to run; the bank and display checks
  // would then fail.
  Frame();
  Frame();
  EXPECT_EQ(GX_GetBankForLCDC(), (u32)GX_VRAM_NONE);
  EXPECT_EQ(GXi_DispCnt(0) >> 16 & 3, 1u);
}

}  // namespace f_encounter_cut_in_test
