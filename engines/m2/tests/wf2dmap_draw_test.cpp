// The plaza 2D map drawn on the kit's characters (archives 30 and 31) and
// the club's room screens: sprites following walks with their priorities,
// poses, kept frames, facing-only characters and spins; the scroll; the
// room's layer written piece by piece from each block shape, at negative
// scrolls and from an unreadable screen.
#include "m2/wf2dmap_draw.h"

#include "kit_wifi_mcr.h"
#include "plaza_graphics_fixture.h"

namespace wf2dmap_draw_test {

using namespace QZ_NS;

// Packs y into the high 16 bits and x into the low 16. The u16 casts stop a negative x from
// sign-extending into y's half. Pos(100, 10) gives 0x000A0064.
WF2DMAP_Pos Pos(s32 x, s32 y) { return (u32)(u16)x | (u32)(u16)y << 16; }

// The object system exists in every test, while the sprites are made on request by Sprites(), so a
// test can pick the move type and the number of works, or do without them.
class Wf2dDraw : public m2test::PlazaGraphicsTest {
 protected:
  void SetUp() override {
    PlazaGraphicsTest::SetUp();
    objs_ = WF2DMAP_OBJSysInit(8, kHeap);
  }
  void TearDown() override {
    // Tests that never call Sprites() leave draw_ null. The sprites go before the objects because
    // each one follows an object of objs_.
    if (draw_) WF2DMAP_OBJDrawSysExit(draw_);
    WF2DMAP_OBJSysExit(objs_);
    PlazaGraphicsTest::TearDown();
  }
  void Sprites(u32 moveType = WF_2DC_MOVETYPE_NORMAL, u16 count = 4) {
    draw_ = WF2DMAP_OBJDrawSysInit(unit_, count, WF_2DC_OWN_MALE, moveType, CLACT_VRAM_MAIN, kHeap);
  }
  WF2DMAP_OBJWk *Obj(u16 id, s32 x, s32 y, u16 chara = WF_2DC_OWN_MALE, u16 way = WF2DMAP_WAY_DOWN) {
    WF2DMAP_OBJData d = {(s16)x, (s16)y, id, WF2DMAP_OBJST_NONE, way, chara};
    return WF2DMAP_OBJWkNew(objs_, &d);
  }
  // Queues a command for an object. It carries the object's position at the moment of the call, so
  // it has to be built anew for each step.
  void Start(WF2DMAP_OBJWk *wk, u16 cmd, u8 way) {
    WF2DMAP_ActCmd a = {WF2DMAP_OBJWkMatrixGet(wk), cmd, way, (u8)wk->playid};
    WF2DMAP_OBJSysCmdSet(objs_, &a);
  }
  // Objects step before sprites, so a sprite shows the position reached in the same update: one
  // update into a walk from x 32 the actor stands at 34, not 32.
  void Update() {
    WF2DMAP_OBJSysMain(objs_);
    WF2DMAP_OBJDrawSysUpdata(draw_);
  }
  static s16 ActorX(const WF2DMAP_OBJDrawWk *wk) { return ClActor_GetPosAxis(wk->chr->actor, 0); }
  static s16 ActorY(const WF2DMAP_OBJDrawWk *wk) { return ClActor_GetPosAxis(wk->chr->actor, 1); }
  static u16 Seq(const WF2DMAP_OBJDrawWk *wk) { return ClActor_GetSequence(wk->chr->actor); }
  static u16 Frame(const WF2DMAP_OBJDrawWk *wk) { return ClActor_GetAnimFrame(wk->chr->actor); }
  // The room's screen `layout` on layer 0 of the main screen.
  WF2DMAP_SCRDrawSys *Room(u32 member, u8 surface = 0) {
    const WF2DMAP_SCRDrawData d = {surface, 0, 0, 31, 1, 0, 3, 0, m2kit::kKitClubArchive, (u8)member, 0};
    return WF2DMAP_SCRDrawSysInit(renderer_, &d, kHeap);
  }
  // Takes tile coordinates, not pixels; the layer's screen buffer holds 32 entries a row.
  static u16 Tile(u32 x, u32 y) { return QJL_BGSysIsScrHeapExists(0)[y * 32 + x]; }
  WF2DMAP_OBJSys *objs_ = nullptr;
  WF2DMAP_OBJDrawSys *draw_ = nullptr;
};

TEST_F(Wf2dDraw, ASpriteWalksWithItsObjectAndFacesWhenItStops) {
  Sprites();
  WF2DMAP_OBJWk *obj = Obj(0, 32, 48);
  WF2DMAP_OBJDrawWk *wk = WF2DMAP_OBJDrawWkNew(draw_, obj, TRUE, kHeap);
  ASSERT_NE(wk, nullptr);
  ASSERT_NE(wk->chr->shadow, nullptr);
  EXPECT_EQ(Seq(wk), 1) << "facing down";
  // The shadow sits 8 right of and 14 below the object's position, here at (40, 62).
  EXPECT_EQ(ClActor_GetPosAxis(wk->chr->shadow, 0), 32 + 8);
  EXPECT_EQ(ClActor_GetPosAxis(wk->chr->shadow, 1), 48 + 14);
  Start(obj, WF2DMAP_OBJST_WALK, WF2DMAP_WAY_RIGHT);
  // One walk command covers 16 pixels in eight updates of 2 each.
  for (s32 u = 1; u <= 8; u++) {
    Update();
    EXPECT_EQ(ActorX(wk), u < 8 ? 32 + 2 * u : 48) << "update " << u;
    // Sequences 0 to 3 face a way, 4 spins, 5 to 8 walk and 9 to 12 run, each group in the order
    // of the ways. The eighth update ends the walk, so it already shows the facing pattern.
    EXPECT_EQ(Seq(wk), u < 8 ? 5 + WF2DMAP_WAY_RIGHT : WF2DMAP_WAY_RIGHT) << "update " << u;
  }
  // The own object counts from 250 and loses one for every 4 pixels of y: 250 - 12 = 238.
  EXPECT_EQ(WF2DMAP_OBJDrawWkDrawPriGet(wk), 250u - 48 / 4);
}

TEST_F(Wf2dDraw, LowerObjectsAndTheOwnObjectAreDrawnInFront) {
  Sprites();
  WF2DMAP_OBJDrawWk *own = WF2DMAP_OBJDrawWkNew(draw_, Obj(0, 32, 64), TRUE, kHeap);
  WF2DMAP_OBJDrawWk *same = WF2DMAP_OBJDrawWkNew(draw_, Obj(1, 64, 64), FALSE, kHeap);
  WF2DMAP_OBJDrawWk *lower = WF2DMAP_OBJDrawWkNew(draw_, Obj(2, 96, 80), FALSE, kHeap);
  // A smaller number is drawn in front. Own at y 64 gives 250 - 16 = 234, another at the same y
  // 251 - 16 = 235, and one at y 80 gives 251 - 20 = 231. The own object wins a tie in y but not
  // against one standing 16 pixels lower.
  const u32 a = WF2DMAP_OBJDrawWkDrawPriGet(own), b = WF2DMAP_OBJDrawWkDrawPriGet(same),
            c = WF2DMAP_OBJDrawWkDrawPriGet(lower);
  EXPECT_LT(a, b);
  EXPECT_LT(c, a);
  EXPECT_EQ(b, 251u - 16);
  // A fourth sprite fills the works; a fifth finds none.
  EXPECT_NE(WF2DMAP_OBJDrawWkNew(draw_, Obj(3, 0, 0), FALSE, kHeap), nullptr);
  EXPECT_EQ(WF2DMAP_OBJDrawWkNew(draw_, Obj(4, 16, 0), FALSE, kHeap), nullptr);
}

TEST_F(Wf2dDraw, APosedSpriteKeepsItsPoseUntilItFollowsAgain) {
  Sprites();
  WF2DMAP_OBJWk *obj = Obj(0, 32, 32);
  WF2DMAP_OBJDrawWk *wk = WF2DMAP_OBJDrawWkNew(draw_, obj, FALSE, kHeap);
  // With the flag off, updates leave the sprite's position and pattern alone, so the values set by
  // hand last while the object itself walks on.
  WF2DMAP_OBJDrawWkUpdataFlagSet(wk, FALSE);
  WF2DMAP_OBJDrawWkMatrixSet(wk, Pos(100, 10));
  Start(obj, WF2DMAP_OBJST_WALK, WF2DMAP_WAY_LEFT);
  for (int u = 0; u < 3; u++) Update();
  EXPECT_EQ(ActorX(wk), 100);
  EXPECT_EQ(ActorY(wk), 10);
  EXPECT_EQ(Seq(wk), WF2DMAP_WAY_DOWN);
  WF2DMAP_OBJDrawWkUpdataFlagSet(wk, TRUE);
  // Following picks up the object as it is now. Three updates took it from 32 to 26, so the sprite
  // jumps there without another object step.
  WF2DMAP_OBJDrawWkUpdata(wk);
  EXPECT_EQ(ActorX(wk), 32 - 6);
  EXPECT_EQ(ActorY(wk), 32);
  EXPECT_EQ(Seq(wk), 5 + WF2DMAP_WAY_LEFT);
  // The spin turns, then goes back to the pattern of the state.
  WF2DMAP_OBJDrawWkSpinAnimeStart(wk);
  EXPECT_EQ(Seq(wk), 4);
  WF2DMAP_OBJDrawWkSpinAnimeEnd(wk);
  EXPECT_EQ(Seq(wk), 5 + WF2DMAP_WAY_LEFT);
  // Hiding takes the shadow along; the shadow alone can be shown again.
  WF2DMAP_OBJDrawWkDrawFlagSet(wk, FALSE);
  EXPECT_FALSE(WF2DMAP_OBJDrawWkDrawFlagGet(wk));
  EXPECT_FALSE(ClActor_IsVisible(wk->chr->shadow));
  WF2DMAP_OBJDrawWkShadowDrawFlagSet(wk, TRUE);
  EXPECT_TRUE(ClActor_IsVisible(wk->chr->shadow));
  // The position given is the object's, not the shadow's own: the offset is added here too, so y 0
  // becomes 14.
  WF2DMAP_OBJDrawWkShadowMatrixSet(wk, Pos(0, 0));
  EXPECT_EQ(ClActor_GetPosAxis(wk->chr->shadow, 1), 14);
}

TEST_F(Wf2dDraw, TheWalkResumesAtTheFrameItWasLeftAt) {
  Sprites();
  WF2DMAP_OBJWk *obj = Obj(0, 32, 32);
  WF2DMAP_OBJDrawWk *wk = WF2DMAP_OBJDrawWkNew(draw_, obj, FALSE, kHeap);
  Start(obj, WF2DMAP_OBJST_WALK, WF2DMAP_WAY_RIGHT);
  for (int u = 0; u < 3; u++) Update();
  // The walk is broken off after three of its eight updates, and this is the frame it has to come
  // back to.
  const u16 left = Frame(wk);
  WF2DMAP_OBJDrawWkWaySet(wk, WF2DMAP_WAY_UP);  // to the facing pattern
  EXPECT_EQ(Seq(wk), WF2DMAP_WAY_UP);
  // Five object-only updates finish the walk's eight, so the object stands again before the next
  // command. The sprite sees none of them and its kept frame does not move on.
  for (int u = 0; u < 5; u++) WF2DMAP_OBJSysMain(objs_);
  Start(obj, WF2DMAP_OBJST_WALK, WF2DMAP_WAY_RIGHT);
  WF2DMAP_OBJDrawWkUpdata(wk);
  // A single sprite update both restarts the pattern at the kept frame and advances it, hence the
  // one extra. The modulo covers a kept frame of 7.
  EXPECT_EQ(Frame(wk), (left + 1) % 8) << "resumed, then one step";
  // The run keeps nothing: it starts from its first frame.
  for (int u = 0; u < 8; u++) Update();
  // The command changes the object's state at once, so the sprite update below shows the run
  // without an object update in between.
  Start(obj, WF2DMAP_OBJST_RUN, WF2DMAP_WAY_RIGHT);
  WF2DMAP_OBJDrawWkUpdata(wk);
  EXPECT_EQ(Seq(wk), 9 + WF2DMAP_WAY_RIGHT);
  // Started at frame 0 and stepped once in the same call.
  EXPECT_EQ(Frame(wk), 1);
}

TEST_F(Wf2dDraw, UnionCharactersOfMoveTypeTwoOnlyFace) {
  Sprites(WF_2DC_MOVETYPE_NORMAL, 4);
  WF2DMAP_OBJDrawSysUnionResSet(draw_, WF_2DC_MOVETYPE_WAYONLY, kHeap);
  WF2DMAP_OBJWk *obj = Obj(3, 32, 32, 5);
  WF2DMAP_OBJDrawWk *wk = WF2DMAP_OBJDrawWkNew(draw_, obj, FALSE, kHeap);
  ASSERT_NE(wk, nullptr);
  Start(obj, WF2DMAP_OBJST_WALK, WF2DMAP_WAY_UP);
  for (int u = 0; u < 4; u++) Update();
  EXPECT_EQ(Seq(wk), WF2DMAP_WAY_UP);
  // The position still follows the walk, four updates of 2 pixels; the move type holds back the
  // walking pattern alone.
  EXPECT_EQ(ActorY(wk), 32 - 8);
  // Without its resources a kind gets no sprite.
  WF2DMAP_OBJDrawSysAllResDel(draw_);
  EXPECT_EQ(WF2DMAP_OBJDrawWkNew(draw_, Obj(4, 0, 0, 6), FALSE, kHeap), nullptr);
  EXPECT_EQ(WF2DMAP_OBJDrawWkNew(draw_, Obj(5, 0, 0, 40), FALSE, kHeap), nullptr);
}

TEST_F(Wf2dDraw, TheScrollPutsTheObjectAtTheScreensFollowPoint) {
  WF2DMAP_OBJWk *obj = Obj(0, 16, 32);
  WF2DMAP_SCROLLSys scroll;
  // Values other than zero, so that the init below has something to clear.
  WF2DMAP_SCROLLSysDataSet(&scroll, 5, 6);
  WF2DMAP_SCROLLSysDataInit(&scroll);
  EXPECT_EQ(WF2DMAP_SCROLLSysTopGet(&scroll), 0);
  WF2DMAP_SCRContSysMain(&scroll, obj);
  // The follow point is (112, 96) on the screen. The scroll is not held at the room's edge, so an
  // object near the corner gives a negative top and left, here -64 and -96.
  EXPECT_EQ(WF2DMAP_SCROLLSysTopGet(&scroll), 32 - 96);
  EXPECT_EQ(WF2DMAP_SCROLLSysLeftGet(&scroll), 16 - 112);
}

TEST_F(Wf2dDraw, AWalkAcrossAWideRoomKeepsTheSpriteAtTheFollowPoint) {
  Sprites();
  // Starting at x 200 keeps the scroll positive throughout: left runs from 90 to 104 and passes
  // tile edges at 96 and 104.
  WF2DMAP_OBJWk *obj = Obj(0, 200, 160);
  WF2DMAP_OBJDrawWk *wk = WF2DMAP_OBJDrawWkNew(draw_, obj, TRUE, kHeap);
  WF2DMAP_SCRDrawSys *room = Room(m2kit::kKitRoomScreenMember + 3);
  WF2DMAP_SCROLLSys scroll;
  WF2DMAP_SCROLLSysDataInit(&scroll);
  Start(obj, WF2DMAP_OBJST_WALK, WF2DMAP_WAY_RIGHT);
  for (int u = 0; u < 8; u++) {
    // The order matters: the object moves, the scroll follows it, the room places the layer and
    // the surface from that scroll, and the sprites come last. A scroll taken before the move
    // would be 2 pixels behind.
    WF2DMAP_OBJSysMain(objs_);
    WF2DMAP_SCRContSysMain(&scroll, obj);
    WF2DMAP_SCRDrawSysMain(room, &scroll);
    WF2DMAP_OBJDrawSysUpdata(draw_);
    s16 surface[2];
    ClActRenderer_GetSurfacePos(renderer_, 0, surface);
    // The actor keeps its room position and the surface origin carries the scroll, so their
    // difference is the place on the screen.
    EXPECT_EQ(ActorX(wk) - surface[0], 112) << "update " << u;
    EXPECT_EQ(QJL_BGSysGet()->layers[0].scrollX, scroll.left % 8) << "update " << u;
    // The scroll is split in two: whole tiles choose what is written, the rest shifts the layer.
    // Left 90 writes from tile 11 and shifts by 2.
    EXPECT_EQ(Tile(0, 0), m2kit::KitRoomTile(scroll.left / 8, scroll.top / 8)) << "update " << u;
  }
  WF2DMAP_SCRDrawSysExit(room);
}

TEST_F(Wf2dDraw, TheLayerIsWrittenFromEveryBlockShape) {
  // Each case starts away from tile (0, 0), because a first view there writes nothing; that is why
  // the one-piece room is scrolled by 8.
  struct Case {
    u32 layout;
    s16 left, top;
  } cases[] = {
      {0, 8, 0},      // one piece
      {1, 61, 3},     // two blocks across, straddled
      {2, 0, 170},    // two blocks down, straddled
      {3, 243, 229},  // four blocks, all in view
  };
  for (const Case &c : cases) {
    WF2DMAP_SCRDrawSys *sys = Room(m2kit::kKitRoomScreenMember + c.layout);
    ASSERT_NE(sys->scrData, nullptr);
    // The scroll holds top before left, the reverse of Case.
    WF2DMAP_SCROLLSys scroll = {c.top, c.left};
    WF2DMAP_SCRDrawSysMain(sys, &scroll);
    // The kit's sizes count cells of 2 by 2 tiles.
    const u32 w = m2kit::kKitRoomSizes[c.layout].w * 2, h = m2kit::kKitRoomSizes[c.layout].h * 2;
    const u32 tx = c.left / 8, ty = c.top / 8;
    // 24 rows fill the 192 pixels of the screen, and the 25th shows when the top is not a multiple
    // of 8.
    for (u32 y = 0; y < 25; y++)
      for (u32 x = 0; x < 32; x++) {
        // Tiles beyond the room have to read 0. For left 243 and top 229 the view starts at tile
        // (30, 28), with shifts of 3 and 5.
        const u16 want = tx + x < w && ty + y < h ? m2kit::KitRoomTile(tx + x, ty + y) : 0;
        ASSERT_EQ(Tile(x, y), want) << "layout " << c.layout << " tile " << x << "," << y;
      }
    EXPECT_EQ(QJL_BGSysGet()->layers[0].scrollX, c.left % 8);
    EXPECT_EQ(QJL_BGSysGet()->layers[0].scrollY, c.top % 8);
    WF2DMAP_SCRDrawSysExit(sys);
  }
}

TEST_F(Wf2dDraw, ANegativeScrollShowsTheRoomsEdgeInsideTheScreen) {
  WF2DMAP_SCRDrawSys *sys = Room(m2kit::kKitRoomScreenMember + 3, 1);
  // Top is -9 and left -20. Division truncates toward zero, so -20 splits into -2 tiles and a
  // shift of -4, and -9 into -1 and -1.
  WF2DMAP_SCROLLSys scroll = {-9, -20};
  WF2DMAP_SCRDrawSysMain(sys, &scroll);
  // tx = -2, ty = -1: the room from column 2 and row 1, zeros before.
  EXPECT_EQ(Tile(1, 5), 0);
  EXPECT_EQ(Tile(4, 0), 0);
  EXPECT_EQ(Tile(2, 1), m2kit::KitRoomTile(0, 0));
  // The far corner is offset the same way: 31 - 2 = 29 and 24 - 1 = 23.
  EXPECT_EQ(Tile(31, 24), m2kit::KitRoomTile(29, 23));
  EXPECT_EQ(QJL_BGSysGet()->layers[0].scrollX, -4);
  EXPECT_EQ(QJL_BGSysGet()->layers[0].scrollY, -1);
  s16 pos[2];
  ClActRenderer_GetSurfacePos(renderer_, 1, pos);
  EXPECT_EQ(pos[0], -20);
  // The second surface lies 192 below the first, so its y is 183.
  EXPECT_EQ(pos[1], -9 + 192) << "the sub screen's surface";
  WF2DMAP_SCRDrawSysExit(sys);
}

TEST_F(Wf2dDraw, TheLayerIsRewrittenOnlyWhenTheViewCrossesATile) {
  WF2DMAP_SCRDrawSys *sys = Room(m2kit::kKitRoomScreenMember + 3);
  // Left 7 is still tile 0 with a shift of 7, the same tile a new system starts from.
  WF2DMAP_SCROLLSys scroll = {0, 7};
  WF2DMAP_SCRDrawSysMain(sys, &scroll);
  EXPECT_EQ(Tile(0, 0), 0) << "the first view at tile (0, 0) writes nothing";
  // Bit 0 is the request to send layer 0's screen; it stays clear while nothing has been
  // rewritten.
  EXPECT_EQ(QJL_BGSysGet()->screenRequests & 1, 0);
  scroll.left = 8;
  WF2DMAP_SCRDrawSysMain(sys, &scroll);
  EXPECT_EQ(Tile(0, 0), m2kit::KitRoomTile(1, 0));
  EXPECT_EQ(QJL_BGSysGet()->screenRequests & 1, 1);
  WF2DMAP_SCRDrawSysExit(sys);
}

TEST_F(Wf2dDraw, AnUnreadableRoomScreenDrawsNothing) {
  // Keeps whatever the failed load prints out of the test's output; the text itself is not
  // checked.
  testing::internal::CaptureStderr();
  WF2DMAP_SCRDrawSys *sys = Room(60);  // past the archive's members
  testing::internal::GetCapturedStderr();
  // A failed load still returns a system, with null screen data, so both the main and the exit
  // call have to cope with that.
  EXPECT_EQ(sys->scrData, nullptr);
  WF2DMAP_SCROLLSys scroll = {40, 40};
  WF2DMAP_SCRDrawSysMain(sys, &scroll);
  EXPECT_EQ(Tile(0, 0), 0);
  EXPECT_EQ(QJL_BGSysGet()->layers[0].scrollX, 0);
  WF2DMAP_SCRDrawSysExit(sys);
}

// The characters alone.
class Wf2dChar : public Wf2dDraw {
 protected:
  // The characters are released while the base fixture's graphics still exist.
  void TearDown() override {
    if (chars_) WF_2DC_SysExit(chars_);
    Wf2dDraw::TearDown();
  }
  // Returns null when the kind has no resources or every work is taken; tests rely on both.
  WF_2DCWk *Add(u32 kind) {
    const WF_2DCAddData add = {10, 20, 100, 2};
    return WF_2DC_WkAdd(chars_, &add, kind, kHeap);
  }
  WF_2DCSys *chars_ = nullptr;
};

TEST_F(Wf2dChar, MoveTypeOneStartsAtFrameSixAndTheShadowComesOnlyWhenLoaded) {
  chars_ = WF_2DC_SysInit(unit_, 4, kHeap);
  WF_2DC_ResSet(chars_, WF_2DC_OWN_FEMALE, CLACT_VRAM_MAIN, WF_2DC_MOVETYPE_FRAME6, kHeap);
  WF_2DC_ResSet(chars_, WF_2DC_OWN_MALE, CLACT_VRAM_MAIN, WF_2DC_MOVETYPE_NORMAL, kHeap);
  WF_2DC_ResSet(chars_, 3, CLACT_VRAM_MAIN, 0, kHeap);  // no own members for a union kind
  EXPECT_EQ(chars_->res[3].charRes, WF_2DC_RES_NONE);
  WF_2DCWk *female = Add(WF_2DC_OWN_FEMALE);
  WF_2DCWk *male = Add(WF_2DC_OWN_MALE);
  ASSERT_NE(female, nullptr);
  // The start frame comes from the move type given when the kind was loaded: 6 for FRAME6 and 1
  // for NORMAL.
  EXPECT_EQ(WF_2DC_WkAnmFrameGet(female), 6);
  EXPECT_EQ(WF_2DC_WkAnmFrameGet(male), 1);
  EXPECT_EQ(WF_2DC_WkAnmTypeGet(male), WF_2DC_ANM_NONE);
  EXPECT_EQ(male->shadow, nullptr) << "added before the shadow was loaded";
  // This character has no shadow, so hiding and moving it must work with a null one.
  WF_2DC_WkShadowDrawFlagSet(male, FALSE);
  WF_2DC_WkMatrixSet(male, 1, 2);
  WF_2DC_ShadowResSet(chars_, CLACT_VRAM_MAIN, 255, kHeap);
  // Loading the shadow serves characters added from now on; this is the first to get one, with the
  // priority given at the load.
  WF_2DCWk *third = Add(WF_2DC_OWN_MALE);
  ASSERT_NE(third->shadow, nullptr);
  EXPECT_EQ(ClActor_GetPriority(third->shadow), 255);
  EXPECT_EQ(Add(3), nullptr) << "a kind not loaded";
  // The refused add took no work: this one is the fourth of four, and the next finds none.
  EXPECT_NE(Add(WF_2DC_OWN_MALE), nullptr);
  EXPECT_EQ(Add(WF_2DC_OWN_MALE), nullptr) << "every work taken";
  // Own kinds alone: freeing all leaves the union palette as it was.
  WF_2DC_AllResDel(chars_);
  EXPECT_EQ(chars_->unionPltt, WF_2DC_RES_NONE);
  EXPECT_EQ(chars_->res[WF_2DC_OWN_MALE].charRes, WF_2DC_RES_NONE);
  WF_2DC_ShadowResDel(chars_);
}

TEST_F(Wf2dChar, TheTurnHoldsTheOldWalkOnceAndAWalkInTheSameWayRunsOn) {
  chars_ = WF_2DC_SysInit(unit_, 2, kHeap);
  WF_2DC_ResSet(chars_, WF_2DC_OWN_MALE, CLACT_VRAM_MAIN, 0, kHeap);
  WF_2DCWk *wk = Add(WF_2DC_OWN_MALE);
  WF_2DC_WkPatAnmStart(wk, WF_2DC_ANM_WAY, WF2DMAP_WAY_UP);
  // A turn begins on the walking pattern of the old way, so up is still shown although right was
  // asked for.
  WF_2DC_WkPatAnmStart(wk, WF_2DC_ANM_TURN, WF2DMAP_WAY_RIGHT);
  EXPECT_EQ(ClActor_GetSequence(wk->actor), 5 + WF2DMAP_WAY_UP);
  const u16 f = WF_2DC_WkAnmFrameGet(wk);
  WF_2DC_WkPatAnmMain(wk);
  EXPECT_EQ(ClActor_GetSequence(wk->actor), 5 + WF2DMAP_WAY_UP);
  EXPECT_EQ(WF_2DC_WkAnmFrameGet(wk), f) << "the first walking frame holds";
  // The second step switches to the new way's walk, from its first frame.
  WF_2DC_WkPatAnmMain(wk);
  EXPECT_EQ(ClActor_GetSequence(wk->actor), 5 + WF2DMAP_WAY_RIGHT);
  EXPECT_EQ(WF_2DC_WkAnmFrameGet(wk), 0);
  WF_2DC_WkPatAnmMain(wk);  // the kit's turn runs 2 steps, then holds
  // Three steps were made since the turn began, but the count stops at 2.
  EXPECT_EQ(wk->count, 2);
  // A walk in the way already walking keeps its frame but counts anew.
  WF_2DC_WkPatAnmStart(wk, WF_2DC_ANM_WALK, WF2DMAP_WAY_RIGHT);
  WF_2DC_WkPatAnmMain(wk);
  WF_2DC_WkPatAnmMain(wk);
  // Frame and count are separate: two steps brought the frame to 2, and starting the same walk
  // again clears the count without making the legs jump back.
  WF_2DC_WkPatAnmStart(wk, WF_2DC_ANM_WALK, WF2DMAP_WAY_RIGHT);
  EXPECT_EQ(wk->count, 0);
  EXPECT_EQ(WF_2DC_WkAnmFrameGet(wk), 2);
}

}  // namespace wf2dmap_draw_test
