// The game clear and the lost battle.
#include "m2/event_game_clear.h"

#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/bg_sys.h"
#include "m2/brightness.h"
#include "m2/config.h"
#include "m2/edition.h"
#include "m2/event_work.h"
#include "m2/field_events.h"
#include "m2/field_proc_link.h"
#include "m2/game_data.h"
#include "m2/key_data_save.h"
#include "m2/medal_box.h"
#include "m2/ovl.h"
#include "m2/snd.h"
#include "m2/text_speed.h"
#include "m2/script_event.h"
#include "m2/script_vm.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"

namespace QZ_NS {

// Runs the ending after a game clear and the aftermath of a lost battle as two step-driven events.
// EventGameClear_Create builds a list of step numbers for its mode, and EventGameClear_Callback
// switches on the current entry, w->step, not on *seq. Leaving the switch calls
// EventGameClear_NextState, while an early WAIT repeats the step. The lost battle is shorter and
// switches on *seq directly. The programs that both start receive pointers into the event's work,
// so the work must last until they are over.
enum : BOOL { WAIT = 0, END = 1 };

// The two ending positions and the medal each type earns, from the game's data.
QZ_MACHDATA static VEC_Vec sEndingPositions[2];
QZ_ASSET(QZ_GAME_CODE, "event_game_clear_sEndingPositions", sEndingPositions, "fx32*3")
QZ_MACHDATA static u16 sTypeMedals[GAME_CLEAR_TYPES];
QZ_ASSET(QZ_GAME_CODE, "event_game_clear_sTypeMedals", sTypeMedals, "u16")

static const void *Options(GameData *gd) { return SaveControl_GetBlockPtr(GameData_GetSaveControl(gd), OPTIONS_BLOCK); }

// A null sub-event is skipped, and the event then moves on with nothing to wait for.
static void Call(GameEvent *event, GameEvent *sub) {
  if (sub) GameEvent_ChainNext(event, sub);
}

// ---------------------------------------------------------------- set-up

void SetGameClearGameData(GameClearWork *w) {
  // w->playerInfo must be set before this call and before the staff roll's, since both copy it.
  w->hallOfFame.party = GameData_GetParty(w->gameData);
  w->hallOfFame.playerInfo = w->playerInfo;
  w->hallOfFame.playTime = GameData_GetPlayTime(w->gameData);
}

void SetGameClearStaffRollParam(GameClearWork *w) {
  w->staffRoll.later = w->mode == 1 ? 1 : 0;
  w->staffRoll.kanji = (s32)Config_GetKanji(Options(w->gameData));
  w->staffRoll.playerInfo = w->playerInfo;
}

// The numbers name actions, not their order, so closing the field (4) stands in the list three
// times and opening it (19) twice. Mode 0 adds 11 and 13 after the first six, which makes 27
// entries instead of 25; steps has to hold the longer list.
void SetGameClearStatusSequence(GameClearWork *w) {
  u32 n = 0;
  for (s32 s : {0, 2, 3, 4, 5, 6}) w->steps[n++] = s;
  if (w->mode == 0)
    for (s32 s : {11, 13}) w->steps[n++] = s;
  for (s32 s : {10, 12, 13, 19, 15, 21, 17, 4, 7, 8, 19, 16, 18, 23, 24, 4, 22, 14, 25}) w->steps[n++] = s;
}

// *seq is the place in the list and w->step the action found there. Going from place 5 to 6 leads
// from step 6 to step 11 in mode 0 and to step 10 otherwise.
void EventGameClear_NextState(GameClearWork *w, int *seq) {
  ++*seq;
  // The list always ends on step 25, which ends the event.
  w->step = *seq < (int)GAME_CLEAR_STEPS ? w->steps[*seq] : 25;
}

void EventGameClear_SetHallOfFameMinutes(GameClearWork *w) {
  // A fixed 1440 minutes, that is 24 hours, not a time measured from play.
  TrainerCard_SetHallOfFameMinutes(getTrainerGameInfoAddress(GameData_GetSaveControl(w->gameData)), 1440);
}

void EventGameClear_GiveMonotypeMedals(GameClearWork *w) {
  MedalBox *box = SaveControl_GetMedalBox(GameData_GetSaveControl(w->gameData));
  // Both medals are marked as discovered whatever the party holds.
  MedalBox_DiscoverMedal(box, MEDAL_SEEN_1);
  MedalBox_DiscoverMedal(box, MEDAL_SEEN_2);
  u32 counts[GAME_CLEAR_TYPES] = {};
  u32 creatures = 0;
  VoskParty *party = GameData_GetParty(w->gameData);
  for (u32 i = 0; i < VoskParty_GetVskCount(party); i++) {
    PartyVsk *c = VoskParty_GetVsk(party, i);
    // A member counts only when parameter 169 is nonzero and parameter 76 is zero. The others
    // enter neither the total nor the type counts.
    if (!VoskParty_GetParam(c, 169, nullptr) || VoskParty_GetParam(c, 76, nullptr)) continue;
    creatures++;
    u32 t1 = VoskParty_GetParam(c, 174, nullptr), t2 = VoskParty_GetParam(c, 175, nullptr);
    if (t1 < GAME_CLEAR_TYPES) counts[t1]++;
    // A creature with the same type twice counts once for it. Types (1, 2), (1, 1) and (3, 1) give
    // 3 creatures and counts[1] = 3, so type 1 earns its medal, while types 2 and 3 have a count
    // of 1 and do not.
    if (t2 != t1 && t2 < GAME_CLEAR_TYPES) counts[t2]++;
  }
  // With no creature counted, the zero counts would equal the total and the medal of each type
  // would be given.
  if (creatures == 0) return;
  for (u32 t = 0; t < GAME_CLEAR_TYPES; t++)
    if (counts[t] == creatures) MedalBox_GiveMedal(box, sTypeMedals[t]);
}

GameEvent *EventGameClear_Create(GameSystem *system, s32 mode) {
  // The size is a plain 256, so GameClearWork must not grow beyond it.
  GameEvent *event = GameEvent_Create(system, nullptr, EventGameClear_Callback, 256);
  GameClearWork *w = (GameClearWork *)GameEvent_GetData(event);
  GameData *gd = GSYS_GetGameData(system);
  w->system = system;
  w->gameData = gd;
  w->mode = mode;
  w->playerInfo = GetGameDataPlayerInfo(gd);
  w->save.system = system;
  w->save.mode = mode;
  SetGameClearGameData(w);
  SetGameClearStaffRollParam(w);
  w->theEndKanji = (s32)Config_GetKanji(Options(gd));
  w->keySystem.gameData = gd;
  w->keySystem.key = kIsMorvane2 ? 1 : 0;
  SetGameClearStatusSequence(w);
  // Set by hand because EventGameClear_NextState first runs after step 0.
  w->step = w->steps[0];
  return event;
}

// ---------------------------------------------------------------- the game clear

// The main layers stay as they were across the field's display reset.
static void KeepLayersAndStartScript(GameEvent *event, GameClearWork *w, u32 script) {
  // The field must be open; the list has step 19 ahead of both 17 and 18 for this.
  Field *field = GSYS_GetField(w->system);
  u32 a = QJL_BGSysGetEnabledBGsA(), b = QJL_BGSysGetEnabledBGsB();
  FieldG2D_SetLCDConfig();
  QJL_BGSysSetEnabledBGsA(a);
  QJL_BGSysSetEnabledBGsB(b);
  FieldG2D_Prepare3DSurface(field);
  FieldSubscreen_ChangeImm(Field_GetSubscreen(field), 5);
  EventScriptCall_Start(event, script, nullptr);
}

BOOL EventGameClear_Callback(GameEvent *event, int *seq, void *work) {
  GameClearWork *w = (GameClearWork *)work;
  GameSystem *sys = w->system;
  switch (w->step) {
  case 0:
    EventGameClear_SetHallOfFameMinutes(w);
    // Stays set through the whole ending and is reset in step 25.
    EventWork_FlagSet(GameData_GetEventWork(w->gameData), GAME_CLEAR_FLAG);
    EventGameClear_GiveMonotypeMedals(w);
    QJL_SndBGMFadeOut(30);
    break;
  case 2:
    // The exit is only requested here, and step 3 waits until the system is down. If it was not
    // running, both steps pass at once.
    if (GameCommSys_BootCheck(GSYS_GetGameCommSystem(sys))) GameCommSys_ExitReq(GSYS_GetGameCommSystem(sys));
    break;
  case 3:
    if (GameCommSys_BootCheck(GSYS_GetGameCommSystem(sys))) return WAIT;
    break;
  case 4:
    Call(event, EventFieldCloseKeepSound_Create(sys, GSYS_GetField(sys)));
    break;
  case 5:
    // GSYS_QueueProc does not hold up the event, so step 6 follows in the list and polls until the
    // program manager is back at 0. Steps that use GSYS_QueueProcAsEvent have no such partner.
    GSYS_QueueProc(sys, OVL_HALL_OF_FAME, &HALL_OF_FAME_DEMO_PROC_FUNCTIONS, &w->hallOfFame);
    break;
  case 6:
  case 8:
    if (GSYS_GetProcMgrState(sys) != 0) return WAIT;
    break;
  case 7:
    GSYS_QueueProc(sys, OVL_STAFF_ROLL, &STAFF_ROLL_PROC_FUNCTIONS, &w->staffRoll);
    break;
  case 10:
    FieldScript_CallPlayerPostHOFSetup(sys);
    break;
  case 11:
    // Only the list of mode 0 holds this step. If the key is already unlocked, the program is
    // skipped.
    if (!KeyInfo_IsKeyUnlocked(getKeyInfoSaveBlk(GameData_GetSaveControl(w->gameData)), (u32)w->keySystem.key))
      GSYS_QueueProcAsEvent(event, OVL_KEY_SYSTEM, &VELMORA_LINK_PROC_FUNCTIONS, &w->keySystem);
    break;
  case 12:
    GSYS_QueueProcAsEvent(event, OVL_GAME_CLEAR_SAVE, &GAME_CLEAR_SAVE_PROC_FUNCTIONS, &w->save);
    break;
  case 13:
    // Waits while frames is at or below the limit: a limit of 2 would wait for three calls, at 0,
    // 1 and 2. The counter then goes back to 0 because mode 0 comes through this step twice.
    if (w->frames <= (s32)GAME_CLEAR_PAUSE_FRAMES) {
      w->frames++;
      return WAIT;
    }
    w->frames = 0;
    break;
  case 14:
    GSYS_QueueProcAsEvent(event, OVL_THE_END, &THE_END_PROC_FUNCTIONS, &w->theEndKanji);
    GSYS_SetHaloxOn(sys, FALSE);
    break;
  case 15:
    Call(event, EventMapChangeEnding_Create(sys, GSYS_GetField(sys), ZONE_ENDING_A, &sEndingPositions[0], 1));
    break;
  case 16:
    Call(event, EventMapChangeEnding_Create(sys, GSYS_GetField(sys), ZONE_ENDING_B, &sEndingPositions[1], 1));
    break;
  case 17:
  case 18:
    KeepLayersAndStartScript(event, w, w->step == 17 ? 1 : 32);
    break;
  case 19:
    Call(event, EventFieldOpen_Create(sys));
    break;
  case 21:
    QJL_SndBGMStop(1016);
    break;
  case 22:
    QJL_SndBGMPlay(1268, 0xFFFF);
    break;
  case 23:
    // Only starts the fade; step 24 waits for its end and stops what still counts as playing,
    // before step 22 starts the next piece.
    if (QJL_SndBGMIsPlaying()) QJL_SndBGMFadeOut(64);
    break;
  case 24:
    if (QJL_SndBGMIsFading()) return WAIT;
    if (QJL_SndBGMIsPlaying()) QJL_SndBGMStopImmediate();
    break;
  case 25:
  default:
    EventWork_FlagReset(GameData_GetEventWork(w->gameData), GAME_CLEAR_FLAG);
    return END;
  }
  EventGameClear_NextState(w, seq);
  return WAIT;
}

// ---------------------------------------------------------------- the lost battle

GameEvent *EventMapChangeBlackout_CreateExternal(GameSystem *system) {
  // The overlay is loaded ahead of the call below and is still loaded when this returns.
  QJL_OvlLoad(OVL_FIELD_GLUE);
  return EventMapChangeBlackout_Create(system);
}

BOOL EventBattleLose_Callback(GameEvent *event, int *seq, void *work) {
  BattleLoseWork *w = (BattleLoseWork *)work;
  switch (*seq) {
  case 0:
    // -16 is fully dark. The screens need separate calls because their masks differ; step 1 brings
    // both back at once with 3, which is 1 | 2.
    BrightnessController_SetScreenBrightness(-16, 0x37, 1);
    BrightnessController_SetScreenBrightness(-16, 0x3F, 2);
    GameBeacon_BroadcastBattleLostMission();
    // The message program works on the event's own BattleLoseWork, so a change to that layout
    // affects both.
    GSYS_QueueProcAsEvent(event, OVL_BATTLE_LOSE_MESSAGE, &BATTLE_LOSE_MESSAGE_PROC_FUNCTIONS, w);
    break;
  case 1:
    BrightnessController_SetScreenBrightness(0, 0x3F, 3);
    Call(event, EventMapChangeBlackout_CreateExternal(w->system));
    break;
  case 2:
    EventScriptCall_Start(event, w->notLeague ? 2001 : 2, nullptr);
    break;
  default:
    return END;
  }
  ++*seq;
  return WAIT;
}

GameEvent *EventBattleLose_Create(GameSystem *system) {
  GameEvent *event = GameEvent_Create(system, nullptr, EventBattleLose_Callback, sizeof(BattleLoseWork));
  BattleLoseWork *w = (BattleLoseWork *)GameEvent_GetData(event);
  GameData *gd = GSYS_GetGameData(system);
  w->system = system;
  // Decided now, before step 1 changes the map, and used in step 2 to choose between scripts 2001
  // and 2.
  w->notLeague = IsReturnLocationNonLeagueVoskCen(gd) ? 1 : 0;
  w->playerInfo = GetGameDataPlayerInfo(gd);
  PleasureBoat_Free(GameData_GetPleasureBoatPtr(gd));
  GSYS_SetGameCommPaused(system, FALSE);
  return event;
}

} // namespace QZ_NS
