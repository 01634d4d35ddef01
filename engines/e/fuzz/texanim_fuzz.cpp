// Fuzz entry of the map's texture animations: the input is archive 139
// (the list, then each entry's frame file), loaded against member 1's
// textures as the map's set and stepped through 40 frames. Whatever it holds,
// at most 16 entries animate, every copy is queued from inside its own
// frame file, and heap 4 gets every block back.
#include <cstdint>
#include <cstring>

#include "fnd/fnd_reslen.h"
#include "g3d/g3d_res.h"
#include "gx/gx_queue.h"

#include "e/field_map.h"
#include "e/field_texture_manager.h"
#include "e/heap.h"
#include "e/varc.h"
#include "e/vram_transfer.h"
#include "e_fuzz.h"

using namespace QZ_NS;

namespace {
enum : u32 { HEAP = 0, TASKS = 64, STEPS = 40 };

// A slot without a frame file matches nothing. The start is checked against the file's end before
// the subtraction, so the bytes left can't wrap. In a 0x100-byte file, a 0x40-byte copy from
// offset 0xC0 just fits and one from 0xC4 does not. The length must also equal the slot's own
// size.
bool FromItsFile(const FieldTextureManager *m, const GfdVramTransferTask &t) {
  for (const FieldTextureSlot &s : m->slots) {
    const u8 *lo = static_cast<const u8 *>(s.frameFile), *p = static_cast<const u8 *>(t.pSrc);
    if (lo && p >= lo && p <= lo + s.frameFileSize && t.szByte <= (u64)(lo + s.frameFileSize - p) && t.szByte == s.size)
      return true;
  }
  return false;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  efuzz::StartOnce("texanim_fuzz", "qz_e_texanim_fuzz", ARCHIVE_TEXTURE_ANIMATIONS, 0x200000);
  FS_PortCloseAll();
  if (size > 0x40000 || !romfix::WriteFile("input.varc", romfix::Bytes(data, data + size))) return 0;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP);
  if (!Heap_Create(HEAP, HEAP_FIELD_MAP, 0x100000)) efuzz::Stop("texanim_fuzz", "no field map heap");
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);

  VARC *archive = VARC_New(ARCHIVE_TEXTURE_ANIMATIONS, HEAP_FIELD_MAP);
  // Member 1 exists only from a count of two up; otherwise the size stays 0, no set is read and
  // the manager is loaded with a null texture block.
  const u32 setSize = archive && VARC_GetFileCount(archive) > 1 ? VARC_GetMemberSize(archive, 1) : 0;
  void *setFile = setSize >= 16 ? VARC_AllocAndReadWholeMember(archive, 1, HEAP_FIELD_MAP) : nullptr;
  if (archive) VARC_Delete(archive);
  G3dTextureBlock *mapTexture = nullptr;
  if (setFile) {
    QVS_ResSetLength(setFile, setSize, "the texture set");
    mapTexture = QVS_G3dGetTex(static_cast<const G3dRes *>(setFile));
  }

  static GfdVramTransferTask tasks[TASKS];
  QJX_CreateVramTransferManager(TASKS, HEAP);
  QVS_GfdInitVramTransferManager(tasks, TASKS);
  FieldTextureManager *m = FieldTextureManager_Init();
  if (FieldTextureManager_LoadTexture(m, mapTexture) > FIELD_TEXTURE_SLOTS) efuzz::Stop("texanim_fuzz", "past 16 slots");
  for (u32 step = 0; step < STEPS; step++) {
    // Cleared each step, so a non-null source marks a copy queued by this step alone.
    std::memset(tasks, 0, sizeof tasks);
    // Despite its name, this call steps the animations and queues their copies; the slots are
    // given up after the loop.
    FieldTextureManager_Free(m);
    for (const GfdVramTransferTask &t : tasks)
      if (t.pSrc && !FromItsFile(m, t)) efuzz::Stop("texanim_fuzz", "a copy from outside its frame file");
    // Without emptying the queue, 16 slots queuing one copy each would fill its 64 entries in four
    // steps.
    QVS_GfdClearVramTransferManagerTask();
  }
  FieldTextureManager_FreeAllSlots(m);
  FieldTextureManager_Destroy(m);
  QJX_DestroyVramTransferManager();
  if (setFile) Heap_Free(setFile);
  // Compared before the heap is destroyed, since its destruction would hide a block left inside.
  if (HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP) != fieldFree) efuzz::Stop("texanim_fuzz", "heap 4 kept a block");
  Heap_Destroy(HEAP_FIELD_MAP);
  if (HeapExp_FndGetTotalFreeSize(HEAP) != free) efuzz::Stop("texanim_fuzz", "a block was kept");
  return 0;
}
