// The link step of the match system. Started from the field it runs the random
// match: the mode menu, the account and team checks with the server and the
// player's rating record, then the search; after a battle it is started again
// and goes on where the start type says. It never fights: it leaves a result
// in the link parameter and the match system runs the next steps.
#include "m2/wifibattlematch_link.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/assert.h"
#include "m2/battle_box.h"
#include "m2/event_irc.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/halox_save.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/qhttp_rap.h"
#include "m2/vsk.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/shortcut.h"
#include "m2/snd.h"
#include "m2/somnar_world.h"
#include "m2/wifi_list.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Runs the random match's menu, checks and record reading as a chain of tasks over one work block.
// The dispatcher picks a process by the start record's origin; the random process builds its
// screen and network layer, fades in, runs the main task once a frame until it ends, and fades
// out. A task is a step machine: it moves its own step number on, or hands over to another task
// function. The link parameter belongs to the caller and carries what must outlive this process,
// such as the kind, the records and the result. Tasks that end the chain delete the network layer
// first, so later code tests it for null.
enum : u32 {
  OVERLAY_A = 139,
  OVERLAY_B = 189,
  RES_BG_KIND = 2,
  FONT_ARC = 23,
  MSG_ARC = 2,
  WORDSET_SLOTS = 8,
  WORDSET_CHARS = 64,
  BOX_BG = 0,
  BOX_PALETTE = 15,
  BOX_FRAME_PALETTE = 14,
  BOX_FRAME_CHAR = 10,
  MENU_FRAME_PALETTE = 13,
  MENU_FRAME_CHAR = 1,
  FADE_BOTH = 3,
  // Menu kind 0 is the yes/no menu, so having no menu open needs a value of its own.
  NO_MENU = 0xFFFFFFFF,
  RULES = 5,
  // the match message file
  MSG_CHECKING = 24,
  MSG_SELECT_MODE = 25,
  MSG_FREE_START = 26,
  MSG_FREE = 27,
  MSG_RATING = 28,
  MSG_QUIT = 29,
  MSG_QUIT_ASK = 30,
  MSG_YES = 31,
  MSG_NO = 32,
  MSG_RATING_START = 41,
  MSG_NO_ACCOUNT = 55,
  MSG_TEAM_REFUSED = 120,
};

// RandomInit casts the raw match record to this type; a larger type would make the network layer
// write past the block.
static_assert(sizeof(WifiBattleMatchNetRecord) <= WBM_MATCH_RECORD_SIZE, "the match record holds the layer's record");

static WifiBattleMatchLinkRandomWork *W(void *work) { return (WifiBattleMatchLinkRandomWork *)work; }
static HeapID Heap() { return (HeapID)WBM_LINK_RANDOM_HEAP; }
static GameData *GD(const WifiBattleMatchLinkRandomWork *w) { return w->param->param->gameData; }
static u32 Rule(const WifiBattleMatchLinkRandomWork *w) { return w->param->param->rule; }

// ---------------------------------------------------------------- the dispatcher

QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_LINK_PROC_FUNCTIONS = {WifiBattleMatchLink_Init, WifiBattleMatchLink_Main,
                                                                  WifiBattleMatchLink_Exit};
QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_LINK_RANDOM_PROC_FUNCTIONS = {
    WifiBattleMatchLink_RandomInit, WifiBattleMatchLink_RandomMain, WifiBattleMatchLink_RandomExit};

// The process the start record's origin picks; none for another origin.
static PROC_FUNCTIONS *LinkTarget(void *param) {
  // The origin is read again on each call, so it must not change between Init and Exit; otherwise
  // one process's work would go to the other's functions.
  const u32 origin = ((WifiBattleMatchLinkParam *)param)->param->origin;
  if (origin == 1) return &WIFIBATTLEMATCH_LINK_RANDOM_PROC_FUNCTIONS;
  if (origin == 0) return &WIFIBATTLEMATCH_LINK_COMPETITION_PROC_FUNCTIONS;
  // Reached only with an origin of 2 or more, so the condition is false whenever it is tested.
  // Where the assert lets the code run on, the null return makes the callers pass through.
  QJL_ASSERT(origin <= 1);
  return nullptr;
}

// The overlay is loaded before the target's init and unloaded after its end, so it is in memory
// for the target's whole run.
int WifiBattleMatchLink_Init(QJL_Proc *proc, int *seq, void *param, void *work) {
  QJL_OvlLoad(WBM_LINK_OVERLAY);
  PROC_FUNCTIONS *f = LinkTarget(param);
  // Without a target the answer is 1, which is also what the random process returns when a stage
  // is finished.
  return f ? f->init(proc, seq, param, work) : 1;
}

int WifiBattleMatchLink_Main(QJL_Proc *proc, int *seq, void *param, void *work) {
  PROC_FUNCTIONS *f = LinkTarget(param);
  return f ? f->main(proc, seq, param, work) : 1;
}

int WifiBattleMatchLink_Exit(QJL_Proc *proc, int *seq, void *param, void *work) {
  PROC_FUNCTIONS *f = LinkTarget(param);
  // The result is kept in a local, because the sound stop and the unload must come after the
  // target's end and before the return.
  const int r = f ? f->end(proc, seq, param, work) : 1;
  QJL_SndStop();
  QJL_OvlUnload(WBM_LINK_OVERLAY);
  return r;
}

// ---------------------------------------------------------------- records

// The rating record keeps the rules in the order 1, 3, 4, 0, 2.
static u32 RecordSlot(u32 rule) {
  // Rule 4 gives slot 2, so its rating lies at byte 8 and its wins 16 bytes after the wins base.
  // An unknown rule shares slot 0 with rule 1 instead of reading outside the tables.
  switch (rule) {
  case 1: return 0;
  case 3: return 1;
  case 4: return 2;
  case 0: return 3;
  case 2: return 4;
  default: return 0;
  }
}
// Builds the value byte by byte, lowest first, so the offset needs no alignment: the bytes 10 27
// 00 00 in hex give 0x2710, which is 10000.
static u32 ReadU32(const void *block, u32 at) {
  const u8 *b = (const u8 *)block + at;
  return (u32)b[0] | (u32)b[1] << 8 | (u32)b[2] << 16 | (u32)b[3] << 24;
}

// The ratings are packed four bytes apart from the start of the block: rule 3 is slot 1 and is
// read at byte 4.
u32 WifiBattleMatchLink_RecordRating(const void *r, u32 rule) { return ReadU32(r, 4 * RecordSlot(rule)); }
// Wins lie eight bytes apart, not four: rule 0 is slot 3 and is read 24 bytes after the wins base.
// Losses use the same spacing from their own base.
u32 WifiBattleMatchLink_RecordWins(const void *r, u32 rule) { return ReadU32(r, WBM_RATING_AT_WINS + 8 * RecordSlot(rule)); }
u32 WifiBattleMatchLink_RecordLosses(const void *r, u32 rule) {
  return ReadU32(r, WBM_RATING_AT_LOSSES + 8 * RecordSlot(rule));
}

// Gathers what the matching compares from the server's rating record, not from the local counts.
// Both searches come through here by way of StartMatching, and neither uses a cup, so that id
// stays 0.
void WifiBattleMatchLink_FillCondition(WifiBattleMatchCondition *c, const WifiBattleMatchLinkRandomWork *w) {
  const void *r = w->param->ratingRecord;
  c->rating = (s32)WifiBattleMatchLink_RecordRating(r, Rule(w));
  c->disconnects = (s32)ReadU32(r, WBM_RATING_AT_DISCONNECTS);
  c->cupId = 0;
  u32 battles = 0;
  // Adds 2 * 5 = 10 words in a row from the losses base. With losses eight bytes apart, these are
  // the five loss counts and the word that follows each of them.
  for (u32 k = 0; k < 2 * RULES; k++) battles += ReadU32(r, WBM_RATING_AT_LOSSES + 4 * k);
  c->battles = (s32)battles;
}

// Turns the local counts into the figures of the player's own card. Kind 0 takes the rule's rating
// row, which lies WBM_RND_RATING_ROW rows further on, and other kinds take the plain row.
void WifiBattleMatchLink_FillRankData(WifiBattleMatchRankData *d, const WifiBattleMatchLinkRandomWork *w, u32 kind) {
  const void *rnd = w->param->rndMatch;
  const u32 rule = Rule(w);
  // Kinds other than 0 set no rating below, so their card gets the 0 written here.
  std::memset(d, 0, sizeof *d);
  d->rule = rule;
  d->trainerLook = GetGameDataPlayerInfo(GD(w))->unionView;
  const u32 row = kind == 0 ? rule + WBM_RND_RATING_ROW : rule;
  d->wins = (u16)RndMatchData_GetParam(rnd, row, WBM_RND_WIN);
  d->losses = (u16)RndMatchData_GetParam(rnd, row, WBM_RND_LOSE);
  // The sum is made in 32 bits, so two full counts of 65535 give 131070 and do not wrap.
  d->battles = (u32)d->wins + d->losses;
  if (kind == 0) {
    d->rating = RndMatchData_GetParam(rnd, row, WBM_RND_RATE);
    // The first rating stands in only while both numbers are 0. A stored rating of 0 with battles
    // behind it stays 0.
    if (d->rating == 0 && d->battles == 0) d->rating = WBM_LINK_FIRST_RATING;
  }
}

// The row follows the chosen kind: the rating kind reads the rule's rating row, anything else the
// plain one. Without withRating the record's old rate is left as it is.
static void FillCounts(WifiBattleMatchLinkPlayer *record, WifiBattleMatchLinkRandomWork *w, bool withRating) {
  const void *rnd = w->param->rndMatch;
  const u32 row = w->param->kind == WBM_LINK_KIND_RATING ? Rule(w) + WBM_RND_RATING_ROW : Rule(w);
  record->wins = RndMatchData_GetParam(rnd, row, WBM_RND_WIN);
  record->losses = RndMatchData_GetParam(rnd, row, WBM_RND_LOSE);
  if (withRating) record->rate = RndMatchData_GetParam(rnd, row, WBM_RND_RATE);
}

// Fills the record that is later sent to the partner, except for the party and its signature,
// which are not touched here. On a first start the kind is not chosen yet, so the counts are
// provisional: the free search and the rating connect refresh them before a match.
void WifiBattleMatchLink_FillOwnPlayer(WifiBattleMatchLinkPlayer *record, WifiBattleMatchLinkRandomWork *w) {
  GameData *gd = GD(w);
  record->recVersion = WBM_RECORDING_VERSION;
  PlayerInfo_Copy(GetGameDataPlayerInfo(gd), &record->info);
  HaloxPhrases_Get(HaloxPhrases_GetBlock(GameData_GetSaveControl(gd)), 0, &record->greeting);
  FillCounts(record, w, false);
  WifiList *list = GameData_GetWifiList(gd);
  // A game without a friend list sends profile id 0.
  record->profileId = list ? (u32)WifiList_GetMyGSID(list) : 0;
}

// Copies the local counts into the record, so it must run after those counts were brought up to
// date. The rate goes along for the rating kind only.
void WifiBattleMatchLink_UpdatePlayerRecord(WifiBattleMatchLinkPlayer *record, WifiBattleMatchLinkRandomWork *w) {
  FillCounts(record, w, w->param->kind == WBM_LINK_KIND_RATING);
}

void WifiBattleMatchLink_AddMatchResult(void *rndMatch, u32 rule, u32 outcome) {
  // Outcomes 1 and 4 add a win, 0 and 3 a loss; other outcomes leave both counts alone. The rule
  // is used directly as the row, which is the free match's row.
  if (outcome == 1 || outcome == 4) RndMatchData_IncParam(rndMatch, rule, WBM_RND_WIN);
  else if (outcome == 0 || outcome == 3) RndMatchData_IncParam(rndMatch, rule, WBM_RND_LOSE);
}

// Brings the local rating row in line with the server's record and tells whether a figure
// differed. TaskRatingConnect uses the answer to decide whether the card on screen must be
// replaced.
BOOL WifiBattleMatchLink_UpdateRecord(void *rndMatch, u32 rule, WifiBattleMatchLinkRandomWork *w) {
  const void *r = w->param->ratingRecord;
  const u32 row = rule + WBM_RND_RATING_ROW;
  // The index into this array is also the column number, so the values must stand in the column
  // order: rating, wins, losses.
  const u32 values[3] = {WifiBattleMatchLink_RecordRating(r, rule), WifiBattleMatchLink_RecordWins(r, rule),
                         WifiBattleMatchLink_RecordLosses(r, rule)};
  BOOL changed = FALSE;
  for (u32 c = 0; c < 3; c++) {
    // The comparison comes before the write and uses the uncapped value. A server value of 70000
    // is stored as 65535, so the next read reports a change again.
    if (RndMatchData_GetParam(rndMatch, row, c) != values[c]) changed = TRUE;
    RndMatchData_SetParam(rndMatch, row, c, values[c] > 0xFFFF ? 0xFFFF : (s32)values[c]);
  }
  return changed;
}

// Copies the party's members into one flat array and has the signature that came with the record
// checked against it. TRUE means the signature fits the team; the searches drop a partner for whom
// it does not.
BOOL WifiBattleMatchLink_CheckSignature(const WifiBattleMatchLinkPlayer *record, HeapID heap) {
  VoskParty *party = (VoskParty *)(void *)record->party;
  u32 count = VoskParty_GetVskCount(party);
  if (count > PARTY_SLOTS) count = PARTY_SLOTS;  // a peer's count past the slots signs nothing more
  // An empty party still gets room for one element, so the allocation size is not 0, while the
  // count handed to the check stays 0.
  void *array = QHttpRapEvilCheck_AllocArray(PARTYVSK_SIZE, count ? count : 1, (u16)(heap | HEAPID_TAIL));
  for (u32 i = 0; i < count; i++) QHttpRapEvilCheck_SetElement(array, VoskParty_GetVsk(party, i), PARTYVSK_SIZE, i);
  const s32 valid = QHttpRapEvilCheck_Sign(array, PARTYVSK_SIZE, count, record->signature, (u16)heap);
  // The array serves this one check and is freed on the single way out, whatever the answer was.
  QHttpRapEvilCheck_FreeArray(array);
  return valid != 0;
}

// ---------------------------------------------------------------- cards and menus

void WifiBattleMatchLink_CreateRankCard(WifiBattleMatchLinkRandomWork *w, u32 kind) {
  // An existing card is kept even if the kind or the figures have changed. To show new figures the
  // old card must be deleted first.
  if (w->rankCard) return;
  WifiBattleMatchRankData d;
  WifiBattleMatchLink_FillRankData(&d, w, kind);
  w->rankCard = WifiBattleMatchRankCard_Create(&d, kind == 0, GetGameDataPlayerInfo(GD(w)),
                                               WifiBattleMatchGraphic_GetClActUnit(w->graphic), w->res, w->font,
                                               w->printQueue, w->msgData, w->wordSet, Heap());
}

// Runs the whole slide inside one call, with no frame drawn between. RandomInit uses it before the
// fade-in, so a restarted link opens with the card already in place.
void WifiBattleMatchLink_ShowRankCard(WifiBattleMatchLinkRandomWork *w, u32 kind) {
  WifiBattleMatchLink_CreateRankCard(w, kind);
  while (w->rankCard && !WifiBattleMatchCard_SlideIn(w->rankCard)) {
  }
}

// This is more than a question: each call also moves the card one step, so a waiting task calls it
// once a frame. No card counts as shown, which keeps the caller from waiting forever.
BOOL WifiBattleMatchLink_IsRankCardShown(WifiBattleMatchLinkRandomWork *w) {
  return !w->rankCard || WifiBattleMatchCard_SlideIn(w->rankCard);
}

// Moves the card one step outwards per call. It does not free the card; the caller does that once
// this returns TRUE.
BOOL WifiBattleMatchLink_IsRankCardHidden(WifiBattleMatchLinkRandomWork *w) {
  return !w->rankCard || WifiBattleMatchCard_SlideOut(w->rankCard);
}

void WifiBattleMatchLink_DeleteRankCard(WifiBattleMatchLinkRandomWork *w) {
  if (w->rankCard) WifiBattleMatchRankCard_Free(w->rankCard);
  w->rankCard = nullptr;
}

// Slides the card out within one call and frees it, for callers that leave their task at once and
// have no later step to wait in.
void WifiBattleMatchLink_HideRankCard(WifiBattleMatchLinkRandomWork *w) {
  while (w->rankCard && !WifiBattleMatchCard_SlideOut(w->rankCard)) {
  }
  WifiBattleMatchLink_DeleteRankCard(w);
}

void WifiBattleMatchLink_CreatePartnerCard(WifiBattleMatchLinkRandomWork *w, const WifiBattleMatchLinkPlayer *partner) {
  if (w->partnerCard) return;
  // The partner card has its own numbering: 2 for a rating match, 3 for a free one and 0 for
  // anything else.
  const u32 kind = w->param->kind == WBM_LINK_KIND_RATING ? 2 : w->param->kind == WBM_LINK_KIND_FREE ? 3 : 0;
  w->partnerCard = WifiBattleMatchPartnerCard_Create(
      partner, WifiBattleMatchGraphic_GetClActUnit(w->graphic), w->res, w->font, w->printQueue, w->msgData,
      w->wordSet, kind, w->param->kind == WBM_LINK_KIND_RATING, 0, Heap());
}

BOOL WifiBattleMatchLink_IsPartnerCardDone(WifiBattleMatchLinkRandomWork *w) {
  return !w->partnerCard || WifiBattleMatchPartnerCard_SlideIn(w->partnerCard);
}

void WifiBattleMatchLink_DeletePartnerCard(WifiBattleMatchLinkRandomWork *w) {
  if (w->partnerCard) WifiBattleMatchPartnerCard_Free(w->partnerCard);
  w->partnerCard = nullptr;
}

// Kind 0 builds the yes/no menu, other kinds the mode menu. While a menu is open the call does
// nothing, so an old menu must be deleted before a different one is asked for.
void WifiBattleMatchLink_CreateMenu(WifiBattleMatchLinkRandomWork *w, u32 kind) {
  if (w->menu) return;
  WifiBattleMatchMenuSetup s;
  std::memset(&s, 0, sizeof s);
  s.msgData = w->msgData;
  s.font = w->font;
  s.printQueue = w->printQueue;
  if (kind == 0) {
    // The cancel value is the index of the last entry, 1 for no here and 2 for quit below, so
    // backing out counts as that entry.
    s.msgIds[0] = MSG_YES, s.msgIds[1] = MSG_NO, s.count = 2, s.cancelValue = 1;
  } else {
    s.msgIds[0] = MSG_FREE, s.msgIds[1] = MSG_RATING, s.msgIds[2] = MSG_QUIT, s.count = 3, s.cancelValue = 2;
  }
  s.bgFrame = BOX_BG;
  s.palette = BOX_PALETTE;
  s.framePalette = MENU_FRAME_PALETTE;
  s.frameChar = MENU_FRAME_CHAR;
  s.cancelAllowed = 1;
  w->menu = WifiBattleMatchMenu_CreateBottomRight(&s, Heap());
  w->menuKind = kind;
}

// Gives the index of the chosen entry, or a negative value while there is no answer. The menu
// stays allocated after an answer, and the caller must delete it.
s32 WifiBattleMatchLink_GetMenuSelection(WifiBattleMatchLinkRandomWork *w) {
  return w->menu ? WifiBattleMatchMenu_Update(w->menu) : -1;
}

void WifiBattleMatchLink_DeleteMenu(WifiBattleMatchLinkRandomWork *w) {
  if (w->menu) WifiBattleMatchMenu_Free(w->menu);
  w->menu = nullptr;
  w->menuKind = NO_MENU;
}

// ---------------------------------------------------------------- task helpers

void WifiBattleMatchLink_StartSubTask(WifiBattleMatchLinkRandomWork *w, WifiBattleMatchTaskFunc task) {
  // Only prepares the task; its first step runs with the next UpdateSubTask. The result is set
  // back to running so that an earlier run's answer cannot be taken for the new one.
  WifiBattleMatchTask_SetFunc(w->subTask, task);
  w->subTaskResult = WBM_LINK_SUBTASK_RUNNING;
}

// Runs one step of the sub-task and shows its result only after the task has ended. TaskSignTeam
// sets the result a step before it ends, and until then the caller still sees running.
u32 WifiBattleMatchLink_UpdateSubTask(WifiBattleMatchLinkRandomWork *w) {
  WifiBattleMatchTask_Run(w->subTask);
  return WifiBattleMatchTask_IsEnded(w->subTask) ? w->subTaskResult : WBM_LINK_SUBTASK_RUNNING;
}

// Prints a message and parks the task in a step number shared by all tasks, with the real next
// step remembered. It works only in tasks that call MsgWait before their own switch, since no
// switch here knows that number.
void WifiBattleMatchLink_PrintThen(WifiBattleMatchTask *task, WifiBattleMatchLinkRandomWork *w, u32 msgId, u32 mode,
                                   u32 nextSeq) {
  WifiBattleMatchMsgBox_Print(w->msgBox, w->msgData, msgId, mode);
  WifiBattleMatchTask_SetReturnSeq(task, nextSeq);
  task->seq = WBM_LINK_SEQ_MSG_WAIT;
}

// TRUE tells the caller to do nothing more this frame. That holds for the frame in which the
// message ends too, so the remembered step first runs one frame later.
BOOL WifiBattleMatchLink_MsgWait(WifiBattleMatchTask *task, u32 *seq, WifiBattleMatchLinkRandomWork *w) {
  if (*seq != WBM_LINK_SEQ_MSG_WAIT) return FALSE;
  if (WifiBattleMatchMsgBox_IsDone(w->msgBox)) WifiBattleMatchTask_ReturnToSeq(task);
  return TRUE;
}

// The start tasks' answer to the network layer's errors; it may replace the
// task the sequence has just chosen.
static void StartErrorCheck(WifiBattleMatchTask *task, WifiBattleMatchLinkRandomWork *w) {
  // Kind 1 leads back to the mode menu and kind 2 to a new login. Other kinds leave the task and
  // its step alone, so the caller just goes on or waits.
  switch (WifiBattleMatchNet_CheckError(w->net, FALSE, FALSE)) {
  case 1:
    WifiBattleMatchLink_HideRankCard(w);
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskSelectMode);
    break;
  case 2: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRelogin); break;
  default: break;
  }
}

// Clearing the pointer lets this run twice: TaskEnd or TaskRelogin deletes the layer, and
// RandomExit calls again for the case that neither did.
static void DeleteNet(WifiBattleMatchLinkRandomWork *w) {
  if (w->net) WifiBattleMatchNet_Delete(w->net);
  w->net = nullptr;
}

// ---------------------------------------------------------------- tasks

void WifiBattleMatchLink_TaskStart(WifiBattleMatchTask *task, u32 *, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  const bool rating = w->param->kind == WBM_LINK_KIND_RATING;
  // Each branch hands over to another function, so this task needs no steps of its own.
  switch (w->param->startType) {
  case WBM_LINK_START_FIRST: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskSelectMode); break;
  // The match that never came to a battle is cancelled first. The result tasks then see the same
  // start type and go past the report and the save.
  case WBM_LINK_START_NO_BATTLE: WifiBattleMatchNet_CancelMatch(w->net); [[fallthrough]];
  case WBM_LINK_START_AFTER_BATTLE:
    WifiBattleMatchTask_SetFunc(task, rating ? WifiBattleMatchLink_TaskRatingResult : WifiBattleMatchLink_TaskFreeResult);
    break;
  // The result was reported and saved on the previous run, so this start goes on behind the result
  // tasks.
  case WBM_LINK_START_AFTER_SAVE:
    WifiBattleMatchTask_SetFunc(task, rating ? WifiBattleMatchLink_TaskRatingAfterBattle
                                             : WifiBattleMatchLink_TaskFreeAfterBattle);
    break;
  default:  // nowhere to go on: log out
    std::fprintf(stderr, "m2: random match: start type %u unknown\n", (unsigned)w->param->startType);
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskEnd);
    break;
  }
}

// Steps 1 to 3 ask for the mode and 4 to 6 ask whether to quit. A no to quitting goes back to step
// 1 and prints the mode question again.
void WifiBattleMatchLink_TaskSelectMode(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  switch (*seq) {
  case 0:
    WifiBattleMatchLinkIcon_SetShown(w->linkIcon, FALSE);
    *seq = 1;
    break;
  case 1: WifiBattleMatchLink_PrintThen(task, w, MSG_SELECT_MODE, WBM_MSG_STREAM, 2); break;
  case 2:
    WifiBattleMatchLink_CreateMenu(w, 1);
    *seq = 3;
    break;
  case 3: {
    const s32 choice = WifiBattleMatchLink_GetMenuSelection(w);
    if (choice < 0) break;
    WifiBattleMatchLink_DeleteMenu(w);
    // The number is the entry's place in the menu CreateMenu built: 0 free, 1 rating, 2 quit.
    if (choice == 0) {
      w->param->kind = WBM_LINK_KIND_FREE;
      WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskFreeStart);
    } else if (choice == 1) {
      w->param->kind = WBM_LINK_KIND_RATING;
      WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRatingStart);
    } else {
      w->param->kind = WBM_LINK_KIND_QUIT;
      *seq = 4;
    }
    break;
  }
  case 4: WifiBattleMatchLink_PrintThen(task, w, MSG_QUIT_ASK, WBM_MSG_STREAM, 5); break;
  case 5:
    WifiBattleMatchLink_CreateMenu(w, 0);
    *seq = 6;
    break;
  case 6: {
    const s32 choice = WifiBattleMatchLink_GetMenuSelection(w);
    if (choice < 0) break;
    WifiBattleMatchLink_DeleteMenu(w);
    if (choice == 0) {
      // TaskEnd does not set a result, so it must be written before the handover.
      w->param->result = WBM_LINK_RESULT_LOGOUT;
      WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskEnd);
    } else {
      *seq = 1;
    }
    break;
  }
  default: break;
  }
}

void WifiBattleMatchLink_TaskFreeStart(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  switch (*seq) {
  case 0:
    // The message is printed without PrintThen because the card slides in while the text is
    // running. Steps 1 and 2 then wait for the card and the text in turn.
    WifiBattleMatchMsgBox_Print(w->msgBox, w->msgData, MSG_FREE_START, WBM_MSG_STREAM);
    WifiBattleMatchLink_CreateRankCard(w, WBM_LINK_KIND_FREE);
    *seq = 1;
    break;
  case 1:
    if (WifiBattleMatchLink_IsRankCardShown(w)) *seq = 2;
    break;
  case 2:
    if (WifiBattleMatchMsgBox_IsDone(w->msgBox)) *seq = 3;
    break;
  case 3:
    WifiBattleMatchMsgBox_Print(w->msgBox, w->msgData, MSG_CHECKING, WBM_MSG_WAIT);
    *seq = 4;
    break;
  case 4:
    // The sub-task does its first work in step 5; here it is only armed.
    WifiBattleMatchLink_StartSubTask(w, WifiBattleMatchLink_TaskSignTeam);
    *seq = 5;
    StartErrorCheck(task, w);
    break;
  case 5: {
    const u32 r = WifiBattleMatchLink_UpdateSubTask(w);
    if (r == WBM_LINK_SUBTASK_RUNNING) break;
    // Result 0 means the team was signed, 1 that it was refused, 3 that a new login is needed.
    // Result 2 has no branch: the step stays, and the error check below decides where to go.
    if (r == 0) WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskFreeSearch);
    else if (r == 1) *seq = 6;
    else if (r == 3) WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRelogin);
    StartErrorCheck(task, w);
    break;
  }
  case 6:
    WifiBattleMatchMsgBox_Print(w->msgBox, w->msgData, MSG_TEAM_REFUSED, WBM_MSG_STREAM);
    *seq = 7;
    break;
  case 7:
    if (WifiBattleMatchMsgBox_IsDone(w->msgBox)) WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskEnd);
    break;
  default: break;
  }
}

// The way through is 1 to 5 for the account, 9 and 10 for the team, then 13 for the connection.
// Both refusals print their message and meet in step 12, which ends the link.
void WifiBattleMatchLink_TaskRatingStart(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  switch (*seq) {
  // Without the ID flag in the save the server is not asked at all: step 6 says there is no
  // account and step 12 ends.
  case 0:
    *seq = SomnarWorldSave_GetIDShown(getSomnarWorldStuffAddress(GameData_GetSaveControl(GD(w)))) ? 1 : 6;
    break;
  case 1: WifiBattleMatchLink_PrintThen(task, w, MSG_RATING_START, WBM_MSG_STREAM, 2); break;
  case 2: WifiBattleMatchLink_PrintThen(task, w, MSG_CHECKING, WBM_MSG_WAIT, 3); break;
  case 3:
    // Cleared before the request, so that step 5 cannot read an earlier account's answer.
    std::memset(w->param->account, 0, sizeof(WifiBattleMatchSysWork::account));
    WifiBattleMatchNet_StartAccountRequest(w->net, Heap());
    *seq = 4;
    break;
  case 4:
    // Answer 1 brings the values, 2 leaves the way on to the error check, and 3 drops the account
    // and logs in again. Anything else means the request is still running.
    switch (WifiBattleMatchNet_AccountRequestMain(w->net)) {
    case 1:
      WifiBattleMatchNet_GetAccountValues(w->net, w->param->account);
      *seq = 5;
      break;
    case 2: StartErrorCheck(task, w); break;
    case 3:
      std::memset(w->param->account, 0, sizeof(WifiBattleMatchSysWork::account));
      WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRelogin);
      break;
    default: break;
    }
    break;
  // One byte of the answer decides: non-zero goes on to the team check, zero to the no-account
  // message.
  case 5: *seq = ((const u8 *)w->param->account)[WBM_ACCOUNT_AT_EXISTS] != 0 ? 9 : 6; break;
  case 6: WifiBattleMatchLink_PrintThen(task, w, MSG_NO_ACCOUNT, WBM_MSG_STREAM, 12); break;
  case 9:
    WifiBattleMatchLink_StartSubTask(w, WifiBattleMatchLink_TaskSignTeam);
    *seq = 10;
    StartErrorCheck(task, w);
    break;
  case 10: {
    const u32 r = WifiBattleMatchLink_UpdateSubTask(w);
    if (r == WBM_LINK_SUBTASK_RUNNING) break;
    // Signed goes to 13 and refused to 11. As in the free start, result 2 waits here for the error
    // check to act.
    if (r == 0) *seq = 13;
    else if (r == 1) *seq = 11;
    else if (r == 3) WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRelogin);
    StartErrorCheck(task, w);
    break;
  }
  case 11: WifiBattleMatchLink_PrintThen(task, w, MSG_TEAM_REFUSED, WBM_MSG_STREAM, 12); break;
  case 12: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskEnd); break;
  case 13: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRatingConnect); break;
  default: break;
  }
}

// Runs as the sub-task of both start tasks, with its own step number. It has the server check the
// player's party and leaves the outcome in subTaskResult, where UpdateSubTask finds it.
void WifiBattleMatchLink_TaskSignTeam(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  switch (*seq) {
  case 0:
    w->delay = 0;
    // Status and signature must come from this request, not from one made before it.
    std::memset(&w->check, 0, sizeof w->check);
    *seq = 1;
    break;
  case 1:
    WifiBattleMatchNet_StartVoskelCheck(w->net, w->param->own->party, 1);
    *seq = 2;
    break;
  case 2:
    switch (WifiBattleMatchNet_VoskelCheckMain(w->net, &w->check)) {
    case 1: *seq = 3; break;
    // Failures 2 and 3 are passed on unchanged, and step 4 ends the task in the next run.
    case 2: w->subTaskResult = 2, *seq = 4; break;
    case 3: w->subTaskResult = 3, *seq = 4; break;
    default: break;
    }
    break;
  case 3:
    // Status 0 comes with a signature. It goes into the player's own record, which the search
    // sends to the partner, whose side can then run CheckSignature on it.
    if (w->check.status == 0) {
      std::memcpy(w->param->own->signature, w->check.signature, sizeof w->check.signature);
      w->subTaskResult = 0;
    } else {
      w->subTaskResult = 1;
    }
    *seq = 4;
    break;
  default: WifiBattleMatchTask_End(task); break;
  }
}

// A read or create that ended: the error check, and the server's pause when
// it took the task elsewhere.
static void ConnectErrorCheck(WifiBattleMatchTask *task, WifiBattleMatchLinkRandomWork *w) {
  // StartErrorCheck returns nothing, so a changed function pointer is the sign that it moved the
  // task elsewhere.
  const WifiBattleMatchTaskFunc before = task->function;
  StartErrorCheck(task, w);
  // Steps that start a read or a write hold while this counter is not 0, which keeps some time
  // between requests to the server.
  if (task->function != before) *w->param->serverWait = WBM_LINK_SERVER_WAIT;
}

// Reads the player's rating record and brings local counts, own record and card up to date before
// the search. If the server has no record yet, it creates one and goes round again: 1, 2, 3, 4,
// then 1 for a second read.
void WifiBattleMatchLink_TaskRatingConnect(WifiBattleMatchTask *task, u32 *seq, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  if (WifiBattleMatchLink_MsgWait(task, seq, w)) return;
  switch (*seq) {
  case 0: WifiBattleMatchLink_PrintThen(task, w, MSG_CHECKING, WBM_MSG_WAIT, 1); break;
  case 1:
    // The create path comes back here as well, and then waits out the pause that the first read
    // set.
    if (*w->param->serverWait != 0) break;
    WifiBattleMatchNet_StartRead(w->net, -1, 0, w->param->ratingRecord);
    *seq = 2;
    break;
  case 2: {
    const u32 r = WifiBattleMatchNet_ReadMain(w->net);
    if (r == 1) {
      *w->param->serverWait = WBM_LINK_SERVER_WAIT;
      // Must come before UpdatePlayerRecord, which takes its figures from the local counts written
      // here. In the other order the partner would be sent the old ones.
      w->rankChanged = WifiBattleMatchLink_UpdateRecord(w->param->rndMatch, Rule(w), w);
      WifiBattleMatchLink_UpdatePlayerRecord(w->param->own, w);
      *w->param->reportValue = ReadU32(w->param->ratingRecord, WBM_RATING_AT_REPORT_VALUE);
      *seq = 3;
    }
    // The check runs after a successful read too, and may then replace the task although step 3
    // was already chosen.
    if (r != 0) ConnectErrorCheck(task, w);
    break;
  }
  case 3:
    // Id 0 means the read found no record, so one is created. Any other id goes straight on to the
    // card.
    if (WifiBattleMatchNet_GetRecordId(w->net) != 0) {
      *seq = 5;
    } else {
      WifiBattleMatchNet_StartCreateRecord(w->net);
      *seq = 4;
    }
    break;
  case 4: {
    const u32 r = WifiBattleMatchNet_CreateRecordMain(w->net);
    if (r == 1) *seq = 1;
    if (r != 0) ConnectErrorCheck(task, w);
    break;
  }
  // No card yet: build one in step 8. A card with changed figures slides out and is freed first,
  // by way of 6 and 7. A card that is still right stays, and step 10 starts the search.
  case 5:
    *seq = !w->rankCard ? 8 : w->rankChanged ? 6 : 10;
    w->rankChanged = 0;
    break;
  case 6: *seq = 7; break;
  case 7:
    if (WifiBattleMatchLink_IsRankCardHidden(w)) {
      // Without this, step 8 would keep the old card, because CreateRankCard does nothing while
      // one exists.
      WifiBattleMatchLink_DeleteRankCard(w);
      *seq = 8;
    }
    break;
  case 8:
    WifiBattleMatchLink_CreateRankCard(w, WBM_LINK_KIND_RATING);
    *seq = 9;
    break;
  case 9:
    if (WifiBattleMatchLink_IsRankCardShown(w)) *seq = 10;
    break;
  case 10: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_TaskRatingSearch); break;
  default: break;
  }
}

// Expects the result to be set by the task that led here. The network layer goes before the task
// ends, so the fade-out runs without it.
void WifiBattleMatchLink_TaskEnd(WifiBattleMatchTask *task, u32 *seq, void *work) {
  if (*seq != 0) return;
  DeleteNet(W(work));
  WifiBattleMatchTask_End(task);
}

void WifiBattleMatchLink_TaskRelogin(WifiBattleMatchTask *task, u32 *, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  w->param->result = WBM_LINK_RESULT_RELOGIN;
  // The layer is deleted while the network is still up, and the shutdown follows.
  DeleteNet(w);
  QJL_NetErrShutdown();
  WifiBattleMatchTask_End(task);
}

// ---------------------------------------------------------------- the random match process

int WifiBattleMatchLink_RandomInit(QJL_Proc *proc, int *, void *param, void *) {
  WifiBattleMatchLinkParam *p = (WifiBattleMatchLinkParam *)param;
  QJL_OvlLoad(OVERLAY_A);
  QJL_OvlLoad(OVERLAY_B);
  // Nearly everything below is allocated from this heap, so it must be made first and deleted
  // last.
  QJL_HeapCreateChild(1, WBM_LINK_RANDOM_HEAP, WBM_LINK_RANDOM_HEAP_SIZE);
  WifiBattleMatchLinkRandomWork *w = (WifiBattleMatchLinkRandomWork *)QJL_ProcInitSubsystem(
      proc, sizeof(WifiBattleMatchLinkRandomWork), Heap());
  // The zeros are relied on: null cards, menu and network layer are how the helpers know that
  // nothing has been created yet.
  std::memset(w, 0, sizeof *w);
  w->param = p;
  w->menuKind = NO_MENU;

  w->graphic = WifiBattleMatchGraphic_Create(1, Heap());
  w->res = WifiBattleMatchRes_Create(WifiBattleMatchGraphic_GetClActUnit(w->graphic), RES_BG_KIND, Heap());
  // Needs the link parameter set just above, because the game data is reached through it.
  WifiBattleMatchLink_FillOwnPlayer(p->own, w);
  w->font = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, FALSE, Heap());
  w->printQueue = PrintQueue_CreateDefault(Heap());
  w->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, WBM_LINK_MSG_FILE, Heap());
  w->wordSet = QJL_WordSetSystemCreate(WORDSET_SLOTS, WORDSET_CHARS, Heap());
  // The layer is new on each start, but its record lies in the caller's parameter and is still
  // there after this process and its heap are gone.
  w->net = WifiBattleMatchNet_Create((WifiBattleMatchNetRecord *)p->matchRecord, p->param->gameData, p->service,
                                     Heap());
  w->msgBox = WifiBattleMatchMsgBox_Create(BOX_BG, BOX_PALETTE, BOX_FRAME_PALETTE, BOX_FRAME_CHAR, w->printQueue,
                                           w->font, Heap());
  w->task = WifiBattleMatchTask_Create(w, WifiBattleMatchLink_TaskStart, Heap());
  // The sub-task has no function yet and must not be run before StartSubTask gives it one.
  w->subTask = WifiBattleMatchTask_Create(w, nullptr, Heap());
  w->linkIcon = WifiBattleMatchLinkIcon_Create(WifiBattleMatchGraphic_GetClActUnit(w->graphic), w->res, Heap());
  WifiBattleMatchLinkIcon_SetShown(w->linkIcon, FALSE);

  // On a first start no mode is chosen, so there is no card to show. On a later start the card is
  // back in place before the fade-in.
  if (p->startType != WBM_LINK_START_FIRST) {
    if (p->kind == WBM_LINK_KIND_RATING) {
      WifiBattleMatchLink_ShowRankCard(w, WBM_LINK_KIND_RATING);
    } else if (p->kind == WBM_LINK_KIND_FREE) {
      // The outcome is counted before the card is built, so the card shows it. The other start
      // types add nothing, which keeps one battle from being counted twice. Rating counts come
      // from the server instead.
      if (p->startType == WBM_LINK_START_AFTER_BATTLE)
        WifiBattleMatchLink_AddMatchResult(p->rndMatch, p->param->rule, p->summary->outcome);
      WifiBattleMatchLink_ShowRankCard(w, WBM_LINK_KIND_FREE);
    }
  }
  WifiBattleMatchNet_ShowIcon(w->net, TRUE);
  // The name check was made before the battle by an earlier layer, so its result is handed to the
  // new one.
  if (p->startType == WBM_LINK_START_AFTER_BATTLE) WifiBattleMatchNet_SetGuest(w->net, *p->nameCheck);
  return 1;
}

// Steps 0 and 1 fade in, 2 runs the tasks, 3 and 4 fade out. It returns 1 in the frame in which
// the last fade is found finished.
int WifiBattleMatchLink_RandomMain(QJL_Proc *, int *seq, void *, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  int done = 0;
  switch (*seq) {
  case 0:
    QJL_FadeSet(FADE_BOTH, 16, 0, 0);
    *seq = 1;
    break;
  case 1:
    if (!QJL_FadeIsRunning()) *seq = 2;
    break;
  case 2:
    WifiBattleMatchTask_Run(w->task);
    // Tested after the task has run, since that very run may have deleted the layer.
    if (w->net) WifiBattleMatchNet_Nop(w->net);
    if (WifiBattleMatchTask_IsEnded(w->task)) *seq = 3;
    break;
  case 3:
    QJL_FadeSet(FADE_BOTH, 0, 16, 0);
    *seq = 4;
    break;
  default: done = !QJL_FadeIsRunning() ? 1 : 0; break;
  }
  // These updates run in each step, the fades included, and after the task, so what the task has
  // just changed is handled in the same frame.
  WifiBattleMatchGraphic_Update(w->graphic);
  PrintQueue_Main(w->printQueue);
  WifiBattleMatchMsgBox_Update(w->msgBox);
  WifiBattleMatchLinkIcon_Update(w->linkIcon);
  WifiBattleMatchRes_Update(w->res);
  if (w->rankCard) WifiBattleMatchCard_Flush(w->rankCard, w->printQueue);
  if (w->partnerCard) WifiBattleMatchPartnerCard_Flush(w->partnerCard, w->printQueue);
  return done;
}

// Takes things down after their users: tasks, message box and cards go before the font, print
// queue, message data and graphics they were given.
int WifiBattleMatchLink_RandomExit(QJL_Proc *proc, int *, void *, void *work) {
  WifiBattleMatchLinkRandomWork *w = W(work);
  if (w->net) WifiBattleMatchNet_ShowIcon(w->net, FALSE);
  WifiBattleMatchLinkIcon_Free(w->linkIcon);
  WifiBattleMatchTask_Free(w->subTask);
  WifiBattleMatchTask_Free(w->task);
  WifiBattleMatchMsgBox_Free(w->msgBox);
  DeleteNet(w);
  WifiBattleMatchLink_DeletePartnerCard(w);
  WifiBattleMatchLink_DeleteRankCard(w);
  WifiBattleMatchLink_DeleteMenu(w);
  QJL_WordSetSystemFree(w->wordSet);
  QJL_MsgDataFree(w->msgData);
  PrintQueue_Free(w->printQueue);
  QJL_FontFree(w->font);
  WifiBattleMatchRes_Free(w->res);
  WifiBattleMatchGraphic_Free(w->graphic);
  // The work block lies in the heap deleted next, so nothing may use it from here on.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(WBM_LINK_RANDOM_HEAP);
  // Unloaded in the reverse of the order in which RandomInit loaded them.
  QJL_OvlUnload(OVERLAY_B);
  QJL_OvlUnload(OVERLAY_A);
  return 1;
}

} // namespace QZ_NS
