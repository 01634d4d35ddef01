// The plaza 2D map drawn: one sprite per map object, animated by its state
// and sorted by height; the scroll that follows one object; the room's
// background written into a 256 x 256 layer as the view crosses tiles.
#pragma once
#include "base/qz_types.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/wf2dmap.h"
#include "m2/wf_2dchar.h"

namespace QZ_NS {

enum : u32 { WF2DMAP_OBJDRAW_BGPRI = 2 };

struct WF2DMAP_OBJDrawWk {
  const WF2DMAP_OBJWk *obj;
  WF_2DCWk *chr;  // none while the work is free
  u16 lastSt;
  u16 lastWay;
  u16 keptFrame;
  u16 keptKind;
  u8 own;
  u8 updata;
};

struct WF2DMAP_OBJDrawSys {
  WF_2DCSys *chrSys;
  WF2DMAP_OBJDrawWk *works;
  u16 count;
  u8 bgPri;
  u8 drawType;
};

struct WF2DMAP_SCROLLSys {
  s16 top;
  s16 left;
};

// The 11 bytes of a room background's set-up.
struct WF2DMAP_SCRDrawData {
  u8 surface;  // 0 main screen, else sub
  u8 bgFrame;
  u8 colorMode;
  u8 scrBase;
  u8 charBase;
  u8 bgExtPltt;
  u8 priority;
  u8 mosaic;
  u8 arcId;
  u8 dataIdx;
  u8 lz;
};
static_assert(sizeof(WF2DMAP_SCRDrawData) == 11, "the set-up's bytes");

struct WF2DMAP_SCRDrawSys {
  ClActRenderer *renderer;
  void *scrFile;      // as read; none when unreadable
  const u8 *scrData;  // width and height in pixels, then the tile entries
  s32 surface;
  s32 bgFrame;
  s16 lastTx;
  s16 lastTy;
};

// ---- object sprites
WF2DMAP_OBJDrawSys *WF2DMAP_OBJDrawSysInit(ClActUnit *unit, u16 count, u32 ownChara, u32 moveType, u32 drawType,
                                           HeapID heap);
void WF2DMAP_OBJDrawSysUnionResSet(WF2DMAP_OBJDrawSys *sys, u32 moveType, HeapID heap);
void WF2DMAP_OBJDrawSysAllResDel(WF2DMAP_OBJDrawSys *sys);
void WF2DMAP_OBJDrawSysExit(WF2DMAP_OBJDrawSys *sys);
WF2DMAP_OBJDrawWk *WF2DMAP_OBJDrawWkNew(WF2DMAP_OBJDrawSys *sys, const WF2DMAP_OBJWk *obj, BOOL own, HeapID heap);
void WF2DMAP_OBJDrawWkDel(WF2DMAP_OBJDrawWk *wk);
void WF2DMAP_OBJDrawSysUpdata(WF2DMAP_OBJDrawSys *sys);
void WF2DMAP_OBJDrawWkUpdata(WF2DMAP_OBJDrawWk *wk);
void WF2DMAP_OBJDrawWkUpdataFlagSet(WF2DMAP_OBJDrawWk *wk, BOOL flag);
void WF2DMAP_OBJDrawWkSpinAnimeStart(WF2DMAP_OBJDrawWk *wk);
void WF2DMAP_OBJDrawWkSpinAnimeMain(WF2DMAP_OBJDrawWk *wk);
void WF2DMAP_OBJDrawWkSpinAnimeEnd(WF2DMAP_OBJDrawWk *wk);
void WF2DMAP_OBJDrawWkWaySet(WF2DMAP_OBJDrawWk *wk, u32 way);
void WF2DMAP_OBJDrawWkMatrixSet(WF2DMAP_OBJDrawWk *wk, WF2DMAP_Pos pos);
void WF2DMAP_OBJDrawWkShadowMatrixSet(WF2DMAP_OBJDrawWk *wk, WF2DMAP_Pos pos);
void WF2DMAP_OBJDrawWkDrawFlagSet(WF2DMAP_OBJDrawWk *wk, BOOL flag);
BOOL WF2DMAP_OBJDrawWkDrawFlagGet(const WF2DMAP_OBJDrawWk *wk);
void WF2DMAP_OBJDrawWkShadowDrawFlagSet(WF2DMAP_OBJDrawWk *wk, BOOL flag);
u32 WF2DMAP_OBJDrawWkDrawPriGet(const WF2DMAP_OBJDrawWk *wk);

// ---- scroll
void WF2DMAP_SCROLLSysDataInit(WF2DMAP_SCROLLSys *scroll);
void WF2DMAP_SCROLLSysDataSet(WF2DMAP_SCROLLSys *scroll, s16 top, s16 left);
s16 WF2DMAP_SCROLLSysTopGet(const WF2DMAP_SCROLLSys *scroll);
s16 WF2DMAP_SCROLLSysLeftGet(const WF2DMAP_SCROLLSys *scroll);
void WF2DMAP_SCRContSysMain(WF2DMAP_SCROLLSys *scroll, const WF2DMAP_OBJWk *obj);

// ---- background
WF2DMAP_SCRDrawSys *WF2DMAP_SCRDrawSysInit(ClActRenderer *renderer, const WF2DMAP_SCRDrawData *data, HeapID heap);
void WF2DMAP_SCRDrawSysMain(WF2DMAP_SCRDrawSys *sys, const WF2DMAP_SCROLLSys *scroll);
void WF2DMAP_SCRDrawSysExit(WF2DMAP_SCRDrawSys *sys);

}  // namespace QZ_NS
