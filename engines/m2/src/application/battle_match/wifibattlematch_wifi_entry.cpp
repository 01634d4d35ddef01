// The online competition's way in: the account, the login, the entry's status
// against the server's, the downloaded competition, the period check and the
// team registration; the team signing and the unregistration serve later too.
// A save that fails where a state waits for "saved" says so and ends the wait.
#include <cstdio>
#include <cstring>

#include "rtc/rtc.h"
#include "xnc/xnc_offline.h"

#include "m2/battle_box.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/shortcut.h"
#include "m2/somnar_world.h"
#include "m2/vsk.h"
#include "m2/wifibattlematch_link.h"
#include "m2/wifibattlematch_wifi.h"

namespace QZ_NS {

namespace {

// Each task function is a state machine: a call runs the step numbered *seq, then moves on by
// writing *seq or by handing the task to another function with Go. Control runs from the account
// task to the entry task, and from there to registration, the menu, a new login or the end. A
// server request is started in one state and polled in the next, and login, read and write first
// wait until the shared serverWait is zero. Changes to the save are made in memory, saved, and
// only then posted as a status. Sub-tasks leave their answer in subTaskResult before they end.
enum : u32 {
  MSG_SAVING = 40,
  MSG_ACCOUNT = 54,
  MSG_NO_ACCOUNT = 55,
  MSG_ENDED = 57,
  MSG_STORING = 58,
  MSG_NO_CUP = 59,
  MSG_REPLACE = 60,
  MSG_REPLACE_LOCKED = 61,
  MSG_STOP = 62,
  MSG_SAVE_FAILED = 64,
  MSG_REGISTER_ASK = 65,
  MSG_NOT_REGISTER = 68,
  MSG_NOT_REGISTER_SURE = 69,
  MSG_CONTACTING = 70,
  MSG_TEAM_REFUSED = 71,
  MSG_REGISTERED = 72,
  MSG_RULES = 73,
  MSG_PERIOD_OVER = 80,
  MSG_UNLOCKED = 81,
  MSG_NOTHING_TO_CANCEL = 82,
  MSG_CANCEL_ASK = 83,
  MSG_CANCEL_SURE = 84,
  MSG_READING = 90,
  MSG_DOWNLOADING = 91,
  MSG_NOT_BEGUN = 96,
  MSG_NO_TEAM = 97,
  SAVE_DONE = 2,
  SAVE_FAILED = 3,
  REQUEST_DONE = 1,
  REQUEST_REFUSED = 3,
};

CompetitionWork *W(void *work) { return (CompetitionWork *)work; }
HeapID Heap() { return (HeapID)WBM_CUP_HEAP; }
GameData *GD(const CompetitionWork *w) { return w->param->param->gameData; }
SaveControl *Save(const CompetitionWork *w) { return GameData_GetSaveControl(GD(w)); }
// The account answer is handled as raw bytes; the flags and the competition number are picked out
// by their WBM_CUP_ACCOUNT_AT_ offsets.
u8 *Account(CompetitionWork *w) { return (u8 *)w->param->account; }
// A pointer, because the states both test the wait and set it again after each finished login,
// read or write.
u32 *ServerWait(CompetitionWork *w) { return w->param->serverWait; }
u32 LocalNumber(CompetitionWork *w) { return TournamentEntry_GetField(w->entry, WBM_CUP_FIELD_NUMBER); }
void SetLocalStatus(CompetitionWork *w, u32 status) { TournamentEntry_SetField(w->entry, WBM_CUP_FIELD_STATUS, status); }

void Go(WifiBattleMatchTask *task, WifiBattleMatchTaskFunc f) { WifiBattleMatchTask_SetFunc(task, f); }
// The following state travels in `next`, so a caller does not write *seq itself. Tasks that use
// this test CompetitionMsgWait before their switch.
void Say(WifiBattleMatchTask *task, CompetitionWork *w, u32 msg, u32 mode, u32 next) {
  WifiBattleMatchLink_CompetitionPrintThen(task, w, msg, mode, next);
}

// A request that answered a failure: the error check decides. A failure the
// check does not know would poll a finished request for ever, so it also
// takes the road of a serious error; a fatal one is left to the error display.
// `cleared` is where a cleared error goes (none: log in again).
void RequestFailed(WifiBattleMatchTask *task, u32 *seq, CompetitionWork *w, BOOL heavy, s32 cleared = -1) {
  const u32 r = WifiBattleMatchNet_CheckError(w->net, heavy, FALSE);
  // *seq is left alone, so the state that polled the request simply runs again.
  if (r == WBM_NET_CHECK_FATAL) return;
  // With the default of -1 a shown error fails this test and ends in a new login like the serious
  // ones.
  if (r == WBM_NET_CHECK_SHOWN && cleared >= 0) {
    *seq = (u32)cleared;
    return;
  }
  if (r == WBM_NET_CHECK_NONE) std::fprintf(stderr, "m2: online competition: a request failed without an error\n");
  Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
}

// A yes/no (or other) menu: -1 while open, else the choice (the menu is gone).
s32 Choice(CompetitionWork *w) {
  const s32 c = WifiBattleMatchLink_CompetitionGetMenuSelection(w);
  // The menu goes in the same call that reads the choice, so an answer is seen once and the caller
  // must act on it at once.
  if (c >= 0) WifiBattleMatchLink_CompetitionDeleteMenu(w);
  return c;
}

// Three states for a question: the message, the menu, the answer.
void Ask(WifiBattleMatchTask *task, u32 *seq, CompetitionWork *w, u32 at, u32 msg, u32 kind, u32 onFirst,
         u32 onSecond) {
  // The three states must be consecutive, and the caller must route all three case labels here
  // with the same `at`. With `at` 23, state 23 prints, 24 opens the menu and 25 waits for the
  // answer.
  if (*seq == at) {
    Say(task, w, msg, WBM_MSG_STREAM, at + 1);
  } else if (*seq == at + 1) {
    WifiBattleMatchLink_CompetitionCreateMenu(w, kind);
    *seq = at + 2;
  } else {
    const s32 c = Choice(w);
    // Choice 0 takes the first road and any other choice the second; a negative value keeps
    // waiting.
    if (c >= 0) *seq = c == 0 ? onFirst : onSecond;
  }
}

void StartSave(CompetitionWork *w) { GameData_StartSave(GD(w)); }
u32 UpdateSave(CompetitionWork *w) { return GameData_UpdateSave(GD(w)); }

void ClearTeam(CompetitionWork *w) { TournamentTeam_Clear(TournamentBlock_GetTeam(getTournamentBlockAddress(Save(w)), 0)); }

} // namespace

// ---------------------------------------------------------------- account

void WifiBattleMatchLink_CompetitionTaskAccount(WifiBattleMatchTask *task, u32 *seq, void *work) {
  CompetitionWork *w = W(work);
  if (WifiBattleMatchLink_CompetitionMsgWait(task, seq, w)) return;
  switch (*seq) {
  // Without a shown ID the server is not asked at all: state 5 says there is no account and the
  // task leaves.
  case 0: *seq = SomnarWorldSave_GetIDShown(getSomnarWorldStuffAddress(Save(w))) ? 1 : 5; break;
  case 1: Say(task, w, MSG_ACCOUNT, WBM_MSG_WAIT, 2); break;
  case 2:
    // Cleared before the request, so no flag or number from an earlier login can be taken for this
    // answer.
    std::memset(Account(w), 0, 8);
    WifiBattleMatchNet_StartAccountRequest(w->net, Heap());
    *seq = 3;
    break;
  case 3:
    switch (WifiBattleMatchNet_AccountRequestMain(w->net)) {
    case 0: break;
    case REQUEST_DONE:
      WifiBattleMatchNet_GetAccountValues(w->net, Account(w));
      *seq = 4;
      break;
    // A refusal skips the error check and goes straight to a new login.
    case REQUEST_REFUSED: Go(task, WifiBattleMatchLink_CompetitionTaskRelogin); break;
    default: RequestFailed(task, seq, w, TRUE); break;
    }
    break;
  // Having an answer is not enough: the byte at WBM_CUP_ACCOUNT_AT_EXISTS must be nonzero before
  // the login in state 7 is tried.
  case 4: *seq = Account(w)[WBM_CUP_ACCOUNT_AT_EXISTS] != 0 ? 7 : 5; break;
  case 5: Say(task, w, MSG_NO_ACCOUNT, WBM_MSG_STREAM, 6); break;
  case 6:
    w->param->result = WBM_LINK_RESULT_LOGOUT;
    Go(task, WifiBattleMatchLink_CompetitionTaskEnd);
    break;
  case 7:
    if (*ServerWait(w) != 0) break;
    // The reset comes once, ahead of the polling in state 8; repeating it there would restart the
    // login on each call.
    WifiBattleMatchNet_ResetLogin(w->net);
    *seq = 8;
    break;
  case 8: {
    const u32 r = WifiBattleMatchNet_LoginMain(w->net);
    if (r == REQUEST_DONE) {
      *ServerWait(w) = WBM_CUP_SERVER_WAIT;
      *seq = 9;
    } else if (r != 0) {
      RequestFailed(task, seq, w, TRUE);
    }
    break;
  }
  // State 9, reached after a finished login, has no case of its own and lands here.
  default: Go(task, WifiBattleMatchLink_CompetitionTaskEntry); break;
  }
}

// ---------------------------------------------------------------- entry

// A status post's answer in the entry and the registration: done goes on,
// a refusal logs in again, another failure asks the error check.
static bool PostAnswer(WifiBattleMatchTask *task, u32 *seq, CompetitionWork *w, u32 done, BOOL heavy,
                       s32 cleared = -1) {
  // True is returned only on the call that sees the post done, with *seq already moved. False
  // covers both a pending post and a failed one, so a caller that goes on after false must check
  // whether the task or state has changed.
  const u32 r = WifiBattleMatchNet_PostRequestMain(w->net);
  if (r == 0) return false;
  if (r == REQUEST_DONE) {
    *seq = done;
    return true;
  }
  if (r == REQUEST_REFUSED) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
  else RequestFailed(task, seq, w, heavy, cleared);
  return false;
}

void WifiBattleMatchLink_CompetitionTaskEntry(WifiBattleMatchTask *task, u32 *seq, void *work) {
  CompetitionWork *w = W(work);
  if (WifiBattleMatchLink_CompetitionMsgWait(task, seq, w)) return;
  const u32 server = WifiBattleMatchLink_CompetitionServerStatus(w);
  const u32 local = WifiBattleMatchLink_CompetitionLocalStatus(w);
  switch (*seq) {
  // Only a reset byte of exactly 1 leads to the reset post; any other value goes on to compare the
  // statuses.
  case 0: *seq = Account(w)[WBM_CUP_ACCOUNT_AT_RESET] == 1 ? 1 : 3; break;
  case 1:
    // The reset byte is passed as the post's second argument, where the other posts pass 0. State
    // 0 lets only 1 through, so it is 1 here.
    WifiBattleMatchLink_CompetitionStartPost(w, Account(w)[WBM_CUP_ACCOUNT_AT_RESET], WBM_CUP_NOT_ENTERED);
    *seq = 2;
    break;
  case 2: PostAnswer(task, seq, w, 11, TRUE); break;
  case 3:
    // When the two differ, the local status wins only if it is retired or ended, and state 7 posts
    // it again. For example, server ENTERED with local RETIRED posts RETIRED, while server
    // REGISTERED with local ENTERED goes on with the server's value.
    if (server == local) *seq = 4;
    else *seq = local == WBM_CUP_RETIRED || local == WBM_CUP_ENDED ? 7 : 4;
    break;
  case 4:
    // A competition that is over, retired or ended gets the closing message and then the record
    // update from state 46; the other statuses need the download first.
    if (server == WBM_CUP_PERIOD_OVER) *seq = 5;
    else if (server == WBM_CUP_RETIRED || server == WBM_CUP_ENDED) *seq = 6;
    else *seq = 11;
    break;
  case 5:
  case 6: Say(task, w, MSG_ENDED, WBM_MSG_STREAM, 46); break;
  case 7:
    WifiBattleMatchLink_CompetitionStartPost(w, 0, local);
    *seq = 8;
    break;
  case 8: PostAnswer(task, seq, w, 9, TRUE); break;
  case 9: *seq = 6; break;
  case 11: Say(task, w, MSG_DOWNLOADING, WBM_MSG_WAIT, 12); break;
  case 12: {
    u32 number;
    // Copied byte by byte because the number lies at an offset in a byte buffer, which need not be
    // aligned for a u32.
    std::memcpy(&number, Account(w) + WBM_CUP_ACCOUNT_AT_NUMBER, sizeof number);
    WifiBattleMatchNet_InitDownload(w->net, number);
    *seq = 13;
    break;
  }
  case 13:
    switch (WifiBattleMatchNet_DownloadMain(w->net)) {
    case 0: break;
    case 1:
      // The data is taken over before its checksum is tested; a damaged competition goes to state
      // 15, the same road as none offered.
      WifiBattleMatchNet_GetDownload(w->net, &w->download);
      *seq = TournamentEntry_CheckCRC(&w->download) ? 14 : 15;
      if (*seq == 15) std::fprintf(stderr, "m2: online competition: the downloaded competition is damaged\n");
      break;
    case 2: *seq = 15; break;
    default: {
      // A download that cannot be made counts as none offered.
      const u32 e = WifiBattleMatchNet_CheckError(w->net, TRUE, FALSE);
      if (e == WBM_NET_CHECK_SHOWN || e == WBM_NET_CHECK_REPORT) {
        Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
      } else if (e == WBM_NET_CHECK_NONE) {
        std::fprintf(stderr, "m2: online competition: no competition could be downloaded\n");
        *seq = 15;
      }
      break;
    }
    }
    break;
  case 14:
    // With a good download the server's status picks the road: not entered may enter, entered
    // still has to register a team, registered goes to the menu, and anything else leaves.
    switch (server) {
    case WBM_CUP_NOT_ENTERED: *seq = 19; break;
    case WBM_CUP_ENTERED: Go(task, WifiBattleMatchLink_CompetitionTaskRegister); break;
    case WBM_CUP_REGISTERED: Go(task, WifiBattleMatchLink_CompetitionTaskMenu); break;
    default: *seq = 55; break;
    }
    break;
  // With nothing downloaded, a competition already in the save (number not 0) still gets its
  // period checked; without one the player is told there is none.
  case 15: *seq = LocalNumber(w) != 0 ? 16 : 18; break;
  case 16: {
    // The sub-task starts only when the check reports no error. A fatal one matches neither
    // branch, so the state stays here.
    const u32 r = WifiBattleMatchNet_CheckError(w->net, TRUE, FALSE);
    if (r == WBM_NET_CHECK_SHOWN || r == WBM_NET_CHECK_REPORT) {
      Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    } else if (r == WBM_NET_CHECK_NONE) {
      WifiBattleMatchLink_CompetitionStartSubTask(w, WifiBattleMatchLink_CompetitionTaskCheckPeriod);
      *seq = 17;
    }
    break;
  }
  case 17: {
    const s32 r = WifiBattleMatchLink_CompetitionUpdateSubTask(w);
    // Any finished result leads to reading the record in state 46, except 3, which asks for a new
    // login. The state is written before Go, so the handover has the last word.
    if (r != (s32)WBM_CUP_SUBTASK_RUNNING) {
      *seq = 46;
      if (r == 3) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    }
    const u32 e = WifiBattleMatchNet_CheckError(w->net, TRUE, FALSE);
    if (e == WBM_NET_CHECK_SHOWN || e == WBM_NET_CHECK_REPORT) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    break;
  }
  case 18: Say(task, w, MSG_NO_CUP, WBM_MSG_STREAM, 55); break;
  // The player is asked about replacing only when the save already holds a competition; otherwise
  // the new one is stored directly.
  case 19: *seq = LocalNumber(w) != 0 ? 20 : 42; break;
  case 20:
    WifiBattleMatchLink_CompetitionCreateCard(w);
    // Page 0 goes with a locked battle box and page 1 with an unlocked one; later page changes in
    // these tasks follow the same pairing.
    WifiBattleMatchLink_CompetitionSetCardPage(w, WifiBattleMatchLink_CompetitionBoxLocked(w) ? 0 : 1);
    *seq = 21;
    break;
  case 21:
    if (WifiBattleMatchLink_CompetitionIsCardShown(w)) *seq = 22;
    break;
  case 22: *seq = WifiBattleMatchLink_CompetitionBoxLocked(w) ? 23 : 29; break;
  case 23:
  case 24:
  // Yes hides the card and stores the new competition. No asks in state 26 whether to stop: yes
  // there leaves, no comes back here, so the two questions can alternate without limit.
  case 25: Ask(task, seq, w, 23, MSG_REPLACE_LOCKED, WBM_CUP_MENU_YESNO, 35, 26); break;
  case 26:
  case 27:
  case 28: Ask(task, seq, w, 26, MSG_STOP, WBM_CUP_MENU_YESNO, 55, 23); break;
  case 29:
  case 30:
  // The same pair of questions for an unlocked box, looping between 29 and 32.
  case 31: Ask(task, seq, w, 29, MSG_REPLACE, WBM_CUP_MENU_YESNO, 35, 32); break;
  case 32:
  case 33:
  case 34: Ask(task, seq, w, 32, MSG_STOP, WBM_CUP_MENU_YESNO, 55, 29); break;
  case 35:
    // The card is polled until it is hidden and only then deleted.
    if (!WifiBattleMatchLink_CompetitionIsCardHidden(w)) break;
    WifiBattleMatchLink_CompetitionDeleteCard(w);
    *seq = 42;
    break;
  case 42: Say(task, w, MSG_STORING, WBM_MSG_WAIT, 43); break;
  case 43: {
    // The new entry, the unlocked box, the status, the zeroed record and the empty team are all
    // set before the single save, so they reach the save together.
    TournamentBlock_SetEntry(getTournamentBlockAddress(Save(w)), 0, &w->download);
    WifiBattleMatchLink_CompetitionSetBoxLock(w, FALSE);
    SetLocalStatus(w, WBM_CUP_ENTERED);
    // Column 0 of this row is the rating that state 49 compares with the server's.
    for (u32 c = 0; c < 3; c++) RndMatchData_SetParam(w->param->rndMatch, WBM_CUP_RECORD_ROW, c, 0);
    ClearTeam(w);
    StartSave(w);
    *seq = 44;
    break;
  }
  case 44: {
    const u32 r = UpdateSave(w);
    // The server is contacted only after the save is done; a failed save gives its message and
    // leaves without writing or posting.
    if (r == SAVE_DONE) *seq = 37;
    else if (r == SAVE_FAILED) *seq = 45;
    break;
  }
  case 45: Say(task, w, MSG_SAVE_FAILED, WBM_MSG_STREAM, 55); break;
  case 37: Say(task, w, MSG_CONTACTING, WBM_MSG_WAIT, 38); break;
  case 38: {
    if (*ServerWait(w) != 0) break;
    // The team area of serverRecord serves as the write buffer and sends PARTY_SIZE zero bytes.
    // The real team follows from the registration task with the same kind of write.
    u8 *team = (u8 *)w->param->serverRecord + WBM_CUP_RECORD_AT_TEAM;
    std::memset(team, 0, PARTY_SIZE);
    WifiBattleMatchNet_StartWrite(w->net, WBM_NET_WRITE_CUP_ENTRY, team);
    *seq = 39;
    break;
  }
  case 39: {
    const u32 r = WifiBattleMatchNet_WriteMain(w->net);
    if (r == REQUEST_DONE) *ServerWait(w) = WBM_CUP_SERVER_WAIT, *seq = 40;
    else if (r != 0) RequestFailed(task, seq, w, TRUE);
    break;
  }
  case 40:
    // ENTERED is posted only after the team write has succeeded.
    WifiBattleMatchLink_CompetitionStartPost(w, 0, WBM_CUP_ENTERED);
    *seq = 41;
    break;
  case 41:
    // 41 is given as the next state only to fill the argument; the real way out is the Go on
    // success.
    if (PostAnswer(task, seq, w, 41, TRUE)) Go(task, WifiBattleMatchLink_CompetitionTaskRegister);
    break;
  case 46: Say(task, w, MSG_READING, WBM_MSG_WAIT, 47); break;
  case 47:
    if (*ServerWait(w) != 0) break;
    // The read fills serverRecord, which states 49 and 51 then use.
    WifiBattleMatchNet_StartRead(w->net, -1, WBM_NET_READ_CUP, w->param->serverRecord);
    *seq = 48;
    break;
  case 48: {
    const u32 r = WifiBattleMatchNet_ReadMain(w->net);
    if (r == REQUEST_DONE) *ServerWait(w) = WBM_CUP_SERVER_WAIT, *seq = 49;
    else if (r != 0) RequestFailed(task, seq, w, TRUE);
    break;
  }
  case 49: {
    // Only the low 16 bits are compared with the saved rating: 0x000105DC counts as 0x05DC, which
    // is 1500. Equal ratings skip the store and the save.
    const u32 rating = WifiBattleMatchLink_CompetitionRecordValue(w, WBM_CUP_RECORD_AT_RATING) & 0xFFFF;
    *seq = rating == RndMatchData_GetParam(w->param->rndMatch, WBM_CUP_RECORD_ROW, 0) ? 55 : 50;
    break;
  }
  case 50: Say(task, w, MSG_STORING, WBM_MSG_WAIT, 51); break;
  case 51:
    WifiBattleMatchLink_CompetitionUpdateRecord(w, w->param->serverRecord);
    StartSave(w);
    *seq = 52;
    break;
  case 52: {
    const u32 r = UpdateSave(w);
    if (r == SAVE_DONE) {
      *seq = 55;
    } else if (r == SAVE_FAILED) {
      std::fprintf(stderr, "m2: online competition: the record could not be saved\n");
      Say(task, w, MSG_SAVE_FAILED, WBM_MSG_STREAM, 55);
    }
    break;
  }
  case 55:
    w->param->result = WBM_LINK_RESULT_LOGOUT;
    Go(task, WifiBattleMatchLink_CompetitionTaskEnd);
    break;
  default: break;
  }
}

// ---------------------------------------------------------------- registration

static bool CanBattle(VoskParty *party) {
  // An index at or past the count means no member can battle: count 3 with index 3 fails. The
  // count is tested first, so an empty party is not searched.
  return party->count > 0 && VoskParty_GetFirstBattleReady(party) < (u32)party->count;
}

void WifiBattleMatchLink_CompetitionTaskRegister(WifiBattleMatchTask *task, u32 *seq, void *work) {
  CompetitionWork *w = W(work);
  if (WifiBattleMatchLink_CompetitionMsgWait(task, seq, w)) return;
  WifiBattleMatchLinkPlayer *own = w->param->own;
  switch (*seq) {
  case 0:
    WifiBattleMatchLink_CompetitionCreateCard(w);
    WifiBattleMatchLink_CompetitionSetCardPage(w, 2);
    WifiBattleMatchLink_CompetitionCreateTeamList(w);
    *seq = 1;
    break;
  case 1: {
    // Both are polled before they are combined; joined directly with &&, the list would not be
    // polled while the card is not yet shown.
    const BOOL card = WifiBattleMatchLink_CompetitionIsCardShown(w);
    const BOOL list = WifiBattleMatchLink_CompetitionIsTeamListShown(w);
    if (card && list) *seq = 2;
    break;
  }
  case 2:
  case 3:
  // The first choice starts the checks. Any other must be confirmed in states 5 and 8 before the
  // task leaves, and a no in either returns here.
  case 4: Ask(task, seq, w, 2, MSG_REGISTER_ASK, WBM_CUP_MENU_REGISTER, 12, 5); break;
  case 5:
  case 6:
  case 7: Ask(task, seq, w, 5, MSG_NOT_REGISTER, WBM_CUP_MENU_YESNO, 8, 2); break;
  case 8:
  case 9:
  case 10: Ask(task, seq, w, 8, MSG_NOT_REGISTER_SURE, WBM_CUP_MENU_YESNO, 11, 2); break;
  case 11:
    if (!WifiBattleMatchLink_CompetitionIsTeamListHidden(w)) break;
    WifiBattleMatchLink_CompetitionDeleteTeamList(w);
    *seq = 29;
    break;
  case 12: {
    // The party is filled from the battle box on each attempt, so the checks and the upload below
    // use the same own->party.
    WifiBattleMatchLink_CompetitionFillBattleBoxParty(w, own);
    VoskParty *party = (VoskParty *)(void *)own->party;
    if (!CanBattle(party)) {
      *seq = 14;
      break;
    }
    Regulation *reg = TournamentEntry_GetRegulation(w->entry);
    u32 problems = 0;
    // Eggs are tested separately, so a party that passes the regulation is still turned down if it
    // holds one.
    const bool fails = VoskRegulation_CheckParty(reg, party, &problems) != REGR_OK ||
                       VoskRegulation_PartyHasEgg(reg, party);
    *seq = fails ? 13 : 15;
    break;
  }
  case 13: Say(task, w, MSG_RULES, WBM_MSG_STREAM, 29); break;
  // As with a broken rule, the message is followed by the logout and not by another question.
  case 14: Say(task, w, MSG_NO_TEAM, WBM_MSG_STREAM, 29); break;
  case 15:
    if (!WifiBattleMatchLink_CompetitionIsTeamListHidden(w)) break;
    WifiBattleMatchLink_CompetitionDeleteTeamList(w);
    *seq = 16;
    break;
  case 16: Say(task, w, MSG_CONTACTING, WBM_MSG_WAIT, 17); break;
  case 17:
    WifiBattleMatchNet_StartVoskelCheck(w->net, own->party, 1);
    std::memset(&w->check, 0, sizeof w->check);
    *seq = 18;
    break;
  case 18: {
    const u32 r = WifiBattleMatchNet_VoskelCheckMain(w->net, &w->check);
    if (r == REQUEST_DONE) {
      VoskParty *party = (VoskParty *)(void *)own->party;
      u32 count = VoskParty_GetVskCount(party), accepted = 0;
      // Clamped so the loop stays inside the result array. The comparison below uses the unclamped
      // count, so a party larger than PARTY_SLOTS is refused. With 3 members and results 0, 0, 1,
      // accepted is 2 and the team is refused.
      if (count > PARTY_SLOTS) count = PARTY_SLOTS;
      for (u32 i = 0; i < count; i++) accepted += w->check.results[i] == 0 ? 1 : 0;
      *seq = w->check.status != 0 || accepted != VoskParty_GetVskCount(party) ? 19 : 20;
    } else if (r == REQUEST_REFUSED) {
      Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
      break;
    } else if (r != 0) {
      // A cleared error returns to state 0 instead of logging in again, because `cleared` is 0
      // here.
      RequestFailed(task, seq, w, FALSE, 0);
      break;
    }
    // Reached while the check is pending and also just after it is done, so an error shown now
    // replaces the state chosen above with 0.
    const u32 e = WifiBattleMatchNet_CheckError(w->net, FALSE, FALSE);
    if (e == WBM_NET_CHECK_SHOWN) *seq = 0;
    else if (e == WBM_NET_CHECK_REPORT) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    break;
  }
  case 19: Say(task, w, MSG_TEAM_REFUSED, WBM_MSG_STREAM, 29); break;
  case 20:
    if (*ServerWait(w) != 0) break;
    WifiBattleMatchNet_StartWrite(w->net, WBM_NET_WRITE_CUP_ENTRY, own->party);
    *seq = 21;
    break;
  case 21: {
    const u32 r = WifiBattleMatchNet_WriteMain(w->net);
    if (r == REQUEST_DONE) *ServerWait(w) = WBM_CUP_SERVER_WAIT, *seq = 22;
    else if (r != 0) RequestFailed(task, seq, w, FALSE, 0);
    break;
  }
  case 22: {
    // A temporary party built again from the box for the save's team slot. It is allocated here
    // and must be freed once the slot has been filled.
    VoskParty *party = convertBoxedVoskSetToParty(getBattleBox(Save(w)), (HeapID)((u32)WBM_SYS_HEAP | (u32)HEAPID_TAIL));
    WifiBattleMatchLink_CompetitionSetBoxLock(w, TRUE);
    SetLocalStatus(w, WBM_CUP_REGISTERED);
    TournamentTeam_SetFromParty(TournamentBlock_GetTeam(getTournamentBlockAddress(Save(w)), 0), party);
    QJL_HeapFree(party);
    *seq = 23;
    break;
  }
  case 23:
    StartSave(w);
    *seq = 24;
    break;
  case 24: {
    const u32 r = UpdateSave(w);
    if (r == SAVE_DONE) *seq = 25;
    else if (r == SAVE_FAILED) *seq = 29;
    break;
  }
  case 25:
    WifiBattleMatchLink_CompetitionStartPost(w, 0, WBM_CUP_REGISTERED);
    *seq = 26;
    break;
  case 26: {
    if (PostAnswer(task, seq, w, 27, FALSE, 0)) break;
    // A false answer may already have changed the task function or the state; the second error
    // check runs only while the post is still pending here.
    if (task->function != WifiBattleMatchLink_CompetitionTaskRegister || *seq != 26) break;
    const u32 e = WifiBattleMatchNet_CheckError(w->net, FALSE, FALSE);
    if (e == WBM_NET_CHECK_SHOWN) *seq = 0;
    else if (e == WBM_NET_CHECK_REPORT) Go(task, WifiBattleMatchLink_CompetitionTaskRelogin);
    break;
  }
  case 27:
    WifiBattleMatchLink_CompetitionSetCardPage(w, 0);
    Say(task, w, MSG_REGISTERED, WBM_MSG_STREAM, 28);
    break;
  case 28: Go(task, WifiBattleMatchLink_CompetitionTaskMenu); break;
  case 29:
    w->param->result = WBM_LINK_RESULT_LOGOUT;
    Go(task, WifiBattleMatchLink_CompetitionTaskLogout);
    break;
  default: break;
  }
}

// ---------------------------------------------------------------- period check

static s32 Days(u32 year, u32 month, u32 day) {
  // One day number per date lets periods that cross a month or year compare as plain integers.
  RTC_Date d{year, month, day, 0};
  return RTC_ConvertDateToDay(&d);
}

// A status post in a sub-task: done goes on, a refusal answers 3; another
// failure asks the error check and ends the sub-task (3 for a serious one).
static void SubTaskPost(u32 *seq, CompetitionWork *w, u32 next) {
  // Unlike PostAnswer, each finished answer moves on, failed or not, so the sub-task can end. The
  // earlier subTaskResult stays unless a refusal or a serious error makes it 3.
  const u32 r = WifiBattleMatchNet_PostRequestMain(w->net);
  if (r == 0) return;
  if (r == REQUEST_DONE) {
    *seq = next;
    return;
  }
  if (r == REQUEST_REFUSED) {
    w->subTaskResult = 3;
  } else {
    std::fprintf(stderr, "m2: online competition: the status post failed\n");
    if (WifiBattleMatchNet_CheckError(w->net, TRUE, FALSE) == WBM_NET_CHECK_REPORT) w->subTaskResult = 3;
  }
  *seq = next;
}

void WifiBattleMatchLink_CompetitionTaskCheckPeriod(WifiBattleMatchTask *task, u32 *seq, void *work) {
  CompetitionWork *w = W(work);
  if (WifiBattleMatchLink_CompetitionMsgWait(task, seq, w)) return;
  switch (*seq) {
  case 0: *seq = 1; break;
  case 1: {
    if (!QJL_NetIsInitialized()) QJL_NetErrAbort();
    RTC_Date date{};
    RTC_Time time{};
    const bool obtained = XNC_GetDateTime(&date, &time) != 0;
    if (obtained) RTC_ConvertSecondToDateTime(&date, &time, RTC_ConvertDateTimeToSecond(&date, &time));
    // Year, month and day lie in three consecutive fields from the start or end field.
    auto f = [&](u32 n) { return TournamentEntry_GetField(w->entry, n); };
    const s32 start = Days(f(WBM_CUP_FIELD_START), f(WBM_CUP_FIELD_START + 1), f(WBM_CUP_FIELD_START + 2));
    const s32 end = Days(f(WBM_CUP_FIELD_END), f(WBM_CUP_FIELD_END + 1), f(WBM_CUP_FIELD_END + 2));
    const s32 today = RTC_ConvertDateToDay(&date);
    // Both ends of the period count as inside. With start 100 and end 102, day 99 gives 2, days
    // 100 to 102 give 0 and day 103 gives 1. Without an obtained time the last branch is taken.
    if (obtained && today < start) {
      w->subTaskResult = 2;
      *seq = 2;
    } else if (obtained && start <= today && today <= end) {
      w->subTaskResult = 0;
      *seq = 13;
    } else {
      w->subTaskResult = 1;
      *seq = 3;
    }
    break;
  }
  case 2: Say(task, w, MSG_NOT_BEGUN, WBM_MSG_STREAM, 13); break;
  case 3: Say(task, w, MSG_PERIOD_OVER, WBM_MSG_STREAM, 4); break;
  case 4: {
    // Only an entry the server still holds as entered or registered is closed and posted;
    // otherwise the sub-task ends after the message.
    const u32 server = WifiBattleMatchLink_CompetitionServerStatus(w);
    *seq = server == WBM_CUP_ENTERED || server == WBM_CUP_REGISTERED ? 5 : 13;
    break;
  }
  case 5: Say(task, w, MSG_SAVING, WBM_MSG_WAIT, 6); break;
  case 6:
    // Remembered before the lock is cleared, because state 8 needs it to decide whether to
    // announce the unlocking.
    w->wasLocked = WifiBattleMatchLink_CompetitionBoxLocked(w);
    WifiBattleMatchLink_CompetitionSetBoxLock(w, FALSE);
    SetLocalStatus(w, WBM_CUP_PERIOD_OVER);
    StartSave(w);
    *seq = 7;
    break;
  case 7: {
    const u32 r = UpdateSave(w);
    if (r == SAVE_DONE) {
      *seq = 8;
    } else if (r == SAVE_FAILED) {
      // Not saved: said so, and the period's end is not posted.
      std::fprintf(stderr, "m2: online competition: the ended competition could not be saved\n");
      Say(task, w, MSG_SAVE_FAILED, WBM_MSG_STREAM, 13);
    }
    break;
  }
  case 8: *seq = w->wasLocked ? 9 : 10; break;
  case 9:
    WifiBattleMatchLink_CompetitionSetCardPage(w, 1);
    Say(task, w, MSG_UNLOCKED, WBM_MSG_STREAM, 10);
    break;
  case 10: Say(task, w, MSG_CONTACTING, WBM_MSG_WAIT, 11); break;
  case 11:
    WifiBattleMatchLink_CompetitionStartPost(w, 0, WBM_CUP_PERIOD_OVER);
    *seq = 12;
    break;
  case 12: SubTaskPost(seq, w, 13); break;
  // State 13 ends here; the result was set earlier, in state 1 or by the status post.
  default: WifiBattleMatchTask_End(task); break;
  }
}

// ---------------------------------------------------------------- team signing

void WifiBattleMatchLink_CompetitionTaskSignTeam(WifiBattleMatchTask *task, u32 *seq, void *work) {
  CompetitionWork *w = W(work);
  // This task prints nothing, so it has no message wait. Its results are 0 for signed, 1 for a
  // team not accepted, and 2 or 3 for the failed request's own code.
  switch (*seq) {
  case 0: *seq = 1; break;
  case 1:
    std::memset(&w->check, 0, sizeof w->check);
    WifiBattleMatchNet_StartVoskelCheck(w->net, w->param->own->party, 1);
    *seq = 2;
    break;
  case 2:
    switch (WifiBattleMatchNet_VoskelCheckMain(w->net, &w->check)) {
    case 1: *seq = 3; break;
    case 2: w->subTaskResult = 2, *seq = 4; break;
    case 3: w->subTaskResult = 3, *seq = 4; break;
    // Any other answer leaves the state unchanged and polls again.
    default: break;
    }
    break;
  case 3:
    if (w->check.status != 0) {
      w->subTaskResult = 1;
    } else {
      // The signature is copied into the player's data only when the status is 0; a refused team
      // leaves that data as it was.
      WifiBattleMatchLink_CompetitionCopySignature(w->param->own, &w->check);
      w->subTaskResult = 0;
    }
    *seq = 4;
    break;
  default: WifiBattleMatchTask_End(task); break;
  }
}

// ---------------------------------------------------------------- unregistration

void WifiBattleMatchLink_CompetitionTaskUnregister(WifiBattleMatchTask *task, u32 *seq, void *work) {
  CompetitionWork *w = W(work);
  if (WifiBattleMatchLink_CompetitionMsgWait(task, seq, w)) return;
  switch (*seq) {
  case 0: {
    const u32 server = WifiBattleMatchLink_CompetitionServerStatus(w);
    // The result is set to 1 in advance, so a no to either question, or a failed save, ends with
    // 1. It becomes 0 only once the save is done.
    if (server == WBM_CUP_ENTERED || server == WBM_CUP_REGISTERED) w->subTaskResult = 1, *seq = 2;
    else w->subTaskResult = 2, *seq = 1;
    break;
  }
  case 1: Say(task, w, MSG_NOTHING_TO_CANCEL, WBM_MSG_STREAM, 15); break;
  case 2:
  case 3:
  case 4: Ask(task, seq, w, 2, MSG_CANCEL_ASK, WBM_CUP_MENU_YESNO_NO, 5, 15); break;
  case 5:
  case 6:
  case 7: Ask(task, seq, w, 5, MSG_CANCEL_SURE, WBM_CUP_MENU_YESNO_NO, 8, 15); break;
  case 8: Say(task, w, MSG_SAVING, WBM_MSG_WAIT, 9); break;
  case 9:
    // Lock and status are packed into one value so a failed save can put both back: a locked box
    // with status 3 gives 0x301, from which & 1 returns the lock and >> 8 the status.
    w->wasLocked = (WifiBattleMatchLink_CompetitionBoxLocked(w) ? 1u : 0u) |
                   WifiBattleMatchLink_CompetitionLocalStatus(w) << 8;
    WifiBattleMatchLink_CompetitionSetBoxLock(w, FALSE);
    SetLocalStatus(w, WBM_CUP_RETIRED);
    StartSave(w);
    *seq = 10;
    break;
  case 10: {
    const u32 r = UpdateSave(w);
    if (r == SAVE_DONE) {
      w->subTaskResult = 0, *seq = 11;
    } else if (r == SAVE_FAILED) {
      // Kept: the registration stays as it was saved.
      std::fprintf(stderr, "m2: online competition: the unregistration could not be saved\n");
      WifiBattleMatchLink_CompetitionSetBoxLock(w, (w->wasLocked & 1) != 0);
      SetLocalStatus(w, w->wasLocked >> 8);
      *seq = 15;
    }
    break;
  }
  case 11:
    // Shown whether or not the box was locked before, unlike in the period check.
    WifiBattleMatchLink_CompetitionSetCardPage(w, 1);
    Say(task, w, MSG_UNLOCKED, WBM_MSG_STREAM, 12);
    break;
  case 12: Say(task, w, MSG_CONTACTING, WBM_MSG_WAIT, 13); break;
  case 13:
    // Should this post fail, the saved RETIRED status still differs from the server's, and the
    // entry task posts it again at the next login.
    WifiBattleMatchLink_CompetitionStartPost(w, 0, WBM_CUP_RETIRED);
    *seq = 14;
    break;
  case 14: SubTaskPost(seq, w, 15); break;
  default: WifiBattleMatchTask_End(task); break;
  }
}

} // namespace QZ_NS
