// The thrown ball: one sprite with its own manager and resources, moved
// each frame by its task through a motion (the arc that opens the ball,
// the wobble, the capture, following the caller, the opening with a
// burst), and the burst of particles an opening ball lets out.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/ball_seal_effect.h"
#include "f/ball_throw.h"
#include "f/battle_anim_scroll.h"
#include "f/battle_anim_system.h"
#include "f/battle_anim_util.h"
#include "f/battle_display.h"
#include "f/battle_particle_util.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/palette.h"
#include "f/pltt_transfer.h"
#include "f/particle_system.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/spl.h"
#include "f/sprite_resource.h"
#include "f/sprite_system.h"
#include "f/sprite_transfer.h"
#include "f/sys_task.h"

namespace QZ_NS {

namespace {

// The skipped emitter is left out only when a burst that is not generic starts its whole set;
// count is clipped to the loaded resource.
struct BurstRow {
  s32 member;
  s32 skipped;
  s32 count;
};

}  // namespace

// By ball index: the ball's four archive-27 members (characters, palette,
// cells, animations).
QZ_MACHDATA static s32 sBallThrowGraphics[BALL_EFFECT_ROWS][4];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_ball_throw_sBallThrowGraphics", sBallThrowGraphics, "s32*4")
// By ball index (ball 275's the generic one): the burst's member of archive
// 99, the emitter it leaves out, its emitters.
QZ_MACHDATA static BurstRow sBallBurstParticles[BALL_BURST_ROWS];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_ball_throw_sBallBurstParticles", sBallBurstParticles, "s32*3")
// The throw types whose ball spins, flashes in mid-flight, or keeps its
// animation off.
QZ_MACHDATA static s32 sSpinningThrowTypes[11];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_ball_throw_sSpinningThrowTypes", sSpinningThrowTypes, "s32")
QZ_MACHDATA static s32 sFlashingThrowTypes[6];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_ball_throw_sFlashingThrowTypes", sFlashingThrowTypes, "s32")
QZ_MACHDATA static s32 sStillThrowTypes[3];
QZ_ASSET(QZ_GAME_CODE, "battle_anim_ball_throw_sStillThrowTypes", sStillThrowTypes, "s32")

namespace {

enum : u32 {
  ARCHIVE_BALL_GRAPHICS = 27,
  RESOURCE_ID_BASE = 6000,
  BALL_SPRITES = 10,
  BALL_RESOURCES = 10,
  TASK_PRIORITY = 1000,
  FLASH_PRIORITY = 1002,
  SOUND_BALL_273 = 2024,
  PROJECTION_ORTHO = 1,
};

constexpr FX_fx32 kPixel = 172, kFxOne = 4096;
// Added to a 16-bit angle, so eight such steps wrap the rotation back to where it began.
constexpr u16 kQuarterTurn = 8192;

template <size_t N>
bool InList(const s32 (&list)[N], s32 type) {
  for (s32 t : list)
    if (t == type) return true;
  return false;
}

bool Spinning(const BallThrow *t) { return InList(sSpinningThrowTypes, t->params.kind); }
bool Flashing(const BallThrow *t) { return InList(sFlashingThrowTypes, t->params.kind); }

struct ThrowPoint {
  s16 x, y;
};

// Takes a battler's default place from the given table row and column and shifts it in screen
// pixels, where a positive dy is lower.
ThrowPoint DefaultPos(u32 row, u32 column, s16 dx, s16 dy) {
  ThrowPoint p;
  BattleAnimUtil_GetBattlerTypeDefaultPos2(row, column, &p.x, &p.y);
  p.x = (s16)(p.x + dx), p.y = (s16)(p.y + dy);
  return p;
}

// Where a throw type makes the sprite.
ThrowPoint ThrowStart(s32 type) {
  // Types 0 to 5 begin at a battler's place, 9 to 13 at battler type 0 without a shift, and 15 to
  // 17 left of the screen at x -30. An unknown type begins at the screen's corner.
  switch (type) {
    case 0: return DefaultPos(0, 0, 0, 40);
    case 1: return DefaultPos(0, 1, 0, 38);
    case 2: return DefaultPos(1, 2, 0, 40);
    case 3: return DefaultPos(1, 3, 0, 38);
    case 4: return DefaultPos(1, 4, 0, 40);
    case 5: return DefaultPos(1, 5, 0, 38);
    case 6:
    case 7:
    case 8: return {10, 100};
    case 9:
    case 10:
    case 11:
    case 12:
    case 13: return DefaultPos(0, 0, 0, 0);
    case 14: return {230, 32};
    case 15:
    case 16:
    case 17: return {-30, 160};
    default: return {0, 0};
  }
}

// Without a sprite (its resources missing) the arc still runs from the
// throw type's start.
void BallThrow_InitTarget(BallThrow *t) {
  if (t->sprite) {
    ManagedSprite_GetPositionXY(t->sprite, &t->startX, &t->startY);
  } else {
    const ThrowPoint at = ThrowStart(t->params.kind);
    t->startX = at.x, t->startY = at.y;
  }
  // Types 0 to 5 keep this target, equal to the start, so their arc stays in place with no height.
  ThrowPoint target = {t->startX, t->startY};
  s32 height = 0, steps = 12;
  switch (t->params.kind) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5: break;
    // Type 6 leaves (10, 100) and comes down 32 pixels below the default place of battler type 0,
    // with an arc of 48 pixels spread over 20 steps.
    case 6: target = DefaultPos(0, 0, 0, 32), height = 48, steps = 20; break;
    case 7: target = DefaultPos(1, 4, 0, 32), height = 48, steps = 20; break;
    case 8: target = DefaultPos(1, 2, 0, 32), height = 48, steps = 20; break;
    case 9: target = DefaultPos(0, 1, 0, 32), height = 48, steps = 20; break;
    case 10: target = DefaultPos(1, 3, 0, 32), height = 48, steps = 20; break;
    case 11: target = DefaultPos(1, 5, 0, 32), height = 48, steps = 20; break;
    case 12: target = DefaultPos(0, 1, 0, 16), height = 16, steps = 12; break;
    case 13: target = DefaultPos(0, 1, -20, 38), height = 32, steps = 16; break;
    case 14: target = {128, 96}, height = 32, steps = 20; break;
    case 15: target = DefaultPos(0, 1, 0, 8), height = 64, steps = 16; break;
    case 16: target = DefaultPos(1, 3, 0, 8), height = 64, steps = 16; break;
    case 17: target = DefaultPos(1, 5, 0, 8), height = 64, steps = 16; break;
    default: target = {0, 0}, height = 0, steps = 20; break;
  }
  t->targetX = target.x, t->targetY = target.y;
  t->arcHeight = height, t->steps = steps;
}

// Battler 2 gives 6002. The same number serves the characters, palette, cells and animations,
// which is why the template can use it for its first four resources.
s32 Id(const BallThrow *t) { return t->params.battler + (s32)RESOURCE_ID_BASE; }

void BallThrow_LoadResources(BallThrow *t) {
  auto *system = (SpriteSystem *)t->params.spriteSystem;
  // The sprite list and the resource capacities must be set up before the loads below can fill the
  // manager.
  SpriteSystem_InitSprites(system, t->manager, BALL_SPRITES);
  SpriteResourceCapacities caps = {{BALL_RESOURCES, BALL_RESOURCES, BALL_RESOURCES, BALL_RESOURCES, 0, 0}};
  SpriteSystem_InitManagerWithCapacities(system, t->manager, &caps);
  // 0x110000 is 272 in fixed point with 12 fraction bits.
  if (!t->params.flag2) SetSubScreenViewRect(SpriteSystem_GetRenderer(system), 0, 0x110000);
  const s32 *members = sBallThrowGraphics[BallEffect_GetBallIndex(t->params.ballItem)];
  SpriteSystem_LoadCharResObj(system, t->manager, ARCHIVE_BALL_GRAPHICS, (u32)members[0], TRUE, G2D_VRAM_TYPE_2DMAIN,
                              Id(t));
  // The palette goes through the main object buffer of the palette data, the same buffer
  // BallThrow_StartPaletteFade later fades.
  SpriteSystem_LoadPaletteBuffer((PaletteData *)t->params.paletteData, PLTTBUF_MAIN_OBJ, system, t->manager,
                                 ARCHIVE_BALL_GRAPHICS, (u32)members[1], FALSE, 1, G2D_VRAM_TYPE_2DMAIN, Id(t));
  SpriteSystem_LoadCellResObj(system, t->manager, ARCHIVE_BALL_GRAPHICS, (u32)members[2], TRUE, Id(t));
  SpriteSystem_LoadAnimResObj(system, t->manager, ARCHIVE_BALL_GRAPHICS, (u32)members[3], TRUE, Id(t));
}

void BallThrow_CreateSprite(BallThrow *t) {
  const ThrowPoint at = ThrowStart(t->params.kind);
  SpriteTemplate tmpl = {};
  tmpl.x = at.x, tmpl.y = at.y;
  tmpl.vramType = G2D_VRAM_TYPE_2DMAIN;
  for (u32 i = 0; i < 4; i++) tmpl.resources[i] = Id(t);
  tmpl.bgPriority = t->params.flag1;
  t->sprite = SpriteSystem_NewSprite((SpriteSystem *)t->params.spriteSystem, t->manager, &tmpl);
  // A wrapper without an inner sprite counts as a failure and is dropped, so the rest of the code
  // need only test the wrapper before reaching through it.
  if (t->sprite && !t->sprite->sprite) Sprite_DeleteAndFreeResources(t->sprite), t->sprite = nullptr;
  if (!t->sprite) return;
  ManagedSprite_SetDrawFlag(t->sprite, TRUE);
  ManagedSprite_SetAffineOverwriteMode(t->sprite, 2);
  ManagedSprite_SetAnim(t->sprite, 0);
  ManagedSprite_SetAnimationFrame(t->sprite, 0);
  ManagedSprite_SetAnimationSpeed(t->sprite, kFxOne);
}

void ApplyRotation(BallThrow *t) {
  if (t->sprite) ManagedSprite_SetAffineZRotation(t->sprite, t->rotation);
}

void Anim(BallThrow *t, u32 anim) {
  if (t->sprite) ManagedSprite_SetAnim(t->sprite, anim);
}
void AnimFrame(BallThrow *t, u16 frame) {
  if (t->sprite) ManagedSprite_SetAnimationFrame(t->sprite, frame);
}

// Fades the ball's colours from 0 to 14 in steps of 2 toward 0xFFFF; with no sprite or palette
// data no fade is made.
void StartFlash(BallThrow *t) { BallThrow_StartPaletteFade(t, 0, 14, 2, 254, 0xFFFF); }

// Motions 0 and 1: the arc to the target, then (below the catch's types)
// the opening.
BOOL ThrowOpen(BallThrow *t, bool still) {
  // State 0 sets up the arc, 1 flies it, 2 decides what the arrival leads to, 3 begins the opening
  // and 4 counts it out. TRUE keeps the motion running, FALSE ends it. The still variant shows a
  // fixed frame instead of playing the animation.
  switch (t->state) {
    case 0:
      // The height is negated because screen y grows downward: 48 pixels become -196608, which
      // lifts the ball.
      XYTransformContext_InitParabolic(&t->position, &t->revolution, t->startX, t->targetX, t->startY, t->targetY,
                                       (u16)t->steps, -(t->arcHeight * kFxOne));
      // The ball begins at a random tilt of 10 to 29 steps. A remainder of 5 gives 15 * 8192 =
      // 122880, which wraps to 57344.
      if (Spinning(t)) t->rotation = (u16)(t->rotation + (LCRNG_Next() % 20 + 10) * kQuarterTurn);
      ApplyRotation(t);
      t->subCount = 0;
      t->state = 1;
      return TRUE;
    case 1: {
      const s32 c = ++t->subCount;
      const s32 half = t->steps / 2;
      if (Spinning(t)) {
        t->rotation = (u16)(t->rotation + kQuarterTurn);
        // For a 20-step arc half is 10, so the spin doubles from frame 21 on, while a flashing
        // type starts its flash on frame 20. The flash test sits inside the spin test, so a type
        // must be in both lists to flash in flight.
        if (c > half + 10) t->rotation = (u16)(t->rotation + kQuarterTurn);
        if (Flashing(t) && c == half + 10) StartFlash(t);
        ApplyRotation(t);
      }
      // Types 6 to 8 pause near the top: with half at 10, frames 11 to 14 skip the arc update and
      // the ball holds its place while the frame counter and spin go on. The arc then resumes
      // where it stopped.
      const bool hangs = t->params.kind >= 6 && t->params.kind <= 8 && c > half && c < half + 5;
      // Without a sprite the arc is advanced but applied to nothing, so the motion still comes to
      // its end and callers do not wait forever.
      if (!hangs && !(t->sprite ? XYTransformContext_UpdateAndApplyParabolic(&t->position, &t->revolution, t->sprite)
                                : XYTransformContext_UpdateParabolic(&t->position, &t->revolution))) {
        // The ball is set upright before it opens, whatever angle the spin left it at.
        t->rotation = 0;
        ApplyRotation(t);
        t->state = 2;
      }
      return TRUE;
    }
    case 2:
      // A fade here was begun in flight, and such a throw ends without opening. The motion must
      // end in the same run that finds the fade done, because that check frees the fade and a
      // further run would take the path below.
      if (t->paletteFade) {
        if (!BallThrow_PaletteFadeDone(t)) return TRUE;
        t->impactReached = 1;
        return FALSE;
      }
      // Types 15 and up end on arrival; the lower ones go on to open the ball.
      if (t->params.kind < 15) {
        if (!still && t->params.ballItem == 273) Sound_PlayPannedEffect(SOUND_BALL_273, BALL_PAN);
        t->state = 3;
        return TRUE;
      }
      t->impactReached = 1;
      return FALSE;
    case 3:
      Anim(t, 1);
      // The task ticks the animation only at 1. The still variant stays off and is put on frame 2
      // by hand during the count below.
      t->animate = still ? 0 : 1;
      t->subCount = 0;
      t->state = 4;
      return TRUE;
    default: {
      // Types 12 and 13 end without a flash in the normal variant; in the still variant they flash
      // like the rest.
      const bool plainEnd = !still && (t->params.kind == 12 || t->params.kind == 13);
      // The count passes 5 once, so the flash starts and the impact is reported a single time,
      // several frames before the motion itself ends.
      if (t->subCount == 5) {
        if (still) AnimFrame(t, 2);
        if (still || !plainEnd) StartFlash(t);
        t->impactReached = 1;
      }
      // The count must reach 16 first. A throw with a flash then also waits for the fade, which
      // BallThrow_PaletteFadeDone frees as it reports the end.
      if (t->subCount > 15) {
        if (plainEnd) return FALSE;
        return BallThrow_PaletteFadeDone(t) ? FALSE : TRUE;
      }
      t->subCount++;
      return TRUE;
    }
  }
}

BOOL BallThrow_MotionThrowOpenStill(BallThrow *t) { return ThrowOpen(t, true); }

// Two swings of 10 frames between the two tilts.
BOOL BallThrow_MotionWobble(BallThrow *t) {
  if (t->state == 0) {
    // The toggle picks the direction and is flipped right after, so during the swing it names the
    // side being swung to: from 0 the ball goes from -8191 to 8191 and the toggle becomes 1.
    ValueLerpContext_Init(&t->value, t->wobbleToggle ? 8191 : -8191, t->wobbleToggle ? -8191 : 8191, 10);
    t->wobbleToggle ^= 1;
    t->state = 1;
    return TRUE;
  }
  if (ValueLerpContext_Update(&t->value)) {
    // The cast wraps a negative tilt into the 16-bit angle, so -8191 becomes 57345.
    t->rotation = (u16)t->value.data[0];
    ApplyRotation(t);
    return TRUE;
  }
  // The lerp's whole steps fall short of the tilt: the swing ends on it.
  t->rotation = (u16)(t->wobbleToggle ? 8191 : -8191);
  ApplyRotation(t);
  // The first finished swing goes back to state 0 for the return swing; the second ends the
  // motion. BallThrow_SetMotion clears this count, so a new wobble again gets two swings.
  if (t->subCount++ == 0) {
    t->state = 0;
    return TRUE;
  }
  return FALSE;
}

// Moves nothing itself: the caller places the sprite and this records where it is, so startX and
// startY are current for whatever comes next. It runs until the state is set to BALL_FOLLOW_END.
BOOL BallThrow_MotionFollow(BallThrow *t) {
  if (t->state == (s32)BALL_FOLLOW_END) return FALSE;
  if (t->sprite) ManagedSprite_GetPositionXY(t->sprite, &t->startX, &t->startY);
  return TRUE;
}

// Takes one state a frame: the animation is chosen in 0 and held on its first frame in 1 and 4 to
// 6, the particles are loaded in 2 and started in 3, and from 7 on the motion lasts as long as the
// burst.
BOOL BallThrow_MotionBurst(BallThrow *t) {
  switch (t->state) {
    case 0: t->animate = 0, Anim(t, 1); break;
    case 1:
    case 4:
    case 5:
    case 6: AnimFrame(t, 0); break;
    // The generic burst is used here whatever the ball, with its emitters started together.
    case 2: BallThrow_NewBurst(t, BALL_BURST_ALL, 1); break;
    case 3: BallBurst_Start(t->burst); break;
    default: return BallThrow_BurstRunning(t);
  }
  t->state++;
  return TRUE;
}

// An unknown motion returns FALSE, so the ball stops instead of staying busy.
BOOL RunMotion(BallThrow *t) {
  switch (t->motion) {
    case BALL_MOTION_THROW_OPEN: return BallThrow_MotionThrowOpen(t);
    case BALL_MOTION_THROW_OPEN_STILL: return BallThrow_MotionThrowOpenStill(t);
    case BALL_MOTION_WOBBLE: return BallThrow_MotionWobble(t);
    case BALL_MOTION_CAPTURE: return BallThrow_MotionCapture(t);
    case BALL_MOTION_FOLLOW: return BallThrow_MotionFollow(t);
    case BALL_MOTION_BURST: return BallThrow_MotionBurst(t);
    default: return FALSE;
  }
}

// The task outlives a finished motion: it idles while running is 0, so BallThrow_SetMotion can
// start another motion on the same ball without a new task.
void BallThrow_Task(SysTask *, void *param) {
  auto *t = (BallThrow *)param;
  if (!t->running) return;
  // The delay holds back the motion but not the drawing, so the ball is visible while it waits.
  if (t->startDelay > 0) {
    t->startDelay--;
    SpriteSystem_DrawSprites(t->manager);
    return;
  }
  if (!RunMotion(t)) t->running = 0;
  if (t->animate == 1 && t->sprite) ManagedSprite_TickFrame(t->sprite);
  // Drawing comes last so that the position, angle and frame set in this run show at once.
  SpriteSystem_DrawSprites(t->manager);
}

BallThrow *Ball(void *p) { return (BallThrow *)p; }

void BallBurst_EmitterCallback(SPLEmitter *emitter) {
  auto *burst = (BallBurst *)ParticleSystem_GetEmitterCallbackParam();
  // Screen point (129, 100) is the world's origin. A ball at (139, 80) gives x 10 * 172 = 1720 and
  // y 20 * 172 = 3440, with y flipped.
  const VEC_Vec v = {(burst->params.x - 129) * kPixel, (100 - burst->params.y) * kPixel, 0};
  BattleParticleUtil_SetEmitterPosition(emitter, &v);
}

}  // namespace

BOOL BallThrow_MotionThrowOpen(BallThrow *t) { return ThrowOpen(t, false); }

// The ball has one fade at a time: a running one is freed and replaced.
void BallThrow_StartPaletteFade(BallThrow *t, u8 from, u8 to, s8 step, u8 delay, u16 colour) {
  if (t->paletteFade) PaletteFadeContext_Free(t->paletteFade);
  t->paletteFade = nullptr;
  // With no fade made, BallThrow_PaletteFadeDone answers TRUE at once, so the motions waiting on
  // it are not held up.
  if (!t->sprite || !t->params.paletteData) return;
  // Turns the sprite's palette slot into its first colour at 16 colours a slot: slot 3 begins at
  // colour 48.
  const u16 first = (u16)(16 * PlttTransfer_GetPlttOffset(Sprite_GetPaletteProxy(t->sprite->sprite), 1));
  t->paletteFade = PaletteFadeContext_New((PaletteData *)t->params.paletteData, (u32)t->params.heapId, PLTTBUF_MAIN_OBJ,
                                          first, 16, delay, step, from, to, colour, FLASH_PRIORITY);
}

// TRUE once no fade runs (the one that ended freed).
BOOL BallThrow_PaletteFadeDone(BallThrow *t) {
  if (!t->paletteFade) return TRUE;
  if (PaletteFadeContext_IsActive(t->paletteFade)) return FALSE;
  PaletteFadeContext_Free(t->paletteFade);
  t->paletteFade = nullptr;
  return TRUE;
}

// The burst takes the ball's place at this moment and does not follow it afterwards. A ball
// without a sprite uses the last recorded start position.
void BallThrow_NewBurst(BallThrow *t, s32 emitter, s32 generic) {
  if (t->burst) BallBurst_Free(t->burst);
  s16 x = t->startX, y = t->startY;
  if (t->sprite) ManagedSprite_GetPositionXY(t->sprite, &x, &y);
  const BallBurstParams p = {x, y, t->params.ballItem, t->params.heapId, emitter, generic};
  t->burst = BallBurst_New(&p);
}

// Also cleans up: the call that finds the burst over frees it, and later calls simply return
// FALSE.
BOOL BallThrow_BurstRunning(BallThrow *t) {
  if (t->burst && BallBurst_IsActive(t->burst)) return TRUE;
  if (t->burst) BallBurst_Free(t->burst);
  t->burst = nullptr;
  return FALSE;
}

void *ov12_02237728(const BallThrowParams *params) {
  auto *t = (BallThrow *)Heap_Alloc((u32)params->heapId, sizeof(BallThrow));
  if (!t) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(t, 0, sizeof *t);
  // The parameters are copied, but the sprite system and palette data they point to are used until
  // the ball is freed and must outlive it.
  t->params = *params;
  t->motion = params->mode;
  auto *system = (SpriteSystem *)params->spriteSystem;
  // Without a sprite system or manager the ball has no sprite, yet its motions and flags still run
  // for callers that poll them.
  t->manager = system ? SpriteManager_New(system) : nullptr;
  t->startDelay = 0;
  t->animate = InList(sStillThrowTypes, params->kind) ? 0 : 1;
  t->fadeEv1 = 16, t->fadeEv2 = 0;
  BattleAnimSystem_SetDefaultAlphaBlending();
  if (t->manager) {
    BallThrow_LoadResources(t);
    BallThrow_CreateSprite(t);
  }
  // Must follow the sprite's creation, since the arc's start is read back from the sprite when
  // there is one.
  BallThrow_InitTarget(t);
  t->running = 1;
  t->impactReached = 0;
  t->task = SysTask_Start(BallThrow_Task, t, TASK_PRIORITY);
  return t;
}

BOOL ov12_022377F8(void *p) {
  if (!p) return ErrorHandling_AssertFail(), FALSE;
  return Ball(p)->running ? TRUE : FALSE;
}

// Can turn TRUE before the motion ends, which lets a caller act as the ball opens.
// BallThrow_SetMotion does not clear it.
BOOL ov12_02237810(void *p) {
  if (!p) return ErrorHandling_AssertFail(), FALSE;
  return Ball(p)->impactReached ? TRUE : FALSE;
}

u32 ov12_02237890(void *p) {
  if (!p) return ErrorHandling_AssertFail(), 0;
  return (u32)Ball(p)->motion;
}

void ov12_0223783C(void *p) {
  if (!p) return ErrorHandling_AssertFail();
  BallThrow *t = Ball(p);
  // The task goes first so that nothing runs on the parts freed below; the sprite goes before the
  // manager that holds its resources.
  if (t->task) SysTask_Done(t->task);
  if (t->burst) BallBurst_Free(t->burst);
  if (t->paletteFade) PaletteFadeContext_Free(t->paletteFade);
  if (t->spriteCopies) BattleVrenOBJData_Free(t->spriteCopies);
  if (t->sprite) Sprite_DeleteAndFreeResources(t->sprite);
  if (t->manager) SpriteSystem_FreeResourcesAndManager((SpriteSystem *)t->params.spriteSystem, t->manager);
  Heap_Free(t);
}

void BallThrow_SetMotion(void *p, u32 motion) {
  if (!p) return;
  BallThrow *t = Ball(p);
  t->motion = (s32)motion;
  // The motions set themselves up in state 0, so it must be restored here. The rotation, arc
  // target and step count are kept from before.
  t->state = t->subCount = t->wobbleToggle = 0;
  t->running = 1;
  // A following arc then leaves from where the ball is now, not from where the throw type first
  // put it.
  if (t->sprite) ManagedSprite_GetPositionXY(t->sprite, &t->startX, &t->startY);
}

void ov12_02237E0C(void *p, u32 shown) {
  if (p && Ball(p)->sprite) ManagedSprite_SetDrawFlag(Ball(p)->sprite, shown ? TRUE : FALSE);
}
void BallThrow_SetPosition(void *p, s16 x, s16 y) {
  if (p && Ball(p)->sprite) ManagedSprite_SetPositionXY(Ball(p)->sprite, x, y);
}
void BallThrow_SetRotation(void *p, u16 angle) {
  if (!p) return;
  // The angle is stored even without a sprite, and a later spin goes on from it.
  Ball(p)->rotation = angle;
  ApplyRotation(Ball(p));
}
void ov12_02237E30(void *p, u32 animate) {
  if (p) Ball(p)->animate = (s32)animate;
}
void ov12_02237E34(void *p, u32 priority) {
  if (p && Ball(p)->sprite) ManagedSprite_SetPriority(Ball(p)->sprite, priority);
}
void ov12_02237E40(void *p, u32 priority) {
  if (p && Ball(p)->sprite) ManagedSprite_SetExplicitPriority(Ball(p)->sprite, (u8)priority);
}
// Counts down only while a motion is running, and BallThrow_SetMotion leaves it as set.
void BallThrow_SetStartDelay(void *p, u32 frames) {
  if (p) Ball(p)->startDelay = (s32)frames;
}

BallBurst *BallBurst_New(const BallBurstParams *params) {
  auto *burst = (BallBurst *)Heap_Alloc((u32)params->heapID, sizeof(BallBurst));
  if (!burst) {
    ErrorHandling_AssertFail();
    return nullptr;
  }
  std::memset(burst, 0, sizeof *burst);
  burst->params = *params;
  // A generic burst replaces the ball's own number, so its row does not depend on the ball thrown.
  const BurstRow &row = sBallBurstParticles[BallEffect_GetBallIndex(params->generic ? (s32)BALL_BURST_GENERIC_BALL
                                                                                     : params->ballID)];
  burst->member = row.member, burst->skipped = row.skipped, burst->emitterCount = row.count;
  // This may come back null; BallBurst_Start then does nothing and BallBurst_IsActive reports the
  // burst as over.
  burst->system =
      BattleParticleUtil_CreateParticleSystemEx((u32)params->heapID, BALL_PARTICLE_ARCHIVE, (u32)row.member, 1);
  return burst;
}

void BallBurst_Start(BallBurst *burst) {
  if (!burst || !burst->system) return;
  if (burst->params.emitter != (s32)BALL_BURST_ALL) {
    // A single emitter number is passed on without the limit used below, so it must exist in the
    // loaded resource.
    ParticleSystem_CreateEmitterWithCallback(burst->system, (u32)burst->params.emitter, BallBurst_EmitterCallback, burst);
  } else {
    const s32 n = BallEffect_EmitterLimit(burst->system, burst->emitterCount);
    // With a limit of 4 and emitter 2 skipped, a ball's own burst starts 0, 1 and 3, while a
    // generic one starts 0 to 3.
    for (s32 e = 0; e < n; e++)
      if (burst->params.generic || e != burst->skipped)
        ParticleSystem_CreateEmitterWithCallback(burst->system, (u32)e, BallBurst_EmitterCallback, burst);
  }
  ParticleSystem_SetCameraProjection(burst->system, PROJECTION_ORTHO);
}

// Frees the particle system when it finds no live emitters. Asked before BallBurst_Start, it would
// therefore throw away a burst that has not begun, so start it first.
BOOL BallBurst_IsActive(BallBurst *burst) {
  if (!burst || !burst->system) return FALSE;
  if (ParticleSystem_GetActiveEmitterCount(burst->system) > 0) return TRUE;
  BattleParticleUtil_FreeParticleSystem(burst->system);
  burst->system = nullptr;
  return FALSE;
}

void BallBurst_Free(BallBurst *burst) {
  if (!burst) return;
  // The system is already null if BallBurst_IsActive saw the burst end, so it is freed once on
  // either path.
  if (burst->system) BattleParticleUtil_FreeParticleSystem(burst->system);
  Heap_Free(burst);
}

}  // namespace QZ_NS
