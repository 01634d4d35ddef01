// The battle recorder: the server's chunks and their 60-byte bound, the
// client's recorder and its capacity, the reader with two clients on one
// stream, its chapter marks and the recordings it refuses; a battle recorded
// through the real process and read back, and recorded link battles whose
// time-out is judged by losses and HP.
#include <cstring>
#include <initializer_list>
#include <vector>

#include "battle_game_fixture.h"
#include "ended_battle_rig.h"
#include "btl_server_support.h"
#include "hid_frames.h"
#include "kit_rec_chunks.h"
#include "m2/btl_action.h"
#include "m2/btl_main.h"
#include "m2/btl_rec.h"
#include "m2/btl_server.h"
#include "m2/btl_setup.h"
#include "m2/heap.h"
#include "m2/player_info.h"
#include "m2/proc.h"
#include "m2/vsk.h"
#include "m2/vsk_met.h"

using namespace QZ_NS;
using m2kit::RecActionsChunk;
using m2kit::RecBytes;
using m2kit::RecSent;
using m2kit::RecStream;
using m2kit::RecTimeoutChunk;
using m2kit::RecTurnChunk;

namespace btlrec {

RecBytes Bytes(const u8 *p, u32 n) { return p ? RecBytes(p, p + n) : RecBytes(); }

// ---------------------------------------------------------------- the server's chunks

class RecChunkTool : public m2test::M2Test {
 protected:
  BtlRecTool tool_{};
};

TEST_F(RecChunkTool, FourClientsMakeOneChunkAndASecondAddIsIgnored) {
  BtlRecTool_Init(&tool_, 1);
  const u32 words[4][1] = {{0x11223344}, {0x55}, {0x66}, {0x77}};
  for (u32 c = 0; c < 4; c++) BtlRecTool_AddClientActions(&tool_, c, words[c], 1);
  const u32 again[2] = {1, 2};
  BtlRecTool_AddClientActions(&tool_, 2, again, 2);
  u32 size = 0;
  const u8 *chunk = BtlRecTool_FinishChunk(&tool_, 1, &size);
  ASSERT_NE(chunk, nullptr);
  EXPECT_EQ(size, 22u) << "2 + 4 x 5";
  EXPECT_EQ(Bytes(chunk, size),
            RecSent(1, RecActionsChunk({{0, {0x11223344}}, {1, {0x55}}, {2, {0x66}}, {3, {0x77}}}, true)));
  EXPECT_EQ(BtlRec_GetCmdCheckReq(chunk), 1);
}

// 60 bytes are a chunk; a block that would make 61 spoils it.
TEST_F(RecChunkTool, AChunkPastSixtyBytesIsNotMade) {
  const std::vector<u32> seven(7, 0xA5), none;
  struct Case {
    const char *what;
    std::vector<std::vector<u32>> blocks;
    u32 size;  // 0: none made
  } cases[] = {
      {"two blocks of 7: 60", {seven, seven}, 60},
      {"then an empty block: 61", {seven, seven, none}, 0},
      {"one block of 15: 63", {std::vector<u32>(15, 1)}, 0},
      {"one block of 14: 59", {std::vector<u32>(14, 1)}, 59},
  };
  for (const Case &c : cases) {
    BtlRecTool_Init(&tool_, 0);
    for (u32 i = 0; i < c.blocks.size(); i++)
      BtlRecTool_AddClientActions(&tool_, i, c.blocks[i].data(), (u32)c.blocks[i].size());
    u32 size = 99;
    const u8 *chunk = BtlRecTool_FinishChunk(&tool_, 2, &size);
    EXPECT_EQ(chunk != nullptr, c.size != 0) << c.what;
    EXPECT_EQ(size, c.size) << c.what;
  }
}

TEST_F(RecChunkTool, TurnAndTimeOutChunksCarryTheirRequestAndHeader) {
  u32 size = 0;
  const u8 *chunk = BtlRecTool_MakeTurnChunk(&tool_, &size, 1);
  EXPECT_EQ(Bytes(chunk, size), RecSent(4, RecTurnChunk(true)));
  chunk = BtlRecTool_MakeTurnChunk(&tool_, &size, 0);
  EXPECT_EQ(Bytes(chunk, size), RecSent(4, RecTurnChunk(false)));
  chunk = BtlRecTool_MakeTimeoutChunk(&tool_, &size);
  EXPECT_EQ(Bytes(chunk, size), RecSent(0, RecTimeoutChunk()));
}

// A received chunk's blocks come back one by one; a block that passes the
// chunk ends the reading, and a chunk over 60 bytes or under 2 is refused.
TEST_F(RecChunkTool, AReceivedChunkGivesItsBlocksWithinItsBounds) {
  const RecBytes chunk = RecSent(1, RecActionsChunk({{1, {7, 8}}, {3, {9}}}));
  ASSERT_TRUE(BtlRecTool_SetData(&tool_, chunk.data(), (u32)chunk.size()));
  u32 pos = 0;
  u8 client = 0, count = 0;
  const u8 *words = nullptr;
  ASSERT_TRUE(BtlRecTool_ReadClientActions(&tool_, &pos, &client, &count, &words));
  EXPECT_EQ(client, 1);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(words[4], 8);
  ASSERT_TRUE(BtlRecTool_ReadClientActions(&tool_, &pos, &client, &count, &words));
  EXPECT_EQ(client, 3);
  EXPECT_EQ(words[0], 9);
  EXPECT_EQ(pos, chunk.size() - 2);
  EXPECT_FALSE(BtlRecTool_ReadClientActions(&tool_, &pos, &client, &count, &words)) << "the end";

  const RecBytes past = RecSent(1, RecActionsChunk({{0, {1}, 2}}));
  ASSERT_TRUE(BtlRecTool_SetData(&tool_, past.data(), (u32)past.size()));
  pos = 0;
  EXPECT_FALSE(BtlRecTool_ReadClientActions(&tool_, &pos, &client, &count, &words));
  EXPECT_EQ(pos, 0u);

  const RecBytes big(61, 0x11);
  EXPECT_FALSE(BtlRecTool_SetData(&tool_, big.data(), 61));
  EXPECT_TRUE(BtlRecTool_SetData(&tool_, big.data(), 60));
  EXPECT_FALSE(BtlRecTool_SetData(&tool_, big.data(), 1));
}

// ---------------------------------------------------------------- the recorder

class RecRecorder : public m2test::BattleGameTest {};

// Chunks are kept without their request byte, and an empty one is ignored;
// a film's capacity of 356 takes chunks until one would pass it, then none.
TEST_F(RecRecorder, ChunksAreKeptWithinTheCapacityThenNoneAfter) {
  const RecBytes turn = RecSent(4, RecTurnChunk(true));
  const RecBytes actions = RecSent(1, RecActionsChunk({{0, {1}}, {1, {2}}, {2, {3}}, {3, {4}}}));  // 21 kept
  ASSERT_EQ(actions.size(), 22u);
  struct Case {
    const char *what;
    u32 studioMode;
    u32 kept;
  } cases[] = {
      {"a film: 16 of 21 and a 20-byte one make 356, then nothing", 1, 356},
      {"no film: everything", 0, 16 * 21 + 20 + 21 + 1},
  };
  for (const Case &c : cases) {
    BtlRecorder *r = BtlRecorder_Create(0, c.studioMode);
    BtlRecorder_AddData(r, turn.data(), 0);
    for (u32 i = 0; i < 16; i++) BtlRecorder_AddData(r, actions.data(), (u32)actions.size());
    BtlRecorder_AddData(r, actions.data(), 21);  // 20 kept: 356
    BtlRecorder_AddData(r, actions.data(), (u32)actions.size());  // 377: past a film's
    BtlRecorder_AddData(r, turn.data(), (u32)turn.size());  // would fit, but comes after
    u32 size = 0;
    const u8 *data = (const u8 *)BtlRecorder_GetData(r, &size);
    EXPECT_EQ(size, c.kept) << c.what;
    EXPECT_EQ(Bytes(data, 21), RecBytes(actions.begin() + 1, actions.end())) << c.what;
    BtlRecorder_Delete(r);
  }
}

// ---------------------------------------------------------------- the reader

class RecReader : public m2test::M2Test {
 protected:
  void Open(const RecBytes &stream) {
    stream_ = stream;
    BtlRecReader_Init(&reader_, stream_.data(), (u32)stream_.size());
  }
  struct Read {
    std::vector<u32> actions;
    u32 chapter;
  };
  Read Next(u32 client) {
    u32 count = 99, chapter = 99;
    const u32 *a = BtlRecReader_ReadActions(&reader_, client, &count, &chapter);
    return {std::vector<u32>(a, a + count), chapter};
  }
  RecBytes stream_;
  BtlRecReader reader_{};
};

const std::vector<u32> kError{BTL_ACTION_REC_ERROR}, kTimeout{BTL_ACTION_REC_TIMEOUT};

// Two clients read one stream each at its own pace and see only their own
// blocks; turn chunks are passed, a time-out gives its action, and the end
// gives the error action to both.
TEST_F(RecReader, TwoClientsReadOneStreamEachTheirOwnBlocks) {
  Open(RecStream({RecTurnChunk(true), RecActionsChunk({{0, {10}}, {1, {20, 21}}}, true), RecTurnChunk(),
                  RecActionsChunk({{1, {22}}}), RecActionsChunk({{0, {11}}, {1, {23}}}), RecTimeoutChunk()}));
  EXPECT_EQ(Next(1).actions, (std::vector<u32>{20, 21}));
  EXPECT_EQ(Next(1).actions, (std::vector<u32>{22}));
  const Read first = Next(0);
  EXPECT_EQ(first.actions, (std::vector<u32>{10}));
  EXPECT_EQ(first.chapter, 1u) << "the mark of the chunk it came from";
  const Read second = Next(0);
  EXPECT_EQ(second.actions, (std::vector<u32>{11})) << "client 1's own chunk passed";
  EXPECT_EQ(second.chapter, 0u);
  EXPECT_FALSE(BtlRecReader_IsReadComplete(&reader_, 0));
  EXPECT_EQ(Next(0).actions, kTimeout);
  EXPECT_TRUE(BtlRecReader_IsReadComplete(&reader_, 0));
  EXPECT_FALSE(BtlRecReader_IsReadComplete(&reader_, 1));
  EXPECT_EQ(Next(1).actions, (std::vector<u32>{23}));
  EXPECT_EQ(Next(1).actions, kTimeout);
  const Read end = Next(1);
  EXPECT_EQ(end.actions, kError);
  EXPECT_EQ(end.chapter, 0u);
  EXPECT_EQ(Next(0).actions, kError) << "the reader has ended for every client";
  EXPECT_TRUE(BtlRecReader_IsReadComplete(&reader_, 1));

  BtlRecReader_Reset(&reader_);
  EXPECT_EQ(Next(1).actions, (std::vector<u32>{20, 21})) << "read again from the start";
}

// A recording that breaks after a good chunk ends the reader there with the
// error action, for the reading client and every other.
TEST_F(RecReader, ABrokenRecordingEndsWithTheErrorAction) {
  const RecBytes good = RecActionsChunk({{0, {1}}, {1, {2}}});
  RecBytes cut = RecActionsChunk({{0, {1, 2}}});
  cut.pop_back();
  const std::vector<u32> sixteen(16, 3), seventeen(17, 3);
  struct Case {
    const char *what;
    RecBytes stream;
    bool ok;
  } cases[] = {
      {"a chunk of no blocks", RecActionsChunk({}), false},
      {"a chunk of 5 blocks", RecActionsChunk({{0, {1}}, {1, {2}}, {2, {3}}, {3, {4}}, {0, {5}}}), false},
      {"a chunk of 4 blocks", RecActionsChunk({{0, {1}}, {1, {2}}, {2, {3}}, {3, {4}}}), true},
      {"a block of 17 actions", RecActionsChunk({{0, seventeen}}), false},
      {"a block of 16 actions", RecActionsChunk({{0, sixteen}}), true},
      {"a block of no actions", RecActionsChunk({{0, {}}}), true},
      {"a block past the stream", cut, false},
      {"fewer blocks than announced", RecActionsChunk({{1, {2}}, {0, {1}}}, false, 3), false},
      {"a chunk of type 0", {0x01, 0x21, 0, 0, 0, 0}, false},
      {"a chunk of type 5", {0x50}, false},
      {"nothing at all", {}, false},
  };
  for (const Case &c : cases) {
    Open(RecStream({good, c.stream}));
    ASSERT_EQ(Next(0).actions, (std::vector<u32>{1})) << c.what;
    const Read r = Next(0);
    EXPECT_EQ(r.actions != kError, c.ok) << c.what;
    if (!c.ok) {
      EXPECT_EQ(r.chapter, 0u) << c.what;
      EXPECT_EQ(Next(1).actions, kError) << c.what;
      EXPECT_TRUE(BtlRecReader_IsReadComplete(&reader_, 1)) << c.what;
    }
  }
  Open(good);
  EXPECT_EQ(Next(7).actions, kError) << "no client 7";
}

// The marks are counted in every chunk kind, exactly; the count stops at the
// stream's end and at a chunk the reader would refuse.
TEST_F(RecReader, ChaptersAreCountedExactlyUpToWhereTheStreamEnds) {
  const RecBytes three = RecStream({RecTurnChunk(true), RecActionsChunk({{0, {1}}}, true), RecTurnChunk(),
                                    RecActionsChunk({{1, {1}}}), RecTimeoutChunk(true)});
  RecBytes cut = RecStream({three, RecActionsChunk({{0, {1, 2}}}, true)});
  cut.pop_back();
  struct Case {
    const char *what;
    RecBytes stream;
    u32 marks;
  } cases[] = {
      {"three marks", three, 3},
      {"a marked chunk cut short", cut, 3},
      {"a broken chunk before a mark", RecStream({three, RecActionsChunk({}), RecTurnChunk(true)}), 3},
      {"none", {}, 0},
  };
  for (const Case &c : cases) {
    Open(c.stream);
    EXPECT_EQ(BtlRecReader_CountChapters(&reader_), c.marks) << c.what;
  }
}

// A turn chunk next in a client's reading is passed with its mark; anything
// else is left where it is.
TEST_F(RecReader, OnlyATurnChunkIsSkipped) {
  Open(RecStream({RecTurnChunk(true), RecTurnChunk(), RecActionsChunk({{0, {5}}})}));
  EXPECT_EQ(BtlRecReader_SkipTurnChunk(&reader_, 0), 1u);
  EXPECT_EQ(BtlRecReader_SkipTurnChunk(&reader_, 0), 0u);
  EXPECT_EQ(reader_.readPos[0], 2u) << "the unmarked turn chunk was passed too";
  EXPECT_EQ(BtlRecReader_SkipTurnChunk(&reader_, 0), 0u);
  EXPECT_EQ(reader_.readPos[0], 2u);
  EXPECT_EQ(Next(0).actions, (std::vector<u32>{5}));
}

// ---------------------------------------------------------------- through the process

enum : u32 {
  MOVE_STRONG = 6,  // power 30 in the kit
};

struct Member {
  u32 species, attack, speed;
};

class RecordedBattle : public endedrig::EndedBattle {
 protected:
  static endedrig::Fields Of(const Member &m) { return {m.species, 40, 40, MOVE_STRONG, 10, m.attack, 10, m.speed}; }
  BtlSetup *MakeSetup(u32 type, Member own, Member foe) {
    BtlSetup *s = SetupOf(type, {Of(own)}, {Of(foe)});
    BtlSetup_AllocRecBuffer(s, 0);
    return s;
  }
  int Run(BtlSetup *setup) { return RunProcess(setup, m2test::kBattleFrames); }
  std::vector<u8> Report(u32 command) {
    for (const m2test::SentCmd &c : m2test::PlayerClientLog())
      if (c.cmd == command) return c.data;
    return {};
  }
};

// The trainer battle's recording, as the process leaves it in the set-up:
// the battle start's marked turn chunk, then each turn's actions chunk, which
// the reader gives back to each client as it chose.
TEST_F(RecordedBattle, ABattlesRecordingReadsBackEachClientsChoices) {
  BtlSetup *s = MakeSetup(BTL_KIND_TRAINER, {1, 12, 20}, {29, 1, 5});
  const u32 fight = m2test::FightWord(MOVE_STRONG, 1);
  for (u32 t = 0; t < 8; t++) m2test::QueueReply(0, {fight});
  ASSERT_LT(Run(s), m2test::kBattleFrames);
  ASSERT_EQ(s->result, BTL_RES_WIN);
  ASSERT_GT(s->recLength, 2u);
  EXPECT_EQ(s->recBuffer[0] & 0x7F, m2kit::RecHeader(0, BTL_REC_CHUNK_TURN, false)) << "the battle's start";
  BtlRecReader reader;
  BtlRecReader_Init(&reader, s->recBuffer, s->recLength);
  u32 turns = 0;
  for (;; turns++) {
    u32 count = 0, chapter = 0;
    const u32 *a = BtlRecReader_ReadActions(&reader, 0, &count, &chapter);
    if (count == 1 && a[0] == BTL_ACTION_REC_ERROR) break;
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(a[0], fight) << "turn " << turns;
    const u32 *foe = BtlRecReader_ReadActions(&reader, 1, &count, &chapter);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(foe[0] & 0xF, (u32)BTL_ACTION_FIGHT);
  }
  EXPECT_GE(turns, 1u);
  EXPECT_TRUE(BtlRecReader_IsReadComplete(&reader, 1));
  BtlRecReader_Reset(&reader);
  EXPECT_EQ(BtlRecReader_CountChapters(&reader), turns + (s->recBuffer[0] >> 7)) << "each turn's chunk a chapter";
}

// A recorded facility battle, judged as link battles are, whose recording
// runs one turn and times out: both stand, and the side that kept more of
// its HP wins, in the end report that the playback sends.
TEST_F(RecordedBattle, ARecordedLinkBattlesTimeOutIsJudgedByHp) {
  const u32 fight = m2test::FightWord(MOVE_STRONG, 1), back = m2test::FightWord(MOVE_STRONG, 0);
  const RecBytes stream = RecStream({RecTurnChunk(true), RecActionsChunk({{0, {fight}}, {1, {back}}}, true),
                                     RecTimeoutChunk()});
  struct Case {
    const char *what;
    Member own, foe;
    s32 want;
  } cases[] = {
      {"the player hits harder", {1, 12, 20}, {29, 1, 5}, BTL_RES_WIN},
      {"the foe hits harder", {1, 1, 5}, {29, 12, 20}, BTL_RES_LOSE},
  };
  for (const Case &c : cases) {
    BtlSetup *s = MakeSetup(BTL_KIND_FACILITY, c.own, c.foe);
    std::memcpy(s->recBuffer, stream.data(), stream.size());
    s->recLength = (u32)stream.size();
    s->recPlay = 1;
    ASSERT_LT(Run(s), m2test::kBattleFrames) << c.what;
    const std::vector<u8> report = Report(SVCMD_END_FACILITY);
    ASSERT_EQ(report.size(), 4u) << c.what;
    EXPECT_EQ((s32)(report[2] | report[3] << 8), c.want) << c.what;
    EXPECT_EQ(m2test::QueuedCmds(1).size(), 2u) << c.what << ": one turn, each hit once";
  }
}

} // namespace btlrec
