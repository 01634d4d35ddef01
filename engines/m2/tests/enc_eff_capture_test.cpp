// The screen-capture encounter transitions: the grid's cells and their
// order (cells, columns, spread), the ripple's drops and its fixed border,
// and a capture transition played through the kit's field with bank D
// lent to the textures only when they lacked it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "kit_field_fixture.h"
#include "m2_test.h"

#include "gx/gx_disp.h"
#include "gx/gx_vram.h"
#include "m2/enc_eff.h"
#include "m2/enc_eff_capture.h"
#include "m2/fade.h"
#include "m2/fieldmap.h"
#include "m2/main.h"
#include "m2/wipe.h"

using namespace QZ_NS;

namespace enc_eff_capture_test {

// A grid laid out as the grid event lays it, without the event.
std::unique_ptr<EncEffGridWork> Grid(const EncEffGridConfig &c) {
  // Zeroing the whole work first leaves no cell active and the activated count at 0, which the
  // tests below count up from.
  auto g = std::make_unique<EncEffGridWork>();
  std::memset(g.get(), 0, sizeof(EncEffGridWork));
  // The screen is 32 by 24 tiles, so cells of 4 by 4 give 8 columns and 6 rows, 48 cells, and
  // cells of 2 by 2 give 16 by 12, 192 cells.
  g->columns = (u16)(32 / c.cellWidth);
  g->rows = (u16)(24 / c.cellHeight);
  g->cellWidth = c.cellWidth;
  g->cellHeight = c.cellHeight;
  g->frame = c.frame;
  for (u32 i = 0; i < (u32)g->columns * g->rows; i++) g->cells[i].func = c.cell;
  // The init comes last because it works on a grid whose size and cell functions are already
  // filled in.
  if (c.init) c.init(g.get());
  return g;
}

TEST(EncEffGrid, TheCellsTurnOneAfterAnotherAndAllAreDoneOnFrameSeventyTwo) {
  auto g = Grid({4, 4, nullptr, EncEffCells_Update, EncEffCells_UpdateCell});
  ASSERT_EQ(g->columns * g->rows, 48);
  int frame = 0;
  BOOL done = FALSE;
  // The cap of 200 frames turns a grid that never reports done into a failed count below instead
  // of a hang.
  while (!done && frame < 200) {
    done = EncEffGrid_Update(g.get());
    frame++;
    if (frame <= 48) {
      EXPECT_EQ(g->activated, (u32)frame) << "one more cell a frame";
    }
  }
  // The last cell starts on frame 48 and ends its turn and a half (16 steps
  // to the wrap, 8 to the half) on its 25th call.
  EXPECT_EQ(frame, 48 + 24);
  // A full turn is 0x10000, so 16 steps of 0x1000 wrap to 0 and 8 more leave the last cell at
  // 0x8000, showing its back.
  EXPECT_EQ(g->cells[47].rotY, 0x8000);
}

TEST(EncEffGrid, ColumnsTurnLeftToRightEverySecondFrame) {
  auto g = Grid({2, 2, nullptr, EncEffColumns_Update, EncEffColumns_UpdateCell});
  ASSERT_EQ(g->columns, 16);
  ASSERT_EQ(g->rows, 12);
  for (int frame = 1; frame <= 6; frame++) {
    EncEffGrid_Update(g.get());
    // Rounds up: frames 1 and 2 expect one column, 3 and 4 two, 5 and 6 three. The newest column
    // must be active in each row and the one to its right still idle.
    const u32 columns = (u32)(frame + 1) / 2;
    for (u32 row = 0; row < 12; row++) {
      EXPECT_TRUE(g->cells[row * 16 + columns - 1].active) << frame;
      EXPECT_FALSE(g->cells[row * 16 + columns].active) << frame;
    }
  }
}

TEST(EncEffGrid, TheSpreadStartsFromItsSeedsAndTakesEachCellOnce) {
  auto g = Grid({2, 2, EncEffSpread_Init, EncEffSpread_Update, EncEffSpread_UpdateCell});
  std::vector<std::set<u32>> waves;
  std::set<u32> seen;
  for (int frame = 0; frame < 400 && g->activated < 192; frame++) {
    // The cells active before the update are kept, so that the difference afterwards is the wave
    // this frame started.
    std::vector<bool> before(192);
    for (u32 i = 0; i < 192; i++) before[i] = g->cells[i].active;
    EncEffGrid_Update(g.get());
    std::set<u32> wave;
    for (u32 i = 0; i < 192; i++)
      if (g->cells[i].active && !before[i]) wave.insert(i);
    // Frames that start nothing are left out, so waves[1] is the next group to start, however many
    // frames later that is.
    if (!wave.empty()) waves.push_back(wave);
    for (u32 c : wave) EXPECT_TRUE(seen.insert(c).second) << "cell " << c << " taken twice";
  }
  ASSERT_FALSE(waves.empty());
  // With 16 columns these are row 3 column 3, row 5 column 11 and row 9 column 5. None touches an
  // edge and no two have a neighbour in common, hence the 12 cells of the next wave.
  EXPECT_EQ(waves[0], (std::set<u32>{51, 91, 149}));
  EXPECT_EQ(seen.size(), 192u);
  EXPECT_EQ(g->activated, 192u);
  // The second wave is the seeds' neighbours: 4 each, none shared.
  ASSERT_GT(waves.size(), 1u);
  EXPECT_EQ(waves[1].size(), 12u);
}

// Opens a field with the fades and the effect heap a transition draws on. The heap is made only
// when its size reads 0, as SetUp runs again for each test.
class CaptureField : public m2test::KitFieldTest {
 protected:
  void SetUp() override {
    KitFieldTest::SetUp();
    QJL_FadeCreate(0);
    if (QJL_HeapGetSize(ENC_EFFECT_HEAP) == 0) QJL_HeapCreateChild(1, ENC_EFFECT_HEAP, 0x8000);
    Open(0, 4, 4);
  }
};

TEST_F(CaptureField, TheWhiteRippleDropsSevenTimesNineFramesApartAndItsBorderNeverMoves) {
  struct Case {
    GameEvent *(*init)(GameSystem *, EncEffCaptureWork *);
    std::vector<int> drops;
    int complete;  // the frame the update reports completion
  } cases[] = {
      {EncEffRipple_InitWhite, {1, 10, 19, 28, 37, 46, 55}, 55},
      {EncEffRipple_InitBlack, {1, 4, 7, 10, 13, 16, 19}, 19 + 45},  // then the closing interval
  };
  for (const Case &c : cases) {
    EncEffCaptureWork capture{};
    GameEvent *event = c.init(&sys_, &capture);
    ASSERT_NE(event, nullptr);
    EncEffRippleWork *r = (EncEffRippleWork *)capture.workArea;
    ASSERT_NE(r, nullptr);
    std::vector<int> drops;
    int complete = 0;
    for (int frame = 1; frame <= 200 && !complete; frame++) {
      // Read before the update, so a change afterwards marks this frame as one with a drop.
      const s16 left = r->dropsLeft;
      if (EncEffRipple_Update(r)) complete = frame;
      if (r->dropsLeft != left) drops.push_back(frame);
      for (u32 col = 0; col < ENC_RIPPLE_COLUMNS; col++) {
        ASSERT_EQ(r->vertices[col].z, 0);
        ASSERT_EQ(r->vertices[(ENC_RIPPLE_ROWS - 1) * ENC_RIPPLE_COLUMNS + col].z, 0);
      }
      for (u32 row = 0; row < ENC_RIPPLE_ROWS; row++) {
        ASSERT_EQ(r->vertices[row * ENC_RIPPLE_COLUMNS].z, 0);
        ASSERT_EQ(r->vertices[row * ENC_RIPPLE_COLUMNS + ENC_RIPPLE_COLUMNS - 1].z, 0);
      }
      // Heights are bounded by 4096 either way, which is 1.0 with 12 fractional bits, even where
      // several drops overlap.
      for (const EncEffRippleVertex &v : r->vertices) ASSERT_LE(std::abs(v.z), 4096);
    }
    // Seven drops have six gaps: 1 + 6 * 9 = 55 for white, 1 + 6 * 3 = 19 for black. White
    // completes on its last drop, black 45 frames after it.
    EXPECT_EQ(drops, c.drops);
    EXPECT_EQ(complete, c.complete);
    // The mesh lies on its grid of 1/16-unit steps.
    EXPECT_EQ(r->vertices[ENC_RIPPLE_COLUMNS + 1].x, 256);
    EXPECT_EQ(r->vertices[ENC_RIPPLE_COLUMNS + 1].y, 256);
    GameEvent_Free(event);
  }
}

TEST_F(CaptureField, TheGridSetUpLaysItsCellsRowByRowAroundTheCentreInItsColour) {
  const struct {
    EncEffGridConfig config;
    BOOL white;
    s32 firstX, firstY, lastX, lastY;
    u32 fadeMode;
    u16 clear;
  } cases[] = {
      {{4, 4, nullptr, EncEffCells_Update, EncEffCells_UpdateCell}, FALSE, -112, 80, 112, -80, FADE_MAIN_BLACK | FADE_SUB_BLACK, 0},
      {{2, 2, EncEffSpread_Init, EncEffSpread_Update, EncEffSpread_UpdateCell}, TRUE, -120, 88, 120, -88,
       FADE_MAIN_WHITE | FADE_SUB_WHITE, 0x7FFF},
  };
  for (const auto &c : cases) {
    EncEffCaptureWork capture{};
    // No update runs here, so the values checked are those the set-up alone leaves.
    GameEvent *event = EncEffGrid_CreateEvent(&sys_, &capture, &c.config, c.white);
    ASSERT_NE(event, nullptr);
    const EncEffGridWork *g = (const EncEffGridWork *)capture.workArea;
    ASSERT_NE(g, nullptr);
    const u32 last = (u32)g->columns * g->rows - 1;
    // Positions are cell centres in pixels with 12 fractional bits, y pointing up. A 4-tile cell
    // is 32 pixels wide, so the first centre is at -128 + 16 = -112 and 96 - 16 = 80; a 2-tile
    // cell gives -120 and 88.
    EXPECT_EQ(g->cells[0].x, c.firstX << 12);
    EXPECT_EQ(g->cells[0].y, c.firstY << 12);
    EXPECT_EQ(g->cells[last].x, c.lastX << 12);
    EXPECT_EQ(g->cells[last].y, c.lastY << 12);
    EXPECT_EQ(g->cells[last].func, c.config.cell);
    EXPECT_EQ(g->fadeMode, c.fadeMode);
    // 0x7FFF is white in 15-bit colour, five bits of 31 for each channel, so the clear colour
    // agrees with the fade.
    EXPECT_EQ(g->clearColour, c.clear);
    EXPECT_EQ(g->nextCount, c.config.init ? 3u : 0u) << "the init ran once";
    EXPECT_EQ(EncEff_GetWorkArea(Field_GetEncEff(field_)), capture.workArea) << "freed with the map";
    GameEvent_Free(event);
  }
}

// Returning FALSE keeps the event alive, so the caller is still there to become current again when
// the transition ends.
BOOL WaitForever(GameEvent *, int *, void *) { return FALSE; }

TEST_F(CaptureField, ACaptureTransitionLendsBankDOnlyWhenTheTexturesLackIt) {
  EncEff *eff = Field_GetEncEff(field_);
  ASSERT_NE(eff, nullptr);
  for (bool already : {false, true}) {
    SCOPED_TRACE(already ? "bank D already textures" : "bank D lent");
    // Two states are kept: this one is put back for the next pass, while start, read after bank D
    // may have been added, is what the transition itself must restore.
    const GX_Bank before = GX_GetBankForTex();
    if (already) GX_SetBankForTex((GX_Bank)(before | GX_VRAM_D));
    const GX_Bank start = GX_GetBankForTex();
    GameEvent *caller = GameEvent_Create(&sys_, nullptr, WaitForever, 0);
    // The caller has to be current before the start, since the transition is chained on top of it
    // and the loop below waits for it to return.
    GSYS_SetNowEvent(&sys_, caller);
    EncEff_StartEvent(eff, caller, 37);  // the black ripple: no flashes
    ASSERT_NE(GSYS_GetNowEvent(&sys_), caller);
    bool lent = false, encounterPhase = false;
    int n = 0;
    for (; n < 600 && GSYS_GetNowEvent(&sys_) != caller; n++) {
      GSYS_UpdateEvents_game(&sys_);
      // Sampled right after the events run, while the transition still holds the bank. When D was
      // textured already this is true from the first frame, so only the first pass shows the
      // lending.
      lent |= (GX_GetBankForTex() & GX_VRAM_D) != 0;
      encounterPhase |= Field_GetRenderMode(field_) == 2;
      EncEff_CallRenderFunc(eff);
      QJL_WipeMain();
      QJL_FadeUpdate();
      QJL_VBlankUpdate();
    }
    ASSERT_LT(n, 600) << "the ripple ends";
    EXPECT_TRUE(lent);
    EXPECT_TRUE(encounterPhase);
    EXPECT_EQ(GX_GetBankForTex(), start);
    EXPECT_EQ(Field_GetRenderMode(field_), 0u);
    // Master brightness runs from -16, fully black, to 16, fully white.
    EXPECT_EQ(GX_GetMasterBrightness(), -16) << "closed to black";
    EXPECT_EQ(EncEff_GetEventData(eff), nullptr) << "the ended ripple's work is not drawn from";
    EncEff_CallRenderFunc(eff);  // a render after the end reads nothing freed
    // The caller is unset as the current event before it is freed, so the system is not left
    // pointing at it.
    GSYS_SetNowEvent(&sys_, nullptr);
    GameEvent_Free(caller);
    GX_SetBankForTex(before);
  }
}

} // namespace enc_eff_capture_test
