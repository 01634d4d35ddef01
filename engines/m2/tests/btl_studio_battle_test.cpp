// Film battles through the battle process on the kit's film: the shooting
// plays the turn-1 scene with its choice screen and closes with the good
// ending, its choice, total and recording in the setup; the screening of
// that recording plays the ending scene's cut-in.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ended_battle_rig.h"
#include "kit_studio_rules.h"
#include "m2_test.h"
#include "btl_server_support.h"
#include "btl_view_log.h"
#include "romfix/romfix.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/b_scenario.h"
#include "m2/btlv_core.h"
#include "m2/btlv_effect.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/tcb.h"
#include "m2/vsk.h"

namespace QZ_NS {
extern const char *gBtlvCalls[256];
extern u32 gBtlvCallArgs[256][3];
extern u32 gBtlvCallCount;
} // namespace QZ_NS

namespace btlstudiobattle {

using namespace QZ_NS;

enum : u32 {
  STUDIO_MODE_SHIFT = 3,
  FILM = 1,
  MOVE_WEAK = 6,
  P_MOVE2 = 55,
  GRADE = 2,
  CUTIN_SOUND = 1500,  // the kit's cut-in script plays it
  EFFECT_CUTIN_OPEN = 670,
  FILM_SCENE_POINTS = 60,
  FILM_CHOICE_POINTS = 5,  // choice 0 of scene 0
  FILM_MULTIPLIER = 3,
  FILM_PLANNED_TURNS = 8,
};

class StudioBattle : public endedrig::EndedBattle {
 protected:
  void SetUp() override {
    EndedBattle::SetUp();
    for (const char *a : {"a/2/6/9", "a/2/7/4", "a/2/7/5"}) UseKitArchive(a);
  }
  // The kit's film in this mode: the player's creature outlasts the foe's
  // over a few turns; the foe's second slot holds the move the choice forces.
  BtlSetup *Film(u32 mode) {
    BtlSetup *s = SetupOf(BTL_KIND_TRAINER, {{1, 60, 60, MOVE_WEAK, 30, 6, 10, 20}},
                          {{29, 60, 60, MOVE_WEAK, 30, 1, 10, 5}});
    u32 second = MOVE_WEAK;
    VoskParty_SetParam(VoskParty_GetVsk(s->parties[1], 0), P_MOVE2, &second);
    BtlSetup_AllocRecBuffer(s, 0);
    s->miscBits = (u16)(mode << STUDIO_MODE_SHIFT);
    s->studioDataId = FILM;
    s->studioRating = GRADE;
    s->studioLevel = 0;
    return s;
  }
  static u32 EffectsStarted(u32 effect) {
    u32 n = 0;
    for (u32 i = 0; i < gBtlvCallCount && i < 256; i++)
      if (std::strcmp(gBtlvCalls[i], "BtlvEffect_Start") == 0 && gBtlvCallArgs[i][0] == effect) n++;
    return n;
  }
  // The film shot, then screened from its recording with its choices and ending.
  BtlSetup *ShootAndScreen() {
    BtlSetup *shot = Film(1);
    if (RunProcess(shot, m2test::kBattleFrames) >= m2test::kBattleFrames) return nullptr;
    BtlSetup *shown = Film(2);
    std::memcpy(shown->recBuffer, shot->recBuffer, shot->recLength);
    shown->recLength = shot->recLength;
    shown->recPlay = 1;
    std::memcpy(shown->studioChoices, shot->studioChoices, sizeof shown->studioChoices);
    shown->studioResult = shot->studioResult;
    gBtlvCallCount = 0;
    if (RunProcess(shown, m2test::kBattleFrames) >= m2test::kBattleFrames) return nullptr;
    return shown;
  }
};

TEST_F(StudioBattle, AShotFilmLeavesItsEndingChoiceAndTotalAndItsScreeningPlaysTheCutin) {
  BtlSetup *shot = Film(1);
  std::memset(shot->studioChoices, 9, sizeof shot->studioChoices);
  shot->studioResult = 7;
  m2test::gSounds.clear();
  m2test::Msgs().count = 0;
  ASSERT_LT(RunProcess(shot, m2test::kBattleFrames), m2test::kBattleFrames);
  // The first turn's movie message (base 13 or 14), the next turn's scene:
  // its lines, the picked choice's line and reply, then the message after a
  // choice worth points (base + 6).
  std::vector<u32> film;
  const m2test::MsgLog &log = m2test::Msgs();
  for (u32 i = 0; i < log.count && i < m2test::MsgLog::kSize; i++)
    if (log.entries[i][0] >> 16 == BTLV_STR_MOVIE || log.entries[i][0] >> 16 == BTLV_STR_MOVIE_SCRIPT)
      film.push_back(log.entries[i][0]);
  ASSERT_GE(film.size(), 7u);
  EXPECT_TRUE(film[0] == (BTLV_STR_MOVIE << 16 | 13) || film[0] == (BTLV_STR_MOVIE << 16 | 14)) << film[0];
  const std::vector<u32> scene(film.begin() + 1, film.begin() + 7);
  const u32 line = BTLV_STR_MOVIE_SCRIPT << 16;
  EXPECT_EQ(scene, (std::vector<u32>{line | 20, line | 22, line | 21, line | 30, line | 31, BTLV_STR_MOVIE << 16 | 6}));
  ASSERT_EQ(shot->result, BTL_RES_WIN) << "turns " << (u32)shot->resultStats[0] << " hp " << shot->hpPercent[0] << "/" << shot->hpPercent[1] << " sw " << (u32)shot->resultStats[1];
  // Scene 0 (turn 1) offered its choices: the screen's pick 0 is kept; the
  // scenes never played keep what the setup had.
  EXPECT_EQ(shot->studioChoices[0], 0);
  EXPECT_EQ(shot->studioChoices[1], 9);
  // The win's ending scene is the film's good one.
  EXPECT_EQ(shot->studioResult, 1u);
  const u32 turns = shot->resultStats[0];
  ASSERT_GE(turns, 2u) << "the scene at turn 1 needs a second turn";
  const s32 off = (s32)turns + 1 - (s32)FILM_PLANNED_TURNS;  // turn starts counted, and the last turn's
  const s32 turnPoints = std::max(0, 5 - std::abs(off));
  EXPECT_EQ(shot->studioScore,
            (FILM_SCENE_POINTS + FILM_CHOICE_POINTS + turnPoints) * (s32)FILM_MULTIPLIER * (s32)GRADE)
      << turns << " turns";
  EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), (u16)CUTIN_SOUND), 0)
      << "a shooting has no cut-in";

  // The screening replays the recording with the choices and ending shot.
  BtlSetup *shown = Film(2);
  std::memcpy(shown->recBuffer, shot->recBuffer, shot->recLength);
  shown->recLength = shot->recLength;
  shown->recPlay = 1;
  std::memcpy(shown->studioChoices, shot->studioChoices, sizeof shown->studioChoices);
  shown->studioResult = shot->studioResult;
  shown->studioAudienceSize = 14;
  shown->studioAudienceMask = 0x3FFF;
  m2test::gSounds.clear();
  ASSERT_LT(RunProcess(shown, m2test::kBattleFrames), m2test::kBattleFrames);
  EXPECT_EQ(std::count(m2test::gSounds.begin(), m2test::gSounds.end(), (u16)CUTIN_SOUND), 1);
  EXPECT_EQ(shown->studioResult, 1u);
  EXPECT_EQ(shown->studioChoices[0], 0);
  EXPECT_NE(shown->studioScore, 0);
}

// The shooting's movie messages are read from the film's own message file
// (the kit's film 1 reads "F<n>"); a screening opens no movie messages.
TEST_F(StudioBattle, TheShootingPrintsItsMovieMessagesFromTheFilmsFile) {
  BtlSetup *shot = Film(1);
  m2test::View().printed.clear();
  m2test::View().on = true;
  const u32 frames = RunProcess(shot, m2test::kBattleFrames);
  m2test::View().on = false;
  ASSERT_LT(frames, m2test::kBattleFrames);
  std::vector<std::u16string> film;
  for (const std::u16string &s : m2test::View().printed)
    if (!s.empty() && s[0] == u'F') film.push_back(s);
  ASSERT_GE(film.size(), 2u);
  EXPECT_TRUE(film[0] == u"F13" || film[0] == u"F14");
  EXPECT_EQ(film[1], u"F6") << "the message after a choice worth points";
  m2test::View().printed.clear();
}

// The screening's audience on the lower screen: each of the 14 members
// present comes on (its icon shown and its animation begun) when its timer
// runs out, the reactions show every member present, and no icon of a
// member who is not there is ever shown.
TEST_F(StudioBattle, TheScreeningsAudienceIconsComeOnAndReact) {
  BtlSetup *shot = Film(1);
  ASSERT_LT(RunProcess(shot, m2test::kBattleFrames), m2test::kBattleFrames);
  BtlSetup *shown = Film(2);
  std::memcpy(shown->recBuffer, shot->recBuffer, shot->recLength);
  shown->recLength = shot->recLength;
  shown->recPlay = 1;
  std::memcpy(shown->studioChoices, shot->studioChoices, sizeof shown->studioChoices);
  shown->studioResult = shot->studioResult;
  shown->studioAudienceSize = 14;
  shown->studioAudienceMask = 0x3FFF;
  u32 shownMask = 0, animated = 0, absent = 0, hidden = 0;
  static PROC_FUNCTIONS procs = {BtlMain_ProcInit, BtlMain_ProcMain, BtlMain_ProcExit};
  QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
  QJL_ProcMgrQueueProc(mgr, -1, &procs, shown);
  int frames = 0;
  do {
    m2test::HoldKeys(frames % 2 ? (u32)KEY_A : 0u);
    GCTX_HIDUpdate();
    gBtlvCallCount = 0;
    const int going = m2test::ProcessFrame(mgr);
    for (u32 i = 0; i < gBtlvCallCount && i < 256; i++) {
      const u32 visible = gBtlvCallArgs[i][0], index = gBtlvCallArgs[i][1];
      if (std::strcmp(gBtlvCalls[i], "BtlvScd_SetTypeIconVisible") == 0) {
        if (index >= 14) absent++;
        else if (visible) shownMask |= 1u << index;
        else hidden++;
      } else if (std::strcmp(gBtlvCalls[i], "BtlvScd_StartTypeIconAnim") == 0 && gBtlvCallArgs[i][0] < 14) {
        animated |= 1u << gBtlvCallArgs[i][0];
      }
    }
    if (!going) break;
  } while (++frames < m2test::kBattleFrames);
  QJL_ProcMgrFree(mgr);
  ASSERT_LT(frames, m2test::kBattleFrames);
  EXPECT_GT(frames, 300) << "long enough for every member's first timer";
  EXPECT_EQ(shownMask, 0x3FFFu);
  EXPECT_EQ(animated, 0x3FFFu);
  EXPECT_EQ(absent, 0u);
  EXPECT_EQ(hidden, 0u) << "a film the audience liked sends no one away";
}

// The screening hands the winning film's ending scene to its cut-in when the
// index entry's variant allows the ending: the kit's scene 2 only after the
// good ending (variant 0), scene 3 only after another (variant 2).
TEST_F(StudioBattle, TheEndingsCutinFollowsItsVariant) {
  const struct {
    s16 endingScene, goodScene;
    u32 ending, cutins;
  } cases[] = {{2, 2, 1, 1}, {2, -1, 0, 0}, {3, -1, 0, 1}, {3, 3, 1, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(::testing::Message() << "scene " << c.endingScene << " good " << c.goodScene);
    m2kit::StudioRulesSpec spec;
    spec.film = FILM;
    spec.multiplier = FILM_MULTIPLIER;
    spec.goodScene = c.goodScene;
    spec.rule = {30, 1, 0, 0, 0};
    spec.scenes.resize(4);
    spec.scenes[(u32)c.endingScene].turn = 100;
    spec.scenes[(u32)c.endingScene].points = 10;
    const romfix::Bytes film = m2kit::StudioRulesFile(spec);
    ASSERT_TRUE(romfix::WriteFile("a/2/6/9", romfix::Varc({film, film})));
    const BtlSetup *shown = ShootAndScreen();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->studioResult, c.ending);
    EXPECT_EQ(EffectsStarted(EFFECT_CUTIN_OPEN), c.cutins);
  }
}

// The turn-1 scene's three choices come up on the choice screen through the
// battle view; the second box touched is the film's choice: its line and
// reply play, and the shot keeps it.
TEST_F(StudioBattle, TheChoiceScreensTouchedBoxIsTheFilmsChoice) {
  BtlSetup *shot = Film(1);
  m2test::Msgs().count = 0;
  static PROC_FUNCTIONS procs = {BtlMain_ProcInit, BtlMain_ProcMain, BtlMain_ProcExit};
  QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
  QJL_ProcMgrQueueProc(mgr, -1, &procs, shot);
  int frames = 0, touched = 0;
  s32 count = 0;
  do {
    BChoiceWork *choice = nullptr;
    if (QJL_TCBMgr *m = BtlvEffect_GetTCBManager())
      for (QJL_TCB *t = m->sentinel.next; m->used && t && t != &m->sentinel; t = t->next)
        if (t->func == BChoiceMain_Task) choice = (BChoiceWork *)t->work;
    const bool waiting = choice && choice->step == BCHC_STEP_INPUT && !(choice->flags & BCHC_SKIP_INPUT);
    if (waiting) count = choice->param->count;
    m2test::HoldKeys(!choice && frames % 2 ? (u32)KEY_A : 0u);
    m2test::TouchAt(waiting ? 100 : -1, 50);  // the kit's second box
    if (waiting) touched++;
    GCTX_HIDUpdate();
  } while (m2test::ProcessFrame(mgr) != 0 && ++frames < m2test::kBattleFrames);
  QJL_ProcMgrFree(mgr);
  ASSERT_LT(frames, m2test::kBattleFrames);
  EXPECT_EQ(touched, 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(shot->studioChoices[0], 1);
  std::vector<u32> lines;
  const m2test::MsgLog &log = m2test::Msgs();
  for (u32 i = 0; i < log.count && i < m2test::MsgLog::kSize; i++)
    if (log.entries[i][0] >> 16 == BTLV_STR_MOVIE_SCRIPT) lines.push_back(log.entries[i][0] & 0xFFFF);
  EXPECT_NE(std::find(lines.begin(), lines.end(), 32u), lines.end()) << "the second choice's line";
  EXPECT_NE(std::find(lines.begin(), lines.end(), 33u), lines.end()) << "and its reply";
}

// The bag command of a film's command page opens the film's script instead
// of the bag: the scenario screen shows the movie's pages at the turn's
// line; B closes it, the command page comes back and the film goes on to
// its choice screen and its end.
TEST_F(StudioBattle, TheBagCommandOpensTheScriptAndTheFilmGoesOn) {
  BtlSetup *shot = Film(1);
  static PROC_FUNCTIONS procs = {BtlMain_ProcInit, BtlMain_ProcMain, BtlMain_ProcExit};
  QJL_ProcMgr *mgr = QJL_ProcMgrCreate(0);
  QJL_ProcMgrQueueProc(mgr, -1, &procs, shot);
  int frames = 0, scenarioFrames = 0, choices = 0;
  bool closed = false;
  u32 movie = 0xFF;
  s32 line = -1;
  do {
    BScenarioWork *scenario = nullptr;
    BChoiceWork *choice = nullptr;
    if (QJL_TCBMgr *m = BtlvEffect_GetTCBManager())
      for (QJL_TCB *t = m->sentinel.next; m->used && t && t != &m->sentinel; t = t->next) {
        if (t->func == BScenarioMain_Task) scenario = (BScenarioWork *)t->work;
        if (t->func == BChoiceMain_Task) choice = (BChoiceWork *)t->work;
      }
    const bool pages = scenario && scenario->step == BSCN_STEP_PAGES;
    if (pages) {
      scenarioFrames++;
      movie = scenario->param->movieNumber;
      line = scenario->param->currentLine;
    }
    if (scenarioFrames && !scenario) closed = true;
    const bool waiting = choice && choice->step == BCHC_STEP_INPUT && !(choice->flags & BCHC_SKIP_INPUT);
    if (waiting) choices++;
    u32 keys = 0;
    int x = -1, y = 0;
    if (!scenarioFrames) {
      if (frames % 2) x = 40, y = 168;  // the bag button, touched afresh
    } else if (pages) {
      keys = frames % 4 == 0 ? (u32)KEY_B : 0u;  // enters key mode, then closes
    } else if (waiting) {
      x = 100, y = 50;
    } else if (!scenario && !choice) {
      keys = frames % 2 ? (u32)KEY_A : 0u;
    }
    m2test::HoldKeys(keys);
    m2test::TouchAt(x, y);
    GCTX_HIDUpdate();
  } while (m2test::ProcessFrame(mgr) != 0 && ++frames < m2test::kBattleFrames);
  QJL_ProcMgrFree(mgr);
  m2test::HoldKeys(0);
  m2test::TouchAt(-1, 0);
  ASSERT_LT(frames, m2test::kBattleFrames);
  EXPECT_GT(scenarioFrames, 0) << "the script came up";
  EXPECT_TRUE(closed);
  EXPECT_EQ(movie, FILM);
  EXPECT_EQ(line, 1) << "the first turn's line";
  EXPECT_GT(choices, 0) << "the film went on to its choice";
  EXPECT_EQ(shot->result, BTL_RES_WIN);
}

} // namespace btlstudiobattle
