// The storage box's information panel, held group, range dots, box list and
// release shrink, on the box the PC script command opens over the kit's
// data: signs and lines by creature, markings, thumbnails and their dots,
// the list's scroll, the carried range and the shrink's steps.
#include <cstring>
#include <filesystem>
#include <vector>

#include "box2_fixture.h"
#include "game_system_fixture.h"
#include "hid_frames.h"
#include "scrcmd_fix.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/box2.h"
#include "m2/box_save.h"
#include "m2/cl_act.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/print_queue.h"
#include "m2/proc.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/script_work.h"
#include "m2/text_rnd.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"

namespace box2_panel_test {

// A creature as the save may hold it.
struct Look {
  u16 species = 1;
  bool egg = false;
  bool rare = false;
  u32 virus = 0;
  u32 marks = 0;
};

class Box2Panel : public m2test::Box2ScriptTest {
 protected:
  Box2Panel() { liftTouch_ = true; }
  void SetUp() override {
    Box2ScriptTest::SetUp();
    if (!std::filesystem::exists("a/0/0/4")) UseKitArchive("a/0/0/4");
    AddParty(1);
  }
  // Leaves the box and waits until the events it started have ended.
  void Leave() override {
    Box2ScriptTest::Leave();
    for (int f = 0; f < 200 && QZ_NS::GSYS_GetNowEvent(&sys_) != parent_; f++) Frame();
  }
  void Store(u32 box, u32 slot, const Look &l) {
    using namespace QZ_NS;
    BoxVsk c;
    // Trainer 1 with personality 0x10000 is rare; 0x100 + slot is not.
    QVL_CreateVsk(&c, l.species < 650 ? l.species : 1, 10, 1, 0, l.rare ? 0x10000u : 0x100u + slot);
    u32 v = l.species;
    QVL_VskSetParam(&c, 5, &v);
    v = l.egg;
    QVL_VskSetParam(&c, 76, &v);
    QVL_VskSetParam(&c, 151, &l.virus);
    QVL_VskSetParam(&c, 11, &l.marks);
    ASSERT_TRUE(BoxSaveAccessor_SetVsk(GameData_GetBoxSaveAccessor(gd_), box, slot, &c));
  }
  QZ_NS::Box2AppWork *App() { return Work() ? Work()->app : nullptr; }
  // Opens the box in withdraw mode, its panel on tray 0's first slot.
  void OpenWithdraw() { Open(1, kWithdrawHome); }
  bool Shown(u32 slot) { return QZ_NS::Box2Obj_IsVisible(App(), slot) != 0; }
  u16 Sequence(u32 slot) { return QZ_NS::ClActor_GetSequence(App()->actors[slot]); }
  // Whether a panel line's bitmap holds any drawn pixel.
  bool Drawn(u32 window) {
    using namespace QZ_NS;
    const QJL_Bitmap *b = App()->windows[window].window->bitmap;
    const u32 n = (u32)b->width * b->height * b->bytesPerTile / 64;
    for (u32 i = 0; i < n; i++)
      if (b->pixels[i]) return true;
    return false;
  }
  static constexpr int kWithdrawHome = 54;
};

// The signs beside the picture and the lines that an egg, a rare creature,
// the two species whose names carry their sex and the infection show.
TEST_F(Box2Panel, ThePanelShowsEachCreaturesSignsAndLines) {
  using namespace QZ_NS;
  struct Case {
    const char *what;
    Look look;
    bool rare, cured, infected, sexLine;
  } cases[] = {
      {"a rare creature", {1, false, true}, true, false, false, true},
      {"a rare egg", {1, true, true}, false, false, false, false},
      {"species 29", {29}, false, false, false, false},
      {"species 32", {32}, false, false, false, false},
      {"infected, days left", {4, false, false, 0x13}, false, false, true, true},
      {"infection over", {4, false, false, 0x10}, false, true, false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Store(0, 0, c.look);
    OpenWithdraw();
    Box2AppWork *app = App();
    EXPECT_TRUE(PrintQueue_IsEmpty(app->printQueue));
    EXPECT_EQ(Shown(27), c.rare);
    EXPECT_EQ(Shown(28), c.cured);
    EXPECT_EQ(Shown(29), c.infected);
    // Only a male or female creature has a sign to show.
    const u32 sex = QVL_VskGetSex(BoxSaveAccessor_GetVsk(GameData_GetBoxSaveAccessor(gd_), 0, 0));
    if (c.look.species == 29 || c.look.species == 32) {
      EXPECT_LT(sex, 2u) << "the case needs a sexed creature";
    }
    EXPECT_EQ(Drawn(4), c.sexLine && sex < 2) << "the sex sign's line";
    u32 types = 0;
    for (u32 t = 0; t < 17; t++) types += Shown(BOX2_OBJ_TYPES + t);
    EXPECT_EQ(types == 0, c.look.egg) << "an egg shows no type icon";
    Leave();
  }
}

// Each of the six signs plays its set or its clear animation; the bits past
// the six a save may hold change nothing.
TEST_F(Box2Panel, MarkingsShowTheirSixSigns) {
  using namespace QZ_NS;
  Look l;
  l.marks = 0xC5;  // bits 0 and 2, and two past the six
  Store(0, 0, l);
  OpenWithdraw();
  const u16 expected[6] = {1, 2, 5, 6, 8, 10};
  for (u32 i = 0; i < 6; i++) {
    EXPECT_TRUE(Shown(21 + i));
    EXPECT_EQ(Sequence(21 + i), expected[i]) << "sign " << 21 + i;
  }
}

// An empty slot takes the panel down; a creature brings it back.
TEST_F(Box2Panel, AnEmptySlotTakesThePanelDown) {
  using namespace QZ_NS;
  Store(0, 1, Look{});
  OpenWithdraw();
  Box2SysWork *w = Work();
  EXPECT_EQ(Box2Main_VoskInfoPutCore(w, 0, 0), 0u);
  for (u32 s : {13u, 14u, 21u, 27u, 28u, 29u}) EXPECT_FALSE(Shown(s)) << "slot " << s;
  EXPECT_FALSE(Drawn(4));
  EXPECT_EQ(Box2Main_VoskInfoPutCore(w, 0, 1), 1u);
  EXPECT_TRUE(Shown(21));
}

// The thumbnail pixel (x, y) of a box.
static u8 Pixel(const u8 *t, u32 x, u32 y) { return t[64 * ((y / 8) * 4 + x / 8) + 8 * (y % 8) + x % 8]; }

// Dots by slot in the wallpaper's colour; an egg's is 8, or 1 for species
// 490; a species past the creature tables shows no dot and no type.
TEST_F(Box2Panel, ThumbnailsColourTheirWallpaperAndDotTheirCreatures) {
  using namespace QZ_NS;
  Store(1, 0, Look{});
  Store(1, 7, Look{8, true});
  Store(1, 29, Look{490, true});
  Look unknown;
  unknown.species = 4000;
  Store(0, 0, unknown);
  BoxSaveAccessor_SetWallpaper(GameData_GetBoxSaveAccessor(gd_), 1, 5);
  OpenWithdraw();
  const u8 *t = App()->boxListChars[1];
  const u8 wall = 1 + 5 % 7;  // the kit's colour of wallpaper 5
  struct Dot {
    u32 slot;
    u8 colour;
  } dots[] = {{0, 16}, {7, 24}, {29, 17}, {1, wall}, {28, wall}};
  for (const Dot &d : dots) {
    const u32 x = 10 + 2 * (d.slot % 6), y = 11 + 2 * (d.slot / 6);
    for (u32 p = 0; p < 4; p++) EXPECT_EQ(Pixel(t, x + p % 2, y + p / 2), d.colour) << "slot " << d.slot;
  }
  EXPECT_EQ(Pixel(t, 0, 0), 1) << "the base image's own colours stay";
  EXPECT_EQ(Pixel(t, 8, 8), wall);
  // The unknown species in box 0: the wallpaper where its dot would be, and no type icon.
  EXPECT_EQ(Pixel(App()->boxListChars[0], 10, 11), 1 + 0 % 7);
  for (u32 s = 0; s < 17; s++) EXPECT_FALSE(Shown(BOX2_OBJ_TYPES + s));
}

// Five calls move every row by 34 pixels; the row that leaves comes back at
// the other end, and the highlight hides when its tray is not listed.
TEST_F(Box2Panel, TheBoxListScrollsARowIn34Pixels) {
  using namespace QZ_NS;
  OpenWithdraw();
  Box2SysWork *w = Work();
  Box2AppWork *app = App();
  ASSERT_GE(w->trayCount, 8u);
  w->listTop = 0;
  Box2Obj_ResetBoxList(w);
  auto y = [app](u32 slot) {
    s16 x, yy;
    Box2Obj_GetPos(app, slot, &x, &yy, 0);
    return (s32)yy;
  };
  for (u32 r = 0; r < 6; r++) EXPECT_EQ(y(BOX2_OBJ_THUMBS + r), 34 * (s32)r);
  // Upwards: the first row wraps to the bottom.
  w->listTop = 1;
  for (s32 k = -1; k >= -5; k--) Box2Obj_ScrollBoxListY(w, k);
  for (u32 r = 0; r < 6; r++) {
    const s32 expect = r == 0 ? 170 : 34 * ((s32)r - 1);
    EXPECT_EQ(y(BOX2_OBJ_THUMBS + r), expect) << "row " << r;
  }
  // Downwards back again.
  w->listTop = 0;
  for (s32 k = 1; k <= 5; k++) Box2Obj_ScrollBoxListY(w, k);
  for (u32 r = 0; r < 6; r++) EXPECT_EQ(y(BOX2_OBJ_THUMBS + r), 34 * (s32)r);
  // The shown tray 0 sits on row 1 (offset 0); far away it is hidden.
  w->tray = 0;
  Box2Obj_PlaceTrayHighlight(w);
  EXPECT_TRUE(Shown(BOX2_OBJ_TRAY_HIGHLIGHT));
  EXPECT_EQ(y(BOX2_OBJ_TRAY_HIGHLIGHT), 34);
  w->tray = 5;  // rows show trays 7, 0, 1, 2, 3 and 4
  Box2Obj_PlaceTrayHighlight(w);
  EXPECT_FALSE(Shown(BOX2_OBJ_TRAY_HIGHLIGHT));
}

// The shrink's 39 visible steps, the end on the 40th call, and the grow-back
// in 20 calls.
TEST_F(Box2Panel, AReleasedIconShrinksIn39StepsAndGrowsBackIn20) {
  using namespace QZ_NS;
  Store(0, 0, Look{});
  OpenWithdraw();
  Box2ReleaseWork r{};
  r.sprite = App()->actors[App()->iconActorAtPos[0]];
  ASSERT_NE(r.sprite, nullptr);
  Box2VoskFree_Start(&r);
  EXPECT_EQ(ClActor_GetAffineMode(r.sprite), 1u);
  FX_fx32 sx, sy;
  for (u32 k = 1; k <= 39; k++) {
    ASSERT_TRUE(Box2VoskFree_Shrink(&r)) << k;
    ClActor_GetScale(r.sprite, &sx, &sy);
    EXPECT_EQ(sx, (FX_fx32)(4096 - 102 * k));
    EXPECT_EQ(sy, sx);
  }
  EXPECT_FALSE(Box2VoskFree_Shrink(&r));
  ClActor_GetScale(r.sprite, &sx, &sy);
  EXPECT_EQ(sx, 4096 - 102 * 39) << "the 40th step is not applied";
  u32 calls = 1;
  while (Box2VoskFree_Grow(&r) && calls < 100) calls++;
  EXPECT_EQ(calls, 20u);
  Box2VoskFree_ResetActor(&r);
  EXPECT_EQ(ClActor_GetAffineMode(r.sprite), 0u);
  Box2VoskFree_End(&r);
  EXPECT_FALSE(ClActor_IsVisible(r.sprite));
}

// A range picked up keeps its places, follows the hand, and is circled by
// the dots; the range rectangle and sizes by kind of slot.
TEST_F(Box2Panel, ARangeIsPickedUpCarriedAndCircled) {
  using namespace QZ_NS;
  for (u32 s : {7u, 8u, 13u, 14u}) Store(0, s, Look{});
  OpenWithdraw();
  Box2SysWork *w = Work();
  Box2AppWork *app = App();
  u8 before[66];
  std::memcpy(before, app->iconActorAtPos, sizeof before);
  s16 px, py;
  Box2Obj_GetPos(app, before[14], &px, &py, 0);
  Box2Obj_PickUpRangeIcons(w, 7, 2, 2);
  EXPECT_EQ(app->rangeWidth, 2u);
  EXPECT_EQ(app->rangeHeight, 2u);
  const u32 src[4] = {7, 8, 13, 14};
  for (u32 i = 0; i < 4; i++) {
    EXPECT_EQ(app->iconActorAtPos[36 + i], before[src[i]]);
    EXPECT_EQ(app->iconActorAtPos[src[i]], before[36 + i]);
  }
  s16 x, y;
  Box2Obj_GetPos(app, app->iconActorAtPos[39], &x, &y, 0);
  EXPECT_EQ(x, px);
  EXPECT_EQ(y, py) << "the picked icons keep their places until moved";
  // The range tool carries them with the hand.
  w->moveMode = 2;
  w->holdState = 2;
  Box2Obj_SetPos(app, BOX2_OBJ_HAND, 100, 50, 0);
  Box2Obj_MoveHeldIcons(w);
  Box2Obj_GetPos(app, app->iconActorAtPos[39], &x, &y, 0);
  EXPECT_EQ(x, 124);
  EXPECT_EQ(y, 78);
  // The rectangle of slots 7 to 14 and its dots, a lap of 384 frames.
  Box2Obj_SetRangeRect(w, 14, 7, 0);
  EXPECT_EQ(app->rangeRect.left, 34);
  EXPECT_EQ(app->rangeRect.top, 66);
  EXPECT_EQ(app->rangeRect.right, 84);
  EXPECT_EQ(app->rangeRect.bottom, 112);
  w->holdState = 0;
  app->rangeRect.phase = 0;
  Box2Obj_SetRangeAnm(w, 1);
  Box2Obj_UpdateRangeDots(w);
  EXPECT_TRUE(Shown(BOX2_OBJ_DOTS + 5));
  struct DotAt {
    u32 k;
    s16 x, y;
  } dots[] = {{0, 34, 66}, {4, 82, 66}, {6, 84, 88}, {8, 84, 112}, {12, 36, 112}, {15, 34, 78}};
  for (const DotAt &d : dots) {
    Box2Obj_GetPos(app, BOX2_OBJ_DOTS + d.k, &x, &y, 0);
    EXPECT_EQ(x, d.x) << "dot " << d.k;
    EXPECT_EQ(y, d.y) << "dot " << d.k;
  }
  // Collapsed, the marked icons hide and the count shows; the normal tool leaves them.
  app->rangeFrom = 7;
  for (u32 i = 0; i < 4; i++) app->rangeFlags[(i % 2) + 6 * (i / 2)] = 1;
  Box2Obj_ShowRangeIcons(w, 1);
  EXPECT_FALSE(Shown(app->iconActorAtPos[36]));
  EXPECT_TRUE(Shown(BOX2_OBJ_RANGE_COUNT));
  EXPECT_EQ(app->rangeRect.dotsVisible, 0u);
  w->moveMode = 0;
  Box2Obj_ShowRangeIcons(w, 0);
  EXPECT_FALSE(Shown(app->iconActorAtPos[36])) << "only the range tool collapses";
  // Sizes and starts: a tray pair, a party pair, one slot.
  struct Size {
    u32 a, b;
    u8 w, h;
    u32 start;
  } sizes[] = {{14, 7, 2, 2, 7}, {5, 24, 6, 5, 0}, {35, 30, 2, 3, 30}, {33, 32, 2, 1, 32}, {9, 9, 1, 1, 9}};
  for (const Size &s : sizes) {
    u8 sw, sh;
    Box2Obj_GetRangeSize(s.a, s.b, &sw, &sh);
    EXPECT_EQ(sw, s.w) << s.a << "-" << s.b;
    EXPECT_EQ(sh, s.h) << s.a << "-" << s.b;
    EXPECT_EQ(s.a < 30 ? Box2Obj_GetTrayRangeStart(s.a, s.b) : Box2Obj_GetPartyRangeStart(s.a, s.b), s.start);
  }
  // One slot still has an area; the party's normal layout lowers its right column.
  Box2Obj_SetRangeRect(w, 9, 9, 0);
  EXPECT_EQ(app->rangeRect.right - app->rangeRect.left, 26);
  EXPECT_EQ(app->rangeRect.bottom - app->rangeRect.top, 22);
  Box2Obj_SetRangeRect(w, 31, 31, 0);
  EXPECT_EQ(app->rangeRect.left, 218);
  EXPECT_EQ(app->rangeRect.top, 66);
  Box2Obj_SetRangeRect(w, 31, 31, 1);
  EXPECT_EQ(app->rangeRect.left, 202);
  EXPECT_EQ(app->rangeRect.top, 58);
}

// A party range is read in two columns; the items mode moves only the
// carried item with the hand.
TEST_F(Box2Panel, APartyRangeUsesTwoColumnsAndTheItemsModeMovesOnlyTheItem) {
  using namespace QZ_NS;
  OpenWithdraw();
  Box2SysWork *w = Work();
  Box2AppWork *app = App();
  u8 before[66];
  std::memcpy(before, app->iconActorAtPos, sizeof before);
  Box2Obj_PickUpRangeIcons(w, 31, 1, 2);
  EXPECT_EQ(app->iconActorAtPos[36], before[31]);
  EXPECT_EQ(app->iconActorAtPos[37], before[33]);
  EXPECT_EQ(app->iconActorAtPos[33], before[37]);
  s16 hx, hy, x, y;
  Box2Obj_GetPos(app, app->iconActorAtPos[36], &hx, &hy, 0);
  w->holdState = 1;
  w->param->mode = BOX2_MODE_ITEMS;
  Box2Obj_SetPos(app, BOX2_OBJ_HAND, 60, 70, 0);
  Box2Obj_MoveHeldIcons(w);
  Box2Obj_GetPos(app, BOX2_OBJ_ITEM, &x, &y, 0);
  EXPECT_EQ(x, 60);
  EXPECT_EQ(y, 78);
  Box2Obj_GetPos(app, app->iconActorAtPos[36], &x, &y, 0);
  EXPECT_EQ(x, hx);
  EXPECT_EQ(y, hy);
  w->param->mode = BOX2_MODE_WITHDRAW;
  w->holdState = 0;
  // The single icon goes back into a tray slot.
  Box2Obj_PutDownRangeIcons(app, 4, 1, 1);
  EXPECT_EQ(app->iconActorAtPos[4], before[31]);
  EXPECT_EQ(app->iconActorAtPos[36], before[4]);
}

} // namespace box2_panel_test
