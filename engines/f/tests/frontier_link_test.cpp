// The frontier's link messages through the table the facilities install:
// the tower's scripts send their partner data and retire decision and wait
// for the answers the table's receivers count; the host's opponent list is
// taken by the client only; the online facility selector's five messages
// carry their words; bad messages are dropped whole. And the field's and
// the online club's tables: reserved rows read at their sizes, the club's
// messages ignored without a lobby.
#include "f/frontier_link.h"

#include <cstring>
#include <string>
#include <vector>

#include "f/battle_frontier.h"
#include "f/battle_tower.h"
#include "f/field_link_tables.h"
#include "f/field_system.h"
#include "f/frontier_stats.h"
#include "f/party.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/voskel.h"

#include "field_road.h"
#include "link_fakes.h"

using namespace QZ_NS;

namespace f_frontier_link_test {

using Bytes = std::vector<u8>;
using fkit::FieldScript;

// A message to the installed table's command as the link hands it over.
void Deliver(const ftest::LinkComm &comm, int sender, int cmd, Bytes m) {
  const CommCmdTable &row = comm.table[cmd - 22];
  if (row.recv) row.recv(sender, (int)m.size(), m.data(), comm.context);
}

Bytes Words(std::initializer_list<u16> words, size_t bytes) {
  Bytes m(bytes);
  size_t at = 0;
  for (u16 w : words) std::memcpy(m.data() + at, &w, 2), at += 2;
  return m;
}

class FrontierLink : public ftest::SavedScriptTest {
 protected:
  void TearDown() override {
    ftest::gLinkComm = nullptr;
    SavedScriptTest::TearDown();
  }
  static BattleTower *Live() { return (BattleTower *)sFieldSystem->battleTowerWork; }
  static void Passes(u32 n) {
    for (u32 f = 0; f < n; f++) MainLoopPass();
  }
  ftest::LinkComm comm_;
};

// The player's data goes out as 62 once the frontier table holds the
// tower's record; the script waits for two answers, its own echo counting
// but storing nothing; the partner's data lands with the appearance bits.
// A garbled answer is dropped and not counted. The retire decision resets
// the result on every message and the partner's decides it.
TEST_F(FrontierLink, TheTowerScriptsWaitForTheEchoAndThePartnersAnswer) {
  const u16 v = 0x4001;
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                             .Cmd("InitBattleTower", {0, BATTLE_TOWER_MODE_LINK_MULTI})
                                             .Cmd("BattleTower_SendCommMessage", {0, 0, v})
                                             .Cmd("1E2", {0, v + 1})
                                             .Cmd("SetVarFromValue", {v + 2, 1})
                                             .Cmd("BattleTower_SendCommMessage", {2, 0, v + 3})
                                             .Cmd("1E2", {2, v + 4})
                                             .Cmd("SetVarFromValue", {v + 5, 1})
                                             .Cmd("End")}));
  ASSERT_TRUE(Continue());
  comm_.netId = 1;
  ftest::gLinkComm = &comm_;
  ScriptManager_Set(sFieldSystem, 2000, nullptr);
  Passes(5);
  BattleTower *t = Live();
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(comm_.table, FrontierLink_CommCommands());
  EXPECT_EQ(comm_.context, t);
  ASSERT_EQ(comm_.sent.size(), 1u);
  EXPECT_EQ(comm_.sent[0].first, 62);
  ASSERT_EQ(comm_.sent[0].second.size(), (size_t)BATTLE_TOWER_LINK_BYTES);
  EXPECT_EQ(*Var(v), 1);

  Deliver(comm_, 1, 62, comm_.sent[0].second);
  Passes(3);
  EXPECT_EQ(t->receiveState, 1) << "the echo counts";
  EXPECT_EQ(t->partnerSpecies[0], 0) << "but stores nothing";
  EXPECT_EQ(*Var(v + 2), 0);
  testing::internal::CaptureStderr();
  Deliver(comm_, 0, 62, Words({1, 0, 26, 7}, BATTLE_TOWER_LINK_BYTES));
  Deliver(comm_, 0, 62, Words({1, 25}, 4));
  Deliver(comm_, 5, 62, Words({1, 25, 26, 7}, BATTLE_TOWER_LINK_BYTES));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("command 62 from 0 dropped: species outside 1-493"), std::string::npos) << err;
  EXPECT_NE(err.find("frontier link: command 62 from 0 (4 bytes) dropped: shorter"), std::string::npos) << err;
  EXPECT_NE(err.find("command 62 from 5 (70 bytes) dropped: the sender is not one"), std::string::npos) << err;
  Passes(3);
  EXPECT_EQ(t->receiveState, 1) << "dropped messages are no answer";
  Deliver(comm_, 0, 62, Words({1, 25, 26, 7}, BATTLE_TOWER_LINK_BYTES));
  Passes(5);
  EXPECT_EQ(*Var(v + 2), 1) << "two answers: the script goes on";
  EXPECT_EQ(*Var(v + 1), 0) << "neither chosen species is the partner's";
  EXPECT_EQ(t->partnerGender, 1);
  EXPECT_EQ(t->partnerSpecies[0], 25);
  EXPECT_EQ(t->partnerSpecies[1], 26);
  EXPECT_EQ(t->partnerRoomNum, 7);
  EXPECT_EQ(t->flags >> 5, 6);

  ASSERT_EQ(comm_.sent.size(), 2u);
  EXPECT_EQ(comm_.sent[1].first, 64);
  t->receivedValue = 9;
  Deliver(comm_, 1, 64, comm_.sent[1].second);
  EXPECT_EQ(t->receivedValue, 0) << "reset by the echo too";
  Deliver(comm_, 0, 64, Words({1}, BATTLE_TOWER_LINK_BYTES));
  Passes(5);
  EXPECT_EQ(*Var(v + 4), 1) << "the partner retires";
  EXPECT_EQ(*Var(v + 5), 1);
  EXPECT_EQ(sFieldSystem->task, nullptr);
}

// The host's scripts pick the opponents and send their ids; its own echo
// is the one answer it waits for and its list stays. The client's script
// waits for the host's list and fights the same trainers.
TEST_F(FrontierLink, BothSidesFightTheHostsOpponents) {
  const u16 v = 0x4001;
  ASSERT_TRUE(ftest::WriteCommonScripts({FieldScript()
                                             .Cmd("InitBattleTower", {0, BATTLE_TOWER_MODE_LINK_MULTI})
                                             .Cmd("CallBattleTowerFunction", {52, 0, v})
                                             .Cmd("BattleTower_SendCommMessage", {1, 0, v + 1})
                                             .Cmd("1E2", {1, v + 2})
                                             .Cmd("SetVarFromValue", {v + 3, 1})
                                             .Cmd("End"),
                                         FieldScript()
                                             .Cmd("InitBattleTower", {0, BATTLE_TOWER_MODE_LINK_MULTI})
                                             .Cmd("BattleTower_SendCommMessage", {0, 0, v + 1})
                                             .Cmd("1E2", {0, v + 5})
                                             .Cmd("1E2", {1, v + 2})
                                             .Cmd("SetVarFromValue", {v + 4, 1})
                                             .Cmd("End")}));
  ASSERT_TRUE(Continue());
  ftest::gLinkComm = &comm_;
  ScriptManager_Set(sFieldSystem, 2000, nullptr);
  Passes(5);
  ASSERT_NE(Live(), nullptr);
  ASSERT_EQ(comm_.sent.size(), 1u);
  EXPECT_EQ(comm_.sent[0].first, 63);
  const Bytes hostList = comm_.sent[0].second;
  u16 picked[BATTLE_TOWER_OPPONENTS];
  std::memcpy(picked, Live()->opponentIds, sizeof picked);
  EXPECT_EQ(*Var(v + 3), 0);
  Deliver(comm_, 0, 63, hostList);
  Passes(5);
  EXPECT_EQ(*Var(v + 3), 1) << "the host's own echo answers it";
  EXPECT_EQ(std::memcmp(Live()->opponentIds, picked, sizeof picked), 0);

  comm_.netId = 1, comm_.sent.clear(), comm_.table = nullptr;
  ScriptManager_Set(sFieldSystem, 2001, nullptr);
  Passes(5);
  ASSERT_NE(Live(), nullptr);
  ASSERT_EQ(comm_.sent.size(), 1u);
  ASSERT_EQ(comm_.context, Live()) << "the player data installed the table";
  Deliver(comm_, 1, 62, comm_.sent[0].second);
  Deliver(comm_, 0, 62, Words({0, 25, 26, 1}, BATTLE_TOWER_LINK_BYTES));
  Passes(5);
  EXPECT_EQ(*Var(v + 4), 0) << "waiting for the host's list";
  Deliver(comm_, 0, 63, hostList);
  Passes(5);
  EXPECT_EQ(*Var(v + 4), 1);
  EXPECT_EQ(std::memcmp(Live()->opponentIds, picked, sizeof picked), 0) << "the host's trainers";
}

// The duplicate check answers a bit per recorded species the partner also
// chose; only a client takes the host's opponents, one outside the pools
// drops the list; the retire answer is 1 for the player's own retire too.
TEST_F(FrontierLink, TheTowerReceiversTakeOnlyWhatThePartnerMaySend) {
  ASSERT_TRUE(Continue());
  ftest::gLinkComm = &comm_;
  BattleTower *host = BattleTower_Init(Save(), 0, BATTLE_TOWER_MODE_LINK_MULTI);
  BattleTower *own = BattleTower_Init(Save(), 0, BATTLE_TOWER_MODE_LINK_MULTI);
  ASSERT_TRUE(host && own);
  sub_0209BA80(own);
  ASSERT_EQ(comm_.context, own);
  own->selectedSpecies[0] = 7, own->selectedSpecies[1] = 8;
  const struct {
    u16 first, second, bits;
  } cases[] = {{7, 9, 1}, {9, 8, 2}, {8, 7, 3}, {9, 10, 0}};
  for (const auto &c : cases) {
    own->receiveState = 0;
    Deliver(comm_, 1, 62, Words({0, c.first, c.second, 1}, BATTLE_TOWER_LINK_BYTES));
    EXPECT_EQ(own->receivedValue, c.bits) << c.first << " " << c.second;
    EXPECT_EQ(own->receiveState, 1);
  }

  host->roomNum = 1;
  BattleTower_PickOpponentTrainers(host, Save());
  ASSERT_TRUE(BattleTower_SendTrainerIDListCmd(host));
  ASSERT_EQ(comm_.sent.size(), 1u);
  EXPECT_EQ(comm_.sent[0].first, 63);
  const Bytes list = comm_.sent[0].second;
  ASSERT_EQ(list.size(), (size_t)BATTLE_TOWER_OPPONENTS * 2);
  own->receiveState = 0;
  Deliver(comm_, 1, 63, list);
  EXPECT_EQ(own->opponentIds[0], 0xFFFF) << "the host keeps its own";
  EXPECT_EQ(own->receiveState, 1);
  comm_.netId = 1;
  Bytes bad = list;
  bad[26] = 90, bad[27] = 0;
  testing::internal::CaptureStderr();
  Deliver(comm_, 0, 63, bad);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("link command 63 from 0 dropped"), std::string::npos);
  EXPECT_EQ(own->receiveState, 1);
  EXPECT_EQ(own->opponentIds[0], 0xFFFF);
  Deliver(comm_, 0, 63, list);
  EXPECT_EQ(own->receiveState, 2);
  EXPECT_EQ(std::memcmp(own->opponentIds, host->opponentIds, sizeof own->opponentIds), 0);

  own->flags |= 8;
  Deliver(comm_, 0, 64, Words({0}, BATTLE_TOWER_LINK_BYTES));
  EXPECT_EQ(own->receivedValue, 1) << "the player's own retire";
  comm_.sendOK = false;
  EXPECT_FALSE(BattleTower_SendTrainerIDListCmd(host));
  BattleTower_Free(host);
  BattleTower_Free(own);
}

// The selector's five messages go out whole with their words; no chosen
// creature sends zeros; the receivers count every answer and keep only
// the partner's values; a creature no save holds is dropped.
TEST_F(FrontierLink, TheFacilitySelectorsMessagesCarryTheirWords) {
  ASSERT_TRUE(Continue());
  ftest::gLinkComm = &comm_;
  YTCFacilitySelector s{};
  s.saveData = Save();
  s.facility = 2;
  sub_0209BA80(&s);
  BattleFrontier *frontier = SaveData_GetBattleFrontier(Save());
  const u32 stat = BattleFrontier_GetYTCLatestStreakIndex(2);
  BattleFrontierSave_SetStat(frontier, stat, BattleFrontierStats_GetHostFriendIdx(stat), 12);
  ASSERT_TRUE(YTCFacilitySelector_SendFacilityAndLatestStreak(&s));
  Party *party = SaveData_GetParty(Save());
  ASSERT_GE(Party_GetCurrentCount(party), 1u);
  const u16 species = (u16)Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 0), VOSKEL_VALUE_SPECIES, nullptr);
  const u16 item = (u16)Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 0), VOSKEL_VALUE_HELD_ITEM, nullptr);
  ASSERT_TRUE(YTCFacilitySelector_SendSelectedVrens(&s, 0, 0));
  ASSERT_TRUE(YTCFacilitySelector_SendSelectedVrens(&s, FRONTIER_SELECTOR_NO_SLOT, 0));
  ASSERT_TRUE(YTCFacilitySelector_SendDidDropOutCmd(&s, 1));
  ASSERT_TRUE(YTCFacilitySelector_SendStreakDeletionChoice(&s, 3));
  ASSERT_TRUE(YTCFacilitySelector_SendPlayAgainChoice(&s, 1));
  const struct {
    int cmd;
    Bytes words;
  } sent[] = {{57, Words({2, 12}, 40)},
              {59, Words({species, item, species, item}, 40)},
              {59, Words({}, 40)},
              {58, Words({1}, 40)},
              {60, Words({3}, 40)},
              {61, Words({1}, 40)}};
  ASSERT_EQ(comm_.sent.size(), std::size(sent));
  for (size_t i = 0; i < std::size(sent); i++) {
    EXPECT_EQ(comm_.sent[i].first, sent[i].cmd) << i;
    EXPECT_EQ(comm_.sent[i].second, sent[i].words) << i;
  }
  EXPECT_EQ(s.ownSlot1, FRONTIER_SELECTOR_NO_SLOT);
  EXPECT_EQ(s.ownSpecies1, 0);

  for (const auto &m : sent) Deliver(comm_, 0, m.cmd, m.words);
  EXPECT_EQ(s.responseCount, std::size(sent)) << "own echoes count";
  EXPECT_EQ(s.partnerFacility, 0);
  EXPECT_EQ(s.partnerStreak, 0) << "and store nothing";
  s.responseCount = 0;
  Deliver(comm_, 1, 57, Words({0x103, 40}, 40));
  Deliver(comm_, 1, 58, Words({1}, 40));
  Deliver(comm_, 1, 59, Words({25, 4, 26, 0}, 40));
  Deliver(comm_, 1, 60, Words({2}, 40));
  Deliver(comm_, 1, 61, Words({0x101}, 40));
  EXPECT_EQ(s.responseCount, 5);
  EXPECT_EQ(s.partnerFacility, 3);
  EXPECT_EQ(s.partnerStreak, 40);
  EXPECT_EQ(s.partnerDroppedOut, 1);
  EXPECT_EQ(s.partnerSpecies1, 25);
  EXPECT_EQ(s.partnerItem1, 4);
  EXPECT_EQ(s.partnerSpecies2, 26);
  EXPECT_EQ(s.partnerStreakDeletion, 2);
  EXPECT_EQ(s.partnerPlayAgain, 1);
  testing::internal::CaptureStderr();
  Deliver(comm_, 1, 59, Words({494, 0, 1, 0}, 40));
  Deliver(comm_, 1, 59, Words({1, 0xFFFF, 1, 0}, 40));
  Deliver(comm_, 1, 57, Words({1}, 2));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("command 59 from 1 (40 bytes) dropped: species past 493"), std::string::npos) << err;
  EXPECT_NE(err.find("command 59 from 1 (40 bytes) dropped: an unknown item"), std::string::npos) << err;
  EXPECT_NE(err.find("command 57 from 1 (2 bytes) dropped: shorter"), std::string::npos) << err;
  EXPECT_EQ(s.responseCount, 5);
  EXPECT_EQ(s.partnerSpecies1, 25);
  comm_.sendOK = false;
  EXPECT_FALSE(YTCFacilitySelector_SendPlayAgainChoice(&s, 0));
}

// Every row of the frontier table is read at the sender's length.
TEST(FrontierLinkRows, EveryCommandHasTheSendersLength) {
  for (u32 i = 0; i < FRONTIER_LINK_CMDS; i++) {
    ASSERT_NE(FrontierLink_CommCommands()[i].size, nullptr) << 22 + i;
    EXPECT_EQ(FrontierLink_CommCommands()[i].size(), (int)COMM_SIZE_VARIABLE) << 22 + i;
  }
}

// The field table's reserved rows are read at their sizes and change
// nothing; the rows the spin trade shares have its sizes.
TEST(FieldLinkRows, ReservedCommandsAreReadAtTheirSizesAndIgnored) {
  const int sizes[] = {1, 1, 1, 0, 4, 0, 0, 0, 3008, 1, 1008, 10, 50, 1, 1, 1, 0, 0, 4, 0, 0, 0, 24, 1424};
  const CommCmdTable *rows = CommFieldCmd_Table();
  for (u32 id = 108; id <= 131; id++) {
    const CommCmdTable &row = rows[id - 22];
    EXPECT_EQ(row.recv, CommCmd_IgnoreMessage) << id;
    ASSERT_NE(row.size, nullptr);
    EXPECT_EQ(row.size(), sizes[id - 108]) << id;
    EXPECT_EQ(row.buffer, nullptr) << id;
    u8 payload[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    row.recv(1, row.size() < 8 ? row.size() : 8, payload, nullptr);
  }
  EXPECT_EQ(rows[88 - 22].size(), 1648);
  EXPECT_EQ(rows[105 - 22].size(), 1648);
  EXPECT_EQ(rows[39 - 22].size(), 3);
  EXPECT_EQ((void *)rows[132 - 22].recv, (void *)BattleHall_ProcessSelectedSpeciesMsg);
  EXPECT_EQ((void *)rows[134 - 22].recv, (void *)BattleArcade_ProcessSpeciesCheckMsg);
}

// Without a lobby the club's three messages are read at 8, 0 and 4 bytes
// and ignored; with it the status is handed on, the sync starts once, and
// a value is kept unless the lobby is busy. A wrong size is dropped.
TEST(ClubLinkRows, TheClubsMessagesReachItsLobbyOnly) {
  ftest::LinkComm comm;
  ftest::gLinkComm = &comm;
  YTCClubCommCmd_InitWithoutContext();
  ASSERT_EQ(comm.table, YTCClub_GetCommandTable());
  EXPECT_EQ(comm.context, nullptr);
  EXPECT_EQ(YTCClub_GetCommandCount(), 3);
  const int sizes[] = {8, 0, 4};
  for (int i = 0; i < 3; i++) EXPECT_EQ(comm.table[i].size(), sizes[i]);
  Deliver(comm, 1, 22, Bytes(8, 5));
  Deliver(comm, 1, 23, Bytes());
  Deliver(comm, 1, 24, Bytes(4, 7));
  EXPECT_TRUE(comm.syncsStarted.empty());

  YTCClubLobby lobby{};
  lobby.memberStatusFrom = -1;
  YTCClubCommCmd_Init(&lobby);
  EXPECT_EQ(comm.context, &lobby);
  Deliver(comm, 1, 22, Bytes{1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_EQ(lobby.memberStatusFrom, 1);
  EXPECT_EQ(lobby.memberStatus[7], 8);
  Deliver(comm, 0, 23, Bytes());
  Deliver(comm, 1, 23, Bytes());
  EXPECT_EQ(comm.syncsStarted, std::vector<int>{13});
  Deliver(comm, 1, 24, Words({0x1234, 0x5678}, 4));
  EXPECT_EQ(lobby.value, 0x56781234u);
  lobby.busy = 1;
  Deliver(comm, 1, 24, Words({1, 0}, 4));
  EXPECT_EQ(lobby.value, 0x56781234u) << "busy";
  lobby.busy = 0;
  testing::internal::CaptureStderr();
  Deliver(comm, 1, 24, Words({1}, 2));
  Deliver(comm, 0, 22, Bytes(9, 1));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("online club: command 24 from 1 (2 bytes) dropped"), std::string::npos) << err;
  EXPECT_NE(err.find("online club: command 22 from 0 (9 bytes) dropped"), std::string::npos) << err;
  EXPECT_EQ(lobby.value, 0x56781234u);
  EXPECT_EQ(lobby.memberStatusFrom, 1);
  ftest::gLinkComm = nullptr;
}

}  // namespace f_frontier_link_test
