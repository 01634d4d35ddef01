// The sentence editor over the field: a field task opens it as the
// field's callers do, with a one-word, two-word or sentence record, and
// reads the record back once it has closed; the engine's start and frame
// loop run it, the keys and touches played by the frame hook. And the word
// cursor's rows, columns and pages on their own.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "f/easy_chat.h"
#include "f/easy_chat_editor.h"
#include "f/field_app_launchers.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/heap.h"
#include "f/misc_save_block.h"
#include "f/online_tower.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/vars_flags.h"
#include "f/sprite.h"
#include "f/system.h"
#include "f/bg_config.h"
#include "gx/gx_hw.h"
#include "gx/gx_g2.h"
#include "tp/tp.h"

#include "f_frames.h"
#include "f_kit.h"
#include "field_child_fixture.h"
#include "script_fixture.h"

using namespace QZ_NS;

namespace ftest {
extern u32 gAsserts;
}

namespace f_easy_chat_editor_test {

struct Road {
  bool ended = false;
  EasyChatArgs result{};
  u32 asserts = 0;  // while the editor ran
};
Road gRoad;

struct Env {
  u16 script = 0;  // run instead: the editor opened by the script
  u8 type = EASY_CHAT_TYPE_ONE_WORD;
  std::function<void(EasyChatArgs *)> setUp;
  EasyChatArgs *args = nullptr;
};
Env gEnv;

BOOL ChatTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0 && gEnv.script) {
    *state = 2;  // the script runs as a call over this task
    ScriptManager_Start(task, gEnv.script, nullptr, nullptr);
    return FALSE;
  }
  if (*state == 2) {
    gRoad.ended = true;
    return TRUE;
  }
  if (*state == 0) {
    gEnv.args = EasyChatArgs_New(gEnv.type, 0, fs->saveData, HEAP_FIELD);
    if (gEnv.setUp) gEnv.setUp(gEnv.args);
    FieldSystem_OpenEasyChat(fs, gEnv.args);
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  gRoad.result = *gEnv.args;
  EasyChatArgs_Free(gEnv.args);
  gRoad.ended = true;
  return TRUE;
}

EasyChatApp *Running() {
  if (!sFieldSystem || !sFieldSystem->processManager) return nullptr;
  ApplicationManager *child = sFieldSystem->processManager->child;
  if (!child || child->appTemplate.init != EasyChat_Init || child->state != 2 || !child->data) return nullptr;
  return (EasyChatApp *)child->data;
}

// Entry `entry` of word bank `bank`. The kit's game offers group 0's
// seen creatures 1 and 4 (bank 0's entries 1 and 4), group 1's 7 (bank 1's
// entry 1), no moves, and group 5 lists bank 5.
u16 Word(u32 bank, u32 entry) { return fkit::KitWordId(bank, entry); }

constexpr u32 kTouch = 0x80000000;

// A key for one frame, or with kTouch a touch at (x, y) for one frame; a
// check runs just before it.
struct Key {
  u32 keys;
  std::function<void(EasyChatApp *)> check = nullptr;
  u16 x = 0, y = 0;
};

Key Touch(u32 rect, std::function<void(EasyChatApp *)> check = nullptr) {
  const uint8_t *r = fkit::kEasyChatTouchRects[rect];
  return {kTouch, std::move(check), (u16)((r[2] + r[3]) / 2), (u16)((r[0] + r[1]) / 2)};
}

class EasyChatEditor : public ftest::FieldChildFixture {
 protected:
  void SetUp() override {
    FieldChildFixture::SetUp();
    UseKitFile(fkit::kSoundArchivePath);
    UseKitFile(fkit::kSpriteAnimPath);
    for (u32 archive : {26u, 76u, 191u}) UseKitFile(PathOf(archive).c_str());
    // The kit's game: its index has seen the creatures the word list offers.
    std::filesystem::copy_file(ftest::Kit((std::string("/") + fkit::kSavedGamePath).c_str()), "save.bin");
    ftest::gFrames = 0;
    ftest::gAsserts = 0;
    gRoad = Road{};
    gEnv = Env{};
  }
  void TearDown() override {
    s_tpData = TP_Point{};
    FieldChildFixture::TearDown();
  }
  // Plays the presses one at a time, each once the editor has settled (no
  // command running and the same states for three frames); `watch` runs
  // every frame the editor does.
  u32 Play(const std::vector<Key> &script, const std::function<void(EasyChatApp *)> &watch = nullptr) {
    u32 at = 0, still = 0;
    bool released = true;
    EasyChatStateFunc lastMain = nullptr, lastTask = nullptr;
    u32 lastMainState = ~0u, lastTaskState = ~0u, lastAsserts = 0;
    bool wasRunning = false;
    PlayOverTheField(ChatTask, &gEnv, &gRoad.ended, [&](u32) -> u32 {
      s_tpData = TP_Point{};
      EasyChatApp *app = Running();
      if (app && wasRunning) gRoad.asserts += ftest::gAsserts - lastAsserts;
      lastAsserts = ftest::gAsserts, wasRunning = app != nullptr;
      if (!app) return 0;
      if (watch) watch(app);
      if (!released) {
        released = true;
        return 0;
      }
      const bool same = app->mainFunc == lastMain && app->mainState == lastMainState && app->taskFunc == lastTask &&
                        app->taskState == lastTaskState;
      lastMain = app->mainFunc, lastMainState = app->mainState;
      lastTask = app->taskFunc, lastTaskState = app->taskState;
      still = same && EasyChatDisplay_IsIdle(app->display) ? still + 1 : 0;
      if (still < 3 || at == script.size()) return 0;
      still = 0;
      const Key &p = script[at++];
      if (p.check) p.check(app);
      released = false;
      if (p.keys == kTouch) {
        s_tpData = TP_Point{p.x, p.y, 1, 0};
        return 0;
      }
      return p.keys;
    });
    return at;
  }
};

// A word by group with keys: A opens the groups, Right moves to group 1, A
// opens its words, Down and Right reach its fourth, A takes it; Start and
// A on the confirm button ask, yes writes it back as a change.
TEST_F(EasyChatEditor, AWordByGroupConfirmedIsWrittenBackAsAChange) {
  gEnv.type = EASY_CHAT_TYPE_ONE_WORD;
  u32 slotCount = 99;
  const u32 played = Play({
      {PAD_BUTTON_A, [&](EasyChatApp *app) { slotCount = app->wordSlotCount; }},
      {PAD_KEY_DOWN, [](EasyChatApp *app) { EXPECT_EQ(app->mainFunc, EasyChat_Main_SelectCategory); }},
      {PAD_KEY_LEFT},
      {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(app->categoryCursor, 5); }},
      {PAD_KEY_DOWN},
      {PAD_KEY_RIGHT},
      {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(WordCursor_GetWordIndex(&app->wordCursor), 3u); }},
      {PAD_BUTTON_START,
       [](EasyChatApp *app) {
         EXPECT_EQ(app->mainFunc, EasyChat_Main_Initial);
         EXPECT_EQ(app->words[0], Word(5, 3));
         EXPECT_TRUE(EasyChatArgs_IsUnmodified(app->args)) << "nothing written before the answer";
       }},
      {PAD_BUTTON_A},
      {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(app->yesNo.cursor, 0) << "the confirm question opens on yes"; }},
  });
  EXPECT_EQ(played, 10u);
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(slotCount, 0u) << "only a sentence counts slots";
  EXPECT_EQ(gRoad.result.words[0], Word(5, 3));
  EXPECT_FALSE(EasyChatArgs_IsUnmodified(&gRoad.result));
  EXPECT_TRUE(EasyChatArgs_WasUpdated(&gRoad.result));
  EXPECT_EQ(gRoad.asserts, 0u);
}

// Without the editor's graphics archive (a game folder missing it) each
// member it can't read is named on one line; the editor runs without its
// sprites and a word chosen and confirmed is still written back.
TEST_F(EasyChatEditor, WithoutItsGraphicsArchiveTheEditorRunsWithoutSpritesAndKeepsTheWord) {
  ASSERT_TRUE(std::filesystem::remove(PathOf(76)));
  gEnv.type = EASY_CHAT_TYPE_ONE_WORD;
  testing::internal::CaptureStderr();
  const u32 played = Play(
      {
          {PAD_BUTTON_A},
          {PAD_KEY_DOWN},
          {PAD_KEY_LEFT},
          {PAD_BUTTON_A},
          {PAD_KEY_DOWN},
          {PAD_KEY_RIGHT},
          {PAD_BUTTON_A},
          {PAD_BUTTON_START},
          {PAD_BUTTON_A},
          {PAD_BUTTON_A},
      },
      [](EasyChatApp *app) {
        if (SpriteList *list = EasyChatDisplay_GetSpriteList(app->display)) {
          EXPECT_EQ(list->used, 0) << "no sprite made";
        }
      });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(played, 10u);
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(gRoad.result.words[0], Word(5, 3));
  EXPECT_TRUE(EasyChatArgs_WasUpdated(&gRoad.result));
  for (const char *member : {"member 7:", "member 8:", "member 9:", "member 10:"})
    EXPECT_NE(err.find(std::string("archive 76 (a/0/7/6), ") + member), std::string::npos) << member << "\n" << err;
}

// Two words: Right on slot 1 changes nothing; B asks to quit on no, A on
// no goes back; B, Up to yes and A leave with the record untouched.
TEST_F(EasyChatEditor, QuittingLeavesTheRecordUnmodified) {
  gEnv.type = EASY_CHAT_TYPE_TWO_WORDS;
  gEnv.setUp = [](EasyChatArgs *args) { EasyChatArgs_SetTwoWords(args, Word(0, 1), Word(2, 2)); };
  const u32 played = Play({
      {PAD_KEY_RIGHT, [](EasyChatApp *app) { EXPECT_EQ(app->words[1], Word(2, 2)); }},
      {PAD_KEY_RIGHT, [](EasyChatApp *app) { EXPECT_EQ(app->wordSlot, 1); }},
      {PAD_BUTTON_B, [](EasyChatApp *app) { EXPECT_EQ(app->wordSlot, 1) << "no slot past the second"; }},
      {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(app->yesNo.cursor, 1) << "the quit question opens on no"; }},
      {PAD_BUTTON_B, [](EasyChatApp *app) { EXPECT_EQ(app->taskFunc, nullptr) << "no went back"; }},
      {PAD_KEY_UP},
      {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(app->yesNo.cursor, 0); }},
  });
  EXPECT_EQ(played, 7u);
  ASSERT_TRUE(gRoad.ended);
  EXPECT_TRUE(EasyChatArgs_IsUnmodified(&gRoad.result));
  EXPECT_FALSE(EasyChatArgs_WasUpdated(&gRoad.result));
  EXPECT_EQ(gRoad.result.words[0], Word(0, 1));
  EXPECT_EQ(gRoad.result.words[1], Word(2, 2));
}

// The confirm button on an unchanged word: with confirm-unchanged clear it
// asks to quit (no goes back to the button row), with it set it asks to
// confirm and yes leaves the record confirmed but not updated.
class EasyChatUnchanged : public EasyChatEditor, public testing::WithParamInterface<bool> {};

TEST_P(EasyChatUnchanged, AnUnchangedEntryAsksToQuitUnlessConfirmingUnchangedIsAllowed) {
  const bool allowed = GetParam();
  gEnv.setUp = [allowed](EasyChatArgs *args) {
    EasyChatArgs_SetOneWord(args, Word(3, 1));
    if (allowed) EasyChatArgs_SetConfirmUnchanged(args);
  };
  std::vector<Key> script = {{PAD_BUTTON_START}, {PAD_BUTTON_A}};
  if (!allowed) {
    script.push_back({PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(app->yesNo.cursor, 1) << "quit, on no"; }});
    script.push_back({PAD_BUTTON_B, [](EasyChatApp *app) {
                        EXPECT_EQ(app->taskFunc, nullptr);
                        EXPECT_EQ(app->mainState, 0u) << "back on the button row";
                      }});
    script.push_back({PAD_KEY_UP});
  }
  script.push_back({PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(app->yesNo.cursor, 0); }});
  EXPECT_EQ(Play(script), script.size());
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(EasyChatArgs_IsUnmodified(&gRoad.result), !allowed);
  EXPECT_FALSE(EasyChatArgs_WasUpdated(&gRoad.result));
  EXPECT_EQ(gRoad.result.words[0], Word(3, 1));
}

INSTANTIATE_TEST_SUITE_P(ConfirmUnchanged, EasyChatUnchanged, testing::Bool());

// A sentence: Right and Left step through the templates (past a type's
// last to the next type, below the first to the previous type's last),
// the slot back on 0; two words fill a two-slot template, a step back to
// a one-slot template keeps both until the confirm drops the second.
TEST_F(EasyChatEditor, ASentenceStepsTemplatesAndTheConfirmDropsWordsPastItsSlots) {
  gEnv.type = EASY_CHAT_TYPE_SENTENCE;
  std::vector<std::pair<u16, u16>> templates;
  const auto note = [&](EasyChatApp *app) { templates.push_back({app->sentence.type, app->sentence.id}); };
  const u32 played = Play({
      {PAD_KEY_LEFT, note},
      {PAD_KEY_RIGHT, note},
      {PAD_KEY_RIGHT, note},
      {PAD_KEY_RIGHT, note},
      {PAD_BUTTON_A, [&](EasyChatApp *app) {
         note(app);
         EXPECT_EQ(app->wordSlotCount, 2);
       }},
      {PAD_BUTTON_A},
      {PAD_BUTTON_A},
      {PAD_KEY_DOWN, [](EasyChatApp *app) { EXPECT_EQ(app->sentence.words[0], Word(0, 1)); }},
      {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(app->wordSlot, 1); }},
      {PAD_KEY_RIGHT},
      {PAD_BUTTON_A},
      {PAD_BUTTON_A},
      {PAD_KEY_LEFT, [](EasyChatApp *app) { EXPECT_EQ(app->sentence.words[1], Word(1, 1)); }},
      {PAD_BUTTON_START,
       [](EasyChatApp *app) {
         EXPECT_EQ(app->wordSlot, 0);
         EXPECT_EQ(app->wordSlotCount, 1);
         EXPECT_EQ(app->sentence.words[1], Word(1, 1)) << "kept until the confirm";
       }},
      {PAD_BUTTON_A},
      {PAD_BUTTON_A},
  });
  EXPECT_EQ(played, 16u);
  ASSERT_TRUE(gRoad.ended);
  const std::vector<std::pair<u16, u16>> want = {{3, 0}, {2, 19}, {3, 0}, {3, 1}, {3, 2}};
  EXPECT_EQ(templates, want);
  EXPECT_TRUE(EasyChatArgs_WasUpdated(&gRoad.result));
  EXPECT_EQ(gRoad.result.sentence.type, 3);
  EXPECT_EQ(gRoad.result.sentence.id, 1);
  EXPECT_EQ(gRoad.result.sentence.words[0], Word(0, 1));
  EXPECT_EQ(gRoad.result.sentence.words[1], EASY_CHAT_WORD_NONE);
}

// A template without slots: A opens the button row, Up goes back.
TEST_F(EasyChatEditor, ATemplateWithoutSlotsOpensTheButtonRowOnA) {
  gEnv.type = EASY_CHAT_TYPE_SENTENCE;
  Play({
      {PAD_KEY_UP, [](EasyChatApp *app) { EXPECT_EQ(app->wordSlotCount, 0); }},
      {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(app->wordSlot, 0); }},
      {PAD_KEY_UP, [](EasyChatApp *app) { EXPECT_EQ(app->mainState, 0u) << "the button row"; }},
      {PAD_BUTTON_B, [](EasyChatApp *app) { EXPECT_EQ(app->mainFunc, EasyChat_Main_Initial); }},
      {PAD_KEY_UP},
      {PAD_BUTTON_A},
  });
  ASSERT_TRUE(gRoad.ended);
  EXPECT_TRUE(EasyChatArgs_IsUnmodified(&gRoad.result));
}

// A touch on the letter button switches to letters, a second one changes
// nothing; a letter without words keeps the panel; from the cancel button
// Down comes back to the column's top letter; the group button switches
// back inside the panel with the cursor on the first group.
TEST_F(EasyChatEditor, TheModeButtonsSwitchByTouchAndAnEmptyLetterKeepsThePanel) {
  u32 modeSwitches = 0, lastMode = EASY_CHAT_MODE_GROUP;
  const u32 played = Play(
      {
          Touch(1),
          Touch(1, [](EasyChatApp *app) { EXPECT_EQ(app->mode, EASY_CHAT_MODE_LETTER); }),
          {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(app->mode, EASY_CHAT_MODE_LETTER); }},
          {PAD_KEY_RIGHT, [](EasyChatApp *app) { EXPECT_EQ(app->mainFunc, EasyChat_Main_SelectCategory); }},
          {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(app->categoryCursor, 1); }},
          {PAD_KEY_UP, [](EasyChatApp *app) {
             EXPECT_EQ(app->mainFunc, EasyChat_Main_SelectCategory) << "no words: the panel stays";
           }},
          {PAD_KEY_DOWN, [](EasyChatApp *app) { EXPECT_EQ(app->categoryCursor, EASY_CHAT_CANCEL); }},
          Touch(0, [](EasyChatApp *app) { EXPECT_EQ(app->categoryCursor, 1) << "the column's top letter"; }),
          {PAD_BUTTON_B, [](EasyChatApp *app) {
             EXPECT_EQ(app->mode, EASY_CHAT_MODE_GROUP);
             EXPECT_EQ(app->categoryCursor, 0);
           }},
          {PAD_BUTTON_B},
          {PAD_KEY_UP},
          {PAD_BUTTON_A},
      },
      [&](EasyChatApp *app) {
        if (app->mode != lastMode) modeSwitches++, lastMode = app->mode;
      });
  EXPECT_EQ(played, 12u);
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(modeSwitches, 2u);
  EXPECT_TRUE(EasyChatArgs_IsUnmodified(&gRoad.result));
}

// By initial letter: the letter button's touch switches the mode, letter
// W's list holds the seen creatures and the other groups' words (bank 4's
// first after creature 7), and its fourth word, confirmed, is written back.
TEST_F(EasyChatEditor, AWordByLetterAfterTheLetterButtonsTouchIsWrittenBack) {
  const u32 played = Play({
      Touch(1),
      {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(app->mode, EASY_CHAT_MODE_LETTER); }},
      {PAD_KEY_DOWN, [](EasyChatApp *app) { EXPECT_EQ(app->mainFunc, EasyChat_Main_SelectCategory); }},
      {PAD_KEY_DOWN},
      {PAD_KEY_RIGHT},
      {PAD_KEY_RIGHT},
      {PAD_KEY_RIGHT},
      {PAD_KEY_RIGHT},
      {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(app->categoryCursor, fkit::kWordLetter); }},
      {PAD_KEY_DOWN,
       [](EasyChatApp *app) {
         EXPECT_NE(app->mainFunc, EasyChat_Main_SelectCategory) << "the letter's words";
         EXPECT_EQ(EasyChatWordList_GetWordByLetterIndex(app->wordList, fkit::kWordLetter, 2), Word(1, 1));
       }},
      {PAD_KEY_RIGHT},
      {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(WordCursor_GetWordIndex(&app->wordCursor), 3u); }},
      {PAD_BUTTON_START, [](EasyChatApp *app) { EXPECT_EQ(app->words[0], Word(4, 0)); }},
      {PAD_BUTTON_A},
      {PAD_BUTTON_A},
  });
  EXPECT_EQ(played, 15u);
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(gRoad.result.words[0], Word(4, 0));
  EXPECT_TRUE(EasyChatArgs_WasUpdated(&gRoad.result));
  EXPECT_EQ(gRoad.asserts, 0u);
}

// The script's introduction sentence: the editor opens on the saved one
// (the kit's, set 0 template 0) and asks its confirm question also when
// unchanged; a new template confirmed is stored and the variable reads 1,
// a new one quit stores nothing and reads 0, the same one confirmed reads
// 1. The field map is back and running each time.
struct IntroCase {
  std::vector<Key> keys;
  u16 result;
  u16 id;
};
class EasyChatIntro : public EasyChatEditor, public testing::WithParamInterface<u32> {};

TEST_P(EasyChatIntro, TheIntroductionSentenceIsStoredOnlyWhenConfirmed) {
  const IntroCase cases[] = {
      {{{PAD_KEY_RIGHT}, {PAD_BUTTON_START}, {PAD_BUTTON_A}, {PAD_BUTTON_A}}, 1, 1},
      {{{PAD_KEY_RIGHT}, {PAD_BUTTON_B}, {PAD_KEY_UP}, {PAD_BUTTON_A}}, 0, 0},
      {{{PAD_BUTTON_START},
        {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_TRUE(EasyChatArgs_ConfirmUnchanged(app->args)); }},
        {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(app->yesNo.cursor, 0) << "the confirm question"; }}},
       1, 0}};
  const IntroCase &c = cases[GetParam()];
  ASSERT_TRUE(ftest::WriteCommonScripts({fkit::FieldScript().Cmd("30E", {0x4001}).Cmd("End")}));
  gEnv.script = 2000;
  const u32 played = Play(c.keys);
  ASSERT_NE(sFieldSystem, nullptr);
  EasyChatSentence intro{};
  MiscSaveBlock_IntroMsg((const MiscSaveBlock *)SaveData_MiscSaveBlock(sFieldSystem->saveData), &intro);
  EXPECT_EQ(played, c.keys.size());
  ASSERT_TRUE(gRoad.ended);
  EXPECT_EQ(*VarsFlags_GetVarAddress(SaveData_GetVarsFlags(sFieldSystem->saveData), 0x4001), c.result);
  EXPECT_EQ(intro.type, 0) << "the saved one's set";
  EXPECT_EQ(intro.id, c.id);
  EXPECT_TRUE(FieldSystem_IsRunningFieldMap(sFieldSystem));
  EXPECT_EQ(sFieldSystem->processManager->child, nullptr);
  EXPECT_EQ(gRoad.asserts, 0u);
}

INSTANTIATE_TEST_SUITE_P(NewQuitSame, EasyChatIntro, testing::Values(0u, 1u, 2u));

// The script's frontier sentences: keys over the field go a set number of
// frames after the last (the messages print in fewer); the editor's once
// it has settled. Type 0's sentence stepped to the next template and
// confirmed is stored, the two-entry menu's second entry ends the task;
// B in the type menu ends it with nothing stored. The field map is back.
class EasyChatFrontier : public EasyChatEditor {
 protected:
  struct Press {
    bool editor;
    u32 keys;
  };
  // Whether the task ended with every press taken; the frontier sentences
  // as the first press found them into before_, after it ended into after_.
  bool Run(const std::vector<Press> &presses) {
    if (!ftest::WriteCommonScripts({fkit::FieldScript().Cmd("0A5").Cmd("End")})) return false;
    gEnv.script = 2000;
    u32 at = 0, quiet = 0, still = 0;
    bool released = true;
    EasyChatStateFunc lastMain = nullptr, lastTask = nullptr;
    u32 lastState = ~0u, lastTaskState = ~0u;
    PlayOverTheField(ChatTask, &gEnv, &gRoad.ended, [&](u32) -> u32 {
      if (!released) return released = true, 0u;
      if (at == presses.size()) return 0;
      EasyChatApp *app = Running();
      if (presses[at].editor) {
        if (!app) return 0;
        const bool same = app->mainFunc == lastMain && app->mainState == lastState && app->taskFunc == lastTask &&
                          app->taskState == lastTaskState;
        lastMain = app->mainFunc, lastState = app->mainState, lastTask = app->taskFunc, lastTaskState = app->taskState;
        still = same && EasyChatDisplay_IsIdle(app->display) ? still + 1 : 0;
        if (still < 3) return 0;
      } else if (app || !sFieldSystem || !FieldSystem_IsRunningFieldMap(sFieldSystem) || ++quiet < 90) {
        return 0;
      }
      still = quiet = 0;
      released = false;
      if (at == 0)
        for (u32 i = 0; i < 4; i++) before_[i] = *FrontierEasyChatMessages_GetSentence(sFieldSystem->saveData, i);
      return presses[at++].keys;
    });
    if (!sFieldSystem) return false;
    for (u32 i = 0; i < 4; i++) after_[i] = *FrontierEasyChatMessages_GetSentence(sFieldSystem->saveData, i);
    EXPECT_EQ(at, presses.size());
    return gRoad.ended && at == presses.size();
  }
  EasyChatSentence before_[4] = {}, after_[4] = {};
};

TEST_F(EasyChatFrontier, ASentenceChangedAndConfirmedIsStoredForItsType) {
  ASSERT_TRUE(Run({{false, PAD_BUTTON_A},
                   {true, PAD_KEY_RIGHT},
                   {true, PAD_BUTTON_START},
                   {true, PAD_BUTTON_A},
                   {true, PAD_BUTTON_A},
                   {false, PAD_KEY_DOWN},
                   {false, PAD_KEY_DOWN},
                   {false, PAD_BUTTON_A},
                   {false, PAD_BUTTON_B}}));
  EXPECT_EQ(after_[0].type, before_[0].type);
  EXPECT_EQ(after_[0].id, before_[0].id + 1);
  for (u32 i = 1; i < 4; i++) EXPECT_TRUE(EasyChatSentence_Compare(&after_[i], &before_[i])) << i;
  EXPECT_TRUE(FieldSystem_IsRunningFieldMap(sFieldSystem));
  EXPECT_EQ(sFieldSystem->processManager->child, nullptr);
  EXPECT_EQ(gRoad.asserts, 0u);
}

// B in the type menu, or the editor quit, ends with nothing stored.
TEST_F(EasyChatFrontier, BInTheTypeMenuOrAQuitEditorStoresNothing) {
  ASSERT_TRUE(Run({{false, PAD_BUTTON_B}, {false, PAD_BUTTON_A}}));
  for (u32 i = 0; i < 4; i++) EXPECT_TRUE(EasyChatSentence_Compare(&after_[i], &before_[i])) << i;
  EXPECT_TRUE(FieldSystem_IsRunningFieldMap(sFieldSystem));
  FieldChildFixture::TearDown();
  SetUp();
  gRoad = Road{};
  ASSERT_TRUE(Run({{false, PAD_BUTTON_A},
                   {true, PAD_KEY_RIGHT},
                   {true, PAD_BUTTON_B},
                   {true, PAD_KEY_UP},
                   {true, PAD_BUTTON_A},
                   {false, PAD_BUTTON_A}}));
  for (u32 i = 0; i < 4; i++) EXPECT_TRUE(EasyChatSentence_Compare(&after_[i], &before_[i])) << i;
}

// After a change the two-entry menu's first entry opens the type menu
// again; B there ends the task, the change kept.
TEST_F(EasyChatFrontier, TheFirstEntryAfterAChangeOpensTheTypesAgain) {
  ASSERT_TRUE(Run({{false, PAD_KEY_DOWN},
                   {false, PAD_BUTTON_A},
                   {true, PAD_KEY_RIGHT},
                   {true, PAD_BUTTON_START},
                   {true, PAD_BUTTON_A},
                   {true, PAD_BUTTON_A},
                   {false, PAD_BUTTON_A},
                   {false, PAD_BUTTON_B},
                   {false, PAD_BUTTON_A}}));
  EXPECT_EQ(after_[1].id, before_[1].id + 1) << "type 1, one down in the menu";
  EXPECT_TRUE(EasyChatSentence_Compare(&after_[0], &before_[0]));
}

// A sentence from the caller of a type or template the editor doesn't
// have starts as a new sentence of type 3, template 0.
class EasyChatBadSentence : public EasyChatEditor, public testing::WithParamInterface<std::pair<u16, u16>> {};

TEST_P(EasyChatBadSentence, StartsAsANewOne) {
  const std::pair<u16, u16> bad = GetParam();
  gEnv.type = EASY_CHAT_TYPE_SENTENCE;
  gEnv.setUp = [bad](EasyChatArgs *args) { args->sentence = {bad.first, bad.second, {Word(0, 1), Word(0, 2)}}; };
  std::pair<u16, u16> seen{99, 99};
  u16 word = 0;
  Play({{PAD_BUTTON_B,
         [&](EasyChatApp *app) {
           seen = {app->sentence.type, app->sentence.id};
           word = app->sentence.words[0];
         }},
        {PAD_KEY_UP},
        {PAD_BUTTON_A}});
  EXPECT_EQ(seen, (std::pair<u16, u16>{3, 0}));
  EXPECT_EQ(word, EASY_CHAT_WORD_NONE);
  EXPECT_TRUE(gRoad.ended);
  EXPECT_TRUE(EasyChatArgs_IsUnmodified(&gRoad.result));
}

INSTANTIATE_TEST_SUITE_P(Sentences, EasyChatBadSentence,
                         testing::Values(std::pair<u16, u16>{5, 0}, std::pair<u16, u16>{0xFFFF, 3},
                                         std::pair<u16, u16>{1, 20}));

// The display runs four commands at once: a fifth is dropped, one past
// the last is refused; all are done within the frame.
TEST_F(EasyChatEditor, TheDisplayDropsAFifthCommandAndRefusesUnknownOnes) {
  bool checked = false;
  Play({{PAD_BUTTON_B,
         [&](EasyChatApp *app) {
           EasyChatDisplay *d = app->display;
           for (u32 c = EC_CMD_PRESS_UP_ARROW; c <= EC_CMD_RELEASE_DOWN_ARROW; c++) EasyChatDisplay_StartCommand(d, c);
           EXPECT_FALSE(EasyChatDisplay_IsIdle(d));
           const u32 free = HeapExp_FndGetTotalFreeSize(EASY_CHAT_HEAP_DISPLAY);
           EasyChatDisplay_StartCommand(d, EC_CMD_MOVE_WORD_CURSOR);
           EXPECT_TRUE(EasyChatDisplay_IsCommandDone(d, EC_CMD_MOVE_WORD_CURSOR)) << "dropped";
           EXPECT_EQ(HeapExp_FndGetTotalFreeSize(EASY_CHAT_HEAP_DISPLAY), free);
           EXPECT_FALSE(EasyChatDisplay_IsCommandDone(d, EC_CMD_PRESS_UP_ARROW));
           const u32 asserts = ftest::gAsserts;
           EasyChatDisplay_StartCommand(d, EASY_CHAT_COMMAND_LAST + 1);
           EXPECT_EQ(ftest::gAsserts, asserts + 1);
           checked = true;
         }},
        {PAD_KEY_UP, [](EasyChatApp *app) { EXPECT_TRUE(EasyChatDisplay_IsIdle(app->display)); }},
        {PAD_BUTTON_A}});
  EXPECT_TRUE(checked);
  EXPECT_TRUE(gRoad.ended);
}

// Whether `part` stands in `whole` as one run.
bool HasRun(const std::vector<int> &whole, const std::vector<int> &part) {
  return std::search(whole.begin(), whole.end(), part.begin(), part.end()) != whole.end();
}

// The category panel, sampled at every vertical blank: opening it
// brightens it from -10 to 0 over 16 blanks, then drops it 24 pixels in 6
// (4 a blank, ending on its start + 24); the word list fades it out from
// 124 to 0 eighths over 12 blanks and, on the way back to the entry, in
// again from 0, then dims back to -10; a mode switch slides it by 256 to
// 252 and back to -4.
TEST_F(EasyChatEditor, TheCategoryPanelBrightensDropsFadesAndSlides) {
  std::vector<int> levels, ys, alphas, xs;
  bool hooked = false;
  BgConfig *bg = nullptr;
  const auto sample = [&](u32) {
    const int y = GXi_Reg16(GX_REG_BLDY) & 0x1F;
    levels.push_back((GXi_Reg16(GX_REG_BLDCNT) & 0xC0) == 0xC0 ? -y : y);
    alphas.push_back(GXi_Reg16(GX_REG_BLDALPHA) & 0x1F);
    ys.push_back(Bg_GetYOffset(bg, 1));
    xs.push_back(Bg_GetXOffset(bg, 1));
  };
  Play({{PAD_BUTTON_A,
         [&](EasyChatApp *app) {
           bg = EasyChatDisplay_GetBgConfig(app->display);
           ftest::gFrameHook = sample;
           hooked = true;
         }},
        {PAD_BUTTON_A}, {PAD_BUTTON_A}, {PAD_BUTTON_SELECT}, {PAD_BUTTON_SELECT}, {PAD_BUTTON_B}, {PAD_KEY_UP},
        {PAD_BUTTON_A, [&](EasyChatApp *) { ftest::gFrameHook = [](u32) {}; }}});
  ASSERT_TRUE(hooked);
  EXPECT_TRUE(gRoad.ended);
  EXPECT_TRUE(HasRun(levels, {-10, -9, -9, -8, -7, -7, -6, -5, -5, -4, -4, -3, -2, -2, -1, 0}));
  EXPECT_TRUE(HasRun(levels, {0, -1, -2, -2, -3, -4, -4, -5, -5, -6, -7, -7, -8, -9, -9, -10})) << "dimmed again";
  EXPECT_TRUE(HasRun(ys, {2, 6, 10, 14, 18, 22, 26, 26}));
  EXPECT_TRUE(HasRun(alphas, {14, 13, 11, 10, 9, 8, 6, 5, 4, 3, 1, 0}));
  EXPECT_TRUE(HasRun(alphas, {0, 1, 2, 3, 5, 6, 7, 8, 10, 11, 12, 13, 15}));
  std::vector<int> slide;
  for (int v = -4; v <= 252; v += 16) slide.push_back(v);
  EXPECT_TRUE(HasRun(xs, slide));
  std::reverse(slide.begin(), slide.end());
  EXPECT_TRUE(HasRun(xs, slide));
  EXPECT_EQ(xs.back(), -4);
  EXPECT_EQ(gRoad.asserts, 0u);
}

// The 32 words of group 9: R pages five rows down, the list scrolling 120
// pixels in 20 vertical blanks (6 a blank); the down arrow's touch pages
// again, and the last page is one row; B goes back to the groups on group 9.
TEST_F(EasyChatEditor, TheWordListPagesByKeyAndByTheArrowsTouch) {
  std::vector<int> ys;
  BgConfig *bg = nullptr;
  const auto sample = [&](u32) { ys.push_back(Bg_GetYOffset(bg, 2)); };
  const u32 played = Play({{PAD_BUTTON_A},
                           {PAD_KEY_DOWN},
                           {PAD_KEY_DOWN},
                           {PAD_KEY_DOWN},
                           {PAD_BUTTON_A, [](EasyChatApp *app) { EXPECT_EQ(app->categoryCursor, 9); }},
                           {PAD_BUTTON_R,
                            [&](EasyChatApp *app) {
                              EXPECT_EQ(app->wordCursor.maxTopRow, 11);
                              EXPECT_FALSE(EasyChat_IsWordListScrollableUp(app));
                              bg = EasyChatDisplay_GetBgConfig(app->display);
                              ftest::gFrameHook = sample;
                            }},
                           Touch(3, [](EasyChatApp *app) { EXPECT_EQ(app->wordCursor.topRow, 5); }),
                           {PAD_BUTTON_R, [](EasyChatApp *app) { EXPECT_EQ(app->wordCursor.topRow, 10); }},
                           {PAD_BUTTON_B,
                            [](EasyChatApp *app) {
                              EXPECT_EQ(app->wordCursor.topRow, 11);
                              EXPECT_FALSE(EasyChat_IsWordListScrollableDown(app));
                              ftest::gFrameHook = [](u32) {};
                            }},
                           {PAD_BUTTON_B, [](EasyChatApp *app) {
                              EXPECT_EQ(app->mainFunc, EasyChat_Main_SelectCategory);
                              EXPECT_EQ(app->categoryCursor, 9);
                            }},
                           {PAD_BUTTON_B},
                           {PAD_KEY_UP},
                           {PAD_BUTTON_A}});
  EXPECT_EQ(played, 13u);
  EXPECT_TRUE(gRoad.ended);
  std::vector<int> page;
  for (int y = 0; y <= 120; y += 6) page.push_back(y);
  EXPECT_TRUE(HasRun(ys, page));
  for (int &y : page) y += 120;
  EXPECT_TRUE(HasRun(ys, page)) << "the arrow pages the same way";
  EXPECT_TRUE(HasRun(ys, {240, 246, 252, 258 & 511, 264})) << "the last row";
  EXPECT_EQ(gRoad.asserts, 0u);
}

// The entry's layout of a sentence template: text runs advance by their
// width, a box centred 50 further and 8 lower takes 100; a line break
// starts again at x 0, 16 lower; a third box is laid out but takes no
// slot; an argument claiming more than the text holds ends it.
TEST_F(EasyChatEditor, TheEntryLaysOutRunsBoxesAndLinesAndOffersTwoSlotsAtMost) {
  struct Token {
    u32 kind;
    s32 x, y;
    u32 slot;
    bool operator==(const Token &) const = default;
  };
  const auto layOut = [](const std::vector<u16> &chars, std::vector<Token> *tokens) {
    String *text = String_Init((u32)chars.size() + 1, 0), *run = String_Init(128, 0);
    String_CopyChars(text, std::vector<u16>(chars.begin(), chars.end()).data());
    const u32 slots = EasyChatTemplate_LayOut(
        text, run,
        [](void *c, u32 kind, const String *, s32 x, s32 y, u32 slot) {
          ((std::vector<Token> *)c)->push_back({kind, x, y, slot});
        },
        [](void *, const String *r) -> u32 { return 6 * r->size; }, tokens);
    String_Free(run);
    String_Free(text);
    return slots;
  };
  constexpr u16 A = 0x0130, BOX0 = 0xFFFE, BR = 0xE000, END = 0xFFFF;
  const std::vector<u16> arg = {BOX0, 0x0100, 1, 0};
  std::vector<u16> chars = arg;
  chars.insert(chars.end(), {A, A, BR, A});
  chars.insert(chars.end(), arg.begin(), arg.end());
  chars.insert(chars.end(), arg.begin(), arg.end());
  chars.push_back(END);
  std::vector<Token> tokens;
  EXPECT_EQ(layOut(chars, &tokens), 2u);
  const std::vector<Token> want = {{1, 50, 8, 0}, {0, 100, 0, 0}, {0, 0, 16, 0}, {1, 56, 24, 1}, {1, 156, 24, 2}};
  EXPECT_EQ(tokens, want);
  tokens.clear();
  EXPECT_EQ(layOut({A, BOX0, 0x0100, 40, END}, &tokens), 1u);
  EXPECT_EQ(tokens.size(), 2u) << "the run, then the box whose argument ends the text";
}

// The touch screen's mode buttons: the group button shows its selected
// frame and the letter button its released one; a switch to letters steps
// the letter button through its pressed frames to the selected one, the
// group button released, and the switch back the other way.
TEST_F(EasyChatEditor, TheModeButtonsShowTheModeAndStepThroughTheirPressedFrames) {
  const auto frameAt = [](EasyChatApp *app, u32 x, u32 y) -> u32 {
    const u16 *map = (const u16 *)Bg_GetTilemapBuffer(EasyChatDisplay_GetBgConfig(app->display), 4);
    return map ? (u32)(map[y * 32 + x] & 0x3FF) - 0x100 : 99u;
  };
  std::vector<u32> letterFrames;
  bool watching = false;
  std::vector<std::pair<u32, u32>> shown;
  const auto note = [&](EasyChatApp *app) {
    shown.push_back({frameAt(app, 3, 3), frameAt(app, 3, 14)});
  };
  Play({{PAD_BUTTON_SELECT,
         [&](EasyChatApp *app) {
           note(app);
           watching = true;
         }},
        {PAD_BUTTON_SELECT,
         [&](EasyChatApp *app) {
           note(app);
           watching = false;
         }},
        {PAD_BUTTON_B, note},
        {PAD_KEY_UP},
        {PAD_BUTTON_A}},
       [&](EasyChatApp *app) {
         const u32 f = frameAt(app, 3, 14);
         if (watching && (letterFrames.empty() || letterFrames.back() != f)) letterFrames.push_back(f);
       });
  EXPECT_TRUE(gRoad.ended);
  const std::vector<std::pair<u32, u32>> want = {{3, 4}, {0, 7}, {3, 4}};
  EXPECT_EQ(shown, want);
  EXPECT_EQ(letterFrames, (std::vector<u32>{4, 5, 6, 7}));
  EXPECT_EQ(gRoad.asserts, 0u);
}

// The entry window's colours follow the sentence's type at every redraw:
// entry palette type + 1 in the layer's palette 0 (the kit's palette p
// holds 0x100 * p + i).
TEST_F(EasyChatEditor, TheEntrysColoursFollowTheSentenceType) {
  gEnv.type = EASY_CHAT_TYPE_SENTENCE;
  std::vector<u16> colours;
  const auto note = [&](EasyChatApp *) { colours.push_back(((const u16 *)s_HW_BG_PLTT)[1]); };
  Play({{PAD_KEY_LEFT, note}, {PAD_KEY_RIGHT, note}, {PAD_BUTTON_B, note}, {PAD_KEY_UP}, {PAD_BUTTON_A}});
  EXPECT_TRUE(gRoad.ended);
  EXPECT_EQ(colours, (std::vector<u16>{0x401, 0x301, 0x401}));
}

// ---------------------------------------------------------------- the word cursor

struct CursorCase {
  const char *what;
  u32 words;
  std::vector<u16> keys;
  std::vector<u32> results;
  u32 topRow, row, column;
};

class WordCursorMoves : public testing::TestWithParam<CursorCase> {};

u32 Step(EasyChatWordCursor *c, u16 key) {
  if (key == 0xFFFE) return WordCursor_PageUp(c);
  if (key == 0xFFFF) return WordCursor_PageDown(c);
  return EasyChat_HandleSelectWordInput(c, key);
}

TEST_P(WordCursorMoves, MovesScrollsAndBlocksAsTheListAllows) {
  const CursorCase &t = GetParam();
  EasyChatWordCursor c;
  WordCursor_Init(&c, t.words);
  std::vector<u32> results;
  for (u16 k : t.keys) results.push_back(Step(&c, k));
  EXPECT_EQ(results, t.results);
  EXPECT_EQ(c.topRow, t.topRow);
  EXPECT_EQ(c.row, t.row);
  EXPECT_EQ(c.column, t.column);
}

constexpr u16 D = PAD_KEY_DOWN, U = PAD_KEY_UP, R = PAD_KEY_RIGHT, PR = PAD_BUTTON_R, PL = PAD_BUTTON_L;
INSTANTIATE_TEST_SUITE_P(
    Lists, WordCursorMoves,
    testing::Values(
        // Ten words: no top row past 0, Down on row 4 and R blocked.
        CursorCase{"ten", 10, {D, D, D, D, D, PR}, {1, 1, 1, 1, 4, 4}, 0, 4, 0},
        // Eleven: one row more; Down on row 4 scrolls onto the lone word.
        CursorCase{"eleven", 11, {D, D, D, D, D, D}, {1, 1, 1, 1, 2, 4}, 1, 4, 0},
        // From the right column Down onto a row holding only a left word.
        CursorCase{"half row", 5, {R, D, D}, {1, 1, 1}, 0, 2, 0},
        // The right cell past the last word can't be reached sideways.
        CursorCase{"no right", 5, {D, D, R}, {1, 1, 4}, 0, 2, 0},
        // Up at the top is blocked; a page down past the end lands on the
        // last rows with the column reset where the right cell is empty.
        CursorCase{"page to the end", 13, {U, R, D, D, D, D, 0xFFFF}, {4, 1, 1, 1, 1, 1, 3}, 2, 4, 0},
        // 32 words: pages of five rows, the last one short and then
        // blocked; back up by five, five and the rest, then blocked.
        CursorCase{"pages", 32, {PR, PR, PR, PR, PL, PL, PL, PL}, {2, 2, 2, 4, 2, 2, 2, 4}, 0, 0, 0},
        CursorCase{"a short page up", 32, {D, D, D, D, D, D, PL}, {1, 1, 1, 1, 2, 2, 2}, 0, 4, 0}),
    [](const testing::TestParamInfo<CursorCase> &i) {
      std::string n = i.param.what;
      for (char &ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

}  // namespace f_easy_chat_editor_test
