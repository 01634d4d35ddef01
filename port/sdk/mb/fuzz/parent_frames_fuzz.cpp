// A parent's frames of any content on a connected child, with its own turns
// and the application's start between them: the state stays a known one,
// the blocks held never pass the total, every frame sent is 8 bytes, and a
// block lands only in the child's memory. The first byte picks the parent's
// send size; then each chunk is a flag byte (bit 0 the child's turn, bit 1
// the start of the download), a 16-bit length and that many frame bytes.
#include <cstdint>
#include <cstring>

#include "mb/fuzz/fake_mp.h"
#include "mb/mb_private.h"
#include "testsupport/fuzz_check.h"

namespace {
void CheckSend(u16 size, u16 dest) { QZ_FUZZ_CHECK(size == 8 && dest == 1); }

alignas(32) u8 work[MB_CHILD_SYSTEM_BUF_SIZE + MB_SYSTEM_BUF_SIZE];
u8 frame[2048];

void OnChild(u32 state, void *) { QZ_FUZZ_CHECK(state >= 1 && state <= 19 && state != 13); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  mbfuzz::FakeMp(CheckSend);
  if (size < 1) return 0;
  static const MbUserInfo owner{};
  if (mbc) MBi_CommChildCallback(MB_EV_ENDED, nullptr);
  QZ_FUZZ_CHECK(MB_Init(work, &owner, 0, 1, 0) == 0);
  MBi_PrepareChild();
  MB_CommSetChildStateCallback(OnChild);
  MbBeaconRecvStatus *s = MB_GetBeaconRecvStatus();
  u8 *desc = s->entries[0].desc;
  wm_set<u16>(desc, WM_BSS_GINFO + WM_GI_PARENT_MAX, (u16)(228 + data[0] % 283));
  wm_set<u16>(desc, WM_BSS_GINFO + WM_GI_CHILD_MAX, 8);
  s->inUse = s->valid = 1;
  MB_CommDownloadRequest(0);
  MBi_CommChildCallback(MB_EV_CONNECTED_TO_PARENT, nullptr);
  p_mbi_param->mpStarted = 1;
  p_mbi_param->connected = 1;
  const MbChildWork *c = (const MbChildWork *)mbc;
  for (size_t at = 1; at + 3 <= size && mbc;) {
    const u8 flags = data[at];
    u32 length = (u32)(data[at + 1] | data[at + 2] << 8) % sizeof frame;
    at += 3;
    if (length > size - at) length = (u32)(size - at);
    std::memcpy(frame, data + at, length);
    at += length;
    alignas(8) u8 rec[WM_PORT_NOTICE_SIZE] = {};
    wm_set<u16>(rec, WM_PN_STATE, WM_STATECODE_PORT_RECV);
    wm_set<const void *>(rec, WM_PN_DATA, frame);
    wm_set<u16>(rec, WM_PN_LENGTH, (u16)length);
    MBi_ChildPortCallback(rec);
    if (!p_mbi_param->started && c->state == 0) break;  // ended
    if (flags & 2) MB_CommStartDownload();
    if (flags & 1) {
      p_mbi_param->sendBusy = 0;
      MBi_CommChildCallback(MB_EV_SEND_READY, nullptr);
    }
    QZ_FUZZ_CHECK(c->gotBlocks <= c->totalBlocks);
    QZ_FUZZ_CHECK(MB_GetChildProgressPercentage() <= 100);
  }
  return 0;
}
