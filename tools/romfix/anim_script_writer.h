// Engine F's battle animation scripts as the animation system reads them:
// 32-bit words, a command number and its operands one word each. A "rel"
// operand names a label and holds the words from its own word to it; a
// "target" holds the label's word from the script's start; a "list" is a
// count and the values after it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "romfix/battle_script_writer.h"

namespace romfix {

constexpr unsigned kAnimCmdCount = 85;

inline const BattleCmd kAnimCmds[kAnimCmdCount] = {
    {0, "Delay", "word"},
    {1, "WaitForAnimTasks", ""},
    {2, "BeginLoop", "word"},
    {3, "EndLoop", ""},
    {4, "End", ""},
    {5, "PlaySoundEffect", "word"},
    {6, "Nop0", ""},
    {7, "Nop1", ""},
    {8, "SetBG0BG1AlphaBlending", "word word"},
    {9, "SetDefaultAlphaBlending", ""},
    {10, "Call", "rel"},
    {11, "Return", ""},
    {12, "SetVar", "word word"},
    {13, "JumpIfEffectChanceOdd", "rel rel"},
    {14, "JumpIfEffectChance", "word rel"},
    {15, "Jump", "rel"},
    {16, "SwitchBg", "word word"},
    {17, "SetBgSwitchVar", "word word"},
    {18, "RestoreBg", "word word"},
    {19, "WaitForPartialBgSwitch", ""},
    {20, "WaitForBgSwitch", ""},
    {21, "SetBg", "word"},
    {22, "PlayPannedSoundEffect", "word word"},
    {23, "PanSoundEffects", "word"},
    {24, "PlayMovingSoundEffectAtkDef", "word word word word word"},
    {25, "PlayLoopedSoundEffect", "word word word word"},
    {26, "PlayDelayedSoundEffect", "word word word"},
    {27, "Nop2", ""},
    {28, "Nop3", ""},
    {29, "WaitForSoundEffects", ""},
    {30, "JumpIfEqual", "word word target"},
    {31, "LoadVoskelSpriteIntoBg", "word word"},
    {32, "RemoveVoskelSpriteFromBg", "word"},
    {33, "JumpIfUnk_01", "target"},
    {34, "SwitchBgEx", "word word word"},
    {35, "PlayMovingSoundEffectNoCorrection", "word word word word word"},
    {36, "PlayMovingSoundEffectAtkDef2", "word word word word word"},
    {37, "Nop4", ""},
    {38, "Nop5", ""},
    {39, "Nop6", ""},
    {40, "Nop7", ""},
    {41, "Nop8", ""},
    {42, "Nop9", ""},
    {43, "Nop10", ""},
    {44, "StopSoundEffect", "word"},
    {45, "CallFunc", "word list"},
    {46, "CreateEmitter", "word word word"},
    {47, "CreateEmitterEx", "word word word word"},
    {48, "CreateEmitterForMove", "word word word word word word word word"},
    {49, "CreateEmitterForFriendlyFire", "word word word word word word"},
    {50, "WaitForAllEmitters", ""},
    {51, "LoadParticleSystem", "word word"},
    {52, "LoadDebugParticleSystem", "word word word"},
    {53, "UnloadParticleSystem", "word"},
    {54, "Nop11", ""},
    {55, "SetExtraParams", "list"},
    {56, "InitVoskelSpriteManager", ""},
    {57, "LoadVoskelSpriteDummyResources", "word"},
    {58, "AddVoskelSprite", "word word word word"},
    {59, "FreeVoskelSpriteManager", ""},
    {60, "RemoveVoskelSprite", "word"},
    {61, "CancelTrackingTask", "word"},
    {62, "SetCameraProjection", "word word"},
    {63, "SetCameraFlip", "word word"},
    {64, "JumpIfBattlerSide", "word rel rel"},
    {65, "PlayVoskelCry", "word word word"},
    {66, "WaitForVoskelCries", "word"},
    {67, "ResetVars", ""},
    {68, "StartBattlerSlideIn", "word"},
    {69, "StartBattlerSlideOut", "word"},
    {70, "JumpIfWeather", "rel rel rel rel rel"},
    {71, "JumpIfContest", "rel"},
    {72, "JumpIfFriendlyFire", "rel"},
    {73, "InitSpriteManager", "word word word word word word word word"},
    {74, "LoadCharResObj", "word word"},
    {75, "LoadPlttRes", "word word word"},
    {76, "LoadCellResObj", "word word"},
    {77, "LoadAnimResObj", "word word"},
    {78, "AddSpriteWithFunc", "word word word word word word word word list"},
    {79, "AddSprite", "word word word word word word word word"},
    {80, "FreeSpriteManager", "word"},
    {81, "SetVoskelSpriteVisible", "word word"},
    {82, "StartVoskelSpriteDrawTask", "word word word"},
    {83, "StopVoskelSpriteDrawTask", "word"},
    {84, "WaitForLRX", ""},
};

// The words a command takes after its number, a list's count included
// (its values not).
inline unsigned AnimCmdOperands(const BattleCmd &c) {
  unsigned n = 0;
  for (std::string k, s = std::string(c.operands) + " "; !s.empty(); s.erase(0, s.find(' ') + 1))
    if (!(k = s.substr(0, s.find(' '))).empty()) n++;
  return n;
}

class AnimScriptWriter : public WordScriptWriter<AnimScriptWriter> {
 public:
  // A command by name (without its BattleAnimScriptCmd_ prefix).
  AnimScriptWriter &Op(const std::string &name, std::vector<ScriptArg> args = {}) {
    return Named(kAnimCmds, name, std::move(args), "animation");
  }
};

}  // namespace romfix
