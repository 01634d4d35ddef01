// The field's input on ordinary maps: the record of what the pads ask for
// this frame, and what it starts (a script, a battle, the step checks, a
// field move, a map change, the registered item or the start menu).
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct FieldInput;
struct FieldSystem;
struct MapObject;

// The record's flag bits.
enum : u16 {
  FIELD_INPUT_INTERACT = 1 << 0,
  FIELD_INPUT_MOVE_ENDED = 1 << 1,
  FIELD_INPUT_START_MENU = 1 << 2,
  FIELD_INPUT_REGISTERED_ITEM = 1 << 3,
  FIELD_INPUT_CHECK_SIGN = 1 << 4,
  FIELD_INPUT_CHECK_TRANSITION = 1 << 5,
  FIELD_INPUT_STEPPED = 1 << 6,
  FIELD_INPUT_FLAG_BITS = 0x0FFF,
};
enum : u16 { SE_START_MENU = 1533 };
// A trainer of this type is talked to with script 0.
enum : u32 { TRAINER_TYPE_SCRIPT_0 = 9 };

void FieldInput_Update(FieldInput *input, FieldSystem *fieldSystem, u16 pressedKeys, u16 heldKeys);
void FieldInput_Clear(FieldInput *input);
BOOL FieldInput_Process(FieldInput *input, FieldSystem *fieldSystem);
// Talks to the object found in front, stopping the player first: script 0
// for the script-0 trainer type, else the object's own.
void FieldInput_TalkTo(FieldSystem *fieldSystem, MapObject *object);
// The reduced input of the underground, colosseum, union room and battle
// tower; the tile behaviours under and in front of the player.
BOOL FieldInput_Process_Underground(FieldInput *input, FieldSystem *fieldSystem);
BOOL FieldInput_Process_Colosseum(FieldInput *input, FieldSystem *fieldSystem);
BOOL FieldInput_Process_UnionRoom(FieldInput *input, FieldSystem *fieldSystem);
BOOL FieldInput_Process_BattleTower(FieldInput *input, FieldSystem *fieldSystem);
// 1 when a link slot 1-4 holds a trainer record.
BOOL Field_CheckTrainerInfo(void);
u8 Field_CurrentTileBehavior(FieldSystem *fieldSystem);
u8 Field_NextTileBehavior(FieldSystem *fieldSystem);

}  // namespace QZ_NS
