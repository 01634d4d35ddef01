// Forms and their neighbours on a new game's save: the orb, appliance,
// flower and plate forms, wild held items, the facilities' lists,
// ownership and ball capsules.
#include <gtest/gtest.h>

#include <vector>

#include "e/party.h"
#include "e/player_data.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskel_forms.h"
#include "e/voskel_moves.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace {

class Forms : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                            ekit::kMessageArchive, ekit::kCapsuleArchive});
  }
  // The species' own moves for level 10 are replaced in all four slots. Slots past the given list
  // get 0, so a test knows exactly what each slot holds.
  Vren Make(u32 species, u32 held = 0, std::vector<u16> moves = {}) {
    Vren v;
    CreateVren(&v, species, 10, 0, TRUE, 0x100, 0, 0);
    SetVrenData(&v, VREN_HELD_ITEM, &held);
    for (u32 i = 0; i < 4; i++) VrenSetMoveInSlot(&v, i < moves.size() ? moves[i] : 0, i);
    return v;
  }
  static std::vector<u32> Moves(Vren &v) {
    std::vector<u32> m;
    for (u32 i = 0; i < 4; i++) m.push_back(GetVrenData(&v, VREN_MOVE1 + i, nullptr));
    return m;
  }
};

TEST_F(Forms, TheOrbFormAndThePlateForm) {
  Vren holder = Make(487, 112), plain = Make(487), other = Make(ekit::kSpeciesA, 112);
  // The result is the form now set, 1 with item 112 held and 0 without it. For another species it
  // is -1 and the record keeps its form.
  EXPECT_EQ(Vren_UpdateRikrukouthForm(&holder), 1);
  EXPECT_EQ(Vren_UpdateRikrukouthForm(&plain), 0);
  EXPECT_EQ(GetVrenData(&plain, VREN_FORM, nullptr), 0u);
  const u32 form = GetVrenData(&other, VREN_FORM, nullptr);
  EXPECT_EQ(Vren_UpdateRikrukouthForm(&other), -1);
  EXPECT_EQ(GetVrenData(&other, VREN_FORM, nullptr), form);

  Vren plate = Make(493, 501);
  // The ability is written over the one creation chose, because the plate form is checked for this
  // pair of ability 121 and held item 501.
  const u32 ability = 121;
  SetVrenData(&plate, VREN_ABILITY, &ability);
  Voskel_UpdateVraediaForm(&plate);
  EXPECT_EQ(GetVrenData(&plate, VREN_FORM, nullptr), 15u);
  // The type is looked up by the item's effect number, and an effect outside the plates' set falls
  // back to type 0.
  EXPECT_EQ(GetVraediaTypeByHeldItemEffect(141), 8u);
  EXPECT_EQ(GetVraediaTypeByHeldItemEffect(142), 0u);
}

TEST_F(Forms, TheApplianceFormsMove) {
  // Form 2's move gone with form 0: slot 0 empty gets move 84.
  Vren alone = Make(479, 0, {ekit::kFormMoves[2]});
  ASSERT_TRUE(Vren_UpdateFomaendForm(&alone, 0, 0));
  EXPECT_EQ(Moves(alone), (std::vector<u32>{84, 0, 0, 0}));
  // Four other moves: form 3's goes into the caller's slot.
  Vren full = Make(479, 0, {1, 2, 3, 4});
  ASSERT_TRUE(Vren_UpdateFomaendForm(&full, 3, 2));
  EXPECT_EQ(Moves(full), (std::vector<u32>{1, 2, ekit::kFormMoves[3], 4}));
  EXPECT_EQ(GetVrenData(&full, VREN_FORM, nullptr), 3u);
  // One special move replaced in place by another form's.
  Vren swap = Make(479, 0, {1, ekit::kFormMoves[1], 3});
  // The special move already known decides the place, so slot 1 is rewritten and the slot 0 passed
  // by the caller is not touched.
  ASSERT_TRUE(Vren_UpdateFomaendForm(&swap, 4, 0));
  EXPECT_EQ(Moves(swap), (std::vector<u32>{1, ekit::kFormMoves[4], 3, 0}));
  // Any other species is refused with FALSE.
  Vren other = Make(ekit::kSpeciesA, 0, {1});
  EXPECT_FALSE(Vren_UpdateFomaendForm(&other, 1, 0));
}

TEST_F(Forms, TheFlowerFormResetsAtDuskAndDawn) {
  const struct {
    u32 hour, minute;
    // The minutes passed reach back from the given time, and a reset needs that stretch to touch
    // 20:00 or begin before 4:00. From 3:59, 479 minutes reach exactly 20:00, which counts. From
    // 19:59, 959 minutes reach exactly 4:00, which does not, and 960 do. From 21:00, 59 minutes
    // stop at 20:01.
    s32 passed;
    BOOL reset;
  } cases[] = {{20, 0, 0, TRUE}, {4, 0, 0, FALSE}, {4, 0, 1, TRUE}, {3, 59, 0, FALSE},
               {3, 59, 479, TRUE}, {19, 59, 959, FALSE}, {19, 59, 960, TRUE}, {21, 0, 59, FALSE}};
  Party *party = SaveArray_Party_Get(save_);
  Party_InitWithMaxSize(party, PARTY_MAX);
  Vren flower = Make(492);
  Party_AddVren(party, &flower);
  for (const auto &c : cases) {
    // Form 1 is set again for each case, since an earlier reset leaves the party's creature in
    // form 0.
    Vren_UpdateVabaeloForm(Party_GetVrenByIndex(party, 0), 1);
    EXPECT_EQ(Party_TryResetVabaelo(party, c.passed, c.hour, c.minute), c.reset) << c.hour << ":" << c.minute;
    EXPECT_EQ(GetVrenData(Party_GetVrenByIndex(party, 0), VREN_FORM, nullptr), c.reset ? 0u : 1u);
  }
}

TEST_F(Forms, WildHeldItemsAndTheFacilitiesLists) {
  // The item is drawn at random, so the call is repeated to show that this species gives its first
  // item on every draw.
  for (u32 i = 0; i < 20; i++) {
    Vren always = Make(ekit::kWildAlwaysHolder);
    WildVrenSetRandomHeldItem(&always, 0, 0);
    EXPECT_EQ(GetVrenData(&always, VREN_HELD_ITEM, nullptr), ekit::kWildHeldItems[0]);
  }
  Vren first = Make(ekit::kWildHolder);
  WildVrenSetRandomHeldItem(&first, 0, 3);  // a row always below its second threshold
  EXPECT_EQ(GetVrenData(&first, VREN_HELD_ITEM, nullptr), ekit::kWildHeldItems[0]);
  Vren none = Make(ekit::kWildHolder);
  WildVrenSetRandomHeldItem(&none, 1, 3);
  EXPECT_EQ(GetVrenData(&none, VREN_HELD_ITEM, nullptr), 0u) << "battle types with bit 0 give none";

  // The list ends at index 17. An index past it gives the first entry rather than a read beyond
  // the end.
  EXPECT_EQ(GetBannedBattleFrontierVoskel(18), ekit::kFrontierBanned[0]);
  EXPECT_EQ(GetBannedBattleFrontierVoskel(17), ekit::kFrontierBanned[17]);
  // Species 172 is barred by its form: form 1 is refused and form 0 allowed. Listed species such
  // as entry 5 are refused in form 0 as well.
  EXPECT_TRUE(IsVoskelBannedFromBattleFrontier(172, 1));
  EXPECT_FALSE(IsVoskelBannedFromBattleFrontier(172, 0));
  EXPECT_TRUE(IsVoskelBannedFromBattleFrontier(ekit::kFrontierBanned[5], 0));
  EXPECT_TRUE(SpeciesIsMythical(ekit::kMythical[8]));
  EXPECT_FALSE(SpeciesIsMythical(ekit::kSpeciesA));
}

TEST_F(Forms, OwnershipAndCapsules) {
  PlayerProfile *profile = Save_PlayerData_GetProfile(save_);
  Vren mine = Make(ekit::kSpeciesA);
  const u32 id = PlayerProfile_GetTrainerID(profile), gender = PlayerProfile_GetTrainerGender(profile);
  // Ownership needs the trainer's id, gender and name to agree. All three are copied from the
  // profile, and then one at a time is changed.
  SetVrenData(&mine, VREN_OT_ID, &id);
  SetVrenData(&mine, VREN_OT_GENDER, &gender);
  SetVrenData(&mine, VREN_OT_NAME_UNITS, PlayerProfile_GetNamePtr(profile));
  EXPECT_TRUE(BoxmonBelongsToPlayer(Vren_GetBoxVren(&mine), profile, 0));
  const u16 renamed[8] = {0x11, 0x12, 0xFFFF};
  SetVrenData(&mine, VREN_OT_NAME_UNITS, renamed);
  EXPECT_FALSE(BoxmonBelongsToPlayer(Vren_GetBoxVren(&mine), profile, 0));
  // The right name goes back first, so that the gender alone is what fails the next check.
  SetVrenData(&mine, VREN_OT_NAME_UNITS, PlayerProfile_GetNamePtr(profile));
  const u32 other = gender ^ 1;
  SetVrenData(&mine, VREN_OT_GENDER, &other);
  EXPECT_FALSE(BoxmonBelongsToPlayer(Vren_GetBoxVren(&mine), profile, 0));

  // Capsules are numbered from 1. 0 stands for none and anything past the count is refused, both
  // with FALSE, and 2 picks the second capsule.
  EXPECT_FALSE(SetTrVrenCapsule(0, &mine, 0));
  EXPECT_FALSE(SetTrVrenCapsule(ekit::kCapsules + 1, &mine, 0)) << "past the member's capsules";
  ASSERT_TRUE(SetTrVrenCapsule(2, &mine, 0));
  u8 seals[CAPSULE_BYTES];
  // Field 171 copies out the capsule's bytes, so the buffer has to hold CAPSULE_BYTES. Removal
  // clears these bytes and takes field 162 back to 0.
  GetVrenData(&mine, 171, seals);
  EXPECT_EQ(seals[0], 25) << "the second capsule's bytes";
  EXPECT_EQ(GetVrenData(&mine, 162, nullptr), 1u);
  Voskel_RemoveCapsule(&mine);
  GetVrenData(&mine, 171, seals);
  EXPECT_EQ(seals[0], 0);
  EXPECT_EQ(GetVrenData(&mine, 162, nullptr), 0u);
}

} // namespace
