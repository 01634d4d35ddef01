// The summary's condition chart: four quads whose corners follow the
// creature's five contest stats, morphing in four frames to a new shape,
// the highest stats' corner flashes and the sheen's sparkles. A vertex
// follows its stat as the berry tag's chart follows a flavour.
#include <cstdlib>

#include "base/machine_mem.h"
#include "g2d/g2d_render.h"
#include "g3d/g3d_glb.h"
#include "gx/g3.h"

#include "f/berry_tag.h"
#include "f/camera.h"
#include "f/easy3d.h"
#include "f/g3d_pipeline.h"
#include "f/species_data.h"
#include "f/sprite_system.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/voskel_anim.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/voskel_summary.h"
#include "f/voskel_summary_screen.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

// A flash's end (full stat) and centre (stat 0).
struct FlashBounds {
  s16 endX, endY, centreX, centreY;
};

enum : u32 { SPRITE_FIRST_SPARKLE = 29, SPRITE_FIRST_FLASH = 71 };
// One past the last contest stat index, so it can't be mistaken for a real stat. StatOf turns it
// into a value of 0.
constexpr u8 CENTRE = SUMMARY_CONTEST_STATS;
// The contest stat that drives each vertex in drawing order.
constexpr u8 VERTEX_STATS[SUMMARY_CHART_VERTICES] = {0, 1, 2, CENTRE, 4, 0, CENTRE, 3,
                                                     4, CENTRE, 2, 3, CENTRE, 1, 2, 3};
constexpr u8 MORPH_STEPS = 4, SPARKLE_LAST_FRAME = 6;
constexpr u8 SPARKLE_WAIT = 8, SPARKLE_GAP = 10, SPARKLE_HOLD = 32;
constexpr u32 CHART_ALPHA = 20, TOON = 1, CAMERA_FOV = 1473, ORTHOGRAPHIC = 1;
constexpr u8 FACE_FRONT = 2, ANIM_SIDE = 1;
constexpr s32 CREATURE_X = 52, CREATURE_Y = 104;
constexpr FX_fx32 CAMERA_DISTANCE = 0x10000, CAMERA_FAR = 409600;

}  // namespace

// Filled from the ROM.
QZ_MACHDATA static BerryTagBounds sConditionBounds[SUMMARY_CHART_VERTICES];
QZ_ASSET(QZ_GAME_CODE, "summary_condition_sConditionBounds", sConditionBounds, "s16*9")
QZ_MACHDATA static FlashBounds sFlashBounds[SUMMARY_CONDITION_FLASHES];
QZ_ASSET(QZ_GAME_CODE, "summary_condition_sFlashBounds", sFlashBounds, "s16*4")

namespace {

// Returns null for an index past the sprite table as well as for an empty slot, so callers test
// the result before using it.
ManagedSprite *Sprite(VoskelSummaryScreen *screen, u32 i) { return i < SUMMARY_SPRITES ? screen->sprites[i] : nullptr; }

u8 StatOf(const VoskelSummaryScreen *screen, u32 vertex) {
  const u8 stat = VERTEX_STATS[vertex];
  return stat == CENTRE ? 0 : screen->creature.contestStats[stat];
}

void ResetFlashes(VoskelSummaryScreen *screen) {
  for (u32 i = 0; i < SUMMARY_CONDITION_FLASHES; i++)
    if (ManagedSprite *s = Sprite(screen, SPRITE_FIRST_FLASH + i)) ManagedSprite_SetDrawFlag(s, FALSE);
}

// From the centre toward the end by stat / 256 of the way.
s16 Toward(s16 centre, s16 end, u8 stat) {
  // Scaling the distance without its sign makes both directions round toward the centre. With
  // centre 100, end 60 and stat 128, 40 * 128 >> 8 is 20 and the result is 80; stat 255 gives 39
  // and 61.
  const s32 part = (std::abs(end - centre) * stat) >> 8;
  return (s16)(end >= centre ? centre + part : centre - part);
}

void PlaceFlashes(VoskelSummaryScreen *screen) {
  const u8 *stats = screen->creature.contestStats;
  u8 highest = 0;
  // The maximum has to be known before any flash is decided, hence the two passes. Flash i belongs
  // to stat i.
  for (u32 i = 0; i < SUMMARY_CONDITION_FLASHES; i++) highest = stats[i] > highest ? stats[i] : highest;
  for (u32 i = 0; i < SUMMARY_CONDITION_FLASHES; i++) {
    ManagedSprite *s = Sprite(screen, SPRITE_FIRST_FLASH + i);
    if (!s) continue;
    // Ties all flash: stats 200, 200, 50, 0, 0 show the first two. The test for zero keeps every
    // flash hidden when all stats are 0, as 0 would then equal the highest.
    const BOOL shown = stats[i] != 0 && stats[i] == highest;
    ManagedSprite_SetDrawFlag(s, shown);
    if (!shown) continue;
    const FlashBounds &b = sFlashBounds[i];
    ManagedSprite_SetPositionXY(s, Toward(b.centreX, b.endX, stats[i]), Toward(b.centreY, b.endY, stats[i]));
    ManagedSprite_SetAnimationFrame(s, 0);
  }
}

// Also used to hide a sparkle. Either way the animation goes back to frame 0, so the next showing
// starts from the beginning.
void ShowSparkle(VoskelSummaryScreen *screen, u32 i, BOOL shown) {
  ManagedSprite *s = Sprite(screen, SPRITE_FIRST_SPARKLE + i);
  if (!s) return;
  ManagedSprite_SetDrawFlag(s, shown);
  ManagedSprite_SetAnim(s, 0);
  ManagedSprite_SetAnimationFrame(s, 0);
}

void InitSheen(VoskelSummaryScreen *screen) {
  screen->sheenCount = VoskelSummaryScreen_SheenSparkles(screen->creature.sheen);
  screen->sheenPhase = screen->sheenTimer = screen->sheenIndex = 0;
  // Hides every sparkle, not just the new count, because the previous creature may have had more
  // of them running.
  for (u32 i = 0; i < SUMMARY_SHEEN_SPARKLES; i++) ShowSparkle(screen, i, FALSE);
}

// Timers here count calls. Phase 0 waits 8, phase 1 starts the sparkles one by one, phase 2 waits
// for the last to finish, phase 3 holds 32 and shows them all together, and the default phase
// holds 32 more before starting over.
void RunSheen(VoskelSummaryScreen *screen) {
  if (screen->sheenCount == 0) return;
  switch (screen->sheenPhase) {
  case 0:
    if (++screen->sheenTimer >= SPARKLE_WAIT) screen->sheenPhase = 1, screen->sheenTimer = 0, screen->sheenIndex = 0;
    break;
  case 1:
    // A sparkle starts whenever the timer is 0, and the timer wraps at 10. With a count of 3 they
    // start on calls 0, 10 and 20 of this phase, and the third moves straight on to phase 2.
    if (screen->sheenTimer == 0) ShowSparkle(screen, screen->sheenIndex++, TRUE);
    if (screen->sheenIndex >= screen->sheenCount) screen->sheenPhase = 2;
    else screen->sheenTimer = (u8)((screen->sheenTimer + 1) % SPARKLE_GAP);
    break;
  case 2: {
    ManagedSprite *last = Sprite(screen, SPRITE_FIRST_SPARKLE + screen->sheenCount - 1);
    // Relies on the loop below clearing the draw flag at the last frame; without that the cycle
    // would stay in this phase. The early return on a zero count keeps the index above from
    // falling below the first sparkle.
    if (last && ManagedSprite_GetDrawFlag(last)) break;
    screen->sheenTimer = 0, screen->sheenPhase = 3;
    break;
  }
  case 3:
    if (++screen->sheenTimer < SPARKLE_HOLD) break;
    for (u32 i = 0; i < screen->sheenCount; i++) ShowSparkle(screen, i, TRUE);
    screen->sheenTimer = 0, screen->sheenPhase = 4;
    break;
  default:
    if (++screen->sheenTimer < SPARKLE_HOLD) break;
    screen->sheenPhase = screen->sheenTimer = screen->sheenIndex = 0;
    break;
  }
  // Runs after the switch, so a sparkle shown in this call also gets its first tick in it.
  for (u32 i = 0; i < screen->sheenCount; i++) {
    ManagedSprite *s = Sprite(screen, SPRITE_FIRST_SPARKLE + i);
    if (!s || !ManagedSprite_GetDrawFlag(s)) continue;
    ManagedSprite_TickFrame(s);
    if (ManagedSprite_GetAnimationFrame(s) == SPARKLE_LAST_FRAME) ManagedSprite_SetDrawFlag(s, FALSE);
  }
}

// Steps 0 to 2 add the deltas. Step 3 copies the targets, so the final shape is exact whatever the
// additions left over, and places the flashes. After that the step stays at 4 and the calls only
// tick the flashes.
void AdvanceChart(VoskelSummaryScreen *screen) {
  if (screen->chartStep < MORPH_STEPS - 1) {
    for (u32 i = 0; i < SUMMARY_CHART_VERTICES; i++) {
      VEC_Fx16 &v = screen->chartVertices[i];
      const VEC_Fx16 &d = screen->chartDeltas[i];
      v.x = (FX_fx16)(v.x + d.x), v.y = (FX_fx16)(v.y + d.y), v.z = (FX_fx16)(v.z + d.z);
    }
  } else if (screen->chartStep == MORPH_STEPS - 1) {
    for (u32 i = 0; i < SUMMARY_CHART_VERTICES; i++) screen->chartVertices[i] = screen->chartTargets[i];
    PlaceFlashes(screen);
  } else {
    for (u32 i = 0; i < SUMMARY_CONDITION_FLASHES; i++)
      if (ManagedSprite *s = Sprite(screen, SPRITE_FIRST_FLASH + i)) ManagedSprite_TickFrame(s);
    return;
  }
  screen->chartStep++;
}

}  // namespace

u8 VoskelSummaryScreen_SheenSparkles(u8 sheen) {
  // The general formula would stop one short at the top value, since 255 * n / 256 rounds down to
  // n - 1. A low sheen can give 0, which makes RunSheen do nothing.
  if (sheen == 255) return SUMMARY_SHEEN_SPARKLES;
  return (u8)(sheen * SUMMARY_SHEEN_SPARKLES / 256);
}

// Targets come first because the deltas are measured from the current vertices to them. The
// vertices themselves are left alone, so a call in the middle of a morph continues from the shape
// then on screen.
void VoskelSummaryScreen_InitMaxAndDeltaConditionRects(VoskelSummaryScreen *screen) {
  for (u32 i = 0; i < SUMMARY_CHART_VERTICES; i++) {
    BerryTag_SetVecFromValue(&sConditionBounds[i], &screen->chartTargets[i], StatOf(screen, i));
    BerryTag_SetVecDifference(&screen->chartVertices[i], &screen->chartTargets[i], &screen->chartDeltas[i]);
  }
  screen->chartStep = 0;
}

void VoskelSummaryScreen_InitConditionRects(VoskelSummaryScreen *screen) {
  // Collapsing all vertices to the origin makes the chart grow from a point rather than from an
  // earlier shape.
  for (VEC_Fx16 &v : screen->chartVertices) v = {0, 0, 0};
  VoskelSummaryScreen_InitMaxAndDeltaConditionRects(screen);
}

void VoskelSummaryScreen_SetUpConditionEffects(VoskelSummaryScreen *screen) {
  ResetFlashes(screen);
  InitSheen(screen);
  if (screen->page == SUMMARY_PAGE_CONDITION) VoskelSummaryScreen_InitConditionRects(screen);
}

// Keeps the vertices, unlike the set-up above, so the chart morphs from the previous creature's
// shape to the new one. Off the condition page only the sheen is reset.
void VoskelSummaryScreen_ChangeConditionCreature(VoskelSummaryScreen *screen) {
  InitSheen(screen);
  if (screen->page == SUMMARY_PAGE_CONDITION) VoskelSummaryScreen_InitMaxAndDeltaConditionRects(screen);
}

void VoskelSummaryScreen_Init3D(VoskelSummaryScreen *screen) {
  Easy3D_Start(TOON, 2);
  screen->camera = Camera_Alloc(HEAP_SUMMARY);
  // Without a camera the remaining set-up is skipped; Free3D tests the same pointer before it
  // clears and deletes.
  if (!screen->camera) return;
  static const VEC_Vec origin = {0, 0, 0};
  const CameraAngle angle = {0, 0, 0, 0};
  Camera_InitWithPosition(&origin, CAMERA_DISTANCE, &angle, CAMERA_FOV, ORTHOGRAPHIC, screen->camera);
  Camera_SetClipping(0, CAMERA_FAR, screen->camera);
  Camera_ReleaseTarget(screen->camera);
  Camera_SetAsActive(screen->camera);
}

namespace {
void FreeCreatureSprite(VoskelSummaryScreen *screen) {
  // The animation was loaded for the sprite, so it goes before the sprite's manager. The sprite
  // has no release of its own here, and both pointers are cleared so that later calls see no
  // sprite. The animation manager itself is kept.
  if (screen->animManager) VoskelAnimManager_DeleteAnim(screen->animManager, 0);
  if (screen->creatureSprites) VoskelSpriteManager_Free(screen->creatureSprites);
  screen->creatureSprites = nullptr, screen->creatureSprite = nullptr;
}
}  // namespace

// Can be called again for each creature, as the old sprite is released first. With no record or
// species 0 both sprite pointers stay null, which the animation and drawing functions check for.
void VoskelSummaryScreen_MakeCreatureSprite(VoskelSummaryScreen *screen) {
  FreeCreatureSprite(screen);
  void *record = VoskelSummaryScreen_VrenData(screen);
  if (!record || screen->creature.species == 0) return;
  screen->creatureSprites = VoskelSpriteManager_New(HEAP_SUMMARY);
  if (!screen->creatureSprites) return;
  VoskelSpriteTemplate tmpl;
  if (screen->args->dataType == SUMMARY_DATA_BOXED)
    BoxVoskel_BuildSpriteTemplate(&tmpl, (BoxVoskel *)record, FACE_FRONT, FALSE);
  else
    Voskel_BuildSpriteTemplate(&tmpl, (Voskel *)record, FACE_FRONT);
  const SummaryCreature &c = screen->creature;
  // The frames must be loaded before the sprite is created, because creation is handed the buffer.
  if (screen->spriteData) VoskelSprite_LoadAnimFrames(screen->spriteData, screen->creatureFrames, c.species, ANIM_SIDE);
  // The species data holds a "no flip" value, so it is inverted here. The result is kept on the
  // screen because StartCreatureAnim needs the same facing.
  screen->creatureFlip = SpeciesData_GetFormValue(c.species, c.form, SPECIES_DATA_NO_FLIP) ? 0 : 1;
  screen->creatureSprite =
      VoskelSpriteManager_CreateSprite(screen->creatureSprites, &tmpl, CREATURE_X, CREATURE_Y, 0, 0,
                                       (const VoskelSpriteAnimFrame *)screen->creatureFrames, nullptr);
  if (screen->creatureSprite) VoskelSprite_SetAttribute(screen->creatureSprite, VOSKEL_SPRITE_ATTR_FLIP_H, screen->creatureFlip);
}

void VoskelSummaryScreen_StartCreatureAnim(VoskelSummaryScreen *screen) {
  VoskelSprite *sprite = screen->creatureSprite;
  if (!sprite || !screen->spriteData || !screen->animManager) return;
  const SummaryCreature &c = screen->creature;
  // An egg skips this initialisation and loads its animation as species 0 instead of the species
  // inside.
  if (!c.isEgg) VoskelSprite_InitAnim(sprite);
  VoskelSprite_LoadAnim(screen->spriteData, screen->animManager, sprite, c.isEgg ? 0 : c.species, FACE_FRONT,
                        screen->creatureFlip, 0);
}

void VoskelSummaryScreen_Free3D(VoskelSummaryScreen *screen) {
  FreeCreatureSprite(screen);
  if (!screen->camera) return;
  // The camera stops being the active one before it is deleted, so no deleted camera stays active.
  Camera_ClearActive();
  Camera_Delete(screen->camera);
  screen->camera = nullptr;
}

// Meant to run once per frame. The chart is drawn with the 3D camera before the sprite camera is
// set up, and the creature's sprite is drawn on whatever page is open, so the buffer swap is
// requested outside the page test.
void VoskelSummaryScreen_RunConditionEffects(VoskelSummaryScreen *screen) {
  if (screen->page == SUMMARY_PAGE_CONDITION) {
    Easy3D_BeginCameraFrame();
    QVS_G3dGlbFlush();
    BerryTag_DrawGraph(screen->chartVertices, CHART_ALPHA);
    QVS_G3dGlbFlush();
    // Advancing after drawing means the starting shape is seen for one frame before the first
    // delta is added.
    AdvanceChart(screen);
    RunSheen(screen);
  }
  QVS_G2dSetupSoftwareSpriteCamera();
  if (screen->creatureSprites) VoskelSpriteManager_DrawSprites(screen->creatureSprites);
  G3_RequestSwapBuffers(1, 0);
}

}  // namespace QZ_NS
