// The mission view as the field's lower screen: entries the festival logs
// while the field runs reach the view's list, and the view's list and top
// stay with the festival when the view goes.
#include "subscreen_field_fixture.h"

#include "hid_frames.h"

#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "m2/bg_sys.h"
#include "m2/beacon_view_sub.h"
#include "m2/beacon_status.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/cl_act.h"
#include "m2/fmission_view.h"
#include "m2/link_festival.h"
#include "m2/palette_fade.h"

namespace fmission_view_field_test {

using namespace QZ_NS;

class MissionViewField : public m2test::SubscreenFieldTest {};

TEST_F(MissionViewField, EntriesLoggedWhileTheFieldRunsReachTheList) {
  SetMission(true);
  FieldSubscreen_ChangeImm(sub_, SUBSCREEN_FMISSION);
  ASSERT_EQ(SUBSCREEN_FMISSION, FieldSubscreen_GetScreenID(sub_));
  ASSERT_NE(nullptr, sub_->work);
  for (u16 v = 1; v <= 3; v++) {
    FestMissionLogEntry e;
    FestMissionLogEntry_Clear(&e);
    // The first offers its pass power; with no dialogue on screen the view goes on.
    e.kind = v == 1 ? 15 : 3;
    e.value = v;
    FestMissionLog_Add(&fest_->log, &e);
  }
  // One entry, then the cool-down, then the next.
  for (int i = 0; i < 5; i++) Tick();
  EXPECT_EQ(1u, FMissionLogFV_GetCount(&fest_->viewLog));
  // The first's offer is answered "no" (the menu's third button).
  FMissionView *v = (FMissionView *)sub_->work;
  for (int i = 0; i < 1200 && FMissionLogFV_GetCount(&fest_->viewLog) < 3; i++) {
    const bool asking = v->menu && v->menu->count == 3;
    m2test::TouchAt(asking && (i & 1) ? 190 : -1, 180);
    Tick();
  }
  m2test::TouchAt(-1, 0);
  EXPECT_EQ(3u, FMissionLogFV_GetCount(&fest_->viewLog));
  EXPECT_EQ(0u, FMissionLogFV_GetCount(&fest_->log));
  FestMissionLogEntry newest;
  ASSERT_TRUE(FMissionLogFV_GetEntry(&fest_->viewLog, &newest, 0));
  EXPECT_EQ(3, newest.value);
  FMissionView *view = (FMissionView *)sub_->work;
  for (int i = 0; i < 20 && view->seq != FMISSION_SEQ_MAIN; i++) Tick();
  EXPECT_EQ(FMISSION_SEQ_MAIN, view->seq);
  FieldSubscreen_ChangeImm(sub_, 0);
  EXPECT_EQ(3u, FMissionLogFV_GetCount(&fest_->viewLog));
  SetMission(false);
}

// The view's screen: its four layers, the six buttons drawn at their
// places (16 x 16 cells centred there), the three panels' sprites and the
// four windows; leaving the view gives all of it back.
TEST_F(MissionViewField, TheScreenLaysOutItsLayersButtonsAndWindows) {
  UseKitArchive("a/2/5/9");
  SetMission(true);
  FieldSubscreen_ChangeImm(sub_, SUBSCREEN_FMISSION);
  FieldSubscreen_ChangeImm(sub_, 0);
  const u32 before = QJL_HeapGetFreeSize(112);
  FieldSubscreen_ChangeImm(sub_, SUBSCREEN_FMISSION);
  FMissionView *view = (FMissionView *)sub_->work;
  ASSERT_NE(nullptr, view);
  ASSERT_TRUE(view->drawn);
  for (u32 l : {4u, 5u, 6u, 7u}) EXPECT_NE(QJL_BGSysIsScrHeapExists(l), nullptr) << l;
  for (BmpWin *w : view->windows) EXPECT_NE(w, nullptr);
  for (const FMissionViewPanel &p : view->panels) {
    EXPECT_NE(p.frame, nullptr);
    EXPECT_NE(p.look, nullptr);
  }
  for (int i = 0; i < 2; i++) Tick();
  ClActSys_Draw();
  ClActSys_VBlank();
  const int centres[6][2] = {{20, 180}, {52, 180}, {84, 180}, {212, 180}, {240, 32}, {240, 152}};
  for (const auto &c : centres) {
    bool found = false;
    for (int i = 0; i < 128 && !found; i++) {
      u16 a[2];
      std::memcpy(a, s_HW_DB_OAM + 8 * i, sizeof a);
      found = (a[0] & 0x0300) != 0x0200 && (a[0] & 0xFF) == (u32)(c[1] - 8) && (a[1] & 0x1FF) == (u32)(c[0] - 8);
    }
    EXPECT_TRUE(found) << c[0] << ", " << c[1];
  }
  // The member count is drawn in its window; a changed greeting shows its
  // message on the sliding layer, then slides it away.
  const QJL_Bitmap *members = BmpWin_GetBitmap(view->windows[3]);
  bool ink = false;
  for (u32 i = 0; i < QJL_BitmapCalcPixelDataSize(members); i++) ink |= QJL_BitmapGetPixelData(members)[i] != 0xDD;
  EXPECT_TRUE(ink);
  *BeaconStatus_GetGreetingChanged(GameData_GetBeaconStatus(GSYS_GetGameData(&sys_))) = 1;
  int shownAt = -1, goneAt = -1;
  for (int i = 0; i < 600 && goneAt < 0; i++) {
    Tick();
    const s32 y = QJL_BGSysGetBGOffsetY(6);
    if (shownAt < 0 && y == 64) shownAt = i;
    if (shownAt >= 0 && y == 0) goneAt = i;
  }
  EXPECT_GE(shownAt, 0);
  EXPECT_GT(goneAt, shownAt);
  // An entry's line: its name, message and score drawn into its texts.
  FestMissionLogEntry e;
  FestMissionLogEntry_Clear(&e);
  e.kind = 3;
  e.name[0] = 0x41;
  e.name[1] = 0xFFFF;
  FestMissionLog_Add(&fest_->log, &e);
  for (int i = 0; i < 300 && view->count == 0; i++) Tick();
  ASSERT_EQ(1, view->count);
  for (int i = 0; i < 300 && view->seq != FMISSION_SEQ_MAIN; i++) Tick();
  const FMissionViewPanel *line = nullptr;
  for (const FMissionViewPanel &p : view->panels)
    if (p.ringIndex != FMISSION_VIEW_FREE) line = &p;
  ASSERT_NE(line, nullptr);
  for (const QJL_Bitmap *t : line->texts) {
    ASSERT_NE(t, nullptr);
    bool drawn = false;
    for (u32 i = 0; i < QJL_BitmapCalcPixelDataSize(t); i++) drawn |= QJL_BitmapGetPixelData(t)[i] != 0;
    EXPECT_TRUE(drawn);
  }
  EXPECT_EQ(0, line->flags & 1) << "transferred at the vertical blank";
  FieldSubscreen_ChangeImm(sub_, 0);
  EXPECT_EQ(before, QJL_HeapGetFreeSize(112));
  SetMission(false);
}

// Each line's look has characters of its own: another player's entry shows
// its trainer look (plus 8 for a woman) with that look's palette row, the
// player's own entry the field model of the player's sex, converted from its
// texture; a new line leaves the look of the line below as it was.
TEST_F(MissionViewField, EachLineShowsItsSendersLookOrThePlayersModel) {
  UseKitArchive("a/2/5/9");
  UseKitArchive("a/0/3/1");  // the trainer looks
  SetMission(true);
  FieldSubscreen_ChangeImm(sub_, SUBSCREEN_FMISSION);
  FMissionView *view = (FMissionView *)sub_->work;
  ASSERT_NE(nullptr, view);
  // The kit's look i is filled with colour i % 14 + 1, its palette row r
  // (rows (i + 1) % 4 in the mission view's table) holds 0x0100 + r; the
  // male model's texels are colour 1 (0x7C00), the female's colour 2 (0x001F).
  const struct {
    const char *what;
    u8 bits;  // bit 0 own, bit 1 woman, bits 2-4 look
    u8 texel;
    u32 colour;
    u16 value;
  } cases[] = {
      {"a man, look 3", 3 << 2, 4 * 0x11, 1, 0x0100},
      {"a woman, look 5 (13)", 1 << 1 | 5 << 2, 14 * 0x11, 1, 0x0102},
      {"the player, a man", 1, 0x11, 1, 0x7C00},
      {"the player, a woman", 1 | 1 << 1, 0x22, 2, 0x001F},
  };
  auto lookBytesAre = [](const FMissionViewPanel &p, u8 texel) {
    if (p.lookChars < 0) return false;
    const u8 *px = s_HW_DB_OBJ_VRAM + ClActSys_GetCharVramAddr((u32)p.lookChars, TRUE);
    for (u32 i = 0; i < 128; i++)
      if (px[i] != texel) return false;
    return true;
  };
  const FMissionViewPanel *below = nullptr;
  u8 belowTexel = 0;
  for (const auto &c : cases) {
    FestMissionLogEntry e;
    FestMissionLogEntry_Clear(&e);
    e.kind = 3;
    e.bits = c.bits;
    const u8 before = view->count;
    FestMissionLog_Add(&fest_->log, &e);
    for (int i = 0; i < 300 && view->count == before; i++) Tick();
    for (int i = 0; i < 300 && view->seq != FMISSION_SEQ_MAIN; i++) Tick();
    ASSERT_EQ(before + 1, view->count) << c.what;
    const FMissionViewPanel *line = nullptr;
    for (const FMissionViewPanel &p : view->panels)
      if (p.ringIndex == FMissionLogFV_GetIndex(&fest_->viewLog, 0)) line = &p;
    ASSERT_NE(nullptr, line) << c.what;
    EXPECT_TRUE(lookBytesAre(*line, c.texel)) << c.what;
    const u32 palette = 9 + line->id;
    EXPECT_EQ(c.value, PaletteFade_GetUnfadedBuffer(view->fade, 3)[palette * 16 + c.colour]) << c.what;
    u16 onScreen;
    std::memcpy(&onScreen, s_HW_DB_OBJ_PLTT + (palette * 16 + c.colour) * 2, 2);
    EXPECT_EQ(c.value, onScreen) << c.what;
    // The look's sprite: at (x + 16, y + 16) of the top line, in the line's palette.
    ClActSys_Draw();
    ClActSys_VBlank();
    bool drawn = false;
    for (int i = 0; i < 128 && !drawn; i++) {
      u16 a[3];
      std::memcpy(a, s_HW_DB_OAM + 8 * i, sizeof a);
      drawn = (a[0] & 0x0300) != 0x0200 && (a[0] & 0xFF) == 64 - 8 && (a[1] & 0x1FF) == 24 - 8 && a[2] >> 12 == palette;
    }
    EXPECT_TRUE(drawn) << c.what;
    if (below) {
      EXPECT_TRUE(lookBytesAre(*below, belowTexel)) << c.what << ": the line below keeps its look";
    }
    below = line;
    belowTexel = c.texel;
  }
  // Opened again, the view draws its lines at once, each with its look.
  FieldSubscreen_ChangeImm(sub_, 0);
  FieldSubscreen_ChangeImm(sub_, SUBSCREEN_FMISSION);
  view = (FMissionView *)sub_->work;
  ASSERT_NE(nullptr, view);
  const u8 shown[3] = {0x22, 0x11, 14 * 0x11};  // newest first
  for (u32 k = 0; k < 3; k++) {
    const FMissionViewPanel *line = nullptr;
    for (const FMissionViewPanel &p : view->panels)
      if (p.ringIndex == FMissionLogFV_GetIndex(&fest_->viewLog, (s32)k)) line = &p;
    ASSERT_NE(nullptr, line) << k;
    EXPECT_EQ(k, (line->flags >> 1) & 3u) << k;
    EXPECT_TRUE(lookBytesAre(*line, shown[k])) << k;
  }
  FieldSubscreen_ChangeImm(sub_, 0);
  SetMission(false);
}

// The mission header: the configuration's number goes into the information
// window, formatted with the message its bits choose.
TEST_F(MissionViewField, TheHeaderShowsTheMissionsNumber) {
  UseKitArchive("a/2/5/9");
  std::vector<u8> shown[2];
  const u32 numbers[2] = {7, 9000};
  for (u32 k = 0; k < 2; k++) {
    SetMission(true);
    fest_->config.mission = (fest_->config.mission & ~(0x3FFFull << 49)) | (u64)numbers[k] << 49;
    fest_->config.extra = 0;
    FieldSubscreen_ChangeImm(sub_, SUBSCREEN_FMISSION);
    FMissionView *view = (FMissionView *)sub_->work;
    ASSERT_NE(nullptr, view);
    ASSERT_NE(nullptr, view->windows[2]);
    const QJL_Bitmap *info = BmpWin_GetBitmap(view->windows[2]);
    const u8 *px = QJL_BitmapGetPixelData(info);
    shown[k].assign(px, px + QJL_BitmapCalcPixelDataSize(info));
    FieldSubscreen_ChangeImm(sub_, 0);
    bool ink = false, cleared = false;
    for (u8 b : shown[k]) ink |= b != 0xDD, cleared |= b == 0xDD;
    EXPECT_TRUE(ink && cleared) << numbers[k];
  }
  EXPECT_NE(shown[0], shown[1]) << "the number is drawn";
}

// The view opens dim and brightens on its first active frame; a busy field
// dims it again.
TEST_F(MissionViewField, ItOpensDimAndBrightensWhileTheFieldIsFree) {
  UseKitArchive("a/2/5/9");
  SetMission(true);
  FieldSubscreen_ChangeImm(sub_, SUBSCREEN_FMISSION);
  FMissionView *view = (FMissionView *)sub_->work;
  ASSERT_NE(nullptr, view);
  ASSERT_NE(nullptr, view->fade);
  // Sprite palette 1's first colour (the kit's 0x1084).
  const u16 lit = PaletteFade_GetUnfadedBuffer(view->fade, 3)[17];
  ASSERT_NE(0, lit);
  EXPECT_NE(lit, PaletteFade_GetFadedBuffer(view->fade, 3)[17]);
  for (int i = 0; i < 4; i++) Tick();
  EXPECT_EQ(lit, PaletteFade_GetFadedBuffer(view->fade, 3)[17]);
  u16 onScreen;
  std::memcpy(&onScreen, s_HW_DB_OBJ_PLTT + 34, 2);
  EXPECT_EQ(lit, onScreen);
  FMissionView_Update(view, FALSE);
  EXPECT_NE(lit, PaletteFade_GetFadedBuffer(view->fade, 3)[17]);
  FieldSubscreen_ChangeImm(sub_, 0);
}

} // namespace fmission_view_field_test
