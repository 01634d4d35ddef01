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
  // ---- the negotiation states
  // ---- the records and commands
  WifiClubParam *param;
  // ---- the menus and regulation checks
  VoskParty *battleBoxParty;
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

}  // namespace QZ_NS
