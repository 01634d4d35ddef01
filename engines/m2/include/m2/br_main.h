// The battle recorder's main process: it alternates between the recorder's
// screens and the replay of a recorded battle.
#pragma once
#include "base/qz_types.h"
#include "m2/battle_rec.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/br_proc_sys.h"
#include "m2/qdz_profile.h"

namespace QZ_NS {

struct GameData;
struct QJL_StrBuf;

enum : u32 {
  BR_MAIN_HEAP = 89,
  BR_MAIN_ID_CORE = 0,
  BR_MAIN_ID_BATTLE = 1,
  BR_MAIN_HEAP_SIZE = 0x12000,
  BR_RECORDS = 4,
  BR_MODE_FIELD = 0,
  BR_RESULT_RELOGIN = 2,
};

// The caller's record: mode 0 from the field, 1 and 2 the online services.
struct BrMainParam {
  u32 mode;
  GameData *gameData;
  u32 loginResult;
  u32 result;
};

struct BrRecordInfo {
  u32 present[BR_RECORDS];
  QJL_StrBuf *name[BR_RECORDS];
  u32 sex[BR_RECORDS];
  u64 videoNumber[BR_RECORDS];
  u32 musicalPresent;
  u32 loaded;
};

struct BrBtnRecoveryEntry {
  u16 menuId;
  u16 btnIndex;
};
struct BrBtnRecovery {
  BrBtnRecoveryEntry data[BR_PROC_STACK_MAX];
  u32 count;
};

enum : u32 { BR_VIDEO_LIST_MAX = 30 };

// A downloaded video's outline: its uploader's profile and its header.
struct BrVideoOutline {
  QdzProfile profile;
  BattleRecHeader header;
};
static_assert(sizeof(BrVideoOutline) == 196, "a video outline");

struct BrVideoOutlineList {
  BrVideoOutline entries[BR_VIDEO_LIST_MAX];
  u8 secure[BR_VIDEO_LIST_MAX];  // the header's secure byte, or 1 after a replay to the end
  s32 count;
  s32 selected;
};

// What outlives every screen change and replay.
struct BrData {
  BrVideoOutlineList videoList;  // first
  u64 playVideoNumber;
  BrProcRecovery procRecovery;
  u32 recordKind;
  BrRecordInfo recInfo;
  BrBtnRecovery btnRecovery;
  u32 replayFinished;
  u16 rankPos[2];  // the ranking list's {scroll, cursor}
  u32 rankKind;
};

struct BrCoreParam {
  u32 playRequest;
  u32 returnedFromReplay;
  BrData *data;
  BrMainParam *mainParam;
};

typedef void *(*BrMainCreateFunc)(HeapID heap, void *work, u32 prevId);
typedef void (*BrMainFreeFunc)(void *param, void *work);

struct BrMainProcData {
  u32 ovl;
  const PROC_FUNCTIONS *proc;
  BrMainCreateFunc create;
  BrMainFreeFunc free;
};

struct BrMainProcSys {
  QJL_ProcMgr *procMgr;
  u32 seq;
  void *param;
  u16 heap;
  void *work;
  const BrMainProcData *table;
  u32 prevId, nextId, nowId;
};

struct BrMainWork {
  BrMainProcSys procSys;
  BrData data;
  BrMainParam *param;
};

extern PROC_FUNCTIONS BR_CORE_PROC_FUNCTIONS;

void BrMainProcSys_Init(BrMainProcSys *sys, const BrMainProcData *table, void *work, HeapID heap);
void BrMainProcSys_SetNext(BrMainProcSys *sys, u32 id);
BOOL BrMainProcSys_Main(BrMainProcSys *sys);
void BrMainProcSys_Exit(BrMainProcSys *sys);
void *BrMain_CoreCreateParam(HeapID heap, void *work, u32 prevId);
void BrMain_CoreFreeParam(void *param, void *work);
void *BrMain_BattleCreateParam(HeapID heap, void *work, u32 prevId);
void BrMain_BattleFreeParam(void *param, void *work);
// Reads the four stored records' summaries; with onlyIfNotLoaded set, a
// loaded summary stays as it is.
void BrCore_LoadRecordInfo(BrRecordInfo *info, BOOL onlyIfNotLoaded, GameData *gd, HeapID heap);
// The replay's music: the recorder plays only its own battle and win themes.
void BrMain_CheckBgm(u16 *battleBgm, u16 *winBgm);

}  // namespace QZ_NS
