// The online request wrapper without a network: the URLs from the game's
// formats, the token's bounds, the post header, the validation answer's
// readers, the profile and the offline signature check.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/asset.h"
#include "kit_online.h"
#include "m2_test.h"
#include "m2/event_wifi.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/qhttp_rap.h"

namespace qhttp_rap_test {

using namespace QZ_NS;
using m2test::M2Test;

constexpr HeapID kHeap = 7;

// A token record with room past its own field, as a library might leave it.
struct LongToken {
  // First in the struct, so &token_.record is the address that Rap hands to the wrapper. A text
  // longer than the record's own field runs on into beyond instead of into other memory.
  ServiceTokenResult record;
  char beyond[256];
};

// The wrapper keeps a pointer to token_.record, not a copy of the text. A test may therefore
// create it first and change the token afterwards, as the post header test does, and token_ has to
// outlive each wrapper.
class QHttpRapTest : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    std::memset(&token_, 0, sizeof token_);
  }
  // Clears the whole record, spare bytes included, before copying. The copy brings no end mark of
  // its own, so the zeros left behind the text are what ends it.
  void Token(const std::string &text) {
    std::memset(&token_, 0, sizeof token_);
    std::memcpy(token_.record.token, text.data(), text.size());
  }
  // Overwrites a URL format where it lies in the game's loaded data, so the next QHttpRap_BuildUrl
  // reads the new text. The table is zeroed first, which ends a shorter text. A text of the
  // table's size or more is cut to that size and leaves no zero at all.
  static void Format(const char *table, const std::string &text) {
    u32 size = 0;
    char *p = (char *)PORT_AssetTestFind(QZ_GAME_CODE, table, &size);
    ASSERT_NE(p, nullptr);
    std::memset(p, 0, size);
    std::memcpy(p, text.data(), std::min<size_t>(text.size(), size));
  }
  QHttpRap *Rap(u32 profileId = 1234567) { return QHttpRap_Create(kHeap, profileId, &token_.record); }
  LongToken token_;
};

// Each call has its own answer for a missing wrapper. Poll gives -1 here, while an existing
// wrapper with nothing started gives 0, so a caller can tell the two apart.
TEST_F(QHttpRapTest, ANullWrapperDoesNothing) {
  EXPECT_FALSE(QHttpRap_SendRequest(0, nullptr));
  EXPECT_FALSE(QHttpRap_SendRequestWithId(10, 5, nullptr));
  EXPECT_FALSE(QHttpRap_SendValidate(nullptr));
  EXPECT_EQ(QHttpRap_StartRequest(nullptr), 1);
  EXPECT_EQ(QHttpRap_Poll(nullptr), -1);
  EXPECT_EQ(QHttpRap_GetStatus(nullptr), 0);
  EXPECT_EQ(QHttpRap_GetAnswer(nullptr), nullptr);
  EXPECT_EQ(QHttpRap_GetConnection(nullptr), 0u);
  QHttpRap_EndRequest(nullptr);
  QHttpRap_Destroy(nullptr);
}

TEST_F(QHttpRapTest, AFreshWrapperAnswersIntoItsOwnBufferAndPollsNothing) {
  // Taken before the wrapper exists, so the comparison at the end covers the wrapper and the post
  // buffer together.
  const u16 before = QJL_HeapGetAllocationCount(kHeap);
  QHttpRap *rap = Rap();
  EXPECT_EQ(QHttpRap_GetAnswer(rap), rap->ownAnswer);
  EXPECT_EQ(rap->answerSize, 1024u);
  u8 mine[64];
  QHttpRap_SetAnswerBuffer(rap, mine, sizeof mine);
  EXPECT_EQ(QHttpRap_GetAnswer(rap), mine);
  QHttpRap_ResetAnswerBuffer(rap);
  EXPECT_EQ(QHttpRap_GetAnswer(rap), rap->ownAnswer);
  EXPECT_EQ(QHttpRap_Poll(rap), 0);
  // Ending a request that was never started must leave the wrapper idle: the next poll is 0 again,
  // not an error.
  QHttpRap_EndRequest(rap);
  EXPECT_EQ(QHttpRap_Poll(rap), 0);
  // The post buffer is left open on purpose. Destroy has to release it, or the allocation count
  // stays one too high.
  QHttpRap_BeginPost(rap, kHeap, 16, 2);
  QHttpRap_Destroy(rap);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kHeap), before);
}

TEST_F(QHttpRapTest, EveryRowFillsItsFormatInOrder) {
  Token("TOK");
  // The profile id is above 2147483647, so a signed conversion would print it as -294967296. The
  // expected text below holds 4000000000.
  QHttpRap *rap = Rap(4000000000u);
  for (u32 i = 0; i < QHTTPRAP_REQUESTS; i++) {
    if (i == QHTTPRAP_REQUEST_VALIDATE) continue;
    SCOPED_TRACE(i);
    ASSERT_TRUE(QHttpRap_BuildUrl(rap, i, rap->profileId));
    std::string want = m2kit::kKitUrlFormats[i].format;
    auto fill = [&](const char *conv, const std::string &value) {
      // Replaces the leftmost conversion still left, so the three %d calls fill 23, 2 and 1 from
      // left to right. If a format lacks the conversion, find gives npos and replace throws, which
      // fails the test.
      want.replace(want.find(conv), 2, value);
    };
    // The token-only row has a single %s. Looking for the four numbers in it would throw.
    if (i != QHTTPRAP_REQUEST_TOKEN_ONLY) {
      fill("%u", "4000000000");
      fill("%d", "23");
      fill("%d", "2");
      fill("%d", "1");
    }
    fill("%s", "TOK");
    EXPECT_EQ(std::string(rap->url), want);
  }
  QHttpRap_Destroy(rap);
}

TEST_F(QHttpRapTest, HostileFormatsAreWrittenLiterallyAndCut) {
  Token("T");
  QHttpRap *rap = Rap(9);
  struct Case {
    const char *format;
    const char *url;
  } cases[] = {
      // five conversions, the values in their order
      {"%u/%d/%d/%d/%s", "9/23/2/1/T"},
      // a sixth, a kind out of order and conversions the values never take
      {"%u/%d/%d/%d/%s/%s", "9/23/2/1/T/%s"},
      {"%s%u%n%x%p%%", "%s9%n%x%p%"},
      {"end%", "end%"},
  };
  // In the third case the leading %s stays as text because the value due next is the profile id,
  // which %u then takes as 9. The token never finds its %s after that. %% gives one percent sign,
  // and a lone % at the end is copied.
  for (const Case &c : cases) {
    SCOPED_TRACE(c.format);
    Format("qhttp_rap_sUrlSavedataUpload", c.format);
    ASSERT_TRUE(QHttpRap_BuildUrl(rap, 3, 9));
    EXPECT_STREQ(rap->url, c.url);
  }
  // The longest token behind a full format gives 399 characters and the end.
  Token(std::string(QHTTPRAP_TOKEN_MAX, 'k'));
  Format("qhttp_rap_sUrlSavedataDownloadFinish", std::string(100, 'x') + "%u%d%d%d%s");
  ASSERT_TRUE(QHttpRap_BuildUrl(rap, 8, 9));
  // Uncut, the text would be 100 + 5 + 301 = 406 characters: the x's, the digits 92321 and the
  // longest token. The URL stops at 399, so its end mark is the 400th byte.
  EXPECT_EQ(std::strlen(rap->url), 399u);
  EXPECT_EQ(std::string(rap->url).substr(100, 5), "92321");
  // A format that fills its whole table is still ended inside it.
  Format("qhttp_rap_sUrlAccountCreateData", std::string(68, 'y'));
  // The table now has no zero byte, so the builder has to stop by the table's size. Of the 68
  // characters written, 67 come out.
  ASSERT_TRUE(QHttpRap_BuildUrl(rap, 4, 9));
  EXPECT_EQ(std::strlen(rap->url), 67u);
  QHttpRap_Destroy(rap);
}

TEST_F(QHttpRapTest, ATokenLongerThanThePostRoomRefusesTheRequest) {
  QHttpRap *rap = Rap();
  // 302 is one more than the longest token accepted. The post header test shows that limit: a
  // token of QHTTPRAP_TOKEN_MAX characters has its end mark at byte 301.
  for (size_t length : {302u, 400u}) {
    SCOPED_TRACE(length);
    std::memset(&token_, 0, sizeof token_);
    std::memset(token_.record.token, 'a', length);
    // Refused before the library starts (its calls would stop the program).
    EXPECT_FALSE(QHttpRap_SendRequest(0, rap));
    EXPECT_FALSE(QHttpRap_SendRequestWithId(10, 77, rap));
    // The refusal comes before the URL is built, so nothing of the long token reaches rap->url.
    EXPECT_STREQ(rap->url, "");
    // A refused BeginPost leaves no buffer. AddPostData must then drop its data, since there is
    // nothing to write to, and keep the length at 0.
    QHttpRap_BeginPost(rap, kHeap, 8, 1);
    EXPECT_EQ(rap->postBuffer, nullptr);
    const u8 data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    QHttpRap_AddPostData(rap, data, sizeof data);
    EXPECT_EQ(rap->postLength, 0u);
    EXPECT_FALSE(QHttpRap_SendValidate(rap));
  }
  // A wrapper can be created without a token record. It is refused at sending in the same way, not
  // at creation.
  QHttpRap *none = QHttpRap_Create(kHeap, 1, nullptr);
  EXPECT_FALSE(QHttpRap_SendRequest(0, none));
  QHttpRap_Destroy(none);
  QHttpRap_Destroy(rap);
}

TEST_F(QHttpRapTest, ThePostHeaderLeadsTheBody) {
  QHttpRap *rap = Rap();
  // The longest token and the declared payload fill the buffer exactly.
  Token(std::string(QHTTPRAP_TOKEN_MAX, 'z'));
  std::vector<u8> payload(100);
  for (size_t i = 0; i < payload.size(); i++) payload[i] = (u8)i;
  QHttpRap_BeginPost(rap, kHeap, (u32)payload.size(), 0x1234);
  ASSERT_NE(rap->postBuffer, nullptr);
  EXPECT_EQ((uintptr_t)rap->postBuffer % 32, 0u);
  // The payload goes in as two pieces, 60 and 40 bytes, which together make the 100 declared to
  // BeginPost. The second must land right behind the first for the comparison below to hold.
  QHttpRap_AddPostData(rap, payload.data(), 60);
  QHttpRap_AddPostData(rap, payload.data() + 60, 40);
  EXPECT_EQ(rap->postLength, payload.size() + QHTTPRAP_POST_EXTRA);
  // The token takes bytes 0 to 300 and its end mark byte 301. The type follows with its high byte
  // first, 0x12 then 0x34, and the payload starts at 304.
  EXPECT_EQ(rap->postBuffer[301], 0);
  EXPECT_EQ(rap->postBuffer[302], 0x12);
  EXPECT_EQ(rap->postBuffer[303], 0x34);
  EXPECT_EQ(std::memcmp(rap->postBuffer + 304, payload.data(), payload.size()), 0);
  // An empty token with type 4 (the type kept to 16 bits).
  Token("");
  for (u32 type : {4u, 0x10004u}) {
    // BeginPost runs again while an earlier buffer is still held and starts a new header. With an
    // empty token that is one end mark and two type bytes, 3 in all, and 0x10004 is cut to 4.
    QHttpRap_BeginPost(rap, kHeap, 0, type);
    ASSERT_EQ(rap->postLength, 3u);
    EXPECT_EQ(std::vector<u8>(rap->postBuffer, rap->postBuffer + 3), (std::vector<u8>{0, 0, 4}));
  }
  // Clears the pointer and the length together, so Destroy has no post buffer left to release.
  QHttpRap_FreePostData(rap);
  EXPECT_EQ(rap->postBuffer, nullptr);
  EXPECT_EQ(rap->postLength, 0u);
  QHttpRap_Destroy(rap);
}

TEST_F(QHttpRapTest, TheValidationAnswerReadsBigEndian) {
  // One status byte, then three results of four bytes each, then the 128 signature bytes. Result 1
  // starts at byte 5 and reads FF FF FF FE, which is -2 as a signed number.
  const u8 answer[1 + 12 + 128] = {0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFE, 0x12, 0x34, 0x56, 0x78};
  EXPECT_EQ(QHttpRap_GetCheckStatus(answer), 0);
  EXPECT_EQ(QHttpRap_GetCheckResult(answer, 0), 0);
  EXPECT_EQ(QHttpRap_GetCheckResult(answer, 1), -2);
  EXPECT_EQ(QHttpRap_GetCheckResult(answer, 2), 0x12345678);
  // The caller gives the number of results, since the signature lies behind them: 1 + 3 * 4 = 13.
  EXPECT_EQ(QHttpRap_GetCheckSignature(answer, 3), answer + 13);
}

TEST_F(QHttpRapTest, TheProfileCarriesThePlayerAndTheEdition) {
  PlayerInfo info{};
  // Eight different non-zero characters use the whole name, so there is no end mark in it and all
  // 16 bytes must be copied.
  for (u32 i = 0; i < 8; i++) info.name[i] = (u16)(0x100 + i);
  info.id = 0xCAFEBABE;
  info.country = 105;
  info.province = 7;
  info.profileId = 55;
  XvwProfile profile;
  // A non-zero fill shows up any byte that XvwProfile_Fill leaves unwritten. The loop at the end
  // needs this to prove that the bytes from 24 on are cleared.
  std::memset(&profile, 0xEE, sizeof profile);
  EXPECT_EQ(XvwProfile_Fill(&profile, &info), &profile);
  const u8 *b = (const u8 *)&profile;
  // The same 23 and 2 that the URLs carry in their first two %d places.
  EXPECT_EQ(b[0], 23);
  EXPECT_EQ(b[1], 2);
  EXPECT_EQ(b[2], 105);
  EXPECT_EQ(b[3], 7);
  EXPECT_EQ(profile.trainerId, 0xCAFEBABEu);
  EXPECT_EQ(std::memcmp(b + 8, info.name, 16), 0);
  for (u32 i = 24; i < sizeof profile; i++) EXPECT_EQ(b[i], 0) << i;
}

TEST_F(QHttpRapTest, TheOfflineSignatureCheckFailsAndFreesNothingItDidNotTake) {
  const u16 before = QJL_HeapGetAllocationCount(kHeap);
  const HeapID tail = kHeap | 0x8000;
  u8 *array = (u8 *)QHttpRapEvilCheck_AllocArray(20, 3, tail);
  for (u32 i = 0; i < 60; i++) EXPECT_EQ(array[i], 0);
  u8 record[20];
  std::memset(record, 0x42, sizeof record);
  // Element 2 of 20-byte records starts at 2 * 20 = 40 and ends at 59. Byte 39 belongs to element
  // 1 and must stay 0.
  QHttpRapEvilCheck_SetElement(array, record, 20, 2);
  EXPECT_EQ(array[39], 0);
  EXPECT_EQ(array[40], 0x42);
  EXPECT_EQ(array[59], 0x42);
  const u8 signature[128] = {};
  // 0 is the failure answer. The array still belongs to the caller afterwards and is freed below.
  EXPECT_EQ(QHttpRapEvilCheck_Sign(array, 20, 3, signature, tail), 0);
  QHttpRapEvilCheck_FreeArray(array);
  EXPECT_EQ(QJL_HeapGetAllocationCount(kHeap), before);
}

// The game sync event hands its token block to the login, whose token
// request writes the text at byte 69, and then to the wrapper: a token of
// full length stays inside the block and reaches the URL whole.
TEST_F(QHttpRapTest, TheGameSyncEventsTokenBlockHoldsAFullTokenWhereTheWrapperReadsIt) {
  GameSyncEventWork w{};
  w.mode = 0x5A5A5A5A;
  w.musicPushed = 0x5A5A5A5A;
  const std::string text(QHTTPRAP_TOKEN_MAX, 't');
  // Copies the end mark too: 301 + 1 bytes from byte 69 on, so the last one written is byte 370 of
  // the block.
  std::memcpy((char *)(void *)&w.token + 69, text.c_str(), text.size() + 1);
  EXPECT_EQ(w.mode, 0x5A5A5A5Au) << "the token ran past its block";
  EXPECT_EQ(w.musicPushed, 0x5A5A5A5Au);
  Format("qhttp_rap_sUrlAccountCreateData", "t=%s");
  QHttpRap *rap = QHttpRap_Create(kHeap, 1, &w.token);
  // The URL is built from the block itself, so this fails if the wrapper looks for the text at
  // another place than byte 69.
  ASSERT_TRUE(QHttpRap_BuildUrl(rap, QHTTPRAP_REQUEST_TOKEN_ONLY, 0));
  EXPECT_EQ(std::string(rap->url), "t=" + text);
  QHttpRap_Destroy(rap);
}

} // namespace qhttp_rap_test
