// The compatibility checker's agreed score over two fixed profiles (the name
// match bit by bit, both birthdays, the games' records) against a plain sum
// over the same profile bytes as the in-run peer.
#include <benchmark/benchmark.h>

#include <cstring>

#include "m2/irc_compatible.h"

namespace irc_beacon_bench {

using namespace QZ_NS;

struct TwoProfiles {
  CompatibleIrcProfile own, peer;
  u32 date;
  TwoProfiles() {
    std::memset(&own, 0, sizeof own);
    std::memset(&peer, 0, sizeof peer);
    // Full-length names, so the match walks every character's bits.
    const u16 a[] = {'M', 'a', 'r', 'e', 'n', 'k', 'a'};
    const u16 b[] = {'T', 'o', 'b', 'i', 'a', 's', 'z'};
    for (u32 i = 0; i < PLAYER_NAME_CHARS; i++) {
      own.player.name[i] = i < 7 ? a[i] : 0xFFFF;
      peer.player.name[i] = i < 7 ? b[i] : 0xFFFF;
    }
    own.birthMonth = 3, own.birthDay = 21;
    peer.birthMonth = 11, peer.birthDay = 2;
    date = 26u << 24 | 6u << 16 | 14u << 8 | 0;
    own.date = peer.date = date;
  }
};

void CompatScoreOfTwoProfiles(benchmark::State &state) {
  static const TwoProfiles p;
  u32 rhythm = 80;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rhythm);
    u8 score = IrcCompatible_CalcCompatibility(rhythm, 60, 3, 2, &p.own, &p.peer, FALSE, p.date);
    benchmark::DoNotOptimize(score);
  }
  if (IrcCompatible_CalcCompatibility(rhythm, 60, 3, 2, &p.own, &p.peer, FALSE, p.date) > 100)
    state.SkipWithError("the score left its range");
}
BENCHMARK(CompatScoreOfTwoProfiles);

// The peer: every byte of both profiles summed.
void CompatPlainSumOfTheSameBytes(benchmark::State &state) {
  static const TwoProfiles p;
  for (auto _ : state) {
    const u8 *own = (const u8 *)&p.own;
    const u8 *peer = (const u8 *)&p.peer;
    benchmark::DoNotOptimize(own);
    benchmark::DoNotOptimize(peer);
    u32 sum = 0;
    for (u32 i = 0; i < sizeof(CompatibleIrcProfile); i++) sum += own[i] + peer[i];
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(CompatPlainSumOfTheSameBytes);

} // namespace irc_beacon_bench
