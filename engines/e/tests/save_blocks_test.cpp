// The player, system, miscellaneous, rule set, day-care and mail blocks:
// fresh contents, their fields' widths and limits, and the cases their
// callers rely on.
#include <cstring>

#include "os/os_system.h"
#include "testsupport/capture.h"

#include "e/daycare.h"
#include "e/heap.h"
#include "e/link_ruleset.h"
#include "e/mail.h"
#include "e/player_data.h"
#include "e/port.h"
#include "e/save_blocks.h"
#include "e/save_misc.h"
#include "e/string_util.h"
#include "e/sys_info.h"
#include "e/system.h"
#include "save_fixture.h"

using namespace QZ_NS;

namespace etest {
// Cases read this before and after a call and compare the difference, as nothing here sets it back
// to 0.
extern u32 gAsserts;
}

namespace e_save_blocks_test {

class Blocks : public etest::NewSaveTest {};

TEST_F(Blocks, ThePlayersProfileMoneyBadgesAndOptions) {
  PlayerProfile *p = Save_PlayerData_GetProfile(save_);
  // The profile starts four bytes into block 1, so the block's own address is not the profile's.
  EXPECT_EQ(reinterpret_cast<u8 *>(p), static_cast<u8 *>(SaveArray_Get(save_, 1)) + 4);
  EXPECT_EQ(*Save_PlayerData_GetOptionsAddr(save_), 0x0001);
  EXPECT_EQ(PlayerProfile_GetLanguage(p), 2u);
  EXPECT_EQ(PlayerProfile_GetVersion(p), gGameVersion);
  EXPECT_TRUE(PlayerProfile_IsNameEmpty(p->name));
  // 999990 + 20 passes the limit and stops at 999999. The next sum has an addend that alone
  // exceeds the limit, and 50 - 80 stops at 0 instead of wrapping round.
  PlayerProfile_SetMoney(p, 999990);
  EXPECT_EQ(PlayerProfile_AddMoney(p, 20), 999999u);
  PlayerProfile_SetMoney(p, 5);
  EXPECT_EQ(PlayerProfile_AddMoney(p, 1000000), 999999u);
  PlayerProfile_SetMoney(p, 50);
  EXPECT_EQ(PlayerProfile_SubMoney(p, 80), 0u);
  PlayerProfile_SetBadgeFlag(p, 15);
  // Flag 15 is the top bit of badges2, 1 << (15 - 8) = 0x80. Flag 16 has no bit and must change
  // nothing, so only 15 and 2 are counted.
  PlayerProfile_SetBadgeFlag(p, 16);
  PlayerProfile_SetBadgeFlag(p, 2);
  EXPECT_EQ(p->badges2, 0x80);
  EXPECT_FALSE(PlayerProfile_TestBadgeFlag(p, 16));
  EXPECT_EQ(PlayerProfile_CountBadges(p), 2u);
  PlayerProfile_SetTrainerID(p, 0x12345678);
  EXPECT_EQ(PlayerProfile_GetTrainerID_VisibleHalf(p), 0x5678);
  const u16 eight[] = {1, 2, 3, 4, 5, 6, 7, 8, CHAR_END}, three[] = {9, 8, 7, CHAR_END};
  // The short name goes in first so that the refusal shows: had the long one been stored, unit 3
  // would be 4 and not CHAR_END.
  Save_Profile_PlayerName_Set(p->name, three);
  Save_Profile_PlayerName_Set(p->name, eight);
  EXPECT_EQ(p->name[3], CHAR_END) << "a name of eight is refused";
  String *name = PlayerProfile_GetPlayerName_NewString(p, 0);
  EXPECT_EQ(String_GetLength(name), 3);
  String_Delete(name);

  Options o = 0;
  Options_Init(&o);
  Options_SetTextSpeed(&o, 15);
  EXPECT_EQ(Options_GetTextFrameDelay(&o), 1u);
  Options_SetTextSpeed(&o, 0);
  EXPECT_EQ(Options_GetTextFrameDelay(&o), 8u);
  // 0xFF is cut to five bits, 31, stored from bit 10 up. The speed was set to 0 just before, so
  // another set bit in the word would be a spill into a neighbouring field.
  Options_SetFrame(&o, 0xFF);
  EXPECT_EQ(o, 31u << 10) << "each setter within its bits";
  Options_SetButtonMode(Save_PlayerData_GetOptionsAddr(save_), 2);
  // 7 is neither result, so both writes show. With a save the argument 1 is ignored and the saved
  // mode gives 0; with a null save the argument is used and gives 3.
  gSystem.buttonMode = 7;
  Options_SetButtonModeOnMain(save_, 1);
  EXPECT_EQ(gSystem.buttonMode, 0u) << "the save's mode 2 wins";
  Options_SetButtonModeOnMain(nullptr, 1);
  EXPECT_EQ(gSystem.buttonMode, 3u);
}

TEST_F(Blocks, TheSystemBlocksClockRecordAndPenalty) {
  SysInfo *info = Save_SysInfo_Get(save_);
  EXPECT_EQ(info->rtcInfo.valid, 1u);
  EXPECT_EQ(info->rtcInfo.penalty, 0u);
  EXPECT_EQ(info->onlineProfileId, 0u);
  EXPECT_EQ((s64)info->rtcInfo.clearSeconds, 0);
  Save_SysInfo_InitFromSystem(info);
  EXPECT_TRUE(Save_SysInfo_MacAddressIsMine(info));
  EXPECT_TRUE(Save_SysInfo_RTCOffsetIsMine(info));
  // One changed bit in the last byte is enough for the address to count as another console's.
  info->macAddress[5] ^= 1;
  EXPECT_FALSE(Save_SysInfo_MacAddressIsMine(info));
  Save_SysInfo_SetXncProfileId(info, 77);
  // The first id stays: once 77 is set, 88 does not replace it.
  Save_SysInfo_SetXncProfileId(info, 88);
  EXPECT_EQ(Save_SysInfo_GetXncProfileId(info), 77u);
  SysInfo_RTC *rtc = Save_SysInfo_RTC_Get(save_);
  // A penalty above 1440 is brought down to 1440 before the subtraction, so 2000 less 100 gives
  // 1340 and not 1900. A result below zero becomes 0.
  rtc->penalty = 2000;
  Save_SysInfo_RTC_DecrementPenalty(rtc, 100);
  EXPECT_EQ(rtc->penalty, 1340u);
  rtc->penalty = 30;
  Save_SysInfo_RTC_DecrementPenalty(rtc, 100);
  EXPECT_EQ(rtc->penalty, 0u);
  rtc->startSeconds = 1234;
  SysInfoRTC_HandleContinueOnNewConsole(rtc);
  EXPECT_EQ(rtc->penalty, 1440u);
  EXPECT_EQ((s64)rtc->startSeconds, 1234);
  EXPECT_EQ((s32)rtc->dayNumber, RTC_ConvertDateToDay(&rtc->date));
}

TEST_F(Blocks, TheMiscellaneousBlocksTreesCallersAndKeys) {
  SaveMisc *m = Save_Misc_Get(save_);
  SkabrubelTree *trees = Save_FieldSkabrubelTrees_Get(save_);
  EXPECT_EQ(sub_0202AE38(trees, 3), 0u);
  EXPECT_FALSE(SaveMisc_CheckExtraChunksExist(m));
  EXPECT_EQ(m->rivalName[3], CHAR_END);
  EXPECT_EQ(m->keyCur[4], KEY_NONE);
  EXPECT_EQ(m->battleGreeting.msgBank, 4);
  sub_0202AE0C(trees);
  // Tree 3 still reads 0 after this call, and its state is 1 only once sub_0202AE74 has run, so
  // the change takes both steps in this order. Index 128 is one past the last tree and is ignored.
  sub_0202AE68(trees, 3);
  sub_0202AE68(trees, 128);
  EXPECT_EQ(sub_0202AE38(trees, 3), 0u);
  sub_0202AE74(trees);
  EXPECT_EQ(trees[3].state, 1);
  EXPECT_EQ(SkabrubelTrees_GetSkabrubel(trees, 25), ekit::KitTreeKind(25) - 1u);
  EXPECT_EQ(SkabrubelTrees_GetSkabrubel(trees, 127), 0u) << "no kind";
  EXPECT_EQ(SkabrubelTrees_TryGetSkabrubel(trees, 200), 0u) << "past the 128 trees";

  SaveMisc_SetExtraChunksExist(m);
  sub_0202AC1C(m, 0x15);
  // Values too wide are cut to their fields: form 0xFF to 0x7F, flag 3 to 1 and the 0x15 above to
  // 5. The earlier two are read back afterwards to show that this call leaves them as they were.
  SaveMisc_SetFavoriteVren(m, 25, 0xFF, 3);
  u32 species, form, flag;
  SaveMisc_GetFavoriteVren(m, &species, &form, &flag);
  EXPECT_EQ(form, 0x7Fu);
  EXPECT_EQ(flag, 1u);
  EXPECT_TRUE(SaveMisc_CheckExtraChunksExist(m));
  EXPECT_EQ(sub_0202AC0C(m), 5u);

  // List 1: entries 3-5.
  for (u32 c : {10u, 11u, 12u}) sub_0202AB18(m, 1, 0, c);
  EXPECT_EQ(sub_0202AAD4(m, 1), 3u);
  sub_0202AB18(m, 1, 0, 13);
  EXPECT_FALSE(sub_0202AA44(m, 1, 10)) << "the oldest dropped";
  EXPECT_TRUE(sub_0202AA44(m, 1, 13));
  sub_0202AB18(m, 1, 4, 14);
  EXPECT_EQ(sub_0202AAD4(m, 1), 1u) << "a hint of the length + 1 empties the list first";
  EXPECT_EQ(m->callers[3], 14);
  EXPECT_EQ(m->callers[0], 0xFF) << "list 0 untouched";
  sub_0202AB18(m, 3, 0, 1);
  // With this change list 2 runs past the caller bytes. The add must then report it and store
  // nothing, and the list counts as empty.
  sCallerListPlaces[2][1] = 3;
  CaptureStderr();
  sub_0202AB18(m, 2, 0, 9);
  EXPECT_EQ(CapturedStderr(), "qzport: vaz: the caller list 2 lies past the 8 bytes; it is empty\n");
  EXPECT_EQ(sub_0202AAD4(m, 2), 0u);
  EXPECT_EQ(m->zero0[0], 0) << "nothing written past the 8 bytes";

  Gymmick *g = Save_GetGymmickPtr(save_);
  u8 *data = Save_Gymmick_Init(g, 3);
  const u32 asserts = etest::gAsserts;
  // The number given here must be the one given to Save_Gymmick_Init; with the same 3 it returns
  // the same data and raises no assert.
  EXPECT_EQ(Save_Gymmick_AssertMagic_GetData(g, 3), data);
  EXPECT_EQ(etest::gAsserts, asserts);
}

TEST_F(Blocks, RuleSetsByRuleTypeAndSelection) {
  EXPECT_EQ(Save_LinkBattleRuleset_GetByIndex(save_, 0), nullptr);
  // Selection 5 is the save's own set, returned even while block 11 is empty, where the lookup
  // above gives null. The table has no entry for it, so later selections lie one lower: 6 is entry
  // 5.
  EXPECT_EQ(sub_020291E8(save_, 5), SaveArray_Get(save_, 11));
  EXPECT_EQ(sub_020291E8(save_, 10), nullptr);
  EXPECT_EQ(sub_020291E8(save_, 12), nullptr);
  EXPECT_EQ(sub_020291E8(save_, 6), &sAlternateRulesets[5]);
  LinkBattleRuleset r = {};
  // Rule 5 reads this byte as signed, -16. Rule 3 takes the low 12 bits of value, 0x123, while
  // rule 13 takes all sixteen. Rules 8, 9, 11 and 12 agree with bits 0, 1, 3 and 4 of 0x1A.
  r.limit1 = (s8)0xF0;
  r.value = 0xF123;
  r.flags = 0x1A;
  const struct {
    u32 type;
    s32 value;
  } kTypes[] = {{0, 0}, {3, 0x123}, {4, 0}, {5, -16}, {6, -1}, {8, 0}, {9, 1}, {11, 1}, {12, 1}, {13, 0xF123}, {14, 0}};
  for (const auto &c : kTypes) EXPECT_EQ(LinkBattleRuleset_GetRuleValue(&r, c.type), c.value) << c.type;
  r.count1 = 1;
  Save_LinkBattleRuleset_Set(save_, &r);
  EXPECT_NE(Save_LinkBattleRuleset_GetByIndex(save_, 0), nullptr);
  // The way back from a set to its selection: the save's own gives 5, and an entry before the
  // fifth gives its own index.
  EXPECT_EQ(sub_02029264(Save_LinkBattleRuleset_GetByIndex(save_, 0)), 5u);
  EXPECT_EQ(sub_02029264(&sAlternateRulesets[1]), 1u);
  EXPECT_EQ(sub_02029264(&sAlternateRulesets[9]), 5u) << "a set no selection names";
  EXPECT_EQ(sub_02029264(nullptr), 255u);
  EXPECT_EQ(std::memcmp(sub_0202925C(), ekit::KitRuleset(4).data(), 32), 0);
}

TEST_F(Blocks, TheDayCaresSlotsAndEgg) {
  Daycare *d = Save_Daycare_Get(save_);
  EXPECT_FALSE(Save_Daycare_HasEgg(d));
  DaycareVren *slot = Save_Daycare_GetVrenX(d, 1);
  EXPECT_EQ(reinterpret_cast<u8 *>(slot), reinterpret_cast<u8 *>(d) + 236);
  EXPECT_EQ(DaycareVren_GetSteps(slot), 0u);
  // The count wraps at 32 bits: 0xFFFFFFFF + 2 is 1.
  DaycareVren_SetSteps(slot, 0xFFFFFFFF);
  DaycareVren_AddSteps(slot, 2);
  EXPECT_EQ(DaycareVren_GetSteps(slot), 1u);
  // The counter is one byte, so 300 is kept as 300 - 256 = 44.
  Save_Daycare_SetEggCycleCounter(d, 300);
  EXPECT_EQ(Save_Daycare_GetEggCycleCounter(d), 44u);
  EXPECT_FALSE(Save_Daycare_BytodraeCheck(d));
  // The fill shows which bytes the init writes: those it leaves alone still read 0x55.
  std::memset(&slot->extras, 0x55, sizeof slot->extras);
  DaycareVren_Extras_Init(&slot->extras);
  EXPECT_EQ(slot->extras.text2[0], CHAR_END);
  EXPECT_EQ(slot->extras.text2[1], 0);
  EXPECT_EQ(slot->extras.mail[0], 0x55) << "the mail is not touched";
}

TEST_F(Blocks, LettersAndTheMailbox) {
  Mail *box = Save_Mailbox_Get(save_);
  EXPECT_EQ(Mailbox_CountMessages(box, 0), 0u);
  EXPECT_EQ(Mailbox_GetFirstEmptySlotIdx(box), 0);
  // The slots run from 0 to 19, so 20 gives an empty letter of its own from heap 3. The case owns
  // it and frees it at the end.
  Mail *m = Mailbox_AllocAndFetchMailI(box, 0, 20, 3);
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(Mail_TypeIsValid(m));
  // A type past the range is refused and the letter keeps 255, the value of one without a type.
  Mail_SetType(m, 12);
  EXPECT_EQ(Mail_GetType(m), 255u);
  Mail_SetType(m, 3);
  for (u32 s = 0; s < 20; s++) Mailbox_CopyMailToSlotI(box, 0, s, m);
  EXPECT_EQ(Mailbox_GetFirstEmptySlotIdx(box), -1);
  EXPECT_EQ(Mail_GetUnk20Array(m, 5), Mail_GetUnk20Array(m, 0));
  Mail other = *m;
  EXPECT_TRUE(Mail_Compare(m, &other));
  other.sentences[2].fields[1] = 9;
  EXPECT_FALSE(Mail_Compare(m, &other));
  // Names of eight units without an end compare within them.
  for (u32 i = 0; i < 8; i++) m->authorName[i] = other.authorName[i] = (u16)(0x100 + i);
  // The sentence is made equal again so that only the names can decide the comparison.
  other.sentences[2] = m->sentences[2];
  EXPECT_TRUE(Mail_Compare(m, &other));
  Mail_SetNewMessageDetails(m, 2, 0, save_);
  EXPECT_EQ(m->icons[0], MAIL_ICON_NONE) << "an empty party gives no icons";
  // Icon 0 stored in its base form with form 2: read back as the form's.
  m->icons[0] = 10;
  EXPECT_EQ(sub_0202B404(m, 0, 0, 2), 521u);
  m->icons[0] = 600;
  EXPECT_EQ(sub_0202B404(m, 0, 2, 0), 7u) << "an index past 546";
  EXPECT_EQ(sub_0202B404(m, 3, 2, 0), 0u);
  Heap_Free(m);
}

} // namespace e_save_blocks_test
