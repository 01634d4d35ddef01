// Action commands: short scripted motions an actor runs step by step over
// its frames, and the command-list task that feeds an actor a list of them.
#pragma once
#include "base/qz_types.h"
#include "m1/field_actor.h"
#include "m1/tcb.h"

namespace QZ_NS {

enum : u32 {
  ACMD_LIST_END = 254,
  ACMD_GAME_ROWS = 189,
  ACMD_PORT_FIRST = 192,
  ACMD_TABLE_ROWS = 220,
  ACMD_DIR_LUT_ROWS = 37,
  ACMD_HEIGHT_ENTRIES = 16,
  ACMD_HEIGHT_KINDS = 3,
  ACMD_FACE_UP = 0,
  ACMD_WALK_8 = 12,
  ACMD_WAIT_1 = 60,
};

struct AcmdListEntry {
  u16 id;
  u16 count;
};

struct FieldAcmdTCBWork {
  u32 state;
  u32 ended;
  u32 repeat;
  FldActor *actor;
  const AcmdListEntry *entry;
};

void FldAct_SetAcmd(FldActor *actor, u32 id);
void FldAct_SetLocalAcmd(FldActor *actor, u32 id);
BOOL IsAllActorAcmdFinished(FldActor *actor);
BOOL FldAct_CheckAcmdEnd(FldActor *actor);
BOOL FldAct_EndAcmd(FldActor *actor);
BOOL FldAct_ExecAcmd(FldActor *actor);
BOOL FieldAcmdTCB_RunCmds(FldActor *actor);
BOOL FieldAcmdTCB_Update(FldActor *actor);
BOOL FieldAcmdTCB_SetAcmdEnd(FldActor *actor);
u32 GetAcmdForDir(u32 dir, u32 id);
QJL_TCB *FieldAcmdTCB_Create(FldActor *actor, const AcmdListEntry *list);
BOOL FieldAcmdTCB_CheckEnded(QJL_TCB *task);
void FieldAcmdTCB_Remove(QJL_TCB *task);
void FieldAcmdTCB_Callback(QJL_TCB *task, void *work);

// The faster steps of the host's speed settings (1, 2 or 4), and the
// one-frame step the draw side shows.
u32 PortAcmd_Faster(u32 id, u32 setting);
u32 PortAcmd_FasterRail(u32 id, u32 setting);
u32 PortAcmd_GetGameAcmd(FldActor *actor);
BOOL PortAcmd_TakeStep1F(FldActor *actor);
extern FldActor *gPortStep1FActor;
extern u32 gPortStep1FAnim;
extern u32 gPortStep1FVBlank;
extern BOOL sPortStep1F;
extern FX_fx32 sPortUphill3F[3];
extern FX_fx32 sPortUphill2F[2];

// From the ROM: the height tables of jumps and hops, the per-frame distances
// of the walks by table, and each command's four directions.
extern FX_fx32 ACMD_HEIGHT_TABLES[ACMD_HEIGHT_KINDS][ACMD_HEIGHT_ENTRIES];
extern FX_fx32 ACMD_WALK_TABLE_3[3];
extern FX_fx32 ACMD_WALK_TABLE_6[6];
extern FX_fx32 ACMD_WALK_TABLE_7[7];
extern FX_fx32 ACMD_WALK_TABLE_12[12];
extern u32 ACMD_DIR_LUT[ACMD_DIR_LUT_ROWS][4];
extern char field_acmd_tcb_sFileName[32];

}  // namespace QZ_NS
