// The club's battle regulation and its checks. The regulation is chosen by
// the battle kind in force, or by the player's own choices; the party and
// the battle box team are checked against it, and either passing lets the
// player battle.
#include "m2/wifi_p2p_match_menu.h"

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/battle_box.h"
#include "m2/event_wifi_club.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/regulation.h"
#include "m2/vsk.h"
#include "m2/wifi_p2p_match.h"
#include "m2/wifi_status.h"

namespace QZ_NS {

QZ_MACHDATA u32 sWifiP2PMatchBattleCodes[WIFI_P2PMATCH_BATTLE_CODES];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchBattleCodes", sWifiP2PMatchBattleCodes, "u32")
QZ_MACHDATA WifiP2PMatchMenuOption sWifiP2PMatchGameModeOptions[5];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchGameModeOptions", sWifiP2PMatchGameModeOptions, "u32,s32")
QZ_MACHDATA WifiP2PMatchMenuOption sWifiP2PMatchBattleRulesOptions[6];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchBattleRulesOptions", sWifiP2PMatchBattleRulesOptions,
         "u32,s32")
QZ_MACHDATA WifiP2PMatchMenuOption sWifiP2PMatchBattleModeOptions[5];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchBattleModeOptions", sWifiP2PMatchBattleModeOptions,
         "u32,s32")
QZ_MACHDATA WifiP2PMatchMenuOption sWifiP2PMatchBattleRuleOptions[3];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchBattleRuleOptions", sWifiP2PMatchBattleRuleOptions,
         "u32,s32")
QZ_MACHDATA WifiP2PMatchMenuOption sWifiP2PMatchShooterOptions[3];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchShooterOptions", sWifiP2PMatchShooterOptions, "u32,s32")
QZ_MACHDATA WifiP2PMatchMenuOption sWifiP2PMatchPartyMenuOptions[2];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchPartyMenuOptions", sWifiP2PMatchPartyMenuOptions, "u32,s32")
QZ_MACHDATA WifiP2PMatchMenuOption sWifiP2PMatchFriendMenuOptions[2];
QZ_ASSET(QZ_GAME_CODE, "wifi_p2p_match_menu_sWifiP2PMatchFriendMenuOptions", sWifiP2PMatchFriendMenuOptions,
         "u32,s32")

void WifiP2PMatch_CreateBattleBoxParty(WifiP2PMatchWork *wk) {
  BattleBoxSave *box = getBattleBox(wk->param->save);
  wk->battleBoxParty = box && BattleBoxSave_HasVsk(box) ? convertBoxedVoskSetToParty(box, WIFI_P2PMATCH_HEAP) : nullptr;
}

void WifiP2PMatch_FreeBattleBoxParty(WifiP2PMatchWork *wk) {
  if (wk->battleBoxParty) QJL_HeapFree(wk->battleBoxParty);
  wk->battleBoxParty = nullptr;
}

u32 WifiP2PMatch_LoadRegulation(WifiP2PMatchWork *wk, BOOL own) {
  const WifiClubParam *param = wk->param;
  const u32 shooter = own ? param->shooter : param->offeredShooter;
  const u32 rule = own ? param->battleRule : wk->battleRule;
  const u32 mode = own ? param->battleMode : wk->battleMode;
  // The kind is the menus' or a decoded code's; kept inside the table all the same.
  const u32 file = sWifiP2PMatchRegulationFiles[(rule % WIFI_BATTLE_RULES) * WIFI_BATTLE_MODES + mode % WIFI_BATTLE_MODES];
  if (wk->regulation) QJL_HeapFree(wk->regulation);
  wk->regulation = VoskRegulation_LoadNew(file, WIFI_P2PMATCH_HEAP);
  return file | (shooter ? (u32)WIFI_REGULATION_SHOOTER : 0u);
}

u32 WifiP2PMatch_LoadMyRegulation(WifiP2PMatchWork *wk) { return WifiP2PMatch_LoadRegulation(wk, FALSE); }

u32 WifiP2PMatch_CheckParty(Regulation *regulation, GameData *gd, u32 *bits) {
  *bits = 0;
  return VoskRegulation_CheckParty(regulation, GameData_GetParty(gd), bits);
}

u32 WifiP2PMatch_CheckBattleBoxParty(Regulation *regulation, VoskParty *team, u32 *bits) {
  if (!team) {
    *bits = 0xFFFFFFFFu;
    return WIFI_P2PMATCH_NO_BATTLE_BOX;
  }
  *bits = 0;
  return VoskRegulation_CheckParty(regulation, team, bits);
}

BOOL WifiP2PMatch_PassesRegulation(WifiP2PMatchWork *wk) {
  u32 bits;
  if (WifiP2PMatch_CheckParty(wk->regulation, wk->param->gameData, &bits) == 0) return TRUE;
  return WifiP2PMatch_CheckBattleBoxParty(wk->regulation, wk->battleBoxParty, &bits) == 0;
}

BOOL WifiP2PMatch_HasTwoVoskel(WifiP2PMatchWork *wk) {
  return howManyPartyVosksAreNotEggs(GameData_GetParty(wk->param->gameData)) > 1;
}

} // namespace QZ_NS
