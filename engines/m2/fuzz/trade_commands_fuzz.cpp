// Fuzz entry of the trade's link commands: the input is a run of commands
// (command u16, sender, length u16, payload) delivered to the trade's rows
// as the layer does, each followed by the frame's reading of what they
// wrote: the side buffers, the arrived creature, the partner's box count
// and offer slots.
#include <cstdint>
#include <cstring>

#include "m2_fuzz.h"
#include "m2/net_command.h"
#include "m2/vsk.h"
#include "m2/voskel_trade.h"

using namespace QZ_NS;

namespace {
volatile u32 gSink;

bool IsSelectCode(u32 c) { return c == 0 || (c >= 1 && c <= 8) || (c >= 10 && c <= 14); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static VoskelTradeWork w;
  static PartyVsk sides[2], recv[3];
  // The partner's offers are copied to the heap.
  m2fuzz::Heaps();
  std::memset(&w, 0, sizeof w);
  for (s32 &slot : w.offerSlots) slot = -1;
  std::memset(sides, 0, sizeof sides);
  std::memset(recv, 0, sizeof recv);
  for (u32 i = 0; i < 2; i++) w.sideVrens[i] = &sides[i];
  for (u32 i = 0; i < 3; i++) w.recvVrens[i] = &recv[i];
  w.tradeMode = TRADE_MODE_IRC;
  m2fuzz::ForEachCommand(data, size, 0, [&](u32 command, s32 sender, const u8 *payload, u32 length) {
    if (command >= VOSKELTRADE_CMD_BASE && command < VOSKELTRADE_CMD_BASE + VOSKELTRADE_CMD_COUNT)
      m2fuzz::DeliverCommand(VoskelTrade_NetCommandTable()[command - VOSKELTRADE_CMD_BASE], &w, sender, payload,
                             length);
    if (w.peerVrenArrived < 0 || w.peerVrenArrived > 2 || w.peerBoxCount > VOSKELTRADE_MAX_BOXES) __builtin_trap();
    for (u8 c : w.selectCode)
      if (!IsSelectCode(c)) __builtin_trap();
    for (u32 i = 0; i < VOSKELTRADE_OFFERS; i++)
      if (w.offerSlots[3 + i] != -1 && w.offerSlots[3 + i] != (s32)i) __builtin_trap();
    if (w.peerVrenArrived) {
      const u8 *b = (const u8 *)w.sideVrens[w.peerVrenArrived - 1];
      u32 sum = 0;
      for (u32 i = 0; i < sizeof(PartyVsk); i++) sum += b[i];
      gSink = gSink + sum;
      w.peerVrenArrived = 0;
    }
  });
  return 0;
}
