// The walking companion's reaction played out: up to five steps of moves,
// icons, messages and waits, a question on the lower screen leading to a
// follow-up, a gift, and the mood and friendship it leaves. Also the
// companion's hops and its sprite's scale pulse.
#include <cstring>

#include "base/machine_mem.h"

#include "e/bottom_screen_manager.h"
#include "e/billboard.h"
#include "e/companion_placement.h"
#include "e/fashion_data.h"
#include "e/field_map.h"
#include "e/field_message.h"
#include "e/field_system.h"
#include "e/field_task.h"
#include "e/follow_vren_interact.h"
#include "e/heap.h"
#include "e/keypad.h"
#include "e/map_header.h"
#include "e/map_object.h"
#include "e/map_object_renderers.h"
#include "e/message_format.h"
#include "e/movement_command.h"
#include "e/msg_data.h"
#include "e/party.h"
#include "e/party_util.h"
#include "e/player_data.h"
#include "e/rom_table.h"
#include "e/save_data.h"
#include "e/services.h"
#include "e/sound_effects.h"
#include "e/string_util.h"
#include "e/system.h"
#include "e/terrain_collision.h"
#include "e/varc.h"
#include "e/vars_flags.h"
#include "e/voskel.h"
#include "e/walking_companion.h"
#include "e/window_frame.h"

namespace QZ_NS {

// The first index is the companion's facing direction, 0 to 3; each row is the command list that
// Task_FollowVrenHop hands to the movement manager for one hop.
QZ_MACHDATA u16 sFollowVrenHopMovements[4][FOLLOW_VREN_HOP_COMMANDS][2];
VAZ_ROM_TABLE("follow_vren_interact_sFollowVrenHopMovements", sFollowVrenHopMovements, "u16")
QZ_MACHDATA FX_fx32 sFollowVrenPulseScales[2][3];
VAZ_ROM_TABLE("follow_vren_interact_sFollowVrenPulseScales", sFollowVrenPulseScales, "s32")
QZ_MACHDATA double sFollowVrenPulseCurve[2];
// Element 0 is the divisor and element 1 the offset of the line that PulseScale computes.
VAZ_ROM_TABLE("follow_vren_interact_sFollowVrenPulseCurve", sFollowVrenPulseCurve, "u32")

namespace {

enum : u32 {
  MESSAGE_ARCHIVE = 27,
  MESSAGE_LENGTH = 1024,
  MESSAGE_LAYER = 3,
  END_OF_STEPS = 0xFFFF,
  SOUND_CRY = 2379,
  CRY_TYPE_PLAIN = 0,
  CRY_TYPE_LATER = 11,
  ICONS = 14,
  ANSWER_APP = BOTTOM_SCREEN_COMMAND_MENU,
  ANSWER_COMMAND = 3,
  ANSWER_GIVEN = 6,
  ACCESSORIES = 100,
  MARK_DATA_FIRST = 181,
  FANFARE_GIFT = 1191,
  MOVEMENT_END = 255,
  NO_HOP_SPECIES_1 = 50,
  NO_HOP_SPECIES_2 = 51,
  PULSE_PHASE = 10,
};

// The interaction task's states (step states 10-13 inside the question).
enum : u32 { STATE_CHOOSE, STATE_STEPS, STATE_QUESTION, STATE_ACCESSORY, STATE_MARK, STATE_GIFT_SHOWN };
// What RunSteps reports to the task: still busy, or which state must follow once the steps have
// run out.
enum : u32 { STEPS_RUNNING, STEPS_END, STEPS_CHOICE, STEPS_ACCESSORY, STEPS_MARK };

// Gift message forms: bit 1 an accessory, bit 0 received (or given).
enum : u32 { GIFT_MARK_HAD, GIFT_MARK_GIVEN, GIFT_NO_ROOM, GIFT_RECEIVED };

FollowVrenInteractWork *Work(FieldSystem *fs) { return static_cast<FollowVrenInteractWork *>(fs->fieldExtWork); }
// Reads a little-endian 16-bit value byte by byte, so the address needs no alignment: bytes 0x4B,
// 0x09 give 0x094B, which is 2379.
u16 Half(const u8 *b) { return (u16)(b[0] | b[1] << 8); }
// Within a step, bytes 0-1 are the movement, 2-3 the message, 4-5 the sound, 6 the icon and 7 the
// wait. Past the steps, bytes 40-43 mark a question, 44-45 and 46-47 name the follow-ups, 48 and
// 49 are the friendship and mood changes, 50 is the accessory and 51 the mark.
const u8 *Step(const FollowVrenInteractWork *w, u32 i) { return w->reaction + i * FOLLOW_VREN_MOVEMENT_BYTES; }
// The byte `steps` packs two numbers: the current step in the low four bits and the step count in
// the high four. 0x31 means step 1 of 3, counting from 0.
u32 StepIndex(const FollowVrenInteractWork *w) { return w->steps & 0xF; }
u32 StepCount(const FollowVrenInteractWork *w) { return w->steps >> 4; }
Vren *Lead(FieldSystem *fs) { return GetFirstAliveVrenInParty_CrashIfNone(SaveArray_Party_Get(fs->saveData)); }
bool Dismissed() { return (gSystem.newKeys & (PAD_BUTTON_A | PAD_BUTTON_B)) != 0; }

void PauseCompanion(FieldSystem *fs) {
  if (MapObject *c = FollowVren_GetMapObject(fs)) MapObject_PauseMovement(c);
}
void ResumeCompanion(FieldSystem *fs) {
  if (MapObject *c = FollowVren_GetMapObject(fs)) MapObject_UnpauseMovement(c);
}

// Prints entry `entry` of `bank` in the work's window, the placeholders
// filled by `fill`.
template <class Fill>
void PrintMessage(FieldSystem *fs, FollowVrenInteractWork *w, u32 bank, u32 entry, Fill fill) {
  Options *options = Save_PlayerData_GetOptionsAddr(fs->saveData);
  // The expanded text stays in the work while the printer uses it, and CloseMessage deletes it.
  // The format, message data and raw string are temporary and go before this function returns. An
  // earlier message must be closed first, or its string would be lost here.
  w->message = String_New(MESSAGE_LENGTH, HEAP_FIELD);
  DialogBox_AddWindowToLayer3(fs->bgConfig, &w->window, MESSAGE_LAYER);
  MessageFormat *format = MessageFormat_New(HEAP_FIELD);
  // The placeholders must be buffered before StringExpandPlaceholders runs below, as it takes the
  // names from this format.
  fill(format);
  MsgData *msg = NewMsgDataFromVarc(MSGDATA_LOAD_LAZY, MESSAGE_ARCHIVE, bank, HEAP_FIELD);
  String *raw = String_New(MESSAGE_LENGTH, HEAP_FIELD);
  ReadMsgDataIntoString(msg, entry, raw);
  StringExpandPlaceholders(format, w->message, raw);
  String_Delete(raw);
  DestroyMsgData(msg);
  MessageFormat_Delete(format);
  DialogBox_LoadFrame(&w->window, options);
  w->printerId = DialogBox_PrintMessage(&w->window, w->message, options, TRUE);
  fs->statusFlags |= FIELD_STATUS_MESSAGE;
}

// Can be called with nothing open: the window and the string are each tested, and the pointer is
// cleared so that a second call or the work's deletion does not free it again.
void CloseMessage(FieldSystem *fs, FollowVrenInteractWork *w) {
  if (WindowIsInUse(&w->window)) {
    ClearFrameAndWindow2(&w->window, FALSE);
    RemoveWindow(&w->window);
  }
  if (w->message) String_Delete(w->message);
  w->message = nullptr;
  fs->statusFlags &= (u8)~FIELD_STATUS_MESSAGE;
}

void PrintStepMessage(FieldSystem *fs, FollowVrenInteractWork *w, u32 message) {
  // A step's message number is one above its bank entry, because 0 stands for no message: number 1
  // prints entry 0.
  PrintMessage(fs, w, FOLLOW_VREN_MESSAGE_BANK, message - 1, [&](MessageFormat *f) {
    Vren *lead = Lead(fs);
    if (lead) {
      BufferBoxVrenNickname(f, 0, Vren_GetBoxVren(lead));
      BufferSpeciesName(f, 1, GetVrenData(lead, BOX_VREN_SPECIES, nullptr));
      BufferItemName(f, 4, GetVrenData(lead, VREN_HELD_ITEM, nullptr));
    }
    BufferPlayersName(f, 2, Save_PlayerData_GetProfile(fs->saveData));
    BufferLocationName(f, 3, MapHeader_GetMapSec(fs->location->mapId));
  });
}

void PrintGiftMessage(FieldSystem *fs, FollowVrenInteractWork *w, u32 form, u32 accessory) {
  // Indexed by the gift form: mark already held 98, mark given 97, no room 95, accessory received
  // 32. The mask keeps the index within the four entries.
  static constexpr u16 kEntries[4] = {98, 97, 95, 32};
  PrintMessage(fs, w, FOLLOW_VREN_GIFT_MESSAGE_BANK, kEntries[form & 3], [&](MessageFormat *f) {
    BufferPlayersName(f, 0, Save_PlayerData_GetProfile(fs->saveData));
    if (form & 2) {
      if (form & 1) BufferFashionName(f, 1, accessory);
      else BufferFashionNameWithArticle(f, 1, accessory);
    } else if (Vren *lead = Lead(fs)) {
      BufferBoxVrenNickname(f, 1, Vren_GetBoxVren(lead));
    }
  });
}

// 0 is silence, 1 to 2378 are sound effects, 2379 is the plain cry and anything above it the later
// cry. The cry uses the species and form that FollowVren_BuildSituation stored in the work.
void PlayStepSound(FollowVrenInteractWork *w, u32 sound) {
  if (sound == 0) return;
  if (sound < SOUND_CRY) PlaySE((u16)sound);
  else PlayCryEx(sound == SOUND_CRY ? CRY_TYPE_PLAIN : CRY_TYPE_LATER, w->species, 0, 127, HEAP_FIELD, w->form);
}

// Grass shown behind a companion that turned while it stood sideways.
void GrassCheck(FieldSystem *fs, FollowVrenInteractWork *w, MapObject *c, s32 before) {
  // `before` is the facing held ahead of the turn, so callers must read it before they change the
  // direction. Without a real change nothing is drawn.
  if (ov01_022055DC(c) == 0 || MapObject_GetFacingDirection(c) == before) return;
  if (w->savedFacing != DIR_WEST && w->savedFacing != DIR_EAST) return;
  // The tile behind the saved facing: a companion at x 10 that stood facing west is checked at x
  // 11, and one facing east at x 9.
  const s32 x = MapObject_GetXCoord(c) + (w->savedFacing == DIR_WEST ? 1 : -1), z = MapObject_GetZCoord(c);
  const u8 behavior = GetMetatileBehavior(fs, x, z);
  if (MetatileBehavior_IsTallGrass(behavior)) ov01_021FF0E4(c, 0, x, z, 1);
  else if (MetatileBehavior_IsVeryTallGrass(behavior)) ov01_021FF964(c, 0, x, z, 1);
}

// Offsets count whole units (4096 a unit, 16 a tile).
constexpr FX_fx32 kUnit = 4096;

// LOAD and START run once, NEXT and RECORD alternate for each record, and END puts the companion
// back. LOAD must stay 0, since loading a reaction resets the state to 0.
enum : u8 { MOVE_LOAD, MOVE_START, MOVE_NEXT, MOVE_RECORD, MOVE_END };

// One frame of a reaction movement; true when it is done.
bool RunMovement(FieldSystem *fs, FollowVrenInteractWork *w, u32 id, u32 sound) {
  // States that continue cost no frame; only RECORD returns false. A movement whose records last N
  // frames in all therefore reports its end on call N + 1, after the companion is restored. A
  // missing companion counts as done, so the reaction can still go on to its icon and message.
  MapObject *c = FollowVren_GetMapObject(fs);
  if (id == 0) QJX_AssertFail();
  if (id == 0 || !c) return true;
  for (;;) {
    switch (w->movementState) {
    case MOVE_LOAD: {
      // A short member ends where it ends.
      std::memset(w->movements, MOVEMENT_END, sizeof(w->movements));
      // Movement ids start at 1, so id 1 reads member 0. A member of size 0 leaves the buffer full
      // of end marks, and the movement finishes within the same call.
      const u32 size = GetVarcMemberSizeByIdPair(FOLLOW_VREN_MOVEMENT_ARCHIVE, id - 1);
      if (size)
        ReadFromVarcMemberByIdPair(w->movements, FOLLOW_VREN_MOVEMENT_ARCHIVE, id - 1, 0,
                                   size < sizeof(w->movements) ? size : (u32)sizeof(w->movements));
      w->movementState = MOVE_START;
      continue;
    }
    case MOVE_START:
      // Kept for MOVE_END, which restores both. The records move the companion relative to where
      // it stands, so their offsets need not add up to zero.
      w->savedPosition = *MapObject_GetPositionVector(c);
      w->savedFacing = (u8)MapObject_GetFacingDirection(c);
      ov01_021F8F68(c, 0);
      ov01_021F8F08(c, TRUE);
      w->movementIndex = 0;
      w->movementState = MOVE_NEXT;
      continue;
    case MOVE_NEXT:
      w->frameCounter = 0;
      // The index is tested first so that a full table without an end mark is never read past its
      // last record.
      w->movementState = w->movementIndex >= FOLLOW_VREN_MOVEMENT_RECORDS ||
                                 w->movements[w->movementIndex][0] == MOVEMENT_END
                             ? MOVE_END
                             : MOVE_RECORD;
      continue;
    case MOVE_RECORD: {
      const u8 *r = w->movements[w->movementIndex];
      // Everything but the frame count happens on a record's first frame; doing it on later frames
      // would add the offsets again. Byte 0 is the facing plus 1, byte 1 the length in frames,
      // bytes 2 and 4 the x and z offsets, and byte 5 switches the sound on.
      if (w->frameCounter == 0) {
        VEC_Vec p = *MapObject_GetPositionVector(c);
        // Offsets are signed bytes: 248 is read as -8, which moves the companion by -32768, half a
        // tile.
        p.x += (s8)r[2] * kUnit;
        p.z += (s8)r[4] * kUnit;
        MapObject_SetPositionVector(c, &p);
        if (w->species != NO_HOP_SPECIES_1 && w->species != NO_HOP_SPECIES_2) ov01_021F8F74(c, (s8)r[3]);
        if (r[5]) PlayStepSound(w, sound);
        // Values 1 to 4 turn the companion to directions 0 to 3; any other value keeps the facing
        // it has.
        if (r[0] >= 1 && r[0] <= 4) {
          const s32 before = MapObject_GetFacingDirection(c);
          MapObject_SetFacingDirection(c, r[0] - 1);
          GrassCheck(fs, w, c, before);
        }
      }
      // A length of 0 lasts one frame, the same as 1, because the counter goes up before the test.
      if (++w->frameCounter >= r[1]) {
        w->movementIndex++;
        w->movementState = MOVE_NEXT;
      }
      return false;
    }
    default: {
      // Read before the saved facing is put back, so that GrassCheck can tell whether this last
      // step turns the companion.
      const s32 before = MapObject_GetFacingDirection(c);
      ov01_021F8F68(c, 0);
      ov01_021F8F08(c, FALSE);
      MapObject_SetPositionVector(c, &w->savedPosition);
      MapObject_SetFacingDirection(c, w->savedFacing);
      GrassCheck(fs, w, c, before);
      return true;
    }
    }
  }
}

void ApplyChanges(FieldSystem *fs, FollowVrenInteractWork *w) {
  // Both changes are signed bytes, so 251 takes 5 away.
  const s8 friendshipChange = (s8)w->reaction[48], moodChange = (s8)w->reaction[49];
  if (fs->companionMood) {
    constexpr s32 kMax = FOLLOW_VREN_MOOD_MAX;
    s32 mood = FieldSystem_UnkSub108_GetVrenMood(fs->companionMood) + moodChange;
    // Mood is held between -kMax and kMax, and friendship below between 0 and 255: 250 plus 10 is
    // stored as 255, and 3 minus 5 as 0. The sum is signed so that it can drop below 0 before it
    // is clamped.
    mood = mood > kMax ? kMax : mood < -kMax ? -kMax : mood;
    FieldSystem_UnkSub108_SetVrenMood(fs->companionMood, mood);
  }
  if (Vren *lead = Lead(fs)) {
    s32 friendship = (s32)GetVrenData(lead, VREN_FRIENDSHIP, nullptr) + friendshipChange;
    const u32 stored = friendship > 255 ? 255 : friendship < 0 ? 0 : (u32)friendship;
    SetVrenData(lead, VREN_FRIENDSHIP, &stored);
  }
}

// The first four values are the stages of a step in the order they fall through; the last three
// wait over several frames. STEP_MOVE must be 0, because loading a reaction clears stepState to 0.
enum : u8 { STEP_MOVE, STEP_ICON, STEP_MESSAGE, STEP_WAIT, STEP_NEXT, STEP_MOVING, STEP_PRINTING, STEP_WAITING };

// Runs stages until one needs a frame, so empty stages and whole empty steps cost no time. When a
// movement, message or wait ends, control goes back to the stage after it.
u32 RunSteps(FieldSystem *fs, FollowVrenInteractWork *w) {
  for (;;) {
    const u32 index = StepIndex(w);
    const u8 *step = Step(w, index);
    if (index >= FOLLOW_VREN_STEPS || Half(step) == END_OF_STEPS) {
      // Reached once for each loaded reaction, since the task leaves STATE_STEPS on any result but
      // STEPS_RUNNING. A question wins over an accessory, and an accessory over a mark.
      ApplyChanges(fs, w);
      if (w->reaction[40] | w->reaction[41] | w->reaction[42] | w->reaction[43]) return STEPS_CHOICE;
      if (w->reaction[50]) return STEPS_ACCESSORY;
      if (w->reaction[51]) return STEPS_MARK;
      return STEPS_END;
    }
    const u32 movement = Half(step), message = Half(step + 2), icon = step[6], wait = step[7];
    switch (w->stepState) {
    case STEP_MOVE:
      if (movement) {
        ResumeCompanion(fs);
        w->movementState = MOVE_LOAD;
        w->stepState = STEP_MOVING;
        return STEPS_RUNNING;
      }
      [[fallthrough]];
    case STEP_ICON:
      // Icons 1 to 14 become 0 to 13 for the call. Other numbers, and the tile behaviors tested
      // here, skip the icon but not the message. The behavior is the one stored when the reaction
      // was chosen.
      if (icon >= 1 && icon <= ICONS && !MetatileBehavior_IsBridgeNotOverWaterOr46(w->tileBehavior)) {
        if (MapObject *c = FollowVren_GetMapObject(fs)) ov01_02203AB4(fs, c, icon - 1);
        ResumeCompanion(fs);
        w->stepState = STEP_MESSAGE;
        return STEPS_RUNNING;
      }
      [[fallthrough]];
    case STEP_MESSAGE:
      if (message) {
        PrintStepMessage(fs, w, message);
        PauseCompanion(fs);
        w->awaitingButton = 0;
        w->stepState = STEP_PRINTING;
        return STEPS_RUNNING;
      }
      [[fallthrough]];
    case STEP_WAIT:
      if (wait) {
        w->waitCounter = 0;
        w->stepState = STEP_WAITING;
        return STEPS_RUNNING;
      }
      [[fallthrough]];
    case STEP_NEXT:
      // Only the low four bits move on; the count in the high bits has to survive for the
      // last-step test: 0x31 becomes 0x32.
      w->steps = (u8)((w->steps & 0xF0) | (index + 1));
      w->stepState = STEP_MOVE;
      continue;
    case STEP_MOVING:
      if (RunMovement(fs, w, movement, Half(step + 4))) w->stepState = STEP_ICON;
      return STEPS_RUNNING;
    case STEP_PRINTING: {
      if (!w->awaitingButton) {
        if (!DialogBox_IsPrintFinished(w->printerId)) return STEPS_RUNNING;
        // With 3 steps, index 2 is the last. If a question follows, its message is left open
        // without asking for a button, and the question state closes it after the answer.
        const bool last = StepCount(w) <= index + 1;
        const bool choice = w->reaction[40] | w->reaction[41] | w->reaction[42] | w->reaction[43];
        if (last && choice) {
          w->stepState = STEP_WAIT;
          continue;
        }
        w->awaitingButton = 1;
        return STEPS_RUNNING;
      }
      // Tested from the frame after printing ends, so a press made while the text was still
      // printing does not close the window.
      if (!Dismissed()) return STEPS_RUNNING;
      w->awaitingButton = 0;
      CloseMessage(fs, w);
      w->stepState = STEP_WAIT;
      continue;
    }
    default:
      // A wait of 3 counts through three calls and moves on to the next step in the fourth.
      if (w->waitCounter >= wait) {
        w->steps = (u8)((w->steps & 0xF0) | (index + 1));
        w->stepState = STEP_MOVE;
        continue;
      }
      w->waitCounter++;
      return STEPS_RUNNING;
    }
  }
}

// Whether the reaction table holds reaction `id`.
bool ReactionExists(u32 id) { return id != 0 && GetVarcMemberSizeByIdPair(FOLLOW_VREN_REACTION_ARCHIVE, id - 1) != 0; }

// Every way out after the work is found passes through here, because movements and icons leave the
// companion unpaused.
BOOL Finish(FieldSystem *fs) {
  PauseCompanion(fs);
  return TRUE;
}

} // namespace

// Returns null if the allocation fails, and the interaction task then ends at once. The rest
// starts at zero, so no message counts as open.
FollowVrenInteractWork *FollowVrenInteractWork_New(u32 heapId) {
  auto *w = static_cast<FollowVrenInteractWork *>(Heap_Alloc(heapId, sizeof(FollowVrenInteractWork)));
  if (!w) return nullptr;
  std::memset(w, 0, sizeof(*w));
  InitWindow(&w->window);
  return w;
}

// Accepts null, and also clears up a window or message left open by an interaction that did not
// reach CloseMessage.
void FollowVrenInteractWork_Delete(FollowVrenInteractWork *w) {
  if (!w) return;
  if (WindowIsInUse(&w->window)) RemoveWindow(&w->window);
  if (w->message) String_Delete(w->message);
  Heap_Free(w);
}

void FollowVrenInteract_LoadReaction(FollowVrenInteractWork *w, u32 id) {
  std::memset(w->reaction, 0, sizeof(w->reaction));
  // Id 0 or an empty member leaves all bytes zero, and a short member leaves its tail zero, which
  // means no question, gift or change. Longer members are cut to the buffer.
  const u32 size = id ? GetVarcMemberSizeByIdPair(FOLLOW_VREN_REACTION_ARCHIVE, id - 1) : 0;
  if (size)
    ReadFromVarcMemberByIdPair(w->reaction, FOLLOW_VREN_REACTION_ARCHIVE, id - 1, 0,
                               size < sizeof(w->reaction) ? size : (u32)sizeof(w->reaction));
  // The playback counters restart, but species, form and tile behavior stay, so a follow-up
  // reaction uses those found for the first one.
  w->movementState = w->stepState = w->frameCounter = w->movementIndex = w->waitCounter = 0;
  w->awaitingButton = 0;
  u32 steps = 0;
  while (steps < FOLLOW_VREN_STEPS && Half(Step(w, steps)) != END_OF_STEPS) steps++;
  // The count goes in the high four bits and the index starts at 0: three steps give 0x30.
  w->steps = (u8)(steps << 4);
}

void FieldSystem_FollowVrenInteract(FieldSystem *fs) {
  if (fs->task) TaskManager_Call(fs->task, Task_FollowVrenInteract, nullptr);
  else FieldSystem_CreateTask(fs, Task_FollowVrenInteract, nullptr);
}

BOOL Task_FollowVrenInteract(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  u32 *state = TaskManager_GetStatePtr(task);
  FollowVrenInteractWork *w = Work(fs);
  if (!w) return TRUE;
  switch (*state) {
  case STATE_CHOOSE: {
    // No rule, or a reaction past the table: the talk ends without one.
    const u32 reaction = FollowVren_ChooseReaction(fs);
    if (!ReactionExists(reaction)) return Finish(fs);
    FollowVrenInteract_LoadReaction(w, reaction);
    *state = STATE_STEPS;
  }
    // The first step starts in the same call that chose the reaction.
    [[fallthrough]];
  case STATE_STEPS:
    switch (RunSteps(fs, w)) {
    case STEPS_RUNNING: return FALSE;
    // Question states count from 10, apart from the STEP_ values in the same field. Loading the
    // follow-up reaction resets the field to STEP_MOVE.
    case STEPS_CHOICE: w->stepState = 10, *state = STATE_QUESTION; return FALSE;
    case STEPS_ACCESSORY: *state = STATE_ACCESSORY; return FALSE;
    case STEPS_MARK: *state = STATE_MARK; return FALSE;
    default: return Finish(fs);
    }
  case STATE_QUESTION:
    switch (w->stepState) {
    case 10:
      ov01_021F6A9C(fs, ANSWER_APP, nullptr);
      w->stepState = 11;
      return FALSE;
    case 11:
      if (ov01_021F6B00(fs) == ANSWER_APP && ov01_021F6B10(fs) == BOTTOM_SCREEN_READY) {
        // Any value above 1 means no answer yet. The address of this field is handed over with the
        // command, so the work has to stay allocated while the question is open.
        w->answer = 0xFFFF;
        ov01_021F6ABC(fs, ANSWER_APP, ANSWER_COMMAND, &w->answer);
        w->stepState = 12;
      }
      return FALSE;
    case 12:
      if (ov01_021F6B00(fs) == ANSWER_APP && ov01_021F6AEC(fs) == ANSWER_GIVEN) {
        ov01_021F6A9C(fs, BOTTOM_SCREEN_MAIN_MENU, nullptr);
        w->stepState = 13;
      }
      return FALSE;
    default: {
      // The main menu must be back and ready before the message closes. Answer 0 then takes the
      // follow-up at bytes 44-45 and answer 1 the one at 46-47; a follow-up that does not exist
      // ends the talk.
      if (ov01_021F6B00(fs) != BOTTOM_SCREEN_MAIN_MENU || ov01_021F6B10(fs) != BOTTOM_SCREEN_READY) return FALSE;
      if (w->answer > 1) return FALSE;
      CloseMessage(fs, w);
      const u32 next = Half(w->reaction + (w->answer == 0 ? 44 : 46));
      if (!ReactionExists(next)) return Finish(fs);
      FollowVrenInteract_LoadReaction(w, next);
      *state = STATE_STEPS;
      return FALSE;
    }
    }
  case STATE_ACCESSORY: {
    // The byte is nonzero here, as RunSteps tested it, and is one above the accessory id: 1 gives
    // accessory 0, and 101 is the first one refused.
    const u32 accessory = w->reaction[50] - 1u;
    FashionCase *fashion = Save_FashionData_GetFashionCase(Save_FashionData_Get(fs->saveData));
    // An accessory past the case's ids does nothing.
    if (accessory >= ACCESSORIES) {
      QJX_AssertFail();
      return Finish(fs);
    }
    if (sub_0202BA2C(fashion, accessory, 1)) {
      FashionCase_GiveFashionItem(fashion, accessory, 1);
      PrintGiftMessage(fs, w, GIFT_RECEIVED, accessory);
      PlayFanfare(FANFARE_GIFT);
    } else {
      PrintGiftMessage(fs, w, GIFT_NO_ROOM, accessory);
    }
    *state = STATE_GIFT_SHOWN;
    return FALSE;
  }
  case STATE_MARK: {
    const u32 index = w->reaction[51] - 1u;
    Vren *lead = Lead(fs);
    if (index >= FOLLOW_VREN_MARKS || !lead) {
      QJX_AssertFail();
      return Finish(fs);
    }
    // A mark the lead already has changes nothing and only prints its message; the script flag and
    // the mark are set only when it is new.
    if (GetVrenData(lead, MARK_DATA_FIRST + index, nullptr) & 0xFF) {
      PrintGiftMessage(fs, w, GIFT_MARK_HAD, 0);
    } else {
      SetScriptFlag(Save_VarsFlags_Get(fs->saveData), FLAG_UNK_99C);
      const u32 one = 1;
      SetVrenData(lead, MARK_DATA_FIRST + index, &one);
      PrintGiftMessage(fs, w, GIFT_MARK_GIVEN, 0);
      PlayFanfare(FANFARE_GIFT);
    }
    *state = STATE_GIFT_SHOWN;
    return FALSE;
  }
  default:
    // The print, the fanfare and then a new press are needed in that order; a press during the
    // fanfare is ignored.
    if (!DialogBox_IsPrintFinished(w->printerId) || IsFanfarePlaying() || !Dismissed()) return FALSE;
    CloseMessage(fs, w);
    return Finish(fs);
  }
}

// ---------------------------------------------------------------- type check, hops, scale pulse

BOOL ov02_02250780(FieldSystem *fs, u32 type) {
  // A lead with two types matches on either one; without a lead the answer is FALSE.
  Vren *lead = Lead(fs);
  return lead && (GetVrenData(lead, VREN_TYPE1, nullptr) == type || GetVrenData(lead, VREN_TYPE2, nullptr) == type);
}

namespace {
// `movement` is set only while a hop is playing. It is cleared after each delete so that the
// cleanup state cannot delete it twice.
struct HopWork {
  u16 hops;
  u16 done;
  SysTask *movement;
};
struct PulseWork {
  u16 hold;
  u16 scale;
};

// `env` passes to the task, which frees it in its last state.
void PushOnFieldTask(FieldSystem *fs, TaskFunc func, void *env) {
  if (fs->task) TaskManager_Call(fs->task, func, env);
  else FieldSystem_CreateTask(fs, func, env);
}

// The pulse's scale for a counter: the starting vector with x and y on
// the curve (a curve of divisor 0 stays at its offset).
VEC_Vec PulseScale(u32 which, u32 counter) {
  // Scale grows in a straight line with the counter: a divisor of 10 and an offset of 4096, for
  // example, would give 5120 at counter 5. Only z comes from the row that `which` selects.
  const double d = sFollowVrenPulseCurve[0], e = sFollowVrenPulseCurve[1];
  const FX_fx32 v = (FX_fx32)((d != 0 ? counter * 2048.0 / d : 0) + e);
  return {v, v, sFollowVrenPulseScales[which][2]};
}
} // namespace

void ov02_022507B4(FieldSystem *fs, u32 hops) {
  const u16 species = FollowVren_GetSpecies(FollowVren_GetMapObject(fs));
  if (species == NO_HOP_SPECIES_1 || species == NO_HOP_SPECIES_2 || !FollowVren_GetMapObject(fs)) return;
  auto *w = static_cast<HopWork *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(HopWork)));
  if (!w) return;
  *w = {(u16)hops, 0, nullptr};
  PushOnFieldTask(fs, Task_FollowVrenHop, w);
}

BOOL Task_FollowVrenHop(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  u32 *state = TaskManager_GetStatePtr(task);
  auto *w = static_cast<HopWork *>(TaskManager_GetEnvironment(task));
  MapObject *c = FollowVren_GetMapObject(fs);
  // If the companion disappears in the middle of a hop, the last state deletes the running
  // movement and frees the work.
  if (!c && *state != 4) *state = 4;
  switch (*state) {
  case 0:
    // Each hop starts by unpausing the companion until it is ready for a movement script, then
    // pauses it again before the hop commands are created.
    MapObject_UnpauseMovement(c);
    *state = 1;
    [[fallthrough]];
  case 1:
    if (!MapObject_AreBitsSetForMovementScriptInit(c)) return FALSE;
    MapObject_PauseMovement(c);
    *state = 2;
    return FALSE;
  case 2: {
    const u32 facing = (u32)MapObject_GetFacingDirection(c);
    // A direction outside 0 to 3 uses the first row instead of reading past the table.
    w->movement = EventObjectMovementMan_Create(c, sFollowVrenHopMovements[facing < 4 ? facing : 0]);
    *state = 3;
    return FALSE;
  }
  case 3:
    // A movement that could not be created counts as finished. The count goes up before it is
    // compared, so a request for 0 hops still plays one, and a request for 2 goes back to state 0
    // once.
    if (w->movement && !EventObjectMovementMan_IsFinish(w->movement)) return FALSE;
    if (w->movement) EventObjectMovementMan_Delete(w->movement);
    w->movement = nullptr;
    *state = ++w->done < w->hops ? 0 : 4;
    return FALSE;
  default:
    if (w->movement) EventObjectMovementMan_Delete(w->movement);
    Heap_Free(w);
    return TRUE;
  }
}

// TRUE means that the pulse was started, not that it has ended; FALSE means that there was no
// memory for its work.
BOOL FieldSystem_StartFollowVrenScalePulse(FieldSystem *fs) {
  auto *w = static_cast<PulseWork *>(Heap_AllocAtEnd(HEAP_FIELD, sizeof(PulseWork)));
  if (!w) return FALSE;
  *w = {0, 0};
  PushOnFieldTask(fs, Task_FollowVrenScalePulse, w);
  return TRUE;
}

BOOL Task_FollowVrenScalePulse(TaskManager *task) {
  FieldSystem *fs = TaskManager_GetFieldSystem(task);
  u32 *state = TaskManager_GetStatePtr(task);
  auto *w = static_cast<PulseWork *>(TaskManager_GetEnvironment(task));
  // Looked up again on each call. Without a sprite the counters still run, so the task ends after
  // the same number of frames.
  Billboard *sprite = fs->mapObjectManager ? ov01_021F771C(fs->mapObjectManager) : nullptr;
  switch (*state) {
  case 0: {
    const VEC_Vec scale = PulseScale(0, ++w->scale);
    if (sprite) sub_02023E78(sprite, &scale);
    // Ten calls count the scale up from 1 to 10. Both counters are then cleared, since the return
    // phase counts from 0 again.
    if (w->scale >= PULSE_PHASE) w->scale = w->hold = 0, *state = 1;
    return FALSE;
  }
  case 1:
    // Holds the full scale for ten calls.
    if (++w->hold > PULSE_PHASE - 1) *state = 2;
    return FALSE;
  case 2: {
    ++w->scale;
    VEC_Vec scale = {sFollowVrenPulseScales[1][0], sFollowVrenPulseScales[1][1], sFollowVrenPulseScales[1][2]};
    // Retraces the curve, with counters 9 down to 1 on the first nine calls. The tenth sets the
    // exact end vector from the table, so rounding on the curve cannot leave the sprite slightly
    // off.
    if (w->scale < PULSE_PHASE) scale = PulseScale(1, PULSE_PHASE - w->scale);
    if (sprite) sub_02023E78(sprite, &scale);
    if (w->scale >= PULSE_PHASE) *state = 3;
    return FALSE;
  }
  default:
    Heap_Free(w);
    return TRUE;
  }
}

} // namespace QZ_NS
