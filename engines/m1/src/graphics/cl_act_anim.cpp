// Cell actors and their units: a ring of units by unit priority, in each a
// ring of actors by priority (equal ones in the order they came), drawn
// through the unit's renderer and animated through the middleware's cell
// animation.
#include "m1/cl_act.h"

#include <cstdio>
#include <cstring>

#include "fx/fx_trig.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m1/assert.h"

namespace QZ_NS {

// Keeps cell actors in fixed pools, one per unit, and draws them in priority order.
// ClActSys_DrawUnits walks the ring of units; each active unit walks its ring of actors, sets the
// shared renderer state for an actor, draws it and then advances its animation if it animates by
// itself. An actor's next pointer doubles as the mark of a used slot, so creating, deleting and
// reordering all go through the ring functions. Most attributes are packed into the 64-bit flags
// word. The system must exist before units are made.
QZ_MACHDATA char cl_act_anim_sFileName[32];
QZ_ASSET(QZ_GAME_CODE, "cl_act_anim_sFileName", cl_act_anim_sFileName, "u8")

enum : u32 { LINE_UNIT_FULL = 1, PALETTE_BYTES = 32 };

static void *Alloc(HeapID heap, u32 size) {
  return QJL_HeapAllocate(heap, size ? size : 4, TRUE, cl_act_anim_sFileName, __LINE__);
}

static u32 Bits(const ClActor *a, u32 shift, u32 width) { return (u32)(a->flags >> shift) & ((1u << width) - 1); }
// The value is cut to the field's width and cannot reach its neighbours: 5 written to a two-bit
// field is stored as 1.
static void SetBits(ClActor *a, u32 shift, u32 width, u32 value) {
  const u64 mask = (((u64)1 << width) - 1) << shift;
  a->flags = (a->flags & ~mask) | (((u64)value << shift) & mask);
}
static void SetFlag(ClActor *a, u64 bit, bool on) { a->flags = on ? a->flags | bit : a->flags & ~bit; }
static u32 Priority(const ClActor *a) { return Bits(a, 0, 8); }

// ---- the animation, by kind (0 the only one: a cell animation)

static G2dAnimController &Ctrl(ClActor *a) { return a->anim.cellAnim.animCtrl; }
static const G2dAnimController &Ctrl(const ClActor *a) { return a->anim.cellAnim.animCtrl; }

static void ClActAnim_InitCell(ClActAnim *anim) {
  // Without a bank or a first sequence the animation stays zeroed, and Animates() then keeps the
  // actor from being drawn or ticked.
  const G2dAnimSequence *first = anim->animBank ? QVS_G2dGetAnimSequenceByIdx(anim->animBank, 0) : nullptr;
  if (first) QVS_G2dInitCellAnimation(&anim->cellAnim, first, anim->cellBank);
}

static void ClActAnim_Init(ClActAnim *anim, const G2dCellDataBank *cellBank, const G2dAnimBank *animBank) {
  anim->kind = 0;
  anim->cellBank = cellBank;
  anim->animBank = animBank;
  ClActAnim_InitCell(anim);
}

static void ClActAnim_Free(ClActAnim *anim) { std::memset((void *)anim, 0, sizeof *anim); }

static bool Animates(const ClActor *a) { return a->anim.cellAnim.animCtrl.pAnimSequence != nullptr; }

static void ClActAnim_Tick(ClActor *a, FX_fx32 frames) {
  if (Animates(a)) QVS_G2dTickCellAnimation(&a->anim.cellAnim, frames);
}

static void ClActAnim_SetSpeed(ClActor *a, FX_fx32 speed) {
  if (Animates(a)) QVS_G2dSetCellAnimationSpeed(&a->anim.cellAnim, speed);
}

// A type outside the three cases leaves the present callback in place.
static void ClActAnim_SetCallback(ClActor *a, const ClActAnimCallbackParam *p) {
  G2dAnimController &c = Ctrl(a);
  switch (p->type) {
  case CLACT_CB_END:
    QVS_G2dSetAnimCtrlCallBackFunctor(&c, G2D_ANMCALLBACKTYPE_LAST_FRM, p->userData, p->function);
    break;
  case CLACT_CB_AT_FRAME: QVS_G2dSetAnimCtrlCallBackFunctorAtAnimFrame(&c, p->userData, p->function, p->frame); break;
  case CLACT_CB_EVERY_FRAME:
    QVS_G2dSetAnimCtrlCallBackFunctor(&c, G2D_ANMCALLBACKTYPE_EVER_FRM, p->userData, p->function);
    break;
  default: break;
  }
}

static void ClActAnim_ClearCallback(ClActor *a) { Ctrl(a).callbackFunctor.callbackType = G2D_ANMCALLBACKTYPE_NONE; }

// ---- the ring of units

static void ClActUnit_Link(ClActSys *s, ClActUnit *unit) {
  ClActUnit *first = s->firstUnit;
  if (!first) {
    s->firstUnit = unit->next = unit->prev = unit;
    return;
  }
  ClActUnit *at = first;
  do {
    // Stops at the first unit with a greater priority, so equal ones keep the order they came in.
    // With 1, 3, 5 in the ring, a new 3 goes before 5. A new 6 brings the walk round to the first
    // unit, and a place before that is the end of the ring.
    if (at->priority > unit->priority) break;
    at = at->next;
  } while (at != first);
  unit->next = at;
  unit->prev = at->prev;
  at->prev->next = unit;
  at->prev = unit;
  // The ring has no ends of its own, so the first pointer must move when the new unit sorts before
  // all others. Equal priority leaves it alone.
  if (unit->priority < first->priority) s->firstUnit = unit;
}

static void ClActUnit_Unlink(ClActSys *s, ClActUnit *unit) {
  // A null next means the unit is not in the ring. A unit alone in the ring points to itself,
  // which is how the next line tells that the ring becomes empty.
  if (!unit->next) return;
  if (s->firstUnit == unit) s->firstUnit = unit->next == unit ? nullptr : unit->next;
  unit->prev->next = unit->next;
  unit->next->prev = unit->prev;
  unit->next = unit->prev = nullptr;
}

// ---- the ring of actors

static void LinkAfter(ClActor *at, ClActor *a) {
  a->prev = at;
  a->next = at->next;
  // Has to run before at->next is changed, since the old neighbour is reached through it.
  at->next->prev = a;
  at->next = a;
}

// Gives the last actor whose priority is not above p, so the new one lands behind its equals. The
// caller has already ruled out a p below the first actor's, so stopping at the first is correct.
static ClActor *ClActUnit_FindInsertPosFromTail(ClActor *first, u32 p) {
  ClActor *at = first->prev;
  while (at != first && Priority(at) > p) at = at->prev;
  return at;
}

// Finds the same place as the search from the tail: the actor before the first greater priority,
// or the last one if there is none.
static ClActor *ClActUnit_FindInsertPosFromHead(ClActor *first, u32 p) {
  ClActor *at = first;
  do {
    if (Priority(at) > p) return at->prev;
    at = at->next;
  } while (at != first);
  return first->prev;
}

static void ClActUnit_InsertActor(ClActUnit *unit, ClActor *a) {
  ClActor *first = unit->firstActor;
  if (!first) {
    unit->firstActor = a->next = a->prev = a;
    return;
  }
  const u32 p = Priority(a);
  // Handled apart because the new actor must become the first one. An equal priority does not come
  // here and queues behind.
  if (p < Priority(first)) {
    LinkAfter(first->prev, a);
    unit->firstActor = a;
    return;
  }
  // Starts from the end whose priority is likely nearer, which shortens the walk and does not
  // change the result. With 10 first and 50 last the middle is 30, so 40 searches from the tail
  // and 20 from the head.
  ClActor *at = p > (Priority(first) + Priority(first->prev)) / 2 ? ClActUnit_FindInsertPosFromTail(first, p)
                                                                  : ClActUnit_FindInsertPosFromHead(first, p);
  LinkAfter(at, a);
}

// The actor must be in the ring, as both neighbours are followed. Clearing its links marks the
// slot as free for ClActUnit_FindFreeActor.
static void ClActUnit_RemoveActor(ClActUnit *unit, ClActor *a) {
  if (unit->firstActor == a) unit->firstActor = a->next == a ? nullptr : a->next;
  a->prev->next = a->next;
  a->next->prev = a->prev;
  a->next = a->prev = nullptr;
}

static void ClActor_Reset(ClActor *a) {
  std::memset((void *)a, 0, sizeof *a);
  a->scaleX = a->scaleY = CLACT_ONE;
  a->autoAnimSpeed = CLACT_ONE;
  // From the start the actor's background priority replaces the one in the cell's objects; the
  // other overwrites stay off until a setter asks for them.
  a->flags = (u64)G2D_RND_OVERWRITE_PRIORITY << CLACT_OVERWRITE_SHIFT;
  QVS_G2dInitImageProxy(&a->imageProxy);
  QVS_G2dInitImagePaletteProxy(&a->plttProxy);
}

// ---- units

ClActUnit *ClActUnit_Create(u16 capacity, u8 priority, HeapID heap) {
  auto *u = (ClActUnit *)Alloc(heap, sizeof(ClActUnit));
  u->actors = (ClActor *)Alloc(heap, (u32)sizeof(ClActor) * capacity);
  // Resetting leaves each next pointer null, so the whole pool starts out free.
  for (u16 i = 0; i < capacity; i++) ClActor_Reset(&u->actors[i]);
  u->capacity = capacity;
  u->priority = priority;
  u->renderer = &g_ClActSys->renderer;
  u->flags = CLACT_UNIT_ACTIVE;
  ClActUnit_Link(g_ClActSys, u);
  return u;
}

void ClActUnit_Delete(ClActUnit *unit) {
  // The system may already be gone; its ring no longer matters then, and the unit's own memory can
  // still be released.
  if (g_ClActSys) ClActUnit_Unlink(g_ClActSys, unit);
  for (u16 i = 0; i < unit->capacity; i++)
    if (unit->actors[i].next) ClActor_Delete(&unit->actors[i]);
  QJL_HeapFree(unit->actors);
  QJL_HeapFree(unit);
}

// The high four bits of flags hold the active state and the low four say whose renderer is used,
// so each setter keeps the other half: flag 1 is stored as 0x10.
void ClActUnit_SetActive(ClActUnit *unit, u32 flag) { unit->flags = (u8)((unit->flags & 0x0F) | ((flag & 15) << 4)); }
u32 ClActUnit_IsActive(const ClActUnit *unit) { return unit->flags >> 4; }

// The unit borrows the renderer and ClActUnit_Delete does not free it, so it has to outlive its
// use here.
void ClActUnit_SetRenderer(ClActUnit *unit, ClActRenderer *renderer) {
  unit->renderer = renderer;
  unit->flags = (u8)((unit->flags & 0xF0) | CLACT_UNIT_OWN_RENDERER);
}

void ClActUnit_UseSystemRenderer(ClActUnit *unit) {
  unit->renderer = &g_ClActSys->renderer;
  unit->flags &= 0xF0;
}

// ---- drawing

static void ClActor_SetRendererParams(G2dRenderer *g, const ClActor *a) {
  const u32 affine = Bits(a, CLACT_AFFINE_SHIFT, 2);
  QVS_G2dSetRndCoreAffineOverwriteMode(&g->rendererCore, affine);
  // Flips are passed on when affine mode is off; an affine object uses those attribute bits to
  // number its matrix.
  if (affine == 0) QVS_G2dSetRndCoreFlipMode(&g->rendererCore, (a->flags & CLACT_FLIP_H) != 0, (a->flags & CLACT_FLIP_V) != 0);
  else QVS_G2dSetRndCoreFlipMode(&g->rendererCore, FALSE, FALSE);
  const u32 overwrite = Bits(a, CLACT_OVERWRITE_SHIFT, 4);
  QVS_G2dSetRendererOverwriteEnable(g, overwrite);
  // The renderer is shared and keeps its settings, so bits this actor does not want must be
  // switched off, or the previous actor's would still apply. An overwrite value of 1 disables 14.
  QVS_G2dSetRendererOverwriteDisable(g, ~overwrite & 0xF);
  QVS_G2dSetRendererOverwriteMosaicFlag(g, (a->flags & CLACT_MOSAIC) != 0);
  QVS_G2dSetRendererOverwriteOBJMode(g, Bits(a, CLACT_OBJ_MODE_SHIFT, 2));
  QVS_G2dSetRendererOverwritePriority(g, (u16)Bits(a, CLACT_BG_PRIORITY_SHIFT, 2));
}

// Turns the byte address of the palette into a number of 16-colour palettes and adds the actor's
// own: address 0x60 with palette 2 gives 3 + 2 = 5.
static u16 PlttOffset(const ClActor *a, u32 kind) {
  return (u16)(QVS_G2dGetImagePaletteLocation(&a->plttProxy, kind) / PALETTE_BYTES + Bits(a, CLACT_PALETTE_SHIFT, 4));
}

static void ClActor_DrawAnim(const ClActor *a) {
  QVS_G2dTranslate((FX_fx32)a->x << 12, (FX_fx32)a->y << 12, 0);
  if (Bits(a, CLACT_AFFINE_SHIFT, 2)) {
    // Moves to the centre, scales and turns, then moves back, so the centre point stays where it
    // is while the cell changes around it.
    QVS_G2dTranslate((FX_fx32)a->affineCenterX << 12, (FX_fx32)a->affineCenterY << 12, 0);
    QVS_G2dScale(a->scaleX, a->scaleY, CLACT_ONE);
    QVS_G2dRotZ(FX_SinIdx(a->rotation), FX_CosIdx(a->rotation));
    QVS_G2dTranslate(-((FX_fx32)a->affineCenterX << 12), -((FX_fx32)a->affineCenterY << 12), 0);
  }
  // Draws the current cell by itself, without what the cell animation would add to it.
  if (a->flags & CLACT_CELL_ONLY) QVS_G2dDrawCell(a->anim.cellAnim.pCurrentCell);
  else QVS_G2dDrawCellAnimation(&a->anim.cellAnim);
}

static void ClActor_Draw(ClActor *a, ClActRenderer *r) {
  // An actor without a sequence has no current cell to draw.
  if (!(a->flags & CLACT_VISIBLE) || !Animates(a)) return;
  G2dRenderer *g = &r->renderer;
  QVS_G2dSetRendererImageProxy(g, &a->imageProxy, &a->plttProxy);
  QVS_G2dBeginRendering(g);
  ClActor_SetRendererParams(g, a);
  // The offsets go through the system because the object callbacks read them there; they must be
  // set before ClActor_DrawAnim enters the first object.
  ClActSys_SetPlttOffset(PlttOffset(a, G2D_VRAM_TYPE_2DMAIN), PlttOffset(a, G2D_VRAM_TYPE_2DSUB),
                         (a->flags & CLACT_PLTT_REPLACE) ? 1 : 0);
  ClActor_DrawAnim(a);
  QVS_G2dEndRendering();
}

static void ClActor_AutoAnimate(ClActor *a) {
  // ClActor_SetAnimSpeed also ticks the animation, so this is the step for the frame.
  // ClActUnit_Draw calls it for hidden actors too, and their animation goes on.
  if (a->flags & CLACT_AUTO_ANIM) ClActor_SetAnimSpeed(a, a->autoAnimSpeed);
}

static void ClActUnit_Draw(ClActUnit *unit) {
  if (!ClActUnit_IsActive(unit) || !unit->firstActor) return;
  ClActor *first = unit->firstActor;
  ClActor *a = first;
  do {
    // Read before the actor's turn, because ticking may run an animation callback that takes this
    // actor out of the ring and clears its links.
    ClActor *next = a->next;
    ClActor_Draw(a, unit->renderer);
    ClActor_AutoAnimate(a);
    a = next;
  } while (a != first && unit->firstActor == first);
}

void ClActSys_DrawUnits(ClActUnit *first) {
  if (!first) return;
  ClActUnit *u = first;
  do {
    ClActUnit_Draw(u);
    u = u->next;
  } while (u != first);
}

// ---- actors

// Slots that were never loaded (a refused file's -1) or lie past the
// tables give no actor.
static bool ResourcesHeld(u16 charSlot, u16 plttSlot, u16 cellAnimSlot) {
  const ClActResMan &r = g_ClActSys->resMan;
  // The slots are unsigned, so a -1 arrives as 65535 and fails the comparison with the count.
  return charSlot < r.counts[0] && plttSlot < r.counts[1] && cellAnimSlot < r.counts[2] &&
         !r.cellAnims[cellAnimSlot].free;
}

static ClActor *ClActUnit_FindFreeActor(ClActUnit *unit) {
  for (u16 i = 0; i < unit->capacity; i++)
    if (!unit->actors[i].next) return &unit->actors[i];
  return nullptr;
}

ClActor *ClActor_Create(ClActUnit *unit, u16 charSlot, u16 plttSlot, u16 cellAnimSlot, const ClActorSetup *setup,
                        u16 surface, HeapID) {
  if (!ResourcesHeld(charSlot, plttSlot, cellAnimSlot)) {
    std::fprintf(stderr, "qzport: cell actor: resource slots %d/%d/%d not loaded, no actor\n", (s16)charSlot,
                 (s16)plttSlot, (s16)cellAnimSlot);
    return nullptr;
  }
  const ClActResMan &r = g_ClActSys->resMan;
  const ClActCellAnimRes &cells = r.cellAnims[cellAnimSlot];
  ClActor *a = ClActUnit_FindFreeActor(unit);
  if (!a) {
    QJL_DebugAssertFail(cl_act_anim_sFileName, LINE_UNIT_FULL, "no free actor in the unit");
    return nullptr;
  }
  ClActor_Reset(a);
  // Set before the position, since ClActor_SetSurfacePos finds the surface's origin through the
  // unit's renderer.
  a->unit = unit;
  ClActAnim_Init(&a->anim, cells.cellBank, cells.animBank);
  ClActor_SetSurfacePos(a, setup->x, setup->y, surface);
  // Must be stored before ClActUnit_InsertActor sorts by it further down.
  SetBits(a, 0, 8, setup->priority);
  SetBits(a, CLACT_BG_PRIORITY_SHIFT, 2, setup->bgPriority);
  // Needs the banks set by ClActAnim_Init. If the bank lacks the sequence, the actor stays on
  // sequence 0.
  ClActor_SetSequence(a, setup->sequence);
  // The proxies are copied, so ClActor_SetImageProxy and ClActor_SetPlttProxy later change this
  // actor alone.
  a->imageProxy = r.chars[charSlot].proxy;
  a->plttProxy = r.pltts[plttSlot].proxy;
  a->charIdx = (s16)charSlot;
  a->plttIdx = (s16)plttSlot;
  // From here the slot counts as taken. The failures above return before this point, so none of
  // them leaves a half-made actor in the ring.
  ClActUnit_InsertActor(unit, a);
  a->flags |= CLACT_VISIBLE;
  return a;
}

ClActor *ClActor_CreateEx(ClActUnit *unit, u16 charSlot, u16 plttSlot, u16 cellAnimSlot,
                          const ClActorSetupEx *setup, u16 surface, HeapID heap) {
  ClActor *a = ClActor_Create(unit, charSlot, plttSlot, cellAnimSlot, &setup->base, surface, heap);
  if (!a) return nullptr;
  ClActor_SetAffineCenter(a, setup->centerX, setup->centerY);
  ClActor_SetScale(a, setup->scaleX, setup->scaleY);
  ClActor_SetRotation(a, setup->rotation);
  ClActor_SetAffineMode(a, setup->affineMode);
  return a;
}

// Returns the slot to the unit's pool and frees no memory, so a pointer kept by the caller may
// later refer to a different actor. On a slot already free it just resets the fields again.
void ClActor_Delete(ClActor *actor) {
  if (actor->next) ClActUnit_RemoveActor(actor->unit, actor);
  ClActAnim_Free(&actor->anim);
  ClActor_Reset(actor);
}

// ---- position

void ClActor_GetSurfaceOffset(const ClActor *actor, u16 surface, s16 *pos) {
  pos[0] = pos[1] = 0;
  // Without a surface, unit or renderer the origin stays 0,0 and positions are taken as they are.
  if (surface == CLACT_SURFACE_NONE || !actor->unit || !actor->unit->renderer) return;
  ClActRenderer_GetSurfacePos(actor->unit->renderer, surface, pos);
}

void ClActor_SetPos(ClActor *actor, s16 x, s16 y) {
  actor->x = x;
  actor->y = y;
}
void ClActor_GetPos(const ClActor *actor, s16 *x, s16 *y) {
  *x = actor->x;
  *y = actor->y;
}
void ClActor_SetPosAxis(ClActor *actor, u32 axis, s16 value) { (axis ? actor->y : actor->x) = value; }
s16 ClActor_GetPosAxis(const ClActor *actor, u32 axis) { return axis ? actor->y : actor->x; }

void ClActor_SetSurfacePos(ClActor *actor, s16 x, s16 y, u16 surface) {
  ClActor_SetSurfacePosAxis(actor, 0, x, surface);
  ClActor_SetSurfacePosAxis(actor, 1, y, surface);
}
void ClActor_GetSurfacePos(const ClActor *actor, s16 *x, s16 *y, u16 surface) {
  *x = ClActor_GetSurfacePosAxis(actor, 0, surface);
  *y = ClActor_GetSurfacePosAxis(actor, 1, surface);
}
void ClActor_SetSurfacePosAxis(ClActor *actor, u32 axis, s16 value, u16 surface) {
  s16 origin[2];
  ClActor_GetSurfaceOffset(actor, surface, origin);
  // The actor stores the sum, not the surface: y 10 on a surface whose origin is at 192 is kept as
  // 202. Moving the surface later leaves the actor's stored position unchanged.
  ClActor_SetPosAxis(actor, axis, (s16)(value + origin[axis ? 1 : 0]));
}
s16 ClActor_GetSurfacePosAxis(const ClActor *actor, u32 axis, u16 surface) {
  s16 origin[2];
  ClActor_GetSurfaceOffset(actor, surface, origin);
  return (s16)(ClActor_GetPosAxis(actor, axis) - origin[axis ? 1 : 0]);
}

// ---- affine

void ClActor_SetAffineMode(ClActor *actor, u32 mode) { SetBits(actor, CLACT_AFFINE_SHIFT, 2, mode); }
void ClActor_SetAffineCenter(ClActor *actor, s16 x, s16 y) {
  actor->affineCenterX = x;
  actor->affineCenterY = y;
}
void ClActor_SetAffineCenterAxis(ClActor *actor, u32 axis, s16 value) {
  (axis ? actor->affineCenterY : actor->affineCenterX) = value;
}
void ClActor_SetScale(ClActor *actor, FX_fx32 x, FX_fx32 y) {
  actor->scaleX = x;
  actor->scaleY = y;
}
void ClActor_GetScale(const ClActor *actor, FX_fx32 *x, FX_fx32 *y) {
  *x = actor->scaleX;
  *y = actor->scaleY;
}
void ClActor_SetScaleAxis(ClActor *actor, u32 axis, FX_fx32 value) { (axis ? actor->scaleY : actor->scaleX) = value; }
FX_fx32 ClActor_GetScaleAxis(const ClActor *actor, u32 axis) { return axis ? actor->scaleY : actor->scaleX; }
void ClActor_SetRotation(ClActor *actor, u16 rotation) { actor->rotation = rotation; }
u16 ClActor_GetRotation(const ClActor *actor) { return actor->rotation; }

// ---- attributes

// Flip flag 0 is the vertical flip, 1 the horizontal one.
void ClActor_SetFlip(ClActor *actor, u32 which, BOOL on) {
  SetFlag(actor, which == 0 ? CLACT_FLIP_V : CLACT_FLIP_H, on != 0);
}
BOOL ClActor_GetFlip(const ClActor *actor, u32 which) {
  return (actor->flags & (which == 0 ? CLACT_FLIP_V : CLACT_FLIP_H)) != 0;
}

void ClActor_SetObjMode(ClActor *actor, u32 mode) {
  SetBits(actor, CLACT_OBJ_MODE_SHIFT, 2, mode);
  // The mode takes effect through its overwrite bit; mode 0 clears the bit, and the cell's objects
  // keep their own mode.
  SetFlag(actor, (u64)G2D_RND_OVERWRITE_OBJMODE << CLACT_OVERWRITE_SHIFT, (mode & 3) != 0);
}
u32 ClActor_GetObjMode(const ClActor *actor) { return Bits(actor, CLACT_OBJ_MODE_SHIFT, 2); }

void ClActor_SetPalette(ClActor *actor, u32 palette, u32 mode) {
  SetBits(actor, CLACT_PALETTE_SHIFT, 4, palette);
  // Bit 0 of mode chooses whether the palette replaces the one in the cell's objects or is added
  // to it.
  SetFlag(actor, CLACT_PLTT_REPLACE, (mode & 1) != 0);
}
u32 ClActor_GetPalette(const ClActor *actor) { return Bits(actor, CLACT_PALETTE_SHIFT, 4); }

void ClActor_SetPlttProxy(ClActor *actor, const G2dPaletteProxy *proxy) { actor->plttProxy = *proxy; }
void ClActor_GetPlttProxy(const ClActor *actor, G2dPaletteProxy *out) { *out = actor->plttProxy; }
void ClActor_SetImageProxy(ClActor *actor, const G2dImageProxy *proxy) { actor->imageProxy = *proxy; }
void ClActor_GetImageProxy(const ClActor *actor, G2dImageProxy *out) { *out = actor->imageProxy; }
s16 ClActor_GetCharIdx(const ClActor *actor) { return actor->charIdx; }
s16 ClActor_GetPlttIdx(const ClActor *actor) { return actor->plttIdx; }

void ClActor_SetPriority(ClActor *actor, u8 priority) {
  SetBits(actor, 0, 8, priority);
  if (!actor->next) return;
  // The ring is sorted, so an actor in it has to be taken out and inserted anew. This puts it
  // behind others of equal priority, even when the value did not change.
  ClActUnit_RemoveActor(actor->unit, actor);
  ClActUnit_InsertActor(actor->unit, actor);
}
u8 ClActor_GetPriority(const ClActor *actor) { return (u8)Priority(actor); }

void ClActor_SetBgPriority(ClActor *actor, u32 priority) { SetBits(actor, CLACT_BG_PRIORITY_SHIFT, 2, priority); }
u32 ClActor_GetBgPriority(const ClActor *actor) { return Bits(actor, CLACT_BG_PRIORITY_SHIFT, 2); }
void ClActor_SetVisible(ClActor *actor, BOOL on) { SetFlag(actor, CLACT_VISIBLE, on != 0); }
BOOL ClActor_IsVisible(const ClActor *actor) { return (actor->flags & CLACT_VISIBLE) != 0; }
// The stored bit has the opposite sense: switching the animation drawing off sets CLACT_CELL_ONLY.
void ClActor_SetDrawAnim(ClActor *actor, BOOL on) { SetFlag(actor, CLACT_CELL_ONLY, on == 0); }

// ---- animation

// A sequence the bank does not have leaves the animation as it is.
void ClActor_SetSequence(ClActor *actor, u16 sequence) {
  const G2dAnimBank *bank = actor->anim.animBank;
  const G2dAnimSequence *s = bank ? QVS_G2dGetAnimSequenceByIdx(bank, sequence) : nullptr;
  if (!s) return;
  actor->sequence = (s16)sequence;
  QVS_G2dSetCellAnimationSequence(&actor->anim.cellAnim, s);
  // A stopped animation runs again after a change of sequence.
  Ctrl(actor).bActive = TRUE;
}

void ClActor_ChangeSequence(ClActor *actor, u16 sequence) {
  // Lets a caller ask for the same sequence every frame without starting it over;
  // ClActor_SetSequence has no such test.
  if ((s16)sequence == actor->sequence) return;
  ClActor_SetSequence(actor, sequence);
}

s16 ClActor_GetSequence(const ClActor *actor) { return actor->sequence; }
u16 ClActor_GetSequenceCount(const ClActor *actor) {
  return actor->anim.animBank ? actor->anim.animBank->numSequences : 0;
}

void ClActor_StartAnim(ClActor *actor) { Ctrl(actor).bActive = TRUE; }
void ClActor_StopAnim(ClActor *actor) { Ctrl(actor).bActive = FALSE; }
BOOL ClActor_IsAnimActive(const ClActor *actor) { return Ctrl(actor).bActive; }

void ClActor_RestartAnim(ClActor *actor) {
  Ctrl(actor).bActive = TRUE;
  if (Animates(actor)) QVS_G2dRestartCellAnimation(&actor->anim.cellAnim);
}

void ClActor_SetAnimFrame(ClActor *actor, u16 frame) {
  if (Animates(actor)) QVS_G2dSetCellAnimationCurrentFrame(&actor->anim.cellAnim, frame);
}
u16 ClActor_GetAnimFrame(const ClActor *actor) { return Animates(actor) ? QVS_G2dGetAnimCtrlCurrentFrame(&Ctrl(actor)) : 0; }

void ClActor_SetAnimTime(ClActor *actor, FX_fx32 time) {
  Ctrl(actor).currentTime = time;
  // A tick of 0 frames lets the animation take up the new time without advancing it.
  ClActAnim_Tick(actor, 0);
}
FX_fx32 ClActor_GetAnimTime(const ClActor *actor) { return Ctrl(actor).currentTime; }

// More than a setter: each call also advances the animation by one frame at the new speed, so
// calling it once per frame plays the animation by hand.
void ClActor_SetAnimSpeed(ClActor *actor, FX_fx32 speed) {
  ClActAnim_SetSpeed(actor, speed);
  ClActAnim_Tick(actor, CLACT_ONE);
}

void ClActor_SetAutoAnim(ClActor *actor, BOOL on) { SetFlag(actor, CLACT_AUTO_ANIM, on != 0); }
BOOL ClActor_IsAutoAnim(const ClActor *actor) { return (actor->flags & CLACT_AUTO_ANIM) != 0; }
// Takes effect at the unit's next draw, and just for actors with automatic animation on.
void ClActor_SetAutoAnimSpeed(ClActor *actor, FX_fx32 speed) { actor->autoAnimSpeed = speed; }

void ClActor_SetPlayMode(ClActor *actor, u32 mode) {
  SetBits(actor, CLACT_PLAY_MODE_SHIFT, 4, mode);
  Ctrl(actor).overwriteMode = mode & 15;
  // Otherwise a reverse direction left by an earlier mode would carry on after the return to mode
  // 0.
  if ((mode & 15) == 0) Ctrl(actor).bReverse = FALSE;
}

void ClActor_SetAnimCallback(ClActor *actor, const ClActAnimCallbackParam *param) { ClActAnim_SetCallback(actor, param); }
void ClActor_ClearAnimCallback(ClActor *actor) { ClActAnim_ClearCallback(actor); }

} // namespace QZ_NS
