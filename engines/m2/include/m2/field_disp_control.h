// The field's display requests: 2D blending per screen and background layer
// visibility, left by field code and applied at the next vertical blank.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Keeps display changes as data until they can be applied together. A request records a kind with
// its parameters for one screen, or whether one layer is shown, and FieldDispControl_Update later
// carries out what is pending, each blending kind having its own procedure. A screen has a single
// kind and parameter array, so it holds one blending request at a time.
enum : u32 {
  FIELD_DISP_PARAMS = 5,
  FIELD_DISP_LAYERS = 8,
  // Zero already stands for a hidden layer, so no request needs a value of its own; a zeroed
  // layers array would not mean idle.
  FIELD_DISP_NO_LAYER_REQUEST = 255,
  FIELD_DISP_NONE = 0,
  FIELD_DISP_RESET_BRIGHTNESS = 1,
  FIELD_DISP_SET_ALPHA = 2,
  FIELD_DISP_SET_BRIGHTNESS = 3,
  FIELD_DISP_SET_ALL = 4,
  FIELD_DISP_ADJUST_ALPHA = 5,
  FIELD_DISP_ADJUST_BRIGHTNESS = 6,
  FIELD_DISP_KINDS = 8,
};

struct FieldDispControl {
  u16 mainKind;
  u16 subKind;
  // Five words fit the longest request: planes1, planes2, ev1, ev2 and brightness. The signed
  // brightness travels as u32, so -4 is held as 0xFFFFFFFC.
  u32 mainParams[FIELD_DISP_PARAMS];
  u32 subParams[FIELD_DISP_PARAMS];
  u8 layers[FIELD_DISP_LAYERS];
};

typedef void (*FieldDispControlProc)(const u32 *params, BOOL mainScreen);

FieldDispControl *FieldDispControl_Create(HeapID heap);
void FieldDispControl_Free(FieldDispControl *control);
void FieldDispControl_ReqSetBGEnabled(FieldDispControl *control, u32 layer, BOOL shown);
void FieldDispControl_ReqSetAlphaA(FieldDispControl *control, u32 planes1, u32 planes2, u32 ev1, u32 ev2);
void FieldDispControl_ReqSetAllA(FieldDispControl *control, u32 planes1, u32 planes2, u32 ev1, u32 ev2,
                                 s32 brightness);
void FieldDispControl_ReqAdjustAlphaA(FieldDispControl *control, u32 ev1, u32 ev2);
void FieldDispControl_ReqSetAlphaB(FieldDispControl *control, u32 planes1, u32 planes2, u32 ev1, u32 ev2);
void FieldDispControl_Update(FieldDispControl *control);

void FieldDispControlProc_ResetBrightness(const u32 *params, BOOL mainScreen);
void FieldDispControlProc_SetAlpha(const u32 *params, BOOL mainScreen);
void FieldDispControlProc_SetBrightness(const u32 *params, BOOL mainScreen);
void FieldDispControlProc_SetAll(const u32 *params, BOOL mainScreen);
void FieldDispControlProc_AdjustAlpha(const u32 *params, BOOL mainScreen);
void FieldDispControlProc_AdjustBrightness(const u32 *params, BOOL mainScreen);

} // namespace QZ_NS
