// The group entry menu: gathers two to four players of a local link into a
// group before the union room's colosseum, the musical or the battle subway
// starts. The leader takes entries and confirms the group; the others pick
// a leader or join the one they are linked to and wait for the start.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"

namespace QZ_NS {

struct Field;
struct QJL_WordSet;
struct QJL_MsgData;
struct QJL_StrBuf;
struct MsgWin;
struct SysWin;
struct ListMenuUI;
struct ListMenuOption;

enum : u32 {
  COMM_ENTRY_MEMBERS = 4,
  COMM_ENTRY_LEADERS = 16,
  COMM_ENTRY_LEADER_LIFE = 150,
  COMM_ENTRY_CONNECT_FRAMES = 300,
  COMM_ENTRY_COMMAND_BASE = 0x2700,
  COMM_ENTRY_COMMANDS = 8,
  COMM_ENTRY_MSG_FILE = 33,
  COMM_ENTRY_RECRUITING = 14859,
  COMM_ENTRY_BEACON_SIZE = 40,
  COMM_ENTRY_BEACON_MAC = 32,
  COMM_ENTRY_BEACON_MARKER = 38,
  COMM_ENTRY_ENTRY_SIZE = 40,
  COMM_ENTRY_LIST_SIZE = 132,
};

enum : u8 {
  COMM_ENTRY_MODE_LEADER = 0,
  COMM_ENTRY_MODE_SELECT_LEADER = 1,
  COMM_ENTRY_MODE_JOIN = 2,
  COMM_ENTRY_MODE_ASK = 3,
};

enum : s32 {
  COMM_ENTRY_RUNNING = 0,
  COMM_ENTRY_STARTED = 1,
  COMM_ENTRY_CANCELLED = 2,
  COMM_ENTRY_REFUSED = 3,
  COMM_ENTRY_ERROR = 4,
};

// A member slot's state.
enum : u8 {
  ENTRY_SLOT_EMPTY = 0,
  ENTRY_SLOT_ENTERED = 1,
  ENTRY_SLOT_WAITING = 2,
  ENTRY_SLOT_ASKED = 3,
  ENTRY_SLOT_ACCEPTED = 4,
  ENTRY_SLOT_REFUSED = 5,
};

struct CommEntryMember {
  PlayerInfo info;
  u8 state;
  u8 preAccepted;
  u8 mac[6];
};

struct CommEntryLeader {
  PlayerInfo info;
  u8 mac[6];
  u8 inUse;
  s16 life;
};

// The member list as it travels: four records by machine id, the presence
// bits and three zero bytes.
struct CommEntryMemberList {
  PlayerInfo infos[COMM_ENTRY_MEMBERS];
  u8 present;
  u8 zero[3];
};
static_assert(sizeof(CommEntryMemberList) == COMM_ENTRY_LIST_SIZE, "the member list's wire form");

typedef void (*CommEntryCallback)(void *user, const PlayerInfo *info, const u8 *mac);

struct CommEntryMenu {
  Field *field;
  QJL_WordSet *wordSet;
  QJL_MsgData *msgData;
  MsgWin *memberWin;
  MsgWin *titleWin;
  SysWin *sysWin;
  QJL_StrBuf *message;
  QJL_StrBuf *rowFormat;
  QJL_StrBuf *row;
  QJL_StrBuf *placesFormat;
  QJL_StrBuf *places;
  s32 result;
  PlayerInfo own;
  CommEntryMember members[COMM_ENTRY_MEMBERS];
  u32 questionPending;
  CommEntryMember question;
  ListMenuUI *yesNo;
  u32 answer;
  u8 questionStep;
  ListMenuOption *leaderOptions;
  ListMenuUI *leaderList;
  CommEntryLeader leaders[COMM_ENTRY_LEADERS];
  CommEntryLeader *chosen;
  u32 listOutcome;
  u8 listStep;
  u8 listChanged;
  u8 optionsBuilt;
  u8 stepBeforeQuit;
  u16 connectTimer;
  QJL_NetInitData savedInit;
  void *savedWork;
  void *user;
  CommEntryCallback onEntry;
  CommEntryCallback onLeave;
  CommEntryMemberList memberList;
  u8 memberListChanged;
  u8 started;
  u8 cancelled;
  u8 sharedHandle;
  u8 minimum;
  u8 maximum;
  u8 state;
  u8 mode;
  u8 kind;
  u8 acceptMask;
  u8 refuseMask;
  u8 listRequested;
  u8 listRequestPending;
  u8 listInFlight;
  u8 snapshot;
  HeapID heap;
  u32 leaderReply;
  PlayerInfo leaderInfo;
  u8 savedStates[COMM_ENTRY_MEMBERS];
  u8 givenMac[6];
  u8 shownMac[COMM_ENTRY_MEMBERS][6];
  u8 shownCount;
  u8 readyAtStart;
  u16 pendingMessage;
  u8 checkReceived;
  u8 checkReplyOwed;
  u8 readyMask;
  u8 reprint;
  u16 lastPrinted;
  // The step of a dialogue inside a state (the questions, the member wait),
  // and whether the mode has ended.
  u8 dialogue;
  u8 ended;
};

CommEntryMenu *CommEntryMenu_Create(PlayerInfo *info, Field *field, u32 minimum, u32 maximum, HeapID heap, u32 mode,
                                    u32 kind, void *mac);
void CommEntryMenu_SetCallbacks(CommEntryMenu *menu, void *user, CommEntryCallback onEntry, CommEntryCallback onLeave);
u32 CommEntryMenu_Update(CommEntryMenu *menu);
u32 CommEntryMenu_Free(CommEntryMenu *menu);
void CommEntryMenu_AddEntry(CommEntryMenu *menu, u32 machine, const PlayerInfo *info, u8 preAccepted, const u8 *mac);

void *CommEntryMenu_GetMemberListRecvBuffer(s32 netId, void *work, s32 size);
void CommEntryMenu_RecvEntry(s32 netId, s32 size, const void *data, void *work, void *handle);
void CommEntryMenu_RecvAccept(s32 netId, s32 size, const void *data, void *work, void *handle);
void CommEntryMenu_RecvRefuse(s32 netId, s32 size, const void *data, void *work, void *handle);
void CommEntryMenu_RecvCheck(s32 netId, s32 size, const void *data, void *work, void *handle);
void CommEntryMenu_RecvCheckReply(s32 netId, s32 size, const void *data, void *work, void *handle);
void CommEntryMenu_RecvStart(s32 netId, s32 size, const void *data, void *work, void *handle);
void CommEntryMenu_RecvCancel(s32 netId, s32 size, const void *data, void *work, void *handle);
void CommEntryMenu_RecvMemberList(s32 netId, s32 size, const void *data, void *work, void *handle);

} // namespace QZ_NS
