// Mail records and the mail box block of the save.
#include <cstring>

#include "m2_test.h"
#include "m2/game_data.h"
#include "m2/mail.h"
#include "m2/ovl.h"
#include "m2/player_info.h"
#include "m2/qms_data.h"
#include "m2/save_control.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

class Mail : public M2Test {
 protected:
  // The base set-up and the creature data come before the game data, and the box is fetched last
  // because it is looked up through gd_.
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    box_ = MailBox_GetFromGameData(gd_);
  }
  void TearDown() override {
    GameData_Free(gd_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  GameData *gd_;
  // Points at block 40 of the save held by gd_, so it is never freed on its own and is dead once
  // TearDown runs.
  MailData *box_;
};

TEST_F(Mail, ANewBoxHasTwentyEmptyMails) {
  EXPECT_EQ((void *)box_, SaveControl_GetBlockPtr(GameData_GetSaveControl(gd_), 40));
  // Zeroed bytes are not an empty box: 0 is a design like any other, as slot 0 shows below when it
  // is filled with it. The empty state has to come from MailBox_Clear.
  std::memset(box_, 0, MailBox_GetSize());
  MailBox_Clear(box_);
  EXPECT_EQ(MailBox_GetSize(), 1120u);
  for (u32 n = 0; n < 20; n++) EXPECT_FALSE(MailData_IsValid(MailBox_GetMail(box_, 0, n))) << n;
  EXPECT_EQ(MailBox_GetFreeSlot(box_), 0);
  for (u32 n = 0; n < 20; n++) MailData_SetDesign(MailBox_GetMail(box_, 0, n), n % 12);
  EXPECT_EQ(MailBox_GetFreeSlot(box_), -1);
  MailBox_ResetMail(box_, 0, 7);
  EXPECT_EQ(MailBox_GetFreeSlot(box_), 7);
  // Slot 7 is the one free slot, yet passing 7 does not find it.
  EXPECT_EQ(MailBox_FindFree(box_, 7), -1);
  EXPECT_EQ(MailBox_GetMail(box_, 0, 20), nullptr);
  // The copy is a heap block the caller must free, so each one is released before the pointer is
  // reused.
  MailData *copy = MailBox_CopyMail(box_, 0, 3, 0);
  EXPECT_EQ(MailData_GetDesign(copy), 3u);
  QJL_HeapFree(copy);
  copy = MailBox_CopyMail(box_, 0, 20, 0);  // past the box: a reset mail
  EXPECT_FALSE(MailData_IsValid(copy));
  EXPECT_EQ(MailData_GetGameVersion(copy), 23u);
  MailBox_SetMail(box_, 0, 20, copy);  // ignored
  // Storing an invalid mail empties its slot. Slots 0 and 7 are now both free, and the lower is
  // reported.
  MailBox_SetMail(box_, 0, 0, copy);
  EXPECT_EQ(MailBox_GetFreeSlot(box_), 0);
  QJL_HeapFree(copy);
}

TEST_F(Mail, TheWritersRecordAndTheSentences) {
  PlayerInfo *player = GetGameDataPlayerInfo(gd_);
  const u16 name[8] = {'A', 'n', 'n', 'a', 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  copyTrainerName(player, name);
  setIDAsUInt(player, 0x12345678);
  setTrainerGender(player, 1);
  MailData m;
  MailData_InitForPlayer(&m, 200, 0, gd_);  // any design is stored here
  EXPECT_EQ(MailData_GetDesign(&m), 200u);
  EXPECT_EQ(MailData_GetTrainerID(&m), 0x12345678u);
  EXPECT_EQ(MailData_GetTrainerGender(&m), 1u);
  EXPECT_EQ(std::memcmp(MailData_GetTrainerName(&m), GetPlayerName(player), 16), 0);
  // Ten bytes are the four letters and their 0xFFFF end mark, two bytes each.
  EXPECT_EQ(std::memcmp(MailData_GetTrainerName(&m), name, 10), 0);
  EXPECT_EQ(MailData_GetRegion(&m), 2u);
  // The setter takes designs 0 to 11 and leaves the old one otherwise, so 200 survives the 12 and
  // gives way to the 11.
  MailData_SetDesign(&m, 12);
  EXPECT_EQ(MailData_GetDesign(&m), 200u);
  MailData_SetDesign(&m, 11);
  EXPECT_TRUE(MailData_IsValid(&m));
  EXPECT_EQ(MailData_GetStampWord(&m), 0xFFFF);
  EXPECT_FALSE(QMSData_IsNotEmpty(MailData_GetMessage(&m, 2)));
  const QMSData s = {1, 2, {5, 6}};
  MailData_SetMessage(&m, &s, 0);
  MailData_SetMessage(&m, &s, 3);  // ignored
  // Sentences have indices 0 to 2; reading past them falls back to the first.
  EXPECT_EQ(MailData_GetMessage(&m, 3), MailData_GetMessage(&m, 0));
  EXPECT_TRUE(QMSData_Equals(MailData_GetMessage(&m, 0), &s));
  EXPECT_FALSE(QMSData_IsNotEmpty(MailData_GetMessage(&m, 1)));
}

} // namespace
