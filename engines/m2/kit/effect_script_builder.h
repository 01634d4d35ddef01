// Effect scripts as the battle view reads them, written by command name:
// the command table's opcode list (number, name, operand kinds), commands
// with their 32-bit operands, labels for jumps, and script files with their
// entry tables (entry n's offset word at byte 4 + 56 n).
#pragma once
#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "romfix/romfix.h"
#include "script_builder.h"

namespace m2kit {

struct EffectScriptOp {
  unsigned number;
  const char *name;
  // Space-separated kinds, every one a 32-bit operand: n (a number) or off
  // (a label jumped to, counted from the command's end).
  const char *operands;
};

inline const EffectScriptOp kEffectScriptOps[] = {
    {0, "CameraMovePreset", "n n n n n"},
    {1, "CameraMove", "n n n n n n n n n n"},
    {2, "CameraRotate", "n n n n n n"},
    {3, "CameraShake", "n n n n n n"},
    {4, "McssCameraMode", "n n"},
    {5, "CameraSave", ""},
    {6, "ParticleLoad", "n"},
    {7, "EmitterAdd", "n n n n n n n n n n n"},
    {8, "EmitterAddAt", "n n n n n n n n n n n n n n n"},
    {9, "EmitterAddOrtho", "n n n n n n n n n n n"},
    {10, "EmitterAddAll", "n n n n n n n n n n"},
    {11, "ParticleDelete", "n"},
    {12, "EmitterMove", "n n n n n n n n n n n"},
    {13, "EmitterMoveFrom", "n n n n n n n n n n n n n"},
    {14, "EmitterMoveOrtho", "n n n n n n n n n n n"},
    {15, "EmitterMoveFromOrtho", "n n n n n n n n n n n n n"},
    {16, "OrbitEmitters", "n n n n n n n n n n"},
    {17, "OrbitEmittersAlt", "n n n n n n n n n n"},
    {18, "McssMoveXY", "n n n n n n n"},
    {19, "McssCircle", "n n n n n n n n n"},
    {20, "McssShake", "n n n n n n"},
    {21, "McssScale", "n n n n n n n"},
    {22, "McssRotate", "n n n n n n"},
    {23, "McssAlpha", "n n n n n n"},
    {24, "McssMosaic", "n n n n n n"},
    {25, "McssBlink", "n n n n"},
    {26, "McssSetVanish", "n n"},
    {27, "McssPalFade", "n n n n n"},
    {28, "McssSetMode", "n n"},
    {29, "McssSetValue", "n n"},
    {30, "McssScaleTo", "n n n n n n n"},
    {31, "GaugeHide", "n"},
    {32, "SetTrainer", "n n n n n"},
    {33, "TrainerMove", "n n n n n n n n"},
    {34, "McssPlayAnim", "n n"},
    {35, "DeleteMcss", "n"},
    {36, "LoadBg", "n"},
    {37, "BgMove", "n n n n n n"},
    {38, "BgWave", "n n n n n n"},
    {39, "BgPalAnim", "n n"},
    {40, "BgSetPriority", "n"},
    {41, "SetAlphaBlend", "n n n n n n"},
    {42, "PaletteFade", "n n n n n"},
    {43, "SetVanish", "n n"},
    {44, "QueueCommands", "n n n n n n n"},
    {45, "ClactAdd", "n n n n n n n"},
    {46, "ClactMove", "n n n n n n n"},
    {47, "ClactScale", "n n n n n n n"},
    {48, "ClactSetAnim", "n n"},
    {49, "ClactPalFade", "n n n n n"},
    {50, "ClactDelete", "n"},
    {51, "Gauge", "n n"},
    {52, "PlaySE", "n n n n n n n n n"},
    {53, "StopSE", "n"},
    {54, "PanSE", "n n n n n n n n"},
    {55, "MoveSE", "n n n n n n n n n"},
    {56, "Wait", "n"},
    {57, "WaitFrames", "n"},
    {58, "SetYield", "n"},
    {59, "IfVarConst", "n n n off"},
    {60, "IfVarVar", "n n n off"},
    {61, "IfVoskExists", "n n off"},
    {62, "SetValue", "n"},
    {63, "LoadVar", "n"},
    {64, "SetVar", "n n"},
    {65, "McssEffect", "n n n"},
    {66, "McssSwap", ""},
    {67, "PlayCry", "n n n n n n n"},
    {68, "SetBallSource", "n"},
    {69, "BallAdd", "n n n n n n"},
    {70, "Call", "n n n"},
    {71, "Return", ""},
    {72, "Jump", "off"},
    {73, "WaitExternal", ""},
    {74, "ChangeScript", "n"},
    {75, "WaitSide", "n"},
    {76, "McssReset", "n"},
    {77, "End", ""},
};

inline const EffectScriptOp *FindEffectScriptOp(const std::string &name) {
  for (const EffectScriptOp &op : kEffectScriptOps)
    if (name == op.name) return &op;
  return nullptr;
}

// One entry's code.
class EffectScript {
 public:
  // A command by name with its operands in the opcode list's kinds.
  EffectScript &Cmd(const std::string &name, std::vector<ScriptArg> args = {}) {
    const EffectScriptOp *op = FindEffectScriptOp(name);
    if (op == nullptr) throw std::invalid_argument("no effect command " + name);
    return Raw((uint16_t)op->number, op->operands, args);
  }
  // A command number with operands of the given kinds, for numbers past the
  // table or operands other than the list's.
  EffectScript &Raw(uint16_t number, const std::string &kinds = "", std::vector<ScriptArg> args = {}) {
    std::istringstream in(kinds);
    std::vector<std::string> k;
    for (std::string w; in >> w;) k.push_back(w);
    if (k.size() != args.size())
      throw std::invalid_argument("effect command " + std::to_string(number) + ": operand count");
    U16(number);
    const size_t end = bytes_.size() + 4 * k.size();
    for (size_t i = 0; i < k.size(); i++) {
      if (k[i] == "n") {
        U32(args[i].value);
      } else if (k[i] == "off") {
        fixes_.push_back({bytes_.size(), end, args[i].label});
        U32(0);
      } else {
        throw std::invalid_argument("operand kind " + k[i]);
      }
    }
    return *this;
  }
  EffectScript &Label(const std::string &name) {
    labels_[name] = bytes_.size();
    return *this;
  }
  EffectScript &U16(uint16_t v) {
    bytes_.push_back((uint8_t)v);
    bytes_.push_back((uint8_t)(v >> 8));
    return *this;
  }
  EffectScript &U32(uint32_t v) { return U16((uint16_t)v).U16((uint16_t)(v >> 16)); }
  // The code with every label resolved.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> b = bytes_;
    for (const Fix &f : fixes_) {
      auto it = labels_.find(f.label);
      if (it == labels_.end()) throw std::invalid_argument("no label " + f.label);
      const uint32_t v = (uint32_t)((int64_t)it->second - (int64_t)f.from);
      for (int i = 0; i < 4; i++) b[f.at + i] = (uint8_t)(v >> (8 * i));
    }
    return b;
  }

 private:
  struct Fix {
    size_t at, from;
    std::string label;
  };
  std::vector<uint8_t> bytes_;
  std::map<std::string, size_t> labels_;
  std::vector<Fix> fixes_;
};

// A script file: the entry count, the entries' offset words at 4 + 56 n,
// then each entry's code in turn.
inline std::vector<uint8_t> EffectScriptFile(const std::vector<EffectScript> &entries) {
  const size_t table = entries.empty() ? 4 : 4 + 56 * (entries.size() - 1) + 4;
  std::vector<uint8_t> b(table, 0);
  b[0] = (uint8_t)entries.size();
  for (size_t n = 0; n < entries.size(); n++) {
    const uint32_t at = (uint32_t)b.size();
    for (int i = 0; i < 4; i++) b[4 + 56 * n + i] = (uint8_t)(at >> (8 * i));
    const std::vector<uint8_t> code = entries[n].Bytes();
    b.insert(b.end(), code.begin(), code.end());
  }
  return b;
}

// The script of one entry that only ends.
inline std::vector<uint8_t> EffectScriptEndFile() { return EffectScriptFile({EffectScript().Cmd("End")}); }

} // namespace m2kit
