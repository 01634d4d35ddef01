// The player's steps on the grid and on rails go through these hooks: the
// host's speed settings may pick a faster command, and the move log says
// what was given.
#pragma once
#include "base/qz_types.h"
#include "m1/field_actor.h"

namespace QZ_NS {

FldActor *PortPlayer_SetAcmd(FldActor *actor, u32 acmd, const char *callerName);
FldActor *PortPlayerRail_SetAcmd(FldActor *actor, u32 acmd, const char *callerName);

}  // namespace QZ_NS
