// The match network layer: the candidates' scores, the keys and filter of a
// match, the error record's outcomes, the partner's records taken only at
// their size and from the partner, and the waits that end by themselves.
#include <cstdio>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "game_system_fixture.h"
#include "net_test_table.h"
#include "host/options.h"
#include "xnc/xnc_offline.h"
#include "m2/comp_report.h"
#include "m2/edition.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/net_layer.h"
#include "m2/player_info.h"
#include "m2/qjl_net.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/wifibattlematch_net.h"
#include "m2/wifibattlematch_sys.h"

namespace QZ_NS {
// The size is repeated here because a test below uses sizeof to save and restore the whole array;
// it has to match the definition.
extern char sWbmNetFilterFormat[64];
}

// While on, the competition service answers each request at once and the
// report's players and values are kept.
struct WbmScLog {
  // Off by default, so tests that leave it alone reach the real service functions through the
  // wrappers.
  bool on = false;
  struct Player {
    s32 index, result;
  };
  std::vector<Player> players;
  // Integers and bytes share one list in call order, so a test can compare the full sequence
  // across both kinds of call.
  std::vector<std::pair<s32, s32>> values;  // key, value (bytes too)
};
// The wrappers are plain C functions with no context argument of their own, so the log has to be a
// global. A test starts afresh by assigning a new WbmScLog.
static WbmScLog gWbmSc;

extern "C" {
// These pairs follow the GNU linker's wrap option: a call to Sc_X from another object lands in
// __wrap_Sc_X, and __real_Sc_X reaches the wrapped function. Each wrapper must keep the exact
// signature, since C linkage lets a mismatch link unnoticed.
s32 __real_Sc_CreateSession(ScDoneFunc, s32, void *);
s32 __real_Sc_SetReportIntention(s32, ScDoneFunc, s32, void *);
s32 __real_Sc_SubmitReport(void *, s32, ScDoneFunc, s32);
s32 __real_Sc_SetPlayer(void *, s32, const void *, s32, s32, void *, const void *);
s32 __real_Sc_AddInt(void *, s32, s32);
s32 __real_Sc_AddByte(void *, s32, s32);
s32 __wrap_Sc_CreateSession(ScDoneFunc done, s32 t, void *p) {
  if (!gWbmSc.on) return __real_Sc_CreateSession(done, t, p);
  // The completion runs inside the request, before the caller sees the return value, so no frames
  // pass between request and answer.
  done(0, p);
  return 0;
}
s32 __wrap_Sc_SetReportIntention(s32 a, ScDoneFunc done, s32 t, void *p) {
  if (!gWbmSc.on) return __real_Sc_SetReportIntention(a, done, t, p);
  done(0, p);
  return 0;
}
s32 __wrap_Sc_SubmitReport(void *r, s32 a, ScDoneFunc done, s32 t) {
  if (!gWbmSc.on) return __real_Sc_SubmitReport(r, a, done, t);
  // The submit call takes no user pointer, so the completion gets null where the session and
  // intention wrappers hand back the caller's.
  done(0, nullptr);
  return 0;
}
s32 __wrap_Sc_SetPlayer(void *r, s32 i, const void *c, s32 team, s32 result, void *cert, const void *priv) {
  if (!gWbmSc.on) return __real_Sc_SetPlayer(r, i, c, team, result, cert, priv);
  // Index and result are all that is kept; the report, the connection and the certificate pointers
  // are not read while the log is on.
  gWbmSc.players.push_back({i, result});
  return 0;
}
s32 __wrap_Sc_AddInt(void *r, s32 key, s32 value) {
  if (!gWbmSc.on) return __real_Sc_AddInt(r, key, value);
  gWbmSc.values.push_back({key, value});
  return 0;
}
s32 __wrap_Sc_AddByte(void *r, s32 key, s32 value) {
  if (!gWbmSc.on) return __real_Sc_AddByte(r, key, value);
  gWbmSc.values.push_back({key, value});
  return 0;
}
}

namespace wifibattlematch_net_test {

using namespace QZ_NS;

// Brings up a network layer with one machine and puts the match layer on top. Partner traffic is
// not sent but handed straight to the command table by Deliver, with sender 1 as the partner and 0
// as this machine.
class WbmNet : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    QJL_NetErrInit(GAMESYS_HEAP);
    gd_ = GSYS_GetGameData(&sys_);
    QJL_NetInitData init = m2kit::NetTestInit(92, 192);
    ASSERT_NE(QJL_NetInit(&init, nullptr, nullptr), 0);
    ASSERT_NE(NetHandle_GetOwn(), nullptr);
    // Start-up takes several updates. The bound of 60 turns a layer that does not come up into a
    // failed assertion instead of a hang.
    for (u32 f = 0; f < 60 && !QJL_NetIsInitialized(); f++) NetDefine_Update();
    ASSERT_TRUE(QJL_NetIsInitialized());
    // The match layer gets the address of record_, so tests read what it stored there directly;
    // the record has to outlive net_.
    net_ = WifiBattleMatchNet_Create(&record_, gd_, nullptr, GAMESYS_HEAP);
  }
  void TearDown() override {
    // The match layer goes first, while the network layer below it still exists. The exit then
    // needs frames to finish, so it is pumped before the base fixture is torn down.
    WifiBattleMatchNet_Delete(net_);
    QJL_NetExit(nullptr);
    for (u32 f = 0; f < 120 && !QJL_NetIsEnded(); f++) QJL_NetMainWhileWaiting();
    CreatureGameSystemTest::TearDown();
  }
  // A receipt as the network layer makes it: into the row's buffer, if it
  // has one, then to the row's receive function through the own handle.
  void Deliver(u32 command, s32 sender, const void *bytes, s32 size, void *handle = nullptr) {
    // The table is indexed by the command's distance from the base, so a command outside the
    // table's range must not be passed in.
    const NetCommandRow &row = WifiBattleMatchNet_CommandTable()[command - WBM_NET_CMD_BASE];
    const void *at = bytes;
    if (row.getBuffer) {
      void *into = row.getBuffer(sender, net_, size);
      // A null buffer is the row's refusal: nothing is copied and the receive function is not
      // called.
      if (!into) return;
      // The copy trusts the given size, so a row with a buffer has to turn down a wrong size in
      // getBuffer, before this point.
      std::memcpy(into, bytes, (size_t)size);
      at = into;
    }
    row.recv(sender, size, at, net_, handle ? handle : NetHandle_GetOwn());
  }
  WifiBattleMatchLinkPlayer PlayerRecord(const char *name) {
    WifiBattleMatchLinkPlayer r;
    std::memset(&r, 0, sizeof r);
    // Every unit starts as the terminator, so a short name is ended wherever its letters stop:
    // "Pia" fills three units and the fourth ends it.
    for (u16 &c : r.info.name) c = QJL_StrBufGetTerminator();
    for (u32 i = 0; name[i] && i < PLAYER_NAME_CHARS; i++) r.info.name[i] = (u16)name[i];
    r.info.id = 0x1234;
    VoskParty party;
    std::memset(&party, 0, sizeof party);
    // With a full capacity and a count of 0 the team is empty but valid, so the record passes the
    // slot check; tests spoil these two numbers to get it dropped.
    party.capacity = (s32)PARTY_SLOTS;
    std::memcpy(r.party, &party, sizeof party);
    return r;
  }
  GameData *gd_ = nullptr;
  WifiBattleMatchNetRecord record_{};
  WifiBattleMatchNet *net_ = nullptr;
};

// ---------------------------------------------------------------- the scores

TEST_F(WbmNet, CandidatesScoreByRatingAndDisconnectRateWithinTheirCup) {
  // The fields run rating, disconnects, cup, battles, as the key test below shows with {1620, 3,
  // 11, 40}. This player is thus rated 1500 in cup 7 with no disconnects.
  WifiBattleMatchCondition own = {1500, 0, 7, 0};
  WifiBattleMatchNet_StartMatch(net_, WBM_NET_MODE_RATING, 0, 1, &own);
  // The score starts at 1000, loses 1 for each rating point apart and 32 for each point of
  // disconnect rate apart, and stops at 0. A rating 999 apart leaves 1; a rate of 5 leaves 1000 -
  // 160 = 840; a rate of 31 leaves 8, while 32 would give -24 and so counts as 0. Another cup
  // scores 0 even at an equal rating.
  struct Case {
    const char *what;
    s32 rat, dis, cnt, cup, score;
  } cases[] = {
      {"all keys -1", -1, -1, -1, -1, 0},
      {"another cup, equal rating", 1500, 0, 0, 8, 0},
      {"equal", 1500, 0, 0, 7, 1000},
      {"rating 1 apart", 1501, 0, 0, 7, 999},
      {"rating 999 apart", 501, 0, 0, 7, 1},
      {"rating 1000 apart", 2500, 0, 0, 7, 0},
      {"rating 1200 below", 300, 0, 0, 7, 0},
      {"one disconnect in 5 battles: rate 5", 1500, 1, 5, 7, 1000 - 32 * 5},
      {"rate 32 apart alone", 1500, 32, 45, 7, 0},
      {"rate 31 apart", 1500, 31, 45, 7, 1000 - 32 * 31},
  };
  for (const Case &c : cases)
    EXPECT_EQ(WifiBattleMatchNet_ScoreCandidate(net_, c.rat, c.dis, c.cnt, c.cup), c.score) << c.what;
  // The offline library hands every key as its default: all -1.
  EXPECT_EQ(net_->evaluate, WifiBattleMatchNet_EvalRating);
  EXPECT_EQ(net_->evaluate(0, net_), 0);
  WifiBattleMatchNet_StartMatch(net_, WBM_NET_MODE_FREE, 0, 1, &own);
  // The same default keys that score 0 by rating get the full 1000 in free mode, so missing values
  // do not rule a candidate out there.
  EXPECT_EQ(net_->evaluate(0, net_), 1000);
}

TEST_F(WbmNet, TheKeysCarryTheConditionTheEditionAndTheFilterOnlyItsNumbers) {
  WifiBattleMatchCondition own = {1620, 3, 11, 40};
  // Stands for a party left from an earlier match; StartMatch has to drop it, or the old team
  // would be taken for the new partner's.
  net_->received[WBM_NET_RECV_PARTY] = 1;
  WifiBattleMatchNet_StartMatch(net_, WBM_NET_MODE_LIVE, 2, 4, &own);
  // Names and values are compared slot by slot, so the order of the keys counts as well as their
  // content. The fourth argument of StartMatch comes out as "rul"; the third, 2, shows up in none
  // of the eight.
  const char *names[WBM_NET_KEYS] = {"mod", "rul", "deb", "rat", "cup", "dis", "cnt", "ver"};
  const s32 values[WBM_NET_KEYS] = {3, 4, 1, 1620, 11, 3, 40, kIsMorvane2 ? 0x20017 : 0x20016};
  for (u32 k = 0; k < WBM_NET_KEYS; k++) {
    EXPECT_STREQ(net_->keys[k].name, names[k]);
    EXPECT_EQ(net_->keys[k].value, values[k]) << names[k];
  }
  EXPECT_STREQ(net_->filter, "mod=3 and rul=4 and deb=1");
  EXPECT_EQ(net_->received[WBM_NET_RECV_PARTY], 0);
  // Live mode sets no scoring function, so code that calls evaluate has to allow for null.
  EXPECT_EQ(net_->evaluate, nullptr);

  // A format with other conversions fills only its integers.
  char saved[sizeof sWbmNetFilterFormat];
  // The format is shared by the whole program, so it is saved here and put back right after the
  // one call that needs the changed text.
  std::memcpy(saved, sWbmNetFilterFormat, sizeof saved);
  std::strcpy(sWbmNetFilterFormat, "%s%n m=%d %x r=%d %d %d");
  WifiBattleMatchNet_StartMatch(net_, WBM_NET_MODE_RATING, 0, 2, &own);
  std::memcpy(sWbmNetFilterFormat, saved, sizeof saved);
  // The three numbers 2, 2 and 1 go to the first three %d. The %s, %n and %x stay as plain text
  // and use up no number, and the fourth %d stays too because none is left.
  EXPECT_STREQ(net_->filter, "%s%n m=2 %x r=2 1 %d");
}

// ---------------------------------------------------------------- errors

TEST_F(WbmNet, TheErrorRecordMapsByItsClass) {
  // The class picks which column counts. For a database error a nonzero call code decides before
  // state and result: call 6 gives 1 although state and result are both 9. With call 0 the result
  // decides, and results 1 and 32 on either side of the listed codes give 0. In the last row the
  // class is none, so call 5 and time-out 1 are ignored.
  struct Case {
    s32 cls, online, call, state, result, timeout;
    u32 outcome;
  } cases[] = {
      {WBM_NET_ERROR_ONLINE, 0, 0, 0, 0, 0, 0},   {WBM_NET_ERROR_ONLINE, 1, 0, 0, 0, 0, 2},
      {WBM_NET_ERROR_ONLINE, 14, 0, 0, 0, 0, 2},  {WBM_NET_ERROR_DATABASE, 0, 5, 9, 9, 0, 2},
      {WBM_NET_ERROR_DATABASE, 0, 17, 9, 9, 0, 2}, {WBM_NET_ERROR_DATABASE, 0, 22, 9, 9, 0, 2},
      {WBM_NET_ERROR_DATABASE, 0, 6, 9, 9, 0, 1},  {WBM_NET_ERROR_DATABASE, 0, 19, 9, 9, 0, 1},
      {WBM_NET_ERROR_DATABASE, 0, 20, 0, 9, 0, 1}, {WBM_NET_ERROR_DATABASE, 0, 23, 4, 4, 0, 2},
      {WBM_NET_ERROR_DATABASE, 0, 0, 1, 2, 0, 2},  {WBM_NET_ERROR_DATABASE, 0, 0, 1, 4, 0, 1},
      {WBM_NET_ERROR_DATABASE, 0, 0, 1, 22, 0, 2}, {WBM_NET_ERROR_DATABASE, 0, 0, 1, 27, 0, 1},
      {WBM_NET_ERROR_DATABASE, 0, 0, 1, 31, 0, 2}, {WBM_NET_ERROR_DATABASE, 0, 0, 1, 1, 0, 0},
      {WBM_NET_ERROR_DATABASE, 0, 0, 1, 32, 0, 0}, {WBM_NET_ERROR_TIMEOUT, 0, 0, 0, 0, 1, 1},
      {WBM_NET_ERROR_TIMEOUT, 0, 0, 0, 0, 2, 2},  {WBM_NET_ERROR_TIMEOUT, 0, 0, 0, 0, 3, 0},
      {WBM_NET_ERROR_HTTP, 0, 0, 0, 0, 0, 0},     {WBM_NET_ERROR_NONE, 0, 5, 0, 0, 1, 0},
  };
  for (const Case &c : cases) {
    // The order differs from the case's columns: the class comes first there but last in the error
    // record.
    const WifiBattleMatchNetError e = {c.online, c.call, c.state, c.result, 0, c.timeout, c.cls};
    EXPECT_EQ(WifiBattleMatchNet_ClassifyError(&e), c.outcome)
        << "class " << c.cls << " code " << c.online << " call " << c.call << " state " << c.state << " result "
        << c.result << " time-out " << c.timeout;
  }
}

TEST_F(WbmNet, AReportableErrorIsRecordedOnceAndTheRecordCleared) {
  // An empty record changes nothing.
  EXPECT_EQ(WifiBattleMatchNet_CheckError(net_, FALSE, FALSE), 0u);
  EXPECT_EQ(QJL_NetErrCheck(), 0u);
  // A call code is enough to make the record reportable; the setter fills in the class as well,
  // since CheckError acts on it.
  WifiBattleMatchNet_SetDbCallError(net_, 3);
  EXPECT_EQ(WifiBattleMatchNet_CheckError(net_, FALSE, FALSE), (u32)WBM_NET_CHECK_REPORT);
  // CheckError empties the record once it has passed the error on, so the next frame's check does
  // not report the same failure again.
  EXPECT_EQ(net_->error.errorClass, 0);
  EXPECT_EQ(net_->error.dbCallError, 0);
  EXPECT_NE(QJL_NetErrCheck(), 0u);
  EXPECT_EQ(NetState_GetErrorInfo()->reason, 1015);
  // The error was entered in two places, the network error state and the NetState information.
  // Both outlive this test's match layer and are cleared separately.
  QJL_NetErrClear();
  NetState_ClearError();
}

// ---------------------------------------------------------------- the partner's records

TEST_F(WbmNet, RecordsAreTakenOnlyAtTheirSizeFromThePartner) {
  // Larger than the longest size tried, 1545 bytes, so Deliver can copy any case without reading
  // past the end.
  u8 junk[2000];
  std::memset(junk, 0x5A, sizeof junk);
  // Just its address is used, as a handle that differs from the own one.
  u8 other;
  struct Case {
    const char *what;
    u32 command;
    s32 sender, size;
    bool ownHandle;
  } cases[] = {
      {"identity of 103 bytes", WBM_NET_CMD_IDENTITY, 1, 103, true},
      {"identity from this machine", WBM_NET_CMD_IDENTITY, 0, 104, true},
      {"identity through another handle", WBM_NET_CMD_IDENTITY, 1, 104, false},
      {"player record of 1543 bytes", WBM_NET_CMD_PLAYER, 1, 1543, true},
      {"player record of 1545 bytes", WBM_NET_CMD_PLAYER, 1, 1545, true},
      {"player record from this machine", WBM_NET_CMD_PLAYER, 0, 1544, true},
      {"stop of 3 bytes", WBM_NET_CMD_STOP, 1, 3, true},
      {"stop from this machine", WBM_NET_CMD_STOP, 0, 4, true},
      {"party of 1331 bytes", WBM_NET_CMD_PARTY, 1, 1331, true},
      {"value of 5 bytes", WBM_NET_CMD_VALUE, 1, 5, true},
      {"value from machine -1", WBM_NET_CMD_VALUE, -1, 4, true},
      {"report value from this machine", WBM_NET_CMD_REPORT_VALUE, 0, 4, true},
      {"person of 195 bytes", WBM_NET_CMD_PERSON, 1, 195, true},
      {"person from this machine", WBM_NET_CMD_PERSON, 0, 196, true},
  };
  for (const Case &c : cases) {
    Deliver(c.command, c.sender, junk, c.size, c.ownHandle ? nullptr : &other);
    // All flags are checked, not just the command's own, so a record filed under the wrong command
    // would show up too.
    for (u32 f = 0; f < WBM_NET_CMDS; f++) EXPECT_EQ(net_->received[f], 0) << c.what;
  }
  EXPECT_EQ(record_.partnerIdentity[0], 0);

  // Whole records from the partner are taken once.
  u8 identity[WBM_NET_IDENTITY_SIZE];
  std::memset(identity, 7, sizeof identity);
  Deliver(WBM_NET_CMD_IDENTITY, 1, identity, sizeof identity);
  // The last of the 104 bytes shows that the identity was copied whole.
  EXPECT_EQ(record_.partnerIdentity[103], 7);
  EXPECT_EQ(net_->identityReceived, 1);
  const u32 value = 0xA1B2C3D4;
  Deliver(WBM_NET_CMD_VALUE, 1, &value, 4);
  u32 got = 0;
  EXPECT_TRUE(WifiBattleMatchNet_TakeValue4(net_, &got));
  EXPECT_EQ(got, value);
  // Taking a value uses it up: the second call finds nothing until another one arrives.
  EXPECT_FALSE(WifiBattleMatchNet_TakeValue4(net_, &got));
  const s32 reportValue = -3;
  Deliver(WBM_NET_CMD_REPORT_VALUE, 1, &reportValue, 4);
  s32 taken = 0;
  EXPECT_TRUE(WifiBattleMatchNet_TakeReportValue(net_, &taken));
  EXPECT_EQ(taken, -3);
  // The number can still be read after it was taken; taking clears the arrival, not the value.
  EXPECT_EQ(WifiBattleMatchNet_GetReceivedValue(net_), -3);
  // The content is 0 on purpose: the arrival of the stop is what counts, not its value.
  const u32 stop = 0;
  Deliver(WBM_NET_CMD_STOP, 1, &stop, 4);
  EXPECT_TRUE(WifiBattleMatchNet_TakeCmd2402(net_));
  EXPECT_FALSE(WifiBattleMatchNet_TakeCmd2402(net_));
}

TEST_F(WbmNet, APlayerRecordGoesToTheGameDataAndAPartyPastItsSlotsIsDropped) {
  // This machine's own record gets no buffer: nothing is taken.
  const u16 before = GameData_GetPlayerInfoByNetID(gd_, 0)->name[0];
  WifiBattleMatchLinkPlayer own = PlayerRecord("Own");
  Deliver(WBM_NET_CMD_PLAYER, 0, &own, sizeof own);
  EXPECT_EQ(GameData_GetPlayerInfoByNetID(gd_, 0)->name[0], before);
  WifiBattleMatchLinkPlayer *taken = nullptr;
  EXPECT_FALSE(WifiBattleMatchNet_TakePlayerInfo(net_, &taken));

  WifiBattleMatchLinkPlayer partner = PlayerRecord("Pia");
  Deliver(WBM_NET_CMD_PLAYER, 1, &partner, sizeof partner);
  ASSERT_TRUE(WifiBattleMatchNet_TakePlayerInfo(net_, &taken));
  EXPECT_EQ(taken->info.id, 0x1234u);
  EXPECT_EQ(GameData_GetPlayerInfoByNetID(gd_, 1)->name[0], (u16)'P');

  // A name that runs through its field is shown as the default name.
  for (u16 &c : partner.info.name) c = 'Z';
  Deliver(WBM_NET_CMD_PLAYER, 1, &partner, sizeof partner);
  ASSERT_TRUE(WifiBattleMatchNet_TakePlayerInfo(net_, &taken));
  const u16 rival[] = {'R', 'i', 'v', 'a', 'l', QJL_StrBufGetTerminator()};
  EXPECT_EQ(std::memcmp(taken->info.name, rival, sizeof rival), 0);
  EXPECT_EQ(std::memcmp(GameData_GetPlayerInfoByNetID(gd_, 1)->name, rival, sizeof rival), 0);

  // Counts past the slots drop the record and the team.
  struct Bad {
    // {7, 0} fails on its capacity alone, without any member. {3, 4} fails because the count
    // passes the team's own capacity. The negative numbers would slip through a check that looked
    // at the upper limit only.
    s32 capacity, count;
  } bad[] = {{7, 0}, {6, 7}, {3, 4}, {-1, 0}, {6, -1}};
  for (const Bad &b : bad) {
    WifiBattleMatchLinkPlayer r = PlayerRecord("Bad");
    VoskParty *p = (VoskParty *)r.party;
    p->capacity = b.capacity, p->count = b.count;
    Deliver(WBM_NET_CMD_PLAYER, 1, &r, sizeof r);
    // The same team also goes out as a party command, since the two commands are received
    // separately and each has to check the numbers.
    Deliver(WBM_NET_CMD_PARTY, 1, r.party, PARTY_SIZE);
    EXPECT_FALSE(WifiBattleMatchNet_TakePlayerInfo(net_, &taken)) << b.capacity << " " << b.count;
    EXPECT_FALSE(WifiBattleMatchNet_TakeParty(net_, nullptr)) << b.capacity << " " << b.count;
  }
  // Still the R of "Rival" from above, not the B of "Bad": a dropped record leaves the game data
  // as it was.
  EXPECT_EQ(GameData_GetPlayerInfoByNetID(gd_, 1)->name[0], (u16)'R');

  // A team of the partner's own comes out whole.
  VoskParty *team = VoskParty_Create(GAMESYS_HEAP);
  VoskParty_InitCore(team, PARTY_SLOTS);
  PartyVsk *c = VoskParty_NewVsk(25, 30, 1, 0, 0, GAMESYS_HEAP);
  VoskParty_AddVsk(team, c);
  // The member can be freed before the team is used because the team holds its own copy.
  QJL_HeapFree(c);
  Deliver(WBM_NET_CMD_PARTY, 1, team, PARTY_SIZE);
  VoskParty out;
  ASSERT_TRUE(WifiBattleMatchNet_TakeParty(net_, &out));
  EXPECT_EQ(std::memcmp(&out, team, PARTY_SIZE), 0);
  QJL_HeapFree(team);
}

TEST_F(WbmNet, AGuestPartnersAvenuePersonComesUnderTheReplacementName) {
  DideDovuviSave *avenue = SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd_));
  DideDovuviPersonList *list = DideDovuvi_GetPersonList(avenue);
  const u32 before = DideDovuviPersonList_CountUsed(list);
  DideDovuviPerson person;
  DideDovuviPerson_InitPlayer(&person, gd_);
  // InitPlayer fills in this machine's player. A XOR with a nonzero number is certain to change
  // the id, so the person counts as somebody new.
  person.profile.trainerId ^= 0x5555;  // someone else
  WifiBattleMatchNet_SetGuest(net_, TRUE);
  Deliver(WBM_NET_CMD_PERSON, 1, &person, sizeof person);
  ASSERT_TRUE(WifiBattleMatchNet_TakePerson(net_));
  ASSERT_EQ(DideDovuviPersonList_CountUsed(list), before + 1);
  const DideDovuviPerson *added = nullptr;
  // The entry is looked up by its trainer id, so the test does not depend on where the list puts a
  // new person.
  for (u32 i = 0; i < DideDovuviPersonList_GetCount(list) && !added; i++) {
    const DideDovuviPerson *p = DideDovuviPersonList_Get(list, i);
    if (p->profile.trainerId == person.profile.trainerId) added = p;
  }
  ASSERT_NE(added, nullptr);
  // The kit's name of message 25 (24 in the other edition) of file 101.
  const u16 replaced[DIDE_NAME_CHARS] = {'P', 'a', 'r', 't', 'n', 'e', 'r'};
  EXPECT_EQ(std::memcmp(added->profile.name, replaced, sizeof replaced), 0);
}

// ---------------------------------------------------------------- waits and sends

TEST_F(WbmNet, TheConnectionEndGoesOnWithoutThePartnerAfterItsLimits) {
  WifiBattleMatchNet_ResetEnd(net_);
  int frames = 0;
  while (!WifiBattleMatchNet_EndMain(net_) && frames < 2000) frames++;
  // One frame to start, 600 frames' wait for the pair, the 32-frame pause.
  EXPECT_GT(frames, 600 + 32);
  EXPECT_LT(frames, 700);
  // Once over, the end stays over: a further call returns true again and does not start a new
  // wait.
  EXPECT_TRUE(WifiBattleMatchNet_EndMain(net_));
}

TEST_F(WbmNet, WithoutTheOnlineLibraryTheQueryFailsAndTheStopIsNotSent) {
  WifiBattleMatchCondition own = {1500, 0, 0, 0};
  WifiBattleMatchNet_StartMatch(net_, WBM_NET_MODE_FREE, 0, 0, &own);
  EXPECT_EQ(WifiBattleMatchNet_MatchMain(net_), 2u);
  // TRUE comes back although there is no link to send on, so a caller that repeats the call until
  // it succeeds does not hang.
  EXPECT_TRUE(WifiBattleMatchNet_SendCmd2402(net_));
}

// ---------------------------------------------------------------- database records

namespace {
WifiBattleMatchNetField WbmIntField(const char *name, s32 v) {
  WifiBattleMatchNetField f{name, 2, {}, 4};
  f.value.integer = v;
  return f;
}
// The field keeps the pointer, not a copy, so the data has to stay alive until the record has been
// handled.
WifiBattleMatchNetField WbmDataField(const char *name, const void *data, s32 size) {
  WifiBattleMatchNetField f{name, 8, {}, size};
  f.value.data = data;
  return f;
}
} // namespace

TEST_F(WbmNet, ReturnedRecordsFillTheirSlotsByNameAndNoMoreThanTheyHold) {
  // The arena read: names go to their slots; names 4 and 36 are asked for
  // but not kept; a read of the own records without a record id keeps 0.
  s32 arena[WBM_NET_ARENA_SLOTS];
  // -7 is a value no field carries here, so a slot that still holds it was not written.
  for (s32 &v : arena) v = -7;
  WifiBattleMatchNet_PrepareRead(net_, -1, WBM_NET_READ_ARENA, arena);
  ASSERT_EQ(net_->fieldCount, 21);
  std::vector<WifiBattleMatchNetField> values;
  // Each value is 100 plus the name's place in the list, so a slot's content tells which name
  // filled it. The values 105 and 107 are missing below, and slots 5 and 7 keep their -7.
  for (u32 i = 0; i < 21; i++)
    values.push_back(WbmIntField(WifiBattleMatchNet_GetArenaFieldNames()[i], (s32)(100 + i)));
  WifiBattleMatchNetField *records[1] = {values.data()};
  WifiBattleMatchNet_OnRecords(1, records, net_);
  EXPECT_EQ(arena[0], 100);  // name 20, the list's first
  EXPECT_EQ(arena[3], 103);  // name 19
  EXPECT_EQ(arena[6], 106);  // name 24
  EXPECT_EQ(arena[8], 108);  // name 3, the disconnect count
  EXPECT_EQ(arena[18], 118);  // name 15
  EXPECT_EQ(arena[5], -7);
  EXPECT_EQ(arena[7], -7);
  EXPECT_EQ(record_.recordId, 0);

  // The record id read stores it into the match record too.
  s32 id = 0;
  WifiBattleMatchNet_PrepareRead(net_, -1, WBM_NET_READ_RECORD_ID, &id);
  WifiBattleMatchNetField idField = WbmIntField("rid", 4242);
  WifiBattleMatchNetField *idRecords[1] = {&idField};
  WifiBattleMatchNet_OnRecords(1, idRecords, net_);
  EXPECT_EQ(id, 4242);
  EXPECT_EQ(record_.recordId, 4242);
  EXPECT_EQ(WifiBattleMatchNet_GetRecordId(net_), 4242);

  // A binary value longer than its destination is cut to it.
  struct {
    u8 login[WBM_NET_LAST_LOGIN_SIZE];
    // Lies directly behind the login bytes, so one byte too many out of the 600 would turn its
    // first 0 into 0xEE.
    u8 after[8];
  } into{};
  std::vector<u8> big(600, 0xEE);
  WifiBattleMatchNet_PrepareRead(net_, 9, WBM_NET_READ_LAST_LOGIN, into.login);
  WifiBattleMatchNetField login = WbmDataField("login", big.data(), (s32)big.size());
  WifiBattleMatchNetField *loginRecords[1] = {&login};
  WifiBattleMatchNet_OnRecords(1, loginRecords, net_);
  EXPECT_EQ(into.login[5], 0xEE);
  EXPECT_EQ(into.after[0], 0);
}

TEST_F(WbmNet, ABattleDataWriteGoesToItsRingSlotAndNamesTheNext) {
  // The ring has six slots, 0 to 5, and the next index wraps: 4 gives 5, and 5 gives 0. An index
  // outside the ring, such as 6 or -1, is treated as 0, so the data goes to "ring0" and the next
  // is 1.
  struct Case {
    s32 ring;
    const char *field;
    s32 next;
  } cases[] = {{0, "ring0", 1}, {4, "ring4", 5}, {5, "ring5", 0}, {6, "ring0", 1}, {-1, "ring0", 1}};
  for (const Case &c : cases) {
    // The source is the battle data with the 4-byte ring index right behind it, and the write
    // reads both from the one pointer.
    u8 source[WBM_NET_BATTLE_DATA_SIZE + 4];
    std::memset(source, 0x31, WBM_NET_BATTLE_DATA_SIZE);
    std::memcpy(source + WBM_NET_BATTLE_DATA_SIZE, &c.ring, 4);
    ASSERT_TRUE(WifiBattleMatchNet_PrepareWrite(net_, WBM_NET_WRITE_BATTLE_DATA, source));
    const auto *f = (const WifiBattleMatchNetField *)net_->fields;
    EXPECT_EQ(net_->fieldCount, 2);
    EXPECT_STREQ(f[0].name, c.field) << c.ring;
    EXPECT_EQ(f[0].size, (s32)WBM_NET_BATTLE_DATA_SIZE);
    EXPECT_STREQ(f[1].name, "ridx");
    EXPECT_EQ(f[1].type, 0);
    EXPECT_EQ(f[1].value.integer, c.next) << c.ring;
  }
  // A registration starts the rating at 1500 and carries the team.
  u8 team[PARTY_SIZE] = {};
  ASSERT_TRUE(WifiBattleMatchNet_PrepareWrite(net_, WBM_NET_WRITE_CUP_ENTRY, team));
  const auto *f = (const WifiBattleMatchNetField *)net_->fields;
  EXPECT_EQ(net_->fieldCount, 6);
  EXPECT_STREQ(f[0].name, "f36");
  EXPECT_EQ(f[0].value.integer, 1500);
  EXPECT_EQ(f[5].size, (s32)PARTY_SIZE);
  // The field points at the caller's team itself, so that buffer must stay valid until the write
  // is done.
  EXPECT_EQ(f[5].value.data, (const void *)team);
}

// The database's calls are answered by the host's handler of absent
// functions; its state stays 0, so the login's read fails through the
// cancel, with the state in the error record.
TEST_F(WbmNet, TheLoginFailsWhenTheDatabaseNeverFinishes) {
  QzOptionSet("QZPORT_UNDEFINED", "return0");
  WifiBattleMatchNet_ResetLogin(net_);
  u32 result = 0;
  int frames = 0;
  while ((result = WifiBattleMatchNet_LoginMain(net_)) == 0 && frames < 100) frames++;
  // The option holds for the whole process, so it is reset before the results are looked at.
  QzOptionSet("QZPORT_UNDEFINED", nullptr);
  EXPECT_EQ(result, 2u);
  EXPECT_LT(frames, 20);
  EXPECT_EQ(record_.recordId, 0);
  EXPECT_EQ(net_->error.errorClass, (s32)WBM_NET_ERROR_DATABASE);
  EXPECT_EQ(WifiBattleMatchNet_ClassifyError(&net_->error), (u32)WBM_NET_CHECK_SHOWN);
  // ClassifyError takes the record as const and leaves it set, unlike CheckError, so it is emptied
  // by hand.
  net_->error = WifiBattleMatchNetError{};
}

// A report after a lost battle goes on alone: no partner sync is waited
// for, and a service that never answers ends it at the 3600-frame limit.
TEST_F(WbmNet, AReportAloneEndsAtItsLimitWhenTheServiceNeverAnswers) {
  QzOptionSet("QZPORT_UNDEFINED", "return0");
  WifiBattleMatchBattleSummary summary{};
  summary.outcome = 1;
  WifiBattleMatchNet_StartReport(net_, 1, 2, 0, &summary, TRUE);
  // Preset to TRUE so that the later FALSE proves ReportMain wrote it.
  BOOL submitted = TRUE;
  u32 result = 0;
  int frames = 0;
  while ((result = WifiBattleMatchNet_ReportMain(net_, &submitted)) == 0 && frames < 5000) frames++;
  QzOptionSet("QZPORT_UNDEFINED", nullptr);
  EXPECT_EQ(result, 2u);
  EXPECT_GT(frames, 3600);
  EXPECT_LT(frames, 3700);
  EXPECT_FALSE(submitted);
  EXPECT_EQ(net_->sessionRequested, 1);  // this machine made the session itself
  EXPECT_EQ(net_->cupServiceStarted, 0);
  EXPECT_EQ(net_->error.errorClass, (s32)WBM_NET_ERROR_TIMEOUT);
  net_->error = WifiBattleMatchNetError{};
  NetState_ClearError();
}

// The report after a battle: both players' result codes and the rated
// values by rule, win and loss swapped for the partner, nothing counted for
// a draw; a partner known but lost is reported as disconnected.
TEST_F(WbmNet, TheReportCarriesEachPlayersResultAndTheRatedValues) {
  // Outcome 1 is a win, 0 a loss and 2 a draw; the result codes for them are 0, 1 and 2. In the
  // rule 0 win the own values hold key 5 as 1 and key 6 as 0, and the partner's hold 5 as 0 and 6
  // as 1. With the partner lost the codes are 5 and 3 and the rated values drop out, although the
  // outcome says win.
  struct Case {
    const char *what;
    u32 rule, outcome;
    bool lost;
    s32 ownResult, partnerResult;
    std::vector<std::pair<s32, s32>> values;
  } cases[] = {
      {"a rule 0 win", 0, 1, false, 0, 1, {{15, 1}, {5, 1}, {6, 0}, {20, 0}, {27, -1}, {15, 1}, {5, 0}, {6, 1}, {20, 0}, {27, -1}}},
      {"a rule 3 loss", 3, 0, false, 1, 0, {{17, 1}, {9, 0}, {10, 1}, {20, 0}, {27, -1}, {17, 1}, {9, 1}, {10, 0}, {20, 0}, {27, -1}}},
      {"a rule 1 draw", 1, 2, false, 2, 2, {{8, 0}, {7, 0}, {20, 0}, {27, -1}, {8, 0}, {7, 0}, {20, 0}, {27, -1}}},
      {"a partner lost", 0, 1, true, 5, 3, {{27, -1}, {27, -1}}},
  };
  QzOptionSet("QZPORT_UNDEFINED", "return0");
  for (const Case &c : cases) {
    gWbmSc = WbmScLog{};
    gWbmSc.on = true;
    WifiBattleMatchBattleSummary summary{};
    summary.outcome = c.outcome;
    WifiBattleMatchNet_StartReport(net_, 1, 2, c.rule, &summary, c.lost);
    // The exchange with the partner is over: its identity is known.
    net_->requestState = 19;
    // No partner is there to bring this about, so both fields are written by hand, after
    // StartReport so that it cannot reset them.
    net_->identityReceived = 1;
    BOOL submitted = FALSE;
    u32 result = 0;
    // Stops at the submit, not at the end of the report: with a linked partner the final wait
    // would not finish here.
    for (int f = 0; f < 40 && (result = WifiBattleMatchNet_ReportMain(net_, &submitted)) == 0 && !submitted; f++) {
    }
    gWbmSc.on = false;
    // Linked, the last pair waits for the partner; alone the report ends.
    EXPECT_TRUE(submitted) << c.what;
    if (c.lost) {
      for (int f = 0; f < 3 && result == 0; f++) result = WifiBattleMatchNet_ReportMain(net_, &submitted);
      EXPECT_EQ(result, 1u) << c.what;
    }
    // A fatal check, because the next lines index both players.
    ASSERT_EQ(gWbmSc.players.size(), 2u) << c.what;
    EXPECT_EQ(gWbmSc.players[0].result, c.ownResult) << c.what;
    EXPECT_EQ(gWbmSc.players[1].result, c.partnerResult) << c.what;
    EXPECT_EQ(gWbmSc.values, c.values) << c.what;
  }
  QzOptionSet("QZPORT_UNDEFINED", nullptr);
}

// The offline word check never finishes: after its limit the check fails,
// the name counts as flagged and is replaced.
TEST_F(WbmNet, TheNameCheckFailsAtItsLimitAndReplacesTheName) {
  PlayerInfo partner{};
  for (u16 &c : partner.name) c = QJL_StrBufGetTerminator();
  partner.name[0] = 'X', partner.name[1] = 'y';
  WifiBattleMatchNet_StartNameCheck(net_, &partner, GAMESYS_HEAP);
  EXPECT_EQ(net_->checkWord[0], (u16)'X');
  // The player's name ends with the string terminator, but the word handed to the check ends with
  // 0, so the copy has to convert it.
  EXPECT_EQ(net_->checkWord[2], 0);  // the check word ends with 0
  BOOL bad = FALSE;
  // Starts at 1 so that the call which ends the loop is counted too: 3599 calls return 0 and the
  // 3600th returns 2.
  int frames = 1;
  u32 result;
  while ((result = WifiBattleMatchNet_NameCheckMain(net_, &bad)) == 0 && frames < 5000) frames++;
  EXPECT_EQ(result, 2u);
  EXPECT_EQ(frames, 3600);
  EXPECT_TRUE(bad);
  const u16 replaced[7] = {'P', 'a', 'r', 't', 'n', 'e', 'r'};
  // The name is changed in the caller's own PlayerInfo, so the structure passed to StartNameCheck
  // has to live until the check is over.
  EXPECT_EQ(std::memcmp(partner.name, replaced, sizeof replaced), 0);
}

TEST_F(WbmNet, OfflineTheRegulationDownloadFailsAtOnce) {
  WifiBattleMatchNet_InitDownload(net_, 123456789);
  EXPECT_STREQ(net_->progress.cupText, "123456789");
  // The very first call gives the failure, with no wait for a time limit, and busy is 0
  // afterwards, so nothing is left running.
  EXPECT_EQ(WifiBattleMatchNet_DownloadMain(net_), 3u);
  EXPECT_EQ(net_->progress.busy, 0);
  EXPECT_FALSE(WifiBattleMatchNet_OnXncEvent(net_, 0, 3, 0));
  XNC_ClearError();  // the offline start-up's no-connection error
}

} // namespace wifibattlematch_net_test
