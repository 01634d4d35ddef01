// The field events into the online applications and back: game sync, the
// trade negotiation, the world trade station, the online battle match, the
// battle videos, the world tournament download and the online subway. Each
// closes the field, runs its applications one after another and reopens
// the field; offline, a login fails and every event takes its way home.
#pragma once
#include <cstddef>

#include "base/qz_types.h"
#include "m2/app_params.h"
#include "m2/proc.h"
#include "m2/qhttp_rap.h"
#include "m2/voskel_trade.h"

namespace QZ_NS {

struct GameSystem;
struct GameData;
struct GameEvent;
struct Field;
struct SaveControl;
struct VoskParty;
struct PlayerInfo;
struct BoxSaveAccessor;
struct WifiList;

enum : u32 {
  WIFI_EVENT_HEAP = 4,
  WIFI_LOGIN_OVERLAY = 190,
  WIFI_GAME_SYNC_OVERLAY = 199,
  WIFI_UTILITY_OVERLAY = 182,
  WIFI_BOX_OVERLAY = 255,
  WIFI_NEGO_OVERLAY = 195,
  WIFI_TRADE_OVERLAY = 194,
  WIFI_EVOLUTION_OVERLAY = 284,
  WIFI_MATCH_OVERLAY = 290,
  WIFI_WORLD_TRADE_OVERLAY = 214,
  WIFI_ZALN_OVERLAY = 327,
  WIFI_BSUBWAY_OVERLAY = 191,

  // The events' own overlays, loaded by the delegate that creates them.
  EVENT_OVERLAY_GAME_SYNC = 0,
  EVENT_OVERLAY_QXT_NEGO = 1,
  EVENT_OVERLAY_BATTLE_MATCH = 2,
  EVENT_OVERLAY_BATTLE_VIDEO = 3,
  EVENT_OVERLAY_WORLD_TRADE = 4,
  EVENT_OVERLAY_ZALN = 5,
  EVENT_OVERLAY_BSUBWAY = 9,

  WIFI_SERVICE_GAME_SYNC = 49,
  WIFI_SERVICE_QXT_NEGO = 51,
  WIFI_SERVICE_CLUB = 10,
  WIFI_MUSIC_FADE_OUT = 6,
  WIFI_MUSIC_FADE_IN = 60,
  WIFI_LOGIN_FAILED = 1,
  WIFI_ENTRY_NORMAL = 0,
  WIFI_ENTRY_AFTER_ERROR = 1,

  // Game sync modes, in and out of its applications.
  GAME_SYNC_MODE_ACCOUNT = 0,
  GAME_SYNC_MODE_BACK = 1,
  GAME_SYNC_MODE_SYNC = 2,
  GAME_SYNC_MODE_SETTINGS = 3,
  GAME_SYNC_MODE_NOTHING = 4,
  GAME_SYNC_MODE_PICK = 5,
  GAME_SYNC_MODE_NET_ERROR = 7,
  GAME_SYNC_BOX_MODE = 5,
  GAME_SYNC_NONE_CHOSEN = 255,

  QXT_NEGO_AGAIN = 0,
  QXT_NEGO_DONE = 1,
  QXT_TRADE_DONE = 0,
  QXT_TRADE_EVOLVES = 1,
  QXT_TRADE_NEGOTIATE = 2,
  QXT_FAREWELL_TIMING = 1,
  QXT_FAREWELL_GROUP = 12,
  QXT_FAREWELL_FRAMES = 100,
  WIFI_EVOLUTION_CALL_SIZE = 32,
};


// The logout's parameter as these events fill it: the keep-music flag and
// the farewell word follow the display settings.
struct WifiLogoutCall {
  GameData *gameData;
  u32 kind;
  u32 variant;
  u32 keepMusic;
  u32 farewell;  // 0 is taken as 6
};

// The box application's parameter for picking one creature.
struct GameSyncBoxCall {
  GameData *gameData;
  BoxSaveAccessor *boxes;
  VoskParty *party;
  void *bag;
  PlayerInfo *playerInfo;
  void *unused;
  void *trainerData;
  u32 zero;
  void *selection;
  u32 mode;
  u16 result;
  u8 tray;
  u8 slot;
};

struct GameSyncEventWork {
  GameSystem *system;
  GameData *gameData;
  SaveControl *save;
  u8 menuScratch[68];
  u32 menuValue;
  ServiceTokenResult token;  // the login fills it; the HTTP wrapper reads its text
  u32 mode;
  u32 musicPushed;
  u16 tray;
  u16 slot;
  u32 savedMusic;
  u8 boxSelection[200];
  WifiLoginParam login;
  WifiLogoutCall logout;
  GameSyncBoxCall box;
  u32 returning;
};
// The whole token record takes the work past the handheld's 800 bytes; the
// event allocates the record's own size.
static_assert(sizeof(GameSyncEventWork) <= 864, "the game sync work");

// The negotiation's own record, which the trade reads after a match.
typedef QxtNegoParam QxtNegoCall;
static_assert(sizeof(QxtNegoCall) == 448, "the negotiation record");

// The evolution demo's parameter, as the online and infrared trades fill it.
struct WifiEvolutionCall {
  GameData *gameData;
  VoskParty *party;
  u16 newSpecies;
  u8 slot;
  u8 evolutionKind;
  u32 one;
  u32 zero;
};
static_assert(sizeof(WifiEvolutionCall) <= WIFI_EVOLUTION_CALL_SIZE, "the evolution call");

struct QxtNegoEventWork {
  u32 savedMusic;
  s32 waitCounter;
  ServiceTokenResult token;  // the login fills it; the HTTP wrapper reads its text
  GameSystem *system;
  QxtNegoCall nego;
  VoskelTradeParam trade;
  void *evolutionCall;
  WifiLoginParam login;
  WifiLogoutCall logout;
  VoskParty *party;
  u32 entryValue;
};
// The whole token record and the trade's start record take the work past
// the handheld's 1,032 bytes; the event allocates the record's own size.
static_assert(sizeof(QxtNegoEventWork) <= 1088, "the negotiation work");

// The match system's start record: the field keeps it and frees it itself.
struct WifiMatchCall {
  GameData *gameData;
  u32 kind;
  u32 mode;
  u32 source;
  u32 freeAtExit;
};
static_assert(sizeof(WifiMatchCall) == 24 && offsetof(WifiMatchCall, freeAtExit) == 20, "the match call");

struct WifiBattleMatchEventWork {
  u32 savedMusic;
  GameSystem *system;
  Field *field;
  WifiMatchCall *match;
  u32 mode;
  u32 source;
  u32 kind;
  u32 transition;
};
static_assert(sizeof(WifiBattleMatchEventWork) <= 48, "the battle match work");

struct BattleVideoCall {
  GameData *gameData;
  u32 mode;
};

struct BattleVideoEventWork {
  u32 savedMusic;
  GameSystem *system;
  Field *field;
  BattleVideoCall call;
  u32 mode;
};
static_assert(sizeof(BattleVideoEventWork) <= 48, "the battle video work");

struct WorldTradeCall {
  void *worldTrade;
  void *adventure;
  void *partySave;
  BoxSaveAccessor *boxes;
  void *index;
  WifiList *friends;
  void *survey;
  PlayerInfo *playerInfo;
  void *trainerData;
  void *trainerCard;
  void *bag;
  u32 national;
  u32 onlineId;
  u32 zero[2];
  SaveControl *save;
  GameSystem *system;
};

struct WorldTradeEventWork {
  u32 savedMusic;
  GameSystem *system;
  Field *field;
  WorldTradeCall call;
  u32 transition;
};
static_assert(sizeof(WorldTradeEventWork) <= 152, "the trade station work");

struct ZalnDownloadCall {
  GameSystem *system;
  GameData *gameData;
};

struct ZalnWifiEventWork {
  GameSystem *system;
  Field *field;
  ZalnDownloadCall *call;
};
static_assert(sizeof(ZalnWifiEventWork) <= 24, "the download work");

struct WifiBSubwayEventWork {
  u32 mode;
  GameSystem *system;
  u32 result;
  u16 *answer;
};
static_assert(sizeof(WifiBSubwayEventWork) <= 32 && offsetof(WifiBSubwayEventWork, result) == 16,
              "the online subway work");

// The delegate's argument records.
struct WifiFieldArgs {
  Field *field;
  u32 value;
};
struct WifiBattleMatchArgs {
  Field *field;
  u32 mode;
  u32 source;
  u32 kind;
};
struct WifiBSubwayArgs {
  u32 mode;
  u16 *answer;
};

GameEvent *EventGameSync_Create(GameSystem *system);
GameEvent *EventGameSync_CreateFromArgs(GameSystem *system, void *args);
BOOL EventGameSync_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventQxtNego_Create(GameSystem *system, Field *field);
GameEvent *EventQxtNego_CreateFromArgs(GameSystem *system, void *args);
void EventQxtNego_Init(GameEvent *event, GameSystem *system, Field *field, u32 entryValue);
BOOL EventQxtNego_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventWifiBattleMatch_Create(GameSystem *system, Field *field, u32 mode, u32 source, u32 kind);
GameEvent *EventWifiBattleMatch_CreateFromArgs(GameSystem *system, void *args);
BOOL EventWifiBattleMatch_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventBattleVideo_Create(GameSystem *system, Field *field, u32 mode);
GameEvent *EventBattleVideo_CreateFromArgs(GameSystem *system, void *args);
BOOL EventBattleVideo_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventWorldTrade_Create(GameSystem *system, Field *field, u32 unused);
GameEvent *EventWorldTrade_CreateFromArgs(GameSystem *system, void *args);
BOOL EventWorldTrade_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventZalnWifi_Create(GameSystem *system);
BOOL EventZalnWifi_Callback(GameEvent *event, int *seq, void *work);
GameEvent *EventWifiBSubway_Create(GameSystem *system, u32 mode, u16 *answer);
GameEvent *EventWifiBSubway_CreateFromArgs(GameSystem *system, void *args);
BOOL EventWifiBSubway_Callback(GameEvent *event, int *seq, void *work);

// ---- services of other units the online events call
extern PROC_FUNCTIONS JORVIX_MENU_PROC_FUNCTIONS;
extern PROC_FUNCTIONS JORVIX_PROC_FUNCTIONS;
extern PROC_FUNCTIONS XNC_UTILITY_PROC_FUNCTIONS;
extern PROC_FUNCTIONS BOX2_PROC_FUNCTIONS;
extern PROC_FUNCTIONS QXTNEGO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS VOSKELTRADE_PROC_FUNCTIONS;
extern PROC_FUNCTIONS EVOLUTION_DEMO_PROC_FUNCTIONS;
extern PROC_FUNCTIONS WIFIBATTLEMATCH_PROC_FUNCTIONS;
extern PROC_FUNCTIONS WORLDTRADE_PROC_FUNCTIONS;
extern PROC_FUNCTIONS ZALN_DOWNLOAD_PROC_FUNCTIONS;
extern PROC_FUNCTIONS WIFI_BSUBWAY_PROC_FUNCTIONS;
void QjlNet_SetAutoExit(BOOL on);
void QJL_NetSetDisconnectError(BOOL on);
void NetState_WifiDisconnect(BOOL orderly);

} // namespace QZ_NS
