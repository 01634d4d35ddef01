// A save that two linked machines make together: the game data's save is
// stepped between timing numbers exchanged with the other machine, with a
// random wait before the last stage so the two final writes fall apart.
#pragma once
#include "base/qz_types.h"
#include "m1/heap.h"

namespace QZ_NS {

struct GameData;
struct NetSave;

using NetSaveCallback = void (*)(void *userData);
using NetSaveState = void (*)(NetSave *save);

struct NetSave {
  NetSaveCallback callback;
  void *userData;
  NetSaveState state;  // none when finished
  GameData *gameData;  // none once the save is complete
  s32 counter;
};

enum : u32 {
  NETSAVE_SYNC_START = 113,
  NETSAVE_SYNC_WRITTEN = 114,
  NETSAVE_SYNC_WAITED = 115,
  NETSAVE_SYNC_END = 116,
  NETSAVE_SYNC_TAG = 8,
  NETSAVE_WAIT_RANGE = 60,
};

NetSave *NetSave_Create(HeapID heap, GameData *gd);
NetSave *NetSave_CreateWithCallback(HeapID heap, GameData *gd, NetSaveCallback callback, void *userData);
// 1 once the save is over (or ended by a net error), 0 while it goes on.
BOOL NetSave_Update(NetSave *save);
void NetSave_Free(NetSave *save);
void NetSave_SetState(NetSave *save, NetSaveState state);

} // namespace QZ_NS
