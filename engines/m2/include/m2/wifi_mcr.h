// The Wi-Fi club's room: a small top-down map of the player and his friends.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

// Keeps the club's room map behind one small record, which the club's work holds by value and each
// call here takes by pointer. Adding the player or a friend returns a pointer, and moving,
// shadowing or removing that person takes the same pointer back.
struct WIFI_MCR_SYS {
  u32 initFlag;
};

// ---- called by wifi_p2p_match_view
struct WifiMcrMoveObj;
struct QJL_ArcTool;
struct ClActUnit;
struct ClActRenderer;
void WIFI_MCR_Init(WIFI_MCR_SYS *sys, HeapID heap, QJL_ArcTool *arc, u32 appearance, u32 slotCount, u32 arcId,
                   ClActUnit *unit, ClActRenderer *renderer);
void WIFI_MCR_Dest(WIFI_MCR_SYS *sys);
BOOL WIFI_MCR_GetInitFlag(const WIFI_MCR_SYS *sys);
WifiMcrMoveObj *WIFI_MCR_SetPlayer(WIFI_MCR_SYS *sys, u32 appearance);
// The club keeps these pointers in an array of 33 with the player at 0.
WifiMcrMoveObj *WIFI_MCR_SetNpc(WIFI_MCR_SYS *sys, u32 appearance, u32 friendNo);
void WIFI_MCR_DelPeopleReq(WIFI_MCR_SYS *sys, WifiMcrMoveObj *person);
void WIFI_MCR_NpcMoveSet(WIFI_MCR_SYS *sys, WifiMcrMoveObj *person, u32 kind);
void WIFI_MCR_CursorOff(WIFI_MCR_SYS *sys);
void WIFI_MCR_ShadowOn(WIFI_MCR_SYS *sys, WifiMcrMoveObj *person);
u32 WIFI_MCR_GetPlayerOnMapParam(WIFI_MCR_SYS *sys);
u32 WIFI_MCR_GetPlayerOnUnderMapParam(WIFI_MCR_SYS *sys);

}  // namespace QZ_NS
