// The player sinks into a pile of leaves, kicks about in it for a while
// and hops out.
#include "m2/leaf_pile.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_actor.h"
#include "m2/field_g3d_obj.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/fldeff_leaves.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/math.h"
#include "m2/services.h"

namespace QZ_NS {

// Sinks the player into a leaf pile, lets held directions trigger kicks for a while and then plays
// a jump out. EventLeafPileStuck_Create records the starting height and the sink target, and the
// callback works through numbered states kept in *seq, using that record to move the player. The
// leaves themselves are drawn by an effect object with its own init, update, draw and exit
// functions. That object lives by its model animation, not by the event's state.
enum : u32 {
  EXSTATE_WALK = 0,
  SPECIAL_SEQ_WALK = 1,
  STRUGGLE_FRAMES = 40,
  ACMD_JUMP_IN_PLACE_8F = 48,
};
// Heights have 12 fractional bits, so the depth is 10 units and the step 5. From height h the
// first call in state 3 gives h - 5 and the second reaches h - 10, the target.
enum : s32 { SINK_DEPTH = 0xA000, SINK_STEP = 0x5000 };

// Each held direction kicks in place that way for four frames.
struct StruggleKey {
  u16 key;
  u16 acmd;
};
// The rows are tried in this order as bit masks, so with two directions held the earlier row gets
// the first chance.
static constexpr StruggleKey kStruggleKeys[] = {{0x40, 36}, {0x80, 37}, {0x20, 38}, {0x10, 39}};

// Reads the position afresh and replaces only y, so x and z stay as the player has them.
static void PlaceAtHeight(LeafPileStuckWork *w) {
  VEC_Vec pos;
  FieldPlayer_GetWPos(w->player, &pos);
  pos.y = w->height;
  FieldPlayer_SetWPos(w->player, &pos);
}

BOOL EventLeafPileStuck_Callback(GameEvent *, int *seq, void *data) {
  LeafPileStuckWork *w = (LeafPileStuckWork *)data;
  FieldActor *actor = FieldPlayer_GetActor(w->player);
  switch (*seq) {
  // A player in any form but walking goes through state 1 first; a walking one skips it.
  case 0:
    *seq = FieldPlayer_DeriveExState(w->player) != EXSTATE_WALK ? 1 : 2;
    break;
  case 1:
    FieldPlayer_SetSpecialSeq(w->player, SPECIAL_SEQ_WALK);
    FieldPlayer_FinishFormChange(w->player);
    *seq = 2;
    break;
  case 2:
    LeavesEffect_Start(w);
    *seq = 3;
    // Falling through makes the first sink step happen in the same call that starts the leaves.
    [[fallthrough]];
  case 3:
    w->height -= w->fallStep;
    // The clamp keeps the player from passing the target if the step does not divide the depth
    // evenly.
    if (w->height <= w->target) {
      w->height = w->target;
      *seq = 4;
    }
    PlaceAtHeight(w);
    break;
  case 4: {
    // A held key starts a new kick only once the running command has ended, so holding it repeats
    // the kick.
    const u32 held = GCTX_HIDGetHeldKeys();
    for (const StruggleKey &k : kStruggleKeys)
      if ((held & k.key) && FldAct_CheckAcmdEnd(actor)) FldAct_SetAcmd(actor, k.acmd);
    // The count is compared before it is raised: starting from 0, the test first holds on the 42nd
    // call in this state.
    if (w->frames++ > STRUGGLE_FRAMES) *seq = 5;
    break;
  }
  case 5:
    // The jump commands are numbered by facing, so the direction is added to the first one.
    FldAct_SetAcmd(actor, (u16)(ACMD_JUMP_IN_PLACE_8F + GetActorFaceDir(actor)));
    CheckRecalcActorY(actor);
    *seq = 6;
    break;
  case 6:
    if (FieldPlayer_CheckAnimePaused(w->player)) *seq = 7;
    break;
  default:
    return TRUE;
  }
  return FALSE;
}

// The starting height is taken here, not on the first callback. If the player's height changed in
// between, the first sink step would put it back near this value.
GameEvent *EventLeafPileStuck_Create(GameEvent *parent, GameSystem *system) {
  if (!Field_GetPlayer(GSYS_GetField(system))) return nullptr;  // no player to sink
  GameEvent *ev = GameEvent_Create(system, parent, EventLeafPileStuck_Callback, sizeof(LeafPileStuckWork));
  LeafPileStuckWork *w = (LeafPileStuckWork *)GameEvent_GetData(ev);
  w->field = GSYS_GetField(system);
  w->player = Field_GetPlayer(w->field);
  VEC_Vec pos;
  FieldPlayer_GetWPos(w->player, &pos);
  w->height = pos.y;
  w->target = pos.y - SINK_DEPTH;
  w->fallStep = SINK_STEP;
  return ev;
}

// ---- the leaves effect object

enum : FX_fx32 { LEAVES_ANM_STEP = 0x1000 };

// The turn of the leaves per kind: x, y and z angles.
QZ_MACHDATA static u16 sLeavesRotations[LEAVES_KINDS][LEAVES_ANGLES];
QZ_ASSET(QZ_GAME_CODE, "leaf_pile_sLeavesRotations", sLeavesRotations, "u16*3")

QZ_MACHDATA FldEffTaskVTable LEAVES_TASK_VTABLE = {sizeof(FldeffLeavesWork), FldeffLeaves_Init, FldeffLeaves_Exit,
                                                   FldeffLeaves_Update, FldeffLeaves_Draw};

// The early returns leave no model behind; the other functions test objSys before they use objId.
void FldeffLeaves_Init(FldEffTask *effect, void *work) {
  FldeffLeavesWork *w = (FldeffLeavesWork *)work;
  const FldeffLeavesStartParam *p = (const FldeffLeavesStartParam *)FieldEffects_GetObjectParam(effect);
  if (!p) return;
  w->owner = (FldeffLeavesRes *)p->handle;
  w->kind = (u16)p->dir;
  FieldEffects_SetObjectPos(effect, &p->pos);
  w->objSys = w->owner ? FieldEffects_GetFieldMapData(w->owner->effects) : nullptr;
  if (!w->objSys) return;
  w->objId = FieldG3DObjSystem_AddObj(w->objSys, w->owner->resGroup, 0, &p->pos);
  // With manual drawing on, FldeffLeaves_Draw can set the rotation and position just before it
  // draws the model.
  FieldG3DObjSystem_SetObjectManualDraw(w->objSys, w->objId, TRUE);
}

// Frees the model alone. The resource group belongs to the owner and stays loaded.
void FldeffLeaves_Exit(FldEffTask *, void *work) {
  FldeffLeavesWork *w = (FldeffLeavesWork *)work;
  if (w->objSys) FieldG3DObjSystem_FreeObj(w->objSys, w->objId);
}

// The effect removes itself when the animation step returns false, and also when there was no
// object system to hold a model.
void FldeffLeaves_Update(FldEffTask *effect, void *work) {
  FldeffLeavesWork *w = (FldeffLeavesWork *)work;
  if (!w->objSys || !FieldG3DObjSystem_StepObjAnm(w->objSys, w->objId, LEAVES_ANM_STEP))
    FieldEffects_DeleteObject(effect);
}

void FldeffLeaves_Draw(FldEffTask *effect, void *work) {
  FldeffLeavesWork *w = (FldeffLeavesWork *)work;
  QJL_G3DObjStatus *t = w->objSys ? FieldG3DObjSystem_GetObjTransform(w->objSys, w->objId) : nullptr;
  if (!t) return;
  // A kind past the table stands unturned.
  static constexpr u16 kUnturned[LEAVES_ANGLES] = {};
  const u16 *r = w->kind < LEAVES_KINDS ? sLeavesRotations[w->kind] : kUnturned;
  MAT3_RotationEulerZYX(r[0], r[1], r[2], &t->rotate);
  FieldEffects_GetObjectPos(effect, &t->trans);
  FieldG3DObjSystem_DrawObj(w->objSys, w->objId);
}

} // namespace QZ_NS
