// The field menu in the running game: X opens it over the continued field,
// A on a button runs its application through the application call (the
// field closed and reopened once), and the verdict shows the menu again or
// closes it; the save button runs the save report.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "card/card_backup.h"
#include "m1/chatter_save.h"
#include "m1/field_fishing.h"
#include "m1/field_menu.h"
#include "m1/field_move.h"
#include "m1/field_proc_link.h"
#include "m1/field_save.h"
#include "m1/field_subscreen.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/key.h"
#include "m1/snd.h"
#include "m1/snd_mic.h"
#include "m1/ui.h"
#include "m1/vosk_voice.h"
#include "mic/mic.h"
#include "testsupport/wait.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;
}  // namespace m1_print_stream_test

namespace m1_field_menu_run_test {

constexpr u32 kClosed = 0xFFFF;

EventSaveWork *SaveWork(GSYS *gsys) {
  for (GameEvent *e = gsys ? GSYS_GetNowEvent(gsys) : nullptr; e; e = GameEvent_GetReturnEvent(e))
    if (e->callback == EventSave_Callback) return (EventSaveWork *)GameEvent_GetData(e);
  return nullptr;
}

bool InChain(GSYS *gsys, GameEventFunc f) { return m1test::InEventChain(gsys, f); }

// What the frames showed, each noted once per change.
struct Seen {
  std::vector<u32> lower;       // the lower screen's id (first the field's own), kClosed without a field
  std::vector<int> fields;      // 1 while a field is up, 0 while it is closed
  std::vector<int> menu;        // 1 while the menu's event runs
  bool saved = false;           // the save report ran
};
template <typename T>
void Note(std::vector<T> &v, T x) {
  if (v.empty() || v.back() != x) v.push_back(x);
}
int Count(const std::vector<int> &v, int x) { return (int)std::count(v.begin(), v.end(), x); }

bool gRefuseWrites = false;
FILE *RefusingOpen(const char *path, const char *mode) {
  if (gRefuseWrites && std::strchr(mode, '+')) return nullptr;
  return std::fopen(path, mode);
}

class MenuRun : public m1test::FieldRunTest {
  friend struct MenuRunAccess;

 protected:
  void SetUp() override {
    FieldRunTest::SetUp();
    gRefuseWrites = false;
    savedOpen_ = CARDi_PortOpenSave;
    CARDi_PortOpenSave = RefusingOpen;
  }
  void TearDown() override {
    CARDi_PortOpenSave = savedOpen_;
    gRefuseWrites = false;
    PortFieldMenu_button = 0;
    PortFieldApp_answers[FIELD_APP_BAG] = 1;
    FieldRunTest::TearDown();
  }
  // Continues the kit's game; keys(n, seen) is pressed on the n-th tick
  // after the field first ran without an event.
  static Seen Run(const std::function<u32(int, const Seen &)> &keys, int ticks,
                  const std::vector<romfix::Bytes> &save = m1test::SavedGame()) {
    Seen s;
    m1test::ResetCaught reset;
    ContinueTheSave(save);
    int n = -1;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    for (int tick = 0; tick < 2400 && n < ticks; tick++) {
      GSYS *gsys = PortTest_EntryGameSystem;
      Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
      if (n < 0 && field && Field_CheckMapLoadFinished(field) && !GSYS_GetNowEvent(gsys) && tick > 260) n = 0;
      PressKeys(n >= 0 ? keys(n, s) : 0u);
      QJLAppMainLoopPass();
      if (n < 0) continue;
      // The save waits for the music's loader thread, which a loaded machine
      // can hold up for any number of frames: those frames don't count.
      if (QJL_SndIsLoadThreadRunning() && InChain(gsys, EventSave_Callback) &&
          std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        tick--;
        continue;
      }
      n++;
      field = (Field *)GSYS_GetField(gsys);
      // A field still coming up has no lower screen yet.
      if (field && !Field_GetSubscreen(field)) field = nullptr;
      Note(s.fields, field ? 1 : 0);
      Note(s.menu, InChain(gsys, EventFieldMenu_Callback) ? 1 : 0);
      s.saved |= InChain(gsys, EventSave_Callback);
      Note(s.lower, field ? FieldSubscreen_GetScreenID(Field_GetSubscreen(field)) : kClosed);
    }
    return s;
  }
  // X, then A on the menu once it shows, then `after` while the menu runs.
  static u32 Press(int n, const Seen &s, u32 after) {
    if (n == 2) return KEY_X;
    if (n % 2 || s.menu.empty() || s.menu.back() != 1 || s.lower.empty() || s.lower.back() != 1) return 0u;
    // The first A chooses the button; once the field has come back the menu takes `after`.
    return s.fields.size() == 1 ? (u32)KEY_A : after;
  }
  // X, A on the save button, then A for the report's yes and its messages.
  static u32 PressSave(int n, const Seen &seen) {
    if (n == 2) return KEY_X;
    if (n % 2 || seen.menu.empty() || seen.menu.back() != 1 || seen.lower.empty()) return 0u;
    return seen.lower.back() == 1 || seen.saved ? (u32)KEY_A : 0u;
  }
  static romfix::Bytes Card() {
    std::ifstream f("save.bin", std::ios::binary);
    return romfix::Bytes((std::istreambuf_iterator<char>(f)), {});
  }
  FILE *(*savedOpen_)(const char *, const char *) = nullptr;
};

struct MenuRunAccess {
  static u32 Press(int n, const Seen &s, u32 after) { return MenuRun::Press(n, s, after); }
  static Seen Run(const std::function<u32(int, const Seen &)> &keys, int ticks, const std::vector<romfix::Bytes> &save) {
    return MenuRun::Run(keys, ticks, save);
  }
};

// The bag's button: the field closes once for the bag and comes back, the
// bag answers back and the menu shows again; B then closes the menu and the
// lower screen returns to the field's own.
TEST_F(MenuRun, TheBagRunsAndTheMenuReturnsThenBClosesIt) {
  PortFieldMenu_button = 2;
  const Seen s = Run([](int n, const Seen &seen) { return Press(n, seen, KEY_B); }, 500);
  ASSERT_FALSE(s.lower.empty());
  EXPECT_EQ(Count(s.fields, 0), 1) << "closed once for the bag";
  EXPECT_EQ(s.fields.back(), 1);
  EXPECT_EQ(Count(s.menu, 1), 1) << "one menu event served both visits";
  EXPECT_EQ(s.menu.back(), 0) << "closed by B";
  const auto closed = std::find(s.lower.begin(), s.lower.end(), kClosed);
  ASSERT_NE(closed, s.lower.end());
  ASSERT_NE(closed + 1, s.lower.end());
  EXPECT_EQ(*(closed + 1), 1u) << "the field came back showing the menu";
  EXPECT_EQ(s.lower.back(), s.lower.front());
  EXPECT_FALSE(s.saved);
}

// A bag that closes the menu (answer 0) ends the menu with the field back.
TEST_F(MenuRun, ABagThatClosesTheMenuEndsIt) {
  PortFieldMenu_button = 2;
  PortFieldApp_answers[FIELD_APP_BAG] = 0;
  const Seen s = Run([](int n, const Seen &seen) { return Press(n, seen, 0u); }, 400);
  EXPECT_EQ(Count(s.fields, 0), 1);
  EXPECT_EQ(s.menu.back(), 0);
  EXPECT_EQ(std::count(s.lower.begin(), s.lower.end(), 1u), 1) << "shown once";
  EXPECT_EQ(s.lower.back(), s.lower.front());
}

// The save button runs the report over the field (never closing it); yes
// writes both copies and the menu ends with the lower screen on the field.
TEST_F(MenuRun, TheSaveButtonWritesTheGameAndEndsTheMenu) {
  PortFieldMenu_button = 4;
  const Seen s = Run(PressSave, 700);
  ASSERT_TRUE(s.saved);
  EXPECT_EQ(Count(s.fields, 0), 0) << "the field stays up";
  EXPECT_EQ(s.menu.back(), 0);
  EXPECT_NE(std::find(s.lower.begin(), s.lower.end(), 7u), s.lower.end()) << "the report panel";
  EXPECT_EQ(s.lower.back(), s.lower.front());
  const romfix::Bytes card = Card();
  const size_t used = romfix::SaveUsed(m1test::GameSaveSizes());
  for (u32 at : {m1kit::kGameSaveCopy1, m1kit::kGameSaveCopy2}) {
    ASSERT_GE(card.size(), at + used);
    EXPECT_EQ(romfix::CheckSaveCopy(romfix::Bytes(card.begin() + at, card.begin() + at + used),
                                    m1test::GameSaveSizes(), m1kit::kGameSaveMagic),
              "")
        << "copy at " << at;
  }
}

// A card that refuses the save's writes: the report tells of the failure
// (message 7, no jingle), the card keeps the game it held, and the menu
// still ends with the field's lower screen.
TEST_F(MenuRun, ARefusedSaveShowsTheFailureAndEndsTheMenu) {
  PortFieldMenu_button = 4;
  m1test::WriteSavedGame(m1test::SavedGame());
  const romfix::Bytes before = Card();
  m1_print_stream_test::g_sounds.clear();
  bool failed = false;
  const Seen s = Run(
      [&](int n, const Seen &seen) {
        gRefuseWrites = seen.saved;
        if (EventSaveWork *w = SaveWork(PortTest_EntryGameSystem))
          failed |= w->report && w->report->shownMessage == REPORT_MSG_FAILED;
        return PressSave(n, seen);
      },
      700);
  ASSERT_TRUE(s.saved);
  EXPECT_TRUE(failed) << "message 7";
  const auto &sounds = m1_print_stream_test::g_sounds;
  EXPECT_EQ(std::find(sounds.begin(), sounds.end(), (u32)SE_REPORT_SAVED), sounds.end());
  EXPECT_EQ(s.menu.back(), 0);
  EXPECT_EQ(s.lower.back(), s.lower.front());
  EXPECT_TRUE(Card() == before);
}

// The talking bird's recording as the frames showed it, each noted once per change.
struct Recording {
  std::vector<s32> states;
  std::vector<u32> messages;
  int runs = 0;        // recording events seen
  bool running = false;
  s16 lowest = 0x7FFF, last = 0;  // the icon's height
  u32 waited = 0;
  bool ended = false;   // the event ended
  s32 cryLength = -1;   // the new cry's samples once it plays
};

TriarRecordWork *RecordWork(GSYS *gsys) {
  for (GameEvent *e = gsys ? GSYS_GetNowEvent(gsys) : nullptr; e; e = GameEvent_GetReturnEvent(e))
    if (e->callback == EventTriarRecord_Main) return (TriarRecordWork *)GameEvent_GetData(e);
  return nullptr;
}

TislouthChatter *Voice() {
  return getChatterBlockAddress(GameData_GetSaveControl(GSYS_GetGameData(PortTest_EntryGameSystem)));
}

// Runs the party list's chatter (the list answers field move 9) from the
// menu over `save`, once; `answer` takes the replace question; the
// microphone fills its buffer with 64s unless `feed` is off. The frames
// stop being watched once the new cry plays: the sound driver ends it in
// its own time.
Recording RunRecording(u32 answer, bool feed, const std::vector<romfix::Bytes> &save = m1test::SavedGame()) {
  PortFieldMenu_button = 0;
  PortFieldApp_answers[FIELD_APP_VOSKLIST] = 11 + FIELD_MOVE_CHATTER;
  Recording r;
  std::vector<s8> samples(SND_MIC_SAMPLES, 64);
  MenuRunAccess::Run(
      [&](int n, const Seen &seen) -> u32 {
        GSYS *gsys = PortTest_EntryGameSystem;
        if (r.cryLength >= 0) return 0u;
        if (TriarRecordWork *w = RecordWork(gsys)) {
          r.runs += r.running ? 0 : 1;
          r.running = true;
          Note(r.states, w->state);
          if (w->shownMessage != TRIAR_MSG_NONE) Note(r.messages, w->shownMessage);
          if (w->state >= 2) r.lowest = std::min(r.lowest, w->iconY), r.last = w->iconY;
          r.waited = w->waited;
          if (w->state == 7 && feed) SIM_MicFeedForTest(samples.data(), (u32)samples.size());
          if (w->state == 11) r.cryLength = VoskVoice_GetSampleCount(w->cry);
          if (n % 2) return 0u;
          return w->state == 3 ? answer : (u32)KEY_A;
        }
        if (r.running) r.ended = true;
        r.running = false;
        if (n % 2 || r.runs > 0) return 0u;
        if (!seen.menu.empty() && seen.menu.back() == 1) return !seen.lower.empty() && seen.lower.back() == 1 ? KEY_A : 0u;
        return GSYS_GetNowEvent(gsys) ? 0u : (u32)KEY_X;
      },
      1500, save);
  return r;
}

bool Has(const std::vector<s32> &v, s32 x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Without a recording nothing is asked: the voice the microphone heard
// is stored, the icon hops up 6 pixels and back, and the new cry plays it
// (one second of it); sleep and the microphone are released before.
TEST_F(MenuRun, ThePartyListsChatterRecordsTheVoiceItHeardAndPlaysIt) {
  const Recording r = RunRecording(KEY_A, true);
  ASSERT_EQ(r.runs, 1);
  const std::vector<u32> shown = {TRIAR_MSG_PROMPT, TRIAR_MSG_RECORDING, TRIAR_MSG_DONE};
  EXPECT_EQ(r.messages, shown);
  EXPECT_FALSE(Has(r.states, 2) || Has(r.states, 3)) << "no question";
  EXPECT_TRUE(Has(r.states, 7) && Has(r.states, 8) && Has(r.states, 11));
  EXPECT_EQ(r.lowest, 72 - 6) << "up 3, 2, 1, 0";
  EXPECT_EQ(r.last, 72);
  EXPECT_EQ(r.cryLength, (s32)CHATTER_PLAY_SAMPLES) << "the recorded voice";
  const TislouthChatter *voice = Voice();
  ASSERT_TRUE(doesTislouthExist(voice));
  EXPECT_EQ(voice->voice[0], 0xCC) << "64 in both kept samples";
  EXPECT_EQ(voice->voice[CHATTER_PACKED_SIZE - 1], 0xCC);
  EXPECT_FALSE(GCTX_HIDIsSleepBlocked(8));
  EXPECT_EQ(SndMic_GetCurrent(), nullptr) << "the microphone is off";
}

// A saved recording: the question comes first, and no ends the event with
// the old voice as it was and the microphone never on.
TEST_F(MenuRun, NoToReplacingTheSavedVoiceKeepsIt) {
  std::vector<romfix::Bytes> save = m1test::SavedGame();
  ASSERT_GE(save[36].size(), sizeof(TislouthChatter));
  save[36][0] = 1;  // present
  for (u32 i = 0; i < CHATTER_PACKED_SIZE; i++) save[36][4 + i] = 0x5A;
  const Recording r = RunRecording(KEY_B, true, save);
  ASSERT_EQ(r.runs, 1);
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.messages, std::vector<u32>{TRIAR_MSG_REPLACE});
  EXPECT_TRUE(Has(r.states, 3) && Has(r.states, 13));
  EXPECT_FALSE(Has(r.states, 4));
  const TislouthChatter *voice = Voice();
  ASSERT_TRUE(doesTislouthExist(voice));
  EXPECT_EQ(voice->voice[0], 0x5A);
  EXPECT_EQ(voice->voice[CHATTER_PACKED_SIZE - 1], 0x5A);
}

// A microphone that never fills its buffer: the wait is given up, message
// 3 shows, and there is still no recording.
TEST_F(MenuRun, AMicrophoneThatNeverFillsEndsWithoutARecording) {
  const Recording r = RunRecording(KEY_A, false);
  ASSERT_EQ(r.runs, 1);
  EXPECT_TRUE(r.ended);
  EXPECT_TRUE(Has(r.states, 7) && Has(r.states, 12));
  EXPECT_FALSE(Has(r.states, 8));
  EXPECT_EQ(r.waited, (u32)TRIAR_RECORD_WAIT_MAX);
  ASSERT_FALSE(r.messages.empty());
  EXPECT_EQ(r.messages.back(), (u32)TRIAR_MSG_CANT_START);
  EXPECT_FALSE(doesTislouthExist(Voice()));
  EXPECT_FALSE(GCTX_HIDIsSleepBlocked(8));
  EXPECT_EQ(SndMic_GetCurrent(), nullptr);
}

// The link rooms' variant of the menu, over zone A (not zone 150 or 151):
// the bag runs and the menu shows again; B closes it and the lower screen
// goes to the link room's (2), not back to the field's own.
TEST_F(MenuRun, TheLinkRoomMenuClosesOntoTheLinkRoomScreen) {
  PortFieldMenu_button = 2;
  bool opened = false;
  const Seen s = MenuRunAccess::Run(
      [&](int n, const Seen &seen) -> u32 {
        GSYS *gsys = PortTest_EntryGameSystem;
        if (n == 2) {
          Field *field = (Field *)GSYS_GetField(gsys);
          GSYS_SetNowEvent(gsys, EventFieldMenu_CreateUnionRoom(gsys, field, Field_GetHeapID(field)));
          opened = true;
          return 0u;
        }
        return MenuRunAccess::Press(n, seen, KEY_B);
      },
      500, m1test::SavedGame());
  ASSERT_TRUE(opened);
  ASSERT_FALSE(s.lower.empty());
  EXPECT_EQ(Count(s.fields, 0), 1) << "closed once for the bag";
  EXPECT_EQ(Count(s.menu, 1), 1);
  EXPECT_EQ(s.menu.back(), 0) << "closed by B";
  EXPECT_NE(s.lower.front(), 2u);
  EXPECT_EQ(s.lower.back(), 2u) << "the link room's lower screen";
}

}  // namespace m1_field_menu_run_test
