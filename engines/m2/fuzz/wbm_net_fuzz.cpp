// Fuzz entry of the match network layer's partner commands: the input is a
// run of commands (command u16, sender taken modulo 8, length u16, payload,
// cut where the input ends), each handed to its row of the layer's table as
// the network layer does, through the own handle, with the local wireless
// layer up and a new game's data. After each, what the flows take is taken
// and used as they use it.
#include <cstdint>
#include <cstring>

#include "card/card.h"
#include "m2_fuzz.h"
#include "net_test_table.h"
#include "m2/game_data.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/vsk.h"
#include "m2/wifibattlematch_net.h"
#include "m2/wifibattlematch_sys.h"

using namespace QZ_NS;

namespace {

void NetUp() {
  QJL_NetInitData init = m2kit::NetTestInit(92, 192);
  init.baseHeap = 0;  // the entry's one large heap
  QJL_NetInit(&init, nullptr, nullptr);
}

void NetDown() {
  QJL_NetExit(nullptr);
  for (u32 f = 0; f < 120 && !QJL_NetIsEnded(); f++) QJL_NetMainWhileWaiting();
}

// The team as the team list reads it.
void UseParty(VoskParty *party) {
  const u32 count = VoskParty_GetVskCount(party);
  for (u32 i = 0; i < count && i < PARTY_SLOTS; i++) VoskParty_GetParam(VoskParty_GetVsk(party, i), 5, nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  m2fuzz::ScratchArchive();
  m2fuzz::NetBase();
  m2fuzz::GameFrame();
  QJL_HeapCreateChild(0, 7, 0x27000);  // the save's initialisers' heap
  m2fuzz::CardAsStarted();
  m2fuzz::UntilStopped([&] {
    mainBackupSystemInit(0, nullptr, nullptr);
    SaveControl_Create(0);
    GameData *gd = GameData_Create(0);
    NetUp();
    void *own = NetHandle_GetOwn();
    static WifiBattleMatchNetRecord record;
    record = WifiBattleMatchNetRecord{};
    WifiBattleMatchNet *net = WifiBattleMatchNet_Create(&record, gd, nullptr, 0);
    if (size > 0) WifiBattleMatchNet_SetGuest(net, data[0] & 1);
    const NetCommandRow *table = WifiBattleMatchNet_CommandTable();
    m2fuzz::ForEachCommand(data, size, 1, [&](u32 command, s32 sender, const uint8_t *payload, u32 length) {
      if (command < WBM_NET_CMD_BASE || command >= WBM_NET_CMD_BASE + WBM_NET_CMDS) return;
      const NetCommandRow &row = table[command - WBM_NET_CMD_BASE];
      static u8 scratch[0x10000];
      void *into = scratch;
      if (row.getBuffer) {
        into = row.getBuffer(sender, net, (s32)length);
        if (!into) return;
      }
      std::memcpy(into, payload, length);
      row.recv(sender, (s32)length, into, net, own);

      WifiBattleMatchLinkPlayer *player = nullptr;
      if (WifiBattleMatchNet_TakePlayerInfo(net, &player)) {
        VoskParty party;
        std::memcpy(&party, player->party, sizeof party);
        UseParty(&party);
      }
      VoskParty team;
      if (WifiBattleMatchNet_TakeParty(net, &team)) UseParty(&team);
      u32 value;
      WifiBattleMatchNet_TakeValue4(net, &value);
      s32 reportValue;
      WifiBattleMatchNet_TakeReportValue(net, &reportValue);
      WifiBattleMatchNet_TakeCmd2402(net);
      WifiBattleMatchNet_TakePerson(net);
    });
    WifiBattleMatchNet_Delete(net);
    NetDown();
    GameData_Free(gd);
    SaveControl_Free();
  });
  return 0;
}
