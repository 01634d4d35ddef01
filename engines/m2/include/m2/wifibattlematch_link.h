// The match system's link step: a dispatcher between the random match and
// the online competition, and the random match process with its tasks (mode
// menu, account and team checks, the rating record) that hand over to the
// search and come back after the battle.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/wifibattlematch_net.h"
#include "m2/wifibattlematch_sys.h"
#include "m2/wifibattlematch_util.h"
#include "m2/wifibattlematch_view.h"

namespace QZ_NS {

struct QJL_Font;
struct QJL_MsgData;
struct QJL_WordSet;
struct PrintQueue;

enum : u32 {
  WBM_LINK_OVERLAY = 262,
  WBM_LINK_RANDOM_HEAP = 87,
  WBM_LINK_RANDOM_HEAP_SIZE = 0x35000,
  WBM_LINK_MSG_FILE = 417,
  WBM_LINK_SUBTASK_RUNNING = 65535,
  WBM_LINK_SERVER_WAIT = 1800,
  WBM_LINK_FIRST_RATING = 1500,
};

// The link parameter's kinds and results, and the start types.
enum : u32 {
  WBM_LINK_KIND_RATING = 0,
  WBM_LINK_KIND_FREE = 1,
  WBM_LINK_KIND_QUIT = 3,
  WBM_LINK_RESULT_LOGOUT = 0,
  WBM_LINK_RESULT_FOUND = 1,
  WBM_LINK_RESULT_REPORTED = 2,
  WBM_LINK_RESULT_RELOGIN = 3,
  WBM_LINK_START_FIRST = 0,
  WBM_LINK_START_AFTER_BATTLE = 1,
  WBM_LINK_START_NO_BATTLE = 2,
  WBM_LINK_START_AFTER_SAVE = 3,
};

// The random match data's rows: free matches by rule, rating matches by rule + 5.
enum : u32 { WBM_RND_RATING_ROW = 5, WBM_RND_RATE = 0, WBM_RND_WIN = 1, WBM_RND_LOSE = 2 };

// Byte places in the server's rating record.
enum : u32 {
  WBM_RATING_AT_DISCONNECTS = 32,
  WBM_RATING_AT_LOSSES = 36,
  WBM_RATING_AT_WINS = 40,
  WBM_RATING_AT_REPORT_VALUE = 84,
  WBM_ACCOUNT_AT_EXISTS = 6,
};


struct WifiBattleMatchLinkRandomWork {
  WifiBattleMatchGraphic *graphic;
  WifiBattleMatchRes *res;
  QJL_Font *font;
  PrintQueue *printQueue;
  QJL_MsgData *msgData;
  QJL_WordSet *wordSet;
  WifiBattleMatchRankCard *rankCard;
  WifiBattleMatchPartnerCard *partnerCard;
  WifiBattleMatchLinkIcon *linkIcon;
  WifiBattleMatchMsgBox *msgBox;
  WifiBattleMatchMenu *menu;
  u32 menuKind;
  WifiBattleMatchNet *net;
  WifiBattleMatchTask *task;
  WifiBattleMatchTask *subTask;
  u32 subTaskResult;
  WifiBattleMatchLinkParam *param;
  WifiBattleMatchNetCheck check;
  u32 delay;
  u32 cancelState;
  u32 idle;
  u32 rankChanged;
  u32 reportRecorded;
  u32 reportPending;
  u32 reportStatus;
};
static_assert(sizeof(WifiBattleMatchNetCheck) == 156, "the team check's result record");

// ---- the link step's dispatcher and its two processes
int WifiBattleMatchLink_Init(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchLink_Main(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchLink_Exit(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchLink_RandomInit(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchLink_RandomMain(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchLink_RandomExit(QJL_Proc *proc, int *seq, void *param, void *work);
extern PROC_FUNCTIONS WIFIBATTLEMATCH_LINK_RANDOM_PROC_FUNCTIONS;
extern PROC_FUNCTIONS WIFIBATTLEMATCH_LINK_COMPETITION_PROC_FUNCTIONS;

// ---- records
void WifiBattleMatchLink_FillCondition(WifiBattleMatchCondition *condition, const WifiBattleMatchLinkRandomWork *work);
void WifiBattleMatchLink_FillRankData(WifiBattleMatchRankData *data, const WifiBattleMatchLinkRandomWork *work,
                                      u32 kind);
void WifiBattleMatchLink_FillOwnPlayer(WifiBattleMatchLinkPlayer *record, WifiBattleMatchLinkRandomWork *work);
void WifiBattleMatchLink_UpdatePlayerRecord(WifiBattleMatchLinkPlayer *record, WifiBattleMatchLinkRandomWork *work);
void WifiBattleMatchLink_AddMatchResult(void *rndMatch, u32 rule, u32 outcome);
BOOL WifiBattleMatchLink_UpdateRecord(void *rndMatch, u32 rule, WifiBattleMatchLinkRandomWork *work);
// True when the record's team signature is the server's over its party.
BOOL WifiBattleMatchLink_CheckSignature(const WifiBattleMatchLinkPlayer *record, HeapID heap);
// The rating record's rating, wins and losses of a rule.
u32 WifiBattleMatchLink_RecordRating(const void *ratingRecord, u32 rule);
u32 WifiBattleMatchLink_RecordWins(const void *ratingRecord, u32 rule);
u32 WifiBattleMatchLink_RecordLosses(const void *ratingRecord, u32 rule);

// ---- cards and menus
void WifiBattleMatchLink_CreateRankCard(WifiBattleMatchLinkRandomWork *work, u32 kind);
void WifiBattleMatchLink_ShowRankCard(WifiBattleMatchLinkRandomWork *work, u32 kind);
BOOL WifiBattleMatchLink_IsRankCardShown(WifiBattleMatchLinkRandomWork *work);
BOOL WifiBattleMatchLink_IsRankCardHidden(WifiBattleMatchLinkRandomWork *work);
void WifiBattleMatchLink_HideRankCard(WifiBattleMatchLinkRandomWork *work);
void WifiBattleMatchLink_DeleteRankCard(WifiBattleMatchLinkRandomWork *work);
void WifiBattleMatchLink_CreatePartnerCard(WifiBattleMatchLinkRandomWork *work, const WifiBattleMatchLinkPlayer *partner);
BOOL WifiBattleMatchLink_IsPartnerCardDone(WifiBattleMatchLinkRandomWork *work);
void WifiBattleMatchLink_DeletePartnerCard(WifiBattleMatchLinkRandomWork *work);
void WifiBattleMatchLink_CreateMenu(WifiBattleMatchLinkRandomWork *work, u32 kind);
s32 WifiBattleMatchLink_GetMenuSelection(WifiBattleMatchLinkRandomWork *work);
void WifiBattleMatchLink_DeleteMenu(WifiBattleMatchLinkRandomWork *work);

// ---- tasks
void WifiBattleMatchLink_StartSubTask(WifiBattleMatchLinkRandomWork *work, WifiBattleMatchTaskFunc task);
u32 WifiBattleMatchLink_UpdateSubTask(WifiBattleMatchLinkRandomWork *work);
// Prints a message; modes 1 and 2 wait for it and go on at the given sequence.
void WifiBattleMatchLink_PrintThen(WifiBattleMatchTask *task, WifiBattleMatchLinkRandomWork *work, u32 msgId, u32 mode,
                                   u32 nextSeq);
// The message wait's sequence every task shares.
enum : u32 { WBM_LINK_SEQ_MSG_WAIT = 0x100 };
BOOL WifiBattleMatchLink_MsgWait(WifiBattleMatchTask *task, u32 *seq, WifiBattleMatchLinkRandomWork *work);

void WifiBattleMatchLink_TaskStart(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskSelectMode(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskFreeStart(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskRatingStart(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskSignTeam(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskRatingConnect(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskEnd(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskRelogin(WifiBattleMatchTask *task, u32 *seq, void *work);

// ---- the search, report and continuation tasks
// The cancel question while searching: 0 none, 1 running, 2 searching on, 3 given up.
u32 WifiBattleMatchLink_UpdateCancel(WifiBattleMatchLinkRandomWork *work, BOOL allowed, BOOL mayFinish);
void WifiBattleMatchLink_ResetCancel(WifiBattleMatchLinkRandomWork *work);
void WifiBattleMatchLink_TaskFreeSearch(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskRatingSearch(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskRatingResult(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskFreeResult(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskRatingAfterBattle(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskFreeAfterBattle(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskRatingContinue(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskFreeContinue(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskRatingQuitConfirm(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskFreeQuitConfirm(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_TaskRatingQuitSave(WifiBattleMatchTask *task, u32 *seq, void *work);

} // namespace QZ_NS
