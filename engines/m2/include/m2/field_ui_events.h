// Small events between the field, its lower screen, applications and the
// communication layer: the hub switched off, the companion world's
// postman, the game manual, the return from a field menu and recovering
// from a communication error.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct MsgWin;

struct Field;
struct GameData;
struct GameEvent;
struct GameSystem;
struct SomnarWorldSave;
struct BeaconStatus;
struct QJL_StrBuf;
struct NameEntryParam;
struct TrainerGameInfo;

GameEvent *EventHaloxShutdown_Create(GameSystem *system);

// A phrase or name typed in the name entry application: the greeting (5),
// the thanks phrase (6), the beacon phrase (7 and 14) or the hub's name (15).
// The phrase input event's work.
struct PhraseInputWork {
  GameSystem *system;
  GameData *gd;
  TrainerGameInfo *card;
  u16 *haloxName;
  Field *field;
  u16 *result;
  NameEntryParam *param;
  s32 kind;
  HeapID heap;
};
GameEvent *EventPhraseInput_Create(GameSystem *system, Field *field, GameEvent *parent, s32 kind, u16 *result);
BOOL EventPhraseInput_Callback(GameEvent *event, int *state, void *work);
void EventPhraseInput_StoreResult(PhraseInputWork *work);
u32 PhraseInput_MaxLength(s32 kind);

struct VswPostmanEntry {
  u16 item;
  u16 count;
};
// The slots whose items fit the bag; the caller frees the list.
VswPostmanEntry *VswPostman_CreateReceivableList(GameData *gd, HeapID heap, SomnarWorldSave *block, u32 *count);
BOOL VswPostman_ListEvent(GameEvent *event, int *seq, void *work);
MsgWin *VswPostman_CreateListWin(Field *field, u32 entries, u32 lines);
void VswPostman_PrintListWin(MsgWin *window, const VswPostmanEntry *entries, u32 lines, HeapID heap);
void VswPostman_DeleteListWin(MsgWin *window);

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
int NameEntry_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work);
int NameEntry_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work);
int NameEntry_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work);
void GameBeaconSys_UpdateGreeting(GameData *gd);
void GameBeacon_BroadcastPhrase(const QJL_StrBuf *phrase, u32 kind);

} // namespace QZ_NS
