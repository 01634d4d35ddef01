// The evolution scene on the running game system, started as the field's
// process link starts it after a level item: keys pressed as the player
// would through the scene and the real status screen; a cancel keeps
// everything; a target that is no species is refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <vector>

#include "battle_game_fixture.h"
#include "hid_frames.h"
#include "kit_field_process.h"
#include "m2/bag_save.h"
#include "m2/evolution.h"
#include "m2/evolution_demo.h"
#include "m2/evolution_demo_proc.h"
#include "m2/fade.h"
#include "m2/field_proc_link.h"
#include "m2/game_data.h"
#include "m2/g3d_mgr.h"
#include "m2/g3d_object.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/proc.h"
#include "m2/record.h"
#include "m2/scrcmd_proc.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/vosk_list.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vsta_skill.h"
#include "m2/vstatus.h"
#include "m2/wipe.h"

// The music's fades end at once while set (the sound thread does not run here).
extern bool gFadeSet;
extern BOOL gFading;

namespace vosk_list_test {
extern bool gRealList;
}
namespace evolution_demo_test {
bool gWatch;
std::vector<u16> gFadeIns;  // the music's fade-ins while a case watches
}  // namespace evolution_demo_test

extern "C" void __real__ZN3kav16QJL_SndBGMFadeInEt(u16);
extern "C" void __wrap__ZN3kav16QJL_SndBGMFadeInEt(u16 frames) {
  if (evolution_demo_test::gWatch) evolution_demo_test::gFadeIns.push_back(frames);
  __real__ZN3kav16QJL_SndBGMFadeInEt(frames);
}

namespace evolution_demo_test {

using namespace QZ_NS;

constexpr u16 kLevelItem = 573;
constexpr u16 kFrom = 70, kTo = 71;  // 70 evolves into 71 at level 16
constexpr u32 P_SPECIES = 5, P_MOVE1 = 54, P_LEVEL = 158;
constexpr u32 kRecordEvolutions = 10, kRecordEvolutionsToo = 88;
constexpr int kFrames = m2test::kBattleFrames;

class EvolutionScene : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
    // Every archive of the kit: the scene, its view and the status screen
    // read theirs as the game would.
    const std::filesystem::path root = m2test::Kit("/game/KXCO/");
    for (const auto &e : std::filesystem::recursive_directory_iterator(root / "a")) {
      if (!e.is_regular_file()) continue;
      const std::string rel = std::filesystem::relative(e.path(), root).generic_string();
      if (!std::filesystem::exists(rel)) UseKitArchive(rel.c_str());
    }
    QVL_PersonalInit(0);
    QJL_TextRndInit(0);
    m2test::StartMusicStack();
    GCTX_HIDSetUsingTouch(FALSE);
    gd_ = GSYS_GetGameData(&sys_);
    vosk_list_test::gRealList = true;
    gFadeIns.clear();
    gWatch = true;
    gFadeSet = true;
    gFading = FALSE;
  }
  void TearDown() override {
    gWatch = false;
    gFadeSet = false;
    vosk_list_test::gRealList = false;
    m2test::HoldKeys(0);
    KitFieldProcess::TearDown();
  }
  VoskParty *Party() { return GameData_GetParty(gd_); }
  PartyVsk *C(u32 i) { return VoskParty_GetVsk(Party(), i); }
  u32 Get(u32 i, u32 p) { return VoskParty_GetParam(C(i), p, nullptr); }
  u32 Record(u32 r) { return RecordGet((RecordBlock *)GameData_GetRecords(gd_), r); }
  // A creature of the species and level knowing exactly these moves.
  void Add(u16 species, u32 level, std::vector<u16> moves, u64 pid = 0) {
    PartyVsk *c = VoskParty_NewVsk(species, level, 1, 0, pid, 0);
    for (u32 s = 0; s < 4; s++) VoskParty_SetMove(c, s < moves.size() ? moves[s] : 0, s);
    VoskParty_AddVsk(Party(), c);
    QJL_HeapFree(c);
  }

  QJL_Proc *Current() { return sys_.procMgr ? sys_.procMgr->current : nullptr; }
  bool Runs(const PROC_FUNCTIONS &f) { return Current() && Current()->funcs.main == f.main; }
  VoskListWork *List() {
    QJL_Proc *p = Current();
    return p && Runs(VOSKLIST_PROC_FUNCTIONS) && p->state == PROC_STATE_MAIN ? (VoskListWork *)p->work : nullptr;
  }
  EvolutionDemoWork *Scene() {
    QJL_Proc *p = Current();
    return p && Runs(EVOLUTION_DEMO_PROC_FUNCTIONS) && p->state == PROC_STATE_MAIN ? (EvolutionDemoWork *)p->work
                                                                                  : nullptr;
  }
  // The status screen the scene runs on its own process manager, once it
  // waits for the player.
  VStatusWork *Status() {
    EvolutionDemoWork *w = Scene();
    QJL_Proc *p = w && w->procMgr ? w->procMgr->current : nullptr;
    if (!p || p->funcs.main != VSTATUS_PROC_FUNCTIONS.main || !p->work) return nullptr;
    VStatusWork *s = (VStatusWork *)p->work;
    if (s->state != VSTATUS_STATE_RUNNING || s->redrawing) return nullptr;
    VStaSkillWork *k = s->skill;
    if (k && (k->statsPending || k->detailPending || k->swapPending || k->finishing)) return nullptr;
    return s;
  }

  void Tick(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }
  void Press(u32 keys) { Tick(keys), Tick(); }
  bool Until(const std::function<bool()> &done, const std::function<u32(int)> &keys = nullptr) {
    for (int f = 0; f < kFrames; f++) {
      if (done()) return true;
      Tick(keys ? keys(f) : 0u);
    }
    return done();
  }

  // What one run of the scene saw.
  struct Seen {
    std::vector<u32> states;  // the scene's states, each once, in order
    std::vector<u32> musicStates;
    u32 statusMode = 99, statusPage = 99, statusCount = 0;
    u16 statusMove = 0;
  };
  static void Once(std::vector<u32> &v, u32 x) {
    if (v.empty() || v.back() != x) v.push_back(x);
  }
  // Drives the scene until it has ended: the keys `sceneKey` gives each
  // frame of the scene, and each status screen its own list of keys.
  bool DriveScene(Seen *seen, const std::function<u32(EvolutionDemoWork *, int)> &sceneKey,
                  std::vector<std::vector<u32>> statusKeys) {
    bool began = false, pressing = false;
    for (int f = 0; f < kFrames; f++) {
      EvolutionDemoWork *w = Scene();
      if (!w) {
        if (began) return true;
        Tick();
        continue;
      }
      began = true;
      Once(seen->states, w->state);
      Once(seen->musicStates, w->bgmState);
      if (VStatusWork *s = Status()) {
        if (statusKeys.empty() || statusKeys.front().empty()) return false;
        std::vector<u32> &keys = statusKeys.front();
        if (!pressing) {
          pressing = true;
          seen->statusMode = s->param->mode;
          seen->statusPage = s->shownPage;
          seen->statusMove = s->param->learnMove;
        }
        const u32 key = keys.front();
        keys.erase(keys.begin());
        if (keys.empty()) statusKeys.erase(statusKeys.begin()), seen->statusCount++, pressing = false;
        Press(key);
        continue;
      }
      Tick(sceneKey(w, f));
    }
    return false;
  }
  // The scene as the field's process link starts it after a level item
  // raised creature 0 to 16 (field music 1, cancel 1), run on the game
  // system with `scene` driving it; the parameter the scene read.
  EvolutionDemoParam RunScene(const std::function<void()> &scene, u16 target = kTo, u8 method = 4) {
    const u32 exp = QVL_UtilGetVskLvExp(Get(0, P_SPECIES), 0, 16);
    VoskParty_SetParam(C(0), 8, &exp);
    VoskParty_RecalcStats(C(0));
    EXPECT_EQ(Get(0, P_LEVEL), 16u);
    EvolutionDemoParam p{};
    p.gameData = gd_;
    p.party = Party();
    p.species = target;
    p.slot = 0;
    p.method = method;
    p.first = 1;
    p.second = 1;
    QJL_SndBGMPlay(1, 0xFFFF);  // the field's music
    GSYS_QueueProc(&sys_, -1, &EVOLUTION_DEMO_PROC_FUNCTIONS, &p);
    scene();
    EXPECT_TRUE(Until([&] { return !Current(); }));
    return p;
  }
  // The bag's cursor on `item` in its pocket.
  void BagCursorOn(u16 item) {
    BagSaveData *bag = GameData_GetBag(gd_);
    for (u32 pocket = 0; pocket < BAG_POCKET_NONE; pocket++) {
      u32 n = 0;
      BagItem *slots = BagSave_GetPocketItems(bag, pocket, &n);
      for (u32 i = 0; slots && i < n; i++)
        if (slots[i].id == item) {
          BagCursor_SetPocket(GameData_GetBagCursor(gd_), (u16)pocket);
          BagCursor_SetPocketPosition(GameData_GetBagCursor(gd_), (u16)pocket, (u16)i, 0);
          return;
        }
    }
    FAIL() << "item " << item << " is in no pocket";
  }
  static bool Has(const std::vector<u32> &v, u32 x) { return std::find(v.begin(), v.end(), x) != v.end(); }
  GameData *gd_ = nullptr;
};

// The field menu's bag: A on the level item and on "use" in its menu, A
// on creature 0 in the party list and on the list's level-up texts; the
// creature reaches 16, the list answers with the level evolution and the
// field's process link starts the scene (field music 1, cancel 1). A on
// every message and the first choice of each question: the creature
// becomes species 71, the index marks it, the records count it; at level
// 16 it already knows move 12 (no lesson), move 20 takes slot 1 through
// the status screen's forget form, and move 21, whose forget form is left
// on the move itself, is given up. The field music is faded out and
// pushed at the start and comes back with a 60-frame fade-in; the chain
// goes back to the party list, and B leaves it and the bag.
TEST_F(EvolutionScene, TheCreatureEvolvesAndLearnsItsMovesThroughTheStatusScreen) {
  Add(kFrom, 15, {12, 1, 2, 3});
  Add(1, 10, {1});
  ASSERT_TRUE(BagSave_AddItem(GameData_GetBag(gd_), kLevelItem, 1));
  BagCursorOn(kLevelItem);
  ASSERT_NE(Enter(), nullptr);
  const u32 records = Record(kRecordEvolutions), recordsToo = Record(kRecordEvolutionsToo);
  QJL_SndBGMPlay(1, 0xFFFF);  // the field's music
  FieldProcLinkParam r{};
  r.system = &sys_;
  r.field = GSYS_GetField(&sys_);
  r.firstApp = FPL_APP_BAG;
  r.argument = -1;
  r.outcome = -1;
  GSYS_SetNowEvent(&sys_, EventFieldAppCall_Create(&r, GAMESYS_EVENT_HEAP));
  // The bag's item and its menu's first entry.
  ASSERT_TRUE(Until([&] { return List() && List()->seq == 2; },
                    [&](int f) { return Runs(BAG_PROC_FUNCTIONS) && f % 2 ? (u32)KEY_A : 0u; }));
  EXPECT_EQ(List()->param->mode, (u32)VOSK_LIST_MODE_USE_ITEM);
  EXPECT_EQ(List()->param->item, kLevelItem);
  Press(KEY_A);
  ASSERT_TRUE(Until([&] { return Scene() != nullptr; }, [&](int f) { return List() && f % 2 ? (u32)KEY_A : 0u; }))
      << "the list never handed over to the scene";
  EXPECT_EQ(Get(0, P_LEVEL), 16u);
  EXPECT_EQ(BagSave_GetItemCountByID(GameData_GetBag(gd_), kLevelItem), 0u);
  const EvolutionDemoParam *p = (const EvolutionDemoParam *)Current()->param;
  EXPECT_EQ(p->species, kTo);
  EXPECT_EQ(p->slot, 0);
  EXPECT_EQ(p->method, 4);
  EXPECT_EQ(p->first, 1);
  EXPECT_EQ(p->second, 1);
  Seen seen;
  ASSERT_TRUE(DriveScene(&seen, [](EvolutionDemoWork *, int f) { return f % 2 ? (u32)KEY_A : 0u; },
                         {{KEY_DOWN, KEY_DOWN, KEY_A, KEY_A}, {KEY_A}}));
  ASSERT_TRUE(Until([&] { return List() != nullptr; })) << "back to the party list";
  EXPECT_EQ(List()->param->mode, (u32)VOSK_LIST_MODE_USE_ITEM);
  // A on its message, B to leave it and the bag.
  ASSERT_TRUE(Until([&] { return !GSYS_CheckNowEvent(&sys_); }, [&](int f) {
    if (!(f % 2)) return 0u;
    if (List()) return List()->seq == 7 ? (u32)KEY_A : (u32)KEY_B;
    return Runs(BAG_PROC_FUNCTIONS) ? (u32)KEY_B : 0u;
  }));
  EXPECT_NE(GSYS_GetField(&sys_), nullptr) << "the field is open again";
  EXPECT_EQ(Get(0, P_SPECIES), kTo);
  EXPECT_EQ(Get(1, P_SPECIES), 1u);
  EXPECT_TRUE(VoskZuv_IsCaught(GameData_GetVoskzuv(gd_), kTo));
  EXPECT_EQ(Record(kRecordEvolutions), records + 1);
  EXPECT_EQ(Record(kRecordEvolutionsToo), recordsToo + 1);
  EXPECT_EQ(std::vector<u32>({Get(0, P_MOVE1), Get(0, P_MOVE1 + 1), Get(0, P_MOVE1 + 2), Get(0, P_MOVE1 + 3)}),
            std::vector<u32>({12, 20, 2, 3}));
  // Opening, pieces, commit and congratulation, both forget questions on
  // the status screen, the give-up question, the end.
  for (u32 s : {0u, 1u, 2u, 5u, 6u, 7u, 8u, 9u, 12u, 17u, 18u, 20u, 22u, 23u, 24u, 26u, 33u, 34u, 36u, 40u, 41u, 42u,
                43u, 44u})
    EXPECT_TRUE(Has(seen.states, s)) << "state " << s;
  EXPECT_FALSE(Has(seen.states, 13)) << "not cancelled";
  EXPECT_EQ(seen.statusCount, 2u);
  EXPECT_EQ(seen.statusMode, (u32)VSTATUS_MODE_FORGET);
  EXPECT_EQ(seen.statusMove, 21u) << "the second screen offers the second move";
  // The jingle and the last fade-out pass within a frame here: no sound plays.
  for (u32 m : {(u32)EVO_BGM_FIELD_FADING, (u32)EVO_BGM_LOADING, (u32)EVO_BGM_PLAYING, (u32)EVO_BGM_PUSHED,
                (u32)EVO_BGM_FANFARE})
    EXPECT_TRUE(Has(seen.musicStates, m)) << "music " << m;
  ASSERT_FALSE(gFadeIns.empty());
  EXPECT_EQ(gFadeIns.back(), 60u) << "the field music returns";
}

// B at three moments of the change: before the pieces move and after the
// music has been pushed it does nothing; while the pieces move it stops
// the change: the species, the index, the records and the moves stay, and
// the field music comes back in 60 frames.
TEST_F(EvolutionScene, BStopsTheChangeOnlyWhileThePiecesMove) {
  struct Case {
    const char *name;
    std::function<bool(EvolutionDemoWork *)> when;  // B pressed on these frames of the change
    bool cancelled;
  } cases[] = {
      {"before the pieces", [](EvolutionDemoWork *w) { return !EvolutionDemoView_HavePiecesStarted(w->view); }, false},
      {"during the pieces",
       [](EvolutionDemoWork *w) { return EvolutionDemoView_HavePiecesStarted(w->view) && w->bgmState == EVO_BGM_PLAYING; },
       true},
      {"after the push", [](EvolutionDemoWork *w) { return w->bgmState == EVO_BGM_PUSHED; }, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Add(kFrom, 15, {12, 1, 2, 3});
    const u32 records = Record(kRecordEvolutions);
    Seen seen;
    RunScene([&] {
      ASSERT_TRUE(DriveScene(
          &seen,
          [&](EvolutionDemoWork *w, int f) -> u32 {
            if (!(f % 2)) return 0;
            if (w->state == 8) return c.when(w) ? (u32)KEY_B : 0u;
            return w->state == 22 ? (u32)KEY_B : (u32)KEY_A;  // keep the old moves: no, give the new up
          },
          {}));
    });
    EXPECT_EQ(Has(seen.states, 13), c.cancelled);
    EXPECT_EQ(Get(0, P_SPECIES), c.cancelled ? kFrom : kTo);
    EXPECT_EQ(VoskZuv_IsCaught(GameData_GetVoskzuv(gd_), kTo), !c.cancelled);
    EXPECT_EQ(Record(kRecordEvolutions), records + (c.cancelled ? 0 : 1));
    EXPECT_EQ(Get(0, P_MOVE1 + 1), 1u);
    EXPECT_EQ(Has(seen.musicStates, EVO_BGM_FANFARE), !c.cancelled);
    ASSERT_FALSE(gFadeIns.empty());
    EXPECT_EQ(gFadeIns.back(), 60u);
  }
}

// The burst of a whole change, watched every frame: the effect goes from
// its start (0) and its particles (1) to playing forward (3; the request, 2,
// is taken in the frame it is made), which moves both burst animations of
// the main model 5 frames (20480) a frame to their last frame (22.0 of the
// kit's 23); it is then held (4) while the hold counts 3, 2, 1, 0, reversing
// is reported once the count is below 2, and it plays backward (5) 2 frames
// (8192) a frame back to the start before it is finished (6).
TEST_F(EvolutionScene, TheBurstPlaysForwardHoldsAndPlaysBack) {
  Add(kFrom, 15, {12, 1, 2, 3});
  struct Sample {
    u32 state, hold;
    FX_fx32 a, b;
    bool held, reversing;
  };
  std::vector<Sample> samples;
  FX_fx32 end = 0;
  Seen seen;
  RunScene([&] {
    ASSERT_TRUE(DriveScene(
        &seen,
        [&](EvolutionDemoWork *w, int f) -> u32 {
          if (const EvolutionDemoEffect *e = w->effect) {
            QJL_G3DActor *m = QJL_G3DMgrGetActor(e->manager, e->actors[e->mainActor].actor);
            Sample s{e->state, e->hold, -1, -1, EvolutionDemoEffect_Is3DHeld(e) != 0,
                     EvolutionDemoEffect_Is3DReversing(e) != 0};
            if (m) {
              QJL_G3DActorGetAnmFrame(m, 1, &s.a);
              QJL_G3DActorGetAnmFrame(m, 2, &s.b);
              QJL_G3DActorGetAnmFrameCount(m, 1, &end);
            }
            const Sample *last = samples.empty() ? nullptr : &samples.back();
            if (!last || last->state != s.state || last->hold != s.hold || last->a != s.a || last->b != s.b)
              samples.push_back(s);
          }
          if (!(f % 2)) return 0u;
          return w->state == 22 ? (u32)KEY_B : (u32)KEY_A;  // keep the old moves: give the new up
        },
        {}));
  });
  ASSERT_EQ(end, 23 * 4096) << "the kit's burst model and its 23-frame animations are loaded";
  std::vector<u32> states;
  for (const Sample &s : samples) Once(states, s.state);
  EXPECT_EQ(states, (std::vector<u32>{0, 1, 3, 4, 5, 6}));
  const FX_fx32 last = end - 4096;
  std::vector<u32> holds;
  for (size_t i = 0; i < samples.size(); i++) {
    const Sample &s = samples[i];
    SCOPED_TRACE("sample " + std::to_string(i) + " state " + std::to_string(s.state));
    EXPECT_EQ(s.a, s.b) << "both animations move together";
    EXPECT_EQ(s.held, s.state == 4);
    EXPECT_EQ(s.reversing, (s.state == 4 && s.hold < 2) || s.state == 5);
    if (s.state == 4) {
      holds.push_back(s.hold);
      EXPECT_EQ(s.a, last) << "held at the end";
    }
    if (i == 0) continue;
    const Sample &was = samples[i - 1];
    if (was.state == 3 && s.state == 3) {
      EXPECT_TRUE(s.a == was.a + 20480 || (s.a == last && s.a - was.a <= 20480)) << was.a << " -> " << s.a;
    }
    if (was.state == 5 && s.state >= 5) {
      EXPECT_TRUE(s.a == was.a - 8192 || (s.a == 0 && was.a <= 8192)) << was.a << " -> " << s.a;
    }
  }
  EXPECT_EQ(holds, (std::vector<u32>{3, 2, 1, 0}));
  EXPECT_EQ(samples.back().a, 0) << "back at its start";
}

// A target that is no species (0, or past the last) is refused: the scene
// ends at once, and the creature, the index, the records and the music are
// left as they were.
TEST_F(EvolutionScene, ATargetThatIsNoSpeciesIsRefused) {
  Add(kFrom, 15, {12, 1, 2, 3});
  for (u16 target : {(u16)0, (u16)650, (u16)0xFFFF}) {
    SCOPED_TRACE(target);
    gFadeIns.clear();
    int frames = 0;
    RunScene([&] { ASSERT_TRUE(Until([&] { return !Current() || ++frames > 3; })); }, target);
    EXPECT_LE(frames, 3) << "ended at once";
    EXPECT_EQ(Get(0, P_SPECIES), kFrom);
    EXPECT_FALSE(VoskZuv_IsCaught(GameData_GetVoskzuv(gd_), kTo));
    EXPECT_EQ(Record(kRecordEvolutions), 0u);
    EXPECT_TRUE(gFadeIns.empty()) << "the field music was never taken away";
  }
}

// The conditions the scene tests, each target given by the real check on
// species 90 at level 16, with five and six party creatures and one item 4
// in the bag. An item evolution (8, 17 male, 18 female) cannot be stopped:
// B while the pieces move changes nothing, and the party stays. A level
// evolution by 14 adds the extra creature (species 292) with five and
// takes the item 4; with six nothing more changes.
TEST_F(EvolutionScene, TheConditionsTheSceneTests) {
  constexpr u64 kMale = 0x123456FF, kFemale = 0x12345600;
  constexpr u16 kExtra = 292, kExtraItem = 4;
  struct Case {
    const char *name;
    u64 pid;
    u32 mode;  // of the check
    u16 argument;
    u16 target;
    u32 method;
  } cases[] = {
      {"8: item 80", kMale, EVOLVE_MODE_ITEM, 80, 91, 8},
      {"17: item 81, male", kMale, EVOLVE_MODE_ITEM, 81, 92, 17},
      {"18: item 81, female", kFemale, EVOLVE_MODE_ITEM, 81, 93, 18},
      {"14: level 16", kFemale, EVOLVE_MODE_LEVEL, 0, 94, 14},
  };
  for (const Case &c : cases)
    for (u32 count : {5u, 6u}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(count) + " creatures");
      TearDown();
      SetUp();
      Add(90, 16, {1, 2, 0, 0}, c.pid);
      while (VoskParty_GetVskCount(Party()) < count) Add(1, 10, {1});
      ASSERT_TRUE(BagSave_AddItem(GameData_GetBag(gd_), kExtraItem, 1));
      u32 method = 0;
      const u16 now = CheckEvolveSpecies(Party(), C(0), c.mode, c.argument, 0, &method, GAMESYS_HEAP);
      EXPECT_EQ(now, c.target);
      EXPECT_EQ(method, c.method);
      const bool item = c.mode == EVOLVE_MODE_ITEM;
      const u32 records = Record(kRecordEvolutions);
      Seen seen;
      RunScene(
          [&] {
            ASSERT_TRUE(DriveScene(
                &seen,
                [&](EvolutionDemoWork *w, int f) -> u32 {
                  if (!(f % 2)) return 0;
                  if (w->state == 8 && item)
                    return EvolutionDemoView_HavePiecesStarted(w->view) && w->bgmState == EVO_BGM_PLAYING ? (u32)KEY_B
                                                                                                        : 0u;
                  return KEY_A;
                },
                {}));
          },
          now, (u8)method);
      EXPECT_FALSE(Has(seen.states, 13)) << "never cancelled";
      EXPECT_EQ(Get(0, P_SPECIES), c.target);
      EXPECT_TRUE(VoskZuv_IsCaught(GameData_GetVoskzuv(gd_), c.target));
      const bool extra = !item && count == 5;
      EXPECT_EQ(VoskParty_GetVskCount(Party()), extra ? 6 : (s32)count);
      if (extra) {
        EXPECT_EQ(Get(5, P_SPECIES), kExtra);
        EXPECT_TRUE(VoskZuv_IsCaught(GameData_GetVoskzuv(gd_), kExtra));
      }
      EXPECT_EQ(BagSave_GetItemCountByID(GameData_GetBag(gd_), kExtraItem), extra ? 0u : 1u);
      EXPECT_EQ(Record(kRecordEvolutions), records + (extra ? 2 : 1));
    }
}

}  // namespace evolution_demo_test
