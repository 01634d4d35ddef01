// The effects' handler lists against the kit's one binding list: every list
// registered with one row per bound event, every bound event one the flow
// raises, every row filled with its event and a handler.
#include "m2_test.h"

#include "host/asset.h"
#include "kit_battle_bindings.h"
#include "m2/btl_event.h"
#include "m2/btl_event_catalogue.h"

namespace btl_effect_lists_test {

using namespace QZ_NS;

class EffectLists : public m2test::M2Test {};

TEST_F(EffectLists, EveryBoundEventIsRaisedAndEveryRowHoldsItsEventAndHandler) {
  for (const m2kit::HandlerListBinding &list : m2kit::kEffectHandlerBindings) {
    u32 size = 0;
    auto *rows = static_cast<const BattleEventHandlerRow *>(PORT_AssetTestFind(QZ_GAME_CODE, list.table, &size));
    ASSERT_NE(rows, nullptr) << list.table << " is not registered";
    ASSERT_EQ(size, list.count * sizeof(BattleEventHandlerRow)) << list.table;
    for (u32 i = 0; i < list.count; i++) {
      EXPECT_TRUE(BattleEventCatalogue_IsRaised(list.events[i])) << list.table << " row " << i;
      EXPECT_EQ(rows[i].event, list.events[i]) << list.table << " row " << i;
      EXPECT_NE(rows[i].handler, nullptr) << list.table << " row " << i;
    }
  }
}

} // namespace btl_effect_lists_test
