// The battle's creature and trainer sprites: places, scales and shadows by
// battle style, adding and removing by view position, hiding, mirroring,
// flat drawing, swaps and resets, the substitute and transformed looks, and
// cries.
#include "m2/btlv_mcss.h"

#include <cstring>
#include <vector>

#include "fx/fx_vec.h"
#include "host/asset.h"

#include "btl_client_fixture.h"
#include "btlv_view_rig.h"
#include "m2/btl_client.h"
#include "m2/btlv_effect.h"
#include "m2/heap.h"
#include "m2/mcss.h"
#include "m2/vosk_voice.h"
#include "m2/vsk.h"
#include "m2_test.h"

namespace btlv_mcss_test {

using namespace QZ_NS;

// Holds one recorded cry for the Sprites cases. The play wrapper below appends an entry with
// species, pan and chorus, and the speed wrapper then fills in speedChange, because the code under
// test sets the pitch in a separate call after the cry has started. The cases make a sprite set
// for a battle style, add creatures by view position and read the slots and sprites back directly;
// the cry case reads this list instead of listening to sound.
struct Cry {
  u32 species;
  u8 pan;
  BOOL chorus;
  s32 speedChange;
};
std::vector<Cry> gCries;
// Gate for both wrappers. While it is false they pass straight through to the real functions; the
// fixture raises it at the end of SetUp and lowers it first in TearDown, so the recording stays
// within a case.
bool gHear = false;

extern "C" {
u32 __real__ZN3kav14VoskVoice_PlayEjjhiaiiPKNS_15VoskChatterInfoE(u32, u32, u8, BOOL, s8, s32, BOOL,
                                                                 const VoskChatterInfo *);
// The linker's wrap option sends calls for the mangled name here and leaves the real function
// under the __real_ name. The mangled part encodes the parameter types, so a change to the
// function's signature must be repeated in these names and in the linker option, or the calls no
// longer arrive here. The extern "C" block keeps the compiler from mangling the names a second
// time.
u32 __wrap__ZN3kav14VoskVoice_PlayEjjhiaiiPKNS_15VoskChatterInfoE(u32 species, u32 form, u8 pan, BOOL chorus,
                                                                 s8 volume, s32 speed, BOOL reverse,
                                                                 const VoskChatterInfo *info) {
  if (!gHear) return __real__ZN3kav14VoskVoice_PlayEjjhiaiiPKNS_15VoskChatterInfoE(species, form, pan, chorus, volume,
                                                                                  speed, reverse, info);
  // The speed change starts at 0, so a cry that gets no later adjustment reads as unchanged.
  gCries.push_back({species, pan, chorus, 0});
  // A made-up voice slot. The speed wrapper knows its own cry by this number, and the cry case
  // expects BtlvMcss_PlayCry to hand it back.
  return 7;
}
void __real__ZN3kav21VoskVoice_AdjustSpeedEji(u32, s32);
void __wrap__ZN3kav21VoskVoice_AdjustSpeedEji(u32 slot, s32 change) {
  if (!gHear) return __real__ZN3kav21VoskVoice_AdjustSpeedEji(slot, change);
  // The change belongs to the newest cry, since each play returns the same slot. Calls for another
  // slot, or before a cry was recorded, are dropped.
  if (slot == 7 && !gCries.empty()) gCries.back().speedChange = change;
}
}

// A player's view whose battle start has made the effect system; each case
// makes its own sprites for the style it needs.
class Sprites : public m2test::BattleClientCase {
 protected:
  // The view must be made before the effect system is asked for, as its start creates the instance
  // that Make relies on. Recording begins last, so a cry played while the view starts goes to the
  // real function and leaves no entry.
  void SetUp() override {
    BattleClientCase::SetUp();
    UseKitArchive("a/0/0/4");
    AddOwn(0, 1, m2test::KitStats{40, 20, 20, 20, 20, 20}, 40);
    m2test::ViewRig::UseScreens();
    client_ = MakeClient(0, CLIENT_KIND_PLAYER);
    view_.Make(work_.get(), client_);
    ASSERT_NE(BtlvEffect_GetInstance(), nullptr);
    gCries.clear();
    gHear = true;
  }
  // Runs even when SetUp stopped at its assertion, hence the check on mcss_. The sprites go before
  // the view because they were created with the effect system's task manager and heap, and before
  // the creatures they were made from.
  void TearDown() override {
    gHear = false;
    if (mcss_) BtlvMcss_Delete(mcss_);
    for (PartyVsk *c : creatures_) QJL_HeapFree(c);
    view_.Drop();
    BattleClientCase::TearDown();
  }
  // Sprites of this style, shadows on and flat, as the effect system makes
  // them; the effect system's style follows.
  BtlvMcss *Make(s32 style) {
    // A case may call this in a loop: the former set is deleted first, so sprite and slot pointers
    // taken from it are dead afterwards.
    if (mcss_) BtlvMcss_Delete(mcss_);
    BtlvEffect_GetInstance()->setup.battleStyle = style;
    mcss_ = BtlvMcss_Create(style, BtlvEffect_GetTCBManager(), BtlvEffect_GetInstance()->heap);
    BtlvMcss_SetShadows(mcss_, TRUE);
    BtlvMcss_SetFlatAll(mcss_);
    return mcss_;
  }
  // Makes a creature whose parameter 161, the maximum, is fixed at 40, so hp reads as a share of
  // 40: 15 is 37.5 percent and 3 is 7.5 percent. The fixture keeps the pointer and frees it in
  // TearDown; cases must not free it.
  PartyVsk *Creature(u32 hp = 40, u16 species = 1) {
    PartyVsk *c = VoskParty_NewVsk(species, 20, 1, 0, 0, 0);
    const u32 max = 40;
    VoskParty_SetParam(c, 161, &max);
    VoskParty_SetParam(c, 160, &hp);
    creatures_.push_back(c);
    return c;
  }
  // Looks through the slots themselves rather than asking the code under test. A slot counts only
  // while it holds a sprite, and an empty position gives null.
  MCSS *Sprite(u32 pos) const {
    for (const BtlvMcssSlot &s : mcss_->slots)
      if (s.sprite && s.viewPos == pos) return s.sprite;
    return nullptr;
  }
  // The slot can be written to although the method is const, since const does not reach through
  // the mcss_ pointer. The hiding case uses this to clear a state bit.
  BtlvMcssSlot *SlotOf(u32 pos) const {
    for (BtlvMcssSlot &s : mcss_->slots)
      if (s.sprite && s.viewPos == pos) return &s;
    return nullptr;
  }
  static VEC_Vec V(FX_fx32 x, FX_fx32 y, FX_fx32 z) { return {x, y, z}; }
  static bool Same(const VEC_Vec &a, const VEC_Vec &b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

  BattleClient *client_ = nullptr;
  m2test::ViewRig view_;
  BtlvMcss *mcss_ = nullptr;
  std::vector<PartyVsk *> creatures_;
};

TEST_F(Sprites, EachStyleStandsItsCreaturesAtItsOwnPlacesWithScalesAndShadows) {
  // The kit's places and non-flat scales (kit_battle_mcss.cpp).
  const struct {
    s32 style;
    u32 pos;
    VEC_Vec at;
    FX_fx32 tableScale;
  } cases[] = {
      {0, 0, V(-8192, 0, 8192), 4505},      {0, 1, V(12288, 0, -32768), 4300},
      {1, 2, V(-12288, 0, 24576), 4400},    {1, 3, V(16384, 0, -32768), 4200},
      {1, 4, V(-4096, 0, 28672), 4410},     {1, 5, V(8192, 0, -36864), 4210},
      {2, 2, V(-16384, 0, 20480), 4500},    {2, 5, V(12288, 0, -32768), 4110},
      {2, 6, V(-24576, 0, 16384), 4520},    {2, 7, V(28672, 0, -24576), 4120},
      {3, 2, V(-20480, 1024, 20480), 4600}, {3, 3, V(24576, 1024, -28672), 4150},
      {3, 7, V(32768, 1024, -24576), 4170},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << c.style << " position " << c.pos);
    BtlvMcss *m = Make(c.style);
    // Scales are fixed point with 4096 as one, so the even positions are doubled and the odd ones
    // halved. Different factors show up a mix-up of the sides.
    BtlvMcss_SetSideScale(m, 8192, 2048);
    BtlvMcss_AddVoskel(m, Creature(), c.pos);
    MCSS *s = Sprite(c.pos);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(Same(s->position, c.at));
    VEC_Vec asked;
    BtlvMcss_GetDefaultPos(m, &asked, c.pos);
    EXPECT_TRUE(Same(asked, c.at));
    BtlvMcss_GetDefaultPosForStyle(&asked, c.pos, c.style);
    EXPECT_TRUE(Same(asked, c.at)) << "the explicit style chooses alike";
    // Flat: the back twice as large, times the side's scale; the shadow the table's.
    const FX_fx32 flat = (c.pos & 1) ? 0x10000 * 2048 / 4096 : 0x20000 * 8192 / 4096;
    // An even position gives 0x20000 * 2 = 0x40000 and an odd one 0x10000 / 2 = 0x8000. The depth
    // scale stays at 4096, untouched by either factor.
    EXPECT_TRUE(Same(s->scale, V(flat, flat, 4096)));
    EXPECT_TRUE(Same(s->shadowScale, V(c.tableScale, c.tableScale, 4096)));
    // The default scale is the table's alone; the side's factor is applied only when the sprite's
    // scale is set.
    EXPECT_EQ(BtlvMcss_GetDefaultScale(m, c.pos, FALSE), c.tableScale);
    // Species 1's back has a shadow entry; its front's entry hides it.
    EXPECT_FALSE(s->flags & MCSS_NO_SHADOW);
    // There are two separate ways to have no visible shadow. The front keeps MCSS_NO_SHADOW clear
    // but has zero shadow alpha, while the back gets the offset and turn from its table entry.
    if (c.pos & 1) {
      EXPECT_EQ(s->flags & MCSS_SHADOW_ALPHA_MASK, 0u);
    } else {
      EXPECT_TRUE(Same(s->shadowOffset, V(-512, 0, -1024)));
      EXPECT_EQ(s->shadowRotZ, 0x1000);
    }
  }
  // Trainers at 8-13, and the same rule for every style.
  VEC_Vec at;
  // The set left from the last row is of style 3.
  BtlvMcss_GetDefaultPos(mcss_, &at, 9);
  EXPECT_TRUE(Same(at, V(36864, 0, -45056)));
  EXPECT_EQ(BtlvMcss_GetDefaultScale(mcss_, 9, TRUE), 0x10000);
  // Position 8 is even, so a creature there by the side rule would get 0x20000.
  EXPECT_EQ(BtlvMcss_GetDefaultScale(mcss_, 8, TRUE), 0x10000) << "a trainer is never drawn twice as large";
}

TEST_F(Sprites, WithoutAShadowEntryTheShadowSitsBehindAndTurned) {
  u32 size = 0;
  void *table = PORT_AssetTestFind("KXCO", "btlv_mcss_SPECIES_SHADOWS", &size);
  ASSERT_NE(table, nullptr);
  // An all-zero row counts as no entry. The table is cleared in place before the sprites are
  // added, so that species 1 takes the fallback on both sides.
  std::memset(table, 0, size);
  BtlvMcss *m = Make(0);
  for (u32 pos : {0u, 1u}) {
    BtlvMcss_AddVoskel(m, Creature(), pos);
    MCSS *s = Sprite(pos);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(Same(s->shadowOffset, V(-1024, 0, -1536))) << pos;
    EXPECT_EQ(s->shadowRotZ, 0xF800);
    EXPECT_NE(s->flags & MCSS_SHADOW_ALPHA_MASK, 0u) << "shown";
  }
  // Shadows off: later sprites have none, whatever is asked.
  BtlvMcss_SetShadows(m, FALSE);
  // Whether a sprite may have a shadow is settled when it is added. This one stays without, even
  // when asked to show it below.
  BtlvMcss_AddVoskel(m, Creature(), 2);
  EXPECT_TRUE(Sprite(2)->flags & MCSS_NO_SHADOW);
  BtlvMcss_SetShadowVanish(m, 2, FALSE);
  EXPECT_TRUE(Sprite(2)->flags & MCSS_NO_SHADOW);
  BtlvMcss_SetShadowVanish(m, 0, TRUE);
  EXPECT_TRUE(Sprite(0)->flags & MCSS_NO_SHADOW);
  // The set's shadows are still off here, yet the shadow returns: the sprite goes by the setting
  // it was added under, not the present one.
  BtlvMcss_SetShadowVanish(m, 0, FALSE);
  EXPECT_FALSE(Sprite(0)->flags & MCSS_NO_SHADOW) << "added while shadows were on";
}

TEST_F(Sprites, SlotsAreFoundByPositionAndFreedOnRemoval) {
  BtlvMcss *m = Make(1);
  // One creature serves for all the sprites here, as slots are told apart by view position and not
  // by creature.
  PartyVsk *c = Creature();
  BtlvMcss_AddVoskel(m, c, 2);
  BtlvMcss_AddVoskel(m, c, 3);
  BtlvMcss_Remove(m, 2);
  EXPECT_FALSE(BtlvMcss_Exists(m, 2));
  // Position 2 had the first slot and position 3 the second. With the first freed, the new sprite
  // must go there and not to the end.
  BtlvMcss_AddVoskel(m, c, 5);
  ASSERT_NE(m->slots[0].sprite, nullptr) << "the first free slot";
  EXPECT_EQ(m->slots[0].viewPos, 5u);
  EXPECT_TRUE(BtlvMcss_Exists(m, 5));
  EXPECT_TRUE(BtlvMcss_Exists(m, 3));
  BtlvMcss_Remove(m, 4);  // nothing there
  // Positions end at 13, so 14 must be refused without taking a slot.
  BtlvMcss_AddVoskel(m, c, 14);
  EXPECT_FALSE(BtlvMcss_Exists(m, 14));
  // What the slot keeps of the creature, and queries of an empty position.
  EXPECT_EQ(BtlvMcss_GetWeight(m, 3), QVL_PersonalGetParamSingle(1, 0, 38));
  // A position out of range is answered like an empty one, with zero.
  EXPECT_EQ(BtlvMcss_GetFlags(m, 255), 0u);
  EXPECT_EQ(BtlvMcss_GetBall(m, 4), 0u);
  EXPECT_FALSE(BtlvMcss_IsBusy(m, 4));
  EXPECT_EQ(BtlvMcss_GetStopCellFlags(m, 3), 0x21) << "the picture's extra data";
  // A full table takes no fifteenth sprite (any position 0-13 may hold one).
  for (u32 pos = 6; pos <= 13; pos++) BtlvMcss_AddVoskel(m, c, pos);
  // Positions 5 and 3 are already filled, the loop above adds eight to make ten, and 0, 1, 2 and 4
  // make fourteen. The second 0 then finds no free slot.
  for (u32 pos : {0u, 1u, 2u, 4u, 0u}) BtlvMcss_AddVoskel(m, c, pos);
  u32 used = 0;
  for (const BtlvMcssSlot &s : m->slots) used += s.sprite != nullptr;
  EXPECT_EQ(used, 14u);
}

// HIDE_REMEMBER notes whether the sprite was already hidden, and SHOW_REMEMBERED leaves it hidden
// once if so. That uses up the note: in the row with two shows, the first keeps the sprite hidden
// and the second shows it. An unknown mode such as 7 changes nothing.
TEST_F(Sprites, HideModesRememberAnEarlierHiding) {
  const struct {
    bool hiddenBefore;
    std::vector<u32> modes;
    bool hiddenAfter;
  } cases[] = {
      {false, {BTLV_MCSS_HIDE}, true},
      {true, {BTLV_MCSS_SHOW}, false},
      {false, {BTLV_MCSS_TOGGLE}, true},
      {true, {BTLV_MCSS_TOGGLE}, false},
      {true, {BTLV_MCSS_HIDE_REMEMBER, BTLV_MCSS_SHOW_REMEMBERED}, true},
      {false, {BTLV_MCSS_HIDE_REMEMBER, BTLV_MCSS_SHOW_REMEMBERED}, false},
      {true, {BTLV_MCSS_HIDE_REMEMBER, BTLV_MCSS_SHOW_REMEMBERED, BTLV_MCSS_SHOW_REMEMBERED}, false},
      {false, {7}, false},
  };
  BtlvMcss *m = Make(0);
  BtlvMcss_AddVoskel(m, Creature(), 1);
  for (const auto &c : cases) {
    // One sprite serves all rows, so a note left by an earlier row, such as the one with a toggle
    // or a lone hide, must not decide this one.
    SlotOf(1)->state &= (u16)~BTLV_MCSS_STATE_WAS_HIDDEN;
    BtlvMcss_SetVanish(m, 1, c.hiddenBefore ? BTLV_MCSS_HIDE : BTLV_MCSS_SHOW);
    for (u32 mode : c.modes) BtlvMcss_SetVanish(m, 1, mode);
    EXPECT_EQ(BtlvMcss_GetVanish(m, 1), c.hiddenAfter ? 1u : 0u) << c.modes.size() << " modes, first " << c.modes[0];
  }
  // Saved states come back.
  BtlvMcss_AddVoskel(m, Creature(), 0);
  BtlvMcss_SetVanish(m, 0, BTLV_MCSS_HIDE);
  BtlvMcss_SetVanish(m, 1, BTLV_MCSS_SHOW);
  BtlvMcss_SaveVanish(m);
  // Both sprites are turned the other way from what was saved, so the restore has to change each
  // of them, one to hidden and one to shown.
  BtlvMcss_SetVanish(m, 0, BTLV_MCSS_SHOW);
  BtlvMcss_SetVanish(m, 1, BTLV_MCSS_HIDE);
  BtlvMcss_RestoreVanish(m);
  EXPECT_EQ(BtlvMcss_GetVanish(m, 0), 1u);
  EXPECT_EQ(BtlvMcss_GetVanish(m, 1), 0u);
}

// Mirroring depends on style and position together and not on the side alone: position 3 is
// mirrored in style 1 but not in styles 2 and 3, and position 5 is mirrored in style 2 but not in
// style 1.
TEST_F(Sprites, MirroringFollowsTheStyle) {
  const struct {
    s32 style;
    u32 pos;
    bool mirrored;
  } cases[] = {{0, 0, false}, {0, 1, false}, {1, 2, false}, {1, 3, true},  {1, 4, true},  {1, 5, false},
               {2, 2, true},  {2, 3, false}, {2, 5, true},  {2, 6, true},  {2, 7, false}, {3, 3, false}};
  for (const auto &c : cases) {
    BtlvMcss *m = Make(c.style);
    BtlvMcss_AddVoskel(m, Creature(), c.pos);
    ASSERT_NE(Sprite(c.pos), nullptr);
    EXPECT_EQ((Sprite(c.pos)->flags & MCSS_REVERSE) != 0, c.mirrored) << c.style << "/" << c.pos;
    // The flag is compared with 1 and not taken as true or false, so 2 clears the mirroring of the
    // rows that started with it.
    BtlvMcss_SetReverse(m, c.pos, 2);
    EXPECT_FALSE(Sprite(c.pos)->flags & MCSS_REVERSE) << "any flag but 1 unmirrors";
  }
}

TEST_F(Sprites, FlatDrawingSwitchesScalesOneByOneOrAll) {
  BtlvMcss *m = Make(1);
  BtlvMcss_AddVoskel(m, Creature(), 2);
  BtlvMcss_AddTrainer(m, 0, 8);
  // Halves the even side and leaves the odd side at one. All creatures in this case stand at even
  // positions.
  BtlvMcss_SetSideScale(m, 2048, 4096);
  // Leaving flat drawing also sets the scale anew, from the table: 4400 * 2048 / 4096 = 2200.
  BtlvMcss_ClearFlat(m, 2);
  EXPECT_EQ(Sprite(2)->scale.x, 4400 / 2) << "the table's scale times the side's";
  EXPECT_FALSE(Sprite(2)->flags & MCSS_ORTHO_OK);
  BtlvMcss_SetFlat(m, 2);
  EXPECT_EQ(Sprite(2)->scale.x, 0x20000 / 2);
  // Besides every sprite's scale this clears the sprite system's own flag and flatAll. Sprites
  // added later follow flatAll, as position 4 does below with 4410 / 2 = 2205.
  BtlvMcss_ClearFlatAll(m);
  EXPECT_FALSE(m->sys->flags & MCSSSYS_ORTHO);
  EXPECT_EQ(m->flatAll, 0);
  EXPECT_EQ(Sprite(2)->scale.x, 4400 / 2);
  BtlvMcss_AddVoskel(m, Creature(), 4);
  EXPECT_EQ(Sprite(4)->scale.x, 4410 / 2) << "added after: not flat";
  BtlvMcss_SetFlatAll(m);
  EXPECT_TRUE(m->sys->flags & MCSSSYS_ORTHO);
  EXPECT_EQ(Sprite(4)->scale.x, 0x20000 / 2);
}

TEST_F(Sprites, SwapsAndResetsPutSpritesAtTheirPlaces) {
  BtlvMcss *m = Make(1);
  BtlvMcss_AddVoskel(m, Creature(), 2);
  BtlvMcss_AddVoskel(m, Creature(15), 4);
  // The pointers are kept to show that a swap moves the same sprites between positions and does
  // not build new ones.
  MCSS *was2 = Sprite(2), *was4 = Sprite(4);
  // A displaced sprite goes home hidden; one at home stays as it is.
  BtlvMcss_ResetPosition(m, 4);
  EXPECT_EQ(BtlvMcss_GetVanish(m, 4), 0u);
  // Puts the sprite off its place, which is what makes the reset below hide it; position 4 was at
  // home and stayed visible.
  BtlvMcss_SetPosition(m, 2, 1, 2, 3);
  BtlvMcss_ResetPosition(m, 2);
  EXPECT_EQ(BtlvMcss_GetVanish(m, 2), 1u);
  EXPECT_TRUE(Same(was2->position, V(-12288, 0, 24576)));
  // Each sprite takes the place that belongs to its new position, so the coordinates are exchanged
  // as well as the positions.
  BtlvMcss_SwapPositions(m, 2, 4);
  EXPECT_EQ(Sprite(4), was2);
  EXPECT_EQ(Sprite(2), was4);
  EXPECT_TRUE(Same(was2->position, V(-4096, 0, 28672)));
  EXPECT_TRUE(Same(was4->position, V(-12288, 0, 24576)));
  EXPECT_EQ(BtlvMcss_GetVanish(m, 4), 0u) << "a swap shows what a reset hid";
  // A swap with an empty position moves the one sprite.
  BtlvMcss_SwapPositions(m, 4, 3);
  EXPECT_EQ(Sprite(3), was2);
  EXPECT_FALSE(BtlvMcss_Exists(m, 4));
  // The lower screen hears of a changed look once.
  BtlvMcss_ChangeVoskel(m, 2, Creature());
  // Asking clears the mark, so the order of these two checks matters.
  EXPECT_TRUE(BtlvMcss_CheckChanged(m, 2));
  EXPECT_FALSE(BtlvMcss_CheckChanged(m, 2));
}

TEST_F(Sprites, SubstituteAndTransformedLooksLoadTheirMembers) {
  BtlvMcss *m = Make(0);
  BtlvMcss_AddVoskel(m, Creature(), 0);
  BtlvMcss_AddVoskel(m, Creature(), 1);
  // Copied by value, so that the later comparisons would notice if the substitute overwrote the
  // slot's own record.
  const MCSSLoadInfo own = SlotOf(0)->loadInfo;
  EXPECT_EQ(own.charFile, 29u + 2) << "the back for the player's side";
  EXPECT_EQ(SlotOf(1)->loadInfo.charFile, 20u + 2);
  // The substitute is loaded into the sprite only; the slot keeps the creature's members, which is
  // how it finds its way back. The last argument decides whether the substitute flag is set along
  // with the image flag, as the call for position 1 shows.
  BtlvMcss_SetSubstitute(m, 0, TRUE, TRUE);
  EXPECT_EQ(Sprite(0)->loadInfo.charFile, 15026u);
  EXPECT_EQ(Sprite(0)->loadInfo.paletteFile, 15032u);
  EXPECT_EQ(Sprite(0)->loadInfo.quadFile, 15031);
  // The rare flag comes from the creature and has no part in this, so it is masked out.
  EXPECT_EQ(BtlvMcss_GetFlags(m, 0) & ~BTLV_MCSS_FLAG_RARE, BTLV_MCSS_FLAG_SUBSTITUTE | BTLV_MCSS_FLAG_SUBSTITUTE_IMAGE);
  EXPECT_EQ(SlotOf(0)->loadInfo.charFile, own.charFile) << "the slot keeps its own";
  BtlvMcss_SetSubstitute(m, 1, TRUE, FALSE);
  EXPECT_EQ(Sprite(1)->loadInfo.charFile, 15020u);
  EXPECT_EQ(BtlvMcss_GetFlags(m, 1) & ~BTLV_MCSS_FLAG_RARE, BTLV_MCSS_FLAG_SUBSTITUTE_IMAGE);
  BtlvMcss_SetSubstitute(m, 0, FALSE, TRUE);
  EXPECT_EQ(Sprite(0)->loadInfo.charFile, own.charFile);
  EXPECT_EQ(BtlvMcss_GetFlags(m, 0) & ~BTLV_MCSS_FLAG_RARE, 0u);
  // The front's other view is its back, nine members on.
  BtlvMcss_SetSubstitute(m, 1, FALSE, FALSE);
  // Position 0 takes the look of position 1, seen from its own side. The front's character file 22
  // becomes 31 and the quad file 28 becomes 37, while the palette file is shared by both views and
  // stays.
  BtlvMcss_Transform(m, 1, 0);
  EXPECT_EQ(SlotOf(0)->loadInfo.charFile, 20u + 2 + 9);
  EXPECT_EQ(SlotOf(0)->loadInfo.paletteFile, SlotOf(1)->loadInfo.paletteFile);
  EXPECT_EQ(SlotOf(0)->loadInfo.quadFile, 20 + 8 + 9);
  BtlvMcss_Transform(m, 0, 5);  // no target: nothing
  EXPECT_FALSE(BtlvMcss_Exists(m, 5));
}

// The pitch value 0x80000000 asks for a pitch chosen by the gauge; any other value, 0 included, is
// used as given. At 15 of 40 the chosen change is -2560, but at 3 of 40 it is 0, so the lowest
// gauge does not drop. With 300 given, the same 15 of 40 yields 300.
TEST_F(Sprites, CriesPanByPlaceAndDropForAYellowGauge) {
  const struct {
    s32 style;
    u32 pos, hp;
    s32 pitch;
    s32 option1;
    u8 pan;
    s32 speedChange;
    BOOL chorus;
  } cases[] = {
      {0, 0, 40, (s32)0x80000000, 0, (u8)-64, 0, FALSE},
      {0, 1, 15, (s32)0x80000000, 0, 64, -2560, FALSE},
      {0, 1, 15, 300, 0, 64, 300, FALSE},
      {1, 5, 40, (s32)0x80000000, 1, 48, 0, TRUE},
      {2, 6, 3, (s32)0x80000000, 0, (u8)-120, 0, FALSE},
      {3, 7, 40, 0, 0, 110, 0, FALSE},
  };
  for (const auto &c : cases) {
    BtlvMcss *m = Make(c.style);
    BtlvMcss_AddVoskel(m, Creature(c.hp), c.pos);
    // Only what BtlvMcss_PlayCry itself causes should be counted, so the list is emptied after the
    // sprite is added.
    gCries.clear();
    EXPECT_EQ(BtlvMcss_PlayCry(m, c.pos, c.pitch, 0, c.option1, 0, 0), 7u);
    ASSERT_EQ(gCries.size(), 1u);
    EXPECT_EQ(gCries[0].species, 1u);
    // Pan is signed but carried in an unsigned byte: -64 arrives as 192 and -120 as 136. Even
    // positions lie on the negative side, odd ones on the positive.
    EXPECT_EQ(gCries[0].pan, c.pan) << c.style << "/" << c.pos;
    EXPECT_EQ(gCries[0].speedChange, c.speedChange) << c.style << "/" << c.pos;
    EXPECT_EQ(gCries[0].chorus, c.chorus);
  }
  gCries.clear();
  // The last row's set holds a sprite at position 7 alone, so position 2 is empty.
  EXPECT_EQ(BtlvMcss_PlayCry(mcss_, 2, 0, 0, 0, 0, 0), 0u) << "no sprite, no cry";
  EXPECT_TRUE(gCries.empty());
}

TEST_F(Sprites, TheBattleViewShowsTheCreatureItStartsWith) {
  // The view's start (through the view core) adds the player's creature.
  BtlvMcss *own = BtlvEffect_GetMcss();
  ASSERT_NE(own, nullptr);
  for (int i = 0; i < 5; i++) view_.Frame();
  bool any = false;
  // Any creature position will do, as the case does not depend on which one the view picks.
  for (u32 pos = 0; pos < BTLV_MCSS_CREATURES; pos++) any |= BtlvMcss_Exists(own, pos) != 0;
  EXPECT_TRUE(any);
  EXPECT_TRUE(own->sys->flags & MCSSSYS_ORTHO) << "the effect system makes everything flat";
  EXPECT_TRUE(own->styleFlags & BTLV_MCSS_STYLE_SHADOWS);
}

} // namespace btlv_mcss_test
