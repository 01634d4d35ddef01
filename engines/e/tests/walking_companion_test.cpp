// The walking companion on the kit's continued map A: its sprite by
// species, form and gender, where it may walk, the object the field builds
// for the lead and re-dresses when the lead changes, and its mood.
#include <gtest/gtest.h>

#include "e/field_system.h"
#include "e/follow_vren.h"
#include "e/map_object.h"
#include "e/party.h"
#include "e/player_avatar.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/walking_companion.h"
#include "continued_field.h"
#include "e_test.h"

using namespace QZ_NS;

namespace {

// Map A continued with the lead walking behind the player.
class Companion : public etest::ContinuedField {
 protected:
  void SetUp() override {
    ContinuedField::SetUp();
    const Location at = {ekit::kMapA, -1, 7, 9, DIR_SOUTH};
    // The saved companion object already wears the sprite of species A and the saved mode is
    // walking, so the continued field starts with an active companion.
    ASSERT_NO_FATAL_FAILURE(ContinueAt(
        at, {SavedPlayer(at), SavedCompanion(at, (u16)Sprite(ekit::KitCompanionModel(ekit::kSpeciesA)))},
        [](romfix::ESaveGame &g) { g.blocks[33][4] = FOLLOW_MODE_WALKING; }));
    fs_ = sFieldSysPtr;
    // Cleared after the field is running, so the counts in the cases leave out whatever the
    // continuing raised.
    etest::gAsserts = 0;
  }
  QZ_NS::FieldSystem *fs_ = nullptr;
  Party *party() const { return SaveArray_Party_Get(fs_->saveData); }
  FollowVrenSave *block() const { return Save_FollowVren_Get(fs_->saveData); }
  // The mode is the low two bits of the saved word; the mask keeps the other bits out of the
  // comparison.
  u32 mode() const { return block()->bits & 3; }
  // The companion is found by its object number, 253, so a case that builds a new one deletes the
  // old one first.
  MapObject *Object253() const { return MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, 253); }
  void SetHp(u32 slot, u32 hp) { SetVrenData(Party_GetVrenByIndex(party(), slot), VREN_HP, &hp); }
  void SetEgg(u32 slot) {
    const u32 one = 1;
    SetVrenData(Party_GetVrenByIndex(party(), slot), VREN_IS_EGG, &one);
  }
  u32 Species(u32 slot) { return GetVrenData(Party_GetVrenByIndex(party(), slot), BOX_VREN_SPECIES, nullptr); }
  // Model 1 is sprite 429. Sprite 428 itself, model 0, is the answer when there is no usable
  // model.
  static constexpr u32 Sprite(u32 model) { return 428 + model; }
};

TEST_F(Companion, ItsSpriteComesFromSpeciesFormAndGender) {
  // A species that is out of range or whose model lies past the sprites falls back to 428. A
  // gender or form without its own model falls back to the species' first model instead: form 2 of
  // species C is two models on, but form 3 is the first model again.
  const struct {
    const char *what;
    u32 species, form, gender, sprite;
  } cases[] = {
      {"the first species", ekit::kSpeciesA, 0, 0, Sprite(1)},
      {"the last species", 493, 0, 0, Sprite(ekit::KitCompanionModel(493))},
      {"past the last species", 494, 0, 0, 428},
      {"no species", 0, 0, 0, 428},
      {"a model past the sprites", 492, 0, 0, 428},
      {"a female with a model of her own", ekit::kSpeciesB, 0, 1, Sprite(ekit::KitCompanionModel(2) + 1)},
      {"a male of that species", ekit::kSpeciesB, 0, 0, Sprite(ekit::KitCompanionModel(2))},
      {"a genderless one of that species", ekit::kSpeciesB, 1, 2, Sprite(ekit::KitCompanionModel(2))},
      {"a form with a model", ekit::kSpeciesC, 2, 1, Sprite(ekit::KitCompanionModel(3) + 2)},
      {"a form past the models", ekit::kSpeciesC, 3, 0, Sprite(ekit::KitCompanionModel(3))},
  };
  for (const auto &c : cases) EXPECT_EQ(FollowVren_GetSpriteID(c.species, c.form, c.gender), c.sprite) << c.what;
}

TEST_F(Companion, TheMapDecidesWhoMayWalk) {
  // Permission depends on the species and the map together: the large species is refused next door
  // but not on map A, and species 50 is refused on a listed map but not on map A. Species 52 shows
  // that such a map does not refuse everyone.
  const struct {
    const char *what;
    u32 species, map;
    BOOL allowed;
  } cases[] = {
      {"anyone on map A", ekit::kSpeciesA, ekit::kMapA, TRUE},
      {"a large one on map A", ekit::kSpeciesB, ekit::kMapA, TRUE},
      {"a small one next door", ekit::kSpeciesA, ekit::kMapNeighbour, TRUE},
      {"a large one next door", ekit::kSpeciesB, ekit::kMapNeighbour, FALSE},
      {"nobody inside B", ekit::kSpeciesA, ekit::kMapB, FALSE},
      {"species 50 where all others may", 50, ekit::kCompanionRefusingMaps[0], FALSE},
      {"species 51 there too", 51, ekit::kCompanionRefusingMaps[1], FALSE},
      {"species 52 there", 52, ekit::kCompanionRefusingMaps[0], TRUE},
      {"species 50 on map A", 50, ekit::kMapA, TRUE},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FollowVren_GetPermissionBySpeciesAndMap(c.species, c.map), c.allowed) << c.what;
}

// The continued game's companion is dressed for the lead again; a map
// built afresh puts it on the player's tile, hidden until he moves.
TEST_F(Companion, TheContinuedGamesLeadWalksBehindThePlayer) {
  MapObject *o = Object253();
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(FollowVren_GetMapObject(fs_), o);
  EXPECT_TRUE(FollowVren_IsActive(fs_));
  EXPECT_TRUE(FollowVren_IsVisible(fs_));
  EXPECT_EQ(mode(), FOLLOW_MODE_WALKING);
  EXPECT_EQ(FollowVren_GetSpecies(o), Species(0));
  // The mood record points at the creature in the party itself, so the addresses are compared and
  // not the contents.
  EXPECT_EQ(fs_->companionMood->creature, Party_GetVrenByIndex(party(), 0));

  // Frees object number 253, so that the checks below are made on the newly built companion and
  // not on the one from the save.
  MapObject_Delete(o);
  o = FollowVren_InitMapObject(fs_->mapObjectManager, PlayerAvatar_GetXCoord(fs_->playerAvatar),
                               PlayerAvatar_GetZCoord(fs_->playerAvatar), DIR_SOUTH, ekit::kMapA);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(MapObject_GetID(o), 253u);
  EXPECT_FALSE(FollowVren_IsVisible(fs_)) << "hidden until the player moves";
  EXPECT_TRUE(FollowVren_IsWaitingToReappear(o));
  EXPECT_EQ(mode(), FOLLOW_MODE_WALKING);
  EXPECT_EQ(MapObject_GetSpriteID(o), Sprite(ekit::KitCompanionModel(Species(0))));
  EXPECT_EQ(MapObject_GetMovement(o), (u32)FOLLOW_VREN_MOVEMENT);
  EXPECT_EQ(MapObject_GetScriptID(o), (u32)FOLLOW_VREN_SCRIPT);
  EXPECT_EQ(FollowVren_GetSpecies(o), Species(0));
  // The parameter packs several values, and it equals the bare model number only because this
  // species has size class 0.
  EXPECT_EQ(MapObject_GetParam(o, 1), (s32)ekit::KitCompanionModel(Species(0))) << "size class 0, byte 2 the model";
  EXPECT_EQ(MapObject_GetXCoord(o), PlayerAvatar_GetXCoord(fs_->playerAvatar));
  EXPECT_EQ(MapObject_GetZCoord(o), PlayerAvatar_GetZCoord(fs_->playerAvatar));
  EXPECT_TRUE(MapObject_TestFlagsBits(o, MAP_OBJ_KEEP | MAP_OBJ_DRAW_NO_HEIGHT));
}

TEST_F(Companion, ALeadChangeRedressesItAndNoLivingLeadPutsItAway) {
  // The steps below need exactly one creature behind the lead, so that the second faint leaves
  // nobody alive.
  ASSERT_EQ(Party_GetCount(party()), 2u);
  const u32 second = Species(1);
  SetHp(0, 0);
  // Changing the hit points does not touch the companion; this call is what looks for a new lead
  // and dresses the object for it.
  FollowVren_ChangeVren(fs_->mapObjectManager, ekit::kMapA);
  MapObject *o = Object253();
  ASSERT_EQ(FollowVren_GetMapObject(fs_), o);
  EXPECT_EQ(FollowVren_GetSpecies(o), second) << "the first living creature leads";
  // The expected sprite uses the second creature's own gender, since a species may have a separate
  // female model.
  EXPECT_EQ(MapObject_GetSpriteID(o), FollowVren_GetSpriteID(second, 0, GetVrenData(Party_GetVrenByIndex(party(), 1), VREN_GENDER, nullptr)));
  EXPECT_TRUE(FollowVren_IsActive(fs_));

  // Nobody lives: put away, hidden, not active, and no check fails.
  SetHp(1, 0);
  // Only the difference across the call counts, so earlier failed checks would not disturb this
  // one.
  const u32 asserts = etest::gAsserts;
  FollowVren_ChangeVren(fs_->mapObjectManager, ekit::kMapA);
  EXPECT_EQ(etest::gAsserts, asserts);
  EXPECT_FALSE(FollowVren_IsActive(fs_));
  EXPECT_EQ(mode(), FOLLOW_MODE_PUT_AWAY);
  // The result reads the other way round from the function's name: true means that the object is
  // hidden.
  EXPECT_TRUE(MapObject_CheckVisible(o)) << "hidden";
  EXPECT_FALSE(FollowVren_IsWaitingToReappear(o)) << "not even when the player moves";

  // Healed: it walks again and shows once the player moves.
  SetHp(0, 20);
  // The object `o` from before is still the companion: a change of lead dresses the existing
  // object again, even after it was put away.
  FollowVren_ChangeVren(fs_->mapObjectManager, ekit::kMapA);
  EXPECT_TRUE(FollowVren_IsActive(fs_));
  EXPECT_EQ(mode(), FOLLOW_MODE_WALKING);
  EXPECT_TRUE(FollowVren_IsWaitingToReappear(o));
  EXPECT_EQ(FollowVren_GetSpecies(o), Species(0));
}

TEST_F(Companion, ALeadNotAllowedHereIsStillDressedAndMarkedChanged) {
  // Only the map argument is B; the player still stands on map A. The refusal does not stop the
  // new dressing, it just leaves the mark for later.
  FollowVren_ChangeVren(fs_->mapObjectManager, ekit::kMapB);
  EXPECT_EQ(fs_->walkingCompanion.changed, 1);
  EXPECT_EQ(FollowVren_GetSpecies(Object253()), Species(0));
}

TEST_F(Companion, BuildingPicksTheLeadAndHidesItWhileThePlayerSurfs) {
  MapObject_Delete(Object253());
  // Only fainted creatures and an egg: the first that is no egg.
  SetEgg(0);
  // Slot 0 is an egg and slot 1 has fainted, so nobody is fit to lead. The choice falls back on
  // the first creature that is no egg, which is slot 1.
  SetHp(1, 0);
  MapObject *o = FollowVren_InitMapObject(fs_->mapObjectManager, 8, 9, DIR_SOUTH, ekit::kMapA);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(FollowVren_GetSpecies(o), Species(1));
  MapObject_Delete(o);

  // Surfing does not prevent the building: the object exists, but hidden, in the put-away mode and
  // with a movement of its own, and the player's next step does not bring it out.
  PlayerAvatar_SetState(fs_->playerAvatar, PLAYER_STATE_SURFING);
  o = FollowVren_InitMapObject(fs_->mapObjectManager, 8, 9, DIR_SOUTH, ekit::kMapA);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(mode(), FOLLOW_MODE_PUT_AWAY);
  EXPECT_EQ(MapObject_GetMovement(o), (u32)FOLLOW_VREN_MOVEMENT_PUT_AWAY);
  EXPECT_TRUE(MapObject_CheckVisible(o));
  EXPECT_FALSE(FollowVren_IsWaitingToReappear(o));
  MapObject_Delete(o);

  // Inside B no companion is built at all.
  PlayerAvatar_SetState(fs_->playerAvatar, PLAYER_STATE_WALKING);
  EXPECT_EQ(FollowVren_InitMapObject(fs_->mapObjectManager, 8, 9, DIR_SOUTH, ekit::kMapB), nullptr);
  EXPECT_FALSE(FollowVren_IsActive(fs_));
}

TEST_F(Companion, TheParameterBitsKeepApart) {
  MapObject *o = Object253();
  // These settings share the object's parameter storage, so they are all made first and read back
  // after the others have changed.
  FollowVren_SetHiddenUntilMove(o, TRUE);
  FollowVren_SetAppearEffectBit(o, TRUE);
  FollowVren_SetPendingFacing(o, DIR_EAST);
  EXPECT_EQ(FollowVren_GetPendingFacing(o), DIR_EAST);
  FollowVren_QueueMovement(o, 23);
  EXPECT_EQ(FollowVren_GetQueuedMovement(o), 23u);
  EXPECT_EQ(FollowVren_GetPendingFacing(o), 0) << "queueing clears the facing";
  const u32 asserts = etest::gAsserts;
  // The second request is refused: it raises one failed check and leaves the queued 23 as it was.
  FollowVren_QueueMovement(o, 24);
  EXPECT_EQ(etest::gAsserts, asserts + 1);
  EXPECT_EQ(FollowVren_GetQueuedMovement(o), 23u);
  EXPECT_TRUE(FollowVren_HasAppearEffectBit(o));
  EXPECT_TRUE(FollowVren_IsWaitingToReappear(o));
  // Clears the wait for the player's move, so the companion stays hidden, but leaves the appear
  // effect's bit set.
  FollowVren_HideStay(fs_);
  EXPECT_FALSE(FollowVren_IsWaitingToReappear(o));
  EXPECT_TRUE(FollowVren_HasAppearEffectBit(o));
}

TEST_F(Companion, ItsMoodStaysWithinItsBoundsAndDriftsToNeutral) {
  CompanionMood *r = fs_->companionMood;
  ASSERT_NE(r, nullptr);
  ASSERT_EQ(r->creature, Party_GetVrenByIndex(party(), 0)) << "the lead's mood";
  // Sums are held to -127 and 127: 120 + 10 would be 130, and -120 - 10 gives -127, not -128. The
  // last row lands exactly on the bound.
  const struct {
    s32 from, delta, to;
  } cases[] = {{120, 10, 127}, {-120, -10, -127}, {5, -7, -2}, {0, 127, 127}};
  for (const auto &c : cases) {
    FieldSystem_UnkSub108_SetVrenMood(r, c.from);
    FieldSystem_UnkSub108_AddVrenMood(r, c.delta);
    EXPECT_EQ(FieldSystem_UnkSub108_GetVrenMood(r), c.to) << c.from << " + " << c.delta;
  }
  FieldSystem_UnkSub108_SetVrenMood(r, -2);
  FieldSystem_UnkSub108_MoveMoodTowardsNeutral(r);
  EXPECT_EQ(FieldSystem_UnkSub108_GetVrenMood(r), -1);
  FieldSystem_UnkSub108_SetVrenMood(r, 1);
  FieldSystem_UnkSub108_MoveMoodTowardsNeutral(r);
  // The second step starts at 0 and has to stay there; a step that did not check for neutral would
  // swing to the other side.
  FieldSystem_UnkSub108_MoveMoodTowardsNeutral(r);
  EXPECT_EQ(FieldSystem_UnkSub108_GetVrenMood(r), 0);

  // The same creature again keeps its mood; another one starts at neutral.
  FieldSystem_UnkSub108_SetVrenMood(r, 40);
  Vren *lead = Party_GetVrenByIndex(party(), 0), *other = Party_GetVrenByIndex(party(), 1);
  FieldSystem_UnkSub108_Set(r, lead, (u16)Species(0), GetVrenData(lead, VREN_PERSONALITY, nullptr));
  EXPECT_EQ(FieldSystem_UnkSub108_GetVrenMood(r), 40);
  // A species of 0 means that there is no creature to take over, so the record keeps the lead.
  FieldSystem_UnkSub108_Set(r, other, 0, 0);
  EXPECT_EQ(r->creature, lead) << "species 0 changes nothing";
  // The creature gets a mood of its own first, so the 0 read below shows that the record starts at
  // neutral and does not take over this 9.
  const s8 moody = 9;
  SetVrenData(other, VREN_MOOD, &moody);
  FieldSystem_UnkSub108_Set(r, other, (u16)Species(1), GetVrenData(other, VREN_PERSONALITY, nullptr));
  EXPECT_EQ(FieldSystem_UnkSub108_GetVrenMood(r), 0);

  // Without a creature the check fails and the mood reads neutral.
  CompanionMood empty = {};
  const u32 asserts = etest::gAsserts;
  EXPECT_EQ(FieldSystem_UnkSub108_GetVrenMood(&empty), 0);
  FieldSystem_UnkSub108_AddVrenMood(&empty, 3);
  // Both the read and the change fail the check, one count each, and neither needs a creature to
  // return.
  EXPECT_EQ(etest::gAsserts, asserts + 2);
}

} // namespace
