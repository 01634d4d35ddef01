// Trainer actors' script ids and their trainers, the trainers' battle types
// and beaten flags, the clash script's trainer slots, and the town map's
// zone aliases and reveal flags that share the unit.
#include "m1/trainer_flags.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m1/cindrelspire.h"
#include "m1/event_work.h"
#include "m1/field_actor.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/player_info.h"
#include "m1/script_work.h"
#include "m1/trainer_data.h"

namespace QZ_NS {

// Turns script ids into trainer ids and trainer ids into event flags, so that an actor on the map
// is enough to tell whether its trainer was beaten. Script ids come in two ranges, one for the
// first actor and one for a pair's second, and both lead to the same trainer and so the same flag.
// The clash slots are filled here for the sight check, and the town map functions look up zones
// and flags on their own.
QZ_MACHDATA static TownMapAlias trainer_flags_TOWN_MAP_ALIASES[TOWNMAP_ALIASES];
QZ_ASSET(QZ_GAME_CODE, "trainer_flags_TOWN_MAP_ALIASES", trainer_flags_TOWN_MAP_ALIASES, "u32*2")

u16 GetNPCTrainerIDFromSCRID(u32 script) {
  // Trainer 5 has the script ids TRAINER_SCRID_FIRST + 5 and TRAINER_SCRID_PAIR2 + 5, and both
  // give 5 back.
  return (u16)(isTrainerScrIdDoublePair2(script) ? script - TRAINER_SCRID_PAIR2 : script - TRAINER_SCRID_FIRST);
}

u32 GetNormalSCRIDFromTrainerID(u32 trainer) { return trainer + TRAINER_SCRID_FIRST; }

u32 GetPairMember2SCRIDFromTrainerID(u32 trainer) { return trainer + TRAINER_SCRID_PAIR2; }

// There is no upper bound: any id from the second range's start upwards counts as a pair's second
// actor.
BOOL isTrainerScrIdDoublePair2(u32 script) { return script >= TRAINER_SCRID_PAIR2; }

u32 getBattleType(u16 trainer) { return TrainerData_GetParam(trainer, TRAINER_PARAM_BATTLE_TYPE); }

BOOL isDoubleBattle(u32 trainer) { return getBattleType((u16)trainer) == 1; }

// The one place that maps a trainer to its flag, so reading, setting and clearing agree.
static u16 FlagOf(u32 trainer) { return (u16)(TRAINER_FLAG_BASE + trainer); }

BOOL TrainerFlagGet(EventWork *work, u16 trainer) { return EventWork_FlagGet(work, FlagOf(trainer)); }

void setTrainerBattleFlag(EventWork *work, u32 trainer) { EventWork_FlagSet(work, FlagOf(trainer)); }

void clearTrainerBattleFlag(EventWork *work, u32 trainer) { EventWork_FlagReset(work, FlagOf(trainer)); }

u16 GetNPCTrainerID(FldActor *actor) { return GetNPCTrainerIDFromSCRID(FldAct_GetSCRID(actor)); }

// Beating a pair marks both of its actors, since the flag belongs to the trainer and not the
// actor.
BOOL CheckTrainerAlreadyDefeated(Field *field, FldActor *actor) {
  GameData *gd = GSYS_GetGameData(Field_GetGameSystem(field));
  return TrainerFlagGet(GameData_GetEventWork(gd), GetNPCTrainerID(actor));
}

void SetupTrainerClashSlot(GameEvent *event, u32 slot, const TrainerSightSetup *setup) {
  TrainerSlot *s = ScriptWork_GetTrainerState(EventScriptCall_GetWork(event), slot);
  if (!s) return;
  // Copied, so the caller's record may go out of scope. The approach pointer is cleared so that
  // none is left from earlier use of the slot.
  s->setup = *setup;
  s->approach = nullptr;
}

// The first matching entry wins; 0xFFFF means the zone has no alias.
u16 TownMap_GetAliasZone(u16 zone) {
  for (const TownMapAlias &a : trainer_flags_TOWN_MAP_ALIASES)
    if (a.zone == zone) return (u16)a.aliasZone;
  return 0xFFFF;
}

BOOL TownMap_CheckFlag(GameData *gd, u16 flag) {
  const PlayerInfo *me = (const PlayerInfo *)GetGameDataPlayerInfo(gd);
  // Two flag values are worked out from other save data; the rest are plain event flags.
  switch (flag) {
  case TOWNMAP_FLAG_ONE_SHOT_GIFT:
    return isOneShotDRObtained((const TrainerGameInfo *)getTrainerCardDataBlkAddress(gd), 1, me);
  case TOWNMAP_FLAG_COUNTRIES_MET:
    return (u8)Cindrelspire_GetCountryCountForPlayer(
               getCindrelspire_SurveySaveBlkAddrress(GameData_GetSaveControl(gd)), me, FALSE) != 0;
  default: return EventWork_FlagGet(GameData_GetEventWork(gd), flag);
  }
}

}  // namespace QZ_NS
