// The player's step hooks: the caller's own name says which of the host's
// walk, run and surf settings applies; only the player's steps and turns
// get faster.
#include "m1/field_player_grid.h"

#include <cstdio>
#include <cstring>

#include "base/options.h"
#include "host/frame_hooks.h"
#include "os/os_tick.h"

#include "m1/field_acmd.h"

namespace QZ_NS {

namespace {

bool In(u32 acmd, u32 first) { return acmd >= first && acmd < first + 4; }
bool Is(const char *name, const char *caller) { return caller && std::strcmp(name, caller) == 0; }

u32 FasterGrid(u32 acmd, const char *caller) {
  if (Is("FieldPlayerGrid_UpdateNormalMove", caller)) {
    if (In(acmd, 12) || In(acmd, 167)) return PortAcmd_Faster(acmd, (u32)PortMoveSpeed_Walk());
    if (In(acmd, 16) || In(acmd, 76) || In(acmd, 88) || In(acmd, 163))
      return PortAcmd_Faster(acmd, (u32)PortMoveSpeed_Run());
    return acmd;
  }
  if (Is("FieldPlayerGrid_UpdateNormalTurn", caller)) return PortAcmd_Faster(acmd, (u32)PortMoveSpeed_Walk());
  if (Is("FieldPlayerGrid_UpdateSurfMove", caller))
    return In(acmd, 16) ? PortAcmd_Faster(acmd, (u32)PortMoveSpeed_Surf()) : acmd;
  if (Is("FieldPlayerGrid_UpdateSurfTurn", caller)) return PortAcmd_Faster(acmd, (u32)PortMoveSpeed_Surf());
  return acmd;
}

u32 FasterRail(u32 acmd, const char *caller) {
  if (Is("FieldPlayerRail_StartNormalStep", caller)) {
    if (In(acmd, 12)) return PortAcmd_FasterRail(acmd, (u32)PortMoveSpeed_Walk());
    if (In(acmd, 88)) return PortAcmd_FasterRail(acmd, (u32)PortMoveSpeed_Run());
    return acmd;
  }
  if (Is("FieldPlayerRail_StartSurfStep", caller) && In(acmd, 16))
    return PortAcmd_FasterRail(acmd, (u32)PortMoveSpeed_Surf());
  return acmd;
}

} // namespace

FldActor *PortPlayer_SetAcmd(FldActor *actor, u32 acmd, const char *callerName) {
  acmd = FasterGrid(acmd, callerName);
  if (QzOptionText("QZPORT_MOVELOG"))
    std::fprintf(stderr, "qzport: move f%u %s 0x%02x gpos %d,%d y%d\n", (unsigned)OS_GetVBlankCount(),
                 callerName ? callerName : "", (unsigned)acmd, (int)GetGPosX(actor), (int)GetGPosZ(actor),
                 (int)(actor->wpos.y >> 12));
  FldAct_SetAcmd(actor, acmd);
  return actor;
}

FldActor *PortPlayerRail_SetAcmd(FldActor *actor, u32 acmd, const char *callerName) {
  acmd = FasterRail(acmd, callerName);
  if (QzOptionText("QZPORT_MOVELOG"))
    std::fprintf(stderr, "qzport: move f%u rail %s 0x%02x\n", (unsigned)OS_GetVBlankCount(),
                 callerName ? callerName : "", (unsigned)acmd);
  FldAct_SetAcmd(actor, acmd);
  return actor;
}

} // namespace QZ_NS
