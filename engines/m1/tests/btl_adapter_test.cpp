// The adapter in a local battle: one record shared by the server and the
// client of a client id, the server's exchange polled to its reply, and the
// record freed when both let it go.
#include <cstring>

#include "m1_test.h"
#include "m1/btl_adapter.h"

using namespace QZ_NS;

namespace m1_btl_adapter_test {

class BtlAdapterTest : public m1test::M1Test {
 protected:
  void SetUp() override {
    M1Test::SetUp();
    Heaps();
    ASSERT_TRUE(QJL_HeapCreateChild(1, kHeap, 0x8000));
    BtlAdapter_InitSystem(0);
  }
  static constexpr HeapID kHeap = 18;
};

TEST_F(BtlAdapterTest, TheServerAndTheClientShareOneExchange) {
  const u32 before = QJL_HeapGetFreeSize(kHeap);
  int server = 0, client = 0;
  BtlAdapter *s = BtlAdapter_Create(&server, 1, 0, kHeap);
  BtlAdapter *c = BtlAdapter_Create(&client, 1, 0, kHeap);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s, c);
  EXPECT_EQ(s->owner, &server);
  BtlAdapter *other = BtlAdapter_Create(&server, 0, 0, kHeap);
  EXPECT_NE(other, s);

  EXPECT_FALSE(BtlAdapter_WaitCmd(s));  // idle
  EXPECT_EQ(BtlAdapter_GetRecvCmd(c), 0);
  const u8 cmd[3] = {7, 8, 9};
  BtlAdapter_SetCmd(s, 5, cmd, sizeof cmd);
  EXPECT_FALSE(BtlAdapter_WaitCmd(s));
  EXPECT_EQ(s->state, BTL_ADAPTER_WAITING);
  ASSERT_EQ(BtlAdapter_GetRecvCmd(c), 5);
  const void *data = nullptr;
  ASSERT_EQ(BtlAdapter_GetRecvData(c, &data), 3);
  EXPECT_EQ(std::memcmp(data, cmd, 3), 0);

  const u32 reply = 0xABCD, late = 0x1234;
  EXPECT_TRUE(BtlAdapter_SetReturnData(c, &reply, 4));
  EXPECT_TRUE(BtlAdapter_SetReturnData(c, &late, 2));  // ignored
  EXPECT_EQ(BtlAdapter_GetRecvCmd(c), 0);              // answered: not seen again
  EXPECT_TRUE(BtlAdapter_WaitCmd(s));
  EXPECT_TRUE(BtlAdapter_WaitCmd(s));
  u32 size = 0;
  EXPECT_EQ(BtlAdapter_GetReturnData(s, &size), &reply);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(BtlAdapter_GetReturnData(s, nullptr), &reply);
  BtlAdapter_SetIdle(s);
  EXPECT_FALSE(BtlAdapter_WaitCmd(s));

  // The next command is seen again; a forced reset drops it.
  BtlAdapter_SetCmd(s, 6, nullptr, 0);
  EXPECT_EQ(BtlAdapter_GetRecvCmd(c), 6);
  EXPECT_EQ(BtlAdapter_GetReturnData(s, &size), nullptr);
  BtlAdapter_ResetState(s);
  EXPECT_FALSE(BtlAdapter_WaitCmd(s));
  BtlAdapter_ClearSendCmd(c);
  EXPECT_EQ(BtlAdapter_GetRecvCmd(c), 0);
  EXPECT_EQ(BtlAdapter_GetRecvData(c, &data), BTL_ADAPTER_HEADER);

  // Both sides delete the shared record; it is freed once.
  BtlAdapter_Delete(s);
  BtlAdapter_Delete(c);
  BtlAdapter_Delete(other);
  EXPECT_EQ(QJL_HeapGetFreeSize(kHeap), before);
  BtlAdapter *again = BtlAdapter_Create(&server, 1, 0, kHeap);  // a fresh record after
  EXPECT_EQ(again->owner, &server);
  BtlAdapter_Delete(again);
}

TEST_F(BtlAdapterTest, ACommandLongerThanTheBufferIsCut) {
  BtlAdapter *a = BtlAdapter_Create(nullptr, 2, 0, kHeap);
  ASSERT_NE(a, nullptr);
  static u8 big[BTL_ADAPTER_DATA_MAX + 100];
  std::memset(big, 0x5A, sizeof big);
  BtlAdapter_SetCmd(a, 3, big, sizeof big);
  const void *data = nullptr;
  EXPECT_EQ(BtlAdapter_GetRecvData(a, &data), BTL_ADAPTER_DATA_MAX);
  BtlAdapter_Delete(a);
}

} // namespace m1_btl_adapter_test
