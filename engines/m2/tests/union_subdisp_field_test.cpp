// The union room panel through the running field of the union room: the
// lower screen's mode 2 lays out its layers, icons and frame; chat lines
// put their background, name and state text into the rows; a touched line
// lights its row's palette; a touched icon lights its sprite's palette in
// the lower screen's sprite memory.
#include <cstring>
#include <filesystem>

#include <gtest/gtest.h>

#include "beacon_search_rig.h"
#include "hid_frames.h"
#include "kit_field_fixture.h"
#include "gx/gx_hw.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/field_subscreen.h"
#include "m2/fieldmap.h"
#include "m2/game_comm_sys.h"
#include "m2/game_data.h"
#include "m2/qms_data.h"
#include "m2/text_rnd.h"
#include "m2/union_actor.h"
#include "m2/union_main.h"
#include "m2/union_subdisp.h"

namespace union_subdisp_field_test {

using namespace QZ_NS;

bool AnyInk(const QJL_Bitmap *b) {
  const u8 *px = QJL_BitmapGetPixelData(b);
  for (u32 i = 0; i < QJL_BitmapCalcPixelDataSize(b); i++)
    if (px[i]) return true;
  return false;
}

class UnionPanelField : public m2test::ScriptedRadioTest {
 protected:
  void SetUp() override {
    ScriptedRadioTest::SetUp();
    StartOnRadio(0x00051E77);
    QJL_HeapCreateChild(1, kFieldHeap, 0x40000);
    QJL_HeapCreateChild(1, FIELD_CLACT_HEAP, 0x20000);
    QJL_HeapCreateChild(FIELD_CLACT_HEAP, FIELD_WEATHER_HEAP, 0x6400);
    m2test::KitFieldTest::UseKitFieldArchives();
    for (const char *a : {"a/0/8/8", "a/0/8/2", "a/0/0/2", "a/0/2/3", "a/0/0/5"}) UseKitArchive(a);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    m2test::KitFieldTest::UseKitActorModels(GSYS_GetGameData(&sys_));
    m2test::HoldKeys(0);
    UnionMain_Boot(&sys_);
    for (int i = 0; i < 300 && !(comm->step == GAMECOMM_STEP_MAIN && !comm->stepChanged); i++) Frame();
    ASSERT_EQ(comm->step, GAMECOMM_STEP_MAIN);
    PlayerState *state = GSYS_GetPlayerState(&sys_);
    state->zoneId = UNION_ROOM_ZONE;
    state->pos = {(16 << 16) + (8 << 12), 0, (16 << 16) + (8 << 12)};
    FieldMapControl_LoadZone(&sys_, UNION_ROOM_ZONE);
    if (QJL_HeapGetSize(FIELD_PARTICLE_HEAP) == 0) QJL_HeapCreateChild(1, FIELD_PARTICLE_HEAP, 0xC000);
    field_ = Field_Create(&sys_, kFieldHeap);
    GSYS_SetField(&sys_, field_);
    for (int i = 0; i < 40 && !Field_CheckMapLoadFinished(field_); i++) Frame();
    ASSERT_TRUE(Field_CheckMapLoadFinished(field_));
    sub_ = Field_GetSubscreen(field_);
    ASSERT_NE(sub_, nullptr);
    ASSERT_EQ(FieldSubscreen_GetScreenID(sub_), 2u);
    ASSERT_NE(sub_->work, nullptr);
  }
  void TearDown() override {
    m2test::TouchAt(-1, 0);
    if (field_) Field_Free(field_);
    ScriptedRadioTest::TearDown();
  }
  // One field update: two frames of the main loop, then the sprites drawn
  // and moved to the hardware as the V-blank does.
  void Frame(int x = -1, int y = 0) {
    m2test::TouchAt(x, y);
    for (int half = 0; half < 2; half++) {
      m2test::ScriptedRadioFrame(comm);
      if (field_) {
        GCTX_HIDUpdate();
        Field_CallRoutines(&sys_, field_);
      }
    }
    if (ClActSys_Get()) {
      ClActSys_Draw();
      ClActSys_VBlank();
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
  }
  UnionWork *Work() { return (UnionWork *)GameCommSys_GetWork(comm); }
  UnionSubdisp *Panel() { return (UnionSubdisp *)sub_->work; }
  // The palette of the cells of row r on the line layer.
  u32 RowPalette(u32 r) {
    const u16 *scr = QJL_BGSysIsScrHeapExists(6);
    return scr ? (u32)(scr[32 * 7 * r + 3] >> 12) : 99u;
  }
  // The palette of the sub screen's sprite at (x, y), or -1.
  int OamPaletteAt(int x, int y) {
    for (int i = 0; i < 128; i++) {
      u16 a[3];
      std::memcpy(a, s_HW_DB_OAM + 8 * i, sizeof a);
      if ((a[0] & 0x0300) == 0x0200) continue;  // hidden
      if ((a[0] & 0xFF) == (u32)y && (a[1] & 0x1FF) == (u32)x) return a[2] >> 12;
    }
    return -1;
  }
  void Say(u8 state) {
    QMSData sentence;
    QMSData_InitGreeting(&sentence);
    UnionChat_AppendLine(Work(), nullptr, &sentence, state);
  }

  static constexpr HeapID kFieldHeap = 32;
  Field *field_ = nullptr;
  FieldSubscreen *sub_ = nullptr;
};

TEST_F(UnionPanelField, TheLayersIconsAndFrameAreLaidOut) {
  UnionSubdisp *w = Panel();
  for (u32 l : {5u, 6u, 7u}) EXPECT_NE(QJL_BGSysIsScrHeapExists(l), nullptr) << l;
  const u16 *text = QJL_BGSysIsScrHeapExists(5);
  ASSERT_NE(text, nullptr);
  // The frame's three bottom rows in palette 13 on its own characters.
  EXPECT_EQ(text[700] >> 12, 13);
  EXPECT_EQ(text[700] & 0x3FF, (w->frameCharBase + 1) & 0x3FF);
  for (u32 i = 0; i < UNION_SUBDISP_ICONS; i++) EXPECT_NE(w->sprites[i], nullptr) << i;
  ASSERT_NE(w->sprites[UNION_SUBDISP_ICONS], nullptr);
  EXPECT_FALSE(ClActor_IsVisible(w->sprites[UNION_SUBDISP_ICONS])) << "the knob waits for a fourth line";
  Frames(2);
  // Icons at x 32 + 48 i on y 176, 16 x 16 cells centred.
  for (int i = 0; i < 5; i++) EXPECT_GE(OamPaletteAt(24 + 48 * i, 168), 0) << i;
}

TEST_F(UnionPanelField, LinesFillTheRowsAndATouchLightsThem) {
  UnionSubdisp *w = Panel();
  // The room starts with the player's own line; the other rows stay bare.
  Frames(4);
  ASSERT_EQ(Work()->chat.newest, 0);
  EXPECT_EQ(w->rowLines[0], 0);
  EXPECT_TRUE(AnyInk(BmpWin_GetBitmap(w->windows[0])));
  EXPECT_FALSE(AnyInk(BmpWin_GetBitmap(w->windows[1])));
  EXPECT_EQ(RowPalette(1), 0u);
  Say(2);  // a state: its message
  Say(9);  // a state past the table: the background only
  Frames(6);
  EXPECT_EQ(w->rowLines[1], 1);
  EXPECT_EQ(w->rowLines[2], 2);
  EXPECT_EQ(w->rowModes[1], (u32)UNION_SUBDISP_ROW_MESSAGE);
  const u32 base = w->rowPalettes[0];
  ASSERT_TRUE(base == 0 || base == 2);
  for (u32 r = 0; r < 3; r++) EXPECT_EQ(RowPalette(r), base) << r;
  EXPECT_TRUE(AnyInk(BmpWin_GetBitmap(w->windows[1])));
  EXPECT_FALSE(AnyInk(BmpWin_GetBitmap(w->windows[2])));
  for (u32 r = 0; r < 3; r++) EXPECT_EQ(w->printPending[r], 0) << "row " << r << " flushed";
  // Row 1 lit for 90 frames, then back.
  Frame(100, 70);
  Frame();
  EXPECT_EQ(RowPalette(1), base + 1);
  EXPECT_EQ(RowPalette(0), base);
  Frames(95);
  EXPECT_EQ(RowPalette(1), base);
  // A fourth line scrolls the rows up by one: the message moves to row 0.
  Say(3);
  Frames(6);
  EXPECT_EQ(w->rowLines[0], 1);
  EXPECT_EQ(w->rowLines[2], 3);
  EXPECT_TRUE(AnyInk(BmpWin_GetBitmap(w->windows[0])));
  EXPECT_FALSE(AnyInk(BmpWin_GetBitmap(w->windows[1])));
  EXPECT_TRUE(AnyInk(BmpWin_GetBitmap(w->windows[2])));
  EXPECT_TRUE(ClActor_IsVisible(w->sprites[UNION_SUBDISP_ICONS]));
  // The knob at the bottom of its track for the newest line; dragged to the
  // top it shows the oldest lines.
  Frames(1);
  EXPECT_GE(OamPaletteAt(244 - 8, 156 - 8), 0);
  for (int i = 0; i < 4; i++) Frame(244, i == 0 ? 156 : 28);
  Frames(4);
  EXPECT_EQ(Work()->chat.view, 2);
  EXPECT_EQ(w->rowLines[0], 0);
  EXPECT_GE(OamPaletteAt(244 - 8, 28 - 8), 0);
}

TEST_F(UnionPanelField, ATouchedIconTakesTheLitPaletteInSpriteMemory) {
  Frames(2);
  const int plain = OamPaletteAt(120, 168);
  ASSERT_GE(plain, 0);
  Frame(128, 176);
  Frames(2);
  EXPECT_EQ(Panel()->wantedKind, 2);
  EXPECT_EQ(OamPaletteAt(120, 168), plain + 1);
  EXPECT_EQ(OamPaletteAt(72, 168), plain);
  // The same icon again: all plain.
  Frame(128, 176);
  Frames(2);
  EXPECT_EQ(Panel()->wantedKind, 0);
  EXPECT_EQ(OamPaletteAt(120, 168), plain);
}

} // namespace union_subdisp_field_test
