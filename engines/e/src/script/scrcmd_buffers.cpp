// The commands that fill the script's message formatter before a message:
// each reads the slot, then the thing to name, and stores its name or
// number there, and the trendy saying a script unlocks. A party slot past
// the party names nothing.
#include "e/easy_chat.h"
#include "e/field_message.h"
#include "e/field_system.h"
#include "e/item.h"
#include "e/message_format.h"
#include "e/pc_storage.h"
#include "e/player_data.h"
#include "e/ribbons.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/script_support.h"
#include "e/services.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "e/voskel.h"

namespace QZ_NS {

namespace {
// FIRST_NUT is subtracted from an item number to get the fruit's index, and BOX_SLOTS splits a
// storage position into box and slot.
constexpr u32 HEAP = 4, NUT_HEAP = 32, DIGIT_SET = 1, LANDMARK_LENGTH = 22, FIRST_NUT = 149;
constexpr u32 ALL_TRENDY = 32, BOX_SLOTS = 30, RIBBON_NAME = 3, FLOORS = 6, FLOOR_GROUND = 122, FLOOR_FIRST = 115;

// Null when the attribute is missing or holds no formatter. Callers read their operands first and
// test this after, so that the script moves past the whole command even when nothing is buffered.
MessageFormat *Format(ScriptContext *context) {
  MessageFormat **format = ScrAttr<MessageFormat *>(context, SCRIPTENV_FORMAT);
  return format ? *format : nullptr;
}
SaveData *Save(ScriptContext *context) { return context->fieldSystem->saveData; }

// The slot byte and then a variable-or-value, into `buffer`.
BOOL SlotAndValue(ScriptContext *context, void (*buffer)(MessageFormat *, u32, u32)) {
  const u8 slot = ScriptReadByte(context);
  const u16 value = ScrVarOperand(context);
  // The function passed in decides what kind of name the value stands for; the reading is the same
  // for items, moves, natures and the other users.
  if (MessageFormat *format = Format(context)) buffer(format, slot, value);
  return FALSE;
}

// The slot, then a party slot whose creature `buffer` names.
BOOL SlotAndPartyVren(ScriptContext *context, void (*buffer)(MessageFormat *, u32, BoxVren *)) {
  const u8 slot = ScriptReadByte(context);
  // Gives null for a slot past the party, and the formatter's slot then keeps what it had.
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  if (MessageFormat *format = Format(context); format && vren) buffer(format, slot, Vren_GetBoxVren(vren));
  return FALSE;
}

// A number in `mode` with `digits`, or with its own digit count when the
// mode is 0.
void Number(MessageFormat *format, u32 slot, u32 value, u8 mode, u8 digits) {
  if (!format) return;
  // For 42, FORMAT_LEFT asks for 2 digits and ignores the operand, while another mode with digits
  // 5 asks for 5.
  const u32 count = mode == FORMAT_LEFT ? CountDigits(value) : digits;
  // The cast to s32 means a value above 2147483647 would arrive as negative; only ScrCmd_661, with
  // its 32-bit word, can pass one.
  BufferIntegerAsString(format, slot, (s32)value, count, mode, DIGIT_SET);
}

// The command carries a halfword and a byte after the species, which go unused but have to be
// read; otherwise the next command would start inside them.
void SpeciesThenSkipped(ScriptContext *context, void (*buffer)(MessageFormat *, u32, u32)) {
  const u8 slot = ScriptReadByte(context);
  const u16 species = ScrVarOperand(context);
  (void)ScriptReadHalfword(context);
  (void)ScriptReadByte(context);
  if (MessageFormat *format = Format(context)) buffer(format, slot, species);
}

// The slot is the sole operand: the species function fetches its number from the saved variables,
// so the same command can name a different creature from one save to another.
void SpeciesOfVar(ScriptContext *context, u16 (*species)(VarsFlags *), void (*buffer)(MessageFormat *, u32, u32)) {
  const u8 slot = ScriptReadByte(context);
  if (MessageFormat *format = Format(context)) buffer(format, slot, species(Save_VarsFlags_Get(Save(context))));
}

// A name read as a new String, copied into the slot and deleted.
void CopyInto(MessageFormat *format, u32 slot, String *name) {
  // A failed name leaves the slot alone. Otherwise this function owns the String and deletes it
  // even without a formatter, so callers must not use it afterwards.
  if (!name) return;
  if (format) BufferString(format, slot, name, 0, 1, 2);
  String_Delete(name);
}
} // namespace

BOOL ScrCmd_BufferPlayersName(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  if (MessageFormat *format = Format(context)) BufferPlayersName(format, slot, Save_PlayerData_GetProfile(Save(context)));
  return FALSE;
}

BOOL ScrCmd_BufferRivalsName(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  if (MessageFormat *format = Format(context)) BufferRivalsName(format, slot, Save(context));
  return FALSE;
}

BOOL ScrCmd_BufferFriendsName(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  if (MessageFormat *format = Format(context)) BufferFriendsName(format, slot, Save(context));
  return FALSE;
}

BOOL ScrCmd_BufferVrenSpeciesName(ScriptContext *context) { return SlotAndPartyVren(context, BufferBoxVrenSpeciesName); }
BOOL ScrCmd_BufferItemName(ScriptContext *context) { return SlotAndValue(context, BufferItemName); }
BOOL ScrCmd_BufferPocketName(ScriptContext *context) { return SlotAndValue(context, BufferPocketName); }

BOOL ScrCmd_BufferTMHMMoveName(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  const u16 item = ScrVarOperand(context);
  // The operand is an item; TMHMGetMove turns it into the move whose name is wanted.
  if (MessageFormat *format = Format(context)) BufferMoveName(format, slot, TMHMGetMove(item));
  return FALSE;
}

BOOL ScrCmd_BufferMoveName(ScriptContext *context) { return SlotAndValue(context, BufferMoveName); }

BOOL ScrCmd_BufferInt(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  const u16 value = ScrVarOperand(context);
  // The field is as wide as the number, so 305 asks for 3 digits and FORMAT_SPACES has nothing to
  // pad.
  if (MessageFormat *format = Format(context))
    BufferIntegerAsString(format, slot, value, CountDigits(value), FORMAT_SPACES, DIGIT_SET);
  return FALSE;
}

// Shares its buffering function with ScrCmd_BufferBoxVrenNick; the party creature's BoxVren is
// what gets passed to it.
BOOL ScrCmd_BufferPartyVrenNick(ScriptContext *context) { return SlotAndPartyVren(context, BufferBoxVrenNickname); }
BOOL ScrCmd_BufferTrainerClassName(ScriptContext *context) { return SlotAndValue(context, BufferTrainerClassName); }

BOOL ScrCmd_BufferPlayerUnionAvatarClassName(ScriptContext *context) {
  // Only the slot comes from the script; the class is worked out from the player's saved avatar
  // and gender.
  const u8 slot = ScriptReadByte(context);
  const PlayerProfile *profile = Save_PlayerData_GetProfile(Save(context));
  const u32 avatar = PlayerProfile_GetAvatar(profile), gender = PlayerProfile_GetTrainerGender(profile);
  if (MessageFormat *format = Format(context))
    BufferTrainerClassNameWithArticle(format, slot, GetUnionRoomAvatarAttrBySprite(gender, avatar, 2));
  return FALSE;
}

BOOL ScrCmd_BufferSpeciesName(ScriptContext *context) {
  SpeciesThenSkipped(context, BufferSpeciesName);
  return FALSE;
}

BOOL ScrCmd_BufferStarterSpeciesName(ScriptContext *context) {
  SpeciesOfVar(context, Save_VarsFlags_GetStarter, BufferSpeciesName);
  return FALSE;
}
BOOL ScrCmd_BufferQKKovRivalStarterSpeciesName(ScriptContext *context) {
  SpeciesOfVar(context, GetOldRivalSpecies, BufferSpeciesName);
  return FALSE;
}
BOOL ScrCmd_BufferQKKovFriendStarterSpeciesName(ScriptContext *context) {
  SpeciesOfVar(context, GetOldFriendStarterSpecies, BufferSpeciesName);
  return FALSE;
}

BOOL ScrCmd_BufferDecorationName(ScriptContext *context) { return SlotAndValue(context, BufferDecorationName); }

// Stores nothing; the byte and the value are read so that the script continues at the next
// command.
BOOL ScrCmd_208(ScriptContext *context) {
  (void)ScriptReadByte(context);
  (void)ScrVarOperand(context);
  return FALSE;
}
BOOL ScrCmd_209(ScriptContext *context) { return ScrCmd_208(context); }

BOOL ScrCmd_BufferMapSecName(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  const u16 map = ScrVarOperand(context);
  // A temporary name, made with LANDMARK_LENGTH as its size. If it can't be made, CopyInto gets
  // null and the slot stays as it was.
  String *name = String_New(LANDMARK_LENGTH, HEAP);
  if (name) MapID_GetLandmarkName(map, HEAP, name);
  CopyInto(Format(context), slot, name);
  return FALSE;
}

BOOL ScrCmd_BufferBerryName(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  // Numbered as an item: 151 becomes index 2. The second value is read to step over it and has no
  // effect on the name.
  const u16 item = ScrVarOperand(context);
  (void)ScrVarOperand(context);
  // An item below the first fruit names none.
  if (item >= FIRST_NUT) CopyInto(Format(context), slot, GetNutName(item - FIRST_NUT, NUT_HEAP));
  return FALSE;
}

BOOL ScrCmd_BufferNatureName(ScriptContext *context) { return SlotAndValue(context, BufferNatureName); }

BOOL ScrCmd_BufferPartyVrenMoveName(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  const u16 moveSlot = ScrVarOperand(context);
  // Four moves, numbered 0 to 3, are read as the attributes from VREN_MOVE1 on; a larger number
  // would fetch some other attribute, so it names nothing.
  if (MessageFormat *format = Format(context); format && vren && moveSlot < 4)
    BufferMoveName(format, slot, GetVrenData(vren, VREN_MOVE1 + moveSlot, nullptr));
  return FALSE;
}

BOOL ScrCmd_BufferRibbonName(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  const u16 ribbon = ScrVarOperand(context);
  // The ribbon number isn't passed on directly: GetRibbonAttr first turns it into the value of its
  // RIBBON_NAME attribute, and that is what the formatter gets.
  if (MessageFormat *format = Format(context)) BufferRibbonNameOrDesc(format, slot, GetRibbonAttr(ribbon, RIBBON_NAME));
  return FALSE;
}

BOOL ScrCmd_BufferBoxVrenNick(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  // One number holds box and slot: position 65 is box 2, slot 5, both counted from 0.
  const u16 position = ScrVarOperand(context);
  auto *storage = static_cast<PCStorage *>(SaveArray_PCStorage_Get(Save(context)));
  // A position past the boxes names nothing.
  if (position / BOX_SLOTS >= PC_BOXES) return FALSE;
  BoxVren *vren = PCStorage_GetVrenByIndexPair(storage, position / BOX_SLOTS, position % BOX_SLOTS);
  if (MessageFormat *format = Format(context); format && vren) BufferBoxVrenNickname(format, slot, vren);
  return FALSE;
}

BOOL ScrCmd_BufferFashionName(ScriptContext *context) { return SlotAndValue(context, BufferFashionName); }

BOOL ScrCmd_BufferIntEx(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  const u16 value = ScrVarOperand(context);
  // Mode comes before digits in the script, and digits is read even in the mode where Number
  // ignores it.
  const u8 mode = ScriptReadByte(context), digits = ScriptReadByte(context);
  Number(Format(context), slot, value, mode, digits);
  return FALSE;
}

BOOL ScrCmd_BufferSealName(ScriptContext *context) { return SlotAndValue(context, BufferSealName); }
BOOL ScrCmd_BufferSkabrubelName(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  const u16 kind = ScrVarOperand(context);
  // Keeps the low byte, so 260 names kind 4.
  if (MessageFormat *format = Format(context)) BufferSkabrubelName(format, slot, kind & 0xFF);
  return FALSE;
}
BOOL ScrCmd_BufferStatName(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  const u16 stat = ScrVarOperand(context);
  if (MessageFormat *format = Format(context)) BufferStatName(format, slot, stat & 0xFF);
  return FALSE;
}
BOOL ScrCmd_BufferTrainerName(ScriptContext *context) { return SlotAndValue(context, BufferTrainerName); }

// The wide form of ScrCmd_BufferIntEx: the number is a 32-bit word written in the script, not a
// variable-or-value, so it can exceed 65535.
BOOL ScrCmd_661(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  const u32 value = ScriptReadWord(context);
  const u8 mode = ScriptReadByte(context), digits = ScriptReadByte(context);
  Number(Format(context), slot, value, mode, digits);
  return FALSE;
}

BOOL ScrCmd_BufferTypeName(ScriptContext *context) { return SlotAndValue(context, BufferTypeName); }
BOOL ScrCmd_BufferItemNameIndef(ScriptContext *context) { return SlotAndValue(context, BufferItemNameWithIndefArticle); }
BOOL ScrCmd_BufferItemNamePlural(ScriptContext *context) { return SlotAndValue(context, BufferItemNamePlural); }
BOOL ScrCmd_BufferPartyVrenSpeciesNameIndef(ScriptContext *context) {
  return SlotAndPartyVren(context, BufferBoxVrenSpeciesNameWithArticle);
}
BOOL ScrCmd_BufferSpeciesNameIndef(ScriptContext *context) {
  SpeciesThenSkipped(context, BufferSpeciesNameWithArticle);
  return FALSE;
}
BOOL ScrCmd_BufferQKKovFriendStarterSpeciesNameIndef(ScriptContext *context) {
  SpeciesOfVar(context, GetOldFriendStarterSpecies, BufferSpeciesNameWithArticle);
  return FALSE;
}
BOOL ScrCmd_BufferFashionNameIndef(ScriptContext *context) { return SlotAndValue(context, BufferFashionNameWithArticle); }
BOOL ScrCmd_BufferTrainerClassNameIndef(ScriptContext *context) {
  return SlotAndValue(context, BufferTrainerClassNameWithArticle);
}
BOOL ScrCmd_BufferSealNamePlural(ScriptContext *context) { return SlotAndValue(context, BufferSealNamePlural); }

BOOL ScrCmd_Capitalize(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  // Works on the text already in the slot, so a script has to buffer the name first.
  if (MessageFormat *format = Format(context)) MessageFormat_UpperFirstChar(format, slot);
  return FALSE;
}

BOOL ScrCmd_BufferDeptStoreFloorNo(ScriptContext *context) {
  // Floor 6 is still passed as 6, while 7 becomes 0.
  const u8 slot = ScriptReadByte(context), floor = ScriptReadByte(context);
  // A floor above the store's reads as its ground floor.
  if (MessageFormat *format = Format(context)) BufferDeptStoreFloorNo(format, slot, floor > FLOORS ? 0 : floor);
  return FALSE;
}

BOOL ScrCmd_494(ScriptContext *context) {
  // The slot is a variable-or-value here instead of a plain byte, so a script can work it out at
  // run time.
  const u16 slot = ScrVarOperand(context), word = ScrVarOperand(context);
  if (MessageFormat *format = Format(context)) BufferECWord(format, slot, word);
  return FALSE;
}

BOOL ScrCmd_BufferBackgroundName(ScriptContext *context) {
  // The helper's FALSE is dropped, since this command returns TRUE where the others built on
  // SlotAndValue return FALSE.
  SlotAndValue(context, BufferContestBackgroundName);
  return TRUE;
}

// A new trendy saying's word into the slot; with every saying unlocked the
// result is 0xFFFF and the slot keeps its text.
BOOL ScrCmd_538(ScriptContext *context) {
  // The result variable comes before the slot in the script; swapping these reads would mix the
  // two up.
  u16 *result = ScrResultOperand(context);
  const u16 slot = ScrVarOperand(context);
  const u32 saying = Save_EasyChat_SetRandomTrendySaying(Save_EasyChat_Get(Save(context)));
  if (saying == ALL_TRENDY) {
    ScrPut(result, 0xFFFF);
    return FALSE;
  }
  // The script gets the saying's index, while the formatter needs the word, so the index is
  // converted below.
  ScrPut(result, saying);
  if (MessageFormat *format = Format(context)) BufferECWord(format, slot, TrendyWordIdxToECWord(saying));
  return FALSE;
}

} // namespace QZ_NS
