// The frontier's kit: the scene rows, the command count and condition
// table, and archive 149 with a script for each scene the cases enter.
#include "fkit.h"
#include "frontier_ops.h"

#include <string>

namespace fkit {

void AddFrontierTables(std::vector<Table> *t) {
  Bytes scenes;
  for (uint32_t s = 0; s < kFrontierScenes; s++) {
    Add32(scenes, 0);
    Add32(scenes, 0), Add32(scenes, 0);  // set-up and tear-down: the program's
    Add16(scenes, (uint16_t)s);
    Add16(scenes, (uint16_t)FrontierSceneBank(s));
    Add16(scenes, (uint16_t)(1000 + s));
    for (uint16_t v : {(uint16_t)0, (uint16_t)150, (uint16_t)1, (uint16_t)2, (uint16_t)3, (uint16_t)0xFFFF,
                       (uint16_t)0, (uint16_t)0})
      Add16(scenes, v);
    scenes.push_back(0), scenes.push_back(0);
  }
  t->push_back({"frontier_scenes_sFrontierScenes", "u32,ptr*2,u16*11,u8*2", scenes});
  Bytes count;
  Add32(count, 204);
  t->push_back({"frontier_commands_gFrontierScrCmdFuncsCount", "u32", count});
  t->push_back({"frontier_commands_sFrontierConditionTable", "u8",
                Bytes{1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 1}});
  Bytes items, classes;
  for (uint16_t item : kFrontierDefaultItems) Add16(items, item);
  t->push_back({"frontier_data_sFrontierVoskelDefaultItems", "u16", items});
  for (uint32_t c = 0; c < kFrontierClassRows; c++) {
    classes.push_back((uint8_t)c), classes.push_back(0);
    Add16(classes, FrontierClassObject(c));
  }
  t->push_back({"frontier_data_sTrainerClassToObjectID", "u8,u16", classes});
  Bytes yesNo(kFrontierYesNoWindow, kFrontierYesNoWindow + 6);
  Add16(yesNo, kFrontierYesNoFirstTile);
  t->push_back({"frontier_text_commands_sYesNoWindowTemplate", "u8*6,u16", yesNo});
  t->push_back({"battle_factory_BattleFactory_GetEarnedBP.sBPPerRoundSolo", "u8",
                Bytes(kFactoryBPSolo, kFactoryBPSolo + 9)});
  t->push_back({"battle_factory_BattleFactory_GetEarnedBP.sBPPerRoundWifi", "u8",
                Bytes(kFactoryBPMulti, kFactoryBPMulti + 9)});
}

// The scene bank the cases print from and bank 614's trainer intros.
void AddFrontierBanks(std::vector<Bytes> *banks) {
  std::vector<std::vector<uint16_t>> scene, intros;
  for (uint32_t m = 0; m < kFrontierSceneMessages; m++) {
    std::vector<uint16_t> text = romfix::FCodes(("FRONTIER " + std::to_string(m)).c_str());
    if (m == 0)
      for (uint16_t c : {(uint16_t)0xFFFE, (uint16_t)0x0100, (uint16_t)1, (uint16_t)0}) text.push_back(c);
    scene.push_back(text);
  }
  for (uint32_t m = 0; m < kFrontierTrainerMessages; m++) intros.push_back(romfix::FCodes(("INTRO " + std::to_string(m)).c_str()));
  (*banks)[FrontierSceneBank(kFrontierMessageScene)] = romfix::FMessageBank(scene);
  (*banks)[kFrontierTrainerMessageBank] = romfix::FMessageBank(intros);
}

// The tower's scenes fight the field's challenge and go back; every other
// scene ends its script at once.
void AddFrontierFiles(std::vector<romfix::File> *f) {
  std::vector<Bytes> members;
  for (uint32_t s = 0; s < kFrontierScenes; s++) {
    FrontierScript entry;
    if (s == 5 || s == 6) entry.Cmd("BattleTower_StartBattle").Cmd("ExitFrontier");
    else entry.Cmd("End");
    members.push_back(romfix::ScriptFile(std::vector<FrontierScript>{entry}));
  }
  f->push_back({ArchivePath(kFrontierScriptArchive), romfix::Varc(members)});
}

}  // namespace fkit
