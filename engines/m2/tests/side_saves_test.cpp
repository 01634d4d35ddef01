// The side features' save blocks: the mystery gift store, the battle
// subway, the traded creatures and trial house, and the communication hub.
#include <algorithm>
#include <filesystem>
#include <cstring>
#include <string>
#include <vector>

#include "m2_test.h"
#include "m2/fest_records.h"
#include "m2/gift_save.h"
#include "m2/key_data_save.h"
#include "m2/live_match.h"
#include "m2/memory_link.h"
#include "m2/musical_save.h"
#include "m2/pass_power.h"
#include "m2/game_data.h"
#include "m2/halox_save.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/random.h"
#include "m2/ruder_edazu_survey.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/subway_save.h"
#include "m2/survey_save.h"
#include "m2/traded_save.h"
#include "m2/vsk.h"
#include "os/os_system.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Heap number shared by the fixture's save control and by the stores, copies and string buffers
// that the cases allocate and free themselves.
constexpr HeapID kHeap = 7;

// Gives each case a newly created save, so block defaults can be checked without loading anything.
// The set-up order matters: heaps and the overlay manager come first, then the table area and
// backup system, and last the save control built on them. Cases fetch their block from save_ and
// work on it in place.
class SideSaves : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
    QJL_OvlManagerInit(0, 20, 4, 4);
    initTableArea(0);
    mainBackupSystemInit(kHeap, nullptr, nullptr);
    save_ = SaveControl_Create(kHeap);
  }
  void TearDown() override {
    // The save control goes before the base fixture is torn down, the reverse of the order in
    // which they were made.
    SaveControl_Free();
    M2Test::TearDown();
  }
  SaveControl *save_ = nullptr;
};

// ---------------------------------------------------------------- mystery gifts

u16 U16At(const u8 *p, u32 at) {
  u16 v;
  // Copies the two bytes instead of casting the pointer, so an odd offset is read without an
  // alignment problem.
  std::memcpy(&v, p + at, 2);
  return v;
}

// The store at rest: a key that is never 0 and the checksum of the plain bytes.
void ExpectScrambled(const u8 *store, u32 n) {
  // Reads the last four bytes as two words: the sum at n - 4 and the key at n - 2. For n = 100 the
  // content is bytes 0 to 95, the sum sits at 96 and the key at 98.
  EXPECT_NE(U16At(store, n - 2), 0u);
  // Unscrambles a copy, so the caller's store stays at rest and can go on being used after the
  // check.
  std::vector<u8> plain(store, store + n);
  UnscrambleWithSumKey(plain.data(), n);
  u32 sum = 0;
  for (u32 i = 0; i < n - 4; i++) sum += plain[i];
  // The sum is compared with the word in the scrambled store, so it must lie there in the clear.
  // It adds up in 32 bits and is cut to 16, which makes large stores wrap modulo 65536. After
  // unscrambling, the key word must read 0.
  EXPECT_EQ(U16At(store, n - 4), (u16)sum);
  EXPECT_EQ(U16At(plain.data(), n - 2), 0u);
}

// Builds a card whose bytes all carry the tag, so that a later look at byte 0 tells which card
// ended up in a slot. Byte 179 then takes the kind, which decides whether the slot counts as used,
// and byte 180 is cleared of the tag.
std::vector<u8> Card(u8 kind, u8 tag) {
  std::vector<u8> c(MYSTERY_GIFT_CARD_SIZE, tag);
  c[179] = kind;
  c[180] = 0;
  return c;
}

TEST_F(SideSaves, ANewGiftStoreIsEmptyAndScrambled) {
  EXPECT_EQ(MysteryGiftSaveData_GetSize(), 2708u);
  const u8 *block = (const u8 *)SaveControl_GetBlockPtr(save_, SAVE_BLOCK_MYSTERY_GIFT);
  // Checked straight in the save block, before a store object is opened: creating the save must
  // already leave the block scrambled with a valid sum.
  ExpectScrambled(block, MYSTERY_GIFT_MAIN_SIZE);
  MysteryGiftSave *g = mysteryGiftBlock(save_, 0, kHeap);
  EXPECT_EQ(MysteryGiftSave_GetKind(g), 1u);
  EXPECT_EQ(MysteryGiftSave_GetCardMax(g), 12u);
  EXPECT_FALSE(MysteryGiftSave_HasAnyCard(g));
  EXPECT_TRUE(MysteryGiftSave_HasFreeSlot(g));
  // The two ends of the id range: 2048 ids, one bit each, make 256 bytes.
  for (u32 id : {0u, 2047u}) EXPECT_FALSE(MysteryGiftSave_IsIdReceived(g, id));
  MysteryGiftSave_Free(g);
}

TEST_F(SideSaves, GiftCardsAddRemoveAndSwapInAScrambledStore) {
  MysteryGiftSave *g = mysteryGiftBlock(save_, 0, kHeap);
  // The three cards get kinds 1 to 3 and tags 10 to 12, so after card 0 is removed slot 0 must
  // show 11, slot 1 must show 12 and slot 2 must be free.
  for (u8 i = 0; i < 3; i++) EXPECT_TRUE(MysteryGiftSave_AddCard(g, Card(1 + i, 10 + i).data()));
  ExpectScrambled(g->store, MYSTERY_GIFT_MAIN_SIZE);
  // Removing card 0 moves the others down and frees the last used slot.
  MysteryGiftSave_RemoveCard(g, 0);
  std::vector<u8> out(MYSTERY_GIFT_CARD_SIZE);
  ASSERT_TRUE(MysteryGiftSave_GetCard(g, 0, out.data()));
  EXPECT_EQ(out[0], 11);
  ASSERT_TRUE(MysteryGiftSave_GetCard(g, 1, out.data()));
  EXPECT_EQ(out[0], 12);
  EXPECT_FALSE(MysteryGiftSave_IsSlotUsed(g, 2));
  EXPECT_FALSE(MysteryGiftSave_GetCard(g, 2, out.data()));
  // Index 12 is one past the twelve slots of this store, so the read fails just like the one from
  // the empty slot 2.
  EXPECT_FALSE(MysteryGiftSave_GetCard(g, 12, out.data()));
  // Swapping needs two used slots.
  MysteryGiftSave_SwapCards(g, 0, 1);
  MysteryGiftSave_GetCard(g, 0, out.data());
  EXPECT_EQ(out[0], 12);
  // Slot 2 is empty since the removal, so this swap is refused and slot 0 keeps tag 12 from the
  // swap before.
  MysteryGiftSave_SwapCards(g, 0, 2);
  MysteryGiftSave_GetCard(g, 0, out.data());
  EXPECT_EQ(out[0], 12);
  // A card kind outside 1-4 is a free slot.
  EXPECT_TRUE(MysteryGift_IsValidKind(4));
  EXPECT_FALSE(MysteryGift_IsValidKind(5));
  EXPECT_FALSE(MysteryGift_IsValidKind(0));
  // The delivered flag.
  EXPECT_FALSE(MysteryGiftSave_IsCardDelivered(g, 1));
  // Marks only the card in slot 1; the neighbour in slot 0 must stay undelivered. The store has to
  // be scrambled again after this write, which the check below confirms.
  MysteryGiftSave_SetCardDelivered(g, 1);
  EXPECT_TRUE(MysteryGiftSave_IsCardDelivered(g, 1));
  EXPECT_FALSE(MysteryGiftSave_IsCardDelivered(g, 0));
  ExpectScrambled(g->store, MYSTERY_GIFT_MAIN_SIZE);
  MysteryGiftSave_Free(g);
}

TEST_F(SideSaves, GiftIdsBeyond2047SetNothing) {
  MysteryGiftSave *g = mysteryGiftBlock(save_, 0, kHeap);
  MysteryGiftSave_SetIdReceived(g, 9);
  MysteryGiftSave_SetIdReceived(g, 2047);
  std::vector<u8> before(g->store, g->store + MYSTERY_GIFT_MAIN_SIZE);
  // Both snapshots are unscrambled before they are compared, because the scrambled bytes depend on
  // the key and could differ although the content is the same.
  mgDecryptData(before.data(), 1);
  MysteryGiftSave_SetIdReceived(g, 2048);
  std::vector<u8> after(g->store, g->store + MYSTERY_GIFT_MAIN_SIZE);
  mgDecryptData(after.data(), 1);
  // Leaves out the last four bytes, the sum and the key, so the comparison covers the content
  // alone.
  EXPECT_TRUE(std::equal(before.begin(), before.end() - 4, after.begin()));
  EXPECT_EQ(after[1], 0x02);  // id 9: bit 1 of byte 1
  // Id 2047 is the last one: 2047 / 8 = 255 with remainder 7, so bit 7 of byte 255.
  EXPECT_EQ(after[255], 0x80);
  EXPECT_TRUE(MysteryGiftSave_IsIdReceived(g, 9));
  EXPECT_FALSE(MysteryGiftSave_IsIdReceived(g, 8));
  EXPECT_FALSE(MysteryGiftSave_IsIdReceived(g, 2048));
  MysteryGiftSave_Free(g);
}

TEST_F(SideSaves, WithoutSaveDataTheOutsideStoreHoldsThreeCards) {
  // No save data: mode 1 uses the outside store (here it can't be read, so
  // an empty one of the same kind stands in).
  ASSERT_FALSE(SaveControl_IsDataAlreadyPresent(save_));
  MysteryGiftSave *g = mysteryGiftBlock(save_, 1, kHeap);
  EXPECT_EQ(MysteryGiftSave_GetKind(g), 0u);
  EXPECT_EQ(MysteryGiftSave_GetCardMax(g), 3u);
  for (u8 i = 0; i < 3; i++) EXPECT_TRUE(MysteryGiftSave_AddCard(g, Card(2, i).data()));
  // The fourth card finds no slot and is refused, with no older card pushed out. Removing card 1
  // frees exactly one slot, and the same card then goes in.
  EXPECT_FALSE(MysteryGiftSave_AddCard(g, Card(2, 9).data()));
  EXPECT_FALSE(MysteryGiftSave_HasFreeSlot(g));
  MysteryGiftSave_RemoveCard(g, 1);
  EXPECT_TRUE(MysteryGiftSave_AddCard(g, Card(2, 9).data()));
  ExpectScrambled(g->store, MYSTERY_GIFT_OUTSIDE_SIZE);
  MysteryGiftSave_StartSave(g, nullptr);
  // For the outside store the first step already answers 2, so no loop is needed here.
  EXPECT_EQ(MysteryGiftSave_SaveStep(g, nullptr), 2u);
  MysteryGiftSave_Free(g);
  // Every other mode keeps to block 34.
  g = mysteryGiftBlock(save_, 2, kHeap);
  EXPECT_EQ(MysteryGiftSave_GetKind(g), 1u);
  MysteryGiftSave_Free(g);
}

TEST_F(SideSaves, AReceivedGiftIsCheckedByItsCrc) {
  std::vector<u8> gift(MYSTERY_GIFT_RECV_SIZE);
  // The checksum covers the first 718 bytes and is stored right behind them, at 718 and 719. The
  // pattern i * 7 gives the data varied bytes.
  for (u32 i = 0; i < 718; i++) gift[i] = (u8)(i * 7);
  const u16 crc = getCRC16(gift.data(), 718);
  std::memcpy(&gift[718], &crc, 2);
  EXPECT_TRUE(MysteryGiftRecvData_CheckCRC(gift.data()));
  // One flipped bit is enough, since a 16-bit CRC detects every single-bit error.
  gift[100] ^= 1;
  EXPECT_FALSE(MysteryGiftRecvData_CheckCRC(gift.data()));
}

// ---------------------------------------------------------------- battle subway

TEST_F(SideSaves, SubwayPointsRoundsAndStages) {
  auto *score = (BSubwayScoreData *)SaveControl_GetBlockPtr(save_, 57);
  EXPECT_EQ(BSubwayScoreData_GetWifiRank(score), 1u);
  EXPECT_EQ(BSubwayScoreData_GetBattlePoints(score), 0u);
  for (u32 m = 0; m < BSUBWAY_MODES; m++) {
    EXPECT_EQ(BSubwayScoreData_GetStreak(score, m), 0u);
    EXPECT_FALSE(BSubwayScoreData_HasStage(score, m));
  }
  // 9998 + 5 would be 10003 and stops at 9999. Taking 9996 leaves 3, and taking 10 from 3 stops at
  // 0 instead of wrapping to a huge unsigned number.
  BSubwayScoreData_AddBattlePoints(score, 9998);
  BSubwayScoreData_AddBattlePoints(score, 5);
  EXPECT_EQ(BSubwayScoreData_GetBattlePoints(score), 9999u);
  BSubwayScoreData_SubBattlePoints(score, 9996);
  BSubwayScoreData_SubBattlePoints(score, 10);
  EXPECT_EQ(BSubwayScoreData_GetBattlePoints(score), 0u);

  // The best streak only rises: 7 is kept when 3 is offered afterwards.
  BSubwayScoreData_UpdateMaxStreak(score, 2, 7);
  BSubwayScoreData_UpdateMaxStreak(score, 2, 3);
  EXPECT_EQ(BSubwayScoreData_GetMaxStreak(score, 2), 7u);
  BSubwayScoreData_StartStage(score, 3);
  EXPECT_EQ(BSubwayScoreData_GetStage(score, 3), 0u);
  BSubwayScoreData_IncStage(score, 3);
  EXPECT_EQ(BSubwayScoreData_GetStage(score, 3), 1u);
  EXPECT_TRUE(BSubwayScoreData_HasStage(score, 3));
  BSubwayScoreData_SetStreak(score, 9, 5);  // no such mode
  EXPECT_EQ(BSubwayScoreData_GetStreak(score, 9), 0u);

  // The rank runs from 1 to 10. Twelve steps up from 1 would reach 13 and stop at 10; twelve steps
  // down stop at 1, not 0.
  for (int i = 0; i < 12; i++) BSubwayScoreData_IncWifiRank(score);
  EXPECT_EQ(BSubwayScoreData_GetWifiRank(score), 10u);
  for (int i = 0; i < 12; i++) BSubwayScoreData_DecWifiRank(score);
  EXPECT_EQ(BSubwayScoreData_GetWifiRank(score), 1u);

  // Flag 10 is the highest accepted here; 11 returns 0 and leaves the flag word at 0. The last
  // argument picks the action: 1 sets the flag, 2 clears it and 0 reads it.
  EXPECT_EQ(BSubwayScoreData_SetFlag(score, 11, 1), 0u);
  EXPECT_EQ(score->flags, 0u);
  BSubwayScoreData_SetFlag(score, 10, 1);
  EXPECT_EQ(BSubwayScoreData_SetFlag(score, 10, 0), 1u);
  BSubwayScoreData_SetFlag(score, 10, 2);
  EXPECT_EQ(BSubwayScoreData_SetFlag(score, 10, 0), 0u);

  // The loss counter: set on the first loss, counted up, cleared by event 2.
  EXPECT_EQ(BSubwayScoreData_SetWifiLoseCount(score, 3), 1u);
  EXPECT_EQ(BSubwayScoreData_SetWifiLoseCount(score, 3), 2u);
  EXPECT_EQ(BSubwayScoreData_SetWifiLoseCount(score, 1), 2u);
  EXPECT_EQ(BSubwayScoreData_SetWifiLoseCount(score, 2), 0u);
  EXPECT_EQ(score->flags & 1, 0u);

  BSubwayPlayData play;
  BSubwayPlayData_Init(&play);
  // The round is held at 255; a byte that wrapped would show 300 - 256 = 44.
  for (int i = 0; i < 300; i++) BSubwayPlayData_IncRound(&play);
  EXPECT_EQ(BSubwayPlayData_GetRound(&play), 255u);
  BSubwayPlayData_ResetRound(&play);
  EXPECT_EQ(BSubwayPlayData_GetRound(&play), 0u);
}

TEST_F(SideSaves, SubwayPlayItemsShareTheBitField) {
  BSubwayPlayData play;
  BSubwayPlayData_Init(&play);
  const u8 mode = 13, partner = 5, on = 1;
  BSubwayPlayData_SetData(&play, BSWPLAY_MODE, &mode);
  BSubwayPlayData_SetData(&play, BSWPLAY_PARTNER_INDEX, &partner);
  BSubwayPlayData_SetData(&play, BSWPLAY_WIFI_CHALLENGE, &on);
  BSubwayPlayData_SetSaveFlag(&play, TRUE);
  EXPECT_EQ(BSubwayPlayData_GetData(&play, BSWPLAY_MODE, nullptr), 13u);
  EXPECT_EQ(BSubwayPlayData_GetData(&play, BSWPLAY_PARTNER_INDEX, nullptr), 5u);
  EXPECT_EQ(BSubwayPlayData_GetData(&play, BSWPLAY_WIFI_CHALLENGE, nullptr), 1u);
  EXPECT_EQ(BSubwayPlayData_GetData(&play, BSWPLAY_PARTNER, nullptr), 0u);
  EXPECT_TRUE(BSubwayPlayData_GetSaveFlag(&play));
  // The mode takes the bits from 2 on, the partner index those from 6 on, and the two yes/no items
  // bits 1 and 10: 2 + 52 + 320 + 1024 = 1398. Comparing the whole word also proves that no setter
  // touched a neighbour's bits.
  EXPECT_EQ(play.bits, 1u << 1 | 13u << 2 | 5u << 6 | 1u << 10);
  const u8 members[4] = {3, 1, 4, 1};
  u8 got[4] = {};
  BSubwayPlayData_SetData(&play, BSWPLAY_MEMBERS, members);
  // The members come back through the buffer, so the return value is 0 and says nothing about
  // them. The other items are returned directly and take a null buffer.
  EXPECT_EQ(BSubwayPlayData_GetData(&play, BSWPLAY_MEMBERS, got), 0u);
  EXPECT_EQ(std::memcmp(got, members, 4), 0);
  EXPECT_EQ(BSubwayPlayData_GetData(&play, 12, got), 0u);
}

TEST_F(SideSaves, SubwayOnlineRecordAndScore) {
  BSubwayPlayData play;
  BSubwayPlayData_Init(&play);
  // Adds one fainted creature, 12 turns and 300 lost hit points to an empty record. The round
  // being played is not counted: round 3 gives 2 rounds in the score.
  BSubwayPlayData_AddWifiRecord(&play, 1, 12, 300);
  play.round = 3;
  BSubwayScoreData score;
  BSubwayScoreData_Init(&score);
  BSubwayScoreData_CalcWifiScore(&score, &play);
  EXPECT_EQ(BSubwayScoreData_GetWifiScore(&score), 2833u);
  EXPECT_EQ(BSubwayScoreData_GetWifiScoreRounds(&score), 2u);
  // The sums stop short of their caps: a sum at the cap is not stored.
  struct Case {
    u32 fainted, turns, hp;
    u32 addF, addT, addH;
    u32 wantF, wantT, wantH;
  } cases[] = {
      {250, 65000, 65000, 4, 534, 534, 254, 65534, 65534},
      {250, 65000, 65000, 5, 535, 535, 250, 65000, 65000},
  };
  for (const Case &c : cases) {
    // Each case writes its own starting sums, so the result of the case before doesn't matter. 250
    // + 4 = 254 and 65000 + 534 = 65534 are stored; one more of each reaches 255 and 65535, and
    // then the old sums stay as they are.
    play.wifiFainted = (u8)c.fainted;
    play.wifiTurns = (u16)c.turns;
    play.wifiHpLost = (u16)c.hp;
    BSubwayPlayData_AddWifiRecord(&play, c.addF, c.addT, c.addH);
    EXPECT_EQ(play.wifiFainted, c.wantF);
    EXPECT_EQ(play.wifiTurns, c.wantT);
    EXPECT_EQ(play.wifiHpLost, c.wantH);
  }
  // Many turns and lost hit points leave only the rounds.
  play.round = 2;
  play.wifiTurns = 100;
  play.wifiFainted = 0;
  play.wifiHpLost = 971;
  BSubwayScoreData_CalcWifiScore(&score, &play);
  EXPECT_EQ(BSubwayScoreData_GetWifiScore(&score), 1000u);
}

// Packs year, month and day into the top three bytes, so Date(26, 12, 18) is 0x1A0C1203. The low
// byte is the same for every date made here and so plays no part in the comparisons.
u32 Date(u32 y, u32 m, u32 d) { return y << 24 | m << 16 | d << 8 | 3; }

TEST_F(SideSaves, SubwayRoomFlagsHoldForOneDay) {
  auto *w = (BSubwayWifiData *)SaveControl_GetBlockPtr(save_, 58);
  // The highest pair, 10 and 200, is bit (10 - 1) * 200 + 199 = 1999. 1999 / 8 = 249 with
  // remainder 7, so it is 0x80 in byte 249. The pair 1 and 1 is bit 0 of byte 0.
  BSubwayWifiData_SetRoomFlag(w, 10, 200, Date(26, 12, 18));
  BSubwayWifiData_SetRoomFlag(w, 1, 1, Date(26, 12, 18));
  EXPECT_EQ(w->roomFlags[249], 0x80);
  EXPECT_TRUE(BSubwayWifiData_GetRoomFlag(w, 1, 1, Date(26, 12, 18)));
  EXPECT_FALSE(BSubwayWifiData_GetRoomFlag(w, 1, 2, Date(26, 12, 18)));
  // Out of range: nothing read, nothing cleared, nothing set.
  for (auto rr : {std::pair<u32, u32>{0, 1}, {1, 0}, {11, 1}, {1, 201}}) {
    // These calls carry later dates on purpose. A later date on a valid pair resets the flags, so
    // the unchanged stamp and byte 0 below show that the range is checked before the date.
    EXPECT_FALSE(BSubwayWifiData_GetRoomFlag(w, rr.first, rr.second, Date(26, 12, 19)));
    BSubwayWifiData_SetRoomFlag(w, rr.first, rr.second, Date(27, 1, 1));
  }
  EXPECT_EQ(w->date, Date(26, 12, 18));
  EXPECT_EQ(w->roomFlags[0], 0x01);
  // The next day's read clears every flag and the stamp.
  EXPECT_FALSE(BSubwayWifiData_GetRoomFlag(w, 1, 1, Date(26, 12, 19)));
  EXPECT_EQ(w->date, 0u);
  EXPECT_EQ(w->roomFlags[0], 0);
  EXPECT_EQ(w->roomFlags[249], 0);
}

TEST_F(SideSaves, SubwayDownloadsGiveTrainersAndLeaders) {
  auto *w = (BSubwayWifiData *)SaveControl_GetBlockPtr(save_, 58);
  std::vector<u8> trainers(BSUBWAY_WIFI_TRAINERS * BSUBWAY_TRAINER_SIZE);
  // The pattern repeats every 251 bytes, so neighbouring offsets hold different values and a field
  // copied from the wrong place shows up.
  for (u32 i = 0; i < trainers.size(); i++) trainers[i] = (u8)(i % 251);
  BSubwayWifiData_SetPlayers(w, trainers.data(), 4, 17);
  EXPECT_TRUE(BSubwayWifiData_HasPlayers(w));
  EXPECT_FALSE(BSubwayWifiData_HasLeaders(w));
  EXPECT_EQ(BSubwayWifiData_GetPlayerRank(w), 4u);
  EXPECT_EQ(BSubwayWifiData_GetPlayerRoom(w), 17u);
  std::vector<u8> rec(FACILITY_TRAINER_SIZE, 0xEE);
  // The trainer is laid out anew rather than copied whole: a fixed id 0xFFFF at 0, byte 213
  // widened to 16 bits at 4, the 16 bytes from 180 at 8, the 24 bytes from 214 at 24, and the
  // first 180 bytes at 48.
  BSubwayWifiData_GetTrainer(w, rec.data(), 2);
  const u8 *t = &trainers[2 * BSUBWAY_TRAINER_SIZE];
  u32 id;
  std::memcpy(&id, rec.data(), 4);
  EXPECT_EQ(id, 0xFFFFu);
  EXPECT_EQ(U16At(rec.data(), 4), t[213]);
  EXPECT_EQ(std::memcmp(&rec[8], t + 180, 16), 0);
  EXPECT_EQ(std::memcmp(&rec[24], t + 214, 24), 0);
  EXPECT_EQ(std::memcmp(&rec[48], t, 180), 0);
  std::vector<u8> untouched(rec);
  // Trainers are numbered 0 to 6; index 7 must leave the caller's buffer exactly as it was.
  BSubwayWifiData_GetTrainer(w, rec.data(), 7);  // beyond the seven
  EXPECT_EQ(rec, untouched);

  std::vector<u8> leaders(BSUBWAY_WIFI_LEADERS * BSUBWAY_LEADER_SIZE);
  // Leader 0 is marked through its byte 0 and leader 5 through its byte 1, and the rest stay zero.
  // Both count, so either byte makes an entry present, and the empty entries between them don't
  // end the count.
  leaders[0] = 1;
  leaders[5 * BSUBWAY_LEADER_SIZE + 1] = 1;
  // The id is stored low byte first at offset 20 of the leader, so these bytes read back as
  // 0x12345678.
  const u8 idBytes[4] = {0x78, 0x56, 0x34, 0x12};
  std::memcpy(&leaders[5 * BSUBWAY_LEADER_SIZE + 20], idBytes, 4);
  BSubwayWifiData_SetLeaders(w, leaders.data(), 9, 200);
  // Hands out a copy from the given heap; the caller owns it and frees it below.
  u8 *copy = (u8 *)BSubwayWifiData_AllocLeaders(w, kHeap);
  EXPECT_EQ(BSubwayWifiLeader_CountList(copy), 2u);
  EXPECT_EQ(BSubwayWifiLeader_GetID(copy + 5 * BSUBWAY_LEADER_SIZE), 0x12345678u);
  EXPECT_EQ(BSubwayWifiData_GetLeaderRank(w), 9u);
  EXPECT_EQ(BSubwayWifiData_GetLeaderRoom(w), 200u);
  QJL_HeapFree(copy);
}

// ---------------------------------------------------------------- traded creatures

class TradedCreatures : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    std::vector<std::vector<uint16_t>> names;
    for (u32 n = 0; n < 652; n++) {
      std::string s = n == 1 ? "Longspeciesname" : "S" + std::to_string(n);
      names.push_back(std::vector<uint16_t>(s.begin(), s.end()));
    }
    // The image is a member so that its bytes outlive SetUp, as the resident names are made over
    // them.
    image_ = romfix::MessageFile({names});
    g_QVLSpeciesNamesResident = QJL_MsgDataCreateFromHandle(image_.data(), 0);
  }
  void TearDown() override {
    // The names are global while the image dies with this fixture, so the pointer is cleared for
    // whatever runs next.
    g_QVLSpeciesNamesResident = nullptr;
    M2Test::TearDown();
  }
  romfix::Bytes image_;
};

TEST_F(TradedCreatures, ARecordRemembersTheCreatureAndItsRematchLevel) {
  TradedVoskelSave block;
  // Filled with a pattern first, so that a field Init forgot to clear would be noticed.
  std::memset(&block, 0xAA, sizeof block);
  TradedVoskelSave_Init(&block);
  EXPECT_EQ(TradedVoskelSave_GetSize(), 128u);
  EXPECT_FALSE(TradedVoskelSave_IsTraded(&block, 0));
  PartyVsk c;
  struct Case {
    u16 level;
    u32 battle;
  } cases[] = {{64, 65}, {65, 70}, {70, 75}, {95, 100}, {96, 100}, {99, 100}};
  for (const Case &k : cases) {
    VoskParty_CreateVsk(&c, 1, k.level, 0x0000BEEF, 0, 0x12345678);
    // Every pass overwrites record 1, so the checks after the loop see the last creature, the one
    // of level 99.
    SetTradedVoskelData(&block, 1, &c);
    EXPECT_EQ(TradedVoskelSave_GetBattleLevel(&block, 1), k.battle) << k.level;
  }
  EXPECT_TRUE(TradedVoskelSave_IsTraded(&block, 1));
  EXPECT_FALSE(TradedVoskelSave_IsTraded(&block, 0));
  EXPECT_EQ(TradedVoskelSave_GetPersonality(&block, 1), 0x12345678u);
  EXPECT_EQ(TradedVoskelSave_GetId(&block, 1), 0x0000BEEFu);
  // Without its hidden ability it reports none.
  EXPECT_FALSE(TradedVoskelSave_HasAbility(&block, 1));
  EXPECT_EQ(TradedVoskelSave_GetAbility(&block, 1), -1);
  // Not nicknamed: the species' name, cut to ten characters and the end.
  const u16 *name = TradedVoskelSave_GetNickname(&block, 1);
  EXPECT_EQ(name[0], 'L');
  EXPECT_EQ(name[9], 'e');
  EXPECT_EQ(name[10], CHAR_EOM);
  // A record index past the four stores nothing.
  TradedVoskelSave copy = block;
  // Compares the whole block with a copy, so a write behind the fourth record would be seen and
  // not just a change in the records.
  SetTradedVoskelData(&block, 4, &c);
  EXPECT_EQ(std::memcmp(&copy, &block, sizeof block), 0);
  EXPECT_EQ(TradedVoskelSave_GetSpecies(0), 546u);
  EXPECT_EQ(TradedVoskelSave_GetSpecies(3), 450u);
  EXPECT_EQ(TradedVoskelSave_GetSpecies(4), 504u);
}

TEST_F(SideSaves, TheTrialHouseBlockIsBlock63) {
  EXPECT_EQ(QuirrowSave_GetSize(), 168u);
  // Compares the addresses: the getter must return the block inside the save, not a copy.
  EXPECT_EQ(QuirrowSave_Get(save_), SaveControl_GetBlockPtr(save_, 63));
}

// ---------------------------------------------------------------- communication hub

TEST_F(SideSaves, ANewHubIsOffWithItsDefaults) {
  EXPECT_EQ(HaloxSave_GetSize(), 146u);
  EXPECT_EQ(HaloxSettings_GetSize(), 52u);
  HaloxSettings *s = HaloxSettings_GetFromSave(save_);
  EXPECT_FALSE(HaloxSettings_IsOn(s));
  EXPECT_FALSE(HaloxSettings_GetWasOn(s));
  EXPECT_EQ(HaloxSettings_GetColor(s, 0), 12u);
  EXPECT_EQ(HaloxSettings_GetColor(s, 1), 21u);
  EXPECT_EQ(HaloxSettings_GetColor(s, 2), 9u);
  EXPECT_EQ(HaloxSettings_GetColor(s, 3), 0u);
  for (u32 p = 0; p < 6; p++) EXPECT_EQ(HaloxSettings_GetPanel(s, p), 0u);
  EXPECT_EQ(HaloxSettings_GetSkin(s), 0u);
  EXPECT_FALSE(HaloxSettings_GetSkinValid(s));
  const HaloxSave *h = getHaloxDataBlkAddress(save_);
  EXPECT_EQ(h->shortcuts[0], 0xFF);
  // The greeting first, then the four presets.
  const u16 greeting[4] = {0, 1, 1423, 0xFFFF};
  EXPECT_EQ(std::memcmp(h->phrases[0], greeting, 8), 0);
  // Phrase 0 is the greeting, so the last of the four presets is phrase 4. Each comparison covers
  // four 16-bit words, the closing 0xFFFF included.
  const u16 preset3[4] = {2, 13, 1395, 0xFFFF};
  EXPECT_EQ(std::memcmp(h->phrases[4], preset3, 8), 0);
}

TEST_F(SideSaves, TheHubsDefaultNameComesFromTheTexts) {
  // The default name is read from the text archives, so the creature data and this archive have to
  // be in place before HaloxName_Init runs.
  StartWithCreatureData();
  UseKitArchive("a/0/0/3");
  u16 name[HALOX_NAME_SLOTS];
  std::memset(name, 0xAA, sizeof name);
  HaloxName_Init(name);
  const std::string want = "Lakeside";
  for (u32 i = 0; i < want.size(); i++) EXPECT_EQ(name[i], (u16)want[i]);
  // The name is exactly eight characters long, as many as a name keeps, so the terminator falls in
  // slot 8.
  EXPECT_EQ(name[8], CHAR_EOM);
}

TEST_F(SideSaves, HubSettersRefuseValuesOutOfRange) {
  HaloxSettings *s = HaloxSettings_GetFromSave(save_);
  // A panel takes values 0 to 5 and there are panels 0 to 5, so value 6 and panel 6 are both one
  // too far. The zero in unused[0] shows that none of these three calls wrote there.
  HaloxSettings_SetPanel(s, 2, 6);
  HaloxSettings_SetPanel(s, 6, 1);
  HaloxSettings_SetColor(s, 3, 99);
  EXPECT_EQ(HaloxSettings_GetPanel(s, 2), 0u);
  EXPECT_EQ(HaloxSettings_GetPanel(s, 6), 0u);
  EXPECT_EQ(s->unused[0], 0u);
  HaloxSettings_SetPanel(s, 5, 5);
  EXPECT_EQ(HaloxSettings_GetPanel(s, 5), 5u);
  HaloxSettings_SetSkinCrc(s, 0xBEEF);
  // Reads the value back through the whole hub block, which proves that the settings pointer leads
  // into the same save data.
  EXPECT_EQ(getHaloxDataBlkAddress(save_)->settings.skinCrc, 0xBEEFu);
  // A name of 12 characters keeps 8 and the terminator.
  QJL_StrBuf *text = QJL_StrBufCreate(16, kHeap);
  for (char ch : std::string("ABCDEFGHIJKL")) QJL_StrBufAppend(text, (u16)ch);
  u16 *name = HaloxName_GetFromSave(save_);
  HaloxName_Set(name, text);
  EXPECT_EQ(name[7], 'H');
  EXPECT_EQ(name[8], CHAR_EOM);
  QJL_StrBufFree(text);
}

TEST_F(SideSaves, AHubPictureCountsOnlyByItsMarkBytes) {
  std::vector<u8> pic(HALOX_PICTURE_SIZE, 0);
  EXPECT_FALSE(HaloxPictureSave_IsValid(pic.data()));
  // Bytes 8159 and 8192 lie just outside the mark bytes on either side, and byte 0 belongs to the
  // picture itself. All three are set and still don't count; 8191, the last mark byte, is enough
  // on its own.
  pic[8159] = 1;
  pic[8192] = 1;
  pic[0] = 1;
  EXPECT_FALSE(HaloxPictureSave_IsValid(pic.data()));
  pic[8191] = 1;
  EXPECT_TRUE(HaloxPictureSave_IsValid(pic.data()));
}

// ---------------------------------------------------------------- live matches

TEST_F(SideSaves, LiveMatchCountersSaturateAndOpponentsWrap) {
  LiveMatchData r;
  std::memset(&r, 0xAA, sizeof r);
  LiveMatchData_Init(&r);
  u8 own[6];
  OS_GetMacAddress(own);
  EXPECT_EQ(std::memcmp(r.mac, own, 6), 0);
  const u8 first[6] = {1, 0, 0, 0, 0, 0};
  EXPECT_FALSE(LiveMatchData_HasOpponent(&r, first));
  // A counter at 0 stays there when 1 is taken away, instead of wrapping round.
  LiveMatchData_AddCount(&r, 1, -1);
  EXPECT_EQ(LiveMatchData_GetCount(&r, 1), 0u);
  // Twelve matches: the 11th and 12th take slots 0 and 1.
  for (u8 m = 1; m <= 12; m++) {
    const u8 mac[6] = {m, 0, 0, 0, 0, 0};
    // The running count serves as the slot number and grows without bound up to its cap; the
    // setters bring it into the ten slots. Match 11 has count 10 and lands in slot 0, over match
    // 1; match 12 has count 11 and lands in slot 1.
    const u32 slot = LiveMatchData_GetCount(&r, 0);
    LiveMatchData_SetOpponentMacAddress(&r, slot, mac);
    LiveMatchData_SetOpponentParam(&r, slot, 1, m);
    LiveMatchData_AddCount(&r, 0, 1);
  }
  // Match 1 was overwritten by match 11, so its address is no longer found, while match 3 in slot
  // 2 is still there.
  EXPECT_FALSE(LiveMatchData_HasOpponent(&r, first));
  for (u8 m : {3, 11, 12}) {
    const u8 mac[6] = {m, 0, 0, 0, 0, 0};
    EXPECT_TRUE(LiveMatchData_HasOpponent(&r, mac)) << (int)m;
  }
  u8 got[6];
  // The getter reduces its index in the same way as the setters: 11 becomes slot 1, which holds
  // match 12.
  getOpponentMacAddress(&r, 11, got);
  EXPECT_EQ(got[0], 12);
  EXPECT_EQ(r.opponents[1].params[1], 12);
  // A saturated counter writes every further opponent into slot 5.
  LiveMatchData_AddCount(&r, 0, 300);
  EXPECT_EQ(LiveMatchData_GetCount(&r, 0), 255u);
  LiveMatchData_AddCount(&r, 0, 1);
  EXPECT_EQ(LiveMatchData_GetCount(&r, 0), 255u);
  const u8 late[6] = {99, 0, 0, 0, 0, 0};
  // 255 % 10 = 5. The count no longer moves, so the slot doesn't either.
  LiveMatchData_SetOpponentMacAddress(&r, LiveMatchData_GetCount(&r, 0), late);
  EXPECT_EQ(r.opponents[5].mac[0], 99);
}

// ---------------------------------------------------------------- festival records

TEST_F(SideSaves, FestivalRecordsKeepTheirCaps) {
  FestRecords *f = FestRecords_GetFromSave(save_);
  EXPECT_EQ(FestRecords_GetSize(), 252u);
  for (u32 id = 0; id < FEST_RECORD_MISSIONS; id++) EXPECT_TRUE(FestRecords_IsMissionNew(f, id));
  EXPECT_FALSE(FestRecords_IsMissionNew(f, 55));
  FestRecords_ClearMissionNew(f, 3);
  EXPECT_FALSE(FestRecords_IsMissionNew(f, 3));

  // A count above 9999 is refused, not cut down to it. The result tells whether the record
  // changed, so offering 9999 a second time answers false.
  EXPECT_FALSE(FestRecords_UpdateMissionCount(f, 3, 10000));
  EXPECT_TRUE(FestRecords_UpdateMissionCount(f, 3, 9999));
  EXPECT_FALSE(FestRecords_UpdateMissionCount(f, 3, 9999));
  EXPECT_TRUE(FestRecords_UpdateMissionBest(f, 3, 40));
  EXPECT_FALSE(FestRecords_UpdateMissionBest(f, 55, 40));
  EXPECT_EQ(FestRecords_GetMissionCount(f, 3), 9999u);
  EXPECT_EQ(FestRecords_GetMissionBest(f, 3), 40u);
  // 3 + 256 = 259 is cut to a byte and becomes mission 3 again, whereas 55 stays 55, lies past the
  // missions and reads 0.
  EXPECT_EQ(FestRecords_GetMissionCount(f, 3 + 256), 9999u);  // the id is a byte
  EXPECT_EQ(FestRecords_GetMissionCount(f, 55), 0u);

  // Level 4 is out of range and ignored. Level 2 is taken, and the lower 1 after it doesn't bring
  // the record down.
  FestRecords_UpdateMissionLevel(f, 3, 4);
  EXPECT_EQ(FestRecords_GetMissionLevel(f, 3), 0u);
  FestRecords_UpdateMissionLevel(f, 3, 2);
  FestRecords_UpdateMissionLevel(f, 3, 1);
  EXPECT_EQ(FestRecords_GetMissionLevel(f, 3), 2u);
  // The fields of one word stay apart.
  EXPECT_EQ(FestRecords_GetMissionCount(f, 3), 9999u);
  EXPECT_EQ(FestRecords_GetMissionBest(f, 3), 40u);
  EXPECT_FALSE(FestRecords_IsMissionNew(f, 3));

  f->hosted = 9998;
  EXPECT_EQ(FestRecords_AddHosted(f), 9999u);
  EXPECT_EQ(FestRecords_AddHosted(f), 9999u);
  EXPECT_EQ(FestRecords_AddJoined(f), 1u);
  // 101 participants are beyond the cap and leave the record at 0; 100 is accepted, and 60 is no
  // improvement on it.
  FestRecords_UpdateMostParticipants(f, 101);
  EXPECT_EQ(FestRecords_GetMostParticipants(f), 0u);
  FestRecords_UpdateMostParticipants(f, 100);
  FestRecords_UpdateMostParticipants(f, 60);
  EXPECT_EQ(FestRecords_GetMostParticipants(f), 100u);
  // 99 is the most that is stored: 100 is ignored and the 99 before it stays. Index 2 has no place
  // of its own and reads 0.
  FestRecords_SetLevelPoints(f, 1, 99);
  FestRecords_SetLevelPoints(f, 1, 100);
  FestRecords_SetLevelPoints(f, 2, 5);
  EXPECT_EQ(FestRecords_GetLevelPoints(f, 1), 99u);
  EXPECT_EQ(FestRecords_GetLevelPoints(f, 2), 0u);
}

// ---------------------------------------------------------------- keys and the tower

TEST_F(SideSaves, AFreshKeySaveHoldsNoKey) {
  KeyInfo *k = getKeyInfoSaveBlk(save_);
  // The key information is a part of the key data block, so both ways of reaching it must give the
  // same address.
  EXPECT_EQ(k, KeyDataSave_GetKeyInfo(getKeyDataBlkAddress(save_)));
  EXPECT_EQ(GetGameDifficulty(k), 1u);
  EXPECT_EQ(KeyInfo_GetCityKey(k), 0u);
  EXPECT_EQ(KeyInfo_GetChamberKey(k), 0u);
  for (u32 i = 0; i < KEY_COUNT; i++) {
    EXPECT_FALSE(KeyInfo_IsKeyUnlocked(k, i));
    EXPECT_FALSE(keyEnabler(k, i));
  }
}

TEST_F(SideSaves, KeyWordsCountOnlyUnderTheirOwnMask) {
  // Every setting is written as a word that means something only together with the mask of the
  // same KeyInfo. Reading it under another mask must fall back to the default, not give a random
  // value.
  KeyInfo k;
  KeyInfoSave_Init(&k);
  KeyInfo_UnlockKey(&k, 2);
  KeyInfo_EnableKey(&k, 2);
  SetGameDifficulty(&k, 2);
  KeyInfo_SetCityKey(&k, 1);
  KeyInfo_SetChamberKey(&k, 2);
  EXPECT_TRUE(KeyInfo_IsKeyUnlocked(&k, 2));
  EXPECT_FALSE(KeyInfo_IsKeyUnlocked(&k, 1));
  EXPECT_TRUE(keyEnabler(&k, 2));
  EXPECT_FALSE(keyEnabler(&k, 3));
  EXPECT_EQ(GetGameDifficulty(&k), 2u);
  EXPECT_EQ(KeyInfo_GetCityKey(&k), 1u);
  EXPECT_EQ(KeyInfo_GetChamberKey(&k), 2u);
  // The words under another save's mask mean nothing.
  KeyInfo other;
  KeyInfoSave_Init(&other);
  // The next checks prove nothing if both masks happen to be equal, so the case stops here then.
  ASSERT_NE(other.mask, k.mask);
  // Copies just the 13 words, 52 bytes, and leaves the other save its own mask. All of them then
  // read as defaults: locked, not enabled, difficulty 1 and keys 0.
  std::memcpy(&other, &k, 13 * 4);
  EXPECT_FALSE(KeyInfo_IsKeyUnlocked(&other, 2));
  EXPECT_FALSE(keyEnabler(&other, 2));
  EXPECT_EQ(GetGameDifficulty(&other), 1u);
  EXPECT_EQ(KeyInfo_GetCityKey(&other), 0u);
  EXPECT_EQ(KeyInfo_GetChamberKey(&other), 0u);
  // The proper way to copy: after it the words are valid in the target too, and the city key reads
  // 1 again.
  KeyInfoSave_Copy(&other, &k);
  EXPECT_EQ(KeyInfo_GetCityKey(&other), 1u);

  KeySystemData sys;
  std::memset(&sys, 0xAA, sizeof sys);
  KeySystemData_Init(&sys);
  EXPECT_EQ(KeySystemData_GetMemoryLink(&sys), (const void *)sys.memoryLink);
  EXPECT_EQ(sys.memoryLink[0], 0);
  EXPECT_EQ(GetGameDifficulty(KeySystemData_GetKeyInfo(&sys)), 1u);
}

TEST_F(SideSaves, TheTowerRunAndItsAreas) {
  KeyDataSave *b = getKeyDataBlkAddress(save_);
  KeyDataSave_SetSeed(b, 77);
  KeyDataSave_SetMoney(b, 5000);
  KeyDataSave_SetProgress(b, 3, 1);
  KeyDataSave_SetProgress(b, 4, 0);
  for (u32 w = 0; w < 5; w++)
    for (u32 bit = 0; bit < 32; bit++) KeyDataSave_SetTrainerDefeated(b, w, bit, TRUE);
  // Five words of 32 bits each, all set: 160 trainers.
  EXPECT_EQ(KeyDataSave_CountDefeatedTrainers(b), 160u);
  KeyDataSave_SetTrainerDefeated(b, 5, 0, TRUE);  // no such slot
  // The flag number wraps within 32 flags, so 33 sets flag 1.
  KeyDataSave_SetFlag(b, 33, TRUE);
  EXPECT_TRUE(KeyDataSave_IsFlagSet(b, 1));
  KeyDataSave_SetInChallenge(b, 1);
  KeyDataSave_SetRoom(b, 2);
  // An area spans five floors, so floor 5 is the first floor of area 1 and floor 4 the last of
  // area 0. Areas stop at 9, which begins at floor 45; floor 200 is therefore area 9, floor 200 -
  // 45 = 155.
  KeyDataSave_SetFloor(b, 5);
  EXPECT_EQ(KeyDataSave_GetArea(b), 1u);
  EXPECT_EQ(KeyDataSave_GetFloorInArea(b), 0u);
  KeyDataSave_SetFloor(b, 4);
  EXPECT_EQ(KeyDataSave_GetArea(b), 0u);
  EXPECT_EQ(KeyDataSave_GetFloorInArea(b), 4u);
  KeyDataSave_SetFloor(b, 200);
  EXPECT_EQ(KeyDataSave_GetArea(b), 9u);
  EXPECT_EQ(KeyDataSave_GetFloorInArea(b), 155u);
  EXPECT_EQ(KeyDataSave_GetAreaFirstFloor(9), 45u);

  // Ends one run: the defeated trainers, flags, challenge mark and room are cleared, while the
  // seed, money and progress outlast it.
  KeyDataSave_ClearRun(b);
  EXPECT_EQ(KeyDataSave_CountDefeatedTrainers(b), 0u);
  EXPECT_FALSE(KeyDataSave_IsFlagSet(b, 1));
  EXPECT_FALSE(KeyDataSave_IsInChallenge(b));
  EXPECT_EQ(KeyDataSave_GetRoom(b), 0u);
  EXPECT_EQ(KeyDataSave_GetSeed(b), 77u);
  EXPECT_EQ(KeyDataSave_GetMoney(b), 5000u);
  EXPECT_EQ(KeyDataSave_GetProgress(b, 1), 3u);
  EXPECT_EQ(KeyDataSave_GetProgress(b, 0), 4u);
}

// ---------------------------------------------------------------- musical

TEST_F(SideSaves, ANewMusicalBlockOwnsFifteenNewProps) {
  MusicalSave *m = getAddressOfMusicalDataInfo(save_);
  EXPECT_EQ(MusicalSave_GetSize(), 676u);
  EXPECT_EQ(MusicalSave_CountProps(m), 15u);
  EXPECT_FALSE(MusicalSave_HasAllProps(m));
  for (u32 p : {48u, 76u, 0u}) {
    EXPECT_TRUE(MusicalSave_HasProp(m, p));
    EXPECT_TRUE(MusicalSave_IsPropNew(m, p));
  }
  EXPECT_FALSE(MusicalSave_HasProp(m, 2));
  EXPECT_EQ(MusicalSave_GetEquips(m)[7 * 6], 10);
  EXPECT_EQ(MusicalSave_GetAudienceGift(m, 9)[0], 4);
  EXPECT_FALSE(MusicalSave_HasShot(m));
  EXPECT_FALSE(MusicalSave_HasDistProgram(m));

  std::vector<u8> before((u8 *)m, (u8 *)m + sizeof *m);
  // Props are numbered 0 to 99. Adding 100 must not change a single byte, so the whole block is
  // compared.
  MusicalSave_AddProp(m, 100);
  EXPECT_EQ(std::memcmp(before.data(), m, sizeof *m), 0);
  MusicalSave_ClearNewProps(m);
  EXPECT_FALSE(MusicalSave_IsPropNew(m, 48));
  for (u32 p = 0; p < 100; p++) MusicalSave_AddProp(m, p);
  EXPECT_TRUE(MusicalSave_HasAllProps(m));

  // 0xFFF0 + 0x20 = 0x10010 doesn't fit in 16 bits; it stops at 0xFFFF, where a wrapped sum would
  // read 0x10. The show count behaves the same at its second step.
  m->totalPoints = 0xFFF0;
  MusicalSave_AddTotalPoints(m, 0x20);
  EXPECT_EQ(MusicalSave_GetTotalPoints(m), 0xFFFFu);
  m->shows = 0xFFFE;
  MusicalSave_IncShowCount(m);
  MusicalSave_IncShowCount(m);
  EXPECT_EQ(MusicalSave_GetShowCount(m), 0xFFFFu);
}

// Like SideSaves but with the creature data loaded and heap 0 throughout, because these cases also
// build a whole GameData. They create and free it themselves, before the save control goes.
class Musical : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
  }
  void TearDown() override {
    SaveControl_Free();
    M2Test::TearDown();
  }
  // Drives a write to its end and returns how many steps it took, or 0 if it hasn't finished after
  // 9999. The cases use the number: 1 means that nothing had to be written.
  static u32 Store(GameData *gd, const romfix::Bytes &program) {
    MusicalDistWork *w = MusicalDist_StartWrite(gd, program.data(), (u32)program.size(), 0);
    for (u32 n = 1; n < 10000; n++)
      if (MusicalDist_WriteStep(w)) return n;
    return 0;
  }
  SaveControl *save_;
};

TEST_F(Musical, AReceivedProgramIsStoredWithItsTitleCut) {
  // Forty characters with a mark at index 35. A stored title keeps 36, so the mark is the last one
  // left and the terminator follows at index 36.
  std::string title(40, 'T');
  title[35] = 'E';
  const romfix::Bytes program = romfix::Varc({romfix::Bytes(8, 1), romfix::MessageFile({{std::vector<uint16_t>(title.begin(), title.end())}})});
  GameData *gd = GameData_Create(0);
  EXPECT_GT(Store(gd, program), 1u);
  const MusicalSave *m = getAddressOfMusicalDataInfo(save_);
  EXPECT_TRUE(MusicalSave_HasDistProgram(m));
  EXPECT_EQ(MusicalSave_GetName(m)[35], 'E');
  EXPECT_EQ(MusicalSave_GetName(m)[36], CHAR_EOM);
  GameData_Free(gd);
  // After a reload the program comes back from its image.
  SaveControl_Free();
  save_ = SaveControl_Create(0);
  gd = GameData_Create(0);
  MusicalDistWork *w = MusicalDist_Load(gd, 0);
  EXPECT_TRUE(w->loaded);
  ASSERT_EQ(MusicalDist_GetDataSize(w), program.size());
  EXPECT_EQ(std::memcmp(MusicalDist_GetData(w), program.data(), program.size()), 0);
  MusicalDist_Free(w);
  GameData_Free(gd);
}

TEST_F(Musical, ABrokenOrOversizedProgramStoresNoTitleOrNothing) {
  GameData *gd = GameData_Create(0);
  // A title file whose language block lies past its end reads empty.
  romfix::Bytes bad = romfix::MessageFile({{std::vector<uint16_t>{'A', 'B'}}});
  // With bytes 12 and 13 the offset becomes at least 0xFFF0 = 65520, far beyond a file that holds
  // one text of two letters.
  bad[12] = 0xF0;
  bad[13] = 0xFF;
  Store(gd, romfix::Varc({romfix::Bytes(4, 0), bad}));
  const MusicalSave *m = getAddressOfMusicalDataInfo(save_);
  // The program still counts as stored; the unreadable title only leaves the name empty.
  EXPECT_TRUE(MusicalSave_HasDistProgram(m));
  EXPECT_EQ(MusicalSave_GetName(m)[0], CHAR_EOM);
  // Too large for the image: nothing is written.
  getAddressOfMusicalDataInfo(save_)->hasDistProgram = 0;
  // A program as large as the whole image is already too big, and the write ends on its first
  // step.
  EXPECT_EQ(Store(gd, romfix::Bytes(MUSICAL_DIST_SIZE, 7)), 1u);
  EXPECT_FALSE(MusicalSave_HasDistProgram(m));
  GameData_Free(gd);
}

// ---------------------------------------------------------------- ruder edazu survey

RuderEdazuVisitor Visitor(u32 id, u8 country) {
  RuderEdazuVisitor v;
  std::memset(&v, 0, sizeof v);
  v.info.id = id;
  v.info.country = country;
  return v;
}

// Lists the ids in the stored order, oldest first, which is the order the cases below depend on.
std::vector<u32> Ids(RuderEdazuSurvey *s) {
  std::vector<u32> ids;
  for (u32 i = 0; i < RuderEdazu_CountVisitors(s); i++) ids.push_back(RuderEdazu_GetVisitor(s, i)->info.id);
  return ids;
}

TEST_F(SideSaves, SurveyVisitorsKeepTheNewestWithFivePerCountry) {
  RuderEdazuSurvey *s = getRuderEdazu_SurveySaveBlkAddrress(save_);
  EXPECT_EQ(RuderEdazu_GetSurveySaveSize(), 4920u);
  EXPECT_EQ(RuderEdazu_CountVisitors(s), 0u);
  const RuderEdazuVisitor none = Visitor(1, 0);
  // Country 0 is no country: the trade is refused with 0 and no visitor is stored. A new visitor
  // gives 2, and one already known gives 1.
  EXPECT_EQ(RuderEdazuSurvey_RegisterTrade(s, &none), 0u);
  EXPECT_EQ(RuderEdazu_CountVisitors(s), 0u);
  // Twenty of twenty countries, then a 21st drops the oldest.
  for (u32 i = 1; i <= 20; i++) {
    const RuderEdazuVisitor v = Visitor(i, (u8)i);
    EXPECT_EQ(RuderEdazuSurvey_RegisterTrade(s, &v), 2u);
  }
  EXPECT_EQ(RuderEdazu_GetCountryCount(s), 20u);
  const RuderEdazuVisitor v21 = Visitor(21, 21);
  RuderEdazuSurvey_RegisterTrade(s, &v21);
  std::vector<u32> ids = Ids(s);
  ASSERT_EQ(ids.size(), 20u);
  EXPECT_EQ(ids.front(), 2u);
  EXPECT_EQ(ids.back(), 21u);
  // The same trainer again moves to the end and keeps its mark.
  RuderEdazu_SetVisitorParam(s, 0, 5, 1);
  const RuderEdazuVisitor again = Visitor(2, 2);
  EXPECT_EQ(RuderEdazuSurvey_RegisterTrade(s, &again), 1u);
  EXPECT_EQ(Ids(s).back(), 2u);
  EXPECT_EQ(RuderEdazu_GetVisitorParam(s, 19, 5), 1u);
  EXPECT_EQ(RuderEdazu_GetVisitorParam(s, 19, 6), 1u);
  // Counts the countries met so far, not those of the twenty visitors held: dropping id 1 took
  // nothing away, and the return of id 2 added nothing.
  EXPECT_EQ(RuderEdazu_GetCountryCount(s), 21u);

  // A sixth visitor of one country replaces that country's first.
  RuderEdazu_InitSurveySave(s);
  const RuderEdazuVisitor other = Visitor(100, 9);
  RuderEdazuSurvey_RegisterTrade(s, &other);
  for (u32 i = 1; i <= 6; i++) {
    const RuderEdazuVisitor v = Visitor(i, 50);
    RuderEdazuSurvey_RegisterTrade(s, &v);
  }
  // The sixth visitor of country 50 pushes out id 1 although the list still has room, and id 100
  // of country 9 stays, even though it is the oldest entry of all.
  EXPECT_EQ(Ids(s), (std::vector<u32>{100, 2, 3, 4, 5, 6}));
  EXPECT_EQ(RuderEdazuVisitors_CountCountry(s->visitors, 50), 5u);
  EXPECT_EQ(RuderEdazu_GetCountryCount(s), 2u);
  EXPECT_FALSE(s->visitors[6].bits & 0x10);

  // Parameters: only 4 (0-4), 5 and 6 are written.
  RuderEdazu_SetVisitorParam(s, 1, 4, 5);
  EXPECT_EQ(RuderEdazu_GetVisitorParam(s, 1, 4), 0u);
  RuderEdazu_SetVisitorParam(s, 1, 4, 4);
  RuderEdazu_SetVisitorParam(s, 1, 0, 77);
  RuderEdazu_SetVisitorParam(s, 20, 4, 1);
  EXPECT_EQ(RuderEdazu_GetVisitorParam(s, 1, 4), 4u);
  EXPECT_EQ(RuderEdazu_GetVisitorParam(s, 1, 0), 0u);
  EXPECT_EQ(RuderEdazu_GetVisitor(s, 20), nullptr);
}

TEST_F(SideSaves, SurveyRegionsAndCountries) {
  RuderEdazuSurvey *s = getRuderEdazu_SurveySaveBlkAddrress(save_);
  std::vector<u8> before((u8 *)s, (u8 *)s + sizeof *s);
  // Country 0 and region 64 lie outside the table, so neither call may change a byte.
  RuderEdazu_SetRegionState(s, 0, 5, 1);
  RuderEdazu_SetRegionState(s, 3, 64, 1);
  EXPECT_EQ(std::memcmp(before.data(), s, sizeof *s), 0);
  // A region of country 105 alone doesn't count as foreign; it takes the one of country 255 to
  // change the answer.
  RuderEdazu_SetRegionState(s, 105, 7, 1);
  EXPECT_FALSE(RuderEdazu_HasMetForeignRegion(s));
  RuderEdazu_SetRegionState(s, 255, 63, 1);
  EXPECT_TRUE(RuderEdazu_HasMetForeignRegion(s));
  // Each region takes two bits and countries start at 1. Region 63 begins at bit 126, which is bit
  // 6 of byte 15, so state 1 there reads 0x40 in row 255 - 1 = 254.
  EXPECT_EQ(s->regions[254][15], 0x40);
  PlayerInfo me;
  std::memset(&me, 0, sizeof me);
  RuderEdazu_SetOwnRegion(s, &me, 105, 6);
  EXPECT_EQ(RuderEdazuVisitor_GetProvince(&me), 6u);
  // Turns state 1, met today, into 2. The player's own region has state 3 and is left alone.
  RuderEdazu_AgeTodayRegions(s);
  EXPECT_EQ(RuderEdazu_GetRegionState(s, 105, 7), 2u);
  EXPECT_EQ(RuderEdazu_GetRegionState(s, 255, 63), 2u);
  EXPECT_EQ(RuderEdazu_GetRegionState(s, 105, 6), 3u);
  EXPECT_EQ(RuderEdazu_GetRegionState(s, 0, 6), 0u);

  // True just on the first meeting. Marking doesn't raise the country count, which has its own
  // call below; 233 is past the last country that can be marked.
  EXPECT_TRUE(RuderEdazu_MarkCountryMet(s, 105));
  EXPECT_FALSE(RuderEdazu_MarkCountryMet(s, 105));
  EXPECT_FALSE(RuderEdazu_MarkCountryMet(s, 233));
  EXPECT_FALSE(RuderEdazu_HasMetCountry(s, 233));
  RuderEdazu_IncrementCountryCount(s);
  EXPECT_EQ(RuderEdazu_GetCountryCountForPlayer(s, &me, FALSE), 0u);
  EXPECT_EQ(RuderEdazu_GetCountryCountForPlayer(s, &me, TRUE), 1u);
  // One earlier step and 300 more would give 301; the count stops at 233.
  for (int i = 0; i < 300; i++) RuderEdazu_IncrementCountryCount(s);
  EXPECT_EQ(RuderEdazu_GetCountryCount(s), 233u);
  me.country = 0;
  EXPECT_EQ(RuderEdazu_GetCountryCountForPlayer(s, &me, FALSE), 0u);
  RuderEdazu_SetRatingLevel(s, 5);
  setPlayerSurveys(s, 9);
  EXPECT_EQ(RuderEdazu_GetRatingLevel(s), 0u);
  EXPECT_EQ(getPlayerSurveys(s), 0u);
}

// ---------------------------------------------------------------- memory link

MemoryLinkIncoming From(u32 id) {
  MemoryLinkIncoming in;
  std::memset(&in, 0, sizeof in);
  in.sender.trainerId = id;
  in.sender.name[0] = (u16)('A' + id);
  in.sender.sex = 1;
  return in;
}

TEST_F(SideSaves, MemoriesMergeOnceAndValueOneNeedsASource) {
  MemoryLinkRecord r;
  std::memset(&r, 0xAA, sizeof r);
  zero476Bytes(&r);
  MemoryLinkIncoming a = From(1);
  a.body.flags[0] = 0x03;  // flags 0 and 1
  a.body.values[0] = 7;
  a.body.values[1] = 0;
  a.body.creatures[5][59] = 9;
  // Set in the receiving record beforehand: the incoming value 1 is 0, and a zero must not wipe
  // out what is already there.
  r.body.values[1] = 33;
  EXPECT_TRUE(MemoryLinkSave_CanMerge(&r, &a, save_));
  EXPECT_TRUE(MemoryLinkSave_Merge(&r, &a, save_));  // conditions 0, 1 and 6 open
  // 0x43 is bits 0, 1 and 6.
  EXPECT_EQ(getUnlockedMemories(&r), 0x43u);
  EXPECT_TRUE(MemoryLinkSave_IsMemoryFlagSet(&r, 1));
  EXPECT_EQ(MemoryLinkSave_GetVar(&r, 0), 7u);
  EXPECT_EQ(MemoryLinkSave_GetVar(&r, 1), 33u);
  EXPECT_TRUE(MemoryLinkSave_IsPlayerLinked(&r, 0));
  EXPECT_FALSE(MemoryLinkSave_IsPlayerLinked(&r, 1));  // no props to give
  EXPECT_TRUE(MemoryLinkSave_IsPlayerLinked(&r, 2));
  EXPECT_EQ(MemoryLinkSave_GetPlayerGender(&r, 2), 1u);
  u8 part[60];
  // Item 7 is creature part 5, whose last byte was set above. The 60-byte buffer takes the whole
  // part.
  MemoryLinkSave_GetValue(&r, 7, part);
  EXPECT_EQ(part[59], 9);
  // The same record again changes nothing.
  const MemoryLinkRecord once = r;
  EXPECT_EQ(mergeData(&r, &a, save_, FALSE), 0u);
  EXPECT_FALSE(MemoryLinkSave_Merge(&r, &a, save_));
  EXPECT_EQ(std::memcmp(&once, &r, sizeof r), 0);
  // A different non-zero value overwrites one that is set, without counting.
  MemoryLinkIncoming b = a;
  b.body.values[0] = 8;
  // The result is 0 although the value goes from 7 to 8, so it can't be used to tell whether the
  // record was written to.
  EXPECT_EQ(mergeData(&r, &b, save_, TRUE), 0u);
  EXPECT_EQ(MemoryLinkSave_GetVar(&r, 0), 8u);
  EXPECT_EQ(MemoryLink_GetMemoryEventWork(3), 0x4103u);
  EXPECT_EQ(MemoryLink_GetMemoryEventWork(8), 0u);
}

TEST_F(SideSaves, AnotherPlayerMayOnlyFillKindsNobodySupplied) {
  MemoryLinkRecord r;
  zero476Bytes(&r);
  MemoryLinkIncoming a = From(1);
  a.body.flags[0] = 0x04;  // flag 2: no creature data with it
  // Player 1 is now the supplier of the flags, while the creature data still has none. That
  // difference decides the answers for player 2 below.
  ASSERT_TRUE(MemoryLinkSave_Merge(&r, &a, save_));
  ASSERT_FALSE(MemoryLinkSave_IsPlayerLinked(&r, 2));
  MemoryLinkIncoming b = From(2);
  b.body.flags[0] = 0x08;
  // Player 2 brings just a new flag, a kind that player 1 already supplies, so there is nothing
  // that may be merged.
  EXPECT_FALSE(MemoryLinkSave_CanMerge(&r, &b, save_));
  // Only creature data (flag 0 is already set here, so no flag changes).
  setFlag(&r, 0, TRUE);
  b.body.flags[0] = 0x01;
  b.body.creatures[0][0] = 5;
  EXPECT_TRUE(MemoryLinkSave_CanMerge(&r, &b, save_));
  // The first supplier may always add more.
  a.body.flags[0] = 0x08;
  EXPECT_TRUE(MemoryLinkSave_CanMerge(&r, &a, save_));
}

TEST_F(SideSaves, PropsMergeOnlyWithoutDownloadedProps) {
  MemoryLinkRecord r;
  zero476Bytes(&r);
  MusicalSave *m = getAddressOfMusicalDataInfo(save_);
  MemoryLinkIncoming a = From(1);
  a.body.musical[1] = 1;
  std::memcpy(a.body.props, MusicalSave_GetProps(m), MEMORY_PROP_BYTES);
  // Props equal to the save's own bring nothing new. The next line sets one more bit, and from
  // then on the downloaded mark alone decides between 0 and a merge.
  EXPECT_EQ(mergeData(&r, &a, save_, FALSE), 0u);  // the same props as owned
  a.body.props[31] = 0x80;
  MusicalSave_SetDownloadedProps(m, 1);
  EXPECT_EQ(mergeData(&r, &a, save_, FALSE), 0u);
  MusicalSave_SetDownloadedProps(m, 0);
  EXPECT_EQ(mergeData(&r, &a, save_, TRUE), 2u);
  u8 props[32];
  MemoryLinkSave_GetValue(&r, 11, props);
  EXPECT_EQ(props[31], 0x80);
  EXPECT_EQ(MemoryLinkSave_GetValue(&r, 1, nullptr), 1u);
  EXPECT_TRUE(MemoryLinkSave_IsPlayerLinked(&r, 1));
}

// ---------------------------------------------------------------- pass powers

class PassPowers : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    // Power id n: effect slot, minutes and value from the cases below.
    romfix::Bytes records(64 * PASSPOWER_RECORD, 0);
    // Fills one 12-byte-deep part of a record: price at 2, value at 8, slot at 10 and minutes at
    // 11, with the 16-bit fields low byte first. Ids left out stay all zero.
    auto set = [&](u32 id, u8 slot, u8 minutes, u16 value, u16 price) {
      u8 *r = &records[id * PASSPOWER_RECORD];
      r[2] = (u8)price;
      r[3] = (u8)(price >> 8);
      r[8] = (u8)value;
      r[9] = (u8)(value >> 8);
      r[10] = slot;
      r[11] = minutes;
    };
    set(1, 0, 1, 200, 300);  // encounters up
    set(2, 1, 3, 50, 0);     // encounters down
    set(3, 0, 1, 500, 0);
    set(5, 5, 0, 999, 0);    // heal all
    set(6, 5, 0, 20, 0);     // heal 20
    set(7, 13, 2, 2, 0);     // search level 2
    set(8, 13, 2, 1, 0);
    set(9, 14, 2, 3, 0);     // hidden area level 3
    set(10, 3, 2, 5, 0);     // friendship
    set(49, 15, 2, 3, 0);    // luck level 3
    std::filesystem::create_directories("a/0/3");
    // The table must be on disk before PassPowerData_Create, which loads it.
    ASSERT_TRUE(romfix::WriteFile("a/0/3/7", romfix::Varc({records})));
    data_ = PassPowerData_Create(0);
    // The active powers are global state, so they are reset here and nothing carries over from an
    // earlier case.
    PassPower_Init();
  }
  void TearDown() override {
    PassPowerData_Free(data_);
    M2Test::TearDown();
  }
  PassPowerData *data_ = nullptr;
};

TEST_F(PassPowers, EncounterPowersReplaceEachOtherAndCapAt100) {
  EXPECT_EQ(PassPowerData_GetPrice(data_, 1), 300u);
  EXPECT_EQ(PassPowerData_GetEffect(data_, 64), 0u);  // past the data
  // With no power active the rate passes through unchanged, even above 100; the cap belongs to the
  // raised rate.
  EXPECT_EQ(PassPower_ApplyEncounter(130), 130u);      // nothing active
  PassPower_Activate(2, data_, 1);
  EXPECT_EQ(g_PassPowerState.newest, 1u);
  // Values are percentages: 30 * 50 / 100 = 15 here, 30 * 200 / 100 = 60 for power 1, and 30 * 500
  // / 100 = 150 for power 3, which is cut to 100.
  EXPECT_EQ(PassPower_ApplyEncounter(30), 15u);
  PassPower_Activate(1, data_, 0);
  // Encounters up and down use different slots, yet starting one ends the other, so slot 1 is
  // empty again.
  EXPECT_EQ(PassPower_GetUsedIDByEffect(1), PASSPOWER_NONE + 0u);
  EXPECT_EQ(g_PassPowerState.newest, 16u);
  EXPECT_EQ(PassPower_GetUsedIDByPassPower(3, data_), 1u);  // the same slot as power 1
  EXPECT_EQ(PassPower_ApplyEncounter(30), 60u);
  PassPower_Activate(3, data_, 0);
  EXPECT_EQ(PassPower_ApplyEncounter(30), 100u);
  PassPower_Deactivate(3, data_);
  EXPECT_EQ(PassPower_ApplyEncounter(30), 30u);
  // Invalid ids do nothing.
  for (u32 id : {46u, 47u, 48u, 64u}) {
    EXPECT_FALSE(PassPower_IsIDValid(id));
    PassPower_Activate(id, data_, 1);
  }
  EXPECT_EQ(g_PassPowerState.newest, 16u);
  // The two checks are not opposites: 48 is neither valid nor invalid. It is the value of an empty
  // slot, as the block's defaults show.
  EXPECT_FALSE(PassPower_IsIDInvalid(48));
  EXPECT_TRUE(PassPower_IsIDInvalid(47));
  EXPECT_TRUE(PassPower_IsQZ1Compatible(45));
  EXPECT_FALSE(PassPower_IsQZ1Compatible(49));
  EXPECT_EQ(PassPower_GetSPowerBaseID(38), 5u);
  EXPECT_EQ(PassPower_GetSPowerBaseID(39), 255u);
}

TEST_F(PassPowers, APowerRunsOutAndStaysDepletedUntilEnded) {
  PassPower_Activate(1, data_, 0);
  EXPECT_EQ(PassPower_GetRemainingSeconds(0), 60u);
  EXPECT_EQ(PassPower_GetDepletedID(), PASSPOWER_NONE + 0u);
  // One minute is 3600 frames. After 3541 updates 59 are left, which still shows as one second
  // because a started second counts.
  for (u32 f = 0; f < 3600 - 59; f++) PassPower_Update();
  EXPECT_EQ(g_PassPowerState.time[0], 59u);
  EXPECT_EQ(PassPower_GetRemainingSeconds(0), 1u);
  for (u32 f = 0; f < 58; f++) PassPower_Update();
  // 3541 + 58 = 3599 updates: the power is reported as used up with one frame left on the counter.
  // It waits in that state, still in force, until Deactivate frees the slot.
  EXPECT_EQ(PassPower_GetDepletedID(), 1u);  // after 3599 frames
  for (u32 f = 0; f < 100; f++) PassPower_Update();
  EXPECT_EQ(PassPower_GetDepletedID(), 1u);
  EXPECT_EQ(PassPower_ApplyEncounter(30), 60u);  // still acts until ended
  PassPower_Deactivate(PassPower_GetDepletedID(), data_);
  EXPECT_EQ(PassPower_GetDepletedID(), PASSPOWER_NONE + 0u);
  EXPECT_EQ(PassPower_GetRemainingSeconds(0), 0u);
}

TEST_F(PassPowers, LevelledEffects) {
  struct Case {
    u32 id;
    u32 exploring, chance, grotto, volume, lucky, shiny;
  } cases[] = {
      {7, 50, 95, 95, 4, 9, 1},   // search level 2: steps halved, +20
      {8, 100, 85, 95, 4, 9, 1},  // search level 1: steps kept, +10
      {9, 100, 75, 100, 6, 9, 1}, // hidden area level 3: +40, two more
      {49, 100, 75, 95, 4, 3, 2}, // luck level 3
  };
  for (const Case &c : cases) {
    // Powers in different slots act together, so each case starts from none; otherwise the effect
    // of the case before would show in its columns.
    PassPower_Init();
    PassPower_Activate(c.id, data_, 0);
    EXPECT_EQ(PassPower_ApplyExploring(100), c.exploring) << c.id;
    EXPECT_EQ(PassPower_ApplyExploringChance(75), c.chance) << c.id;
    // 95 + 40 = 135 is cut to 100 for the hidden area power; the other powers leave the 95 as it
    // is.
    EXPECT_EQ(PassPower_ApplyGrotto(95), c.grotto) << c.id;
    EXPECT_EQ(PassPower_ApplyGrottoVolume(4), c.volume) << c.id;
    EXPECT_EQ(PassPower_ApplyLuckyEncProb(9), c.lucky) << c.id;
    EXPECT_EQ(PassPower_ApplyLuckyShiny(1), c.shiny) << c.id;
  }
  PassPower_Init();
  PassPower_Activate(10, data_, 0);
  // Adds 5 to a gain, 3 + 5 = 8, and leaves a loss or a zero alone, so the power can't turn a loss
  // into a gain.
  EXPECT_EQ(PassPower_ApplyBefriend(3), 8);
  EXPECT_EQ(PassPower_ApplyBefriend(-3), -3);
  EXPECT_EQ(PassPower_ApplyBefriend(0), 0);
}

TEST_F(PassPowers, HealingActsOnceOnTheFirstReadyCreature) {
  VoskParty *party = VoskParty_Create(0);
  PartyVsk c;
  for (u32 i = 0; i < 2; i++) {
    VoskParty_CreateVsk(&c, 1, 50, 1, 0, 0x100 + i);
    VoskParty_AddVsk(party, &c);
  }
  const u32 max = VoskParty_GetParam(VoskParty_GetVsk(party, 0), 161, nullptr);
  // Guards the numbers below: 5 + 20 = 25 has to stay under the maximum, or the cap would hide the
  // amount healed.
  ASSERT_GT(max, 30u);
  for (u32 i = 0; i < 2; i++) {
    const u32 low = i == 0 ? 0 : 5;  // the first has fainted
    VoskParty_SetParam(VoskParty_GetVsk(party, i), 160, &low);
  }
  EXPECT_EQ(PassPower_ApplyHPRestore(party), 255u);  // no power
  PassPower_Activate(6, data_, 0);
  // Returns the index of the creature healed, or 255 when no healing power is active. The fainted
  // first creature is passed over, and the power is spent by this one use.
  EXPECT_EQ(PassPower_ApplyHPRestore(party), 1u);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, 1), 160, nullptr), 25u);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, 0), 160, nullptr), 0u);
  EXPECT_EQ(PassPower_GetUsedIDByEffect(5), PASSPOWER_NONE + 0u);
  const u32 nearly = max - 3;
  VoskParty_SetParam(VoskParty_GetVsk(party, 1), 160, &nearly);
  PassPower_Activate(6, data_, 0);
  // 3 below the maximum plus 20 stops at the maximum.
  PassPower_ApplyHPRestore(party);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, 1), 160, nullptr), max);
  PassPower_Activate(5, data_, 0);
  // The value 999 heals in full and also reaches the fainted creature at index 0, which the
  // 20-point power passed over.
  EXPECT_EQ(PassPower_ApplyHPRestore(party), 0u);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, 0), 160, nullptr), max);
  QJL_HeapFree(party);
}

TEST_F(SideSaves, TheRudaRoziBlockKeepsLevelsSlotsAndLinkedSeconds) {
  RudaRoziSave *b = getRudaRoziBlockAddress(save_);
  EXPECT_EQ(getSizeofProbabilityTable(), 436u);
  for (u32 s = 0; s < 3; s++) EXPECT_EQ(RudaRoziSave_GetPassPower(b, s), 48u);
  EXPECT_EQ(RudaRoziSave_GetPassPower(b, 3), 48u);
  // Power 47 is not a valid id and slot 3 doesn't exist. Slot 1 reads as empty, 48, and the read
  // itself also puts 48 into the block, so the getter isn't free of side effects.
  RudaRoziSave_SetPassPower(b, 47, 1);
  RudaRoziSave_SetPassPower(b, 12, 3);
  EXPECT_EQ(RudaRoziSave_GetPassPower(b, 1), 48u);
  EXPECT_EQ(b->slots[1], 48u);  // rewritten in the block
  RudaRoziSave_SetPassPower(b, 12, 2);
  EXPECT_EQ(RudaRoziSave_GetPassPower(b, 2), 12u);

  // The levels are worked on in a local copy; the block changes only with SetLevels.
  u8 levels[16];
  RudaRoziSave_GetLevels(b, levels);
  levels[14] = 995 & 0xFF;
  levels[15] = 995 >> 8;
  // Returns how much was really added: from 995 there is room for 4 up to 999, and then for none.
  EXPECT_EQ(RudaRoziSave_AddMorvaneLevel(levels, 10), 4u);
  EXPECT_EQ(PassPowerLevel_GetMorvane(levels), 999u);
  EXPECT_EQ(RudaRoziSave_AddMorvaneLevel(levels, 1), 0u);
  EXPECT_EQ(RudaRoziSave_AddLunvaneLevel(levels, 7), 7u);
  RudaRoziSave_SetLevels(b, levels);
  EXPECT_EQ(PassPowerLevel_GetLunvane(b->levels), 7u);

  RudaRoziSave_SetSpecialPowerFlag(b, 33);
  RudaRoziSave_SetSpecialPowerFlag(b, 38);
  RudaRoziSave_SetSpecialPowerFlag(b, 40);
  u8 flags[2];
  RudaRoziSave_GetSpecialFlags(b, flags);
  // Special powers start at id 33, so 33 is bit 0 and 38 is bit 5: 0x01 | 0x20 = 0x21. Id 40 has
  // no bit and leaves both bytes alone.
  EXPECT_EQ(flags[0], 0x21);
  EXPECT_EQ(flags[1], 0);

  u8 time[8] = {1, 0, 2, 3};  // 1:02:03
  EXPECT_EQ(RudaRoziSave_CountPlaySeconds(b, time, 0), 0);
  time[2] = 3;  // a minute later
  // Adds the time since the last stamp, 1:03:03 - 1:02:03 = 60 seconds. The two calls after it
  // carry the same time and so add nothing.
  EXPECT_EQ(RudaRoziSave_CountPlaySeconds(b, time, 2), 60);
  EXPECT_EQ(RudaRoziSave_CountPlaySeconds(b, time, 1), 60);
  EXPECT_EQ(RudaRoziSave_CountPlaySeconds(b, time, 3), 60);
}

// ---------------------------------------------------------------- surveys

TEST_F(SideSaves, SurveyCountsCapTodayAndAtMidnight) {
  SurveySave *s = SurveySave_Get(save_);
  EXPECT_EQ(SurveySave_GetSize(), 644u);
  EXPECT_EQ(SurveySave_GetQuestion(s, 0), 0u);
  EXPECT_EQ(SurveySave_GetQuestion(s, 1), 8u);
  EXPECT_EQ(SurveySave_GetQuestion(s, 2), 29u);
  EXPECT_EQ(SurveySave_GetTodayCount(s, 3), 0u);
  EXPECT_EQ(SurveySave_GetTotalAnswerCount(s, 3, 1), 0u);

  SurveySave_AddTodayAnswerCount(s, 5, 2, 97);
  SurveySave_AddTodayAnswerCount(s, 5, 2, 5);
  EXPECT_EQ(SurveySave_GetTodayAnswerCount(s, 5, 2), 99u);
  EXPECT_TRUE(SurveySave_IsTodayAnswerFull(s, 5, 2));
  SurveySave_AddTodayAnswerCount(s, 5, 0, 5);  // no answer: nothing counted
  EXPECT_EQ(SurveySave_GetTodayAnswerCount(s, 5, 0), 0u);
  // Answers are numbered from 1, so answer 2 lies one behind the question's first answer.
  EXPECT_EQ(s->todayAnswers[SurveyQuestion_GetFirstAnswer(5) + 1], 99u);

  // Totals are written close to their caps, and today's counts only reach them in FinishDay:
  // 999989 + 20 stops at 999999 and 9990 + 20 at 9999. Today's counts are then cleared.
  s->total[7] = 999999 - 10;
  SurveySave_AddTodayCount(s, 7, 20);
  s->totalAnswers[0] = 9990;
  SurveySave_AddTodayAnswerCount(s, 0, 1, 20);
  SurveySave_FinishDay(s);
  EXPECT_EQ(SurveySave_GetTotalCount(s, 7), 999999u);
  EXPECT_EQ(SurveySave_GetTodayCount(s, 7), 0u);
  EXPECT_EQ(SurveySave_GetTotalAnswerCount(s, 0, 1), 9999u);
  EXPECT_EQ(SurveySave_GetTotalAnswerCount(s, 5, 2), 99u);
  EXPECT_EQ(SurveySave_GetTodayAnswerCount(s, 5, 2), 0u);
  SurveySave_AddTodayCount(s, 1, 20000);
  EXPECT_EQ(SurveySave_GetTodayCount(s, 1), 9999u);

  EXPECT_EQ(SurveyQuestion_GetBitCount(30), 0u);
  // Question 30 has no answer bits, but this check only asks whether the number is 25 or more, so
  // it holds there too.
  EXPECT_TRUE(SurveyQuestion_IsNewInKAVKXV(30));
  EXPECT_TRUE(SurveyQuestion_IsNewInKAVKXV(25));
  EXPECT_FALSE(SurveyQuestion_IsNewInKAVKXV(24));
}

TEST_F(SideSaves, AnOwnAnswerChangesOnlyItsBits) {
  ASSERT_EQ(SurveyQuestion_GetBitCount(5), 3u);
  ASSERT_EQ(SurveyQuestion_GetFirstBit(5), 14u);
  u8 own[10];
  std::memset(own, 0x5A, sizeof own);
  SurveySave_WriteAnswer(own, 5, 5);
  // Answer 5 is binary 101 in bits 14 to 16, across two bytes: 01 goes into the top two bits of
  // byte 1 and 1 into bit 0 of byte 2. The 0x5A background shows that all other bits are kept.
  const u8 want[10] = {0x5A, (0x5A & 0x3F) | 0x40, 0x5A | 0x01, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A};
  EXPECT_EQ(std::memcmp(own, want, 10), 0);
  EXPECT_EQ(SurveySave_ReadAnswer(own, 5), 5u);
  SurveySave_WriteAnswer(SurveySave_GetOwnAnswers(SurveySave_Get(save_)), 0, 6);
  EXPECT_EQ(SurveySave_ReadAnswer(SurveySave_Get(save_)->own, 0), 6u);
}

// ---------------------------------------------------------------- forest creatures

std::vector<u32> Plain(SymbolSave *b) {
  SymbolSave copy = *b;
  SymbolSave_Decrypt(&copy);
  return std::vector<u32>(copy.slots, copy.slots + SYMBOL_SLOTS);
}

TEST_F(SideSaves, AFullForestKindDropsItsOldestCreature) {
  SymbolSave *b = getAreaNPCData(save_);
  EXPECT_EQ(getSizeofNpcData(), 2128u);
  ExpectScrambled((const u8 *)b, SYMBOL_SAVE_SIZE);
  EXPECT_EQ(SymbolSave_GetKindOfSlot(19), 0u);
  EXPECT_EQ(SymbolSave_GetKindOfSlot(20), 1u);
  EXPECT_EQ(SymbolSave_GetKindOfSlot(529), 3u);
  EXPECT_EQ(SymbolSave_FindFreeSlot(b, 1), 20u);
  // Thirty creatures fill kind 1 from slot 20 to 49. The 31st drops number 100 from slot 20, moves
  // the others down one and takes slot 49 itself.
  for (u32 n = 0; n < 30; n++) SymbolSave_AddVoskel(b, 100 + n, n, 1, 2, 7, 1);
  EXPECT_EQ(SymbolSave_FindFreeSlot(b, 1), 0xFFFFu);
  SymbolSave_AddVoskel(b, 999, 0, 0, 0, 0, 1);
  std::vector<u32> s = Plain(b);
  EXPECT_EQ(s[20] & 0x7FF, 101u);
  EXPECT_EQ(s[48] & 0x7FF, 129u);
  EXPECT_EQ(s[49] & 0x7FF, 999u);
  EXPECT_EQ(s[50], 0u);  // the next kind is untouched
  // A slot packs the creature into one word: its number from bit 0, then the further arguments
  // from bits 11, 21, 23 and 29. Slot 21 holds the third one added, with n = 2.
  EXPECT_EQ(s[21], 102u | 2u << 11 | 1u << 21 | 2u << 23 | 7u << 29);
  ExpectScrambled((const u8 *)b, SYMBOL_SAVE_SIZE);

  // Kind 3 records the deepest area, kind 2 its first creature.
  SymbolSave_AddVoskel(b, 5, 0, 0, 0, 0, 2);
  SymbolSave_AddVoskel(b, 6, 0, 0, 0, 0, 3);
  SymbolSave copy = *b;
  SymbolSave_Decrypt(&copy);
  EXPECT_EQ(copy.kind2Added, 1u);
  EXPECT_EQ(copy.deepestArea, 1u);  // slot 170
  SymbolSave_UpdateDeepestArea(b, 529);
  copy = *b;
  SymbolSave_Decrypt(&copy);
  EXPECT_EQ(copy.deepestArea, 6u);

  // Removing moves the kind's later slots down.
  SymbolSave_RemoveSlot(b, 20);
  s = Plain(b);
  EXPECT_EQ(s[20] & 0x7FF, 102u);
  EXPECT_EQ(s[48] & 0x7FF, 999u);
  EXPECT_EQ(s[49] & 0x7FF, 0u);

  // Unscrambling and scrambling again leaves the content.
  const std::vector<u32> before = Plain(b);
  SymbolSave_Decrypt(b);
  // In spite of its name this call puts the scramble back on; Plain could not read the same
  // content otherwise.
  decryptNpcData(b);
  EXPECT_EQ(Plain(b), before);
}

TEST_F(SideSaves, TheForestSearchSeesOnlyWhatWasSaved) {
  SymbolSave *b = getAreaNPCData(save_);
  SymbolSave_AddVoskel(b, 321, 4, 1, 3, 2, 0);
  QJL_HIDInit(0, 0);  // a save blocks the sleep
  SaveControl_StartSave(save_);
  // A save runs in steps, so it is driven until it is done or has failed, with a bound so that a
  // stuck save can't hang the case.
  for (u32 n = 0; n < 10000; n++) {
    const u32 r = SaveControl_ContinueSave(save_);
    if (r == SAVE_STEP_DONE || r == SAVE_STEP_FAILED) break;
  }
  // Added after the save ended, so it exists in memory alone and the search below must not find
  // it.
  SymbolSave_AddVoskel(b, 77, 0, 0, 0, 0, 0);
  const u32 saved = 321u | 4u << 11 | 1u << 21 | 3u << 23 | 2u << 29;
  EXPECT_TRUE(SymbolSave_HasVoskel(save_, saved, kHeap, 0));
  // The word leaves out the fields from bits 11, 21 and 29. With 1 as the last argument it still
  // matches; with 0 the same word fails, since then those fields have to agree too.
  EXPECT_TRUE(SymbolSave_HasVoskel(save_, 321u | 3u << 23, kHeap, 1));
  EXPECT_FALSE(SymbolSave_HasVoskel(save_, 321u | 3u << 23, kHeap, 0));
  EXPECT_FALSE(SymbolSave_HasVoskel(save_, 77, kHeap, 0));
}

} // namespace
