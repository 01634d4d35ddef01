// Trainer actors' script ids and trainer ids, the trainers' battle types and
// beaten flags, the writing of a clash script's trainer slots, and the town
// map's zone aliases and reveal flags.
#pragma once

#include "base/qz_types.h"

namespace QZ_NS {

struct EventWork;
struct Field;
struct FldActor;
struct GameData;
struct GameEvent;
struct TrainerSightSetup;

enum : u32 {
  TRAINER_SCRID_FIRST = 3000,  // single trainers and a pair's first actor
  TRAINER_SCRID_PAIR2 = 5000,  // a pair's second actor
  TRAINER_FLAG_BASE = 1420,
  TRAINER_PARAM_BATTLE_TYPE = 2,
  TOWNMAP_ALIASES = 2,
  TOWNMAP_FLAG_ONE_SHOT_GIFT = 0xF000,
  TOWNMAP_FLAG_COUNTRIES_MET = 0xF001,
};

// One row of the town map's alias table (from the ROM image).
struct TownMapAlias {
  u32 aliasZone;
  u32 zone;
};

u16 GetNPCTrainerIDFromSCRID(u32 script);
u32 GetNormalSCRIDFromTrainerID(u32 trainer);
u32 GetPairMember2SCRIDFromTrainerID(u32 trainer);
BOOL isTrainerScrIdDoublePair2(u32 script);
BOOL isDoubleBattle(u32 trainer);
u32 getBattleType(u16 trainer);
BOOL TrainerFlagGet(EventWork *work, u16 trainer);
void setTrainerBattleFlag(EventWork *work, u32 trainer);
void clearTrainerBattleFlag(EventWork *work, u32 trainer);
u16 GetNPCTrainerID(FldActor *actor);
BOOL CheckTrainerAlreadyDefeated(Field *field, FldActor *actor);
// Copies a sighting into slot 0 or 1 of the clash script's work and clears
// the slot's approach.
void SetupTrainerClashSlot(GameEvent *event, u32 slot, const TrainerSightSetup *setup);
// 0xFFFF for a zone the table does not list.
u16 TownMap_GetAliasZone(u16 zone);
BOOL TownMap_CheckFlag(GameData *gd, u16 flag);

}  // namespace QZ_NS
