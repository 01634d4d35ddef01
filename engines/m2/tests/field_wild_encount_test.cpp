// The wild creatures of an encounter on the kit's species: the slot
// lottery and its short rows, levels and forms from a slot, the preferred
// type and higher levels, the level repel over a double, swarms, roaming
// and special creatures, and the records built with their rules.
#include <cstring>
#include <set>

#include "field_floor_fixture.h"
#include "host/asset.h"
#include "m2/encount_save.h"
#include "m2/event_work.h"
#include "m2/field_encount.h"
#include "m2/field_wild_encount.h"
#include "m2/game_data.h"
#include "m2/pass_power.h"
#include "m2/player_info.h"
#include "m2/save_control.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

namespace field_wild_encount_test {

using namespace QZ_NS;

// Each test starts with a zeroed encounter table and a pointer into the game's own save, so what
// it writes through save_ is what the encounter code reads, and a slot it leaves alone holds
// species 0 at level 0.
class WildCreatures : public m2test::FloorField {
 protected:
  // The base set-up has to run first, because gd_ comes from it and the save lookup needs it.
  void SetUp() override {
    FloorField::SetUp();
    PassPower_Init();
    save_ = SaveControl_GetEncountSave(GameData_GetSaveControl(gd_));
    std::memset(table_, 0, sizeof table_);
  }
  // The flags are overwritten after creation, so a manager holds exactly the bits the caller
  // passes. A test that needs one more must add it to the returned manager.
  EncountManager Manager(u32 kind, u16 flags = 0) {
    EncountManager m;
    CreateEncountManager(&m, gd_, kind, 0, 0);
    m.flags = flags;
    return m;
  }
  // Writes one four-byte slot: the species in two bytes, then the minimum and maximum level. Slot
  // 11 of the row at offset 8 fills bytes 52 to 55, just before the next row at 56.
  void Slot(u32 offset, u32 i, u16 species, u8 min, u8 max) {
    std::memcpy(table_ + offset + 4 * i, &species, 2);
    table_[offset + 4 * i + 2] = min;
    table_[offset + 4 * i + 3] = max;
  }
  EncountSave *save_ = nullptr;
  // The size is where the last row ends: five slots of four bytes from offset 212 reach 232.
  u8 table_[232];
};

TEST_F(WildCreatures, TheLotteryTakesTheFirstSlotPastTheDrawAndTheLastPastTheRow) {
  const struct {
    const char *what;
    u8 row[12];
    // The set is compared whole, so a slot that is drawn but not listed fails the case just as a
    // listed slot that is never drawn does.
    std::set<u32> slots;
  } cases[] = {
      {"one certain slot", {0, 0, 0, 100}, {3}},
      {"a short row: slot 0 or, at or above its sum, the last", {10}, {0, 11}},
      {"two halves", {50, 50}, {0, 1}},
  };
  for (const auto &c : cases) {
    std::set<u32> seen;
    int first = 0;
    for (int i = 0; i < 500; i++) {
      const u32 s = GetEncountSlotByProbability(c.row, 12);
      seen.insert(s);
      first += s == 0;
    }
    EXPECT_EQ(seen, c.slots) << c.what;
    // Only the short row has its rate checked. Its sum is 10, so about 50 of the 500 draws should
    // give slot 0 and the rest slot 11; the bounds are wide enough that chance hardly ever breaks
    // them.
    if (c.slots == std::set<u32>{0, 11}) {
      EXPECT_GT(first, 20) << "about 10 in 100";
      EXPECT_LT(first, 90);
    }
  }
}

TEST_F(WildCreatures, ASlotGivesItsSpeciesALevelInItsRangeAndAFormItHas) {
  const struct {
    const char *what;
    // The species word carries the form in its top five bits: 0x0800 is form 1, 0x1800 is form 3
    // and 0xF800, all five bits set, asks for a random one. Species 3 has forms 0 to 2, so form 3
    // falls back to 0.
    EncountSlot slot;
    u32 species, minLevel, maxLevel;
    std::set<u32> forms;
  } cases[] = {
      {"a range", {1, 3, 6}, 1, 3, 6, {0}},
      {"the minimum above the maximum", {2, 9, 4}, 2, 9, 9, {0}},
      {"a form the species has", {0x0800 | 3, 5, 5}, 3, 5, 5, {1}},
      {"a form past its count", {0x1800 | 3, 5, 5}, 3, 5, 5, {0}},
      {"a form of a species without forms", {0x0800 | 1, 5, 5}, 1, 5, 5, {0}},
      {"any form", {0xF800 | 3, 5, 5}, 3, 5, 5, {0, 1, 2}},
  };
  for (const auto &c : cases) {
    std::set<u32> levels, forms;
    // The many draws make both ends of a range turn up: for levels 3 to 6 the lowest seen must be
    // 3 and the highest 6, which shows that both limits are included.
    for (int i = 0; i < 300; i++) {
      WildVoskParam p{};
      FieldEncount_SetupFromData(&c.slot, &p);
      EXPECT_EQ((u32)p.species, c.species) << c.what;
      levels.insert(p.level);
      forms.insert(p.form);
    }
    EXPECT_EQ(*levels.begin(), c.minLevel) << c.what;
    EXPECT_EQ(*levels.rbegin(), c.maxLevel) << c.what;
    EXPECT_EQ(forms, c.forms) << c.what;
  }
}

// The kit's species 29 has type 12 first; species 2 has neither 8 nor 12.
TEST_F(WildCreatures, APreferredTypeDrawsAmongItsSlotsButNeverARandomFormSlot) {
  // Slots 1, 2 and 4 hold species 29, but slot 1 asks for a random form and is passed over, which
  // leaves 2 and 4. Slot 1 is at level 1 so that the level can give it away below.
  EncountSlot slots[12] = {{2, 1, 1}, {0xF800 | 29, 1, 1}, {29, 2, 2}, {2, 1, 1}, {29, 3, 3}};
  EncountManager m = Manager(0);
  m.activeSlots = 5;
  std::set<u32> picked;
  for (int i = 0; i < 200; i++) picked.insert(GetEncountIndexForPreferredType(&m, slots, 12));
  EXPECT_EQ(picked, (std::set<u32>{2, 4}));
  // When no active slot has the type, the answer is a marker and not a slot number, so a caller
  // must test for it before indexing.
  EXPECT_EQ(GetEncountIndexForPreferredType(&m, slots, 8), (u32)ENC_SLOT_NONE);
  // Through a record: the flag narrows the draw to those slots.
  m.flags = ENC_MGR_PREFER_TYPE_12;
  m.slotRandomiser = 3;
  for (int i = 0; i < 50; i++) {
    WildVoskParam p{};
    FieldEncount_GenWildVoskParam(&m, slots, &p);
    EXPECT_EQ(p.species, 29);
    // The species alone would not tell slot 1 from the wanted ones. Level 2 or more does, since
    // slots 2 and 4 are at levels 2 and 3.
    EXPECT_GE(p.level, 2);
  }
}

TEST_F(WildCreatures, HigherLevelsReachFiveMoreOrTheSpeciesHighestSlot) {
  // The first case draws 4 with a highest level of 12, so 4 + 5 = 9 stands; in the second the
  // highest is 7 and cuts the 9 down. In the third every slot has a single level, and the result
  // goes straight to 12, past the five. In the last, 3 + 5 = 8 is held at 4, as the higher slots
  // belong to other species.
  const struct {
    const char *what;
    EncountSlot slots[3];
    u8 drawn;
    u8 level;
  } cases[] = {
      {"five more when the highest is further", {{1, 2, 4}, {1, 10, 12}, {2, 30, 30}}, 4, 9},
      {"the highest when it is nearer", {{1, 2, 4}, {1, 6, 7}, {2, 30, 30}}, 4, 7},
      {"the highest when no slot varies", {{1, 4, 4}, {1, 12, 12}, {2, 30, 30}}, 4, 12},
      {"only the same species counts", {{1, 2, 4}, {2, 20, 25}, {3, 30, 30}}, 3, 4},
  };
  for (const auto &c : cases) {
    EncountManager m = Manager(0, ENC_MGR_HIGHER_LEVELS);
    m.activeSlots = 3;
    WildVoskParam p{};
    p.species = 1;
    p.level = c.drawn;
    FieldEncount_CheckApplyHighLevelWilds(&m, c.slots, &p);
    EXPECT_EQ(p.level, c.level) << c.what;
    m.flags = 0;
    // The call above raised the level in place, so the drawn one is put back before the run
    // without the flag.
    p.level = c.drawn;
    FieldEncount_CheckApplyHighLevelWilds(&m, c.slots, &p);
    EXPECT_EQ(p.level, c.drawn) << "without the flag: " << c.what;
  }
}

TEST_F(WildCreatures, TheRepelDropsALowRecordAndTheNextTakesItsPlace) {
  // Grass slots 0-5 at level 5, 6-11 at level 30; rows draw from both.
  for (u32 i = 0; i < 12; i++) Slot(8, i, (u16)(i < 6 ? 1 : 2), i < 6 ? 5 : 30, i < 6 ? 5 : 30);
  EncountManager m = Manager(0, ENC_MGR_REPEL);
  m.repelLevel = 20;
  m.wildCount = 2;
  int one = 0, two = 0, none = 0;
  for (int i = 0; i < 300; i++) {
    WildVoskParam list[2] = {};
    // The return value counts the records kept, from the front of the list. If the first of the
    // two is repelled and the second is not, the second lands in list[0] and the count is 1.
    const u32 made = FieldEncount_GenWilds(table_, &m, 0, list);
    for (u32 k = 0; k < made; k++) EXPECT_EQ(list[k].level, 30) << "only the unrepelled are kept, in order";
    (made == 0 ? none : made == 1 ? one : two)++;
  }
  // All three counts must occur, which shows that the two records are drawn and repelled
  // separately.
  EXPECT_GT(one, 0);
  EXPECT_GT(two, 0);
  EXPECT_GT(none, 0);
  m.repelLevel = 31;
  WildVoskParam list[2] = {};
  EXPECT_EQ(FieldEncount_GenWilds(table_, &m, 0, list), 0u) << "every slot below the repel";
  // The repel flag and level 31 stay set, so the forced flag alone accounts for both records
  // coming back.
  m.flags |= ENC_MGR_FORCED;
  EXPECT_EQ(FieldEncount_GenWilds(table_, &m, 0, list), 2u) << "a forced call is not repelled";
}

TEST_F(WildCreatures, SlotsByKindAndAKindPastTheTableIsGrass) {
  // The rows lie end to end: 12 slots of four bytes take 48 bytes, so 8, 56, 104 and 152 follow
  // one another, and then rows of five take 20 bytes each. Kind 9 has no row and must give the
  // offset, count and randomiser of kind 0.
  const struct {
    u32 kind, offset, count, randomiser;
  } cases[] = {{0, 8, 12, 0}, {1, 56, 12, 0}, {2, 104, 12, 0}, {3, 152, 5, 1},
               {4, 172, 5, 1}, {5, 192, 5, 2}, {6, 212, 5, 2}, {9, 8, 12, 0}};
  for (const auto &c : cases) {
    std::memset(table_, 0, sizeof table_);
    // Only the last slot of the row is filled, so a wrong start or a count that is too short shows
    // up as a missing species.
    Slot(c.offset, c.count - 1, 0x0123, 7, 8);
    EncountManager m = Manager(c.kind);
    // The kind is set again after creation, so that the call sees the case's number, 9 included,
    // whatever creation made of it.
    m.kind = c.kind;
    EncountSlot slots[12] = {};
    EXPECT_EQ(FieldEncount_PrepareActiveSlots(table_, &m, 0, slots), c.count) << c.kind;
    EXPECT_EQ(slots[c.count - 1].species, 0x0123) << c.kind;
    EXPECT_EQ(slots[c.count - 1].maxLevel, 8) << c.kind;
    EXPECT_EQ(m.slotRandomiser, c.randomiser) << c.kind;
    EXPECT_EQ(m.activeSlots, c.count);
  }
}

// The kit's swarm of location i lies in zone 10 + i: species 2 at 20-22.
TEST_F(WildCreatures, TheDaysSwarmTakesGrassInItsZoneFortyOneTimesInAHundred) {
  for (u32 i = 0; i < 12; i++) Slot(8, i, 1, 3, 3);
  save_->swarmLocation = 4;
  WildVoskParam p[2] = {};
  EXPECT_EQ(getSwarmDataPtr(gd_), nullptr) << "not before flag 2400";
  EXPECT_EQ(getSwarmLevelRangeFromData(gd_), 0xFFFFu);
  EventWork_FlagSet(GameData_GetEventWork(gd_), 2400);
  // Despite its name the call answers with the swarm's zone: location 4 gives 10 + 4 = 14. The
  // 0xFFFF above is its answer while there is no swarm.
  EXPECT_EQ(getSwarmLevelRangeFromData(gd_), 14u);
  save_->swarmLocation = 30;
  EXPECT_EQ(getSwarmLevelRangeFromData(gd_), 10u) << "a location past the table is the first";
  save_->swarmLocation = 4;
  // At 41 in 100, 400 calls give about 164 swarm creatures, well inside 130 to 200. The other two
  // cases change just the zone or just the kind, and either is enough to stop the swarm.
  const struct {
    u32 kind, zone;
    int low, high;  // swarm creatures of 400
  } cases[] = {{0, 14, 130, 200}, {0, 15, 0, 0}, {3, 14, 0, 0}};
  for (const auto &c : cases) {
    int swarm = 0;
    for (int i = 0; i < 400; i++) {
      EncountManager k = Manager(c.kind);
      // Manager() has replaced the flags, so setting the event flag in the save does not reach
      // this manager; its own bit has to be added by hand.
      k.flags |= ENC_MGR_FLAG_2400;
      if (FieldEncount_GenWilds(table_, &k, c.zone, p) != 1) continue;
      // Every grass slot holds species 1, so in the grass cases species 2 can only have come from
      // the swarm.
      if (p[0].species == 2) {
        swarm++;
        EXPECT_GE(p[0].level, 20);
        EXPECT_LE(p[0].level, 22);
      }
    }
    EXPECT_GE(swarm, c.low) << "kind " << c.kind << " zone " << c.zone;
    EXPECT_LE(swarm, c.high) << "kind " << c.kind << " zone " << c.zone;
  }
}

TEST_F(WildCreatures, ARoamerInTheZoneIsMetHalfOfTheTimeUnlessRepelledOrAway) {
  // A reference into the save, so the changes to active below are seen by the roll. Entry 1 is
  // used so that the search has to look past entry 0.
  RoamingRuv &r = save_->roamers[1];
  r = {};
  r.zone = 40;
  r.species = 2;
  r.level = 25;
  r.active = 1;
  r.ivs = 0x3FFFFFFF;
  r.pid = 0x00000010;
  r.hp = 7;
  r.status = 2;
  r.nature = 5;
  const struct {
    const char *what;
    u32 zone;
    u16 flags;
    u8 repel;
    u8 active;
    // The repelled case sets level 30 against the roamer's 25. Half of 200 rolls is 100, and the
    // bounds of 70 and 130 leave room for chance.
    bool met;
  } cases[] = {{"in its zone", 40, 0, 0, 1, true},
               {"elsewhere", 41, 0, 0, 1, false},
               {"repelled", 40, ENC_MGR_REPEL, 30, 1, false},
               {"inactive", 40, 0, 0, 0, false}};
  for (const auto &c : cases) {
    r.active = c.active;
    int met = 0;
    for (int i = 0; i < 200; i++) {
      EncountManager m = Manager(0, c.flags);
      m.repelLevel = c.repel;
      void *found = FieldEncount_RndCheckRoaming(&m, c.zone);
      if (found) {
        EXPECT_EQ(found, &r);
      }
      met += found != nullptr;
    }
    if (c.met) {
      EXPECT_GT(met, 70) << c.what;
      EXPECT_LT(met, 130) << c.what;
    } else {
      EXPECT_EQ(met, 0) << c.what;
    }
  }
  EncountManager m = Manager(0);
  PartyVsk c;
  FieldEncount_GenRoamingVsk(&c, &m, &r);
  EXPECT_EQ(VoskParty_GetParam(&c, 5, nullptr), 2u);
  EXPECT_EQ(VoskParty_GetLevel(&c), 25u);
  EXPECT_EQ(VoskParty_GetParam(&c, 0, nullptr), 0x10u);
  // The owner's id comes from the manager, while the species, level, nature, status and remaining
  // HP come from the roaming record, so damage from an earlier meeting carries over.
  EXPECT_EQ(VoskParty_GetParam(&c, 7, nullptr), m.trainerId);
  EXPECT_EQ(VoskParty_GetNature(&c), 5);
  EXPECT_EQ(VoskParty_GetParam(&c, 157, nullptr), 2u);
  EXPECT_EQ(VoskParty_GetParam(&c, 160, nullptr), 7u);
}

// The kit's special creature i: species 1 at level 30 + i in zones
// 20 + i to 20 + i + i % 4; entry 2 rare, entry 3 with the hidden ability.
TEST_F(WildCreatures, SpecialCreaturesComeAfterTheirFlagByTheCaughtCountInTheirZones) {
  EncountManager m = Manager(0);
  // Zone 22 is one where creatures do appear once the flag is set, so finding none here is down to
  // the flag.
  for (int i = 0; i < 100; i++) EXPECT_EQ(FieldEncount_RndCheckNVosk(&m, 22), (u32)NVOSK_NONE) << "not before 2442";
  EventWork_FlagSet(GameData_GetEventWork(gd_), 2442);
  const struct {
    // Bit i stands for entry i: 0x2 is entry 1 caught, and 0x3F is entries 0 to 5. A caught entry
    // is no longer offered, and the catches also lower the rate.
    u32 caught, zone;
    std::set<u32> entries;
    int low, high;  // met of 400
  } cases[] = {
      {0, 22, {1, 2}, 120, 200},   // 40 in 100: entries 1 (21-22) and 2 (22-24)
      {0x2, 22, {2}, 50, 110},     // 20 in 100, entry 1 caught
      {0x3F, 33, {11, 13}, 20, 65},  // 10 in 100 with six caught: entries 11 (31-34) and 13 (33-34)
      {0, 19, {}, 0, 0},
  };
  for (const auto &c : cases) {
    // The caught bits are cleared for each case, or the catches of the one before would lower its
    // rate and hide entries.
    save_->quorvCaught = 0;
    for (u32 i = 0; i < 14; i++)
      if (c.caught & (1u << i)) SetQuorvVoskCaught(save_, i);
    std::set<u32> seen;
    int met = 0;
    for (int i = 0; i < 400; i++) {
      const u32 e = FieldEncount_RndCheckNVosk(&m, c.zone);
      if (e == NVOSK_NONE) continue;
      seen.insert(e);
      met++;
    }
    EXPECT_EQ(seen, c.entries) << "zone " << c.zone;
    EXPECT_GE(met, c.low) << "zone " << c.zone;
    EXPECT_LE(met, c.high) << "zone " << c.zone;
  }
}

TEST_F(WildCreatures, ASpecialCreatureHasThirtyInEveryValueFullFriendshipAndItsEntrysRules) {
  for (u32 index : {2u, 3u}) {
    PartyVsk c;
    makeNVoskFromData(&c, index);
    EXPECT_EQ(VoskParty_GetParam(&c, 5, nullptr), 1u);
    EXPECT_EQ(VoskParty_GetLevel(&c), 30u + index);
    EXPECT_EQ(VoskParty_GetParam(&c, 7, nullptr), 2u) << "trainer id 2";
    for (u32 iv = 70; iv <= 75; iv++) EXPECT_EQ(VoskParty_GetParam(&c, iv, nullptr), 30u) << iv;
    EXPECT_EQ(VoskParty_GetParam(&c, 9, nullptr), 255u);
    EXPECT_EQ(VoskParty_GetParam(&c, 178, nullptr), 1u);
    EXPECT_EQ(VoskParty_GetNature(&c), index);
    // Both entries are built the same way, and only entry 2 may come out rare.
    EXPECT_EQ(VoskParty_IsRare(&c), index == 2);
  }
}

TEST_F(WildCreatures, AWildRecordTakesThePlayerAsOwnerAndItsParamsRules) {
  PlayerInfo *player = GetGameDataPlayerInfo(gd_);
  const struct {
    const char *what;
    // The values are positional: species, held item, level, form, then the rare rule, where 0
    // leaves it to chance, 1 forces it and 2 forbids it. Reordering the struct would silently
    // change what these rows mean.
    WildVoskParam param;
    u16 flags;
    // In this column 0xFFFF skips the check, whereas as the param's held item it means none, which
    // reads back as 0.
    u32 item;      // 0xFFFF: any
    int rare;      // -1 any
  } cases[] = {
      {"a given item", {2, 5, 10, 0, 0, 0, {}, 0}, 0, 5, -1},
      {"no item past the last", {2, 0xFFFF, 10, 0, 0, 0, {}, 0}, 0, 0, -1},
      {"always rare", {2, 0xFFFF, 10, 0, 1, 0, {}, 0}, 0, 0, 1},
      {"never rare", {2, 0xFFFF, 10, 0, 2, 0, {}, 0}, 0, 0, 0},
      {"a form", {3, 0xFFFF, 12, 2, 0, 0, {}, 0}, 0, 0, -1},
  };
  for (const auto &c : cases) {
    for (int i = 0; i < 20; i++) {
      EncountManager m = Manager(0, c.flags);
      PartyVsk r;
      FieldEncount_CreateWildVsk(&r, &m, &c.param);
      EXPECT_EQ(VoskParty_GetParam(&r, 5, nullptr), (u32)c.param.species) << c.what;
      EXPECT_EQ(VoskParty_GetLevel(&r), (u32)c.param.level) << c.what;
      EXPECT_EQ(VoskParty_GetParam(&r, 111, nullptr), (u32)c.param.form) << c.what;
      EXPECT_EQ(VoskParty_GetParam(&r, 7, nullptr), getIDAsUInt(player)) << c.what;
      EXPECT_EQ(VoskParty_GetParam(&r, 154, nullptr), (u32)getTrainerGender(player)) << c.what;
      if (c.item != 0xFFFF) {
        EXPECT_EQ(VoskParty_GetParam(&r, 6, nullptr), c.item) << c.what;
      }
      if (c.rare >= 0) {
        EXPECT_EQ(VoskParty_IsRare(&r), c.rare == 1) << c.what;
      }
    }
  }
  // The lead's nature, with its flag.
  EncountManager m = Manager(0, ENC_MGR_SYNC_NATURE);
  m.leadNature = 17;
  WildVoskParam p{};
  p.species = 1;
  p.level = 5;
  p.heldItem = 0xFFFF;
  PartyVsk r;
  FieldEncount_CreateWildVsk(&r, &m, &p);
  EXPECT_EQ(VoskParty_GetNature(&r), 17);
}

TEST_F(WildCreatures, TheLeadMakesTheOppositeSexAndAParamForcesOne) {
  // Species 1 has both sexes; species 29 is always female.
  const struct {
    const char *what;
    u32 species;
    u8 leadGender;
    u16 flags;
    // The param counts one higher than the sex read back: 1 forces 0 (male), 2 forces 1 (female),
    // and 0 leaves it open. In the last case both the lead and the param ask for a male, yet
    // species 29 stays female.
    s32 paramSex;
    std::set<u32> sexes;
  } cases[] = {
      {"a male lead makes females", 1, 0, ENC_MGR_OPPOSITE_GENDER, 0, {1}},
      {"a female lead makes males", 1, 1, ENC_MGR_OPPOSITE_GENDER, 0, {0}},
      {"forced male", 1, 1, 0, 1, {0}},
      {"forced female", 1, 0, 0, 2, {1}},
      {"free", 1, 0, 0, 0, {0, 1}},
      {"a single-sex species stays", 29, 1, ENC_MGR_OPPOSITE_GENDER, 1, {1}},
  };
  for (const auto &c : cases) {
    std::set<u32> sexes;
    // Repeated builds let the free case show both sexes, while in the others a single wrong result
    // among the 60 is enough to fail.
    for (int i = 0; i < 60; i++) {
      EncountManager m = Manager(0, c.flags);
      m.leadGender = c.leadGender;
      WildVoskParam p{};
      p.species = (s16)c.species;
      p.level = 5;
      p.heldItem = 0xFFFF;
      p.gender = c.paramSex;
      PartyVsk r;
      FieldEncount_CreateWildVsk(&r, &m, &p);
      sexes.insert(VoskParty_GetSex(&r));
    }
    EXPECT_EQ(sexes, c.sexes) << c.what;
  }
}

} // namespace field_wild_encount_test
