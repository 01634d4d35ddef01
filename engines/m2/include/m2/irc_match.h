// The infrared matching screen and the exchange it runs once the link
// stands: modes, trainers, avenue persons, friend data, MACs, the link
// order and the parties, each step closed by a synchronisation point.
#pragma once
#include "base/qz_types.h"
#include "m2/dide_dovuvi.h"
#include "m2/irc_battle_match.h"
#include "m2/net_command.h"
#include "m2/qjl_net.h"

namespace QZ_NS {

struct QJL_BMN;

enum : u32 {
  IRC_MATCH_COMMANDS = 7,
  IRC_MATCH_CMD_MODE = 0x0C00,
  IRC_MATCH_CMD_TRAINER,
  IRC_MATCH_CMD_PARTY,
  IRC_MATCH_CMD_FRIEND,
  IRC_MATCH_CMD_MAC,
  IRC_MATCH_CMD_ORDER,
  IRC_MATCH_CMD_PERSON,
  IRC_MATCH_TIMING_GROUP = 12,
  IRC_MATCH_TIMING_REGISTERED = 120,
  IRC_MATCH_TIMING_FRIEND = 121,
  IRC_MATCH_TIMING_PARTIES = 122,
  IRC_MATCH_TIMING_TRAINERS = 123,
  IRC_MATCH_TIMING_MODES = 124,
  IRC_MATCH_TIMING_MACS = 125,
  IRC_MATCH_TIMING_ORDER = 126,
  IRC_MATCH_TIMING_RESULT = 127,
  IRC_MATCH_TIMING_PERSONS = 128,
  IRC_MATCH_RESULT_MISMATCH = 13,
  IRC_MATCH_MACHINES = 4,
  IRC_MATCH_PERSON_BUFFER = 256,
  IRC_MATCH_TOKEN_SIZE = 12,
  IRC_MATCH_MAC_SIZE = 6,
  IRC_MATCH_PAL_STEPS = 18,
  IRC_MATCH_PAL_HALF = 9,
  IRC_MATCH_FRIEND_MAX = 32,
  IRC_MATCH_LIST_FULL_FRAMES = 180,
  IRC_MATCH_JINGLE_FRAMES = 60,
  IRC_MATCH_NO_ORDER = 0xFF,
};

// The screen's modes (the caller's activity).
enum : u32 {
  IRC_MATCH_SINGLE = 1,
  IRC_MATCH_ROTATION = 4,
  IRC_MATCH_MULTI = 5,
  IRC_MATCH_TRADE = 6,
  IRC_MATCH_FRIEND = 7,
  IRC_MATCH_COMPATIBILITY = 8,
  IRC_MATCH_MUSICAL_LEADER = 9,
  IRC_MATCH_MUSICAL_MEMBER = 10,
  IRC_MATCH_SUBWAY = 11,
};

// The roles of the screen's message ids (the ROM's, by role).
enum IrcMatchMessage : u32 {
  MSG_CONNECT_BATTLE,
  MSG_CONNECT_MULTI,
  MSG_CONNECT_TRADE,
  MSG_CONNECT_FRIEND,
  MSG_LIST_FULL,
  MSG_CONNECT_MUSICAL,
  MSG_CONNECT_MEMBER,
  MSG_CONNECT_SUBWAY,
  MSG_MISMATCH,
  MSG_QUIT,
  MSG_LINKED,
  MSG_NOT_LINKED,
  MSG_START_CONFIRM,
  MSG_WAITING_MEMBERS,
  MSG_REGISTERED,
  MSG_NOT_REGISTERED,
  IRC_MATCH_MESSAGE_ROLES,
};

// What the back menu and the questions answered; none until touched.
enum : u8 { IRC_MATCH_CHOICE_NONE = 0, IRC_MATCH_CHOICE_FIRST, IRC_MATCH_CHOICE_LAST };

// The screen's own record, in the shell's work (`screen`).
struct IrcMatchScreen {
  s32 modes[IRC_MATCH_MACHINES];  // as each machine sent it
  u8 got[IRC_MATCH_COMMANDS];  // by row: the machines whose record has come
  u8 macs[IRC_MATCH_MACHINES][IRC_MATCH_MAC_SIZE];
  QJL_NetInitData init;
  u32 linkValue;
  u8 linkChangePending, linkAnim, connectedMsg, connAnim;
  u32 linkAnimFrames, connAnimFrames;
  u32 timer;
  u32 msgId;
  u32 keptMsgId;  // the message a question restores
  u8 backKind;  // 1 the single back button, 0 the two-item menu
  u8 backShown;
  u8 choice;  // of the back menu or the question
  u8 question;  // 0 none, 1 quit, 2 start confirmation
  u8 midpoint;
  u8 macsKnown;
  u8 partyRefused;  // a received party failed its bounds
  s32 shownLinked;
  u32 palIndex;
  u16 palettes[IRC_MATCH_PAL_STEPS][16];
  s32 friendResult;
  IrcBattleMatchStep questionFrom;
  QJL_BMN *touch;
  const u8 *touchTable;
  u8 persons[IRC_MATCH_MACHINES][IRC_MATCH_PERSON_BUFFER];
  DideDovuviPerson own;
};

// The ROM's: the link set-up pattern, the beacon payload, the message shown
// once connected per mode, and the screen's message ids and touch areas.
extern QJL_NetInitData sIrcBattleMatchNetInit;
extern u8 sIrcBattleMatchBeaconData[4];
extern u16 sIrcBattleMatchWaitMessages[12];
extern u16 sIrcBattleMatchMessages[IRC_MATCH_MESSAGE_ROLES];
extern NetCommandRow sIrcBattleMatchCommands[IRC_MATCH_COMMANDS];

IrcMatchScreen *IrcBattleMatch_Screen(IrcBattleMatchWork *work);

// ---- the link's callbacks and its beacon
void *IrcBattleMatch_GetBeaconData(void *work);
u32 IrcBattleMatch_GetBeaconDataSize(void *work);
BOOL IrcBattleMatch_IsSameGame(u32 a, u32 b);
BOOL IrcBattleMatch_IsSameMusicalGame(u32 a, u32 b);
void IrcBattleMatch_OnLinkChanged(void *work, u32 value);
void IrcBattleMatch_OnConnectDone(void *work);
void IrcBattleMatch_OnMacsKnown(void *work);

// ---- the screen's states
void IrcBattleMatch_StateFadeWait(IrcBattleMatchWork *work);
void IrcBattleMatch_StateConnect(IrcBattleMatchWork *work);
void IrcBattleMatch_StateWipeOut(IrcBattleMatchWork *work);
void IrcBattleMatch_ShowBack(IrcBattleMatchWork *work, u8 kind);
void IrcBattleMatch_CloseBack(IrcBattleMatchWork *work);
void IrcBattleMatch_AskQuit(IrcBattleMatchWork *work, IrcBattleMatchStep from);
void IrcBattleMatch_ShowMessage(IrcBattleMatchWork *work, u32 msgId);
u8 IrcBattleMatch_TakeChoice(IrcBattleMatchWork *work);

// ---- the exchange
void IrcBattleMatch_StartExchange(IrcBattleMatchWork *work);
void IrcBattleMatch_ExWaitStart(IrcBattleMatchWork *work);
void IrcBattleMatch_RecvMode(s32 netId, s32 size, const void *data, void *work, void *handle);
void IrcBattleMatch_RecvPlayerInfo(s32 netId, s32 size, const void *data, void *work, void *handle);
void IrcBattleMatch_RecvParty(s32 netId, s32 size, const void *data, void *work, void *handle);
void *IrcBattleMatch_GetPartyBuffer(s32 netId, void *work, s32 size);
void IrcBattleMatch_RecvFriendData(s32 netId, s32 size, const void *data, void *work, void *handle);
void IrcBattleMatch_RecvMac(s32 netId, s32 size, const void *data, void *work, void *handle);
void IrcBattleMatch_RecvOrder(s32 netId, s32 size, const void *data, void *work, void *handle);
void IrcBattleMatch_RecvDideDovuviPerson(s32 netId, s32 size, const void *data, void *work, void *handle);
void *IrcBattleMatch_GetPersonBuffer(s32 netId, void *work, s32 size);
// The lower of two two-player battle modes, and the mode both parties can
// field with the smaller count of creatures able to fight.
u32 IrcBattleMatch_LowerMode(u32 own, s32 partner);
u32 IrcBattleMatch_FitMode(u32 mode, u32 ableA, u32 ableB);

} // namespace QZ_NS
