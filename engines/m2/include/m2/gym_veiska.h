// The switch gym: three switches with a moving object each, shown at rest
// in the switch's saved state, and places where the player changes between
// grid and rail movement when a switch stands a given way.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/game_system.h"

namespace QZ_NS {

struct Field;

enum : u32 {
  VEISKA_GIMMICK = 9,
  VEISKA_WORK_TAG = 1,
  VEISKA_WORK_SIZE = 4,
  VEISKA_SLOT = 0,
  VEISKA_SWITCHES = 3,
  VEISKA_PLACES = 8,
  VEISKA_HYBRID_CONTROLLER = 2,
};

// The saved record over the gimmick state's user words.
struct GymVeiskaSave {
  u32 state[VEISKA_SWITCHES];
};

struct GymVeiskaPlace {
  u16 sw;
  u16 state;
};

void GymVeiska_Init(Field *field);
void GymVeiska_End(Field *field);
void GymVeiska_Update(Field *field);
GameEvent *GymVeiska_CreateFlipSwitchEvent(GameSystem *gameSystem, u16 sw);
GameEvent *GymVeiska_CreateSwitchAnimEvent(GameSystem *gameSystem, u16 sw);
void GymVeiska_ToggleMovementAtPlace(GameSystem *gameSystem, u16 place);

}  // namespace QZ_NS
