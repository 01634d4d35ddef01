// The cruise's clock and its passengers' records.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct GameSystem;
struct GameEvent;
struct PleasureBoat;

enum : u32 { BOAT_TIME_NONE = 0, BOAT_TIME_EVENT = 1, BOAT_TIME_ARRIVAL = 2 };

PleasureBoat *PleasureBoat_Create(u32 a);
// Once per field frame: the arrival script's event, or none.
GameEvent *PleasureBoat_Update(GameSystem *system, PleasureBoat *boat);
void PleasureBoat_AckEvent(void *boat);
u32 PleasureBoat_GetTimeEvent(PleasureBoat *boat);
// The amount is in units of 30 frames; a stop leaves the clock one frame
// before the next time event instead of counting it.
void PleasureBoat_AdvanceClock(PleasureBoat *boat, u32 amount, BOOL stop);
u32 PleasureBoat_GetInfo(PleasureBoat *boat, u32 type);
void PleasureBoat_SetTrainerDefeated(PleasureBoat *boat, u32 i, u32 value);
void PleasureBoat_StopClock(PleasureBoat *boat);
// The cabins' set-up of the overlay.
void PleasureBoat_SetUpRooms(PleasureBoat *boat, u32 a);

// The special creature's appearance at an actor: an event, or none.
GameEvent *SpVoskEvent_CreateAppear(GameSystem *system, const VEC_Vec *pos, u32 actor, u32 value);

// A slope tile class and the slide's configuration.
struct SlopeSlipTile {
  u16 tileClass;
  u16 config[3];
};
const SlopeSlipTile *GetSlopeSlipTileConfig(u32 tileClass);

} // namespace QZ_NS
