// The festival mission display on the upper screen: the time left at the
// top and the score at the bottom in sprite digits, with the group row and
// the highlights of a rising score or gained time.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct ClActor;
struct FieldFMissionInfo;
struct GameSystem;

enum : u32 {
  FMISSION_ACTORS = 21,
  FMISSION_ARCHIVE = 243,
  FMISSION_SHOWN = 1,
  FMISSION_GROUP_ROW = 2,
  FMISSION_SCORE_HIGHLIGHT = 4,
  FMISSION_TIME_HIGHLIGHT = 8,
  FMISSION_HIGHLIGHT_FRAMES = 60,
};

FieldFMissionInfo *FieldFMissionInfo_Create(GameSystem *system, HeapID heap);
void FieldFMissionInfo_Free(FieldFMissionInfo *info);
// Every field frame: hidden while a field event runs, slid back in after.
void FieldFMissionInfo_Update(FieldFMissionInfo *info);
// Every other field frame: the time, the group row and the score.
void FieldFMissionInfo_UpdateDisplay(FieldFMissionInfo *info);

// Digit k of value (from the most significant of `digits`) as the frame of
// actor first + k; without leading zeros the zeros before the first other
// digit are hidden, the last digit never.
void FieldFMissionInfo_SetNumber(FieldFMissionInfo *info, u32 value, u32 digits, u32 first, BOOL leadingZeros);

// For the pilot and the cases.
u32 FieldFMissionInfo_GetFlags(const FieldFMissionInfo *info);
ClActor *FieldFMissionInfo_GetActor(FieldFMissionInfo *info, u32 index);

} // namespace QZ_NS
