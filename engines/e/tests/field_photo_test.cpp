// Photos filled on the kit's continued field: the spot's values at their
// offsets, a special subject counting one creature, eggs leaving their slot
// empty. Taking and viewing photos through map A's script: the scene on
// the spot's map, the shutter's time, the full album's refusal, the viewer
// stepping through the album and the way back.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <vector>

#include "e/field_photo.h"
#include "e/field_system.h"
#include "e/map_object.h"
#include "e/walking_companion.h"
#include "e/party.h"
#include "e/voskel.h"
#include "e/camera.h"
#include "e/field_app_launchers.h"
#include "e/overlay_manager.h"
#include "e/qjx_rtc.h"
#include "e/save_blocks.h"
#include "continued_field.h"
#include "script_commands.h"

using namespace QZ_NS;

namespace e_field_photo_test {
// The album's answers, one a launch: view photo `index`, or close (< 0).
std::deque<int> sAnswers;
// Gets one entry from each call of Answer, so its size tells how often the album was opened and
// its order tells which index each opening asked for.
std::vector<u8> sOpenedOn;
// The record holds the answer byte (1 view) and the index it opens on.
void Answer(PhotoAlbumArgs *args) {
  // The high byte is copied before the answer is written below; read afterwards, it would give the
  // test's own choice and not the index the game asked for.
  sOpenedOn.push_back((u8)(args->value >> 8));
  // With no answer queued the record stays as the game filled it.
  if (sAnswers.empty()) return;
  const int answer = sAnswers.front();
  sAnswers.pop_front();
  // Answer 5 becomes 5 << 8 \| 1 = 0x0501, the index in the high byte and the view choice in the
  // low one. A negative answer keeps the high byte and clears the low one, so 0x0100 stays 0x0100.
  // An index has to fit in 8 bits.
  args->value = answer >= 0 ? (u16)(answer << 8 | 1) : (u16)(args->value & 0xFF00);
}
} // namespace e_field_photo_test
namespace pt = e_field_photo_test;

extern "C" {
// These names follow the linker's --wrap convention: calls to the album's main function arrive at
// the __wrap_ name, and the __real_ name leads to the game's own function. Both spell out the
// mangled namespace and parameter types, so they have to change together with that function's
// signature.
BOOL __real__ZN3vaz15PhotoAlbum_MainEPNS_14OverlayManagerEPj(OverlayManager *app, u32 *state);
BOOL __wrap__ZN3vaz15PhotoAlbum_MainEPNS_14OverlayManagerEPj(OverlayManager *app, u32 *state) {
  // The answer is written before the real function runs, so whatever it does afterwards starts
  // from the test's choice.
  pt::Answer(static_cast<PhotoAlbumArgs *>(app->args));
  return __real__ZN3vaz15PhotoAlbum_MainEPNS_14OverlayManagerEPj(app, state);
}
}

namespace {

// Copies the two bytes out instead of casting the pointer, so the offset needs no alignment. The
// caller keeps offset + 2 within the size of Photo.
u16 At16(const Photo &p, u32 offset) {
  u16 v;
  std::memcpy(&v, reinterpret_cast<const u8 *>(&p) + offset, 2);
  return v;
}

class FieldPhoto : public etest::ContinuedOnMapA {};

TEST_F(FieldPhoto, SpotValuesAndSubjectCountOne) {
  Photo photo;
  // Nearly every argument has a value of its own, so two fields that got swapped show up in the
  // checks by offset. The last two land in reverse order: 9 goes to offset 70 and 44 to offset 68.
  Photo_InitFromArcData(&photo, fs_, 0x1FF, 7, 10, 11, 300, 301, 9, 44);
  const u8 *bytes = reinterpret_cast<const u8 *>(&photo);
  // The title sits above bit 0 of byte 4, so the shift drops that bit first. 0x1FF needs nine
  // bits, and the seven that fit leave 0x7F.
  EXPECT_EQ(bytes[4] >> 1, 0x7F) << "only the title's low 7 bits";
  EXPECT_EQ(photo.creatureCount, 1);
  for (auto [offset, want] : {std::pair<u32, u16>{50, 7}, {52, 10}, {54, 11}, {64, 300}, {66, 301}, {68, 44}, {70, 9}})
    EXPECT_EQ(At16(photo, offset), want) << offset;
  // Creature slots are 4 bytes apart from offset 108, which puts slot 1 at 112 and slot 5 at 128.
  // Slot 0 is left out because a subject photo may still hold the lead there.
  for (u32 slot = 1; slot < 6; slot++) EXPECT_EQ(At16(photo, 108 + 4 * slot), 0) << slot;
  // Pins the camera values to a known setting first, so that the byte comparison below can't pass
  // on a camera that was never set up.
  ASSERT_EQ(sCameraParam.distance, 0x29AEC) << "the kit's camera";
  EXPECT_EQ(std::memcmp(bytes + 72, &sCameraParam, sizeof sCameraParam), 0);
}

TEST_F(FieldPhoto, PartySlotsLeaveEggsEmpty) {
  Party *party = SaveArray_Party_Get(fs_->saveData);
  const u32 count = Party_GetCount(party);
  ASSERT_GT(count, 0u);
  // SetVrenData takes the address of the new value, which is why the flag needs a variable.
  const u32 egg = 1;
  SetVrenData(Party_GetVrenByIndex(party, 0), VREN_IS_EGG, &egg);
  Photo photo;
  // A last argument of 0 asks for a party photo; the 44 in the other cases makes it a subject
  // photo with a count of one.
  Photo_InitFromArcData(&photo, fs_, 1, 7, 10, 11, 0, 0, 0, 0);
  EXPECT_EQ(photo.creatureCount, count) << "eggs count, their slots stay empty";
  // The egg is at the head of the party, so this also shows that later creatures don't move up:
  // the second one stays at offset 112.
  EXPECT_EQ(At16(photo, 108), 0);
  for (u32 i = 1; i < count; i++) {
    Vren *vren = Party_GetVrenByIndex(party, i);
    // The kit's party may hold further eggs, so each expected value is worked out from the
    // creature itself.
    EXPECT_EQ(At16(photo, 108 + 4 * i), GetVrenData(vren, VREN_IS_EGG, nullptr) ? 0 : GetVrenData(vren, BOX_VREN_SPECIES, nullptr)) << i;
  }
}

TEST_F(FieldPhoto, NoCreatureAbleToFightLeavesTheLeadOut) {
  Party *party = SaveArray_Party_Get(fs_->saveData);
  const u32 zero = 0;
  for (u32 i = 0; i < Party_GetCount(party); i++) SetVrenData(Party_GetVrenByIndex(party, i), VREN_HP, &zero);
  Photo photo;
  // The photo is filled with a pattern first, so a zero in slot 0 or a cleared nickname must have
  // been written by the call and can't be left over from the stack.
  std::memset(&photo, 0x5A, sizeof photo);
  Photo_InitFromArcData(&photo, fs_, 1, 7, 10, 11, 0, 0, 0, 44);
  EXPECT_EQ(photo.creatureCount, 1);
  EXPECT_EQ(At16(photo, 108), 0) << "no lead in slot 0";
  // A photo that was only initialised serves as the reference, so the test doesn't depend on what
  // a cleared nickname looks like.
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
  // The two figures come from different creation functions but have to end up with the same
  // standing-still setup, so one set of checks covers both.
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

// Runs photo scripts on map A and steps the main loop by hand, so that a test can look at the
// scene while the task is still under way and again after it has ended.
class PhotoTasks : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kPhotoSpotArchive, ekit::kPhotoCameraArchive});
    // These queues are globals that outlive a fixture, so answers an earlier case left unused
    // would otherwise steer this one.
    pt::sAnswers.clear(), pt::sOpenedOn.clear();
    // The kit's saved album holds photos of its own; these cases start empty.
    Save_PhotoAlbum_Init(Album());
  }
  void TearDown() override {
    // Done here and not in the tests, so a case that stops at a failed assertion doesn't leave a
    // frozen clock to the next one.
    QJX_RTC_UnfreezeTime();
    ScriptCommands::TearDown();
  }
  PhotoAlbum *Album() { return Save_PhotoAlbum_Get(fs_->saveData); }
  // Checks before each pass and once more after the last, so a cap of 200 allows at most 200
  // passes. The condition runs every time, which lets callers record what they saw in passing.
  static bool Until(const std::function<bool()> &done, u32 cap) {
    for (u32 i = 0; i < cap; i++) {
      if (done()) return true;
      MainLoopPass();
    }
    return done();
  }
  // Gives 0 when there is no object manager, so it can be polled while maps change. Inactive
  // entries may lie between active ones, so the whole capacity is searched.
  u32 Count(u32 id) {
    u32 n = 0;
    MapObjectManager *m = fs_->mapObjectManager;
    for (s32 i = 0; m && i < m->capacity; i++)
      if (MapObject_CheckActive(&m->objects[i]) && MapObject_GetID(&m->objects[i]) == id) n++;
    return n;
  }
  // The map id alone doesn't show that the field is up, so both conditions have to hold before a
  // test looks at the scene.
  bool OnSceneMap() { return fs_->location->mapId == ekit::kMapB && FieldSystem_IsFieldMapRunning(fs_); }
  void TakePhoto(u16 spot) {
    Start(ekit::Script().Cmd("LockAll").Cmd("MypresnovPhoto", {spot}).Cmd("ReleaseAll").Cmd("End"));
  }
  // The party's creatures a photo shows: eggs leave their place empty.
  u32 Shown() {
    Party *party = SaveArray_Party_Get(fs_->saveData);
    u32 n = 0;
    for (u32 i = 0; i < Party_GetCount(party); i++)
      if (!GetVrenData(Party_GetVrenByIndex(party, i), VREN_IS_EGG, nullptr)) n++;
    return n;
  }
  // Map A at (7, 9) facing south is where these cases start, so this holds both after a trip to
  // the scene and when the player never left.
  void ExpectBackOnMapA() {
    EXPECT_EQ(fs_->location->mapId, ekit::kMapA);
    EXPECT_EQ(PlayerAvatar_GetXCoord(fs_->playerAvatar), 7);
    EXPECT_EQ(PlayerAvatar_GetZCoord(fs_->playerAvatar), 9);
    EXPECT_EQ(PlayerAvatar_GetFacingDirection(fs_->playerAvatar), DIR_SOUTH);
    EXPECT_EQ(Count(PHOTO_SUBJECT_ID), 0u);
  }
};

TEST_F(PhotoTasks, TakingAPhotoPosesThePartyAndStoresTheShuttersTime) {
  MapObject *companion = FollowVren_GetMapObject(fs_);
  ASSERT_NE(companion, nullptr) << "the kit's lead follows";
  // The coordinates are kept, not the object: the trip changes maps, and the companion is looked
  // up anew at the end.
  const s32 companionX = MapObject_GetXCoord(companion), companionZ = MapObject_GetZCoord(companion);
  QJX_RTC_SetAndFreezeTime(10, 0);
  ASSERT_NO_FATAL_FAILURE(TakePhoto(0));
  ASSERT_TRUE(Until([&] { return OnSceneMap(); }, 200)) << "the scene's map never came";
  // The clock moves from 10:00 to 11:30 between the start and the shutter. A photo stamped at the
  // start would hold 10 and 0 at offsets 60 and 62, not 11 and 30.
  QJX_RTC_SetAndFreezeTime(11, 30);
  const u32 shown = Shown();
  ASSERT_GT(shown, 0u);
  ASSERT_TRUE(Until([&] { return Count(PHOTO_CREATURE_ID) == shown; }, 200)) << "the party was not posed";
  EXPECT_EQ(Camera_GetDistance(static_cast<Camera *>(fs_->camera)), sCameraParam.distance);
  MapObject *player = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, MAP_OBJECT_ID_PLAYER);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(MapObject_GetXCoord(player), ekit::kPhotoSpotX);
  EXPECT_EQ(MapObject_GetZCoord(player), ekit::kPhotoSpotZ);
  ASSERT_TRUE(UntilIdle(600)) << "the photo task never ended";
  ExpectBackOnMapA();
  Photo photo;
  ASSERT_TRUE(PhotoAlbum_GetPhotoByIndex(Album(), &photo, 0));
  // The stored count includes eggs, unlike the number of posed figures: three creatures with one
  // egg among them would give 3 here and 2 from Shown().
  EXPECT_EQ(photo.creatureCount, Party_GetCount(SaveArray_Party_Get(fs_->saveData)));
  for (auto [offset, want] : {std::pair<u32, u16>{50, ekit::kMapB}, {52, ekit::kPhotoSpotX}, {54, ekit::kPhotoSpotZ},
                              {60, 11}, {62, 30}, {68, 0}, {70, ekit::kPhotoSpotByte9}})
    EXPECT_EQ(At16(photo, offset), want) << offset << ": the shutter's time, not the start's";
  EXPECT_EQ(reinterpret_cast<const u8 *>(&photo)[4] >> 1, ekit::kPhotoSpotTitle);
  RTC_Time now;
  QJX_RTC_CopyTime(&now);
  // The test froze the clock and doesn't release it before this point, so a running clock is the
  // task's doing.
  EXPECT_FALSE(now.hour == 11 && now.minute == 30 && now.second == 0) << "the clock runs again";
  companion = FollowVren_GetMapObject(fs_);
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(MapObject_GetXCoord(companion), companionX) << "the companion back where it stood";
  EXPECT_EQ(MapObject_GetZCoord(companion), companionZ);
}

TEST_F(PhotoTasks, ASpecialSubjectStandsBesideTheLead) {
  // Taken before the trip, since objects with this id may already stand on map A; the end of the
  // test compares against it and not against 0.
  const u32 companions = Count(PHOTO_CREATURE_ID);
  ASSERT_NO_FATAL_FAILURE(TakePhoto(1));
  // The map check matters here, because a creature counted on map A would otherwise end the wait
  // too early.
  ASSERT_TRUE(Until([&] { return OnSceneMap() && Count(PHOTO_SUBJECT_ID) && Count(PHOTO_CREATURE_ID); }, 300));
  MapObject *subject = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, PHOTO_SUBJECT_ID);
  MapObject *lead = MapObjectManager_GetFirstActiveObjectByID(fs_->mapObjectManager, PHOTO_CREATURE_ID);
  EXPECT_EQ(MapObject_GetSpriteID(subject), ekit::kPhotoSubjectSprite);
  EXPECT_EQ(MapObject_GetXCoord(subject), ekit::kPhotoSpotX + 2);
  EXPECT_EQ(MapObject_GetZCoord(subject), ekit::kPhotoSpotZ);
  EXPECT_EQ(MapObject_GetXCoord(lead), ekit::kPhotoSpotX + 1);
  EXPECT_EQ(MapObject_GetZCoord(lead), ekit::kPhotoSpotZ - 1);
  EXPECT_EQ(MapObject_GetFacingDirection(subject), (s32)DIR_SOUTH);
  ASSERT_TRUE(UntilIdle(600));
  EXPECT_EQ(Count(PHOTO_CREATURE_ID), companions) << "the figures are gone, the companion back";
  ExpectBackOnMapA();
  Photo photo;
  ASSERT_TRUE(PhotoAlbum_GetPhotoByIndex(Album(), &photo, 0));
  // Two figures pose, but only the lead counts as a creature.
  EXPECT_EQ(photo.creatureCount, 1);
  EXPECT_EQ(At16(photo, 68), ekit::kPhotoSubjectSprite);
}

TEST_F(PhotoTasks, AFullAlbumStartsNothing) {
  Photo photo;
  Photo_InitFromArcData(&photo, fs_, 1, ekit::kMapB, 3, 6, 0, 0, 0, 0);
  for (u32 i = 0; i < PHOTO_SLOTS; i++) PhotoAlbum_SetPhotoAtIndex(Album(), &photo, i);
  const PhotoAlbum before = *Album();
  ASSERT_NO_FATAL_FAILURE(TakePhoto(0));
  bool left = false;
  // The flag only ever turns true and is updated before each pass, so leaving the field for a
  // short while is noticed even if the player is back when the task ends.
  ASSERT_TRUE(Until([&] {
    left = left || !FieldSystem_IsFieldMapRunning(fs_) || fs_->location->mapId != ekit::kMapA;
    return !fs_->task;
  }, 200));
  EXPECT_FALSE(left) << "the field stays as it was";
  EXPECT_EQ(std::memcmp(&before, Album(), sizeof before), 0);
  ExpectBackOnMapA();
  // The script gives no result to look at, so the function is called directly to see the reason
  // for the refusal.
  EXPECT_EQ(FieldSystem_TakePhoto(fs_, 0), PHOTO_NO_SLOT);
}

// Two photos of map B: the party at 9:15 and the special subject.
TEST_F(PhotoTasks, TheViewerStepsThroughTheAlbumAndReturns) {
  // Frozen only while the two photos are made, which stamps them with 9:15. The clock runs again
  // before the viewer starts, so a 9:15 seen later has to come from the photo.
  QJX_RTC_SetAndFreezeTime(9, 15);
  Photo party, subject;
  Photo_InitFromArcData(&party, fs_, 1, ekit::kMapB, ekit::kPhotoSpotX, ekit::kPhotoSpotZ, 0, 0, 0, 0);
  Photo_InitFromArcData(&subject, fs_, 1, ekit::kMapB, ekit::kPhotoSpotX, ekit::kPhotoSpotZ, 0, 0, 0,
                        ekit::kPhotoSubjectSprite);
  QJX_RTC_UnfreezeTime();
  PhotoAlbum_SetPhotoAtIndex(Album(), &party, 0);
  PhotoAlbum_SetPhotoAtIndex(Album(), &subject, 1);
  const u32 loadMode = fs_->mapLoadMode;
  // The first opening chooses photo 0 and the second one closes the album.
  pt::sAnswers = {0, -1};
  ASSERT_NO_FATAL_FAILURE(Start(ekit::Script().Cmd("LockAll").Cmd("OpenPhotoAlbum").Cmd("RestoreOverworld")
                                    .Cmd("ReleaseAll").Cmd("End")));
  // Tells the two photos apart by their figures: the party photo has no subject and all creatures
  // that aren't eggs, the other one subject and one creature.
  auto shown = [&](bool withSubject) {
    return OnSceneMap() && fs_->photoView && Count(PHOTO_SUBJECT_ID) == (withSubject ? 1u : 0u) &&
           Count(PHOTO_CREATURE_ID) == (withSubject ? 1u : Shown());
  };
  ASSERT_TRUE(Until([&] { return shown(false); }, 300)) << "the first photo was not shown";
  auto *view = static_cast<FieldViewPhoto *>(fs_->photoView);
  PhotoAlbumScrollParam scroll;
  FieldViewPhoto_GetAlbumScrollParam(view, &scroll);
  // One more than the party's count, with eggs included, so it can exceed the number of objects on
  // the scene.
  EXPECT_EQ(scroll.figures, Party_GetCount(SaveArray_Party_Get(fs_->saveData)) + 1);
  EXPECT_EQ(scroll.index, 0u);
  EXPECT_EQ(scroll.saved, 2u);
  EXPECT_EQ(fs_->mapLoadMode, 5u);
  RTC_Time now;
  QJX_RTC_CopyTime(&now);
  EXPECT_EQ(now.hour, 9u);
  EXPECT_EQ(now.minute, 15u) << "the photo's time";
  FieldViewPhoto_SetPlayerInput(view, PHOTO_INPUT_NEXT);
  ASSERT_TRUE(Until([&] { return shown(true); }, 300)) << "the next photo was not shown";
  // Fetched again after the step, since the earlier pointer need not be the current view any more.
  view = static_cast<FieldViewPhoto *>(fs_->photoView);
  FieldViewPhoto_GetAlbumScrollParam(view, &scroll);
  EXPECT_EQ(scroll.index, 1u);
  EXPECT_EQ(scroll.figures, 3u) << "a subject and the lead";
  // Past the last photo the viewer goes back to the album, which closes.
  FieldViewPhoto_SetPlayerInput(view, PHOTO_INPUT_NEXT);
  ASSERT_TRUE(UntilIdle(600)) << "the viewer never ended";
  // The answer had chosen photo 0, so the 1 can only come from the step made inside the viewer.
  EXPECT_EQ(pt::sOpenedOn, (std::vector<u8>{0, 1})) << "the album reopens on the photo last shown";
  ExpectBackOnMapA();
  EXPECT_EQ(fs_->photoView, nullptr);
  EXPECT_EQ(fs_->photoViewMode, 0);
  EXPECT_EQ(fs_->mapLoadMode, loadMode);
}

} // namespace

namespace {

class PhotoAlbumChoices : public PhotoTasks {};

// A chosen slot without a photo, or past the album, has no scene: the
// album opens again, and closing it brings the player back.
TEST_F(PhotoAlbumChoices, AnEmptyOrMissingSlotReopensTheAlbum) {
  // The album was emptied in SetUp, so slot 5 holds nothing. 200 still fits the answer's high
  // byte, giving 200 << 8 \| 1 = 0xC801.
  for (int slot : {5, 200}) {
    pt::sAnswers = {slot, -1};
    pt::sOpenedOn.clear();
    ASSERT_NO_FATAL_FAILURE(Start(ekit::Script().Cmd("LockAll").Cmd("OpenPhotoAlbum").Cmd("RestoreOverworld")
                                      .Cmd("ReleaseAll").Cmd("End")));
    bool travelled = false;
    ASSERT_TRUE(Until([&] {
      travelled = travelled || fs_->location->mapId != ekit::kMapA;
      // Both conditions are needed: the script's task must be over and the field must be running
      // again before the player's place is read.
      return FieldSystem_IsFieldMapRunning(fs_) && !fs_->task;
    }, 600)) << slot;
    EXPECT_FALSE(travelled) << slot;
    // One opening takes the choice and one takes the close; a single entry would mean the album
    // never came back.
    EXPECT_EQ(pt::sOpenedOn.size(), 2u) << slot;
    ExpectBackOnMapA();
  }
}

} // namespace
