/*
 * Gives the billboards of creature map objects their animation sequences and recolours a statue's
 * picture in video memory. The sequence path copies the sprite's resource, points the copy at set
 * 21 or 22 of the map objects' store and hands it to the billboard, so those sets have to be
 * loaded first. The statue path reads a model file, tones a copy of its colours and queues two
 * transfers over the billboard's own texture and palette. The buffer behind those transfers then
 * belongs to a task, which frees it later.
 */
#include "e/creature_sprites.h"

#include <cstdio>
#include <cstring>

#include "g3d/g3d_res.h"

#include "e/billboard.h"
#include "e/heap.h"
#include "e/map_object.h"
#include "e/map_object_gfx.h"
#include "e/palette.h"
#include "e/resource_slot_store.h"
#include "e/sys_task.h"
#include "e/system.h"
#include "e/tex_anim_transfer.h"
#include "e/varc.h"
#include "e/vram_transfer.h"

namespace QZ_NS {

namespace {

enum : u32 {
  CREATURE_SEQUENCES = 21,
  CREATURE_SEQUENCES_SECOND_PALETTE = 22,
  STATUE_FIRST_SPRITE = 415,
  STATUE_LAST_SPRITE = 420,
  HEAP_TONE = 11,
  SHINY_BIT = 1,
  STATUE_PARAM = 2,
  STATUE_COLOURS = 16,
  TONE_RED = 256,
  TONE_GREEN = 180,
  TONE_BLUE = 0,
  TRANSFER_IMAGE = 0,
  TRANSFER_PALETTE = 1,
  SEQUENCE_HEADER = 4,
};

bool ShowsACreature(const MapObject *o) { return o->id == 250 || o->id == 251 || o->id == MAP_OBJECT_ID_COMPANION; }

// A sequence set of the map objects' store, or none.
u8 *SequenceSet(MapObjectManager *manager, u32 id) {
  FldObjSys *s = manager ? FldObjSys_Of(manager) : nullptr;
  // A set that is not loaded gives null here, and both callers test for it before they use the
  // pointer.
  if (!s || !s->animStore || !ov01_021FC5B8(s->animStore, (s32)id)) return nullptr;
  return static_cast<u8 *>(ov01_021FC5A4(s->animStore, (s32)id));
}

// The statue picture's buffer: the model file, its first image and the
// toned colours, kept until the transfers have gone.
struct ToneBuffer {
  void *model;
  const void *image;
  u16 colours[STATUE_COLOURS];
};

// Waits for the whole transfer queue to empty, not just for the statue's two entries. The model
// goes before the buffer, because the buffer holds the pointer to it.
void FreeWhenSent(SysTask *task, void *data) {
  if (QJX_GetNumPendingVramTransferTasks() != 0) return;
  auto *buffer = static_cast<ToneBuffer *>(data);
  Heap_Free(buffer->model);
  Heap_Free(buffer);
  SysTask_Destroy(task);
}

// True when `size` bytes at `p` lie inside the `fileSize` bytes at `file`.
bool Inside(const void *file, u32 fileSize, const void *p, u32 size) {
  const auto *f = static_cast<const u8 *>(file), *q = static_cast<const u8 *>(p);
  // The order of the tests matters: q >= f keeps the difference from going negative, and the
  // 64-bit sum cannot wrap. In a file of 100 bytes, 16 bytes at offset 90 end at 106 and are
  // refused.
  return q && q >= f && (u64)(q - f) + size <= fileSize;
}

} // namespace

u32 ov01_0220553C(MapObject *object) {
  return ShowsACreature(object) ? (u32)MapObject_GetParam(object, STATUE_PARAM) & SHINY_BIT : 0;
}

BOOL ov01_02205564(MapObject *object) {
  return object->spriteId >= STATUE_FIRST_SPRITE && object->spriteId <= STATUE_LAST_SPRITE;
}

void ov01_022057DC(MapObjectManager *manager) {
  u8 *set = SequenceSet(manager, CREATURE_SEQUENCES_SECOND_PALETTE);
  if (!set) return;
  u32 count;
  // The leading four bytes give the step count. With a count of 2, the fill below skips the header
  // and 6 more bytes and sets bytes 10 and 11 to 1. It writes into the store's set itself, not
  // into a copy.
  std::memcpy(&count, set, sizeof count);
  // The store took the file only when its steps fit it.
  std::memset(set + SEQUENCE_HEADER + 3 * count, 1, count);
}

void ov01_02205870(u32 secondPalette, MapObject *object, Billboard *, BillboardResource *resource) {
  const u32 id = secondPalette ? CREATURE_SEQUENCES_SECOND_PALETTE : CREATURE_SEQUENCES;
  const u8 *set = SequenceSet(object->manager, id);
  if (!set) {
    std::fprintf(stderr, "qzport: vaz: map object sequence set %u is not loaded; the sprite keeps its own\n", id);
    return;
  }
  BillboardGfxSequence_SetData(set, &resource->sequence);
}

void ov01_02205808(u32 secondPalette, MapObject *object, Billboard *billboard) {
  BillboardResource resource;
  // A sprite without a resource, or an object that shows no creature, leaves the billboard
  // untouched.
  if (!ov01_021F9744(object->manager, object->spriteId, &resource) || !ShowsACreature(object)) return;
  ov01_02205870(secondPalette, object, billboard, &resource);
  sub_02023EC8(billboard, &resource);
  sub_02023EE0(billboard, (u16)ov01_021FA44C((u32)object->facing));
  sub_02023F40(billboard, 0);
}

u32 ov01_02206088(u32 spriteId) {
  const s32 member = GetMoveModelNoBySpriteId(spriteId);
  if (member >= 0) return (u32)member;
  QJX_AssertFail();
  return 0;
}

void ov01_0220589C(u32, MapObject *object, Billboard *billboard) {
  auto *varc = static_cast<VARC *>(object->manager->modelVarc);
  // The parameter packs two values: bit 0 is what ov01_0220553C returns, and the 16 bits above it
  // are the sprite. A parameter of 201 gives sprite 100 with the bit set.
  const u32 member = ov01_02206088(((u32)MapObject_GetParam(object, STATUE_PARAM) >> 1) & 0xFFFF);
  const u32 size = varc ? VARC_GetMemberSize(varc, member) : 0;
  auto *buffer = static_cast<ToneBuffer *>(Heap_AllocAtEnd(HEAP_TONE, sizeof(ToneBuffer)));
  if (!buffer) return;
  buffer->model = size ? VARC_AllocAndReadWholeMember(varc, member, HEAP_TONE) : nullptr;
  G3dTextureBlock *texture = buffer->model ? QVS_G3dGetTex(static_cast<const G3dRes *>(buffer->model)) : nullptr;
  const u32 textureKey = sub_02023FA0(billboard), paletteKey = sub_02023FB0(billboard);
  // Bits 16 to 30 of the key hold the size in units of 16 bytes, so 32 there means 512 bytes. The
  // low 16 bits are an address in units of 8 bytes, used for the transfers below.
  const u32 imageSize = ((textureKey >> 16) & 0x7FFF) * 16;
  buffer->image = texture ? sub_02020838(texture, 0) : nullptr;
  const void *palette = texture ? sub_02020888(texture, 0) : nullptr;
  // A missing archive, member or texture ends up here too, since Inside refuses a null pointer.
  // Nothing has been queued yet, so both allocations can be freed at once.
  const bool fits = Inside(buffer->model, size, buffer->image, imageSize) &&
                    Inside(buffer->model, size, palette, sizeof buffer->colours);
  if (!fits) {
    std::fprintf(stderr, "qzport: vaz: the statue's picture (archive 81, member %u) lacks an image of %u bytes or "
                 "16 colours; the statue keeps its own\n", member, imageSize);
    if (buffer->model) Heap_Free(buffer->model);
    Heap_Free(buffer);
    return;
  }
  std::memcpy(buffer->colours, palette, sizeof buffer->colours);
  TintPalette_GrayScale(buffer->colours, STATUE_COLOURS);
  TintPalette_CustomTone(buffer->colours, STATUE_COLOURS, TONE_RED, TONE_GREEN, TONE_BLUE);
  QJX_CreateNewVramTransferTask(TRANSFER_PALETTE, (paletteKey & 0xFFFF) * 8, buffer->colours, sizeof buffer->colours);
  QJX_CreateNewVramTransferTask(TRANSFER_IMAGE, (textureKey & 0xFFFF) * 8, buffer->image, imageSize);
  if (!SysTask_CreateOnVWaitQueue(FreeWhenSent, buffer, 0)) QJX_AssertFail();
}

} // namespace QZ_NS
