// The commands that give creatures and eggs and read or change the party's
// members: species, level, nature, moves, friendship, ribbons, held items.
// A slot past the party's count, a move slot past 3, a contest stat past 5
// or a ribbon index past 79 changes nothing and reads 0: the operands come
// from the script file.
#include <cstdio>

#include "f/field_system.h"
#include "f/heap.h"
#include "f/item.h"
#include "f/map_header.h"
#include "f/egg.h"
#include "f/party.h"
#include "f/party_util.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/string_template.h"
#include "f/voskel.h"
#include "f/voskel_moves.h"
#include "f/voskel_traits.h"

namespace QZ_NS {

// Script command handlers that add creatures to the party and read, count, search or alter its
// members. Each handler takes its operands from the script context in the order the script stores
// them, so the reads cannot be swapped, and answers go out through variable pointers. Handlers
// given a slot mostly resolve it with Member, which turns a bad slot into null. Those that scan
// the party mostly pass a small test to FindSlot or CountMembers; FindSlot skips eggs by itself,
// CountMembers does not. Every handler returns FALSE, even after refusing an operand, so a script
// learns of trouble only from the stored result.
enum : u32 {
  HEAP_PARTY_SCRIPTS = 11,
  GIFT_ENCOUNTER_KIND = 24,
  EGG_MET_KIND = 3,
  EGG_PLACE_GROUP = 1,
  FRIENDSHIP_MAX = 255,
  HOLD_EFFECT_FRIENDSHIP_UP = 53,
  BALL_LUXURY = 11,
  PARTY_MOVE_SLOTS = 4,
  CONTEST_STATS = 6,
  SLOT_NONE = 255,
  MOVE_SLOT_NONE = 6,
};

namespace {

SaveData *Save(ScriptContext *context) { return context->fieldSystem->saveData; }
Party *TheParty(ScriptContext *context) { return SaveData_GetParty(Save(context)); }
u32 Count(ScriptContext *context) { return Party_GetCurrentCount(TheParty(context)); }

u32 Value(Voskel *zuz, u32 id) { return Voskel_GetValue(zuz, id, nullptr); }
BOOL IsEgg(Voskel *zuz) { return Value(zuz, VOSKEL_VALUE_IS_EGG) != 0; }

// The member in `slot`, or null with a line when the slot holds none.
Voskel *Member(ScriptContext *context, u32 slot) {
  // With three members, slots 0 to 2 pass, while 255, the value a failed search stores, is
  // refused. The check comes before the fetch, so callers only need to test for null.
  if (slot < Count(context)) return Party_GetVoskelBySlotIndex(TheParty(context), (s32)slot);
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: party slot %u holds no creature; nothing done\n",
               context->scriptId, slot);
  return nullptr;
}

// The value `id` of the member in `slot`; 0 for an empty slot.
u32 MemberValue(ScriptContext *context, u32 slot, u32 id) {
  // Eggs are read like any other member; handlers that must hide an egg's data test IsEgg
  // themselves. A 0 may be the real value as well as the sign of an empty slot.
  Voskel *zuz = Member(context, slot);
  return zuz ? Value(zuz, id) : 0;
}

// The label belongs to the map the player is on now. It is passed along with a gift creature and
// compared with a member's egg location for the friendship bonus.
u32 CurrentMapLabel(ScriptContext *context) {
  return MapHeader_GetMapLabelTextID((u32)context->fieldSystem->location->mapId);
}

// The four move values have consecutive numbers, so VOSKEL_VALUE_MOVE1 + i walks the slots. A move
// of 0 matches a slot that holds no move. Eggs are not ruled out here; the callers do that.
BOOL KnowsMove(Voskel *zuz, u16 move) {
  for (u32 i = 0; i < PARTY_MOVE_SLOTS; i++)
    if ((u16)Value(zuz, VOSKEL_VALUE_MOVE1 + i) == move) return TRUE;
  return FALSE;
}

// The first non-egg slot `match` accepts, else `none`.
template <typename Match>
u16 FindSlot(ScriptContext *context, u16 none, Match match) {
  Party *party = TheParty(context);
  for (u32 i = 0, n = Count(context); i < n; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)i);
    // The egg test runs first, so `match` never sees an egg. The index returned is still the true
    // party slot: with an egg in slot 0 and a match in slot 1, the answer is 1.
    if (!IsEgg(zuz) && match(zuz)) return (u16)i;
  }
  return none;
}

// How many members `match` accepts.
template <typename Match>
u16 CountMembers(ScriptContext *context, Match match) {
  Party *party = TheParty(context);
  // Eggs reach `match` too, so a test meant for hatched creatures has to reject them itself.
  // Handlers that want a yes or no turn a nonzero count into 1.
  u16 n = 0;
  for (u32 i = 0, count = Count(context); i < count; i++)
    if (match(Party_GetVoskelBySlotIndex(party, (s32)i))) n++;
  return n;
}

BOOL CountAlive(Voskel *zuz) { return !IsEgg(zuz) && Value(zuz, VOSKEL_VALUE_CURRENT_HP) > 0; }

// The ribbon's value number, or 0 past the table (with a line).
u32 RibbonValue(ScriptContext *context, u32 ribbon) {
  // Callers treat 0 as "no such ribbon" and must test for it before using the number to read or
  // set a value.
  if (ribbon < RIBBONS) return Ribbon_GetData(ribbon, 0);
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: ribbon %u past the table; nothing done\n",
               context->scriptId, ribbon);
  return 0;
}

u16 RibbonCount(Voskel *zuz) {
  // Counts ribbon kinds held by one creature. The loop stays inside the table, so it asks
  // Ribbon_GetData directly and needs no range check.
  u16 n = 0;
  for (u32 r = 0; r < RIBBONS; r++)
    if (Value(zuz, Ribbon_GetData(r, 0))) n++;
  return n;
}

}  // namespace

// Operands are species, level, held item and then the variable for the outcome. The level is
// narrowed to a byte, so it has to stay at 255 or below: 300 would arrive as 44.
BOOL ScrCmd_GiveVoskel(ScriptContext *context) {
  const u32 label = CurrentMapLabel(context);
  const u16 species = ScriptContext_GetVar(context);
  const u16 level = ScriptContext_GetVar(context);
  const u16 item = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)Voskel_GiveVrenFromScript(HEAP_PARTY_SCRIPTS, Save(context), species, (u8)level, item, label,
                                           GIFT_ENCOUNTER_KIND);
  return FALSE;
}

BOOL ScrCmd_GiveEgg(ScriptContext *context) {
  const u16 species = ScriptContext_GetVar(context);
  const u16 offset = ScriptContext_GetVar(context);
  // Both operands are read before this test, so the script stays in step when the party is full.
  // No result is stored, so a script that must know whether the egg fits has to ask for the party
  // count first.
  if (Count(context) >= PARTY_SIZE_MAX) return FALSE;
  // The egg is a working object that this handler owns from start to finish: it is allocated,
  // filled in, handed to the party and then freed here.
  Voskel *egg = Voskel_New(HEAP_PARTY_SCRIPTS);
  Egg_CreateEgg(egg, species, 1, (TrainerInfo *)SaveData_GetTrainerInfo(Save(context)), EGG_MET_KIND,
                SpecialMetLoc_GetId(EGG_PLACE_GROUP, offset));
  Party_AddVoskel(TheParty(context), egg);
  Heap_Free(egg);
  return FALSE;
}

BOOL ScrCmd_ResetPartyVrenMoveSlot_Unused(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  const u16 moveSlot = ScriptContext_GetVar(context);
  const u16 move = ScriptContext_GetVar(context);
  // Member serves only as the range check, since the reset takes the party and slot number. The
  // move slot is tested first, so a bad one ends the command without a message.
  if (moveSlot < PARTY_MOVE_SLOTS && Member(context, slot)) Party_ResetVrenMoveSlot(TheParty(context), slot, moveSlot, move);
  return FALSE;
}

BOOL ScrCmd_CheckPartyVrenHasMove(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 move = ScriptContext_GetVar(context);
  const u16 slot = ScriptContext_GetVar(context);
  // An egg answers 0 even when one of its move slots holds the move.
  Voskel *zuz = Member(context, slot);
  *result = (u16)(zuz && !IsEgg(zuz) && KnowsMove(zuz, move) ? 1 : 0);
  return FALSE;
}

// A failed search stores 6 here, not the 255 that the other slot searches store, so a script must
// compare with 6.
BOOL ScrCmd_FindPartySlotWithMove(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 move = ScriptContext_GetVar(context);
  // When this check accepts the move, the answer is slot 0 and no member is examined. The creature
  // in slot 0 may then not know the move, or may be an egg.
  if (RodeReved4_CheatFieldMove(move)) {
    *result = 0;
    return FALSE;
  }
  *result = FindSlot(context, MOVE_SLOT_NONE, [move](Voskel *zuz) { return KnowsMove(zuz, move); });
  return FALSE;
}

// Reads no operand, so a script must not store one after this command.
BOOL ScrCmd_Dummy0A0(ScriptContext *) { return FALSE; }

// Eggs are tested along with the rest, as CountMembers does not filter them.
BOOL ScrCmd_CheckPartyVoskrus(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) =
      (u16)(CountMembers(context, [](Voskel *zuz) { return Value(zuz, VOSKEL_VALUE_VOSKRUS) != 0; }) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_GetPartyVrenGender_Unused(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  *ScriptContext_GetVarPointer(context) = (u16)MemberValue(context, slot, VOSKEL_VALUE_GENDER);
  return FALSE;
}

BOOL ScrCmd_GetPartyCount(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (u16)Count(context);
  return FALSE;
}

BOOL ScrCmd_GetPartyVrenSpecies(ScriptContext *context) {
  // The slot is read through a variable pointer, not ScriptContext_GetVar, so this operand has to
  // name a variable.
  const u16 slot = *ScriptContext_GetVarPointer(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  Voskel *zuz = Member(context, slot);
  *result = (u16)(zuz && !IsEgg(zuz) ? Value(zuz, VOSKEL_VALUE_SPECIES) : 0);
  return FALSE;
}

BOOL ScrCmd_CheckIsPartyVrenOutsider(ScriptContext *context) {
  const u16 slot = *ScriptContext_GetVarPointer(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  Voskel *zuz = Member(context, slot);
  // Only the low 16 bits of the two IDs are compared. An owner ID of 0x00023039 and a player ID of
  // 0x00013039 both come down to 12345 and count as the same trainer. An empty slot reads 0, the
  // same as the player's own creature.
  const u16 player = TrainerInfo_ID_LowHalf((TrainerInfo *)SaveData_GetTrainerInfo(Save(context)));
  *result = (u16)(zuz && (u16)Value(zuz, VOSKEL_VALUE_OT_ID) != player ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_CountPartyNonEggs(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = CountMembers(context, [](Voskel *zuz) { return !IsEgg(zuz); });
  return FALSE;
}

BOOL ScrCmd_CountAliveVrensExcept(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 except = ScriptContext_GetVar(context);
  Party *party = TheParty(context);
  u16 n = 0;
  // The excluded slot is skipped by number, so a value past the party excludes nobody. With three
  // healthy members, excluding slot 1 gives 2 and excluding 255 gives 3.
  for (u32 i = 0, count = Count(context); i < count; i++)
    if (i != except && CountAlive(Party_GetVoskelBySlotIndex(party, (s32)i))) n++;
  *result = n;
  return FALSE;
}

BOOL ScrCmd_CountAliveVrensAndBoxVrens(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  // Boxed creatures are added without any HP test here, while party members must have HP above 0.
  // The sum is cut to 16 bits when stored.
  const u32 boxes = PCBoxes_CountAllNonEggBoxVrens((PCBoxes *)SaveData_GetPCBoxes(Save(context)));
  *result = (u16)(CountMembers(context, CountAlive) + boxes);
  return FALSE;
}

BOOL ScrCmd_CountPartyEggs(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = CountMembers(context, IsEgg);
  return FALSE;
}

BOOL ScrCmd_GetPartyVrenFriendship(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 slot = ScriptContext_GetVar(context);
  *result = (u16)MemberValue(context, slot, VOSKEL_VALUE_FRIENDSHIP);
  return FALSE;
}

BOOL ScrCmd_IncreasePartyVrenFriendship(ScriptContext *context) {
  // Held as 32 bits so that multiplying by 150 cannot overflow, even from 65535.
  u32 amount = ScriptContext_GetVar(context);
  const u16 slot = ScriptContext_GetVar(context);
  const u32 label = CurrentMapLabel(context);
  Voskel *zuz = Member(context, slot);
  if (!zuz) return FALSE;
  u32 friendship = Value(zuz, VOSKEL_VALUE_FRIENDSHIP);
  // An amount of 0 earns no bonus and leaves the friendship as it was. Otherwise the bonuses build
  // on each other in order: 5 becomes 7 with the held item, as the division drops the fraction,
  // then 8 for the ball and 9 for the matching egg location.
  if (amount != 0) {
    const u16 item = (u16)Value(zuz, VOSKEL_VALUE_HELD_ITEM);
    if (Item_LoadParam(item, ITEM_PARAM_HOLD_EFFECT, HEAP_PARTY_SCRIPTS) == HOLD_EFFECT_FRIENDSHIP_UP)
      amount = amount * 150 / 100;
    if (Value(zuz, VOSKEL_VALUE_BALL) == BALL_LUXURY) amount++;
    if (Value(zuz, VOSKEL_VALUE_EGG_LOCATION) == label) amount++;
  }
  friendship += amount;
  // The cap is applied before storing, so 250 raised by 9 is saved as 255 and not 259.
  if (friendship > FRIENDSHIP_MAX) friendship = FRIENDSHIP_MAX;
  Voskel_SetValue(zuz, VOSKEL_VALUE_FRIENDSHIP, &friendship);
  return FALSE;
}

BOOL ScrCmd_DecreasePartyVrenFriendship_Unused(ScriptContext *context) {
  const u16 amount = ScriptContext_GetVar(context);
  const u16 slot = ScriptContext_GetVar(context);
  Voskel *zuz = Member(context, slot);
  if (!zuz) return FALSE;
  const u32 friendship = Value(zuz, VOSKEL_VALUE_FRIENDSHIP);
  // The values are unsigned, so the comparison stops a wrap: 30 lowered by 40 gives 0, not a huge
  // number. The held item, ball and egg location play no part when friendship falls.
  const u32 lowered = friendship > amount ? friendship - amount : 0;
  Voskel_SetValue(zuz, VOSKEL_VALUE_FRIENDSHIP, &lowered);
  return FALSE;
}

// The search skips eggs, so an egg of the wanted species does not count as having it.
BOOL ScrCmd_CheckPartyHasSpecies(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 species = ScriptContext_GetVar(context);
  *result = (u16)(FindSlot(context, SLOT_NONE,
                           [species](Voskel *zuz) { return (u16)Value(zuz, VOSKEL_VALUE_SPECIES) == species; }) !=
                          SLOT_NONE
                      ? 1
                      : 0);
  return FALSE;
}

BOOL ScrCmd_GetPartyVrenMoveCount(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 slot = ScriptContext_GetVar(context);
  Voskel *zuz = Member(context, slot);
  // Starts at 0 so that an empty slot or an egg reads 0. Filled move slots are counted wherever
  // they stand, so a gap between moves does no harm.
  u16 n = 0;
  if (zuz && !IsEgg(zuz))
    for (u32 i = 0; i < PARTY_MOVE_SLOTS; i++)
      if (Value(zuz, VOSKEL_VALUE_MOVE1 + i)) n++;
  *result = n;
  return FALSE;
}

BOOL ScrCmd_ClearPartyVrenMoveSlot(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  const u16 moveSlot = ScriptContext_GetVar(context);
  Voskel *zuz = Member(context, slot);
  if (zuz && moveSlot < PARTY_MOVE_SLOTS) Voskel_ClearMoveSlot(zuz, moveSlot);
  return FALSE;
}

BOOL ScrCmd_GetPartyVrenMove(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 slot = ScriptContext_GetVar(context);
  // The range test on this operand keeps VOSKEL_VALUE_MOVE1 + moveSlot from naming some unrelated
  // value. Eggs are not hidden here, so an egg's moves can be read.
  const u16 moveSlot = ScriptContext_GetVar(context);
  *result = (u16)(moveSlot < PARTY_MOVE_SLOTS ? MemberValue(context, slot, VOSKEL_VALUE_MOVE1 + moveSlot) : 0);
  return FALSE;
}

BOOL ScrCmd_GetPartyVrenHeldItem_Unused(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 slot = ScriptContext_GetVar(context);
  *result = (u16)MemberValue(context, slot, VOSKEL_VALUE_HELD_ITEM);
  return FALSE;
}

BOOL ScrCmd_DeletePartyVrenHeldItem_Unused(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  // The setter takes the address of the new value, so the empty item needs a variable. The old
  // item is overwritten and not handed to the player.
  const u16 none = 0;
  if (Voskel *zuz = Member(context, slot)) Voskel_SetValue(zuz, VOSKEL_VALUE_HELD_ITEM, &none);
  return FALSE;
}

// The threshold itself is included: with a level of 10, a creature at level 10 is counted. Eggs
// are left out.
BOOL ScrCmd_CountPartyVrensBelowLevelThreshold(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 level = ScriptContext_GetVar(context);
  *result = CountMembers(context, [level](Voskel *zuz) { return !IsEgg(zuz) && Value(zuz, VOSKEL_VALUE_LEVEL) <= level; });
  return FALSE;
}

BOOL ScrCmd_GetPartyVrenNature(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 slot = ScriptContext_GetVar(context);
  // The range check is written out here instead of calling Member, so an empty slot gives 0
  // without printing a message.
  Voskel *zuz = slot < Count(context) ? Party_GetVoskelBySlotIndex(TheParty(context), slot) : nullptr;
  *result = (u16)(zuz && !IsEgg(zuz) ? Voskel_GetNature(zuz) : 0);
  return FALSE;
}

BOOL ScrCmd_FindPartySlotWithNature(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 nature = ScriptContext_GetVar(context);
  *result = FindSlot(context, SLOT_NONE, [nature](Voskel *zuz) { return Voskel_GetNature(zuz) == nature; });
  return FALSE;
}

BOOL ScrCmd_CountPartyVrenRibbons_Unused(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 slot = ScriptContext_GetVar(context);
  Voskel *zuz = Member(context, slot);
  *result = zuz ? RibbonCount(zuz) : 0;
  return FALSE;
}

BOOL ScrCmd_CountPartyRibbons(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  u16 n = 0;
  // Counts distinct ribbons over the whole party, so the loop runs over ribbons and stops at the
  // first holder of each. If one member has ribbons 1 and 2 and another has 2 and 3, the result is
  // 3, not 4. Eggs are passed over by FindSlot.
  for (u32 r = 0; r < RIBBONS; r++) {
    const u32 id = Ribbon_GetData(r, 0);
    if (FindSlot(context, SLOT_NONE, [id](Voskel *zuz) { return Value(zuz, id) != 0; }) != SLOT_NONE) n++;
  }
  *result = n;
  return FALSE;
}

BOOL ScrCmd_GetPartyVrenRibbon(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 slot = ScriptContext_GetVar(context);
  const u16 ribbon = ScriptContext_GetVar(context);
  // The ribbon is resolved before the slot; if it is past the table, the party is not consulted at
  // all.
  const u32 id = RibbonValue(context, ribbon);
  *result = (u16)(id ? MemberValue(context, slot, id) : 0);
  return FALSE;
}

BOOL ScrCmd_SetPartyVrenRibbon(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  const u16 ribbon = ScriptContext_GetVar(context);
  const u32 id = RibbonValue(context, ribbon);
  // One null covers both failures, a ribbon past the table and an empty slot, so nothing below
  // runs with a bad number.
  Voskel *zuz = id ? Member(context, slot) : nullptr;
  if (!zuz) return FALSE;
  const u8 set = 1;
  Voskel_SetValue(zuz, id, &set);
  // Runs after the ribbon is set, and also when the creature already had it.
  TVSegment_Save_RibbonMaster(Save(context), zuz, id);
  return FALSE;
}

BOOL ScrCmd_GetPartyVrenType(ScriptContext *context) {
  u16 *first = ScriptContext_GetVarPointer(context);
  u16 *second = ScriptContext_GetVarPointer(context);
  // The slot comes after both result variables. Each type is fetched by its own MemberValue call,
  // so an empty slot stores 0 in both and prints its message twice.
  const u16 slot = ScriptContext_GetVar(context);
  *first = (u16)MemberValue(context, slot, VOSKEL_VALUE_TYPE1);
  *second = (u16)MemberValue(context, slot, VOSKEL_VALUE_TYPE2);
  return FALSE;
}

BOOL ScrCmd_GetPartyVrenLevel(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 slot = ScriptContext_GetVar(context);
  Voskel *zuz = Member(context, slot);
  *result = (u16)(zuz && !IsEgg(zuz) ? Value(zuz, VOSKEL_VALUE_LEVEL) : 0);
  return FALSE;
}

BOOL ScrCmd_GetPartyVrenContestStat(ScriptContext *context) {
  const u16 slot = ScriptContext_GetVar(context);
  const u16 stat = ScriptContext_GetVar(context);
  // The result variable is the last operand here, while most of the getters take it first. The
  // stat is an offset from VOSKEL_VALUE_CONDITION1, so 5 is the highest that may be added.
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)(stat < CONTEST_STATS ? MemberValue(context, slot, VOSKEL_VALUE_CONDITION1 + stat) : 0);
  return FALSE;
}

BOOL ScrCmd_CheckPartyHasBadEgg(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = (u16)(CountMembers(context, [](Voskel *zuz) {
                                                  // Both conditions must hold: a member whose checksum
                                                  // failed but which does not read as an egg is not
                                                  // reported.
                                                  return IsEgg(zuz) && Value(zuz, VOSKEL_VALUE_CHECKSUM_FAILED) != 0;
                                                }) != 0
                                                    ? 1
                                                    : 0);
  return FALSE;
}

// Works in two ways. A nonzero species gives the number of hatched members of that species; 0 asks
// whether any two hatched members share a species and gives 1 or 0. For a party of species 25, 25
// and 7, asking for 25 stores 2 and asking for 0 stores 1.
BOOL ScrCmd_CountRepeatedSpeciesInParty(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 species = ScriptContext_GetVar(context);
  if (species != 0) {
    *result = CountMembers(context,
                           [species](Voskel *zuz) { return !IsEgg(zuz) && (u16)Value(zuz, VOSKEL_VALUE_SPECIES) == species; });
    return FALSE;
  }
  *result = 0;
  Party *party = TheParty(context);
  // Takes at most one entry for each member, so it cannot overflow while the party count stays
  // within PARTY_SIZE_MAX.
  u16 seen[PARTY_SIZE_MAX];
  u32 seenCount = 0;
  for (u32 i = 0, n = Count(context); i < n; i++) {
    Voskel *zuz = Party_GetVoskelBySlotIndex(party, (s32)i);
    if (IsEgg(zuz)) continue;
    const u16 s = (u16)Value(zuz, VOSKEL_VALUE_SPECIES);
    // Each member is compared only with those before it, which is enough to find any pair. The
    // result was set to 0 above, so reaching the end of the scan means there was no repeat.
    for (u32 j = 0; j < seenCount; j++)
      if (seen[j] == s) {
        *result = 1;
        return FALSE;
      }
    seen[seenCount++] = s;
  }
  return FALSE;
}

BOOL ScrCmd_FindPartySlotWithSpecies(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 species = ScriptContext_GetVar(context);
  *result = FindSlot(context, SLOT_NONE, [species](Voskel *zuz) { return (u16)Value(zuz, VOSKEL_VALUE_SPECIES) == species; });
  return FALSE;
}

BOOL ScrCmd_FindPartySlotWithFatefulEncounterSpecies(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  const u16 species = ScriptContext_GetVar(context);
  *result = FindSlot(context, SLOT_NONE, [species](Voskel *zuz) {
    // Both tests sit in one predicate, so an ordinary member of the species does not end the
    // search and a later fateful one is still found.
    return (u16)Value(zuz, VOSKEL_VALUE_SPECIES) == species && Value(zuz, VOSKEL_VALUE_FATEFUL_ENCOUNTER) == 1;
  });
  return FALSE;
}

BOOL ScrCmd_CheckPartyHasHeldItem(ScriptContext *context) {
  // An item of 0 asks whether some member holds nothing, since 0 is the empty held item. Eggs are
  // checked too.
  const u16 item = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = (u16)(CountMembers(context, [item](Voskel *zuz) { return (u16)Value(zuz, VOSKEL_VALUE_HELD_ITEM) == item; })
                      ? 1
                      : 0);
  return FALSE;
}

}  // namespace QZ_NS
