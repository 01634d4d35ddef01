// 3D on both screens at half rate, screen textures captured from the main
// screen, and the headless draw of an actor with a camera of its own.
#pragma once
#include "base/qz_types.h"
#include "gx/gx_g2.h"
#include "m1/g3d_sys.h"
#include "m1/heap.h"

namespace QZ_NS {

enum : u32 { QJL_G3D_DUAL_SPRITES = 12, QJL_G3D_CAPTURE_TEX_HEADER = 140 };

struct QJL_G3DDual3D {
  HeapID heapId;
  u32 renderDisp;  // 1 the lower screen, 0 the upper
  u32 needRender;
  GXOamAttr oam[QJL_G3D_DUAL_SPRITES];
};

void QJL_G3DDual3DInit(HeapID heapId);
void QJL_G3DDual3DFree(void);
u32 QJL_G3DDual3DGetRenderDisp(void);
void QJL_G3DDual3DRaiseNeedRenderFlag(void);
void QJL_G3DDual3DExecVBlank(void);

QJL_G3DRes *QJL_G3DScreenTexCreate(HeapID heapId, u32 slot);
void QJL_G3DScreenTexCapture(u32 slot, u32 destSlot);
void QJL_G3DAnmMdlDrawHeadless(QJL_G3DActor *actor);

} // namespace QZ_NS
