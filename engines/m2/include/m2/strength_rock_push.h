// A strength boulder pushed one tile, and dropping into a hole.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldActor;
struct FieldPlayerGrid;
struct GameEvent;

GameEvent *EventStrengthRockPush_Create(FieldPlayerGrid *grid, u32 direction, FieldActor *rock, u32 drop);
BOOL EventStrengthRockPush_Callback(GameEvent *event, int *seq, void *work);

} // namespace QZ_NS
