// The battle loss (screens darkened, its message, the blackout back to the
// last place of recovery and the script that greets the player there) and
// the field-glue overlay the field's headless open loads and its close
// unloads.
#include "m1/event_game_clear.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/brightness.h"
#include "m1/event_mapchange.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/ovl.h"

namespace QZ_NS {

QZ_MACHDATA char event_game_clear_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "event_game_clear_sFileName", event_game_clear_sFileName, "u8")

namespace {
// The loss darkens the main screen's planes 55 and all of the sub screen's.
enum : u32 { LOSS_HEAP = 21, MAIN_PLANES = 55, ALL_PLANES = 63 };
enum : s16 { LOSS_DARK = -16 };
// Morvane's game clear plays 3D demo 7, Lunvane's 8.
enum : u32 { VERSION_MORVANE = 21, DEMO_MORVANE = 7, DEMO_LUNVANE = 8 };
}  // namespace

void LoadFieldGlueOverlay(void) { QJL_OvlLoad(FIELD_GLUE_OVERLAY); }
void UnloadFieldGlueOverlay(void) { QJL_OvlUnload(FIELD_GLUE_OVERLAY); }

// Both run code of the glue overlay before the field opens again.
GameEvent *EventMapChangeBlackout_CreateExternal(GSYS *gsys) {
  LoadFieldGlueOverlay();
  return EventMapChangeBlackout_Create(gsys);
}

GameEvent *EventGameClear_GiveMonotypeMedals(GSYS *gsys, GameSysProcData *param) {
  LoadFieldGlueOverlay();
  return CreateGameEntryPointEvent(gsys, param);
}

u32 EventGameClear_Get3DDemoID(u32 version) { return version == VERSION_MORVANE ? DEMO_MORVANE : DEMO_LUNVANE; }

// ---------------------------------------------------------------- the battle loss

GameEvent *EventBattleLose_Create(GSYS *gsys) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventBattleLose_Callback, sizeof(BattleLoseWork));
  auto *w = (BattleLoseWork *)GameEvent_GetData(event);
  GameData *gd = GSYS_GetGameData(gsys);
  w->gsys = gsys;
  w->nonLeague = IsReturnLocationNonLeagueVoskCen(gd);
  w->playerInfo = (PlayerInfo *)GetGameDataPlayerInfo(gd);
  PleasureBoat_Free(GameData_GetPleasureBoatPtr(gd));
  GSYS_SetGameCommPaused(gsys, FALSE);
  return event;
}

int EventBattleLose_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (BattleLoseWork *)work;
  switch (*state) {
    case 0:
      BrightnessController_SetScreenBrightness(LOSS_DARK, MAIN_PLANES, BRIGHTNESS_MAIN);
      BrightnessController_SetScreenBrightness(LOSS_DARK, ALL_PLANES, BRIGHTNESS_SUB);
      GSYS_QueueProcAsEvent(event, -1, &BATTLE_LOSE_MESSAGE_PROC_FUNCTIONS, w);
      break;
    case 1:
      BrightnessController_SetScreenBrightness(0, ALL_PLANES, BRIGHTNESS_BOTH);
      GameEvent_ChainNext(event, EventMapChangeBlackout_CreateExternal(w->gsys));
      break;
    case 2:
      EventScriptCall_Start(event, w->nonLeague ? BATTLE_LOSE_SCRIPT : BATTLE_LOSE_LEAGUE_SCRIPT, nullptr, 0,
                            LOSS_HEAP);
      break;
    default: return GAME_EVENT_FINISHED;
  }
  ++*state;
  return GAME_EVENT_CONTINUE;
}

}  // namespace QZ_NS
