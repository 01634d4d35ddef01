// Texture animation transfers: each slot copies its billboard's frame image
// and palette into the billboard's VRAM blocks when the frame's choice
// changes, through the VRAM transfer queue. A source the texture block
// doesn't hold (an index past its dictionaries, a copy past its file)
// queues nothing, with one line.
#include "e/tex_anim_transfer.h"

#include <cstdio>
#include <cstring>

#include "fnd/fnd_reslen.h"
#include "g3d/g3d_draw.h"

#include "e/heap.h"
#include "e/math_util.h"
#include "e/system.h"
#include "e/vram_transfer.h"

namespace QZ_NS {

// Animates a billboard's texture by copying one frame's image and palette at a time over the same
// VRAM blocks. A manager owns an array of slots; binding a sequence takes a slot, and a null
// sequence marks it free. Each update looks up the image and palette numbers for the frame,
// compares them with the slot's current ones and queues a copy for whichever changed. Slots only
// point at the sequence and the texture block, so both must outlive them. The remaining functions
// work out texture addresses and sizes from dictionary entries.
enum : u32 { TRANSFER_TEX_IMAGE = 0, TRANSFER_TEX_PLTT = 1, NO_INDEX = 255 };

// The data is a 32-bit count n, then n 16-bit start frames, n image bytes and n palette bytes.
// With n = 3 the frames begin at byte 4, the images at 10 and the palettes at 13. Nothing is
// copied, so the data must stay loaded while the sequence is used.
void BillboardGfxSequence_SetData(const void *data, BillboardGfxSequence *sequence) {
  const u8 *p = (const u8 *)data;
  const u32 n = G3dRd32(p);
  sequence->count = n;
  sequence->frames = (const u16 *)(p + 4);
  sequence->images = p + 4 + 2 * (size_t)n;
  sequence->palettes = p + 4 + 3 * (size_t)n;
}

// Finds the last entry whose start frame has been reached; the starts must ascend. With starts 0,
// 4 and 8, frame 5 gives entry 1, and a frame past 8 stays on entry 2. The image number goes in
// the low byte and the palette number in the high byte; an empty sequence gives 0 for both.
u16 BillboardGfxSequence_GetTexPlttIndexAt(const BillboardGfxSequence *sequence, u16 frame) {
  if (sequence->count == 0) return 0;
  u32 i = 0;
  while (i < sequence->count - 1 && G3dRd16(&sequence->frames[i + 1]) <= frame) i++;
  return (u16)(sequence->images[i] | sequence->palettes[i] << 8);
}

TexAnimTransferManager *sub_0202068C(u32 count, u32 heapId) {
  TexAnimTransferManager *m = (TexAnimTransferManager *)Heap_Alloc(heapId, sizeof *m);
  if (!m) {
    QJX_AssertFail();
    return nullptr;
  }
  // A count of 0 still allocates one slot, so a null pointer can only mean that the heap is full.
  m->slots = (TexAnimTransfer *)Heap_Alloc(heapId, (u32)(sizeof(TexAnimTransfer) * (count ? count : 1)));
  if (!m->slots) {
    QJX_AssertFail();
    Heap_Free(m);
    return nullptr;
  }
  m->count = count;
  // The slots must be cleared before use, because sub_020206E0 takes a null sequence as the sign
  // of a free slot.
  sub_02020740(m);
  return m;
}

void sub_020206C8(TexAnimTransferManager *manager) {
  sub_02020740(manager);
  Heap_Free(manager->slots);
  Heap_Free(manager);
}

// Takes the first free slot and requests its opening frame at once; null means that every slot is
// taken.
TexAnimTransfer *sub_020206E0(TexAnimTransferManager *manager, const BillboardGfxSequence *sequence,
                              G3dTextureBlock *texture, u32 textureKey, u32 paletteKey, FX_fx32 frame) {
  for (u32 i = 0; i < manager->count; i++) {
    TexAnimTransfer *t = &manager->slots[i];
    if (t->sequence) continue;
    t->sequence = sequence;
    t->texture = texture;
    t->textureKey = textureKey;
    t->paletteKey = paletteKey;
    // Starting from NO_INDEX makes the first update see both numbers as changed, so the image and
    // the palette are both requested.
    t->currentImage = t->currentPalette = NO_INDEX;
    sub_02020764(t, frame);
    return t;
  }
  return nullptr;
}

// Clearing the sequence pointer is what frees the slot; the VRAM contents stay as they are.
void sub_02020738(TexAnimTransfer *slot) { *slot = {}; }

void sub_02020740(TexAnimTransferManager *manager) {
  for (u32 i = 0; i < manager->count; i++) sub_02020738(&manager->slots[i]);
}

// The frame is fixed point with 12 fraction bits, and the fraction is dropped: 0x2800, which is
// 2.5, shows frame 2.
void sub_02020764(TexAnimTransfer *slot, FX_fx32 frame) { sub_02020780(slot, (u32)(frame >> 12)); }

// n bytes at p lie in the file holding the block (a block nobody recorded
// bounds nothing, as in the 3D library's own reads).
static bool InFileOf(const void *block, const void *p, u64 n) { return qvsres::Holding(block).Holds(p, n); }

// A copy moves the whole destination block: its source must hold as much.
static void Queue(const G3dTextureBlock *texture, u32 kind, u32 dest, const void *src, u32 size, u32 index) {
  const char *what = kind == TRANSFER_TEX_IMAGE ? "image" : "palette";
  if (!src) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": the animation texture has no %s %u: nothing copied\n", what,
                 (unsigned)index);
    return;
  }
  if (!InFileOf(texture, src, size)) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": %u bytes of the animation texture's %s %u run past its file: nothing copied\n",
                 (unsigned)size, what, (unsigned)index);
    return;
  }
  QJX_CreateNewVramTransferTask(kind, dest, src, size);
}

void sub_02020780(TexAnimTransfer *slot, u32 frame) {
  const u16 v = BillboardGfxSequence_GetTexPlttIndexAt(slot->sequence, (u16)frame);
  const u8 image = (u8)v, palette = (u8)(v >> 8);
  if (image != slot->currentImage) {
    // The key's low 16 bits give the destination in units of 8 bytes, and bits 16 to 30 give the
    // size in units of 16. Key 0x00200100 means 512 bytes to 0x800.
    Queue(slot->texture, TRANSFER_TEX_IMAGE, (slot->textureKey & 0xFFFF) * 8, sub_02020838(slot->texture, image),
          ((slot->textureKey >> 16) & 0x7FFF) * 16, image);
    // Recorded even when Queue refused the copy, so a missing image prints its line once per
    // change and not on every update.
    slot->currentImage = image;
  }
  if (palette != slot->currentPalette) {
    // A palette key counts its size in units of 8 bytes, unlike a texture key: 0x00040010 means 32
    // bytes to 0x80.
    Queue(slot->texture, TRANSFER_TEX_PLTT, (slot->paletteKey & 0xFFFF) * 8, sub_02020888(slot->texture, palette),
          (slot->paletteKey >> 16) * 8, palette);
    slot->currentPalette = palette;
  }
}

// Only the first byte of the image is checked against the file here, since the size to be copied
// isn't known; Queue checks the full length.
void *sub_02020838(G3dTextureBlock *texture, u32 image) {
  const void *entry = QVS_G3dGetTexDataByIdx(texture, image);
  if (!entry || !InFileOf(texture, entry, 4)) return nullptr;
  const u64 at = (u64)texture->ofsTex + (((u64)(G3dRd32(entry) & 0xFFFF) + texture->texKey) << 3);
  const u8 *p = (const u8 *)texture + at;
  if (at > 0xFFFFFFFFu || !InFileOf(texture, p, 1)) return nullptr;
  return (void *)p;
}

// A palette entry begins with a 16-bit offset in units of 8 bytes, so only two bytes must be
// readable: an offset of 6 lies 48 bytes into the palette data.
void *sub_02020888(G3dTextureBlock *texture, u32 palette) {
  const void *entry = QVS_G3dGetPlttDataByIdx(texture, palette);
  if (!entry || !InFileOf(texture, entry, 2)) return nullptr;
  const u8 *p = (const u8 *)texture + (u64)texture->ofsPlttData + ((u64)G3dRd16(entry) << 3);
  if (!InFileOf(texture, p, 1)) return nullptr;
  return (void *)p;
}

// Adds the entry's offset to the block's VRAM base, both in units of 8 bytes: 0x20 and 0x100 give
// 0x900.
u32 sub_020208CC(const G3dTextureBlock *texture, const void *entry) {
  return 8 * ((G3dRd32(entry) & 0xFFFF) + (texture->texKey & 0xFFFF));
}

static const void *EntryByName(const G3dTextureBlock *texture, const char *name) {
  G3dResName resName;
  // The lookup takes a fixed-size name, so the bytes after a short one must be zero for it to
  // match.
  std::memset(&resName, 0, sizeof resName);
  sub_02020B3C((char *)&resName, name);
  return QVS_G3dGetTexDataByName(texture, &resName);
}

u32 sub_020208DC(const G3dTextureBlock *texture, const char *name) {
  const void *entry = EntryByName(texture, name);
  return entry ? sub_020208CC(texture, entry) : 0;
}

u32 sub_02020910(const G3dTextureBlock *texture, u32 image) {
  const void *entry = QVS_G3dGetTexDataByIdx(texture, image);
  return entry ? sub_020208CC(texture, entry) : 0;
}

u32 sub_0202094C(const G3dTextureBlock *texture, const void *entry) {
  const u32 param = G3dRd32(entry);
  const u32 format = (param >> 26) & 7, s = (param >> 20) & 7, t = (param >> 23) & 7;
  // The divisor is the number of texels in a byte: one for the 8-bit formats, four for 2-bit
  // texels and two for 4-bit texels. Formats 0, 5 and 7 give a size of 0.
  u32 divisor;
  switch (format) {
  case 1:
  case 4:
  case 6: divisor = 1; break;
  case 2: divisor = 4; break;
  case 3: divisor = 2; break;
  default: return 0;
  }
  return (s * 16) * (t * 16) / divisor;
}

// An index or name the block lacks has no size: 0.
u32 sub_020209AC(const G3dTextureBlock *texture, u32 image) {
  const void *entry = QVS_G3dGetTexDataByIdx(texture, image);
  return entry ? sub_0202094C(texture, entry) : 0;
}

u32 sub_020209E0(const G3dTextureBlock *texture, const char *name) {
  const void *entry = EntryByName(texture, name);
  return entry ? sub_0202094C(texture, entry) : 0;
}

} // namespace QZ_NS
