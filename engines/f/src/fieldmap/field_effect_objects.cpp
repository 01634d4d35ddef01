// Field effect objects' renderer contexts and the one-shot animated
// model. A context is made on the manager's heap when the map's kind list
// names its kind and freed with the manager; billboard kinds keep their
// resources in the manager's billboard store under fixed ids.
#include "f/field_effect_objects.h"
#include "f/ground_step_effects.h"

#include <cstring>
#include <iterator>

#include "base/machine_mem.h"

#include "f/field_effect_manager.h"
#include "f/field_map.h"
#include "f/map_object.h"

#include "host/asset.h"

namespace QZ_NS {

// Builds and tears down the shared graphics that field effects draw with, and plays a model's
// animation through once. The paired functions near the end are thin wrappers: one passes fixed
// member numbers or a static BillboardKind to a shared constructor, the other gives the resulting
// context to the matching free function. Billboard contexts hold little beyond the manager
// pointer, since their resources go into the manager under ids from the tables, while model
// contexts embed what they load. The one-shot callbacks borrow a context's model, play their own
// copy of its animation and tell the manager when it has ended.
QZ_MACHDATA BillboardAnimRange sTallGrassAnimations[FIELD_EFFECT_BILLBOARD_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "field_effect_objects_sTallGrassAnimations", sTallGrassAnimations, "u32*3")
QZ_MACHDATA BillboardAnimRange sShallowWaterRippleAnimations[FIELD_EFFECT_BILLBOARD_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "field_effect_objects_sShallowWaterRippleAnimations", sShallowWaterRippleAnimations, "u32*3")
QZ_MACHDATA BillboardAnimRange sLandingDustAnimations[FIELD_EFFECT_BILLBOARD_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "field_effect_objects_sLandingDustAnimations", sLandingDustAnimations, "u32*3")
QZ_MACHDATA BillboardAnimRange sVeryTallGrassAnimations[FIELD_EFFECT_BILLBOARD_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "field_effect_objects_sVeryTallGrassAnimations", sVeryTallGrassAnimations, "u32*3")
QZ_MACHDATA BillboardAnimRange sMudGrassAnimations[FIELD_EFFECT_BILLBOARD_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "field_effect_objects_sMudGrassAnimations", sMudGrassAnimations, "u32*3")
QZ_MACHDATA BillboardAnimRange sTrainerRevealAnimations[FIELD_EFFECT_BILLBOARD_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "field_effect_objects_sTrainerRevealAnimations", sTrainerRevealAnimations, "u32*3")

namespace {

// A billboard kind's resources: (id, member) of its models, animations
// and textures, and its sets (set id, model id, animation id, texture id).
struct BillboardKind {
  // Each pair is the id to register under, then the member to load. Models, animations and
  // textures are numbered separately, so model 3 of kind 21 and animation 3 of kind 19 don't
  // clash. Within one type an id must stay unique across all the tables here, because the kinds
  // share one manager.
  const u32 (*models)[2];
  size_t modelCount;
  // May be null when animationCount is 0, as in kKind23UmbWorld, because the loops then never read
  // the pointer. The same holds for textures.
  const u32 (*animations)[2];
  size_t animationCount;
  const u32 (*textures)[2];
  size_t textureCount;
  // The last three columns are ids, not members, and must name resources that are already loaded,
  // either by this kind or by one loaded earlier.
  const u32 (*sets)[4];
  size_t setCount;
  // One range table serves all the sets of the kind; LoadBillboards passes it along with each set.
  const BillboardAnimRange *ranges;
};

// Kind 19.
const u32 kKind19Models[][2] = {{0, 83}, {5, 84}};
const u32 kKind19Animations[][2] = {{0, 170}, {3, 171}, {4, 172}, {5, 173}};
const u32 kKind19Textures[][2] = {{0, 0}, {4, 1}, {5, 2}, {6, 3}};
// Set 5 joins model 5 (member 84), animation 3 (member 171) and texture 4 (member 1). Sets 5, 6
// and 7 share model 5 and differ only in animation and texture, while set 0 uses the id 0
// resources alone.
const u32 kKind19Sets[][4] = {{0, 0, 0, 0}, {5, 5, 3, 4}, {6, 5, 4, 5}, {7, 5, 5, 6}};
QZ_MACHDATA BillboardKind kKind19 = {
    kKind19Models,       std::size(kKind19Models),   kKind19Animations, std::size(kKind19Animations),
    kKind19Textures,     std::size(kKind19Textures), kKind19Sets,       std::size(kKind19Sets),
    sTallGrassAnimations};
// Kind 21.
const u32 kKind21Models[][2] = {{3, 86}};
const u32 kKind21Animations[][2] = {{2, 174}};
const u32 kKind21Textures[][2] = {{2, 5}};
// Set 3 resolves to model member 86, animation member 174 and texture member 5.
const u32 kKind21Sets[][4] = {{3, 3, 2, 2}};
QZ_MACHDATA BillboardKind kKind21 = {kKind21Models,
                                     std::size(kKind21Models),
                                     kKind21Animations,
                                     std::size(kKind21Animations),
                                     kKind21Textures,
                                     std::size(kKind21Textures),
                                     kKind21Sets,
                                     std::size(kKind21Sets),
                                     sShallowWaterRippleAnimations};
// Kind 23.
const u32 kKind23Models[][2] = {{6, 88}};
const u32 kKind23Animations[][2] = {{6, 175}};
const u32 kKind23Textures[][2] = {{7, 7}};
// Animation 6 and texture 7 are also used by the sets of kKind23UmbWorld, so changing either id
// here means changing it there too.
const u32 kKind23Sets[][4] = {{8, 6, 6, 7}};
QZ_MACHDATA BillboardKind kKind23 = {
    kKind23Models,         std::size(kKind23Models),   kKind23Animations, std::size(kKind23Animations),
    kKind23Textures,       std::size(kKind23Textures), kKind23Sets,       std::size(kKind23Sets),
    sLandingDustAnimations};
// Kind 24.
const u32 kKind24Models[][2] = {{7, 89}};
const u32 kKind24Animations[][2] = {{7, 176}};
const u32 kKind24Textures[][2] = {{8, 8}};
// Set 9 joins model 7 (member 89), animation 7 (member 176) and texture 8 (member 8).
const u32 kKind24Sets[][4] = {{9, 7, 7, 8}};
QZ_MACHDATA BillboardKind kKind24 = {
    kKind24Models,           std::size(kKind24Models),   kKind24Animations, std::size(kKind24Animations),
    kKind24Textures,         std::size(kKind24Textures), kKind24Sets,       std::size(kKind24Sets),
    sVeryTallGrassAnimations};
// Kind 25.
const u32 kKind25Models[][2] = {{8, 90}};
const u32 kKind25Animations[][2] = {{8, 177}};
const u32 kKind25Textures[][2] = {{9, 9}};
const u32 kKind25Sets[][4] = {{10, 8, 8, 9}};
QZ_MACHDATA BillboardKind kKind25 = {
    kKind25Models,      std::size(kKind25Models),   kKind25Animations, std::size(kKind25Animations),
    kKind25Textures,    std::size(kKind25Textures), kKind25Sets,       std::size(kKind25Sets),
    sMudGrassAnimations};
// Kind 27.
const u32 kKind27Models[][2] = {{9, 107}};
const u32 kKind27Animations[][2] = {{9, 180}};
// Id and member differ here: the texture is loaded from member 12 but registered as 10, and 10 is
// what the set below refers to.
const u32 kKind27Textures[][2] = {{10, 12}};
const u32 kKind27Sets[][4] = {{11, 9, 9, 10}};
QZ_MACHDATA BillboardKind kKind27 = {
    kKind27Models,           std::size(kKind27Models),   kKind27Animations, std::size(kKind27Animations),
    kKind27Textures,         std::size(kKind27Textures), kKind27Sets,       std::size(kKind27Sets),
    sTrainerRevealAnimations};
// The special world's platform landings: three more models on the dust's
// animation and texture.
const u32 kKind23UmbWorldModels[][2] = {{12, 159}, {13, 157}, {14, 158}};
// Set 14 draws model 12 (member 159) with animation 6 and texture 7, neither of which this kind
// loads. They come from kKind23, so that kind has to be loaded first.
const u32 kKind23UmbWorldSets[][4] = {{14, 12, 6, 7}, {15, 13, 6, 7}, {16, 14, 6, 7}};
// The null tables with zero counts make loading and freeing skip animations and textures, so
// freeing this kind leaves the ones owned by kKind23 in place.
QZ_MACHDATA BillboardKind kKind23UmbWorld = {kKind23UmbWorldModels,
                                             std::size(kKind23UmbWorldModels),
                                             nullptr,
                                             0,
                                             nullptr,
                                             0,
                                             kKind23UmbWorldSets,
                                             std::size(kKind23UmbWorldSets),
                                             sLandingDustAnimations};

// Registers everything a kind lists with the manager. It has no check for ids already in use, so
// callers must not load the same kind twice; ov5_021F34B8 keeps a flag for that reason.
void LoadBillboards(FieldEffectManager *manager, const BillboardKind *kind) {
  for (size_t i = 0; i < kind->modelCount; i++) ov5_021DF9E0(manager, kind->models[i][0], kind->models[i][1]);
  for (size_t i = 0; i < kind->animationCount; i++)
    ov5_021DFA14(manager, kind->animations[i][0], kind->animations[i][1]);
  for (size_t i = 0; i < kind->textureCount; i++) ov5_021DFA3C(manager, kind->textures[i][0], kind->textures[i][1], 1);
  // Sets go last because they refer to models, animations and textures by id, and those have to be
  // registered by then.
  for (size_t i = 0; i < kind->setCount; i++) {
    const u32 *set = kind->sets[i];
    ov5_021DF864(manager, set[0], set[1], set[2], set[3], 0, kind->ranges);
  }
}

// Releases by id alone, so it must be given the same kind that was loaded; the member column plays
// no part. For kKind21 it releases model 3, animation 2, texture 2 and set 3.
void FreeBillboards(FieldEffectManager *manager, const BillboardKind *kind) {
  for (size_t i = 0; i < kind->modelCount; i++) ov5_021DFA08(manager, kind->models[i][0]);
  for (size_t i = 0; i < kind->animationCount; i++) ov5_021DFA30(manager, kind->animations[i][0]);
  for (size_t i = 0; i < kind->textureCount; i++) ov5_021DFA7C(manager, kind->textures[i][0]);
  for (size_t i = 0; i < kind->setCount; i++) ov5_021DF9D4(manager, kind->sets[i][0]);
}

// Returns null when the allocation fails, and in that case loads nothing, so there is nothing to
// undo.
FieldEffectBillboardContext *NewBillboardContext(FieldEffectManager *manager, const BillboardKind *kind) {
  // Only the manager field is filled in here. ov5_021F348C and ov5_021F34B8 set withUmbWorld to
  // TRUE, and no code here writes FALSE to it, so its starting value comes from this allocation.
  auto *context = (FieldEffectBillboardContext *)FieldEffectManager_HeapAllocInit(
      manager, sizeof(FieldEffectBillboardContext), FALSE, 0);
  if (!context) return nullptr;
  context->manager = manager;
  LoadBillboards(manager, kind);
  return context;
}

// Accepts null, which is what NewBillboardContext returns on failure. The kind is not stored in
// the context, so the caller has to pass the one it was created with.
void FreeBillboardContext(FieldEffectBillboardContext *context, const BillboardKind *kind) {
  if (!context) return;
  // Must come before the heap free, since the manager pointer is read out of the context.
  FreeBillboards(context->manager, kind);
  FieldEffectManager_HeapFree(context);
}

}  // namespace

// Starts one playing effect from the arguments attached to its anim manager. It returns FALSE
// before touching the work block if the arguments, their manager or their context are missing. The
// context is borrowed, not owned, and has to outlive the effect.
BOOL FieldEffectOneShot_Init(OverworldAnimManager *animManager, void *work) {
  auto *oneShot = (FieldEffectOneShot *)work;
  const auto *args = (const FieldEffectOneShotArgs *)OverworldAnimManager_GetUserData(animManager);
  if (!args || !args->manager || !args->context) return FALSE;
  oneShot->manager = args->manager;
  oneShot->context = args->context;
  // The effect gets its own copy of the animation, so its playback position is separate from that
  // of other effects using the same context.
  FieldEffectManager_ApplyAnimCopyToModel(oneShot->manager, &oneShot->animation, &oneShot->context->model,
                                          &oneShot->context->animation, 0);
  // Needs the animation prepared just above, and binds the effect's copy rather than the
  // context's, so the frames advanced in FieldEffectOneShot_Tick are the ones drawn.
  Simple3D_CreateRenderObjectWithAnim(&oneShot->renderObj, &oneShot->context->model, &oneShot->animation);
  return TRUE;
}

// Frees only the effect's own animation copy. The model belongs to the context and is released by
// the context's free function.
void FieldEffectOneShot_Exit(OverworldAnimManager *, void *work) {
  Simple3D_FreeAnimation(&((FieldEffectOneShot *)work)->animation);
}

void FieldEffectOneShot_Tick(OverworldAnimManager *animManager, void *work) {
  auto *oneShot = (FieldEffectOneShot *)work;
  // The end is tested before advancing, so the tick that reaches the last frame doesn't finish the
  // effect; the following tick does.
  if (Simple3D_HasAnimationReachedEnd(&oneShot->animation)) {
    FieldEffectManager_FinishAnimManager(animManager);
    // Returning here keeps the animation from being advanced once the effect has been finished.
    return;
  }
  // 4096 is 1.0 in fixed point with 12 fractional bits, so playback speed follows the number of
  // ticks.
  Simple3D_UpdateAnim(&oneShot->animation, 4096, FALSE);  // one frame
}

// Fetches the position on each draw, so moving the anim manager moves the effect without any
// change to the work block.
void FieldEffectOneShot_Render(OverworldAnimManager *animManager, void *work) {
  VEC_Vec position;
  OverworldAnimManager_GetPosition(animManager, &position);
  Simple3D_DrawRenderObjWithPos(&((FieldEffectOneShot *)work)->renderObj, &position);
}

// The size comes first because the callbacks cast their work pointer to FieldEffectOneShot, so the
// block must be at least that large. The entries are positional: init, exit, tick, render.
QZ_MACHDATA OverworldAnimManagerFuncs sFieldEffectOneShotFuncs = {
    (s32)sizeof(FieldEffectOneShot), FieldEffectOneShot_Init, FieldEffectOneShot_Exit, FieldEffectOneShot_Tick,
    FieldEffectOneShot_Render};

// Picks where the map id is read from: a borrowed object yields its flag value, any other object
// its map header id. Use this instead of reading the header directly when the owner may be
// borrowed.
u32 FieldEffectObject_OwnerMapID(const MapObject *owner) {
  return MapObject_CheckStatusFlag(owner, MAP_OBJ_STATUS_BORROWED) ? MapObject_GetFlag(owner)
                                                                   : MapObject_GetMapHeaderID(owner);
}

// Creates a context with one model and a ready render object, which suits effects without an
// animation. The caller gets null if the allocation fails.
FieldEffectModelContext *FieldEffectModelContext_New(FieldEffectManager *manager, u32 member) {
  auto *context =
      (FieldEffectModelContext *)FieldEffectManager_HeapAllocInit(manager, sizeof(FieldEffectModelContext), FALSE, 0);
  if (!context) return nullptr;
  context->manager = manager;
  FieldEffectManager_LoadModel(manager, &context->model, 0, member, FALSE);
  // The render object is built from the model stored inside the context, so the model has to be
  // loaded first and both share the context's lifetime.
  Simple3D_CreateRenderObject(&context->renderObj, &context->model);
  return context;
}

void FieldEffectModelContext_Free(FieldEffectModelContext *context) {
  if (!context) return;
  // The model is embedded in the context, so its resources are released while that memory is still
  // valid.
  Simple3D_FreeModel(&context->model);
  FieldEffectManager_HeapFree(context);
}

// Unlike FieldEffectModelContext_New it builds no render object. Each effect can make its own with
// a private animation copy, in the way FieldEffectOneShot_Init does.
FieldEffectModelAnimContext *FieldEffectModelAnimContext_New(FieldEffectManager *manager, u32 modelMember,
                                                             u32 animationMember) {
  auto *context = (FieldEffectModelAnimContext *)FieldEffectManager_HeapAllocInit(
      manager, sizeof(FieldEffectModelAnimContext), FALSE, 0);
  if (!context) return nullptr;
  context->manager = manager;
  FieldEffectManager_LoadModel(manager, &context->model, 0, modelMember, FALSE);
  FieldEffectManager_LoadAnimation(manager, &context->animation, 0, animationMember, FALSE);
  return context;
}

// Releases the source animation as well as the model, so effects still drawing from this context
// must be gone by then.
void FieldEffectModelAnimContext_Free(FieldEffectModelAnimContext *context) {
  if (!context) return;
  Simple3D_FreeModel(&context->model);
  Simple3D_FreeAnimation(&context->animation);
  FieldEffectManager_HeapFree(context);
}

// The number is the model's member. The void pointers here and in the pairs below hide the context
// type, so each free function must only receive what its own partner returned.
void *ov5_021F4DAC(FieldEffectManager *manager) { return FieldEffectModelContext_New(manager, 17); }
void ov5_021F4DC8(void *context) { FieldEffectModelContext_Free((FieldEffectModelContext *)context); }

void *ov5_021F5060(FieldEffectManager *manager) { return FieldEffectModelContext_New(manager, 21); }
void ov5_021F507C(void *context) { FieldEffectModelContext_Free((FieldEffectModelContext *)context); }

void *ov5_021F50BC(FieldEffectManager *manager) { return FieldEffectModelContext_New(manager, 22); }
void ov5_021F50D8(void *context) { FieldEffectModelContext_Free((FieldEffectModelContext *)context); }

void *ov5_021F5284(FieldEffectManager *manager) { return FieldEffectModelContext_New(manager, 23); }
void ov5_021F52A0(void *context) { FieldEffectModelContext_Free((FieldEffectModelContext *)context); }

void *ov5_021F5428(FieldEffectManager *manager) { return FieldEffectModelContext_New(manager, 24); }
void ov5_021F5444(void *context) { FieldEffectModelContext_Free((FieldEffectModelContext *)context); }

void *SurfMountRenderer_New(FieldEffectManager *manager) { return FieldEffectModelContext_New(manager, 81); }
void SurfMountRenderer_Free(void *context) { FieldEffectModelContext_Free((FieldEffectModelContext *)context); }

// Loads the same member 81 as SurfMountRenderer_New but into a context of its own, so either one
// can be freed without affecting the other.
void *UmbWorldSurfMountRenderer_New(FieldEffectManager *manager) { return FieldEffectModelContext_New(manager, 81); }
void UmbWorldSurfMountRenderer_Free(void *context) { FieldEffectModelContext_Free((FieldEffectModelContext *)context); }

// The model member comes first, then the animation member: model 58 is paired with animation 162.
// Both are plain integers, so swapping them would still compile.
void *ov5_021F55CC(FieldEffectManager *manager) { return FieldEffectModelAnimContext_New(manager, 58, 162); }
void ov5_021F55E8(void *context) { FieldEffectModelAnimContext_Free((FieldEffectModelAnimContext *)context); }

void *ov5_021F575C(FieldEffectManager *manager) { return FieldEffectModelAnimContext_New(manager, 92, 164); }
void ov5_021F5778(void *context) { FieldEffectModelAnimContext_Free((FieldEffectModelAnimContext *)context); }

void *ov5_021F5894(FieldEffectManager *manager) { return FieldEffectModelAnimContext_New(manager, 91, 163); }
void ov5_021F58B0(void *context) { FieldEffectModelAnimContext_Free((FieldEffectModelAnimContext *)context); }

void *ov5_021F23D0(FieldEffectManager *manager) { return FieldEffectModelAnimContext_New(manager, 78, 165); }
void ov5_021F23EC(void *context) { FieldEffectModelAnimContext_Free((FieldEffectModelAnimContext *)context); }

void *ov5_021F2A7C(FieldEffectManager *manager) { return FieldEffectModelAnimContext_New(manager, 15, 160); }
void ov5_021F2A98(void *context) { FieldEffectModelAnimContext_Free((FieldEffectModelAnimContext *)context); }

void *ov5_021F2BD0(FieldEffectManager *manager) { return FieldEffectModelAnimContext_New(manager, 16, 161); }
void ov5_021F2BEC(void *context) { FieldEffectModelAnimContext_Free((FieldEffectModelAnimContext *)context); }

// The same static kind appears in both functions of a billboard pair; a mismatch would release ids
// belonging to another kind and leave these loaded.
void *ov5_021F2D20(FieldEffectManager *manager) { return NewBillboardContext(manager, &kKind19); }
void ov5_021F2D3C(void *context) { FreeBillboardContext((FieldEffectBillboardContext *)context, &kKind19); }

void *ov5_021F3284(FieldEffectManager *manager) { return NewBillboardContext(manager, &kKind21); }
void ov5_021F32A0(void *context) { FreeBillboardContext((FieldEffectBillboardContext *)context, &kKind21); }

// Loads the ordinary dust, and adds the special world's sets at once if the field is already in
// that world. Otherwise ov5_021F34B8 can add them later.
void *ov5_021F348C(FieldEffectManager *manager) {
  auto *context = NewBillboardContext(manager, &kKind23);
  FieldSystem *fieldSystem = FieldEffectManager_GetFieldSystem(manager);
  // A missing context or field system skips the extra load, and the world check is made only with
  // a field system at hand.
  if (context && fieldSystem && FieldMap_InUmbralWorld(fieldSystem)) {
    LoadBillboards(manager, &kKind23UmbWorld);
    // Records that the extra sets are loaded, which stops ov5_021F34B8 from loading them again and
    // tells ov5_021F34A8 to free them.
    context->withUmbWorld = TRUE;
  }
  return context;
}
// The special world's dust sets, once, for the floating platforms.
void ov5_021F34B8(FieldEffectManager *manager) {
  // The lookup uses kind 23 and the cast expects the billboard context built by ov5_021F348C.
  // Having that context also means animation 6 and texture 7, needed by the extra sets, are
  // loaded.
  auto *billboards = (FieldEffectBillboardContext *)FieldEffectManager_GetRendererContext(manager, 23);
  // Does nothing when kind 23 has no context or the sets are already in, so repeated calls are
  // harmless.
  if (!billboards || billboards->withUmbWorld) return;
  billboards->withUmbWorld = TRUE;
  LoadBillboards(manager, &kKind23UmbWorld);
}
void ov5_021F34A8(void *context) {
  auto *billboards = (FieldEffectBillboardContext *)context;
  // The extra sets go first, because the call below frees the context that holds both the flag and
  // the manager pointer.
  if (billboards && billboards->withUmbWorld) FreeBillboards(billboards->manager, &kKind23UmbWorld);
  FreeBillboardContext(billboards, &kKind23);
}

void *ov5_021F37A8(FieldEffectManager *manager) { return NewBillboardContext(manager, &kKind24); }
void ov5_021F37C4(void *context) { FreeBillboardContext((FieldEffectBillboardContext *)context, &kKind24); }

void *ov5_021F3A50(FieldEffectManager *manager) { return NewBillboardContext(manager, &kKind25); }
void ov5_021F3A6C(void *context) { FreeBillboardContext((FieldEffectBillboardContext *)context, &kKind25); }

void *ov5_021F3E74(FieldEffectManager *manager) { return NewBillboardContext(manager, &kKind27); }
void ov5_021F3E90(void *context) { FreeBillboardContext((FieldEffectBillboardContext *)context, &kKind27); }

}  // namespace QZ_NS
