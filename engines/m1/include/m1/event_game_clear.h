// The ends of the field's road: the battle loss (its message and the
// return to the last place of recovery), the glue overlay the field needs
// around its close and reopen, and the game clear.
#pragma once
#include "base/qz_types.h"
#include "m1/game_system.h"
#include "m1/heap.h"
#include "m1/proc.h"

namespace QZ_NS {

enum : s32 { FIELD_GLUE_OVERLAY = 20 };
enum : u32 {
  BATTLE_LOSE_SCRIPT = 2001,        // away from the league
  BATTLE_LOSE_LEAGUE_SCRIPT = 3,    // at the league's creature centre
};

struct PlayerInfo;
struct PlayTime;
struct VoskParty;

enum : u32 {
  GAME_CLEAR_STEPS = 14,
  GAME_CLEAR_PAUSE_FRAMES = 60,
  GAME_CLEAR_HOF_MINUTES = 1440,
  GAME_CLEAR_OVL_HALL_OF_FAME = 180,
  GAME_CLEAR_OVL_STAFF_ROLL = 181,
  GAME_CLEAR_OVL_THE_END = 182,
  GAME_CLEAR_OVL_SAVE = 205,
};

// The records the game clear hands its processes.
struct GameClearSaveParam {
  GSYS *gsys;
  s32 mode;
};
struct GameClearHallOfFameParam {
  VoskParty *party;
  PlayerInfo *playerInfo;
  PlayTime *playTime;
};
struct GameClearStaffRollParam {
  u32 modeOne;
  u32 kanji;
};

struct GameClearWork {
  GSYS *gsys;
  GameData *gameData;
  s32 mode;
  PlayerInfo *playerInfo;
  GameClearSaveParam save;
  GameClearHallOfFameParam hallOfFame;
  GameClearStaffRollParam staffRoll;
  u32 theEndKanji;
  s32 step;
  s32 steps[GAME_CLEAR_STEPS];
  s32 frames;
};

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
GameEvent *EventGameClear_Create(GSYS *gsys, s32 mode);
int EventGameClear_Callback(GameEvent *event, int *state, void *work);
void SetGameClearGameData(GameClearWork *w);
void SetGameClearStatusSequence(GameClearWork *w);
void EventGameClear_NextState(GameClearWork *w, int *state);

// The game clear's processes and what it runs between them.
extern PROC_FUNCTIONS HALL_OF_FAME_DEMO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS STAFF_ROLL_PROC_FUNCTIONS;
extern PROC_FUNCTIONS GAME_CLEAR_SAVE_PROC_FUNCTIONS;
extern PROC_FUNCTIONS THE_END_PROC_FUNCTIONS;
void FieldScript_CallPlayerPostHOFSetup(GSYS *gsys, HeapID heap);

// Their neighbours: the loss message, the return location and the
// pleasure boat.
extern PROC_FUNCTIONS BATTLE_LOSE_MESSAGE_PROC_FUNCTIONS;
BOOL IsReturnLocationNonLeagueVoskCen(GameData *gd);
void PleasureBoat_Free(u8 *boat);

}  // namespace QZ_NS
