// Sprite resources: characters, palettes, cells, animations and multi-cells
// loaded from archive members into id-keyed collections, resource tables
// that name whole sets of them, and the headers that bind a sprite's set.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_render.h"

#include "f/resource_collection.h"
#include "f/sprite.h"
#include "f/varc.h"

namespace QZ_NS {

// These values index arrays elsewhere: SpriteManager, SpriteResourceManager, SpriteTemplate and
// SpriteResourceCapacities size theirs by SPRITE_RESOURCE_MAX. Keep them dense and starting at 0.
// A kind added before SPRITE_RESOURCE_MAX widens those arrays and moves the last slot of
// SpriteResourceDataPaths from index 6 to 7.
enum : u32 {
  SPRITE_RESOURCE_CHAR = 0,
  SPRITE_RESOURCE_PALETTE = 1,
  SPRITE_RESOURCE_CELL = 2,
  SPRITE_RESOURCE_ANIM = 3,
  SPRITE_RESOURCE_MULTI_CELL = 4,
  SPRITE_RESOURCE_MULTI_ANIM = 5,
  SPRITE_RESOURCE_MAX = 6,
};

// An entry lives inside its collection's array, while lists and callers hold plain pointers to it.
// Test resource for null before using type or data, because a freed entry stays in the array.
struct SpriteResource {
  Resource *resource;  // null: a free entry
  u32 type;
  // Untyped because its layout depends on type. The typed getters below give it back as the
  // matching G2D structure.
  void *data;  // the unpacked record
};

// Pairs an id-keyed collection with a flat array of entries, all of one type. Free entries may lie
// between used ones, so a walk over the array is bounded by capacity, not by count.
struct SpriteResourceCollection {
  ResourceCollection *collection;
  SpriteResource *resources;
  s32 capacity;
  s32 count;
  u32 type;
};

// Holds pointers to entries that sit in a collection, not copies of them. It records which
// resources one owner added, so that only their VRAM transfers are cancelled later.
struct SpriteResourceList {
  SpriteResource **resources;
  s32 capacity;
  s32 count;
};

// One 24-byte entry of a resource table file.
struct SpriteResourceTableEntry {
  // The six u32 fields are read as file layout, so their order and width must not change. Entry 2
  // starts at byte 48 and its id, 12 bytes in, is at byte 60.
  u32 archiveId;
  u32 memberIndex;
  u32 compressed;
  // Unsigned in the file, but the id functions below use s32, so a stored 0xFFFFFFFF reads back as
  // -1.
  u32 id;
  u32 vramType;
  u32 paletteCount;
};

// Describes resources still to be loaded. Every entry is of the one kind given by type, which is
// why the entries carry no kind of their own.
struct SpriteResourceTable {
  SpriteResourceTableEntry *entries;
  s32 count;
  u32 type;
  u32 isArchive;
};

// A flat array, so one header is reached by its index. A managed sprite carries such a list with a
// single header.
struct SpriteResourcesHeaderList {
  SpriteResourcesHeader *headers;
  s32 count;
};

// The renderer and both screens' surfaces are held by value, so they share the lifetime of the
// SpriteSystem or SpriteResourceManager that contains them.
struct SpriteRenderer {
  G2dRenderer renderer;
  G2dRenderSurface mainSurface;
  G2dRenderSurface subSurface;
};

SpriteResourceCollection *SpriteResourceCollection_New(s32 capacity, u32 type, u32 heapID);
void SpriteResourceCollection_Delete(SpriteResourceCollection *collection);
void SpriteResourceCollection_Clear(SpriteResourceCollection *collection);
// No id, member or VRAM target is passed: index picks the table entry that supplies them.
SpriteResource *SpriteResourceCollection_AddFromTable(SpriteResourceCollection *collection,
                                                      const SpriteResourceTable *table, s32 index, u32 heapID);
s32 SpriteResourceCollection_Extend(SpriteResourceCollection *collection, const SpriteResourceTable *table,
                                    SpriteResourceList *list, u32 heapID);
// Works on a window of the table: first 4 with count 3 covers entries 4, 5 and 6.
s32 SpriteResourceCollection_ExtendEx(SpriteResourceCollection *collection, const SpriteResourceTable *table,
                                      s32 first, s32 count, SpriteResourceList *list, u32 heapID);
SpriteResource *SpriteResourceCollection_AddTiles(SpriteResourceCollection *collection, u32 archiveId, u32 member,
                                                  BOOL compressed, s32 id, u32 vramType, u32 heapID);
SpriteResource *SpriteResourceCollection_AddPalette(SpriteResourceCollection *collection, u32 archiveId, u32 member,
                                                    BOOL compressed, s32 id, u32 vramType, u32 paletteCount,
                                                    u32 heapID);
// For the kinds that have no VRAM target. It takes type where the tile and palette calls take
// vramType, and both are u32, so a mix-up compiles.
SpriteResource *SpriteResourceCollection_Add(SpriteResourceCollection *collection, u32 archiveId, u32 member,
                                             BOOL compressed, s32 id, u32 type, u32 heapID);
// Takes an archive that is already open, which suits loading several members from the same one.
SpriteResource *SpriteResourceCollection_AddTilesFrom(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                                      BOOL compressed, s32 id, u32 vramType, u32 heapID);
SpriteResource *SpriteResourceCollection_AddTilesFromEx(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                                        BOOL compressed, s32 id, u32 vramType, u32 heapID,
                                                        BOOL atEnd);
SpriteResource *SpriteResourceCollection_AddPaletteFrom(SpriteResourceCollection *collection, VARC *varc,
                                                        u32 member, BOOL compressed, s32 id, u32 vramType,
                                                        u32 paletteCount, u32 heapID);
SpriteResource *SpriteResourceCollection_AddPaletteFromEx(SpriteResourceCollection *collection, VARC *varc,
                                                          u32 member, BOOL compressed, s32 id, u32 vramType,
                                                          u32 paletteCount, u32 heapID, BOOL atEnd);
SpriteResource *SpriteResourceCollection_AddFrom(SpriteResourceCollection *collection, VARC *varc, u32 member,
                                                 BOOL compressed, s32 id, u32 type, u32 heapID);
// Works on an existing entry and takes no id, so pointers to that entry held in lists stay usable.
// Nothing is returned, so the caller isn't told of a failed load.
void SpriteResourceCollection_ModifyTiles(SpriteResourceCollection *collection, SpriteResource *resource,
                                          u32 archiveId, u32 member, BOOL compressed, u32 heapID);
void SpriteResourceCollection_ModifyTilesFrom(SpriteResourceCollection *collection, SpriteResource *resource,
                                              VARC *varc, u32 member, BOOL compressed, u32 heapID);
void SpriteResourceCollection_ModifyPalette(SpriteResourceCollection *collection, SpriteResource *resource,
                                            u32 archiveId, u32 member, BOOL compressed, u32 heapID);
// No SpriteResourceList is passed, so a list that holds this entry still points at it afterwards.
void SpriteResourceCollection_Remove(SpriteResourceCollection *collection, SpriteResource *resource);
SpriteResource *SpriteResourceCollection_Find(const SpriteResourceCollection *collection, s32 id);
BOOL SpriteResourceCollection_IsIDUnused(const SpriteResourceCollection *collection, s32 id);

SpriteResourceList *SpriteResourceList_New(s32 capacity, u32 heapID);
// Cancel the transfers recorded in the list first. Once it is gone, nothing tells which resources
// this owner had added.
void SpriteResourceList_Delete(SpriteResourceList *list);

s32 SpriteResource_GetID(const SpriteResource *resource);
u32 SpriteResource_GetType(const SpriteResource *resource);
u32 SpriteResource_GetVRAMType(const SpriteResource *resource);
void SpriteResource_SetVRAMType(SpriteResource *resource, u32 vramType);
u32 SpriteResource_GetPaletteIndex(const SpriteResource *resource);
// This getter and the five after it each suit one kind, and the parameter type doesn't show which.
// Kinds 3 and 5 both give a G2dAnimBank, so a mix-up between those two compiles unnoticed.
G2dCharacterData *SpriteResource_GetTileData(const SpriteResource *resource);
G2dPaletteData *SpriteResource_GetPaletteFade(const SpriteResource *resource);
G2dCellDataBank *SpriteResource_GetSpriteData(const SpriteResource *resource);
G2dAnimBank *SpriteResource_GetSpriteAnimData(const SpriteResource *resource);
G2dMultiCellDataBank *SpriteResource_GetMultiSpriteData(const SpriteResource *resource);
G2dAnimBank *SpriteResource_GetMultiSpriteAnimData(const SpriteResource *resource);
// Queued VRAM copies read their source at the vertical blank. Data that one still needs must stay
// until then, or the copy be dropped with VramTransfer_DropCopiesFrom.
void SpriteResource_ReleaseData(SpriteResource *resource);

u32 SpriteResourceTable_Size(void);
SpriteResourceTable *SpriteResourceTable_GetArrayElement(SpriteResourceTable *tables, s32 index);
// No length is passed, so only the terminator in the data can end the read. Use the sized form
// below when the file length is known.
void SpriteResourceTable_LoadFromBinary(const void *data, SpriteResourceTable *table, u32 heapID);
// The same over a file of `size` bytes: an entry running past its end is
// not read, and a table without its terminator ends there.
void SpriteResourceTable_LoadFromBinaryWithSize(const void *data, u32 size, SpriteResourceTable *table, u32 heapID);
void SpriteResourceTable_Clear(SpriteResourceTable *table);
s32 SpriteResourceTable_GetCount(const SpriteResourceTable *table);
s32 SpriteResourceTable_GetEntryID(const SpriteResourceTable *table, s32 index);
s32 SpriteResourceTable_GetVARCEntryMemberIndex(const SpriteResourceTable *table, s32 index);
BOOL SpriteResourceTable_IsVARCEntryCompressed(const SpriteResourceTable *table, s32 index);
u32 SpriteResourceTable_GetEntryVRAMType(const SpriteResourceTable *table, s32 index);
u32 SpriteResourceTable_GetPaletteIndex(const SpriteResourceTable *table, s32 index);

// The ids and the collections both follow the order of the kind values, 0 to 5. They share one
// type within each group, so two swapped arguments compile. The priority is a u8: 256 would arrive
// as 0.
void SpriteResourcesHeader_Init(SpriteResourcesHeader *header, s32 charID, s32 plttID, s32 cellID, s32 animID,
                                s32 multiCellID, s32 multiAnimID, u32 isVRamTransfer, u8 priority,
                                SpriteResourceCollection *charCollection, SpriteResourceCollection *plttCollection,
                                SpriteResourceCollection *cellCollection, SpriteResourceCollection *animCollection,
                                SpriteResourceCollection *multiCellCollection,
                                SpriteResourceCollection *multiAnimCollection);
void SpriteResourcesHeader_Clear(SpriteResourcesHeader *header);
SpriteResourcesHeaderList *SpriteResourcesHeaderList_NewFromResdat(
    const void *data, u32 heapID, SpriteResourceCollection *charCollection, SpriteResourceCollection *plttCollection,
    SpriteResourceCollection *cellCollection, SpriteResourceCollection *animCollection,
    SpriteResourceCollection *multiCellCollection, SpriteResourceCollection *multiAnimCollection);
// The same over a file of `size` bytes: a record running past its end is
// not read.
SpriteResourcesHeaderList *SpriteResourcesHeaderList_NewFromResdatWithSize(
    const void *data, u32 size, u32 heapID, SpriteResourceCollection *charCollection,
    SpriteResourceCollection *plttCollection, SpriteResourceCollection *cellCollection,
    SpriteResourceCollection *animCollection, SpriteResourceCollection *multiCellCollection,
    SpriteResourceCollection *multiAnimCollection);
void SpriteResourcesHeaderList_Free(SpriteResourcesHeaderList *list);

SpriteList *SpriteList_InitRendering(s32 capacity, SpriteRenderer *renderer, u32 heapID);
// The view origin is fixed-point with 12 fraction bits, so 16 pixels is 65536.
void SetMainScreenViewRect(SpriteRenderer *renderer, FX_fx32 x, FX_fx32 y);
void SetSubScreenViewRect(SpriteRenderer *renderer, FX_fx32 x, FX_fx32 y);
void ReserveVramForWirelessIconChars(u32 vramType, u32 mappingMode);
void ReserveSlotsForWirelessIconPalette(u32 vramType);

} // namespace QZ_NS
