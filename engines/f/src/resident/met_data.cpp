// The writers of a stored creature's egg and met fields, through the
// record's own value accessors only.
#include "f/met_data.h"

#include "f/player.h"
#include "f/rtc.h"
#include "f/string.h"
#include "f/voskel.h"

namespace QZ_NS {

namespace {

// Writes a creature's egg and met origin, one value id at a time, through BoxVoskel_SetValue.
// FieldsOf turns a set number into the four ids of that set, and the reset and set functions fill
// those with zeros or with a location and the current date. The remaining writers copy in the
// current level, a trainer's identity and the fateful flag.
struct OriginFields {
  u32 location, year, month, day;
};

OriginFields FieldsOf(u32 set) {
  // Any set number other than MET_DATA_EGG_SET selects the met fields.
  if (set == MET_DATA_EGG_SET)
    return {VOSKEL_VALUE_EGG_LOCATION, VOSKEL_VALUE_EGG_YEAR, VOSKEL_VALUE_EGG_MONTH, VOSKEL_VALUE_EGG_DAY};
  return {VOSKEL_VALUE_MET_LOCATION, VOSKEL_VALUE_MET_YEAR, VOSKEL_VALUE_MET_MONTH, VOSKEL_VALUE_MET_DAY};
}

}  // namespace

void BoxVoskel_ResetMetLocationAndDate(BoxVoskel *box, u32 set) {
  const OriginFields f = FieldsOf(set);
  const u32 zero = 0;
  BoxVoskel_SetValue(box, f.location, &zero);
  BoxVoskel_SetValue(box, f.year, &zero);
  BoxVoskel_SetValue(box, f.month, &zero);
  BoxVoskel_SetValue(box, f.day, &zero);
}

void BoxVoskel_SetMetLocationAndDate(BoxVoskel *box, u32 location, u32 set) {
  RTC_Date today = {};
  GetCurrentDate(&today);
  const OriginFields f = FieldsOf(set);
  BoxVoskel_SetValue(box, f.location, &location);
  BoxVoskel_SetValue(box, f.year, &today.year);
  BoxVoskel_SetValue(box, f.month, &today.month);
  BoxVoskel_SetValue(box, f.day, &today.day);
}

void BoxVoskel_SetMetLevelToCurrentLevel(BoxVoskel *box) {
  const u32 level = BoxVoskel_GetValue(box, VOSKEL_VALUE_LEVEL, nullptr);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_MET_LEVEL, &level);
}

void AssignTrainerInfoToBoxVoskel(BoxVoskel *box, TrainerInfo *trainer, u32 heapId) {
  const u32 id = TrainerInfo_ID(trainer);
  const u32 gender = TrainerInfo_Gender(trainer);
  String *name = TrainerInfo_NameNewString(trainer, heapId);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_OT_ID, &id);
  BoxVoskel_SetValue(box, VOSKEL_VALUE_OT_GENDER, &gender);
  // The name is a new String from heapId that this function owns, so it is freed once written.
  // Without one, the id and gender just stored stay and the old name is left alone.
  if (name) {
    BoxVoskel_SetValue(box, VOSKEL_VALUE_OT_NAME_STRING, name);
    String_Free(name);
  }
}

void BoxVoskel_SetFatefulEncounterFlag(BoxVoskel *box) {
  const u32 on = 1;
  BoxVoskel_SetValue(box, VOSKEL_VALUE_FATEFUL_ENCOUNTER, &on);
}

}  // namespace QZ_NS
