// The rail maps' slide down a slope: a field event that loads the slide's
// overlay, starts it for the player or another actor and waits for its end.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct Field;
struct FldActor;
struct GameEvent;
struct GSYS;
struct RailSlipdown;

enum : u32 { RAIL_SLIPDOWN_OVERLAY = 63 };

GameEvent *EventRailSlipdown_CreatePlayer(GSYS *gsys, Field *field, u32 dir);
GameEvent *EventRailSlipdown_CreateActor(GSYS *gsys, Field *field, FldActor *actor);
int EventRailSlipdown_Callback(GameEvent *event, int *step, void *work);

// The slide itself, in its overlay.
RailSlipdown *RailSlipdown_Create(GSYS *gsys, Field *field, FldActor *actor, BOOL isPlayer);
void RailSlipdown_Delete(RailSlipdown *slide);
BOOL RailSlipdown_IsDone(RailSlipdown *slide);

}  // namespace QZ_NS
