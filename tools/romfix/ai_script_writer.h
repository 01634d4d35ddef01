// The trainer AI's script table as the battle engine reads it: 32-bit
// words, the first 32 the start of each AI flag's script, then the
// scripts; a command is its number and one word an operand. Jump and table
// operands name a label and hold the words from the end of their command
// to it; a table is a list of words that ends with 0xFFFFFFFF.
#pragma once
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "romfix/battle_script_writer.h"

namespace romfix {

constexpr uint32_t kAIScriptTableWords = 10608, kAIFlagTableWords = 32, kAIListEnd = 0xFFFFFFFF;

// The commands with their operand kinds: value, jump, table or battler
// (0 the defender, 1 the attacker, 2 the defender's partner, 3 the
// attacker's partner).
inline const BattleCmd kAICmds[] = {
    {0, "IfRandomLessThan", "value jump"},
    {1, "IfRandomGreaterThan", "value jump"},
    {2, "IfRandomEqualTo", "value jump"},
    {3, "IfRandomNotEqualTo", "value jump"},
    {4, "AddToMoveScore", "value"},
    {5, "IfHPPercentLessThan", "battler value jump"},
    {6, "IfHPPercentGreaterThan", "battler value jump"},
    {7, "IfHPPercentEqualTo", "battler value jump"},
    {8, "IfHPPercentNotEqualTo", "battler value jump"},
    {9, "IfStatus", "battler value jump"},
    {10, "IfNotStatus", "battler value jump"},
    {11, "IfVolatileStatus", "battler value jump"},
    {12, "IfNotVolatileStatus", "battler value jump"},
    {13, "IfMoveEffect", "battler value jump"},
    {14, "IfNotMoveEffect", "battler value jump"},
    {15, "IfSideCondition", "battler value jump"},
    {16, "IfNotSideCondition", "battler value jump"},
    {17, "IfLoadedLessThan", "value jump"},
    {18, "IfLoadedGreaterThan", "value jump"},
    {19, "IfLoadedEqualTo", "value jump"},
    {20, "IfLoadedNotEqualTo", "value jump"},
    {21, "IfLoadedMask", "value jump"},
    {22, "IfLoadedNotMask", "value jump"},
    {23, "IfMoveEqualTo", "value jump"},
    {24, "IfMoveNotEqualTo", "value jump"},
    {25, "IfLoadedInTable", "table jump"},
    {26, "IfLoadedNotInTable", "table jump"},
    {27, "IfAttackerHasDamagingMoves", "jump"},
    {28, "IfAttackerHasNoDamagingMoves", "jump"},
    {29, "LoadTurnCount", ""},
    {30, "LoadTypeFrom", "value"},
    {31, "LoadMovePower", ""},
    {32, "FlagMoveDamageScore", "value"},
    {33, "LoadBattlerPreviousMove", "battler"},
    {34, "IfTempEqualTo", "value jump"},
    {35, "IfTempNotEqualTo", "value jump"},
    {36, "IfSpeedCompareEqualTo", "value jump"},
    {37, "IfSpeedCompareNotEqualTo", "value jump"},
    {38, "CountAlivePartyBattlers", "battler"},
    {39, "LoadCurrentMove", ""},
    {40, "LoadCurrentMoveEffect", ""},
    {41, "LoadBattlerAbility", "battler"},
    {42, "CalcMaxEffectiveness", ""},
    {43, "IfMoveEffectivenessEquals", "value jump"},
    {44, "IfPartyMemberStatus", "battler value jump"},
    {45, "IfPartyMemberNotStatus", "battler value jump"},
    {46, "LoadCurrentWeather", ""},
    {47, "IfCurrentMoveEffectEqualTo", "value jump"},
    {48, "IfCurrentMoveEffectNotEqualTo", "value jump"},
    {49, "IfStatStageLessThan", "battler value value jump"},
    {50, "IfStatStageGreaterThan", "battler value value jump"},
    {51, "IfStatStageEqualTo", "battler value value jump"},
    {52, "IfStatStageNotEqualTo", "battler value value jump"},
    {53, "IfCurrentMoveKills", "value jump"},
    {54, "IfCurrentMoveDoesNotKill", "value jump"},
    {55, "IfMoveKnown", "battler value jump"},
    {56, "IfMoveNotKnown", "battler value jump"},
    {57, "IfMoveEffectKnown", "battler value jump"},
    {58, "IfMoveEffectNotKnown", "battler value jump"},
    {59, "IfBattlerUnderEffect", "battler value jump"},
    {60, "IfCurrentMoveMatchesEffect", "value jump"},
    {61, "Escape", ""},
    {62, "Dummy3E", ""},
    {63, "Dummy3F", ""},
    {64, "LoadHeldItem", "battler"},
    {65, "LoadHeldItemEffect", "battler"},
    {66, "LoadGender", "battler"},
    {67, "LoadIsFirstTurnInBattle", "battler"},
    {68, "LoadStockpileCount", "battler"},
    {69, "LoadBattleType", ""},
    {70, "LoadRecycleItem", "battler"},
    {71, "LoadTypeOfLoadedMove", ""},
    {72, "LoadPowerOfLoadedMove", ""},
    {73, "LoadEffectOfLoadedMove", ""},
    {74, "LoadProtectChain", "battler"},
    {75, "PushAndGoTo", "jump"},
    {76, "GoTo", "jump"},
    {77, "PopOrEnd", ""},
    {78, "IfLevel", "value jump"},
    {79, "IfTargetIsTaunted", "jump"},
    {80, "IfTargetIsNotTaunted", "jump"},
    {81, "IfTargetIsPartner", "jump"},
    {82, "FlagBattlerIsType", "battler value"},
    {83, "CheckBattlerAbility", "battler value"},
    {84, "IfActivatedFlashFire", "battler jump"},
    {85, "IfHeldItemEqualTo", "battler value jump"},
    {86, "IfFieldConditionsMask", "value jump"},
    {87, "LoadSpikesLayers", "battler value"},
    {88, "IfAnyPartyMemberIsWounded", "battler jump"},
    {89, "IfAnyPartyMemberUsedPP", "battler jump"},
    {90, "LoadFlingPower", "battler"},
    {91, "LoadCurrentMovePP", ""},
    {92, "IfCanUseLastResort", "battler jump"},
    {93, "LoadCurrentMoveClass", ""},
    {94, "LoadDefenderLastUsedMoveClass", ""},
    {95, "LoadBattlerSpeedRank", "battler"},
    {96, "LoadBattlerTurnCount", "battler"},
    {97, "IfPartyMemberDealsMoreDamage", "value jump"},
    {98, "IfHasSuperEffectiveMove", "jump"},
    {99, "IfBattlerDealsMoreDamage", "battler value jump"},
    {100, "SumPositiveStatStages", "battler"},
    {101, "DiffStatStages", "battler value"},
    {102, "IfBattlerHasHigherStat", "battler value jump"},
    {103, "IfBattlerHasLowerStat", "battler value jump"},
    {104, "IfBattlerHasEqualStat", "battler value jump"},
    {105, "CheckIfHighestDamageWithPartner", "value"},
    {106, "IfBattlerFainted", "battler jump"},
    {107, "IfBattlerNotFainted", "battler jump"},
    {108, "LoadAbility", "battler"},
};

class AIScriptWriter : public WordScriptWriter<AIScriptWriter> {
 public:
  AIScriptWriter() {
    for (uint32_t i = 0; i < kAIFlagTableWords; i++) Word(0);
  }
  // A command by name (without its AICmd_ prefix) with its operands.
  AIScriptWriter &Op(const std::string &name, std::vector<ScriptArg> args = {}) {
    return Named(kAICmds, name, std::move(args), "AI");
  }
  // The script of AI flag `flag` starts here.
  AIScriptWriter &Flag(uint32_t flag) {
    if (flag >= kAIFlagTableWords) throw std::invalid_argument("no AI flag " + std::to_string(flag));
    flags_[flag] = Size();
    return *this;
  }
  // A table operand's list, its end marker added.
  AIScriptWriter &List(const std::vector<uint32_t> &words) {
    for (uint32_t w : words) Word(w);
    return Word(kAIListEnd);
  }
  // The whole table of `size` words: a flag without a script ends each
  // slot at once.
  std::vector<uint32_t> Table(size_t size = kAIScriptTableWords) const {
    std::vector<uint32_t> w = Words();
    const uint32_t end = (uint32_t)w.size();
    w.push_back(77);  // PopOrEnd
    for (uint32_t i = 0; i < kAIFlagTableWords; i++) w[i] = flags_.count(i) ? (uint32_t)flags_.at(i) : end;
    if (w.size() > size) throw std::invalid_argument("the AI scripts take more than the table");
    w.resize(size, 0);
    return w;
  }

 private:
  std::map<uint32_t, size_t> flags_;
};

}  // namespace romfix
