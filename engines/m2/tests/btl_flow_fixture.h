// A server flow on its own for the damage cases: a single battle's work and
// set-up, the server's creature container with creatures of given stats at
// given positions, one frame's sets and lists, a command queue, and the
// calculator's generator started from a known context. Expected command
// streams are written with the queue's own encoder, so a case compares bytes.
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
#include "m2/vsk.h"

namespace m2test {

// Max HP, attack, defense, special attack, special defense and speed.
struct KitStats {
  u32 hp, attack, defense, spAttack, spDefense, speed;
};

class BattleFlowCase : public M2Test {
 protected:
  enum : u32 { P_LEVEL = 158, P_HP = 160, P_STATS = 161, P_ITEM = 6 };

  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    setup_ = std::make_unique<QZ_NS::BtlSetup>();
    work_ = std::make_unique<QZ_NS::BtlMainWork>();
    flow_ = std::make_unique<QZ_NS::BtlServerFlow>();
    queue_ = std::make_unique<QZ_NS::BtlServerCmdQueue>();
    work_->setup = setup_.get();
    const u8 clients[6] = {0, 1, 4, 4, 4, 4};
    QZ_NS::BtlMain_SetPositions(work_.get(), clients, 2);
    QZ_NS::VoskCon_Init(&work_->serverCon, work_.get(), 1);
    QZ_NS::BtlServerFlow *f = flow_.get();
    f->mainModule = work_.get();
    f->voskCon = &work_->serverCon;
    f->cmdQueue = queue_.get();
    QZ_NS::BtlServerCmdQueue_Init(f->cmdQueue);
    QZ_NS::BtlPosVosk_Init(&f->posTable, work_.get(), f->voskCon);
    for (u32 i = 0; i < 7; i++) f->targetSets[i] = &f->frames[0].sets[i];
    for (u32 i = 0; i < 2; i++) f->damageLists[i] = &f->frames[0].damageLists[i];
    f->hitWork = &f->frames[0].hitWork;
    f->moveEffectState = &f->frames[0].effectState;
    f->multiHitTargetId = QZ_NS::BTL_VREN_NONE;
    for (u32 &code : f->effectivenessTable) code = QZ_NS::BTL_EFF_NONE;
    QZ_NS::BattleEvent_Init();
    QZ_NS::FieldStatusInit(0);
    QZ_NS::FieldStatusSetWeather(0, 0);
    Seed(0x1234);
  }
  void TearDown() override {
    Fresh();
    M2Test::TearDown();
  }
  // No creature, an empty queue and field: a table's next row starts over.
  void Fresh() {
    for (QZ_NS::BattleVren *v : made_) QZ_NS::BattleVren_Delete(v);
    for (QZ_NS::PartyVsk *c : sources_) QZ_NS::QJL_HeapFree(c);
    made_.clear();
    sources_.clear();
    for (QZ_NS::BattleVren *&v : work_->serverCon.vrens) v = nullptr;
    // The parties named the creatures just deleted.
    for (QZ_NS::BattleParty &p : work_->serverCon.parties) QZ_NS::BattleParty_Clear(&p);
    QZ_NS::BtlPosVosk_Init(&flow_->posTable, work_.get(), flow_->voskCon);
    QZ_NS::BtlServerCmdQueue_Init(queue_.get());
    flow_->frames[0] = {};
    for (u32 &code : flow_->effectivenessTable) code = QZ_NS::BTL_EFF_NONE;
  }

  // The calculator's generator and its twin start from the same context.
  void Seed(u64 x) {
    context_ = {x, 0x5D588B656C078965ull, 0x269EC3ull};
    twin_ = context_;
    QZ_NS::BtlCalc_Init(&context_, 0);
  }
  u32 TwinDraw(u32 n) { return QZ_NS::MATH_Rand32(&twin_, n); }

  // A creature of the species and level with the given stats and HP, made
  // with id `id` into the server's container, at `pos` (6: off the field).
  QZ_NS::BattleVren *Add(u8 id, u32 pos, u16 species, u32 level, KitStats s, u32 hp) {
    QZ_NS::PartyVsk *c = QZ_NS::VoskParty_NewVsk(species, (u16)level, 1, 0, 0, 0);
    sources_.push_back(c);
    const u32 stats[6] = {s.hp, s.attack, s.defense, s.speed, s.spAttack, s.spDefense};
    for (u32 i = 0; i < 6; i++) QZ_NS::VoskParty_SetParam(c, P_STATS + i, &stats[i]);
    QZ_NS::VoskParty_SetParam(c, P_HP, &hp);
    QZ_NS::BattleVren *v = QZ_NS::BattleVren_Create(c, id, 0);
    made_.push_back(v);
    work_->serverCon.vrens[id] = v;
    if (pos < 6) QZ_NS::BtlPosVosk_SetVren(&flow_->posTable, pos, id, flow_->voskCon);
    return v;
  }
  static u32 HP(const QZ_NS::BattleVren *v) { return (u32)QZ_NS::GetBattleVrenStat(v, QZ_NS::BVS_HP); }
  // Film-studio mode: the damage is never rolled.
  void Studio(bool on) { setup_->miscBits = (u16)(on ? 1 << 3 : 0); }
  static QZ_NS::MoveParam Param(u16 move) {
    QZ_NS::MoveParam p{};
    p.move = p.chosenMove = move;
    p.type = (u8)QZ_NS::QVL_MoveGetType(move);
    p.category = QZ_NS::QVL_MoveGetCategory(move);
    return p;
  }
  void Effectiveness(const QZ_NS::BattleVren *v, u32 code) {
    QZ_NS::EffectivenessTable_Set(flow_->effectivenessTable, QZ_NS::GetVrenID(v), code);
  }

  // The queue so far, and an empty one to write the expected stream into.
  std::vector<u8> Queue() const { return {queue_->buffer, queue_->buffer + queue_->length}; }
  static std::vector<u8> Bytes(const QZ_NS::BtlServerCmdQueue &q) { return {q.buffer, q.buffer + q.length}; }
  static void Clear(QZ_NS::BtlServerCmdQueue &q) { QZ_NS::BtlServerCmdQueue_Init(&q); }

  std::unique_ptr<QZ_NS::BtlSetup> setup_;
  std::unique_ptr<QZ_NS::BtlMainWork> work_;
  std::unique_ptr<QZ_NS::BtlServerFlow> flow_;
  std::unique_ptr<QZ_NS::BtlServerCmdQueue> queue_;
  QZ_NS::MATHRandContext32 context_{}, twin_{};
  std::vector<QZ_NS::BattleVren *> made_;
  std::vector<QZ_NS::PartyVsk *> sources_;
};

} // namespace m2test
