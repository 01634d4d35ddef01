// The plaza's small top-down characters: the graphics of the 16 union
// appearances and the player's two, a shared shadow, and sprites of them
// with short pattern animations.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/cl_act.h"
#include "m2/heap.h"

namespace QZ_NS {

enum : u32 {
  WF_2DC_UNION_NUM = 16,
  WF_2DC_OWN_MALE = 16,
  WF_2DC_OWN_FEMALE = 17,
  WF_2DC_CHAR_NUM = 18,
  WF_2DC_OWN_ARC = 30,
  WF_2DC_UNION_ARC = 31,
};

// Pattern kinds.
enum : u32 {
  WF_2DC_ANM_WAY = 0,
  WF_2DC_ANM_ROTA = 1,
  WF_2DC_ANM_WALK = 2,
  WF_2DC_ANM_TURN = 3,
  WF_2DC_ANM_RUN = 4,
  WF_2DC_ANM_WALLWALK = 5,
  WF_2DC_ANM_SLOWWALK = 6,
  WF_2DC_ANM_HIGHWALK2 = 7,
  WF_2DC_ANM_HIGHWALK4 = 8,
  WF_2DC_ANM_NONE = 9,
  WF_2DC_ANM_NUM = 10,
};

// Move types: 1 starts a sprite at animation frame 6, 2 shows every map
// state with the facing pattern alone.
enum : u32 { WF_2DC_MOVETYPE_NORMAL = 0, WF_2DC_MOVETYPE_FRAME6 = 1, WF_2DC_MOVETYPE_WAYONLY = 2 };

enum : s32 { WF_2DC_RES_NONE = -1 };

struct WF_2DCRes {
  s32 origin;  // 0 own, 1 union
  s32 charRes;
  s32 plttRes;
  s32 drawType;
  s32 moveType;
};

struct WF_2DCWk {
  WF_2DCRes *res;
  ClActor *actor;
  ClActor *shadow;
  u32 patno;
  u32 way;
  s16 count;
};

struct WF_2DCSys {
  ClActUnit *unit;
  WF_2DCWk *works;
  s32 count;
  WF_2DCRes res[WF_2DC_CHAR_NUM];
  s32 anmRes[WF_2DC_CHAR_NUM];
  s32 shadowRes[3];  // characters, palette, cells and animations
  s32 shadowPri;
  s32 unionPltt;
  QJL_ArcTool *ownArc;
  QJL_ArcTool *unionArc;
};

struct WF_2DCAddData {
  s16 x, y;
  u16 pri;
  u16 bgPri;
};

WF_2DCSys *WF_2DC_SysInit(ClActUnit *unit, s32 count, HeapID heap);
void WF_2DC_SysExit(WF_2DCSys *sys);
void WF_2DC_ResSet(WF_2DCSys *sys, u32 kind, u32 drawType, u32 moveType, HeapID heap);
void WF_2DC_UnionResSet(WF_2DCSys *sys, u32 drawType, u32 moveType, u32 plttOffset, HeapID heap);
void WF_2DC_UnionResDel(WF_2DCSys *sys);
void WF_2DC_AllResDel(WF_2DCSys *sys);
void WF_2DC_ShadowResSet(WF_2DCSys *sys, u32 drawType, u32 shadowPri, HeapID heap);
void WF_2DC_ShadowResDel(WF_2DCSys *sys);
WF_2DCWk *WF_2DC_WkAdd(WF_2DCSys *sys, const WF_2DCAddData *add, u32 kind, HeapID heap);
void WF_2DC_WkDel(WF_2DCWk *wk);
void WF_2DC_WkMatrixSet(WF_2DCWk *wk, s16 x, s16 y);
void WF_2DC_WkShadowMatrixSet(WF_2DCWk *wk, s16 x, s16 y);
void WF_2DC_WkDrawPriSet(WF_2DCWk *wk, u32 pri);
u32 WF_2DC_WkDrawPriGet(const WF_2DCWk *wk);
void WF_2DC_WkDrawFlagSet(WF_2DCWk *wk, BOOL flag);
BOOL WF_2DC_WkDrawFlagGet(const WF_2DCWk *wk);
void WF_2DC_WkShadowDrawFlagSet(WF_2DCWk *wk, BOOL flag);
u32 WF_2DC_WkMoveTypeGet(const WF_2DCWk *wk);
u32 WF_2DC_WkAnmTypeGet(const WF_2DCWk *wk);
void WF_2DC_WkAnmFrameSet(WF_2DCWk *wk, u16 frame);
u16 WF_2DC_WkAnmFrameGet(const WF_2DCWk *wk);
void WF_2DC_WkPatAnmStart(WF_2DCWk *wk, u32 patno, u32 way);
void WF_2DC_WkPatAnmMain(WF_2DCWk *wk);

}  // namespace QZ_NS
