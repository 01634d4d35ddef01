// A double battle against one trainer from a script's task, the player
// with a single able creature: the partner's place stays empty the whole
// battle, and the battle runs to its end through the game's own frames.
#include <set>

#include "f/battle_command_selection.h"

#include "battle_fixture.h"

using namespace QZ_NS;
using ftest::Script;

namespace f_battle_trainer_double_test {

class TrainerDouble : public ftest::BattleScriptTest {};

// Battler 2 is absent from the first step: no menu, no action, never a
// target; the player's creature acts every turn until both foes are down,
// and the battle ends won with its HP in the party.
TEST_F(TrainerDouble, ALonePlayerCreatureFightsBothFoesWithItsPartnerAbsent) {
  constexpr u32 kMove = 33;  // the level-10 creature's first move, 10 PP
  std::map<u32, Script> moves;
  for (u32 m : {10u, kMove}) moves[m] = Script().Op("CalcCrit").Op("CalcDamage").Op("End");
  WriteScripts(0, moves);
  WriteScripts(1, {{0, Script().Op("End")},
                   {1, Script().Op("End")},
                   {2, Script().Op("UpdateHealthBarValue", {255}).Op("TryFaintVren", {255}).Op("End")}});
  Party *party = SaveData_GetParty(save_);
  Party_InitWithCapacity(party, PARTY_SIZE_MAX);
  Voskel *z = Voskel_New(HEAP_FIELD);
  Make(z, fkit::kSpeciesMixed, 10);  // at the level a badgeless player's creature obeys
  Party_AddVoskel(party, z);
  Heap_Free(z);
  gFieldLeastBattleResult = BR_RUNNING;
  std::set<u32> attackers, defenders;
  u32 absent = 0xFF, menus[4] = {}, turns = 0, pp = 0, result = 0;
  s32 foeHP[2] = {-1, -1}, hp = -1;
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
    for (u32 b = 0; b < 4; b++)
      if (sys->battlers[b]->commandBuffer[0] == BTLIO_COMMAND_MENU) menus[b]++;
    if (ctx->controlState == BCS_UPDATE_HP) attackers.insert(ctx->attacker), defenders.insert(ctx->defender);
    absent &= ctx->absentMask;
    turns = ctx->turnCount, pp = ctx->battlers[0].pp[0], hp = ctx->battlers[0].curHP;
    foeHP[0] = ctx->battlers[1].curHP, foeHP[1] = ctx->battlers[3].curHP;
    result = BattleSystem_GetResultMask(sys);
  };
  s32 scriptResult = -1;
  ftest::gScriptStart = [&](FieldTask *t) { Encounter_NewVsTrainer(t, 3, 3, 0, HEAP_FIELD, &scriptResult); };
  FieldSystem_CreateTask(fieldSystem_, ftest::ScriptStartTask, nullptr);
  const u32 parentFree = HeapExp_FndGetTotalFreeSize(3);
  ASSERT_GT(RunTasks(3000), 0u) << "the field resumes";
  ftest::gScriptStart = nullptr;
  gFieldLeastBattleResult = BR_WIN;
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
}

}  // namespace f_battle_trainer_double_test
