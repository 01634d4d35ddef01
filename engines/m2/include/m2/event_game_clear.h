// The two events that end a phase of play: the game clear (hall of fame,
// save, ending maps, staff roll, closing screen) and the lost battle that
// returns the player to the last healing place.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/game_system.h"

namespace QZ_NS {

struct PlayerInfo;
struct VoskParty;
struct KeyInfo;
struct MedalBox;
struct FieldSubscreen;

enum : u32 {
  // The step array is sized by the second number, not the first: 27 entries take indices 0 to 26
  // of the 31, which leaves four to spare.
  GAME_CLEAR_STEPS = 27,
  GAME_CLEAR_STEP_ROOM = 31,
  GAME_CLEAR_FLAG = 2552,
  GAME_CLEAR_TYPES = 17,
  GAME_CLEAR_PAUSE_FRAMES = 60,
  OVL_HALL_OF_FAME = 265,
  OVL_STAFF_ROLL = 266,
  OVL_THE_END = 267,
  OVL_GAME_CLEAR_SAVE = 295,
  OVL_KEY_SYSTEM = 332,
  // The same overlay number as OVL_GAME_CLEAR_SAVE, so the two names cannot be separate cases of
  // one switch.
  OVL_BATTLE_LOSE_MESSAGE = 295,
  ZONE_ENDING_A = 139,
  ZONE_ENDING_B = 427,
  MEDAL_SEEN_1 = 86,
  MEDAL_SEEN_2 = 90,
};

struct GameClearSaveParam {
  GameSystem *system;
  s32 mode;
};
struct HallOfFameParam {
  VoskParty *party;
  PlayerInfo *playerInfo;
  void *playTime;
};
struct StaffRollParam {
  s32 later;
  s32 kanji;
  PlayerInfo *playerInfo;
};
struct KeySystemParam {
  s32 zero;
  GameData *gameData;
  s32 key;
};

// The parameter records sit inside the work by value, so a pointer to one holds good only as long
// as the work does. With 8-byte pointers step is at 120, steps takes 31 * 4 = 124 bytes from 124,
// frames lands at 248, and padding rounds the size up to 256.
struct GameClearWork {
  GameSystem *system;
  GameData *gameData;
  s32 mode;
  PlayerInfo *playerInfo;
  GameClearSaveParam save;
  HallOfFameParam hallOfFame;
  StaffRollParam staffRoll;
  s32 theEndKanji;
  KeySystemParam keySystem;
  s32 step;
  s32 steps[GAME_CLEAR_STEP_ROOM];
  s32 frames;
};
// The work already takes all 256 bytes. One more step entry would move frames to 252 and fail the
// offset check, even though the size would still fit.
static_assert(sizeof(GameClearWork) <= 256 && offsetof(GameClearWork, save) == 32 &&
                  offsetof(GameClearWork, hallOfFame) == 48 && offsetof(GameClearWork, staffRoll) == 72 &&
                  offsetof(GameClearWork, theEndKanji) == 88 && offsetof(GameClearWork, keySystem) == 96 &&
                  offsetof(GameClearWork, step) == 120 && offsetof(GameClearWork, frames) == 248,
              "the game clear work");

struct BattleLoseWork {
  GameSystem *system;
  s32 notLeague;
  PlayerInfo *playerInfo;
};
// With 8-byte pointers: 8 for system, 4 for notLeague, 4 of padding and 8 for playerInfo make 24.
static_assert(sizeof(BattleLoseWork) == 24, "the battle lose work");

GameEvent *EventGameClear_Create(GameSystem *system, s32 mode);
BOOL EventGameClear_Callback(GameEvent *event, int *seq, void *work);
// Gets seq besides the work, so it can set the callback's next state; the helpers below get the
// work alone.
void EventGameClear_NextState(GameClearWork *work, int *seq);
void EventGameClear_SetHallOfFameMinutes(GameClearWork *work);
void EventGameClear_GiveMonotypeMedals(GameClearWork *work);
void SetGameClearGameData(GameClearWork *work);
void SetGameClearStaffRollParam(GameClearWork *work);
void SetGameClearStatusSequence(GameClearWork *work);
GameEvent *EventBattleLose_Create(GameSystem *system);
BOOL EventBattleLose_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventMapChangeBlackout_CreateExternal(GameSystem *system);

// ---- services of other units these events call
void GameCommSys_ExitReq(GameCommSys *comm);
// event_mapchange.h declares this as well. Parameter types must change in both places: a change in
// one only declares an overload, and the mismatch may not show before linking.
GameEvent *EventMapChangeEnding_Create(GameSystem *system, Field *field, u32 zone, const VEC_Vec *pos, u32 flag);
GameEvent *EventMapChangeBlackout_Create(GameSystem *system);
FieldSubscreen *Field_GetSubscreen(Field *field);
void FieldSubscreen_ChangeImm(FieldSubscreen *subscreen, u32 mode);
void GameBeacon_BroadcastBattleLostMission(void);
void PleasureBoat_Free(void **slot);
BOOL IsReturnLocationNonLeagueVoskCen(GameData *gd);

extern PROC_FUNCTIONS HALL_OF_FAME_DEMO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS STAFF_ROLL_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VELMORA_LINK_PROC_FUNCTIONS;
extern PROC_FUNCTIONS GAME_CLEAR_SAVE_PROC_FUNCTIONS;
extern PROC_FUNCTIONS THE_END_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BATTLE_LOSE_MESSAGE_PROC_FUNCTIONS;

} // namespace QZ_NS
