// Fuzz entry of the infrared match's records from other machines: the input
// is a run of records, each a row byte (0-6, taken modulo 7), a machine id
// and the row's payload (mode 4, trainer 32, party 1332, friend token 12,
// MAC 6, order 4, avenue person 196 bytes; a short last one is cut). Each
// goes through its receipt as the network layer hands it over, with the
// local wireless layer up for the own handle and a new game's data.
#include <cstdint>
#include <cstring>

#include "card/card.h"
#include "m2_fuzz.h"
#include "net_test_table.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/irc_match.h"
#include "m2/net_layer.h"
#include "m2/qjl_net.h"
#include "m2/save_control.h"
#include "m2/save_data.h"
#include "m2/vsk.h"

using namespace QZ_NS;

namespace {

constexpr u32 kSizes[IRC_MATCH_COMMANDS] = {4, 32, PARTY_SIZE, 12, 6, 4, 196};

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
    static IrcMatchCall call;
    static IrcMatchScreen screen;
    static IrcBattleMatchWork work;
    call = IrcMatchCall{};
    screen = IrcMatchScreen{};
    work = IrcBattleMatchWork{};
    call.gameData = gd;
    for (VoskParty *&p : call.players) p = VoskParty_Create(0);
    work.param = &call;
    work.screen = &screen;
    work.heapId = 0;
    for (size_t at = 0; at + 2 <= size;) {
      const u32 row = data[at] % IRC_MATCH_COMMANDS;
      const s32 netId = (s8)data[at + 1];
      at += 2;
      const u32 n = size - at < kSizes[row] ? (u32)(size - at) : kSizes[row];
      static u8 payload[PARTY_SIZE];
      std::memcpy(payload, data + at, n);
      at += n;
      const NetCommandRow &r = sIrcBattleMatchCommands[row];
      void *into = payload;
      if (r.getBuffer) {
        into = r.getBuffer(netId, &work, (s32)n);
        if (!into) continue;  // no place for it: the layer drops it
        std::memcpy(into, payload, n);
      }
      r.recv(netId, (s32)n, into, &work, own);
    }
    IrcBattleMatch_LowerMode(IRC_MATCH_SINGLE + (u32)screen.modes[0] % 4, screen.modes[1]);
    NetDown();
    for (VoskParty *p : call.players) QJL_HeapFree(p);
    GameData_Free(gd);
    SaveControl_Free();
  });
  return 0;
}
