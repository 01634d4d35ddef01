// The watch's graphics jobs, its sprite pool and its palette helpers. A job
// runs its first step in the frame it starts and lists its id with its
// owner until it ends itself; sprites are kept sorted by priority and
// rebuilt into the lower screen's OAM entries every frame.
#include "f/vosktch.h"

#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "os/os_init.h"

#include "f/graphics.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/varc.h"
#include "f/voskel_icon.h"
#include "f/vosktch_graphics.h"

namespace QZ_NS {

// Filled from the ROM.
QZ_MACHDATA static u8 paletteEntries[4];
// One palette entry for each of four brightness levels, darkest first.
QZ_ASSET(QZ_GAME_CODE, "vosktch_task_VosktchTask_MapToActivePaletteFromLuminance.paletteEntries", paletteEntries,
         "u8")
QZ_MACHDATA static u16 iconSize[2];
// Bytes of picture data loaded for one icon, by sizeIndex. It is also the distance between icons
// in video memory.
QZ_ASSET(QZ_GAME_CODE, "vosktch_task_VosktchTask_LoadVoskelIcons.iconSize", iconSize, "u16")
QZ_MACHDATA static u16 readSize[2];
// Bytes read from an icon's archive member, by sizeIndex. This bounds the work buffer.
QZ_ASSET(QZ_GAME_CODE, "vosktch_task_VosktchTask_LoadVoskelIcons.readSize", readSize, "u16")

namespace {

constexpr u32 VOSKEL_ICON_ARCHIVE = 19;
constexpr u32 WATCH_APP_HEAP = 8;
// Sixteen colours of two bytes each.
constexpr u32 PALETTE_BYTES = 32;

// The check word is written when the list is initialised. Another value there means the list was
// not set up or has been overwritten, so its slots can't be relied on.
bool CheckList(const VosktchActiveTaskList *list) {
  if (list->check == VOSKTCH_TASK_LIST_CHECK) return true;
  ErrorHandling_AssertFail();
  return false;
}

} // namespace

// The list's memory has to hold capacity slots. Jobs may be started on it only after this call,
// since the check word and the free marks come from here.
void VosktchTask_InitActiveTaskList(VosktchActiveTaskList *list, u32 capacity) {
  list->capacity = capacity;
  list->check = VOSKTCH_TASK_LIST_CHECK;
  for (u32 i = 0; i < capacity; i++) list->slots[i] = VOSKTCH_TASK_FREE_SLOT;
}

// Looks the job up by id in a table closed by VOSKTCH_TASK_END, lists it and runs its first step.
// An id already listed is not refused: it takes a second slot, and VosktchTask_TaskIsNotActive
// stays false until both jobs have ended.
void VosktchTask_Start(const VosktchTaskTemplate *taskTable, u32 taskID, void *taskData, const void *constTaskData,
                       VosktchActiveTaskList *activeList, u32 priority, u32 heapID) {
  const VosktchTaskTemplate *row = taskTable;
  while (row->taskID != VOSKTCH_TASK_END && row->taskID != taskID) row++;
  if (row->taskID == VOSKTCH_TASK_END) {
    ErrorHandling_AssertFail();
    return;
  }
  // The job and its extra data share one block, so one free in VosktchTask_EndTask gives back
  // both.
  VosktchTask *task = (VosktchTask *)Heap_Alloc(heapID, sizeof(VosktchTask) + row->extraDataSize);
  if (!task) {
    ErrorHandling_AssertFail();
    return;
  }
  // The extra data begins right behind the job record. Its contents are not set here, so the job's
  // first step has to fill it.
  task->extraData = row->extraDataSize ? (void *)(task + 1) : nullptr;
  if (!CheckList(activeList)) {
    Heap_Free(task);
    return;
  }
  u32 slot = 0;
  while (slot < activeList->capacity && activeList->slots[slot] != VOSKTCH_TASK_FREE_SLOT) slot++;
  // With the list full the job is dropped without an assertion. It then counts as not active, just
  // like one that has finished.
  if (slot == activeList->capacity) {
    Heap_Free(task);
    return;
  }
  // Listed before the first step runs, because a short job may end itself in that step and
  // VosktchTask_EndTask looks for its id here.
  activeList->slots[slot] = taskID;
  task->taskData = taskData;
  task->state = 0;
  task->taskID = taskID;
  task->constTaskData = constTaskData;
  task->sysTask = SysTask_Start(row->func, task, priority);
  if (task->sysTask) {
    // The job may have freed itself when this returns, so task must not be touched after it.
    row->func(task->sysTask, task);
  } else {
    activeList->slots[slot] = VOSKTCH_TASK_FREE_SLOT;
    Heap_Free(task);
  }
}

// Called by a job to end itself. The record and its extra data are gone on return, so the job
// function has to leave without using either. Where two jobs share an id, the first matching slot
// is freed; both hold the same value, so it doesn't matter which.
void VosktchTask_EndTask(VosktchActiveTaskList *activeList, VosktchTask *task) {
  if (CheckList(activeList)) {
    u32 slot = 0;
    while (slot < activeList->capacity && activeList->slots[slot] != task->taskID) slot++;
    if (slot < activeList->capacity)
      activeList->slots[slot] = VOSKTCH_TASK_FREE_SLOT;
    else
      ErrorHandling_AssertFail();
  }
  SysTask_Done(task->sysTask);
  Heap_Free(task);
}

BOOL VosktchTask_TaskIsNotActive(const VosktchActiveTaskList *activeList, u32 taskID) {
  for (u32 i = 0; i < activeList->capacity; i++)
    if (activeList->slots[i] == taskID) return FALSE;
  return TRUE;
}

BOOL VosktchTask_NoActiveTasks(const VosktchActiveTaskList *activeList) {
  for (u32 i = 0; i < activeList->capacity; i++)
    if (activeList->slots[i] != VOSKTCH_TASK_FREE_SLOT) return FALSE;
  return TRUE;
}

// Job functions get the record as their parameter and reach its contents through these. The state
// starts at 0 and is the job's own to count.
void *VosktchTask_GetTaskData(VosktchTask *task) { return task->taskData; }
const void *VosktchTask_GetConstTaskData(VosktchTask *task) { return task->constTaskData; }
void *VosktchTask_GetExtraData(VosktchTask *task) { return task->extraData; }
u32 VosktchTask_GetState(VosktchTask *task) { return task->state; }
void VosktchTask_IncrementState(VosktchTask *task) { task->state++; }
void VosktchTask_SetState(VosktchTask *task, u32 state) { task->state = state; }

// ---- sprites ----

namespace {

// The OAM priority outweighs the 16-bit sort priority: (1, 5) gives 65541 and comes after (0,
// 65535), which gives 65535. At equal OAM priority the hardware draws earlier OAM entries in
// front, so the smaller key wins.
u32 SortKey(const VosktchAnimatedSprite *s) { return (u32)s->oamPriority * 65536 + s->sortPriority; }

// Reads the key from the sprite, so both priorities have to be set beforehand. The sprite goes
// behind those with an equal key, which keeps equals in the order they were added. With keys 1, 3,
// 3, 7 in the list, a new 3 lands just before the 7.
void SortAnimIntoList(VosktchAnimation *manager, VosktchAnimatedSprite *sprite) {
  sprite->next = sprite->previous = nullptr;
  if (!manager->sortedHead) {
    manager->sortedHead = sprite;
    return;
  }
  const u32 key = SortKey(sprite);
  VosktchAnimatedSprite *at = manager->sortedHead, *last = nullptr;
  while (at && SortKey(at) <= key) last = at, at = at->next;
  sprite->next = at;
  sprite->previous = last;
  if (at) at->previous = sprite;
  if (last)
    last->next = sprite;
  else
    manager->sortedHead = sprite;
}

// The head moves only if it is this very sprite. One that is in no list, with both links null,
// therefore leaves the list as it is.
void UnlinkFromList(VosktchAnimation *manager, VosktchAnimatedSprite *sprite) {
  if (sprite->previous)
    sprite->previous->next = sprite->next;
  else if (manager->sortedHead == sprite)
    manager->sortedHead = sprite->next;
  if (sprite->next) sprite->next->previous = sprite->previous;
  sprite->next = sprite->previous = nullptr;
}

// Also used for a half-built manager: the record is zeroed before its parts are allocated, so a
// part that was never made is null and skipped.
void FreeManagerParts(VosktchAnimation *manager) {
  if (manager->oamBuffer) Heap_Free(manager->oamBuffer);
  if (manager->sprites) Heap_Free(manager->sprites);
  if (manager->freeSprites) Heap_Free(manager->freeSprites);
  Heap_Free(manager);
}

void StartSequence(VosktchAnimatedSprite *sprite, u32 sequence) {
  QVS_G2dInitCellAnimation(&sprite->cellAnimation, QVS_G2dGetAnimSequenceByIdx(sprite->animBank, (u16)sequence),
                           sprite->cellBank);
}

} // namespace

VosktchAnimation *VosktchAnimation_SetupAnimationManager(G2dOamManager *oamManager, u32 heapID) {
  VosktchAnimation *manager = (VosktchAnimation *)Heap_Alloc(heapID, sizeof(VosktchAnimation));
  if (!manager) return nullptr;
  std::memset(manager, 0, sizeof *manager);
  manager->oamManager = oamManager;
  manager->heapID = heapID;
  manager->capacity = QVS_G2dGetOamManagerOamCapacity(oamManager);
  // A capacity of 0 still allocates one element, so an empty request is not mistaken for a failed
  // one. The pool itself goes by capacity and hands out nothing.
  const u32 n = manager->capacity ? manager->capacity : 1;
  manager->oamBuffer = (GXOamAttr *)Heap_Alloc(heapID, sizeof(GXOamAttr) * n);
  manager->sprites = (VosktchAnimatedSprite *)Heap_Alloc(heapID, sizeof(VosktchAnimatedSprite) * n);
  manager->freeSprites = (VosktchAnimatedSprite **)Heap_Alloc(heapID, sizeof(VosktchAnimatedSprite *) * n);
  if (!manager->oamBuffer || !manager->sprites || !manager->freeSprites) {
    FreeManagerParts(manager);
    return nullptr;
  }
  std::memset(manager->sprites, 0, sizeof(VosktchAnimatedSprite) * n);
  // freeSprites works as a stack: the entries from usedCount upwards are free, and those below it
  // have been handed out.
  for (u32 i = 0; i < manager->capacity; i++) manager->freeSprites[i] = &manager->sprites[i];
  return manager;
}

// The cell and animation files belong to the VosktchSpriteData and are not freed with the manager.
void VosktchAnimation_FreeAnimationManager(VosktchAnimation *manager) {
  if (manager) FreeManagerParts(manager);
}

// Walks the sorted list once a frame, moves each animation on and packs the visible sprites one
// after another into oamBuffer. List order becomes OAM order, so the sorting decides which sprite
// lies in front.
void VosktchAnimation_UpdateAnimations(VosktchAnimation *manager) {
  if (manager->usedCount == 0) return;
  u32 remaining = manager->capacity;
  GXOamAttr *out = manager->oamBuffer;
  for (VosktchAnimatedSprite *s = manager->sortedHead; s; s = s->next) {
    // 8192 is 2.0 in fixed point with 4096 to the unit, so an animation moves on by two frames per
    // call. Hidden sprites are ticked too and reappear where their animation would have been.
    QVS_G2dTickCellAnimation(&s->cellAnimation, 8192);
    if (s->hidden || remaining == 0 || !s->cellAnimation.pCurrentCell) continue;
    const G2dSRT &srt = s->cellAnimation.srtCtrl.srtData;
    // The animation's shift is in whole pixels and is scaled to match x and y: a sprite at 10 *
    // 4096 with a shift of 3 is drawn at 13 * 4096.
    const G2dFVec2 position = {s->x + srt.transX * 4096, s->y + srt.transY * 4096};
    u16 built;
    if (!s->affine) {
      built = QVS_G2dMakeCellToOams(out, (u16)remaining, s->cellAnimation.pCurrentCell, nullptr, &position,
                                    0xFFFE, FALSE);
    } else {
      // Rebuilt from identity each frame; otherwise rotation and scale would pile up on those of
      // the frame before.
      MTX_Identity22_(&s->affineMatrix);
      u16 angle = 0;
      // The sum is cut to 16 bits, where 65536 is a full turn, so it wraps by itself: 61440 + 8192
      // becomes 4096.
      if (srt.flag & G2D_SRTFLAG_ROTZ)
        angle = (u16)(srt.rotZ + s->rotation);
      else
        angle = s->rotation;
      if (angle != 0 || (srt.flag & G2D_SRTFLAG_ROTZ)) MTX_Rot22_(&s->affineMatrix, FX_SinIdx(angle), FX_CosIdx(angle));
      // The hardware matrix maps screen points back to picture points, so the scale goes in
      // inverted: 2.0 (8192) becomes 0.5 (2048), which draws the sprite twice as large.
      if (srt.flag & G2D_SRTFLAG_SCALE)
        MTX_ScaleApply22(&s->affineMatrix, &s->affineMatrix, FX_Inv(srt.scaleX), FX_Inv(srt.scaleY));
      // The matrix is entered first because the sprite's OAM entries have to carry the index it
      // was given.
      const u16 affineIndex = QVS_G2dEntryOamManagerAffine(manager->oamManager, s->matrix);
      built = QVS_G2dMakeCellToOams(out, (u16)remaining, s->cellAnimation.pCurrentCell, s->matrix, &position,
                                    affineIndex, TRUE);
    }
    // remaining is unsigned, so subtracting more than it holds would wrap it to a huge count and
    // let later sprites run past the buffer.
    if (built > remaining) built = (u16)remaining;
    remaining -= built;
    for (u16 i = 0; i < built; i++) {
      GXOamAttr &e = out[i];
      // The sprite's priority replaces the one in the cell, while the palette and character
      // numbers are added to the cell's own and wrap within their fields. Palette 14 with offset 3
      // gives 1; character 1000 with offset 50 gives 26.
      e.attr2 = (u16)((e.attr2 & ~0x0C00) | ((s->oamPriority & 3) << 10));
      e.attr2 = (u16)((e.attr2 & 0x0FFF) | ((((e.attr2 >> 12) + s->paletteOffset) & 15) << 12));
      e.attr2 = (u16)((e.attr2 & ~0x03FF) | (((e.attr2 & 0x03FF) + s->charOffset) & 1023));
      // For an affine entry these two bits of attr1 are part of the matrix index, so flipping
      // there would pick another matrix. Exclusive or turns a part that the cell has already
      // flipped back again.
      if (!s->affine) {
        e.attr1 = (u16)(e.attr1 ^ ((s->hFlip ? 1 : 0) << 12) ^ ((s->vFlip ? 1 : 0) << 13));
      }
      e.attr0 = (u16)(e.attr0 ^ ((s->mosaic ? 1 : 0) << 12));
    }
    out += built;
  }
  // Hands over just the entries filled this time: with a capacity of 128 and 100 remaining, that
  // is 28.
  QVS_G2dEntryOamManagerOam(manager->oamManager, manager->oamBuffer, (u16)(manager->capacity - remaining));
}

// The banks are unpacked in place and point into the two files, so the files have to stay as long
// as the banks are used. Nothing is freed on failure; VosktchAnimation_FreeSpriteData releases
// whichever file did load.
BOOL VosktchAnimation_LoadSpriteFromVARC(VosktchSpriteData *spriteData, u32 archiveID, u32 cellMember, u32 animMember,
                                         u32 heapID) {
  spriteData->heapID = heapID;
  spriteData->cellBank = nullptr;
  spriteData->animBank = nullptr;
  spriteData->cellFile = LoadCompressedMemberFromVARC(archiveID, cellMember, heapID);
  spriteData->animFile = LoadCompressedMemberFromVARC(archiveID, animMember, heapID);
  if (!spriteData->cellFile || !spriteData->animFile) return FALSE;
  return QVS_G2dGetUnpackedCellBank(spriteData->cellFile, &spriteData->cellBank) &&
         QVS_G2dGetUnpackedMCAnimBank(spriteData->animFile, &spriteData->animBank);
}

// Sprites copy the bank pointers, so those made from this data have to be removed first. The
// pointers are cleared afterwards, which lets a second call do nothing.
void VosktchAnimation_FreeSpriteData(VosktchSpriteData *spriteData) {
  if (spriteData->cellFile) Heap_FreeExplicit(spriteData->heapID, spriteData->cellFile);
  if (spriteData->animFile) Heap_FreeExplicit(spriteData->heapID, spriteData->animFile);
  spriteData->cellFile = spriteData->animFile = nullptr;
  spriteData->cellBank = nullptr;
  spriteData->animBank = nullptr;
}

VosktchAnimatedSprite *VosktchAnimation_SetupNewAnimatedSprite(VosktchAnimation *manager,
                                                               const VosktchAnimationAnimData *animData,
                                                               const VosktchSpriteData *spriteData) {
  // A full pool gives null, which callers have to expect.
  if (manager->usedCount >= manager->capacity) return nullptr;
  VosktchAnimatedSprite *sprite = manager->freeSprites[manager->usedCount++];
  // Both priorities are set before the sprite is sorted in, because the sort key is made from
  // them. Likewise the banks have to be in place before StartSequence reads them.
  sprite->oamPriority = animData->oamPriority;
  sprite->sortPriority = animData->sortPriority;
  SortAnimIntoList(manager, sprite);
  sprite->cellBank = spriteData->cellBank;
  sprite->animBank = spriteData->animBank;
  StartSequence(sprite, animData->sequence);
  sprite->x = animData->x;
  sprite->y = animData->y;
  sprite->paletteOffset = 0;
  sprite->charOffset = 0;
  // Bit 0 flips horizontally and bit 1 vertically, so 3 does both.
  sprite->hFlip = animData->flip & 1;
  sprite->vFlip = (animData->flip >> 1) & 1;
  sprite->mosaic = 0;
  sprite->rotation = 0;
  // Drawing goes through this pointer, and each sprite is given its own matrix so that rotations
  // don't mix.
  sprite->matrix = &sprite->affineMatrix;
  sprite->affine = animData->affine;
  sprite->hidden = 0;
  return sprite;
}

void VosktchAnimation_RemoveAnimatedSprite(VosktchAnimation *manager, VosktchAnimatedSprite *sprite) {
  UnlinkFromList(manager, sprite);
  // The sprite goes on top of the free stack and is the next to be handed out: with three in use
  // it lands at index 2. The caller's pointer must not be used from then on.
  if (manager->usedCount > 0) manager->freeSprites[--manager->usedCount] = sprite;
}

// Starts from the first frame, even when the same sequence is already playing.
void VosktchAnimation_UpdateAnimationIdx(VosktchAnimatedSprite *sprite, u32 sequence) {
  StartSequence(sprite, sequence);
}

// Turns true when a sequence that doesn't repeat has run out, so a caller can wait for its end.
BOOL VosktchAnimation_AnimationInactive(VosktchAnimatedSprite *sprite) {
  return !sprite->cellAnimation.animCtrl.bActive;
}

// Distances are in fixed point: one pixel is 4096.
void VosktchAnimation_TranslateSprite(VosktchAnimatedSprite *sprite, FX_fx32 dx, FX_fx32 dy) {
  sprite->x += dx;
  sprite->y += dy;
}

void VosktchAnimation_SetSpritePosition(VosktchAnimatedSprite *sprite, FX_fx32 x, FX_fx32 y) {
  sprite->x = x;
  sprite->y = y;
}

void VosktchAnimation_GetSpritePosition(VosktchAnimatedSprite *sprite, FX_fx32 *x, FX_fx32 *y) {
  *x = sprite->x;
  *y = sprite->y;
}

// A hidden sprite keeps its place in the list and in the pool; it is left out of the OAM entries.
void VosktchAnimation_HideSprite(VosktchAnimatedSprite *sprite, BOOL hidden) { sprite->hidden = (u8)hidden; }

// Taken out and sorted in again, since changing the key in place would break the list's order.
// Among equals it ends up last, even if the priority is the one it already had.
void VosktchAnimation_SetSpritePrority(VosktchAnimation *manager, VosktchAnimatedSprite *sprite, u32 sortPriority) {
  UnlinkFromList(manager, sprite);
  sprite->sortPriority = (u16)sortPriority;
  SortAnimIntoList(manager, sprite);
}

// An offset added to the palette number in the cell, not a replacement, so parts with different
// palettes stay different.
void VosktchAnimation_SetCParam(VosktchAnimatedSprite *sprite, u32 paletteOffset) {
  sprite->paletteOffset = (u16)paletteOffset;
}
void VosktchAnimation_SetSpriteCharNo(VosktchAnimatedSprite *sprite, u32 charOffset) {
  sprite->charOffset = (u16)charOffset;
}
void VosktchAnimation_SetMosaic(VosktchAnimatedSprite *sprite, BOOL mosaic) { sprite->mosaic = (u8)mosaic; }
// Has an effect only on sprites made affine; the others are drawn without a matrix.
void VosktchAnimation_SetSpriteRotation(VosktchAnimatedSprite *sprite, u16 rotation) { sprite->rotation = rotation; }

// ---- palettes and icons ----

void VosktchTask_MapToActivePaletteFromLuminance(u16 *colours, u32 count) {
  // The active palette is copied to a buffer that is cleared first. If there is no memory for it,
  // the colours are left as they were.
  u16 *active = (u16 *)Heap_Alloc(WATCH_APP_HEAP, PALETTE_BYTES);
  if (!active) return;
  std::memset(active, 0, PALETTE_BYTES);
  VosktchGraphics_CopyActivePalette(active);
  for (u32 i = 0; i < count; i++) {
    const u32 r = colours[i] & 31, g = (colours[i] >> 5) & 31, b = (colours[i] >> 10) & 31;
    // Weighted brightness from 0 to 31, cut into four levels. Full green gives 18 and level 2,
    // full red 9 and level 1, full blue 3 and level 0, white 31 and level 3.
    u32 level = ((r * 299 + g * 587 + b * 114) / 1000) / 8;
    if (level > 3) level = 3;
    colours[i] = active[paletteEntries[level] & 15];
  }
  Heap_Free(active);
}

void VosktchTask_FillPaletteFromActivePaletteSlot(u32 colourIndex, u32 objPalette) {
  u16 *active = (u16 *)Heap_Alloc(WATCH_APP_HEAP, PALETTE_BYTES);
  if (!active) return;
  std::memset(active, 0, PALETTE_BYTES);
  VosktchGraphics_CopyActivePalette(active);
  u16 *fill = (u16 *)Heap_Alloc(WATCH_APP_HEAP, PALETTE_BYTES);
  if (fill) {
    // All sixteen entries get the same colour, so a sprite using this palette shows as a flat
    // shape.
    for (u32 i = 0; i < 16; i++) fill[i] = active[colourIndex & 15];
    // The load may read main memory directly, past the data cache, so the fresh values have to be
    // written back first.
    DC_FlushRange(fill, PALETTE_BYTES);
    GXS_LoadOBJPltt(fill, objPalette * PALETTE_BYTES, PALETTE_BYTES);
    Heap_Free(fill);
  }
  Heap_Free(active);
}

void VosktchTask_LoadVoskelIconLuminancePalette(u32 objPalette) {
  G2dPaletteData *palette = nullptr;
  // The palette record and its colours lie inside the file, which is why the file is freed only
  // after the load.
  void *file = Graphics_GetPlttData(VOSKEL_ICON_ARCHIVE, VoskIconPalettesFileIndex(), &palette, WATCH_APP_HEAP);
  if (!file) return;
  // Four palettes are mapped and loaded; a shorter file loads what it has.
  const u32 bytes = palette && palette->pRawData ? (palette->szByte < 128 ? palette->szByte & ~1u : 128) : 0;
  // The count was rounded down to whole colours: 75 bytes give 74, or 37 colours. The mapping
  // overwrites the colours inside the loaded file, then that same memory is sent to video memory.
  if (bytes) {
    u16 *colours = (u16 *)palette->pRawData;
    VosktchTask_MapToActivePaletteFromLuminance(colours, bytes / 2);
    DC_FlushRange(colours, bytes);
    GXS_LoadOBJPltt(colours, objPalette * PALETTE_BYTES, bytes);
  }
  Heap_Free(file);
}

void VosktchTask_LoadVoskelIcons(u32 charBase, const u32 *members, u32 count, u32 sizeIndex) {
  const u32 size = readSize[sizeIndex & 1], icon = iconSize[sizeIndex & 1];
  // One buffer serves all icons in turn. It is sized for a whole read, which is larger than the
  // picture data because the file's headers come with it.
  void *buffer = Heap_Alloc(WATCH_APP_HEAP, size ? size : 1);
  if (!buffer) return;
  VARC *varc = VARC_ctor(VOSKEL_ICON_ARCHIVE, WATCH_APP_HEAP);
  if (varc) {
    for (u32 i = 0; i < count; i++) {
      // Cleared for each icon so that a short member doesn't carry the tail of the one before it.
      std::memset(buffer, 0, size);
      const u32 memberSize = VARC_GetMemberSize(varc, members[i]);
      VARC_ReadFromMember(varc, members[i], 0, memberSize < size ? memberSize : size, buffer);
      G2dCharacterData *chars = nullptr;
      // A member that can't be unpacked is skipped, but i still moves on, so the icons after it
      // keep their places in video memory.
      if (!QVS_G2dGetUnpackedCharacterData(buffer, &chars) || !chars || !chars->pRawData) continue;
      // Only the character bytes inside the read buffer are loaded.
      const u8 *raw = (const u8 *)chars->pRawData, *end = (const u8 *)buffer + size;
      if (raw < (const u8 *)buffer || raw > end) continue;
      // The smallest of three limits wins: the icon's place in video memory, the size the file
      // states and what is left of the buffer behind the headers. The last one matters when the
      // member was longer than the read.
      u32 bytes = icon;
      if (bytes > chars->szByte) bytes = chars->szByte;
      if (bytes > (u32)(end - raw)) bytes = (u32)(end - raw);
      DC_FlushRange(raw, bytes);
      // charBase counts tiles of 32 bytes: base 10 with icons of 512 bytes would put the third one
      // at 320 + 1024 = 1344.
      GXS_LoadOBJ(raw, charBase * 32 + i * icon, bytes);
    }
    VARC_dtor(varc);
  }
  Heap_Free(buffer);
}

// Writes four map entries, so x + 1 and y + 1 have to lie inside the map too. Tile 8 from a sheet
// 8 tiles wide gives 8 and 9 above 16 and 17. The palette number sits in the top four bits of an
// entry.
void VosktchTask_UpdateTilemap2x2(u16 *tilemap, u32 x, u32 y, u32 width, u32 tile, u32 sheetWidth, u32 palette) {
  const u16 pal = (u16)((palette & 15) << 12);
  u16 *row = tilemap + y * width + x;
  row[0] = (u16)(tile | pal);
  row[1] = (u16)((tile + 1) | pal);
  row[width] = (u16)((tile + sheetWidth) | pal);
  row[width + 1] = (u16)((tile + sheetWidth + 1) | pal);
}

namespace {

void PutGlyph(u16 *map, u32 width, u32 column, u32 row, u32 glyph) {
  // The sheet is 8 tiles wide and holds four glyphs of 2 by 2 tiles side by side, so one row of
  // glyphs takes 16 tiles. Glyph 5 starts at 16 + 2 = 18 and uses 18, 19, 26 and 27.
  const u32 tile = (glyph / 4) * 16 + (glyph % 4) * 2;
  VosktchTask_UpdateTilemap2x2(map, column, row, width, tile, 8, 0);
}

} // namespace

// Changes the layer's tilemap buffer and nothing else; without a buffer it does nothing.
void Vosktch_ShowUnusedDummyText(BgConfig *bgConfig, u32 value, u32 layer) {
  u16 *map = (u16 *)Bg_GetTilemapBuffer(bgConfig, (u8)layer);
  if (!map) return;
  constexpr u32 width = 32, row = 11;
  PutGlyph(map, width, 9, row, 1);
  PutGlyph(map, width, 11, row, 2);
  PutGlyph(map, width, 13, row, 3);
  // Digits begin at glyph 4, so 42 is drawn with glyphs 8 and 6. There is room for two digits:
  // from 100 on, the first one would reach past the glyph for 9.
  PutGlyph(map, width, 15, row, value / 10 + 4);
  PutGlyph(map, width, 17, row, value % 10 + 4);
}

} // namespace QZ_NS
