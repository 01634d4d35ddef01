// The battle subway's battle event: the next battle's set-up is built and
// kept in the work, where the script's later sub-commands read its result
// until the free sub-command; the linked multi modes fight as a link battle.
#include "m1/bsubway_scr.h"
#include "m1/battle_rec.h"
#include "m1/event_battle.h"

namespace QZ_NS {

GameEvent *EventBSubwayBattle_Create(BSubwayScrWork *work, GSYS *gsys, void *field) {
  BattleRec_Init(BSUBWAY_HEAP);
  work->setup = BsubwayScr_CreateBtlSetup(work, gsys);
  if (work->mode == 3 || work->mode == 8)
    return EventBSubwayCommBattle_Create(gsys, (Field *)field, work->setup, BsubwayScr_GetNameInputEncounterWork(work));
  return EventBSubwayBattleCall_Create(gsys, (Field *)field, work->setup);
}

}  // namespace QZ_NS
