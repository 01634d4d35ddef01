// The link battle exchange in-process: one player's senders make the
// records, the other's receive handlers take them as the communication
// system delivers them (out of order, twice, cut short, from senders with
// no position, for the wrong context); the server and client rings with
// their wrap, refused sends and the stop command.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <random>
#include <vector>

#include "f/application.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/battle_link.h"
#include "f/battler_data.h"
#include "f/battle_main.h"
#include "f/battle_system.h"
#include "f/battle_recording.h"
#include "f/friend_lists.h"
#include "f/heap.h"
#include "f/palette.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/save_extra.h"
#include "f/small_save_blocks.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f_frames.h"
#include "romfix/battler_frame_writer.h"
#include "link_fakes.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::Bytes;
using ftest::VoskelTest;

namespace f_battle_link_test {

// The communication system and the battle system the exchange talks to.
using ftest::LinkComm;
// A battle record first, so the exchange reaches its rings through the
// record's own accessors; the rest stands in for the link's states.
struct LinkBattle {
  BattleSystem sys{};
  u8 *server = sys.serverMessages, *client = sys.clientMessages;
  u16 &sr = sys.serverReadIndex, &sw = sys.serverWriteIndex, &se = sys.serverEndIndex;
  u16 &cr = sys.clientReadIndex, &cw = sys.clientWriteIndex, &ce = sys.clientEndIndex;
  u32 &status = sys.battleStatusMask;
  u8 *&senderState = sys.linkSenderState, *&receiverState = sys.linkReceiverState;
  u8 &endWait = sys.battleFinished;
};
using ftest::gLinkComm;

LinkBattle *LB(BattleSystem *bs) { return (LinkBattle *)bs; }

} // namespace f_battle_link_test

ftest::LinkComm *ftest::gLinkComm;
using ftest::gLinkComm;
using f_battle_link_test::LB;

extern "C" {
void __real__ZN3kov12CommCmd_InitEPKNS_12CommCmdTableEiPv(const CommCmdTable *, int, void *);
int __real__ZN3kov16CommSys_CurNetIdEv(void);
BOOL __real__ZN3kov16CommSys_SendDataEiPKvi(int, const void *, int);
int __real__ZN3kov29CommSys_SendRingRemainingSizeEv(void);
BOOL __real__ZN3kov22CommTiming_IsSyncStateEi(int);

void __wrap__ZN3kov12CommCmd_InitEPKNS_12CommCmdTableEiPv(const CommCmdTable *table, int count, void *context) {
  if (!gLinkComm) return __real__ZN3kov12CommCmd_InitEPKNS_12CommCmdTableEiPv(table, count, context);
  gLinkComm->table = table, gLinkComm->context = context;
  if (gLinkComm->onRegister) gLinkComm->onRegister(table, context);
}
int __wrap__ZN3kov16CommSys_CurNetIdEv(void) {
  return gLinkComm ? gLinkComm->netId : __real__ZN3kov16CommSys_CurNetIdEv();
}
BOOL __wrap__ZN3kov16CommSys_SendDataEiPKvi(int cmd, const void *data, int size) {
  if (!gLinkComm) return __real__ZN3kov16CommSys_SendDataEiPKvi(cmd, data, size);
  if (!gLinkComm->sendOK) return FALSE;
  const u8 *b = (const u8 *)data;
  gLinkComm->sent.push_back({cmd, std::vector<u8>(b, b + size)});
  return TRUE;
}
BOOL __real__ZN3kov25CommSys_IsPlayerConnectedEi(int);
BOOL __wrap__ZN3kov25CommSys_IsPlayerConnectedEi(int netId) {
  if (!gLinkComm) return __real__ZN3kov25CommSys_IsPlayerConnectedEi(netId);
  return netId >= 0 && netId < 32 && (gLinkComm->connected >> netId & 1);
}
int __wrap__ZN3kov29CommSys_SendRingRemainingSizeEv(void) {
  return gLinkComm ? gLinkComm->ringFree : __real__ZN3kov29CommSys_SendRingRemainingSizeEv();
}
BOOL __wrap__ZN3kov22CommTiming_IsSyncStateEi(int point) {
  return gLinkComm ? gLinkComm->sync : __real__ZN3kov22CommTiming_IsSyncStateEi(point);
}
void __real__ZN3kov20CommTiming_StartSyncEi(int);
void __wrap__ZN3kov20CommTiming_StartSyncEi(int point) {
  if (!gLinkComm) return __real__ZN3kov20CommTiming_StartSyncEi(point);
  gLinkComm->syncsStarted.push_back(point);
}
}

namespace f_battle_link_test {

constexpr u32 kLinkHeap = 0;

// One player's side of a link battle: the set-up record, its pointed-to
// records and the link screen's data.
struct LinkSide {
  FieldBattleDTO dto = {};
  TrainerInfo info[BATTLERS_MAX] = {};
  TislouthCry cries[BATTLERS_MAX] = {};
  Kiblet kiblet = {};
  BattleLinkScreen screen = {};
  std::vector<Party *> parties;
  LinkSide() {
    for (u32 i = 0; i < BATTLERS_MAX; i++) {
      Party *p = Party_New(kLinkHeap);
      parties.push_back(p);
      dto.parties[i] = p, dto.trainerInfo[i] = &info[i], dto.tislouthCries[i] = &cries[i];
    }
    Kiblet_Init(&kiblet);
    dto.kiblet = &kiblet;
    screen.dto = &dto;
  }
  ~LinkSide() {
    for (Party *p : parties) Heap_Free(p);
    for (KibletEntry *b : screen.rosterBuffers)
      if (b) Heap_Free(b);
  }
};

class BattleLink : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    ASSERT_TRUE(Heap_Create(0, BATTLE_LINK_HEAP, 0x8000));
    tasks_.resize(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
    gSystem.mainTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, tasks_.data());
    gLinkComm = &comm_;
  }
  void TearDown() override {
    gLinkComm = nullptr;
    VoskelTest::TearDown();
  }
  // The player `netId`'s records as its senders make them.
  void Fill(LinkSide *side, u32 netId) {
    FieldBattleDTO &d = side->dto;
    const u16 name[] = {(u16)(0x41 + netId), 0x42, 0xFFFF};
    TrainerInfo_SetName(d.trainerInfo[0], name);
    TrainerInfo_SetID(d.trainerInfo[0], 1000 + netId);
    for (u32 i = 0; i < BATTLERS_MAX; i++) {
      std::memset(&d.trainerData[i], (int)(0x10 * (netId + 1) + i), sizeof(TrainerData));
      std::memset(d.tislouthCries[i], (int)(0x30 + netId), sizeof(TislouthCry));
      Voskel *z = Voskel_New(kLinkHeap);
      Make(z, fkit::kSpeciesMixed, 10 + 10 * netId + i);
      Party_InitWithCapacity(d.parties[i], 6);
      Party_AddVoskel(d.parties[i], z);
      Heap_Free(z);
    }
    // The roster object takes the trainer info of the sender's position.
    *d.trainerInfo[netId * (d.battleType & 0x80 ? 2 : 1) % BATTLERS_MAX] = *d.trainerInfo[0];
    side->kiblet.entries[0].trainerId = 777 + netId;
    side->kiblet.entries[0].name[0] = 1, side->kiblet.entries[0].name[1] = 0xFFFF;
  }
  // Everything `side` sends before a battle, as player `netId`.
  std::vector<std::pair<int, std::vector<u8>>> SendAll(LinkSide *side, u32 netId) {
    comm_.netId = (int)netId;
    comm_.sent.clear();
    BattleLinkScreen *s = &side->screen;
    BattleLink_InitCommands(s);
    EXPECT_TRUE(BattleLink_SendVersion(s, BATTLE_LINK_VERSION));
    EXPECT_TRUE(BattleLink_StageTrainerInfo(s) && BattleLink_SendTrainerInfo(s));
    EXPECT_TRUE(BattleLink_StageTrainerData(s) && BattleLink_SendTrainerData(s));
    EXPECT_TRUE(BattleLink_StageParty(s) && BattleLink_SendParty(s));
    EXPECT_TRUE(BattleLink_StageCry(s) && BattleLink_SendCry(s));
    EXPECT_TRUE(BattleLink_StageRoster(s) && BattleLink_SendRoster(s));
    EXPECT_TRUE(BattleLink_StagePartnerTrainerData(s, 0) && BattleLink_SendPartnerTrainerData(s, 1, 60));
    EXPECT_TRUE(BattleLink_StagePartnerTrainerData(s, 2) && BattleLink_SendPartnerTrainerData(s, 3, 61));
    EXPECT_TRUE(BattleLink_StagePartnerParty(s, 0) && BattleLink_SendPartnerParty(s, 1, 62));
    EXPECT_TRUE(BattleLink_StagePartnerParty(s, 2) && BattleLink_SendPartnerParty(s, 3, 63));
    return comm_.sent;
  }
  // The communication system delivering a packet: the command's buffer
  // takes at most the table's size, then the handler runs.
  void Deliver(int netId, int cmd, const std::vector<u8> &bytes) {
    const CommCmdTable &row = comm_.table[cmd - BATTLE_LINK_FIRST_CMD];
    const int fixed = row.size();
    void *buffer = row.buffer ? row.buffer(netId, comm_.context, (int)bytes.size()) : nullptr;
    if (buffer) std::memcpy(buffer, bytes.data(), std::min<size_t>(bytes.size(), (size_t)fixed));
    row.recv(netId, (int)bytes.size(), buffer ? buffer : (void *)bytes.data(), comm_.context);
  }
  std::vector<u8> tasks_;
  LinkComm comm_;
};

TEST_F(BattleLink, APartnersRecordsLandAtItsPositionInAnyOrderAndCountOnce) {
  LinkSide b, a;
  Fill(&b, 1);
  auto packets = SendAll(&b, 1);
  ASSERT_EQ(packets.size(), 10u);
  EXPECT_EQ(packets[3].second.size(), PARTY_SAVE_SIZE);  // the fixed sizes
  EXPECT_EQ(packets[4].second.size(), BATTLE_LINK_CRY_SIZE);

  comm_.netId = 0;
  a.screen.rosterBuffers[0] = nullptr;
  BattleLink_InitCommands(&a.screen);
  ASSERT_TRUE(BattleLink_StageRoster(&a.screen));  // A's own receive buffers
  std::mt19937 shuffle(5);
  std::shuffle(packets.begin(), packets.end(), shuffle);
  for (const auto &[cmd, bytes] : packets) Deliver(1, cmd, bytes);
  EXPECT_EQ(a.screen.arrivals, 10);
  Deliver(1, packets[0].first, packets[0].second);  // a second arrival
  EXPECT_EQ(a.screen.arrivals, 10);

  const FieldBattleDTO &d = a.dto;
  EXPECT_EQ(d.versions[1], BATTLE_LINK_VERSION);
  EXPECT_EQ(TrainerInfo_ID(d.trainerInfo[1]), 1001u);
  EXPECT_EQ(std::memcmp(&d.trainerData[1], &b.dto.trainerData[0], sizeof(TrainerData)), 0);
  EXPECT_EQ(std::memcmp(&d.trainerData[3], &b.dto.trainerData[2], sizeof(TrainerData)), 0);
  EXPECT_EQ(std::memcmp(d.parties[1], b.dto.parties[0], sizeof(Party)), 0);
  EXPECT_EQ(std::memcmp(d.parties[3], b.dto.parties[2], sizeof(Party)), 0);
  EXPECT_EQ(std::memcmp(d.tislouthCries[1], b.dto.tislouthCries[0], BATTLE_LINK_CRY_SIZE), 0);
  // The roster object: B's name and id, its roster's ids, pushed into A's.
  const KibletEntry *r = a.screen.rosterBuffers[1];
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->trainerId, 1001u);
  EXPECT_EQ(r->friendIds[0], 778u);
  EXPECT_EQ(Kiblet_TrainerIsFriend(&a.kiblet, 1001), 1u);
}

// A partner's records arrive while a recording runs; the battle is
// recorded into slot 1 of save.bin, loaded back for playback, and refused
// once a body byte is damaged.
TEST_F(BattleLink, ARecordedLinkBattleIsStoredAndReplayed) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  SaveDataExtra_Init(save);
  ASSERT_TRUE(Heap_Create(0, RECORDING_HEAP_GUARD, 0x1000));
  LinkSide b, a;
  Fill(&b, 1);
  auto packets = SendAll(&b, 1);
  comm_.netId = 0;
  Fill(&a, 0);
  a.screen.rosterBuffers[0] = nullptr;
  BattleLink_InitCommands(&a.screen);
  ASSERT_TRUE(BattleLink_StageRoster(&a.screen));
  u32 status;
  BattleRecording_New(save, kLinkHeap, &status);
  std::mt19937 shuffle(11);
  std::shuffle(packets.begin(), packets.end(), shuffle);
  for (const auto &[cmd, bytes] : packets) Deliver(1, cmd, bytes);
  ASSERT_EQ(a.screen.arrivals, 10);
  EXPECT_EQ(BattleRecording_Get()->body.battlerCounts[1], (u32)BATTLE_LINK_VERSION);
  a.dto.recordRanks[1] = a.dto.versions[1];
  a.dto.seed = 0x5151;
  for (u32 i = 0; i < 40; i++) sub_0202F868(i % 2, i / 2, (u8)(i + 1));
  sub_0202F8AC(&a.dto);
  BattleRecordingBody recorded = BattleRecording_Get()->body;
  recorded.marker = RECORDING_MARKER;
  u16 state = 0, result = 0;
  s32 r = SAVE_IN_PROGRESS;
  for (int frame = 0; frame < 200 && (r == SAVE_IN_PROGRESS || r == SAVE_FINAL_PENDING); frame++)
    r = sub_0202F41C(save, 0, 3, 1, &state, &result);
  ASSERT_EQ(r, SAVE_DONE);
  BattleRecording_Free();

  LinkSide c;
  u32 loaded;
  ASSERT_TRUE(sub_0202F298(save, kLinkHeap, &loaded, &c.dto, 1));
  ASSERT_EQ(loaded, (u32)RECORDING_VALID);
  EXPECT_EQ(std::memcmp(&BattleRecording_Get()->body, &recorded, sizeof recorded), 0);
  EXPECT_EQ(c.dto.seed, 0x5151u);
  EXPECT_EQ(TrainerInfo_ID(c.dto.trainerInfo[1]), 1001u);
  EXPECT_EQ(std::memcmp(&c.dto.trainerData[1], &b.dto.trainerData[0], sizeof(TrainerData)), 0);
  for (u32 p : {1u, 3u}) {
    Voskel *was = Party_GetVoskelBySlotIndex(b.dto.parties[p - 1], 0);
    Voskel *now = Party_GetVoskelBySlotIndex(c.dto.parties[p], 0);
    EXPECT_EQ(Get(now, VOSKEL_VALUE_PERSONALITY), Get(was, VOSKEL_VALUE_PERSONALITY)) << p;
    EXPECT_EQ(Get(now, VOSKEL_VALUE_LEVEL), Get(was, VOSKEL_VALUE_LEVEL)) << p;
  }
  BattleRecording_Free();

  // One body byte damaged in the copy the save's key points at, its footer made anew.
  const u32 area = EXTRA_RECORDING_FIRST + 1, sector = fkit::kExtraFirstSector[area];
  u32 k, prev, counter;
  u8 copy;
  SaveDataExtra_SaveKey(save, area, &k, &prev, &copy);
  Bytes file = ReadSave();
  ASSERT_TRUE(romfix::FSaveExtraValid(file, sector, copy, (u16)area, BATTLE_RECORDING_SIZE, &counter));
  const u32 at = (sector + copy * 64) * romfix::kFSaveSector;
  Bytes data(file.begin() + at, file.begin() + at + BATTLE_RECORDING_SIZE);
  data[232 + 2000] ^= 0x08;
  romfix::FSavePutExtra(&file, sector, copy, (u16)area, data, counter);
  WriteSave(file);
  ASSERT_TRUE(sub_0202F298(save, kLinkHeap, &loaded, nullptr, 1));
  EXPECT_EQ(loaded, (u32)RECORDING_DAMAGED);
  BattleRecording_Free();
}

TEST_F(BattleLink, BadRecordsAreDropped) {
  LinkSide b, a;
  Fill(&b, 1);
  const auto packets = SendAll(&b, 1);
  auto packet = [&](int cmd) {
    for (const auto &p : packets)
      if (p.first == cmd) return p.second;
    return std::vector<u8>();
  };
  comm_.netId = 0;
  BattleLink_InitCommands(&a.screen);
  ASSERT_TRUE(BattleLink_StageRoster(&a.screen));
  // Cut short, from a sender with no position, too long.
  std::vector<u8> shortRecord = packet(BATTLE_LINK_CMD_TRAINER_DATA);
  shortRecord.pop_back();
  Deliver(1, BATTLE_LINK_CMD_TRAINER_DATA, shortRecord);
  Deliver(4, BATTLE_LINK_CMD_PARTY, packet(BATTLE_LINK_CMD_PARTY));
  Deliver(-1, BATTLE_LINK_CMD_VERSION, packet(BATTLE_LINK_CMD_VERSION));
  std::vector<u8> longVersion = packet(BATTLE_LINK_CMD_VERSION);
  longVersion.push_back(0);
  Deliver(1, BATTLE_LINK_CMD_VERSION, longVersion);
  EXPECT_EQ(a.screen.arrivals, 0);
  EXPECT_EQ(a.dto.versions[1], 0u);

  // With flag 0x80 net id 1 is position 2 and net id 2 has none.
  a.dto.battleType = 0x80;
  Deliver(1, BATTLE_LINK_CMD_TRAINER_INFO, packet(BATTLE_LINK_CMD_TRAINER_INFO));
  EXPECT_EQ(TrainerInfo_ID(a.dto.trainerInfo[2]), 1001u);
  EXPECT_EQ(TrainerInfo_ID(a.dto.trainerInfo[1]), 0u);
  Deliver(2, BATTLE_LINK_CMD_TRAINER_INFO, packet(BATTLE_LINK_CMD_TRAINER_INFO));
  EXPECT_EQ(a.screen.arrivals, 1);

  // A roster object from this player's own net id is stored, not pushed.
  Deliver(0, BATTLE_LINK_CMD_ROSTER, packet(BATTLE_LINK_CMD_ROSTER));
  EXPECT_EQ(a.screen.rosterBuffers[0]->trainerId, 1001u);
  EXPECT_EQ(Kiblet_TrainerIsFriend(&a.kiblet, 1001), 0u);
  EXPECT_EQ(a.screen.arrivals, 2);

  // Once the battle has its own context, set-up records reach nothing.
  f_battle_link_test::LinkBattle battle;
  BattleLink_InitBattleComm((BattleSystem *)&battle);
  const u8 arrivals = a.screen.arrivals;
  Deliver(1, BATTLE_LINK_CMD_VERSION, packet(BATTLE_LINK_CMD_VERSION));
  EXPECT_EQ(a.screen.arrivals, arrivals);
  *battle.senderState = *battle.receiverState = 255;
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
}

TEST_F(BattleLink, StagingWaitsForAnEmptySendRingAndSendingForTheSyncPoint) {
  LinkSide a;
  Fill(&a, 0);
  BattleLink_InitCommands(&a.screen);
  std::memset(a.screen.staging, 0xEE, sizeof a.screen.staging);
  comm_.ringFree = COMM_SEND_RING_FREE - 1;
  EXPECT_FALSE(BattleLink_StageTrainerData(&a.screen));
  EXPECT_FALSE(BattleLink_StageParty(&a.screen));
  EXPECT_FALSE(BattleLink_StageRoster(&a.screen));
  EXPECT_EQ(a.screen.staging[0], 0xEE);
  EXPECT_EQ(a.screen.rosterBuffers[0], nullptr);
  comm_.ringFree = COMM_SEND_RING_FREE;
  comm_.sync = false;
  EXPECT_TRUE(BattleLink_StageTrainerData(&a.screen));
  EXPECT_FALSE(BattleLink_SendTrainerData(&a.screen));
  EXPECT_FALSE(BattleLink_SendVersion(&a.screen, BATTLE_LINK_VERSION));
  EXPECT_TRUE(comm_.sent.empty());
}

TEST_F(BattleLink, ServerMessagesRelayThroughBothRingsAndWrap) {
  f_battle_link_test::LinkBattle server, client;
  BattleLink_InitBattleComm((BattleSystem *)&server);
  ASSERT_NE(server.senderState, nullptr);
  // The server ring: a message that would cross the end starts at 0.
  u8 body[200];
  for (u32 i = 0; i < sizeof body; i++) body[i] = (u8)i;
  server.sw = server.sr = 4000;
  BattleLink_QueueServerMessage((BattleSystem *)&server, BTL_MSG_COMMAND, 1, body, 200);
  EXPECT_EQ(server.se, 4000);
  EXPECT_EQ(server.sw, 204);
  // A refused send leaves the read index; the next frame sends it.
  comm_.sendOK = false;
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(server.sr, 0);  // it wrapped at the recorded end
  EXPECT_TRUE(comm_.sent.empty());
  comm_.sendOK = true;
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  ASSERT_EQ(comm_.sent.size(), 1u);
  EXPECT_EQ(server.sr, 204);
  const std::vector<u8> message = comm_.sent[0].second;
  EXPECT_EQ(message[0], BTL_MSG_COMMAND);
  EXPECT_EQ(message[2] | message[3] << 8, 200);

  // The client ring: the relayed message, delivered through command 23 to
  // battler 1's record, which takes it once its last command was dispatched.
  BattleLink_InitBattleComm((BattleSystem *)&client);
  BattlerData record{};
  client.sys.maxBattlers = 2;
  client.sys.battlers[1] = &record;
  client.cw = client.cr = 3950;
  Deliver(0, BATTLE_LINK_CMD_MESSAGE, message);
  EXPECT_EQ(client.ce, 3950);
  EXPECT_EQ(client.cw, 204);
  record.commandPending = 1;
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(client.cr, 0);
  record.commandPending = 0;
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(std::vector<u8>(record.commandBuffer, record.commandBuffer + 200), std::vector<u8>(body, body + 200));
  EXPECT_EQ(record.commandPending, 1);
  EXPECT_EQ(client.cr, 204);

  // Dropped: a length that is not the message's, a message with no room
  // before the reader.
  std::vector<u8> garbled = message;
  garbled[2] = 201;
  Deliver(0, BATTLE_LINK_CMD_MESSAGE, garbled);
  Deliver(0, BATTLE_LINK_CMD_MESSAGE, std::vector<u8>(message.begin(), message.begin() + 3));
  EXPECT_EQ(client.cw, 204);
  client.cr = 300, client.cw = 200;  // wrapped, 100 bytes free
  Deliver(0, BATTLE_LINK_CMD_MESSAGE, message);
  EXPECT_EQ(client.cw, 200);
  client.cr = 100, client.cw = 4000;  // would wrap over the reader
  Deliver(0, BATTLE_LINK_CMD_MESSAGE, message);
  EXPECT_EQ(client.cw, 4000);
  EXPECT_EQ(client.ce, 0);  // no wrap recorded

  // Stop: both tasks of the client end and free their records.
  const u32 freeBefore = HeapExp_FndGetTotalFreeSize(BATTLE_LINK_HEAP);
  Deliver(0, BATTLE_LINK_CMD_STOP, {});
  EXPECT_EQ(*client.senderState, 255);
  EXPECT_EQ(*client.receiverState, 255);
  EXPECT_EQ(client.endWait, 1);
  *server.senderState = *server.receiverState = 255;
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_GT(HeapExp_FndGetTotalFreeSize(BATTLE_LINK_HEAP), freeBefore);
  EXPECT_EQ(gSystem.mainTaskMgr->sentinel.next, &gSystem.mainTaskMgr->sentinel);
}

// What the other machine sends that no battle sends: each frame is taken
// off the ring with one line and the frames behind it still arrive; a
// command past the table is reported done; a staging ring that would lap
// its unsent frames drops the frame and gives up the link.
TEST_F(BattleLink, FramesNoBattleSendsAreDroppedAndTheBattleGoesOn) {
  f_battle_link_test::LinkBattle client;
  BattleContext ctx{};
  BattlerData records[2] = {};
  records[1].battler = 1;
  client.sys.battleCtx = &ctx;
  client.sys.maxBattlers = 2;
  client.sys.isServer = TRUE;
  client.sys.battlers[0] = &records[0], client.sys.battlers[1] = &records[1];
  BattleLink_InitBattleComm((BattleSystem *)&client);
  struct Case {
    std::vector<u8> frame;
    const char *line;
  } const cases[] = {
      {romfix::BattlerFrame(7, 1, romfix::ReplyPayload(1)), "no such kind"},
      {romfix::BattlerFrame(romfix::kBattlerCommand, 3, romfix::ShortCommand(27, 0, 0)), "no such battler"},
      {romfix::BattlerFrame(romfix::kBattlerCommandDone, 0, romfix::CommandDonePayload(27, 9)), "no such client"},
      {romfix::BattlerFrame(romfix::kBattlerReply, 1, {}), nullptr},
      {romfix::BattlerFrame(romfix::kBattlerCommand, 1, romfix::ShortCommand(70, 0, 0)), nullptr},
  };
  for (const Case &c : cases) {
    testing::internal::CaptureStderr();
    Deliver(1, BATTLE_LINK_CMD_MESSAGE, c.frame);
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(client.cr, client.cw) << "consumed";
    if (c.line) {
      EXPECT_NE(err.find(c.line), std::string::npos) << err;
    }
  }
  EXPECT_EQ(records[0].commandBuffer[0], 0);
  EXPECT_EQ(records[1].commandBuffer[0], 70) << "the last frame arrived";
  EXPECT_EQ(records[1].commandPending, 1);
  testing::internal::CaptureStderr();
  BattleSystem_ExecuteBattlerCommand((BattleSystem *)&client, &records[1]);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("battler 1: I/O command 70: dropped"), std::string::npos) << err;
  EXPECT_EQ(records[1].commandBuffer[0], 0);
  EXPECT_EQ(records[1].commandPending, 0);
  const u8 done[] = {BTL_MSG_COMMAND_DONE, 1, 4, 0, 70};
  EXPECT_EQ(std::vector<u8>(client.server, client.server + 5), std::vector<u8>(done, done + 5)) << "reported done";

  ftest::gCommErrors.clear();
  client.sr = 100, client.sw = 4000;
  const u8 body[116] = {27};
  testing::internal::CaptureStderr();
  BattleLink_QueueServerMessage((BattleSystem *)&client, BTL_MSG_COMMAND, 1, body, sizeof body);
  const std::string full = testing::internal::GetCapturedStderr();
  EXPECT_EQ(client.sw, 4000);
  EXPECT_EQ(client.se, 0);
  EXPECT_EQ(ftest::gCommErrors, (std::vector<u32>{1}));
  EXPECT_NE(full.find("staging ring full (battler 1, kind 1): dropped"), std::string::npos) << full;
  *client.senderState = *client.receiverState = 255;
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
}

// A queued message whose header claims more than its ring holds is never
// read past: it is dropped with what follows, neither sent nor delivered.
TEST_F(BattleLink, AMessageRunningPastItsQueueIsDropped) {
  f_battle_link_test::LinkBattle battle;
  BattleLink_InitBattleComm((BattleSystem *)&battle);
  const u8 header[4] = {7, 1, 200, 0};  // 200 bytes claimed, 6 written
  std::memcpy(battle.server + 100, header, 4), std::memcpy(battle.client + 100, header, 4);
  battle.sr = battle.cr = 100, battle.sw = battle.cw = 110;
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_TRUE(comm_.sent.empty());
  EXPECT_EQ(battle.sr, battle.sw);
  EXPECT_EQ(battle.cr, battle.cw);
  // Wrapped: the message at the reader must end by the recorded end.
  battle.cr = 4000, battle.ce = 4010, battle.cw = 50;
  std::memcpy(battle.client + 4000, header, 4);
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
  EXPECT_EQ(battle.cr, 50);
  *battle.senderState = *battle.receiverState = 255;
  SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
}

TEST_F(BattleLink, NoTasksWhileTransportIsSuppressed) {
  f_battle_link_test::LinkBattle battle;
  battle.status = 0x10;
  BattleLink_InitBattleComm((BattleSystem *)&battle);
  EXPECT_EQ(battle.senderState, nullptr);
  EXPECT_EQ(gSystem.mainTaskMgr->sentinel.next, &gSystem.mainTaskMgr->sentinel);
}

} // namespace f_battle_link_test

namespace f_battle_link_test {

// A link battle's waiting screen against one partner, a frame at a time.
// The link gives every player each block sent, so this machine's own come
// back to it at once; the partner's block of a step comes once this
// machine waits in that step, unless the case holds it back.
class LinkHandshake : public BattleLink {
 protected:
  void SetUp() override {
    BattleLink::SetUp();
    ftest::gLink = ftest::LinkFake();
    ftest::gLink.on = true, ftest::gLink.connected = 2;
    ftest::gCommErrors.clear();
    // The wait dial's block is freed after a vertical blank.
    afterVBlank_.resize(SysTaskManager_GetRequiredSize(SYSTEM_MAIN_TASKS));
    savedAfterVBlank_ = gSystem.postVBlankTaskMgr;
    gSystem.postVBlankTaskMgr = SysTaskManager_Init(SYSTEM_MAIN_TASKS, afterVBlank_.data());
  }
  void TearDown() override {
    Stop();
    gSystem.postVBlankTaskMgr = savedAfterVBlank_;
    ftest::gLink = ftest::LinkFake();
    BattleLink::TearDown();
  }
  // `spoil` changes the partner's records before it sends them.
  void Start(u32 type, int netId, const std::function<void(FieldBattleDTO *)> &spoil = nullptr) {
    Stop();
    mine_ = std::make_unique<LinkSide>(), peer_ = std::make_unique<LinkSide>();
    mine_->dto.battleType = peer_->dto.battleType = type;
    peerId_ = netId ^ 1;
    Fill(peer_.get(), (u32)peerId_);
    if (spoil) spoil(&peer_->dto);
    peerPackets_ = SendAll(peer_.get(), (u32)peerId_);
    Fill(mine_.get(), (u32)netId);
    comm_.netId = netId;
    comm_.sent.clear(), comm_.syncsStarted.clear();
    delivered_.clear(), held_.clear();
    heapFree_ = HeapExp_FndGetTotalFreeSize(BATTLE_LINK_HEAP);
    app_ = ApplicationManager_New(&kNoSteps, &mine_->dto, BATTLE_LINK_HEAP);
    BattleMain_InitLinkCommScreen(app_, &mine_->dto);
  }
  void Stop() {
    if (!app_) return;
    if (ApplicationManager_Data(app_)) BattleMain_FreeeLinkCommScreen(app_);
    ApplicationManager_Free(app_);
    app_ = nullptr;
    // The wait dial's task ends, then its block is freed.
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    SysTaskManager_ExecuteTasks(gSystem.postVBlankTaskMgr);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(BATTLE_LINK_HEAP), heapFree_) << "the screen gives every block back";
    mine_.reset(), peer_.reset();
  }
  BattleLinkCommScreen *Screen() { return (BattleLinkCommScreen *)ApplicationManager_Data(app_); }
  std::vector<u8> PeerPacket(int cmd) {
    for (const auto &[c, bytes] : peerPackets_)
      if (c == cmd) return bytes;
    return {};
  }
  // The block each waiting step waits for.
  static int AwaitedCommand(u8 step) {
    switch (step) {
      case 5: return BATTLE_LINK_CMD_VERSION;
      case 8: return BATTLE_LINK_CMD_TRAINER_INFO;
      case 11: return BATTLE_LINK_CMD_TRAINER_DATA;
      case 14: return BATTLE_LINK_CMD_PARTY;
      case 17: return BATTLE_LINK_CMD_CRY;
      case 20: return BATTLE_LINK_CMD_ROSTER;
      case 23: return BATTLE_LINK_CMD_TRAINER_DATA_1;
      case 26: return BATTLE_LINK_CMD_TRAINER_DATA_3;
      case 29: return BATTLE_LINK_CMD_PARTY_1;
      case 32: return BATTLE_LINK_CMD_PARTY_3;
      default: return 0;
    }
  }
  BOOL Frame() {
    SysTaskManager_ExecuteTasks(gSystem.mainTaskMgr);
    const size_t before = comm_.sent.size();
    const BOOL done = BattleMain_HandleLinkCommHandshake(app_);
    for (size_t i = before; i < comm_.sent.size(); i++) {
      const auto sent = comm_.sent[i];
      Deliver(comm_.netId, sent.first, sent.second);
    }
    const int cmd = done ? 0 : AwaitedCommand(Screen()->step);
    // Only net id 0 sends a facility's partner records.
    const bool peerSends = cmd && (cmd < BATTLE_LINK_CMD_TRAINER_DATA_1 || cmd == BATTLE_LINK_CMD_ROSTER || peerId_ == 0);
    if (peerSends && !held_.count(cmd) && delivered_.insert(cmd).second) Deliver(peerId_, cmd, PeerPacket(cmd));
    return done;
  }
  // Frames until the handshake is done (true) or stands in `step`.
  bool RunUntil(int step, int limit = 200) {
    for (int f = 0; f < limit; f++) {
      if (Frame()) return true;
      if (Screen()->step == step) return false;
    }
    ADD_FAILURE() << "neither done nor at step " << step;
    return false;
  }
  std::vector<int> SentCommands() const {
    std::vector<int> cmds;
    for (const auto &p : comm_.sent) cmds.push_back(p.first);
    return cmds;
  }
  static constexpr ApplicationManagerTemplate kNoSteps = {nullptr, nullptr, nullptr, -1};
  std::unique_ptr<LinkSide> mine_, peer_;
  int peerId_ = 1;
  std::vector<std::pair<int, std::vector<u8>>> peerPackets_;
  std::set<int> delivered_, held_;
  ApplicationManager *app_ = nullptr;
  u32 heapFree_ = 0;
  std::vector<u8> afterVBlank_;
  SysTaskManager *savedAfterVBlank_ = nullptr;
};

// Version, trainer info, trainer record, party, cry and roster entry go
// both ways, each at its sync; a step waits for the partner's block.
TEST_F(LinkHandshake, EachPlayersRecordsAreExchangedStepByStep) {
  Start(BT_LINK, 0);
  held_ = {BATTLE_LINK_CMD_PARTY};
  ASSERT_FALSE(RunUntil(14));
  for (int f = 0; f < 20; f++) ASSERT_FALSE(Frame());
  EXPECT_EQ(Screen()->step, 14) << "the partner's party has not come";
  held_.clear();
  ASSERT_TRUE(RunUntil(-1));
  EXPECT_EQ(SentCommands(), (std::vector<int>{24, 25, 26, 27, 28, 33}));
  EXPECT_EQ(comm_.syncsStarted, (std::vector<int>{50, 51, 52, 53, 54, 55, 56}));
  const FieldBattleDTO &d = mine_->dto;
  EXPECT_EQ(d.versions[0], BATTLE_LINK_VERSION);
  EXPECT_EQ(d.versions[1], BATTLE_LINK_VERSION);
  EXPECT_EQ(TrainerInfo_ID(d.trainerInfo[1]), 1001u);
  EXPECT_EQ(std::memcmp(&d.trainerData[1], &peer_->dto.trainerData[0], sizeof(TrainerData)), 0);
  EXPECT_EQ(std::memcmp(d.parties[1], peer_->dto.parties[0], sizeof(Party)), 0);
  EXPECT_EQ(std::memcmp(d.tislouthCries[1], peer_->dto.tislouthCries[0], BATTLE_LINK_CRY_SIZE), 0);
  EXPECT_EQ(Kiblet_TrainerIsFriend(&mine_->kiblet, 1001), 1u) << "the partner's roster entry";
  for (KibletEntry *buffer : Screen()->link.rosterBuffers) EXPECT_EQ(buffer, nullptr);
  EXPECT_TRUE(ftest::gCommErrors.empty());
}

// The sync of step 3 never reached, the partner's version never sent: the
// 1801st frame of waiting gives the link up, once; the step still waits,
// and goes on when the wait ends.
TEST_F(LinkHandshake, AWaitPast1800FramesGivesTheLinkUpOnceAndKeepsWaiting) {
  struct Case {
    const char *what;
    int step;
    bool sync;
    int held;
  };
  for (const Case c : {Case{"sync 50", 3, false, 0}, Case{"the partner's version", 5, true, BATTLE_LINK_CMD_VERSION}}) {
    SCOPED_TRACE(c.what);
    ftest::gCommErrors.clear();
    Start(BT_LINK, 0);
    comm_.sync = c.sync;
    held_ = {c.held};
    ASSERT_FALSE(RunUntil(c.step));
    for (u32 f = 0; f < BATTLE_LINK_HANDSHAKE_TIMEOUT; f++) ASSERT_FALSE(Frame());
    EXPECT_TRUE(ftest::gCommErrors.empty()) << "1800 frames are within the wait";
    ASSERT_FALSE(Frame());
    EXPECT_EQ(ftest::gCommErrors, (std::vector<u32>{1}));
    for (int f = 0; f < 300; f++) ASSERT_FALSE(Frame());
    EXPECT_EQ(ftest::gCommErrors.size(), 1u);
    EXPECT_EQ(Screen()->step, c.step);
    // The sync is reached, or the version comes after the frame's step.
    comm_.sync = true, held_.clear();
    ASSERT_FALSE(Frame());
    ASSERT_FALSE(Frame());
    EXPECT_GT(Screen()->step, c.step);
    EXPECT_EQ(Screen()->timeout, 0);
    ASSERT_TRUE(RunUntil(-1));
    EXPECT_EQ(ftest::gCommErrors.size(), 1u);
  }
}

// In a facility battle net id 0 also sends the partners' trainer records
// 1 and 3 and parties 1 and 3; each machine's own records take the slot
// of twice its net id. The screen fades out before it is done.
TEST_F(LinkHandshake, AFacilityBattleAlsoTakesThePartnersRecordsFromNetIdZero) {
  for (int netId : {0, 1}) {
    SCOPED_TRACE(netId);
    Start(BT_LINK | BT_FACILITY, netId);
    ASSERT_FALSE(RunUntil(BATTLE_LINK_HANDSHAKE_DONE_STEP));
    EXPECT_NE(PaletteData_GetSelectedBuffersMask(Screen()->palettes), 0) << "fading to black";
    ASSERT_TRUE(RunUntil(-1));
    const FieldBattleDTO &d = mine_->dto;
    std::vector<int> want = {24, 25, 26, 27, 28, 33};
    std::vector<int> syncs = {50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60};
    if (netId == 0) {
      want.insert(want.end(), {29, 30, 31, 32});
    } else {
      EXPECT_EQ(std::memcmp(&d.trainerData[1], PeerPacket(29).data(), sizeof(TrainerData)), 0);
      EXPECT_EQ(std::memcmp(&d.trainerData[3], PeerPacket(30).data(), sizeof(TrainerData)), 0);
      EXPECT_EQ(std::memcmp(d.parties[1], PeerPacket(31).data(), sizeof(Party)), 0);
      EXPECT_EQ(std::memcmp(d.parties[3], PeerPacket(32).data(), sizeof(Party)), 0);
    }
    EXPECT_EQ(SentCommands(), want);
    EXPECT_EQ(comm_.syncsStarted, syncs);
    EXPECT_EQ(TrainerInfo_ID(d.trainerInfo[2 * peerId_]), 1000u + (u32)peerId_);
    EXPECT_EQ(d.versions[2 * peerId_], BATTLE_LINK_VERSION);
    EXPECT_TRUE(ftest::gCommErrors.empty());
  }
}

// A partner's party with a creature the battle can't hold: the exchange
// finishes, then names the sender and the slot once, gives the link up and
// never reports done, so the battle is never built from it.
TEST_F(LinkHandshake, APartnersCreatureTheBattleCannotHoldGivesTheLinkUp) {
  struct Case {
    const char *what;
    u32 value, v;
    u32 slot;
  };
  for (const Case c : {Case{"species 0", VOSKEL_VALUE_SPECIES, 0, 0}, Case{"species 494", VOSKEL_VALUE_SPECIES, 494, 0},
                       Case{"level 0", VOSKEL_VALUE_LEVEL, 0, 0}, Case{"level 101", VOSKEL_VALUE_LEVEL, 101, 0},
                       Case{"move 468", VOSKEL_VALUE_MOVE1 + 2, 468, 1}, Case{"item 468", VOSKEL_VALUE_HELD_ITEM, 468, 1},
                       Case{"PP past the most", VOSKEL_VALUE_PP1, 64, 0}, Case{"six and a count of 7", 0, 7, 6}}) {
    SCOPED_TRACE(c.what);
    ftest::gCommErrors.clear();
    Start(BT_LINK, 0, [&](FieldBattleDTO *d) {
      // The creature at `slot` spoiled, the ones before it sound.
      Party *p = d->parties[0];
      Voskel *z = Voskel_New(kLinkHeap);
      Make(z, fkit::kSpeciesMixed, 12);
      while (Party_GetCurrentCount(p) < std::min<u32>(c.slot + 1, PARTY_SIZE_MAX)) Party_AddVoskel(p, z);
      Heap_Free(z);
      if (c.value == 0) {
        p->currentCount = c.v;
        return;
      }
      if (c.value == VOSKEL_VALUE_PP1) Set<u32>(&p->voskel[c.slot], VOSKEL_VALUE_MOVE1, 10);
      Set<u32>(&p->voskel[c.slot], c.value, c.v);
    });
    testing::internal::CaptureStderr();
    ASSERT_FALSE(RunUntil(BATTLE_LINK_HANDSHAKE_DONE_STEP));
    for (int f = 0; f < 30; f++) ASSERT_FALSE(Frame());
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string line = "link battle: net id 1's creature in party slot " + std::to_string(c.slot) + " refused";
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find(line), log.rfind(line)) << "one line";
    EXPECT_EQ(ftest::gCommErrors, (std::vector<u32>{1}));
    EXPECT_EQ(Screen()->step, BATTLE_LINK_HANDSHAKE_DONE_STEP);
  }
}

// The signal icon: a Wi-Fi link shows 3 minus its level, a local link 3
// minus the wireless level while its server or client exists, no link no
// strength.
struct IconLink {
  BOOL wifi, local;
  s32 wifiLevel;
  u16 localLevel;
  int strength;  // -1: none given
};
IconLink gIconLink;
bool gIconCase;  // the icon's case runs: the layer's existence is its own

TEST(NetworkIconStrength, FollowsTheLinksLevel) {
  const struct {
    const char *what;
    IconLink link;
    int strength;
  } cases[] = {
      {"Wi-Fi at level 0", {TRUE, TRUE, 0, 3, -1}, 3},
      {"Wi-Fi at level 3", {TRUE, FALSE, 3, 0, -1}, 0},
      {"local at level 1", {FALSE, TRUE, 2, 1, -1}, 2},
      {"no link", {FALSE, FALSE, 1, 1, -1}, -1},
  };
  gIconCase = true;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    gIconLink = c.link;
    ftest::gWifi = c.link.wifi;
    BattleMain_SetNetworkIconStrength();
    EXPECT_EQ(gIconLink.strength, c.strength);
  }
  gIconLink = IconLink{};
  gIconCase = false;
  ftest::gWifi = FALSE;
}

}  // namespace f_battle_link_test

extern "C" {
BOOL __real__ZN3kov30CommServerClient_IsInitializedEv(void);
BOOL __wrap__ZN3kov30CommServerClient_IsInitializedEv(void) {
  if (!f_battle_link_test::gIconCase) return __real__ZN3kov30CommServerClient_IsInitializedEv();
  return f_battle_link_test::gIconLink.local;
}
void __wrap__ZN3kov23NetworkIcon_SetStrengthEi(int strength) { f_battle_link_test::gIconLink.strength = strength; }
s32 __wrap_XNC_GetLinkLevel(void) { return f_battle_link_test::gIconLink.wifiLevel; }
u16 __wrap_WM_GetLinkLevel(void) { return f_battle_link_test::gIconLink.localLevel; }
}
