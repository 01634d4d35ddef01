// Photos filled on the kit's continued field: the spot's values at their
// offsets, a special subject counting one creature, eggs leaving their slot
// empty.
#include <gtest/gtest.h>

#include <cstring>

#include "e/field_photo.h"
#include "e/field_system.h"
#include "e/map_object.h"
#include "e/walking_companion.h"
#include "e/party.h"
#include "e/voskel.h"
#include "continued_field.h"

using namespace QZ_NS;

namespace {

u16 At16(const Photo &p, u32 offset) {
  u16 v;
  std::memcpy(&v, reinterpret_cast<const u8 *>(&p) + offset, 2);
  return v;
}

class FieldPhoto : public etest::ContinuedOnMapA {};

TEST_F(FieldPhoto, SpotValuesAndSubjectCountOne) {
  Photo photo;
  Photo_InitFromArcData(&photo, fs_, 0x1FF, 7, 10, 11, 300, 301, 9, 44);
  const u8 *bytes = reinterpret_cast<const u8 *>(&photo);
  EXPECT_EQ(bytes[4] >> 1, 0x7F) << "only the title's low 7 bits";
  EXPECT_EQ(photo.creatureCount, 1);
  for (auto [offset, want] : {std::pair<u32, u16>{50, 7}, {52, 10}, {54, 11}, {64, 300}, {66, 301}, {68, 44}, {70, 9}})
    EXPECT_EQ(At16(photo, offset), want) << offset;
  for (u32 slot = 1; slot < 6; slot++) EXPECT_EQ(At16(photo, 108 + 4 * slot), 0) << slot;
  ASSERT_EQ(sCameraParam.distance, 0x29AEC) << "the kit's camera";
  EXPECT_EQ(std::memcmp(bytes + 72, &sCameraParam, sizeof sCameraParam), 0);
}

TEST_F(FieldPhoto, PartySlotsLeaveEggsEmpty) {
  Party *party = SaveArray_Party_Get(fs_->saveData);
  const u32 count = Party_GetCount(party);
  ASSERT_GT(count, 0u);
  const u32 egg = 1;
  SetVrenData(Party_GetVrenByIndex(party, 0), VREN_IS_EGG, &egg);
  Photo photo;
  Photo_InitFromArcData(&photo, fs_, 1, 7, 10, 11, 0, 0, 0, 0);
  EXPECT_EQ(photo.creatureCount, count) << "eggs count, their slots stay empty";
  EXPECT_EQ(At16(photo, 108), 0);
  for (u32 i = 1; i < count; i++) {
    Vren *vren = Party_GetVrenByIndex(party, i);
    EXPECT_EQ(At16(photo, 108 + 4 * i), GetVrenData(vren, VREN_IS_EGG, nullptr) ? 0 : GetVrenData(vren, BOX_VREN_SPECIES, nullptr)) << i;
  }
}

TEST_F(FieldPhoto, NoCreatureAbleToFightLeavesTheLeadOut) {
  Party *party = SaveArray_Party_Get(fs_->saveData);
  const u32 zero = 0;
  for (u32 i = 0; i < Party_GetCount(party); i++) SetVrenData(Party_GetVrenByIndex(party, i), VREN_HP, &zero);
  Photo photo;
  std::memset(&photo, 0x5A, sizeof photo);
  Photo_InitFromArcData(&photo, fs_, 1, 7, 10, 11, 0, 0, 0, 44);
  EXPECT_EQ(photo.creatureCount, 1);
  EXPECT_EQ(At16(photo, 108), 0) << "no lead in slot 0";
  Photo cleared;
  Photo_Init(&cleared);
  EXPECT_EQ(std::memcmp(photo.leaderNickname, cleared.leaderNickname, sizeof cleared.leaderNickname), 0)
      << "the nickname stays as cleared";
}

TEST_F(FieldPhoto, FiguresStandStillOutsideEvents) {
  MapObject *subject = createSpecialMapObject(fs_->mapObjectManager, 1, 1, 12, 13, PHOTO_SUBJECT_ID);
  MapObject *creature = createPartymonMapObject(fs_->mapObjectManager, 25, 0, TRUE, 1, 13, 14, FALSE);
  ASSERT_NE(subject, nullptr);
  ASSERT_NE(creature, nullptr);
  for (MapObject *o : {subject, creature}) {
    EXPECT_EQ(MapObject_GetMovement(o), 0u);
    EXPECT_EQ(MapObject_GetType(o), 0u);
    EXPECT_EQ(MapObject_GetXRange(o), -1);
    EXPECT_TRUE(MapObject_TestFlagsBits(o, 0x2400));
    EXPECT_EQ(MapObject_GetFlagsBitsMask(o, 0x180), 0u);
    EXPECT_TRUE(MapObject_CheckFlag29(o));
  }
  EXPECT_EQ(MapObject_GetID(subject), PHOTO_SUBJECT_ID);
  EXPECT_EQ(MapObject_GetID(creature), PHOTO_CREATURE_ID);
  EXPECT_EQ(MapObject_GetSpriteID(creature), FollowVren_GetSpriteID(25, 0, 1));
  MapObject_Delete(subject);
  MapObject_Delete(creature);
}

} // namespace
