// Sprite lists. Records come from the list's pool through its free stack;
// the ring is ascending by draw priority, a sprite going behind its equals.
// A missing sprite, list or resource stops the operation with a line: the
// per-frame pass only ever sees flags of 0 or 1.
#include "e/sprite_list.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"

#include "e/heap.h"
#include "e/main.h"
#include "e/rom_table.h"
#include "e/system.h"

namespace QZ_NS {

// Keeps sprites in a fixed pool and draws and animates them in order of draw priority.
// SpriteList_Create allocates the records, a stack of the free ones and a ring around the list's
// sentinel. Sprite_CreateAffine pops a record, Bind ties it to its image, palette and cell data,
// and Insert puts it into the ring; Sprite_Delete goes the same way back.
// SpriteList_RenderAndAnimateSprites walks the ring, drawing with the state that the setters left
// in each record. Animation calls branch on animType, because multi-cell sprites use other banks
// and library calls than single-cell ones.
enum : u32 {
  DEFAULT_ANIM_PATH_BYTES = 32,
  FX_ONE = 4096,
  PALETTE_FMT_256 = 4,
  OVERWRITE_PALETTE = G2D_RND_OVERWRITE_PLTTNO,
  OVERWRITE_MOSAIC = G2D_RND_OVERWRITE_MOSAIC,
  OVERWRITE_OBJMODE = G2D_RND_OVERWRITE_OBJMODE,
  OVERWRITE_PALETTE_OFFSET = G2D_RND_OVERWRITE_PLTTNO_OFFS,
  OVERWRITE_AFTER_CREATION = G2D_RND_OVERWRITE_PRIORITY | G2D_RND_OVERWRITE_PLTTNO_OFFS,
};

// The default animation file's path in the game's file system.
QZ_MACHDATA static char sDefaultAnimPath[DEFAULT_ANIM_PATH_BYTES];
VAZ_ROM_TABLE("sprite_list_sDefaultAnimPath", sDefaultAnimPath, "u8")

namespace {

// The proxies need their own initialisers after the zeroing, because an address of 0 is a real
// VRAM location and not the mark for none.
void ClearRecord(Sprite *s) {
  std::memset(s, 0, sizeof *s);
  QVS_G2dInitImageProxy(&s->imageProxy);
  QVS_G2dInitImagePaletteProxy(&s->paletteProxy);
}

// Callers use this as a guard: it is true for a null pointer, after a message and an assertion,
// and they then return at once with 0, null or no change.
bool Gone(const void *p, const char *what) {
  if (p) return false;
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": %s without its sprite\n", what);
  QJX_AssertFail();
  return true;
}

u8 OneOrZero(u32 flag) {
  if (flag <= 1) return (u8)flag;
  QJX_AssertFail();
  return 1;
}

void Unlink(Sprite *s) {
  s->prev->next = s->next;
  s->next->prev = s->prev;
  // Null links mark a sprite outside the ring; Sprite_Delete tests prev for that.
  s->prev = s->next = nullptr;
}

// The new sprite goes in front of at. With the sentinel there it goes last, which also serves an
// empty ring. The search runs just when the last sprite has a higher priority value, so the loop
// meets a stopping point before the sentinel and needs no test for it. With 10, 20, 20, 30 in the
// ring, a new 20 goes before the 30.
void Insert(SpriteList *list, Sprite *s) {
  Sprite *head = &list->sentinel;
  Sprite *at = head;
  if (head->next != head && s->drawPriority < head->prev->drawPriority) {
    at = head->next;
    while (at->drawPriority <= s->drawPriority) at = at->next;
  }
  s->next = at;
  s->prev = at->prev;
  at->prev->next = s;
  at->prev = s;
}

// Gives the number of the palette where the proxy's data starts, in units of one palette: 512
// bytes extended, 32 bytes for 16 colours. At location 0x60 a 16-colour palette is number 3. The
// plain 256-colour format has a single palette, hence 0.
u32 PaletteSlot(const Sprite *s) {
  const G2dPaletteProxy &p = s->paletteProxy;
  const u32 bytes = p.bExtendedPlt ? 512 : p.fmt == PALETTE_FMT_256 ? 0 : 32;
  return bytes ? QVS_G2dGetImagePaletteLocation(&p, s->vramType) / bytes : 0;
}

const G2dAnimBank *SequenceBank(const Sprite *s) {
  return s->animType == SPRITE_ANIM_MULTICELL ? s->multiAnimBank : s->animBank;
}

G2dAnimController *Controller(Sprite *s) {
  return s->animType == SPRITE_ANIM_MULTICELL ? &s->cellAnim.multi.animCtrl : &s->cellAnim.cell.animCtrl;
}

// Entries of the stack from stackPos on are free, so giving back steps down and writes there.
// Clearing the record also clears its list pointer, which makes a second give-back do nothing; the
// list has to be read before that.
void GiveBack(Sprite *s) {
  SpriteList *list = s->list;
  if (!list || list->stackPos <= 0) return;
  ClearRecord(s);
  list->stackPos--;
  list->stack[list->stackPos] = s;
}

// FALSE, nothing bound, when the header lacks what its kind draws from.
BOOL Bind(Sprite *s, const SpriteResourcesHeader *h, u32 heapId) {
  if (!h || !h->imageProxy || !h->paletteProxy || !h->cellBank) return FALSE;
  // A multi-cell bank wins over the transfer mark, and the transfer mark over plain cells.
  s->animType = h->multiCellBank ? SPRITE_ANIM_MULTICELL : h->vramTransfer == 1 ? SPRITE_ANIM_CELL_VRAM : SPRITE_ANIM_CELL;
  s->imageProxy = *h->imageProxy;
  s->paletteProxy = *h->paletteProxy;
  s->cellBank = h->cellBank;
  // A header without animations borrows the list's default bank, which is null itself if its file
  // couldn't be read.
  s->animBank = h->animBank ? h->animBank : s->list->defaultAnimBank;
  if (!s->animBank || (s->animType == SPRITE_ANIM_CELL_VRAM && !h->charData) ||
      (s->animType == SPRITE_ANIM_MULTICELL && !h->multiAnimBank))
    return FALSE;
  const G2dAnimSequence *seq0 = QVS_G2dGetAnimSequenceByIdx(s->animBank, 0);
  if (s->animType == SPRITE_ANIM_MULTICELL) {
    s->multiCellBank = h->multiCellBank;
    s->multiAnimBank = h->multiAnimBank;
    // The library works in memory given by the caller: a node and a cell animation for each node
    // the bank requires.
    const u16 n = QVS_G2dGetMCBankNumNodesRequired(s->multiCellBank);
    s->mcNodes = static_cast<G2dNode *>(Heap_Alloc(heapId, sizeof(G2dNode) * n));
    s->mcCellAnims = static_cast<G2dCellAnimation *>(Heap_Alloc(heapId, sizeof(G2dCellAnimation) * n));
    // Whichever allocation worked stays in the record for Sprite_CreateAffine to free.
    if (!s->mcNodes || !s->mcCellAnims) return FALSE;
    QVS_G2dInitMCAnimation(&s->cellAnim.multi, s->mcNodes, s->mcCellAnims, n, s->animBank, s->cellBank,
                           s->multiCellBank);
    QVS_G2dSetAnimSequenceToMCAnimation(&s->cellAnim.multi, QVS_G2dGetAnimSequenceByIdx(s->multiAnimBank, 0));
  } else if (s->animType == SPRITE_ANIM_CELL_VRAM) {
    const u32 handle = QVS_G2dGetNewCellTransferStateHandle();
    // The character data stays in main memory and is copied to VRAM as the animation needs it, so
    // the raw data must outlive the sprite.
    QVS_G2dInitCellAnimationVramTransfered(&s->cellAnim.cell, seq0, s->cellBank, handle, G2D_VRAM_ADDR_NONE,
                                           QVS_G2dGetImageLocation(&s->imageProxy, G2D_VRAM_TYPE_2DMAIN),
                                           QVS_G2dGetImageLocation(&s->imageProxy, G2D_VRAM_TYPE_2DSUB),
                                           h->charData->pRawData, nullptr, h->charData->szByte);
  } else {
    QVS_G2dInitCellAnimation(&s->cellAnim.cell, seq0, s->cellBank);
  }
  s->priority = h->priority;
  return TRUE;
}

void Draw(const SpriteList *list, Sprite *s) {
  G2dRenderer *r = list->renderer;
  QVS_G2dSetRendererImageProxy(r, &s->imageProxy, &s->paletteProxy);
  QVS_G2dBeginRendering(r);
  QVS_G2dPushMtx();
  QVS_G2dSetRndCoreAffineOverwriteMode(&r->rendererCore, s->affineOverwriteMode);
  const bool affine = s->affineOverwriteMode != 0;
  // The hardware's object attributes use the flip bits for the affine parameter number, so an
  // affine sprite can't be flipped this way.
  QVS_G2dSetRndCoreFlipMode(&r->rendererCore, !affine && (s->flipMode & 1), !affine && (s->flipMode & 2));
  QVS_G2dTranslate(s->matrix.x, s->matrix.y, s->matrix.z);
  if (affine) {
    const VEC_Vec &c = s->affineMatrix;
    // The last call acts first on a point: it is moved so that the centre is at 0, turned, scaled
    // and moved back. With a centre of (8, 8) the point (8, 8) stays where it is while the rest
    // turns around it.
    QVS_G2dTranslate(c.x, c.y, c.z);
    QVS_G2dScale(s->affineScale.x, s->affineScale.y, s->affineScale.z);
    QVS_G2dRotZ(FX_SinIdx(s->rotation), FX_CosIdx(s->rotation));
    QVS_G2dTranslate(-c.x, -c.y, -c.z);
  }
  // The renderer is shared by the list, so bits left on by the sprite before are turned off by the
  // complement. The values below take effect just where their bit is on.
  QVS_G2dSetRendererOverwriteEnable(r, s->overwrite);
  QVS_G2dSetRendererOverwriteDisable(r, ~(u32)s->overwrite);
  QVS_G2dSetRendererOverwritePlttNo(r, s->palIndex);
  QVS_G2dSetRendererOverwritePlttNoOffset(r, s->palOffset);
  QVS_G2dSetRendererOverwriteMosaicFlag(r, s->mosaic);
  QVS_G2dSetRendererOverwriteOBJMode(r, s->oamMode);
  QVS_G2dSetRendererOverwritePriority(r, s->priority);
  if (s->animType == SPRITE_ANIM_MULTICELL)
    QVS_G2dDrawMultiCellAnimation(&s->cellAnim.multi);
  else
    QVS_G2dDrawCellAnimation(&s->cellAnim.cell);
  QVS_G2dPopMtx();
  QVS_G2dEndRendering();
}

} // namespace

SpriteList *SpriteList_Create(const SpriteListTemplate *tmpl) {
  if (!tmpl || !tmpl->renderer) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a sprite list without a renderer is not made\n");
    QJX_AssertFail();
    return nullptr;
  }
  const s32 count = tmpl->count > 0 ? tmpl->count : 0;
  auto *list = static_cast<SpriteList *>(Heap_Alloc(tmpl->heapId, sizeof(SpriteList)));
  auto *sprites = static_cast<Sprite *>(Heap_Alloc(tmpl->heapId, (u32)(sizeof(Sprite) * count)));
  auto *stack = static_cast<Sprite **>(Heap_Alloc(tmpl->heapId, (u32)(sizeof(Sprite *) * count)));
  if (!list || !sprites || !stack) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": no room for a sprite list of %d\n", (int)count);
    QJX_AssertFail();
    for (void *p : {(void *)list, (void *)sprites, (void *)stack})
      if (p) Heap_Free(p);
    return nullptr;
  }
  std::memset(list, 0, sizeof *list);
  list->sprites = sprites;
  list->stack = stack;
  list->count = count;
  for (s32 i = 0; i < count; i++) {
    ClearRecord(&sprites[i]);
    stack[i] = &sprites[i];
  }
  ClearRecord(&list->sentinel);
  // An empty ring is the sentinel linked to itself, which spares Insert and Unlink any null test.
  list->sentinel.prev = list->sentinel.next = &list->sentinel;
  list->renderer = tmpl->renderer;
  if (!std::memchr(sDefaultAnimPath, 0, sizeof sDefaultAnimPath)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the default sprite animation's path has no end\n");
  } else {
    // A failure here doesn't stop the list: sprites with their own animation bank still work, and
    // Bind refuses those without.
    list->animFile = Sys_AllocAndReadFile(tmpl->heapId, sDefaultAnimPath);
    if (!list->animFile || !QVS_G2dGetUnpackedAnimBank(list->animFile, &list->defaultAnimBank)) {
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": no default sprite animation in \"%s\"\n", sDefaultAnimPath);
      list->defaultAnimBank = nullptr;
    }
  }
  list->active = 1;
  return list;
}

BOOL SpriteList_DeleteAllSprites(SpriteList *list) {
  if (!list) return FALSE;
  if (!list->sprites) return TRUE;
  Sprite *head = &list->sentinel;
  for (Sprite *s = head->next, *next; s != head; s = next) {
    // Deleting clears the record and its links, so the next one is read beforehand.
    next = s->next;
    Sprite_Delete(s);
  }
  return TRUE;
}

BOOL SpriteList_Delete(SpriteList *list) {
  if (!list) return FALSE;
  if (!list->sprites) return TRUE;
  // The sprites go first: deleting them touches the records and writes to the stack, both freed
  // below.
  SpriteList_DeleteAllSprites(list);
  if (list->animFile) Heap_Free(list->animFile);
  Heap_Free(list->stack);
  Heap_Free(list->sprites);
  std::memset(list, 0, sizeof *list);
  Heap_Free(list);
  return TRUE;
}

void SpriteList_RenderAndAnimateSprites(SpriteList *list) {
  if (Gone(list, "a sprite pass")) return;
  if (!list->active) return;
  Sprite *head = &list->sentinel;
  for (Sprite *s = head->next; s != head; s = s->next) {
    // Drawing before the step shows a new sequence's first frame before it moves on. A hidden
    // sprite still animates.
    if (s->drawFlag) Draw(list, s);
    if (s->animActiveFlag) Sprite_UpdateAnim(s, s->animSpeed);
  }
}

Sprite *Sprite_CreateAffine(const AffineSpriteCreateTemplate *tmpl) {
  if (!tmpl || Gone(tmpl->list, "a sprite creation")) return nullptr;
  SpriteList *list = tmpl->list;
  // With no record free the answer is null without a message, so callers have to test the result.
  if (list->stackPos >= list->count) return nullptr;
  Sprite *s = list->stack[list->stackPos++];
  s->list = list;
  s->matrix = tmpl->position;
  s->affineScale = tmpl->scale;
  s->rotation = tmpl->rotation;
  s->vramType = tmpl->vramType;
  s->drawPriority = (u16)tmpl->drawPriority;
  s->overwrite = OVERWRITE_AFTER_CREATION;
  s->drawFlag = 1;
  // Two animation frames for each pass, in fixed point: 8192 is 2.0.
  s->animSpeed = 2 * (FX_fx32)FX_ONE;
  if (!Bind(s, tmpl->header, tmpl->heapId)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": a sprite over a resource that is missing is not made\n");
    // These go before GiveBack, which wipes the pointers. The sprite isn't in the ring yet, so no
    // Unlink is needed.
    if (s->mcNodes) Heap_Free(s->mcNodes);
    if (s->mcCellAnims) Heap_Free(s->mcCellAnims);
    GiveBack(s);
    return nullptr;
  }
  // Worked out after Bind, which copies the palette proxy it reads. Of the two, the offset alone
  // is in force at first; palIndex waits for its overwrite bit.
  s->palOffset = s->palIndex = (u8)PaletteSlot(s);
  Insert(list, s);
  return s;
}

// A plain sprite is an affine one with a scale of 1.0 and no rotation.
Sprite *Sprite_Create(const SpriteCreateTemplate *tmpl) {
  if (!tmpl) return nullptr;
  const AffineSpriteCreateTemplate affine = {tmpl->list, tmpl->header, tmpl->position, {(FX_fx32)FX_ONE, (FX_fx32)FX_ONE, (FX_fx32)FX_ONE},
                                             0, tmpl->drawPriority, tmpl->vramType, tmpl->heapId};
  return Sprite_CreateAffine(&affine);
}

void Sprite_Delete(Sprite *s) {
  if (!s || s->animType == SPRITE_ANIM_NONE) return;
  if (s->prev) Unlink(s);
  if (s->animType == SPRITE_ANIM_CELL_VRAM && QVS_G2dGetImageLocation(&s->imageProxy, s->vramType) != G2D_VRAM_ADDR_NONE)
    QVS_G2dFreeCellTransferStateHandle(s->cellAnim.cell.cellTransferStateHandle);
  if (s->animType == SPRITE_ANIM_MULTICELL) {
    if (s->mcNodes) Heap_Free(s->mcNodes);
    if (s->mcCellAnims) Heap_Free(s->mcCellAnims);
  }
  s->animType = SPRITE_ANIM_NONE;
  GiveBack(s);
}

void Sprite_SetMatrix(Sprite *s, const VEC_Vec *m) {
  if (!Gone(s, "a position") && m) s->matrix = *m;
}
VEC_Vec *Sprite_GetMatrixPtr(Sprite *s) { return Gone(s, "a position") ? nullptr : &s->matrix; }
// Sets the centre that Draw turns and scales around; it has no effect until an affine mode is set.
void Sprite_SetAffineMatrix(Sprite *s, const VEC_Vec *m) {
  if (!Gone(s, "an affine centre") && m) s->affineMatrix = *m;
}
void Sprite_SetAffineScale(Sprite *s, const VEC_Vec *scale) {
  if (!Gone(s, "a scale") && scale) s->affineScale = *scale;
}
VEC_Vec *Sprite_GetScalePtr(Sprite *s) { return Gone(s, "a scale") ? nullptr : &s->affineScale; }
void Sprite_SetAffineOverwriteMode(Sprite *s, u32 mode) {
  if (!Gone(s, "an affine mode")) s->affineOverwriteMode = (u8)mode;
}
void Sprite_SetScaleAndAffineType(Sprite *s, const VEC_Vec *scale, u32 mode) {
  Sprite_SetAffineScale(s, scale);
  Sprite_SetAffineOverwriteMode(s, mode);
}
void Sprite_SetAffineZRotation(Sprite *s, u16 angle) {
  if (!Gone(s, "a rotation")) s->rotation = angle;
}
u16 Sprite_GetRotation(const Sprite *s) { return Gone(s, "a rotation") ? 0 : s->rotation; }
void Sprite_SetRotationAndAffineType(Sprite *s, u16 angle, u32 mode) {
  Sprite_SetAffineZRotation(s, angle);
  Sprite_SetAffineOverwriteMode(s, mode);
}
void Sprite_SetFlipMode(Sprite *s, u32 bits) {
  if (Gone(s, "a flip")) return;
  s->flipMode = (u8)bits;
  // Draw ignores flips in affine mode, so that mode is turned off.
  s->affineOverwriteMode = 0;
}
void Sprite_SetDrawFlag(Sprite *s, u32 flag) {
  if (!Gone(s, "a draw flag")) s->drawFlag = OneOrZero(flag);
}
u32 Sprite_GetDrawFlag(const Sprite *s) { return Gone(s, "a draw flag") ? 0 : s->drawFlag; }
void Sprite_SetAnimActiveFlag(Sprite *s, u32 flag) {
  if (!Gone(s, "an animation flag")) s->animActiveFlag = OneOrZero(flag);
}
u32 Sprite_GetAnimActiveFlag(const Sprite *s) { return Gone(s, "an animation flag") ? 0 : s->animActiveFlag; }
void Sprite_SetAnimSpeed(Sprite *s, FX_fx32 speed) {
  if (!Gone(s, "an animation speed")) s->animSpeed = speed;
}
u16 Sprite_GetNumAnimSeqs(const Sprite *s) {
  if (Gone(s, "a sequence count")) return 0;
  const G2dAnimBank *bank = SequenceBank(s);
  return bank ? bank->numSequences : 0;
}
void Sprite_SetAnimCtrlSeq(Sprite *s, u32 seq) {
  if (Gone(s, "a sequence")) return;
  if (seq >= Sprite_GetNumAnimSeqs(s)) {
    // A sequence past the bank's does not exist: the current one goes on.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": sprite sequence %u past the bank's %u\n", (unsigned)seq,
                 (unsigned)Sprite_GetNumAnimSeqs(s));
    QJX_AssertFail();
    return;
  }
  s->animSeq = (u16)seq;
  const G2dAnimSequence *sequence = QVS_G2dGetAnimSequenceByIdx(SequenceBank(s), (u16)seq);
  if (s->animType == SPRITE_ANIM_MULTICELL)
    QVS_G2dSetAnimSequenceToMCAnimation(&s->cellAnim.multi, sequence);
  else
    QVS_G2dSetCellAnimationSequence(&s->cellAnim.cell, sequence);
  // A sequence that had run to its end leaves the controller stopped; this starts it again.
  Controller(s)->bActive = TRUE;
}
// Keeps a running sequence going when asked for the same one; Sprite_SetAnimCtrlSeq would start it
// over.
void Sprite_TryChangeAnimSeq(Sprite *s, u32 seq) {
  if (!Gone(s, "a sequence") && seq != s->animSeq) Sprite_SetAnimCtrlSeq(s, seq);
}
void Sprite_ResetAnimCtrlState(Sprite *s) {
  if (Gone(s, "an animation reset")) return;
  G2dAnimController *c = Controller(s);
  QVS_G2dResetAnimCtrlState(c);
  c->bActive = TRUE;
  Sprite_SetAnimationFrame(s, 0);
}
void Sprite_SetAnimationFrame(Sprite *s, u16 frame) {
  if (Gone(s, "an animation frame")) return;
  if (s->animType == SPRITE_ANIM_MULTICELL)
    QVS_G2dSetMCAnimationCurrentFrame(&s->cellAnim.multi, frame);
  else
    QVS_G2dSetCellAnimationCurrentFrame(&s->cellAnim.cell, frame);
}
u16 Sprite_GetAnimationFrame(const Sprite *s) {
  if (Gone(s, "an animation frame")) return 0;
  return QVS_G2dGetAnimCtrlCurrentFrame(Controller(const_cast<Sprite *>(s)));
}
u32 Sprite_GetAnimationNumber(const Sprite *s) { return Gone(s, "a sequence") ? 0 : s->animSeq; }
void Sprite_UpdateAnim(Sprite *s, FX_fx32 frames) {
  if (Gone(s, "an animation step")) return;
  if (s->animType == SPRITE_ANIM_MULTICELL)
    QVS_G2dTickMCAnimation(&s->cellAnim.multi, frames);
  else
    QVS_G2dTickCellAnimation(&s->cellAnim.cell, frames);
}
BOOL Sprite_IsAnimated(const Sprite *s) {
  return Gone(s, "an animation state") ? FALSE : Controller(const_cast<Sprite *>(s))->bActive;
}
void Sprite_SetPriority(Sprite *s, u32 priority) {
  if (!Gone(s, "a priority")) s->priority = (u8)priority;
}
u32 Sprite_GetPriority(const Sprite *s) { return Gone(s, "a priority") ? 0 : s->priority; }
// An override replaces the palette number of the sprite's cells and an offset is added to it, so
// the two exclude each other: setting one's bit clears the other's.
void Sprite_SetPaletteOverride(Sprite *s, u32 palette) {
  if (Gone(s, "a palette")) return;
  s->palIndex = (u8)palette;
  s->overwrite = (u8)((s->overwrite | OVERWRITE_PALETTE) & ~OVERWRITE_PALETTE_OFFSET);
}
// Counts from the sprite's own palette: with its data at slot 3, palette 2 becomes 5.
void Sprite_SetPalIndexRespectVramOffset(Sprite *s, u32 palette) {
  Sprite_SetPaletteOverride(s, palette);
  if (s) s->palIndex = (u8)(s->palIndex + PaletteSlot(s));
}
u32 Sprite_GetPalIndex(const Sprite *s) { return Gone(s, "a palette") ? 0 : s->palIndex; }
void Sprite_SetPalOffset(Sprite *s, u32 offset) {
  if (Gone(s, "a palette offset")) return;
  s->palOffset = (u8)offset;
  s->overwrite = (u8)((s->overwrite | OVERWRITE_PALETTE_OFFSET) & ~OVERWRITE_PALETTE);
}
void Sprite_SetPalOffsetRespectVramOffset(Sprite *s, u32 offset) {
  Sprite_SetPalOffset(s, offset);
  if (s) s->palOffset = (u8)(s->palOffset + PaletteSlot(s));
}
u32 Sprite_GetPalOffset(const Sprite *s) { return Gone(s, "a palette offset") ? 0 : s->palOffset; }
void Sprite_SetDrawPriority(Sprite *s, u32 drawPriority) {
  if (Gone(s, "a draw priority") || s->animType == SPRITE_ANIM_NONE) return;
  s->drawPriority = (u16)drawPriority;
  // Insert goes by drawPriority, so the sprite is taken out and put in afresh. It lands behind its
  // equals even if the value didn't change.
  Unlink(s);
  Insert(s->list, s);
}
u32 Sprite_GetDrawPriority(const Sprite *s) { return Gone(s, "a draw priority") ? 0 : s->drawPriority; }
void Sprite_SetImageProxy(Sprite *s, const G2dImageProxy *proxy) {
  if (!Gone(s, "an image proxy") && proxy) s->imageProxy = *proxy;
}
G2dImageProxy *Sprite_GetImageProxy(Sprite *s) { return Gone(s, "an image proxy") ? nullptr : &s->imageProxy; }
void Sprite_SetPaletteProxy(Sprite *s, const G2dPaletteProxy *proxy) {
  if (!Gone(s, "a palette proxy") && proxy) s->paletteProxy = *proxy;
}
G2dPaletteProxy *Sprite_GetPaletteProxy(Sprite *s) { return Gone(s, "a palette proxy") ? nullptr : &s->paletteProxy; }
// A value other than 1 flips the overwrite bit, as the game's callers expect.
void Sprite_SetMosaic(Sprite *s, u32 mosaic) {
  if (Gone(s, "a mosaic")) return;
  s->mosaic = mosaic;
  s->overwrite = (u8)(mosaic == 1 ? s->overwrite | OVERWRITE_MOSAIC : s->overwrite ^ OVERWRITE_MOSAIC);
}
void Sprite_SetOamMode(Sprite *s, u32 mode) {
  if (Gone(s, "an object mode")) return;
  s->oamMode = mode;
  s->overwrite = (u8)(mode != 0 ? s->overwrite | OVERWRITE_OBJMODE : s->overwrite ^ OVERWRITE_OBJMODE);
}
u32 Sprite_GetOamMode(const Sprite *s) { return Gone(s, "an object mode") ? 0 : s->oamMode; }
u32 Sprite_GetVramType(const Sprite *s) { return Gone(s, "a VRAM type") ? 0 : s->vramType; }
G2dCellAnimation *Sprite_GetCellAnim(Sprite *s) {
  if (Gone(s, "a cell animation")) return nullptr;
  if (s->animType == SPRITE_ANIM_MULTICELL) {
    // A multi-cell sprite has no single cell animation to hand out.
    QJX_AssertFail();
    return nullptr;
  }
  return &s->cellAnim.cell;
}
u32 Sprite_GetCurrentAnimFrameExAttr(const Sprite *s) {
  if (Gone(s, "an extended attribute")) return 0;
  const G2dAnimBank *bank = SequenceBank(s);
  // The frame comes from the controller, so the attribute follows the animation as it plays.
  return bank ? QVS_G2dGetUserExAnimFrmAttrValue(bank, s->animSeq, Sprite_GetAnimationFrame(s)) : 0;
}

} // namespace QZ_NS
