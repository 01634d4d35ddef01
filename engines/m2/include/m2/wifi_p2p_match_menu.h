// The Wi-Fi club's game and battle menus, the battle regulation it chooses,
// and the checks of the party and the battle box team against it.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BmpMenuList;
struct BmpMenuListHeader;
struct GameData;
struct Regulation;
struct SaveControl;
struct VoskParty;
struct WifiP2PMatchWork;

enum : u32 {
  WIFI_P2PMATCH_HEAP = 33,
  WIFI_P2PMATCH_BATTLE_CODES = 8,
  // Saved cursor positions, one per menu.
  WIFI_P2PMATCH_CURSOR_BATTLE_SETUP = 0,
  WIFI_P2PMATCH_CURSOR_BATTLE_MODE = 1,
  WIFI_P2PMATCH_CURSOR_BATTLE_RULE = 2,
  WIFI_P2PMATCH_CURSOR_SHOOTER = 3,
  WIFI_P2PMATCH_CURSOR_GAME_MODE = 4,
  WIFI_P2PMATCH_CURSOR_PARTY = 5,
  WIFI_P2PMATCH_CURSORS = 6,
  // What the battle box check answers without a team.
  WIFI_P2PMATCH_NO_BATTLE_BOX = 4,
  // Rules window forms.
  WIFI_P2PMATCH_RULES_SHOW = 0,
  WIFI_P2PMATCH_RULES_OFFER = 1,
  WIFI_P2PMATCH_RULES_PARTY_FAILED = 2,
  WIFI_P2PMATCH_RULES_BOX_FAILED = 3,
};

// One menu entry: a text of the club's message file and its value.
struct WifiP2PMatchMenuOption {
  u32 msgId;
  s32 value;
};

// The result codes of the eight battles, by battle mode x 2 + battle rule (the game's).
extern u32 sWifiP2PMatchBattleCodes[WIFI_P2PMATCH_BATTLE_CODES];
extern WifiP2PMatchMenuOption sWifiP2PMatchGameModeOptions[5];
extern WifiP2PMatchMenuOption sWifiP2PMatchBattleRulesOptions[6];
extern WifiP2PMatchMenuOption sWifiP2PMatchBattleModeOptions[5];
extern WifiP2PMatchMenuOption sWifiP2PMatchBattleRuleOptions[3];
extern WifiP2PMatchMenuOption sWifiP2PMatchShooterOptions[3];
extern WifiP2PMatchMenuOption sWifiP2PMatchPartyMenuOptions[2];
extern WifiP2PMatchMenuOption sWifiP2PMatchFriendMenuOptions[2];

void WifiP2PMatch_CreateBattleBoxParty(WifiP2PMatchWork *wk);
void WifiP2PMatch_FreeBattleBoxParty(WifiP2PMatchWork *wk);

u32 WifiP2PMatch_LoadRegulation(WifiP2PMatchWork *wk, BOOL own);
u32 WifiP2PMatch_LoadMyRegulation(WifiP2PMatchWork *wk);
u32 WifiP2PMatch_CheckParty(Regulation *regulation, GameData *gd, u32 *bits);
u32 WifiP2PMatch_CheckBattleBoxParty(Regulation *regulation, VoskParty *team, u32 *bits);
BOOL WifiP2PMatch_PassesRegulation(WifiP2PMatchWork *wk);
BOOL WifiP2PMatch_HasTwoVoskel(WifiP2PMatchWork *wk);

void WifiP2PMatch_GameModeMenuPrintCallback(BmpMenuList *list, s32 value, u8 y);
void WifiP2PMatch_OpenListMenu(WifiP2PMatchWork *wk, BmpMenuListHeader *header, const WifiP2PMatchMenuOption *options,
                               u32 count, u32 cursorSlot, u32 width);
void WifiP2PMatch_OpenGameModeMenu(WifiP2PMatchWork *wk);
void WifiP2PMatch_OpenBattleRulesMenu(WifiP2PMatchWork *wk, BOOL own);
void WifiP2PMatch_OpenBattleModeMenu(WifiP2PMatchWork *wk);
void WifiP2PMatch_OpenBattleRuleMenu(WifiP2PMatchWork *wk);
void WifiP2PMatch_OpenShooterMenu(WifiP2PMatchWork *wk);
void WifiP2PMatch_OpenPartyMenu(WifiP2PMatchWork *wk);
void WifiP2PMatch_OpenFriendMenu(WifiP2PMatchWork *wk);
// The open menu's answer this frame (the list's own values); closing stores
// its cursor back into its slot.
s32 WifiP2PMatch_ListMenuMain(WifiP2PMatchWork *wk);
void WifiP2PMatch_CloseListMenu(WifiP2PMatchWork *wk);

void WifiP2PMatch_DrawRulesWindow(WifiP2PMatchWork *wk, u32 failedBits, u32 shooter, u32 form);
void WifiP2PMatch_FreeRulesWindow(WifiP2PMatchWork *wk);
void WifiP2PMatch_DrawPartyWindow(WifiP2PMatchWork *wk, VoskParty *party);
void WifiP2PMatch_CreateVoskIcons(WifiP2PMatchWork *wk, VoskParty *party, VoskParty *team);
void WifiP2PMatch_ShowVoskIcons(WifiP2PMatchWork *wk, u32 partyShown);
void WifiP2PMatch_HideVoskIcons(WifiP2PMatchWork *wk);
void WifiP2PMatch_FreeVoskIcons(WifiP2PMatchWork *wk);
void WifiP2PMatch_ClosePartyMenu(WifiP2PMatchWork *wk);

}  // namespace QZ_NS
