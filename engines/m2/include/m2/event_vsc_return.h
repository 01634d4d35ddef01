// The invisible process after a forest catch: a caught creature is
// registered in the index, given the player's name and the place it was met,
// optionally nicknamed, and joins the party or a box; one that left is only
// marked as seen.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/voskzuv_registration.h"

namespace QZ_NS {

struct GameData;
struct PartyVsk;
struct QJL_StrBuf;
struct QJL_ProcMgr;
struct NameEntryParam;

enum : u32 {
  VSC_RETURN_HEAP = 139,
  VSC_RETURN_HEAP_SIZE = 4096,
  VSC_RETURN_NAME_CHARS = 32,
  VSC_RETURN_NICKNAME_CHARS = 10,
  VSC_RETURN_REGISTRATION_OVERLAY = 297,
  VSC_RETURN_NAME_ENTRY_OVERLAY = 280,
};

// The catching scene's outcome as the caller hands it.
enum : u32 { VSC_RETURN_NOTHING = 0, VSC_RETURN_CAUGHT = 1, VSC_RETURN_LEFT = 2 };

struct EventVscReturnParam {
  GameData *gameData;
  u32 outcome;
  PartyVsk *creature;
};

struct EventVscReturnWork {
  NameEntryParam *nameEntry;
  QJL_StrBuf *name;
  VoskzuvRegistParam registration;
  QJL_StrBuf *boxMessage;  // made only for a full party: the catch goes to a box
  u32 boxNumber;
  u16 heapId;
  QJL_ProcMgr *apps;
  u32 noRoom;  // party and boxes full: the catch is kept nowhere
};

EventVscReturnParam *EventVscReturn_CreateParam(GameData *gameData, u32 outcome, PartyVsk *creature, HeapID heap);
void EventVscReturn_FreeParam(EventVscReturnParam *param);

int EventVscReturn_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int EventVscReturn_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int EventVscReturn_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

extern PROC_FUNCTIONS EVENT_VSC_RETURN_PROC_FUNCTIONS;

// ---- the applications it queues
extern PROC_FUNCTIONS NAME_ENTRY_PROC_FUNCTIONS;

} // namespace QZ_NS
