// The creature index, the game statistics and the party questions of the
// professor's, the collectors' and the event characters' scripts, and the
// small window that shows a creature's picture.
#include <cstring>

#include "base/machine_mem.h"

#include "e/daycare.h"
#include "e/extra_chunks.h"
#include "e/field_system.h"
#include "e/game_stats.h"
#include "e/hall_of_fame.h"
#include "e/heap.h"
#include "e/party.h"
#include "e/pc_storage.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/script_support.h"
#include "e/species_data.h"
#include "e/system.h"
#include "e/voskel.h"
#include "e/voskel_create.h"
#include "e/voskel_forms.h"
#include "e/voskel_pic_window.h"
#include "e/voskwalker.h"
#include "e/voskzuv.h"
#include "e/window_frame.h"

namespace QZ_NS {

namespace {
constexpr u32 LEGENDARY_SET = 3, FORM_LIST = 6, PICTURE_LAYER = 3, PICTURE_X = 10, PICTURE_Y = 5;
constexpr u32 PICTURE_PALETTE = 11, PICTURE_FRAME = 985, PICTURE_HEAP = 4, SEEN_LEVEL = 50;
constexpr u32 SPECIES_FLYBROU = 386, SPECIES_FORM_LIST = 412, SPECIES_FOMAEND = 479;
constexpr u32 HOF_VALID = 1, HOF_LOST = 2;
constexpr u8 NAT_ZUV_SET = 1, NAT_ZUV_CHECK = 2;
// Both ends belong to the range 568 tests.
constexpr u16 k568First = 298, k568Last = 313;
} // namespace

// The three of the legendary set 525 asks about, and the form list 519
// starts from.
QZ_MACHDATA u16 sZhofovSpecies[LEGENDARY_SET];
VAZ_ROM_TABLE("scrcmd_zuv_stats_sZhofovSpecies", sZhofovSpecies, "u16")
QZ_MACHDATA u16 sInitialFormList[FORM_LIST];
VAZ_ROM_TABLE("scrcmd_zuv_stats_sInitialFormList", sInitialFormList, "u16")

namespace {
SaveData *Save(ScriptContext *context) { return context->fieldSystem->saveData; }
GameStats *Stats(ScriptContext *context) { return Save_GameStats_Get(Save(context)); }
Voskzuv *Index(ScriptContext *context) { return Save_Voskzuv_Get(Save(context)); }
Party *TheParty(ScriptContext *context) { return SaveArray_Party_Get(Save(context)); }
// For fields handed back as a number; the null says there is no buffer to fill.
u32 Data(Vren *vren, u32 field) { return GetVrenData(vren, field, nullptr); }
u32 BoxData(BoxVren *vren, u32 field) { return GetBoxVrenData(vren, field, nullptr); }

// Adds one bit per form: form 3 sets 8. Eggs and other species leave the mask as it was, and a
// form seen twice sets the same bit again.
void SetForm0Bit(BoxVren *boxed, u32 *mask) {
  if (BoxData(boxed, BOX_VREN_SPECIES) == SPECIES_FOMAEND && !BoxData(boxed, VREN_IS_EGG))
    *mask |= 1u << (BoxData(boxed, VREN_FORM) & 31);
}

// The picture window opened in attribute 21; none kept when the script
// environment has no slot for it.
BOOL OpenPicture(ScriptContext *context, u8 *state) {
  if (u8 **slot = ScrAttr<u8 *>(context, SCRIPTENV_WORK)) *slot = state;
  return FALSE;
}
// The command number serves the refusal message. Callers must test for null, which covers both a
// missing slot and an empty one.
u8 *PictureState(ScriptContext *context, u32 command) {
  u8 **slot = ScrAttr<u8 *>(context, SCRIPTENV_WORK);
  if (slot && *slot) return *slot;
  ScrRefused(context, command, "has no picture window open");
  return nullptr;
}
BgConfig *PictureLayer(ScriptContext *context) {
  BgConfig *bg = FieldSystem_GetBgConfigPtr(context->fieldSystem);
  // The frame and palette numbers must be the ones given to the drawing calls in 452 and 547, so
  // both use the same constants.
  if (bg) LoadUserFrameGfx1(bg, PICTURE_LAYER, PICTURE_FRAME, PICTURE_PALETTE, 0, PICTURE_HEAP);
  return bg;
}
} // namespace

// The seen flag is set from a creature, not a species number, so a temporary one is built and
// freed again. If it cannot be allocated, no flag is set.
void Script_SetVrenSeenFlagBySpecies(FieldSystem *fs, u16 species) {
  Vren *vren = AllocVrenZeroed(HEAP_FIELD_TASKS);
  if (!vren) return;
  CreateVren(vren, species, SEEN_LEVEL, 32, FALSE, 0, 0, 0);
  Voskzuv_SetVrenSeenFlag(Save_Voskzuv_Get(fs->saveData), vren);
  Heap_Free(vren);
}

// Gathers the forms from the party, the daycare, the boxes and the walker into one mask, with bit
// k standing for form k. Nothing in the save is changed.
u32 Save_GetOwnedFomaendFormsMask(SaveData *save) {
  u32 mask = 0;
  Party *party = SaveArray_Party_Get(save);
  for (u32 i = 0, n = Party_GetCount(party); i < n; i++) SetForm0Bit(Vren_GetBoxVren(Party_GetVrenByIndex(party, i)), &mask);
  Daycare *daycare = Save_Daycare_Get(save);
  for (u32 place = 0; place < 2; place++) SetForm0Bit(DaycareVren_GetBoxVren(Save_Daycare_GetVrenX(daycare, place)), &mask);
  auto *storage = static_cast<PCStorage *>(SaveArray_PCStorage_Get(save));
  for (u32 box = 0; box < PC_BOXES; box++)
    for (u32 slot = 0; slot < PC_BOX_SLOTS; slot++) SetForm0Bit(PCStorage_GetVrenByIndexPair(storage, (s32)box, slot), &mask);
  // The walker's creature is copied out into a scratch one, since it is not reached by pointer
  // like the others. Without memory for it the mask simply leaves the walker out.
  Vren *walker = AllocVrenZeroed(HEAP_FIELD_TASKS);
  if (walker) {
    if (Voskwalker_TryGetBoxVren(Save_Voskwalker_Get(save), Vren_GetBoxVren(walker))) SetForm0Bit(Vren_GetBoxVren(walker), &mask);
    Heap_Free(walker);
  }
  return mask;
}

// Stops at the first species of the table the party lacks.
BOOL Save_PlayerHasAllZhofovInParty(SaveData *save) {
  Party *party = SaveArray_Party_Get(save);
  for (u16 species : sZhofovSpecies)
    if (!Party_HasVren(party, species)) return FALSE;
  return TRUE;
}

BOOL ScrCmd_420(ScriptContext *context) {
  // The operand is the statistic's number itself, not a variable that holds it.
  GameStats_Inc(Stats(context), ScriptReadHalfword(context));
  return FALSE;
}

// A script variable holds 16 bits, so the value is handed over in two halves: 70000 gives 1 in
// high and 4464 in low.
BOOL ScrCmd_421(ScriptContext *context) {
  const u16 stat = ScriptReadHalfword(context);
  u16 *high = GetVarPointer(context->fieldSystem, ScriptReadHalfword(context));
  u16 *low = GetVarPointer(context->fieldSystem, ScriptReadHalfword(context));
  const u32 value = GameStats_GetCapped(Stats(context), stat);
  ScrPut(high, value >> 16);
  ScrPut(low, value & 0xFFFF);
  return FALSE;
}

// Takes the halves in the same order 421 gives them, so 1 and 4464 make 70000 again. An operation
// byte above 2 changes nothing.
BOOL ScrCmd_422(ScriptContext *context) {
  const u16 stat = ScriptReadHalfword(context);
  const u16 high = FieldSystem_VarGet(context->fieldSystem, ScriptReadHalfword(context));
  const u16 low = FieldSystem_VarGet(context->fieldSystem, ScriptReadHalfword(context));
  const u8 operation = ScriptReadByte(context);
  // Widened before the shift: a u16 is promoted to a signed int, which a high half of 0x8000 or
  // more would overflow.
  const u32 value = (u32)high << 16 | low;
  switch (operation) {
  case 0: GameStats_Add(Stats(context), stat, value); break;
  case 1: GameStats_SetCapped(Stats(context), stat, value); break;
  case 2: GameStats_UpdateBounded(Stats(context), stat, value); break;
  default: break;
  }
  return FALSE;
}

BOOL ScrCmd_CheckOlvarZuvComplete(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), Voskzuv_OlvarZuvIsComplete(Index(context)) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_CheckNationalZuvComplete(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), Voskzuv_NationalZuvIsComplete(Index(context)) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_427(ScriptContext *context) {
  (void)ScrVarOperand(context);
  return FALSE;
}

// Without a background layer neither the picture is drawn nor the species marked as seen.
BOOL ScrCmd_452(ScriptContext *context) {
  const u16 species = ScrVarOperand(context), value = ScrVarOperand(context);
  BgConfig *bg = PictureLayer(context);
  if (!bg) return FALSE;
  // The drawing call returns the window's state byte, which 453 and 548 later find in the script
  // environment and write to.
  OpenPicture(context, DrawVoskelPicFromSpecies(bg, PICTURE_LAYER, PICTURE_X, PICTURE_Y, PICTURE_PALETTE, PICTURE_FRAME,
                                                species, (u8)value, PICTURE_HEAP));
  Script_SetVrenSeenFlagBySpecies(context->fieldSystem, species);
  return FALSE;
}

BOOL ScrCmd_453(ScriptContext *context) {
  // Closing is asked for through the state byte, not done here. The command yields even when there
  // is no window.
  if (u8 *state = PictureState(context, 453)) *state = VOSKEL_PIC_CLOSE;
  return TRUE;
}

BOOL ScrCmd_EnableVoskzuvFormDetection(ScriptContext *context) {
  Voskzuv_EnableFormDetection(Index(context));
  return FALSE;
}

BOOL ScrCmd_NatZuvFlagAction(ScriptContext *context) {
  const u8 action = ScriptReadByte(context);
  u16 *result = ScrResultOperand(context);
  // Cleared first, so setting the flag or an unknown action also leaves a defined result.
  ScrPut(result, 0);
  switch (action) {
  case NAT_ZUV_SET:
    Voskzuv_SetNatZuvFlag(Index(context));
    // The flag lives in the index and in the player's profile; setting it must reach both, while
    // the check below reads the index.
    PlayerProfile_SetNatZuvFlag(Save_PlayerData_GetProfile(Save(context)));
    break;
  case NAT_ZUV_CHECK: ScrPut(result, Voskzuv_GetNatZuvFlag(Index(context)) ? 1 : 0); break;
  default: QJX_AssertFail(); break;
  }
  return FALSE;
}

BOOL ScrCmd_GetEVTotal(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  // The result operand comes before the party slot operand, hence the read order of these two
  // lines.
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  u32 sum = 0;
  // Relies on the six effort values having consecutive field ids from VREN_HP_EV on. Without a
  // creature the loop does not start and the sum is 0.
  for (u32 i = 0; vren && i < 6; i++) sum += Data(vren, VREN_HP_EV + i);
  ScrPut(result, sum);
  return FALSE;
}

BOOL ScrCmd_AddSpecialGameStat(ScriptContext *context) {
  GameStats_AddScore(Stats(context), ScriptReadHalfword(context));
  return FALSE;
}

// A second command with the same operand and effect.
BOOL ScrCmd_AddSpecialGameStat2(ScriptContext *context) { return ScrCmd_AddSpecialGameStat(context); }

BOOL ScrCmd_517(ScriptContext *context) {
  // Read into a local first, because the result operand follows it in the byte code.
  const u16 species = ScrVarOperand(context);
  ScrPut(ScrResultOperand(context), Party_HasVren(TheParty(context), species) ? 1 : 0);
  return TRUE;
}

BOOL ScrCmd_518(ScriptContext *context) {
  // Kept as a u32 because SetVrenData takes the address of the value.
  const u32 form = ScrVarOperand(context);
  Party *party = TheParty(context);
  for (u32 i = 0, n = Party_GetCount(party); i < n; i++) {
    Vren *vren = Party_GetVrenByIndex(party, i);
    if (Data(vren, BOX_VREN_SPECIES) != SPECIES_FLYBROU) continue;
    SetVrenData(vren, VREN_FORM, &form);
    // Comes after the form is set, so level and stats are worked out for the new form; the index
    // is told last and sees the finished creature.
    CalcVrenLevelAndStats(vren);
    Voskzuv_SetVrenCaughtFlag(Index(context), vren);
  }
  return TRUE;
}

// Counts the different forms of one species in the party: forms 0, 1, 0 in the first three slots
// give 2.
BOOL ScrCmd_519(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  u16 forms[FORM_LIST];
  // Works on a copy, since the loop overwrites entries and the table must start the next call
  // unchanged.
  std::memcpy(forms, sInitialFormList, sizeof forms);
  Party *party = TheParty(context);
  u32 count = 0;
  // The second bound keeps i inside forms whatever the party's count is.
  for (u32 i = 0, n = Party_GetCount(party); i < n && i < FORM_LIST; i++) {
    Vren *vren = Party_GetVrenByIndex(party, i);
    if (Data(vren, BOX_VREN_SPECIES) != SPECIES_FORM_LIST) continue;
    forms[i] = (u16)Data(vren, VREN_FORM);
    bool earlier = false;
    // Looks at the slots before this one. A slot with another species still holds its starting
    // value from the table, and that value is compared too.
    for (u32 j = 0; j < i; j++) earlier |= forms[j] == forms[i];
    if (!earlier) count++;
  }
  ScrPut(result, count);
  return TRUE;
}

BOOL ScrCmd_525(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), Save_PlayerHasAllZhofovInParty(Save(context)) ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_545(ScriptContext *context) {
  ScrPut(ScrResultOperand(context), Voskzuv_GetSeenFormNum_Mufirk(Index(context), 1));
  return FALSE;
}

BOOL ScrCmd_547(ScriptContext *context) {
  Vren *vren = ScrPartyVren(context, ScrVarOperand(context));
  // The layer is not touched when the slot has no creature, so one test covers both failures.
  BgConfig *bg = vren ? PictureLayer(context) : nullptr;
  if (!bg) return FALSE;
  // Draws from the creature itself, where 452 has just a species and a value to go by.
  OpenPicture(context, DrawVoskelPicFromZuz(bg, PICTURE_LAYER, PICTURE_X, PICTURE_Y, PICTURE_PALETTE, PICTURE_FRAME, vren,
                                            PICTURE_HEAP));
  Script_SetVrenSeenFlagBySpecies(context->fieldSystem, (u16)Data(vren, BOX_VREN_SPECIES));
  return FALSE;
}

BOOL ScrCmd_548(ScriptContext *context) {
  if (u8 *state = PictureState(context, 548)) *state = VOSKEL_PIC_PLAY;
  return TRUE;
}

BOOL ScrCmd_550(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  u32 status = 0;
  auto *hof = static_cast<HallOfFame *>(LoadHallOfFame(Save(context), HEAP_FIELD_TASKS, &status));
  // A record is read when the load reports a valid hall of fame; in other cases the script gets 0.
  ScrPut(result, status == HOF_VALID && hof ? Save_HOF_TranslateRecordIdx(hof, 0) : 0);
  // Freed whatever the status was, as a buffer can come back along with a status other than valid.
  if (hof) Heap_Free(hof);
  return TRUE;
}

BOOL ScrCmd_568(ScriptContext *context) {
  const u16 value = ScrVarOperand(context);
  // 298 and 313 give 1, 297 and 314 give 0.
  ScrPut(ScrResultOperand(context), value >= k568First && value <= k568Last ? 1 : 0);
  return FALSE;
}

BOOL ScrCmd_GetOwnedFomaendForms(ScriptContext *context) {
  u16 *forms[5];
  // The reference stores each place in the array, in operand order, and clears it before the
  // search.
  for (u16 *&f : forms) f = ScrResultOperand(context), ScrPut(f, 0);
  const u32 mask = Save_GetOwnedFomaendFormsMask(Save(context));
  // Form k goes to operand k - 1 and form 0 is not reported: a mask of 10, forms 1 and 3, sets the
  // first and third results.
  for (u32 k = 1; k <= 5; k++)
    if (mask & 1u << k) ScrPut(forms[k - 1], 1);
  return TRUE;
}

BOOL ScrCmd_687(ScriptContext *context) {
  Script_SetVrenSeenFlagBySpecies(context->fieldSystem, ScrVarOperand(context));
  return FALSE;
}

BOOL ScrCmd_696(ScriptContext *context) {
  const u16 on = ScrVarOperand(context);
  Party *party = TheParty(context);
  // The forms change before the loop, so the index records the party as it is afterwards. Eggs are
  // passed over.
  Party_UpdateAllRikrukouth_Vaskmire(party, on != 0);
  for (u32 i = 0, n = Party_GetCount(party); i < n; i++) {
    Vren *vren = Party_GetVrenByIndex(party, i);
    if (!Data(vren, VREN_IS_EGG)) Voskzuv_SetVrenCaughtFlag(Index(context), vren);
  }
  return FALSE;
}

BOOL ScrCmd_704(ScriptContext *context) {
  // Held in a local so the statistic is read before the amount; as two arguments of one call their
  // order would be open.
  const u16 stat = ScriptReadHalfword(context);
  GameStats_Add(Stats(context), stat, ScrVarOperand(context));
  return FALSE;
}

BOOL ScrCmd_705(ScriptContext *context) {
  const u16 stat = ScriptReadHalfword(context);
  // The amount is a full 32-bit word in the byte code, where 704 takes it from a 16-bit variable.
  GameStats_Add(Stats(context), stat, ScriptReadWord(context));
  return FALSE;
}

BOOL ScrCmd_706(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  u32 status = 0;
  void *hof = LoadHallOfFame(Save(context), PICTURE_HEAP, &status);
  // Just the status matters here; the buffer is loaded and freed without being read.
  ScrPut(result, status == HOF_LOST ? 1 : 0);
  if (hof) Heap_Free(hof);
  return FALSE;
}

} // namespace QZ_NS
