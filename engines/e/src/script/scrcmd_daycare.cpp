// The day care's commands: names, levels and prices for the people's
// messages, creatures put in and taken out, the egg, the two stored
// creatures walking in the yard, and a creature made ready for storage.
#include "e/bag.h"
#include "e/breeding.h"
#include "e/daycare.h"
#include "e/field_system.h"
#include "e/map_events.h"
#include "e/map_object.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskel_forms.h"
#include "e/walking_companion.h"

namespace QZ_NS {

namespace {
// Each command fetches the day care from the save data, works on one or both of its two places,
// and answers through a script variable, the script's message format, or both. Operands are read
// before any check, so a refused command still leaves the script at its next command. Places are
// range-checked before use, because the helpers that reach a stored creature do not check them.
// Creatures move between party and day care through the save functions, and the yard's map objects
// follow only when their own command rebuilds them from what is stored. Every command returns
// FALSE, so none makes the script yield.
constexpr u32 PLACES = 2, NO_SLOT = 255, BAG_FULL = 255;
constexpr u16 ITEM_FORM_ORB = 112;
constexpr u32 SPECIES_FOMAEND = 479, SPECIES_RIKRUKOUTH = 487, SPECIES_VABAELO = 492;
// Yard objects take their ids from the place: place 0 is object 250 and place 1 is object 251.
constexpr u32 YARD_OBJECT = 250, YARD_MOVEMENT = 11, YARD_FACING = 1;
// Indexed by place: the first creature stands at x 8, z 5 and the second at x 10, z 9.
constexpr s32 kYardX[PLACES] = {8, 10}, kYardZ[PLACES] = {5, 9};

Daycare *TheDaycare(ScriptContext *context) { return Save_Daycare_Get(context->fieldSystem->saveData); }
Party *TheParty(ScriptContext *context) { return SaveArray_Party_Get(context->fieldSystem->saveData); }
// Gives null both when the environment has no format slot and when the slot is empty, so callers
// need a single test.
MessageFormat *Format(ScriptContext *context) {
  MessageFormat **format = ScrAttr<MessageFormat *>(context, SCRIPTENV_FORMAT);
  return format ? *format : nullptr;
}
// Does no range check: place must already be 0 or 1, from IsPlace or a loop bounded by PLACES.
BoxVren *Boxed(Daycare *daycare, u32 place) { return DaycareVren_GetBoxVren(Save_Daycare_GetVrenX(daycare, place)); }
// An empty place is recognised by species 0; there is no separate occupied flag.
bool Occupied(Daycare *daycare, u32 place) { return GetBoxVrenData(Boxed(daycare, place), BOX_VREN_SPECIES, nullptr) != 0; }
// A place the script names: only 0 and 1 are the day care's.
bool IsPlace(ScriptContext *context, u32 command, u32 place) {
  // The command number serves only the refusal message, so each caller passes its own.
  if (place < PLACES) return true;
  ScrRefused(context, command, "names a day-care place past 1: nothing done");
  return false;
}
} // namespace

BOOL ScrCmd_BufferDaycareVrenNicks(ScriptContext *context) {
  // Without a message format nothing is buffered and the script simply goes on.
  if (MessageFormat *mf = Format(context)) Save_Daycare_BufferStoredVrenNicks(TheDaycare(context), mf);
  return FALSE;
}

BOOL ScrCmd_GetDaycareState(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), Save_Daycare_GetState(TheDaycare(context)));
  return FALSE;
}

BOOL ScrCmd_RetrieveDaycareVren(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const u16 place = ScrVarOperand(context);
  MessageFormat *mf = Format(context);
  Daycare *daycare = TheDaycare(context);
  Party *party = TheParty(context);
  // The place is tested first, so a bad one is reported even when the format is missing too. A
  // missing format alone returns without a message, and in either case the result variable keeps
  // its old value.
  if (!IsPlace(context, 361, place) || !mf) return FALSE;
  if (!Occupied(daycare, place)) {
    ScrRefused(context, 361, "takes from an empty day-care place: nothing done");
    return FALSE;
  }
  // A full party would lose the creature the place gives up.
  if (Party_GetCount(party) >= Party_GetMaxCount(party)) {
    ScrRefused(context, 361, "takes a creature into a full party: it stays in the day care");
    return FALSE;
  }
  // Reached only with a valid, occupied place and room in the party. The function also gets the
  // message format, which is why a missing one stops the command earlier.
  ScrPut(result, Save_Daycare_RetrieveVren(party, mf, daycare, place));
  return FALSE;
}

BOOL ScrCmd_ResetDaycareEgg(ScriptContext *context) {
  Save_Daycare_ResetEggStats(TheDaycare(context));
  return FALSE;
}

BOOL ScrCmd_GiveDaycareEgg(ScriptContext *context) {
  SaveData *save = context->fieldSystem->saveData;
  GiveEggToPlayer(TheDaycare(context), TheParty(context), Save_PlayerData_GetProfile(save));
  return FALSE;
}

BOOL ScrCmd_BufferDaycareWithdrawCost(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const u16 place = ScrVarOperand(context);
  MessageFormat *mf = Format(context);
  if (!IsPlace(context, 367, place) || !mf) return FALSE;
  Daycare *daycare = TheDaycare(context);
  Save_Daycare_BufferVrenNickAndRetrievalPrice(daycare, place, mf);
  // The price is 100 plus 100 for each level gained: no growth costs 100, and three levels cost
  // 400. The message text is buffered separately just above, so a change to the price here would
  // not reach it.
  ScrPut(result, 100 + 100 * DaycareVren_CalcLevelGrowth(Save_Daycare_GetVrenX(daycare, place)));
  return FALSE;
}

BOOL ScrCmd_BufferDaycareVrenGrowth(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  const u16 place = ScrVarOperand(context);
  MessageFormat *mf = Format(context);
  // Cleared before the checks, so a refused place or a missing format answers 0 instead of a
  // leftover value.
  ScrPut(result, 0);
  if (!IsPlace(context, 371, place) || !mf) return FALSE;
  ScrPut(result, Save_Daycare_BufferGrowthAndNick(TheDaycare(context), place, mf));
  return FALSE;
}

BOOL ScrCmd_GetTailDaycareVrenSpeciesAndNick(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  // The result operand is read first, outside the test, so the script position is right even when
  // there is no format; the variable is then left unchanged.
  if (MessageFormat *mf = Format(context)) ScrPut(result, Save_Daycare_BufferTailVrenNick(TheDaycare(context), mf));
  return FALSE;
}

BOOL ScrCmd_PutVrenInDaycare(ScriptContext *context) {
  const u16 slot = ScrVarOperand(context);
  Daycare *daycare = TheDaycare(context);
  Party *party = TheParty(context);
  // Valid slots run from 0 to the count less one: with three in the party, slot 3 is refused, and
  // an empty party refuses every slot.
  if (slot >= Party_GetCount(party)) {
    ScrRefused(context, 373, "puts in a party slot past the party: nothing done");
    return FALSE;
  }
  // One free place is enough. The command does not choose which one; the function below is given
  // no place.
  if (Occupied(daycare, 0) && Occupied(daycare, 1)) {
    ScrRefused(context, 373, "puts a creature into a full day care: it stays in the party");
    return FALSE;
  }
  Save_Daycare_PutVrenIn(party, slot, daycare, context->fieldSystem->saveData);
  return FALSE;
}

BOOL ScrCmd_BufferDaycareVrenStats(ScriptContext *context) {
  // The script stores three message slots and then the place. Separate initializers keep that
  // order, which arguments in a single call would not.
  const u16 nickSlot = ScrVarOperand(context), levelSlot = ScrVarOperand(context);
  const u16 genderSlot = ScrVarOperand(context), place = ScrVarOperand(context);
  MessageFormat *mf = Format(context);
  if (!IsPlace(context, 385, place) || !mf) return FALSE;
  Save_Daycare_BufferVrenStats(TheDaycare(context), nickSlot, levelSlot, genderSlot, place, mf);
  return FALSE;
}

BOOL ScrCmd_GetDaycareCompatibility(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), Save_Daycare_CalcCompatibility(TheDaycare(context)));
  return FALSE;
}

BOOL ScrCmd_CheckDaycareEgg(ScriptContext *context) {
  // Any true value is stored as exactly 1, so scripts can compare against it.
  ScrPut(ScrResultOperand(context), Save_Daycare_HasEgg(TheDaycare(context)) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_DaycareSanitizeVren(ScriptContext *context) {
  const u16 slot = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  // 0 stands for every outcome but a full bag, including no slot chosen and no creature found.
  ScrPut(result, 0);
  // As an operand, 255 means no party slot was chosen; it is turned away before the party lookup.
  if (slot == NO_SLOT) return FALSE;
  Vren *vren = ScrPartyVren(context, slot);
  if (!vren) return FALSE;
  if (GetVrenData(vren, VREN_HELD_ITEM, nullptr) == ITEM_FORM_ORB) {
    // The item goes into the bag before it is taken from the creature. In the other order, a full
    // bag would lose it.
    if (!Bag_AddItem(Save_Bag_Get(context->fieldSystem->saveData), ITEM_FORM_ORB, 1, HEAP_FIELD)) {
      // As a result, 255 tells the script that the bag had no room. The creature keeps both its
      // item and its form.
      ScrPut(result, BAG_FULL);
      return FALSE;
    }
    // The setter takes its value by pointer, so the zero needs a variable.
    const u32 none = 0;
    SetVrenData(vren, VREN_HELD_ITEM, &none);
  }
  // Form 0 is the base form, so there is nothing to put back.
  if (GetVrenData(vren, VREN_FORM, nullptr) == 0) return FALSE;
  // These three species are returned to a storable form; any other keeps the form it has. Two of
  // the functions are given form 0, while the one for Rikrukouth takes no target form.
  switch (GetVrenData(vren, BOX_VREN_SPECIES, nullptr)) {
  case SPECIES_FOMAEND: Vren_UpdateFomaendForm(vren, 0, 0); break;
  case SPECIES_RIKRUKOUTH: Vren_UpdateRikrukouthForm(vren); break;
  case SPECIES_VABAELO: Vren_UpdateVabaeloForm(vren, 0); break;
  default: break;
  }
  return FALSE;
}

BOOL ScrCmd_UpdateDaycareVrenObjects(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  MapObjectManager *objects = fs->mapObjectManager;
  // Without an object manager there is no yard to fill, and the stored creatures are left alone.
  if (!objects) return FALSE;
  Daycare *daycare = TheDaycare(context);
  for (u32 place = 0; place < PLACES; place++) {
    // The old object goes before the place is checked, so a creature taken out also leaves the
    // yard, and running the command again does not double the objects. With place 0 emptied and
    // place 1 filled, object 250 is deleted and 251 is deleted and made anew.
    if (MapObject *old = MapObjectManager_GetFirstActiveObjectByID(objects, YARD_OBJECT + place)) MapObject_Delete(old);
    if (!Occupied(daycare, place)) continue;
    BoxVren *boxed = Boxed(daycare, place);
    const u32 species = GetBoxVrenData(boxed, BOX_VREN_SPECIES, nullptr);
    const u32 form = GetBoxVrenData(boxed, VREN_FORM, nullptr);
    const u32 gender = GetBoxVrenData(boxed, VREN_GENDER, nullptr);
    const BOOL shiny = BoxVrenIsShiny(boxed);
    // Species, form and gender choose the sprite; shininess is not part of that choice and is
    // passed on separately below.
    MapObject *object = MapObject_Create(objects, kYardX[place], kYardZ[place], YARD_FACING,
                                         FollowVren_GetSpriteID(species, form, gender), YARD_MOVEMENT, fs->location->mapId);
    // A failed creation skips this place only, so the other creature can still appear.
    if (!object) {
      QJX_AssertFail();
      continue;
    }
    // This id is what the lookup at the top of the loop searches for on the next run; without it
    // the old object would stay behind.
    MapObject_SetID(object, YARD_OBJECT + place);
    MapObject_SetType(object, 0);
    MapObject_SetEventFlag(object, 0);
    MapObject_SetScriptID(object, 0);
    MapObject_SetParam(object, 0, 2);
    FollowVren_SetObjectParams(object, species, form, shiny);
    MapObject_SetXRange(object, -1);
    MapObject_SetYRange(object, -1);
    MapObject_SetFlagsBits(object, MAP_OBJ_START_MOVEMENT);
    MapObject_SetFlag29(object, TRUE);
    MapObject_ClearMoveWorkBit0(object);
  }
  return FALSE;
}

} // namespace QZ_NS
