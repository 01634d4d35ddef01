// Acting scripts as the musical stage reads them, written by command name:
// the command list (number, name, argument count), commands with their
// 32-bit little-endian arguments, and script blocks that begin with a table
// of u32 offsets from the block's start.
#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace m2kit {

struct ActingScriptOp {
  unsigned number;
  const char *name;
  unsigned args;
};

inline const ActingScriptOp kActingScriptOps[] = {
    {0, "End", 0},           {1, "Wait", 1},          {2, "WaitFrame", 1},      {3, "SyncWait", 1},
    {4, "CurtainOpen", 1},   {5, "CurtainClose", 1},  {6, "CurtainMove", 3},    {7, "Scroll", 3},
    {8, "Nop2", 1},          {9, "VoskShow", 2},      {10, "VoskFlip", 2},      {11, "VoskMove", 6},
    {12, "VoskMoveBy", 6},   {13, "VoskStopAnime", 1}, {14, "VoskStartAnime", 1}, {15, "VoskChangeAnime", 2},
    {16, "VoskJump", 5},     {17, "SetVoskMask", 4},  {18, "ObjAdd", 2},        {19, "ObjDel", 1},
    {20, "ObjShow", 1},      {21, "ObjHide", 1},      {22, "ObjMove", 5},       {23, "EffectAdd", 2},
    {24, "EffectDel", 1},    {25, "EmitterCreate", 5}, {26, "EmitterDelete", 2}, {27, "EmitterRandom", 10},
    {28, "LightAdd", 2},     {29, "LightDel", 1},     {30, "LightMove", 5},     {31, "LightFollow", 6},
    {32, "LightColor", 5},   {33, "PrintMessage", 2}, {34, "ClearMessage", 0},  {35, "MessageColor", 3},
    {36, "PlaySeq", 1},      {37, "StopSeq", 0},      {38, "VoskRotate", 5},    {39, "VoskFront", 2},
    {40, "VoskShowItem", 2}, {41, "VoskAppeal", 1},   {42, "AudienceFocus", 1}, {43, "AudienceUnfocus", 0},
    {44, "ButtonEnable", 0}, {45, "ButtonDisable", 0}, {46, "LineUp", 2},       {47, "Nop", 1},
    {48, "PlayBgm", 1},      {49, "StopBgm", 0},      {50, "AppealScript", 2},  {51, "VoskScript", 2},
    {52, "PlayWave", 3},     {53, "PlayStrm", 1},
};

class ActingScript {
 public:
  ActingScript &Cmd(const std::string &name, const std::vector<int32_t> &args = {}) {
    for (const ActingScriptOp &op : kActingScriptOps) {
      if (name != op.name) continue;
      if (args.size() != op.args) throw std::runtime_error("acting command " + name + ": wrong argument count");
      Put(op.number, 2);
      for (int32_t a : args) Put((uint32_t)a, 4);
      return *this;
    }
    throw std::runtime_error("no acting command " + name);
  }
  // A code with no arguments, listed or not.
  ActingScript &Raw(uint16_t code) {
    Put(code, 2);
    return *this;
  }
  const std::vector<uint8_t> &Bytes() const { return bytes_; }

 private:
  void Put(uint32_t v, int n) {
    for (int i = 0; i < n; i++) bytes_.push_back((uint8_t)(v >> (8 * i)));
  }
  std::vector<uint8_t> bytes_;
};

// The offset table (one u32 per entry, from the block's start), then the
// scripts; `entries` names which script each table entry starts.
inline std::vector<uint8_t> ActingScriptBlock(const std::vector<ActingScript> &scripts,
                                              const std::vector<unsigned> &entries) {
  std::vector<uint32_t> at;
  uint32_t offset = (uint32_t)entries.size() * 4;
  for (const ActingScript &s : scripts) {
    at.push_back(offset);
    offset += (uint32_t)s.Bytes().size();
  }
  std::vector<uint8_t> b;
  for (unsigned e : entries)
    for (int i = 0; i < 4; i++) b.push_back((uint8_t)(at.at(e) >> (8 * i)));
  for (const ActingScript &s : scripts) b.insert(b.end(), s.Bytes().begin(), s.Bytes().end());
  return b;
}

}  // namespace m2kit
