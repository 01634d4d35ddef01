// The field's display requests, applied at its vertical blank.
#include "m1/field_disp_control.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "m1/bg_sys.h"

namespace QZ_NS {

// The parameters go unused but keep the signature of the procedure table. As in the procedures
// below, `screenA` chooses between the main engine (G2) and the sub engine (G2S).
void FieldDispControlProc_ResetBrightness(const s32 *, BOOL screenA) {
  if (screenA) G2_BlendNone();
  else G2S_BlendNone();
}

// Expects the order FieldDispControl_ReqSetAlphaA and B post: both planes, then both coefficients.
void FieldDispControlProc_SetAlpha(const s32 *p, BOOL screenA) {
  if (screenA) G2_SetBlendAlpha((u32)p[0], (u32)p[1], (u32)p[2], (u32)p[3]);
  else G2S_SetBlendAlpha((u32)p[0], (u32)p[1], (u32)p[2], (u32)p[3]);
}

// The brightness is passed on signed, unlike the plane mask.
void FieldDispControlProc_SetBrightness(const s32 *p, BOOL screenA) {
  if (screenA) G2_SetBlendBrightness((u32)p[0], p[1]);
  else G2S_SetBlendBrightness((u32)p[0], p[1]);
}

void FieldDispControlProc_SetAll(const s32 *p, BOOL screenA) {
  if (screenA) G2_SetBlendBrightnessExt((u32)p[0], (u32)p[1], (u32)p[2], (u32)p[3], p[4]);
  else G2S_SetBlendBrightnessExt((u32)p[0], (u32)p[1], (u32)p[2], (u32)p[3], p[4]);
}

// The alpha register alone: coefficient 1 low, coefficient 2 high.
void FieldDispControlProc_AdjustAlpha(const s32 *p, BOOL screenA) {
  if (screenA) G2_ChangeBlendAlpha((u32)p[0], (u32)p[1]);
  else G2S_ChangeBlendAlpha((u32)p[0], (u32)p[1]);
}

void FieldDispControlProc_AdjustBrightness(const s32 *p, BOOL screenA) {
  if (screenA) G2_ChangeBlendBrightness(p[0]);
  else G2S_ChangeBlendBrightness(p[0]);
}

// Indexed by the posted operation id, so the order must follow the FIELD_DISP ids. The first and
// last entries have no procedure and are skipped by Apply.
QZ_MACHDATA static FieldDispControlProc FIELD_DISP_CONTROL_PROCS[FIELD_DISP_PROCS] = {
    nullptr,
    FieldDispControlProc_ResetBrightness,
    FieldDispControlProc_SetAlpha,
    FieldDispControlProc_SetBrightness,
    FieldDispControlProc_SetAll,
    FieldDispControlProc_AdjustAlpha,
    FieldDispControlProc_AdjustBrightness,
    nullptr,
};

namespace {

// Each screen holds a single request: a second one posted before the next update replaces the
// first, and parameters it doesn't use become 0.
void Post(u16 *operation, s32 *params, u32 id, s32 a, s32 b = 0, s32 c = 0, s32 d = 0, s32 e = 0) {
  *operation = (u16)id;
  params[0] = a, params[1] = b, params[2] = c, params[3] = d, params[4] = e;
}

// An id past the table or without a procedure does nothing. The operation is cleared in either
// case, so a request takes effect once.
void Apply(u16 *operation, const s32 *params, BOOL screenA) {
  if (*operation < FIELD_DISP_PROCS && FIELD_DISP_CONTROL_PROCS[*operation])
    FIELD_DISP_CONTROL_PROCS[*operation](params, screenA);
  *operation = FIELD_DISP_NONE;
}

}  // namespace

FieldDispControl *FieldDispControl_Create(HeapID heap) {
  auto *c = (FieldDispControl *)QJL_HeapAllocate(heap, sizeof(FieldDispControl), TRUE, __FILE_NAME__, __LINE__);
  // 0 is a real request, to switch a layer off, so an idle layer needs its own mark. A byte fill
  // is enough because each entry is a single byte.
  std::memset(c->layers, FIELD_DISP_NO_LAYER_REQUEST, sizeof c->layers);
  return c;
}

void FieldDispControl_Free(FieldDispControl *control) {
  if (control) QJL_HeapFree(control);
}

// Layers out of range are ignored, and the last request before the update wins.
void FieldDispControl_ReqSetBGEnabled(FieldDispControl *control, u32 layer, u32 on) {
  if (layer < FIELD_DISP_LAYERS) control->layers[layer] = (u8)on;
}

void FieldDispControl_ReqSetAlphaA(FieldDispControl *control, u32 plane1, u32 plane2, u32 ev1, u32 ev2) {
  Post(&control->operationA, control->paramsA, FIELD_DISP_SET_ALPHA, (s32)plane1, (s32)plane2, (s32)ev1, (s32)ev2);
}

void FieldDispControl_ReqSetAllA(FieldDispControl *control, u32 plane1, u32 plane2, u32 ev1, u32 ev2,
                                 s32 brightness) {
  Post(&control->operationA, control->paramsA, FIELD_DISP_SET_ALL, (s32)plane1, (s32)plane2, (s32)ev1, (s32)ev2,
       brightness);
}

// Here the coefficients are parameters 0 and 1, where the full alpha request has them at 2 and 3
// behind the planes.
void FieldDispControl_ReqAdjustAlphaA(FieldDispControl *control, u32 ev1, u32 ev2) {
  Post(&control->operationA, control->paramsA, FIELD_DISP_ADJUST_ALPHA, (s32)ev1, (s32)ev2);
}

void FieldDispControl_ReqSetAlphaB(FieldDispControl *control, u32 plane1, u32 plane2, u32 ev1, u32 ev2) {
  Post(&control->operationB, control->paramsB, FIELD_DISP_SET_ALPHA, (s32)plane1, (s32)plane2, (s32)ev1, (s32)ev2);
}

// The value is narrowed to a signed byte. A separate flag marks it as pending, since 0 is a valid
// brightness too.
void FieldDispControl_ReqSetMasterBrightnessB(FieldDispControl *control, s32 value) {
  control->brightnessB = (s8)value;
  control->brightnessBPending = 1;
}

// Applies what was requested since the last call and clears each request as it goes, so a call
// with nothing pending leaves the registers alone. Blending goes first, then the layers, then the
// master brightness of each screen.
void FieldDispControl_Update(FieldDispControl *control) {
  Apply(&control->operationA, control->paramsA, TRUE);
  Apply(&control->operationB, control->paramsB, FALSE);
  for (u32 layer = 0; layer < FIELD_DISP_LAYERS; layer++) {
    if (control->layers[layer] == FIELD_DISP_NO_LAYER_REQUEST) continue;
    QJL_BGSysSetBGEnabled((u8)layer, control->layers[layer]);
    control->layers[layer] = FIELD_DISP_NO_LAYER_REQUEST;
  }
  if (control->brightnessAPending) {
    GX_SetMasterBrightness(control->brightnessA);
    control->brightnessAPending = 0;
  }
  if (control->brightnessBPending) {
    GXS_SetMasterBrightness(control->brightnessB);
    control->brightnessBPending = 0;
  }
}

}  // namespace QZ_NS
