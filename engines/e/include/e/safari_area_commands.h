// The safari area's layouts swapped with a linked partner: the player's own
// area set is sent, the partner's becomes area set 1 with the partner's
// identity.
#pragma once
#include "base/qz_types.h"

#include "e/safari_zone.h"

namespace QZ_NS {

struct FieldSystem;
struct TaskManager;

enum : u32 { SAFARI_LINK_COMMAND = 22, SAFARI_AREA_SET_SIZE = 744 };

struct SafariLinkWork;
typedef void (*SafariLinkStep)(SafariLinkWork *work);
struct SafariLinkWork {
  SafariLinkStep step;
  SafariZone *safari;
  u8 received[2][SAFARI_AREA_SET_SIZE];
};

void SafariLink_StartAreaExchange(FieldSystem *fs);
BOOL Task_SafariLink(TaskManager *task);
void SafariLink_RecvAreaSet(u32 sender, u32 size, void *data, void *work);
u32 SafariLink_GetAreaSetSize(void);
void *SafariLink_GetRecvBuffer(u32 sender, void *work);
// Whether an area set from a peer holds only what a layout can: at most
// 30 objects an area, ids below 24, tiles inside the 32 x 32 block.
BOOL SafariLink_AreaSetIsSound(const SafariAreaSet *set);

} // namespace QZ_NS
