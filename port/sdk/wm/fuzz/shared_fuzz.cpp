// Data sharing fed by peers: a parent or a child with any group and data
// length takes packets, send results and children joining and leaving in
// any order, steps, and asks for every member's block. A block given is
// always inside the 512-byte set it was asked of. Sends are taken here and
// never reach the radio side.
//
// Input: own AID (low 4 bits, 0 the parent), port, double mode (bit 0),
// data length, u16 AID bitmap; then events, each a byte (modulo 4):
//   0 a step; 1 C the result C of the oldest send; 2 A L ... a packet of L
//   bytes (as many as are left) from AID A; 3 X child X (low 4 bits) joins,
//   or leaves when bit 4 is set. Four steps end every input.
#include <cstdint>
#include <cstring>
#include <deque>

#include "testsupport/fuzz_check.h"
#include "wm/wm.h"
#include "wm/wm_private.h"

namespace {

struct Sent {
  WMCallbackFunc cb;
  void *arg;
  u16 port;
};
std::deque<Sent> sent;

alignas(32) u8 work[WM_SYSTEM_BUF_SIZE];
alignas(4) u8 ds[WM_DS_INFO_SIZE];
alignas(4) u8 recv[WM_DS_SET_SIZE];

void Notice(u16 port, u16 state, u16 aid, const u8 *data, u16 length, u16 seq) {
  void *arg = nullptr;
  WMCallbackFunc cb = WMi_PortCallback(port, &arg);
  if (!cb) return;
  alignas(8) u8 n[WM_PORT_NOTICE_SIZE] = {};
  wm_set<u16>(n, 0, WM_APIID_PORT_RECV);
  wm_set<u16>(n, WM_PN_STATE, state);
  wm_set<u16>(n, WM_PN_PORT, port);
  wm_set<const void *>(n, WM_PN_DATA, data);
  wm_set<u16>(n, WM_PN_LENGTH, length);
  wm_set<u16>(n, WM_PN_AID, aid);
  wm_set<u16>(n, WM_PN_SEQ, seq);
  wm_set<void *>(n, WM_PN_ARG, arg);
  cb(n);
}

void Step() {
  static const u8 mine[256] = {'m', 'i', 'n', 'e'};
  WM_StepDataSharing(ds, mine, recv);
  const u32 dlen = wm_get<u16>(ds, 2064);
  for (u16 aid = 0; aid < 16; aid++) {
    const u8 *p = (const u8 *)WM_GetSharedDataAddress(ds, recv, aid);
    QZ_FUZZ_CHECK(!p || (p >= recv + 4 && p + dlen <= recv + WM_DS_SET_SIZE));
  }
}

}  // namespace

extern "C" {
u16 __wrap_WM_SetMPDataToPortEx(WMCallbackFunc cb, void *arg, const void *, u16, u16, u16 port, u16) {
  if (sent.size() < 64) sent.push_back({cb, arg, port});
  return WM_ERRCODE_OPERATING;
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const bool once = WM_Init(work, 0) == WM_ERRCODE_SUCCESS;
  QZ_FUZZ_CHECK(once);
  if (size < 6 || size > 4096) return 0;
  const u16 aid = data[0] & 15, port = data[1] & 15, dlen = data[3];
  u16 bitmap;
  std::memcpy(&bitmap, data + 4, 2);
  sent.clear();
  std::memset(recv, 0, sizeof recv);
  u8 *st = (u8 *)WMi_GetStatusAddress();
  wm_set<u16>(st, WM_ST_STATE, aid ? WM_STATE_MP_CHILD : WM_STATE_MP_PARENT);
  wm_set<u16>(work, 668, aid);
  wm_set<u32>(work, 664, aid ? 1u : (u32)(bitmap & ~1u));
  if (WM_StartDataSharing(ds, port, bitmap, dlen, data[2] & 1) == WM_ERRCODE_SUCCESS) {
    size_t at = 6;
    auto next = [&]() -> u8 { return at < size ? data[at++] : 0; };
    u16 seq = 0;
    while (at < size) {
      switch (next() % 4) {
        case 0: Step(); break;
        case 1: {
          const u8 code = next();
          if (sent.empty()) break;
          const Sent s = sent.front();
          sent.pop_front();
          alignas(8) u8 r[WM_RESULT_SIZE] = {};
          wm_set<u16>(r, 0, WM_APIID_SET_MP_DATA);
          wm_set<u16>(r, 2, code % 3 == 0 ? (u16)WM_ERRCODE_SUCCESS : code % 3 == 1 ? (u16)WM_ERRCODE_SEND_QUEUE_FULL : (u16)code);
          wm_set<u16>(r, WM_PS_PORT, s.port);
          wm_set<u16>(r, WM_PS_SEQ, (u16)(seq++ << 1));
          wm_set<void *>(r, WM_PS_ARG, s.arg);
          if (s.cb) s.cb(r);
          break;
        }
        case 2: {
          const u16 from = next() & 15;
          size_t n = next();
          if (n > size - at) n = size - at;
          Notice(port, WM_STATECODE_PORT_RECV, from, data + at, (u16)n, (u16)(seq++ << 1));
          at += n;
          break;
        }
        case 3: {
          const u8 x = next();
          Notice(port, x & 16 ? WM_STATECODE_DISCONNECTED : WM_STATECODE_CONNECTED, x & 15, nullptr, 0, 0xFFFF);
          break;
        }
      }
    }
    for (int i = 0; i < 4; i++) Step();
    WM_EndDataSharing(ds);
  }
  wm_set<u16>(st, WM_ST_STATE, WM_STATE_IDLE);
  return 0;
}
