// The walking companion's reactions: a rule table chooses one for the
// moment (the situation), a small step list plays it (moves, icons,
// messages, a question, a gift) and changes mood and friendship; the hop,
// the sprite's scale pulse, the place swap with the player and the
// redraw of a form gone back.
#pragma once
#include "base/qz_types.h"
#include "e/window.h"
#include "fx/fx_vec.h"

namespace QZ_NS {

struct FieldSystem;
struct MapObject;
struct String;
struct TaskManager;

enum : u32 {
  FOLLOW_VREN_RULE_ARCHIVE = 222,
  FOLLOW_VREN_REACTION_ARCHIVE = 223,
  FOLLOW_VREN_MOVEMENT_ARCHIVE = 224,
  FOLLOW_VREN_SPECIES_BYTE_ARCHIVE = 233,
  FOLLOW_VREN_MESSAGE_BANK = 265,
  FOLLOW_VREN_GIFT_MESSAGE_BANK = 40,
  FOLLOW_VREN_RULE_BYTES = 20,
  FOLLOW_VREN_RULES = 100,
  FOLLOW_VREN_MAP_RULES = 30,
  FOLLOW_VREN_FIRST_RULES = 12,
  FOLLOW_VREN_REACTION_BYTES = 52,
  FOLLOW_VREN_STEPS = 5,
  FOLLOW_VREN_MOVEMENT_RECORDS = 10,
  FOLLOW_VREN_MOVEMENT_BYTES = 8,
  FOLLOW_VREN_NATURES = 25,
  FOLLOW_VREN_MARKS = 5,
  FOLLOW_VREN_HOP_COMMANDS = 5,
  FOLLOW_VREN_FORM_SPECIES = 492,
  FOLLOW_VREN_FORM_SPRITE = 974,
};

// The moment a talk is judged on (every field 0 before it is filled).
struct FollowVrenSituation {
  u8 holdsItem;
  u8 pocketClass;
  u8 hpClass;
  u8 statusClass;
  u8 levelClass;
  u8 typeClass1;
  u8 typeClass2;
  u8 friendship;
  u8 natureClass;
  u8 genderClass;
  u8 speciesByte;
  u8 marks;
  u8 peopleNearby;
  u8 hiddenItemsLeft;
  u8 object85;
  u8 object84;
  u8 object86;
  u8 weatherClass;
  u8 tileBehavior;
  u8 tileClass;
  u8 timeClass;
  s8 mood;
  u8 athleticsClass;
  u8 facingClass;
  u16 mapId;
};

// The interaction work of one field map (zero-filled when made).
struct FollowVrenInteractWork {
  Window window;
  String *message;
  u8 rules[FOLLOW_VREN_RULES][FOLLOW_VREN_RULE_BYTES];
  u8 reaction[FOLLOW_VREN_REACTION_BYTES];
  u8 movements[FOLLOW_VREN_MOVEMENT_RECORDS][FOLLOW_VREN_MOVEMENT_BYTES];
  u8 movementState;
  u8 stepState;
  u8 frameCounter;
  u8 movementIndex;
  u8 steps;  // low 4 bits the step, high 4 the number of steps
  u8 waitCounter;
  u8 printerId;
  VEC_Vec savedPosition;
  u8 savedFacing;
  u8 form;
  u16 species;
  u16 answer;
  u8 tileBehavior;
  // Set while a printed message waits for A or B before it closes.
  u8 awaitingButton;
};

// The ROM's tables: the nature classes (low byte used), the creature data
// ids of the five marks and each mark condition's mask; the hop movements
// by facing, the scale pulse's two starting scales and its curve constants.
extern u32 sFollowVrenNatureClasses[FOLLOW_VREN_NATURES];
extern u32 sFollowVrenMarkDataIds[FOLLOW_VREN_MARKS];
extern u8 sFollowVrenMarkMasks[FOLLOW_VREN_MARKS];
extern u16 sFollowVrenHopMovements[4][FOLLOW_VREN_HOP_COMMANDS][2];
extern FX_fx32 sFollowVrenPulseScales[2][3];
extern double sFollowVrenPulseCurve[2];

// Reaction choice.
u32 FollowVren_ChooseReaction(FieldSystem *fs);
void FollowVren_BuildSituation(FieldSystem *fs, FollowVrenSituation *situation);
BOOL FollowVren_RuleMatches(FieldSystem *fs, const u8 *rule, const FollowVrenSituation *situation);

// The interaction work and task.
FollowVrenInteractWork *FollowVrenInteractWork_New(u32 heapId);
void FollowVrenInteractWork_Delete(FollowVrenInteractWork *work);
void FieldSystem_FollowVrenInteract(FieldSystem *fs);
BOOL Task_FollowVrenInteract(TaskManager *task);
void FollowVrenInteract_LoadReaction(FollowVrenInteractWork *work, u32 reaction);
// Whether the lead has the type as its first or second; the hops.
BOOL ov02_02250780(FieldSystem *fs, u32 type);
void ov02_022507B4(FieldSystem *fs, u32 hops);
BOOL Task_FollowVrenHop(TaskManager *task);
BOOL FieldSystem_StartFollowVrenScalePulse(FieldSystem *fs);
BOOL Task_FollowVrenScalePulse(TaskManager *task);

// The place swap of two map objects, as a sub-task of `task`.
void FieldTask_StartPlaceSwap(MapObject *first, MapObject *second, TaskManager *task);
BOOL FieldTask_PlaceSwap(TaskManager *task);

// The alternate form's redraw.
BOOL FieldSystem_FollowVrenNeedsFormRefresh(FieldSystem *fs);
void FieldTask_StartFollowVrenFormRefresh(TaskManager *task);
BOOL Task_FollowVrenFormRefresh(TaskManager *task);

} // namespace QZ_NS
