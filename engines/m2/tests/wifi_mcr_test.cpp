// The club's room map on the kit's layouts: the layout by roster slots, the
// player walking from the exit and leaving by it, a friend spinning into
// his seat and out, hopping, talked to, the PCs' use and blink, a seat the
// player holds, and a layout size past what a layout holds.
#include "m2/wifi_mcr.h"

#include "gx/gx_queue.h"
#include "hid_frames.h"
#include "hw/sim_hw.h"
#include "kit_wifi_mcr.h"
#include "plaza_graphics_fixture.h"

#include "m2/math.h"
#include "m2/random.h"

namespace wifi_mcr_test {

using namespace QZ_NS;

s16 X(WF2DMAP_Pos p) { return (s16)(p & 0xFFFF); }
s16 Y(WF2DMAP_Pos p) { return (s16)(p >> 16); }
WF2DMAP_Pos Cell(u32 x, u32 y) { return x * 16 | y * 16 << 16; }

class WifiMcr : public m2test::PlazaGraphicsTest {
 protected:
  void SetUp() override {
    PlazaGraphicsTest::SetUp();
    m2test::QuietInput();
    initTableArea(0);  // the friends' random waits
    QVS_GfdInitVramTransferManager(tasks_, 16);
    arc_ = QJL_ArcSysCreateFileHandle(m2kit::kKitClubArchive, kHeap);
  }
  void TearDown() override {
    WIFI_MCR_Dest(&sys_);
    QJL_ArcToolFree(arc_);
    QVS_GfdClearVramTransferManagerTask();
    PlazaGraphicsTest::TearDown();
  }
  void Room(u32 slots) {
    WIFI_MCR_Init(&sys_, kHeap, arc_, WF_2DC_OWN_MALE, slots, m2kit::kKitClubArchive, unit_, renderer_);
  }
  static u32 *VBlanks() { return (u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT); }
  // One room update: an odd frame with `held` held (newly pressed when
  // `press`), then the step's answer.
  u32 Step(u32 held, bool press = false) {
    if (press) {
      m2test::HoldKeys(0);
      QJL_HIDUpdate(GCTX_HIDGetInstance());
    }
    m2test::HoldKeys(held);
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    *VBlanks() |= 1;
    const u32 r = WIFI_MCR_Main(&sys_);
    *VBlanks() += 1;
    return r;
  }
  // Steps with `held` until the player heads into `cell`, then without
  // keys until he stands there, within a bound.
  bool WalkTo(u32 held, WF2DMAP_Pos cell) {
    for (int i = 0; i < 200; i++) {
      if (WF2DMAP_OBJWkMatrixGet(sys_.player->obj) == cell) {
        for (int j = 0; j < 20 && sys_.player->obj->st != WF2DMAP_OBJST_NONE; j++) Step(0);
        return sys_.player->obj->st == WF2DMAP_OBJST_NONE;
      }
      Step(held);
    }
    return false;
  }
  WifiMcrMoveObj *Seated(u32 chara, u32 friendNo) {
    WifiMcrMoveObj *p = WIFI_MCR_SetNpc(&sys_, chara, friendNo);
    for (int i = 0; p && i < (int)WIFI_MCR_SPIN_STEPS; i++) Step(0);
    return p;
  }
  WIFI_MCR_SYS sys_{};
  QJL_ArcTool *arc_ = nullptr;
  GfdVramTransferTask tasks_[16] = {};
};

TEST_F(WifiMcr, TheLayoutFollowsTheRosterSlots) {
  struct Case {
    u32 slots, layout;
  } cases[] = {{0, 0}, {1, 0}, {8, 0}, {9, 1}, {16, 1}, {17, 2}, {24, 2}, {25, 3}, {32, 3}, {40, 3}};
  for (const Case &c : cases) {
    Room(c.slots);
    EXPECT_EQ(WF2DMAP_MAPSysGridXGet(sys_.map), m2kit::kKitRoomSizes[c.layout].w) << c.slots << " slots";
    EXPECT_EQ(WF2DMAP_MAPSysGridYGet(sys_.map), m2kit::kKitRoomSizes[c.layout].h) << c.slots << " slots";
    EXPECT_EQ(sys_.scrDraw->scrData != nullptr, true);
    WIFI_MCR_Dest(&sys_);
    EXPECT_FALSE(WIFI_MCR_GetInitFlag(&sys_));
  }
  EXPECT_EQ(WIFI_MCR_MapSizeGet(4), 0u);
  EXPECT_EQ(WIFI_MCR_MapDataGet(4), nullptr);
}

TEST_F(WifiMcr, ThePlayerWalksFromTheExitAndLeavesByIt) {
  Room(3);
  WifiMcrMoveObj *player = WIFI_MCR_SetPlayer(&sys_, WF_2DC_OWN_MALE);
  ASSERT_NE(player, nullptr);
  const u32 w = m2kit::kKitRoomSizes[0].w, h = m2kit::kKitRoomSizes[0].h;
  const WF2DMAP_Pos exit = Cell(w / 2 - 1, h - 2);
  EXPECT_EQ(WF2DMAP_OBJWkMatrixGet(player->obj), exit) << "the first exit cell";
  EXPECT_EQ(player->obj->way, WF2DMAP_WAY_UP);
  EXPECT_EQ(WIFI_MCR_GetPlayerOnMapParam(&sys_), WIFI_MCR_CELL_EXIT);
  EXPECT_EQ(sys_.scroll.left, X(exit) - 112) << "followed from the start";
  // Right: a turn first, then walks; B makes them runs.
  EXPECT_EQ(Step(KEY_RIGHT), WIFI_MCR_RET_NONE);
  EXPECT_EQ(player->obj->st, WF2DMAP_OBJST_TURN);
  ASSERT_TRUE(WalkTo(KEY_RIGHT, Cell(w / 2 + 1, h - 2)));
  Step(KEY_LEFT | KEY_B);
  Step(KEY_LEFT | KEY_B);
  Step(KEY_LEFT | KEY_B);
  EXPECT_EQ(player->obj->st, WF2DMAP_OBJST_RUN);
  ASSERT_TRUE(WalkTo(KEY_LEFT, exit));
  // Facing left on the exit: no exit; facing down, holding down: the exit.
  EXPECT_EQ(Step(KEY_DOWN), WIFI_MCR_RET_NONE);
  EXPECT_FALSE(ClActor_IsVisible(sys_.exitCursor));
  Step(0);
  EXPECT_EQ(Step(0), WIFI_MCR_RET_NONE);
  EXPECT_TRUE(ClActor_IsVisible(sys_.exitCursor));
  EXPECT_EQ(ClActor_GetPosAxis(sys_.exitCursor, 1), Y(exit) + 32);
  EXPECT_EQ(Step(KEY_DOWN), WIFI_MCR_RET_EXIT);
  // Paused, the keys move nobody.
  WIFI_MCR_PlayerMovePause(&sys_, TRUE);
  Step(KEY_UP);
  EXPECT_EQ(player->obj->st, WF2DMAP_OBJST_NONE);
}

TEST_F(WifiMcr, AFriendSpinsIntoHisSeatAndOutAgain) {
  Room(3);
  WIFI_MCR_SetPlayer(&sys_, WF_2DC_OWN_FEMALE);
  WifiMcrMoveObj *p = WIFI_MCR_SetNpc(&sys_, 5, 2);
  ASSERT_NE(p, nullptr);
  const WF2DMAP_Pos seat = Cell(m2kit::KitSeatX(0, 1), m2kit::KitSeatY(1));
  EXPECT_EQ(WF2DMAP_OBJWkMatrixGet(p->obj), seat);
  EXPECT_EQ(p->accessKind, WIFI_MCR_ACCESS_ARRIVE);
  EXPECT_EQ(p->obj->st, WF2DMAP_OBJST_BUSY);
  WIFI_MCR_NpcMoveSet(&sys_, p, WIFI_MCR_MOVE_HOP);  // stored while arriving
  EXPECT_EQ(p->accessKind, WIFI_MCR_ACCESS_ARRIVE);
  Step(0);
  EXPECT_EQ(p->count, 44);
  EXPECT_EQ(ClActor_GetPosAxis(p->draw->chr->actor, 1), Y(seat) - ((192 * QJL_MathSinDeg(44)) >> 12));
  EXPECT_EQ(ClActor_GetPosAxis(p->draw->chr->shadow, 1), Y(seat) + 14) << "the shadow waits on the seat";
  EXPECT_EQ(ClActor_GetSequence(p->draw->chr->actor), 4) << "spinning";
  for (int i = 1; i < 45; i++) Step(0);
  EXPECT_EQ(p->accessKind, WIFI_MCR_ACCESS_HOP);
  // Hopping: 4 sin((count - 16) mod 6 x 30) higher while count - 16 > 0.
  while (p->count != 19) Step(0);
  EXPECT_EQ(ClActor_GetPosAxis(p->draw->chr->actor, 1), Y(seat) - ((4 * QJL_MathSinDeg(90)) >> 12));
  EXPECT_LT(ClActor_GetPosAxis(p->draw->chr->actor, 1), Y(seat) - 2);
  while (p->count != 16) Step(0);
  EXPECT_EQ(ClActor_GetPosAxis(p->draw->chr->actor, 1), Y(seat));
  WIFI_MCR_DelPeopleReq(&sys_, p);
  for (int i = 0; i < 44; i++) Step(0);
  EXPECT_NE(p->obj, nullptr);
  Step(0);
  EXPECT_EQ(p->obj, nullptr) << "removed after 45 steps";
  EXPECT_EQ(WF2DMAP_OBJWkGet(sys_.objs, 2), nullptr);
  EXPECT_EQ(WIFI_MCR_SetNpc(&sys_, 5, 0), nullptr);
  EXPECT_EQ(WIFI_MCR_SetNpc(&sys_, 5, 33), nullptr);
}

TEST_F(WifiMcr, ThePlayerTalksToAWalkingFriendInFrontOfHim) {
  Room(8);
  WifiMcrMoveObj *player = WIFI_MCR_SetPlayer(&sys_, WF_2DC_OWN_MALE);
  WifiMcrMoveObj *friend8 = Seated(2, 8);  // at (3, 9)
  ASSERT_NE(friend8, nullptr);
  ASSERT_EQ(friend8->accessKind, WIFI_MCR_ACCESS_WALK);
  const u32 w = m2kit::kKitRoomSizes[0].w, h = m2kit::kKitRoomSizes[0].h;
  ASSERT_TRUE(WalkTo(KEY_UP, Cell(w / 2 - 1, h - 3)));
  ASSERT_TRUE(WalkTo(KEY_LEFT, Cell(m2kit::KitSeatX(0, 7) + 1, m2kit::KitSeatY(7))));
  EXPECT_EQ(Step(0, true), WIFI_MCR_RET_NONE) << "no A";
  EXPECT_EQ(Step(KEY_A, true), WIFI_MCR_RET_TALK);
  EXPECT_EQ(WIFI_MCR_PlayerSelect(&sys_), 8u);
  // Paused for the talk he turns to the player and is no longer talkable.
  WIFI_MCR_NpcPauseOn(&sys_, friend8, WIFI_MCR_GetRetWay(player));
  Step(0);
  EXPECT_EQ(friend8->obj->way, WF2DMAP_WAY_RIGHT);
  EXPECT_EQ(friend8->accessKind, WIFI_MCR_ACCESS_TALK);
  EXPECT_EQ(Step(KEY_A, true), WIFI_MCR_RET_NONE);
  EXPECT_EQ(WIFI_MCR_PlayerSelect(&sys_), 0u);
  WIFI_MCR_NpcPauseOff(&sys_, friend8);
  EXPECT_EQ(friend8->accessKind, WIFI_MCR_ACCESS_WALK);
  WIFI_MCR_CursorOn(&sys_, friend8);
  EXPECT_TRUE(ClActor_IsVisible(sys_.personCursor));
  EXPECT_EQ(ClActor_GetPriority(sys_.personCursor), WF2DMAP_OBJDrawWkDrawPriGet(friend8->draw) - 2);
  EXPECT_FALSE(ClActor_IsVisible(friend8->draw->chr->shadow));
  WIFI_MCR_ShadowOn(&sys_, friend8);
  WIFI_MCR_CursorOff(&sys_);
  EXPECT_FALSE(ClActor_IsVisible(sys_.personCursor));
}

TEST_F(WifiMcr, AFriendWhoseSeatThePlayerHoldsGetsNoPerson) {
  Room(8);
  WifiMcrMoveObj *player = WIFI_MCR_SetPlayer(&sys_, WF_2DC_OWN_MALE);
  const WF2DMAP_Pos seat = Cell(m2kit::KitSeatX(0, 3), m2kit::KitSeatY(3));
  WF2DMAP_OBJWkMatrixSet(player->obj, seat);
  WF2DMAP_OBJWkLastMatrixSet(player->obj, seat);
  EXPECT_EQ(WIFI_MCR_SetNpc(&sys_, 1, 4), nullptr);
  EXPECT_NE(WIFI_MCR_SetNpc(&sys_, 1, 5), nullptr);
}

TEST_F(WifiMcr, APCLightsForThePlayerBelowItAndTheOthersBlink) {
  Room(8);
  WifiMcrMoveObj *player = WIFI_MCR_SetPlayer(&sys_, WF_2DC_OWN_MALE);
  const u32 band = m2kit::KitRoomBand(0);
  // Below PC 1, facing up.
  const WF2DMAP_Pos below = Cell(2 + band, 2);
  WF2DMAP_OBJWkMatrixSet(player->obj, below);
  WF2DMAP_OBJWkLastMatrixSet(player->obj, below);
  EXPECT_EQ(Step(KEY_A, true), WIFI_MCR_RET_PC);
  EXPECT_EQ(WIFI_MCR_GetPlayerOnUnderMapParam(&sys_), WIFI_MCR_CELL_AREA0 + 1);
  QVS_GfdClearVramTransferManagerTask();
  QVS_GfdInitVramTransferManager(tasks_, 16);
  WIFI_MCR_PCAnmStart(&sys_);
  EXPECT_EQ(sys_.pcAnm.pc, 1);
  EXPECT_EQ(sys_.pcAnm.freeBits, 0xD);
  // Step 0 of the kit's use: timed, 4 frames, colour 3 to PC 1's entry.
  EXPECT_EQ(tasks_[0].type, (u32)QVS_GFD_DST_2D_BG_PLTT_MAIN);
  EXPECT_EQ(tasks_[0].dstAddr, 226u + 2);
  EXPECT_EQ(*(const u16 *)tasks_[0].pSrc, 0x1003);
  // The kit's blink waits 30 updates; its use ends after step 7.
  u32 steps = 0;
  while (sys_.pcAnm.running && steps < 200) {
    *VBlanks() |= 1;
    WIFI_MCR_PCAnmMain(&sys_);
    WIFI_MCR_PCAnmOff(&sys_);  // the room states ask for the next step each frame
    *VBlanks() += 1;
    WIFI_MCR_PCAnmMain(&sys_);  // even frames do nothing
    steps++;
  }
  EXPECT_LT(steps, 200u);
  EXPECT_EQ(sys_.pcAnm.freeBits, 0xF);
  EXPECT_EQ(sys_.pcAnm.freePhase, steps >= 30 ? 1 : 0);
}

TEST_F(WifiMcr, ALayoutSizePastWhatALayoutHoldsIsAnEmptyRoom) {
  u32 size = 0;
  auto *sizes = (u32 *)PORT_AssetTestFind("KXCO", "wifi_mcr_sWifiMcrMapSizes", &size);
  ASSERT_EQ(size, 16u);
  sizes[0] = 64 | 64 << 16;
  testing::internal::CaptureStderr();
  Room(1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("more than a layout holds"), std::string::npos);
  EXPECT_EQ(WF2DMAP_MAPSysGridXGet(sys_.map), 0);
  WifiMcrMoveObj *player = WIFI_MCR_SetPlayer(&sys_, WF_2DC_OWN_MALE);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(WIFI_MCR_SetNpc(&sys_, 1, 1), nullptr) << "no seats";
  Step(KEY_UP);
  Step(KEY_UP);
  Step(KEY_UP);
  EXPECT_EQ(WF2DMAP_OBJWkMatrixGet(player->obj), Cell(0, 0)) << "walled in by the default cell";
}

}  // namespace wifi_mcr_test
