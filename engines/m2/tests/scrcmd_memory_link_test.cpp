// The memory link commands from scripts over a filled memory record: flags,
// values and linked players, the musical comparison and the earlier props
// handed to the musical save.
#include <cstring>
#include <string>

#include "plugin_script_fix.h"
#include "m2/memory_link.h"
#include "m2/musical_save.h"
#include "m2/save_control.h"
#include "m2/wordset.h"

using namespace QZ_NS;
using m2kit::Script;

namespace {

// Both pointers lead into the save that the commands use, so a case can fill the record in place
// and no step is needed to store it back.
class MemoryLinkCommands : public m2test::PluginScriptTest {
 protected:
  void SetUp() override {
    PluginScriptTest::SetUp();
    SaveControl *save = GameData_GetSaveControl(gd_);
    record_ = (MemoryLinkRecord *)SaveControl_GetMemoryLink(save);
    musical_ = getAddressOfMusicalDataInfo(save);
  }
  MemoryLinkRecord *record_ = nullptr;
  MusicalSave *musical_ = nullptr;
};

TEST_F(MemoryLinkCommands, FlagsValuesAndLinkedPlayersAreRead) {
  // Flags are packed eight to a byte: flag 10 is in byte 10 / 8 = 1 at bit 10 % 8 = 2, which is
  // 0x04. Flag 11 is the next bit of that byte and stays clear, so a wrong bit order would show.
  record_->body.flags[1] = 0x04;  // flag 10
  record_->body.values[2] = 0x1234;
  record_->suppliers[1].linked = 1;
  // Primed variables make an answer of 0 count: it has to be written by the command and cannot be
  // left over.
  for (u16 id = 0x4000; id < 0x4006; id++) Wk(id) = 0xBEEF;
  ASSERT_TRUE(Run(Script()
                      .Cmd("MemoryLinkCheckFlag", {10, 0x4000})
                      .Cmd("MemoryLinkCheckFlag", {11, 0x4001})
                      .Cmd("MemoryLinkGetVar", {2, 0x4002})
                      .Cmd("MemoryLinkIsPlayerLinked", {1, 0x4003})
                      .Cmd("MemoryLinkIsPlayerLinked", {2, 0x4004})
                      .Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4000), 1);
  EXPECT_EQ(Wk(0x4001), 0);
  EXPECT_EQ(Wk(0x4002), 0x1234);
  EXPECT_EQ(Wk(0x4003), 1);
  EXPECT_EQ(Wk(0x4004), 0);
}

TEST_F(MemoryLinkCommands, MusicalPointsCompareAtLeastAndOtherModesWriteNothing) {
  record_->body.musical[0] = 300;
  // Adding the difference brings the total to exactly 300 whatever the new game's save holds,
  // which is the boundary the comparison is tried on.
  MusicalSave_AddTotalPoints(musical_, 300 - MusicalSave_GetTotalPoints(musical_));
  Wk(0x4002) = 0xBEEF;
  ASSERT_TRUE(Run(Script()
                      .Cmd("MemoryLinkCheckMusical", {1, 0x4000})
                      .Cmd("MemoryLinkCheckMusical", {2, 0x4002})
                      .Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4000), 1) << "equal points are enough";
  EXPECT_EQ(Wk(0x4002), 0xBEEF);
  record_->body.musical[0] = 301;
  ASSERT_TRUE(Run(Script().Cmd("MemoryLinkCheckMusical", {1, 0x4000}).Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4000), 0);
}

TEST_F(MemoryLinkCommands, EarlierPropsAreAddedOnceAndTheHandOverIsMarkedEvenWithNothingNew) {
  record_->body.props[0] = 0x01;   // prop 0
  record_->body.props[12] = 0x08;  // prop 99
  record_->body.props[13] = 0xFF;  // past the props: never added
  // The mark is cleared first, so the 1 that mode 0 of MemoryLinkCheckMusical answers at the end
  // comes from the hand-over.
  MusicalSave_SetDownloadedProps(musical_, 0);
  // Prop 0 may be owned before the command runs, so its earlier state is only printed on a
  // failure. Prop 99 must be missing, which makes sure that the first hand-over has something new
  // to add.
  const bool had0 = MusicalSave_HasProp(musical_, 0);
  ASSERT_FALSE(MusicalSave_HasProp(musical_, 99));
  Wk(0x4000) = 0xBEEF;
  ASSERT_TRUE(Run(Script().Cmd("MemoryLinkAddMusicalProps", {0x4000}).Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4000), 1);
  EXPECT_TRUE(MusicalSave_HasProp(musical_, 0) && MusicalSave_HasProp(musical_, 99)) << had0;
  ASSERT_TRUE(Run(Script()
                      .Cmd("MemoryLinkAddMusicalProps", {0x4000})
                      .Cmd("MemoryLinkCheckMusical", {0, 0x4001})
                      .Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4000), 0) << "every linked prop already owned";
  EXPECT_EQ(Wk(0x4001), 1);
}

TEST_F(MemoryLinkCommands, APlayersNameStaysInsideItsFieldWithTheirGender) {
  const u16 name[8] = {'L', 'o', 'n', 'g', 'n', 'a', 'm', 'e'};  // no end mark: nothing past the field is read
  std::memcpy(record_->suppliers[2].name, name, sizeof name);
  record_->suppliers[2].sex = 1;
  // Script 2000 is taken from member 1234 of this archive, so the members before it are left empty
  // just to give it that index.
  std::vector<romfix::Bytes> members(1235);
  // The sleep keeps the script's event alive after the word is set; without it the script could
  // end and take its word set along before the case reads the slot.
  members[1234] = m2kit::ScriptFile({Script().Cmd("WordSetMemoryLinkPlayerName", {2, 4}).Cmd("VMSleep", {4}).Cmd("VMHalt")});
  std::filesystem::create_directories("a/0/5");
  ASSERT_TRUE(romfix::WriteFile("a/0/5/6", romfix::Varc(members)));
  GameEvent *ev = EventScriptCall_Create(&sys_, 2000, nullptr);
  ScriptWork *work = EventScriptCall_GetWork(ev);
  GSYS_SetNowEvent(&sys_, ev);
  GSYS_UpdateEvents_game(&sys_);
  ASSERT_NE(GSYS_GetNowEvent(&sys_), nullptr);
  const QJL_WordSetSlot &slot = ScriptWork_GetWordSet(work)->slots[4];
  std::string got;
  for (u32 i = 0; i < slot.text->length; i++) got += (char)slot.text->chars[i];
  EXPECT_EQ(got, "Longnam") << "the field's last unit is its end";
  EXPECT_EQ(slot.attributes[3], 1) << "the player's gender";
  // Ten frames are more than the 4-frame sleep needs, so the event ends by itself and the bound
  // only stops a script that hangs.
  for (int f = 0; f < 10 && GSYS_GetNowEvent(&sys_); f++) GSYS_UpdateEvents_game(&sys_);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), nullptr);
}

}  // namespace
