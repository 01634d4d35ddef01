// The field's display requests: one pending blend operation per screen, a
// show or hide per background layer and a master brightness per screen,
// applied once at the field's vertical blank so no register changes in the
// middle of a drawn frame.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 {
  FIELD_DISP_NONE = 0,
  FIELD_DISP_RESET_BRIGHTNESS = 1,
  FIELD_DISP_SET_ALPHA = 2,
  FIELD_DISP_SET_BRIGHTNESS = 3,
  FIELD_DISP_SET_ALL = 4,
  FIELD_DISP_ADJUST_ALPHA = 5,
  FIELD_DISP_ADJUST_BRIGHTNESS = 6,
  FIELD_DISP_PROCS = 8,
  FIELD_DISP_PARAMS = 5,
  FIELD_DISP_LAYERS = 8,
  FIELD_DISP_NO_LAYER_REQUEST = 255,
};

struct FieldDispControl {
  u16 operationA, operationB;
  s32 paramsA[FIELD_DISP_PARAMS], paramsB[FIELD_DISP_PARAMS];
  u8 layers[FIELD_DISP_LAYERS];  // 0 or 1 to apply, 255 no change
  u8 brightnessAPending, brightnessBPending;
  s8 brightnessA, brightnessB;
};

// Each takes the operation's parameters and 1 for screen A, 0 for B.
typedef void (*FieldDispControlProc)(const s32 *params, BOOL screenA);
void FieldDispControlProc_ResetBrightness(const s32 *params, BOOL screenA);
void FieldDispControlProc_SetAlpha(const s32 *params, BOOL screenA);
void FieldDispControlProc_SetBrightness(const s32 *params, BOOL screenA);
void FieldDispControlProc_SetAll(const s32 *params, BOOL screenA);
void FieldDispControlProc_AdjustAlpha(const s32 *params, BOOL screenA);
void FieldDispControlProc_AdjustBrightness(const s32 *params, BOOL screenA);

FieldDispControl *FieldDispControl_Create(HeapID heap);
void FieldDispControl_Free(FieldDispControl *control);
// A later request of a screen before the update replaces the earlier one.
void FieldDispControl_ReqSetBGEnabled(FieldDispControl *control, u32 layer, u32 on);
void FieldDispControl_ReqSetAlphaA(FieldDispControl *control, u32 plane1, u32 plane2, u32 ev1, u32 ev2);
void FieldDispControl_ReqSetAllA(FieldDispControl *control, u32 plane1, u32 plane2, u32 ev1, u32 ev2,
                                 s32 brightness);
void FieldDispControl_ReqAdjustAlphaA(FieldDispControl *control, u32 ev1, u32 ev2);
void FieldDispControl_ReqSetAlphaB(FieldDispControl *control, u32 plane1, u32 plane2, u32 ev1, u32 ev2);
void FieldDispControl_ReqSetMasterBrightnessB(FieldDispControl *control, s32 value);
// Applies and clears what is pending: A's operation, B's, the layers in
// order, then the brightnesses.
void FieldDispControl_Update(FieldDispControl *control);

}  // namespace QZ_NS
