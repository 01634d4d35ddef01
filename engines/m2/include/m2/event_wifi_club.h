// The Wi-Fi club: logs in on a process manager of its own, runs the club's
// matching, then the battle, trade or video call two friends agreed on, and
// back to the matching; finally logs out and returns to the field.
#pragma once
#include "base/qz_types.h"
#include "m2/battle_proc.h"
#include "m2/battle_select.h"
#include "m2/event_wifi.h"
#include "m2/wifi_status.h"

namespace QZ_NS {

struct QJL_ProcMgr;
struct Regulation;
struct WIFI_STATUS;

enum : u32 {
  WIFI_CLUB_WORK_SIZE = 640,  // holds the trade application's start record
  WIFI_CLUB_MODES = 16,
  WIFI_CLUB_HEAP = 4,
  WIFI_CLUB_PARTY_HEAP = 1,
  WIFI_CLUB_OVERLAY = 203,
  WIFI_CLUB_BATTLE_SELECT_OVERLAY = 213,
  WIFI_CLUB_VIDEO_OVERLAY = 257,
  WIFI_CLUB_MATCH_OVERLAY_A = 173,
  WIFI_CLUB_MATCH_OVERLAY_B = 139,
  WIFI_CLUB_EVENT_OVERLAY = 8,
  WIFI_CLUB_LOGIN_MUSIC = 1153,
  WIFI_CLUB_BATTLE_MUSIC = 1164,
  WIFI_CLUB_TIMING = 100,
  WIFI_CLUB_TIMING_GROUP = 10,
  WIFI_CLUB_VIDEO_MODE = 3,
  WIFI_CLUB_CANCELLED = 1,
  WIFI_CLUB_TRADE_BACK = 2,
  WIFI_CLUB_SOUND_PLAYERS = 5,
  WIFI_CLUB_FULL_VOLUME = 127,
  WIFI_CLUB_PARAM_SIZE = 104,
  WIFI_CLUB_FRIENDS = 32,
};

// The club's parameter, the event's across every run of the club: what the
// club is handed and what it leaves for the event.
struct WifiClubParam {
  WIFI_STATUS *status;
  GameData *gameData;
  SaveControl *save;
  s32 resultCode;  // in: 0 first entry, 1 after a connection error; out: the club's result
  s32 friendIndex;
  VoskParty *parties[2];  // by net id
  Regulation *regulation;
  u8 ownShooter;
  u8 ownBattleMode;
  u8 ownBattleRule;
  u8 callCounters[WIFI_CLUB_FRIENDS];
  u8 voiceFlags[2];  // by net id
  u8 voiceSetting;
  u8 partnerNo;  // friend-list position plus one
  u8 offeredShooter;
  u8 connectKind;
};
static_assert(sizeof(WifiClubParam) <= WIFI_CLUB_PARAM_SIZE, "the club parameter");

// One row of the club's mode table: where a club result leads.
struct WifiClubMode {
  u8 mode;
  u8 unused;
  u16 next;
};


struct WifiClubVideoCall {
  GameData *gameData;
  u32 mode;
};

struct WifiClubEventWork {
  GameEvent *event;
  GameSystem *system;
  Field *field;
  void *self;
  u32 cleared;
  u32 transition;
  QJL_ProcMgr *procs;
  BattleSelectParam select;
  WifiClubVideoCall video;
  WifiClubParam *club;
  VoskelTradeParam trade;
  WifiEvolutionCall *evolution;
  u16 partnerFriend;
  GameData *gameData;
  WifiList *friends;
  WifiLoginParam login;
  WifiLogoutCall logout;
  BtlSetup *setup;
  BattlePlayers players;
  BattleProcParam battle;
  VoskParty *battleParty;
  u16 savedMusic;
  u8 modeByte;
};
static_assert(sizeof(WifiClubEventWork) <= WIFI_CLUB_WORK_SIZE, "the Wi-Fi club work");

struct WifiClubArgs {
  Field *field;
  u32 transition;
};

// The club's mode table, by club result (the game's).
extern WifiClubMode sWifiClubModes[WIFI_CLUB_MODES];

GameEvent *EventWifiClub_Create(GameSystem *system, Field *field, u32 transition);
GameEvent *EventWifiClub_CreateFromArgs(GameSystem *system, void *args);
WifiClubParam *EventWifiClub_Init(GameEvent *event, GameSystem *system, Field *field, u32 transition);
BOOL EventWifiClub_Callback(GameEvent *event, int *seq, void *work);
void EventWifiClub_SetupBattleSelect(WifiClubEventWork *work, GameData *gd);
BtlSetup *EventWifiClub_SetupBattle(WifiClubEventWork *work, u32 type);
void EventWifiClub_SetBattleParty(WifiClubEventWork *work);
void EventWifiClub_ResetForLogin(WifiClubEventWork *work);
void EventWifiClub_Free(WifiClubEventWork *work);

// ---- services of other units the club calls
extern PROC_FUNCTIONS WIFICLUB_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BATTLE_SELECT_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VOSKELTRADE_WIFICLUB_PROC_FUNCTIONS;
extern PROC_FUNCTIONS COMM_VRD_PROC_FUNCTIONS;
void WIFI_STATUS_SetMyMac(WIFI_STATUS *status);
u32 WifiList_CountFriends(WifiList *list);
BOOL QJL_NetIsEnded(void);

} // namespace QZ_NS
