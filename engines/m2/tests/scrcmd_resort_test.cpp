// The avenue's plug-in commands from scripts in its row, over avenue map 0
// with one talking person: talk, the value selectors, own values, data
// making and the table's end.
#include <cstring>
#include <vector>

#include "hid_frames.h"
#include "game_system_fixture.h"
#include "plugin_script_fix.h"
#include "scrcmd_fix.h"
#include "m2/bag_save.h"
#include "m2/dide_dovuvi.h"
#include "m2/record.h"
#include "m2/field_actor.h"
#include "m2/field_camera.h"
#include "m2/misc_save.h"
#include "m2/field_script.h"
#include "m2/proc.h"
#include "m2/script_event.h"
#include "m2/trainer_card.h"
#include "m2/trainer_card_sys.h"
#include "m2/wipe.h"
#include "m2/fade.h"
#include "m2/resort_field.h"
#include "m2/resort_sys.h"
#include "m2/resort_shop.h"
#include "m2/scrcmd_resort.h"

using namespace QZ_NS;
using m2kit::Script;

namespace {

// Name of the command table; PluginCmd takes it together with a command's name.
constexpr const char *kAvenue = "RESORT_SCRIPT_COMMANDS";
constexpr u32 kAvenueRow = 8;

// Makes a person that counts as present. The clear has to come first, since it would wipe the name
// and version. A test that fills all the residents sees the resident count become eight.
void Fill(DideDovuviPerson *p, u16 letter) {
  DideDovuviPerson_Clear(p);
  p->profile.name[0] = letter;
  p->profile.version = 22;
}

// Builds an avenue by hand: shop and rank tables, one resident with a shop, the data made from
// that resident, and a street person holding the data. The field's gimmick block leads commands to
// the people and the system, and the script's parent actor picks the talking person among them.
class AvenuePlugin : public m2test::PluginScriptTest {
 protected:
  void SetUp() override {
    PluginScriptTest::SetUp();
    UsePlugin(kAvenueRow);
    save_ = SaveControl_GetDideDovuvi(GameData_GetSaveControl(gd_));
    residents_ = getAddressOfBeginningOfOccupants(save_);
    // Shops 1-3 of kinds 2, 5 and 2; shop 1's column 5 is 44.
    shopRows_.assign(4 * RESORT_SHOP_COLUMNS, 0);
    shopRows_[1 * RESORT_SHOP_COLUMNS + 0] = 2;
    shopRows_[1 * RESORT_SHOP_COLUMNS + 5] = 44;
    shopRows_[2 * RESORT_SHOP_COLUMNS + 0] = 5;
    shopRows_[3 * RESORT_SHOP_COLUMNS + 0] = 2;
    // The header gives the columns, the size in bytes (two per cell) and a raw pointer into the
    // vector. Cells may be changed in place later, as the data making test does, but resizing the
    // vector would leave the pointer dangling.
    shopTable_ = {RESORT_SHOP_COLUMNS, (u32)shopRows_.size() * 2, shopRows_.data(), 0};
    shops_ = {&shopTable_, nullptr};
    // Ranks 0-9 and 10-99, twelve columns: column 6 gives 1760 + row,
    // column 11 gives 70 + row.
    rankRows_.assign(2 * 12, 0);
    // Columns 0 and 1 are the lowest and highest rank of a row. Rank 12 therefore falls in row 1,
    // where column 11 holds 71.
    for (u16 r = 0; r < 2; r++) {
      rankRows_[r * 12 + 0] = r == 0 ? 0 : 10;
      rankRows_[r * 12 + 1] = r == 0 ? 9 : 99;
      rankRows_[r * 12 + 6] = (u16)(1760 + r);
      rankRows_[r * 12 + 11] = (u16)(70 + r);
    }
    ranks_ = {12, (u32)rankRows_.size() * 2, rankRows_.data(), 0};
    sys_avenue_.setup.info = DideDovuvi_GetInfo(save_);
    sys_avenue_.setup.occupants = residents_;
    sys_avenue_.shopData = &shops_;
    sys_avenue_.ranks = &ranks_;
    // The talking person is resident 2, running shop 1.
    Fill(DideDovuviOccupants_GetPerson(residents_, 2), 'A');
    resident_ = DideDovuviOccupants_GetPerson(residents_, 2);
    // Field 0 of a shop is its row in the shop table, so this person runs the shop of kind 2.
    DideDovuviShop_SetField(DideDovuviPerson_GetShop(resident_), 0, 1);
    data_ = ResortData_Create(0, resident_, 0, 2);
    // The talking person stands at slot 0 of the street, on a hand-made actor.
    const ResortPersonSetup ps{data_, 0, 1, nullptr, nullptr, &shops_, nullptr, 0};
    person_ = ResortPerson_Create(0, &ps);
    person_->actor = &actor_;
    personSlots_[0] = person_;
    people_.setup.capacity = 1;
    people_.persons = personSlots_;
    work0_ = {&people_, &sys_avenue_, nullptr};
    side_.people = &people_;
    side_.sys = &sys_avenue_;
    work1_ = {&side_, nullptr, &sys_avenue_, nullptr, nullptr};
    OnMap(0);
    // Commands recognise the talking person by comparing actors. The parent must be the very
    // object set on the person above, or the talk commands find nobody.
    parent_ = &actor_;
  }
  // The owner number decides which type the block is read as: map 1 holds a ResortFieldWork, map 0
  // a ResortField0Work. The two must change together, or a command would read one layout as the
  // other.
  void OnMap(s32 map) {
    standInField_.gimmick.owner = map;
    standInField_.gimmick.block = map == 1 ? (void *)&work1_ : (void *)&work0_;
  }
  u32 Param(u32 n) { return ResortData_GetParam(data_, n); }
  // Runs one selector of GetValue into 0x4000, which holds 0xBEEF before.
  u16 GetValue(u32 selector) {
    // The marker tells a selector that writes 0 from one that writes nothing; the table of
    // selectors below expects both kinds.
    Wk(0x4000) = 0xBEEF;
    EXPECT_TRUE(Run(Script().PluginCmd(kAvenue, "GetValue", {selector, 0x4000}).Cmd("VMHalt")));
    return Wk(0x4000);
  }

  DideDovuviSave *save_ = nullptr;
  DideDovuviOccupants *residents_ = nullptr;
  DideDovuviPerson *resident_ = nullptr;
  std::vector<u16> shopRows_, rankRows_;
  ResortBinary shopTable_{}, ranks_{};
  ResortShopData shops_{};
  ResortSys sys_avenue_{};
  ResortData *data_ = nullptr;
  ResortPerson *person_ = nullptr;
  ResortPerson *personSlots_[1]{};
  ResortPeople people_{};
  ResortField0Work work0_{};
  ResortFieldPeople side_{};
  ResortFieldWork work1_{};
  FieldActor actor_{};  // the talking person's actor, and the script's parent
};

TEST_F(AvenuePlugin, BothTalkNumbersMarkThePersonAndTheDayResetsItsShop) {
  DideDovuviShop *shop = ResortPerson_GetShop(person_);
  DideDovuviShop_SetField(shop, 3, 5);
  // Number 1011 is put in raw because it is the second number for starting a talk. It must have
  // the same effect as StartTalk, which is used further down.
  ASSERT_TRUE(Run(Script().Raw(1011).Cmd("VMHalt")));
  EXPECT_EQ(Param(27), 1u);
  EXPECT_TRUE(person_->talking);
  EXPECT_EQ(DideDovuviShop_GetField(shop, 3), 5u) << "no day has passed";

  ASSERT_TRUE(Run(Script().PluginCmd(kAvenue, "EndTalk").Cmd("VMHalt")));
  EXPECT_EQ(Param(27), 0u);
  EXPECT_FALSE(person_->talking);

  // From here on a day counts as passed. The first StartTalk, with type 1, leaves the shop alone;
  // the second, with type 0, resets field 3 from 5 to 0xFFFFFFFF.
  getSaveAdventureTimeBlock(GameData_GetSaveControl(gd_))->dayCountdown = 1;
  person_->type = 1;
  ASSERT_TRUE(Run(Script().PluginCmd(kAvenue, "StartTalk").Cmd("VMHalt")));
  EXPECT_EQ(DideDovuviShop_GetField(shop, 3), 5u) << "only role 0 runs the daily shop";
  person_->type = 0;
  ASSERT_TRUE(Run(Script().PluginCmd(kAvenue, "StartTalk").Cmd("VMHalt")));
  EXPECT_EQ(DideDovuviShop_GetField(shop, 3), 0xFFFFFFFFu);

  // A script whose actor is nobody on the avenue changes nothing.
  FieldActor other{};
  // The person is still marked from the last StartTalk. With another actor as parent, EndTalk
  // finds nobody to unmark, so both marks stay.
  parent_ = &other;
  ASSERT_TRUE(Run(Script().PluginCmd(kAvenue, "EndTalk").Cmd("VMHalt")));
  EXPECT_EQ(Param(27), 1u);
  EXPECT_TRUE(person_->talking);
}

TEST_F(AvenuePlugin, TheTableEndsAt1040AndWorksOnlyOnAnAvenueMap) {
  // Had the script gone on past 1040, selector 64 would have counted the one resident and put 1
  // over this 7.
  Wk(0x4001) = 7;
  ASSERT_TRUE(Run(Script().Raw(1040).PluginCmd(kAvenue, "GetValue", {64, 0x4001}).Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4001), 7) << "1040 ends the script";

  standInField_.gimmick.owner = 5;  // another gimmick: no people
  // StartTalk marks nobody here, yet GetValue still stores a result: the 7 left in the variable
  // becomes 0.
  ASSERT_TRUE(Run(Script().PluginCmd(kAvenue, "StartTalk").PluginCmd(kAvenue, "GetValue", {7, 0x4001}).Cmd("VMHalt")));
  EXPECT_EQ(Param(27), 0u);
  EXPECT_EQ(Wk(0x4001), 0) << "no talking person reads 0";

  OnMap(1);
  ASSERT_TRUE(Run(Script().PluginCmd(kAvenue, "StartTalk").Cmd("VMHalt")));
  EXPECT_EQ(Param(27), 1u) << "map 1 has the same people here";
}

// Most expected values come from a parameter set just below. Selector 0 gives 4 + 80 = 84,
// selector 44 gives resident 0's 9 + 80 = 89, and selector 8 gives parameter 31 as it is. The rows
// with 0xBEEF are selectors that store nothing in this setup.
TEST_F(AvenuePlugin, ValueSelectors) {
  DideDovuviInfo *info = DideDovuvi_GetInfo(save_);
  Fill(DideDovuviOccupants_GetPerson(residents_, 0), 'B');
  DideDovuviPerson_SetParam(DideDovuviOccupants_GetPerson(residents_, 0), 0, 9);  // text field 0
  DideDovuviInfo_SetParam(info, 2, 12);                                            // rank 12
  ResortData_SetParam(data_, 0, 4);
  ResortData_SetParam(data_, 17, 20);
  ResortData_SetParam(data_, 31, 5);
  person_->type = 2;
  struct Case {
    u32 selector;
    u16 value;
  } cases[] = {
      {0, 84},           // message base + 80
      {6, 0},            // residents present
      {7, 0},  {8, 5},  // no record kind holds parameter 32
      {10, 0},           // not all eight
      {11, 2},           // the person's shop kind
      {16, 1},           // rank 12 below 20
      {25, 1}, {26, 0}, {27, 1}, {32, 0},
      {35, 0}, {36, 0},  // no record slot
      {37, 0xBEEF}, {38, 0xBEEF},
      {40, 2}, {41, 2},
      {44, 89}, {45, 80},
      {54, 44}, {52, 0},  // resident 2's shop column 5; resident 0's shop 0 has none
      {60, 0},  // an occupant, not the special visitor
      {61, 71}, {63, 8},  // rank row 1
      {64, 2},
      {4, 0xBEEF}, {5, 0xBEEF}, {12, 0xBEEF}, {14, 0xBEEF}, {42, 0xBEEF}, {43, 0xBEEF}, {65, 0xBEEF},
  };
  for (const Case &c : cases) EXPECT_EQ(GetValue(c.selector), c.value) << "selector " << c.selector;

  // An entry of entry kind 5 is the special visitor.
  DideDovuviEntry entry;
  DideDovuviEntry_Clear(&entry);
  entry.profile.name[0] = 'E';
  entry.profile.version = 22;
  DideDovuviEntry_SetParam(&entry, 31, 5);
  // The person's own data is swapped out for data made from the entry. That data is freed and the
  // old pointer put back before the checks go on, since they set parameters on data_ and read them
  // through the person.
  person_->data = ResortData_Create(0, &entry, 4, 0);
  EXPECT_EQ(GetValue(60), 1);
  ResortData_Free(person_->data);
  person_->data = data_;

  // Selector 16 compares the avenue's rank of 12 with the one asked for in parameter 17: 20 is not
  // reached and gives 1, 0 asks for nothing and gives 2, and 12 is just reached and gives 0.
  ResortData_SetParam(data_, 17, 0);
  EXPECT_EQ(GetValue(16), 2) << "no rank asked";
  ResortData_SetParam(data_, 17, 12);
  EXPECT_EQ(GetValue(16), 0) << "the rank reached";
}

TEST_F(AvenuePlugin, RecordSlotsAndResidentExtras) {
  DideDovuviInfo *info = DideDovuvi_GetInfo(save_);
  // Records 1 (kind 2) and 3 (kind 0); slots 0 and 2 stay empty.
  for (u32 i : {1u, 3u}) {
    DideDovuviRecord *r = DideDovuviOccupants_GetRecord(residents_, i);
    r->profile.name[0] = 'R';
    r->profile.version = 22;
    // The value sits in the upper four bits of the byte, so record 1 holds 5 and record 3 holds 7.
    // The numbers differ to show which record a selector picked.
    r->profile.sex = (u8)((i + 4) << 4);
    DideDovuviRecord_SetParam(r, 31, i == 1 ? 2 : 0);
  }
  // Selectors 35 and 37 look for the record of kind 0 and give its value and slot, 7 and 3.
  // Selectors 36 and 38 do the same for kind 2 and give 5 and 1.
  EXPECT_EQ(GetValue(35), 7);
  EXPECT_EQ(GetValue(36), 5);
  EXPECT_EQ(GetValue(37), 3);
  EXPECT_EQ(GetValue(38), 1);
  // With this parameter set, selector 1 depends on the records alone: it turns to 1 once slots 0
  // and 2 are filled as well.
  DideDovuviInfo_SetParam(info, 12, 1);
  EXPECT_EQ(GetValue(1), 0) << "two slots still empty";
  for (u32 i : {0u, 2u}) {
    DideDovuviRecord *r = DideDovuviOccupants_GetRecord(residents_, i);
    r->profile.name[0] = 'S';
    r->profile.version = 22;
  }
  EXPECT_EQ(GetValue(1), 1);

  // Extra data 4: the counters 80-83 that are set.
  ResortData_SetParam(data_, 80, 1);
  ResortData_SetParam(data_, 82, 3);
  // The counters are already set, but they are read only when bit 4 of the resident's bits says
  // that the extra data is there. With the bit set the answer is 2: counters 80 and 82 count once
  // each, whatever their size.
  EXPECT_EQ(GetValue(15), 0);
  resident_->bits |= 1u << 4;
  EXPECT_EQ(GetValue(15), 2);
  ResortData_SetParam(data_, 41, 255);
  // Bit 0 opens parameter 41 in the same way. Even then 255 stands for no value, so the selector
  // stays at 0 until a real number is stored.
  resident_->bits |= 1u << 0;
  EXPECT_EQ(GetValue(13), 0) << "parameter 41 of 255 is no value";
  ResortData_SetParam(data_, 41, 3);
  EXPECT_EQ(GetValue(13), 1);

  // Residents 0 to 7 all become present, which turns both the test for a full avenue and the
  // count.
  for (u32 i = 0; i < DIDE_PERSONS; i++) Fill(DideDovuviOccupants_GetPerson(residents_, i), (u16)('C' + i));
  EXPECT_EQ(GetValue(10), 1);
  EXPECT_EQ(GetValue(64), 8);
}

TEST_F(AvenuePlugin, ShopChangeAndRaffleFlag) {
  // The chosen shop 3 has the kind of shop 1: no change.
  ResortData_SetParam(data_, 19, 3);
  // Parameter 19 is the shop chosen. Shops 1 and 3 are different rows, yet both are of kind 2, and
  // it is the kinds that are compared.
  ResortData_SetParam(data_, 18, 1);
  EXPECT_EQ(GetValue(2), 0);
  // Shop 2 is of kind 5, open only with information parameter 13.
  ResortData_SetParam(data_, 19, 2);
  DideDovuviInfo_SetParam(DideDovuvi_GetInfo(save_), 13, 1);
  EXPECT_EQ(GetValue(2), 1);
  ResortData_SetParam(data_, 37, 1);
  EXPECT_EQ(GetValue(2), 0) << "the person's data is made";

  // Reading selector 3 also writes: besides giving 0 it leaves the raffle mark in parameter 20.
  EXPECT_EQ(GetValue(3), 0);
  EXPECT_EQ(Param(20), 1u) << "the raffle is done";
}

TEST_F(AvenuePlugin, OwnValuesRoundTrip) {
  DideDovuviInfo *info = DideDovuvi_GetInfo(save_);
  // The commands run in order within one script, so each get sees the set just before it. Every
  // get has its own variable, because the values can only be checked after the script has ended.
  ASSERT_TRUE(Run(Script()
                      .PluginCmd(kAvenue, "SetOwnValue", {3, 9})
                      .PluginCmd(kAvenue, "GetOwnValue", {3, 0x4001})
                      .PluginCmd(kAvenue, "SetOwnValue", {16, 3})
                      .PluginCmd(kAvenue, "GetOwnValue", {16, 0x4002})
                      .PluginCmd(kAvenue, "SetOwnValue", {16, 24})
                      .PluginCmd(kAvenue, "SetOwnValue", {17, 2})
                      .PluginCmd(kAvenue, "GetOwnValue", {17, 0x4003})
                      .PluginCmd(kAvenue, "SetOwnValue", {21, 2})
                      .PluginCmd(kAvenue, "SetOwnValue", {22, 1})
                      .PluginCmd(kAvenue, "GetOwnValue", {22, 0x4004})
                      .Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4001), 9);
  EXPECT_EQ(Wk(0x4002), 103) << "entry 3 of the shop ids; 24 is past the table";
  EXPECT_EQ(Wk(0x4003), 2);
  EXPECT_EQ(Wk(0x4004), 1);
  EXPECT_EQ(DideDovuvi_GetParam(info, 17, nullptr), 0u);
  EXPECT_EQ(DideDovuvi_GetParam(info, 9, nullptr), 1u);

  // Set-only selectors read nothing; 27 asks whether all eight are there.
  Wk(0x4005) = 0xBEEF;
  // Selector 27 does write, so its marker must turn into 0: only resident 2 is there, not all
  // eight. The marker of selector 18 must stay.
  Wk(0x4006) = 0xBEEF;
  ASSERT_TRUE(Run(Script()
                      .PluginCmd(kAvenue, "GetOwnValue", {18, 0x4005})
                      .PluginCmd(kAvenue, "GetOwnValue", {27, 0x4006})
                      .Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4005), 0xBEEF);
  EXPECT_EQ(Wk(0x4006), 0);

  // 26 with no such actor leaves the script without a parent: no talker.
  ASSERT_TRUE(Run(Script().PluginCmd(kAvenue, "SetOwnValue", {26, 77}).PluginCmd(kAvenue, "StartTalk").Cmd("VMHalt")));
  EXPECT_EQ(Param(27), 0u);
}

TEST_F(AvenuePlugin, MakeDataMarksThePersonInEveryMode) {
  Wk(0x4001) = 0xBEEF;
  Wk(0x4002) = 0xBEEF;
  ASSERT_TRUE(Run(Script().PluginCmd(kAvenue, "MakeData", {7, 0x4001}).Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4001), 0xBEEF) << "mode 7 writes nothing";
  // The mark is set even by a mode that gives no result, so the mark alone does not tell that
  // anything was made.
  EXPECT_EQ(Param(37), 1u);
  ResortData_SetParam(data_, 37, 0);
  ResortData_SetParam(data_, 19, 1);  // chose the shop it runs
  // The table points into this vector, so the cell changes under the running avenue. Resident 2
  // has an even number and therefore takes its place from column 7 of its shop's row.
  shopRows_[1 * RESORT_SHOP_COLUMNS + 7] = 3;  // an even occupant stands at place 3 of shop 1
  ASSERT_TRUE(Run(Script().PluginCmd(kAvenue, "MakeData", {2, 0x4002}).Cmd("VMHalt")));
  EXPECT_EQ(Wk(0x4002), 2) << "an occupant made an occupant stays at its own index";
  u32 x, z, dir;
  ResortLayout_GetOccupantPlace(3, &x, &z, &dir);
  EXPECT_EQ(GetGPosX(&actor_), (s32)x) << "the occupant went home";
  EXPECT_EQ(GetGPosZ(&actor_), (s32)z);
  EXPECT_EQ(GetActorFaceDir(&actor_), dir);
  VEC_Vec world;
  CopyActorWPos(&actor_, &world);
  // A tile is 16 units wide, 8 reaches its middle, and the shift by 12 turns units into fixed
  // point. Tile 10 would give (160 + 8) << 12 = 0xA8000.
  EXPECT_EQ(world.x, (FX_fx32)((16 * x + 8) << 12)) << "the tile's centre";
  EXPECT_EQ(world.z, (FX_fx32)((16 * z + 8) << 12));
  EXPECT_EQ(Param(37), 1u);

  ASSERT_TRUE(Run(Script().PluginCmd(kAvenue, "SaveShopId").Cmd("VMHalt")));
  EXPECT_EQ(Param(19), 1u);
}

}  // namespace

namespace {

// The windows: the records window pages by keys and answers on closing;
// the medal information runs as the field's application.
class AvenueWindows : public AvenuePlugin {
 protected:
  // The input is taken over after the avenue is built, so that no key is down until Frames sets
  // one.
  void SetUp() override {
    AvenuePlugin::SetUp();
    hid_ = m2test::QuietInput();
  }
  // Writes a script archive whose last member, 1234, holds the script and whose other members stay
  // empty, then calls script 2000 from it. The event is only set as the current one here; it
  // advances in Frames.
  void Start(const Script &s) {
    std::vector<romfix::Bytes> members(1235);
    members[1234] = m2kit::ScriptFile({s});
    std::filesystem::create_directories("a/0/5");
    ASSERT_TRUE(romfix::WriteFile("a/0/5/6", romfix::Varc(members)));
    script_ = EventScriptCall_Create(&sys_, 2000, parent_);
    GSYS_SetNowEvent(&sys_, script_);
  }
  // Runs frames with `keys` newly pressed in the first; true once the script has ended.
  bool Frames(int n, u32 keys = 0) {
    for (int i = 0; i < n && GSYS_GetNowEvent(&sys_); i++) {
      // The keys are down in the first frame only. A key pressed anew in each frame would turn a
      // page more than once per call.
      QJL_HIDSetPressedKeys(hid_, i == 0 ? keys : 0, i == 0 ? keys : 0);
      GSYS_UpdateEvents_game(&sys_);
    }
    // Releases the keys even when the script ended within the first frame, so that the next call
    // starts without any.
    QJL_HIDSetPressedKeys(hid_, 0, 0);
    return GSYS_GetNowEvent(&sys_) == nullptr;
  }
  ResortRecordsWork *Records() {
    // Once the script has ended, script_ points at a freed event. The current event is therefore
    // asked for first, and null is returned without touching script_.
    ScriptWork *w = GSYS_GetNowEvent(&sys_) ? EventScriptCall_GetWork(script_) : nullptr;
    return w ? (ResortRecordsWork *)ScriptWork_GetUserHeap(w) : nullptr;
  }
  QJL_HID *hid_ = nullptr;
  GameEvent *script_ = nullptr;
};

TEST_F(AvenueWindows, RecordsPagesWrapBothWaysAndAnswerOnClosing) {
  Wk(0x4001) = 0xBEEF;
  Start(Script().PluginCmd(kAvenue, "ShowRecords", {8, 0x4001}).Cmd("VMHalt"));
  ASSERT_FALSE(Frames(6));
  ASSERT_NE(Records(), nullptr);
  // The pages run from 0 to 8, so the start page is already the last one and a single step right
  // has to wrap.
  EXPECT_EQ(Records()->page, 8);
  EXPECT_EQ(Wk(0x4001), 0xBEEF) << "nothing written while open";

  ASSERT_FALSE(Frames(4, KEY_RIGHT));
  EXPECT_EQ(Records()->page, 0) << "right on page 8";
  ASSERT_FALSE(Frames(4, KEY_LEFT));
  EXPECT_EQ(Records()->page, 8) << "left on page 0";
  ASSERT_FALSE(Frames(4, KEY_LEFT));
  EXPECT_EQ(Records()->page, 7);
  ASSERT_FALSE(Frames(4, KEY_X));
  EXPECT_EQ(Records()->page, 7) << "other keys do nothing";

  // The answer is the page on show when the window closes, here 7, not the start page of 8.
  EXPECT_TRUE(Frames(8, KEY_B));
  EXPECT_EQ(Wk(0x4001), 7);
}

TEST_F(AvenueWindows, ARecordsStartPagePastTheNineIsOneOfThem) {
  Start(Script().PluginCmd(kAvenue, "ShowRecords", {12, 0x4001}).Cmd("VMHalt"));
  ASSERT_FALSE(Frames(6));
  ASSERT_NE(Records(), nullptr);
  // The start page is taken as the remainder by nine: 12 - 9 = 3.
  EXPECT_EQ(Records()->page, 3);
  // A closes the window just as B does in the test above.
  EXPECT_TRUE(Frames(8, KEY_A));
  EXPECT_EQ(Wk(0x4001), 3);
}

// The medal information from a running game system: the application sees
// the resident's medal values, and its parameters are gone at its end.
MedalInfoParam gSeenMedal;
// Worked out inside the application, because the name string is freed together with the
// parameters. The pointer left in the copied struct must not be followed afterwards.
bool gSawMedal = false;
// Serves as the application's first function. It copies the parameters while they still exist and
// reports itself done on its first call.
int SeeMedal(QJL_Proc *, int *, void *param, void *) {
  auto *m = (MedalInfoParam *)param;
  gSeenMedal = *m;
  gSawMedal = m->name && QJL_StrBufGetCharCount(m->name) == 1;
  return 1;
}
int MedalEnds(QJL_Proc *, int *, void *, void *) { return 1; }
// Never finishes, so the event made with it stays at the bottom and takes the place of the
// script's own call event.
BOOL HoldScript(GameEvent *, int *, void *) { return FALSE; }

// Runs a command in a whole game system instead of in a script. A waiting event and a script work
// around it supply what the command expects, while the application's functions are replaced by the
// recording ones above.
class AvenueMedal : public m2test::CreatureGameSystemTest {
 protected:
  void SetUp() override {
    CreatureGameSystemTest::SetUp();
    saved_ = MedalInfo_ProcFunctions;
    MedalInfo_ProcFunctions = {SeeMedal, MedalEnds, MedalEnds};
    holder_ = GameEvent_Create(&sys_, nullptr, HoldScript, sizeof(EventScriptCallWork));
    // The block is read as an EventScriptCallWork, so it is zeroed to keep its pointers null.
    std::memset(GameEvent_GetData(holder_), 0, sizeof(EventScriptCallWork));
    GSYS_SetNowEvent(&sys_, holder_);
    // Built from the inside out: the script work takes the holder event, and the environment takes
    // the script work. TearDown frees the environment first for the same reason.
    work_ = ScriptWork_Create(GAMESYS_EVENT_HEAP, &sys_, holder_, 5, 0);
    ScriptWork_SetParentActor(work_, &actor_);
    FieldScriptEnvInit init{1, 5, 0, 0, work_};
    env_ = CreateFieldScriptEnv(&init, GAMESYS_EVENT_HEAP);
    DideDovuviPerson_Clear(&resident_);
    resident_.profile.name[0] = 'M';
    // Ends the name after one letter, which is the length SeeMedal asks for.
    resident_.profile.name[1] = 0xFFFF;
    resident_.profile.version = 22;
    data_ = ResortData_Create(0, &resident_, 0, 2);
    const ResortPersonSetup ps{data_, 0, 1, nullptr, nullptr, nullptr, nullptr, 0};
    person_ = ResortPerson_Create(0, &ps);
    person_->actor = &actor_;
    personSlots_[0] = person_;
    people_.setup.capacity = 1;
    people_.persons = personSlots_;
    medalSide_.people = &people_;
    // Only the people are given here. The system pointer stays null until AvenueShop fills it in.
    avenue_ = {&medalSide_, nullptr, nullptr, nullptr, nullptr};
    standInField_.gimmick.owner = 1;
    standInField_.gimmick.block = &avenue_;
  }
  void TearDown() override {
    FreeFieldScriptEnv(env_);
    ScriptWork_Free(work_);
    // The function table is global, so the real functions must return before other tests run.
    MedalInfo_ProcFunctions = saved_;
    CreatureGameSystemTest::TearDown();
  }
  // Returns true once the holder is the current event again, meaning that whatever was put over it
  // has ended. Wipes and fades are advanced here too, since the change to the application and back
  // may wait for them. After the limit it gives up with false.
  bool AwaitEvents(int frames = 300) {
    for (int n = 0; n < frames; n++) {
      if (GSYS_GetNowEvent(&sys_) == holder_) return true;
      GSYS_Update(&sys_);
      QJL_WipeMain();
      QJL_FadeUpdate();
    }
    return false;
  }
  PROC_FUNCTIONS saved_{};
  GameEvent *holder_ = nullptr;
  ScriptWork *work_ = nullptr;
  FieldScriptEnv *env_ = nullptr;
  DideDovuviPerson resident_{};
  ResortData *data_ = nullptr;
  ResortPerson *person_ = nullptr;
  ResortPerson *personSlots_[1]{};
  ResortPeople people_{};
  ResortFieldPeople medalSide_{};
  ResortFieldWork avenue_{};
  FieldActor actor_{};  // the talking person's actor, and the script's parent
};

TEST_F(AvenueMedal, TheApplicationGetsTheResidentsMedalsAndItsParametersGo) {
  // The date is packed into one number, with the day in the low five bits, the month in the next
  // four and the year above: 6144 + 224 + 30 = 6398. The application must receive it split up
  // again.
  DideDovuviPerson_SetParam(&resident_, 42, (12u << 9) | (7u << 5) | 30u);
  // Counted before the command, so that an equal count at the end proves that nothing it allocated
  // on this heap was left behind.
  const u32 blocks = QJL_HeapGetAllocationCount(4);
  gSawMedal = false;
  EXPECT_EQ(Scrcmd_Medalinfo_ShowMedalInfo(nullptr, env_), SCRCMD_WAIT);
  ASSERT_TRUE(AwaitEvents());
  EXPECT_TRUE(gSawMedal) << "the name string, one letter, is the owned one";
  EXPECT_EQ(gSeenMedal.heap, 1u);
  EXPECT_EQ(gSeenMedal.exitButton, 0);
  EXPECT_EQ(gSeenMedal.year, 12u);
  EXPECT_EQ(gSeenMedal.month, 7u);
  EXPECT_EQ(gSeenMedal.day, 30u);
  EXPECT_EQ(QJL_HeapGetAllocationCount(4), blocks) << "the parameters and the name are freed";

  // A person without a resident record shows nothing.
  data_->record = nullptr;
  // Without a record the command makes no event, so the script goes straight on and the holder
  // stays current.
  EXPECT_EQ(Scrcmd_Medalinfo_ShowMedalInfo(nullptr, env_), SCRCMD_CONTINUE);
  EXPECT_EQ(GSYS_GetNowEvent(&sys_), holder_);
}


// The shop window, called directly: each mode's functions and messages, its
// stored mode and sub-kind, and the run that frees the work.
class AvenueShop : public AvenueMedal {
 protected:
  // Adds a system and a machine to the medal setup. Parameter 13 is set so that the work must
  // report its goods as unlocked, and the person's parameter 2 gives the 6 expected as its sex.
  void SetUp() override {
    AvenueMedal::SetUp();
    DideDovuviInfo_Init(&info_);
    DideDovuviInfo_SetParam(&info_, 13, 1);
    sysAvenue_.setup.info = &info_;
    avenue_.sys = &sysAvenue_;
    ResortData_SetParam(data_, 2, 6);
    VMInitParam vp{64, 8, nullptr, 0, nullptr, 0, 1000};
    vm_ = VM_Create(GAMESYS_EVENT_HEAP, &vp);
  }
  void TearDown() override {
    VM_Free(vm_);
    AvenueMedal::TearDown();
  }
  u32 Open(u16 mode, u16 subKind) {
    *ScriptWork_GetLocalWork(work_, 0x8000) = 0xBEEF;
    // The operands are the mode, the sub-kind, the camera kind and five variables for results. The
    // first variable is set to 0xBEEF beforehand, which shows that the command clears it when it
    // opens.
    return m2test::RunCommand(vm_, env_, code_, Scrcmd_ResortShop_Open,
                              {mode, subKind, 9, 0x8000, 0x8001, 0x8002, 0x8003, 0x8004});
  }
  DideDovuviInfo info_{};
  ResortSys sysAvenue_{};
  VM *vm_ = nullptr;
  std::vector<u8> code_;
};

TEST_F(AvenueShop, EachModeGetsItsFunctionsAndMessages) {
  struct Case {
    u16 mode, subMode;
    ResortShopUpdateFn update;
    ResortShopListFn list;
    ResortShopOrderFn swap, apply;
    BmpMenuListMoveFn cursor;
    BmpMenuListRowFn printRow;
    u16 messages[3];
    u8 storedSubMode;
  } cases[] = {
      {1, 1, ResortShop_UpdateRecords, ResortShop_CreateRecordList, nullptr, nullptr, ResortShop_ModelCursorCallback,
       nullptr, {0, 50, 51}, 1},
      {1, 2, ResortShop_UpdateRecords, ResortShop_CreatePersonList, nullptr, nullptr, ResortShop_ModelCursorCallback,
       nullptr, {0, 54, 55}, 2},
      {1, 3, ResortShop_UpdateRecords, ResortShop_CreatePersonList, nullptr, nullptr, ResortShop_ModelCursorCallback,
       nullptr, {0, 56, 57}, 3},
      {1, 7, ResortShop_UpdateRecords, ResortShop_CreateRecordList, nullptr, nullptr, ResortShop_ModelCursorCallback,
       nullptr, {0, 52, 53}, 7},
      {2, 0, ResortShop_UpdateOrder, ResortShop_CreateRecordList, ResortShop_SwapRecordEntries,
       ResortShop_ApplyRecordOrder, ResortShop_OrderCursorCallback, nullptr, {67, 59, 68}, 0},
      {2, 1, ResortShop_UpdateOrder, ResortShop_CreatePersonList, ResortShop_SwapPersonEntries,
       ResortShop_ApplyPersonOrder, ResortShop_OrderCursorCallback, nullptr, {58, 59, 60}, 1},
      {0, 5, ResortShop_UpdateShop, ResortShop_CreateItemList, nullptr, nullptr, ResortShop_ItemCursorCallback,
       ResortShop_PrintPrice, {0, 0, 0}, 0},
  };
  for (const Case &c : cases) {
    ASSERT_EQ(Open(c.mode, c.subMode), SCRCMD_WAIT) << c.mode << "/" << c.subMode;
    // The result is 0 before the shop has run a single frame; the final value is stored only when
    // the shop ends.
    EXPECT_EQ(*ScriptWork_GetLocalWork(work_, 0x8000), 0) << "r1 at once";
    auto *shop = (ResortShop *)ScriptWork_GetUserHeap(work_);
    ASSERT_NE(shop, nullptr);
    const ResortShopWork *w = &shop->work;
    EXPECT_EQ(w->update, c.update);
    EXPECT_EQ(w->createList, c.list);
    EXPECT_EQ(w->swap, c.swap);
    EXPECT_EQ(w->apply, c.apply);
    EXPECT_EQ(w->cursorMoved, c.cursor);
    EXPECT_EQ(w->printRow, c.printRow);
    const u16 messages[3] = {w->introMessage, w->entryMessage, w->secondMessage};
    for (int i = 0; i < 3; i++) EXPECT_EQ(messages[i], c.messages[i]) << c.mode << "/" << c.subMode << " " << i;
    EXPECT_EQ(shop->mode, c.mode);
    // A shop of mode 0 ignores its sub-kind: the last case passes 5 and finds 0 stored.
    EXPECT_EQ(shop->subMode, c.storedSubMode);
    EXPECT_EQ(shop->runStep, RESORT_SHOP_FADE_IN);
    EXPECT_EQ(w->cameraKind, 9);
    EXPECT_EQ(w->heapId, 21);
    EXPECT_EQ(w->goodsUnlocked, 1u);
    EXPECT_EQ(w->sex, 6);
    EXPECT_EQ(w->owner, person_);
    EXPECT_EQ(w->results[4], ScriptWork_GetLocalWork(work_, 0x8004));
    // Only mode 0 sells anything, so the other modes get no shop record.
    EXPECT_EQ(w->shop, c.mode == 0 ? DideDovuviPerson_GetShop(&resident_) : nullptr);
    ASSERT_EQ(vm_->nativeCallback, ResortShop_Run);
    // ResortShop_Run normally frees the work at its end, but it is never run here. The work is
    // freed by hand and the script's pointer cleared, so that the next case starts without an open
    // shop.
    QJL_HeapFree(shop);
    *ScriptWork_GetUserHeapPtr(work_) = nullptr;
  }
}

TEST_F(AvenueShop, AnOrderWithoutListsOpensNothing) {
  const u32 blocks = QJL_HeapGetAllocationCount(4);
  EXPECT_EQ(Open(2, 2), SCRCMD_CONTINUE);
  EXPECT_EQ(*ScriptWork_GetLocalWork(work_, 0x8000), 0);
  EXPECT_EQ(ScriptWork_GetUserHeap(work_), nullptr);
  // Whatever was allocated before the sub-kind turned out to have no lists must be gone again.
  EXPECT_EQ(QJL_HeapGetAllocationCount(4), blocks);
}

// The shop opened by the real command over a stocked shop row: four goods
// (an item, a goods row shown only after the unlock, a raffle ticket and a
// service), a raffle row, the owner's shop record and the player's money.
class AvenueShopRun : public AvenueShop {
 protected:
  static constexpr u16 kItem = 17, kPrize = 30, kLastPrize = 39;
  // Locks the unlockable goods again and sets rank 11, which takes ten percent off every price in
  // the tests below. The tables are built before the shop opens, because the list of goods is made
  // from them while opening.
  void SetUp() override {
    AvenueShop::SetUp();
    DideDovuviInfo_SetParam(&info_, 13, 0);
    DideDovuviInfo_SetParam(&info_, 2, 11);
    // Row 1 is the shop. Its first nine cells are zeroed, the next four name goods 0 to 3, and the
    // cells after those keep 0xFFFF, which marks them as empty.
    shopRows_.assign(2 * RESORT_SHOP_COLUMNS, 0xFFFF);
    for (u32 c = 0; c < 9; c++) shopRows_[RESORT_SHOP_COLUMNS + c] = 0;
    for (u16 g = 0; g < 4; g++) shopRows_[RESORT_SHOP_COLUMNS + 9 + g] = g;
    shops_ = {RESORT_SHOP_COLUMNS, (u32)shopRows_.size() * 2, shopRows_.data(), 0};
    // locked, text, name, desc, price/10, kind, item, quantity
    goodsRows_ = {0, 0, 0, 0, 100, 0, kItem, 2, 0, 0,  //
                  1, 0, 0, 0, 10, 0, 18, 1, 0, 0,      //
                  0, 0, 0, 0, 50, 11, 0, 1, 0, 0,      //
                  0, 0, 0, 0, 20, 3, 7, 1, 0, 0};
    goods_ = {RESORT_GOODS_COLUMNS, (u32)goodsRows_.size() * 2, goodsRows_.data(), 0};
    shopData_ = {&shops_, &goods_};
    // Raffle row 0: every draw below 100 falls on entry 4.
    raffleRows_.assign(2 + 2 * RESORT_RAFFLE_PAIRS, 0);
    // The first cell is the total to draw from. From cell 2 on come pairs of weight and prize, so
    // entry 4 has its weight in cell 10 and its prize in cell 11, and entry 9 has its prize in
    // cell 21.
    raffleRows_[0] = 100;
    raffleRows_[2 + 2 * 4] = 100;
    raffleRows_[3 + 2 * 4] = kPrize;
    raffleRows_[3 + 2 * 9] = kLastPrize;
    raffles_ = {(u32)raffleRows_.size(), (u32)raffleRows_.size() * 2, raffleRows_.data(), 0};
    sysAvenue_.shopData = &shopData_;
    sysAvenue_.raffles = &raffles_;
    DideDovuviShop_SetField(DideDovuviPerson_GetShop(&resident_), 0, 1);
    gd_ = FieldScriptEnv_GetGameData(env_);
    status_ = getTrainerGameInfoAddress(GameData_GetSaveControl(gd_));
    addCashToTotal(status_, 5000);
    bag_ = GameData_GetBag(gd_);
    records_ = (RecordBlock *)GameData_GetRecords(gd_);
  }
  ResortShop *Shop() { return (ResortShop *)ScriptWork_GetUserHeap(work_); }
  // Runs the shop's callback as the script machine does; true once it ended.
  bool Frames(int n) {
    // Calls whatever callback the command left on the machine and advances the fades beside it,
    // which the shop waits for while opening and closing. It stops at the first call that reports
    // the end, since the shop's work is gone by then.
    for (int i = 0; i < n; i++) {
      const int done = vm_->nativeCallback(vm_, env_);
      QJL_FadeUpdate();
      if (done) return true;
    }
    return false;
  }
  // Opens the shop and fades in until its list is up.
  ResortShopWork *OpenShop(u16 mode = 0, u16 subMode = 0) {
    EXPECT_EQ(Open(mode, subMode), SCRCMD_WAIT);
    // The pointer is asked for again in each turn because a run that ended would have cleared it.
    // The returned work is valid only until the shop ends.
    for (int i = 0; i < 200 && Shop() && Shop()->runStep == RESORT_SHOP_FADE_IN; i++) Frames(1);
    EXPECT_EQ(Shop()->runStep, RESORT_SHOP_RUNNING);
    return &Shop()->work;
  }
  // The player picks list row `row`, as the menu list reports it.
  void Pick(ResortShopWork *w, u32 row) {
    // The row counts the entries shown, not the positions in the shop: with one item locked, row 2
    // is the item at position 3.
    w->selected = &w->entries[row];
    ResortShop_TryBuy(w);
  }
  u16 R(u32 n) { return *ScriptWork_GetLocalWork(work_, (u16)(0x8000 + n)); }
  // Leaves the shop with nothing chosen and runs it until it has closed. The work passed in is
  // freed by that, so a caller must open the shop again for a new pointer.
  void EndShop(ResortShopWork *w) {
    w->selected = nullptr;
    w->step = 9;
    ASSERT_TRUE(Frames(200));
  }

  std::vector<u16> shopRows_, goodsRows_, raffleRows_;
  ResortBinary shops_{}, goods_{}, raffles_{};
  ResortShopData shopData_{};
  GameData *gd_ = nullptr;
  TrainerGameInfo *status_ = nullptr;
  BagSaveData *bag_ = nullptr;
  RecordBlock *records_ = nullptr;
};

// Each rank above 1 takes one percent off: rank 11 gives 900 and rank 39 gives 620. Rank 40 and
// above, and also rank 0, take 40 percent. The flag takes seven more, so rank 11 gives 830. Prices
// are rounded to tens with halves going up, as rank 1 shows without a discount: 125 becomes 130
// and 124 becomes 120.
TEST_F(AvenueShopRun, PricesFollowTheRankAndTheTopLevelFlag) {
  struct Case {
    u32 rank, allTop, base, price;
  } cases[] = {
      {11, 0, 1000, 900}, {11, 1, 1000, 830}, {39, 0, 1000, 620}, {40, 0, 1000, 600}, {55, 0, 1000, 600},
      {0, 0, 1000, 600},  {1, 0, 125, 130},   {1, 0, 124, 120},   {1, 0, 120, 120},
  };
  ResortShopWork w{};
  w.info = &info_;
  w.sys = &sysAvenue_;
  for (const Case &c : cases) {
    DideDovuviInfo_SetParam(&info_, 2, c.rank);
    DideDovuviInfo_SetParam(&info_, 27, c.allTop);
    EXPECT_EQ(ResortShop_GetDiscountedPrice(&w, c.base), c.price) << c.rank << " " << c.allTop << " " << c.base;
  }
}

TEST_F(AvenueShopRun, LockedGoodsAreLeftOutAndTheRestKeepTheirPositions) {
  ResortShopWork *w = OpenShop();
  ASSERT_EQ(w->entryCount, 3);
  const u16 positions[] = {0, 2, 3};
  // An entry keeps its position in the shop's row because the daily marks are stored by that
  // position. Numbering the visible rows anew would mark the wrong goods.
  for (u32 i = 0; i < 3; i++) EXPECT_EQ(w->entries[i].index, positions[i]);
  EXPECT_EQ(w->entries[0].price, 900u);
  EXPECT_EQ(w->entries[1].kind, RESORT_SHOP_RAFFLE_KIND);
  EXPECT_EQ(w->entries[2].item, 7);
  EndShop(w);
  // 255 in the first result tells the script that the player left without a service.
  EXPECT_EQ(R(0), 255);
  for (u32 n = 1; n < 5; n++) EXPECT_EQ(R(n), 0) << n;

  DideDovuviInfo_SetParam(&info_, 13, 1);
  // The shop has to be opened again, since the list was put together under the old setting.
  w = OpenShop();
  ASSERT_EQ(w->entryCount, 4);
  EXPECT_EQ(w->entries[1].index, 1);
  EXPECT_EQ(w->entries[1].item, 18);
  EndShop(w);
}

TEST_F(AvenueShopRun, BuyingAnItemPaysFillsTheBagAndMarksItOnceADay) {
  ResortShopWork *w = OpenShop();
  DideDovuviShop *shop = DideDovuviPerson_GetShop(&resident_);
  const u32 spent = RecordGet(records_, 22), bought = RecordGet(records_, 21);
  Pick(w, 0);
  // An item is bought inside the shop, so the run must go on after these frames instead of ending.
  ASSERT_TRUE(!Frames(20));
  EXPECT_EQ(getCash(status_), 4100u);
  EXPECT_EQ(BagSave_GetItemCountByID(bag_, kItem), 2u);
  EXPECT_TRUE(DideDovuviShop_GetFlag(shop, 0));
  // Record 22 adds up the money spent, at the discounted price, and record 21 counts the
  // purchases, not the pieces: two pieces raise it by one.
  EXPECT_EQ(RecordGet(records_, 22), spent + 900);
  EXPECT_EQ(RecordGet(records_, 21), bought + 1);
  EXPECT_EQ(w->step, 0) << "back at the list";

  // The second pick is answered before the money is looked at.
  Pick(w, 0);
  EXPECT_EQ(w->afterMessage, 2);
  ASSERT_TRUE(!Frames(20));
  EXPECT_EQ(getCash(status_), 4100u);
  EXPECT_EQ(BagSave_GetItemCountByID(bag_, kItem), 2u);

  // Not enough money: nothing changes.
  subCashFromTotal(status_, getCash(status_) - 100);
  // The daily mark is taken off so that the lack of money is what stops the purchase; 100 does not
  // cover the price of 900.
  DideDovuviShop_SetFlag(shop, 0, FALSE);
  Pick(w, 0);
  ASSERT_TRUE(!Frames(20));
  EXPECT_EQ(getCash(status_), 100u);
  EXPECT_FALSE(DideDovuviShop_GetFlag(shop, 0));
  EndShop(w);
}

// A service is not carried out by the shop. It closes and hands the goods to the script through
// the five results, leaving the payment and the daily mark undone.
TEST_F(AvenueShopRun, AServiceEndsWithItsGoodsInTheResultsAndNothingPaid) {
  ResortShopWork *w = OpenShop();
  Pick(w, 2);
  ASSERT_TRUE(Frames(200));
  // The list row is 2 but the position is 3, because the locked item lies between. The price is
  // 200 less ten percent, 180, given in tens as 18.
  const u16 expected[] = {3, 7, 1, 3, 18};  // kind, item, quantity, position, price / 10
  for (u32 n = 0; n < 5; n++) EXPECT_EQ(R(n), expected[n]) << n;
  EXPECT_EQ(getCash(status_), 5000u);
  EXPECT_FALSE(DideDovuviShop_GetFlag(DideDovuviPerson_GetShop(&resident_), 3));
  EXPECT_EQ(ScriptWork_GetUserHeap(work_), nullptr);
}

TEST_F(AvenueShopRun, ATicketDrawsItsPrizeAndAFullBagRefusesItBeforePaying) {
  struct Case {
    u16 weight4;
    u16 prize;
  } cases[] = {{100, kPrize}, {0, kLastPrize}};  // a total above the weights gives entry 9
  for (const Case &c : cases) {
    // The total stays at 100. With a weight of 100 every draw falls on entry 4; with 0 no entry is
    // reached, and the last one is taken.
    raffleRows_[2 + 2 * 4] = c.weight4;
    const u32 cash = getCash(status_);
    ResortShopWork *w = OpenShop();
    EXPECT_EQ(ResortShop_GetRafflePrize(w, &w->entries[1]), c.prize);
    Pick(w, 1);
    ASSERT_TRUE(!Frames(20));
    // The ticket costs 500 less ten percent, 450. The cash is read anew for each case, as the
    // earlier purchase has already lowered it.
    EXPECT_EQ(getCash(status_), cash - 450) << c.prize;
    EXPECT_EQ(BagSave_GetItemCountByID(bag_, c.prize), 1u) << c.prize;
    EXPECT_TRUE(DideDovuviShop_GetFlag(DideDovuviPerson_GetShop(&resident_), 2));
    EndShop(w);
    // Without this the second case would be refused as already bought today.
    DideDovuviShop_SetFlag(DideDovuviPerson_GetShop(&resident_), 2, FALSE);
  }

  raffleRows_[2 + 2 * 4] = 100;
  while (BagSave_CheckAvailItemSpace(bag_, kPrize, 1)) ASSERT_TRUE(BagSave_AddItem(bag_, kPrize, 1));
  const u32 cash = getCash(status_), held = BagSave_GetItemCountByID(bag_, kPrize);
  ResortShopWork *w = OpenShop();
  Pick(w, 1);
  // The prize is known and checked against the bag at the moment of the pick, so the refusal comes
  // before any money or mark is touched.
  EXPECT_EQ(w->afterMessage, 2);
  ASSERT_TRUE(!Frames(20));
  EXPECT_EQ(getCash(status_), cash);
  EXPECT_EQ(BagSave_GetItemCountByID(bag_, kPrize), held);
  EXPECT_FALSE(DideDovuviShop_GetFlag(DideDovuviPerson_GetShop(&resident_), 2));
  EndShop(w);
}

// Reordering over three record holders and three occupants at places 0-2.
TEST_F(AvenueShopRun, ReorderingStoresEachRowAtItsPlaceAndASwapBackLeavesR1Zero) {
  // A local set of occupants takes the place of the avenue's, so that the order of every place is
  // known.
  DideDovuviOccupants occupants{};
  DideDovuviOccupants_Init(&occupants);
  sysAvenue_.setup.occupants = &occupants;
  for (u32 i = 0; i < 3; i++) {
    DideDovuviRecord *r = DideDovuviOccupants_GetRecord(&occupants, i);
    r->profile.name[0] = (u16)('a' + i);
    r->profile.name[1] = 0xFFFF;
    r->profile.version = 22;
    DideDovuviRecord_SetParam(r, 0, i);
    DideDovuviRecord_SetParam(r, 1, 1);
    DideDovuviRecord_SetParam(r, 31, i);
    DideDovuviPerson *p = DideDovuviOccupants_GetPerson(&occupants, i);
    Fill(p, (u16)('A' + i));
    DideDovuviPerson_SetParam(p, 0, i);
  }
  // Does what two picks in the list would do: it stores both rows, marks the order as changed and
  // calls the swap function of the open list.
  auto swapRows = [this](ResortShopWork *w, u8 a, u8 b) {
    w->firstPos = a;
    w->secondPos = b;
    w->orderChanged = 1;
    w->swap(w);
  };
  struct Case {
    u16 subMode;
    std::vector<std::pair<u8, u8>> swaps;
    const char *places;  // the names at save places 0-2 afterwards
    u16 r1;
  } cases[] = {
      {0, {{0, 2}}, "cba", 1},
      {0, {{0, 1}, {0, 1}}, "abc", 0},
      {1, {{0, 1}}, "ACB", 1},  // the list shows C, B, A
  };
  // Records are listed in the order of their places. Persons are listed from the last to the
  // first: C, B, A with rows 0 and 1 swapped is B, C, A, which is stored from the end as A, C, B.
  // Two equal swaps restore the order, so the first result is 0 although the changed mark is set.
  for (const Case &c : cases) {
    ResortShopWork *w = OpenShop(2, c.subMode);
    ASSERT_EQ(w->entryCount, 3);
    for (auto [a, b] : c.swaps) swapRows(w, a, b);
    w->step = 9;
    ASSERT_TRUE(Frames(200));
    EXPECT_EQ(R(0), c.r1) << c.places;
    for (u32 i = 0; i < 3; i++) {
      const bool persons = c.subMode == 1;
      const u16 name = persons ? DideDovuviOccupants_GetPerson(&occupants, i)->profile.name[0]
                               : DideDovuviOccupants_GetRecord(&occupants, i)->profile.name[0];
      EXPECT_EQ(name, (u16)c.places[i]) << c.places << " place " << i;
      if (persons) {
        // The number kept in parameter 0 belongs to the place, not to the person, so it must not
        // travel with the name.
        EXPECT_EQ(joinAveTextHandler(DideDovuviOccupants_GetPerson(&occupants, i), 0, nullptr), i);
      } else {
        DideDovuviRecord *r = DideDovuviOccupants_GetRecord(&occupants, i);
        EXPECT_EQ(DideDovuviRecord_GetParam(r, 0, nullptr), i) << "the slot stays at its place";
        EXPECT_EQ(DideDovuviRecord_GetParam(r, 31, nullptr), i);
      }
    }
    // Put the original order back for the next case.
    for (u32 i = 0; i < 3; i++) {
      // Only the names moved, since the numbers of the places stay where they are, so the names
      // alone need resetting.
      DideDovuviOccupants_GetRecord(&occupants, i)->profile.name[0] = (u16)('a' + i);
      DideDovuviOccupants_GetPerson(&occupants, i)->profile.name[0] = (u16)('A' + i);
    }
  }
}

TEST_F(AvenueShopRun, TheCameraTurnsToTheOwnersCounterOrTheFixedPreset) {
  DideDovuviOccupants occupants{};
  DideDovuviOccupants_Init(&occupants);
  FieldCamera camera{};
  standInField_.camera = &camera;
  const VEC_Vec bound{1, 2, 3};
  struct Case {
    u32 kind;
    s32 owner;  // the owner's occupant place, -1 none
    u16 yaw;
    s32 dx, dz;
  } cases[] = {
      {1, 2, 0x3000, 0x8000, 0x4000},   // an even place
      {1, 1, 0x2000, -0x8000, 0x4000},  // an odd place
      {1, -1, 0x3000, 0x8000, 0x4000},  // not an occupant: place 8
      {2, 2, 0x1000, 0x8000, 0},
      {0, 2, 0, 0, 0},  // no tile in front to match: preset 0
  };
  for (const Case &c : cases) {
    ResortShop shop{};
    shop.work.occupants = &occupants;
    shop.work.owner = person_;
    // The owner's place is found by comparing this pointer with the occupants' own slots. The
    // separate resident matches none of them, and the camera then turns as for place 8, an even
    // one.
    person_->data->record = c.owner >= 0 ? (void *)DideDovuviOccupants_GetPerson(&occupants, (u32)c.owner) : &resident_;
    // Set again in each turn, because turning the camera switches the boundary off, drops the bind
    // and moves the target.
    camera.useBoundary = 1;
    camera.bind = &bound;
    camera.targetBase = {0x10000, 0, 0x20000};
    ResortShop_SetCamera(&shop, &standInField_, c.kind);
    // The shop keeps the earlier boundary setting in its own field, since the camera's has just
    // been switched off.
    EXPECT_EQ(shop.cameraBoundary, 1u);
    EXPECT_FALSE(FieldCamera_IsUseBoundaryEnable(&camera));
    EXPECT_EQ(FieldCamera_GetBind(&camera), nullptr);
    EXPECT_EQ(FieldCamera_CoordsGetYaw(&camera), c.yaw) << c.kind << " " << c.owner;
    VEC_Vec target;
    FieldCamera_CoordsGetTarget(&camera, &target);
    // The offsets are fixed point: 0x8000 is 8 units, half a tile, and 0x4000 is 4 units.
    EXPECT_EQ(target.x, 0x10000 + c.dx) << c.kind << " " << c.owner;
    EXPECT_EQ(target.z, 0x20000 + c.dz) << c.kind << " " << c.owner;
  }
  // The occupants and the camera are locals of this test while the person and the field outlive
  // it, so both pointers are taken back before they dangle.
  person_->data->record = &resident_;
  standInField_.camera = nullptr;
}
}  // namespace
