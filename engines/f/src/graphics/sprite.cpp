// Sprite lists and their sprites: a pool handed out most recently freed
// first, a circular draw list kept in priority order, and the draw and
// animation pass of every frame.
#include "f/sprite.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_init.h"

#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/system.h"

namespace QZ_NS {

enum : u32 {
  SPRITE_ANIM_PATH_SIZE = 32,
  SPRITE_DEFAULT_OVERWRITES = G2D_RND_OVERWRITE_PRIORITY | G2D_RND_OVERWRITE_PLTTNO_OFFS,
  // The two ways of overriding a palette exclude each other, so the setters clear both bits before
  // setting one.
  SPRITE_PALETTE_BITS = G2D_RND_OVERWRITE_PLTTNO | G2D_RND_OVERWRITE_PLTTNO_OFFS,
  OAM_HIDDEN = 0x02C0,
};

// The text must hold its own terminator within the 32 bytes; LoadDefaultAnimBank checks this
// before using it as a path.
QZ_MACHDATA static char sDefaultAnimPath[SPRITE_ANIM_PATH_SIZE];
QZ_ASSET(QZ_GAME_CODE, "sprite_sDefaultAnimPath", sDefaultAnimPath, "u8")

static void ResetSprite(Sprite *sprite) {
  // The links become null too, which marks the sprite as being in no draw list.
  std::memset(sprite, 0, sizeof *sprite);
  QVS_G2dInitImageProxy(&sprite->imageProxy);
  QVS_G2dInitImagePaletteProxy(&sprite->paletteProxy);
}

// Run before the pool is allocated, so a list whose allocation fails is left with a capacity of 0,
// null arrays and active at 0.
static void ResetList(SpriteList *list) {
  list->sprites = nullptr;
  list->capacity = 0;
  list->freeSprites = nullptr;
  list->used = 0;
  ResetSprite(&list->sentinel);
  list->renderer = nullptr;
  list->defaultAnimFile = nullptr;
  list->defaultAnimBank = nullptr;
  list->active = 0;
}

// The default animation bank, for sprites whose resources bring none.
static void LoadDefaultAnimBank(SpriteList *list, u32 heapID) {
  if (std::memchr(sDefaultAnimPath, 0, sizeof sDefaultAnimPath) == nullptr) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the default sprite animation's path has no end\n");
    return;
  }
  // The file stays in memory as long as the list, because the unpacked bank lies inside it. A
  // failure here is not fatal: sprites that bring their own bank still work, and the others are
  // turned down by SpriteList_InitSprite.
  list->defaultAnimFile = ReadFileToHeap(heapID, sDefaultAnimPath);
  if (!list->defaultAnimFile || !QVS_G2dGetUnpackedAnimBank(list->defaultAnimFile, &list->defaultAnimBank)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no default sprite animation in \"%s\"\n", sDefaultAnimPath);
    list->defaultAnimBank = nullptr;
  }
}

SpriteList *SpriteList_New(const SpriteListSetup *setup) {
  if (!setup || !setup->renderer) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  const u32 heapID = (u32)setup->heapID;
  SpriteList *list = (SpriteList *)Heap_Alloc(heapID, sizeof(SpriteList));
  if (!list) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  ResetList(list);
  const s32 capacity = setup->capacity > 0 ? setup->capacity : 0;
  list->sprites = (Sprite *)Heap_Alloc(heapID, (u32)(sizeof(Sprite) * capacity));
  list->freeSprites = (Sprite **)Heap_Alloc(heapID, (u32)(sizeof(Sprite *) * capacity));
  if (!list->sprites || !list->freeSprites) {
    // No pool: every add answers null and the list is left alone.
    ErrorHandling_AssertFail();
    if (list->sprites) Heap_Free(list->sprites);
    if (list->freeSprites) Heap_Free(list->freeSprites);
    list->sprites = nullptr;
    list->freeSprites = nullptr;
    // The caller gets a list, not null. Since active is 0 and SpriteList_SetActive refuses a list
    // without sprites, SpriteList_Update does not walk its unlinked sentinel.
    return list;
  }
  list->capacity = capacity;
  // The free stack starts in array order, so the first sprite added gets element 0.
  for (s32 i = 0; i < capacity; i++) {
    ResetSprite(&list->sprites[i]);
    list->freeSprites[i] = &list->sprites[i];
  }
  list->used = 0;
  ResetSprite(&list->sentinel);
  // A sentinel linked to itself is the empty ring. With it in place, linking and unlinking need no
  // special case for the first or last sprite.
  list->sentinel.prev = list->sentinel.next = &list->sentinel;
  list->renderer = setup->renderer;
  LoadDefaultAnimBank(list, heapID);
  list->active = 1;
  return list;
}

// The sprite must be linked. Its own links are cleared so that Sprite_Delete can tell a listed
// sprite from an unlisted one.
static void Unlink(Sprite *sprite) {
  sprite->prev->next = sprite->next;
  sprite->next->prev = sprite->prev;
  sprite->prev = sprite->next = nullptr;
}

// Linking before the sentinel appends at the end of the ring. The old at->prev is used twice
// before the last line overwrites it, so the order matters.
static void LinkBefore(Sprite *sprite, Sprite *at) {
  sprite->next = at;
  sprite->prev = at->prev;
  at->prev->next = sprite;
  at->prev = sprite;
}

// Behind every sprite of the same priority.
static void SpriteList_Insert(SpriteList *list, Sprite *sprite) {
  Sprite *head = &list->sentinel;
  // An empty list, or a last sprite of no higher priority, means appending without a walk.
  // Otherwise the first higher priority is looked for: adding a 2 to 1, 2, 2, 5 stops at the 5 and
  // links before it.
  if (head->next == head || head->prev->priority <= sprite->priority) {
    LinkBefore(sprite, head);
    return;
  }
  Sprite *at = head->next;
  while (at != head && at->priority <= sprite->priority) at = at->next;
  LinkBefore(sprite, at);
}

static u32 GetPaletteIndexForProxy(const G2dPaletteProxy *proxy, u32 vramType) {
  // An extended palette is 256 colours or 512 bytes, a plain one 16 colours or 32 bytes. Location
  // 96 is thus plain palette 3, and 1024 is extended palette 2. Format 4 without extended palettes
  // answers 0, which also avoids dividing by 0.
  const u32 bytesPerPalette = proxy->bExtendedPlt ? 512 : proxy->fmt == 4 ? 0 : 32;
  if (bytesPerPalette == 0) return 0;
  return QVS_G2dGetImagePaletteLocation(proxy, vramType) / bytesPerPalette;
}

static void ReturnToPool(Sprite *sprite) {
  // The list is read first because ResetSprite wipes the field. Free sprites sit in freeSprites
  // from index used upward: with used at 3, it drops to 2 and the sprite goes into entry 2, where
  // the next add finds it.
  SpriteList *list = sprite->list;
  if (!list || list->used == 0) return;
  ResetSprite(sprite);
  list->used--;
  list->freeSprites[list->used] = sprite;
}

// Fills a sprite that AddAffine has already taken from the pool. On FALSE it cleans up nothing
// itself; AddAffine frees the arrays and gives the sprite back.
static BOOL SpriteList_InitSprite(SpriteList *list, Sprite *sprite, const SpriteResourcesHeader *res, u32 heapID) {
  // A header made over a resource whose transfer failed has no proxy (or,
  // for a transfer sprite, no characters): no sprite is made over it.
  if (!res->imageProxy || !res->paletteProxy || (!res->multiCellBank && res->isVRamTransfer == 1 && !res->charData)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a sprite over a resource that was not loaded is not made\n");
    return FALSE;
  }
  // A multi-cell bank decides the kind even when the header also asks for VRAM transfer.
  sprite->kind = res->multiCellBank ? SPRITE_KIND_MULTI_CELL
                 : res->isVRamTransfer == 1 ? SPRITE_KIND_VRAM_TRANSFER
                                            : SPRITE_KIND_CELL;
  // The proxies are copied, so changing one on a sprite leaves the shared resource and other
  // sprites alone.
  sprite->imageProxy = *res->imageProxy;
  sprite->paletteProxy.fmt = res->paletteProxy->fmt;
  sprite->paletteProxy.bExtendedPlt = res->paletteProxy->bExtendedPlt;
  sprite->paletteProxy.vramLocation = res->paletteProxy->vramLocation;
  sprite->cellBank = res->cellBank;
  sprite->animBank = res->animBank ? res->animBank : list->defaultAnimBank;
  if (!sprite->animBank) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a sprite without an animation bank is not made\n");
    return FALSE;
  }
  const G2dAnimSequence *first = QVS_G2dGetAnimSequenceByIdx(sprite->animBank, 0);
  switch (sprite->kind) {
  case SPRITE_KIND_CELL: QVS_G2dInitCellAnimation(&sprite->anim.cell, first, sprite->cellBank); break;
  // Cells of this kind are copied to VRAM as the animation needs them, so the raw character data
  // has to stay in memory while the sprite lives. The handle is given back in Sprite_Delete.
  case SPRITE_KIND_VRAM_TRANSFER: {
    const u32 handle = QVS_G2dGetNewCellTransferStateHandle();
    sprite->anim.cell.cellTransferStateHandle = handle;
    QVS_G2dInitCellAnimationVramTransfered(
        &sprite->anim.cell, first, sprite->cellBank, handle, G2D_VRAM_ADDR_NONE,
        QVS_G2dGetImageLocation(&sprite->imageProxy, G2D_VRAM_TYPE_2DMAIN),
        QVS_G2dGetImageLocation(&sprite->imageProxy, G2D_VRAM_TYPE_2DSUB), res->charData->pRawData, nullptr,
        res->charData->szByte);
    break;
  }
  default: {
    sprite->multiCellBank = res->multiCellBank;
    sprite->multiCellAnimBank = res->multiCellAnimBank;
    // The bank says how many nodes its multi-cells need at most, and both arrays get that many
    // elements. The sprite owns them until Sprite_Delete.
    const u16 n = QVS_G2dGetMCBankNumNodesRequired(sprite->multiCellBank);
    sprite->mcNodes = (G2dNode *)Heap_Alloc(heapID, sizeof(G2dNode) * n);
    sprite->mcCellAnims = (G2dCellAnimation *)Heap_Alloc(heapID, sizeof(G2dCellAnimation) * n);
    if (!sprite->mcNodes || !sprite->mcCellAnims) {
      ErrorHandling_AssertFail();
      return FALSE;
    }
    QVS_G2dInitMCAnimation(&sprite->anim.multi, sprite->mcNodes, sprite->mcCellAnims, n, sprite->animBank,
                           sprite->cellBank, sprite->multiCellBank);
    QVS_G2dSetAnimSequenceToMCAnimation(&sprite->anim.multi,
                                        QVS_G2dGetAnimSequenceByIdx(sprite->multiCellAnimBank, 0));
    break;
  }
  }
  // This priority overrides the one in the cell data when drawing. It is separate from the
  // sprite's priority field, which only orders the draw list.
  sprite->explicitPriority = res->priority;
  return TRUE;
}

Sprite *SpriteList_AddAffine(const AffineSpriteSetup *setup) {
  SpriteList *list = setup->list;
  // A full list answers null without an assert, and so does one without a pool, whose capacity is
  // 0.
  if (list->used >= list->capacity) return nullptr;
  Sprite *sprite = list->freeSprites[list->used];
  // The sprite counts as used before it is initialised, so that ReturnToPool can undo exactly this
  // step if initialising fails.
  list->used++;
  sprite->list = list;
  sprite->activeAnim = 0;
  sprite->position = setup->position;
  sprite->affineScale = setup->affineScale;
  sprite->affineZRotation = setup->affineZRotation;
  sprite->vramType = setup->vramType;
  sprite->priority = (u16)setup->priority;
  // With the affine mode at 0 the scale and rotation above are stored but not applied; they take
  // effect once a mode is set.
  sprite->affineMode = 0;
  sprite->flipMode = 0;
  sprite->mosaic = 0;
  sprite->oamMode = 0;
  sprite->overwriteFlags = SPRITE_DEFAULT_OVERWRITES;
  sprite->drawFlag = 1;
  sprite->animateFlag = 0;
  // 8192 is 2.0 in fixed point, so an animated sprite advances two frames per update.
  sprite->animSpeed = 8192;
  if (!SpriteList_InitSprite(list, sprite, setup->resources, (u32)setup->heapID)) {
    // Given back before it was listed.
    if (sprite->mcNodes) Heap_Free(sprite->mcNodes);
    if (sprite->mcCellAnims) Heap_Free(sprite->mcCellAnims);
    ReturnToPool(sprite);
    return nullptr;
  }
  // The index can only be worked out now, after the palette proxy was filled. The default
  // overwrite flags use it as an offset to the cell's own palette number; explicitPalette waits
  // until Sprite_SetExplicitPalette turns its bit on.
  const u32 index = GetPaletteIndexForProxy(&sprite->paletteProxy, sprite->vramType);
  sprite->explicitPalette = (u8)index;
  sprite->explicitPaletteOffset = (u8)index;
  // Linking comes last, so the update pass meets only sprites that are fully set up.
  SpriteList_Insert(list, sprite);
  return sprite;
}

Sprite *SpriteList_Add(const SpriteSetup *setup) {
  AffineSpriteSetup affine;
  affine.list = setup->list;
  affine.resources = setup->resources;
  affine.position = setup->position;
  // 4096 is 1.0, so the sprite starts at its natural size.
  affine.affineScale = {4096, 4096, 4096};
  affine.affineZRotation = 0;
  affine.priority = setup->priority;
  affine.vramType = setup->vramType;
  affine.heapID = setup->heapID;
  return SpriteList_AddAffine(&affine);
}

// Everything the sprite holds is released before ReturnToPool, which wipes the struct along with
// the handle and pointers. The pointer must not be used afterwards, as the next add hands out the
// same sprite.
void Sprite_Delete(Sprite *sprite) {
  if (sprite->kind == SPRITE_KIND_FREE) return;
  if (sprite->prev) Unlink(sprite);
  if (sprite->kind == SPRITE_KIND_VRAM_TRANSFER &&
      QVS_G2dGetImageLocation(&sprite->imageProxy, sprite->vramType) != G2D_VRAM_ADDR_NONE)
    QVS_G2dFreeCellTransferStateHandle(sprite->anim.cell.cellTransferStateHandle);
  if (sprite->kind == SPRITE_KIND_MULTI_CELL) {
    if (sprite->mcNodes) Heap_Free(sprite->mcNodes);
    if (sprite->mcCellAnims) Heap_Free(sprite->mcCellAnims);
    sprite->mcNodes = nullptr;
    sprite->mcCellAnims = nullptr;
  }
  sprite->kind = SPRITE_KIND_FREE;
  ReturnToPool(sprite);
}

BOOL SpriteList_DeleteAll(SpriteList *list) {
  if (!list) return FALSE;
  if (!list->sprites) return TRUE;
  Sprite *head = &list->sentinel;
  for (Sprite *s = head->next; s != head;) {
    // Deleting clears the links, so the next sprite is noted beforehand.
    Sprite *next = s->next;
    Sprite_Delete(s);
    s = next;
  }
  return TRUE;
}

BOOL SpriteList_Delete(SpriteList *list) {
  if (!list) return FALSE;
  if (!list->sprites) return TRUE;
  // The sprites go first: they may animate from the default bank inside defaultAnimFile, and
  // deleting them still writes to freeSprites.
  SpriteList_DeleteAll(list);
  if (list->defaultAnimFile) Heap_Free(list->defaultAnimFile);
  Heap_Free(list->freeSprites);
  Heap_Free(list->sprites);
  Heap_Free(list);
  return TRUE;
}

BOOL SpriteList_SetActive(SpriteList *list, u32 active) {
  if (!list || !list->sprites) return FALSE;
  list->active = (u8)active;
  return TRUE;
}

static void SpriteList_DrawSprite(const SpriteList *list, Sprite *sprite) {
  G2dRenderer *renderer = list->renderer;
  QVS_G2dSetRendererImageProxy(renderer, &sprite->imageProxy, &sprite->paletteProxy);
  QVS_G2dBeginRendering(renderer);
  QVS_G2dPushMtx();
  QVS_G2dSetRndCoreAffineOverwriteMode(&renderer->rendererCore, sprite->affineMode);
  // Bit 0 flips horizontally and bit 1 vertically, so a mode of 3 does both. Flips apply only
  // while the affine mode is 0.
  if (sprite->affineMode == 0)
    QVS_G2dSetRndCoreFlipMode(&renderer->rendererCore, sprite->flipMode & 1, (sprite->flipMode >> 1) & 1);
  else
    QVS_G2dSetRndCoreFlipMode(&renderer->rendererCore, FALSE, FALSE);
  QVS_G2dTranslate(sprite->position.x, sprite->position.y, sprite->position.z);
  if (sprite->affineMode != 0) {
    // affineTranslation is the pivot. A point moves to the pivot's origin, is rotated, then
    // scaled, then moved back. In whole units, with position 100, pivot 8, scale 2.0 and no
    // rotation, a point at 0 lands on 92, while the point at 8 stays on 108.
    const VEC_Vec &t = sprite->affineTranslation;
    QVS_G2dTranslate(t.x, t.y, t.z);
    QVS_G2dScale(sprite->affineScale.x, sprite->affineScale.y, sprite->affineScale.z);
    QVS_G2dRotZ(FX_SinIdx(sprite->affineZRotation), FX_CosIdx(sprite->affineZRotation));
    QVS_G2dTranslate(-t.x, -t.y, -t.z);
  }
  QVS_G2dSetRendererOverwriteEnable(renderer, sprite->overwriteFlags);
  // The renderer is shared by the whole list and keeps its flags between sprites, so the bits this
  // sprite does not use have to be turned off as well.
  QVS_G2dSetRendererOverwriteDisable(renderer, ~(u32)sprite->overwriteFlags);
  QVS_G2dSetRendererOverwritePlttNo(renderer, sprite->explicitPalette);
  QVS_G2dSetRendererOverwritePlttNoOffset(renderer, sprite->explicitPaletteOffset);
  QVS_G2dSetRendererOverwriteMosaicFlag(renderer, sprite->mosaic);
  QVS_G2dSetRendererOverwriteOBJMode(renderer, sprite->oamMode);
  QVS_G2dSetRendererOverwritePriority(renderer, sprite->explicitPriority);
  if (sprite->kind == SPRITE_KIND_MULTI_CELL)
    QVS_G2dDrawMultiCellAnimation(&sprite->anim.multi);
  else
    QVS_G2dDrawCellAnimation(&sprite->anim.cell);
  QVS_G2dPopMtx();
  QVS_G2dEndRendering();
}

// Each sprite is drawn before it is advanced, so a newly set animation shows its first frame. The
// two flags are independent: a hidden sprite can go on animating. An inactive list does neither.
void SpriteList_Update(SpriteList *list) {
  if (!list) {
    ErrorHandling_AssertFail();
    return;
  }
  if (!list->active) return;
  Sprite *head = &list->sentinel;
  for (Sprite *s = head->next; s != head; s = s->next) {
    if (s->drawFlag) SpriteList_DrawSprite(list, s);
    if (s->animateFlag) Sprite_UpdateAnim(s, s->animSpeed);
  }
}

// The guarded operations report a null sprite and do nothing more.
static bool Missing(const Sprite *sprite) {
  if (sprite) return false;
  ErrorHandling_AssertFail();
  return true;
}

void Sprite_SetPosition(Sprite *sprite, const VEC_Vec *position) { sprite->position = *position; }
const VEC_Vec *Sprite_GetPosition(const Sprite *sprite) { return &sprite->position; }
// Sets the pivot that scaling and rotation turn around, not a lasting offset: DrawSprite takes it
// away again after the transform.
void Sprite_SetAffineTranslation(Sprite *sprite, const VEC_Vec *translation) {
  sprite->affineTranslation = *translation;
}
void Sprite_SetAffineScale(Sprite *sprite, const VEC_Vec *scale) { sprite->affineScale = *scale; }
const VEC_Vec *Sprite_GetAffineScale(const Sprite *sprite) { return &sprite->affineScale; }
void Sprite_SetAffineScaleEx(Sprite *sprite, const VEC_Vec *scale, u8 mode) {
  Sprite_SetAffineScale(sprite, scale);
  Sprite_SetAffineOverwriteMode(sprite, mode);
}
void Sprite_SetAffineOverwriteMode(Sprite *sprite, u8 mode) {
  if (Missing(sprite)) return;
  sprite->affineMode = mode;
}
void Sprite_SetAffineZRotation(Sprite *sprite, u16 angle) { sprite->affineZRotation = angle; }
u16 Sprite_GetAffineZRotation(const Sprite *sprite) { return sprite->affineZRotation; }
void Sprite_SetAffineZRotationEx(Sprite *sprite, u16 angle, u8 mode) {
  Sprite_SetAffineZRotation(sprite, angle);
  Sprite_SetAffineOverwriteMode(sprite, mode);
}
void Sprite_SetFlipMode(Sprite *sprite, u8 mode) {
  if (Missing(sprite)) return;
  sprite->flipMode = mode;
  // DrawSprite ignores flips in affine mode, so asking for one turns that mode off. Setting an
  // affine mode later hides the flip again without clearing flipMode.
  sprite->affineMode = 0;
}

// Only 0 and 1: the update pass treats the flags as a choice of two.
void Sprite_SetDrawFlag(Sprite *sprite, u8 flag) {
  if (Missing(sprite)) return;
  if (flag > 1) {
    ErrorHandling_AssertFail();
    return;
  }
  sprite->drawFlag = flag;
}
u8 Sprite_GetDrawFlag(const Sprite *sprite) { return sprite->drawFlag; }
void Sprite_SetAnimateFlag(Sprite *sprite, u8 flag) {
  if (Missing(sprite)) return;
  if (flag > 1) {
    ErrorHandling_AssertFail();
    return;
  }
  sprite->animateFlag = flag;
}
u8 Sprite_GetAnimateFlag(const Sprite *sprite) { return sprite->animateFlag; }
// The speed is in frames per update, with 4096 as one frame.
void Sprite_SetAnimSpeed(Sprite *sprite, FX_fx32 speed) {
  if (Missing(sprite)) return;
  sprite->animSpeed = speed;
}

// A multi-cell sprite picks its sequences from the multi-cell bank; its animBank only animates the
// cells inside.
static const G2dAnimBank *SequenceBank(const Sprite *sprite) {
  return sprite->kind == SPRITE_KIND_MULTI_CELL ? sprite->multiCellAnimBank : sprite->animBank;
}

static G2dAnimController *Controller(Sprite *sprite) {
  return sprite->kind == SPRITE_KIND_MULTI_CELL ? &sprite->anim.multi.animCtrl : &sprite->anim.cell.animCtrl;
}

// A null sprite or a missing bank counts 0 sequences, which makes Sprite_SetAnim refuse every
// index before it touches the sprite.
u32 Sprite_GetAnimCount(const Sprite *sprite) {
  if (Missing(sprite)) return 0;
  const G2dAnimBank *bank = SequenceBank(sprite);
  return bank ? bank->numSequences : 0;
}

void Sprite_SetAnim(Sprite *sprite, u32 seq) {
  if (seq >= Sprite_GetAnimCount(sprite)) {
    ErrorHandling_AssertFail();
    return;
  }
  sprite->activeAnim = (u16)seq;
  const G2dAnimSequence *sequence = QVS_G2dGetAnimSequenceByIdx(SequenceBank(sprite), (u16)seq);
  if (sprite->kind == SPRITE_KIND_MULTI_CELL)
    QVS_G2dSetAnimSequenceToMCAnimation(&sprite->anim.multi, sequence);
  else
    QVS_G2dSetCellAnimationSequence(&sprite->anim.cell, sequence);
  // The previous sequence may have run out and stopped the controller, so it is switched on again.
  Controller(sprite)->bActive = TRUE;
}

void Sprite_SetAnimNoRestart(Sprite *sprite, u32 seq) {
  // Only the number is compared, so a sequence that has already finished is not started again
  // either.
  if (seq == sprite->activeAnim) return;
  Sprite_SetAnim(sprite, seq);
}

// Resetting the controller does not by itself change the cell being shown, so frame 0 is also set
// explicitly.
void Sprite_RestartAnim(Sprite *sprite) {
  G2dAnimController *ctrl = Controller(sprite);
  QVS_G2dResetAnimCtrlState(ctrl);
  ctrl->bActive = TRUE;
  Sprite_SetAnimFrame(sprite, 0);
}

void Sprite_SetAnimFrame(Sprite *sprite, u16 frame) {
  if (sprite->kind == SPRITE_KIND_MULTI_CELL)
    QVS_G2dSetMCAnimationCurrentFrame(&sprite->anim.multi, frame);
  else
    QVS_G2dSetCellAnimationCurrentFrame(&sprite->anim.cell, frame);
}

u32 Sprite_GetActiveAnim(const Sprite *sprite) { return sprite->activeAnim; }

// SpriteList_Update calls this for sprites with the animate flag set; a caller can also step a
// sprite by hand while the flag is 0.
void Sprite_UpdateAnim(Sprite *sprite, FX_fx32 frames) {
  if (sprite->kind == SPRITE_KIND_MULTI_CELL)
    QVS_G2dTickMCAnimation(&sprite->anim.multi, frames);
  else
    QVS_G2dTickCellAnimation(&sprite->anim.cell, frames);
}

u16 Sprite_GetAnimFrame(const Sprite *sprite) {
  // Controller takes a sprite it may change, but here it is only read, so the cast keeps the
  // promise of const.
  return QVS_G2dGetAnimCtrlCurrentFrame(Controller(const_cast<Sprite *>(sprite)));
}

BOOL Sprite_IsAnimated(const Sprite *sprite) {
  if (Missing(sprite)) return FALSE;
  return Controller(const_cast<Sprite *>(sprite))->bActive;
}

// Takes effect at the next draw and leaves the place in the list alone; Sprite_SetPriority changes
// that place.
void Sprite_SetExplicitPriority(Sprite *sprite, u8 priority) { sprite->explicitPriority = priority; }
u8 Sprite_GetExplicitPriority(const Sprite *sprite) { return sprite->explicitPriority; }

// Moves the sprite behind the others of its priority, even unchanged.
void Sprite_SetPriority(Sprite *sprite, u32 priority) {
  sprite->priority = (u16)priority;
  // The sprite has to be linked already, because Unlink writes through both neighbours.
  Unlink(sprite);
  SpriteList_Insert(sprite->list, sprite);
}
u32 Sprite_GetPriority(const Sprite *sprite) { return sprite->priority; }

static u32 PaletteIndex(const Sprite *sprite) { return GetPaletteIndexForProxy(&sprite->paletteProxy, sprite->vramType); }

// Replaces the palette number in the cell data and switches the offset override off.
void Sprite_SetExplicitPalette(Sprite *sprite, u32 palette) {
  if (Missing(sprite)) return;
  sprite->explicitPalette = (u8)palette;
  sprite->overwriteFlags = (u8)((sprite->overwriteFlags & ~SPRITE_PALETTE_BITS) | G2D_RND_OVERWRITE_PLTTNO);
}
void Sprite_SetExplicitPaletteWithOffset(Sprite *sprite, u32 palette) {
  Sprite_SetExplicitPalette(sprite, palette);
  // Counts from the sprite's own palette: if that is 3, asking for 2 stores 5.
  sprite->explicitPalette = (u8)(sprite->explicitPalette + PaletteIndex(sprite));
}
u32 Sprite_GetExplicitPalette(const Sprite *sprite) { return sprite->explicitPalette; }
// Adds to the palette number in the cell data instead of replacing it, so cells using different
// palettes keep their distance from one another.
void Sprite_SetExplicitPaletteOffset(Sprite *sprite, u32 offset) {
  if (Missing(sprite)) return;
  sprite->explicitPaletteOffset = (u8)offset;
  sprite->overwriteFlags = (u8)((sprite->overwriteFlags & ~SPRITE_PALETTE_BITS) | G2D_RND_OVERWRITE_PLTTNO_OFFS);
}
void Sprite_SetExplicitPaletteOffsetAutoAdjust(Sprite *sprite, u32 offset) {
  Sprite_SetExplicitPaletteOffset(sprite, offset);
  // An offset of 0 gives the same value that SpriteList_AddAffine starts with.
  sprite->explicitPaletteOffset = (u8)(sprite->explicitPaletteOffset + PaletteIndex(sprite));
}
u32 Sprite_GetExplicitPaletteOffset(const Sprite *sprite) {
  if (Missing(sprite)) return 0;
  return sprite->explicitPaletteOffset;
}

void Sprite_SetImageProxy(Sprite *sprite, const G2dImageProxy *proxy) { sprite->imageProxy = *proxy; }
// Points into the sprite itself, so writes show at the next draw and the pointer is stale once the
// sprite is deleted.
G2dImageProxy *Sprite_GetImageProxy(Sprite *sprite) { return &sprite->imageProxy; }
G2dPaletteProxy *Sprite_GetPaletteProxy(Sprite *sprite) { return &sprite->paletteProxy; }

void Sprite_SetMosaicFlag(Sprite *sprite, u32 flag) {
  sprite->mosaic = flag;
  // Only a flag of exactly 1 turns the override on; other values are stored but leave the mosaic
  // setting to the cell data.
  if (flag == 1)
    sprite->overwriteFlags |= G2D_RND_OVERWRITE_MOSAIC;
  else
    sprite->overwriteFlags &= (u8)~G2D_RND_OVERWRITE_MOSAIC;
}

void Sprite_SetExplicitOAMMode(Sprite *sprite, u32 mode) {
  if (Missing(sprite)) return;
  sprite->oamMode = mode;
  // Mode 0 does not force a mode: it drops the override, so the one in the cell data counts again.
  if (mode != 0)
    sprite->overwriteFlags |= G2D_RND_OVERWRITE_OBJMODE;
  else
    sprite->overwriteFlags &= (u8)~G2D_RND_OVERWRITE_OBJMODE;
}

u32 Sprite_GetVRamType(const Sprite *sprite) { return sprite->vramType; }

u32 Sprite_GetUserAttrForAnimFrame(const Sprite *sprite, u32 seq, u32 frame) {
  const G2dAnimBank *bank = SequenceBank(sprite);
  if (!bank) return 0;
  return QVS_G2dGetUserExAnimFrmAttrValue(bank, (u16)seq, (u16)frame);
}

u32 Sprite_GetUserAttrForCurrentAnimFrame(const Sprite *sprite) {
  return Sprite_GetUserAttrForAnimFrame(sprite, sprite->activeAnim, Sprite_GetAnimFrame(sprite));
}

static void ClearOAM(u32 heapID, bool main) {
  // 1024 bytes is the whole object memory of one screen: 128 entries of 8 bytes, filled below as
  // 512 halfwords.
  u16 *buffer = (u16 *)Heap_Alloc(heapID, 1024);
  if (!buffer) {
    ErrorHandling_AssertFail();
    return;
  }
  for (u32 i = 0; i < 512; i++) buffer[i] = OAM_HIDDEN;
  if (main) {
    // The copy may read main memory past the data cache, so the values just written have to be
    // flushed out first.
    DC_FlushRange(buffer, 1024);
    GX_LoadOAM(buffer, 0, 1024);
  } else {
    GXS_LoadOAM(buffer, 0, 1024);
  }
  Heap_Free(buffer);
}

void Utility_Clear2DMainOAM(u32 heapID) { ClearOAM(heapID, true); }
void Utility_Clear2DSubOAM(u32 heapID) { ClearOAM(heapID, false); }

} // namespace QZ_NS
