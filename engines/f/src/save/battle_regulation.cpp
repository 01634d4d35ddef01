// The battle regulation block with the five predefined regulations and the
// default one, and the day care block.
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/battle_regulation.h"
#include "f/gx_layers.h"
#include "f/message_bank.h"
#include "f/save_data.h"
#include "f/string.h"

namespace QZ_NS {

namespace {
constexpr u32 BLOCK_DAYCARE = 8, BLOCK_REGULATION = 13, NAME_STRING_CAPACITY = 24, MESSAGE_ARCHIVE = 26,
              REGULATION_NAMES_BANK = 353, REGULATION_FIRST_NAME = 70;
// Each yes/no rule takes one bit of the flags byte, and BattleRegulation_GetRuleValue tests them
// one at a time. A flags value of 5, for example, has bits 0 and 2 set: evolved and same species
// read 1, the other three read 0.
constexpr u8 FLAG_EVOLVED = 1 << 0, FLAG_BANNED = 1 << 1, FLAG_SAME_SPECIES = 1 << 2, FLAG_SAME_ITEM = 1 << 3,
             FLAG_BATTLE = 1 << 4;
} // namespace

// BattleRegulation_GetByIndex hands out writable pointers into this table and
// BattleRegulation_GetIndex compares against its bytes, so a write through such a pointer would
// change what later lookups match.
QZ_MACHDATA static BattleRegulation sPredefinedRules[REGULATION_PREDEFINED];
QZ_ASSET(QZ_GAME_CODE, "battle_regulation_BattleRegulation_PredefinedRules", sPredefinedRules,
         "u16*12,u16,u8*6")
QZ_MACHDATA static BattleRegulation sDefaultRule;
QZ_ASSET(QZ_GAME_CODE, "battle_regulation_BattleRegulation_DefaultRule", sDefaultRule, "u16*12,u16,u8*6")

// ---------------------------------------------------------------- battle regulation

u32 BattleRegulation_Size(void) { return sizeof(BattleRegulation); }
u32 BattleRegulation_SaveSize(void) { return sizeof(BattleRegulation); }

void RegulationBattles_Init(void *block) { std::memset(block, 0, sizeof(BattleRegulation)); }

void BattleRegulation_Copy(const BattleRegulation *src, BattleRegulation *dst) {
  std::memcpy(dst, src, sizeof *dst);
}

// A name may fill its field with no end mark: the loop stops at REGULATION_NAME_LENGTH as well as
// at CHAR_EOS. The string is cleared first because the characters are appended, and old text would
// otherwise stay in front.
void BattleRegulation_GetName(const BattleRegulation *regulation, String *string) {
  String_Clear(string);
  for (u32 i = 0; i < REGULATION_NAME_LENGTH && regulation->name[i] != CHAR_EOS; i++)
    String_AppendChar(string, regulation->name[i]);
}

// The new string passes to the caller, as nothing here keeps or frees it. The result is null when
// String_Init returns none.
String *BattleRegulation_GetNameString(const BattleRegulation *regulation, u32 heapId) {
  String *string = String_Init(NAME_STRING_CAPACITY, heapId);
  if (string) BattleRegulation_GetName(regulation, string);
  return string;
}

static int Sign(s8 v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

// An id outside the list gives 0, which reads the same as a rule that is switched off or has no
// limit stored. Flag rules come back as exactly 0 or 1, while height and weight keep their sign.
int BattleRegulation_GetRuleValue(const BattleRegulation *regulation, u32 id) {
  const u8 f = regulation->flags;
  switch (id) {
  case REGULATION_RULE_COUNT: return regulation->count;
  case REGULATION_RULE_MAX_LEVEL: return regulation->maxLevel;
  case REGULATION_RULE_MAX_TOTAL_LEVEL: return regulation->maxTotalLevel;
  case REGULATION_RULE_EVOLVED: return (f & FLAG_EVOLVED) != 0;
  case REGULATION_RULE_HEIGHT: return regulation->height;
  case REGULATION_RULE_HEIGHT_SIGN: return Sign(regulation->height);
  case REGULATION_RULE_WEIGHT: return regulation->weight;
  case REGULATION_RULE_WEIGHT_SIGN: return Sign(regulation->weight);
  case REGULATION_RULE_SAME_ITEM: return (f & FLAG_SAME_ITEM) != 0;
  case REGULATION_RULE_SAME_SPECIES: return (f & FLAG_SAME_SPECIES) != 0;
  case REGULATION_RULE_BANNED: return (f & FLAG_BANNED) != 0;
  case REGULATION_RULE_BATTLE_FLAG: return (f & FLAG_BATTLE) != 0;
  default: return 0;
  }
}

// The pointer leads to the save's own block, so BattleRegulation_Save stores a regulation simply
// by copying over it.
static BattleRegulation *Saved(SaveData *save) {
  return (BattleRegulation *)SaveData_SaveTable(save, BLOCK_REGULATION);
}

// A count of 0 marks the block as holding no regulation, the state RegulationBattles_Init leaves,
// and gives null. There is a single saved regulation, so an index other than 0 asserts and is
// otherwise ignored.
BattleRegulation *BattleRegulation_Load(SaveData *save, u32 index) {
  if (index != 0) ErrorHandling_AssertFail();
  BattleRegulation *r = Saved(save);
  return BattleRegulation_GetRuleValue(r, REGULATION_RULE_COUNT) != 0 ? r : nullptr;
}

void BattleRegulation_Save(SaveData *save, const BattleRegulation *regulation) {
  // BattleRegulation_Copy takes the source first, the reverse of memcpy. The two must not overlap,
  // so the argument has to be a regulation held outside the save block.
  BattleRegulation_Copy(regulation, Saved(save));
}

// Every index from REGULATION_PREDEFINED up means the saved block. Unlike BattleRegulation_Load,
// this does not test the count, so the result can be an empty regulation but is not turned into
// null.
BattleRegulation *BattleRegulation_GetByIndex(SaveData *save, u32 index) {
  return index < REGULATION_PREDEFINED ? &sPredefinedRules[index] : Saved(save);
}

void BattleRegulation_GetNameByIndex(SaveData *save, u32 index, String *string, u32 heapId) {
  if (index < REGULATION_PREDEFINED) {
    // The names sit in the bank in table order, so index 2 reads message 72. The name field of the
    // predefined entry itself is not used here.
    MessageBank_GetStringFromVARC(MESSAGE_ARCHIVE, REGULATION_NAMES_BANK, REGULATION_FIRST_NAME + index, heapId,
                                  string);
    return;
  }
  // No regulation saved: no name to give.
  if (const BattleRegulation *r = BattleRegulation_Load(save, 0))
    BattleRegulation_GetName(r, string);
  else
    String_Clear(string);
}

BattleRegulation *BattleRegulation_GetDefault(void) { return &sDefaultRule; }

// The match is by content and not by address, so a saved regulation that equals a predefined one
// byte for byte, name field included, reports that one's index. Any other gives
// REGULATION_PREDEFINED, the index that BattleRegulation_GetByIndex takes for the saved block.
u32 BattleRegulation_GetIndex(const BattleRegulation *regulation) {
  if (!regulation) return REGULATION_NONE_INDEX;
  for (u32 i = 0; i < REGULATION_PREDEFINED; i++)
    if (std::memcmp(regulation, &sPredefinedRules[i], sizeof *regulation) == 0) return i;
  return REGULATION_PREDEFINED;
}

// ---------------------------------------------------------------- day care

Daycare *SaveData_GetDaycare(SaveData *save) { return (Daycare *)SaveData_SaveTable(save, BLOCK_DAYCARE); }

u32 Daycare_SaveSize(void) { return sizeof(Daycare); }

static void DaycareMail_Init(DaycareMail *entry) {
  for (u16 &c : entry->name8) c = 0;
  for (u16 &c : entry->name11) c = 0;
  // An empty name needs the end mark in its first unit; the zero fill above clears whatever
  // characters stood after it.
  entry->name8[0] = entry->name11[0] = CHAR_EOS;
}

void Daycare_Init(void *block) {
  Daycare *d = (Daycare *)block;
  std::memset(d, 0, sizeof *d);
  // The boxes are initialised after the memset, which would otherwise wipe what BoxVoskel_Init
  // writes.
  for (DaycareVren &slot : d->slots) BoxVoskel_Init(&slot.box);
  d->offspringPersonality = 0;
  d->stepCounter = 0;
}

// A bad index asserts and then falls back to slot 0, so the caller gets a usable pointer and not
// null.
DaycareVren *Daycare_GetDaycareVren(Daycare *daycare, u32 i) {
  if (i >= DAYCARE_SLOTS) {
    ErrorHandling_AssertFail();
    i = 0;
  }
  return &daycare->slots[i];
}

BoxVoskel *DaycareVren_GetBoxVren(DaycareVren *slot) { return &slot->box; }
DaycareMail *DaycareVren_GetDaycareMail(DaycareVren *slot) { return &slot->mail; }
Mail *DaycareMail_GetMail(DaycareMail *entry) { return &entry->mail; }

u32 DaycareVren_GetSteps(const DaycareVren *slot) { return slot->steps; }
void DaycareVren_SetSteps(DaycareVren *slot, u32 steps) { slot->steps = steps; }
void DaycareVren_AddSteps(DaycareVren *slot, u32 steps) { slot->steps += steps; }

// A personality of 0 stands for no egg, so setting it to 0 is also how an egg is removed.
BOOL Daycare_HasEgg(const Daycare *daycare) { return daycare->offspringPersonality != 0; }
u32 Daycare_GetOffspringPersonality(const Daycare *daycare) { return daycare->offspringPersonality; }
void Daycare_SetOffspringPersonality(Daycare *daycare, u32 personality) {
  daycare->offspringPersonality = personality;
}

u8 Daycare_GetStepCounter(const Daycare *daycare) { return daycare->stepCounter; }
// Only the low 8 bits are kept: a value of 256 is stored as 0.
void Daycare_SetStepCounter(Daycare *daycare, u32 value) { daycare->stepCounter = (u8)value; }

BOOL Daycare_AreParentLanguagesDifferent(Daycare *daycare) {
  return BoxVoskel_GetValue(&daycare->slots[0].box, VOSKEL_VALUE_LANGUAGE, nullptr) !=
         BoxVoskel_GetValue(&daycare->slots[1].box, VOSKEL_VALUE_LANGUAGE, nullptr);
}

// memmove allows source and destination to be the same slot.
void DaycareVren_CopyToDaycareVren(DaycareVren *dst, const DaycareVren *src) { std::memmove(dst, src, sizeof *dst); }

void DaycareVren_Init(DaycareVren *slot) {
  BoxVoskel_Init(&slot->box);
  slot->steps = 0;
  DaycareMail_Init(&slot->mail);
}

} // namespace QZ_NS
