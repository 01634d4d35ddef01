// The group counter's one command: test the group entries, name them into
// the message slots, rename the player's own group, join a group and found
// a new one. Entry 0 is the group the player founded, entry 1 the active
// group, the others those received from other players.
#include <cstdio>

#include "f/field_app_tasks.h"
#include "f/field_system.h"
#include "f/math_util.h"
#include "f/player.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/script_commands.h"
#include "f/small_save_blocks.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/tv_segment.h"

namespace QZ_NS {

namespace {

// One script command reads a function number and acts on the group entries in the save. The
// numbers follow the order of this enum, so moving a name changes what scripts do, and each
// function reads its own operands. Names go from an entry into the script's string template.
// Joining and founding both end by copying an entry over GROUP_ENTRY_OWN, which makes it the
// active group.
enum : u16 {
  GROUP_IS_VALID,
  GROUP_IS_ACTIVE,
  GROUP_BUFFER_NAME,
  GROUP_BUFFER_LEADER,
  GROUP_RENAME,
  GROUP_JOIN,
  GROUP_FOUND,
};

// NAME_GROUP and NAME_LEADER choose between the two names of an entry. GROUP_NAME_MAX is the
// length handed to the naming screen.
enum : u32 { NAME_GROUP = 0, NAME_LEADER = 1, GROUP_NAME_MAX = 7, GROUP_LANGUAGE = 2, GROUP_HEAP = 32 };
constexpr u32 LEADER_TEXT_LENGTH = 64;

RecordMixedRNG *Groups(ScriptContext *context) { return SaveData_GetRecordMixedRNG(context->fieldSystem->saveData); }

// A received name may fill its eight characters without an end.
void BufferName(ScriptContext *context, u32 entry, u32 which, u32 slot) {
  RecordMixedRNG *groups = Groups(context);
  StringTemplate *t = *(StringTemplate **)FieldSystem_GetScriptMemberPtr(context->fieldSystem, SCRIPT_MANAGER_STR_TEMPLATE);
  // One character more than a full name, for the end mark.
  String *name = String_Init(GROUP_NAME_LENGTH + 1, GROUP_HEAP);
  String_CopyNumChars(name, RecordMixedRNG_GetEntryName(groups, entry, which), GROUP_NAME_LENGTH);
  StringTemplate_SetString(t, slot, name, RecordMixedRNG_GetEntryGender(groups, entry), TRUE, GROUP_LANGUAGE);
  String_Free(name);
}

// Stamps the founding entry with the player's gender, the language and a new seed, then makes it
// the active group. The entry's group name is not passed to any call here.
void FoundGroup(ScriptContext *context) {
  RecordMixedRNG *groups = Groups(context);
  const TrainerInfo *player = (const TrainerInfo *)SaveData_GetTrainerInfo(context->fieldSystem->saveData);
  String *leader = String_Init(LEADER_TEXT_LENGTH, GROUP_HEAP);
  String *name = TrainerInfo_NameNewString(player, GROUP_HEAP);
  String_Copy(leader, name);
  String_Free(name);
  RecordMixedRNG_GetEntryNameAsString(groups, GROUP_ENTRY_FOUNDING, NAME_LEADER, leader);
  String_Free(leader);
  RecordMixedRNG_SetEntryGender(groups, GROUP_ENTRY_FOUNDING, (u8)TrainerInfo_Gender(player));
  RecordMixedRNG_SetEntryLanguage(groups, GROUP_ENTRY_FOUNDING, GROUP_LANGUAGE);
  RecordMixedRNG_SetEntrySeed(groups, GROUP_ENTRY_FOUNDING, MTRNG_Next());
  // The copy comes after the setters, or the active entry would miss the new gender, language and
  // seed.
  RecordMixedRNG_CopyEntry(groups, GROUP_ENTRY_FOUNDING, GROUP_ENTRY_OWN);
  TVSegment_Save_LoveThatGroupCorner_NewGroup(context->fieldSystem);
}

}  // namespace

BOOL ScrCmd_DoGroupConnectionAction(ScriptContext *context) {
  const u16 function = ScriptContext_ReadHalfWord(context);
  switch (function) {
    case GROUP_IS_VALID:
    case GROUP_IS_ACTIVE: {
      const u16 entry = ScriptContext_GetVar(context);
      u16 *result = ScriptContext_GetVarPointer(context);
      const RecordMixedRNG *groups = Groups(context);
      *result = (function == GROUP_IS_VALID ? RecordMixedRNG_IsEntryValid(groups, entry)
                                            : RecordMixedRNG_IsEntryEqualToOverride(groups, entry))
                    ? 1
                    : 0;
      return FALSE;
    }
    case GROUP_BUFFER_NAME:
    case GROUP_BUFFER_LEADER: {
      // The entry comes before the template slot in the script, so the two reads can't be swapped.
      const u16 entry = ScriptContext_GetVar(context);
      const u16 slot = ScriptContext_GetVar(context);
      BufferName(context, entry, function == GROUP_BUFFER_NAME ? NAME_GROUP : NAME_LEADER, slot);
      return FALSE;
    }
    case GROUP_RENAME: {
      u16 *result = ScriptContext_GetVarPointer(context);
      // A copy with one extra place, because the stored name may use all its characters; the end
      // mark written after the loop closes it for the naming screen.
      u16 current[GROUP_NAME_LENGTH + 1];
      const u16 *own = RecordMixedRNG_GetEntryName(Groups(context), GROUP_ENTRY_FOUNDING, NAME_GROUP);
      for (u32 i = 0; i < GROUP_NAME_LENGTH; i++) current[i] = own[i];
      current[GROUP_NAME_LENGTH] = CHAR_EOS;
      FieldTask_StartNamingScreen(context->task, NAMING_KIND_GROUP, 0, GROUP_NAME_MAX, 0, current, result);
      // The naming screen now runs on the script's task and has the result variable to answer in.
      return TRUE;
    }
    case GROUP_JOIN: {
      const u16 entry = ScriptContext_GetVar(context);
      RecordMixedRNG *groups = Groups(context);
      // A group past the entries is joined by nobody; no segment either.
      if (entry >= GROUP_ENTRIES) {
        std::fprintf(stderr, "qzport: " QZ_NS_STR ": script %u: there is no group entry %u to join\n", context->scriptId,
                     entry);
        return FALSE;
      }
      // Has to be asked before the copy, which overwrites the entry it looks at.
      const BOOL hadGroup = RecordMixedRNG_IsEntryValid(groups, GROUP_ENTRY_OWN);
      RecordMixedRNG_CopyEntry(groups, entry, GROUP_ENTRY_OWN);
      // The switch segment is for a player who already had a group; a first join saves none.
      if (hadGroup) TVSegment_Save_LoveThatGroupCorner_SwitchGroup(context->fieldSystem);
      return FALSE;
    }
    case GROUP_FOUND:
      FoundGroup(context);
      return FALSE;
    // An unknown function reads no operands and changes nothing.
    default:
      return FALSE;
  }
}

}  // namespace QZ_NS
