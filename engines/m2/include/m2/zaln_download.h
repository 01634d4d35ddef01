// The world tournament download: a process that runs the online login, the
// download screen, the logout and the tournament download application one
// after another, and the check of the downloaded tournament file.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct GameData;
struct ZalnDownloadCall;

enum : u32 {
  ZALN_DOWNLOAD_HEAP = 162,
  ZALN_DOWNLOAD_HEAP_SIZE = 0x20000,
  ZALN_DOWNLOAD_BUFFER = 0xE000,
  ZALN_DOWNLOAD_FILE_SIZE = 55540,
  ZALN_DOWNLOAD_FILE_CRC_AT = 55536,
  ZALN_DOWNLOAD_STEPS = 4,
};

enum : s32 {
  ZALN_STEP_LOGIN = 0,
  ZALN_STEP_LOGOUT = 1,
  ZALN_STEP_DOWNLOAD = 2,
  ZALN_STEP_TOURNAMENTS = 3,
};

// The download step's result.
enum : s32 {
  ZALN_DOWNLOAD_RECEIVED = 0,
  ZALN_DOWNLOAD_CONNECTION_ERROR = 1,
  ZALN_DOWNLOAD_NOTHING_USABLE = 2,
};

struct ZalnDownloadWork;
using ZalnDownloadSetup = void *(*)(HeapID heap, ZalnDownloadWork *owner, s32 previous);
using ZalnDownloadFinish = void (*)(void *stepWork, ZalnDownloadWork *owner);

struct ZalnDownloadStep {
  u32 overlay;
  PROC_FUNCTIONS *procs;
  ZalnDownloadSetup setup;
  ZalnDownloadFinish finish;
};

struct ZalnDownloadSeq {
  QJL_ProcMgr *procMgr;
  u32 state;
  void *stepWork;
  HeapID heap;
  ZalnDownloadWork *owner;
  const ZalnDownloadStep *steps;
  s32 previous, next, current;
};

struct ZalnDownloadWork {
  ZalnDownloadSeq seq;
  ZalnDownloadCall *param;
  u8 *buffer;
  u32 error;
};

struct ZalnDownloadNetParam {
  GameData *gameData;
  u8 *buffer;
  s32 result;
};

void ZalnDownloadSeq_Init(ZalnDownloadSeq *seq, const ZalnDownloadStep *steps, ZalnDownloadWork *owner, HeapID heap);
void ZalnDownloadSeq_SetNext(ZalnDownloadSeq *seq, s32 step);
BOOL ZalnDownloadSeq_Update(ZalnDownloadSeq *seq);
void ZalnDownloadSeq_Free(ZalnDownloadSeq *seq);

BOOL ZalnDownloadTournament_IsForThisVersion(u32 kind);
BOOL ZalnDownloadTournament_IsChecksumValid(const u8 *record);
BOOL ZalnDownloadTournament_IsValid(const u8 *record);

extern PROC_FUNCTIONS ZALN_DOWNLOAD_NET_PROC_FUNCTIONS;

} // namespace QZ_NS
