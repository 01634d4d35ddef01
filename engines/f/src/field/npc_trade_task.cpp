// A trade with a person in the world: the party already holds the
// person's creature before the scene starts; the scene only shows the
// exchange, from copies that outlive the slot's overwrite.
#include "f/npc_trade_task.h"

#include <cstring>

#include "f/field_system.h"
#include "f/field_task.h"
#include "f/field_transition.h"
#include "f/heap.h"
#include "f/voskel.h"

namespace QZ_NS {

void FieldTask_StartNPCTrade(FieldTask *task, NPCTrade *trade, s32 slot, u32 heapId) {
  NPCTradeEnv *env = (NPCTradeEnv *)Heap_Alloc(heapId, sizeof(NPCTradeEnv));
  std::memset(env, 0, sizeof *env);
  env->trade = trade;
  env->slot = slot;
  env->givenCopy = Voskel_New(heapId);
  env->receivedCopy = Voskel_New(heapId);
  FieldTask_InitCall(task, FieldTask_ProcessNPCTrade, env);
}

BOOL FieldTask_ProcessNPCTrade(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  NPCTradeEnv *env = (NPCTradeEnv *)FieldTask_GetEnv(task);
  switch (env->state) {
  case 0:
    NPCTrade_FillAnimationTemplate(fs, env->trade, env->slot, &env->scene, env->givenCopy, env->receivedCopy);
    NPCTrade_ReceiveVren(fs, env->trade, env->slot);
    break;
  case 1: FieldTransition_FadeOut(task); break;
  case 2: FieldTransition_FinishMap(task); break;
  case 3: FieldTask_RunApplication(task, &gTradeSequenceAppTemplate, &env->scene); break;
  case 4: FieldTransition_StartMap(task); break;
  case 5: FieldTransition_FadeIn(task); break;
  default:
    Heap_Free(env->givenCopy);
    Heap_Free(env->receivedCopy);
    Heap_Free(env);
    return TRUE;
  }
  env->state++;
  return FALSE;
}

}  // namespace QZ_NS
