// The player falling into a pile of leaves and struggling out of it.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct FieldPlayer;
struct GameEvent;
struct GameSystem;
struct QJL_TCB;

struct LeafPileStuckWork {
  Field *field;
  FieldPlayer *player;
  u16 frames;
  FX_fx32 height;
  FX_fx32 target;
  FX_fx32 fallStep;
};

GameEvent *EventLeafPileStuck_Create(GameEvent *parent, GameSystem *system);
BOOL EventLeafPileStuck_Callback(GameEvent *event, int *seq, void *work);
// The leaf-pile model and its sound at the player's position.
QJL_TCB *LeavesEffect_Start(void *work);

} // namespace QZ_NS
