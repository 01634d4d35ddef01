// The mail application over the field: the start menu's half (a field task
// on the field application's stack) launches it by the field's launchers,
// and takes the written mail when it has ended, as the start menu and the
// mailbox do; the engine's start and frame loop run the viewer and the
// sentence editor between, the player's keys given by the frame hook.
#include "f/mail_app.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "f/easy_chat.h"
#include "f/easy_chat_editor.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/game_records.h"
#include "f/main.h"
#include "f/heap.h"
#include "f/mail.h"
#include "f/mail_viewer.h"
#include "f/palette.h"
#include "f/party.h"
#include "f/port.h"
#include "f/save_data.h"
#include "f/sprite_system.h"
#include "f/system.h"
#include "f/voskel.h"

#include "f_test.h"
#include "field_road.h"
#include "mail_viewer_seen.h"
#include "window_seen.h"

using namespace QZ_NS;

namespace f_mail_app_test {

enum : u32 { A = 0x1, B = 0x2, START = 0x8, RIGHT = 0x10, LEFT = 0x20, UP = 0x40, DOWN = 0x80 };

// A key given once the viewer waits for one ('v') or the editor has
// settled ('e'); a check runs just before it.
struct Step {
  char who;
  u32 keys;
  std::function<void(void *)> check = nullptr;
  u32 after = 0;  // frames the viewer waits first
};

struct Road {
  std::function<MailAppArgs *(FieldSystem *)> launch;
  std::function<void(FieldSystem *, MailAppArgs *)> done;
  std::vector<Step> steps;
  u32 next = 0, viewerRuns = 0, editorRuns = 0, waited = 0;
  bool launched = false, ended = false, released = false, viewerWas = false, editorWas = false;
  std::function<void(MailViewer *)> watch;  // each frame the viewer waits
  ftest::EditorSettling settling;
  MailAppArgs *args = nullptr;
};
Road gRoad;

BOOL MailTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    gRoad.args = gRoad.launch(fs);
    *state = 1;
    return FALSE;
  }
  if (FieldSystem_IsRunningApplication(fs)) return FALSE;
  if (gRoad.done) gRoad.done(fs, gRoad.args);
  MailAppArgs_Free(gRoad.args);
  gRoad.ended = true;
  return TRUE;
}

u32 Answer() {
  Road &r = gRoad;
  MailViewer *v = ftest::WaitingMailViewer(sFieldSystem);
  EasyChatApp *e = ftest::RunningMailEditor(sFieldSystem);
  if (v && !r.viewerWas) r.viewerRuns++;
  if (e && !r.editorWas) r.editorRuns++;
  r.viewerWas = v != nullptr, r.editorWas = e != nullptr;
  if (v && r.watch) r.watch(v);
  if (r.released) return r.released = false, 0u;
  if (r.next >= r.steps.size()) return 0;
  const Step &s = r.steps[r.next];
  void *at = nullptr;
  if (s.who == 'v' && v && ftest::MailViewerReady(v) && r.waited++ >= s.after) at = v, r.waited = 0;
  if (s.who == 'e' && e && r.settling.Settled(e)) at = e;
  if (!at) return 0;
  if (s.check) s.check(at);
  r.next++;
  r.released = true;
  return s.keys;
}

bool Drawn(const Window &w) { return ftest::WindowDrawn(w); }

class MailRoad : public ftest::SavedFieldTest {
 protected:
  void SetUp() override {
    SavedFieldTest::SetUp();
    for (u32 a : {fkit::kMailArchive, 76u, 191u}) UseKitFile(PathOf(a).c_str());
    gRoad = Road{};
  }
  void Run() {
    ftest::RunOverTheField(MailTask, nullptr, 3000, gRoad.ended, gRoad.launched, [](u32) { return Answer(); }, Press);
    Check();
  }
  // Again over the running field.
  void RunAgain() {
    ASSERT_NE(sFieldSystem, nullptr);
    ASSERT_NE(FieldSystem_CreateTask(sFieldSystem, MailTask, nullptr), nullptr);
    gRoad.launched = true;
    for (u32 f = 0; f < 3000 && !gRoad.ended; f++) {
      Press(Answer());
      MainLoopPass();
      Press(0);
    }
    Check();
  }
  void Check() {
    ASSERT_TRUE(gRoad.launched);
    ASSERT_TRUE(gRoad.ended) << "the mail application did not end; step " << gRoad.next;
    EXPECT_EQ(gRoad.next, gRoad.steps.size());
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_MAIL_APP), 0u);  // its heap and the viewer's are gone
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_MAIL_VIEWER), 0u);
  }
  static Voskel *Lead(SaveData *save) { return Party_GetVoskelBySlotIndex(SaveData_GetParty(save), 0); }
  static u32 Record(SaveData *save) { return GameRecords_GetRecordValue(SaveData_GetGameRecords(save), 45); }
  // The game saved, the lead's mail cleared in memory, and the save read
  // back: the mail the lead holds from save.bin.
  static Mail SavedAndReloaded() {
    SaveData *save = sFieldSystem->saveData;
    Mail held;
    Mail_Reset(&held);
    EXPECT_EQ(SaveData_Save(save), SAVE_DONE);
    Voskel_SetValue(Lead(save), VOSKEL_VALUE_MAIL, &held);
    KovatSaveReload();
    Voskel_GetValue(Lead(SaveData_Ptr()), VOSKEL_VALUE_MAIL, &held);
    return held;
  }
};

// The start menu's writing of a mail for the lead: row 0 edited (three
// patterns on to the fourth), the viewer again on row 0, a second row
// edited and cancelled, then finished. The mail holds the sentence and the
// design, is counted once, reaches the creature and save.bin; read back
// after a reload it shows its sentence and the writer.
TEST_F(MailRoad, AMailWrittenForACreatureIsSavedAndReadBack) {
  constexpr u8 kType = 3;
  gRoad.launch = [&](FieldSystem *fs) {
    GameRecords_SetRecordValue(SaveData_GetGameRecords(fs->saveData), 45, 7);
    return FieldSystem_LaunchMailApp_Write(fs, 2, 0, kType);
  };
  EasyChatSentence written{};
  gRoad.done = [&](FieldSystem *fs, MailAppArgs *args) {
    EXPECT_TRUE(MailApp_WasMailWritten(args));
    EXPECT_TRUE(MailApp_AddWrittenMailToVren(args, Lead(fs->saveData)));
    written = *Mail_GetSentence(args->mail, 0);
  };
  u32 firstHighlight = 99, buttonHighlight = 99;
  gRoad.steps = {
      {'v', A, [](void *p) { EXPECT_EQ(((MailViewer *)p)->handler, MAIL_VIEWER_HANDLER_WRITE); }},
      {'e', RIGHT, [](void *p) { EXPECT_EQ(((EasyChatApp *)p)->sentence.type, 3) << "an empty row starts as set 3"; }},
      {'e', RIGHT},
      {'e', RIGHT},
      {'e', START},
      {'e', A},
      {'e', A},
      {'v', DOWN, [&](void *p) { firstHighlight = ((MailViewer *)p)->highlight; }},
      {'v', A},
      {'e', B},
      {'e', UP},
      {'e', A},
      {'v', START, [](void *p) { EXPECT_EQ(((MailViewer *)p)->cursor, 1) << "the viewer resumes on the edited row"; }},
      {'v', A, [&](void *p) { buttonHighlight = ((MailViewer *)p)->highlight; }},
  };
  Run();
  EXPECT_EQ(firstHighlight, 0u);
  EXPECT_EQ(buttonHighlight, 3u);
  EXPECT_EQ(gRoad.viewerRuns, 3u);
  EXPECT_EQ(gRoad.editorRuns, 2u);
  EXPECT_EQ(written.type, 3);
  EXPECT_EQ(written.id, 3);
  EXPECT_EQ(Record(sFieldSystem->saveData), 8u) << "counted once for two edits";
  const Mail held = SavedAndReloaded();
  EXPECT_EQ(held.type, kType);
  EXPECT_TRUE(EasyChatSentence_Compare(&held.sentences[0], &written));
  EXPECT_FALSE(EasyChatSentence_IsValid(&held.sentences[1])) << "the cancelled edit wrote nothing";

  // Read back: the sentence and the writer's name are drawn; A closes.
  gRoad = Road{};
  bool sentenceDrawn = false, emptyRowBlank = false, nameDrawn = false;
  gRoad.launch = [](FieldSystem *fs) { return FieldSystem_LaunchMailApp_ReadHeld(fs, Lead(fs->saveData), HEAP_FIELD); };
  gRoad.done = [](FieldSystem *, MailAppArgs *args) { EXPECT_FALSE(MailApp_WasMailWritten(args)); };
  gRoad.steps = {{'v', A, [&](void *p) {
                    MailViewer *v = (MailViewer *)p;
                    EXPECT_EQ(v->handler, MAIL_VIEWER_HANDLER_READ);
                    EXPECT_EQ(v->args->mailType, kType);
                    sentenceDrawn = Drawn(v->windows[0]);
                    emptyRowBlank = !Drawn(v->windows[1]);
                    nameDrawn = Drawn(v->windows[3]);
                  }}};
  RunAgain();
  EXPECT_TRUE(sentenceDrawn);
  EXPECT_TRUE(emptyRowBlank);
  EXPECT_TRUE(nameDrawn);
}

// Words through the mail's editor: row 0 stepped to a two-word template,
// a creature by group in each slot, confirmed; the mail the lead holds
// after a save and reload has the template and both words.
TEST_F(MailRoad, ASentenceWithWordsEnteredInTheEditorIsTheMailsAfterAReload) {
  gRoad.launch = [](FieldSystem *fs) { return FieldSystem_LaunchMailApp_Write(fs, 2, 0, 1); };
  gRoad.done = [](FieldSystem *fs, MailAppArgs *args) {
    EXPECT_TRUE(MailApp_WasMailWritten(args));
    EXPECT_TRUE(MailApp_AddWrittenMailToVren(args, Lead(fs->saveData)));
  };
  const u16 first = fkit::KitWordId(0, 1), second = fkit::KitWordId(1, 1);  // creatures 1 and 7
  gRoad.steps = {
      {'v', A},
      {'e', RIGHT},
      {'e', RIGHT},
      {'e', A, [](void *p) { EXPECT_EQ(((EasyChatApp *)p)->wordSlotCount, 2); }},
      {'e', A},
      {'e', A},
      {'e', DOWN, [&](void *p) { EXPECT_EQ(((EasyChatApp *)p)->sentence.words[0], first); }},
      {'e', A},
      {'e', RIGHT},
      {'e', A},
      {'e', A},
      {'e', START, [&](void *p) { EXPECT_EQ(((EasyChatApp *)p)->sentence.words[1], second); }},
      {'e', A},
      {'e', A},
      {'v', START},
      {'v', A},
  };
  Run();
  const Mail held = SavedAndReloaded();
  const EasyChatSentence &s = held.sentences[0];
  EXPECT_EQ(s.type, 3);
  EXPECT_EQ(s.id, 2);
  EXPECT_EQ(s.words[0], first);
  EXPECT_EQ(s.words[1], second);
}

// Finishing with every sentence empty shows the message and keeps the
// viewer; up from row 0 reaches the buttons and down wraps back; B asks to
// quit, "no" comes back to writing with the glow going again, "yes" ends
// with nothing written.
TEST_F(MailRoad, AnEmptyMailIsRefusedAndQuittingWritesNothing) {
  gRoad.launch = [](FieldSystem *fs) { return FieldSystem_LaunchMailApp_Write(fs, 2, 0, 1); };
  gRoad.done = [](FieldSystem *fs, MailAppArgs *args) {
    EXPECT_FALSE(MailApp_WasMailWritten(args));
    EXPECT_FALSE(MailApp_AddWrittenMailToVren(args, Lead(fs->saveData)));
    EXPECT_FALSE(MailApp_CopyWrittenMailToMailboxSlot(args, 0, 0));
  };
  std::vector<u32> cursors;
  const auto cursor = [&](void *p) { cursors.push_back(((MailViewer *)p)->cursor); };
  gRoad.steps = {
      {'v', UP, cursor},
      {'v', DOWN, cursor},
      {'v', START, cursor},
      {'v', A, cursor},
      {'v', A, [](void *p) { EXPECT_EQ(((MailViewer *)p)->handler, MAIL_VIEWER_HANDLER_CONFIRM_EMPTY); }},
      {'v', RIGHT, [](void *p) { EXPECT_EQ(((MailViewer *)p)->handler, MAIL_VIEWER_HANDLER_WRITE); }},
      {'v', B, [](void *p) { EXPECT_EQ(((MailViewer *)p)->highlight, 4); }},
      {'v', B, [](void *p) {
         MailViewer *v = (MailViewer *)p;
         EXPECT_EQ(v->handler, MAIL_VIEWER_HANDLER_QUIT);
         EXPECT_TRUE(v->glowPaused);
       }},
      {'v', B, [](void *p) {
         MailViewer *v = (MailViewer *)p;
         EXPECT_EQ(v->handler, MAIL_VIEWER_HANDLER_WRITE) << "no went back";
         EXPECT_FALSE(v->glowPaused);
         EXPECT_EQ(v->shownHighlight, 4);
       }},
      {'v', A},
  };
  Run();
  EXPECT_EQ(cursors, (std::vector<u32>{0, 3, 0, 3}));
}

// The highlight's glow: fractions 0 to 13 and back to 1, a period of 26
// frames, on the highlighted row's own colour.
TEST_F(MailRoad, TheGlowRisesToThirteenAndFallsOnTheHighlightedRow) {
  gRoad.launch = [](FieldSystem *fs) { return FieldSystem_LaunchMailApp_Write(fs, 2, 0, 0); };
  std::vector<u32> fractions;
  std::vector<u16> colours;
  gRoad.watch = [&](MailViewer *v) {
    if (v->handler != MAIL_VIEWER_HANDLER_WRITE) return;
    fractions.push_back(v->glowFraction);
    colours.push_back(PaletteData_GetFadedBuffer(v->paletteData, PLTTBUF_MAIN_BG)[34]);
  };
  gRoad.steps = {{'v', B, nullptr, 40}, {'v', A}};
  Run();
  ASSERT_GE(fractions.size(), 40u);
  // Each frame's fraction is the one the next blend takes.
  const auto top = std::find(fractions.begin(), fractions.end(), 13u);
  ASSERT_NE(top, fractions.end());
  const size_t at = (size_t)(top - fractions.begin());
  ASSERT_LT(at + 14, fractions.size());
  for (u32 k = 1; k <= 13; k++) EXPECT_EQ(fractions[at + k], 13 - k) << k;
  EXPECT_EQ(fractions[at + 14], 1u) << "the fall turns at 0";
  for (u32 k = 1; k < 13 && k <= at; k++) EXPECT_EQ(fractions[at - k], 13 - k) << "rising " << k;
  // Row 0's colour, plain at 0 and toward white above.
  const u16 plain = fkit::KitMailPalette(0)[34];
  EXPECT_NE(std::find(colours.begin(), colours.end(), plain), colours.end());
  EXPECT_LT(std::count(colours.begin(), colours.end(), plain), (long)colours.size());
}

// Reading: an empty mailbox slot shows design 0; of a stored mail's icons
// a palette above 2 reads 0 and member 7 (also what an empty icon reads
// as) takes a hidden sprite; a sentence past the tables prints nothing.
TEST_F(MailRoad, ReadingShowsDesignZeroForAnEmptySlotAndBoundsTheIcons) {
  gRoad.launch = [](FieldSystem *fs) { return FieldSystem_LaunchMailApp_Read(fs, 0, 5, HEAP_FIELD); };
  gRoad.steps = {{'v', B, [](void *p) { EXPECT_EQ(((MailViewer *)p)->args->mailType, 0u); }}};
  Run();

  gRoad = Road{};
  gRoad.launch = [](FieldSystem *fs) {
    Mail m;
    Mail_SetTrainerAndIconData(&m, 2, 0, fs->saveData);
    m.icons[0] = (u16)(0x3000 | 8);  // palette 3: read as 0
    m.icons[1] = 7;                  // the unknown icon, hidden
    m.icons[2] = 0xFFFF;             // none: read as the unknown icon
    EasyChatSentence_InitWithType(&m.sentences[0], 3);
    m.sentences[1] = {9, 0, {EASY_CHAT_WORD_NONE, EASY_CHAT_WORD_NONE}};  // past the sets
    Mailbox_CopyMailToSlot(SaveData_GetMailbox(fs->saveData), 0, 6, &m);
    return FieldSystem_LaunchMailApp_Read(fs, 0, 6, HEAP_FIELD);
  };
  bool drawn[3] = {}, icons[3] = {}, shown[3] = {};
  u32 palette0 = 99, palette1 = 98;
  gRoad.steps = {{'v', A, [&](void *p) {
                    MailViewer *v = (MailViewer *)p;
                    for (u32 i = 0; i < 3; i++) {
                      drawn[i] = Drawn(v->windows[i]);
                      icons[i] = v->icons[i] != nullptr;
                      shown[i] = icons[i] && ManagedSprite_GetDrawFlag(v->icons[i]);
                    }
                    if (v->icons[0]) palette0 = ManagedSprite_GetExplicitPaletteOffset(v->icons[0]);
                    if (v->icons[1]) palette1 = ManagedSprite_GetExplicitPaletteOffset(v->icons[1]);
                  }}};
  testing::internal::CaptureStderr();
  RunAgain();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(drawn[0]);
  EXPECT_FALSE(drawn[1]);
  EXPECT_NE(err.find("mail sentence 1 (set 9, pattern 0) is past the tables; empty"), std::string::npos) << err;
  EXPECT_TRUE(icons[0] && shown[0]);
  for (u32 i : {1u, 2u}) {
    EXPECT_TRUE(icons[i]) << i;
    EXPECT_FALSE(shown[i]) << i;
  }
  EXPECT_EQ(palette0, palette1) << "palette 3 reads as icon 7's palette 0";
}

}  // namespace f_mail_app_test
