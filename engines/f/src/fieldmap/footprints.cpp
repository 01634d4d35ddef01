// Footprints and tracks of field effect kind 11.
#include "f/footprints.h"

#include "base/machine_mem.h"
#include "g3d/g3d_mdl.h"
#include "host/asset.h"

#include "f/field_effect_manager.h"
#include "f/map_object.h"
#include "f/overworld_anim_manager.h"
#include "f/services.h"

namespace QZ_NS {

// The two groups' members in the field effect archive: sand, then snow.
QZ_MACHDATA static u32 sFootprintMembers[FOOTPRINT_MODELS];
QZ_ASSET(QZ_GAME_CODE, "footprints_sFootprintMembers", sFootprintMembers, "u32")
// The track piece by previous facing and facing.
QZ_MACHDATA static u32 sTrackTurns[4][4];
QZ_ASSET(QZ_GAME_CODE, "footprints_sTrackTurns", sTrackTurns, "u32*4")

namespace {

// Fading from 31 by 2 goes 29, 27 and so on down to 1 and then -1, so a mark is gone on its
// sixteenth fading tick.
enum : s32 { FULL_ALPHA = 31, FADE_STEP = 2 };

// The values are copied because the arguments are a local variable of Start and do not outlive
// that call.
BOOL Init(OverworldAnimManager *anim, void *work) {
  auto *f = (Footprint *)work;
  const auto *args = (const FootprintArgs *)OverworldAnimManager_GetUserData(anim);
  f->kind = args->kind;
  f->model = args->model;
  f->renderObj = args->renderObj;
  f->alpha = FULL_ALPHA;
  f->state = 0;
  return TRUE;
}

void Exit(OverworldAnimManager *, void *) {}

// Holds the mark at full alpha for FOOTPRINT_SHOWN_TICKS ticks, then fades it and has the manager
// finish it once the alpha drops below zero.
void Tick(OverworldAnimManager *anim, void *work) {
  auto *f = (Footprint *)work;
  if (f->state == 0) {
    if (++f->frames >= (s32)FOOTPRINT_SHOWN_TICKS) f->state = 1;
    return;
  }
  f->alpha -= FADE_STEP;
  if (f->alpha < 0) FieldEffectManager_FinishAnimManager(anim);
}

// The model is shared by every mark of its piece: each sets its alpha
// just before it is drawn.
void Render(OverworldAnimManager *anim, void *work) {
  auto *f = (Footprint *)work;
  if (G3dModel *model = f->model->model) {
    QVS_G3dMdlUseMdlAlpha(model);
    QVS_G3dMdlSetMdlAlphaAll(model, f->alpha);
  }
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  Simple3D_DrawRenderObjWithPos(f->renderObj, &at);
}

} // namespace

// The size comes first: it is that of the work record which the callbacks receive as a Footprint.
QZ_MACHDATA static OverworldAnimManagerFuncs sFootprintFuncs = {(s32)sizeof(Footprint), Init, Exit, Tick, Render};

namespace {

// These kinds choose their piece by the facing alone; kinds 1 and 3 look it up by the turn between
// two facings.
bool ByFacing(s32 kind) { return kind == 0 || kind == 2 || kind == 4; }
bool OnSnow(s32 kind) { return kind >= 2; }

// Keeps a facing usable as an index into the 4 by 4 turn table; anything outside 0 to 3 becomes 0.
s32 Facing(s32 facing) { return facing >= 0 && facing < 4 ? facing : 0; }

// Returns null when the kind is out of range, or when the object has no effect manager or the
// renderer context is not there; then no mark is made.
OverworldAnimManager *Start(MapObject *object, s32 kind) {
  if (kind < 0 || kind >= (s32)FOOTPRINT_KINDS) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  FieldEffectManager *manager = MapObject_GetFieldEffectManager(object);
  auto *c = manager ? (FootprintContext *)FieldEffectManager_GetRendererContext(manager, FOOTPRINT_RENDERER_KIND)
                    : nullptr;
  if (!c) return nullptr;
  const s32 facing = Facing(MapObject_GetFacingDir(object)), previous = Facing(MapObject_GetPrevFacingDir(object));
  // The remainder keeps a table value inside its group, so a sand track cannot pick a snow model.
  const u32 piece = ByFacing(kind) ? (u32)facing : sTrackTurns[previous][facing] % FOOTPRINT_GROUP_MODELS;
  // Kinds 0 and 1 use the first group, the rest the second: kind 3 with piece 2 gives
  // FOOTPRINT_GROUP_MODELS + 2.
  const u32 index = (kind <= 1 ? 0u : (u32)FOOTPRINT_GROUP_MODELS) + piece;
  // The mark goes on the tile the object has just left. A tile is 0x10000 wide, so x = 3 gives
  // 0x38000, the middle of that tile.
  VEC_Vec at = {(MapObject_GetXPrev(object) << 16) + 0x8000, MapObject_GetPosY(object),
                (MapObject_GetZPrev(object) << 16) + 0x8000};
  // Kind 4 takes its model from the snow group but is placed with the offsets of the sand kinds.
  if (OnSnow(kind) && kind != 4) at.y -= 0xA000, at.z -= 0x2000;
  else at.y -= 0x8000, at.z += 0x1000;
  FootprintArgs args = {kind, &c->models[index], &c->renderObjs[index]};
  return FieldEffectManager_InitAnimManager(manager, &sFootprintFuncs, &at, 0, &args,
                                            MapObject_CalculateTaskPriority(object, 2));
}

} // namespace

// Loads the models once for all marks. Each render object refers to the model beside it in the
// context, so the context must outlive the marks drawn from it.
void *ov5_021F1CC8(FieldEffectManager *manager) {
  auto *c = (FootprintContext *)FieldEffectManager_HeapAllocInit(manager, sizeof(FootprintContext), FALSE, 0);
  if (!c) return nullptr;
  c->manager = manager;
  for (u32 i = 0; i < FOOTPRINT_MODELS; i++) {
    FieldEffectManager_LoadModel(manager, &c->models[i], 0, sFootprintMembers[i], FALSE);
    Simple3D_CreateRenderObject(&c->renderObjs[i], &c->models[i]);
  }
  return c;
}

void ov5_021F1CE8(void *context) {
  auto *c = (FootprintContext *)context;
  if (!c) return;
  // The models are stored inside the context, so they are released before its memory is.
  for (Simple3DModel &m : c->models) Simple3D_FreeModel(&m);
  FieldEffectManager_HeapFree(c);
}

OverworldAnimManager *ov5_021F1E8C(MapObject *object) { return Start(object, 0); }
OverworldAnimManager *ov5_021F1E98(MapObject *object) { return Start(object, 1); }
OverworldAnimManager *ov5_021F1EA4(MapObject *object) { return Start(object, 2); }
OverworldAnimManager *ov5_021F1EB0(MapObject *object) { return Start(object, 3); }
OverworldAnimManager *ov5_021F1EBC(MapObject *object) { return Start(object, 4); }
// Makes no mark, so a caller has to accept null here as it does from Start.
OverworldAnimManager *ov5_021F1EC8(MapObject *) { return nullptr; }

} // namespace QZ_NS
