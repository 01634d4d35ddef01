// Action commands on an actor standing on level ground: the walk's frames,
// waits, the face lock, jumps, flags, ids without a row, command lists fed
// by their task, the direction rows, and the host's faster steps.
#include <vector>

#include "m1_map_test.h"
#include "m1/field_acmd.h"
#include "m1/field_actor_grid.h"

using namespace QZ_NS;

namespace m1_field_acmd_test {

using m1test::ActorGridTest;
constexpr FX_fx32 kTile = 16 * 4096;

class AcmdTest : public ActorGridTest {
 protected:
  // Runs the actor's move process once, as its task does each frame.
  static void Frame(FldActor *a) { FieldAcmdTCB_RunCmds(a); }
};

TEST_F(AcmdTest, AWalkOf8FramesClaimsTheTileAtOnceAndArrivesInTheEighth) {
  FldActor *a = Stand(0, 3, 10);
  const FX_fx32 x0 = a->wpos.x;
  FldAct_SetAcmd(a, ACMD_WALK_8 + 3);
  for (int frame = 1; frame <= 8; frame++) {
    SCOPED_TRACE(frame);
    Frame(a);
    EXPECT_EQ(GetGPosX(a), 4);
    EXPECT_EQ(a->wpos.x, x0 + frame * 0x2000);
    const bool ended = frame == 8;
    EXPECT_EQ((a->moveFlags & FLDACT_MV_ACMD_END) != 0, ended);
    EXPECT_EQ((a->moveFlags & FLDACT_MV_END) != 0, ended);
    EXPECT_EQ(FldAct_GetInitGPosX(a), ended ? 4 : 3);
    EXPECT_EQ(FldAct_GetAnmStatus(a), ended ? 0 : 3);
  }
  EXPECT_EQ(GetActorMotionDir(a), 3);
  Frame(a);  // an ended command keeps reporting its end
  EXPECT_EQ(a->wpos.x, x0 + kTile);
  EXPECT_TRUE(FldAct_CheckAcmdEnd(a));
  EXPECT_TRUE(FldAct_EndAcmd(a));
  EXPECT_FALSE(FldAct_CheckAcmdSet(a));
}

// The groups that do not start at a multiple of four still go up, down,
// left, right in their order.
TEST_F(AcmdTest, GroupsOffTheFourBoundaryStepInTheirOwnOrder) {
  for (u32 first : {117u, 155u, 163u, 167u})
    for (u32 d = 0; d < 4; d++) {
      SCOPED_TRACE(first + d);
      FldActor *a = Stand(0, 8, 8);
      FldAct_SetAcmd(a, first + d);
      Frame(a);
      EXPECT_EQ(GetGPosX(a), 8 + GetDirectionVectorCompX((s32)d));
      EXPECT_EQ(GetGPosZ(a), 8 + GetDirectionVectorCompZ((s32)d));
      EXPECT_EQ(GetActorMotionDir(a), (s32)d);
      FldAct_Reset(a);
    }
}

TEST_F(AcmdTest, ShortCommandsEndWhenTheyShould) {
  struct Case {
    const char *name;
    u32 id;
    int endsInUpdate;
  } cases[] = {
      {"wait 1", ACMD_WAIT_1, 2},   {"wait 2", ACMD_WAIT_1 + 1, 3}, {"face", ACMD_FACE_UP + 2, 1},
      {"set hidden", 69, 1},        {"stand 12", 162, 13},         {"walk 32", 4, 32},
      {"no row: 189", 189, 1},      {"no row: 230", 230, 1},       {"jump in place 8", 48, 8},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    FldActor *a = Stand(0, 3, 10);
    FldAct_SetAcmd(a, c.id);
    int update = 0;
    while (!(a->moveFlags & FLDACT_MV_ACMD_END) && update < 100) Frame(a), update++;
    EXPECT_EQ(update, c.endsInUpdate);
    FldAct_Reset(a);
  }
}

TEST_F(AcmdTest, TheFaceLockHoldsAndJumpsRiseAndLandOnTheirTile) {
  FldActor *a = Stand(0, 3, 10);
  SetActorFaceDir(a, 1);
  a->status |= FLDACT_FACE_LOCKED;
  FldAct_SetAcmd(a, ACMD_FACE_UP + 2);
  Frame(a);
  EXPECT_EQ(GetActorFaceDir(a), 1);
  EXPECT_TRUE(FldAct_CheckAcmdEnd(a));
  a->status &= ~FLDACT_FACE_LOCKED;
  // Jump two tiles right over 16 frames: the second tile is claimed halfway.
  FldAct_SetAcmd(a, 59);
  std::vector<s32> xs;
  FX_fx32 top = 0;
  for (int frame = 0; frame < 16; frame++) {
    Frame(a);
    xs.push_back(GetGPosX(a));
    top = std::max(top, a->wposOffset.y);
  }
  EXPECT_EQ(xs[0], 4);
  EXPECT_EQ(xs[7], 4);
  EXPECT_EQ(xs[8], 5);
  EXPECT_EQ(a->wpos.x, (5 << 16) + 0x8000);
  EXPECT_GT(top, 0);
  EXPECT_EQ(a->wposOffset.y, 0);
  EXPECT_EQ(a->moveFlags & (FLDACT_MV_JUMP_END | FLDACT_MV_ACMD_END), (u32)(FLDACT_MV_JUMP_END | FLDACT_MV_ACMD_END));
  // A rail actor does not walk: its row does nothing.
  FldActor *rail = Stand(1, 8, 10, 2);
  rail->status |= FLDACT_RAIL;
  FldAct_SetAcmd(rail, 4);
  Frame(rail);
  EXPECT_TRUE(FldAct_CheckAcmdEnd(rail));
  EXPECT_EQ(GetGPosX(rail), 8);
}

TEST_F(AcmdTest, AListWalksEachTileAfterThePreviousOneEnded) {
  FldActor *a = Stand(0, 3, 10);
  FldAct_SetupMoveCode(a);
  a->moveFlags &= ~(FLDACT_MV_TERRAIN_REFRESH | FLDACT_MV_HEIGHT_REFRESH | FLDACT_MV_START);
  a->status |= FLDACT_MOVE_STARTED;
  static const AcmdListEntry list[] = {{ACMD_WALK_8 + 3, 3}, {ACMD_LIST_END, 0}};
  QJL_TCB *task = FieldAcmdTCB_Create(a, list);
  std::vector<s32> arrivals;
  int frames = 0;
  while (!FieldAcmdTCB_CheckEnded(task) && frames < 100) {
    FldActSys_Update(sys_);
    frames++;
    if (a->moveFlags & FLDACT_MV_ACMD_END) arrivals.push_back(frames);
  }
  EXPECT_EQ(GetGPosX(a), 6);
  EXPECT_EQ(a->wpos.x, (6 << 16) + 0x8000);
  ASSERT_FALSE(arrivals.empty());
  EXPECT_EQ(arrivals.front(), 8) << "committed and started in the first frame";
  EXPECT_LE(frames, 26);
  FieldAcmdTCB_Remove(task);
  // A list removed halfway through a walk leaves the actor to finish its tile.
  task = FieldAcmdTCB_Create(a, list);
  for (int i = 0; i < 4; i++) FldActSys_Update(sys_);
  FieldAcmdTCB_Remove(task);
  for (int i = 0; i < 8; i++) FldActSys_Update(sys_);
  EXPECT_EQ(GetGPosX(a), 7);
  EXPECT_EQ(a->wpos.x, (7 << 16) + 0x8000);
  // With every task slot taken a list gets no task and counts as through.
  std::vector<QJL_TCB *> fill;
  while (QJL_TCB *t = FieldAcmdTCB_Create(a, list)) fill.push_back(t);
  EXPECT_TRUE(FieldAcmdTCB_CheckEnded(nullptr));
  FieldAcmdTCB_Remove(nullptr);
  for (QJL_TCB *t : fill) FieldAcmdTCB_Remove(t);
}

TEST_F(AcmdTest, DirectionRowsGiveTheVariantAndUnknownIdsThemselves) {
  EXPECT_EQ(GetAcmdForDir(2, ACMD_WALK_8), ACMD_WALK_8 + 2u);
  EXPECT_EQ(GetAcmdForDir(0, ACMD_WALK_8 + 3), (u32)ACMD_WALK_8);
  EXPECT_EQ(GetAcmdForDir(1, 200), 200u);
  EXPECT_EQ(GetAcmdForDir(9, ACMD_WALK_8), (u32)ACMD_WALK_8);
}

TEST_F(AcmdTest, FasterSettingsPickFasterCommandsAndMapBack) {
  struct Case {
    u32 id, setting, grid, rail;
  } cases[] = {
      {12, 1, 12, 12},    {12, 3, 12, 12},    {13, 2, 17, 17},    {14, 4, 22, 22},  {16, 4, 200, 20},
      {39, 4, 43, 39},    {79, 2, 207, 79},   {76, 4, 208, 76},   {90, 2, 194, 194}, {90, 4, 198, 194},
      {163, 2, 212, 163}, {165, 2, 214, 165}, {167, 2, 76, 167}, {168, 2, 77, 168}, {170, 4, 207, 170}, {4, 4, 4, 4},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(PortAcmd_Faster(c.id, c.setting), c.grid);
    EXPECT_EQ(PortAcmd_FasterRail(c.id, c.setting), c.rail);
  }
  FldActor *a = Stand(0, 3, 10);
  for (auto [fast, game] : {std::pair{200u, 20u}, {195u, 91u}, {198u, 90u}, {205u, 77u}, {219u, 166u}, {12u, 12u}}) {
    a->acmd = (s16)fast;
    EXPECT_EQ(PortAcmd_GetGameAcmd(a), game) << fast;
  }
}

TEST_F(AcmdTest, OneFrameStepsCrossATileAndAreTakenOncePerStart) {
  FldActor *a = Stand(0, 3, 10);
  for (int frame = 0; frame < 2; frame++) {
    SCOPED_TRACE(frame);
    FldAct_SetAcmd(a, 203);  // walk 1 frame right
    Frame(a);
    EXPECT_TRUE(FldAct_CheckAcmdEnd(a));
    EXPECT_EQ(a->wpos.x, ((4 + frame) << 16) + 0x8000);
    EXPECT_EQ(gPortStep1FActor, a);
    EXPECT_EQ(gPortStep1FAnim, 5u);
    EXPECT_TRUE(PortAcmd_TakeStep1F(a));
    EXPECT_FALSE(PortAcmd_TakeStep1F(a)) << "taken once";
  }
  FldAct_SetAcmd(a, 199);
  Frame(a);
  FldAct_SetAcmd(a, 195);  // a two-frame dash clears the record's flag
  Frame(a);
  EXPECT_FALSE(PortAcmd_TakeStep1F(a));
  // An uphill walk by table covers its tile in its frames.
  FldAct_SetAcmd(a, 208 + 1);
  Frame(a);
  Frame(a);
  EXPECT_TRUE(FldAct_CheckAcmdEnd(a));
  EXPECT_EQ(GetGPosZ(a), 11);
}

}  // namespace m1_field_acmd_test
