// The field events that take the player elsewhere: fly with its camera
// swing and cut-ins, and diving down into the sea or back up.
#pragma once

#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct GameData;
struct GameEvent;
struct GSYS;
struct PROC_FUNCTIONS;

enum : u32 {
  FLY_CAMERA_FRAMES = 10,
  DIVE_SPLASH_SE = 1596,
  DIVE_IN_FRAMES = 40,
  DIVE_IN_SPLASH_AFTER = 8,
  DIVE_OUT_FRAMES = 24,
  FLY_CUTIN_MALE_OUT = 11,
  FLY_CUTIN_MALE_IN = 12,
  FLY_CUTIN_FEMALE_OUT = 18,
  FLY_CUTIN_FEMALE_IN = 19,
  MANUAL_OVERLAY = 225,
};

// The manual application's launch parameter: the game data, and the word
// it sets nonzero when the player read something.
struct ManualParam {
  GameData *gameData;
  u32 result;
};

struct GameManualWork {
  GSYS *gsys;
  Field *field;
  ManualParam *param;
  u16 *result;
};

GameEvent *EventFly_CreateMapChangeEvent(GSYS *gsys, Field *field, s32 destination);
GameEvent *EventDiveIn_Create(GSYS *gsys, Field *field);
GameEvent *CreateDiveOutEvent(GSYS *gsys, Field *field, BOOL spin);
// The in-game manual over the field; `result` (a script variable) gets 1
// when the player read something, else 0.
GameEvent *EventGameManual_Create(GSYS *gsys, u16 *result);
int EventGameManual_Callback(GameEvent *event, int *seq, void *work);
void EventGameManual_StoreResult(GameManualWork *w);

// Neighbour: the manual application's process.
extern PROC_FUNCTIONS gManualProcFunctions;
// What the manual's stand-in leaves in the parameter's result.
extern u32 PortManual_result;

}  // namespace QZ_NS
