// The rididirozo riruv's sky: a background behind the 3D layer and nine
// clouds circling on their orbits, both darkened step by step as the
// player goes deeper; the 3D scene's fog and edge colours.
#include "f/vizuridid.h"

#include <algorithm>
#include <cstring>

#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "os/os_init.h"

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/field_effect_manager.h"
#include "f/field_system.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/model_attributes.h"
#include "f/overworld_anim_manager.h"
#include "f/overworld_state.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"

namespace QZ_NS {

namespace {

enum : u32 {
  SKY_TILES_MEMBER = 0,
  SKY_PALETTE_MEMBER = 1,
  SKY_SCREEN_MEMBER = 2,
  SKY_LAYER = 2,
  SKY_HEAP = 4,
  // Resource ids are counted from here: InitSkyClouds registers set i as 255 + i, and the table of
  // ids adds its bytes to the same base.
  CLOUD_RESOURCE_ID = 255,
  CLOUD_PALETTES = 5,
  // The speed table has a row of four classes for each of the three modes.
  CLOUD_SPEED_CLASSES = 4,
  CLOUD_MODES = 3,
  CLOUD_PRIORITY = 0xFFFF,
  SKY_PALETTES_PRIORITY = 128,
  FOG_ALL = FOG_PARAM_ENABLED | FOG_PARAM_MODE | FOG_PARAM_SLOPE | FOG_PARAM_OFFSET,
  FOG_DENSITIES = 32,
};

// The level rises by one for each 0x12AAAA of the player's y above 0x410000. At 0x610000 the
// difference is 0x200000, which gives level 1 with the rest dropped.
constexpr s32 kDarknessBaseY = 0x410000, kDarknessStep = 0x12AAAA;
// Angles are degrees with twelve fraction bits, so a speed change of 512 is an eighth of a degree
// per tick.
constexpr s32 kFullTurnFx = 360 << 12, kExtraSpeedStep = 512;
// The same shift is given to the renderer's view and added to each cloud's position. The two must
// agree, or the clouds would lie off the visible area.
constexpr FX_fx32 kCloudSurfaceY = -0x200000;
constexpr u16 kBackgroundDark = 0x2084, kCloudDark = 0x20C6;
constexpr GXRgb kEdgeColour = 0x1084, kPlatformEdgeColour = 0x1C64;

}  // namespace

// A cloud's orbit.
struct VizuRididSkyCloudTemplate {
  // The angles and the base speed are degrees with twelve fraction bits. The radius is a whole
  // number, since it is multiplied by a sine or cosine that already carries the fraction, while
  // the centre has its fraction in it.
  s32 resourceSet, speedClass, startAngle, extraRotation, radius, baseSpeed;
  s32 centre[3];
  s32 scale[3];
};
// Twelve words of four bytes, as the asset's format string reads them.
static_assert(sizeof(VizuRididSkyCloudTemplate) == 48);

QZ_MACHDATA static u32 sSkyCloudsCharVARCIndexes[VIZURIDID_CLOUD_SETS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_sky_sSkyCloudsCharVARCIndexes", sSkyCloudsCharVARCIndexes, "u32")
QZ_MACHDATA static u32 sSkyCloudsPlttVARCIndexes[1];
// A single palette serves all cloud sets, while tiles, cells and animations have one member per
// set.
QZ_ASSET(QZ_GAME_CODE, "vizuridid_sky_sSkyCloudsPlttVARCIndexes", sSkyCloudsPlttVARCIndexes, "u32")
QZ_MACHDATA static u32 sSkyCloudsCellVARCIndexes[VIZURIDID_CLOUD_SETS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_sky_sSkyCloudsCellVARCIndexes", sSkyCloudsCellVARCIndexes, "u32")
QZ_MACHDATA static u32 sSkyCloudsAnimVARCIndexes[VIZURIDID_CLOUD_SETS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_sky_sSkyCloudsAnimVARCIndexes", sSkyCloudsAnimVARCIndexes, "u32")
// Character, palette, cell and animation resource of each set, from 255.
QZ_MACHDATA static u8 sSkyCloudsResIDs[VIZURIDID_CLOUD_SETS][4];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_sky_sSkyCloudsResIDs", sSkyCloudsResIDs, "u8*4")
QZ_MACHDATA static VizuRididSkyCloudTemplate sSkyCloudsTemplates[VIZURIDID_CLOUDS];
QZ_ASSET(QZ_GAME_CODE, "vizuridid_sky_sSkyCloudsTemplates", sSkyCloudsTemplates, "s32*12")
QZ_MACHDATA static s32 sSkyCloudsRotAngleDeltas[CLOUD_MODES * CLOUD_SPEED_CLASSES];
// A row belongs to a mode and a column to a speed class: mode 2 with class 1 reads entry 2 * 4 + 1
// = 9.
QZ_ASSET(QZ_GAME_CODE, "vizuridid_sky_sSkyCloudsRotAngleDeltas", sSkyCloudsRotAngleDeltas, "s32")

namespace {

// A palette member's first colours, as many as it holds.
void TakeColours(VARC *archive, u32 member, u16 *out, u32 count) {
  // Clearing first means a missing archive or a palette shorter than asked leaves zeros and not
  // leftover values.
  std::memset(out, 0, count * sizeof *out);
  G2dPaletteData *palette = nullptr;
  void *file = archive ? Graphics_GetPlttDataFromOpenVARC(archive, member, &palette, SKY_HEAP) : nullptr;
  // The smaller of the two byte sizes is copied: the member's own size guards the reading and the
  // caller's count guards the writing. The copy is made before the file is freed.
  if (palette && palette->pRawData) std::memcpy(out, palette->pRawData, std::min<u32>(palette->szByte, count * 2));
  if (file) Heap_Free(file);
}

void TintAll(const u16 *base, u16 *tinted, u32 count, u16 target, s32 level) {
  // The tint is always taken from the base colours and written elsewhere, so going up and down
  // through the levels does not wear the colours away.
  for (u32 i = 0; i < count; i++) CalculateTintedColor(base[i], target, level, &tinted[i]);
}

void Task_SkyCloudSpritesUpdate(SysTask *, void *param) {
  SpriteList_Update(((VizuRididSkyClouds *)param)->spriteList);
}

void UpdateSkyPalettes(VizuRididSystem *system) {
  VizuRididSkyDarkness *d = &system->skyDarkness;
  // RecalculateSkyBackgroundDarkness raises this flag when the level has changed. In other frames
  // nothing is uploaded.
  if (!d->palettesDirty) return;
  Bg_LoadPalette(BG_LAYER_MAIN_0, d->tintedBackground, sizeof d->tintedBackground, 0);
  // The slot just after the tile resources holds the cloud palette. It is null when the palette
  // did not load, and then only the background is updated.
  if (SpriteResource *palette = system->skyClouds.resources[VIZURIDID_CLOUD_SETS]) {
    if (G2dPaletteProxy *proxy = SpriteTransfer_GetPaletteProxy(palette, nullptr)) {
      // The palette load may go by DMA, which reads main memory past the data cache, so the new
      // colours have to be written out first.
      DC_FlushRange(d->tintedClouds, sizeof d->tintedClouds);
      // The transfer system chose where the palette lies in video memory, so the address is asked
      // from its proxy and not assumed.
      GX_LoadOBJPltt(d->tintedClouds, QVS_G2dGetImagePaletteLocation(proxy, G2D_VRAM_TYPE_2DMAIN),
                     sizeof d->tintedClouds);
    }
  }
  d->palettesDirty = 0;
}

// Runs in the vertical blank, after StartSkyPalettesUpdateTask has registered it.
void Task_SkyPalettesUpdate(SysTask *, void *param) { UpdateSkyPalettes((VizuRididSystem *)param); }

// The cloud's context.
struct VizuRididSkyCloudAnimator {
  // The extra speed is added to the template's base speed on each tick and follows the current
  // cloud mode.
  s32 angle, extraSpeed;
  VizuRididSystem *system;
  // A copy and not a pointer, so the animator does not depend on the user data once it is set up.
  VizuRididSkyCloudTemplate cloud;
  VizuRididSkyClouds *clouds;
  Sprite *sprite;
};

struct VizuRididSkyCloudUserData {
  VizuRididSystem *system;
  const VizuRididSkyCloudTemplate *cloud;
  VizuRididSkyClouds *clouds;
};

s32 ExtraSpeedFor(const VizuRididSkyCloudAnimator *a) {
  // The cast to unsigned turns a negative mode into a huge number, so anything out of range ends
  // on the last row.
  const u32 mode = std::min<u32>((u32)a->system->skyCloudMode, CLOUD_MODES - 1);
  return sSkyCloudsRotAngleDeltas[mode * CLOUD_SPEED_CLASSES + ((u32)a->cloud.speedClass & 3)];
}

BOOL VizuRididSkyCloudAnimator_AnimInit(OverworldAnimManager *manager, void *context) {
  auto *a = (VizuRididSkyCloudAnimator *)context;
  const auto *user = (const VizuRididSkyCloudUserData *)OverworldAnimManager_GetUserData(manager);
  a->system = user->system;
  a->cloud = *user->cloud;
  a->clouds = user->clouds;
  a->angle = a->cloud.startAngle;
  // The first speed is taken at its target directly, so a cloud made in a later mode does not have
  // to work up to it.
  a->extraSpeed = ExtraSpeedFor(a);
  // A set past the table has no sprite to show.
  if ((u32)a->cloud.resourceSet >= VIZURIDID_CLOUD_SETS || !a->clouds->spriteList) {
    // The set number indexes the id table just below, so it is checked before that read.
    ErrorHandling_AssertFail();
    return TRUE;
  }
  const u8 *ids = sSkyCloudsResIDs[a->cloud.resourceSet];
  SpriteResourcesHeader header;
  // The four ids must match those under which InitSkyClouds registered the set's tiles, palette,
  // cells and animations. The two slots given as -1 and null are not used by the clouds.
  SpriteResourcesHeader_Init(&header, CLOUD_RESOURCE_ID + ids[0], CLOUD_RESOURCE_ID + ids[1],
                             CLOUD_RESOURCE_ID + ids[2], CLOUD_RESOURCE_ID + ids[3], -1, -1, FALSE, 0,
                             a->clouds->collections[0], a->clouds->collections[1], a->clouds->collections[2],
                             a->clouds->collections[3], nullptr, nullptr);
  const AffineSpriteSetup setup = {a->clouds->spriteList,
                                   &header,
                                   {0, 0, 0},
                                   {a->cloud.scale[0], a->cloud.scale[1], a->cloud.scale[2]},
                                   0,
                                   CLOUD_PRIORITY,
                                   G2D_VRAM_TYPE_2DMAIN,
                                   SKY_HEAP};
  a->sprite = SpriteList_AddAffine(&setup);
  // The double-size area gives a turned cloud room beyond its own rectangle; without it the
  // corners would be cut off.
  if (!a->sprite) ErrorHandling_AssertFail();
  else Sprite_SetAffineOverwriteMode(a->sprite, G2D_RND_AFFINE_OVERWRITE_DOUBLE);
  return TRUE;
}

void VizuRididSkyCloudAnimator_AnimTick(OverworldAnimManager *manager, void *context) {
  auto *a = (VizuRididSkyCloudAnimator *)context;
  const s32 target = ExtraSpeedFor(a);
  // The speed moves by 512 a tick and stops exactly on the target. From 0 to 4096 takes 8 ticks,
  // which is what makes a change of mode gradual.
  if (a->extraSpeed < target) a->extraSpeed = std::min(a->extraSpeed + kExtraSpeedStep, target);
  else if (a->extraSpeed > target) a->extraSpeed = std::max(a->extraSpeed - kExtraSpeedStep, target);
  a->angle += a->cloud.baseSpeed + a->extraSpeed;
  // A remainder in C++ keeps the sign of the dividend, so a full turn is added before taking it
  // again. An angle of -4096, one degree back, becomes 1470464, which is 359 degrees.
  a->angle = ((a->angle % kFullTurnFx) + kFullTurnFx) % kFullTurnFx;
  // After the wrap this is a whole number from 0 to 359, and the fraction stays in the angle for
  // the next tick.
  const u16 degrees = (u16)(a->angle >> 12);
  const VEC_Vec pos = {a->cloud.centre[0] + CalcCosineDegrees(degrees) * a->cloud.radius,
                       a->cloud.centre[1] + CalcSineDegrees(degrees) * a->cloud.radius + kCloudSurfaceY,
                       a->cloud.centre[2]};
  // The manager's position follows the cloud even when there is no sprite to move.
  OverworldAnimManager_SetPosition(manager, &pos);
  if (!a->sprite) return;
  Sprite_SetPosition(a->sprite, &pos);
  // The sprite turns along with its orbit, shifted by its own extra rotation. The sum is wrapped
  // again: 350 and 20 degrees give 10.
  const s32 turned = (((a->angle + a->cloud.extraRotation) % kFullTurnFx) + kFullTurnFx) % kFullTurnFx;
  Sprite_SetAffineZRotation(a->sprite, CalcAngleRotationIdx_Wraparound((u16)(turned >> 12)));
}

void VizuRididSkyCloudAnimator_AnimExit(OverworldAnimManager *, void *context) {
  auto *a = (VizuRididSkyCloudAnimator *)context;
  if (a->sprite) Sprite_Delete(a->sprite);
  // Clearing the pointer keeps a later tick from moving a deleted sprite.
  a->sprite = nullptr;
}

// Nothing to do here: the sprites are handled through the sprite list, which its own task updates.
void VizuRididSkyCloudAnimator_AnimRender(OverworldAnimManager *, void *) {}

QZ_MACHDATA OverworldAnimManagerFuncs sSkyCloudsAnimFuncs = {
    (s32)sizeof(VizuRididSkyCloudAnimator), VizuRididSkyCloudAnimator_AnimInit, VizuRididSkyCloudAnimator_AnimExit,
    VizuRididSkyCloudAnimator_AnimTick, VizuRididSkyCloudAnimator_AnimRender};

u16 Progress(FieldSystem *fs) { return SystemVars_GetVaskmireProgress(SaveData_GetVarsFlags(fs->saveData)); }

}  // namespace

void CalculateTintedColor(u16 colour, u16 target, s32 level, u16 *out) {
  // The level is capped at 16, where the target is reached, but not at 0. Callers have to pass a
  // level that is not negative.
  const s32 d = std::min(level, 16);
  u16 result = 0;
  // The three colour parts of five bits are mixed separately, and the top bit of the result stays
  // clear.
  for (u32 shift : {0u, 5u, 10u}) {
    const s32 c = (colour >> shift) & 0x1F, t = (target >> shift) & 0x1F;
    // The difference is scaled by sixteenths and rounded downwards. A part of 31 going to 4 at
    // level 8 gives 31 + (-216 >> 4) = 31 - 14 = 17, and at level 16 exactly 4.
    result |= (u16)(((c + ((t - c) * d >> 4)) & 0x1F) << shift);
  }
  *out = result;
}

void InitSkyBackground(VizuRididSystem *system) {
  BgConfig *bg = system->fieldSystem->bgConfig;
  VizuRididSkyDarkness *d = &system->skyDarkness;
  GXLayers_EngineAToggleLayers(2, FALSE);
  TakeColours(system->skyArchive, SKY_PALETTE_MEMBER, d->baseBackground, VIZURIDID_SKY_COLOURS);
  // The tinted copy starts out equal to the base, so it holds usable colours before the first
  // recalculation.
  std::memcpy(d->tintedBackground, d->baseBackground, sizeof d->baseBackground);
  Bg_LoadPalette(BG_LAYER_MAIN_0, d->baseBackground, sizeof d->baseBackground, 0);
  // Without the archive the colours above are zeros and no tiles or tilemap are loaded.
  if (system->skyArchive && bg) {
    Graphics_LoadTilesToBgLayerFromOpenVARC(system->skyArchive, SKY_TILES_MEMBER, bg, SKY_LAYER, 0, 0, FALSE,
                                            SKY_HEAP);
    Graphics_LoadTilemapToBgLayerFromOpenVARC(system->skyArchive, SKY_SCREEN_MEMBER, bg, SKY_LAYER, 0, 0, FALSE,
                                              SKY_HEAP);
    Bg_CopyTilemapBufferToVRAM(bg, SKY_LAYER);
  }
  // A lower number lies further to the front. The sky's layer gets 3, behind the 3D picture on
  // layer 0 with 2.
  Bg_SetPriority(BG_LAYER_MAIN_0, 2);
  Bg_SetPriority(BG_LAYER_MAIN_0 + 1, 1);
  Bg_SetPriority(BG_LAYER_MAIN_0 + 2, 3);
  Bg_SetPriority(BG_LAYER_MAIN_0 + 3, 0);
  // The first mask is layer 0. The second, 0x36, covers layers 1 and 2, the sprites and the
  // backdrop, so the clouds and the sky can show through the 3D layer.
  G2_SetBlendAlpha(1, 0x36, 0, 16);
  GXLayers_EngineAToggleLayers(2, TRUE);
  // 0x10 is the sprite plane, which the clouds need.
  GXLayers_EngineAToggleLayers(0x10, TRUE);
}

// Undoes the blending that InitSkyBackground turned on; the layers and their priorities are left
// as they are.
void FinishSkyBackground(VizuRididSystem *) { G2_BlendNone(); }

void InitFog(VizuRididSystem *system) {
  auto *fog = (FogManager *)system->fieldSystem->fogMan;
  if (!fog) return;
  FogManager_ApplyParameters(fog, FOG_ALL, TRUE, 0, 6, 0x7600);
  FogManager_ApplyColor(fog, FOG_PARAM_COLOR | FOG_PARAM_ALPHA, 0, 16);
  u8 densities[FOG_DENSITIES];
  // The densities rise evenly from 0 to 62, about half of the table's highest value of 127, so
  // even the farthest fog stays partly clear.
  for (u32 i = 0; i < FOG_DENSITIES; i++) densities[i] = (u8)(2 * i);
  FogManager_ApplyDensityTable(fog, densities);
}

void InitEdgeColors(VizuRididSystem *system) {
  // The hardware picks the edge colour by polygon id, eight ids to an entry, so entry 1 set below
  // applies to ids 8 to 15.
  for (u32 i = 0; i < VIZURIDID_EDGE_COLOURS; i++) system->edgeColours[i] = kEdgeColour;
  system->edgeColours[1] = kPlatformEdgeColour;
  G3X_SetEdgeColorTable(system->edgeColours);
}

void InitSkyClouds(VizuRididSystem *system, VizuRididSkyClouds *clouds, VARC *archive) {
  // FreeSkyClouds and the animators test these pointers, so they must be null for whatever is not
  // created below.
  std::memset(clouds, 0, sizeof *clouds);
  clouds->renderer = Heap_Alloc(SKY_HEAP, sizeof(SpriteRenderer));
  // Leaving here keeps the sprite list null, which the animators check before they make a sprite.
  if (!clouds->renderer) return;
  auto *renderer = (SpriteRenderer *)clouds->renderer;
  clouds->spriteList = SpriteList_InitRendering(VIZURIDID_CLOUD_SPRITES, renderer, SKY_HEAP);
  SetMainScreenViewRect(renderer, 0, kCloudSurfaceY);
  // In order: tiles, palette, cells and animations. The index is also the kind passed to the new
  // collection.
  const s32 capacities[4] = {VIZURIDID_CLOUD_SETS, 1, VIZURIDID_CLOUD_SETS, VIZURIDID_CLOUD_SETS};
  for (u32 kind = 0; kind < 4; kind++) clouds->collections[kind] = SpriteResourceCollection_New(capacities[kind], kind, SKY_HEAP);
  // The one array holds the tiles first, then the palette, then the cells and last the animations.
  // With n sets the palette is at n, the cells start at n + 1 and the animations at 2n + 1.
  SpriteResource **r = clouds->resources;
  if (archive) {
    for (u32 i = 0; i < VIZURIDID_CLOUD_SETS; i++) {
      r[i] = SpriteResourceCollection_AddTilesFrom(clouds->collections[0], archive, sSkyCloudsCharVARCIndexes[i], FALSE,
                                                   (s32)(CLOUD_RESOURCE_ID + i), G2D_VRAM_TYPE_2DMAIN, SKY_HEAP);
      if (r[i]) SpriteTransfer_RequestCharAtEnd(r[i]);
    }
    SpriteResource *&palette = r[VIZURIDID_CLOUD_SETS];
    palette = SpriteResourceCollection_AddPaletteFrom(clouds->collections[1], archive, sSkyCloudsPlttVARCIndexes[0],
                                                      FALSE, CLOUD_RESOURCE_ID, G2D_VRAM_TYPE_2DMAIN, CLOUD_PALETTES,
                                                      SKY_HEAP);
    if (palette) {
      SpriteTransfer_RequestPlttFreeSpace(palette);
      const G2dPaletteData *data = SpriteResource_GetPaletteFade(palette);
      // The original cloud colours are kept apart here, since the darkening needs an untinted
      // source each time the level changes.
      u16 *base = system->skyDarkness.baseClouds;
      std::memset(base, 0, sizeof system->skyDarkness.baseClouds);
      if (data && data->pRawData)
        std::memcpy(base, data->pRawData, std::min<u32>(data->szByte, sizeof system->skyDarkness.baseClouds));
    }
    for (u32 i = 0; i < VIZURIDID_CLOUD_SETS; i++) {
      r[VIZURIDID_CLOUD_SETS + 1 + i] =
          SpriteResourceCollection_AddFrom(clouds->collections[2], archive, sSkyCloudsCellVARCIndexes[i], FALSE,
                                           (s32)(CLOUD_RESOURCE_ID + i), SPRITE_RESOURCE_CELL, SKY_HEAP);
      r[2 * VIZURIDID_CLOUD_SETS + 1 + i] =
          SpriteResourceCollection_AddFrom(clouds->collections[3], archive, sSkyCloudsAnimVARCIndexes[i], FALSE,
                                           (s32)(CLOUD_RESOURCE_ID + i), SPRITE_RESOURCE_ANIM, SKY_HEAP);
    }
  }
  // The task holds the pointer to the clouds, so the structure must stay in place until
  // FreeSkyClouds has ended the task.
  clouds->task = SysTask_Start(Task_SkyCloudSpritesUpdate, clouds, CLOUD_PRIORITY);
}

void FreeSkyClouds(VizuRididSkyClouds *clouds) {
  // The clouds' sprites live in the list: they go before it.
  for (OverworldAnimManager *&a : clouds->animators)
    if (a) FieldEffectManager_FinishAnimManager(a), a = nullptr;
  // The task updates the sprite list and has to stop before the list is deleted.
  if (clouds->task) SysTask_Done(clouds->task);
  // The transfers are reset through the resources, so this must happen while the collections that
  // hold them still exist.
  for (u32 i = 0; i < VIZURIDID_CLOUD_SETS; i++)
    if (clouds->resources[i]) SpriteTransfer_ResetCharTransfer(clouds->resources[i]);
  if (clouds->resources[VIZURIDID_CLOUD_SETS]) SpriteTransfer_ResetPlttTransfer(clouds->resources[VIZURIDID_CLOUD_SETS]);
  for (SpriteResourceCollection *c : clouds->collections)
    if (c) SpriteResourceCollection_Delete(c);
  // The list was set up with the renderer, so the renderer's memory is released after it.
  if (clouds->spriteList) SpriteList_Delete(clouds->spriteList);
  if (clouds->renderer) Heap_Free(clouds->renderer);
  // With the pointers cleared, a second call finds nothing left to free.
  std::memset(clouds, 0, sizeof *clouds);
}

void InitSkyCloudAnimators(VizuRididSystem *system, VizuRididSkyClouds *clouds) {
  FieldSystem *fs = system->fieldSystem;
  // The mode is settled before the animators are made, because AnimInit takes the first speed from
  // it. It stays 0 outside the legendary's room and for progress values other than 10 to 13.
  system->skyCloudMode = 0;
  if (fs->location->mapId == VIZURIDID_MAP_LEGENDARY_ROOM) {
    const u16 progress = Progress(fs);
    if (progress >= 10 && progress <= 12) system->skyCloudMode = 1;
    else if (progress == 13) system->skyCloudMode = 2;
  }
  auto *effects = (FieldEffectManager *)fs->fieldEffMan;
  if (!effects) return;
  const VEC_Vec origin = {0, 0, 0};
  for (u32 i = 0; i < VIZURIDID_CLOUDS; i++) {
    // The animator's init copies the template it is pointed to, so the clouds do not share
    // changeable data.
    VizuRididSkyCloudUserData user = {system, &sSkyCloudsTemplates[i], clouds};
    clouds->animators[i] = FieldEffectManager_InitAnimManager(effects, &sSkyCloudsAnimFuncs, &origin, 0, &user, 0);
  }
}

void InitSkyBackgroundDarkness(VizuRididSystem *system) {
  VizuRididSkyDarkness *d = &system->skyDarkness;
  FieldSystem *fs = system->fieldSystem;
  // At this progress the room opens already dark, and the level no longer follows the player.
  if (fs->location->mapId == VIZURIDID_MAP_LEGENDARY_ROOM && Progress(fs) == 13) {
    d->calculationDisabled = 1;
    d->level = VIZURIDID_DARKNESS_MAX;
  }
  // A recalculated level is never below 0, so -1 differs from it and the first recalculation is
  // sure to tint and upload.
  d->previousLevel = -1;
}

void RecalculateSkyBackgroundDarkness(VizuRididSystem *system) {
  VizuRididSkyDarkness *d = &system->skyDarkness;
  // The stored level stands when the calculation is disabled or there is no avatar. This is how
  // the arrival scene's own levels reach the palettes.
  s32 level = d->level;
  if (!d->calculationDisabled && system->fieldSystem->playerAvatar)
    level = (PlayerAvatar_GetPos(system->fieldSystem->playerAvatar)->y - kDarknessBaseY) / kDarknessStep;
  // The clamp also covers levels stored from outside, and it turns positions below the base height
  // into 0.
  level = std::clamp<s32>(level, 0, VIZURIDID_DARKNESS_MAX);
  d->level = (s16)level;
  // Tinting both palettes is skipped while the level is unchanged, which is the usual case as the
  // player walks about at one height.
  if (level == d->previousLevel) return;
  TintAll(d->baseBackground, d->tintedBackground, VIZURIDID_SKY_COLOURS, kBackgroundDark, level);
  TintAll(d->baseClouds, d->tintedClouds, VIZURIDID_CLOUD_COLOURS, kCloudDark, level);
  // Raised after both palettes are complete, since the vertical blank task uploads them as soon as
  // it sees the flag.
  d->palettesDirty = 1;
  d->previousLevel = (s16)level;
}

void StartSkyPalettesUpdateTask(VizuRididSystem *system) {
  // One task at a time: a second start would lose the pointer to the first, which then could not
  // be ended.
  if (system->skyPalettesTask) {
    ErrorHandling_AssertFail();
    return;
  }
  // Palette memory is best written during the vertical blank, as a change while the picture is
  // drawn would show.
  system->skyPalettesTask = SysTask_ExecuteOnVBlank(Task_SkyPalettesUpdate, system, SKY_PALETTES_PRIORITY);
}

void FinishSkyPalettesUpdateTask(VizuRididSystem *system) {
  if (!system->skyPalettesTask) {
    ErrorHandling_AssertFail();
    return;
  }
  SysTask_Done(system->skyPalettesTask);
  // The null pointer is what allows the task to be started again.
  system->skyPalettesTask = nullptr;
}

void SetSkyBackgroundDarknessCalculationDisabled(VizuRididSystem *system, BOOL disabled) {
  // Turning the calculation back on makes the next recalculation take the level from the player's
  // height again.
  system->skyDarkness.calculationDisabled = (s16)(disabled ? 1 : 0);
}

// Only stores the level. It needs the calculation disabled to last, and the colours change with
// the next recalculation, which also clamps it.
void SetSkyBackgroundDarknessLevel(VizuRididSystem *system, s16 level) { system->skyDarkness.level = level; }

}  // namespace QZ_NS
