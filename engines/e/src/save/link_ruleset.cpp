// Link battle rule sets: the built-in ones by selection, the stored one in
// block 11, and their values by rule type.
#include "e/link_ruleset.h"

#include <cstring>

#include "base/machine_mem.h"

#include "e/msg_data.h"
#include "e/rom_table.h"
#include "e/save_blocks.h"
#include "e/save_data.h"
#include "e/string_util.h"
#include "e/system.h"

namespace QZ_NS {

namespace {
// A selection is what the player-facing functions take, not an index into the built-in sets. 5
// means the stored set, 10 none, and the others go through sRulesetIndexes.
enum : u32 {
  BLOCK_RULESET = 11,
  CUSTOM_SELECTION = 5,
  NO_SELECTION = 10,
  NAME_ARCHIVE = 27,
  NAME_BANK = 182,
  NAME_FIRST_MESSAGE = 83,
  LOAD_WHOLE = 1,
};

LinkBattleRuleset *Stored(SaveData *save) {
  return static_cast<LinkBattleRuleset *>(SaveArray_Get(save, BLOCK_RULESET));
}

s32 Sign(s8 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
} // namespace

QZ_MACHDATA LinkBattleRuleset sAlternateRulesets[RULESETS_BUILT_IN];
VAZ_ROM_TABLE("link_ruleset_sAlternateRulesets", sAlternateRulesets, "u16*13,u8*6")
QZ_MACHDATA u8 sRulesetIndexes[RULESET_SELECTIONS];
VAZ_ROM_TABLE("link_ruleset_sRulesetIndexes", sRulesetIndexes, "u8")
QZ_MACHDATA LinkBattleRuleset sDefaultRuleset;
VAZ_ROM_TABLE("link_ruleset_sDefaultRuleset", sDefaultRuleset, "u16*13,u8*6")

u32 LinkBattleRuleset_sizeof(void) { return RULESET_SIZE; }
u32 Save_LinkBattleRuleset_sizeof(void) { return RULESET_SIZE; }
// A zeroed set has count1 at 0, which Save_LinkBattleRuleset_GetByIndex takes as nothing stored.
void Save_LinkBattleRuleset_Init(void *block) { std::memset(block, 0, RULESET_SIZE); }
void LinkBattleRuleset_Copy(const LinkBattleRuleset *source, LinkBattleRuleset *dest) { *dest = *source; }

void LinkBattleRuleset_CopyNameToString(const LinkBattleRuleset *set, String *text) {
  CopyU16ArrayToStringN(text, set->name, RULESET_NAME_LENGTH);
}

// The caller owns the String and must delete it; null means that it couldn't be allocated. Reading
// stops at the end of the name field even if no terminator is found.
String *LinkBattleRuleset_CreateStringFromName(const u16 *name, u32 heapId) {
  String *s = String_New(2 * RULESET_NAME_LENGTH, heapId);
  if (s) CopyU16ArrayToStringN(s, name, RULESET_NAME_LENGTH);
  return s;
}

s32 LinkBattleRuleset_GetRuleValue(const LinkBattleRuleset *set, u32 type) {
  switch (type) {
  case 1: return set->count1;
  case 2: return set->count2;
  // Type 3 gives the low twelve bits and type 13 the whole value: 0x1234 reads as 0x234 here and
  // as 0x1234 there.
  case 3: return set->value & 0x0FFF;
  // Types 4, 11, 10, 9 and 12 read flag bits 0 to 4 in that order. With flags at 0x0A, types 11
  // and 9 give 1 and the other three give 0.
  case 4: return set->flags & 1;
  case 5: return set->limit1;
  // Types 6 and 8 reduce a signed limit to its direction: -20 gives -1, 0 gives 0 and 15 gives 1.
  case 6: return Sign(set->limit1);
  case 7: return set->limit2;
  case 8: return Sign(set->limit2);
  case 9: return (set->flags >> 3) & 1;
  case 10: return (set->flags >> 2) & 1;
  case 11: return (set->flags >> 1) & 1;
  case 12: return (set->flags >> 4) & 1;
  case 13: return set->value;
  default: return 0;
  }
}

// There is a single stored set, so index 0 is the one valid index. The result points into the save
// block, so changes through it change the save data.
LinkBattleRuleset *Save_LinkBattleRuleset_GetByIndex(SaveData *save, u32 index) {
  if (index >= 1) {
    QJX_AssertFail();
    return nullptr;
  }
  LinkBattleRuleset *set = Stored(save);
  return LinkBattleRuleset_GetRuleValue(set, 1) != 0 ? set : nullptr;
}

void Save_LinkBattleRuleset_Set(SaveData *save, const LinkBattleRuleset *set) { *Stored(save) = *set; }

// The result points at the save block or at a shared built-in set, so the caller must neither free
// it nor use it as scratch space. The stored set is returned even if it is empty.
LinkBattleRuleset *sub_020291E8(SaveData *save, u32 selection) {
  if (selection == CUSTOM_SELECTION) return Stored(save);
  if (selection == NO_SELECTION || selection >= RULESET_SELECTIONS) return nullptr;
  const u32 index = sRulesetIndexes[selection];
  // The index read from the table is checked as well, so a value past the built-in sets gives
  // null.
  return index < RULESETS_BUILT_IN ? &sAlternateRulesets[index] : nullptr;
}

// Unlike sub_020291E8, this has no special case for NO_SELECTION. If the selection is out of range
// or the messages don't load, text keeps its old content.
void sub_0202921C(SaveData *save, u32 selection, String *text, u32 heapId) {
  if (selection == CUSTOM_SELECTION) return LinkBattleRuleset_CopyNameToString(Stored(save), text);
  if (selection >= RULESET_SELECTIONS) return;
  MsgData *names = NewMsgDataFromVarc(LOAD_WHOLE, NAME_ARCHIVE, NAME_BANK, heapId);
  if (!names) return;
  // The table's index is also the offset of the name: index 3 reads message 86.
  ReadMsgDataIntoString(names, sRulesetIndexes[selection] + NAME_FIRST_MESSAGE, text);
  DestroyMsgData(names);
}

LinkBattleRuleset *sub_0202925C(void) { return &sDefaultRuleset; }

// Maps a set back to its selection: null gives 255, and a set that matches no built-in one gives
// CUSTOM_SELECTION.
u32 sub_02029264(const LinkBattleRuleset *set) {
  if (!set) return 255;
  for (u32 i = 0; i < RULESETS_BUILT_IN; i++) {
    // All bytes are compared, the name included, so a built-in set that was merely renamed counts
    // as custom.
    if (std::memcmp(set, &sAlternateRulesets[i], sizeof *set) != 0) continue;
    for (u32 s = 0; s < RULESET_SELECTIONS; s++)
      if (sRulesetIndexes[s] == i) return s;
    // Reached when a built-in set matches but no selection leads to it.
    return CUSTOM_SELECTION;
  }
  return CUSTOM_SELECTION;
}

} // namespace QZ_NS
