// A pumping pass of the battler message channel: four battlers, eight
// frames, a 116-byte command each a frame, delivered, reported done by an
// in-run peer and the done taken, as the battle application pumps it;
// against copying the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_io.h"
#include "f/battle_system.h"
#include "f/battler_data.h"

using namespace QZ_NS;

namespace f_battler_channel_bench {

constexpr u32 kBattlers = 4, kFrames = 8, kPayload = 116;

void ChannelPumping(benchmark::State &state) {
  auto sys = std::make_unique<BattleSystem>();
  auto ctx = std::make_unique<BattleContext>();
  auto records = std::make_unique<BattlerData[]>(kBattlers);
  sys->battleCtx = ctx.get(), sys->maxBattlers = kBattlers, sys->isServer = TRUE;
  for (u32 b = 0; b < kBattlers; b++) records[b].battler = (u8)b, sys->battlers[b] = &records[b];
  u8 payload[kPayload] = {BTLIO_SHOW_VOSKEL};
  for (auto _ : state) {
    for (u32 f = 0; f < kFrames; f++) {
      for (u32 b = 0; b < kBattlers; b++) SendMessage(sys.get(), BTL_MSG_COMMAND, b, payload, kPayload);
      for (u32 b = 0; b < kBattlers; b++) {
        BattleController_TryRecvLocalMessage(sys.get(), 1);
        BattlerData &d = records[b];
        if (d.commandBuffer[0]) {
          BattleController_EmitClearCommand(sys.get(), b, d.commandBuffer[0]);
          d.commandBuffer[0] = 0;
        }
        BattleController_TryRecvLocalMessage(sys.get(), 0);
      }
    }
    if (!BattleIO_QueueIsEmpty(ctx.get())) return state.SkipWithError("a command was left outstanding");
    benchmark::DoNotOptimize(sys->clientReadIndex);
  }
  state.counters["frames"] = kFrames;
}
BENCHMARK(ChannelPumping);

// The same bytes, commands and dones, copied with no channel.
void ChannelBytesCopied(benchmark::State &state) {
  static u8 ring[BATTLE_QUEUE_SIZE], target[kBattlers][BATTLER_COMMAND_BYTES];
  u8 payload[kPayload] = {BTLIO_SHOW_VOSKEL};
  for (auto _ : state) {
    u32 at = 0;
    for (u32 f = 0; f < kFrames; f++)
      for (u32 b = 0; b < kBattlers; b++) {
        if (at + BATTLE_MSG_HEADER + kPayload + 8 > sizeof ring) at = 0;
        std::memcpy(ring + at + BATTLE_MSG_HEADER, payload, kPayload);
        std::memcpy(target[b], ring + at + BATTLE_MSG_HEADER, kPayload);
        std::memcpy(ring + at, payload, 8);
        at += BATTLE_MSG_HEADER + kPayload + 8;
      }
    benchmark::DoNotOptimize(target);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(ChannelBytesCopied);

}  // namespace f_battler_channel_bench
