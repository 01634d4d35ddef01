// The mystery gift block: cards and their gifts, erasing cards, the received
// set, the field scripts' delivery, and the received records out of bounds
// that are dropped; the block's CRC after every change.
#include <cstring>

#include "f/mystery_gift.h"
#include "f/save_data.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;
using ftest::gAsserts;

namespace f_mystery_gift_test {

class MysteryGifts : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
    gift_ = (MysteryGift *)SaveData_GetMysteryGift(save_);
    gAsserts = 0;
  }
  void TearDown() override {
    MysteryGift_Unload(save_);
    VoskelTest::TearDown();
  }
  static MysteryGiftZaz Gift(u16 type, u8 first = 0) {
    MysteryGiftZaz g;
    std::memset(&g, 0, sizeof g);
    g.type = type;
    g.data[0] = first;
    return g;
  }
  static WonderCard Card(u16 id, u16 type, bool withGift) {
    WonderCard c;
    std::memset(&c, 0, sizeof c);
    c.gift = Gift(type, (u8)id);
    c.id = id;
    c.flags = withGift ? (u8)WONDER_CARD_HAS_GIFT : (u8)0;
    c.title[0] = 0x20, c.title[1] = 0xFFFF;
    c.description[0] = 0xFFFF;
    return c;
  }
  // The block's CRC verifies when it is next fetched.
  void ExpectCrcHolds() {
    const u32 before = gAsserts;
    SaveData_GetMysteryGift(save_);
    EXPECT_EQ(gAsserts, before) << "the block's CRC";
  }
  SaveData *save_ = nullptr;
  MysteryGift *gift_ = nullptr;
};

TEST_F(MysteryGifts, CardsStoreTheirGiftsLinkedToTheirSlot) {
  ExpectCrcHolds();  // a new game's block
  EXPECT_FALSE(MysteryGift_CheckHasWonderCards(gift_));
  EXPECT_EQ(MysteryGift_TryGetWonderCard(gift_, 0), nullptr);
  const WonderCard a = Card(5, MYSTERY_GIFT_TYPE_ITEM, true), b = Card(6, MYSTERY_GIFT_TYPE_KEY, false);
  ASSERT_TRUE(MysteryGift_TrySaveWondercard(gift_, &a));
  ASSERT_TRUE(MysteryGift_TrySaveWondercard(gift_, &b));
  ExpectCrcHolds();
  EXPECT_TRUE(MysteryGift_CheckIsWcSlotOccupied(gift_, 0));
  EXPECT_TRUE(MysteryGift_CheckIsWcSlotOccupied(gift_, 1));
  EXPECT_FALSE(MysteryGift_CheckIsWcSlotOccupied(gift_, 2));
  EXPECT_EQ(MysteryGift_TryGetWonderCard(gift_, 1)->id, 6);
  EXPECT_TRUE(MysteryGift_CheckWcHasZazSaved(gift_, 0));
  EXPECT_FALSE(MysteryGift_CheckWcHasZazSaved(gift_, 1));  // card b carries no gift
  EXPECT_EQ(gift_->gifts[0].type, MYSTERY_GIFT_TYPE_ITEM);
  EXPECT_EQ(gift_->gifts[0].flags & 3, 0);
  // A bare gift is linked to no card.
  const MysteryGiftZaz bare = Gift(MYSTERY_GIFT_TYPE_EGG);
  ASSERT_TRUE(MysteryGift_TrySaveZaz(gift_, &bare, WONDER_CARD_NONE));
  EXPECT_EQ(gift_->gifts[1].flags & 3, 3);
  EXPECT_EQ(gAsserts, 0u);

  // The eight gift slots full: a card with a gift is refused though a card
  // slot is free, a card without one is taken.
  for (u32 i = 2; i < MYSTERY_GIFT_SLOTS; i++) ASSERT_TRUE(MysteryGift_TrySaveZaz(gift_, &bare, 3)) << i;
  EXPECT_FALSE(MysteryGift_CheckFreeZazSlotExists(gift_));
  const WonderCard c = Card(7, MYSTERY_GIFT_TYPE_ITEM, true), d = Card(8, MYSTERY_GIFT_TYPE_ITEM, false);
  EXPECT_FALSE(MysteryGift_TrySaveZaz(gift_, &bare, 3));
  EXPECT_FALSE(MysteryGift_TrySaveWondercard(gift_, &c));
  EXPECT_FALSE(MysteryGift_CheckIsWcSlotOccupied(gift_, 2));
  EXPECT_TRUE(MysteryGift_TrySaveWondercard(gift_, &d));
  EXPECT_FALSE(MysteryGift_CheckFreeWcSlotExists(gift_));
  EXPECT_FALSE(MysteryGift_TrySaveWondercard(gift_, &b));  // no card slot left
  ExpectCrcHolds();
}

TEST_F(MysteryGifts, ErasingACardMakesItsDistributionReceivableAgain) {
  const WonderCard a = Card(300, MYSTERY_GIFT_TYPE_ITEM, true), b = Card(301, MYSTERY_GIFT_TYPE_ITEM, true);
  MysteryGift_SetWcIDReceived(gift_, 300);
  MysteryGift_SetWcIDReceived(gift_, 301);
  ASSERT_TRUE(MysteryGift_TrySaveWondercard(gift_, &a));
  ASSERT_TRUE(MysteryGift_TrySaveWondercard(gift_, &b));
  // Byte 37, bits 4 and 5.
  EXPECT_EQ(gift_->received[37], 0x30);
  MysteryGift_FreeWcEraseZaz(gift_, 1);
  EXPECT_FALSE(MysteryGift_GetWcIDReceived(gift_, 301));
  EXPECT_TRUE(MysteryGift_GetWcIDReceived(gift_, 300));
  EXPECT_FALSE(MysteryGift_CheckIsWcSlotOccupied(gift_, 1));
  EXPECT_EQ(gift_->gifts[1].type, 0);  // its waiting gift went with it
  EXPECT_EQ(gift_->gifts[0].type, MYSTERY_GIFT_TYPE_ITEM);
  // Card 0's gift collected, then the card erased: the id is cleared and no
  // other gift slot is freed.
  MysteryGift_Load(save_);
  MysteryGift_FreeZazSlot(0);
  const MysteryGiftZaz bare = Gift(MYSTERY_GIFT_TYPE_FLUTE);
  ASSERT_TRUE(MysteryGift_TrySaveZaz(gift_, &bare, 3));
  MysteryGift_FreeWcEraseZaz(gift_, 0);
  EXPECT_FALSE(MysteryGift_GetWcIDReceived(gift_, 300));
  EXPECT_EQ(MysteryGift_TryGetZazType(0), MYSTERY_GIFT_TYPE_FLUTE);
  // Freeing the slot only keeps the id and the gift.
  ASSERT_TRUE(MysteryGift_TrySaveWondercard(gift_, &a));
  MysteryGift_SetWcIDReceived(gift_, 300);
  MysteryGift_FreeWcSlot(gift_, 0);
  EXPECT_TRUE(MysteryGift_GetWcIDReceived(gift_, 300));
  EXPECT_TRUE(MysteryGift_CheckWcHasZazSaved(gift_, 0));
  EXPECT_EQ(gAsserts, 0u);
  ExpectCrcHolds();

  // The unlock flag is the set's last bit.
  EXPECT_FALSE(MysteryGift_GetMysteryGiftUnlockedFlag(gift_));
  MysteryGift_SetMysteryGiftUnlockedFlag(gift_);
  EXPECT_TRUE(MysteryGift_GetMysteryGiftUnlockedFlag(gift_));
  EXPECT_EQ(gift_->received[255], 0x80);
  ExpectCrcHolds();
}

TEST_F(MysteryGifts, FieldScriptsDeliverFromTheLoadedBlock) {
  EXPECT_EQ(MysteryGift_TryGetFirstValidZazSlot(), -1);  // nothing loaded
  EXPECT_EQ(gAsserts, 1u);
  gAsserts = 0;
  const MysteryGiftZaz a = Gift(MYSTERY_GIFT_TYPE_ITEM, 11), b = Gift(MYSTERY_GIFT_TYPE_WATCH_APP, 22);
  ASSERT_TRUE(MysteryGift_TrySaveZaz(gift_, &a, 3));
  ASSERT_TRUE(MysteryGift_TrySaveZaz(gift_, &b, 3));
  MysteryGift_Load(save_);
  EXPECT_EQ(MysteryGift_TryGetFirstValidZazSlot(), 0);
  MysteryGift_FreeZazSlot(0);
  EXPECT_EQ(MysteryGift_TryGetFirstValidZazSlot(), 1);
  EXPECT_EQ(MysteryGift_TryGetZazType(1), MYSTERY_GIFT_TYPE_WATCH_APP);
  EXPECT_EQ(MysteryGift_TryGetZazData(1)[0], 22);
  EXPECT_EQ(MysteryGift_TryGetZazType(0), 0u);
  // A slot whose type is past 13 counts as free.
  gift_->gifts[1].type = 14;
  SaveData_SetChecksum(31);
  EXPECT_EQ(MysteryGift_TryGetFirstValidZazSlot(), -1);
  EXPECT_EQ(MysteryGift_TryGetZazType(1), 0u);
  EXPECT_TRUE(MysteryGift_CheckFreeZazSlotExists(gift_));
  EXPECT_EQ(gAsserts, 0u);
  EXPECT_EQ(MysteryGift_TryGetZazType(8), 0u);
  EXPECT_EQ(MysteryGift_TryGetZazData(8), nullptr);
  EXPECT_EQ(gAsserts, 2u);
  ExpectCrcHolds();
  MysteryGift_Unload(save_);
  EXPECT_EQ(MysteryGift_TryGetZazData(1), nullptr);
}

TEST_F(MysteryGifts, ReceivedRecordsOutOfBoundsAreDroppedAndBadSlotsChangeNothing) {
  WonderCard noTitleEnd = Card(9, 3, true), noTextEnd = Card(9, 3, true);
  for (u16 &c : noTitleEnd.title) c = 0x30;
  for (u16 &c : noTextEnd.description) c = 0x30;
  const WonderCard kCards[] = {Card(9, 0, true), Card(9, 14, false), Card(2048, 3, true), Card(0xFFFF, 3, false),
                               noTitleEnd, noTextEnd};
  const MysteryGift before = *gift_;
  for (const WonderCard &c : kCards) EXPECT_FALSE(MysteryGift_TrySaveWondercard(gift_, &c)) << c.id;
  for (u16 type : {0, 14, 0xFFFF}) {
    const MysteryGiftZaz g = Gift(type);
    EXPECT_FALSE(MysteryGift_TrySaveZaz(gift_, &g, 3)) << type;
  }
  const MysteryGiftZaz ok = Gift(MYSTERY_GIFT_TYPE_ITEM);
  EXPECT_FALSE(MysteryGift_TrySaveZaz(gift_, &ok, 4));  // card link past 3
  EXPECT_EQ(gAsserts, 1u);
  // Slots and ids one past their range: reported, nothing changed.
  MysteryGift_FreeWcEraseZaz(gift_, 3);
  MysteryGift_FreeWcSlot(gift_, 3);
  MysteryGift_SetWcIDReceived(gift_, 2048);
  EXPECT_FALSE(MysteryGift_GetWcIDReceived(gift_, 2048));
  EXPECT_EQ(MysteryGift_TryGetWonderCard(gift_, 3), nullptr);
  EXPECT_FALSE(MysteryGift_CheckIsWcSlotOccupied(gift_, 3));
  EXPECT_FALSE(MysteryGift_CheckWcHasZazSaved(gift_, 3));
  EXPECT_EQ(gAsserts, 8u);
  EXPECT_EQ(std::memcmp(&before, gift_, sizeof before), 0);
  // A card the load gave with an id past the set is erased without touching the set.
  gift_->cards[2] = Card(9, 3, false);
  gift_->cards[2].id = 4000;
  SaveData_SetChecksum(31);
  MysteryGift_FreeWcEraseZaz(gift_, 2);
  EXPECT_FALSE(MysteryGift_CheckIsWcSlotOccupied(gift_, 2));
  EXPECT_EQ(std::memcmp(before.received, gift_->received, sizeof before.received), 0);
}

} // namespace f_mystery_gift_test
