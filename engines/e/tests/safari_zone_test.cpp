// The safari zone: area-kind levels raised once a kind, objects added and
// removed, the unlock level's cap, the play-time test, default
// arrangements from the ROM's rows, and the linked player's day.
#include <cstring>

#include "os/os_system.h"
#include "rtc/rtc.h"

#include "e/coins_card.h"
#include "e/player_data.h"
#include "e/qjx_rtc.h"
#include "e/safari_zone.h"
#include "e/save_data.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_safari_zone_test {

class Safari : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    // Cleared after the save is made, so the counts below cover the test's own calls.
    etest::gAsserts = 0;
    z_ = Save_SafariZone_Get(save_);
  }
  SafariZone *z_ = nullptr;
};

TEST_F(Safari, AreasObjectsAndLevels) {
  EXPECT_EQ(z_->leader.name[7], 0xFFFF);
  EXPECT_EQ(SafariZone_IsCurrentlyLinked(z_), 0u);
  SafariAreaSet *set = SafariZone_GetAreaSet(z_, 0);
  // Levels are indexed by kind, not by area. Kind 3 fills two areas and kind 0 three, yet adding
  // 10 raises each of them once, to 10. Kind 5 goes from 250 to 255 instead of wrapping at 260,
  // and kind 1, which no area has, stays at 0.
  const u8 kinds[6] = {3, 3, 5, 0, 0, 0};
  for (u32 i = 0; i < 6; i++) SafariZone_InitAreaInSet(set, i, kinds[i]);
  set->levels[5] = 250;
  SafariZone_AddToAllAreaLevels(set, 10);
  EXPECT_EQ(set->levels[3], 10);
  EXPECT_EQ(set->levels[0], 10);
  EXPECT_EQ(set->levels[5], 255);
  EXPECT_EQ(set->levels[1], 0);
  // A negative amount changes nothing: the level stays at 10 and does not drop to 6.
  SafariZone_AddToAllAreaLevels(set, -4);
  EXPECT_EQ(set->levels[3], 10);

  for (u8 k = 1; k <= 3; k++) {
    const u8 placement[4] = {k, k, k, k};
    SafariZone_AddObjectToArea(set, 2, placement);
  }
  // Removing the first object moves 2 and 3 down one place and zeroes the place left at the end,
  // so the list has no gaps.
  SafariZone_RemoveObjectFromArea(set, 2, 0);
  EXPECT_EQ(set->areas[2].count, 2);
  EXPECT_EQ(set->areas[2].objects[0][0], 2);
  EXPECT_EQ(set->areas[2].objects[1][0], 3);
  EXPECT_EQ(set->areas[2].objects[2][0], 0);
  EXPECT_EQ(etest::gAsserts, 0u);
  // Index 2 is just past the two objects left, and area 6 is just past the six areas; these two
  // removals and the add below assert once each.
  SafariZone_RemoveObjectFromArea(set, 2, 2);
  SafariZone_RemoveObjectFromArea(set, 6, 0);
  const u8 p[4] = {9, 9, 9, 9};
  SafariZone_AddObjectToArea(set, 6, p);
  EXPECT_EQ(etest::gAsserts, 3u);

  // Set number 17 gives the arrangement of set 7, and the reset also clears the levels raised
  // above.
  SafariZone_ResetAreaSetToDefaultSet(set, 17);
  for (u32 i = 0; i < 6; i++) EXPECT_EQ(set->areas[i].kind, ekit::kSafariDefaultSets[7][i]) << i;
  EXPECT_EQ(set->levels[0], 0);

  // The level is capped at 4, so 9 is stored as 4 and a further increase still returns 4.
  SafariZone_SetObjectUnlockLevel(z_, 9);
  EXPECT_EQ(SafariZone_GetObjectUnlockLevel(z_), 4u);
  EXPECT_EQ(SafariZone_IncObjectUnlockLevel(z_, 1), 4u);
  sub_0202F5F8(z_, 1);
  EXPECT_EQ(SafariZone_GetObjectUnlockLevel(z_), 4u);
  EXPECT_EQ(SafariZone_GetAreaSet(z_, 3), &z_->sets[1]);
  sub_0202F5F8(z_, 2);
  EXPECT_EQ(sub_0202F620(z_), 0u);

  // The mark is 100 minutes and now is 160, so one hour has passed but not two. A clock at 999:59
  // answers 2 even for 2000 hours, which it could never reach.
  const PlayTime mark = {1, 40, 0}, now = {2, 40, 0}, full = {999, 59, 0};
  sub_0202F784(z_, &mark);
  EXPECT_EQ(sub_0202F798(z_, &now, 1), 1u);
  EXPECT_EQ(sub_0202F798(z_, &now, 2), 0u);
  EXPECT_EQ(sub_0202F798(z_, &full, 2000), 2u);
}

TEST_F(Safari, ALinkedPlayerLastsADayOnAnUnchangedClock) {
  RTC_SetHostClock(2010, 5, 1, 12, 0, 0);
  QJX_InitRTCWork();
  PlayerProfile *other = PlayerProfile_New(3);
  PlayerProfile_SetTrainerID(other, 4321);
  PlayerProfile_SetTrainerGender(other, 1);
  const u16 name[] = {0x51, 0x52, 0xFFFF};
  Save_Profile_PlayerName_Set(const_cast<u16 *>(PlayerProfile_GetNamePtr(other)), name);
  SafariZone_SetLinkLeaderFromProfile(z_, other, 3);
  EXPECT_EQ(SafariZone_IsCurrentlyLinked(z_), 1u);
  EXPECT_EQ(SafariZone_GetLinkLeaderGender(z_), 1u);
  EXPECT_EQ(z_->leader.name[1], 0x52);
  PlayerProfile *back = PlayerProfile_New(3);
  SafariZone_GetLinkLeaderToProfile(z_, back);
  EXPECT_EQ(PlayerProfile_GetTrainerID(back), 4321u);
  EXPECT_EQ(PlayerProfile_GetNamePtr(back)[1], 0x52);

  // Ages the link by moving its start back, with the clock left alone. 86400 seconds still counts
  // as linked; two more make 86402, past the limit of 86401.
  z_->leader.linkTime -= 86400;
  SafariZone_DeactivateLinkIfExpired(z_);
  EXPECT_EQ(SafariZone_IsCurrentlyLinked(z_), 1u) << "86400 s ago";
  z_->leader.linkTime -= 2;
  SafariZone_DeactivateLinkIfExpired(z_);
  EXPECT_EQ(SafariZone_IsCurrentlyLinked(z_), 0u) << "past 86401 s";
  EXPECT_EQ(z_->leader.trainerId, 4321u) << "the rest stays";
  z_->leader.isLinked = 1;
  // A fresh start time rules out expiry by age, so the offset changed on the next line is what
  // ends the link.
  z_->leader.linkTime = QJX_RTC_DateTimeToSec();
  z_->leader.rtcOffset = OS_GetOwnerRtcOffset() + 1;
  SafariZone_DeactivateLinkIfExpired(z_);
  EXPECT_EQ(SafariZone_IsCurrentlyLinked(z_), 0u) << "the owner's clock changed";
  Heap_Free(other);
  Heap_Free(back);
}

} // namespace e_safari_zone_test
