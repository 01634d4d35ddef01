// Resource objects into object VRAM by their ids, and the headers that
// gather a sprite's image and palette proxies and banks from collections.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"
#include "g2d/g2d_proxy.h"

#include "e/gfx_res_collection.h"

namespace QZ_NS {

// Pointers to data kept elsewhere: the proxies and banks must outlive the header and the sprites
// made from it. The multicell pair stays null for plain cell sprites.
struct SpriteResourcesHeader {
  G2dImageProxy *imageProxy;
  G2dCharacterData *charData;  // streamed sprites only
  G2dPaletteProxy *paletteProxy;
  G2dCellDataBank *cellBank;
  G2dAnimBank *animBank;
  G2dMultiCellDataBank *multiCellBank;
  G2dAnimBank *multiAnimBank;
  // Nonzero for streamed sprites, whose character data is copied to VRAM as the animation moves
  // on; these need charData as well.
  u32 vramTransfer;
  u8 priority;
};

struct SpriteResourceHeaderList {
  SpriteResourcesHeader *headers;
  s32 count;
};

// An entry is eight 32-bit values: the six resource ids, then vramTransfer and priority, the same
// order CreateSpriteResourcesHeader takes them. A table of 64 bytes therefore holds at most two.
enum : u32 { SPRITE_HEADER_ENTRY_BYTES = 32 };

// FALSE, the header cleared, when a resource it needs is missing.
BOOL CreateSpriteResourcesHeader(SpriteResourcesHeader *header, s32 charId, s32 plttId, s32 cellId, s32 animId,
                                 s32 multiCellId, s32 multiAnimId, u32 vramTransfer, u32 priority,
                                 SpriteResourceCollection *charCollection, SpriteResourceCollection *plttCollection,
                                 SpriteResourceCollection *cellCollection, SpriteResourceCollection *animCollection,
                                 SpriteResourceCollection *multiCellCollection,
                                 SpriteResourceCollection *multiAnimCollection);
// Gets no size, so the table must end with its terminator; where the size is known,
// SpriteResourceHeaderList_CreateSized also bounds the walk.
SpriteResourceHeaderList *SpriteResourceHeaderList_Create(const void *table, u32 heapId,
                                                          SpriteResourceCollection *charCollection,
                                                          SpriteResourceCollection *plttCollection,
                                                          SpriteResourceCollection *cellCollection,
                                                          SpriteResourceCollection *animCollection,
                                                          SpriteResourceCollection *multiCellCollection,
                                                          SpriteResourceCollection *multiAnimCollection);
// The table's entries up to its terminator, nothing read past `size` bytes.
SpriteResourceHeaderList *SpriteResourceHeaderList_CreateSized(const void *table, u32 size, u32 heapId,
                                                               SpriteResourceCollection *charCollection,
                                                               SpriteResourceCollection *plttCollection,
                                                               SpriteResourceCollection *cellCollection,
                                                               SpriteResourceCollection *animCollection,
                                                               SpriteResourceCollection *multiCellCollection,
                                                               SpriteResourceCollection *multiAnimCollection);
void SpriteResourceHeaderList_Destroy(SpriteResourceHeaderList *list);

// Must succeed before SpriteTransfer_GetCharProxy is asked for this object, since the proxy
// describes the place in VRAM that the task was given.
BOOL SpriteTransfer_CreateCharTransferTask(QJX2DGfxResObj *obj);
BOOL SpriteTransfer_CreateCharTransferTask_AllocAtEnd(QJX2DGfxResObj *obj);
// Takes the object mapping type from the display hardware instead of the resource, so the display
// mode has to be set before this call.
BOOL SpriteTransfer_CreateCharTransferTask_UpdateMappingTypeFromHW(QJX2DGfxResObj *obj);
BOOL SpriteTransfer_CreateCharTransferTask_UpdateMappingTypeFromHW_AllocAtEnd(QJX2DGfxResObj *obj);
// Returns nothing, so a single failed transfer is not reported here; use the call for one object
// where the result matters.
void SpriteTransfer_CreateAllCharTransferTasks(QJX2DGfxResObjList *list);
void SpriteTransfer_CreateAllCharTransferTasks_AllocAtEnd(QJX2DGfxResObjList *list);
// Joins both variations for a whole list: mapping type from the hardware, room from the end of
// VRAM.
void SpriteTransfer_SpriteTransfer_CreateAllCharTransferTasks_UpdateMappingTypeFromHW_AllocAtEnd(
    QJX2DGfxResObjList *list);
// Works on an object that already has a transfer task, whose place in VRAM it fills again.
BOOL SpriteTransfer_ReplaceCharData(QJX2DGfxResObj *obj);
void SpriteTransfer_DeleteCharTransferTask(QJX2DGfxResObj *obj);
void SpriteTransfer_DeleteAllCharTransferTasks(QJX2DGfxResObjList *list);
G2dImageProxy *SpriteTransfer_GetCharProxy(QJX2DGfxResObj *obj);
G2dImageProxy *SpriteTransfer_GetCharProxyWithCell(QJX2DGfxResObj *charObj, QJX2DGfxResObj *cellObj);
// Finds the task by its proxy, for holders such as a sprite that keep a proxy but not the resource
// object.
void SpriteTransfer_DeleteCharTransferTaskByProxy(const G2dImageProxy *proxy);
// Extended palettes are 256 colours each and live in VRAM banks of their own; the standard call
// below uses the 256 colours of object palette RAM, 16 palettes of 16.
BOOL SpriteTransfer_CreateExtPlttTransferTask(QJX2DGfxResObj *obj);
BOOL SpriteTransfer_CreatePlttTransferTask(QJX2DGfxResObj *obj);
void SpriteTransfer_CreateAllExtPlttTransferTasks(QJX2DGfxResObjList *list);
void SpriteTransfer_CreateAllPlttTransferTasks(QJX2DGfxResObjList *list);
BOOL SpriteTransfer_ReplacePlttData(QJX2DGfxResObj *obj);
void SpriteTransfer_DeletePlttTransferTask(QJX2DGfxResObj *obj);
void SpriteTransfer_DeleteAllPlttTransferTasks(QJX2DGfxResObjList *list);
// Takes the image proxy too, so the character side has to be in place and its proxy fetched first.
G2dPaletteProxy *SpriteTransfer_GetPaletteProxy(QJX2DGfxResObj *obj, G2dImageProxy *imageProxy);
// The offset is asked for one VRAM type at a time: a palette loaded for both screens may sit at a
// different slot on each.
s32 SpriteTransfer_GetPlttOffset(QJX2DGfxResObj *obj, u32 vramType);

} // namespace QZ_NS
