// The server command queue: every format's bytes and their reading back,
// messages and their 16-value limit, reserved slots, a command that would
// pass the buffer refused whole, and packets the reader must stop inside.
#include <string>
#include <vector>

#include "host/asset.h"
#include "testsupport/capture.h"
#include "m2_test.h"
#include "btl_server_support.h"
#include "m2/btl_svflow.h"

namespace btl_server_cmd_test {

using namespace QZ_NS;
using m2test::M2Test;
using Bytes = std::vector<u8>;

enum : u32 { CMD = 10, MSG_STD = 90, MSG_STD_SE = 92, END = 94, RESERVED = 95 };

u32 Lines(const std::string &text) {
  u32 n = 0;
  for (size_t at = 0; (at = text.find("qzport: battle command", at)) != std::string::npos; at++) n++;
  return n;
}

class CmdQueue : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    u32 size = 0;
    formats_ = (u8 *)PORT_AssetTestFind("KXCO", "btl_server_cmd_sCmdFormats", &size);
    ASSERT_EQ(size, 128u);
    formats_[MSG_STD] = formats_[MSG_STD_SE] = 0;
    formats_[91] = 16;
    BtlServerCmdQueue_Init(&q_);
  }
  Bytes Written() const { return Bytes(q_.buffer, q_.buffer + q_.length); }
  // Reads every command until the end, each with its values.
  std::vector<m2test::ServerCmd> ReadAll() { return m2test::DecodeServerCmds(q_.buffer, q_.length); }

  u8 *formats_ = nullptr;
  BtlServerCmdQueue q_;
};

// Each format's fields, packed from the most significant bit down and
// masked to their widths, then read back one value per field.
TEST_F(CmdQueue, EachFormatPacksItsFieldsAndReadsThemBack) {
  struct Case {
    u8 format;
    std::vector<u32> args;
    Bytes bytes;            // after the id
    std::vector<u32> read;  // when masking changes them
  };
  const std::vector<Case> cases = {
      {1, {0x1AB}, {0xAB}, {0xAB}},
      {2, {1, 2}, {1, 2}, {}},
      {3, {0x35, 0xB, 0x1CD}, {0xAB, 0xCD}, {0x15, 3, 0xCD}},
      {4, {0x15, 3, 0xCD, 0x1234}, {0xAB, 0xCD, 0x12, 0x34}, {}},
      {5, {0x11, 0x0A, 0x1F, 0x1234, 0xFFFF}, {0x45, 0x5F, 0x12, 0x34, 0xFF, 0xFF}, {}},
      {6, {1, 2, 3, 4, 5, 6}, {0x04, 0x43, 0x10, 0xA6}, {}},
      {7, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}, {}},
      {8, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, {}},
      {17, {0x12345}, {0x23, 0x45}, {0x2345}},
      {18, {0xAB, 0x1234}, {0xAB, 0x12, 0x34}, {}},
      {19, {0x15, 3, 0x1234}, {0xAB, 0x12, 0x34}, {}},
      {20, {0x15, 3, 0x0A, 5}, {0xAB, 0x55}, {}},
      {21, {0x15, 3, 0x55, 1, 0x1234}, {0, 0xAB, 0, 0xAB, 0x12, 0x34}, {}},
      {22, {5, 2, 1, 0, 1, 0x1234}, {0xB5, 0x12, 0x34}, {}},
      {34, {0xAB, 0xDEADBEEF}, {0xAB, 0xDE, 0xAD, 0xBE, 0xEF}, {}},
      {35, {1, 2, 3}, {0x04, 0x43}, {}},
      {36, {0x11, 0x0A, 0x2ABC, 0xEF}, {0x8A, 0xAA, 0xBC, 0xEF}, {}},
      {37, {5, 6, 1, 0, 0x1234}, {0xBA, 0x12, 0x34}, {}},
      {38, {0x11, 0x0A, 0x1F, 1, 0x1234, 0x5678}, {0x08, 0xAB, 0xE1, 0x12, 0x34, 0x56, 0x78}, {}},
      {50, {0xA, 0x15}, {0xA5}, {0xA, 5}},
      {51, {0x11, 0x0A, 0x2ABC}, {0x8A, 0xAA, 0xBC}, {}},
      {52, {0x11, 0x0A, 0x6ABC, 0x1234}, {0x8A, 0xAA, 0xBC, 0x12, 0x34}, {0x11, 0x0A, 0x2ABC, 0x1234}},
      {66, {0x15, 3}, {0xAB}, {}},
      {67, {1, 2, 0x1234}, {1, 2, 0x12, 0x34}, {}},
      {68, {0x11, 0x0A, 0x2B, 0x1234}, {0x8A, 0xAB, 0x12, 0x34}, {}},
      {83, {1, 2, 0xDEADBEEF}, {1, 2, 0xDE, 0xAD, 0xBE, 0xEF}, {}},
      {84, {1, 2, 0x1234, 0x5678}, {1, 2, 0x12, 0x34, 0x56, 0x78}, {}},
      {9, {}, {}, {}},   // not an encoding: no bytes whatever its low nibble
      {32, {}, {}, {}},
  };
  for (const Case &c : cases) {
    const std::string what = "format " + std::to_string(c.format);
    BtlServerCmdQueue_Init(&q_);
    formats_[CMD] = c.format;
    std::vector<u32> a = c.args;
    a.resize(8, 0xEEEEEEEE);  // past the fields: never read
    ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, CMD, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7])) << what;
    Bytes want{0, CMD};
    want.insert(want.end(), c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(Written(), want) << what;
    const std::vector<m2test::ServerCmd> read{{CMD, c.read.empty() ? c.args : c.read}};
    EXPECT_EQ(ReadAll(), read) << what;
  }
}

// A message: its id's low byte, the message id (and 92's sound id), the
// arguments in 32 bits and the terminator, which reads back with them.
TEST_F(CmdQueue, MessagesCarryTheirTerminatorAndAtMostSixteenValues) {
  ASSERT_TRUE(BtlServerCmdQueue_PutMsg(&q_, 0x100 | MSG_STD, 71, BTL_MSG_END));
  EXPECT_EQ(Written(), (Bytes{0, MSG_STD, 0, 71, 0xFF, 0xFF, 0, 0})) << "no arguments: the ids and the end";
  ASSERT_TRUE(BtlServerCmdQueue_PutMsg(&q_, MSG_STD_SE, 72, 33u, 0x01020304u, BTL_MSG_END));
  ASSERT_TRUE(BtlServerCmdQueue_PutMsg(&q_, 91, 73, 1u, 2u, BTL_MSG_END));
  using C = m2test::ServerCmd;
  EXPECT_EQ(ReadAll(), (std::vector<C>{{MSG_STD, {71, BTL_MSG_END}},
                                       {MSG_STD_SE, {72, 33, 0x01020304, BTL_MSG_END}},
                                       {91, {73, 1, 2, BTL_MSG_END}}}));

  // The message id, 14 arguments and the end are 16 values; one more
  // argument would leave the reader without the end, so it isn't written.
  BtlServerCmdQueue_Init(&q_);
  ASSERT_TRUE(BtlServerCmdQueue_PutMsg(&q_, MSG_STD, 5, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u,
                                       BTL_MSG_END));
  ASSERT_EQ(ReadAll().size(), 1u);
  EXPECT_EQ(ReadAll()[0].args.size(), 16u);
  const u32 length = q_.length;
  CaptureStderr();
  EXPECT_FALSE(BtlServerCmdQueue_PutMsg(&q_, MSG_STD, 5, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u,
                                        15u, BTL_MSG_END));
  EXPECT_FALSE(BtlServerCmdQueue_PutMsg(&q_, MSG_STD_SE, 5, 9u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u, 12u,
                                        13u, 14u, BTL_MSG_END));
  EXPECT_EQ(Lines(CapturedStderr()), 2u);
  EXPECT_EQ(q_.length, length);
}

// A slot is as long as its command; unfilled it is skipped, even last;
// filled, it reads as its command in its place; a fill that isn't the
// slot's length, or not at a slot, changes nothing.
TEST_F(CmdQueue, ReservedSlotsAreSkippedUntilFilledInTheirPlace) {
  formats_[40] = 38;  // 9 bytes
  formats_[41] = 1;
  formats_[42] = 4;   // 6 bytes
  const u32 first = SCQUE_RESERVE_Pos(&q_, 40);
  ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 41, 7u));
  const u32 last = SCQUE_RESERVE_Pos(&q_, 40);
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(last, 12u);
  EXPECT_EQ(q_.length, 21u);
  EXPECT_EQ(Bytes(q_.buffer, q_.buffer + 3), (Bytes{0, RESERVED, 6}));
  using C = m2test::ServerCmd;
  EXPECT_EQ(ReadAll(), (std::vector<C>{{41, {7}}})) << "a queue ending in a slot ends after the command before it";

  CaptureStderr();
  EXPECT_FALSE(BtlServerCmdQueue_PutReserved(&q_, first, 42, 1u, 2u, 3u, 4u)) << "a shorter command";
  EXPECT_FALSE(BtlServerCmdQueue_PutReserved(&q_, 9, 40, 1u, 2u, 3u, 4u, 5u, 6u)) << "not a slot";
  EXPECT_FALSE(BtlServerCmdQueue_PutReserved(&q_, 20, 40, 1u, 2u, 3u, 4u, 5u, 6u)) << "a slot's last byte";
  EXPECT_EQ(Lines(CapturedStderr()), 3u);
  EXPECT_FALSE(BtlServerCmdQueue_PutReserved(&q_, first, RESERVED));
  EXPECT_EQ(ReadAll(), (std::vector<C>{{41, {7}}}));

  ASSERT_TRUE(BtlServerCmdQueue_PutReserved(&q_, last, 40, 1u, 2u, 3u, 4u, 5u, 6u));
  ASSERT_TRUE(BtlServerCmdQueue_PutReserved(&q_, first, 40, 6u, 5u, 4u, 3u, 2u, 1u));
  EXPECT_EQ(q_.length, 21u) << "filling doesn't move the end";
  EXPECT_EQ(ReadAll(), (std::vector<C>{{40, {6, 5, 4, 3, 2, 1}}, {41, {7}}, {40, {1, 2, 3, 4, 5, 6}}}));
}

// A command that would pass byte 3000 is refused whole, its producer told
// and one line written; one that ends at byte 3000 fits.
TEST_F(CmdQueue, ACommandPastTheBufferIsRefusedWhole) {
  formats_[40] = 38;  // 9 bytes
  formats_[41] = 2;   // 4 bytes
  for (u32 i = 0; i < 333; i++) ASSERT_TRUE(BtlServerCmdQueue_Put(&q_, 40, 1u, 2u, 3u, 4u, 5u, i));
  ASSERT_EQ(q_.length, 2997u);
  CaptureStderr();
  EXPECT_FALSE(BtlServerCmdQueue_Put(&q_, 41, 1u, 2u));
  EXPECT_FALSE(BtlServerCmdQueue_PutMsg(&q_, MSG_STD, 1, BTL_MSG_END));
  EXPECT_EQ(SCQUE_RESERVE_Pos(&q_, 40), (u32)BTL_SVCMD_NO_SLOT);
  EXPECT_FALSE(BtlServerCmdQueue_PutReserved(&q_, BTL_SVCMD_NO_SLOT, 40, 1u, 2u, 3u, 4u, 5u, 6u));
  EXPECT_EQ(Lines(CapturedStderr()), 3u) << "one line each; the refused slot's fill adds none";
  EXPECT_EQ(q_.length, 2997u) << "no byte of them written";
  EXPECT_TRUE(BtlServerCmdQueue_PutByte(&q_, 0));
  EXPECT_TRUE(BtlServerCmdQueue_PutByte(&q_, 41));
  EXPECT_TRUE(BtlServerCmdQueue_PutByte(&q_, 9));
  EXPECT_FALSE(BtlServerCmdQueue_PutByte(&q_, 9));
  EXPECT_EQ(q_.length, 3000u);
  const std::vector<m2test::ServerCmd> read = ReadAll();
  ASSERT_EQ(read.size(), 333u) << "the last command, cut short, is not read";
  EXPECT_EQ(read.back().args.back(), 332u);
}

// Broken packets: the reader returns the commands before the break, then
// the end, with one line; it never reads past the write length.
TEST_F(CmdQueue, TheReaderStopsInsideABrokenPacket) {
  formats_[41] = 2;
  formats_[42] = 4;
  const Bytes good{0, 41, 1, 2};
  struct Case {
    const char *what;
    Bytes tail;
  };
  Bytes unterminated{0, MSG_STD, 0, 7};
  for (u32 i = 0; i < 15; i++) unterminated.insert(unterminated.end(), {0, 0, 0, (u8)i});
  Bytes endPastLength{0, MSG_STD, 0, 7, 0, 0, 0, 1, 0xFF, 0xFF, 0};
  const std::vector<Case> cases = {
      {"a reserved slot passing the write length", {0, RESERVED, 4, 0, 0, 0}},
      {"a reserved slot without its length", {0, RESERVED}},
      {"arguments passing the write length", {0, 42, 1, 2, 3}},
      {"a message without its terminator in 16 values", unterminated},
      {"a message whose terminator passes the write length", endPastLength},
      {"a message cut inside its ids", {0, MSG_STD_SE, 0, 7, 0}},
      {"an id past the format table", {0, 128, 1, 2}},
      {"a command id cut short", {0}},
  };
  for (const Case &c : cases) {
    Bytes packet = good;
    packet.insert(packet.end(), c.tail.begin(), c.tail.end());
    packet.insert(packet.end(), good.begin(), good.end());
    // The bytes past the write length look like one more good command.
    const u32 length = (u32)(good.size() + c.tail.size());
    BtlServerCmdQueue_Init(&q_);
    std::memcpy(q_.buffer, packet.data(), packet.size());
    q_.length = length;
    u32 values[16];
    CaptureStderr();
    EXPECT_EQ(BtlServerCmdQueue_Read(&q_, values), 41u) << c.what;
    EXPECT_EQ(BtlServerCmdQueue_Read(&q_, values), (u32)END) << c.what;
    EXPECT_EQ(BtlServerCmdQueue_Read(&q_, values), (u32)END) << c.what << ": the packet stays ended";
    EXPECT_EQ(Lines(CapturedStderr()), 1u) << c.what;
    EXPECT_EQ(q_.readPos, length) << c.what;
    EXPECT_EQ(BtlServerCmdQueue_ReadByte(&q_), 0) << c.what << ": a byte past the end reads 0";
    EXPECT_EQ(q_.readPos, length) << c.what;
  }
}

} // namespace btl_server_cmd_test
