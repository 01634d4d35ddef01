// The Wi-Fi club's room: a small top-down map of the player and his friends.
#pragma once
#include "base/qz_types.h"
#include "m2/arc.h"
#include "m2/cl_act.h"
#include "m2/heap.h"
#include "m2/wf2dmap.h"
#include "m2/wf2dmap_draw.h"

namespace QZ_NS {

enum : u32 {
  WIFI_MCR_PEOPLE = 48,
  WIFI_MCR_COMMANDS = 128,
  WIFI_MCR_LAYOUTS = 4,
  WIFI_MCR_LAYOUT_CELLS = 32 * 32,  // the most cells a layout holds
  WIFI_MCR_PCS = 4,
  WIFI_MCR_PC_STEPS = 8,
  WIFI_MCR_SPIN_STEPS = 45,
};

// What a step of the room answers.
enum : u32 { WIFI_MCR_RET_NONE = 0, WIFI_MCR_RET_EXIT = 1, WIFI_MCR_RET_TALK = 2, WIFI_MCR_RET_PC = 3 };

// Cell values of the room's layouts.
enum : u32 {
  WIFI_MCR_CELL_PC = 2,
  WIFI_MCR_CELL_AREA0 = 3,
  WIFI_MCR_CELL_SEAT0 = 7,
  WIFI_MCR_CELL_EXIT = 15,
};

// Access kinds of a person.
enum : u8 {
  WIFI_MCR_ACCESS_PLAYER = 0,
  WIFI_MCR_ACCESS_ARRIVE = 1,
  WIFI_MCR_ACCESS_LEAVE = 2,
  WIFI_MCR_ACCESS_WALK = 3,
  WIFI_MCR_ACCESS_HOP = 4,
  WIFI_MCR_ACCESS_TALK = 5,
};

enum : u8 { WIFI_MCR_MOVE_WALK = 0, WIFI_MCR_MOVE_HOP = 1 };

struct WIFI_MCR_SYS;
struct WifiMcrMoveObj;
// A motion answers 1 when its person is to be removed.
typedef BOOL (*WifiMcrMoveFunc)(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p);
typedef void (*WifiMcrDrawFunc)(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p);

struct WifiMcrMoveObj {
  WF2DMAP_OBJWk *obj;  // none while the slot is free
  WF2DMAP_OBJDrawWk *draw;
  s16 count;
  u8 selectFriend;
  u8 moveKind;
  u8 accessKind;
  u8 savedAccessKind;
  WifiMcrMoveFunc move;
  WifiMcrMoveFunc savedMove;
  WifiMcrDrawFunc drawFunc;
};

struct WifiMcrPcAnm {
  void *plttFile;
  const u16 *colours;
  u32 colourCount;
  u8 freePhase;
  u8 freeBits;  // the PCs that blink freely
  s16 freeTimer;
  u8 running;
  u8 step;
  u8 pc;
  u8 nextReq;
  s16 stepTimer;
};

struct WIFI_MCR_SYS {
  u32 initFlag;
  HeapID heap;
  ClActUnit *unit;
  ClActRenderer *renderer;
  s32 cursorRes[3];  // characters, palette, cells and animations
  ClActor *exitCursor;
  ClActor *personCursor;
  u32 pause;
  WifiMcrMoveObj people[WIFI_MCR_PEOPLE];
  WifiMcrMoveObj *player;
  WifiMcrPcAnm pcAnm;
  WF2DMAP_MAPSys *map;
  WF2DMAP_OBJSys *objs;
  WF2DMAP_OBJDrawSys *objDraw;
  WF2DMAP_SCROLLSys scroll;
  WF2DMAP_SCRDrawSys *scrDraw;
  WF2DMAP_REQCMDQSys *reqQ;
};

void WIFI_MCR_Init(WIFI_MCR_SYS *sys, HeapID heap, QJL_ArcTool *arc, u32 playerChara, u32 slotCount, u32 arcId,
                   ClActUnit *unit, ClActRenderer *renderer);
void WIFI_MCR_Dest(WIFI_MCR_SYS *sys);
BOOL WIFI_MCR_GetInitFlag(const WIFI_MCR_SYS *sys);
void WIFI_MCR_PlayerMovePause(WIFI_MCR_SYS *sys, BOOL flag);
BOOL WIFI_MCR_PlayerMovePauseGet(const WIFI_MCR_SYS *sys);
WifiMcrMoveObj *WIFI_MCR_SetPlayer(WIFI_MCR_SYS *sys, u32 chara);
WifiMcrMoveObj *WIFI_MCR_SetNpc(WIFI_MCR_SYS *sys, u32 chara, u32 friendNo);
void WIFI_MCR_DelPeopleReq(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p);
void WIFI_MCR_DelPeople(WifiMcrMoveObj *p);
u32 WIFI_MCR_Main(WIFI_MCR_SYS *sys);
u32 WIFI_MCR_PlayerSelect(const WIFI_MCR_SYS *sys);
u32 WIFI_MCR_GetFriendNo(const WifiMcrMoveObj *p);
u32 WIFI_MCR_GetRetWay(const WifiMcrMoveObj *p);
void WIFI_MCR_NpcPauseOn(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p, u32 way);
void WIFI_MCR_NpcPauseOff(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p);
void WIFI_MCR_NpcMoveSet(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p, u32 moveKind);
void WIFI_MCR_CursorOn(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p);
void WIFI_MCR_CursorOff(WIFI_MCR_SYS *sys);
void WIFI_MCR_ShadowOn(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p);
u32 WIFI_MCR_GetPlayerOnMapParam(const WIFI_MCR_SYS *sys);
u32 WIFI_MCR_GetPlayerOnUnderMapParam(const WIFI_MCR_SYS *sys);
void WIFI_MCR_PCAnmStart(WIFI_MCR_SYS *sys);
void WIFI_MCR_PCAnmOff(WIFI_MCR_SYS *sys);
void WIFI_MCR_PCAnmMain(WIFI_MCR_SYS *sys);
u32 WIFI_MCR_MapSizeGet(u32 layout);
const s32 *WIFI_MCR_MapDataGet(u32 layout);

}  // namespace QZ_NS
