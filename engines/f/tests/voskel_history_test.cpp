// The creature history reached through the running field, its overlay
// given to app id 3 in the overlay table as a ROM of its own would: the
// entries the watch save recorded as icons, and a touched place playing
// its entry's cry in that entry's form, the places newest first; with no
// entries, no icon and no cry.
#include "f/voskel_history.h"

#include <vector>

#include "f/heap.h"
#include "f/voskel.h"

#include "vosktch_field_fixture.h"

using namespace QZ_NS;

namespace f_calculator_test {
extern std::vector<u8> gCryForms;
}  // namespace f_calculator_test

namespace f_voskel_history_test {

constexpr u32 kApp = 3;

class VoskelHistoryInField : public ftest::VosktchSystemInField {
 protected:
  void Open() {
    GiveOverlayTo(kApp, fkit::kKitVoskelHistoryOverlay);
    SwitchTo(kApp);
    ASSERT_NE(App(), nullptr) << "the app's overlay registered it";
    ASSERT_EQ(App()->state, VOSKEL_HISTORY_STATE_UPDATE);
  }
  VosktchVoskelHistory *App() const { return (VosktchVoskelHistory *)system_->appData; }
  static void TapPlace(u32 p) {
    u16 x, y;
    fkit::KitVoskelHistoryPlace(p, &x, &y);
    Press(x, y);
  }
  // The cries the taps on places `places` give, as {species, form}.
  static std::vector<std::pair<u16, u8>> CriesOf(std::initializer_list<u32> places) {
    f_calculator_test::gCries.clear(), f_calculator_test::gCryForms.clear();
    for (u32 p : places) TapPlace(p);
    std::vector<std::pair<u16, u8>> cries;
    for (size_t i = 0; i < f_calculator_test::gCries.size(); i++)
      cries.push_back({f_calculator_test::gCries[i], f_calculator_test::gCryForms[i]});
    return cries;
  }
};

TEST_F(VoskelHistoryInField, TouchedPlacesCryNewestFirstInTheirForms) {
  // Four of the party, then a creature of the species with forms in form 1.
  std::vector<u16> species;
  for (u32 slot = 0; slot < 4; slot++) {
    Vosktch_VoskelHistoryEnqueue(watch_, Voskel_GetBoxVoskel(Creature(slot)));
    species.push_back((u16)Voskel_GetValue(Creature(slot), VOSKEL_VALUE_SPECIES, nullptr));
  }
  Voskel *formed = Voskel_New(HEAP_FIELD);
  ASSERT_NE(formed, nullptr);
  Voskel_InitWith(formed, fkit::kSpeciesForms, 10, 10, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
  const u32 form = 1;
  Voskel_SetValue(formed, VOSKEL_VALUE_FORM, &form);
  Vosktch_VoskelHistoryEnqueue(watch_, Voskel_GetBoxVoskel(formed));
  Heap_Free(formed);
  Open();
  ASSERT_EQ(App()->history.count, 5u);
  for (u32 i = 0; i < 5; i++) EXPECT_NE(App()->graphics->sprites[i], nullptr) << i;
  for (u32 i = 5; i < VOSKEL_HISTORY_ENTRIES; i++) EXPECT_EQ(App()->graphics->sprites[i], nullptr) << i;
  // Places 11 to 7 are entries 0 to 4; 6 to 0 hold none.
  const std::vector<std::pair<u16, u8>> expected = {
      {species[0], 0}, {species[1], 0}, {species[2], 0}, {species[3], 0}, {(u16)fkit::kSpeciesForms, 1}};
  EXPECT_EQ(CriesOf({11, 10, 9, 8, 7}), expected);
  EXPECT_TRUE(CriesOf({6, 3, 0}).empty());
}

TEST_F(VoskelHistoryInField, AnEmptyHistoryShowsNoIconAndNoTouchCries) {
  ASSERT_EQ(Vosktch_VoskelHistorySize(watch_), 0u);
  Open();
  EXPECT_EQ(App()->history.count, 0u);
  for (VosktchAnimatedSprite *s : App()->graphics->sprites) EXPECT_EQ(s, nullptr);
  EXPECT_TRUE(CriesOf({11, 0}).empty());
}

}  // namespace f_voskel_history_test
