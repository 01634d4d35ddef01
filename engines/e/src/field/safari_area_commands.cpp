// The safari area's script commands: the area customiser and the object
// shop, objects' names, the placed object in front of the player and
// whether another may be placed, a park challenge, the play time recorded,
// three prop animations set from flags, and the area sets swapped with a
// linked partner.
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

#include "e/field_3d_render_obj.h"
#include "e/field_input_process.h"
#include "e/field_task.h"
#include "e/heap.h"
#include "e/map_prop.h"
#include "e/safari_area_commands.h"
#include "e/field_system.h"
#include "e/map_header.h"
#include "e/message_format.h"
#include "e/map_prop_animation.h"
#include "e/party.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/safari_zone.h"
#include "e/save_data.h"
#include "e/scrcmd.h"
#include "e/scrcmd_operands.h"
#include "e/script.h"
#include "e/services.h"
#include "e/system.h"
#include "e/vars_flags.h"
#include "e/voskel.h"

namespace QZ_NS {

namespace {
constexpr u32 FLAG_PROPS = 3, SAFARI_MAP = 357;
// Indexed by the challenge number the script passes, so that number must be 0 or 1;
// ScrCmd_CheckSafariZoneChallengeCompleted checks it before reading here.
constexpr u16 kChallengeSpecies[2] = {74, 27};
} // namespace

// The three models whose animation the flags pick (a fourth entry unused).
QZ_MACHDATA u16 sFlagAnimatedPropModels[FLAG_PROPS + 1];
VAZ_ROM_TABLE("safari_area_commands_sFlagAnimatedPropModels", sFlagAnimatedPropModels, "u16")

BOOL ScrCmd_716(ScriptContext *context) {
  return ScrKeepAppAndWait(context, SafariAreaCustomizer_LaunchApp(context->fieldSystem),
                           ScrNative_WaitApplication_DestroyTaskData);
}

BOOL ScrCmd_717(ScriptContext *context) {
  CallTask_SafariDecoration(context->taskManager, ScrResultOperand(context));
  return TRUE;
}

BOOL ScrCmd_718(ScriptContext *context) {
  const u8 slot = ScriptReadByte(context);
  const u16 object = ScrVarOperand(context);
  MessageFormat **format = ScrAttr<MessageFormat *>(context, SCRIPTENV_FORMAT);
  // The operands are read before this test, so the script stands at its next command even when
  // there is no formatter and nothing is written.
  if (format && *format) BufferSafariZoneObjectName(*format, slot, object);
  return FALSE;
}

BOOL ScrCmd_719(ScriptContext *context) {
  // The index variable comes before the object variable in the script, and the two declarators run
  // left to right, so swapping them would swap the script's answers.
  u16 *index = ScrResultOperand(context), *object = ScrResultOperand(context);
  u8 at = 0;
  // 255 means no object in front. A field without an avatar gives the same 255, so scripts need
  // only one test.
  const u32 id = ScrFieldHasAvatar(context) ? SafariZone_FindObjectInFront(context->fieldSystem, &at) : 255;
  ScrPut(object, id);
  ScrPut(index, id == 255 ? 0 : at);
  return FALSE;
}

BOOL ScrCmd_721(ScriptContext *context) {
  u16 *result = ScrResultOperand(context);
  // Without an avatar the result variable keeps the value it had before the command.
  if (ScrFieldHasAvatar(context)) ScrPut(result, SafariZone_CheckPlacement(context->fieldSystem));
  return FALSE;
}

BOOL ScrCmd_CheckSafariZoneChallengeCompleted(ScriptContext *context) {
  const u8 challenge = ScriptReadByte(context);
  u16 *result = ScrResultOperand(context);
  SaveData *save = context->fieldSystem->saveData;
  // The bound is tested after both operands are read, so the script stays in step, and before the
  // number indexes the two-entry species table.
  if (challenge > 1) {
    ScrRefused(context, 791, "names a challenge past 1: not completed");
    ScrPut(result, 0);
    return FALSE;
  }
  const u32 trainer = PlayerProfile_GetTrainerID(Save_PlayerData_GetProfile(save));
  const u32 section = MapHeader_GetMapSec(SAFARI_MAP);
  Party *party = SaveArray_Party_Get(save);
  u32 done = 0;
  // The search ends at the first creature that fits; an empty party leaves the answer 0.
  for (u32 i = 0, n = Party_GetCount(party); i < n && !done; i++) {
    Vren *vren = Party_GetVrenByIndex(party, i);
    // A creature counts when it is no egg, carries the player's own trainer ID, is the challenge's
    // species, has no second egg location and has the section of map 357 as its second met
    // location. One that fits in species but has another trainer's ID is passed over.
    done = !GetVrenData(vren, VREN_IS_EGG, nullptr) && GetVrenData(vren, VREN_OT_ID, nullptr) == trainer &&
           GetVrenData(vren, BOX_VREN_SPECIES, nullptr) == kChallengeSpecies[challenge] &&
           GetVrenData(vren, VREN_EGG_LOCATION2, nullptr) == 0 && GetVrenData(vren, VREN_MET_LOCATION2, nullptr) == section;
  }
  ScrPut(result, done);
  return FALSE;
}

BOOL ScrCmd_UpdateSafariZoneIGT(ScriptContext *context) {
  SaveData *save = context->fieldSystem->saveData;
  sub_0202F784(Save_SafariZone_Get(save), static_cast<const PlayTime *>(Save_PlayerData_GetIGTAddr(save)));
  return FALSE;
}

BOOL ScrCmd_710(ScriptContext *context) {
  FieldSystem *fs = context->fieldSystem;
  VarsFlags *flags = Save_VarsFlags_Get(fs->saveData);
  if (!fs->renderObjManager || !fs->propAnimations) return FALSE;
  for (u32 i = 0; i < FLAG_PROPS; i++) {
    const u32 model = sFlagAnimatedPropModels[i];
    QVS_G3dRenderObj *obj = Field3dObjectList_GetRenderObjectByID(fs->renderObjManager, model);
    if (!obj) {
      // A model that isn't on the map is reported and skipped, so the other props still get their
      // animation.
      QJX_AssertFail();
      continue;
    }
    // The flags follow one another from FLAG_UNK_96B in the order of the model table: model 2
    // reads the flag two further on. A set flag picks animation 1, a clear one animation 0.
    const u32 animation = CheckScriptFlag(flags, (u16)(FLAG_UNK_96B + i)) ? 1 : 0;
    MapPropAnimationManager_AddAnimationToRenderObj(model, animation, FALSE, obj, fs->propAnimations);
  }
  return FALSE;
}

namespace {
constexpr u32 LINK_HEAP = HEAP_FIELD, PARTNER = 1, RECEIVE_BUFFERS = 2, BLOCK_TILES = 32;
constexpr u8 SYNC_START = 12, SYNC_END = 13;

// Clearing the step is how a step tells Task_SafariLink that the exchange is over.
void StepEnd(SafariLinkWork *work) {
  if (sub_02037B38(SYNC_END)) work->step = nullptr;
}
void StepSend(SafariLinkWork *work) {
  if (!sub_02037B38(SYNC_START)) return;
  // Without a partner's profile there is nobody to swap with: the exchange
  // ends with the sets as they were.
  if (!sub_02034818(PARTNER)) {
    std::fprintf(stderr, "qzport: vaz: the safari layout exchange has no partner: nothing swapped\n");
    work->step = nullptr;
    return;
  }
  // The player's own set 0 goes out; a set that arrives is stored as set 1, so the exchange
  // doesn't overwrite what is being sent.
  sub_02037030(SAFARI_LINK_COMMAND, SafariZone_GetAreaSet(work->safari, 0), SAFARI_AREA_SET_SIZE);
  sub_02037AC0(SYNC_END);
  work->step = StepEnd;
}
} // namespace

QZ_MACHDATA LinkCmdEntry sSafariLinkCommands[1] = {{SafariLink_RecvAreaSet, SafariLink_GetAreaSetSize, SafariLink_GetRecvBuffer}};

// The count is checked before it bounds the inner loop, so a bad count can't lead the reads past
// the object array. Coordinates run from 0 to 31: an object with o[1] at 31 passes, one at 32
// refuses the whole set.
BOOL SafariLink_AreaSetIsSound(const SafariAreaSet *set) {
  for (const SafariArea &area : set->areas) {
    if (area.count > SAFARI_OBJECTS) return FALSE;
    for (u32 i = 0; i < area.count; i++) {
      const u8 *o = area.objects[i];
      if (o[0] >= SAFARI_OBJECT_KINDS || o[1] >= BLOCK_TILES || o[3] >= BLOCK_TILES) return FALSE;
    }
  }
  return TRUE;
}

void SafariLink_StartAreaExchange(FieldSystem *fs) {
  auto *work = static_cast<SafariLinkWork *>(Heap_AllocAtEnd(LINK_HEAP, sizeof(SafariLinkWork)));
  // The exchange runs as a call from the field's current task, so without one there is nothing to
  // attach it to and the work block is given back here.
  if (!work || !fs->task) {
    QJX_AssertFail();
    if (work) Heap_Free(work);
    return;
  }
  std::memset(work, 0, sizeof *work);
  work->safari = Save_SafariZone_Get(fs->saveData);
  work->step = StepSend;
  // The receive handlers are registered before the start point is signalled, and StepSend sends
  // nothing until that point is reached, so the work block must be filled in by now.
  sub_0203410C(sSafariLinkCommands, 1, work);
  sub_02037AC0(SYNC_START);
  TaskManager_Call(fs->task, Task_SafariLink, work);
}

// Runs one step a call. The step is tested again afterwards because it may have cleared itself;
// the work block is then freed in that same call, and nothing may use it later.
BOOL Task_SafariLink(TaskManager *task) {
  auto *work = static_cast<SafariLinkWork *>(TaskManager_GetEnvironment(task));
  if (work->step) work->step(work);
  if (work->step) return FALSE;
  Heap_Free(work);
  return TRUE;
}

void SafariLink_RecvAreaSet(u32 sender, u32 size, void *data, void *work) {
  auto *link = static_cast<SafariLinkWork *>(work);
  if (sender == sub_0203769C()) return;
  SafariAreaSet set;
  const auto *profile = static_cast<const PlayerProfile *>(sub_02034818(sender));
  // The size is tested before the copy below, which reads a whole set from the received data. The
  // set is checked and stored from the local copy, so both see the same bytes.
  if (size != SAFARI_AREA_SET_SIZE || !data || !link) {
    std::fprintf(stderr, "qzport: vaz: link command 22 from player %u is not an area set: dropped\n", sender);
    return;
  }
  std::memcpy(&set, data, sizeof set);
  if (!SafariLink_AreaSetIsSound(&set) || !profile) {
    std::fprintf(stderr, "qzport: vaz: link command 22 from player %u holds %s: dropped\n", sender,
                 profile ? "an object past a layout's" : "no sender's profile");
    return;
  }
  SafariZone_SetAreaSet(link->safari, 1, &set);
  SafariZone_SetLinkLeaderFromProfile(link->safari, profile, LINK_HEAP);
}

u32 SafariLink_GetAreaSetSize(void) { return SAFARI_AREA_SET_SIZE; }

void *SafariLink_GetRecvBuffer(u32 sender, void *work) {
  // There are two receive buffers, so a sender must be 0 or 1 to have one.
  if (sender >= RECEIVE_BUFFERS || !work) {
    QJX_AssertFail();
    return nullptr;
  }
  return static_cast<SafariLinkWork *>(work)->received[sender];
}

} // namespace QZ_NS
