// Saving on two linked machines in lock step: every phase is fenced by a
// timing point, and a network error cancels the save until it is committed.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct GameData;
struct NetSave;

typedef void (*NetSaveCallback)(void *work);
typedef void (*NetSaveState)(NetSave *save);

struct NetSave {
  NetSaveState state;  // none: finished
  GameData *gameData;  // none once committed
  NetSaveCallback callback;
  void *callbackWork;
  s32 wait;
};

enum : u32 {
  NETSAVE_TIMING_START = 113,
  NETSAVE_TIMING_WRITTEN = 114,
  NETSAVE_TIMING_WAITED = 115,
  NETSAVE_TIMING_END = 116,
  NETSAVE_TIMING_PAIR = 8,
  NETSAVE_MAX_WAIT = 60,
};

NetSave *NetSave_Create(HeapID heap, GameData *gameData);
NetSave *NetSave_CreateWithCallback(HeapID heap, GameData *gameData, NetSaveCallback callback, void *callbackWork);
BOOL NetSave_Update(NetSave *netSave);
void NetSave_Free(NetSave *netSave);

} // namespace QZ_NS
