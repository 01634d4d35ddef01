// The group entry menu, one step a frame in the field's bottom system
// window. The leader takes entries (asking about those not pre-accepted),
// shows the members and, once confirmed, checks that all are still there
// and starts the group at the timing pair (1, 39); the others choose a
// leader from the beacons around or join the leader they are linked to,
// and wait for the start. Every command comes from another machine: machine
// ids past the four member slots and short payloads are dropped.
#include "m2/comm_entry_menu.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "m2/bmp_menu_list.h"
#include "m2/field_msgbg.h"
#include "m2/field_msgbg_menu.h"
#include "m2/field_msgbg_syswin.h"
#include "m2/fieldmap.h"
#include "m2/game_system.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/net_command.h"
#include "m2/net_layer.h"
#include "m2/net_packet.h"
#include "m2/script_msg.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"
#include "os/os_system.h"

namespace QZ_NS {

// The commands are consecutive from the base and must stay in the order of the rows in
// sCommEntryNetCommands. NO_MESSAGE stands for "none" in both pendingMessage and lastPrinted.
enum : u32 {
  CMD_ENTRY = COMM_ENTRY_COMMAND_BASE,
  CMD_ACCEPT,
  CMD_REFUSE,
  CMD_CHECK,
  CMD_CHECK_REPLY,
  CMD_START,
  CMD_CANCEL,
  CMD_MEMBER_LIST,
  MSG_CHARS = 100,
  ROW_CHARS = 64,
  PLACES_CHARS = 32,
  ROW_HEIGHT = 16,
  PLACES_Y = 64,
  TIMING_NUMBER = 1,
  TIMING_TAG = 39,
  NO_MESSAGE = 0xFFFF,
};

// Columns of a kind's row of messages.
enum : u32 { COL_TITLE = 0, COL_STOP_ASK = 1, COL_STOPPED = 2, COL_BROKEN = 4, COL_CHOOSE = 5 };

enum : u16 {
  MSG_PLACES = 2,
  MSG_PLACES_MUSICAL = 3,
  MSG_ROW = 7,
  MSG_RECRUITING = 8,
  MSG_RECRUITING_MORE = 9,
  MSG_ASK_ENTRANT = 10,
  MSG_CONFIRM = 11,
  MSG_STOP_AGAIN = 15,
  MSG_ALL_LEFT = 20,
  MSG_JOINING = 21,
  MSG_ROW_FREE = 26,
  MSG_ROW_LEADER = 27,
  MSG_STARTING = 30,
  MSG_REFUSED = 31,
  MSG_CONNECTING = 32,
  MSG_JOINED = 33,
  MSG_WAITING = 34,
  MSG_LEAVE_ASK = 35,
  MSG_NO_LEADER = 36,
};

// Indexed by the menu's kind, then by a COL_ value; the numbers are loaded as an asset.
QZ_MACHDATA static u16 sCommEntryMessages[3][6];
QZ_ASSET(QZ_GAME_CODE, "sCommEntryMessages", sCommEntryMessages, "u16*6")
QZ_MACHDATA static ListMenuRequest sLeaderListRequest;
QZ_ASSET(QZ_GAME_CODE, "sLeaderListRequest", sLeaderListRequest, "u16*2,u8*6,u16*7,ptr")
QZ_MACHDATA static u8 sNoMac[8];
// The mark for a member row with nobody drawn in it; the first six bytes are compared with
// shownMac.
QZ_ASSET(QZ_GAME_CODE, "sNoMac", sNoMac, "u8")

QZ_MACHDATA NetCommandRow sCommEntryNetCommands[COMM_ENTRY_COMMANDS] = {
    {CommEntryMenu_RecvEntry, nullptr},       {CommEntryMenu_RecvAccept, nullptr},
    {CommEntryMenu_RecvRefuse, nullptr},      {CommEntryMenu_RecvCheck, nullptr},
    {CommEntryMenu_RecvCheckReply, nullptr},  {CommEntryMenu_RecvStart, nullptr},
    {CommEntryMenu_RecvCancel, nullptr},      {CommEntryMenu_RecvMemberList, CommEntryMenu_GetMemberListRecvBuffer},
};

// ---------------------------------------------------------------- small helpers

static MsgBGPrinter *Printer(CommEntryMenu *m) { return Field_GetMsgBGSys(m->field); }
static void *Own() { return NetHandle_GetOwn(); }
// Kind 1 sends through the handle shared by all machines, the other kinds through this machine's
// own.
static void *SendHandle(CommEntryMenu *m) { return m->sharedHandle ? NetHandle_Get(NET_ALL_MACHINES) : Own(); }
static u32 OwnId() { return QJL_NetGetHandleNetId(Own()); }
static u32 Pressed() { return GCTX_HIDGetPressedKeys(); }
// Each pass removes the lowest set bit, so 1011 goes to 1010, 1000 and 0, giving 3.
static u32 Bits(u32 mask) {
  u32 n = 0;
  for (; mask; mask &= mask - 1) n++;
  return n;
}
// A kind past the table's three rows uses the messages of row 0.
static u16 Message(CommEntryMenu *m, u32 column) { return sCommEntryMessages[m->kind < 3 ? m->kind : 0][column]; }
static void NoOp(void *) {}

// Low byte first, the order in which ScanLeaders puts the marker together again.
static void Put16(u8 *at, u32 v) {
  at[0] = (u8)v;
  at[1] = (u8)(v >> 8);
}

// The link's own beacon, in the group beacon's layout, or none.
static u8 *GroupBeacon() {
  QJL_Net *n = QJL_NetGetSys();
  if (!n || !n->init.getBeaconData) return nullptr;
  // The beacon is used only if it is long enough for the group layout. A link without a size
  // function isn't tested.
  if (n->init.getBeaconSize && n->init.getBeaconSize(n->work) < COMM_ENTRY_BEACON_SIZE) return nullptr;
  return (u8 *)n->init.getBeaconData(n->work);
}

// Changes the marker inside the live beacon data; without a suitable beacon nothing happens.
static void SetRecruiting(u16 marker) {
  if (u8 *b = GroupBeacon()) Put16(b + COMM_ENTRY_BEACON_MARKER, marker);
}

// Bit i stands for member slot i, whatever its progress, refused entrants included. With slots
// accepted, empty, waiting, accepted this gives 1101, while Accepted gives 1001.
static u32 Occupied(CommEntryMenu *m) {
  u32 mask = 0;
  for (u32 i = 0; i < COMM_ENTRY_MEMBERS; i++)
    if (m->members[i].state != ENTRY_SLOT_EMPTY) mask |= 1u << i;
  return mask;
}

static u32 Accepted(CommEntryMenu *m) {
  u32 mask = 0;
  for (u32 i = 0; i < COMM_ENTRY_MEMBERS; i++)
    if (m->members[i].state == ENTRY_SLOT_ACCEPTED) mask |= 1u << i;
  return mask;
}

// The leader enters itself as well, so more than one accepted means at least one real member. Only
// kind 1 has a separate notice for that.
static u16 RecruitingMessage(CommEntryMenu *m) {
  return Bits(Accepted(m)) > 1 && m->kind == 1 ? MSG_RECRUITING_MORE : MSG_RECRUITING;
}

// ---------------------------------------------------------------- words and messages

// A name from a record another machine sent is read within its eight characters.
static void SetName(CommEntryMenu *m, u32 slot, const PlayerInfo *info) {
  // One place more than the longest name, for the terminator.
  QJL_StrBuf *text = QJL_StrBufCreate(PLAYER_NAME_CHARS + 1, m->heap);
  QJL_StrBufLoadFixedString(text, info->name, PLAYER_NAME_CHARS);
  QJL_WordSetSetStrbuf(m->wordSet, slot, text, info->sex & 1, TRUE);
  QJL_StrBufFree(text);
}

// Fills words 0 and 1, which the row format uses. Only the low 16 bits of the id are shown, and
// five digits hold their largest value, 65535.
static void SetNameAndId(CommEntryMenu *m, const PlayerInfo *info) {
  SetName(m, 0, info);
  WordSetNumber(m->wordSet, 1, (s32)(info->id & 0xFFFF), 5, NUMBER_ZEROS, TRUE);
}

// Words have to be in the word set before this call; the raw text is needed only until they are
// filled in.
static void Format(CommEntryMenu *m, u32 id, QJL_StrBuf *out) {
  QJL_StrBuf *raw = QJL_StrBufCreate(MSG_CHARS, m->heap);
  QJL_MsgDataLoadStrbuf(m->msgData, id, raw);
  QJL_WordSetFormatStrbuf(m->wordSet, out, raw);
  QJL_StrBufFree(raw);
}

static void Print(CommEntryMenu *m, u32 id) {
  // The recruiting notice on show is not started again.
  if (id == MSG_RECRUITING && m->lastPrinted == MSG_RECRUITING) return;
  Format(m, id, m->message);
  // Other messages are cleared and printed again even when they are already showing. Callers that
  // need the recruiting notice drawn anew set lastPrinted to NO_MESSAGE first.
  MsgBGPrinter_ClearSysWin(m->sysWin);
  MsgBGPrinter_SysWinPrintStr(m->sysWin, 0, 0, m->message);
  m->lastPrinted = (u16)id;
}

// The message may be the same with another name in it, so the check for a repeat is switched off.
static void PrintWithName(CommEntryMenu *m, u32 id, const PlayerInfo *info) {
  SetName(m, 0, info);
  m->lastPrinted = NO_MESSAGE;
  Print(m, id);
}

// More than a query: it runs the window's main step, which is why waiting states call it each
// frame until it returns TRUE.
static BOOL SysIdle(CommEntryMenu *m) { return MsgBGPrinter_SysWinMain(m->sysWin); }
static BOOL QueueDone(CommEntryMenu *m) { return MsgBGPrinter_IsPrintQueFinished(Printer(m)); }

// Does nothing while a menu is open, so a state may call it again without losing the first menu.
static void OpenYesNo(CommEntryMenu *m) {
  if (!m->yesNo) m->yesNo = MsgBGPrinter_CreateYesNoMenu(Printer(m), 0);
}

static void CloseYesNo(CommEntryMenu *m) {
  if (m->yesNo) MsgBGPrinter_DeleteMenuFunc(m->yesNo);
  m->yesNo = nullptr;
}

// 0 while open, 1 yes, 2 no; the menu is closed on an answer.
static u32 YesNoAnswer(CommEntryMenu *m) {
  // With no menu open the answer counts as no, so a caller can't wait forever.
  if (!m->yesNo) return 2;
  const u32 r = MsgBGPrinter_YesNoMenuMain(m->yesNo);
  if (r == YESNO_RUNNING) return 0;
  CloseYesNo(m);
  return r == 0 ? 1 : 2;
}

// ---------------------------------------------------------------- windows

static void CreateWindows(CommEntryMenu *m) {
  MsgBGPrinter *printer = Printer(m);
  if (!m->memberWin) {
    // Four rows of 16 pixels fill 8 tiles; the leader's window needs two more for the line of free
    // places at y = 64.
    const u16 height = m->mode == COMM_ENTRY_MODE_LEADER ? 10 : 8;
    m->memberWin = FieldMsgBG_CreateMoneyWin(printer, m->msgData, 2, 6, 18, height);
    // The new window is blank, so each row is marked as not drawn, and 255, which no member count
    // reaches, forces the places line to be printed.
    for (u8 *shown : m->shownMac) std::memcpy(shown, sNoMac, 6);
    m->shownCount = 255;
  }
  if (!m->titleWin) {
    m->titleWin = FieldMsgBG_CreateMoneyWin(printer, m->msgData, 2, 1, 28, 2);
    MsgBGPrinter_MsgWinPrintMsg(m->titleWin, 0, 0, Message(m, COL_TITLE));
  }
}

// The pointers are cleared so that later calls, such as the one in CommEntryMenu_Free, find
// nothing to delete.
static void DeleteWindows(CommEntryMenu *m) {
  if (m->memberWin) MsgBGPrinter_DeleteMsgWin(m->memberWin);
  if (m->titleWin) MsgBGPrinter_DeleteMsgWin(m->titleWin);
  m->memberWin = m->titleWin = nullptr;
}

// Row 2 clears from y = 32, over the full 18 tiles, 144 pixels.
static void ClearRow(CommEntryMenu *m, u32 row) {
  MsgBGPrinter_FillMsgWin(m->memberWin, 0, (u16)(row * ROW_HEIGHT), 18 * 8, ROW_HEIGHT);
}

// The row is cleared first, or the end of a longer old name would stay beside a shorter new one.
static void PrintRow(CommEntryMenu *m, u32 row, const PlayerInfo *info) {
  ClearRow(m, row);
  SetNameAndId(m, info);
  QJL_WordSetFormatStrbuf(m->wordSet, m->row, m->rowFormat);
  MsgBGPrinter_MsgWinPrintStr(m->memberWin, 0, (u16)(row * ROW_HEIGHT), m->row);
}

// A member's rows from the list the leader sent.
static void RedrawMemberList(CommEntryMenu *m) {
  // The changed flag stays set while there is no window, so MemberWait draws the list once the
  // window exists.
  if (!m->memberWin) return;
  m->memberListChanged = 0;
  for (u32 i = 0; i < COMM_ENTRY_MEMBERS; i++) {
    ClearRow(m, i);
    if (m->memberList.present & (1u << i)) PrintRow(m, i, &m->memberList.infos[i]);
  }
}

// Options are freed on their own only if no list was made from them; otherwise deleting the list
// is the single release. Everything is reset so that the next BuildLeaderList starts fresh.
static void DeleteLeaderList(CommEntryMenu *m) {
  if (m->leaderList) MsgBGPrinter_DeleteMenuFunc(m->leaderList);
  else if (m->leaderOptions) ListMenuCore_FreeOptionList(m->leaderOptions);
  m->leaderList = nullptr;
  m->leaderOptions = nullptr;
  m->optionsBuilt = 0;
}

// ---------------------------------------------------------------- sends

static BOOL SendEntry(CommEntryMenu *m, u8 preAccepted) {
  // The entry holds the PlayerInfo from byte 0, the MAC address at 32 to 37 and the pre-accepted
  // flag at 38. CommEntryMenu_RecvEntry reads the same offsets, so the two must change together.
  u8 payload[COMM_ENTRY_ENTRY_SIZE] = {};
  std::memcpy(payload, &m->own, sizeof(PlayerInfo));
  OS_GetMacAddress(payload + 32);
  payload[38] = preAccepted;
  // With a shared handle the entry goes to all machines, otherwise to machine 0, the leader.
  return QJL_NetSendCommandToMachine(SendHandle(m), m->sharedHandle ? (u32)NET_ALL_MACHINES : 0u, CMD_ENTRY, sizeof payload,
                                     payload, FALSE, FALSE, FALSE);
}

static BOOL SendToAll(CommEntryMenu *m, u32 command) {
  return QJL_NetSendCommandToMachine(SendHandle(m), NET_ALL_MACHINES, command, 0, nullptr, FALSE, FALSE, FALSE);
}

// The snapshot of members is taken only when the cancel went out; state 16 then waits for exactly
// those machines to disconnect.
static BOOL SendCancel(CommEntryMenu *m) {
  if (!SendToAll(m, CMD_CANCEL)) return FALSE;
  m->result = COMM_ENTRY_CANCELLED;
  m->snapshot = (u8)Occupied(m);
  return TRUE;
}

// Allows one list request at a time. A change that comes while one is raised or on its way is
// remembered in listRequestPending and raised again when the list returns, so the last change
// still reaches the members.
static void RequestMemberList(CommEntryMenu *m) {
  if (m->listRequested || m->listInFlight) m->listRequestPending = 1;
  else m->listRequested = 1;
}

// ---------------------------------------------------------------- entries

void CommEntryMenu_AddEntry(CommEntryMenu *m, u32 machine, const PlayerInfo *info, u8 preAccepted, const u8 *mac) {
  if (!m) return;
  // A negative net id arrives here as a very large unsigned number, so this one test drops it too.
  if (machine >= COMM_ENTRY_MEMBERS) {
    std::fprintf(stderr, "qzport: a group entry from machine %u has no member slot; it is dropped\n", machine);
    return;
  }
  // A second entry from the same machine replaces the first and starts over as newly entered.
  CommEntryMember &s = m->members[machine];
  std::memcpy(&s.info, info, sizeof s.info);
  s.state = ENTRY_SLOT_ENTERED;
  s.preAccepted = preAccepted;
  std::memcpy(s.mac, mac, 6);
  // Answers not yet sent belonged to the earlier entry and must not go out for this one.
  m->acceptMask &= (u8)~(1u << machine);
  m->refuseMask &= (u8)~(1u << machine);
  RequestMemberList(m);
  if (m->onEntry) m->onEntry(m->user, &s.info, s.mac);
}

// Sorts new entries first: pre-accepted ones are accepted and owed an answer, the others wait.
// Then, if no question is open, the first waiting slot becomes the one asked about, so entrants
// are asked about one at a time in slot order.
static void ScanEntries(CommEntryMenu *m) {
  for (u32 i = 0; i < COMM_ENTRY_MEMBERS; i++) {
    CommEntryMember &s = m->members[i];
    if (s.state != ENTRY_SLOT_ENTERED) continue;
    if (s.preAccepted == 1) {
      s.state = ENTRY_SLOT_ACCEPTED;
      m->acceptMask |= (u8)(1u << i);
    } else {
      s.state = ENTRY_SLOT_WAITING;
    }
  }
  if (m->questionPending) return;
  for (CommEntryMember &s : m->members)
    if (s.state == ENTRY_SLOT_WAITING) {
      // A copy, because the slot may be cleared if the entrant leaves while the question is still
      // on screen.
      m->question = s;
      s.state = ENTRY_SLOT_ASKED;
      m->questionPending = 1;
      m->questionStep = 0;
      return;
    }
}

// Spread over frames: print the question when the window is idle, open the yes/no menu when the
// text is done, then wait for the answer.
static void RunQuestion(CommEntryMenu *m) {
  if (!m->questionPending) return;
  switch (m->questionStep) {
  case 0:
    if (!SysIdle(m)) return;
    PrintWithName(m, MSG_ASK_ENTRANT, &m->question.info);
    m->questionStep = 1;
    return;
  case 1:
    if (!SysIdle(m)) return;
    OpenYesNo(m);
    m->questionStep = 2;
    return;
  default: {
    const u32 a = YesNoAnswer(m);
    if (a == 0) return;
    // The slot is found by its state and not by a stored index. If the entrant has left or entered
    // again, its slot is no longer ENTRY_SLOT_ASKED and the answer applies to nobody.
    for (u32 i = 0; i < COMM_ENTRY_MEMBERS; i++) {
      CommEntryMember &s = m->members[i];
      if (s.state != ENTRY_SLOT_ASKED) continue;
      s.state = a == 1 ? ENTRY_SLOT_ACCEPTED : ENTRY_SLOT_REFUSED;
      if (a == 1) m->acceptMask |= (u8)(1u << i);
      else m->refuseMask |= (u8)(1u << i);
    }
    m->questionPending = 0;
    m->questionStep = 0;
    // Takes up the next waiting entrant at once; the recruiting notice comes back only if there is
    // none.
    ScanEntries(m);
    if (!m->questionPending) m->pendingMessage = RecruitingMessage(m);
    return;
  }
  }
}

// ---------------------------------------------------------------- the leader's bookkeeping

static void LeaderDepartures(CommEntryMenu *m) {
  for (u32 i = 0; i < COMM_ENTRY_MEMBERS; i++) {
    CommEntryMember &s = m->members[i];
    if (s.state == ENTRY_SLOT_EMPTY || QJL_NetIsNegotiated(i)) continue;
    // Called before the slot is cleared, because the callback gets pointers into it.
    if (m->onLeave) m->onLeave(m->user, &s.info, s.mac);
    std::memset(&s, 0, sizeof s);
    // Without this an answer would still be sent to a machine that has gone.
    m->acceptMask &= (u8)~(1u << i);
    m->refuseMask &= (u8)~(1u << i);
    RequestMemberList(m);
  }
}

static void LeaderDrawing(CommEntryMenu *m) {
  if (!m->memberWin) return;
  u32 count = Bits(Occupied(m));
  // With nobody entered the leader's own row stands alone.
  const BOOL alone = count == 0;
  for (u32 i = 0; i < COMM_ENTRY_MEMBERS; i++) {
    CommEntryMember &s = m->members[i];
    if (s.state != ENTRY_SLOT_EMPTY) {
      // A row is redrawn only when the MAC address in its slot has changed, so an unchanged list
      // costs no drawing each frame.
      if (std::memcmp(s.mac, m->shownMac[i], 6) == 0) continue;
      PrintRow(m, i, &s.info);
      std::memcpy(m->shownMac[i], s.mac, 6);
    } else if (!(alone && i == 0) && std::memcmp(m->shownMac[i], sNoMac, 6) != 0) {
      ClearRow(m, i);
      std::memcpy(m->shownMac[i], sNoMac, 6);
    }
  }
  // Before the leader's own entry arrives, row 0 shows its data from `own`; the same MAC address
  // in shownMac keeps it from being drawn twice.
  if (alone) {
    u8 own[6];
    OS_GetMacAddress(own);
    if (std::memcmp(m->shownMac[0], own, 6) != 0) {
      PrintRow(m, 0, &m->own);
      std::memcpy(m->shownMac[0], own, 6);
    }
    count = 1;
  }
  // If the window is still being transferred, shownCount keeps its old value and the line is tried
  // again on the next frame.
  if (count != m->shownCount && MsgBGPrinter_IsMsgWinTransDone(m->memberWin)) {
    MsgBGPrinter_FillMsgWin(m->memberWin, 0, PLACES_Y, 18 * 8, 80 - PLACES_Y);
    // With a maximum of 4 and 2 entered, 2 places are shown as open; more entrants than the
    // maximum give 0, not a wrapped number.
    const u32 open = m->maximum > count ? m->maximum - count : 0;
    WordSetNumber(m->wordSet, 0, (s32)open, 1, NUMBER_LEFT, TRUE);
    QJL_WordSetFormatStrbuf(m->wordSet, m->places, m->placesFormat);
    MsgBGPrinter_MsgWinPrintStr(m->memberWin, 0, PLACES_Y, m->places);
    m->shownCount = (u8)count;
    if (m->kind == 1 && count == 1) m->reprint = 1;
  }
  // The notice waits until no question or menu is using the system window. The count is tested
  // again, as someone may have entered in the meantime.
  if (m->reprint && !m->questionPending && SysIdle(m) && !m->yesNo) {
    if (count == 1) Print(m, MSG_RECRUITING);
    m->reprint = 0;
  }
}

// Sends the owed answers, then the member list. A bit is cleared only when its send succeeds, so
// failed ones are repeated next frame.
static void LeaderAnswers(CommEntryMenu *m) {
  for (u32 i = 0; i < COMM_ENTRY_MEMBERS; i++) {
    const u8 bit = (u8)(1u << i);
    if (m->acceptMask & bit) {
      if (QJL_NetSendCommandToMachine(SendHandle(m), i, CMD_ACCEPT, sizeof(PlayerInfo), &m->own, FALSE, FALSE, FALSE))
        m->acceptMask &= (u8)~bit;
    } else if (m->refuseMask & bit) {
      if (QJL_NetSendCommandToMachine(SendHandle(m), i, CMD_REFUSE, sizeof(PlayerInfo), &m->own, FALSE, FALSE, FALSE))
        m->refuseMask &= (u8)~bit;
    }
  }
  if (!m->listRequested || m->listInFlight) return;
  // Cleared first so that empty slots don't carry the details of members who have left.
  std::memset(&m->memberList, 0, sizeof m->memberList);
  for (u32 i = 0; i < COMM_ENTRY_MEMBERS; i++)
    if (m->members[i].state != ENTRY_SLOT_EMPTY) m->memberList.infos[i] = m->members[i].info;
  m->memberList.present = (u8)Occupied(m);
  // Bit 0 adds the leader itself: the list coming back to it is what clears listInFlight. If
  // nobody else is entered nothing is sent, and the request stays raised.
  const u32 to = m->memberList.present | 1u;
  if (to == 1) return;
  // Not rebuilt until it is back. The send takes a copy: the menu may be
  // freed while the list still waits in the send queue.
  if (QJL_NetSendCommandToBits(SendHandle(m), to, CMD_MEMBER_LIST, sizeof m->memberList, &m->memberList, FALSE, FALSE,
                               FALSE)) {
    m->listRequested = 0;
    m->listInFlight = 1;
  }
}

// ---------------------------------------------------------------- the leader

static void SaveStates(CommEntryMenu *m) {
  // Taken when the confirm question opens; StatesChanged compares against it on each frame of that
  // question.
  for (u32 i = 0; i < COMM_ENTRY_MEMBERS; i++) m->savedStates[i] = m->members[i].state;
}

static BOOL StatesChanged(CommEntryMenu *m) {
  for (u32 i = 0; i < COMM_ENTRY_MEMBERS; i++)
    if (m->savedStates[i] != m->members[i].state) return TRUE;
  return FALSE;
}

// The leader's question whether to stop recruiting: 0 running, 1 back to
// recruiting, 2 stop confirmed.
static u32 CancelDialogue(CommEntryMenu *m) {
  switch (m->dialogue) {
  // lastPrinted is reset so that the question counts as a new message, whatever was showing
  // before.
  case 0:
    m->lastPrinted = NO_MESSAGE;
    Print(m, Message(m, COL_STOP_ASK));
    m->dialogue = 1;
    return 0;
  case 1:
  // Steps 1 and 3 open the menu for the first and second question; the increment leads to the
  // matching answer step, 2 or 4.
  case 3:
    if (!SysIdle(m)) return 0;
    OpenYesNo(m);
    m->dialogue++;
    return 0;
  case 2:
  case 4: {
    const u32 a = YesNoAnswer(m);
    if (a == 0) return 0;
    if (a == 2) {
      m->pendingMessage = RecruitingMessage(m);
      m->lastPrinted = NO_MESSAGE;
      return 1;
    }
    // Stopping is asked a second time only if someone besides the leader has been accepted.
    if (m->dialogue == 2 && Bits(Accepted(m)) > 1) {
      Print(m, MSG_STOP_AGAIN);
      m->dialogue = 3;
      return 0;
    }
    Print(m, Message(m, COL_STOPPED));
    m->dialogue = 5;
    return 0;
  }
  // The stop is reported only after its message has finished.
  default: return SysIdle(m) ? 2 : 0;
  }
}

// States 0 to 5 open the link and recruit, 6 asks to confirm, and 7 asks whether to stop. After a
// yes, 9, 10, 12 and 8 check the members and start them together. States 11 and 13 to 16 cancel
// the group, 17 and 18 handle everyone having left, and 19 ends the menu.
static void LeaderMode(CommEntryMenu *m) {
  switch (m->state) {
  case 0:
    CreateWindows(m);
    Print(m, MSG_RECRUITING);
    m->state = 1;
    break;
  case 1:
    // Kind 0 uses a link that is already up, so it skips waiting for a connection and negotiating.
    if (m->kind != 0) QJL_NetStartServer();
    m->state = m->kind != 0 ? 2 : 4;
    break;
  case 2:
    // The count includes this machine, so below 2 nobody has connected yet and B can end the menu
    // without asking.
    if (NetSystem_CountConnected() < 2) {
      if (Pressed() & KEY_B) {
        m->result = COMM_ENTRY_CANCELLED;
        m->state = 19;
      }
    } else if (NetHandle_SendNegotiation()) {
      m->state = 3;
    }
    break;
  case 3:
    if (NetHandle_IsNegotiated(Own())) m->state = 4;
    break;
  case 4:
    // The leader sends a pre-accepted entry for itself, so it takes a slot like a member and is
    // included in the minimum and maximum.
    if (SendEntry(m, 1)) m->state = 5;
    break;
  case 5: {
    ScanEntries(m);
    RunQuestion(m);
    // Keys and pending notices wait until the question and its text are finished.
    if (m->questionPending || !SysIdle(m)) break;
    const u32 accepted = Bits(Accepted(m));
    // Taken out before the decision, so a notice is dropped when this frame leads to the confirm
    // or stop question instead.
    const u16 pending = m->pendingMessage;
    m->pendingMessage = NO_MESSAGE;
    const u32 keys = Pressed();
    // A full group goes on by itself, a smaller one needs A. With minimum 2 and maximum 4, two
    // accepted members wait for the key and four do not.
    if (accepted >= m->maximum || (accepted >= m->minimum && (keys & KEY_A))) {
      SaveStates(m);
      m->dialogue = 0;
      m->state = 6;
    } else if (keys & KEY_B) {
      m->dialogue = 0;
      m->state = 7;
    } else if (m->kind == 0 && QJL_NetGetNegotiatedCount() <= 1) {
      m->state = 17;
    } else if (pending != NO_MESSAGE) {
      Print(m, pending);
    }
    break;
  }
  case 6: {
    if (m->dialogue == 0) {
      m->lastPrinted = NO_MESSAGE;
      Print(m, MSG_CONFIRM);
      m->dialogue = 1;
      break;
    }
    if (m->dialogue == 1) {
      if (!SysIdle(m)) break;
      OpenYesNo(m);
      m->dialogue = 2;
      break;
    }
    // A member who came or went meanwhile makes the answer a no.
    u32 a;
    if (StatesChanged(m)) {
      // Closes the menu that may still be open, since YesNoAnswer won't be called to do it.
      CloseYesNo(m);
      a = 2;
    } else {
      a = YesNoAnswer(m);
    }
    if (a == 0) break;
    if (a == 1) {
      // New connections are shut off before the check, so that the group can't grow while it is
      // being counted.
      QJL_NetSetAcceptConnect(0, 0);
      // State 9 sends the check command; the numbering does not follow the order in which the
      // states run.
      m->state = 9;
    } else if (Bits(Accepted(m)) < m->maximum) {
      m->pendingMessage = RecruitingMessage(m);
      m->lastPrinted = NO_MESSAGE;
      m->state = 5;
    } else {
      // A full group would go straight from state 5 back to this question, so a no leads to the
      // stop question instead.
      m->dialogue = 0;
      m->state = 7;
    }
    break;
  }
  case 7: {
    const u32 r = CancelDialogue(m);
    if (r == 1) m->state = 5;
    else if (r == 2) {
      QJL_NetSetAcceptConnect(0, 0);
      m->state = 13;
    }
    break;
  }
  // Waits for the shared timing after the start was sent. If the number of negotiated machines no
  // longer matches the one counted at the start, the group is cancelled.
  case 8: {
    const u32 connected = QJL_NetGetNegotiatedCount();
    if (m->readyAtStart == connected && connected >= m->minimum) {
      if (NetHandle_IsTimingPairRecv(Own(), TIMING_NUMBER, TIMING_TAG)) {
        m->result = COMM_ENTRY_STARTED;
        // Clears the beacon marker, so machines scanning for leaders no longer list this group.
        SetRecruiting(0);
        m->state = 19;
      }
    } else if (SendCancel(m)) {
      m->state = 14;
    }
    break;
  }
  case 9:
    if (!SendToAll(m, CMD_CHECK)) break;
    // The leader counts itself here, because only the members' wait sends a check reply.
    m->readyMask |= (u8)(1u << OwnId());
    // The group is fixed from here: states 10 and 16 look only at these slots, even if the members
    // change later.
    m->snapshot = (u8)Occupied(m);
    // From now on a lost connection counts as an error; it was switched off while people could
    // still come and go.
    QJL_NetSetDisconnectError(1);
    m->state = 10;
    break;
  case 10: {
    const u32 own = OwnId();
    // A member who left after the check can't answer any more, so waiting for the reply would not
    // end.
    for (u32 i = 0; i < COMM_ENTRY_MEMBERS; i++)
      if (i != own && (m->snapshot & (1u << i)) && !QJL_NetIsNegotiated(i)) {
        m->state = 11;
        return;
      }
    // With snapshot 0111 and ready mask 0101 the reply of machine 1 is missing and the state
    // stays. Once complete, a group below the minimum is cancelled instead of started.
    if ((m->readyMask & m->snapshot) == m->snapshot)
      m->state = Bits(m->readyMask & m->snapshot) < m->minimum ? 11 : 12;
    break;
  }
  // A broken group goes on to show its message in 14; after a stop by the leader the message was
  // already shown, so 13 goes directly to waiting.
  case 11:
  case 13:
    if (SendCancel(m)) m->state = m->state == 11 ? 14 : 16;
    break;
  case 12:
    if (!SendToAll(m, CMD_START)) break;
    m->result = COMM_ENTRY_STARTED;
    // Kept for state 8, which compares it with the machines still linked.
    m->readyAtStart = (u8)Bits(m->readyMask);
    NetHandle_SendTimingPair(Own(), TIMING_NUMBER, TIMING_TAG);
    m->state = 8;
    break;
  case 14:
    m->lastPrinted = NO_MESSAGE;
    Print(m, Message(m, COL_BROKEN));
    m->state = 15;
    break;
  case 15:
    if (SysIdle(m)) m->state = 16;
    break;
  case 16: {
    const u32 own = OwnId();
    // The leader stays until the members it cancelled have disconnected, and only then ends.
    for (u32 i = 0; i < COMM_ENTRY_MEMBERS; i++)
      if (i != own && (m->snapshot & (1u << i)) && QJL_NetIsNegotiated(i)) return;
    m->state = 19;
    break;
  }
  case 17:
    m->lastPrinted = NO_MESSAGE;
    Print(m, MSG_ALL_LEFT);
    m->state = 18;
    break;
  case 18:
    if (!SysIdle(m)) break;
    m->result = COMM_ENTRY_CANCELLED;
    m->state = 19;
    break;
  default: m->ended = 1; break;
  }
}

// ---------------------------------------------------------------- the members' wait

// A frame of the members' wait: TRUE once leaving is confirmed.
static BOOL MemberWait(CommEntryMenu *m) {
  // The reply is owed until its send succeeds. CommEntryMenu_RecvCheck only sets the flag, so the
  // leader waits in its state 10 until a frame of this wait runs.
  if (m->checkReplyOwed) {
    const u32 to = m->sharedHandle ? (u32)NET_ALL_MACHINES : 0u;
    if (QJL_NetSendCommandToMachine(SendHandle(m), to, CMD_CHECK_REPLY, 0, nullptr, FALSE, FALSE, FALSE))
      m->checkReplyOwed = 0;
  }
  if (m->memberListChanged) RedrawMemberList(m);
  if (!m->yesNo) {
    if (m->dialogue == 1) {
      // The question's message is on show: the menu opens when it is done.
      if (SysIdle(m)) OpenYesNo(m);
      return FALSE;
    }
    // B only prints the question; the menu opens on a later frame, when the text is done and
    // dialogue is 1.
    if (Pressed() & KEY_B) {
      m->lastPrinted = NO_MESSAGE;
      Print(m, MSG_LEAVE_ASK);
      m->dialogue = 1;
    }
    return FALSE;
  }
  u32 a;
  // Once the leader has checked the group, nobody can leave it.
  if (QueueDone(m) && m->checkReceived) {
    // The open question is answered with no on the player's behalf, and the waiting message
    // returns.
    CloseYesNo(m);
    a = 2;
  } else {
    a = YesNoAnswer(m);
  }
  if (a == 0) return FALSE;
  m->dialogue = 0;
  if (a == 1) return TRUE;
  m->lastPrinted = NO_MESSAGE;
  Print(m, MSG_WAITING);
  return FALSE;
}

// Ends the wait on every way out; a dialogue left at 1 would open a yes/no menu in the next wait.
static void LeaveWait(CommEntryMenu *m) {
  CloseYesNo(m);
  DeleteWindows(m);
  m->dialogue = 0;
}

// The start for members, shared by the three member modes: `state` is the
// mode's start state (message and timing pair), the next its wait.
static void MemberStart(CommEntryMenu *m, u8 waitState) {
  // Only kind 0 shows a starting message, and MemberStartWait lets only that kind wait for the
  // window.
  if (m->kind == 0) {
    m->lastPrinted = NO_MESSAGE;
    Print(m, MSG_STARTING);
  }
  NetHandle_SendTimingPair(Own(), TIMING_NUMBER, TIMING_TAG);
  m->state = waitState;
}

// TRUE once started; the cancelled flag sends the mode to `cancelState`.
static BOOL MemberStartWait(CommEntryMenu *m, u8 cancelState) {
  // The timing pair is looked at before the cancelled flag, so a start that has already been
  // reached isn't undone by a cancel seen on the same frame.
  if (m->kind == 0 && !SysIdle(m)) return FALSE;
  if (NetHandle_IsTimingPairRecv(Own(), TIMING_NUMBER, TIMING_TAG)) {
    m->result = COMM_ENTRY_STARTED;
    return TRUE;
  }
  if (m->cancelled) m->state = cancelState;
  return FALSE;
}

// ---------------------------------------------------------------- the leader list

enum : u32 { OUTCOME_NONE = 0, OUTCOME_JOINED = 1, OUTCOME_REFUSED = 2, OUTCOME_GAVE_UP = 3 };

// Counts down each listed leader once per call. It runs only while no leader is chosen, so the
// slot `chosen` points to isn't cleared under it.
static void AgeLeaders(CommEntryMenu *m) {
  for (CommEntryLeader &l : m->leaders) {
    if (!l.inUse) continue;
    if (--l.life <= 0) {
      std::memset(&l, 0, sizeof l);
      m->listChanged = 1;
    }
  }
}

static void ScanLeaders(CommEntryMenu *m) {
  for (u32 i = 0; i < COMM_ENTRY_LEADERS; i++) {
    const u8 *b = (const u8 *)QJL_NetGetBeaconData(i);
    // Beacons without the recruiting marker are skipped, including those of groups that have
    // started.
    if (!b || (u16)(b[COMM_ENTRY_BEACON_MARKER] | b[COMM_ENTRY_BEACON_MARKER + 1] << 8) != COMM_ENTRY_RECRUITING) continue;
    const u8 *mac = QJL_NetGetBeaconMac(i);
    // If the link gives no sender address, the one written in the beacon is used.
    if (!mac) mac = b + COMM_ENTRY_BEACON_MAC;
    CommEntryLeader *known = nullptr, *free = nullptr;
    // The whole table is searched before a free slot is used, otherwise a leader listed further
    // down could be entered twice.
    for (CommEntryLeader &l : m->leaders) {
      if (l.inUse && std::memcmp(l.mac, mac, 6) == 0) known = &l;
      if (!l.inUse && !free) free = &l;
    }
    if (known) {
      // A leader seen again only has its life renewed; the list is not marked as changed, so it
      // isn't rebuilt for each beacon.
      known->life = COMM_ENTRY_LEADER_LIFE;
    } else if (free) {  // with sixteen listed a new leader waits
      std::memcpy(&free->info, b, sizeof(PlayerInfo));
      std::memcpy(free->mac, mac, 6);
      free->inUse = 1;
      free->life = COMM_ENTRY_LEADER_LIFE;
      m->listChanged = 1;
    }
  }
}

static void BuildLeaderList(CommEntryMenu *m) {
  u16 listPos = 0, cursorPos = 0;
  // Read before the old list is deleted, so the cursor stays where it was when leaders appear or
  // vanish.
  if (m->leaderList) BmpMenuList_GetPos(m->leaderList->list, &listPos, &cursorPos);
  DeleteLeaderList(m);
  ListMenuCore *options = ListMenuCore_CreateOptionList(COMM_ENTRY_LEADERS, m->heap);
  QJL_StrBuf *line = QJL_StrBufCreate(ROW_CHARS, m->heap);
  // All slots get a row, free ones too, so the value of a row is the index into `leaders` and
  // stays the same as others come and go.
  for (u32 i = 0; i < COMM_ENTRY_LEADERS; i++) {
    const CommEntryLeader &l = m->leaders[i];
    WordSetNumber(m->wordSet, 0, (s32)(i + 1), 2, NUMBER_ZEROS, TRUE);
    if (l.inUse) {
      SetName(m, 1, &l.info);
      WordSetNumber(m->wordSet, 2, (s32)(l.info.id & 0xFFFF), 5, NUMBER_ZEROS, TRUE);
    }
    Format(m, l.inUse ? MSG_ROW_LEADER : MSG_ROW_FREE, line);
    ListMenuCore_AppendStrBufOption(options, line, (s32)i, m->heap);
  }
  QJL_StrBufFree(line);
  m->leaderOptions = options;
  m->leaderList = ListMenuUI_Create(Printer(m), &sLeaderListRequest, options, nullptr, nullptr, listPos, cursorPos, TRUE);
  if (!m->leaderList) {
    ListMenuCore_FreeOptionList(options);
    m->leaderOptions = nullptr;
  }
  // Set even when the list could not be made, so it is tried again only after a change and not on
  // every frame.
  m->optionsBuilt = 1;
  m->listChanged = 0;
}

// Remembers the step so that a no can go back to connecting, negotiating or waiting for the
// answer.
static void AskQuit(CommEntryMenu *m) {
  m->stepBeforeQuit = m->listStep;
  m->listStep = 4;
}

// One frame of the leader list; its outcome once it has one, else 0.
static u32 RunLeaderList(CommEntryMenu *m) {
  switch (m->listStep) {
  case 0:
    if (!m->chosen) {
      AgeLeaders(m);
      ScanLeaders(m);
      const s32 r = m->leaderList ? ListMenuUI_Update(m->leaderList) : LISTMENU_NONE;
      // B works even when no list could be made.
      if ((Pressed() & KEY_B) || r == LISTMENU_CANCEL) {
        m->listOutcome = OUTCOME_GAVE_UP;
        m->listStep = 3;
        break;
      }
      // The range test keeps the list's special values from being used as an index, and choosing a
      // free row does nothing.
      if (r >= 0 && r < (s32)COMM_ENTRY_LEADERS && m->leaders[r].inUse) {
        m->chosen = &m->leaders[r];
        QJL_NetStartAsChild(m->chosen->mac);
        PrintWithName(m, MSG_CONNECTING, &m->chosen->info);
        m->connectTimer = 0;
      }
      if (m->listChanged || !m->optionsBuilt) BuildLeaderList(m);
      break;
    }
    // This machine counts as one, so below 2 the leader has not been reached yet.
    if (NetSystem_CountConnected() < 2) {
      if (Pressed() & KEY_B) {
        AskQuit(m);
        break;
      }
      if (++m->connectTimer >= COMM_ENTRY_CONNECT_FRAMES) {
        PrintWithName(m, MSG_NO_LEADER, &m->chosen->info);
        m->listStep = 6;
      }
    } else if (NetHandle_SendNegotiation()) {
      m->listStep = 1;
    }
    break;
  case 1:
    // A cancel also ends with the outcome "joined"; SelectLeaderMode then looks at the cancelled
    // flag and shows the group as broken.
    if (m->cancelled) {
      m->listOutcome = OUTCOME_JOINED;
      m->listStep = 3;
    } else if (NetHandle_IsNegotiated(Own())) {
      // Cleared before the entry is sent, so only an answer given from now on counts. The entry
      // isn't pre-accepted, so the leader will be asked.
      m->leaderReply = 0;
      if (SendEntry(m, 0)) m->listStep = 2;
    } else if (Pressed() & KEY_B) {
      AskQuit(m);
    }
    break;
  case 2:
    if (m->cancelled || m->leaderReply == 1) {
      m->listOutcome = OUTCOME_JOINED;
      m->listStep = 3;
    } else if (m->leaderReply == 2) {
      m->listOutcome = OUTCOME_REFUSED;
      m->listStep = 3;
    } else if (Pressed() & KEY_B) {
      AskQuit(m);
    }
    break;
  case 3: return m->listOutcome;
  case 4:
    m->lastPrinted = NO_MESSAGE;
    Print(m, MSG_LEAVE_ASK);
    OpenYesNo(m);
    m->listStep = 5;
    break;
  case 5: {
    const BOOL done = QueueDone(m);
    u32 a;
    // Once the leader has checked the group, the question is closed as a no.
    if (done && m->checkReceived) {
      CloseYesNo(m);
      // Goes on below as if the player had chosen to stay.
      a = 2;
    } else if (done && (m->started || m->cancelled)) {
      CloseYesNo(m);
      m->listOutcome = OUTCOME_JOINED;
      m->listStep = 3;
      break;
    } else {
      // Not answered while the printer is still busy: the list goes on.
      a = YesNoAnswer(m);
    }
    if (a == 0) break;
    if (a == 1) {
      m->listOutcome = OUTCOME_GAVE_UP;
      m->listStep = 3;
      break;
    }
    // Goes back to the interrupted step and puts back what the question had covered.
    m->listStep = m->stepBeforeQuit;
    if (m->chosen) PrintWithName(m, MSG_CONNECTING, &m->chosen->info);
    if (m->leaderList) MsgBGPrinter_DrawMenuFuncFrame(m->leaderList);
    break;
  }
  // Step 6: the message about the unreachable leader is read to its end before giving up.
  default:
    if (SysIdle(m)) {
      m->listOutcome = OUTCOME_GAVE_UP;
      m->listStep = 3;
    }
    break;
  }
  // Hands over an outcome on the same frame in which it was found.
  return m->listStep == 3 ? m->listOutcome : OUTCOME_NONE;
}

// ---------------------------------------------------------------- the member modes

static void SelectLeaderMode(CommEntryMenu *m) {
  // States 0 to 3 show the prompt and run the leader list, 4 and 5 wait as a member, 6 and 7
  // start. State 8 reports a broken group, 10 to 13 rebuild the link after a refusal and choose
  // again, and 14 ends as cancelled.
  switch (m->state) {
  case 0:
    m->lastPrinted = NO_MESSAGE;
    Print(m, Message(m, COL_CHOOSE));
    m->state = 1;
    break;
  case 1:
    if (SysIdle(m)) m->state = 2;
    break;
  case 2:
    DeleteLeaderList(m);
    DeleteWindows(m);
    // `chosen` points into `leaders`, so both are cleared together.
    m->chosen = nullptr;
    std::memset(m->leaders, 0, sizeof m->leaders);
    m->listStep = 0;
    m->listOutcome = OUTCOME_NONE;
    m->listChanged = 1;
    QJL_NetStartScan();
    m->state = 3;
    break;
  case 3: {
    const u32 outcome = RunLeaderList(m);
    if (outcome == OUTCOME_NONE) break;
    DeleteLeaderList(m);
    if (outcome == OUTCOME_JOINED) {
      // The start or cancel may have arrived while the list was still open; then the joined
      // message and the wait are skipped.
      if (m->started) m->state = 6;
      else if (m->cancelled) m->state = 8;
      else {
        PrintWithName(m, MSG_JOINED, &m->chosen->info);
        m->state = 4;
      }
    } else {
      // A refusal leads back to choosing a leader; giving up ends the menu.
      m->state = outcome == OUTCOME_REFUSED ? 10 : 14;
    }
    break;
  }
  case 4:
    if (!SysIdle(m)) break;
    m->lastPrinted = NO_MESSAGE;
    Print(m, MSG_WAITING);
    CreateWindows(m);
    // The leader's list may have come before this window existed, so it is drawn now.
    RedrawMemberList(m);
    m->dialogue = 0;
    m->state = 5;
    break;
  case 5:
    if (MemberWait(m)) {
      LeaveWait(m);
      m->state = 14;
    } else if (m->started) {
      LeaveWait(m);
      m->state = 6;
    } else if (m->cancelled) {
      LeaveWait(m);
      m->state = 8;
    }
    break;
  case 6: MemberStart(m, 7); break;
  case 7:
    if (MemberStartWait(m, 8)) m->state = 15;
    break;
  case 8:
    m->lastPrinted = NO_MESSAGE;
    Print(m, Message(m, COL_BROKEN));
    m->state = 9;
    break;
  case 9:
    if (SysIdle(m)) m->state = 14;
    break;
  case 10:
    if (QJL_Net *n = QJL_NetGetSys()) {
      // Copied before the link is closed, because state 12 needs both to open it again in the same
      // way.
      m->savedInit = n->init;
      m->savedWork = n->work;
    }
    // The commands are taken off before the link ends and added again in state 13, when the new
    // link is ready.
    NetCommand_RemoveTable(COMM_ENTRY_COMMAND_BASE);
    (void)QJL_NetExit(NoOp);
    PrintWithName(m, MSG_REFUSED, &m->leaderInfo);
    m->state = 11;
    break;
  case 11:
    // Both the closing link and the message have to be finished before the link is made again.
    if (QJL_NetIsEnded() && SysIdle(m)) m->state = 12;
    break;
  case 12:
    QJL_NetInit(&m->savedInit, NoOp, m->savedWork);
    m->state = 13;
    break;
  case 13:
    if (!QJL_NetIsInitialized()) break;
    NetCommand_AddTable(COMM_ENTRY_COMMAND_BASE, sCommEntryNetCommands, COMM_ENTRY_COMMANDS, m);
    // Flags from the refused attempt are cleared, or the next choice would begin as already
    // started or cancelled.
    m->started = m->cancelled = 0;
    m->leaderReply = 0;
    m->checkReceived = 0;
    m->state = 0;
    break;
  case 14:
    m->result = COMM_ENTRY_CANCELLED;
    m->state = 15;
    break;
  default: m->ended = 1; break;
  }
}

// For a machine already linked to its leader: it sends a pre-accepted entry, so there is no answer
// to wait for, and then waits in state 3 for a start or a cancel.
static void JoinMode(CommEntryMenu *m) {
  switch (m->state) {
  case 0:
    m->lastPrinted = NO_MESSAGE;
    Print(m, MSG_JOINING);
    m->state = 1;
    break;
  case 1:
    if (SendEntry(m, 1)) m->state = 2;
    break;
  case 2:
    CreateWindows(m);
    m->dialogue = 0;
    m->state = 3;
    break;
  case 3:
    if (MemberWait(m)) {
      LeaveWait(m);
      m->state = 10;
    } else if (m->started) {
      LeaveWait(m);
      m->state = 4;
    } else if (m->cancelled) {
      LeaveWait(m);
      m->state = 6;
    }
    break;
  case 4: MemberStart(m, 5); break;
  case 5:
    if (MemberStartWait(m, 6)) m->state = 11;
    break;
  case 6:
    m->lastPrinted = NO_MESSAGE;
    Print(m, Message(m, COL_BROKEN));
    m->state = 7;
    break;
  case 7:
    if (SysIdle(m)) m->state = 10;
    break;
  case 10:
    m->result = COMM_ENTRY_CANCELLED;
    m->state = 11;
    break;
  default: m->ended = 1; break;
  }
}

// Like JoinMode, but the entry isn't pre-accepted: state 2 waits for the leader's answer, and only
// an acceptance leads to the member window and the second wait in state 4.
static void AskMode(CommEntryMenu *m) {
  switch (m->state) {
  case 0:
    m->lastPrinted = NO_MESSAGE;
    Print(m, MSG_JOINING);
    m->state = 1;
    break;
  case 1:
    // Cleared before each attempt to send, so an old answer can't be taken for the new one.
    m->leaderReply = 0;
    if (SendEntry(m, 0)) m->state = 2;
    break;
  case 2:
    if (MemberWait(m)) {
      LeaveWait(m);
      m->state = 11;
    } else if (m->leaderReply == 1) {
      // The answer may come while the player is being asked about leaving, so that menu is closed
      // before the next message.
      CloseYesNo(m);
      m->dialogue = 0;
      m->lastPrinted = NO_MESSAGE;
      Print(m, MSG_RECRUITING);
      m->state = 3;
    } else if (m->leaderReply == 2) {
      CloseYesNo(m);
      m->state = 9;
    } else if (m->started) {
      LeaveWait(m);
      m->state = 5;
    } else if (m->cancelled) {
      LeaveWait(m);
      m->state = 11;
    }
    break;
  case 3:
    CreateWindows(m);
    m->dialogue = 0;
    m->state = 4;
    break;
  case 4:
    if (MemberWait(m)) {
      LeaveWait(m);
      m->state = 11;
    } else if (m->started) {
      LeaveWait(m);
      m->state = 5;
    } else if (m->cancelled) {
      LeaveWait(m);
      m->state = 7;
    }
    break;
  case 5: MemberStart(m, 6); break;
  case 6:
    if (MemberStartWait(m, 7)) m->state = 12;
    break;
  case 7:
    m->lastPrinted = NO_MESSAGE;
    Print(m, Message(m, COL_BROKEN));
    m->state = 8;
    break;
  case 8:
    if (SysIdle(m)) m->state = 11;
    break;
  case 9:
    // A refusal closes the link for good here and ends with its own result; SelectLeaderMode opens
    // it again instead.
    QJL_NetExit(NoOp);
    PrintWithName(m, MSG_REFUSED, &m->leaderInfo);
    m->state = 10;
    break;
  case 10:
    // The result is given only when the link has ended and the refusal has been shown.
    if (!QJL_NetIsEnded() || !SysIdle(m)) break;
    m->result = COMM_ENTRY_REFUSED;
    m->state = 12;
    break;
  case 11:
    m->result = COMM_ENTRY_CANCELLED;
    m->state = 12;
    break;
  default: m->ended = 1; break;
  }
}

// ---------------------------------------------------------------- the menu

CommEntryMenu *CommEntryMenu_Create(PlayerInfo *info, Field *field, u32 minimum, u32 maximum, HeapID heap, u32 mode,
                                    u32 kind, void *mac) {
  // Every window is the field printer's: without a field there is no menu
  // (its update then answers cancelled).
  if (!field || !Field_GetMsgBGSys(field)) {
    std::fprintf(stderr, "qzport: the group entry menu has no field to show in; it is not made\n");
    return nullptr;
  }
  CommEntryMenu *m = (CommEntryMenu *)QJL_HeapAlloc(heap, sizeof(CommEntryMenu), TRUE);
  std::memset((void *)m, 0, sizeof *m);
  m->field = field;
  m->heap = heap;
  m->minimum = (u8)minimum;
  // Limited to the number of member slots; a larger maximum could never be reached and a full
  // group would not go on by itself.
  m->maximum = (u8)(maximum < COMM_ENTRY_MEMBERS ? maximum : COMM_ENTRY_MEMBERS);
  // An unknown mode is handled as the leader's.
  m->mode = (u8)(mode <= COMM_ENTRY_MODE_ASK ? mode : (u32)COMM_ENTRY_MODE_LEADER);
  m->kind = (u8)kind;
  if (mac) std::memcpy(m->givenMac, mac, 6);
  m->shownCount = 255;
  m->pendingMessage = NO_MESSAGE;
  m->lastPrinted = NO_MESSAGE;
  m->wordSet = QJL_WordSetSystemCreateDefault(heap);
  // The message data has to exist before the window and the two format strings that are loaded
  // from it.
  m->msgData = MsgBGPrinter_CreateMsgData(Printer(m), COMM_ENTRY_MSG_FILE);
  m->sysWin = MsgBGPrinter_CreateBottomSysWin(Printer(m), m->msgData);
  m->message = QJL_StrBufCreate(MSG_CHARS, heap);
  m->rowFormat = QJL_StrBufCreate(ROW_CHARS, heap);
  // The row and places formats are loaded once and filled in anew each time they are drawn.
  QJL_MsgDataLoadStrbuf(m->msgData, MSG_ROW, m->rowFormat);
  m->row = QJL_StrBufCreate(ROW_CHARS, heap);
  m->placesFormat = QJL_StrBufCreate(PLACES_CHARS, heap);
  QJL_MsgDataLoadStrbuf(m->msgData, kind == 1 ? MSG_PLACES_MUSICAL : MSG_PLACES, m->placesFormat);
  m->places = QJL_StrBufCreate(PLACES_CHARS, heap);
  if (info) m->own = *info;
  // While the group is forming, a machine leaving is normal; the check command switches disconnect
  // errors back on.
  QJL_NetSetDisconnectError(0);
  NetCommand_AddTable(COMM_ENTRY_COMMAND_BASE, sCommEntryNetCommands, COMM_ENTRY_COMMANDS, m);
  m->sharedHandle = kind == 1;
  SetRecruiting(COMM_ENTRY_RECRUITING);
  return m;
}

// Used by the leader's bookkeeping as members enter and leave. Either callback may be null, and
// `user` is passed through unchanged.
void CommEntryMenu_SetCallbacks(CommEntryMenu *m, void *user, CommEntryCallback onEntry, CommEntryCallback onLeave) {
  m->user = user;
  m->onEntry = onEntry;
  m->onLeave = onLeave;
}

u32 CommEntryMenu_Update(CommEntryMenu *m) {
  if (!m) return COMM_ENTRY_CANCELLED;
  // After the end, further calls give the same result and do nothing else.
  if (m->ended) return (u32)m->result;
  switch (m->mode) {
  case COMM_ENTRY_MODE_LEADER:
    // From the second frame on, departures are handled before drawing and answers, so a member who
    // has left is neither drawn nor answered.
    if (m->state != 0) {
      LeaderDepartures(m);
      LeaderDrawing(m);
      LeaderAnswers(m);
    }
    LeaderMode(m);
    break;
  case COMM_ENTRY_MODE_SELECT_LEADER: SelectLeaderMode(m); break;
  case COMM_ENTRY_MODE_JOIN: JoinMode(m); break;
  default: AskMode(m); break;
  }
  // A link error replaces whatever result the mode was working towards, but not one from a mode
  // that has just ended.
  if (!m->ended && QJL_NetErrCheck()) {
    if (m->mode != COMM_ENTRY_MODE_LEADER) CloseYesNo(m);
    if (m->mode == COMM_ENTRY_MODE_SELECT_LEADER) DeleteLeaderList(m);
    m->result = COMM_ENTRY_ERROR;
    m->ended = 1;
  }
  if (!m->ended) return COMM_ENTRY_RUNNING;
  // The member, title and list windows go at the end; the system window and texts stay until
  // CommEntryMenu_Free.
  DeleteWindows(m);
  DeleteLeaderList(m);
  return (u32)m->result;
}

u32 CommEntryMenu_Free(CommEntryMenu *m) {
  if (!m) return 0;
  // Read before the menu is freed: the caller gets the accepted slots as bits, so 0011 means slots
  // 0 and 1.
  const u32 accepted = Accepted(m);
  DeleteWindows(m);
  CloseYesNo(m);
  DeleteLeaderList(m);
  for (QJL_StrBuf *b : {m->message, m->rowFormat, m->row, m->placesFormat, m->places})
    if (b) QJL_StrBufFree(b);
  if (m->sysWin) MsgBGPrinter_DeleteSysWin(m->sysWin);
  if (m->msgData) MsgBGPrinter_DeleteMsgData(m->msgData);
  if (m->wordSet) QJL_WordSetSystemFree(m->wordSet);
  // The registered rows carry this menu as their work pointer, so on a live link they have to go
  // before the memory does.
  if (!QJL_NetIsEnded()) NetCommand_RemoveTable(COMM_ENTRY_COMMAND_BASE);
  QJL_HeapFree(m);
  return accepted;
}

// ---------------------------------------------------------------- received commands

static CommEntryMenu *Menu(void *work) { return (CommEntryMenu *)work; }

// Longer payloads pass, since the receivers read only the bytes they need.
static BOOL Sized(s32 size, u32 need, const void *data, const char *what) {
  if (data && size >= (s32)need) return TRUE;
  std::fprintf(stderr, "qzport: a group entry %s of %d bytes is too short; it is dropped\n", what, (int)size);
  return FALSE;
}

void CommEntryMenu_RecvEntry(s32 netId, s32 size, const void *data, void *work, void *) {
  CommEntryMenu *m = Menu(work);
  if (!m || !Sized(size, COMM_ENTRY_ENTRY_SIZE, data, "entry")) return;
  const u8 *p = (const u8 *)data;
  PlayerInfo info;
  std::memcpy(&info, p, sizeof info);
  // The sender's id becomes the slot number; CommEntryMenu_AddEntry does the range check.
  CommEntryMenu_AddEntry(m, (u32)netId, &info, p[38], p + 32);
}

// The answer carries the leader's details, kept for the refusal message. Reply 1 is accepted, 2
// refused, and 0 means no answer yet.
static void RecvReply(CommEntryMenu *m, s32 size, const void *data, u32 reply) {
  if (!m || !Sized(size, sizeof(PlayerInfo), data, "answer")) return;
  std::memcpy(&m->leaderInfo, data, sizeof(PlayerInfo));
  m->leaderReply = reply;
}

void CommEntryMenu_RecvAccept(s32, s32 size, const void *data, void *work, void *) { RecvReply(Menu(work), size, data, 1); }
void CommEntryMenu_RecvRefuse(s32, s32 size, const void *data, void *work, void *) { RecvReply(Menu(work), size, data, 2); }

// Only notes that a reply is owed; MemberWait sends it, and repeats it if the send fails. From
// here on leaving is refused, and a lost connection is an error.
void CommEntryMenu_RecvCheck(s32, s32, const void *, void *work, void *) {
  CommEntryMenu *m = Menu(work);
  if (!m) return;
  m->checkReceived = 1;
  m->checkReplyOwed = 1;
  QJL_NetSetDisconnectError(1);
}

void CommEntryMenu_RecvCheckReply(s32 netId, s32, const void *, void *work, void *) {
  CommEntryMenu *m = Menu(work);
  // The id is used as a shift count, so it must lie within the slots.
  if (!m || netId < 0 || netId >= (s32)COMM_ENTRY_MEMBERS) return;
  m->readyMask |= (u8)(1u << netId);
}

// Only sets the flag; the member modes act on it in their next update, after closing their
// windows.
void CommEntryMenu_RecvStart(s32, s32, const void *, void *work, void *) {
  if (CommEntryMenu *m = Menu(work)) m->started = 1;
}

void CommEntryMenu_RecvCancel(s32, s32, const void *, void *work, void *) {
  if (CommEntryMenu *m = Menu(work)) m->cancelled = 1;
}

void *CommEntryMenu_GetMemberListRecvBuffer(s32, void *work, s32 size) {
  CommEntryMenu *m = Menu(work);
  if (!m) return nullptr;
  // The list is received straight into the menu, so any other size is refused: a longer one would
  // run past the field.
  if (size != (s32)COMM_ENTRY_LIST_SIZE) {
    std::fprintf(stderr, "qzport: a group member list of %d bytes is malformed; it is dropped\n", (int)size);
    return nullptr;
  }
  return &m->memberList;
}

void CommEntryMenu_RecvMemberList(s32, s32, const void *, void *work, void *) {
  CommEntryMenu *m = Menu(work);
  if (!m) return;
  // Bits above the four slots are removed: 11110011 becomes 0011.
  m->memberList.present &= (1u << COMM_ENTRY_MEMBERS) - 1;
  // The leader receives its own list back, which shows that the send is over. A change noted
  // meanwhile now raises a new request; members just mark their rows for redrawing.
  if (m->mode == COMM_ENTRY_MODE_LEADER) {
    m->listInFlight = 0;
    m->listRequested = m->listRequestPending;
    m->listRequestPending = 0;
  } else {
    m->memberListChanged = 1;
  }
}

} // namespace QZ_NS
