// The water moves the field's tasks carry out on the player: the surf
// start (a jump from the shore onto the surfing creature) and the
// waterfall. Scripts create them, poll their end flag and free them.
#pragma once
#include "base/qz_types.h"
#include "m1/field_player.h"
#include "m1/tcb.h"

namespace QZ_NS {

struct FieldSurfTCBWork {
  u16 seq;
  s16 wait;
  s16 end;
  u16 dir;
  s16 edgeJump;
  Field *field;
  FieldPlayer *player;
  FieldPlayerGrid *grid;
};

// The waterfall sequence's work: the climbing flag first, the three
// pointers near its end.
struct FieldWaterfallTCBWork {
  s16 climbing;
  s16 dir;
  u16 end;
  u8 sequence[58];
  FieldPlayer *player;
  Field *field;
  FieldPlayerGrid *grid;
};

QJL_TCB *FieldSurfTCB_Create(FieldPlayer *player, u32 dir, u32 tileAhead, HeapID heap);
void FieldSurfTCB_Callback(QJL_TCB *task, void *work);
BOOL FieldSurfTCB_CheckEnd(QJL_TCB *task);
void FieldSurfTCB_Free(QJL_TCB *task);
QJL_TCB *FieldWaterfallTCB_Create(FieldPlayer *player, u32 dir, u32 scriptValue, HeapID heap);
void FieldWaterfallTCB_Callback(QJL_TCB *task, void *work);
BOOL FieldWaterfallTCB_CheckEnd(QJL_TCB *task);
void FieldWaterfallTCB_Free(QJL_TCB *task);

// The encounter system's special encounter, for the surf start.
BOOL EncountState_CheckSpecialEncountPos(void *encountSystem, const u16 *gridPos);
void EncountSystem_NotifySpecialEncountEffect(void *encountSystem, u32 value);

}  // namespace QZ_NS
