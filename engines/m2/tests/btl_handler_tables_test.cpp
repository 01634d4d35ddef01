// The battle handler tables as the kit fills them: every list the binding
// list names is the program's own, row for row, and every event a row is
// bound to is one the server flow raises; the move, ability and item
// tables' rows, each on its table's empty list or on a bound one, and the
// rows still empty listed.
#include <cstdio>
#include <map>
#include <set>
#include <string>

#include "kit_battle_bindings.h"
#include "m2_test.h"
#include "m2/btl_ability_event.h"
#include "m2/btl_event.h"
#include "m2/btl_event_catalogue.h"
#include "m2/btl_item_event.h"
#include "m2/btl_move_event.h"

namespace btl_handler_tables_test {

using namespace QZ_NS;

class HandlerTables : public m2test::M2Test {};

TEST_F(HandlerTables, EveryBoundListIsTheProgramsAndEveryBoundEventIsRaised) {
  std::set<std::string> names;
  for (const m2kit::BoundHandlerList &list : m2kit::BattleHandlerBindings()) {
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

// "0-3, 7, 9-10" of the rows given.
std::string Ranges(const std::vector<u32> &rows) {
  std::string out;
  for (size_t i = 0; i < rows.size();) {
    size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) j++;
    if (!out.empty()) out += ", ";
    out += std::to_string(rows[i]);
    if (j > i) out += "-" + std::to_string(rows[j]);
    i = j + 1;
  }
  return out.empty() ? "none" : out;
}

TEST_F(HandlerTables, EachRowIsOnItsTablesEmptyListOrABoundOne) {
  // The bound lists by the program's address, with their row counts.
  std::map<const void *, size_t> bound;
  for (const m2kit::BoundHandlerList &list : m2kit::BattleHandlerBindings()) {
    u32 size = 0;
    if (const void *rows = PORT_AssetTestFind("KXCO", list.list, &size)) bound[rows] = list.events.size();
  }
  struct Table {
    const char *what, *name;
    u32 rows;
    bool lastIsZero;  // the item table ends with a row that never matches
  };
  const Table tables[] = {
      {"move", "btl_move_event_sMoveEventAddTable", BTL_MOVE_EVENT_ROWS, false},
      {"ability", "btl_ability_event_sAbilityEventAddTable", BTL_ABILITY_EVENT_ROWS, false},
      {"item", "btl_item_event_sItemEventAddTable", BTL_ITEM_EVENT_ROWS, true},
  };
  static_assert(sizeof(MoveEventAddRow) == sizeof(AbilityEventAddRow) && sizeof(MoveEventAddRow) == sizeof(ItemEventAddRow));
  for (const Table &t : tables) {
    SCOPED_TRACE(t.name);
    u32 size = 0;
    auto *rows = (const MoveEventAddRow *)PORT_AssetTestFind("KXCO", t.name, &size);
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(size, t.rows * sizeof(MoveEventAddRow));
    std::vector<u32> empty;
    std::set<u16> ids;
    const u32 live = t.lastIsZero ? t.rows - 1 : t.rows;
    if (t.lastIsZero) {
      EXPECT_EQ(rows[live].move, 0u);
      EXPECT_EQ(rows[live].add, nullptr);
    }
    for (u32 r = 0; r < live; r++) {
      EXPECT_TRUE(ids.insert((u16)rows[r].move).second) << "row " << r << ": its id hides behind an earlier row's";
      ASSERT_NE(rows[r].add, nullptr) << "row " << r;
      u32 count = 0;
      const BattleEventHandlerRow *list = rows[r].add(&count);
      count &= 0xFFFF;  // an ability set's priority rides above its count
      if (count == 0) {
        EXPECT_EQ(list, nullptr) << "row " << r << ": an empty list is the table's empty list";
        empty.push_back(r);
        continue;
      }
      auto it = bound.find(list);
      ASSERT_NE(it, bound.end()) << "row " << r << ": its list has no binding, so no event ids";
      EXPECT_EQ(count, it->second) << "row " << r;
    }
    std::printf("%s rows still empty (%zu of %u): %s\n", t.what, empty.size(), live, Ranges(empty).c_str());
    if (std::string(t.what) == "item") {
      EXPECT_TRUE(empty.empty()) << "every item row has its family's list";
    }
  }
}

} // namespace btl_handler_tables_test
