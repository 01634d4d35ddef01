// The acting stage's upper screen: the judges on their stands, the hearts
// and voltage points, the order icons and the name plates, with the small
// animations the display tasks start on them. Each effect task frees its
// own record; the twinkle and the plate flashes are freed by their owner.
#include <cstdio>
#include <cstring>

#include "f/acting_competition.h"
#include "f/app_util.h"
#include "f/bg_config.h"
#include "f/contest.h"
#include "f/font.h"
#include "f/graphics.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/palette.h"
#include "f/sound_bgm.h"
#include "f/sound_effects.h"
#include "f/string.h"
#include "f/sys_task.h"
#include "f/varc.h"
#include "f/voskel.h"

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "g2d/g2d_proxy.h"
#include "host/asset.h"

namespace QZ_NS {

// Whole pixels. The effect tasks shift these left by 8 where they work in 1/256 pixel.
struct ActingPoint {
  s16 x;
  s16 y;
};

// Filled from the ROM: the judges' rows (reaction icon and star start), the
// hearts' by position, the voltage points' by judge, the elements' sprite
// templates, the stands' palette offsets, the plates' palette rows and the
// cheer's volume by score band.
QZ_MACHDATA static ActingPoint sActingJudgePositions[3];
// The last string spells out the element's fields in order, here the two s16 of ActingPoint, so a
// change to the struct needs the same change in the string.
QZ_ASSET(QZ_GAME_CODE, "acting_stage_sActingJudgePositions", sActingJudgePositions, "s16*2")
QZ_MACHDATA static ActingPoint sActingHeartPositions[4];
QZ_ASSET(QZ_GAME_CODE, "acting_stage_sActingHeartPositions", sActingHeartPositions, "s16*2")
QZ_MACHDATA static ActingPoint sActingVoltagePositions[3];
QZ_ASSET(QZ_GAME_CODE, "acting_stage_sActingVoltagePositions", sActingVoltagePositions, "s16*2")
QZ_MACHDATA static SpriteTemplate sActingStageTemplates[8];
QZ_ASSET(QZ_GAME_CODE, "acting_stage_sActingStageTemplates", sActingStageTemplates, "s16*3,u16,s32*11")
QZ_MACHDATA static s32 sActingStandPaletteOffsets[3];
QZ_ASSET(QZ_GAME_CODE, "acting_stage_sActingStandPaletteOffsets", sActingStandPaletteOffsets, "s32")
QZ_MACHDATA static u8 sActingPlatePaletteRows[4];
QZ_ASSET(QZ_GAME_CODE, "acting_stage_sActingPlatePaletteRows", sActingPlatePaletteRows, "u8*4")
QZ_MACHDATA static s32 sActingCheerVolumes[4];
QZ_ASSET(QZ_GAME_CODE, "acting_stage_sActingCheerVolumes", sActingCheerVolumes, "s32")
// Filled from the ROM: the lower screen's head-judge marker and its appeal
// hearts (positive, negative).
QZ_MACHDATA static SpriteTemplate sActingTouchMarkerTemplate;
QZ_ASSET(QZ_GAME_CODE, "acting_stage_sActingTouchMarkerTemplate", sActingTouchMarkerTemplate, "s16*3,u16,s32*11")
QZ_MACHDATA static SpriteTemplate sActingTouchHeartTemplates[2];
QZ_ASSET(QZ_GAME_CODE, "acting_stage_sActingTouchHeartTemplates", sActingTouchHeartTemplates, "s16*3,u16,s32*11")

namespace {

// These values index sActingStageTemplates, so their order has to match the table, and a new
// element needs both a template there and a larger array.
enum : u32 {
  T_JUDGE,
  T_STAND,
  T_HEAD_JUDGE,
  T_HEART,
  T_VOLTAGE,
  T_STAR,
  T_ORDER,
  T_REACTION,
};
// Seats add 0 to 2 to RES_JUDGE, which takes 33001 to 33003, and 1 to 3 to PLTT_STAGE, which takes
// 33002 to 33004. That is why RES_STAND starts at 33004 and PLTT_TEXT at 33005. Palette and
// character ids may coincide because they are kept per resource type.
enum : s32 {
  PLTT_STAGE = 33001,
  PLTT_TEXT = 33005,
  RES_JUDGE = 33001,
  RES_STAND = 33004,
  RES_HEAD_JUDGE = 33005,
  RES_HEART = 33006,
  RES_VOLTAGE = 33007,
  RES_STAR = 33008,
  RES_ORDER = 33009,
  RES_REACTION_CELL = 33011,
  RES_REACTION_CHAR = 33013,
};
enum : u32 {
  ARCHIVE = CONTEST_GRAPHICS_ARCHIVE,
  EFFECT_PRIORITY = 40000,
  CHEER_PRIORITY = 3000,
  FLASH_PRIORITY = 40100,
  SE_HEART = 1761,
  SE_POINT = 1760,
  SE_DROP = 1759,
  SE_REACTION_BIG = 1501,
  SE_CHEER = 1765,
  SE_INTO_PLATE = 1505,
  SE_LIFT = 2041,
  SE_FLY = 1770,
  // The two STAGE values are archive member numbers, handed to LoadStage as they are.
  STAGE_LIT = 0,
  STAGE_NORMAL = 2,
  CHEER_COLOUR = 0x237E,
  FLASH_COLOUR = 0x7FFF,
  OWN_COLOUR = 0x010200,
  OTHER_COLOUR = 0x050600,
};
// The members of each element's character, cell and animation.
struct Members {
  // Initialisers give the character first, then the cell, then the animation. This is not always
  // the numeric order: the judges' animations (30, 36, 33) come just before their characters.
  u16 chars, cells, anims;
};
constexpr Members kJudgeMembers[3] = {{31, 32, 30}, {37, 38, 36}, {34, 35, 33}};
// Indexed by seat like kJudgeMembers. Both tables swap the last two sets alike, so seat 1 takes
// members 36 to 38 with palette 3 and seat 2 takes members 33 to 35 with palette 2. Change them
// together.
constexpr u16 kJudgePaletteMembers[3] = {1, 3, 2};
constexpr Members kStandMembers = {39, 40, 41}, kHeadJudgeMembers = {20, 19, 18}, kHeartMembers = {17, 16, 15},
                  kVoltageMembers = {29, 28, 27}, kStarMembers = {26, 25, 24}, kOrderMembers = {23, 22, 21},
                  kReactionMembers = {14, 13, 12};

ActingStage &Stage(ActingCompetition *app) { return app->stage; }

// One id can serve all three resource types, and most callers pass it three times. UnloadMembers
// has to be given the same three ids later.
void LoadMembers(ActingCompetition *app, const Members &m, s32 charId, s32 cellId, s32 animId) {
  SpriteSystem *system = app->graphics.spriteSystem;
  SpriteManager *manager = app->graphics.spriteManager;
  SpriteSystem_LoadCharResObj(system, manager, ARCHIVE, m.chars, TRUE, G2D_VRAM_TYPE_2DMAIN, charId);
  SpriteSystem_LoadCellResObj(system, manager, ARCHIVE, m.cells, TRUE, cellId);
  SpriteSystem_LoadAnimResObj(system, manager, ARCHIVE, m.anims, TRUE, animId);
}

void UnloadMembers(ActingCompetition *app, s32 charId, s32 cellId, s32 animId) {
  SpriteManager_UnloadCharObjById(app->graphics.spriteManager, charId);
  SpriteManager_UnloadCellObjById(app->graphics.spriteManager, cellId);
  SpriteManager_UnloadAnimObjById(app->graphics.spriteManager, animId);
}

// A sprite of the element's template with these resources, or none when
// they are missing.
ManagedSprite *NewSprite(ActingCompetition *app, u32 element, s32 charId, s32 plttId, s32 cellId, s32 animId, s32 x,
                         s32 y) {
  // Without a sprite system there is nothing to draw with. Callers get null and carry on, which is
  // why Show and Delete accept null.
  if (!app->graphics.spriteSystem) return nullptr;
  // Works on a copy, so the shared template table keeps its own resource ids and position.
  SpriteTemplate t = sActingStageTemplates[element];
  const s32 ids[SPRITE_RESOURCE_MAX] = {charId, plttId, cellId, animId, -1, -1};
  std::memcpy(t.resources, ids, sizeof ids);
  t.x = (s16)x, t.y = (s16)y;
  ManagedSprite *s = SpriteSystem_NewSprite(app->graphics.spriteSystem, app->graphics.spriteManager, &t);
  // A managed sprite without an inner sprite counts as a failure and is freed here, so callers
  // need to test the returned pointer alone.
  if (s && !s->sprite) Sprite_DeleteAndFreeResources(s), s = nullptr;
  return s;
}

// Takes the slot by reference and empties it. HeartPopTask and FlightTask compare the slot with
// the sprite they started on, so deleting a heart or a point through its slot is what tells them
// it has gone.
void Delete(ManagedSprite *&s) {
  if (s) Sprite_DeleteAndFreeResources(s);
  s = nullptr;
}

void Show(ManagedSprite *s, BOOL show) {
  if (s) ManagedSprite_SetDrawFlag(s, show);
}

// The zeroing matters: the tasks rely on their step, frame and counter fields starting at 0 and
// the Start functions do not set them all.
template <typename T> T *NewRecord() {
  T *r = (T *)Heap_Alloc(ACTING_HEAP, sizeof(T));
  if (r) std::memset(r, 0, sizeof *r);
  return r;
}

// Starts the task with its record; without either, the record is freed and
// FALSE returned.
template <typename T> BOOL Start(SysTaskFunc func, T *r, u32 priority) {
  if (!r) return FALSE;
  if (SysTask_Start(func, r, priority)) return TRUE;
  Heap_Free(r);
  return FALSE;
}

// The record is gone after this call, so a task must return without touching it again. Tasks that
// report through a flag or a counter write to it before they call this.
void End(SysTask *task, void *record) {
  Heap_Free(record);
  SysTask_Done(task);
}

// ---------------------------------------------------------------- hearts

// A heart pops in: it grows past full size, shrinks away and then shows
// normally. It stops early when its slot is emptied.
struct HeartPop {
  ManagedSprite **slot;
  ManagedSprite *sprite;
  float scale;
  u8 step;
};

void HeartPopTask(SysTask *task, void *param) {
  HeartPop *p = (HeartPop *)param;
  // Comes before any use of the sprite, because an emptied slot means the sprite has been freed.
  // The slot lies inside the stage, so the stage has to outlive the task.
  if (*p->slot != p->sprite) return End(task, p);
  ManagedSprite *s = p->sprite;
  switch (p->step) {
  case 0:
    ManagedSprite_SetAffineOverwriteMode(s, 2);
    // The scale starts at 0.1 and gains 0.125 a frame. It first passes 1.5 on the twelfth step, at
    // 1.6, then needs thirteen steps down to fall below zero, where it is set to 0. The whole pop
    // takes 27 calls.
    p->scale = 0.1f;
    ManagedSprite_SetAffineScale(s, p->scale, p->scale);
    Show(s, TRUE);
    p->step = 1;
    break;
  case 1:
    p->scale += 0.125f;
    if (p->scale >= 1.5f) p->step = 2;
    ManagedSprite_SetAffineScale(s, p->scale, p->scale);
    break;
  case 2:
    p->scale -= 0.125f;
    if (p->scale <= 0) {
      p->scale = 0;
      ManagedSprite_SetAffineZRotation(s, 0);
      p->step = 3;
    }
    ManagedSprite_SetAffineScale(s, p->scale, p->scale);
    break;
  default:
    // Switching the affine mode off drops the zero scale, so the heart reappears at its normal
    // size.
    ManagedSprite_SetAffineOverwriteMode(s, 0);
    End(task, p);
    break;
  }
}

// Hides the heart until the task's first call shows it small, so it is not seen at full size
// beforehand. If no record can be allocated, the heart is left as it is, without the animation.
void StartPop(ManagedSprite **slot) {
  HeartPop *p = NewRecord<HeartPop>();
  if (!p) return;
  p->slot = slot, p->sprite = *slot;
  Show(*slot, FALSE);
  Start(HeartPopTask, p, EFFECT_PRIORITY);
}

// ---------------------------------------------------------------- voltage

// A star carries a new voltage point from the judge to its place: one leg
// down and right, a pause, a leg to the place, a pause, then the point.
struct Flight {
  ActingCompetition *app;
  ManagedSprite *star;
  ManagedSprite *point;
  FX_fx32 x, y, dx, dy, targetX, targetY;
  u8 judge, index, step, counter;
};

void Place(ManagedSprite *s, FX_fx32 x, FX_fx32 y) { ManagedSprite_SetPositionXY(s, (s16)(x >> 8), (s16)(y >> 8)); }

// Sets up a leg to (tx, ty) in `parts` steps.
void Leg(Flight *f, FX_fx32 tx, FX_fx32 ty, s32 parts) {
  f->targetX = tx, f->targetY = ty;
  f->dx = (tx - f->x) / parts, f->dy = (ty - f->y) / parts;
}

// Tests x alone, in the direction of travel; y is expected to arrive with it, since both were
// divided by the same number of steps.
BOOL Reached(const Flight *f) { return f->dx >= 0 ? f->x >= f->targetX : f->x <= f->targetX; }

void FlightTask(SysTask *task, void *param) {
  Flight *f = (Flight *)param;
  ActingStage &st = Stage(f->app);
  if (f->star) ManagedSprite_OffsetAffineZRotation(f->star, 0x2000);
  switch (f->step) {
  case 0:
  case 2:
    f->x += f->dx, f->y += f->dy;
    if (f->star) Place(f->star, f->x, f->y);
    if (!Reached(f)) break;
    // The last leg ends exactly on the point's place. The first may overshoot by part of a step,
    // which does no harm because the next leg is worked out from where the star really is.
    if (f->step == 2) {
      f->x = f->targetX, f->y = f->targetY;
      if (f->star) Place(f->star, f->x, f->y);
    }
    f->step++;
    f->counter = 0;
    break;
  case 1:
    // Holds the star for three calls and sets up the second leg on the fourth.
    if (++f->counter < 4) break;
    {
      const ActingPoint &at = sActingVoltagePositions[f->judge];
      // Points stand 5 pixels apart, as in ActingStage_ShowVoltage, so index 3 lies 15 pixels
      // right of the judge's first point. The two places must agree or the star lands beside its
      // point.
      Leg(f, (at.x + 5 * f->index) << 8, at.y << 8, 6);
    }
    f->step = 2;
    break;
  default:
    if (++f->counter < 3) break;
    Delete(f->star);
    // The point may have been deleted while the star was flying. The slot is then empty and the
    // point is neither shown nor marked, though the sound still plays.
    if (st.voltage[f->judge][f->index] == f->point) {
      Show(f->point, TRUE);
      st.voltageShown[f->judge][f->index] = 1;
    }
    Sound_PlayEffect(SE_POINT);
    End(task, f);
    break;
  }
}

// Expects the point already stored in its slot, since the flight remembers that pointer to check
// it on landing. Without a star sprite the flight still runs its course and reveals the point.
void StartFlight(ActingCompetition *app, u32 judge, u32 index) {
  Flight *f = NewRecord<Flight>();
  if (!f) return;
  const ActingPoint &from = sActingJudgePositions[judge];
  f->app = app, f->judge = (u8)judge, f->index = (u8)index, f->point = Stage(app).voltage[judge][index];
  f->star = NewSprite(app, T_STAR, RES_STAR, PLTT_STAGE, RES_STAR, RES_STAR, from.x, from.y);
  if (f->star) ManagedSprite_SetAffineOverwriteMode(f->star, 1);
  f->x = from.x << 8, f->y = from.y << 8;
  Leg(f, f->x + (32 << 8), f->y + (72 << 8), 10);
  if (!Start(FlightTask, f, EFFECT_PRIORITY)) Delete(f->star);
}

// ---------------------------------------------------------------- judges

struct JudgeMotion {
  // Borrowed from the stage, which must keep the judge until the done flag is set. The x and y
  // below are the resting place the motion returns to.
  ManagedSprite *judge;
  u8 *done;
  s16 x, y;
  s32 fy, speed;  // in 1/256 pixel
  u8 kind, frame, hops;
};

// Each hop's starting speed by kind (kinds 0 and past 6 hop twice at -2).
constexpr s32 kHopSpeeds[7] = {-512, 0, -768, -1024, -1152, -640, -256};

void JudgeMotionTask(SysTask *task, void *param) {
  JudgeMotion *m = (JudgeMotion *)param;
  if (m->kind == 1) {
    constexpr s8 kShake[4] = {-2, 2, -2, 2};
    // Calls 0 to 3 move the judge 2 pixels left and right in turn, call 4 puts it back, and calls
    // 5 to 19 only wait. Call 20 reports the end, so a shake takes 21 calls in all.
    const u8 f = m->frame++;
    if (f < 4) ManagedSprite_SetPositionXY(m->judge, (s16)(m->x + kShake[f]), m->y);
    else if (f == 4) ManagedSprite_SetPositionXY(m->judge, m->x, m->y);
    else if (f >= 4 + 16) {
      *m->done = 1;
      End(task, m);
    }
    return;
  }
  // For the hopping kinds, frame is a flag that asks for a new hop. It is set at the start and
  // after a landing with hops left, and the new hop makes its first move in the same call.
  if (m->frame) {  // a new hop
    m->frame = 0;
    m->fy = m->y << 8;
    m->speed = m->kind >= 2 && m->kind <= 6 ? kHopSpeeds[m->kind] : kHopSpeeds[0];
  }
  // Speed is added before gravity changes it. From -512 the moves are -512, -384, -256, -128, 0
  // and back up to 512, so the judge rises 1280 / 256 = 5 pixels and lands on the ninth call.
  m->fy += m->speed;
  m->speed += 128;
  // Landing means reaching or passing the resting height. The judge is set to the saved position,
  // so no rounding is left over between hops.
  if (m->fy >= m->y << 8) {
    ManagedSprite_SetPositionXY(m->judge, m->x, m->y);
    if (--m->hops == 0) {
      *m->done = 1;
      return End(task, m);
    }
    m->frame = 1;
    return;
  }
  ManagedSprite_SetPositionXY(m->judge, m->x, (s16)(m->fy >> 8));
}

// ---------------------------------------------------------------- cheer

struct Cheer {
  ActingCompetition *app;
  u8 *done;
  s32 delay, volume, top, blend;
  u8 flash, step, frame, phase;
};

// Also records the member as the stage now on display. With no background set up, neither the
// tilemap nor the record changes.
void LoadStage(ActingCompetition *app, u32 member) {
  if (!app->graphics.bgConfig) return;
  Graphics_LoadTilemapToBgLayer(CONTEST_STAGE_ARCHIVE, member, app->graphics.bgConfig, ACTING_LAYER_STAGE, 0, 0, TRUE,
                                ACTING_HEAP);
  Stage(app).cheerMember = (u8)member;
}

void Blend(Cheer *c) {
  if (c->app->graphics.palettes)
    PaletteData_Blend(c->app->graphics.palettes, PLTTBUF_MAIN_BG, 1, 2, (u8)c->blend, CHEER_COLOUR);
}

enum : u8 { CHEER_WAIT, CHEER_FLICKER, CHEER_FADE };

// The cheer: after its delay the lights flicker for six phases of four
// frames, the lit and the normal stage in turn, and with the flash on the
// stage's first colours brighten by the level, then fade back.
void CheerTask(SysTask *task, void *param) {
  Cheer *c = (Cheer *)param;
  switch (c->step) {
  case CHEER_WAIT:
    // A delay of 0 starts the cheer on the task's first call; a delay of 5 lets five calls pass
    // first. The start falls through, so the first stage is loaded in the same call as the sound.
    if (c->delay > 0) {
      c->delay--;
      break;
    }
    Sound_PlayEffect(SE_CHEER);
    Sound_SetInitialVolumeForSequence(SE_CHEER, c->volume);
    c->step = CHEER_FLICKER;
    [[fallthrough]];
  case CHEER_FLICKER: {
    // Within a phase, call 0 loads the tilemap and calls 1 to 3 can brighten. Call 3 also resets
    // the frame and moves on to the next phase.
    const u8 f = c->frame++;
    if (f == 0) {
      // Phases 0, 2 and 4 are lit, and 1, 3 and 5 are normal. With six phases the last one loaded
      // is the normal stage, so the fade needs no reload; an odd count would leave the lit one up.
      LoadStage(c->app, c->phase % 2 ? STAGE_NORMAL : STAGE_LIT);
      break;
    }
    if (f == 3) {
      c->frame = 0;
      if (++c->phase == 6) {
        c->step = CHEER_FADE;
        break;
      }
    }
    if (c->flash && c->top > 0) {
      // Brightens by 2 a call and stops exactly at the top: for a top of 9 the steps are 2, 4, 6,
      // 8, 9.
      c->blend = c->blend + 2 < c->top ? c->blend + 2 : c->top;
      Blend(c);
    }
    break;
  }
  default:
    // Fades by 2 a call down to exactly 0, which puts the original colours back. The done flag
    // follows on the next call, or on the first one here if there was no flash.
    if (c->flash && c->blend > 0) {
      c->blend = c->blend > 2 ? c->blend - 2 : 0;
      Blend(c);
      break;
    }
    *c->done = 1;
    End(task, c);
    break;
  }
}

// ---------------------------------------------------------------- plates

void PlateFlashTask(SysTask *, void *param) {
  // The task runs for as long as the record lives and idles while inactive;
  // ActingStage_StartPlateFlash wakes it again.
  ActingPlateFlash *f = (ActingPlateFlash *)param;
  if (!f->active) return;
  PaletteData *palettes = f->app->graphics.palettes;
  // Blends four colours of the contestant's palette row, starting at its second entry. For row 3
  // these are entries 49 to 52.
  const u32 row = sActingPlatePaletteRows[f->contestant % 4] % 16;
  if (palettes) PaletteData_Blend(palettes, PLTTBUF_MAIN_BG, (u16)(row * 16 + 1), 4, (u8)(f->level / 256), FLASH_COLOUR);
  // Tested after the blend, so the last call blends at 0 and restores the plate's colours before
  // the flash goes inactive.
  if (f->level == 0) {
    f->active = 0;
    return;
  }
  // From 2560 the level falls by 640 a call, giving blends of 10, 7, 5, 2 and 0. A flash is
  // therefore over in five calls.
  f->level = (s16)(f->level > 640 ? f->level - 640 : 0);
}

// A heart spirals into its plate: a slide to the first heart's column,
// then a spiral about the plate's centre.
struct HeartSpiral {
  ActingCompetition *app;
  ManagedSprite *heart;
  ActingPlateFlash *flash;
  u8 *pending;
  s32 x, slide, toX;  // in 1/256 pixel
  s32 centreX, centreY, radius, angle;  // pixels, hundredths of a degree
  u8 step;
};

void HeartSpiralTask(SysTask *task, void *param) {
  HeartSpiral *h = (HeartSpiral *)param;
  s16 x, y;
  ManagedSprite_GetPositionXY(h->heart, &x, &y);
  if (h->step == 0) {
    // Slides leftwards only. The first heart has a slide of 0 and goes straight to the spiral in
    // this same call; the others begin it on the call after they reach its column.
    if (h->slide && h->x > h->toX) {
      h->x = h->x - h->slide > h->toX ? h->x - h->slide : h->toX;
      ManagedSprite_SetPositionXY(h->heart, (s16)(h->x >> 8), y);
      return;
    }
    h->step = 1;
  }
  // Each call turns the heart by 20.48 degrees and draws it 3 pixels closer. A starting radius of
  // 30 takes ten calls to reach 0.
  h->angle = (h->angle + 2048) % 36000;
  h->radius = h->radius > 3 ? h->radius - 3 : 0;
  const u16 degrees = (u16)(h->angle / 100);
  const s32 px = h->centreX + (s32)(((s64)h->radius * CalcCosineDegrees(degrees)) >> 12);
  const s32 py = h->centreY + (s32)(((s64)h->radius * CalcSineDegrees(degrees)) >> 12);
  ManagedSprite_SetPositionXY(h->heart, (s16)px, (s16)py);
  // The heart counts as arrived at a radius of 2 or less, so 5 ends after one step.
  if (h->radius > 2) return;
  // The heart is hidden, not deleted; it stays in its slot until the stage's hearts are cleared.
  Show(h->heart, FALSE);
  Sound_PlayEffect(SE_INTO_PLATE);
  // Starts the flash before the pending count drops. A caller that sees the count reach 0 and then
  // asks ActingStage_IsPlateFlashing finds the flash running. A later heart restarts it from full
  // strength.
  if (h->flash) ActingStage_StartPlateFlash(h->flash);
  (*h->pending)--;
  End(task, h);
}

// A voltage point lifts, hovers sinking in a small circle, then flies
// left into the plate.
struct PointToPlate {
  ManagedSprite *point;
  u8 *pending;
  s32 delay, x, y, y0, vy, angle;  // x, y, y0 in 1/256 pixel
  s32 targetY;
  u8 step, frame;
};

void PointToPlateTask(SysTask *task, void *param) {
  PointToPlate *p = (PointToPlate *)param;
  switch (p->step) {
  case 0: {
    // Counts down a call at a time; a delay of 0 lets the point start on its first call.
    if (p->delay-- > 0) break;
    s16 x, y;
    ManagedSprite_GetPositionXY(p->point, &x, &y);
    p->x = x << 8, p->y0 = (y + 6) << 8;
    ManagedSprite_SetPositionXY(p->point, x, (s16)(y + 6));
    Sound_PlayEffect(SE_LIFT);
    p->step = 1;
    break;
  }
  case 1: {
    // The path is an ellipse 12 pixels wide and 6 high to either side of a centre that sinks half
    // a pixel a call. Over 81 calls the centre sinks about 40 pixels while the point makes some
    // four and a half turns.
    p->angle = (p->angle + 2048) % 36000;
    p->y0 += 128;
    const u16 degrees = (u16)(p->angle / 100);
    const s32 x = (p->x >> 8) + (s32)((12 * (s64)CalcSineDegrees(degrees)) >> 12);
    const s32 y = (p->y0 >> 8) + (s32)((6 * (s64)CalcCosineDegrees(degrees)) >> 12);
    ManagedSprite_SetPositionXY(p->point, (s16)x, (s16)y);
    if (++p->frame < 81) break;
    p->x = x << 8, p->y = y << 8;
    // Works out the upward or downward speed so that the point reaches the plate's height as it
    // reaches x = 40. At 3 pixels a call, a point at x = 100 needs 60 * 256 / 768 = 20 calls; with
    // 40 pixels to rise, vy is -40 * 256 / 20 = -512, or 2 pixels a call.
    const s32 dx = x - 40, dy = (p->targetY >> 8) - y;
    const s32 frames = dx * 256 / 768;
    // Closer than 3 pixels to the plate, or left of it, there are no whole frames to divide by,
    // and the point keeps its height.
    p->vy = frames > 0 ? dy * 256 / frames : 0;
    Sound_PlayEffect(SE_FLY);
    p->step = 2;
    break;
  }
  case 2:
    p->x -= 3 << 8, p->y += p->vy;
    // Stops at the plate's centre column, 40, the same one the hearts spiral about.
    if (p->x <= 40 << 8) p->x = 40 << 8, p->step = 3;
    ManagedSprite_SetPositionXY(p->point, (s16)(p->x >> 8), (s16)(p->y >> 8));
    break;
  default:
    Show(p->point, FALSE);
    Sound_PlayEffect(SE_INTO_PLATE);
    (*p->pending)--;
    End(task, p);
    break;
  }
}

struct Twinkle {
  ActingCompetition *app;
  u8 judge;
};

void TwinkleTask(SysTask *, void *param) {
  Twinkle *t = (Twinkle *)param;
  // Reads the slots afresh on each call, so points may be added or deleted while the twinkle runs.
  for (ManagedSprite *s : Stage(t->app).voltage[t->judge])
    if (s) ManagedSprite_TickFrame(s);
}

// These two wrap an index into the arrays of four contestants and three judges. A bad number picks
// another entry instead of reading past the end.
u32 Contestant(u32 c) { return c % 4; }
u32 Judge(u32 j) { return j % 3; }

}  // namespace

// ---------------------------------------------------------------- resources and start-up

u32 ActingStage_PlatePaletteRow(u32 contestant) { return sActingPlatePaletteRows[Contestant(contestant)]; }

void ActingStage_LoadOrderIconResources(ActingCompetition *app) {
  LoadMembers(app, kOrderMembers, RES_ORDER, RES_ORDER, RES_ORDER);
}
void ActingStage_UnloadOrderIconResources(ActingCompetition *app) { UnloadMembers(app, RES_ORDER, RES_ORDER, RES_ORDER); }

// Cells and animations share one id here while the character has its own. The sprite in
// ActingStage_CreateReactionIcon and the unloading below use the same split.
void ActingStage_LoadReactionIconResources(ActingCompetition *app) {
  LoadMembers(app, kReactionMembers, RES_REACTION_CHAR, RES_REACTION_CELL, RES_REACTION_CELL);
}
void ActingStage_UnloadReactionIconResources(ActingCompetition *app) {
  UnloadMembers(app, RES_REACTION_CHAR, RES_REACTION_CELL, RES_REACTION_CELL);
}

void ActingStage_LoadHeartResources(ActingCompetition *app) {
  LoadMembers(app, kHeartMembers, RES_HEART, RES_HEART, RES_HEART);
}
void ActingStage_UnloadHeartResources(ActingCompetition *app) { UnloadMembers(app, RES_HEART, RES_HEART, RES_HEART); }

void ActingStage_LoadVoltageResources(ActingCompetition *app) {
  LoadMembers(app, kVoltageMembers, RES_VOLTAGE, RES_VOLTAGE, RES_VOLTAGE);
  LoadMembers(app, kStarMembers, RES_STAR, RES_STAR, RES_STAR);
}
void ActingStage_UnloadVoltageResources(ActingCompetition *app) {
  UnloadMembers(app, RES_VOLTAGE, RES_VOLTAGE, RES_VOLTAGE);
  UnloadMembers(app, RES_STAR, RES_STAR, RES_STAR);
}

// Loads the resources before making the sprites that use them. The judges' own palettes are loaded
// here, but the stands use PLTT_STAGE, which must already be loaded.
void ActingStage_CreateJudges(ActingCompetition *app) {
  ActingStage &st = Stage(app);
  LoadMembers(app, kStandMembers, RES_STAND, RES_STAND, RES_STAND);
  for (u32 s = 0; s < 3; s++) {
    LoadMembers(app, kJudgeMembers[s], RES_JUDGE + (s32)s, RES_JUDGE + (s32)s, RES_JUDGE + (s32)s);
    SpriteSystem_LoadPaletteBuffer(app->graphics.palettes, PLTTBUF_MAIN_OBJ, app->graphics.spriteSystem,
                                   app->graphics.spriteManager, ARCHIVE, kJudgePaletteMembers[s], FALSE, 1,
                                   G2D_VRAM_TYPE_2DMAIN, PLTT_STAGE + 1 + (s32)s);
  }
  for (u32 s = 0; s < 3; s++) {
    // Seats stand at x = 96, 128 and 160. ActingStage_CreateHeadJudgeMarker uses the same formula
    // to line its marker up with the chosen judge.
    const s32 x = 96 + 32 * (s32)s;
    st.stands[s] = NewSprite(app, T_STAND, RES_STAND, PLTT_STAGE, RES_STAND, RES_STAND, x, 32);
    if (st.stands[s]) ManagedSprite_SetExplicitPaletteOffset(st.stands[s], (u32)sActingStandPaletteOffsets[s]);
    const s32 id = RES_JUDGE + (s32)s;
    st.judges[s] = NewSprite(app, T_JUDGE, id, PLTT_STAGE + 1 + (s32)s, id, id, x, 40);
  }
}

// Sprites go before the resources they draw from, and the shared stand resources go last, after
// the final stand has been deleted.
void ActingStage_FreeJudges(ActingCompetition *app) {
  ActingStage &st = Stage(app);
  for (u32 s = 0; s < 3; s++) {
    Delete(st.judges[s]);
    Delete(st.stands[s]);
    UnloadMembers(app, RES_JUDGE + (s32)s, RES_JUDGE + (s32)s, RES_JUDGE + (s32)s);
    SpriteManager_UnloadPlttObjById(app->graphics.spriteManager, PLTT_STAGE + 1 + (s32)s);
  }
  UnloadMembers(app, RES_STAND, RES_STAND, RES_STAND);
}

void ActingStage_CreateHeadJudgeMarker(ActingCompetition *app, u32 seat) {
  ActingStage &st = Stage(app);
  // A marker still in the slot would be overwritten below and could no longer be freed, so the old
  // one has to be freed first.
  if (st.headJudge) ErrorHandling_AssertFail();
  LoadMembers(app, kHeadJudgeMembers, RES_HEAD_JUDGE, RES_HEAD_JUDGE, RES_HEAD_JUDGE);
  st.headJudge =
      NewSprite(app, T_HEAD_JUDGE, RES_HEAD_JUDGE, PLTT_STAGE, RES_HEAD_JUDGE, RES_HEAD_JUDGE, 96 + 32 * (s32)Judge(seat), 56);
}

void ActingStage_FreeHeadJudgeMarker(ActingCompetition *app) {
  Delete(Stage(app).headJudge);
  UnloadMembers(app, RES_HEAD_JUDGE, RES_HEAD_JUDGE, RES_HEAD_JUDGE);
}

// The first judge's place is a mere starting value. The icon stays hidden until
// ActingStage_ShowReactionIcon moves it to the right judge.
void ActingStage_CreateReactionIcon(ActingCompetition *app) {
  ActingStage &st = Stage(app);
  const ActingPoint &at = sActingJudgePositions[0];
  st.reactionIcon =
      NewSprite(app, T_REACTION, RES_REACTION_CHAR, PLTT_STAGE, RES_REACTION_CELL, RES_REACTION_CELL, at.x, at.y);
  Show(st.reactionIcon, FALSE);
}

void ActingStage_FreeReactionIcon(ActingCompetition *app) { Delete(Stage(app).reactionIcon); }

void ActingStage_CreateNameTexts(ActingCompetition *app) {
  ActingStage &st = Stage(app);
  Contest *contest = app->contest;
  String *nickname = String_Init(32, ACTING_HEAP);
  // The nickname buffer is freed on this early way out as well as at the end.
  if (!nickname || !st.textManager) {
    if (nickname) String_Free(nickname);
    return;
  }
  for (u32 c = 0; c < 4; c++) {
    // The progress order maps a row to a contestant; this searches it backwards for the
    // contestant's row. A contestant missing from the order ends up in row 0.
    u32 row = 0;
    for (u32 p = 0; p < 4; p++)
      if (app->progress.order[p] == c) row = p;
    const u32 colour = c == contest->playerId % 4 ? OWN_COLOUR : OTHER_COLOUR;
    Voskel_GetValue(&contest->voskel[c], VOSKEL_VALUE_NICKNAME_STRING, nickname);
    if (contest->names[c])
      ContestText_CreateSprite(ACTING_HEAP, app->graphics.bgConfig, app->graphics.spriteManager, st.textManager,
                               &st.names[c][0], contest->names[c], FONT_SYSTEM, colour, 0, PLTT_TEXT, 1,
                               48 * (s32)row + 28, FALSE, 1, 100);
    ContestText_CreateSprite(ACTING_HEAP, app->graphics.bgConfig, app->graphics.spriteManager, st.textManager,
                             &st.names[c][1], nickname, FONT_SYSTEM, colour, 0, PLTT_TEXT, 1, 48 * (s32)row + 12,
                             FALSE, 1, 100);
  }
  String_Free(nickname);
}

// Skips texts without a sprite, so it also works when the name texts were never made or only some
// of them were.
void ActingStage_FreeNameTexts(ActingCompetition *app) {
  for (auto &pair : Stage(app).names)
    for (ContestText &t : pair)
      if (t.sprite) ContestText_DeleteSprite(&t);
}

// Moves the existing texts after the order has changed. The 48-pixel rows and the offsets 28 and
// 12 repeat those in ActingStage_CreateNameTexts and have to stay equal to them.
void ActingStage_PlaceNameTexts(ActingCompetition *app) {
  ActingStage &st = Stage(app);
  for (u32 p = 0; p < 4; p++) {
    const u32 c = Contestant(app->progress.order[p]);
    if (st.names[c][0].sprite) ContestText_SetPosition(&st.names[c][0], 1, 48 * (s32)p + 28, FALSE);
    if (st.names[c][1].sprite) ContestText_SetPosition(&st.names[c][1], 1, 48 * (s32)p + 12, FALSE);
  }
}

void ActingStage_ColorNamePlates(ActingCompetition *app) {
  BgConfig *bg = app->graphics.bgConfig;
  u16 *map = bg ? (u16 *)Bg_GetTilemapBuffer(bg, ACTING_LAYER_PLATES) : nullptr;
  if (!map) return;
  for (u32 p = 0; p < 4; p++) {
    // A text tilemap entry keeps its palette row in the top four bits. The mask below keeps the
    // low twelve, the tile number and flip flags, so the plate's picture is unchanged.
    const u16 palette = (u16)((sActingPlatePaletteRows[Contestant(app->progress.order[p])] & 0xF) << 12);
    // A plate covers 6 rows and 10 columns of a map 32 tiles wide; plate 2 is rows 12 to 17. Six
    // tiles make the 48 pixels between name rows.
    for (u32 y = 6 * p; y < 6 * p + 6; y++)
      for (u32 x = 0; x < 10; x++) map[y * 32 + x] = (u16)((map[y * 32 + x] & 0x0FFF) | palette);
  }
  // The edits above touch the buffer alone and reach the screen with this transfer.
  Bg_ScheduleTilemapTransfer(bg, ACTING_LAYER_PLATES);
}

// ---------------------------------------------------------------- the elements

void ActingStage_ShowHearts(ActingCompetition *app, u32 contestant, u32 position, s32 points) {
  ActingStage &st = Stage(app);
  contestant = Contestant(contestant);
  // One heart per 10 points, rounded down, so 35 points give 3. Zero or negative points give none,
  // and the limit is four levels of full slots.
  s32 n = points > 0 ? points / 10 : 0;
  if (n > 4 * (s32)ACTING_HEART_SLOTS) n = 4 * ACTING_HEART_SLOTS;
  // Clears the slots past the new count. With n at or above the slot count the loop does nothing.
  for (s32 slot = n; slot < (s32)ACTING_HEART_SLOTS; slot++) Delete(st.hearts[contestant][slot]);
  const ActingPoint &at = sActingHeartPositions[position % 4];
  // Hearts beyond the slot count start again at slot 0 with the next level. Counting down meets a
  // slot's highest level first, so the lower levels find it already reached and skip it, and the
  // heart pops once.
  for (s32 k = n - 1; k >= 0; k--) {
    const u32 slot = (u32)k % ACTING_HEART_SLOTS, level = (u32)k / ACTING_HEART_SLOTS;
    ManagedSprite *&heart = st.hearts[contestant][slot];
    if (!heart) {
      heart = NewSprite(app, T_HEART, RES_HEART, PLTT_STAGE, RES_HEART, RES_HEART, at.x + 8 * (s32)slot, at.y);
      if (!heart) continue;
    } else if (ManagedSprite_GetActiveAnim(heart) >= level) {
      continue;
    }
    ManagedSprite_SetAnim(heart, level);
    StartPop(&heart);
  }
  Sound_PlayEffect(SE_HEART);
  // Raises the pitch by 64 for each heart after the first; 3 hearts give 128.
  Sound_SetPitchForSequence(SE_HEART, 0xFFFF, (n - 1) * 64);
}

void ActingStage_ClearAllHearts(ActingCompetition *app) {
  for (auto &row : Stage(app).hearts)
    for (ManagedSprite *&s : row) Delete(s);
}

void ActingStage_ShowVoltage(ActingCompetition *app, u32 judge, s32 voltage) {
  ActingStage &st = Stage(app);
  judge = Judge(judge);
  // Values of 50 to 59 divide to 5 anyway, so the notice is kept for those that the limit really
  // cuts.
  if (voltage > 59) std::fprintf(stderr, "qzport: " QZ_NS_STR ": acting stage: voltage %d shown as 50\n", (int)voltage);
  // One point per 10 volts, rounded down, between 0 and 5: 37 gives 3.
  const s32 v = voltage <= 0 ? 0 : voltage >= 50 ? 5 : voltage / 10;
  const ActingPoint &at = sActingVoltagePositions[judge];
  for (s32 i = 0; i < v; i++) {
    ManagedSprite *&point = st.voltage[judge][i];
    if (point) continue;
    point = NewSprite(app, T_VOLTAGE, RES_VOLTAGE, PLTT_STAGE, RES_VOLTAGE, RES_VOLTAGE, at.x + 5 * i, at.y);
    // Marks the point as not yet shown; its flight sets the flag on landing, and
    // ActingStage_IsVoltageSettled waits for that.
    st.voltageShown[judge][i] = 0;
    if (!point) continue;
    Show(point, FALSE);
    StartFlight(app, judge, (u32)i);
  }
  // Takes away the points above the new value at once. A star still on its way to one of them
  // finds the slot empty when it lands.
  for (s32 i = v; i < (s32)ACTING_VOLTAGE_POINTS; i++) {
    Delete(st.voltage[judge][i]);
    st.voltageShown[judge][i] = 0;
  }
}

// Empty slots count as settled, so a judge without voltage returns TRUE straight away.
BOOL ActingStage_IsVoltageSettled(ActingCompetition *app, u32 judge) {
  const ActingStage &st = Stage(app);
  for (u32 i = 0; i < ACTING_VOLTAGE_POINTS; i++)
    if (st.voltage[Judge(judge)][i] && !st.voltageShown[Judge(judge)][i]) return FALSE;
  return TRUE;
}

void ActingStage_ClearAllVoltage(ActingCompetition *app) {
  ActingStage &st = Stage(app);
  for (u32 j = 0; j < 3; j++)
    for (u32 i = 0; i < ACTING_VOLTAGE_POINTS; i++) Delete(st.voltage[j][i]), st.voltageShown[j][i] = 0;
}

// The kind serves as the animation number and also picks the sound: 0, 1, or one sound for the
// rest. The sound plays even when the icon could not be made.
void ActingStage_ShowReactionIcon(ActingCompetition *app, u32 judge, u32 kind) {
  ManagedSprite *icon = Stage(app).reactionIcon;
  if (icon) {
    const ActingPoint &at = sActingJudgePositions[Judge(judge)];
    ManagedSprite_SetPositionXY(icon, at.x, at.y);
    ManagedSprite_SetAnim(icon, kind);
    Show(icon, TRUE);
  }
  Sound_PlayEffect(kind == 0 ? SE_HEART : kind == 1 ? SE_DROP : SE_REACTION_BIG);
}

void ActingStage_HideReactionIcon(ActingCompetition *app) { Show(Stage(app).reactionIcon, FALSE); }

// The done flag is cleared first and set again at once if the motion cannot run, so a caller that
// polls it is not left waiting. It must stay valid until it is set. Start from rest: the position
// read here is the one the judge returns to.
void ActingStage_StartJudgeMotion(ActingCompetition *app, u32 judge, u32 kind, u8 *done) {
  *done = 0;
  ManagedSprite *sprite = Stage(app).judges[Judge(judge)];
  JudgeMotion *m = sprite ? NewRecord<JudgeMotion>() : nullptr;
  if (!m) {
    *done = 1;
    return;
  }
  m->judge = sprite, m->done = done, m->kind = (u8)kind;
  ManagedSprite_GetPositionXY(sprite, &m->x, &m->y);
  // Kinds 2 to 6 hop once and the others twice; a shake ignores the count.
  m->hops = kind >= 2 && kind <= 6 ? 1 : 2;
  m->frame = kind == 1 ? 0 : 1;  // a shake's first frame, or the first hop begins
  if (!Start(JudgeMotionTask, m, EFFECT_PRIORITY)) *done = 1;
}

// Makes the icon on first use and afterwards just changes its animation to the rank. Rows are 48
// pixels apart, at y = 42, 90, 138 and 186.
void ActingStage_ShowOrderIcon(ActingCompetition *app, u32 row, u32 rank) {
  ManagedSprite *&icon = Stage(app).orderIcons[row % 4];
  if (!icon) icon = NewSprite(app, T_ORDER, RES_ORDER, PLTT_STAGE, RES_ORDER, RES_ORDER, 64, 48 * (s32)(row % 4) + 42);
  if (icon) ManagedSprite_SetAnim(icon, rank);
}

void ActingStage_ClearOrderIcons(ActingCompetition *app) {
  for (ManagedSprite *&s : Stage(app).orderIcons) Delete(s);
}

// Reports through the done flag as ActingStage_StartJudgeMotion does, including setting it at once
// on failure.
void ActingStage_StartCheer(ActingCompetition *app, s32 level, s32 delay, s32 volume, BOOL flash, u8 *done) {
  *done = 0;
  Cheer *c = NewRecord<Cheer>();
  if (!c) {
    *done = 1;
    return;
  }
  c->app = app, c->done = done, c->delay = delay, c->volume = volume, c->flash = flash ? 1 : 0;
  // Scales the level to a blend strength with 50 as 16, rounded down: 30 gives 9. A level below 4
  // gives 0, and the lights flicker without brightening.
  c->top = level * 16 / 50;
  if (!Start(CheerTask, c, CHEER_PRIORITY)) *done = 1;
}

// Bands are 50 wide, so 120 takes entry 2. Totals of 150 and more share the last entry, as does an
// index below 0.
s32 ActingStage_GetCheerVolume(s32 total) {
  const s32 index = total / 50;
  return sActingCheerVolumes[index >= 0 && index <= 3 ? index : 3];
}

// The caller owns the returned task and ends it with ActingStage_StopVoltageTwinkle. Null means it
// could not start, which the stop function accepts.
SysTask *ActingStage_StartVoltageTwinkle(ActingCompetition *app, u32 judge) {
  Twinkle *t = NewRecord<Twinkle>();
  if (!t) return nullptr;
  t->app = app, t->judge = (u8)Judge(judge);
  SysTask *task = SysTask_Start(TwinkleTask, t, EFFECT_PRIORITY);
  if (!task) Heap_Free(t);
  return task;
}

void ActingStage_StopVoltageTwinkle(SysTask *twinkle) {
  if (!twinkle) return;
  // Fetches the record through the task, so this must come before the task is ended.
  Heap_Free(SysTask_GetParam(twinkle));
  SysTask_Done(twinkle);
}

// Adds to the pending count without resetting it, so the caller sets it beforehand. The tasks hold
// the bare sprites, so the points must not be cleared until the count has come back down.
void ActingStage_StartVoltageToPlate(ActingCompetition *app, u32, u32 position, u32 judge, u8 *pending) {
  u32 rank = 0;
  for (ManagedSprite *point : Stage(app).voltage[Judge(judge)]) {
    if (!point) continue;
    PointToPlate *p = NewRecord<PointToPlate>();
    if (!p) continue;
    // Points leave 12 calls apart. The rank skips empty slots, so the first point present leaves
    // without delay.
    p->point = point, p->pending = pending, p->delay = 12 * (s32)rank++;
    p->targetY = (48 * (s32)(position % 4) + 24) << 8;
    // Counts only tasks that started, because each one takes itself off again when it ends.
    if (Start(PointToPlateTask, p, EFFECT_PRIORITY)) (*pending)++;
  }
}

ActingPlateFlash *ActingStage_NewPlateFlash(ActingCompetition *app, u32 contestant) {
  ActingPlateFlash *f = NewRecord<ActingPlateFlash>();
  if (!f) return nullptr;
  f->app = app, f->contestant = (u8)Contestant(contestant);
  f->task = SysTask_Start(PlateFlashTask, f, FLASH_PRIORITY);
  return f;
}

// Calling this during a flash restarts it from full strength.
void ActingStage_StartPlateFlash(ActingPlateFlash *flash) {
  flash->level = 2560;
  flash->active = 1;
}

BOOL ActingStage_IsPlateFlashing(const ActingPlateFlash *flash) { return flash && flash->active; }

// The flash must have run out first; ending it midway would leave the plate's colours partly
// blended.
void ActingStage_FreePlateFlash(ActingPlateFlash *flash) {
  if (!flash) return;
  if (flash->active) ErrorHandling_AssertFail();
  if (flash->task) SysTask_Done(flash->task);
  Heap_Free(flash);
}

// Adds to the pending count, with the same rules as ActingStage_StartVoltageToPlate: the hearts
// must stay until their tasks have finished. The flash may be null, and otherwise has to outlive
// them too.
void ActingStage_StartHeartsToPlate(ActingCompetition *app, u32 contestant, u32 row, u8 *pending,
                                    ActingPlateFlash *flash) {
  ManagedSprite *const *hearts = Stage(app).hearts[Contestant(contestant)];
  const s32 cx = 40, cy = 48 * (s32)(row % 4) + 24;
  s16 firstX = 0, firstY = 0;
  s32 radius = 0, angle = 0, n = 0;
  for (u32 slot = 0; slot < ACTING_HEART_SLOTS; slot++) {
    ManagedSprite *heart = hearts[slot];
    if (!heart) continue;
    s16 x, y;
    ManagedSprite_GetPositionXY(heart, &x, &y);
    // The first heart found sets the column, radius and angle for all the others, so they follow
    // the same spiral one after another.
    if (n == 0) {
      firstX = x, firstY = y;
      radius = sub_0208C0A4(x - cx, y - cy);
      // Turns an angle of 65536 units a circle into hundredths of a degree: 16384 becomes 9000.
      // The product can exceed a signed 32-bit value but fits an unsigned one.
      angle = (s32)((u32)FX_Atan2Idx((y - cy) << 12, (x - cx) << 12) * 36000u / 65536u);
    }
    HeartSpiral *h = NewRecord<HeartSpiral>();
    if (!h) continue;
    h->app = app, h->heart = heart, h->flash = flash, h->pending = pending;
    h->x = x << 8, h->toX = firstX << 8;
    const s32 distance = x > firstX ? x - firstX : firstX - x;
    // Spreads the slide over about 3 frames per heart ahead. Neighbours 8 pixels apart get 2048 /
    // 3 = 682, and the next 4096 / 6 = 682 as well, so the row moves at one speed and enters the
    // spiral in turn. The first heart gets 0, which avoids dividing by zero.
    h->slide = n ? (distance << 8) / (3 * n) : 0;
    h->centreX = cx, h->centreY = cy, h->radius = radius, h->angle = angle;
    (void)firstY;
    n++;
    if (Start(HeartSpiralTask, h, EFFECT_PRIORITY)) (*pending)++;
  }
}

// ---------------------------------------------------------------- the lower screen's sprites

namespace {

enum : s32 {
  TOUCH_PLTT = 33007,
  TOUCH_MARKER_CHAR = 33019,
  TOUCH_MARKER_CELL = 33014,
  TOUCH_HEART_CHAR = 33018,
  TOUCH_HEART_CELL = 33013,
};
constexpr s32 kTouchOffset = 0x110000;

// Cells and animations share the cell id. Palettes are not loaded here, so TOUCH_PLTT must be in
// place before a sprite is made.
void LoadTouch(SpriteSystem *system, SpriteManager *manager, VARC *archive, const Members &m, s32 charId, s32 cellId) {
  if (!archive) return;
  SpriteSystem_LoadCharResObjFromOpenVarc(system, manager, archive, m.chars, TRUE, G2D_VRAM_TYPE_2DSUB, charId);
  SpriteSystem_LoadCellResObjFromOpenVarc(system, manager, archive, m.cells, TRUE, cellId);
  SpriteSystem_LoadAnimResObjFromOpenVarc(system, manager, archive, m.anims, TRUE, cellId);
}

void UnloadTouch(SpriteManager *manager, s32 charId, s32 cellId) {
  SpriteManager_UnloadCharObjById(manager, charId);
  SpriteManager_UnloadCellObjById(manager, cellId);
  SpriteManager_UnloadAnimObjById(manager, cellId);
}

// The lower-screen counterpart of NewSprite, also working on a copy of the template. The position
// is set after creation, so the template's own x and y have no lasting effect.
ManagedSprite *NewTouch(SpriteSystem *system, SpriteManager *manager, const SpriteTemplate &tmpl, s32 charId,
                        s32 cellId, s32 x, s32 y) {
  SpriteTemplate t = tmpl;
  const s32 ids[SPRITE_RESOURCE_MAX] = {charId, TOUCH_PLTT, cellId, cellId, -1, -1};
  std::memcpy(t.resources, ids, sizeof ids);
  ManagedSprite *s = SpriteSystem_NewSprite(system, manager, &t);
  if (s && !s->sprite) Sprite_DeleteAndFreeResources(s), s = nullptr;
  if (!s) return nullptr;
  ManagedSprite_SetPositionXYWithSubscreenOffset(s, (s16)x, (s16)y, kTouchOffset);
  ManagedSprite_TickFrame(s);
  return s;
}

}  // namespace

void ActingTouch_LoadHeadJudgeResources(SpriteSystem *system, SpriteManager *manager, VARC *archive) {
  LoadTouch(system, manager, archive, {42, 43, 44}, TOUCH_MARKER_CHAR, TOUCH_MARKER_CELL);
}

void ActingTouch_UnloadHeadJudgeResources(SpriteManager *manager) {
  UnloadTouch(manager, TOUCH_MARKER_CHAR, TOUCH_MARKER_CELL);
}

// Seats lie 88 pixels apart, at x = 40, 128 and 216. The caller owns the sprite and frees it with
// ActingTouch_FreeSprite.
ManagedSprite *ActingTouch_NewHeadJudgeMarker(SpriteSystem *system, SpriteManager *manager, u32 seat) {
  return NewTouch(system, manager, sActingTouchMarkerTemplate, TOUCH_MARKER_CHAR, TOUCH_MARKER_CELL,
                  88 * (s32)Judge(seat) + 40, 96);
}

void ActingTouch_LoadAppealHeartResources(SpriteSystem *system, SpriteManager *manager, VARC *archive) {
  LoadTouch(system, manager, archive, {45, 46, 47}, TOUCH_HEART_CHAR, TOUCH_HEART_CELL);
}

void ActingTouch_UnloadAppealHeartResources(SpriteManager *manager) {
  UnloadTouch(manager, TOUCH_HEART_CHAR, TOUCH_HEART_CELL);
}

// An appeal of 0 takes the positive heart.
ManagedSprite *ActingTouch_NewAppealHeart(SpriteSystem *system, SpriteManager *manager, s32 x, s32 y, s32 appeal) {
  return NewTouch(system, manager, sActingTouchHeartTemplates[appeal < 0 ? 1 : 0], TOUCH_HEART_CHAR, TOUCH_HEART_CELL,
                  x, y);
}

// Takes the pointer by value, unlike Delete, so the caller has to clear its own copy.
void ActingTouch_FreeSprite(ManagedSprite *sprite) {
  if (sprite) Sprite_DeleteAndFreeResources(sprite);
}

}  // namespace QZ_NS
