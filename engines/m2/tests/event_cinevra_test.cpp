// The film studio's events: the unlock rules, the casts built from the cast
// file, and acting and watching films run to their ends on the game system.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <cstring>
#include <functional>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "hid_frames.h"
#include "m2/battle_proc.h"
#include "m2/battle_rec_tool.h"
#include "m2/btl_main.h"
#include "m2/btl_setup.h"
#include "m2/brightness.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/field_snd.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/medal_box.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/record.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vosk_list.h"
#include "m2/services.h"
#include "m2/wipe.h"
#include "m2/vskw_book.h"
#include "m2/vskw_count.h"
#include "m2/vskw_record_monitor.h"
#include "m2/cl_act.h"
#include "gx/gx_hw.h"
#include "hw/sim_hw.h"
#include "m2/g3d_camera.h"
#include "m2/g3d_curve.h"
#include "m2/vskw_briefing.h"
#include "m2/voskgra.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/ovl.h"
#include "m2/heap.h"
#include "m2/zuridovu.h"
#include "m2/zuridovu_save.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/snd.h"
#include "m2/text_rnd.h"
#include "m2/wipe.h"
#include "hid_frames.h"
#include "print_window_record.h"

using namespace QZ_NS;

namespace {

// What the battle and the briefing answer, and what was run and recorded.
struct Screens {
  s32 battleResult = 1;
  u32 outcome = 1;
  s32 audience = 0;
  u32 quit = 0;
  u32 skip = 0;
  std::vector<const PROC_FUNCTIONS *> run;
  bool stored = false;
  BtlSetup stored_{};
  u32 storedClasses[2] = {};
  u32 storedCounts[2] = {};
  std::string costar;               // the acted film's co-star
  u32 opponentSpecies[2] = {};      // a showing's first two opponents
  std::string opponentName;         // and the first one's name
  std::vector<u8> shownInput;       // the recorded input the showing plays
  u8 castPick[6] = {2, 1};          // what the party list hands back
  u32 listPosition = 6;
  VoskListParam list{};             // what the party list was given
  bool listShown = false;
  s32 briefingAudience = -1;        // the briefing's audience, when set
  u32 seatMask = 0xFFFFFFFF;        // the seats the battle was handed
  int battleFrames = 0;             // the frames the battle's own heap stood
} gScreens;

std::string Ascii(const QJL_StrBuf *s) {
  std::string out;
  for (u32 i = 0; s && i < s->length && s->chars[i] != 0xFFFF; i++) out += s->chars[i] < 128 ? (char)s->chars[i] : '?';
  return out;
}

}  // namespace

extern bool gFadeSet;
extern BOOL gFading;
// Set by the cases that run the studio's real screens (the screens' own test).
bool gRealStudioScreens = false;
// Set while the film events' cases run: only their battles are seen here.
static bool gFilmCases = false;
static int StudioScreenEnds(QJL_Proc *, int *, void *, void *) { return 1; }
static PROC_FUNCTIONS gStudioScreenEnds = {StudioScreenEnds, StudioScreenEnds, StudioScreenEnds};

extern "C" void __real__ZN3kav21GSYS_QueueProcAsEventEPNS_9GameEventEiPKNS_14PROC_FUNCTIONSEPv(GameEvent *, s32,
                                                                                               const PROC_FUNCTIONS *,
                                                                                               void *);
extern "C" void __wrap__ZN3kav21GSYS_QueueProcAsEventEPNS_9GameEventEiPKNS_14PROC_FUNCTIONSEPv(
    GameEvent *event, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  gScreens.run.push_back(funcs);
  if (funcs == &BATTLE_PROC_FUNCTIONS && !gFilmCases) {
    __real__ZN3kav21GSYS_QueueProcAsEventEPNS_9GameEventEiPKNS_14PROC_FUNCTIONSEPv(event, ovl, funcs, param);
    return;
  }
  // A showing's battle replays a film: the case gives its outcome. An acted
  // film's battle is fought as it is.
  if (funcs == &BATTLE_PROC_FUNCTIONS && (((BtlSetup *)param)->miscBits & 0x18) == 0x10) {
    BtlSetup *s = (BtlSetup *)param;
    s->result = gScreens.battleResult;
    s->studioResult = gScreens.outcome;
    s->studioScore = gScreens.audience;
    s->studioReplayQuit = gScreens.quit;
    gScreens.seatMask = s->studioBriefing;
    if ((s->miscBits & 0x18) == 0x10 && s->recBuffer)
      gScreens.shownInput.assign((const u8 *)s->recBuffer, (const u8 *)s->recBuffer + s->recLength);
    if ((s->miscBits & 0x18) == 0x10 && s->parties[1] && VoskParty_GetVskCount(s->parties[1]) >= 2) {
      for (u32 i = 0; i < 2; i++)
        gScreens.opponentSpecies[i] = VoskParty_GetParam(VoskParty_GetVsk(s->parties[1], i), 5, nullptr);
      u16 name[11];
      VoskParty_GetParam(VoskParty_GetVsk(s->parties[1], 0), 116, name);
      gScreens.opponentName.clear();
      for (u16 ch : name) {
        if (ch == 0xFFFF) break;
        gScreens.opponentName += ch < 128 ? (char)ch : '?';
      }
    }
  } else if (funcs == &VSKW_BRIEFING_PROC_FUNCTIONS && gScreens.briefingAudience >= 0) {
    ((VskwBriefingParam *)param)->audience = gScreens.briefingAudience;
  }
  if (funcs == &VSKW_BRIEFING_PROC_FUNCTIONS && !gRealStudioScreens) {
    ((VskwBriefingParam *)param)->skipped = gScreens.skip;
    ((VskwBriefingParam *)param)->seatMask = 2;
  }
  // The studio's screens wait for the player: these cases see them end at
  // once, unless a case runs the real ones.
  if (!gRealStudioScreens && (funcs == &VSKW_BRIEFING_PROC_FUNCTIONS || funcs == &VSKW_BRIEFING_CREDITS_PROC_FUNCTIONS ||
                              funcs == &VSKW_SELECTSCREEN_PROC_FUNCTIONS)) {
    __real__ZN3kav21GSYS_QueueProcAsEventEPNS_9GameEventEiPKNS_14PROC_FUNCTIONSEPv(event, ovl, &gStudioScreenEnds, param);
    return;
  }
  __real__ZN3kav21GSYS_QueueProcAsEventEPNS_9GameEventEiPKNS_14PROC_FUNCTIONSEPv(event, ovl, funcs, param);
}

// Without a sound driver a music fade never ends and a change cannot load:
// these cases neither wait for one nor change the music.
bool gNoMusicWait = false;
extern "C" GameEvent *__real__ZN3kav23EventBGMFadeWait_CreateEPNS_10GameSystemE(GameSystem *);
extern "C" GameEvent *__wrap__ZN3kav23EventBGMFadeWait_CreateEPNS_10GameSystemE(GameSystem *system) {
  return gNoMusicWait ? nullptr : __real__ZN3kav23EventBGMFadeWait_CreateEPNS_10GameSystemE(system);
}

extern "C" GameEvent *__real__ZN3kav21EventBGMChange_CreateEPNS_10GameSystemEitt(GameSystem *, s32, u16, u16);
extern "C" GameEvent *__wrap__ZN3kav21EventBGMChange_CreateEPNS_10GameSystemEitt(GameSystem *system, s32 bgm, u16 out,
                                                                                 u16 in) {
  return gNoMusicWait ? nullptr : __real__ZN3kav21EventBGMChange_CreateEPNS_10GameSystemEitt(system, bgm, out, in);
}

// Only the film events' cases catch the store; the others get the real one.
bool gCatchFilmStore = false;
extern "C" void __real__ZN3kav24BattleRecTool_StoreSetupEPNS_8BtlSetupE(BtlSetup *setup);
extern "C" void __wrap__ZN3kav24BattleRecTool_StoreSetupEPNS_8BtlSetupE(BtlSetup *setup) {
  if (!gCatchFilmStore) {
    __real__ZN3kav24BattleRecTool_StoreSetupEPNS_8BtlSetupE(setup);
    return;
  }
  gScreens.stored = true;
  gScreens.stored_ = *setup;
  for (u32 i = 0; i < 2; i++) {
    gScreens.storedClasses[i] = setup->trainers[i] ? setup->trainers[i]->trainerClass : 0;
    gScreens.storedCounts[i] = setup->parties[i] ? VoskParty_GetVskCount(setup->parties[i]) : 0;
  }
  gScreens.costar = setup->trainers[1] ? Ascii(setup->trainers[1]->name) : "";
}

// The film cases answer the party list at once with `castPick`.
extern "C" GameEvent *__real__ZN3kav20EventVoskList_CreateEPNS_10GameSystemEPNS_5FieldEPvS4_(GameSystem *, Field *,
                                                                                            void *, void *);
static BOOL FilmListEnds(GameEvent *, int *, void *) { return TRUE; }
static bool gAnswerFilmList = false;
extern "C" GameEvent *__wrap__ZN3kav20EventVoskList_CreateEPNS_10GameSystemEPNS_5FieldEPvS4_(GameSystem *system,
                                                                                            Field *field,
                                                                                            void *list, void *status) {
  if (!gAnswerFilmList) return __real__ZN3kav20EventVoskList_CreateEPNS_10GameSystemEPNS_5FieldEPvS4_(system, field, list, status);
  auto *l = (VoskListParam *)list;
  gScreens.listShown = true;
  gScreens.list = *l;
  std::memcpy(l->entryOrder, gScreens.castPick, sizeof gScreens.castPick);
  l->position = gScreens.listPosition;
  l->result = 0;
  return GameEvent_Create(system, nullptr, FilmListEnds, sizeof(u32));
}

namespace {

class FilmEvents : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    UseKitArchive("a/2/6/9");
    UseKitArchive("a/2/7/2");
    UseKitArchive("a/2/7/1");  // the film leader's graphics
    UseKitArchive("a/0/2/3");  // and its font
    UseKitArchive("a/2/7/4");  // the acted battle's film rules
    UseKitArchive("a/2/7/5");  // and scripts
    QJL_TextRndInit(0);          // the renderer the game's start makes
    gScreens = Screens{};
    gNoMusicWait = true;
    gCatchFilmStore = true;
    gAnswerFilmList = true;
    gFilmCases = true;
    gd_ = GSYS_GetGameData(&sys_);
    save_ = ZuridovuSave_Get(gd_);
  }
  void TearDown() override {
    void **slot = GameData_GetZuridovuSystemPtr(gd_);
    if (*slot) ZuridovuSystem_Free((ZuridovuSystem *)*slot);
    *slot = nullptr;
    gNoMusicWait = false;
    gCatchFilmStore = false;
    gAnswerFilmList = false;
    gFilmCases = false;
    CreatureGameSystemTest::TearDown();
  }
  ZuridovuSystem *Studio() {
    void **slot = GameData_GetZuridovuSystemPtr(gd_);
    if (!*slot) *slot = ZuridovuSystem_Create(GAMESYS_EVENT_HEAP);
    ZuridovuSystem_SetResultVar((ZuridovuSystem *)*slot, &result_);
    return (ZuridovuSystem *)*slot;
  }
  void Download(u32 slot, u32 film, const std::vector<u8> &input = {}) {
    u8 *m = (u8 *)getZuridovuBlock();
    std::memset(m, 0, ZURIDOVU_BUFFER_SIZE);
    std::memcpy(m + 52, &film, 4);
    m[100] = 1;
    const u32 length = (u32)input.size();  // the film's recorded input
    std::memcpy(m + 80, &length, 4);
    if (length) std::memcpy(m + 84, input.data(), length);
    u32 step = 0, r = 0;
    for (int i = 0; i < 2000 && (i == 0 || (r != 2 && r != 3)); i++) r = Zuridovu_SaveDownloadedMovie(gd_, 0, slot, &step);
    ASSERT_EQ(r, 2u);
  }
  // Runs the event with the sound's frame too, as the main loop does; false
  // when it did not end.
  bool Play(GameEvent *event) {
    GSYS_SetNowEvent(&sys_, event);
    // The screens' wipes and palette fades step as in the main loop.
    for (int n = 0; n < 3000; n++) {
      GSYS_Update(&sys_);
      QJL_FadeUpdate();
      QJL_WipeMain();
      GameUpdateVBlank();
      if (QJL_HeapStatusCheck(BTL_HEAP_SYSTEM)) gScreens.battleFrames++;
      if (!GSYS_CheckNowEvent(&sys_)) return true;
    }
    return false;
  }
  // As Play, with the keys `keys(frame)` newly pressed each frame.
  bool PlayKeys(GameEvent *event, const std::function<u32(int)> &keys, int frames = 3000) {
    GSYS_SetNowEvent(&sys_, event);
    for (int n = 0; n < frames; n++) {
      m2test::HoldKeys(keys(n));
      GCTX_HIDUpdate();
      GSYS_Update(&sys_);
      QJL_FadeUpdate();
      BrightnessController_Update();
      QJL_WipeMain();
      GameUpdateVBlank();
      m2test::HoldKeys(0);
      if (!GSYS_CheckNowEvent(&sys_)) return true;
    }
    return false;
  }
  // The frames an acted film's battle may take: its messages wait as on screen.
  static constexpr int kActFrames = 20000;
  // Acts a film through the battle process: the player answers every
  // prompt with A (the first command, the first move, the first choice).
  bool Act(GameEvent *event) {
    gFadeSet = true;  // no sound layer counts the battle's music fade down
    gFading = FALSE;
    const bool ended = PlayKeys(event, [](int f) { return f % 2 ? 0u : (u32)KEY_A; }, kActFrames);
    gFadeSet = false;
    return ended;
  }
  bool Ran(const PROC_FUNCTIONS *funcs) {
    for (const PROC_FUNCTIONS *f : gScreens.run)
      if (f == funcs) return true;
    return false;
  }
  GameData *gd_ = nullptr;
  ZuridovuSave *save_ = nullptr;
  u16 result_ = 77;
};

// The kit's films 1-7 carry rules 1-7 (rule 3 asks level 2, rule 7 film 3).
TEST_F(FilmEvents, UnlockRules) {
  EventWork *ew = GameData_GetEventWork(gd_);
  EventCinevra_UnlockMovies(save_, gd_, 0, 0, 4999);
  for (u32 n = 1; n < 8; n++) EXPECT_FALSE(ZuridovuSave_IsMovieUnlocked(save_, n)) << n;

  EventCinevra_UnlockMovies(save_, gd_, 0, 1, 5000);  // film 0's success, the audience
  EXPECT_TRUE(ZuridovuSave_IsMovieUnlocked(save_, 1));
  EXPECT_TRUE(ZuridovuSave_IsMovieUnlocked(save_, 4));
  EXPECT_FALSE(ZuridovuSave_IsMovieUnlocked(save_, 2));

  save_->levelPoints = 40;               // level 2
  ZuridovuSave_SetFlag(save_, 5, 0);     // the first showing
  ZuridovuSave_SetFlag(save_, 2, 3);     // film 3 completed, but no flag 2400
  EventCinevra_UnlockMovies(save_, gd_, 9, 1, -1);
  EXPECT_TRUE(ZuridovuSave_IsMovieUnlocked(save_, 3));
  EXPECT_TRUE(ZuridovuSave_IsMovieUnlocked(save_, 6));
  EXPECT_FALSE(ZuridovuSave_IsMovieUnlocked(save_, 7));
  EXPECT_FALSE(ZuridovuSave_IsMovieUnlocked(save_, 5));
  EXPECT_TRUE(ZuridovuSave_IsMovieUnlocked(save_, 10));  // film 9's success
  EXPECT_FALSE(ZuridovuSave_IsMovieUnlocked(save_, 11));

  EventWork_FlagSet(ew, 2400);
  for (u32 n = 0; n < 39; n++) ZuridovuSave_SetFlag(save_, 2, n);
  EventCinevra_UnlockMovies(save_, gd_, 0, 0, 0);
  EXPECT_TRUE(ZuridovuSave_IsMovieUnlocked(save_, 2));
  EXPECT_TRUE(ZuridovuSave_IsMovieUnlocked(save_, 5));
  EXPECT_TRUE(ZuridovuSave_IsMovieUnlocked(save_, 7));

  EXPECT_EQ(EventCinevra_GetUnlockKind(7), 7u);
  EXPECT_EQ(EventCinevra_GetUnlockKind(40), 0u);  // past the films
}

TEST_F(FilmEvents, CastsFromTheCastFile) {
  PlayerInfo *me = GetGameDataPlayerInfo(gd_);
  VoskParty *party = VoskParty_Create(GAMESYS_EVENT_HEAP);
  EventCinevra_CreateCastParty(me, party, GAMESYS_EVENT_HEAP, 1, 0);
  ASSERT_EQ(VoskParty_GetVskCount(party), 1u);
  PartyVsk *c = VoskParty_GetVsk(party, 0);
  EXPECT_EQ(VoskParty_GetParam(c, 5, nullptr), 1u);     // species
  EXPECT_EQ(VoskParty_GetParam(c, 158, nullptr), 10u);  // level
  EXPECT_EQ(VoskParty_GetParam(c, 6, nullptr), 17u);    // held item
  EXPECT_EQ(VoskParty_GetParam(c, 112, nullptr), 3u);   // nature
  EXPECT_EQ(VoskParty_GetParam(c, 54, nullptr), 45u);
  EXPECT_EQ(VoskParty_GetParam(c, 55, nullptr), 33u);
  for (u32 j = 0; j < 6; j++) {
    EXPECT_EQ(VoskParty_GetParam(c, 70 + j, nullptr), 5 * j) << j;
    EXPECT_EQ(VoskParty_GetParam(c, 13 + j, nullptr), 10 * j) << j;
  }
  EXPECT_EQ(VoskParty_GetParam(c, 7, nullptr), getIDAsUInt(me));

  // The opponents follow the player's side.
  EventCinevra_CreateCastParty(me, party, GAMESYS_EVENT_HEAP, 1, 1);
  ASSERT_EQ(VoskParty_GetVskCount(party), 2u);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, 0), 5, nullptr), 2u);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(party, 1), 5, nullptr), 3u);

  // Counts past the records build what the file holds; no file, no cast.
  EventCinevra_CreateCastParty(me, party, GAMESYS_EVENT_HEAP, 2, 1);
  EXPECT_EQ(VoskParty_GetVskCount(party), 1u);
  EventCinevra_CreateCastParty(me, party, GAMESYS_EVENT_HEAP, 0, 0);
  EXPECT_EQ(VoskParty_GetVskCount(party), 0u);
  EventCinevra_CreateCastParty(me, party, GAMESYS_EVENT_HEAP, 30, 0);
  EXPECT_EQ(VoskParty_GetVskCount(party), 0u);
  QJL_HeapFree(party);
}

TEST_F(FilmEvents, ActingRecordsTheFilm) {
  Studio();
  save_->levelPoints = 45;  // level 2
  setTrainerGender(GetGameDataPlayerInfo(gd_), 0);
  const u32 before = QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP);
  s32 request[2] = {5, 0x101};  // film 1
  ASSERT_TRUE(Act(EventCinevra_CreateFilmEvent(&sys_, request)));
  EXPECT_EQ(result_, 1);
  ASSERT_TRUE(gScreens.stored);
  const BtlSetup &s = gScreens.stored_;
  EXPECT_EQ(s.miscBits & 0x18, 0x08);
  EXPECT_EQ(s.studioDataId, 1);
  EXPECT_EQ(s.studioCastSource, 1);
  EXPECT_EQ(s.studioLevel, 2);
  EXPECT_GE(s.studioRating, 120);  // the kit's level 2: 120 and below 5 more
  EXPECT_LT(s.studioRating, 125);
  EXPECT_EQ(s.battleBgm, 1204);
  EXPECT_EQ(s.winBgm, 1148);
  EXPECT_EQ(s.badgeCount, 8);
  EXPECT_EQ(s.fieldStatus.background, 9u);
  EXPECT_EQ(s.fieldStatus.ground, 14u);
  EXPECT_NE(s.texts[1], nullptr);
  EXPECT_EQ(gScreens.storedClasses[1], 31u);  // the co-star, gender 0
  EXPECT_EQ(gScreens.costar, "N1");
  EXPECT_EQ(gScreens.storedClasses[0], 71u);  // the recorded class
  EXPECT_EQ(gScreens.storedCounts[0], 1u);
  EXPECT_EQ(gScreens.storedCounts[1], 2u);
  EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), before);
}

// With the player's own cast the studio system gives party 0.
TEST_F(FilmEvents, ActingWithThePlayersCast) {
  ZuridovuSystem_SetUsePlayerCast(Studio(), 1);
  s32 request[2] = {0, 1};
  ASSERT_TRUE(Act(EventCinevra_CreateFilmEvent(&sys_, request)));
  ASSERT_TRUE(gScreens.stored);
  EXPECT_EQ(gScreens.stored_.studioCastSource, 0);
  EXPECT_EQ(gScreens.storedCounts[1], 2u);
}

TEST_F(FilmEvents, WatchingAReceivedFilm) {
  Studio();
  Download(2, 0);
  gScreens.audience = 6000;
  s32 slot = 2;
  const u32 before = QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP);
  ASSERT_TRUE(Play(EventCinevra_CreateWatchSlotEvent(&sys_, &slot)));
  EXPECT_EQ(result_, 1);
  const std::vector<const PROC_FUNCTIONS *> want = {&VSKW_COUNT_PROC_FUNCTIONS, &VSKW_BRIEFING_PROC_FUNCTIONS,
                                                    &BATTLE_PROC_FUNCTIONS, &VSKW_BRIEFING_CREDITS_PROC_FUNCTIONS};
  EXPECT_EQ(gScreens.run, want);
  EXPECT_TRUE(ZuridovuSave_CheckFlag(save_, 5, 0));
  EXPECT_TRUE(ZuridovuSave_IsMovieUnlocked(save_, 1));  // film 0's success
  EXPECT_TRUE(ZuridovuSave_IsMovieUnlocked(save_, 4));  // the audience
  EXPECT_TRUE(ZuridovuSave_IsMovieUnlocked(save_, 6));  // the first showing
  EXPECT_EQ(QJL_HeapGetFreeSize(GAMESYS_EVENT_HEAP), before);
}

// Film 1's first opponent shows as film species 652 with its film name; the
// second shows its own species.
TEST_F(FilmEvents, AShowingsCastTakesTheFilmsSpecies) {
  Studio();
  Download(2, 1);
  s32 slot = 2;
  ASSERT_TRUE(Play(EventCinevra_CreateWatchSlotEvent(&sys_, &slot)));
  EXPECT_EQ(gScreens.opponentSpecies[0], 652u);
  EXPECT_EQ(gScreens.opponentName, "N164");
  EXPECT_EQ(gScreens.opponentSpecies[1], 3u);
}

// The showing replays the film's own recorded input, not the last battle's.
TEST_F(FilmEvents, AShowingPlaysTheFilmsInput) {
  Studio();
  Download(2, 0, {7, 8, 9});
  s32 slot = 2;
  ASSERT_TRUE(Play(EventCinevra_CreateWatchSlotEvent(&sys_, &slot)));
  ASSERT_TRUE(Ran(&BATTLE_PROC_FUNCTIONS));
  EXPECT_EQ(gScreens.shownInput, (std::vector<u8>{7, 8, 9}));
  EXPECT_GT(gScreens.battleFrames, 0) << "the battle process played it";
}

TEST_F(FilmEvents, WatchingWithoutABattleOrCredits) {
  Studio();
  Download(2, 0);
  s32 slot = 2;
  gScreens.skip = 1;  // the briefing goes straight to the field
  ASSERT_TRUE(Play(EventCinevra_CreateWatchSlotEvent(&sys_, &slot)));
  EXPECT_FALSE(Ran(&BATTLE_PROC_FUNCTIONS));
  EXPECT_FALSE(Ran(&VSKW_BRIEFING_CREDITS_PROC_FUNCTIONS));

  gScreens = Screens{};
  gScreens.quit = 1;  // stopped during the battle: no credits
  ASSERT_TRUE(Play(EventCinevra_CreateWatchSlotEvent(&sys_, &slot)));
  EXPECT_TRUE(Ran(&BATTLE_PROC_FUNCTIONS));
  EXPECT_FALSE(Ran(&VSKW_BRIEFING_CREDITS_PROC_FUNCTIONS));
}

TEST_F(FilmEvents, WatchingLeavesTheStudioAlone) {
  Studio();
  // An empty slot shows nothing and reports 0.
  s32 slot = 3;
  ASSERT_TRUE(Play(EventCinevra_CreateWatchSlotEvent(&sys_, &slot)));
  EXPECT_EQ(result_, 0);
  EXPECT_TRUE(gScreens.run.empty());

  // A film past the studio's own is shown without touching its flags.
  result_ = 77;
  Download(2, 41);
  slot = 2;
  ASSERT_TRUE(Play(EventCinevra_CreateWatchSlotEvent(&sys_, &slot)));
  EXPECT_TRUE(Ran(&BATTLE_PROC_FUNCTIONS));
  EXPECT_EQ(result_, 77);
  EXPECT_FALSE(ZuridovuSave_CheckFlag(save_, 5, 41));

  // Run away from a showing: result 0, no flags.
  Download(2, 0);
  gScreens = Screens{};
  gScreens.battleResult = 3;
  ASSERT_TRUE(Play(EventCinevra_CreateWatchSlotEvent(&sys_, &slot)));
  EXPECT_EQ(result_, 0);
  EXPECT_FALSE(ZuridovuSave_CheckFlag(save_, 5, 0));

  // A film number past the slot values holds no film.
  Download(2, 44);
  gScreens = Screens{};
  ASSERT_TRUE(Play(EventCinevra_CreateWatchSlotEvent(&sys_, &slot)));
  EXPECT_TRUE(gScreens.run.empty());
}

// The book's "none" becomes 41; the record monitor runs on its own copy of
// the parameter, so the caller's may go at once.
TEST_F(FilmEvents, TheScreensRun) {
  Studio();
  // The book without a save lists nothing; B leaves it with no choice.
  u16 choice = 5;
  ZuridovuBookParam book{nullptr, nullptr, &choice};
  ASSERT_TRUE(PlayKeys(EventCinevra_CreateMoviePickerEvent(&sys_, &book), [](int f) { return f % 8 ? 0u : 0x2u; }));
  EXPECT_EQ(choice, 41);

  auto *values = (ZuridovuRecordMonitorParam *)QJL_HeapAlloc(GAMESYS_EVENT_HEAP, sizeof(ZuridovuRecordMonitorParam), TRUE);
  GameEvent *monitor = EventCinevra_CreateScreenEvent(&sys_, values);
  QJL_HeapFree(values);
  // The first B enters key mode, the next leaves.
  ASSERT_TRUE(PlayKeys(monitor, [](int f) { return f % 8 ? 0u : 0x2u; }));

  // The menu (the film select screen, which waits for the player) runs on
  // its own copy too: its cases are the screen's (FilmSelectFromTheField).

  ASSERT_TRUE(Play(EventCinevra_CreateCastSelectEvent(&sys_, Studio())));

  // The studio's own film has not been recorded: nothing to show.
  gScreens = Screens{};
  result_ = 77;
  ASSERT_TRUE(Play(EventCinevra_CreateWatchBlockEvent(&sys_, nullptr)));
  EXPECT_EQ(result_, 0);
  EXPECT_TRUE(gScreens.run.empty());
}

// The studio from the cast choice to the saved film: the chosen cast acts,
// the save event keeps the take, its fame and records and writes the film,
// and watching it gives level points once.
TEST_F(FilmEvents, AChosenCastsTakeIsKeptAndSaved) {
  VoskParty *own = GameData_GetParty(gd_);
  for (u16 species : {1, 2}) {
    PartyVsk *c = VoskParty_NewVsk(species, 10, 1, 0, species, GAMESYS_EVENT_HEAP);
    const u32 fame = species == 1 ? 250 : 20;
    VoskParty_SetParam(c, 179, &fame);
    VoskParty_AddVsk(own, c);
    QJL_HeapFree(c);
  }
  ZuridovuSystem *studio = Studio();
  ZuridovuSystem_SetMovie(studio, 2);  // the kit's cast size 3
  {
    // The party list's record as the list leaves it: positions 2, 0 and 1.
    VoskListParam list{};
    ZuridovuSystem_SetupVoskList(studio, gd_, &list);
    list.entryOrder[0] = 2;
    list.entryOrder[2] = 1;
    list.position = 6;
    ZuridovuSystem_SetCastFromVoskList(studio, &list);
    EXPECT_EQ(result_, 1);
  }

  ZuridovuSystem_SetUsePlayerCast(studio, 1);
  ZuridovuSystem_SetSaveSlot(studio, 3);
  gCatchFilmStore = false;  // the real recording
  s32 request[2] = {3, 2};
  ASSERT_TRUE(Act(EventCinevra_CreateFilmEvent(&sys_, request)));
  EXPECT_EQ(result_, 1);
  // The take's score is the battle's total: its points times the film's
  // multiplier and the studio grade (120 and more at this level) pass the
  // total's top, 9999.
  EXPECT_EQ(studio->take.score, 9999);
  EXPECT_EQ(studio->ending, 0u);  // the battle reached none of the film's endings

  // A read of another slot between filming and saving leaves the take alone.
  EXPECT_EQ(Zuridovu_CountDownloadedMovies(GameData_GetSaveControl(gd_), GAMESYS_EVENT_HEAP), 0u);
  RecordBlock *records = (RecordBlock *)GameData_GetRecords(gd_);
  const u32 takes = RecordGet(records, 131);
  s16 saved = -1;
  GameEvent *saving = EventZuridovuSave_Create(&sys_, &saved);
  bool done = false;
  for (int i = 0; i < 20000 && !done; i++) done = saving->callback(saving, &saving->seq, saving->work);
  GameEvent_Free(saving);
  ASSERT_TRUE(done);
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(save_->records[2].score, 9999);
  EXPECT_TRUE(ZuridovuSave_IsMovieFilmed(save_, 2));
  EXPECT_EQ(save_->lastSeries[0], 1);
  EXPECT_EQ(RecordGet(records, 51), 9999u);
  EXPECT_EQ(RecordGet(records, 131), takes + 1);
  // Positions 2, 0 (the first) and 1: ending 0's -30 each, fame kept at 0
  // and up.
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(own, 0), 179, nullptr), 190u);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(own, 1), 179, nullptr), 0u);
  SaveControl *control = GameData_GetSaveControl(gd_);
  ASSERT_TRUE(Zuridovu_CheckDownloadedMovie(control, GAMESYS_EVENT_HEAP, 3));
  EXPECT_EQ(Zuridovu_GetDownloadedMovieField(control, GAMESYS_EVENT_HEAP, 3, 0, nullptr), 2u);
  // The film keeps the cast that acted, in cast order; without a buffer a
  // creature field reads 0.
  PartyVsk actor;
  EXPECT_EQ(Zuridovu_GetDownloadedMovieField(control, GAMESYS_EVENT_HEAP, 3, 2, &actor), 1u);
  EXPECT_EQ(VoskParty_GetParam(&actor, 5, nullptr), 2u);
  EXPECT_EQ(Zuridovu_GetDownloadedMovieField(control, GAMESYS_EVENT_HEAP, 3, 2, nullptr), 0u);

}

// Watching a stored film (one showing a case: the harness's field opens
// once): the first showing of ending 1 gives the kit's 10 level points,
// none once the script marked the slot watched; the points stop at 99.
struct FilmWatchPointsCase {
  s16 pointsBefore;
  u8 watched;
  u32 ending;
  u32 pointsAfter;
};
class FilmWatchPoints : public FilmEvents {
 protected:
  void Watch(const FilmWatchPointsCase &c) {
    Studio();
    Download(3, 2);
    save_->levelPoints = c.pointsBefore;
    ZuridovuSave_SetSlotWatched(save_, 3, c.watched);
    gScreens.outcome = c.ending;
    s32 slot = 3;
    ASSERT_TRUE(Play(EventCinevra_CreateWatchSlotEvent(&sys_, &slot)));
    EXPECT_EQ(ZuridovuSave_GetLevelPoints(save_), c.pointsAfter);
    EXPECT_TRUE(ZuridovuSave_CheckFlag(save_, c.ending == 1 ? 2 : 4, 2));
  }
};
TEST_F(FilmWatchPoints, FirstShowing) { Watch({0, 0, 1, 10}); }
TEST_F(FilmWatchPoints, SlotAlreadyWatched) { Watch({0, 1, 1, 0}); }
TEST_F(FilmWatchPoints, PointsStopAt99) {
  Watch({90, 0, 2, 99});
  EXPECT_EQ(MedalBox_GetMedalStatus(SaveControl_GetMedalBox(GameData_GetSaveControl(gd_)), 219), (u32)MEDAL_EARNED);
}

// The cast selection hands the party list the studio's record and takes
// its pick; leaving the list without one answers 0.
TEST_F(FilmEvents, TheCastSelectionTakesTheListsPick) {
  ZuridovuSystem *studio = Studio();
  ZuridovuSystem_SetMovie(studio, 2);
  gScreens.castPick[0] = 3;
  ASSERT_TRUE(Play(EventCinevra_CreateCastSelectEvent(&sys_, studio)));
  ASSERT_TRUE(gScreens.listShown);
  EXPECT_EQ(gScreens.list.mode, 22u);
  ASSERT_NE(gScreens.list.regulation, nullptr);
  EXPECT_EQ(gScreens.list.regulation->bytes[3], 3);
  EXPECT_EQ(result_, 1);
  EXPECT_EQ(studio->cast[0], 3);
  EXPECT_EQ(studio->cast[1], 1);
}

TEST_F(FilmEvents, LeavingTheCastSelectionAnswersNone) {
  ZuridovuSystem *studio = Studio();
  gScreens.listPosition = 7;
  ASSERT_TRUE(Play(EventCinevra_CreateCastSelectEvent(&sys_, studio)));
  EXPECT_EQ(result_, 0);
}

// ---------------------------------------------------------------- the film leader

// What the leader's work showed, frame by frame, up to its last frame.
struct LeaderSeen {
  std::vector<u32> steps;         // each step the sequence moved to
  std::vector<int> stepFrames;    // the frame it moved there
  std::vector<s32> counts;        // the count whenever it changed
  int frames = 0;
  u32 flags = 0;
  s16 pos[VSKW_COUNT_ACTORS][2] = {};
  bool shown[VSKW_COUNT_ACTORS] = {};
  u32 ink[VSKW_COUNT_WINDOWS] = {};
  u32 heapsLeft = 0;
} gLeader;

u32 LeaderInk(const VskwCountWork *w, u32 i) {
  if (!w->windows[i].window) return 0;
  const QJL_Bitmap *b = BmpWin_GetBitmap(w->windows[i].window);
  u32 n = 0;
  for (u32 k = 0; k < QJL_BitmapCalcPixelDataSize(b); k++) n += QJL_BitmapGetPixelData(b)[k] != 0;
  return n;
}

int LeaderSpy(QJL_Proc *proc, int *seq, void *param, void *work) {
  auto *w = (VskwCountWork *)work;
  const int done = VskwCount_Main(proc, seq, param, work);
  gLeader.frames++;
  if (gLeader.steps.empty() || gLeader.steps.back() != w->step) {
    gLeader.steps.push_back(w->step);
    gLeader.stepFrames.push_back(gLeader.frames);
  }
  if (gLeader.counts.empty() || gLeader.counts.back() != w->count) gLeader.counts.push_back(w->count);
  if (done) {
    gLeader.flags = w->flags;
    for (u32 i = 0; i < VSKW_COUNT_ACTORS; i++) {
      if (!w->actors[i]) continue;
      ClActor_GetPos(w->actors[i], &gLeader.pos[i][0], &gLeader.pos[i][1]);
      gLeader.shown[i] = ClActor_IsVisible(w->actors[i]);
    }
    for (u32 i = 0; i < VSKW_COUNT_WINDOWS; i++) gLeader.ink[i] = LeaderInk(w, i);
  }
  return done;
}

bool Overlay139Loaded() {
  const u32 region = QJL_OvlGetMemoryRegion(VSKW_COUNT_OVERLAY);
  QJL_OvlSlot *list = QJL_OvlGetList(region);
  for (u32 i = 0; i < QJL_OvlGetListCount(region); i++)
    if (list[i].loaded && list[i].id == (s32)VSKW_COUNT_OVERLAY) return true;
  return false;
}

// The ink of "Lead " alone in the tagline's window, printed the same way.
u32 LeadInkAlone() {
  const HeapID heap = GAMESYS_EVENT_HEAP;
  QJL_Font *font = QJL_FontCreate(23, 0, 0, FALSE, heap);
  PrintQueue *queue = PrintQueue_CreateDefault(heap);
  QJL_Bitmap *bitmap = QJL_BitmapCreate(26, 2, 32, heap);
  QJL_StrBuf *text = QJL_StrBufCreate(16, heap);
  for (const char *c = "Lead "; *c; c++) QJL_StrBufAppend(text, (u16)*c);
  QJL_BitmapFill(bitmap, 0);
  PrintQueue_PrintColor(queue, bitmap, 80, 0, text, font, 0x440);
  while (!PrintQueue_IsEmpty(queue)) PrintQueue_Main(queue);
  u32 n = 0;
  for (u32 k = 0; k < QJL_BitmapCalcPixelDataSize(bitmap); k++) n += QJL_BitmapGetPixelData(bitmap)[k] != 0;
  QJL_StrBufFree(text);
  QJL_BitmapFree(bitmap);
  PrintQueue_Free(queue);
  QJL_FontFree(font);
  return n;
}

class FilmLeader : public FilmEvents {
 protected:
  void SetUp() override {
    FilmEvents::SetUp();
    gLeader = LeaderSeen{};
    m2test::gSounds.clear();
    VSKW_COUNT_PROC_FUNCTIONS.main = LeaderSpy;
  }
  // Watches film `film` in slot 2 and reports the leader's last frame.
  void WatchFilm(u32 film) {
    Studio();
    Download(2, film);
    s32 slot = 2;
    ASSERT_TRUE(Play(EventCinevra_CreateWatchSlotEvent(&sys_, &slot))) << gLeader.frames << " leader frames";
    ASSERT_GT(gLeader.frames, 0) << "the leader ran";
    EXPECT_EQ(QJL_HeapGetSize(VSKW_COUNT_HEAP), 0u) << "heap 154 is gone";
    EXPECT_FALSE(Overlay139Loaded());
  }
};

// The count-down plays three times (the count stops at 2), the line-up
// shows for 180 frames between fades, then the title card; the scene
// waits 60 frames before each of the line-up and the title.
TEST_F(FilmLeader, CountsDownThenShowsTheLineUpAndTheTitle) {
  WatchFilm(1);
  const std::vector<u32> steps = {10, 100, 105, 110, 120, 200, 210, 220, 300, 310, 320, VSKW_COUNT_DONE};
  ASSERT_EQ(gLeader.steps, steps);
  auto at = [&](u32 step) {
    for (size_t i = 0; i < gLeader.steps.size(); i++)
      if (gLeader.steps[i] == step) return gLeader.stepFrames[i];
    return -1;
  };
  EXPECT_EQ(at(120) - at(110), 60);
  EXPECT_GE(at(210) - at(200), 180);
  EXPECT_EQ(at(320) - at(310), 180);
  EXPECT_EQ(gLeader.counts, (std::vector<s32>{0, 1, 2}));
  EXPECT_TRUE(gLeader.flags & VSKW_COUNT_FLAG_COUNTED);
  // The count-down went off the screen; the line-up was hidden again.
  EXPECT_FALSE(gLeader.shown[0]);
  EXPECT_EQ(gLeader.pos[0][1], 256);
  for (u32 i = 1; i < VSKW_COUNT_ACTORS; i++) EXPECT_FALSE(gLeader.shown[i]) << i;
  // Position indexes 1 and 2 from the table, 3 and 4 past it at 0, 0.
  EXPECT_EQ(gLeader.pos[1][0], 40);
  EXPECT_EQ(gLeader.pos[1][1], 60);
  EXPECT_EQ(gLeader.pos[3][0], 200);
  EXPECT_EQ(gLeader.pos[3][1], 150);
  for (u32 i : {5u, 6u}) EXPECT_TRUE(gLeader.pos[i][0] == 0 && gLeader.pos[i][1] == 0) << i;
  // The count's sound at the first play, the line-up's at its start.
  std::vector<u16> leader;
  for (u16 se : m2test::gSounds)
    if (se == 2235 || se == 2236) leader.push_back(se);
  EXPECT_EQ(leader, (std::vector<u16>{2235, 2236}));
  EXPECT_GT(gLeader.ink[0], 0u) << "the title was printed";
  EXPECT_GT(gLeader.ink[1], 0u) << "the tagline was printed";
}

// A female player's tagline names the film's lead; a film past the
// studio's forty has no title card at all and still runs to its end.
TEST_F(FilmLeader, TheTaglineNamesTheLeadAndAFilmPastTheTablesHasNoCard) {
  WatchFilm(41);
  EXPECT_EQ(gLeader.steps.back(), (u32)VSKW_COUNT_DONE);
  EXPECT_EQ(gLeader.ink[0], 0u);
  EXPECT_EQ(gLeader.ink[1], 0u);

  // Line 84 is "Lead " and the lead's name: wider than "Lead " alone.
  gLeader = LeaderSeen{};
  gScreens = Screens{};
  setTrainerGender(GetGameDataPlayerInfo(gd_), 1);
  WatchFilm(1);
  EXPECT_GT(gLeader.ink[1], LeadInkAlone());
}

// ---------------------------------------------------------------- the movie book

// What the book's work held on its frames.
struct BookSeen {
  VskwBookWork *w = nullptr;
  s32 movieCount = -1;
  std::vector<u16> movies;
  std::vector<s32> pages;       // each page the book moved to
  std::vector<s32> castPages;   // each cast page shown
  u32 subStep = 0;
  s32 castSize = 0;
  bool knob = false;
  s32 markBits = -1;
  // What the list page drew at each list position, and each cast page.
  struct ListDrawn {
    bool knob = false;
    s16 knobY = 0;
    u16 left = 0, right = 0;
    u8 poster = 0;
    u16 colour = 0;  // main BG palette 0, colour 1
  };
  std::map<s32, ListDrawn> list;
  struct CastDrawn {
    std::array<bool, 7> icons{};
    std::array<u32, 7> iconPalettes{}, wantPalettes{};
    std::array<bool, 6> types{}, wantTypes{};
  };
  std::map<s32, CastDrawn> cast;
} gBook;

ClActor *BookActor(VskwBookWork *w, u32 list, u32 index) {
  static const u32 first[VSKW_BOOK_LISTS] = {0, 3, 10, 16, 17};
  return w->actors[first[list] + index];
}

void SeeBookDrawing(VskwBookWork *w) {
  auto visible = [&](u32 list, u32 i) {
    ClActor *a = BookActor(w, list, i);
    return a && ClActor_IsVisible(a);
  };
  if (w->pageStep == 1 && w->pageSubStep == 100) {
    BookSeen::ListDrawn d;
    ClActor *knob = BookActor(w, VSKW_BOOK_LIST_MARKS, 1), *left = BookActor(w, VSKW_BOOK_LIST_BAR, 1),
            *right = BookActor(w, VSKW_BOOK_LIST_BAR, 2);
    d.knob = visible(VSKW_BOOK_LIST_MARKS, 1);
    d.knobY = knob ? ClActor_GetPosAxis(knob, 1) : -1;
    d.left = left ? ClActor_GetSequence(left) : 0xFFFF;
    d.right = right ? ClActor_GetSequence(right) : 0xFFFF;
    d.poster = *(const u8 *)QJL_BGSysGetBGCharAddress(2);
    d.colour = ((const u16 *)s_HW_BG_PLTT)[1];
    gBook.list[w->listPosition] = d;
  }
  if ((w->pageStep == 4 || w->pageStep == 7) && w->pageSubStep == 100) {
    BookSeen::CastDrawn d;
    for (u32 i = 0; i < 7; i++) {
      d.icons[i] = visible(VSKW_BOOK_LIST_ICONS, i);
      ClActor *a = BookActor(w, VSKW_BOOK_LIST_ICONS, i);
      d.iconPalettes[i] = a ? ClActor_GetPalette(a) : 0xFF;
      const s32 *r = w->castRecords[i < 6 ? i : w->creatureIndex];
      d.wantPalettes[i] = VoskIcon_GetPalette((u32)r[VSKW_BOOK_CAST_SPECIES], 0, (u32)r[VSKW_BOOK_CAST_GENDER], 0);
    }
    const s32 *r = w->castRecords[w->creatureIndex];
    d.wantTypes = {true, r[VSKW_BOOK_CAST_TYPE2] != r[VSKW_BOOK_CAST_TYPE1]};
    for (u32 m = 0; m < 4; m++) d.wantTypes[2 + m] = r[VSKW_BOOK_CAST_MOVE1 + m] != 0;
    for (u32 i = 0; i < 6; i++) d.types[i] = visible(VSKW_BOOK_LIST_TYPES, i);
    gBook.cast[w->castPage] = d;
  }
}

int BookSpy(QJL_Proc *proc, int *seq, void *param, void *work) {
  auto *w = (VskwBookWork *)work;
  gBook.w = w;
  const int done = VskwBook_Main(proc, seq, param, work);
  gBook.movieCount = w->movieCount;
  gBook.movies.assign(w->movieList, w->movieList + VSKW_BOOK_MOVIES);
  if (w->sequenceStep == 100 && (gBook.pages.empty() || gBook.pages.back() != w->page)) gBook.pages.push_back(w->page);
  if (w->page != 0 && (gBook.castPages.empty() || gBook.castPages.back() != w->castPage))
    gBook.castPages.push_back(w->castPage);
  gBook.subStep = w->pageStep * 1000 + w->pageSubStep;
  gBook.castSize = w->castSize;
  gBook.markBits = w->newMarkBits;
  if (!done) SeeBookDrawing(w);
  if (done) gBook.w = nullptr;
  return done;
}

class FilmBook : public FilmEvents {
 protected:
  void SetUp() override {
    FilmEvents::SetUp();
    // The book's graphics, the touch bar and type icons, the creature icons.
    for (const char *a : {"a/1/0/0", "a/0/8/2", "a/0/0/7"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    gBook = BookSeen{};
    VSKW_BOOK_PROC_FUNCTIONS.main = BookSpy;
  }
  // Opens the book from the studio's picker with movies `open` unlocked
  // (`filmed` of them filmed); `keys` drives it by the book's state.
  bool Open(std::initializer_list<u32> open, std::initializer_list<u32> filmed,
            const std::function<u32(int)> &keys) {
    Studio();
    for (u32 m : open) ZuridovuSave_UnlockMovie(save_, m);
    for (u32 m : filmed) ZuridovuSave_SetMovieFilmed(save_, m);
    ZuridovuBookParam *p = ZuridovuSetup_CreateBookParam(GAMESYS_EVENT_HEAP, &sys_, &choice_);
    GameEvent *e = EventCinevra_CreateMoviePickerEvent(&sys_, p);
    ZuridovuSetup_FreeBookParam(p);
    return PlayKeys(e, keys);
  }
  // One key when the book waits at `state` (page step x 1000 + sub-step),
  // pressed once every few frames.
  static u32 At(u32 state, u32 key, int f) { return gBook.w && gBook.subStep == state && f % 6 == 0 ? key : 0u; }
  u16 choice_ = 0;
};

enum : u32 { BOOK_LIST_INPUT = 1100, BOOK_MENU = 1400, BOOK_CAST_INPUT = 4100, BOOK_VOSKEL_INPUT = 7100 };

// The unlocked movies in order (movie 0 is open from the start) with their
// series colours and new marks; down moves to row 1, A picks it, and the
// question's first answer closes the book with that movie, which the
// studio keeps.
TEST_F(FilmBook, ListsTheUnlockedMoviesAndActsInTheChosenOne) {
  const u32 listKeys[2] = {KEY_DOWN, KEY_A};
  int presses = 0;
  ASSERT_TRUE(Open({2, 5, 9}, {5}, [&](int f) -> u32 {
    if (gBook.subStep == BOOK_MENU) return At(BOOK_MENU, KEY_A, f);
    if (presses < 2 && At(BOOK_LIST_INPUT, listKeys[presses], f)) return listKeys[presses++];
    return 0u;
  }));
  EXPECT_EQ(gBook.movieCount, 4);
  ASSERT_GE(gBook.movies.size(), 5u);
  // The kit's series colour of a movie is movie % 4.
  const std::vector<u16> want = {0x8000, 0x8000 | 2 << 8 | 2, 1 << 8 | 5, 0x8000 | 1 << 8 | 9, 255};
  EXPECT_EQ(std::vector<u16>(gBook.movies.begin(), gBook.movies.begin() + 5), want);
  // Rows 0, 1 and 3 are new; nothing above or below the four.
  EXPECT_EQ(gBook.markBits, 0b1011);
  EXPECT_EQ(choice_, 2);
  EXPECT_EQ(ZuridovuSystem_GetMovie(Studio()), 2);
  EXPECT_EQ(QJL_HeapGetSize(VSKW_BOOK_HEAP), 0u);
}

// The cast answer opens the co-star's page; the arrows walk the creature
// pages and wrap both ways; B goes back to the list and B again leaves
// without a choice.
TEST_F(FilmBook, TheCastPagesWrapAndBackLeavesWithoutAChoice) {
  std::vector<u32> script = {KEY_LEFT, KEY_RIGHT, KEY_RIGHT, KEY_B};
  const u32 listKeys[2] = {KEY_DOWN, KEY_A};
  size_t next = 0, listed = 0;
  bool cursorDown = false;
  ASSERT_TRUE(Open({1}, {}, [&](int f) -> u32 {
    switch (gBook.subStep) {
      case BOOK_LIST_INPUT:
        if (gBook.pages.size() > 2) return At(BOOK_LIST_INPUT, KEY_B, f);
        if (listed < 2 && At(BOOK_LIST_INPUT, listKeys[listed], f)) return listKeys[listed++];
        return 0u;
      case BOOK_MENU:
        if (!cursorDown && At(BOOK_MENU, KEY_DOWN, f)) return cursorDown = true, KEY_DOWN;
        return cursorDown ? At(BOOK_MENU, KEY_A, f) : 0u;
      case BOOK_CAST_INPUT:
      case BOOK_VOSKEL_INPUT:
        if (next < script.size() && At(gBook.subStep, script[next], f)) return script[next++];
        return 0u;
      default: return 0u;
    }
  }));
  ASSERT_GT(gBook.castSize, 0);
  const s32 last = gBook.castSize;
  // Left from the co-star's page: the last creature; right: back to the
  // co-star; right again: the first creature; B there: the list.
  EXPECT_EQ(gBook.castPages, (std::vector<s32>{0, last, 0, 1}));
  EXPECT_EQ(choice_, 41) << "no movie chosen";
}

// The list page's drawing for one, seven and eight movies: the knob shows
// only past seven and stays within 8-160; each arrow stops at its end; the
// poster and the series colours follow the selected movie (the kit's
// poster is movie % 2's, colour 5 or 6; its series group movie % 4, colour
// 1 of group g being 0x101 + 0x100 g).
TEST_F(FilmBook, TheListDrawsItsKnobArrowsPosterAndColours) {
  const struct { u32 movies; bool knob; } cases[] = {{1, false}, {7, false}, {8, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.movies);
    gBook = BookSeen{};
    std::vector<u32> open;
    for (u32 m = 1; m < c.movies; m++) open.push_back(m);
    bool moved = c.movies < 2;
    Studio();
    for (u32 m : open) ZuridovuSave_UnlockMovie(save_, m);
    ASSERT_TRUE(Open({}, {}, [&](int f) -> u32 {
      if (!moved && gBook.list.count(0) && At(BOOK_LIST_INPUT, KEY_DOWN, f)) return moved = true, KEY_DOWN;
      return moved && gBook.list.count(c.movies < 2 ? 0 : 1) ? At(BOOK_LIST_INPUT, KEY_B, f) : 0u;
    }));
    ASSERT_EQ(gBook.movieCount, (s32)c.movies);
    const BookSeen::ListDrawn first = gBook.list[0];
    EXPECT_EQ(first.knob, c.knob);
    if (c.knob) {
      EXPECT_GE(first.knobY, 8);
      EXPECT_LE(first.knobY, 160);
    }
    EXPECT_EQ(first.left, 18u);
    EXPECT_EQ(first.right, c.movies > 1 ? 5u : 19u);
    EXPECT_EQ(first.poster, 0x55);
    EXPECT_EQ(first.colour, 0x101);
    if (c.movies < 2) continue;
    ASSERT_TRUE(gBook.list.count(1));
    const BookSeen::ListDrawn second = gBook.list[1];
    EXPECT_EQ(second.left, 4u);
    EXPECT_EQ(second.right, 5u);
    EXPECT_EQ(second.poster, 0x66);
    EXPECT_EQ(second.colour, 0x201);
  }
}

// The co-star's page shows one icon per team member in the member's icon
// colours and hides the rest; a creature's page shows its own icon, its
// second type only when it differs and one type icon per move it has.
TEST_F(FilmBook, TheCastPagesShowTheTeamsIconsAndTypes) {
  const u32 listKeys[2] = {KEY_DOWN, KEY_A};
  const std::vector<u32> pages = {KEY_RIGHT, KEY_B};
  size_t listed = 0, next = 0;
  bool cursorDown = false;
  ASSERT_TRUE(Open({1}, {}, [&](int f) -> u32 {
    switch (gBook.subStep) {
      case BOOK_LIST_INPUT:
        if (next == pages.size()) return At(BOOK_LIST_INPUT, KEY_B, f);
        if (listed < 2 && At(BOOK_LIST_INPUT, listKeys[listed], f)) return listKeys[listed++];
        return 0u;
      case BOOK_MENU:
        if (!cursorDown && At(BOOK_MENU, KEY_DOWN, f)) return cursorDown = true, KEY_DOWN;
        return cursorDown ? At(BOOK_MENU, KEY_A, f) : 0u;
      case BOOK_CAST_INPUT:
      case BOOK_VOSKEL_INPUT:
        if (next < pages.size() && At(gBook.subStep, pages[next], f)) return pages[next++];
        return 0u;
      default: return 0u;
    }
  }));
  ASSERT_GT(gBook.castSize, 0);
  ASSERT_TRUE(gBook.cast.count(0) && gBook.cast.count(1));
  const BookSeen::CastDrawn &team = gBook.cast[0];
  for (s32 i = 0; i < 6; i++) {
    EXPECT_EQ(team.icons[i], i < gBook.castSize) << i;
    if (i < gBook.castSize) {
      EXPECT_EQ(team.iconPalettes[i], team.wantPalettes[i]) << i;
    }
  }
  const BookSeen::CastDrawn &creature = gBook.cast[1];
  EXPECT_TRUE(creature.icons[6]);
  EXPECT_EQ(creature.iconPalettes[6], creature.wantPalettes[6]);
  EXPECT_EQ(creature.types, creature.wantTypes);
}

// Positions past the list read no movie; an actor past its list's end is
// never busy, an unknown list always is.
TEST(FilmBookParts, PositionsAndActorsPastTheirEnds) {
  static VskwBookWork w{};
  w = VskwBookWork{};
  w.movieCount = 2;
  w.movieList[0] = 0x8003;
  w.movieList[1] = 0x0107;
  const struct { s32 position, movie; } rows[] = {{0, 3}, {1, 7}, {2, -1}, {-1, -1}, {40, -1}};
  for (const auto &r : rows) EXPECT_EQ(VskwBook_GetMovie(&w, r.position), r.movie) << r.position;
  EXPECT_FALSE(VskwBook_IsActorAnimating(&w, VSKW_BOOK_LIST_BAR, 3));
  EXPECT_FALSE(VskwBook_IsActorAnimating(&w, VSKW_BOOK_LIST_MARKS, 11));
  EXPECT_TRUE(VskwBook_IsActorAnimating(&w, VSKW_BOOK_LISTS, 0));
}

// ---------------------------------------------------------------- the record monitor

struct MonitorSeen {
  VskwRecordMonitorWork *w = nullptr;
  std::vector<VskwRecordMonitorEntry> entries;
  std::vector<u8> best;
  s32 state = -1;
  // What the input state last drew.
  struct Drawn {
    std::array<bool, 6> icons{}, stars{};
    std::array<u32, 6> iconPalettes{};
    std::array<bool, 2> best{};
    std::array<bool, 3> endings{};
    std::array<u16, 3> endingSequences{};
    u16 previous = 0, next = 0;
    bool bar = false;
  } drawn;
} gMonitor;

void SeeMonitorDrawing(VskwRecordMonitorWork *w) {
  auto actor = [&](u32 group, u32 i) {
    static const u32 first[4] = {0, 3, 9, 19};
    return w->actors[first[group] + i];
  };
  auto visible = [&](u32 group, u32 i) { return actor(group, i) && ClActor_IsVisible(actor(group, i)); };
  MonitorSeen::Drawn &d = gMonitor.drawn;
  for (u32 i = 0; i < 6; i++) {
    d.icons[i] = visible(1, i);
    d.iconPalettes[i] = actor(1, i) ? ClActor_GetPalette(actor(1, i)) : 0xFF;
    d.stars[i] = visible(3, 2 + i);
  }
  for (u32 i = 0; i < 2; i++) d.best[i] = visible(3, i);
  for (u32 i = 0; i < 3; i++) {
    d.endings[i] = visible(3, 11 + i);
    d.endingSequences[i] = actor(3, 11 + i) ? ClActor_GetSequence(actor(3, 11 + i)) : 0xFFFF;
  }
  d.previous = actor(0, 1) ? ClActor_GetSequence(actor(0, 1)) : 0xFFFF;
  d.next = actor(0, 2) ? ClActor_GetSequence(actor(0, 2)) : 0xFFFF;
  d.bar = visible(2, 0);
}

int MonitorSpy(QJL_Proc *proc, int *seq, void *param, void *work) {
  auto *w = (VskwRecordMonitorWork *)work;
  gMonitor.w = w;
  const int done = VskwRecordMonitor_Main(proc, seq, param, work);
  gMonitor.entries.assign(w->entries, w->entries + w->entryCount);
  gMonitor.best.assign(w->best, w->best + VSKW_RECORD_MONITOR_ENTRIES);
  gMonitor.state = w->mode * 1000 + w->subStep;
  if (!done && gMonitor.state == 1100) SeeMonitorDrawing(w);
  if (done) gMonitor.w = nullptr;
  return done;
}

// Movies 1, 3 and 4 have records (flag list 5); 3 and 4 share the highest
// score. Opened with the keys, the first entry's details show; B leaves,
// and only the record looked at is marked seen.
TEST_F(FilmEvents, TheRecordMonitorListsTheRecordsAndMarksTheOneLookedAt) {
  VSKW_RECORD_MONITOR_PROC_FUNCTIONS.main = MonitorSpy;
  gMonitor = MonitorSeen{};
  Studio();
  const struct { u32 movie; s32 score; u8 seen, isNew; } records[] = {{1, 50, 0, 0}, {3, 80, 1, 0}, {4, 80, 1, 1}};
  for (const auto &r : records) {
    ZuridovuSave_SetFlag(save_, 5, r.movie);
    ZuridovuRecord *rec = ZuridovuSave_GetRecord(save_, r.movie);
    rec->score = r.score;
    rec->seen = r.seen;
    rec->isNew = r.isNew;
  }
  ZuridovuSave_SetFlag(save_, 2, 1);  // watched to ending 1
  ZuridovuSave_SetFlag(save_, 4, 1);  // and to ending 2
  ZuridovuRecordMonitorParam *p = ZuridovuSetup_CreateRecordMonitorParam(GAMESYS_EVENT_HEAP, &sys_);
  GameEvent *e = EventCinevra_CreateScreenEvent(&sys_, p);
  ZuridovuSetup_FreeRecordMonitorParam(p);
  ASSERT_TRUE(PlayKeys(e, [](int f) { return gMonitor.w && gMonitor.state == 1100 && f % 8 == 0 ? 0x2u : 0u; }));
  ASSERT_EQ(gMonitor.entries.size(), 3u);
  const u8 want[3][3] = {{1, 1, VSKW_RECORD_ENDING_1 | VSKW_RECORD_ENDING_2 | VSKW_RECORD_NOT_SEEN | VSKW_RECORD_SHOWN},
                         {3, 3, 0},
                         {4, 0, VSKW_RECORD_NEW}};
  for (u32 i = 0; i < 3; i++) {
    EXPECT_EQ(gMonitor.entries[i].record, want[i][0]) << i;
    EXPECT_EQ(gMonitor.entries[i].series, want[i][1]) << i;  // the kit's: movie % 4
    EXPECT_EQ(gMonitor.entries[i].flags, want[i][2]) << i;
  }
  EXPECT_EQ(gMonitor.best[1], 0);
  EXPECT_EQ(gMonitor.best[3], 1);
  EXPECT_EQ(gMonitor.best[4], 1);
  // Entry 0 was shown: seen now; record 4 was not looked at and keeps its new byte.
  EXPECT_EQ(ZuridovuSave_GetRecord(save_, 1)->seen, 1);
  EXPECT_EQ(ZuridovuSave_GetRecord(save_, 4)->isNew, 1);
  EXPECT_EQ(QJL_HeapGetSize(VSKW_RECORD_MONITOR_HEAP), 0u);
}

// The selected record's drawing, with one, seven and eight records: the
// first record (movie 1, the best score) has species 25 and 7 in its cast
// with the second's star, and endings 1 and 2: its two icons in their icon
// colours, only the second star, both best-record marks, ending stars 0
// and 2 with sequences 10 and 12; the arrows stop at the list's ends and
// the scroll bar shows only past seven records.
TEST_F(FilmEvents, TheRecordMonitorDrawsTheSelectedRecord) {
  for (const char *a : {"a/1/0/0", "a/0/8/2", "a/0/0/7"})
    if (!std::filesystem::exists(a)) UseKitArchive(a);
  VSKW_RECORD_MONITOR_PROC_FUNCTIONS.main = MonitorSpy;
  Studio();
  const u16 cast[2] = {VoskIcon_PackSpecies(25, 0, 0), VoskIcon_PackSpecies(7, 0, 1)};
  ZuridovuRecord *first = ZuridovuSave_GetRecord(save_, 1);
  std::memcpy(first->data, cast, sizeof cast);
  first->score = 90;
  first->tail[0] = 0b10;
  ZuridovuSave_SetFlag(save_, 2, 1);
  ZuridovuSave_SetFlag(save_, 4, 1);
  const struct { u32 records; bool bar; } cases[] = {{1, false}, {7, false}, {8, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.records);
    for (u32 m = 1; m <= c.records; m++) {
      ZuridovuSave_SetFlag(save_, 5, m);
      if (m > 1) ZuridovuSave_GetRecord(save_, m)->score = 10;
    }
    gMonitor = MonitorSeen{};
    ZuridovuRecordMonitorParam *p = ZuridovuSetup_CreateRecordMonitorParam(GAMESYS_EVENT_HEAP, &sys_);
    GameEvent *e = EventCinevra_CreateScreenEvent(&sys_, p);
    ZuridovuSetup_FreeRecordMonitorParam(p);
    ASSERT_TRUE(PlayKeys(e, [](int f) { return gMonitor.w && gMonitor.state == 1100 && f % 8 == 0 ? 0x2u : 0u; }));
    ASSERT_EQ(gMonitor.entries.size(), c.records);
    const MonitorSeen::Drawn &d = gMonitor.drawn;
    EXPECT_EQ(d.icons, (std::array<bool, 6>{true, true, false, false, false, false}));
    EXPECT_EQ(d.iconPalettes[0], VoskIcon_GetPalette(25, 0, 0, 0));
    EXPECT_EQ(d.iconPalettes[1], VoskIcon_GetPalette(7, 0, 1, 0));
    EXPECT_EQ(d.stars, (std::array<bool, 6>{false, true, false, false, false, false}));
    EXPECT_EQ(d.best, (std::array<bool, 2>{true, true}));
    EXPECT_EQ(d.endings, (std::array<bool, 3>{true, false, true}));
    EXPECT_EQ(d.endingSequences[0], 10u);
    EXPECT_EQ(d.endingSequences[2], 12u);
    EXPECT_EQ(d.previous, 18u);
    EXPECT_EQ(d.next, c.records > 1 ? 5u : 19u);
    EXPECT_EQ(d.bar, c.bar);
  }
  EXPECT_EQ(QJL_HeapGetSize(VSKW_RECORD_MONITOR_HEAP), 0u);
}

TEST(FilmRecordMonitorParts, ScoresAreLimitedBeforeTheyAreSplit) {
  const struct { s32 score, tens, digit, whole; } rows[] = {
      {12345, 999, 9, 9999}, {-12345, -999, 8, -9998}, {57, 5, 7, 57}, {0, 0, 0, 0}, {-7, 0, 7, -7}};
  for (const auto &r : rows) {
    s32 tens, digit, whole;
    VskwRecordMonitor_SplitScore(r.score, &tens, &digit, &whole);
    EXPECT_EQ(tens, r.tens) << r.score;
    EXPECT_EQ(digit, r.digit) << r.score;
    EXPECT_EQ(whole, r.whole) << r.score;
  }
}

// The briefing and the credits run for real around a showing: frames with
// the input, the V-blank tasks and the fades, A pressed every 40th frame
// when `hurry`, B every 20th frame when `skip` (the count-down before the
// briefing takes no keys).
class FilmShowing : public FilmEvents {
 protected:
  void SetUp() override {
    FilmEvents::SetUp();
    for (const char *a : {"a/0/0/2", "a/0/2/3", "a/0/1/1"})
      if (!std::filesystem::exists(a)) UseKitArchive(a);
    QJL_TextRndInit(0);
    gRealStudioScreens = true;
    start_menu_proc_test::gPrinted.clear();
    start_menu_proc_test::gRecord = true;
    m2test::gSounds.clear();
  }
  void TearDown() override {
    start_menu_proc_test::gRecord = false;
    gRealStudioScreens = false;
    m2test::HoldKeys(0);
    FilmEvents::TearDown();
  }
  // With `blanks`, each frame takes that many vertical blanks.
  bool Show(s32 slot, bool hurry, bool skip, u32 blanks = 0) {
    GSYS_SetNowEvent(&sys_, EventCinevra_CreateWatchSlotEvent(&sys_, &slot));
    for (int n = 0; n < 6000; n++) {
      if (blanks) __atomic_add_fetch((u32 *)(s_HW_MAIN_MEM_SYSTEM + SIM_SYS_VBLANK_COUNT), blanks, __ATOMIC_RELEASE);
      u32 keys = 0;
      if (hurry && n % 40 == 39) keys |= KEY_A;
      if (skip && n % 20 == 10) keys |= KEY_B;
      m2test::HoldKeys(keys);
      GCTX_HIDUpdate();
      GSYS_Update(&sys_);
      QJL_FadeUpdate();
      QJL_WipeMain();
      QJL_VBlankUpdate();
      if (QJL_SndBGMIsFading()) QJL_SndBGMFadeIn(0);
      if (!GSYS_CheckNowEvent(&sys_)) return true;
    }
    return false;
  }
  // The texts main BG1 or BG2 windows were given, with their y.
  std::vector<std::pair<std::string, s32>> Lines(u32 layer) {
    std::vector<std::pair<std::string, s32>> out;
    for (const auto &p : start_menu_proc_test::gPrinted)
      if (p.layer == layer) out.push_back({p.text, p.y});
    return out;
  }
  bool Heard(u16 se) { return std::count(m2test::gSounds.begin(), m2test::gSounds.end(), se) > 0; }
};

// Movie 0's briefing: line 0 (one text line at y 56), line 1 (four at y
// 32), then the end marker; then the battle and the credits, whose blank
// credit makes no window, and the audience reacts to ending 1 (sequence 8).
TEST_F(FilmShowing, TheBriefingsLinesThenTheCreditsAndTheReaction) {
  Studio();
  Download(2, 0);
  ASSERT_TRUE(Show(2, true, false));
  const auto lines = Lines(1);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], (std::pair<std::string, s32>{"Line zero", 56}));
  EXPECT_EQ(lines[1].second, 32);
  EXPECT_TRUE(Ran(&BATTLE_PROC_FUNCTIONS));
  ASSERT_TRUE(Ran(&VSKW_BRIEFING_CREDITS_PROC_FUNCTIONS));
  std::vector<std::string> credits;
  for (u32 layer : {1u, 2u})
    for (const auto &l : Lines(layer))
      if (l.first != "Line zero" && l.second == 0) credits.push_back(l.first);
  for (const char *c : {"C1", "C0"}) EXPECT_NE(std::find(credits.begin(), credits.end(), c), credits.end()) << c;
  EXPECT_EQ(std::find(credits.begin(), credits.end(), "-"), credits.end()) << "the blank credit";
  EXPECT_TRUE(Heard(1508) || Heard(1608));
  EXPECT_EQ(result_, 1);
}

struct BriefingCameraSeen {
  s32 frame;
  VEC_Vec pos;
};
std::vector<BriefingCameraSeen> gBriefingCamera;

int BriefingCameraSpy(QJL_Proc *proc, int *seq, void *param, void *work) {
  const int done = VskwBriefing_Main(proc, seq, param, work);
  auto *w = (VskwBriefingWork *)work;
  if (!done && w->curve && w->camera) {
    BriefingCameraSeen c{QJL_G3DCurveGetNowFrame(w->curve) >> 12, {}};
    QJL_G3DCameraGetLookatPos(w->camera, &c.pos);
    gBriefingCamera.push_back(c);
  }
  return done;
}

// The briefing's camera rides the kit's path (archive 271 member 35: at
// (f, 1, 2) in frame f, 40 frames) one path frame per vertical blank, at
// least one a frame: with three blanks a frame it moves three path frames
// a frame, and it stops at the path's last frame.
TEST_F(FilmShowing, TheBriefingsCameraFollowsItsPathByTheBlank) {
  const struct { u32 blanks; s32 step; } cases[] = {{1, 1}, {3, 3}, {0, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.blanks);
    gBriefingCamera.clear();
    VSKW_BRIEFING_PROC_FUNCTIONS.main = BriefingCameraSpy;
    Studio();
    Download(2, 0);
    ASSERT_TRUE(Show(2, true, false, c.blanks));
    ASSERT_GT(gBriefingCamera.size(), 20u);
    // Entry 0 is the set-up's frame, before the path first moves the camera.
    for (size_t i = 1; i < gBriefingCamera.size(); i++) {
      const BriefingCameraSeen &seen = gBriefingCamera[i];
      EXPECT_EQ(seen.pos.x, seen.frame * 4096) << i;
      EXPECT_EQ(seen.pos.y, 4096) << i;
      EXPECT_EQ(seen.pos.z, 8192) << i;
      if (i < 8) {
        EXPECT_EQ(seen.frame - gBriefingCamera[i - 1].frame, c.step) << i;
      }
    }
    EXPECT_EQ(gBriefingCamera.back().frame, 39);
  }
}

// B skips a briefing only when the showing allows it; a skipped briefing
// goes straight back to the field.
TEST_F(FilmShowing, SkippingTheBriefing) {
  struct Case {
    bool watched;
    bool battle;
  } cases[] = {{true, false}, {false, true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.watched ? "watched: may skip" : "first showing: skip locked");
    gScreens = Screens{};
    Studio();
    Download(2, 0);
    ZuridovuSave_SetSlotWatched(save_, 2, c.watched ? 1 : 0);
    ASSERT_TRUE(Show(2, true, true));
    EXPECT_EQ(Ran(&BATTLE_PROC_FUNCTIONS), c.battle);
    EXPECT_EQ(Ran(&VSKW_BRIEFING_CREDITS_PROC_FUNCTIONS), c.battle);
  }
}

// The seats the briefing fills go to the battle and the credits; an
// audience above the 22 seats fills all of them and no more.
TEST_F(FilmShowing, TheAudienceFillsAtMostTheSeats) {
  struct Case {
    s32 audience;
    u32 seats;
    u16 sound;  // the reaction to ending 1: small or large audience
  } cases[] = {{0, 0, 1508}, {5, 5, 1508}, {22, 22, 1608}, {40, 22, 1608}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.audience);
    gScreens = Screens{};
    gScreens.briefingAudience = c.audience;
    m2test::gSounds.clear();
    Studio();
    Download(2, 0);
    ASSERT_TRUE(Show(2, true, false));
    EXPECT_EQ((u32)__builtin_popcount(gScreens.seatMask), c.seats);
    EXPECT_EQ(gScreens.seatMask >> 22, 0u);
    EXPECT_TRUE(Heard(c.sound));
  }
}

// With the studio level at or below the movie's star level (the kit's
// movie 0: 0) the co-star's and the player's credits change places: code
// 20 names the co-star ("N41"); source 34 gives the player's name either way.
TEST_F(FilmShowing, TheStarSwapOfTheCredits) {
  struct Case {
    s16 points;
    bool swapped;
  } cases[] = {{0, true}, {95, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.points);
    gScreens = Screens{};
    start_menu_proc_test::gPrinted.clear();
    save_->levelPoints = c.points;
    const u16 ann[] = {'A', 'n', 'n', 0xFFFF};
    copyTrainerName(GetGameDataPlayerInfo(gd_), ann);
    Studio();
    Download(2, 0);
    ASSERT_TRUE(Show(2, true, false));
    std::vector<std::string> right;  // the right-aligned credit (code 20)
    for (const auto &p : start_menu_proc_test::gPrinted)
      if ((p.layer == 1 || p.layer == 2) && p.y == 0 && p.x > 0) right.push_back(p.text);
    ASSERT_EQ(right.size(), 1u);
    EXPECT_EQ(right[0] == "N41", c.swapped) << right[0];
    bool named = false;
    for (const auto &p : start_menu_proc_test::gPrinted) named |= (p.layer == 1 || p.layer == 2) && p.text == "Ann";
    EXPECT_TRUE(named) << "the player's name";
  }
}

}  // namespace
