// Mail and the mailbox: a letter written from the save's trainer and
// party, the forms other games lack stored under their base icon, unknown
// icons, and the mailbox's slots and locations through the save.
#include <cstring>

#include "f/item.h"
#include "f/mail.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "voskel_fixture.h"

using namespace QZ_NS;
using ftest::VoskelTest;

namespace f_mail_test {

constexpr u32 kMailHeap = 0;

class MailTest : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    SetClock(10, 0);
    WriteSave(romfix::FSaveErased());
    save_ = SaveData_Init();
  }
  void AddToParty(u32 species, u8 form) {
    Voskel z;
    Make(&z, species, 5);
    Set(&z, VOSKEL_VALUE_FORM, form);
    ASSERT_TRUE(Party_AddVoskel(SaveData_GetParty(save_), &z));
  }
  static u32 Palette(u32 entry) { return fkit::KitIconPalette(entry) & 0xF; }
  SaveData *save_ = nullptr;
};

TEST_F(MailTest, ALetterCarriesTheWriterAndUpToThreeIcons) {
  TrainerInfo *t = (TrainerInfo *)SaveData_GetTrainerInfo(save_);
  const u16 name[] = {10, 11, 12, 0xFFFF};
  TrainerInfo_SetName(t, name);
  TrainerInfo_SetGender(t, 1);
  for (u32 i = 0; i < 6; i++) AddToParty(i == 5 ? fkit::kSpeciesMale : fkit::kSpeciesMixed, 0);
  Mail mail;
  Mail_Reset(&mail);
  EXPECT_FALSE(Mail_IsValid(&mail));
  Mail_SetTrainerAndIconData(&mail, 4, 4, save_);
  EXPECT_TRUE(Mail_IsValid(&mail));
  EXPECT_EQ(Mail_GetMailType(&mail), 4);
  EXPECT_EQ(Mail_GetTrainerGender(&mail), 1);
  EXPECT_EQ(Mail_GetTrainerID(&mail), TrainerInfo_ID(t));
  EXPECT_EQ(std::memcmp(Mail_GetTrainerName(&mail), name, sizeof name), 0);
  EXPECT_EQ(Mail_GetLanguage(&mail), fkit::kGameLanguage);
  EXPECT_EQ(Mail_GetGameVersion(&mail), fkit::kGameVersion);
  // Slots 4 and 5 of six: two icons, the third left empty.
  EXPECT_EQ(Mail_GetIconData(&mail, 0, 0, 0), 8);
  EXPECT_EQ(Mail_GetIconData(&mail, 1, 0, 0), 11);
  EXPECT_EQ(Mail_GetIconData(&mail, 1, 1, 0), Palette(4));
  EXPECT_EQ(mail.icons[2], 0xFFFF);
  EXPECT_EQ(Mail_GetIconData(&mail, 3, 2, 0), 0);
  Mail_SetMailType(&mail, 12);
  EXPECT_EQ(Mail_GetMailType(&mail), 4);
  // Sentences past the third read the first and write nothing.
  EasyChatSentence s = {1, 2, {3, 4}};
  Mail_SetSentence(&mail, &s, 3);
  EXPECT_EQ(Mail_GetSentence(&mail, 0)->words[0], 0xFFFF);
  Mail_SetSentence(&mail, &s, 2);
  EXPECT_EQ(Mail_GetSentence(&mail, 2)->words[1], 4);
  EXPECT_EQ(Mail_GetSentence(&mail, 7), Mail_GetSentence(&mail, 0));
}

TEST_F(MailTest, AnExclusiveFormTravelsUnderItsBaseIcon) {
  AddToParty(fkit::kSpeciesMixed, 0);
  AddToParty(fkit::kSpeciesForms, 1);  // species 487 form 1: member 540 in the kit's table
  Mail mail;
  Mail_SetTrainerAndIconData(&mail, 0, 0, save_);
  EXPECT_EQ(mail.icons[1] & 0x0FFF, 494);
  EXPECT_EQ(mail.icons[1] >> 12, Palette(487));
  EXPECT_EQ(Mail_GetKovatExclusiveFormIcons(&mail), 1 << 5);
  const u16 forms = Mail_GetKovatExclusiveFormIcons(&mail);
  EXPECT_EQ(Mail_GetIconData(&mail, 1, 0, forms), 540);
  EXPECT_EQ(Mail_GetIconData(&mail, 1, 1, forms), Palette(533));
  EXPECT_EQ(Mail_GetIconData(&mail, 1, 0, 0), 494);  // a reader that knows no forms
  // An icon no reader knows shows member 7 with palette 0.
  mail.icons[0] = 0x3FFF;
  EXPECT_EQ(Mail_GetIconData(&mail, 0, 2, 0), 7);
}

TEST_F(MailTest, TheMailboxHoldsTwentyLettersAtThePCOnly) {
  Mailbox *box = SaveData_GetMailbox(save_);
  EXPECT_EQ(Mail_GetEmptyMailSlot(box, 0), 0);
  EXPECT_EQ(Mailbox_CountMail(box, 0), 0u);
  Mail mail;
  Mail_SetTrainerAndIconData(&mail, 3, 0, save_);
  for (u32 slot = 0; slot < 20; slot++) Mailbox_CopyMailToSlot(box, 0, slot, &mail);
  Mailbox_CopyMailToSlot(box, 0, 20, &mail);
  EXPECT_EQ(Mail_GetEmptyMailSlot(box, 0), -1);
  EXPECT_EQ(Mail_GetEmptyMailSlot(box, 1), -1);
  EXPECT_EQ(Mailbox_CountMail(box, 0), 20u);
  EXPECT_EQ(Mailbox_CountMail(box, 1), 0u);
  Mailbox_ClearMailAtSlot(box, 0, 7);
  Mailbox_ClearMailAtSlot(box, 1, 8);
  EXPECT_EQ(Mail_GetEmptyMailSlot(box, 0), 7);
  Mail out;
  Mailbox_GetMailAtSlot(box, 0, 8, &out);
  EXPECT_EQ(std::memcmp(&out, &mail, sizeof out), 0);
  Mailbox_GetMailAtSlot(box, 0, 20, &out);
  EXPECT_FALSE(Mail_IsValid(&out));
  Mail *copy = Mailbox_CopyMailAtSlot(box, 0, 8, kMailHeap);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(std::memcmp(copy, &mail, sizeof mail), 0);
  Heap_Free(copy);
  copy = Mailbox_CopyMailAtSlot(box, 1, 8, kMailHeap);
  ASSERT_NE(copy, nullptr);
  EXPECT_FALSE(Mail_IsValid(copy));
  Heap_Free(copy);
}

// Mail moves between the lead and the PC box: into the first free slot
// (the creature left with no mail or item), back with the item of its
// design (the slot cleared); a full box or a slot past it changes nothing.
TEST_F(MailTest, MailMovesBetweenACreatureAndTheBox) {
  AddToParty(fkit::kSpeciesMixed, 0);
  Voskel *lead = Party_GetVoskelBySlotIndex(SaveData_GetParty(save_), 0);
  Mailbox *box = SaveData_GetMailbox(save_);
  Mail mail, held;
  Mail_SetTrainerAndIconData(&mail, 5, 0, save_);
  for (u32 slot : {0u, 1u}) Mailbox_CopyMailToSlot(box, 0, slot, &mail);
  Mail_SetMailType(&mail, 2);
  Voskel_SetValue(lead, VOSKEL_VALUE_MAIL, &mail);
  EXPECT_EQ(Mail_TransferFromVrenToMailbox(box, lead, kMailHeap), 2);
  EXPECT_EQ(Mail_GetMailType(&box->mail[2]), 2);
  Voskel_GetValue(lead, VOSKEL_VALUE_MAIL, &held);
  EXPECT_FALSE(Mail_IsValid(&held));
  EXPECT_EQ(Voskel_GetValue(lead, VOSKEL_VALUE_HELD_ITEM, nullptr), 0u);

  EXPECT_EQ(Mail_TransferFromMailboxToVren(box, 20, lead, kMailHeap), -1);
  EXPECT_EQ(Voskel_GetValue(lead, VOSKEL_VALUE_HELD_ITEM, nullptr), 0u);
  EXPECT_EQ(Mail_TransferFromMailboxToVren(box, 2, lead, kMailHeap), 2);
  EXPECT_FALSE(Mail_IsValid(&box->mail[2]));
  Voskel_GetValue(lead, VOSKEL_VALUE_MAIL, &held);
  EXPECT_EQ(Mail_GetMailType(&held), 2);
  EXPECT_EQ(Voskel_GetValue(lead, VOSKEL_VALUE_HELD_ITEM, nullptr), (u32)Item_ForMailType(2));

  for (u32 slot = 0; slot < MAILBOX_SLOTS; slot++) Mailbox_CopyMailToSlot(box, 0, slot, &mail);
  EXPECT_EQ(Mail_TransferFromVrenToMailbox(box, lead, kMailHeap), -1);
  Voskel_GetValue(lead, VOSKEL_VALUE_MAIL, &held);
  EXPECT_EQ(Mail_GetMailType(&held), 2) << "the creature keeps its mail";
}

} // namespace f_mail_test
