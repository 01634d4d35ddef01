// What the player interacts with: the map object he faces and may talk
// to, the background event or wall sign on the faced tile, a sign object,
// and the coordinate event his tile triggers. Script ids, 0xFFFF for none.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BgEvent;
struct CoordEvent;
struct FieldSystem;
struct MapObject;

enum : u16 { BG_EVENT_NO_SCRIPT = 0xFFFF };
enum : u16 {
  BG_EVENT_TYPE_WALL_SIGN = 1,
  BG_EVENT_TYPE_HIDDEN_ITEM = 2,
};

int BgEvent_GetPlayerFacingPosition(FieldSystem *fieldSystem, int *x, int *z);
void FieldSystem_GetObjectInFront(FieldSystem *fieldSystem, MapObject **object);
BOOL FieldSystem_FindTalkableObjectInFront(FieldSystem *fieldSystem, MapObject **object);
u16 FieldEvent_GetInteractedBgEventScript(FieldSystem *fieldSystem, const BgEvent *events, u32 count);
BOOL BgEvent_IsHiddenItemAvailable(FieldSystem *fieldSystem, const BgEvent *event);
BOOL BgEvent_CheckPlayerFacingDirection(FieldSystem *fieldSystem, const BgEvent *event);
u16 FieldEvent_GetInteractedWallSignScript(FieldSystem *fieldSystem, const BgEvent *events, u32 count);
BOOL FieldSystem_IsFacingSignObject(FieldSystem *fieldSystem, MapObject **object);
u16 FieldEvent_GetTriggeredCoordEventScript(FieldSystem *fieldSystem, const CoordEvent *events, u32 count);

}  // namespace QZ_NS
