// The sprite layer's front: a system that sets up the OAM, VRAM transfer
// and renderer machinery of an application, managers that hold one group
// of resources and the list that draws them, and managed sprites made from
// templates that name their resources by id.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"

#include "f/palette.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/varc.h"

namespace QZ_NS {

// Holds what an application's managers have in common. Calls that work on one manager's resources
// take both the system and the manager.
struct SpriteSystem {
  u32 heapID;
  u32 numManagers;
  u32 oamFlag;
  // The states of sprites whose frames are copied to VRAM as they animate. The pointer is what
  // CellTransfer_Free needs to release them.
  G2dCellTransferState *cellTransfer;
  SpriteRenderer renderer;
};

// One group of resources with the list that draws them. Sprites depend on headers and headers on
// the collections, so teardown goes in that order: sprites, headers, then resources.
struct SpriteManager {
  SpriteList *spriteList;
  SpriteResourcesHeaderList *resourceHeaderList;
  // A flat array of tables, one per kind, stepped through with
  // SpriteResourceTable_GetArrayElement.
  SpriteResourceTable *resourceTables;
  SpriteResourceCollection *collections[SPRITE_RESOURCE_MAX];
  // Indexed by kind, like collections, but holding pointers to the entries whose transfers have to
  // be cancelled.
  SpriteResourceList *lists[SPRITE_RESOURCE_MAX];
  s32 numLoaded[SPRITE_RESOURCE_MAX];
  // How many of the leading kinds are in use. A value of 4 leaves out the multi-cell pair, kinds 4
  // and 5, so loops over the kinds stop here and not at SPRITE_RESOURCE_MAX.
  s32 numCollections;
};

// Built in steps: the record and its one-header list come first, then the sprite is made from that
// header. Until then sprite is null. Each managed sprite has its own header, so it doesn't depend
// on the manager's header list.
struct ManagedSprite {
  Sprite *sprite;
  SpriteResourcesHeader *header;
  SpriteResourcesHeaderList *headerList;
  u32 vramTransfer;
};

// Names its resources by id, so they must already be in the manager's collections when the sprite
// is made. The position is in whole pixels and is turned into fixed-point on the way to the
// sprite.
struct SpriteTemplate {
  s16 x;
  s16 y;
  s16 z;
  u16 animIdx;
  s32 priority;
  s32 plttIdx;
  // The value 2 means the sub screen, whose sprites are placed below the main screen in the list's
  // space.
  s32 vramType;
  // Ids indexed by kind: resources[1] is the palette id and resources[2] the cell id.
  s32 resources[SPRITE_RESOURCE_MAX];
  s32 bgPriority;
  s32 vramTransfer;
};

// Picks a ready header from the manager's list instead of naming ids, so it needs a manager that
// has a resource header list. It yields a bare Sprite without a managed record.
struct SpriteTemplateFromResourceHeader {
  s32 resourceHeaderID;
  s16 x;
  s16 y;
  s16 z;
  u16 animIdx;
  s32 priority;
  s32 plttIdx;
  s32 vramType;
  s32 unused[4];
};

// The fields follow the parameter order of RenderOam_Init. Each pair is a start and a count, not a
// start and an end: 4 and 124 cover entries 4 to 127, the last of a screen's 128. For the 32
// affine entries, 1 and 31 reach the last.
struct RenderOamTemplate {
  s32 mainOamStart;
  s32 mainOamCount;
  s32 mainAffineStart;
  s32 mainAffineCount;
  s32 subOamStart;
  s32 subOamCount;
  s32 subAffineStart;
  s32 subAffineCount;
};

struct CharTransferTemplateWithModes {
  s32 maxTasks;
  u32 sizeMain;
  u32 sizeSub;
  u32 modeMain;
  u32 modeSub;
};

// The number of resources of each kind to make room for, indexed by kind.
struct SpriteResourceCapacities {
  s32 asArray[SPRITE_RESOURCE_MAX];
};

// One path per kind, indexed by kind, and then the resource data file at index
// SPRITE_RESOURCE_MAX.
struct SpriteResourceDataPaths {
  const char *asArray[SPRITE_RESOURCE_MAX + 1];
};

// The usual order is Alloc, Init, SpriteManager_New, SpriteSystem_InitSprites, then one of the two
// resource set-ups, and only then loading and making sprites.
SpriteSystem *SpriteSystem_Alloc(u32 heapID);
BOOL SpriteSystem_Init(SpriteSystem *system, const RenderOamTemplate *oamTemplate,
                       const CharTransferTemplateWithModes *charTemplate, s32 plttCapacity);
BOOL SpriteSystem_InitSprites(SpriteSystem *system, SpriteManager *manager, s32 capacity);
SpriteRenderer *SpriteSystem_GetRenderer(SpriteSystem *system);
// Draws one manager's list, so a screen with several managers calls it for each. The OAM transfer
// below takes no manager and serves them all, so it belongs after the last draw.
void SpriteSystem_DrawSprites(SpriteManager *manager);
void SpriteSystem_TransferOam(void);
void SpriteSystem_UpdateTransfer(void);
void SpriteSystem_FreeVramTransfers(SpriteSystem *system);
void SpriteSystem_Free(SpriteSystem *system);

SpriteManager *SpriteManager_New(SpriteSystem *system);
// For managers whose resources are loaded one by one with the Load calls below, and whose sprites
// name them by id.
BOOL SpriteSystem_InitManagerWithCapacities(SpriteSystem *system, SpriteManager *manager,
                                            const SpriteResourceCapacities *capacities);
// For managers whose resources come as whole sets from table files. The data file supplies the
// headers that SpriteSystem_NewSpriteFromResourceHeader picks from.
BOOL SpriteSystem_LoadResourceDataFromFilepaths(SpriteSystem *system, SpriteManager *manager,
                                                const SpriteResourceDataPaths *paths);
SpriteList *SpriteManager_GetSpriteList(SpriteManager *manager);
// The manager has no field for ManagedSprite records. Release those one by one with
// Sprite_DeleteAndFreeResources, before their list goes.
void SpriteManager_DeleteAllSprites(SpriteManager *manager);
void SpriteManager_FreeResourceHeaders(SpriteManager *manager);
void SpriteManager_FreeResources(SpriteManager *manager);
void SpriteSystem_FreeSpriteManager(SpriteSystem *system, SpriteManager *manager);
void SpriteSystem_DestroySpriteManager(SpriteSystem *system, SpriteManager *manager);
void SpriteSystem_FreeResourcesAndManager(SpriteSystem *system, SpriteManager *manager);
G2dPaletteProxy *SpriteManager_FindPlttResourceProxy(SpriteManager *manager, s32 id);
// The screen is needed as well as the id, because the offset is looked up per screen.
s32 SpriteManager_FindPlttResourceOffset(SpriteManager *manager, s32 id, u32 vramType);

// The order here is vramType, then id; SpriteResourceCollection_AddTiles has them the other way
// round. Both are integers, so a swap compiles.
BOOL SpriteSystem_LoadCharResObj(SpriteSystem *system, SpriteManager *manager, u32 archiveId, u32 member,
                                 BOOL compressed, u32 vramType, s32 id);
BOOL SpriteSystem_LoadCharResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                             BOOL compressed, u32 vramType, s32 id);
BOOL SpriteSystem_LoadCharResObjWithHardwareMappingType(SpriteSystem *system, SpriteManager *manager, u32 archiveId,
                                                        u32 member, BOOL compressed, u32 vramType, s32 id);
// The at-end form of the call above, in the same way that the character transfer requests come in
// both forms.
BOOL SpriteSystem_LoadCharResObjAtEndWithHardwareMappingType(SpriteSystem *system, SpriteManager *manager,
                                                             u32 archiveId, u32 member, BOOL compressed,
                                                             u32 vramType, s32 id);
BOOL SpriteSystem_LoadCharResObjFromOpenVarcWithHardwareMappingType(SpriteSystem *system, SpriteManager *manager,
                                                                    VARC *varc, u32 member, BOOL compressed,
                                                                    u32 vramType, s32 id);
// Returns an s8, not a BOOL like the other loaders. In the matching
// SpriteResourceManager_AddPalette this is the first slot, with -1 when not placed, so slot 0 is a
// success that a plain truth test would miss. The order of paletteCount, vramType and id is also
// the reverse of SpriteResourceCollection_AddPalette.
s8 SpriteSystem_LoadPlttResObj(SpriteSystem *system, SpriteManager *manager, u32 archiveId, u32 member,
                               BOOL compressed, u32 paletteCount, u32 vramType, s32 id);
s8 SpriteSystem_LoadPlttResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                           BOOL compressed, u32 paletteCount, u32 vramType, s32 id);
// Takes the palette buffer and its slot ahead of the system, unlike the other loaders.
s8 SpriteSystem_LoadPaletteBuffer(PaletteData *paletteData, u32 paletteSlot, SpriteSystem *system,
                                  SpriteManager *manager, u32 archiveId, u32 member, BOOL compressed,
                                  u32 paletteCount, u32 vramType, s32 id);
s8 SpriteSystem_LoadPaletteBufferFromOpenVarc(PaletteData *paletteData, u32 paletteSlot, SpriteSystem *system,
                                              SpriteManager *manager, VARC *varc, u32 member, BOOL compressed,
                                              u32 paletteCount, u32 vramType, s32 id);
// Cells and animations take no vramType, since transfer requests exist only for characters and
// palettes.
BOOL SpriteSystem_LoadCellResObj(SpriteSystem *system, SpriteManager *manager, u32 archiveId, u32 member,
                                 BOOL compressed, s32 id);
BOOL SpriteSystem_LoadAnimResObj(SpriteSystem *system, SpriteManager *manager, u32 archiveId, u32 member,
                                 BOOL compressed, s32 id);
BOOL SpriteSystem_LoadCellResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                             BOOL compressed, s32 id);
BOOL SpriteSystem_LoadAnimResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc, u32 member,
                                             BOOL compressed, s32 id);
// The id names a resource that is already loaded; no vramType is passed, so the target screen
// can't be changed here.
void SpriteSystem_ReplaceCharResObj(SpriteSystem *system, SpriteManager *manager, u32 archiveId, u32 member,
                                    BOOL compressed, s32 id);
void SpriteSystem_ReplaceCharResObjFromOpenVarc(SpriteSystem *system, SpriteManager *manager, VARC *varc,
                                                u32 member, BOOL compressed, s32 id);
void SpriteSystem_ReplacePlttResObj(SpriteSystem *system, SpriteManager *manager, u32 archiveId, u32 member,
                                    BOOL compressed, s32 id);
// Ids are kept per kind: unloading character 5 leaves palette 5 alone. Sprites that still use the
// resource should be deleted first.
BOOL SpriteManager_UnloadCharObjById(SpriteManager *manager, s32 id);
BOOL SpriteManager_UnloadPlttObjById(SpriteManager *manager, s32 id);
BOOL SpriteManager_UnloadCellObjById(SpriteManager *manager, s32 id);
BOOL SpriteManager_UnloadAnimObjById(SpriteManager *manager, s32 id);

// Check the result for null: the record can't be made when the heap is short, and a sprite needs
// character and palette proxies and a cell bank.
ManagedSprite *SpriteSystem_NewSprite(SpriteSystem *system, SpriteManager *manager, const SpriteTemplate *tmpl);
Sprite *SpriteSystem_NewSpriteFromResourceHeader(SpriteSystem *system, SpriteManager *manager,
                                                 const SpriteTemplateFromResourceHeader *tmpl);
// Takes the managed record in spite of its Sprite_ name. Use this one for what
// SpriteSystem_NewSprite returned, and Sprite_Delete2 for a bare sprite.
void Sprite_DeleteAndFreeResources(ManagedSprite *managedSprite);
void Sprite_Delete2(Sprite *sprite);

void Sprite_TickFrame(Sprite *sprite);
void ManagedSprite_TickFrame(ManagedSprite *managedSprite);
void ManagedSprite_TickTwoFrames(ManagedSprite *managedSprite);
// The frame count is fixed-point: two frames is 8192, while a plain 2 is only 2/4096 of a frame.
void ManagedSprite_TickNFrames(ManagedSprite *managedSprite, FX_fx32 frames);
u32 ManagedSprite_GetNumFrames(ManagedSprite *managedSprite);
void ManagedSprite_SetAnim(ManagedSprite *managedSprite, u32 anim);
void ManagedSprite_SetAnimNoRestart(ManagedSprite *managedSprite, u32 anim);
u32 ManagedSprite_GetActiveAnim(ManagedSprite *managedSprite);
void ManagedSprite_SetAnimateFlag(ManagedSprite *managedSprite, u8 flag);
BOOL ManagedSprite_IsAnimated(ManagedSprite *managedSprite);
// Fixed-point as well, so 4096 is a speed of 1.0 and 2048 is half of that.
void ManagedSprite_SetAnimationSpeed(ManagedSprite *managedSprite, FX_fx32 speed);
void ManagedSprite_SetAnimationFrame(ManagedSprite *managedSprite, u16 frame);
u16 ManagedSprite_GetAnimationFrame(ManagedSprite *managedSprite);
void ManagedSprite_SetDrawFlag(ManagedSprite *managedSprite, BOOL draw);
void Sprite_SetDrawFlag2(Sprite *sprite, BOOL draw);
BOOL ManagedSprite_GetDrawFlag(ManagedSprite *managedSprite);
BOOL Sprite_GetDrawFlag2(Sprite *sprite);
void ManagedSprite_SetExplicitPalette(ManagedSprite *managedSprite, u32 palette);
void Sprite_SetExplicitPalette2(Sprite *sprite, u32 palette);
void ManagedSprite_SetExplicitPaletteOffset(ManagedSprite *managedSprite, u32 offset);
u32 ManagedSprite_GetExplicitPaletteOffset(ManagedSprite *managedSprite);
void ManagedSprite_SetExplicitPriority(ManagedSprite *managedSprite, u8 priority);
u8 ManagedSprite_GetExplicitPriority(ManagedSprite *managedSprite);
void ManagedSprite_SetPriority(ManagedSprite *managedSprite, u32 priority);
u32 ManagedSprite_GetPriority(ManagedSprite *managedSprite);
void ManagedSprite_SetAffineOverwriteMode(ManagedSprite *managedSprite, u8 mode);
void ManagedSprite_SetFlipMode(ManagedSprite *managedSprite, u8 mode);
void Sprite_SetFlipMode2(Sprite *sprite, u8 mode);
void ManagedSprite_SetMosaicFlag(ManagedSprite *managedSprite, BOOL mosaic);
void ManagedSprite_SetExplicitOamMode(ManagedSprite *managedSprite, u32 mode);
void Sprite_SetExplicitOamMode2(Sprite *sprite, u32 mode);
u32 ManagedSprite_GetUserAttrForCurrentAnimFrame(ManagedSprite *managedSprite);
void Sprite_SetPositionXY(Sprite *sprite, s16 x, s16 y);
void ManagedSprite_SetPositionXY(ManagedSprite *managedSprite, s16 x, s16 y);
// The offset is fixed-point although x and y are whole pixels: a screen height of 192 pixels is
// 786432.
void Sprite_SetPositionXYWithSubscreenOffset(Sprite *sprite, s16 x, s16 y, FX_fx32 offset);
void ManagedSprite_SetPositionXYWithSubscreenOffset(ManagedSprite *managedSprite, s16 x, s16 y, FX_fx32 offset);
// Whole pixels can't carry a fraction. A position of 10.5, set as 43008 through the fixed-point
// call, loses its half here.
void Sprite_GetPositionXY(Sprite *sprite, s16 *x, s16 *y);
void ManagedSprite_GetPositionXY(ManagedSprite *managedSprite, s16 *x, s16 *y);
// The parameter types of this call and the next are the reverse of their prefixes: this one takes
// a bare Sprite, the next a ManagedSprite.
void ManagedSprite_GetPositionXYWithSubscreenOffset(Sprite *sprite, s16 *x, s16 *y, FX_fx32 offset);
void Sprite_GetPositionXYWithSubscreenOffset2(ManagedSprite *managedSprite, s16 *x, s16 *y, FX_fx32 offset);
void Sprite_OffsetPositionXY(Sprite *sprite, s16 dx, s16 dy);
void ManagedSprite_OffsetPositionXY(ManagedSprite *managedSprite, s16 dx, s16 dy);
// Allows steps smaller than a pixel: 2048 is half a pixel, so two calls move the sprite by one.
void ManagedSprite_OffsetPositionFxXY(ManagedSprite *managedSprite, FX_fx32 dx, FX_fx32 dy);
void ManagedSprite_SetPositionFxXY(ManagedSprite *managedSprite, FX_fx32 x, FX_fx32 y);
void ManagedSprite_GetPositionFxXY(ManagedSprite *managedSprite, FX_fx32 *x, FX_fx32 *y);
void ManagedSprite_SetPositionFxXYWithSubscreenOffset(ManagedSprite *managedSprite, FX_fx32 x, FX_fx32 y,
                                                      FX_fx32 offset);
void ManagedSprite_GetPositionFxXYWithSubscreenOffset(ManagedSprite *managedSprite, FX_fx32 *x, FX_fx32 *y,
                                                      FX_fx32 offset);
// Scales are floats with 1.0f as unit size, unlike the fixed-point positions and speeds above.
void ManagedSprite_SetAffineScale(ManagedSprite *managedSprite, float x, float y);
void ManagedSprite_OffsetAffineScale(ManagedSprite *managedSprite, float x, float y);
void ManagedSprite_GetAffineScale(ManagedSprite *managedSprite, float *x, float *y);
// A full turn is 65536, so 16384 is a quarter turn. In the offset form below, a quarter turn back
// is passed as 49152.
void ManagedSprite_SetAffineZRotation(ManagedSprite *managedSprite, u16 angle);
void ManagedSprite_OffsetAffineZRotation(ManagedSprite *managedSprite, u16 angle);
void ManagedSprite_SetAffineTranslation(ManagedSprite *managedSprite, s16 x, s16 y);

} // namespace QZ_NS
