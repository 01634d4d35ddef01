// The stadium's party-list window through its show and close commands: the
// player's entered creatures, the swap picks marked, and the window's size
// following the party.
#include <initializer_list>
#include <string>
#include <vector>

#include "m2_test.h"
#include "scrcmd_fix.h"
#include "shared_fakes.h"
#include "m2/event_bsubway.h"
#include "m2/field_helpers.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/scr_plugin.h"
#include "m2/script_env.h"
#include "m2/services.h"
#include "m2/vosk_list.h"
#include "m2/vsk.h"
#include "m2/zaln.h"
#include "m2/zaln_system.h"

namespace zaln_party_list_test {
namespace {

namespace qz = QZ_NS;

class ZalnPartyList : public m2test::ScriptCommandTest {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    for (const char *a : {"a/2/4/7", "a/2/5/7", "a/1/0/6"}) UseKitArchive(a);
    qz::QJL_HeapCreateChild(1, qz::GAMESYS_EVENT_HEAP, qz::GAMESYS_EVENT_HEAP_SIZE);
    StartScriptRun();
    qz::SetFieldScriptEnvMsgData(env_, qz::QWT_NAME_ARCHIVE, 405);
    // The species names stay loaded from the game's start.
    qz::QVL_SpeciesNamesResidentInit(0);
    m2test::gMoneyWins.clear();
    m2test::gPrinted.clear();
  }
  void TearDown() override {
    Cmd(1001, {});
    qz::QJL_MsgDataFree(qz::g_QVLSpeciesNamesResident);
    qz::g_QVLSpeciesNamesResident = nullptr;
    EndScriptRun();
    M2Test::TearDown();
  }
  u32 Cmd(u32 number, std::initializer_list<u16> operands) { return Run(qz::ZALN_SCRIPT_COMMANDS[number - 1000], operands); }
  // The save's party of `species`, and tournament 4 entered in style 0
  // (three creatures) with the party's positions `picks` (1-based).
  qz::ZalnSystem *Enter(std::initializer_list<u16> species, std::initializer_list<u8> picks) {
    for (u16 sp : species) {
      qz::PartyVsk *c = qz::VoskParty_NewTempVsk(sp, 50, 1, 0);
      qz::VoskParty_AddVsk(qz::GameData_GetParty(gd_), c);
      qz::QJL_HeapFree(c);
    }
    Cmd(1000, {});
    Cmd(1011, {4});
    Cmd(1009, {0});
    qz::ZalnSystem *s = qz::ZalnCmd_GetSystem(gd_);
    qz::VoskListParam selection{};
    u32 i = 0;
    for (u8 p : picks) selection.entryOrder[i++] = p;
    qz::ZalnMakeMatch_ReadPick(s, &selection);
    Cmd(1005, {});
    return s;
  }
};

TEST_F(ZalnPartyList, ListsTheEnteredCreaturesWithBothPicksMarked) {
  qz::ZalnSystem *s = Enter({7, 8, 9}, {2, 3, 1});
  Cmd(1031, {});
  Cmd(1033, {0, 2});
  Cmd(1033, {1, 0});
  Cmd(1029, {});
  ASSERT_EQ(m2test::gMoneyWins.size(), 1u);
  const m2test::WinRect w = m2test::gMoneyWins[0];
  EXPECT_EQ(w.x, 1);
  EXPECT_EQ(w.y, 7);
  EXPECT_EQ(w.w, 11);
  EXPECT_EQ(w.h, 6) << "14 pixels a creature, rounded up to tiles";
  EXPECT_EQ(m2test::gPrinted, (std::vector<std::string>{"Pick S8", "Rest S9", "Pick S7"}));
  EXPECT_NE(qz::ZalnSystem_GetPartyList(s), nullptr);
  Cmd(1030, {});
  EXPECT_EQ(qz::ZalnSystem_GetPartyList(s), nullptr);
  Cmd(1030, {});  // a second close finds nothing to close
  EXPECT_EQ(m2test::gMoneyWins.size(), 1u);
}

TEST_F(ZalnPartyList, UnsetPicksMarkNoOne) {
  Enter({12, 13, 14}, {3, 1, 2});
  Cmd(1033, {0, 255});
  Cmd(1033, {1, 255});
  Cmd(1029, {});
  ASSERT_EQ(m2test::gMoneyWins.size(), 1u);
  EXPECT_EQ(m2test::gPrinted, (std::vector<std::string>{"Rest S14", "Rest S12", "Rest S13"}));
  Cmd(1030, {});
}

}  // namespace
}  // namespace zaln_party_list_test
