// The sprite system sets up the process-wide sprite machinery (OAM, VRAM
// transfer and cell transfer managers, the renderer); sprite managers hold a
// screen's sprite resources by id and the list its sprites live in.
#pragma once
#include "base/qz_types.h"

#include "e/g2d_renderer.h"
#include "e/gfx_res_collection.h"
#include "e/palette.h"
#include "e/sprite_list.h"
#include "e/sprite_transfer.h"
#include "e/varc.h"

namespace QZ_NS {

enum : u32 {
  SPRITE_RES_TYPES = 6,
  SPRITE_LIST_ARCHIVE = 175,
  SPRITE_CELL_TRANSFER_SLOTS = 32,
  // Compare it as an unsigned value: a u16 id of 0xFFFF promotes to 65535 and never equals -1.
  SPRITE_NO_MULTICELL = 0xFFFF,
};

// Managers share this system's renderer and transfer state, so they must be gone before
// SpriteSystem_Free.
struct SpriteSystem {
  u32 heapId;
  s32 numManagers;
  BOOL ownsOamManagers;
  G2dCellTransferState *cellTransferState;
  // Held by value; the pointer from SpriteSystem_GetRenderer is valid as long as the system is.
  G2dRendererSet renderer;
};

// The three arrays run in parallel by resource type: characters, palettes, cells, animations,
// multicells, multicell animations. A resource's type index must be the same in all of them.
struct SpriteManager {
  SpriteList *spriteList;
  SpriteResourceHeaderList *headerList;
  QJX2DGfxResHeader *resHeaders;  // SPRITE_RES_TYPES of them
  SpriteResourceCollection *resMan[SPRITE_RES_TYPES];
  QJX2DGfxResObjList *loaded[SPRITE_RES_TYPES];
  s32 loadedCount[SPRITE_RES_TYPES];
  s32 numTypes;
};

struct SpriteResourceFileIds {
  u16 ids[SPRITE_RES_TYPES + 1];  // list members by type, then the header list
};

// First entry and count for each screen. The hardware has 128 objects and 32 affine sets a screen,
// so first plus count must stay within those: starting at 4, at most 124 objects remain.
struct SpriteOamParam {
  s32 mainFirst, mainCount, mainAffineFirst, mainAffineCount;
  s32 subFirst, subCount, subAffineFirst, subAffineCount;
};

// Limits for character data in object VRAM, with size and mapping mode set apart for each screen.
// The limit on palettes comes separately, as numPlttTasks of SpriteSystem_Init.
struct SpriteCharTransferParam {
  s32 maxTasks, mainSize, subSize;
  u32 mainMode, subMode;
};

struct SpriteHeaderTemplate {
  // Index into the manager's headerList, so it must be below that list's count.
  s32 headerIndex;
  // Whole units, not the fixed point of VEC_Vec: an s16 with 12 fraction bits would end just under
  // 8. A 16 here corresponds to 65536 in a sprite's matrix.
  s16 x, y, z;
  u16 animSeq;
  s32 drawPriority;
  // Not used with palMode 1. With palMode 2 it counts from the slot the palette was loaded to: 1
  // on a palette placed at slot 3 gives 4.
  s32 palIndex;
  u32 vramType;
  u32 palMode;  // 0 override, 1 the header's, 2 override from the VRAM slot
  s32 unused[3];
};

// The order of set-up is this, SpriteSystem_Init, SpriteManager_New, SpriteSystem_InitSprites and
// the manager's resources, and then sprites.
SpriteSystem *SpriteSystem_Alloc(u32 heapId);
BOOL SpriteSystem_Init(SpriteSystem *system, const SpriteOamParam *oam, const SpriteCharTransferParam *chars,
                       s32 numPlttTasks);
BOOL SpriteSystem_InitSprites(SpriteSystem *system, SpriteManager *manager, s32 maxSprites);
G2dRendererSet *SpriteSystem_GetRenderer(SpriteSystem *system);
void SpriteSystem_DrawSprites(SpriteManager *manager);
// Takes no manager because the OAM managers are process-wide. Draw all sprite managers first, then
// call this in vertical blank, when the hardware accepts OAM writes.
void SpriteSystem_TransferOam(void);
void SpriteSystem_UpdateTransfer(void);
void SpriteSystem_Free(SpriteSystem *system);

SpriteManager *SpriteManager_New(SpriteSystem *system);
// No length is passed with capacities; give a count for all SPRITE_RES_TYPES types, 0 for the ones
// a screen does without.
BOOL SpriteSystem_InitManagerWithCapacities(SpriteSystem *system, SpriteManager *manager, const s32 *capacities);
BOOL sub_0200D294(SpriteSystem *system, SpriteManager *manager, const SpriteResourceFileIds *fileIds);
BOOL sub_0200D2A4(SpriteSystem *system, SpriteManager *manager, const SpriteResourceFileIds *fileIds, u32 charMode,
                  u32 plttMode);
void SpriteSystem_DestroySpriteManager(SpriteSystem *system, SpriteManager *manager);
void SpriteSystem_FreeResourcesAndManager(SpriteSystem *system, SpriteManager *manager);
SpriteList *SpriteManager_GetSpriteList(SpriteManager *manager);
void SpriteManager_SetSpriteList(SpriteManager *manager, SpriteList *list);

// resId is the caller's own number, by which the replace, unload and find calls reach the resource
// again. Types have separate collections, so id 10 may name both a character and a palette
// resource, but not two of the same type.
BOOL SpriteSystem_LoadCharResObj(SpriteSystem *system, SpriteManager *manager, u32 archive, u32 member,
                                 BOOL compressed, u32 vramType, s32 resId);
// For several loads from one archive: the caller opens it once, passes it to each call and closes
// it afterwards.
BOOL SpriteSystem_LoadCharResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                             BOOL compressed, u32 vramType, s32 resId);
BOOL SpriteSystem_LoadCharResObjWithHardwareMappingType(SpriteSystem *system, SpriteManager *manager, u32 archive,
                                                        u32 member, BOOL compressed, u32 vramType, s32 resId);
BOOL SpriteSystem_LoadCharResObjAtEndWithHardwareMappingType(SpriteSystem *system, SpriteManager *manager, u32 archive,
                                                             u32 member, BOOL compressed, u32 vramType, s32 resId);
BOOL SpriteSystem_LoadCharResObjFromOpenVarcWithHardwareMappingType(SpriteSystem *system, SpriteManager *manager,
                                                                    VARC *varc, u32 member, BOOL compressed,
                                                                    u32 vramType, s32 resId);
u8 SpriteSystem_LoadPlttResObj(SpriteSystem *system, SpriteManager *manager, u32 archive, u32 member, BOOL compressed,
                               u32 paletteCount, u32 vramType, s32 resId);
u8 SpriteSystem_LoadPlttResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                           BOOL compressed, u32 paletteCount, u32 vramType, s32 resId);
// Besides loading the resource, this fills buffer bufferId of paletteData, so effects that work on
// that buffer start from the same colours.
s32 SpriteSystem_LoadPaletteBuffer(PaletteData *paletteData, u32 bufferId, SpriteSystem *system,
                                   SpriteManager *manager, u32 archive, u32 member, BOOL compressed,
                                   u32 paletteCount, u32 vramType, s32 resId);
s32 SpriteSystem_LoadPaletteBufferFromOpenVarc(PaletteData *paletteData, u32 bufferId, SpriteSystem *system,
                                               SpriteManager *manager, VARC *varc, u32 member, BOOL compressed,
                                               u32 paletteCount, u32 vramType, s32 resId);
BOOL SpriteSystem_LoadCellResObj(SpriteSystem *system, SpriteManager *manager, u32 archive, u32 member,
                                 BOOL compressed, s32 resId);
BOOL SpriteSystem_LoadAnimResObj(SpriteSystem *system, SpriteManager *manager, u32 archive, u32 member,
                                 BOOL compressed, s32 resId);
BOOL SpriteSystem_LoadCellResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                             BOOL compressed, s32 resId);
BOOL SpriteSystem_LoadAnimResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                             BOOL compressed, s32 resId);
// Takes no VRAM type: the resource found by resId keeps the one from its load, so load it before
// replacing it.
void SpriteSystem_ReplaceCharResObj(SpriteSystem *system, SpriteManager *manager, u32 archive, u32 member,
                                    BOOL compressed, s32 resId);
void SpriteSystem_ReplacePlttResObj(SpriteSystem *system, SpriteManager *manager, u32 archive, u32 member,
                                    BOOL compressed, s32 resId);
BOOL SpriteManager_UnloadCharObjById(SpriteManager *manager, s32 resId);
BOOL SpriteManager_UnloadPlttObjById(SpriteManager *manager, s32 resId);
// Living sprites hold plain pointers to their cell and animation banks, so delete the sprites that
// use a bank before unloading it.
BOOL SpriteManager_UnloadCellObjById(SpriteManager *manager, s32 resId);
BOOL SpriteManager_UnloadAnimObjById(SpriteManager *manager, s32 resId);
G2dPaletteProxy *SpriteManager_FindPlttResourceProxy(SpriteManager *manager, s32 resId);
s32 SpriteManager_FindPlttResourceOffset(SpriteManager *manager, s32 resId, u32 vramType);
Sprite *SpriteSystem_CreateSpriteFromResourceHeader(SpriteSystem *system, SpriteManager *manager,
                                                    const SpriteHeaderTemplate *tmpl);
void thunk_Sprite_Delete(Sprite *sprite);

} // namespace QZ_NS
