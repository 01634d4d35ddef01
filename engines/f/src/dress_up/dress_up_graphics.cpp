// The dress-up overlay's 2D machinery: its archive, sprite system, layers,
// the sprites and sprite resources its pieces add by id, and the window
// that keeps a dragged picture inside the stage.
#include <cstring>

#include "fx/fx_trig.h"
#include "g2d/g2d_oam.h"
#include "g3d/g3d_glb.h"
#include "gfd/gfd_vram.h"
#include "gx/g3.h"
#include "gx/g3x.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_vram.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/char_transfer.h"
#include "f/dress_up.h"
#include "f/g3d_pipeline.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/graphics.h"
#include "f/pltt_transfer.h"
#include "f/resource_collection.h"
#include "f/services.h"
#include "f/software_sprite.h"
#include "f/sprite_transfer.h"
#include "f/system.h"
#include "f/varc.h"
#include "f/voskel_sprite.h"

namespace QZ_NS {

// Filled from the ROM: main BG1-BG3, sub BG0 and BG1.
QZ_MACHDATA static BgTemplate sDressUpLayers[DRESS_UP_LAYERS];
// The string spells out one template's fields in order, 28 bytes in all (8 + 8 + 8 + 4), and has
// to change together with the struct.
QZ_ASSET(QZ_GAME_CODE, "dress_up_graphics_sDressUpLayers", sDressUpLayers, "s32*2,u32*2,u8*8,u32")
// Filled from the ROM: {maximum tasks, main size, sub size, heap}.
QZ_MACHDATA static CharTransferTemplate sDressUpCharTransfer;
QZ_ASSET(QZ_GAME_CODE, "dress_up_graphics_sDressUpCharTransfer", sDressUpCharTransfer, "s32,u32*3")
// Filled from the ROM: the photo renderer's main BG2.
QZ_MACHDATA static BgTemplate sDressUpPhotoLayer;
QZ_ASSET(QZ_GAME_CODE, "dress_up_graphics_sDressUpPhotoLayer", sDressUpPhotoLayer, "s32*2,u32*2,u8*8,u32")
// Filled from the ROM: {maximum sprites, character sets, palettes, heap}.
QZ_MACHDATA static SoftwareSpriteManagerTemplate sDressUpSoftwareSprites;
QZ_ASSET(QZ_GAME_CODE, "dress_up_graphics_sDressUpSoftwareSprites", sDressUpSoftwareSprites, "s32*3,u32")
// Filled from the ROM: display mode, main and sub BG modes, BG0 in 3D.
QZ_MACHDATA static GraphicsModes sDressUpGraphicsModes;
QZ_ASSET(QZ_GAME_CODE, "dress_up_graphics_sDressUpGraphicsModes", sDressUpGraphicsModes, "u32*4")

namespace {

// The hardware has 128 object entries and 32 affine sets per engine; the renderer is given the
// first 124 and 31 of them.
enum : u32 {
  OBJ_MAPPING_1D_32K = 0x10,
  PALETTE_SLOTS = 5,
  OAM_ENTRIES = 124,
  AFFINE_ENTRIES = 31,
  CHAR_RESOURCES = 8,
  PALETTE_RESOURCES = 5,
  TILE_BYTES = 32,
  FRAME_TEX_SLOTS = 2,
  FRAME_PLTT_BYTES = 0x4000,
  MAIN_LAYERS_SHOWN = 31,  // BG0-BG3 and objects
  SUB_LAYERS_SHOWN = 19,   // BG0, BG1 and objects
  CREATURE_TEX_BYTES = 10240,
  CREATURE_PLTT_BYTES = 32,
  ACCESSORY_DATA_MEMBER = 235,
  ACCESSORY_PALETTE_MEMBER = 0,
  ACCESSORY_PALETTE_COUNT = 3,
  BACKDROP_THUMB_MEMBER = 206,
  BACKDROP_PALETTE_MEMBER = 135,
  PHOTO_LAYER = 2,
};

// Layer ids in the order of sDressUpLayers. Main BG0, id 0, is absent because it shows the 3D
// picture.
constexpr u8 kLayers[DRESS_UP_LAYERS] = {1, 2, 3, 4, 5};
// Indexed by resource kind, as gfx->resources is: characters, palettes, cells, animations.
constexpr s32 kResourceCapacity[4] = {CHAR_RESOURCES, PALETTE_RESOURCES, DRESS_UP_SPRITES, DRESS_UP_SPRITES};
constexpr FX_fx32 FX32_ONE = 4096;

// A missing collection or an unknown id is passed over, so removing something twice does no harm.
void Remove(DressUpGraphics *gfx, u32 kind, s32 id) {
  SpriteResourceCollection *c = gfx->resources[kind];
  if (!c) return;
  if (SpriteResource *r = SpriteResourceCollection_Find(c, id)) SpriteResourceCollection_Remove(c, r);
}

// The transfer managers come up before the resource collections, because adding characters or
// palettes asks them for video memory at once.
void InitSpriteSystem(DressUpGraphics *gfx) {
  CharTransfer_InitWithVramModes(&sDressUpCharTransfer, OBJ_MAPPING_1D_32K, OBJ_MAPPING_1D_32K);
  PlttTransfer_Init(PALETTE_SLOTS, DRESS_UP_HEAP);
  CharTransfer_ClearBuffers();
  PlttTransfer_Clear();
  QVS_G2dInitOamManagerModule();
  RenderOam_Init(0, OAM_ENTRIES, 0, AFFINE_ENTRIES, 0, OAM_ENTRIES, 0, AFFINE_ENTRIES, DRESS_UP_HEAP);
  gfx->spriteList = SpriteList_InitRendering(DRESS_UP_SPRITES, &gfx->renderer, DRESS_UP_HEAP);
  // Moves the lower engine's sprites to their own y range in the shared sprite list; the offset is
  // in fixed point.
  SetSubScreenViewRect(&gfx->renderer, 0, DRESS_UP_SUB_SPRITE_Y * FX32_ONE);
  // k serves both as the array index and as the kind of resource the collection holds.
  for (u32 k = 0; k < 4; k++) gfx->resources[k] = SpriteResourceCollection_New(kResourceCapacity[k], k, DRESS_UP_HEAP);
}

// The sprite list goes before the resources its sprites use, and the transfer managers go after
// both.
void FreeSpriteSystem(DressUpGraphics *gfx) {
  if (gfx->spriteList) SpriteList_Delete(gfx->spriteList);
  for (SpriteResourceCollection *&c : gfx->resources)
    if (c) SpriteResourceCollection_Delete(c), c = nullptr;
  CharTransfer_Free();
  PlttTransfer_Free();
  RenderOam_Free();
  gfx->spriteList = nullptr;
}

void InitLayers(DressUpGraphics *gfx) {
  gfx->bgConfig = BgConfig_New(DRESS_UP_HEAP);
  for (u32 i = 0; i < DRESS_UP_LAYERS; i++) {
    Bg_InitFromTemplate(gfx->bgConfig, kLayers[i], &sDressUpLayers[i], BG_KIND_TEXT);
    // One blank 4-bit tile is 32 bytes; a cleared tilemap can then point at tile 0 and show
    // nothing.
    Bg_ClearTilesRange(kLayers[i], TILE_BYTES, 0, DRESS_UP_HEAP);
    Bg_ClearTilemap(gfx->bgConfig, kLayers[i]);
  }
}

// Each tilemap buffer is freed through the config, so the config goes last. A null config means
// there is nothing to do.
void FreeLayers(DressUpGraphics *gfx) {
  if (!gfx->bgConfig) return;
  for (u8 layer : kLayers) Bg_FreeTilemapBuffer(gfx->bgConfig, layer);
  Heap_Free(gfx->bgConfig);
  gfx->bgConfig = nullptr;
}

// The capacities equal the table sizes, and LoadSoftwareSpriteResources stops at them.
void InitSoftwareSprites(DressUpGraphics *gfx, const SoftwareSpriteManagerTemplate *tmpl) {
  gfx->softwareSprites = SoftwareSpriteManager_New(tmpl);
  std::memset(gfx->charTable, 0, sizeof gfx->charTable);
  std::memset(gfx->paletteTable, 0, sizeof gfx->paletteTable);
  gfx->charCapacity = DRESS_UP_PICTURES, gfx->charCount = 0;
  gfx->paletteCapacity = DRESS_UP_PALETTES, gfx->paletteCount = 0;
  gfx->drawSoftwareSprites = 1;
}

// Reserves texture and palette memory for the creature. The frame memory managers must already
// run; InitDisplay starts them for the overlay.
void InitCreatureSprites(DressUpGraphics *gfx, u32 heapID) {
  gfx->creatureSprites = VoskelSpriteManager_New(heapID);
  const GfdTexKey tex = QVS_GfdAllocTexVram(CREATURE_TEX_BYTES, FALSE, 0);
  const GfdPlttKey pltt = QVS_GfdAllocPlttVram(CREATURE_PLTT_BYTES, FALSE, 1);
  gfx->texKey = tex, gfx->plttKey = pltt;
  // The memory is reserved even if the manager could not be made, so FreeCreatureSprites can give
  // back both keys without asking.
  if (gfx->creatureSprites) {
    VoskelSpriteManager_SetCharBaseAddrAndSize(gfx->creatureSprites, QVS_GfdGetTexKeyAddr(tex),
                                               QVS_GfdGetTexKeySize(tex));
    VoskelSpriteManager_SetPlttBaseAddrAndSize(gfx->creatureSprites, QVS_GfdGetPlttKeyAddr(pltt),
                                               QVS_GfdGetPlttKeySize(pltt));
  }
  gfx->hasCreatureSprites = gfx->creatureSprites != nullptr;
}

// Gives back the keys unconditionally, so it must pair with one InitCreatureSprites.
void FreeCreatureSprites(DressUpGraphics *gfx) {
  if (gfx->creatureSprites) VoskelSpriteManager_Free(gfx->creatureSprites);
  QVS_GfdFreeTexVram(gfx->texKey);
  QVS_GfdFreePlttVram(gfx->plttKey);
  gfx->creatureSprites = nullptr;
  gfx->texKey = gfx->plttKey = 0;
  gfx->hasCreatureSprites = 0;
}

// A member of the open archive, loaded from the end of the heap; null
// (reported) when it does not load.
void *LoadMember(DressUpGraphics *gfx, u32 member) {
  void *data = LoadMemberFromOpenVARC(gfx->archive, member, FALSE, DRESS_UP_HEAP, TRUE);
  if (!data) ErrorHandling_AssertFail();
  return data;
}

// Takes over file: it is freed here if the collection refuses it and belongs to the collection
// afterwards. A null file was already reported by LoadMember.
void AddPicturePalette(DressUpPictures *set, SoftwareSpriteManager *manager, void *file, u32 index, u32 count) {
  G2dPaletteData *palette = nullptr;
  if (!file) return;
  if (!ResourceCollection_Add(set->paletteFiles, file, (s32)index)) {
    Heap_Free(file);
    return;
  }
  // On failure the file stays in the collection and the palette entry stays zero, which
  // LoadSoftwareSpriteResources turns into a null table entry.
  if (!QVS_G2dGetUnpackedPaletteData(file, &palette) || !palette) {
    ErrorHandling_AssertFail();
    return;
  }
  set->palettes[index] = {manager, palette, count};
}

}  // namespace

// The archive is opened first because later loads read from it. InitDisplay has to run before
// this, since the creature sprites need its texture and palette managers.
void DressUpGraphics_Init(DressUpGraphics *gfx) {
  gfx->archive = VARC_ctor(DRESS_UP_ARCHIVE, DRESS_UP_HEAP);
  InitSoftwareSprites(gfx, &sDressUpSoftwareSprites);
  InitCreatureSprites(gfx, DRESS_UP_HEAP);
  gfx->pictureFiles = ResourceCollection_New(DRESS_UP_PICTURE_SLOTS, DRESS_UP_HEAP);
  std::memset(gfx->pictures, 0, sizeof gfx->pictures);
  // The accessory data lives in the work heap, unlike the rest, and stays null if the archive did
  // not open.
  gfx->accessoryData = gfx->archive ? LoadMemberFromOpenVARC(gfx->archive, ACCESSORY_DATA_MEMBER, FALSE,
                                                             DRESS_UP_HEAP_WORK, FALSE)
                                    : nullptr;
  InitSpriteSystem(gfx);
  InitLayers(gfx);
}

// The software sprite manager goes before pictureFiles, which hold the picture data it was given.
// The archive closes near the end, and the tables are wiped so no stale handles remain.
void DressUpGraphics_Free(DressUpGraphics *gfx) {
  if (gfx->accessoryData) Heap_Free(gfx->accessoryData), gfx->accessoryData = nullptr;
  if (gfx->softwareSprites) SoftwareSpriteManager_Free(gfx->softwareSprites), gfx->softwareSprites = nullptr;
  FreeLayers(gfx);
  FreeCreatureSprites(gfx);
  FreeSpriteSystem(gfx);
  std::memset(gfx->pictures, 0, sizeof gfx->pictures);
  if (gfx->pictureFiles) ResourceCollection_Delete(gfx->pictureFiles), gfx->pictureFiles = nullptr;
  if (gfx->archive) VARC_dtor(gfx->archive), gfx->archive = nullptr;
  std::memset(gfx->charTable, 0, sizeof gfx->charTable);
  std::memset(gfx->paletteTable, 0, sizeof gfx->paletteTable);
  gfx->charCount = gfx->paletteCount = 0;
}

// Any of the four allocations may fail and stay null; LoadPictures checks them together and
// DressUpPictures_Free tests each.
void DressUpPictures_Init(DressUpPictures *set, u32 heapID) {
  set->chars = (DressUpPictureChars *)Heap_Alloc(heapID, DRESS_UP_PICTURES * sizeof(DressUpPictureChars));
  set->palettes = (DressUpPicturePalette *)Heap_Alloc(heapID, DRESS_UP_PALETTES * sizeof(DressUpPicturePalette));
  if (set->chars) std::memset(set->chars, 0, DRESS_UP_PICTURES * sizeof(DressUpPictureChars));
  if (set->palettes) std::memset(set->palettes, 0, DRESS_UP_PALETTES * sizeof(DressUpPicturePalette));
  set->charFiles = ResourceCollection_New(DRESS_UP_PICTURES, heapID);
  set->paletteFiles = ResourceCollection_New(DRESS_UP_PALETTES, heapID);
}

// The palette entries point into files owned by paletteFiles. Picture files belong to
// gfx->pictureFiles instead, so gfx->pictures stays usable after this.
void DressUpPictures_Free(DressUpPictures *set) {
  if (set->charFiles) ResourceCollection_Delete(set->charFiles);
  if (set->paletteFiles) ResourceCollection_Delete(set->paletteFiles);
  if (set->chars) Heap_Free(set->chars);
  if (set->palettes) Heap_Free(set->palettes);
  std::memset(set, 0, sizeof *set);
}

// Owns data from the call on, whatever the result: it is freed when refused and otherwise kept in
// pictureFiles. A null return must not lead the caller to free it again.
G2dCharacterData *DressUpGraphics_AddCharacterData(DressUpGraphics *gfx, void *data, u32 slot) {
  if (!data || slot >= DRESS_UP_PICTURE_SLOTS) {
    ErrorHandling_AssertFail();
    if (data) Heap_Free(data);
    return nullptr;
  }
  if (!ResourceCollection_Add(gfx->pictureFiles, data, (s32)slot)) {
    Heap_Free(data);
    return nullptr;
  }
  G2dCharacterData *chars = nullptr;
  // A file that will not unpack stays in the collection, and its slot reads as null.
  if (!QVS_G2dGetUnpackedCharacterData(data, &chars)) chars = nullptr;
  gfx->pictures[slot] = chars;
  return chars;
}

// Fills one numbering for all pictures: accessory kinds first, backdrop thumbnails after them.
// Call it after Init, which provides the archive, the sprite manager and pictureFiles.
void DressUpGraphics_LoadPictures(DressUpGraphics *gfx, DressUpPictures *set) {
  DressUpPictures_Init(set, DRESS_UP_HEAP);
  // Returns with the set partly built; DressUpPictures_Free can clear that up.
  if (!set->chars || !set->palettes || !set->charFiles || !set->paletteFiles) return;
  SoftwareSpriteManager *m = gfx->softwareSprites;
  // Accessory pictures start at member 1 because member 0 is their palette file.
  for (u32 i = 0; i < DRESS_UP_ACCESSORY_KINDS; i++)
    if (void *file = LoadMember(gfx, i + 1)) set->chars[i] = {m, DressUpGraphics_AddCharacterData(gfx, file, i)};
  // Entry 0 holds three palettes that the accessories share; the backdrops take the entries from 1
  // on.
  AddPicturePalette(set, m, LoadMember(gfx, ACCESSORY_PALETTE_MEMBER), 0, ACCESSORY_PALETTE_COUNT);
  for (u32 b = 0; b < DRESS_UP_BACKDROPS; b++) {
    const u32 slot = DRESS_UP_ACCESSORY_KINDS + b;
    if (void *file = LoadMember(gfx, BACKDROP_THUMB_MEMBER + b))
      set->chars[slot] = {m, DressUpGraphics_AddCharacterData(gfx, file, slot)};
    // Palette members are four apart. Backdrop 2 takes picture member 208, palette member 143 and
    // palette entry 3.
    AddPicturePalette(set, m, LoadMember(gfx, BACKDROP_PALETTE_MEMBER + 4 * b), b + 1, 1);
  }
}

// Turns the loaded files into handles of the software sprite manager, so it follows LoadPictures.
// Running it again without freeing the handles first finds the tables full and reports it.
void DressUpGraphics_LoadSoftwareSpriteResources(DressUpGraphics *gfx, DressUpPictures *set) {
  if (!set->chars || !set->palettes) return;
  for (u32 i = 0; i < DRESS_UP_PICTURES; i++) {
    if (gfx->charCount >= gfx->charCapacity) {
      ErrorHandling_AssertFail();
      break;
    }
    const SoftwareSpriteCharsTemplate t = {set->chars[i].manager, set->chars[i].data};
    // A missing picture still takes a null entry; otherwise each later handle would shift and no
    // longer match its picture's index.
    gfx->charTable[gfx->charCount++] = t.manager && t.charData ? SoftwareSprite_LoadChars(&t) : nullptr;
  }
  for (u32 i = 0; i < DRESS_UP_PALETTES; i++) {
    if (gfx->paletteCount >= gfx->paletteCapacity) {
      ErrorHandling_AssertFail();
      break;
    }
    const DressUpPicturePalette &p = set->palettes[i];
    const SoftwareSpritePaletteTemplate t = {p.manager, p.data, p.count};
    gfx->paletteTable[gfx->paletteCount++] = t.manager && t.paletteData ? SoftwareSprite_LoadPalette(&t) : nullptr;
  }
}

// Frees the handles inside the manager but keeps the manager, and sets the counts to 0 so that
// LoadSoftwareSpriteResources can fill the tables again.
void DressUpGraphics_FreeSoftwareSpriteResources(DressUpGraphics *gfx) {
  if (!gfx->softwareSprites) return;
  SoftwareSpriteManager_FreeAllChars(gfx->softwareSprites);
  SoftwareSpriteManager_FreeAllPalettes(gfx->softwareSprites);
  std::memset(gfx->charTable, 0, sizeof gfx->charTable);
  std::memset(gfx->paletteTable, 0, sizeof gfx->paletteTable);
  gfx->charCount = gfx->paletteCount = 0;
}

// Draws one frame: software sprites, then creatures, then the request to swap 3D buffers. The
// sprite list update prepares the object data that VBlank sends.
void DressUpGraphics_Draw(DressUpGraphics *gfx) {
  G3_ResetG3X();
  G3_PushMtx();
  if (gfx->drawSoftwareSprites && gfx->softwareSprites) SoftwareSpriteManager_DrawVisible(gfx->softwareSprites);
  if (gfx->hasCreatureSprites) VoskelSpriteManager_DrawSprites(gfx->creatureSprites);
  G3_PopMtx(1);
  G3_RequestSwapBuffers(0, 0);
  DressUpGraphics_UpdateSpriteList(gfx);
}

// Copies to video memory what the frame prepared, so it belongs in the vertical blank. bgConfig
// must exist by then.
void DressUpGraphics_VBlank(DressUpGraphics *gfx) {
  Bg_RunScheduledUpdates(gfx->bgConfig);
  if (gfx->hasCreatureSprites) VoskelSpriteManager_UpdateCharAndPltt(gfx->creatureSprites);
  RenderOam_Transfer();
}

// Turns and scales the whole picture about (cx, cy). It neither swaps buffers nor updates the
// sprite list; that is left to the caller. In angle, 0x4000 is a quarter turn.
void DressUpGraphics_DrawTransformed(DressUpGraphics *gfx, s32 cx, s32 cy, u16 angle, const VEC_Vec *scale) {
  G3_Identity();
  G3_PushMtx();
  // The last matrix command acts on a point first, so this reads backwards: move the centre to the
  // origin, scale, rotate, move back. At scale 2 without rotation, a point 10 pixels right of cx
  // ends 20 pixels right of it.
  G3_Translate(cx * FX32_ONE, cy * FX32_ONE, 0);
  G3_RotZ(FX_SinIdx(angle), FX_CosIdx(angle));
  G3_Scale(scale->x, scale->y, scale->z);
  G3_Translate(-cx * FX32_ONE, -cy * FX32_ONE, 0);
  G3_PushMtx();
  if (gfx->drawSoftwareSprites && gfx->softwareSprites) SoftwareSpriteManager_DrawVisible(gfx->softwareSprites);
  if (gfx->hasCreatureSprites) VoskelSpriteManager_DrawSprites(gfx->creatureSprites);
  G3_PopMtx(1);
  G3_PopMtx(1);
}

// The caller must have put an open archive in gfx. Neither layers nor the sprite list are set up
// here, so the pair for this is FreeForPhoto, not Free.
void DressUpGraphics_InitForPhoto(DressUpGraphics *gfx, const SoftwareSpriteManagerTemplate *tmpl, u32 heapID) {
  InitSoftwareSprites(gfx, tmpl);
  InitCreatureSprites(gfx, heapID);
  // The renderer places the creature with its own matrix.
  if (gfx->creatureSprites) VoskelSpriteManager_SetExcludeIdentity(gfx->creatureSprites, 1);
  gfx->accessoryData =
      gfx->archive ? LoadMemberFromOpenVARC(gfx->archive, ACCESSORY_DATA_MEMBER, FALSE, heapID, FALSE) : nullptr;
  if (!gfx->archive) ErrorHandling_AssertFail();
}

// Leaves archive, pictureFiles and the background config untouched, as InitForPhoto did not create
// them.
void DressUpGraphics_FreeForPhoto(DressUpGraphics *gfx) {
  if (gfx->accessoryData) Heap_Free(gfx->accessoryData), gfx->accessoryData = nullptr;
  if (gfx->softwareSprites) SoftwareSpriteManager_Free(gfx->softwareSprites), gfx->softwareSprites = nullptr;
  FreeCreatureSprites(gfx);
  std::memset(gfx->charTable, 0, sizeof gfx->charTable);
  std::memset(gfx->paletteTable, 0, sizeof gfx->paletteTable);
  gfx->charCount = gfx->paletteCount = 0;
}

// Borrows the caller's config and replaces its BG2: the old tilemap buffer is freed before the
// template sets up a new one.
void DressUpGraphics_InitPhotoLayer(DressUpGraphics *gfx, BgConfig *bgConfig, u32 heapID) {
  gfx->bgConfig = bgConfig;
  Bg_FreeTilemapBuffer(bgConfig, PHOTO_LAYER);
  Bg_InitFromTemplate(bgConfig, PHOTO_LAYER, &sDressUpPhotoLayer, BG_KIND_TEXT);
  Bg_ClearTilesRange(PHOTO_LAYER, TILE_BYTES, 0, heapID);
  Bg_ClearTilemap(bgConfig, PHOTO_LAYER);
}

// Frees the layer's tilemap but not the config, which was handed in.
void DressUpGraphics_FreePhotoLayer(DressUpGraphics *gfx) {
  if (gfx->bgConfig) Bg_FreeTilemapBuffer(gfx->bgConfig, PHOTO_LAYER);
}

// The photo renderer's share of VBlank: just the creature's characters and palettes.
void DressUpGraphics_TransferCreatureSprites(DressUpGraphics *gfx) {
  if (gfx->hasCreatureSprites) VoskelSpriteManager_UpdateCharAndPltt(gfx->creatureSprites);
}

// Sets up both engines from nothing: memory banks, the 3D engine, the frame memory managers, then
// modes and layers. It must come before the creature sprites are made.
void DressUpGraphics_InitDisplay(void) {
  // Banks A and B, 128 KB each, hold textures and match the two slots given to the texture manager
  // below. F and G, 16 KB each, make up the 32 KB of main object characters that the 1D mapping
  // covers.
  const GXBanks banks = {GX_VRAM_C,    GX_VRAM_NONE, GX_VRAM_H, GX_VRAM_NONE, GX_VRAM_F | GX_VRAM_G,
                         GX_VRAM_NONE, GX_VRAM_I,    GX_VRAM_NONE, GX_VRAM_A | GX_VRAM_B, GX_VRAM_E};
  GXLayers_SetBanks(&banks);
  QVS_G3dInit();
  G3X_InitMtxStack();
  GXLayers_EngineAToggleLayers(1, TRUE);
  // BG0 starts at priority 1; DisableDragWindow returns it to this value.
  Bg_SetPriority(0, 1);
  G3X_SetShading(0);
  G3X_AntiAlias(TRUE);
  G3X_AlphaTest(FALSE, 0);
  G3X_AlphaBlend(TRUE);
  // Alpha 0 leaves the 3D layer see-through wherever nothing is drawn, so the backgrounds behind
  // it show. 0x7FFF is the farthest depth.
  G3X_SetClearColor(0, 0, 0x7FFF, 63, FALSE);
  G3_SwapBuffers(0, 1);
  G3_ViewPort(0, 0, 255, 191);
  QVS_GfdInitFrmTexVramManager(FRAME_TEX_SLOTS, TRUE);
  QVS_GfdInitFrmPlttVramManager(FRAME_PLTT_BYTES, TRUE);
  SetAllGraphicsModes(&sDressUpGraphicsModes);
  GX_SetOBJVRamModeChar(OBJ_MAPPING_1D_32K);
  QVS_G2dInitOamManagerModule();
  // Layers are switched off first so that none left on by earlier code stays visible beside the
  // wanted ones.
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
  GXLayers_EngineAToggleLayers(MAIN_LAYERS_SHOWN, TRUE);
  GXLayers_EngineBToggleLayers(SUB_LAYERS_SHOWN, TRUE);
  // The main engine, which draws the stage, goes to the lower screen.
  gSystem.mainScreenOnBottom = 1;
  GXLayers_SwapDisplay();
}

// Undoes InitDisplay and forgets every frame texture and palette allocation, so the creature
// sprites should be freed beforehand.
void DressUpGraphics_FreeDisplay(void) {
  gSystem.mainScreenOnBottom = 0;
  GXLayers_SwapDisplay();
  GXLayers_DisableEngineALayers();
  GXLayers_DisableEngineBLayers();
  QVS_G2dInitOamManagerModule();
  QVS_GfdResetFrmTexVramState();
  QVS_GfdResetFrmPlttVramState();
  GX_DisableBankForTex();
  GX_DisableBankForTexPltt();
}

// The small setup, without software sprites, creatures or pictures. Pair it with FreeLayersOnly:
// Free would hand back texture and palette keys that were never taken here.
void DressUpGraphics_InitLayersOnly(DressUpGraphics *gfx) {
  gfx->archive = VARC_ctor(DRESS_UP_ARCHIVE, DRESS_UP_HEAP);
  InitSpriteSystem(gfx);
  InitLayers(gfx);
}

void DressUpGraphics_FreeLayersOnly(DressUpGraphics *gfx) {
  FreeLayers(gfx);
  if (gfx->archive) VARC_dtor(gfx->archive), gfx->archive = nullptr;
  FreeSpriteSystem(gfx);
}

// Leaves out the creature transfer, as InitLayersOnly makes no creature sprites.
void DressUpGraphics_VBlankLayersOnly(DressUpGraphics *gfx) {
  Bg_RunScheduledUpdates(gfx->bgConfig);
  RenderOam_Transfer();
}

void DressUpGraphics_UpdateSpriteList(DressUpGraphics *gfx) {
  if (gfx->spriteList) SpriteList_Update(gfx->spriteList);
}

// One id picks the characters, palette, cells and animation, so all four must have been added
// under it before. Positions are whole pixels. A failure is not reported here.
Sprite *DressUpGraphics_AddSprite(DressUpGraphics *gfx, s32 id, s32 x, s32 y, u32 priority, u32 screen) {
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, id, id, id, id, -1, -1, FALSE, 0, gfx->resources[0], gfx->resources[1],
                             gfx->resources[2], gfx->resources[3], nullptr, nullptr);
  const SpriteSetup setup = {gfx->spriteList, &header, {x * FX32_ONE, y * FX32_ONE, 0}, priority, screen,
                             (s32)DRESS_UP_HEAP};
  return SpriteList_Add(&setup);
}

// Loads the characters and asks at once for their place in video memory; FALSE means either step
// failed.
BOOL DressUpGraphics_AddCharResource(DressUpGraphics *gfx, VARC *archive, u32 member, BOOL compressed, u32 screen,
                                     s32 id) {
  SpriteResource *r =
      SpriteResourceCollection_AddTilesFrom(gfx->resources[0], archive, member, compressed, id, screen, DRESS_UP_HEAP);
  return r ? SpriteTransfer_RequestCharAtEnd(r) : FALSE;
}

// paletteCount is how many palettes to take from the member. FALSE has the same two causes as for
// characters.
BOOL DressUpGraphics_AddPaletteResource(DressUpGraphics *gfx, VARC *archive, u32 member, BOOL compressed,
                                        u32 screen, u32 paletteCount, s32 id) {
  SpriteResource *r = SpriteResourceCollection_AddPaletteFrom(gfx->resources[1], archive, member, compressed, id,
                                                              screen, paletteCount, DRESS_UP_HEAP);
  return r ? SpriteTransfer_RequestPlttFreeSpace(r) : FALSE;
}

// Cells, like animations, are read from main memory, so no transfer is requested and the resource
// itself is returned.
SpriteResource *DressUpGraphics_AddCellResource(DressUpGraphics *gfx, VARC *archive, u32 member, BOOL compressed,
                                                s32 id) {
  return SpriteResourceCollection_AddFrom(gfx->resources[2], archive, member, compressed, id, SPRITE_RESOURCE_CELL,
                                          DRESS_UP_HEAP);
}

SpriteResource *DressUpGraphics_AddAnimResource(DressUpGraphics *gfx, VARC *archive, u32 member, BOOL compressed,
                                                s32 id) {
  return SpriteResourceCollection_AddFrom(gfx->resources[3], archive, member, compressed, id, SPRITE_RESOURCE_ANIM,
                                          DRESS_UP_HEAP);
}

// Drops the collection's entry but does not reset the transfer task; the buttons' Free does that
// separately through CharTransfer_ResetTask.
void DressUpGraphics_RemoveCharResource(DressUpGraphics *gfx, s32 id) { Remove(gfx, 0, id); }
void DressUpGraphics_RemovePaletteResource(DressUpGraphics *gfx, s32 id) { Remove(gfx, 1, id); }
void DressUpGraphics_RemoveCellResource(DressUpGraphics *gfx, s32 id) { Remove(gfx, 2, id); }
void DressUpGraphics_RemoveAnimResource(DressUpGraphics *gfx, s32 id) { Remove(gfx, 3, id); }

// Lets the 3D pictures show only inside the stage and brings them to the front while one is
// dragged.
void DressUpGraphics_EnableDragWindow(void) {
  GX_SetVisibleWnd(1);
  // 31 shows BG0 to BG3 and objects inside the window. Outside, 18 is 2 + 16, BG1 and objects, so
  // BG0 with the dragged picture is cut off at the edge.
  G2_SetWnd0InsidePlane(31, FALSE);
  G2_SetWndOutsidePlane(18, FALSE);
  // The corners (10, 18) and (246, 143) enclose 236 by 125 pixels.
  G2_SetWnd0Position(10, 18, 246, 143);
  Bg_SetPriority(0, 0);
  Bg_SetPriority(1, 1);
}

// Swaps the priorities back, with BG1 in front of the 3D layer again.
void DressUpGraphics_DisableDragWindow(void) {
  GX_SetVisibleWnd(0);
  Bg_SetPriority(0, 1);
  Bg_SetPriority(1, 0);
}

}  // namespace QZ_NS
