// The progress records: the medal box with the creature index's habitat
// record, the index skin, the hall of fame, the zone gimmick state, the
// rival's video-call state and the world tournament counters.
#include <cstring>

#include "m2_test.h"
#include "m2/gimmick_state.h"
#include "m2/hall_of_fame.h"
#include "m2/hollow_rival.h"
#include "m2/medal_box.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/vsk.h"
#include "m2/voskzuv_habitat.h"
#include "m2/zaln_save.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

// Small save records are built on the stack, driven through their functions and read back both
// through getters and as raw bytes, so that the packing is checked as well as the values. Several
// are filled with garbage before their init, which shows that the init itself writes the defaults.
// The hall of fame and save image tests use a second fixture, which adds creature data, a save and
// a party.
class ProgressSaves : public M2Test {};

TEST_F(ProgressSaves, AMedalGoesFromHintToReceived) {
  MedalBox box;
  std::memset(&box, 0xAA, sizeof box);
  MedalBox_Init(&box);
  EXPECT_EQ(MedalBox_GetBlockSize(), 1174u);
  EXPECT_EQ(MedalBox_GetLastMedal(&box), 255u);
  EXPECT_EQ(VoskzuvHabitatSave_GetZone((VoskzuvHabitatSave *)MedalBox_GetHabitatList(&box)), 0u);

  MedalBox_DiscoverMedal(&box, 7);
  EXPECT_EQ(MedalBox_GetMedalStatus(&box, 7), MEDAL_HINTED);
  EXPECT_TRUE(MedalBox_IsMedalSpecial(&box, 7));
  // The mark is cleared here so that the later check sees one set anew by giving or acknowledging
  // the medal.
  MedalBox_SetMedalNotSpecial(&box, 7);
  MedalBox_GiveMedal(&box, 7);
  MedalBox_AcknowledgeMedal(&box, 7, 12, 3, 31);
  // The date takes the low 16 bits: year in bits 0 to 6, month in 7 to 10, day from 11. For 12, 3,
  // 31 that is 12 + 384 + 63488 = 0xF98C. The mask leaves out what is stored above it.
  EXPECT_EQ(box.medals[7] & 0xFFFF, 12u | 3u << 7 | 31u << 11);
  EXPECT_EQ(MedalBox_GetMedalStatus(&box, 7), MEDAL_RECEIVED);
  EXPECT_TRUE(MedalBox_IsMedalSpecial(&box, 7));
  MedalBox_SetMedalNotSpecial(&box, 7);
  MedalBox_DiscoverMedal(&box, 7);  // received: untouched
  EXPECT_EQ(MedalBox_GetMedalStatus(&box, 7), MEDAL_RECEIVED);
  EXPECT_FALSE(MedalBox_IsMedalSpecial(&box, 7));
  // Giving a received medal again must not take it back to earned.
  MedalBox_GiveMedal(&box, 7);
  EXPECT_EQ(MedalBox_GetMedalStatus(&box, 7), MEDAL_RECEIVED);

  // Held from the start, then earned: the date stays and only mode 1 counts it.
  MedalBox_DiscoverInitialMedal(&box, 20, 11, 5, 2);
  MedalBox_GiveMedal(&box, 20);
  u32 y, m, d;
  MedalBox_GetMedalDate(&box, 20, &y, &m, &d);
  EXPECT_EQ(MedalBox_GetMedalStatus(&box, 20), MEDAL_EARNED);
  EXPECT_EQ(y * 10000 + m * 100 + d, 110502u);
  // Earned without a date: not counted in either mode.
  MedalBox_GiveMedal(&box, 30);
  // Mode 0 counts only medal 7, which is received; mode 1 adds medal 20, earned with a date.
  EXPECT_EQ(MedalBox_GetObtainedCount(&box, 0), 1u);
  EXPECT_EQ(MedalBox_GetObtainedCount(&box, 1), 2u);

  // Numbers past the last medal change nothing.
  MedalBox before = box;
  MedalBox_DiscoverMedal(&box, 255);
  MedalBox_AcknowledgeMedal(&box, 300, 1, 1, 1);
  // Comparing the whole record also catches a write that landed on some other medal or field.
  EXPECT_EQ(std::memcmp(&before, &box, sizeof box), 0);
  EXPECT_EQ(MedalBox_GetMedalStatus(&box, 255), 0u);
}

TEST_F(ProgressSaves, TheMedalRankStopsAtFour) {
  MedalBox box;
  MedalBox_Init(&box);
  // Each need is read before the rank goes up, so the ranks seen are 0, 1, 2, 3, 4 and 4: the
  // fifth increment changes nothing.
  const u32 needs[] = {49, 99, 149, 199, 200, 200};
  for (u32 need : needs) {
    EXPECT_EQ(MedalBox_GetNextRankRequirement(&box), need);
    MedalBox_IncrementRank(&box);
  }
  EXPECT_EQ(MedalBox_GetRank(&box), 4u);
  box.rank = 9;  // damaged
  EXPECT_EQ(MedalBox_GetNextRankRequirement(&box), 0u);
}

TEST_F(ProgressSaves, AHabitatFieldKeepsItsNeighbours) {
  VoskzuvHabitatSave h;
  VoskzuvHabitatSave_Init(&h);
  VoskzuvHabitatSave_SetHabitatField(&h, 3, 0, 1);
  VoskzuvHabitatSave_SetHabitatField(&h, 3, 2, 3);
  VoskzuvHabitatSave_SetHabitatFlag(&h, 3);
  // A field is two bits wide, so 6 is cut to 6 & 3 = 2 and does not spill into field 2.
  VoskzuvHabitatSave_SetHabitatField(&h, 3, 1, 6);
  EXPECT_EQ(VoskzuvHabitatSave_GetHabitatField(&h, 3, 0), 1u);
  EXPECT_EQ(VoskzuvHabitatSave_GetHabitatField(&h, 3, 1), 2u);
  EXPECT_EQ(VoskzuvHabitatSave_GetHabitatField(&h, 3, 2), 3u);
  EXPECT_TRUE(VoskzuvHabitatSave_IsHabitatFlagSet(&h, 3));
  // Fields 0, 1 and 2 lie at bits 0, 2 and 4 and the flag at bit 6: 64 + 48 + 8 + 1 = 0x79.
  EXPECT_EQ(h.places[3], 0x40 | 3 << 4 | 2 << 2 | 1);
  // A field 3 of two bits would begin at bit 6 and overwrite the flag.
  VoskzuvHabitatSave_SetHabitatField(&h, 3, 3, 1);  // no such field
  VoskzuvHabitatSave_SetHabitatField(&h, 70, 0, 1);  // no such place
  EXPECT_EQ(h.places[3], 0x40 | 3 << 4 | 2 << 2 | 1);
  EXPECT_EQ(VoskzuvHabitatSave_GetHabitatField(&h, 3, 3), 0u);
  EXPECT_EQ(h.zone, 0);

  VoskzuvSkinSave *skin = new VoskzuvSkinSave;
  std::memset(skin, 0xFF, sizeof *skin);
  VoskzuvSkinSave_Init(skin);
  EXPECT_FALSE(VoskzuvSkinSave_IsValid(skin));
  EXPECT_EQ((u8 *)VoskzuvSkinSave_GetPalette(skin) - (u8 *)skin, 24576);
  delete skin;
}

TEST_F(ProgressSaves, TheGimmickKeepsItsFlagsAcrossGimmicks) {
  GimmickState g;
  std::memset(&g, 0x55, sizeof g);
  GimmickSave_Init(&g);
  EXPECT_EQ(GimmickState_GetID(&g), -1);
  u32 *work = (u32 *)GimmickState_SetID(&g, 4);
  work[0] = 9;
  GimmickState_GetFlags(&g)[0] = 1;
  GimmickState_GetExtraFlags(&g)[10] = 2;
  GimmickState_SetID(&g, 6);
  EXPECT_EQ(GimmickState_GetID(&g), 6);
  // The old work pointer still shows the state's own work area, which a new ID clears; both sets
  // of flags are kept.
  EXPECT_EQ(work[0], 0u);
  EXPECT_EQ(g.flags[0], 1);
  EXPECT_EQ(g.extraFlags[10], 2);
}

TEST_F(ProgressSaves, TheRivalsAreaFlagsAndBits) {
  HollowRivalState s{};
  // Flag n is bit n % 8 of byte n / 8, so bit 1 of byte 1 is flag 8 + 1 = 9.
  s.areaFlags[1] = 2;
  EXPECT_TRUE(HollowRivalSave_GetHollowFlag(&s, 9));
  EXPECT_FALSE(HollowRivalSave_GetHollowFlag(&s, 0));
  s.areaFlags[0] = 1;
  EXPECT_TRUE(HollowRivalSave_GetHollowFlag(&s, 0));
  // Bit 7 of byte 1 would be flag 15, but the valid numbers are 0 to 14, so a set bit there still
  // reads as false.
  s.areaFlags[1] = 0x80;
  EXPECT_FALSE(HollowRivalSave_GetHollowFlag(&s, 15));  // there are 15
  HollowRivalSave_SetMet(&s, TRUE);
  HollowRivalSave_SetMeetingToday(&s, TRUE);
  HollowRivalSave_SetMeetingToday(&s, FALSE);
  EXPECT_TRUE(HollowRivalSave_IsMet(&s));
  EXPECT_FALSE(HollowRivalSave_IsMeetingToday(&s));
  HollowRivalSave_SetValue(&s, 8, 3);  // out of range: the flags stay
  EXPECT_EQ(s.flags[0], 0);
}

TEST_F(ProgressSaves, TheTournamentCounters) {
  ZalnSave z;
  std::memset(&z, 0xEE, sizeof z);
  ZalnSave_Init(&z);
  EXPECT_EQ(ZalnSave_GetSlot(&z, 2), 255u);
  EXPECT_EQ(ZalnSave_GetSlot(&z, 0x100), 255u);  // the index is a byte: slot 0
  // The index is cut to a byte here too: 0x101 writes slot 1.
  ZalnSave_SetSlot(&z, 0x101, 7);
  EXPECT_EQ(ZalnSave_GetSlot(&z, 1), 7u);
  // One below the cap: the first increment reaches 9999 and the second must stay there.
  z.wins[3] = 9998;
  ZalnSave_IncrementCount(&z, 3);
  ZalnSave_IncrementCount(&z, 3);
  EXPECT_EQ(ZalnSave_GetCount(&z, 3), 9999u);
  ZalnSave_SetTrainerBeaten(&z, 13);
  // Trainer 13 is bit 13 % 8 = 5 of byte 13 / 8 = 1.
  EXPECT_EQ(z.beaten[1], 1 << 5);
  EXPECT_TRUE(ZalnSave_IsTrainerBeaten(&z, 13));
  EXPECT_FALSE(ZalnSave_IsTrainerBeaten(&z, 12));
}

// The fixture owns the party and frees whatever party_ holds at the end, so a test that wants a
// fresh party must free the old one first and store the new one in party_.
class HallOfFame : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    party_ = VoskParty_Create(0);
  }
  void TearDown() override {
    QJL_HeapFree(party_);
    SaveControl_Free();
    M2Test::TearDown();
  }
  void Add(u16 species, u16 level, bool egg = false) {
    PartyVsk c;
    VoskParty_CreateVsk(&c, species, level, 0x1234, 0, 0x99);
    // Parameter 76 makes the creature an egg; its value is passed by pointer, and it is set before
    // the creature joins the party.
    if (egg) {
      const u32 one = 1;
      VoskParty_SetParam(&c, 76, &one);
    }
    VoskParty_AddVsk(party_, &c);
  }
  SaveControl *save_ = nullptr;
  VoskParty *party_ = nullptr;
};

TEST_F(HallOfFame, EggsAreLeftOutOfATeam) {
  Add(10, 5, true);
  Add(25, 30);
  Add(4, 12);
  HallOfFameTeam team;
  // The garbage shows that setting a team also clears the slots it does not fill, such as member 2
  // below.
  std::memset(&team, 0x77, sizeof team);
  const RTC_Date date{12, 3, 31, 5};
  HallOfFameTeam_Set(&team, party_, &date, 0);
  EXPECT_EQ(HallOfFameTeam_GetVoskelCount(&team), 2u);
  // The egg leaves no gap: the second party member becomes member 0.
  EXPECT_EQ(team.members[0].species, 25);
  EXPECT_EQ(team.members[0].level, 30);
  EXPECT_EQ(team.members[1].species, 4);
  EXPECT_EQ(team.members[1].trainerId, 0x1234u);
  EXPECT_EQ(team.members[2].species, 0);
  HallOfFamePCMember m{};
  // The caller supplies both name buffers before the read and frees them afterwards.
  m.nickname = QJL_StrBufCreate(32, 0);
  m.trainerName = QJL_StrBufCreate(32, 0);
  HallOfFameTeam_GetVoskel(&team, 1, &m);
  EXPECT_EQ(m.personality, 0x99u);
  EXPECT_EQ(m.level, 12);
  QJL_StrBufFree(m.nickname);
  QJL_StrBufFree(m.trainerName);
  RTC_Date out;
  HallOfFameTeam_GetDate(&team, &out);
  EXPECT_EQ(out.year * 10000 + out.month * 100 + out.day, 120331u);
  // The weekday is not kept: 5 went in and 0 comes out.
  EXPECT_EQ(out.week, 0u);
}

TEST_F(HallOfFame, TheRingKeepsTheLastFifteen) {
  HallOfFameSave *records = new HallOfFameSave;
  HallOfFameSave_Init(records);
  for (u32 i = 1; i <= 16; i++) {
    // A new party each round keeps every team at one creature, which the count for team 3 relies
    // on.
    QJL_HeapFree(party_);
    party_ = VoskParty_Create(0);
    Add((u16)i, 5);
    const RTC_Date date{10, 1, i, 0};
    HallOfFameSave_AddTeam(records, party_, &date, 0);
  }
  EXPECT_EQ(HallOfFameSave_GetTeamCount(records), 15u);
  // Entry numbers go on past the ring's 15 places, and index 0 is the newest team, so index 14 is
  // entry 16 - 14 = 2.
  EXPECT_EQ(HallOfFameSave_GetEntryNumber(records, 0), 16u);
  RTC_Date d;
  HallOfFameSave_GetDate(records, 0, &d);
  EXPECT_EQ(d.day, 16u);
  HallOfFameSave_GetDate(records, 14, &d);
  EXPECT_EQ(d.day, 2u);  // entry 1 was overwritten
  EXPECT_EQ(HallOfFameSave_GetVoskelCount(records, 3), 1u);

  // At 9999 entries a further team moves neither the count nor the ring position.
  records->entries = 9999;
  const u32 next = records->next;
  HallOfFameSave_AddTeam(records, party_, &d, 0);
  EXPECT_EQ(records->entries, 9999u);
  EXPECT_EQ(records->next, next);
  // A damaged ring position is read as 0.
  records->next = 99;
  HallOfFameSave_GetDate(records, 0, &d);
  // With the position read as 0, the newest team is the one before it, which wraps to place 14.
  EXPECT_EQ(d.day, records->teams[14].day);
  delete records;
}

TEST_F(HallOfFame, TheBlocksLandInTheSaveImage) {
  SaveControl_InitNewGame(save_);
  EXPECT_EQ(MedalBox_GetLastMedal(SaveControl_GetMedalBox(save_)), 255u);
  // Distances from a block's start pin the layout of the save: a record that moved would no longer
  // match data already saved.
  EXPECT_EQ((u8 *)SaveControl_GetVoskzuvHabitatSave(save_) - (u8 *)SaveControl_GetBlockPtr(save_, 68), 1024);
  EXPECT_EQ(GimmickState_GetID(SaveControl_GetBlockPtr(save_, 48)), -1);
  GimmickState g;
  GimmickSave_Init(&g);
  GimmickState_SetID(&g, 12);
  GimmickState_StoreSave(&g, save_);
  // Left unset, so the 12 below can only have come through the save image.
  GimmickState back;
  GimmickState_LoadSave(save_, &back);
  EXPECT_EQ(back.id, 12);
  EXPECT_EQ((u8 *)getHollow_RivalBlk(save_) - (u8 *)getHollow_RivalData(save_), 180);
  EXPECT_EQ((u8 *)QuirrowSave_GetZalnSave(save_) - (u8 *)SaveControl_GetBlockPtr(save_, 63), 92);
}

} // namespace
