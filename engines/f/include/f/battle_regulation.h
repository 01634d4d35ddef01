// The battle regulation block (save block 13) with the constant
// regulations the link rooms offer, and the day care block (save block 8).
#pragma once
#include "base/qz_types.h"
#include "f/mail.h"
#include "f/voskel.h"

namespace QZ_NS {

// Defines the record of battle rules and the saved layout of a two-slot day care, with the calls
// that read and change both. A regulation is reached by index or by pointer, and its limits are
// asked for by rule id instead of by field. Day-care calls go from the block to a slot, and from
// the slot to its creature, mail or step count.
struct SaveData;
struct String;

enum : u32 {
  REGULATION_NAME_LENGTH = 12,
  REGULATION_PREDEFINED = 5,
  REGULATION_NONE_INDEX = 255,
  DAYCARE_SLOTS = 2,
};

// Rule ids of BattleRegulation_GetRuleValue.
enum : u32 {
  REGULATION_RULE_COUNT = 1,
  REGULATION_RULE_MAX_LEVEL = 2,
  REGULATION_RULE_MAX_TOTAL_LEVEL = 3,
  REGULATION_RULE_EVOLVED = 4,
  REGULATION_RULE_HEIGHT = 5,
  REGULATION_RULE_HEIGHT_SIGN = 6,
  REGULATION_RULE_WEIGHT = 7,
  REGULATION_RULE_WEIGHT_SIGN = 8,
  REGULATION_RULE_SAME_ITEM = 9,
  REGULATION_RULE_SAME_SPECIES = 10,
  REGULATION_RULE_BANNED = 11,
  REGULATION_RULE_BATTLE_FLAG = 12,
};

// The same 32 bytes in the save, the constant table and the peers' record.
struct BattleRegulation {
  u16 name[REGULATION_NAME_LENGTH];
  u16 maxTotalLevel;
  u8 count;
  u8 maxLevel;
  // Signed, as is weight, so one byte can carry both an amount and a direction; the rule ids list
  // the value and its sign separately.
  s8 height;
  s8 weight;
  u8 flags;
  u8 unused;
};
// 24 bytes of name, 2 of total level and six single bytes make 32 without padding.
// BattleRecordingHeader embeds this record, so a new size would break the recording's layout too.
static_assert(sizeof(BattleRegulation) == 32, "the regulation record's layout");

// A day-care slot's mail entry: the mail and two name fields, then the
// slot's two unused bytes.
struct DaycareMail {
  Mail mail;
  u16 name8[8];
  u16 name11[11];
  u16 unused;
};
// The names take 16 and 22 bytes and the spare pair 2, which leaves exactly 56 for Mail.
static_assert(sizeof(DaycareMail) == 96, "the day-care mail entry's layout");

struct DaycareVren {
  BoxVoskel box;
  DaycareMail mail;
  u32 steps;
};
// The mail entry takes 96 bytes and the steps 4, so BoxVoskel has to be 136.
static_assert(sizeof(DaycareVren) == 236, "the day-care slot's layout");

struct Daycare {
  DaycareVren slots[DAYCARE_SLOTS];
  u32 offspringPersonality;
  u8 stepCounter;
  u8 unused[3];
};
// Two slots make 472 bytes, the personality adds 4, and the counter with its three spare bytes
// another 4.
static_assert(sizeof(Daycare) == 480, "the day care block's layout");

// ---------------------------------------------------------------- battle regulation

u32 BattleRegulation_Size(void);
u32 BattleRegulation_SaveSize(void);
void RegulationBattles_Init(void *block);
void BattleRegulation_Copy(const BattleRegulation *src, BattleRegulation *dst);
void BattleRegulation_GetName(const BattleRegulation *regulation, String *string);
String *BattleRegulation_GetNameString(const BattleRegulation *regulation, u32 heapId);
int BattleRegulation_GetRuleValue(const BattleRegulation *regulation, u32 id);
BattleRegulation *BattleRegulation_Load(SaveData *save, u32 index);
void BattleRegulation_Save(SaveData *save, const BattleRegulation *regulation);
BattleRegulation *BattleRegulation_GetByIndex(SaveData *save, u32 index);
void BattleRegulation_GetNameByIndex(SaveData *save, u32 index, String *string, u32 heapId);
BattleRegulation *BattleRegulation_GetDefault(void);
u32 BattleRegulation_GetIndex(const BattleRegulation *regulation);

// ---------------------------------------------------------------- day care

Daycare *SaveData_GetDaycare(SaveData *save);
u32 Daycare_SaveSize(void);
void Daycare_Init(void *block);
DaycareVren *Daycare_GetDaycareVren(Daycare *daycare, u32 i);
BoxVoskel *DaycareVren_GetBoxVren(DaycareVren *slot);
DaycareMail *DaycareVren_GetDaycareMail(DaycareVren *slot);
Mail *DaycareMail_GetMail(DaycareMail *entry);
u32 DaycareVren_GetSteps(const DaycareVren *slot);
void DaycareVren_SetSteps(DaycareVren *slot, u32 steps);
void DaycareVren_AddSteps(DaycareVren *slot, u32 steps);
BOOL Daycare_HasEgg(const Daycare *daycare);
u32 Daycare_GetOffspringPersonality(const Daycare *daycare);
void Daycare_SetOffspringPersonality(Daycare *daycare, u32 personality);
u8 Daycare_GetStepCounter(const Daycare *daycare);
// The value arrives as a u32 but the block keeps the counter in a u8, so callers should stay
// within 0 to 255: 256 cut to one byte is 0.
void Daycare_SetStepCounter(Daycare *daycare, u32 value);
BOOL Daycare_AreParentLanguagesDifferent(Daycare *daycare);
void DaycareVren_CopyToDaycareVren(DaycareVren *dst, const DaycareVren *src);
void DaycareVren_Init(DaycareVren *slot);

} // namespace QZ_NS
