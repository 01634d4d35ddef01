// The requests address the VRAM managers by the object's resource id; a
// header built for a streamed sprite gets a VRAM window of its own.
#include "e/sprite_transfer.h"

#include <cstdint>
#include <cstring>

#include "base/machine_mem.h"

#include "e/heap.h"
#include "e/obj_char_transfer.h"
#include "e/obj_pltt_transfer.h"
#include "e/system.h"

namespace QZ_NS {

namespace {

// Turns loaded 2D resource objects into transfer requests for the character and palette managers,
// and builds sprite headers from the proxies those managers hand back. Each request checks the
// object's kind first, then passes on its data and its resource id; later lookups, replacements
// and deletions go by that same id. Building a header asks for proxies and creates no first
// transfer, so the character and palette tasks must already exist by then. A header list reads a
// table of fixed-size entries and builds one header per entry from one shared set of collections.
bool IsKind(QJX2DGfxResObj *obj, u32 type) {
  if (obj && obj->raw && QJX2DGfxResObj_GetResType(obj) == type) return true;
  QJX_AssertFail();
  return false;
}

// A wrong kind is asserted in IsKind, while an object without character data fails quietly;
// neither reaches the manager. atEnd travels inside the template, but fromHW picks which manager
// call receives it.
BOOL CharTask(QJX2DGfxResObj *obj, u32 atEnd, bool fromHW) {
  if (!IsKind(obj, GFX_RES_CHAR)) return FALSE;
  G2dCharacterData *data = QJX2DGfxResObj_GetCharDataPtr(obj);
  if (!data) return FALSE;
  const ObjCharTransferTemplate t = {data, QJX2DGfxResObj_GetLoadAddress(obj), QJX2DGfxResObj_GetResID(obj), atEnd};
  return fromHW ? ObjCharTransfer_CreateTaskAndDoTransferFromTemplate_UpdateMappingTypeFromHW(&t)
                : ObjCharTransfer_CreateTaskAndDoTransferFromTemplate(&t);
}

// Works like CharTask, except that the template also carries the object's palette number. linear
// picks between the call that handles extended palettes and the one that bans them.
BOOL PlttTask(QJX2DGfxResObj *obj, bool linear) {
  if (!IsKind(obj, GFX_RES_PLTT)) return FALSE;
  G2dPaletteData *data = QJX2DGfxResObj_GetPlttDataPtr(obj);
  if (!data) return FALSE;
  const ObjPlttTransferTemplate t = {data, QJX2DGfxResObj_GetLoadAddress(obj), QJX2DGfxResObj_GetPlttNum(obj),
                                     QJX2DGfxResObj_GetResID(obj)};
  return linear ? ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_HandleExtPltt(&t)
                : ObjPlttTransfer_CreateTaskAndDoTransferFromTemplate_ExtPlttBanned(&t);
}

// Every filled slot of the list, the whole capacity; a refusal is checked
// and the next goes on.
void ForAll(QJX2DGfxResObjList *list, BOOL (*request)(QJX2DGfxResObj *)) {
  if (!list) {
    QJX_AssertFail();
    return;
  }
  for (s32 i = 0; i < list->capacity; i++)
    if (list->items[i] && !request(list->items[i])) QJX_AssertFail();
}

// These requests return nothing, so there is no refusal to check here. An object of the wrong kind
// is still asserted by the IsKind call inside the request.
void ForAllDeletes(QJX2DGfxResObjList *list, void (*request)(QJX2DGfxResObj *)) {
  if (!list) {
    QJX_AssertFail();
    return;
  }
  for (s32 i = 0; i < list->capacity; i++)
    if (list->items[i]) request(list->items[i]);
}

// ForAll takes a plain function pointer with a single argument, so the two fixed switches need a
// function of their own.
BOOL AtEndFromHW(QJX2DGfxResObj *obj) { return CharTask(obj, 1, true); }

// Builds the value byte by byte, lowest first, so the table may lie at any alignment and the
// host's byte order doesn't matter: FE FF FF FF gives -2. Each byte is widened to u32 before its
// shift, which keeps a top byte of 0x80 or more out of the sign bit of an int.
s32 ReadS32(const u8 *p) { return (s32)((u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24); }

// A looked-up object, or null (checked) when the id names none.
QJX2DGfxResObj *Need(SpriteResourceCollection *c, s32 id) {
  QJX2DGfxResObj *obj = SpriteResourceCollection_Find(c, id);
  if (!obj) QJX_AssertFail();
  return obj;
}

} // namespace

// The character, palette and cell objects are required. The animation, multi-cell and
// multi-animation are optional: a null collection or an id of -1 leaves them out. All checks that
// can return FALSE come before the first field is filled, so a header whose lookups fail stays
// zeroed.
BOOL CreateSpriteResourcesHeader(SpriteResourcesHeader *header, s32 charId, s32 plttId, s32 cellId, s32 animId,
                                 s32 multiCellId, s32 multiAnimId, u32 vramTransfer, u32 priority,
                                 SpriteResourceCollection *charCollection, SpriteResourceCollection *plttCollection,
                                 SpriteResourceCollection *cellCollection, SpriteResourceCollection *animCollection,
                                 SpriteResourceCollection *multiCellCollection,
                                 SpriteResourceCollection *multiAnimCollection) {
  if (!header || !charCollection || !plttCollection || !cellCollection) {
    QJX_AssertFail();
    return FALSE;
  }
  // Clearing comes before the lookups so that each later failure leaves null pointers, and so that
  // the multi-cell banks are null when no multi-cell is used.
  std::memset(header, 0, sizeof *header);
  QJX2DGfxResObj *charObj = Need(charCollection, charId), *plttObj = Need(plttCollection, plttId);
  QJX2DGfxResObj *cellObj = Need(cellCollection, cellId), *animObj = nullptr;
  // An animation that was asked for but not found fails the whole header, while -1 simply leaves
  // animObj null. The three required objects were looked up above without returning, so each
  // missing one gets its own assertion.
  if (animCollection && animId != -1 && !(animObj = Need(animCollection, animId))) return FALSE;
  if (!charObj || !plttObj || !cellObj) return FALSE;
  QJX2DGfxResObj *multiCellObj = nullptr, *multiAnimObj = nullptr;
  if (multiCellCollection) {
    // Find is called directly, not through Need, because a multi-cell id that names nothing is
    // tolerated: the header is then built as a plain cell sprite.
    if (multiCellId != -1) multiCellObj = SpriteResourceCollection_Find(multiCellCollection, multiCellId);
    if (multiAnimCollection && multiAnimId != -1)
      multiAnimObj = SpriteResourceCollection_Find(multiAnimCollection, multiAnimId);
  }
  // A multi-cell without its animation is no sprite's resource.
  if (multiCellObj && !multiAnimObj) {
    QJX_AssertFail();
    return FALSE;
  }
  // This comes after the object lookups because the streamed path changes the manager's state by
  // resizing or copying a task, which must not happen for a header that is already refused. The
  // other path only looks up the existing proxy.
  G2dImageProxy *image = vramTransfer ? SpriteTransfer_GetCharProxyWithCell(charObj, cellObj)
                                      : SpriteTransfer_GetCharProxy(charObj);
  if (!image) {
    QJX_AssertFail();
    return FALSE;
  }
  header->imageProxy = image;
  // Only a streamed sprite keeps its pixel source in the header; otherwise the pointer stays null.
  header->charData = vramTransfer ? QJX2DGfxResObj_GetCharDataPtr(charObj) : nullptr;
  // The image proxy must be fetched first, since handing it over selects the palette lookup that
  // also updates the extended palette flag.
  header->paletteProxy = SpriteTransfer_GetPaletteProxy(plttObj, image);
  header->cellBank = QJX2DGfxResObj_GetCellDataPtr(cellObj);
  header->animBank = animObj ? QJX2DGfxResObj_GetAnimDataPtr(animObj) : nullptr;
  if (multiCellObj) {
    header->multiCellBank = QJX2DGfxResObj_GetMultiCellDataPtr(multiCellObj);
    header->multiAnimBank = QJX2DGfxResObj_GetMultiAnimDataPtr(multiAnimObj);
  }
  header->vramTransfer = vramTransfer;
  // Only the low eight bits of the priority are kept.
  header->priority = (u8)priority;
  return TRUE;
}

// Passes the largest possible size, so in practice the -2 entry alone ends the table. A table
// without that entry must go through the sized call with its real length.
SpriteResourceHeaderList *SpriteResourceHeaderList_Create(const void *table, u32 heapId,
                                                          SpriteResourceCollection *charCollection,
                                                          SpriteResourceCollection *plttCollection,
                                                          SpriteResourceCollection *cellCollection,
                                                          SpriteResourceCollection *animCollection,
                                                          SpriteResourceCollection *multiCellCollection,
                                                          SpriteResourceCollection *multiAnimCollection) {
  return SpriteResourceHeaderList_CreateSized(table, UINT32_MAX, heapId, charCollection, plttCollection,
                                              cellCollection, animCollection, multiCellCollection,
                                              multiAnimCollection);
}

// Counts the entries first so that the headers fit in one allocation. Null comes back only when
// the list itself can't be allocated; if just the headers can't, the caller gets an empty list
// that it still has to destroy. A null table also gives an empty list.
SpriteResourceHeaderList *SpriteResourceHeaderList_CreateSized(const void *table, u32 size, u32 heapId,
                                                               SpriteResourceCollection *charCollection,
                                                               SpriteResourceCollection *plttCollection,
                                                               SpriteResourceCollection *cellCollection,
                                                               SpriteResourceCollection *animCollection,
                                                               SpriteResourceCollection *multiCellCollection,
                                                               SpriteResourceCollection *multiAnimCollection) {
  const u8 *p = static_cast<const u8 *>(table);
  u32 count = 0;
  // The size test stands before the read, so an entry is looked at only when it lies wholly inside
  // the table: a size of two and a half entries yields two at most. The product is taken in 64
  // bits so that it can't wrap. An entry whose first value is -2 ends the table and isn't counted.
  while (p && (u64)(count + 1) * SPRITE_HEADER_ENTRY_BYTES <= size && ReadS32(p + count * SPRITE_HEADER_ENTRY_BYTES) != -2)
    count++;
  SpriteResourceHeaderList *list =
      static_cast<SpriteResourceHeaderList *>(Heap_Alloc(heapId, sizeof(SpriteResourceHeaderList)));
  if (!list) {
    QJX_AssertFail();
    return nullptr;
  }
  // The count stays 0 until the headers exist, so the early return below hands out a list that
  // loops over nothing and can be destroyed.
  list->count = 0;
  list->headers = count ? static_cast<SpriteResourcesHeader *>(Heap_Alloc(heapId, count * sizeof(SpriteResourcesHeader)))
                        : nullptr;
  if (count && !list->headers) {
    QJX_AssertFail();
    return list;
  }
  list->count = (s32)count;
  for (u32 i = 0; i < count; i++) {
    const u8 *e = p + i * SPRITE_HEADER_ENTRY_BYTES;
    // The result isn't looked at: an entry that fails a lookup leaves a zeroed header but keeps
    // its place, so header i belongs to table row i.
    CreateSpriteResourcesHeader(&list->headers[i], ReadS32(e), ReadS32(e + 4), ReadS32(e + 8), ReadS32(e + 12),
                                ReadS32(e + 16), ReadS32(e + 20), (u32)ReadS32(e + 24), (u32)ReadS32(e + 28),
                                charCollection, plttCollection, cellCollection, animCollection, multiCellCollection,
                                multiAnimCollection);
  }
  return list;
}

// Frees the header array before the list that holds its pointer. The proxies and banks the headers
// point to are not released here; they belong to the managers and the resource objects.
void SpriteResourceHeaderList_Destroy(SpriteResourceHeaderList *list) {
  if (!list) {
    QJX_AssertFail();
    return;
  }
  if (list->headers) Heap_Free(list->headers);
  Heap_Free(list);
}

// The single character requests differ only in CharTask's two switches, the placement at the end
// and the mapping type taken from the hardware.
BOOL SpriteTransfer_CreateCharTransferTask(QJX2DGfxResObj *obj) { return CharTask(obj, 0, false); }
BOOL SpriteTransfer_CreateCharTransferTask_AllocAtEnd(QJX2DGfxResObj *obj) { return CharTask(obj, 1, false); }
BOOL SpriteTransfer_CreateCharTransferTask_UpdateMappingTypeFromHW(QJX2DGfxResObj *obj) {
  return CharTask(obj, 0, true);
}
BOOL SpriteTransfer_CreateCharTransferTask_UpdateMappingTypeFromHW_AllocAtEnd(QJX2DGfxResObj *obj) {
  return AtEndFromHW(obj);
}

void SpriteTransfer_CreateAllCharTransferTasks(QJX2DGfxResObjList *list) {
  ForAll(list, SpriteTransfer_CreateCharTransferTask);
}
void SpriteTransfer_CreateAllCharTransferTasks_AllocAtEnd(QJX2DGfxResObjList *list) {
  ForAll(list, SpriteTransfer_CreateCharTransferTask_AllocAtEnd);
}
void SpriteTransfer_SpriteTransfer_CreateAllCharTransferTasks_UpdateMappingTypeFromHW_AllocAtEnd(
    QJX2DGfxResObjList *list) {
  ForAll(list, AtEndFromHW);
}

// Sends just the id and the new data, without the load address or placement that CharTask puts in
// its template.
BOOL SpriteTransfer_ReplaceCharData(QJX2DGfxResObj *obj) {
  if (!IsKind(obj, GFX_RES_CHAR)) return FALSE;
  return ObjCharTransfer_ReplaceGraphicsFromChardataByResID(QJX2DGfxResObj_GetResID(obj),
                                                            QJX2DGfxResObj_GetCharDataPtr(obj));
}

void SpriteTransfer_DeleteCharTransferTask(QJX2DGfxResObj *obj) {
  if (IsKind(obj, GFX_RES_CHAR)) ObjCharTransfer_ResetTransferTasksByResID(QJX2DGfxResObj_GetResID(obj));
}

void SpriteTransfer_DeleteAllCharTransferTasks(QJX2DGfxResObjList *list) {
  ForAllDeletes(list, SpriteTransfer_DeleteCharTransferTask);
}

G2dImageProxy *SpriteTransfer_GetCharProxy(QJX2DGfxResObj *obj) {
  if (!IsKind(obj, GFX_RES_CHAR)) return nullptr;
  return ObjCharTransfer_GetProxyPtrByResID(QJX2DGfxResObj_GetResID(obj));
}

// Gives a streamed sprite an image proxy whose VRAM is sized by the cell bank's szByteMax. The
// bank must carry VRAM transfer data; without it there is no size to ask for, and the result is
// null.
G2dImageProxy *SpriteTransfer_GetCharProxyWithCell(QJX2DGfxResObj *charObj, QJX2DGfxResObj *cellObj) {
  if (!IsKind(charObj, GFX_RES_CHAR) || !IsKind(cellObj, GFX_RES_CELL)) return nullptr;
  const G2dCellDataBank *bank = QJX2DGfxResObj_GetCellDataPtr(cellObj);
  if (!bank || !bank->pVramTransferData) {
    QJX_AssertFail();
    return nullptr;
  }
  const s32 id = QJX2DGfxResObj_GetResID(charObj);
  // The first try resizes the task of this resource id. When that yields a proxy it is returned as
  // it is; otherwise the existing proxy is looked up and copied, so several streamed sprites can
  // use one character resource. With no task under the id, both tries give null.
  G2dImageProxy *proxy = ObjCharTransfer_ResizeTaskByResID_GetProxyPtr(id, bank->pVramTransferData->szByteMax);
  // Sized already: a copy with VRAM of its own.
  if (!proxy) {
    G2dImageProxy *sized = ObjCharTransfer_GetProxyPtrByResID(id);
    if (sized) proxy = ObjCharTransfer_CopyTransferTaskByProxyPtr(sized);
  }
  return proxy;
}

// Goes by proxy, not by id, because a copy from SpriteTransfer_GetCharProxyWithCell is known to
// its user through its own proxy.
void SpriteTransfer_DeleteCharTransferTaskByProxy(const G2dImageProxy *proxy) {
  if (!proxy) {
    QJX_AssertFail();
    return;
  }
  ObjCharTransfer_DeleteTaskCopyByProxyPtr(proxy);
}

BOOL SpriteTransfer_CreateExtPlttTransferTask(QJX2DGfxResObj *obj) { return PlttTask(obj, true); }
BOOL SpriteTransfer_CreatePlttTransferTask(QJX2DGfxResObj *obj) { return PlttTask(obj, false); }

void SpriteTransfer_CreateAllExtPlttTransferTasks(QJX2DGfxResObjList *list) {
  ForAll(list, SpriteTransfer_CreateExtPlttTransferTask);
}
void SpriteTransfer_CreateAllPlttTransferTasks(QJX2DGfxResObjList *list) {
  ForAll(list, SpriteTransfer_CreatePlttTransferTask);
}

BOOL SpriteTransfer_ReplacePlttData(QJX2DGfxResObj *obj) {
  if (!IsKind(obj, GFX_RES_PLTT)) return FALSE;
  return ObjPlttTransfer_CreateTransferTask(QJX2DGfxResObj_GetResID(obj), QJX2DGfxResObj_GetPlttDataPtr(obj));
}

void SpriteTransfer_DeletePlttTransferTask(QJX2DGfxResObj *obj) {
  if (IsKind(obj, GFX_RES_PLTT)) ObjPlttTransfer_FreeTaskByID(QJX2DGfxResObj_GetResID(obj));
}

void SpriteTransfer_DeleteAllPlttTransferTasks(QJX2DGfxResObjList *list) {
  ForAllDeletes(list, SpriteTransfer_DeletePlttTransferTask);
}

// A null image proxy is allowed and selects the plain lookup by id, which is how
// SpriteTransfer_GetPlttOffset reads a palette without touching an image.
G2dPaletteProxy *SpriteTransfer_GetPaletteProxy(QJX2DGfxResObj *obj, G2dImageProxy *imageProxy) {
  if (!IsKind(obj, GFX_RES_PLTT)) return nullptr;
  const s32 id = QJX2DGfxResObj_GetResID(obj);
  return imageProxy ? ObjPlttTransfer_GetPlttProxyByID_UpdateRefProxyExtFlag(id, imageProxy)
                    : ObjPlttTransfer_GetPlttProxyByID(id);
}

// Gives the palette's position in VRAM as a palette number, or -1 when the object has no proxy or
// the proxy has no place in this VRAM type.
s32 SpriteTransfer_GetPlttOffset(QJX2DGfxResObj *obj, u32 vramType) {
  G2dPaletteProxy *proxy = SpriteTransfer_GetPaletteProxy(obj, nullptr);
  if (!proxy) return -1;
  const u32 location = QVS_G2dGetImagePaletteLocation(proxy, vramType);
  // A palette of 16 colours at two bytes each takes 32 bytes, so location 96 is palette 3.
  return location == G2D_VRAM_ADDR_NONE ? -1 : (s32)(location / 32);
}

} // namespace QZ_NS
