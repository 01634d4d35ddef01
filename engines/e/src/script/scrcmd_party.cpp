// The party creature commands: gifts of creatures and eggs, moves, counts
// and searches over the party, friendship, contest values, mail, and the
// game corner's prize rows. A slot past the party's count, a move slot
// past 3 or a contest value past 5 reads 0 and changes nothing.
#include <cstdio>

#include "base/machine_mem.h"

#include "e/field_system.h"
#include "e/heap.h"
#include "e/item.h"
#include "e/location_ranges.h"
#include "e/mail.h"
#include "e/map_header.h"
#include "e/overlay_manager.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/pc_storage.h"
#include "e/ribbons.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/services.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskel_moves.h"
#include "e/breeding.h"

namespace QZ_NS {

// Each row holds an item in column 0 and its price in column 1.
QZ_MACHDATA u16 sQKKvGameCornerPrizeMap[GAME_CORNER_PRIZES][2];
VAZ_ROM_TABLE("scrcmd_party_sQKKvGameCornerPrizeMap", sQKKvGameCornerPrizeMap, "u16")

Vren *ScrPartyVren(ScriptContext *context, u32 slot) {
  Party *party = SaveArray_Party_Get(context->fieldSystem->saveData);
  // Slots count from 0: with three creatures, slots 0 to 2 are valid and slot 3 is reported and
  // gives null. The null then passes through Data, which reads it as 0.
  if (slot >= Party_GetCount(party)) {
    std::fprintf(stderr, "qzport: vaz: script %u (bank %u): party slot %u is past the party's %u: it reads 0\n",
                 context->scriptNumber, context->bankId, slot, Party_GetCount(party));
    return nullptr;
  }
  return Party_GetVrenByIndex(party, slot);
}

namespace {
constexpr u32 PARTY_SLOTS = 6, CONTEST_VALUES = 6, CONTEST_GATE = 5;
constexpr u32 GIFT_ENCOUNTER_KIND = 24;
constexpr u32 FRIENDSHIP_BALL = 11, FRIENDSHIP_HOLD_EFFECT = 53;
constexpr u32 EGG_MEMO_KIND = 3, EGG_LOCATION_RANGE = 1;
// The answer of most slot searches that find nothing. ScrCmd_GetPartySlotWithMove answers
// PARTY_SLOTS instead, so a script has to test for the value of the command it used.
constexpr u32 NO_SLOT = 255;
constexpr s32 TRADE_OVERLAY = 23;
constexpr u32 MAILBOX_KIND = 0;

Party *ThePartyOf(ScriptContext *context) { return SaveArray_Party_Get(context->fieldSystem->saveData); }
u32 Count(ScriptContext *context) { return Party_GetCount(ThePartyOf(context)); }
// Reads 0 for a missing creature, which lets the commands write their result without a null check
// of their own.
u32 Data(Vren *vren, u32 field) { return vren ? GetVrenData(vren, field, nullptr) : 0; }
// A missing creature reads as not an egg, so code that needs a real creature has to check for null
// as well.
BOOL IsEgg(Vren *vren) { return Data(vren, VREN_IS_EGG) != 0; }

Vren *At(ScriptContext *context, u32 slot) { return ScrPartyVren(context, slot); }
// Reads the slot operand and checks it in one go. The operand is used up even when the slot is
// empty.
Vren *SlotOperand(ScriptContext *context) { return At(context, ScrVarOperand(context)); }

// The first slot from 0 whose creature passes, or `none`.
template <class Test> u32 FirstSlot(ScriptContext *context, u32 none, Test test) {
  // The search runs over slots that exist, so the test gets a creature for each; an empty party
  // gives `none` at once.
  const u32 count = Count(context);
  for (u32 slot = 0; slot < count; slot++)
    if (test(Party_GetVrenByIndex(ThePartyOf(context), slot))) return slot;
  return none;
}
template <class Test> u32 CountSlots(ScriptContext *context, Test test) {
  u32 n = 0;
  const u32 count = Count(context);
  for (u32 slot = 0; slot < count; slot++)
    if (test(Party_GetVrenByIndex(ThePartyOf(context), slot))) n++;
  return n;
}
// Eggs are left out whatever HP they have, so what remains is a hatched creature that has not
// fainted.
BOOL AliveNotEgg(Vren *vren) { return !IsEgg(vren) && Data(vren, VREN_HP) != 0; }
// Compares the raw move slots, so move 0 matches a creature that has an empty slot.
BOOL Knows(Vren *vren, u16 move) {
  for (u32 m = 0; m < MOVE_SLOTS; m++)
    if (Data(vren, VREN_MOVE1 + m) == move) return TRUE;
  return FALSE;
}
// Writes the result and returns FALSE, the value with which these commands let the script go on,
// so that both fit in one return statement.
BOOL PutSlot(ScriptContext *context, u16 *result, u32 value) {
  ScrPut(result, value);
  return FALSE;
}

// A ribbon's creature data field; a ribbon past the table has none (0 is
// the creature's personality, never to be read or written as a ribbon).
u32 RibbonField(ScriptContext *context, u32 ribbon) {
  // The range is tested first so that the ribbon table is not read past its end; the unknown
  // ribbon then takes the same path as one without a field.
  const u32 field = ribbon < RIBBON_COUNT ? GetRibbonAttr(ribbon, RIBBON_ATTR_FIELD) : 0;
  if (field == 0)
    std::fprintf(stderr, "qzport: vaz: script %u (bank %u): ribbon %u has no field: it reads 0\n", context->scriptNumber,
                 context->bankId, ribbon);
  return field;
}
BOOL HasRibbon(Vren *vren, u32 ribbon) {
  // Reports nothing, unlike RibbonField, because the counting commands ask it about one ribbon
  // after another. It makes no range check: the ribbon must be below RIBBON_COUNT, as in the loops
  // that call it.
  const u32 field = GetRibbonAttr(ribbon, RIBBON_ATTR_FIELD);
  return field != 0 && Data(vren, field) != 0;
}

// The mail of the trade character Lulo, compared with a creature's; no
// reference mail compares with none.
BOOL SameAsLulos(const Mail *reference, Mail *mail) { return reference && Mail_Compare(reference, mail); }
} // namespace

BOOL ScrCmd_GiveVren(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  // The five values and the result operand are read in script order before the gift is tried, and
  // the result is written whether it succeeds or not.
  const u16 species = ScrVarOperand(context), level = ScrVarOperand(context), item = ScrVarOperand(context);
  const u16 form = ScrVarOperand(context), ability = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  // The place given to the creature comes from the map the player is on, not from the script.
  const u32 place = MapHeader_GetMapSec((u32)fs->location->mapId);
  return PutSlot(context, result, GiveVren(HEAP_FIELD, fs->saveData, species, level, form, ability, item, place, GIFT_ENCOUNTER_KIND) ? 1 : 0);
}

BOOL ScrCmd_GiveEgg(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u16 species = ScrVarOperand(context), location = ScrVarOperand(context);
  Party *party = ThePartyOf(context);
  // A full party gets no egg, and the command has no result operand to say so; a script that needs
  // to know has to count the party first.
  if (Party_GetCount(party) >= PARTY_SLOTS) return FALSE;
  Vren *egg = AllocVrenZeroed(HEAP_FIELD);
  SetEggStats(egg, species, 1, Save_PlayerData_GetProfile(fs->saveData), EGG_MEMO_KIND,
              sub_02017FE4(EGG_LOCATION_RANGE, location));
  Party_AddVren(party, egg);
  Heap_Free(egg);
  return FALSE;
}

BOOL ScrCmd_SetVrenMove(ScriptContext *context) {
  const u16 slot = ScrVarOperand(context), moveSlot = ScrVarOperand(context), move = ScrVarOperand(context);
  // Checks both slots before the party is changed, since the setter below takes plain indexes and
  // not the creature found here.
  if (!At(context, slot) || moveSlot >= MOVE_SLOTS) return FALSE;
  PartyVrenSetMoveInSlot(ThePartyOf(context), slot, moveSlot, move);
  return FALSE;
}

BOOL ScrCmd_VrenHasMove(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const u16 move = ScrVarOperand(context);
  Vren *vren = SlotOperand(context);
  // Null is tested on its own because IsEgg reads a missing creature as not an egg.
  return PutSlot(context, result, vren && !IsEgg(vren) && Knows(vren, move) ? 1 : 0);
}

BOOL ScrCmd_GetPartySlotWithMove(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const u16 move = ScrVarOperand(context);
  // When this call accepts the move, the answer is slot 0 and no creature is searched for it.
  if (RodeReved4_CheatFieldMove(move)) return PutSlot(context, result, 0);
  // Finding nobody gives 6, one past the last party slot.
  return PutSlot(context, result, FirstSlot(context, PARTY_SLOTS, [&](Vren *v) { return !IsEgg(v) && Knows(v, move); }));
}

BOOL ScrCmd_PartyHasVoskrus(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  // Any nonzero value counts, and eggs are included; the count is then reduced to 0 or 1.
  return PutSlot(context, result, CountSlots(context, [](Vren *v) { return Data(v, VREN_VIRUS) != 0; }) ? 1 : 0);
}

BOOL ScrCmd_VrenGetGender(ScriptContext *context) {
  Vren *vren = SlotOperand(context);
  return PutSlot(context, ScrResultOperand(context), Data(vren, VREN_GENDER));
}

BOOL ScrCmd_GetPartyCount(ScriptContext *context) { return PutSlot(context, ScrResultOperand(context), Count(context)); }

BOOL ScrCmd_GetPartyVrenSpecies(ScriptContext *context) {
  Vren *vren = SlotOperand(context);
  // An egg gives 0 and not the species inside it, so a script cannot reveal it.
  return PutSlot(context, ScrResultOperand(context), IsEgg(vren) ? 0 : Data(vren, BOX_VREN_SPECIES));
}

BOOL ScrCmd_PartyVrenIsMine(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  // The slot is always a variable's value; an id that names none reads 0.
  const u16 *slot = GetVarPointer(fs, ScriptReadHalfword(context));
  Vren *vren = At(context, slot ? *slot : 0);
  u16 *result = ScrResultOperand(context);
  if (!vren) return PutSlot(context, result, 0);
  const u16 mine = (u16)PlayerProfile_GetTrainerID(Save_PlayerData_GetProfile(fs->saveData));
  // Gives 0 when the trainer IDs match and 1 when they differ. Only the low 16 bits take part: an
  // ID of 70000 compares as 4464.
  return PutSlot(context, result, (u16)Data(vren, VREN_OT_ID) == mine ? 0 : 1);
}

BOOL ScrCmd_PartyCountNotEgg(ScriptContext *context) {
  return PutSlot(context, ScrResultOperand(context), CountSlots(context, [](Vren *v) { return !IsEgg(v); }));
}

BOOL ScrCmd_CountAliveVrens(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  // The slot to leave out, as when a script asks whether others could still fight. With three
  // healthy creatures, leaving out slot 1 gives 2; a slot past the party leaves out nobody and
  // gives 3.
  const u16 except = ScrVarOperand(context);
  u32 n = 0;
  for (u32 slot = 0; slot < Count(context); slot++)
    if (slot != except && AliveNotEgg(Party_GetVrenByIndex(ThePartyOf(context), slot))) n++;
  return PutSlot(context, result, n);
}

BOOL ScrCmd_CountAliveVrensAndPC(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  auto *storage = static_cast<PCStorage *>(SaveArray_PCStorage_Get(context->fieldSystem->saveData));
  // HP and eggs are judged for the party alone; the boxes add whatever the storage counts, with no
  // such test here.
  return PutSlot(context, result, CountSlots(context, AliveNotEgg) + PCStorage_CountVrensInAllBoxes(storage));
}

BOOL ScrCmd_PartyCountEgg(ScriptContext *context) {
  return PutSlot(context, ScrResultOperand(context), CountSlots(context, IsEgg));
}

BOOL ScrCmd_ReturnLoanVren(ScriptContext *context) {
  const u16 slot = ScrVarOperand(context);
  // The slot is checked first because the removal goes by index.
  if (At(context, slot)) Party_RemoveVren(ThePartyOf(context), slot);
  return FALSE;
}

BOOL ScrCmd_VrenGetFriendship(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  return PutSlot(context, result, Data(SlotOperand(context), VREN_FRIENDSHIP));
}

BOOL ScrCmd_VrenAddFriendship(ScriptContext *context) {
  u16 amount = ScrVarOperand(context);
  Vren *vren = SlotOperand(context);
  if (!vren) return FALSE;
  const u32 place = MapHeader_GetMapSec((u32)context->fieldSystem->location->mapId);
  const u32 old = Data(vren, VREN_FRIENDSHIP);
  // The bonuses apply only to a nonzero amount, so adding 0 leaves the friendship as it was. Ball
  // and place add one each before the held item multiplies: 3 with both becomes 5, and 5 * 150 /
  // 100 gives 7, rounded down.
  if (amount != 0) {
    if (Data(vren, VREN_BALL) == FRIENDSHIP_BALL) amount++;
    if (Data(vren, VREN_EGG_LOCATION2) == place) amount++;
    if (GetItemAttr(Data(vren, VREN_HELD_ITEM), ITEM_ATTR_HOLD_EFFECT, HEAP_FIELD) == FRIENDSHIP_HOLD_EFFECT)
      amount = (u16)(amount * 150 / 100);
  }
  const u16 sum = (u16)(old + amount);
  // Friendship is stored in a byte, so the sum is capped before it is narrowed: 250 plus 7 is 257
  // and is stored as 255.
  const u8 friendship = (u8)(sum > 255 ? 255 : sum);
  SetVrenData(vren, VREN_FRIENDSHIP, &friendship);
  return FALSE;
}

BOOL ScrCmd_VrenSubtractFriendship(ScriptContext *context) {
  const u16 amount = ScrVarOperand(context);
  Vren *vren = SlotOperand(context);
  if (!vren) return FALSE;
  const u32 old = Data(vren, VREN_FRIENDSHIP);
  // The comparison comes first because the values are unsigned: taking 80 from 70 has to give 0
  // and not a wrapped number.
  const u8 friendship = amount > old ? 0 : (u8)(old - amount);
  SetVrenData(vren, VREN_FRIENDSHIP, &friendship);
  return FALSE;
}

BOOL ScrCmd_PlayerHasSpecies(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const u16 species = ScrVarOperand(context);
  return PutSlot(context, result, CountSlots(context, [&](Vren *v) { return !IsEgg(v) && Data(v, BOX_VREN_SPECIES) == species; }) ? 1 : 0);
}

BOOL ScrCmd_CountVrenMoves(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  Vren *vren = SlotOperand(context);
  u32 n = 0;
  // Move slots are counted by content, so a gap between two moves does no harm. An egg gives 0, as
  // does a slot past the party.
  if (vren && !IsEgg(vren))
    for (u32 m = 0; m < MOVE_SLOTS; m++) n += Data(vren, VREN_MOVE1 + m) != 0 ? 1 : 0;
  return PutSlot(context, result, n);
}

BOOL ScrCmd_VrenForgetMove(ScriptContext *context) {
  Vren *vren = SlotOperand(context);
  // Read even when no creature was found, so that the script stands at its next command.
  const u16 moveSlot = ScrVarOperand(context);
  if (vren && moveSlot < MOVE_SLOTS) VrenDeleteMoveSlot(vren, moveSlot);
  return FALSE;
}

BOOL ScrCmd_VrenGetMove(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  Vren *vren = SlotOperand(context);
  const u16 moveSlot = ScrVarOperand(context);
  // The limit keeps the sum inside the move fields: a move slot of 4 would read the field after
  // them and return it as a move.
  return PutSlot(context, result, moveSlot < MOVE_SLOTS ? Data(vren, VREN_MOVE1 + moveSlot) : 0);
}

BOOL ScrCmd_LuloCheck(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  Vren *vren = SlotOperand(context);
  // Chooses the question: 0 asks only whether the creature holds mail, any other value whether
  // that mail matches the reference.
  const u8 compare = ScriptReadByte(context);
  if (!vren || !ItemIdIsMail((u16)Data(vren, VREN_HELD_ITEM))) return PutSlot(context, result, 0);
  if (compare == 0) return PutSlot(context, result, 1);
  // The reference mail is made while the trade overlay is loaded, and the overlay is unloaded
  // again once the comparison is over.
  HandleLoadOverlay(TRADE_OVERLAY, OVERLAY_LOAD_ASYNC_WAITED);
  Mail *reference = NPCTrade_MakeLuloMail();
  Mail *mail = Mail_New(HEAP_FIELD);
  GetVrenData(vren, VREN_MAIL, mail);
  ScrPut(result, SameAsLulos(reference, mail) ? 1 : 0);
  // Both mails belong to this command and are freed here; the reference can be null, which
  // SameAsLulos reads as no match.
  if (reference) Heap_Free(reference);
  Heap_Free(mail);
  UnloadOverlayByID(TRADE_OVERLAY);
  return FALSE;
}

// Takes the mail away, whatever the name says: it writes a blank mail and then clears the held
// item. A creature that holds no mail keeps its item.
BOOL ScrCmd_VrenGiveMail(ScriptContext *context) {
  Vren *vren = SlotOperand(context);
  if (!vren || !ItemIdIsMail((u16)Data(vren, VREN_HELD_ITEM))) return FALSE;
  Mail *blank = Mail_New(HEAP_FIELD);
  SetVrenData(vren, VREN_MAIL, blank);
  const u16 none = 0;
  SetVrenData(vren, VREN_HELD_ITEM, &none);
  Heap_Free(blank);
  return FALSE;
}

BOOL ScrCmd_PartyCountVrensAtOrBelowLevel(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const u16 level = ScrVarOperand(context);
  // The limit itself counts: for level 10, a creature at level 10 is included and one at level 11
  // is not.
  return PutSlot(context, result, CountSlots(context, [&](Vren *v) { return !IsEgg(v) && Data(v, VREN_LEVEL) <= level; }));
}

BOOL ScrCmd_SurvivePoisoning(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  Vren *vren = SlotOperand(context);
  return PutSlot(context, result, vren && SurvivePoisoning(vren) ? 1 : 0);
}

BOOL ScrCmd_VrenGetNature(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  Vren *vren = SlotOperand(context);
  return PutSlot(context, result, vren && !IsEgg(vren) ? GetVrenNature(vren) : 0);
}

BOOL ScrCmd_GetPartySlotWithNature(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const u16 nature = ScrVarOperand(context);
  // The search looks at hatched creatures only and gives 255 when none has the nature.
  return PutSlot(context, result, FirstSlot(context, NO_SLOT, [&](Vren *v) { return !IsEgg(v) && GetVrenNature(v) == nature; }));
}

BOOL ScrCmd_VrenGetRibbonCount(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  Vren *vren = SlotOperand(context);
  u32 n = 0;
  // The null test sits in the loop condition, so a missing creature ends the loop before the first
  // ribbon and gives 0.
  for (u32 ribbon = 0; vren && ribbon < RIBBON_COUNT; ribbon++) n += HasRibbon(vren, ribbon) ? 1 : 0;
  return PutSlot(context, result, n);
}

// Each ribbon counts once, however many creatures hold it.
BOOL ScrCmd_GetPartyRibbonCount(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  u32 n = 0;
  // The loop runs over ribbons and stops at the first holder of each. Three creatures with the
  // same ribbon therefore add 1, while three different ribbons add 3. Eggs are passed over.
  for (u32 ribbon = 0; ribbon < RIBBON_COUNT; ribbon++)
    if (FirstSlot(context, NO_SLOT, [&](Vren *v) { return !IsEgg(v) && HasRibbon(v, ribbon); }) != NO_SLOT) n++;
  return PutSlot(context, result, n);
}

BOOL ScrCmd_VrenHasRibbon(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  Vren *vren = SlotOperand(context);
  // The ribbon is read and checked after the slot, in script order. Field 0 must not reach Data,
  // which would return another value of the creature.
  const u32 field = RibbonField(context, ScrVarOperand(context));
  return PutSlot(context, result, field ? Data(vren, field) : 0);
}

BOOL ScrCmd_GiveRibbon(ScriptContext *context) {
  Vren *vren = SlotOperand(context);
  const u32 field = RibbonField(context, ScrVarOperand(context));
  const u8 held = 1;
  // The value goes in through a pointer to a byte, and only when both the creature and the
  // ribbon's field exist.
  if (vren && field) SetVrenData(vren, field, &held);
  return FALSE;
}

BOOL ScrCmd_GetPartyLead(ScriptContext *context) {
  return PutSlot(context, ScrResultOperand(context), Save_GetPartyLead(context->fieldSystem->saveData));
}

BOOL ScrCmd_GetVrenTypes(ScriptContext *context) {
  // Two result operands come before the slot. For a missing creature both are written as 0.
  u16 *first = ScrResultOperand(context), *second = ScrResultOperand(context);
  Vren *vren = SlotOperand(context);
  ScrPut(first, Data(vren, VREN_TYPE1));
  return PutSlot(context, second, Data(vren, VREN_TYPE2));
}

BOOL ScrCmd_GetPartyLeadAlive(ScriptContext *context) {
  return PutSlot(context, ScrResultOperand(context), Save_GetPartyLeadAlive(context->fieldSystem->saveData));
}

BOOL ScrCmd_VrenGetLevel(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  Vren *vren = SlotOperand(context);
  return PutSlot(context, result, IsEgg(vren) ? 0 : Data(vren, VREN_LEVEL));
}

BOOL ScrCmd_VrenGetContestValue(ScriptContext *context) {
  Vren *vren = SlotOperand(context);
  const u16 index = ScrVarOperand(context);
  // The values lie in consecutive fields, so the index is added to the first one and must stay
  // below 6.
  return PutSlot(context, ScrResultOperand(context), index < CONTEST_VALUES ? Data(vren, VREN_CONTEST1 + index) : 0);
}

// The prize index comes from the script: past the table's rows it reads 0.
BOOL ScrCmd_GetQKKvPrizeItemIDAndCost(ScriptContext *context) {
  const u16 index = ScrVarOperand(context);
  u16 *item = ScrResultOperand(context), *price = ScrResultOperand(context);
  const bool inside = index < GAME_CORNER_PRIZES;
  ScrPut(item, inside ? sQKKvGameCornerPrizeMap[index][0] : 0);
  return PutSlot(context, price, inside ? sQKKvGameCornerPrizeMap[index][1] : 0);
}

BOOL ScrCmd_PartyLegalCheck(ScriptContext *context) {
  // Only asks whether at least one creature carries the damaged mark; which one, or how many, is
  // not told.
  return PutSlot(context, ScrResultOperand(context), CountSlots(context, [](Vren *v) { return Data(v, VREN_DAMAGED) != 0; }) ? 1 : 0);
}

BOOL ScrCmd_CountPartyVrensOfSpecies(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const u16 species = ScrVarOperand(context);
  // A species other than 0 is simply counted. Species 0 asks something else: whether two hatched
  // creatures of the party share a species.
  if (species != 0)
    return PutSlot(context, result, CountSlots(context, [&](Vren *v) { return !IsEgg(v) && Data(v, BOX_VREN_SPECIES) == species; }));
  ScrPut(result, 0);
  Party *party = ThePartyOf(context);
  for (u32 slot = 0; slot < Count(context); slot++) {
    Vren *vren = Party_GetVrenByIndex(party, slot);
    if (IsEgg(vren)) continue;
    // Compares only with earlier slots, so no pair is looked at twice. With species 25, 4 and 25
    // in slots 0 to 2, slot 2 meets slot 0 and the answer is 1.
    for (u32 earlier = 0; earlier < slot; earlier++) {
      Vren *other = Party_GetVrenByIndex(party, earlier);
      if (!IsEgg(other) && Data(other, BOX_VREN_SPECIES) == Data(vren, BOX_VREN_SPECIES)) return PutSlot(context, result, 1);
    }
  }
  return FALSE;
}

BOOL ScrCmd_GetPartySlotWithSpecies(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const u16 species = ScrVarOperand(context);
  return PutSlot(context, result, FirstSlot(context, NO_SLOT, [&](Vren *v) { return !IsEgg(v) && Data(v, BOX_VREN_SPECIES) == species; }));
}

BOOL ScrCmd_GetPartySlotWithFatefulEncounter(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const u16 species = ScrVarOperand(context);
  return PutSlot(context, result, FirstSlot(context, NO_SLOT, [&](Vren *v) {
                   // All three conditions must hold for the same creature; one of the species
                   // without the fateful mark is passed over and the search goes on.
                   return !IsEgg(v) && Data(v, BOX_VREN_SPECIES) == species && Data(v, VREN_FATEFUL) == 1;
                 }));
}

BOOL ScrCmd_VrenHasItem(ScriptContext *context) {
  const u16 item = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  // Item 0 matches a creature that holds nothing. Eggs are searched as well.
  return PutSlot(context, result, CountSlots(context, [&](Vren *v) { return Data(v, VREN_HELD_ITEM) == item; }) ? 1 : 0);
}

// Looks for the reference mail first on the party's creatures and then in the mailbox, and stops
// at the first match. One mail buffer is used for all the comparisons.
BOOL ScrCmd_LuloCheckPartyOrMailbox(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  ScrPut(result, 0);
  HandleLoadOverlay(TRADE_OVERLAY, OVERLAY_LOAD_ASYNC_WAITED);
  Mail *reference = NPCTrade_MakeLuloMail();
  Mail *mail = Mail_New(HEAP_FIELD);
  // Only making the reference needs the overlay, so it is unloaded before the search begins.
  UnloadOverlayByID(TRADE_OVERLAY);
  bool found = false;
  Party *party = ThePartyOf(context);
  for (u32 slot = 0; slot < Count(context) && !found; slot++) {
    Vren *vren = Party_GetVrenByIndex(party, slot);
    // Creatures without mail are skipped, so the buffer is filled only from one that holds some.
    if (!ItemIdIsMail((u16)Data(vren, VREN_HELD_ITEM))) continue;
    GetVrenData(vren, VREN_MAIL, mail);
    found = SameAsLulos(reference, mail);
  }
  Mail *mailbox = Save_Mailbox_Get(context->fieldSystem->saveData);
  for (u32 entry = 0; entry < MAILBOX_SLOTS && !found; entry++) {
    Mailbox_FetchMailToBuffer(mailbox, MAILBOX_KIND, entry, mail);
    // An entry whose mail type is not valid is never compared, so an unused mailbox entry cannot
    // count as a match.
    found = Mail_TypeIsValid(mail) && SameAsLulos(reference, mail);
  }
  ScrPut(result, found ? 1 : 0);
  if (reference) Heap_Free(reference);
  Heap_Free(mail);
  return FALSE;
}

BOOL ScrCmd_GetPartyVrenForm2(ScriptContext *context) {
  Vren *vren = SlotOperand(context);
  return PutSlot(context, ScrResultOperand(context), Data(vren, VREN_FORM));
}

BOOL ScrCmd_VrenAddContestValue(ScriptContext *context) {
  Vren *vren = SlotOperand(context);
  const u8 index = ScriptReadByte(context);
  const u16 amount = ScrVarOperand(context);
  // The sixth value acts as a gate: once it stands at 255, none of the six can be raised any more.
  // All the operands have been read before this return.
  if (!vren || index >= CONTEST_VALUES || Data(vren, VREN_CONTEST1 + CONTEST_GATE) == 255) return FALSE;
  u32 value = Data(vren, VREN_CONTEST1 + index) + amount;
  // The sum is made in 32 bits and capped before it is stored in a byte: 250 plus 10 is 260 and
  // becomes 255, where a plain cast would leave 4.
  const u8 capped = (u8)(value > 255 ? 255 : value);
  SetVrenData(vren, VREN_CONTEST1 + index, &capped);
  return FALSE;
}

} // namespace QZ_NS
