// The flower clock gym: the clock's two hands are walkways, so where they
// point decides which tiles of the face can be walked and where the
// player jumps over the hour hand. Beaten trainers advance the clock
// through five states; each advance sends the camera to the clock, turns
// the hands to the state's time and, in two states, shows a flower bed
// blooming and a message. The state lives in a system variable, mirrored
// in the saved area while the gym runs.
#include "f/soparon_gym.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/machine_mem.h"

#include "f/area_data.h"
#include "f/dynamic_map_features.h"
#include "f/field_message.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/gym_camera_mover.h"
#include "f/gym_props.h"
#include "f/heap.h"
#include "f/map_object.h"
#include "f/map_prop.h"
#include "f/message_bank.h"
#include "f/movement_action.h"
#include "f/player_avatar.h"
#include "f/save_data.h"
#include "f/services.h"
#include "f/sound_effects.h"
#include "f/system.h"
#include "f/system_flags.h"
#include "f/text_printer.h"
#include "f/vars_flags.h"
#include "f/window.h"
#include "f/window_frame.h"

#include "host/asset.h"

namespace QZ_NS {

namespace {

// Tile coordinates here are map tiles: the face covers x 5-17 and z 7-19, so its bottom row is
// also FOUNTAIN_ROW, and the collision check has to consult both tables there. The sizes also
// shape the tables loaded below, and the four directions are compared with the caller's `dir` and
// handed to the movement actions.
enum : u32 {
  FEATURE_SOPARON_GYM = 8,
  STATES = 5,
  LAST_STATE = 4,
  FACE_X = 5,
  FACE_Z = 7,
  FACE_SIZE = 13,
  FOUNTAIN_ROW = 19,
  FOUNTAIN_TILES = 21,
  MESSAGE_LAYER = 3,
  BLOOM_MESSAGE = 12,
  SE_HANDS_TURNING = 1355,
  SE_HANDS_STOPPED = 1507,
  SE_BLOOMING = 1593,
  DIR_NORTH = 0,
  DIR_SOUTH = 1,
  DIR_WEST = 2,
  DIR_EAST = 3,
};

// Fixed point with 12 fractional bits: one minute and one hour are both 4096, each in its own
// field, so 3:30 is hour 12288 and minute 122880.
constexpr FX_fx32 kMinute = 1 << 12, kHour = 1 << 12;
constexpr FX_fx32 kTwoMinutes = 8192;

struct ClockTime {
  s16 hour, minute;
};

// Loaded as nine s32 in one go, two vectors of three and then the three beds, so the order and
// types of the fields must match the asset.
struct HandsCenter {
  VEC_Vec hands[2];
  s32 flowerBeds[3];
};

// An axis of 0 lets the player jump while facing west or east; any other value asks for north or
// south.
struct JumpTile {
  s16 x, z;
  s32 axis;
};
static_assert(sizeof(JumpTile) == 8);

// The rotation is kept here as well as in the prop, so a hand without a loaded prop (null) can
// still be computed.
struct Hand {
  VEC_Vec rotation;
  s32 model;
  u8 propIndex;
  MapProp *prop;
};

// While `creep` is set the hour hand drifts with the minutes; otherwise it sits exactly on its
// hour mark.
struct Clock {
  FX_fx32 hour, minute;
  BOOL creep;
  Hand hands[2];  // hour hand, then minute hand
  FieldSystem *fieldSystem;
};

// A two-leg walk: one axis is finished before the other begins. The start is kept so that the way
// back can be derived from the way out.
struct CameraMover {
  BOOL alongXFirst;
  s32 targetX, targetZ;
  s32 startX, startZ;
  s32 xDir, zDir;
  MapObject *object;
};

// Allocated by SoparonGym_AdvanceClockState and freed by the task itself when it ends. The window,
// loader and string stay the caller's; the task only uses them.
struct AdvanceTask {
  u32 state;
  u32 frames;
  FX_fx32 targetHour, targetMinute;
  FieldSystem *fieldSystem;
  u8 *buffer;
  Clock *clock;
  CameraMover mover;
  u8 printerId;
  Window *window;
  MessageLoader *loader;
  String *string;
};

}  // namespace

// Filled from the ROM: each state's time, the hands' models and places
// with the flower beds of states 0-2, the dial's hour marks, and each
// state's face, fountain row and jump tile.
QZ_MACHDATA static ClockTime sSoparonGymClockTimes[STATES];
QZ_ASSET(QZ_GAME_CODE, "soparon_gym_sSoparonGymClockTimes", sSoparonGymClockTimes, "s16*2")
QZ_MACHDATA static s32 sSoparonGymClockModelIds[2];
QZ_ASSET(QZ_GAME_CODE, "soparon_gym_sSoparonGymClockModelIds", sSoparonGymClockModelIds, "s32")
QZ_MACHDATA static HandsCenter sSoparonGymClockHandsCenter;
QZ_ASSET(QZ_GAME_CODE, "soparon_gym_sSoparonGymClockHandsCenter", sSoparonGymClockHandsCenter, "s32*9")
QZ_MACHDATA static u16 sSoparonGymRotationForHour[12];
QZ_ASSET(QZ_GAME_CODE, "soparon_gym_sSoparonGymRotationForHour", sSoparonGymRotationForHour, "u16")
QZ_MACHDATA static u8 sSoparonGymClockCollision[STATES][FACE_SIZE * FACE_SIZE];
QZ_ASSET(QZ_GAME_CODE, "soparon_gym_sSoparonGymClockCollision", sSoparonGymClockCollision, "u8")
QZ_MACHDATA static u8 sSoparonGymFountainCollision[STATES * FOUNTAIN_TILES];
QZ_ASSET(QZ_GAME_CODE, "soparon_gym_sSoparonGymFountainCollision", sSoparonGymFountainCollision, "u8")
QZ_MACHDATA static JumpTile sSoparonGymHourHandJumpTiles[STATES];
QZ_ASSET(QZ_GAME_CODE, "soparon_gym_sSoparonGymHourHandJumpTiles", sSoparonGymHourHandJumpTiles, "s16*2,s32")

namespace {

u8 *Buffer(FieldSystem *fs) { return DynamicMapFeatures_GetState(fs, FEATURE_SOPARON_GYM); }

// The mirrored state; a damaged one past 4 reads as 4, no tile decided by
// a table it would run past.
u32 State(FieldSystem *fs) {
  const u32 s = DynamicMapFeatures_GetStateWord(fs, FEATURE_SOPARON_GYM);
  return s < STATES ? s : LAST_STATE;
}

VarsFlags *Vars(FieldSystem *fs) { return SaveData_GetVarsFlags(fs->saveData); }

// The tables count angles the opposite way to the prop's y rotation, hence the subtraction: 0x4000
// becomes 0xC000, and 0 becomes 0x10000, which the cast brings back to 0.
void SoparonGym_UpdateHandPropRotation(Hand *hand, u16 angle) {
  hand->rotation.y = (u16)(0x10000 - angle);
  if (hand->prop) *MapProp_GetRotation(hand->prop) = hand->rotation;
}

void SoparonGym_UpdateClockHandPositions(Clock *c) {
  const s32 m = c->minute / kMinute, h = c->hour / kHour;
  // Quarter hours take the dial's own marks (minute 30 reads entry 6), so the hand rests exactly
  // on them. Other minutes use 1093 units each, a little over 65536/60, so the product is only
  // close: minute 14 gives 15302.
  u32 minute = m % 15 == 0 ? sSoparonGymRotationForHour[(m / 5) % 12] : (u32)(m * 1093);
  minute = (minute - 0x4000) & 0xFFFF;
  // 91 units a minute adds up to 5460 over an hour, just under the 5461 between two hour marks, so
  // the creeping hand arrives at the next mark without a visible jump.
  u32 hour = sSoparonGymRotationForHour[h % 12] + (c->creep ? (u32)(m * 91) : 0);
  hour = (hour + 0x8000) & 0xFFFF;
  SoparonGym_UpdateHandPropRotation(&c->hands[0], (u16)hour);
  SoparonGym_UpdateHandPropRotation(&c->hands[1], (u16)minute);
}

// The carry can run more than once if `by` exceeds an hour. Hours wrap at 12, so 11:58 plus two
// minutes becomes 0:00, and a target hour must be given as 0-11 to be met.
void SoparonGym_IncrementClockTime(Clock *c, FX_fx32 by) {
  c->minute += by;
  while (c->minute >= 60 * kMinute) {
    c->minute -= 60 * kMinute;
    c->hour += kHour;
  }
  c->hour %= 12 * kHour;
}

BOOL SoparonGym_UpdateClockHandTimes(Clock *c, FX_fx32 targetHour, FX_fx32 targetMinute) {
  if (c->hour != targetHour || c->minute != targetMinute) {
    const FX_fx32 before = c->minute;
    SoparonGym_IncrementClockTime(c, kTwoMinutes);
    // A smaller minute after the step means the hour carried. Adding 60 to both ends then lets the
    // test below work on one line: from 59 to a target of 0, the step ends at 61, the target
    // counts as 60, and the clock stops on 0.
    const bool wrapped = c->minute < before;
    const FX_fx32 after = c->minute + (wrapped ? 60 * kMinute : 0);
    const FX_fx32 target = targetMinute + (wrapped && targetMinute < before ? 60 * kMinute : 0);
    // Steps of two would jump over a target of the other parity. Going from 14 to 16 with a target
    // of 15 is pulled back to 15; a target hit exactly needs no correction.
    if (c->hour == targetHour && before < target && target < after) c->minute = targetMinute;
  }
  return c->hour == targetHour && c->minute == targetMinute;
}

Clock *Data(FieldSystem *fs) { return (Clock *)DynamicMapFeatures_GetData(fs); }

// ---------------------------------------------------------------- the camera

void AimFromPlayer(AdvanceTask *t, s32 x, s32 z) {
  CameraMover &m = t->mover;
  const s32 px = PlayerAvatar_GetXPos(t->fieldSystem->playerAvatar), pz = PlayerAvatar_GetZPos(t->fieldSystem->playerAvatar);
  m.startX = px, m.startZ = pz;
  m.targetX = x, m.targetZ = z;
  m.xDir = x < px ? DIR_WEST : DIR_EAST;
  m.zDir = z >= pz ? DIR_SOUTH : DIR_NORTH;
  // The shorter leg is walked first, with z first on a tie. If an axis is already in place its
  // direction is never used, so the value chosen for equal coordinates doesn't matter.
  m.alongXFirst = std::abs(x - px) < std::abs(z - pz);
}

// Leaves the start untouched, so the return can still find it. The directions must really lead to
// the target: WalkCamera follows them without checking and would otherwise walk away from it.
void Aim(AdvanceTask *t, s32 x, s32 z, BOOL alongXFirst, s32 xDir, s32 zDir) {
  CameraMover &m = t->mover;
  m.targetX = x, m.targetZ = z;
  m.alongXFirst = alongXFirst;
  m.xDir = xDir, m.zDir = zDir;
}

// True once the walker stands on its target.
bool WalkCamera(AdvanceTask *t) {
  CameraMover &m = t->mover;
  // Without a walker every walk counts as finished, so the clock sequence still runs to its end.
  if (!m.object) return true;
  if (!LocalMapObj_IsAnimationSet(m.object)) return false;
  const s32 x = MapObject_GetX(m.object), z = MapObject_GetZ(m.object);
  if (x == m.targetX && z == m.targetZ) return true;
  // The second axis moves only when the first has arrived: with x first, x steps until it matches
  // and then z takes over; with z first, the reverse.
  const bool stepX = m.alongXFirst ? x != m.targetX : z == m.targetZ;
  LocalMapObj_SetAnimationCode(m.object,
                               MovementAction_TurnActionTowardsDir(stepX ? m.xDir : m.zDir, MOVEMENT_ACTION_WALK_NORMAL_NORTH));
  return false;
}

bool Waited(AdvanceTask *t, u32 frames) {
  // True on the call numbered `frames`, then back to zero for the next wait. The states share this
  // one counter, which works because only one of them waits at a time.
  if (++t->frames < frames) return false;
  t->frames = 0;
  return true;
}

const Options *SavedOptions(FieldSystem *fs) { return (const Options *)SaveData_GetOptions(fs->saveData); }

BOOL FieldTask_SoparonGym_AdvanceClockState(FieldTask *task) {
  auto *t = (AdvanceTask *)FieldTask_GetEnv(task);
  FieldSystem *fs = t->fieldSystem;
  // The mirror was already advanced before this task was set up, so this is the state being
  // entered, not the one being left.
  const u32 newState = State(fs);
  // `continue` enters the next state within the same call, returning FALSE resumes here on the
  // next one, and returning TRUE ends the task.
  for (;;) {
    switch (t->state) {
    case 0:
      t->mover.object = GymCameraMover_New(fs, "flower clock");
      // Tile (11, 13) is the centre of the face: 5 + 6 and 7 + 6.
      AimFromPlayer(t, 11, 13);
      t->state = 1;
      [[fallthrough]];
    case 1:
      if (WalkCamera(t)) t->state = 2;
      return FALSE;
    case 2:
      if (!Waited(t, 8)) return FALSE;
      Sound_PlayEffect(SE_HANDS_TURNING);
      t->state = 3;
      continue;
    case 3: {
      Clock *c = t->clock;
      // In the last state, when the minute hand still has to pass the full hour, the hour is set
      // to 11 so that the carry gives 0. For a target hour of 0 the step over the top then lands
      // on the target rather than on 1.
      if (newState == LAST_STATE && c->hour == t->targetHour && c->minute > t->targetMinute) c->hour = 11 * kHour;
      const BOOL reached = SoparonGym_UpdateClockHandTimes(c, t->targetHour, t->targetMinute);
      // Puts the hour back before drawing, so in the last state the hour hand stays at its target
      // while only the minute hand turns.
      if (newState == LAST_STATE) c->hour = t->targetHour;
      // The hour hand creeps until the target hour begins. From 2:50 to 3:10 it drifts up to 2:58,
      // then stands on the 3 for the remaining minutes.
      if (c->hour != t->targetHour) c->creep = TRUE;
      else if (c->minute <= t->targetMinute || newState == LAST_STATE) c->creep = FALSE;
      SoparonGym_UpdateClockHandPositions(c);
      if (reached) {
        Sound_StopEffect(SE_HANDS_TURNING, 0);
        Sound_PlayEffect(SE_HANDS_STOPPED);
        t->state = 4;
      }
      return FALSE;
    }
    case 4:
      if (!Waited(t, 8)) return FALSE;
      if (newState == 2 || newState == 3) {
        // Straight down from the centre, from (11, 13) to (11, 19); x already matches, so the west
        // direction goes unused.
        Aim(t, 11, 19, FALSE, DIR_WEST, DIR_SOUTH);
        t->state = 7;
      } else {
        // Swapping both the directions and the order of the axes retraces the outward path: out
        // along x then z, back along z then x.
        CameraMover &m = t->mover;
        Aim(t, m.startX, m.startZ, !m.alongXFirst, m.xDir == DIR_WEST ? DIR_EAST : DIR_WEST,
            m.zDir == DIR_SOUTH ? DIR_NORTH : DIR_SOUTH);
        t->state = 5;
      }
      return FALSE;
    case 5:
      if (WalkCamera(t)) t->state = 6;
      return FALSE;
    case 6:
      // The camera object goes before the task data that holds the pointer to it.
      GymCameraMover_Delete(fs, t->mover.object);
      Heap_Free(t);
      return TRUE;
    case 7:
      if (!WalkCamera(t)) return FALSE;
      if (newState == 2) Aim(t, 20, 19, TRUE, DIR_EAST, DIR_SOUTH);
      else Aim(t, 2, 19, TRUE, DIR_WEST, DIR_SOUTH);
      t->state = 8;
      continue;
    case 8:
      if (WalkCamera(t)) t->state = 9;
      return FALSE;
    case 9:
      if (!Waited(t, 4)) return FALSE;
      ov5_021F416C(fs, newState == 2 ? 1 : 0);
      Sound_PlayEffect(SE_BLOOMING);
      t->state = 10;
      return FALSE;
    case 10:
      if (!Waited(t, 60)) return FALSE;
      Sound_StopEffect(SE_BLOOMING, 0);
      if (t->loader && t->string) MessageLoader_GetString(t->loader, BLOOM_MESSAGE, t->string);
      if (t->window && fs->bgConfig) {
        FieldMessage_AddWindow(fs->bgConfig, t->window, MESSAGE_LAYER);
        FieldMessage_ClearWindow(t->window);
        FieldMessage_DrawWindow(t->window, SavedOptions(fs));
        t->printerId = FieldMessage_Print(t->window, t->string, SavedOptions(fs), TRUE);
      } else {
        // With no window there is nothing to print, and this value lets state 11 pass at once;
        // state 12 still waits for A or B.
        t->printerId = TEXT_PRINTER_NONE;
      }
      t->state = 11;
      return FALSE;
    case 11:
      if (t->printerId != TEXT_PRINTER_NONE && !FieldMessage_FinishedPrinting(t->printerId)) return FALSE;
      t->state = 12;
      continue;
    case 12: {
      if (!(gSystem.pressedKeys & (PAD_BUTTON_A | PAD_BUTTON_B))) return FALSE;
      CameraMover &m = t->mover;
      // The camera now stands at the fountain, so that place becomes the start, and the way back
      // is aimed at the player's present tile rather than by reversing the earlier legs.
      m.startX = m.targetX, m.startZ = m.targetZ;
      const s32 px = PlayerAvatar_GetXPos(fs->playerAvatar), pz = PlayerAvatar_GetZPos(fs->playerAvatar);
      m.xDir = px < m.startX ? DIR_WEST : DIR_EAST;
      m.zDir = pz >= m.startZ ? DIR_SOUTH : DIR_NORTH;
      if (std::abs(px - m.startX) < std::abs(pz - m.startZ)) m.alongXFirst = TRUE;
      m.targetX = px, m.targetZ = pz;
      if (t->window && Window_IsInUse(t->window)) {
        Window_EraseMessageBox(t->window, 0);
        Window_Remove(t->window);
      }
      t->state = 5;
      return FALSE;
    }
    default:
      Heap_Free(t);
      return TRUE;
    }
  }
}

}  // namespace

void SoparonGym_DynamicMapFeaturesInit(FieldSystem *fs) {
  auto *c = (Clock *)DynamicMapFeatures_NewData(fs, sizeof(Clock));
  if (!c) return;
  c->fieldSystem = fs;
  auto *props = (MapPropManager *)fs->mapPropMan;
  for (u32 i = 0; i < 2; i++) {
    Hand &hand = c->hands[i];
    hand.model = sSoparonGymClockModelIds[i];
    // With no prop manager the index is set to MAP_PROPS and the prop to null; the hands then keep
    // their angles without showing anything.
    hand.propIndex = props ? MapPropManager_LoadOne(props, (AreaDataManager *)fs->areaDataMan, (u32)hand.model,
                                                    &sSoparonGymClockHandsCenter.hands[i], &hand.rotation, nullptr)
                           : (u8)MAP_PROPS;
    hand.prop = props ? MapPropManager_GetLoadedPropSafely(props, hand.propIndex) : nullptr;
  }
  u32 state = SystemVars_GetSoparonGymFlowerClockState(Vars(fs));
  if (state >= STATES) {
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": flower clock: stored state %u is none of 0-4; state 4\n",
                 (unsigned)state);
    state = LAST_STATE;
  }
  // State() reads this word, so the tile checks depend on it being set here. The system variable
  // itself isn't rewritten when an out-of-range value was replaced.
  DynamicMapFeatures_SetStateWord(fs, FEATURE_SOPARON_GYM, state);
  c->hour = sSoparonGymClockTimes[state].hour * kHour;
  c->minute = sSoparonGymClockTimes[state].minute * kMinute;
  SoparonGym_UpdateClockHandPositions(c);
  // Only states 0-2 have an entry in `flowerBeds`, so the test also keeps the index inside the
  // array.
  if (state < 3) ov5_021F4098(fs, (u32)sSoparonGymClockHandsCenter.flowerBeds[state]);
}

void SoparonGym_DynamicMapFeaturesFree(FieldSystem *fs) { DynamicMapFeatures_FreeData(fs); }

BOOL SoparonGym_AdvanceClockState(FieldSystem *fs, Window *window, MessageLoader *loader, String *string) {
  const u32 state = State(fs);
  if (state >= LAST_STATE || !fs->task) return FALSE;
  const u32 next = state + 1;
  // Mirror and system variable change together, before the animation, so collision and jump tiles
  // follow the new state at once while the Clock still holds the old time for the hands to turn
  // from.
  DynamicMapFeatures_SetStateWord(fs, FEATURE_SOPARON_GYM, next);
  SystemVars_SetSoparonGymFlowerClockState(Vars(fs), (u16)next);
  auto *t = (AdvanceTask *)Heap_Alloc(HEAP_FIELD, sizeof(AdvanceTask));
  if (!t) return FALSE;
  // Zeroing makes the task begin in state 0 with an empty wait counter.
  std::memset(t, 0, sizeof *t);
  t->window = window, t->loader = loader, t->string = string;
  t->targetHour = sSoparonGymClockTimes[next].hour * kHour;
  t->targetMinute = sSoparonGymClockTimes[next].minute * kMinute;
  t->fieldSystem = fs;
  t->buffer = Buffer(fs);
  t->clock = Data(fs);
  if (!t->clock) {  // the gym isn't set up: the time is saved, nothing to show
    Heap_Free(t);
    return TRUE;
  }
  FieldTask_InitCall(fs->task, FieldTask_SoparonGym_AdvanceClockState, t);
  return TRUE;
}

// The face is asked first and the fountain row only if the face leaves the tile free. On the face,
// tile (11, 13) is entry 6 * 13 + 6 = 84 of the state's table; on the fountain row, x 3 in state 2
// is entry 2 * 21 + 3 - 1 = 44. The height argument plays no part.
BOOL SoparonGym_DynamicMapFeaturesCheckCollision(FieldSystem *fs, s32 x, s32 z, FX_fx32, BOOL *collides) {
  const u32 s = State(fs);
  u8 result = 0;
  if (x >= (s32)FACE_X && x < (s32)(FACE_X + FACE_SIZE) && z >= (s32)FACE_Z && z < (s32)(FACE_Z + FACE_SIZE))
    result = sSoparonGymClockCollision[s][(z - FACE_Z) * FACE_SIZE + (x - FACE_X)];
  if (!result && z == (s32)FOUNTAIN_ROW && x >= 1 && x <= (s32)FOUNTAIN_TILES)
    result = sSoparonGymFountainCollision[s * FOUNTAIN_TILES + (u32)x - 1];
  *collides = result ? TRUE : FALSE;
  return *collides;
}

BOOL SoparonGym_IsHourHandJumpTile(FieldSystem *fs, s32 x, s32 z, s32 dir) {
  // Coordinates alone aren't enough: the same tile on another map must not count as a jump tile.
  if (!PersistedMapFeatures_IsCurrentDynamicMap(fs, FEATURE_SOPARON_GYM)) return FALSE;
  const JumpTile &tile = sSoparonGymHourHandJumpTiles[State(fs)];
  if (tile.x != x || tile.z != z) return FALSE;
  return tile.axis == 0 ? dir == DIR_WEST || dir == DIR_EAST : dir == DIR_NORTH || dir == DIR_SOUTH;
}

}  // namespace QZ_NS
