// The frontier scripts' commands the kit writes, by row, with their
// operands; scripts are written with the one script writer.
#pragma once
#include "romfix/script_writer.h"

namespace fkit {

inline const romfix::ScriptOp kFrontierScriptOps[] = {
    {0, "Noop", ""},
    {1, "End", ""},
    {2, "ExitFrontier", ""},
    {3, "ChangeSceneWithinScript", "val"},
    {4, "ChangeScript", "val val"},
    {5, "WaitTime", "u16 varid"},
    {6, "SetVarFromValue", "var u16"},
    {7, "SetVarFromVar", "var var"},
    {8, "AddVar", "var val"},
    {9, "SubVar", "var val"},
    {10, "GoTo", "rel"},
    {11, "GoToIf", "u8 rel"},
    {12, "Call", "rel"},
    {13, "Return", ""},
    {14, "CallIf", "u8 rel"},
    {15, "MessageInstant", "u16"},
    {16, "MessageNoSkip", "u16"},
    {17, "Message", "u16"},
    {18, "CloseMessage", ""},
    {19, "FadeScreen", "u16 u16 u16 u16"},
    {20, "WaitFadeScreen", ""},
    {21, "InitGlobalTextMenu", "u8 u8 u8 u8 varid"},
    {22, "InitLocalTextMenu", "u8 u8 u8 u8 varid"},
    {23, "AddMenuEntry", "u16 u16"},
    {24, "AddMenuEntryWithDesc", "u16 u16 u16"},
    {25, "ShowMenu", ""},
    {26, "InitGlobalTextListMenu", "u8 u8 u8 u8 varid"},
    {27, "InitLocalTextListMenu", "u8 u8 u8 u8 varid"},
    {28, "AddListMenuEntry", "u16 u16 u16"},
    {29, "ShowListMenu", ""},
    {30, "FreeListMenu", ""},
    {31, "ShowYesNoMenu", "varid u8"},
    {32, "CompareVarToValue", "val u16"},
    {33, "CompareVarToVar", "var var"},
    {39, "Dummy27", ""},
    {42, "2A", "rel"},
    {43, "2B", "val"},
    {44, "2C", "rel"},
    {45, "2D", "val"},
    {46, "2E", "val u8"},
    {47, "2F", "val"},
    {48, "30", "val val"},
    {49, "31", "val val"},
    {50, "32", "val"},
    {51, "33", "val"},
    {52, "34", ""},
    {53, "SyncConnectedPlayers", "val"},
    {54, "ClearReceivedTempDataAllPlayers", ""},
    {55, "EndCommunication", ""},
    {56, "GetRandom", "var val"},
    {57, "HealParty", ""},
    {58, "WaitABPress", ""},
    {59, "WaitABPressTime", "val"},
    {60, "Dummy3C", "var"},
    {61, "SetSystemVar", "u16 val"},
    {62, "GetSystemVar", "u16 var"},
    {63, "3F", "val"},
    {64, "GetPlayerObjEventGfx", "var"},
    {65, "InitParticleSystem", "val val val"},
    {66, "FreeParticleSystem", "val"},
    {67, "CreateParticleSystemEmitter", "val val"},
    {68, "WaitForParticleSystemEmitters", ""},
    {71, "PlayFrontierBrainEncounterEffect", "u16"},
    {72, "IncrementRecordValue", "u16"},
    {73, "AddToRecordValue", "u16 val"},
    {74, "IncrementTrainerScore", "u16"},
    {75, "4B", "var"},
    {76, "4C", "val val val val"},
    {77, "4D", ""},
    {78, "4E", "val val val val val val"},
    {79, "4F", ""},
    {92, "InitBattleFactory", "val val val"},
    {93, "BattleFactory_LoadTrainersForRound", "val"},
    {94, "FreeBattleFactory", ""},
    {95, "OpenBattleFactoryAppInitial", ""},
    {98, "OpenBattleFactoryAppForTrade", ""},
    {99, "AddSelectedRentalsToParty", ""},
    {100, "BattleFactory_SetupNextOpponent", ""},
    {101, "BattleFactory_ApplyTrade", ""},
    {102, "BattleFactory_SetupNextOpponentsParty", ""},
    {103, "CallBattleFactoryFunction", "u8 u8 u8 var"},
    {104, "BattleFactory_CheckWonBattle", "var"},
    {105, "BattleFactory_SendCommMessage", "val val var"},
    {106, "BattleFactory_WaitForCommResponses", "u16"},
    {107, "BattleFactory_PrintTrainerIntro", "u8"},
    {108, "InitNewBattleRecording", ""},
    {109, "6D", "u16 val val var"},
    {110, "6E", ""},
    {111, "FreeBattleRecording", ""},
    {112, "70", "var"},
    {113, "71", "var"},
    {114, "72", "var"},
    {115, "73", "var"},
    {116, "SaveDataExtraInit", ""},
    {117, "GetMiscSaveBlockInitFlag", "var"},
    {119, "ShowSavingIcon", ""},
    {120, "HideSavingIcon", ""},
    {121, "BufferItemName", "u8 val"},
    {122, "BufferNumber", "u8 val"},
    {123, "BufferPlayerName", "u8"},
    {124, "BufferPartnerName", "u8"},
    {125, "BufferMoveName", "u8 val"},
    {126, "BufferSpeciesName", "u8 val u16 u8"},
    {127, "BufferTypeName", "u8 val"},
    {128, "BufferRivalName", "u8"},
    {129, "GetNumBattlePoints", "var"},
    {130, "GiveBattlePoints", "val"},
    {131, "RemoteBattlePoints", "val"},
    {135, "BattleTower_StartBattle", ""},
    {150, "Dummy96", "u16"},
    {183, "SetWiFiListHostFriendCurrentDate", ""},
    {200, "C8", "val"},
    {202, "SetMenuXOriginSide", "u8"},
    {203, "SetMenuYOriginSide", "u8"},
};

class FrontierScript : public romfix::ScriptWriter<FrontierScript> {
 public:
  FrontierScript &Cmd(const std::string &name, std::vector<romfix::ScriptArg> args = {}) {
    return Op(kFrontierScriptOps, name, args);
  }
};

// The frontier's conditions as the kit's table gives them: less, equal,
// greater, less or equal, greater or equal, not equal.
enum : uint8_t { kFrontierLess, kFrontierEqual, kFrontierGreater, kFrontierLessEqual, kFrontierGreaterEqual, kFrontierNotEqual };

// Archive 149: scene n's script is member n; scene n's message bank is
// kFrontierFirstBank + n, but scenes 3 and 4 share one.
constexpr uint32_t kFrontierScriptArchive = 149, kFrontierScenes = 17, kFrontierFirstBank = 200;
inline uint32_t FrontierSceneBank(uint32_t scene) { return kFrontierFirstBank + (scene == 4 ? 3 : scene); }

// Default held items by place in a group; trainer class c's figure for the
// classes below kFrontierClassRows, the rest unnamed.
// The scene banks' messages: "FRONTIER n" (scene bank 3's message 0 carries
// slot 0 after it); bank 614's trainer intros "INTRO n".
constexpr uint32_t kFrontierSceneMessages = 24, kFrontierTrainerMessages = 8, kFrontierTrainerMessageBank = 614;
constexpr uint32_t kFrontierMessageScene = 3;
// The frontier's yes/no box: layer 1 at (25, 13), 6 x 4 tiles, palette 13, tiles from 853.
constexpr uint8_t kFrontierYesNoWindow[6] = {1, 25, 13, 6, 4, 13};
constexpr uint16_t kFrontierYesNoFirstTile = 853;
constexpr uint16_t kFrontierDefaultItems[4] = {120, 121, 122, 123};
constexpr uint32_t kFrontierClassRows = 63;
constexpr uint16_t FrontierClassObject(uint32_t c) { return (uint16_t)(400 + c); }
// The factory's battle points by completed rounds (single and double; the
// multi types), the last entry for eight and more.
constexpr uint8_t kFactoryBPSolo[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr uint8_t kFactoryBPMulti[9] = {11, 12, 13, 14, 15, 16, 17, 18, 19};

}  // namespace fkit
