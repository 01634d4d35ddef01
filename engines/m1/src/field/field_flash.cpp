// The field flash: four commands set the mask's size, one of them opening
// it over 15 frames; and the field fade task, which holds the field's fade
// flag while the screens fade so the script's fade wait can see it.
#include "m1/field_flash.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "m1/bg_sys.h"
#include "m1/fade.h"
#include "m1/field_g3d.h"
#include "m1/fieldmap.h"
#include "m1/snd.h"

namespace QZ_NS {

namespace {

// Runs the flash as a small state machine fed through a one-slot request. A requested command
// waits in the FieldFlash until FieldFlash_Update runs it, and that same update then steps the
// expansion. FieldFlash_Draw hands the current scale and alpha to the model code, where a scale of
// 0 draws nothing. The fade half is a separate two-step task: it starts a screen fade on its first
// call, then clears the field's fade flag and frees its own work once done.
enum : u32 {
  FADE_HEAP = 4,
  FADE_SLOW_SPEED = 4,
};

constexpr s32 kFadeDefaultSpeed = -1;

}  // namespace

// ---------------------------------------------------------------- the animation

void FieldFlashAnimation_Init(FieldFlashAnimation *anim) { std::memset(anim, 0, sizeof *anim); }
void FieldFlashAnimation_Reset(FieldFlashAnimation *anim) { std::memset(anim, 0, sizeof *anim); }

// Stores the start values and the distance to the end values, so each update works from the start
// and rounding does not build up from frame to frame.
void FieldFlashAnimation_Set(FieldFlashAnimation *anim, FX_fx32 startScale, FX_fx32 endScale, s32 startAlpha,
                             s32 endAlpha, u32 frames) {
  anim->scale = anim->startScale = startScale;
  anim->scaleDelta = endScale - startScale;
  anim->alpha = (u8)startAlpha;
  anim->startAlpha = (s16)startAlpha;
  anim->alphaDelta = (s16)((u8)endAlpha - startAlpha);
  anim->count = 0;
  anim->total = (u16)frames;
}

// Over no frames the end values hold at once.
BOOL FieldFlashAnimation_Update(FieldFlashAnimation *anim) {
  if (anim->total == 0) {
    anim->scale = anim->startScale + anim->scaleDelta;
    anim->alpha = (u8)(anim->startAlpha + anim->alphaDelta);
    return TRUE;
  }
  // The call that reaches the last frame still returns FALSE; TRUE comes one call later. With
  // total 15, calls 1 to 15 return FALSE and call 16 returns TRUE.
  if (anim->count >= anim->total) return TRUE;
  anim->count++;
  // total * 4096 is the frame count in fixed point. A scaleDelta of 4096 at frame 5 of 10 gives
  // FX_Div(20480, 40960) = 2048, half the way. The product is taken first, so scaleDelta * total
  // must fit in 32 bits.
  anim->scale = anim->startScale + FX_Div(anim->scaleDelta * anim->count, anim->total * 4096);
  anim->alpha = (u8)(anim->startAlpha + anim->alphaDelta * anim->count / anim->total);
  return FALSE;
}

void FieldFlashAnimation_SetScale(FieldFlashAnimation *anim, FX_fx32 scale) { anim->scale = scale; }
void FieldFlashAnimation_SetAlpha(FieldFlashAnimation *anim, u32 alpha) { anim->alpha = (u8)alpha; }
FX_fx32 FieldFlashAnimation_GetScale(const FieldFlashAnimation *anim) { return anim->scale; }
u32 FieldFlashAnimation_GetAlpha(const FieldFlashAnimation *anim) { return anim->alpha; }

// ---------------------------------------------------------------- the flash

namespace {

// Writes the shown values past the animation's start, delta and count. That holds because
// FieldFlash_Update steps the animation only in the expanding state.
void Show(FieldFlash *f, u16 state, FX_fx32 scale) {
  f->state = state;
  f->anim.scale = scale;
  f->anim.alpha = 31;
}

void FlashInit(FieldFlash *f) { Show(f, FIELD_FLASH_SMALL, FIELD_FLASH_SMALL_SCALE); }

// Both alphas are 31, so only the scale moves.
void FlashExpand(FieldFlash *f) {
  f->state = FIELD_FLASH_EXPANDING;
  FieldFlashAnimation_Set(&f->anim, FIELD_FLASH_SMALL_SCALE, FIELD_FLASH_EXPANDED_SCALE, 31, 31,
                          FIELD_FLASH_EXPAND_FRAMES);
  QJL_SndSEPlay(FIELD_FLASH_EXPAND_SE);
}

void FlashShowExpanded(FieldFlash *f) { Show(f, FIELD_FLASH_EXPANDED, FIELD_FLASH_EXPANDED_SCALE); }

void FlashHide(FieldFlash *f) {
  f->state = FIELD_FLASH_HIDDEN;
  f->anim.scale = 0;
}

typedef void (*FieldFlashCommand)(FieldFlash *);

}  // namespace

// The command number is the index, so the order here must follow the command values;
// FIELD_FLASH_CMD_NONE is both the table's length and the idle value.
QZ_MACHDATA static FieldFlashCommand FIELD_FLASH_COMMANDS[FIELD_FLASH_CMD_NONE] = {FlashInit, FlashExpand,
                                                                                  FlashShowExpanded, FlashHide};

FieldFlash *FieldFlash_Create(HeapID heap) {
  auto *f = (FieldFlash *)QJL_HeapAllocate(heap, sizeof(FieldFlash), TRUE, __FILE_NAME__, __LINE__);
  f->g3d = FieldFlashG3D_Create(heap);
  // Hidden state and the cleared scale agree, so nothing is drawn until a command has run.
  f->state = FIELD_FLASH_HIDDEN;
  f->command = FIELD_FLASH_CMD_NONE;
  FieldFlashAnimation_Init(&f->anim);
  return f;
}

void FieldFlash_Free(FieldFlash *flash) {
  if (!flash) return;
  FieldFlashAnimation_Reset(&flash->anim);
  FieldFlashG3D_Free(flash->g3d);
  QJL_HeapFree(flash);
}

// There is one slot, so a second request before the next update replaces the first.
void FieldFlash_RequestState(FieldFlash *flash, u32 command) { flash->command = (u16)command; }
u32 FieldFlash_GetState(FieldFlash *flash) { return flash->state; }

void FieldFlash_Update(FieldFlash *flash) {
  if (!flash) return;
  if (flash->command < FIELD_FLASH_CMD_NONE) FIELD_FLASH_COMMANDS[flash->command](flash);
  // Emptied after each update, so a command runs once and the expansion does not restart every
  // frame.
  flash->command = FIELD_FLASH_CMD_NONE;
  // Tested after the command, so the update that starts the expansion also takes its first step.
  if (flash->state == FIELD_FLASH_EXPANDING && FieldFlashAnimation_Update(&flash->anim))
    flash->state = FIELD_FLASH_EXPANDED;
}

void FieldFlash_Draw(FieldFlash *flash) {
  if (flash) FieldFlashG3D_Draw(flash->g3d, flash->anim.scale, flash->anim.alpha);
}

// ---------------------------------------------------------------- the fade task

void FieldFadeTCB_Start(GSYS *gsys, Field *field, u32 kind, u32 white, u32 noWait) {
  auto *w = (FieldFadeWork *)QJL_HeapAllocate(FADE_HEAP, sizeof(FieldFadeWork), TRUE, __FILE_NAME__, __LINE__);
  *w = {gsys, field, white, noWait, kind, 0};
  // With every task slot taken no fade runs, and the flag stays clear so
  // the script's fade wait does not hang on it.
  if (!QJL_TCBMgrAddTask(Field_GetTCBMgr(field), FieldFadeTCB_Callback, w, 0)) {
    std::fprintf(stderr, "qzport: field: no free task for the fade; it is left out\n");
    // No task took the work, so it is freed here; otherwise FieldFadeTCB_Callback frees it.
    QJL_HeapFree(w);
    return;
  }
  Field_SetFadeFlag(field, 1);
}

void FieldFadeTCB_Callback(QJL_TCB *task, void *work) {
  auto *w = (FieldFadeWork *)work;
  if (w->step == 0) {
    const s32 mask = w->white ? FADE_MAIN_WHITE | FADE_SUB_WHITE : FADE_MAIN_BLACK | FADE_SUB_BLACK;
    const s32 speed = w->kind == FIELD_FADE_IN || w->kind == FIELD_FADE_OUT ? (s32)FADE_SLOW_SPEED : kFadeDefaultSpeed;
    if (w->kind == FIELD_FADE_QUICK_IN || w->kind == FIELD_FADE_IN) {
      // The display set up again, with the layers that show now kept.
      const u8 shown = QJL_BGSysGetEnabledBGsA();
      FieldG2D_SetLCDConfig();
      QJL_BGSysSetEnabledBGsA(shown);
      FieldG2D_Prepare3DSurface(w->field);
      QJL_FadeSet(mask, 16, 0, speed);
    } else {
      // Any kind other than the two fade-in kinds lands here, running the level from 0 to 16
      // instead of 16 to 0.
      QJL_FadeSet(mask, 0, 16, speed);
    }
    w->step = 1;
    return;
  }
  // With noWait set, the flag clears on the second call even if the fade is still running.
  if (!w->noWait && QJL_FadeIsRunning()) return;
  // The flag goes first because w, which holds the field pointer, is freed below.
  Field_SetFadeFlag(w->field, 0);
  QJL_TCBRemove(task);
  QJL_HeapFree(w);
}

}  // namespace QZ_NS
