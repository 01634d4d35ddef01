// The save question's display: three main-screen layers and the sub
// screen, one sprite unit and an empty 3D scene under its own camera.
#pragma once
#include "base/qz_types.h"
#include "m2/cl_act.h"
#include "m2/g3d_camera.h"
#include "m2/heap.h"
#include "m2/tcb.h"

namespace QZ_NS {

enum : u32 { BTL_REC_SEL_BG_LAYERS = 3, BTL_REC_SEL_TEXT_WINDOWS = 4 };

struct BtlRecSelGraphic {
  ClActUnit *unit;
  QJL_G3DCamera *camera;
  QJL_TCB *vblank;
};

BtlRecSelGraphic *BtlRecSelGraphic_Create(u32 displayLayout, HeapID heap);
void BtlRecSelGraphic_Free(BtlRecSelGraphic *graphic);
void BtlRecSelGraphic_Update(BtlRecSelGraphic *graphic);
void BtlRecSelGraphic_Begin3D(BtlRecSelGraphic *graphic);
void BtlRecSelGraphic_End3D(BtlRecSelGraphic *graphic);
ClActUnit *BtlRecSelGraphic_GetClActUnit(BtlRecSelGraphic *graphic);

} // namespace QZ_NS
