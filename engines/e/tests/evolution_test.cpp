// Evolution rules on the kit's evolution tables: by level-up, trade and
// item use, the hold effect that keeps evolutions off, and the entries that
// never evolve or are empty.
#include <gtest/gtest.h>

#include "e/evolution.h"
#include "e/heap.h"
#include "e/party.h"
#include "e/services.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "ekit.h"
#include "save_fixture.h"

using namespace QZ_NS;

// The item whose hold effect keeps evolutions off (500) and a plate (501).
extern "C" u32 __real__ZN3vaz11GetItemAttrEjjj(u32, u32, u32);
// The linker's wrap option sends calls for this symbol here and keeps the real function reachable
// under the other name. Only attribute 1 of items 500 and 501 is answered here; their other
// attributes still come from the real function.
extern "C" u32 __wrap__ZN3vaz11GetItemAttrEjjj(u32 item, u32 attribute, u32 heapId) {
  if (item == 500 && attribute == 1) return 64;
  if (item == 501 && attribute == 1) return 130;
  return __real__ZN3vaz11GetItemAttrEjjj(item, attribute, heapId);
}

namespace {

class Evolution : public etest::NewSaveTest {
 protected:
  void SetUp() override {
    NewSaveTest::SetUp();
    etest::CopyKitArchives({ekit::kSpeciesArchive, ekit::kGrowthArchive, ekit::kLearnsetArchive, ekit::kMoveArchive,
                            ekit::kMessageArchive, ekit::kEvolutionArchive});
  }
  // The held item and friendship are written after creation, so they replace whatever CreateVren
  // put there. With the defaults, no friendship entry can match by accident.
  Vren Make(u32 species, u32 level, u32 personality = 0, u32 held = 0, u32 friendship = 0) {
    Vren v;
    CreateVren(&v, species, level, 0, TRUE, personality, 0, 0);
    SetVrenData(&v, VREN_HELD_ITEM, &held);
    SetVrenData(&v, VREN_FRIENDSHIP, &friendship);
    return v;
  }
  // What `extra` holds depends on the context: the place for a level-up, the item for an item use.
  // Both `method` and `party` may be null.
  u16 Evolve(Vren &v, u8 context, u16 extra = 0, u8 *method = nullptr, Party *party = nullptr) {
    return GetVrenEvolution(party, &v, context, extra, method);
  }
};

TEST_F(Evolution, LevelUpFriendshipPersonalityPlaceAndParty) {
  // 0xEE is no method expected here, so a call that leaves the byte alone shows.
  u8 method = 0xEE;
  Vren a = Make(1, 15);
  EXPECT_EQ(Evolve(a, EVO_CONTEXT_LEVEL_UP, 0, &method), 0) << "below its level";
  // The method is written even though the result is 0, so only the return value tells whether an
  // evolution happens.
  EXPECT_EQ(method, 14) << "the entry that never evolves still says so";
  Vren a16 = Make(1, 16);
  EXPECT_EQ(Evolve(a16, EVO_CONTEXT_LEVEL_UP, 0, &method), 2) << "past the entry that never evolves";
  EXPECT_EQ(method, 4);

  // 219 and 220 sit on either side of the friendship limit, which is itself enough.
  Vren b219 = Make(2, 5, 0, 0, 219), b220 = Make(2, 5, 0, 0, 220);
  EXPECT_EQ(Evolve(b219, EVO_CONTEXT_LEVEL_UP), 0);
  EXPECT_EQ(Evolve(b220, EVO_CONTEXT_LEVEL_UP, 0, &method), 3);
  EXPECT_EQ(method, 1);

  // The personality's upper half decides between two entries.
  Vren low = Make(5, 5, 4u << 16), high = Make(5, 5, 5u << 16);
  // The upper halves are 4 and 5 and the lower halves are zero, so only the upper half can cause
  // the different results.
  EXPECT_EQ(Evolve(low, EVO_CONTEXT_LEVEL_UP), 14);
  EXPECT_EQ(Evolve(high, EVO_CONTEXT_LEVEL_UP), 15);
  // The same personality as `low` one level earlier gives nothing, so these entries need level 5
  // as well.
  Vren early = Make(5, 4, 4u << 16);
  EXPECT_EQ(Evolve(early, EVO_CONTEXT_LEVEL_UP), 0);

  Vren place = Make(6, 5);
  EXPECT_EQ(Evolve(place, EVO_CONTEXT_LEVEL_UP, 25), 0);
  EXPECT_EQ(Evolve(place, EVO_CONTEXT_LEVEL_UP, 24), 16);

  // An empty entry is skipped; the party entry needs a party holding B.
  Vren g = Make(7, 5);
  EXPECT_EQ(Evolve(g, EVO_CONTEXT_LEVEL_UP), 0) << "no party given";
  Party *party = SaveArray_Party_Get(save_);
  Party_InitWithMaxSize(party, PARTY_MAX);
  Vren member = Make(2, 5);
  Party_AddVren(party, &member);
  EXPECT_EQ(Evolve(g, EVO_CONTEXT_LEVEL_UP, 0, nullptr, party), 17);
  EXPECT_EQ(Evolve(g, 9), 0) << "an unknown trigger";
}

TEST_F(Evolution, TradeAndItemUse) {
  u8 method = 0xEE;
  Vren c = Make(3, 5), cHolding = Make(3, 5, 0, 9);
  EXPECT_EQ(Evolve(c, EVO_CONTEXT_TRADE, 0, &method), 6);
  EXPECT_EQ(method, 5);
  // This creature would also match the plain trade entry that gives 6, so the order of the entries
  // decides.
  EXPECT_EQ(Evolve(cHolding, EVO_CONTEXT_TRADE, 0, &method), 7) << "the held item's entry comes first";
  EXPECT_EQ(Evolve(c, EVO_CONTEXT_LEVEL_UP), 0);

  Vren d = Make(4, 5);
  EXPECT_EQ(Evolve(d, EVO_CONTEXT_ITEM_USE, 79), 0);
  EXPECT_EQ(Evolve(d, EVO_CONTEXT_ITEM_USE, 80, &method), 8);
  // The byte held 0xEE before, so this 0 was written: zero is a real method, not a sign of
  // failure.
  EXPECT_EQ(method, 0);
  // The gender comes out of the creature's making, so the expected species follows from it: 9 for
  // gender 0, 10 for gender 1, none otherwise.
  const u32 gender = GetVrenData(&d, VREN_GENDER, nullptr);
  EXPECT_EQ(Evolve(d, EVO_CONTEXT_ITEM_USE, 81), gender == 0 ? 9 : gender == 1 ? 10 : 0);
}

TEST_F(Evolution, TheHoldEffectKeepsItOffAndSpecies172InForm1NeverEvolves) {
  u8 method = 0xEE;
  // The same species and levels evolve in the cases above, so the held item alone makes the
  // difference here.
  Vren a = Make(1, 16, 0, 500), c = Make(3, 5, 0, 500), d = Make(4, 5, 0, 500);
  EXPECT_EQ(Evolve(a, EVO_CONTEXT_LEVEL_UP, 0, &method), 0);
  // The hold effect ends the search before any entry is looked at, unlike the level 15 case, which
  // leaves 14 behind.
  EXPECT_EQ(method, 0xEE) << "not written";
  EXPECT_EQ(Evolve(c, EVO_CONTEXT_TRADE), 0);
  EXPECT_EQ(Evolve(d, EVO_CONTEXT_ITEM_USE, 80), 0);
  EXPECT_EQ(Evolve(d, EVO_CONTEXT_ITEM_USE_NO_EVERSTONE, 80), 8);
  // Species 64 is exempt: it holds the same item and still evolves by trade.
  Vren exempt = Make(64, 5, 0, 500);
  EXPECT_EQ(Evolve(exempt, EVO_CONTEXT_TRADE), 65);

  // Friendship 255 is past the limit for both, so only the form set below separates them.
  Vren form0 = Make(172, 5, 0, 0, 255), form1 = Make(172, 5, 0, 0, 255);
  const u32 one = 1;
  SetVrenData(&form1, VREN_FORM, &one);
  EXPECT_EQ(Evolve(form0, EVO_CONTEXT_LEVEL_UP), 25);
  EXPECT_EQ(Evolve(form1, EVO_CONTEXT_LEVEL_UP), 0);
}

} // namespace
