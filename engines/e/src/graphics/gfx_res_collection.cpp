// Resources stay in their files: an object keeps the file (through its raw
// entry) and pointers into it that the middleware's unpacking set. A file
// that doesn't unpack as its kind is not kept.
#include "e/gfx_res_collection.h"

#include <cstdint>
#include <cstring>

#include "base/machine_mem.h"

#include "e/gfx_loader.h"
#include "e/heap.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// charData points into the file that the raw entry owns, so it is valid only as long as that file
// is. The record itself is a separate heap block.
struct CharExtra {
  G2dCharacterData *charData;
  u32 vramType;
};

// vramType and plttNum are kept as the caller gave them, so that Replace can pass them on to the
// new file's record.
struct PlttExtra {
  G2dPaletteData *plttData;
  u32 vramType;
  u32 plttNum;
};

// One record serves the cell, animation, multi-cell and multi-animation kinds. The object's type
// tells what bank really points to.
struct BankExtra {
  void *bank;
};

// Each entry in the list data is six 32-bit values, 6 * 4 = 24 bytes.
enum : u32 { LIST_ENTRY_BYTES = 24 };

// An object with a null raw is free. The result is null when the collection is full.
QJX2DGfxResObj *FreeObj(SpriteResourceCollection *c) {
  for (s32 i = 0; i < c->count; i++)
    if (!c->objs[i].raw) return &c->objs[i];
  return nullptr;
}

// The unpacked data of `type` in the file, as the extra record; null when
// the file isn't one.
void *BuildExtra(void *file, u32 type, u32 extra0, u32 extra1, u32 heapId) {
  // Only characters use extra0, and only palettes use both extra values. The returned record is a
  // heap block the caller must free. Null means the file didn't unpack as this kind or the heap
  // had no room.
  switch (type) {
  case GFX_RES_CHAR: {
    G2dCharacterData *data = nullptr;
    // Unpacking is tried before the record is allocated, so a wrong file leaves nothing to clean
    // up.
    if (!QjxGfxLoader_UnpackedChars(file, &data) || !data) return nullptr;
    CharExtra *e = static_cast<CharExtra *>(Heap_Alloc(heapId, sizeof(CharExtra)));
    if (e) *e = {data, extra0};
    return e;
  }
  case GFX_RES_PLTT: {
    G2dPaletteData *data = nullptr;
    if (!QjxGfxLoader_UnpackedPalette(file, &data) || !data) return nullptr;
    PlttExtra *e = static_cast<PlttExtra *>(Heap_Alloc(heapId, sizeof(PlttExtra)));
    if (e) *e = {data, extra0, extra1};
    return e;
  }
  default: {
    void *bank = nullptr;
    BOOL ok = FALSE;
    // The bank kinds differ only in the unpack call, which fills the same untyped pointer. A type
    // outside these leaves ok FALSE and ends as null.
    switch (type) {
    case GFX_RES_CELL: ok = QVS_G2dGetUnpackedCellBank(file, reinterpret_cast<G2dCellDataBank **>(&bank)); break;
    case GFX_RES_ANIM: ok = QVS_G2dGetUnpackedAnimBank(file, reinterpret_cast<G2dAnimBank **>(&bank)); break;
    case GFX_RES_MULTI_CELL:
      ok = QVS_G2dGetUnpackedMultiCellBank(file, reinterpret_cast<G2dMultiCellDataBank **>(&bank));
      break;
    case GFX_RES_MULTI_ANIM: ok = QVS_G2dGetUnpackedMCAnimBank(file, reinterpret_cast<G2dAnimBank **>(&bank)); break;
    default: break;
    }
    if (!ok || !bank) return nullptr;
    BankExtra *e = static_cast<BankExtra *>(Heap_Alloc(heapId, sizeof(BankExtra)));
    if (e) e->bank = bank;
    return e;
  }
  }
}

// Registers a loaded file in `obj` (a free object of the collection).
QJX2DGfxResObj *Register(SpriteResourceCollection *c, QJX2DGfxResObj *obj, void *file, s32 resId, u32 type,
                         u32 extra0, u32 extra1, u32 heapId) {
  if (!file) {
    QJX_AssertFail();
    return nullptr;
  }
  // This function owns the file from here on. Until the raw entry exists, a failure must free the
  // file directly; afterwards, freeing the entry frees the file too, and a second free would be
  // wrong.
  QJX2dGfxRawResObj *raw = QJX2dGfxRawResMan_AllocObj(c->rawMan, file, resId);
  if (!raw) {
    Heap_Free(file);
    return nullptr;
  }
  void *extra = BuildExtra(file, type, extra0, extra1, heapId);
  if (!extra) {
    QJX_AssertFail();
    QJX2dGfxRawResMan_FreeObj(c->rawMan, raw);
    return nullptr;
  }
  // The object is filled in only after every step has worked, so after a failure it is still free.
  obj->raw = raw;
  obj->type = type;
  obj->extra = extra;
  c->numUsed++;
  return obj;
}

// Finds a slot, loads the file and registers it. A non-null `into` is refilled instead of
// searching for a free object, which Replace uses to keep the caller's pointer valid. A non-null
// varc is read directly and archiveId is ignored; otherwise the archive is chosen by archiveId.
QJX2DGfxResObj *Add(SpriteResourceCollection *c, QJX2DGfxResObj *into, u32 archiveId, VARC *varc, u32 member,
                    BOOL compressed, s32 resId, u32 type, u32 extra0, u32 extra1, u32 heapId, BOOL atEnd) {
  if (!c) {
    QJX_AssertFail();
    return nullptr;
  }
  // The slot is settled before loading, so a full collection is refused without reading the file.
  QJX2DGfxResObj *obj = into ? into : FreeObj(c);
  if (!obj) {
    QJX_AssertFail();
    return nullptr;
  }
  void *file = varc ? QjxGfxLoader_LoadFromOpenVarc(varc, member, compressed, heapId, atEnd)
                    : QjxGfxLoader_LoadFromVarc(archiveId, member, compressed, heapId, atEnd);
  return Register(c, obj, file, resId, type, extra0, extra1, heapId);
}

// A null collection fails the same way as one of another kind.
bool KindIs(SpriteResourceCollection *c, u32 type) {
  if (c && c->type == type) return true;
  QJX_AssertFail();
  return false;
}

// The record is untyped, so the object's type is compared before the cast. T must be the record
// that BuildExtra makes for that type.
template <typename T>
T *ExtraOf(QJX2DGfxResObj *obj, u32 type) {
  if (!obj || obj->type != type || !obj->extra) {
    QJX_AssertFail();
    return nullptr;
  }
  return static_cast<T *>(obj->extra);
}

void *BankOf(QJX2DGfxResObj *obj, u32 type) {
  BankExtra *e = ExtraOf<BankExtra>(obj, type);
  return e ? e->bank : nullptr;
}

// Swaps the file behind an object while its address and id stay the same. Pointers that were taken
// into the old file are no longer valid afterwards.
void Replace(SpriteResourceCollection *c, QJX2DGfxResObj *obj, u32 type, u32 archiveId, VARC *varc, u32 member,
             BOOL compressed, u32 heapId) {
  if (!c || !obj || c->type != type || obj->type != type || !obj->raw || !obj->extra) {
    QJX_AssertFail();
    return;
  }
  // The id and the extra values are read first, because destroying the object frees the records
  // that hold them.
  const s32 id = obj->raw->id;
  const u32 vramType = QJX2DGfxResObj_GetLoadAddress(obj), plttNum = QJX2DGfxResObj_GetPlttNum(obj);
  // The old entry has to go before Add runs: the id is still taken until then, and the raw manager
  // refuses duplicates. It also means the two files needn't be in the heap together. If the new
  // file can't be added, the object is left free.
  DestroySingle2DGfxResObj(c, obj);
  Add(c, obj, archiveId, varc, member, compressed, id, type, vramType, plttNum, heapId, FALSE);
}

// Builds the value from little-endian bytes, so it works at any alignment: 2C 01 00 00 gives
// 0x12C, or 300. The shifts are done unsigned so that a high top byte doesn't shift into a sign
// bit.
s32 ReadS32(const u8 *p) { return (s32)((u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24); }

// The bounds check shared by the index getters below; each of them turns a null result into its
// own default.
const QJX2DGfxResListEntry *EntryAt(const QJX2DGfxResHeader *h, s32 index) {
  if (!h || index < 0 || index >= h->count || !h->entries) {
    QJX_AssertFail();
    return nullptr;
  }
  return &h->entries[index];
}

} // namespace

SpriteResourceCollection *Create2DGfxResObjMan(s32 capacity, u32 type, u32 heapId) {
  SpriteResourceCollection *c =
      static_cast<SpriteResourceCollection *>(Heap_Alloc(heapId, sizeof(SpriteResourceCollection)));
  if (!c) {
    QJX_AssertFail();
    return nullptr;
  }
  // A zero or negative capacity gives a valid collection that can hold nothing.
  const u32 count = capacity > 0 ? (u32)capacity : 0;
  c->rawMan = QJX2dGfxRawResMan_Create((s32)count, heapId);
  c->objs = count ? static_cast<QJX2DGfxResObj *>(Heap_Alloc(heapId, count * sizeof(QJX2DGfxResObj))) : nullptr;
  if (!c->rawMan || (count && !c->objs)) {
    // Whichever of the two allocations succeeded is released, then the collection itself.
    QJX_AssertFail();
    if (c->rawMan) QJX2dGfxRawResObj_Destroy(c->rawMan);
    if (c->objs) Heap_Free(c->objs);
    Heap_Free(c);
    return nullptr;
  }
  // Zeroed objects have a null raw, which is what FreeObj looks for.
  if (count) std::memset(c->objs, 0, count * sizeof(QJX2DGfxResObj));
  c->count = (s32)count;
  c->numUsed = 0;
  c->type = type;
  return c;
}

void Destroy2DGfxResObjMan(SpriteResourceCollection *collection) {
  if (!collection) {
    QJX_AssertFail();
    return;
  }
  // The objects must be destroyed one by one before the raw manager, which knows the files but not
  // the extra records.
  for (s32 i = 0; i < collection->count; i++)
    if (collection->objs[i].raw) DestroySingle2DGfxResObj(collection, &collection->objs[i]);
  QJX2dGfxRawResObj_Destroy(collection->rawMan);
  if (collection->objs) Heap_Free(collection->objs);
  Heap_Free(collection);
}

QJX2DGfxResObj *AddCharResObjFromVarc(SpriteResourceCollection *collection, u32 archiveId, u32 member,
                                      BOOL compressed, s32 resId, u32 vramType, u32 heapId) {
  // The collection must have been created for characters; otherwise nothing is loaded.
  if (!KindIs(collection, GFX_RES_CHAR)) return nullptr;
  return Add(collection, nullptr, archiveId, nullptr, member, compressed, resId, GFX_RES_CHAR, vramType, 0, heapId,
             FALSE);
}

QJX2DGfxResObj *AddPlttResObjFromVarc(SpriteResourceCollection *collection, u32 archiveId, u32 member,
                                      BOOL compressed, s32 resId, u32 vramType, u32 plttNum, u32 heapId) {
  if (!KindIs(collection, GFX_RES_PLTT)) return nullptr;
  return Add(collection, nullptr, archiveId, nullptr, member, compressed, resId, GFX_RES_PLTT, vramType, plttNum,
             heapId, FALSE);
}

QJX2DGfxResObj *AddCellOrAnimResObjFromVarc(SpriteResourceCollection *collection, u32 archiveId, u32 member,
                                            BOOL compressed, s32 resId, u32 resType, u32 heapId) {
  // resType must lie from GFX_RES_CELL up to, but not including, GFX_RES_TYPES. Characters and
  // palettes have their own calls because they carry extra values, which are passed as 0 here.
  if (resType < GFX_RES_CELL || resType >= GFX_RES_TYPES) {
    QJX_AssertFail();
    return nullptr;
  }
  return Add(collection, nullptr, archiveId, nullptr, member, compressed, resId, resType, 0, 0, heapId, FALSE);
}

QJX2DGfxResObj *AddCharResObjFromOpenVarc(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                          BOOL compressed, s32 resId, u32 vramType, u32 heapId) {
  return AddCharResObjFromOpenVarcWithAtEndFlag(collection, varc, member, compressed, resId, vramType, heapId, FALSE);
}

QJX2DGfxResObj *AddPlttResObjFromOpenVarc(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                          BOOL compressed, s32 resId, u32 vramType, u32 plttNum, u32 heapId) {
  return AddPlttResObjFromOpenVarcWithAtEndFlag(collection, varc, member, compressed, resId, vramType, plttNum, heapId,
                                                FALSE);
}

QJX2DGfxResObj *AddCellOrAnimResObjFromOpenVarc(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                                BOOL compressed, s32 resId, u32 resType, u32 heapId) {
  // varc is tested here because Add takes a null one as a request to load by archive id, and would
  // then read from archive 0.
  if (!varc || resType < GFX_RES_CELL || resType >= GFX_RES_TYPES) {
    QJX_AssertFail();
    return nullptr;
  }
  return Add(collection, nullptr, 0, varc, member, compressed, resId, resType, 0, 0, heapId, FALSE);
}

QJX2DGfxResObj *AddCharResObjFromOpenVarcWithAtEndFlag(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                                       BOOL compressed, s32 resId, u32 vramType, u32 heapId,
                                                       BOOL atEnd) {
  // As above, a null varc must not reach Add, where it would select archive 0.
  if (!varc || !KindIs(collection, GFX_RES_CHAR)) return nullptr;
  return Add(collection, nullptr, 0, varc, member, compressed, resId, GFX_RES_CHAR, vramType, 0, heapId, atEnd);
}

QJX2DGfxResObj *AddPlttResObjFromOpenVarcWithAtEndFlag(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                                       BOOL compressed, s32 resId, u32 vramType, u32 plttNum,
                                                       u32 heapId, BOOL atEnd) {
  if (!varc || !KindIs(collection, GFX_RES_PLTT)) return nullptr;
  return Add(collection, nullptr, 0, varc, member, compressed, resId, GFX_RES_PLTT, vramType, plttNum, heapId, atEnd);
}

void ReplaceCharResObjFromVarc(SpriteResourceCollection *collection, QJX2DGfxResObj *obj, u32 archiveId, u32 member,
                               BOOL compressed, u32 heapId) {
  Replace(collection, obj, GFX_RES_CHAR, archiveId, nullptr, member, compressed, heapId);
}

void ReplacePlttResObjFromVarc(SpriteResourceCollection *collection, QJX2DGfxResObj *obj, u32 archiveId, u32 member,
                               BOOL compressed, u32 heapId) {
  Replace(collection, obj, GFX_RES_PLTT, archiveId, nullptr, member, compressed, heapId);
}

void ReplaceCharResObjFromOpenVarc(SpriteResourceCollection *collection, QJX2DGfxResObj *obj, VARC *varc, u32 member,
                                   BOOL compressed, u32 heapId) {
  // Without an open archive nothing happens and the object keeps its current file.
  if (varc) Replace(collection, obj, GFX_RES_CHAR, 0, varc, member, compressed, heapId);
}

void ReplacePlttResObjFromOpenVarc(SpriteResourceCollection *collection, QJX2DGfxResObj *obj, VARC *varc, u32 member,
                                   BOOL compressed, u32 heapId) {
  if (varc) Replace(collection, obj, GFX_RES_PLTT, 0, varc, member, compressed, heapId);
}

// Loads the entries of a header into the collection and, if a list is given, records the new
// objects there. The result is the number of entries in the header, not the number loaded.
s32 LoadAll2DGfxResObjsFromHeader(SpriteResourceCollection *collection, const QJX2DGfxResHeader *header,
                                  QJX2DGfxResObjList *list, u32 heapId) {
  if (!collection || !header) {
    QJX_AssertFail();
    return 0;
  }
  if (header->type != collection->type) {
    QJX_AssertFail();
    return 0;
  }
  for (s32 i = 0; i < header->count; i++) {
    const QJX2DGfxResListEntry &e = header->entries[i];
    // This call gives TRUE when the id is unused, so an id that is already in the collection is
    // skipped and the loop goes on with the next entry.
    if (!QJX2DGfxResObjExistsById(collection, e.resId)) {
      QJX_AssertFail();
      continue;
    }
    // Only a compressed value of exactly 1 asks for decompression.
    QJX2DGfxResObj *obj = Add(collection, nullptr, (u32)e.archiveId, nullptr, (u32)e.member, e.compressed == 1,
                              e.resId, header->type, (u32)e.extra0, (u32)e.extra1, heapId, FALSE);
    // Objects are appended at list->count. When the list is full, later ones are still loaded but
    // are held by the collection alone: five new entries with an empty list of three store three
    // and load five.
    if (obj && list && list->count < list->capacity) list->items[list->count++] = obj;
  }
  return header->count;
}

// Frees the record and the file, and makes the slot free again. The object isn't a heap block of
// its own but part of the collection's array, so pointers to it now refer to a free slot.
void DestroySingle2DGfxResObj(SpriteResourceCollection *collection, QJX2DGfxResObj *obj) {
  if (!collection || !obj || !obj->raw) {
    QJX_AssertFail();
    return;
  }
  // The record points into the file, so it is dropped before the file is.
  if (obj->extra) Heap_Free(obj->extra);
  obj->extra = nullptr;
  QJX2dGfxRawResMan_FreeObj(collection->rawMan, obj->raw);
  // A null raw is what makes the slot available to the next Add.
  obj->raw = nullptr;
  collection->numUsed--;
}

// Drops the file and the record but keeps the raw entry, so the object still counts as used and
// can be found by its id. The data getters then return null and Replace refuses it.
// DestroySingle2DGfxResObj is still needed to free the slot.
void sub_0200A740(QJX2DGfxResObj *obj) {
  if (!obj || !obj->raw) {
    QJX_AssertFail();
    return;
  }
  if (obj->extra) Heap_Free(obj->extra);
  obj->extra = nullptr;
  QJX2dGfxRawResObj_ReplaceData(obj->raw, nullptr);
}

QJX2DGfxResObj *SpriteResourceCollection_Find(SpriteResourceCollection *collection, s32 id) {
  if (!collection) {
    QJX_AssertFail();
    return nullptr;
  }
  // raw is tested first, because free objects have no entry to read an id from.
  for (s32 i = 0; i < collection->count; i++)
    if (collection->objs[i].raw && collection->objs[i].raw->id == id) return &collection->objs[i];
  return nullptr;
}

// TRUE means that no object has this id, so it can be added.
BOOL QJX2DGfxResObjExistsById(SpriteResourceCollection *collection, s32 id) {
  return SpriteResourceCollection_Find(collection, id) ? FALSE : TRUE;
}

s32 QJX2DGfxResObj_GetResID(QJX2DGfxResObj *obj) {
  if (!obj || !obj->raw) {
    QJX_AssertFail();
    return -1;
  }
  // The id is stored only in the raw entry; the object keeps no copy.
  return obj->raw->id;
}

u32 QJX2DGfxResObj_GetResType(QJX2DGfxResObj *obj) {
  if (!obj) {
    QJX_AssertFail();
    return 0;
  }
  return obj->type;
}

// Gives the vramType passed when the resource was added. Other kinds and a missing record give 0
// without an assert, so Replace can call this and GetPlttNum for either of its two kinds.
u32 QJX2DGfxResObj_GetLoadAddress(QJX2DGfxResObj *obj) {
  if (!obj || !obj->extra) return 0;
  if (obj->type == GFX_RES_CHAR) return static_cast<CharExtra *>(obj->extra)->vramType;
  if (obj->type == GFX_RES_PLTT) return static_cast<PlttExtra *>(obj->extra)->vramType;
  return 0;
}

u32 QJX2DGfxResObj_GetPlttNum(QJX2DGfxResObj *obj) {
  return obj && obj->extra && obj->type == GFX_RES_PLTT ? static_cast<PlttExtra *>(obj->extra)->plttNum : 0;
}

// The pointer leads into the loaded file, so it must be fetched again after the object is
// replaced, and not used once the file is dropped.
G2dCharacterData *QJX2DGfxResObj_GetCharDataPtr(QJX2DGfxResObj *obj) {
  CharExtra *e = ExtraOf<CharExtra>(obj, GFX_RES_CHAR);
  return e ? e->charData : nullptr;
}

G2dPaletteData *QJX2DGfxResObj_GetPlttDataPtr(QJX2DGfxResObj *obj) {
  PlttExtra *e = ExtraOf<PlttExtra>(obj, GFX_RES_PLTT);
  return e ? e->plttData : nullptr;
}

// This getter and the three after it differ only in the type they demand; asking for the wrong
// kind asserts and gives null.
G2dCellDataBank *QJX2DGfxResObj_GetCellDataPtr(QJX2DGfxResObj *obj) {
  return static_cast<G2dCellDataBank *>(BankOf(obj, GFX_RES_CELL));
}
G2dAnimBank *QJX2DGfxResObj_GetAnimDataPtr(QJX2DGfxResObj *obj) {
  return static_cast<G2dAnimBank *>(BankOf(obj, GFX_RES_ANIM));
}
G2dMultiCellDataBank *QJX2DGfxResObj_GetMultiCellDataPtr(QJX2DGfxResObj *obj) {
  return static_cast<G2dMultiCellDataBank *>(BankOf(obj, GFX_RES_MULTI_CELL));
}
G2dAnimBank *QJX2DGfxResObj_GetMultiAnimDataPtr(QJX2DGfxResObj *obj) {
  return static_cast<G2dAnimBank *>(BankOf(obj, GFX_RES_MULTI_ANIM));
}

// Puts the object in the first null slot, looking at the whole capacity and not just at count. A
// full list gives FALSE without an assert.
BOOL TryAddSpriteResourceToObjList(QJX2DGfxResObjList *list, QJX2DGfxResObj *obj) {
  if (!list || !obj) return FALSE;
  for (s32 i = 0; i < list->capacity; i++) {
    if (list->items[i]) continue;
    list->items[i] = obj;
    list->count++;
    return TRUE;
  }
  return FALSE;
}

QJX2DGfxResObjList *Create2DGfxResObjList(s32 capacity, u32 heapId) {
  QJX2DGfxResObjList *list = static_cast<QJX2DGfxResObjList *>(Heap_Alloc(heapId, sizeof(QJX2DGfxResObjList)));
  const u32 count = capacity > 0 ? (u32)capacity : 0;
  QJX2DGfxResObj **items =
      list && count ? static_cast<QJX2DGfxResObj **>(Heap_Alloc(heapId, count * sizeof(QJX2DGfxResObj *))) : nullptr;
  // A null array is a failure only when slots were asked for, so a list with capacity 0 can be
  // created.
  if (!list || (count && !items)) {
    QJX_AssertFail();
    if (list) Heap_Free(list);
    return nullptr;
  }
  // Null slots are what TryAddSpriteResourceToObjList takes as empty.
  for (u32 i = 0; i < count; i++) items[i] = nullptr;
  list->items = items;
  list->capacity = (s32)count;
  list->count = 0;
  return list;
}

void Delete2DGfxResObjList(QJX2DGfxResObjList *list) {
  if (!list) {
    QJX_AssertFail();
    return;
  }
  // Only the pointer array goes; the objects belong to their collection and stay loaded.
  if (list->items) Heap_Free(list->items);
  Heap_Free(list);
}

u32 QJX2DGfxResHeader_sizeof(void) { return sizeof(QJX2DGfxResHeader); }

// A plain array step without a bounds check, so the caller must keep the index inside the array.
QJX2DGfxResHeader *QJX2DGfxResHeader_GetByIndex(QJX2DGfxResHeader *headers, s32 index) { return &headers[index]; }

void QJX2DGfxResHeader_Init(const void *data, QJX2DGfxResHeader *header, u32 heapId) {
  // With the largest size there is no practical limit, so the data must end with the terminator.
  QJX2DGfxResHeader_InitSized(data, UINT32_MAX, header, heapId);
}

// Turns list data into a header: a 32-bit type, then 24-byte entries up to a terminator. The old
// contents of the header are overwritten without being freed, so a header that holds entries must
// be reset first.
void QJX2DGfxResHeader_InitSized(const void *data, u32 size, QJX2DGfxResHeader *header, u32 heapId) {
  header->entries = nullptr;
  header->count = 0;
  header->type = 0;
  header->isArchiveList = 1;
  const u8 *p = static_cast<const u8 *>(data);
  // Data too short for the type gives an empty header of type 0.
  if (!p || size < 4) return;
  header->type = (u32)ReadS32(p);
  // Entries before the terminator, as far as the data holds whole ones.
  u32 count = 0;
  // The size test comes first, so that the terminator is read only where a whole entry fits. With
  // 52 bytes, 4 + 24 and 4 + 48 both fit but 4 + 72 doesn't, so at most two entries count. The sum
  // is 64-bit so that it can't wrap and pass the test.
  while ((u64)4 + (u64)(count + 1) * LIST_ENTRY_BYTES <= size && (u32)ReadS32(p + 4 + count * LIST_ENTRY_BYTES) != GFX_RES_LIST_END)
    count++;
  if (count == 0) return;
  QJX2DGfxResListEntry *entries =
      static_cast<QJX2DGfxResListEntry *>(Heap_Alloc(heapId, count * sizeof(QJX2DGfxResListEntry)));
  // On failure the header keeps its type but has no entries, so loading it adds nothing.
  if (!entries) {
    QJX_AssertFail();
    return;
  }
  for (u32 i = 0; i < count; i++) {
    const u8 *e = p + 4 + i * LIST_ENTRY_BYTES;
    // The values are assigned by position, so the order of the struct's fields must match the
    // order in the data.
    entries[i] = {ReadS32(e), ReadS32(e + 4), ReadS32(e + 8), ReadS32(e + 12), ReadS32(e + 16), ReadS32(e + 20)};
  }
  // The entries and their count are set together once all are filled in, so count never exceeds
  // what the array holds.
  header->entries = entries;
  header->count = (s32)count;
}

// Leaves the type in place. Since entries becomes null, a second reset does nothing more.
void QJX2DGfxResHeader_Reset(QJX2DGfxResHeader *header) {
  if (header->entries) Heap_Free(header->entries);
  header->entries = nullptr;
  header->count = 0;
}

s32 QJX2dGfxResHeader_GetNumObjects(const QJX2DGfxResHeader *header) { return header ? header->count : 0; }

// A bad index gives -1 for ids and members, and 0 for the flag and the extra values below, where 0
// may also be a stored value.
s32 QJX2dGfxResHeader_GetObjIdByIndex(const QJX2DGfxResHeader *header, s32 index) {
  const QJX2DGfxResListEntry *e = EntryAt(header, index);
  return e ? e->resId : -1;
}
s32 QJX2DGfxResHeader_GetVarcMemberIdByIndex(const QJX2DGfxResHeader *header, s32 index) {
  const QJX2DGfxResListEntry *e = EntryAt(header, index);
  return e ? e->member : -1;
}
s32 QJX2DGfxResHeader_GetCompressFlagByIndex(const QJX2DGfxResHeader *header, s32 index) {
  const QJX2DGfxResListEntry *e = EntryAt(header, index);
  return e ? e->compressed : 0;
}
s32 QJX2DGfxResHeader_GetExDat0ByIndex(const QJX2DGfxResHeader *header, s32 index) {
  const QJX2DGfxResListEntry *e = EntryAt(header, index);
  return e ? e->extra0 : 0;
}
s32 QJX2DGfxResHeader_GetExDat1ByIndex(const QJX2DGfxResHeader *header, s32 index) {
  const QJX2DGfxResListEntry *e = EntryAt(header, index);
  return e ? e->extra1 : 0;
}

} // namespace QZ_NS
