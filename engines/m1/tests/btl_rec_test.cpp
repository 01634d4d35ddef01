// The record of choices: chunks the server builds, the clients' store with
// its size limit, and the replay per client, including damaged data.
#include <cstring>
#include <vector>

#include "m1_test.h"
#include "m1/btl_rec.h"

using namespace QZ_NS;

namespace m1_btl_rec_test {

using Bytes = std::vector<u8>;

// Follows a battle's choices from chunk to store to replay. BtlRecTool gathers one group of
// actions per client into a chunk, BtlRecorder appends the chunk without its first byte, and
// BtlRecReader walks the stored bytes with a separate place for each client. Clients can therefore
// read at different paces, and a chunk without a group for the asking client is passed over. Data
// the reader cannot follow is answered with a single error action, after which the replay counts
// as complete.
class BtlRecTest : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    ASSERT_TRUE(QJL_HeapCreateChild(1, kHeap, 0x4000));
  }
  static constexpr HeapID kHeap = 18;
  // Stores what a chunk maker gives, its size read after the call.
  template <class Make> static void Store(BtlRecorder *rec, Make make) {
    u32 size = 0;
    const u8 *chunk = make(&size);
    ASSERT_NE(chunk, nullptr);
    BtlRecorder_AddData(rec, chunk, size);
  }
};

TEST_F(BtlRecTest, ARecordedBattleReplaysEachClientsActions) {
  BtlRecorder *rec = BtlRecorder_Create(kHeap);
  ASSERT_NE(rec, nullptr);
  BtlRecTool tool;
  u32 size = 0;
  BtlRecTool_Init(&tool, 0);
  Store(rec, [&](u32 *n) { return BtlRecTool_MakeTurnChunk(&tool, n, 1); });

  const BattleAction a0[2] = {0x11111111, 0x22222222}, a1[1] = {0x33333333}, again[1] = {0x44444444};
  BtlRecTool_Init(&tool, 0);
  BtlRecTool_AddClientActions(&tool, 0, a0, 2);
  BtlRecTool_AddClientActions(&tool, 1, a1, 1);
  BtlRecTool_AddClientActions(&tool, 0, again, 1);  // the first group stays
  const u8 *chunk = BtlRecTool_FinishChunk(&tool, BTL_REC_ROUND_SELECT, &size);
  ASSERT_NE(chunk, nullptr);
  // Two leading bytes, then for each client one byte and four per action: 1 + 2 x 4 = 9 and 1 + 1
  // x 4 = 5. Client 1's group thus starts at byte 11, and its first byte holds the action count
  // plus 32 times the client.
  EXPECT_EQ(size, 2u + 9 + 5);
  EXPECT_EQ(BtlRec_GetCmdCheckReq(chunk), BTL_REC_ROUND_SELECT);
  EXPECT_EQ(chunk[1], MakeHeader(2, 1, 0));
  EXPECT_EQ(chunk[2], 2 + 0 * 32);
  EXPECT_EQ(chunk[11], 1 + 1 * 32);

  // The server copy of a verifying client reads the groups back.
  BtlRecTool copy;
  BtlRecTool_SetData(&copy, chunk, size);
  // The caller keeps the read position: it starts at 0, moves on by one group per call, and the
  // third call finds none left.
  u32 pos = 0;
  u8 client = 9, count = 0;
  BattleAction got[BTL_REC_GROUP_ACTIONS] = {};
  ASSERT_TRUE(BtlRecTool_ReadClientActions(&copy, &pos, &client, &count, got));
  EXPECT_EQ(client, 0);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(got[1], 0x22222222u);
  ASSERT_TRUE(BtlRecTool_ReadClientActions(&copy, &pos, &client, &count, got));
  EXPECT_EQ(client, 1);
  EXPECT_EQ(got[0], 0x33333333u);
  EXPECT_FALSE(BtlRecTool_ReadClientActions(&copy, &pos, &client, &count, got));

  BtlRecorder_AddData(rec, chunk, size);
  BtlRecTool_Init(&tool, 1);
  BtlRecTool_AddClientActions(&tool, 1, again, 1);
  Store(rec, [&](u32 *n) { return BtlRecTool_FinishChunk(&tool, BTL_REC_ROUND_FAINT_CHANGE, n); });
  Store(rec, [&](u32 *n) { return BtlRecTool_MakeTimeoutChunk(&tool, n); });

  u32 stored = 0;
  const u8 *data = BtlRecorder_GetData(rec, &stored);
  // The first byte of a chunk is dropped on storing, so chunks of 2, 16, 7 and 2 bytes take 1, 15,
  // 6 and 1, which is 23 together.
  EXPECT_EQ(stored, 1u + (size_t)15 + 6 + 1);
  EXPECT_EQ(data[0], MakeHeader(0, 2, 1));  // the turn start is one byte

  BtlRecReader reader;
  BtlRecReader_Init(&reader, data, stored);
  EXPECT_EQ(BtlRecReader_CountChapters(&reader), 2u);
  u8 chapter = 9;
  // Client 0: the skipped turn start hands out its chapter flag.
  EXPECT_EQ(BtlRecReader_SkipTurnChunk(&reader, 0), 1u);
  // Client 0 now stands at a chunk of actions. The call gives 0 and does not use that chunk up, so
  // the read below still finds it.
  EXPECT_EQ(BtlRecReader_SkipTurnChunk(&reader, 0), 0u);
  const BattleAction *read = BtlRecReader_ReadActions(&reader, 0, &count, &chapter);
  ASSERT_EQ(count, 2);
  EXPECT_EQ(read[0], 0x11111111u);
  // Client 0 has no group in the chapter chunk; the time-out comes next.
  read = BtlRecReader_ReadActions(&reader, 0, &count, &chapter);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(read[0], (BattleAction)BTL_ACTION_REC_TIMEOUT);
  EXPECT_TRUE(BtlRecReader_IsReadComplete(&reader, 0));
  EXPECT_FALSE(BtlRecReader_IsReadComplete(&reader, 1));

  // Client 1 walks through the turn start itself.
  read = BtlRecReader_ReadActions(&reader, 1, &count, &chapter);
  EXPECT_EQ(read[0], 0x33333333u);
  // The chapter value belongs to the chunk the actions came from: the turn start passed on the way
  // was flagged, yet this read gives 0, and the faint change gives 1.
  EXPECT_EQ(chapter, 0);
  read = BtlRecReader_ReadActions(&reader, 1, &count, &chapter);
  EXPECT_EQ(read[0], 0x44444444u);
  EXPECT_EQ(chapter, 1);
  read = BtlRecReader_ReadActions(&reader, 1, &count, &chapter);
  EXPECT_EQ(read[0], (BattleAction)BTL_ACTION_REC_TIMEOUT);
  // Past the end: the recorded error, and every client reads complete.
  read = BtlRecReader_ReadActions(&reader, 1, &count, &chapter);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(read[0], (BattleAction)BTL_ACTION_REC_ERROR);
  EXPECT_TRUE(BtlRecReader_IsReadComplete(&reader, 2));

  BtlRecReader_Init(&reader, data, stored);
  BtlRecReader_Reset(&reader);
  EXPECT_FALSE(BtlRecReader_IsReadComplete(&reader, 0));
  BtlRecorder_Delete(rec);
}

TEST_F(BtlRecTest, ChunksAndTheStoreRefuseWhatDoesNotFit) {
  BtlRecTool tool;
  BtlRecTool_Init(&tool, 0);
  BattleAction many[14] = {};
  BtlRecTool_AddClientActions(&tool, 0, many, 14);  // 2 + 57 = 59 bytes
  u32 size = 0;
  ASSERT_NE(BtlRecTool_FinishChunk(&tool, 1, &size), nullptr);
  EXPECT_EQ(size, 59u);
  // A group without actions still costs its one header byte, so 59 becomes 60. The third group
  // would make 61, and finishing then gives null. Finishing does not close the chunk, which is why
  // groups can be added after it.
  BtlRecTool_AddClientActions(&tool, 1, many, 0);  // 60: still fits
  ASSERT_NE(BtlRecTool_FinishChunk(&tool, 1, &size), nullptr);
  EXPECT_EQ(size, 60u);
  BtlRecTool_AddClientActions(&tool, 2, many, 0);
  EXPECT_EQ(BtlRecTool_FinishChunk(&tool, 1, &size), nullptr);

  BtlRecorder *rec = BtlRecorder_Create(kHeap);
  ASSERT_NE(rec, nullptr);
  u8 chunk[BTL_REC_CHUNK_MAX] = {1, MakeHeader(0, 2, 0)};
  for (int i = 0; i < 52; i++) BtlRecorder_AddData(rec, chunk, 60);  // 52 x 59 = 3068
  BtlRecorder_AddData(rec, chunk, 5);                                 // 3072 exactly
  u32 stored = 0;
  BtlRecorder_GetData(rec, &stored);
  EXPECT_EQ(stored, 3072u);
  EXPECT_EQ(rec->overflow, 0);
  // One more byte would make 3073, so nothing of this chunk is stored and overflow is set. The
  // chunk of one byte after it has nothing to store behind its first, and the length stays 3072.
  BtlRecorder_AddData(rec, chunk, 2);
  EXPECT_EQ(rec->overflow, 1);
  BtlRecorder_AddData(rec, chunk, 1);
  BtlRecorder_GetData(rec, &stored);
  EXPECT_EQ(stored, 3072u);
  BtlRecorder_Delete(rec);
}

TEST_F(BtlRecTest, DamagedDataReplaysAsTheRecordedError) {
  const u8 h1 = MakeHeader(1, 1, 0);
  // The header's arguments are group count, type and chapter flag. A group byte of 0x02 asks for
  // two actions, 8 bytes, where only 4 follow. The 17 actions do have their 68 bytes, so it is the
  // limit on a group that refuses them.
  struct Case {
    const char *what;
    Bytes data;
  } cases[] = {
      {"no groups", {MakeHeader(0, 1, 0), 0x01, 1, 0, 0, 0}},
      {"five groups", {MakeHeader(5, 1, 0), 0x00, 0x00, 0x00, 0x00, 0x00}},
      {"header as the last byte", {h1}},
      {"group header cut off", {MakeHeader(2, 1, 0), 0x20}},
      {"actions past the data", {h1, 0x02, 1, 0, 0, 0}},
      {"more actions than the buffer", [] {
         Bytes b = {MakeHeader(1, 1, 0), 17};
         b.resize(2 + 17 * 4, 0);
         return b;
       }()},
      {"unknown type", {MakeHeader(0, 5, 0)}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    BtlRecReader reader;
    BtlRecReader_Init(&reader, c.data.data(), (u32)c.data.size());
    // chapter starts at 9 so that the 0 expected below must have been written by the call.
    u8 count = 0, chapter = 9;
    const BattleAction *read = BtlRecReader_ReadActions(&reader, 0, &count, &chapter);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(chapter, 0);
    EXPECT_EQ(read[0], (BattleAction)BTL_ACTION_REC_ERROR);
    EXPECT_TRUE(BtlRecReader_IsReadComplete(&reader, 0));
    BtlRecReader_CountChapters(&reader);  // walks without reading past the data
  }

  // A received chunk longer than a chunk is cut; a group past its end is not read.
  Bytes big(80, 0);
  big[1] = MakeHeader(1, 1, 0);
  big[2] = 20;  // 20 actions: 81 bytes
  BtlRecTool tool;
  BtlRecTool_SetData(&tool, big.data(), (u32)big.size());
  EXPECT_EQ(tool.length, BTL_REC_CHUNK_MAX);
  u32 pos = 0;
  u8 client = 0, count = 0;
  BattleAction got[BTL_REC_GROUP_ACTIONS];
  EXPECT_FALSE(BtlRecTool_ReadClientActions(&tool, &pos, &client, &count, got));
  // One action for client 5 ends at byte 7 of the 10 given, so the length is fine and it is the
  // client number that is refused.
  big[2] = 1 + 5 * 32;  // client 5
  BtlRecTool_SetData(&tool, big.data(), 10);
  pos = 0;
  EXPECT_FALSE(BtlRecTool_ReadClientActions(&tool, &pos, &client, &count, got));
}

} // namespace m1_btl_rec_test
