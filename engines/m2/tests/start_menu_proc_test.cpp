// The start menu as a process over the kit's pictures and saves: the list
// by the save and the item groups, the cursor and the scrolling of eight
// entries, the damaged-save messages one per matching row, the touch-hub
// questions and the hub choice the continue keeps, the new game's warning,
// what the saved-game panel prints, and the message frame after main BG0's
// empty character.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "battle_game_fixture.h"
#include "hid_frames.h"
#include "m2_test.h"

#include "gx/gx_hw.h"
#include "m2/arc.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/config.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_game_clear.h"
#include "m2/event_wifi.h"
#include "m2/event_work.h"
#include "m2/extra_blocks.h"
#include "m2/fade.h"
#include "m2/game_sync_settings.h"
#include "m2/game_system.h"
#include "m2/halox_save.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/key_data_save.h"
#include "m2/main.h"
#include "m2/new_game.h"
#include "m2/ovl.h"
#include "m2/play_time.h"
#include "m2/player_info.h"
#include "m2/player_save.h"
#include "m2/proc.h"
#include "m2/save_control.h"
#include "m2/wifibattlematch_sys.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/title.h"
#include "m2/trainer_card.h"
#include "m2/wipe.h"
#include "m2/zone_data.h"
#include "print_window_record.h"

namespace start_menu_proc_test {

using namespace QZ_NS;

bool gRecord;
std::vector<Printed> gPrinted;

std::string Ascii(const QJL_StrBuf *s) {
  std::string out;
  for (u32 i = 0; s && i < s->length && s->chars[i] != 0xFFFF; i++) out += s->chars[i] < 128 ? (char)s->chars[i] : '?';
  return out;
}

}  // namespace start_menu_proc_test

namespace vosk_list_battle_test {
extern bool gRecordTexts;
extern std::vector<u32> gTexts;
}  // namespace vosk_list_battle_test

extern "C" {
void __real__ZN3kav17PrintWindow_PrintEPNS_11PrintWindowEPNS_10PrintQueueEiiPKNS_10QJL_StrBufEPNS_8QJL_FontEt(
    kav::PrintWindow *, kav::PrintQueue *, s32, s32, const kav::QJL_StrBuf *, kav::QJL_Font *, u16);
void __wrap__ZN3kav17PrintWindow_PrintEPNS_11PrintWindowEPNS_10PrintQueueEiiPKNS_10QJL_StrBufEPNS_8QJL_FontEt(
    kav::PrintWindow *w, kav::PrintQueue *q, s32 x, s32 y, const kav::QJL_StrBuf *s, kav::QJL_Font *f, u16 c) {
  using namespace start_menu_proc_test;
  if (gRecord && w && w->window)
    gPrinted.push_back({kav::BmpWin_GetBGIndex(w->window), kav::BmpWin_GetPosX(w->window),
                        kav::BmpWin_GetPosY(w->window), x, y, Ascii(s), c});
  __real__ZN3kav17PrintWindow_PrintEPNS_11PrintWindowEPNS_10PrintQueueEiiPKNS_10QJL_StrBufEPNS_8QJL_FontEt(w, q, x, y,
                                                                                                            s, f, c);
}
}

namespace start_menu_proc_test {

using vosk_list_battle_test::gRecordTexts;
using vosk_list_battle_test::gTexts;

// The colours the menu prints in.
constexpr u16 kPlain = 0x0440, kMale = 0x0C80;
constexpr u32 kSubBG0 = 4;
// The application the menu's exit started, and the continue's game start.
std::string gNext;
int gGameStarts;
StartMenuWork *gMenu;

int Ends(QJL_Proc *, int *, void *, void *) { return 1; }
template <const char *kName>
int Started(QJL_Proc *, int *, void *, void *) {
  gNext = kName;
  return 1;
}
constexpr char kTitle[] = "title", kNewGame[] = "new game", kGift[] = "mystery gift", kMatch[] = "battle match",
               kSync[] = "game sync", kConnection[] = "connection", kMic[] = "mic test", kLink[] = "key link";
std::vector<u32> gMatchParam;
int MatchStarts(QJL_Proc *, int *, void *param, void *) {
  gNext = kMatch;
  const u32 *p = (const u32 *)param;
  gMatchParam.assign(p, p + 6);
  return 1;
}
int GameStarts(QJL_Proc *, int *, void *, void *) {
  gGameStarts++;
  gNext = "game";
  return 1;
}
int MenuMain(QJL_Proc *p, int *s, void *a, void *w) {
  gMenu = (StartMenuWork *)w;
  const int done = StartMenu_Main(p, s, a, w);
  if (done) gMenu = nullptr;
  return done;
}
void NoError(int) {}

enum class Save { kNone, kKit, kDamaged };

class StartMenuRun : public m2test::M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    gNext.clear();
    gGameStarts = 0;
    gMenu = nullptr;
    gRecord = gRecordTexts = false;
    gPrinted.clear();
    gTexts.clear();
    gMatchParam.clear();
    m2test::gSounds.clear();
  }
  void TearDown() override {
    gRecord = gRecordTexts = false;
    if (save_) SaveControl_Free();
    sWork = nullptr;
    M2Test::TearDown();
  }
  // The game as the title leaves it, over the card's save.bin: the kit's,
  // its damaged copy, or none. A case may boot again with another save.
  void Boot(Save save) {
    if (save_) SaveControl_Free();
    save_ = nullptr;
    std::filesystem::remove("save.bin");
    if (save != Save::kNone)
      std::filesystem::copy_file(m2test::Kit(save == Save::kKit ? "/KXCO-saved.bin" : "/KXCO-damaged.bin"),
                                 "save.bin");
    if (!booted_) {
      booted_ = true;
      Heaps();
      for (const char *a : {"a/0/0/2", "a/0/0/3", "a/0/0/5", "a/0/2/3", "a/0/3/0", "a/0/3/4", "a/0/1/2", "a/0/1/6", "a/0/8/0",
                            "a/0/8/1", "a/1/4/9"})
        if (std::filesystem::exists(m2test::Kit("/game/KXCO/") + a)) UseKitArchive(a);
      BuildVarcPathTable();
      QJL_ArcSysInit(sVarcPaths, ARC_COUNT);
      QJL_OvlManagerInit(0, 20, 4, 4);
      m2test::QuietInput();
      QJL_TextRndInit(0);
      initTableArea(0);
      mainBackupSystemInit(7, NoError, NoError);
      sWork = &frame_;
      VBlankTasks(&frame_);
      QJL_FadeCreate(0);
      GCTX_ProcMgrInit(0);
      TITLE_PROC_FUNCTIONS = {Started<kTitle>, Ends, Ends};
      NEW_GAME_PROC_FUNCTIONS = {Started<kNewGame>, Ends, Ends};
      MYSTERY_GIFT_PROC_FUNCTIONS = {Started<kGift>, Ends, Ends};
      WIFIBATTLEMATCH_PROC_FUNCTIONS = {MatchStarts, Ends, Ends};
      GAME_SYNC_SETTINGS_PROC_FUNCTIONS = {Started<kSync>, Ends, Ends};
      XNC_UTILITY_RESET_PROC_FUNCTIONS = {Started<kConnection>, Ends, Ends};
      MIC_TEST_PROC_FUNCTIONS = {Started<kMic>, Ends, Ends};
      VELMORA_LINK_PROC_FUNCTIONS = {Started<kLink>, Ends, Ends};
      GAMESYSTEM_PROC_FUNCTIONS = {GameStarts, Ends, Ends};
    }
    save_ = SaveControl_Create(7);
    gNext.clear();
    gGameStarts = 0;
    gPrinted.clear();
  }
  // One frame with the keys held; false once no process runs.
  bool Frame(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    const bool running = GCTX_ProcMgrUpdate() != 0;
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
    return running;
  }
  // Keys pressed for a frame and let go for one.
  void Press(u32 keys) {
    Frame(keys);
    Frame();
  }
  // Frames until the menu is in `state` (and no wipe runs) or gone.
  bool WaitState(s32 state) {
    for (int i = 0; i < m2test::kBattleFrames && gMenu; i++) {
      if (StartMenu_GetState(gMenu) == state) return true;
      Frame();
    }
    return false;
  }
  // Frames until the queued menu runs its main step.
  bool Running() {
    for (int i = 0; i < 4 && !gMenu; i++) Frame();
    return gMenu != nullptr;
  }
  // The menu opened and taking keys (state 5).
  void Open() {
    menu_ = {StartMenu_Init, MenuMain, StartMenu_Exit};
    GCTX_ProcMgrQueueProc(TITLE_OVERLAY, &menu_, nullptr);
    ASSERT_TRUE(Running());
    ASSERT_TRUE(WaitState(START_MENU_STATE_SELECT));
  }
  // Frames until no process runs; whether it ended.
  bool RunOut() {
    for (int i = 0; i < m2test::kBattleFrames; i++)
      if (!Frame()) return true;
    return false;
  }
  std::vector<u8> Items() const {
    const u8 *items = StartMenu_GetItems(gMenu);
    return std::vector<u8>(items, items + START_MENU_SLOTS);
  }
  // The cursor moved onto the entry; the frames of the move run.
  void MoveTo(u8 entry) {
    for (int i = 0; i < START_MENU_SLOTS && Items()[StartMenu_GetCursor(gMenu)] != entry; i++) {
      Press(KEY_DOWN);
      ASSERT_TRUE(WaitState(START_MENU_STATE_SELECT));
    }
    ASSERT_EQ(Items()[StartMenu_GetCursor(gMenu)], entry);
  }
  // The yes/no dialog's answer once it takes keys: A on yes, B for no.
  void Answer(bool yes) {
    for (int i = 0; i < m2test::kBattleFrames && !StartMenu_IsYesNoOpen(gMenu); i++) Frame();
    ASSERT_TRUE(StartMenu_IsYesNoOpen(gMenu));
    for (int i = 0; i < 30; i++) Frame();  // it ignores its first frames
    Press(yes ? KEY_A : KEY_B);
  }
  TrainerGameInfo *Info() { return getTrainerGameInfoAddress(save_); }
  SaveControl *save_ = nullptr;
  bool booted_ = false;
  QJL_FrameWork frame_{};
  PROC_FUNCTIONS menu_{};
};

const std::vector<u8> kEmptyTail = {9, 9, 9, 9};

TEST_F(StartMenuRun, TheListFollowsTheSaveAndTheItemGroups) {
  struct Case {
    const char *what;
    Save save;
    u32 flags;  // two bits per item group
    std::vector<u8> items;
  } cases[] = {
      {"no save", Save::kNone, 0, {1, 2, 8, 5, 6, 9, 9, 9, 9}},
      {"no save, both groups unlocked", Save::kNone, 0x14, {1, 2, 8, 3, 4, 5, 6, 9, 9}},
      {"a save", Save::kKit, 0, {0, 1, 2, 8, 5, 6, 9, 9, 9}},
      {"a save, group 1 chosen once", Save::kKit, 0x08, {0, 1, 2, 8, 3, 5, 6, 9, 9}},
      {"a save, both groups", Save::kKit, 0x14, {0, 1, 2, 8, 3, 4, 5, 6, 9}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(Boot(c.save));
    TrainerGameInfo_SetStartMenuFlags(Info(), c.flags);
    gRecord = true;
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Items(), c.items);
    EXPECT_EQ(StartMenu_GetCursor(gMenu), 0);
    EXPECT_EQ(StartMenu_GetCursorRow(gMenu), 2);
    // Only a save has its panel on the lower screen.
    bool panel = false;
    for (const Printed &p : gPrinted) panel = panel || p.layer == kSubBG0;
    EXPECT_EQ(panel, c.save != Save::kNone);
    // B goes back to the title.
    Press(KEY_B);
    ASSERT_TRUE(RunOut());
    EXPECT_EQ(gNext, "title");
    EXPECT_FALSE(QJL_HeapStatusCheck(START_MENU_HEAP)) << "the menu's heap is gone";
  }
}

// Main BG0 (characters from 0) holds the message frame after its empty
// character: the cells no window covers show nothing, and the frame's
// pieces are where its windows draw them from, character 1 on.
TEST_F(StartMenuRun, TheMessageFrameLeavesTheEmptyCharacterClear) {
  ASSERT_NO_FATAL_FAILURE(Boot(Save::kKit));
  std::memset(s_HW_BG_VRAM, 0, 0x10000);
  ASSERT_NO_FATAL_FAILURE(Open());
  auto blank = [](u32 tile) {
    const u8 *c = s_HW_BG_VRAM + tile * 32;
    return std::all_of(c, c + 32, [](u8 b) { return b == 0; });
  };
  EXPECT_TRUE(blank(0));
  for (u32 piece = 0; piece < 9; piece++) EXPECT_FALSE(blank(1 + piece)) << "frame piece " << piece;
  Press(KEY_B);
  ASSERT_TRUE(RunOut());
}

TEST_F(StartMenuRun, EachEntryStartsItsApplicationAndMarksItsGroupChosen) {
  struct Case {
    u8 entry;
    const char *next;
    u32 flagsAfter;  // from both groups unlocked (0x14)
  } cases[] = {
      {START_MENU_MYSTERY_GIFT, "mystery gift", 0x14}, {START_MENU_KEY_LINK, "key link", 0x14},
      {START_MENU_BATTLE_MATCH, "battle match", 0x1C}, {START_MENU_GAME_SYNC, "game sync", 0x34},
      {START_MENU_CONNECTION, "connection", 0x14},     {START_MENU_MIC_TEST, "mic test", 0x14},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.next);
    ASSERT_NO_FATAL_FAILURE(Boot(Save::kNone));
    TrainerGameInfo_SetStartMenuFlags(Info(), 0x14);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(MoveTo(c.entry));
    m2test::gSounds.clear();
    Press(KEY_A);
    ASSERT_TRUE(RunOut());
    EXPECT_EQ(gNext, c.next);
    EXPECT_EQ(m2test::gSounds.front(), 1356);
    EXPECT_EQ(TrainerGameInfo_GetStartMenuFlags(Info()), c.flagsAfter);
  }
  // The battle match gets a cleared block with only its last field set.
  EXPECT_EQ(gMatchParam, std::vector<u32>({0, 0, 0, 0, 0, 1}));
}

// The real match system from the menu: it makes its own game data, its
// championship menu left with B ends it, and its exit resets the system.
TEST_F(StartMenuRun, TheBattleMatchFromTheMenuMakesItsGameDataAndResetsAtTheEnd) {
  ASSERT_NO_FATAL_FAILURE(Boot(Save::kKit));
  WIFIBATTLEMATCH_PROC_FUNCTIONS = {WifiBattleMatchSys_Init, WifiBattleMatchSys_Main, WifiBattleMatchSys_Exit};
  TrainerGameInfo_SetStartMenuFlags(Info(), 0x14);
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_NO_FATAL_FAILURE(MoveTo(START_MENU_BATTLE_MATCH));
  m2test::gResetFrom.clear();
  Press(KEY_A);
  bool created = false;
  EXPECT_THROW(
      {
        for (int i = 0; i < m2test::kBattleFrames; i++) {
          Frame(i % 20 == 19 ? (u32)KEY_B : 0u);
          if (QJL_HeapStatusCheck(WBM_SYS_HEAP)) created = true;
        }
      },
      m2test::Terminated);
  EXPECT_TRUE(created) << "heap 86 was made";
  EXPECT_EQ(m2test::gResetFrom, "WifiBattleMatchSys_Exit");
}

TEST_F(StartMenuRun, WithoutAContinueTheCursorWalksTheListAndNothingScrolls) {
  ASSERT_NO_FATAL_FAILURE(Boot(Save::kNone));
  TrainerGameInfo_SetStartMenuFlags(Info(), 0x14);
  ASSERT_NO_FATAL_FAILURE(Open());
  // Seven entries of 3 rows from row 2.
  for (int i = 1; i < 7; i++) {
    Press(KEY_DOWN);
    ASSERT_TRUE(WaitState(START_MENU_STATE_SELECT));
    EXPECT_EQ(StartMenu_GetCursor(gMenu), i);
    EXPECT_EQ(StartMenu_GetCursorRow(gMenu), 2 + 3 * i);
    EXPECT_EQ(StartMenu_GetScrollOffset(gMenu), 0);
  }
  m2test::gSounds.clear();
  Press(KEY_DOWN);
  EXPECT_EQ(StartMenu_GetState(gMenu), START_MENU_STATE_SELECT) << "no entry below the last";
  EXPECT_EQ(StartMenu_GetCursor(gMenu), 6);
  EXPECT_TRUE(m2test::gSounds.empty());
}

TEST_F(StartMenuRun, EightEntriesScrollByWholeEntriesAndUpOntoContinueShowsItWhole) {
  ASSERT_NO_FATAL_FAILURE(Boot(Save::kKit));
  TrainerGameInfo_SetStartMenuFlags(Info(), 0x14);
  ASSERT_NO_FATAL_FAILURE(Open());
  ASSERT_EQ(Items(), std::vector<u8>({0, 1, 2, 8, 3, 4, 5, 6, 9}));
  struct Step {
    u32 key;
    u8 cursor;
    s8 row;
    s32 scroll;
  } steps[] = {
      // Continue is 4 rows, the rest 3: rows 2, 6, 9 ... 21 fit; the last
      // entry (rows 24-26) scrolls the list one entry up.
      {KEY_DOWN, 1, 6, 0},   {KEY_DOWN, 2, 9, 0},   {KEY_DOWN, 3, 12, 0},  {KEY_DOWN, 4, 15, 0},
      {KEY_DOWN, 5, 18, 0},  {KEY_DOWN, 6, 21, 0},  {KEY_DOWN, 7, 21, 24}, {KEY_DOWN, 7, 21, 24},
      {KEY_UP, 6, 18, 24},   {KEY_UP, 5, 15, 24},   {KEY_UP, 4, 12, 24},   {KEY_UP, 3, 9, 24},
      {KEY_UP, 2, 6, 24},    {KEY_UP, 1, 3, 24},    {KEY_UP, 0, 2, 0},     {KEY_UP, 0, 2, 0},
  };
  int n = 0;
  for (const Step &s : steps) {
    SCOPED_TRACE(n++);
    const s32 before = StartMenu_GetScrollOffset(gMenu);
    m2test::gSounds.clear();
    Frame(s.key);
    const bool moved = StartMenu_GetState(gMenu) == START_MENU_STATE_SCROLL;
    EXPECT_EQ(moved, !m2test::gSounds.empty());
    // A move takes four frames; a scroll moves the list a third each of the first three.
    std::vector<s32> offsets;
    for (int f = 0; f < 4 && StartMenu_GetState(gMenu) == START_MENU_STATE_SCROLL; f++) {
      Frame();
      offsets.push_back(StartMenu_GetScrollOffset(gMenu));
    }
    EXPECT_EQ(StartMenu_GetState(gMenu), START_MENU_STATE_SELECT);
    if (moved) {
      ASSERT_EQ(offsets.size(), 4u);
      const s32 third = ((s.scroll - before) % 512 + 512) % 512 == 0 ? 0 : (s.scroll - before) / 3;
      for (int f = 0; f < 3; f++) EXPECT_EQ(offsets[f], before + third * (f + 1)) << f;
    }
    EXPECT_EQ(StartMenu_GetCursor(gMenu), s.cursor);
    EXPECT_EQ(StartMenu_GetCursorRow(gMenu), s.row);
    EXPECT_EQ(StartMenu_GetScrollOffset(gMenu), s.scroll);
  }
}

TEST_F(StartMenuRun, DamagedSaveMessagesComeOnePerMatchingRowBeforeTheMenu) {
  ASSERT_NO_FATAL_FAILURE(Boot(Save::kDamaged));
  ASSERT_EQ(SaveControl_GetErrors(save_), 0x14u) << "extra images 0 and 2 marked but not there";
  gRecordTexts = true;
  menu_ = {StartMenu_Init, MenuMain, StartMenu_Exit};
  GCTX_ProcMgrQueueProc(TITLE_OVERLAY, &menu_, nullptr);
  ASSERT_TRUE(Running());
  ASSERT_TRUE(WaitState(START_MENU_STATE_BROKEN_SAVE));
  // Rows 2 and 4 of the kit's table match (messages 42 and 44); each waits
  // for A or B, and the menu takes keys only after the last.
  std::vector<u32> shown;
  for (u32 key : {KEY_A, KEY_B}) {
    for (int i = 0; i < m2test::kBattleFrames && StartMenu_GetSubStep(gMenu) != 2; i++) Frame();
    ASSERT_EQ(StartMenu_GetSubStep(gMenu), 2);
    for (int i = 0; i < 60; i++) Frame();
    EXPECT_EQ(StartMenu_GetState(gMenu), START_MENU_STATE_BROKEN_SAVE) << "the message waits for a key";
    for (u32 id : gTexts)
      if (id >= 40 && id <= 50 && (shown.empty() || shown.back() != id)) shown.push_back(id);
    m2test::gSounds.clear();
    Press(key);
    EXPECT_EQ(m2test::gSounds, std::vector<u16>({1351}));
  }
  ASSERT_TRUE(WaitState(START_MENU_STATE_SELECT));
  EXPECT_EQ(shown, std::vector<u32>({42, 44}));
  EXPECT_EQ(StartMenu_GetBrokenIndex(gMenu), 11u);
  EXPECT_EQ(SaveControl_GetErrors(save_), 0x14u) << "the bits stay for the next time";
  EXPECT_EQ(Items()[0], 0) << "the save still continues";
}

// The continue's questions: 36 asks for the hub on, 37 for it off; the
// choice reaches the game through the continue.
TEST_F(StartMenuRun, TheHubQuestionsDecideWhatTheContinueKeeps) {
  const bool wireless = isWirelessEnabled() == TRUE;
  struct Case {
    const char *what;
    bool hubSaved;
    std::vector<bool> answers;
    std::vector<u32> asked;  // messages 27, 36 and 37 in their order
    u32 hubAfter;
  } cases[] = {
      {"the hub off in the save asks nothing", false, {}, {}, 0},
      {"yes to 36", true, {true}, wireless ? std::vector<u32>{36} : std::vector<u32>{36, 27}, wireless ? 1u : 0u},
      {"no to 36, yes to 37", true, {false, true}, {36, 37}, 0},
      {"no to both, then yes to 36", true, {false, false, true},
       wireless ? std::vector<u32>{36, 37, 36} : std::vector<u32>{36, 37, 36, 27}, wireless ? 1u : 0u},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(Boot(Save::kKit));
    HaloxSettings_SetOn(HaloxSettings_GetFromSave(save_), c.hubSaved);
    Config_SetHaloxOn(getTrainerDataBlkAddress(save_), 1 - c.hubAfter);
    ASSERT_NO_FATAL_FAILURE(Open());
    gTexts.clear();
    gRecordTexts = true;
    Press(KEY_A);
    for (bool yes : c.answers) ASSERT_NO_FATAL_FAILURE(Answer(yes));
    if (!wireless && !c.answers.empty() && c.answers.back()) {
      // Message 27 waits for A or B, then the game goes on with the hub off.
      for (int i = 0; i < m2test::kBattleFrames && StartMenu_GetSubStep(gMenu) != 6; i++) Frame();
      Press(KEY_A);
    }
    std::vector<u32> asked;
    for (u32 id : gTexts)
      if (id == 27 || id == 36 || id == 37) asked.push_back(id);
    gRecordTexts = false;
    EXPECT_EQ(asked, c.asked);
    ASSERT_TRUE(RunOut());
    EXPECT_EQ(gGameStarts, 1);
    EXPECT_EQ(Config_GetHaloxOn(getTrainerDataBlkAddress(save_)), c.hubAfter);
  }
}

TEST_F(StartMenuRun, ANewGameOverASaveNeedsItsWarningConfirmed) {
  struct Case {
    const char *what;
    Save save;
    std::vector<u32> keys;  // pressed once the warning is up
    bool warned;
  } cases[] = {
      {"no save starts at once", Save::kNone, {}, false},
      {"A confirms", Save::kKit, {KEY_A}, true},
      {"B goes back, A on the entry and A again", Save::kKit, {KEY_B}, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(Boot(c.save));
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_NO_FATAL_FAILURE(MoveTo(START_MENU_NEW_GAME));
    const u8 cursor = StartMenu_GetCursor(gMenu);
    const s8 row = StartMenu_GetCursorRow(gMenu);
    gRecord = true;
    gPrinted.clear();
    Press(KEY_A);
    bool warned = false;
    for (u32 key : c.keys) {
      for (int i = 0; i < m2test::kBattleFrames && StartMenu_GetSubStep(gMenu) != 2; i++) Frame();
      ASSERT_EQ(StartMenu_GetState(gMenu), START_MENU_STATE_NEW_GAME);
      Press(key);
    }
    for (const Printed &p : gPrinted) warned = warned || p.text == "M32";
    EXPECT_EQ(warned, c.warned);
    if (!c.keys.empty() && c.keys.back() == KEY_B) {
      EXPECT_EQ(StartMenu_GetState(gMenu), START_MENU_STATE_SELECT);
      EXPECT_EQ(StartMenu_GetCursor(gMenu), cursor) << "the list where it was";
      EXPECT_EQ(StartMenu_GetCursorRow(gMenu), row);
      EXPECT_EQ(StartMenu_GetSubStep(gMenu), 0);
      Press(KEY_A);
      for (int i = 0; i < m2test::kBattleFrames && StartMenu_GetSubStep(gMenu) != 2; i++) Frame();
      Press(KEY_A);
    }
    ASSERT_TRUE(RunOut());
    EXPECT_EQ(gNext, "new game");
    gRecord = false;
  }
}

// The panel's windows 10-19 are on the lower screen's BG0, two rows apart
// from row 2.
std::map<u32, std::tuple<s32, std::string, u16>> PanelTexts() {
  std::map<u32, std::tuple<s32, std::string, u16>> texts;
  for (const Printed &p : gPrinted)
    if (p.layer == kSubBG0 && p.winX == 2 && p.winY >= 2 && p.winY % 2 == 0)
      texts[10 + (p.winY - 2) / 2] = {p.x * 100 + p.y, p.text, p.colour};
  return texts;
}

TEST_F(StartMenuRun, TheSavedGamePanelPrintsItsLinesByTheSave) {
  struct Case {
    const char *what;
    u32 flags;       // event flags set: 2402 the index, 2405 the next spawn
    u16 zone, next;  // the saved zone and the next spawn's
    u32 difficulty, city, chamber;
    std::map<u32, std::tuple<s32, std::string, u16>> windows;
  } cases[] = {
      {"normal, no keys, no index",
       0,
       7,
       9,
       1,
       0,
       0,
       {{10, {4, "M18", kPlain}},
        {11, {0, "M13 Ada", kMale}},
        {12, {0, "M17 Place 7", kPlain}},
        {13, {0, "M10 12:05", kPlain}},
        {15, {0, "M12 3", kPlain}},
        {16, {4, "M19", kPlain}}}},
      {"the index, the next spawn, every key",
       3,
       7,
       9,
       0,
       1,
       2,
       {{10, {4, "M18", kPlain}},
        {11, {0, "M13 Ada", kMale}},
        {12, {0, "M17 Place 9", kPlain}},
        {13, {0, "M10 12:05", kPlain}},
        {14, {0, "M11 0", kPlain}},
        {15, {0, "M12 3", kPlain}},
        {16, {4, "M19", kPlain}},
        {17, {100, "M20", kPlain}},
        {18, {100, "M22", kPlain}},
        {19, {100, "M26", kPlain}}}},
      {"the hard level and the first chamber key; the avenue by its own name",
       2,
       5,
       490,
       2,
       0,
       1,
       {{10, {4, "M18", kPlain}},
        {11, {0, "M13 Ada", kMale}},
        {12, {0, "M17 Vale", kPlain}},
        {13, {0, "M10 12:05", kPlain}},
        {15, {0, "M12 3", kPlain}},
        {16, {4, "M19", kPlain}},
        {17, {100, "M21", kPlain}},
        {18, {100, "M25", kPlain}}}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NO_FATAL_FAILURE(Boot(Save::kKit));
    PlayerInfo *player = SaveControl_GetPlayerInfo(save_);
    const u16 name[] = {'A', 'd', 'a', QJL_StrBufGetTerminator()};
    std::copy(std::begin(name), std::end(name), player->name);
    player->sex = 0;
    PlayTime *time = (PlayTime *)SaveControl_GetPlayTime(save_);
    time->hours = 12;
    time->minutes = 5;
    Info()->badges = 0x13;  // three badges
    EventWork *events = (EventWork *)SaveControl_GetBlockPtr(save_, 45);
    if (c.flags & 1) EventWork_FlagSet(events, 2402);
    if (c.flags & 2) EventWork_FlagSet(events, 2405);
    PlayerSave *where = SaveControl_GetPlayerSave(save_);
    where->zoneId = c.zone;
    PlayerSave_GetNextSpawnZone(where)->zone = c.next;
    const u16 avenue[] = {'V', 'a', 'l', 'e', QJL_StrBufGetTerminator()};
    DideDovuviInfo_SetParam(DideDovuvi_GetInfo(SaveControl_GetDideDovuvi(save_)), 0, (uintptr_t)avenue);
    KeyInfo *keys = getKeyInfoSaveBlk(save_);
    SetGameDifficulty(keys, c.difficulty);
    KeyInfo_SetCityKey(keys, c.city);
    KeyInfo_SetChamberKey(keys, c.chamber);
    gRecord = true;
    gPrinted.clear();
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(PanelTexts(), c.windows);
    Press(KEY_B);
    ASSERT_TRUE(RunOut());
  }
}

}  // namespace start_menu_proc_test
