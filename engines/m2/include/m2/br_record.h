// The recorder's record view: one recording on an information page and a
// profile page, played from here, after a question and a save when a saved
// video is not yet secure, or fetched whole first when it was downloaded.
#pragma once
#include "base/qz_types.h"
#include "m2/br_main.h"
#include "m2/br_ball.h"
#include "m2/br_btn.h"
#include "m2/br_res.h"
#include "m2/br_sidebar.h"
#include "m2/br_util.h"
#include "m2/heap.h"
#include "m2/proc.h"

namespace QZ_NS {

struct BattleRecHeader;
struct BmpOam;
struct BrProcSys;
struct ClActor;
struct ClActUnit;
struct GameData;
struct PrintQueue;
struct QdzProfile;

enum : u32 {
  BR_RECORD_MODE_OWN = 0,
  BR_RECORD_MODE_SAVED = 1,  // 1-3
  BR_RECORD_MODE_LIST = 4,
  BR_RECORD_MODE_NUMBER = 5,
  BR_RECORD_ICONS = 12,
  BR_RECORD_INFO_WINS = 5,
  BR_RECORD_CONFIRM_ROWS = 4,
  BR_RECORD_SCREEN_VIDEO_SAVE = 10,
  BR_RECORD_DOWNLOAD_WAIT = 96,
};

struct BrRecordParam {
  u32 result;
  u32 secure;
  u32 mode;
  BrFade *fade;
  BrRes *res;
  BrProcSys *procSys;
  ClActUnit *cellUnit;
  u64 videoNumber;
  BrNet *net;
  GameData *gameData;
  u64 *playVideoNumber;
  BrData *data;
  u32 returned;
  BrRecordInfo *recInfo;
  u32 *replayFinished;
};

struct BrRecordWinRow {
  u8 x, y, width, height;
  u32 msgId;
};
static_assert(sizeof(BrRecordWinRow) == 8, "a window row");

struct BrRecordIconPos {
  s16 x, y;
};

struct BrRecordWork {
  BmpOam *bmpOam;
  PrintQueue *queue;
  BrSeq *seq;
  BrBallEff *ballEff[2];
  BrMsgWin *text;
  BrBtn *btn[2];
  BrMsgWin *msgWin[2];
  BrMsgWin *infoWin[BR_RECORD_INFO_WINS];
  BrProfile *profile;
  s32 iconPltt, iconCells;
  s32 iconChars[BR_RECORD_ICONS];
  ClActor *icon[BR_RECORD_ICONS];
  u32 page;
  HeapID heap;
  u16 secureStep;
  u16 secureWork;
  u32 counter;
  const QdzProfile *qdzProfile;
  const BattleRecHeader *header;
  u32 secure;
  u32 downloaded;
  BrRecordParam *param;
  u32 infoCreated, buttonsCreated, profileCreated, textCreated, confirmCreated;
  BrBallPos touch;  // the touch feedback's point
  BrBallPos busy;   // the busy animation's centre
};

extern PROC_FUNCTIONS BR_RECORD_PROC_FUNCTIONS;

BOOL BrRecord_IsSmallTeamMode(const BattleRecHeader *header);
BOOL BrRecord_IsCounterMode(const BattleRecHeader *header);
// The header's 12 slots as shown: within each group the slots holding a
// creature come first, in order; empty places are -1.
void BrRecord_IconPlaces(const BattleRecHeader *header, s32 places[BR_RECORD_ICONS]);

void BrRecord_SeqStart(BrSeq *seq, u32 *step, void *work);
void BrRecord_SeqFadeIn(BrSeq *seq, u32 *step, void *work);
void BrRecord_SeqMain(BrSeq *seq, u32 *step, void *work);
void BrRecord_SeqChangePage(BrSeq *seq, u32 *step, void *work);
void BrRecord_SeqFadeOut(BrSeq *seq, u32 *step, void *work);
void BrRecord_SeqEnd(BrSeq *seq, u32 *step, void *work);
void BrRecord_SeqDownloadOutline(BrSeq *seq, u32 *step, void *work);
void BrRecord_SeqDownloadPlay(BrSeq *seq, u32 *step, void *work);
void BrRecord_SeqConfirmPlay(BrSeq *seq, u32 *step, void *work);
void BrRecord_SeqSecureSave(BrSeq *seq, u32 *step, void *work);

}  // namespace QZ_NS
