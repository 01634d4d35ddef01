// The calendar's creature forms on the continued game (the seasonal
// species take the saved season, the sky form turns back at a night hour),
// the night check over passed minutes, the relearnable moves and the name
// entry's records.
#include <cstring>
#include <vector>

#include "m1_field_run.h"
#include "m1_saved_game.h"
#include "m1_test.h"
#include "m1/adventure_data.h"
#include "m1/ev_time.h"
#include "m1/game_data.h"
#include "m1/game_system.h"
#include "m1/season_form.h"
#include "m1/vsk.h"
#include "m1/voskzuv.h"
#include "m1kit.h"
#include "os/os_system.h"

using namespace QZ_NS;

namespace m1_season_form_test {

constexpr u32 kPlayerBlock = 28, kPartyBlock = 26, kAdventureBlock = 37, kSeasonAt = 115;
constexpr u32 kForm = 111;

struct Member {
  u16 species, form, level, move1;
};

class SeasonFormRun : public m1test::FieldRunTest {
 protected:
  // The kit's game saved in `season` at `hour` (the clock record left
  // unread), on this console and its clock, with `party`.
  static std::vector<romfix::Bytes> Saved(u8 season, u32 hour, const std::vector<Member> &party) {
    std::vector<romfix::Bytes> save = m1test::SavedGame();
    save[kPlayerBlock][kSeasonAt] = season;
    AdventureTime t{};
    t.time.hour = hour;
    std::memcpy(&save[kAdventureBlock][ADVENTURE_TIME_AT], &t, sizeof t);
    const s64 offset = OS_GetOwnerRtcOffset();
    std::memcpy(&save[kAdventureBlock][0], &offset, sizeof offset);
    OS_GetMacAddress(&save[kAdventureBlock][8]);
    romfix::Bytes &p = save[kPartyBlock];
    m1test::SavePut32(p, 4, (u32)party.size());
    for (u32 i = 0; i < party.size(); i++) {
      romfix::Bytes r = m1kit::KitPartyVsk(party[i].species, (u8)party[i].level, 7, 0x100 + i, party[i].move1, 0);
      std::copy(r.begin(), r.end(), p.begin() + 8 + PARTYVSK_SIZE * i);
      p[8 + PARTYVSK_SIZE * PARTY_SLOTS] |= (u8)(1u << i);
    }
    return save;
  }
  // Continues `save`, gives each member its saved form first (the kit's
  // records are made in form 0), and calls `check` on the field's party.
  static void OnField(const std::vector<romfix::Bytes> &save, const std::function<void(GameData *, VoskParty *)> &check) {
    ASSERT_TRUE(ContinueIntoTheField(
        [&](GSYS *gsys) {
          GameData *gd = GSYS_GetGameData(gsys);
          check(gd, (VoskParty *)GameData_GetParty(gd));
        },
        0, nullptr, save));
  }
  static u32 Form(VoskParty *party, s32 slot) { return VoskParty_GetParam(VoskParty_GetVsk(party, slot), kForm, nullptr); }
};

// Saved in season 2: both seasonal species take form 2 on the continue and
// are entered in the creature index; the sky-form species is left alone.
TEST_F(SeasonFormRun, ContinuingTurnsTheSeasonalSpeciesToTheSavedSeason) {
  OnField(Saved(2, 12, {{585, 0, 5, 1}, {586, 0, 5, 1}, {585, 0, 5, 1}, {1, 0, 5, 1}}), [](GameData *gd, VoskParty *p) {
    EXPECT_EQ(Form(p, 0), 2u);
    EXPECT_EQ(Form(p, 1), 2u);
    EXPECT_EQ(Form(p, 2), 2u);
    EXPECT_EQ(Form(p, 3), 0u);
    EXPECT_TRUE(VoskZuv_IsSeen(GameData_GetVoskzuv(gd), 585));
    EXPECT_TRUE(VoskZuv_IsSeen(GameData_GetVoskzuv(gd), 586));
    EXPECT_EQ(GameData_GetSeason(gd), 2);
  });
}

// The target form by season (4 and more give 0, only the low byte counts);
// a member already in it is not changed, nor does it take the species'
// one entry in the index.
TEST_F(SeasonFormRun, TheTargetFormComesFromTheSeasonsLowByte) {
  OnField(Saved(0, 12, {{585, 0, 5, 1}, {586, 0, 5, 1}}), [](GameData *gd, VoskParty *p) {
    EXPECT_FALSE(VoskZuv_IsSeen(GameData_GetVoskzuv(gd), 585)) << "season 0 left them in form 0 on the continue";
    const struct {
      u32 season, form;
    } cases[] = {{1, 1}, {3, 3}, {4, 0}, {0x102, 2}, {0, 0}};
    for (const auto &c : cases) {
      EXPECT_EQ(TransformVsVoskPartyBySeason(gd, p, c.season), 2u) << "slots visited";
      EXPECT_EQ(Form(p, 0), c.form) << c.season;
      EXPECT_EQ(Form(p, 1), c.form) << c.season;
    }
    EXPECT_TRUE(VoskZuv_IsSeen(GameData_GetVoskzuv(gd), 585));
  });
}

// The sky form: a saved night hour turns it back on the continue (and
// enters it in the index), a day hour keeps it; over passed minutes the
// first minute of night turns it back with none passed, the first minute
// of day does not.
TEST_F(SeasonFormRun, TheSkyFormTurnsBackAtNight) {
  // Season 0's day runs from hour 5 up to its fourth light-change hour, 19.
  for (const u32 hour : {23u, 12u}) {
    std::vector<romfix::Bytes> save = Saved(0, hour, {{492, 0, 5, 1}});
    OnField(save, [hour](GameData *gd, VoskParty *p) {
      // The kit's record is made in the land form: the night check on the
      // next map change is what a saved sky form meets.
      VoskParty_ChangeForme(VoskParty_GetVsk(p, 0), 1);
      const u32 h = hour;
      EXPECT_EQ(VabaeloForm_CheckNight(gd, p, &h, 0), hour == 23 ? TRUE : FALSE);
      EXPECT_EQ(Form(p, 0), hour == 23 ? 0u : 1u) << hour;
      EXPECT_EQ(VoskZuv_IsSeen(GameData_GetVoskzuv(gd), 492), hour == 23) << hour;
    });
    RestoreMachine();
  }
  OnField(Saved(0, 12, {{492, 0, 5, 1}}), [](GameData *gd, VoskParty *p) {
    const struct {
      u32 hour, minute;
      s32 passed;
      BOOL reverts;
    } cases[] = {{19, 0, 0, TRUE},  {5, 0, 0, FALSE},  {5, 30, 31, TRUE},  {5, 30, 30, FALSE},
                 {20, 0, 59, FALSE}, {20, 0, 60, TRUE}, {2, 0, 419, FALSE}, {2, 0, 420, TRUE}};
    for (const auto &c : cases) {
      VoskParty_ChangeForme(VoskParty_GetVsk(p, 0), 1);
      const RTC_Time now = {c.hour, c.minute, 0};
      EXPECT_EQ(VabaeloForm_CheckNightPassed(gd, p, c.passed, &now, 0), c.reverts) << c.hour << ":" << c.minute;
      EXPECT_EQ(Form(p, 0), c.reverts ? 0u : 1u) << c.hour << ":" << c.minute;
    }
    EXPECT_FALSE(VoskZuv_IsSeen(GameData_GetVoskzuv(gd), 492)) << "passed minutes enter nothing in the index";
  });
}

// Level-up moves at or below the level, not known, each once, in learnset
// order and ended with 0xFFFF; none left gives 0xFFFF first; a learnset
// without an end fills the list.
TEST_F(SeasonFormRun, TheRememberableMovesAreTheLevelsMovesNotKnown) {
  OnField(Saved(0, 12, {{m1kit::kSpeciesRelearn, 0, 10, 1}, {m1kit::kSpeciesRelearn, 0, 1, 1},
                        {m1kit::kEndlessLearnset, 0, 10, 0}, {m1kit::kSpeciesPlain, 0, 20, 1}}),
          [](GameData *, VoskParty *p) {
            const struct {
              s32 slot;
              std::vector<u16> want;
            } cases[] = {{0, {3, 0xFFFF}}, {1, {0xFFFF}}, {3, {2, 3, 4, 5, 6, 0xFFFF}}};
            for (const auto &c : cases) {
              u16 *list = VoskParty_GetRememberableMoves(VoskParty_GetVsk(p, c.slot), 4);
              ASSERT_NE(list, nullptr);
              EXPECT_EQ(std::vector<u16>(list, list + c.want.size()), c.want) << "slot " << c.slot;
              EXPECT_EQ(doesVskHaveLevelMoveToLearn(list), c.want[0] != 0xFFFF);
              QJL_HeapFree(list);
            }
            u16 *full = VoskParty_GetRememberableMoves(VoskParty_GetVsk(p, 2), 4);
            for (u32 i = 0; i < 25; i++) EXPECT_EQ(full[i], 20 + i);
            EXPECT_EQ(full[25], 0xFFFF) << "the learnset file's own end";
            QJL_HeapFree(full);
          });
}

// The name entry's records: a nickname's species, form and sex, the
// initial name copied, the three context values, the name given back.
TEST_F(SeasonFormRun, TheNameEntryRecordCarriesTheCreatureAndItsContext) {
  OnField(Saved(3, 12, {{585, 0, 5, 1}}), [](GameData *, VoskParty *p) {
    PartyVsk *v = VoskParty_GetVsk(p, 0);
    QJL_StrBuf *initial = QJL_StrBufCreate(11, 4);
    const u16 abc[] = {0x41, 0x42, 0x43, QJL_StrBufGetTerminator()};
    QJL_StrBufLoadString(initial, abc);
    int context = 0;
    NameEntryParam *n = voskelNameEntry(4, v, 10, initial, &context, nullptr, 77, nullptr);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->mode, 1);
    EXPECT_EQ(n->param1, 585);
    EXPECT_EQ(n->param2, 3 | VoskParty_GetParam(v, 110, nullptr) << 8);
    EXPECT_EQ(n->creature, v);
    EXPECT_EQ(n->boxContext, &context);
    EXPECT_EQ(n->extra, 77);
    EXPECT_EQ(n->maxLength, 10);
    EXPECT_EQ(NameEntryParam_IsCanceled(n), 0u);
    QJL_StrBuf *out = QJL_StrBufCreate(11, 4);
    NameEntryParam_GetName(n, out);
    EXPECT_TRUE(QJL_StrBufCmp(out, initial));
    EXPECT_EQ(QJL_StrBufGetCharCount(out), 3u);
    NameEntryParam_Free(n);
    NameEntryParam *plain = setupNameEntry(4, 0, 0, 0, 7, nullptr, nullptr);
    EXPECT_EQ(plain->creature, nullptr);
    EXPECT_EQ(QJL_StrBufGetCharCount(plain->name), 0u);
    NameEntryParam_Free(plain);
    MoveReminderProcessData *m = MoveReminderProcessData_Create(4);
    EXPECT_EQ(m->moves, nullptr);
    EXPECT_EQ(m->result, 0);
    MoveReminderProcessData_Free(m);
    QJL_StrBufFree(out);
    QJL_StrBufFree(initial);
  });
}

}  // namespace m1_season_form_test
