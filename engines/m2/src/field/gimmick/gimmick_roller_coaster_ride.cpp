// The roller coaster's rides: getting into a car standing at a spot, the
// ride along the path's curve with its sound, getting off at a station,
// and the first-ride introduction of cars 1 and 2.
#include "m2/gimmick_roller_coaster.h"

#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/field_snd.h"
#include "m2/fieldmap.h"
#include "m2/key.h"
#include "m2/script_event.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

enum : u32 {
  FACE_UP = 0,
  FACE_DOWN = 1,
  HELD_DOWN = 0x80,
  SE_BOARDING = 1671,
  SE_DROP = 1675,
  SE_SPLASH = 1676,
  SE_TUNNEL = 1746,
  SCRIPT_INTRO_BOARDED = 6,
  SCRIPT_INTRO_END = 7,
  SCRIPT_RIDE_BOARDED = 10,
  SCRIPT_RIDE_ALIGHTED = 11,
  SCRIPT_INTRO_START = 12,
  INTRO_CAR_FIRST = 1,
  INTRO_CAR_LAST = 2,
  CUE_STOP = 1,
  CUE_PLAY = 2,
};

// Frame 15 of the boarding animation, where it is held while a script runs.
constexpr FX_fx32 BOARDED_FRAME = 0xF000;
// A map cell is 16 units wide in 20.12. Adding HALF_CELL to a cell's corner gives its centre.
constexpr FX_fx32 CELL = 0x10000;
constexpr FX_fx32 HALF_CELL = 0x8000;

namespace {

// The frame is a whole number, not 20.12. CUE_STOP silences everything before the cue's own sound,
// while CUE_PLAY adds its sound to what is playing.
struct TrackCue {
  u8 path;
  u16 frame;
  u8 action;
  u16 se;  // 0: none
};
// The cues of cars 1 and 2 along their paths.
constexpr TrackCue kCues[] = {
    {2, 191, CUE_STOP, SE_DROP}, {2, 235, CUE_STOP, 0}, {2, 255, CUE_PLAY, SE_SPLASH},
    {3, 264, CUE_STOP, SE_DROP}, {3, 305, CUE_STOP, 0}, {3, 328, CUE_PLAY, SE_SPLASH},
    {4, 177, CUE_STOP, SE_TUNNEL}, {5, 182, CUE_STOP, SE_TUNNEL},
};

FieldSnd *Sound(Field *field) { return GameData_GetFieldSoundSystem(GSYS_GetGameData(Field_GetGameSystem(field))); }

u32 RideSePlayer() { return QJL_SndSeqGetPlayerIndex(ROLLER_COASTER_SE_RIDE); }

// Turns the position into a cell, so anywhere inside the cell counts: x = 0x58000 gives cell 5.
// Height is not compared.
u32 RollerCoaster_FindSpot(const VEC_Vec *pos) {
  const s32 x = pos->x / CELL, z = pos->z / CELL;
  for (u32 i = 0; i < ROLLER_COASTER_SPOTS; i++) {
    const RollerCoasterSpot *s = RollerCoaster_GetSpotCell(i);
    if (s->x == x && s->z == z) return i;
  }
  return ROLLER_COASTER_NONE;
}

u32 RollerCoaster_GetSpotCar(u32 spot) { return RollerCoaster_GetSpotCarEntry(spot); }

BOOL RollerCoaster_IsCarAtSpot(const RollerCoasterWork *w, u32 car, u32 spot) {
  // The car number is checked first because it indexes the work's spots.
  return car < ROLLER_COASTER_CARS && w->spot[car] == spot;
}

u32 RollerCoaster_GetSpotPath(const RollerCoasterWork *w, u32 car) { return RollerCoaster_GetCarPath(w, car); }

BOOL RollerCoaster_IsIntroNeeded(const RollerCoasterSave *save, u32 car) {
  // introSeen starts at car 1, so cars 1 and 2 use entries 0 and 1. The range test comes first and
  // keeps the other cars out of the array.
  return car >= INTRO_CAR_FIRST && car <= INTRO_CAR_LAST && save->introSeen[car - INTRO_CAR_FIRST] == 0;
}

void StartBoarding(FieldExpObj *set, u32 car) {
  // Rewound each time, because one ride plays this animation twice: getting in and getting off.
  RollerCoaster_SetAnmFrame(set, car, ROLLER_COASTER_BOARDING_ANM, 0);
  RollerCoaster_SetAnmPaused(set, car, ROLLER_COASTER_BOARDING_ANM, FALSE);
  QJL_SndSEPlay(SE_BOARDING);
}

BOOL BoardingAt(FieldExpObj *set, u32 car, FX_fx32 frame) {
  // At or past the frame, so a step that skips it is still noticed.
  return RollerCoaster_GetAnmFrame(set, car, ROLLER_COASTER_BOARDING_ANM) >= frame;
}

BOOL BoardingFinished(FieldExpObj *set, u32 car) {
  FieldExpObjAnm *a = RollerCoaster_GetAnm(set, car, ROLLER_COASTER_BOARDING_ANM);
  // No animation counts as finished, so the event can't hang on it.
  return !a || FieldExpObjAnm_IsPlaybackFinished(a);
}

// Sends a standing car on its way. The countdown is cleared along with it, so Stations treats the
// car as moving and looks for its next station. The caller clears heldCar.
void ReleaseCar(FieldExpObj *set, RollerCoasterWork *w, u32 car) {
  RollerCoaster_SetAnmPaused(set, car, ROLLER_COASTER_BOARDING_ANM, TRUE);
  RollerCoaster_SetAnmPaused(set, car, w->path[car] + 1, FALSE);
  w->countdown[car] = 0;
  w->spot[car] = ROLLER_COASTER_NONE;
}

s32 RideVolume(FX_fx32 speed) {
  if (speed >= 0x20000) return 127;
  if (speed >= 0x18000) return 90;
  if (speed >= 0x10000) return 60;
  if (speed >= 0x8000) return 30;
  return 0;
}

// The cues at fixed frames of the ridden path and the ride sound by speed.
void RideSounds(Field *field, RollerCoasterWork *w) {
  if (w->riddenPath >= ROLLER_COASTER_PATHS) return;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  const u32 p = w->riddenPath, car = p / 2;
  const FX_fx32 frame = RollerCoaster_GetAnmFrame(set, car, p + 1);
  for (const TrackCue &cue : kCues) {
    // A cue fires when the car is exactly on the whole frame: frame 191 on path 2 is 782336 in
    // 20.12.
    if (cue.path != p || frame / (1 << 12) != cue.frame || frame % (1 << 12) != 0) continue;
    if (cue.action == CUE_STOP) {
      FieldSnd_StopAmbience(Sound(field), ROLLER_COASTER_AMBIENCE);
      QJL_SndStop();
    }
    if (cue.se) QJL_SndSEPlay(cue.se);
  }
  QJL_SndPlayerSetVolume(RideSePlayer(), RideVolume(RollerCoaster_GetCarSpeed(set, car, p)));
}

// Takes over a car that RollerCoaster_CheckRide has already stopped and held. Steps 0-3 get the
// player in, 4 is the ride itself, and 5 onward gets them out. The riding flag between steps 3 and
// 6 is what lets RollerCoaster_Task move the player.
BOOL RollerCoaster_RideEvent(GameEvent *event, int *seq, void *) {
  Field *field = GSYS_GetField(event->system);
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  if (!w || w->riddenPath >= ROLLER_COASTER_PATHS) return TRUE;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  FieldPlayer *player = Field_GetPlayer(field);
  const u32 car = w->riddenPath / 2u;
  switch (*seq) {
  case 0:
    RollerCoaster_LoadRideCurve(field, w, w->riddenPath);
    StartBoarding(set, car);
    *seq = 1;
    break;
  case 1:
    if (!BoardingAt(set, car, BOARDED_FRAME)) break;
    // The animation stands still while the boarding script is started; the next step resumes it
    // from here.
    RollerCoaster_SetAnmPaused(set, car, ROLLER_COASTER_BOARDING_ANM, TRUE);
    EventScriptCall_Start(event, SCRIPT_RIDE_BOARDED, nullptr);
    *seq = 2;
    break;
  case 2:
    RollerCoaster_SetAnmPaused(set, car, ROLLER_COASTER_BOARDING_ANM, FALSE);
    QJL_SndSEPlay(SE_BOARDING);
    *seq = 3;
    break;
  case 3:
    if (!BoardingFinished(set, car)) break;
    SetActorHidden(FieldPlayer_GetActor(player), TRUE);
    ReleaseCar(set, w, car);
    // Clearing the hold lets Stations count the car's stops down normally during the ride.
    w->heldCar = ROLLER_COASTER_NONE;
    FieldSnd_PlayAmbience(Sound(field), ROLLER_COASTER_AMBIENCE);
    QJL_SndSEPlay(ROLLER_COASTER_SE_RIDE);
    QJL_SndPlayerSetVolume(RideSePlayer(), 0);
    FieldSnd_SetAmbienceVolume(Sound(field), ROLLER_COASTER_AMBIENCE, 127);
    w->riding = 1;
    *seq = 4;
    break;
  case 4:
    // The car has a spot while it stands at a station, so Down counts during that wait. Without it
    // Stations sends the car on and the ride continues.
    if (w->spot[car] != ROLLER_COASTER_NONE && (GCTX_HIDGetHeldKeys() & HELD_DOWN)) *seq = 5;
    break;
  case 5:
    // Uses the car's current path, as a pending switch may have changed it during the ride. The
    // hold then stops the countdown, which also keeps the spot for step 6.
    RollerCoaster_SetAnmPaused(set, car, w->path[car] + 1, TRUE);
    w->heldCar = (u8)car;
    StartBoarding(set, car);
    CheckSetActorFaceDir(FieldPlayer_GetActor(player), FACE_DOWN);
    SetActorHidden(FieldPlayer_GetActor(player), FALSE);
    *seq = 6;
    break;
  case 6: {
    if (!BoardingAt(set, car, BOARDED_FRAME)) break;
    RollerCoaster_SetAnmPaused(set, car, ROLLER_COASTER_BOARDING_ANM, TRUE);
    if (const RollerCoasterSpot *s = RollerCoaster_GetSpotCell(w->spot[car])) {
      // The centre of the cell two rows above the spot: spot (10, 20) gives x = 10 * 16 + 8 = 168
      // and z = 18 * 16 + 8 = 296 units.
      const VEC_Vec off = {s->x * CELL + HALF_CELL, 0, (s->z - 2) * CELL + HALF_CELL};
      FieldPlayer_SetWPos(player, &off);
    }
    // From here the task no longer overwrites the player's position, so the place just set holds.
    w->riding = 0;
    *seq = 7;
    break;
  }
  case 7:
    EventScriptCall_Start(event, SCRIPT_RIDE_ALIGHTED, nullptr);
    *seq = 8;
    break;
  case 8:
    RollerCoaster_SetAnmPaused(set, car, ROLLER_COASTER_BOARDING_ANM, FALSE);
    QJL_SndSEPlay(SE_BOARDING);
    *seq = 9;
    break;
  default:
    if (!BoardingFinished(set, car)) break;
    ReleaseCar(set, w, car);
    RollerCoaster_FreeRideCurve(w);
    w->heldCar = ROLLER_COASTER_NONE;
    // Freed last of the ride's marks; RollerCoaster_CheckRide refuses a new ride until it is
    // cleared.
    w->riddenPath = ROLLER_COASTER_NONE;
    FieldSnd_PlayAmbienceEx(Sound(field), ROLLER_COASTER_AMBIENCE, 0);
    QJL_SndPlayerStop(RideSePlayer());
    return TRUE;
  }
  RideSounds(field, w);
  return FALSE;
}

// Plays the boarding animation between scripts but loads no curve and doesn't set riding, so the
// car leaves without the player. It doesn't mark the introduction as seen either;
// RollerCoaster_SetCarIntroSeen does that.
BOOL RollerCoaster_IntroEvent(GameEvent *event, int *seq, void *) {
  Field *field = GSYS_GetField(event->system);
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  if (!w || w->riddenPath >= ROLLER_COASTER_PATHS) return TRUE;
  FieldExpObj *set = Field_GetExpObjSystem(field);
  const u32 car = w->riddenPath / 2u;
  switch (*seq) {
  case 0:
    EventScriptCall_Start(event, SCRIPT_INTRO_START, nullptr);
    *seq = 1;
    break;
  case 1:
    StartBoarding(set, car);
    *seq = 2;
    break;
  case 2:
    if (!BoardingAt(set, car, BOARDED_FRAME)) break;
    RollerCoaster_SetAnmPaused(set, car, ROLLER_COASTER_BOARDING_ANM, TRUE);
    EventScriptCall_Start(event, SCRIPT_INTRO_BOARDED, nullptr);
    *seq = 3;
    break;
  case 3:
    RollerCoaster_SetAnmPaused(set, car, ROLLER_COASTER_BOARDING_ANM, FALSE);
    QJL_SndSEPlay(SE_BOARDING);
    *seq = 4;
    break;
  default:
    if (!BoardingFinished(set, car)) break;
    // The held mark goes with the release: kept, the car would stand at
    // its next station until some ride let it go.
    ReleaseCar(set, w, car);
    w->heldCar = ROLLER_COASTER_NONE;
    w->riddenPath = ROLLER_COASTER_NONE;
    EventScriptCall_Replace(event, SCRIPT_INTRO_END, nullptr);
    return FALSE;
  }
  RideSounds(field, w);
  return FALSE;
}

}  // namespace

// Starts a ride if the player faces up on a spot whose car is standing there and no ride is under
// way. The car is claimed here, before the event first runs.
GameEvent *RollerCoaster_CheckRide(GameSystem *gameSystem) {
  Field *field = gameSystem ? GSYS_GetField(gameSystem) : nullptr;
  RollerCoasterWork *w = RollerCoaster_GetWork(field);
  RollerCoasterSave *save = RollerCoaster_GetSave(gameSystem);
  if (!w || !save || w->riddenPath != ROLLER_COASTER_NONE) return nullptr;
  FieldPlayer *player = Field_GetPlayer(field);
  if (FieldPlayer_GetFaceDir(player) != FACE_UP) return nullptr;
  VEC_Vec pos;
  FieldPlayer_GetWPos(player, &pos);
  const u32 spot = RollerCoaster_FindSpot(&pos);
  if (spot == ROLLER_COASTER_NONE) return nullptr;
  const u32 car = RollerCoaster_GetSpotCar(spot);
  if (!RollerCoaster_IsCarAtSpot(w, car, spot)) return nullptr;
  w->riddenPath = (u8)RollerCoaster_GetSpotPath(w, car);
  RollerCoaster_SetAnmPaused(Field_GetExpObjSystem(field), car, w->riddenPath + 1, TRUE);
  // Held at once, or the station countdown could run out and send the car off before the player is
  // in.
  w->heldCar = (u8)car;
  return GameEvent_Create(gameSystem, nullptr,
                          RollerCoaster_IsIntroNeeded(save, car) ? RollerCoaster_IntroEvent : RollerCoaster_RideEvent, 0);
}

void RollerCoaster_SetIntroSeen(RollerCoasterSave *save, u16 car) {
  if (save && car >= INTRO_CAR_FIRST && car <= INTRO_CAR_LAST) save->introSeen[car - INTRO_CAR_FIRST] = 1;
}

void RollerCoaster_SetCarIntroSeen(GameSystem *gameSystem, u16 car) {
  // Does nothing outside the roller coaster's field, even though the save could still be reached.
  if (!RollerCoaster_GetWork(gameSystem ? GSYS_GetField(gameSystem) : nullptr)) return;
  RollerCoaster_SetIntroSeen(RollerCoaster_GetSave(gameSystem), car);
}

}  // namespace QZ_NS
