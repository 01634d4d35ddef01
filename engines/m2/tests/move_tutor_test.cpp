// The move tutor through its process: opened by its script command on a
// party creature, or queued with a caller's own list; the moves, PP and
// script answers it leaves, the questions' loops through the summary
// screen, the list's cursor and scroll, lists of any length, and the
// fanfare its texts play over the field's music.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <thread>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "scrcmd_fix.h"
#include "sound_system_fixture.h"
#include "qvssnd/qvssnd.h"
#include "snd/snd.h"
#include "m2/fade.h"
#include "m2/field_events.h"
#include "m2/field_proc_link.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/cursor_move.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/move_tutor.h"
#include "m2/proc.h"
#include "m2/scrcmd.h"
#include "m2/scrcmd_proc.h"
#include "m2/snd.h"
#include "m2/script_env.h"
#include "m2/script_event.h"
#include "m2/script_helpers.h"
#include "m2/script_work.h"
#include "m2/vm.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/text_rnd.h"
#include "m2/vstatus.h"
#include "m2/wipe.h"
#include "vstatus_keys.h"

namespace move_tutor_test {

using namespace QZ_NS;

constexpr u16 kVar = 0x8000;
constexpr int kFrames = 600;  // enough for any one step's wipe or message
constexpr u16 kFieldMusic = 1, kFanfare = 1301, kCue = 1387;
constexpr int kFanfareFrames = 30;  // how long the fanfare sounds unless a case holds it

// What the player answers on the summary screen each time it opens: the
// slot to forget, or -1 to leave it; and the parameter each opening had.
std::vector<int> gAnswers;
std::vector<VStatusParam> gSummaries;
bool gRelease;
BOOL HolderEnds(GameEvent *, int *, void *) { return gRelease; }

class MoveTutor : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    // The program always has its sound running: the texts' fanfare pushes
    // the music on its stack.
    m2test::StartSoundLibrary();
    if (HasFatalFailure()) return;
    sound_ = true;
    SNDi_SharedWork->playerStatus = 0xFFFF;
    UseBagScreens();
    for (const char *a : {"a/1/2/5", "a/0/0/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    m2test::QuietInput();
    GCTX_HIDSetUsingTouch(FALSE);
    gd_ = GSYS_GetGameData(&sys_);
    QJL_TextRndInitColorIndexLUT();
    QJL_TextRndInit(0);
    for (const char *a : m2test::kStatusScreenArchives)
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    gAnswers.clear();
    gSummaries.clear();
  }
  void TearDown() override {
    if (vm_) EndRun();
    if (sound_) m2test::EndSoundLibrary();
    CreatureGameSystemTest::TearDown();
  }
  // Party creature 0: species 1 at level 10 (moves 1-7 remembered), with
  // the known moves given and 3 PP-ups in every slot.
  PartyVsk *Creature(std::initializer_list<u16> known) {
    PartyVsk *c = VoskParty_NewVsk(1, 10, 1, 0, 0, 0);
    VoskParty_AddVsk(GameData_GetParty(gd_), c);
    QJL_HeapFree(c);
    PartyVsk *p = VoskParty_GetVsk(GameData_GetParty(gd_), 0);
    u32 slot = 0;
    for (u16 m : known) VoskParty_SetMove(p, m, slot++);
    for (; slot < 4; slot++) VoskParty_SetMove(p, 0, slot);
    for (u32 i = 0; i < 4; i++) {
      const u32 ups = 3;
      VoskParty_SetParam(p, 62 + i, &ups);
    }
    return p;
  }
  void NewRun() {
    parent_ = GameEvent_Create(&sys_, nullptr, HolderEnds, sizeof(EventScriptCallWork));
    std::memset(GameEvent_GetData(parent_), 0, sizeof(EventScriptCallWork));
    GSYS_SetNowEvent(&sys_, parent_);
    work_ = ScriptWork_Create(GAMESYS_EVENT_HEAP, &sys_, parent_, 5, 0);
    FieldScriptEnvInit init{1, 5, 0, 0, work_};
    env_ = CreateFieldScriptEnv(&init, GAMESYS_EVENT_HEAP);
    VMInitParam vp{64, 8, nullptr, 0, nullptr, 0, 1000};
    vm_ = VM_Create(GAMESYS_EVENT_HEAP, &vp);
  }
  void EndRun() {
    VM_Free(vm_);
    FreeFieldScriptEnv(env_);
    ScriptWork_Free(work_);
    vm_ = nullptr;
    gRelease = true;
    for (int n = 0; n < 600 && GSYS_CheckNowEvent(&sys_); n++) GSYS_Update(&sys_);
    gRelease = false;
  }
  u16 &Var() { return *ScriptWork_GetLocalWork(work_, kVar); }
  // The script command on party slot `slot`.
  void Command(u16 slot = 0) {
    NewRun();
    Var() = 99;
    ASSERT_EQ(m2test::RunCommand(vm_, env_, code_, Scrcmd_Proc_MoveReminderCallMoveSelect, {kVar, slot}), SCRCMD_WAIT);
  }
  // The summary screen's forget form, answered with keys: the cursor starts
  // on the new move's plate, Down steps to slot 0, 1, ...; A picks and A
  // confirms; B leaves.
  u32 SummaryKeys(u32 keys) {
    VStatusWork *open = m2test::StatusScreen(&sys_);
    if (!open) {
      summaryOpen_ = false;
      return keys;
    }
    VStatusWork *s = m2test::StatusScreenReady(&sys_);
    if (s && !summaryOpen_) {
      summaryOpen_ = true;
      gSummaries.push_back(*s->param);
      const int a = gSummaries.size() <= gAnswers.size() ? gAnswers[gSummaries.size() - 1] : -1;
      summaryKeys_.clear();
      if (a < 0) {
        summaryKeys_ = {KEY_B};
      } else {
        summaryKeys_.assign((size_t)a + (s->param->learnMove ? 1 : 0), KEY_DOWN);
        summaryKeys_.insert(summaryKeys_.end(), {KEY_A, KEY_A});
      }
    }
    // The screen has the keys while it is up; a key is let go between presses.
    if (!s || summaryKeys_.empty() || lastSummaryKey_) return lastSummaryKey_ = 0;
    lastSummaryKey_ = summaryKeys_.front();
    summaryKeys_.erase(summaryKeys_.begin());
    return lastSummaryKey_;
  }
  u32 lastSummaryKey_ = 0;
  void Tick(u32 keys = 0) {
    keys = SummaryKeys(keys);
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_SndUpdate();
    if (!QJL_SndIsPlaying(kFanfare)) fanfareFor_ = 0;
    else if (!holdFanfare_ && ++fanfareFor_ >= kFanfareFrames) EndFanfare();
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
  // The runner sounds nothing and so never ends a sequence: the fanfare's
  // driver player reports it finished, and the library lets it go.
  void EndFanfare() {
    for (int n = 0; n < 2000 && QJL_SndIsPlaying(kFanfare); n++) {
      if (QVS_SndSeqPlayer *p = QJL_SndBGMGetHandle()->player)
        SNDi_SharedWork->playerStatus &= ~(1u << p->playerNo);
      QJL_SndUpdate();
      if (QJL_SndIsPlaying(kFanfare)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    SNDi_SharedWork->playerStatus = 0xFFFF;
  }
  void Press(u32 key) {
    Tick(key);
    Tick(0);
  }
  MoveTutorWork *Tutor() {
    QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr;
    return p && p->funcs.main == MoveTutorProc_Main && p->state == PROC_STATE_MAIN ? (MoveTutorWork *)p->work : nullptr;
  }
  // Frames until the tutor's process has ended, its exit run too.
  bool Ended() {
    for (int n = 0; n < kFrames; n++) {
      QJL_Proc *p = sys_.procMgr ? sys_.procMgr->current : nullptr;
      if (!p || p->funcs.main != MoveTutorProc_Main) return true;
      Tick();
    }
    return false;
  }
  // Frames until the tutor stands in the step.
  bool At(u32 step) {
    for (int n = 0; n < kFrames; n++) {
      if (MoveTutorWork *w = Tutor(); w && w->step == step) return true;
      Tick();
    }
    return false;
  }
  // The question in the yes/no menu, answered: A for yes, B for no.
  void Answer(bool yes, u8 handler) {
    ASSERT_TRUE(At(MOVE_TUTOR_SEQ_YESNO));
    EXPECT_EQ(Tutor()->yesNoHandler, handler);
    for (int n = 0; n < kFrames && Tutor() && Tutor()->step == MOVE_TUTOR_SEQ_YESNO; n++) Tick(n < 2 ? (yes ? KEY_A : KEY_B) : 0u);
    ASSERT_FALSE(Tutor() && Tutor()->step == MOVE_TUTOR_SEQ_YESNO) << "the menu never took the answer";
  }
  // Frames until the script's event has ended.
  bool Returned() {
    for (int n = 0; n < kFrames * 2; n++) {
      if (GSYS_GetNowEvent(&sys_) == parent_) return true;
      Tick();
    }
    return false;
  }
  std::vector<u32> Moves(PartyVsk *c, u32 first) {
    std::vector<u32> v;
    for (u32 i = 0; i < 4; i++) v.push_back(VoskParty_GetParam(c, first + i, nullptr));
    return v;
  }

  GameData *gd_ = nullptr;
  bool sound_ = false;
  bool holdFanfare_ = false;
  int fanfareFor_ = 0;
  bool summaryOpen_ = false;
  std::vector<u32> summaryKeys_;
  GameEvent *parent_ = nullptr;
  ScriptWork *work_ = nullptr;
  FieldScriptEnv *env_ = nullptr;
  VM *vm_ = nullptr;
  std::vector<u8> code_;
};

using V = std::vector<u32>;

// Three moves known: yes writes the move under the cursor into the first
// empty slot with its full PP and no PP-ups, without the summary screen; the
// script hears 0. With four, the summary's slot 2 takes the move.
TEST_F(MoveTutor, AMoveIsLearnedIntoTheFreeSlotOrTheSummarysSlot) {
  struct Case {
    std::initializer_list<u16> known;
    u32 slot;
    u16 move;
  } cases[] = {{{1, 2, 3}, 3, 4}, {{1, 2, 3, 4}, 2, 5}};
  for (const Case &c : cases) {
    gAnswers = {(int)c.slot};
    gSummaries.clear();
    GameData_GetParty(gd_)->count = 0;
    PartyVsk *p = Creature(c.known);
    const bool four = c.known.size() == 4;
    Command();
    ASSERT_TRUE(At(MOVE_TUTOR_SEQ_SELECT));
    Press(KEY_A);
    Answer(true, four ? 2 : 0);
    if (four) Answer(true, 4);  // forget the slot's move
    ASSERT_TRUE(Returned());
    EXPECT_EQ(Var(), 0);
    V moves = Moves(p, 54), ups = Moves(p, 62), pp = Moves(p, 58);
    EXPECT_EQ(moves[c.slot], c.move);
    EXPECT_EQ(ups[c.slot], 0u);
    EXPECT_EQ(pp[c.slot], QVL_MoveGetMaxPP(c.move, 0) & 0xFF);
    for (u32 i = 0; i < 4; i++)
      if (i != c.slot) {
        EXPECT_EQ(ups[i], 3u) << i;
      }
    ASSERT_EQ(gSummaries.size(), four ? 1u : 0u);
    if (four) {
      const VStatusParam &s = gSummaries[0];
      EXPECT_EQ((void *)s.source, (void *)p);
      EXPECT_EQ(s.gameData, gd_);
      EXPECT_EQ(s.sourceKind, 0);
      EXPECT_EQ(s.mode, 2);
      EXPECT_EQ(s.count, 1);
      EXPECT_EQ(s.learnMove, c.move);
    }
    EndRun();
  }
}

// The learned texts' fanfare over the field's music: the music is paused
// and pushed, 1301 sounds on the level above it while the text holds and
// nothing is written yet; when it ends the music comes back to the stack's
// foot and plays on, and the move is written. With four moves the
// forgotten text plays the cue 1387 first; a free slot hears none.
TEST_F(MoveTutor, TheLearnedFanfareHoldsTheTextOverThePausedFieldMusic) {
  for (bool four : {false, true}) {
    SCOPED_TRACE(four ? "four moves" : "a free slot");
    gAnswers = {1};
    GameData_GetParty(gd_)->count = 0;
    PartyVsk *p = four ? Creature({1, 2, 3, 4}) : Creature({1, 2, 3});
    const u32 slot = four ? 1 : 3;
    const u32 before = VoskParty_GetParam(p, 54 + slot, nullptr);
    ASSERT_TRUE(QJL_SndBGMPlay(kFieldMusic, 0xFFFF));
    QVS_SndHandle *field = QJL_SndBGMGetHandle();
    QVS_SndSeqPlayer *music = field->player;
    ASSERT_NE(music, nullptr);
    holdFanfare_ = true;
    m2test::gSounds.clear();
    Command();
    ASSERT_TRUE(At(MOVE_TUTOR_SEQ_SELECT));
    Press(KEY_A);
    Answer(true, four ? 2 : 0);
    if (four) Answer(true, 4);
    for (int n = 0; n < kFrames && !QJL_SndIsPlaying(kFanfare); n++) Tick();
    ASSERT_TRUE(QJL_SndIsPlaying(kFanfare));
    EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), kCue), four ? 1 : 0);
    EXPECT_EQ(QJL_SndBGMStack_GetDepth(), 1);
    EXPECT_EQ(QVS_SndPlayerGetSeqNo(QJL_SndBGMGetHandle()), kFanfare);
    EXPECT_EQ(field->player, music) << "the field's music stays loaded below";
    EXPECT_EQ(music->pauseFlag, 1);
    for (int n = 0; n < kFrames; n++) Tick(n % 2 ? 0u : KEY_A);
    ASSERT_NE(Tutor(), nullptr);
    EXPECT_EQ(Tutor()->step, (u32)MOVE_TUTOR_SEQ_MESSAGE) << "the text waits for the fanfare";
    EXPECT_EQ(VoskParty_GetParam(p, 54 + slot, nullptr), before);
    EndFanfare();
    holdFanfare_ = false;
    ASSERT_TRUE(Returned());
    EXPECT_EQ(Var(), 0);
    EXPECT_NE(VoskParty_GetParam(p, 54 + slot, nullptr), before);
    EXPECT_EQ(QJL_SndBGMStack_GetDepth(), 0);
    EXPECT_EQ(QJL_SndBGMGetHandle(), field);
    EXPECT_EQ(field->player, music);
    EXPECT_EQ(QVS_SndPlayerGetSeqNo(field), kFieldMusic);
    EXPECT_EQ(music->pauseFlag, 0) << "the field's music plays on";
    EXPECT_FALSE(QJL_SndIsPlaying(kFanfare));
    EndRun();
    QJL_SndBGMStopImmediate();
  }
}

// The questions' loops with four moves: a cancelled summary asks whether to
// stop; no goes back to the forget-a-move question (not the list), no there
// asks again; no to forgetting the picked move reopens the summary at once;
// yes to stopping leaves the creature as it was and the script hears 1.
TEST_F(MoveTutor, TheStopTeachingLoopLeavesTheCreatureUnchanged) {
  PartyVsk *p = Creature({1, 2, 3, 4});
  gAnswers = {-1, 1, -1};
  Command();
  ASSERT_TRUE(At(MOVE_TUTOR_SEQ_SELECT));
  Press(KEY_A);
  Answer(true, 2);    // forget a move? yes: the summary, cancelled
  Answer(false, 3);   // stop teaching? no
  Answer(false, 2);   // forget a move? no
  Answer(false, 3);   // stop teaching? no
  Answer(true, 2);    // the summary again: slot 1
  Answer(false, 4);   // forget move 2? no: straight back to the summary, cancelled
  Answer(true, 3);    // stop teaching? yes
  EXPECT_EQ(gSummaries.size(), 3u);
  ASSERT_TRUE(Returned());
  EXPECT_EQ(Var(), 1);
  EXPECT_EQ(Moves(p, 54), (V{1, 2, 3, 4}));
  EXPECT_EQ(Moves(p, 62), (V{3, 3, 3, 3}));
}

// Leaving the list by B asks the give-up question: no returns to the list,
// yes ends with the creature unchanged and 1 for the script.
TEST_F(MoveTutor, GivingUpFromTheListAnswersOne) {
  PartyVsk *p = Creature({1, 2, 3});
  Command();
  ASSERT_TRUE(At(MOVE_TUTOR_SEQ_SELECT));
  Press(KEY_B);
  Answer(false, 1);
  ASSERT_TRUE(At(MOVE_TUTOR_SEQ_SELECT));
  Press(KEY_B);
  Answer(true, 1);
  ASSERT_TRUE(Returned());
  EXPECT_EQ(Var(), 1);
  EXPECT_EQ(Moves(p, 54), (V{1, 2, 3, 0}));
}

// An empty party slot starts nothing: the script hears that nothing was
// learned.
TEST_F(MoveTutor, AnEmptyPartySlotAnswersGaveUp) {
  Creature({1});
  Command(3);
  EXPECT_EQ(Var(), 1);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), parent_);
}

// A caller's own list, queued on the game system; the tutor runs until it
// ends. The data stays the caller's.
class TutorList : public MoveTutor {
 protected:
  MoveReminderProcessData *Start(PartyVsk *c, std::vector<u16> moves, u16 length) {
    list_ = moves;
    data_ = {};
    data_.creature = c;
    data_.gameSystem = &sys_;
    data_.moves = list_.data();
    data_.movesLength = length;
    data_.msgSet = 1;
    GSYS_QueueProc(&sys_, -1, &MoveTutorProcFunctions, &data_);
    return &data_;
  }
  std::vector<u16> list_;
  MoveReminderProcessData data_{};
};

// The scroll and the cursor row live in the caller's data and come back
// after the summary screen, the cursor mover on the same row.
TEST_F(TutorList, TheCursorAndScrollSurviveTheSummaryScreen) {
  PartyVsk *p = Creature({1, 2, 3, 4});
  MoveReminderProcessData *d = Start(p, {5, 6, 7, 8, 9, 10, 11, 0xFFFF}, 8);
  ASSERT_TRUE(At(MOVE_TUTOR_SEQ_SELECT));
  EXPECT_EQ(Tutor()->moveCount, 7u);
  for (int i = 0; i < 5; i++) Press(KEY_DOWN);
  EXPECT_EQ(d->cursorRow, 3u);
  EXPECT_EQ(d->scroll, 2u);
  Press(KEY_A);
  Answer(true, 2);  // to the summary, cancelled
  ASSERT_TRUE(At(MOVE_TUTOR_SEQ_YESNO));
  EXPECT_EQ(gSummaries.at(0).learnMove, 10u) << "the move on row 3 of the scrolled list";
  EXPECT_EQ(d->cursorRow, 3u);
  EXPECT_EQ(d->scroll, 2u);
  EXPECT_EQ(CursorMove_GetPos(Tutor()->cursorMove), 3u);
  Answer(false, 3);
  Answer(false, 2);  // forget a move? no
  Answer(true, 3);   // stop teaching
  ASSERT_TRUE(Ended());
  EXPECT_EQ(d->cancelled, 1);
}

// Four rows or fewer never scroll: the links past the ends keep the cursor
// on the list, and an empty row chooses nothing.
TEST_F(TutorList, AShortListNeverScrolls) {
  for (u16 n : {3, 4}) {
    GameData_GetParty(gd_)->count = 0;
    PartyVsk *p = Creature({1, 2, 3});
    std::vector<u16> moves = {4, 5, 6, 7};
    moves.resize(n);
    moves.push_back(0xFFFF);
    MoveReminderProcessData *d = Start(p, moves, (u16)moves.size());
    ASSERT_TRUE(At(MOVE_TUTOR_SEQ_SELECT)) << n;
    Press(KEY_UP);
    EXPECT_EQ(CursorMove_GetPos(Tutor()->cursorMove), 0u) << n;
    for (int i = 0; i < 6; i++) Press(KEY_DOWN);
    EXPECT_EQ(CursorMove_GetPos(Tutor()->cursorMove), 3u) << n;
    EXPECT_EQ(d->cursorRow, 3u) << n;
    EXPECT_EQ(d->scroll, 0u) << n;
    m2test::gSounds.clear();
    Press(KEY_A);
    Tick();
    if (n == 3) {
      EXPECT_EQ(Tutor()->step, (u32)MOVE_TUTOR_SEQ_SELECT) << "the empty row";
      EXPECT_TRUE(m2test::gSounds.empty());
      Press(KEY_B);
    } else {
      EXPECT_NE(Tutor()->step, (u32)MOVE_TUTOR_SEQ_SELECT);
    }
    if (n == 4) {
      Answer(false, 0);
      ASSERT_TRUE(At(MOVE_TUTOR_SEQ_SELECT));
      Press(KEY_B);
    }
    Answer(true, 1);
    ASSERT_TRUE(Ended()) << n;
  }
}

// The count runs in 16 bits and stops at the caller's length: a list of 256
// entries, and one of 300 without its end mark, scroll to their last rows.
TEST_F(TutorList, ListsPast255EntriesAreCountedToTheCallersLength) {
  struct Case {
    u32 entries;
    bool endMark;
    u32 count;
  } cases[] = {{256, true, 256}, {300, false, 300}};
  for (const Case &c : cases) {
    GameData_GetParty(gd_)->count = 0;
    PartyVsk *p = Creature({1, 2, 3});
    std::vector<u16> moves;
    for (u32 i = 0; i < c.entries; i++) moves.push_back((u16)(4 + i % 4));
    if (c.endMark) moves.push_back(0xFFFF), moves.push_back(5);
    MoveReminderProcessData *d = Start(p, moves, (u16)(c.endMark ? moves.size() : c.entries));
    ASSERT_TRUE(At(MOVE_TUTOR_SEQ_SELECT)) << c.entries;
    EXPECT_EQ(Tutor()->moveCount, c.count);
    for (u32 i = 0; i < c.count + 4; i++) Press(KEY_DOWN);
    EXPECT_EQ(d->scroll, c.count - 4) << c.entries;
    EXPECT_EQ(d->cursorRow, 3u) << c.entries;
    Press(KEY_B);
    Answer(true, 1);
    ASSERT_TRUE(Ended()) << c.entries;
  }
}

}  // namespace move_tutor_test
