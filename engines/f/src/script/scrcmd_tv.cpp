// The television commands: the reporter's interviews (their question,
// whether one can be held, the answer stored as a segment), the segments
// story events record, and the side records scripts read or fill.
#include <cstdio>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "f/field_system.h"
#include "f/game_records.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/party.h"
#include "f/party_util.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/tv_broadcast.h"
#include "f/tv_schedule.h"
#include "f/tv_segment.h"
#include "f/voskel.h"
#include "f/vosktch_save.h"

namespace QZ_NS {

namespace {

// Serves the scripts of the television reporter and the programmes. Interviews are driven by a
// table with one row per id: its hooks decide whether the interview can be held, fill the
// question's template and store the answer. A script would normally check eligibility, then call
// ScrCmd_CallTVInterview with function 0 for the question and with function 1 for the answer,
// though nothing here enforces that order. Most of the state sits in the save's broadcast data,
// whose records are partly read as raw bytes at fixed offsets. The other commands select broadcast
// messages or record segments directly.
typedef void (*InterviewSaveFunc)(FieldSystem *fieldSystem, u16 answer);
typedef void (*InterviewMessageFunc)(FieldSystem *fieldSystem, StringTemplate *strTemplate);
typedef BOOL (*InterviewEligibleFunc)(FieldSystem *fieldSystem);

}  // namespace

// One row of the interview table. Any of the three hooks may be null, and each user handles that
// in its own way: no `save` stores nothing, no `loadMessage` leaves the template as it is, and no
// `isEligible` sets no further condition. The field order has to match the format string given
// with the table's asset.
struct TVInterview {
  InterviewSaveFunc save;
  InterviewMessageFunc loadMessage;
  InterviewEligibleFunc isEligible;
  u32 messageId;
};

namespace {

enum : u32 {
  TV_INTERVIEWS = 19,
  BANK_INTERVIEW_QUESTIONS = 621,
  BANK_TV_FRAMING = 622,
  BANK_TV_COMMERCIALS = 623,
  TRAINER_SCORE_INTERVIEW = 3,
  TV_KIND_INTERVIEWS = 1,
  NAME_TEXT_LENGTH = 64,
  NAME_TEXT_HEAP = 4,
};

TVBroadcast *Broadcast(FieldSystem *fs) { return (TVBroadcast *)SaveData_GetTVBroadcast(fs->saveData); }
// A record counts as present when its first byte is nonzero.
bool Present(const void *record) { return *(const u8 *)record != 0; }
// The species is in bytes 2 and 3, low byte first. Joining single bytes needs no alignment: 0x19
// followed by 0x01 gives 0x0119, or 281.
u16 Species(const void *record) {
  const u8 *at = (const u8 *)record + 2;
  return (u16)(at[0] | at[1] << 8);
}

// From here to FrontierMultiPresent are the table's eligibility hooks. Each asks only whether the
// thing the interview is about exists; the general test by id is made in TVInterview_IsEligible.
BOOL TowerCornerPresent(FieldSystem *fs) { return Present(sub_0202E7FC(Broadcast(fs))); }
BOOL WatchEnabled(FieldSystem *fs) { return Vosktch_IsEnabled(SaveData_GetVosktch(fs->saveData)); }
BOOL ShowcasePresent(FieldSystem *fs) { return Present(TVBroadcast_GetShowcasedVoskel(Broadcast(fs))); }
BOOL PhotoPresent(FieldSystem *fs) { return ImageClips_DressUpPhotoHasData(SaveData_GetImageClips(fs->saveData), 0); }
BOOL TreatCornerPresent(FieldSystem *fs) { return Present(sub_0202E7F0(Broadcast(fs))); }
BOOL SquarePresent(FieldSystem *fs) { return Present(sub_0202E7E4(Broadcast(fs))); }
BOOL FrontierSinglePresent(FieldSystem *fs) { return Present(sub_0202E810(Broadcast(fs))); }
BOOL FrontierMultiPresent(FieldSystem *fs) { return Present(sub_0202E81C(Broadcast(fs))); }

// This and the next three are the question hooks, and each fills template slot 0. With no creature
// but eggs in the party, the slot is left untouched.
void LeadSpecies(FieldSystem *fs, StringTemplate *t) {
  if (Voskel *lead = Party_FindFirstNonEggVren(SaveData_GetParty(fs->saveData)))
    StringTemplate_SetSpeciesName(t, 0, Voskel_GetBoxVoskel(lead));
}
void WatchAppName(FieldSystem *fs, StringTemplate *t) {
  StringTemplate_SetVosktchAppName(t, 0, Vosktch_CurrentAppID(SaveData_GetVosktch(fs->saveData)));
}
// Reads the record that SquarePresent tests, so the species has meaning only if that check held.
void SquareSpecies(FieldSystem *fs, StringTemplate *t) {
  StringTemplate_SetSpeciesNameWithArticleByID(t, 0, Species(sub_0202E7E4(Broadcast(fs))));
}
void FrontierSingleSpecies(FieldSystem *fs, StringTemplate *t) {
  StringTemplate_SetSpeciesNameWithArticleByID(t, 0, Species(sub_0202E810(Broadcast(fs))));
}
void FrontierPartnerName(FieldSystem *fs, StringTemplate *t) {
  const u8 *record = (const u8 *)sub_0202E81C(Broadcast(fs));
  u16 chars[9] = {};
  // Eight 16-bit characters, low byte first, start at byte 6 of the record; the last, i = 7, comes
  // from bytes 20 and 21.
  for (u32 i = 0; i < 8; i++) chars[i] = (u16)(record[6 + 2 * i] | record[7 + 2 * i] << 8);
  chars[8] = 0xFFFF;  // a full name still ends
  String *name = String_Init(NAME_TEXT_LENGTH, NAME_TEXT_HEAP);
  // If no string can be made, slot 0 stays unfilled and the question is still asked.
  if (!name) return;
  String_CopyChars(name, chars);
  StringTemplate_SetString(t, 0, name);
  String_Free(name);
}
// Gives the table an entry with exactly the signature of InterviewSaveFunc.
void StreetCornerAnswer(FieldSystem *fs, u16 answer) { TVSegment_Save_StreetCornerPersonalityCheckup(fs, answer); }

}  // namespace

// Interview n at row n - 1; the message ids come from the ROM.
QZ_MACHDATA static TVInterview sInterviews[TV_INTERVIEWS] = {
    {nullptr, nullptr, nullptr, 0},
    {TVSegment_Save_BattleTowerCorner, nullptr, TowerCornerPresent, 0},
    {nullptr, nullptr, nullptr, 0},
    {TVSegment_Save_YourVoskelCorner, LeadSpecies, nullptr, 0},
    {nullptr, nullptr, nullptr, 0},
    {TVSegment_Save_TheVosktchWatch, WatchAppName, WatchEnabled, 0},
    {TVSegment_Save_ContestHall, nullptr, ShowcasePresent, 0},
    {nullptr, nullptr, nullptr, 0},
    {TVSegment_Save_RightOnPhotoCorner, nullptr, PhotoPresent, 0},
    {StreetCornerAnswer, nullptr, nullptr, 0},
    {TVSegment_Save_ThreeCheersForSkaskandCorner, nullptr, TreatCornerPresent, 0},
    {nullptr, nullptr, nullptr, 0},
    {TVSegment_Save_CaudrelSquareWatch, SquareSpecies, SquarePresent, 0},
    {TVSegment_Save_BattleFrontierFrontlineNews_Single, FrontierSingleSpecies, FrontierSinglePresent, 0},
    {TVSegment_Save_InYourFaceInterview_Question1, nullptr, nullptr, 0},
    {TVSegment_Save_InYourFaceInterview_Question2, nullptr, nullptr, 0},
    {TVSegment_Save_InYourFaceInterview_Question3, nullptr, nullptr, 0},
    {TVSegment_Save_InYourFaceInterview_Question4, nullptr, nullptr, 0},
    {TVSegment_Save_BattleFrontierFrontlineNews_Multi, FrontierPartnerName, FrontierMultiPresent, 0},
};
QZ_ASSET(QZ_GAME_CODE, "scrcmd_tv_sInterviews", sInterviews, "ptr,ptr,ptr,u32")

namespace {

// Interview `id`'s row; ids past the 19 have none.
const TVInterview *Interview(u16 id) { return id >= 1 && id <= TV_INTERVIEWS ? &sInterviews[id - 1] : nullptr; }

// An id must have a row, pass the broadcast data's own test for interviews, and then satisfy the
// row's hook if it has one. Interview 4 has no hook, so the first two tests decide; interview 6
// also needs WatchEnabled to hold.
BOOL TVInterview_IsEligible(FieldSystem *fs, u16 id) {
  const TVInterview *interview = Interview(id);
  if (!interview || !sub_0202E6B0(Broadcast(fs), TV_KIND_INTERVIEWS, (u8)id)) return FALSE;
  return interview->isEligible ? interview->isEligible(fs) : TRUE;
}

// Null when the member can't be had or no template is set; callers must cope with both.
StringTemplate *Template(ScriptContext *context) {
  auto **t = (StringTemplate **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_STR_TEMPLATE);
  return t ? *t : nullptr;
}

}  // namespace

// The broadcast's questions and marks: the pending type, a framing or
// commercial message (bank and entry), a segment's message with its
// template filled, the next segment, the programme finished.
BOOL ScrCmd_CallTVBroadcast(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  // The first halfword selects the function, and each function reads its own set of operands after
  // it. A selector that is not listed reads nothing more.
  switch (ScriptContext_ReadHalfWord(context)) {
    case 0:
      *ScriptContext_GetVarPointer(context) = (u16)TVBroadcast_GetPendingBroadcastType(fs);
      break;
    // Messages are answered as a pair, the text bank and the entry in it, and the script needs
    // both to show one.
    case 1: {
      const u16 part = ScriptContext_ReadHalfWord(context);
      u16 *bank = ScriptContext_GetVarPointer(context);
      u16 *message = ScriptContext_GetVarPointer(context);
      *bank = BANK_TV_FRAMING;
      *message = (u16)TVBroadcast_GetProgramFramingMessage(fs, part);
      break;
    }
    case 2:
      FieldSystem_SetTVProgramFinished(fs);
      break;
    case 3: {
      const u16 segment = ScriptContext_GetVar(context);
      u16 *bank = ScriptContext_GetVarPointer(context);
      u16 *message = ScriptContext_GetVarPointer(context);
      // The call fills the template and sets both answers through the pointers. Without a template
      // it can't be made, so both are set to 0 and the script does not read leftovers.
      if (StringTemplate *t = Template(context)) {
        TVBroadcast_LoadSegmentMessage(fs, t, (u8)segment, bank, message);
      } else {
        *bank = *message = 0;
      }
      break;
    }
    case 4: {
      u16 *bank = ScriptContext_GetVarPointer(context);
      u16 *message = ScriptContext_GetVarPointer(context);
      *bank = BANK_TV_COMMERCIALS;
      *message = (u16)TVBroadcast_GetProgramCommercialMessage(fs);
      break;
    }
    case 5: {
      // Both values are taken in separate statements to keep script order, and before the result
      // variable that follows them.
      const u16 own = ScriptContext_GetVar(context);
      const u16 seenBefore = ScriptContext_GetVar(context);
      *ScriptContext_GetVarPointer(context) = ov6_022468B0(fs, own, seenBefore);
      break;
    }
    case 6:
      *ScriptContext_GetVarPointer(context) = TVBroadcast_GetNextSegmentID(fs);
      break;
    default:
      break;
  }
  return FALSE;
}

BOOL ScrCmd_CallTVInterview(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  const u16 function = ScriptContext_ReadHalfWord(context);
  // Function 0 prepares the question and function 1 stores the answer. Any other number does
  // nothing and reads no further operands.
  if (function == 0) {
    const u16 id = ScriptContext_GetVar(context);
    u16 *bank = ScriptContext_GetVarPointer(context);
    u16 *message = ScriptContext_GetVarPointer(context);
    const TVInterview *interview = Interview(id);
    StringTemplate *t = Template(context);
    // The hook runs only when the row has one and there is a template to fill. The bank and
    // message are answered either way; an id without a row gives message 0.
    if (interview && interview->loadMessage && t) interview->loadMessage(fs, t);
    *bank = BANK_INTERVIEW_QUESTIONS;
    *message = interview ? (u16)interview->messageId : 0;
  } else if (function == 1) {
    const u16 id = ScriptContext_GetVar(context);
    const u16 answer = ScriptContext_GetVar(context);
    // A third operand is read and dropped, so that the next command starts at the right place in
    // the script.
    ScriptContext_GetVar(context);
    const TVInterview *interview = Interview(id);
    if (interview && interview->save) interview->save(fs, answer);
    // The score goes up for any function 1 call, even if the id has no row or the row stores no
    // answer.
    GameRecords_IncrementTrainerScore(SaveData_GetGameRecords(fs->saveData), TRAINER_SCORE_INTERVIEW);
  }
  return FALSE;
}

BOOL ScrCmd_CheckTVInterviewEligible(ScriptContext *context) {
  const u16 id = ScriptContext_GetVar(context);
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = TVInterview_IsEligible(context->fieldSystem, id);
  return FALSE;
}

BOOL ScrCmd_SaveTVSegmentHiddenItem(ScriptContext *context) {
  TVSegment_Save_HiddenItemBreakingNews(context->fieldSystem, ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_27C(ScriptContext *context) {
  const u16 function = ScriptContext_ReadHalfWord(context);
  // The meaning of this value depends on the function: a party slot for 0, an item for 1, an
  // accessory for 2, where only the low byte is kept. Reading it before the switch makes every
  // function use up the same operands.
  const u16 value = ScriptContext_GetVar(context);
  TVBroadcast *tv = Broadcast(context->fieldSystem);
  switch (function) {
    case 0:
      // If the slot yields no party member, the record is left unchanged.
      if (Voskel *creature = ScriptContext_GetPartyMember(context, value)) TVBroadcast_SetCaudrelSquareVoskel(tv, creature, NAME_TEXT_HEAP);
      break;
    case 1: TVBroadcast_SetCaudrelSquareItem(tv, value); break;
    case 2: TVBroadcast_SetCaudrelSquareAccessory(tv, (u8)value); break;
    default: break;
  }
  return FALSE;
}

BOOL ScrCmd_2B8(ScriptContext *context) {
  // The operand is a party slot; without a creature there, no segment is recorded.
  if (Voskel *creature = ScriptContext_GetPartyMember(context, ScriptContext_GetVar(context)))
    TVSegment_Save_RateThatNameChange(context->fieldSystem, creature);
  return FALSE;
}

BOOL ScrCmd_SaveTVSegmentVoskelStorageBulletin(ScriptContext *context) {
  TVSegment_Save_VoskelStorageSpecialNewsBulletin(context->fieldSystem);
  return FALSE;
}

BOOL ScrCmd_SaveTVSegmentHomeAndManorNoFurniture(ScriptContext *context) {
  TVSegment_Save_HomeAndManor_NoFurniture(context->fieldSystem);
  return FALSE;
}

BOOL ScrCmd_SaveTVSegmentHomeAndManor(ScriptContext *context) {
  // Only the low byte of the operand is passed on, so 300 would arrive as 44.
  TVSegment_Save_HomeAndManor(context->fieldSystem, (u8)ScriptContext_GetVar(context));
  return FALSE;
}

BOOL ScrCmd_GetCurrentSafariGameCaughtNum(ScriptContext *context) {
  // The count comes from byte 7 of the safari record, so it can't exceed 255.
  u16 *result = ScriptContext_GetVarPointer(context);
  *result = ((const u8 *)TVBroadcast_GetSafariGameData(Broadcast(context->fieldSystem)))[7];
  return FALSE;
}

BOOL ScrCmd_GetBattleFrontierReporterPosition(ScriptContext *context) {
  u16 *out[4];
  // Takes the four result variables in script order; their values are written together at the end.
  for (u16 *&v : out) v = ScriptContext_GetVarPointer(context);
  // Used for any byte the switch does not list.
  u16 values[4] = {47, 21, 0, 14};
  // Byte 1 of the record that FrontierMultiPresent and FrontierPartnerName also read picks the
  // set. A byte of 4 answers 37, 61, 1 and 15, and 2 and 3 share one set. Presence is not tested
  // here, so an absent record still gives an answer.
  switch (((const u8 *)sub_0202E81C(Broadcast(context->fieldSystem)))[1]) {
    case 2:
    case 3: values[0] = 72, values[1] = 36, values[2] = 0, values[3] = 14; break;
    case 4: values[0] = 37, values[1] = 61, values[2] = 1, values[3] = 15; break;
    case 5: values[0] = 25, values[1] = 36, values[2] = 0, values[3] = 14; break;
    case 6: values[0] = 59, values[1] = 61, values[2] = 1, values[3] = 15; break;
    default: break;
  }
  for (u32 i = 0; i < 4; i++) *out[i] = values[i];
  return FALSE;
}

}  // namespace QZ_NS
