// The storage box's sprites and cursor over the kit's graphics: a full
// tray's icons in OAM, search dimming, the tray scroll's wrap, the cursor's
// moves and codes over its tables, the touch queries and the hand's glide.
#include <cstring>

#include "gx/gx_hw.h"
#include "m2_test.h"
#include "m2/arc.h"
#include "m2/box2.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/cursor_move.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/voskgra.h"

namespace box2_obj_test {

using namespace QZ_NS;

class Box2Obj : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/1/1/7", "a/0/0/7", "a/0/8/2", "a/0/2/5"}) UseKitArchive(a);
    gd_ = StartGameData();
    boxes_ = GameData_GetBoxSaveAccessor(gd_);
    param_.gameData = gd_;
    param_.boxSave = boxes_;
    param_.party = GameData_GetParty(gd_);
    param_.mode = BOX2_MODE_ARRANGE;
    hid_ = QJL_HIDInit(0, 0);
    QJL_HeapCreateChild(1, BOX2_APP_HEAP, BOX2_APP_HEAP_SIZE);
    std::memset(&sys_, 0, sizeof sys_);
    app_ = (Box2AppWork *)QJL_HeapAlloc(BOX2_APP_HEAP, sizeof(Box2AppWork), TRUE);
    sys_.param = &param_;
    sys_.app = app_;
    sys_.trayCount = 8;
    sys_.getTray = BOX2_TRAY_NONE;
    sys_.cursorPos = BOX2_POS_NONE;
    Box2Main_InitVramBanks();
  }
  void TearDown() override {
    if (app_->cursorMove) Box2Ui_DeleteCursor(&sys_);
    if (app_->actorUnit) Box2Obj_Exit(app_);
    if (app_->iconHandle) QJL_ArcToolFree(app_->iconHandle);
    QJL_HeapDelete(BOX2_APP_HEAP);
    M2Test::TearDown();
  }
  void Open() {
    app_->iconHandle = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, BOX2_APP_HEAP);
    Box2Main_InitSettings(&sys_);
    Box2Obj_Init(&sys_);
    Box2Obj_SetTrayVoskIcons(&sys_);
    Box2Obj_SetPartyVoskIcons(&sys_);
  }
  void Store(u32 box, u32 slot, u16 species, u16 item = 0) {
    BoxVsk c;
    QVL_CreateVsk(&c, species, 10, 1, 0, 0x100 + slot);
    u32 v = item;
    if (item) QVL_VskSetParam(&c, BOX2_P_ITEM, &v);
    ASSERT_TRUE(BoxSaveAccessor_SetVsk(boxes_, box, slot, &c));
  }
  void Frame(u32 keys = 0) {
    QJL_HIDSetPressedKeys(hid_, keys, keys);
    QJL_HIDSetTypedKeys(hid_, keys, keys);
  }
  void Touch(int x, int y) {
    const u16 on = x >= 0;
    QJL_HIDSetTouchPos(hid_, (u16)(on ? x : 0), (u16)(on ? y : 0), (u16)(on ? x : 0), (u16)(on ? y : 0));
    QJL_HIDSetTouchPressed(hid_, on, on);
    QJL_HIDSetTouchHeld(hid_, on, on);
  }
  // Main-screen OAM entries in use after one drawn frame.
  u32 DrawnSprites() {
    Box2Obj_UpdateAnim(app_);
    ClActSys_VBlank();
    u32 n = 0;
    for (u32 i = 0; i < 128; i++) {
      u16 attr0;
      std::memcpy(&attr0, s_HW_OAM + i * 8, 2);
      if ((attr0 & 0x3FF) != 192 && (attr0 & 0x300) != 0x200) n++;
    }
    return n;
  }
  ClActor *Icon(u32 pos) { return app_->actors[app_->iconActorAtPos[pos]]; }
  bool Shown(u32 pos) { return Icon(pos) && ClActor_IsVisible(Icon(pos)); }

  GameData *gd_ = nullptr;
  BoxSaveAccessor *boxes_ = nullptr;
  QJL_HID *hid_ = nullptr;
  Box2CallParam param_{};
  Box2SysWork sys_;
  Box2AppWork *app_ = nullptr;
};

TEST_F(Box2Obj, AFullTrayAndThePartyReachOam) {
  for (u32 s = 0; s < 30; s++) Store(0, s, (u16)(1 + s % 9));
  for (u16 sp : {4, 7}) {
    PartyVsk *c = VoskParty_NewVsk(sp, 10, 1, 0, 0x200 + sp, 0);
    VoskParty_AddVsk(param_.party, c);
    QJL_HeapFree(c);
  }
  Open();
  ASSERT_NE(app_->actorUnit, nullptr);
  for (u32 pos = 0; pos < 30; pos++) {
    ASSERT_TRUE(Shown(pos)) << pos;
    s16 x, y, rx, ry;
    ClActor_GetSurfacePos(Icon(pos), &x, &y, 0);
    Box2Obj_GetIconPos(pos, &rx, &ry, 0);
    EXPECT_EQ(x, rx) << pos;
    EXPECT_EQ(y, ry) << pos;
  }
  // The party's icons are loaded hidden until the frame puts them on screen.
  EXPECT_FALSE(Shown(30));
  const u32 trayOnly = DrawnSprites();
  EXPECT_GE(trayOnly, 30u);
  Box2Obj_PutPartyIconsLeft(&sys_);
  EXPECT_TRUE(Shown(30));
  EXPECT_TRUE(Shown(31));
  EXPECT_FALSE(Shown(32)) << "two in the party";
  EXPECT_EQ(DrawnSprites(), trayOnly + 2);
  // Resting priorities: tray and the first carried icon behind the frames.
  struct Case {
    u32 pos;
    u32 bg;
    u8 soft;
  } cases[] = {{0, 3, 146}, {29, 3, 88}, {30, 1, 86}, {36, 3, 74}, {37, 1, 72}};
  for (const Case &c : cases) {
    Box2Obj_SetIconPriority(app_, c.pos, TRUE);
    EXPECT_EQ(ClActor_GetBgPriority(Icon(c.pos)), c.bg) << c.pos;
    EXPECT_EQ(ClActor_GetPriority(Icon(c.pos)), c.soft) << c.pos;
  }
  Box2Obj_SetIconPriority(app_, 3, FALSE);
  EXPECT_EQ(ClActor_GetPriority(Icon(3)), 20u);
  EXPECT_EQ(ClActor_GetBgPriority(Icon(3)), 0u);
}

TEST_F(Box2Obj, AnEmptySlotStaysHiddenAndButtonsFollowTheirStates) {
  Store(0, 0, 1);
  Store(0, 2, 1);
  Open();
  EXPECT_TRUE(Shown(0));
  EXPECT_FALSE(Shown(1));
  EXPECT_TRUE(Shown(2));
  Box2Obj_SetButtons(&sys_, BOX2_BUTTON_SHOWN, BOX2_BUTTON_HIDDEN, BOX2_BUTTON_GREYED, BOX2_BUTTON_SHOWN);
  EXPECT_TRUE(ClActor_IsVisible(app_->actors[BOX2_OBJ_RETURN]));
  EXPECT_EQ(ClActor_GetSequence(app_->actors[BOX2_OBJ_RETURN]), 1u);
  EXPECT_FALSE(ClActor_IsVisible(app_->actors[BOX2_OBJ_LEAVE]));
  EXPECT_EQ(ClActor_GetSequence(app_->actors[BOX2_OBJ_SUMMARY]), 2u) << "greyed";
  EXPECT_EQ(sys_.leaveButton, BOX2_BUTTON_HIDDEN);
  Box2Obj_HideButtons(&sys_);
  EXPECT_FALSE(ClActor_IsVisible(app_->actors[BOX2_OBJ_RETURN]));
  // The items mode never shows the range tool; the deposit mode no tool at all.
  param_.mode = BOX2_MODE_ITEMS;
  Box2Obj_SetToolButtons(&sys_, 9, TRUE);
  EXPECT_TRUE(ClActor_IsVisible(app_->actors[BOX2_OBJ_TOOLS]));
  EXPECT_FALSE(ClActor_IsVisible(app_->actors[BOX2_OBJ_TOOLS + 2]));
  param_.mode = BOX2_MODE_DEPOSIT;
  Box2Obj_SetToolButtons(&sys_, 9, TRUE);
  for (u32 i = 0; i < 3; i++) EXPECT_FALSE(ClActor_IsVisible(app_->actors[BOX2_OBJ_TOOLS + i]));
  // No outline before one is asked for, and none at position 255.
  Box2Obj_ShowVoskOutline(&sys_, TRUE);
  Box2Obj_PutVoskOutlineAt(&sys_, BOX2_POS_NONE);
  EXPECT_EQ(app_->actors[BOX2_OBJ_OUTLINE], nullptr);
  Box2Obj_PutVoskOutlineAt(&sys_, 0);
  ASSERT_NE(app_->actors[BOX2_OBJ_OUTLINE], nullptr);
  EXPECT_EQ(ClActor_GetPriority(app_->actors[BOX2_OBJ_OUTLINE]), (u8)(ClActor_GetPriority(Icon(0)) + 1));
}

TEST_F(Box2Obj, TheSearchDimsCreaturesThatDoNotMatch) {
  Store(0, 0, 4);        // species 4, no item
  Store(0, 1, 7, 1);     // species 7 holding item 1
  Store(0, 2, 4);        // an egg of species 4, marked with mark 0
  BoxVsk *egg = BoxSaveAccessor_GetVsk(boxes_, 0, 2);
  u32 one = 1;
  QVL_VskSetParam(egg, BOX2_P_EGG, &one);
  QVL_VskSetParam(egg, 11, &one);
  struct Case {
    BoxSearchCriteria s;
    bool plain, holding, anEgg;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0}, true, true, true},     // off
      {{4, 0, 0, 0, 0, 0, 0}, true, true, true},     // on but enabled 0: off
      {{4, 0, 0, 0, 0, 0, 1}, true, false, false},   // species: eggs never match
      {{0, 1, 0, 0, 0, 0, 1}, true, false, false},   // without an item: not an egg either
      {{0, 2, 0, 0, 0, 0, 1}, false, true, false},
      {{0, 0, 1, 0, 0, 0, 1}, false, false, true},   // markings: an egg can match
  };
  for (const Case &c : cases) {
    sys_.search = c.s;
    EXPECT_EQ(Box2Obj_MatchesSearch(&sys_.search, BoxSaveAccessor_GetVsk(boxes_, 0, 0)), c.plain);
    EXPECT_EQ(Box2Obj_MatchesSearch(&sys_.search, BoxSaveAccessor_GetVsk(boxes_, 0, 1)), c.holding);
    EXPECT_EQ(Box2Obj_MatchesSearch(&sys_.search, egg), c.anEgg);
  }
  Open();
  sys_.search = {4, 0, 0, 0, 0, 0, 1};
  for (u32 pos = 0; pos < 3; pos++) Box2Obj_UpdateVoskIconPalette(&sys_, 0, pos);
  EXPECT_EQ(ClActor_GetPalette(Icon(0)), VoskIcon_GetPaletteOfVsk(BoxSaveAccessor_GetVsk(boxes_, 0, 0)) & 0xFF);
  EXPECT_EQ(ClActor_GetPalette(Icon(1)), 3u);
  EXPECT_EQ(app_->trayIconPalette[2], 3u);
  // See-through by creature in the items mode: the one without an item.
  param_.mode = BOX2_MODE_ITEMS;
  Box2Obj_SetIconsBlend(&sys_, 0x81, TRUE);
  EXPECT_EQ(ClActor_GetObjMode(Icon(0)), 1u);
  EXPECT_EQ(ClActor_GetObjMode(Icon(1)), 0u);
}

TEST_F(Box2Obj, TheTrayScrollWrapsIntoTheNextTray) {
  for (u32 s = 0; s < 30; s++) Store(0, s, 1);
  Store(1, 0, 4);
  Store(1, 7, 4);
  Store(1, 8, 4);
  Open();
  // The creature in the hand (box 1, slot 7 as a 2 x 1 range) is not shown again.
  sys_.getTray = 1;
  sys_.cursorPos = 7;
  app_->rangeWidth = 2;
  app_->rangeHeight = 1;
  Box2Obj_LoadTrayVoskIcons(&sys_, 1);
  EXPECT_EQ(app_->trayIconShown[0], 1);
  EXPECT_EQ(app_->trayIconShown[7], 0);
  EXPECT_EQ(app_->trayIconShown[8], 0);
  EXPECT_EQ(app_->trayIconShown[1], 0) << "empty";
  for (int step = 0; step < 23; step++) Box2Obj_ScrollTrayIcons(&sys_, 8);
  for (u32 pos = 0; pos < 30; pos++) {
    s16 x, y, rx, ry;
    ClActor_GetSurfacePos(Icon(pos), &x, &y, 0);
    Box2Obj_GetIconPos(pos, &rx, &ry, 0);
    EXPECT_EQ(x, rx) << pos;
    EXPECT_EQ(Shown(pos), pos == 0) << pos;
  }
  // And back to the left, over box 0 in full.
  sys_.getTray = BOX2_TRAY_NONE;
  Box2Obj_LoadTrayVoskIcons(&sys_, 0);
  for (int step = 0; step < 23; step++) Box2Obj_ScrollTrayIcons(&sys_, -8);
  for (u32 pos = 0; pos < 30; pos++) EXPECT_TRUE(Shown(pos)) << pos;
}

TEST_F(Box2Obj, TheCursorMovesOverTheArrangeTable) {
  Store(0, 0, 1);
  Open();
  struct Case {
    const char *what;
    u32 from;
    u32 keys;
    int tx, ty;   // a touch, or -1
    s32 code;
    u32 after;    // the mover's position afterwards
    BOOL touchMode;
  } cases[] = {
      {"right", 0, KEY_RIGHT, -1, 0, -3, 1, FALSE},
      {"down", 0, KEY_DOWN, -1, 0, -3, 6, FALSE},
      {"left at the edge", 0, KEY_LEFT, -1, 0, -6, 0, FALSE},
      {"A on a creature", 0, KEY_A, -1, 0, 0, 0, FALSE},
      {"B", 3, KEY_B, -1, 0, -2, 3, FALSE},
      {"X leaves", 4, KEY_X, -1, 0, 34, 4, FALSE},
      {"touch on leave", 4, 0, 210, 180, 34, 4, TRUE},
      {"touch on a slot", 4, 0, 24 * 2 + 20, 24 * 3 + 50, 20, 20, TRUE},
      {"touch on a menu button, menu away", 5, 0, 220, 20, -1, 5, TRUE},
      {"L scrolls", 2, KEY_L, -1, 0, 31, 2, FALSE},
      {"R scrolls", 2, KEY_R, -1, 0, 32, 2, FALSE},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    sys_.cursorStartPos = c.from;
    GCTX_HIDSetUsingTouch(FALSE);
    Box2Ui_CreateCursor(&sys_);
    ASSERT_NE(app_->cursorMove, nullptr);
    Touch(c.tx, c.ty);
    Frame(c.keys);
    EXPECT_EQ(Box2Ui_UpdateCursor3(&sys_), c.code);
    EXPECT_EQ(CursorMove_GetPos(app_->cursorMove), c.after);
    EXPECT_EQ(GCTX_HIDIsUsingTouch(), c.touchMode);
    Touch(-1, 0);
    Frame(0);
  }
  // Return with A: the code, and the mover back where it was.
  Box2Ui_ChangeCursor(&sys_, 3, 35);
  Frame(KEY_A);
  EXPECT_EQ(Box2Ui_UpdateCursor3(&sys_), 35);
  EXPECT_EQ(CursorMove_GetPos(app_->cursorMove), 35u);
  // Holding, a touched arrow takes position 30 without moving the hand.
  Box2Ui_ChangeCursor(&sys_, 4, 3);
  s16 hx, hy, ax, ay;
  Box2Obj_GetPos(app_, BOX2_OBJ_HAND, &hx, &hy, 0);
  Touch(10, 28);
  Frame(0);
  EXPECT_EQ(Box2Ui_UpdateCursor4(&sys_), 31);
  EXPECT_EQ(CursorMove_GetPos(app_->cursorMove), 30u);
  Box2Obj_GetPos(app_, BOX2_OBJ_HAND, &ax, &ay, 0);
  EXPECT_EQ(ax, hx);
  EXPECT_EQ(ay, hy);
  Touch(-1, 0);
  // Created while the touch screen is in use, the hand stays hidden.
  GCTX_HIDSetUsingTouch(TRUE);
  Box2Ui_CreateCursor(&sys_);
  EXPECT_FALSE(ClActor_IsVisible(app_->actors[BOX2_OBJ_HAND]));
}

TEST_F(Box2Obj, TouchRectanglesAndTheGlide) {
  Open();
  struct Pt {
    s32 x, y;
    u32 listPos;
    s32 trayAt;
  } pts[] = {{200, 20, 36, -1}, {200, 130, 39, -1}, {150, 180, 255, -1}, {11, 43, 255, 0}, {156, 160, 255, 29}};
  for (const Pt &p : pts) {
    EXPECT_EQ(Box2Ui_GetBoxListPosAt(p.x, p.y), p.listPos) << p.x << "," << p.y;
    EXPECT_EQ(Box2Ui_GetTrayVoskAt((u32)p.x, (u32)p.y), p.trayAt) << p.x << "," << p.y;
  }
  Touch(10, 28);
  EXPECT_EQ(Box2Ui_GetTrayArrowHeld(), 0);
  EXPECT_FALSE(Box2Ui_IsTrayHeld());
  Touch(60, 100);
  EXPECT_TRUE(Box2Ui_IsTrayHeld());
  EXPECT_GE(Box2Ui_GetTrayVoskHeld(), 0);
  Touch(-1, 0);
  EXPECT_EQ(Box2Ui_GetTrayVoskHeld(), -1);
  // The glide: a quarter of each distance a frame, direction bits, 4 steps;
  // under 4 pixels the step is 0.
  sys_.cursorStartPos = 0;
  Box2Ui_CreateCursor(&sys_);
  Box2Ui_StartCursorMove(app_, 1, 7);  // straight up 24
  const Box2CursorMove *g = Box2Ui_GetCursorGlide(app_);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->stepX, 0u);
  EXPECT_EQ(g->stepY, 6u);
  EXPECT_EQ(g->flags, (4u << 2) | 2u);
  Box2Ui_StartMoveToPartyPos(&sys_, 0);
  g = Box2Ui_GetCursorGlide(app_);
  EXPECT_EQ(g->flags & 3u, 1u) << "from (84, 16) left and down to slot 0";
  EXPECT_EQ(g->stepX, (84 - 28) / 4);
}

} // namespace box2_obj_test
