// The medal information viewer: one trainer's favourite or latest medal on
// a page coloured by the medal rank, or the medals of the trainers in the
// received beacon log one after another.
#pragma once
#include "base/qz_types.h"

#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BeaconStatus;
struct GameData;
struct GameSystem;
struct QJL_StrBuf;
struct GameBeacon;
struct GameBeaconInfoTable;

enum : u32 {
  MEDALINFO_HEAP = 153,
  MEDALINFO_HEAP_SIZE = 0x21000,
  MEDALINFO_LOG_HEAP_SIZE = 0x31000,
  MEDALINFO_NO_MEDAL = 255,
  MEDALINFO_NAME_CHARS = 8,
  MEDALINFO_LOG_ROWS = 4,
  MEDALINFO_ICON_ARC = 235,
};

enum : s32 { MEDALINFO_MODE_PLAIN = 0, MEDALINFO_MODE_EXIT = 1, MEDALINFO_MODE_BROWSE = 2 };

// One medal handed in by the trainer card or the avenue command.
struct MedalInfoParam {
  s32 exitButton;
  u16 heap;
  QJL_StrBuf *name;
  u16 medal;
  u16 count;
  u8 rank;
  u8 year, month, day;
  s32 result;
};

// The beacon log's entry point: the chosen beacon and its row in the log.
struct MedalInfoLogParam {
  GameSystem *system;
  GameData *gameData;
  u8 index;
  u8 result;
  u8 row;
};

struct MedalInfoEntry {
  u16 medal;
  QJL_StrBuf *name;
  u16 count;
  u8 rank;
  u8 year, month, day;
  u16 logIndex;
};

struct MedalInfoViewerParam {
  u16 heapId;
  MedalInfoEntry *entries;
  s32 count;
  s32 start;
  s32 mode;
  s32 current;
};

struct MedalInfoViewerWork;

MedalInfoViewerWork *MedalInfoViewer_Create(MedalInfoViewerParam *param);
BOOL MedalInfoViewer_Main(MedalInfoViewerWork *viewer);
s32 MedalInfoViewer_Delete(MedalInfoViewerWork *viewer);

int MedalInfo_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int MedalInfoBeacon_MedalMain(QJL_Proc *proc, int *seq, void *param, void *work);
int MedalInfoBeacon_MedalExit(QJL_Proc *proc, int *seq, void *param, void *work);
int MedalInfoBeacon_LogInit(QJL_Proc *proc, int *seq, void *param, void *work);
int MedalInfoBeacon_LogMain(QJL_Proc *proc, int *seq, void *param, void *work);
int MedalInfoBeacon_LogExit(QJL_Proc *proc, int *seq, void *param, void *work);

// The log's list: the entries that received beacons give, and the start.
MedalInfoEntry *MedalInfoBeacon_LoadBeacons(GameData *gd, u32 selected, s32 *count, s32 *start, HeapID heap);
// The log's top after browsing: the current beacon kept on the shown page.
u32 MedalInfoBeacon_LogTop(u32 startLog, u32 currentLog, u32 row, u32 logCount, u32 oldTop);

extern PROC_FUNCTIONS MedalInfo_ProcFunctions;
extern PROC_FUNCTIONS MedalInfoBeacon_ProcFunctions;

// ---- the beacon log's services (the communication subsystem)
GameBeaconInfoTable *BeaconStatus_GetInfoTable(BeaconStatus *status);
void BeaconStatus_SetLogTop(BeaconStatus *status, u8 top);
GameBeacon *GameBeacon_Alloc(HeapID heap);
u32 GameBeaconInfoTable_GetCount(const GameBeaconInfoTable *table);
BOOL GameBeaconInfoTable_RingGet(const GameBeaconInfoTable *table, GameBeacon *beacon, u16 *time, u32 position);
BOOL GameBeacon_IsInvalid(const GameBeacon *beacon);
BOOL GameBeacon_IsGiftType(const GameBeacon *beacon);
u32 GameBeacon_GetVersion(const GameBeacon *beacon);
u32 GameBeacon_GetFavoriteMedal(const GameBeacon *beacon);
u32 GameBeacon_GetMedalCount(const GameBeacon *beacon);
void GameBeacon_GetName(const GameBeacon *beacon, QJL_StrBuf *buffer);

} // namespace QZ_NS
