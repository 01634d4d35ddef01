// The plaza 2D map: cells in and outside the grid, the walk's timing and
// drawn position, the judge against walls and other objects, walks in place
// after a wait, requests for missing objects, and the queue's overflow.
#include "m2/wf2dmap.h"

#include <vector>

#include "m2_test.h"

namespace wf2dmap_sys_test {

using namespace QZ_NS;

constexpr HeapID kHeap = 7;

WF2DMAP_Pos Pos(s32 x, s32 y) { return (u32)(u16)x | (u32)(u16)y << 16; }
s16 X(WF2DMAP_Pos p) { return (s16)(p & 0xFFFF); }
s16 Y(WF2DMAP_Pos p) { return (s16)(p >> 16); }

// A 6 x 5 room walled round, one wall cell at (3, 2), parameter 7 at (1, 1).
class Wf2dMap : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    std::vector<s32> cells(6 * 5, 0);
    for (u32 y = 0; y < 5; y++)
      for (u32 x = 0; x < 6; x++)
        if (x == 0 || y == 0 || x == 5 || y == 4) cells[x + y * 6] = -1;
    cells[3 + 2 * 6] = 1;
    cells[1 + 1 * 6] = 7 << 1;
    map_ = WF2DMAP_MAPSysInit(6, 5, kHeap);
    WF2DMAP_MAPSysDataSet(map_, cells.data());
    objs_ = WF2DMAP_OBJSysInit(4, kHeap);
    q_ = WF2DMAP_REQCMDQSysInit(128, kHeap);
  }
  void TearDown() override {
    WF2DMAP_REQCMDQSysExit(q_);
    WF2DMAP_OBJSysExit(objs_);
    WF2DMAP_MAPSysExit(map_);
    M2Test::TearDown();
  }
  WF2DMAP_OBJWk *Add(u16 id, s32 cx, s32 cy, u16 way = WF2DMAP_WAY_DOWN) {
    WF2DMAP_OBJData d = {(s16)(cx * 16), (s16)(cy * 16), id, WF2DMAP_OBJST_NONE, way, 16};
    return WF2DMAP_OBJWkNew(objs_, &d);
  }
  // Judges a request and starts it when accepted, as the caller does.
  bool Ask(u16 cmd, u8 way, u8 id) {
    WF2DMAP_ReqCmd r = {cmd, way, id};
    WF2DMAP_ActCmd a;
    if (!WF2DMAP_JUDGESysCmdJudge(map_, objs_, &r, &a)) return false;
    WF2DMAP_OBJSysCmdSet(objs_, &a);
    return true;
  }
  WF2DMAP_MAPSys *map_ = nullptr;
  WF2DMAP_OBJSys *objs_ = nullptr;
  WF2DMAP_REQCMDQSys *q_ = nullptr;
};

TEST_F(Wf2dMap, CellsInsideAndOutsideTheGrid) {
  struct Case {
    u16 x, y;
    u32 hit, param;
  } cases[] = {
      {1, 1, 0, 7}, {2, 2, 0, 0}, {3, 2, 1, 0}, {0, 0, 1, 0},  // -1 is a wall with parameter 0
      {6, 1, 1, 0}, {1, 5, 1, 0}, {0xFFFF, 0, 1, 0},          // outside: the kit's default, a wall
  };
  for (const Case &c : cases) {
    EXPECT_EQ(WF2DMAP_MAPSysHitGet(map_, c.x, c.y), c.hit) << c.x << "," << c.y;
    EXPECT_EQ(WF2DMAP_MAPSysParamGet(map_, c.x, c.y), c.param) << c.x << "," << c.y;
  }
  EXPECT_EQ(WF2DMAP_MAPSysDataGet(map_, 6, 0), -1);
  // The default is the ROM's: another value reads through both rules.
  u32 size = 0;
  auto *def = (u32 *)PORT_AssetTestFind("KXCO", "wf2dmap_sys_sWF2DMAP_MAPDefaultCell", &size);
  ASSERT_EQ(size, 4u);
  *def = 9 << 1 | 1;
  EXPECT_EQ(WF2DMAP_MAPSysHitGet(map_, 6, 5), 1u);
  EXPECT_EQ(WF2DMAP_MAPSysParamGet(map_, 6, 5), 9u);
}

TEST_F(Wf2dMap, AWalkMovesTheMatrixAtOnceAndTheDrawnPositionTwoPixelsAnUpdate) {
  WF2DMAP_OBJWk *wk = Add(1, 1, 2);
  ASSERT_TRUE(Ask(WF2DMAP_OBJST_WALK, WF2DMAP_WAY_RIGHT, 1));
  EXPECT_EQ(WF2DMAP_OBJWkMatrixGet(wk), Pos(32, 32));
  EXPECT_EQ(WF2DMAP_OBJWkLastMatrixGet(wk), Pos(16, 32));
  EXPECT_EQ(WF2DMAP_OBJWkFrameMatrixGet(wk), Pos(16, 32));
  for (s32 u = 1; u <= 8; u++) {
    WF2DMAP_OBJSysMain(objs_);
    const WF2DMAP_Pos drawn = WF2DMAP_OBJWkFrameMatrixGet(wk);
    EXPECT_EQ(X(drawn), u < 8 ? 16 + 2 * u : 32) << "update " << u;
    EXPECT_EQ(wk->st, u < 8 ? WF2DMAP_OBJST_WALK : WF2DMAP_OBJST_NONE) << "update " << u;
  }
  EXPECT_EQ(WF2DMAP_OBJWkLastMatrixGet(wk), Pos(32, 32));
  EXPECT_EQ(wk->way, WF2DMAP_WAY_RIGHT);
  EXPECT_EQ(wk->stCount, 0);
  // Requests mid-move are refused, whatever the command.
  ASSERT_TRUE(Ask(WF2DMAP_OBJST_RUN, WF2DMAP_WAY_LEFT, 1));
  for (u16 cmd : {0, 1, 2, 3, 4, 8}) EXPECT_FALSE(Ask(cmd, WF2DMAP_WAY_UP, 1)) << "command " << cmd;
  WF2DMAP_OBJSysMain(objs_);
  EXPECT_EQ(X(WF2DMAP_OBJWkFrameMatrixGet(wk)), 28);  // a run is 4 pixels an update
}

TEST_F(Wf2dMap, AWallIsWalkedAgainstInPlaceOnlyEightUpdatesAfterTheLastMove) {
  WF2DMAP_OBJWk *wk = Add(1, 1, 2);
  ASSERT_TRUE(Ask(WF2DMAP_OBJST_WALK, WF2DMAP_WAY_RIGHT, 1));
  for (int u = 0; u < 8; u++) WF2DMAP_OBJSysMain(objs_);
  ASSERT_EQ(wk->st, WF2DMAP_OBJST_NONE);  // at (2, 2), the wall at (3, 2) ahead
  for (int u = 0; u < 8; u++) {
    EXPECT_FALSE(Ask(WF2DMAP_OBJST_WALK, WF2DMAP_WAY_RIGHT, 1)) << "after " << u << " updates";
    WF2DMAP_OBJSysMain(objs_);
  }
  ASSERT_TRUE(Ask(WF2DMAP_OBJST_WALK, WF2DMAP_WAY_RIGHT, 1));
  EXPECT_EQ(wk->st, WF2DMAP_OBJST_WALLWALK);
  EXPECT_EQ(WF2DMAP_OBJWkMatrixGet(wk), Pos(32, 32));
  for (int u = 0; u < 16; u++) {
    EXPECT_EQ(wk->st, WF2DMAP_OBJST_WALLWALK) << u;
    WF2DMAP_OBJSysMain(objs_);
  }
  EXPECT_EQ(wk->st, WF2DMAP_OBJST_NONE);
  EXPECT_FALSE(Ask(WF2DMAP_OBJST_RUN, WF2DMAP_WAY_RIGHT, 1)) << "the wait starts again";
  EXPECT_FALSE(Ask(WF2DMAP_OBJST_WALLWALK, WF2DMAP_WAY_LEFT, 1)) << "never asked for directly";
}

TEST_F(Wf2dMap, ObjectsBlockTheCellTheyEnterAndTheCellTheyLeave) {
  WF2DMAP_OBJWk *a = Add(1, 1, 3, WF2DMAP_WAY_UP);
  WF2DMAP_OBJWk *b = Add(2, 2, 2, WF2DMAP_WAY_LEFT);
  WF2DMAP_OBJWk *c = Add(3, 2, 3, WF2DMAP_WAY_LEFT);
  // a and b both ask for (1, 2) in one update: the first judged starts.
  EXPECT_TRUE(Ask(WF2DMAP_OBJST_WALK, WF2DMAP_WAY_UP, 1));
  EXPECT_FALSE(Ask(WF2DMAP_OBJST_WALK, WF2DMAP_WAY_LEFT, 2));
  EXPECT_EQ(WF2DMAP_OBJSysHitCheck(b, objs_, WF2DMAP_WAY_LEFT), a);
  // c may not enter (1, 3) while a is leaving it.
  EXPECT_FALSE(Ask(WF2DMAP_OBJST_WALK, WF2DMAP_WAY_LEFT, 3));
  EXPECT_EQ(WF2DMAP_OBJSysHitCheck(c, objs_, WF2DMAP_WAY_LEFT), a);
  for (int u = 0; u < 8; u++) WF2DMAP_OBJSysMain(objs_);
  EXPECT_EQ(WF2DMAP_OBJSysHitCheck(c, objs_, WF2DMAP_WAY_LEFT), nullptr);
  EXPECT_TRUE(Ask(WF2DMAP_OBJST_WALK, WF2DMAP_WAY_LEFT, 3));
  EXPECT_EQ(c->st, WF2DMAP_OBJST_WALK);
  // An object never blocks one of its own player id.
  WF2DMAP_OBJWk *twin = Add(3, 3, 3, WF2DMAP_WAY_LEFT);
  EXPECT_EQ(WF2DMAP_OBJSysHitCheck(twin, objs_, WF2DMAP_WAY_LEFT), nullptr);
}

TEST_F(Wf2dMap, TurnsNoneAndBusyRequests) {
  WF2DMAP_OBJWk *wk = Add(1, 2, 2, WF2DMAP_WAY_DOWN);
  EXPECT_FALSE(Ask(WF2DMAP_OBJST_TURN, WF2DMAP_WAY_DOWN, 1)) << "the way already faced";
  EXPECT_TRUE(Ask(WF2DMAP_OBJST_TURN, WF2DMAP_WAY_UP, 1));
  WF2DMAP_OBJSysMain(objs_);
  EXPECT_EQ(wk->st, WF2DMAP_OBJST_TURN);
  WF2DMAP_OBJSysMain(objs_);
  EXPECT_EQ(wk->st, WF2DMAP_OBJST_NONE);
  EXPECT_TRUE(Ask(WF2DMAP_OBJST_BUSY, WF2DMAP_WAY_UP, 1));
  for (int u = 0; u < 100; u++) WF2DMAP_OBJSysMain(objs_);
  EXPECT_EQ(wk->st, WF2DMAP_OBJST_BUSY) << "busy never ends by itself";
  EXPECT_FALSE(Ask(WF2DMAP_OBJST_TURN, WF2DMAP_WAY_LEFT, 1));
  EXPECT_TRUE(Ask(WF2DMAP_OBJST_NONE, WF2DMAP_WAY_LEFT, 1)) << "none turns at once, also from busy";
  EXPECT_EQ(wk->st, WF2DMAP_OBJST_NONE);
  EXPECT_EQ(wk->way, WF2DMAP_WAY_LEFT);
  EXPECT_TRUE(Ask(WF2DMAP_OBJST_STAYWALK4, WF2DMAP_WAY_LEFT, 1));
  for (int u = 0; u < 4; u++) WF2DMAP_OBJSysMain(objs_);
  EXPECT_EQ(wk->st, WF2DMAP_OBJST_NONE);
  EXPECT_EQ(WF2DMAP_OBJWkMatrixGet(wk), Pos(32, 32));
}

TEST_F(Wf2dMap, RequestsWithoutAnObjectOrPastTheTablesAreRefused) {
  WF2DMAP_OBJWk *wk = Add(300, 2, 2);  // an id above a byte: requests can't name it
  ASSERT_NE(wk, nullptr);
  EXPECT_FALSE(Ask(WF2DMAP_OBJST_WALK, WF2DMAP_WAY_UP, (u8)300));
  EXPECT_FALSE(Ask(WF2DMAP_OBJST_WALK, WF2DMAP_WAY_UP, 9));
  Add(5, 1, 2);
  EXPECT_FALSE(Ask(12, WF2DMAP_WAY_UP, 5));
  EXPECT_FALSE(Ask(WF2DMAP_OBJST_WALK, 4, 5));
  // An action for nobody, or a command past the table, starts nothing.
  WF2DMAP_ActCmd act = {Pos(48, 48), WF2DMAP_OBJST_WALK, WF2DMAP_WAY_UP, 9};
  WF2DMAP_OBJSysCmdSet(objs_, &act);
  act = {Pos(48, 48), 40, WF2DMAP_WAY_UP, 5};
  WF2DMAP_OBJSysCmdSet(objs_, &act);
  EXPECT_EQ(WF2DMAP_OBJWkGet(objs_, 5)->x, 16);
  // Every slot taken: no object.
  Add(6, 1, 3);
  Add(7, 2, 3);
  EXPECT_EQ(Add(8, 3, 3), nullptr);
  WF2DMAP_OBJWkDel(wk);
  EXPECT_EQ(WF2DMAP_OBJWkIdxGet(objs_, 0), nullptr);
  EXPECT_EQ(Add(8, 3, 3), &objs_->works[0]) << "the lowest free slot";
}

TEST_F(Wf2dMap, DataKindsReadSignedOrUnsigned) {
  WF2DMAP_OBJWk *wk = Add(0xFFFF, 1, 1);
  WF2DMAP_OBJWkDataSet(wk, WF2DMAP_OBJPM_X, -8);
  WF2DMAP_OBJWkDataSet(wk, WF2DMAP_OBJPM_ENDFRAME, 0xFFFF);
  WF2DMAP_OBJWkDataSet(wk, 11, 5);  // writes nothing
  EXPECT_EQ(WF2DMAP_OBJWkDataGet(wk, WF2DMAP_OBJPM_X), -8);
  EXPECT_EQ(WF2DMAP_OBJWkDataGet(wk, WF2DMAP_OBJPM_PLID), 0xFFFF);
  EXPECT_EQ(WF2DMAP_OBJWkDataGet(wk, WF2DMAP_OBJPM_ENDFRAME), 0xFFFF);
  EXPECT_EQ(WF2DMAP_OBJWkDataGet(wk, 11), 0);
  EXPECT_EQ(WF2DMAP_OBJToolWayPosGet(Pos(0, 0), WF2DMAP_WAY_UP), Pos(0, -16));
  EXPECT_EQ(WF2DMAP_OBJToolWayPosGet(Pos(0x7FF8, 0), WF2DMAP_WAY_RIGHT), Pos(-0x7FF8, 0)) << "each half wraps";
  for (u32 w = 0; w < 4; w++) EXPECT_EQ(WF2DMAP_OBJToolRetWayGet(WF2DMAP_OBJToolRetWayGet(w)), w);
  // A frame past zero with no end frame draws at the last matrix, no division.
  wk->lastX = 0;
  wk->frame = 3;
  wk->endFrame = 0;
  EXPECT_EQ(X(WF2DMAP_OBJWkFrameMatrixGet(wk)), 0);
}

TEST_F(Wf2dMap, AQueueOf128KeepsTheLast128Of129Pushes) {
  for (u32 i = 0; i < 129; i++) {
    WF2DMAP_ReqCmd r = {(u16)i, (u8)(i & 3), (u8)i};
    WF2DMAP_REQCMDQSysCmdPush(q_, &r);
  }
  WF2DMAP_ReqCmd out;
  for (u32 i = 1; i < 129; i++) {
    ASSERT_TRUE(WF2DMAP_REQCMDQSysCmdPop(q_, &out));
    EXPECT_EQ(out.cmd, i);
    EXPECT_EQ(out.playid, (u8)i);
    EXPECT_EQ(out.way, i & 3);
  }
  EXPECT_FALSE(WF2DMAP_REQCMDQSysCmdPop(q_, &out));
  // A queue for none keeps none.
  WF2DMAP_REQCMDQSys *none = WF2DMAP_REQCMDQSysInit(0, kHeap);
  WF2DMAP_ReqCmd r = {2, 1, 1};
  WF2DMAP_REQCMDQSysCmdPush(none, &r);
  EXPECT_FALSE(WF2DMAP_REQCMDQSysCmdPop(none, &out));
  WF2DMAP_REQCMDQSysExit(none);
}

}  // namespace wf2dmap_sys_test
