// Fuzz entry of the frames the infrared transmitter hands over: the input is
// a run of frames, each behind its length byte. They go to the infrared link
// and device as received, once with the link down and once after a
// handshake with the link's and the packet's checks made right (so the
// device's instance, service and sequence checks are reached); the device
// answers every turn it gets.
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "m1_fuzz.h"
#include "host/frame_hooks.h"
#include "m1/irc_link.h"
#include "m1/main.h"
#include "m1/net_irc.h"
#include "m1/std.h"

using namespace QZ_NS;

namespace {
bool gActive;
std::deque<std::vector<u8>> gFrames;
volatile u32 gSink;

s32 Take(u32 netId, const void *data, u32 size) {
  const u8 *p = (const u8 *)data;
  u32 sum = gSink;
  for (u32 i = 0; i < size; i++) sum += p[i] + netId;
  gSink = sum;
  return (s32)(sum & 1);  // refusals too
}

void Fix16(std::vector<u8> &f, size_t at, u16 v) {
  f[at] = (u8)v;
  f[at + 1] = (u8)(v >> 8);
}

void Step() {
  NetIrc_Update();
  if (NetIrc_CanSend()) {
    const u8 data[4] = {1, 2, 3, 4};
    NetIrc_Send(data, sizeof data, NETIRC_CMD_DATA);
  }
  NetIrc_SendPending();
}
} // namespace

extern "C" {
OSTick __real__Z12PORT_GetTickv(void);
OSTick __wrap__Z12PORT_GetTickv(void) { return gActive ? 1000 : __real__Z12PORT_GetTickv(); }
s32 __real__ZN3kmv17IrcLinkHw_ReceiveEPh(u8 *buffer);
s32 __wrap__ZN3kmv17IrcLinkHw_ReceiveEPh(u8 *buffer) {
  if (!gActive) return __real__ZN3kmv17IrcLinkHw_ReceiveEPh(buffer);
  if (gFrames.empty()) return 0;
  const std::vector<u8> f = gFrames.front();
  gFrames.pop_front();
  // The transmitter fills at most the link's frame buffer.
  if (!f.empty()) std::memcpy(buffer, f.data(), f.size() < IRCLINK_FRAME_MAX ? f.size() : (size_t)IRCLINK_FRAME_MAX);
  return (s32)f.size();
}
void __real__ZN3kmv14IrcLinkHw_SendEPKvj(const void *, u32);
void __wrap__ZN3kmv14IrcLinkHw_SendEPKvj(const void *bytes, u32 count) {
  if (!gActive) __real__ZN3kmv14IrcLinkHw_SendEPKvj(bytes, count);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static QJL_FrameWork work;
  static bool made;
  if (!made) {
    m1fuzz::Heaps();
    initTableArea(0);  // the CRC table
    sWork = &work;
    QJL_RandomInit();
    made = true;
  }
  std::vector<std::vector<u8>> frames;
  for (size_t at = 0; at < size && frames.size() < 64;) {
    const size_t n = data[at++];
    const size_t take = n < size - at ? n : size - at;
    frames.emplace_back(data + at, data + at + take);
    at += take;
  }
  gActive = true;
  for (int pass = 0; pass < 2; pass++) {
    gFrames.clear();
    NetIrc_Init(0xFFFF, 12);
    NetIrc_SetInitialized();
    NetIrc_SetRecvCallback(Take);
    if (pass == 1) {
      IrcLink_Ping();
      gFrames.push_back({IRCLINK_ANSWER, 3, 0x83, 0xFA});  // checksum 64131
      IrcLink_Poll();
      NetIrc_StartLink();
    }
    for (std::vector<u8> f : frames) {
      if (pass == 1 && f.size() >= IRCLINK_HEADER) {
        f[1] = 3;
        if (f.size() >= (size_t)IRCLINK_HEADER + NETIRC_HEADER) {
          f[0] = f[IRCLINK_HEADER + 2];
          Fix16(f, IRCLINK_HEADER, getCRC16(f.data() + IRCLINK_HEADER + 2, (u32)f.size() - IRCLINK_HEADER - 2));
        }
        Fix16(f, 2, IrcLink_Checksum(f.data(), (u32)f.size()));
      }
      gFrames.push_back(f);
      Step();
    }
    NetIrc_Exit();
  }
  gActive = false;
  return 0;
}
