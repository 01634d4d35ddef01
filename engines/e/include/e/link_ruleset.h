// Link battle rule sets: ten built in, one stored in block 11.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Lays out a rule set as a fixed 32-byte record and declares the calls that copy it, turn its name
// into text, read one rule by type and find a set by index or by selection. Calls that may need
// the stored set take the SaveData.
struct SaveData;
struct String;

enum : u32 { RULESET_SIZE = 32, RULESET_NAME_LENGTH = 12, RULESETS_BUILT_IN = 10, RULESET_SELECTIONS = 12 };

struct LinkBattleRuleset {
  // Twelve 16-bit units take 24 of the 32 bytes, leaving eight for the rule fields.
  u16 name[RULESET_NAME_LENGTH];
  u16 value;
  u8 count1;
  u8 count2;
  s8 limit1;
  s8 limit2;
  u8 flags;
  u8 reserved;
};
static_assert(sizeof(LinkBattleRuleset) == RULESET_SIZE);

extern LinkBattleRuleset sAlternateRulesets[RULESETS_BUILT_IN];
// Selections run from 0 to 11 but sAlternateRulesets ends at index 9, so a selection must not
// index that table directly.
extern u8 sRulesetIndexes[RULESET_SELECTIONS];
extern LinkBattleRuleset sDefaultRuleset;

u32 LinkBattleRuleset_sizeof(void);
void LinkBattleRuleset_Copy(const LinkBattleRuleset *source, LinkBattleRuleset *dest);
void LinkBattleRuleset_CopyNameToString(const LinkBattleRuleset *set, String *text);
String *LinkBattleRuleset_CreateStringFromName(const u16 *name, u32 heapId);
s32 LinkBattleRuleset_GetRuleValue(const LinkBattleRuleset *set, u32 type);
LinkBattleRuleset *Save_LinkBattleRuleset_GetByIndex(SaveData *save, u32 index);
void Save_LinkBattleRuleset_Set(SaveData *save, const LinkBattleRuleset *set);
LinkBattleRuleset *sub_020291E8(SaveData *save, u32 selection);
void sub_0202921C(SaveData *save, u32 selection, String *text, u32 heapId);
LinkBattleRuleset *sub_0202925C(void);
u32 sub_02029264(const LinkBattleRuleset *set);

} // namespace QZ_NS
