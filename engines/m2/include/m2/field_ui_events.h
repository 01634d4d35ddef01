// Small events between the field, its lower screen, applications and the
// communication layer: the hub switched off, the companion world's
// postman, the game manual, the return from a field menu and recovering
// from a communication error.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct Field;
struct GameData;
struct GameEvent;
struct GameSystem;
struct SomnarWorldSave;

GameEvent *EventHaloxShutdown_Create(GameSystem *system);

struct VswPostmanEntry {
  u16 item;
  u16 count;
};
// The slots whose items fit the bag; the caller frees the list.
VswPostmanEntry *VswPostman_CreateReceivableList(GameData *gd, HeapID heap, SomnarWorldSave *block, u32 *count);

GameEvent *EventGameManual_Create(GameSystem *system, u16 *result);

GameEvent *EventCommError_Create(GameSystem *system, Field *field);
int CommErrorProc_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int CommErrorProc_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int CommErrorProc_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

// What these events use of applications and the beacon search.
int Manual_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int Manual_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int Manual_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
void GameBeaconSearch_StartType35Wait(void *search);

} // namespace QZ_NS
