// The save report over the running field: the question, yes or no, the
// write into both copies of the card, a card that refuses the write, and
// the written game continued where it was saved.
#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "card/card_backup.h"
#include "core/keys.h"
#include "m1/field_actor.h"
#include "m1/field_player.h"
#include "m1/field_player_core.h"
#include "m1/field_save.h"
#include "m1/field_subscreen.h"
#include "m1/fieldmap.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/font.h"
#include "m1/key.h"
#include "m1/player_info.h"
#include "m1/record.h"
#include "m1/save_control.h"
#include "m1/save_data.h"
#include "m1/wordset.h"

using namespace QZ_NS;

namespace m1_print_stream_test {
extern std::vector<u32> g_sounds;
}  // namespace m1_print_stream_test

namespace m1_field_save_run_test {
// Each text the save report put in a word, up to its end mark (64 at most).
bool gWatchWords = false;
std::vector<std::vector<u16>> gWordsCopied;
}  // namespace m1_field_save_run_test

extern "C" void __real__ZN3kmv14copyVarForTextEPNS_11QJL_WordSetEjPKt(QJL_WordSet *, u32, const u16 *);
extern "C" void __wrap__ZN3kmv14copyVarForTextEPNS_11QJL_WordSetEjPKt(QJL_WordSet *set, u32 slot, const u16 *raw) {
  using namespace m1_field_save_run_test;
  if (gWatchWords && raw) {
    std::vector<u16> text;
    for (u32 i = 0; i < 64 && raw[i] != CHAR_EOM; i++) text.push_back(raw[i]);
    gWordsCopied.push_back(text);
  }
  __real__ZN3kmv14copyVarForTextEPNS_11QJL_WordSetEjPKt(set, slot, raw);
}

namespace m1_field_save_run_test {

romfix::Bytes Card() {
  std::ifstream f("save.bin", std::ios::binary);
  return romfix::Bytes(std::istreambuf_iterator<char>(f), {});
}
// One copy of the game as the card holds it at `at` (empty past its end).
romfix::Bytes CopyAt(const romfix::Bytes &card, u32 at) {
  const size_t used = romfix::SaveUsed(m1test::GameSaveSizes());
  if (card.size() < at + used) return {};
  return romfix::Bytes(card.begin() + at, card.begin() + at + used);
}

// What one run of the report showed.
struct Seen {
  std::vector<s32> states;     // each state the event stood at, once per change
  std::vector<u32> messages;   // each message put in the window, once per change
  std::vector<u32> lower;      // the lower screen's id after each frame, once per change (first the field's own)
  bool ended = false;
  u32 result = 0xFF;
  s32 gx = -1, gz = -1;        // the player's tile when the save began
  std::vector<u16> codes;      // the player's look while the report ran, once per change
  std::vector<u32> forms;      // his extra state while the report ran, once per change
  std::vector<u16> name;       // the player's name field, up to its end mark
};

template <typename T>
void Note(std::vector<T> &v, T x) {
  if (v.empty() || v.back() != x) v.push_back(x);
}

EventSaveWork *SaveWork(GSYS *gsys) {
  for (GameEvent *e = GSYS_GetNowEvent(gsys); e; e = GameEvent_GetReturnEvent(e))
    if (e->callback == EventSave_Callback) return (EventSaveWork *)GameEvent_GetData(e);
  return nullptr;
}

// The soft-reset keys, held from the fifth frame after they are loaded.
constexpr const char *kResetKeys = "l*f30@f5,r*f30@f5,start*f30@f5,select*f30@f5";

bool gRefuseWrites = false;
FILE *OpenSave(const char *path, const char *mode) {
  if (gRefuseWrites && std::string(mode).find('+') != std::string::npos) return nullptr;
  return std::fopen(path, mode);
}

class SaveRun : public m1test::FieldRunTest {
 protected:
  void SetUp() override {
    FieldRunTest::SetUp();
    m1_print_stream_test::g_sounds.clear();
    gRefuseWrites = false;
    saved_ = CARDi_PortOpenSave;
    CARDi_PortOpenSave = OpenSave;
  }
  void TearDown() override {
    CARDi_PortOpenSave = saved_;
    gRefuseWrites = false;
    FieldRunTest::TearDown();
  }
  // Continues the kit's game, walks `walk` frames with `dir` held, then
  // starts the report over the field and answers it with `answer` (A for
  // yes, B for no) and A for every message, pressed on alternate frames.
  // From state `refuseAt` on, the card refuses every write.
  static Seen Run(u32 dir, int walk, u32 answer, s32 refuseAt = -1,
                  const std::vector<romfix::Bytes> &save = m1test::SavedGame()) {
    Seen s;
    u32 result = 0xFF;
    int begun = -1;
    RunMainFrames(
        save, [](Field *) {},
        [&](Field *field, int n) {
          GSYS *gsys = Field_GetGameSystem(field);
          if (begun < 0 && n >= walk + 8 && !GSYS_GetNowEvent(gsys)) {
            FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
            s.gx = GetGPosX(a), s.gz = GetGPosZ(a);
            GSYS_SetNowEvent(gsys, EventSave_Create(gsys, field, Field_GetHeapID(field), Field_GetMsgBGSys(field),
                                                    &result));
            begun = n;
          }
        },
        [&](Field *field, int) {
          GSYS *gsys = Field_GetGameSystem(field);
          if (EventSaveWork *w = SaveWork(gsys)) {
            Note(s.states, w->state);
            if (refuseAt >= 0 && w->state >= refuseAt) gRefuseWrites = true;
            if (w->report) Note(s.messages, w->report->shownMessage);
            if (s.name.empty()) {
              auto *info = (PlayerInfo *)GetGameDataPlayerInfo(GSYS_GetGameData(gsys));
              for (u32 i = 0; i < PLAYER_NAME_CHARS && info->name[i] != CHAR_EOM; i++) s.name.push_back(info->name[i]);
            }
            FieldPlayer *player = Field_GetPlayer(field);
            Note(s.codes, FldAct_GetObjCode(FieldPlayer_GetActor(player)));
            Note(s.forms, FieldPlayer_GetExState(player));
          } else if (begun >= 0 && !s.ended) {
            s.ended = true;
          }
          Note(s.lower, FieldSubscreen_GetScreenID(Field_GetSubscreen(field)));
        },
        walk + 700,
        [&](int n) -> u32 {
          if (begun < 0) return n < walk ? dir : 0u;
          if ((n - begun) % 2 || s.states.empty()) return 0u;
          const s32 at = s.states.back();
          if (at == 4) return answer;
          return at == 15 || at == 16 ? (u32)KEY_A : 0u;
        });
    s.result = result;
    return s;
  }
  FILE *(*saved_)(const char *, const char *) = nullptr;
};

bool Played(u32 sound) {
  const auto &v = m1_print_stream_test::g_sounds;
  return std::find(v.begin(), v.end(), sound) != v.end();
}
bool Has(const std::vector<s32> &v, s32 x) { return std::find(v.begin(), v.end(), x) != v.end(); }

// Yes writes both copies of the card, plays the jingle and answers 1; the
// lower screen goes to the report panel and back to the field.
TEST_F(SaveRun, YesWritesBothCopiesAndReturnsTheLowerScreenToTheField) {
  const Seen s = Run(0, 0, KEY_A);
  ASSERT_TRUE(s.ended) << "states seen: " << s.states.size();
  EXPECT_EQ(s.result, 1u);
  EXPECT_TRUE(Has(s.states, 9) && Has(s.states, 10) && Has(s.states, 16)) << "written, then the closing wait";
  EXPECT_FALSE(Has(s.states, 13));
  EXPECT_TRUE(Played(SE_REPORT_SAVED));
  ASSERT_FALSE(s.messages.empty());
  EXPECT_EQ(s.messages.front(), REPORT_MSG_NONE);
  EXPECT_TRUE(std::find(s.messages.begin(), s.messages.end(), REPORT_MSG_SAVED) != s.messages.end());
  ASSERT_FALSE(s.lower.empty());
  EXPECT_TRUE(std::find(s.lower.begin(), s.lower.end(), 7u) != s.lower.end()) << "the report panel";
  EXPECT_EQ(s.lower.back(), s.lower.front()) << "the field's own lower screen";
  const romfix::Bytes card = Card();
  for (u32 at : {m1kit::kGameSaveCopy1, m1kit::kGameSaveCopy2})
    EXPECT_EQ(romfix::CheckSaveCopy(CopyAt(card, at), m1test::GameSaveSizes(), m1kit::kGameSaveMagic), "")
        << "copy at " << at;
}

// The kit save's name fills all 8 characters with no end mark: the saved
// message's name is those 8 and nothing of the fields stored after them.
TEST_F(SaveRun, ANameFillingItsFieldEndsAtItsEighthCharacterInTheSavedMessage) {
  gWordsCopied.clear();
  gWatchWords = true;
  const Seen s = Run(0, 0, KEY_A);
  gWatchWords = false;
  ASSERT_TRUE(s.ended);
  ASSERT_EQ(s.name.size(), (size_t)PLAYER_NAME_CHARS) << "the kit's name has no end mark";
  EXPECT_EQ(gWordsCopied, std::vector<std::vector<u16>>{s.name});
}

// No writes nothing, answers 0 and puts the menu back on the lower screen.
TEST_F(SaveRun, NoWritesNothingAndReturnsToTheMenu) {
  m1test::WriteSavedGame(m1test::SavedGame());
  const romfix::Bytes before = Card();
  const Seen s = Run(0, 0, KEY_B);
  ASSERT_TRUE(s.ended);
  EXPECT_EQ(s.result, 0u);
  EXPECT_FALSE(Has(s.states, 5));
  EXPECT_TRUE(Has(s.states, 17) && Has(s.states, 18));
  EXPECT_FALSE(Played(SE_REPORT_SAVED));
  ASSERT_FALSE(s.lower.empty());
  EXPECT_EQ(s.lower.back(), 1u) << "the menu";
  EXPECT_TRUE(Card() == before);
}

// A card that refuses the write: the bar and the pose stop, message 7 waits
// for A, there is no jingle, nothing of the card changes, and the report
// still answers 1. The card's save-error screen is back for later writes.
TEST_F(SaveRun, ARefusedWriteShowsTheFailureMessageWithoutTheJingle) {
  m1test::WriteSavedGame(m1test::SavedGame());
  const romfix::Bytes before = Card();
  const Seen s = Run(0, 0, KEY_A, /*refuseAt=*/8);
  ASSERT_TRUE(s.ended) << "states seen: " << s.states.size();
  EXPECT_EQ(s.result, 1u);
  EXPECT_TRUE(Has(s.states, 9) && Has(s.states, 13) && Has(s.states, 15)) << "failed, then waited for a key";
  EXPECT_FALSE(Has(s.states, 10) || Has(s.states, 16));
  EXPECT_TRUE(std::find(s.messages.begin(), s.messages.end(), (u32)REPORT_MSG_FAILED) != s.messages.end());
  EXPECT_FALSE(Played(SE_REPORT_SAVED));
  EXPECT_EQ(s.lower.back(), s.lower.front()) << "the field's own lower screen";
  EXPECT_TRUE(Card() == before);
  // Another caller's failed write still ends in the save-error screen.
  m1test::ResetCaught reset;
  PORT_KeysLoad(kResetKeys);
  static const u8 word[4] = {1, 2, 3, 4};
  EXPECT_THROW(BackupSystem_WriteWait(0, word, sizeof word), m1test::Terminated);
  EXPECT_EQ(m1test::ResetCaught::Seen(), "0 QJL_HIDDoSoftReset");
}

// On the water the save runs as on land but without the pose: on land the
// player takes his save look and back; surfing he keeps his look and his
// surf all through, and the game is written as ever.
TEST_F(SaveRun, OnTheWaterTheSaveRunsWithoutThePose) {
  struct Case {
    const char *what;
    u32 x;
    u8 form;
    bool posed;
  };
  const Case cases[] = {{"on land", 8, 0, true}, {"surfing", 7, PLAYER_EXSTATE_SURF, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    romfix::Bytes &player = save[28];
    m1test::SavePut32(player, m1test::kSavedPlayerMirror + 4, (c.x << 16) + 0x8000);
    player[m1test::kSavedPlayerMirror + 27] = c.form;
    const Seen s = Run(0, 0, KEY_A, -1, save);
    ASSERT_TRUE(s.ended) << "states seen: " << s.states.size();
    EXPECT_EQ(s.gx, (s32)c.x);
    EXPECT_EQ(s.result, 1u);
    EXPECT_TRUE(Has(s.states, 9) && Has(s.states, 10) && Has(s.states, 16)) << "written, then the closing wait";
    EXPECT_TRUE(Played(SE_REPORT_SAVED));
    EXPECT_EQ(s.forms, std::vector<u32>{c.form});
    ASSERT_FALSE(s.codes.empty());
    EXPECT_EQ(s.codes.size() > 1, c.posed) << "looks: " << s.codes.size();
    EXPECT_EQ(s.codes.back(), s.codes.front()) << "his own look at the end";
    const romfix::Bytes card = Card();
    for (u32 at : {m1kit::kGameSaveCopy1, m1kit::kGameSaveCopy2})
      EXPECT_EQ(romfix::CheckSaveCopy(CopyAt(card, at), m1test::GameSaveSizes(), m1kit::kGameSaveMagic), "")
          << "copy at " << at;
    RestoreMachine();
  }
}

// The written game, continued after a machine restore, puts the player on
// the tile where the save began (right of the kit's start).
TEST_F(SaveRun, TheWrittenGameContinuesOnTheSavedTile) {
  const Seen s = Run(KEY_RIGHT, 12, KEY_A);
  ASSERT_TRUE(s.ended);
  ASSERT_EQ(s.result, 1u);
  ASSERT_NE(s.gx, 8) << "the walk moved the player";
  const romfix::Bytes card = Card();
  RestoreMachine();
  {
    m1test::ResetCaught reset;
    std::ofstream("save.bin", std::ios::binary).write((const char *)card.data(), (std::streamsize)card.size());
    ContinueTheCard();
    s32 gx = -1, gz = -1;
    for (int tick = 0; tick < 1200 && gx < 0; tick++) {
      QJLAppMainLoopPass();
      GSYS *gsys = PortTest_EntryGameSystem;
      Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
      if (field && Field_CheckMapLoadFinished(field) && Field_GetPlayer(field)) {
        FldActor *a = FieldPlayer_GetActor(Field_GetPlayer(field));
        gx = GetGPosX(a), gz = GetGPosZ(a);
      }
    }
    EXPECT_EQ(gx, s.gx);
    EXPECT_EQ(gz, s.gz);
  }
}

}  // namespace m1_field_save_run_test
