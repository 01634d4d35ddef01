// The in-game manual: its data read within its members, the titles its
// conditions show, and the manual opened from the field with scripted keys
// and touches, its read marks kept in the save.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kit_field_process.h"

#include "gx/gx_hw.h"
#include "host/ovl.h"

#include "m2/bg_sys.h"
#include "m2/brightness.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/field_ui_events.h"
#include "m2/game_data.h"
#include "m2/hollow_rival.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/manual.h"
#include "m2/misc_save.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"

namespace {

using namespace QZ_NS;

// A manual data archive over the kit's writer, read through a memory handle.
class ManualDataFile : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    Heaps();
  }
  ManualData *Read(const romfix::Bytes &archive) {
    image_ = archive;
    arc_ = QJL_ArcSysCreateMemoryHandle(image_.data(), (u32)image_.size(), 0);
    data_ = ManualData_Create(arc_, 0);
    return data_;
  }
  void TearDown() override {
    if (data_) ManualData_Free(data_);
    if (arc_) QJL_ArcToolFree(arc_);
    M2Test::TearDown();
  }
  romfix::Bytes image_;
  QJL_ArcTool *arc_ = nullptr;
  ManualData *data_ = nullptr;
};

romfix::Bytes ManualWords(std::initializer_list<u16> words) {
  romfix::Bytes b;
  for (u16 w : words) b.push_back((u8)w), b.push_back((u8)(w >> 8));
  return b;
}

TEST_F(ManualDataFile, TheKitsTitlesAndCategoriesReadAsWrittenWithinTheirLimits) {
  UseKitArchive("a/2/1/8");
  std::ifstream in("a/2/1/8", std::ios::binary);
  const ManualData *d = Read(romfix::Bytes(std::istreambuf_iterator<char>(in), {}));
  EXPECT_EQ(ManualData_GetTitleCount(d), 12);
  EXPECT_EQ(ManualData_GetCategoryCount(d), 4);
  EXPECT_EQ(ManualData_GetTitleMsg(d, 0), 10);
  EXPECT_EQ(ManualData_GetTitlePageCount(d, 0), 2);
  EXPECT_EQ(ManualData_GetPageMsg(d, 0, 1), 31);
  EXPECT_EQ(ManualData_GetPageImage(d, 0, 0), 7);
  EXPECT_FALSE(ManualData_IsImageValid(d, ManualData_GetPageImage(d, 0, 1)));
  // Twelve pages claimed: nine kept, the ninth read, none past it.
  EXPECT_EQ(ManualData_GetTitlePageCount(d, 7), 9);
  EXPECT_EQ(ManualData_GetPageMsg(d, 7, 8), 108);
  EXPECT_EQ(ManualData_GetPageMsg(d, 7, 9), 0);
  // A category claiming 50 titles holds one; a title past the index is none.
  EXPECT_EQ(ManualData_GetCategoryTitleCount(d, 3), 1);
  EXPECT_EQ(ManualData_GetCategoryTitle(d, 3, 0), 99);
  EXPECT_EQ(ManualData_GetTitleCondition(d, 99), 0xFFFF);
  EXPECT_EQ(ManualData_GetTitleMsg(d, 99), 0);
  EXPECT_EQ(ManualData_GetCategoryTitleCount(d, 4), 0);
  EXPECT_EQ(ManualData_GetDefaultImage(d), 85);
}

// Damaged members: every count, offset and word is read within its member.
TEST_F(ManualDataFile, DamagedMembersAreReadWithinThemAndAnUnreadableTitleIsNeverShown) {
  struct Case {
    const char *what;
    romfix::Bytes titles, titleIndex, categories, categoryIndex;
    u16 titleCount, condition0, pages0, page0Image, categoryCount, category0Titles;
  } cases[] = {
      {"a count past its offsets", ManualWords({0, 0, 0, 5, 0, 1, 1, 20, 3}), ManualWords({5, 0}),
       ManualWords({0, 1, 1, 0}), ManualWords({9, 0}), 1, 0, 1, 3, 1, 1},
      {"an offset past the records", ManualWords({0, 0, 0, 5, 0, 1, 1, 20, 3}), ManualWords({1, 400}),
       ManualWords({0, 1, 3, 0}), ManualWords({1, 0}), 1, 0xFFFF, 0, 0xFFFF, 1, 1},
      {"pages cut short", ManualWords({0, 0, 0, 5, 0, 1, 4, 20}), ManualWords({1, 0}), {}, {}, 1, 0, 4, 0xFFFF, 0, 0},
      {"no members", {}, {}, {}, {}, 0, 0xFFFF, 0, 0xFFFF, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<romfix::Bytes> m(13);
    m[9] = c.categories, m[10] = c.categoryIndex, m[11] = c.titles, m[12] = c.titleIndex;
    if (data_) ManualData_Free(data_), data_ = nullptr;
    if (arc_) QJL_ArcToolFree(arc_), arc_ = nullptr;
    const ManualData *d = Read(romfix::Varc(m));
    EXPECT_EQ(ManualData_GetTitleCount(d), c.titleCount);
    EXPECT_EQ(ManualData_GetTitleCondition(d, 0), c.condition0);
    EXPECT_EQ(ManualData_GetTitlePageCount(d, 0), c.pages0);
    EXPECT_EQ(ManualData_GetPageImage(d, 0, 0), c.page0Image);
    EXPECT_EQ(ManualData_GetCategoryCount(d), c.categoryCount);
    EXPECT_EQ(ManualData_GetCategoryTitleCount(d, 0), c.category0Titles);
  }
}

// The manual opened from the field by its event, run by the game system.
class ManualFromTheField : public m2test::KitFieldProcess {
 protected:
  static constexpr s32 kManualOverlay = 319;
  void SetUp() override {
    KitFieldProcess::SetUp();
    for (const char *a : {"a/2/1/8", "a/2/2/7", "a/0/0/2", "a/0/2/3", "a/0/8/2", "a/0/0/5"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    GCTX_HIDSetUsingTouch(FALSE);
    QJL_TextRndInit(0);
  }
  void TearDown() override {
    m2test::HoldKeys(0);
    m2test::TouchAt(-1, 0);
    KitFieldProcess::TearDown();
  }
  void Tick(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    BrightnessController_Update();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    if (QJL_SndBGMIsFading()) QJL_SndBGMFadeIn(0);
  }
  void Press(u32 key, int after = 20) {
    Tick(key);
    for (int i = 0; i < after; i++) Tick();
  }
  void Touch(int x, int y, int after = 20) {
    m2test::TouchAt(x, y);
    Tick();
    m2test::TouchAt(-1, 0);
    for (int i = 0; i < after; i++) Tick();
  }
  void Back() { Touch(236, 172); }
  void Open() {
    ASSERT_NE(Enter(), nullptr);
    result_ = 7;
    GSYS_SetNowEvent(&sys_, EventGameManual_Create(&sys_, &result_));
    int frames = 0;
    while (!PortOvl_IsLoaded(kManualOverlay) && frames++ < 300) Tick();
    ASSERT_TRUE(PortOvl_IsLoaded(kManualOverlay)) << "the manual never opened";
    EXPECT_EQ(GSYS_GetField(&sys_), nullptr) << "the field closed first";
    for (int i = 0; i < 60; i++) Tick();
    m2test::gSounds.clear();
  }
  void Close() {
    for (int frames = 0; GSYS_CheckNowEvent(&sys_) && frames < 600; frames++) Tick();
    ASSERT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the manual never ended";
    EXPECT_FALSE(PortOvl_IsLoaded(kManualOverlay));
    EXPECT_NE(GSYS_GetField(&sys_), nullptr) << "the field is open again";
  }
  BOOL Read(u32 mark) {
    return Misc_GetFlag((const MiscBlock *)getHollow_RivalData(GameData_GetSaveControl(GSYS_GetGameData(&sys_))),
                        mark);
  }
  u16 Pixel(u32 at) { return (u16)(s_HW_BG_VRAM[2 * at] | s_HW_BG_VRAM[2 * at + 1] << 8); }
  long Count(u16 se) { return std::count(m2test::gSounds.begin(), m2test::gSounds.end(), se); }
  u16 result_ = 0;
};

TEST_F(ManualFromTheField, ATitleReadByCategoryKeepsItsMarkAndTheExitIconAnswersZero) {
  ASSERT_NO_FATAL_FAILURE(Open());
  // The default picture: each row its own colour.
  EXPECT_EQ(Pixel(0), 0x8000);
  EXPECT_EQ(Pixel(256), 0x8001);
  Press(KEY_A);  // by topic
  Press(KEY_A);  // the basics: titles 0, 1 and 7
  EXPECT_FALSE(Read(0));
  Press(KEY_A);  // title 0
  EXPECT_EQ(Count(1356), 3) << "three choices";
  EXPECT_TRUE(Read(0)) << "opened once: its mark is set";
  EXPECT_FALSE(Read(1));
  // Its first page's picture is short: what it holds, then nothing.
  EXPECT_EQ(s_HW_BG_VRAM[0], 0x5A);
  EXPECT_EQ(s_HW_BG_VRAM[0x1FF], 0x5A);
  EXPECT_EQ(s_HW_BG_VRAM[0x200], 0);
  EXPECT_EQ(s_HW_BG_VRAM[0x17FFF], 0);
  Press(KEY_RIGHT);  // the next page has no picture
  EXPECT_EQ(s_HW_BG_VRAM[0], 0);
  Back();  // to the titles: the default picture again
  EXPECT_EQ(Pixel(256), 0x8001);
  Back();  // to the topics
  Back();  // to the top
  Press(KEY_B);  // the exit icon's key
  ASSERT_NO_FATAL_FAILURE(Close());
  EXPECT_EQ(result_, 0);
  EXPECT_TRUE(Read(0)) << "the mark outlives the manual";
  for (u32 m = 1; m < 12; m++) EXPECT_FALSE(Read(m)) << m;
}

TEST_F(ManualFromTheField, TheListOfAllTitlesWrapsToItsLastAndTheBackIconAnswersOne) {
  ASSERT_NO_FATAL_FAILURE(Open());
  Press(KEY_DOWN);
  Press(KEY_A);  // all titles: 0, 1, 7, 8, 9, 10, 11
  Press(KEY_UP);  // from the first to the last, scrolled
  Press(KEY_A);
  EXPECT_TRUE(Read(11)) << "the last title opened";
  EXPECT_FALSE(Read(0));
  Back();
  Back();  // the list of all titles goes back to the top
  Back();  // the top's back icon
  ASSERT_NO_FATAL_FAILURE(Close());
  EXPECT_EQ(result_, 1);
}

TEST_F(ManualFromTheField, AConditionShowsItsTitlesOnlyOnceItHolds) {
  ASSERT_NO_FATAL_FAILURE(Open());
  GameData *gd = GSYS_GetGameData(&sys_);
  // Condition 2 is event flag 2400; 0 always holds, others never.
  EXPECT_TRUE(ManualData_IsOpen(nullptr, 0, gd));
  EXPECT_FALSE(ManualData_IsOpen(nullptr, 2, gd));
  EventWork_FlagSet(GameData_GetEventWork(gd), 2400);
  EXPECT_TRUE(ManualData_IsOpen(nullptr, 2, gd));
  EXPECT_FALSE(ManualData_IsOpen(nullptr, 5, gd));
  EXPECT_FALSE(ManualData_IsOpen(nullptr, 0xFFFF, gd));
  // With the flag the others' category lists title 3 first: by topic, the
  // second topic, its first title.
  Press(KEY_A);
  Press(KEY_DOWN);
  Press(KEY_A);
  Press(KEY_A);
  EXPECT_TRUE(Read(3));
  Back();
  Back();
  Back();
  Back();
  ASSERT_NO_FATAL_FAILURE(Close());
}

// The lists opened while their layer's characters are all taken but what
// the screen before them gives back: the basics' three titles find room
// for two buttons, the third is not drawn, with one line, and the list
// still answers its keys; a title opens and the manual ends as usual.
TEST_F(ManualFromTheField, AListWhoseButtonsFindNoCharactersStillRuns) {
  ASSERT_NO_FATAL_FAILURE(Open());
  constexpr u32 kListLayer = 5;
  std::vector<u32> taken;
  for (u32 tile; (tile = QJL_BGSysAllocChar(kListLayer, 32, FALSE)) != BG_NONE;) taken.push_back(tile);
  ASSERT_FALSE(taken.empty());
  testing::internal::CaptureStderr();
  Press(KEY_A);  // by topic: in the top's room
  Press(KEY_A);  // the basics: titles 0, 1 and 7 in the topics' room
  const std::string err = testing::internal::GetCapturedStderr();
  for (u32 tile : taken) QJL_BGSysFreeCharMemory(kListLayer, tile, 32);
  size_t buttons = 0;
  for (size_t at = 0; (at = err.find("task menu button", at)) != std::string::npos; at++) buttons++;
  EXPECT_EQ(buttons, 1u) << err;
  EXPECT_NE(err.find("layer 5"), std::string::npos) << err;
  Press(KEY_A);  // title 0
  EXPECT_TRUE(Read(0));
  Back();
  Back();
  Back();
  Press(KEY_B);
  ASSERT_NO_FATAL_FAILURE(Close());
  EXPECT_EQ(result_, 0);
}

// A list with no items shows empty, takes no cursor keys and still goes back.
TEST_F(ManualFromTheField, AnEmptyTitleListIgnoresTheCursorKeys) {
  for (const char *a : {"a/2/1/8", "a/2/2/7", "a/0/0/2", "a/0/2/3", "a/0/8/2", "a/0/0/5"})
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  QJL_HeapCreateChild(1, MANUAL_HEAP, 0x50000);
  ManualCommon *c = ManualCommon_Create(GSYS_GetGameData(&sys_), MANUAL_HEAP);
  ManualTitleParam p{};
  p.source = 0;
  p.category = 1;  // the hub's: none of its conditions hold
  ManualTitle *t = ManualTitle_Create(&p, c);
  m2test::gSounds.clear();
  BOOL done = FALSE;
  for (u32 key : {(u32)KEY_DOWN, (u32)KEY_UP, (u32)KEY_RIGHT, (u32)KEY_L, (u32)KEY_A, 0u, 0u}) {
    m2test::HoldKeys(key);
    GCTX_HIDUpdate();
    done |= ManualTitle_Main(t);
    ManualCommon_Main(c);
    m2test::HoldKeys(0);
    GCTX_HIDUpdate();
    done |= ManualTitle_Main(t);
    ManualCommon_Main(c);
  }
  EXPECT_FALSE(done);
  EXPECT_EQ(Count(1352) + Count(1356), 0) << "no cursor moved, nothing chosen";
  m2test::TouchAt(236, 172);
  GCTX_HIDUpdate();
  ManualTitle_Main(t);
  ManualCommon_Main(c);
  m2test::TouchAt(-1, 0);
  for (int i = 0; i < 60 && !done; i++) {
    GCTX_HIDUpdate();
    done = ManualTitle_Main(t);
    ManualCommon_Main(c);
  }
  EXPECT_TRUE(done) << "the back icon ends it";
  ManualTitle_Free(t);
  EXPECT_EQ(p.decided, 0u);
  ManualCommon_Free(c);
  QJL_HeapDelete(MANUAL_HEAP);
}

}  // namespace
