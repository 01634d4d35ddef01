// The delivery person's command over the kit's continued game: the first
// waiting gift given and the next one current, kept by a save; what each
// kind checks and says; a creature gift's personality, individual values,
// trainer and special ribbons; gifts the game has no ids for, and gives
// the player can't take, keep their slot.
#include <cstring>
#include <string>
#include <vector>

#include "f/bag.h"
#include "f/heap.h"
#include "f/minor_save_blocks.h"
#include "f/mystery_gift.h"
#include "f/party.h"
#include "f/player.h"
#include "f/port.h"
#include "f/save_data.h"
#include "f/string_template.h"
#include "f/system_flags.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/voskel_traits.h"

#include "field_road.h"

using namespace QZ_NS;

namespace f_mystery_gift_delivery_test {

using fkit::FieldScript;

constexpr u16 kHas = 0x4001, kKind = 0x4002, kCan = 0x4003, kBank = 0x4004, kMessage = 0x4005, kNextKind = 0x4006,
              kCannotBank = 0x4007, kCannotMessage = 0x4008;
constexpr u32 kEggLocation = 5;

// The delivery as the person's script runs it: open, ask, prepare both
// messages, give, ask the next kind, close.
FieldScript Delivery() {
  constexpr u16 kOp = 574;
  return FieldScript()
      .Raw(kOp, "u16", {0})
      .Raw(kOp, "u16 var", {1, kHas})
      .Raw(kOp, "u16 var", {2, kKind})
      .Raw(kOp, "u16 var", {3, kCan})
      .Raw(kOp, "u16 var var", {6, kCannotBank, kCannotMessage})
      .Raw(kOp, "u16 var var", {5, kBank, kMessage})
      .Raw(kOp, "u16", {4})
      .Raw(kOp, "u16 var", {2, kNextKind})
      .Raw(kOp, "u16", {7})
      .Cmd("End");
}

class GiftDelivery : public ftest::SavedScriptTest {
 protected:
  void SetUp() override {
    SavedScriptTest::SetUp();
    ASSERT_TRUE(ftest::WriteCommonScripts({Delivery()}));
    ASSERT_TRUE(Continue());
    for (u32 i = 0; i < MYSTERY_GIFT_SLOTS; i++) Block()->gifts[i].type = 0;
  }
  static MysteryGift *Block() { return (MysteryGift *)SaveData_GetMysteryGift(Save()); }
  static Party *PlayerParty() { return SaveData_GetParty(Save()); }
  static MysteryGiftZaz &Slot(u32 slot, u16 kind) {
    MysteryGiftZaz &g = Block()->gifts[slot];
    std::memset(&g, 0, sizeof g);
    g.type = kind;
    g.flags = 2;
    return g;
  }
  static void PutWord(MysteryGiftZaz &g, u32 offset, u32 v) { std::memcpy(g.data + offset, &v, 4); }
  // A creature gift: the record at 4, the trainer kept when `keepTrainer`.
  static Voskel *Creature(u32 slot, u16 kind, u32 species, u32 personality, u32 ivs, bool keepTrainer) {
    MysteryGiftZaz &g = Slot(slot, kind);
    PutWord(g, 0, keepTrainer ? 1 : 0);
    Voskel *z = (Voskel *)(g.data + 4);
    Voskel_InitWith(z, species, 10, ivs, TRUE, personality, OTID_SET, 0x00BEEF01);
    const u16 location = kEggLocation;
    Voskel_SetValue(z, VOSKEL_VALUE_EGG_LOCATION, &location);
    return z;
  }
  static void FillParty(u32 count) {
    Voskel *z = Voskel_New(HEAP_FIELD_TASKS);
    Voskel_InitWith(z, 4, 5, 10, TRUE, 0x1000, OTID_SET, 1);
    Party_InitWithCapacity(PlayerParty(), 6);
    for (u32 i = 0; i < count; i++) Party_AddVoskel(PlayerParty(), z);
    Heap_Free(z);
  }
  static Voskel *Last() { return Party_GetVoskelBySlotIndex(PlayerParty(), (s32)Party_GetCurrentCount(PlayerParty()) - 1); }
  static u32 Value(Voskel *z, u32 id) { return Voskel_GetValue(z, id, nullptr); }
  void Deliver() {
    for (u16 v : {kHas, kKind, kCan, kBank, kMessage, kNextKind, kCannotBank, kCannotMessage}) *Var(v) = 0xEEEE;
    ASSERT_TRUE(RunAgain(2000));
  }
};

// Slot 2's creature comes before slot 5's item: it joins the party with
// the player as its trainer, met at the gift's place, and slot 5 becomes
// current; after a save and a reload both read back.
TEST_F(GiftDelivery, TheFirstWaitingGiftIsGivenAndTheNextBecomesCurrent) {
  FillParty(2);
  MysteryGiftZaz &item = Slot(5, MYSTERY_GIFT_TYPE_ITEM);
  PutWord(item, 0, fkit::kKitShopItem);
  Creature(2, MYSTERY_GIFT_TYPE_CREATURE, 25, 0x00A0B0C7, 10, false);
  Deliver();
  EXPECT_EQ(*Var(kHas), 1);
  EXPECT_EQ(*Var(kKind), MYSTERY_GIFT_TYPE_CREATURE);
  EXPECT_EQ(*Var(kCan), 1);
  EXPECT_EQ(*Var(kBank), 379);
  EXPECT_EQ(*Var(kMessage), 7);
  EXPECT_EQ(*Var(kCannotMessage), 4);
  EXPECT_EQ(*Var(kNextKind), MYSTERY_GIFT_TYPE_ITEM) << "slot 5 is current now";
  ASSERT_EQ(Party_GetCurrentCount(PlayerParty()), 3u);
  TrainerInfo *player = (TrainerInfo *)SaveData_GetTrainerInfo(Save());
  Voskel *got = Last();
  EXPECT_EQ(Value(got, VOSKEL_VALUE_SPECIES), 25u);
  EXPECT_EQ(Value(got, VOSKEL_VALUE_PERSONALITY), 0x00A0B0C7u) << "a set personality is kept";
  EXPECT_EQ(Value(got, VOSKEL_VALUE_OT_ID), TrainerInfo_ID(player));
  EXPECT_EQ(Value(got, VOSKEL_VALUE_MET_LOCATION), SpecialMetLoc_GetId(2, kEggLocation));
  EXPECT_EQ(Value(got, VOSKEL_VALUE_FATEFUL_ENCOUNTER), 1u);
  EXPECT_EQ(Block()->gifts[2].type, 0);
  EXPECT_EQ(Block()->gifts[2].flags & 3, 0) << "the card link is cleared";
  const u32 personality = Value(got, VOSKEL_VALUE_PERSONALITY);

  SaveData_SetFullSaveRequired();
  ASSERT_EQ(SaveData_Save(Save()), SAVE_DONE);
  KovatSaveReload();
  SaveData *save = SaveData_Ptr();
  Party *party = SaveData_GetParty(save);
  ASSERT_EQ(Party_GetCurrentCount(party), 3u);
  EXPECT_EQ(Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 2), VOSKEL_VALUE_PERSONALITY, nullptr), personality);
  auto *block = (MysteryGift *)SaveData_GetMysteryGift(save);
  EXPECT_EQ(block->gifts[2].type, 0);
  EXPECT_EQ(block->gifts[5].type, MYSTERY_GIFT_TYPE_ITEM) << "the item still waits";
}

// Each kind's answer to "can receive" with a full party or an open one,
// and the messages it prepares; a refused gift stays in its slot.
TEST_F(GiftDelivery, EachKindChecksWhatItNeedsAndSaysSo) {
  const struct {
    const char *what;
    u16 kind;
    u32 word0, word4;
    u32 party;
    u16 can, received, cannot;
  } cases[] = {
      {"creature, full party", MYSTERY_GIFT_TYPE_CREATURE, 0, 0, 6, 0, 7, 4},
      {"egg, full party", MYSTERY_GIFT_TYPE_EGG, 0, 0, 6, 0, 8, 4},
      {"second creature kind, full party", MYSTERY_GIFT_TYPE_CREATURE_2, 0, 0, 6, 0, 7, 4},
      {"special egg, full party", MYSTERY_GIFT_TYPE_SPECIAL_EGG, 0, 0, 6, 0, 13, 4},
      {"special egg", MYSTERY_GIFT_TYPE_SPECIAL_EGG, 0, 0, 5, 1, 13, 4},
      {"rules, full party", MYSTERY_GIFT_TYPE_REGULATION, 0, 0, 6, 1, 10, 6},
      {"item", MYSTERY_GIFT_TYPE_ITEM, fkit::kKitShopItem, 0, 1, 1, 9, 5},
      {"item past the items", MYSTERY_GIFT_TYPE_ITEM, 5000, 0, 1, 0, 9, 5},
      {"goods", MYSTERY_GIFT_TYPE_DECORATION, 3, 0, 1, 1, 11, 6},
      {"goods past the goods", MYSTERY_GIFT_TYPE_DECORATION, 139, 0, 1, 0, 11, 6},
      {"backdrop", MYSTERY_GIFT_TYPE_ACCESSORY, 3, 2, 1, 1, 12, 6},
      {"cosmetic sub-kind 4", MYSTERY_GIFT_TYPE_ACCESSORY, 4, 2, 1, 0, 12, 6},
      {"member card", MYSTERY_GIFT_TYPE_MEMBER_CARD, 0, 0, 1, 1, 14, 5},
      {"letter", MYSTERY_GIFT_TYPE_LETTER, 0, 0, 1, 1, 15, 5},
      {"secret key", MYSTERY_GIFT_TYPE_KEY, 0, 0, 1, 1, 17, 5},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    FillParty(c.party);
    if (c.kind == MYSTERY_GIFT_TYPE_CREATURE || c.kind == MYSTERY_GIFT_TYPE_EGG || c.kind == MYSTERY_GIFT_TYPE_CREATURE_2)
      Creature(0, c.kind, 25, 0x100, 10, true);
    else {
      MysteryGiftZaz &g = Slot(0, c.kind);
      PutWord(g, 0, c.word0);
      PutWord(g, 4, c.word4);
    }
    testing::internal::CaptureStderr();
    Deliver();
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_EQ(*Var(kCan), c.can);
    EXPECT_EQ(*Var(kBank), 379);
    EXPECT_EQ(*Var(kMessage), c.received);
    EXPECT_EQ(*Var(kCannotBank), 379);
    EXPECT_EQ(*Var(kCannotMessage), c.cannot);
    EXPECT_EQ(Block()->gifts[0].type, c.can ? 0 : c.kind) << "given, or kept waiting";
    EXPECT_EQ(Party_GetCurrentCount(PlayerParty()), c.party + (c.can && c.kind == MYSTERY_GIFT_TYPE_SPECIAL_EGG ? 1 : 0));
    EXPECT_EQ(lines.find("it is not given") != std::string::npos, c.can == 0) << lines;
    if (c.can && c.kind == MYSTERY_GIFT_TYPE_SPECIAL_EGG) {
      Voskel *egg = Last();
      EXPECT_EQ(Value(egg, VOSKEL_VALUE_SPECIES), 490u);
      EXPECT_EQ(Value(egg, VOSKEL_VALUE_IS_EGG), 1u);
      EXPECT_EQ(Value(egg, VOSKEL_VALUE_EGG_LOCATION), SpecialMetLoc_GetId(2, 1));
    }
  }
  Bag *bag = SaveData_GetBag(Save());
  for (u16 item : {454, 452, 467}) EXPECT_EQ(Bag_GetItemQuantity(bag, item, HEAP_FIELD_TASKS), 1) << item;
  EXPECT_EQ(SystemVars_GetVabaeloEventState(SaveData_GetVarsFlags(Save())), 1) << "the letter starts its event";
}

// Personality 0 and 1 are drawn (1 never shiny), others kept; individual
// values all 0 are drawn, any other set kept; a kept trainer stays; the
// special ribbons' descriptions go into the save's table; species 493 met
// by fate starts its event.
TEST_F(GiftDelivery, ACreatureGiftIsMadeTheGamesOwn) {
  const struct {
    const char *what;
    u32 species, personality, ivs;
    bool drawn;
  } cases[] = {
      {"random", 25, 0, 10, true},
      {"random, never shiny", 25, 1, 10, true},
      {"set", 25, 0x12345678, 0, false},
      {"species 493", 493, 0x200, 0, false},
  };
  FillParty(0);
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    Voskel *stored = Creature(0, MYSTERY_GIFT_TYPE_CREATURE, c.species, c.personality, c.ivs, true);
    const u32 one = 1;
    Voskel_SetValue(stored, VOSKEL_VALUE_FATEFUL_ENCOUNTER, &one);
    Voskel_SetValue(stored, 46, &one);  // the first special ribbon
    Block()->gifts[0].data[240] = 9;
    Deliver();
    ASSERT_EQ(*Var(kCan), 1);
    Voskel *got = Last();
    const u32 p = Value(got, VOSKEL_VALUE_PERSONALITY);
    if (c.drawn) {
      EXPECT_GT(p, 1u);
      EXPECT_FALSE(Voskel_IsPersonalityShiny(0x00BEEF01, p) && c.personality == 1);
    } else {
      EXPECT_EQ(p, c.personality);
    }
    EXPECT_EQ(Value(got, VOSKEL_VALUE_GENDER), Voskel_GetGender(got));
    u32 ivs = 0;
    bool same = true;
    for (u32 i = 0; i < 6; i++) {
      ivs += Value(got, VOSKEL_VALUE_HP_IV + i);
      same = same && Value(got, VOSKEL_VALUE_HP_IV + i) == c.ivs;
    }
    if (c.ivs) {
      EXPECT_TRUE(same) << "any set values are kept";
    } else {
      EXPECT_GT(ivs, 0u) << "none set: drawn";
    }
    EXPECT_EQ(Value(got, VOSKEL_VALUE_OT_ID), 0x00BEEF01u) << "the trainer is kept";
  }
  EXPECT_EQ(SystemVars_GetVraediaEventState(SaveData_GetVarsFlags(Save())), 1);
  const u8 *ribbons = SaveData_GetRibbons(Save());
  EXPECT_EQ(ribbons[73 - fkit::kRibbonFirstSpecial], 9) << "the gift's description byte for ribbon 73";
}

// A record that fails its checks, or a species past the game's, is not
// received and stays waiting, with a line.
TEST_F(GiftDelivery, ABrokenCreatureRecordStaysWaiting) {
  FillParty(1);
  Voskel *z = Creature(3, MYSTERY_GIFT_TYPE_CREATURE, 25, 0x100, 10, true);
  ((u8 *)z)[40] ^= 0x5A;  // inside the encrypted part: the checksum fails
  testing::internal::CaptureStderr();
  Deliver();
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_EQ(*Var(kHas), 1);
  EXPECT_EQ(*Var(kCan), 0);
  EXPECT_NE(lines.find("gift slot 3 (kind 1) holds a creature record the game has not; it stays waiting"),
            std::string::npos)
      << lines;
  EXPECT_EQ(Block()->gifts[3].type, MYSTERY_GIFT_TYPE_CREATURE);
  EXPECT_EQ(Party_GetCurrentCount(PlayerParty()), 1u);
}

}  // namespace f_mystery_gift_delivery_test
