// The Wi-Fi club's matching process: its parameter, its work record and its
// state table, shared by the room, the records, the screens, the menus and the
// negotiation states.
#pragma once
#include "base/qz_types.h"
#include "m2/wifi_mcr.h"
#include "m2/wifi_p2p_match_view.h"
#include "m2/wifi_status.h"

namespace QZ_NS {

struct GameData;
struct Regulation;
struct SaveControl;
struct VoskParty;
struct WifiClubParam;
struct WifiList;

enum : u32 {
  WIFI_P2PMATCH_STATES = 174,
  WIFI_P2PMATCH_FRIENDS = 32,
};

struct WifiP2PMatchWork {
  // ---- the process and the room's states
  u32 seq;
  s32 resultCode;
  s32 pendingPartner;
  u32 connectWait;
  s32 connectTimer;
  s32 timer;
  u16 partnerNo;
  u8 callInProgress;
  u8 connectKind;
  u8 nextStateForBoth;
  u8 receivedNextState;
  u16 requestedGame;
  u8 voiceMismatchGame;
  u8 peerEndedVoice;
  u8 voiceSettingsChanged;
  u8 retry;
  u8 recruitGameMode;
  u16 battleMode;
  u16 battleRule;
  Regulation *regulation;
  s16 peerGameModes[2];
  u8 roomPaused;
  WIFI_STATUS selectedStatus;
  u8 roomList[WIFI_P2PMATCH_FRIENDS];
  u8 prevRoomList[WIFI_P2PMATCH_FRIENDS];
  u8 friendStatus[WIFI_P2PMATCH_FRIENDS];
  u8 friendGameMode[WIFI_P2PMATCH_FRIENDS];
  u8 friendVoice[WIFI_P2PMATCH_FRIENDS];
  u8 bgmVolume;
  u8 bgmVolumeStart;
  u8 bgmVolumeTarget;
  u8 bgmFadeSteps;
  WifiClubParam *param;
  WIFI_STATUS *myStatus;
  GameData *gameData;
  SaveControl *save;
  VoskParty *party;
  VoskParty *battleBoxParty;
  WifiList *friends;
  s32 callFrames;
  u8 pendingAtAsk;
  // ---- the negotiation states
  u32 failedBits;  // the last regulation check's failed rules
  // ---- the records and commands
  // ---- the menus and regulation checks
  u16 menuCursors[6];
  // ---- the room map
  WIFI_MCR_SYS room;
  // ---- the screens (windows, menus and texts)
  WifiP2PMatchView view;
  WifiMcrMoveObj *moveObjs[WIFI_P2PMATCH_MOVEOBJS];  // by friend number, the player's 0
};

// Each state takes the work and the process's sequence value and returns it,
// or 2 to end the club.
using WifiP2PMatchSeqFunc = int (*)(WifiP2PMatchWork *wk, int seq);

// ---- called by wifi_p2p_match_nego
void WifiP2PMatch_OpenBattleModeMenu(WifiP2PMatchWork *wk);
void WifiP2PMatch_OpenBattleRuleMenu(WifiP2PMatchWork *wk);
void WifiP2PMatch_OpenShooterMenu(WifiP2PMatchWork *wk);
void WifiP2PMatch_OpenPartyMenu(WifiP2PMatchWork *wk);
// The party menu's answer (as the list menu's); shows the party or the
// battle box team the cursor is on.
s32 WifiP2PMatch_PartyMenuMain(WifiP2PMatchWork *wk);
void WifiP2PMatch_CreateVoskIcons(WifiP2PMatchWork *wk, VoskParty *party, VoskParty *team);
u32 WifiP2PMatch_CheckParty(Regulation *regulation, GameData *gameData, u32 *failedBits);
u32 WifiP2PMatch_CheckBattleBoxParty(Regulation *regulation, VoskParty *team, u32 *failedBits);
void WifiP2PMatch_DrawRulesWindow(WifiP2PMatchWork *wk, u32 failedBits, u32 shooter, u32 form);
// The battle code table's entry for a battle mode and rule.
u32 WifiP2PMatch_GetBattleCode(u32 battleMode, u32 battleRule);

}  // namespace QZ_NS
