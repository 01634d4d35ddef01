// The game beacon system in one process: heard records from the kit's writer
// checked and logged by sender and serial, and the news the broadcasts put in
// the send slot as another machine would hear it.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "host/asset.h"
#include "kit_net.h"
#include "m2_test.h"
#include "m2/game_beacon.h"
#include "m2/heap.h"
#include "m2/strbuf.h"

namespace game_beacon_test {

using QZ_NS::GameBeacon;
using m2test::M2Test;

// The writer's bytes are copied straight over the struct, so the writer must return at least
// sizeof(GameBeacon) bytes, laid out as the struct is.
GameBeacon Record(const m2kit::GameBeaconRecord &r) {
  const std::vector<uint8_t> bytes = m2kit::GameBeaconBytes(r);
  GameBeacon b;
  std::memcpy(&b, bytes.data(), sizeof b);
  return b;
}

// A baseline record that passes the receive checks. Tests alter one or two fields of it, so a
// refusal can be put down to the altered field.
m2kit::GameBeaconRecord Sender(uint16_t id, uint32_t serial = 0) {
  m2kit::GameBeaconRecord r;
  r.trainerId = id;
  r.serial = serial;
  r.type = 2;  // a wild battle: species in the subject
  r.subject = 25;
  return r;
}

class GameBeaconSys : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    // The system is created after Heaps() and anew for each test, so the counts below start from
    // an empty log.
    QZ_NS::GameBeaconSys_Create(0);
  }
  static BOOL Hear(const m2kit::GameBeaconRecord &r) {
    const GameBeacon b = Record(r);
    return QZ_NS::GameBeaconSys_Receive(&b);
  }
  // Returns a copy of the send slot, so a record taken before a later broadcast keeps its old
  // contents for comparison.
  static GameBeacon OnAir() {
    GameBeacon b;
    QZ_NS::GameBeaconSys_GetSendBeacon(&b);
    return b;
  }
};

TEST_F(GameBeaconSys, OneSerialIsLoggedOnceAndANewSerialRefreshesTheSlot) {
  EXPECT_TRUE(Hear(Sender(7, 3)));
  EXPECT_FALSE(Hear(Sender(7, 3)));
  m2kit::GameBeaconRecord next = Sender(7, 4);
  next.subject = 26;
  EXPECT_TRUE(Hear(next));
  // The count stays at 1 because a new serial from a known sender replaces that sender's entry
  // instead of adding one.
  EXPECT_EQ(QZ_NS::GameBeaconSys_GetReceiveCount(), 1u);
  const GameBeacon *logged = QZ_NS::GameBeaconSys_GetLog(0, nullptr);
  ASSERT_NE(logged, nullptr);
  EXPECT_EQ(logged->subject, 26);
  EXPECT_EQ(QZ_NS::GameBeaconSys_GetLog(1, nullptr), nullptr);
}

TEST_F(GameBeaconSys, TheThirtyFirstSenderOverwritesTheOldest) {
  // The log keeps 30 senders while the receive count runs on to 31. Recent indexes count from the
  // first record heard: 31 - 31 = 0 was sender 1 and is overwritten, 31 - 30 = 1 is sender 2, 31 -
  // 1 = 30 is sender 31, and 31 itself has not been heard yet.
  for (uint16_t id = 1; id <= 31; id++) ASSERT_TRUE(Hear(Sender(id)));
  const u32 n = QZ_NS::GameBeaconSys_GetReceiveCount();
  EXPECT_EQ(n, 31u);
  EXPECT_EQ(QZ_NS::GameBeaconSys_GetRecent(n - 31), nullptr);
  ASSERT_NE(QZ_NS::GameBeaconSys_GetRecent(n - 30), nullptr);
  EXPECT_EQ(QZ_NS::GameBeaconSys_GetRecent(n - 30)->trainerId, 2);
  EXPECT_EQ(QZ_NS::GameBeaconSys_GetRecent(n - 1)->trainerId, 31);
  EXPECT_EQ(QZ_NS::GameBeaconSys_GetRecent(n), nullptr);
  EXPECT_EQ(QZ_NS::GameBeaconSys_GetAge(1), 0xFFFFu);  // the first sender is gone
  // Sender 2, now the oldest, is still known: a repeat of its serial is dropped.
  EXPECT_FALSE(Hear(Sender(2)));
}

TEST_F(GameBeaconSys, ASevenCharacterNameReadsBackWhole) {
  m2kit::GameBeaconRecord r = Sender(9);
  r.name = {0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47};  // no terminator fits
  ASSERT_TRUE(Hear(r));
  QZ_NS::QJL_StrBuf *name = QZ_NS::QJL_StrBufCreate(16, 0);
  QZ_NS::GameBeacon_GetName(QZ_NS::GameBeaconSys_GetLog(0, nullptr), name);
  // With all seven places filled, the reader has to stop at the field's length, as no end mark is
  // there to stop it.
  EXPECT_EQ(QZ_NS::QJL_StrBufGetCharCount(name), 7u);
  QZ_NS::QJL_StrBufFree(name);
}

TEST_F(GameBeaconSys, RecordsThatFailTheirChecksAreDropped) {
  // A format row one past the checks: the record can't be read.
  u32 size = 0;
  auto *formats = (u8 *)PORT_AssetTestFind(QZ_GAME_CODE, "game_beacon_sTypeFormats", &size);
  ASSERT_NE(formats, nullptr);
  ASSERT_EQ(size, 120u);
  // The table is changed in place before any record is heard; the type 12 case below depends on
  // this entry. The size check above keeps byte 24 inside the table.
  formats[12 * 2] = QZ_NS::GAME_BEACON_FORMATS;
  struct Case {
    const char *what;
    m2kit::GameBeaconRecord r;
    bool logged;
  };
  std::vector<Case> cases;
  auto add = [&](const char *what, bool logged, auto change) {
    // Each case gets its own sender id, 100, 101 and so on. All of them carry serial 0, so with a
    // shared id a later case could be dropped as a repeat and not by the check it is meant to
    // reach.
    m2kit::GameBeaconRecord r = Sender((uint16_t)(100 + cases.size()));
    change(r);
    cases.push_back({what, r, logged});
  };
  add("a whole record", true, [](auto &) {});
  add("type 0", false, [](auto &r) { r.type = 0; });
  // 103 is the highest type accepted, so this case and the next sit on either side of the limit.
  add("type 104", false, [](auto &r) { r.type = 104; });
  add("type 103 of a good header", true, [](auto &r) { r.type = 103; });
  add("another edition's record", false, [](auto &r) { r.receiverMask = 255 & ~8 & ~4; });
  add("a format past the checks", false, [](auto &r) { r.type = 12; });
  add("species 0", false, [](auto &r) { r.subject = 0; });
  add("zone 615", false, [](auto &r) { r.zone = 615; });
  add("recent kind 6", false, [](auto &r) { r.recentKind = 6; });
  add("trainer news from a first edition", false, [](auto &r) {
    r.type = 6, r.version = 20, r.payload = {5, 0};
  });
  // The second payload byte is the round; 0 is refused here, while 3 passes in the next case.
  add("tournament win in round 0", false, [](auto &r) { r.type = 54, r.payload = {3, 0}; });
  add("tournament win in round 3", true, [](auto &r) { r.type = 56, r.payload = {3, 3}; });
  add("thanks to someone else", false, [](auto &r) {
    r.type = 24;
    // The payload starts at byte 52 of the record, so index 18 is the byte at 70.
    r.payload.assign(20, 0);
    r.payload[18] = 1;  // the addressee at 70
  });
  add("a gift without its check word", false, [](auto &r) { r.type = 25, r.payload = {25, 0}; });
  for (const Case &c : cases) EXPECT_EQ(Hear(c.r), c.logged ? TRUE : FALSE) << c.what;
}

// The broadcasts: news kept by priority, the header re-stamped each time, and
// a listener that logs the sender once.
TEST_F(GameBeaconSys, TheSecondNewsReplacesTheFirstByPriority) {
  QZ_NS::GameBeacon_BroadcastWildBattleStart(25);
  GameBeacon first = OnAir();
  EXPECT_EQ(first.type, 2);
  EXPECT_EQ(first.subject, 25);
  EXPECT_EQ(first.receiverMask, 255);
  EXPECT_EQ(first.recentValue, 25);
  QZ_NS::GameBeacon_BroadcastTrainerBattleStart(300);
  GameBeacon second = OnAir();
  EXPECT_EQ(second.type, 6);
  // 252 is 255 with bits 1 and 2 cleared, so trainer news leaves out two of the receivers that the
  // wild battle news addressed.
  EXPECT_EQ(second.receiverMask, 252);
  u16 trainer;
  std::memcpy(&trainer, second.payload, 2);
  EXPECT_EQ(trainer, 300);
  // The serial must change with the news, since listeners drop a serial they already hold from the
  // same sender.
  EXPECT_NE(QZ_NS::GameBeacon_GetSerial(&first), QZ_NS::GameBeacon_GetSerial(&second));
  // Lower news is dropped; trainer 814 is never told.
  QZ_NS::GameBeacon_BroadcastWildBattleStart(26);
  QZ_NS::GameBeacon_BroadcastTrainerBattleStart(814);
  const GameBeacon still = OnAir();
  // Comparing the whole record shows that refused news leaves the header alone too, serial
  // included.
  EXPECT_EQ(std::memcmp(&second, &still, sizeof second), 0);

  // Another machine hearing both records logs this sender once.
  first.trainerId = second.trainerId = 4321;
  EXPECT_TRUE(QZ_NS::GameBeaconSys_Receive(&first));
  EXPECT_TRUE(QZ_NS::GameBeaconSys_Receive(&second));
  // Both records now carry sender 4321 with different serials, so the second is accepted into the
  // first one's entry: one sender counted, with type 6 as its latest news.
  EXPECT_EQ(QZ_NS::GameBeaconSys_GetReceiveCount(), 1u);
  EXPECT_EQ(QZ_NS::GameBeaconSys_GetLog(0, nullptr)->type, 6);
}

TEST_F(GameBeaconSys, BroadcastsChooseTheirTypeFromTheirArguments) {
  struct Case {
    const char *what;
    // A plain function pointer takes only lambdas without captures, so each case writes its
    // arguments out as literals.
    void (*send)();
    u16 type;  // 0: nothing on air
  };
  const Case cases[] = {
      {"tournament win, round 3", [] { QZ_NS::GameBeacon_BroadcastTournamentWin(2, 3); }, 56},
      {"tournament win, round 2", [] { QZ_NS::GameBeacon_BroadcastTournamentWin(2, 2); }, 54},
      {"a special species met", [] { QZ_NS::GameBeacon_BroadcastWildBattleStart(480); }, 4},
      {"a thanked count off the milestones", [] { QZ_NS::GameBeacon_BroadcastThankedCount(7); }, 0},
      {"a thanked-count milestone", [] { QZ_NS::GameBeacon_BroadcastThankedCount(50); }, 22},
      {"mission kind 3", [] { QZ_NS::GameBeacon_BroadcastMission(3, 1); }, 0},
      {"trainer 814", [] { QZ_NS::GameBeacon_BroadcastTrainerBattleWin(814); }, 0},
  };
  for (const Case &c : cases) {
    // Clearing the type empties the slot, so news left by the case before can't outrank this one,
    // and a type still 0 afterwards means the call sent nothing.
    QZ_NS::GameBeaconSys_GetSendSlot()->beacon.type = 0;
    c.send();
    EXPECT_EQ(OnAir().type, c.type) << c.what;
  }
}

}  // namespace game_beacon_test
