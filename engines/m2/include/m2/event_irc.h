// The infrared event: the infrared menu, the matching application, then a
// linked battle of two or four players, a trade with its evolutions, or the
// compatibility check; battle results against friends are recorded.
#pragma once
#include "base/qz_types.h"
#include "m2/battle_proc.h"
#include "m2/irc_battle_match.h"
#include "m2/voskel_trade.h"

namespace QZ_NS {

struct GameSystem;
struct GameData;
struct GameEvent;
struct Field;
struct SaveControl;
struct VoskParty;
struct BtlSetup;
struct WifiList;
struct PlayerInfo;

enum : u32 {
  IRC_MODE_SINGLE = 1,
  IRC_MODE_ROTATION = 4,
  IRC_MODE_MULTI = 5,
  IRC_MODE_TRADE = 6,
  IRC_MODE_GIVE_UP = 7,
  IRC_MODE_COMPATIBILITY = 8,
  IRC_MODE_LEAVE = 12,
  IRC_MODE_MENU = 13,
  IRC_HEAP = 4,
  IRC_REC_HEAP = 1,
  IRC_PLAYERS = 4,
  IRC_MENU_OVERLAY = 36,
  IRC_MATCH_OVERLAY = 174,
  IRC_COMPATIBLE_OVERLAY = 175,
  IRC_TRADE_OVERLAY = 194,
  IRC_EVOLUTION_OVERLAY = 284,
  IRC_TIMING_GROUP = 12,
  IRC_TIMING_COMMANDS = 110,
  IRC_TIMING_BATTLE = 10,
  IRC_TIMING_END = 220,
  IRC_EXIT_WAIT_FRAMES = 60,
  IRC_BGM_PARENT = 1161,
  IRC_BGM_CHILD = 1162,
  IRC_BGM_FADE_IN = 60,
  IRC_EVOLUTION_CALL_SIZE = 32,
};

struct IrcMatchCall {
  GameData *gameData;
  VoskParty *party;
  VoskParty *players[IRC_PLAYERS];
  u8 positions[IRC_PLAYERS];
  u32 mode;  // in: what to match for; out: the result
  void *netInitData;  // the caller's link set-up, for the modes that copy from it
  s32 error;  // set when the match ended on a network error
};

struct IrcEvolutionCall {
  GameData *gameData;
  VoskParty *party;
  u32 newSpecies;
  u32 slot;
  u32 evolutionKind;
  u32 one;
  u32 zero;
};

struct IrcEventWork {
  GameSystem *system;
  GameData *gameData;
  VoskelTradeParam trade;
  void *evolutionCall;
  VoskParty *battleParty;
  VoskParty *players[IRC_PLAYERS];
  SaveControl *save;
  u32 mode;
  u32 savedBgm;
  u32 battleBox;
  GameSystem *compatibility;
  IrcMatchCall match;
  BtlSetup *setup;
  BattlePlayers battlePlayers;
  u32 waitCounter;
};

// The multi battle's position-to-client table and the entry remaps of the
// other side and of the two-player child (the ROM's).
extern u32 sIrcPositionClients[IRC_PLAYERS];
extern u32 sIrcMultiRemap[IRC_PLAYERS];
extern u32 sIrcChildRemap[2];

GameEvent *CallIRC(GameSystem *system, Field *field, GameEvent *event, BOOL create);
BOOL EventIRC_Callback(GameEvent *event, int *seq, void *work);
void EventIRC_SetMode(IrcEventWork *work, u32 mode);
GameSystem *EventIRC_GetGameSystem(IrcEventWork *work);
SaveControl *EventIRC_GetSaveControl(IrcEventWork *work);
void EventIRC_SetBattlePlayers(IrcEventWork *work, GameSystem *system);
void EventIRC_RecordFriendBattles(IrcEventWork *work, GameData *gd);
void EventIRC_RestoreBgm(IrcEventWork *work);
void EventIRC_FreeParties(IrcEventWork *work);

// ---- services of other units the infrared event calls
extern PROC_FUNCTIONS IRC_MENU_PROC;
extern PROC_FUNCTIONS VOSKELTRADE_IRC_PROC_FUNCTIONS;
extern PROC_FUNCTIONS EVOLUTION_DEMO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS IRC_COMPATIBLE_PROC_FUNCTIONS;
void NetHandle_SendTimingPair(void *handle, u32 number, u32 group);
BOOL NetHandle_IsTimingPairRecv(void *handle, u32 number, u32 group);
u32 QJL_NetErrShutdown(void);
void QJL_NetErrShowScreen(void);
void QJL_NetErrAbort(void);
void QJL_NetErrClear(void);
void QJL_NetIwFree(void);
BOOL QJL_NetIsParent(void);
BOOL WifiList_FindFriendByPlayerInfo(WifiList *list, PlayerInfo *info, u32 *position);
void WifiList_AddFriendRecord(WifiList *list, u32 position, u32 wins, u32 losses, u32 trades);
void WifiList_SetFriendLastDateToNow(WifiList *list, u32 position);

} // namespace QZ_NS
