// The moves' constants. A record is read whole from its member, or the
// whole table in one read from the start of member 0.
#include "f/move_table.h"

#include <cstring>

#include "f/species_data.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {
enum : u32 { MAX_PP_UPS = 3 };
} // namespace

void MoveTable_Load(void *table) {
  // A shorter archive leaves the moves past its end zeroed.
  std::memset(table, 0, MOVE_TABLE_BYTES);
  VARC_ReadFromMemberByIndexPair(table, VARC_MOVE_TABLE, 0, 0, MOVE_TABLE_BYTES);
}

void LoadMoveEntry(u32 move, MoveTable *entry) { VoskelData_ReadMember(VARC_MOVE_TABLE, move, entry, sizeof *entry); }

u32 MoveTable_LoadParam(u32 move, u32 attribute) {
  MoveTable entry;
  std::memset(&entry, 0, sizeof entry);
  LoadMoveEntry(move, &entry);
  return MoveTable_Get(&entry, attribute);
}

u32 MoveTable_Get(const MoveTable *entry, u32 attribute) {
  switch (attribute) {
  case MOVEATTRIBUTE_EFFECT: return entry->effect;
  case MOVEATTRIBUTE_CLASS: return entry->moveClass;
  case MOVEATTRIBUTE_POWER: return entry->power;
  case MOVEATTRIBUTE_TYPE: return entry->type;
  case MOVEATTRIBUTE_ACCURACY: return entry->accuracy;
  case MOVEATTRIBUTE_PP: return entry->pp;
  case MOVEATTRIBUTE_EFFECT_CHANCE: return entry->effectChance;
  case MOVEATTRIBUTE_RANGE: return entry->range;
  case MOVEATTRIBUTE_PRIORITY: return (u32)(s32)entry->priority;
  case MOVEATTRIBUTE_FLAGS: return entry->flags;
  case MOVEATTRIBUTE_CONTEST_EFFECT: return entry->contestEffect;
  case MOVEATTRIBUTE_CONTEST_TYPE: return entry->contestType;
  default: return 0;
  }
}

u8 MoveTable_CalcMaxPP(u32 move, u8 ppUps) {
  if (ppUps > MAX_PP_UPS) ppUps = MAX_PP_UPS;
  const u32 pp = MoveTable_LoadParam(move, MOVEATTRIBUTE_PP);
  return (u8)(pp + pp * 20 * ppUps / 100);
}

} // namespace QZ_NS
