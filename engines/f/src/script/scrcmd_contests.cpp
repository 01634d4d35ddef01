// The contest hall's commands: the contest made, kept in the script
// manager, run and ended; link synchronisation and set-up; the camera
// flash; whether the award ceremony is skipped; the link contest record
// window; and a registration number for the template. A command finding
// no contest (none made, or the module declined) does nothing and a wait
// ends at once.
#include "f/contest.h"
#include "f/field_map.h"
#include "f/field_system.h"
#include "f/hblank_system.h"
#include "f/heap.h"
#include "f/image_clips.h"
#include "f/link_contest_records.h"
#include "f/map_header.h"
#include "f/party.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/services.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/voskzuv.h"

namespace QZ_NS {

namespace {

enum : u32 { NAME_HEAP = 4, NUMBER_CHARSET = 1 };

// Gives the member's address so that ScrCmd_NewContest can fill it and ScrCmd_EndContest can empty
// it; the others read it through ContestOf.
Contest **ContestSlot(ScriptContext *context) {
  return (Contest **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_FIELD_DATA);
}

Contest *ContestOf(ScriptContext *context) { return *ContestSlot(context); }

StringTemplate *Template(ScriptContext *context) {
  return *(StringTemplate **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_STR_TEMPLATE);
}

// There is no field map work while the map is not loaded. The null then makes ScrCmd_StopHBlank
// and ScrCmd_StartHBlank do nothing.
HBlankSystem *HBlank(ScriptContext *context) {
  auto *work = (FieldMapWork *)context->fieldSystem->fieldMapWork;
  return work ? work->hBlankSystem : nullptr;
}

// The contest is fetched again at each check, not remembered from the pause. Without one, the wait
// counts as reached, since no sync could ever arrive.
BOOL SyncReached(ScriptContext *context) {
  Contest *c = ContestOf(context);
  return !c || Contest_IsSyncState(c, context->data[0]);
}

BOOL LinkSetUp(ScriptContext *context) {
  Contest *c = ContestOf(context);
  return !c || Contest_IsCommTaskDone(c);
}

BOOL FlashDone(ScriptContext *context) {
  Contest *c = ContestOf(context);
  return !c || Contest_CameraFlashTaskDone(c);
}

}  // namespace

// Begins the sync and goes straight on; holding the script until a state is reached is left to
// ScrCmd_WaitForCommSyncState, so commands can run in between.
BOOL ScrCmd_StartContestCommSync(ScriptContext *context) {
  const u16 state = ScriptContext_GetVar(context);
  if (Contest *c = ContestOf(context)) Contest_StartCommSync(c, state);
  return FALSE;
}

BOOL ScrCmd_WaitForCommSyncState(ScriptContext *context) {
  // Holds the state's value, not a variable's number, because SyncReached compares it and writes
  // no answer.
  context->data[0] = ScriptContext_GetVar(context);
  ScriptContext_Pause(context, SyncReached);
  return TRUE;
}

// Gathers the operands and the player's saved data into one local block and hands it to
// Contest_Init. The four operands come in the order rank, category, mode, party slot, and each is
// cut to 8 bits, so 256 would arrive as 0.
BOOL ScrCmd_NewContest(ScriptContext *context) {
  SaveData *save = context->fieldSystem->saveData;
  ContestCreation creation{};
  creation.rank = (u8)ScriptContext_GetVar(context);
  creation.category = (u8)ScriptContext_GetVar(context);
  creation.mode = (u8)ScriptContext_GetVar(context);
  creation.partySlot = (u8)ScriptContext_GetVar(context);
  creation.storyCompleted = (u8)SystemFlag_CheckGameCompleted(SaveData_GetVarsFlags(save));
  creation.nationalIndex = (u8)Voskzuv_IsNationalZuvObtained(SaveData_GetVoskzuv(save));
  // Uses partySlot from the block, so that field has to be filled first.
  creation.voskel = Party_GetVoskelBySlotIndex(SaveData_GetParty(save), creation.partySlot);
  const auto *info = (const TrainerInfo *)SaveData_GetTrainerInfo(save);
  // This command owns the new string and frees it at the end. That has to wait until Contest_Init
  // has run, since the block points to it.
  String *name = TrainerInfo_NameNewString(info, NAME_HEAP);
  creation.playerName = name;
  creation.trainerInfo = info;
  creation.imageClips = SaveData_GetImageClips(save);
  creation.options = SaveData_GetOptions(save);
  creation.saveData = save;
  creation.cry = SaveData_GetTislouthCry(save);
  *ContestSlot(context) = Contest_Init(&creation);
  if (name) String_Free(name);  // the contest keeps its own copy
  return FALSE;
}

BOOL ScrCmd_EndContest(ScriptContext *context) {
  // Stands before the test for a contest so that the script moves past the operand on both paths;
  // without it, the operand would be taken for the next command.
  ScriptContext_GetVar(context);  // read, not used
  Contest **slot = ContestSlot(context);
  if (!*slot) return FALSE;
  FieldSystem *fs = context->fieldSystem;
  // The contest has to be alive for this call, so freeing it comes after. Emptying the member last
  // makes later commands see that there is no contest.
  Contest_EndContest(*slot, fs->saveData, MapHeader_GetMapLabelTextID((u32)fs->location->mapId), fs->journalEntry);
  Contest_Free(*slot);
  *slot = nullptr;
  return FALSE;
}

// The script gives the number first and the slot second, the reverse of the template call:
// operands 42 and 3 put 42 into slot 3.
BOOL ScrCmd_BufferContestRegistrationEntryNumber(ScriptContext *context) {
  const u16 number = ScriptContext_GetVar(context);
  const u16 slot = ScriptContext_GetVar(context);
  StringTemplate_SetNumber(Template(context), slot, number, 1, 0, NUMBER_CHARSET);
  return FALSE;
}

// Starts the set-up and waits for it in one command, unlike the sync and the camera flash, which
// have separate waits.
BOOL ScrCmd_WaitForLinkContestSetup(ScriptContext *context) {
  if (Contest *c = ContestOf(context)) Contest_SetUpLinkContest(c);
  ScriptContext_Pause(context, LinkSetUp);
  return TRUE;
}

// The contest stays in its member after the run, so ScrCmd_EndContest can still record it before
// freeing it.
BOOL ScrCmd_RunContestApplication(ScriptContext *context) {
  if (Contest *c = ContestOf(context)) FieldTask_InitRunContestTask(context->fieldSystem->task, c);
  return TRUE;
}

BOOL ScrCmd_SetTrue(ScriptContext *context) {
  *ScriptContext_GetVarPointer(context) = 1;
  return FALSE;
}

BOOL ScrCmd_StartContestCameraFlashTask(ScriptContext *context) {
  // Read even when there is no contest, to keep the script in step.
  // ScrCmd_WaitForContestCameraFlashTask does the waiting.
  const u16 entry = ScriptContext_GetVar(context);
  if (Contest *c = ContestOf(context)) Contest_StartCameraFlashTask(c, entry);
  return FALSE;
}

BOOL ScrCmd_WaitForContestCameraFlashTask(ScriptContext *context) {
  ScriptContext_Pause(context, FlashDone);
  return TRUE;
}

BOOL ScrCmd_StopHBlank(ScriptContext *context) {
  if (HBlankSystem *h = HBlank(context)) HBlankSystem_Stop(h);
  return FALSE;
}

BOOL ScrCmd_StartHBlank(ScriptContext *context) {
  if (HBlankSystem *h = HBlank(context)) HBlankSystem_Start(h);
  return FALSE;
}

BOOL ScrCmd_GetShouldSkipAwardCeremony(ScriptContext *context) {
  u16 *result = ScriptContext_GetVarPointer(context);
  // Preset to FALSE so that a missing contest gives 0. One condition is enough for a skip: FALSE,
  // FALSE, TRUE, FALSE gives 1.
  BOOL conditions[4] = {FALSE, FALSE, FALSE, FALSE};
  if (Contest *c = ContestOf(context)) sub_02094BB4(c, &conditions[0], &conditions[1], &conditions[2], &conditions[3]);
  *result = conditions[0] || conditions[1] || conditions[2] || conditions[3] ? 1 : 0;
  return FALSE;
}

BOOL ScrCmd_ShowLinkContestRecords(ScriptContext *context) {
  FieldTask_LinkContestRecordDisplayInit(context->fieldSystem->task);
  return TRUE;
}

BOOL ScrCmd_LockAutoScrollForLinkContests(ScriptContext *context) {
  if (Contest *c = ContestOf(context)) Contest_LockAutoScrollForLinkContests(c);
  return FALSE;
}

BOOL ScrCmd_LockTextSpeed(ScriptContext *context) {
  Contest_LockTextSpeed(ContestOf(context));
  return FALSE;
}

}  // namespace QZ_NS
