// The slide down a rail slope as a field event: its overlay stays loaded
// from the event's start to its last step.
#include "m1/event_rail_slipdown.h"

#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"
#include "m1/ovl.h"

namespace QZ_NS {

namespace {

// The event owns the slide from Start until the callback deletes it.
struct SlipdownWork {
  RailSlipdown *slide;
};

// The overlay is loaded before the slide is created and must stay until it is deleted. Only the
// player is turned to dir, before the slide starts; for another actor dir is ignored.
GameEvent *Start(GSYS *gsys, Field *field, FldActor *actor, BOOL isPlayer, FieldPlayer *player, u32 dir) {
  GameEvent *event = GameEvent_Create(gsys, nullptr, EventRailSlipdown_Callback, sizeof(SlipdownWork));
  QJL_OvlLoad(RAIL_SLIPDOWN_OVERLAY);
  if (player) FieldPlayer_SetDirection(player, (s32)dir);
  ((SlipdownWork *)GameEvent_GetData(event))->slide = RailSlipdown_Create(gsys, field, actor, isPlayer);
  return event;
}

}  // namespace

GameEvent *EventRailSlipdown_CreatePlayer(GSYS *gsys, Field *field, u32 dir) {
  FieldPlayer *player = Field_GetPlayer(field);
  return Start(gsys, field, FieldPlayer_GetActor(player), TRUE, player, dir);
}

GameEvent *EventRailSlipdown_CreateActor(GSYS *gsys, Field *field, FldActor *actor) {
  return Start(gsys, field, actor, FALSE, nullptr, 0);
}

// Keeps no step counter: it polls the slide and cleans up once it is done.
int EventRailSlipdown_Callback(GameEvent *, int *, void *work) {
  auto *w = (SlipdownWork *)work;
  if (!RailSlipdown_IsDone(w->slide)) return GAME_EVENT_CONTINUE;
  // The slide goes before its overlay, the reverse of the order in Start.
  RailSlipdown_Delete(w->slide);
  w->slide = nullptr;
  QJL_OvlUnload(RAIL_SLIPDOWN_OVERLAY);
  return GAME_EVENT_FINISHED;
}

}  // namespace QZ_NS
