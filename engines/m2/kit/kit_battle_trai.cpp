// Engine M2's kit: the trainer AI's tables, its scripts for AI flag bits 0-2
// (archive 169) and the double battle's trainer that runs all three.
#include "ai_script_builder.h"
#include "m2_kit.h"

namespace m2kit {

// The machine's sizes: a return stack of 16 (raised to the least depth),
// no registers, and the command count the machine takes from its own table.
// Level modes 0-2 compare less, greater and equal; the positive total adds
// the seven stages (attack to evasion).
void BattleTrAITables(std::vector<Table> &t) {
  Bytes init = U16s({16, 0});
  for (uint32_t v : {0u, 120u, 0u, 0u, 0u}) Add32(init, v);
  t.push_back({"tr_ai_sTrAIVMInitParam", "u16*2,ptr,u32,ptr,u32*2", init});
  t.push_back({"tr_ai_cmd_sLevelCompareTypes", "u32", Words({0, 1, 2})});
  t.push_back({"tr_ai_cmd_sStageValues", "u32", Words({1, 2, 3, 4, 5, 6, 7})});
}

// Script 0: a move without power loses 10, one that fells the defender at
// its lowest roll gains 4. Script 1: against an ally every move loses 30;
// otherwise the move that hits hardest gains 2. Script 2: moves 281 and
// 287 gain 1.
std::vector<AIScript> KitAIScripts() {
  AIScript basic, evaluate, expert;
  basic.Cmd("AIGetBasePower")
      .Cmd("AIIfEqual", {0, "weak"})
      .Cmd("AIIfCanFaint", {0, "ko"})
      .Cmd("AIEnd")
      .Label("weak")
      .Cmd("AIIncrementScore", {(uint32_t)-10})
      .Cmd("AIEnd")
      .Label("ko")
      .Cmd("AIIncrementScore", {4})
      .Cmd("AIEnd");
  evaluate.Cmd("AIIfTargetIsAlly", {"ally"})
      .Cmd("AIGetHighestDamagingMove", {0})
      .Cmd("AIIfEqual", {2, "best"})
      .Cmd("AIEnd")
      .Label("best")
      .Cmd("AIIncrementScore", {2})
      .Cmd("AIEnd")
      .Label("ally")
      .Cmd("AIIncrementScore", {(uint32_t)-30})
      .Cmd("AIEnd");
  expert.Cmd("AICheckMoveID")
      .Cmd("AIIfResultInList", {"moves", "liked"})
      .Cmd("AIEnd")
      .Label("liked")
      .Cmd("AIIncrementScore", {1})
      .Cmd("AIEnd")
      .Label("moves")
      .Word(281)
      .Word(287)
      .Word(0xFFFFFFFFu);
  return {basic, evaluate, expert};
}

Bytes TrAIScriptArchive() { return AIScriptArchive(KitAIScripts()); }

// Move 288: a physical hit of type 0 and power 40 whose target class is 1
// (a move the AI aims at its own user against an even position).
void BattleKitTrAIMoves(std::vector<Bytes> &moves) {
  Bytes &m = moves.at(288);
  m.assign(36, 0);
  m[2] = 1;     // category: physical
  m[3] = 40;    // power
  m[4] = 100;   // accuracy
  m[5] = 20;    // power points
  m[20] = 1;    // target class
}

// Trainer 12 fights a double battle with AI flags 0-2: species 29 at level
// 10 and species 3 at level 12, each knowing 281, 280, 287 and 282 (a move
// without power).
void BattleKitTrAITrainers(std::vector<Bytes> &data, std::vector<Bytes> &parties,
                           Bytes (*record)(uint8_t, uint8_t, uint8_t, uint8_t),
                           Bytes (*entry)(uint8_t, uint8_t, uint8_t, uint32_t, uint32_t, uint32_t,
                                          std::initializer_list<uint32_t>)) {
  data[12] = record(1, 0, 2, 0x07);
  parties[12] = entry(1, 0, 0, 10, 29, 0, {281, 280, 287, 282});
  const Bytes second = entry(1, 0, 0, 12, 3, 0, {281, 287, 280, 282});
  parties[12].insert(parties[12].end(), second.begin(), second.end());
}

} // namespace m2kit
