// The effects' handler lists against the kit's one binding list: every list
// registered with one row per bound event, every bound event one the flow
// raises, every row filled with its event and a handler.
#include <string>

#include "m2_test.h"

#include "host/asset.h"
#include "kit_battle_bindings.h"
#include "m2/btl_event.h"
#include "m2/btl_event_catalogue.h"

namespace btl_effect_lists_test {

using namespace QZ_NS;

class EffectLists : public m2test::M2Test {};

TEST_F(EffectLists, EveryBoundEventIsRaisedAndEveryRowHoldsItsEventAndHandler) {
  u32 effectLists = 0;
  for (const m2kit::BoundHandlerList &list : m2kit::BattleHandlerBindings()) {
    const std::string name = list.list;
    if (name.rfind("btl_field_effect_", 0) && name.rfind("btl_side_effect_", 0) && name.rfind("btl_pos_effect_", 0))
      continue;
    effectLists++;
    const u32 count = (u32)list.events.size();
    u32 size = 0;
    auto *rows = static_cast<const BattleEventHandlerRow *>(PORT_AssetTestFind(QZ_GAME_CODE, list.list, &size));
    ASSERT_NE(rows, nullptr) << list.list << " is not registered";
    ASSERT_EQ(size, count * sizeof(BattleEventHandlerRow)) << list.list;
    for (u32 i = 0; i < count; i++) {
      EXPECT_TRUE(BattleEventCatalogue_IsRaised(list.events[i].id)) << list.list << " row " << i;
      EXPECT_EQ(rows[i].event, list.events[i].id) << list.list << " row " << i;
      EXPECT_NE(rows[i].handler, nullptr) << list.list << " row " << i;
    }
  }
  EXPECT_EQ(effectLists, 27u) << "the effects' lists in the binding list";
}

} // namespace btl_effect_lists_test
