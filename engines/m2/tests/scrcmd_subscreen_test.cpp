// The small base commands: the lower screen's scripted mode, the sentence
// word pairs, the quiz, records, the television's message numbers, and the
// field sound's ambient sound look-ups.
#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "m2_test.h"
#include "m2_text.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "scrcmd_fix.h"
#include "m2/misc_save.h"
#include "m2/field_script.h"
#include "m2/field_vosk_disp.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/hollow_rival.h"
#include "m2/player_info.h"
#include "m2/record.h"
#include "m2/save_control.h"
#include "m2/scrcmd.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_work.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/services.h"
#include "m2/trainer_card.h"
#include "m2/vsk.h"
#include "m2/wordset.h"

using namespace QZ_NS;
using m2test::M2Test;

// The field sound's tests name their own ambient sounds; these cases reach
// the kit's table.
extern "C" BOOL __real__ZN3kav26FieldAmbience_CheckSoundIDEj(u32);
// With the linker's wrap option, a name starting with __real_ reaches the wrapped function's own
// definition. The rest of the name is already mangled, so extern "C" keeps the compiler from
// mangling it again.
extern "C" BOOL __real__ZN3kav22FieldAmbience_IsLoopedEj(u32);

// Its own scope: the cases of a test program compile in batches.
namespace scrcmd_subscreen_test {
namespace {

constexpr u16 kVar = 0x8000, kVar2 = 0x8001, kVar3 = 0x8002;

// Get runs a command and returns the value at kVar, so its operands must include kVar; the 0xBEEF
// put there first exposes a command that writes nothing. Word reads back a slot of the script's
// word set, and AddToParty and Rival prepare what the programme commands look at.
class SmallCmds : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QVL_SpeciesNamesResidentInit(0);
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
  }
  void TearDown() override {
    EndScriptRun();
    M2Test::TearDown();
  }
  u16 &Var(u16 v) { return *ScriptWork_GetLocalWork(work_, v); }
  u16 Get(VMCmdFunc cmd, std::initializer_list<u16> operands) {
    Var(kVar) = 0xBEEF;
    Run(cmd, operands);
    return Var(kVar);
  }
  std::string Word(u32 slot) {
    const QJL_WordSetSlot &s = ScriptWork_GetWordSet(work_)->slots[slot];
    std::string got;
    // Only the low byte of each character is kept, which is enough for the plain ASCII these cases
    // expect. A slot without text gives an empty string, as the pointer is tested before the
    // length.
    for (u32 i = 0; s.text && i < s.text->length; i++) got += (char)s.text->chars[i];
    return got;
  }
  HollowRivalState *Rival() { return getHollow_RivalBlk(GameData_GetSaveControl(gd_)); }
  void AddToParty(u16 species, bool egg) {
    PartyVsk *c = VoskParty_NewVsk(species, 5, 1, 0, 0, 0);
    u32 one = 1;
    if (egg) VoskParty_SetParam(c, 76, &one);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
  }
};

TEST_F(SmallCmds, AmbientSoundsAreLookedUpInTheTable) {
  // Sound 1399 lies just below the first known one. An unknown sound must also answer that it is
  // not looped.
  struct Case {
    u32 id;
    BOOL known, looped;
  } cases[] = {{1400, 1, 0}, {1401, 1, 1}, {1420, 1, 0}, {1421, 1, 0}, {1399, 0, 0}, {0, 0, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(__real__ZN3kav26FieldAmbience_CheckSoundIDEj(c.id), c.known) << c.id;
    EXPECT_EQ(__real__ZN3kav22FieldAmbience_IsLoopedEj(c.id), c.looped) << c.id;
  }
}

TEST_F(SmallCmds, WordPairsByKind) {
  // The pair must fit both the kind and the order: kind 1's words swapped, or kind 2's words asked
  // under kind 1, answer 0. In the masked row, 1472 with bit 0x800 added is still 1472 after the
  // cut to 11 bits.
  struct Case {
    u16 kind, first, second, want;
  } cases[] = {
      {1, 1472, 1659, 1}, {2, 1636, 1719, 1}, {1, 1636, 1719, 0}, {1, 1659, 1472, 0},
      {1, 1472 | 0x800, 1659 | 0xF800, 1},  // only the low 11 bits count
      {0, 1472, 1659, 0}, {3, 1636, 1719, 0},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Get(Scrcmd_Field_CheckQmsWordPair, {c.kind, c.first, c.second, kVar}), c.want) << c.kind << " " << c.first;
}

TEST_F(SmallCmds, QuizQuestionsAndTheBirthdayQuestion) {
  AdventureData *adventure = getSaveAdventureDataBlk(GameData_GetSaveControl(gd_));
  AdventureTime *time = getSaveAdventureTimeBlock(GameData_GetSaveControl(gd_));
  adventure->birthdayMonth = 4;
  adventure->birthdayDay = 9;
  time->startDate.month = 4;
  // One day off the birthday, so the special question must stay out of the draws below.
  time->startDate.day = 10;
  for (u16 extended : {0, 1}) {
    std::set<u16> questions;
    // With 30 possible questions, 400 draws leave one out about 4 times in 100000, so the exact
    // range and count can be checked.
    for (int i = 0; i < 400; i++) {
      Run(Scrcmd_PepQuiz_PepQuizGenerate, {extended, kVar, kVar2, kVar3});
      // The three answers share one offset: question 43 gives n = 21, and with it 74 and 621.
      const u16 n = Var(kVar) - 22;
      questions.insert(Var(kVar));
      EXPECT_EQ(Var(kVar2), n + 53);
      EXPECT_EQ(Var(kVar3), 600 + n);
    }
    EXPECT_EQ(*questions.begin(), 22);
    EXPECT_EQ(*questions.rbegin(), extended ? 51 : 43);
    EXPECT_EQ(questions.size(), extended ? 30u : 22u);
  }
  time->startDate.day = 9;
  for (u16 extended : {0, 1}) {
    // On the birthday the draw is skipped for question 52 in both modes. The offset is then 30,
    // which gives 83 and 630.
    Run(Scrcmd_PepQuiz_PepQuizGenerate, {extended, kVar, kVar2, kVar3});
    EXPECT_EQ(Var(kVar), 52);
    EXPECT_EQ(Var(kVar2), 83);
    EXPECT_EQ(Var(kVar3), 630);
  }
}

TEST_F(SmallCmds, RecordsAddAndReadSixteenBits) {
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd_);
  RecordSet(records, 3, 70000);
  Run(Scrcmd_VoskDisp_RecordAdd, {3, 16000});
  Var(kVar2) = 1;
  Run(Scrcmd_VoskDisp_RecordAdd, {3, kVar2});  // an amount from a variable
  // 70000 + 16000 + 1 is kept in full as 86001, while the script's 16-bit answer is 86001 - 65536
  // = 20465.
  EXPECT_EQ(RecordGet(records, 3), 86001u);
  EXPECT_EQ(Get(Scrcmd_VoskDisp_RecordGet, {3, kVar}), (u16)86001);
}

TEST_F(SmallCmds, OneShotGiftsReadTheTrainerCard) {
  setOneShotVZObtained(getTrainerCardData_wrapper(GameData_GetSaveControl(gd_)), 3, GetGameDataPlayerInfo(gd_));
  EXPECT_EQ(Get(Scrcmd_VoskDisp_IsOneShotVZObtained, {3, kVar}), 1);
  EXPECT_EQ(Get(Scrcmd_VoskDisp_IsOneShotVZObtained, {2, kVar}), 0);
  EXPECT_EQ(Get(Scrcmd_VoskDisp_IsOneShotVZObtained, {11, kVar}), 0) << "no such slot";
}

TEST_F(SmallCmds, CommercialsAndTheirMessages) {
  for (u16 kind : {0, 1, 7}) {
    int shown = 0;
    // The margin of 80 is more than four standard deviations for either rate (about 18 and 13), so
    // chance alone hardly ever fails it.
    for (int i = 0; i < 2000; i++) shown += Get(Scrcmd_VoskDisp_TVCheckCommercial, {kind, kVar});
    // 20 in 100 for kind 0, 10 in 100 otherwise.
    EXPECT_NEAR(shown, kind ? 200 : 400, 80) << kind;
  }
  std::set<u16> msgs;
  for (int i = 0; i < 200; i++) msgs.insert(Get(Scrcmd_VoskDisp_TVGenCommercialMsgID, {kVar}));
  EXPECT_EQ(msgs, (std::set<u16>{180, 181, 182, 183, 184, 185, 186, 187}));
}

TEST_F(SmallCmds, ProgrammeMessagesByKindGenderAndRival) {
  struct Range {
    u16 kind;
    u16 low, high;
  } ranges[] = {{1, 50, 99}, {2, 100, 179}};
  for (const Range &r : ranges) {
    std::set<u16> seen;
    for (int i = 0; i < 1000; i++) seen.insert(Get(Scrcmd_VoskDisp_TVGenProgramMsgID, {r.kind, kVar}));
    EXPECT_EQ(*seen.begin(), r.low);
    EXPECT_EQ(*seen.rbegin(), r.high);
  }
  EXPECT_EQ(Get(Scrcmd_VoskDisp_TVGenProgramMsgID, {3, kVar}), 0);
  // Draws 32 to 35 form two pairs: the first is settled by whether the rival was met, the second
  // by whether a species is stored. For gender 1, not met gives 32 and a stored species gives 35.
  // Gender 0 uses the same choice 14 higher, so those become 46 and 49.
  struct Case {
    u8 gender;
    bool met, species;
    std::set<u16> corrected;  // what draws 32-35 become
  } cases[] = {
      {0, false, false, {46, 48}},
      {0, true, true, {47, 49}},
      {1, false, true, {32, 35}},
      {1, true, false, {33, 34}},
  };
  for (const Case &c : cases) {
    setTrainerGender(GetGameDataPlayerInfo(gd_), c.gender);
    HollowRivalSave_SetMet(Rival(), c.met);
    HollowRivalSave_SetHasSpecies(Rival(), c.species);
    std::set<u16> seen;
    for (int i = 0; i < 2000; i++) seen.insert(Get(Scrcmd_VoskDisp_TVGenProgramMsgID, {0, kVar}));
    std::set<u16> want;
    for (u16 d = 0; d < 22; d++) want.insert(d);
    // The ten gendered messages start at 22, or at 36 for gender 0, which is the same shift of 14.
    // With the 22 common ones and the corrected pair, 34 messages are expected.
    const u16 base = c.gender == 0 ? 36 : 22;
    for (u16 e = 0; e < 10; e++) want.insert(base + e);
    want.insert(c.corrected.begin(), c.corrected.end());
    EXPECT_EQ(seen, want) << (int)c.gender << c.met << c.species;
  }
}

TEST_F(SmallCmds, ProgrammeWordsNameThePlayerThePartnerAndTheRivalsCreature) {
  Run(Scrcmd_VoskDisp_TVGenProgramMsgID, {1, kVar});
  EXPECT_EQ(Word(3), "S573") << "an empty party";
  AddToParty(25, true);
  AddToParty(29, true);
  Run(Scrcmd_VoskDisp_TVGenProgramMsgID, {1, kVar});
  EXPECT_EQ(Word(3), "S573") << "eggs only";
  EXPECT_EQ(Word(1), "") << "no rival creature";
  // Added behind two eggs, so the word S7 shows that eggs are passed over in the search for the
  // partner.
  AddToParty(7, false);
  HollowRivalSave_SetSpecies(Rival(), 12);
  HollowRivalSave_SetHasSpecies(Rival(), TRUE);
  Run(Scrcmd_VoskDisp_TVGenProgramMsgID, {1, kVar});
  EXPECT_EQ(Word(3), "S7");
  EXPECT_EQ(Word(1), "S12");
  PlayerInfo *me = GetGameDataPlayerInfo(gd_);
  // 0xFFFF ends the name; Word(0) must stop before it.
  const u16 ann[] = {'A', 'n', 'n', 0xFFFF};
  std::copy(std::begin(ann), std::end(ann), me->name);
  Run(Scrcmd_VoskDisp_TVGenProgramMsgID, {1, kVar});
  EXPECT_EQ(Word(0), "Ann");
}

// The subscreen change event as the command starts it, stepped by hand.
TEST_F(SmallCmds, SubscreenChangeRegistersAndReturnUnregisters) {
  // Clears any earlier registration, so the check after the command proves that the command made
  // it.
  FieldScriptSubEvent_Unregister(8);
  EXPECT_EQ(Run(Scrcmd_Field_FieldSubscreenChange, {1}), (u32)SCRCMD_WAIT);
  EXPECT_TRUE(FieldScriptSubEvent_IsRegistered(8));
  EXPECT_EQ(Run(Scrcmd_Field_FieldSubscreenReturn), (u32)SCRCMD_WAIT);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(8));
  // Without an earlier change the return still unregisters.
  EXPECT_EQ(Run(Scrcmd_Field_FieldSubscreenReturn), (u32)SCRCMD_WAIT);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(8));
  // Built and stepped by hand, without the event system: the first call moves seq to 1 and reports
  // unfinished, the second reports the end. The test therefore frees the event itself.
  GameEvent *event = EventFieldSubscreenChange_Create(&sys_, 9);
  auto *w = (SubscreenChangeWork *)GameEvent_GetData(event);
  EXPECT_EQ(w->mode, 9u);
  EXPECT_FALSE(event->callback(event, &event->seq, event->work));
  EXPECT_EQ(event->seq, 1);
  EXPECT_TRUE(event->callback(event, &event->seq, event->work));
  GameEvent_Free(event);
}

TEST_F(SmallCmds, TheSubscreenFinisherRequestsOnceThenEnds) {
  FieldScriptSubEvent_Register(8);
  FieldScriptSubEventFinishWork w{};
  w.gameSystem = &sys_;
  u32 step = 0;
  // The first call unregisters sub-event 8 and moves the step on; the second has nothing left to
  // do but report the end.
  EXPECT_FALSE(FieldScriptSubEventFinish_Subscreen(&w, &step));
  EXPECT_EQ(step, 1u);
  EXPECT_FALSE(FieldScriptSubEvent_IsRegistered(8));
  EXPECT_TRUE(FieldScriptSubEventFinish_Subscreen(&w, &step));
}

TEST_F(SmallCmds, TheWarningFillsBackgroundTwoAndIsClearedAgain) {
  m2test::TextLayer(2);
  const u16 *screen = QJL_BGSysIsScrHeapExists(2);
  ASSERT_NE(screen, nullptr);
  Run(Scrcmd_VoskDisp_HaloxControlWarning, {1});
  // The top four bits of a screen entry are the palette, so 0xE000 is palette 14. The window is 30
  // by 10 characters from column 1, row 1, which makes 300 characters, numbered 64 to 363.
  EXPECT_EQ(screen[1 * 32 + 1], 0xE000 | 64) << "the window's first character, palette 14";
  EXPECT_EQ(screen[10 * 32 + 30], 0xE000 | (64 + 299)) << "its last";
  EXPECT_EQ(screen[0] >> 12, 13) << "the frame";
  EXPECT_EQ(screen[11 * 32 + 31] >> 12, 13);
  Run(Scrcmd_VoskDisp_HaloxControlWarning, {0});
  // The frame adds one character on each side, so the warning covers 12 rows of 32, and the
  // clearing must reach the frame too.
  for (u32 i = 0; i < 32 * 12; i++) ASSERT_EQ(screen[i], 0) << i;
  BmpWin_FreeAllocator();
  QJL_BGSysFree();
}

} // namespace
}  // namespace scrcmd_subscreen_test
