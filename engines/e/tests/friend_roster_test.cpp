// The online friend roster: a new roster, counters capped, the date of the
// last meeting, deletion, packing in order and the merge of a duplicate;
// the resident copy saved and read back through the game's loop.
#include <cstring>
#include <vector>

#include "card/card.h"
#include "rtc/rtc.h"
#include "xnc/xnc_offline.h"

#include "e/friend_roster.h"
#include "e/main.h"
#include "e/qjx_rtc.h"
#include "e/port.h"
#include "e/save_data.h"
#include "e/string_util.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
extern u32 gAsserts;
}

namespace e_friend_roster_test {

class Roster : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    etest::gAsserts = 0;
    r_ = sub_0202C6F4(save_);
  }
  // Slot `slot` registered by a friend code, with trainer id `id`.
  void Register(s32 slot, u32 id) {
    XNC_CreateFriendKeyToken(sub_0202C23C(r_, slot), 1000 + id);
    sub_0202C190(r_, slot, 0, id);
  }
  FriendRoster *r_ = nullptr;
};

TEST_F(Roster, ANewRosterHasNoFriendsAndEmptyRecords) {
  EXPECT_EQ(sub_0202C2F8(r_), 0u);
  EXPECT_EQ(sub_0202C318(r_), 0u);
  EXPECT_TRUE(XNC_CheckUserData(sub_0202C08C(r_)));
  const RosterFriend *f = sub_0202C298(r_, 31);
  EXPECT_EQ(f->groupName[0], 0xFFFF);
  EXPECT_EQ(sub_0202C254(r_, 31)[0], 0xFFFF);
  EXPECT_EQ(sub_0202C090(r_, 31, 8), 2u) << "gender not yet received";
  EXPECT_EQ(std::memcmp(SaveArray_Get(save_, 25), r_, sizeof *r_), 0);
}

TEST_F(Roster, CountersAreCappedAndEachAddStampsTheDate) {
  Register(4, 77);
  RTC_SetHostClock(2010, 3, 14, 9, 0, 0);
  QJX_InitRTCWork();
  sub_0202C4F0(r_, 4, 5000, 1, 2);
  sub_0202C4F0(r_, 4, 5000, 0, 0);
  EXPECT_EQ(sub_0202C090(r_, 4, 1), 9999u);
  EXPECT_EQ(sub_0202C090(r_, 4, 2), 1u);
  EXPECT_EQ(sub_0202C090(r_, 4, 4), 2010u);
  EXPECT_EQ(sub_0202C090(r_, 4, 5), 3u);
  EXPECT_EQ(sub_0202C090(r_, 4, 6), 14u);
  sub_0202C584(r_, 4, 12000);
  EXPECT_EQ(sub_0202C090(r_, 4, 11), 9999u);
  // Counters are refused to the setter; gender, class and id are taken.
  sub_0202C190(r_, 4, 1, 3);
  EXPECT_EQ(sub_0202C090(r_, 4, 1), 9999u);
  EXPECT_EQ(etest::gAsserts, 1u);
  sub_0202C190(r_, 4, 8, 1);
  sub_0202C190(r_, 4, 7, 0x1FF);
  EXPECT_EQ(sub_0202C090(r_, 4, 8), 1u);
  EXPECT_EQ(sub_0202C090(r_, 4, 7), 0xFFu);
  EXPECT_EQ(sub_0202C090(r_, 4, 13), 0u);
  // Slots past the roster: nothing read or written.
  const std::vector<u8> before(reinterpret_cast<u8 *>(r_), reinterpret_cast<u8 *>(r_) + sizeof *r_);
  for (s32 slot : {-1, 32}) {
    sub_0202C4F0(r_, slot, 1, 1, 1);
    sub_0202C554(r_, slot, 1);
    sub_0202C338(r_, slot);
    sub_0202C3E8(r_, slot, 4);
    sub_0202C5E4(r_, 4, slot);
    sub_0202C190(r_, slot, 0, 5);
    EXPECT_EQ(sub_0202C090(r_, slot, 0), 0u);
    EXPECT_FALSE(sub_0202C2DC(r_, slot));
  }
  EXPECT_EQ(std::vector<u8>(reinterpret_cast<u8 *>(r_), reinterpret_cast<u8 *>(r_) + sizeof *r_), before);
}

TEST_F(Roster, DeletingPackingAndMerging) {
  Register(3, 33);
  Register(7, 77);
  sub_0202C46C(r_);
  EXPECT_EQ(sub_0202C090(r_, 0, 0), 33u);
  EXPECT_EQ(sub_0202C090(r_, 1, 0), 77u);
  EXPECT_EQ(sub_0202C2F8(r_), 2u);
  EXPECT_EQ(sub_0202C318(r_), 2u);
  EXPECT_FALSE(sub_0202C2DC(r_, 3));
  EXPECT_EQ(sub_0202C090(r_, 7, 8), 2u) << "the slot left is empty";

  Register(31, 99);
  sub_0202C338(r_, 31);
  EXPECT_FALSE(sub_0202C2DC(r_, 31));
  EXPECT_EQ(sub_0202C090(r_, 1, 0), 77u);
  sub_0202C338(r_, 0);
  EXPECT_EQ(sub_0202C090(r_, 0, 0), 77u);
  EXPECT_EQ(sub_0202C2F8(r_), 1u);

  // A duplicate merged into the first: counters summed and capped, its
  // group name taken, the duplicate emptied.
  Register(1, 5);
  sub_0202C4F0(r_, 0, 9000, 3, 0);
  sub_0202C4F0(r_, 1, 2000, 4, 1);
  String *name = String_New(8, 0);
  const u16 units[] = {0x12, 0x34, 0xFFFF};
  CopyU16ArrayToString(name, units);
  sub_0202C2B4(r_, 1, name);
  String_Delete(name);
  sub_0202C5E4(r_, 1, 0);
  EXPECT_EQ(sub_0202C090(r_, 0, 1), 9999u);
  EXPECT_EQ(sub_0202C090(r_, 0, 2), 7u);
  EXPECT_EQ(sub_0202C090(r_, 0, 3), 1u);
  EXPECT_EQ(sub_0202C090(r_, 0, 0), 77u) << "its own id";
  EXPECT_EQ(sub_0202C298(r_, 0)->groupName[1], 0x34);
  EXPECT_EQ(sub_0202C090(r_, 1, 1), 0u);
  EXPECT_TRUE(sub_0202C2DC(r_, 1)) << "the friend data stays";
}

// Through the game's loop: the resident copy goes into the save and a
// change not saved is gone after a reset.
void AddFriend() {
  FriendRoster *r = sub_0202C6F4(SaveData_Get());
  XNC_CreateFriendKeyToken(sub_0202C23C(r, 0), 4242);
  sub_0202C4F0(r, 0, 3, 0, 0);
}
void AddWin() { sub_0202C4F0(sub_0202C6F4(SaveData_Get()), 0, 1, 0, 0); }
s32 sSaved;
void Save() { sSaved = SaveGameNormal(SaveData_Get()); }

class RosterLoop : public etest::ETest {
 protected:
  void SetUp() override {
    ETest::SetUp();
    CARD_Enable(TRUE);
    VantorStartUp();
    RegisterMainOverlay(-1, &etest::gActionApp);
    MainLoopPass();
  }
  static void Pass(void (*action)()) {
    etest::gAppAction = action;
    MainLoopPass();
    EXPECT_EQ(etest::gAppAction, nullptr);
  }
};

TEST_F(RosterLoop, TheRosterIsSavedFromItsResidentCopy) {
  Pass(AddFriend);
  Pass(Save);
  EXPECT_EQ(sSaved, 2);
  Pass(AddWin);
  EXPECT_EQ(sub_0202C090(sub_0202C6F4(SaveData_Get()), 0, 1), 4u);
  VazSaveReload();
  FriendRoster *r = sub_0202C6F4(SaveData_Get());
  EXPECT_EQ(sub_0202C090(r, 0, 1), 3u);
  EXPECT_EQ(sub_0202C2F8(r), 1u);
}

} // namespace e_friend_roster_test
