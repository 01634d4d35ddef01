// The map's animated textures. The list is read only as far as its member
// holds it; a frame the frame file does not hold whole copies nothing, so
// the frame before it stays; a sequence without its end marker wraps after
// its 18 pairs.
#include "e/field_texture_manager.h"

#include <cstdio>
#include <cstring>

#include "fnd/fnd_reslen.h"
#include "g3d/g3d_res.h"

#include "e/field_map.h"
#include "e/heap.h"
#include "e/system.h"
#include "e/tex_anim_transfer.h"
#include "e/varc.h"
#include "e/vram_transfer.h"

namespace QZ_NS {

namespace {

// Each slot ties one named map texture in VRAM to a file of replacement images and steps through
// them by pairs of image index and duration. FieldTextureManager_LoadTexture reads the list and
// fills the slots through ov01_021EB058. FieldTextureManager_Free releases nothing: each call
// advances the filled slots and requests a VRAM transfer when one reaches a new image. Slots point
// into the list and their own files, so FieldTextureManager_FreeAllSlots has to run before
// FieldTextureManager_Destroy, which frees the manager alone.
enum : u32 { LIST_HEADER = 4, TRANSFER_IMAGE = 0 };

// A zeroed slot is a free one: the search for a slot tests only whether frameFile is null.
void ClearSlot(FieldTextureSlot *slot) { std::memset(slot, 0, sizeof *slot); }

// The image of frame `index`, when the frame file holds all `size` bytes of it.
const void *FrameImage(const FieldTextureSlot &slot, u32 index) {
  if (!slot.textures) return nullptr;
  const u8 *image = static_cast<const u8 *>(sub_02020838(slot.textures, index));
  const u8 *file = static_cast<const u8 *>(slot.frameFile);
  // The sum is made in 64 bits so it cannot wrap. With a file of 0x400 bytes and a size of 0x100,
  // an image at offset 0x300 passes and one at 0x301 is refused.
  if (!image || image < file || (u64)(image - file) + slot.size > slot.frameFileSize) return nullptr;
  return image;
}

void Step(FieldTextureSlot *slot) {
  const u8(*pairs)[2] = slot->entry->sequence;
  // The counter starts at 0 but restarts at 1, as the call that changes the frame counts toward
  // it. With a duration of 4, the first pair changes on the fifth call and later ones on every
  // fourth.
  if (slot->counter < pairs[slot->frame][1]) {
    slot->counter++;
    return;
  }
  slot->counter = 1;
  u32 next = slot->frame + 1u;
  // The range test must come before the read of pairs[next].
  if (next >= FIELD_TEXTURE_PAIRS || pairs[next][0] == FIELD_TEXTURE_END) next = 0;
  slot->frame = (u16)next;
  // After wrapping to 0, an end marker here means the sequence is empty and there is nothing to
  // copy.
  if (pairs[next][0] == FIELD_TEXTURE_END) return;
  // Frame and counter have already moved on, so a missing image does not disturb the timing.
  if (const void *image = FrameImage(*slot, pairs[next][0]))
    QJX_CreateNewVramTransferTask(TRANSFER_IMAGE, slot->vramAddress, image, slot->size);
}

} // namespace

FieldTextureManager *FieldTextureManager_Init(void) {
  auto *manager = static_cast<FieldTextureManager *>(Heap_Alloc(HEAP_FIELD_MAP, sizeof(FieldTextureManager)));
  if (!manager) {
    QJX_AssertFail();
    return nullptr;
  }
  std::memset(manager, 0, sizeof *manager);
  return manager;
}

u32 FieldTextureManager_LoadTexture(FieldTextureManager *manager, G3dTextureBlock *mapTexture) {
  if (!manager) return 0;
  VARC *archive = VARC_New(ARCHIVE_TEXTURE_ANIMATIONS, HEAP_FIELD_MAP);
  if (!archive) return 0;
  if (manager->listFile) Heap_Free(manager->listFile);
  const u32 size = VARC_GetMemberSize(archive, 0);
  manager->listFile = size ? VARC_AllocAndReadWholeMember(archive, 0, HEAP_FIELD_MAP) : nullptr;
  manager->list = nullptr;
  manager->count = 0;
  if (manager->listFile && size >= LIST_HEADER) {
    u32 count;
    std::memcpy(&count, manager->listFile, sizeof count);
    // Only whole entries after the header count; a partial one at the end is dropped.
    const u32 held = (size - LIST_HEADER) / (u32)sizeof(FieldTextureEntry);
    if (count > held)
      std::fprintf(stderr, "qzport: " QZ_NS_STR ": the texture animation list counts %u entries but holds %u\n",
                   (unsigned)count, (unsigned)held);
    manager->count = count < held ? count : held;
    manager->list = reinterpret_cast<const FieldTextureEntry *>(static_cast<const u8 *>(manager->listFile) + LIST_HEADER);
  }
  u32 loaded = 0;
  // An entry that cannot be loaded gives -1 and is skipped without stopping the rest, so the
  // result may be less than the list's count.
  for (u32 i = 0; i < manager->count; i++) loaded += ov01_021EB058(manager, mapTexture, i, archive) >= 0;
  VARC_Delete(archive);
  return loaded;
}

// Returns the slot used, or -1. The slot and the texture name are checked before the file is read,
// so no failure leaves memory held.
s32 ov01_021EB058(FieldTextureManager *manager, G3dTextureBlock *mapTexture, u32 index, VARC *archive) {
  if (!manager || !mapTexture || !archive || index >= manager->count) return -1;
  s32 free = -1;
  for (u32 i = 0; i < FIELD_TEXTURE_SLOTS && free < 0; i++)
    if (!manager->slots[i].frameFile) free = (s32)i;
  if (free < 0) return -1;
  const FieldTextureEntry *entry = &manager->list[index];
  // The extra zero byte ends a name that fills its whole field.
  char name[FIELD_TEXTURE_NAME + 1] = {};
  std::memcpy(name, entry->name, FIELD_TEXTURE_NAME);
  // A name missing from the set has no size; the first texture's address
  // is 0, so the address alone cannot tell.
  const u32 imageSize = sub_020209E0(mapTexture, name);
  if (imageSize == 0) return -1;
  // Member 0 is the list itself, so entry 0 has its images in member 1.
  const u32 fileSize = VARC_GetMemberSize(archive, index + 1);
  void *file = fileSize ? VARC_AllocAndReadWholeMember(archive, index + 1, HEAP_FIELD_MAP) : nullptr;
  if (!file) return -1;
  QVS_ResSetLength(file, fileSize, nullptr);
  FieldTextureSlot *slot = &manager->slots[free];
  ClearSlot(slot);
  slot->vramAddress = sub_020208DC(mapTexture, name);
  slot->size = imageSize;
  slot->frameFile = file;
  slot->frameFileSize = fileSize;
  // A file under 16 bytes is not parsed. Its slot stays taken, but FrameImage then finds nothing
  // to copy.
  slot->textures = fileSize >= 16 ? QVS_G3dGetTex(static_cast<const G3dRes *>(file)) : nullptr;
  slot->entry = entry;
  return free;
}

void FieldTextureManager_Free(FieldTextureManager *manager) {
  if (!manager || manager->stopped) return;
  for (FieldTextureSlot &slot : manager->slots)
    if (slot.frameFile && slot.entry) Step(&slot);
}

// Calling this on a slot that is already free does no harm, which lets
// FieldTextureManager_FreeAllSlots pass every index.
void ov01_021EB18C(FieldTextureManager *manager, u32 slot) {
  if (!manager || slot >= FIELD_TEXTURE_SLOTS) return;
  if (manager->slots[slot].frameFile) Heap_Free(manager->slots[slot].frameFile);
  ClearSlot(&manager->slots[slot]);
}

void FieldTextureManager_FreeAllSlots(FieldTextureManager *manager) {
  if (!manager) return;
  // Slots go before the list because their entries point into it.
  for (u32 i = 0; i < FIELD_TEXTURE_SLOTS; i++) ov01_021EB18C(manager, i);
  if (manager->listFile) Heap_Free(manager->listFile);
  manager->listFile = nullptr;
  manager->list = nullptr;
  manager->count = 0;
}

void FieldTextureManager_Destroy(FieldTextureManager *manager) {
  if (manager) Heap_Free(manager);
}

// Stops the stepping only; the slots and their files stay allocated.
void ov01_021EB1E8(FieldTextureManager *manager) {
  if (manager) manager->stopped = 1;
}

} // namespace QZ_NS
