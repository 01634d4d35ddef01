// The handler state: result bits across scopes, the item number's width,
// records pushed, rounded, cleared and released last in first out, the
// 500-byte limit, and record sizes that never fall below the program's
// own layout whatever the ROM row says.
#include "m2_test.h"
#include "host/asset.h"
#include "m2/btl_handler_state.h"
#include "m2/btl_handler_work.h"

namespace btl_handler_state_test {

using namespace QZ_NS;

struct SizeRow {
  u8 type, size;
};

class HandlerState : public m2test::M2Test {
 protected:
  BtlHandlerState state_{};
  void SetUp() override {
    M2Test::SetUp();
    InitState(&state_);
  }
  static SizeRow *Rows() {
    u32 size = 0;
    auto *rows = (SizeRow *)PORT_AssetTestFind("KXCO", "btl_handler_state_sHandlerWorkSizes", &size);
    EXPECT_EQ(size, 2u * BTL_HANDLER_WORK_ROWS);
    return rows;
  }
  static SizeRow *Row(u32 type) {
    SizeRow *rows = Rows();
    for (u32 i = 0; i < BTL_HANDLER_WORK_ROWS; i++)
      if (rows[i].type == type) return &rows[i];
    return nullptr;
  }
  u32 Fill() const { return state_.word >> 10 & 0x1FF; }
  void SetFill(u32 fill) { state_.word = (state_.word & ~(0x1FFu << 10)) | fill << 10; }
  // 0 nothing ran, 1 ran and none succeeded, 2 one succeeded: what callers read.
  u32 Summary() const { return !IsUsed(&state_) ? 0 : GetResult(&state_) ? 2 : 1; }
};

TEST_F(HandlerState, ResultsAccumulateWithinAScopeAndComeBackAfterIt) {
  struct Case {
    const char *what;
    std::vector<int> results;
    u32 summary;
    BOOL prev;
  } cases[] = {
      {"nothing run", {}, 0, FALSE},
      {"one failure", {0}, 1, FALSE},
      {"a failure after a success keeps the success", {1, 0}, 2, FALSE},
      {"a success after a failure", {0, 1}, 2, TRUE},
  };
  for (const Case &c : cases) {
    InitState(&state_);
    state_.word |= 1u << 31;
    for (int r : c.results) SetResult(&state_, r);
    EXPECT_EQ(Summary(), c.summary) << c.what;
    EXPECT_EQ(GetPrevResult(&state_), c.prev) << c.what;

    // An inner scope starts clean and leaves the outer one as it was.
    const u32 outer = state_.word;
    const u32 saved = PushStateUseItem(&state_, 0x7FF);
    EXPECT_EQ(saved, outer) << c.what;
    EXPECT_EQ(Summary(), 0u) << c.what;
    EXPECT_FALSE(GetPrevResult(&state_)) << c.what;
    EXPECT_EQ(GetUseItemNo(&state_), 0x3FFu) << c.what << ": ten bits";
    EXPECT_TRUE(state_.word >> 31) << c.what << ": bit 31 is left alone";
    SetResult(&state_, TRUE);
    PopState(&state_, saved);
    EXPECT_EQ(state_.word, outer) << c.what;
  }
}

TEST_F(HandlerState, APlainPushDropsTheItemAndRecordsWhereTheStackStood) {
  PushStateUseItem(&state_, 77);
  ASSERT_NE(PushWork(&state_, 4, 2), nullptr);
  const u32 fill = Fill();
  PushState(&state_);
  EXPECT_EQ(GetUseItemNo(&state_), 0u);
  EXPECT_EQ(Fill(), fill);
  EXPECT_EQ(state_.word >> 19 & 0x1FF, fill);
}

TEST_F(HandlerState, RecordsAreClearedRoundedAndHeadedWithTheirTypeUserAndSize) {
  std::memset(state_.stack, 0xA5, sizeof(state_.stack));
  struct Case {
    u32 type, user, size;
  } cases[] = {
      {15, 3, 12},
      {55, 30, 56}, // the ROM's 54 rounded up
      {0, 31, 8},
  };
  u32 fill = 0;
  for (const Case &c : cases) {
    BtlHandlerWorkHeader *h = PushWork(&state_, c.type, c.user);
    ASSERT_NE(h, nullptr) << c.type;
    EXPECT_EQ((u8 *)h - state_.stack, (long)fill) << c.type;
    EXPECT_EQ(h->bits, c.type | c.user << 8 | c.size << 13) << c.type;
    for (u32 i = 4; i < c.size; i++) ASSERT_EQ(((u8 *)h)[i], 0) << c.type << " byte " << i;
    fill += c.size;
    EXPECT_EQ(Fill(), fill);
  }
  EXPECT_EQ(state_.stack[fill], 0xA5) << "nothing past the last record is touched";
}

TEST_F(HandlerState, TypesWithoutASizeAndRecordsPastTheLimitGiveNone) {
  EXPECT_EQ(PushWork(&state_, 13, 0), nullptr);
  EXPECT_EQ(PushWork(&state_, 60, 0), nullptr);
  EXPECT_EQ(PushWork(&state_, 255, 0), nullptr);
  struct Case {
    u32 fill, type;
    bool fits;
  } cases[] = {
      {488, 15, true}, // 12 bytes end exactly at 500
      {492, 15, false},
      {496, 1, true},  // a 4-byte record still fits
      {496, 0, false}, // an 8-byte one does not
      {500, 1, false},
  };
  for (const Case &c : cases) {
    InitState(&state_);
    SetFill(c.fill);
    BtlHandlerWorkHeader *h = PushWork(&state_, c.type, 0);
    EXPECT_EQ(h != nullptr, c.fits) << c.fill << " type " << c.type;
    EXPECT_EQ(Fill(), c.fits ? c.fill + HandlerWork_RecordSize(c.type) : c.fill) << c.fill;
  }
}

TEST_F(HandlerState, OnlyTheTopRecordIsReleased) {
  BtlHandlerWorkHeader *lower = PushWork(&state_, 0, 0);
  BtlHandlerWorkHeader *upper = PushWork(&state_, 15, 0);
  ASSERT_TRUE(lower && upper);
  PopWork(&state_, lower);
  EXPECT_EQ(Fill(), 20u) << "the lower record stays while one sits on it";
  BtlHandlerWorkHeader stray{15u | 12u << 13};
  PopWork(&state_, &stray);
  PopWork(&state_, nullptr);
  EXPECT_EQ(Fill(), 20u);
  PopWork(&state_, upper);
  PopWork(&state_, lower);
  EXPECT_EQ(Fill(), 0u);

  // Records pushed in an inner scope are abandoned when it closes.
  ASSERT_NE(PushWork(&state_, 0, 0), nullptr);
  const u32 saved = PushState(&state_);
  ASSERT_NE(PushWork(&state_, 0, 0), nullptr);
  PopState(&state_, saved);
  EXPECT_EQ(Fill(), 8u);
}

TEST_F(HandlerState, RomSizesTakeTheProgramsLayoutWhenSmallerAndTheFirstRowWins) {
  // The kit's message row (44) is shorter than the program's message record.
  constexpr u32 kMessage = (sizeof(BtlEffMessage) + 3) & ~3u;
  static_assert(kMessage > 44);
  EXPECT_EQ(HandlerWork_RecordSize(EFFCMD_MESSAGE), kMessage);
  BtlHandlerWorkHeader *h = PushWork(&state_, EFFCMD_MESSAGE, 0);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(BtlHandlerWork_Size(h), kMessage);
  EXPECT_EQ(Fill(), kMessage) << "the next record starts past the whole message";
  PopWork(&state_, h);

  SizeRow *message = Row(EFFCMD_MESSAGE);
  ASSERT_NE(message, nullptr);
  message->size = 1;
  EXPECT_EQ(HandlerWork_RecordSize(EFFCMD_MESSAGE), kMessage) << "never below the program's record";
  EXPECT_EQ(HandlerWork_RecordSize(55), 56u) << "a row past the layout is kept, rounded";
  message->size = 0;
  EXPECT_EQ(HandlerWork_RecordSize(EFFCMD_MESSAGE), 0u) << "a row of 0 leaves the type unusable";
  EXPECT_EQ(PushWork(&state_, EFFCMD_MESSAGE, 0), nullptr);

  // A second row for a type is never read.
  SizeRow *rows = Rows();
  rows[0] = {21, 20};
  EXPECT_EQ(HandlerWork_RecordSize(21), 20u);
  EXPECT_EQ(HandlerWork_RecordSize(0), 0u) << "type 0 has lost its row";
}

} // namespace btl_handler_state_test
