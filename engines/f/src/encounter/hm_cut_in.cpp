// The field-move cut-in: the band window over the map, its V-blank upload
// of the sprites' graphics and the creature's picture, the portrait, the
// 26 wind streaks and the creature's slide through, each frame a step of
// the variant's table run by a system task beside the field.
#include "f/hm_cut_in.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "f/bg_config.h"
#include "f/character_sprite.h"
#include "f/field_message.h"
#include "f/field_system.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/overworld_anim_manager.h"
#include "f/party.h"
#include "f/services.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_sprite_data.h"

namespace QZ_NS {

// The wind streaks' starts, their four resources and the two sprites' start
// positions.
QZ_MACHDATA static WindParticleAnimConfig sWindParticleAnimConfigs[HM_CUT_IN_WIND_CONFIGS];
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_sWindParticleAnimConfigs", sWindParticleAnimConfigs, "s32*5")
QZ_MACHDATA static CutInResourceEntry sCutInWindParticleChar[1];
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_sCutInWindParticleChar", sCutInWindParticleChar, "u32*2")
QZ_MACHDATA static CutInResourceEntry sCutInWindParticlePalette[1];
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_sCutInWindParticlePalette", sCutInWindParticlePalette, "u32*2")
QZ_MACHDATA static CutInResourceEntry sCutInWindParticleCell[1];
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_sCutInWindParticleCell", sCutInWindParticleCell, "u32*2")
QZ_MACHDATA static CutInResourceEntry sCutInWindParticleAnim[1];
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_sCutInWindParticleAnim", sCutInWindParticleAnim, "u32*2")
QZ_MACHDATA static VEC_Vec sPlayerSpriteStartPos[1];
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_sPlayerSpriteStartPos", sPlayerSpriteStartPos, "s32*3")
QZ_MACHDATA static VEC_Vec sVrenSpriteStartPos[1];
QZ_ASSET(QZ_GAME_CODE, "hm_cut_in_sVrenSpriteStartPos", sVrenSpriteStartPos, "s32*3")

namespace {

constexpr s32 FX_SHIFT = 12;
constexpr FX_fx32 ONE = 1 << FX_SHIFT;
constexpr FX_fx32 Px(s32 pixels) { return pixels * ONE; }
// Drops the 12 fraction bits, as the window registers take whole pixels: Whole(Px(254)) is 254.
constexpr s32 Whole(FX_fx32 v) { return v >> FX_SHIFT; }

enum : u32 {
  CUT_IN_TASK_PRIORITY = 133,
  WINDOW_TASK_PRIORITY = 129,
  TRANSFER_TASK_PRIORITY = 128,
  PARTICLE_ANIM_PRIORITY = 132,
  PORTRAIT_ANIM_PRIORITY = 134,
  // The 26 streaks and the portrait's show-or-hide entry take 27 places in this list. The streaks
  // with the portrait and the creature take 28 in the sprite list. Check both sizes before adding
  // more.
  ANIM_LIST_SIZE = 32,
  SPRITE_LIST_SIZE = 32,
  PORTRAIT_PRIORITY = 131,
  VREN_PRIORITY = 129,
  BAND_LAYER = 3,
  BAND_PALETTE = 12,
  // A 16-colour palette takes 32 bytes, so palette 12 starts at byte 384.
  BAND_PALETTE_OFFSET = BAND_PALETTE * 32,
  MEMBER_BAND_CHARS = 0,
  MEMBER_BAND_MAP = 1,
  MEMBER_BAND_PALETTE = 2,
  MEMBER_VREN_PALETTE = 3,
  MEMBER_FEMALE_PALETTE = 4,
  MEMBER_VREN_CHARS = 5,
  MEMBER_VREN_CELLS = 6,
  MEMBER_MALE_PORTRAIT = 13,
  MEMBER_FEMALE_PORTRAIT = 16,
  // Resource ids: the particle's, the portrait's and the creature's.
  ID_PARTICLE_CHAR = 1,
  // These ids are also the indexes into the arrays in HMCutIn, so each must stay below the size of
  // its array.
  ID_PORTRAIT = 2,
  ID_VREN = 3,
  ID_FEMALE_PALETTE = 1,
  ID_VREN_PALETTE = 2,
  ID_PORTRAIT_ANIM = 1,
  PORTRAIT_HIDDEN_SEQUENCE = 6,
  INSIDE_PLANES = 24,
  OUTSIDE_PLANES = 23,
  SUB_VIEW_Y = 512,
  CRY_FACE = 2,
};

}  // namespace

// SysTask_CutIn_ShowWindow copies the edges during V-blank, and only while windowValid is TRUE.
// The flag is lowered during the change so that a band with some old and some new edges is not
// shown.
void HMCutIn_SetBand(HMCutIn *c, FX_fx32 left, FX_fx32 top, FX_fx32 right, FX_fx32 bottom) {
  c->windowValid = FALSE;
  c->bandLeft = left, c->bandTop = top, c->bandRight = right, c->bandBottom = bottom;
  c->windowValid = TRUE;
}

static void SysTask_CutIn_ShowWindow(SysTask *, void *param) {
  const HMCutIn *c = (const HMCutIn *)param;
  if (c->windowValid != TRUE) return;
  GX_SetVisibleWnd((u32)c->windowMask);
  G2_SetWnd0InsidePlane((u32)c->insidePlanes, c->insideEffects);
  G2_SetWndOutsidePlane((u32)c->outsidePlanes, c->outsideEffects);
  G2_SetWnd0Position((u32)Whole(c->bandLeft), (u32)Whole(c->bandTop), (u32)Whole(c->bandRight),
                     (u32)Whole(c->bandBottom));
}

// One cut-in has one window task. A second start asserts and keeps the first, whose handle would
// otherwise be lost and could not be ended.
static void StartWindowTask(HMCutIn *c) {
  if (c->windowTask) {
    ErrorHandling_AssertFail();
    return;
  }
  c->windowTask = SysTask_ExecuteOnVBlank(SysTask_CutIn_ShowWindow, c, WINDOW_TASK_PRIORITY);
}

static void EndWindowTask(HMCutIn *c) {
  if (!c->windowTask) {
    ErrorHandling_AssertFail();
    return;
  }
  SysTask_Done(c->windowTask);
  c->windowTask = nullptr;
}

// ---------------------------------------------------------------- resources

static SpriteResource *AddChar(HMCutIn *c, VARC *varc, u32 member, u32 id) {
  // The id is both the resource's id and its array index, so it is checked before the store.
  // HMCutIn_AddSprite relies on the two being the same.
  if (id >= HM_CUT_IN_CHARS) return nullptr;
  return c->chars[id] = SpriteResourceCollection_AddTilesFrom(c->collections[SPRITE_RESOURCE_CHAR], varc, member, FALSE,
                                                              (s32)id, G2D_VRAM_TYPE_2DMAIN, HM_CUT_IN_HEAP);
}
static SpriteResource *AddPalette(HMCutIn *c, VARC *varc, u32 member, u32 id) {
  if (id >= HM_CUT_IN_PALETTES) return nullptr;
  return c->palettes[id] = SpriteResourceCollection_AddPaletteFrom(
             c->collections[SPRITE_RESOURCE_PALETTE], varc, member, FALSE, (s32)id, G2D_VRAM_TYPE_2DMAIN, 1,
             HM_CUT_IN_HEAP);
}
static SpriteResource *AddCell(HMCutIn *c, VARC *varc, u32 member, u32 id) {
  if (id >= HM_CUT_IN_CELLS) return nullptr;
  return c->cells[id] = SpriteResourceCollection_AddFrom(c->collections[SPRITE_RESOURCE_CELL], varc, member, FALSE,
                                                         (s32)id, SPRITE_RESOURCE_CELL, HM_CUT_IN_HEAP);
}
static SpriteResource *AddAnim(HMCutIn *c, VARC *varc, u32 member, u32 id) {
  if (id >= HM_CUT_IN_ANIMS) return nullptr;
  return c->anims[id] = SpriteResourceCollection_AddFrom(c->collections[SPRITE_RESOURCE_ANIM], varc, member, FALSE,
                                                         (s32)id, SPRITE_RESOURCE_ANIM, HM_CUT_IN_HEAP);
}

// Loads into memory only. The transfer to video memory is left to SysTask_CutIn_Upload, which is
// why the tiles and palettes are not released here.
static void LoadSpriteResources(HMCutIn *c) {
  static const s32 capacities[4] = {HM_CUT_IN_CHARS, HM_CUT_IN_PALETTES, HM_CUT_IN_CELLS, HM_CUT_IN_ANIMS};
  c->spriteList = SpriteList_InitRendering(SPRITE_LIST_SIZE, &c->renderer, HM_CUT_IN_HEAP);
  SetSubScreenViewRect(&c->renderer, 0, Px(SUB_VIEW_Y));
  for (u32 type = 0; type < 4; type++)
    c->collections[type] = SpriteResourceCollection_New(capacities[type], type, HM_CUT_IN_HEAP);
  VARC *varc = VARC_ctor(HM_CUT_IN_ARCHIVE, HM_CUT_IN_HEAP);
  // Without the archive the arrays stay null. HMCutIn_AddSprite then returns null for the sprites,
  // and the steps run on without them.
  if (!varc) return;
  AddChar(c, varc, sCutInWindParticleChar[0].member, sCutInWindParticleChar[0].id);
  AddPalette(c, varc, sCutInWindParticlePalette[0].member, sCutInWindParticlePalette[0].id);
  AddCell(c, varc, sCutInWindParticleCell[0].member, sCutInWindParticleCell[0].id);
  AddAnim(c, varc, sCutInWindParticleAnim[0].member, sCutInWindParticleAnim[0].id);
  AddPalette(c, varc, MEMBER_VREN_PALETTE, ID_VREN_PALETTE);
  if (c->gender == 1) AddPalette(c, varc, MEMBER_FEMALE_PALETTE, ID_FEMALE_PALETTE);
  AddChar(c, varc, MEMBER_VREN_CHARS, ID_VREN);
  AddCell(c, varc, MEMBER_VREN_CELLS, ID_VREN);
  // The portrait's cells and animation are the two members after its tiles: 16, 17 and 18 for
  // gender 1, otherwise 13, 14 and 15.
  const u32 portrait = c->gender == 1 ? MEMBER_FEMALE_PORTRAIT : MEMBER_MALE_PORTRAIT;
  AddChar(c, varc, portrait, ID_PORTRAIT);
  AddCell(c, varc, portrait + 1, ID_PORTRAIT);
  AddAnim(c, varc, portrait + 2, ID_PORTRAIT_ANIM);
  VARC_dtor(varc);
}

// After the upload: the loaded data goes (the VRAM copies stay), and so do
// the creature's buffers.
static void SysTask_CutIn_ReleaseUploaded(SysTask *task, void *param) {
  HMCutIn *c = (HMCutIn *)param;
  for (SpriteResource *r : c->chars)
    if (r) SpriteResource_ReleaseData(r);
  for (SpriteResource *r : c->palettes)
    if (r) SpriteResource_ReleaseData(r);
  if (c->vrenImage) Heap_Free(c->vrenImage);
  if (c->vrenPalette) Heap_Free(c->vrenPalette);
  // Cleared because HMCutIn_EndTask frees whatever these still point to, and a stale pointer would
  // be freed twice.
  c->vrenImage = nullptr;
  c->vrenPalette = nullptr;
  // HMCutIn_InitSprites holds the cut-in until this flag is set, so no sprite is made before its
  // graphics are uploaded.
  c->resourcesReady = TRUE;
  SysTask_Done(task);
}

static void SysTask_CutIn_Upload(SysTask *, void *param) {
  HMCutIn *c = (HMCutIn *)param;
  // The task comes back each V-blank until HMCutIn_InitSprites ends it, so this flag keeps the
  // upload to one time.
  if (c->transferDone) return;
  for (SpriteResource *r : c->chars)
    if (r) SpriteTransfer_RequestCharAtEnd(r);
  for (SpriteResource *r : c->palettes)
    if (r) SpriteTransfer_RequestPlttFreeSpace(r);
  // The creature's picture is copied after the transfers are requested, because it goes into the
  // place its tile resource was given. The palette copy needs the tile resource too, for its image
  // proxy.
  SpriteResource *chars = c->chars[ID_VREN], *palette = c->palettes[ID_VREN_PALETTE];
  if (chars && c->vrenImage) CharacterSprite_CopyTilesToResource(chars, c->vrenImage, HM_CUT_IN_VREN_IMAGE_BYTES);
  if (chars && palette && c->vrenPalette)
    CharacterSprite_CopyPaletteToResource(palette, SpriteTransfer_GetImageProxy(chars), c->vrenPalette);
  c->transferDone = TRUE;
  SysTask_ExecuteAfterVBlank(SysTask_CutIn_ReleaseUploaded, c, TRANSFER_TASK_PRIORITY);
}

// Undoes LoadSpriteResources and the upload. The tiles and palettes lost their data after the
// upload, so only their transfers are reset. The cells and animations still hold data, which is
// released here before the collections go.
static void ReleaseResources(HMCutIn *c) {
  for (SpriteResource *r : c->chars)
    if (r) SpriteTransfer_ResetCharTransfer(r);
  for (SpriteResource *r : c->palettes)
    if (r) SpriteTransfer_ResetPlttTransfer(r);
  for (SpriteResource *r : c->cells)
    if (r) SpriteResource_ReleaseData(r);
  for (SpriteResource *r : c->anims)
    if (r) SpriteResource_ReleaseData(r);
  for (SpriteResourceCollection *&collection : c->collections)
    if (collection) SpriteResourceCollection_Delete(collection), collection = nullptr;
  if (c->spriteList) SpriteList_Delete(c->spriteList);
  c->spriteList = nullptr;
  c->playerSprite = c->vrenSprite = nullptr;
  // The entries pointed into the deleted collections. Zeroed, they make HMCutIn_AddSprite refuse
  // instead of using them.
  std::memset(c->chars, 0, sizeof c->chars);
  std::memset(c->palettes, 0, sizeof c->palettes);
  std::memset(c->cells, 0, sizeof c->cells);
  std::memset(c->anims, 0, sizeof c->anims);
}

// ---------------------------------------------------------------- sprites

Sprite *HMCutIn_AddSprite(HMCutIn *c, s32 chars, s32 palette, s32 cell, s32 anim, const VEC_Vec &position, u32 priority) {
  // Checks the ranges and that each resource loaded before building the header, and returns null
  // otherwise. A negative anim means the sprite has none, as with the creature, which passes -1.
  if (!c->spriteList || chars < 0 || chars >= (s32)HM_CUT_IN_CHARS || !c->chars[chars] || palette < 0 ||
      palette >= (s32)HM_CUT_IN_PALETTES || !c->palettes[palette] || cell < 0 || cell >= (s32)HM_CUT_IN_CELLS ||
      !c->cells[cell] || (anim >= 0 && (anim >= (s32)HM_CUT_IN_ANIMS || !c->anims[anim])))
    return nullptr;
  SpriteResourcesHeader header;
  SpriteResourcesHeader_Init(&header, chars, palette, cell, anim, -1, -1, FALSE, 0, c->collections[0],
                             c->collections[1], c->collections[2], c->collections[3], nullptr,
                             nullptr);
  const SpriteSetup setup = {c->spriteList, &header, position, priority, G2D_VRAM_TYPE_2DMAIN, HM_CUT_IN_HEAP};
  return SpriteList_Add(&setup);
}

static BOOL WindParticleAnim_SetUpSprite(OverworldAnimManager *manager, void *context) {
  auto *w = (WindParticleAnim *)context;
  w->cutIn = (HMCutIn *)OverworldAnimManager_GetUserData(manager);
  // The user number is the index of the streak's configuration. It supplies speed, animation and
  // priority, while the position comes from the manager, because the two streaks of one
  // configuration start at different x.
  const WindParticleAnimConfig &config = sWindParticleAnimConfigs[OverworldAnimManager_GetUserInt(manager)];
  VEC_Vec position;
  OverworldAnimManager_GetPosition(manager, &position);
  w->x = position.x, w->y = position.y, w->speed = config.speed;
  w->sprite = HMCutIn_AddSprite(w->cutIn, (s32)sCutInWindParticleChar[0].id, (s32)sCutInWindParticlePalette[0].id,
                        (s32)sCutInWindParticleCell[0].id, (s32)sCutInWindParticleAnim[0].id, position,
                        (u32)config.priority);
  if (w->sprite) {
    Sprite_SetAnim(w->sprite, (u32)config.animation);
    // Hidden until WindParticleAnim_AnimateParticle has compared its height with the band.
    Sprite_SetDrawFlag(w->sprite, FALSE);
  }
  return TRUE;
}

static void WindParticleAnim_DeleteSprite(OverworldAnimManager *, void *context) {
  auto *w = (WindParticleAnim *)context;
  if (w->sprite) Sprite_Delete(w->sprite);
  w->sprite = nullptr;
}

static void WindParticleAnim_AnimateParticle(OverworldAnimManager *, void *context) {
  auto *w = (WindParticleAnim *)context;
  // The remainder of a truncating division: a streak past the left edge
  // keeps its negative x.
  w->x = (w->x + w->speed) % Px(512);
  if (!w->sprite) return;
  const VEC_Vec position = {w->x, w->y, 0};
  Sprite_SetPosition(w->sprite, &position);
  const HMCutIn *c = w->cutIn;
  // A streak shows only when its y, with 2 pixels to either side, lies inside the band. With the
  // band open from 56 to 136, that means y from 58 to 134. A mode other than these two leaves the
  // draw flag as it is.
  if (c->particleMode == (s32)HM_CUT_IN_PARTICLES_IN_BAND)
    Sprite_SetDrawFlag(w->sprite, w->y - Px(2) >= c->bandTop && w->y + Px(2) <= c->bandBottom);
  else if (c->particleMode == (s32)HM_CUT_IN_PARTICLES_HIDDEN)
    Sprite_SetDrawFlag(w->sprite, FALSE);
}

QZ_MACHDATA static OverworldAnimManagerFuncs sWindParticleAnimFuncs = {
    (s32)sizeof(WindParticleAnim), WindParticleAnim_SetUpSprite, WindParticleAnim_DeleteSprite,
    WindParticleAnim_AnimateParticle, OverworldAnimManager_DummyRenderFunc};

static void CreateWindParticleAnims(HMCutIn *c) {
  for (u32 i = 0; i < HM_CUT_IN_WIND_CONFIGS; i++) {
    const WindParticleAnimConfig &config = sWindParticleAnimConfigs[i];
    // Each configuration gives two streaks 256 pixels apart. That is half of the 512 at which
    // their x wraps, so the pair stays evenly spaced as it moves.
    for (FX_fx32 shift : {0, Px(256)}) {
      const VEC_Vec position = {config.x + shift, config.y, 0};
      OverworldAnimManagerList_InitManager(c->animList, &sWindParticleAnimFuncs, &position, (s32)i, c,
                                           PARTICLE_ANIM_PRIORITY);
    }
  }
  c->particleMode = HM_CUT_IN_PARTICLES_IN_BAND;
}

namespace {
// The context of the portrait's animation, which needs nothing but the way back to the cut-in.
struct PortraitShowHide {
  HMCutIn *cutIn;
};
}  // namespace

static BOOL ShowHidePlayerSprite_GetCutInFromContext(OverworldAnimManager *manager, void *context) {
  ((PortraitShowHide *)context)->cutIn = (HMCutIn *)OverworldAnimManager_GetUserData(manager);
  return TRUE;
}

static void ShowHidePlayerSprite_ShowOrHide(OverworldAnimManager *, void *context) {
  // The portrait shows while its y, with 8 pixels to either side, is inside the band, or when
  // playerAlwaysShown is set. In the open band of 56 to 136 that is y from 64 to 128.
  const HMCutIn *c = ((PortraitShowHide *)context)->cutIn;
  if (!c->playerSprite) return;
  const FX_fx32 y = Sprite_GetPosition(c->playerSprite)->y;
  Sprite_SetDrawFlag(c->playerSprite,
                     c->playerAlwaysShown || (y - Px(8) >= c->bandTop && y + Px(8) <= c->bandBottom));
}

QZ_MACHDATA static OverworldAnimManagerFuncs sShowHidePlayerSpriteFuncs = {
    (s32)sizeof(PortraitShowHide), ShowHidePlayerSprite_GetCutInFromContext, OverworldAnimManager_DummyExitFunc,
    ShowHidePlayerSprite_ShowOrHide, OverworldAnimManager_DummyRenderFunc};

// Without a sprite x reads as 0, and the slides still end: HMCutIn_SlideVrenIn gets -64 and passes
// at once, and HMCutIn_SlideVrenOut passes when its speed reaches -64.
static FX_fx32 VrenX(const HMCutIn *c) { return c->vrenSprite ? Sprite_GetPosition(c->vrenSprite)->x : 0; }

static void SetVrenX(HMCutIn *c, FX_fx32 x) {
  if (!c->vrenSprite) return;
  // The position is copied and only x changed, so the creature keeps its height.
  VEC_Vec position = *Sprite_GetPosition(c->vrenSprite);
  position.x = x;
  Sprite_SetPosition(c->vrenSprite, &position);
}

// ---------------------------------------------------------------- the steps

BOOL CutIn_Init(HMCutIn *c) {
  BgConfig *bg = c->fieldSystem->bgConfig;
  // Top and bottom are both 192, so the band has no height and nothing shows yet. It is set before
  // the window task starts, so the first V-blank finds usable edges.
  HMCutIn_SetBand(c, 0, Px(192), Px(1), Px(192));
  c->windowMask = 1;
  c->insidePlanes = INSIDE_PLANES, c->insideEffects = 0;
  c->outsidePlanes = OUTSIDE_PLANES, c->outsideEffects = 1;
  StartWindowTask(c);
  c->layer0Priority = Bg_GetPriority(bg, 0);
  // Read before the band takes this layer over with priority 0. HMCutIn_DeleteSprites puts it
  // back.
  c->layer3Priority = Bg_GetPriority(bg, BAND_LAYER);
  Bg_SetPriority(1, 1);
  Bg_SetPriority(BAND_LAYER, 0);
  // The layer stays off while its tiles, map and palette are replaced, and is switched on again
  // near the end of this step.
  Bg_ToggleLayer(BAND_LAYER, 0);
  Graphics_LoadPalette(HM_CUT_IN_ARCHIVE, MEMBER_BAND_PALETTE, PAL_LOAD_MAIN_BG, BAND_PALETTE_OFFSET, 32,
                       HM_CUT_IN_HEAP);
  Graphics_LoadTilesToBgLayer(HM_CUT_IN_ARCHIVE, MEMBER_BAND_CHARS, bg, BAND_LAYER, 0, 0, FALSE, HM_CUT_IN_HEAP);
  Graphics_LoadTilemapToBgLayer(HM_CUT_IN_ARCHIVE, MEMBER_BAND_MAP, bg, BAND_LAYER, 0, 0, FALSE, HM_CUT_IN_HEAP);
  // The map's 32 by 32 tiles are pointed at palette 12, where the band's colours were loaded. This
  // comes before the transfer is scheduled, so that the change goes with it.
  Bg_ChangeTilemapRectPalette(bg, BAND_LAYER, 0, 0, 32, 32, BAND_PALETTE);
  Bg_ScheduleTilemapTransfer(bg, BAND_LAYER);
  Bg_ScheduleScroll(bg, BAND_LAYER, BG_OP_SET_X, 0);
  Bg_ScheduleScroll(bg, BAND_LAYER, BG_OP_SET_Y, 0);
  LoadSpriteResources(c);
  c->animList = OverworldAnimManagerList_New(HM_CUT_IN_HEAP, ANIM_LIST_SIZE);
  Bg_ToggleLayer(BAND_LAYER, 1);
  c->transferTask = SysTask_ExecuteOnVBlank(SysTask_CutIn_Upload, c, TRANSFER_TASK_PRIORITY);
  c->state++;
  return FALSE;
}

BOOL HMCutIn_InitSprites(HMCutIn *c) {
  // Returning FALSE without advancing repeats this step each frame until the upload has finished
  // and its data is released.
  if (!c->resourcesReady) return FALSE;
  // Without a palette of its own, the portrait uses the one loaded for the wind streaks.
  const s32 palette = c->gender == 1 ? (s32)ID_FEMALE_PALETTE : (s32)sCutInWindParticlePalette[0].id;
  c->playerSprite = HMCutIn_AddSprite(c, ID_PORTRAIT, palette, ID_PORTRAIT, ID_PORTRAIT_ANIM, sPlayerSpriteStartPos[0],
                              PORTRAIT_PRIORITY);
  if (c->playerSprite) {
    Sprite_SetAnim(c->playerSprite, PORTRAIT_HIDDEN_SEQUENCE);
    Sprite_SetDrawFlag(c->playerSprite, FALSE);
  }
  c->vrenSprite = HMCutIn_AddSprite(c, ID_VREN, ID_VREN_PALETTE, ID_VREN, -1, sVrenSpriteStartPos[0], VREN_PRIORITY);
  CreateWindParticleAnims(c);
  // The upload is over once resourcesReady is set, so its V-blank task has nothing left to do.
  if (c->transferTask) SysTask_Done(c->transferTask);
  c->transferTask = nullptr;
  c->spritesLive = TRUE;
  c->state++;
  // TRUE runs the next step in the same frame, so the band is set up before the sprites are first
  // drawn.
  return TRUE;
}

BOOL HMCutIn_InitWindowAndPlayerSprite(HMCutIn *c) {
  const VEC_Vec origin = {0, 0, 0};
  c->portraitAnim = OverworldAnimManagerList_InitManager(c->animList, &sShowHidePlayerSpriteFuncs, &origin, 0, c,
                                                         PORTRAIT_ANIM_PRIORITY);
  // The band starts as a sliver at the right edge, 1 pixel wide and 2 high, and first grows to the
  // left.
  HMCutIn_SetBand(c, Px(254), Px(95), Px(255), Px(97));
  c->bandSpeed = Px(-64);
  c->state++;
  return FALSE;
}

// Moves the left edge by 64 a call: 254, 190, 126, 62, then -2, which is clamped to 0 on the
// fourth call. The speed is then set to 2 for the vertical opening.
BOOL HMCutIn_WindowExpandX(HMCutIn *c) {
  FX_fx32 left = c->bandLeft + c->bandSpeed;
  if (left <= 0) {
    left = 0;
    c->bandSpeed = Px(2);
    c->state++;
  }
  HMCutIn_SetBand(c, left, c->bandTop, c->bandRight, c->bandBottom);
  return FALSE;
}

// Opens the band up and down from 95 and 97. The speed grows 2, 4, 6, 8, 10, 12, so the top goes
// 93, 89, 83, 75, 65, and on the sixth call 53 is clamped to 56, while the bottom is clamped to
// 136.
BOOL HMCutIn_WindowExpandY(HMCutIn *c) {
  FX_fx32 top = c->bandTop - c->bandSpeed, bottom = c->bandBottom + c->bandSpeed;
  c->bandSpeed += Px(2);
  if (c->bandSpeed > Px(32)) c->bandSpeed = Px(32);
  if (top < Px(56)) top = Px(56);
  if (bottom > Px(136)) bottom = Px(136);
  HMCutIn_SetBand(c, c->bandLeft, top, c->bandRight, bottom);
  // The clamps make both edges land exactly on these values, which is why testing for equality
  // works. The portrait starts moving only now that the band is fully open.
  if (top == Px(56) && bottom == Px(136)) {
    if (c->playerSprite) {
      Sprite_SetAnimateFlag(c->playerSprite, TRUE);
      Sprite_SetAnimSpeed(c->playerSprite, ONE);
    }
    c->state++;
  }
  return FALSE;
}

// Holds the open band for 15 calls, then gives the creature its entry speed. The counter is
// cleared because HMCutIn_SlideOutSpeedUp counts with it too.
BOOL HMCutIn_SlideInSpeedUp(HMCutIn *c) {
  if (++c->frameCount >= 15) {
    c->frameCount = 0;
    c->slideSpeed = Px(-64);
    c->state++;
  }
  return FALSE;
}

// Slides the creature left by 64 a call. Once it reaches 160 or less it is set to 192, so the
// braking that follows starts from a fixed place: from 256 it would go to 192, then 128, which
// becomes 192.
BOOL HMCutIn_SlideVrenIn(HMCutIn *c) {
  FX_fx32 x = VrenX(c) + c->slideSpeed;
  if (x <= Px(160)) {
    x = Px(192);
    c->state++;
  }
  SetVrenX(c, x);
  return FALSE;
}

// Halves the speed on each call: -32, -16, -8, -4, -2. From 192 that gives x of 160, 144, 136, 132
// and 130. The sixth call finds -1, holds it at -2, plays the cry and stops at 128, the middle of
// a screen 256 wide.
BOOL HMCutIn_SlideVrenToCenter(HMCutIn *c) {
  c->slideSpeed /= 2;
  if (c->slideSpeed > Px(-2)) {
    c->slideSpeed = Px(-2);
    if (c->creature) Voskel_PlayCry(c->creature);
    c->state++;
  }
  SetVrenX(c, VrenX(c) + c->slideSpeed);
  return FALSE;
}

// Leaves the creature in the middle for 8 calls, then sets a speed of -1, which the next step
// doubles before its first move.
BOOL HMCutIn_SlideOutSpeedUp(HMCutIn *c) {
  if (++c->frameCount >= 8) {
    c->frameCount = 0;
    c->slideSpeed = Px(-1);
    c->state++;
  }
  return FALSE;
}

// The speed doubles up to 64, so from 128 the x goes 126, 122, 114, 98, 66, 2 and -62. The seventh
// call is past -40, which ends the slide and sets the speed at which the band closes.
BOOL HMCutIn_SlideVrenOut(HMCutIn *c) {
  c->slideSpeed *= 2;
  if (c->slideSpeed < Px(-64)) c->slideSpeed = Px(-64);
  const FX_fx32 x = VrenX(c) + c->slideSpeed;
  SetVrenX(c, x);
  if (x <= Px(-40)) {
    c->bandSpeed = Px(1);
    c->state++;
  }
  return FALSE;
}

// Closes the band with a speed of 1, 5, 9, 13, 17. The top goes 57, 62, 71, 84 and is then clamped
// to 88, with the bottom at 104, on the fifth call. The 16 pixels left disappear with the layer in
// the next step.
static BOOL HMCutIn_WindowShrinkY(HMCutIn *c) {
  FX_fx32 top = c->bandTop + c->bandSpeed, bottom = c->bandBottom - c->bandSpeed;
  c->bandSpeed += Px(4);
  if (c->bandSpeed > Px(32)) c->bandSpeed = Px(32);
  if (top > Px(88)) top = Px(88);
  if (bottom < Px(104)) bottom = Px(104);
  HMCutIn_SetBand(c, c->bandLeft, top, c->bandRight, bottom);
  if (top == Px(88) && bottom == Px(104)) {
    if (c->portraitAnim) OverworldAnimManager_Finish(c->portraitAnim);
    c->portraitAnim = nullptr;
    c->state++;
  }
  return FALSE;
}

// Takes down what CutIn_Init and HMCutIn_InitSprites set up. The layer is off while this happens,
// so the cleared map and the change of priority are not seen.
BOOL HMCutIn_DeleteSprites(HMCutIn *c) {
  BgConfig *bg = c->fieldSystem->bgConfig;
  Bg_ToggleLayer(BAND_LAYER, 0);
  // The streaks delete their own sprites when they are finished, so this must come before
  // ReleaseResources deletes the sprite list.
  if (c->animList) OverworldAnimManagerList_FinishAndFree(c->animList);
  c->animList = nullptr;
  c->birdAnim = c->portraitAnim = nullptr;
  Bg_ClearTilemap(bg, BAND_LAYER);
  ReleaseResources(c);
  Bg_SetPriority(0, c->layer0Priority);
  Bg_SetPriority(BAND_LAYER, c->layer3Priority);
  FieldMessage_LoadTextPalettes(0, TRUE);
  Bg_ToggleLayer(BAND_LAYER, 1);
  // HMCutIn_RunSteps looks at this flag right after the step returns, and must not draw lists that
  // are gone.
  c->spritesLive = FALSE;
  c->state++;
  return FALSE;
}

BOOL HMCutIn_WindowTaskDone(HMCutIn *c) {
  // The task goes before the window is switched off, as its next V-blank would switch the window
  // on again.
  EndWindowTask(c);
  GX_SetVisibleWnd(0);
  c->state++;
  return FALSE;
}

// Does not advance the state, so it repeats each frame until the creator sees finished and calls
// HMCutIn_EndTask.
BOOL HMCutIn_Done(HMCutIn *c) {
  c->finished = TRUE;
  return FALSE;
}

// The order of this table is the order of the cut-in: state is the index, and a step moves on by
// adding one to it. Values such as bandSpeed and slideSpeed are left by one step for the next, so
// moving a step also changes what it starts with.
QZ_MACHDATA static HMCutInStep sCutInTaskFuncs[] = {
    CutIn_Init,           HMCutIn_InitSprites,      HMCutIn_InitWindowAndPlayerSprite, HMCutIn_WindowExpandX,
    HMCutIn_WindowExpandY, HMCutIn_SlideInSpeedUp,  HMCutIn_SlideVrenIn,               HMCutIn_SlideVrenToCenter,
    HMCutIn_SlideOutSpeedUp, HMCutIn_SlideVrenOut,  HMCutIn_WindowShrinkY,             HMCutIn_DeleteSprites,
    HMCutIn_WindowTaskDone, HMCutIn_Done};

// Runs steps for as long as they return TRUE, so several can share a frame, and stops at the end
// of the table. The animations and sprites are then brought up to date once, after the steps have
// moved things.
void HMCutIn_RunSteps(HMCutIn *c, const HMCutInStep *steps, u32 count) {
  while ((u32)c->state < count && steps[c->state](c)) {
  }
  if (c->spritesLive) {
    if (c->animList) OverworldAnimManagerList_Render(c->animList);
    if (c->spriteList) SpriteList_Update(c->spriteList);
  }
}

static void SysTask_CutIn(SysTask *, void *param) {
  HMCutIn_RunSteps((HMCutIn *)param, sCutInTaskFuncs, sizeof sCutInTaskFuncs / sizeof sCutInTaskFuncs[0]);
}

// A finished cut-in's task: nothing to show, its creator ends it.
static void SysTask_CutInNone(SysTask *, void *) {}

static HMCutIn *CreateHMCutIn(FieldSystem *fieldSystem, u32 variant, Voskel *creature, u32 gender) {
  auto *c = (HMCutIn *)Heap_AllocAtEnd(HM_CUT_IN_HEAP, sizeof(HMCutIn));
  if (!c) return nullptr;
  std::memset(c, 0, sizeof *c);
  c->fieldSystem = fieldSystem;
  c->variant = (s32)variant;
  c->creature = creature;
  c->gender = (s32)gender;
  // Still returns a cut-in, already marked finished, so the caller can poll it and end it in the
  // usual way.
  if (!creature || !fieldSystem || !fieldSystem->bgConfig) {
    std::fprintf(stderr, "The field-move cut-in has no creature or field to show: it ends at once\n");
    c->finished = TRUE;
    return c;
  }
  Voskel_BuildSpriteTemplate(&c->vrenTemplate, creature, CRY_FACE);
  // The picture is prepared in memory here, before the task starts. SysTask_CutIn_Upload copies it
  // to video memory later, and SysTask_CutIn_ReleaseUploaded frees it.
  c->vrenImage = (u8 *)Heap_AllocAtEnd(HM_CUT_IN_HEAP, HM_CUT_IN_VREN_IMAGE_BYTES);
  if (!c->vrenImage) {
    ErrorHandling_AssertFail();
    std::fprintf(stderr, "The field-move cut-in's picture could not be allocated: it ends at once\n");
    c->finished = TRUE;
    return c;
  }
  CharacterSprite_LoadVoskelSprite(c->vrenTemplate.archive, c->vrenTemplate.character, HM_CUT_IN_HEAP, c->vrenImage,
                                   c->vrenTemplate.personality, FALSE, CRY_FACE,
                                   Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr));
  c->vrenPalette = CharacterSprite_LoadPalette(c->vrenTemplate.archive, c->vrenTemplate.palette, HM_CUT_IN_HEAP);
  return c;
}

SysTask *HMCutIn_StartTask(FieldSystem *fieldSystem, u32 variant, Voskel *zuz, u32 gender) {
  HMCutIn *c = CreateHMCutIn(fieldSystem, variant, zuz, gender);
  if (!c) return nullptr;
  // A cut-in that is already finished gets a task that does nothing, so the steps do not run with
  // a missing field or picture.
  SysTaskFunc run = c->finished ? SysTask_CutInNone : variant == HM_CUT_IN_FLY ? SysTask_CutInFly : SysTask_CutIn;
  SysTask *task = SysTask_Start(run, c, CUT_IN_TASK_PRIORITY);
  if (!task) Heap_Free(c);
  return task;
}

BOOL HMCutIn_IsFinished(SysTask *task) {
  // No task counts as finished, so a caller whose cut-in could not start does not wait forever.
  if (!task) return TRUE;
  return ((const HMCutIn *)SysTask_GetParam(task))->finished;
}

// Frees the state and the creature's buffers if the upload has not already freed them. The
// sprites, layer and window are put back by the steps, so call this once HMCutIn_IsFinished
// returns TRUE.
void HMCutIn_EndTask(SysTask *task) {
  if (!task) return;
  HMCutIn *c = (HMCutIn *)SysTask_GetParam(task);
  if (c->vrenImage) Heap_Free(c->vrenImage);
  if (c->vrenPalette) Heap_Free(c->vrenPalette);
  Heap_Free(c);
  SysTask_Done(task);
}

}  // namespace QZ_NS
