// The creature on the acting stage: the four contestants' creature
// sprites, walking on and off, the move played with the battle's move
// animations in contest mode, and the fade between the panel of plates and
// the stage.
#include <algorithm>
#include <cstring>

#include "f/acting_competition.h"
#include "f/battle_anim_system.h"
#include "f/contest.h"
#include "f/contest_stage.h"
#include "f/font_oam.h"
#include "f/heap.h"
#include "f/sound_effects.h"
#include "f/sprite_system.h"
#include "f/sys_task.h"
#include "f/voskel.h"
#include "f/voskel_sprite.h"
#include "f/voskel_sprite_data.h"
#include "f/voskel_traits.h"

#include "gx/gx_g2.h"

namespace QZ_NS {

namespace {

// Moves one contestant's creature through its turn on the stage: Enter slides it in, Perform
// prints the messages and plays its move, Leave slides it out. These are step machines on a shared
// ActingTaskRecord, called again until they answer through ActingTask_Respond, so a wait is simply
// a step that returns without advancing. The stage owns the creature sprites and five graphics
// buffers; they must exist before the tasks can show anything, and the fifth buffer serves the
// move animation's second battler. Fades run as separate tasks and report through a done byte that
// the waiting task polls.
enum : u32 {
  TILE_BYTES = 3200,
  CREATURE_Z = (u32)-512,
  STAGE_X = 216,
  STAGE_Y = 112,
  OFF_X = 256,
  OFF_Y = 172,
  // Walk positions count in 1/256 pixel. The 40 pixels from 256 to 216 are 10240, and 10240 / 7
  // rounds down to 1462; the 60 pixels from 172 to 112 are 15360, which gives 2194. Both axes so
  // arrive on the same, seventh step. Changing a start or end point means changing these too.
  STEP_X = 1462,
  STEP_Y = 2194,
  SE_ENTER = 1784,
  FADE_PRIORITY = 1000,
  RAMP_PRIORITY = 10,
  CONDITION_SECOND = 0xDFFBFF3F,
  CONDITION_PAIR = 0x200400C0,
  TYPE_SHOWN_TWICE = 7,
};
enum : u32 {
  ATTR_X = VOSKEL_SPRITE_ATTR_X,
  ATTR_Y = VOSKEL_SPRITE_ATTR_Y,
  ATTR_HIDE = VOSKEL_SPRITE_ATTR_HIDE,
  ATTR_MIRROR = VOSKEL_SPRITE_ATTR_FLIP_H,
  ATTR_SKIP = VOSKEL_SPRITE_ATTR_SKIP,
};
// Alpha is kept as the hardware's blend coefficient times 256: 4096 is coefficient 16, and a step
// of 2048 moves it by 8, so a ramp takes two frames.
constexpr s32 ALPHA_FULL = 4096, ALPHA_STEP = 2048;
constexpr u32 NO_PLANE = 0;
enum : u32 { PLANE_BG1 = 2, PLANE_BG2 = 4, PLANE_BG3 = 8, PLANES_STAGE = PLANE_BG1 | PLANE_BG2 | PLANE_BG3 };

ActingStage &Stage(ActingCompetition *app) { return app->stage; }

// Both attributes change together, so a sprite hidden here needs both cleared again before it is
// drawn.
void Show(VoskelSprite *s, BOOL shown) {
  if (!s) return;
  VoskelSprite_SetAttribute(s, ATTR_SKIP, !shown);
  VoskelSprite_SetAttribute(s, ATTR_HIDE, !shown);
}

void Place(ActingCompetition *app, u32 c, s32 x, s32 y) {
  VoskelSprite *s = Stage(app).creatures[c % 4];
  if (!s) return;
  VoskelSprite_SetAttribute(s, ATTR_X, x);
  // The offset depends on the creature, so callers pass the same stage position for all of them
  // and must not add it themselves.
  VoskelSprite_SetAttribute(s, ATTR_Y, y + Voskel_SpriteYOffset(&app->contest->voskel[c % 4], VOSKEL_SPRITE_FACE_FRONT));
}

// Returns the sprite hidden and skipped, so building or rebuilding one shows nothing until Show or
// StartPlay clears both attributes. The start position is staggered by 32 pixels per contestant,
// but Enter overwrites it before the creature is seen.
VoskelSprite *NewCreature(ActingCompetition *app, u32 c) {
  ActingStage &st = Stage(app);
  Voskel *creature = &app->contest->voskel[c];
  VoskelSprite *s = sub_02095484(st.creatureSprites, c, creature, VOSKEL_SPRITE_FACE_FRONT, &st.graphics[c], ACTING_HEAP,
                                 (s32)(STAGE_X - 32 * c), (s32)(STAGE_Y - 32 * c), (s32)CREATURE_Z);
  if (!s) return nullptr;
  VoskelSprite_SetAttribute(s, ATTR_HIDE, 1);
  VoskelSprite_SetAttribute(s, ATTR_SKIP, 1);
  const u32 species = Voskel_GetValue(creature, VOSKEL_VALUE_SPECIES, nullptr);
  const u32 form = Voskel_GetValue(creature, VOSKEL_VALUE_FORM, nullptr);
  if (IsFormSymmetrical(species, form)) VoskelSprite_SetAttribute(s, ATTR_MIRROR, 1);
  return s;
}

// ---------------------------------------------------------------- the fade

// The alpha pair's ramp after the V-blank: a by 2048 a frame towards its
// end, b the other way, written as blend coefficients.
struct Ramp {
  // Both point into the Fade that started the ramp, so that Fade must outlive it. It does:
  // FadeTask waits for the end values, and the ramp frees itself in the same call that reaches
  // them.
  s32 *a, *b;
  s32 end;
};

// Towards 0, a goes 4096, 2048, 0 while b goes 0, 2048, 4096, written as 8/8 and then 0/16. The
// clamp makes a land exactly on the end, which the equality test below relies on to stop the task.
void RampTask(SysTask *task, void *param) {
  Ramp *r = (Ramp *)param;
  const s32 step = r->end ? ALPHA_STEP : -ALPHA_STEP;
  *r->a = std::clamp(*r->a + step, 0, ALPHA_FULL);
  *r->b = std::clamp(*r->b - step, 0, ALPHA_FULL);
  G2_ChangeBlendAlpha((u32)(*r->a / 256), (u32)(*r->b / 256));
  if (*r->a != r->end) return;
  Heap_Free(r);
  SysTask_Done(task);
}

struct Fade {
  ActingCompetition *app;
  u8 *done;
  s32 a, b;
  u8 direction, step;
};

// Without memory or a free task the values jump straight to their ends. FadeTask would otherwise
// wait for a change that nobody makes, and the stage would hang.
void StartRamp(Fade *f, s32 end) {
  Ramp *r = (Ramp *)Heap_Alloc(ACTING_HEAP, sizeof(Ramp));
  if (!r) {
    f->a = end, f->b = ALPHA_FULL - end;
    return;
  }
  r->a = &f->a, r->b = &f->b, r->end = end;
  if (!SysTask_ExecuteAfterVBlank(RampTask, r, RAMP_PRIORITY)) Heap_Free(r), f->a = end, f->b = ALPHA_FULL - end;
}

// To the stage: the panel's sprites fade out, then the plates' layer; the
// layers swap. Back: the plates' layer fades in, then the sprites.
void FadeTask(SysTask *task, void *param) {
  Fade *f = (Fade *)param;
  ActingCompetition *app = f->app;
  const BOOL toStage = f->direction == 0;
  // Even steps set up a blend and start a ramp, odd steps wait for it and tidy up: 0 and 1 are the
  // first half, 2 and 3 the second, and anything later finishes the fade.
  switch (f->step) {
  case 0:
  case 2: {
    const BOOL first = f->step == 0;
    f->a = toStage ? ALPHA_FULL : 0, f->b = ALPHA_FULL - f->a;
    // The halves that fade sprites name no first plane, because sprites in OAM mode 1 are blended
    // by the hardware without being selected. The halves that fade the plates name BG2. To the
    // stage, sprites come first; on the way back, the plates do.
    const u32 plane1 = toStage == first ? NO_PLANE : (u32)PLANE_BG2;
    G2_SetBlendAlpha(plane1, PLANES_STAGE, toStage ? 16u : 0u, toStage ? 0u : 16u);
    if (toStage && first) ActingStage_SetPanelSpritesMode(app, 1, TRUE);
    if (!toStage && first) ActingCompetition_SetStageBackdrop(app, FALSE, TRUE);
    if (!toStage && !first) ActingStage_SetPanelSpritesMode(app, 1, TRUE);
    StartRamp(f, toStage ? 0 : ALPHA_FULL);
    f->step++;
    break;
  }
  case 1:
  case 3: {
    // The side that is fading out tells when the ramp is over. As a and b add up to 4096, b at 0
    // on the way back means a has reached its end.
    if ((toStage ? f->a : f->b) != 0) break;
    const BOOL first = f->step == 1;
    // The sprites are switched off before the second half, since they leave blend mode here and
    // would otherwise reappear opaque over the fading plates.
    if (toStage && first) ActingStage_SetPanelSpritesMode(app, 0, FALSE);
    if (toStage && !first) ActingCompetition_SetStageBackdrop(app, TRUE, FALSE);
    if (!toStage && !first) ActingStage_SetPanelSpritesMode(app, 0, TRUE);
    f->step++;
    break;
  }
  default:
    // Blending is switched off before done is raised, so the waiting task can start drawing at
    // once. The flag is reached through f and must be written before f is freed.
    ov17_022413D8();
    *f->done = 1;
    Heap_Free(f);
    SysTask_Done(task);
    break;
  }
}

}  // namespace

// Does nothing without the sprite manager, and asserts and leaves the old set alone when one
// already exists. A buffer that can't be allocated costs only that contestant's sprite; the other
// functions accept the null pointer.
void ActingStage_CreateCreatureSprites(ActingCompetition *app) {
  ActingStage &st = Stage(app);
  if (st.graphics || !st.creatureSprites) {
    if (st.graphics) ErrorHandling_AssertFail();
    return;
  }
  st.graphics = (VoskelSpriteData *)Heap_Alloc(ACTING_HEAP, 5 * sizeof(VoskelSpriteData));
  if (!st.graphics) return;
  std::memset(st.graphics, 0, 5 * sizeof(VoskelSpriteData));
  for (u32 c = 0; c < 5; c++) {
    st.graphics[c].tiles = (u8 *)Heap_Alloc(ACTING_HEAP, TILE_BYTES);
    if (st.graphics[c].tiles) std::memset(st.graphics[c].tiles, 0, TILE_BYTES);
  }
  for (u32 c = 0; c < 4; c++) st.creatures[c] = st.graphics[c].tiles ? NewCreature(app, c) : nullptr;
  // The fifth entry gets no sprite of its own and borrows the first one's archive and palette. The
  // copy has to follow the loop above, as all entries were zeroed and the first is handed out for
  // filling only there.
  st.graphics[4].archive = st.graphics[0].archive, st.graphics[4].palette = st.graphics[0].palette;
}

void ActingStage_FreeCreatureSprites(ActingCompetition *app) {
  ActingStage &st = Stage(app);
  // Sprites go before the buffers they were built on. The pointers are cleared so that a second
  // call is harmless and CreateCreatureSprites may run again.
  for (VoskelSprite *&s : st.creatures)
    if (s) VoskelSprite_Delete(s), s = nullptr;
  if (!st.graphics) return;
  for (u32 c = 0; c < 5; c++)
    if (st.graphics[c].tiles) Heap_Free(st.graphics[c].tiles);
  Heap_Free(st.graphics);
  st.graphics = nullptr;
}

// Deletes the sprite and builds it anew from the contestant's data on the same, zeroed tile
// buffer. The new sprite starts hidden, so call this while the creature is off the stage.
void ActingStage_ReloadCreatureSprite(ActingCompetition *app, u32 contestant) {
  ActingStage &st = Stage(app);
  contestant %= 4;
  if (!st.graphics || !st.graphics[contestant].tiles) {
    ErrorHandling_AssertFail();
    return;
  }
  if (st.creatures[contestant]) VoskelSprite_Delete(st.creatures[contestant]);
  std::memset(st.graphics[contestant].tiles, 0, TILE_BYTES);
  st.creatures[contestant] = NewCreature(app, contestant);
}

// Translates a contest move into what the animation script gets. The out->move field may differ
// from the move performed (267 plays as 161), so anything else that depends on the move must read
// the contestant's entry instead. Each extra play is one more full run of the script.
void ActingStage_GetMoveAnimationOptions(Voskel *const creatures[4], u32 actor, u32 move, ActingMoveAnimOptions *out) {
  std::memset(out, 0, sizeof *out);
  out->move = (u16)move;
  switch (move) {
  case 13:
  case 76:
  case 130:
  case 143: out->extraPlays = 1; break;
  case 119: out->move = 1; break;
  case 174: {
    Voskel *c = creatures[actor % 4];
    out->scriptValue1 = Voskel_GetValue(c, VOSKEL_VALUE_TYPE1, nullptr) == TYPE_SHOWN_TWICE ||
                        Voskel_GetValue(c, VOSKEL_VALUE_TYPE2, nullptr) == TYPE_SHOWN_TWICE;
    break;
  }
  case 280: out->scriptValue1 = 1; break;
  case 216: out->scriptValue2 = 255; break;
  case 218: out->scriptValue2 = 0; break;
  case 267: out->move = 161; break;
  // Played twice: first with CONDITION_PAIR, then Perform swaps in CONDITION_SECOND for the
  // repeat.
  case 467:
    out->extraPlays = 1;
    out->condition = CONDITION_PAIR;
    break;
  default: break;
  }
}

// Direction 0 goes to the stage, any other value goes back to the panel. The done byte must stay
// valid until it turns 1. When the fade can't start it turns 1 at once, so that callers polling it
// still move on.
void ActingStage_StartStageFade(ActingCompetition *app, u32 direction, u8 *done) {
  *done = 0;
  Fade *f = (Fade *)Heap_Alloc(ACTING_HEAP, sizeof(Fade));
  if (!f) {
    *done = 1;
    return;
  }
  std::memset(f, 0, sizeof *f);
  f->app = app, f->done = done, f->direction = (u8)(direction ? 1 : 0);
  if (!SysTask_Start(FadeTask, f, FADE_PRIORITY)) Heap_Free(f), *done = 1;
}

// Covers hearts, order icons and names alike, since they must fade as one group. Missing sprites
// are passed over.
void ActingStage_SetPanelSpritesMode(ActingCompetition *app, u32 mode, BOOL show) {
  ActingStage &st = Stage(app);
  for (u32 c = 0; c < 4; c++) {
    for (ManagedSprite *h : st.hearts[c]) {
      if (!h) continue;
      ManagedSprite_SetExplicitOamMode(h, mode);
      ManagedSprite_SetDrawFlag(h, show);
    }
    if (ManagedSprite *icon = st.orderIcons[c]) {
      ManagedSprite_SetExplicitOamMode(icon, mode);
      ManagedSprite_SetDrawFlag(icon, show);
    }
    for (ContestText &t : st.names[c]) {
      if (!t.sprite) continue;
      FontOAM_SetExplicitOAMMode(t.sprite, mode);
      FontOAM_SetDrawFlag(t.sprite, (u8)(show ? 1 : 0));
    }
  }
}

// Main-screen blending off, as the stage and the move animations leave it.
void ov17_022413D8(void) { G2_BlendNone(); }

// ---------------------------------------------------------------- the tasks

void ActingTask_Enter(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  ActingCompetition *app = r->app;
  const u32 actor = r->performance.actor % 4;
  switch (r->step) {
  case 0:
    // With the counter starting at 0, ten calls pass idly and the eleventh shows the creature.
    if (++r->counter < 11) break;
    Show(Stage(app).creatures[actor], TRUE);
    r->x = OFF_X << 8, r->y = OFF_Y << 8;
    Place(app, actor, OFF_X, OFF_Y);
    // Heard only on the machine whose own contestant is walking on.
    if (actor == app->contest->playerId % 4) Sound_PlayEffect(SE_ENTER);
    r->step = 1;
    break;
  case 1:
    r->x -= STEP_X, r->y -= STEP_Y;
    // After seven steps x is 65536 - 7 * 1462 = 55302, below 217 * 256 = 55552, and is set to
    // exactly 55296. The one-pixel margin absorbs the 6 units lost by rounding the step; without
    // it an eighth step would overshoot.
    if (r->x < (s32)(STAGE_X + 1) << 8 || r->y < (s32)(STAGE_Y + 1) << 8) {
      r->x = STAGE_X << 8, r->y = STAGE_Y << 8;
      r->step = 2;
    }
    Place(app, actor, r->x >> 8, r->y >> 8);
    break;
  default:
    // The walk alone doesn't end the task: it answers once the record's done byte is raised as
    // well.
    if (r->done) ActingTask_Respond(task, r, nullptr, 0);
    break;
  }
}

void ActingTask_Leave(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  ActingCompetition *app = r->app;
  const u32 actor = r->performance.actor % 4;
  if (r->step == 0) {
    // Continues from the position in the record, so x and y must still hold the stage position.
    // Seven steps from 55296 give 65530, still pixel 255, so the eighth step passes 256 and hides
    // the creature.
    r->x += STEP_X, r->y += STEP_Y;
    Place(app, actor, r->x >> 8, r->y >> 8);
    if (r->x >> 8 < (s32)OFF_X && r->y >> 8 < (s32)OFF_Y) return;
    Show(Stage(app).creatures[actor], FALSE);
    r->step = 1;
    return;
  }
  // Perform raises this for moves after which the sprite must be built again. It waits until here
  // because the creature is now hidden and the swap can't be seen.
  if (Stage(app).rebuild[actor]) {
    ActingStage_ReloadCreatureSprite(app, actor);
    Stage(app).rebuild[actor] = 0;
  }
  ActingTask_Respond(task, r, nullptr, 0);
}

namespace {

// The move's play: the actor in battler 0's place, the next contestant's
// creature as battler 1, through the battle's move animations.
void StartPlay(ActingTaskRecord *r) {
  ActingCompetition *app = r->app;
  ActingStage &st = Stage(app);
  const u32 actor = r->performance.actor % 4, other = (actor + 1) % 4;
  const ActingMoveAnimOptions &o = r->options;
  MoveAnimation request = {};
  BattleAnimSetup setup = {};
  setup.spriteSystem = app->graphics.spriteSystem;
  setup.bgConfig = app->graphics.bgConfig;
  setup.paletteData = app->graphics.palettes;
  BattleAnimBattlers &b = setup.battlers;
  b.battlerSpriteData[0] = &st.graphics[actor];
  // Battler 1 gets the spare fifth entry, so an animation that writes to its target's graphics
  // leaves the other contestants' buffers alone.
  b.battlerSpriteData[1] = &st.graphics[4];
  b.battlerTypes[0] = 0, b.battlerTypes[1] = 1, b.battlerTypes[2] = b.battlerTypes[3] = 255;
  b.battlerSprites[0] = st.creatures[actor];
  b.battlerSprites[1] = st.creatures[actor == 0 ? 1 : 0];
  for (u32 n = 0; n < 4; n++) {
    // Slot 1 describes the next contestant; 0, 2 and 3 all describe the actor, though 2 and 3 have
    // no battler type.
    Voskel *c = &app->contest->voskel[n == 1 ? other : actor];
    b.species[n] = (u16)Voskel_GetValue(c, VOSKEL_VALUE_SPECIES, nullptr);
    b.genders[n] = (u8)Voskel_GetValue(c, VOSKEL_VALUE_GENDER, nullptr);
    b.shinyFlags[n] = (u8)Voskel_IsShiny(c);
    b.forms[n] = (u8)Voskel_GetValue(c, VOSKEL_VALUE_FORM, nullptr);
    b.personalities[n] = Voskel_GetValue(c, VOSKEL_VALUE_PERSONALITY, nullptr);
    request.appearance.species[n] = b.species[n];
  }
  b.moveEffects[0] = o.condition;
  setup.scriptArchive = 8;
  setup.baseBg = {CONTEST_STAGE_ARCHIVE, 1, 30, 2, 0, 3};
  setup.customCry = &app->contest->cries[actor];
  request.move = o.move;
  request.damage = 1;
  request.power = 10;
  request.scriptParam = o.scriptValue1;
  request.friendship = o.scriptValue2;
  request.defender = 1;
  request.terrain = 9;
  BattleAnimSystem_StartMove(st.anim, &request, o.move, &setup);
  VoskelSprite *self = st.creatures[actor];
  if (self) {
    // In the second run of a paired move the hide attribute stays as the first run left it.
    // Clearing it would make the creature visible too early.
    if (o.condition != CONDITION_SECOND) VoskelSprite_SetAttribute(self, ATTR_HIDE, 0);
    VoskelSprite_SetAttribute(self, ATTR_SKIP, 0);
    Place(app, actor, STAGE_X, STAGE_Y);
  }
  if (VoskelSprite *second = b.battlerSprites[1]) {
    // The second battler has a position for the animation to aim at, but its sprite is kept from
    // being drawn. Enter sets both coordinates afresh on that contestant's own turn.
    VoskelSprite_SetAttribute(second, ATTR_SKIP, 1);
    VoskelSprite_SetAttribute(second, ATTR_X, 80);
    VoskelSprite_SetAttribute(second, ATTR_Y, 42);
  }
}

}  // namespace

void ActingTask_Perform(SysTask *task, void *param) {
  ActingTaskRecord *r = (ActingTaskRecord *)param;
  ActingCompetition *app = r->app;
  ActingPerformance &p = r->performance;
  const u32 actor = p.actor % 4;
  ActingContestantResult &e = p.result.contestants[actor];
  // Steps 0, 2 and 4 each print one message, or skip the odd step after them when there is none;
  // the odd steps wait for the printer. Step 6 picks the options, 7 and 8 play the move, 9 starts
  // the fade back and 10 waits for it.
  switch (r->step) {
  case 0:
    r->step = 2;
    if (p.messageRow) ActingStage_PrintMessage(app, p.messageRow, &p.summaryA, nullptr), r->step = 1;
    break;
  case 2:
    r->step = 4;
    if (e.shownEffect) ActingStage_PrintEffectMessage(app, e.shownEffect, e.variant, &e.summary), r->step = 3;
    break;
  case 4:
    r->step = 6;
    if (p.secondMessageRow) ActingStage_PrintMessage(app, p.secondMessageRow, &p.summaryA, nullptr), r->step = 5;
    break;
  case 1:
  case 3:
  case 5:
    if (!ActingStage_IsMessagePrinting(app)) r->step++;
    break;
  case 6: {
    Voskel *creatures[4];
    for (u32 c = 0; c < 4; c++) creatures[c] = &app->contest->voskel[c];
    ActingStage_GetMoveAnimationOptions(creatures, actor, e.move, &r->options);
    r->step = 7;
    [[fallthrough]];
  }
  case 7:
    // Without an animation system the move is skipped, but the fade and the answer still follow,
    // so the competition goes on.
    if (!Stage(app).anim) {
      r->step = 9;
      break;
    }
    StartPlay(r);
    r->step = 8;
    break;
  case 8:
    BattleAnimSystem_ExecuteScript(Stage(app).anim);
    if (BattleAnimSystem_IsMoveActive(Stage(app).anim)) break;
    BattleAnimSystem_FreeScriptData(Stage(app).anim);
    // The repeat restarts at step 7, not 6, because step 6 would reset the options and the plays
    // would never run out. The raised scriptValue1 lets the script tell a repeat from the first
    // run: 0, then 1.
    if (r->options.extraPlays) {
      r->options.extraPlays--;
      r->options.scriptValue1++;
      if (r->options.condition == CONDITION_PAIR) r->options.condition = CONDITION_SECOND;
      r->step = 7;
      break;
    }
    r->step = 9;
    break;
  case 9:
    if (e.move == 144 || e.move == 164) Stage(app).rebuild[actor] = 1;
    ActingStage_StartStageFade(app, 1, &r->done);
    r->step = 10;
    break;
  default:
    if (r->done) ActingTask_Respond(task, r, nullptr, 0);
    break;
  }
}

}  // namespace QZ_NS
