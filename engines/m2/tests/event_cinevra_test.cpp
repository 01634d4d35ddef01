// The film studio's events: the unlock rules, the casts built from the cast
// file, and acting and watching films run to their ends on the game system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "game_system_fixture.h"
#include "m2/battle_proc.h"
#include "m2/battle_rec_tool.h"
#include "m2/btl_setup.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/field_snd.h"
#include "m2/game_data.h"
#include "m2/medal_box.h"
#include "m2/player_info.h"
#include "m2/record.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/vosk_list.h"
#include "m2/services.h"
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
} gScreens;

std::string Ascii(const QJL_StrBuf *s) {
  std::string out;
  for (u32 i = 0; s && i < s->length && s->chars[i] != 0xFFFF; i++) out += s->chars[i] < 128 ? (char)s->chars[i] : '?';
  return out;
}

}  // namespace

// Set by the cases that run the studio's real screens (the screens' own test).
bool gRealStudioScreens = false;
static int StudioScreenEnds(QJL_Proc *, int *, void *, void *) { return 1; }
static PROC_FUNCTIONS gStudioScreenEnds = {StudioScreenEnds, StudioScreenEnds, StudioScreenEnds};

extern "C" void __real__ZN3kav21GSYS_QueueProcAsEventEPNS_9GameEventEiPKNS_14PROC_FUNCTIONSEPv(GameEvent *, s32,
                                                                                               const PROC_FUNCTIONS *,
                                                                                               void *);
extern "C" void __wrap__ZN3kav21GSYS_QueueProcAsEventEPNS_9GameEventEiPKNS_14PROC_FUNCTIONSEPv(
    GameEvent *event, s32 ovl, const PROC_FUNCTIONS *funcs, void *param) {
  gScreens.run.push_back(funcs);
  if (funcs == &BATTLE_PROC_FUNCTIONS) {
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
    gScreens = Screens{};
    gNoMusicWait = true;
    gCatchFilmStore = true;
    gAnswerFilmList = true;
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
    for (int n = 0; n < 600; n++) {
      GSYS_Update(&sys_);
      QJL_FadeUpdate();
      if (!GSYS_CheckNowEvent(&sys_)) return true;
    }
    return false;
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
  EXPECT_EQ(VoskParty_GetParam(c, 54, nullptr), 33u);
  EXPECT_EQ(VoskParty_GetParam(c, 55, nullptr), 45u);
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
  ASSERT_TRUE(Play(EventCinevra_CreateFilmEvent(&sys_, request)));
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
  ASSERT_TRUE(Play(EventCinevra_CreateFilmEvent(&sys_, request)));
  ASSERT_TRUE(gScreens.stored);
  EXPECT_EQ(gScreens.stored_.studioCastSource, 0);
  EXPECT_EQ(gScreens.storedCounts[1], 2u);
}

TEST_F(FilmEvents, ActingRunAwayStoresNothing) {
  Studio();
  gScreens.battleResult = 3;
  s32 request[2] = {0, 1};
  ASSERT_TRUE(Play(EventCinevra_CreateFilmEvent(&sys_, request)));
  EXPECT_EQ(result_, 0);
  EXPECT_FALSE(gScreens.stored);
  EXPECT_TRUE(Ran(&BATTLE_PROC_FUNCTIONS));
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
  u16 choice = 0xFFFF;
  ZuridovuBookParam book{nullptr, nullptr, &choice};
  ASSERT_TRUE(Play(EventCinevra_CreateMoviePickerEvent(&sys_, &book)));
  EXPECT_EQ(choice, 41);
  choice = 5;
  ASSERT_TRUE(Play(EventCinevra_CreateMoviePickerEvent(&sys_, &book)));
  EXPECT_EQ(choice, 5);

  auto *values = (ZuridovuRecordMonitorParam *)QJL_HeapAlloc(GAMESYS_EVENT_HEAP, sizeof(ZuridovuRecordMonitorParam), TRUE);
  GameEvent *monitor = EventCinevra_CreateScreenEvent(&sys_, values);
  QJL_HeapFree(values);
  ASSERT_TRUE(Play(monitor));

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
  gScreens.outcome = 2;
  gScreens.audience = 6000;
  s32 request[2] = {3, 2};
  ASSERT_TRUE(Play(EventCinevra_CreateFilmEvent(&sys_, request)));
  EXPECT_EQ(result_, 1);
  EXPECT_EQ(studio->take.score, 6000);
  EXPECT_EQ(studio->ending, 2u);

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
  EXPECT_EQ(save_->records[2].score, 6000);
  EXPECT_TRUE(ZuridovuSave_IsMovieFilmed(save_, 2));
  EXPECT_EQ(save_->lastSeries[0], 1);
  EXPECT_EQ(RecordGet(records, 51), 6000u);
  EXPECT_EQ(RecordGet(records, 131), takes + 1);
  // Positions 2, 0 (the first) and 1: +60 each, fame capped at 255.
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(own, 0), 179, nullptr), 255u);
  EXPECT_EQ(VoskParty_GetParam(VoskParty_GetVsk(own, 1), 179, nullptr), 80u);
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

// The briefing and the credits run for real around a showing: frames with
// the input, the V-blank tasks and the fades, A pressed every 40th frame
// when `hurry`, B on frame 30 when `skip`.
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
  bool Show(s32 slot, bool hurry, bool skip) {
    GSYS_SetNowEvent(&sys_, EventCinevra_CreateWatchSlotEvent(&sys_, &slot));
    for (int n = 0; n < 6000; n++) {
      u32 keys = 0;
      if (hurry && n % 40 == 39) keys |= KEY_A;
      if (skip && n == 30) keys |= KEY_B;
      m2test::HoldKeys(keys);
      GCTX_HIDUpdate();
      GSYS_Update(&sys_);
      QJL_FadeUpdate();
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
