// The gym leaders' battle entry, one state machine over a row per leader:
// after a white flash a scrolling banner is wiped in with a saw-tooth
// edge, four stamps pop up, the leader's dark silhouette slides in, a
// flash shows the leader in colour with the name over the darkened field,
// and a white fade ends it.
#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/encounter_effect.h"
#include "f/encounter_sprites.h"
#include "f/field_system.h"
#include "f/graphics.h"
#include "f/gx_layers.h"
#include "f/screen_fade.h"
#include "f/screen_window_effects.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/window.h"

#include "gx/gx_disp.h"

namespace QZ_NS {

namespace {

// Plays the gym leaders' battle entry as fifteen numbered phases, one call per frame, with a table
// row supplying the graphics members, trainer and stopping place. Two sprite sets share one
// collection: the leader's picture and the stamps. Things are prepared out of sight and revealed
// later, so the name is drawn while BG2 is off and the palette is swapped while the screen is at
// full brightness. After the switch each running phase also scrolls the banner and updates the
// sprite list. The last phase releases everything and returns 1, on which the task wrapper
// finishes the effect.
constexpr FX_fx32 ONE = 4096;
constexpr u32 LEADERS = 8, STAMP_MEMBER = 51, NAME_PALETTE_MEMBER = 11;
// Plane bits for GXLayers_EngineAToggleLayers. The Bg calls take the layer numbers 2 and 3
// instead, so the two must not be mixed.
constexpr u8 BG2 = 4, BG3 = 8, OBJ = 16;

// The asset's format string spells out this layout: two s32, two u16 and eight u8, 20 bytes
// without padding. A field added, moved or resized here needs the same change there.
struct GymLeaderParams {
  FX_fx32 finalX;
  s32 trainerId;
  u16 trainerClass;
  u16 unused;
  u8 spritePalette, spriteTiles, spriteCells, spriteAnims;
  u8 bannerPalette, bannerTiles, bannerScreen;
  u8 unused2;
};

// Starts zero-filled, so the banner stands still until phase 3 sets bannerScrolling. countdown is
// shared by several phases, and each sets it again before the next one reads it.
struct GymLeader {
  QuadraticInterpolationTaskFX32 slide;
  LinearInterpolationTaskS32 brightness;
  ZigzagWipe *wipe;
  EncounterSpriteCollection sprites;
  EncounterSpriteResources sets[2];
  Sprite *sprite;
  EncounterStampSprites stamps;
  Window *name;
  BOOL bannerScrolling;
  s32 bannerScroll;
  s32 countdown;
};

BgConfig *Bg(const EncounterEffect *e) { return e->fieldSystem ? e->fieldSystem->bgConfig : nullptr; }

}  // namespace

QZ_MACHDATA static GymLeaderParams sGymLeaderEncounterParams[LEADERS];
QZ_ASSET(QZ_GAME_CODE, "encounter_gym_leader_sGymLeaderEncounterParams", sGymLeaderEncounterParams,
         "s32*2,u16*2,u8*8")

namespace {

// 1 once its last phase has released everything, else 0.
int EncounterEffect_GymLeader(EncounterEffect *e, int heapId, const GymLeaderParams *p) {
  auto *d = (GymLeader *)EncounterEffect_Data(e, sizeof(GymLeader));
  if (!d) {
    ErrorHandling_AssertFail();
    // This path and the last phase set done themselves, because the wrapper calls
    // EncounterEffect_Finish and not EncounterEffect_End.
    if (e->done) *e->done = TRUE;
    return 1;
  }
  BgConfig *bg = Bg(e);
  switch (e->state) {
  case 0:
    // A palette of 16 colours takes 32 bytes, so offset 64 is slot 2, the one the name window is
    // given.
    Graphics_LoadPaletteFromOpenVARC(e->archive, NAME_PALETTE_MEMBER, PAL_LOAD_MAIN_BG, 64, 32, (u32)heapId);
    GXLayers_EngineAToggleLayers(BG2, 0);
    d->name = EncounterEffect_NewNameWindow(e, 0, 10, 16, p->trainerId, heapId);
    // Room for eight sprites and three sets; the leader and four stamps use five, and two sets are
    // loaded.
    EncounterEffect_InitSpriteCollection(&d->sprites, 8, 3);
    ov5_021DE4CC(e->archive, &d->sprites, &d->sets[0], p->spritePalette, 1, p->spriteTiles, p->spriteCells,
                 p->spriteAnims, ENCOUNTER_SPRITE_RESOURCE_ID);
    // The second set lives in the same collections as the first, hence the id one higher.
    ov5_021DE4CC(e->archive, &d->sprites, &d->sets[1], STAMP_MEMBER, 1, STAMP_MEMBER + 1, STAMP_MEMBER + 2,
                 STAMP_MEMBER + 3, ENCOUNTER_SPRITE_RESOURCE_ID + 1);
    // x 272 is 16 pixels beyond the right edge of the 256-pixel screen, where the slide of phase 6
    // also begins.
    d->sprite = ov5_021DE62C(&d->sprites, &d->sets[0].header, 272 * ONE, 66 * ONE, 0, 0);
    EncounterSprite_Show(d->sprite, 0);
    ov5_021E5128(&d->stamps, &d->sprites, &d->sets[1].header, 72 * ONE, 74 * ONE, heapId);
    // Blending 14 sixteenths toward colour 0 gives the dark silhouette. The sprite must exist
    // first, as its palette's place is read from it.
    EncounterEffect_BlendTrainerSpritePltt(d->sprite, heapId, p->trainerClass, 14, 0);
    d->wipe = ov5_021DECEC();
    e->state++;
    break;
  case 1:
  case 2:
    EncounterEffect_FlashPhases(e, 16, 16, 1);
    break;
  case 3:
    ov5_021DE3D0(e->archive, p->bannerScreen, p->bannerTiles, p->bannerPalette, 0, 1, bg, 3);
    d->bannerScrolling = TRUE;
    if (d->wipe) ov5_021DED20(e, d->wipe, 6, 8, 16, 31, 23);
    GXLayers_EngineAToggleLayers(BG3, 1);
    e->state++;
    break;
  case 4:
    // Without a wipe there is no flag to wait for, so a failed allocation moves straight on.
    if (e->hBlankFlag || !d->wipe) {
      if (d->wipe) ov5_021DED04(d->wipe);
      d->wipe = nullptr;
      d->countdown = 10;
      e->state++;
    }
    break;
  case 5:
    // From 10, ten calls leave 9 down to 0 and wait; the eleventh and later ones step the stamps
    // until they report the end.
    if (--d->countdown < 0) {
      GXLayers_EngineAToggleLayers(OBJ, 1);
      if (ov5_021E51B4(&d->stamps)) e->state++;
    }
    break;
  case 6:
    QuadraticInterpolationTaskFX32_Init(&d->slide, 272 * ONE, p->finalX, -4 * ONE, 4);
    EncounterSprite_Show(d->sprite, 1);
    if (d->sprite) Sprite_SetExplicitPriority(d->sprite, 0);
    EncounterSprite_Place(d->sprite, d->slide.current, 66 * ONE);
    e->state++;
    break;
  case 7: {
    const BOOL arrived = QuadraticInterpolationTaskFX32_Update(&d->slide);
    EncounterSprite_Place(d->sprite, d->slide.current, 66 * ONE);
    if (arrived) e->state++;
    break;
  }
  case 8:
    LinearInterpolationTaskS32_Init(&d->brightness, 0, 16, 3);
    d->countdown = 10;
    e->state++;
    break;
  case 9:
    // The test short-circuits, so the brightness does not start to rise until the countdown has
    // run out.
    if (--d->countdown >= 0 || !EncounterEffect_StepMainBrightness(&d->brightness)) break;
    // Fraction 0 reloads the plain colours over the silhouette. It happens when the rise to 16 is
    // complete, which hides the swap.
    EncounterEffect_BlendTrainerSpritePltt(d->sprite, heapId, p->trainerClass, 0, 0);
    BrightnessController_SetScreenBrightness(-14, 0x21, 1);
    // Scrolling by 92 - x puts the name window's left edge, pixel 80 of the layer, at x - 12 on
    // screen. If the leader stops at x 200, the offset is -108 and the name starts at 188.
    if (bg) Bg_ScheduleScroll(bg, 2, BG_OP_SET_X, 92 - (d->slide.current >> 12));
    GXLayers_EngineAToggleLayers(BG2, 1);
    Bg_SetPriority(2, 0);
    e->state++;
    break;
  case 10:
    LinearInterpolationTaskS32_Init(&d->brightness, 16, 0, 3);
    e->state++;
    break;
  case 11:
    if (EncounterEffect_StepMainBrightness(&d->brightness)) {
      d->countdown = 26;
      e->state++;
    }
    break;
  case 12:
    if (--d->countdown < 0) e->state++;
    break;
  case 13:
    StartScreenFade(3, 0, 0, 0x7FFF, 15, 1, HEAP_FIELD_MAP);
    e->state++;
    break;
  case 14:
    if (IsScreenFadeDone()) e->state++;
    break;
  default:
    // The screen is set to 0x7FFF, the colour the fade ended on, before the pictures are taken
    // away.
    SetScreenColorBrightness(1, 0x7FFF);
    if (e->done) *e->done = TRUE;
    if (d->sprite) Sprite_Delete(d->sprite);
    d->sprite = nullptr;
    // Sprites go first, then the two sets they were made from, then the collections that the sets
    // are removed from.
    ov5_021E519C(&d->stamps);
    ov5_021DE5A4(&d->sprites, &d->sets[0]);
    ov5_021DE5A4(&d->sprites, &d->sets[1]);
    ov5_021DE4AC(&d->sprites);
    EncounterEffect_DeleteNameWindow(d->name);
    d->name = nullptr;
    GX_SetVisibleWnd(0);
    BrightnessController_SetScreenBrightness(0, 0, 1);
    if (bg) Bg_SetOffset(bg, 2, BG_OP_SET_X, 0);
    return 1;
  }
  if (d->bannerScrolling) {
    if (bg) Bg_ScheduleScroll(bg, 3, BG_OP_SET_X, d->bannerScroll);
    // Wraps at 512: after 17 steps the offset is 510, and the next is 540 % 512 = 28.
    d->bannerScroll = (d->bannerScroll + 30) % 512;
  }
  SpriteList_Update(d->sprites.spriteList);
  return 0;
}

}  // namespace

// The row number is the only difference between the leaders' tasks, so it must match the order of
// the rows in the asset.
#define QZ_GYM_LEADER_TASK(name, row)                                                           \
  void name(SysTask *task, void *param) {                                                       \
    auto *effect = (EncounterEffect *)param;                                                    \
    if (EncounterEffect_GymLeader(effect, HEAP_FIELD_MAP, &sGymLeaderEncounterParams[row]) == 1) \
      EncounterEffect_Finish(effect, task);                                                     \
  }
QZ_GYM_LEADER_TASK(EncounterEffect_LeaderGraeth, 0)
QZ_GYM_LEADER_TASK(EncounterEffect_LeaderRipreipre, 1)
QZ_GYM_LEADER_TASK(EncounterEffect_LeaderDrask, 2)
QZ_GYM_LEADER_TASK(EncounterEffect_LeaderBredaerk, 3)
QZ_GYM_LEADER_TASK(EncounterEffect_LeaderSloflu, 4)
QZ_GYM_LEADER_TASK(EncounterEffect_LeaderSkosnend, 5)
QZ_GYM_LEADER_TASK(EncounterEffect_LeaderGrethe, 6)
QZ_GYM_LEADER_TASK(EncounterEffect_LeaderSlyskorn, 7)
#undef QZ_GYM_LEADER_TASK

}  // namespace QZ_NS
