// The club's status record and its commands: the record's bits and call
// address, the regulation code, and what each command from the partner does
// to the work, with the partner's malformed records dropped.
#include <cstring>
#include <vector>

#include "m2_test.h"
#include "net_loopback.h"
#include "net_loopback_case.h"
#include "os/os_system.h"
#include "m2/edition.h"
#include "m2/event_wifi_club.h"
#include "m2/game_data.h"
#include "m2/hollow_rival.h"
#include "m2/misc_save.h"
#include "m2/net_command.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/vsk.h"
#include "m2/wifi_p2p_match.h"
#include "m2/wifi_status.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace wifi_status_test {
// Switches the wrapped timing call below between passing through and recording. While on is false
// calls reach the real function; while it is true they are only appended to sent, so nothing goes
// out. One object serves the whole file, so each fixture that turns it on has to turn it off
// again.
struct Timings {
  bool on = false;
  std::vector<u32> sent;
} gTimings;
} // namespace

// The __real_ and __wrap_ prefixes belong to the linker's --wrap option, which redirects calls to
// the wrapped symbol. The rest must be the exact mangled name, so a changed namespace or parameter
// type in the real function needs the same change here.
extern "C" void __real__ZN3kav24NetHandle_SendTimingPairEPvjj(void *, u32, u32);
extern "C" void __wrap__ZN3kav24NetHandle_SendTimingPairEPvjj(void *h, u32 number, u32 pair) {
  using wifi_status_test::gTimings;
  if (!gTimings.on) return __real__ZN3kav24NetHandle_SendTimingPairEPvjj(h, number, pair);
  // Both arguments are packed into one number: 26 with pair 10 becomes 26 + 2560 = 2586. This is
  // unambiguous as long as number stays below 256.
  gTimings.sent.push_back(number + pair * 256);
}

namespace wifi_status_test {

// Bytes not given stay zero, so an empty list makes the all-zero address. The copy has no bound of
// its own: a list must not be longer than the address array.
WIFI_STATUS Record(std::initializer_list<u8> myMac, std::initializer_list<u8> callMac) {
  WIFI_STATUS r{};
  std::copy(myMac.begin(), myMac.end(), r.myMac);
  std::copy(callMac.begin(), callMac.end(), r.callMac);
  return r;
}

TEST(WifiStatusRecord, FlagBitsKeepTheirNeighbours) {
  WIFI_STATUS r{};
  r.flags = 0x0C;  // a gender
  WIFI_STATUS_SetVChatStatus(&r, 3);
  WIFI_STATUS_SetUseVChat(&r, 1);
  // The chat status is bit 0x02 and the use flag bit 0x10, which gives 0x1E here. Clearing the
  // status leaves 0x1C, and clearing the use flag leaves the gender's 0x0C.
  EXPECT_EQ(r.flags, 0x0C | 0x02 | 0x10);
  EXPECT_EQ(WIFI_STATUS_GetVChatStatus(&r), 1u);
  WIFI_STATUS_SetVChatStatus(&r, 2);  // only the value's lowest bit counts
  EXPECT_EQ(r.flags, 0x0C | 0x10);
  WIFI_STATUS_SetUseVChat(&r, 0);
  EXPECT_EQ(r.flags, 0x0C);
  EXPECT_EQ(WIFI_STATUS_GetUseVChat(&r), 0u);
  // The record's bytes are its published form.
  WIFI_STATUS_SetWifiStatus(&r, 4);
  WIFI_STATUS_SetGameMode(&r, 9);
  // Reads by offset and not by field, so moving a field or adding padding fails here even when
  // setters and getters still agree. The last check also shows that setting status and mode left
  // the flags alone.
  EXPECT_EQ(reinterpret_cast<const u8 *>(&r)[24], 4);
  EXPECT_EQ(reinterpret_cast<const u8 *>(&r)[23], 9);
  EXPECT_EQ(reinterpret_cast<const u8 *>(&r)[27], 0x0C);
}

TEST(WifiStatusRecord, ACallNamesOnlyTheCalledAddress) {
  const WIFI_STATUS nobody = Record({}, {});
  const WIFI_STATUS me = Record({1, 2, 3, 4, 5, 6}, {});
  // Own and call address are both zero here, so a plain comparison would match; the zero call
  // address has to be ruled out separately.
  EXPECT_FALSE(WIFI_STATUS_IsVChatMac(&nobody, &nobody)) << "a zero call address calls nobody, not even no address";
  EXPECT_FALSE(WIFI_STATUS_IsVChatMac(&me, &nobody));
  const WIFI_STATUS caller = Record({9, 9, 9, 9, 9, 9}, {1, 2, 3, 4, 5, 6});
  EXPECT_TRUE(WIFI_STATUS_IsVChatMac(&me, &caller));
  // Differs from the called address in the last byte only, so a comparison of fewer than six bytes
  // would wrongly match.
  const WIFI_STATUS other = Record({9, 9, 9, 9, 9, 9}, {1, 2, 3, 4, 5, 7});
  EXPECT_FALSE(WIFI_STATUS_IsVChatMac(&me, &other));

  WIFI_STATUS own = Record({9, 9, 9, 9, 9, 9}, {});
  // Setting a call address also steps the counter; from 255 that step gives 0.
  own.callCounter = 255;
  WIFI_STATUS_SetVChatMac(&own, &me);
  EXPECT_EQ(WIFI_STATUS_GetCallCounter(&own), 0u) << "the counter wraps";
  EXPECT_TRUE(WIFI_STATUS_IsVChatMac(&me, &own));
  WIFI_STATUS_ResetVChatMac(&own);
  EXPECT_FALSE(WIFI_STATUS_IsVChatMac(&me, &own));
  EXPECT_EQ(own.callCounter, 0) << "resetting the address leaves the counter";

  WIFI_STATUS mine{};
  WIFI_STATUS_SetMyMac(&mine);
  u8 mac[6];
  OS_GetMacAddress(mac);
  EXPECT_EQ(std::memcmp(mine.myMac, mac, 6), 0);
}

TEST(WifiStatusRecord, GameModeKinds) {
  // Runs past both ranges: 4 to 6 are play modes without battle, 7 to 14 are both, 15 and 16 are
  // neither. The results are compared with a bool, so they must be exactly 0 or 1.
  for (u32 mode = 0; mode < 17; mode++) {
    EXPECT_EQ(WifiP2PMatch_IsPlayGameMode(mode), mode >= 4 && mode <= 14) << mode;
    EXPECT_EQ(WifiP2PMatch_IsBattleGameMode(mode), mode >= 7 && mode <= 14) << mode;
  }
  WIFI_STATUS r{};
  // A battle mode alone is not enough: with mode 7 unchanged, the status decides the answer.
  r.gameMode = 7;
  r.status = 2;
  EXPECT_FALSE(WifiP2PMatch_IsBattlePlaying(&r));
  r.status = 4;
  EXPECT_TRUE(WifiP2PMatch_IsBattlePlaying(&r));
}

// Calls the command handlers directly on a hand-wired work, with the sender's number, size, data
// and handle as plain arguments. Outgoing timing commands are recorded instead of sent.
class WifiClubRecords : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    std::memset(&param_, 0, sizeof param_);
    std::memset(&wk_, 0, sizeof wk_);
    // The pointers are set after the clearing, which would wipe them.
    param_.status = &own_;
    param_.gameData = gd_;
    param_.parties[0] = VoskParty_Create(0);
    param_.parties[1] = VoskParty_Create(0);
    wk_.param = &param_;
    // The work and the parameter share one record, so a write through either shows up in own_.
    wk_.myStatus = param_.status;
    gTimings = Timings{};
    gTimings.on = true;
  }
  void TearDown() override {
    // Recording ends first, so that a timing call made later in the teardown reaches the real
    // function again.
    gTimings.on = false;
    QJL_HeapFree(param_.parties[0]);
    QJL_HeapFree(param_.parties[1]);
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Builds the connect data low byte first: mode, voice, code. Connect(9, 0x0201, 0x80000015, 8)
  // gives 09 00 01 02 15 00 00 80. The resize cuts the tail, so size 4 leaves mode and voice
  // without the code.
  static std::vector<u8> Connect(u16 mode, u16 voice, u32 code, u32 size) {
    std::vector<u8> b = {(u8)mode, (u8)(mode >> 8), (u8)voice, (u8)(voice >> 8),
                         (u8)code, (u8)(code >> 8), (u8)(code >> 16), (u8)(code >> 24)};
    b.resize(size);
    return b;
  }
  // Hands over only the four code bytes, which start at offset 4 after mode and voice.
  void Code(u32 code) {
    std::vector<u8> b = Connect(0, 0, code, 8);
    WifiP2PMatch_RecvRegulation(1, 4, b.data() + 4, &wk_, NetHandle_GetOwn());
  }
  GameData *gd_ = nullptr;
  WIFI_STATUS own_{};
  WifiClubParam param_{};
  WifiP2PMatchWork wk_{};
};

TEST_F(WifiClubRecords, RegulationCodeDecodesTheBattleKind) {
  struct Case {
    u32 code;
    u16 mode, rule;
    u8 shooter;
  } cases[] = {
      {21, 1, 1, 0},                       // entry 5: rule 1, mode 1
      {0x80000000u | 12, 2, 0, 1},          // entry 2, shooter on
      {0x70000000u | 24, 3, 1, 0},          // bits 28-30 are not part of the id
      {0x80000000u | 999, 3, 1, 1},         // no such file: only the shooter flag
      {999, 3, 1, 0},
  };
  // The work is not reset between cases, so the unknown id 999 must leave mode 3 and rule 1 from
  // the third case standing. The shooter flag, bit 31, is still written each time: set by the
  // fourth case, cleared by the fifth.
  for (const Case &c : cases) {
    Code(c.code);
    EXPECT_EQ(wk_.battleMode, c.mode) << std::hex << c.code;
    EXPECT_EQ(wk_.battleRule, c.rule) << std::hex << c.code;
    EXPECT_EQ(param_.offeredShooter, c.shooter) << std::hex << c.code;
  }
  // With two equal entries the later one wins.
  const u32 saved = sWifiP2PMatchRegulationFiles[7];
  // An entry's position gives the result: entry 5 is 4 * 1 + 1, rule 1 and mode 1; entry 7 is 4 *
  // 1 + 3, rule 1 and mode 3. If the first match won, entry 1 would give rule 0 and mode 1.
  sWifiP2PMatchRegulationFiles[7] = sWifiP2PMatchRegulationFiles[1];
  Code(sWifiP2PMatchRegulationFiles[1]);
  EXPECT_EQ(wk_.battleMode, 3);
  EXPECT_EQ(wk_.battleRule, 1);
  // The table is global, so the entry must be put back for the tests that follow.
  sWifiP2PMatchRegulationFiles[7] = saved;
}

TEST_F(WifiClubRecords, ConnectDataTakesTheRegulationOnlyWhenItIsThere) {
  // Starts from values that both differ from the result of code 21, mode 1 and rule 1.
  wk_.battleMode = 3;
  wk_.battleRule = 0;
  std::vector<u8> full = Connect(9, 0x0201, 0x80000000u | 21, 8);
  // Connect data is taken even with a null handle, unlike the next state and the cancel, which
  // need the own handle.
  WifiP2PMatch_RecvConnectData(1, 8, full.data(), &wk_, nullptr);
  EXPECT_EQ(wk_.peerGameModes[1], 9);
  EXPECT_EQ(param_.voiceFlags[1], 1) << "the voice flag's low byte";
  EXPECT_EQ(wk_.battleMode, 1);
  EXPECT_EQ(wk_.battleRule, 1);
  EXPECT_EQ(param_.offeredShooter, 1);

  // The short form answering a call keeps the receiver's own choice.
  std::vector<u8> shortData = Connect(6, 0, 0, 4);
  WifiP2PMatch_RecvConnectData(0, 4, shortData.data(), &wk_, nullptr);
  EXPECT_EQ(wk_.peerGameModes[0], 6);
  EXPECT_EQ(param_.voiceFlags[0], 0);
  EXPECT_EQ(wk_.battleMode, 1);
  EXPECT_EQ(wk_.battleRule, 1);
  EXPECT_EQ(param_.offeredShooter, 1);

  // Too short, or from a machine the club does not have: dropped.
  WifiP2PMatch_RecvConnectData(1, 3, full.data(), &wk_, nullptr);
  WifiP2PMatch_RecvConnectData(2, 8, full.data(), &wk_, nullptr);
  WifiP2PMatch_RecvConnectData(-1, 8, full.data(), &wk_, nullptr);
  WifiP2PMatch_RecvConnectData(1, 8, nullptr, &wk_, nullptr);
  // The rejected data carries mode 9, so the 6 shows that none of it landed in machine 0's slot.
  EXPECT_EQ(wk_.peerGameModes[0], 6);
  EXPECT_EQ(wk_.peerGameModes[1], 9);
}

TEST_F(WifiClubRecords, NextStateOnlyInTheSyncWait) {
  void *own = NetHandle_GetOwn();
  u8 next = 106;
  wk_.seq = WIFI_P2PMATCH_SEQ_SYNC_WAIT;
  WifiP2PMatch_RecvNextSeq(0, 1, &next, &wk_, own);
  EXPECT_EQ(wk_.receivedNextState, 106);
  EXPECT_EQ(wk_.seq, 72u);
  ASSERT_EQ(gTimings.sent.size(), 1u);
  EXPECT_EQ(gTimings.sent[0], 26u + 10 * 256);

  // Past the state table: kept as none, the exchange still completes.
  next = 200;
  // The sequence is still the 72 left by the first command, and a second one, now from machine 1,
  // is answered with a timing as well.
  WifiP2PMatch_RecvNextSeq(1, 1, &next, &wk_, own);
  EXPECT_EQ(wk_.receivedNextState, 0);
  EXPECT_EQ(gTimings.sent.size(), 2u);

  u8 handle;  // another machine's handle: not for this one
  // From here the sequence is outside the exchange. The other handle and the empty command leave
  // it at 11; only a valid command on the own handle moves it to 21, and that path sends no
  // timing.
  wk_.seq = 11;
  WifiP2PMatch_RecvNextSeq(1, 1, &next, &wk_, &handle);
  EXPECT_EQ(wk_.seq, 11u);
  WifiP2PMatch_RecvNextSeq(1, 0, &next, &wk_, own);
  EXPECT_EQ(wk_.seq, 11u) << "an empty command is dropped";
  WifiP2PMatch_RecvNextSeq(1, 1, &next, &wk_, own);
  EXPECT_EQ(wk_.seq, 21u) << "out of the sync wait: the connection error";
  EXPECT_EQ(gTimings.sent.size(), 2u);
}

TEST_F(WifiClubRecords, PlayerInfoOfThePartnerIsKeptAndMet) {
  const u32 size = PlayerInfo_GetSize();
  std::vector<u8> info(size, 0);
  PlayerInfo *theirs = reinterpret_cast<PlayerInfo *>(info.data());
  setIDAsUInt(theirs, 0x12345678);
  MiscBlock *met = (MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(gd_));
  void *own = NetHandle_GetOwn();
  // Taken before any command, to compare with after the record from machine 5 was refused.
  const u32 ownId = getIDAsUInt(GetGameDataPlayerInfo(gd_));

  // One byte short of a full record: nothing is stored and no meeting is noted.
  WifiP2PMatch_RecvPlayerInfo(1, (s32)size - 1, info.data(), &wk_, own);
  WifiP2PMatch_RecvPlayerInfo(5, (s32)size, info.data(), &wk_, own);
  EXPECT_NE(getIDAsUInt(GameData_GetPlayerInfoByNetID(gd_, 1)), 0x12345678u);
  EXPECT_EQ(getIDAsUInt(GetGameDataPlayerInfo(gd_)), ownId) << "a machine past the club never lands on the player";
  EXPECT_FALSE(Misc_IsMetTrainer(met, 0x12345678));

  WifiP2PMatch_RecvPlayerInfo(1, (s32)size, info.data(), &wk_, own);
  EXPECT_EQ(getIDAsUInt(GameData_GetPlayerInfoByNetID(gd_, 1)), 0x12345678u);
  EXPECT_TRUE(Misc_IsMetTrainer(met, 0x12345678));

  setIDAsUInt(theirs, 0x777);
  WifiP2PMatch_RecvPlayerInfo(0, (s32)size, info.data(), &wk_, own);
  EXPECT_EQ(getIDAsUInt(GameData_GetPlayerInfoByNetID(gd_, 0)), 0x777u);
  EXPECT_FALSE(Misc_IsMetTrainer(met, 0x777)) << "the own record coming back is not a meeting";
}

TEST_F(WifiClubRecords, PartyLandsInTheSendersBufferAndCancelEndsTheVoiceChat) {
  const s32 size = (s32)VoskParty_GetSaveDataSize();
  EXPECT_EQ(WifiP2PMatch_GetPartyRecvBuffer(0, &wk_, size), param_.parties[0]);
  EXPECT_EQ(WifiP2PMatch_GetPartyRecvBuffer(1, &wk_, size), param_.parties[1]);
  // The size must match exactly; one byte more or less gets no buffer, as does a sender past the
  // two parties.
  EXPECT_EQ(WifiP2PMatch_GetPartyRecvBuffer(1, &wk_, size + 1), nullptr);
  EXPECT_EQ(WifiP2PMatch_GetPartyRecvBuffer(1, &wk_, size - 1), nullptr);
  EXPECT_EQ(WifiP2PMatch_GetPartyRecvBuffer(2, &wk_, size), nullptr);

  // Only its address matters: it is a pointer that differs from the own handle.
  u8 handle;
  WifiP2PMatch_RecvCancel(1, 0, nullptr, &wk_, &handle);
  EXPECT_EQ(wk_.peerEndedVoice, 0);
  WifiP2PMatch_RecvCancel(1, 0, nullptr, &wk_, NetHandle_GetOwn());
  EXPECT_EQ(wk_.peerEndedVoice, 1);
}

TEST_F(WifiClubRecords, OwnStatusFromThePlayer) {
  PlayerInfo *me = GetGameDataPlayerInfo(gd_);
  setTrainerGender(me, 1);
  PlayerInfo_SetUnionView(me, 17);
  PlayerInfo_SetCountryAndProvince(me, 40, 3);
  setIDAsUInt(me, 0xABCD);
  PlayerInfo_InitProfileId(me, 777);
  param_.voiceSetting = 1;
  own_.callCounter = 5;
  WifiP2PMatch_InitMyStatus(&wk_, 1, 2);
  EXPECT_EQ(own_.version, kIsMorvane2 ? 23 : 22);
  EXPECT_EQ(own_.language, 2);
  // Gender 1 sits at 0x04 and the voice setting turns on both chat bits, 0x02 and 0x10: 0x16 in
  // all.
  EXPECT_EQ(own_.flags, 0x04 | 0x02 | 0x10);
  EXPECT_EQ(own_.unionView, 17);
  EXPECT_EQ(own_.status, 1);
  EXPECT_EQ(own_.gameMode, 2);
  EXPECT_EQ(own_.country, 40);
  EXPECT_EQ(own_.province, 3);
  EXPECT_EQ(own_.trainerId, 0xABCDu);
  EXPECT_EQ(own_.profileId, 777u);
  // The counter set before the call survives, though the rest of the record is filled anew.
  EXPECT_EQ(own_.callCounter, 5);
  param_.voiceSetting = 0;
  WifiP2PMatch_InitMyStatus(&wk_, 1, 2);
  // The second run clears both chat bits, so the flags are rebuilt and not merely added to.
  EXPECT_EQ(own_.flags, 0x04);
}

TEST_F(WifiClubRecords, FriendRecordsOutsideTheRosterReadAsNobody) {
  // Takes the slots just outside 0 to 31 and one far beyond. The answer is a readable record with
  // status 0, never null, so a caller can read it without a check.
  for (s32 slot : {-1, 32, 1000}) {
    const WIFI_STATUS *r = WifiP2PMatch_GetFriendStatusData(slot);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->status, 0);
    EXPECT_EQ(WifiP2PMatch_GetFriendStatus(slot), 0u);
  }
}

// The club's table on a running layer: machine 1's commands reach it, its
// own next state comes back to it, and once removed nothing of it is left.
class WifiClubLink : public netloop::LinkCase {
 protected:
  void SetUp() override {
    LinkCase::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so it has to be tested
    // here before going on.
    if (HasFatalFailure()) return;
    param_.status = &own_;
    wk_.param = &param_;
    wk_.myStatus = param_.status;
  }
  static void Frames(u32 n) {
    for (u32 i = 0; i < n; i++) netloop::Frame();
  }
  // Wraps the payload as a command from the peer and runs the one frame that delivers it.
  static void FromPeer(u16 command, const romfix::Bytes &payload) {
    netloop::Frame(netloop::Peer(romfix::NetCommand(command, 255, payload)));
  }
  void NegotiateOwn() {
    for (u32 i = 0; i < 3; i++) NetHandle_SendNegotiation();
    Frames(3);
    ASSERT_TRUE(NetHandle_IsNegotiated(NetHandle_Get(0)));
  }
  WIFI_STATUS own_{};
  WifiClubParam param_{};
  WifiP2PMatchWork wk_{};
};

TEST_F(WifiClubLink, CommandsReachTheClubUntilItsTableIsRemoved) {
  NegotiateOwn();
  WifiP2PMatchNet_CommandInit(&wk_);
  // The four-byte form: mode 6, then voice 1, each low byte first.
  FromPeer(WIFI_P2PMATCH_CMD_CONNECT_DATA, {6, 0, 1, 0});
  EXPECT_EQ(wk_.peerGameModes[1], 6);
  EXPECT_EQ(param_.voiceFlags[1], 1);

  wk_.seq = WIFI_P2PMATCH_SEQ_SYNC_WAIT;
  const u8 next = 106;
  ASSERT_TRUE(QJL_NetSendCommand(NetHandle_GetOwn(), WIFI_P2PMATCH_CMD_NEXT_SEQ, 1, &next));
  // The own command travels through the layer before it is handled, so frames must pass before the
  // result is checked.
  Frames(4);
  EXPECT_EQ(wk_.receivedNextState, 106) << "the own command comes back";
  wk_.seq = 11;
  FromPeer(WIFI_P2PMATCH_CMD_NEXT_SEQ, {40});
  EXPECT_EQ(wk_.seq, 21u);
  FromPeer(WIFI_P2PMATCH_CMD_CANCEL, {});
  EXPECT_EQ(wk_.peerEndedVoice, 1);

  // Registered again before a connection attempt, after another table has
  // left its place: one removal still takes the club's rows away.
  NetCommand_RemoveTable(m2kit::kNetTestBase << 8);
  WifiP2PMatchNet_CommandInit(&wk_);
  WifiP2PMatchNet_CommandExit();
  // The earlier cancel left this at 1; it has to be cleared for the last check to show that the
  // handler no longer runs.
  wk_.peerEndedVoice = 0;
  // Whatever the layer prints about a command without a table is caught and dropped, not checked.
  testing::internal::CaptureStderr();
  FromPeer(WIFI_P2PMATCH_CMD_CANCEL, {});
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(wk_.peerEndedVoice, 0);
}

} // namespace
