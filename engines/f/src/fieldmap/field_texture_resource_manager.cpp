// Texture animations of the field map. The table and the animation files
// come from the game folder: the table's rows are taken only as far as its
// member holds them, and a frame whose image is missing or runs past its
// file is not sent, so the frame before it stays in VRAM.
#include "f/field_texture_resource_manager.h"

#include <cstring>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/services.h"
#include "f/sprite_transfer.h"
#include "f/varc.h"
#include "fnd/fnd_reslen.h"
#include "g3d/g3d_res.h"

namespace QZ_NS {

namespace {

// Animates textures of the loaded map by copying frames over them in VRAM. Loading reads the table
// from member 0 of the archive and fills a slot for each row whose texture the map has, as long as
// slots are free; each later step call moves the filled slots along their frame sequence. A slot
// owns its animation file but only points into the table, so slots have to be released before the
// table is. Freeing the slots and the table comes before destroying the manager, which releases
// nothing but itself.
enum : u32 { TABLE_HEADER = 4 };

void ClearSlot(FieldTextureAnimationSlot *slot) { std::memset(slot, 0, sizeof *slot); }

// A null animationFile is what marks a slot as free; returns null when the slots are used up.
FieldTextureAnimationSlot *FreeSlotOf(FieldTextureResourceManager *manager) {
  for (FieldTextureAnimationSlot &slot : manager->slots)
    if (!slot.animationFile) return &slot;
  return nullptr;
}

// The name as a string (a full 16-byte name has no terminator of its own).
void NameOf(const FieldTextureAnimation *entry, char (&name)[17]) {
  std::memcpy(name, entry->name, 16);
  name[16] = 0;
}

// Each early return leaves the slot untouched and therefore free for the next row. A row whose
// texture is not in the map's block takes no slot.
void Take(FieldTextureResourceManager *manager, VARC *archive, G3dTextureBlock *mapTexture, u32 index) {
  FieldTextureAnimationSlot *slot = FreeSlotOf(manager);
  if (!slot || !mapTexture) return;
  const auto *entry =
      (const FieldTextureAnimation *)(manager->table + TABLE_HEADER + index * sizeof(FieldTextureAnimation));
  G3dResName resName;
  std::memcpy(resName.name, entry->name, sizeof resName.name);
  if (!QVS_G3dGetTexDataByName(mapTexture, &resName)) return;
  char name[17];
  NameOf(entry, name);
  // Member 0 is the table, so row 0 has its frames in member 1, row 1 in member 2 and so on.
  const u32 size = VARC_GetMemberSize(archive, index + 1);
  void *file = size ? Heap_Alloc(HEAP_FIELD_MAP, size) : nullptr;
  if (!file) return;
  VARC_ReadWholeMember(archive, index + 1, file);
  QVS_ResSetLength(file, size, nullptr);
  slot->destination = GetTextureDataBufferFromResourceName(mapTexture, name);
  slot->size = (s32)CalcTextureDataSizeFromResourceName(mapTexture, name);
  slot->entry = entry;
  // From here on the slot counts as taken, and the file belongs to it until
  // TextureResourceManager_FreeSlot.
  slot->animationFile = file;
  slot->animationFileSize = size;
  slot->frames = QVS_G3dGetTex((const G3dRes *)file);
  slot->step = 0;
  slot->timer = 0;
}

// Each pair holds a frame number and a duration. With a duration of 3 the timer goes to 1, 2 and 3
// on three calls, and the fourth call moves on to the next pair.
void Step(FieldTextureAnimationSlot *slot) {
  const u8(*pairs)[2] = slot->entry->sequence;
  if (slot->timer < pairs[slot->step][1]) {
    slot->timer++;
    return;
  }
  slot->timer = 0;
  u32 next = slot->step + 1u;
  // The limit is tested first, so a sequence that fills the whole array without an end mark wraps
  // to 0 and is not read past its end.
  if (next >= FIELD_TEXTURE_ANIMATION_PAIRS || pairs[next][0] == FIELD_TEXTURE_ANIMATION_END) next = 0;
  slot->step = (u16)next;
  const u8 frame = pairs[next][0];
  // After wrapping, this can still be the end mark if the sequence is empty; then nothing is sent.
  if (frame == FIELD_TEXTURE_ANIMATION_END || !slot->frames) return;
  auto *image = (u8 *)GetTextureDataVRAMBuffer(slot->frames, frame);
  const u8 *file = (const u8 *)slot->animationFile;
  // The size is known to be positive before it is cast, and the sum is made in 64 bits so that it
  // cannot wrap. An image at offset 100 with size 50 needs a file of at least 150 bytes.
  if (!image || image < file || slot->size <= 0 || (u64)(image - file) + (u64)slot->size > slot->animationFileSize)
    return;
  VramTransfer_Request(0, slot->destination, image, (u32)slot->size);
}

}  // namespace

FieldTextureResourceManager *TextureResourceManager_Create(void) {
  auto *manager = (FieldTextureResourceManager *)Heap_Alloc(HEAP_FIELD_MAP, sizeof(FieldTextureResourceManager));
  if (!manager) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(manager, 0, sizeof *manager);
  return manager;
}

u32 TextureResourceManager_LoadTexture(FieldTextureResourceManager *manager, G3dTextureBlock *mapTexture) {
  if (!manager) return 0;
  VARC *archive = VARC_ctor(FIELD_TEXTURE_ANIMATION_ARCHIVE, HEAP_FIELD_MAP);
  if (!archive) return 0;
  // A repeated load replaces the table instead of leaking the earlier one.
  if (manager->tableFile) Heap_Free(manager->tableFile);
  const u32 size = VARC_GetMemberSize(archive, 0);
  manager->tableFile = size ? Heap_Alloc(HEAP_FIELD_MAP, size) : nullptr;
  manager->table = (const u8 *)manager->tableFile;
  manager->count = 0;
  if (manager->tableFile) {
    VARC_ReadWholeMember(archive, 0, manager->tableFile);
    u32 count = 0;
    if (size >= TABLE_HEADER) std::memcpy(&count, manager->table, sizeof count);
    // Whole rows that fit behind the header. If the count says 5 but the member holds 2 rows, 2
    // are used.
    const u32 rows = size >= TABLE_HEADER ? (size - TABLE_HEADER) / (u32)sizeof(FieldTextureAnimation) : 0;
    manager->count = count < rows ? count : rows;
  }
  for (u32 i = 0; i < manager->count; i++) Take(manager, archive, mapTexture, i);
  VARC_dtor(archive);
  u32 taken = 0;
  // Counts the filled slots, including any that were filled before this call.
  for (const FieldTextureAnimationSlot &slot : manager->slots) taken += slot.animationFile != nullptr;
  return taken;
}

// Releases nothing: it moves each filled slot on by one step and may request a VRAM transfer for
// it.
void TextureResourceManager_Free(FieldTextureResourceManager *manager) {
  if (!manager) return;
  for (FieldTextureAnimationSlot &slot : manager->slots)
    if (slot.animationFile && slot.entry) Step(&slot);
}

void TextureResourceManager_FreeSlot(FieldTextureResourceManager *manager, u32 index) {
  if (!manager || index >= FIELD_TEXTURE_ANIMATION_SLOTS) return;
  FieldTextureAnimationSlot *slot = &manager->slots[index];
  if (slot->animationFile) Heap_Free(slot->animationFile);
  // Clearing the slot makes it free again and drops its pointer into the table.
  ClearSlot(slot);
}

// Leaves the manager empty but alive, so it can be loaded again.
void TextureResourceManager_FreeAllSlots(FieldTextureResourceManager *manager) {
  if (!manager) return;
  for (u32 i = 0; i < FIELD_TEXTURE_ANIMATION_SLOTS; i++) TextureResourceManager_FreeSlot(manager, i);
  if (manager->tableFile) Heap_Free(manager->tableFile);
  manager->tableFile = nullptr;
  manager->table = nullptr;
  manager->count = 0;
}

void TextureResourceManager_Destroy(FieldTextureResourceManager *manager) {
  if (manager) Heap_Free(manager);
}

}  // namespace QZ_NS
