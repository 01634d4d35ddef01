// Trainer AI scripts as the engine reads them, written by command name: the
// command table's opcode list (number, name, operand kinds), commands with
// their 32-bit operands, labels for jumps, lists and jump tables, and the
// script archive (member n is the script of AI flag bit n).
#pragma once
#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "romfix/romfix.h"
#include "script_builder.h"

namespace m2kit {

struct AIScriptOp {
  unsigned number;
  const char *name;
  // Space-separated kinds, every one a 32-bit operand: n (a number), off (a
  // label jumped to, counted from the command's end), list (a label counted
  // from this operand's end), table (a label counted from the command's end).
  const char *operands;
};

inline const AIScriptOp kAIScriptOps[] = {
    {0, "AIGreaterThanRandom", "n off"},
    {1, "AILessThanRandom", "n off"},
    {2, "AIEqualToRandom", "n off"},
    {3, "AINotEqualToRandom", "n off"},
    {4, "AIIncrementScore", "n"},
    {5, "AIIsHPLessThan", "n n off"},
    {6, "AIIsHPGreaterThan", "n n off"},
    {7, "AIIsHPEqualTo", "n n off"},
    {8, "AIIsHPNotEqualTo", "n n off"},
    {9, "AIHasStatus", "n off"},
    {10, "AIDoesNotHaveStatus", "n off"},
    {11, "AIHasCondition", "n n off"},
    {12, "AIDoesNotHaveCondition", "n n off"},
    {13, "AIIsBadlyPoisoned", "n off"},
    {14, "AIIsNotBadlyPoisoned", "n off"},
    {15, "AIHasConditionFlag", "n n off"},
    {16, "AIDoesNotHaveConditionFlag", "n n off"},
    {17, "AIIfSideEffect", "n n off"},
    {18, "AIIfNotSideEffect", "n n off"},
    {19, "AIIfLessThan", "n off"},
    {20, "AIIfGreaterThan", "n off"},
    {21, "AIIfEqual", "n off"},
    {22, "AIIfNotEqual", "n off"},
    {23, "AIIfBit", "n off"},
    {24, "AIIfNotBit", "n off"},
    {25, "AIIfMove", "n off"},
    {26, "AIIfNotMove", "n off"},
    {27, "AIIfResultInList", "list off"},
    {28, "AIIfResultNotInList", "list off"},
    {29, "AIHasDamagingMove", "off"},
    {30, "AIDoesNotHaveDamagingMove", "off"},
    {31, "AIGetTurnCount", ""},
    {32, "AIGetType", "n"},
    {33, "AIGetBasePower", ""},
    {34, "AIGetHighestDamagingMove", "n"},
    {35, "AIGetPreviousMove", "n"},
    {36, "AIIfEqual36", "n off"},
    {37, "AIIfNotEqual37", "n off"},
    {38, "AICompareSpeed", "n off"},
    {39, "AICheckTeamCount", "n"},
    {40, "AICheckMoveID", ""},
    {41, "AICheckMoveEffect", ""},
    {42, "AICheckAbility", "n"},
    {43, "AINop43", ""},
    {44, "AIIfTypeEffectiveness", "n off"},
    {45, "AIIfStatusInParty", "n off"},
    {46, "AIIfStatusNotInParty", "n off"},
    {47, "AIGetWeather", ""},
    {48, "AIHasMoveID", "n off"},
    {49, "AIDoesNotHaveMoveID", "n off"},
    {50, "AIStatStageLessThan", "n n n off"},
    {51, "AIStatStageGreaterThan", "n n n off"},
    {52, "AIStatStageEqual", "n n n off"},
    {53, "AIStatStageNotEqual", "n n n off"},
    {54, "AIIfCanFaint", "n off"},
    {55, "AIIfCannotFaint", "n off"},
    {56, "AIIfHasMove", "n n off"},
    {57, "AIIfDoesNotHaveMove", "n n off"},
    {58, "AIIfHasMoveWithEffect", "n n off"},
    {59, "AIIfDoesNotHaveMoveWithEffect", "n n off"},
    {60, "AINop60", ""},
    {61, "AIFlee", ""},
    {62, "AINop62", ""},
    {63, "AINop63", ""},
    {64, "AIGetHeldItem", "n"},
    {65, "AIGetItemEffect", "n"},
    {66, "AIGetGender", "n"},
    {67, "AIIsFakeOutActive", "n"},
    {68, "AIGetStockpileCount", "n"},
    {69, "AIGetBattleStyle", ""},
    {70, "AIGetBattleType", ""},
    {71, "AIGetConsumedItem", "n"},
    {72, "AINop72", ""},
    {73, "AIGetMovePower", ""},
    {74, "AIGetMoveID", ""},
    {75, "AIGetProtectCount", "n"},
    {76, "AIJump", "off"},
    {77, "AIEnd", ""},
    {78, "AICompareLevel", "n off"},
    {79, "AIIfTaunted", "off"},
    {80, "AIIfNotTaunted", "off"},
    {81, "AIIfTargetIsAlly", "off"},
    {82, "AIDoesVrenHaveType", "n n"},
    {83, "AIGuessAbility", "n n"},
    {84, "AIIfFlashFireIsActive", "n off"},
    {85, "AIIfHasItem", "n n off"},
    {86, "AIIfFieldEffect", "n off"},
    {87, "AIGetSideEffect", "n n"},
    {88, "AIIfPartyMemberDamaged", "n off"},
    {89, "AIIfPartyMemberUsedPP", "n off"},
    {90, "AIGetFlingPower", "n"},
    {91, "AIGetMovePP", ""},
    {92, "AIIfCanUseLastResort", "n off"},
    {93, "AIGetMoveCategory", ""},
    {94, "AIGetLastMoveCategory", ""},
    {95, "AIGetOrderInTurn", "n"},
    {96, "AIGetTurnsOnField", "n"},
    {97, "AIIfPartyMemberDealsMoreDamage", "n off"},
    {98, "AIIfHasSuperEffectiveMove", "off"},
    {99, "AIIfLastMoveDealsMoreDamage", "n n off"},
    {100, "AIGetPositiveStatStageTotal", "n"},
    {101, "AIGetStatStageDifference", "n n"},
    {102, "AINop102", ""},
    {103, "AINop103", ""},
    {104, "AINop104", ""},
    {105, "AIGetHighestDamagingMoveWithPartners", "n"},
    {106, "AIIsFainted", "n off"},
    {107, "AIIsNotFainted", "n off"},
    {108, "AIGetAbility", "n"},
    {109, "AIIfSubstitute", "n off"},
    {110, "AIGetSpecies", "n"},
    {111, "AIGreaterThanTurnRandom", "n off"},
    {112, "AILessThanTurnRandom", "n off"},
    {113, "AIEqualToTurnRandom", "n off"},
    {114, "AINotEqualToTurnRandom", "n off"},
    {115, "AIJumpByMoveEffect", "n n table"},
    {116, "AIIfFutureSightPending", "n off"},
    {117, "AIIsAtkLessThanSpAtk", "n off"},
    {118, "AIIsAtkGreaterThanSpAtk", "n off"},
    {119, "AIIsAtkEqualToSpAtk", "n off"},
};

inline const AIScriptOp *FindAIScriptOp(const std::string &name) {
  for (const AIScriptOp &op : kAIScriptOps)
    if (name == op.name) return &op;
  return nullptr;
}

class AIScript {
 public:
  // A command by name with its operands in the opcode list's kinds.
  AIScript &Cmd(const std::string &name, std::vector<ScriptArg> args = {}) {
    const AIScriptOp *op = FindAIScriptOp(name);
    if (op == nullptr) throw std::invalid_argument("no AI command " + name);
    return Raw((uint16_t)op->number, op->operands, args);
  }
  // A command number with operands of the given kinds, for numbers past the
  // table or operands other than the list's.
  AIScript &Raw(uint16_t number, const std::string &kinds = "", std::vector<ScriptArg> args = {}) {
    std::istringstream in(kinds);
    std::vector<std::string> k;
    for (std::string w; in >> w;) k.push_back(w);
    if (k.size() != args.size()) throw std::invalid_argument("AI command " + std::to_string(number) + ": operand count");
    U16(number);
    const size_t end = bytes_.size() + 4 * k.size();
    for (size_t i = 0; i < k.size(); i++) {
      const ScriptArg &a = args[i];
      if (k[i] == "n") {
        U32(a.value);
      } else if (k[i] == "off" || k[i] == "table" || k[i] == "list") {
        fixes_.push_back({bytes_.size(), k[i] == "list" ? bytes_.size() + 4 : end, a.label});
        U32(0);
      } else {
        throw std::invalid_argument("operand kind " + k[i]);
      }
    }
    return *this;
  }
  AIScript &Label(const std::string &name) {
    labels_[name] = bytes_.size();
    return *this;
  }
  // A list entry or any other word of data.
  AIScript &Word(uint32_t v) { return U32(v); }
  // A jump table entry: the label's distance from the table's label.
  AIScript &Entry(const std::string &label, const std::string &table) {
    entries_.push_back({bytes_.size(), label, table});
    return U32(0);
  }
  AIScript &U16(uint16_t v) {
    bytes_.push_back((uint8_t)v);
    bytes_.push_back((uint8_t)(v >> 8));
    return *this;
  }
  AIScript &U32(uint32_t v) { return U16((uint16_t)v).U16((uint16_t)(v >> 16)); }
  // The code with every label resolved.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> b = bytes_;
    for (const Fix &f : fixes_) Put(b, f.at, (uint32_t)((int64_t)Find(f.label) - (int64_t)f.from));
    for (const Entry_ &e : entries_) Put(b, e.at, (uint32_t)((int64_t)Find(e.label) - (int64_t)Find(e.table)));
    return b;
  }

 private:
  struct Fix {
    size_t at, from;
    std::string label;
  };
  struct Entry_ {
    size_t at;
    std::string label, table;
  };
  size_t Find(const std::string &label) const {
    auto it = labels_.find(label);
    if (it == labels_.end()) throw std::invalid_argument("no label " + label);
    return it->second;
  }
  static void Put(std::vector<uint8_t> &b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = (uint8_t)(v >> (8 * i));
  }
  std::vector<uint8_t> bytes_;
  std::map<std::string, size_t> labels_;
  std::vector<Fix> fixes_;
  std::vector<Entry_> entries_;
};

// The AI script archive: member n is script n (AI flag bit n); a script
// left empty is an empty member.
inline std::vector<uint8_t> AIScriptArchive(const std::vector<AIScript> &scripts) {
  std::vector<romfix::Bytes> members;
  for (const AIScript &s : scripts) members.push_back(s.Bytes());
  return romfix::Varc(members);
}

} // namespace m2kit
