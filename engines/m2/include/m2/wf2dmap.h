// The plaza's 2D map: a grid of collision and parameter cells, a table of
// objects that walk, run and turn one cell at a time, the judge that lets a
// requested move start, and the ring queue of requested moves.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// A pixel position packed into 32 bits: signed x in the low half, signed y
// in the high half.
typedef u32 WF2DMAP_Pos;

enum : u32 {
  WF2DMAP_WAY_UP = 0,
  WF2DMAP_WAY_DOWN = 1,
  WF2DMAP_WAY_LEFT = 2,
  WF2DMAP_WAY_RIGHT = 3,
  WF2DMAP_WAY_NUM = 4,
  WF2DMAP_GRID_SIZE = 16,  // pixels of a cell
};

// States and commands share one numbering.
enum : u32 {
  WF2DMAP_OBJST_NONE = 0,
  WF2DMAP_OBJST_TURN = 1,
  WF2DMAP_OBJST_WALK = 2,
  WF2DMAP_OBJST_RUN = 3,
  WF2DMAP_OBJST_BUSY = 4,
  WF2DMAP_OBJST_WALLWALK = 5,
  WF2DMAP_OBJST_SLOWWALK = 6,
  WF2DMAP_OBJST_WALK4 = 7,
  WF2DMAP_OBJST_STAYWALK2 = 8,
  WF2DMAP_OBJST_STAYWALK4 = 9,
  WF2DMAP_OBJST_STAYWALK8 = 10,
  WF2DMAP_OBJST_STAYWALK16 = 11,
  WF2DMAP_OBJST_NUM = 12,
};

// The data kinds of WF2DMAP_OBJWkDataGet/Set.
enum : u32 {
  WF2DMAP_OBJPM_X = 0,
  WF2DMAP_OBJPM_Y = 1,
  WF2DMAP_OBJPM_LX = 2,
  WF2DMAP_OBJPM_LY = 3,
  WF2DMAP_OBJPM_PLID = 4,
  WF2DMAP_OBJPM_ST = 5,
  WF2DMAP_OBJPM_WAY = 6,
  WF2DMAP_OBJPM_CHARA = 7,
  WF2DMAP_OBJPM_FRAME = 8,
  WF2DMAP_OBJPM_ENDFRAME = 9,
  WF2DMAP_OBJPM_STCOUNT = 10,
  WF2DMAP_OBJPM_NUM = 11,
};

// The judge turns a blocked walk into a walk in place only this many
// updates after the object's last command or state end.
enum : u32 { WF2DMAP_WALLWALK_AFTER = 8 };

struct WF2DMAP_MAPSys {
  u16 gridX;
  u16 gridY;
  s32 *cells;  // gridX * gridY, row by row
};

struct WF2DMAP_OBJWk {
  u32 inUse;
  s16 x, y;
  s16 lastX, lastY;
  u16 playid;
  u16 charaid;
  u16 frame;
  u16 endFrame;
  u8 way;
  u8 st;
  u16 stCount;
};

struct WF2DMAP_OBJSys {
  WF2DMAP_OBJWk *works;
  s32 count;
};

struct WF2DMAP_OBJData {
  s16 x, y;
  u16 playid;
  u16 st;
  u16 way;
  u16 charaid;
};

struct WF2DMAP_ReqCmd {
  u16 cmd;
  u8 way;
  u8 playid;
};
static_assert(sizeof(WF2DMAP_ReqCmd) == 4, "a request is one word");

struct WF2DMAP_ActCmd {
  WF2DMAP_Pos pos;
  u16 cmd;
  u8 way;
  u8 playid;
};

struct WF2DMAP_REQCMDQSys {
  u32 *slots;
  s32 count;  // capacity + 1
  u16 read;
  u16 write;
};

// ---- map
WF2DMAP_MAPSys *WF2DMAP_MAPSysInit(u16 gridX, u16 gridY, HeapID heap);
void WF2DMAP_MAPSysExit(WF2DMAP_MAPSys *map);
u16 WF2DMAP_MAPSysGridXGet(const WF2DMAP_MAPSys *map);
u16 WF2DMAP_MAPSysGridYGet(const WF2DMAP_MAPSys *map);
void WF2DMAP_MAPSysDataSet(WF2DMAP_MAPSys *map, const s32 *cells);
s32 WF2DMAP_MAPSysDataGet(const WF2DMAP_MAPSys *map, u16 x, u16 y);
u32 WF2DMAP_MAPSysHitGet(const WF2DMAP_MAPSys *map, u16 x, u16 y);
u32 WF2DMAP_MAPSysParamGet(const WF2DMAP_MAPSys *map, u16 x, u16 y);

// ---- objects
WF2DMAP_OBJSys *WF2DMAP_OBJSysInit(s32 count, HeapID heap);
void WF2DMAP_OBJSysExit(WF2DMAP_OBJSys *sys);
s32 WF2DMAP_OBJSysObjNumGet(const WF2DMAP_OBJSys *sys);
WF2DMAP_OBJWk *WF2DMAP_OBJWkNew(WF2DMAP_OBJSys *sys, const WF2DMAP_OBJData *data);
void WF2DMAP_OBJWkDel(WF2DMAP_OBJWk *wk);
WF2DMAP_OBJWk *WF2DMAP_OBJWkGet(WF2DMAP_OBJSys *sys, u16 playid);
const WF2DMAP_OBJWk *WF2DMAP_OBJWkConstGet(const WF2DMAP_OBJSys *sys, u16 playid);
WF2DMAP_OBJWk *WF2DMAP_OBJWkIdxGet(WF2DMAP_OBJSys *sys, u16 idx);
const WF2DMAP_OBJWk *WF2DMAP_OBJWkConstIdxGet(const WF2DMAP_OBJSys *sys, u16 idx);
s32 WF2DMAP_OBJWkDataGet(const WF2DMAP_OBJWk *wk, u32 kind);
void WF2DMAP_OBJWkDataSet(WF2DMAP_OBJWk *wk, u32 kind, s32 value);
WF2DMAP_Pos WF2DMAP_OBJWkMatrixGet(const WF2DMAP_OBJWk *wk);
void WF2DMAP_OBJWkMatrixSet(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos);
WF2DMAP_Pos WF2DMAP_OBJWkLastMatrixGet(const WF2DMAP_OBJWk *wk);
void WF2DMAP_OBJWkLastMatrixSet(WF2DMAP_OBJWk *wk, WF2DMAP_Pos pos);
WF2DMAP_Pos WF2DMAP_OBJWkFrameMatrixGet(const WF2DMAP_OBJWk *wk);
WF2DMAP_Pos WF2DMAP_OBJToolWayPosGet(WF2DMAP_Pos pos, u32 way);
u32 WF2DMAP_OBJToolRetWayGet(u32 way);
const WF2DMAP_OBJWk *WF2DMAP_OBJSysHitCheck(const WF2DMAP_OBJWk *wk, const WF2DMAP_OBJSys *sys, u32 way);
void WF2DMAP_OBJSysCmdSet(WF2DMAP_OBJSys *sys, const WF2DMAP_ActCmd *act);
void WF2DMAP_OBJSysMain(WF2DMAP_OBJSys *sys);

// ---- judge and request queue
BOOL WF2DMAP_JUDGESysCmdJudge(const WF2DMAP_MAPSys *map, const WF2DMAP_OBJSys *objs, const WF2DMAP_ReqCmd *req,
                              WF2DMAP_ActCmd *act);
WF2DMAP_REQCMDQSys *WF2DMAP_REQCMDQSysInit(s32 count, HeapID heap);
void WF2DMAP_REQCMDQSysExit(WF2DMAP_REQCMDQSys *q);
void WF2DMAP_REQCMDQSysCmdPush(WF2DMAP_REQCMDQSys *q, const WF2DMAP_ReqCmd *req);
BOOL WF2DMAP_REQCMDQSysCmdPop(WF2DMAP_REQCMDQSys *q, WF2DMAP_ReqCmd *out);

}  // namespace QZ_NS
