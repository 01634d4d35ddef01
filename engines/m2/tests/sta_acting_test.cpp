// The musical stage: a show run by the stage application from fade-in to
// fade-out with the kit's program, the acting script machine's timing and
// sync rules, the commands' edge cases, the scroll and message line, and the
// item use, scoring, ranks and applause.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "acting_script_builder.h"
#include "hid_frames.h"
#include "m2_test.h"
#include "fx/fx_trig.h"
#include "hw/sim_hw.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/musical_draw.h"
#include "m2/musical_program.h"
#include "m2/musical_system.h"
#include "m2/ovl.h"
#include "m2/proc.h"
#include "m2/random.h"
#include "m2/sta_act_command.h"
#include "m2/sta_act_item.h"
#include "m2/sta_act_script.h"
#include "m2/sta_act_stage.h"
#include "m2/sta_act_vosk.h"
#include "m2/sta_act_audience.h"
#include "m2/sta_acting.h"
#include "m2/wipe.h"

using namespace QZ_NS;
using m2test::M2Test;
using m2kit::ActingScript;

namespace sta_acting_test {
namespace {

constexpr HeapID kHeap = 3;
constexpr HeapID kStageHeap = 46;
constexpr HeapID kProgramHeap = 44;
constexpr FX_fx32 kFx = 4096;

void StaVBlanks(u32 n) { __atomic_add_fetch((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), n, __ATOMIC_RELEASE); }

class StaActingTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    UseBagScreens();
    for (const char *a : {"a/0/4/4", "a/0/4/6", "a/0/5/1", "a/1/1/2", "a/1/1/3", "a/1/1/4", "a/1/1/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_OvlManagerInit(0, 20, 4, 4);
    QJL_HeapCreateChild(1, kHeap, 0x8000);
    initTableArea(kHeap);
    QJL_RandomUpdateMT(7);
    m2test::QuietInput();
    m2test::gSounds.clear();
  }
  void TearDown() override {
    if (param_) {
      MusicalProgram_Free(param_->program);
      MusicalSystem_FreeProgramData(param_->programData);
      QJL_HeapDelete(kProgramHeap);
      MusicalStageParam_Free(param_);
    }
    M2Test::TearDown();
  }
  // Four computer performers of species 1 holding props 1 and 5, position 1
  // the player's, program 0 of the kit, given totals.
  MusicalStageParam *Stage(std::vector<u16> timings, std::vector<u16> totals = {75, 45, 30, 0}) {
    param_ = MusicalStageParam_Create(kHeap, nullptr);
    for (u32 p = 0; p < MUSICAL_POSITIONS; p++) {
      MusicalStageParam_CreateNpcVosk(param_, p, 1, 0, 0x100 * p, timings[p], kHeap);
      MusicalStageParam_SetEquip(param_, p, 7, 1, 0, 0);
      MusicalStageParam_SetEquip(param_, p, 8, 5, 0, 1);
    }
    param_->performers[1]->kind = MUSICAL_VOSK_PLAYER;
    QJL_HeapCreateChild(1, (HeapID)((u32)kProgramHeap | (u32)HEAPID_TAIL), 0x80000);
    param_->programData = MusicalSystem_InitProgramData(kHeap);
    MusicalSystem_LoadProgramData(param_->programData, nullptr, nullptr, 0, kProgramHeap);
    param_->program = MusicalProgram_Create(kHeap, param_->programData, 0);
    MusicalProgram_CalcPoints(kHeap, param_->program, param_);
    for (u32 p = 0; p < MUSICAL_POSITIONS; p++) param_->performers[p]->totalPoints = totals[p];
    return param_;
  }
  // The acting process alone on its heap.
  StaActingWork *Acting(MusicalStageParam *param) {
    QJL_HeapCreateChild(1, kStageHeap, 0xa8000);
    work_ = StaActing_Init(param, kStageHeap);
    return work_;
  }
  void EndActing() {
    StaActing_Term(work_);
    work_ = nullptr;
    QJL_HeapDelete(kStageHeap);
  }
  u32 Frame(u32 vblanks = 1) {
    StaVBlanks(vblanks);
    QJL_WipeMain();
    return StaActing_Main(work_);
  }
  // A fresh script system holding one long wait, so that the show neither
  // plays its own scripts nor ends.
  void OwnScripts() {
    StaActScript_TermSystem(work_->scriptSys);
    work_->scriptSys = StaActScript_InitSystem(kStageHeap, work_);
    StaActScript_CreateScript(work_->scriptSys, holder_.data(), 0);
  }
  const std::vector<u8> holder_ = ActingScript().Cmd("Wait", {60000}).Bytes();
  // Frames until the performance reaches `step`, at most `limit`.
  bool UntilStep(u32 step, int limit = 400) {
    for (int f = 0; f < limit; f++) {
      if (work_->step == step) return true;
      Frame();
    }
    return work_->step == step;
  }
  MusicalStageParam *param_ = nullptr;
  StaActingWork *work_ = nullptr;
};

// ---------------------------------------------------------------- the show

TEST_F(StaActingTest, TheStageApplicationPlaysTheKitsProgramToItsEndWithComputerItemUses) {
  // Position 0 uses a hand 1-121 frames after the buttons, nobody else.
  MusicalStageParam *stage = Stage({61, 0, 0, 0});
  const u32 freeBefore = QJL_HeapGetFreeSize(1);
  QJL_ProcMgr *mgr = QJL_ProcMgrCreate(kHeap);
  QJL_ProcMgrQueueProc(mgr, -1, &MUSICAL_STAGE_PROC_FUNCTIONS, stage);
  int frames = 0;
  while (frames < 2000) {
    StaVBlanks(1);
    QJL_WipeMain();
    if (QJL_ProcMgrUpdate(mgr) != 1) break;
    frames++;
  }
  QJL_ProcMgrFree(mgr);
  ASSERT_LT(frames, 2000) << "the show never ended";
  // Fade-in, the pause, the curtain's 112 frames each way and the 240 of
  // the main script at least.
  EXPECT_GT(frames, 61 + 112 + 240 + 112);
  EXPECT_EQ(QJL_HeapGetFreeSize(1), freeBefore) << "heap 46 is gone";
  for (int ovl : {208, 209}) EXPECT_FALSE(PortOvl_IsLoaded(ovl));
  // Position 0's one use was scored when its spotlight ended, with its
  // sound; the curtain's applause is silent for a lowest total of 0.
  u32 used[MUSICAL_POSITIONS];
  for (u32 p = 0; p < MUSICAL_POSITIONS; p++) used[p] = stage->performers[p]->itemUsed[7] + stage->performers[p]->itemUsed[8];
  EXPECT_EQ(std::vector<u32>(used, used + 4), (std::vector<u32>{1, 0, 0, 0}));
  const auto &s = m2test::gSounds;
  const u32 scored = (u32)std::count(s.begin(), s.end(), (u16)1579) + (u32)std::count(s.begin(), s.end(), (u16)1580);
  EXPECT_EQ(scored, 1u);
  EXPECT_EQ(std::count(s.begin(), s.end(), (u16)STA_ACT_SE_APPLAUSE_LARGE), 0);
}

TEST_F(StaActingTest, TheStepsRunFadeInPauseScriptsSoundAndFadeOut) {
  Acting(Stage({0, 0, 0, 0}));
  EXPECT_EQ(work_->ownPos, 1);
  EXPECT_EQ(work_->scrollOffset, 127);
  Frame();
  EXPECT_EQ(work_->step, STA_ACT_STEP_WAIT_FADE_IN);
  ASSERT_TRUE(UntilStep(STA_ACT_STEP_PAUSE));
  int paused = 0;
  while (work_->step == STA_ACT_STEP_PAUSE) Frame(), paused++;
  EXPECT_EQ(paused, 61);
  Frame();  // the scripts start
  EXPECT_EQ(work_->step, STA_ACT_STEP_PLAY);
  EXPECT_EQ(StaActScript_GetScriptNum(work_->scriptSys), 2u) << "the main script and position 3's";
  // Two frames within one V-blank run no script step.
  const u16 curtain = work_->curtainOffset;
  Frame(0);
  EXPECT_EQ(work_->curtainOffset, curtain);
  Frame(3);
  EXPECT_EQ(work_->curtainOffset, curtain + 3 * 2) << "three steps of the curtain's move";
  ASSERT_TRUE(UntilStep(STA_ACT_STEP_WAIT_FADE_OUT, 800));
  EXPECT_EQ(work_->actingScript, nullptr);
  int last = 0;
  while (Frame() == 0 && last < 100) last++;
  EXPECT_LT(last, 100);
  EndActing();
}

TEST_F(StaActingTest, AProgramWhosePositionEntriesEqualTheMainOneStartsOneScript) {
  MusicalStageParam *stage = Stage({0, 0, 0, 0});
  std::vector<u8> block = m2kit::ActingScriptBlock({ActingScript().Cmd("Wait", {3}).Cmd("End")}, {0, 0, 0, 0, 0});
  void *const kept = stage->programData->script;
  const u32 keptSize = stage->programData->scriptSize;
  stage->programData->script = block.data();
  stage->programData->scriptSize = (u32)block.size();
  Acting(stage);
  ASSERT_TRUE(UntilStep(STA_ACT_STEP_PLAY));
  EXPECT_EQ(StaActScript_GetScriptNum(work_->scriptSys), 1u);
  // An offset table pointing past its block starts nothing, with one line.
  stage->programData->scriptSize = 3;
  work_->step = STA_ACT_STEP_START;
  Frame();
  EXPECT_EQ(work_->step, STA_ACT_STEP_PLAY);
  EXPECT_EQ(StaActScript_GetScriptNum(work_->scriptSys), 1u) << "only the one already running";
  EndActing();
  stage->programData->script = kept;
  stage->programData->scriptSize = keptSize;
}

TEST_F(StaActingTest, TheScrollFollowsKeysThePerformerAndOnlyAfterTheCurtainRose) {
  Acting(Stage({0, 0, 0, 0}));
  ASSERT_TRUE(UntilStep(STA_ACT_STEP_PLAY));
  // No script and no light: the camera follows the own performer.
  OwnScripts();
  for (StaActLightSlot *&l : work_->lights) l = nullptr;
  StaActing_RefreshAudience(work_);
  const VEC_Vec at{300 * kFx, 0, 0};
  StaActVosk_SetPosition(work_->vosks[1], &at);
  work_->scrollOffset = work_->scrollTarget = 100;
  // The curtain has not been fully raised: nobody is followed.
  work_->curtainOffset = 100;
  Frame();
  EXPECT_EQ(work_->scrollTarget, 100);
  work_->curtainOffset = STA_ACT_CURTAIN_OPEN;
  Frame();  // the flag clears at the end of this frame's scroll
  EXPECT_EQ(work_->curtainPending, 0u);
  // The right key: +2 a frame up to 256; the camera does not follow.
  work_->scrollTarget = 250;
  m2test::HoldKeys(0x10);
  for (int f = 0; f < 5; f++) {
    QJL_HIDUpdate(GCTX_HIDGetInstance());
    Frame();
  }
  EXPECT_EQ(work_->scrollTarget, 256);
  m2test::HoldKeys(0);
  QJL_HIDUpdate(GCTX_HIDGetInstance());
  // Released: the camera goes back to the own performer, 4 pixels a frame.
  work_->scrollOffset = work_->scrollTarget = 200;
  Frame();
  EXPECT_EQ(work_->scrollTarget, 300 - 128);
  EXPECT_EQ(work_->scrollOffset, 196);
  EndActing();
}

TEST_F(StaActingTest, MessagesPrintAtOnceOrByCharacterAndTermStopsOnlyWhatWasStarted) {
  Acting(Stage({0, 0, 0, 0}));
  StaActing_PrintMessage(work_, 0, STA_ACT_PRINT_AT_ONCE);
  EXPECT_EQ(work_->instantPrintPending, 1u);
  EXPECT_EQ(work_->printStream, nullptr);
  EXPECT_EQ(work_->msgStr, nullptr);
  Frame();
  EXPECT_EQ(work_->instantPrintPending, 0u) << "the whole message in one frame";
  StaActing_PrintMessage(work_, 0, 2);
  EXPECT_NE(work_->printStream, nullptr);
  // A second print replaces the first.
  StaActing_PrintMessage(work_, 0, 1);
  EXPECT_NE(work_->printStream, nullptr);
  int f = 0;
  while (work_->printStream && f < 200) Frame(), f++;
  EXPECT_GT(f, 1) << "character by character";
  EXPECT_EQ(work_->printStream, nullptr);
  EXPECT_EQ(work_->musicLoaded + work_->seqPlaying + work_->bgmPlaying, 0u);
  StaActing_PlayBgm(work_, 1100);
  StaActing_StopBgm(work_);
  StaActing_PlaySeq(work_, 1100);
  EXPECT_EQ(work_->bgmPlaying, 0u);
  EXPECT_EQ(work_->seqPlaying, 1u);
  EndActing();
}

TEST_F(StaActingTest, TheOwnPositionAndTheAppealVariantsByPoints) {
  // Offline the first kind-0 participant is the player's; with none, position 1.
  MusicalStageParam *stage = Stage({0, 0, 0, 0}, {70, 69, 40, 39});
  stage->performers[1]->kind = MUSICAL_VOSK_NPC;
  Acting(stage);
  EXPECT_EQ(work_->ownPos, 1);
  EndActing();
  stage->performers[3]->kind = MUSICAL_VOSK_PLAYER;
  Acting(stage);
  EXPECT_EQ(work_->ownPos, 3);
  // 70 or more plays variant 0, 40-69 variant 1, below 40 variant 2.
  for (u8 pos = 0; pos < 4; pos++) StaActing_StartAppealScript(work_, 0, pos);
  const u32 want[] = {0, 1, 1, 2};
  ASSERT_EQ(StaActScript_GetScriptNum(work_->scriptSys), 4u);
  for (u32 i = 0; i < 4; i++) {
    const StaScriptRecord *r = work_->scriptSys->scripts[i];
    u32 offset;
    std::memcpy(&offset, (const u8 *)r->ownedFile + want[i] * 4, 4);
    EXPECT_EQ(r->start, (const u8 *)r->ownedFile + offset) << "position " << i;
    EXPECT_EQ(r->actingMask, 1u << i);
  }
  // A file the archive does not hold starts nothing.
  StaActing_StartVoskScript(work_, 7, 0xF);
  EXPECT_EQ(StaActScript_GetScriptNum(work_->scriptSys), 4u);
  EndActing();
}

// ---------------------------------------------------------------- script machine

struct StaScriptRig {
  StaActingWork acting{};
  MusicalStageParam param{};
  StaActScriptSys *sys = nullptr;
  explicit StaScriptRig(HeapID heap) {
    acting.param = &param;
    acting.updateCount = 1;
    acting.focusPos = acting.cheeredPos = acting.watchedLight = acting.spotlightPos = STA_ACT_NONE;
    sys = StaActScript_InitSystem(heap, &acting);
  }
  ~StaScriptRig() { StaActScript_TermSystem(sys); }
  StaScriptRecord *Start(const std::vector<u8> &code, u32 sync = 0) {
    StaScriptRecord *r = StaActScript_CreateScript(sys, code.data(), sync);
    StaActScript_SetBounds(r, code.data(), (u32)code.size());
    return r;
  }
  void Step(u32 n = 1) {
    acting.updateCount = n;
    StaActScript_UpdateSystem(sys);
  }
};

TEST_F(StaActingTest, AWaitOfFiveAndEndFinishesInTheSixthStepWithFrameCountFive) {
  StaScriptRig rig(kHeap);
  const std::vector<u8> code = ActingScript().Cmd("Wait", {5}).Cmd("End").Bytes();
  StaScriptRecord *r = rig.Start(code);
  for (int s = 0; s < 5; s++) rig.Step();
  ASSERT_EQ(rig.sys->scripts[0], r);
  EXPECT_EQ(r->frameCount, 5u);
  rig.Step();
  EXPECT_EQ(StaActScript_GetScriptNum(rig.sys), 0u);
}

TEST_F(StaActingTest, SyncMembersAreReleasedTogetherWhenTheLastArrives) {
  StaScriptRig rig(kHeap);
  // A waits at once; B two steps later; each then sets its own value.
  const std::vector<u8> a = ActingScript().Cmd("SyncWait", {0}).Cmd("CurtainMove", {0, 10, 0}).Cmd("Wait", {9}).Bytes();
  const std::vector<u8> b =
      ActingScript().Cmd("Wait", {2}).Cmd("SyncWait", {0}).Cmd("Scroll", {0, 77, 0}).Cmd("Wait", {9}).Bytes();
  const std::vector<u8> ender = ActingScript().Cmd("Wait", {1}).Cmd("End").Bytes();
  rig.Start(a, 1);
  rig.Start(b, 1);
  rig.Start(ender, 1);  // a member that ends no longer holds the group
  rig.Step();
  rig.Step();
  EXPECT_EQ(rig.acting.curtainOffset, 0);
  rig.Step();  // B arrives: all released in this step
  EXPECT_EQ(rig.acting.curtainOffset, 0);
  EXPECT_EQ(rig.acting.scrollTarget, 0);
  rig.Step();
  EXPECT_EQ(rig.acting.curtainOffset, 10);
  EXPECT_EQ(rig.acting.scrollTarget, 77);
}

TEST_F(StaActingTest, ThreeUpdatesRunThreeScriptAndTaskStepsAndTheCurtainOpensWithItsWait) {
  StaScriptRig rig(kHeap);
  rig.acting.curtainOffset = 200;
  // 12 frames to 224; with wait 1 the script resumes on the step after.
  const std::vector<u8> code = ActingScript().Cmd("CurtainOpen", {1}).Cmd("CurtainMove", {0, 5, 1}).Cmd("End").Bytes();
  rig.Start(code);
  rig.Step(3);
  EXPECT_EQ(rig.acting.curtainOffset, 206);
  rig.Step(9);
  EXPECT_EQ(rig.acting.curtainOffset, 224);
  EXPECT_EQ(StaActScript_GetScriptNum(rig.sys), 1u);
  rig.Step();  // the move with frames 0 and wait 1 does not end the step
  EXPECT_EQ(rig.acting.curtainOffset, 5);
  EXPECT_EQ(StaActScript_GetScriptNum(rig.sys), 0u);
  // Already open: the task ends in one step and a wait of 0 goes on next step.
  rig.acting.curtainOffset = 224;
  const std::vector<u8> again = ActingScript().Cmd("CurtainOpen", {1}).Cmd("CurtainMove", {0, 9, 0}).Cmd("End").Bytes();
  rig.Start(again);
  rig.Step();
  EXPECT_EQ(rig.acting.curtainOffset, 224);
  rig.Step();
  EXPECT_EQ(rig.acting.curtainOffset, 9);
}

TEST_F(StaActingTest, WaitFrameAndBadScriptsEndAsTheyShould) {
  StaScriptRig rig(kHeap);
  // Frame 0 has passed: the next command runs in the same step.
  const std::vector<u8> passed = ActingScript().Cmd("WaitFrame", {0}).Cmd("CurtainMove", {0, 3, 0}).Cmd("Wait", {5}).Bytes();
  rig.Start(passed);
  rig.Step();
  EXPECT_EQ(rig.acting.curtainOffset, 3);
  // A code past the table, and a script running off its block, end at once.
  const std::vector<u8> past = ActingScript().Raw(54).Bytes();
  const std::vector<u8> cut = {1, 0, 7};  // Wait with a cut argument
  rig.Start(past);
  rig.Start(cut);
  EXPECT_EQ(StaActScript_GetScriptNum(rig.sys), 3u);
  rig.Step();
  EXPECT_EQ(StaActScript_GetScriptNum(rig.sys), 1u);
  // An eleventh script is refused.
  const std::vector<u8> wait = ActingScript().Cmd("Wait", {50}).Bytes();
  for (int i = 0; i < 9; i++) EXPECT_NE(rig.Start(wait), nullptr);
  EXPECT_EQ(rig.Start(wait), nullptr);
}

TEST_F(StaActingTest, AFileStartedScriptFreesItsFileAndAProgramScriptFreesNothing) {
  StaScriptRig rig(kHeap);
  const std::vector<u8> file = m2kit::ActingScriptBlock({ActingScript().Cmd("End")}, {0});
  const u32 freeBefore = QJL_HeapGetFreeSize(kHeap);
  void *copy = QJL_HeapAlloc(kHeap, (u32)file.size(), FALSE);
  std::memcpy(copy, file.data(), file.size());
  StaScriptRecord *r = StaActScript_CreateScriptFile(rig.sys, copy, 0, 0x5);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->actingMask, 0x5);
  EXPECT_EQ(StaScript_GetVoskMask(r, -1), 0x5);
  EXPECT_EQ(StaScript_GetVoskMask(r, 2), 0x4);
  rig.Step();
  EXPECT_EQ(QJL_HeapGetFreeSize(kHeap), freeBefore);
  const std::vector<u8> program = ActingScript().Cmd("End").Bytes();
  rig.Start(program);
  rig.Step();
  EXPECT_EQ(program, ActingScript().Cmd("End").Bytes());
}

TEST(StaActScriptRoutines, RepeatsMovesAndValues) {
  // A period of 10 three times: a period ends at 10 and 20, the last at 30;
  // once only: the first period is the last.
  struct {
    s32 period, repeats;
    std::vector<u32> atSteps;  // results at steps 10, 20, 30
  } const cases[] = {{10, 3, {1, 1, 2}}, {10, 1, {2}}};
  for (const auto &c : cases) {
    StaScriptRepeat r{0, c.period, c.repeats};
    std::vector<u32> got;
    for (int s = 1; s <= 30 && got.size() < c.atSteps.size(); s++) {
      const u32 v = StaScript_UpdateRepeat(&r);
      if (s % 10 == 0) got.push_back(v);
      else EXPECT_EQ(v, 0u);
    }
    EXPECT_EQ(got, c.atSteps) << c.repeats;
  }
  StaScriptMoveValue m{0, 100, 3, 0};
  s32 v = 0;
  EXPECT_FALSE(StaScript_UpdateMoveValue(&m, &v));
  EXPECT_EQ(v, 33);
  StaScript_UpdateMoveValue(&m, &v);
  EXPECT_TRUE(StaScript_UpdateMoveValue(&m, &v));
  EXPECT_EQ(v, 100);
  StaScriptMoveVec mv{};
  mv.end = {5, 6, 7};
  VEC_Vec p{};
  EXPECT_TRUE(StaScript_UpdateMoveVec(&mv, &p)) << "0 frames land at once";
  EXPECT_EQ(p.z, 7);
}

// ---------------------------------------------------------------- commands on the stage

TEST_F(StaActingTest, LineUpBesideALeaderAtTheFarLeftSpreadsTheOthersRightward) {
  Acting(Stage({0, 0, 0, 0}, {10, 10, 10, 90}));  // position 3 leads
  ASSERT_TRUE(UntilStep(STA_ACT_STEP_PLAY));
  OwnScripts();
  const s32 xs[] = {300, 200, 250, 50};
  for (u32 i = 0; i < 4; i++) {
    const VEC_Vec at{xs[i] * kFx, 100 * kFx, 0};
    StaActVosk_SetPosition(work_->vosks[i], &at);
  }
  const std::vector<u8> code = ActingScript().Cmd("LineUp", {30, 1}).Cmd("End").Bytes();
  StaActScript_SetBounds(StaActScript_CreateScript(work_->scriptSys, code.data(), 0), code.data(), (u32)code.size());
  for (int f = 0; f < 31; f++) Frame();
  const s32 want[] = {50 + 192, 50 + 64, 50 + 128, 50};
  for (u32 i = 0; i < 4; i++) {
    VEC_Vec p;
    StaActVosk_GetPosition(work_->vosks[i], &p);
    EXPECT_EQ(p.x, want[i] * kFx) << "position " << i;
    EXPECT_EQ(p.y, 100 * kFx);
  }
  EXPECT_EQ(work_->scrollFixed, 1u) << "the camera no longer follows";
  EXPECT_EQ(work_->scrollTarget, (50 + 96) - 128);
  EndActing();
}

TEST_F(StaActingTest, AJumpStaysOnTheGroundAtEachPeriodsEndAndEndsReset) {
  Acting(Stage({0, 0, 0, 0}));
  ASSERT_TRUE(UntilStep(STA_ACT_STEP_PLAY));
  OwnScripts();
  const std::vector<u8> code = ActingScript().Cmd("VoskJump", {0, 15, 2, 0x8000, 1}).Cmd("End").Bytes();
  work_->vosks[0]->fixed = 0;
  StaActScript_CreateScript(work_->scriptSys, code.data(), 0);
  std::vector<FX_fx32> ys;
  for (int f = 0; f < 31; f++) {
    Frame();
    ys.push_back(work_->vosks[0]->offset.y);
  }
  EXPECT_LT(ys[6], 0) << "in the air mid-period";
  EXPECT_EQ(ys[14], 0) << "step 15";
  EXPECT_EQ(ys[29], 0) << "step 30";
  EXPECT_EQ(StaActScript_GetScriptNum(work_->scriptSys), 1u) << "the jump's script ended after its wait";
  // A species that may not leave the ground nor turn ignores both.
  work_->vosks[0]->fixed = 1;
  const VEC_Vec up{0, -5 * kFx, 0};
  StaActVosk_SetPositionOffset(work_->vosks[0], &up);
  StaActVosk_SetRotate(work_->vosks[0], 0x4000);
  EXPECT_EQ(work_->vosks[0]->offset.y, 0);
  EXPECT_EQ(work_->vosks[0]->rotation, 0);
  EndActing();
}

TEST_F(StaActingTest, ScriptLightsGoDarkWhileASpotlightFollowsAnItemUse) {
  Acting(Stage({0, 0, 0, 0}));
  ASSERT_TRUE(UntilStep(STA_ACT_STEP_PLAY));
  OwnScripts();
  // The program's own light goes: every slot is free.
  for (StaActLightSlot &l : work_->lightSys->lights)
    if (l.inUse) StaActLight_DelLight(work_->lightSys, &l);
  for (StaActLightSlot *&l : work_->lights) l = nullptr;
  const std::vector<u8> code = ActingScript().Cmd("LightAdd", {1, 0}).Cmd("LightAdd", {2, 0}).Cmd("End").Bytes();
  StaActScript_CreateScript(work_->scriptSys, code.data(), 0);
  Frame();
  StaActLightSlot *a = work_->lights[1], *b = work_->lights[2];
  ASSERT_TRUE(a && b && a->sprite && b->sprite);
  EXPECT_EQ(a, &work_->lightSys->lights[0]) << "the first free slot";
  EXPECT_TRUE(ClActor_IsVisible(a->sprite) && ClActor_IsVisible(b->sprite));
  work_->itemRequests[2] = 1, work_->requestedSlots[2] = 7;
  Frame();
  EXPECT_FALSE(ClActor_IsVisible(a->sprite) || ClActor_IsVisible(b->sprite));
  EXPECT_EQ(work_->lightSys->followActive, 1u);
  for (int f = 0; f < 180; f++) Frame();
  EXPECT_EQ(work_->spotlightPos, STA_ACT_NONE);
  EXPECT_TRUE(ClActor_IsVisible(a->sprite) && ClActor_IsVisible(b->sprite));
  EXPECT_EQ(work_->lightSys->followActive, 0u);
  // A deleted light's slot is the next one taken.
  StaActLight_DelLight(work_->lightSys, a);
  EXPECT_EQ(StaActLight_AddLight(work_->lightSys, 1), &work_->lightSys->lights[0]);
  EndActing();
}

// ---------------------------------------------------------------- item use and scoring

TEST_F(StaActingTest, TwoUsesInOneFrameSpotlightOneAndScoreItWhenTheSpotlightEnds) {
  Acting(Stage({0, 0, 0, 0}));
  work_->itemRequests[0] = work_->itemRequests[2] = 1;
  work_->requestedSlots[0] = 7;
  work_->requestedSlots[2] = 8;
  work_->updateCount = 1;
  StaActing_UpdateItemUse(work_);
  EXPECT_TRUE(work_->spotlightPos == 0 || work_->spotlightPos == 2);
  EXPECT_EQ(work_->spotlightTimer, STA_ACT_SPOTLIGHT_FRAMES - 1) << "the use's own frame counts";
  EXPECT_EQ(work_->handsUsed[0][0] + work_->handsUsed[2][1], 2u);
  EXPECT_EQ(StaActVosk_IsItemEffect(work_->vosks[0]) + StaActVosk_IsItemEffect(work_->vosks[2]), 2u);
  const u8 lit = work_->spotlightPos, slot = work_->spotlightSlot;
  const u32 points = MusicalProgram_GetPropPoints(param_->program, slot == 7 ? 1 % 4 : 5 % 4);
  m2test::gSounds.clear();
  for (u32 f = 0; f < 178; f++) StaActing_UpdateItemUse(work_);
  EXPECT_EQ(work_->spotlightPos, lit);
  StaActing_UpdateItemUse(work_);
  EXPECT_EQ(work_->spotlightPos, STA_ACT_NONE);
  EXPECT_EQ(work_->bonusPoints[lit], points);
  EXPECT_EQ(param_->performers[lit]->itemUsed[slot], 1u);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>{(u16)(points >= 7 ? 1579 : 1580)});
  // A use 100 frames into another's spotlight takes it over; neither scores.
  work_->itemRequests[3] = 1, work_->requestedSlots[3] = 7;
  StaActing_UpdateItemUse(work_);
  for (int f = 0; f < 100; f++) StaActing_UpdateItemUse(work_);
  work_->itemRequests[0] = 1, work_->requestedSlots[0] = 8;
  StaActing_UpdateItemUse(work_);
  EXPECT_EQ(work_->spotlightPos, 0);
  EXPECT_EQ(work_->spotlightTimer, STA_ACT_SPOTLIGHT_FRAMES - 1);
  for (int f = 0; f < 179; f++) StaActing_UpdateItemUse(work_);
  EXPECT_EQ(work_->spotlightPos, STA_ACT_NONE);
  EXPECT_EQ(work_->bonusPoints[0] + work_->bonusPoints[3], 0u);
  EndActing();
}

// Each kind of item effect runs its own steps, one a stage update: a spin
// turns its prop a sixteenth of a turn (4096) a step for twelve turns, so it
// ends after 192 steps where it began; particles, a fall, a throw and a
// pulse end after 180. A throw leaves with a rising speed of 0x3000, which
// 164 a step brings down, drifts 2867 to the left a step at depth 200 and
// grows 12 a step from 1024; a pulse is 1024 plus an eighth of the sine
// (width) and cosine (height) of 2048 a step. Running effects come back to
// none at each end.
TEST_F(StaActingTest, EachItemEffectRunsItsOwnStepsAndEnds) {
  MusicalStageParam *param = Stage({0xffff, 0xffff, 0xffff, 0xffff});
  // Kit props 2, 3 and 4 fall, throw and pulse; 1 (slot 7) sends particles
  // and 5 (slot 8) spins.
  MusicalStageParam_SetEquip(param, 0, 3, 2, 0, 0);
  MusicalStageParam_SetEquip(param, 0, 1, 3, 0, 0);
  MusicalStageParam_SetEquip(param, 0, 2, 4, 0, 0);
  Acting(param);
  StaActVoskSys *sys = work_->voskSys;
  StaActVoskWork *v = work_->vosks[0];
  work_->updateCount = 1;
  struct Case {
    const char *what;
    u8 slot;
    u32 steps;
  } const cases[] = {
      {"spin", 8, 192}, {"particles", 7, 180}, {"fall", 3, 180}, {"throw", 1, 180}, {"pulse", 2, 180},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(v->items[c.slot], nullptr);
    StaActVosk_StartItemEffect(sys, v, c.slot);
    ASSERT_TRUE(StaActVosk_IsItemEffect(v));
    EXPECT_EQ(sys->runningEffects, 1u);
    MusItemDrawWork *item = v->items[c.slot];
    const s16 angle = v->equips[c.slot]->angle;
    VEC_Vec from;
    MusItemDraw_GetPosition(item, &from);
    s32 fall = 0;  // the throw's height gained so far
    for (u32 k = 1; k <= c.steps; k++) {
      StaActVosk_UpdateSystem_Item(sys);
      ASSERT_EQ(StaActVosk_IsItemEffect(v) != 0, k < c.steps) << "step " << k;
      if (c.slot == 8) {
        EXPECT_EQ(v->equips[8]->angle, (s16)(angle + 4096 * k)) << "step " << k;
      }
      s16 w = 0, h = 0;
      MusItemDraw_GetSize(item, &w, &h);
      VEC_Vec at;
      MusItemDraw_GetPosition(item, &at);
      if (c.slot == 1) {
        fall += -0x3000 + 164 * (s32)k;
        EXPECT_EQ(at.x, from.x - 2867 * (s32)k) << "step " << k;
        EXPECT_EQ(at.y, from.y + fall) << "step " << k;
        EXPECT_EQ(at.z, 200 * kFx);
        EXPECT_EQ(w, 1024 + 12 * (s32)k) << "step " << k;
      }
      if (c.slot == 2) {
        EXPECT_EQ(w, FX_SinIdx((u16)(k * 2048)) / 8 + 1024) << "step " << k;
        EXPECT_EQ(h, FX_CosIdx((u16)(k * 2048)) / 8 + 1024) << "step " << k;
      }
      if (c.slot == 3) {
        EXPECT_EQ(at.y, from.y - 3072 * (s32)k) << "step " << k;
      }
    }
    EXPECT_EQ(sys->runningEffects, 0u);
    if (c.slot == 8) {
      EXPECT_EQ(v->equips[8]->angle, angle) << "twelve turns end where they began";
    }
  }
  EndActing();
}

TEST_F(StaActingTest, RanksApplauseAndTheAudiencesFocus) {
  struct {
    std::vector<u16> totals;
    std::vector<u16> sounds;
  } const applause[] = {{{75, 45, 30, 0}, {}}, {{80, 75, 71, 70}, {1578}}, {{80, 75, 71, 30}, {1579}},
                        {{5, 5, 5, 1}, {1580}}};
  for (const auto &c : applause) {
    StaActingWork w{};
    MusicalStageParam p{};
    MusicalVoskParam v[4]{};
    for (u32 i = 0; i < 4; i++) v[i].totalPoints = c.totals[i], p.performers[i] = &v[i];
    w.param = &p;
    m2test::gSounds.clear();
    StaActing_PlayApplause(&w);
    EXPECT_EQ(m2test::gSounds, c.sounds) << c.totals[3];
  }
  StaActingWork w{};
  MusicalStageParam p{};
  MusicalVoskParam v[4]{};
  const u16 totals[] = {50, 70, 70, 10};
  for (u32 i = 0; i < 4; i++) v[i].totalPoints = totals[i], p.performers[i] = &v[i];
  w.param = &p;
  w.focusPos = w.spotlightPos = STA_ACT_NONE;
  StaActAudienceSys audience{};  // what the focus is handed to
  w.audience = &audience;
  StaActing_UpdateRanks(&w);
  EXPECT_EQ(std::vector<u8>(w.ranks, w.ranks + 4), (std::vector<u8>{2, 0, 0, 3})) << "equal totals share rank 0";
  // No spotlight, focus or single light: the leaders are cheered, nobody is followed.
  w.audienceRefresh = 1;
  StaActing_UpdateAudience(&w);
  EXPECT_EQ(w.cheeredPos, STA_ACT_NONE);
  EXPECT_EQ(w.watchedLight, STA_ACT_NONE);
  StaActLightSlot light{};
  w.lights[2] = &light;
  StaActing_RefreshAudience(&w);
  StaActing_UpdateAudience(&w);
  EXPECT_EQ(w.watchedLight, 2);
  StaActing_SetAudienceFocus(&w, 3, 1);
  StaActing_UpdateAudience(&w);
  EXPECT_EQ(w.cheeredPos, 3);
  EXPECT_EQ(w.watchedLight, STA_ACT_NONE);
  w.spotlightPos = 1;
  StaActing_RefreshAudience(&w);
  StaActing_UpdateAudience(&w);
  EXPECT_EQ(w.cheeredPos, 1) << "the spotlight wins over the focus";
}

TEST_F(StaActingTest, AComputerWithBothHandsAndHalfChanceSchedulesAfterEachUseUntilBothAreUsed) {
  Acting(Stage({0xffff, 0xffff, 0xffff, 0xffff}));
  // Only computers (kind 2) schedule: the player at position 1 never does.
  int scheduled = 0;
  for (int round = 0; round < 40; round++) {
    for (u32 i = 0; i < 4; i++) work_->npcItemTimers[i] = 0;
    StaActing_SetNpcItemTiming(work_, STA_ACT_TIMING_AFTER_USE, 0);
    EXPECT_EQ(work_->npcItemTimers[1], 0);
    for (u32 i : {0u, 2u, 3u})
      if (work_->npcItemTimers[i]) {
        scheduled++;
        EXPECT_GE(work_->npcItemTimers[i], 60);
        EXPECT_LT(work_->npcItemTimers[i], 120);
      }
  }
  EXPECT_GT(scheduled, 20);
  EXPECT_LT(scheduled, 100) << "about half of 120";
  // With both hands used nothing is scheduled any more.
  for (u32 i = 0; i < 4; i++) work_->npcItemTimers[i] = 0, work_->handsUsed[i][0] = work_->handsUsed[i][1] = 1;
  StaActing_SetNpcItemTiming(work_, STA_ACT_TIMING_AFTER_USE, 0);
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(work_->npcItemTimers[i], 0);
  EndActing();
}

}  // namespace
}  // namespace sta_acting_test
