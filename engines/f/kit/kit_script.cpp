// The field scripts' files (archive 10, beside the maps' init-script
// bytes) and the tables the script manager reads: the command count, the
// hidden items and the daily hidden item flags.
#include "fkit.h"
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
// warps; 2009 rides the bicycle; the rest end.
Bytes CommonFile() {
  std::vector<FieldScript> entries(30);
  for (FieldScript &s : entries) s.Cmd("End");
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

}  // namespace

void AddScriptTables(std::vector<Table> *t) {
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
  // The pillar cave's rooms: row r, column c leads to map 300 + 6r + c.
  Bytes pillars;
  for (uint16_t i = 0; i < 18; i++) Add16(pillars, (uint16_t)(300 + i));
  t->push_back({"scrcmd_world_features_pillarRooms", "u16", pillars});
}

void AddScriptFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> members(kScriptMembers, Bytes{0});
  members[kMapAInitScripts] = KitMapAInitScripts();
  for (const KitScriptFile &file : kKitScriptFiles) members[file.member] = EndFile(file.scripts);
  members[kMapA] = MapAFile();
  members[211] = CommonFile();
  f->push_back({ArchivePath(kInitScriptArchive), romfix::Varc(members)});
}

}  // namespace fkit
