// The bag and code input parameters, the link partner's support record and
// the battle video shell's road through login, the video and logout.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "m2/app_params.h"
#include "m2/br_main.h"
#include "m2/game_data.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/strbuf.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

std::vector<char> gRan;  // the applications the shell started: L login, V video, O logout
// What each run of the video reports, in order of the runs; zero unless a case sets it.
u32 gVideoResults[4];
u32 gVideoRuns;

// Stands in for a login that succeeds: it notes its run, clears the four bytes at offset 40 of the
// parameter and finishes in its first step.
int LoginOk(QJL_Proc *, int *, void *param, void *) {
  gRan.push_back('L');
  std::memset((u8 *)param + 40, 0, 4);
  return 1;
}
// Hands the shell the next scripted result, so a case can make the first run ask for something and
// the second not. The index wraps after four runs.
int Video(QJL_Proc *, int *, void *param, void *) {
  gRan.push_back('V');
  ((BrMainParam *)param)->result = gVideoResults[gVideoRuns++ % 4];
  return 1;
}
int Logout(QJL_Proc *, int *, void *, void *) {
  gRan.push_back('O');
  return 1;
}
// Fills the other two entries of each process table, which have nothing to do here.
int Ends(QJL_Proc *, int *, void *, void *) { return 1; }
// The login as it ends offline when the player gives up: result 1.
int LoginFails(QJL_Proc *, int *, void *param, void *) {
  ((WifiLoginParam *)param)->result = 1;
  return 1;
}

class AppParams : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    // These are globals shared by the cases, so what an earlier one left must go before the shell
    // runs.
    gRan.clear();
    gVideoRuns = 0;
    std::memset(gVideoResults, 0, sizeof gVideoResults);
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Runs the shell to its end; the number of frames it took.
  u32 RunShell(u32 mode) {
    // The parameter lives on this stack frame, which is enough because the process is run to its
    // end and its manager freed before returning.
    BattleVideoParam param = {gd_, mode};
    QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
    QJL_ProcMgrQueueProc(mgr, -1, &BATTLE_VIDEO_PROC_FUNCTIONS, &param);
    // The cap of 500 turns a shell that never ends into a failed EXPECT_LT in the caller instead
    // of a hang.
    u32 frames = 0;
    while (QJL_ProcMgrUpdate(mgr) != 0 && frames < 500) frames++;
    QJL_ProcMgrFree(mgr);
    return frames;
  }
  GameData *gd_;
};

TEST_F(AppParams, TheBagParameter) {
  BagParam *p = BagParam_Create(gd_, nullptr, 3, 0);
  EXPECT_EQ(p->gameData, gd_);
  EXPECT_EQ(p->trainerData, getTrainerDataBlkAddress(GameData_GetSaveControl(gd_)));
  EXPECT_EQ(p->bag, GameData_GetBag(gd_));
  EXPECT_EQ(p->mode, 3u);
  // With no optional block given, the 32 bytes from offset 48 must read as zero.
  for (u32 i = 48; i < 80; i++) EXPECT_EQ(((u8 *)p)[i], 0) << i;
  EXPECT_EQ(p->subscreen6, 0u);
  QJL_HeapFree(p);
  u8 optional[32];
  // The values 1 to 32 are all nonzero, so a block left cleared can't pass for a copied one.
  for (u32 i = 0; i < 32; i++) optional[i] = (u8)(i + 1);
  // A last subscreen of 6 sets subscreen6, and exState 1 sets cycling; both are read when the
  // parameter is created, so they have to be set first.
  GameData_SetLastSubscreen(gd_, 6);
  GameData_GetPlayerState(gd_)->exState = 1;
  p = BagParam_Create(gd_, optional, 0, 0);
  EXPECT_EQ(std::memcmp(p->optional, optional, 32), 0);
  EXPECT_EQ(p->subscreen6, 1u);
  EXPECT_EQ(p->cycling, 1u);
  QJL_HeapFree(p);
}

TEST_F(AppParams, TheCodeInputParameter) {
  const u32 groups[3] = {4, 4, 4};
  CodeInParam *p = CodeInParam_Create(0, 0, 77, 12, groups);
  EXPECT_EQ(p->characters, 12u);
  EXPECT_EQ(p->number, 77u);
  for (u32 g : p->groups) EXPECT_EQ(g, 4u);
  // The result string has room for one more than the 12 characters asked for.
  EXPECT_EQ(p->result->capacity, 13u);
  CodeInParam_Free(p);
  const u32 room[3] = {1, 2, 3};
  p = CodeInParam_Create(0, 1, 9, 3, room);
  // Only three groups are passed in; the fourth entry repeats the last one, here 3.
  EXPECT_EQ(p->groups[3], 3u);
  CodeInParam_Free(p);
}

TEST_F(AppParams, TheSupportIsUsedOnceAndEndsWithTheBattle) {
  CommPlayerSupport *s = GameData_GetCommPlayerSupport(gd_);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(CommPlayerSupport_GetType(s), (u32)SUPPORT_NONE);
  // Init comes first in each round, so the second kind doesn't start from what the first one left.
  for (u32 kind : {1u, 2u}) {
    CommPlayerSupport_Init(s);
    s->kind = kind;
    setIDAsUInt(CommPlayerSupport_GetSupporter(s), 4321);
    CommPlayerSupport_SetUsed(s);
    CommPlayerSupport_EndBattle(s);
    EXPECT_EQ(s->kind, 0u);
    EXPECT_EQ(s->kindAtUse, kind);
    // Use keeps the kind in kindAtUse and marks the record as used; the end of the battle then
    // notes that mark, not the original kind, and resets kind to 0.
    EXPECT_EQ(s->kindAtEnd, (u32)SUPPORT_USED);
    EXPECT_EQ(getIDAsUInt(&s->usedSupporter), 4321u);
  }
}

TEST_F(AppParams, AFailedLoginEndsTheShellWithoutTheVideo) {
  const PROC_FUNCTIONS video = {Video, Ends, Ends};
  BR_MAIN_PROC_FUNCTIONS = video;
  WIFILOGIN_PROC_FUNCTIONS = {LoginFails, Ends, Ends};
  EXPECT_LT(RunShell(0), 500u);
  // LoginFails notes nothing itself, so an empty list shows that the video was not started.
  EXPECT_TRUE(gRan.empty());
  EXPECT_FALSE(PortOvl_IsLoaded(272));
}

TEST_F(AppParams, TheShellLogsInAgainWhenTheVideoAsks) {
  WIFILOGIN_PROC_FUNCTIONS = {LoginOk, Ends, Ends};
  BR_MAIN_PROC_FUNCTIONS = {Video, Ends, Ends};
  WIFILOGOUT_PROC_FUNCTIONS = {Logout, Ends, Ends};
  // The first video run asks for a new login, and the second reports 0 from SetUp, which leads to
  // the logout: L V, L V, O.
  gVideoResults[0] = BATTLE_VIDEO_RELOGIN;
  EXPECT_LT(RunShell(1), 500u);
  EXPECT_EQ(std::string(gRan.begin(), gRan.end()), "LVLVO");
}

} // namespace
