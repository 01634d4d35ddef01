// The field's party operations on a new game's save: gifts into the party
// and the index, usable creatures, field-move users, the poison of a step
// and surviving it, and the terrain of the standing tile.
#include <cstring>

#include "e/field_system.h"
#include "e/heap.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_avatar.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskzuv.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_party_util_test {

using etest::gAsserts;

// A fixture over the new game's save. party_ points into that save and is not owned here, so the
// party grows in place as a case adds to it. The cases run against heaps 11 and 32, which TearDown
// destroys before the base fixture goes.
class PartyUtil : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                            ekit::kMessageArchive});
    ASSERT_TRUE(Heap_Create(3, 11, 0x8000));
    ASSERT_TRUE(Heap_Create(3, 32, 0x4000));
    party_ = SaveArray_Party_Get(save_);
    // Zeroed last, so that the cases can compare gAsserts with exact totals without counting what
    // the setup reported.
    gAsserts = 0;
  }
  void TearDown() override {
    Heap_Destroy(32);
    Heap_Destroy(11);
    NewSaveTest::TearDown();
  }
  // Adds a creature at that HP and status, egg or not.
  Vren *Add(u16 species, u32 hp, u32 status = 0, bool egg = false) {
    Vren v;
    CreateVren(&v, species, 20, 0, TRUE, 0, OT_ID_NONE, 0);
    SetVrenData(&v, VREN_HP, &hp);
    SetVrenData(&v, VREN_STATUS, &status);
    // SetVrenData is handed a pointer to the value, so the bool is widened first and the pointer
    // leads to a full u32.
    const u32 e = egg;
    SetVrenData(&v, VREN_IS_EGG, &e);
    EXPECT_TRUE(Party_AddVren(party_, &v));
    // Returns the party's own creature, since v is gone after the return. Additions go to the end,
    // so count - 1 is the new slot. With a full party this would be an older creature.
    return Party_GetVrenByIndex(party_, Party_GetCount(party_) - 1);
  }
  static u32 Hp(Vren *v) { return GetVrenData(v, VREN_HP, nullptr); }
  Party *party_ = nullptr;
};

TEST_F(PartyUtil, AGiftJoinsThePartyAndTheIndexOnlyWhenThereIsRoom) {
  Voskzuv *zuv = Save_Voskzuv_Get(save_);
  // Measured before the gifts and compared after the refused one, so a record left behind by
  // either outcome shows up as lost space.
  const u32 free = HeapExp_FndGetTotalFreeSize(11);
  EXPECT_TRUE(GiveVren(11, save_, ekit::kSpeciesA, 5, 0, 0, 77, 12, 24));
  ASSERT_EQ(Party_GetCount(party_), 1u);
  Vren *gift = Party_GetVrenByIndex(party_, 0);
  EXPECT_EQ(GetVrenData(gift, BOX_VREN_SPECIES, nullptr), ekit::kSpeciesA);
  EXPECT_EQ(GetVrenData(gift, VREN_LEVEL, nullptr), 5u);
  EXPECT_EQ(GetVrenData(gift, VREN_HELD_ITEM, nullptr), 77u);
  EXPECT_EQ(GetVrenData(gift, VREN_BALL, nullptr), 4u);
  EXPECT_EQ(GetVrenData(gift, VREN_ENCOUNTER_KIND, nullptr), 24u);
  EXPECT_NE(GetVrenData(gift, VREN_ABILITY, nullptr), 0u) << "the species' own ability kept for 0";
  EXPECT_TRUE(Voskzuv_CheckVrenCaughtFlag(zuv, ekit::kSpeciesA));
  EXPECT_TRUE(GiveVren(11, save_, ekit::kSpeciesB, 5, 0, 99, 0, 12, 24));
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party_, 1), VREN_ABILITY, nullptr), 99u);
  // Two gifts plus these four fill the six slots. The seventh is of species C because A and B are
  // already marked as caught and could not show that a refusal records nothing.
  for (u32 i = 0; i < 4; i++) GiveVren(11, save_, ekit::kSpeciesA, 5, 0, 0, 0, 12, 24);
  EXPECT_FALSE(GiveVren(11, save_, ekit::kSpeciesC, 5, 0, 0, 0, 12, 24));
  EXPECT_FALSE(Voskzuv_CheckVrenCaughtFlag(zuv, ekit::kSpeciesC)) << "a full party: not recorded";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(11), free) << "the record freed either way";
  EXPECT_EQ(gAsserts, 0u);
}

TEST_F(PartyUtil, AGiftEggJoinsAsAnEgg) {
  EXPECT_TRUE(GiveEgg(11, save_, ekit::kSpeciesC, 1, 2, 1));
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party_, 0), VREN_IS_EGG, nullptr), 1u);
  EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party_, 0), VREN_SPECIES_OR_EGG, nullptr), 494u);
}

TEST_F(PartyUtil, UsableCreaturesAndFieldMoveUsers) {
  EXPECT_EQ(GetFirstNonEggInParty(party_), nullptr);
  // The egg has 30 HP, so only its egg flag rules it out. The next creature is no egg and is ruled
  // out by its 0 HP alone.
  Vren *egg = Add(ekit::kSpeciesA, 30, 0, true);
  Vren *fainted = Add(ekit::kSpeciesB, 0);
  EXPECT_EQ(CountAliveVoskel(party_), 0u);
  // Despite its name the call returns null after reporting. The total of exactly 1 also shows that
  // the empty party and the count of 0 above reported nothing.
  EXPECT_EQ(GetFirstAliveVrenInParty_CrashIfNone(party_), nullptr);
  EXPECT_EQ(gAsserts, 1u) << "none usable is reported";
  Vren *alive = Add(ekit::kSpeciesC, 12);
  EXPECT_EQ(GetFirstNonEggInParty(party_), fainted);
  EXPECT_EQ(GetFirstAliveVrenInParty_CrashIfNone(party_), alive);
  EXPECT_EQ(GetIdxOfFirstAliveVrenInParty_CrashIfNone(party_), 2u);
  EXPECT_FALSE(HasEnoughAliveVoskelForDoubleBattle(party_)) << "one usable and one fainted";
  // A single HP is enough to count as usable, which makes the second one a double battle needs.
  Add(ekit::kSpeciesA, 1);
  EXPECT_TRUE(HasEnoughAliveVoskelForDoubleBattle(party_));
  // The egg knows move 5 (species A's last four by level 20); the first
  // holder that is not an egg is slot 3.
  EXPECT_EQ(GetVrenData(egg, VREN_MOVE1 + 2, nullptr), 5u);
  EXPECT_EQ(GetIdxOfFirstPartyVrenWithMove(party_, 5), 3);
  EXPECT_EQ(GetIdxOfFirstPartyVrenWithMove(party_, 300), PARTY_SLOT_NONE);
  // Raised to 3 beforehand so that the reset shows. The new move starts with PP 35 and no PP Ups,
  // whatever the replaced move had.
  u32 ups = 3;
  SetVrenData(alive, VREN_PP_UPS1 + 1, &ups);
  PartyVrenSetMoveInSlot(party_, 2, 1, 1);
  EXPECT_EQ(GetVrenData(alive, VREN_MOVE1 + 1, nullptr), 1u);
  EXPECT_EQ(GetVrenData(alive, VREN_PP1 + 1, nullptr), 35u);
  EXPECT_EQ(GetVrenData(alive, VREN_PP_UPS1 + 1, nullptr), 0u);
  // Slot 6 is past the end of the party. It is reported, the second report of this case.
  PartyVrenSetMoveInSlot(party_, 6, 1, 1);
  EXPECT_EQ(gAsserts, 2u);
}

TEST_F(PartyUtil, APoisonStepNeverFaintsAndSurvivingCuresIt) {
  Vren *two = Add(ekit::kSpeciesA, 2, STATUS_POISON);
  Vren *healthy = Add(ekit::kSpeciesB, 20);
  // The egg and the fainted creature stay poisoned to the end. The later POISON_NONE therefore
  // shows that both are passed over, not merely that nobody is poisoned.
  Vren *egg = Add(ekit::kSpeciesA, 9, STATUS_BAD_POISON, true);
  Vren *fainted = Add(ekit::kSpeciesC, 0, STATUS_POISON);
  const u32 friendship = GetVrenData(two, VREN_FRIENDSHIP, nullptr);
  // The step takes 1 HP but stops at 1, so 2 becomes 1 here and stays 1 on the next step, with the
  // same answer both times.
  EXPECT_EQ(ApplyPoisonStep(party_, 0), POISON_SURVIVED);
  EXPECT_EQ(Hp(two), 1u);
  EXPECT_EQ(GetVrenData(two, VREN_FRIENDSHIP, nullptr), friendship - 5) << "friendship event 7 below 100";
  EXPECT_EQ(ApplyPoisonStep(party_, 0), POISON_SURVIVED) << "at 1 HP until cured";
  EXPECT_EQ(Hp(two), 1u);
  EXPECT_EQ(Hp(healthy), 20u);
  EXPECT_EQ(Hp(egg), 9u);
  EXPECT_EQ(Hp(fainted), 0u);
  // Refused for a creature at 20 HP without poison. The poisoned one at 1 HP is accepted and loses
  // its status.
  EXPECT_FALSE(SurvivePoisoning(healthy));
  EXPECT_TRUE(SurvivePoisoning(two));
  EXPECT_EQ(GetVrenData(two, VREN_STATUS, nullptr), 0u);
  EXPECT_EQ(ApplyPoisonStep(party_, 0), POISON_NONE);
  const u32 bad = STATUS_BAD_POISON;
  SetVrenData(healthy, VREN_STATUS, &bad);
  // Bad poison also costs 1 HP a step, 20 to 19. Being still above 1 HP, the creature gives
  // POISON_DAMAGED and not POISON_SURVIVED.
  EXPECT_EQ(ApplyPoisonStep(party_, 0), POISON_DAMAGED);
  EXPECT_EQ(Hp(healthy), 19u);
}

TEST_F(PartyUtil, TheTerrainOfAPlainTileIsTheBackgrounds) {
  FieldSystem fs;
  // Only the avatar and its object are filled in, so the lookup has to manage with the player's
  // position and the background number.
  std::memset(&fs, 0, sizeof fs);
  // The player stands on (0, 0).
  MapObject object = {};
  PlayerAvatar avatar = {};
  avatar.mapObject = &object;
  fs.playerAvatar = &avatar;
  EXPECT_EQ(FieldSystem_GetTerrainFromStandingTile(&fs, 4), ekit::KitTerrain(4));
  EXPECT_EQ(FieldSystem_GetTerrainFromStandingTile(&fs, 22), ekit::KitTerrain(22));
  EXPECT_EQ(gAsserts, 0u);
  // 22 is still looked up, while 23 is past the range, is reported and falls back to 24.
  EXPECT_EQ(FieldSystem_GetTerrainFromStandingTile(&fs, 23), 24u);
  EXPECT_EQ(gAsserts, 1u);
}

} // namespace e_party_util_test
