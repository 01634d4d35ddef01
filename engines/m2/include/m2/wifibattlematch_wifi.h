// The online competition: the competition branch of the match system's link
// step. It checks the account, logs in, enters the player in the current
// competition, registers the battle box team, finds an opponent and reports
// each battle; the battle itself runs in the match system's chain between two
// runs of this process.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/proc.h"
#include "m2/regulation.h"
#include "m2/wifibattlematch_net.h"
#include "m2/wifibattlematch_sys.h"
#include "m2/wifibattlematch_util.h"
#include "m2/wifibattlematch_view.h"

namespace QZ_NS {

struct QJL_Font;
struct QJL_MsgData;
struct QJL_WordSet;
struct PrintQueue;
struct VoskParty;

// WBM_CUP_SUBTASK_RUNNING is a positive 65535, not -1, so no sub-task may use it as a result.
// WBM_CUP_SEQ_MSG_WAIT shares the number space of each task's own steps, so those steps have to
// stay clear of 0x100. The heap size, 0x30000, is 192 KiB.
enum : u32 {
  WBM_CUP_HEAP = 87,
  WBM_CUP_HEAP_SIZE = 0x30000,
  WBM_CUP_RECORD_ROW = 10,
  WBM_CUP_SERVER_WAIT = 1800,
  WBM_CUP_TEAM_READ_WAIT = 3600,
  WBM_CUP_FIRST_RATING = 1500,
  WBM_CUP_SUBTASK_RUNNING = 65535,
  WBM_CUP_SEQ_MSG_WAIT = 0x100,
};

// The competition entry's fields and the registration status values.
enum : u32 {
  // Field indexes and status values share one enum and overlap: WBM_CUP_FIELD_NUMBER and
  // WBM_CUP_REGISTERED are both 2, WBM_CUP_FIELD_START and WBM_CUP_RETIRED both 4. Mixing them up
  // compiles without complaint.
  WBM_CUP_FIELD_NUMBER = 2,
  WBM_CUP_FIELD_START = 4,
  WBM_CUP_FIELD_END = 7,
  WBM_CUP_FIELD_STATUS = 10,
  WBM_CUP_FIELD_COLOUR = 11,
  WBM_CUP_NOT_ENTERED = 0,
  WBM_CUP_ENTERED = 1,
  WBM_CUP_REGISTERED = 2,
  WBM_CUP_PERIOD_OVER = 3,
  WBM_CUP_RETIRED = 4,
  WBM_CUP_ENDED = 5,
};

// Byte places in the account values and in the own server record.
enum : u32 {
  // Offsets into two different buffers, so an ACCOUNT place must not be used on the record or the
  // reverse. The record's places from 4 to 20 are four bytes apart, one 32-bit value each: the
  // wins take bytes 8 to 11 and the losses start at 12. The team starts at 24, straight after the
  // last of these values.
  WBM_CUP_ACCOUNT_AT_NUMBER = 0,
  WBM_CUP_ACCOUNT_AT_RESET = 4,
  WBM_CUP_ACCOUNT_AT_STATUS = 5,
  WBM_CUP_ACCOUNT_AT_EXISTS = 6,
  WBM_CUP_RECORD_AT_KEY = 4,
  WBM_CUP_RECORD_AT_WINS = 8,
  WBM_CUP_RECORD_AT_LOSSES = 12,
  WBM_CUP_RECORD_AT_RATING = 16,
  WBM_CUP_RECORD_AT_REPORT_VALUE = 20,
  WBM_CUP_RECORD_AT_TEAM = 24,
};

// The menu kinds.
enum : u32 {
  // The values are written out, so WBM_CUP_MENU_KINDS does not grow by itself; a new kind needs
  // the count raised by hand.
  WBM_CUP_MENU_YESNO = 0,
  WBM_CUP_MENU_UNUSED = 1,
  WBM_CUP_MENU_REGISTER = 2,
  WBM_CUP_MENU_MAIN = 3,
  WBM_CUP_MENU_AFTER_BATTLE = 4,
  WBM_CUP_MENU_YESNO_NO = 5,
  WBM_CUP_MENU_KINDS = 6,
};

// Everything one run of the process holds. The screen objects are pointers with their own create
// and delete helpers below, while the network check and the downloaded entry are stored inside the
// work itself.
struct CompetitionWork {
  WifiBattleMatchGraphic *graphic;
  WifiBattleMatchRes *res;
  QJL_Font *font;
  QJL_Font *smallFont;
  PrintQueue *printQueue;
  QJL_MsgData *msgData;
  QJL_WordSet *wordSet;
  WifiBattleMatchCard *card;
  WifiBattleMatchPartnerCard *partnerCard;
  WifiBattleMatchTeamList *teamList;
  WifiBattleMatchLinkIcon *linkIcon;
  WifiBattleMatchMsgBox *msgBox;
  WifiBattleMatchMenu *menu;
  WifiBattleMatchNet *net;
  WifiBattleMatchTask *task;
  // Runs beside the main task: the main task starts it, then polls it from its own step until a
  // result comes back. There is one slot, so only one sub-task can be held at a time.
  WifiBattleMatchTask *subTask;
  // Compare with WBM_CUP_SUBTASK_RUNNING; a test for a negative value would take a running
  // sub-task for a finished one.
  s32 subTaskResult;
  WifiBattleMatchNetCheck check;
  u32 delay;
  u32 ownMismatch;
  u32 partnerMismatch;
  // The cancel question spans many frames, so its progress lives here between calls of the update
  // function.
  u32 cancelState;
  u32 idle;
  u32 reportSent;
  u32 reportStatus;
  VoskParty *spareParty;
  // Comes from outside this work. As the battle runs between two runs of the process, what must
  // last across it belongs behind this pointer, not in the fields here.
  WifiBattleMatchLinkParam *param;
  TournamentEntry *entry;
  // Held by value, so its storage lasts exactly as long as this work, whereas entry above is only
  // a pointer to a record.
  TournamentEntry download;
  u32 wasLocked;
};

// ---- the process
int WifiBattleMatchLink_CompetitionInit(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchLink_CompetitionMain(QJL_Proc *proc, int *seq, void *param, void *work);
int WifiBattleMatchLink_CompetitionExit(QJL_Proc *proc, int *seq, void *param, void *work);

// ---- shared helpers
void WifiBattleMatchLink_CompetitionFillCardData(CompetitionWork *work, WifiBattleMatchWifiCardData *data);
void WifiBattleMatchLink_CompetitionCreateCard(CompetitionWork *work);
void WifiBattleMatchLink_CompetitionSetCardPage(CompetitionWork *work, u32 page);
// Takes the work as non-const and sits on a slide that moves one step a call, so treat it as a
// step to poll once a frame, not as a free query.
BOOL WifiBattleMatchLink_CompetitionIsCardShown(CompetitionWork *work);
BOOL WifiBattleMatchLink_CompetitionIsCardHidden(CompetitionWork *work);
void WifiBattleMatchLink_CompetitionDeleteCard(CompetitionWork *work);
void WifiBattleMatchLink_CompetitionShowCard(CompetitionWork *work);
void WifiBattleMatchLink_CompetitionCreateTeamList(CompetitionWork *work);
BOOL WifiBattleMatchLink_CompetitionIsTeamListShown(CompetitionWork *work);
BOOL WifiBattleMatchLink_CompetitionIsTeamListHidden(CompetitionWork *work);
void WifiBattleMatchLink_CompetitionDeleteTeamList(CompetitionWork *work);
void WifiBattleMatchLink_CompetitionCreatePartnerCard(CompetitionWork *work, const WifiBattleMatchLinkPlayer *record);
BOOL WifiBattleMatchLink_CompetitionIsPartnerCardDone(CompetitionWork *work);
void WifiBattleMatchLink_CompetitionDeletePartnerCard(CompetitionWork *work);
// The kind must be below WBM_CUP_MENU_KINDS. There is a single menu pointer in the work, so delete
// the open menu before creating the next.
void WifiBattleMatchLink_CompetitionCreateMenu(CompetitionWork *work, u32 kind);
// The menu underneath gives -1 while it is open, unlike a sub-task, which signals running with
// 65535.
s32 WifiBattleMatchLink_CompetitionGetMenuSelection(CompetitionWork *work);
void WifiBattleMatchLink_CompetitionDeleteMenu(CompetitionWork *work);
// The function has the ordinary task signature, so a flow can serve as a sub-task without being
// rewritten.
void WifiBattleMatchLink_CompetitionStartSubTask(CompetitionWork *work, WifiBattleMatchTaskFunc task);
// Poll it each frame after starting a sub-task; WBM_CUP_SUBTASK_RUNNING means call again, other
// values are the result.
s32 WifiBattleMatchLink_CompetitionUpdateSubTask(CompetitionWork *work);
BOOL WifiBattleMatchLink_CompetitionUpdateRecord(CompetitionWork *work, const void *serverRecord);
void WifiBattleMatchLink_CompetitionFillPlayer(CompetitionWork *work, WifiBattleMatchLinkPlayer *own);
void WifiBattleMatchLink_CompetitionFillBattleBoxParty(CompetitionWork *work, WifiBattleMatchLinkPlayer *own);
BOOL WifiBattleMatchLink_CompetitionCompareParties(const VoskParty *a, const VoskParty *b);
BOOL WifiBattleMatchLink_CompetitionCheckSignature(const WifiBattleMatchLinkPlayer *record, const VoskParty *party,
                                                   HeapID heap);
// Puts the signature from the network check into a player record, so that a record sent out
// carries what WifiBattleMatchLink_CompetitionCheckSignature needs to test the party against.
void WifiBattleMatchLink_CompetitionCopySignature(WifiBattleMatchLinkPlayer *record,
                                                  const WifiBattleMatchNetCheck *check);
u32 WifiBattleMatchLink_PackBytes(u32 a, u32 b, u32 c);

// Prints a message; the task waits in its message state and goes on at nextSeq.
void WifiBattleMatchLink_CompetitionPrintThen(WifiBattleMatchTask *task, CompetitionWork *work, u32 msgId, u32 mode,
                                              u32 nextSeq);
// The other half of the print helper above: a task that prints with it must also call this, or it
// stays in the message state. A task has one returnSeq, so a second print before the first has
// finished replaces the step to go on at.
BOOL WifiBattleMatchLink_CompetitionMsgWait(WifiBattleMatchTask *task, u32 *seq, CompetitionWork *work);
// The status post: the flag byte, the new status and the own profile id.
void WifiBattleMatchLink_CompetitionStartPost(CompetitionWork *work, u32 flag, u32 status);
// The server's registration status and the local entry status.
u32 WifiBattleMatchLink_CompetitionServerStatus(const CompetitionWork *work);
// Kept apart from the server's status because the two can differ; compare both in terms of the
// WBM_CUP_NOT_ENTERED to WBM_CUP_ENDED values.
u32 WifiBattleMatchLink_CompetitionLocalStatus(CompetitionWork *work);
BOOL WifiBattleMatchLink_CompetitionBoxLocked(CompetitionWork *work);
void WifiBattleMatchLink_CompetitionSetBoxLock(CompetitionWork *work, BOOL locked);
// Reads a 32-bit value of the own server record.
u32 WifiBattleMatchLink_CompetitionRecordValue(const CompetitionWork *work, u32 at);

// ---- tasks
void WifiBattleMatchLink_CompetitionTaskStart(WifiBattleMatchTask *task, u32 *seq, void *work);
// The tasks in this group share the WifiBattleMatchTaskFunc signature, so the compiler cannot
// check what void *work points to; it has to be a CompetitionWork. Progress within a flow is kept
// in seq, as the function returns every frame.
void WifiBattleMatchLink_CompetitionTaskRelogin(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskEnd(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskAccount(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskEntry(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskRegister(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskCheckPeriod(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskSignTeam(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskUnregister(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskMenu(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskMatch(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskContinue(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskCancel(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskQuit(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskResult(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskAfterBattle(WifiBattleMatchTask *task, u32 *seq, void *work);
void WifiBattleMatchLink_CompetitionTaskLogout(WifiBattleMatchTask *task, u32 *seq, void *work);

// ---- the cancel question while searching: 0 idle, 1 open, 2 declined, 3 cancelled
u32 WifiBattleMatchLink_CompetitionUpdateCancel(CompetitionWork *work, BOOL allowed, BOOL maySend);
// Declined and cancelled are outcomes of one question, so clear them before a new search starts
// asking.
void WifiBattleMatchLink_CompetitionResetCancel(CompetitionWork *work);
// A received partner record made safe to show; the number of repairs.
u32 WifiBattleMatchLink_CompetitionRepairPartner(CompetitionWork *work, WifiBattleMatchLinkPlayer *partner);

} // namespace QZ_NS
