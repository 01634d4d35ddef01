// Children's frames and the application's answers in any order on the
// parent: every state stays a known one, every frame sent stays within the
// send size and goes to children, and a received beacon's user data is read
// only from a volatile multiboot beacon.
#include <cstdint>
#include <cstring>

#include "mb/fuzz/fake_mp.h"
#include "mb/mb_private.h"
#include "mb/tests/mb_fixture.h"
#include "testsupport/fuzz_check.h"

namespace {

void CheckSend(u16 size, u16 dest) {
  QZ_FUZZ_CHECK(size <= 256);
  // Bit 0 would address the parent itself, so it may be set only in the all-ones bitmap.
  QZ_FUZZ_CHECK(dest == 0xFFFF || (dest & 1) == 0);
}

alignas(32) u8 work[MB_SYSTEM_BUF_SIZE];
u8 image[700];
MbCacheList cache;
u32 cacheInfo[4] = {0, 0, 0x1000, 0};
MbGameRegistry reg;

// Runs once per input. mpStarted is set by hand, as no real MP start takes place here.
void Start() {
  static const MbUserInfo owner{};
  QZ_FUZZ_CHECK(MB_Init(work, &owner, 0xABC, 1, 0) == 0);
  QZ_FUZZ_CHECK(MB_StartParentFromIdle(1) == 0);
  p_mbi_param->mpStarted = 1;
  reg.ggid = 0xABC;
  reg.playerLimit = 3;
  QZ_FUZZ_CHECK(MbFixtureSlot(&reg, 600, 0, &cache, cacheInfo, image));
}

void Feed(u16 id, u16 code, u16 state, u16 aid, void *ptr) {
  alignas(8) u8 r[WM_RESULT_SIZE] = {};
  wm_set<u16>(r, 0, id);
  wm_set<u16>(r, 2, code);
  wm_set<u16>(r, id == WM_APIID_START_MP ? 4 : 8, state);
  wm_set<u16>(r, 16, aid);
  // The pointer shares offset 8 with the state of every id but START_MP, so it overwrites that
  // state; the next line puts it back for START_PARENT, whose callers here pass no pointer.
  wm_set<void *>(r, 8, ptr);
  if (id == WM_APIID_START_PARENT) wm_set<u16>(r, 8, state);
  MBi_ParentCallback(r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  mbfuzz::FakeMp(CheckSend);
  Start();
  static u8 buf[1024];
  for (size_t at = 0; at + 10 <= size; at += 10) {
    // A step is ten bytes: operation, aid and eight frame bytes. The aid is not reduced, so values
    // above MB_MAX_CHILD are tried too.
    const u8 op = data[at], aid = data[at + 1];
    const u8 *frame = data + at + 2;
    switch (op % 5) {
    case 0:
      Feed(WM_APIID_START_PARENT, 0, WM_STATECODE_CONNECTED, aid, nullptr);
      break;
    case 1: {
      std::memset(buf, 0, sizeof buf);
      wm_set<u16>(buf, 4, 1);
      wm_set<u16>(buf, 6, 24);
      wm_set<u16>(buf, 10, 1);
      wm_set<u16>(buf, 14, aid);
      std::memcpy(buf + 20, frame, 8);
      Feed(WM_APIID_START_MP, 0, WM_STATECODE_MPEND_IND, 0, buf);
      break;
    }
    case 2:
      // 0 to 3 are the named answers; 4 is one past them.
      MB_CommResponseRequest(aid, frame[0] % 5);
      break;
    case 3:
      Feed(WM_APIID_SET_MP_DATA, frame[0] % 12, 0, 0, nullptr);
      break;
    default: {
      Feed(WM_APIID_START_PARENT, 0, WM_STATECODE_DISCONNECTED, aid, nullptr);
      u8 gi[WM_GI_USER + MB_BEACON_SIZE] = {};
      std::memcpy(gi + WM_GI_ATTR, frame, 1);
      std::memcpy(gi + WM_GI_USER, frame + 1, 7);
      // A pointer may come back only with attribute bit 1 set, and must point into the record
      // passed in.
      if (const u8 *v = MB_GetUserVolatData(gi)) QZ_FUZZ_CHECK(v == gi + WM_GI_USER + MB_BP_USER_VOLAT && (gi[WM_GI_ATTR] & 2));
      break;
    }
    }
    for (u16 a = 1; a <= MB_MAX_CHILD; a++) QZ_FUZZ_CHECK(MB_CommGetParentState(a) <= MB_PST_WAIT_TO_SEND);
    QZ_FUZZ_CHECK(MB_CommGetChildrenNumber() <= MB_MAX_CHILD);
  }
  // Ends the run, since MB_Init reports busy while an earlier one is live and Start requires it to
  // return 0.
  Feed(WM_APIID_END, 0, 0, 0, nullptr);
  return 0;
}
