// The world tournament's draw through the lobby's draw command, worked by
// hand from the kit's trainer table and placement tables, and the stadium's
// battle set-up and outcome.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "kit_zaln_trainers.h"
#include "m2_test.h"
#include "romfix/romfix.h"
#include "scrcmd_fix.h"
#include "m2/btl_setup.h"
#include "m2/event_bsubway.h"
#include "m2/field_script.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/save_control.h"
#include "m2/scr_plugin.h"
#include "m2/script_env.h"
#include "m2/script_work.h"
#include "m2/strbuf.h"
#include "m2/trainer_data.h"
#include "m2/vm.h"
#include "m2/zaln.h"
#include "m2/zaln_save.h"
#include "m2/zaln_system.h"

namespace zaln_draw_test {
namespace {

namespace qz = QZ_NS;
using qz::ZalnEntrant;
using qz::ZalnSystem;

constexpr u8 kFirstPlace[8] = {4, 4, 4, 4, 0, 0, 0, 0};
constexpr u8 kSecondPlace[8] = {2, 2, 0, 0, 6, 6, 4, 4};
constexpr u8 kThirdPlace[8] = {1, 0, 3, 2, 5, 4, 7, 6};

struct HandRng {
  u64 x;
  u32 Below(u32 n) {
    x = x * 0x5D588B656C078965ull + 0x269EC3ull;
    return (u32)(((x >> 32) * n) >> 32);
  }
};

// An entrant as the hand model sees it: its trainer id (-1 the player) and rank.
struct Hand {
  int id;
  u32 rank;
};

// The bracket placed by hand from the entrants before placement.
std::vector<int> HandPlace(std::vector<Hand> list, u64 seed) {
  HandRng rng{seed};
  auto shuffle = [&](Hand *h, u32 n) {
    for (u32 k = n; k >= 1; k--) std::swap(h[k - 1], h[rng.Below(k)]);
  };
  shuffle(list.data(), 8);
  u32 p = 0;
  while (list[p].id != -1) p++;
  std::vector<Hand> o;
  for (u32 i = 0; i < 8; i++)
    if (i != p) o.push_back(list[i]);
  for (u32 a = 0; a < 6; a++)
    for (u32 b = a + 1; b < 7; b++)
      if (o[a].rank < o[b].rank) std::swap(o[a], o[b]);
  std::vector<int> bracket(8, -2);
  bracket[p] = -1;
  bracket[kFirstPlace[p] + rng.Below(4)] = o[0].id;
  bracket[kSecondPlace[p] + rng.Below(2)] = o[1].id;
  bracket[kThirdPlace[p]] = o[2].id;
  shuffle(o.data() + 3, 4);
  u32 next = 3;
  for (int &b : bracket)
    if (b == -2) b = o[next++].id;
  return bracket;
}

std::u16string Text(qz::QJL_StrBuf *s) {
  u16 text[40] = {};
  qz::QJL_StrBufStoreString(s, text, 40);
  std::u16string out;
  for (u16 c : text) {
    if (c == 0xFFFF) break;
    out.push_back((char16_t)c);
  }
  return out;
}

std::u16string U(const std::string &s) { return std::u16string(s.begin(), s.end()); }

class ZalnDraw : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/2/4/7", "a/2/5/7", "a/1/0/6"}) UseKitArchive(a);
    qz::QJL_HeapCreateChild(1, qz::GAMESYS_EVENT_HEAP, qz::GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
  }
  void TearDown() override {
    Cmd(1001, {});
    EndScriptRun();
    M2Test::TearDown();
  }
  u32 Cmd(u32 number, std::initializer_list<u16> operands) { return Run(qz::ZALN_SCRIPT_COMMANDS[number - 1000], operands); }
  ZalnSystem *System() { return qz::ZalnCmd_GetSystem(gd_); }
  // The draw command over a new system for `tournament` of `type`.
  ZalnSystem *Draw(u32 tournament, u32 type = 0) {
    Cmd(1000, {});
    Cmd(1011, {(u16)tournament});
    Cmd(1013, {(u16)type});
    Cmd(1005, {});
    return System();
  }
  static std::vector<int> Ids(ZalnSystem *s) {
    std::vector<int> ids;
    for (ZalnEntrant &e : s->entrants) ids.push_back(e.kind == qz::ZALN_KIND_PLAYER ? -1 : e.trainerId);
    return ids;
  }
};

TEST_F(ZalnDraw, AFixedSeedsBracketIsTheOneWorkedByHand) {
  ZalnSystem *s = Draw(4);
  const u64 seed = qz::ZalnSystem_GetSeed(s);
  // Tournament 4 takes two of rank 3, one of rank 2 and four of rank 1. The
  // kit's rank 3 trainers are 3 and 11, rank 2 are 2 and 10, rank 1 are 1
  // and 9: rank 3 draws once (two unbeaten, then one), rank 2 once, rank 1
  // has two for four places, so two places stay table trainer 0.
  HandRng picks{seed};
  picks.Below(2);
  const int second = picks.Below(2) == 0 ? 2 : 10;
  const std::vector<Hand> before = {{-1, 3}, {1, 1}, {second, 2}, {3, 3}, {9, 1}, {11, 3}, {0, 0}, {0, 0}};
  EXPECT_EQ(Ids(s), HandPlace(before, seed));
  for (ZalnEntrant &e : s->entrants) {
    if (e.kind == qz::ZALN_KIND_PLAYER) {
      EXPECT_EQ(e.rank, 3u);
      EXPECT_EQ(e.battleFlags, 1u);
      continue;
    }
    const u32 id = e.trainerId;
    EXPECT_EQ(e.kind, 0u);
    EXPECT_EQ(e.objCode, 300 + id);
    EXPECT_EQ(e.trainerClass, 40 + id);
    EXPECT_EQ(e.rank, id % 8);
    EXPECT_EQ(e.iv, (2 * id) & 31);
    EXPECT_EQ(e.sex, id % 2);
    EXPECT_EQ(e.hasSpecial, id == 3 ? 1u : 0u);
    EXPECT_EQ(e.battleFlags, 15u);
    EXPECT_EQ(Text(e.name), U("Tr" + std::to_string(id)));
    EXPECT_EQ(Text(e.className), U("Cl" + std::to_string(id)));
  }
  // The same seed draws the same bracket again.
  const std::vector<int> first = Ids(s);
  Cmd(1005, {});
  EXPECT_EQ(Ids(s), first);
}

TEST_F(ZalnDraw, TournamentOneIsItsFirstSevenTrainersInAnyPlace) {
  ZalnSystem *s = Draw(1);
  std::vector<int> ids = Ids(s);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<int>{-1, 0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(ZalnDraw, MoreThanSevenSpecialistsEnterOnlyTheFirstSevenInTableOrder) {
  // Type 5's tournament: five rank 3 specialists, four rank 2 fitting every
  // type and three of rank 1, with trainers of another type between them.
  std::vector<m2kit::ZalnTrainer> rows;
  auto add = [&](u8 rank, u8 special) {
    rows.push_back({0, 0, 300, 40, 0, 0, special, rank, 0, 1000, 1100, 0});
  };
  for (int i = 0; i < 5; i++) add(3, 5), add(3, 6);
  for (int i = 0; i < 4; i++) add(2, 17);
  for (int i = 0; i < 3; i++) add(1, 5);
  ASSERT_TRUE(romfix::WriteFile("a/2/4/7", romfix::Varc({m2kit::ZalnTrainerTable(rows)})));
  ZalnSystem *s = Draw(2, 5);
  std::vector<int> ids = Ids(s);
  std::sort(ids.begin(), ids.end());
  // Every specialist is picked; the rank 1 count wraps, yet only rows 0, 2,
  // 4, 6, 8, 10 and 11 enter and nothing past the seventh is written.
  EXPECT_EQ(ids, (std::vector<int>{-1, 0, 2, 4, 6, 8, 10, 11}));
}

TEST_F(ZalnDraw, TheDownloadsSlotsNameTheEntrantsAndTheirRanks) {
  Cmd(1000, {});
  ZalnSystem *s = System();
  qz::ZalnSystem_SetTournament(s, qz::ZALN_TOURNAMENT_DOWNLOAD);
  u8 *d = s->download.bytes;
  // Positions 1-7: reserved group 1, reserved group 2, the custom trainer of
  // position 3, table trainer 7 for position 4, table trainer 5 (kind 3),
  // kind 2 value 0 at position 6 (table trainer 0), an unknown kind.
  const u8 slots[7][4] = {{0, 1, 0, 0}, {1, 2, 0, 0}, {2, 3, 0, 0}, {2, 4, 8, 0},
                          {3, 5, 5, 0}, {2, 6, 0, 0}, {9, 7, 0, 0}};
  std::memcpy(d + 4596, slots, sizeof slots);
  u8 *record = d + 628 + 992 * 2;
  const char16_t name[] = u"Zed";
  std::memcpy(record + 312, name, 6);
  record[312 + 6] = record[312 + 7] = 0xFF;
  record[980] = 4;
  s->downloadValid = 1;
  Cmd(1005, {});
  u32 seen = 0;
  for (ZalnEntrant &e : s->entrants) {
    if (e.kind == qz::ZALN_KIND_PLAYER) continue;
    seen |= 1u << e.rank;
    switch (e.rank) {
      case 1: EXPECT_TRUE(e.trainerId >= 68 && e.trainerId <= 77) << (int)e.trainerId; break;
      case 7: EXPECT_TRUE(e.trainerId >= 68 && e.trainerId <= 77) << (int)e.trainerId; break;
      case 2: EXPECT_TRUE(e.trainerId >= 78 && e.trainerId <= 87) << (int)e.trainerId; break;
      case 3:
        EXPECT_EQ(e.kind, 1u);
        EXPECT_EQ(e.downloadIndex, 2u);
        EXPECT_EQ(e.trainerClass, 104u);
        EXPECT_EQ(Text(e.name), u"Zed");
        break;
      case 4:
        EXPECT_EQ(e.kind, 2u);
        EXPECT_EQ(e.trainerId, 7);
        EXPECT_EQ(e.downloadIndex, 3u);
        break;
      case 5: EXPECT_EQ(e.trainerId, 5); break;
      case 6:
        EXPECT_EQ(e.kind, 0u);
        EXPECT_EQ(e.trainerId, 0);
        break;
    }
  }
  EXPECT_EQ(seen, 0xFEu) << "every slot's rank, over the table's";
}

TEST_F(ZalnDraw, TheBattleSetUpCarriesTheOpponentAndTheOutcomeIsRecorded) {
  ZalnSystem *s = Draw(4);
  const struct {
    u32 round;
    BOOL won;
  } matches[] = {{2, TRUE}, {4, FALSE}};
  for (const auto &m : matches) {
    qz::ZalnSystem_SetRound(s, m.round);
    ZalnEntrant *o = qz::ZalnBattle_GetOpponent(s);
    const u32 id = o->trainerId;
    qz::BtlSetup *setup = qz::ZalnBattle_SetupBattle(s, &sys_);
    ASSERT_NE(setup, nullptr);
    qz::TrainerBattleSetup *t = setup->trainers[1];
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->trainerId, 2048 + id);
    EXPECT_EQ(t->trainerClass, o->trainerClass);
    EXPECT_EQ(t->aiFlags, 0x87u) << "behaviour 15: its low three bits and the fourth as 0x80";
    EXPECT_EQ(Text(t->name), Text(o->name));
    EXPECT_EQ(setup->texts[1], o->className);
    EXPECT_EQ(Text(setup->texts[4]), U("L" + std::to_string(10 * id + 3)));
    EXPECT_EQ(Text(setup->texts[5]), U("L" + std::to_string(10 * id + 4)));
    const BOOL final = m.round == 4;
    EXPECT_EQ(setup->battleBgm, final ? 1254u : 1000 + id);
    EXPECT_EQ(setup->winBgm, final ? 1263u : 1100 + id);
    EXPECT_EQ(setup->fieldStatus.background, 19u);
    EXPECT_EQ(setup->fieldStatus.ground, 14u);
    EXPECT_EQ((setup->miscBits & 0x40) != 0, final);
    // One of the player's creatures fainted.
    setup->creatureStates[0][0] = 2;
    u16 result = 0xBEEF;
    qz::ZalnSystem_SetResultVar(s, &result);
    qz::GameData_SetLastBattleResult(gd_, m.won ? 1 : 0);
    qz::ZalnBattle_EndBattle(s, gd_, setup);
    qz::ZalnBattle_FreeBattle(s, setup);
    EXPECT_EQ(result, m.won ? 1 : 0);
    const u32 have = qz::VoskParty_GetVskCount(s->playerParty);
    EXPECT_EQ(qz::ZalnBattle_GetRoundRemaining(s, m.round), have ? have - 1 : 0u);
    qz::ZalnSave *save = qz::QuirrowSave_GetZalnSave(qz::GameData_GetSaveControl(gd_));
    EXPECT_TRUE(qz::ZalnSave_IsTrainerBeaten(save, id)) << "beaten bit set won or lost";
    if (m.won) EXPECT_EQ(qz::ZalnSave_GetSlot(save, 2), id);
    else
      for (u32 i = 0; i < 3; i++) EXPECT_EQ(qz::ZalnSave_GetSlot(save, i), 255u) << "a lost match clears the slots";
  }
}

}  // namespace
}  // namespace zaln_draw_test
