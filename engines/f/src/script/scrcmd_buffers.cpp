// The commands that fill the script's string template before a message:
// each reads its slot byte, then what to name, and stores the text (a name,
// a number, a term) in that slot. Operands a command does not use are read
// all the same, so the next command starts after them.
#include <cstdio>

#include "f/field_system.h"
#include "f/item.h"
#include "f/map_header.h"
#include "f/message_bank.h"
#include "f/misc_save_block.h"
#include "f/party.h"
#include "f/party_util.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system_flags.h"
#include "f/trainer_appearance.h"
#include "f/vars_flags.h"
#include "f/voskel.h"

namespace QZ_NS {

// Fills numbered slots of the template that message formatting later reads, so these commands must
// run before the message that uses the slots. Most go through one helper that reads a slot byte
// and a value and passes both to a setter; small adapters reshape the value where the setter
// expects another form. Names that have to be loaded first are built as temporary strings on one
// heap, handed to the template and freed within the same command. Each command returns FALSE, also
// when a lookup fails, and a failed lookup leaves the slot as it was.
enum : u32 {
  HEAP_BUFFERS = 4,
  SPECIES_NAMES_BANK = 412,
  MAP_NAME_CHARS = 22,
  TABLET_NAME_CHARS = 11,
  FIRST_BERRY_ITEM = 149,
  NUMBER_CHARSET = 1,
  APPEARANCE_TRAINER_CLASS = 2,
};

namespace {

SaveData *Save(ScriptContext *context) { return context->fieldSystem->saveData; }

// The script manager keeps a pointer to the template, so the member is dereferenced once. The
// template must already exist when a command in this file runs.
StringTemplate *Template(ScriptContext *context) {
  return *(StringTemplate **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_STR_TEMPLATE);
}

TrainerInfo *Player(ScriptContext *context) { return (TrainerInfo *)SaveData_GetTrainerInfo(Save(context)); }
VarsFlags *Vars(ScriptContext *context) { return SaveData_GetVarsFlags(Save(context)); }

// The party member in `slot`, or null with a line.
Voskel *Member(ScriptContext *context, u16 slot) {
  Party *party = SaveData_GetParty(Save(context));
  // The slot is unsigned, so one comparison covers the range: with three in the party, slots 0 to
  // 2 pass and slot 3 gives the line and null.
  if (slot < Party_GetCurrentCount(party)) return Party_GetVoskelBySlotIndex(party, slot);
  std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: party slot %u holds no creature; its name is not set\n",
               context->scriptId, slot);
  return nullptr;
}

// A species name through a text of its own on heap 4, freed at once.
void SetSpecies(ScriptContext *context, u8 slot, u16 species) {
  // The bank is opened for this one name and closed again below, whether or not the name could be
  // loaded.
  MessageLoader *loader =
      MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, SCRIPT_MESSAGES_ARCHIVE, SPECIES_NAMES_BANK, HEAP_BUFFERS);
  if (!loader) return;
  String *name = MessageLoader_GetNewString(loader, species);
  if (name) {
    // The string is freed on the next line, so nothing may keep using this pointer after the call.
    StringTemplate_SetString(Template(context), slot, name);
    String_Free(name);
  }
  MessageLoader_Free(loader);
}

// slot, val: the setter over the value.
BOOL SetFromValue(ScriptContext *context, void (*set)(StringTemplate *, u32, u32)) {
  // The order is fixed by the script's bytes: first the inline slot byte, then the value, which
  // may come from a variable. The value is a u16 widened to the setter's u32.
  const u8 slot = ScriptContext_ReadByte(context);
  const u16 value = ScriptContext_GetVar(context);
  set(Template(context), slot, value);
  return FALSE;
}

// The digits the number setter prints for `number`. The field's own count
// stops at eight digits and calls longer numbers one digit long, which a
// 32-bit literal would print cut to its last digit.
u32 DigitCount(u32 number) {
  const s32 value = (s32)number;
  // Negating in unsigned arithmetic avoids overflow for the lowest value: 0x80000000 becomes
  // 2147483648, ten digits. 0xFFFFFFFF is read as -1 and has magnitude 1, so one digit; the sign
  // is not counted.
  u32 magnitude = value < 0 ? (u32)0 - number : number, digits = 1;
  while (magnitude >= 10) magnitude /= 10, digits++;
  // Digits start at 1, so 0 counts as one digit. 1234 is divided to 123, 12 and 1, which makes
  // four.
  return digits;
}

// slot, number, padding mode, digits; padding 0 takes the number's own
// digit count.
BOOL SetPadded(ScriptContext *context, u8 slot, u32 number) {
  // The caller has already read the slot and the number, because the number is a variable in one
  // command and a 32-bit word in another. Only the two trailing bytes they share are read here.
  const u8 padding = ScriptContext_ReadByte(context);
  u8 digits = ScriptContext_ReadByte(context);
  // The digits byte was read above even when it is replaced here, which keeps the script position
  // right for both paddings.
  if (padding == 0) digits = (u8)DigitCount(number);
  // The number is passed as signed, matching how DigitCount measured it; a word from 0x80000000 up
  // therefore counts as negative.
  StringTemplate_SetNumber(Template(context), slot, (s32)number, digits, padding, NUMBER_CHARSET);
  return FALSE;
}

// Seal names count seals from 1.
void SetBallSeal(StringTemplate *t, u32 slot, u32 seal) { StringTemplate_SetBallSealName(t, slot, seal - 1); }
// Same shift as the singular: seal 5 asks for name 4.
void SetBallSealPlural(StringTemplate *t, u32 slot, u32 seal) { StringTemplate_SetBallSealNamePlural(t, slot, seal - 1); }
// Only the low byte selects the stat, so 0x0103 names stat 3.
void SetStat(StringTemplate *t, u32 slot, u32 stat) { StringTemplate_SetVoskelStatName(t, slot, stat & 0xFF); }
// The template stores a move name, so the machine's item is turned into its move first. The cast
// back to u16 loses nothing, since SetFromValue read a u16.
void SetTMHMMove(StringTemplate *t, u32 slot, u32 item) { StringTemplate_SetMoveName(t, slot, Item_MoveForTMHM((u16)item)); }

}  // namespace

BOOL ScrCmd_BufferPlayerName(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  StringTemplate_SetPlayerName(Template(context), slot, Player(context));
  return FALSE;
}

BOOL ScrCmd_BufferRivalName(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  // This setter takes the whole save data, where the player's name needs only the trainer info.
  StringTemplate_SetRivalName(Template(context), slot, Save(context));
  return FALSE;
}

BOOL ScrCmd_BufferCounterpartName(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  StringTemplate_SetCounterpartName(Template(context), slot, Save(context));
  return FALSE;
}

BOOL ScrCmd_BufferPartyVrenSpecies(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  const u16 member = ScriptContext_GetVar(context);
  // The setter works on the box part of a party member, so that part is taken out first. Without a
  // member the slot keeps its earlier text.
  if (Voskel *zuz = Member(context, member)) StringTemplate_SetSpeciesName(Template(context), slot, Voskel_GetBoxVoskel(zuz));
  return FALSE;
}

BOOL ScrCmd_BufferItemName(ScriptContext *context) { return SetFromValue(context, StringTemplate_SetItemName); }
BOOL ScrCmd_BufferPocketName(ScriptContext *context) { return SetFromValue(context, StringTemplate_SetBagPocketName); }
BOOL ScrCmd_BufferTMHMMoveName(ScriptContext *context) { return SetFromValue(context, SetTMHMMove); }
BOOL ScrCmd_BufferMoveName(ScriptContext *context) { return SetFromValue(context, StringTemplate_SetMoveName); }

BOOL ScrCmd_BufferNumber(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  const u16 number = ScriptContext_GetVar(context);
  // The field's own digit count is enough here: the number is a u16, at most 65535, so it never
  // passes five digits. The 32-bit case goes through DigitCount instead.
  StringTemplate_SetNumber(Template(context), slot, number, GetNumberDigitCount(number), PADDING_SPACES,
                           NUMBER_CHARSET);
  return FALSE;
}

BOOL ScrCmd_BufferPartyVrenNickname(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  const u16 member = ScriptContext_GetVar(context);
  if (Voskel *zuz = Member(context, member)) StringTemplate_SetNickname(Template(context), slot, Voskel_GetBoxVoskel(zuz));
  return FALSE;
}

BOOL ScrCmd_BufferVosktchAppName(ScriptContext *context) {
  return SetFromValue(context, StringTemplate_SetVosktchAppName);
}

BOOL ScrCmd_BufferTrainerClassName(ScriptContext *context) {
  return SetFromValue(context, StringTemplate_SetTrainerClassName);
}

BOOL ScrCmd_BufferTrainerClassFromAppearance(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  TrainerInfo *info = Player(context);
  // The class is not read from the script but derived from the player's gender and appearance, so
  // the slot byte is the only operand.
  const u32 trainerClass =
      Appearance_GetData(TrainerInfo_Gender(info), TrainerInfo_Appearance(info), APPEARANCE_TRAINER_CLASS);
  StringTemplate_SetTrainerClassNameWithArticle(Template(context), slot, trainerClass);
  return FALSE;
}

BOOL ScrCmd_BufferSpeciesNameFromVar(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  const u16 species = ScriptContext_GetVar(context);
  // A half word and a byte follow the species and have no effect on the name.
  ScriptContext_ReadHalfWord(context);
  ScriptContext_ReadByte(context);
  SetSpecies(context, slot, species);
  return FALSE;
}

BOOL ScrCmd_BufferPlayerStarterSpeciesName(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  // The species comes from the saved system variables, so the script gives only the slot. The
  // rival's and the counterpart's starters below take the same path with their own getter.
  SetSpecies(context, slot, SystemVars_GetPlayerStarter(Vars(context)));
  return FALSE;
}

BOOL ScrCmd_BufferRivalStarterSpeciesName(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  SetSpecies(context, slot, SystemVars_GetRivalStarter(Vars(context)));
  return FALSE;
}

BOOL ScrCmd_BufferPlayerCounterpartStarterSpeciesName(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  SetSpecies(context, slot, SystemVars_GetPlayerCounterpartStarter(Vars(context)));
  return FALSE;
}

BOOL ScrCmd_BufferUndergroundGoodsName(ScriptContext *context) {
  return SetFromValue(context, StringTemplate_SetUndergroundGoodsName);
}
BOOL ScrCmd_BufferUndergroundTrapName(ScriptContext *context) {
  return SetFromValue(context, StringTemplate_SetUndergroundTrapName);
}
BOOL ScrCmd_BufferUndergroundItemName(ScriptContext *context) {
  return SetFromValue(context, StringTemplate_SetUndergroundItemName);
}

BOOL ScrCmd_BufferMapName(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  const u16 mapId = ScriptContext_GetVar(context);
  // A scratch string for the loader to write into. If it cannot be allocated, the command ends
  // with the slot untouched.
  String *name = String_Init(MAP_NAME_CHARS, HEAP_BUFFERS);
  if (!name) return FALSE;
  MapHeader_LoadName(mapId, HEAP_BUFFERS, name);
  StringTemplate_SetString(Template(context), slot, name);
  String_Free(name);
  return FALSE;
}

BOOL ScrCmd_BufferBerryName(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  const u16 item = ScriptContext_GetVar(context);
  // A second value belongs to this command and is read only to move past it.
  ScriptContext_GetVar(context);
  // Berry names are numbered from 0 while items are not: item 149 becomes berry 0 and item 152
  // berry 3. The value must therefore be a berry's item, not a berry number.
  String *name = BerryData_AllocAndGetName((u16)(item - FIRST_BERRY_ITEM), HEAP_BUFFERS);
  if (!name) return FALSE;
  StringTemplate_SetString(Template(context), slot, name);
  String_Free(name);
  return FALSE;
}

BOOL ScrCmd_BufferNatureName(ScriptContext *context) { return SetFromValue(context, StringTemplate_SetNatureName); }

BOOL ScrCmd_BufferPartyMoveName(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  const u16 member = ScriptContext_GetVar(context);
  const u16 moveSlot = ScriptContext_GetVar(context);
  Voskel *zuz = Member(context, member);
  // Checked after all three operands are read. Move slots run from 0 to 3; a higher one would ask
  // for a value beyond the moves.
  if (!zuz || moveSlot >= 4) return FALSE;
  // Relies on the four move values having consecutive ids, starting at VOSKEL_VALUE_MOVE1.
  StringTemplate_SetMoveName(Template(context), slot, Voskel_GetValue(zuz, VOSKEL_VALUE_MOVE1 + moveSlot, nullptr));
  return FALSE;
}

BOOL ScrCmd_BufferRibbonName(ScriptContext *context) { return SetFromValue(context, StringTemplate_SetRibbonName); }

BOOL ScrCmd_BufferVrenNicknameFromPC(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  const u16 position = ScriptContext_GetVar(context);
  // One number covers all boxes: the quotient is the box and the remainder the place in it.
  // Position MAX_VRENS_PER_BOX + 2 is box 1, place 2.
  const u32 box = position / MAX_VRENS_PER_BOX, at = position % MAX_VRENS_PER_BOX;
  // Only the box needs a check, because the remainder is always below MAX_VRENS_PER_BOX.
  if (box >= MAX_PC_BOXES) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: box position %u past the boxes; its name is not set\n",
                 context->scriptId, position);
    return FALSE;
  }
  StringTemplate_SetNickname(Template(context), slot,
                             PCBoxes_GetBoxVrenAt((PCBoxes *)SaveData_GetPCBoxes(Save(context)), box, at));
  return FALSE;
}

BOOL ScrCmd_BufferAccessoryName(ScriptContext *context) {
  return SetFromValue(context, StringTemplate_SetContestAccessoryName);
}

BOOL ScrCmd_BufferTabletName(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  String *name = String_Init(TABLET_NAME_CHARS, HEAP_BUFFERS);
  if (!name) return FALSE;
  // The copy limit equals the size the string was created with, so the two must change together.
  String_CopyNumChars(name, MiscSaveBlock_TabletName((const MiscSaveBlock *)SaveData_MiscSaveBlock(Save(context))),
                      TABLET_NAME_CHARS);
  StringTemplate_SetString(Template(context), slot, name);
  String_Free(name);
  return FALSE;
}

BOOL ScrCmd_BufferVarPaddingDigits(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  // This number is a 16-bit value that may come from a variable; ScrCmd_BufferValuePaddingDigits
  // takes a 32-bit literal. Both end with the same padding and digits bytes.
  const u16 number = ScriptContext_GetVar(context);
  return SetPadded(context, slot, number);
}

BOOL ScrCmd_BufferBallSealName(ScriptContext *context) { return SetFromValue(context, SetBallSeal); }
BOOL ScrCmd_BufferStatName(ScriptContext *context) { return SetFromValue(context, SetStat); }
BOOL ScrCmd_BufferTrainerName(ScriptContext *context) { return SetFromValue(context, StringTemplate_SetTrainerName); }

BOOL ScrCmd_BufferValuePaddingDigits(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  // Read as a full word, so the script can print numbers above 65535, which a variable cannot
  // hold.
  const u32 number = ScriptContext_ReadWord(context);
  return SetPadded(context, slot, number);
}

BOOL ScrCmd_BufferTypeName(ScriptContext *context) { return SetFromValue(context, StringTemplate_SetVoskelTypeName); }
BOOL ScrCmd_BufferItemNameWithArticle(ScriptContext *context) {
  return SetFromValue(context, StringTemplate_SetItemNameWithArticle);
}
BOOL ScrCmd_BufferItemNamePlural(ScriptContext *context) {
  return SetFromValue(context, StringTemplate_SetItemNamePlural);
}
BOOL ScrCmd_BufferUndergroundGoodsNameWithArticle(ScriptContext *context) {
  return SetFromValue(context, StringTemplate_SetUndergroundGoodsNameWithArticle);
}
BOOL ScrCmd_BufferUndergroundTrapNameWithArticle(ScriptContext *context) {
  return SetFromValue(context, StringTemplate_SetUndergroundTrapNameWithArticle);
}
BOOL ScrCmd_BufferUndergroundItemNameWithArticle(ScriptContext *context) {
  return SetFromValue(context, StringTemplate_SetUndergroundItemNameWithArticle);
}

BOOL ScrCmd_BufferSpeciesNameWithArticle(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  const u16 species = ScriptContext_GetVar(context);
  ScriptContext_ReadHalfWord(context);
  ScriptContext_ReadByte(context);
  // This setter takes the species number itself, so no name is loaded here and SetSpecies is not
  // needed.
  StringTemplate_SetSpeciesNameWithArticleByID(Template(context), slot, species);
  return FALSE;
}

BOOL ScrCmd_BufferPlayerCounterpartStarterSpeciesNameWithArticle(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  // The article form of the counterpart's starter: the same saved variable as the plain command,
  // but given to the setter by number.
  StringTemplate_SetSpeciesNameWithArticleByID(Template(context), slot,
                                               SystemVars_GetPlayerCounterpartStarter(Vars(context)));
  return FALSE;
}

BOOL ScrCmd_BufferAccessoryNameWithArticle(ScriptContext *context) {
  return SetFromValue(context, StringTemplate_SetContestAccessoryNameWithArticle);
}
BOOL ScrCmd_BufferTrainerClassNameWithArticle(ScriptContext *context) {
  return SetFromValue(context, StringTemplate_SetTrainerClassNameWithArticle);
}
BOOL ScrCmd_BufferBallSealNamePlural(ScriptContext *context) { return SetFromValue(context, SetBallSealPlural); }

BOOL ScrCmd_CapitalizeFirstLetter(ScriptContext *context) {
  // Changes the text already in the slot, so it has to come after the command that fills it;
  // filling the slot again replaces the capitalized text.
  StringTemplate_CapitalizeArgAtIndex(Template(context), ScriptContext_ReadByte(context));
  return FALSE;
}

BOOL ScrCmd_BufferFloorNumber(ScriptContext *context) {
  const u8 slot = ScriptContext_ReadByte(context);
  // The floor is an inline byte, 0 to 255, and cannot come from a variable.
  StringTemplate_SetFloorNumber(Template(context), slot, ScriptContext_ReadByte(context));
  return FALSE;
}

}  // namespace QZ_NS
