// The frontier's screen effects and their commands: the battle-entry
// transition (a flash, then a fade, bar wipes, sliding strips or nothing),
// the champion banner, the screen shake and the hardware window mask. One
// transition, shake and mask at a time; the shake and mask blocks live in
// the graphics record and hold their task exactly while it runs.
#include <cstdio>
#include <cstring>

#include "gx/gx_hw.h"

#include "f/battle_frontier_app.h"
#include "f/bg_config.h"
#include "f/brightness.h"
#include "f/frontier_commands.h"
#include "f/frontier_effects.h"
#include "f/frontier_graphics.h"
#include "f/frontier_script.h"
#include "f/heap.h"
#include "f/hw_window.h"
#include "f/math_util.h"
#include "f/palette.h"
#include "f/particle_system.h"
#include "f/screen_fade.h"
#include "f/services.h"
#include "f/sound_bgm.h"
#include "f/sys_task.h"
#include "f/window.h"

namespace QZ_NS {

namespace {

// Runs script commands that start a visual effect and, where the script must wait, pause it on a
// function that is polled until it returns TRUE. The battle transition is a step machine whose
// block borrows the app's facility pointer for its lifetime and is advanced by its polling
// function. The strips, shake and mask run as system tasks instead; the shake and mask report
// their end by clearing their block, and the strips are told to stop through a flag. Commands read
// their arguments first and act after checking that the script was not overrun.
enum : u32 {
  TRANSITION_HEAP = 11,
  STRIP_HEAP = 94,
  STRIPS = 96,
  LINES = 192,
  SOUND_SCENE = 5,
  TRANSITION_MUSIC = 1119,
  BANNER_MUSIC = 1202,
  SHAKE_PRIORITY = 70000,
  MASK_PRIORITY = 300,
  STRIP_PRIORITY = 4096,
  TRANSITION_KINDS = 6,
};

// A band of screen lines from firstLine up to but not including endLine, and how far it has slid.
// The speed is added to the offset on each task run.
struct FrontierStrip {
  s16 firstLine;
  s16 endLine;
  s16 speedX;
  s16 speedY;
  s16 offsetX;
  s16 offsetY;
  s32 centre;
};
static_assert(sizeof(FrontierStrip) == 16, "a strip's layout");

// Allocated by StepStrips and then used by Task_SlideStrips on each run. While it is sliding, the
// transition holds a pointer just to raise the stop flag.
struct FrontierStrips {
  FrontierStrip strips[STRIPS];
  FrontierLineDma *lines;
  u32 kind;
  // Set by the transition when the strips are to stop; the task then frees
  // the block.
  u32 done;
  BgConfig *layers;
};

// State kept between polls of a battle transition. Step 0 starts the flash, step 1 waits for it
// and sets up the chosen kind, and later steps belong to that kind.
struct FrontierTransition {
  FrontierGraphics *graphics;
  u32 step;
  u32 kind;
  u32 flashDone;
  u32 stripsDone;
  // The facility pointer this block displaced, put back when the transition ends.
  void *savedFacility;
  FrontierStrips *strips;
  Window *window;
  FrontierBlockWipe *wipe;
};

// The result can be null; the commands and wait functions here test for that before using it.
FrontierGraphics *Graphics(FrontierScriptContext *ctx) { return FrontierScriptManager_GetGraphics(ctx->manager); }

// Steps 0 and 1 of kinds 0-4: the flash, then the kind's own set-up once it
// is done. True while the flash still runs.
bool Flashing(FrontierTransition *t) {
  if (t->step == 0) {
    // The flash reports its end through the address of flashDone, so the transition block has to
    // stay allocated while it runs.
    ov104_0223E894(1, 16, -16, &t->flashDone, 2);
    t->step = 1;
    return true;
  }
  // False from step 2 on, so the kind's later steps are not held up by this test.
  return t->step == 1 && !t->flashDone;
}

// Like the other step functions, returns 1 while there is more to do and 0 once finished.
u32 StepFade(FrontierTransition *t) {
  if (Flashing(t)) return 1;
  if (t->step == 1) {
    ResetVisibleHardwareWindows(0);
    ResetVisibleHardwareWindows(1);
    StartScreenFade(0, 32, 32, 0, 12, 1, TRANSITION_HEAP);
    t->step = 2;
    return 1;
  }
  return IsScreenFadeDone() ? 0 : 1;
}

// Draws a wipe into a full-screen window, with advance choosing rows or columns. Step 1 makes the
// window, step 2 starts the wipe, step 3 advances it once per call, and step 4 waits for the
// screen fade and then releases everything.
u32 StepWipe(FrontierTransition *t, BOOL (*advance)(FrontierBlockWipe *)) {
  if (Flashing(t)) return 1;
  BgConfig *layers = t->graphics ? t->graphics->bgConfig : nullptr;
  switch (t->step) {
    case 1: {
      t->window = (Window *)Heap_Alloc(TRANSITION_HEAP, sizeof(Window));
      // Ending here keeps t->window non-null for the later steps, which use it without a check.
      if (!t->window || !layers) {
        std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: no window for the battle wipe: it ends\n");
        if (t->window) Heap_Free(t->window);
        t->window = nullptr;
        return 0;
      }
      Window_Init(t->window);
      Window_Add(layers, t->window, 1, 0, 0, 32, 32, 0, 0);
      // t->graphics needs no test of its own: layers came from it and is known to be non-null
      // here.
      if (t->graphics->paletteData)
        PaletteData_FillBufferRange(t->graphics->paletteData, PLTTBUF_MAIN_BG, PLTTBUF_BOTH, 0, 0, 16);
      if (t->window->pixels) {
        Window_FillTilemap(t->window, 0);
        Window_CopyToVRAM(t->window);
      }
      t->wipe = ov104_0223EBA0(TRANSITION_HEAP);
      t->step = 2;
      return 1;
    }
    case 2:
      ov104_0223EBF0(t->wipe, 1, 1, t->window, 15);
      t->step = 3;
      return 1;
    case 3:
      // The copy to VRAM follows even on the call that finishes the wipe, so its last blocks are
      // shown.
      if (advance(t->wipe)) t->step = 4;
      if (t->window->pixels) Window_CopyToVRAM(t->window);
      return 1;
    default:
      if (!IsScreenFadeDone()) return 1;
      // The wipe was started with this window, so it is released before the window is cleared and
      // freed.
      ov104_0223EBD0(t->wipe);
      t->wipe = nullptr;
      if (t->window->pixels) {
        // The cleared tilemap is copied out before the window is removed, since both calls need
        // the window's pixels.
        Window_FillTilemap(t->window, 0);
        Window_CopyToVRAM(t->window);
        Window_Remove(t->window);
      }
      Heap_Free(t->window);
      t->window = nullptr;
      SetScreenColorBrightness(0, 0);
      SetScreenColorBrightness(1, 0);
      Bg_ClearTilesRange(1, 32, 0, TRANSITION_HEAP);
      Bg_ClearTilemap(layers, 1);
      return 0;
  }
}

// These give the two wipe directions the signature StepWipe expects; kind 1 uses rows and kind 2
// columns.
BOOL AdvanceRows(FrontierBlockWipe *wipe) { return ov104_0223EC34(wipe); }
BOOL AdvanceColumns(FrontierBlockWipe *wipe) { return ov104_0223EE44(wipe); }

// One line's affine parameters of layers 2 and 3: the identity and the
// layer's scroll moved by the strip's offset.
void WriteLine(u8 *line, BgConfig *layers, const FrontierStrip *strip) {
  // A scale of 4096 is 1.0 with 12 fraction bits; shifting right by 4 gives 256, which is 1.0 in
  // the 8-bit fractions of the affine registers.
  MTX_Mtx22 identity;
  CreateAffineTransformationMatrix(&identity, 0, 4096, 4096, 0);
  for (u32 layer = 2; layer <= 3; layer++) {
    // Each layer takes 16 bytes: four 16-bit matrix values, then two 32-bit positions. Layer 2
    // fills bytes 0 to 15 and layer 3 bytes 16 to 31, the order of the hardware registers from
    // BG2PA.
    u8 *p = line + (layer - 2) * 16;
    const s16 m[4] = {(s16)(identity.a[0] >> 4), (s16)(identity.a[1] >> 4), (s16)(identity.a[2] >> 4),
                      (s16)(identity.a[3] >> 4)};
    std::memcpy(p, m, sizeof m);
    const s32 x = layers ? Bg_GetXOffset2(layers, (u8)layer) : 0, y = layers ? Bg_GetYOffset(layers, (u8)layer) : 0;
    // Positions have 8 fraction bits: a scroll of 10 with an offset of 3 becomes 13 << 8 = 3328. A
    // null strip leaves the plain scroll.
    const s32 pos[2] = {(x + (strip ? strip->offsetX : 0)) << 8, (y + (strip ? strip->offsetY : 0)) << 8};
    std::memcpy(p + 8, pos, sizeof pos);
  }
}

// Moves the strips and rewrites the line buffer on each run. When the stop flag is seen, it writes
// one last set of unshifted lines and then frees the line transfer and its own block.
void Task_SlideStrips(SysTask *task, void *param) {
  auto *s = (FrontierStrips *)param;
  auto *buffer = (u8 *)ov104_0223F27C(s->lines);
  // Read once at the top so that the whole pass, and the clean-up after it, act on the same
  // answer.
  const bool done = s->done != 0;
  for (FrontierStrip &strip : s->strips) {
    if (!done) strip.offsetX = (s16)(strip.offsetX + strip.speedX), strip.offsetY = (s16)(strip.offsetY + strip.speedY);
    // A line takes 32 bytes, and the check against LINES keeps writes within the buffer's 192
    // lines.
    for (s32 line = strip.firstLine; line < strip.endLine && line < (s32)LINES; line++)
      if (buffer) WriteLine(buffer + 32 * line, s->layers, done ? nullptr : &strip);
  }
  if (!done) return;
  // The line transfer goes first because its pointer is stored in the block freed next.
  ov104_0223F258(s->lines);
  Heap_Free(s);
  SysTask_Done(task);
}

// Slides the picture apart in strips while the brightness changes, then stops the task and hides
// layer 3. If the block cannot be allocated, the transition ends at once.
u32 StepStrips(FrontierTransition *t) {
  if (Flashing(t)) return 1;
  switch (t->step) {
    case 1: {
      auto *s = (FrontierStrips *)Heap_Alloc(STRIP_HEAP, sizeof(FrontierStrips));
      if (!s) return 0;
      std::memset(s, 0, sizeof *s);
      const u8 identityLine[32] = {};
      // Transfers start at BG2PA, with a 32-byte line covering the affine registers of layers 2
      // and 3.
      s->lines = ov104_0223F1B4(&GXi_Reg32(GX_REG_BG2PA), identityLine, STRIP_HEAP);
      s->kind = t->kind == 3 ? 1 : 2;
      s->layers = t->graphics ? t->graphics->bgConfig : nullptr;
      for (s32 i = 0; i < (s32)STRIPS; i++) {
        FrontierStrip &strip = s->strips[i];
        strip.firstLine = (s16)(2 * i), strip.endLine = (s16)(2 * i + 2);
        if (t->kind == 3) {
          // Speeds shrink toward strip 49 and then change sign: strip 0 gets (1, 12), strip 49
          // gets (0, 0) and strip 95 gets (-6, -11), so top and bottom slide opposite ways.
          strip.speedX = (s16)((49 - i) % 8), strip.speedY = (s16)((49 - i) / 4);
        } else {
          // Odd strips have their sideways speed negated, so neighbours part: strip 0 gets 7 and
          // strip 1 gets -6. The vertical speed climbs from 0 at strip 0 to 48 at strip 48, then
          // falls to 1 at strip 95.
          const s16 x = (s16)((48 - i) / 8 + 1);
          strip.speedX = i & 1 ? (s16)-x : x;
          strip.speedY = (s16)(i <= 47 ? i : 96 - i);
        }
      }
      t->strips = s;
      BrightnessController_StartTransition(40, -16, 0, t->kind == 3 ? 30 : 28, 1);
      SysTask_Start(Task_SlideStrips, s, STRIP_PRIORITY);
      t->step = 2;
      return 1;
    }
    case 2:
      // The length of the brightness change sets how long the strips slide.
      if (!BrightnessController_IsTransitionComplete(1)) return 1;
      t->stripsDone = 1;
      // The task frees the block once it has seen this.
      t->strips->done = 1;
      // From here the block belongs to the task, which may free it on its next run, so the pointer
      // is dropped.
      t->strips = nullptr;
      // Layer 3 is hidden before its scroll returns to 0, so the jump is not seen.
      Bg_ToggleLayer(3, 0);
      if (BgConfig *layers = t->graphics ? t->graphics->bgConfig : nullptr) {
        Bg_SetOffset(layers, 3, BG_OP_SET_X, 0);
        Bg_SetOffset(layers, 3, BG_OP_SET_Y, 0);
      }
      t->step = 3;
      return 1;
    default: return 0;
  }
}

// Left open: the wave never ends, so this kind reports done at its first
// step and starts nothing that would outlive the transition.
u32 StepWave(FrontierTransition *) { return 0; }

// Kinds 1 and 2 share one step function, as do 3 and 4. The command has already refused kinds past
// 5, so the default case is kind 5.
u32 StepTransition(FrontierTransition *t) {
  switch (t->kind) {
    case 0: return StepFade(t);
    case 1: return StepWipe(t, AdvanceRows);
    case 2: return StepWipe(t, AdvanceColumns);
    case 3:
    case 4: return StepStrips(t);
    default: return StepWave(t);
  }
}

// Polled while the script is paused. It finds its state through the facility pointer on each call,
// so nothing else may replace that pointer until the transition is over.
BOOL StepBattleTransition(FrontierScriptContext *ctx) {
  BattleFrontierApp *owner = ctx->manager->owner;
  auto *t = (FrontierTransition *)BattleFrontier_GetFacilityStruct(owner);
  if (!t) return TRUE;
  if (StepTransition(t)) return FALSE;
  SetScreenColorBrightness(0, 0);
  SetScreenColorBrightness(1, 0);
  // The facility gets its pointer back before the block is freed, so the app is not left pointing
  // at released memory.
  BattleFrontier_SetFacilityStruct(owner, t->savedFacility);
  Heap_Free(t);
  return TRUE;
}

BOOL WaitForEmitters(FrontierScriptContext *ctx) {
  FrontierGraphics *g = Graphics(ctx);
  // Without graphics there is nothing to wait for, and TRUE lets the script go on instead of
  // hanging.
  return !g || FrontierParticleSystem_NoActiveEmitters(g->particles);
}

// The encounter effect was given the address of this register and sets it to 1 when it is over.
BOOL WaitForFrontierBrainEncounterEffectFinished(FrontierScriptContext *ctx) { return ctx->registers[0] == 1; }

BOOL WaitForScreenShake(FrontierScriptContext *ctx) {
  FrontierGraphics *g = Graphics(ctx);
  // The shake task clears its block as it ends, so a null task means it has finished or was not
  // started.
  return !g || !g->shake.task;
}

BOOL WaitForWindowMask(FrontierScriptContext *ctx) {
  FrontierGraphics *g = Graphics(ctx);
  return !g || !g->windowMask.task;
}

}  // namespace

// Flips the shake to its opposite side on each run until its swings are used up. A swing lasts
// framesPerSwing + 1 runs and ends the shake once the count drops below 0: with 2 frames and 1
// swing, the count reaches 0 on run 3 and the shake ends on run 6.
void FrontierGraphics_ShakeTask(SysTask *task, void *param) {
  auto *shake = (FrontierShake *)param;
  shake->counter++;
  if (shake->counter > shake->framesPerSwing) {
    shake->counter = 0;
    shake->swingsLeft--;
  }
  if (shake->swingsLeft < 0) {
    // Clearing the block returns the offset to 0 and drops the task pointer that
    // WaitForScreenShake tests.
    std::memset(shake, 0, sizeof *shake);
    SysTask_Done(task);
    return;
  }
  shake->x = (s16)-shake->x;
  shake->y = (s16)-shake->y;
}

// Waits out its delay, changes the window once and ends. A delay of 3 means three idle runs and
// the change on the fourth; 0 acts on the first run.
void FrontierGraphics_WindowMaskTask(SysTask *task, void *param) {
  auto *mask = (FrontierWindowMask *)param;
  if (mask->delay > 0) {
    mask->delay--;
    return;
  }
  if (mask->enable == 1) {
    // The planes and bounds are set before the window is made visible, so it does not appear with
    // earlier settings.
    SetHardwareWindowMaskInsidePlane(0x0F, TRUE, 0, 0);
    SetHardwareWindowMaskOutsidePlane(0x1F, TRUE, 0);
    SetHardwareWindowDimensions(mask->left, mask->top, mask->right, mask->bottom, 0, 0);
    SetVisibleHardwareWindows(1, 0);
  } else {
    ResetVisibleHardwareWindows(0);
  }
  // Drops the task pointer, which releases a script paused in WaitForWindowMask.
  std::memset(mask, 0, sizeof *mask);
  SysTask_Done(task);
}

// Starts a battle transition and pauses the script on it. It returns TRUE only after pausing; an
// overrun, an unknown kind or a failed allocation returns FALSE and leaves no transition behind.
BOOL FrontierScrCmd_3F(FrontierScriptContext *ctx) {
  const u16 kind = FrontierScriptContext_GetVar(ctx);
  if (ctx->overrun) return FALSE;
  if (kind >= TRANSITION_KINDS) {
    // No such transition: it ends at once.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": frontier: battle transition %u past the last: none\n",
                 (unsigned)kind);
    return FALSE;
  }
  ctx->registers[0] = kind;
  Sound_SetSceneAndPlayBGM(SOUND_SCENE, TRANSITION_MUSIC, 1);
  auto *t = (FrontierTransition *)Heap_Alloc(TRANSITION_HEAP, sizeof(FrontierTransition));
  if (!t) return FALSE;
  std::memset(t, 0, sizeof *t);
  BattleFrontierApp *owner = ctx->manager->owner;
  t->graphics = Graphics(ctx);
  t->kind = kind;
  // Saved before the slot is overwritten, since StepBattleTransition needs the old pointer to
  // restore it.
  t->savedFacility = BattleFrontier_GetFacilityStruct(owner);
  BattleFrontier_SetFacilityStruct(owner, t);
  if (t->graphics && t->graphics->paletteData)
    PaletteData_FillBufferRange(t->graphics->paletteData, PLTTBUF_MAIN_BG, PLTTBUF_BOTH, 0, 0, 1);
  FrontierScriptContext_Pause(ctx, StepBattleTransition);
  return TRUE;
}

BOOL FrontierScrCmd_PlayFrontierBrainEncounterEffect(FrontierScriptContext *ctx) {
  const u16 champion = FrontierScriptContext_ReadHalfWord(ctx);
  if (ctx->overrun) return FALSE;
  FrontierGraphics *g = Graphics(ctx);
  // Cleared before the effect starts, because a 1 left over from an earlier command would end the
  // wait at once.
  ctx->registers[0] = 0;
  BattleFrontier_PlayFrontierBrainEncounterEffect(champion, g ? g->bgConfig : nullptr, nullptr, nullptr,
                                                  g ? g->paletteData : nullptr, &ctx->registers[0], 0, 0);
  Sound_SetSceneAndPlayBGM(SOUND_SCENE, BANNER_MUSIC, 1);
  FrontierScriptContext_Pause(ctx, WaitForFrontierBrainEncounterEffectFinished);
  return TRUE;
}

BOOL FrontierScrCmd_InitParticleSystem(FrontierScriptContext *ctx) {
  // Arguments are read in script order before anything is checked, so the script position moves
  // past them even when there are no graphics.
  const u16 slot = FrontierScriptContext_GetVar(ctx), member = FrontierScriptContext_GetVar(ctx);
  const u16 projection = FrontierScriptContext_GetVar(ctx);
  FrontierGraphics *g = Graphics(ctx);
  if (!ctx->overrun && g) FrontierParticleSystem_NewParticleSystem(g->particles, slot, member, projection);
  return FALSE;
}

BOOL FrontierScrCmd_FreeParticleSystem(FrontierScriptContext *ctx) {
  const u16 slot = FrontierScriptContext_GetVar(ctx);
  FrontierGraphics *g = Graphics(ctx);
  if (!ctx->overrun && g) FrontierParticleSystem_FreeParticleSystem(g->particles, slot);
  return FALSE;
}

BOOL FrontierScrCmd_CreateParticleSystemEmitter(FrontierScriptContext *ctx) {
  const u16 slot = FrontierScriptContext_GetVar(ctx), emitter = FrontierScriptContext_GetVar(ctx);
  FrontierGraphics *g = Graphics(ctx);
  if (ctx->overrun || !g) return FALSE;
  // An empty slot has its report and nothing to start.
  if (ParticleSystem *system = FrontierParticleSystem_GetParticleSystem(g->particles, slot))
    ParticleSystem_CreateEmitterWithCallback(system, emitter, nullptr, nullptr);
  return FALSE;
}

BOOL FrontierScrCmd_WaitForParticleSystemEmitters(FrontierScriptContext *ctx) {
  FrontierScriptContext_Pause(ctx, WaitForEmitters);
  return TRUE;
}

// Starts a screen shake without pausing; a script that wants to wait follows with
// FrontierScrCmd_4D. Frames and swings are narrowed to s8, so they should stay within 0 to 127.
BOOL FrontierScrCmd_4C(FrontierScriptContext *ctx) {
  const u16 x = FrontierScriptContext_GetVar(ctx), y = FrontierScriptContext_GetVar(ctx);
  const u16 frames = FrontierScriptContext_GetVar(ctx), swings = FrontierScriptContext_GetVar(ctx);
  FrontierGraphics *g = Graphics(ctx);
  if (ctx->overrun || !g) return FALSE;
  if (g->shake.task) {
    ErrorHandling_AssertFail();
    // Two tasks on the one shared block would flip the offset twice per frame and cancel out, so
    // the running one is stopped first.
    SysTask_Done(g->shake.task);
  }
  g->shake = {nullptr, (s16)x, (s16)y, 0, (s8)frames, (s8)swings};
  // The task works directly on the block inside the graphics record, so that record has to outlive
  // it.
  g->shake.task = SysTask_Start(FrontierGraphics_ShakeTask, &g->shake, SHAKE_PRIORITY);
  return FALSE;
}

BOOL FrontierScrCmd_4D(FrontierScriptContext *ctx) {
  FrontierScriptContext_Pause(ctx, WaitForScreenShake);
  return TRUE;
}

// Schedules a window change without pausing. The bounds are narrowed to u8, so 255 is the largest
// edge, and an enable value other than 1 hides the window.
BOOL FrontierScrCmd_4E(FrontierScriptContext *ctx) {
  const u16 left = FrontierScriptContext_GetVar(ctx), top = FrontierScriptContext_GetVar(ctx);
  const u16 right = FrontierScriptContext_GetVar(ctx), bottom = FrontierScriptContext_GetVar(ctx);
  const u16 delay = FrontierScriptContext_GetVar(ctx), enable = FrontierScriptContext_GetVar(ctx);
  FrontierGraphics *g = Graphics(ctx);
  if (ctx->overrun || !g) return FALSE;
  if (g->windowMask.task) {
    ErrorHandling_AssertFail();
    // The old task is ended before its block is overwritten, or both tasks would count down the
    // same delay.
    SysTask_Done(g->windowMask.task);
  }
  g->windowMask = {nullptr, (u8)left, (u8)top, (u8)right, (u8)bottom, (s16)delay, (s16)enable};
  g->windowMask.task = SysTask_Start(FrontierGraphics_WindowMaskTask, &g->windowMask, MASK_PRIORITY);
  return FALSE;
}

BOOL FrontierScrCmd_4F(FrontierScriptContext *ctx) {
  FrontierScriptContext_Pause(ctx, WaitForWindowMask);
  return TRUE;
}

}  // namespace QZ_NS
