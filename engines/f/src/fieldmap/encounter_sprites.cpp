// The sprite layer every cut-in effect draws through. Resource sets load
// their four kinds under one id from the effect archive; a set's tiles go
// to the end of sprite memory so that the field's own sprites keep theirs.
#include "f/encounter_sprites.h"

#include <cstring>

#include "g2d/g2d_proxy.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"

#include "f/bg_config.h"
#include "f/camera.h"
#include "f/gx_layers.h"
#include "f/field_system.h"
#include "f/graphics.h"
#include "f/hblank_system.h"
#include "f/heap.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sprite_transfer.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/voskel_sprite_data.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

// Helpers that the battle-entry state machines share. EncounterCutIn_Load builds a sprite list,
// four resource collections and one loaded set; EncounterCutIn_Add makes hidden sprites from that
// set, the EncounterSprite calls move them, and EncounterCutIn_Release takes it all down in
// reverse. Effects that need several sets use the ov5 routines beneath these directly. An effect's
// own state is one zero-filled block hung on the EncounterEffect, made by the first
// EncounterEffect_Data call. A sprite that could not be made is null, and the EncounterSprite
// calls let that pass.
constexpr FX_fx32 ONE = 4096;
constexpr u32 STAMPS = 4, STAMP_DELAY = 3, STAMP_STEPS = 6;
constexpr u32 NAME_ARCHIVE = 26, NAME_BANK = 359, NAME_CAPACITY = 128;
// The pointer to a screen starts after its block's 8-byte header; the 12 bytes that follow hold
// the sizes and format, and then come the tile entries.
constexpr u32 SCREEN_HEADER = 12, BLOCK_HEADER = 8, PALETTE_BYTES = 32;
constexpr u8 COVER_LAYER = 3, COVER_COLOUR = 15;

// The tile entries of a screen file and its size in tiles; a block too
// short for what it claims gives none.
const u16 *ScreenTiles(const void *screen, u32 *width, u32 *height) {
  if (!screen) return nullptr;
  u32 block = 0, size = 0;
  u16 w = 0, h = 0;
  // The last word of the block header, just before the screen, is the block's size with both
  // headers counted in.
  std::memcpy(&block, (const u8 *)screen - 4, 4);
  if (block < BLOCK_HEADER + SCREEN_HEADER) return nullptr;
  std::memcpy(&w, screen, 2);
  std::memcpy(&h, (const u8 *)screen + 2, 2);
  // Width and height are in pixels, so each is divided by 8 to count tiles, and capped at 32.
  std::memcpy(&size, (const u8 *)screen + 8, 4);
  *width = w / 8u > 32 ? 32 : w / 8u;
  *height = h / 8u > 32 ? 32 : h / 8u;
  // The subtraction cannot wrap, because blocks shorter than both headers were turned away above.
  const u32 room = block - BLOCK_HEADER - SCREEN_HEADER;
  // Two bytes an entry, checked against the smaller of the stated size and the real room. A 256 by
  // 192 screen has 32 * 24 = 768 entries and needs 1536 bytes, so its block must be at least 1556
  // long.
  if (*width * *height * 2 > (size < room ? size : room)) return nullptr;
  return (const u16 *)((const u8 *)screen + SCREEN_HEADER);
}

}  // namespace

// The collections are indexed by kind: 0 tiles, 1 palettes, 2 cells, 3 animations.
// resourcesPerKind must cover the number of sets that will be loaded, since each set puts one
// resource into each collection.
void EncounterEffect_InitSpriteCollection(EncounterSpriteCollection *c, int maxSprites, int resourcesPerKind) {
  c->spriteList = SpriteList_InitRendering(maxSprites, &c->renderData, HEAP_FIELD_MAP);
  for (u32 kind = 0; kind < 4; kind++)
    c->collections[kind] = SpriteResourceCollection_New(resourcesPerKind, kind, HEAP_FIELD_MAP);
}

// Comes after ov5_021DE5A4 for each set, which needs the collections to remove its resources from.
// Pointers are cleared as they go, so a second call does nothing.
void ov5_021DE4AC(EncounterSpriteCollection *c) {
  if (c->spriteList) SpriteList_Delete(c->spriteList);
  c->spriteList = nullptr;
  for (SpriteResourceCollection *&collection : c->collections) {
    if (collection) SpriteResourceCollection_Delete(collection);
    collection = nullptr;
  }
}

// The members are passed palette first, then tiles, while resources holds tiles first, then
// palette. The id must be different for each set loaded into the same collections.
void ov5_021DE4CC(VARC *archive, EncounterSpriteCollection *c, EncounterSpriteResources *r, int paletteMember,
                  int paletteCount, int tilesMember, int cellMember, int animMember, int id) {
  r->resources[0] = SpriteResourceCollection_AddTilesFromEx(c->collections[0], archive, (u32)tilesMember, FALSE, id,
                                                            G2D_VRAM_TYPE_2DMAIN, HEAP_FIELD_MAP, TRUE);
  r->resources[1] = SpriteResourceCollection_AddPaletteFrom(c->collections[1], archive, (u32)paletteMember, FALSE, id,
                                                            G2D_VRAM_TYPE_2DMAIN, (u32)paletteCount, HEAP_FIELD_MAP);
  r->resources[2] = SpriteResourceCollection_AddFrom(c->collections[2], archive, (u32)cellMember, FALSE, id, 2,
                                                     HEAP_FIELD_MAP);
  r->resources[3] = SpriteResourceCollection_AddFrom(c->collections[3], archive, (u32)animMember, FALSE, id, 3,
                                                     HEAP_FIELD_MAP);
  // The tiles' file data is dropped once their transfer has been requested; the other three kinds
  // keep theirs until the set is released.
  if (r->resources[0]) {
    SpriteTransfer_RequestCharAtEnd(r->resources[0]);
    SpriteResource_ReleaseData(r->resources[0]);
  }
  if (r->resources[1]) SpriteTransfer_RequestPlttFreeSpace(r->resources[1]);
  // The same id finds the resource in each of the four collections. The two ids of -1 pair with
  // the two null collections at the end: kinds that these sprites do not use.
  SpriteResourcesHeader_Init(&r->header, id, id, id, id, -1, -1, 0, 0, c->collections[0], c->collections[1],
                             c->collections[2], c->collections[3], nullptr, nullptr);
}

// Undoes ov5_021DE4CC. The transfers are reset while their resources still exist, then each
// resource leaves its collection. Sprites made from the set should be deleted before this.
void ov5_021DE5A4(EncounterSpriteCollection *c, EncounterSpriteResources *r) {
  if (r->resources[0]) SpriteTransfer_ResetCharTransfer(r->resources[0]);
  if (r->resources[1]) SpriteTransfer_ResetPlttTransfer(r->resources[1]);
  for (u32 kind = 0; kind < 4; kind++) {
    if (r->resources[kind] && c->collections[kind]) SpriteResourceCollection_Remove(c->collections[kind], r->resources[kind]);
    r->resources[kind] = nullptr;
  }
}

// The header must be one that ov5_021DE4CC filled, and its collections must live as long as the
// sprite. A null result means that no sprite was made, and callers carry on without it.
Sprite *ov5_021DE62C(EncounterSpriteCollection *c, const SpriteResourcesHeader *header, FX_fx32 x, FX_fx32 y,
                     FX_fx32 z, int priority) {
  if (!c->spriteList) {  // no list could be made: no sprite
    ErrorHandling_AssertFail();
    return nullptr;
  }
  SpriteSetup setup{};
  setup.list = c->spriteList;
  setup.resources = (SpriteResourcesHeader *)header;
  setup.position = {x, y, z};
  setup.priority = (u32)priority;
  setup.vramType = G2D_VRAM_TYPE_2DMAIN;
  setup.heapID = HEAP_FIELD_MAP;
  Sprite *sprite = SpriteList_Add(&setup);
  if (!sprite) ErrorHandling_AssertFail();
  return sprite;
}

// Reads the trainer class's palette from its file on each call and writes the blend over the
// sprite's palette in video memory. As it never starts from an earlier blend, calls don't add up:
// fraction 14 followed by 0 ends at the plain colours. The fraction counts in sixteenths.
void EncounterEffect_BlendTrainerSpritePltt(Sprite *sprite, int heapId, int trainerClass, u8 fraction, u16 colour) {
  if (!sprite) return;
  TrainerPictureIndex info{};
  SpriteSystem_SetTrainerClassGraphicsIndex((u32)trainerClass, 2, &info);
  u16 *buffer = (u16 *)Heap_Alloc((u32)heapId, PALETTE_BYTES);
  G2dPaletteData *palette = nullptr;
  void *file = Graphics_GetPlttData(info.archive, info.members[1], &palette, (u32)heapId);
  // A palette file shorter than its 16 colours writes nothing.
  if (buffer && palette && palette->pRawData && palette->szByte >= PALETTE_BYTES) {
    BlendPalette((const u16 *)palette->pRawData, buffer, 16, fraction, colour);
    // The target is wherever this sprite's palette was placed, so other sprites sharing that
    // palette change colour too.
    GX_LoadOBJPltt(buffer, QVS_G2dGetImagePaletteLocation(Sprite_GetPaletteProxy(sprite), G2D_VRAM_TYPE_2DMAIN),
                   PALETTE_BYTES);
  }
  if (buffer) Heap_Free(buffer);
  // palette points into this file, so the file is freed only after the blend.
  if (file) Heap_Free(file);
}

// Loads a full picture onto a layer. The palette doesn't depend on bgConfig and is loaded even
// when that is null; tiles and tilemap are then skipped.
void ov5_021DE3D0(VARC *archive, int screenMember, int tilesMember, int paletteMember, int paletteSlot,
                  int paletteCount, BgConfig *bgConfig, int layer) {
  // Slots are 32 bytes each, so slot 0 with a count of 1 fills the first 16 colours.
  Graphics_LoadPaletteFromOpenVARC(archive, (u32)paletteMember, PAL_LOAD_MAIN_BG, (u32)paletteSlot * PALETTE_BYTES,
                                   (u32)paletteCount * PALETTE_BYTES, HEAP_FIELD_MAP);
  if (!bgConfig) return;
  Graphics_LoadTilesToBgLayerFromOpenVARC(archive, (u32)tilesMember, bgConfig, (u32)layer, 0, 0, FALSE, HEAP_FIELD_MAP);
  void *screen = nullptr;
  void *file = Graphics_GetScrnDataFromOpenVARC(archive, (u32)screenMember, FALSE, &screen, HEAP_FIELD_MAP);
  u32 width = 0, height = 0;
  if (const u16 *tiles = ScreenTiles(screen, &width, &height)) {
    Bg_LoadToTilemapRect(bgConfig, (u8)layer, tiles, 0, 0, (u8)width, (u8)height);
    // The entries carry palette numbers of their own from the file; this sets them to the slot
    // that was loaded above.
    Bg_ChangeTilemapRectPalette(bgConfig, (u8)layer, 0, 0, (u8)width, (u8)height, (u8)paletteSlot);
  }
  // tiles points into this file, which therefore has to outlast both tilemap calls.
  if (file) Heap_Free(file);
  Bg_ScheduleTilemapTransfer(bgConfig, (u8)layer);
}

// All stamps are made at one spot and hidden. ov5_021E51B4 brings them out in turn, so this has to
// run first to reset its counters.
void ov5_021E5128(EncounterStampSprites *group, EncounterSpriteCollection *c, const SpriteResourcesHeader *header,
                  FX_fx32 x, FX_fx32 y, int) {
  group->countdown = 0;
  group->shown = 0;
  for (u32 i = 0; i < STAMPS; i++) {
    Sprite *s = group->sprites[i] = ov5_021DE62C(c, header, x, y, 0, 0);
    if (s) Sprite_SetDrawFlag(s, 0);
    // The first three shrink from double size to full size with animation 1. The last keeps its
    // full size and default animation, but has an interpolation of the same length so that the
    // stepping loop can treat all four alike.
    if (i < STAMPS - 1) {
      if (s) Sprite_SetAffineOverwriteMode(s, 2), Sprite_SetAnim(s, 1);
      LinearInterpolationTaskFX32_Init(&group->scales[i], 2 * ONE, ONE, STAMP_STEPS);
    } else {
      LinearInterpolationTaskFX32_Init(&group->scales[i], ONE, ONE, STAMP_STEPS);
    }
  }
}

// Steps the stamps once and returns TRUE when all are out and have finished. The countdown starts
// at 0, so the first call shows a stamp at once; with a delay of 3 the others follow on calls 4, 7
// and 10.
BOOL ov5_021E51B4(EncounterStampSprites *group) {
  BOOL result = TRUE;
  if (group->shown < (s32)STAMPS) {
    // A call that enters with stamps still to come cannot be the last, even if it brings out the
    // fourth.
    result = FALSE;
    if (--group->countdown <= 0) {
      group->countdown = STAMP_DELAY;
      group->shown++;
    }
  }
  for (s32 i = 0; i < group->shown; i++) {
    const BOOL finished = LinearInterpolationTaskFX32_Update(&group->scales[i]);
    const FX_fx32 s = group->scales[i].current;
    const VEC_Vec scale = {s, s, s};
    // The interpolation has already been stepped, so a stamp without a sprite still counts toward
    // the end.
    if (Sprite *sprite = group->sprites[i]) {
      Sprite_SetAffineScale(sprite, &scale);
      Sprite_SetDrawFlag(sprite, 1);
    }
    if (!finished) result = FALSE;
  }
  return result;
}

void ov5_021E519C(EncounterStampSprites *group) {
  for (Sprite *&s : group->sprites) {
    if (s) Sprite_Delete(s);
    s = nullptr;
  }
}

// The caller owns the result and frees it with String_Free. If the message bank, the format or the
// template can't be had, the string comes back unformatted; it is null if it could not be made
// itself.
String *EncounterEffect_GetGymLeaderName(int trainerId, int heapId) {
  String *name = String_Init(NAME_CAPACITY, (u32)heapId);
  MessageLoader *loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, NAME_ARCHIVE, NAME_BANK, (u32)heapId);
  StringTemplate *names = StringTemplate_New(1, NAME_CAPACITY, (u32)heapId);
  String *format = loader ? MessageLoader_GetNewString(loader, 0) : nullptr;
  if (names && format && name) {
    StringTemplate_SetTrainerName(names, 0, (u32)trainerId);
    StringTemplate_Format(names, name, format);
  }
  if (format) String_Free(format);
  if (names) StringTemplate_Free(names);
  if (loader) MessageLoader_Free(loader);
  return name;
}

// fieldSystem must not be null here, unlike in the helpers below that take the effect. Missing
// trainer info counts as 0.
int FieldSystem_GetTrainerGender(FieldSystem *fieldSystem) {
  const auto *info = (const TrainerInfo *)SaveData_GetTrainerInfo(fieldSystem->saveData);
  return info ? (int)TrainerInfo_Gender(info) : 0;
}

// size matters on the first call alone; later calls return the same block, so an effect must keep
// to one struct. The zero fill is relied on: null pointers mean not made yet, and flags such as a
// column's active start off.
void *EncounterEffect_Data(EncounterEffect *effect, u32 size) {
  if (!effect->data) {
    effect->data = Heap_Alloc(HEAP_FIELD_MAP, size);
    if (effect->data) std::memset(effect->data, 0, size);
  }
  return effect->data;
}

// Sets the flag that the starter of the effect may be waiting on, then finishes the task. Callers
// return straight afterwards without touching their data again.
void EncounterEffect_End(EncounterEffect *effect, SysTask *task) {
  if (effect->done) *effect->done = TRUE;
  EncounterEffect_Finish(effect, task);
}

// A null result means the effect has already been ended, so the caller must return and do nothing
// more.
void *EncounterEffect_DataOrEnd(EncounterEffect *effect, SysTask *task, u32 size) {
  void *d = EncounterEffect_Data(effect, size);
  if (!d) {
    ErrorHandling_AssertFail();
    EncounterEffect_End(effect, task);
  }
  return d;
}

Camera *EncounterEffect_Camera(const EncounterEffect *effect) {
  return effect->fieldSystem ? (Camera *)effect->fieldSystem->camera : nullptr;
}

HBlankSystem *EncounterEffect_HBlankSystem(const EncounterEffect *effect) {
  const FieldSystem *fs = effect->fieldSystem;
  return fs && fs->fieldMapWork ? ((const FieldMapWork *)fs->fieldMapWork)->hBlankSystem : nullptr;
}

// TRUE stops the field's HBlank work and FALSE starts it again, so each hold needs its release.
// EncounterCutIn_EndFaded does that for the effects that end through it.
void EncounterEffect_HoldHBlank(const EncounterEffect *effect, BOOL hold) {
  HBlankSystem *h = EncounterEffect_HBlankSystem(effect);
  if (h && hold) HBlankSystem_Stop(h);
  else if (h) HBlankSystem_Start(h);
}

// Gives 0 without a camera. The setter below then does nothing, so a pull runs through its steps
// without effect.
FX_fx32 EncounterEffect_CameraDistance(const EncounterEffect *effect) {
  const Camera *camera = EncounterEffect_Camera(effect);
  return camera ? Camera_GetDistance(camera) : 0;
}

void EncounterEffect_SetCameraDistance(const EncounterEffect *effect, FX_fx32 distance) {
  if (Camera *camera = EncounterEffect_Camera(effect)) Camera_SetDistance(distance, camera);
}

// A window of 32 by 32 tiles over the whole layer. It starts filled with colour 0, and an effect
// then paints it with colour 15, which is made black here.
Window *EncounterEffect_NewCoverWindow(const EncounterEffect *effect) {
  BgConfig *bg = effect->fieldSystem ? effect->fieldSystem->bgConfig : nullptr;
  Window *window = Window_New(HEAP_FIELD_MAP, 1);
  if (!window) return nullptr;
  if (bg) Window_Add(bg, window, COVER_LAYER, 0, 0, 32, 32, 0, 0);
  const u16 black = 0;
  // Colours are two bytes each: offset 30 is entry 15 of the first palette, and the others stay as
  // they were.
  Bg_LoadPalette(COVER_LAYER, &black, sizeof black, COVER_COLOUR * 2);
  Window_FillTilemap(window, 0);
  Window_CopyToVRAM(window);
  return window;
}

// The window is cleared while it is still attached to the layer, and only then removed and freed.
// The layer's first 32 bytes of tiles and its tilemap are wiped after that.
void EncounterEffect_DeleteCoverWindow(const EncounterEffect *effect, Window *window) {
  if (!window) return;
  Window_ClearAndCopyToVRAM(window);
  Window_Remove(window);
  Windows_Delete(window, 1);
  Bg_ClearTilesRange(COVER_LAYER, 32, 0, HEAP_FIELD_MAP);
  if (effect->fieldSystem && effect->fieldSystem->bgConfig) Bg_ClearTilemap(effect->fieldSystem->bgConfig, COVER_LAYER);
}

void EncounterEffect_ShowSprites(void) { GXLayers_EngineAToggleLayers(16, 1); }

// Position and width are in tiles, on layer 2 with palette 2, which the caller has to load. The
// layer's visibility is left to the caller, so the name can be prepared while hidden.
Window *EncounterEffect_NewNameWindow(const EncounterEffect *effect, u8 x, u8 y, u8 width, int trainerId, int heapId) {
  BgConfig *bg = effect->fieldSystem ? effect->fieldSystem->bgConfig : nullptr;
  Window *window = Window_New(HEAP_FIELD_MAP, 1);
  if (!window) return nullptr;
  if (bg) Window_Add(bg, window, 2, x, y, width, 2, 2, 1);
  Window_FillTilemap(window, 0);
  if (String *name = EncounterEffect_GetGymLeaderName(trainerId, heapId)) {
    // Instant speed prints the text within the call, so the string can be freed on the next line.
    Text_AddPrinterWithParamsAndColor(window, 0, name, 0, 0, TEXT_SPEED_INSTANT, 0x010200, nullptr);
    String_Free(name);
  }
  return window;
}

void EncounterEffect_DeleteNameWindow(Window *window) {
  if (!window) return;
  Window_Remove(window);
  Windows_Delete(window, 1);
}

// The new value is applied before returning, so the final one has taken effect by the time TRUE
// comes back.
BOOL EncounterEffect_StepMainBrightness(LinearInterpolationTaskS32 *brightness) {
  const BOOL finished = LinearInterpolationTaskS32_Update(brightness);
  ov5_021DEF8C(&brightness->current);
  return finished;
}

// Drives states 1 and 2 for its caller by writing the state itself, so both cases must call it and
// the effect must carry on at state 3. The flash starts once, in state 1; after that only
// flashDone is looked at.
void EncounterEffect_FlashPhases(EncounterEffect *effect, int flashBrightness, int otherBrightness, int flashCount) {
  if (effect->state == 1) {
    EncounterEffect_Flash(1, flashBrightness, otherBrightness, &effect->flashDone, flashCount);
    effect->state = 2;
  } else if (effect->state == 2 && effect->flashDone) {
    effect->state = 3;
  }
}

// The two weights add up to 16, so at 4 the sprite counts 4 sixteenths and the picture behind it
// 12. The first plane mask is 0 because a translucent sprite is a blend source by its mode; the
// caller must have set OAM mode 1.
void EncounterEffect_StartBlendIn(LinearInterpolationTaskS32 *blend, Sprite *sprite, int steps) {
  LinearInterpolationTaskS32_Init(blend, 0, 16, steps);
  G2_SetBlendAlpha(0, 15, (u32)blend->current, (u32)(16 - blend->current));
  EncounterSprite_Show(sprite, 1);
}

// On the last step blending is switched off and the sprite returns to mode 0, so that it is drawn
// solid from then on. Calls after TRUE are not needed.
BOOL EncounterEffect_BlendIn(LinearInterpolationTaskS32 *blend, Sprite *sprite) {
  const BOOL blended = LinearInterpolationTaskS32_Update(blend);
  G2_ChangeBlendAlpha((u32)blend->current, (u32)(16 - blend->current));
  if (!blended) return FALSE;
  G2_BlendNone();
  EncounterSprite_OamMode(sprite, 0);
  return TRUE;
}

// sprites is the capacity of the list and must cover each later EncounterCutIn_Add. There is room
// for a single set.
void EncounterCutIn_Load(EncounterEffect *effect, EncounterCutIn *cutIn, int sprites, const EncounterSetMembers *m) {
  cutIn->camera = EncounterEffect_Camera(effect);
  EncounterEffect_InitSpriteCollection(&cutIn->sprites, sprites, 1);
  ov5_021DE4CC(effect->archive, &cutIn->sprites, &cutIn->set, m->palette, 1, m->tiles, m->cells, m->anims,
               ENCOUNTER_SPRITE_RESOURCE_ID);
}

// The sprite is hidden, so it can be placed, scaled or given a mode before a later phase shows it.
Sprite *EncounterCutIn_Add(EncounterCutIn *cutIn, FX_fx32 x, FX_fx32 y) {
  Sprite *s = ov5_021DE62C(&cutIn->sprites, &cutIn->set.header, x, y, 0, 0);
  EncounterSprite_Show(s, 0);
  return s;
}

// Sprites first, then their set, then the list and collections. Null entries are skipped, so
// sprites that were never made do no harm.
void EncounterCutIn_Release(EncounterCutIn *cutIn, Sprite **sprites, u32 count) {
  for (u32 i = 0; i < count; i++) {
    if (sprites[i]) Sprite_Delete(sprites[i]);
    sprites[i] = nullptr;
  }
  ov5_021DE5A4(&cutIn->sprites, &cutIn->set);
  ov5_021DE4AC(&cutIn->sprites);
}

// For effects that ended on a fade to black and held the HBlank work. The screen is set to the
// fade's end colour, 0, before the field's HBlank work restarts and the sprites go.
void EncounterCutIn_EndFaded(EncounterEffect *effect, SysTask *task, EncounterCutIn *cutIn, Sprite **sprites,
                             u32 count) {
  SetScreenColorBrightness(1, 0);
  EncounterEffect_HoldHBlank(effect, FALSE);
  EncounterCutIn_Release(cutIn, sprites, count);
  EncounterEffect_End(effect, task);
}

// by is relative to the distance at the time of the call, so a negative value brings the camera
// nearer. Nothing moves until EncounterCutIn_Pull is called, once for each step.
void EncounterCutIn_StartPull(EncounterEffect *effect, EncounterCutIn *cutIn, FX_fx32 by, FX_fx32 velocity,
                              int steps) {
  const FX_fx32 d = EncounterEffect_CameraDistance(effect);
  QuadraticInterpolationTaskFX32_Init(&cutIn->distance, d, d + by, velocity, steps);
}

void EncounterCutIn_Pull(EncounterEffect *effect, EncounterCutIn *cutIn) {
  QuadraticInterpolationTaskFX32_Update(&cutIn->distance);
  EncounterEffect_SetCameraDistance(effect, cutIn->distance.current);
}

void EncounterSprite_Place(Sprite *sprite, FX_fx32 x, FX_fx32 y) {
  const VEC_Vec p = {x, y, 0};
  if (sprite) Sprite_SetPosition(sprite, &p);
}
void EncounterSprite_Scale(Sprite *sprite, FX_fx32 x, FX_fx32 y, FX_fx32 z) {
  const VEC_Vec v = {x, y, z};
  if (sprite) Sprite_SetAffineScale(sprite, &v);
}
void EncounterSprite_Show(Sprite *sprite, u8 shown) {
  if (sprite) Sprite_SetDrawFlag(sprite, shown);
}
// 65536 is a full turn, and the cast keeps the low 16 bits: -256 becomes 65280, just short of a
// full turn, and 131070 becomes 65534.
void EncounterSprite_Turn(Sprite *sprite, s32 angle) {
  if (sprite) Sprite_SetAffineZRotation(sprite, (u16)angle);
}
void EncounterSprite_Affine(Sprite *sprite) {
  if (sprite) Sprite_SetAffineOverwriteMode(sprite, 2);
}
void EncounterSprite_Anim(Sprite *sprite, u32 anim) {
  if (sprite) Sprite_SetAnim(sprite, anim);
}
void EncounterSprite_OamMode(Sprite *sprite, u32 mode) {
  if (sprite) Sprite_SetExplicitOAMMode(sprite, mode);
}

}  // namespace QZ_NS
