// The raw managers own the blocks they are given: freeing an entry frees
// its data. Misuse stops at the check and changes nothing.
#include "e/gfx_raw_res.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g3d/g3d_draw.h"
#include "gfd/gfd_vram.h"
#include "os/os_init.h"

#include "e/heap.h"
#include "e/main.h"
#include "e/qjx_3d_render.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// A bit tested in a texture block's plttFlag; when it is set, the palette VRAM request passes TRUE
// as its second argument.
enum : u32 { FOUR_COLOR_PALETTES = 0x8000 };

// An id of -1 is what marks an entry as free, so -1 can't be used as a real id.
void ClearRaw(QJX2dGfxRawResObj *obj) {
  obj->id = -1;
  obj->data = nullptr;
}

// The size is the 32-bit value at byte 8 of the file. Copying the bytes out lets the file sit at
// any alignment.
u32 FileSize(const void *file) {
  u32 size;
  std::memcpy(&size, static_cast<const u8 *>(file) + 8, sizeof size);
  return size;
}

} // namespace

// ---------------------------------------------------------------- 2D

QJX2dGfxRawResMan *QJX2dGfxRawResMan_Create(s32 capacity, u32 heapId) {
  QJX2dGfxRawResMan *m = static_cast<QJX2dGfxRawResMan *>(Heap_Alloc(heapId, sizeof(QJX2dGfxRawResMan)));
  // A zero or negative capacity still gives a working manager, with no entries and a null objs.
  const u32 count = capacity > 0 ? (u32)capacity : 0;
  QJX2dGfxRawResObj *objs =
      m && count ? static_cast<QJX2dGfxRawResObj *>(Heap_Alloc(heapId, count * sizeof(QJX2dGfxRawResObj))) : nullptr;
  if (!m || (count && !objs)) {
    QJX_AssertFail();
    // Only the manager can be held at this point, because getting here means the array is null.
    if (m) Heap_Free(m);
    return nullptr;
  }
  m->objs = objs;
  m->count = (s32)count;
  m->numUsed = 0;
  for (u32 i = 0; i < count; i++) ClearRaw(&objs[i]);
  return m;
}

void QJX2dGfxRawResObj_Destroy(QJX2dGfxRawResMan *manager) {
  if (!manager) {
    QJX_AssertFail();
    return;
  }
  // The entries go first, because freeing them walks the array that is released next.
  QJX2dGfxRawResMan_FreeAllObjs(manager);
  if (manager->objs) Heap_Free(manager->objs);
  Heap_Free(manager);
}

void QJX2dGfxRawResMan_FreeAllObjs(QJX2dGfxRawResMan *manager) {
  if (!manager) {
    QJX_AssertFail();
    return;
  }
  // Free entries are skipped, since FreeObj would lower numUsed for them too.
  for (s32 i = 0; i < manager->count; i++)
    if (manager->objs[i].id != -1) QJX2dGfxRawResMan_FreeObj(manager, &manager->objs[i]);
}

// A linear search by id. Asking for -1 finds the first free entry, which is how AllocObj gets its
// slot.
QJX2dGfxRawResObj *QJX2dGfxRawResMan_GetObjById(QJX2dGfxRawResMan *manager, s32 id) {
  if (!manager) {
    QJX_AssertFail();
    return nullptr;
  }
  for (s32 i = 0; i < manager->count; i++)
    if (manager->objs[i].id == id) return &manager->objs[i];
  return nullptr;
}

BOOL QJX2dGfxRawResMan_DoesNotHaveObjWithId(QJX2dGfxRawResMan *manager, s32 id) {
  return QJX2dGfxRawResMan_GetObjById(manager, id) ? FALSE : TRUE;
}

// The manager takes over the data only on success. When this returns null the block still belongs
// to the caller, who must free it or keep it. Null data is accepted and gives an entry that is in
// use but empty.
QJX2dGfxRawResObj *QJX2dGfxRawResMan_AllocObj(QJX2dGfxRawResMan *manager, void *data, s32 id) {
  if (!manager || id == -1 || !QJX2dGfxRawResMan_DoesNotHaveObjWithId(manager, id)) {
    QJX_AssertFail();
    return nullptr;
  }
  QJX2dGfxRawResObj *obj = QJX2dGfxRawResMan_GetObjById(manager, -1);
  if (!obj) {
    QJX_AssertFail();
    return nullptr;
  }
  obj->data = data;
  obj->id = id;
  manager->numUsed++;
  return obj;
}

QJX2dGfxRawResObj *QJX2dGfxRawResMan_ReadAndAllocObj(QJX2dGfxRawResMan *manager, const char *path, s32 id,
                                                     u32 heapId) {
  void *data = path ? Sys_AllocAndReadFile(heapId, path) : nullptr;
  if (!data) {
    QJX_AssertFail();
    return nullptr;
  }
  QJX2dGfxRawResObj *obj = QJX2dGfxRawResMan_AllocObj(manager, data, id);
  // A refused id or a full manager leaves the block with this function, so it is freed here.
  if (!obj) Heap_Free(data);
  return obj;
}

// The entry must belong to this manager and be in use: numUsed drops by one whatever the entry
// held.
void QJX2dGfxRawResMan_FreeObj(QJX2dGfxRawResMan *manager, QJX2dGfxRawResObj *obj) {
  if (!manager || !obj) {
    QJX_AssertFail();
    return;
  }
  if (obj->data) Heap_Free(obj->data);
  ClearRaw(obj);
  manager->numUsed--;
}

void *QJX2dGfxRawResObj_GetData(QJX2dGfxRawResObj *obj) {
  if (!obj) {
    QJX_AssertFail();
    return nullptr;
  }
  return obj->data;
}

// The old block is freed before the new one is stored, so the two must not be the same block. The
// id and the manager's numUsed stay as they are, and null data leaves the entry in use without a
// block.
void QJX2dGfxRawResObj_ReplaceData(QJX2dGfxRawResObj *obj, void *data) {
  if (!obj) {
    QJX_AssertFail();
    return;
  }
  if (obj->data) Heap_Free(obj->data);
  obj->data = data;
}

// A null object gives -1, the same value a free entry holds.
s32 Get2DGfxRawResObjId(QJX2dGfxRawResObj *obj) {
  if (!obj) {
    QJX_AssertFail();
    return -1;
  }
  return obj->id;
}

// ---------------------------------------------------------------- 3D

namespace {

// Zeroing leaves raw null, which marks the 3D object as free, and the three VRAM keys at 0, which
// means nothing is reserved.
void Clear3d(QJX_3DGfxResObj *obj) { std::memset(obj, 0, sizeof *obj); }

void Free3d(QJX3dGfxRawResMan *manager, QJX_3DGfxResObj *obj) {
  // fullFile is a block of its own only for split objects. Otherwise the raw entry owns the single
  // file, and freeing the entry below releases it.
  if (obj->split && !obj->fileReleased && obj->fullFile) Heap_Free(obj->fullFile);
  obj->fullFile = nullptr;
  obj->split = 0;
  QJX2dGfxRawResMan_FreeObj(manager->rawMan, obj->raw);
  // A key of 0 was never reserved and is skipped. A non-zero result from a free call counts as a
  // failure.
  if (obj->texKey && QVS_GfdFreeTexVram(obj->texKey) != 0) QJX_AssertFail();
  if (obj->tex4x4Key && QVS_GfdFreeTexVram(obj->tex4x4Key) != 0) QJX_AssertFail();
  if (obj->plttKey && QVS_GfdFreePlttVram(obj->plttKey) != 0) QJX_AssertFail();
  // This comes last because the keys and the raw entry are read from the object above.
  Clear3d(obj);
}

} // namespace

QJX3dGfxRawResMan *QJX3dGfxRawResMan_Create(s32 capacity, u32 heapId) {
  QJX3dGfxRawResMan *m = static_cast<QJX3dGfxRawResMan *>(Heap_Alloc(heapId, sizeof(QJX3dGfxRawResMan)));
  if (!m) {
    QJX_AssertFail();
    return nullptr;
  }
  const u32 count = capacity > 0 ? (u32)capacity : 0;
  // The raw manager and objs3d get the same number of entries, which is why the loops over objs3d
  // can run to rawMan->count.
  m->rawMan = QJX2dGfxRawResMan_Create(capacity, heapId);
  m->objs3d = count ? static_cast<QJX_3DGfxResObj *>(Heap_Alloc(heapId, count * sizeof(QJX_3DGfxResObj))) : nullptr;
  if (!m->rawMan || (count && !m->objs3d)) {
    QJX_AssertFail();
    // Either allocation may have worked without the other, so each is tested before it is
    // released.
    if (m->rawMan) QJX2dGfxRawResObj_Destroy(m->rawMan);
    if (m->objs3d) Heap_Free(m->objs3d);
    Heap_Free(m);
    return nullptr;
  }
  for (u32 i = 0; i < count; i++) Clear3d(&m->objs3d[i]);
  return m;
}

void QJX3dGfxRawResMan_Destroy(QJX3dGfxRawResMan *manager) {
  if (!manager) {
    QJX_AssertFail();
    return;
  }
  // The 3D objects must go before the raw manager, since freeing one hands its entry back to that
  // manager.
  QJX3dGfxRawResMan_FreeAllObjs(manager);
  QJX2dGfxRawResObj_Destroy(manager->rawMan);
  if (manager->objs3d) Heap_Free(manager->objs3d);
  Heap_Free(manager);
}

void QJX3dGfxRawResMan_FreeAllObjs(QJX3dGfxRawResMan *manager) {
  if (!manager) {
    QJX_AssertFail();
    return;
  }
  for (s32 i = 0; i < manager->rawMan->count; i++)
    if (manager->objs3d[i].raw) Free3d(manager, &manager->objs3d[i]);
}

BOOL QJX3dGfxRawResMan_DoesNotHaveObjWithId(QJX3dGfxRawResMan *manager, s32 id) {
  if (!manager) {
    QJX_AssertFail();
    return FALSE;
  }
  return QJX2dGfxRawResMan_DoesNotHaveObjWithId(manager->rawMan, id);
}

// With split set, the raw entry keeps a copy of the file up to its texture data, and fullFile
// keeps the whole file until the textures are loaded. Without it, the raw entry keeps the file
// itself. When this returns null, the file still belongs to the caller.
QJX_3DGfxResObj *QJX3dGfxRawResMan_AllocObj(QJX3dGfxRawResMan *manager, void *file, s32 id, u16 split, u32 heapId) {
  if (!manager || !file) {
    QJX_AssertFail();
    return nullptr;
  }
  QJX_3DGfxResObj *obj = nullptr;
  for (s32 i = 0; i < manager->rawMan->count && !obj; i++)
    if (!manager->objs3d[i].raw) obj = &manager->objs3d[i];
  if (!obj) {
    QJX_AssertFail();
    return nullptr;
  }
  void *kept = file;
  if (split) {
    // A size of 0 means no texture block was found, so such a file can't be added as split.
    const u32 size = G3dResFileHeader_GetSizeWithoutTex(file);
    kept = size ? Heap_Alloc(heapId, size) : nullptr;
    if (!kept) {
      QJX_AssertFail();
      return nullptr;
    }
    std::memcpy(kept, file, size);
  }
  QJX2dGfxRawResObj *raw = QJX2dGfxRawResMan_AllocObj(manager->rawMan, kept, id);
  if (!raw) {
    // An id that is -1 or already taken is refused only by the raw manager, after the copy was
    // made, so the copy is undone here.
    if (split) Heap_Free(kept);
    return nullptr;
  }
  Clear3d(obj);
  obj->split = split ? 1 : 0;
  // Setting fullFile only for split objects keeps Free3d from freeing one block twice.
  obj->fullFile = split ? file : nullptr;
  obj->raw = raw;
  return obj;
}

QJX_3DGfxResObj *QJX3dGfxRawResMan_AllocObjAndKeys(QJX3dGfxRawResMan *manager, void *file, s32 id, u16 split,
                                                   u32 heapId) {
  QJX_3DGfxResObj *obj = QJX3dGfxRawResMan_AllocObj(manager, file, id, split, heapId);
  if (obj) QJX3dGfxRawResObj_AllocVramAndGetKeys(obj);
  return obj;
}

G3dTextureBlock *QJX3dGfxRawResObj_GetTex(QJX_3DGfxResObj *obj) {
  if (!obj || !obj->raw) {
    QJX_AssertFail();
    return nullptr;
  }
  // While a split object has its full file, the textures are taken from there, because the copy
  // ends before the texture data.
  const void *file = obj->split && obj->fullFile ? obj->fullFile : obj->raw->data;
  return file ? QVS_G3dGetTex(static_cast<const G3dRes *>(file)) : nullptr;
}

void QJX3dGfxRawResObj_AllocVramAndGetKeys(QJX_3DGfxResObj *obj) {
  // A palette key shows that VRAM is already reserved. Reserving again would overwrite keys that
  // Free3d needs to give the VRAM back.
  if (!obj || obj->fileReleased || obj->plttKey) {
    QJX_AssertFail();
    return;
  }
  G3dTextureBlock *tex = QJX3dGfxRawResObj_GetTex(obj);
  if (!tex) return;
  const u32 texSize = QVS_G3dTexGetRequiredSize(tex), tex4x4Size = QVS_G3dTex4x4GetRequiredSize(tex);
  const u32 plttSize = QVS_G3dPlttGetRequiredSize(tex);
  // A part with size 0 reserves nothing and its key stays 0.
  if (texSize) obj->texKey = QVS_GfdAllocTexVram(texSize, FALSE, 0);
  if (tex4x4Size) obj->tex4x4Key = QVS_GfdAllocTexVram(tex4x4Size, TRUE, 0);
  if (plttSize) obj->plttKey = QVS_GfdAllocPlttVram(plttSize, (tex->plttFlag & FOUR_COLOR_PALETTES) ? TRUE : FALSE, 0);
}

QJX_3DGfxResObj *QJX3dGfxRawResMan_GetObjById(QJX3dGfxRawResMan *manager, s32 id) {
  if (!manager) {
    QJX_AssertFail();
    return nullptr;
  }
  for (s32 i = 0; i < manager->rawMan->count; i++)
    if (manager->objs3d[i].raw && manager->objs3d[i].raw->id == id) return &manager->objs3d[i];
  return nullptr;
}

void QJX3dGfxRawResMan_FreeObjById(QJX3dGfxRawResMan *manager, s32 id) {
  QJX_3DGfxResObj *obj = QJX3dGfxRawResMan_GetObjById(manager, id);
  if (!obj) {
    QJX_AssertFail();
    return;
  }
  Free3d(manager, obj);
}

void QJX3dGfxRawResObj_LoadTex(QJX_3DGfxResObj *obj) {
  if (!obj || obj->fileReleased || obj->plttKey == 0) {
    QJX_AssertFail();
    return;
  }
  G3dTextureBlock *tex = QJX3dGfxRawResObj_GetTex(obj);
  if (!tex) return;
  // The keys are written into the block first, then the block is flushed from the cache, and only
  // then do the two loads read it.
  QVS_G3dTexSetTexKey(tex, obj->texKey, obj->tex4x4Key);
  QVS_G3dPlttSetPlttKey(tex, obj->plttKey);
  u32 blockSize;
  // The 32-bit value at byte 4 of the texture block is used as the length to flush.
  std::memcpy(&blockSize, reinterpret_cast<const u8 *>(tex) + 4, sizeof blockSize);
  DC_FlushRange(tex, blockSize);
  QJX3dRender_LoadTexture(tex, TRUE);
  QJX3dRender_LoadPalette(tex, TRUE);
}

void QJX3dGfxRawResMan_LoadObjTexById(QJX3dGfxRawResMan *manager, s32 id) {
  QJX3dGfxRawResObj_LoadTex(QJX3dGfxRawResMan_GetObjById(manager, id));
}

// Call this after LoadTex, since the texture data exists only in the full file. The VRAM stays
// reserved and the object keeps its keys until Free3d; only the file's memory is given back.
void QJX3dGfxRawResObj_FreeVramAndSecondaryHeader(QJX_3DGfxResObj *obj) {
  if (!obj || !obj->split || obj->fileReleased || !obj->fullFile) {
    QJX_AssertFail();
    return;
  }
  G3dTextureBlock *full = QVS_G3dGetTex(static_cast<const G3dRes *>(obj->fullFile));
  G3dTextureBlock *copy = obj->raw->data ? QVS_G3dGetTex(static_cast<const G3dRes *>(obj->raw->data)) : nullptr;
  if (full && copy) {
    // The keys move from the full file's block to the copy's block, which stays in use after the
    // full file is gone.
    u32 texKey = 0, tex4x4Key = 0;
    QVS_G3dTexReleaseTexKey(full, &texKey, &tex4x4Key);
    const u32 plttKey = QVS_G3dPlttReleasePlttKey(full);
    QVS_G3dTexSetTexKey(copy, texKey, tex4x4Key);
    QVS_G3dPlttSetPlttKey(copy, plttKey);
  }
  Heap_Free(obj->fullFile);
  obj->fullFile = nullptr;
  // From here on, AllocVramAndGetKeys and LoadTex refuse the object.
  obj->fileReleased = 1;
}

void QJX3dGfxRawResMan_FreeObjVramAndSecondaryHeaderById(QJX3dGfxRawResMan *manager, s32 id) {
  QJX3dGfxRawResObj_FreeVramAndSecondaryHeader(QJX3dGfxRawResMan_GetObjById(manager, id));
}

u32 QJX3dGfxRawResObj_GetTexKey(QJX_3DGfxResObj *obj) { return obj ? obj->texKey : 0; }
u32 QJX3dGfxRawResObj_GetTex4x4Key(QJX_3DGfxResObj *obj) { return obj ? obj->tex4x4Key : 0; }
u32 QJX3dGfxRawResObj_GetPlttKey(QJX_3DGfxResObj *obj) { return obj ? obj->plttKey : 0; }

u32 G3dResFileHeader_GetSizeWithoutTex(const void *file) {
  const G3dTextureBlock *tex = file ? QVS_G3dGetTex(static_cast<const G3dRes *>(file)) : nullptr;
  if (!tex) {
    QJX_AssertFail();
    return 0;
  }
  // The kept part runs up to the texture data: a block at 0x1000 with ofsTex 0x200 gives 0x1200
  // bytes, or 0x1100 if the file's size field says 0x1100. The 64-bit sum can't wrap before that
  // comparison.
  const u64 size = (u64)(reinterpret_cast<const u8 *>(tex) - static_cast<const u8 *>(file)) + tex->ofsTex;
  // Never more than the file holds.
  return size <= FileSize(file) ? (u32)size : FileSize(file);
}

} // namespace QZ_NS
