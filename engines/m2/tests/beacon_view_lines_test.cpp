// The beacon view's lines through the running field's lower screen (mode
// 4): new senders slide in at the top and push the others down, a held
// arrow scrolls line by line until it is let go, the bar jumps the list, a
// touched line flashes its palette, and the buttons ask for their events.
#include "subscreen_field_fixture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "hid_frames.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/beacon_status.h"
#include "m2/beacon_view_sub.h"
#include "m2/game_beacon.h"
#include "m2/heap.h"
#include "m2/palette_fade.h"

namespace beacon_view_lines_test {

using namespace QZ_NS;

class BeaconViewLines : public m2test::SubscreenFieldTest {
 protected:
  void SetUp() override {
    SubscreenFieldTest::SetUp();
    if (GameBeaconSys_GetReceiveCount() == 0 && !GameBeaconSys_GetSendSlot()) GameBeaconSys_Create(kFieldHeap);
    log_ = BeaconStatus_GetInfoTable(GameData_GetBeaconStatus(GSYS_GetGameData(&sys_)));
    for (const char *a : {"a/1/7/1", "a/0/5/0"}) UseKitArchive(a);
  }
  void TearDown() override {
    m2test::TouchAt(-1, 0);
    // The view goes as the field's lower screen changes, with its V-blank task.
    if (sub_ && FieldSubscreen_GetScreenID(sub_) != 0) FieldSubscreen_ChangeImm(sub_, 0);
    SubscreenFieldTest::TearDown();
  }
  static GameBeacon Sender(u32 trainerId) {
    GameBeacon b{};
    b.receiverMask = 0xFF;
    b.trainerId = (u16)trainerId;
    b.type = 1;
    GameBeacon_SetVersion(&b, 23);
    GameBeacon_SetLanguage(&b, 2);
    GameBeacon_SetSerial(&b, trainerId);
    // "A<id>": a letter, then the end mark.
    b.name[0] = 0x41;
    b.name[1] = 0xFFFF;
    return b;
  }
  // Senders 1..n already logged (n newest, at position 0), then the view.
  BeaconView *Open(u32 logged) {
    for (u32 id = 1; id <= logged; id++) {
      const GameBeacon b = Sender(id);
      GameBeaconInfoTable_RingAdd(log_, &b, 0, nullptr);
    }
    FieldSubscreen_ChangeImm(sub_, SUBSCREEN_BEACON_VIEW);
    EXPECT_EQ(SUBSCREEN_BEACON_VIEW, FieldSubscreen_GetScreenID(sub_));
    return (BeaconView *)sub_->work;
  }
  void Ticks(int n, int x = -1, int y = 0) {
    for (int i = 0; i < n; i++) {
      m2test::TouchAt(x, y);
      Tick();
    }
  }
  // The trainer id shown at screen line n (slot n + 1), or 0.
  u32 LineSender(BeaconView *v, u32 n) {
    for (const BeaconViewPanel &p : v->panels)
      if (p.ringIndex != BEACON_VIEW_FREE && p.slot == n + 1) return p.trainerId;
    return 0;
  }
  u32 UsedPanels(BeaconView *v) {
    u32 k = 0;
    for (const BeaconViewPanel &p : v->panels) k += p.ringIndex != BEACON_VIEW_FREE;
    return k;
  }
  GameBeaconInfoTable *log_ = nullptr;
};

TEST_F(BeaconViewLines, NewSendersSlideInAtTheTopAndPushTheOthersDown) {
  BeaconView *v = Open(4);
  ASSERT_NE(v, nullptr);
  for (u32 n = 0; n < 4; n++) EXPECT_EQ(4 - n, LineSender(v, n));
  // Queued as the beacon system hands its new beacons to the view.
  const GameBeacon b = Sender(505);
  const u8 time[2] = {0, 0};
  GameBeaconInfoTable_Add(v->queue, &b, time, FALSE);
  for (int i = 0; i < 600 && GameBeaconInfoTable_GetCount(log_) < 5; i++) Tick();
  ASSERT_EQ(5u, GameBeaconInfoTable_GetCount(log_));
  // Its message and line, then its greeting's 91 frames.
  for (int i = 0; i < 1000 && (v->pendingTasks || v->seq != BEACON_SEQ_MAIN); i++) Tick();
  Ticks(2 * 100);
  // Newest first; the fourth line went below the screen and was freed.
  EXPECT_EQ(505u, LineSender(v, 0));
  for (u32 n = 1; n < 4; n++) EXPECT_EQ(5 - n, LineSender(v, n)) << n;
  EXPECT_EQ(4u, UsedPanels(v));
  for (const BeaconViewPanel &p : v->panels)
    if (p.ringIndex != BEACON_VIEW_FREE) {
      EXPECT_EQ(8, p.x);
      EXPECT_EQ((s16)(40 * p.slot - 40), p.y);
      EXPECT_EQ(BEACON_TEXT_NAME, p.textKind) << "the greeting gave way to the name";
    }
  EXPECT_EQ(0, v->pendingTasks);
}

TEST_F(BeaconViewLines, AHeldArrowScrollsUntilLetGoAndOnlyWhereItCan) {
  BeaconView *v = Open(9);
  ASSERT_NE(v, nullptr);
  for (u32 n = 0; n < 4; n++) EXPECT_EQ(9 - n, LineSender(v, n));
  // Up at the top: nothing to scroll.
  Ticks(1, 240, 20);
  Ticks(3);
  EXPECT_EQ(0, v->top);
  EXPECT_EQ((u32)BEACON_SEQ_MAIN, v->seq);
  // Down held: a line every time the last one has landed.
  Ticks(30, 240, 156);
  const u32 reached = v->top;
  EXPECT_GE(reached, 2u);
  EXPECT_LE(reached, 5u);
  Ticks(20);
  EXPECT_EQ((u32)BEACON_SEQ_MAIN, v->seq);
  EXPECT_LE(v->top, reached + 1) << "the line under way finishes, no more";
  EXPECT_EQ(v->top, BeaconStatus_GetLogTop(GameData_GetBeaconStatus(GSYS_GetGameData(&sys_))));
  for (u32 n = 0; n < 4; n++) EXPECT_EQ(9 - v->top - n, LineSender(v, n)) << n;
  EXPECT_EQ(4u, UsedPanels(v));
  EXPECT_EQ(0, v->pendingTasks);
  // Held to the end, the last entry stops it.
  Ticks(200, 240, 156);
  Ticks(20);
  EXPECT_EQ(5, v->top);
  EXPECT_EQ(1u, LineSender(v, 3));
}

TEST_F(BeaconViewLines, TheBarJumpsTheListInPlace) {
  BeaconView *v = Open(9);
  ASSERT_NE(v, nullptr);
  Ticks(1, 240, 132);
  EXPECT_EQ((u32)BEACON_SEQ_BAR, v->seq);
  Ticks(6, 240, 132);
  EXPECT_EQ(5, v->top);
  for (u32 n = 0; n < 4; n++) EXPECT_EQ(4 - n, LineSender(v, n)) << n;
  for (const BeaconViewPanel &p : v->panels) {
    if (p.ringIndex != BEACON_VIEW_FREE) {
      EXPECT_EQ((s16)(40 * p.slot - 40), p.y) << "no movement";
    }
  }
  // Dragged back up, then let go.
  Ticks(6, 240, 44);
  Ticks(4);
  EXPECT_EQ(0, v->top);
  EXPECT_EQ(9u, LineSender(v, 0));
  EXPECT_EQ((u32)BEACON_SEQ_MAIN, v->seq);
}

// A touched line lightens its palette at once and asks for the detail
// screen, whose wait plays the rest of the flash.
TEST_F(BeaconViewLines, ATouchedLineFlashesAndAsksForItsDetail) {
  BeaconView *v = Open(3);
  ASSERT_NE(v, nullptr);
  BeaconViewPanel *p = nullptr;
  for (BeaconViewPanel &q : v->panels)
    if (q.ringIndex != BEACON_VIEW_FREE && q.slot == 2) p = &q;
  ASSERT_NE(p, nullptr);
  const u16 before = p->palette[0];
  Ticks(1, 100, 60);
  EXPECT_EQ(BEACON_REQ_DETAIL, v->request);
  EXPECT_EQ(1, v->selectedLine);
  EXPECT_EQ(1, v->pendingTasks) << "the flash is waited for";
  EXPECT_NE(before, p->palette[0]) << "lightened at once";
}

// The buttons along the bottom: back and greeting ask for their events; the
// thanks button does nothing with an empty log.
TEST_F(BeaconViewLines, TheButtonsAskForTheirEvents) {
  const struct {
    u32 logged;
    int x;
    u16 request;
  } cases[] = {{2, 240, BEACON_REQ_BACK}, {2, 48, BEACON_REQ_GREETING}, {0, 80, BEACON_REQ_NONE}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.x);
    BeaconView *v = Open(c.logged);
    ASSERT_NE(v, nullptr);
    Ticks(1, c.x, 180);
    EXPECT_EQ(c.request, v->request);
    Ticks(1);
    FieldSubscreen_ChangeImm(sub_, 0);
  }
}

// Sub-screen sprite entries drawn at (x, y), their palettes.
std::vector<int> OamPalettesAt(int x, int y) {
  std::vector<int> found;
  for (int i = 0; i < 128; i++) {
    u16 a[3];
    std::memcpy(a, s_HW_DB_OAM + 8 * i, sizeof a);
    if ((a[0] & 0x0300) == 0x0200) continue;
    if ((a[0] & 0xFF) == (u32)(y & 0xFF) && (a[1] & 0x1FF) == (u32)(x & 0x1FF)) found.push_back(a[2] >> 12);
  }
  return found;
}

bool AnyInk(const QJL_Bitmap *b) {
  const u8 *px = QJL_BitmapGetPixelData(b);
  for (u32 i = 0; i < QJL_BitmapCalcPixelDataSize(b); i++)
    if (px[i]) return true;
  return false;
}

// The screen: the layers and actors are laid out, each line's base sprite
// sits at its slot in its own line palette, whose colours are in sprite
// palette memory; a new sender's message slides in on layer 6 and out
// again after 91 frames.
TEST_F(BeaconViewLines, TheScreenShowsTheLinesAndANewSendersMessage) {
  BeaconView *v = Open(3);
  ASSERT_NE(v, nullptr);
  ASSERT_TRUE(v->drawn);
  for (u32 l : {4u, 5u, 6u, 7u}) EXPECT_NE(QJL_BGSysIsScrHeapExists(l), nullptr) << l;
  for (ClActor *b : v->buttons) EXPECT_NE(b, nullptr);
  ASSERT_NE(v->messageWin, nullptr);
  ASSERT_NE(v->totalWin, nullptr);
  EXPECT_TRUE(AnyInk(BmpWin_GetBitmap(v->totalWin))) << "the total";
  EXPECT_TRUE(AnyInk(v->countBitmap)) << "the count";
  // It starts dim; the first active frame brightens it on the hardware.
  ASSERT_NE(v->fade, nullptr);
  EXPECT_EQ(0x7FFF, PaletteFade_GetUnfadedBuffer(v->fade, 1)[1]);
  EXPECT_NE(0x7FFF, PaletteFade_GetFadedBuffer(v->fade, 1)[1]);
  Ticks(2);
  u16 backdrop;
  std::memcpy(&backdrop, s_HW_DB_BG_PLTT + 2, 2);
  EXPECT_EQ(0x7FFF, backdrop);
  ClActSys_Draw();
  ClActSys_VBlank();
  // The base of line n: a 16 x 16 cell centred on (8, 40 n) (the top
  // line's reaches above the screen).
  for (u32 n = 1; n < 3; n++) {
    const BeaconViewPanel *p = nullptr;
    for (const BeaconViewPanel &q : v->panels)
      if (q.ringIndex != BEACON_VIEW_FREE && q.slot == n + 1) p = &q;
    ASSERT_NE(p, nullptr);
    const std::vector<int> at = OamPalettesAt(0, (int)(40 * n) - 8);
    EXPECT_NE(std::find(at.begin(), at.end(), 4 + p->id), at.end()) << "line " << n;
    u16 colour;
    std::memcpy(&colour, s_HW_DB_OBJ_PLTT + (4 + p->id) * 32 + 2, 2);
    EXPECT_EQ(p->palette[1], colour) << "line " << n;
    EXPECT_TRUE(AnyInk(p->textBitmap)) << "the name of line " << n;
  }
  // A new sender: its message slides layer 6 up, then down after 91 frames.
  const GameBeacon b = Sender(77);
  ASSERT_TRUE(GameBeaconSys_Receive(&b));
  int shownAt = -1, goneAt = -1;
  for (int i = 0; i < 400 && goneAt < 0; i++) {
    Tick();
    const s32 y = QJL_BGSysGetBGOffsetY(6);
    if (shownAt < 0 && y == 64) shownAt = i;
    if (shownAt >= 0 && y == 0) goneAt = i;
  }
  ASSERT_GE(shownAt, 0);
  ASSERT_GE(goneAt, 0);
  EXPECT_TRUE(AnyInk(BmpWin_GetBitmap(v->messageWin)));
  EXPECT_EQ(4, v->count);
}

// Each line's look and kind icon have characters of their own: a line takes
// its sender's look set (and the look's palette row), an arrival its kind's
// icon set, without changing the other lines'.
TEST_F(BeaconViewLines, EachLineTakesItsSendersLookAndItsKindsIcon) {
  // Look 3 (a male sender with view 3) and look 13 (a female one with view 5).
  const struct {
    u32 id, view, gender;
  } senders[] = {{1, 3, 0}, {2, 5, 1}};
  UseKitArchive("a/0/3/1");  // the looks
  for (const auto &c : senders) {
    GameBeacon b = Sender(c.id);
    GameBeacon_SetTrainerView(&b, c.view);
    GameBeacon_SetGender(&b, c.gender);
    GameBeaconInfoTable_RingAdd(log_, &b, 0, nullptr);
  }
  BeaconView *v = Open(0);
  ASSERT_NE(v, nullptr);
  auto panelOf = [&](u32 trainerId) -> BeaconViewPanel * {
    for (BeaconViewPanel &p : v->panels)
      if (p.ringIndex != BEACON_VIEW_FREE && p.trainerId == trainerId) return &p;
    return nullptr;
  };
  // The kit's sets are filled with one colour each: look i with i % 14 + 1,
  // icon set k with k + 1.
  auto charsAre = [](s32 slot, u8 colour) {
    if (slot < 0) return false;
    const u8 *px = s_HW_DB_OBJ_VRAM + ClActSys_GetCharVramAddr((u32)slot, TRUE);
    for (u32 i = 0; i < 128; i++)
      if (px[i] != colour * 0x11) return false;
    return true;
  };
  BeaconViewPanel *a = panelOf(1), *b = panelOf(2);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  ASSERT_GE(a->lookChars, 0);
  ASSERT_GE(a->iconChars, 0);
  EXPECT_EQ(3, a->lookId);
  EXPECT_EQ(13, b->lookId);
  EXPECT_TRUE(charsAre(a->lookChars, 4));
  EXPECT_TRUE(charsAre(b->lookChars, 14));
  // Look 3's palette row (row 3 of the kit's four) in the line's look palette.
  EXPECT_EQ(0x0103, PaletteFade_GetUnfadedBuffer(v->fade, 3)[(9 + a->id) * 16 + 1]);
  // Line 2 starts the thanks kind's icon; line 1's look and icon stay.
  const u32 thanksIcon = GameBeacon_GetTypeIcon(24);
  ASSERT_LT(thanksIcon, 12u);
  ASSERT_NE(thanksIcon, GameBeacon_GetTypeIcon(1));
  BeaconViewPanel_StartIcon(v, b, 24, TRUE);
  BeaconViewPanel_StartIcon(v, a, 1, TRUE);
  EXPECT_TRUE(charsAre(a->iconChars, (u8)(GameBeacon_GetTypeIcon(1) + 1)));
  EXPECT_TRUE(charsAre(b->iconChars, (u8)(thanksIcon + 1)));
  EXPECT_TRUE(charsAre(b->lookChars, 14));
  EXPECT_TRUE(charsAre(a->lookChars, 4));
  EXPECT_NE(a->iconChars, b->iconChars);
}

// Closing the view gives back all it took from its heap, the fader's
// palette buffers too.
TEST_F(BeaconViewLines, ClosingTheViewGivesItsHeapBack) {
  ASSERT_NE(Open(2), nullptr);
  FieldSubscreen_ChangeImm(sub_, 0);
  const u32 before = QJL_HeapGetFreeSize(112);
  ASSERT_NE(Open(0), nullptr);
  FieldSubscreen_ChangeImm(sub_, 0);
  EXPECT_EQ(before, QJL_HeapGetFreeSize(112));
}

} // namespace beacon_view_lines_test
