// The events a started game enters the field through: the opening, the
// first field of a new game and the continue road of a saved one.
#pragma once
#include "m1/game_system.h"

namespace QZ_NS {

// The continue road turns into a respawn at the next zone while this flag
// is set when the game is continued.
enum : u32 { FLAG_CONTINUE_AT_NEXT_ZONE = 2406 };

GameEvent *EventGameOpening_Create(GSYS *gsys, GameSysProcData *param);
GameEvent *EventFieldFirst_Create(GSYS *gsys);
GameEvent *EventFieldContinue_Create(GSYS *gsys, GameSysProcData *param);
void EventFieldContinue_SetupCity(GSYS *gsys);
// Maps every VRAM bank to the LCDC window, clears it and unmaps them.
void ClearLCDCVram(void);

}  // namespace QZ_NS
