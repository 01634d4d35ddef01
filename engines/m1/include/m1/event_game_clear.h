// The ends of the field's road: the battle loss (its message and the
// return to the last place of recovery), the glue overlay the field needs
// around its close and reopen, and the game clear.
#pragma once
#include "base/qz_types.h"
#include "m1/game_system.h"
#include "m1/proc.h"

namespace QZ_NS {

enum : s32 { FIELD_GLUE_OVERLAY = 20 };
enum : u32 {
  BATTLE_LOSE_SCRIPT = 2001,        // away from the league
  BATTLE_LOSE_LEAGUE_SCRIPT = 3,    // at the league's creature centre
};

struct PlayerInfo;
struct BattleLoseWork {
  GSYS *gsys;
  BOOL nonLeague;
  PlayerInfo *playerInfo;
};

extern char event_game_clear_sFileName[32];

GameEvent *EventBattleLose_Create(GSYS *gsys);
int EventBattleLose_Callback(GameEvent *event, int *state, void *work);
GameEvent *EventMapChangeBlackout_CreateExternal(GSYS *gsys);
u32 EventGameClear_Get3DDemoID(u32 version);

// Their neighbours: the loss message, the return location and the
// pleasure boat.
extern PROC_FUNCTIONS BATTLE_LOSE_MESSAGE_PROC_FUNCTIONS;
BOOL IsReturnLocationNonLeagueVoskCen(GameData *gd);
void PleasureBoat_Free(u8 *boat);

}  // namespace QZ_NS
