// A screen's loaded 2D graphics resources of one kind (characters,
// palettes, cells, animations, multi-cells, their animations) under
// resource ids, unpacked in place; and resource lists naming them.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"

#include "e/gfx_raw_res.h"
#include "e/varc.h"

namespace QZ_NS {

// GFX_RES_TYPES is one past the last kind, so a new kind goes before it and raises it.
// GFX_RES_LIST_END needs the unsigned base type to fit; a signed archive id of -2 compared with it
// converts to 0xFFFFFFFE and matches.
enum : u32 {
  GFX_RES_CHAR = 0,
  GFX_RES_PLTT = 1,
  GFX_RES_CELL = 2,
  GFX_RES_ANIM = 3,
  GFX_RES_MULTI_CELL = 4,
  GFX_RES_MULTI_ANIM = 5,
  GFX_RES_TYPES = 6,
  GFX_RES_LIST_END = 0xFFFFFFFE,  // -2: the archive id that ends a list
};

// A slot of a collection rather than a separate allocation. Since a null raw is what marks it
// free, no other field may be relied on while raw is null. The extra pointer is untyped, so type
// has to be checked before it is cast.
struct QJX2DGfxResObj {
  QJX2dGfxRawResObj *raw;  // null: free
  u32 type;
  void *extra;
};

// One collection holds one kind, given by type. count is the number of slots and numUsed how many
// are taken, so filling or freeing a slot has to change raw and numUsed together: with 8 slots and
// 3 used, five have a null raw.
struct SpriteResourceCollection {
  QJX2dGfxRawResMan *rawMan;
  QJX2DGfxResObj *objs;
  s32 count;
  s32 numUsed;
  u32 type;
};

// A resource list's entry, as the list holds it.
struct QJX2DGfxResListEntry {
  // Signed so that the terminator reads as -2; the other fields of that entry name no resource.
  s32 archiveId;
  s32 member;
  s32 compressed;
  s32 resId;
  s32 extra0;  // characters and palettes: the screens
  // Corresponds to the plttNum argument of the palette loaders; the cell and animation loaders
  // have no such argument.
  s32 extra1;  // palettes: how many
};

// The type is held once for the whole list, so a list can't mix kinds, and it should agree with
// the collection it is loaded into.
struct QJX2DGfxResHeader {
  QJX2DGfxResListEntry *entries;
  s32 count;
  u32 type;
  u8 isArchiveList;
};

// Holds pointers to objects that live in a collection's slots. Destroying an object through its
// collection doesn't touch this list, so an entry kept here afterwards points at a freed slot.
struct QJX2DGfxResObjList {
  QJX2DGfxResObj **items;
  s32 capacity;
  s32 count;
};

SpriteResourceCollection *Create2DGfxResObjMan(s32 capacity, u32 type, u32 heapId);
void Destroy2DGfxResObjMan(SpriteResourceCollection *collection);
// The id must still be free in this collection, since later lookups go by id alone.
QJX2DGfxResObj *AddCharResObjFromVarc(SpriteResourceCollection *collection, u32 archiveId, u32 member,
                                      BOOL compressed, s32 resId, u32 vramType, u32 heapId);
QJX2DGfxResObj *AddPlttResObjFromVarc(SpriteResourceCollection *collection, u32 archiveId, u32 member,
                                      BOOL compressed, s32 resId, u32 vramType, u32 plttNum, u32 heapId);
// Serves the four kinds without a loader of their own, 2 to 5; resType says which and must match
// the collection's type.
QJX2DGfxResObj *AddCellOrAnimResObjFromVarc(SpriteResourceCollection *collection, u32 archiveId, u32 member,
                                            BOOL compressed, s32 resId, u32 resType, u32 heapId);
// The open forms take an archive the caller has already opened, so several members can be loaded
// through one handle.
QJX2DGfxResObj *AddCharResObjFromOpenVarc(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                          BOOL compressed, s32 resId, u32 vramType, u32 heapId);
QJX2DGfxResObj *AddPlttResObjFromOpenVarc(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                          BOOL compressed, s32 resId, u32 vramType, u32 plttNum, u32 heapId);
QJX2DGfxResObj *AddCellOrAnimResObjFromOpenVarc(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                                BOOL compressed, s32 resId, u32 resType, u32 heapId);
// atEnd chooses which end of the heap the file is taken from, which keeps short-lived loads away
// from long-lived blocks.
QJX2DGfxResObj *AddCharResObjFromOpenVarcWithAtEndFlag(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                                       BOOL compressed, s32 resId, u32 vramType, u32 heapId,
                                                       BOOL atEnd);
QJX2DGfxResObj *AddPlttResObjFromOpenVarcWithAtEndFlag(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                                       BOOL compressed, s32 resId, u32 vramType, u32 plttNum,
                                                       u32 heapId, BOOL atEnd);
// Takes no id or vramType because the object keeps the ones it was added with. Data pointers
// fetched from it earlier are stale after the call.
void ReplaceCharResObjFromVarc(SpriteResourceCollection *collection, QJX2DGfxResObj *obj, u32 archiveId, u32 member,
                               BOOL compressed, u32 heapId);
void ReplacePlttResObjFromVarc(SpriteResourceCollection *collection, QJX2DGfxResObj *obj, u32 archiveId, u32 member,
                               BOOL compressed, u32 heapId);
void ReplaceCharResObjFromOpenVarc(SpriteResourceCollection *collection, QJX2DGfxResObj *obj, VARC *varc, u32 member,
                                   BOOL compressed, u32 heapId);
void ReplacePlttResObjFromOpenVarc(SpriteResourceCollection *collection, QJX2DGfxResObj *obj, VARC *varc, u32 member,
                                   BOOL compressed, u32 heapId);
// Both the collection and the list need room for the header's entries: a header with 12 needs 12
// free slots in each.
s32 LoadAll2DGfxResObjsFromHeader(SpriteResourceCollection *collection, const QJX2DGfxResHeader *header,
                                  QJX2DGfxResObjList *list, u32 heapId);
// The collection is passed along because its numUsed has to follow the freed slot.
void DestroySingle2DGfxResObj(SpriteResourceCollection *collection, QJX2DGfxResObj *obj);
void sub_0200A740(QJX2DGfxResObj *obj);
QJX2DGfxResObj *SpriteResourceCollection_Find(SpriteResourceCollection *collection, s32 id);
// TRUE when the id is still free.
BOOL QJX2DGfxResObjExistsById(SpriteResourceCollection *collection, s32 id);
s32 QJX2DGfxResObj_GetResID(QJX2DGfxResObj *obj);
u32 QJX2DGfxResObj_GetResType(QJX2DGfxResObj *obj);
u32 QJX2DGfxResObj_GetLoadAddress(QJX2DGfxResObj *obj);
// Only palettes are added with a palette count, so this is for objects of type 1.
u32 QJX2DGfxResObj_GetPlttNum(QJX2DGfxResObj *obj);
// The data getters point into the loaded file, which was unpacked in place, so the result lasts no
// longer than the object's file.
G2dCharacterData *QJX2DGfxResObj_GetCharDataPtr(QJX2DGfxResObj *obj);
G2dPaletteData *QJX2DGfxResObj_GetPlttDataPtr(QJX2DGfxResObj *obj);
G2dCellDataBank *QJX2DGfxResObj_GetCellDataPtr(QJX2DGfxResObj *obj);
G2dAnimBank *QJX2DGfxResObj_GetAnimDataPtr(QJX2DGfxResObj *obj);
G2dMultiCellDataBank *QJX2DGfxResObj_GetMultiCellDataPtr(QJX2DGfxResObj *obj);
// Returns the same type as the plain animation getter, so the compiler can't catch a mix-up of
// kinds 3 and 5.
G2dAnimBank *QJX2DGfxResObj_GetMultiAnimDataPtr(QJX2DGfxResObj *obj);
QJX2DGfxResObjList *Create2DGfxResObjList(s32 capacity, u32 heapId);
void Delete2DGfxResObjList(QJX2DGfxResObjList *list);
// Stores the object in the list's first empty slot; false when it is full.
BOOL TryAddSpriteResourceToObjList(QJX2DGfxResObjList *list, QJX2DGfxResObj *obj);

// For sizing an array of headers: with 8-byte pointers the fields take 17 bytes, padded to 24, so
// six headers need 144.
u32 QJX2DGfxResHeader_sizeof(void);
QJX2DGfxResHeader *QJX2DGfxResHeader_GetByIndex(QJX2DGfxResHeader *headers, s32 index);
// The list's entries up to its terminator. The sized form reads nothing
// past `size` bytes (a list without its terminator ends there).
void QJX2DGfxResHeader_Init(const void *data, QJX2DGfxResHeader *header, u32 heapId);
// An entry is six 4-byte fields, 24 bytes, so a size of 100 covers four whole entries and the last
// 4 bytes can't form a fifth.
void QJX2DGfxResHeader_InitSized(const void *data, u32 size, QJX2DGfxResHeader *header, u32 heapId);
void QJX2DGfxResHeader_Reset(QJX2DGfxResHeader *header);
// The terminator isn't counted: five entries and then -2 give 5, with valid indexes 0 to 4.
s32 QJX2dGfxResHeader_GetNumObjects(const QJX2DGfxResHeader *header);
s32 QJX2dGfxResHeader_GetObjIdByIndex(const QJX2DGfxResHeader *header, s32 index);
s32 QJX2DGfxResHeader_GetVarcMemberIdByIndex(const QJX2DGfxResHeader *header, s32 index);
s32 QJX2DGfxResHeader_GetCompressFlagByIndex(const QJX2DGfxResHeader *header, s32 index);
s32 QJX2DGfxResHeader_GetExDat0ByIndex(const QJX2DGfxResHeader *header, s32 index);
s32 QJX2DGfxResHeader_GetExDat1ByIndex(const QJX2DGfxResHeader *header, s32 index);

} // namespace QZ_NS
