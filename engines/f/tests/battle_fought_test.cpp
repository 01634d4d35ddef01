// Battles fought to their end through the field's start and the game's own
// frames: a double battle against one trainer, the player with a single
// able creature, its partner's place empty the whole battle; a wild battle
// whose first move's script does not fit; one on the kit's own scripts.
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>
#include <string>
#include <tuple>

#include "f/battle_command_selection.h"
#include "f/battle_message.h"
#include "f/battle_subscreen.h"
#include "f/battler_tasks.h"
#include "f/move_table.h"
#include "f/palette.h"
#include "f/services.h"
#include "f/species_data.h"
#include "f/sys_task.h"
#include "f/voskel_moves.h"

#include "battle_fixture.h"
#include "gx/gx_hw.h"
#include "shown_objects.h"

using namespace QZ_NS;
using ftest::Script;

namespace f_storage_box_test {
extern std::vector<u16> gEffects;
}  // namespace f_storage_box_test

namespace f_wild_encounter_road_test {
extern std::function<void(const QZ_NS::BattleMessage &)> gPrintWatch;
}  // namespace f_wild_encounter_road_test

namespace f_battle_fought_test {
// Sees each creature's cry as it enters: species, pan.
std::function<void(u32, u32)> gCryWatch;
// Sees each command noted outstanding ('e'), each freed ('d') and each
// done sent ('c'), by battler and command.
std::function<void(char, u32, u32)> gChannelWatch;
}  // namespace f_battle_fought_test

extern "C" {
void __real__ZN3kov19BattleIO_EnqueueValEPNS_13BattleContextEjjj(BattleContext *, u32, u32, u32);
void __real__ZN3kov19BattleIO_DequeueValEPNS_13BattleContextEjjj(BattleContext *, u32, u32, u32);
void __real__ZN3kov33BattleController_EmitClearCommandEPNS_12BattleSystemEjj(BattleSystem *, u32, u32);
void __wrap__ZN3kov19BattleIO_EnqueueValEPNS_13BattleContextEjjj(BattleContext *ctx, u32 client, u32 b, u32 command) {
  if (f_battle_fought_test::gChannelWatch) f_battle_fought_test::gChannelWatch('e', b, command);
  __real__ZN3kov19BattleIO_EnqueueValEPNS_13BattleContextEjjj(ctx, client, b, command);
}
void __wrap__ZN3kov19BattleIO_DequeueValEPNS_13BattleContextEjjj(BattleContext *ctx, u32 client, u32 b, u32 command) {
  if (f_battle_fought_test::gChannelWatch) f_battle_fought_test::gChannelWatch('d', b, command);
  __real__ZN3kov19BattleIO_DequeueValEPNS_13BattleContextEjjj(ctx, client, b, command);
}
void __wrap__ZN3kov33BattleController_EmitClearCommandEPNS_12BattleSystemEjj(BattleSystem *sys, u32 b, u32 command) {
  if (f_battle_fought_test::gChannelWatch) f_battle_fought_test::gChannelWatch('c', b, command);
  __real__ZN3kov33BattleController_EmitClearCommandEPNS_12BattleSystemEjj(sys, b, command);
}
}

extern "C" void __real__ZN3kov22Species_PlayDelayedCryEPKNS_11TislouthCryEjthjjijh(const TislouthCry *, u32, u16, u8,
                                                                                     u32, u32, BOOL, u32, u8);
extern "C" void __wrap__ZN3kov22Species_PlayDelayedCryEPKNS_11TislouthCryEjthjjijh(const TislouthCry *cry, u32 mode,
                                                                                     u16 species, u8 form, u32 pan,
                                                                                     u32 volume, BOOL useDefault,
                                                                                     u32 heapId, u8 delay) {
  if (f_battle_fought_test::gCryWatch) f_battle_fought_test::gCryWatch(species, pan);
  __real__ZN3kov22Species_PlayDelayedCryEPKNS_11TislouthCryEjthjjijh(cry, mode, species, form, pan, volume, useDefault,
                                                                     heapId, delay);
}

namespace f_battle_fought_test {
using f_battle_fought_test::gChannelWatch;

class FoughtBattle : public ftest::BattleScriptTest {
 protected:
  // The player's party: one creature of the first kind at level 10, the
  // level a badgeless player's creature obeys at; its moves are 33, 45, 22
  // and 73.
  Party *LoneCreature() { return OneCreatureParty(10); }
  static void HitScripts(std::initializer_list<u32> moves) {
    std::map<u32, Script> members;
    for (u32 m : moves) members[m] = Script().Op("CalcCrit").Op("CalcDamage").Op("End");
    WriteScripts(0, members);
  }
  // The subscripts a hit calls: a hit that empties the HP faints.
  static void HitSubscripts() {
    WriteScripts(1, {{0, Script().Op("End")},
                     {1, Script().Op("End")},
                     {2, Script().Op("UpdateHealthBarValue", {255}).Op("TryFaintVren", {255}).Op("End")}});
  }
  // A wild battle on the kit's own scripts: the lone creature made strong
  // (300 HP, `attack`, the fastest) against a level-5 foe of the second
  // kind (its one move is 10) with `foeHP` when given. The battle runs
  // until its own end.
  FieldBattleDTO *KitWildBattle(u32 attack, u32 foeHP) {
    for (u32 a : {0u, 1u, 30u}) UseKitFile(PathOf(a).c_str());
    Voskel *lead = Party_GetVoskelBySlotIndex(LoneCreature(), 0);
    for (auto [value, v] : {std::pair<int, u32>{VOSKEL_VALUE_MAX_HP, 300}, {VOSKEL_VALUE_CURRENT_HP, 300},
                            {VOSKEL_VALUE_ATTACK, attack}, {VOSKEL_VALUE_SPEED, 99}})
      Voskel_SetValue(lead, value, &v);
    FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, 0);
    FieldBattleDTO_Init(dto, fieldSystem_);
    Voskel *z = Voskel_New(HEAP_FIELD);
    Make(z, fkit::kSpeciesMale, 5);
    for (int value : {VOSKEL_VALUE_MAX_HP, VOSKEL_VALUE_CURRENT_HP})
      if (foeHP) Voskel_SetValue(z, value, &foeHP);
    Party_AddVoskel(dto->parties[1], z);
    Heap_Free(z);
    return dto;
  }
  static void Answer(u32 b, std::initializer_list<u32> answers) {
    for (u32 a : answers) {
      if (ftest::gMenuAnswerCount[b] >= ftest::kMenuAnswers) {
        ADD_FAILURE() << "more answers than the queue holds";
        return;
      }
      ftest::gMenuAnswers[b][ftest::gMenuAnswerCount[b]++] = a;
    }
  }
};

// The kit's wild battle from the field through the battlers' channel:
// every command the battle sends reaches its battler, is dispatched and
// reported done exactly once; the player's fights reach the battle as its
// answers; nothing is left outstanding when the field resumes.
TEST_F(FoughtBattle, EveryCommandOfAWildBattleIsReportedDoneOnce) {
  FieldBattleDTO *dto = KitWildBattle(200, 0);
  for (int use = 0; use < 8; use++) Answer(0, {1, 3});
  std::map<std::pair<u32, u32>, int> outstanding;
  u32 sent = 0, dones = 0, fights = 0;
  bool neverBelowZero = true;
  gChannelWatch = [&](char what, u32 battler, u32 command) {
    int &n = outstanding[{battler, command}];
    if (what == 'e') n++, sent++;
    if (what == 'd') neverBelowZero &= --n >= 0;
    if (what == 'c') dones++;
  };
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *, BattleContext *ctx, int) {
    if (ctx->controlState == BCS_FIGHT_COMMAND && ctx->actions[0].input == 1) fights++;
  };
  Encounter_NewVsWild(fieldSystem_, dto);
  const u32 frames = RunTasks(3000);
  gChannelWatch = nullptr;
  ASSERT_GT(frames, 0u) << "the field resumes";
  EXPECT_GT(sent, 10u);
  EXPECT_EQ(dones, sent) << "one done a command";
  EXPECT_TRUE(neverBelowZero) << "no done for a command not sent";
  for (const auto &[key, n] : outstanding) EXPECT_EQ(n, 0) << "battler " << key.first << " command " << key.second;
  EXPECT_GT(fights, 0u) << "the player's answer reached the battle";
}

// Battler 2 is absent from the first step: no menu, no action, never a
// target; the player's creature acts every turn until both foes are down,
// and the battle ends won with its HP in the party. At its first command
// menu the lower screen shows the trainer's row of six balls beside the
// player's, on the foe's own tiles.
TEST_F(FoughtBattle, ALonePlayerCreatureFightsBothFoesWithItsPartnerAbsent) {
  HitScripts({10, 33});
  HitSubscripts();
  UseKitFile(PathOf(27).c_str());
  Party *party = LoneCreature();
  std::vector<ftest::ShownObject> atMenu;
  std::set<u32> attackers, defenders;
  u32 absent = 0xFF, menus[4] = {}, turns = 0, pp = 0, result = 0;
  s32 foeHP[2] = {-1, -1}, hp = -1;
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
    // A command menu sent in this step waits for its done.
    for (u32 b = 0; b < 4; b++)
      for (u8 slot : ctx->ioQueue[0][b]) menus[b] += slot == BTLIO_COMMAND_MENU;
    if (ctx->controlState == BCS_UPDATE_HP) attackers.insert(ctx->attacker), defenders.insert(ctx->defender);
    absent &= ctx->absentMask;
    turns = ctx->turnCount, pp = ctx->battlers[0].pp[0], hp = ctx->battlers[0].curHP;
    foeHP[0] = ctx->battlers[1].curHP, foeHP[1] = ctx->battlers[3].curHP;
    result = BattleSystem_GetResultMask(sys);
    if (atMenu.empty() && ftest::BattleMenuPlayer::Waits() && sys->touchScreen &&
        sys->touchScreen->currentMenu != BATTLE_MENU_NONE && BattleSubscreen_IsReady(sys->touchScreen))
      atMenu = ftest::ShownObjectsOf(s_HW_DB_OAM);
  };
  s32 scriptResult = -1;
  ftest::gScriptStart = [&](FieldTask *t) { Encounter_NewVsTrainer(t, 3, 3, 0, HEAP_FIELD, &scriptResult); };
  FieldSystem_CreateTask(fieldSystem_, ftest::ScriptStartTask, nullptr);
  const u32 parentFree = HeapExp_FndGetTotalFreeSize(3);
  ASSERT_GT(RunTasks(3000), 0u) << "the field resumes";
  ftest::gScriptStart = nullptr;
  EXPECT_EQ(absent & 0x4u, 0x4u) << "absent from the first step to the last";
  EXPECT_EQ(menus[2], 0u);
  EXPECT_GE(menus[0], turns);
  EXPECT_EQ(attackers, (std::set<u32>{0, 1, 3}));
  EXPECT_EQ(defenders.count(2), 0u);
  EXPECT_EQ(foeHP[0], 0);
  EXPECT_EQ(foeHP[1], 0);
  EXPECT_GE(turns, 2u);
  EXPECT_EQ(pp, 10 - (turns + 1)) << "the player's creature used its move every turn, the last one's too";
  EXPECT_EQ(result, BR_WIN);
  EXPECT_EQ(scriptResult, 1);
  EXPECT_EQ((s32)Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 0), VOSKEL_VALUE_CURRENT_HP, nullptr), hp);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(3), parentFree) << "the battle heap destroyed";
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
  ASSERT_FALSE(atMenu.empty());
  const ftest::ShownObject *own = ftest::ObjectAt(atMenu, 12, 13);
  ASSERT_NE(own, nullptr) << "the player's first ball";
  const u32 ownSheet = own->name - 1;  // the healthy lead's ball shows the sheet's second cell
  for (s32 i = 0; i < 6; i++) {
    const ftest::ShownObject *foe = ftest::ObjectAt(atMenu, 246 - 12 * i, 9);
    EXPECT_NE(foe, nullptr) << "the trainer's ball " << i;
    if (foe) {
      EXPECT_TRUE(foe->name < ownSheet || foe->name >= ownSheet + fkit::kBallCells) << "the foe's own sheet";
    }
  }
}

// The player's first move is a member of 1600 bytes: it loads nothing, says
// so in one line, and the turn goes on with the foe's move; the next turns'
// move wins the battle.
TEST_F(FoughtBattle, AMoveWhoseScriptDoesNotFitEndsAtOnceAndTheTurnGoesOn) {
  std::vector<romfix::Bytes> members(34);
  members[10] = members[22] = Script().Op("CalcCrit").Op("CalcDamage").Op("End").Bytes();
  members[33] = Script().Op("CalcCrit").Op("CalcDamage").Op("End").Bytes();
  members[33].resize(1600);
  ASSERT_TRUE(romfix::WriteFile(PathOf(0), romfix::Varc(members)));
  HitSubscripts();
  LoneCreature();
  // Fight with the first slot, then with the third, four times.
  Answer(0, {1, 1, 1, 3, 1, 3, 1, 3, 1, 3});
  FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, 0);
  FieldBattleDTO_Init(dto, fieldSystem_);
  Voskel *z = Voskel_New(HEAP_FIELD);
  Make(z, fkit::kSpeciesMale, 5);
  for (u32 slot = 1; slot < 4; slot++) Voskel_SetMoveSlot(z, 0, slot);  // its one move is 10
  Party_AddVoskel(dto->parties[1], z);
  Heap_Free(z);
  struct Turn {
    s32 hp, foeHP;
    u32 pp[4];
  };
  std::vector<Turn> turns;
  u32 result = 0;
  std::vector<u32> moves;
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
    if (ctx->controlState == BCS_INIT_COMMAND_SELECTION && turns.size() <= ctx->turnCount) {
      const BattleVren &v = ctx->battlers[0];
      turns.push_back({v.curHP, ctx->battlers[1].curHP, {v.pp[0], v.pp[1], v.pp[2], v.pp[3]}});
    }
    if (ctx->controlState == BCS_TRY_MOVE && (moves.empty() || moves.back() != ctx->attacker * 1000 + ctx->moveCurrent))
      moves.push_back(ctx->attacker * 1000 + ctx->moveCurrent);
    result = BattleSystem_GetResultMask(sys);
  };
  testing::internal::CaptureStderr();
  Encounter_NewVsWild(fieldSystem_, dto);
  const u32 frames = RunTasks(3000);
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_GT(frames, 0u) << "the field resumes";
  const std::string line = "battle script archive 0, member 33: is 1600 bytes or more";
  const size_t at = err.find(line);
  EXPECT_NE(at, std::string::npos) << err;
  EXPECT_EQ(err.find(line, at + 1), std::string::npos) << "one line";
  ASSERT_GE(turns.size(), 2u);
  EXPECT_EQ(turns[1].foeHP, turns[0].foeHP) << "the move did nothing";
  EXPECT_LT(turns[1].hp, turns[0].hp) << "the foe's move in the same turn";
  EXPECT_EQ(turns[1].pp[0] + 1, turns[0].pp[0]) << "the move was used";
  ASSERT_GE(moves.size(), 4u);
  EXPECT_EQ(std::vector<u32>(moves.begin(), moves.begin() + 4), (std::vector<u32>{33, 1010, 22, 1010}));
  EXPECT_EQ(result, BR_WIN);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

// A wild battle on the kit's own scripts: the player's third move strikes
// twice a use, each strike its own hit with its own HP update, unless the
// first one fainted the foe; the battle ends won.
TEST_F(FoughtBattle, TheKitsTwiceStrikingMoveHitsTwiceAUse) {
  // A foe that takes a few strikes.
  FieldBattleDTO *dto = KitWildBattle(60, 100);
  for (int use = 0; use < 8; use++) Answer(0, {1, 3});
  // The player's strikes, by turn: the foe's HP before each and its damage.
  std::map<u32, std::vector<std::pair<s32, s32>>> strikes;
  u32 result = 0;
  bool inHit = false;
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
    const bool hit = ctx->controlState == BCS_UPDATE_HP;
    if (hit && !inHit && ctx->attacker == 0) {
      EXPECT_EQ(ctx->moveCurrent, fkit::kKitTwiceStrikingMove);
      strikes[ctx->turnCount].push_back({ctx->battlers[1].curHP, ctx->damage});
    }
    inHit = hit;
    result = BattleSystem_GetResultMask(sys);
  };
  Encounter_NewVsWild(fieldSystem_, dto);
  ASSERT_GT(RunTasks(3000), 0u) << "the field resumes";
  ASSERT_GE(strikes.size(), 2u);
  s32 hp = 100;
  for (const auto &[turn, each] : strikes) {
    const bool last = turn == strikes.rbegin()->first;
    if (!last || each.front().first + each.front().second > 0) {
      EXPECT_EQ(each.size(), fkit::kKitTwiceStrikingHits) << "turn " << turn;
    }
    for (const auto &[before, damage] : each) {
      EXPECT_EQ(before, hp) << "turn " << turn << ": the strike before took its damage";
      EXPECT_LT(damage, 0) << "turn " << turn;
      hp = std::max(0, before + damage);
    }
  }
  EXPECT_EQ(hp, 0) << "the last strike fainted the foe";
  EXPECT_EQ(result, BR_WIN);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

// A wild battle on the kit's own scripts: the player's first move lowers
// the foe's Attack a stage a use and takes no HP, until the stage is at
// its floor; then the twice-striking move wins.
TEST_F(FoughtBattle, TheKitsAttackLoweringMoveLowersTheFoesAttackAStageAUse) {
  FieldBattleDTO *dto = KitWildBattle(200, 0);
  for (int use = 0; use < 7; use++) Answer(0, {1, 1});
  for (int use = 0; use < 8; use++) Answer(0, {1, 3});
  // The foe's Attack stage and HP as each turn's menus open.
  std::vector<std::pair<s32, s32>> turns;
  u32 result = 0;
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
    if (ctx->controlState == BCS_INIT_COMMAND_SELECTION && turns.size() <= ctx->turnCount)
      turns.push_back({ctx->battlers[1].statStages[1], ctx->battlers[1].curHP});
    result = BattleSystem_GetResultMask(sys);
  };
  Encounter_NewVsWild(fieldSystem_, dto);
  ASSERT_GT(RunTasks(3000), 0u) << "the field resumes";
  ASSERT_GE(turns.size(), 8u);
  for (size_t t = 0; t < 8; t++) {
    EXPECT_EQ(turns[t].first, std::max<s32>(0, 6 - (s32)t)) << "turn " << t;
    EXPECT_EQ(turns[t].second, turns[0].second) << "turn " << t << ": no HP taken";
  }
  EXPECT_EQ(result, BR_WIN);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}


// The kit's wild battle from the field: the battlers' side says the
// battle's lines as the battle asks for them: the foe's appearance (969,
// naming the foe), the player's creature sent out (979), the command and
// move menus' prompt (921, naming the lead), then the battle's own
// messages, without the link's wait notice (923); each line's command is done once its printer is
// over.
TEST_F(FoughtBattle, TheWildBattlesLinesArePrintedInTheirOrder) {
  FieldBattleDTO *dto = KitWildBattle(200, 0);
  for (int use = 0; use < 8; use++) Answer(0, {1, 3});
  std::vector<std::tuple<u32, u32, s32>> lines;
  f_wild_encounter_road_test::gPrintWatch = [&](const BattleMessage &m) {
    lines.push_back({m.messageId, m.tagByte, m.args[0]});
  };
  Encounter_NewVsWild(fieldSystem_, dto);
  const u32 frames = RunTasks(3000);
  f_wild_encounter_road_test::gPrintWatch = nullptr;
  ASSERT_GT(frames, 0u) << "the field resumes";
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], std::make_tuple(969u, 30u, 1)) << "the foe appears";
  EXPECT_EQ(lines[1], std::make_tuple(979u, 2u, 0)) << "the player's lead, party slot 0";
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[2], std::make_tuple(921u, 2u, 0)) << "the command menu's prompt, naming the lead";
  EXPECT_EQ(lines[3], std::make_tuple(921u, 2u, 0)) << "the move menu's";
  for (const auto &line : lines) EXPECT_NE(std::get<0>(line), 923u) << "no link's wait notice in a wild battle";
}

// The kit's wild battle from the field opens with its intro: the first
// flash's sound in the intro's first frame, the second's 22 frames later;
// the lower screen dark, brightening a grey level a frame from frame 10 to
// white on frame 25, faded back to its own colours from frame 28;
// the battle does not wait for it (its set-up command is done at once),
// and the intro's own record is back in the battle heap before the end.
TEST_F(FoughtBattle, TheWildBattleOpensWithItsIntro) {
  FieldBattleDTO *dto = KitWildBattle(200, 0);
  for (int use = 0; use < 8; use++) Answer(0, {1, 3});
  // The game's frames, counted by a task of its own; the effects as they
  // start, by frame.
  struct Seen {
    u32 frame = 0;
    size_t effects = 0;
    std::vector<std::pair<u16, u32>> sounds;
    std::map<u32, u16> lower;  // the lower screen's first colour, by frame
  } seen;
  SysTask *counter = SysTask_Start(
      [](SysTask *, void *p) {
        auto *s = (Seen *)p;
        s->frame++;
        auto &all = f_storage_box_test::gEffects;
        for (; s->effects < all.size(); s->effects++) s->sounds.push_back({all[s->effects], s->frame});
      },
      &seen, 0);
  // The lower screen's first colour as the battle's frame has it.
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *, int) {
    auto *palettes = (PaletteData *)BattleSystem_GetPaletteData(sys);
    const u16 *lower = palettes ? PaletteData_GetFadedBuffer(palettes, PLTTBUF_SUB_BG) : nullptr;
    if (lower) seen.lower[seen.frame] = lower[0];
  };
  u32 doneAt = 0;
  gChannelWatch = [&](char what, u32, u32 command) {
    if (what == 'c' && command == 1 && !doneAt) doneAt = seen.frame + 1;
  };
  f_storage_box_test::gEffects.clear();
  Encounter_NewVsWild(fieldSystem_, dto);
  const u32 frames = RunTasks(3000);
  gChannelWatch = nullptr;
  SysTask_Done(counter);
  ASSERT_GT(frames, 0u) << "the field resumes";
  std::vector<u32> first, second;
  for (auto [effect, frame] : seen.sounds) {
    if (effect == 2127) first.push_back(frame);
    if (effect == 2128) second.push_back(frame);
  }
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0] - first[0], 22u);
  EXPECT_NE(doneAt, 0u);
  EXPECT_LE(doneAt, first[0] + 1) << "the set-up command is done without waiting for the intro";
  // The intro's frame n as the battle's step saw the lower screen.
  auto lower = [&](u32 n) { return seen.lower.count(first[0] + n - 2) ? (s32)seen.lower[first[0] + n - 2] : -1; };
  for (u32 n = 1; n < 10; n++) EXPECT_EQ(lower(n), 0) << "frame " << n << ": dark until frame 10";
  for (u32 n = 10; n <= 25; n++) {
    const s32 c = (s32)(n - 9) * 31 / 16;
    EXPECT_EQ(lower(n), c | c << 5 | c << 10) << "frame " << n << ": grey level " << n - 9;
  }
  EXPECT_EQ(lower(27), 0x7FFF) << "white until the fade back";
  EXPECT_LT(lower(30), 0x7FFF) << "fading back from frame 28";
  EXPECT_EQ(lower(40), 0) << "the lower screen's own colours";
}


// The kit's wild battle from the field: the foe slides in with its side's
// ground, starting on the 28th frame of its command and moving 8 pixels a
// frame from x -64 to its place at 192 (32 frames); it cries as it lands,
// panned to the foe's side, and its command is done once it has settled.
TEST_F(FoughtBattle, TheWildFoeSlidesInAndCriesAsItLands) {
  FieldBattleDTO *dto = KitWildBattle(200, 0);
  for (int use = 0; use < 8; use++) Answer(0, {1, 3});
  struct Seen {
    u32 frame = 0;
  } seen;
  SysTask *counter = SysTask_Start([](SysTask *, void *p) { ((Seen *)p)->frame++; }, &seen, 0);
  u32 sentAt = 0, doneAt = 0;
  std::vector<std::pair<u32, u32>> cries;  // pan, frame
  gChannelWatch = [&](char what, u32 battler, u32 command) {
    if (battler != 1 || command != 2) return;
    if (what == 'e' && !sentAt) sentAt = seen.frame;
    if (what == 'c' && !doneAt) doneAt = seen.frame;
  };
  gCryWatch = [&](u32, u32 pan) { cries.push_back({pan, seen.frame}); };
  Encounter_NewVsWild(fieldSystem_, dto);
  const u32 frames = RunTasks(3000);
  gChannelWatch = nullptr;
  gCryWatch = nullptr;
  SysTask_Done(counter);
  ASSERT_GT(frames, 0u) << "the field resumes";
  ASSERT_FALSE(cries.empty());
  EXPECT_EQ(cries[0].first, 117u) << "from the foe's side";
  EXPECT_EQ(cries[0].second - sentAt, 27u + 32u);
  EXPECT_EQ(doneAt - cries[0].second, 1u) << "done once settled";
}


// The kit's double battle against a trainer from the field: both sides'
// trainers slide in with their ground (one trainer a side: the first
// creature's battler has it), taking the slide's frames; the foe is
// announced and each trainer slides off letting its creatures' balls go;
// the foe's lead line names both its creatures, the player's its own.
TEST_F(FoughtBattle, ATrainerBattleOpensWithTheTrainersSlidingIn) {
  // The kit's own scripts, the lone creature made strong enough to win.
  for (u32 a : {0u, 1u, 30u}) UseKitFile(PathOf(a).c_str());
  Voskel *lead = Party_GetVoskelBySlotIndex(LoneCreature(), 0);
  for (auto [value, v] : {std::pair<int, u32>{VOSKEL_VALUE_MAX_HP, 300}, {VOSKEL_VALUE_CURRENT_HP, 300},
                          {VOSKEL_VALUE_ATTACK, 200}, {VOSKEL_VALUE_SPEED, 99}})
    Voskel_SetValue(lead, value, &v);
  for (int use = 0; use < 16; use++) Answer(0, {1, 3});
  struct Seen {
    u32 frame = 0;
  } seen;
  SysTask *counter = SysTask_Start([](SysTask *, void *p) { ((Seen *)p)->frame++; }, &seen, 0);
  std::map<std::pair<u32, u32>, std::pair<u32, u32>> spans;  // battler, command: sent, done
  gChannelWatch = [&](char what, u32 battler, u32 command) {
    if (command != 8 && command != 9) return;
    auto &span = spans[{battler, command}];
    if (what == 'e' && !span.first) span.first = seen.frame + 1;
    if (what == 'c' && !span.second) span.second = seen.frame + 1;
  };
  std::vector<std::pair<u32, u32>> lines;
  f_wild_encounter_road_test::gPrintWatch = [&](const BattleMessage &m) { lines.push_back({m.messageId, m.tagByte}); };
  // The opening is what is watched: the battle is ended once the turns
  // have begun.
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *, BattleContext *ctx, int) {
    if (seen.frame < 400 || ctx->controlState == BCS_END_FIGHT) return;
    ctx->resultHandled = 1, ctx->controlState = BCS_END_FIGHT;
  };
  s32 scriptResult = -1;
  ftest::gScriptStart = [&](FieldTask *t) { Encounter_NewVsTrainer(t, 3, 3, 0, HEAP_FIELD, &scriptResult); };
  FieldSystem_CreateTask(fieldSystem_, ftest::ScriptStartTask, nullptr);
  const u32 frames = RunTasks(3000);
  ftest::gScriptStart = nullptr;
  gChannelWatch = nullptr;
  f_wild_encounter_road_test::gPrintWatch = nullptr;
  SysTask_Done(counter);
  ASSERT_GT(frames, 0u) << "the field resumes";
  std::set<u32> entered, thrown;
  for (const auto &[key, span] : spans) {
    EXPECT_NE(span.second, 0u) << "battler " << key.first << " command " << key.second << " done";
    if (key.second == 8) {
      entered.insert(key.first);
      EXPECT_GE(span.second - span.first, 28u) << "battler " << key.first << ": the slide takes its frames";
    } else {
      thrown.insert(key.first);
    }
  }
  EXPECT_EQ(entered.size(), 2u) << "one trainer a side";
  EXPECT_EQ(thrown, entered);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], (std::pair<u32, u32>{969, 30})) << "the foe announced";
  EXPECT_EQ(lines[1], (std::pair<u32, u32>{973, 57})) << "the foe's lead, both named";
  EXPECT_EQ(lines[2], (std::pair<u32, u32>{978, 9})) << "the player's two";
}

}  // namespace f_battle_fought_test

namespace f_battle_fought_test {

// The kit's wild battle from the field answered on the lower screen's
// buttons: the command menu slides in, Fight opens the move menu, the move
// touched there is the one the battle uses, and the battle goes on to its
// end.
TEST_F(FoughtBattle, FightThenAMoveTouchedOnTheLowerScreenIsTheMoveTheBattleUses) {
  FieldBattleDTO *dto = KitWildBattle(200, 0);
  Answer(0, {1, 3});
  std::vector<int> menus;
  u32 slot = 9, move = 0, wanted = 0, result = 0;
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
    const int menu = sys->touchScreen ? sys->touchScreen->currentMenu : -1;
    if (menus.empty() || menus.back() != menu) menus.push_back(menu);
    if (ctx->controlState == BCS_CALC_TURN_ORDER && slot == 9)
      slot = ctx->chosenSlot[0], move = ctx->chosenMove[0], wanted = ctx->battlers[0].moves[2];
    result = BattleSystem_GetResultMask(sys);
  };
  Encounter_NewVsWild(fieldSystem_, dto);
  ASSERT_GT(RunTasks(3000), 0u) << "the field resumes";
  const std::vector<int> first = {BATTLE_MENU_ACTION_SLIDE, BATTLE_MENU_MOVES};
  EXPECT_NE(std::search(menus.begin(), menus.end(), first.begin(), first.end()), menus.end())
      << "the command menu, then the move menu";
  EXPECT_EQ(slot, 2u) << "the third button";
  EXPECT_EQ(move, wanted);
  EXPECT_NE(move, 0u);
  EXPECT_EQ(result, BR_WIN);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

// Run touched on the command menu escapes the kit's wild battle (the lead
// is the faster) in its first turn, with no move menu opened and the foe
// untouched.
TEST_F(FoughtBattle, RunTouchedOnTheLowerScreenEscapesTheWildBattle) {
  FieldBattleDTO *dto = KitWildBattle(200, 0);
  Answer(0, {4});
  bool moveMenu = false, fled = false;
  u32 turns = 9;
  s32 foeHP = -1, foeMax = 0;
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
    moveMenu |= sys->touchScreen && sys->touchScreen->currentMenu == BATTLE_MENU_MOVES;
    fled |= ctx->controlState == BCS_FLEE_COMMAND && ctx->actions[0].state == BCS_FLEE_COMMAND;
    turns = ctx->turnCount, foeHP = ctx->battlers[1].curHP, foeMax = ctx->battlers[1].maxHP;
  };
  Encounter_NewVsWild(fieldSystem_, dto);
  ASSERT_GT(RunTasks(3000), 0u) << "the field resumes";
  EXPECT_TRUE(fled);
  EXPECT_FALSE(moveMenu);
  EXPECT_EQ(turns, 0u);
  EXPECT_EQ(foeHP, foeMax);
  EXPECT_TRUE(fieldSystem_->runningFieldMap);
}

// The command menu the player answers in the kit's wild battle from the
// field holds the lead's moves, PP and HP, its party's balls (the fainted
// second member's without experience) and the foe's ball; the lower
// screen takes the experience.
TEST_F(FoughtBattle, TheCommandMenuHoldsTheLeadsMovesAndBothSidesBalls) {
  FieldBattleDTO *dto = KitWildBattle(200, 0);
  Party *party = dto->parties[0];
  Voskel *z = Voskel_New(HEAP_FIELD);
  Make(z, fkit::kSpeciesMixed, 10);
  const u32 none = 0;
  Voskel_SetValue(z, VOSKEL_VALUE_CURRENT_HP, &none);
  Party_AddVoskel(party, z);
  Heap_Free(z);
  Voskel *lead = Party_GetVoskelBySlotIndex(party, 0);
  // Half the way to its next level.
  const u32 species = Voskel_GetValue(lead, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 base = Voskel_GetSpeciesBaseExpAt(species, 10), next = Voskel_GetSpeciesBaseExpAt(species, 11);
  const u32 exp = base + (next - base) / 2;
  Voskel_SetValue(lead, VOSKEL_VALUE_EXPERIENCE, &exp);
  // Read before the battle: its end frees the party the lead lives in.
  u32 moves[4], pp[4], maxPP[4];
  for (u32 i = 0; i < 4; i++) {
    moves[i] = Voskel_GetValue(lead, VOSKEL_VALUE_MOVE1 + (int)i, nullptr);
    pp[i] = Voskel_GetValue(lead, VOSKEL_VALUE_PP1 + (int)i, nullptr);
    maxPP[i] = MoveTable_CalcMaxPP(moves[i], Voskel_GetValue(lead, VOSKEL_VALUE_PP_UPS1 + (int)i, nullptr));
  }
  Answer(0, {4});
  bool seen = false;
  CommandSelectionRequest request = {};
  std::vector<u8> shownExp;  // the lower screen's, under the party's first two balls
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *, int) {
    if (seen) return;
    SysTaskManager *man = gSystem.mainTaskMgr;
    for (SysTask *t = man->sentinel.next; t != &man->sentinel; t = t->next) {
      if (t->callback != Task_PlayerSetCommandSelection) continue;
      request = *(CommandSelectionRequest *)t->param;
      if (request.state < 5) return;  // the menu not shown yet
      seen = true;
      for (u32 i = 0; i < 2; i++) shownExp.push_back(sys->touchScreen->ballAnims[i].expPercent);
    }
  };
  Encounter_NewVsWild(fieldSystem_, dto);
  ASSERT_GT(RunTasks(3000), 0u) << "the field resumes";
  ASSERT_TRUE(seen) << "the player was asked";
  for (u32 i = 0; i < 4; i++) {
    EXPECT_EQ(request.moves[i], moves[i]) << i;
    EXPECT_EQ(request.pp[i], pp[i]) << i;
    EXPECT_EQ(request.maxPP[i], maxPP[i]) << i;
  }
  EXPECT_NE(request.moves[0], 0u);
  EXPECT_EQ(request.hp, 300);
  EXPECT_EQ(request.maxHP, 300);
  EXPECT_EQ(request.conditionKind, 1);
  EXPECT_EQ(std::vector<u8>(request.ownBallStatus, request.ownBallStatus + 3), (std::vector<u8>{1, 2, 0}));
  EXPECT_EQ(request.expPercent[1], 0);
  EXPECT_EQ(std::vector<u8>(request.opponentBallStatus, request.opponentBallStatus + 2), (std::vector<u8>{1, 0}));
  EXPECT_EQ(request.disabledBattlers & 3, 0) << "both battlers choose";
  const u8 half = (u8)((next - base) / 2 * 100 / (next - base));
  EXPECT_GE(half, 49u);
  EXPECT_EQ(request.expPercent[0], half);
  EXPECT_EQ(shownExp, (std::vector<u8>{half, 0}));
}

}  // namespace f_battle_fought_test
