// A creature's ball opening in a running wild battle: without a capsule the
// ball's own burst (the creature's ball when none is given, balls past the
// tables the fourth row's); with one, a system per valid seal loaded two
// slots a frame, each seal's emitter started after the delay its distance
// from the capsule's centre gives (letters always the second class's) at
// its place on the capsule; tracking ends once every emitter has, and the
// battle heap comes back whole, also when the effect is freed early. And
// the stand-alone particle effects the battle's opening plays.
#include <cstring>
#include <vector>

#include "ball_seal_watch.h"
#include "battle_fixture.h"
#include "f/ball_seal_effect.h"
#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battler_data.h"
#include "f/battle_anim_system.h"
#include "f/battle_display.h"
#include "f/battle_particle_util.h"
#include "f/battle_system.h"
#include "f/battle_anim_util.h"
#include "f/heap.h"
#include "f/particle_system.h"
#include "f/small_save_blocks.h"
#include "f/spl.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/voskel.h"

using namespace QZ_NS;

namespace f_battle_anim_ball_seal_test {

bool gWatch = false;
u32 gFrame = 0;
std::vector<Made> gMade;
// The emitter being made: its index and the game's callback.
u32 gEmitter = 0;
SPLEmitterCallback gPlace = nullptr;
ParticleSystem *gSystemMade = nullptr;

// The game's callback, then the place it gave (emitters that end on their
// own are not handed back to the caller).
void Seen(SPLEmitter *e) {
  if (gPlace) gPlace(e);
  gMade.push_back({gFrame, gEmitter, e->position, gSystemMade});
}

}  // namespace f_battle_anim_ball_seal_test

extern "C" SPLEmitter *__real__ZN3kov40ParticleSystem_CreateEmitterWithCallbackEPNS_14ParticleSystemEjPFvPNS_10SPLEmitterEEPv(
    ParticleSystem *, u32, SPLEmitterCallback, void *);
extern "C" SPLEmitter *__wrap__ZN3kov40ParticleSystem_CreateEmitterWithCallbackEPNS_14ParticleSystemEjPFvPNS_10SPLEmitterEEPv(
    ParticleSystem *ps, u32 emitter, SPLEmitterCallback cb, void *param) {
  using namespace f_battle_anim_ball_seal_test;
  if (!gWatch)
    return __real__ZN3kov40ParticleSystem_CreateEmitterWithCallbackEPNS_14ParticleSystemEjPFvPNS_10SPLEmitterEEPv(
        ps, emitter, cb, param);
  gEmitter = emitter, gPlace = cb, gSystemMade = ps;
  return __real__ZN3kov40ParticleSystem_CreateEmitterWithCallbackEPNS_14ParticleSystemEjPFvPNS_10SPLEmitterEEPv(
      ps, emitter, Seen, param);
}

namespace f_battle_anim_ball_seal_test {

class BallSealEffect : public ftest::BattleScriptTest {
 protected:
  void SetUp() override {
    BattleScriptTest::SetUp();
    UseKitFile(PathOf(fkit::kKitBallParticleArchive).c_str());
    UseKitFile(PathOf(BATTLE_PARTICLE_ARCHIVE).c_str());
    gMade.clear(), gFrame = 0, gWatch = true;
  }
  void TearDown() override {
    gWatch = false;
    BattleScriptTest::TearDown();
  }
  // A frame of the effect's tasks, the particles and the uploads after
  // the V-blank.
  static void Frame() {
    gFrame++;
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    ParticleSystem_UpdateAll();
    SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
  }
  // The creature caught in `ball`, wearing capsule `number` of `seals`.
  static Voskel *Creature(u8 ball, u8 number, const BallCapsule &seals) {
    Voskel *z = Voskel_New(HEAP_BATTLE);
    Voskel_Init(z);
    Voskel_SetValue(z, VOSKEL_VALUE_BALL, &ball);
    Voskel_SetValue(z, VOSKEL_VALUE_BALL_CAPSULE_ID, &number);
    Voskel_SetValue(z, VOSKEL_VALUE_BALL_CAPSULE, &seals);
    return z;
  }
  // Loads the effect and, a frame later (the resources uploaded), starts
  // it, then frames until tracking ends: the frames it took after the
  // start, or 0 when it never ended.
  static u32 Play(void *effect, u32 *loadFrames) {
    ov12_02236320(effect);
    for (*loadFrames = 0; *loadFrames < 10 && !ov12_02236374(effect); ++*loadFrames) Frame();
    Frame();
    gFrame = 0;
    ov12_022363B4(effect);
    for (u32 f = 1; f <= 100; f++) {
      Frame();
      if (!ov12_022363C4(effect)) return f;
    }
    return 0;
  }
};

TEST(BallSealEffectTables, BallIndexAndSealDelayByDistance) {
  struct Ball {
    s32 ball;
    u32 index;
  };
  for (const Ball b : {Ball{0, 3}, Ball{1, 0}, Ball{20, 19}, Ball{21, 3}, Ball{255, 3}, Ball{256, 0}, Ball{275, 19},
                       Ball{276, 3}, Ball{300, 3}})
    EXPECT_EQ(BallEffect_GetBallIndex(b.ball), b.index) << b.ball;
  EXPECT_EQ(SealAnim_GetDistance(190, 70, 190 + 30, 70 + 40), 50u);
  EXPECT_EQ(SealAnim_GetDistance(-32768, 0, 32767, 0), 65535u) << "far points don't overflow";
}

TEST_F(BallSealEffect, SealDelaysFollowTheDistanceClassAndLettersTakeTheSecond) {
  InWildBattle([&](BattleSystem *, BattleContext *) {
    struct Case {
      u8 kind, x, y;
      u32 cls;
    };
    const u8 letter = (u8)fkit::kKitFirstLetterSeal;
    for (const Case c : {Case{1, 190, 70, 0}, Case{1, 190 + 18, 70, 0}, Case{1, 190, 70 + 19, 1}, Case{1, 190 - 38, 70, 1},
                         Case{1, 190, 70 + 39, 2}, Case{1, 190 + 55, 70, 2}, Case{1, 190 + 56, 70, 3},
                         Case{1, 190 - 34, 70 - 45, 3}, Case{letter, 190, 70, 1}, Case{letter, 250, 200, 1}}) {
      const BallSeal s = {c.kind, c.x, c.y};
      EXPECT_EQ(BallSealEffect_GetSealDelay(&s), fkit::kKitSealDelays[c.cls]) << (int)c.kind << " " << (int)c.x << ","
                                                                             << (int)c.y;
    }
  });
}

// Without a capsule: the given ball's burst, or the creature's own ball's;
// its emitters at once at the capsule's origin, all ended with their life;
// a table's emitter count is held to what the resource has.
TEST_F(BallSealEffect, WithoutACapsuleTheBallsOwnBurstPlays) {
  InWildBattle([&](BattleSystem *, BattleContext *) {
    struct Case {
      s32 given;
      u8 own;
      u32 row;
    };
    const BallCapsule none = {};
    for (const Case c : {Case{0, 2, 1}, Case{0, 0, 3}, Case{256, 2, 0}, Case{300, 2, 3}}) {
      const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
      Voskel *z = Creature(c.own, 0, none);
      const BallSealEffectParams params = {1, z, c.given};
      void *effect = ov12_02236004(HEAP_BATTLE, &params);
      ASSERT_NE(effect, nullptr);
      gMade.clear();
      u32 loadFrames = 0;
      const u32 frames = Play(effect, &loadFrames);
      EXPECT_EQ(loadFrames, 0u) << "loaded at once";
      EXPECT_GT(frames, 0u) << c.given << "/" << (int)c.own;
      EXPECT_EQ(gMade.size(), fkit::KitBallOpeningEmitters(c.row)) << c.given << "/" << (int)c.own;
      VEC_Vec origin;
      BattleAnimUtil_GetBattlerTypeWorldPos(1, &origin, 0, 1);
      for (const Made &m : gMade) {
        EXPECT_EQ(m.frame, 0u);
        EXPECT_EQ(m.position.x, origin.x - (-15 + 10) * 172);
        EXPECT_EQ(m.position.y, origin.y - (-25 + 32) * 172);
      }
      ov12_02236428(effect);
      Heap_Free(z);
      EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
    }
    // A table's count past the resource's emitters makes only those.
    ParticleSystem *ps = BattleParticleUtil_CreateParticleSystemEx(HEAP_BATTLE, BALL_PARTICLE_ARCHIVE,
                                                                   fkit::kKitBallOpeningFirst, 1);
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(BallEffect_EmitterLimit(ps, 1000), 4);
    EXPECT_EQ(BallEffect_EmitterLimit(ps, 3), 3);
    EXPECT_EQ(BallEffect_EmitterLimit(ps, -1), 0);
    EXPECT_EQ(BallEffect_EmitterLimit(nullptr, 2), 0);
    BattleParticleUtil_FreeParticleSystem(ps);
  });
}

// A capsule: slots 0 and 7 and 3 hold seals, slot 5 an invalid kind, the
// rest empty. Three systems load over four steps; each seal's emitter
// starts after its delay at its place on the capsule.
TEST_F(BallSealEffect, CapsuleSealsLoadTwoSlotsAFrameAndStartAfterTheirDelays) {
  InWildBattle([&](BattleSystem *, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    const u32 systemsBefore = ParticleSystem_GetActiveAmount();
    BallCapsule capsule = {};
    capsule.seals[0] = {4, 190, 70};                               // class 0
    capsule.seals[3] = {(u8)fkit::kKitFirstLetterSeal, 100, 150};  // a letter: class 1
    capsule.seals[5] = {81, 190, 70};                              // past the kinds
    capsule.seals[7] = {9, 190 + 56, 70};                          // class 3
    Voskel *z = Creature(2, 12, capsule);
    const BallSealEffectParams params = {0, z, 0};
    void *effect = ov12_02236004(HEAP_BATTLE, &params);
    ov12_02236320(effect);
    EXPECT_FALSE(ov12_02236374(effect)) << "slots 0 and 1 in the start call";
    u32 frames = 0;
    while (frames < 10 && !ov12_02236374(effect)) Frame(), frames++;
    EXPECT_EQ(frames, 3u);
    EXPECT_EQ(ParticleSystem_GetActiveAmount(), systemsBefore + 3);
    Frame();
    gFrame = 0, gMade.clear();
    ov12_022363B4(effect);
    u32 ended = 0;
    for (u32 f = 1; f <= 100 && !ended; f++) {
      Frame();
      if (!ov12_022363C4(effect)) ended = f;
    }
    ASSERT_EQ(gMade.size(), 3u);
    // Each start task counts its delay down a frame at a time, then makes
    // its emitter the frame after.
    EXPECT_EQ(gMade[0].frame, fkit::kKitSealDelays[0] + 1u);
    EXPECT_EQ(gMade[1].frame, fkit::kKitSealDelays[1] + 1u);
    EXPECT_EQ(gMade[2].frame, fkit::kKitSealDelays[3] + 1u);
    VEC_Vec origin;
    BattleAnimUtil_GetBattlerTypeWorldPos(0, &origin, 0, 1);
    origin.x -= (0 + 10) * 172, origin.y -= (-16 + 32) * 172;
    EXPECT_EQ(gMade[0].position.x, origin.x);
    EXPECT_EQ(gMade[0].position.y, origin.y + 30 * 172);
    EXPECT_EQ(gMade[1].position.x, origin.x + (100 - 190) * 172);
    EXPECT_EQ(gMade[1].position.y, origin.y + (100 - 150) * 172);
    EXPECT_EQ(gMade[2].position.x, origin.x + 56 * 172);
    EXPECT_GT(ended, gMade[2].frame) << "tracking waits for the last seal";
    EXPECT_EQ(ParticleSystem_GetActiveAmount(), systemsBefore) << "each system freed as it ended";
    ov12_02236428(effect);
    Heap_Free(z);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

// The player's creature sent out in the running battle wearing a capsule:
// its two seals' emitters start after their delays at their places, and
// the send-out is done only once both have ended.
TEST_F(BallSealEffect, ASentOutCreaturesSealsBurstAfterTheirDelays) {
  InWildBattle([&](BattleSystem *sys, BattleContext *) {
    const u32 systems = ParticleSystem_GetActiveAmount();
    BallCapsule capsule = {};
    capsule.seals[1] = {4, 190 + 56, 70};  // class 3
    capsule.seals[4] = {9, 190, 70};       // class 0
    const u8 number = 3;
    Voskel *lead = BattleSystem_GetPartyVoskel(sys, 0, 0);
    Voskel_SetValue(lead, VOSKEL_VALUE_BALL_CAPSULE_ID, &number);
    Voskel_SetValue(lead, VOSKEL_VALUE_BALL_CAPSULE, &capsule);
    const u32 b = BattleSystem_GetBattlerOfType(sys, 0);
    std::vector<u8> payload(116, 0);
    payload[0] = 4, payload[2] = 1, payload[16] = 4;
    BattleIO_EnqueueVal(sys->battleCtx, 0, b, payload[0]);
    BattleController_SendLocalMessage(sys, BTL_MSG_COMMAND, b, payload.data(), (u32)payload.size());
    gMade.clear(), gFrame = 0;
    u32 lastActive = 0;
    for (u32 f = 1; f <= 300 && !BattleIO_QueueIsEmpty(sys->battleCtx); f++) {
      gFrame = f;
      Deliver(sys);
      ParticleSystem_UpdateAll();
      SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
      if (ParticleSystem_GetActiveAmount() > systems) lastActive = f;
    }
    EXPECT_TRUE(BattleIO_QueueIsEmpty(sys->battleCtx));
    ASSERT_EQ(gMade.size(), 2u);
    EXPECT_EQ(gMade[1].frame - gMade[0].frame, (u32)(fkit::kKitSealDelays[3] - fkit::kKitSealDelays[0]));
    VEC_Vec origin;
    BattleAnimUtil_GetBattlerTypeWorldPos(0, &origin, 0, 1);
    origin.x -= (0 + 10) * 172, origin.y -= (-16 + 32) * 172;
    EXPECT_EQ(gMade[0].position.x, origin.x) << "the class-0 seal first";
    EXPECT_EQ(gMade[1].position.x, origin.x + 56 * 172);
    EXPECT_GT(lastActive, gMade[1].frame) << "the seals' particles ran past the last start";
    EXPECT_EQ(ParticleSystem_GetActiveAmount(), systems);
  });
}

// An empty capsule loads nothing and ends in its first tracked frame; a
// capsule number past the case opens the plain ball; an effect freed while
// loading or before its seals start takes its tasks and systems along.
TEST_F(BallSealEffect, EmptyAndBadCapsulesAndAnEarlyFree) {
  InWildBattle([&](BattleSystem *, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    const u32 systemsBefore = ParticleSystem_GetActiveAmount();
    BallCapsule capsule = {};
    Voskel *z = Creature(2, 1, capsule);
    BallSealEffectParams params = {0, z, 0};
    void *effect = ov12_02236004(HEAP_BATTLE, &params);
    u32 loadFrames = 0;
    EXPECT_EQ(Play(effect, &loadFrames), 1u);
    EXPECT_TRUE(gMade.empty());
    ov12_02236428(effect);

    const u8 past = 13;
    Voskel_SetValue(z, VOSKEL_VALUE_BALL_CAPSULE_ID, &past);
    effect = ov12_02236004(HEAP_BATTLE, &params);
    gMade.clear();
    EXPECT_GT(Play(effect, &loadFrames), 0u);
    EXPECT_EQ(loadFrames, 0u);
    EXPECT_EQ(gMade.size(), fkit::KitBallOpeningEmitters(1)) << "ball 2's burst";
    ov12_02236428(effect);

    capsule.seals[2] = {4, 190 + 56, 70};
    capsule.seals[6] = {5, 190, 70};
    const u8 one = 1;
    Voskel_SetValue(z, VOSKEL_VALUE_BALL_CAPSULE_ID, &one);
    Voskel_SetValue(z, VOSKEL_VALUE_BALL_CAPSULE, &capsule);
    effect = ov12_02236004(HEAP_BATTLE, &params);
    ov12_02236320(effect);
    Frame();
    ov12_02236428(effect);  // mid-load
    effect = ov12_02236004(HEAP_BATTLE, &params);
    ov12_02236320(effect);
    for (u32 f = 0; f < 4; f++) Frame();
    ASSERT_TRUE(ov12_02236374(effect));
    ov12_022363B4(effect);
    Frame();
    ov12_02236428(effect);  // the seals' starts pending
    for (u32 f = 0; f < 20; f++) Frame();
    EXPECT_EQ(ParticleSystem_GetActiveAmount(), systemsBefore);
    Heap_Free(z);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

using ParticleEffects = BallSealEffect;

// The wild battle's opening, from its script's command, plays its
// terrain's two flashes, each with all its member's emitters, the second
// after the first, and frees both before its task ends.
TEST_F(ParticleEffects, TheBattlesOpeningPlaysItsTerrainsTwoFlashes) {
  WriteScripts(1, {{400, ftest::Script().Op("PlayEncounterAnimation").Op("End")}});
  InWildBattle([&](BattleSystem *sys, BattleContext *ctx) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    const u32 systems = ParticleSystem_GetActiveAmount();
    gMade.clear();
    RunScript(sys, ctx, 1, 400);
    u32 frames = 0;
    for (; frames < 300 && sys->introTask; frames++) {
      gFrame++;
      Deliver(sys);
      ParticleSystem_UpdateAll();
    }
    EXPECT_EQ(sys->introTask, nullptr);
    const u32 first = fkit::KitTerrainFlashMember(BattleSystem_GetTerrain(sys));
    const u32 a = fkit::KitParticleEffectEmitters(first), b = fkit::KitParticleEffectEmitters(first + 1);
    ASSERT_EQ(gMade.size(), a + b) << "first flash member " << first;
    for (u32 i = 0; i < a + b; i++) {
      EXPECT_EQ(gMade[i].emitter, i < a ? i : i - a);
      EXPECT_EQ(gMade[i].system == gMade[0].system, i < a) << i;
    }
    EXPECT_GT(gMade[a].frame, gMade[0].frame);
    EXPECT_EQ(ParticleSystem_GetActiveAmount(), systems) << "both flashes ended and were freed";
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

// The list's slots: the lowest free one; a 17th effect yields none; an
// effect without emitters (or past the counts) ends in its first tracked
// frame; stopping all after one ended frees only what still exists; the
// heap comes back whole, also for a list freed mid-effect.
TEST_F(ParticleEffects, AFullListRefusesAndStoppingFreesWhatIsLeft) {
  InWildBattle([&](BattleSystem *, BattleContext *) {
    const u32 before = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE);
    const u32 systems = ParticleSystem_GetActiveAmount();
    ParticleEffectList *list = ParticleEffectList_New(HEAP_BATTLE, nullptr);
    ASSERT_NE(list, nullptr);
    std::vector<ParticleEffect *> effects;
    for (u32 i = 0; i < 16; i++) {
      const ParticleEffectParams p = {fkit::kKitParticleEffectFirst + i % 4, 1};
      effects.push_back(ParticleEffectList_Add(list, &p));
      ASSERT_NE(effects.back(), nullptr) << i;
    }
    const ParticleEffectParams extra = {fkit::kKitParticleEffectFirst, 1};
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ParticleEffectList_Add(list, &extra), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("list is full"), std::string::npos);
    EXPECT_EQ(ParticleSystem_GetActiveAmount(), systems + 16);
    ParticleEffectList_StopAll(list);
    ParticleEffectList_Free(list);

    list = ParticleEffectList_New(HEAP_BATTLE, nullptr);
    const ParticleEffectParams none = {fkit::kKitParticleEffectLast, 1}, past = {27, 0},
                               some = {fkit::kKitParticleEffectFirst + 1, 1}, kept = {fkit::kKitParticleEffectFirst, 0};
    ParticleEffect *empty = ParticleEffectList_Add(list, &none);
    ::testing::internal::CaptureStderr();
    ParticleEffect *outside = ParticleEffectList_Add(list, &past);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("member 27 has no emitter count"), std::string::npos);
    ParticleEffect *running = ParticleEffectList_Add(list, &some);
    ParticleEffect *waiting = ParticleEffectList_Add(list, &kept);
    gMade.clear();
    for (ParticleEffect *e : {empty, outside, running}) ParticleEffect_Start(e);
    EXPECT_EQ(gMade.size(), fkit::KitParticleEffectEmitters(fkit::kKitParticleEffectFirst + 1));
    EXPECT_TRUE(ParticleEffect_IsActive(empty));
    Frame();
    EXPECT_FALSE(ParticleEffect_IsActive(empty)) << "no emitters: over in its first frame";
    EXPECT_FALSE(ParticleEffect_IsActive(outside));
    EXPECT_TRUE(ParticleEffect_IsActive(running));
    u32 frames = 1;
    while (frames < 50 && ParticleEffect_IsActive(running)) Frame(), frames++;
    EXPECT_FALSE(ParticleEffect_IsActive(running));
    EXPECT_EQ(ParticleSystem_GetActiveAmount(), systems + 1) << "the one never started keeps its system";
    ParticleEffectList_StopAll(list);
    EXPECT_EQ(ParticleSystem_GetActiveAmount(), systems);
    EXPECT_FALSE(ParticleEffect_IsActive(waiting));
    ParticleEffectList_Free(list);

    list = ParticleEffectList_New(HEAP_BATTLE, nullptr);
    ParticleEffect_Start(ParticleEffectList_Add(list, &some));
    Frame();
    ParticleEffectList_Free(list);  // mid-effect
    for (u32 f = 0; f < 3; f++) Frame();
    EXPECT_EQ(ParticleSystem_GetActiveAmount(), systems);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_BATTLE), before);
  });
}

}  // namespace f_battle_anim_ball_seal_test
