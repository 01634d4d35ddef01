// The field's display requests, applied at the vertical blank so that the
// registers never change in the middle of a drawn frame.
#include "m2/field_disp_control.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "gx/gx_g2.h"

#include "m2/bg_sys.h"

namespace QZ_NS {

// Keeps at most one pending blend change per screen and one visibility value per layer, and
// carries them out together in FieldDispControl_Update. The request functions just store a kind
// and its parameters in the control; Update looks the kind up in a table of procs, which hand the
// parameters to the main or the sub screen's blend registers. A later blend request for the same
// screen replaces one still waiting, so requests do not add up.
void FieldDispControlProc_ResetBrightness(const u32 *, BOOL mainScreen) {
  if (mainScreen) G2_BlendNone();
  else G2S_BlendNone();
}

void FieldDispControlProc_SetAlpha(const u32 *p, BOOL mainScreen) {
  if (mainScreen) G2_SetBlendAlpha(p[0], p[1], p[2], p[3]);
  else G2S_SetBlendAlpha(p[0], p[1], p[2], p[3]);
}

void FieldDispControlProc_SetBrightness(const u32 *p, BOOL mainScreen) {
  if (mainScreen) G2_SetBlendBrightness(p[0], (s32)p[1]);
  else G2S_SetBlendBrightness(p[0], (s32)p[1]);
}

void FieldDispControlProc_SetAll(const u32 *p, BOOL mainScreen) {
  if (mainScreen) G2_SetBlendBrightnessExt(p[0], p[1], p[2], p[3], (s32)p[4]);
  else G2S_SetBlendBrightnessExt(p[0], p[1], p[2], p[3], (s32)p[4]);
}

void FieldDispControlProc_AdjustAlpha(const u32 *p, BOOL mainScreen) {
  if (mainScreen) G2_ChangeBlendAlpha(p[0], p[1]);
  else G2S_ChangeBlendAlpha(p[0], p[1]);
}

void FieldDispControlProc_AdjustBrightness(const u32 *p, BOOL mainScreen) {
  if (mainScreen) G2_ChangeBlendBrightness((s32)p[0]);
  else G2S_ChangeBlendBrightness((s32)p[0]);
}

// Indexed by request kind, so the order must match the FIELD_DISP constants. Apply skips the null
// entries at both ends.
QZ_MACHDATA static FieldDispControlProc FIELD_DISP_CONTROL_PROCS[FIELD_DISP_KINDS] = {
    nullptr,
    FieldDispControlProc_ResetBrightness,
    FieldDispControlProc_SetAlpha,
    FieldDispControlProc_SetBrightness,
    FieldDispControlProc_SetAll,
    FieldDispControlProc_AdjustAlpha,
    FieldDispControlProc_AdjustBrightness,
    nullptr,
};

FieldDispControl *FieldDispControl_Create(HeapID heap) {
  FieldDispControl *c = (FieldDispControl *)QJL_HeapAlloc(heap, sizeof(FieldDispControl), TRUE);
  // Zero would be a request to hide the layer, so the slots start at the marker that Update skips.
  std::memset(c->layers, FIELD_DISP_NO_LAYER_REQUEST, sizeof c->layers);
  return c;
}

void FieldDispControl_Free(FieldDispControl *control) { QJL_HeapFree(control); }

// A layer number out of range is ignored; of several requests for one layer, the last before
// Update wins.
void FieldDispControl_ReqSetBGEnabled(FieldDispControl *control, u32 layer, BOOL shown) {
  if (layer < FIELD_DISP_LAYERS) control->layers[layer] = (u8)shown;
}

// The caller's list must fit the parameter array; the longest here has five values.
static void Request(u16 *kind, u32 *params, u32 newKind, std::initializer_list<u32> values) {
  *kind = (u16)newKind;
  u32 i = 0;
  for (u32 v : values) params[i++] = v;
}

void FieldDispControl_ReqSetAlphaA(FieldDispControl *control, u32 planes1, u32 planes2, u32 ev1, u32 ev2) {
  Request(&control->mainKind, control->mainParams, FIELD_DISP_SET_ALPHA, {planes1, planes2, ev1, ev2});
}

void FieldDispControl_ReqSetAllA(FieldDispControl *control, u32 planes1, u32 planes2, u32 ev1, u32 ev2,
                                 s32 brightness) {
  // The brightness travels as u32 and is cast back to s32 in the proc, so -4 arrives as -4.
  Request(&control->mainKind, control->mainParams, FIELD_DISP_SET_ALL, {planes1, planes2, ev1, ev2, (u32)brightness});
}

// Shares the main screen's slot with the Set requests, so it replaces one still waiting, planes
// included.
void FieldDispControl_ReqAdjustAlphaA(FieldDispControl *control, u32 ev1, u32 ev2) {
  Request(&control->mainKind, control->mainParams, FIELD_DISP_ADJUST_ALPHA, {ev1, ev2});
}

void FieldDispControl_ReqSetAlphaB(FieldDispControl *control, u32 planes1, u32 planes2, u32 ev1, u32 ev2) {
  Request(&control->subKind, control->subParams, FIELD_DISP_SET_ALPHA, {planes1, planes2, ev1, ev2});
}

// Clearing the kind makes a request take effect once; the parameters stay behind unread.
static void Apply(u16 *kind, const u32 *params, BOOL mainScreen) {
  if (*kind < FIELD_DISP_KINDS && FIELD_DISP_CONTROL_PROCS[*kind]) {
    FIELD_DISP_CONTROL_PROCS[*kind](params, mainScreen);
    *kind = FIELD_DISP_NONE;
  }
}

void FieldDispControl_Update(FieldDispControl *control) {
  Apply(&control->mainKind, control->mainParams, TRUE);
  Apply(&control->subKind, control->subParams, FALSE);
  for (u32 layer = 0; layer < FIELD_DISP_LAYERS; layer++) {
    if (control->layers[layer] == FIELD_DISP_NO_LAYER_REQUEST) continue;
    QJL_BGSysSetBGEnabled(layer, control->layers[layer]);
    control->layers[layer] = FIELD_DISP_NO_LAYER_REQUEST;
  }
}

} // namespace QZ_NS
