// The field menu on the kit's zone: the scroll-in by the mode before, the
// opening and closing scroll with B, the cursor moves of the kit's table,
// choosing by A and by touch, the empty slot, touch mode's first key, the
// remembered item, the colour pulse, and the pilot's record; and the whole
// road through the field process: X opens the menu, B closes it.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gx/gx_hw.h"
#include "host/pilot.h"
#include "os/os_tick.h"
#include "kit_field_process.h"
#include "subscreen_field_fixture.h"

#include "m2/bg_sys.h"
#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/field_menu_screen.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/player_info.h"
#include "m2/text_rnd.h"

namespace m2test {
extern bool gQuietRing;  // the ringtone stop a new event makes waits for no sound driver
}

namespace field_menu_screen_test {

using namespace QZ_NS;

u16 ObjColour(u32 offset) {
  u16 c;
  std::memcpy(&c, s_HW_DB_OBJ_PLTT + offset, 2);
  return c;
}

class FieldMenuTest : public m2test::SubscreenFieldTest {
 protected:
  // Menu type 0 (both story flags set): items 1-6 in the grid, 10 below.
  void TypeZero() {
    EventWork *ew = GameData_GetEventWork(GSYS_GetGameData(&sys_));
    EventWork_FlagSet(ew, 2401);
    EventWork_FlagSet(ew, 2402);
  }
  // The menu of mode 1 entered at once after the given mode.
  FieldMenu *OpenAfter(u32 previous) {
    FieldSubscreen_ChangeImm(sub_, previous);
    FieldSubscreen_ChangeImm(sub_, SUBSCREEN_MENU);
    return (FieldMenu *)sub_->work;
  }
  // Frames until the menu takes input.
  bool ToInput(FieldMenu *m) {
    for (int i = 0; i < 30 && m->state != FIELD_MENU_INPUT; i++) Tick();
    return m->state == FIELD_MENU_INPUT;
  }
  // A key for one of the field's frames (it runs every other one), then let go.
  void Press(u32 key) {
    for (int i = 0; i < 2; i++) Tick(key);
    for (int i = 0; i < 2; i++) Tick(0);
  }
  void Touch(int x, int y) {
    m2test::TouchAt(x, y);
    for (int i = 0; i < 2; i++) Tick();
    m2test::TouchAt(-1, 0);
    for (int i = 0; i < 2; i++) Tick();
  }
  // Frames until the menu has reported (state 10).
  bool ToEnd(FieldMenu *m) {
    for (int i = 0; i < 60 && m->state != FIELD_MENU_FINISHED; i++) Tick();
    return m->state == FIELD_MENU_FINISHED;
  }
};

TEST_F(FieldMenuTest, TheMenuScrollsInAfterTheModesThatAskForIt) {
  struct Case {
    u32 previous;
    bool scroll;
  } cases[] = {{0, true},  {2, true},   {3, true},   {4, true},  {5, true},  {6, true},
               {10, true}, {7, false},  {9, false},  {11, false}, {12, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.previous);
    FieldMenu *m = OpenAfter(c.previous);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->scroll, c.scroll ? 192 : 0);
    // The bar waits for the scroll.
    EXPECT_EQ((QJL_BGSysGetEnabledBGsB() & PLANE_BG0) == 0, c.scroll);
  }
  // At map load (previous mode 14) there is no scroll either.
  FieldSubscreen_ChangeImm(sub_, 0);
  FieldSubscreen *loaded = FieldSubscreen_Create(kFieldHeap, field_, SUBSCREEN_MENU);
  EXPECT_EQ(((FieldMenu *)loaded->work)->scroll, 0);
  FieldSubscreen_Free(loaded);
}

TEST_F(FieldMenuTest, ItScrollsInTakesInputAndBScrollsItOutWithReturnMode4) {
  FieldMenu *m = OpenAfter(0);
  std::vector<s16> in;
  for (int i = 0; i < 30 && m->state != FIELD_MENU_INPUT; i++) {
    if (m->state == FIELD_MENU_SCROLL_IN) in.push_back(m->scroll);
    EXPECT_EQ(QJL_BGSysGetEnabledBGsB() & PLANE_BG0, 0u) << "the bar stays hidden while scrolling";
    Tick();
  }
  ASSERT_EQ(m->state, FIELD_MENU_INPUT);
  // Each state shows on two frames, the menu running on every other.
  in.erase(std::unique(in.begin(), in.end()), in.end());
  EXPECT_EQ(in, (std::vector<s16>{192, 128, 64, 0}));
  EXPECT_EQ(QJL_BGSysGetEnabledBGsB() & 0xF, 0xFu);  // layers 4-7 shown
  Tick();
  Tick();
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(5), 0);
  EXPECT_EQ(gZuraRizorMenu.open, 1);

  Press(KEY_B);
  EXPECT_EQ(m->cancelled, 1u);
  std::vector<s16> out;
  for (int i = 0; i < 60 && m->state != FIELD_MENU_FINISHED; i++) {
    if (m->state == FIELD_MENU_SCROLL_OUT) out.push_back(m->scroll);
    Tick();
  }
  out.erase(std::unique(out.begin(), out.end()), out.end());
  EXPECT_EQ(out, (std::vector<s16>{0, 64, 128, 192}));
  EXPECT_EQ(m->state, FIELD_MENU_FINISHED);
  EXPECT_EQ(FieldSubscreen_GetReturnSubscreen(sub_), SUBSCREEN_RETURN_CANCELLED);
  EXPECT_EQ(gZuraRizorMenu.open, 0);
  Tick();
  Tick();
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(5), -192);
  EXPECT_EQ(QJL_BGSysGetBGOffsetY(6), -197);
}

TEST_F(FieldMenuTest, KeysMoveTheCursorByTheTableAndAChoosesTheItemUnderIt) {
  TypeZero();
  FieldMenu *m = OpenAfter(7);
  ASSERT_TRUE(ToInput(m));
  struct Step {
    u32 key;
    u8 column, row;
    s32 onSave;
  } steps[] = {{KEY_RIGHT, 1, 0, 0}, {KEY_RIGHT, 1, 0, 0}, {KEY_DOWN, 1, 1, 0}, {KEY_DOWN, 1, 2, 0},
               {KEY_LEFT, 0, 2, 1},  {KEY_DOWN, 0, 3, 0},  {KEY_UP, 0, 2, 1},  {KEY_RIGHT, 1, 2, 0}};
  for (const Step &s : steps) {
    SCOPED_TRACE(testing::Message() << s.key << " to " << (int)s.column << "," << (int)s.row);
    Press(s.key);
    EXPECT_EQ(m->column, s.column);
    EXPECT_EQ(m->row, s.row);
    EXPECT_EQ(gZuraRizorMenu.onSave, s.onSave);
  }
  EXPECT_EQ(m->current, &m->slots[5]);
  Press(KEY_A);
  ASSERT_TRUE(ToEnd(m));
  EXPECT_EQ(FieldSubscreen_GetReturnSubscreen(sub_), SUBSCREEN_RETURN_CHOSEN);
  EXPECT_EQ(FieldSubscreen_GetMenuSelectedButton(sub_), 6);
  EXPECT_FALSE(GCTX_HIDIsUsingTouch());
}

TEST_F(FieldMenuTest, AOnTheBottomRowClosesAsACancelWithoutTheReturnButton) {
  TypeZero();
  FieldMenu *m = OpenAfter(7);
  ASSERT_TRUE(ToInput(m));
  for (u32 key : {KEY_DOWN, KEY_DOWN, KEY_DOWN}) Press(key);
  ASSERT_EQ(m->row, FIELD_MENU_BOTTOM_ROW);
  Press(KEY_A);
  ASSERT_TRUE(ToEnd(m));
  EXPECT_EQ(FieldSubscreen_GetReturnSubscreen(sub_), SUBSCREEN_RETURN_CANCELLED);
  EXPECT_EQ(m->cancelled, 0u);  // so its release leaves the upper screen as it is
  EXPECT_NE(ClActor_GetSequence(m->returnButton), 8);
}

TEST_F(FieldMenuTest, AnEmptyBottomSlotIgnoresAAndTouchesAndTouchChoosesAnItem) {
  // A new game's menu: items 3, 4, 5 and 2, the rest empty, the bottom too.
  FieldMenu *m = OpenAfter(7);
  ASSERT_EQ(m->type, 3);
  ASSERT_TRUE(ToInput(m));
  for (u32 key : {KEY_DOWN, KEY_DOWN}) Press(key);
  ASSERT_EQ(m->row, FIELD_MENU_BOTTOM_ROW);
  Press(KEY_A);
  Touch(230, 170);
  EXPECT_EQ(m->state, FIELD_MENU_INPUT);
  EXPECT_FALSE(m->slots[4].icon && ClActor_IsVisible(m->slots[4].icon)) << "an empty slot's icon is never shown";

  Touch(190, 44);  // slot 1
  EXPECT_EQ(m->column, 1);
  EXPECT_EQ(m->row, 0);
  EXPECT_EQ(m->keyMode, 0u);
  ASSERT_TRUE(ToEnd(m));
  EXPECT_EQ(FieldSubscreen_GetReturnSubscreen(sub_), SUBSCREEN_RETURN_CHOSEN);
  EXPECT_EQ(FieldMenu_GetSelectedItem(m), 4u);
  EXPECT_TRUE(GCTX_HIDIsUsingTouch());
}

TEST_F(FieldMenuTest, InTouchModeTheFirstKeyOnlyShowsTheCursorButBCancels) {
  TypeZero();
  GCTX_HIDSetUsingTouch(TRUE);
  FieldMenu *m = OpenAfter(7);
  EXPECT_FALSE(ClActor_IsVisible(m->cursor));
  ASSERT_TRUE(ToInput(m));
  Press(KEY_RIGHT);
  EXPECT_EQ(m->column, 0);
  EXPECT_EQ(m->keyMode, 1u);
  EXPECT_TRUE(ClActor_IsVisible(m->cursor));
  Press(KEY_RIGHT);
  EXPECT_EQ(m->column, 1);

  GCTX_HIDSetUsingTouch(TRUE);
  m = OpenAfter(7);
  ASSERT_TRUE(ToInput(m));
  Press(KEY_X);
  EXPECT_EQ(m->cancelled, 1u);
  EXPECT_EQ(m->state, FIELD_MENU_CANCEL);
}

TEST_F(FieldMenuTest, OpeningWithoutScrollPutsTheCursorOnTheRememberedItem) {
  TypeZero();
  GameData *gd = GSYS_GetGameData(&sys_);
  struct Case {
    u32 remembered;
    u8 column, row;
  } cases[] = {{5, 0, 2}, {2, 1, 0}, {6, 1, 2}, {9, 0, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.remembered);
    GameData_SetFieldMenuItem(gd, c.remembered);
    FieldMenu *m = OpenAfter(7);
    EXPECT_EQ(m->column, c.column);
    EXPECT_EQ(m->row, c.row);
    ASSERT_TRUE(ToInput(m));
    for (int i = 0; i < 2; i++) Tick();  // the first input frame redraws the cursor
    EXPECT_EQ(FieldMenu_GetSelectedItem(m), c.remembered == 9 ? 1u : c.remembered);
  }
}

TEST_F(FieldMenuTest, AFemalePlayerSeesTheAlternateIconsOfItems2And3) {
  // The kit's icons: the items' own characters are of colour 2, the fixed
  // alternates of colour 3. A new game's menu holds items 3, 4, 5 and 2.
  struct Case {
    u8 sex;
    u8 item3, item4, item2;
  } cases[] = {{0, 0x22, 0x22, 0x22}, {1, 0x33, 0x22, 0x33}};
  PlayerInfo *info = GetGameDataPlayerInfo(GSYS_GetGameData(&sys_));
  for (const Case &c : cases) {
    SCOPED_TRACE((int)c.sex);
    setTrainerGender(info, c.sex);
    FieldMenu *m = OpenAfter(7);
    ASSERT_EQ(m->type, 3);
    auto first = [&](u32 slot) { return s_HW_DB_OBJ_VRAM[ClActSys_GetCharVramAddr(m->slots[slot].iconChars, TRUE)]; };
    EXPECT_EQ(first(0), c.item3);
    EXPECT_EQ(first(1), c.item4);
    EXPECT_EQ(first(3), c.item2);
  }
}

TEST_F(FieldMenuTest, TheCursorsColoursPulseFromTheMiddleAndRestartWhenItMoves) {
  const s32 a[3] = {31, 0, 0}, b[3] = {31, 31, 0};
  EXPECT_EQ(FieldMenu_InterpolateCursorColor(a, b, 0), 0x001F);
  EXPECT_EQ(FieldMenu_InterpolateCursorColor(a, b, 4096), 0x001F | 15 << 10);
  EXPECT_EQ(FieldMenu_InterpolateCursorColor(a, b, 8192), 0x001F | 31 << 10);
  // The components land in bits 0-4, 10-14 and 5-9; a falling one truncates.
  const s32 c[3] = {1, 2, 31}, d[3] = {4, 8, 0};
  EXPECT_EQ(FieldMenu_InterpolateCursorColor(c, d, 4096), 2 | 5 << 10 | 16 << 5);

  TypeZero();
  FieldMenu *m = OpenAfter(7);
  ASSERT_TRUE(ToInput(m));
  Press(KEY_RIGHT);  // the cursor placed again: the angle starts from 0
  const u32 angle = m->pulseAngle;
  EXPECT_LE(angle, 4u * 6);
  QJL_VBlankUpdate();
  EXPECT_EQ(m->pulseAngle, angle + 6);
  m->pulseAngle = 0;
  QJL_VBlankUpdate();
  EXPECT_EQ(ObjColour(322), 0x001F | 15 << 10);          // red to yellow, half way
  EXPECT_EQ(ObjColour(350), 15 << 10 | 31 << 5);          // blue to cyan
  m->pulseAngle = 270;  // the sine's low end: the first endpoints
  QJL_VBlankUpdate();
  EXPECT_EQ(ObjColour(322), 0x001F);
  EXPECT_EQ(ObjColour(350), 31 << 5);
}

// The whole road through the game system's field process on the kit's zone.
class FieldMenuRoad : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/0/2/3", "a/0/0/5", "a/0/7/0", "a/0/8/2", "a/0/0/2", "a/0/4/9"}) UseKitArchive(a);
    GameData *gd = GSYS_GetGameData(&sys_);
    HaloxSettings_SetOn(HaloxSettings_GetFromGameData(gd), TRUE);
    GSYS_SetHaloxOn(&sys_, TRUE);
    m2test::gQuietRing = true;
  }
  void TearDown() override {
    m2test::gQuietRing = false;
    KitFieldProcess::TearDown();
  }
  void Tick(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_VBlankUpdate();
  }
};

TEST_F(FieldMenuRoad, XOpensTheFieldMenuWithItsScrollInAndBClosesIt) {
  Field *field = Enter();
  ASSERT_NE(field, nullptr);
  QJL_TextRndInit(0);
  FieldSubscreen *sub = Field_GetSubscreen(field);
  ASSERT_NE(sub, nullptr);
  for (int i = 0; i < 10; i++) Tick();
  const u32 before = FieldSubscreen_GetScreenID(sub);
  for (int i = 0; i < 2; i++) Tick(KEY_X);
  std::vector<s16> scroll;
  FieldMenu *m = nullptr;
  for (int i = 0; i < 120 && !(m && m->state == FIELD_MENU_INPUT); i++) {
    Tick();
    if (FieldSubscreen_GetScreenID(sub) == SUBSCREEN_MENU) m = (FieldMenu *)sub->work;
    if (m && m->state == FIELD_MENU_SCROLL_IN && (scroll.empty() || scroll.back() != m->scroll))
      scroll.push_back(m->scroll);
  }
  ASSERT_NE(m, nullptr) << "X opened no menu";
  ASSERT_EQ(m->state, FIELD_MENU_INPUT);
  EXPECT_EQ(scroll, (std::vector<s16>{192, 128, 64, 0}));
  EXPECT_TRUE(GSYS_CheckNowEvent(&sys_)) << "the field menu's event waits for the menu";
  EXPECT_EQ(gZuraRizorMenu.open, 1);
  EXPECT_EQ(gZuraRizorMenu.onSave, 0);
  EXPECT_EQ(gZuraRizorMenu.stamp, (s32)OS_GetVBlankCount());
  // The menu drawn: layers 4-7 of the lower screen shown, the cursor and the
  // icons in the lower screen's objects, the labels' windows on layer 6.
  EXPECT_EQ(QJL_BGSysGetEnabledBGsB() & 0xF, 0xFu);
  EXPECT_EQ(ClActor_IsVisible(m->cursor), (BOOL)m->keyMode);  // hidden while the touch screen is in use
  EXPECT_NE(QJL_BGSysIsScrHeapExists(6)[5 * 32 + 7], 0);  // the first label, right of its icon
  // Where no label lies, layer 6 shows its character 0, which stays clear.
  const u8 *labelChars = (const u8 *)QJL_BGSysGetBGCharAddress(6);
  EXPECT_EQ(QJL_BGSysIsScrHeapExists(6)[0], 0);
  EXPECT_EQ(std::count(labelChars, labelChars + 32, 0), 32);
  for (u32 slot = 0; slot < 4; slot++) EXPECT_TRUE(ClActor_IsVisible(m->slots[slot].icon)) << slot;
  EXPECT_TRUE(ClActor_IsVisible(m->returnButton));

  u32 seenReturn = 0;
  for (int i = 0; i < 2; i++) Tick(KEY_B);
  for (int i = 0; i < 200 && GSYS_CheckNowEvent(&sys_); i++) {
    if (FieldSubscreen_GetScreenID(sub) == SUBSCREEN_MENU && FieldSubscreen_GetReturnSubscreen(sub))
      seenReturn = FieldSubscreen_GetReturnSubscreen(sub);
    Tick();
  }
  EXPECT_FALSE(GSYS_CheckNowEvent(&sys_));
  EXPECT_EQ(seenReturn, SUBSCREEN_RETURN_CANCELLED);
  EXPECT_EQ(FieldSubscreen_GetScreenID(sub), before);
  EXPECT_EQ(gZuraRizorMenu.open, 0);
  Leave(field);
}

} // namespace field_menu_screen_test
