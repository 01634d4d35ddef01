// The net layer's command tables and large commands as received: which
// entry a number reaches, who a destination set addresses, and what a peer's
// large command or a built-in command of the wrong size is allowed to do.
#include <string>
#include <vector>

#include "kit_net.h"
#include "m1_test.h"
#include "m1/assert.h"
#include "m1/net_command.h"

using namespace QZ_NS;
using m1test::M1Test;

namespace {

struct CommandSeen {
  std::vector<std::string> calls;
  std::vector<u8> buffer = std::vector<u8>(256, 0);
  BOOL giveBuffer = TRUE;
  // Keeps the buffer where the large commands' slots point.
  void Reset() {
    calls.clear();
    std::fill(buffer.begin(), buffer.end(), 0);
    giveBuffer = TRUE;
  }
};
CommandSeen *g_cmdSeen;

void GameRecv(s32 sender, s32 size, const void *, void *work, NetHandle *) {
  g_cmdSeen->calls.push_back("recv " + std::to_string(sender) + " " + std::to_string(size) +
                             (work == g_cmdSeen ? "" : " other work"));
}
void *GameBuffer(s32 sender, void *work, s32 size) {
  g_cmdSeen->calls.push_back("buffer " + std::to_string(sender) + " " + std::to_string(size) +
                             (work == g_cmdSeen ? "" : " other work"));
  return g_cmdSeen->giveBuffer ? g_cmdSeen->buffer.data() : nullptr;
}
void CountNetCommandAssert(const char *, int, const char *message, u32) {
  g_cmdSeen->calls.push_back(std::string("assert ") + (message ? message : ""));
}

class NetCommandTest : public M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    g_cmdSeen = &seen_;
    QJL_DebugSetAssertFailCallback(CountNetCommandAssert);
    for (u32 i = 0; i < 24; i++) table_[i] = {GameRecv, i == 5 ? GameBuffer : nullptr};
    NetCommand_Init(0x0C00, table_, 24, &seen_);
  }
  void TearDown() override {
    NetCommand_Exit();
    QJL_DebugSetAssertFailCallback(nullptr);
    g_cmdSeen = nullptr;
    M1Test::TearDown();
  }
  static std::vector<u8> Header(u32 total, u16 count, u16 command, u16 piece) {
    return m1kit::NetHugeHeader(total, count, command, piece);
  }
  static void Send(s32 sender, u32 command, const std::vector<u8> &payload) {
    NetCommand_Dispatch(sender, 255, command, (u32)payload.size(), payload.data(), NetHandle_GetOwn());
  }
  static std::vector<u8> Piece(u32 n, u8 from) {
    std::vector<u8> v(n);
    for (u32 i = 0; i < n; i++) v[i] = (u8)(from + i);
    return v;
  }
  CommandSeen seen_;
  NetCommandEntry table_[24] = {};
};

TEST_F(NetCommandTest, AGameTableReachesItsLastEntryAndNoFurther) {
  EXPECT_EQ(NetCommand_GetCallback(0x0C17), &GameRecv);
  EXPECT_EQ(NetCommand_GetWork(0x0C17), &seen_);
  EXPECT_FALSE(NetCommand_HasCallback(0x0C18));
  EXPECT_FALSE(NetCommand_HasCallback(0x0D00));
  EXPECT_TRUE(NetCommand_HasBufferFunc(0x0C05));
  EXPECT_FALSE(NetCommand_HasBufferFunc(0x0C04));
  EXPECT_EQ(NetCommand_GetBufferFunc(14), &NetLdata_GetRecvPtr);
  EXPECT_EQ(NetCommand_GetCallback(12), &NetCommand_RecvHugeChunk);
  EXPECT_EQ(NetCommand_GetRecvBuffer(0x0C05, 3, 40), seen_.buffer.data());
  EXPECT_EQ(seen_.calls, std::vector<std::string>{"buffer 3 40"});
  // A base number past the built-in table is refused.
  seen_.calls.clear();
  EXPECT_FALSE(NetCommand_HasCallback(17));
  EXPECT_EQ(seen_.calls, std::vector<std::string>{"assert no such base command"});
}

TEST_F(NetCommandTest, GameCommandsWaitForNegotiation) {
  // This machine's own handle is not negotiated: a game command is parsed
  // and dropped, a built-in one (a large command's header) goes through.
  Send(1, 0x0C00, {1, 2, 3});
  EXPECT_TRUE(seen_.calls.empty());
  Send(1, NET_CMD_HUGE_HEADER, Header(10, 1, 0x0C05, 20));
  EXPECT_EQ(seen_.calls, (std::vector<std::string>{"buffer 1 10", "buffer 1 10"}));
}

TEST_F(NetCommandTest, DestinationSetsOfMachineZero) {
  struct Case { u32 set; BOOL ours; } cases[] = {{255, TRUE}, {0x80, TRUE}, {0x01, TRUE}, {0x02, FALSE}, {0x7E, FALSE}, {0, FALSE}};
  for (const Case &c : cases) EXPECT_EQ(NetCommand_IsForThisMachine(c.set), c.ours) << c.set;
  // Not for this machine: the header is never looked at.
  NetCommand_Dispatch(1, 0x02, NET_CMD_HUGE_HEADER, 12, Header(10, 1, 0x0C05, 20).data(), NetHandle_GetOwn());
  EXPECT_TRUE(seen_.calls.empty());
}

TEST_F(NetCommandTest, FourTableSlotsAndABaseTakingItsOwnSlotBack) {
  NetCommandEntry other[2] = {{GameRecv, nullptr}, {GameRecv, GameBuffer}};
  NetCommand_AddTable(0x0D00, other, 2, nullptr);
  NetCommand_AddTable(0x0E00, other, 2, nullptr);
  NetCommand_AddTable(0x0F00, other, 2, nullptr);
  NetCommand_AddTable(0x1000, other, 2, nullptr);  // a fifth base: not installed
  EXPECT_TRUE(NetCommand_HasCallback(0x0F01));
  EXPECT_FALSE(NetCommand_HasCallback(0x1000));
  NetCommand_AddTable(0x0C00, other, 2, nullptr);  // replaces its own slot
  EXPECT_FALSE(NetCommand_HasCallback(0x0C17));
  EXPECT_TRUE(NetCommand_HasBufferFunc(0x0C01));
  NetCommand_RemoveTable(0x0E00);
  EXPECT_FALSE(NetCommand_HasCallback(0x0E00));
  NetCommand_AddTable(0x1000, other, 2, nullptr);
  EXPECT_TRUE(NetCommand_HasCallback(0x1001));
}

TEST_F(NetCommandTest, ALargeCommandOfThreePiecesLandsOnceAndTheSlotFrees) {
  Send(2, NET_CMD_HUGE_HEADER, Header(60, 3, 0x0C05, 20));
  // A second header while the first is incomplete is ignored.
  Send(2, NET_CMD_HUGE_HEADER, Header(8, 1, 0x0C05, 20));
  EXPECT_EQ(seen_.calls, (std::vector<std::string>{"buffer 2 60", "buffer 2 60"}));
  for (u32 i = 0; i < 3; i++) Send(2, NET_CMD_HUGE_CHUNK, Piece(20, (u8)(20 * i)));
  EXPECT_EQ(std::vector<u8>(seen_.buffer.begin(), seen_.buffer.begin() + 60), Piece(60, 0));
  // Complete: a piece more is ignored, and the next header opens the slot.
  Send(2, NET_CMD_HUGE_CHUNK, Piece(20, 0xF0));
  EXPECT_EQ(seen_.buffer[60], 0);
  Send(2, NET_CMD_HUGE_HEADER, Header(45, 3, 0x0C05, 20));
  Send(2, NET_CMD_HUGE_CHUNK, Piece(20, 100));
  Send(2, NET_CMD_HUGE_CHUNK, Piece(20, 120));
  Send(2, NET_CMD_HUGE_CHUNK, Piece(5, 140));
  EXPECT_EQ(std::vector<u8>(seen_.buffer.begin(), seen_.buffer.begin() + 45), Piece(45, 100));
  EXPECT_EQ(seen_.calls.size(), 4u);
  // Senders keep their own slots; the parent's packets come as 255.
  Send(255, NET_CMD_HUGE_HEADER, Header(20, 1, 0x0C05, 20));
  Send(7, NET_CMD_HUGE_HEADER, Header(20, 1, 0x0C05, 20));
  Send(8, NET_CMD_HUGE_HEADER, Header(20, 1, 0x0C05, 20));  // no such sender
  EXPECT_EQ(seen_.calls.size(), 8u);
}

TEST_F(NetCommandTest, WhatAPeerCannotMakeALargeCommandDo) {
  struct Case {
    const char *what;
    std::vector<u8> header;
    std::vector<std::vector<u8>> pieces;
    u32 bufferCalls;  // 0: the header was dropped before asking
    u32 written;      // bytes of the buffer written
  } cases[] = {
      {"too few pieces for the total", Header(60, 2, 0x0C05, 20), {}, 0, 0},
      {"too many pieces for the total", Header(60, 4, 0x0C05, 20), {}, 0, 0},
      {"pieces of no size", Header(5, 1, 0x0C05, 0), {}, 0, 0},
      {"a piece past the total", Header(30, 2, 0x0C05, 20), {Piece(20, 1), Piece(20, 1), Piece(10, 1)}, 2, 20},
      {"a header of 11 bytes", std::vector<u8>(11, 1), {}, 0, 0},
      {"a command with no buffer getter", Header(20, 1, 0x0C04, 20), {Piece(20, 1)}, 0, 0},
      {"a command no table has", Header(20, 1, 0x2000, 20), {Piece(20, 1)}, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    seen_.Reset();
    Send(3, NET_CMD_HUGE_HEADER, c.header);
    for (const auto &p : c.pieces) Send(3, NET_CMD_HUGE_CHUNK, p);
    u32 buffers = 0;
    for (const auto &call : seen_.calls) buffers += call.rfind("buffer", 0) == 0;
    EXPECT_EQ(buffers, c.bufferCalls);
    u32 written = 0;
    for (u8 b : seen_.buffer) written += b != 0;
    EXPECT_EQ(written, c.written);
    // The slot is free again.
    Send(3, NET_CMD_HUGE_HEADER, Header(20, 1, 0x0C05, 20));
    EXPECT_EQ(seen_.calls.size() - buffers, 2u);
    Send(3, NET_CMD_HUGE_CHUNK, Piece(20, 1));
  }
  // A getter that gives nothing leaves the header ignored and its pieces dropped.
  seen_.Reset();
  seen_.giveBuffer = FALSE;
  Send(4, NET_CMD_HUGE_HEADER, Header(20, 1, 0x0C05, 20));
  Send(4, NET_CMD_HUGE_CHUNK, Piece(20, 1));
  EXPECT_EQ(seen_.calls, std::vector<std::string>{"buffer 4 20"});
}

TEST_F(NetCommandTest, NoLargeCommandLeavesWithoutPackets) {
  // Before a net system gives a packet size there is no room for a piece.
  EXPECT_FALSE(NetCommand_SendHuge(NetHandle_GetOwn(), 255, 0x0C05, 60, seen_.buffer.data()));
  EXPECT_EQ(seen_.calls, std::vector<std::string>{"assert packets too small for a large command"});
}

} // namespace
