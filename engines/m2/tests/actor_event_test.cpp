// Actor events: the resident actors' running moves let finish before a
// zone change, and straight moves that land on their end.
#include <cstdint>
#include <vector>

#include "m2_test.h"
#include "m2/actor_event.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/script_env.h"
#include "m2/script_work.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// While a case of this file runs: the player (A) and the companion (B),
// whether their moves still run, and what the events do to them.
struct Actors {
  bool on = false;
  int player = 0, companion = 0;
  bool hasCompanion = true, playerMoving = false, companionMoving = false;
  std::vector<int> enabled, disabled;
  std::vector<VEC_Vec> placed;
  u32 flags = 0;
  bool allDisabled = false;
  // The zone's actor 7 is the player; command tasks end when told.
  int tasksMade = 0;
  bool tasksEnded = false;
  std::vector<FieldAcmdTCB *> removed;
  std::vector<const void *> lists;  // the command lists tasks were made with
  u32 face = 0;
  int freed = 0;
  std::vector<VEC_Vec> landed;
} gA;
FieldActor *const kPlayer = (FieldActor *)&gA.player;
FieldActor *const kCompanion = (FieldActor *)&gA.companion;
VEC_Vec LastPlaced() { return gA.placed.empty() ? VEC_Vec{} : gA.placed.back(); }
int Who(FieldActor *a) { return a == kPlayer ? 'A' : a == kCompanion ? 'B' : '?'; }

} // namespace

extern "C" {
#define WRAP(ret, name, params, args, fake) \
  ret __real_##name params;                 \
  ret __wrap_##name params {                \
    if (!gA.on) return __real_##name args;  \
    fake;                                   \
  }
WRAP(FieldActor *, _ZN3kav20FindPlayerFieldActorEPNS_9FldActSysE, (FldActSys * s), (s), return kPlayer)
WRAP(FieldActor *, _ZN3kav19FindActorByMoveCodeEPNS_9FldActSysEj, (FldActSys * s, u32 c), (s, c),
     return c == 48 && gA.hasCompanion ? kCompanion : nullptr)
WRAP(void, _ZN3kav24DisableAllActorsMovementEPNS_9FldActSysE, (FldActSys * s), (s), gA.allDisabled = true)
WRAP(BOOL, _ZN3kav19FldAct_CheckAcmdEndEPNS_10FieldActorE, (FieldActor * a), (a), return !gA.playerMoving)
WRAP(BOOL, _ZN3kav13IsActorFlag16EPNS_10FieldActorE, (FieldActor * a), (a), return gA.companionMoving)
WRAP(void, _ZN3kav19EnableActorMovementEPNS_10FieldActorE, (FieldActor * a), (a), gA.enabled.push_back(Who(a)))
WRAP(void, _ZN3kav20DisableActorMovementEPNS_10FieldActorE, (FieldActor * a), (a), gA.disabled.push_back(Who(a)))
WRAP(void, _ZN3kav20SetActorMovementFlagEPNS_10FieldActorEj, (FieldActor * a, u32 f), (a, f), gA.flags |= f)
WRAP(void, _ZN3kav17SetActorWPosValueEPNS_10FieldActorEPK7VEC_Vec, (FieldActor * a, const VEC_Vec *p), (a, p),
     gA.placed.push_back(*p))
WRAP(FieldActor *, _ZN3kav14FindFieldActorEPNS_9FldActSysEj, (FldActSys * s, u32 id), (s, id),
     return id == 7 || id == 255 ? kPlayer : nullptr)
WRAP(FieldAcmdTCB *, _ZN3kav19FieldAcmdTCB_CreateEPNS_10FieldActorEPKv, (FieldActor * a, const void *c), (a, c),
     gA.lists.push_back(c);
     return (FieldAcmdTCB *)(intptr_t)(0x100 + gA.tasksMade++))
WRAP(u32, _ZN3kav15GetActorFaceDirEPNS_10FieldActorE, (FieldActor * a), (a), return gA.face)
WRAP(void, _ZN3kav15FldAct_FreeAcmdEPNS_10FieldActorE, (FieldActor * a), (a), gA.freed++)
WRAP(void, _ZN3kav13CopyActorWPosEPNS_10FieldActorEP7VEC_Vec, (FieldActor * a, VEC_Vec *out), (a, out),
     *out = LastPlaced())
WRAP(void, _ZN3kav15SetActorWPosAllEPNS_10FieldActorEPK7VEC_Vecj, (FieldActor * a, const VEC_Vec *p, u32 d), (a, p, d),
     gA.landed.push_back(*p))
WRAP(BOOL, _ZN3kav23FieldAcmdTCB_CheckEndedEPNS_12FieldAcmdTCBE, (FieldAcmdTCB * t), (t), return gA.tasksEnded)
WRAP(void, _ZN3kav19FieldAcmdTCB_RemoveEPNS_12FieldAcmdTCBE, (FieldAcmdTCB * t), (t), gA.removed.push_back(t))
}

namespace {

class ActorEvent : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    gA = Actors{};
    gA.on = true;
    sys_.field = &standInField_;  // present; only the fakes read it
  }
  void TearDown() override {
    gA.on = false;
    M2Test::TearDown();
  }
  static BOOL Step(GameEvent *e) { return e->callback(e, &e->seq, e->work); }
  GameSystem sys_{};
};

TEST_F(ActorEvent, ResidentActorsFinishTheirMovesThenStop) {
  gA.playerMoving = gA.companionMoving = true;
  GameEvent *e = CallEventPrepareResidentActorsForZoneChange(&sys_, sys_.field);
  EXPECT_FALSE(Step(e));
  EXPECT_EQ(gA.enabled, (std::vector<int>{'A', 'B'}));
  EXPECT_FALSE(Step(e));
  gA.playerMoving = false;
  EXPECT_FALSE(Step(e));
  EXPECT_EQ(gA.disabled, std::vector<int>{'A'});
  gA.companionMoving = false;
  EXPECT_FALSE(Step(e));
  EXPECT_EQ(gA.disabled, (std::vector<int>{'A', 'B'}));
  EXPECT_TRUE(Step(e));
  GameEvent_Free(e);

  // Nothing moving and no companion: nobody is let go.
  gA = Actors{};
  gA.on = true;
  gA.hasCompanion = false;
  e = CallEventPrepareResidentActorsForZoneChange(&sys_, sys_.field);
  EXPECT_FALSE(Step(e));
  EXPECT_FALSE(Step(e));
  EXPECT_TRUE(Step(e));
  EXPECT_TRUE(gA.enabled.empty() && gA.disabled.empty());
  GameEvent_Free(e);
}

TEST_F(ActorEvent, LinearMovesLandOnTheirEnd) {
  const VEC_Vec start = {0, 0x10000, -0x8000}, end = {0x40000, 0x10000, 0x8000};
  const struct {
    s32 frames;
    std::vector<s32> xs;
  } cases[] = {{1, {0x40000}}, {0, {0x40000}}, {4, {0x10000, 0x20000, 0x30000, 0x40000}}, {3, {0x15540, 0x2AAC0, 0x40000}}};  // thirds of 4096 rounded: 1365 and 2731
  for (const auto &c : cases) {
    gA.placed.clear();
    gA.flags = 0;
    GameEvent *e = EventActorLinearMove_Create(&sys_, kPlayer, &start, &end, c.frames);
    int steps = 0;
    while (!Step(e) && steps < 20) steps++;
    EXPECT_EQ(steps, 1 + (int)c.xs.size()) << c.frames;
    ASSERT_EQ(gA.placed.size(), c.xs.size()) << c.frames;
    for (size_t i = 0; i < c.xs.size(); i++) EXPECT_EQ(gA.placed[i].x, c.xs[i]) << c.frames << " frame " << i;
    EXPECT_EQ(gA.placed.back().y, end.y);
    EXPECT_EQ(gA.placed.back().z, end.z);
    EXPECT_EQ(gA.flags, 0x8000u);
    GameEvent_Free(e);
  }
}

TEST_F(ActorEvent, ActionCallsRunTheirListUntilItsTaskEnds) {
  static const u8 commands[4] = {1, 2, 3, 4};
  gA.hasCompanion = false;
  for (s16 id : {(s16)241, (s16)9, (s16)242}) {  // none, no live actor, no companion
    GameEvent *e = EventActionCall_Create(&sys_, sys_.field, id, commands);
    EXPECT_TRUE(Step(e)) << id;
    GameEvent_Free(e);
  }
  EXPECT_EQ(gA.tasksMade, 0);
  GameEvent *e = EventActionCall_Create(&sys_, sys_.field, 7, commands);
  EXPECT_FALSE(Step(e));
  EXPECT_EQ(gA.tasksMade, 1);
  EXPECT_FALSE(Step(e));
  gA.tasksEnded = true;
  EXPECT_TRUE(Step(e));
  EXPECT_EQ(gA.removed, std::vector<FieldAcmdTCB *>{(FieldAcmdTCB *)0x100});
  // Eight slots: a ninth task is dropped.
  ActionCallWork *w = (ActionCallWork *)GameEvent_GetData(e);
  for (intptr_t i = 1; i <= 9; i++) EventActionCall_AddTCB(w, (FieldAcmdTCB *)i);
  EXPECT_EQ(w->tasks[7], (FieldAcmdTCB *)8);
  gA.removed.clear();
  EXPECT_FALSE(EventActionCall_UpdateTCBs(w));
  EXPECT_EQ(gA.removed.size(), 8u);
  GameEvent_Free(e);
}

TEST_F(ActorEvent, TheOneTileStepWalksThePlayerTheWayItFaces) {
  const AcmdListEntry *lists[] = {ACMD_QUEUE_WALK_N_8F, ACMD_QUEUE_WALK_S_8F, ACMD_QUEUE_WALK_W_8F,
                                  ACMD_QUEUE_WALK_E_8F};
  for (u32 face = 0; face < 4; face++) {
    gA.lists.clear();
    gA.face = face;
    GameEvent *e = CallMoveOneTileFrontEvent(&sys_, sys_.field);
    EXPECT_FALSE(Step(e));
    ASSERT_EQ(gA.lists.size(), 1u);
    EXPECT_EQ(gA.lists[0], lists[face]);
    gA.tasksEnded = true;
    EXPECT_TRUE(Step(e));
    gA.tasksEnded = false;
    GameEvent_Free(e);
  }
  // The kit's lists: one 8-frame walk, then an end the task must not free.
  EXPECT_EQ(ACMD_QUEUE_WALK_W_8F[0].code, 14);
  EXPECT_EQ(ACMD_QUEUE_WALK_W_8F[1].code, 254);
  // Facing no way of the four: nothing to walk, the event ends at once.
  gA.lists.clear();
  gA.face = 5;
  GameEvent *e = CallMoveOneTileFrontEvent(&sys_, sys_.field);
  EXPECT_TRUE(Step(e));
  EXPECT_TRUE(gA.lists.empty());
  GameEvent_Free(e);

  // The task form drops the actor's running command first.
  EXPECT_NE(FieldAcmdTCB_CreateWalkOneTile(kPlayer, 1), nullptr);
  EXPECT_EQ(gA.freed, 1);
  EXPECT_EQ(gA.lists.back(), ACMD_QUEUE_WALK_S_8F);
  EXPECT_EQ(FieldAcmdTCB_CreateWalkOneTile(kPlayer, 4), nullptr);
  EXPECT_EQ(gA.freed, 1);
}

TEST_F(ActorEvent, AJumpDownArcsForEightFramesThenDescendsAndLandsOnTheTarget) {
  m2test::gSounds.clear();
  const VEC_Vec start = {0, 0x40000, 0}, target = {0x30000, 0, -0x10000};
  GameEvent *e = EventActorJump_Create(&sys_, kPlayer, &start, &target);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>({JUMP_SE}));
  int frames = 0;
  while (!Step(e) && frames < 100) frames++;
  ASSERT_EQ(gA.landed.size(), 1u);
  EXPECT_EQ(gA.landed[0].x, target.x);
  EXPECT_EQ(gA.landed[0].y, target.y);
  EXPECT_EQ(gA.landed[0].z, target.z);
  EXPECT_EQ(m2test::gSounds, std::vector<u16>({JUMP_SE, JUMP_LAND_SE}));
  ASSERT_GE(gA.placed.size(), 8u);
  // The arc: the kit's heights over the start, and x across in fifteenths.
  EXPECT_EQ(gA.placed[0].y, start.y + JUMP_ANY_HEIGHT_TABLE[0]);
  EXPECT_EQ(gA.placed[3].y, start.y + JUMP_ANY_HEIGHT_TABLE[6]);
  EXPECT_NEAR(gA.placed[3].x, 0x30000 * 8 / 15, 1);  // fixed-point, rounded
  // Then 8 units a frame until the target is within reach.
  for (size_t i = 9; i < gA.placed.size(); i++) EXPECT_EQ(gA.placed[i - 1].y - gA.placed[i].y, JUMP_DESCENT) << i;
  EXPECT_LE(gA.placed.back().y - JUMP_DESCENT, target.y);
  EXPECT_EQ(gA.placed.size(), 8u + 8u);  // from 0x47000 down to 0x7000 takes 8 frames
  GameEvent_Free(e);
}

TEST_F(ActorEvent, AScriptsMoveTasksPastEightAreKeptAndRemovedWithItsEnvironment) {
  ScriptWork *w = ScriptWork_Create(0, &sys_, nullptr, 1, 0);
  FieldScriptEnvInit init{10, 1, 0, 0, w};
  auto nine = [](FieldScriptEnv *env) {
    for (intptr_t i = 0; i < 9; i++) FieldScriptEnv_AddAcmdTask(env, (FieldAcmdTCB *)(0x100 + i));
  };
  // Still running: the check waits on them and removes none; freeing the
  // environment removes all nine, the ninth too.
  FieldScriptEnv *env = CreateFieldScriptEnv(&init, 0);
  nine(env);
  EXPECT_TRUE(FieldScriptEnv_CheckAcmdQueueRunning(env));
  EXPECT_TRUE(gA.removed.empty());
  FreeFieldScriptEnv(env);
  EXPECT_EQ(gA.removed.size(), 9u);
  EXPECT_EQ(gA.removed.back(), (FieldAcmdTCB *)0x108);
  // Ended: the check removes them and answers that none runs.
  gA.removed.clear();
  gA.tasksEnded = true;
  env = CreateFieldScriptEnv(&init, 0);
  nine(env);
  EXPECT_FALSE(FieldScriptEnv_CheckAcmdQueueRunning(env));
  EXPECT_EQ(gA.removed.size(), 9u);
  FreeFieldScriptEnv(env);
  EXPECT_EQ(gA.removed.size(), 9u);
  ScriptWork_Free(w);
}

} // namespace
#undef WRAP
