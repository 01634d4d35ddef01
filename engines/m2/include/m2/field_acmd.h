// Action commands of field actors: the per-actor command protocol, the
// command-list task that feeds a list to one actor, the command rows, the
// lookup of a command for another direction, and the host's faster steps.
#pragma once
#include "base/qz_types.h"
#include "m2/fldeff_oneshot.h"

namespace QZ_NS {

struct FieldActor;
struct FldActSys;
struct QJL_TCB;
struct FldBillboardActorSys;

enum : u32 {
  ACMD_GAME_CODES = 193,   // 0-192
  ACMD_TABLE_SIZE = 224,   // with the host's 196-223
  ACMD_HOST_FIRST = 196,
  ACMD_HOST_CODES = 28,
  ACMD_NONE = 255,
  ACMD_END_OWNED = 253,    // ends a list the task frees
  ACMD_END = 254,          // ends a list the task leaves alone
  ACMD_DIR_ROWS = 37,
  ACMD_TCB_STATES = 6,
  ACMD_TCB_PRIORITY_BELOW = 2,
};

// One step of a command: TRUE lets the next step run in the same frame.
typedef BOOL (*AcmdStepFn)(FieldActor *actor);
// A command row: its steps, the last one FieldAcmdTCB_SetAcmdEnd.
typedef AcmdStepFn *AcmdRow;

struct AcmdEntry {
  u16 code;
  u16 repeat;
};

struct FieldAcmdTCB {
  u32 state;
  s32 ended;
  s32 repeat;
  FieldActor *actor;
  const AcmdEntry *current;
  void *owned;
  QJL_TCB *task;
};

// The game's rows and the host's (filled by the command table).
extern AcmdRow ACTOR_ACTION_COMMAND_TABLES[ACMD_GAME_CODES];
extern AcmdRow ACTOR_ACTION_COMMAND_TABLES_RAIL[ACMD_GAME_CODES];
extern AcmdRow PORT_ACMD_ROWS[ACMD_HOST_CODES];
extern AcmdRow PORT_RAIL_DASH_2F_ROWS[4];
// The families of four directions (the ROM's codes, up, down, left, right).
extern u32 *ACMD_DIR_LUT[ACMD_DIR_ROWS + 1];

// The fast-step record of the host's one-frame steps.
extern int sPortStep1F;
extern FieldActor *gPortStep1FActor;
extern s16 gPortStep1FAnim;
extern int gPortStep1FVBlank;

FieldAcmdTCB *FieldAcmdTCB_Create(FieldActor *actor, const void *commands);
BOOL FieldAcmdTCB_CheckEnded(FieldAcmdTCB *task);
void FieldAcmdTCB_Remove(FieldAcmdTCB *task);
void FieldAcmdTCB_RunCmds(FieldActor *actor);
BOOL FldAct_ExecAcmd(FieldActor *actor, u32 code, u32 step);
BOOL FieldAcmdTCB_Update(FieldActor *actor);
BOOL FieldAcmdTCB_SetAcmdEnd(FieldActor *actor);
u32 GetAcmdForDir(u32 direction, u32 code);
u32 PortAcmd_Faster(u32 code, int speed);
u32 PortAcmd_FasterRail(u32 code, int speed);
u32 PortAcmd_GetGameAcmd(FieldActor *actor);
BOOL PortAcmd_TakeStep1F(FieldActor *actor);
BOOL PortRail_Step1FNow(FieldActor *actor);
void PortAcmd_MarkStep1F(FieldActor *actor, s16 anim);
void FieldAcmdTCB_DeleteDrawSys(FldActSys *sys);
void FieldAcmdTCB_DrawIfInitialized(FieldActor *actor);
AcmdRow *PortAcmdTables(void);
AcmdRow *PortAcmdTablesRail(void);

// What the marks and the hiding place ask of the field's effects.
struct Field;
struct FieldEffects;
struct FldEffTask;
FieldEffects *Field_GetFieldEffects(Field *field);
void FieldEffects_DeleteObject(FldEffTask *effect);
FldEffTask *FieldActorMove_GetHideEffect(FieldActor *actor);
void FieldActorMove_SetHideEffect(FieldActor *actor, FldEffTask *effect);
void FieldActorMove_SetHideNoEffect(FieldActor *actor);

// What the animation commands ask of the billboards.
struct BillboardActorSys;
BillboardActorSys *FieldBillboardActor_GetBillboardActorSys(FldBillboardActorSys *manager);
BOOL RailActorAnim_CheckBillboardActorReady(FieldActor *actor);
void RailActorAnim_ResetBillboardActorAnime(FieldActor *actor);
BOOL RailActorAnim_GetBillboardActorAnimeTypeA(FieldActor *actor, u16 *animation, u16 *step);
BOOL RailActorAnim_GetBillboardActorAnimeTypeB(FieldActor *actor, u16 *animation, u16 *step);

// The drawing side torn down with the field.
void FldBillboardActor_Exit(FldActSys *sys);
void FieldActorG3DSystem_Delete(FldActSys *sys);

} // namespace QZ_NS
