// The stadium's opponent parties through the draw and party commands: a
// table trainer's creatures drawn from trainer set 0's archives and levelled
// by the regulation in the battle set-up, and a downloaded trainer's own
// creatures read back from the save's download record.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "romfix/romfix.h"

#include "m2/btl_setup.h"
#include "m2/event_bsubway.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/heap.h"
#include "m2/save_control.h"
#include "m2/scr_plugin.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/zaln.h"
#include "m2/zaln_system.h"

#include "kit_zaln_download.h"
#include "kit_zaln_trainers.h"
#include "m2_test.h"
#include "scrcmd_fix.h"

namespace zaln_opponent_party_test {
namespace {

namespace qz = QZ_NS;
using qz::ZalnSystem;

u32 Get(qz::PartyVsk *c, u32 param) { return qz::VoskParty_GetParam(c, param, nullptr); }

std::u16string Nickname(qz::PartyVsk *c) {
  u16 name[qz::VSK_NAME_CHARS] = {};
  qz::VoskParty_GetParam(c, 116, name);
  std::u16string out;
  for (u16 ch : name) {
    if (ch == 0xFFFF) break;
    out.push_back((char16_t)ch);
  }
  return out;
}

// The kit's trainer set 0 (see the kit): file f is species 100 + f with
// moves f + 1 to f + 4; its item is 60 + f but for files 6, 13 and 14.
struct SetFile {
  u32 species, item, firstMove;
};
SetFile KitFile(u32 f) {
  const u32 item = f == 6 ? 65 : f == 13 ? 72 : f == 14 ? 67 : 60 + f;
  return {100 + f, item, f + 1};
}
constexpr u32 kSpecialFile = 14;

class ZalnOpponentParty : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/2/4/7", "a/2/5/7", "a/1/0/6", "a/2/5/0", "a/2/5/1", "a/2/5/2"}) UseKitArchive(a);
    qz::QJL_HeapCreateChild(1, qz::GAMESYS_EVENT_HEAP, qz::GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
  }
  void TearDown() override {
    Cmd(1001, {});
    EndScriptRun();
    M2Test::TearDown();
  }
  u32 Cmd(u32 number, std::initializer_list<u16> operands) {
    return Run(qz::ZALN_SCRIPT_COMMANDS[number - 1000], operands);
  }
  ZalnSystem *System() { return qz::ZalnCmd_GetSystem(gd_); }
  // The save's download slot 1 (extra block 17) holds `record`.
  void SaveDownload(const std::vector<uint8_t> &record) {
    qz::SaveControl *save = qz::GameData_GetSaveControl(gd_);
    constexpr u32 kBlock = 17;
    qz::SaveControl_InitExtraBlock(save, kBlock, 0, nullptr, 0);
    u8 *block = (u8 *)qz::getAddressOfExtraSaveBlk(save, kBlock, 0);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, record.data(), record.size());
    qz::SaveControl_StartExtraSave(save, kBlock);
    u32 r = qz::SAVE_STEP_CONTINUE;
    for (int n = 0; n < 10000 && (r == qz::SAVE_STEP_CONTINUE || r == qz::SAVE_STEP_HEAD_WRITTEN); n++)
      r = qz::SaveControl_ContinueExtraSave(save, kBlock);
    ASSERT_EQ(r, (u32)qz::SAVE_STEP_DONE);
    qz::freeIntermediateSaveExtraBlksAfterLoad(save, kBlock);
  }
};

TEST_F(ZalnOpponentParty, ATableTrainersPartyComesFromItsSetsArchivesAtTheRegulationsLevel) {
  // Tournament 10 draws seven of rank 3 and its trainers from set 0; it
  // enters three creatures in style 0 (regulation 10: any level) and six in
  // the triple style 2 (regulation 12: levels above 30 brought to 30). The
  // kit's twelve trainers, all of rank 3, with or without a special creature.
  const struct {
    u16 style;
    bool special;
    u32 count, battleLevel;
  } cases[] = {{0, false, 3, 50}, {0, true, 3, 50}, {2, false, 6, 30}, {2, true, 6, 30}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << (c.special ? ", special" : ""));
    std::vector<m2kit::ZalnTrainer> rows;
    for (uint8_t i = 0; i < 12; i++)
      rows.push_back({i, (uint8_t)(i % 2), (uint16_t)(300 + i), (uint8_t)(40 + i), 0x7F, 1, 17, 3, (uint8_t)(2 * i),
                      (uint16_t)(1000 + i), (uint16_t)(1100 + i), (uint16_t)c.special});
    ASSERT_TRUE(romfix::WriteFile("a/2/4/7", romfix::Varc({m2kit::ZalnTrainerTable(rows)})));
    Cmd(1000, {});
    Cmd(1011, {10});
    Cmd(1009, {c.style});
    Cmd(1005, {});
    ZalnSystem *s = System();
    for (u16 round : {2, 3, 4}) {
      SCOPED_TRACE(round);
      Cmd(1003, {round});
      Cmd(1039, {});
      qz::ZalnEntrant *o = qz::ZalnBattle_GetOpponent(s);
      const u32 id = o->trainerId;
      ASSERT_EQ(o->hasSpecial != 0, c.special);
      const bool special = c.special;
      const u32 firstListed = id % 2 ? 7 : 0;
      qz::VoskParty *party = s->opponentParty;
      ASSERT_EQ(qz::VoskParty_GetVskCount(party), c.count) << "trainer " << id;
      std::set<u32> files, items;
      for (u32 i = 0; i < c.count; i++) {
        qz::PartyVsk *v = qz::VoskParty_GetVsk(party, i);
        const u32 f = Get(v, 5) - 100;
        if (special && i == 0) {
          EXPECT_EQ(f, kSpecialFile) << "the special creature leads";
        } else {
          EXPECT_TRUE(f >= firstListed && f < firstListed + 7)
              << "file " << f << " is not on trainer " << id << "'s list";
        }
        const SetFile k = KitFile(f);
        EXPECT_EQ(Get(v, 6), k.item);
        for (u32 m = 0; m < 4; m++) EXPECT_EQ(Get(v, 54 + m), k.firstMove + m);
        EXPECT_EQ(Get(v, 158), 50u);
        for (u32 p = 70; p < 76; p++) EXPECT_EQ(Get(v, p), (2 * id) & 31) << "the trainer's individual-value level";
        files.insert(f);
        items.insert(k.item);
      }
      EXPECT_EQ(files.size(), c.count) << "no file twice";
      EXPECT_EQ(items.size(), c.count) << "no held item twice";
      // The special creature holds file 7's item, so file 7 never joins it.
      if (special) {
        EXPECT_EQ(files.count(7), 0u);
      }
      // Six creatures take every item the list offers; an odd trainer's
      // special creature holds one of them.
      if (c.count == 6 && (!special || id % 2)) {
        std::set<u32> want;
        for (u32 f = firstListed; f < firstListed + 6; f++) want.insert(KitFile(f).item);
        EXPECT_EQ(items, want);
      }
      qz::BtlSetup *setup = qz::ZalnBattle_SetupBattle(s, &sys_);
      ASSERT_NE(setup, nullptr);
      ASSERT_EQ(qz::VoskParty_GetVskCount(setup->parties[1]), c.count);
      for (u32 i = 0; i < c.count; i++) {
        qz::PartyVsk *v = qz::VoskParty_GetVsk(setup->parties[1], i);
        EXPECT_EQ(Get(v, 158), c.battleLevel);
        EXPECT_EQ(Get(v, 5), Get(qz::VoskParty_GetVsk(party, i), 5));
      }
      qz::ZalnBattle_FreeBattle(s, setup);
    }
    Cmd(1001, {});
  }
}

// A downloaded creature as the record holds it.
m2kit::ZalnDownloadVoskel Creature(uint16_t species, std::u16string nickname, uint8_t level) {
  m2kit::ZalnDownloadVoskel v;
  v.species = species;
  v.nickname = std::move(nickname);
  v.level = level;
  return v;
}

TEST_F(ZalnOpponentParty, ADownloadedTrainerBringsItsOwnCreaturesAsRecorded) {
  m2kit::ZalnDownload d;
  d.partySize = 4;
  // Record 0 holds six creatures, each field its own value; by species and ability: species 1's hidden ability,
  // species 2's second, an ability species 2 lacks (its first is used),
  // species 29's and 32's only one, and species 3 in form 2.
  const struct {
    uint16_t species;
    uint8_t ability, form;
    int expected;  // -1: not checked
  } six[] = {{1, 34, 0, 34}, {2, 11, 0, 11}, {2, 99, 0, 10}, {29, 38, 0, 38}, {3, 20, 2, -1}, {32, 38, 0, 38}};
  for (uint8_t i = 0; i < 6; i++) {
    m2kit::ZalnDownloadVoskel &v = d.trainers[0].creatures[i];
    v = Creature(six[i].species, u"Dc" + std::u16string(1, (char16_t)('0' + i)), (uint8_t)(33 + i));
    v.ability = six[i].ability;
    v.form = six[i].form;
    v.item = (uint16_t)(200 + i);
    v.rare = i == 0;
    for (uint8_t e = 0; e < 6; e++) v.effort[e] = (uint8_t)(10 * i + e);
    for (uint16_t m = 0; m < 4; m++) v.moves[m] = (uint16_t)(5 + i + m);
    v.ppUps = (uint8_t)(0xE4 ^ (17 * i));
    v.nature = (uint8_t)(7 + i);
    v.ivs = (31u - i) | (uint32_t)i << 5 | 15u << 10 | 1u << 15 | 2u << 20 | 3u << 25 | 1u << 30;
    v.ball = (uint8_t)(4 + i);
    v.happiness = (uint8_t)(99 + i);
  }
  // Record 1: two usable entries among one without a species, one without
  // a level and two species past the creature tables (of the last species
  // number and the one after it, the first is kept).
  m2kit::ZalnDownloadTrainer &semi = d.trainers[1];
  semi.creatures[0] = Creature(90, u"Gi", 20);
  semi.creatures[1] = Creature(0, u"Ho", 30);
  semi.creatures[2] = Creature(1, u"Iv", 0);
  semi.creatures[3] = Creature(2000, u"Jo", 10);
  semi.creatures[4] = Creature(649, u"Ka", 12);
  semi.creatures[5] = Creature(650, u"Lu", 13);
  // Record 2 holds none. The other places are table trainers.
  for (uint8_t p = 3; p < 7; p++) d.slots[p] = {3, (uint8_t)(p - 2), (uint16_t)(p - 2)};
  // The player meets the third of the ranks first: each record in turn
  // takes rank 5 under the others' 6 and 7.
  const struct {
    u32 slot, count;
    size_t refused;
  } cases[] = {{0, 4, 0}, {1, 2, 2}, {2, 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.slot);
    uint8_t above = 6;
    for (u32 k = 0; k < 3; k++) d.slots[k] = {2, (uint8_t)(k == c.slot ? 5 : above++), 0};
    SaveDownload(m2kit::ZalnDownloadRecord(d));
    Cmd(1000, {});
    Cmd(1011, {(u16)qz::ZALN_TOURNAMENT_DOWNLOAD});
    Cmd(1026, {1});
    ZalnSystem *s = System();
    ASSERT_EQ(s->downloadValid, 1u) << "the record's CRC holds";
    Cmd(1005, {});
    Cmd(1003, {2});
    qz::ZalnEntrant *o = qz::ZalnBattle_GetOpponent(s);
    ASSERT_EQ(o->kind, 1u);
    ASSERT_EQ(o->downloadIndex, c.slot);
    testing::internal::CaptureStderr();
    Cmd(1039, {});
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ((size_t)std::count(err.begin(), err.end(), '\n'), c.refused) << err;
    if (c.refused) {
      EXPECT_NE(err.find("species 2000"), std::string::npos) << err;
    }
    qz::VoskParty *party = s->opponentParty;
    ASSERT_EQ(qz::VoskParty_GetVskCount(party), c.count);
    const m2kit::ZalnDownloadTrainer &t = d.trainers[c.slot];
    std::set<std::u16string> names;
    for (u32 i = 0; i < c.count; i++) {
      qz::PartyVsk *v = qz::VoskParty_GetVsk(party, i);
      const std::u16string name = Nickname(v);
      names.insert(name);
      size_t k = 0;
      while (k < 6 && t.creatures[k].nickname != name) k++;
      ASSERT_LT(k, 6u) << "a creature the record doesn't hold";
      const m2kit::ZalnDownloadVoskel &r = t.creatures[k];
      EXPECT_EQ(Get(v, 5), r.species);
      EXPECT_EQ(Get(v, 158), r.level);
      EXPECT_EQ(Get(v, 111), r.form);
      EXPECT_EQ(Get(v, 6), r.item);
      for (u32 m = 0; m < 4; m++) {
        EXPECT_EQ(Get(v, 54 + m), r.moves[m]);
        EXPECT_EQ(Get(v, 62 + m), (r.ppUps >> (2 * m)) & 3u);
        EXPECT_EQ(Get(v, 58 + m), Get(v, 66 + m) & 0xFF) << "full PP";
      }
      for (u32 p = 0; p < 6; p++) {
        EXPECT_EQ(Get(v, 70 + p), (r.ivs >> (5 * p)) & 31);
        EXPECT_EQ(Get(v, 13 + p), r.effort[p]);
      }
      EXPECT_EQ(qz::VoskParty_GetNature(v), r.nature);
      EXPECT_EQ(Get(v, 152), r.ball);
      EXPECT_EQ(Get(v, 9), r.happiness);
      if (c.slot == 0 && six[k].expected >= 0) {
        EXPECT_EQ(Get(v, 10), (u32)six[k].expected) << "creature " << k;
      }
    }
    EXPECT_EQ(names.size(), c.count) << "no entry twice";
    if (c.slot == 1) {
      EXPECT_EQ(names, (std::set<std::u16string>{u"Gi", u"Ka"}));
    }
    Cmd(1001, {});
  }
}

}  // namespace
}  // namespace zaln_opponent_party_test
