// The level-50 parties of an infrared battle: built from the player's party
// or the battle box, healed and levelled; parties cut down to three.
#include <vector>

#include "m2_test.h"
#include "m2/battle_box.h"
#include "m2/event_irc.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/lv50_party.h"
#include "m2/save_control.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace lv50_party_test {

using namespace QZ_NS;
using m2test::M2Test;

// Tests how a battle party is built at level 50 and how parties are trimmed to three. The fixture
// creates the game data and an event work holding five parties, one for the battle and four for
// players. Each test fills parties with hurt creatures described by Member, calls the function
// under test, then reads the parameters back. Parties are made on heap 4 in SetUp and freed in
// TearDown before the game data goes.
struct Member {
  u16 species;
  u16 level;
  bool egg;
};

class Lv50Party : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    gd_ = StartGameData();
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, GAMESYS_EVENT_HEAP_SIZE);
    sys_.gameData = gd_;
    work_.system = &sys_;
    work_.gameData = gd_;
    work_.save = GameData_GetSaveControl(gd_);
    work_.battleParty = VoskParty_Create(4);
    for (VoskParty *&p : work_.players) p = VoskParty_Create(4);
  }
  void TearDown() override {
    QJL_HeapFree(work_.battleParty);
    for (VoskParty *p : work_.players) QJL_HeapFree(p);
    GameData_Free(gd_);
    M2Test::TearDown();
  }
  static PartyVsk Make(const Member &m, u32 n) {
    PartyVsk c;
    VoskParty_CreateVsk(&c, m.species, m.level, 1, 0, 0x300 + n);
    if (m.egg) {
      const u32 one = 1;
      VoskParty_SetParam(&c, 76, &one);
    }
    const u32 hp = 1;  // hurt, so healing shows
    VoskParty_SetParam(&c, 160, &hp);
    return c;
  }
  static void Fill(VoskParty *party, const std::vector<Member> &members) {
    // Resets the count, so a party can be refilled: without it, going from one member to two in
    // the trimming loop would leave three.
    VoskParty_InitCore(party, PARTY_SLOTS);
    for (u32 i = 0; i < members.size(); i++) {
      PartyVsk c = Make(members[i], i);
      VoskParty_AddVsk(party, &c);
    }
  }
  // Parameters read here: 5 species, 8 experience, 111 form, 158 level, 160 current HP, 161 full
  // HP.
  static u32 P(VoskParty *party, u32 i, u32 param) {
    return VoskParty_GetParam(VoskParty_GetVsk(party, i), param, nullptr);
  }
  // Species in order, each at level 50 with its experience and full HP.
  static void ExpectBattleReady(VoskParty *party, const std::vector<u16> &species) {
    // A failed ASSERT leaves only this helper, before the loop can index members that aren't
    // there; the calling test goes on.
    ASSERT_EQ(VoskParty_GetVskCount(party), species.size());
    for (u32 i = 0; i < species.size(); i++) {
      SCOPED_TRACE(i);
      EXPECT_EQ(P(party, i, 5), species[i]);
      EXPECT_EQ(P(party, i, 158), 50u);
      // Experience must be raised or lowered along with the level; the expected value depends on
      // species and form.
      EXPECT_EQ(P(party, i, 8), QVL_UtilGetVskLvExp(species[i], P(party, i, 111), 50));
      EXPECT_EQ(P(party, i, 160), P(party, i, 161));
      // Shows the 1 HP set by Make was really replaced, which equality with full HP alone would
      // not prove.
      EXPECT_GT(P(party, i, 160), 1u);
    }
  }
  GameData *gd_ = nullptr;
  GameSystem sys_{};
  IrcEventWork work_{};
};

TEST_F(Lv50Party, ThePlayersPartyLosesItsEggsAndEveryMemberFightsAtFifty) {
  Fill(GameData_GetParty(gd_), {{25, 70, false}, {4, 1, true}, {7, 12, false}, {1, 50, false}});
  // Argument 0 takes the player's party, 1 the battle box. Of four members the egg in slot 1 is
  // skipped, so 25, 7 and 1 close up into slots 0 to 2.
  EXPECT_EQ(battleBoxToLv50Party(0, &work_), 3u);
  ExpectBattleReady(work_.battleParty, {25, 7, 1});
  EXPECT_EQ(P(GameData_GetParty(gd_), 0, 158), 70u) << "the player's own party is untouched";
}

TEST_F(Lv50Party, APartyOfEggsGivesAnEmptyBattleParty) {
  Fill(GameData_GetParty(gd_), {{4, 1, true}, {7, 1, true}});
  EXPECT_EQ(battleBoxToLv50Party(0, &work_), 0u);
  EXPECT_EQ(VoskParty_GetVskCount(work_.battleParty), 0u);
}

TEST_F(Lv50Party, TheBattleBoxsFirstTeamReplacesTheBattleParty) {
  Fill(work_.battleParty, {{9, 9, false}});  // left from before: overwritten
  // A decoy: species 25 would turn up in the result if the player's party were read instead of the
  // box.
  Fill(GameData_GetParty(gd_), {{25, 70, false}});
  BattleBoxSave *box = getBattleBox(work_.save);
  BattleBoxSave_Init(box);
  const Member boxed[] = {{7, 80, false}, {1, 3, false}};
  for (u32 s = 0; s < 2; s++) {
    PartyVsk c = Make(boxed[s], s);
    copyVskIntoBattleBox(box, 0, s, VoskParty_ToBoxVsk(&c));
  }
  EXPECT_EQ(battleBoxToLv50Party(1, &work_), 2u);
  ExpectBattleReady(work_.battleParty, {7, 1});
}

TEST_F(Lv50Party, TrimmingKeepsTheFirstThreeInOrderInAllFiveParties) {
  const std::vector<Member> six = {{1, 5, false}, {4, 5, false}, {7, 5, false},
                                   {25, 5, false}, {9, 5, false}, {3, 5, false}};
  // Covers both sides of the limit: 2 members stay 2, 3 stay 3, 6 become 3. PARTY_SLOTS must not
  // exceed the six entries, or the copied range would run past the end.
  for (u32 n = 0; n <= PARTY_SLOTS; n++) {
    SCOPED_TRACE(n);
    VoskParty *parties[] = {work_.battleParty, work_.players[0], work_.players[1], work_.players[2],
                            work_.players[3]};
    for (VoskParty *p : parties) Fill(p, std::vector<Member>(six.begin(), six.begin() + n));
    TrimPartiesTo3Members(&work_);
    for (VoskParty *p : parties) {
      const u32 kept = n < 3 ? n : 3;
      ASSERT_EQ(VoskParty_GetVskCount(p), kept);
      for (u32 i = 0; i < kept; i++) EXPECT_EQ(P(p, i, 5), six[i].species);
    }
  }
  VoskParty *one = VoskParty_Create(4);
  Fill(one, {{1, 30, false}, {4, 90, false}});
  // Changes the party in place, raising level 30 and lowering 90, and returns the member count.
  EXPECT_EQ(setPartyLv50(one), 2u);
  EXPECT_EQ(P(one, 0, 158), 50u);
  EXPECT_EQ(P(one, 1, 158), 50u);
  QJL_HeapFree(one);
}

} // namespace lv50_party_test
