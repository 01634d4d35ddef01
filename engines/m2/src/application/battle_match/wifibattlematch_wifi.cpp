// The online competition process: its work, its life from the fade in to the
// fade out, where a start type goes on, and the helpers every task shares
// (the cards, the team list, the menus, the sub-task, the stored record, the
// own player record, the party comparison and the team signature).
#include "m2/wifibattlematch_wifi.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "m2/battle_box.h"
#include "m2/event_irc.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/halox_save.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/qhttp_rap.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/shortcut.h"
#include "m2/vsk.h"
#include "m2/wifi_list.h"
#include "m2/wifibattlematch_link.h"
#include "m2/wordset.h"

namespace QZ_NS {

// The message box and the menus share background frame BOX_BG and palette 15 but have their own
// frame palettes (14 and 13) and frame characters (10 and 1). Keep the two pairs apart when
// changing either.
enum : u32 {
  OVERLAY_A = 139,
  OVERLAY_B = 189,
  RES_BG_KIND = 0,
  FONT_ARC = 23,
  FONT_SMALL = 3,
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
  ENTRY_ONLINE = 0,
  TEAM_ONLINE = 0,
  PARTNER_CARD_KIND = 0,
};

QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_LINK_COMPETITION_PROC_FUNCTIONS = {
    WifiBattleMatchLink_CompetitionInit, WifiBattleMatchLink_CompetitionMain, WifiBattleMatchLink_CompetitionExit};

static CompetitionWork *W(void *work) { return (CompetitionWork *)work; }
// This heap exists only between QJL_HeapCreateChild in Init and QJL_HeapDelete in Exit, so no
// helper that allocates through it may run outside that span.
static HeapID Heap() { return (HeapID)WBM_CUP_HEAP; }
static GameData *GD(const CompetitionWork *w) { return w->param->param->gameData; }
static SaveControl *Save(const CompetitionWork *w) { return GameData_GetSaveControl(GD(w)); }
static ClActUnit *Unit(CompetitionWork *w) { return WifiBattleMatchGraphic_GetClActUnit(w->graphic); }

// Puts the value together byte by byte, lowest byte first, so `at` needs no alignment and the
// host's byte order plays no part. The bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
static u32 ReadU32(const void *block, u32 at) {
  const u8 *b = (const u8 *)block + at;
  return (u32)b[0] | (u32)b[1] << 8 | (u32)b[2] << 16 | (u32)b[3] << 24;
}

// ---------------------------------------------------------------- small accessors

u32 WifiBattleMatchLink_CompetitionRecordValue(const CompetitionWork *w, u32 at) {
  return ReadU32(w->param->serverRecord, at);
}

// Reads the same account byte that StartPost overwrites, so once a post has been started this
// gives the posted status, whether or not the request has finished.
u32 WifiBattleMatchLink_CompetitionServerStatus(const CompetitionWork *w) {
  return ((const u8 *)w->param->account)[WBM_CUP_ACCOUNT_AT_STATUS];
}

// This status comes from the stored entry and is separate from the account byte behind
// ServerStatus. StartPost changes only that byte, so the two can differ.
u32 WifiBattleMatchLink_CompetitionLocalStatus(CompetitionWork *w) {
  return TournamentEntry_GetField(w->entry, WBM_CUP_FIELD_STATUS);
}

BOOL WifiBattleMatchLink_CompetitionBoxLocked(CompetitionWork *w) {
  return BattleBoxSave_CheckFlags(getBattleBox(Save(w)), BATTLE_BOX_ONLINE_LOCK);
}

void WifiBattleMatchLink_CompetitionSetBoxLock(CompetitionWork *w, BOOL locked) {
  BattleBoxSave *box = getBattleBox(Save(w));
  if (locked) BattleBoxSave_SetFlags(box, BATTLE_BOX_ONLINE_LOCK);
  else BattleBoxSave_ClearFlags(box, BATTLE_BOX_ONLINE_LOCK);
}

// Packs three values into the upper three bytes and leaves the low byte zero: 12, 3, 25 becomes
// 0x0C031900. `b` and `c` are masked so that they can't spill into their neighbours; the excess
// bits of `a` fall off the top of the 32-bit shift.
u32 WifiBattleMatchLink_PackBytes(u32 a, u32 b, u32 c) { return (a << 24) + ((b & 0xFF) << 16) + ((c & 0xFF) << 8); }

// Builds an eight-byte request: flag, status, two zero bytes, then the GSID in the machine's own
// byte order. The status is also written to the account before the request starts, so the local
// view changes without waiting for an answer.
void WifiBattleMatchLink_CompetitionStartPost(CompetitionWork *w, u32 flag, u32 status) {
  u8 post[8] = {};
  post[0] = (u8)flag;
  post[1] = (u8)status;
  const s32 gsid = WifiBattleMatchNet_GetGSID(w->net);
  std::memcpy(post + 4, &gsid, sizeof gsid);
  ((u8 *)w->param->account)[WBM_CUP_ACCOUNT_AT_STATUS] = (u8)status;
  WifiBattleMatchNet_StartPostRequest(w->net, post, Heap());
}

// ---------------------------------------------------------------- the card

void WifiBattleMatchLink_CompetitionFillCardData(CompetitionWork *w, WifiBattleMatchWifiCardData *d) {
  // Clearing first means that a field not assigned below reads as zero rather than as stack
  // leftovers.
  std::memset(d, 0, sizeof *d);
  std::memcpy(d->cardData, TournamentEntry_GetCardData(w->entry), sizeof d->cardData);
  auto field = [&](u32 n) { return TournamentEntry_GetField(w->entry, n); };
  d->firstDate = WifiBattleMatchLink_PackBytes(field(WBM_CUP_FIELD_START), field(WBM_CUP_FIELD_START + 1),
                                               field(WBM_CUP_FIELD_START + 2));
  d->lastDate = WifiBattleMatchLink_PackBytes(field(WBM_CUP_FIELD_END), field(WBM_CUP_FIELD_END + 1),
                                              field(WBM_CUP_FIELD_END + 2));
  d->unionView = PlayerInfo_GetUnionView(GetGameDataPlayerInfo(GD(w)));
  const void *rnd = w->param->rndMatch;
  // Column 0 of the row is the rating, 1 the wins and 2 the losses, in the order UpdateRecord
  // stores them. The battle count is therefore the sum of columns 1 and 2.
  d->rating = RndMatchData_GetParam(rnd, WBM_CUP_RECORD_ROW, 0);
  d->battles = RndMatchData_GetParam(rnd, WBM_CUP_RECORD_ROW, 1) + RndMatchData_GetParam(rnd, WBM_CUP_RECORD_ROW, 2);
  // Only a row with neither rating nor battles gets the first rating. A rating of 0 after three
  // losses stays 0. The replacement goes to the card alone; the stored row is not changed.
  if (d->rating == 0 && d->battles == 0) d->rating = WBM_CUP_FIRST_RATING;
  d->colour = (u16)field(WBM_CUP_FIELD_COLOUR);
}

// An existing card is kept with the data it was built from. To show changed data, call DeleteCard
// first and then create it again.
void WifiBattleMatchLink_CompetitionCreateCard(CompetitionWork *w) {
  if (w->card) return;
  WifiBattleMatchWifiCardData d;
  WifiBattleMatchLink_CompetitionFillCardData(w, &d);
  const void *team = TournamentBlock_GetTeam(getTournamentBlockAddress(Save(w)), TEAM_ONLINE);
  w->card = WifiBattleMatchWifiCard_Create(&d, FALSE, GetGameDataPlayerInfo(GD(w)), Unit(w), w->res, w->font,
                                           w->printQueue, w->msgData, w->wordSet, team, FALSE, Heap());
}

void WifiBattleMatchLink_CompetitionSetCardPage(CompetitionWork *w, u32 page) {
  if (w->card) WifiBattleMatchWifiCard_ShowPage(w->card, page, w->msgData, w->printQueue, w->font);
}

// Not a pure query: each call goes through SlideIn, so the caller repeats it until it returns
// TRUE. Without a card it returns TRUE at once, so a waiting task can't get stuck.
BOOL WifiBattleMatchLink_CompetitionIsCardShown(CompetitionWork *w) {
  return !w->card || WifiBattleMatchCard_SlideIn(w->card);
}

// The counterpart for sliding out, with the same rule that a missing card counts as done. The card
// stays allocated afterwards until DeleteCard.
BOOL WifiBattleMatchLink_CompetitionIsCardHidden(CompetitionWork *w) {
  return !w->card || WifiBattleMatchCard_SlideOut(w->card);
}

void WifiBattleMatchLink_CompetitionDeleteCard(CompetitionWork *w) {
  if (w->card) WifiBattleMatchWifiCard_Free(w->card);
  // The null lets CreateCard build a new card and makes a second delete, such as the one in Exit,
  // do nothing.
  w->card = nullptr;
}

void WifiBattleMatchLink_CompetitionShowCard(CompetitionWork *w) {
  WifiBattleMatchLink_CompetitionCreateCard(w);
  // Runs the whole slide within one call instead of over several frames. The limit allows at most
  // WBM_SLIDE_STEPS + 2 calls, so the loop ends even if the card never reports that it has
  // arrived.
  for (u32 i = 0; i <= WBM_SLIDE_STEPS + 1 && !WifiBattleMatchLink_CompetitionIsCardShown(w); i++) {
  }
}

// ---------------------------------------------------------------- the team list and the partner card

void WifiBattleMatchLink_CompetitionCreateTeamList(CompetitionWork *w) {
  // As with the card, a list that already exists is kept, so a changed battle box shows up only
  // after DeleteTeamList and a new create.
  if (w->teamList) return;
  w->teamList = WifiBattleMatchTeamList_Create(getBattleBox(Save(w)), Unit(w), w->res, w->smallFont, w->printQueue,
                                               w->msgData, Heap());
}

// The slide helpers of the list follow the card's convention: call them repeatedly until TRUE,
// with a missing list counting as finished.
BOOL WifiBattleMatchLink_CompetitionIsTeamListShown(CompetitionWork *w) {
  return !w->teamList || WifiBattleMatchTeamList_SlideIn(w->teamList);
}

BOOL WifiBattleMatchLink_CompetitionIsTeamListHidden(CompetitionWork *w) {
  return !w->teamList || WifiBattleMatchTeamList_SlideOut(w->teamList);
}

void WifiBattleMatchLink_CompetitionDeleteTeamList(CompetitionWork *w) {
  if (w->teamList) WifiBattleMatchTeamList_Free(w->teamList);
  w->teamList = nullptr;
}

void WifiBattleMatchLink_CompetitionCreatePartnerCard(CompetitionWork *w, const WifiBattleMatchLinkPlayer *record) {
  // While a partner card exists, a different `record` is ignored. Delete the old card before
  // showing the next partner.
  if (w->partnerCard) return;
  w->partnerCard = WifiBattleMatchPartnerCard_Create(record, Unit(w), w->res, w->font, w->printQueue, w->msgData,
                                                     w->wordSet, PARTNER_CARD_KIND, TRUE,
                                                     TournamentEntry_GetField(w->entry, WBM_CUP_FIELD_COLOUR), Heap());
}

BOOL WifiBattleMatchLink_CompetitionIsPartnerCardDone(CompetitionWork *w) {
  return !w->partnerCard || WifiBattleMatchPartnerCard_SlideIn(w->partnerCard);
}

void WifiBattleMatchLink_CompetitionDeletePartnerCard(CompetitionWork *w) {
  if (w->partnerCard) WifiBattleMatchPartnerCard_Free(w->partnerCard);
  w->partnerCard = nullptr;
}

// ---------------------------------------------------------------- menus

void WifiBattleMatchLink_CompetitionCreateMenu(CompetitionWork *w, u32 kind) {
  // A menu that is still open or a kind out of range makes this return without a sign to the
  // caller. In the first case the old menu goes on answering, in the second GetMenuSelection
  // returns -1.
  if (w->menu || kind >= WBM_CUP_MENU_KINDS) return;
  // `ids` holds the message of each line, with 0 filling places past `count`. `cancel` is the
  // value given for a cancel and `cursor` the line selected at the start.
  struct Kind {
    u32 ids[3];
    u32 count, cancel;
    bool framed;
    u16 cursor;
  };
  // Rows are indexed by menu kind, so their order must match the kind constants. In each row
  // `cancel` is count - 1, which makes cancelling equal to choosing the last line. The first and
  // last rows have the same lines and differ only in the cursor, which starts on 0 and on 1.
  static const Kind kinds[WBM_CUP_MENU_KINDS] = {
      {{52, 53, 0}, 2, 1, false, 0},  {{47, 48, 49}, 3, 2, false, 0}, {{66, 67, 0}, 2, 1, false, 0},
      {{75, 76, 77}, 3, 2, true, 0}, {{93, 94, 95}, 3, 2, true, 0},  {{52, 53, 0}, 2, 1, false, 1},
  };
  const Kind &k = kinds[kind];
  WifiBattleMatchMenuSetup s;
  std::memset(&s, 0, sizeof s);
  s.msgData = w->msgData;
  s.font = w->font;
  s.printQueue = w->printQueue;
  for (u32 i = 0; i < k.count; i++) s.msgIds[i] = k.ids[i];
  s.count = k.count;
  s.bgFrame = BOX_BG;
  s.palette = BOX_PALETTE;
  s.framePalette = MENU_FRAME_PALETTE;
  s.frameChar = MENU_FRAME_CHAR;
  s.cancelAllowed = 1;
  s.cancelValue = (u16)k.cancel;
  s.cursor = k.cursor;
  // Framed kinds are created with an explicit position and size; the others leave the placement to
  // the bottom-right variant.
  w->menu = k.framed ? WifiBattleMatchMenu_Create(&s, 3, 6, 26, 6, Heap())
                     : WifiBattleMatchMenu_CreateBottomRight(&s, Heap());
}

// Returns -1 when there is no menu. A choice does not free the menu here, so DeleteMenu has to
// follow before CreateMenu can open another one.
s32 WifiBattleMatchLink_CompetitionGetMenuSelection(CompetitionWork *w) {
  return w->menu ? WifiBattleMatchMenu_Update(w->menu) : -1;
}

void WifiBattleMatchLink_CompetitionDeleteMenu(CompetitionWork *w) {
  if (w->menu) WifiBattleMatchMenu_Free(w->menu);
  w->menu = nullptr;
}

// ---------------------------------------------------------------- tasks' helpers

void WifiBattleMatchLink_CompetitionStartSubTask(CompetitionWork *w, WifiBattleMatchTaskFunc task) {
  WifiBattleMatchTask_SetFunc(w->subTask, task);
  // Resetting the result keeps the value of the previous sub-task from being taken for the new
  // one's.
  w->subTaskResult = (s32)WBM_CUP_SUBTASK_RUNNING;
}

// The sub-task advances only through this call, since Main runs just the main task, so the parent
// has to keep calling it. A sub-task must set subTaskResult before it ends; otherwise the RUNNING
// value from the start is still there and the parent waits forever.
s32 WifiBattleMatchLink_CompetitionUpdateSubTask(CompetitionWork *w) {
  WifiBattleMatchTask_Run(w->subTask);
  return WifiBattleMatchTask_IsEnded(w->subTask) ? w->subTaskResult : (s32)WBM_CUP_SUBTASK_RUNNING;
}

// Starts a message and parks the task in the shared wait step, with `nextSeq` remembered as the
// step to go on with. It works only in a task that calls MsgWait, because that is what leaves the
// wait step again.
void WifiBattleMatchLink_CompetitionPrintThen(WifiBattleMatchTask *task, CompetitionWork *w, u32 msgId, u32 mode,
                                              u32 nextSeq) {
  WifiBattleMatchMsgBox_Print(w->msgBox, w->msgData, msgId, mode);
  WifiBattleMatchTask_SetReturnSeq(task, nextSeq);
  task->seq = WBM_CUP_SEQ_MSG_WAIT;
}

// A task calls this ahead of its own steps and returns when it gets TRUE. The result is TRUE even
// on the call that finds the message finished, so the next step begins with the following run of
// the task.
BOOL WifiBattleMatchLink_CompetitionMsgWait(WifiBattleMatchTask *task, u32 *seq, CompetitionWork *w) {
  if (*seq != WBM_CUP_SEQ_MSG_WAIT) return FALSE;
  if (WifiBattleMatchMsgBox_IsDone(w->msgBox)) WifiBattleMatchTask_ReturnToSeq(task);
  return TRUE;
}

// ---------------------------------------------------------------- records

BOOL WifiBattleMatchLink_CompetitionUpdateRecord(CompetitionWork *w, const void *serverRecord) {
  void *rnd = w->param->rndMatch;
  // The order rating, wins, losses is the column order of the row, as the loop uses the index for
  // both.
  const u32 values[3] = {ReadU32(serverRecord, WBM_CUP_RECORD_AT_RATING), ReadU32(serverRecord, WBM_CUP_RECORD_AT_WINS),
                         ReadU32(serverRecord, WBM_CUP_RECORD_AT_LOSSES)};
  BOOL changed = FALSE;
  for (u32 c = 0; c < 3; c++) {
    // Masking before the comparison matters: a server value of 70000 is stored as 4464, and
    // comparing the full number would report a change every time.
    const u32 value = values[c] & 0xFFFF;  // the slot holds 16 bits
    if (RndMatchData_GetParam(rnd, WBM_CUP_RECORD_ROW, c) != value) changed = TRUE;
    // Each column is written whether or not it differs; the return value only tells the caller
    // that at least one stored value was different.
    RndMatchData_SetParam(rnd, WBM_CUP_RECORD_ROW, c, (s32)value);
  }
  return changed;
}

// Fills in who the player is and their standing, and leaves the party and the signature alone.
// FillBattleBoxParty supplies the party, CopySignature the signature.
void WifiBattleMatchLink_CompetitionFillPlayer(CompetitionWork *w, WifiBattleMatchLinkPlayer *own) {
  GameData *gd = GD(w);
  PlayerInfo_Copy(GetGameDataPlayerInfo(gd), &own->info);
  HaloxPhrases_Get(HaloxPhrases_GetBlock(Save(w)), 0, &own->greeting);
  // These three come from the server record at full 32-bit width, not from the local row that
  // UpdateRecord cuts to 16 bits.
  own->wins = WifiBattleMatchLink_CompetitionRecordValue(w, WBM_CUP_RECORD_AT_WINS);
  own->losses = WifiBattleMatchLink_CompetitionRecordValue(w, WBM_CUP_RECORD_AT_LOSSES);
  own->rate = WifiBattleMatchLink_CompetitionRecordValue(w, WBM_CUP_RECORD_AT_RATING);
  own->serverRecordId = (u32)WifiBattleMatchNet_GetRecordId(w->net);
  WifiList *list = GameData_GetWifiList(gd);
  // Without a WifiList the profile id is 0.
  own->profileId = list ? (u32)WifiList_GetMyGSID(list) : 0;
  own->cupNo = TournamentEntry_GetField(w->entry, WBM_CUP_FIELD_NUMBER);
  own->entryCrc = CRC16_350bytes(w->entry);
}

void WifiBattleMatchLink_CompetitionFillBattleBoxParty(CompetitionWork *w, WifiBattleMatchLinkPlayer *own) {
  // Clears the head of the record, so anything already filled in that part is lost. Call this
  // before setting fields that lie there.
  std::memset(own, 0, WBM_LINK_PLAYER_HEAD);
  // The conversion returns a newly allocated party that belongs to this function. It is copied
  // into the record and must then be freed, or every call would use up more of the heap.
  VoskParty *box = convertBoxedVoskSetToParty(getBattleBox(Save(w)), Heap());
  std::memcpy(own->party, box, PARTY_SIZE);
  QJL_HeapFree(box);
  own->recVersion = WBM_RECORDING_VERSION;
}

// Members are compared slot by slot, so the same members in another order count as different,
// while two empty parties are equal. Only the first BOXVSK_SIZE bytes of each are compared,
// whereas CheckSignature covers PARTYVSK_SIZE bytes.
BOOL WifiBattleMatchLink_CompetitionCompareParties(const VoskParty *a, const VoskParty *b) {
  VoskParty *pa = (VoskParty *)a, *pb = (VoskParty *)b;
  const u32 count = VoskParty_GetVskCount(pa);
  if (count != VoskParty_GetVskCount(pb)) return FALSE;
  // The second bound keeps a count above PARTY_SLOTS from reading past the party's slots.
  for (u32 i = 0; i < count && i < PARTY_SLOTS; i++)
    if (std::memcmp(VoskParty_GetVsk(pa, i), VoskParty_GetVsk(pb, i), BOXVSK_SIZE) != 0) return FALSE;
  return TRUE;
}

BOOL WifiBattleMatchLink_CompetitionCheckSignature(const WifiBattleMatchLinkPlayer *record, const VoskParty *party,
                                                   HeapID heap) {
  VoskParty *p = (VoskParty *)party;
  u32 count = VoskParty_GetVskCount(p);
  if (count > PARTY_SLOTS) count = PARTY_SLOTS;  // a peer's count past the slots signs nothing more
  // An empty party still asks for one element, so the allocation never has size zero, while the
  // signing call gets the true count of 0. The array is short-lived and is taken with the
  // HEAPID_TAIL flag.
  void *array = QHttpRapEvilCheck_AllocArray(PARTYVSK_SIZE, count ? count : 1, (u16)(heap | HEAPID_TAIL));
  // The members are copied into one array because the check takes a single block of `count`
  // elements.
  for (u32 i = 0; i < count; i++) QHttpRapEvilCheck_SetElement(array, VoskParty_GetVsk(p, i), PARTYVSK_SIZE, i);
  // Despite its name, the call is used here as a check: it gets the signature from the record, and
  // a result other than 0 counts as valid.
  const s32 valid = QHttpRapEvilCheck_Sign(array, PARTYVSK_SIZE, count, record->signature, (u16)heap);
  QHttpRapEvilCheck_FreeArray(array);
  return valid != 0;
}

void WifiBattleMatchLink_CompetitionCopySignature(WifiBattleMatchLinkPlayer *record,
                                                  const WifiBattleMatchNetCheck *check) {
  // The length is that of the record's field, so the signature in `check` must be at least as
  // long.
  std::memcpy(record->signature, check->signature, sizeof record->signature);
}

// ---------------------------------------------------------------- Start, Relogin, End

void WifiBattleMatchLink_CompetitionTaskStart(WifiBattleMatchTask *task, u32 *, void *work) {
  CompetitionWork *w = W(work);
  // This first task does no waiting of its own: it picks the task for the start type and hands
  // over. Each branch must set a function, or Main would run this one again.
  switch (w->param->startType) {
  case WBM_LINK_START_FIRST: WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_CompetitionTaskAccount); break;
  // Differs from the return after a battle only in cancelling the match first; the fall through
  // then shows the card and goes on to the result.
  case WBM_LINK_START_NO_BATTLE: WifiBattleMatchNet_CancelMatch(w->net); [[fallthrough]];
  case WBM_LINK_START_AFTER_BATTLE:
    WifiBattleMatchLink_CompetitionShowCard(w);
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_CompetitionTaskResult);
    break;
  case WBM_LINK_START_AFTER_SAVE:
    WifiBattleMatchLink_CompetitionShowCard(w);
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_CompetitionTaskAfterBattle);
    break;
  default:  // nowhere to go on: the chain logs out
    std::fprintf(stderr, "m2: online competition: start type %u unknown\n", (unsigned)w->param->startType);
    WifiBattleMatchTask_SetFunc(task, WifiBattleMatchLink_CompetitionTaskEnd);
    break;
  }
}

void WifiBattleMatchLink_CompetitionTaskRelogin(WifiBattleMatchTask *task, u32 *, void *work) {
  CompetitionWork *w = W(work);
  // The result is left in the parameter block because the work is released in Exit, while the
  // block belongs to the caller.
  w->param->result = WBM_LINK_RESULT_RELOGIN;
  if (w->net) WifiBattleMatchNet_Delete(w->net);
  // Main still runs during the fade out and Exit follows; both test this pointer, so it must be
  // null once the object is gone.
  w->net = nullptr;
  QJL_NetErrShutdown();
  WifiBattleMatchTask_End(task);
}

// Leaves param->result as it is. Ending the task is what makes Main start the fade out.
void WifiBattleMatchLink_CompetitionTaskEnd(WifiBattleMatchTask *task, u32 *, void *) { WifiBattleMatchTask_End(task); }

// ---------------------------------------------------------------- the process

int WifiBattleMatchLink_CompetitionInit(QJL_Proc *proc, int *, void *param, void *) {
  WifiBattleMatchLinkParam *p = (WifiBattleMatchLinkParam *)param;
  QJL_OvlLoad(OVERLAY_A);
  QJL_OvlLoad(OVERLAY_B);
  // The work and everything created below live in this child heap, so it has to come first.
  QJL_HeapCreateChild(1, WBM_CUP_HEAP, WBM_CUP_HEAP_SIZE);
  CompetitionWork *w = (CompetitionWork *)QJL_ProcInitSubsystem(proc, sizeof(CompetitionWork), Heap());
  // The create and delete helpers take a null pointer to mean that the object does not exist, so
  // they depend on the work starting as zeros.
  std::memset(w, 0, sizeof *w);
  w->param = p;
  w->entry = TournamentBlock_GetEntry(getTournamentBlockAddress(GameData_GetSaveControl(p->param->gameData)),
                                      ENTRY_ONLINE);
  // The graphic must precede the resources and the link icon, because Unit reads its actor unit
  // from w->graphic.
  w->graphic = WifiBattleMatchGraphic_Create(1, Heap());
  w->res = WifiBattleMatchRes_Create(Unit(w), RES_BG_KIND, Heap());
  w->font = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, FALSE, Heap());
  w->smallFont = QJL_FontCreate(FONT_ARC, FONT_SMALL, FONT_STREAMED, FALSE, Heap());
  w->printQueue = PrintQueue_CreateDefault(Heap());
  w->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, MSG_ARC, WBM_LINK_MSG_FILE, Heap());
  w->wordSet = QJL_WordSetSystemCreate(WORDSET_SLOTS, WORDSET_CHARS, Heap());
  w->net = WifiBattleMatchNet_Create((WifiBattleMatchNetRecord *)p->matchRecord, p->param->gameData, p->service,
                                     Heap());
  // Takes the print queue and the font created above, so it can't move ahead of them.
  w->msgBox = WifiBattleMatchMsgBox_Create(BOX_BG, BOX_PALETTE, BOX_FRAME_PALETTE, BOX_FRAME_CHAR, w->printQueue,
                                           w->font, Heap());
  w->task = WifiBattleMatchTask_Create(w, WifiBattleMatchLink_CompetitionTaskStart, Heap());
  // Has no function yet; StartSubTask must give it one before UpdateSubTask is called.
  w->subTask = WifiBattleMatchTask_Create(w, nullptr, Heap());
  w->linkIcon = WifiBattleMatchLinkIcon_Create(Unit(w), w->res, Heap());
  WifiBattleMatchLinkIcon_SetShown(w->linkIcon, FALSE);
  w->spareParty = VoskParty_Create(Heap());
  WifiBattleMatchNet_ShowIcon(w->net, TRUE);
  return 1;
}

int WifiBattleMatchLink_CompetitionMain(QJL_Proc *, int *seq, void *, void *work) {
  CompetitionWork *w = W(work);
  int done = 0;
  // Steps 0 and 1 start the fade in and wait for it, 2 runs the tasks, 3 starts the fade out, and
  // 4 waits for it in the default branch. No task runs while either fade is going on.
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
    if (WifiBattleMatchTask_IsEnded(w->task)) *seq = 3;
    break;
  case 3:
    QJL_FadeSet(FADE_BOTH, 0, 16, 0);
    *seq = 4;
    break;
  default: done = !QJL_FadeIsRunning() ? 1 : 0; break;
  }
  // On the last call the updates below are skipped, since the process is over and Exit comes next.
  if (done) return 1;
  WifiBattleMatchGraphic_Update(w->graphic);
  PrintQueue_Main(w->printQueue);
  WifiBattleMatchMsgBox_Update(w->msgBox);
  WifiBattleMatchLinkIcon_Update(w->linkIcon);
  WifiBattleMatchRes_Update(w->res);
  // The network object may already be gone here: Relogin deletes it and the fade out still takes
  // further frames.
  if (w->net) WifiBattleMatchNet_Nop(w->net);
  if (w->card) WifiBattleMatchCard_Flush(w->card, w->printQueue);
  if (w->partnerCard) WifiBattleMatchPartnerCard_Flush(w->partnerCard, w->printQueue);
  if (w->teamList) WifiBattleMatchTeamList_Flush(w->teamList, w->printQueue);
  return 0;
}

int WifiBattleMatchLink_CompetitionExit(QJL_Proc *proc, int *, void *, void *work) {
  CompetitionWork *w = W(work);
  QJL_HeapFree(w->spareParty);
  // The icon is switched off through the network object, so this has to happen before that object
  // is deleted below.
  if (w->net) WifiBattleMatchNet_ShowIcon(w->net, FALSE);
  WifiBattleMatchLinkIcon_Free(w->linkIcon);
  WifiBattleMatchTask_Free(w->subTask);
  WifiBattleMatchTask_Free(w->task);
  WifiBattleMatchMsgBox_Free(w->msgBox);
  if (w->net) WifiBattleMatchNet_Delete(w->net);
  w->net = nullptr;
  // The cards, the list and the menu were built from the actor unit, resources, fonts and print
  // queue, so they go before any of those are freed.
  WifiBattleMatchLink_CompetitionDeleteTeamList(w);
  WifiBattleMatchLink_CompetitionDeletePartnerCard(w);
  WifiBattleMatchLink_CompetitionDeleteCard(w);
  WifiBattleMatchLink_CompetitionDeleteMenu(w);
  QJL_WordSetSystemFree(w->wordSet);
  QJL_MsgDataFree(w->msgData);
  PrintQueue_Free(w->printQueue);
  QJL_FontFree(w->smallFont);
  QJL_FontFree(w->font);
  WifiBattleMatchRes_Free(w->res);
  WifiBattleMatchGraphic_Free(w->graphic);
  // The work itself lives in the child heap, so it is released before the heap is deleted, and `w`
  // must not be used from here on.
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(WBM_CUP_HEAP);
  QJL_OvlUnload(OVERLAY_B);
  QJL_OvlUnload(OVERLAY_A);
  return 1;
}

} // namespace QZ_NS
