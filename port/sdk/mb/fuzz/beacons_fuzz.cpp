// Parents' beacons of any content on the receiver, aged between them: the
// bit sets stay consistent and a rebuilt offer never reaches past its
// record. Each chunk is a flag byte (bit 0 seals the checksum, bit 1 ages
// the list after it, bits 4..7 the parent's address) and a 112-byte payload.
#include <cstdint>
#include <cstring>

#include "mb/mb_private.h"
#include "testsupport/fuzz_check.h"

namespace {
u32 calls;
void OnRecv(u32 type, MbRecvEntry *entry, u32 index) {
  QZ_FUZZ_CHECK(type >= 1 && type <= 5);
  QZ_FUZZ_CHECK(type == 4 ? entry == nullptr : index < MB_RECV_ENTRIES);
  calls++;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  MB_InitRecvGameInfoStatus();
  MBi_SetScanLockFunc(nullptr, nullptr);
  alignas(8) u8 desc[WM_BSS_DESC_SIZE];
  for (size_t at = 0; at + 1 + MB_BEACON_SIZE <= size; at += 1 + MB_BEACON_SIZE) {
    const u8 flags = data[at];
    std::memset(desc, 0, sizeof desc);
    desc[WM_BSS_BSSID] = (u8)(flags >> 4);
    wm_set<u16>(desc, WM_BSS_GINFO + WM_GI_MAGIC, 1);
    desc[WM_BSS_GINFO + WM_GI_ATTR] = 0x0B;
    u8 *p = desc + WM_BSS_GINFO + WM_GI_USER;
    std::memcpy(p, data + at + 1, MB_BEACON_SIZE);
    if (flags & 1) {
      wm_set<u16>(p, MB_BP_CKSUM, 0);
      wm_set<u16>(p, MB_BP_CKSUM, MBi_calc_cksum(p + MB_BP_CKSUM, MB_BEACON_SIZE - MB_BP_CKSUM));
    }
    MB_RecvGameInfoBeacon(OnRecv, 1, desc);
    if (flags & 2) MB_CountGameInfoLifetime(OnRecv, flags & 4);
    const MbBeaconRecvStatus *s = MB_GetBeaconRecvStatus();
    QZ_FUZZ_CHECK((s->complete & ~s->valid) == 0);
    QZ_FUZZ_CHECK((s->locked & (s->locked - 1)) == 0);
    for (u32 i = 0; i < MB_RECV_ENTRIES; i++) QZ_FUZZ_CHECK(s->entries[i].fullMask < (1u << 9));
  }
  return 0;
}
