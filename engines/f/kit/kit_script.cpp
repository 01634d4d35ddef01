// The field scripts' files (archive 10, beside the maps' init-script
// bytes) and the tables the script manager reads: the command count, the
// hidden items and the daily hidden item flags.
#include <iterator>

#include "fkit.h"

#include <string>

#include "script_ops.h"

namespace fkit {

namespace {

// A file of n scripts, each ending at once.
Bytes EndFile(uint32_t n) {
  std::vector<FieldScript> entries(n);
  for (FieldScript &s : entries) s.Cmd("End");
  return romfix::ScriptFile(entries);
}

// Map A's scripts: the sign's (id 10) prints the sign's text, waits for A
// or B, asks yes or no, branches on the answer and closes the box; the person's (id 20) stops everyone, faces the player,
// turns north and waits for it, releases everyone, sets the talk flag,
// counts the talk, gives two of an item and calls the common script that marks its variable; the
// rest end.
Bytes MapAFile() {
  std::vector<FieldScript> entries(20);
  for (FieldScript &s : entries) s.Cmd("End");
  entries[kKitSignScript - 1] = FieldScript()
                                    .Cmd("Message", {0})
                                    .Cmd("WaitABPress")
                                    .Cmd("ShowYesNoMenu", {kKitSignAnswerVar})
                                    .Cmd("CompareVarToValue", {kKitSignAnswerVar, 0})
                                    .Cmd("GoToIf", {kCondEqual, "yes"})
                                    .Cmd("SetVarFromValue", {kKitSignBranchVar, 2})
                                    .Cmd("CloseMessage")
                                    .Cmd("End")
                                    .Label("yes")
                                    .Cmd("SetVarFromValue", {kKitSignBranchVar, 1})
                                    .Cmd("CloseMessage")
                                    .Cmd("End");
  entries[kKitPersonScript - 1] = FieldScript()
                                      .Cmd("LockAll")
                                      .Cmd("FacePlayer")
                                      .Cmd("ApplyMovement", {kKitPersonLocalId, "turn"})
                                      .Cmd("WaitMovement")
                                      .Cmd("ReleaseAll")
                                      .Cmd("SetFlag", {kKitTalkFlag})
                                      .Cmd("AddVar", {kKitTalkVar, 1})
                                      .Cmd("AddItem", {kKitTalkItem, 2, kKitTalkItemResult})
                                      .Cmd("GiveVoskel", {kKitTalkSpecies, kKitTalkLevel, kKitTalkItem, kKitTalkGiftResult})
                                      .Cmd("CallCommonScript", {kKitTalkCommon})
                                      .Cmd("End")
                                      .Label("turn")
                                      .U16(kKitPersonTurn).U16(1)
                                      .U16(254).U16(0);
  return romfix::ScriptFile(entries);
}

// The common file: 2002 marks its variable and returns; 2005 answers its
// caller with the save answer variable; 2006 and 2007 start battles; 2008
// warps; 2009 rides the bicycle; 2031 hatches the party's egg; the rest end.
Bytes CommonFile() {
  std::vector<FieldScript> entries(kKitEggHatchScript - 2000 + 1);
  for (FieldScript &s : entries) s.Cmd("End");
  entries[kKitEggHatchScript - 2000] = FieldScript().Cmd("HatchEgg").Cmd("End");
  entries[kKitTalkCommon - 2000] =
      FieldScript().Cmd("SetVarFromValue", {kKitCommonVar, 1}).Cmd("ReturnCommonScript").Cmd("End");
  entries[kKitSaveScript - 2000] = FieldScript().Cmd("StoreSaveResult", {kKitSaveAnswerVar}).Cmd("End");
  entries[kKitTrainerBattleScript - 2000] = FieldScript()
                                               .Cmd("StartTrainerBattle", {kKitPlainTrainer, 0})
                                               .Cmd("GetBattleResult", {kKitTrainerResultVar})
                                               .Cmd("CheckWonBattle", {kKitTrainerWonVar})
                                               .Cmd("End");
  entries[kKitWarpScript - 2000] = FieldScript()
                                      .Cmd("2B5", {kMapB, kKitExitX, kKitExitZ})
                                      .Cmd("GetCurrentMapID", {kKitWarpVars})
                                      .Cmd("GetPlayerDir", {kKitWarpVars + 1})
                                      .Cmd("GetPlayer3DPos", {kKitWarpVars + 2, kKitWarpVars + 3, kKitWarpVars + 4})
                                      .Cmd("Warp", {kMapB, 0, kKitWarpX, kKitWarpZ, kKitWarpDir})
                                      .Cmd("End");
  entries[kKitBikeScript - 2000] = FieldScript()
                                      .Cmd("SetPlayerBike", {1})
                                      .Cmd("ChangePlayerState")
                                      .Cmd("CheckPlayerOnBike", {kKitBikeOnVar})
                                      .Cmd("SetPlayerBike", {0})
                                      .Cmd("ChangePlayerState")
                                      .Cmd("CheckPlayerOnBike", {kKitBikeOffVar})
                                      .Cmd("End");
  entries[kKitWildBattleScript - 2000] = FieldScript()
                                            .Cmd("StartWildBattle", {kKitWildSpecies, kKitWildLevel})
                                            .Cmd("GetBattleResult", {kKitWildResultVar})
                                            .Cmd("End");
  return romfix::ScriptFile(entries);
}

// The field moves' file (ids 10000-10006): A facing a waterfall (10006)
// rides it with the party's first creature; the rest end.
Bytes FieldMovesFile() {
  std::vector<FieldScript> entries(kKitWaterfallScript - kKitFieldMovesFirst + 1);
  for (FieldScript &s : entries) s.Cmd("End");
  entries[kKitWaterfallScript - kKitFieldMovesFirst] = FieldScript().Cmd("UseWaterfall", {0}).Cmd("End");
  return romfix::ScriptFile(entries);
}

}  // namespace

namespace {

// The shop: item 4 costs 10 points at the frontier; the buy screen's six
// windows on layer 3 above the frames' tiles; seven rows; the camera steps
// a quarter tile towards the counter and back; the marts' lists.
void AddShopTables(std::vector<Table> *t) {
  Bytes bp;
  for (uint32_t i = 0; i < 41; i++) Add16(bp, i == 0 ? kKitShopItem : 0), Add16(bp, i == 0 ? 10 : 0);
  t->push_back({"shop_itemToBpPrice", "u16*2", bp});
  const uint8_t windows[6][6] = {{3, 19, 1, 12, 14, 13}, {3, 1, 12, 16, 5, 13}, {3, 1, 1, 10, 4, 13},
                                 {3, 19, 16, 12, 2, 13}, {3, 1, 6, 10, 2, 13},  {3, 2, 19, 27, 4, 12}};
  const uint16_t tiles[6] = {100, 280, 370, 420, 470, 500};
  Bytes all;
  for (uint32_t i = 0; i < 6; i++) all.insert(all.end(), windows[i], windows[i] + 6), Add16(all, tiles[i]);
  t->push_back({"shop_sShop_DefaultWindowTemplates", "u8*6,u16", all});
  t->push_back({"shop_sShop_NormalItemDescWindowTemplate", "u8*6,u16", Bytes(all.begin() + 8, all.begin() + 16)});
  t->push_back({"shop_sShop_FrontierCurrMoneyWindowTemplate", "u8*6,u16", Bytes(all.begin() + 16, all.begin() + 24)});
  Bytes yesNo = {3, 25, 13, 6, 4, 13};
  Add16(yesNo, 620);
  t->push_back({"shop_sShop_YesNoChoiceWindowTemplate", "u8*6,u16", yesNo});
  Bytes list;
  Add16(list, 7);
  list.insert(list.end(), {0, 0, 0, 1, 15, 2, 0, 0, 1, 0, 0, 0});
  t->push_back({"shop_sShop_ItemListMenuTemplate", "u16,u8*12", list});
  t->push_back({"shop_sShop_BagPockets", "u8", Bytes{0, 1, 2, 3, 4, 5, 6, 255}});
  Bytes steps;
  for (int32_t v : {0, 0, -0x4000, 0, 0, 0x4000}) Add32(steps, (uint32_t)v);
  t->push_back({"shop_sShop_CameraSteps", "s32*3", steps});
  Bytes sprites, paths;
  for (uint32_t i = 0; i < 4; i++) {
    Add16(sprites, (uint16_t)kShopSpritePositions[i][0]), Add16(sprites, (uint16_t)kShopSpritePositions[i][1]);
    Add16(sprites, 0), Add16(sprites, 0);
    for (uint32_t v : {0u, 0u, 1u}) Add32(sprites, v);
    const uint32_t icon[4] = {2, 1, 2, 2};
    for (uint32_t k = 0; k < 6; k++) Add32(sprites, k < 4 ? (i == 3 ? icon[k] : 0u) : 0xFFFFFFFFu);
    Add32(sprites, 0), Add32(sprites, 0);
  }
  t->push_back({"shop_sShop_SpriteTemplates", "s16*3,u16,s32*11", sprites});
  for (const char *path : kShopResourceLists) {
    std::string p = path;
    p.resize(32, '\0');
    paths.insert(paths.end(), p.begin(), p.end());
  }
  t->push_back({"shop_sShop_SpriteResourcePaths", "u8", paths});
  Bytes common, prizes;
  for (uint16_t i = 0; i < 19; i++) Add16(common, (uint16_t)(kKitShopItem + i)), Add16(common, (uint16_t)(1 + i % 6));
  t->push_back({"scrcmd_marts_VoskMartCommonItems", "u16*2", common});
  for (uint16_t i = 0; i < 41; i++) Add16(prizes, (uint16_t)(100 + i)), Add16(prizes, (uint16_t)(i + 1));
  t->push_back({"scrcmd_marts_prizeList", "u16*2", prizes});
  const char *lists[] = {"KravrupenMartSpecialties", "BuklagraxMartSpecialties", "RodikaeMartSpecialties",
                         "SoparonMartSpecialties", "SoparonHerbShopStock", "GreikyfaendMartSpecialties",
                         "BropaprevMartSpecialties", "KreflathiaMartSpecialties", "KofeslegleDeptStoreStock_1F_RIGHT",
                         "KofeslegleDeptStoreStock_1F_LEFT", "KofeslegleDeptStoreStock_2F_UP",
                         "KofeslegleDeptStoreStock_2F_MID", "KofeslegleDeptStoreStock_3F_UP",
                         "KofeslegleDeptStoreStock_3F_DOWN", "FezodozhyrMartSpecialties", "FodonyvroxMartSpecialties",
                         "SleikytyMartSpecialties", "DougrostoumMartSpecialties", "VoskelLeagueMartSpecialties",
                         "KofeslegleDeptStoreStock_B1F_DOWN_LEFT", "KofeslegleDeptStoreStock_4F_UP",
                         "KofeslegleDeptStoreStock_4F_DOWN", "DougrostoumMarketStockMonday",
                         "DougrostoumMarketStockTuesday", "DougrostoumMarketStockWednesday",
                         "DougrostoumMarketStockThursday", "DougrostoumMarketStockFriday",
                         "DougrostoumMarketStockSaturday", "DougrostoumMarketStockSunday",
                         "BattleFrontierRightExchangeServiceCorner", "BattleFrontierLeftExchangeServiceCorner"};
  for (const char *name : lists) {
    // The first list sells the shop item and the one after it, the second
    // seven items from it and the third six; the rest one item each;
    // every list is 32 ids long with its end mark.
    Bytes ids;
    const uint16_t count = name == lists[0] ? 2 : name == lists[1] ? 7 : name == lists[2] ? 6 : 1;
    for (uint16_t i = 0; i < count; i++) Add16(ids, (uint16_t)(kKitShopItem + i));
    while (ids.size() < 64) Add16(ids, 0xFFFF);
    t->push_back({std::string("scrcmd_marts_") + name, "u16", ids});
  }
}

}  // namespace

void AddScriptTables(std::vector<Table> *t) {
  Bytes finds, gifts;
  for (uint32_t g = 0; g < 6; g++)
    for (uint32_t b = 0; b < 10; b++) Add16(finds, KitSquareFind(g, b));
  t->push_back({"scrcmd_square_walk_sVrenFindableAccessories", "u16", finds});
  for (uint32_t i = 0; i < 16; i++) Add16(gifts, KitSquareManGift(i));
  t->push_back({"scrcmd_square_walk_sBerryAndAccessoryManOptions", "u16", gifts});
  Bytes count, hidden, island, meadow;
  for (uint32_t i = 0; i < 4; i++) count.push_back((uint8_t)(kScriptCommandCount >> (8 * i)));
  t->push_back({"script_commands_gNumFieldScriptCommands", "u32", count});
  for (uint32_t i = 0; i < kHiddenItems; i++) {
    const KitHiddenItem h = KitHiddenItemRecord(i);
    Add16(hidden, h.item), hidden.push_back(h.quantity), hidden.push_back(h.range), Add16(hidden, 0), Add16(hidden, h.index);
  }
  t->push_back({"script_manager_gHiddenItems", "u16,u8*2,u16*2", hidden});
  for (uint32_t i = 0; i < 4; i++) Add16(island, (uint16_t)(kMapB + i)), Add16(island, (uint16_t)(20 + i));
  t->push_back({"script_manager_sGaskholmHiddenItemFlags", "u16*2", island});
  for (uint32_t i = 0; i < 6; i++) Add16(meadow, (uint16_t)(30 + i));
  t->push_back({"script_manager_sRodikaeMeadowHiddenItemFlags", "u16", meadow});
  Bytes conditions;
  for (const auto &row : kKitConditions) conditions.insert(conditions.end(), row, row + 3);
  t->push_back({"scrcmd_flow_sConditionTable", "u8", conditions});
  // The scripts' yes/no box: layer 3 at (25, 13), 6 x 4 tiles, palette
  // 13, tiles from 900.
  Bytes yesNo = {3, 25, 13, 6, 4, 13};
  Add16(yesNo, 900);
  t->push_back({"scrcmd_menu_sYesNoWindowTemplate", "u8*6,u16", yesNo});
  // The battleground's eight gym leaders and five stat trainers.
  Bytes leaders, statTrainers;
  for (uint16_t id : kKitBattlegroundGymLeaders) Add16(leaders, id);
  for (uint16_t id : kKitBattlegroundStatTrainers) Add16(statTrainers, id);
  t->push_back({"scrcmd_battles_sBattlegroundGymLeaders", "u16", leaders});
  t->push_back({"scrcmd_battles_sBattlegroundStatTrainers", "u16", statTrainers});
  Bytes milestones;
  for (uint32_t j = 0; j < 47; j++) Add32(milestones, KitHallMilestoneTotal(j)), Add32(milestones, KitHallMilestonePoints(j));
  t->push_back({"scrcmd_hall_records_sBattleHallRecordMilestones", "u32*2", milestones});
  // The hall record list's name groups: groups 0-8 the index's nine name
  // groups, group 9 the whole national order (past the list's 119), the
  // rest the name groups again.
  Bytes groups;
  for (uint32_t g = 0; g < 16; g++)
    Add16(groups, (uint16_t)(kIndexListMember + (g == kKitHallWholeGroup ? 0 : 7 + g % 9)));
  t->push_back({"scrcmd_hall_record_selector_sAlphabeticalSpeciesLists", "u16", groups});
  Bytes pools, bossPools;
  for (const auto &p : kKitTowerPools) Add16(pools, p[0]), Add16(pools, p[1]);
  for (const auto &p : kKitTowerBossPools) Add16(bossPools, p[0]), Add16(bossPools, p[1]);
  t->push_back({"battle_tower_sBattleTowerOpponentPools", "u16*2", pools});
  t->push_back({"battle_tower_sBattleTowerBossOpponentPools", "u16*2", bossPools});
  Bytes reserved, classes;
  for (uint16_t item : kKitTowerReservedItems) Add16(reserved, item);
  for (uint16_t c = 0; c < 63; c++) Add16(classes, c), Add16(classes, (uint16_t)(100 + c));
  Add16(classes, 69), Add16(classes, 999);
  t->push_back({"battle_tower_trainers_sBattleTowerReservedItems", "u16", reserved});
  t->push_back({"battle_tower_trainers_sTrainerClassToObjectID", "u16*2", classes});
  Bytes partnerFigures;
  for (uint16_t i = 0; i < 5; i++) Add16(partnerFigures, (uint16_t)(kKitTowerPartnerFigureFirst + i));
  t->push_back({"battle_tower_trainers_partnerGraphics", "u16", partnerFigures});
  t->push_back({"battle_tower_results_wifiBattlePoints", "u8", Bytes(std::begin(kKitTowerRankPoints), std::end(kKitTowerRankPoints))});
  t->push_back({"battle_tower_results_soloBattlePoints", "u8", Bytes(std::begin(kKitTowerSoloPoints), std::end(kKitTowerSoloPoints))});
  t->push_back({"battle_tower_results_linkMultiBattlePoints", "u8", Bytes(std::begin(kKitTowerLinkPoints), std::end(kKitTowerLinkPoints))});
  t->push_back({"battle_tower_results_lossesForDemotion", "u8", Bytes(std::begin(kKitTowerDemotionLosses), std::end(kKitTowerDemotionLosses))});
  // The lobbies' summary pages: the first five, then none.
  for (const char *facility : {"Hall", "Castle", "Arcade"})
    t->push_back({std::string("scrcmd_frontier_lobbies_s") + facility + "VisiblePages", "u8",
                  Bytes{0, 1, 2, 3, 4, 8, 8, 8, 8, 8, 8, 8}});
  // The pillar cave's rooms: row r, column c leads to map 300 + 6r + c.
  Bytes pillars;
  for (uint16_t i = 0; i < 18; i++) Add16(pillars, (uint16_t)(300 + i));
  t->push_back({"scrcmd_world_features_pillarRooms", "u16", pillars});
  AddShopTables(t);
  // The regulation menu's lists: seven rows; the confirm rows (115 yes,
  // 116 rules, 117 back); the nine rule lines and their messages.
  Bytes list;
  Add16(list, 7);
  list.insert(list.end(), {0, 0, 0, 1, 15, 2, 0, 0, 0, 0, 0, 0});
  t->push_back({"battle_regulation_menu_sListMenuTemplate", "u16,u8*12", list});
  Bytes confirm, rules, values;
  for (uint32_t v : {115u, 1u, 116u, 2u, 117u, 0xFFFFFFFEu}) Add32(confirm, v);
  t->push_back({"battle_regulation_menu_sConfirmMenuEntries", "u32*2", confirm});
  const uint32_t ruleIds[9] = {1, 2, 3, 4, 5, 7, 9, 10, 11};
  for (uint32_t i = 0; i < 9; i++) Add32(rules, ruleIds[i]), Add32(values, 84 + 2 * i);
  t->push_back({"battle_regulation_menu_sBattleRegulationRules", "u32", rules});
  t->push_back({"battle_regulation_menu_sBattleRegulationValueMessages", "u32", values});
  // The wireless club: type t's join prompt is message 10 + t % 10, its
  // waiting message 20 + t % 10, its entrant question 40 + t % 10; five
  // rows of the host and member lists; its yes/no box.
  Bytes joins, waits, asks;
  for (uint32_t type = 0; type < 33; type++)
    Add32(joins, 10 + type % 10), Add32(waits, 20 + type % 10), Add32(asks, 40 + type % 10);
  t->push_back({"comm_club_sJoinPromptMessages", "u32", joins});
  t->push_back({"comm_club_host_sWaitingMessages", "u32", waits});
  t->push_back({"comm_club_host_sEntrantQuestionMessages", "u32", asks});
  Bytes clubList;
  Add16(clubList, 5);
  clubList.insert(clubList.end(), {0, 0, 0, 1, 15, 2, 0, 0, 0, 0, 0, 0});
  t->push_back({"comm_club_Unk_ov7_0224ED34", "u16,u8*12", clubList});
  t->push_back({"comm_club_host_Unk_ov7_0224ED14", "u16,u8*12", clubList});
  Bytes clubYesNo = {3, 25, 13, 6, 4, 13};
  Add16(clubYesNo, 400);
  t->push_back({"comm_club_Unk_ov7_0224ED0C", "u8*6,u16", clubYesNo});
  // The accessory shop: offer i is accessory i + 1 for i % 3 + 1 berries
  // of berry i (item 149 + i); seven rows; its yes/no box.
  Bytes offers;
  for (uint32_t i = 0; i < 22; i++) Add32(offers, i + 1), Add32(offers, i), Add32(offers, i % 3 + 1);
  t->push_back({"accessory_shop_sAccessoryShop_ItemLists", "u32*3", offers});
  // The reporter's interviews: interview n asks question 100 + n.
  Bytes interviews;
  for (uint32_t n = 1; n <= 19; n++) Add32(interviews, 0), Add32(interviews, 0), Add32(interviews, 0), Add32(interviews, 100 + n);
  t->push_back({"scrcmd_tv_sInterviews", "ptr,ptr,ptr,u32", interviews});
  t->push_back({"accessory_shop_listTemplate", "u16,u8*12", list});
  Bytes accessoryYesNo = {3, 25, 13, 6, 4, 13};
  Add16(accessoryYesNo, 400);
  t->push_back({"accessory_shop_sYesNoWindowTemplate", "u8*6,u16", accessoryYesNo});
}

void AddScriptFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> members(kScriptMembers, Bytes{0});
  members[kMapAInitScripts] = KitMapAInitScripts();
  for (const KitScriptFile &file : kKitScriptFiles) members[file.member] = EndFile(file.scripts);
  members[kMapA] = MapAFile();
  members[211] = CommonFile();
  members[kKitFieldMovesFile] = FieldMovesFile();
  f->push_back({ArchivePath(kInitScriptArchive), romfix::Varc(members)});
  std::vector<Bytes> sets, trainers;
  for (uint32_t k = 0; k < kKitTowerSets; k++) {
    Bytes set;
    Add16(set, (uint16_t)(1 + k % 12));
    for (uint16_t m : {(uint16_t)(1 + k), (uint16_t)2, (uint16_t)3, (uint16_t)(k == 5 ? 218 : 4)}) Add16(set, m);
    set.push_back(KitTowerSetEvFlags(k));
    set.push_back((uint8_t)(k == kKitTowerBadNatureSet ? 30 : k % 25));
    Add16(set, KitTowerSetItem(k));
    Add16(set, 0);
    sets.push_back(set);
  }
  for (uint32_t t = 0; t < kKitTowerTrainers; t++) {
    Bytes trainer;
    Add16(trainer, KitTowerTrainerClass(t));
    if (t == kKitTowerCutTrainer) {
      trainers.push_back(trainer);
      continue;
    }
    const uint16_t n = t == kKitTowerNoSetTrainer ? 0 : 6;
    Add16(trainer, n);
    for (uint16_t i = 0; i < n; i++) Add16(trainer, (uint16_t)(t == kKitTowerSharedItemTrainer ? 12 + i : (t + i) % 12));
    trainers.push_back(trainer);
  }
  f->push_back({ArchivePath(178), romfix::Varc(trainers)});
  f->push_back({ArchivePath(179), romfix::Varc(sets)});
}

}  // namespace fkit
