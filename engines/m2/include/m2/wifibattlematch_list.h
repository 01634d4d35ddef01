// The match system's team list step: the party list and the status screen
// run in turn within the regulation's time limit.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"
#include "m2/vosk_list.h"
#include "m2/vstatus.h"
#include "m2/wifibattlematch_sys.h"

namespace QZ_NS {

struct WifiBattleMatchListWork {
  u32 state;
  VoskParty *party;
  VoskListParam list;
  VStatusParam status;
  u8 fraction;
  u32 lastVBlank;
  QJL_ProcMgr *mgr;
  WifiBattleMatchListParam param;
  u16 heap;
};
void WifiBattleMatchList_SetupVoskList(WifiBattleMatchListParam *param, WifiBattleMatchListWork *work,
                                       VoskListParam *list);
void WifiBattleMatchList_SetupStatus(WifiBattleMatchListParam *param, WifiBattleMatchListWork *work,
                                     VStatusParam *status);
int WifiBattleMatchList_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchList_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchList_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

} // namespace QZ_NS
