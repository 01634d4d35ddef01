// Fuzz entry of the recording inputs a link battle carries: the input is a
// run of records {u8 kind, u8 n, n bytes}. Kind bit 0 set: the bytes are a
// packet from the link, taken by a client. Clear: each byte is an input
// the server records (battler in bits 0-1, the value above), after which
// the server's packets are collected until none is left and handed to a
// mirror client. Whatever the records hold, no packet passes its size or
// writes past its buffer, no stream is written past its end, and the
// mirror's streams equal the server's as far as they were sent.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "f/battle_link_recording.h"
#include "f/battle_commands.h"
#include "f/battle_recording.h"
#include "f/battle_system.h"

using namespace QZ_NS;

namespace {

constexpr u32 kGuard = 16;
constexpr u8 kGuardByte = 0xA7;

void Stop(const char *what) {
  std::fprintf(stderr, "battle_inputs_fuzz: %s\n", what);
  std::abort();
}

struct Machine {
  BattleSystem sys;
  BattleRecording recording;
  BattleSystem *Current() {
    gBattleRecording = &recording;
    return &sys;
  }
};

Machine sServer, sClient, sMirror;

void Reset(Machine *m, bool server) {
  std::memset(&m->sys, 0, sizeof m->sys);
  std::memset(&m->recording, 0, sizeof m->recording);
  m->sys.battleType = BT_LINK;
  m->sys.isServer = server;
}

void CheckCounts(const BattleSystem &sys) {
  for (u32 b = 0; b < BATTLERS_MAX; b++)
    if (sys.recordedCount[b] > RECORDING_STREAM_SIZE || sys.receivedCount[b] > RECORDING_STREAM_SIZE ||
        sys.sentCount[b] > sys.recordedCount[b])
      Stop("a counter past its stream");
}

void SendAll() {
  u8 buffer[BATTLE_INPUT_PACKET_MAX + kGuard];
  for (;;) {
    std::memset(buffer, kGuardByte, sizeof buffer);
    const u32 n = BattleSystem_CollectNewRecordedInputs(sServer.Current(), buffer);
    if (n == 0) return;
    if (n > BATTLE_INPUT_PACKET_MAX) Stop("a packet past its size");
    for (u32 i = BATTLE_INPUT_PACKET_MAX; i < sizeof buffer; i++)
      if (buffer[i] != kGuardByte) Stop("a packet written past its buffer");
    BattleSystem_ReceiveRecordedInputs(sMirror.Current(), n, buffer);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  Reset(&sServer, true), Reset(&sClient, false), Reset(&sMirror, false);
  size_t at = 0;
  while (at + 2 <= size) {
    const u8 kind = data[at];
    const size_t n = data[at + 1] <= size - at - 2 ? data[at + 1] : size - at - 2;
    const u8 *bytes = data + at + 2;
    at += 2 + n;
    if (kind & 1) {
      BattleSystem_ReceiveRecordedInputs(sClient.Current(), (u32)n, bytes);
    } else {
      for (size_t i = 0; i < n; i++) BattleSystem_Record(sServer.Current(), bytes[i] & 3, bytes[i] >> 2);
      SendAll();
    }
  }
  CheckCounts(sServer.sys), CheckCounts(sClient.sys), CheckCounts(sMirror.sys);
  for (u32 b = 0; b < BATTLERS_MAX; b++) {
    if (sMirror.sys.receivedCount[b] != sServer.sys.sentCount[b]) Stop("the mirror missed inputs");
    if (std::memcmp(sMirror.recording.body.streams[b], sServer.recording.body.streams[b], sServer.sys.sentCount[b]))
      Stop("the mirror's stream differs from the server's");
  }
  gBattleRecording = nullptr;
  return 0;
}
