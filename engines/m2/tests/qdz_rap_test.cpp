// The online data service wrapper offline: a request ends with the client's
// token error and no callback, uploads are held 60 frames, a second request
// is refused; the response readers cut and put right what the service
// sends; and the recording's secure save scrambles its body.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/host_services.h"
#include "xnc/xnc_offline.h"

#include "m2_test.h"
#include "m2/battle_rec.h"
#include "m2/ovl.h"
#include "m2/qdz_rap.h"
#include "m2/random.h"
#include "m2/vosk_net.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

void *Alloc(s32, u32 size, s32) { return std::malloc(size); }
void Free(s32, void *block, u32) { std::free(block); }

int gCalls;
void Count(void *, QdzRapResult *) { gCalls++; }

u16 Get16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
u64 Get64(const u8 *p) {
  u64 v = 0;
  for (int i = 7; i >= 0; i--) v = v << 8 | p[i];
  return v;
}
void Put64(u8 *p, u64 v) {
  for (int i = 0; i < 8; i++) p[i] = (u8)(v >> (8 * i));
}

class QdzRapTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    initTableArea(0);
    QJL_OvlManagerInit(0, 20, 4, 4);
    XNC_InitForProduction(nullptr, 0, Alloc, Free);
    gCalls = 0;
    free_ = QJL_HeapGetFreeSize(0);
    QdzRapInit init{};
    init.profileId = 0x1234;
    init.heap = 0;
    for (auto &cb : init.callbacks) cb = Count;
    ASSERT_TRUE(QdzRap_Init(&rap_, &init));
  }
  void TearDown() override {
    QdzRap_Exit(&rap_);
    EXPECT_FALSE(VOSK_NET_IsThreadRunning());
    EXPECT_EQ(QJL_HeapGetFreeSize(0), free_);
    M2Test::TearDown();
  }
  // Frames, each giving the client's thread its turn, until idle.
  // Passes of a millisecond each: a loaded machine may hold the client's
  // thread back for seconds, and only the bound's end is a failure.
  static constexpr u32 kIdleBound = 30000;
  u32 RunToIdle(u32 limit) {
    u32 n = 0;
    for (; n < limit && !QdzRap_IsIdle(&rap_); n++) {
      QdzRap_Main(&rap_);
      PORT_Sleep(1);
    }
    return n;
  }
  QdzRap rap_;
  u32 free_ = 0;
};

TEST_F(QdzRapTest, OfflineARequestEndsWithTheClientsErrorAndNoCallback) {
  EXPECT_EQ(rap_.auth[4], 23);
  EXPECT_EQ(rap_.auth[5], 2);
  ASSERT_TRUE(QdzRap_SendBattleVideoDownload(&rap_, 77));
  EXPECT_FALSE(QdzRap_SendBattleVideoFavorite(&rap_, 78)) << "one request at a time";
  EXPECT_EQ(rap_.pending, VOSK_NET_CODE_BATTLE_GET);
  EXPECT_LT(RunToIdle(kIdleBound), kIdleBound);
  QdzRapResult *r = nullptr;
  EXPECT_EQ(QdzRap_GetResult(&rap_, &r), 1u);
  EXPECT_EQ(r->kind, 0u);
  EXPECT_EQ(r->code, 0u);
  EXPECT_EQ(r->detail, (u32)VOSK_NET_ERR_TOKEN);
  EXPECT_EQ(gCalls, 0) << "a client failure calls no completion";
  // The next request reads its own failure, not the last one's.
  QdzRap_ClearResult(&rap_);
  ASSERT_TRUE(QdzRap_SendBattleVideoList2(&rap_));
  EXPECT_LT(RunToIdle(kIdleBound), kIdleBound);
  EXPECT_EQ(QdzRap_GetResult(&rap_, &r), 1u);
  EXPECT_EQ(r->detail, (u32)VOSK_NET_ERR_TOKEN);
}

TEST_F(QdzRapTest, AnUploadIsHeldSixtyFramesBeforeTheClientIsAsked) {
  u8 profile[QDZRAP_PROFILE] = {1}, shot[QDZRAP_SHOT] = {2};
  ASSERT_TRUE(QdzRap_SendMusicalShotUpload(&rap_, profile, shot));
  for (u32 f = 0; f < QDZRAP_SEND_DELAY; f++) {
    QdzRap_Main(&rap_);
    ASSERT_EQ(rap_.pending, VOSK_NET_CODE_MUSICAL_REGIST) << f;
    ASSERT_EQ(VOSK_NET_QDZ_GetStatus(), VOSK_NET_STATUS_READY) << f;
  }
  QdzRap_Main(&rap_);
  // Asked now: its thread may already have failed offline.
  EXPECT_NE(VOSK_NET_QDZ_GetStatus(), VOSK_NET_STATUS_READY);
  EXPECT_EQ(std::memcmp(rap_.params, profile, sizeof profile), 0);
  RunToIdle(kIdleBound);
  EXPECT_TRUE(QdzRap_IsIdle(&rap_));
}

// A response as the client hands it: request code, result, data.
std::vector<u8> Response(u32 code, u32 entries, u32 entrySize) {
  std::vector<u8> r(4 + entries * entrySize, 0);
  r[0] = (u8)code;
  r[1] = (u8)(code >> 8);
  return r;
}

TEST_F(QdzRapTest, ListsAreCutToTheCallersRoomAndNumbersPutRight) {
  std::vector<u8> r = Response(VOSK_NET_CODE_BATTLE_SEARCH, 5, QDZRAP_VIDEO_ENTRY);
  for (u32 i = 0; i < 5; i++) {
    u8 *e = r.data() + 4 + QDZRAP_VIDEO_ENTRY * i;
    Put64(e + 4, 1000 + i);
    Put64(e + 12 + 184, i == 1 ? 999 : 1000 + i);  // entry 1 carries a stale number
  }
  u8 array[3][QDZRAP_VIDEO_COPY];
  std::memset(array, 0xEE, sizeof array);
  EXPECT_EQ(QdzRapResponse_ReadBattleVideoList(r.data(), (s32)r.size(), array, 3), 3u);
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(Get64(array[i] + 184), 1000u + i) << i;
  EXPECT_EQ(Get16(array[1] + 192), getCRC16(array[1] + 128, 56)) << "the header checksum follows the number";
  EXPECT_EQ(Get16(array[0] + 192), 0u) << "a right number is left as it came";
  // A size that holds part of an entry counts whole entries only.
  EXPECT_EQ(QdzRapResponse_ReadBattleVideoList(r.data(), 4 + QDZRAP_VIDEO_ENTRY + 10, array, 3), 1u);

  std::vector<u8> m = Response(VOSK_NET_CODE_MUSICAL_GET, 2, QDZRAP_MUSICAL_ENTRY);
  const void *shots[4];
  EXPECT_EQ(QdzRapResponse_ReadMusicalShots(m.data(), (s32)m.size(), shots, 4), 2u);
  EXPECT_EQ(shots[1], m.data() + 4 + QDZRAP_MUSICAL_ENTRY + 12);
  EXPECT_EQ(shots[2], nullptr);
  EXPECT_EQ(QdzRapResponse_ReadMusicalShots(m.data(), (s32)m.size(), shots, 1), 1u);

  std::vector<u8> v = Response(VOSK_NET_CODE_BATTLE_GET, 1, 12 + BATTLE_REC_SIZE);
  Put64(v.data() + 8, 4242);
  void *video = nullptr;
  EXPECT_EQ(QdzRapResponse_ReadBattleVideo(v.data(), (s32)v.size(), &video), 4242u);
  ASSERT_EQ(video, v.data() + 16);
  EXPECT_EQ(Get64((u8 *)video + 184), 4242u);
  EXPECT_EQ(QdzRapResponse_ReadBattleVideo(v.data(), (s32)v.size() - 1, &video), 0u);
  EXPECT_EQ(video, nullptr) << "a short recording is none";
}

TEST_F(QdzRapTest, TheSecureSaveMarksTheHeaderAndScramblesTheBody) {
  BattleRec_Init(0);
  u8 *rec = (u8 *)BattleRecOv_GetVideo();
  for (u32 i = 0; i < 6108; i++) rec[196 + i] = (u8)(i * 13);
  BattleRec_UpdateBodyCRC(rec + 196);
  std::vector<u8> body(rec + 196, rec + 196 + 6108);
  u16 step = 0, progress = 0;
  EXPECT_EQ(BattleRecOv_SaveSecureVideo(nullptr, 1, &step, &progress, 0), 0u);
  EXPECT_EQ(step, 1);
  EXPECT_EQ(rec[170], 1);
  EXPECT_EQ(Get16(rec + 168), 0xE281);
  EXPECT_EQ(Get16(rec + 192), getCRC16(rec + 128, 56));
  EXPECT_NE(std::memcmp(rec + 196, body.data(), body.size()), 0);
  BattleRecOv_EncryptBody();  // the same both ways
  EXPECT_EQ(std::memcmp(rec + 196, body.data(), body.size()), 0);
  freeVSPlayerBlkClearPtr();
}

} // namespace
