// The battle application as the field starts it: a trainer battle from a
// script's task and a wild battle reach the turn controller's first step
// with the battle heap made, the battlers laid out by battle type, each
// one's first usable creature chosen (none: the party's count), the
// battle's generator seeded from the field's record; after it the heap is
// gone, the field's generator is as the battle found it and the outcome is
// in the record. And the record's own rules: the generator, the terrain
// clamp, the owner slots.
#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include "link_alone.h"
#include "f/app_util.h"
#include "f/battle_command_selection.h"
#include "f/battle_context.h"
#include "f/battle_main.h"
#include "f/battle_party.h"
#include "f/battle_controller.h"
#include "f/battle_script.h"
#include "f/bag.h"
#include "f/battle_recording.h"
#include "f/battle_system.h"
#include "f/battler.h"
#include "f/battler_data.h"
#include "f/comm_system.h"
#include "f/healthbox.h"
#include "f/battler_queries.h"
#include "f/encounter.h"
#include "f/field_battle_dto.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/math_util.h"
#include "f/particle_system.h"
#include "f/party.h"
#include "f/player.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/voskel.h"
#include "f/voskel_icon.h"
#include "f/window.h"
#include "f/wild_encounters.h"

#include "field_fixture.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "f/voskel_summary.h"
#include "shown_objects.h"
#include "printed_lines.h"

using namespace QZ_NS;

namespace f_battle_start_test {

// What the battle held at the turn controller's first step.
struct FirstStep {
  u32 type = 0, battlers = 0, seed = 0, randState = 0, savedGlobal = 0;
  bool heap = false;
  u8 types[BATTLERS_MAX] = {};
  u32 slots[BATTLERS_MAX] = {}, counts[BATTLERS_MAX] = {};
  s32 partyOf[BATTLERS_MAX] = {};
  u32 terrain = 0;
  u16 turnRandom[BATTLERS_MAX] = {};
  u32 absent = 0;
};
std::vector<FirstStep> gSteps;
// A case's look at the context in the first step, before the controller's.
std::function<void(BattleSystem *, BattleContext *)> gAtFirstStep;
// A case's look before every step of the controller.
std::function<void(BattleSystem *, BattleContext *)> gAtEachStep;
// A case's look after every step of the controller, the battle's whole run.
std::function<void(BattleSystem *, BattleContext *, int)> gAfterEachStep;

}  // namespace f_battle_start_test

using f_battle_start_test::gSteps;
using ftest::gAsserts;

extern "C" int __real__ZN3kov18BattleContext_MainEPNS_12BattleSystemEPNS_13BattleContextE(BattleSystem *,
                                                                                          BattleContext *);
// Watches the first step and draws once from the field's generator, as a
// battle's screens may; then the turn controller's own step. Later steps
// are the controller's alone; a case may look after each.
extern "C" int __wrap__ZN3kov18BattleContext_MainEPNS_12BattleSystemEPNS_13BattleContextE(BattleSystem *sys,
                                                                                           BattleContext *ctx) {
  if (f_battle_start_test::gAtEachStep) f_battle_start_test::gAtEachStep(sys, ctx);
  auto step = [sys, ctx] {
    const int done = __real__ZN3kov18BattleContext_MainEPNS_12BattleSystemEPNS_13BattleContextE(sys, ctx);
    if (f_battle_start_test::gAfterEachStep) f_battle_start_test::gAfterEachStep(sys, ctx, done);
    return done;
  };
  if (ctx->controlState != BCS_INIT_BATTLE_VRENS) return step();
  f_battle_start_test::FirstStep s;
  s.type = sys->battleType, s.battlers = (u32)BattleSystem_GetMaxBattlers(sys);
  s.seed = BattleSystem_GetSeedDTO(sys), s.randState = sys->randState, s.savedGlobal = sys->savedGlobalSeed;
  s.heap = HeapExp_FndGetTotalFreeSize(HEAP_BATTLE) > 0;
  s.terrain = BattleSystem_GetTerrain(sys);
  std::memcpy(s.turnRandom, ctx->turnRandom, sizeof s.turnRandom);
  s.absent = BattleContext_Get(sys, ctx, BATTLE_CTX_ABSENT_MASK, 0);
  for (u32 b = 0; b < s.battlers; b++) {
    s.types[b] = BattleSystem_GetBattlerType(sys, b);
    s.slots[b] = BattleContext_Get(sys, ctx, BATTLE_CTX_PARTY_SLOT, b);
    s.counts[b] = BattleSystem_GetPartyCount(sys, b);
    s.partyOf[b] = -1;
    for (u32 p = 0; p < BATTLERS_MAX; p++)
      if (BattleSystem_GetParty(sys, b) == sys->parties[p]) s.partyOf[b] = (s32)p;
  }
  gSteps.push_back(s);
  if (f_battle_start_test::gAtFirstStep) f_battle_start_test::gAtFirstStep(sys, ctx);
  LCRNG_Next();
  return step();
}

// The intro and result displays as the battle started them.
namespace f_battle_start_test {
struct Shown {
  u32 mode, flag, result, heapId, parties, names;
  u32 heapFree;  // the display's heap as it started
};
std::vector<Shown> gShown;
BattleIntroDisplay *gShowing;  // the last display started, until its end is seen
}  // namespace f_battle_start_test
namespace f_storage_box_test {
extern std::vector<u16> gEffects;
}  // namespace f_storage_box_test
extern "C" void __real__ZN3kov13ov10_0221F800EPNS_18BattleIntroDisplayE(BattleIntroDisplay *);
extern "C" void __wrap__ZN3kov13ov10_0221F800EPNS_18BattleIntroDisplayE(BattleIntroDisplay *d) {
  f_battle_start_test::Shown s{d->mode, d->flag, d->result, d->heapId, 0, 0, HeapExp_FndGetTotalFreeSize(d->heapId)};
  for (u32 i = 0; i < BATTLERS_MAX; i++) {
    if (d->parties[i]) s.parties |= 1u << i;
    if (d->names[i]) s.names |= 1u << i;
  }
  f_battle_start_test::gShown.push_back(s);
  f_battle_start_test::gShowing = d;
  __real__ZN3kov13ov10_0221F800EPNS_18BattleIntroDisplayE(d);
}

namespace f_battle_start_test {

class BattleStart : public ftest::FieldMapTest {
 protected:
  void SetUp() override {
    FieldMapTest::SetUp();
    for (u32 a : {14u, 57u, 58u, 59u, 137u}) UseKitFile(PathOf(a).c_str());
    // The link as a machine alone: the link battles install their commands
    // in its heap and hear their own messages.
    ASSERT_NO_FATAL_FAILURE(ftest::LinkAlone());
    gSteps.clear();
    LoadSaved({(s32)fkit::kMapA, -1, 105, 106, 0});
  }
  void TearDown() override {
    ftest::gScriptStart = nullptr;
    gAtFirstStep = nullptr;
    gAtEachStep = nullptr;
    FieldMapTest::TearDown();
  }
  // A link battle's screens add some hundred frames.
  u32 FromScript(std::function<void(FieldTask *)> start, u32 limit = 1200) {
    ftest::gScriptStart = std::move(start);
    FieldSystem_CreateTask(fieldSystem_, ftest::ScriptStartTask, nullptr);
    return RunTasks(limit);
  }
  // The player's party: creatures of level 5, each egg (E), fainted (F) or
  // able (A).
  void PlayerParty(const char *kinds) {
    Party *party = SaveData_GetParty(save_);
    Party_InitWithCapacity(party, PARTY_SIZE_MAX);
    Voskel *z = Voskel_New(HEAP_FIELD);
    for (const char *k = kinds; *k; k++) {
      Make(z, fkit::kSpeciesMixed, 5);
      if (*k == 'E') Set<u32>(z, VOSKEL_VALUE_IS_EGG, 1);
      if (*k == 'F') Set<u32>(z, VOSKEL_VALUE_CURRENT_HP, 0);
      Party_AddVoskel(party, z);
    }
    Heap_Free(z);
  }
  // A recorded link battle whose recording the player agrees to keep, with
  // save.bin a folder from `breakAt` frames after the result screen starts;
  // the file is put back after. The frame the result display ended, or -1.
  s32 KeepRecordingWithSaveBrokenAt(s32 breakAt) {
    const auto image = ReadSave();
    EXPECT_FALSE(image.empty());
    f_storage_box_test::gEffects.clear();
    gShown.clear();
    Encounter_NewVsLinkWithRecording(fieldSystem_, nullptr, BT_TRAINER | BT_LINK);
    s32 result = -1, done = -1;
    for (s32 frame = 0; frame < 1500 && fieldSystem_->task; frame++) {
      if (result < 0 && !gShown.empty() && gShown.back().mode == BATTLE_INTRO_RESULT) result = frame;
      const s32 t = result < 0 ? -1 : frame - result;
      if (t == breakAt) {
        std::filesystem::remove("save.bin");
        std::filesystem::create_directory("save.bin");
      }
      Press(t == 20 || t == 30 ? (u32)PAD_BUTTON_A : t == 25 ? (u32)PAD_KEY_UP : 0u);
      ReadKeypadAndTouchpad();
      Frame();
      if (result >= 0 && done < 0 && gShowing && gShowing->done) done = frame;
    }
    Press(0);
    std::filesystem::remove("save.bin");
    WriteSave(image);
    return done;
  }
  // The result screen's sounds, in order.
  static std::vector<u16> ResultSounds() {
    std::vector<u16> after;
    for (u16 e : f_storage_box_test::gEffects)
      if (e == 2130 || e == 2131 || e == 1818 || e == 1819 || e == 1563) after.push_back(e);
    return after;
  }
};

// Single, double against one trainer, against two: the layout, whose party
// each battler takes, and each one's first usable creature; the player's
// partner finds none left in a party of one and takes the count.
TEST_F(BattleStart, TrainerBattlesLayTheirBattlersOutAndChooseFirstCreatures) {
  struct Case {
    s32 a, b;
    const char *party;
    u32 type, battlers;
    u8 types[4];
    s32 partyOf[4];
    u32 slots[4];
  } const cases[] = {
      {3, 0, "A", 1, 2, {0, 1}, {0, 1}, {0, 0}},
      {3, 3, "A", 3, 4, {2, 3, 4, 5}, {0, 1, 0, 1}, {0, 0, 1, 1}},
      {3, 3, "EFAA", 3, 4, {2, 3, 4, 5}, {0, 1, 0, 1}, {2, 0, 3, 1}},
      {3, 4, "AA", 19, 4, {2, 3, 4, 5}, {0, 1, 0, 3}, {0, 0, 1, 0}},
  };
  // Who on a four-battler field has an ability, by each way of counting.
  std::vector<u32> counts;
  // The battlers the script selectors name, in the first single and the
  // first double battle: attacker 1 and defender 0, or 2 and 1.
  const u32 selectors[] = {0, 2, 3, 4, 9, 10, 11, 12, 16, 17, 19, 20, 13, 18, 99, 22, 255};
  std::vector<u32> selected[2];
  u32 selectAsserts = 0, noBattler = 0;
  auto select = [&](BattleSystem *sys, BattleContext *ctx) {
    const bool doubles = BattleSystem_GetMaxBattlers(sys) == 4;
    if (!selected[doubles].empty()) return;
    const BattleContext before = *ctx;
    ctx->attacker = doubles ? 2 : 1, ctx->defender = doubles ? 1 : 0;
    ctx->switchingBattler = 1, ctx->scriptBattler = 0;
    for (u32 sel : selectors) selected[doubles].push_back(BattleScript_Battler(sys, ctx, sel));
    const u32 asserts = gAsserts;
    ctx->effectTarget = BATTLE_NO_BATTLER;
    noBattler = BattleScript_Battler(sys, ctx, BTLSEL_EFFECT_TARGET);
    selectAsserts = gAsserts - asserts;
    gAsserts = asserts;
    *ctx = before;
  };
  gAtFirstStep = [&](BattleSystem *sys, BattleContext *ctx) {
    select(sys, ctx);
    if (BattleSystem_GetMaxBattlers(sys) != 4 || !counts.empty()) return;
    static BattleContext saved;
    saved = *ctx;
    for (u32 b = 0; b < 4; b++) ctx->battlers[b].ability = b & 1 ? 13 : 1, ctx->battlers[b].curHP = b == 3 ? 0 : 9;
    for (u32 mode = 0; mode <= 10; mode++) counts.push_back(BattleSystem_CountAbility(sys, ctx, mode, 1, 13));
    counts.push_back(BattleSystem_CountAbility(sys, ctx, 4, 0, 13));  // the foes with HP: bit of 1
    counts.push_back(BattleSystem_CountAliveBattlers(sys, ctx, 0, 1));
    counts.push_back(BattleSystem_CountAliveBattlers(sys, ctx, 1, 1));
    counts.push_back(BattleSystem_CountAliveBattlers(sys, ctx, 2, 1));
    ctx->battlers[2].moveEffectsMask = 0x40;
    counts.push_back(BattleSystem_AnyBattlersWithMoveEffect(sys, ctx, 0x200400C0));
    counts.push_back(BattleSystem_AnyBattlersWithMoveEffect(sys, ctx, 0x4));
    *ctx = saved;
  };
  for (const Case &c : cases) {
    gSteps.clear();
    PlayerParty(c.party);
    StrongParty(SaveData_GetParty(save_));
    const u32 parentFree = HeapExp_FndGetTotalFreeSize(3);
    s32 result = -1;
    ASSERT_GT(FromScript([&](FieldTask *t) { Encounter_NewVsTrainer(t, c.a, c.b, 0, HEAP_FIELD, &result); }, 3000), 0u);
    ASSERT_EQ(gSteps.size(), 1u) << c.party;
    const FirstStep &s = gSteps[0];
    EXPECT_EQ(s.type, c.type);
    EXPECT_EQ(s.absent, c.battlers == 2 ? 0xCu : 0u) << "type " << c.type;
    EXPECT_TRUE(s.heap) << "the battle heap";
    ASSERT_EQ(s.battlers, c.battlers);
    for (u32 b = 0; b < c.battlers; b++) {
      EXPECT_EQ(s.types[b], c.types[b]) << "type " << c.type << " battler " << b;
      EXPECT_EQ(s.partyOf[b], c.partyOf[b]) << "type " << c.type << " battler " << b;
      EXPECT_EQ(s.slots[b], c.slots[b]) << c.party << " type " << c.type << " battler " << b;
    }
    if (std::strcmp(c.party, "A") == 0 && c.battlers == 4) {
      EXPECT_EQ(s.slots[2], s.counts[2]) << "absent";
    }
    EXPECT_EQ(result, 1);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(3), parentFree) << "the battle heap destroyed";
    EXPECT_TRUE(fieldSystem_->runningFieldMap);
  }
  // Battlers 1 and 3 have ability 13 (3 without HP); asked for 1, of
  // the enemy side with 3.
  const std::vector<u32> want = {2, 1, 0, 0, 0, 2, 1, 4, 1, 0, 0, 0x2, 2, 1, 0, 1, 0};
  EXPECT_EQ(counts, want);
  // A single battle has no partners (battler 0) and no second slots.
  EXPECT_EQ(selected[0], (std::vector<u32>{1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(selected[1], (std::vector<u32>{2, 1, 0, 1, 0, 1, 2, 3, 0, 3, 1, 0, 2, 2, 2, 1, 0}));
  EXPECT_EQ(noBattler, BATTLE_NO_BATTLER) << "returned as it is";
  EXPECT_EQ(selectAsserts, 1u);
}

// A wild battle: its seed from the field's record is the battle's
// generator; the field's generator is set back past the battle's draw; the
// outcome and the player's party come back.
TEST_F(BattleStart, AWildBattleKeepsTheFieldsGeneratorAndGivesTheOutcomeBack) {
  ftest::BattleMenuPlayer::Flee(true);  // the player runs at the first menu
  PlayerParty("FA");
  FieldBattleDTO *dto = WildDTO(0);
  Encounter_NewVsWild(fieldSystem_, dto);
  const u32 seed = dto->seed;
  ASSERT_GT(RunTasks(3000), 0u);
  ASSERT_EQ(gSteps.size(), 1u);
  const FirstStep &s = gSteps[0];
  EXPECT_EQ(s.battlers, 2u);
  EXPECT_EQ(s.types[0], BTR_PLAYER);
  EXPECT_EQ(s.types[1], BTR_ENEMY);
  EXPECT_EQ(s.slots[0], 1u) << "past the fainted one";
  EXPECT_EQ(s.seed, seed);
  // The context's first draws are the battlers' turn numbers, from the
  // record's seed.
  static BattleSystem fresh;
  fresh.randState = seed;
  for (u32 b = 0; b < BATTLERS_MAX; b++) EXPECT_EQ(s.turnRandom[b], (u16)BattleSystem_RandNext(&fresh)) << b;
  EXPECT_EQ(s.randState, fresh.randState);
  EXPECT_EQ(s.absent, 0xCu) << "a single battle's positions 2 and 3";
  // The field's sequence goes on as the battle found it: the roamers'
  // check after a battle with no roamer draws from it once.
  const u32 after = LCRNG_GetSeed();
  LCRNG_SetSeed(s.savedGlobal);
  (void)LCRNG_RandMod(100);
  EXPECT_EQ(after, LCRNG_GetSeed()) << "the field's sequence as the battle found it";
  EXPECT_EQ(Party_GetCurrentCount(SaveData_GetParty(save_)), 2u);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

// A link battle counts itself and its result in the link records, once
// each, and goes to its result screen, never to an evolution.
// The context as the battle made it, and its values by id in a running
// battle: side values per side (the Mist counter's three bits only, the
// other bits of the side's word kept), per-battler values, and an unknown
// id refused with an assertion, read as 0 and writing nothing.
TEST_F(BattleStart, TheContextStartsItsCountersAndKeepsItsValuesById) {
  ftest::BattleMenuPlayer::Flee(true);  // the player runs at the first menu
  PlayerParty("A");
  struct Seen {
    u32 prize = 0, turn = 0, catchStage = 0, flee = 0, critMultiplier = 0, power = 0, fainted = 0;
    u32 hitBy[BATTLERS_MAX] = {}, switchSlot[BATTLERS_MAX] = {}, aiSwitch[BATTLERS_MAX] = {};
    u32 mist0 = 0, mist1 = 0, side0 = 0, side1 = 0, slot1 = 0, state1 = 0, choice1 = 0, control = 0, resume = 0;
    u32 aiDefender = 0, aiTarget = 0, unknown = 0, asserts = 0;
    u64 timers0 = 0;
    bool moves = false;
    std::vector<std::array<u32, 7>> items;
  } seen;
  gAtFirstStep = [&](BattleSystem *sys, BattleContext *ctx) {
    seen.prize = ctx->prizeMultiplier, seen.turn = ctx->turnNumber;
    seen.catchStage = ctx->safariCatchStage, seen.flee = BattleContext_Get(sys, ctx, BATTLE_CTX_SAFARI_FLEE_STAGE, 0);
    seen.critMultiplier = ctx->critMultiplier, seen.power = ctx->powerMultiplier, seen.fainted = ctx->faintedBattler;
    for (u32 b = 0; b < BATTLERS_MAX; b++) {
      seen.hitBy[b] = ctx->battlerHitBy[b], seen.switchSlot[b] = ctx->switchSlot[b];
      seen.aiSwitch[b] = ctx->aiSwitchSlot[b];
    }
    // The move table was read into the AI's memory: the kit's move 1 has
    // a power.
    seen.moves = ctx->ai.moveTable[1].power != 0 || ctx->ai.moveTable[1].type != 0;
    ctx->sideTimers[0] = ~0ull;
    BattleContext_Set(sys, ctx, BATTLE_CTX_MIST_TURNS, 0, 9);
    seen.mist0 = BattleContext_Get(sys, ctx, BATTLE_CTX_MIST_TURNS, 0);
    seen.mist1 = BattleContext_Get(sys, ctx, BATTLE_CTX_MIST_TURNS, 1);
    seen.timers0 = ctx->sideTimers[0];
    BattleContext_Set(sys, ctx, BATTLE_CTX_SIDE_CONDITIONS, 1, 0x401);
    seen.side0 = BattleContext_Get(sys, ctx, BATTLE_CTX_SIDE_CONDITIONS, 0);
    seen.side1 = BattleContext_Get(sys, ctx, BATTLE_CTX_SIDE_CONDITIONS, 1);
    const BattleAction action1 = ctx->actions[1];
    const u32 control = ctx->controlState, resume = ctx->resumeState;
    ctx->actions[1].state = 13, ctx->actions[1].choice = 2, ctx->controlState = 7, ctx->resumeState = 9;
    seen.state1 = BattleContext_Get(sys, ctx, BATTLE_CTX_ACTION_STATE, 1);
    seen.choice1 = BattleContext_Get(sys, ctx, BATTLE_CTX_ACTION_CHOICE, 1);
    seen.control = BattleContext_Get(sys, ctx, BATTLE_CTX_CONTROL_STATE, 0);
    seen.resume = BattleContext_Get(sys, ctx, BATTLE_CTX_RESUME_STATE, 0);
    ctx->actions[1] = action1, ctx->controlState = control, ctx->resumeState = resume;
    BattleContext_Set(sys, ctx, BATTLE_CTX_AI_DEFENDER, 0, 0x101);
    BattleContext_Set(sys, ctx, BATTLE_CTX_AI_TARGET, 1, 3);
    seen.aiDefender = BattleContext_Get(sys, ctx, BATTLE_CTX_AI_DEFENDER, 0);
    seen.aiTarget = BattleContext_Get(sys, ctx, BATTLE_CTX_AI_TARGET, 1);
    const u32 slot = BattleContext_Get(sys, ctx, BATTLE_CTX_PARTY_SLOT, 1);
    const u32 before = gAsserts;
    // Read-only ids and ids past the table write nothing.
    BattleContext_Set(sys, ctx, BATTLE_CTX_LEVEL_UP_MASK, 0, 0xFF);
    BattleContext_Set(sys, ctx, 15, 1, 5);
    seen.unknown = BattleContext_Get(sys, ctx, 15, 0) + ctx->levelUpMask;
    seen.asserts = gAsserts - before;
    seen.slot1 = BattleContext_Get(sys, ctx, BATTLE_CTX_PARTY_SLOT, 1) == slot;
    BattleContext_Set(sys, ctx, BATTLE_CTX_SIDE_CONDITIONS, 1, 0);
    // The AI's memory of the foe trainers' items, by battle type: only
    // the nonzero ones, in order, for trainer battles it may use them in.
    const u32 type = sys->battleType;
    sys->trainers[1].items[1] = 7, sys->trainers[1].items[3] = 9, sys->trainers[3].items[0] = 4;
    for (u32 t : {(u32)BT_TRAINER, BT_TRAINER | BT_DOUBLE, 0u, BT_TRAINER | BT_LINK, BT_TRAINER | BT_SAFARI,
                  BT_TRAINER | BT_AI_PARTNER, BT_TRAINER | BT_FACILITY, BT_TRAINER | BT_PARK}) {
      sys->battleType = t;
      ctx->ai.aiDefender = 1;
      BattleControllerPlayer_InitAI(sys, ctx);
      seen.items.push_back({t, ctx->ai.aiDefender, ctx->ai.trainerItemCount[0], ctx->ai.trainerItems[0][0],
                            ctx->ai.trainerItems[0][1], ctx->ai.trainerItemCount[1], ctx->ai.trainerItems[1][0]});
    }
    sys->battleType = type;
    std::memset(sys->trainers[1].items, 0, sizeof sys->trainers[1].items);
    std::memset(sys->trainers[3].items, 0, sizeof sys->trainers[3].items);
  };
  Encounter_NewVsWild(fieldSystem_, WildDTO(0));
  ASSERT_GT(RunTasks(3000), 0u);
  ASSERT_EQ(gSteps.size(), 1u);
  EXPECT_EQ(seen.prize, 1u);
  EXPECT_EQ(seen.turn, 1u);
  EXPECT_EQ(seen.catchStage, 6u);
  EXPECT_EQ(seen.flee, 6u);
  EXPECT_EQ(seen.critMultiplier, 1u);
  EXPECT_EQ(seen.power, 10u);
  EXPECT_EQ(seen.fainted, 255u);
  for (u32 b = 0; b < BATTLERS_MAX; b++) {
    EXPECT_EQ(seen.hitBy[b], 255u) << b;
    EXPECT_EQ(seen.switchSlot[b], 6u) << b;
    EXPECT_EQ(seen.aiSwitch[b], 6u) << b;
  }
  EXPECT_TRUE(seen.moves);
  EXPECT_EQ(seen.mist0, 1u) << "the low three bits of 9";
  EXPECT_EQ(seen.mist1, 0u) << "the other side";
  EXPECT_EQ(seen.timers0 | (7ull << 12), ~0ull) << "the side's other counters kept";
  EXPECT_EQ(seen.side0, 0u);
  EXPECT_EQ(seen.side1, 0x401u);
  EXPECT_EQ(seen.state1, 13u);
  EXPECT_EQ(seen.choice1, 2u);
  EXPECT_EQ(seen.control, 7u);
  EXPECT_EQ(seen.resume, 9u);
  EXPECT_EQ(seen.aiDefender, 1u) << "a byte";
  EXPECT_EQ(seen.aiTarget, 3u);
  EXPECT_EQ(seen.unknown, 0u);
  EXPECT_EQ(seen.asserts, 3u);
  EXPECT_EQ(seen.slot1, 1u);
  ASSERT_EQ(seen.items.size(), 8u);
  for (const auto &i : seen.items) {
    const bool uses = i[0] == BT_TRAINER || i[0] == (BT_TRAINER | BT_DOUBLE);
    EXPECT_EQ(i[1], 0u) << "cleared, type " << i[0];
    EXPECT_EQ(i[2], uses ? 2u : 0u) << "type " << i[0];
    EXPECT_EQ(i[3], uses ? 7u : 0u) << "type " << i[0];
    EXPECT_EQ(i[4], uses ? 9u : 0u) << "type " << i[0];
    EXPECT_EQ(i[5], uses ? 1u : 0u) << "battler 3's trainer, type " << i[0];
    EXPECT_EQ(i[6], uses ? 4u : 0u) << "type " << i[0];
  }
}

// A battler's record from its party creature as it enters, in a running
// battle: the creature's values, stages at neutral unless a Baton Pass
// hands them on, an item knocked off earlier kept out (and the unburden
// mark with it), safari battles without ability, status or item; a
// refresh leaves a transformed battler's moves and a copied slot alone.
TEST_F(BattleStart, ABattlersRecordComesFromItsCreature) {
  ftest::BattleMenuPlayer::Flee(true);  // the player runs at the first menu
  PlayerParty("A");
  struct Seen {
    u32 species = 0, level = 0, hp = 0, maxHp = 0, move = 0, item = 0, ability = 0;
    u32 want[7] = {};
    bool neutral = false, unburden = false, passed = false, knockedItem = true, knockedUnburden = true;
    u32 safari[4] = {9, 9, 9, 9};
    u32 transformedLevel = 0, wantLevel = 0, transformedMove = 0, mimicked = 0, otherMove = 0, wantMove2 = 0;
  } seen;
  gAtFirstStep = [&](BattleSystem *sys, BattleContext *ctx) {
    Voskel *zuz = BattleSystem_GetPartyVoskel(sys, 0, ctx->partySlot[0]);
    const u32 item = 5;
    Voskel_SetValue(zuz, VOSKEL_VALUE_HELD_ITEM, &item);
    BattleVren &v = ctx->battlers[0];
    BattleSystem_InitBattleVren(sys, ctx, 0, ctx->partySlot[0]);
    const u32 ids[7] = {VOSKEL_VALUE_SPECIES, VOSKEL_VALUE_LEVEL,   VOSKEL_VALUE_CURRENT_HP, VOSKEL_VALUE_MAX_HP,
                        VOSKEL_VALUE_MOVE1,   VOSKEL_VALUE_HELD_ITEM, VOSKEL_VALUE_ABILITY};
    for (u32 i = 0; i < 7; i++) seen.want[i] = Voskel_GetValue(zuz, ids[i], nullptr);
    seen.species = v.species, seen.level = v.level, seen.hp = (u32)v.curHP, seen.maxHp = v.maxHP;
    seen.move = v.moves[0], seen.item = v.heldItem, seen.ability = v.ability;
    seen.neutral = true;
    for (s8 st : v.statStages) seen.neutral = seen.neutral && st == 6;
    seen.unburden = BattleVren_Get(ctx, 0, 82, nullptr) == 1;
    v.statStages[1] = 9;
    ctx->controlFlags |= 0x100;
    BattleSystem_InitBattleVren(sys, ctx, 0, ctx->partySlot[0]);
    seen.passed = v.statStages[1] == 9;
    ctx->controlFlags &= ~0x100u;
    ctx->sideTimers[0] |= 1ull << (23 + ctx->partySlot[0]);
    BattleSystem_InitBattleVren(sys, ctx, 0, ctx->partySlot[0]);
    seen.knockedItem = v.heldItem != 0, seen.knockedUnburden = BattleVren_Get(ctx, 0, 82, nullptr) != 0;
    ctx->sideTimers[0] = 0;
    const u32 type = sys->battleType;
    sys->battleType |= BT_SAFARI;
    BattleSystem_InitBattleVren(sys, ctx, 0, ctx->partySlot[0]);
    seen.safari[0] = v.ability, seen.safari[1] = v.status, seen.safari[2] = v.heldItem;
    seen.safari[3] = BattleVren_Get(ctx, 0, BVP_FORM, nullptr);
    sys->battleType = type;
    v.volatileStatus = 0x200000, v.moves[0] = 99, v.level = 1;
    BattleSystem_ReloadVoskel(sys, ctx, 0, ctx->partySlot[0]);
    seen.transformedLevel = v.level, seen.wantLevel = Voskel_GetValue(zuz, VOSKEL_VALUE_LEVEL, nullptr);
    seen.transformedMove = v.moves[0];
    v.volatileStatus = 0;
    const u8 slot0 = 1;
    BattleVren_Set(ctx, 0, 75, &slot0);
    v.moves[1] = 98;
    BattleSystem_ReloadVoskel(sys, ctx, 0, ctx->partySlot[0]);
    seen.mimicked = v.moves[0], seen.otherMove = v.moves[1];
    seen.wantMove2 = Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE2, nullptr);
  };
  Encounter_NewVsWild(fieldSystem_, WildDTO(0));
  ASSERT_GT(RunTasks(3000), 0u);
  ASSERT_EQ(gSteps.size(), 1u);
  const u32 got[7] = {seen.species, seen.level, seen.hp, seen.maxHp, seen.move, seen.item, seen.ability};
  for (u32 i = 0; i < 7; i++) EXPECT_EQ(got[i], seen.want[i]) << i;
  EXPECT_NE(seen.species, 0u);
  EXPECT_EQ(seen.item, 5u);
  EXPECT_TRUE(seen.neutral);
  EXPECT_TRUE(seen.unburden) << "entered holding an item";
  EXPECT_TRUE(seen.passed) << "Baton Pass";
  EXPECT_FALSE(seen.knockedItem);
  EXPECT_FALSE(seen.knockedUnburden);
  for (u32 i = 0; i < 4; i++) EXPECT_EQ(seen.safari[i], 0u) << i;
  EXPECT_EQ(seen.transformedLevel, seen.wantLevel);
  EXPECT_EQ(seen.transformedMove, 99u) << "a transformed battler keeps its moves";
  EXPECT_EQ(seen.mimicked, 99u) << "a copied slot is kept";
  EXPECT_EQ(seen.otherMove, seen.wantMove2);
}

// After every action: the action's values start again, the faints and
// self-destructs noticed stay for the next state that handles them, the
// battle-long values are left alone.
TEST(BattleContextRules, InitResetsTheActionAndKeepsWhatOutlivesIt) {
  static BattleContext ctx;
  std::memset(&ctx, 0xAB, sizeof ctx);
  ctx.controlFlags = ctx.controlFlags2 = 0xFFFFFFFFu;
  BattleContext_Init(&ctx);
  EXPECT_EQ(ctx.controlFlags, 0xFF800000u);
  EXPECT_EQ(ctx.controlFlags2, ~0x15Eu);
  EXPECT_EQ(ctx.damage, 0);
  EXPECT_EQ(ctx.critMultiplier, 1u);
  EXPECT_EQ(ctx.powerMultiplier, 10u);
  EXPECT_EQ(ctx.faintedBattler, 255u);
  EXPECT_EQ(ctx.effectTarget, 255u);
  EXPECT_EQ(ctx.moveStatus | ctx.checkSkip | ctx.loopCheckSkip | ctx.hitsLeft | ctx.hitCount | ctx.magnitude, 0u);
  EXPECT_EQ(ctx.fieldCheckStep | ctx.battlerCheckStep | ctx.sideCheckStep | ctx.preMoveStep | ctx.afterHitStep |
                ctx.afterMessageStep | ctx.afterEffectStep | ctx.beforeMoveStep | ctx.tryMoveStep |
                ctx.disruptionStep | ctx.immunityStep,
            0u);
  for (u32 b = 0; b < BATTLERS_MAX; b++) {
    for (u32 w : ctx.actionInfo[b]) EXPECT_EQ(w, 0u) << b;
    EXPECT_EQ(ctx.aiSwitchSlot[b], 6u) << b;
    EXPECT_EQ(ctx.switchSlot[b], 0xABu) << "only set when a switch is made";
  }
  EXPECT_EQ(ctx.afterHitIndex, 0xABABABABu) << "the index word is only reset elsewhere";
  EXPECT_EQ(ctx.turnCount, 0xABABABABu);
  EXPECT_EQ(ctx.absentMask, 0xABu);
  EXPECT_EQ(ctx.beatUpSlot, 0xABu);
}

TEST_F(BattleStart, ALinkBattleCountsItselfAndItsResult) {
  PlayerParty("A");
  LinkPartners();

  GameRecords *records = SaveData_GetGameRecords(save_);
  const u32 battles = GameRecords_GetRecordValue(records, 20), wins = GameRecords_GetRecordValue(records, 21);
  const u32 losses = GameRecords_GetRecordValue(records, 22);
  ASSERT_GT(FromScript([](FieldTask *t) { Encounter_NewVsLink(t, nullptr, 0x05); }), 0u);
  ASSERT_EQ(gSteps.size(), 1u);
  EXPECT_EQ(gSteps[0].battlers, 2u);
  EXPECT_EQ(GameRecords_GetRecordValue(records, 20), battles + 1);
  EXPECT_EQ(GameRecords_GetRecordValue(records, 21), wins + 1);
  EXPECT_EQ(GameRecords_GetRecordValue(records, 22), losses);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

// A live recorded link battle on net id 0 (the stand-in link's own):
// this machine runs the server and stands on its own side; no choice is
// recorded before the first turn's menus.
TEST_F(BattleStart, ARecordedLinkBattleOnNetIdZeroRunsTheServer) {
  PlayerParty("A");
  LinkPartners();
  u32 server = 9, remote = 9, recorded = 9;
  gAtFirstStep = [&](BattleSystem *sys, BattleContext *) {
    server = sys->isServer, remote = (sys->battleStatusMask & BST_REMOTE_SIDE) != 0;
    recorded = sys->recordedCount[0] + sys->recordedCount[1];
  };
  Encounter_NewVsLinkWithRecording(fieldSystem_, nullptr, BT_TRAINER | BT_LINK);
  ASSERT_GT(RunTasks(1200), 0u);
  EXPECT_EQ(server, 1u);
  EXPECT_EQ(remote, 0u);
  EXPECT_EQ(recorded, 0u);
  EXPECT_FALSE(BattleRecording_Exists()) << "the recording is let go after the battle";
}

// A live link battle exchanges its records (the stand-in link gives this
// machine its own), then shows its intros: the partners' only in a
// four-party battle, then the trainers' (this machine's and its foe's, or
// all four), and after the battle its result, on the battle heap.
TEST_F(BattleStart, ALinkBattleShowsItsIntrosAndResult) {
  PlayerParty("A");
  LinkPartners();
  struct Case {
    u32 type;
    std::vector<u32> modes, flags, parties;
    u32 result;  // the four-party battle is not fought
  };
  for (const Case &c : {Case{0x05, {1, 2}, {0, 0}, {0x3, 0x3}, BR_WIN},
                        Case{0x0F, {0, 1, 2}, {0, 1, 1}, {0x5, 0xF, 0xF}, BR_RUNNING}}) {
    SCOPED_TRACE(c.type);
    gShown.clear();
    gSteps.clear();
    const u32 type = c.type;
    ASSERT_GT(FromScript([type](FieldTask *t) { Encounter_NewVsLink(t, nullptr, type); }), 0u);
    ASSERT_EQ(gSteps.size(), 1u) << "the battle ran";
    std::vector<u32> modes, flags, parties;
    for (const Shown &s : gShown) {
      modes.push_back(s.mode), flags.push_back(s.flag), parties.push_back(s.parties);
      EXPECT_EQ(s.heapId, (u32)HEAP_BATTLE);
      if (s.mode) {
        EXPECT_EQ(s.names, s.parties) << "a name with each party";
      }
    }
    EXPECT_EQ(modes, c.modes);
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(parties, c.parties);
    ASSERT_FALSE(gShown.empty());
    EXPECT_EQ(gShown.back().result, c.result);
    EXPECT_TRUE(fieldSystem_->runningFieldMap);
  }
}

// A four-player link battle's partner preview runs from the battle's own
// entry: fade in, 33 frames, the partner's trio slides in with its sound
// for 16 frames, 65 frames, fade out; the display is done only once the
// fade has ended, and the intro that follows starts after it.
TEST_F(BattleStart, APartnerPreviewSlidesThePartnerInAndEndsAfterItsFade) {
  PlayerParty("AA");
  LinkPartners();
  gShown.clear(), gShowing = nullptr;
  f_storage_box_test::gEffects.clear();
  ftest::gScriptStart = [](FieldTask *t) { Encounter_NewVsLink(t, nullptr, 0x0F); };
  FieldSystem_CreateTask(fieldSystem_, ftest::ScriptStartTask, nullptr);
  s32 started = -1, slid = -1, done = -1;
  bool fadeDoneAtEnd = false;
  size_t intros = 0;
  long slides = 0;
  for (s32 frame = 0; frame < 1200 && fieldSystem_->task; frame++) {
    Frame();
    if (started < 0 && gShowing && gShowing->mode == BATTLE_INTRO_PARTNER) started = frame;
    if (started >= 0 && done < 0) {
      for (u16 e : f_storage_box_test::gEffects)
        if (e == 1817 && slid < 0) slid = frame;
      if (gShowing->done) {
        done = frame, fadeDoneAtEnd = IsScreenFadeDone(), intros = gShown.size();
        slides = std::count(f_storage_box_test::gEffects.begin(), f_storage_box_test::gEffects.end(), 1817);
      }
    }
  }
  ASSERT_FALSE(fieldSystem_->task) << "the battle ended";
  ASSERT_GE(done, 0);
  EXPECT_GE(slid - started, 3 + 33);
  EXPECT_GE(done - slid, 16 + 1 + 65 + 6);
  EXPECT_TRUE(fadeDoneAtEnd);
  EXPECT_EQ(intros, 1u) << "the VS intro waits for the preview";
  EXPECT_EQ(slides, 1);
  ASSERT_EQ(gShown.size(), 3u);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

// The shown objects of the main OAM.
using ftest::ObjectAt;
using ftest::ShownObject;
std::vector<ShownObject> ShownObjects() { return ftest::ShownObjectsOf(s_HW_OAM); }

// The preview's panels as the running battle draws them, once the trio has
// slid in: each creature's panel on layer 2 in its side's colour (the
// partner's, on the right, are empty here), the empty slots in the empty
// panel's own; a name and gender mark each; each bar's colours by its band.
TEST_F(BattleStart, APartnerPreviewsPanelsShowEachSidesCreatures) {
  PlayerParty("AA");
  LinkPartners();
  UseKitFile(PathOf(fkit::kPartyMenuArchive).c_str());
  for (u32 a : {(u32)VOSK_ICON_ARCHIVE, fkit::kSummaryArchive, 35u}) UseKitFile(PathOf(a).c_str());
  Voskel *hurt = Party_GetVoskelBySlotIndex(SaveData_GetParty(save_), 1);
  Set<u32>(hurt, VOSKEL_VALUE_CURRENT_HP, Get(hurt, VOSKEL_VALUE_MAX_HP) / 4);
  Set<u32>(hurt, VOSKEL_VALUE_HELD_ITEM, 4);
  gShown.clear(), gShowing = nullptr;
  f_storage_box_test::gEffects.clear();
  f_journal_app_test::gLines.clear();
  ftest::gScriptStart = [](FieldTask *t) { Encounter_NewVsLink(t, nullptr, 0x0F); };
  FieldSystem_CreateTask(fieldSystem_, ftest::ScriptStartTask, nullptr);
  s32 slid = -1;
  std::vector<u16> layer2(32 * 24), pltt(256);
  std::vector<u8> bars;
  std::vector<ShownObject> objects;
  // The display's record is freed some frames after it is done: once its
  // end is seen it is not read again.
  bool previewOver = false;
  for (s32 frame = 0; frame < 1200 && fieldSystem_->task; frame++) {
    const bool preview = !previewOver && gShowing && gShowing->mode == BATTLE_INTRO_PARTNER && !gShowing->done;
    f_journal_app_test::gWatch = preview;
    Frame();
    if (!preview) continue;
    previewOver = gShowing->done;
    for (u16 e : f_storage_box_test::gEffects)
      if (e == 1817 && slid < 0) slid = frame;
    if (slid >= 0 && frame == slid + 20) {
      std::memcpy(layer2.data(), G2_GetBG2ScrPtr(), layer2.size() * 2);
      std::memcpy(pltt.data(), s_HW_BG_PLTT, pltt.size() * 2);
      objects = ShownObjects();
    }
  }
  f_journal_app_test::gWatch = false;
  ASSERT_FALSE(fieldSystem_->task) << "the battle ended";
  ASSERT_GE(slid, 0);
  ASSERT_EQ(gShown.front().flag, 0u) << "the player's panels on the left";
  for (u32 p = 0; p < 6; p++) {
    const u16 entry = layer2[fkit::kLinkPanelY(p) * 32 + fkit::kLinkPanelX(p) + 1];
    const bool creature = p < 2;
    EXPECT_EQ(entry >> 12, creature ? p + 3 : 2u) << "panel " << p;
    EXPECT_EQ(entry & 0x3FF, fkit::kPartyPanelEntry(0, 0, 1) & 0x3FF) << "panel " << p;
    for (u32 c : {1u, 15u}) {
      const u16 kept = fkit::kPartyMenuColourBase(fkit::kPartyMenuMainPalette) + (p < 3 ? 3 : 4) * 16 + c;
      const u16 own = fkit::kPartyMenuColourBase(fkit::kPartyMenuMainPalette) + (p + 3) * 16 + c;
      EXPECT_EQ(pltt[(p + 3) * 16 + c], creature ? kept : own) << "panel " << p << " colour " << c;
    }
  }
  // The partner's side of the kit's link holds no creature.
  std::vector<std::string> texts;
  std::vector<const Window *> windows;
  for (const auto &l : f_journal_app_test::gLines) {
    texts.push_back(std::to_string(l.x) + ":" + l.text);
    if (l.x == 0) windows.push_back(l.window);
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"0:VSK1", "64:M", "0:VSK1", "64:M"}));
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_NE(windows[0], windows[1]);
  // Full HP takes row 3's bar colours, a quarter row 4's; the empty
  // panels' bar windows keep the picture's own.
  const u16 base = fkit::kPartyMenuColourBase(fkit::kPartyMenuMainPalette);
  for (u32 p = 0; p < 6; p++) {
    const u32 row = fkit::kLinkPanelBarPalette + p, from = p == 0 ? 3 : p == 1 ? 4 : row;
    for (u32 c : {9u, 10u}) EXPECT_EQ(pltt[row * 16 + c], base + from * 16 + c) << "panel " << p << " colour " << c;
  }
  // Each creature's icon (its own tiles) and frame at their places, the
  // held item only on the one holding it; no status mark, no capsule, and
  // nothing on the empty panels.
  std::vector<u32> iconNames;
  for (u32 p = 0; p < 6; p++)
    for (u32 i = 0; i < 5; i++) {
      SCOPED_TRACE("panel " + std::to_string(p) + " sprite " + std::to_string(i));
      const ShownObject *o = ObjectAt(objects, fkit::kLinkPanelSpriteX(p, i), fkit::kLinkPanelSpriteY(p, i));
      const bool shown = p < 2 && (i == 0 || i == 4 || (i == 1 && p == 1));
      EXPECT_EQ(o != nullptr, shown);
      if (o && i == 0) iconNames.push_back(o->name);
    }
  ASSERT_EQ(iconNames.size(), 2u);
  EXPECT_NE(iconNames[0], iconNames[1]) << "each panel's icon its own tiles";
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

// The preview's marks by their animations, each on its own cell of its
// sheet: mail on the held-item sheet's second, a capsule on its third
// beside a plain item's first; a poisoned creature's mark and a fainted
// one's two cells apart; none on a creature in good health.
TEST_F(BattleStart, APartnerPreviewShowsMailCapsulesAndStatusMarksByTheirCells) {
  PlayerParty("AAF");
  LinkPartners();
  UseKitFile(PathOf(fkit::kPartyMenuArchive).c_str());
  for (u32 a : {(u32)VOSK_ICON_ARCHIVE, fkit::kSummaryArchive, 35u}) UseKitFile(PathOf(a).c_str());
  Party *party = SaveData_GetParty(save_);
  Voskel *mailed = Party_GetVoskelBySlotIndex(party, 0), *packed = Party_GetVoskelBySlotIndex(party, 1);
  Set<u32>(mailed, VOSKEL_VALUE_HELD_ITEM, 137);  // the kit's first mail
  Set<u32>(mailed, VOSKEL_VALUE_STATUS, 0x08);  // poisoned
  Set<u32>(packed, VOSKEL_VALUE_HELD_ITEM, 4);
  Set<u32>(packed, VOSKEL_VALUE_BALL_CAPSULE_ID, 1);
  gShown.clear(), gShowing = nullptr;
  f_storage_box_test::gEffects.clear();
  ftest::gScriptStart = [](FieldTask *t) { Encounter_NewVsLink(t, nullptr, 0x0F); };
  FieldSystem_CreateTask(fieldSystem_, ftest::ScriptStartTask, nullptr);
  s32 slid = -1;
  std::vector<ShownObject> objects;
  bool previewOver = false;
  for (s32 frame = 0; frame < 1200 && fieldSystem_->task; frame++) {
    const bool preview = !previewOver && gShowing && gShowing->mode == BATTLE_INTRO_PARTNER && !gShowing->done;
    Frame();
    if (!preview) continue;
    previewOver = gShowing->done;
    for (u16 e : f_storage_box_test::gEffects)
      if (e == 1817 && slid < 0) slid = frame;
    if (slid >= 0 && frame == slid + 20) objects = ShownObjects();
  }
  ASSERT_FALSE(fieldSystem_->task) << "the battle ended";
  ASSERT_FALSE(objects.empty());
  auto at = [&](u32 p, u32 i) { return ObjectAt(objects, fkit::kLinkPanelSpriteX(p, i), fkit::kLinkPanelSpriteY(p, i)); };
  const ShownObject *mail = at(0, 1), *item = at(1, 1), *capsule = at(1, 2), *poisoned = at(0, 3), *fainted = at(2, 3);
  ASSERT_NE(mail, nullptr);
  ASSERT_NE(item, nullptr);
  ASSERT_NE(capsule, nullptr);
  EXPECT_EQ(mail->name, item->name + 1) << "mail takes the sheet's second cell";
  EXPECT_EQ(capsule->name, item->name + 2) << "a capsule its third";
  EXPECT_EQ(at(0, 2), nullptr) << "no capsule on the first";
  ASSERT_NE(poisoned, nullptr);
  ASSERT_NE(fainted, nullptr);
  EXPECT_EQ(fainted->name, poisoned->name + (SUMMARY_STATUS_ICON_FAINTED - SUMMARY_STATUS_ICON_POISONED));
  EXPECT_EQ(at(1, 3), nullptr) << "no mark in good health";
}

// The VS intro's picture as the running battle shows it: each layer's
// tilemap from its member, the picture's palette with the backdrop over
// its first colour, and the band's layer blended half over the rest. Once
// the halves have come together each side's six balls rest in their two
// rows of three, 19 pixels apart, and the two names above them. The shake
// lasts as long as its particle burst, whose system goes with the intro,
// leaving the intro's heap as it was.
TEST_F(BattleStart, TheVSIntroShowsThePictureBlendedOverItsBackdrop) {
  PlayerParty("A");
  LinkPartners();
  for (u32 a : {fkit::kLinkPictureArchive, 27u, 35u, fkit::kOpeningParticleArchive}) UseKitFile(PathOf(a).c_str());
  UseKitFile("data/sprite/default_anim.bin");
  f_storage_box_test::gEffects.clear();
  const s32 groups[4][2] = {{24, 160}, {81, 160}, {136, 48}, {193, 48}};
  s32 shakeFrame = -1, exitFrame = -1;
  u32 systemsDuring = 0, systemsAfter = 9, heapBefore = 0, heapAfter = 0;
  bool intoDone = false;
  u32 mostBalls = 0, ballsBefore = 0;
  bool names = false;
  gShown.clear(), gShowing = nullptr;
  ftest::gScriptStart = [](FieldTask *t) { Encounter_NewVsLink(t, nullptr, 0x05); };
  FieldSystem_CreateTask(fieldSystem_, ftest::ScriptStartTask, nullptr);
  s32 started = -1;
  u16 screens[3] = {}, colours[3] = {}, blend = 0;
  for (s32 frame = 0; frame < 1200 && fieldSystem_->task; frame++) {
    Frame();
    if (started < 0 && gShowing && gShowing->mode == BATTLE_INTRO_TRAINER) started = frame;
    // The record is freed some frames after it is done: not read once its end is seen.
    if (started >= 0 && !intoDone && gShowing && gShowing->mode == BATTLE_INTRO_TRAINER && !gShowing->done) {
      const std::vector<ShownObject> objects = ShownObjects();
      u32 balls = 0;
      for (const auto &g : groups)
        for (s32 i = 0; i < 3; i++) balls += ObjectAt(objects, g[0] + 19 * i, g[1]) != nullptr;
      if (frame <= started + 3) ballsBefore = std::max(ballsBefore, balls);
      if (balls > mostBalls) {
        mostBalls = balls;
        bool left = false, right = false;
        for (const ShownObject &o : objects) left |= o.x == 15 && o.y == 134, right |= o.x == 128 && o.y == 22;
        names = left && right;
      }
    }
    auto sounded = [](u16 e) {
      return std::count(f_storage_box_test::gEffects.begin(), f_storage_box_test::gEffects.end(), e) != 0;
    };
    if (started >= 0 && !intoDone) {
      if (shakeFrame < 0 && sounded(1813)) shakeFrame = frame;
      if (exitFrame < 0 && sounded(1817)) exitFrame = frame;
      if (!gShowing->done) {
        systemsDuring = std::max(systemsDuring, ParticleSystem_GetActiveAmount());
      } else {
        intoDone = true;
        systemsAfter = ParticleSystem_GetActiveAmount();
        heapBefore = gShown.back().heapFree, heapAfter = HeapExp_FndGetTotalFreeSize(gShown.back().heapId);
      }
    }
    if (started >= 0 && frame == started + 12) {
      const void *maps[3] = {G2_GetBG1ScrPtr(), G2_GetBG2ScrPtr(), G2_GetBG3ScrPtr()};
      for (u32 l = 0; l < 3; l++) screens[l] = ((const u16 *)maps[l])[1];
      for (u32 c = 0; c < 3; c++) colours[c] = ((const u16 *)s_HW_BG_PLTT)[c];
      blend = GXi_Reg16(GX_REG_BLDCNT);
    }
  }
  ASSERT_FALSE(fieldSystem_->task) << "the battle ended";
  ASSERT_GE(started, 0);
  EXPECT_EQ(screens[0], 4 * 4 + 1);
  EXPECT_EQ(screens[1], 2 * 4 + 1);
  EXPECT_EQ(screens[2], 3 * 4 + 1);
  EXPECT_EQ(colours[0], 0x18C6);
  EXPECT_EQ(colours[1], fkit::kLinkPictureColour(1));
  EXPECT_EQ(colours[2], fkit::kLinkPictureColour(2));
  EXPECT_EQ(blend & 0x3F, 0x02) << "the band's layer first";
  EXPECT_EQ(blend >> 8 & 0x3F, 0x1C) << "over layers 2, 3 and the sprites";
  EXPECT_EQ(blend >> 6 & 3, 1) << "alpha";
  EXPECT_EQ(mostBalls, 12u);
  EXPECT_EQ(ballsBefore, 0u) << "the halves start off the screen";
  EXPECT_TRUE(names) << "both names beside their balls";
  ASSERT_TRUE(intoDone);
  ASSERT_GE(shakeFrame, 0);
  ASSERT_GT(exitFrame, shakeFrame);
  EXPECT_GT(exitFrame - shakeFrame, (s32)fkit::kLinkVsEmitterLife(fkit::kLinkVsEmitters - 1))
      << "the shake waits for the last emitter";
  EXPECT_LT(exitFrame - shakeFrame, (s32)fkit::kLinkVsEmitterLife(fkit::kLinkVsEmitters - 1) + 12);
  EXPECT_EQ(systemsDuring, 1u) << "the burst's one system";
  EXPECT_EQ(systemsAfter, 0u) << "freed with the intro";
  EXPECT_EQ(heapAfter, heapBefore) << "the intro's heap back whole";
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

// A recorded link battle's result screen: shake, shift, marks and the
// recolouring sound in turn; with the recording's item in the bag A opens
// the question, and yes (above the cursor's no) keeps the recording in
// the save's first slot with its sound. Without an answer nothing is kept.
// The winner's and the loser's marks show beside the centre line from the
// marks' sound on, never before.
TEST_F(BattleStart, TheResultScreenKeepsTheRecordingOnlyWhenThePlayerSaysYes) {
  PlayerParty("A");
  LinkPartners();
  UseKitFile(PathOf(VARC_ITEM_DATA).c_str());
  for (u32 a : {fkit::kLinkPictureArchive, 27u, 35u}) UseKitFile(PathOf(a).c_str());
  UseKitFile("data/sprite/default_anim.bin");
  SaveDataExtra_Init(save_);
  ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(save_), 465, 1, HEAP_FIELD));
  for (bool yes : {false, true}) {
    SCOPED_TRACE(yes);
    gShown.clear();
    f_storage_box_test::gEffects.clear();
    Encounter_NewVsLinkWithRecording(fieldSystem_, nullptr, BT_TRAINER | BT_LINK);
    s32 result = -1;
    u32 marksBefore = 0, marksAfter = 0;
    bool resultOver = false;
    gShowing = nullptr;
    for (s32 frame = 0; frame < 1500 && fieldSystem_->task; frame++) {
      if (result < 0 && !gShown.empty() && gShown.back().mode == BATTLE_INTRO_RESULT) result = frame;
      const s32 t = result < 0 ? -1 : frame - result;
      Press(yes && (t == 20 || t == 30) ? (u32)PAD_BUTTON_A : yes && t == 25 ? (u32)PAD_KEY_UP : 0u);
      ReadKeypadAndTouchpad();
      // From the shake on the screen's own sprites fill the OAM.
      // Until the result's display starts the last one started may be freed.
      const bool showing = !resultOver && result >= 0 && gShowing && gShowing->mode == BATTLE_INTRO_RESULT &&
                           std::count(f_storage_box_test::gEffects.begin(), f_storage_box_test::gEffects.end(), 2130);
      Frame();
      if (!showing) continue;
      resultOver = gShowing->done;
      const bool marksSounded = std::count(f_storage_box_test::gEffects.begin(), f_storage_box_test::gEffects.end(), 1818);
      const std::vector<ShownObject> objects = ShownObjects();
      const u32 marks = (ObjectAt(objects, 48, 72) != nullptr) + (ObjectAt(objects, 208, 72) != nullptr);
      (marksSounded ? marksAfter : marksBefore) = std::max(marksSounded ? marksAfter : marksBefore, marks);
    }
    EXPECT_EQ(marksBefore, 0u);
    EXPECT_EQ(marksAfter, 2u);
    Press(0);
    ASSERT_FALSE(fieldSystem_->task) << "the battle ended";
    ASSERT_GE(result, 0);
    std::vector<u16> after;
    for (u16 e : f_storage_box_test::gEffects)
      if (e == 2130 || e == 2131 || e == 1818 || e == 1819 || e == 1563) after.push_back(e);
    std::vector<u16> expected{2130, 2131, 1818, 1819};
    if (yes) expected.push_back(1563);
    EXPECT_EQ(after, expected);
    u32 status = 9;
    sub_0202F330(save_, HEAP_FIELD, &status, 0);
    EXPECT_EQ(status, yes ? (u32)RECORDING_VALID : (u32)RECORDING_EMPTY);
    EXPECT_TRUE(fieldSystem_->runningFieldMap);
  }
}

// A recording the player agreed to keep but that can't be written: the
// save reports its failure (no saved sound), the screen waits out the
// message and goes on to the partner's sync and the fade, and the battle
// ends into the field with nothing kept.
TEST_F(BattleStart, AFailedRecordingSaveIsShownAndTheResultGoesOn) {
  PlayerParty("A");
  LinkPartners();
  UseKitFile(PathOf(VARC_ITEM_DATA).c_str());
  SaveDataExtra_Init(save_);
  ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(save_), 465, 1, HEAP_FIELD));
  // Once the player has agreed, the card can't be written.
  const s32 done = KeepRecordingWithSaveBrokenAt(31);
  ASSERT_FALSE(fieldSystem_->task) << "the battle ended";
  ASSERT_GE(done, 0);
  EXPECT_EQ(ResultSounds(), (std::vector<u16>{2130, 2131, 1818, 1819}));
  u32 status = 9;
  sub_0202F330(save_, HEAP_FIELD, &status, 0);
  EXPECT_EQ(status, (u32)RECORDING_EMPTY);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

// A save that can't be read when the result screen sets up: the stored
// recording counts as unreadable rather than stopping on the read error
// screen; agreeing to keep the recording shows the save's failure, and
// the battle ends into the field with the save's file as it was.
TEST_F(BattleStart, AnUnreadableSaveAtTheResultScreenStillEndsIntoTheField) {
  PlayerParty("A");
  LinkPartners();
  UseKitFile(PathOf(VARC_ITEM_DATA).c_str());
  SaveDataExtra_Init(save_);
  ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(save_), 465, 1, HEAP_FIELD));
  // The battle is over and its result screen not yet set up.
  const s32 done = KeepRecordingWithSaveBrokenAt(0);
  ASSERT_FALSE(fieldSystem_->task) << "the battle ended";
  ASSERT_GE(done, 0);
  EXPECT_EQ(ResultSounds(), (std::vector<u16>{2130, 2131, 1818, 1819})) << "no saved sound";
  u32 status = 9;
  EXPECT_FALSE(sub_0202F330(save_, HEAP_FIELD, &status, 0));
  EXPECT_EQ(status, (u32)RECORDING_EMPTY);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

// The record's small rules on a record the battle builds from a wild
// battle's set-up: the form of species 412 by terrain for the ones sent
// out, the money penalty and its cap, the link battle's fixed animations
// and text speed (a playback follows the options), the low-HP delay.
TEST_F(BattleStart, TheRecordsSmallRules) {
  PlayerParty("AAA");
  Party *mine = SaveData_GetParty(save_);
  Set<u32>(Party_GetVoskelBySlotIndex(mine, 0), VOSKEL_VALUE_SPECIES, 412);
  Set<u32>(Party_GetVoskelBySlotIndex(mine, 1), VOSKEL_VALUE_SPECIES, 412);
  Set<u32>(Party_GetVoskelBySlotIndex(mine, 2), VOSKEL_VALUE_LEVEL, 50);
  ASSERT_TRUE(Heap_Create(3, HEAP_BATTLE, 0x20000)) << "beside the running field map";
  FieldBattleDTO *dto = WildDTO(0);
  static BattleSystem sys;
  std::memset(&sys, 0, sizeof sys);
  BattleSys_New(&sys, dto);
  ftest::gAsserts = 0;  // the kit has no species 412 to take a gender from

  sys.terrain = 9;
  BattleSystem_GetBattleParticipantMask(&sys, 0, 1);
  BattleSystem_SetFozoForm(&sys);
  EXPECT_EQ(Get(BattleSystem_GetPartyVoskel(&sys, 0, 0), VOSKEL_VALUE_FORM), 0u) << "never sent out";
  EXPECT_EQ(Get(BattleSystem_GetPartyVoskel(&sys, 0, 1), VOSKEL_VALUE_FORM), 2u) << "sent out on terrain 9";
  sys.terrain = 23;
  BattleSystem_SetFozoForm(&sys);
  EXPECT_EQ(Get(BattleSystem_GetPartyVoskel(&sys, 0, 1), VOSKEL_VALUE_FORM), 1u);

  TrainerInfo *info = BattleSystem_GetTrainerInfo(&sys, 0);
  for (u32 badge = 0; badge < 3; badge++) TrainerInfo_SetBadge(info, badge);
  TrainerInfo_SetMoney(info, 100000);
  EXPECT_EQ(BattleSystem_CalcMoneyPenalty(sys.parties[0], info), 50u * 4 * 9) << "the kit's multiplier for 3 badges";
  TrainerInfo_SetMoney(info, 77);
  EXPECT_EQ(BattleSystem_CalcMoneyPenalty(sys.parties[0], info), 77u) << "no more than the trainer holds";

  Options_SetBattleScene(sys.options, 1);
  Options_SetTextSpeed(sys.options, 0);
  EXPECT_FALSE(BattleSystem_AreAnimationsOn(&sys));
  EXPECT_EQ(BattleSystem_GetTextSpeed(&sys), 8u);
  sys.battleType = BT_LINK;
  EXPECT_TRUE(BattleSystem_AreAnimationsOn(&sys));
  EXPECT_EQ(BattleSystem_GetTextSpeed(&sys), 1u);
  sys.battleStatusMask = BST_PLAYBACK;
  EXPECT_FALSE(BattleSystem_AreAnimationsOn(&sys));
  EXPECT_EQ(BattleSystem_GetTextSpeed(&sys), 8u);

  BattleSystem_SetRedHPSoundFlag(&sys, 2);
  BattleSystem_SetRedHPSoundEffectDelay(&sys, 5);
  EXPECT_EQ(BattleSystem_GetRedHPSoundFlag(&sys), 2u);
  EXPECT_EQ(BattleSystem_GetRedHPSoundEffectDelay(&sys), 5u);
  EXPECT_EQ(ftest::gAsserts, 0u);
  BattleSystem_SetRedHPSoundEffectDelay(&sys, 15);
  EXPECT_EQ(ftest::gAsserts, 1u) << "a delay of 15 or more";
  ftest::gAsserts = 0;
  Heap_Destroy(HEAP_BATTLE);
  FieldBattleDTO_Free(dto);
}

// The generator from 0; terrains past the last read as the last; the
// classes that raise friendship when a battle against them starts.
TEST(BattleSystemRules, GeneratorTerrainAndBossClasses) {
  static BattleSystem sys;
  std::memset(&sys, 0, sizeof sys);
  EXPECT_EQ(BattleSystem_RandNext(&sys), 0u);
  EXPECT_EQ(BattleSystem_RandNext(&sys), 59774u);
  EXPECT_EQ(BattleSystem_RandNext(&sys), 21105u);
  for (u32 t : {0u, 24u, 30u}) {
    sys.terrain = t;
    EXPECT_EQ(BattleSystem_GetTerrain(&sys), t > 24 ? 24u : t);
  }
  for (u32 c : {62u, 64u, 69u, 74u, 79u}) EXPECT_TRUE(TrainerIsGymLeaderE4OrChampion(c)) << c;
  for (u32 c : {0u, 61u, 63u, 70u, 73u, 80u}) EXPECT_FALSE(TrainerIsGymLeaderE4OrChampion(c)) << c;
}

}  // namespace f_battle_start_test

namespace f_battle_start_test {

// The player's switch in the kit's wild battle, through the game: Party on
// the battle menu opens the party screen, the second creature is touched
// and shifted in, the battle brings it out (the battler's slot 1, its
// record from that creature) and goes on to the next turn, which the case
// ends won; the screen is gone and the field is back.
TEST_F(BattleStart, ThePlayerSwitchesCreaturesOnThePartyScreen) {
  UseKitFile(PathOf(1).c_str());  // the battle's subscripts, the switch's among them
  PlayerParty("AA");
  const ftest::RunningBattleAnswers answers{3, 2};  // Party, then party index 1
  bool screenSeen = false, switched = false;
  u32 speciesIn = 0, hpIn = 0, switchTurn = 0;
  gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
    if (ftest::BattleMenuPlayer::PartyScreenOpen()) screenSeen = true;
    if (!switched && ctx->partySlot[0] == 1) {
      switched = true, switchTurn = ctx->turnCount;
      speciesIn = ctx->battlers[0].species, hpIn = ctx->battlers[0].curHP;
    }
    // The turn after the switch the player runs.
    if (switched && ctx->turnCount > switchTurn) ftest::BattleMenuPlayer::Flee(true);
  };
  Voskel *second = Party_GetVoskelBySlotIndex(SaveData_GetParty(save_), 1);
  const u32 hp = 7;
  Voskel_SetValue(second, VOSKEL_VALUE_CURRENT_HP, &hp);
  Encounter_NewVsWild(fieldSystem_, WildDTO(0));
  ASSERT_GT(RunTasks(3000), 0u) << "the battle ended";
  gAfterEachStep = nullptr;
  EXPECT_TRUE(screenSeen);
  ASSERT_TRUE(switched);
  EXPECT_EQ(speciesIn, fkit::kSpeciesMixed);
  EXPECT_EQ(hpIn, hp) << "the battler's record is the second creature's";
  EXPECT_EQ(ftest::gMenuAnswerCount[0], 0u) << "both answers given on the screens";
  EXPECT_FALSE(ftest::BattleMenuPlayer::PartyScreenOpen());
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

}  // namespace f_battle_start_test

namespace f_battle_start_test {

// The battle party screen while it counts an item's HP up on its list,
// and a window's pixel.
const BattleParty *CountingUp() {
  SysTaskManager *man = gSystem.mainTaskMgr;
  for (SysTask *t = man ? man->sentinel.next : nullptr; t && t != &man->sentinel; t = t->next)
    if (t->callback == BattlePartyTask_Tick) {
      const auto *bp = (const BattleParty *)t->param;
      const bool counting = bp->state == BATTLE_PARTY_STATE_USE_RESTORATION_ITEM;
      return counting && bp->screen == BATTLE_PARTY_SCREEN_PARTY && bp->windows ? bp : nullptr;
    }
  return nullptr;
}
u8 WindowPixel(const Window *w, u32 x, u32 y) {
  const u8 *p = (const u8 *)w->pixels;
  const u8 b = p[((y / 8) * w->width + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
  return x % 2 ? b >> 4 : b & 0xF;
}

// A potion from the bag screen, through the game: Bag on the battle menu,
// the potion in the first pocket, Use, then the creature on the party
// screen. On a reserve creature its HP bar on the list counts up to the
// new HP and the reply (item, pocket, party index + 1) follows; on the
// creature in battle its health box counts up to the new HP first. Either way the creature has the potion's HP and the
// bag one potion fewer.
TEST_F(BattleStart, APotionFromTheBagHealsTheCreatureChosenOnThePartyScreen) {
  UseKitFile(PathOf(1).c_str());
  for (u32 index : {1u, 0u}) {
    SCOPED_TRACE(index ? "a reserve creature" : "the creature in battle");
    PlayerParty("AA");
    Voskel *target = Party_GetVoskelBySlotIndex(SaveData_GetParty(save_), (s32)index);
    const u32 hp = 2;
    Voskel_SetValue(target, VOSKEL_VALUE_CURRENT_HP, &hp);
    Bag *bag = SaveData_GetBag(save_);
    Bag_TryAddItem(bag, (u16)fkit::kKitPotion, 2, HEAP_FIELD);
    const u32 potions = Bag_GetItemQuantity(bag, (u16)fkit::kKitPotion, HEAP_FIELD);
    const u32 reply = fkit::kKitPotion | (index + 1) << 24;
    const ftest::RunningBattleAnswers answers{2, reply};
    u32 chosen = 0, boxHP = 0, turn = 99;
    std::vector<u32> bar;  // the target's HP bar on the list, each length it showed
    gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
      if (const BattleParty *bp = CountingUp(); bp && index < bp->numWindows) {
        const Window *w = &bp->windows[index];
        u32 length = 0;
        while (length < 48 && WindowPixel(w, 64 + length, 26)) length++;
        if (bar.empty() || bar.back() != length) bar.push_back(length);
      }
      if (ctx->controlState == BCS_CALC_TURN_ORDER && turn == 99) {
        chosen = ctx->actions[0].choice, turn = ctx->turnCount;
        boxHP = (u32)BattlerData_GetHealthBox(sys->battlers[0])->curHP;
      }
      if (turn != 99 && ctx->turnCount > turn) ftest::BattleMenuPlayer::Flee(true);
    };
    Encounter_NewVsWild(fieldSystem_, WildDTO(0));
    ASSERT_GT(RunTasks(3000), 0u) << "the battle ended";
    ftest::BattleMenuPlayer::Flee(false);
    gAfterEachStep = nullptr;
    EXPECT_EQ(chosen, reply);
    const u32 healed = std::min(hp + fkit::kKitPotionHP, Voskel_GetValue(target, VOSKEL_VALUE_MAX_HP, nullptr));
    ASSERT_GT(healed, hp);
    EXPECT_EQ(Voskel_GetValue(target, VOSKEL_VALUE_CURRENT_HP, nullptr), healed);
    if (index == 0) {
      EXPECT_EQ(boxHP, healed) << "the health box counted up";
    } else {
      const u32 maxHP = Voskel_GetValue(target, VOSKEL_VALUE_MAX_HP, nullptr);
      ASSERT_FALSE(bar.empty());
      EXPECT_EQ(bar.front(), App_PixelCount(hp, maxHP, 48));
      EXPECT_EQ(bar.back(), App_PixelCount(healed, maxHP, 48));
      EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end())) << "the list's bar counted up";
      EXPECT_GT(bar.size(), 2u) << "in steps";
    }
    EXPECT_EQ(Bag_GetItemQuantity(bag, (u16)fkit::kKitPotion, HEAP_FIELD), potions - 1);
    EXPECT_FALSE(ftest::BattleMenuPlayer::PartyScreenOpen());
  }
}

}  // namespace f_battle_start_test
