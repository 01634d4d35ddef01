// The field fade event: quick fades move the blend brightness of the field
// planes (the message layer stays lit); the long ones use the sub screen's
// master brightness and, fading in, rebuild the field's 2D display first.
#include "m2/field_fade_event.h"

#include "gx/gx_disp.h"
#include "gx/gx_g2.h"

#include "m2/bg_sys.h"
#include "m2/brightness.h"
#include "m2/fade.h"
#include "m2/field_g3d.h"

namespace QZ_NS {

namespace {

enum : int {
  STEP_START = 0,
  STEP_OUT_BLACK = 1,
  STEP_IN_BLACK = 2,
  STEP_OUT_WHITE = 3,
  STEP_IN_WHITE = 4,
  STEP_WAIT = 5,
};

enum : s32 { BLACK = -16, NORMAL = 0, WHITE = 16, MASTER_FULL = 16 };

enum : u32 { LONG_OUT_FRAMES = 16, SHORT_OUT_FRAMES = 4, SHORT_IN_FRAMES = 6, MASTER_WAIT = 1 };

// A fade-in that starts from a screen the application left in its own
// state: the field's display set up again around the layers now shown.
void RebuildDisplay(Field *field) {
  const u32 layers = QJL_BGSysGetEnabledBGsA();
  FieldG2D_SetLCDConfig();
  QJL_BGSysSetEnabledBGsA(layers);
  FieldG2D_Prepare3DSurface(field);
}

void SetMasterBoth(s32 brightness) {
  GX_SetMasterBrightness(brightness);
  GXS_SetMasterBrightness(brightness);
}

// The controller forgets its state but leaves the registers: a long fade
// left the main screen's planes at -16 or 16 under the master brightness.
void ResetBlendBrightness() {
  BrightnessController_Reset(BRIGHT_BOTH);
  G2_BlendNone();
  G2S_BlendNone();
}

} // namespace

BOOL FieldFadeEvent_Callback(GameEvent *, int *step, void *data) {
  FieldFadeEventWork *w = (FieldFadeEventWork *)data;
  const bool isLong = w->variant == FIELD_FADE_LONG;
  switch (*step) {
  case STEP_START:
    switch (w->type) {
    case FIELD_FADE_OUT_BLACK: *step = STEP_OUT_BLACK; break;
    case FIELD_FADE_IN_BLACK:
      if (isLong) {
        SetMasterBoth(BLACK);
        RebuildDisplay(w->field);
      }
      *step = STEP_IN_BLACK;
      break;
    case FIELD_FADE_OUT_WHITE: *step = STEP_OUT_WHITE; break;
    case FIELD_FADE_IN_WHITE:
      if (isLong) {
        SetMasterBoth(WHITE);
        RebuildDisplay(w->field);
      }
      *step = STEP_IN_WHITE;
      break;
    default: break;
    }
    break;
  case STEP_OUT_BLACK:
    if (isLong) {
      BrightnessController_StartTransition(LONG_OUT_FRAMES, BLACK, NORMAL, FIELD_FADE_PLANES, BRIGHT_MAIN);
      QJL_FadeSet(FADE_SUB_BLACK, 0, MASTER_FULL, MASTER_WAIT);
    } else {
      BrightnessController_StartTransition(SHORT_OUT_FRAMES, BLACK, NORMAL, FIELD_FADE_PLANES, BRIGHT_BOTH);
    }
    *step = STEP_WAIT;
    break;
  case STEP_IN_BLACK:
    if (isLong) QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, MASTER_FULL, 0, MASTER_WAIT);
    else BrightnessController_StartTransition(SHORT_IN_FRAMES, NORMAL, BLACK, FIELD_FADE_PLANES, BRIGHT_BOTH);
    *step = STEP_WAIT;
    break;
  case STEP_OUT_WHITE:
    if (isLong) {
      BrightnessController_StartTransition(LONG_OUT_FRAMES, WHITE, NORMAL, FIELD_FADE_PLANES, BRIGHT_MAIN);
      QJL_FadeSet(FADE_SUB_WHITE, 0, MASTER_FULL, MASTER_WAIT);
    } else {
      BrightnessController_StartTransition(SHORT_OUT_FRAMES, WHITE, NORMAL, FIELD_FADE_PLANES, BRIGHT_MAIN);
      BrightnessController_StartTransition(SHORT_OUT_FRAMES, WHITE, NORMAL, FIELD_FADE_ALL_PLANES, BRIGHT_SUB);
    }
    *step = STEP_WAIT;
    break;
  case STEP_IN_WHITE:
    if (isLong) {
      QJL_FadeSet(FADE_MAIN_WHITE | FADE_SUB_WHITE, MASTER_FULL, 0, MASTER_WAIT);
    } else {
      BrightnessController_StartTransition(SHORT_IN_FRAMES, NORMAL, WHITE, FIELD_FADE_PLANES, BRIGHT_MAIN);
      BrightnessController_StartTransition(SHORT_IN_FRAMES, NORMAL, WHITE, FIELD_FADE_ALL_PLANES, BRIGHT_SUB);
    }
    *step = STEP_WAIT;
    break;
  case STEP_WAIT:
    if (!BrightnessController_IsTransitionComplete(BRIGHT_BOTH) || QJL_FadeIsRunning()) break;
    if (w->type == FIELD_FADE_IN_BLACK || w->type == FIELD_FADE_IN_WHITE) ResetBlendBrightness();
    return TRUE;
  default: break;
  }
  return FALSE;
}

} // namespace QZ_NS
