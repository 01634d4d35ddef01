// How many other trainers the player's creatures first came from: an event
// that walks the party, the box trays (two a frame) and the battle box.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct GameEvent;
struct VM;

enum : u32 { TRAINER_ID_LIST_MAX = 50 };

struct TrainerIdList {
  s32 count;
  u32 ids[TRAINER_ID_LIST_MAX];
};

struct CountTrainersEvent {
  u32 playerId;
  s32 nextTray;
  u16 *answer;
  TrainerIdList list;
};

// Each answers 1 when the id went into the list.
BOOL TrainerIdList_AddUniqueId(u32 id, TrainerIdList *list);
BOOL TrainerIdList_AddForeignId(u32 playerId, u32 id, TrainerIdList *list);
// Each answers how many ids it added.
u32 CountTrainersEvent_ScanParty(GameEvent *event, CountTrainersEvent *work);
u32 CountTrainersEvent_ScanBox(GameEvent *event, CountTrainersEvent *work, s32 tray);
u32 CountTrainersEvent_ScanBattleBox(GameEvent *event, CountTrainersEvent *work, u32 box);
int CountTrainersEvent_Callback(GameEvent *event, int *state, void *work);
// The script command: its operand is the variable receiving the count.
u32 Scrcmd_Enceff_StartCountOtherOtIdsTask(VM *vm, void *env);

}  // namespace QZ_NS
