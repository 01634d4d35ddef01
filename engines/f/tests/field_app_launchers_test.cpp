// The field's launchers: each party menu a script asks for carries its
// mode and slot and starts in the child slot on its record; the script's bag
// shows the berries or the items; a contest's rank is dropped when its
// rank-off flag is set.
#include "f/field_app_launchers.h"

#include "f/application.h"
#include "f/bag_app.h"
#include "f/bag_context.h"
#include "f/heap.h"
#include "f/party_menu.h"
#include "f/save_data.h"

#include "map_object_fixture.h"

using namespace QZ_NS;
using ftest::gAsserts;

namespace f_field_app_launchers_test {

class Launchers : public ftest::MapObjectTest {
 protected:
  // The party menu started in the child slot on its record; it needs its
  // screens, which its own cases give it, so it is put away unrun.
  void RunAndFree(void *args) {
    ASSERT_NE(manager_->child, nullptr);
    EXPECT_EQ(manager_->child->appTemplate.init, PartyMenu_Init);
    EXPECT_EQ(ApplicationManager_Args(manager_->child), args);
    ApplicationManager_Free(manager_->child);
    manager_->child = nullptr;
    Heap_Free(args);
  }
  // The bag started in the child slot; it needs its screens, which the
  // bag's own cases give it, so it is put away unrun with its record.
  void ExpectBagAndDrop(void *args) {
    ASSERT_NE(manager_->child, nullptr);
    EXPECT_EQ(manager_->child->appTemplate.init, BagApplication_Init);
    ApplicationManager_Free(manager_->child);
    manager_->child = nullptr;
    Heap_Free(args);
  }
};

TEST_F(Launchers, EachPartyMenuCarriesItsModeAndSlotAndTheBagItsPockets) {
  const struct {
    PartyMenuArgs *(*open)(FieldSystem *, u8);
    u8 slot, mode;
  } cases[] = {
      {[](FieldSystem *fs, u8) { return FieldSystem_OpenPartyMenu_SelectVoskel(fs); }, 0, 3},
      {[](FieldSystem *fs, u8) { return FieldSystem_OpenPartyMenu_SelectForTrade(fs); }, 0, 19},
      {FieldSystem_OpenPartyMenu_SelectForDaycare, 2, 18},
      {FieldSystem_OpenPartyMenu_SelectForSpinTrade, 4, 21},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.mode);
    PartyMenuArgs *args = c.open(fieldSystem_, c.slot);
    EXPECT_EQ(args->mode, c.mode);
    EXPECT_EQ(args->slot, c.slot);
    EXPECT_EQ(args->party, SaveData_GetParty(fieldSystem_->saveData));
    EXPECT_EQ(args->fieldSystem, fieldSystem_);
    RunAndFree(args);
  }
  PartyMenuArgs *contest = FieldSystem_OpenPartyMenu_SelectForContest(fieldSystem_, 3, 2, TRUE, 1);
  EXPECT_EQ(contest->mode, 13);
  EXPECT_EQ(contest->reserved, 2);
  EXPECT_EQ(contest->contestType, 3);
  EXPECT_EQ(contest->contestRank, 0);
  RunAndFree(contest);
  PartyMenuArgs *item = FieldSystem_OpenPartyMenu_SelectForItemUsage(fieldSystem_, HEAP_FIELD, 17);
  EXPECT_EQ(item->mode, 5);
  EXPECT_EQ(item->item, 17);
  EXPECT_NE(item->tvData, nullptr);
  RunAndFree(item);
  for (u8 kind : {0, 1}) {
    BagContext *bag = FieldSystem_CreateBagContext(fieldSystem_, kind);
    EXPECT_EQ(bag->pockets[0].pocket, kind == 0 ? 4 : 0);
    EXPECT_EQ(bag->pockets[1].items, nullptr);
    EXPECT_EQ(bag->mode, 3);
    ExpectBagAndDrop(bag);
  }
  EXPECT_EQ(gAsserts, 0u);
  BagContext *wrong = FieldSystem_CreateBagContext(fieldSystem_, 2);
  EXPECT_EQ(gAsserts, 1u);
  EXPECT_EQ(wrong->pockets[0].pocket, 4);
  ExpectBagAndDrop(wrong);
}

}  // namespace f_field_app_launchers_test
