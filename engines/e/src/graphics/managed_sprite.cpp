// Managed sprites and the pixel helpers. The sub screen lies 192 lines
// below the main one in sprite space; a handle whose sprite could not be
// made is not handed out.
#include "e/managed_sprite.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "e/heap.h"
#include "e/obj_char_transfer.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Builds sprites from templates and wraps them in a handle that also holds the sprite's resource
// header, so that one delete call releases both. Positions are fixed point with 4096 to the pixel;
// the whole-pixel calls convert and hide the sub screen's offset, while the Fx calls pass raw
// values and apply just the offset they are given. Most ManagedSprite_ calls unwrap the handle and
// forward to the Sprite_ call beneath, and the thunk_ calls do the same for a bare sprite. No
// state is kept here between calls: everything lives in the handle, the sprite and the manager's
// lists.
constexpr FX_fx32 kFxOne = 4096;
constexpr FX_fx32 kSubScreenY = 192 * kFxOne;

// The setters add this and the getters subtract it, so a position read back with the same offset
// matches the one written. It reads the sprite's screen type, so callers check for a missing
// sprite first.
FX_fx32 SubOffset(const Sprite *s, FX_fx32 offset) {
  return Sprite_GetVramType(s) == G2D_VRAM_TYPE_2DSUB ? offset : 0;
}

// The cast drops the fraction, so half a unit is added away from zero first to round to nearest.
// For -0.3 the product is -1228.8, which becomes -1229.3 and then -1229; without the half it would
// be -1228.
FX_fx32 ToFx(float f) { return (FX_fx32)(f * kFxOne + (f < 0 ? -0.5f : 0.5f)); }

// Keeps the wrappers from reading through a null handle; the Sprite_ call beneath then receives a
// null sprite.
Sprite *Of(ManagedSprite *m) { return m ? m->sprite : nullptr; }

} // namespace

// yOffset is fixed point and counts only for a sub screen template. The handle, header list and
// header come from the system's heap, and the caller gives them back through
// Sprite_DeleteAndFreeResources. Null means that an argument was missing, an allocation failed or
// the sprite could not be made.
ManagedSprite *SpriteSystem_NewSpriteWithYOffset(SpriteSystem *system, SpriteManager *manager,
                                                 const SpriteTemplate *tmpl, FX_fx32 yOffset) {
  if (!system || !manager || !tmpl) return nullptr;
  const u32 heap = system->heapId;
  auto *m = static_cast<ManagedSprite *>(Heap_Alloc(heap, sizeof(ManagedSprite)));
  auto *list = static_cast<SpriteResourceHeaderList *>(Heap_Alloc(heap, sizeof(SpriteResourceHeaderList)));
  auto *header = static_cast<SpriteResourcesHeader *>(Heap_Alloc(heap, sizeof(SpriteResourcesHeader)));
  if (!m || !list || !header) {
    // Any of the three may have failed, so just those that were obtained go back to the heap.
    for (void *p : {(void *)m, (void *)list, (void *)header})
      if (p) Heap_Free(p);
    return nullptr;
  }
  // From here the header is reached through the list: both the failure path below and the delete
  // call destroy the list and do not free the header on its own.
  list->headers = header;
  list->count = 1;
  s32 ids[SPRITE_RES_TYPES];
  // The template is const and the ids may be changed below, so the work is done on a copy.
  std::memcpy(ids, tmpl->resIds, sizeof ids);
  // A managed sprite carries no multi-cell data.
  for (u32 t = 4; t < SPRITE_RES_TYPES; t++) {
    if (!manager->resMan[4] || !manager->resMan[5])
      ids[t] = -1;
    else if (ids[t] != -1 && SpriteResourceCollection_Find(manager->resMan[t], ids[t]))
      ids[t] = -1;
  }
  CreateSpriteResourcesHeader(header, ids[0], ids[1], ids[2], ids[3], ids[4], ids[5], (u32)tmpl->vramTransfer,
                              (u32)tmpl->bgPriority, manager->resMan[0], manager->resMan[1], manager->resMan[2],
                              manager->resMan[3], manager->resMan[4], manager->resMan[5]);
  // Template coordinates are whole pixels. A sub screen sprite at y 100 with the default offset
  // ends up at (100 + 192) * 4096 = 1196032.
  const FX_fx32 y = tmpl->y * kFxOne + (tmpl->vramType == G2D_VRAM_TYPE_2DSUB ? yOffset : 0);
  const AffineSpriteCreateTemplate t = {manager->spriteList,
                                        header,
                                        {tmpl->x * kFxOne, y, tmpl->z * kFxOne},
                                        {kFxOne, kFxOne, kFxOne},
                                        0,
                                        tmpl->drawPriority,
                                        tmpl->vramType,
                                        heap};
  m->sprite = Sprite_CreateAffine(&t);
  m->header = header;
  m->headerList = list;
  // Kept for deletion, which must know whether a character transfer task belongs to this sprite.
  m->vramTransfer = tmpl->vramTransfer;
  if (!m->sprite) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a managed sprite of resources %d/%d/%d could not be made\n",
                 (int)tmpl->resIds[0], (int)tmpl->resIds[1], (int)tmpl->resIds[2]);
    QJX_AssertFail();
    SpriteResourceHeaderList_Destroy(list);
    Heap_Free(m);
    return nullptr;
  }
  Sprite_SetAnimCtrlSeq(m->sprite, tmpl->animIdx);
  // The template's palette counts from the one the sprite was given at creation, so this has to
  // follow Sprite_CreateAffine. With a current index of 3 and a plttIdx of 2 the override becomes
  // 5.
  if (tmpl->plttIdx != SPRITE_TEMPLATE_NO_PALETTE)
    Sprite_SetPaletteOverride(m->sprite, Sprite_GetPalIndex(m->sprite) + (u32)tmpl->plttIdx);
  return m;
}

ManagedSprite *SpriteSystem_NewSprite(SpriteSystem *system, SpriteManager *manager, const SpriteTemplate *tmpl) {
  return SpriteSystem_NewSpriteWithYOffset(system, manager, tmpl, kSubScreenY);
}

// The order matters: the transfer task is found through the header's image proxy, so it goes
// before the header list is destroyed, and the handle goes last because its fields are read until
// then.
void Sprite_DeleteAndFreeResources(ManagedSprite *m) {
  if (!m) return;
  if (m->vramTransfer && m->header && m->header->imageProxy)
    SpriteTransfer_DeleteCharTransferTaskByProxy(m->header->imageProxy);
  Sprite_Delete(m->sprite);
  SpriteResourceHeaderList_Destroy(m->headerList);
  Heap_Free(m);
}

// x and y are whole pixels and offset is fixed point. Any depth the sprite had is replaced by 0,
// unlike in the offset and Fx setters, which keep z.
void Sprite_SetPositionXYWithSubscreenOffset(Sprite *s, s16 x, s16 y, FX_fx32 offset) {
  if (!s) return;
  const VEC_Vec p = {x * kFxOne, y * kFxOne + SubOffset(s, offset), 0};
  Sprite_SetMatrix(s, &p);
}
void Sprite_SetPositionXY(Sprite *s, s16 x, s16 y) { Sprite_SetPositionXYWithSubscreenOffset(s, x, y, kSubScreenY); }
// The division drops the fraction toward zero, so 6143 reads as pixel 1 and -2048 as pixel 0.
// Without a position to read, *x and *y stay as the caller left them.
void Sprite_GetPositionXY_CustomScreenYOffset(Sprite *s, s16 *x, s16 *y, FX_fx32 offset) {
  const VEC_Vec *p = Sprite_GetMatrixPtr(s);
  if (!p) return;
  *x = (s16)(p->x / kFxOne);
  *y = (s16)((p->y - SubOffset(s, offset)) / kFxOne);
}
void Sprite_GetPositionXY(Sprite *s, s16 *x, s16 *y) { Sprite_GetPositionXY_CustomScreenYOffset(s, x, y, kSubScreenY); }
// A relative move needs no screen offset, since the stored y already includes it.
void Sprite_OffsetPositionXY(Sprite *s, s16 dx, s16 dy) {
  const VEC_Vec *p = Sprite_GetMatrixPtr(s);
  if (!p) return;
  const VEC_Vec moved = {p->x + dx * kFxOne, p->y + dy * kFxOne, p->z};
  Sprite_SetMatrix(s, &moved);
}
// Only x and y are replaced; the z scale is read back and written again. A factor of 1.5 is stored
// as 6144.
void Sprite_SetAffineScaleXY(Sprite *s, float sx, float sy) {
  const VEC_Vec *scale = Sprite_GetScalePtr(s);
  if (!scale) return;
  const VEC_Vec v = {ToFx(sx), ToFx(sy), scale->z};
  Sprite_SetAffineScale(s, &v);
}
void Sprite_GetAffineScaleXY(Sprite *s, float *sx, float *sy) {
  const VEC_Vec *scale = Sprite_GetScalePtr(s);
  if (!scale) return;
  *sx = (float)scale->x / kFxOne;
  *sy = (float)scale->y / kFxOne;
}
// The sum is cut to 16 bits, so a turn past the end wraps: 0xF000 plus 0x2000 gives 0x1000.
void Sprite_OffsetAffineZRotation2(Sprite *s, u16 delta) {
  Sprite_SetAffineZRotation(s, (u16)(Sprite_GetRotation(s) + delta));
}
void Sprite_TickFrame(Sprite *s) { Sprite_UpdateAnim(s, kFxOne); }

void ManagedSprite_TickFrame(ManagedSprite *m) { Sprite_UpdateAnim(Of(m), kFxOne); }
void ManagedSprite_TickTwoFrames(ManagedSprite *m) { Sprite_UpdateAnim(Of(m), 2 * kFxOne); }
// frames is fixed point like the constants in the two calls above: two frames are 8192, and a
// plain 2 would advance by 2/4096 of a frame.
void ManagedSprite_TickNFrames(ManagedSprite *m, FX_fx32 frames) { Sprite_UpdateAnim(Of(m), frames); }
// Returns the count from Sprite_GetNumAnimSeqs, which is one of sequences and not of the frames
// within one.
u32 ManagedSprite_GetNumFrames(ManagedSprite *m) { return Sprite_GetNumAnimSeqs(Of(m)); }
void ManagedSprite_SetAnim(ManagedSprite *m, u32 seq) { Sprite_SetAnimCtrlSeq(Of(m), seq); }
void ManagedSprite_SetAnimNoRestart(ManagedSprite *m, u32 seq) { Sprite_TryChangeAnimSeq(Of(m), seq); }
u32 ManagedSprite_GetActiveAnim(ManagedSprite *m) { return Sprite_GetAnimationNumber(Of(m)); }
void ManagedSprite_SetAnimateFlag(ManagedSprite *m, u32 flag) { Sprite_SetAnimActiveFlag(Of(m), flag); }
BOOL ManagedSprite_IsAnimated(ManagedSprite *m) { return Sprite_IsAnimated(Of(m)); }
void ManagedSprite_SetAnimSpeed(ManagedSprite *m, FX_fx32 speed) { Sprite_SetAnimSpeed(Of(m), speed); }
void ManagedSprite_ResetSpriteAnimCtrlState(ManagedSprite *m) { Sprite_ResetAnimCtrlState(Of(m)); }
void ManagedSprite_SetAnimationFrame(ManagedSprite *m, u16 frame) { Sprite_SetAnimationFrame(Of(m), frame); }
u16 ManagedSprite_GetAnimationFrame(ManagedSprite *m) { return Sprite_GetAnimationFrame(Of(m)); }
void ManagedSprite_SetDrawFlag(ManagedSprite *m, u32 flag) { Sprite_SetDrawFlag(Of(m), flag); }
u32 ManagedSprite_GetDrawFlag(ManagedSprite *m) { return Sprite_GetDrawFlag(Of(m)); }
void ManagedSprite_SetPaletteOverride(ManagedSprite *m, u32 palette) { Sprite_SetPaletteOverride(Of(m), palette); }
void ManagedSprite_SetPaletteOverrideOffset(ManagedSprite *m, u32 offset) { Sprite_SetPalOffset(Of(m), offset); }
u32 ManagedSprite_GetPaletteOverrideOffset(ManagedSprite *m) { return Sprite_GetPalOffset(Of(m)); }
void ManagedSprite_SetPriority(ManagedSprite *m, u32 priority) { Sprite_SetPriority(Of(m), priority); }
u8 ManagedSprite_GetPriority(ManagedSprite *m) { return (u8)Sprite_GetPriority(Of(m)); }
void ManagedSprite_SetDrawPriority(ManagedSprite *m, u32 p) { Sprite_SetDrawPriority(Of(m), p); }
u32 ManagedSprite_GetDrawPriority(ManagedSprite *m) { return Sprite_GetDrawPriority(Of(m)); }
void ManagedSprite_SetPositionXY(ManagedSprite *m, s16 x, s16 y) { Sprite_SetPositionXY(Of(m), x, y); }
void ManagedSprite_SetPositionXYWithSubscreenOffset(ManagedSprite *m, s16 x, s16 y, FX_fx32 offset) {
  Sprite_SetPositionXYWithSubscreenOffset(Of(m), x, y, offset);
}
void ManagedSprite_GetPositionXY(ManagedSprite *m, s16 *x, s16 *y) { Sprite_GetPositionXY(Of(m), x, y); }
void ManagedSprite_GetPositionXYWithSubscreenOffset(ManagedSprite *m, s16 *x, s16 *y, FX_fx32 offset) {
  Sprite_GetPositionXY_CustomScreenYOffset(Of(m), x, y, offset);
}
void ManagedSprite_OffsetPositionXY(ManagedSprite *m, s16 dx, s16 dy) { Sprite_OffsetPositionXY(Of(m), dx, dy); }
// The deltas are added unscaled, so 2048 moves the sprite by half a pixel; the whole-pixel version
// cannot do that.
void ManagedSprite_AddSpritePrecisePositionXY(ManagedSprite *m, FX_fx32 dx, FX_fx32 dy) {
  const VEC_Vec *p = Sprite_GetMatrixPtr(Of(m));
  // This check also covers a null handle, as m->sprite is read directly below. It relies on
  // Sprite_GetMatrixPtr giving null for a null sprite.
  if (!p) return;
  const VEC_Vec moved = {p->x + dx, p->y + dy, p->z};
  Sprite_SetMatrix(m->sprite, &moved);
}
void ManagedSprite_SetPositionFxXYWithSubscreenOffset(ManagedSprite *m, FX_fx32 x, FX_fx32 y, FX_fx32 offset) {
  const VEC_Vec *p = Sprite_GetMatrixPtr(Of(m));
  if (!p) return;
  const VEC_Vec moved = {x, y + SubOffset(m->sprite, offset), p->z};
  Sprite_SetMatrix(m->sprite, &moved);
}
// With an offset of 0 a sub screen sprite gets y as it stands, so the caller includes the 192
// lines: pixel 100 there is 1196032 here, but plain 100 in ManagedSprite_SetPositionXY.
void ManagedSprite_SetPositonFxXY(ManagedSprite *m, FX_fx32 x, FX_fx32 y) {
  ManagedSprite_SetPositionFxXYWithSubscreenOffset(m, x, y, 0);
}
void ManagedSprite_GetPositionFxXYWithSubscreenOffset(ManagedSprite *m, FX_fx32 *x, FX_fx32 *y, FX_fx32 offset) {
  const VEC_Vec *p = Sprite_GetMatrixPtr(Of(m));
  if (!p) return;
  *x = p->x;
  *y = p->y - SubOffset(m->sprite, offset);
}
// Counterpart of ManagedSprite_SetPositonFxXY: y comes back with the sub screen's 192 lines still
// in it.
void ManagedSprite_GetSpritePositionFxXY(ManagedSprite *m, FX_fx32 *x, FX_fx32 *y) {
  ManagedSprite_GetPositionFxXYWithSubscreenOffset(m, x, y, 0);
}
void ManagedSprite_SetAffineOverwriteMode(ManagedSprite *m, u32 mode) { Sprite_SetAffineOverwriteMode(Of(m), mode); }
void ManagedSprite_SetAffineScale(ManagedSprite *m, float sx, float sy) { Sprite_SetAffineScaleXY(Of(m), sx, sy); }
void ManagedSprite_GetAffineScale(ManagedSprite *m, float *sx, float *sy) { Sprite_GetAffineScaleXY(Of(m), sx, sy); }
void ManagedSprite_SetAffineZRotation(ManagedSprite *m, u16 angle) { Sprite_SetAffineZRotation(Of(m), angle); }
void ManagedSprite_OffsetAffineZRotation(ManagedSprite *m, u16 delta) { Sprite_OffsetAffineZRotation2(Of(m), delta); }
u16 ManagedSprite_GetRotation(ManagedSprite *m) { return Sprite_GetRotation(Of(m)); }
void ManagedSprite_SetFlipMode(ManagedSprite *m, u32 bits) { Sprite_SetFlipMode(Of(m), bits); }
// Takes whole pixels and converts them, with z fixed at 0.
void ManagedSprite_SetAffineTranslation(ManagedSprite *m, s16 x, s16 y) {
  const VEC_Vec centre = {x * kFxOne, y * kFxOne, 0};
  Sprite_SetAffineMatrix(Of(m), &centre);
}
void ManagedSprite_SetMosaicFlag(ManagedSprite *m, u32 mosaic) { Sprite_SetMosaic(Of(m), mosaic); }
void ManagedSprite_SetOamMode(ManagedSprite *m, u32 mode) { Sprite_SetOamMode(Of(m), mode); }
u32 ManagedSprite_GetOamMode(ManagedSprite *m) { return Sprite_GetOamMode(Of(m)); }
u32 ManagedSprite_GetUserAttrForCurrentAnimFrame(ManagedSprite *m) { return Sprite_GetCurrentAnimFrameExAttr(Of(m)); }

// The thunk_ calls take the sprite itself, for callers without a handle, and pass the pointer on
// unchecked.
void thunk_Sprite_SetAnimationFlag(Sprite *s, u32 flag) { Sprite_SetAnimActiveFlag(s, flag); }
void thunk_Sprite_SetAnimationSpeed(Sprite *s, FX_fx32 speed) { Sprite_SetAnimSpeed(s, speed); }
BOOL thunk_Sprite_IsAnimated(Sprite *s) { return Sprite_IsAnimated(s); }
void thunk_Sprite_SetAnimationFrame(Sprite *s, u16 frame) { Sprite_SetAnimationFrame(s, frame); }
u16 thunk_Sprite_GetAnimationFrame(Sprite *s) { return Sprite_GetAnimationFrame(s); }
void thunk_Sprite_SetDrawFlag(Sprite *s, u32 flag) { Sprite_SetDrawFlag(s, flag); }
u32 thunk_Sprite_GetDrawFlag(Sprite *s) { return Sprite_GetDrawFlag(s); }
void thunk_Sprite_SetPaletteOverride(Sprite *s, u32 palette) { Sprite_SetPaletteOverride(s, palette); }
void thunk_Sprite_SetPaletteOffset(Sprite *s, u32 offset) { Sprite_SetPalOffset(s, offset); }
void thunk_Sprite_SetPriority(Sprite *s, u32 priority) { Sprite_SetPriority(s, priority); }
void thunk_Sprite_SetDrawPriority(Sprite *s, u32 drawPriority) { Sprite_SetDrawPriority(s, drawPriority); }
u32 thunk_Sprite_GetDrawPriority(Sprite *s) { return Sprite_GetDrawPriority(s); }
// Sets the same affine overwrite mode as ManagedSprite_SetAffineOverwriteMode, whatever the name
// suggests.
void thunk_Sprite_SetAffineOverworldMode(Sprite *s, u32 mode) { Sprite_SetAffineOverwriteMode(s, mode); }
void thunk_Sprite_SetAffineZRotation(Sprite *s, u16 angle) { Sprite_SetAffineZRotation(s, angle); }
u16 thunk_Sprite_GetRotation(Sprite *s) { return Sprite_GetRotation(s); }
void thunk_Sprite_SetFlipMode(Sprite *s, u32 bits) { Sprite_SetFlipMode(s, bits); }
void thunk_Sprite_SetOamMode(Sprite *s, u32 mode) { Sprite_SetOamMode(s, mode); }
u32 thunk_Sprite_GetOamMode(Sprite *s) { return Sprite_GetOamMode(s); }

} // namespace QZ_NS
