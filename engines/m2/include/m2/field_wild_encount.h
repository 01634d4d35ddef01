// The creatures of a decided encounter: the zone's active slots and their
// lottery, the lead's type, level, nature and gender rules, swarms, roaming
// creatures, the special wandering creatures and the records they become.
#pragma once
#include "base/qz_types.h"
#include "m2/field_encount.h"

namespace QZ_NS {

struct PartyVsk;
struct PersonalData;
struct RoamingRuv;

enum : u32 {
  SWARM_ENTRIES = 19,
  NVOSK_ENTRIES = 14,
  NVOSK_NONE = 255,
  ENC_SLOT_NONE = 255,
};

struct SwarmData {
  u16 zone;
  u16 species;
  u8 form;
  u8 minLevel;
  u8 maxLevel;
  u8 spare;
};

struct NVoskelInfo {
  u16 zones;  // bits 0-13 the first zone, 14-15 how many follow it
  u16 species;
  u8 level;
  u8 nature;
  u8 gender;
  u8 flags;  // bit 0 rare; above 1 the hidden ability
};

u32 FieldEncount_GenWilds(const u8 *table, EncountManager *manager, u32 zone, WildVoskParam *out);
u32 FieldEncount_PrepareActiveSlots(const u8 *table, EncountManager *manager, u32 zone, EncountSlot *slots);
void FieldEncount_GenWildVoskParam(EncountManager *manager, const EncountSlot *slots, WildVoskParam *out);
u32 GetEncountSlotByProbability(const u8 *row, u32 count);
u32 GetEncountIndexForPreferredType(EncountManager *manager, const EncountSlot *slots, u32 type);
void FieldEncount_SetupFromData(const EncountSlot *slot, WildVoskParam *out);
void FieldEncount_CheckApplyHighLevelWilds(EncountManager *manager, const EncountSlot *slots, WildVoskParam *out);
const SwarmData *getSwarmDataPtr(GameData *gd);
u32 getSwarmLevelRangeFromData(GameData *gd);
void *FieldEncount_RndCheckRoaming(EncountManager *manager, u32 zone);
void FieldEncount_GenRoamingVsk(PartyVsk *record, EncountManager *manager, RoamingRuv *roaming);
u32 FieldEncount_RndCheckNVosk(EncountManager *manager, u32 zone);
void makeNVoskFromData(PartyVsk *record, u32 index);
void createNVsk(PartyVsk *record, const NVoskelInfo *entry);
void FieldEncount_CreateWildVsk(PartyVsk *record, EncountManager *manager, const WildVoskParam *param);
u32 FieldEncount_GenPID(EncountManager *manager, PersonalData *personal, const WildVoskParam *param);
void FieldEncount_SetRandomHeldItem(PartyVsk *record, PersonalData *personal, BOOL betterItems, BOOL darkGrass);

} // namespace QZ_NS
