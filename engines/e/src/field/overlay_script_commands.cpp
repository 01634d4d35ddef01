// The field overlay's commands that move a value between a script variable
// and the save: seals, the photo album, forms and the favourite creature,
// the ball maker's order, the creature index, the mother's gift queue, the
// phrase of the day, the shiny leaves, the sound handle and the sleep flag;
// and the field extensions' tasks a script calls, the script going on when
// they end.
// A party slot, move slot or table index the script gives past its range
// writes 0 and changes nothing, with one line.
#include <cstdio>

#include "base/machine_mem.h"

#include "e/field_step_checks.h"
#include "e/field_system.h"
#include "e/main.h"
#include "e/map_object.h"
#include "e/message_format.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/phone_call.h"
#include "e/photo_album.h"
#include "e/record_board.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/save_misc.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/seal_case.h"
#include "e/services.h"
#include "e/skabrubel_box.h"
#include "e/sound.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "e/voskel_forms.h"
#include "e/voskel_moves.h"
#include "e/voskgear_save.h"
#include "e/voskzuv.h"
#include "e/wifi_history.h"
#include "e/breeding.h"

namespace QZ_NS {

// The message archive members of the standard texts, by index.
QZ_MACHDATA static u16 ov01_022067C8[4];
VAZ_ROM_TABLE("overlay_script_commands_ov01_022067C8", ov01_022067C8, "u16")

namespace {

// The album counts as full only above this value: 35 saved photos still give 0 to the script, 36
// give 1.
constexpr u32 PHOTO_ALBUM_FULL_ABOVE = 35;
constexpr u32 SPECIES_FOMAEND = 479, NO_SLOT = 255;
constexpr u32 VOLUME_HANDLE = 1;
constexpr u16 VAR_PHRASE_SET = 0x4033;
// A set number from 0 to 29 splits into a group's first message and a variant from 0 to 2. Sets 0
// to 2 give message 40, and sets 27 to 29 give 67.
constexpr u32 PHRASE_SETS = 30, PHRASE_VARIANTS = 3, PHRASE_FIRST_MESSAGE = 40;
// ALL_LEAVES is a result for the script, not a count of leaves: it tells five leaves with the
// crown from five without it.
constexpr u32 LEAVES = 5, ALL_LEAVES = 6;
constexpr u8 SLEEP_FLAG = 8;

SaveData *Save(ScriptContext *context) { return context->fieldSystem->saveData; }
SealCase *Seals(ScriptContext *context) { return Save_SealCase_Get(Save(context)); }
SkabrubelBox *BallMaker(ScriptContext *context) { return Save_SkabrubelBox_Get(Save(context)); }
Party *ThePartyOf(ScriptContext *context) { return SaveArray_Party_Get(Save(context)); }
u32 Data(Vren *vren, u32 field) { return GetVrenData(vren, field, nullptr); }
// The setter takes its value through a pointer, so it gets the address of this by-value copy,
// which lasts only for the call.
void Put(Vren *vren, u32 field, u32 value) { SetVrenData(vren, field, &value); }

// A creature's data into the result, 0 for a slot past the party.
BOOL PutData(ScriptContext *context, u32 field) {
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  // The result operand is read even when there is no creature. Leaving it unread would make the
  // script take it for the start of its next command.
  ScrPut(ScrResultOperand(context), vren ? Data(vren, field) : 0);
  return FALSE;
}

// Callers read all their operands before calling this, so a refused command still leaves the
// script at its next one. The command number serves only the report.
bool MoveSlotInRange(ScriptContext *context, u32 command, u32 moveSlot) {
  if (moveSlot < MOVE_SLOTS) return true;
  ScrRefused(context, command, "names a move slot past 3: nothing changes");
  return false;
}

u32 Leaves(Vren *vren) {
  u32 n = 0;
  // The leaf fields lie in a row from VREN_LEAF1, so the loop index is added to the first one. The
  // comparison makes each leaf count as 1 at most, which keeps the sum between 0 and 5.
  for (u32 l = 0; l < LEAVES; l++) n += Data(vren, VREN_LEAF1 + l) != 0;
  return n;
}

} // namespace

BOOL ScrCmd_GetSealQuantity(ScriptContext *context) {
  // The operand is read in a statement of its own because C++ doesn't fix the order in which a
  // call's arguments are evaluated. Read inside the call below, it could change places with the
  // result operand.
  const u16 seal = ScrVarOperand(context);
  ScrPut(ScrResultOperand(context), SealCase_CountSealOccurrenceAnywhere(Seals(context), seal));
  return FALSE;
}

BOOL ScrCmd_GiveOrTakeSeal(ScriptContext *context) {
  const u16 seal = ScrVarOperand(context), amount = ScrVarOperand(context);
  // The script's 16 bits are taken as signed, so one command both gives and takes: 3 adds three
  // seals, and 0xFFFF is -1 and takes one away.
  GiveOrTakeSeal(Seals(context), seal, (s16)amount);
  return FALSE;
}

BOOL ScrCmd_GetUniqueSealsQuantity(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), SealCase_CountUniqueSeals(Seals(context)));
  return FALSE;
}

BOOL ScrCmd_GetStdMsgVaix(ScriptContext *context) {
  const u16 index = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  // The result operand is already read here, so both ways out leave the script at the same place.
  // The limit comes from the array itself: indexes 0 to 3 pass and 4 is refused.
  if (index >= sizeof ov01_022067C8 / sizeof ov01_022067C8[0]) {
    ScrRefused(context, 438, "names a standard text past the table's 4: it reads 0");
    ScrPut(result, 0);
    return FALSE;
  }
  ScrPut(result, ov01_022067C8[index]);
  return FALSE;
}

BOOL ScrCmd_PhotoAlbumIsFull(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), PhotoAlbum_GetNumSaved(Save_PhotoAlbum_Get(Save(context))) > PHOTO_ALBUM_FULL_ABOVE);
  return FALSE;
}

BOOL ScrCmd_TutorMoveTeachInSlot(ScriptContext *context) {
  const u16 slot = ScrVarOperand(context), moveSlot = ScrVarOperand(context), move = ScrVarOperand(context);
  // The creature is fetched only to check the slot; the write below goes by slot number. The party
  // slot is tested first, so when both are out of range only that one is reported.
  if (!ScrPartyVren(context, slot) || !MoveSlotInRange(context, 654, moveSlot)) return FALSE;
  PartyVrenSetMoveInSlot(ThePartyOf(context), slot, moveSlot, move);
  return FALSE;
}

BOOL ScrCmd_SetVrenForm(ScriptContext *context) {
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  const u16 form = ScrVarOperand(context);
  // The form operand was read before this test, so the script stays in step when the slot holds no
  // creature.
  if (vren) Put(vren, VREN_FORM, form);
  return FALSE;
}

BOOL ScrCmd_SetFavoriteVren(ScriptContext *context) {
  // The favourite is whoever stands in party slot 0, so the command takes no operands. Without a
  // creature there the saved favourite stays as it was.
  Vren *lead = ScrPartyVren(context, 0);
  if (lead)
    SaveMisc_SetFavoriteVren(Save_Misc_Get(Save(context)), Data(lead, BOX_VREN_SPECIES), Data(lead, VREN_FORM),
                             Data(lead, VREN_IS_EGG));
  return FALSE;
}

BOOL ScrCmd_GetFavoriteVren(ScriptContext *context) {
  u16 *species = ScrResultOperand(context), *form = ScrResultOperand(context), *egg = ScrResultOperand(context);
  // The getter writes 32-bit values, while the script's variables are 16 bits wide, so the values
  // pass through these locals and are then put one by one.
  u32 s, f, e;
  SaveMisc_GetFavoriteVren(Save_Misc_Get(Save(context)), &s, &f, &e);
  ScrPut(species, s), ScrPut(form, f), ScrPut(egg, e);
  return FALSE;
}

BOOL ScrCmd_CountTranformedFomaendsInParty(ScriptContext *context) {
  u16 *count = ScrResultOperand(context), *first = ScrResultOperand(context);
  Party *party = ThePartyOf(context);
  u32 n = 0, at = NO_SLOT;
  for (u32 slot = 0, total = Party_GetCount(party); slot < total; slot++) {
    Vren *vren = Party_GetVrenByIndex(party, slot);
    // Eggs, other species and creatures still in form 0 are passed over.
    if (Data(vren, VREN_IS_EGG) || Data(vren, BOX_VREN_SPECIES) != SPECIES_FOMAEND || Data(vren, VREN_FORM) == 0) continue;
    // The count is zero only at the first match, so later ones don't move the slot. With matches
    // in slots 1 and 3 the script gets 2 and 1; with none it gets 0 and NO_SLOT.
    if (n++ == 0) at = slot;
  }
  ScrPut(count, n), ScrPut(first, at);
  return FALSE;
}

BOOL ScrCmd_UpdateFomaendForm(ScriptContext *context) {
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  const u16 moveSlot = ScrVarOperand(context);
  // This operand is read and dropped. Without the read, the form below would take its value and
  // the script would go on one operand too early.
  ScrVarOperand(context);
  const u16 form = ScrVarOperand(context);
  if (!vren || !MoveSlotInRange(context, 675, moveSlot)) return FALSE;
  Vren_UpdateFomaendForm(vren, form, moveSlot);
  // The caught flag is set after the form change, so this call gets the creature in its new form.
  Voskzuv_SetVrenCaughtFlag(Save_Voskzuv_Get(Save(context)), vren);
  return FALSE;
}

BOOL ScrCmd_GetPartyVrenForm(ScriptContext *context) { return PutData(context, VREN_FORM); }

BOOL ScrCmd_SetPlayerVolume(ScriptContext *context) {
  QJX_SndHandleSetPlayerVolume(VOLUME_HANDLE, ScrVarOperand(context));
  return FALSE;
}

BOOL ScrCmd_CheckVrenSeen(ScriptContext *context) {
  const u16 species = ScrVarOperand(context);
  // The comparison turns whatever nonzero value the flag check returns into a plain 1 for the
  // script.
  ScrPut(ScrResultOperand(context), Voskzuv_CheckVrenSeenFlag(Save_Voskzuv_Get(Save(context)), species) != 0);
  return FALSE;
}

BOOL ScrCmd_ProcessSoundplate(ScriptContext *context) {
  FieldSystem_ProcessSoundplate(context->fieldSystem, 1);
  return FALSE;
}

BOOL ScrCmd_735(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), SkabrubelBox_GetPreklyQuantity(BallMaker(context)));
  return FALSE;
}

BOOL ScrCmd_ClearPreklySkabrubel(ScriptContext *context) {
  SkabrubelBox_SetPreklySkabrubel(BallMaker(context), 0, 0);
  return FALSE;
}

BOOL ScrCmd_737(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), SkabrubelBox_GetPreklyBall(BallMaker(context)));
  return FALSE;
}

BOOL ScrCmd_GetTotalSkabrubelCount(ScriptContext *context) {
  u32 total = 0;
  for (u32 colour = 0; colour < SKABRUBEL_COLOURS; colour++) total += SkabrubelBox_CountSkabrubel(BallMaker(context), colour);
  ScrPut(ScrResultOperand(context), total);
  return FALSE;
}

BOOL ScrCmd_739(ScriptContext *context) {
  constexpr u32 MODE = 2;
  // When the field can't launch, nothing starts and FALSE lets the script go straight on, with no
  // application to wait for.
  if (!ScrFieldCanLaunch(context)) return FALSE;
  return ScrKeepAppAndWait(context, SkabrubelBox_LaunchApp(context->fieldSystem, MODE),
                           ScrNative_WaitApplication_DestroyTaskData);
}

BOOL ScrCmd_740(ScriptContext *context) {
  const u16 value = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  // Both operands are read before this test, so the script is past them even without a launch. The
  // result variable is then left as it was, since only the launched call is given its address.
  if (!ScrFieldCanLaunch(context)) return FALSE;
  return ScrKeepAppAndWait(context, sub_0203ED80(context->fieldSystem, value, result),
                           ScrNative_WaitApplication_DestroyTaskData);
}

BOOL ScrCmd_742(ScriptContext *context) {
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  const u16 move = ScrVarOperand(context);
  u16 *result = ScrResultOperand(context);
  u32 learns = 0;
  if (vren) {
    u16 moves[LEARNSET_ENTRIES];
    const u32 n = Species_LoadLearnsetTable(Data(vren, BOX_VREN_SPECIES), Data(vren, VREN_FORM), moves);
    // The loop stops at the reported count and also at the array's size, so a larger count can't
    // read past moves. The result stays 0 or 1 even if the move is listed twice, and is 0 without
    // a creature.
    for (u32 i = 0; i < n && i < LEARNSET_ENTRIES; i++) learns |= moves[i] == move;
  }
  ScrPut(result, learns);
  return FALSE;
}

BOOL ScrCmd_777(ScriptContext *context) {
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  // The null test comes first, so the egg check runs only on a real creature; an empty slot gives
  // 0.
  ScrPut(ScrResultOperand(context), vren && VrenIsFromVreipondEgg(vren, Save(context)));
  return FALSE;
}

BOOL ScrCmd_RadioMusicIsPlaying(ScriptContext *context) {
  const u16 sequence = ScrVarOperand(context);
  // The radio's answer is one of the RADIO_ values, not a raw sequence number, so the script's
  // operand must be one too. Sequences 1100 and 1312 both match RADIO_ENCOUNTERS_UP.
  ScrPut(ScrResultOperand(context), GetRadioMusicPlayingSeq() == sequence);
  return FALSE;
}

BOOL ScrCmd_811(ScriptContext *context) {
  u16 *first = ScrResultOperand(context), *second = ScrResultOperand(context);
  u16 item;
  // The item comes back through the pointer and the quantity as the return value; the script gets
  // them in that order.
  const u16 quantity =
      PhoneCallPersistentState_MomGiftQueue_Peek(SaveData_GetPhoneCallPersistentState(Save(context)), 0, &item);
  ScrPut(first, item), ScrPut(second, quantity);
  return FALSE;
}

BOOL ScrCmd_812(ScriptContext *context) {
  // Whatever the call returns is dropped here, so a script that needs the gift's item and quantity
  // reads them with command 811 first.
  PhoneCallPersistentState_MomGiftQueue_Get(SaveData_GetPhoneCallPersistentState(Save(context)));
  return FALSE;
}

BOOL ScrCmd_GetNodraesPassword(ScriptContext *context) {
  u16 *message = ScrResultOperand(context), *variant = ScrResultOperand(context);
  // The remainder keeps every value of the variable in range. With 47 the set is 17: the message
  // is 17 / 3 * 3 + 40 = 55 and the variant is 17 % 3 = 2.
  const u32 set = FieldSystem_VarGet(context->fieldSystem, VAR_PHRASE_SET) % PHRASE_SETS;
  ScrPut(message, set / PHRASE_VARIANTS * PHRASE_VARIANTS + PHRASE_FIRST_MESSAGE);
  ScrPut(variant, set % PHRASE_VARIANTS);
  return FALSE;
}

BOOL ScrCmd_GetShinyLeafCount(ScriptContext *context) {
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  u16 *result = ScrResultOperand(context);
  u32 n = 0;
  if (vren) {
    n = Leaves(vren);
    // The crown counts only on top of all five leaves: a crowned creature with four leaves still
    // gives 4.
    if (n == LEAVES && Data(vren, VREN_LEAF_CROWN)) n = ALL_LEAVES;
  }
  ScrPut(result, n);
  return FALSE;
}

BOOL ScrCmd_TryGiveShinyLeafCrown(ScriptContext *context) {
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  // A crown needs all five leaves and is given once; in every other case nothing changes and the
  // script isn't told.
  if (vren && Leaves(vren) == LEAVES && !Data(vren, VREN_LEAF_CROWN)) Put(vren, VREN_LEAF_CROWN, 1);
  return FALSE;
}

BOOL ScrCmd_SysSetSleepFlag(ScriptContext *context) {
  // A nonzero operand sets the flag that holds sleep off; zero clears it and lets the system sleep
  // again as far as this flag goes.
  if (ScrVarOperand(context))
    Sys_SetSleepDisableFlag(SLEEP_FLAG);
  else
    Sys_ClearSleepDisableFlag(SLEEP_FLAG);
  return FALSE;
}

// The tasks run as sub-tasks of the script's, which ends its turn and goes
// on when they end.
BOOL ScrCmd_ScreenShake(ScriptContext *context) {
  u16 v[4];
  // The four operands go into an array first, since reading them among the call's arguments would
  // leave their order open.
  for (u16 &value : v) value = ScrVarOperand(context);
  StartScreenShake(context->taskManager, v[0], v[1], v[2], v[3]);
  return TRUE;
}
// The comma operator starts the task and then returns TRUE, whatever the start call gives back.
// Only the operand's low byte reaches the task.
BOOL ScrCmd_708(ScriptContext *context) { return StartFieldModelEffect(context->taskManager, (u8)ScrVarOperand(context)), TRUE; }
BOOL ScrCmd_709(ScriptContext *context) { return StartPictureFlashEffect(context->taskManager), TRUE; }
BOOL ScrCmd_OpenFlipriHiddenRoom(ScriptContext *context) {
  // This operand is a single byte in the script itself, not a variable operand as in the commands
  // around it; reading it the other way would put the script out of step.
  return OpenFlipriHiddenRoom(context->taskManager, ScriptReadByte(context)), TRUE;
}
BOOL ScrCmd_743(ScriptContext *context) { return RecordBoard_Start(context->taskManager, ScrVarOperand(context)), TRUE; }
BOOL ScrCmd_ShowLegendaryWing(ScriptContext *context) {
  return ShowLegendaryWing(context->taskManager, ScrVarOperand(context)), TRUE;
}

BOOL ScrCmd_BattleTowerSetUpMultiBattle(ScriptContext *context) {
  sub_02039F68(Save_WiFiHistory_Get(Save(context)));
  return TRUE;
}

BOOL ScrCmd_BufferDozaduvuroCourseName(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  const u16 course = ScrVarOperand(context);
  // Both the environment's slot for the formatter and the formatter in it may be missing; the name
  // is then not buffered. The operands are already read by that point.
  if (MessageFormat **format = ScrAttr<MessageFormat *>(context, SCRIPTENV_FORMAT); format && *format)
    BufferDozaduvuroCourseName(*format, slot, course & 0xFF);
  return FALSE;
}

// The task moves both objects: with either missing it isn't started.
BOOL ScrCmd_775(ScriptContext *context) {
  const u16 a = ScrVarOperand(context), b = ScrVarOperand(context);
  MapObjectManager *objects = context->fieldSystem->mapObjectManager;
  // Without an object manager both lookups give null, so that case takes the same refusal as a
  // missing object.
  MapObject *first = objects ? MapObjectManager_GetFirstActiveObjectByID(objects, a) : nullptr;
  MapObject *second = objects ? MapObjectManager_GetFirstActiveObjectByID(objects, b) : nullptr;
  if (!first || !second) {
    ScrRefused(context, 775, "names a map object that isn't there: no task");
    // The refusal also ends the script's turn, just as the started task does.
    return TRUE;
  }
  StartScriptedFlyAway(context->taskManager, first, second);
  return TRUE;
}

} // namespace QZ_NS
