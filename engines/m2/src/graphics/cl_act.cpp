// The cell actor system, its units and actors. The draw and the vertical
// blank's copy meet through two flags: the copy waits for a finished draw,
// and a draw starts from empty buffers only after a copy.
#include "m2/cl_act.h"

#include <cstdio>
#include <cstring>

#include "gx/gx_disp.h"
#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/assert.h"

namespace QZ_NS {

// No engine code reads these; they are the library's exported data.
QZ_MACHDATA ClActSysSetup gClActSysSetupSplitScreens;
QZ_MACHDATA ClActSysSetup gClActSysSetupJoinedScreens;
QZ_MACHDATA u32 gClActVramTypes[4];
QZ_ASSET(QZ_GAME_CODE, "cl_act_gClActSysSetupSplitScreens", gClActSysSetupSplitScreens, "s16*4,u8*4,u32,u16*6")
QZ_ASSET(QZ_GAME_CODE, "cl_act_gClActSysSetupJoinedScreens", gClActSysSetupJoinedScreens, "s16*4,u8*4,u32,u16*6")
QZ_ASSET(QZ_GAME_CODE, "cl_act_gClActVramTypes", gClActVramTypes, "u32")

QZ_MACHBSS static ClActSys *sClActSys;

// Null before ClActSys_Create and after ClActSys_Delete.
ClActSys *ClActSys_Get(void) { return sClActSys; }

// ---- system

static void OamCreate(ClActOam *oam, u8 first, u8 count, u32 bank) {
  oam->active = count != 0;
  if (oam->active) QVS_G2dGetNewOamManagerInstanceAsFastTransferMode(&oam->manager, first, count, bank);
}

static void OamReset(ClActOam *oam) {
  if (oam->active) QVS_G2dResetOamManagerBuffer(&oam->manager);
}

static void OamApply(ClActOam *oam) {
  if (oam->active) QVS_G2dApplyOamManagerToHW(&oam->manager);
}

void ClActSys_Create(const ClActSysSetup *setup, const QJL_BGSysVRAMBanks *vramBanks, HeapID heap) {
  ClActSys *s = (ClActSys *)QJL_HeapAlloc(heap, sizeof(ClActSys), TRUE);
  sClActSys = s;
  ClActRes_Init(&s->resources, setup, vramBanks, heap);
  // The manager module has to be set up before OamCreate asks it for instances.
  QVS_G2dInitOamManagerModule();
  OamCreate(&s->oamMain, setup->oamMainFirst, setup->oamMainCount, G2D_OAMTYPE_MAIN);
  OamCreate(&s->oamSub, setup->oamSubFirst, setup->oamSubCount, G2D_OAMTYPE_SUB);
  ClActRenderer_InitForSystem(&s->renderer, setup, heap);
  // Only the low byte of the count is used; when it is zero no transfer object is made, and Draw
  // and VBlank skip that work.
  if (setup->transferCount & 0xFF) s->transfer = ClActTransfer_Create(setup->transferCount & 0xFF, heap);
  s->drawPaletteMain = 0;
  s->drawPaletteSub = 0;
  s->vblankAllowed = 1;
  // Starting as ready makes the first Draw reset the buffers, as though a copy had just happened.
  s->oamReady = 1;
}

void ClActSys_Delete(void) {
  ClActSys *s = sClActSys;
  if (!s) return;
  // Closes the gate first, so that a vertical blank during the teardown copies nothing.
  s->vblankAllowed = 0;
  OamReset(&s->oamMain);
  OamReset(&s->oamSub);
  // Applying the emptied buffers takes the last drawn sprites off both screens; a reset alone
  // would leave them in the hardware.
  OamApply(&s->oamMain);
  OamApply(&s->oamSub);
  QVS_G2dInitOamManagerModule();
  ClActRenderer_FreeSurfaces(&s->renderer);
  if (s->transfer) ClActTransfer_Free(s->transfer);
  ClActRes_Free(&s->resources);
  QJL_HeapFree(s);
  sClActSys = nullptr;
}

void ClActSys_Draw(void) {
  ClActSys *s = sClActSys;
  if (!s) return;
  // While this is 0, ClActSys_VBlank returns early, so half filled buffers are never copied.
  s->vblankAllowed = 0;
  // Without a copy since the last draw the buffers are kept, so a second Draw adds its sprites
  // after those of the first.
  if (s->oamReady) {
    OamReset(&s->oamMain);
    OamReset(&s->oamSub);
    s->oamReady = 0;
  }
  if (ClActUnit *first = s->unitRing) {
    ClActUnit *u = first;
    do {
      // An inactive unit is neither drawn nor animated, since ClActUnit_Render does both.
      if ((u->flags & CLACT_UNIT_ACTIVE) && u->actorRing) ClActUnit_Render(u);
      u = u->next;
    } while (u != first);
  }
  if (s->transfer) QVS_G2dUpdateCellTransferStateManager();
  s->vblankAllowed = 1;
}

void ClActSys_VBlank(void) {
  ClActSys *s = sClActSys;
  // A blank that falls inside a draw is skipped whole, and oamReady stays as it was, so the
  // finished buffers wait for the next one.
  if (!s || s->vblankAllowed != 1) return;
  OamApply(&s->oamMain);
  OamApply(&s->oamSub);
  if (s->transfer) ClActTransfer_Run(s->transfer);
  // Set only after both copies: from here on the next Draw may discard the buffer contents.
  s->oamReady = 1;
}

// Does nothing while a draw still waits for its copy, so pending sprites are not lost. The ready
// flag stays set, and the next Draw resets once more.
void ClActSys_ResetOamBuffers(void) {
  ClActSys *s = sClActSys;
  if (!s || !s->oamReady) return;
  OamReset(&s->oamMain);
  OamReset(&s->oamSub);
}

// ---- units: one ring, each new unit before the first of greater priority
// after the first unit, else at the end

static void UnitLink(ClActSys *s, ClActUnit *unit) {
  ClActUnit *first = s->unitRing;
  if (!first) {
    // A lone unit points to itself both ways, so the walks need no null checks.
    s->unitRing = unit->next = unit->prev = unit;
    return;
  }
  ClActUnit *at = first;
  do {
    if (at->priority > unit->priority) break;
    at = at->next;
  } while (at != first);
  // When the search came round to the first unit, linking before it puts the new unit at the end
  // of the ring. The head pointer does not move.
  unit->next = at;
  unit->prev = at->prev;
  at->prev->next = unit;
  at->prev = unit;
}

static void UnitUnlink(ClActSys *s, ClActUnit *unit) {
  // A null next marks a unit that is in no ring.
  if (!unit->next) return;
  if (unit->next == unit) {
    s->unitRing = nullptr;
  } else {
    unit->prev->next = unit->next;
    unit->next->prev = unit->prev;
    // The head must not keep pointing at a unit that is about to be freed.
    if (s->unitRing == unit) s->unitRing = unit->next;
  }
  unit->next = unit->prev = nullptr;
}

// Needs a created system, whose renderer the unit borrows. The actor slots are one fixed array, so
// count is the most actors the unit can hold at a time.
ClActUnit *ClActUnit_Create(u16 count, u8 priority, HeapID heap) {
  ClActUnit *u = (ClActUnit *)QJL_HeapAlloc(heap, sizeof(ClActUnit), TRUE);
  // A count of 0 still allocates one slot, but count stays 0 and ClActor_Create never hands it
  // out.
  u->actors = (ClActor *)QJL_HeapAlloc(heap, (u32)sizeof(ClActor) * (count ? count : 1), TRUE);
  u->count = count;
  u->priority = priority;
  u->renderer = &sClActSys->renderer;
  u->flags = CLACT_UNIT_ACTIVE;
  UnitLink(sClActSys, u);
  return u;
}

// Also works after ClActSys_Delete, when there is no ring left to unlink from. Pointers to the
// unit's actors end here, as the slots are freed with it; a renderer set by ClActUnit_SetRenderer
// is not freed.
void ClActUnit_Delete(ClActUnit *unit) {
  if (sClActSys) UnitUnlink(sClActSys, unit);
  // Only slots with a link hold a live actor.
  for (u16 i = 0; i < unit->count; i++)
    if (unit->actors[i].next) ClActor_Delete(&unit->actors[i]);
  QJL_HeapFree(unit->actors);
  QJL_HeapFree(unit);
}

static void UnitFlag(ClActUnit *unit, u8 flag, BOOL on) {
  unit->flags = (u8)(on ? unit->flags | flag : unit->flags & ~flag);
}

void ClActUnit_SetActive(ClActUnit *unit, BOOL on) { UnitFlag(unit, CLACT_UNIT_ACTIVE, on); }
BOOL ClActUnit_IsActive(const ClActUnit *unit) { return (unit->flags & CLACT_UNIT_ACTIVE) != 0; }
void ClActUnit_SetVisibleAnimOnly(ClActUnit *unit, BOOL on) { UnitFlag(unit, CLACT_UNIT_VISIBLE_ANIM_ONLY, on); }
void ClActUnit_SetSharedParams(ClActUnit *unit, BOOL on) { UnitFlag(unit, CLACT_UNIT_SHARED_PARAMS, on); }

// The unit only borrows the renderer, which must outlive its use here. The upper four flag bits
// are kept and the lower four are replaced.
void ClActUnit_SetRenderer(ClActUnit *unit, ClActRenderer *renderer) {
  unit->renderer = renderer;
  unit->flags = (u8)((unit->flags & 0xF0) | CLACT_UNIT_OWN_RENDERER);
}

// Undoes ClActUnit_SetRenderer: the lower four flag bits are cleared and the upper four stay.
void ClActUnit_UseSystemRenderer(ClActUnit *unit) {
  unit->renderer = &sClActSys->renderer;
  unit->flags &= 0xF0;
}

// ---- the actor ring: sorted by priority, equal ones in insertion order

static void ActorLink(ClActUnit *unit, ClActor *a) {
  ClActor *first = unit->actorRing;
  if (!first) {
    unit->actorRing = a->next = a->prev = a;
    return;
  }
  const u32 p = a->attributes.priority;
  ClActor *last = first->prev;
  ClActor *before;  // a goes just before this one
  // Going before the old first is the same place as after the last, so what makes this actor the
  // head is moving actorRing.
  if (p < first->attributes.priority) {
    before = first;
    unit->actorRing = a;
  } else if (p > (first->attributes.priority + last->attributes.priority) / 2u) {
    ClActor *at = last;
    while (at->attributes.priority > p) at = at->prev;
    before = at->next;
  } else {
    ClActor *at = first;
    // Stops at the first greater priority, which is past all equal ones. If there is none it comes
    // round to first, and the actor goes to the end.
    do {
      if (at->attributes.priority > p) break;
      at = at->next;
    } while (at != first);
    before = at;
  }
  a->next = before;
  a->prev = before->prev;
  before->prev->next = a;
  before->prev = a;
}

static void ActorUnlink(ClActUnit *unit, ClActor *a) {
  if (a->next == a) {
    unit->actorRing = nullptr;
  } else {
    a->prev->next = a->next;
    a->next->prev = a->prev;
    if (unit->actorRing == a) unit->actorRing = a->next;
  }
  // The null next also marks the slot as free for ClActor_Create.
  a->next = a->prev = nullptr;
}

// Clears links, animation and visibility but keeps the unit, which later calls reach through the
// actor. The scales and the automatic speed start at one, because zero would give a shrunken,
// frozen actor.
static void ActorReset(ClActor *a, ClActUnit *unit) {
  std::memset((void *)a, 0, sizeof *a);
  a->unit = unit;
  a->attributes.overwrite = G2D_RND_OVERWRITE_PRIORITY;
  a->scaleX = a->scaleY = CLACT_ONE;
  a->autoAnimSpeed = CLACT_ONE;
}

ClActor *ClActor_Create(ClActUnit *unit, u16 charIndex, u16 plttIndex, u16 cellAnimIndex, const ClActorSetup *setup,
                        u16 surface, HeapID heap) {
  // Cells or animations that failed to load (a missing or short file) give
  // no actor, where they would have animated from nothing.
  const ClActResMan &res = sClActSys->resources;
  if (cellAnimIndex >= res.counts[2] || !res.cellAnims[cellAnimIndex].animBank || charIndex >= res.counts[0] ||
      plttIndex >= res.counts[1]) {
    std::fprintf(stderr, "qzport: cell actor: resources %u/%u/%u not loaded\n", (unsigned)charIndex,
                 (unsigned)plttIndex, (unsigned)cellAnimIndex);
    return nullptr;
  }
  ClActor *a = nullptr;
  // Takes the first free slot, so the address of a deleted actor can come back as a new one.
  for (u16 i = 0; i < unit->count && !a; i++)
    if (!unit->actors[i].next) a = &unit->actors[i];
  // All slots are taken; callers must be ready for null.
  if (!a) {
    QJL_DebugAssertFail("", 0, "0");
    return nullptr;
  }
  ActorReset(a, unit);
  (void)heap;  // the animation state lives in the slot
  const ClActCellAnimRes &ca = sClActSys->resources.cellAnims[cellAnimIndex];
  // Has to come before ClActor_SetSequence, which looks the sequence up in the bank stored here.
  ClActAnim_Init(&a->anim, ca.cellBank, ca.animBank);
  // The surface origin is found through the actor's unit, which ActorReset has just set.
  ClActor_SetSurfacePosAxis(a, 0, setup->x, surface);
  ClActor_SetSurfacePosAxis(a, 1, setup->y, surface);
  a->attributes.priority = setup->priority;
  a->attributes.bgPriority = setup->bgPriority & 3;
  ClActor_SetSequence(a, setup->sequence);
  // The actor gets its own copies of the proxies, so setting one later changes this actor alone.
  a->imageProxy = sClActSys->resources.chars[charIndex].imageProxy;
  a->paletteProxy = sClActSys->resources.pltts[plttIndex].paletteProxy;
  a->charIndex = charIndex;
  a->plttIndex = plttIndex;
  // Linked only after its priority is set, because ActorLink sorts by it.
  ActorLink(unit, a);
  a->attributes.visible = 1;
  return a;
}

ClActor *ClActor_CreateEx(ClActUnit *unit, u16 charIndex, u16 plttIndex, u16 cellAnimIndex,
                          const ClActorSetupEx *setup, u16 surface, HeapID heap) {
  // The plain fields go through ClActor_Create, so both ways of creating share one set of checks.
  // The affine values then replace the defaults.
  const ClActorSetup plain = {setup->x, setup->y, setup->sequence, setup->priority, setup->bgPriority};
  ClActor *a = ClActor_Create(unit, charIndex, plttIndex, cellAnimIndex, &plain, surface, heap);
  if (!a) return nullptr;
  // One value serves as the centre on both axes.
  ClActor_SetAffineCenter(a, setup->affineCenter, setup->affineCenter);
  ClActor_SetScale(a, setup->scaleX, setup->scaleY);
  ClActor_SetRotation(a, setup->rotation);
  ClActor_SetAffineMode(a, setup->affineMode);
  return a;
}

// The slot stays in the unit's array and becomes free. The actor pointer must not be used
// afterwards, since a new actor may take the slot.
void ClActor_Delete(ClActor *actor) {
  ClActUnit *unit = actor->unit;
  if (actor->next) ActorUnlink(unit, actor);
  ClActAnim_Clear(&actor->anim);
  ActorReset(actor, unit);
}

// ---- position

static s16 SurfaceOrigin(const ClActor *a, u32 axis, u16 surface) {
  if (surface == CLACT_SURFACE_NONE) return 0;
  const ClActRenderer *r = a->unit->renderer;
  if (!r || surface >= r->surfaceCount) return 0;
  const G2dFVec2 &p = r->surfaces[surface].viewRect.posTopLeft;
  // Drops the 12 fraction bits: 0x100000 becomes 256.
  return (s16)((axis ? p.y : p.x) >> 12);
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
// With a surface whose top is at 512, y 10 is stored as 522, and the getter gives 522 - 512 = 10.
// The origin is read at each call, so moving the surface later leaves the stored position and
// changes what the getter returns.
void ClActor_SetSurfacePosAxis(ClActor *actor, u32 axis, s16 value, u16 surface) {
  ClActor_SetPosAxis(actor, axis, (s16)(value + SurfaceOrigin(actor, axis, surface)));
}
s16 ClActor_GetSurfacePosAxis(const ClActor *actor, u32 axis, u16 surface) {
  return (s16)(ClActor_GetPosAxis(actor, axis) - SurfaceOrigin(actor, axis, surface));
}

// ---- affine

void ClActor_SetAffineMode(ClActor *actor, u32 mode) { actor->attributes.affineMode = mode & 3; }
u32 ClActor_GetAffineMode(const ClActor *actor) { return actor->attributes.affineMode; }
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

void ClActor_SetFlip(ClActor *actor, u32 axis, BOOL on) {
  if (axis == 0) actor->attributes.flipV = on ? 1 : 0;
  else actor->attributes.flipH = on ? 1 : 0;
}
BOOL ClActor_GetFlip(const ClActor *actor, u32 axis) {
  return axis == 0 ? actor->attributes.flipV : actor->attributes.flipH;
}

void ClActor_SetObjMode(ClActor *actor, u32 mode) {
  actor->attributes.objMode = mode & 3;
  // The overwrite bit makes the renderer put this mode on the sprites; with mode 0 the bit is
  // dropped.
  if (mode) actor->attributes.overwrite |= G2D_RND_OVERWRITE_OBJMODE;
  else actor->attributes.overwrite &= ~G2D_RND_OVERWRITE_OBJMODE & 0xF;
}
u32 ClActor_GetObjMode(const ClActor *actor) { return actor->attributes.objMode; }

// With mode 0 the palette is added to each sprite's own palette number; with mode 1 it takes that
// number's place.
void ClActor_SetPalette(ClActor *actor, u32 palette, u32 mode) {
  actor->attributes.palette = palette & 0xF;
  actor->attributes.paletteMode = mode & 1;
}
u32 ClActor_GetPalette(const ClActor *actor) { return actor->attributes.palette; }

void ClActor_SetPriority(ClActor *actor, u8 priority) {
  ClActUnit *unit = actor->unit;
  actor->attributes.priority = priority;
  // An actor outside the ring only stores the value.
  if (!actor->next) return;
  // Linking again restores the sort order, and puts the actor behind those that already have the
  // same priority.
  ActorUnlink(unit, actor);
  ActorLink(unit, actor);
}
u8 ClActor_GetPriority(const ClActor *actor) { return (u8)actor->attributes.priority; }

// The two bit hardware priority against backgrounds; it has no effect on the actor's place in the
// ring.
void ClActor_SetBgPriority(ClActor *actor, u32 priority) { actor->attributes.bgPriority = priority & 3; }
u32 ClActor_GetBgPriority(const ClActor *actor) { return actor->attributes.bgPriority; }
// A hidden actor still animates, unless its unit is set to animate only visible ones.
void ClActor_SetVisible(ClActor *actor, BOOL on) { actor->attributes.visible = on ? 1 : 0; }
BOOL ClActor_IsVisible(const ClActor *actor) { return actor->attributes.visible; }

void ClActor_SetImageProxy(ClActor *actor, const G2dImageProxy *proxy) { actor->imageProxy = *proxy; }
void ClActor_GetImageProxy(const ClActor *actor, G2dImageProxy *out) { *out = actor->imageProxy; }
void ClActor_SetPlttProxy(ClActor *actor, const G2dPaletteProxy *proxy) { actor->paletteProxy = *proxy; }
void ClActor_GetPlttProxy(const ClActor *actor, G2dPaletteProxy *out) { *out = actor->paletteProxy; }
u16 ClActor_GetCharIdx(const ClActor *actor) { return actor->charIndex; }
u16 ClActor_GetPlttIdx(const ClActor *actor) { return actor->plttIndex; }

} // namespace QZ_NS
