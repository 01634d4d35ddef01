// The player falling into a pile of leaves and struggling out of it.
#pragma once
#include "base/qz_types.h"
#include "m2/fldeff_oneshot.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct Field;
struct FieldG3DObjSystem;
struct FieldPlayer;
struct FldEffTask;
struct FldeffLeavesRes;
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

// The leaves effect object: one 3D object of the leaves resource group,
// played once where the effect started and turned by its kind.
enum : u32 { LEAVES_KINDS = 4, LEAVES_ANGLES = 3 };
struct FldeffLeavesWork {
  FldeffLeavesRes *owner;
  FieldG3DObjSystem *objSys;
  u16 objId;
  u16 kind;  // the facing it started with
};
void FldeffLeaves_Init(FldEffTask *effect, void *work);
void FldeffLeaves_Exit(FldEffTask *effect, void *work);
void FldeffLeaves_Update(FldEffTask *effect, void *work);
void FldeffLeaves_Draw(FldEffTask *effect, void *work);

} // namespace QZ_NS
