// The phone gear's commands run as map A's script on the kit's continued
// game with a phone book of the case's own: the caller's entry looked up by
// id (none: contact 255), the call's texts, the berry caller's gift drawn,
// a promised gift handed out once, the rematch wish and the map level.
#include <filesystem>

#include "e/math_util.h"
#include "e/phone_call.h"
#include "e/save_data.h"
#include "e/voskgear_save.h"
#include "kit_phone.h"
#include "script_commands.h"

using namespace QZ_NS;
using ekit::Script;

namespace e_script_phone_test {

constexpr u16 kA = 0x4080, kB = 0x4081;

class ScriptPhone : public etest::ScriptCommands {
 protected:
  void SetUp() override {
    ScriptCommands::SetUp();
    etest::CopyKitArchives({ekit::kMessageArchive});
    // The kit's book, contact 3 promising the berry caller's gift 149 and
    // contact 5 item 20.
    romfix::Bytes book = ekit::KitPhoneBook();
    book[4 + 20 * 3 + 8] = 149;
    book[4 + 20 * 5 + 8] = 20;
    std::filesystem::create_directories(std::filesystem::path(ekit::kPhoneBookPath).parent_path());
    ASSERT_TRUE(romfix::WriteFile(ekit::kPhoneBookPath, book));
    ring_ = FieldSystem_GetGearPhoneRingManager(fs_);
    ASSERT_NE(ring_, nullptr);
    state_ = SaveData_GetPhoneCallPersistentState(fs_->saveData);
  }
  u16 Ask(const Script &s) {
    SetVar(kA, 0xBEEF);
    Run(Script(s).Cmd("End"));
    return Var(kA);
  }
  GearPhoneRingManager *ring_ = nullptr;
  PhoneCallPersistentState *state_ = nullptr;
};

// An id in the book copies its entry; one not in it leaves a cleared entry
// with contact 255. The texts: variant 7 is message 1; with contact 255
// message 0.
TEST_F(ScriptPhone, TheCallersEntryAndItsTexts) {
  EXPECT_EQ(Ask(Script().Cmd("LoadPhoneDat", {0x43, kA})), 3);
  EXPECT_EQ(ring_->callerEntry[4], 0x43);
  Run(Script().Cmd("GetPhoneContactMsgIds", {7, kA, kB}).Cmd("End"));
  EXPECT_EQ(Var(kA), GetPhoneMessageGmm(3));
  EXPECT_EQ(Var(kB), 1);
  Run(Script().Cmd("GetPhoneContactMsgIds", {2, kA, kB}).Cmd("End"));
  EXPECT_EQ(Var(kB), 3);
  EXPECT_EQ(Ask(Script().Cmd("LoadPhoneDat", {0x99, kA})), 255);
  for (u32 i = 1; i < 20; i++) EXPECT_EQ(ring_->callerEntry[i], 0) << i;
  Run(Script().Cmd("GetPhoneContactMsgIds", {2, kA, kB}).Cmd("End"));
  EXPECT_EQ(Var(kB), 0);
}

// The berry caller's 149 becomes one of 149-158; another item stays.
TEST_F(ScriptPhone, TheBerryCallersGiftIsDrawn) {
  for (u32 seed = 0; seed < 20; seed++) {
    SetLCRNGSeed(seed);
    const u16 berry = Ask(Script().Cmd("LoadPhoneDat", {0x43, kB}).Cmd("GetPhoneContactRandomGiftBerry", {kA}));
    EXPECT_GE(berry, 149);
    EXPECT_LE(berry, 158);
  }
  EXPECT_EQ(Ask(Script().Cmd("LoadPhoneDat", {0x45, kB}).Cmd("GetPhoneContactRandomGiftBerry", {kA})), 20);
}

// A promised gift is handed out once; 462 clears the rematch wish; the map
// level takes 0-2 and ignores 3.
TEST_F(ScriptPhone, APromisedGiftOnceTheRematchWishAndTheMapLevel) {
  PhoneCallPersistentState_PhoneRematches_GiftItemIdSet(state_, 5, 33);
  const u16 first = Ask(Script().Cmd("LoadPhoneDat", {0x45, kB}).Cmd("GetPhoneContactGiftItem", {kA}));
  const u16 second = Ask(Script().Cmd("GetPhoneContactGiftItem", {kA}));
  EXPECT_EQ(first, 33);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(PhoneCallPersistentState_PhoneRematches_GiftItemIdGet(state_, 5), 0);
  PhoneCallPersistentState_PhoneRematches_SetSeeking(state_, 5, 1);
  Run(Script().Cmd("462", {5}).Cmd("804", {2}).Cmd("804", {3}).Cmd("End"));
  EXPECT_FALSE(PhoneCallPersistentState_PhoneRematches_IsSeeking(state_, 5));
  EXPECT_EQ(Voskgear_GetMapUnlockLevel(SaveData_Voskgear_Get(fs_->saveData)), 2u);
}

// 430 starts the ring with the caller's parameters and the field's phone
// flag; 431 runs the phone screen and comes back.
TEST_F(ScriptPhone, ACallRingsAndRuns) {
  Run(Script().Cmd("SetPhoneCall", {3, 4, 5}).Cmd("End"));
  EXPECT_TRUE(GearPhoneRingManager_IsRinging(ring_));
  EXPECT_NE(fs_->statusFlags & FIELD_STATUS_PHONE_CALL, 0);
  u8 info[5];
  EXPECT_EQ(GearPhoneRingManager_GetCallInfo(ring_, info), 3);
  EXPECT_EQ(info[3], 4);
  EXPECT_EQ(info[4], 5);
  Run(Script().Cmd("RunPhoneCall").Cmd("RestoreOverworld").Cmd("SetVar", {kA, 2}).Cmd("End"));
  EXPECT_EQ(Var(kA), 2);
}

} // namespace e_script_phone_test
