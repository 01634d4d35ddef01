// The musical stage's acting process: the services its stage systems call.
#pragma once
#include "base/qz_types.h"
#include "m2/musical_system.h"

namespace QZ_NS {

struct StaActingWork;
struct StaActVoskWork;
struct StaActLightSlot;

StaActVoskWork *StaActing_GetVosk(StaActingWork *work, u8 pos);
StaActLightSlot *StaActing_GetLight(StaActingWork *work, u8 slot);
u16 StaActing_GetCurtainOffset(StaActingWork *work);
MusItemData *StaActing_GetItemData(StaActingWork *work);

} // namespace QZ_NS
