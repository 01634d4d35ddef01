// The egg hatching scene on the running field, started by the kit's hatch
// script as a walk's hatch starts it: keys pressed as the player would
// through the scene, its yes/no question and the real name entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "battle_game_fixture.h"
#include "kit_field_process.h"
#include "m2_kit.h"
#include "m2_test.h"
#include "name_entry_driver.h"
#include "m2/egg_demo.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/mcss.h"
#include "m2/proc.h"
#include "m2/record.h"
#include "m2/script_event.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/text_rnd.h"
#include "m2/voskzuv.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wipe.h"

// The music's fades end at once while set (the sound thread does not run here).
extern bool gFadeSet;
extern BOOL gFading;

namespace egg_demo_test {

using namespace QZ_NS;

constexpr u32 kHatchScript = 2016, kHatchWork = 0x4037;
constexpr u32 P_SPECIES = 5, P_FRIENDSHIP = 9, P_EGG = 76, P_NICKNAME = 115, P_SHOWN_SPECIES = 171;
constexpr u32 kNicknamed = 30;
constexpr u16 kListed = 1;  // the kit places this species at (8.0, -120.0); it has pictures
constexpr int kFrames = m2test::kBattleFrames;

s32 Fx(float v) { return (s32)(v * 4096.0f); }

class EggScene : public m2test::KitFieldProcess {
 protected:
  void SetUp() override {
    KitFieldProcess::SetUp();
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
    gFadeSet = true;
    gFading = FALSE;
    m2test::gSounds.clear();
  }
  void TearDown() override {
    gFadeSet = false;
    m2test::HoldKeys(0);
    KitFieldProcess::TearDown();
  }
  VoskParty *Party() { return GameData_GetParty(gd_); }
  PartyVsk *C(u32 i) { return VoskParty_GetVsk(Party(), i); }
  u32 Get(u32 i, u32 p) { return VoskParty_GetParam(C(i), p, nullptr); }
  u32 Record(u32 r) { return RecordGet((RecordBlock *)GameData_GetRecords(gd_), r); }
  std::u16string Nickname(u32 i) {
    QJL_StrBuf *s = QJL_StrBufCreate(32, 0);
    VoskParty_GetParam(C(i), P_NICKNAME, s);
    std::u16string out(s->chars, s->chars + s->length);
    QJL_StrBufFree(s);
    return out;
  }
  void Add(u16 species) {
    PartyVsk *c = VoskParty_NewVsk(species, 10, 1, 0, 0, 0);
    VoskParty_AddVsk(Party(), c);
    QJL_HeapFree(c);
  }
  // The kit's party: two creatures and an egg of `species`, `steps` cycles
  // from hatching (0: ready).
  void KitParty(u16 species, u32 steps = 0) {
    Add(1);
    Add(4);
    PartyVsk *c = VoskParty_NewVsk(species, 1, 1, 0, 0, 0);
    const u32 egg = 1;
    VoskParty_SetParam(c, P_EGG, &egg);
    VoskParty_SetParam(c, P_FRIENDSHIP, &steps);
    VoskParty_AddVsk(Party(), c);
    QJL_HeapFree(c);
  }

  QJL_Proc *Current() { return sys_.procMgr ? sys_.procMgr->current : nullptr; }
  EggDemoWork *Scene() {
    QJL_Proc *p = Current();
    return p && p->funcs.main == EGG_DEMO_PROC_FUNCTIONS.main && p->state == PROC_STATE_MAIN ? (EggDemoWork *)p->work
                                                                                            : nullptr;
  }
  void Tick(u32 keys = 0) {
    m2test::HoldKeys(keys);
    GCTX_HIDUpdate();
    GSYS_Update(&sys_);
    QJL_WipeMain();
    QJL_FadeUpdate();
    QJL_VBlankUpdate();
  }

  // What one run of the scene saw.
  struct Seen {
    std::vector<u32> states, viewStates;
    int shakeFrames = 0;  // frames the view spent shaking
    u16 particleEvents = 0;
    VEC_Vec creatureAt{};
    bool nameEntry = false;
    bool scene = false;
  };
  static void Once(std::vector<u32> &v, u32 x) {
    if (v.empty() || v.back() != x) v.push_back(x);
  }
  static bool Has(const std::vector<u32> &v, u32 x) { return std::find(v.begin(), v.end(), x) != v.end(); }

  // Runs the hatch script on zone 0 to its end: A on every other frame of
  // the scene, `answer` on the question, and `typed` on the name entry.
  Seen RunHatch(u32 answer, const std::u16string &typed = u"") {
    Seen seen;
    Field *field = Enter();
    EXPECT_NE(field, nullptr);
    GSYS_SetNowEvent(&sys_, EventScriptCall_Create(&sys_, kHatchScript, nullptr));
    m2test::NameEntryDriver driver{[&](u32 k) { Tick(k); }, [&]() -> NameEntryWork * {
                                     EggDemoWork *w = Scene();
                                     return w ? m2test::NameEntryUnder(w->procMgr) : nullptr;
                                   }};
    for (int f = 0; f < kFrames && GSYS_CheckNowEvent(&sys_); f++) {
      EggDemoWork *w = Scene();
      if (!w) {
        Tick();
        continue;
      }
      seen.scene = true;
      Once(seen.states, w->state);
      if (w->view) {
        if (w->view->state == 1) seen.shakeFrames++;
        if (w->view->state == 5 && w->view->sprite) MCSS_GetPosition(w->view->sprite, &seen.creatureAt);
        if (w->view->particles) seen.particleEvents = w->view->particles->eventCount;
        Once(seen.viewStates, w->view->state);
      }
      if (driver.find()) {
        seen.nameEntry = true;
        for (char16_t c : typed) EXPECT_TRUE(driver.Type((u16)c)) << "typing " << (int)c;
        EXPECT_TRUE(driver.Confirm());
        continue;
      }
      Tick(f % 2 ? (w->state == 13 ? answer : (u32)KEY_A) : 0u);
    }
    EXPECT_FALSE(GSYS_CheckNowEvent(&sys_)) << "the hatch never ended";
    EXPECT_NE(GSYS_GetField(&sys_), nullptr) << "the field is open again";
    return seen;
  }
  GameData *gd_ = nullptr;
};

// Yes, a new name, or no (B): the egg hatches into its own species with
// the hatch's friendship, the index marks it, and the other members stay;
// yes runs the real name entry and stores and counts the typed name, no
// keeps the species' name. The hatched species stands at its row's place.
TEST_F(EggScene, TheEggHatchesAndTheNameQuestionIsAnswered) {
  struct Case {
    const char *name;
    u32 answer;
    std::u16string typed;
    bool named;
  } cases[] = {
      {"yes, then a name", KEY_A, u"Zo", true},
      {"no by B", KEY_B, u"", false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    KitParty(kListed);
    const u32 nicknamed = Record(kNicknamed);
    const Seen seen = RunHatch(c.answer, c.typed);
    ASSERT_TRUE(seen.scene);
    EXPECT_EQ(*EventWork_GetWkPtr(GameData_GetEventWork(gd_), kHatchWork), 2) << "the egg's slot";
    EXPECT_EQ(Get(2, P_EGG), 0u);
    EXPECT_EQ(Get(2, P_SPECIES), kListed);
    EXPECT_EQ(Get(2, P_SHOWN_SPECIES), kListed);
    EXPECT_EQ(Get(2, P_FRIENDSHIP), 120u);
    EXPECT_TRUE(VoskZuv_IsCaught(GameData_GetVoskzuv(gd_), kListed));
    EXPECT_EQ(Get(0, P_SPECIES), 1u);
    EXPECT_EQ(Get(0, P_EGG), 0u);
    EXPECT_EQ(Get(1, P_SPECIES), 4u);
    EXPECT_EQ(seen.nameEntry, c.named);
    if (c.named) EXPECT_EQ(Nickname(2), c.typed);
    else EXPECT_NE(Nickname(2), u"Zo");
    EXPECT_EQ(Record(kNicknamed), nicknamed + (c.named ? 1 : 0));
    for (u32 s : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 11u, 12u, 13u}) EXPECT_TRUE(Has(seen.states, s)) << "state " << s;
    EXPECT_EQ(Has(seen.states, 14), c.named);
    EXPECT_EQ(Has(seen.states, 18), !c.named);
    EXPECT_EQ(seen.viewStates, (std::vector<u32>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(seen.shakeFrames, 380);
    EXPECT_EQ(seen.particleEvents, 3u);
    EXPECT_EQ(seen.creatureAt.x, Fx(8.0f));
    EXPECT_EQ(seen.creatureAt.y, Fx(-120.0f));
  }
}

// Species 490 shakes 300 frames with its five particle events and its own
// two sounds, and none of the others' shake sounds; the other species
// shake 380 frames to their own. Both end in the burst's sound.
TEST_F(EggScene, Species490ShakesShorterWithItsOwnSounds) {
  struct Case {
    u16 species;
    int frames;
    u16 events;
    std::vector<u16> heard, unheard;
  } cases[] = {
      {490, 300, 5, {1954, 1959, 1934}, {1953, 1967, 1488}},
      {4, 380, 3, {1953, 1967, 1488, 1934}, {1954, 1959}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.species);
    TearDown();
    SetUp();
    KitParty(c.species);
    const Seen seen = RunHatch(KEY_B);
    EXPECT_EQ(seen.shakeFrames, c.frames);
    EXPECT_EQ(seen.particleEvents, c.events);
    EXPECT_EQ(Get(2, P_SPECIES), c.species);
    EXPECT_EQ(Get(2, P_EGG), 0u);
    const std::vector<u16> &heard = m2test::gSounds;
    for (u16 s : c.heard) EXPECT_NE(std::find(heard.begin(), heard.end(), s), heard.end()) << "sound " << s;
    for (u16 s : c.unheard) EXPECT_EQ(std::find(heard.begin(), heard.end(), s), heard.end()) << "sound " << s;
  }
}

// An egg not ready to hatch starts no scene and stays an egg.
TEST_F(EggScene, AnEggNotReadyStartsNothing) {
  KitParty(kListed, 5);
  const Seen seen = RunHatch(KEY_A);
  EXPECT_FALSE(seen.scene);
  EXPECT_EQ(Get(2, P_EGG), 1u);
}

}  // namespace egg_demo_test
