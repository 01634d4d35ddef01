// A battle client on its own: a single battle's work with the clients'
// creature container, creatures of given stats in it, and a client of a
// given kind whose adapter the case drives as the server would.
#pragma once
#include <vector>

#include "btl_flow_fixture.h"
#include "m2/btl_adapter.h"
#include "m2/btl_client.h"
#include "m2/btl_vren.h"

namespace m2test {

class BattleClientCase : public BattleFlowCase {
 protected:
  void SetUp() override {
    BattleFlowCase::SetUp();
    QZ_NS::BtlAdapter_InitSystem(0);
    QZ_NS::VoskCon_Init(&work_->clientCon, work_.get(), 0);
  }
  void TearDown() override {
    for (QZ_NS::BattleClient *c : clients_) QZ_NS::BattleClient_Delete(c);
    clients_.clear();
    for (QZ_NS::BattleVren *&v : work_->clientCon.vrens) v = nullptr;
    QZ_NS::BtlAdapter_QuitSystem();
    BattleFlowCase::TearDown();
  }
  // A creature made with id `id` into the clients' container, appended to
  // its client's party (ids 0-5 client 0, 6-11 client 1's...).
  QZ_NS::BattleVren *AddOwn(u8 id, u16 species, KitStats s, u32 hp) {
    QZ_NS::PartyVsk *c = QZ_NS::VoskParty_NewVsk(species, 20, 1, 0, 0, 0);
    sources_.push_back(c);
    const u32 stats[6] = {s.hp, s.attack, s.defense, s.speed, s.spAttack, s.spDefense};
    for (u32 i = 0; i < 6; i++) QZ_NS::VoskParty_SetParam(c, P_STATS + i, &stats[i]);
    QZ_NS::VoskParty_SetParam(c, P_HP, &hp);
    QZ_NS::BattleVren *v = QZ_NS::BattleVren_Create(c, id, 0);
    made_.push_back(v);
    work_->clientCon.vrens[id] = v;
    QZ_NS::AddBattleVrenToParty(&work_->clientCon.parties[id / 6], v);
    return v;
  }
  QZ_NS::BattleClient *MakeClient(u32 id, u32 kind) {
    DropClient(id);
    const QZ_NS::MATHRandContext32 random{1, 2, 3};
    QZ_NS::BattleClient *c =
        QZ_NS::BattleClient_Create(work_.get(), &work_->clientCon, 0, nullptr, id, 1, kind, FALSE, TRUE, &random, 0);
    clients_.push_back(c);
    return c;
  }
  // A battle has one client per id: on one machine the clients of an id
  // would share one adapter, and each deletion would free it again.
  void DropClient(u32 id) {
    std::erase_if(clients_, [id](QZ_NS::BattleClient *c) {
      if (c->clientId != id) return false;
      QZ_NS::BattleClient_Delete(c);
      return true;
    });
  }
  // The server's side: sends a command with its data; the client's reply
  // after one frame, or none when it has not replied.
  static void Send(QZ_NS::BattleClient *c, u32 command, const std::vector<u8> &data = {}) {
    QZ_NS::BtlAdapter *a = QZ_NS::BattleClient_GetAdapter(c);
    QZ_NS::BtlAdapter_SetIdle(a);
    QZ_NS::BtlAdapter_SetCmd(a, command, data.data(), (u32)data.size());
  }
  static bool Replied(QZ_NS::BattleClient *c, std::vector<u8> *reply) {
    QZ_NS::BtlAdapter *a = QZ_NS::BattleClient_GetAdapter(c);
    if (!QZ_NS::BtlAdapter_WaitCmd(a)) return false;
    u32 size = 0;
    const u8 *d = (const u8 *)QZ_NS::BtlAdapter_GetReturnData(a, &size);
    reply->assign(d, d + (d ? size : 0));
    return true;
  }
  std::vector<QZ_NS::BattleClient *> clients_;
};

} // namespace m2test
