// The title's save deletion and the debug start menu the continue can
// queue: two small processes of the start flow.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"

namespace QZ_NS {

enum : u32 {
  DELETE_SAVE_HEAP = 129,
  DELETE_SAVE_HEAP_SIZE = 0x30000,
  DEBUG_GAME_START_HEAP = 57,
  DEBUG_GAME_START_HEAP_SIZE = 0x80000,
  DEBUG_GAME_START_MSG_FILE = 363,
};

int DeleteSave_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int DeleteSave_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int DeleteSave_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

struct DebugGameStartWork;
int DebugGameStart_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int DebugGameStart_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int DebugGameStart_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
// What the tests read of a running debug menu.
u8 DebugGameStart_GetChoice(const DebugGameStartWork *w);
u32 DebugGameStart_GetQuestion(const DebugGameStartWork *w);
u16 DebugGameStart_GetCursorColour(const DebugGameStartWork *w);

} // namespace QZ_NS
