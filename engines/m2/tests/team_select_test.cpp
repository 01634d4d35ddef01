// The choice between the party and the battle box: no list without a boxed
// creature, the chosen row written back, a failing team's row read as 3,
// and the box's copy freed with the event.
#include "game_system_fixture.h"

#include "m2/battle_box.h"
#include "m2/field_regulation.h"
#include "m2/game_data.h"
#include "m2/party_select_list.h"
#include "m2/save_control.h"
#include "m2/vsk.h"

namespace team_select_test {

using namespace QZ_NS;

// The row the list answers and whether that team fails; -1 leaves the
// list's own answer.
s32 gRow = -1;
BOOL gFails = FALSE;
int gLists = 0;

extern "C" s32 __real__ZN3kav22PartySelectList_DeleteEPNS_15PartySelectListEPi(PartySelectList *list, BOOL *fails);
extern "C" s32 __wrap__ZN3kav22PartySelectList_DeleteEPNS_15PartySelectListEPi(PartySelectList *list, BOOL *fails) {
  gLists++;
  const s32 row = __real__ZN3kav22PartySelectList_DeleteEPNS_15PartySelectListEPi(list, fails);
  if (gRow < 0) return row;
  *fails = gFails;
  return gRow;
}

class TeamSelect : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    gRow = -1;
    gLists = 0;
  }
  void Box() {
    GameData *gd = GSYS_GetGameData(&sys_);
    PartyVsk *c = VoskParty_NewVsk(1, 10, 0, VSK_IVS_RANDOM, VSK_PID_RANDOM, GAMESYS_HEAP);
    copyVskIntoBattleBox(getBattleBox(GameData_GetSaveControl(gd)), 0, 0, VoskParty_GetBoxVsk(c));
    QJL_HeapFree(c);
  }
};

TEST_F(TeamSelect, AnEmptyBattleBoxOpensNoList) {
  u16 result = 77;
  EXPECT_EQ(TeamSelectEvent_Create(&sys_, FALSE, FALSE, &result, GAMESYS_HEAP), nullptr);
  EXPECT_EQ(result, 77);
}

TEST_F(TeamSelect, TheChosenRowIsWrittenAndAFailingTeamReadsThree) {
  Box();
  struct Case {
    s32 row;
    BOOL fails;
    u16 result;
  } cases[] = {{0, FALSE, 0}, {1, FALSE, 1}, {2, FALSE, 2}, {1, TRUE, 3}, {0, TRUE, 3}, {7, FALSE, 2}};
  for (const Case &c : cases) {
    gRow = c.row;
    gFails = c.fails;
    const u16 blocks = QJL_HeapGetAllocationCount(GAMESYS_HEAP);
    u16 result = 77;
    GameEvent *ev = TeamSelectEvent_Create(&sys_, FALSE, TRUE, &result, GAMESYS_HEAP);
    ASSERT_NE(ev, nullptr);
    EXPECT_TRUE(RunEvent(ev, 10));
    EXPECT_EQ(result, c.result) << c.row << " " << c.fails;
    EXPECT_EQ(QJL_HeapGetAllocationCount(GAMESYS_HEAP), blocks) << "the box's copy and the list are freed";
  }
  EXPECT_EQ(gLists, 6);
}

} // namespace team_select_test
