// The 32-byte status record a club player publishes to his friends and reads
// for each of them; a friend's record is another machine's data.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

// Defines the record a player sends to his friends, the values its bytes take and the commands
// exchanged once two players are connected. The club's work points to the player's own record,
// changed through the setters and then sent; a friend's record is looked up by roster slot and
// comes back const. Its status and game mode are separate bytes with separate number ranges.
// Messages between connected players do not use the record: they arrive through receive handlers.
enum : u32 {
  WIFI_STATUS_SIZE = 32,
  WIFI_STATUS_MAC_SIZE = 6,
};

struct WIFI_STATUS {
  u32 profileId;
  u32 trainerId;
  u8 callMac[WIFI_STATUS_MAC_SIZE];
  u8 myMac[WIFI_STATUS_MAC_SIZE];
  // The two u32 and the two 6-byte addresses fill 20 bytes; nine single bytes and three unused
  // ones bring the record to 32 without padding.
  u8 unionView;
  u8 version;
  u8 language;
  // The accessors pass u32, but only values up to 255 fit here.
  u8 gameMode;
  u8 status;
  u8 country;
  u8 province;
  // Packs three values: 0x1A has bits 1, 3 and 4 set, so both voice flags are on and the gender
  // field is (0x1A & 12) >> 2 = 2.
  u8 flags;
  u8 callCounter;
  u8 unused[3];
};
// Checks the size only. Swapping two fields would still compile, yet change what friends' machines
// read.
static_assert(sizeof(WIFI_STATUS) == WIFI_STATUS_SIZE, "the published status record");

struct WifiP2PMatchWork;

enum : u32 {
  WIFI_STATUS_VERSION_MORVANE2 = 23,
  WIFI_STATUS_VERSION_LUNVANE2 = 22,
  WIFI_STATUS_LANGUAGE = 2,
  // Flags byte.
  WIFI_STATUS_FLAG_VCHAT = 1u << 1,
  WIFI_STATUS_FLAG_GENDER_SHIFT = 2,
  WIFI_STATUS_FLAG_GENDER = 3u << 2,
  WIFI_STATUS_FLAG_USE_VCHAT = 1u << 4,
  // Wifi status byte.
  WIFI_STATUS_NONE = 0,
  WIFI_STATUS_FREE = 1,
  WIFI_STATUS_RECRUIT = 2,
  WIFI_STATUS_CALL = 3,
  WIFI_STATUS_PLAYING = 4,
  WIFI_STATUS_RECRUIT_OTHER = 5,
  WIFI_STATUS_HIDDEN = 6,
  // Game modes.
  WIFI_GAME_FREE = 2,
  WIFI_GAME_CALL = 3,
  WIFI_GAME_VCHAT = 4,
  WIFI_GAME_TVT = 5,
  WIFI_GAME_TRADE = 6,
  WIFI_GAME_BATTLE = 7,
  WIFI_GAME_BATTLE_LAST = 14,
  // Four modes by two rules make eight, as many as the game modes from 7 to 14.
  WIFI_BATTLE_MODES = 4,
  WIFI_BATTLE_RULES = 2,
  // Regulation code: the file id, and the shooter flag on top.
  WIFI_REGULATION_FILE_MASK = 0x0FFFFFFFu,
  // Sits outside the file mask: code 0x80000005 is file 5 with the shooter flag set.
  WIFI_REGULATION_SHOOTER = 0x80000000u,
  WIFI_REGULATION_FILES = 8,
  // The club's commands and sync points.
  WIFI_P2PMATCH_COMMAND_BASE = 2560,
  // Ids run from 2560 to 2568, the cancel command; the first three have no name here.
  WIFI_P2PMATCH_COMMANDS = 9,
  WIFI_P2PMATCH_CMD_CONNECT_DATA = 2563,
  WIFI_P2PMATCH_CMD_PLAYER_INFO = 2564,
  WIFI_P2PMATCH_CMD_NEXT_SEQ = 2565,
  WIFI_P2PMATCH_CMD_REGULATION = 2566,
  WIFI_P2PMATCH_CMD_PARTY = 2567,
  WIFI_P2PMATCH_CMD_CANCEL = 2568,
  WIFI_P2PMATCH_CONNECT_DATA_SIZE = 8,
  WIFI_P2PMATCH_CONNECT_DATA_SHORT = 4,
  WIFI_P2PMATCH_TIMING_GROUP = 10,
  WIFI_P2PMATCH_TIMING_NEXT_SEQ = 26,
  WIFI_P2PMATCH_SEQ_SYNC_WAIT = 72,
  WIFI_P2PMATCH_SEQ_CONNECT_ERROR = 21,
};

// The eight battle regulation files, by battle rule x 4 + battle mode (the game's).
extern u32 sWifiP2PMatchRegulationFiles[WIFI_REGULATION_FILES];

u32 WIFI_STATUS_GetWifiStatus(const WIFI_STATUS *record);
void WIFI_STATUS_SetWifiStatus(WIFI_STATUS *record, u32 status);
u32 WIFI_STATUS_GetGameMode(const WIFI_STATUS *record);
void WIFI_STATUS_SetGameMode(WIFI_STATUS *record, u32 mode);
u32 WIFI_STATUS_GetVChatStatus(const WIFI_STATUS *record);
void WIFI_STATUS_SetVChatStatus(WIFI_STATUS *record, u32 on);
u32 WIFI_STATUS_GetUseVChat(const WIFI_STATUS *record);
void WIFI_STATUS_SetUseVChat(WIFI_STATUS *record, u32 on);
BOOL WIFI_STATUS_IsVChatMac(const WIFI_STATUS *own, const WIFI_STATUS *other);
// Only the first record can be written, so the order of the arguments matters.
void WIFI_STATUS_SetVChatMac(WIFI_STATUS *own, const WIFI_STATUS *other);
void WIFI_STATUS_ResetVChatMac(WIFI_STATUS *record);
void WIFI_STATUS_SetMyMac(WIFI_STATUS *record);
u32 WIFI_STATUS_GetCallCounter(const WIFI_STATUS *record);

BOOL WifiP2PMatch_IsPlayGameMode(u32 mode);
BOOL WifiP2PMatch_IsBattleGameMode(u32 mode);
BOOL WifiP2PMatch_IsBattlePlaying(const WIFI_STATUS *record);

// Status comes before mode and both are u32, so a swap compiles: 4 is playing as a status but
// WIFI_GAME_VCHAT as a mode.
void WifiP2PMatch_InitMyStatus(WifiP2PMatchWork *wk, u32 status, u32 mode);
void WifiP2PMatch_SendMyStatus(WifiP2PMatchWork *wk);
// A roster friend's record as last heard, or none past the roster's slots.
const WIFI_STATUS *WifiP2PMatch_GetFriendStatusData(s32 slot);
u32 WifiP2PMatch_GetFriendStatus(s32 slot);
void WifiP2PMatch_SetRegulationCode(WifiP2PMatchWork *wk, u32 code);

void WifiP2PMatchNet_CommandInit(WifiP2PMatchWork *wk);
void WifiP2PMatchNet_CommandExit(void);
// The nine handlers share one signature and take their work as a void pointer, so the compiler
// cannot check its type.
void WifiP2PMatchNet_RecvUnused0(s32 netId, s32 size, const void *data, void *work, void *handle);
void WifiP2PMatchNet_RecvUnused1(s32 netId, s32 size, const void *data, void *work, void *handle);
void WifiP2PMatchNet_RecvUnused2(s32 netId, s32 size, const void *data, void *work, void *handle);
void WifiP2PMatch_RecvConnectData(s32 netId, s32 size, const void *data, void *work, void *handle);
void WifiP2PMatch_RecvPlayerInfo(s32 netId, s32 size, const void *data, void *work, void *handle);
void WifiP2PMatch_RecvNextSeq(s32 netId, s32 size, const void *data, void *work, void *handle);
void WifiP2PMatch_RecvRegulation(s32 netId, s32 size, const void *data, void *work, void *handle);
void WifiP2PMatch_RecvParty(s32 netId, s32 size, const void *data, void *work, void *handle);
void WifiP2PMatch_RecvCancel(s32 netId, s32 size, const void *data, void *work, void *handle);
void *WifiP2PMatch_GetPartyRecvBuffer(s32 netId, void *work, s32 size);

// ---- called by wifi_status
void WifiP2PMatch_SetMyStatus(WifiP2PMatchWork *wk, u32 status, u32 mode);

}  // namespace QZ_NS
