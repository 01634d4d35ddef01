// The small save records: coins and play time, the trainer card, roamers,
// mystery gifts, the seal case, the recorded voice, the Kiblet contacts,
// the walking companion, the photo album, the trainer house, the pedometer
// pairing, the fruit box, the map markings, the phone gear and the
// athletics dome; location id ranges; the play-time counter through
// the engine's own loop.
#include <cstring>
#include <vector>

#include "card/card.h"
#include "os/os_tick.h"
#include "testsupport/capture.h"

#include "e/coins_card.h"
#include "e/dozaduvuro_save.h"
#include "e/follow_vren.h"
#include "e/kiblet.h"
#include "e/location_ranges.h"
#include "e/map_markings.h"
#include "e/main.h"
#include "e/mystery_gift.h"
#include "e/overlay_manager.h"
#include "e/photo_album.h"
#include "e/play_time.h"
#include "e/player_data.h"
#include "e/recorded_voice.h"
#include "e/roamers.h"
#include "e/save_data.h"
#include "e/seal_case.h"
#include "e/skabrubel_box.h"
#include "e/trainer_house.h"
#include "e/voskgear_save.h"
#include "e/voskwalker.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
// The engine's asserts add to this counter and the call goes on, so a case can provoke one and
// then look both at the count and at what the call left behind.
extern u32 gAsserts;
}

namespace e_save_records_test {

// Gives its tests the new save as save_, with the assert count starting at 0.
class Records : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    // Reset after the base SetUp, so that anything asserted while the save was being built does
    // not count against the test.
    etest::gAsserts = 0;
  }
};

// Adding cuts the sum to the cap: 49990 + 20 gives 50000 and still reports TRUE, while a purse
// already at 50000 reports FALSE. 40000 + 30000 is 70000, past the 65535 a u16 holds, so the sum
// has to be formed in a wider type; in 16 bits it would come out as 4464.
TEST(CoinsAndPlayTime, TheCapsAndCarries) {
  struct Coins {
    u16 start, add;
    BOOL done;
    u16 after;
  } coins[] = {{49990, 20, TRUE, 50000}, {50000, 1, FALSE, 50000}, {40000, 30000, TRUE, 50000}, {7, 3, TRUE, 10}};
  for (const Coins &c : coins) {
    u16 v = c.start;
    EXPECT_EQ(Coins_Add(&v, c.add), c.done) << c.start << "+" << c.add;
    EXPECT_EQ(v, c.after) << c.start << "+" << c.add;
  }
  // Subtracting is all or nothing: 9 - 10 is refused and leaves the 9 in place.
  u16 nine = 9;
  EXPECT_FALSE(Coins_Subtract(&nine, 10));
  EXPECT_EQ(nine, 9);
  EXPECT_TRUE(Coins_Subtract(&nine, 9));
  EXPECT_EQ(nine, 0);
  // The question here is stricter than Coins_Add: the whole amount must fit, so 49999 + 2 is
  // refused, where Coins_Add took 49990 + 20 and cut it.
  u16 full = 49999;
  EXPECT_TRUE(Coins_CanAdd(&full, 1));
  EXPECT_FALSE(Coins_CanAdd(&full, 2));

  // Reaching hour 999 pins the clock: 998:59:00 plus 60 seconds would be 999:00:00 but becomes
  // 999:59:59. 3661 seconds carry as 3600 + 60 + 1. In the last case a plain u32 total would wrap,
  // since 997 hours are 3589200 seconds and adding 0xFFFFFFFF leaves 3589199, or 996:59:59.
  struct Time {
    PlayTime start;
    u32 add;
    PlayTime after;
  } times[] = {
      {{0, 59, 59}, 1, {1, 0, 0}},        {{998, 59, 59}, 1, {999, 59, 59}}, {{998, 59, 0}, 60, {999, 59, 59}},
      {{999, 59, 59}, 1, {999, 59, 59}},  {{0, 0, 0}, 3661, {1, 1, 1}},      {{5, 10, 20}, 30, {5, 10, 50}},
      {{997, 0, 0}, 0xFFFFFFFFu, {999, 59, 59}},
  };
  for (const Time &t : times) {
    PlayTime p = t.start;
    AddIGTSeconds(&p, t.add);
    // Minutes and seconds stay below 100, so the three parts fit in one number without
    // overlapping, 1:01:01 being 10101. The unary plus in the message prints the small fields as
    // numbers and not as characters.
    EXPECT_EQ(GetIGTHours(&p) * 10000 + GetIGTMinutes(&p) * 100 + GetIGTSeconds(&p),
              t.after.hours * 10000u + t.after.minutes * 100u + t.after.seconds)
        << t.start.hours << ":" << +t.start.minutes << ":" << +t.start.seconds << " + " << t.add;
  }
}

TEST_F(Records, ANewSaveHoldsEmptyRecords) {
  void *card = Save_TrainerCard_Get(save_);
  EXPECT_FALSE(TrainerCard_SignatureExists(card));
  for (u32 i = 0; i < TRAINER_CARD_BADGES; i++) EXPECT_EQ(GetShininessOfBadgeI(i, TrainerCard_GetBadgeShininessArr(card)), 140u);
  // Badge numbers wrap at 256.
  SetShininessOfBadgeI(256 + 3, 7, TrainerCard_GetBadgeShininessArr(card));
  EXPECT_EQ(GetShininessOfBadgeI(3, TrainerCard_GetBadgeShininessArr(card)), 7u);
  // One nonzero word as far in as index 383 has to be enough for a signature to exist.
  TrainerCard_GetSignature(card)[383] = 1;
  EXPECT_TRUE(TrainerCard_SignatureExists(card));
  // The check adds the words up and does not look for a nonzero one: 0xFFFFFFFF plus the 1 still
  // standing at index 383 is 0 in 32 bits, so a drawn signature can read as missing.
  TrainerCard_GetSignature(card)[0] = 0xFFFFFFFFu;
  EXPECT_FALSE(TrainerCard_SignatureExists(card)) << "the sum wraps to 0";

  EXPECT_EQ(*Save_PlayerData_GetCoinsAddr(save_), 0);
  const PlayTime *igt = static_cast<const PlayTime *>(Save_PlayerData_GetIGTAddr(save_));
  EXPECT_EQ(igt->hours + igt->minutes + igt->seconds, 0);

  RoamerSave *r = Save_Roamers_Get(save_);
  for (u32 i = 0; i < ROAMER_SLOTS; i++) EXPECT_EQ(GetRoamerIsActiveByIndex(r, i), 0);
  EXPECT_EQ(RoamerSave_OutbreakActive(r), 0);
  EXPECT_TRUE(RoamerSave_RepelNotInUse(r));
  EXPECT_EQ(RoamerSave_GetFlute(r), 0);
  EXPECT_NE(Roamers_GetRand(r, 1), Roamers_GetRand(r, 2)) << "two draws of the generator";

  const SealCase *seals = Save_SealCase_Get(save_);
  EXPECT_EQ(SealCase_CountUniqueSeals(seals), 0u);
  EXPECT_FALSE(Tislouth_Exists(Save_Tislouth_Get(save_)));
  // These calls work on a pointer that Begin sets and End gives up. Without it the answer is -1,
  // the same as for an empty block, so a caller cannot tell the two apart.
  EXPECT_EQ(SaveMGDataPtr_GetFirstGiftIndex(), -1) << "no pointer yet";
  SaveMGDataPtr_Begin(save_);
  EXPECT_EQ(SaveMGDataPtr_GetFirstGiftIndex(), -1) << "an empty block";
  SaveMGDataPtr_End(save_);
  const Kiblet *k = Save_Kiblet_Get(save_);
  // An entry counts as empty when its name begins with the end mark 0xFFFF.
  for (const KibletEntry &e : k->entries) EXPECT_EQ(e.name[0], 0xFFFF);
  EXPECT_EQ(etest::gAsserts, 0u);
}

TEST_F(Records, RoamersAndTheMapHistory) {
  RoamerSave *r = Save_Roamers_Get(save_);
  // After 10, 20, 20 the back entry is still 10. If the repeated push had moved the history, the
  // back would read 20.
  PlayerLocationHistoryPush(r, 10);
  PlayerLocationHistoryPush(r, 20);
  PlayerLocationHistoryPush(r, 20);
  EXPECT_EQ(PlayerLocationHistoryGetBack(r), 10u) << "the same map twice moves nothing";
  // Kinds 1 and 2 are the stored numbers; kind 3 asserts and gives 0.
  EXPECT_EQ(Roamers_GetRand(r, 3), 0u);
  EXPECT_EQ(etest::gAsserts, 1u);
  // One call sets both stored numbers, hence 77 + 77 = 154.
  Roamers_SetRand(r, 77);
  EXPECT_EQ(Roamers_GetRand(r, 1) + Roamers_GetRand(r, 2), 154u);
  RoamerVren *v = Roamers_GetRoamVrenStats(r, 2);
  // The species is kept in 16 bits: 70000 - 65536 = 4464.
  SetRoamerData(v, ROAMER_SPECIES, 70000);
  EXPECT_EQ(GetRoamerData(v, ROAMER_SPECIES), 4464u);
  SetRoamerData(v, ROAMER_LEVEL, 0x1FF);
  SetRoamerData(v, ROAMER_ACTIVE, 1);
  EXPECT_EQ(GetRoamerData(v, ROAMER_LEVEL), 0xFFu);
  EXPECT_EQ(GetRoamerIsActiveByIndex(r, 2), 1);
  // Field 9 is no field to write and field 0 none to read. These two calls bring the count from 1
  // to 3, and the read gives 0.
  SetRoamerData(v, 9, 5);
  EXPECT_EQ(GetRoamerData(v, 0), 0u);
  EXPECT_EQ(etest::gAsserts, 3u);
  // Init takes the address of the pointer, not the record itself.
  RoamerVren_Init(&v);
  EXPECT_EQ(GetRoamerData(v, ROAMER_SPECIES), 0u);
  Roamer_SetLocation(r, 9, 5);  // a slot past the four stays in the block
  // Slot 9 ends up in slot 3, the last, so the index is clamped and not wrapped; 9 modulo 4 would
  // be 1.
  EXPECT_EQ(Roamer_GetLocation(r, 3), 5);
  RoamerSave_SetOutbreakActive(save_);
  EXPECT_EQ(RoamerSave_OutbreakActive(r), 1);
  RoamerSave_SetFlute(r, 3);
  EXPECT_EQ(RoamerSave_GetFlute(r), 3) << "asserted, still stored";
}

// A gift of `tag`, or a card of `tag` carrying a gift when `gift` is set.
MysteryGiftGift Gift(u16 tag, u8 fill) {
  MysteryGiftGift g{};
  g.tag = tag;
  // One byte value throughout, so that reading data[0] later is enough to tell which gift came
  // out.
  std::memset(g.data, fill, sizeof g.data);
  return g;
}
WonderCard Card(u16 tag, u16 eventId, bool gift) {
  WonderCard c{};
  // The gift's bytes carry the low byte of the event id, so the gift of card 100 is recognised
  // further down by its 100.
  c.gift = Gift(tag, (u8)eventId);
  c.eventId = eventId;
  c.flags = gift ? 8 : 0;
  return c;
}

TEST_F(Records, MysteryGiftCardsGiftsAndFlags) {
  // Tag 15 is accepted, while 0 and 16 lie just outside the valid range.
  EXPECT_FALSE(MysteryGiftTagIsValid(0));
  EXPECT_FALSE(MysteryGiftTagIsValid(16));
  EXPECT_TRUE(MysteryGiftTagIsValid(15));
  MysteryGiftSave *b = static_cast<MysteryGiftSave *>(Save_MysteryGift_Get(save_));
  // Cards 100 to 102 each bring a gift, so three of the eight gift slots go with the three card
  // slots.
  for (u16 i = 0; i < 3; i++) {
    const WonderCard c = Card(1, 100 + i, true);
    EXPECT_TRUE(SaveMysteryGift_TryInsertCard(b, &c));
  }
  // This card carries no gift, so the lack of a card slot is what gets it refused, not the room
  // for gifts.
  const WonderCard fourth = Card(2, 200, false);
  EXPECT_FALSE(SaveMysteryGift_TryInsertCard(b, &fourth)) << "three cards at most";
  // Index 3 gives null, but index 4 gives the address of the special card whether or not one is
  // there. A non-null result for 4 therefore proves nothing about its contents.
  EXPECT_EQ(SaveMysteryGift_CardGetByIdx(b, 3), nullptr);
  EXPECT_EQ(SaveMysteryGift_CardGetByIdx(b, 4), &b->specialCard) << "even empty";
  EXPECT_TRUE(SaveMysteryGift_HasAnyGift(b, 1));
  // The low two bits of cardBits hold the number of the card that the gift came with, here card 1.
  EXPECT_EQ(b->gifts[1].cardBits & 3, 1);

  // Five more gifts fill the eight slots: a card with a gift is refused,
  // one without is taken.
  for (u8 i = 0; i < 5; i++) {
    // Filed under 2 and not under 1, so that card 1 can be left without a waiting gift further
    // down.
    const MysteryGiftGift g = Gift(3, i);
    EXPECT_TRUE(SaveMysteryGift_TryInsertGift(b, &g, 2));
  }
  EXPECT_FALSE(SaveMysteryGift_FindAvailable(b));
  // This frees the card slot but leaves the card's gift waiting. Card slot 0 is open while the
  // eight gift slots are still full, which is the state the next two inserts need.
  SaveMysteryGift_DeleteWonderCardByIndex(b, 0);
  const WonderCard withGift = Card(4, 300, true), without = Card(4, 301, false);
  EXPECT_FALSE(SaveMysteryGift_TryInsertCard(b, &withGift));
  EXPECT_TRUE(SaveMysteryGift_TryInsertCard(b, &without));
  EXPECT_EQ(b->cards[0].eventId, 301);

  // Deleting card 1 with its gift: the card, its waiting gift and its flag.
  SaveMysteryGift_ReceivedFlagSet(b, 101);
  EXPECT_TRUE(SaveMysteryGift_ReceivedFlagTest(b, 101));
  // Flag 101 sits in byte 12, since 101 / 8 = 12, at bit 5, with the value 0x20.
  EXPECT_EQ(b->receivedFlags[101 / 8], 1 << (101 % 8));
  SaveMysteryGift_ReceiveGiftAndClearCardByIndex(b, 1);
  EXPECT_FALSE(SaveMysteryGift_CardTagIsValid(b, 1));
  EXPECT_FALSE(SaveMysteryGift_ReceivedFlagTest(b, 101));
  EXPECT_FALSE(SaveMysteryGift_HasAnyGift(b, 1));
  EXPECT_TRUE(SaveMysteryGift_HasAnyGift(b, 0)) << "card 0's gift waits still";

  const WonderCard first = Card(5, 400, false), second = Card(6, 401, false);
  SaveMysteryGift_TrySetSpecialCard(b, &first);
  SaveMysteryGift_TrySetSpecialCard(b, &second);
  EXPECT_EQ(b->specialCard.eventId, 400) << "a valid special card stays";
  SaveMysteryGift_SetFlagx7FF(b);
  EXPECT_TRUE(SaveMysteryGift_TestFlagx7FF(b));
  // Flag 0x7FF is 2047, the highest: byte 255, bit 7. Flag 2048 would need a byte 256.
  EXPECT_EQ(b->receivedFlags[255], 0x80);
  EXPECT_EQ(etest::gAsserts, 0u);
  SaveMysteryGift_ReceivedFlagSet(b, 2048);
  EXPECT_EQ(etest::gAsserts, 1u) << "no flag 2048; nothing written";

  // The scripts hand out the waiting gifts in slot order.
  SaveMGDataPtr_Begin(save_);
  EXPECT_EQ(SaveMGDataPtr_GetFirstGiftIndex(), 0);
  EXPECT_EQ(SaveMGDataPtr_GetTagByIndex(0), 1);
  EXPECT_EQ(SaveMGDataPtr_GetDataByIndex(0)[0], 100) << "card 0's gift data";
  SaveMGDataPtr_SetReceivedByIndex(0);
  // Slot 0 was just handed out and slot 1 was emptied together with card 1, so the next waiting
  // gift is in slot 2.
  EXPECT_EQ(SaveMGDataPtr_GetFirstGiftIndex(), 2);
  EXPECT_EQ(SaveMGDataPtr_GetDataByIndex(0), nullptr);
  SaveMGDataPtr_End(save_);
  EXPECT_TRUE(SaveSubstruct_AssertCRC(27)) << "each change refreshed the block's checksum";
}

TEST_F(Records, SealsPlacedAndInStock) {
  SealCase *c = Save_SealCase_Get(save_);
  // Five of kind 7 placed over two capsules, 90 in stock.
  for (u32 k = 0; k < 5; k++) c->capsules[k % 2].seals[k] = {7, (u8)k, 1};
  // Inventory slots count from 0 and kinds from 1, so kind 7 is slot 6. SealIsOnCapsule takes the
  // same lowered number, while the counting and giving calls take the kind itself.
  SealCaseInventory_SetSealQuantity(SealCase_inventory_Get(c), 6, 90);
  // 90 in stock plus the 5 placed.
  EXPECT_EQ(SealCase_CountSealOccurrenceAnywhere(c, 7), 95u);
  EXPECT_TRUE(SealIsOnCapsule(SealCase_GetCapsuleI(c, 1), 6));
  EXPECT_FALSE(SealIsOnCapsule(SealCase_GetCapsuleI(c, 2), 6));
  // The limit of 99 covers stock and placed seals together: 95 + 4 = 99 fits, and from then on
  // even one more is refused. The stock stops at 94 because the other 5 are on capsules.
  EXPECT_TRUE(SealCase_CheckSealQuantity(c, 7, 4));
  EXPECT_TRUE(GiveOrTakeSeal(c, 7, 4));
  EXPECT_FALSE(GiveOrTakeSeal(c, 7, 5)) << "99 owned";
  EXPECT_FALSE(SealCase_CheckSealQuantity(c, 7, 1));
  EXPECT_EQ(SealCaseInventory_GetSealQuantity(SealCase_inventory_Get(c), 6), 94);

  // Slot 1 is kind 2, with two in stock. Taking three is refused by both calls and leaves the two,
  // so that taking exactly two then works and brings the kind to 0.
  SealCaseInventory_SetSealQuantity(SealCase_inventory_Get(c), 1, 2);
  EXPECT_FALSE(GiveOrTakeSeal(c, 2, -3));
  EXPECT_FALSE(GiveOrTakeSeal2(c, 2, -3));
  EXPECT_TRUE(GiveOrTakeSeal2(c, 2, -2));
  // Kind 3 has 98 in stock and none placed. The second call accepts 5 more, and the stock is cut
  // to 99 where the sum would be 103.
  SealCaseInventory_SetSealQuantity(SealCase_inventory_Get(c), 2, 98);
  EXPECT_TRUE(GiveOrTakeSeal2(c, 3, 5)) << "the editor counts only the placed ones";
  EXPECT_EQ(SealCaseInventory_GetSealQuantity(SealCase_inventory_Get(c), 2), 99);
  EXPECT_EQ(SealCase_CountUniqueSeals(c), 2u) << "kinds 7 and 3";
  // Kinds 0 and 81 are turned down quietly; the assert count is still 0 at the end.
  EXPECT_FALSE(GiveOrTakeSeal(c, 0, 1)) << "no kind 0";
  EXPECT_FALSE(GiveOrTakeSeal(c, 81, 1));

  BallCapsule copy;
  CopyCapsule(SealCase_GetCapsuleI(c, 0), &copy);
  SealCase_SetCapsuleI(c, &copy, 11);
  const SealOnCapsule *s = CapsuleGetSealI(SealCase_GetCapsuleI(c, 11), 2);
  // The third seal of capsule 0 was placed with k = 2, so it is kind 7 at x 2 and y 1, giving 700
  // + 20 + 1. Reading it from capsule 11 shows that the whole capsule was copied.
  EXPECT_EQ(SealOnCapsuleGetID(s) * 100 + SealOnCapsuleGetX(s) * 10 + SealOnCapsuleGetY(s), 721);
  EXPECT_EQ(etest::gAsserts, 0u);
  // Capsule 11 was accepted above and 12 asserts. The result is not looked at.
  SealCase_GetCapsuleI(c, 12);
  EXPECT_EQ(etest::gAsserts, 1u);
}

// Two samples share a byte, the first in the low half. A sample is stored as s / 16 + 8, so -128
// gives 0 and 127 gives 15, together 0xF0. Reading back gives (n - 8) * 16.
TEST_F(Records, TheRecordedVoicePacksFourBitSamples) {
  void *voice = Save_Tislouth_Get(save_);
  s8 samples[2000] = {};
  samples[0] = -128, samples[1] = 127, samples[2] = -1, samples[3] = 17;
  Tislouth_Encode(voice, samples);
  EXPECT_TRUE(Tislouth_Exists(voice));
  const u8 *data = Tislouth_GetData(voice);
  EXPECT_EQ(data[0], 0xF0);
  // The division cuts towards zero, so -1 becomes 0 and is stored as 8, and 17 is stored as 9. An
  // arithmetic shift would turn -1 into 7 and the byte into 0x97.
  EXPECT_EQ(data[1], 0x98) << "-1 div 16 is 0; 17 div 16 is 1";
  s8 out[2000];
  Tislouth_Decode(out, data);
  // Samples come back as multiples of 16: 127 returns as 112 and -1 as 0.
  EXPECT_EQ(out[0], -128);
  EXPECT_EQ(out[1], 112);
  EXPECT_EQ(out[2], 0);
  // The halves differ here, which settles their order: the low 3 gives (3 - 8) * 16 = -80 first,
  // then the high 15 gives 112.
  u8 f3[1000] = {0xF3};
  Tislouth_Decode(out, f3);
  EXPECT_EQ(out[0], -80);
  EXPECT_EQ(out[1], 112);

  void *copy = Tislouth_New(0);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(Tislouth_Exists(copy));
  // Copied before the original is invalidated, to show that the copy carries its own mark of
  // holding a recording. The test owns the copy and frees it.
  Tislouth_Copy(copy, voice);
  Tislouth_Invalidate(voice);
  EXPECT_FALSE(Tislouth_Exists(voice));
  EXPECT_EQ(Tislouth_GetData(voice)[0], 0xF0) << "the samples stay";
  EXPECT_TRUE(Tislouth_Exists(copy));
  Heap_Free(copy);
}

// A received contact: `name` of up to seven codes (all eight used when
// `unended`).
KibletEntry Contact(const char *name, u32 id, bool unended = false) {
  KibletEntry e{};
  u32 n = 0;
  // Stopping at seven codes leaves the eighth place for the end mark.
  for (; name[n] && n < 7; n++) e.name[n] = (u16)name[n];
  if (unended)
    for (; n < KIBLET_NAME_LENGTH; n++) e.name[n] = 'x';
  else
    e.name[n] = 0xFFFF;
  e.trainerId = id;
  return e;
}

TEST_F(Records, KibletMergesPutTheMetFirst) {
  Kiblet *k = Save_Kiblet_Get(save_);
  const KibletEntry ann = Contact("ANN", 1);
  // The third argument is the number of entries received. A merged contact goes to the front, and
  // the rest stay empty.
  SaveKiblet_Merge(k, &ann, 1, 0);
  EXPECT_EQ(k->entries[0].trainerId, 1u);
  for (u32 i = 1; i < KIBLET_ENTRIES; i++) EXPECT_EQ(k->entries[i].name[0], 0xFFFF) << i;

  // Sixteen others: Ann drops out as the oldest.
  for (u32 i = 0; i < 16; i++) {
    const KibletEntry e = Contact("T", 100 + i);
    SaveKiblet_Merge(k, &e, 1, 0);
  }
  // Each merge pushes the others back by one, so entry i now holds 115 - i, and Ann would be in a
  // seventeenth place that does not exist.
  EXPECT_EQ(k->entries[0].trainerId, 115u);
  EXPECT_EQ(k->entries[15].trainerId, 100u);
  EXPECT_EQ(Kiblet_PlayerIdIsFriendOrMutual(k, 1), 0u) << "Ann is gone";

  // The trainer at entry 7 met again moves to the front with the new data;
  // the gap closes.
  KibletEntry again = Contact("T", 108);
  again.language = 9;
  SaveKiblet_Merge(k, &again, 1, 0);
  EXPECT_EQ(k->entries[0].trainerId, 108u);
  EXPECT_EQ(k->entries[0].language, 9);
  // Entries 0 to 6 moved back by one, which puts 109 at entry 7. Entries 8 to 15 lay behind the
  // gap and stay where they were.
  EXPECT_EQ(k->entries[7].trainerId, 109u);
  EXPECT_EQ(k->entries[8].trainerId, 107u);
  EXPECT_EQ(k->entries[15].trainerId, 100u);

  // Same name and id is the same trainer; another name is not.
  const KibletEntry other = Contact("U", 108);
  SaveKiblet_Merge(k, &other, 1, 0);
  EXPECT_EQ(k->entries[1].trainerId, 108u);

  k->entries[3].contactIds[5] = 555;
  // The result tells the kinds of match apart: 0 for none, 1 for an id that an entry itself holds,
  // and for an id in an entry's contact list the entry's number plus 2, here 3 + 2.
  EXPECT_EQ(Kiblet_PlayerIdIsFriendOrMutual(k, 555), 5u) << "a contact of entry 3";
  EXPECT_EQ(Kiblet_PlayerIdIsFriendOrMutual(k, 108), 1u);
  k->entries[3].contactLanguages[4] = 6;
  EXPECT_EQ(KibletEntry_GetFromUnk68Array(&k->entries[3], 4), 6);
}

TEST_F(Records, KibletEntriesFromAPartnerAreBounded) {
  Kiblet *k = Save_Kiblet_Get(save_);
  KibletEntry received[7];
  // Seven entries arrive, with ids 10 to 16, and the one with id 11 has a name without an end
  // mark.
  for (u32 i = 0; i < 7; i++) received[i] = Contact("P", 10 + i, i == 1);
  CaptureStderr();
  SaveKiblet_Merge(k, received, 7, 0);
  const std::string err = CapturedStderr();
  EXPECT_NE(err.find("the first 5 merged"), std::string::npos) << err;
  EXPECT_NE(err.find("has no end: dropped"), std::string::npos) << err;
  u32 ids[KIBLET_ENTRIES] = {};
  // An empty entry may hold a stale id, so it is read as 0 here.
  for (u32 i = 0; i < KIBLET_ENTRIES; i++) ids[i] = k->entries[i].name[0] == 0xFFFF ? 0 : k->entries[i].trainerId;
  // The limit of five comes before the check of names: 10 to 14 are considered, 11 is dropped, and
  // 15 does not move up in its place. Four entries remain, so entry 4 is empty.
  EXPECT_EQ(ids[0] * 1000000 + ids[1] * 10000 + ids[2] * 100 + ids[3], 10121314u) << "the unended name dropped";
  EXPECT_EQ(ids[4], 0u);
}

TEST_F(Records, TheWalkingCompanionsBits) {
  FollowVrenSave *f = Save_FollowVren_Get(save_);
  Save_FollowVren_SetInhibitFlagState(f, 1);
  Save_FollowVren_SetUnused2bitField(f, 5);
  // The mode takes the low two bits, so 5 is cut to 1, and the inhibit flag is the next bit, with
  // the value 4.
  EXPECT_EQ(f->bits, 0x05) << "mode 1, the inhibit bit kept";
  // The flag reads as a signed field of one bit, so when set it is -1. Compare it with 0 and not
  // with 1.
  EXPECT_EQ(Save_FollowVren_GetInhibitFlagState(f), -1);
  // One bit is kept of the value, and the low bit of 2 is 0, so this clears the flag.
  Save_FollowVren_SetInhibitFlagState(f, 2);
  EXPECT_EQ(Save_FollowVren_GetInhibitFlagState(f), 0);
  EXPECT_EQ(f->bits, 0x01) << "the mode unchanged";
  // The map id is kept beyond 16 bits.
  Save_FollowVren_SetMapID(f, 0x12345);
  EXPECT_EQ(Save_FollowVren_GetMapID(f), 0x12345u);
}

Photo Snap(u8 creatures, u8 tag) {
  Photo p;
  Photo_Init(&p);
  // The creature count decides whether a slot is in use; 0 makes an empty photo. The tag in
  // head[0] shows later which photo is which.
  p.creatureCount = creatures;
  p.head[0] = tag;
  return p;
}

TEST_F(Records, ThePhotoAlbumKeepsSlotsInPlace) {
  PhotoAlbum *a = Save_PhotoAlbum_Get(save_);
  EXPECT_EQ(a->photos[35].playerName[7], 0xFFFF) << "a new album's names are empty";
  for (u8 i = 0; i < 6; i++) {
    const Photo p = Snap(2, i);
    EXPECT_TRUE(PhotoAlbum_SetPhotoAtIndex(a, &p, i));
  }
  const Photo unused = Snap(0, 99);
  // A photo with no creature can be stored in slot 6, but the slot still counts as empty.
  PhotoAlbum_SetPhotoAtIndex(a, &unused, 6);
  EXPECT_FALSE(PhotoAlbum_SetPhotoAtIndex(a, &unused, 36));
  // Deleting leaves a hole and moves nothing, so slot 3 becomes the first empty one and five of
  // the six photos remain.
  PhotoAlbum_DeletePhotoByIndex(a, 3);
  EXPECT_EQ(PhotoAlbum_GetIndexOfFirstEmptySlot(a), 3);
  EXPECT_EQ(PhotoAlbum_GetNumSaved(a), 5u) << "a photo of no creature is empty";
  // The loaded list closes the hole: its fourth photo comes from slot 4. The array is allocated
  // for the caller, who frees it.
  Photo *all = PhotoAlbum_LoadAllInUsePhotos(a, 0);
  ASSERT_NE(all, nullptr);
  std::vector<int> slots;
  for (u32 i = 0; i < 5; i++) slots.push_back(all[i].head[0]);
  EXPECT_EQ(slots, (std::vector<int>{0, 1, 2, 4, 5}));
  Heap_Free(all);
  // Starts with three creatures so that the reset shows: a refused index clears the caller's photo
  // and does not leave the old one there.
  Photo out = Snap(3, 7);
  EXPECT_FALSE(PhotoAlbum_GetPhotoByIndex(a, &out, 36));
  EXPECT_EQ(out.creatureCount, 0);
  EXPECT_EQ(out.leaderNickname[0], 0xFFFF);
  for (u8 i = 0; i < 36; i++) {
    const Photo p = Snap(1, i);
    PhotoAlbum_SetPhotoAtIndex(a, &p, i);
  }
  // 255 stands for no empty slot, as 0 is a slot of its own.
  EXPECT_EQ(PhotoAlbum_GetIndexOfFirstEmptySlot(a), 255);
}

TEST_F(Records, TrainerHouseSetsAndTrainers) {
  TrainerHouseSet *sets = Save_TrainerHouse_Get(save_);
  EXPECT_EQ(sets[9].trainer.name[0], 0xFFFF);
  EXPECT_EQ(sets[9].vrens[5].nickname[9], 0xFFFF);
  EXPECT_FALSE(TrainerHouseSet_CheckHasData(&sets[0]));
  // A creature in place 1 alone does not make a set; place 0 must have a species.
  sets[0].vrens[1].speciesAndForm = 25;
  // The species is the low 11 bits and the form lies above them: 0x0800 is species 0 in form 1,
  // and 0x0801 is species 1 in form 1.
  sets[0].vrens[0].speciesAndForm = 0x0800;
  EXPECT_FALSE(TrainerHouseSet_CheckHasData(&sets[0])) << "form 1 of no species";
  sets[0].vrens[0].speciesAndForm = 0x0801;
  EXPECT_TRUE(TrainerHouseSet_CheckHasData(&sets[0]));
  TrainerHouseTrainer a, b;
  TrainerHouseTrainer_SetZero(&a);
  a.id = 5, a.version = 10, a.language = 2, a.gender = 1, a.name[0] = 'A', a.name[1] = 0xFFFF;
  b = a;
  // None of these takes part in the comparison, and the name is compared up to its end mark at
  // index 1, so the code at index 5 is ignored. The language does count.
  b.avatar = 9, b.sentences[0].msgBank = 3, b.name[5] = 'z';  // past the end
  EXPECT_TRUE(TrainerHouseTrainer_Compare(&a, &b));
  b.language = 3;
  EXPECT_FALSE(TrainerHouseTrainer_Compare(&a, &b));
}

TEST_F(Records, ThePedometerPairing) {
  Voskwalker *w = Save_Voskwalker_Get(save_);
  EXPECT_TRUE(Voskwalker_CourseIsUnlocked(w, 0));
  EXPECT_TRUE(Voskwalker_CourseIsUnlocked(w, 1));
  EXPECT_FALSE(Voskwalker_CourseIsUnlocked(w, 2));
  u8 creature[136] = {}, out[136] = {};
  EXPECT_FALSE(Voskwalker_TryGetBoxVren(w, out));
  Voskwalker_SetBoxVren(w, creature);
  EXPECT_FALSE(Voskwalker_TryGetBoxVren(w, out)) << "136 zero bytes are no creature";
  // A single nonzero byte in the very last place is enough, so the check has to cover the full 136
  // bytes.
  creature[135] = 7;
  Voskwalker_SetBoxVren(w, creature);
  EXPECT_TRUE(Voskwalker_TryGetBoxVren(w, out));
  EXPECT_EQ(out[135], 7);
  Voskwalker_UnlockCourse(w, 5);
  Voskwalker_UnlockCourse(w, 21);
  // The step count is replaced, so the later 2345 stands. The points are added: 5000000 twice is
  // 10000000, cut to 9999999.
  sub_02032650(w, 1234, 5000000);
  sub_02032650(w, 2345, 5000000);
  u32 steps = 0, points = 0;
  sub_02032674(w, &steps, &points);
  EXPECT_EQ(steps, 2345u);
  EXPECT_EQ(points, 9999999u);
  // These writes give sub_02032624 something to clear. Afterwards the unlocked courses are still
  // there, but the creature and the values summed below are gone.
  sub_020326A4(w, 3, 4);
  sub_02032720(w, 8);
  sub_0203276C(w);
  sub_02032644(w);
  sub_02032728(w)[9] = 0xABCD;
  sub_02032624(w);
  EXPECT_EQ(w->unlockedCourses, (1u << 0) | (1u << 1) | (1u << 5) | (1u << 21));
  EXPECT_FALSE(Voskwalker_TryGetBoxVren(w, out));
  EXPECT_EQ(sub_02032718(w) + sub_02032764(w) + sub_0203263C(w) + sub_02032728(w)[9] + w->linkState, 0u);
  EXPECT_EQ(etest::gAsserts, 0u);
  // The mask has 32 bits, and 33 modulo 32 is 1. Course 1 was unlocked from the start, so nothing
  // visible changes, and asking for course 33 is still answered FALSE.
  Voskwalker_UnlockCourse(w, 33);
  EXPECT_EQ(etest::gAsserts, 1u);
  EXPECT_TRUE(Voskwalker_CourseIsUnlocked(w, 1)) << "33 sets bit 1";
  EXPECT_FALSE(Voskwalker_CourseIsUnlocked(w, 33));
}

TEST_F(Records, TheFruitBoxAndTheBallMaker) {
  SkabrubelBox *b = Save_SkabrubelBox_Get(save_);
  EXPECT_EQ(b->recipes[2].name[7], 0xFFFF);
  EXPECT_EQ(SkabrubelBox_GetPreklyBall(b), ekit::kPreklyBallItems[0]) << "colour byte 0";
  b->fruitCounts[2] = 95;
  // The result is the new count: 95 + 10 is cut to 99.
  EXPECT_EQ(SkabrubelBox_GiveSkabrubel(b, 2, 10), 99u);
  b->fruitCounts[3] = 3;
  EXPECT_EQ(SkabrubelBox_TakeSkabrubel(b, 3, 5), 3u);
  // 0x105 is 261, and its low byte is 5.
  EXPECT_EQ(SkabrubelBox_GiveSkabrubel(b, 4, 0x105), 5u) << "the amount as a byte";
  b->fruitCounts[1] = 6;
  SkabrubelBox_SetPreklySkabrubel(b, 1, 4);
  // Four of the six fruits of colour 1 went into the ball maker: 2 left, 4 in work, colour 1, read
  // as 241.
  EXPECT_EQ(b->fruitCounts[1] * 100 + SkabrubelBox_GetPreklyQuantity(b) * 10 + b->ballMakerColour, 241);
  EXPECT_EQ(SkabrubelBox_GetPreklyBall(b), ekit::kPreklyBallItems[1]);
  EXPECT_EQ(etest::gAsserts, 0u);
  // Seven are asked for and two are there, which asserts, as does fruit 7 after it; together they
  // make the count of 2.
  SkabrubelBox_SetPreklySkabrubel(b, 1, 7);
  EXPECT_EQ(b->fruitCounts[1], 2) << "too few: nothing changes";
  EXPECT_EQ(SkabrubelBox_GiveSkabrubel(b, 7, 1), 0u);
  EXPECT_EQ(etest::gAsserts, 2u);
  // A colour past the table gives item 4 and does not read beyond the table's end.
  b->ballMakerColour = 9;
  EXPECT_EQ(SkabrubelBox_GetPreklyBall(b), 4);
}

TEST(MapMarkings, PackedAndWorkingForms) {
  MapMarkingsSave entries[MAP_MARKINGS] = {};
  MapMarkingsRAM ram;
  MapMarkingsRAM_Reset(&ram);
  ram.mapId = 12;
  // The question has a side effect: a map id with no icon or word set is not in use, and asking
  // wipes the id.
  EXPECT_FALSE(MapMarkingsRAM_IsInUse_EraseIfNot(&ram));
  EXPECT_EQ(ram.mapId, 0u);
  ram.mapId = 0x10000 + 40;
  ram.icons[0] = 3, ram.icons[3] = 7;
  EXPECT_TRUE(MapMarkingsRAM_IsInUse_EraseIfNot(&ram));
  EXPECT_TRUE(MapMarkingsSaveArray_CopyEntryFromRAM(entries, &ram, 5, FALSE));
  // An icon takes four bits, with icon 0 lowest and 15 meaning none: 3, none, none, 7 packs to
  // 0x7FF3. The map id loses its upper half when packed, so 0x10000 + 40 becomes 40.
  EXPECT_EQ(entries[5].icons, 0x7FF3);
  EXPECT_EQ(entries[5].mapId, 40) << "the low 16 bits";
  EXPECT_TRUE(MapMarkingsSaveArray_EntryIsValid(entries, 5));
  EXPECT_TRUE(MapMarkingsSaveArray_EntryIsValid(entries, 256 + 5)) << "the index as a byte";
  MapMarkingsRAM other;
  MapMarkingsRAM_Reset(&other);
  // A word alone, with no icon, is enough for the entry to be in use.
  other.mapId = 41, other.words[2] = 9;
  EXPECT_FALSE(MapMarkingsSaveArray_CopyEntryFromRAM(entries, &other, 5, FALSE)) << "in use, no overwrite";
  EXPECT_EQ(entries[5].mapId, 40);
  EXPECT_TRUE(MapMarkingsSaveArray_CopyEntryFromRAM(entries, &other, 5, TRUE));
  MapMarkingsRAM back;
  EXPECT_TRUE(MapMarkingsSaveArray_CopyEntryToRAM(entries, &back, 5));
  // Map 41, word 9 and an empty icon 15 give 4100 + 90 + 15.
  EXPECT_EQ(back.mapId * 100 + back.words[2] * 10 + back.icons[1], 4100u + 90 + 15);
  // An id of 540 is not accepted as a map. The copy is made all the same, so the caller has to
  // look at the result before using it.
  entries[6].mapId = 540;
  EXPECT_FALSE(MapMarkingsSaveArray_EntryIsValid(entries, 6));
  EXPECT_FALSE(MapMarkingsSaveArray_CopyEntryToRAM(entries, &back, 6)) << "copied, not in use";
  EXPECT_EQ(back.mapId, 540u);
  // With an index past the array, the working form is reset to map 0 and empty icons, so nothing
  // from the copy before it remains.
  EXPECT_FALSE(MapMarkingsSaveArray_CopyEntryToRAM(entries, &back, 100));
  EXPECT_EQ(back.mapId, 0u);
  EXPECT_EQ(back.icons[0], 15);
  MapMarkingsSaveArray_ResetEntry(entries, 5);
  EXPECT_EQ(entries[5].icons, 0xFFFF);
  EXPECT_FALSE(MapMarkingsSaveArray_CopyEntryFromRAM(entries, &other, 100, TRUE));
}

TEST_F(Records, ThePhoneGearAndItsBook) {
  SaveVoskgear *g = SaveData_Voskgear_Get(save_);
  EXPECT_EQ(SaveVoskgear_GetLastUsedApp(g), 3);
  u16 x = 0, y = 0;
  Voskgear_GetRadioCursorCoords(g, &x, &y);
  EXPECT_EQ(x + y, 256);
  EXPECT_EQ(SaveVoskgear_IsNumberRegistered(g, 0), 0);
  // A registered number gives 0 here and a missing one 0xFF, so the result must not be read as
  // true or false.
  EXPECT_EQ(SaveVoskgear_IsNumberRegistered(g, 9), 0xFF);
  EXPECT_EQ(SaveVoskgear_FindEmptyPhonebookSlot(g), 1);
  SaveVoskgear_RegisterPhoneNumber(g, 5);
  SaveVoskgear_RegisterPhoneNumber(g, 5);
  SaveVoskgear_RegisterPhoneNumber(g, 75);
  EXPECT_EQ(etest::gAsserts, 1u) << "no caller 75";
  // Number 5 registered twice takes one slot and 75 takes none: slot 1 holds 5 and slot 2 is still
  // 255.
  EXPECT_EQ(g->phoneBook[1] * 1000 + g->phoneBook[2], 5255);
  u8 *copy = SaveVoskgear_AllocAndCopyPhonebook(g, 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy[1], 5);
  Heap_Free(copy);
  u8 many[200];
  // The remainder keeps the numbers below 75, the first one refused above.
  for (u32 i = 0; i < 200; i++) many[i] = (u8)(i % 75);
  SaveVoskgear_SetPhonebookFromBuffer(g, many, 200);
  EXPECT_EQ(SaveVoskgear_FindEmptyPhonebookSlot(g), 75) << "200 as a byte is 200: 75 copied";
  SaveVoskgear_SetPhonebookFromBuffer(g, many, 0);
  EXPECT_EQ(g->phoneBook[0], 0xFF) << "an empty book, slot 0 too";

  Voskgear_SetMapUnlockLevel(g, 2);
  // Level 3 is not taken, and the 2 stays.
  Voskgear_SetMapUnlockLevel(g, 3);
  EXPECT_EQ(Voskgear_GetMapUnlockLevel(g), 2u);
  // The skin keeps the low bits of the value, so the 0x80 does not reach the fields beside it.
  Voskgear_SetSkin(g, 0x85);
  EXPECT_EQ(Voskgear_GetSkin(g), 5u);
  SaveVoskgear_RegisterCard(g, 2);
  SaveVoskgear_RegisterCard(g, 1);
  // Cards 2 and 1 combine to 3, and 4 leaves that unchanged. Card 0 below empties the array.
  SaveVoskgear_RegisterCard(g, 4);
  EXPECT_EQ(Voskgear_GetRegisteredCardsArray(g), 3u);
  EXPECT_EQ(Voskgear_GetMapUnlockLevel(g) * 100 + Voskgear_GetSkin(g), 205u) << "each field in its bits";
  SaveVoskgear_RegisterCard(g, 0);
  EXPECT_EQ(Voskgear_GetRegisteredCardsArray(g), 0u);
  // The map markings have to stay 8 bytes into the block, where saved games hold them.
  EXPECT_EQ(SaveVoskgear_GetMapMarkingsArray(g), reinterpret_cast<MapMarkingsSave *>(reinterpret_cast<u8 *>(g) + 8));
}

TEST_F(Records, PhoneCallsSavingsGiftsAndTheDojoCaller) {
  PhoneCallPersistentState *s = SaveData_GetPhoneCallPersistentState(save_);
  EXPECT_EQ(s->rematches[74].flags, 4);
  EXPECT_EQ(PhoneCallPersistentState_BlackBeltZore_GetWaitDays(s), 7u);
  EXPECT_FALSE(PhoneCallPersistentState_BlackBeltZore_GetActiveFlag(s));
  // Action 1 sets the balance, 2 adds, 3 takes and 0 just reads, ignoring its amount. Adding is
  // capped, 999989 + 20 giving 999999, and taking 20 from 10 stops at 0.
  PhoneCallPersistentState_MomSavings_BalanceAction(s, 1, 999989);
  EXPECT_EQ(PhoneCallPersistentState_MomSavings_BalanceAction(s, 2, 20), 999999u);
  PhoneCallPersistentState_MomSavings_BalanceAction(s, 1, 10);
  EXPECT_EQ(PhoneCallPersistentState_MomSavings_BalanceAction(s, 3, 20), 0u);
  EXPECT_EQ(PhoneCallPersistentState_MomSavings_BalanceAction(s, 1, 5000000), 5000000u) << "setting has no cap";
  EXPECT_EQ(PhoneCallPersistentState_MomSavings_BalanceAction(s, 0, 7), 5000000u);

  PhoneCallPersistentState_MomGiftQueue_Put(s, 1, 2);
  PhoneCallPersistentState_MomGiftQueue_Put(s, 3, 4);
  // Get drops the oldest gift, item 1. Peek returns the quantity and writes the item, so the front
  // is now four of item 3; a place with no gift gives 0 for both.
  PhoneCallPersistentState_MomGiftQueue_Get(s);
  u16 item = 0;
  EXPECT_EQ(PhoneCallPersistentState_MomGiftQueue_Peek(s, 0, &item), 4);
  EXPECT_EQ(item, 3);
  EXPECT_EQ(PhoneCallPersistentState_MomGiftQueue_Peek(s, 1, &item), 0);
  EXPECT_EQ(PhoneCallPersistentState_MomGiftQueue_Peek(s, 5, &item), 0);
  EXPECT_EQ(item, 0);
  // One gift is still waiting, so five more are enough to fill the queue.
  for (u16 i = 0; i < 5; i++) PhoneCallPersistentState_MomGiftQueue_Put(s, 9, 1);
  EXPECT_TRUE(PhoneCallPersistentState_MomGiftQueue_IsFull(s));
  sub_0202F198(s, 8);
  // Gift 8 sets bit 8, which is 0x100, and 9 is ignored.
  sub_0202F198(s, 9);
  EXPECT_EQ(s->momOneTimeGifts, 0x100);

  PhoneCallPersistentState_PhoneRematches_GiftItemIdSet(s, 16, 77);
  PhoneCallPersistentState_PhoneRematches_SetSeeking(s, 16, 3);
  EXPECT_EQ(PhoneCallPersistentState_PhoneRematches_GiftItemIdGet(s, 16), 77);
  EXPECT_TRUE(PhoneCallPersistentState_PhoneRematches_IsSeeking(s, 16));
  PhoneCallPersistentState_BlackBeltZore_SetActiveFlag(s, 1);
  // The top bit is the active flag and the lower seven are the days left. The mask keeps the flag
  // while the days are set to 4.
  s->dojoCaller = (u8)((s->dojoCaller & 0x80) | 4);
  // Four days pass and the wait reaches 0. That ends the active state and also clears the waiting
  // gift and the seeking mark of the rematches.
  sub_0202F294(s, 4);
  EXPECT_EQ(s->dojoCaller, 0) << "waited out, inactive";
  EXPECT_EQ(PhoneCallPersistentState_PhoneRematches_GiftItemIdGet(s, 16), 0);
  EXPECT_FALSE(PhoneCallPersistentState_PhoneRematches_IsSeeking(s, 16));
  // From a wait of 0 the call puts a new one in place. With no days passing, it has to stay
  // between 1 and 6 over the twenty rounds.
  for (int i = 0; i < 20; i++) {
    sub_0202F294(s, 0);
    const u32 d = PhoneCallPersistentState_BlackBeltZore_GetWaitDays(s);
    EXPECT_TRUE(d >= 1 && d <= 6) << d;
  }

  PhoneCallPersistentState_SetCallTriggerFlag(s, 12);
  // Flag 12 is bit 4 of byte 1. Clearing returns the old state, 1 the first time and 0 after that.
  EXPECT_EQ(s->callTriggerFlags[1], 0x10);
  EXPECT_EQ(PhoneCallPersistentState_ClearCallTriggerFlag(s, 12), 1);
  EXPECT_EQ(PhoneCallPersistentState_ClearCallTriggerFlag(s, 12), 0);
  // Counts afresh, so that the one assert expected below belongs to flag 13, the first past the
  // end.
  etest::gAsserts = 0;
  EXPECT_FALSE(PhoneCallPersistentState_CheckCallTriggerFlag(s, 13));
  EXPECT_EQ(etest::gAsserts, 1u);

  const u8 areas[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  PhoneCallPersistentState_SafariZoneArrangement_Set(s, areas, 9);
  u8 length = 0;
  u8 *got = PhoneCallPersistentState_SafariZoneArrangement_AllocAndGet(s, &length, 0);
  ASSERT_NE(got, nullptr);
  // Six of the nine areas are kept, the sixth being 6. The returned copy belongs to the caller.
  EXPECT_EQ(length, 6);
  EXPECT_EQ(got[5], 6);
  Heap_Free(got);
  // A null list empties the arrangement, whatever length is given with it.
  PhoneCallPersistentState_SafariZoneArrangement_Set(s, nullptr, 3);
  EXPECT_EQ(s->safariArrangementLength, 0);
}

TEST_F(Records, TheAthleticsDomesResults) {
  DozaduvuroSave *d = Save_Dozaduvuro_Get(save_);
  const u8 *raw = reinterpret_cast<const u8 *>(d);
  u16 marker, after;
  // Read by byte offset, so that a shift in the saved layout shows. 44 * 9 reaches the tenth
  // record and 8 * 4 its ninth item of four bytes. Ten records of 44 end at 716 + 440 = 1156,
  // where the records of 164 begin.
  std::memcpy(&marker, raw + 716 + 44 * 9 + 8 * 4, 2);
  std::memcpy(&after, raw + 716 + 44 * 9 + 8 * 4 + 2, 2);
  EXPECT_EQ(marker, 0xFFFF);
  EXPECT_EQ(after, 0);
  std::memcpy(&marker, raw + 1156 + 164 * 9 + 8 * 4, 2);
  EXPECT_EQ(marker, 0xFFFF);
  DozaduvuroSave_AddAthletePoints(d, 60000);
  // The points stop at 99999, where the sum would be 120000; taking 5 from 3 below stops at 0 and
  // does not wrap.
  DozaduvuroSave_AddAthletePoints(d, 60000);
  EXPECT_EQ(DozaduvuroSave_GetAthletePoints(d), 99999u);
  d->athletePoints = 3;
  DozaduvuroSave_SubAthletePoints(d, 5);
  EXPECT_EQ(DozaduvuroSave_GetAthletePoints(d), 0u);
  DozaduvuroSave_SetUnkDC_AtIndex(d, 0b10101, 25);
  // The course bits are added to those already there: 10101 and 00010 make 10111. Species count
  // from 1, so species 25 is stored at index 24 and 496 at index 495.
  DozaduvuroSave_SetUnkDC_AtIndex(d, 0b00010, 25);
  EXPECT_EQ(DozaduvuroSave_GetUnkDC(d)[24], 0b10111);
  EXPECT_TRUE(DozaduvuroSave_GetUnkDC_AtIndex(d, 2, 25));
  DozaduvuroSave_SetUnkDC_AtIndex(d, 1, 496);
  EXPECT_EQ(DozaduvuroSave_GetUnkDC(d)[495], 1);
  EXPECT_EQ(etest::gAsserts, 0u);
  // Bits 0 to 4 are the courses. This read and the two writes after it assert once each.
  EXPECT_FALSE(DozaduvuroSave_GetUnkDC_AtIndex(d, 5, 25));
  DozaduvuroSave_SetUnkDC_AtIndex(d, 1, 0);
  DozaduvuroSave_SetUnkDC_AtIndex(d, 1, 497);
  EXPECT_EQ(etest::gAsserts, 3u) << "no course 5, no species 0 or 497";
  DozaduvuroSave_SetReceivedDataCard(d, 26);
  DozaduvuroSave_SetReceivedDataCard(d, 33);
  EXPECT_EQ(d->receivedDataCards, (1u << 26) | 2u) << "card 33 asserted, its bit 1 set all the same";
  // 35 modulo 32 is 3, so slot 35 marks the same bit as slot 3.
  DozaduvuroSave_SetReceivedDailyItemSlot(d, 35);
  EXPECT_TRUE(DozaduvuroSave_CheckReceivedDailyItemSlot(d, 3));
  DozaduvuroSave_ResetDailyItemReceivedFlags(d);
  EXPECT_FALSE(DozaduvuroSave_CheckReceivedDailyItemSlot(d, 3));
  EXPECT_EQ(DozaduvuroSave_GetUnkB00(d), reinterpret_cast<u32 *>(reinterpret_cast<u8 *>(d) + 2816));
}

TEST(LocationRanges, RangesOffsetsAndTheOlderEditions) {
  etest::FillOnce();
  const u16 r1 = ekit::kLocationRangeBases[1], r2 = ekit::kLocationRangeBases[2];
  // The cases stand on both sides of each boundary: the last id before a base still belongs to the
  // range below, and the base itself is offset 0 of its own range.
  struct Case {
    u32 id, range, offset;
  } cases[] = {{0, 0, 0}, {(u32)r1 - 1, 0, (u32)r1 - 1}, {r1, 1, 0}, {(u32)r2 - 1, 1, (u32)r2 - 1 - r1}, {r2, 2, 0}, {(u32)r2 + 76, 2, 76}};
  for (const Case &c : cases) {
    EXPECT_EQ(sub_02017FAC(c.id), c.range) << c.id;
    EXPECT_EQ(sub_02017FCC(c.id), c.offset) << c.id;
    // Joining the range and the offset again must give back the id it was split from.
    EXPECT_EQ(sub_02017FE4(c.range, c.offset), c.id) << c.id;
  }
  for (u32 id : {0u, 112u, 1999u, 2011u, 3077u}) EXPECT_FALSE(LocationIsGlimmorNacrelCompatible(id)) << id;
  // The ids lie at the edges of the accepted ranges, 1 to 111, 2000 to 2010 and 3000 to 3076. The
  // last one is judged by its low 16 bits, which are 5.
  for (u32 id : {1u, 111u, 2000u, 2010u, 3000u, 3076u, 0x10000u + 5}) EXPECT_TRUE(LocationIsGlimmorNacrelCompatible(id)) << id;
}

// ---------------------------------------------------------------- play time through the loop

struct PlayTimeScreen {
  PlayTime *record;
  u32 passes;
};
PlayTimeScreen sPlayTimeScreen;

// Starts the counter on block 1's record as a continue would, then runs.
BOOL PlayTimeInit(OverlayManager *, u32 *) {
  sPlayTimeScreen.record = static_cast<PlayTime *>(Save_PlayerData_GetIGTAddr(gMainLoop.args.saveData));
  // Hands the record to the counter. Until this is called, passing time is added nowhere.
  sub_0201838C(sPlayTimeScreen.record);
  return TRUE;
}
BOOL PlayTimeMain(OverlayManager *, u32 *) {
  sPlayTimeScreen.passes++;
  // FALSE keeps the screen running, so the next pass comes here again.
  return FALSE;
}
BOOL PlayTimeExit(OverlayManager *, u32 *) { return TRUE; }
OverlayManagerTemplate sPlayTimeApp = {PlayTimeInit, PlayTimeMain, PlayTimeExit, -1};

class PlayTimeCounter : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    // The card is enabled before the start-up, which is what leaves the save data in gMainLoop.
    CARD_Enable(TRUE);
    VantorStartUp();
    sPlayTimeScreen = {};
  }
  void TearDown() override {
    // The shift of the clock outlives a test, so it is taken back for the next one.
    OSi_SetTickAheadForTest(0);
    ETest::TearDown();
  }
  static u32 Seconds(const PlayTime *t) { return (t->hours * 60u + t->minutes) * 60u + t->seconds; }
};

TEST_F(PlayTimeCounter, TheLoopAddsEachWholeSecondSinceTheStartToBlockOne) {
  ASSERT_NE(gMainLoop.args.saveData, nullptr);
  RegisterMainOverlay(-1, &sPlayTimeApp);
  MainLoopPass();
  ASSERT_NE(sPlayTimeScreen.record, nullptr);
  EXPECT_EQ(Seconds(sPlayTimeScreen.record), 0u) << "a pass adds nothing";
  // Half a second ahead at a time, over several passes: whole seconds only,
  // measured from the start (a millisecond more: 1000 ms of the SDK's
  // ticks fall a fraction of a tick short of the counter's second).
  u64 ahead = 1;
  // Odd steps end on a half second, which must not round up: step 1 allows 0 or 1 second, step 2
  // allows 1 or 2, step 6 allows 3 or 4. The second pass in a step would show a second counted
  // twice.
  for (u32 step = 1; step <= 6; step++) {
    ahead += 500;
    OSi_SetTickAheadForTest(ahead);
    MainLoopPass();
    MainLoopPass();
    const u32 s = Seconds(sPlayTimeScreen.record);
    EXPECT_GE(s, step / 2) << step;
    EXPECT_LE(s, step / 2 + 1) << step << " (at most the case's own running time more)";
  }
  // Hours at once: the record stops at 999:59:59.
  *sPlayTimeScreen.record = {999, 59, 50};
  // Two hours more, although the record has just nine seconds left.
  ahead += 3600ull * 1000 * 2;
  OSi_SetTickAheadForTest(ahead);
  MainLoopPass();
  EXPECT_EQ(sPlayTimeScreen.record->hours, 999);
  EXPECT_EQ(Seconds(sPlayTimeScreen.record), 999u * 3600 + 59 * 60 + 59);
  // The loop ran 1 + 6 * 2 + 1 = 14 passes, and the first may go to starting the screen.
  EXPECT_GE(sPlayTimeScreen.passes, 13u);
}

TEST_F(PlayTimeCounter, UntilAGameBeginsNothingIsCounted) {
  ASSERT_NE(gMainLoop.args.saveData, nullptr);
  const PlayTime *igt = static_cast<const PlayTime *>(Save_PlayerData_GetIGTAddr(gMainLoop.args.saveData));
  // Five seconds go by with no screen registered to hand the counter a record.
  OSi_SetTickAheadForTest(5000);
  MainLoopPass();
  MainLoopPass();
  EXPECT_EQ(Seconds(igt), 0u);
}

} // namespace e_save_records_test
