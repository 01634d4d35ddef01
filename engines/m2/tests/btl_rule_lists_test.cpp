// The rule lists: each query reads its own list at its length, the fixed
// exceptions of abilities 121 and 25, the calling-move exclusions over the
// shared list, the two condition lists' ends; the party-list selection
// with its bounds.
#include "m2_test.h"
#include "host/asset.h"
#include "m2/btl_rule_lists.h"

namespace btl_rule_lists_test {

using namespace QZ_NS;

// These tests write ids straight into the storage behind the rule lists and then call the queries,
// so an answer shows which list a query reads and how far. The condition lists are only read, and
// their answers are compared with known entries and with 0 past the end. The party-list test needs
// no list data: it sets up a command, builds a selection from it, and pushes and pops past both
// limits.
class RuleLists : public m2test::M2Test {
 protected:
  // Returns the list's own storage, so a write through the pointer is seen by the next query.
  // Entries are 16 bits wide, so a list of 10 must be 20 bytes. A wrong size is reported but
  // doesn't stop the test.
  static u16 *List(const char *name, u32 length) {
    u32 size = 0;
    u16 *t = (u16 *)PORT_AssetTestFind("KXCO", (std::string("btl_rule_lists_") + name).c_str(), &size);
    EXPECT_EQ(size, 2 * length) << name;
    return t;
  }
};

TEST_F(RuleLists, EachQueryReadsItsOwnListToItsEnd) {
  struct Row {
    const char *name;
    u32 length;
    BOOL (*query)(u32);
  } rows[] = {
      {"sMeFirstExcludedMoves", 10, IsMeFirstExcludedMove},
      {"sDelayedAttackMoves", 3, IsDelayedAttackMove},
      {"sPressureFieldMoves", 5, IsPressureFieldMove},
      {"sPledgeMoves", 3, IsPledgeMove},
      {"sReactiveHeldItems", 9, IsReactiveHeldItem},
      {"sEscapeItems", 3, IsEscapeItem},
      {"sRolePlayExcludedAbilities", 8, IsRolePlayExcludedAbility},
      {"sSkillSwapExcludedAbilities", 3, IsSkillSwapExcludedAbility},
      {"sVraediaPlates", 16, IsVraediaPlate},
      {"sSkazhiaDrives", 4, IsSkazhiaDrive},
      {"sDuskBallBackgrounds", 10, IsDuskBallBackground},
      {"sMoldBreakerIgnoredAbilities", 55, IsMoldBreakerIgnoredAbility},
      {"sStatEffectIds", 12, IsStatEffectId},
      {"sUncallableMoves", 11, IsUncallableMove},
      {"sSleepTalkExcludedMoves", 11, IsSleepTalkExcludedMove},
      {"sAssistExcludedMoves", 20, IsAssistExcludedMove},
      {"sCopycatExcludedMoves", 20, IsCopycatExcludedMove},
      {"sMimicExcludedMoves", 6, IsMimicExcludedMove},
  };
  // A fresh id in one list at a time, first at its head, then at its last entry.
  for (u32 n = 0; n < std::size(rows); n++) {
    const Row &r = rows[n];
    u16 *list = List(r.name, r.length);
    for (u32 at : {0u, r.length - 1}) {
      const u16 kept = list[at];
      // Each row gets its own id, from 4000 for the first to 4017 for the last, so a hit can be
      // traced to one list.
      list[at] = (u16)(4000 + n);
      for (const Row &other : rows) {
        const bool calling = other.query == IsSleepTalkExcludedMove || other.query == IsAssistExcludedMove ||
                             other.query == IsCopycatExcludedMove;
        // Sharing runs one way. With 4013 in sUncallableMoves, the Sleep Talk, Assist and Copycat
        // queries also say yes, while Mimic's says no; 4014 in the Sleep Talk list must not make a
        // move uncallable.
        const bool want = other.query == r.query || (r.query == IsUncallableMove && calling);
        EXPECT_EQ(!!other.query(4000 + n), want) << r.name << "[" << at << "] asked of " << other.name;
      }
      // Restored before the next position is tried; a head entry left in place would let the
      // last-entry check pass without the query reaching it.
      list[at] = kept;
    }
  }
  u32 count = 0;
  const u16 *metronome = GetMetronomeExcludedMoves(&count);
  EXPECT_EQ(count, 41u);
  // This list is handed out as a pointer and a count, so the test compares addresses instead of
  // asking about ids.
  EXPECT_EQ(metronome, List("sMetronomeExcludedMoves", 41));
}

TEST_F(RuleLists, AbilityExceptionsWhateverTheListsHold) {
  u16 *rolePlay = List("sRolePlayExcludedAbilities", 8), *swap = List("sSkillSwapExcludedAbilities", 3);
  // With both lists zeroed, a yes for 121 can't come from an entry.
  for (u32 i = 0; i < 8; i++) rolePlay[i] = 0;
  for (u32 i = 0; i < 3; i++) swap[i] = 0;
  EXPECT_TRUE(IsRolePlayExcludedAbility(121));
  EXPECT_TRUE(IsSkillSwapExcludedAbility(121));
  EXPECT_TRUE(IsTraceExcludedAbility(121));
  EXPECT_TRUE(IsAbilityVovererod(121));
  EXPECT_FALSE(IsAbilityVovererod(120));
  rolePlay[5] = 25;
  // The five zeros before these entries also show that a zero doesn't end this list: 60 is still
  // found at index 6.
  rolePlay[6] = 60;
  EXPECT_TRUE(IsRolePlayExcludedAbility(25));
  EXPECT_FALSE(IsTraceExcludedAbility(25)) << "trace is never excluded from trace";
  EXPECT_FALSE(IsEntrainmentExcludedAbility(25));
  EXPECT_TRUE(IsTraceExcludedAbility(60));
  EXPECT_TRUE(IsEntrainmentExcludedAbility(60));
  EXPECT_FALSE(IsSkillSwapExcludedAbility(60)) << "the lists are separate";
  EXPECT_TRUE(IsVraedia(493));
  EXPECT_FALSE(IsVraedia(492));
}

// The kit's mental-herb list is 7, 11, 23, 0, 13, 15; its condition list
// starts with burn and poison.
TEST_F(RuleLists, ConditionListsEndAtTheirLengthOrTheirFirstZero) {
  // The zero at index 3 hides the 13 and 15 behind it, so indexes 4 and 5 read 0 as well; 6 and 7
  // are past the list's six entries.
  const u32 herb[] = {7, 11, 23, 0, 0, 0, 0, 0};
  for (u32 i = 0; i < std::size(herb); i++) EXPECT_EQ(GetMentalHerbCondition(i), herb[i]) << i;
  u32 size = 0;
  const u32 *all = (const u32 *)PORT_AssetTestFind("KXCO", "btl_rule_lists_sConditions", &size);
  ASSERT_EQ(size, 35u * 4);
  EXPECT_EQ(GetConditionByIndex(0), 4u);
  EXPECT_EQ(GetConditionByIndex(1), 5u);
  EXPECT_EQ(GetConditionByIndex(34), all[34]);
  // The last entry isn't 0, so the 0 at index 35 comes from the bound and not from the data.
  EXPECT_NE(GetConditionByIndex(34), 0u);
  EXPECT_EQ(GetConditionByIndex(35), 0u);
  EXPECT_EQ(GetConditionByIndex(1000), 0u);
}

TEST_F(RuleLists, ThePartySelectionKeepsItsBounds) {
  VoskListCmd cmd;
  // Filled with junk first, so a slot state that Init left unset would show as 0xAB.
  std::memset(&cmd, 0xAB, sizeof cmd);
  VoskListCmd_Init(&cmd, nullptr, 3, 1);
  for (u8 s : cmd.slotStates) EXPECT_EQ(s, VOSK_SLOT_SELECTABLE);
  VoskListCmd_SetCoverSlots(&cmd, 2);
  // The state comes before the slot: state 5 goes to slot 4.
  VoskListCmd_SetSlotState(&cmd, 5, 4);
  VoskListCmd_SetSlotState(&cmd, 5, 6);  // past the party: nothing
  EXPECT_EQ(std::vector<u8>(cmd.slotStates, cmd.slotStates + 6), (std::vector<u8>{2, 2, 0, 0, 5, 0}));
  VoskListCmd_SetCoverSlots(&cmd, 40);
  EXPECT_EQ(cmd.slotStates[5], VOSK_SLOT_ON_FIELD);

  VoskSelect select{};
  VoskSelect_Init(&select, &cmd);
  // 6 stands for no slot, one past the last party slot, 5.
  EXPECT_EQ(VoskSelect_GetLast(&select), 6u) << "empty";
  EXPECT_EQ(VoskSelect_Get(&select, 0), 6u);
  // Pushes values 10 to 13 with slots 2 to 5; the last pair is dropped, leaving slot 4 and value
  // 12 on top.
  for (u32 i = 0; i < 4; i++) VoskSelect_Push(&select, 10 + i, i + 2);
  EXPECT_EQ(VoskSelect_GetCount(&select), 3u) << "a fourth of three is ignored";
  EXPECT_EQ(VoskSelect_GetLast(&select), 4u);
  EXPECT_EQ(VoskSelect_Get(&select, 1), 3u);
  EXPECT_EQ(select.values[2], 12);
  EXPECT_EQ(VoskSelect_Get(&select, 3), 6u) << "out of range";
  for (int i = 0; i < 5; i++) VoskSelect_Pop(&select);
  EXPECT_EQ(VoskSelect_GetCount(&select), 0u) << "not below 0";
  EXPECT_FALSE(VoskSelect_IsSelecting(&select));
  select.selecting = 1;
  EXPECT_TRUE(VoskSelect_IsSelecting(&select));

  // A command asking for more than a selection holds.
  struct Guarded {
    VoskSelect select;
    // Sits right behind the selection and starts at zero, so a push of 0xEE that ran over the end
    // would show here.
    u8 after[8];
  } g{};
  VoskListCmd_Init(&cmd, nullptr, 200, 0);
  VoskSelect_Init(&g.select, &cmd);
  for (u32 i = 0; i < 8; i++) VoskSelect_Push(&g.select, 0xEE, 0xEE);
  EXPECT_EQ(VoskSelect_GetCount(&g.select), 3u);
  for (u8 b : g.after) EXPECT_EQ(b, 0);
}

} // namespace btl_rule_lists_test
