// The link contest's exchange as the receive handlers see it, over the
// loopback of one machine: each message lands where its command says; the
// selection is decided on the last player's message, the first highest
// priority winning; a message of the wrong size, from a sender past the
// player count or naming a contestant past the four is dropped with one line and
// leaves the record as it was; the send functions give their buffers back.
#include <algorithm>
#include <cstring>
#include <memory>
#include <functional>
#include <string>
#include <vector>

#include "f/contest.h"
#include "f/heap.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f_test.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace f_link_contest_exchange_test {

using Bytes = std::vector<u8>;
using Handler = void (*)(int, int, const void *, void *);
// The message with the whole set is exactly this long and carries no index byte, while the one for
// a single creature is VOSKEL_SIZE + 1.
constexpr u32 kAll = (u32)CONTEST_PLAYERS * (u32)VOSKEL_SIZE;  // the four creatures

// Handlers are called directly on a record built here, so a case needs no connection, only the
// record and heap 20.
class LinkContestExchange : public ftest::SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    // Heap 20 has to exist before the name strings are taken from it; the send case also measures
    // its free size.
    ASSERT_TRUE(Heap_Create(3, 20, 0x4000));
    contest_ = std::make_unique<Contest>();
    // The clearing must come before the names are set, or it would wipe their pointers.
    std::memset(contest_.get(), 0, sizeof(Contest));
    // Three players among four contestants keep the two limits apart: sender 3 is refused, yet
    // slot 3 can still be filled.
    contest_->playerCount = 3;
    for (u32 i = 0; i < CONTEST_PLAYERS; i++) contest_->names[i] = String_Init(16, 20);
  }
  // The record holds bare pointers to the strings, so deleting it would not release them.
  void TearDown() override {
    for (String *name : contest_->names) String_Free(name);
    SaveTest::TearDown();
  }
  void Receive(Handler h, int sender, const Bytes &m) { h(sender, (int)m.size(), m.data(), contest_.get()); }
  // Bytes count up from `seed`, wrapping past 255, and the last one is replaced: Filled(5, 3, 2)
  // gives 3, 4, 5, 6, 2. Many messages carry their contestant index in that last place. Size 0
  // skips the replacement, as an empty vector has no back().
  static Bytes Filled(size_t size, u8 seed, u8 last) {
    Bytes b(size);
    for (size_t i = 0; i < size; i++) b[i] = (u8)(seed + i);
    if (size) b.back() = last;
    return b;
  }
  std::unique_ptr<Contest> contest_;
};

// Player 2 is heard first, so in the row 110, 120, 120 the answer 1 shows that a tie goes to the
// lowest player number, not to the earliest arrival.
TEST_F(LinkContestExchange, TheSelectionIsDecidedOnTheLastArrivalByTheFirstHighestPriority) {
  const struct {
    u8 priorities[3];
    u8 winner;
  } cases[] = {{{110, 110, 110}, 0}, {{110, 120, 120}, 1}, {{90, 90, 100}, 2}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.winner);
    // 9 and 99 are outside the possible answers (0 to 2 and 40 to 42), so a decision made too
    // early or not at all shows up.
    contest_->receiveCount = 0, contest_->winnerIndex = 9, contest_->selection = 99;
    for (int sender : {2, 0, 1}) {  // the winner is known only once all are in
      EXPECT_EQ(contest_->selection, 99);
      // Byte 0 is the priority and byte 2 the player's choice; 40 + sender makes the chosen value
      // name its owner.
      Receive(ov6_022489E4, sender, {c.priorities[sender], (u8)sender, (u8)(40 + sender), 0});
    }
    EXPECT_EQ(contest_->receiveCount, 3);
    EXPECT_EQ(contest_->winnerIndex, c.winner);
    EXPECT_EQ(contest_->winnerValue, c.priorities[c.winner]);
    EXPECT_EQ(contest_->selection, 40 + c.winner);
  }
}

TEST_F(LinkContestExchange, EachMessageLandsWhereItsCommandSays) {
  const u32 cry = TislouthCry_SaveSize();
  // Sender 1 delivers the creature for slot 2, so the slot must come from the message's last byte
  // and not from the sender.
  Receive(ov6_02248AC8, 1, Filled(VOSKEL_SIZE + 1, 3, 2));
  EXPECT_EQ(std::memcmp(&contest_->voskel[2], Filled(VOSKEL_SIZE, 3, 3 + VOSKEL_SIZE - 1).data(), VOSKEL_SIZE - 1), 0);
  // The byte looked at is the sixth of the fourth creature, which proves that the copy runs past
  // the player count of three.
  Receive(ov6_02248B30, 0, Filled(kAll, 7, 0));
  EXPECT_EQ(((const u8 *)contest_->voskel)[VOSKEL_SIZE * 3 + 5], (u8)(7 + VOSKEL_SIZE * 3 + 5));
  // Seed 1 puts 48 in byte 47, and the final 1 selects the second entry record.
  Receive(ov6_02248BC0, 2, Filled(CONTEST_ENTRY_RECORD_SIZE + 1, 1, 1));
  EXPECT_EQ(contest_->entryRecords[1][47], 48);
  // Here the last byte is a value of its own, kept in judgeByte, and not an index.
  Receive(ov6_02248C28, 2, Filled(CONTEST_JUDGE_BLOCK_SIZE + 1, 9, 77));
  EXPECT_EQ(contest_->judgeBlock[23], 9 + 23);
  EXPECT_EQ(contest_->judgeByte, 77);
  // The name has its index in front: four leading bytes, then eight characters with the low byte
  // first, 20 bytes in all. 0xFFFF ends the text.
  Bytes name = {1, 16, 0, 0};
  for (u16 ch : {0x12A, 0x12B, 0xFFFF, 0, 0, 0, 0, 0}) name.push_back((u8)ch), name.push_back((u8)(ch >> 8));
  Receive(ov6_02248CBC, 0, name);
  EXPECT_EQ(String_GetData(contest_->names[1])[0], 0x12A);
  EXPECT_EQ(String_GetData(contest_->names[1])[1], 0x12B);
  EXPECT_EQ(String_GetData(contest_->names[1])[2], 0xFFFF);
  Receive(ov6_02248D38, 1, Filled(cry + 1, 5, 0));
  EXPECT_EQ(((const u8 *)&contest_->cries[0])[cry - 1], (u8)(5 + cry - 1));
  // The final 2 is the contestant. The first three bytes go to column 2 of three rows, and 0x34,
  // 0x12 join, low byte first, into 0x1234.
  Receive(ov6_02248DA0, 0, {1, 2, 3, 4, 0x34, 0x12, 2});
  EXPECT_EQ(contest_->playerBytes[0][2], 1);
  EXPECT_EQ(contest_->playerBytes[1][2], 2);
  EXPECT_EQ(contest_->playerBytes[2][2], 3);
  EXPECT_EQ(contest_->playerWords[2], 0x1234);
  EXPECT_EQ(contest_->receiveCount, 7) << "every handler raises the counter";
}

TEST_F(LinkContestExchange, AMessageOfTheWrongSizeFromAPlayerPastTheCountOrForAContestantPastTheFourIsDropped) {
  const u32 cry = TislouthCry_SaveSize();
  // The command number is used only to check the printed line. Filled(20, 4, 0) puts the bad index
  // in the first byte through the seed, since a name is addressed from its front.
  const struct {
    const char *what;
    Handler handler;
    u32 command;
    int sender;
    Bytes message;
  } cases[] = {
      {"short negotiation", ov6_022489E4, 26, 0, {110, 0, 1}},
      {"negotiation from player 3 of 3", ov6_022489E4, 26, 3, {110, 0, 1, 0}},
      {"negotiation from a negative sender", ov6_022489E4, 26, -1, {110, 0, 1, 0}},
      {"creature for contestant 4", ov6_02248AC8, 27, 0, Filled(VOSKEL_SIZE + 1, 0, 4)},
      {"creature for player 200", ov6_02248AC8, 27, 0, Filled(VOSKEL_SIZE + 1, 0, 200)},
      {"long creature", ov6_02248AC8, 27, 0, Filled(VOSKEL_SIZE + 2, 0, 1)},
      {"short creature set", ov6_02248B30, 28, 0, Filled(kAll - 1, 0, 0)},
      {"entry for player 4", ov6_02248BC0, 29, 1, Filled(CONTEST_ENTRY_RECORD_SIZE + 1, 0, 4)},
      {"judges from player 5", ov6_02248C28, 30, 5, Filled(CONTEST_JUDGE_BLOCK_SIZE + 1, 0, 0)},
      {"name for contestant 4", ov6_02248CBC, 31, 0, Filled(20, 4, 0)},
      {"short name", ov6_02248CBC, 31, 0, Filled(19, 0, 0)},
      {"cry for contestant 4", ov6_02248D38, 36, 0, Filled(cry + 1, 0, 4)},
      {"short cry", ov6_02248D38, 36, 0, Filled(cry, 0, 0)},
      {"record for contestant 4", ov6_02248DA0, 37, 0, Filled(7, 0, 4)},
      {"empty record", ov6_02248DA0, 37, 0, {}},
  };
  // One copy serves all rows because no row may change the record. The comparison covers
  // receiveCount too, so a dropped message must not be counted; of the names it sees the pointers,
  // not the text.
  Contest before;
  std::memcpy(&before, contest_.get(), sizeof before);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    testing::internal::CaptureStderr();
    // The empty message arrives as a null pointer with size 0, so the size has to be checked
    // before any byte is read.
    c.handler(c.sender, (int)c.message.size(), c.message.empty() ? nullptr : c.message.data(), contest_.get());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::memcmp(&before, contest_.get(), sizeof before), 0) << "the record is untouched";
    EXPECT_NE(err.find("link contest: command " + std::to_string(c.command) + " from " + std::to_string(c.sender)),
              std::string::npos)
        << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
  }
}

TEST_F(LinkContestExchange, TheSendsGiveTheirBuffersBackWhenTheLinkRefuses) {
  const u32 free = HeapExp_FndGetTotalFreeSize(20);
  const u8 record[CONTEST_ENTRY_RECORD_SIZE] = {};
  const u16 name[CONTEST_NAME_CHARS] = {};
  TislouthCry cry{};
  // This sample comes out as the last byte of the staged cry, so finding it there shows the copy
  // reached the end.
  cry.samples[999] = 0x5A;
  EXPECT_FALSE(ov6_02248A64(contest_.get()));
  EXPECT_FALSE(ov6_02248AF0(contest_.get(), &contest_->voskel[0], 1));
  EXPECT_FALSE(ov6_02248B70(contest_.get()));
  EXPECT_FALSE(ov6_02248BE8(contest_.get(), record, 1));
  EXPECT_FALSE(ov6_02248C68(contest_.get(), record, 1));
  EXPECT_FALSE(ov6_02248CE8(contest_.get(), name, 1));
  EXPECT_FALSE(ov6_02248D64(contest_.get(), &cry, 2));
  EXPECT_FALSE(ov6_02248DD8(contest_.get(), record, 1));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(20), free);
  // The cry stays staged with its player for the next try.
  EXPECT_EQ(contest_->sendBuffer[TislouthCry_SaveSize() - 1], 0x5A);
  // The player number follows directly after the cry's bytes.
  EXPECT_EQ(contest_->sendBuffer[TislouthCry_SaveSize()], 2);
  // A null cry stages nothing new: the marker from the earlier call is still in the buffer.
  EXPECT_FALSE(ov6_02248D64(contest_.get(), nullptr, 1));
  EXPECT_EQ(contest_->sendBuffer[TislouthCry_SaveSize() - 1], 0x5A);
}

}  // namespace f_link_contest_exchange_test
