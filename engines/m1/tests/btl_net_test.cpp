// The battle's layer over a started net system: what it answers without a
// link, the server chosen from the versions, each exchange as the net layer
// delivers it (through the buffer providers, then the handlers), peers'
// packets that do not fit dropped, and the adapters of a link battle.
#include <cstring>
#include <vector>

#include "m1_net_test.h"
#include "m1/btl_adapter.h"
#include "m1/btl_main.h"
#include "m1/btl_main_query.h"
#include "m1/btl_net.h"
#include "m1/net_handle.h"
#include "m1/player_info.h"
#include "m1/strbuf.h"
#include "m1/trainer_battle_setup.h"
#include "m1/vsk.h"

using namespace QZ_NS;

namespace m1_btl_net_test {

using Bytes = std::vector<u8>;
typedef void *(*Provider)(s32, void *, s32);
typedef void (*Handler)(s32, s32, const void *, void *, NetHandle *);

class BtlNetTest : public m1test::M1NetTest {
 protected:
  void SetUp() override {
    M1NetTest::SetUp();
    ASSERT_TRUE(QJL_HeapCreateChild(1, kHeap, 0x8000));
    const QJL_NetInitParam p = NetRecord(NET_KIND_WIRELESS);
    QJL_NetInit(&p, nullptr, nullptr);
    ASSERT_NE(QJL_NetGetSys(), nullptr);
  }
  void TearDown() override {
    BtlNet_Exit();
    QJL_NetExit(nullptr);
    for (int frame = 0; frame < 10 && !QJL_NetIsEnded(); frame++) NetFrames(1);
    M1NetTest::TearDown();
  }
  // Machines 0 to n-1 linked; the battle's layer on machine `own`.
  static void Link(u32 n, u32 own, u16 members) {
    for (u32 i = 0; i < n; i++) NetHandle_Get(i)->state = NET_HANDLE_NEGOTIATED;
    BtlNet_Init(NetHandle_Get(own), members, kHeap);
  }
  // As the net layer delivers a command: into the provider's buffer, then the handler.
  static bool Deliver(Provider provider, Handler handler, s32 sender, const Bytes &b) {
    const void *at = b.data();
    if (provider) {
      void *buffer = provider(sender, nullptr, (s32)b.size());
      if (!buffer) return false;
      std::memcpy(buffer, b.data(), b.size());
      at = buffer;
    }
    handler(sender, (s32)b.size(), at, nullptr, nullptr);
    return true;
  }
  static void Version(s32 sender, u8 client, u8 version = BTLNET_VERSION) {
    Deliver(nullptr, RecvVersion, sender, {version, 0, client, 0});
  }
  static constexpr HeapID kHeap = 18;
};

TEST_F(BtlNetTest, WithoutALinkEveryStepSucceeds) {
  BtlNet_Init(nullptr, 3, kHeap);
  EXPECT_TRUE(BtlNet_CheckTiming(5));
  EXPECT_TRUE(BtlNet_IsInitSynced());
  EXPECT_EQ(BtlNet_GetCommonVersion(), BTLNET_VERSION);
  EXPECT_FALSE(BtlNet_CheckError());
  EXPECT_TRUE(BtlNet_SendServerCmd(1, "x", 1));
  EXPECT_TRUE(BtlNet_ArePartiesReceived());
  EXPECT_TRUE(BtlNet_AreRepliesReceived());
  EXPECT_FALSE(BtlNet_IsServerCmdReceived());
  Version(1, 1);  // no work: nothing kept
  EXPECT_FALSE(BtlNet_IsServerDecided());
}

TEST_F(BtlNetTest, TheLowestMachineWithTheHighestVersionServes) {
  const u32 before = QJL_HeapGetFreeSize(kHeap);
  Link(3, 1, 0x7);
  EXPECT_FALSE(BtlNet_IsInitSynced());  // timing 1 sent, not yet answered
  Version(2, 2);
  Version(2, 3);  // the second from one machine is not counted
  Version(1, 1);
  EXPECT_FALSE(BtlNet_IsServerDecided());
  EXPECT_EQ(GetClientNetId(2), 2);
  Version(0, 0);
  ASSERT_TRUE(BtlNet_IsServerDecided());
  EXPECT_FALSE(BtlNet_IsServer());
  EXPECT_EQ(BtlNet_GetCommonVersion(), BTLNET_VERSION);
  EXPECT_TRUE(HasMachineVersion(0));
  EXPECT_FALSE(HasMachineVersion(3));
  EXPECT_EQ(GetClientNetId(3), BTLNET_UNDECIDED);
  // A client without a machine: nothing is sent and it counts as sent.
  EXPECT_TRUE(BtlNet_SendServerCmd(3, "x", 1));
  BtlNet_Exit();
  EXPECT_EQ(QJL_HeapGetFreeSize(kHeap), before);
}

TEST_F(BtlNetTest, ExchangesKeepWhatFitsAndDropTheRest) {
  const u32 before = QJL_HeapGetFreeSize(kHeap);
  Link(2, 0, 0xF);  // two machines, clients 0 and 1; 2 and 3 are AI partners
  Version(0, 0);
  Version(1, 1);
  ASSERT_TRUE(BtlNet_IsServer());

  Deliver(nullptr, RecvSyncData, 0, Bytes(32, 1));
  Deliver(nullptr, RecvSyncData, 0, Bytes(32, 2));  // later records ignored
  Bytes sync(32);
  ASSERT_TRUE(BtlNet_GetSyncData(sync.data()));
  EXPECT_EQ(sync[5], 1);

  // Parties: only the size this layer sends is taken.
  const u32 party = VoskParty_GetSaveDataSize();
  EXPECT_FALSE(Deliver(GetPartyRecvBuffer, RecvParty, 1, Bytes(party + 1, 3)));
  EXPECT_TRUE(Deliver(GetPartyRecvBuffer, RecvParty, 0, Bytes(party, 4)));
  EXPECT_FALSE(BtlNet_ArePartiesReceived());
  EXPECT_TRUE(Deliver(GetPartyRecvBuffer, RecvParty, 1, Bytes(party, 5)));
  EXPECT_TRUE(BtlNet_ArePartiesReceived());
  ASSERT_NE(BtlNet_GetParty(1), nullptr);
  EXPECT_EQ(((const u8 *)BtlNet_GetParty(1))[0], 5);

  // Party packets for the AI partners: a bad client or length is dropped.
  auto packet = [](u32 client, u32 length, u32 data) {
    Bytes b(4 + data, 9);
    const u32 h = client | length << 8;
    std::memcpy(b.data(), &h, 4);
    return b;
  };
  Deliver(GetPartyPacketRecvBuffer, RecvPartyPacket, 0, packet(5, 8, 8));
  EXPECT_FALSE(Deliver(GetPartyPacketRecvBuffer, RecvPartyPacket, 0, packet(2, party + 1, party + 1)));
  Deliver(GetPartyPacketRecvBuffer, RecvPartyPacket, 0, packet(3, 64, 8));
  EXPECT_FALSE(BtlNet_IsClientPartyReceived(3));
  void *sent = BtlNet_CreatePartyPacket(8, kHeap);
  const Bytes eight = {1, 2, 3, 4, 5, 6, 7, 8};
  BtlNet_SetPartyPacket(sent, eight.data(), 3);
  Deliver(GetPartyPacketRecvBuffer, RecvPartyPacket, 0, Bytes((u8 *)sent, (u8 *)sent + 12));
  BtlNet_FreePartyPacket(sent);
  ASSERT_TRUE(BtlNet_IsClientPartyReceived(3));
  EXPECT_EQ(std::memcmp(BtlNet_GetParty(3), eight.data(), 8), 0);
  Deliver(GetPartyPacketRecvBuffer, RecvPartyPacket, 0, packet(3, 16, 16));  // more than held: dropped
  EXPECT_EQ(((const u8 *)BtlNet_GetParty(3))[0], 1);
  BtlNet_EndPartyExchange();
  EXPECT_EQ(BtlNet_GetParty(1), nullptr);

  // Chatter: a machine without a voice sends 4 zero bytes, kept without a block.
  BtlNet_BeginChatterExchange();
  EXPECT_FALSE(BtlNet_AreChattersReceived());
  const u32 free = QJL_HeapGetFreeSize(kHeap);
  EXPECT_TRUE(Deliver(GetChatterRecvBuffer, RecvChatter, 1, Bytes(4, 0)));
  EXPECT_EQ(QJL_HeapGetFreeSize(kHeap), free);
  EXPECT_EQ(BtlNet_GetChatter(1), nullptr);
  EXPECT_FALSE(BtlNet_AreChattersReceived());
  EXPECT_TRUE(Deliver(GetChatterRecvBuffer, RecvChatter, 0, Bytes(1004, 6)));
  EXPECT_TRUE(BtlNet_AreChattersReceived());
  ASSERT_NE(BtlNet_GetChatter(0), nullptr);
  BtlNet_EndChatterExchange();

  // Player information from machines; the trainer record for an AI partner.
  EXPECT_TRUE(Deliver(GetPlayerInfoRecvBuffer, RecvPlayerInfo, 1, Bytes(PlayerInfo_GetSize(), 7)));
  EXPECT_FALSE(BtlNet_ArePlayerInfosReceived());
  EXPECT_NE(BtlNet_GetPlayerInfo(1), nullptr);
  EXPECT_EQ(BtlNet_GetPlayerInfo(2), nullptr);
  TrainerBattleSetup *trainer = TrainerBattleSetup_Create(kHeap);
  trainer->trainerId = 77;
  trainer->trainerClass = 12;
  trainer->items[2] = 30;
  trainer->sentences[0].id = 4;
  const u16 name[] = {0x41, 0x42, 0x43, QJL_StrBufGetTerminator()};
  QJL_StrBufLoadString(trainer->name, name);
  BtlNetCommTrainer *record = CreateCommTrainerData(trainer, kHeap);
  EXPECT_EQ(record->nameLength, 3u);
  EXPECT_EQ(record->name[3], QJL_StrBufGetTerminator());
  EXPECT_FALSE(Deliver(GetTrainerRecvBuffer, RecvTrainer, 0, Bytes(107, 0)));
  EXPECT_TRUE(Deliver(GetTrainerRecvBuffer, RecvTrainer, 0, Bytes((u8 *)record, (u8 *)record + 108)));
  FreeCommTrainerData(record);
  TrainerBattleSetup_Free(trainer);
  ASSERT_TRUE(BtlNet_IsTrainerReceived());
  EXPECT_EQ(BtlNet_GetPlayerInfo(2), BtlNet_GetTrainer());
  BtlClientTrainer got{};
  BtlClientTrainer_SetFromComm(&got, BtlNet_GetTrainer(), kHeap);
  EXPECT_EQ(got.trainerId, 77);
  EXPECT_EQ(got.trainerClass, 12);
  EXPECT_EQ(got.items[2], 30);
  EXPECT_EQ(got.firstMessage.id, 4);
  ASSERT_NE(got.name, nullptr);
  EXPECT_EQ(QJL_StrBufGetCharCount(got.name), 3u);
  EXPECT_EQ(got.name->chars[2], 0x43);
  QJL_StrBufFree(got.name);
  BtlNet_FreeTrainer();
  EXPECT_FALSE(BtlNet_IsTrainerReceived());
  BtlNet_EndTrainerExchange();

  BtlNet_Exit();
  EXPECT_EQ(QJL_HeapGetFreeSize(kHeap), before);
}

TEST_F(BtlNetTest, ALinkBattlesAdaptersGoThroughTheCommandAndReplyBuffers) {
  Link(2, 1, 0x3);
  Version(0, 0);
  Version(1, 1);
  BtlAdapter_InitSystem(1);
  BtlAdapter *client = BtlAdapter_Create(nullptr, 1, 1, kHeap);
  ASSERT_NE(client, nullptr);
  EXPECT_EQ(BtlAdapter_GetRecvCmd(client), 0);

  // The server's command arrives: header and data; a second before the reply is dropped.
  Bytes cmd = {9, 0, 3, 0, 0xA, 0xB, 0xC};
  EXPECT_TRUE(Deliver(GetServerCmdRecvBuffer, RecvServerCmd, 0, cmd));
  EXPECT_FALSE(Deliver(GetServerCmdRecvBuffer, RecvServerCmd, 0, {4, 0, 0, 0}));
  ASSERT_EQ(BtlAdapter_GetRecvCmd(client), 9);
  const void *data = nullptr;
  ASSERT_EQ(BtlAdapter_GetRecvData(client, &data), 3);
  EXPECT_EQ(((const u8 *)data)[2], 0xC);
  BtlAdapter_Delete(client);

  // A header claiming more data than arrived reads only what arrived.
  BtlNet_Exit();
  Link(2, 1, 0x3);
  Version(0, 0);
  Version(1, 1);
  client = BtlAdapter_Create(nullptr, 1, 1, kHeap);
  EXPECT_TRUE(Deliver(GetServerCmdRecvBuffer, RecvServerCmd, 0, {9, 0, 0xFF, 0x0F, 1}));
  EXPECT_EQ(BtlAdapter_GetRecvData(client, &data), 1);
  EXPECT_FALSE(Deliver(GetReplyRecvBuffer, RecvReply, 0, Bytes(BTLNET_MESSAGE_MAX + 1, 0)));
  BtlAdapter_Delete(client);

  // The server's side: a send the net layer refuses is tried again next poll.
  BtlAdapter *toOther = BtlAdapter_Create(nullptr, 0, 1, kHeap);
  BtlAdapter_SetCmd(toOther, 2, nullptr, 0);
  EXPECT_FALSE(BtlAdapter_WaitCmd(toOther));  // nothing goes out before the link's data sharing
  EXPECT_EQ(toOther->state, BTL_ADAPTER_CMD_SET);
  // A client without a machine counts as sent; every machine's reply completes the round.
  BtlAdapter *partner = BtlAdapter_Create(nullptr, 2, 1, kHeap);
  BtlAdapter_SetCmd(partner, 2, nullptr, 0);
  BtlNet_ResetReplies();
  EXPECT_FALSE(BtlAdapter_WaitCmd(partner));
  EXPECT_EQ(partner->state, BTL_ADAPTER_WAITING);
  Deliver(GetReplyRecvBuffer, RecvReply, 0, {1, 2});
  EXPECT_FALSE(BtlAdapter_WaitCmd(partner));
  Deliver(GetReplyRecvBuffer, RecvReply, 1, {3});
  ASSERT_TRUE(BtlAdapter_WaitCmd(partner));
  u32 size = 9;
  EXPECT_EQ(BtlAdapter_GetReturnData(partner, &size), nullptr);
  EXPECT_EQ(size, 0u);
  const void *reply = nullptr;
  ASSERT_EQ(BtlNet_GetReply(0, &reply), 2u);
  EXPECT_EQ(((const u8 *)reply)[1], 2);
  BtlAdapter_SetIdle(partner);
  EXPECT_FALSE(BtlNet_AreRepliesReceived());
  BtlAdapter_Delete(partner);
  BtlAdapter_Delete(toOther);
}

} // namespace m1_btl_net_test
