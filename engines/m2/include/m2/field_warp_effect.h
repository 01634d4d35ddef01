// The small departure and arrival animations of the map changes that do
// not pass a door (quicksand, escape rope, dig, teleport, warp pads), the
// field fade task of the script fades, and the height-area test.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/field_camera_anim.h"
#include "m2/game_system.h"

namespace QZ_NS {

struct Field;
struct FieldTask;
struct FieldActor;
struct FieldTaskManager;
struct QJL_TCB;

// Several separate sets share this enum: fade modes, sound numbers, actor commands, a frame count
// and an actor flag. The four fade modes are made of two bits: bit 0 picks out over in and bit 1
// picks slow, so 3 is 2 + 1, the slow fade out. A new mode has to keep to that pattern or sit
// clear of it.
enum : u32 {
  FIELD_FADE_IN = 0,
  FIELD_FADE_OUT = 1,
  FIELD_FADE_IN_SLOW = 2,
  FIELD_FADE_OUT_SLOW = 3,
  SE_ESCAPE_EXIT = 1369,
  SE_DIG = 1759,
  SE_TELEPORT_MOVE = 1767,
  SE_TELEPORT_PLAIN = 1654,
  SE_SAND = 1664,
  SE_SAND_SINK = 1951,
  SE_SPIN_LAND = 1659,
  CAMERA_ZOOM_FRAMES = 60,
  ACMD_WALK_IN_PLACE_UP = 36,
  ACMD_FACE_DOWN = 1,
  ACMD_FALL_START = 68,
  // A single bit (bit 15), so it is set with OR and tested with AND, not compared like the plain
  // numbers above.
  ACTOR_MOVE_SAND = 0x8000,
};

// Carries the arguments of FieldFadeTCB_Start, plus the step reached, over to the task's later
// calls. The member order here is white, noWait, mode, while the function takes mode, white,
// noWait. They are all u32, so mixing up the two orders compiles without complaint.
struct FieldFadeWork {
  GameSystem *system;
  Field *field;
  u32 white;
  u32 noWait;
  u32 mode;
  u32 step;
};

// The animation is embedded by value, so its size is part of the three work structs below that
// contain this one. That is why field_camera_anim.h has to be included; a forward declaration
// would not be enough.
struct WarpZoomAnim {
  FieldCameraAnimation anim;
  FieldCameraAnimationController *ctrl;
};

struct EscapeRopeWork {
  GameSystem *system;
  Field *field;
  u32 unused;
  WarpZoomAnim zoom;
  u32 frames;
  u32 seasonChanged;
};

struct TeleportWork {
  GameSystem *system;
  Field *field;
  u32 unused;
  u32 soundChoice;
  WarpZoomAnim zoom;
};

// The last three members match the season arguments of the two SpinZoom creators that take them.
// The Smoke variant takes no seasons.
struct WarpArriveWork {
  GameSystem *system;
  Field *field;
  WarpZoomAnim zoom;
  u32 seasonChanged;
  u32 firstSeason;
  u32 lastSeason;
};

struct QuicksandWork {
  GameSystem *system;
  Field *field;
  u32 savedTransform;
  u32 frames;
  // A whole vector rather than a pointer, so the work can hold the centre for the length of the
  // event without relying on the caller's variable.
  VEC_Vec centre;
  void *prop;
};

void FieldFadeTCB_Start(GameSystem *system, Field *field, u32 mode, u32 white, u32 noWait);
void FieldFadeTCB_Callback(QJL_TCB *task, void *work);

GameEvent *EventEscapeRope_Create(GameEvent *parent, GameSystem *system, Field *field, u32 seasonChanged);
GameEvent *EventDig_Create(GameEvent *parent, GameSystem *system, Field *field, u32 seasonChanged);
GameEvent *EventTeleportEffect_Create(GameEvent *parent, GameSystem *system, Field *field, u32 soundChoice);
GameEvent *EventDig_CreateRisingSpin(GameEvent *parent, GameSystem *system, Field *field);
GameEvent *EventQuicksandDrawIn_Create(GameEvent *parent, GameSystem *system, Field *field, const VEC_Vec *centre);
GameEvent *EventQuicksandArrive_Create(GameEvent *parent, GameSystem *system, Field *field);
GameEvent *EventQuicksandArrive_CreateSpinZoom(GameEvent *parent, GameSystem *system, Field *field, u32 seasonChanged,
                                               u32 firstSeason, u32 lastSeason);
GameEvent *EventQuicksandArrive_CreateSpinZoomAlt(GameEvent *parent, GameSystem *system, Field *field,
                                                  u32 seasonChanged, u32 firstSeason, u32 lastSeason);
GameEvent *EventQuicksandArrive_CreateSpinZoomSmoke(GameEvent *parent, GameSystem *system, Field *field);
GameEvent *EventQuicksandArrive_CreateMoveAnime(GameEvent *parent, GameSystem *system, Field *field);
GameEvent *EventPlayerSpinDown_Create(GameEvent *parent, GameSystem *system, Field *field);

// The callbacks share one signature. The step lives behind seq, outside the function, so it
// survives from one call to the next, and work arrives untyped: the compiler cannot check that it
// is the struct the callback expects.
BOOL EventEscapeRope_Callback(GameEvent *event, int *seq, void *work);
BOOL EventDig_Callback(GameEvent *event, int *seq, void *work);
BOOL EventTeleportEffect_Callback(GameEvent *event, int *seq, void *work);
BOOL EventDig_RunRisingSpin(GameEvent *event, int *seq, void *work);
BOOL EventQuicksandDrawIn_Callback(GameEvent *event, int *seq, void *work);
BOOL EventQuicksandArrive_Callback(GameEvent *event, int *seq, void *work);
BOOL EventQuicksandArrive_RunSpinZoom(GameEvent *event, int *seq, void *work);
BOOL EventQuicksandArrive_RunSpinZoomAlt(GameEvent *event, int *seq, void *work);
BOOL EventQuicksandArrive_RunSpinZoomSmoke(GameEvent *event, int *seq, void *work);
BOOL EventQuicksandArrive_RunMoveAnime(GameEvent *event, int *seq, void *work);
BOOL EventPlayerSpinDown_Callback(GameEvent *event, int *seq, void *work);
void EventQuicksandArrive_OnScoreboardEnd(void *work);

// Tile distance of a position from the sand centre, and the frames the
// pull to the centre takes for it: 0 on the centre tile, 60 one tile off,
// 120 further.
u32 EventQuicksand_PullFrames(const VEC_Vec *player, const VEC_Vec *centre);

// ---- services of other units these events call
FieldTask *FieldActorSpinTask_CreatePlayerAccel(Field *field, u32 frames, u32 speed);
FieldTask *FieldActorSpinTask_CreatePlayer(Field *field, u32 frames, u32 speed);
FieldTask *FieldActorSpinTask_CreatePlayerDeaccel(Field *field, u32 frames, u32 speed, u32 option);
FieldTask *FieldActorEffectTask_Create(Field *field, FieldActor *actor, u32 frames, u32 kind);
// Takes an offset, where FieldPlayerMoveTask_Create takes a target. To go from x = 100 to x = 116
// the first needs 16 and the second 116.
FieldTask *FieldActorMoveTask_CreatePlayer(Field *field, s32 frames, const VEC_Vec *offset);
FieldTask *FieldPlayerMoveTask_Create(Field *field, u32 frames, const VEC_Vec *target);
FieldTask *FieldActorFallTask_Create(Field *field, FieldActor *actor, u32 frames, u32 height);
FieldTask *FieldWaitTask_Create(Field *field, u32 frames);
FieldTask *FieldFadeTask_Create(Field *field, u32 mode, s32 from, s32 to, u32 wait);

} // namespace QZ_NS
