// Fuzz entry of the trade-station negotiation's records from the partner:
// the input is a run of records, each a row byte (0-3, taken modulo 4), a
// machine id and the row's payload (request 8, player info 32, greeting 12,
// avenue person 196 bytes; a short last one is cut). Each goes through its
// receipt as the network layer hands it over, with the local wireless layer
// up for the own handle and a new game's data.
#include <cstdint>
#include <cstring>

#include "card/card.h"
#include "m2_fuzz.h"
#include "net_test_table.h"
#include "m2/game_data.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/qxt_nego.h"
#include "m2/save_control.h"
#include "m2/save_data.h"

using namespace QZ_NS;

namespace {

constexpr u32 kSizes[QXTNEGO_CMD_COUNT] = {8, 32, 12, QXTNEGO_PERSON_SIZE};

void NetUp() {
  QJL_NetInitData init = m2kit::NetTestInit(92, 192);
  init.baseHeap = 0;  // the entry's one large heap
  QJL_NetInit(&init, nullptr, nullptr);
}

void NetDown() {
  QJL_NetExit(nullptr);
  for (u32 f = 0; f < 120 && !QJL_NetIsEnded(); f++) QJL_NetMainWhileWaiting();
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
    static QxtNegoParam param;
    static QxtNegoWork work;
    static PlayerInfo peer;
    param = QxtNegoParam{};
    std::memset(&work, 0, sizeof work);
    peer = PlayerInfo{};
    param.gameData = gd;
    param.peerInfo = &peer;
    work.param = &param;
    work.gameData = gd;
    work.saveControl = GameData_GetSaveControl(gd);
    work.heapId = 0;
    for (size_t at = 0; at + 2 <= size;) {
      const u32 row = data[at] % QXTNEGO_CMD_COUNT;
      const s32 netId = (s8)data[at + 1];
      at += 2;
      const u32 n = size - at < kSizes[row] ? (u32)(size - at) : kSizes[row];
      static u8 payload[QXTNEGO_PERSON_SIZE];
      std::memcpy(payload, data + at, n);
      at += n;
      const NetCommandRow &r = sQxtNegoCommands[row];
      void *into = payload;
      if (r.getBuffer) {
        into = r.getBuffer(netId, &work, (s32)n);
        if (!into) continue;  // no place for it: the layer drops it
        std::memcpy(into, payload, n);
      }
      r.recv(netId, (s32)n, into, &work, own);
    }
    NetDown();
    GameData_Free(gd);
    SaveControl_Free();
  });
  return 0;
}
