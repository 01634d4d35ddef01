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
    {32, "CompareVarToValue", "val u16"},
    {33, "CompareVarToVar", "var var"},
    {39, "Dummy27", ""},
    {56, "GetRandom", "var val"},
    {58, "WaitABPress", ""},
    {59, "WaitABPressTime", "val"},
    {60, "Dummy3C", "var"},
    {61, "SetSystemVar", "u16 val"},
    {62, "GetSystemVar", "u16 var"},
    {135, "BattleTower_StartBattle", ""},
    {150, "Dummy96", "u16"},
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
constexpr uint16_t kFrontierDefaultItems[4] = {120, 121, 122, 123};
constexpr uint32_t kFrontierClassRows = 63;
constexpr uint16_t FrontierClassObject(uint32_t c) { return (uint16_t)(400 + c); }

}  // namespace fkit
