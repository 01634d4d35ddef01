// A server flow on a single battle of two kit parties, without a battle
// process: the work, the server's container, the position table with each
// client's first creature in front, a command queue read back command by
// command, move records that a case may rewrite, and the calculator's
// generator started from a known seed.
#pragma once
#include <cstring>
#include <memory>
#include <vector>

#include "m2_test.h"
#include "m2/btl_event.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/btl_setup.h"
#include "m2/btl_svflow.h"
#include "m2/btl_vren.h"
#include "m2/pass_power.h"
#include "m2/random.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace flowrig {

using namespace QZ_NS;

// One server command as the queue holds it: messages (90-92) keep their id
// and arguments without the terminator; a reserved slot left empty reads as
// command 0.
struct Cmd {
  u32 cmd;
  u32 msg;
  std::vector<u32> args;
  bool operator==(const Cmd &o) const { return cmd == o.cmd && msg == o.msg && args == o.args; }
};

inline std::ostream &operator<<(std::ostream &os, const Cmd &c) {
  os << "{" << c.cmd;
  if (c.cmd >= 90 && c.cmd <= 92) os << "/" << c.msg;
  for (u32 a : c.args) os << " " << a;
  return os << "}";
}

inline Cmd C(u32 cmd, std::vector<u32> args = {}) { return {cmd, 0, std::move(args)}; }
inline Cmd M(u32 cmd, u32 msg, std::vector<u32> args = {}) { return {cmd, msg, std::move(args)}; }

inline std::vector<Cmd> Decode(const BtlServerCmdQueue &q) {
  constexpr u32 kReserved = 95, kEnd = 94, kUnset = 0xA5A5A5A5u;  // no argument has this value
  static BtlServerCmdQueue copy;
  copy = q;
  copy.readPos = 0;
  std::vector<Cmd> out;
  for (;;) {
    // The queue's reader steps over a reserved slot; the cases see it.
    while (copy.readPos + 3 <= copy.length &&
           (u32)(copy.buffer[copy.readPos] << 8 | copy.buffer[copy.readPos + 1]) == kReserved) {
      out.push_back(C(0));
      copy.readPos += 3 + copy.buffer[copy.readPos + 2];
    }
    u32 values[16];
    for (u32 &v : values) v = kUnset;
    const u32 cmd = BtlServerCmdQueue_Read(&copy, values);
    if (cmd == kEnd) break;
    Cmd c{cmd, 0, {}};
    u32 i = 0;
    if (cmd >= 90 && cmd <= 92) c.msg = values[i++];
    for (; i < 16 && values[i] != kUnset; i++) {
      if (cmd >= 90 && cmd <= 92 && values[i] == BTL_MSG_END) break;
      c.args.push_back(values[i]);
    }
    // The plural damage display's ids follow it as raw bytes, as a client
    // reads them: one per position at most.
    if (cmd == 51 && !c.args.empty())
      for (u32 n = 0; n < c.args[0] && n < 6; n++) c.args.push_back(BtlServerCmdQueue_ReadByte(&copy));
    out.push_back(c);
  }
  return out;
}

// Whether the queue holds these commands in this order (others may lie between).
inline ::testing::AssertionResult Holds(const std::vector<Cmd> &seen, const std::vector<Cmd> &want) {
  size_t i = 0;
  for (const Cmd &c : seen)
    if (i < want.size() && c == want[i]) i++;
  if (i == want.size()) return ::testing::AssertionSuccess();
  auto r = ::testing::AssertionFailure() << "missing " << want[i] << " in";
  for (const Cmd &c : seen) r << " " << c;
  return r;
}

struct Member {
  u32 species, level;
};

class FlowRig : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    PassPower_Init();  // as the game starts: no power active
    QVL_MoveInitDataCache(8, 0);
  }
  void TearDown() override {
    if (setup_) {
      VoskCon_FreeVrens(&con_);
      BtlSetup_Free(setup_);
    }
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  // A single battle of the two parties; each client's first creature stands in front.
  void Start(std::vector<Member> player, std::vector<Member> foe, u32 type = BTL_KIND_TRAINER) {
    if (setup_) {
      VoskCon_FreeVrens(&con_);
      BtlSetup_Free(setup_);
    }
    queue_.length = 0;
    // As the flow's work starts: no handlers, a clear field.
    BattleEvent_Init();
    FieldStatusInit(0);
    FieldStatusSetWeather(0, 0);
    setup_ = BtlSetup_Create(0);
    BtlFieldStatus status{};
    BtlSetup_LoadGameData(setup_, gd_, &status);
    setup_->battleType = type;
    setup_->battleStyle = BTL_STYLE_SINGLE;
    const std::vector<Member> *members[2] = {&player, &foe};
    std::memset(&work_, 0, sizeof work_);
    work_.setup = setup_;
    for (u32 c = 0; c < 2; c++) {
      setup_->parties[c] = VoskParty_Create(0);
      for (const Member &m : *members[c]) {
        PartyVsk *v = VoskParty_NewVsk((u16)m.species, (u16)m.level, 1, 0, 0, 0);
        VoskParty_AddVsk(setup_->parties[c], v);
        QJL_HeapFree(v);
      }
      work_.serverSrcParties[c] = setup_->parties[c];
    }
    const u8 single[6] = {0, 1, 4, 4, 4, 4};
    BtlMain_SetPositions(&work_, single, 2);
    VoskCon_Init(&con_, &work_, 1);
    for (u32 c = 0; c < 2; c++) VoskCon_CreateClientParty(&con_, &work_, c);
    flow_.reset(new BtlServerFlow{});
    BtlServerFlow *f = flow_.get();
    f->mainModule = &work_;
    f->voskCon = &con_;
    f->cmdQueue = &queue_;
    BtlPosVosk_Init(&f->posTable, &work_, &con_);
    BtlPosVosk_SetVren(&f->posTable, 0, 0, &con_);
    BtlPosVosk_SetVren(&f->posTable, 1, 12, &con_);
    BtlFlowFrame &frame = f->frames[0];
    for (u32 i = 0; i < 7; i++) f->targetSets[i] = &frame.sets[i];
    f->damageLists[0] = &frame.damageLists[0];
    f->damageLists[1] = &frame.damageLists[1];
    f->moveEffectState = &frame.effectState;
    f->paramActual = &frame.paramActual;
    f->paramSelected = &frame.paramSelected;
    f->hitWork = &frame.hitWork;
    f->firstTargetPos = BTL_POS_NONE;
    f->multiHitTargetId = BTL_VREN_NONE;
    Seed(1);
  }
  void Seed(u64 seed) {
    MATH_InitRand32(&random_, seed);
    BtlCalc_Init(&random_, 0);
  }
  // The calculator's next draws, from a generator in the same state.
  std::vector<u32> Draws(std::vector<u32> limits) {
    MATHRandContext32 copy = random_;
    std::vector<u32> out;
    for (u32 n : limits) out.push_back(MATH_Rand32(&copy, n));
    return out;
  }
  BattleVren *V(u32 id) { return GetVoskParam(&con_, id); }
  BtlServerFlow *F() { return flow_.get(); }
  std::vector<Cmd> Cmds() { return Decode(queue_); }
  void Clear() { BtlServerCmdQueue_Reset(&queue_); }
  // The move's record, to rewrite for a case (it stays cached while the case lives).
  static u8 *MoveRecord(u32 move) { return const_cast<u8 *>(QVL_MoveGetData(move)); }
  // A field of the party record, which the battle creature then reads again
  // (its held item is its own once made).
  static void SetParty(BattleVren *v, u32 param, u32 value) {
    VoskParty_SetParam(GetSrcData(v), param, &value);
    BattleVren_ReloadSrcData(v);
    if (param == 6) SetItem(v, (u16)value);
  }
  static u32 GetParty(BattleVren *v, u32 param) { return VoskParty_GetParam(GetSrcData(v), param, nullptr); }

  GameData *gd_ = nullptr;
  BtlSetup *setup_ = nullptr;
  BtlMainWork work_{};
  VoskCon con_{};
  BtlServerCmdQueue queue_{};
  std::unique_ptr<BtlServerFlow> flow_;
  MATHRandContext32 random_{};
};

} // namespace flowrig
