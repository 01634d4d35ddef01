// The game clear (hall of fame or 3D demo, staff roll, the save of the
// cleared game and the closing screen, as a list of steps by mode), the
// battle loss (screens darkened, its message, the blackout back to the last
// place of recovery and the script that greets the player there) and the
// field-glue overlay the field's headless open loads and its close unloads.
#include "m1/demo3d_event.h"
#include "m1/event_game_clear.h"

#include <iterator>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/actor_save.h"
#include "m1/brightness.h"
#include "m1/edition.h"
#include "m1/encount.h"
#include "m1/event_mapchange.h"
#include "m1/game_comm_sys.h"
#include "m1/game_data.h"
#include "m1/game_services.h"
#include "m1/halox_save.h"
#include "m1/ovl.h"
#include "m1/player_info.h"
#include "m1/snd.h"

namespace QZ_NS {

// Runs two events as step machines whose callbacks are called again for as long as they return
// GAME_EVENT_CONTINUE. EventGameClear_Create fills the work and copies the step list for the mode;
// EventGameClear_Callback then acts on w->step, and EventGameClear_NextState moves to the next
// entry. Waiting steps return before that advance and so repeat. The queued processes are handed
// pointers into the event's own work, which therefore has to outlive them. The battle loss is
// simpler and uses *state itself as its step number.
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
  // No medals are handled here: the overlay is loaded and the game entry event is returned.
  LoadFieldGlueOverlay();
  return CreateGameEntryPointEvent(gsys, param);
}

// Any version other than 21 gets demo 8.
u32 EventGameClear_Get3DDemoID(u32 version) { return version == VERSION_MORVANE ? DEMO_MORVANE : DEMO_LUNVANE; }

// ---------------------------------------------------------------- the game clear

namespace {

// These numbers are the entries of the step lists below, not the order of play, so renumbering one
// means changing both lists.
enum : s32 {
  STEP_BEGIN = 0,
  STEP_EXIT = 1,
  STEP_COMM_END = 2,
  STEP_COMM_WAIT = 3,
  STEP_CLOSE = 4,
  STEP_HALL_OF_FAME = 5,
  STEP_WAIT_A = 6,
  STEP_STAFF_ROLL = 7,
  STEP_WAIT_B = 8,
  STEP_DEMO = 9,
  STEP_POST_HOF = 10,
  STEP_SAVE = 11,
  STEP_PAUSE = 12,
  STEP_THE_END = 13,
  STEP_DONE = 14,
};
enum : u32 { MUSIC_FADE_FRAMES = 30, POST_HOF_HEAP = 4 };

// Mode 1 has the hall of fame, any other the 3D demo between two pauses.
const s32 STEPS_MODE_ONE[] = {0, 2, 1, 3, 4, 5, 6, 10, 11, 7, 8, 13, 14};
// Here the staff roll comes before the post-clear setup and the save, while mode 1 does both
// before it. STEP_EXIT is absent, so the field closes without the exit transition.
const s32 STEPS_OTHER[] = {0, 2, 3, 4, 7, 8, 12, 9, 12, 10, 11, 12, 13, 14};

u32 Kanji(GameData *gd) {
  return Config_GetKanji((const Config *)getTrainerDataBlkAddress(GameData_GetSaveControl(gd)));
}

}  // namespace

// Needs gameData and playerInfo already set in the work. The party is passed as a pointer to the
// game data's own, not as a copy.
void SetGameClearGameData(GameClearWork *w) {
  w->hallOfFame.party = (VoskParty *)GameData_GetParty(w->gameData);
  w->hallOfFame.playerInfo = w->playerInfo;
  w->hallOfFame.playTime = GameData_GetPlayTime(w->gameData);
}

void SetGameClearStatusSequence(GameClearWork *w) {
  const bool one = w->mode == 1;
  const s32 *list = one ? STEPS_MODE_ONE : STEPS_OTHER;
  const u32 n = one ? (u32)std::size(STEPS_MODE_ONE) : (u32)std::size(STEPS_OTHER);
  // The lists hold 13 and 14 entries; the slots after them are filled with STEP_DONE so that the
  // event ends if it runs on.
  for (u32 i = 0; i < GAME_CLEAR_STEPS; i++) w->steps[i] = i < n ? list[i] : STEP_DONE;
}

// Past the list the event ends.
void EventGameClear_NextState(GameClearWork *w, int *state) {
  // *state is the position in the list and w->step the action found there: in the longer list,
  // moving from 3 to 4 gives step 7, the staff roll.
  ++*state;
  w->step = *state < (int)GAME_CLEAR_STEPS ? w->steps[*state] : STEP_DONE;
}

GameEvent *EventGameClear_Create(GSYS *gsys, s32 mode) {
  GameData *gd = GSYS_GetGameData(gsys);
  Roaming_RespawnDefeated(gd);
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventGameClear_Callback, sizeof(GameClearWork));
  auto *w = (GameClearWork *)GameEvent_GetData(event);
  w->gsys = gsys;
  w->gameData = gd;
  w->mode = mode;
  w->playerInfo = (PlayerInfo *)GetGameDataPlayerInfo(gd);
  w->save = {gsys, mode};
  SetGameClearGameData(w);
  w->staffRoll = {mode == 1 ? 1u : 0u, Kanji(gd)};
  w->theEndKanji = Kanji(gd);
  SetGameClearStatusSequence(w);
  // The callback reads w->step before EventGameClear_NextState has ever run, so the first step has
  // to be set here.
  w->step = w->steps[0];
  return event;
}

int EventGameClear_Callback(GameEvent *event, int *state, void *work) {
  auto *w = (GameClearWork *)work;
  GSYS *gsys = w->gsys;
  GameCommSys *comm = GSYS_GetGameCommSystem(gsys);
  switch (w->step) {
    case STEP_BEGIN:
      if (w->mode == 1)
        TrainerCard_SetHallOfFameMinutes(getTrainerGameInfoAddress(GameData_GetSaveControl(w->gameData)),
                                         GAME_CLEAR_HOF_MINUTES);
      QJL_SndBGMFadeOut(MUSIC_FADE_FRAMES);
      break;
    case STEP_EXIT:
      // The transition needs the open field, so it must come before STEP_CLOSE.
      GameEvent_ChainNext(event, CallFieldMapEntranceOutTransitionDefault(gsys, GSYS_GetField(gsys), 0, 0));
      break;
    case STEP_COMM_END:
      // Only asks for the link to end; STEP_COMM_WAIT holds the event until it has. With no link
      // system, or one not running, both steps pass straight through.
      if (comm && GameCommSys_BootCheck(comm)) GameCommSys_ExitReq(comm);
      break;
    case STEP_COMM_WAIT:
      if (comm && GameCommSys_BootCheck(comm)) return GAME_EVENT_CONTINUE;
      break;
    case STEP_CLOSE: GameEvent_ChainNext(event, EventFieldCloseKeepSound_Create(gsys, GSYS_GetField(gsys))); break;
    case STEP_HALL_OF_FAME:
      // GSYS_QueueProc isn't given the event, so the list follows it with a wait step that polls
      // the process manager. The save and closing screens are queued with the event and have no
      // such step.
      GSYS_QueueProc(gsys, GAME_CLEAR_OVL_HALL_OF_FAME, &HALL_OF_FAME_DEMO_PROC_FUNCTIONS, &w->hallOfFame);
      break;
    case STEP_WAIT_A:
    case STEP_WAIT_B:
      if (GSYS_GetProcMgrState(gsys) != 0) return GAME_EVENT_CONTINUE;
      break;
    case STEP_STAFF_ROLL:
      GSYS_QueueProc(gsys, GAME_CLEAR_OVL_STAFF_ROLL, &STAFF_ROLL_PROC_FUNCTIONS, &w->staffRoll);
      break;
    case STEP_DEMO:
      GameEvent_ChainNext(event, Event3DDemo_Create(gsys, event, EventGameClear_Get3DDemoID(kEditionId), 0, 0));
      break;
    case STEP_POST_HOF: FieldScript_CallPlayerPostHOFSetup(gsys, POST_HOF_HEAP); break;
    case STEP_SAVE: GSYS_QueueProcAsEvent(event, GAME_CLEAR_OVL_SAVE, &GAME_CLEAR_SAVE_PROC_FUNCTIONS, &w->save); break;
    case STEP_PAUSE: {
      // The continuing frame counts too: a later pause starts from 1.
      const bool over = w->frames > (s32)GAME_CLEAR_PAUSE_FRAMES;
      // With a limit of N and a count of 0, calls seeing 0 to N continue and the one seeing N + 1
      // moves on. The reset followed by the increment leaves 1, so the next pause is one call
      // shorter.
      if (over) w->frames = 0;
      w->frames++;
      if (!over) return GAME_EVENT_CONTINUE;
      break;
    }
    case STEP_THE_END:
      GSYS_QueueProcAsEvent(event, GAME_CLEAR_OVL_THE_END, &THE_END_PROC_FUNCTIONS, &w->theEndKanji);
      GSYS_SetHaloxOn(gsys, FALSE);
      break;
    // STEP_DONE lands here, as would any step value without a case.
    default: return GAME_EVENT_FINISHED;
  }
  // Steps that leave the switch with break have done their work and advance; the waits returned
  // above.
  EventGameClear_NextState(w, state);
  return GAME_EVENT_CONTINUE;
}

// ---------------------------------------------------------------- the battle loss

GameEvent *EventBattleLose_Create(GSYS *gsys) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventBattleLose_Callback, sizeof(BattleLoseWork));
  auto *w = (BattleLoseWork *)GameEvent_GetData(event);
  GameData *gd = GSYS_GetGameData(gsys);
  w->gsys = gsys;
  // Asked now, before the blackout map change, and kept for choosing the script in state 2.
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
      // Undoes the darkening of state 0 on both screens before the map change is chained.
      BrightnessController_SetScreenBrightness(0, ALL_PLANES, BRIGHTNESS_BOTH);
      GameEvent_ChainNext(event, EventMapChangeBlackout_CreateExternal(w->gsys));
      break;
    case 2:
      // The script is started only after the state that chained the map change, since it is to run
      // at the place of recovery.
      EventScriptCall_Start(event, w->nonLeague ? BATTLE_LOSE_SCRIPT : BATTLE_LOSE_LEAGUE_SCRIPT, nullptr, 0,
                            LOSS_HEAP);
      break;
    default: return GAME_EVENT_FINISHED;
  }
  ++*state;
  return GAME_EVENT_CONTINUE;
}

}  // namespace QZ_NS
