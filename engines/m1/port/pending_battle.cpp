// Least forms of what a battle from the field calls and whose units are not
// built yet, one per operation: the encounter effects end at once, the
// battle leaves the outcome the tests choose, the return process takes the
// party back, beacons and reports do nothing, until their own
// units replace the entries.
#include "base/machine_mem.h"

#include "m1/demo3d_event.h"
#include "m1/field_move.h"
#include "m1/btl_setup.h"
#include "m1/enc_eff.h"
#include "m1/event_battle.h"
#include "m1/event_game_clear.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/vsk.h"

namespace QZ_NS {

static int EndsAtOnce(GameEvent *, int *, void *) { return GAME_EVENT_FINISHED; }
static GameEvent *EffectEndingAtOnce(GSYS *gsys) { return GameEvent_Create(gsys, nullptr, EndsAtOnce, 0); }

// ---------------------------------------------------------------- encounter effects

// Stands in for EncEffModel_CreateModel7: the effect ends at once.
GameEvent *EncEffModel_CreateModel7(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffModel_CreateModel9: the effect ends at once.
GameEvent *EncEffModel_CreateModel9(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffModel_CreateModel5: the effect ends at once.
GameEvent *EncEffModel_CreateModel5(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffModel_CreateModel3: the effect ends at once.
GameEvent *EncEffModel_CreateModel3(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffModel_CreateModel1: the effect ends at once.
GameEvent *EncEffModel_CreateModel1(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffModel_CreateKlyvia: the effect ends at once.
GameEvent *EncEffModel_CreateKlyvia(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffRipple_CreateLight: the effect ends at once.
GameEvent *EncEffRipple_CreateLight(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffRipple_CreateDark: the effect ends at once.
GameEvent *EncEffRipple_CreateDark(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffCells_Create: the effect ends at once.
GameEvent *EncEffCells_Create(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffSpread_Create: the effect ends at once.
GameEvent *EncEffSpread_Create(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffColumns_Create: the effect ends at once.
GameEvent *EncEffColumns_Create(GSYS *gsys, Field *, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EventEncountEffectCutin_Create: the cut-in ends at once.
GameEvent *EventEncountEffectCutin_Create(GSYS *gsys, Field *, u32, u32) { return EffectEndingAtOnce(gsys); }
// Stands in for EncEffModel_Render: nothing drawn.
void EncEffModel_Render(EncEff *, u32, u32, u32) {}
// Stands in for EncEffRipple_ClearAndDraw: nothing drawn.
void EncEffRipple_ClearAndDraw(EncEff *, u32, u32, u32) {}
// Stands in for EncEffGrid_ClearAndDraw: nothing drawn.
void EncEffGrid_ClearAndDraw(EncEff *, u32, u32, u32) {}

// ---------------------------------------------------------------- the battle

QZ_MACHDATA u32 PortBattle_outcome = 1;

// Stands in for BtlMain_ProcInit: nothing to set up.
int BtlMain_ProcInit(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for BtlMain_ProcMain: the battle ends at once with the chosen outcome.
int BtlMain_ProcMain(QJL_Proc *, int *, void *param, void *) {
  static_cast<BtlSetup *>(param)->result = PortBattle_outcome;
  return 1;
}
// Stands in for BtlMain_ProcEnd: nothing to free.
int BtlMain_ProcEnd(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for EventBattleReturn_Init: nothing to set up.
int EventBattleReturn_Init(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for EventBattleReturn_Main: step 0's copy of the party (the set-up keeps no money of
// its own), nothing after.
int EventBattleReturn_Main(QJL_Proc *, int *, void *param, void *) {
  auto *p = static_cast<BattleReturnParam *>(param);
  if (p->setup->competitor != BTL_COMPETITOR_WILD && p->setup->competitor != BTL_COMPETITOR_TRAINER) return 1;
  VoskParty *party = BtlSetup_GetParty(p->setup, BTL_CLIENT_PLAYER);
  if (party) VoskParty_Copy(party, (VoskParty *)GameData_GetParty(p->gameData));
  return 1;
}
// Stands in for EventBattleReturn_Exit: nothing to free.
int EventBattleReturn_Exit(QJL_Proc *, int *, void *, void *) { return 1; }
// Stands in for the battle-loss message: it ends at once.
static int ProcEndsAtOnce(QJL_Proc *, int *, void *, void *) { return 1; }
QZ_MACHDATA PROC_FUNCTIONS BATTLE_LOSE_MESSAGE_PROC_FUNCTIONS = {ProcEndsAtOnce, ProcEndsAtOnce, ProcEndsAtOnce};
// Stands in for PleasureBoat_Free: no pleasure boat.
void PleasureBoat_Free(u8 *) {}
// Stands in for EventCommSupportReport_Create: no report.
GameEvent *EventCommSupportReport_Create(GSYS *gsys, HeapID) { return EffectEndingAtOnce(gsys); }
// Stands in for SyncQuirrowWkStatsFromBattle: no trials.
void SyncQuirrowWkStatsFromBattle(void *, BtlSetup *) {}

// ---------------------------------------------------------------- beacons

// Stands in for GameBeacon_BroadcastFieldMove: no beacons.
void GameBeacon_BroadcastFieldMove(u32) {}
// Stands in for GameBeacon_BroadcastFerrisWheel: no beacons.
void GameBeacon_BroadcastFerrisWheel(void) {}
// Stands in for GameBeacon_BroadcastWildBattleStart: no beacons.
void GameBeacon_BroadcastWildBattleStart(u32) {}
// Stands in for GameBeacon_BroadcastWildBattleWin: no beacons.
void GameBeacon_BroadcastWildBattleWin(u32) {}
// Stands in for GameBeacon_BroadcastBattleEscape: no beacons.
void GameBeacon_BroadcastBattleEscape(u32) {}
// Stands in for GameBeacon_BroadcastTrainerBattleStart: no beacons.
void GameBeacon_BroadcastTrainerBattleStart(u32) {}
// Stands in for GameBeacon_BroadcastTrainerBattleWin: no beacons.
void GameBeacon_BroadcastTrainerBattleWin(u32) {}
// Stands in for GameBeacon_BroadcastLeaderBattleStart: no beacons.
void GameBeacon_BroadcastLeaderBattleStart(u32) {}
// Stands in for GameBeacon_BroadcastLeaderBattleWin: no beacons.
void GameBeacon_BroadcastLeaderBattleWin(u32) {}
// Stands in for GameBeacon_BroadcastSpecialTrainerBattleStart: no beacons.
void GameBeacon_BroadcastSpecialTrainerBattleStart(u32) {}
// Stands in for GameBeacon_BroadcastSpecialTrainerBattleWin: no beacons.
void GameBeacon_BroadcastSpecialTrainerBattleWin(u32) {}
// Stands in for GameBeacon_BroadcastFainted: no beacons.
void GameBeacon_BroadcastFainted(const QJL_StrBuf *) {}
// Stands in for GameBeacon_BroadcastLowHP: no beacons.
void GameBeacon_BroadcastLowHP(const QJL_StrBuf *) {}
// Stands in for GameBeacon_BroadcastLowPP: no beacons.
void GameBeacon_BroadcastLowPP(const QJL_StrBuf *) {}
// Stands in for GameBeacon_BroadcastStatusCondition: no beacons.
void GameBeacon_BroadcastStatusCondition(const QJL_StrBuf *) {}

}  // namespace QZ_NS
