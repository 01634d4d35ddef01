// The battle subway's records viewer: the online rooms' leaders last
// received, ten to a page, with the chosen leader's details.
#pragma once
#include "base/qz_types.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BGWinFrame;
struct CursorMove;

enum : u32 {
  BSUBWAY_RECORDS_HEAP = 128,
  BSUBWAY_RECORDS_HEAP_SIZE = 131072,
  BSUBWAY_RECORDS_GFX_ARC = 196,
  BSUBWAY_RECORDS_MSG_ARC = 2,
  BSUBWAY_RECORDS_MSG_FILE = 68,
  BSUBWAY_RECORDS_PAGE_ROWS = 10,
  BSUBWAY_RECORDS_TEXT_WINDOWS = 8,
};

enum : s32 {
  BSUBWAY_RECORDS_FADE_IN,
  BSUBWAY_RECORDS_INPUT,
  BSUBWAY_RECORDS_WAIT_BACK,
  BSUBWAY_RECORDS_FADE_OUT,
  BSUBWAY_RECORDS_WAIT_FADE_OUT,
};

struct BSubwayRecordsWork;

// What the cases and the caller see of a running viewer.
s32 BSubwayRecords_GetState(const BSubwayRecordsWork *work);
u32 BSubwayRecords_GetPage(const BSubwayRecordsWork *work);
u32 BSubwayRecords_GetPageCount(const BSubwayRecordsWork *work);
u32 BSubwayRecords_GetLeaderCount(const BSubwayRecordsWork *work);
// The name frames of the page shown (bit n: frame n), and the arrows (bit 0
// left, bit 1 right).
u32 BSubwayRecords_GetShownFrames(const BSubwayRecordsWork *work);
u32 BSubwayRecords_GetShownArrows(const BSubwayRecordsWork *work);
// The record the details show, or -1 when they are empty.
s32 BSubwayRecords_GetShownRecord(const BSubwayRecordsWork *work);

int BSubwayRecords_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int BSubwayRecords_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int BSubwayRecords_Exit(QJL_Proc *proc, int *seq, void *param, void *work);

} // namespace QZ_NS
