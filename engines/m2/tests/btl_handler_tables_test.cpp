// The battle handler tables as the kit fills them: every list the binding
// list names is the program's own, row for row, and every event a row is
// bound to is one the server flow raises.
#include <set>
#include <string>

#include "kit_battle_bindings.h"
#include "m2_test.h"
#include "m2/btl_event.h"
#include "m2/btl_event_catalogue.h"

namespace btl_handler_tables_test {

using namespace QZ_NS;

class HandlerTables : public m2test::M2Test {};

TEST_F(HandlerTables, EveryBoundListIsTheProgramsAndEveryBoundEventIsRaised) {
  std::set<std::string> names;
  for (const m2kit::HandlerListBinding &list : m2kit::BattleHandlerBindings()) {
    SCOPED_TRACE(list.list);
    EXPECT_TRUE(names.insert(list.list).second) << "bound twice: the kit would write two tables of one name";
    u32 size = 0;
    const auto *rows = (const BattleEventHandlerRow *)PORT_AssetTestFind("KXCO", list.list, &size);
    ASSERT_NE(rows, nullptr) << "no list of that name is registered";
    ASSERT_EQ(size, list.events.size() * sizeof(BattleEventHandlerRow)) << "the program's list has another row count";
    for (size_t r = 0; r < list.events.size(); r++) {
      const m2kit::BoundEvent &e = list.events[r];
      SCOPED_TRACE("row " + std::to_string(r) + " " + e.name);
      EXPECT_EQ(rows[r].event, e.id);
      EXPECT_NE(rows[r].handler, nullptr);
      const BattleEventCatalogueEntry *raised = BattleEventCatalogue_Get(e.id);
      ASSERT_NE(raised, nullptr) << "no function raises event " << e.id;
      EXPECT_STREQ(raised->name, e.name);
      EXPECT_TRUE(BattleEventCatalogue_IsRaised(e.id));
    }
  }
}

} // namespace btl_handler_tables_test
