// The flower banks and the tire stacks and punching bags. The gyms' logic
// drives them; every object here is made without a position and ticks at
// priority 0.
#include "f/gym_props.h"

#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_effect_manager.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/overworld_anim_manager.h"
#include "f/services.h"

namespace QZ_NS {

// Keeps two kinds of gym scenery as animated objects: closing flowers, and tire stacks and
// punching bags. Each kind has one shared context with its loaded models and animations, and each
// object is an OverworldAnimManager whose work block points back to that context. The tables of
// init, exit, tick and render functions tie the two together. The outer functions reach an
// object's work through OverworldAnimManager_GetFuncsContext and change its state, and the next
// ticks play that state out. The context has to exist before objects are made, and for stacks and
// bags its slot arrays too.
QZ_MACHDATA static u32 sKofeslegleGymObjectModelIDs[KOFESLEGLE_MODELS];
QZ_ASSET(QZ_GAME_CODE, "gym_props_sKofeslegleGymObjectModelIDs", sKofeslegleGymObjectModelIDs, "u32")
QZ_MACHDATA static u32 sKofeslegleGymObjectAnimationsIDs[KOFESLEGLE_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gym_props_sKofeslegleGymObjectAnimationsIDs", sKofeslegleGymObjectAnimationsIDs, "u32")
QZ_MACHDATA static u32 sTireStackAnimIndices[TIRE_STACK_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gym_props_sTireStackAnimIndices", sTireStackAnimIndices, "u32")

namespace {

enum : u32 {
  FLOWER_MODEL_MEMBER = 111,
  FLOWER_IDLE_MEMBER = 166,
  FLOWER_CLOSING_MEMBER = 167,
  FLOWER_ROW = 19,
  // These three index the context's models, which are loaded in the order of
  // sKofeslegleGymObjectModelIDs, so that table and these numbers have to change together.
  TOPPLING_MODEL = 0,
  STANDING_MODEL = 1,
  BAG_MODEL = 2,
  BAG_SECOND_VARIANT = 4,
};
// Fixed point with 12 fraction bits: 4096 is 1.0 and 0x6000 is 6.0.
constexpr FX_fx32 kOneFrame = 4096, kStandHeight = 0x6000;

// A tile is 0x10000 wide, 16.0 in fixed point, and the added 0x8000 moves to its middle. Tile 1
// gives 0x18000, or 24.0. The height is left at 0 for the caller to fill in.
VEC_Vec TileCentre(s32 x, s32 z) { return {x * 0x10000 + 0x8000, 0, z * 0x10000 + 0x8000}; }

void DrawAt(OverworldAnimManager *anim, QVS_G3dRenderObj *obj) {
  VEC_Vec at;
  OverworldAnimManager_GetPosition(anim, &at);
  Simple3D_DrawRenderObjWithPos(obj, &at);
}

BOOL FlowerInit(OverworldAnimManager *anim, void *work) {
  auto *f = (Flower *)work;
  // The arguments come from a local variable of PlantBank, so the flower has to keep its own copy
  // rather than the pointer.
  f->args = *(const FlowerArgs *)OverworldAnimManager_GetUserData(anim);
  FieldEffectManager_ApplyAnimCopyToModel(f->args.manager, &f->animation, &f->args.context->model,
                                          &f->args.context->idle, 0);
  Simple3D_CreateRenderObjectWithAnim(&f->renderObj, &f->args.context->model, &f->animation);
  return TRUE;
}

// The idle animation loops until ov5_021F416C sets closing; from then on the closing animation
// runs once, and its end finishes the object itself.
void FlowerTick(OverworldAnimManager *anim, void *work) {
  auto *f = (Flower *)work;
  if (!f->closing) {
    Simple3D_UpdateAnim(&f->animation, kOneFrame, 1);
    return;
  }
  // The end is tested before the step, so the tick that reaches the last frame does not also
  // remove the flower; the following tick does.
  if (Simple3D_HasAnimationReachedEnd(&f->animation)) FieldEffectManager_FinishAnimManager(anim);
  else Simple3D_UpdateAnim(&f->animation, kOneFrame, 0);
}

void FlowerRender(OverworldAnimManager *anim, void *work) { DrawAt(anim, &((Flower *)work)->renderObj); }

// Frees the flower's own animation object. The model and the animation resources belong to the
// FlowerContext and go in ov5_021F4034.
void FlowerExit(OverworldAnimManager *, void *work) { Simple3D_FreeAnimObject(&((Flower *)work)->animation); }

// A stack or bag stands on its tile's centre, over the ground by its
// height offset and 6.0.
void StandOnTile(OverworldAnimManager *anim, const KofeslegleArgs &args) {
  VEC_Vec at = TileCentre(args.tileX, args.tileZ);
  MapObject_RecalculatePositionHeight(args.fieldSystem, &at);
  at.y += args.heightOffset + kStandHeight;
  OverworldAnimManager_SetPosition(anim, &at);
}

// A stack starts out with the standing model and without any animation. The toppling model and its
// animations come in when KofeslegleGymObjectRenderer_PlayToppleTireStackAnim is called.
BOOL TireStackAnim_Init(OverworldAnimManager *anim, void *work) {
  auto *t = (TireStack *)work;
  t->args = *(const KofeslegleArgs *)OverworldAnimManager_GetUserData(anim);
  t->tileX = (s16)t->args.tileX, t->tileZ = (s16)t->args.tileZ;
  StandOnTile(anim, t->args);
  Simple3D_CreateRenderObject(&t->renderObj, &t->args.context->models[STANDING_MODEL]);
  return TRUE;
}

void TireStackAnim_Free(OverworldAnimManager *, void *work) {
  auto *t = (TireStack *)work;
  // A stack that was not toppled has no block and owns nothing more to free.
  if (!t->topple) return;
  for (Simple3DAnim &a : t->topple->animations) Simple3D_FreeAnimObject(&a);
  Heap_Free(t->topple);
  t->topple = nullptr;
}

// State 1 means toppling. Each animation that reports its end sets its own bit in doneBits, and
// the stepping goes on for all of them until the last one is done.
void TireStackAnim_Update(OverworldAnimManager *, void *work) {
  auto *t = (TireStack *)work;
  if (t->state != 1) return;
  if (!t->topple) {
    ErrorHandling_AssertFail();
    return;
  }
  for (u32 i = 0; i < TIRE_STACK_ANIMATIONS; i++)
    if (Simple3D_UpdateAnim(&t->topple->animations[i], kOneFrame, 0)) t->topple->doneBits |= 1 << i;
  // 15 is bits 0 to 3, so four animations must have ended: 1, 2, 4 and 8 add up to 15. The topple
  // block stays allocated after this, which lets the finished query still answer and makes a
  // second topple fail its check.
  if (t->topple->doneBits == 15) t->state = 0;
}

void TireStackAnim_Render(OverworldAnimManager *anim, void *work) { DrawAt(anim, &((TireStack *)work)->renderObj); }

BOOL PunchingBagAnim_Init(OverworldAnimManager *anim, void *work) {
  auto *b = (PunchingBag *)work;
  b->args = *(const KofeslegleArgs *)OverworldAnimManager_GetUserData(anim);
  b->tileX = (s16)b->args.tileX, b->tileZ = (s16)b->args.tileZ;
  // The step has to be set here because the update advances by frameStep rather than by a fixed
  // frame.
  b->frameStep = kOneFrame;
  StandOnTile(anim, b->args);
  Simple3D_CreateRenderObject(&b->renderObj, &b->args.context->models[BAG_MODEL]);
  return TRUE;
}

void PunchingBagAnim_Free(OverworldAnimManager *, void *work) {
  auto *b = (PunchingBag *)work;
  // BAG_BOUND records that an animation object has been made, so a bag that was never struck frees
  // nothing.
  if (b->flags & BAG_BOUND) Simple3D_FreeAnimObject(&b->animation);
}

void PunchingBagAnim_Update(OverworldAnimManager *, void *work) {
  auto *b = (PunchingBag *)work;
  if ((b->flags & BAG_STATE_MASK) != 1) return;
  // Clearing the state bits stops further updates, while BAG_BOUND survives the mask so that the
  // animation is still freed later.
  if (Simple3D_UpdateAnim(&b->animation, b->frameStep, 0)) b->flags = (u8)((b->flags & ~BAG_STATE_MASK) | BAG_FINISHED);
}

void PunchingBagAnim_Render(OverworldAnimManager *anim, void *work) { DrawAt(anim, &((PunchingBag *)work)->renderObj); }

} // namespace

// Work sizes from the ROM; the operations are the program's.
QZ_MACHDATA static OverworldAnimManagerFuncs Unk_ov5_022006C8 = {(s32)sizeof(Flower), FlowerInit, FlowerExit,
                                                                 FlowerTick, FlowerRender};
QZ_ASSET(QZ_GAME_CODE, "gym_props_Unk_ov5_022006C8", Unk_ov5_022006C8, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs sTireStackAnimFuncs = {
    (s32)sizeof(TireStack), TireStackAnim_Init, TireStackAnim_Free, TireStackAnim_Update, TireStackAnim_Render};
QZ_ASSET(QZ_GAME_CODE, "gym_props_sTireStackAnimFuncs", sTireStackAnimFuncs, "s32,ptr*4")
QZ_MACHDATA static OverworldAnimManagerFuncs sPunchingBagAnimFuncs = {(s32)sizeof(PunchingBag), PunchingBagAnim_Init,
                                                                      PunchingBagAnim_Free, PunchingBagAnim_Update,
                                                                      PunchingBagAnim_Render};
QZ_ASSET(QZ_GAME_CODE, "gym_props_sPunchingBagAnimFuncs", sPunchingBagAnimFuncs, "s32,ptr*4")

namespace {

FieldEffectManager *Manager(FieldSystem *fs) { return (FieldEffectManager *)fs->fieldEffMan; }

// Gives null both when there is no effect manager and when the manager has no flower context to
// give.
FlowerContext *Flowers(FieldSystem *fs) {
  FieldEffectManager *m = Manager(fs);
  return m ? (FlowerContext *)FieldEffectManager_GetRendererContext(m, FLOWER_RENDERER_KIND) : nullptr;
}

// Plants one row of flowers eastward from firstX on row 19, one per tile, and keeps each object in
// the bank so that ov5_021F416C can find it.
void PlantBank(FieldSystem *fs, FlowerContext *c, OverworldAnimManager **bank, s32 firstX) {
  FlowerArgs args = {c->manager, c};
  for (s32 i = 0; i < (s32)FLOWER_BANK_SIZE; i++) {
    VEC_Vec at = TileCentre(firstX + i, FLOWER_ROW);
    // Where no ground height is found the flower stands at height 0.
    if (!MapObject_RecalculatePositionHeightEx(fs, &at, FALSE)) at.y = 0;
    bank[i] = FieldEffectManager_InitAnimManager(c->manager, &Unk_ov5_022006C8, &at, 0, &args, 0);
  }
}

KofeslegleGymObjectRenderer *Kofeslegle(FieldSystem *fs) {
  FieldEffectManager *m = Manager(fs);
  return m ? (KofeslegleGymObjectRenderer *)FieldEffectManager_GetRendererContext(m, KOFESLEGLE_RENDERER_KIND)
           : nullptr;
}

// A kind without slots, or none left, is a failed check and makes nothing.
OverworldAnimManager *SetupRendererContext(FieldSystem *fs, u16 tileX, u16 tileZ, FX_fx32 heightOffset, bool tire) {
  KofeslegleGymObjectRenderer *c = Kofeslegle(fs);
  // Without a context the count is 0 and the slots are null, so one check below covers a missing
  // context, a count of zero and an array that could not be allocated.
  const s32 count = !c ? 0 : tire ? c->tireStackCount : c->punchingBagCount;
  OverworldAnimManager **slots = !c ? nullptr : tire ? c->tireStacks : c->punchingBags;
  if (count <= 0 || !slots) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  KofeslegleArgs args = {tileX, tileZ, heightOffset, c, fs};
  for (s32 i = 0; i < count; i++) {
    // A null slot is free, and the first free one takes the object. If making the object gives
    // null, the slot stays free and the caller gets that null.
    if (slots[i]) continue;
    slots[i] = FieldEffectManager_InitAnimManager(c->manager, tire ? &sTireStackAnimFuncs : &sPunchingBagAnimFuncs,
                                                  nullptr, 0, &args, 0);
    return slots[i];
  }
  ErrorHandling_AssertFail();
  return nullptr;
}

// A count of zero or less gives no array, which SetupRendererContext later takes as a kind without
// slots.
OverworldAnimManager **NewSlots(FieldEffectManager *manager, s32 count) {
  if (count <= 0) return nullptr;
  auto *slots = (OverworldAnimManager **)FieldEffectManager_HeapAllocInit(
      manager, (u32)(count * (s32)sizeof(OverworldAnimManager *)), FALSE, 0);
  return slots;
}

} // namespace

void *ov5_021F4018(FieldEffectManager *manager) {
  auto *c = (FlowerContext *)FieldEffectManager_HeapAllocInit(manager, sizeof(FlowerContext), FALSE, 0);
  if (!c) return nullptr;
  c->manager = manager;
  FieldEffectManager_LoadModel(manager, &c->model, 0, FLOWER_MODEL_MEMBER, FALSE);
  FieldEffectManager_LoadAnimation(manager, &c->idle, 0, FLOWER_IDLE_MEMBER, FALSE);
  FieldEffectManager_LoadAnimation(manager, &c->closing, 0, FLOWER_CLOSING_MEMBER, FALSE);
  return c;
}

// Takes apart what ov5_021F4018 loaded. Flowers use this model and these animations through their
// context pointer, so they must be gone first.
void ov5_021F4034(void *context) {
  auto *c = (FlowerContext *)context;
  if (!c) return;
  Simple3D_FreeModel(&c->model);
  Simple3D_FreeAnimation(&c->idle);
  Simple3D_FreeAnimation(&c->closing);
  FieldEffectManager_HeapFree(c);
}

// Plants bank A for 0, bank B for 1 and both for any other value. Bank A starts at tile 1 and bank
// B at tile 18.
void ov5_021F4098(FieldSystem *fieldSystem, u32 banks) {
  FieldEffectManager *m = Manager(fieldSystem);
  if (!m) return;
  // The renderer is set up when it isn't there yet, since the context fetched on the next line
  // comes from it.
  if (!FieldEffectManager_HasRenderer(m, FLOWER_RENDERER_KIND)) FieldEffectManager_InitRenderer(m, FLOWER_RENDERER_KIND);
  FlowerContext *c = Flowers(fieldSystem);
  if (!c) return;
  if (banks != 1) PlantBank(fieldSystem, c, c->bankA, 1);
  if (banks != 0) PlantBank(fieldSystem, c, c->bankB, 18);
}

// Turns a whole bank from idling to closing: 0 is bank A and any other value is bank B. The
// flowers then remove themselves in FlowerTick when the animation has run out.
void ov5_021F416C(FieldSystem *fieldSystem, u32 bank) {
  FlowerContext *c = Flowers(fieldSystem);
  if (!c) {
    ErrorHandling_AssertFail();
    return;
  }
  for (OverworldAnimManager *anim : bank == 0 ? c->bankA : c->bankB) {
    if (!anim) continue;
    auto *f = (Flower *)OverworldAnimManager_GetFuncsContext(anim);
    f->closing = TRUE;
    // The idle animation has to be released and its block cleared before the same block takes the
    // closing one; otherwise the idle object would be lost without being freed. The render object
    // is then built anew around the closing animation.
    Simple3D_FreeAnimObject(&f->animation);
    Simple3D_ZeroOutAnimation(&f->animation);
    FieldEffectManager_ApplyAnimCopyToModel(c->manager, &f->animation, &c->model, &c->closing, 0);
    Simple3D_CreateRenderObjectWithAnim(&f->renderObj, &c->model, &f->animation);
  }
}

void *KofeslegleGymObjectRenderer_New(FieldEffectManager *manager) {
  auto *c = (KofeslegleGymObjectRenderer *)FieldEffectManager_HeapAllocInit(manager, sizeof(KofeslegleGymObjectRenderer),
                                                                            FALSE, 0);
  if (!c) return nullptr;
  c->manager = manager;
  for (u32 i = 0; i < KOFESLEGLE_MODELS; i++)
    FieldEffectManager_LoadModel(manager, &c->models[i], 0, sKofeslegleGymObjectModelIDs[i], FALSE);
  for (u32 i = 0; i < KOFESLEGLE_ANIMATIONS; i++)
    FieldEffectManager_LoadAnimation(manager, &c->animations[i], 0, sKofeslegleGymObjectAnimationsIDs[i], FALSE);
  return c;
}

// The slot arrays are freed here but not the objects they point to. Those hold pointers to this
// context's models, so they have to be finished beforehand.
void KofeslegleGymObjectRenderer_Free(void *context) {
  auto *c = (KofeslegleGymObjectRenderer *)context;
  if (!c) return;
  if (c->tireStacks) Heap_Free(c->tireStacks);
  if (c->punchingBags) Heap_Free(c->punchingBags);
  for (Simple3DModel &m : c->models) Simple3D_FreeModel(&m);
  for (Simple3DAnim &a : c->animations) Simple3D_FreeAnimation(&a);
  FieldEffectManager_HeapFree(c);
}

// Sets how many stacks and bags the gym may hold and makes their slot arrays. It must run after
// the renderer is set up and before the first stack or bag is made, and once per context, because
// it overwrites both array pointers.
KofeslegleGymObjectRenderer *KofeslegleGymObjectRenderer_InitContext(FieldEffectManager *manager, s32 tireStacks,
                                                                     s32 punchingBags) {
  auto *c = (KofeslegleGymObjectRenderer *)FieldEffectManager_GetRendererContext(manager, KOFESLEGLE_RENDERER_KIND);
  if (!c) return nullptr;
  c->tireStackCount = tireStacks, c->punchingBagCount = punchingBags;
  c->tireStacks = NewSlots(manager, tireStacks);
  c->punchingBags = NewSlots(manager, punchingBags);
  return c;
}

OverworldAnimManager *KofeslegleGymObjectRenderer_InitTireStackRenderer(FieldSystem *fieldSystem, u16 tileX, u16 tileZ,
                                                                        FX_fx32 heightOffset) {
  return SetupRendererContext(fieldSystem, tileX, tileZ, heightOffset, true);
}

OverworldAnimManager *KofeslegleGymObjectRenderer_InitPunchingBagRenderer(FieldSystem *fieldSystem, u16 tileX,
                                                                          u16 tileZ, FX_fx32 heightOffset) {
  return SetupRendererContext(fieldSystem, tileX, tileZ, heightOffset, false);
}

// A stack topples once: a second topple is a failed check and changes nothing.
void KofeslegleGymObjectRenderer_PlayToppleTireStackAnim(OverworldAnimManager *tireStack) {
  auto *t = (TireStack *)OverworldAnimManager_GetFuncsContext(tireStack);
  if (t->topple) {
    ErrorHandling_AssertFail();
    return;
  }
  KofeslegleGymObjectRenderer *c = t->args.context;
  // The block is made at the moment of toppling, and its presence is what marks the stack as
  // toppled. When it can't be allocated the stack just stays standing.
  t->topple = (ToppleBlock *)FieldEffectManager_HeapAllocInit(c->manager, sizeof(ToppleBlock), TRUE, 0);
  if (!t->topple) return;
  t->state = 1;
  // The render object is rebuilt on the toppling model before the animations are bound, since they
  // are made for that model and bound to this render object.
  Simple3D_CreateRenderObject(&t->renderObj, &c->models[TOPPLING_MODEL]);
  for (u32 i = 0; i < TIRE_STACK_ANIMATIONS; i++) {
    // The table picks which of the context's animations to play, and the remainder keeps any value
    // from it inside the array. Several animations are bound to the one render object and play
    // together.
    const u32 index = sTireStackAnimIndices[i] % KOFESLEGLE_ANIMATIONS;
    FieldEffectManager_ApplyAnimCopyToModel(c->manager, &t->topple->animations[i], &c->models[TOPPLING_MODEL],
                                            &c->animations[index], 0);
    Simple3D_BindAnimToRenderObj(&t->renderObj, &t->topple->animations[i]);
  }
}

// Asking before the stack has been toppled is a failed check and answers FALSE. After the topple
// it stays TRUE once the four bits are set.
BOOL KofeslegleGymObjectRenderer_IsTireStackAnimationFinished(OverworldAnimManager *tireStack) {
  auto *t = (TireStack *)OverworldAnimManager_GetFuncsContext(tireStack);
  if (!t->topple) {
    ErrorHandling_AssertFail();
    return FALSE;
  }
  return t->topple->doneBits == 15;
}

// Swings the bag, and may be called again while an earlier swing still runs: the old animation is
// freed and the new one starts in its place.
void KofeslegleGymObjectRenderer_StartPunchingBagAnimation(OverworldAnimManager *bag, s32 direction, s32 variant) {
  auto *b = (PunchingBag *)OverworldAnimManager_GetFuncsContext(bag);
  KofeslegleGymObjectRenderer *c = b->args.context;
  if (b->flags & BAG_BOUND) Simple3D_FreeAnimObject(&b->animation);
  // The flags are written whole, so the finished mark of the last swing is dropped along with the
  // old state.
  b->flags = (u8)(BAG_BOUND | 1);
  const s32 d = Direction_GetOpposite(direction);
  // The opposite of the given direction picks the animation, and variant 1 uses the set four
  // further on. An opposite direction of 1 gives animation 1, or 5 with variant 1, before the
  // remainder keeps it inside the array.
  const u32 index = (u32)(d + (variant == 1 ? (s32)BAG_SECOND_VARIANT : 0)) % KOFESLEGLE_ANIMATIONS;
  FieldEffectManager_ApplyAnimCopyToModel(c->manager, &b->animation, &c->models[BAG_MODEL], &c->animations[index], 0);
  Simple3D_CreateRenderObjectWithAnim(&b->renderObj, &c->models[BAG_MODEL], &b->animation);
}

// The step holds for later swings too, since starting an animation does not reset it.
void KofeslegleGymObjectRenderer_UpdateBagFrameDelta(OverworldAnimManager *bag, FX_fx32 frameStep) {
  ((PunchingBag *)OverworldAnimManager_GetFuncsContext(bag))->frameStep = frameStep;
}

BOOL KofeslegleGymObjectRenderer_IsPunchingBagAnimFinished(OverworldAnimManager *bag) {
  return (((PunchingBag *)OverworldAnimManager_GetFuncsContext(bag))->flags & BAG_FINISHED) != 0;
}

} // namespace QZ_NS
