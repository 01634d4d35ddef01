// The live competition flow: one task step per part of the competition, each
// a numbered state machine run once a frame. A received entry is checked
// before anything is saved; a save that fails ends its wait as one that
// succeeds would, so no step waits for ever.
#include "m2/livebattlematch_flow.h"

#include <cstring>
#include <initializer_list>

#include "os/os_system.h"

#include "m2/assert.h"
#include "m2/battle_box.h"
#include "m2/battle_rec.h"
#include "m2/bg_sys.h"
#include "m2/edition.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/halox_save.h"
#include "m2/hollow_rival.h"
#include "m2/key.h"
#include "m2/live_match.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/wifibattlematch_sys.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {

// FAIL_EGG is bit 5 and FAIL_NO_TEAM is bit 8, so FAIL_BITS must stay at 9 or more for the last
// one to be looked at. Bit b is told by message MSG_FAIL_FIRST + b: bit 5 gives 47 and bit 8 gives
// 50.
enum : u32 {
  FONT_ARC = 23,
  WORDS = 8,
  WORD_CHARS = 64,
  BG_KIND_LIVE = 1,
  TIMING_GROUP = 31,
  TIMING_READY = 72,
  TIMING_DONE = 71,
  SE_CANCEL = 1351,
  SE_LINK = 2060,
  SE_READY = 1594,
  MENU_YESNO = 0,
  MENU_MAIN = 1,
  MENU_FINISHED = 2,
  MENU_YESNO_SECOND = 3,
  MENU_BG_FRAME = 0,
  MENU_PALETTE = 15,
  MENU_FRAME_PALETTE = 13,
  MENU_FRAME_CHAR = 1,
  FIELD_EDITION = 1,
  FIELD_CUP = 2,
  FIELD_DATE1 = 4,
  FIELD_DATE2 = 7,
  FIELD_STATUS = 10,
  FIELD_VARIANT = 11,
  FIELD_REMATCH = 12,
  REG_PARAM_BATTLES = 22,
  COUNT_BATTLES = 0,
  COUNT_WINS = 1,
  COUNT_LOSSES = 2,
  FAIL_EGG = 0x20,
  FAIL_NO_TEAM = 0x100,
  FAIL_BITS = 9,
  MSG_FAIL_FIRST = 42,
  ENTRY_SLOT = 1,
  PLAYER_PAGE_FRONT = 0,
  PLAYER_PAGE_BACK = 1,
  PLAYER_PAGE_TEAM = 2,
};

LiveBattleMatchFlow *Flow(void *work) { return (LiveBattleMatchFlow *)work; }
GameData *Gd(LiveBattleMatchFlow *f) { return f->param.gameData; }
SaveControl *Save(LiveBattleMatchFlow *f) { return GameData_GetSaveControl(Gd(f)); }
BattleBoxSave *Box(LiveBattleMatchFlow *f) { return getBattleBox(Save(f)); }
TournamentBlock *Tournament(LiveBattleMatchFlow *f) { return getTournamentBlockAddress(Save(f)); }
// Reads the field afresh on each call, so a status written with TournamentEntry_SetField on
// f->entry shows up in the next LiveStatus.
u32 EntryField(LiveBattleMatchFlow *f, u32 n) { return TournamentEntry_GetField(f->entry, n); }
u32 LiveStatus(LiveBattleMatchFlow *f) { return EntryField(f, FIELD_STATUS); }
// A mask, not an edition number: StepEntry tests it with & against the received entry's edition
// field.
u32 EditionBit() { return kIsMorvane2 ? LIVE_IRC_EDITION_MORVANE2 : LIVE_IRC_EDITION_LUNVANE2; }
u32 Battles(LiveBattleMatchFlow *f) { return LiveMatchData_GetCount(f->liveMatch, COUNT_BATTLES); }
// The limit comes from the entry's own regulation. StepMenu and StepQuit compare it with Battles
// to decide whether the player may link again.
u32 Allowed(LiveBattleMatchFlow *f) {
  return Regulation_GetParam(TournamentEntry_GetRegulation(f->entry), REG_PARAM_BATTLES);
}
ClActUnit *Unit(LiveBattleMatchFlow *f) { return WifiBattleMatchGraphic_GetClActUnit(f->param.graphic); }
BOOL BNewlyPressed() { return (GCTX_HIDGetPressedKeys() & KEY_B) != 0; }

void Go(WifiBattleMatchTask *task, WifiBattleMatchTaskFunc step) { WifiBattleMatchTask_SetFunc(task, step); }

// The result is stored before the task ends, because GetResult hands it out as soon as the task
// reports its end.
void EndWith(LiveBattleMatchFlow *f, WifiBattleMatchTask *task, s32 result) {
  f->result = result;
  WifiBattleMatchTask_End(task);
}

// The phrase: message m in style s, then the step's wait state returns to `next`.
void Say(LiveBattleMatchFlow *f, WifiBattleMatchTask *task, u32 *seq, u32 msg, u32 style, u32 next, u32 wait) {
  WifiBattleMatchMsgBox_Print(f->param.msgBox, f->msgLive, msg, style);
  // The state to go on with is parked in the task, so one shared wait state serves a whole step.
  // In StepEntry, state 4 prints message 0, parks 6 and moves to 31; when the box is done, Wait
  // brings the step to 6.
  WifiBattleMatchTask_SetReturnSeq(task, next);
  *seq = wait;
}

// Needs a return state set beforehand, by Say or by a direct WifiBattleMatchTask_SetReturnSeq.
// Until the box is done the step stays where it is.
void Wait(LiveBattleMatchFlow *f, WifiBattleMatchTask *task) {
  if (WifiBattleMatchMsgBox_IsDone(f->param.msgBox)) WifiBattleMatchTask_ReturnToSeq(task);
}

// Saving: started once, then done when the save answers done (or failed).
BOOL SaveStep(LiveBattleMatchFlow *f) { return GameData_UpdateSave(Gd(f)) >= 2; }

void CardData(LiveBattleMatchFlow *f, WifiBattleMatchLiveCardData *d) {
  std::memset(d, 0, sizeof *d);
  std::memcpy(d->cardData, TournamentEntry_GetCardData(f->entry), sizeof d->cardData);
  // Packs three consecutive fields from the top byte down and leaves the low byte 0. Fields 11, 3
  // and 20 give 0x0B031400. The first needs no mask, since the shift drops whatever lies above its
  // low 8 bits.
  auto pack = [&](u32 first) {
    return EntryField(f, first) << 24 | (EntryField(f, first + 1) & 0xFF) << 16 | (EntryField(f, first + 2) & 0xFF) << 8;
  };
  d->firstDate = pack(FIELD_DATE1);
  d->lastDate = pack(FIELD_DATE2);
  d->unionView = PlayerInfo_GetUnionView(GetGameDataPlayerInfo(Gd(f)));
  d->wins = (u16)LiveMatchData_GetCount(f->liveMatch, COUNT_WINS);
  d->losses = (u16)LiveMatchData_GetCount(f->liveMatch, COUNT_LOSSES);
  d->battles = (u16)Battles(f);
  d->allowed = (u16)Allowed(f);
  d->variant = (u16)EntryField(f, FIELD_VARIANT);
}

// Overwrites f->playerCard without freeing it, so call this only when there is no card. A negative
// page builds the card without choosing a page. The counts are read here, so a card made before a
// count changes keeps the old figures.
void CreateCard(LiveBattleMatchFlow *f, s32 page) {
  WifiBattleMatchLiveCardData d;
  CardData(f, &d);
  f->playerCard = WifiBattleMatchLiveCard_Create(&d, GetGameDataPlayerInfo(Gd(f)), Unit(f), f->param.res, f->font,
                                                 f->param.printQueue, f->msgCard, f->wordSet,
                                                 TournamentBlock_GetTeam(Tournament(f), ENTRY_SLOT), TRUE, f->heap);
  if (page >= 0) WifiBattleMatchLiveCard_ShowPage(f->playerCard, (u32)page, f->msgCard, f->param.printQueue, f->font);
}

void ShowPage(LiveBattleMatchFlow *f, u32 page) {
  if (f->playerCard) WifiBattleMatchLiveCard_ShowPage(f->playerCard, page, f->msgCard, f->param.printQueue, f->font);
}

// A card that could not be made is in place (and out) at once.
BOOL CardIn(LiveBattleMatchFlow *f) { return !f->playerCard || WifiBattleMatchCard_SlideIn(f->playerCard); }
BOOL CardOut(LiveBattleMatchFlow *f) { return !f->playerCard || WifiBattleMatchCard_SlideOut(f->playerCard); }
// Runs the whole slide within one frame instead of one step per frame. The bound of
// WBM_SLIDE_STEPS + 2 tries keeps the loop finite even if the card does not report that it is in
// place.
void CardInNow(LiveBattleMatchFlow *f) {
  for (u32 i = 0; i <= WBM_SLIDE_STEPS + 1 && !CardIn(f); i++) {
  }
}
// Clearing the pointer makes a second call harmless and stops Main from flushing a freed card.
void DeleteCard(LiveBattleMatchFlow *f) {
  if (f->playerCard) WifiBattleMatchLiveCard_Free(f->playerCard);
  f->playerCard = nullptr;
}
// StepTeam relies on this doing nothing without a list: state 8 deletes the list, and state 12
// calls it again on the way out.
void DeleteTeamList(LiveBattleMatchFlow *f) {
  if (f->teamList) WifiBattleMatchTeamList_Free(f->teamList);
  f->teamList = nullptr;
}

void Icon(LiveBattleMatchFlow *f, BOOL shown) { WifiBattleMatchLinkIcon_SetShown(f->linkIcon, shown); }

// Decides whether the replay and result items are offered. The menu builder and the code that
// reads the answer both ask here, so the item list and the jump table agree.
BOOL WithRecording(LiveBattleMatchFlow *f) { return f->hasRecording && f->param.summary->returnedToMenu == 0; }

// An error of the link sends the link and record steps to the menu.
BOOL LinkErrorToMenu(LiveBattleMatchFlow *f, WifiBattleMatchTask *task) {
  if (!LiveBattleMatchIrc_CheckError(f->irc)) return FALSE;
  // The flag hides the recording items through WithRecording, and StepMenu shows message 39 for it
  // when it has to make the card itself.
  f->param.summary->returnedToMenu = 1;
  Go(task, LiveBattleMatchFlow_StepMenu);
  // TRUE tells the caller to return at once: the task already has its new step, and the old state
  // machine must not run on in this frame.
  return TRUE;
}

} // namespace

// ---------------------------------------------------------------- life

LiveBattleMatchFlow *LiveBattleMatchFlow_Create(const LiveBattleMatchFlowParam *param, HeapID heap) {
  auto *f = (LiveBattleMatchFlow *)QJL_HeapAlloc(heap, sizeof(LiveBattleMatchFlow), TRUE);
  // The cleared fields matter later: Delete and Main take a null card, menu or list as absent, and
  // the frame counter has to start at 0.
  std::memset(f, 0, sizeof *f);
  f->param = *param;
  f->heap = heap;
  // Asked once here and kept for the life of the flow.
  f->hasRecording = BattleRec_HasVideo();
  WifiBattleMatchRes_LoadBG(f->param.res, BG_KIND_LIVE, heap);
  f->wordSet = QJL_WordSetSystemCreate(WORDS, WORD_CHARS, heap);
  f->msgLive = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, LIVE_FLOW_MSG_FILE, heap);
  f->msgCard = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, 2, LIVE_FLOW_CARD_MSG_FILE, heap);
  f->font = QJL_FontCreate(FONT_ARC, 0, FONT_STREAMED, FALSE, heap);
  // StepInit is only registered here. It first runs from Main, by which time the entry, the match
  // data and the party set further down are in place.
  f->task = WifiBattleMatchTask_Create(f, LiveBattleMatchFlow_StepInit, heap);
  f->irc = LiveBattleMatchIrc_Create(Gd(f), heap);
  f->linkIcon = WifiBattleMatchLinkIcon_Create(Unit(f), f->param.res, heap);
  Icon(f, FALSE);
  // The steps change the entry and the match data through these two pointers and then start a
  // save, so both must stay valid as long as the flow does.
  f->entry = TournamentBlock_GetEntry(Tournament(f), ENTRY_SLOT);
  f->liveMatch = (LiveMatchData *)RecordSave_GetLiveMatch(SaveControl_GetRecordSave(Save(f)));
  f->party = VoskParty_Create(heap);
  // Only the entry mode sets the block, and Delete lifts it only for the menu result. A flow that
  // ends with a battle, a replay or a record leaves the block standing for the flow that follows.
  if (f->param.mode == (s32)LIVE_FLOW_MODE_ENTRY) GCTX_HIDBlockSoftReset(LIVE_FLOW_SOFT_RESET_BIT);
  return f;
}

void LiveBattleMatchFlow_Main(LiveBattleMatchFlow *f) {
  // The task runs before the flushes, so a card or list made by a step is flushed in the same
  // frame, and one it deleted is already null.
  WifiBattleMatchTask_Run(f->task);
  LiveBattleMatchIrc_Main(f->irc);
  WifiBattleMatchLinkIcon_Update(f->linkIcon);
  if (f->playerCard) WifiBattleMatchCard_Flush(f->playerCard, f->param.printQueue);
  if (f->partnerCard) WifiBattleMatchPartnerCard_Flush(f->partnerCard, f->param.printQueue);
  if (f->teamList) WifiBattleMatchTeamList_Flush(f->teamList, f->param.printQueue);
}

u32 LiveBattleMatchFlow_GetResult(const LiveBattleMatchFlow *f) {
  // Until the task has ended, f->result is just the zero from Create, so it must not be read as an
  // answer.
  return WifiBattleMatchTask_IsEnded(f->task) ? (u32)f->result : LIVE_FLOW_RUNNING;
}

void LiveBattleMatchFlow_Delete(LiveBattleMatchFlow *f) {
  if (!f) return;
  // The cards, menu and list go before the font, message data and word set they were created with.
  // What came in through param belongs to the caller and is left alone.
  QJL_HeapFree(f->party);
  if (f->result == (s32)LIVE_FLOW_RESULT_MENU) GCTX_HIDUnblockSoftReset(LIVE_FLOW_SOFT_RESET_BIT);
  if (f->menu) WifiBattleMatchMenu_Free(f->menu);
  DeleteCard(f);
  if (f->partnerCard) WifiBattleMatchPartnerCard_Free(f->partnerCard);
  DeleteTeamList(f);
  WifiBattleMatchLinkIcon_Free(f->linkIcon);
  LiveBattleMatchIrc_Delete(f->irc);
  WifiBattleMatchTask_Free(f->task);
  QJL_FontFree(f->font);
  if (f->msgCard) QJL_MsgDataFree(f->msgCard);
  if (f->msgLive) QJL_MsgDataFree(f->msgLive);
  QJL_WordSetSystemFree(f->wordSet);
  QJL_HeapFree(f);
}

// ---------------------------------------------------------------- helpers

void LiveBattleMatchFlow_FillPlayerData(LiveBattleMatchFlow *f) {
  // Fills the block that StepLink sends to the partner. StepMenu calls this in its first state,
  // ahead of any link, so counts changed by an earlier battle are picked up.
  WifiBattleMatchLinkPlayer *own = f->param.own;
  own->recVersion = WBM_RECORDING_VERSION;
  std::memcpy(&own->info, GetGameDataPlayerInfo(Gd(f)), sizeof own->info);
  // zero0 carries the console's MAC address. The partner's copy is what StepLink looks up among
  // past opponents and what StepRecord stores.
  OS_GetMacAddress(own->zero0);
  HaloxPhrases_Get(HaloxPhrases_GetBlock(Save(f)), 0, &own->greeting);
  // The conversion returns a party allocated on the flow's heap, so it is copied into the block
  // and freed here.
  VoskParty *team = convertBoxedVoskSetToParty(Box(f), f->heap);
  std::memcpy(own->party, team, PARTY_SIZE);
  QJL_HeapFree(team);
  own->wins = LiveMatchData_GetCount(f->liveMatch, COUNT_WINS);
  own->losses = LiveMatchData_GetCount(f->liveMatch, COUNT_LOSSES);
  own->zero1 = Battles(f);
  own->cupNo = EntryField(f, FIELD_CUP);
}

void LiveBattleMatchFlow_MenuStart(LiveBattleMatchFlow *f, u32 kind) {
  WifiBattleMatchMenuSetup s;
  std::memset(&s, 0, sizeof s);
  s.msgData = f->msgLive;
  s.font = f->param.font;
  s.printQueue = f->param.printQueue;
  s.bgFrame = MENU_BG_FRAME;
  s.palette = MENU_PALETTE;
  s.framePalette = MENU_FRAME_PALETTE;
  s.frameChar = MENU_FRAME_CHAR;
  const BOOL rec = WithRecording(f);
  auto items = [&](std::initializer_list<u32> ids) {
    // The order of the ids is the order of the answers: MenuPoll returns the item's position,
    // which the steps use as an index or compare with 0.
    for (u32 id : ids) s.msgIds[s.count++] = id;
  };
  switch (kind) {
  case MENU_MAIN:
    if (rec) items({13, 14, 40, 15});
    else items({13, 15});
    break;
  case MENU_FINISHED:
    if (rec) items({14, 40, 30});
    else items({30});
    break;
  default:
    items({6, 7});
    s.cancelAllowed = TRUE;
    // Cancelling gives 1, the same answer as the second item, so callers need no separate case.
    // The other menu kinds leave cancelAllowed at 0 from the memset.
    s.cancelValue = 1;
    // MENU_YESNO_SECOND starts on the second item, so withdrawing takes a deliberate move to the
    // first one.
    s.cursor = kind == MENU_YESNO_SECOND ? 1 : 0;
    break;
  }
  f->menuKind = kind;
  // The last number grows by 2 per item and the second one makes up for it. Four main items give 5
  // and 8, two give 7 and 4, both centred on 9. The two yes/no items give 13 and 4, which add up
  // to 17.
  if (kind == MENU_MAIN || kind == MENU_FINISHED)
    f->menu = WifiBattleMatchMenu_Create(&s, 2, 9 - s.count, 28, 2 * s.count, f->heap);
  else
    f->menu = WifiBattleMatchMenu_Create(&s, 19, 17 - 2 * s.count, 12, 2 * s.count, f->heap);
}

s32 LiveBattleMatchFlow_MenuPoll(LiveBattleMatchFlow *f) {
  // -1 covers both no menu and no choice yet, so a step simply polls again next frame.
  if (!f->menu) return -1;
  const s32 r = WifiBattleMatchMenu_Update(f->menu);
  if (r < 0) return -1;
  // The menu is freed before the answer goes out, so a choice is reported once and the next
  // MenuStart does not overwrite a live menu.
  WifiBattleMatchMenu_Free(f->menu);
  f->menu = nullptr;
  return r;
}

void LiveBattleMatchFlow_PrintResult(LiveBattleMatchFlow *f) {
  const WifiBattleMatchBattleSummary *sum = f->param.summary;
  static const u16 kMsgs[] = {53, 52, 54, 55, 56};
  QJL_ASSERT(sum->outcome < 5);
  // An outcome outside the table falls back to message 54, the one for outcome 2, which StepRecord
  // counts as neither a win nor a loss.
  const u32 msg = sum->outcome < 5 ? kMsgs[sum->outcome] : 54;
  QJL_WordSetLoadStr(f->wordSet, 0, GetGameDataPlayerInfo(Gd(f))->name);
  PlayerInfo partner;
  std::memcpy(&partner, &f->param.partner->info, sizeof partner);
  u16 name[PLAYER_NAME_CHARS + 1];
  std::memcpy(name, partner.name, sizeof partner.name);
  name[PLAYER_NAME_CHARS] = QJL_StrBufGetTerminator();  // a sent name may fill its field
  QJL_WordSetLoadStr(f->wordSet, 1, name);
  WordSetNumber(f->wordSet, 2, sum->ownLeft, 1, 0, TRUE);
  WordSetNumber(f->wordSet, 3, sum->opponentLeft, 1, 0, TRUE);
  QJL_StrBuf *src = QJL_MsgDataLoadStrbufNew(f->msgLive, msg);
  const u32 len = src ? QJL_StrBufGetCharCount(src) : 0;
  // The 64 extra characters leave room for the two names and two numbers that replace the tags. If
  // the message could not be loaded, the box is still given a buffer, so the caller's wait works
  // the same way.
  QJL_StrBuf *out = QJL_StrBufCreate(len + 64, f->heap);
  if (src) QJL_WordSetFormatStrbuf(f->wordSet, out, src);
  WifiBattleMatchMsgBox_PrintStr(f->param.msgBox, out, WBM_MSG_STREAM);
  QJL_StrBufFree(out);
  if (src) QJL_StrBufFree(src);
}

u32 LiveBattleMatchFlow_NextFailMessage(u32 failBits, u32 from, u32 *bit) {
  // With failBits 0x120, a search from 0 finds bit 5 and returns 47, one from 6 finds bit 8 and
  // returns 50, and one from 9 returns 0. Messages start at 42, so 0 can stand for none left.
  for (u32 b = from; b < FAIL_BITS; b++)
    if (failBits >> b & 1) {
      if (bit) *bit = b;
      return MSG_FAIL_FIRST + b;
    }
  return 0;
}

// ---------------------------------------------------------------- steps

void LiveBattleMatchFlow_StepInit(WifiBattleMatchTask *task, u32 *, void *work) {
  LiveBattleMatchFlow *f = Flow(work);
  switch (f->param.mode) {
  case LIVE_FLOW_MODE_ENTRY: Go(task, LiveBattleMatchFlow_StepEntry); break;
  case LIVE_FLOW_MODE_MENU:
    // A finished entry has nothing left to play and goes straight to the closing step.
    Go(task, LiveStatus(f) == LIVE_STATUS_FINISHED ? LiveBattleMatchFlow_StepQuit : LiveBattleMatchFlow_StepMenu);
    break;
  case LIVE_FLOW_MODE_RECORD: Go(task, LiveBattleMatchFlow_StepRecord); break;
  case LIVE_FLOW_MODE_QUIT: Go(task, LiveBattleMatchFlow_StepQuit); break;
  default:
    QJL_ASSERT(!"live flow start mode");
    // In a build where the assert does nothing, an unknown mode still ends the flow instead of
    // leaving the task without a way on.
    EndWith(f, task, LIVE_FLOW_RESULT_MENU);
    break;
  }
}

// Offers the saved entry for a look, receives a new one, checks it and saves it. States 1 to 11
// deal with the old card, 12 to 20 with the delivery, 21 to 29 with the verdict and the save.
void LiveBattleMatchFlow_StepEntry(WifiBattleMatchTask *task, u32 *seq, void *work) {
  LiveBattleMatchFlow *f = Flow(work);
  enum : u32 { WAIT = 31 };
  switch (*seq) {
  case 0: {
    // An entry already accepted resumes where it stopped: at the team choice if just entered, at
    // the menu if the team is locked in. In the last branch a nonzero cup number shows the old
    // entry's card first, and cup 0 goes straight to the delivery.
    const u32 st = LiveStatus(f);
    if (st == LIVE_STATUS_ENTERED) Go(task, LiveBattleMatchFlow_StepTeam);
    else if (st == LIVE_STATUS_TEAM) Go(task, LiveBattleMatchFlow_StepMenu);
    else if (st > 5) {
    } else *seq = EntryField(f, FIELD_CUP) ? 1 : 12;
    break;
  }
  case 1: CreateCard(f, PLAYER_PAGE_BACK); *seq = 2; break;
  case 2: if (CardIn(f)) *seq = 3; break;
  case 3: *seq = BattleBoxSave_CheckFlags(Box(f), BATTLE_BOX_LIVE_LOCK) ? 5 : 4; break;
  case 4: Say(f, task, seq, 0, WBM_MSG_STREAM, 6, WAIT); break;
  case 5: Say(f, task, seq, 1, WBM_MSG_STREAM, 6, WAIT); break;
  case 6: LiveBattleMatchFlow_MenuStart(f, MENU_YESNO); *seq = 7; break;
  case 7: {
    const s32 r = LiveBattleMatchFlow_MenuPoll(f);
    // The first item slides the card out and goes on to the delivery; the second slides it out and
    // ends the flow.
    if (r >= 0) *seq = r == 0 ? 8 : 10;
    break;
  }
  case 8: if (CardOut(f)) *seq = 9; break;
  case 9: DeleteCard(f); *seq = 12; break;
  case 10: if (CardOut(f)) *seq = 11; break;
  case 11: DeleteCard(f); EndWith(f, task, LIVE_FLOW_RESULT_MENU); break;
  case 12: Say(f, task, seq, 2, WBM_MSG_STREAM, 13, WAIT); break;
  case 13: Icon(f, TRUE); Say(f, task, seq, 32, WBM_MSG_INSTANT, 14, WAIT); break;
  // The delivery fills f->received, apart from the saved entry, so nothing saved changes until
  // state 23.
  case 14: LiveBattleMatchIrc_StartDelivery(f->irc, f->received); *seq = 15; break;
  case 15: {
    const u32 r = LiveBattleMatchIrc_StepDelivery(f->irc, nullptr);
    if (r != LIVE_IRC_DELIVERY_RUNNING) {
      Icon(f, FALSE);
      *seq = r == LIVE_IRC_DELIVERY_RECEIVED ? 21 : 26;
    }
    // Tested after the result, so an error in the same frame overrides it and the delivery starts
    // again from 12. B counts only while the delivery is still running, so a late press cannot
    // discard a received entry.
    if (LiveBattleMatchIrc_CheckError(f->irc)) {
      Icon(f, FALSE);
      *seq = 12;
    } else if (*seq == 15 && BNewlyPressed()) {
      QJL_SndSEPlay(SE_CANCEL);
      *seq = 16;
    }
    break;
  }
  case 16: LiveBattleMatchIrc_ResetDeliveryEnd(f->irc); *seq = 17; break;
  // The delivery is brought to its end before the question in 18, because the second answer there
  // leads back to 12 and a new start.
  case 17: if (LiveBattleMatchIrc_StepDeliveryEnd(f->irc, nullptr)) *seq = 18; break;
  case 18: Icon(f, FALSE); Say(f, task, seq, 21, WBM_MSG_STREAM, 19, WAIT); break;
  case 19: LiveBattleMatchFlow_MenuStart(f, MENU_YESNO); *seq = 20; break;
  case 20: {
    const s32 r = LiveBattleMatchFlow_MenuPoll(f);
    // The first item gives up and ends the flow; the second tries the delivery again.
    if (r >= 0) *seq = r == 0 ? 30 : 12;
    break;
  }
  case 21: {
    auto *got = (TournamentEntry *)f->received;
    // The CRC comes first, since the other fields mean nothing in a damaged entry. After the
    // edition test, a cup the player has already finished or withdrawn from is refused. A
    // different cup passes on to the save.
    if (!TournamentEntry_CheckCRC(got)) *seq = 25;
    else if (!(TournamentEntry_GetField(got, FIELD_EDITION) & EditionBit())) *seq = 26;
    else if (TournamentEntry_GetField(got, FIELD_CUP) == EntryField(f, FIELD_CUP) && LiveStatus(f) == LIVE_STATUS_FINISHED)
      *seq = 28;
    else if (TournamentEntry_GetField(got, FIELD_CUP) == EntryField(f, FIELD_CUP) && LiveStatus(f) == LIVE_STATUS_WITHDRAWN)
      *seq = 27;
    else *seq = 22;
    break;
  }
  case 22: clearVSPlayer(); Say(f, task, seq, 10, WBM_MSG_WAIT, 23, WAIT); break;
  case 23: {
    auto *got = (TournamentEntry *)f->received;
    // The status is set to entered whatever was sent, which is what makes state 0 resume at
    // StepTeam if the player stops after this save.
    TournamentEntry_SetField(got, FIELD_STATUS, LIVE_STATUS_ENTERED);
    // The counts and the team belong to the previous entry. They are reset before the save starts,
    // so the new entry is not stored next to old results.
    LiveMatchData_Init(f->liveMatch);
    TournamentTeam_Clear(TournamentBlock_GetTeam(Tournament(f), ENTRY_SLOT));
    TournamentBlock_SetEntry(Tournament(f), ENTRY_SLOT, got);
    GameData_StartSave(Gd(f));
    *seq = 24;
    break;
  }
  case 24: if (SaveStep(f)) *seq = 29; break;
  case 25: Say(f, task, seq, 26, WBM_MSG_STREAM, 30, WAIT); break;
  case 26: Say(f, task, seq, 27, WBM_MSG_STREAM, 30, WAIT); break;
  case 27: Say(f, task, seq, 3, WBM_MSG_STREAM, 30, WAIT); break;
  case 28: Say(f, task, seq, 4, WBM_MSG_STREAM, 30, WAIT); break;
  case 29: Go(task, LiveBattleMatchFlow_StepTeam); break;
  case 30: EndWith(f, task, LIVE_FLOW_RESULT_MENU); break;
  case WAIT: Wait(f, task); break;
  default: break;
  }
}

// Shows the battle box team, asks for consent, checks the team against the regulation and locks it
// in. The state numbers do not follow the order of events: 22 and 23 belong to the list of broken
// rules begun in 10.
void LiveBattleMatchFlow_StepTeam(WifiBattleMatchTask *task, u32 *seq, void *work) {
  LiveBattleMatchFlow *f = Flow(work);
  enum : u32 { WAIT = 21 };
  switch (*seq) {
  case 0:
    CreateCard(f, PLAYER_PAGE_TEAM);
    f->teamList = WifiBattleMatchTeamList_Create(Box(f), Unit(f), f->param.res, f->font, f->param.printQueue,
                                                 f->msgCard, f->heap);
    *seq = 1;
    break;
  case 1: {
    // Both slides are stepped into locals first. Written as one && expression, the list would
    // stand still until the card had arrived.
    const BOOL a = CardIn(f);
    const BOOL b = !f->teamList || WifiBattleMatchTeamList_SlideIn(f->teamList);
    if (a && b) *seq = 2;
    break;
  }
  case 2: Say(f, task, seq, 5, WBM_MSG_STREAM, 3, WAIT); break;
  case 3: LiveBattleMatchFlow_MenuStart(f, MENU_YESNO); *seq = 4; break;
  case 4: {
    const s32 r = LiveBattleMatchFlow_MenuPoll(f);
    // Declining leads to a second question in 5, where the first item leaves and the second
    // returns to the first question.
    if (r >= 0) *seq = r == 0 ? 8 : 5;
    break;
  }
  case 5: Say(f, task, seq, 8, WBM_MSG_STREAM, 6, WAIT); break;
  case 6: LiveBattleMatchFlow_MenuStart(f, MENU_YESNO); *seq = 7; break;
  case 7: {
    const s32 r = LiveBattleMatchFlow_MenuPoll(f);
    if (r >= 0) *seq = r == 0 ? 19 : 2;
    break;
  }
  case 8:
    if (!f->teamList || WifiBattleMatchTeamList_SlideOut(f->teamList)) {
      DeleteTeamList(f);
      *seq = 9;
    }
    break;
  case 9: {
    VoskParty *team = convertBoxedVoskSetToParty(Box(f), f->heap);
    VoskParty_Copy(team, f->party);
    QJL_HeapFree(team);
    // An index at or past the count means nobody in the party can battle, and the rule check is
    // skipped. An empty party, with count 0, lands here too.
    if (VoskParty_GetFirstBattleReady(f->party) >= (u32)f->party->count) {
      *seq = 11;
      break;
    }
    Regulation *reg = TournamentEntry_GetRegulation(f->entry);
    f->failBits = 0;
    u32 r = VoskRegulation_CheckParty(reg, f->party, &f->failBits);
    // An egg fails the team even when the regulation check passed, so both the bit and the result
    // are set here.
    if (VoskRegulation_PartyHasEgg(reg, f->party)) {
      f->failBits |= FAIL_EGG;
      r = REGR_CREATURE;
    }
    // This result gets its own bit, so state 10 has message 50 to show for it.
    if (r == REGR_NO_TEAM) f->failBits |= FAIL_NO_TEAM;
    f->failIndex = 0;
    if (r != REGR_OK) Say(f, task, seq, 41, WBM_MSG_STREAM, 10, WAIT);
    else *seq = 13;
    break;
  }
  case 10: {
    u32 bit = 0;
    const u32 msg = LiveBattleMatchFlow_NextFailMessage(f->failBits, f->failIndex, &bit);
    if (!msg) {
      *seq = 22;
      break;
    }
    // The next look starts past the rule just shown, so each rule is told once.
    f->failIndex = bit;
    Say(f, task, seq, msg, WBM_MSG_STREAM, 22, WAIT);
    break;
  }
  case 22:
    // With failBits 0x21, state 10 shows message 42 and keeps index 0. Here the index becomes 1,
    // bit 5 is found, and 10 shows 47 with index 5. The index then becomes 6, nothing is left, and
    // 23 closes the list.
    f->failIndex++;
    *seq = LiveBattleMatchFlow_NextFailMessage(f->failBits, f->failIndex, nullptr) ? 10 : 23;
    break;
  case 23: Say(f, task, seq, 51, WBM_MSG_STREAM, 12, WAIT); break;
  case 11: Say(f, task, seq, 37, WBM_MSG_STREAM, 12, WAIT); break;
  case 12:
    if (CardOut(f)) {
      DeleteCard(f);
      DeleteTeamList(f);
      *seq = 20;
    }
    break;
  case 13:
    // The lock, the status and the team copy are set before the one save that stores them, so they
    // are written together. The lock is lifted again when the player withdraws or finishes.
    BattleBoxSave_SetFlags(Box(f), BATTLE_BOX_LIVE_LOCK);
    TournamentEntry_SetField(f->entry, FIELD_STATUS, LIVE_STATUS_TEAM);
    TournamentTeam_SetFromParty(TournamentBlock_GetTeam(Tournament(f), ENTRY_SLOT), f->party);
    *seq = 14;
    break;
  case 14: Say(f, task, seq, 10, WBM_MSG_WAIT, 15, WAIT); break;
  case 15: GameData_StartSave(Gd(f)); *seq = 16; break;
  case 16: if (SaveStep(f)) *seq = 17; break;
  // The card stays up on its front page, and StepMenu takes it over instead of making another.
  case 17: ShowPage(f, PLAYER_PAGE_FRONT); Say(f, task, seq, 11, WBM_MSG_STREAM, 18, WAIT); break;
  case 18: Go(task, LiveBattleMatchFlow_StepMenu); break;
  case 19: {
    const BOOL a = CardOut(f);
    const BOOL b = !f->teamList || WifiBattleMatchTeamList_SlideOut(f->teamList);
    if (a && b) {
      DeleteCard(f);
      DeleteTeamList(f);
      *seq = 20;
    }
    break;
  }
  case 20: EndWith(f, task, LIVE_FLOW_RESULT_MENU); break;
  case WAIT: Wait(f, task); break;
  default: break;
  }
}

// The hub between battles: it leads to the link, the replay, the last result or the withdrawal,
// and most side paths return to the prompt in state 5.
void LiveBattleMatchFlow_StepMenu(WifiBattleMatchTask *task, u32 *seq, void *work) {
  LiveBattleMatchFlow *f = Flow(work);
  enum : u32 { WAIT = 25 };
  switch (*seq) {
  case 0:
    LiveBattleMatchFlow_FillPlayerData(f);
    // A card left by an earlier step is already in place, so its creation and slide are skipped.
    if (f->playerCard) {
      *seq = 4;
      break;
    }
    CreateCard(f, PLAYER_PAGE_FRONT);
    *seq = 1;
    break;
  case 1: if (CardIn(f)) *seq = 2; break;
  case 2: *seq = f->param.summary->returnedToMenu ? 3 : 4; break;
  case 3: Say(f, task, seq, 39, WBM_MSG_STREAM, 4, WAIT); break;
  case 4:
    // With the battles used up the flow moves to StepQuit, which sends the player back here only
    // while some are left. The two tests are opposites, so the steps cannot bounce between each
    // other.
    if (Battles(f) >= Allowed(f)) Go(task, LiveBattleMatchFlow_StepQuit);
    else *seq = 5;
    break;
  case 5: Say(f, task, seq, 12, WBM_MSG_STREAM, 6, WAIT); break;
  case 6: LiveBattleMatchFlow_MenuStart(f, MENU_MAIN); *seq = 7; break;
  case 7: {
    const s32 r = LiveBattleMatchFlow_MenuPoll(f);
    if (r < 0) break;
    // These follow the order of the MENU_MAIN items: link, replay, last result, withdraw. Without
    // a recording only the first and last remain. A change to the item list in MenuStart needs the
    // same change here.
    static const u8 kWith[] = {23, 19, 26, 8}, kWithout[] = {23, 8};
    if (WithRecording(f)) *seq = r < 4 ? kWith[r] : 8;
    else *seq = r < 2 ? kWithout[r] : 8;
    break;
  }
  case 8: Say(f, task, seq, 17, WBM_MSG_STREAM, 9, WAIT); break;
  case 9: LiveBattleMatchFlow_MenuStart(f, MENU_YESNO_SECOND); *seq = 10; break;
  case 10: {
    const s32 r = LiveBattleMatchFlow_MenuPoll(f);
    // Withdrawing takes two confirmations, here and in 13; the second item in either returns to
    // the prompt.
    if (r >= 0) *seq = r == 0 ? 11 : 5;
    break;
  }
  case 11: Say(f, task, seq, 18, WBM_MSG_STREAM, 12, WAIT); break;
  case 12: LiveBattleMatchFlow_MenuStart(f, MENU_YESNO_SECOND); *seq = 13; break;
  case 13: {
    const s32 r = LiveBattleMatchFlow_MenuPoll(f);
    if (r >= 0) *seq = r == 0 ? 14 : 5;
    break;
  }
  case 14: Say(f, task, seq, 10, WBM_MSG_WAIT, 15, WAIT); break;
  case 15:
    // Once this is saved the cup is closed to the player: StepEntry refuses a delivery of the same
    // cup while the status is withdrawn. The battle box is unlocked in the same save.
    TournamentEntry_SetField(f->entry, FIELD_STATUS, LIVE_STATUS_WITHDRAWN);
    BattleBoxSave_ClearFlags(Box(f), BATTLE_BOX_LIVE_LOCK);
    GameData_StartSave(Gd(f));
    *seq = 16;
    break;
  case 16: if (SaveStep(f)) *seq = 17; break;
  case 17: ShowPage(f, PLAYER_PAGE_BACK); Say(f, task, seq, 19, WBM_MSG_STREAM, 18, WAIT); break;
  case 18:
    if (CardOut(f)) {
      DeleteCard(f);
      *seq = 24;
    }
    break;
  // The replay depends on the version in the partner's block. An unsupported one shows message 34
  // and returns to the prompt.
  case 19: *seq = BattleRec_IsVersionSupported(f->param.partner->recVersion) ? 20 : 21; break;
  case 20: Say(f, task, seq, 16, WBM_MSG_STREAM, 22, WAIT); break;
  case 21: Say(f, task, seq, 34, WBM_MSG_STREAM, 5, WAIT); break;
  case 22: EndWith(f, task, LIVE_FLOW_RESULT_REPLAY); break;
  case 23: Go(task, LiveBattleMatchFlow_StepLink); break;
  case 24: EndWith(f, task, LIVE_FLOW_RESULT_MENU); break;
  case 26:
    LiveBattleMatchFlow_PrintResult(f);
    // PrintResult builds its own string and does not go through Say, so the return state and the
    // wait are set by hand.
    WifiBattleMatchTask_SetReturnSeq(task, 5);
    *seq = WAIT;
    break;
  case WAIT: Wait(f, task); break;
  default: break;
  }
}

// Closes the competition once the battles are used up, then offers the recording until the player
// leaves. An entry already finished goes straight to 6 and is not saved again.
void LiveBattleMatchFlow_StepQuit(WifiBattleMatchTask *task, u32 *seq, void *work) {
  LiveBattleMatchFlow *f = Flow(work);
  enum : u32 { WAIT = 17 };
  switch (*seq) {
  case 0:
    if (LiveStatus(f) == LIVE_STATUS_FINISHED) {
      if (!f->playerCard) CreateCard(f, PLAYER_PAGE_BACK);
      else ShowPage(f, PLAYER_PAGE_BACK);
      CardInNow(f);
      *seq = 6;
    } else {
      if (!f->playerCard) CreateCard(f, -1);
      CardInNow(f);
      *seq = 1;
    }
    break;
  case 1:
    // This step can be started with battles still to play, and then hands over to the menu without
    // touching the status.
    if (Battles(f) < Allowed(f)) Go(task, LiveBattleMatchFlow_StepMenu);
    else *seq = 2;
    break;
  case 2: Say(f, task, seq, 10, WBM_MSG_WAIT, 3, WAIT); break;
  case 3:
    // The finished status makes StepInit choose this step for the menu mode from now on, and makes
    // StepEntry refuse the same cup.
    TournamentEntry_SetField(f->entry, FIELD_STATUS, LIVE_STATUS_FINISHED);
    BattleBoxSave_ClearFlags(Box(f), BATTLE_BOX_LIVE_LOCK);
    GameData_StartSave(Gd(f));
    *seq = 4;
    break;
  case 4: if (SaveStep(f)) *seq = 5; break;
  case 5: ShowPage(f, PLAYER_PAGE_BACK); Say(f, task, seq, 25, WBM_MSG_STREAM, 6, WAIT); break;
  case 6: Say(f, task, seq, 29, WBM_MSG_STREAM, 7, WAIT); break;
  case 7: LiveBattleMatchFlow_MenuStart(f, MENU_FINISHED); *seq = 8; break;
  case 8: {
    const s32 r = LiveBattleMatchFlow_MenuPoll(f);
    if (r < 0) break;
    // Follows the MENU_FINISHED items: replay, last result, leave. Without a recording the list
    // holds just the leave item, so any answer goes to 9.
    static const u8 kWith[] = {11, 18, 9};
    if (WithRecording(f)) *seq = r < 3 ? kWith[r] : 9;
    else *seq = 9;
    break;
  }
  case 9: Say(f, task, seq, 31, WBM_MSG_STREAM, 10, WAIT); break;
  case 10:
    if (CardOut(f)) {
      DeleteCard(f);
      *seq = 15;
    }
    break;
  case 11: *seq = BattleRec_IsVersionSupported(f->param.partner->recVersion) ? 12 : 13; break;
  case 12: Say(f, task, seq, 16, WBM_MSG_STREAM, 14, WAIT); break;
  case 13: Say(f, task, seq, 34, WBM_MSG_STREAM, 6, WAIT); break;
  case 14: EndWith(f, task, LIVE_FLOW_RESULT_REPLAY); break;
  case 15: EndWith(f, task, LIVE_FLOW_RESULT_MENU); break;
  case 16: Go(task, LiveBattleMatchFlow_StepMenu); break;
  case 18:
    LiveBattleMatchFlow_PrintResult(f);
    WifiBattleMatchTask_SetReturnSeq(task, 6);
    *seq = WAIT;
    break;
  case WAIT: Wait(f, task); break;
  default: break;
  }
}

// Links up, swaps player data, has both sides agree to battle, shows the partner's card and ends
// with the battle result. Refusals and cancelled links lead back to StepMenu.
void LiveBattleMatchFlow_StepLink(WifiBattleMatchTask *task, u32 *seq, void *work) {
  LiveBattleMatchFlow *f = Flow(work);
  enum : u32 { WAIT = 40 };
  // Checked ahead of the state machine, so an error is caught in whatever state the link is,
  // including the message waits.
  if (LinkErrorToMenu(f, task)) return;
  void *own = NetHandle_GetOwn();
  switch (*seq) {
  case 0: Say(f, task, seq, 20, WBM_MSG_STREAM, 1, WAIT); break;
  case 1:
    Say(f, task, seq, 33, WBM_MSG_INSTANT, 2, WAIT);
    Icon(f, TRUE);
    QJL_SndSEPlay(SE_LINK);
    // Cleared per attempt, because the question in 8 can lead back here.
    f->ownReady = f->partnerReady = 0;
    break;
  case 2: LiveBattleMatchIrc_ResetLink(f->irc); *seq = 3; break;
  case 3: {
    const u32 r = LiveBattleMatchIrc_StepLink(f->irc);
    // B is looked at only while the link is still being made; a press in the frame that settles it
    // is ignored.
    if (r == LIVE_IRC_LINK_DONE) *seq = 13;
    else if (r == LIVE_IRC_LINK_REFUSED) *seq = 9;
    else if (BNewlyPressed()) {
      QJL_SndSEPlay(SE_CANCEL);
      *seq = 4;
    }
    break;
  }
  case 4: LiveBattleMatchIrc_CancelLink(f->irc); *seq = 5; break;
  case 5: if (LiveBattleMatchIrc_StepCancel(f->irc)) *seq = 6; break;
  case 6: Icon(f, FALSE); Say(f, task, seq, 21, WBM_MSG_STREAM, 7, WAIT); break;
  case 7: LiveBattleMatchFlow_MenuStart(f, MENU_YESNO); *seq = 8; break;
  case 8: {
    const s32 r = LiveBattleMatchFlow_MenuPoll(f);
    if (r < 0) break;
    // The first item stops and returns to the menu; the second starts a new attempt from state 1.
    if (r == 0) {
      Icon(f, FALSE);
      Go(task, LiveBattleMatchFlow_StepMenu);
    } else {
      *seq = 1;
    }
    break;
  }
  case 9: Icon(f, FALSE); LiveBattleMatchIrc_CancelLink(f->irc); *seq = 10; break;
  case 10: if (LiveBattleMatchIrc_StepCancel(f->irc)) *seq = 11; break;
  case 11: Say(f, task, seq, 28, WBM_MSG_STREAM, 12, WAIT); break;
  case 12: Go(task, LiveBattleMatchFlow_StepMenu); break;
  case 13:
    f->param.own->cupNo = EntryField(f, FIELD_CUP);
    // Tried again each frame until the send is accepted; the state moves on only then.
    if (LiveBattleMatchIrc_SendPlayerData(f->irc, f->param.own)) *seq = 14;
    break;
  case 14: {
    void *got = nullptr;
    if (LiveBattleMatchIrc_TakePlayerData(f->irc, &got)) {
      // Copied out of the link's buffer into the caller's partner block, which the card, the
      // result text and StepRecord read.
      std::memcpy(f->param.partner, got, WBM_LINK_PLAYER_SIZE);
      *seq = 15;
    }
    break;
  }
  case 15:
    if (f->param.partner->cupNo == f->param.own->cupNo) {
      // If the entry allows rematches the player is ready at once. Otherwise a partner whose
      // address is already among the recorded opponents makes this side answer 0.
      if (EntryField(f, FIELD_REMATCH)) f->ownReady = 1;
      else f->ownReady = LiveMatchData_HasOpponent(f->liveMatch, f->param.partner->zero0) ? 0 : 1;
      *seq = 16;
    } else {
      Icon(f, FALSE);
      QJL_SndStop();
      *seq = 21;
    }
    break;
  // Both consoles wait for each other here, so neither sends its ready word while the other is
  // still checking the player data.
  case 16: NetHandle_SendTimingPair(own, TIMING_READY, TIMING_GROUP); *seq = 17; break;
  case 17: if (NetHandle_IsTimingPairRecv(own, TIMING_READY, TIMING_GROUP)) *seq = 18; break;
  case 18: if (LiveBattleMatchIrc_SendReady(f->irc, (u32)f->ownReady)) *seq = 19; break;
  case 19: {
    u32 word = 0;
    if (LiveBattleMatchIrc_TakeReady(f->irc, &word)) {
      f->partnerReady = (s32)word;
      *seq = 20;
    }
    break;
  }
  case 20:
    Icon(f, FALSE);
    QJL_SndStop();
    // One side's 0 is enough to call the battle off. Both sides hold the same two words, so they
    // take the same branch.
    if (f->ownReady && f->partnerReady) {
      QJL_SndSEPlay(SE_READY);
      *seq = 27;
    } else {
      *seq = 24;
    }
    break;
  // The link is ended before the reason is shown. States 24 to 26 do the same for a refused
  // battle, with message 36 in place of 22.
  case 21: LiveBattleMatchIrc_ResetEnd(f->irc); *seq = 22; break;
  case 22: if (LiveBattleMatchIrc_StepEnd(f->irc)) *seq = 23; break;
  case 23: Say(f, task, seq, 22, WBM_MSG_STREAM, 39, WAIT); break;
  case 24: LiveBattleMatchIrc_ResetEnd(f->irc); *seq = 25; break;
  case 25: if (LiveBattleMatchIrc_StepEnd(f->irc)) *seq = 26; break;
  case 26: Say(f, task, seq, 36, WBM_MSG_STREAM, 39, WAIT); break;
  case 27: Say(f, task, seq, 23, WBM_MSG_STREAM, 28, WAIT); break;
  case 28:
    // The test sees the value before the increment: counts 0 to 120 fail and 121 passes, so this
    // goes on at the 122nd frame. The counter is put back to 0 because states 31 and 37 use it
    // too.
    if (f->counter++ > 120) {
      f->counter = 0;
      // Background 0 is switched off while the partner's card is up; state 32 switches it on again
      // before the next message.
      QJL_BGSysSetBGEnabled(0, FALSE);
      *seq = 29;
    }
    break;
  case 29:
    f->partnerCard = WifiBattleMatchPartnerCard_Create(f->param.partner, Unit(f), f->param.res, f->font,
                                                       f->param.printQueue, f->msgCard, f->wordSet,
                                                       EntryField(f, FIELD_VARIANT), FALSE, 0, f->heap);
    *seq = 30;
    break;
  case 30: if (!f->partnerCard || WifiBattleMatchPartnerCard_SlideIn(f->partnerCard)) *seq = 31; break;
  case 31:
    if (f->counter++ > 300) {
      f->counter = 0;
      *seq = 32;
    }
    break;
  case 32: QJL_BGSysSetBGEnabled(0, TRUE); Say(f, task, seq, 24, WBM_MSG_STREAM, 33, WAIT); break;
  case 33: Say(f, task, seq, 35, WBM_MSG_WAIT, 34, WAIT); break;
  // A second meeting point, with its own timing number so that it is not taken for the one in 16.
  // Both sides have finished looking at the card before either goes on to the battle.
  case 34: NetHandle_SendTimingPair(own, TIMING_DONE, TIMING_GROUP); *seq = 35; break;
  case 35: if (NetHandle_IsTimingPairRecv(own, TIMING_DONE, TIMING_GROUP)) *seq = 36; break;
  case 36: QJL_BGSysSetBGEnabled(0, TRUE); Say(f, task, seq, 38, WBM_MSG_WAIT, 37, WAIT); break;
  case 37:
    if (f->counter++ > 60) {
      f->counter = 0;
      *seq = 38;
    }
    break;
  case 38: EndWith(f, task, LIVE_FLOW_RESULT_BATTLE); break;
  case 39: Go(task, LiveBattleMatchFlow_StepMenu); break;
  case WAIT: Wait(f, task); break;
  default: break;
  }
}

// Runs after a battle: ends the link, enters the result in the match data, then saves. The link is
// closed first, so no link error can interrupt the counting or the save halfway on account of a
// partner leaving.
void LiveBattleMatchFlow_StepRecord(WifiBattleMatchTask *task, u32 *seq, void *work) {
  LiveBattleMatchFlow *f = Flow(work);
  enum : u32 { WAIT = 8 };
  if (LinkErrorToMenu(f, task)) return;
  switch (*seq) {
  case 0:
    Misc_AddMetTrainer((MiscBlock *)getHollow_RivalData(Save(f)), f->param.partner->info.id);
    *seq = 1;
    break;
  case 1: LiveBattleMatchIrc_ResetEnd(f->irc); *seq = 2; break;
  case 2: if (LiveBattleMatchIrc_StepEnd(f->irc)) *seq = 3; break;
  case 3: {
    const WifiBattleMatchBattleSummary *sum = f->param.summary;
    // The count before this battle is also the slot for its opponent: after two recorded battles n
    // is 2. The count must therefore go up after the opponent's data is written.
    const u32 n = Battles(f);
    // This is the address that StepLink looks for when the entry does not allow rematches.
    LiveMatchData_SetOpponentMacAddress(f->liveMatch, n, f->param.partner->zero0);
    LiveMatchData_SetOpponentParam(f->liveMatch, n, 0, sum->opponentLeft);
    LiveMatchData_SetOpponentParam(f->liveMatch, n, 1, sum->opponentHp);
    QJL_ASSERT(sum->outcome <= 4);
    // Outcomes 1 and 4 are wins, 0 and 3 are losses. Outcome 2 adds to neither and still uses up
    // one of the allowed battles.
    if (sum->outcome == 1 || sum->outcome == 4) LiveMatchData_AddCount(f->liveMatch, COUNT_WINS, 1);
    else if (sum->outcome == 0 || sum->outcome == 3) LiveMatchData_AddCount(f->liveMatch, COUNT_LOSSES, 1);
    LiveMatchData_AddCount(f->liveMatch, COUNT_BATTLES, 1);
    // Made after the counts have changed, so that the card is built from the new figures.
    CreateCard(f, -1);
    CardInNow(f);
    *seq = 4;
    break;
  }
  case 4: Say(f, task, seq, 10, WBM_MSG_WAIT, 5, WAIT); break;
  case 5: GameData_StartSave(Gd(f)); *seq = 6; break;
  case 6: if (SaveStep(f)) *seq = 7; break;
  case 7: EndWith(f, task, LIVE_FLOW_RESULT_RECORDED); break;
  case WAIT: Wait(f, task); break;
  default: break;
  }
}

} // namespace QZ_NS
