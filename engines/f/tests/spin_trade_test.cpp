// The spin trade's link through its registered table, as the link hands
// its messages over (the comm layer itself is a stand-in): the host
// answers joins only while every count of the group agrees, typed messages
// land where the lobby and the trade screen read them, a player's party
// fills only its own slot, bad messages are dropped whole. And the script
// command's task over the continued game: the lobby without a group ends
// it and the link goes back to the union room.
#include "f/spin_trade.h"

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "f/application.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/heap.h"
#include "f/party.h"
#include "f/script.h"
#include "f/voskel.h"
#include "f/voskel_summary.h"

#include "field_road.h"
#include "link_fakes.h"
#include "party_menu_player.h"

using namespace QZ_NS;

namespace ftest {
extern u32 gAsserts;
}  // namespace ftest

extern "C" void __real__ZN3kov32CommManager_SetMaxNumConnectionsEi(int);
extern "C" void __wrap__ZN3kov32CommManager_SetMaxNumConnectionsEi(int count) {
  ftest::gLink.maxConnections.push_back(count);
  __real__ZN3kov32CommManager_SetMaxNumConnectionsEi(count);
}

namespace f_spin_trade_test {

using Bytes = std::vector<u8>;
using fkit::FieldScript;

Bytes Typed(u32 type, const Bytes &payload = {}) {
  Bytes m(SPIN_TRADE_MESSAGE_BYTES);
  std::memcpy(m.data(), &type, 4);
  if (!payload.empty()) std::memcpy(m.data() + 4, payload.data(), payload.size());
  return m;
}

class SpinTradeRoomLink : public ftest::SavedScriptTest {
 protected:
  void TearDown() override {
    ftest::gLinkComm = nullptr;
    ftest::gLink = ftest::LinkFake();
    if (room_) SpinTradeRoom_Free(room_);
    SavedScriptTest::TearDown();
  }
  // A room of `expected` players over the continued game, its table
  // registered, the lobby and the trade screen reading it.
  void Open(u32 expected) {
    ASSERT_TRUE(Continue());
    ftest::gLinkComm = &comm_;
    ftest::gLink.on = true;
    SpinTradeArgs args{};
    args.saveData = Save();
    args.fieldSystem = sFieldSystem;
    room_ = SpinTradeRoom_New(&args, SPIN_TRADE_HEAP);
    ASSERT_NE(room_, nullptr);
    room_->lobby = &lobby_;
    room_->screen = &screen_;
    link_ = room_->link;
    link_->expectedCount = expected;
    SpinTradeComm_Init(link_);
    ASSERT_EQ(comm_.table, SpinTradeComm_Commands());
    ASSERT_EQ(comm_.context, link_);
  }
  void Deliver(int sender, int cmd, const Bytes &m) {
    const CommCmdTable &row = comm_.table[cmd - 22];
    void *buffer = row.buffer ? row.buffer(sender, comm_.context, (int)m.size()) : nullptr;
    Bytes copy = m;
    if (buffer && !m.empty()) std::memcpy(buffer, m.data(), m.size());
    if (row.recv) row.recv(sender, (int)m.size(), buffer ? buffer : copy.data(), comm_.context);
  }
  void Typed(int sender, u32 type, const Bytes &payload = {}) {
    Deliver(sender, SPIN_TRADE_TYPED_CMD, f_spin_trade_test::Typed(type, payload));
  }
  // Common script 2000 takes the map away and back, 2001 runs the spin
  // trade between the two and sets 0x4001.
  static bool WriteSpinTradeScripts() {
    return ftest::WriteCommonScripts({FieldScript().Cmd("WaitForTransition").Cmd("ReturnToField").Cmd("End"),
                                      FieldScript()
                                          .Cmd("WaitForTransition")
                                          .Cmd("2C6")
                                          .Cmd("ReturnToField")
                                          .Cmd("SetVarFromValue", {0x4001, 1})
                                          .Cmd("End")});
  }
  // The lobby's events since the last look: event, net id.
  std::vector<std::pair<int, int>> TakeEvents() {
    std::vector<std::pair<int, int>> e;
    for (u32 i = 0; i < lobby_.eventCount; i++) e.push_back({lobby_.events[i].event, lobby_.events[i].netId});
    lobby_.eventCount = 0;
    return e;
  }
  ftest::LinkComm comm_;
  SpinTradeRoom *room_ = nullptr;
  QZ_NS::SpinTradeLink *link_ = nullptr;
  SpinTradeLobby lobby_{};
  SpinTradeScreen screen_{};
};

using EventList = std::vector<std::pair<int, int>>;

// A join is accepted only when the players connected, those with their
// information and the wireless group all make the expected count; an
// accepted one closes the group at its size. Only the addressed child
// takes the host's answer: 7 with the member count, or 8.
TEST_F(SpinTradeRoomLink, TheHostAnswersAJoinOnlyWhenEveryCountAgrees) {
  Open(3);
  const struct {
    const char *what;
    s32 connected, infos;
    u32 bits;
    u8 accepted;
  } cases[] = {
      {"all three in", 3, 3, 0b111, 1},
      {"one still connecting", 3, 2, 0b111, 0},
      {"the wireless group behind", 3, 3, 0b011, 0},
      {"more than expected", 4, 4, 0b1111, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    comm_.netId = 0, comm_.sent.clear();
    ftest::gLink.connected = c.connected, ftest::gLink.infos = c.infos, ftest::gLink.wirelessBits = c.bits;
    ftest::gLink.maxConnections.clear();
    link_->joinedBits = 0;
    Typed(2, 2, {9, 9, 0, 9});
    ASSERT_EQ(comm_.sent.size(), 1u);
    EXPECT_EQ(comm_.sent[0].first, (int)SPIN_TRADE_TYPED_CMD);
    const Bytes reply = comm_.sent[0].second;
    EXPECT_EQ(reply, f_spin_trade_test::Typed(2, {2, 3, 0, c.accepted}));
    EXPECT_EQ(link_->joinedBits, c.accepted ? 0b100u : 0u);
    EXPECT_EQ(ftest::gLink.maxConnections, c.accepted ? std::vector<int>{c.connected} : std::vector<int>{});
    for (int child : {3, 2}) {
      comm_.netId = child;
      Deliver(0, SPIN_TRADE_TYPED_CMD, reply);
    }
    EXPECT_EQ(TakeEvents(), (EventList{{c.accepted ? 7 : 8, 2}})) << "only the addressed child";
    if (c.accepted) {
      EXPECT_EQ(link_->memberCount, 3);
    }
  }
  comm_.netId = 1, comm_.sent.clear();
  Typed(2, 2, {9, 9, 0, 1});
  EXPECT_TRUE(comm_.sent.empty()) << "a child does not answer";
  comm_.netId = 0;
  Typed(4, 2, {9, 9, 5, 6});
  ASSERT_EQ(comm_.sent.size(), 1u);
  EXPECT_EQ(comm_.sent[0].second, f_spin_trade_test::Typed(2, {4, 3, 5, 6})) << "other kinds keep their bytes";
  comm_.netId = 3;
  Typed(0, 2, {4, 3, 1, 0});
  EXPECT_EQ(TakeEvents(), (EventList{{19, 4}})) << "kind 1 reaches everyone";
}

// Each type lands where the lobby or the trade screen reads it; the host
// relays an entry as type 0; with the link stopped nothing leaves.
TEST_F(SpinTradeRoomLink, TypedMessagesLandWhereTheScreensReadThem) {
  Open(2);
  comm_.netId = 0;
  link_->hostBusy = 1;
  Typed(1, 4);
  ASSERT_EQ(comm_.sent.size(), 1u);
  EXPECT_EQ(comm_.sent[0].second, f_spin_trade_test::Typed(0, {1}));
  Deliver(0, SPIN_TRADE_TYPED_CMD, comm_.sent[0].second);
  EXPECT_EQ(link_->hostBusy, 0u);
  Typed(1, 1);
  Typed(1, 3);
  Typed(1, 5);
  EXPECT_EQ(TakeEvents(), (EventList{{1, 1}, {2, 0}})) << "3 and 5 are for children";
  comm_.netId = 1;
  Typed(0, 6), Typed(0, 6);
  EXPECT_EQ(link_->counter, 2u);
  Typed(0, 3);
  Typed(0, 5);
  EXPECT_EQ(TakeEvents(), (EventList{{13, 0}, {31, 0}}));
  EXPECT_EQ(link_->counter, 0u);
  EXPECT_EQ(link_->started, 1u);
  Typed(0, 7, {42});
  EXPECT_EQ(link_->hostValue, 42u);
  Typed(0, 8, {0x01, 0x02}), Typed(1, 8, {0x10});
  EXPECT_EQ(link_->bits8, 0x0211);
  Typed(0, 9), Typed(4, 9), Typed(2, 16), Typed(3, 17);
  EXPECT_EQ(link_->bits9, 0b10001);
  EXPECT_EQ(link_->bits16, 0b100);
  EXPECT_EQ(link_->bits17, 0b1000);
  Typed(0, 10, {5}), Typed(0, 10, {0});
  EXPECT_EQ(screen_.value10, 5) << "a zero is not kept";
  Typed(0, 11, {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(screen_.has11, 1);
  EXPECT_EQ(screen_.bytes11[7], 8);
  Typed(0, 12, {3, 0, 1, 0}), Typed(0, 12, {2, 0, 4, 0});
  EXPECT_EQ(screen_.entries[3], 1);
  EXPECT_EQ(screen_.entries[2], 4);
  EXPECT_EQ(screen_.ownEntry, 3) << "the own entry's index";
  Typed(0, 13, {1, 2, 3, 4}), Typed(2, 14, {7, 0, 0, 0});
  EXPECT_EQ(screen_.value13, 0x04030201u);
  EXPECT_EQ(screen_.values14[2], 7u);
  Typed(0, 15, Bytes(16, 9));
  EXPECT_EQ(screen_.has15, 1);
  EXPECT_EQ(screen_.bytes15[15], 9);
  comm_.sent.clear();
  EXPECT_TRUE(sub_0209BEBC(link_, 9, nullptr, 0));
  link_->stopped = 1;
  EXPECT_FALSE(sub_0209BEBC(link_, 9, nullptr, 0));
  EXPECT_EQ(comm_.sent.size(), 1u) << "stopped: nothing leaves";
}

// A party from net id n overwrites only slot n of the copies; one that
// can't be a party, or from past the five, is dropped.
TEST_F(SpinTradeRoomLink, APartyFromOnePlayerFillsOnlyItsSlot) {
  Open(3);
  Party party{};
  party.capacity = PARTY_SIZE_MAX, party.currentCount = 2;
  const Bytes whole((const u8 *)&party, (const u8 *)&party + sizeof party);
  Deliver(2, SPIN_TRADE_PARTY_CMD, whole);
  EXPECT_EQ(link_->partiesReceived, 0b100);
  EXPECT_EQ(SpinTradeLink_GetParty(link_, 2)->currentCount, 2u);
  EXPECT_EQ(SpinTradeLink_GetParty(link_, 1)->currentCount, 0u);
  EXPECT_EQ(SpinTradeLink_GetParty(link_, 5), nullptr);
  party.currentCount = 7;
  testing::internal::CaptureStderr();
  Deliver(1, SPIN_TRADE_PARTY_CMD, Bytes((const u8 *)&party, (const u8 *)&party + sizeof party));
  EXPECT_EQ(comm_.table[SPIN_TRADE_PARTY_CMD - 22].buffer(5, link_, (int)sizeof party), nullptr);
  comm_.table[SPIN_TRADE_PARTY_CMD - 22].recv(5, (int)whole.size(), const_cast<u8 *>(whole.data()), link_);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("command 131 from 1 (1424 bytes) dropped: not a party"), std::string::npos) << err;
  EXPECT_NE(err.find("command 131 from 5 (1424 bytes) dropped: the sender"), std::string::npos) << err;
  EXPECT_EQ(link_->partiesReceived, 0b100);
}

// Wrong sizes, senders past the five, types past 17 (an assertion), net
// ids and indexes past their tables and a host's value from a child are
// dropped whole; a type past 17 or a payload over 20 bytes is not sent.
TEST_F(SpinTradeRoomLink, BadMessagesAreDroppedWhole) {
  Open(2);
  comm_.netId = 1;
  ftest::gAsserts = 0;
  testing::internal::CaptureStderr();
  Deliver(0, SPIN_TRADE_TYPED_CMD, Bytes(20));
  Typed(5, 6);
  Typed(0, 18);
  Typed(0, 0, {7});
  Typed(0, 12, {5, 0, 1, 0});
  Typed(0, 12, {1, 0, 9, 0});
  Typed(1, 7, {3});
  Typed(0, 2, {1, 9, 0, 1});
  Typed(0, 2, {1, 2, 0, 2});
  const std::string err = testing::internal::GetCapturedStderr();
  for (const char *line : {"command 130 from 0 (20 bytes) dropped: not its size",
                           "command 130 from 5 (24 bytes) dropped: the sender is not one",
                           "message of type 18 from 0 dropped: no such type",
                           "message of type 0 from 0 dropped: a net id past",
                           "message of type 12 from 0 dropped: an entry past",
                           "message of type 7 from 1 dropped: not from the host",
                           "message of type 2 from 0 dropped: not an answer"})
    EXPECT_NE(err.find(line), std::string::npos) << line << "\n" << err;
  EXPECT_EQ(ftest::gAsserts, 1u);
  EXPECT_EQ(link_->counter, 0u);
  EXPECT_EQ(link_->hostValue, 0u);
  EXPECT_EQ(link_->memberCount, 0);
  EXPECT_EQ(lobby_.eventCount, 0u);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(sub_0209BEBC(link_, 18, nullptr, 0));
  u8 big[21] = {};
  EXPECT_FALSE(sub_0209BEBC(link_, 1, big, sizeof big));
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(comm_.sent.empty());
  EXPECT_EQ(ftest::gAsserts, 3u);
}

// The script's spin trade over the continued game, between the field
// map's end and its return: the lobby installs the room's table and ends
// with no group, so the task ends without the party menu; the room gives
// the link back (two connections, nobody marked, status 0) and heap 11 is
// whole again. The table stays with no context: messages arriving late,
// a typed one and a party, are dropped with a line each and reach nothing
// freed.
TEST_F(SpinTradeRoomLink, AScriptsSpinTradeWithoutAGroupGivesTheLinkBack) {
  ASSERT_TRUE(WriteSpinTradeScripts());
  ASSERT_TRUE(Continue());
  ftest::gLinkComm = &comm_;
  ftest::gLink.on = true;
  ftest::gLink.connected = 1;
  UnionRoomPlayer players[UNION_ROOM_PLAYERS];
  for (UnionRoomPlayer &p : players) p.mark = 1;
  sFieldSystem->unionRoomPlayers = players;
  gFieldLeastUnionStatus = 5;
  ASSERT_TRUE(RunAgain(2000));
  const u32 free = HeapExp_FndGetTotalFreeSize(SPIN_TRADE_HEAP);  // once the map has come back
  ftest::gLink.maxConnections.clear();
  ASSERT_TRUE(RunAgain(2001));
  sFieldSystem->unionRoomPlayers = nullptr;
  EXPECT_EQ(*Var(0x4001), 1);
  EXPECT_EQ(comm_.table, SpinTradeComm_Commands()) << "the lobby's table";
  EXPECT_EQ(comm_.context, nullptr) << "no context once the link is freed";
  testing::internal::CaptureStderr();
  Typed(1, 6);
  Deliver(1, SPIN_TRADE_PARTY_CMD, Bytes(SPIN_TRADE_PARTY_BYTES));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("command 130 from 1 (24 bytes) dropped: the trade has ended"), std::string::npos) << err;
  EXPECT_NE(err.find("command 131 from 1 (1424 bytes) dropped: the trade has ended"), std::string::npos) << err;
  EXPECT_EQ(ftest::gLink.maxConnections, std::vector<int>{2});
  EXPECT_EQ(gFieldLeastUnionStatus, 0u);
  for (const UnionRoomPlayer &p : players) EXPECT_EQ(p.mark, 0);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(SPIN_TRADE_HEAP), free);
  EXPECT_TRUE(FieldSystem_IsRunningFieldMap(sFieldSystem));
}

// A group formed (the lobby's result, played here as the lobby screen
// would leave it): the party menu opens for the egg; the summary chosen on
// the second member comes back to the menu on that member; the egg chosen
// goes to the trade screen with its slot; the task ends, the map returns
// and heap 11 is whole again.
TEST_F(SpinTradeRoomLink, AGroupChoosesItsEggThroughThePartyMenuAndItsSummary) {
  for (const std::string &file : {std::string(fkit::kSoundArchivePath), std::string(fkit::kBaseSpeciesPath)})
    UseKitFile(file.c_str());
  for (u32 archive : ftest::PartyMenuArchives()) UseKitFile(PathOf(archive).c_str());
  for (const char *list : fkit::kPartyMenuResourceLists) UseKitFile(list);
  ASSERT_TRUE(WriteSpinTradeScripts());
  ASSERT_TRUE(Continue());
  Party *party = SaveData_GetParty(Save());
  ASSERT_GE(Party_GetCurrentCount(party), 2u);
  const u32 egg = 1;
  Voskel_SetValue(Party_GetVoskelBySlotIndex(party, 1), VOSKEL_VALUE_IS_EGG, &egg);
  ftest::gLinkComm = &comm_;
  ftest::gLink.on = true;
  ASSERT_TRUE(RunAgain(2000));
  const u32 free = HeapExp_FndGetTotalFreeSize(SPIN_TRADE_HEAP);
  comm_.onRegister = [&](const CommCmdTable *table, void *context) {
    if (table != SpinTradeComm_Commands() || !context) return;
    SpinTradeRoom *room = ((QZ_NS::SpinTradeLink *)context)->room;
    room->lobby = &lobby_;
    room->lobbyResult = 1;
  };
  ftest::PartyMenuPlayer player;
  player.Pick(1).Entry(PARTY_ACTION_SUMMARY).Pick(1).Entry(PARTY_ACTION_SPIN_TRADE_SELECT);
  std::vector<std::string> screens;
  s32 tradeSlot = -1, tradeState = -1, summaryIndex = -1, menuSlot = -1;
  const ApplicationManager *last = nullptr;
  ScriptManager_Set(sFieldSystem, 2001, nullptr);
  for (u32 f = 0; f < 3000 && sFieldSystem->task; f++) {
    u32 state = 0;
    PartyMenuApplication *app = ftest::FieldsPartyMenu(sFieldSystem, &state);
    Press(app ? player.Play(app, state, &s_tpData) : ftest::LeaveFieldsSummary(sFieldSystem));
    MainLoopPass();
    Press(0);
    s_tpData = {};
    const ApplicationManager *child = sFieldSystem->processManager->child;
    if (child && child != last) {
      if (child->appTemplate.init == gSpinTradeLobbyAppTemplate.init) screens.push_back("lobby");
      else if (child->appTemplate.init == gSpinTradeAppTemplate.init) {
        screens.push_back("trade");
        tradeSlot = ((const SpinTradeRoom *)child->args)->slot;
        tradeState = ((const SpinTradeRoom *)child->args)->state;
      } else if (child->appTemplate.init == PartyMenu_Init) {
        screens.push_back("party");
        menuSlot = ((const PartyMenuArgs *)child->args)->slot;
      } else if (child->appTemplate.init == VoskelSummaryScreen_Init) {
        screens.push_back("summary");
        summaryIndex = ((const VoskelSummary *)child->args)->zuzIndex;
      }
    }
    last = child;
  }
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_TRUE(player.Done());
  EXPECT_EQ(screens, (std::vector<std::string>{"lobby", "party", "summary", "party", "trade"}));
  EXPECT_EQ(summaryIndex, 1);
  EXPECT_EQ(menuSlot, 1) << "the menu again on the member shown";
  EXPECT_EQ(tradeSlot, 1);
  EXPECT_EQ(tradeState, 3);
  EXPECT_EQ(*Var(0x4001), 1);
  EXPECT_TRUE(FieldSystem_IsRunningFieldMap(sFieldSystem));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(SPIN_TRADE_HEAP), free);
}

// The table's rows: 22-129 read nothing, 130 and 131 at 24 and 1424
// bytes, 132-156 empty.
TEST(SpinTradeRows, EveryCommandIsReadAtItsSize) {
  const CommCmdTable *rows = SpinTradeComm_Commands();
  for (u32 id = 22; id < 22 + SPIN_TRADE_LINK_CMDS; id++) {
    const CommCmdTable &row = rows[id - 22];
    if (id < 130) EXPECT_EQ(row.size(), 0) << id;
    else if (id == 130) EXPECT_EQ(row.size(), 24);
    else if (id == 131) EXPECT_EQ(row.size(), 1424);
    else EXPECT_TRUE(!row.recv && !row.size && !row.buffer) << id;
  }
}

}  // namespace f_spin_trade_test
