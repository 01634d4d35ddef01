// The status screen's stats and moves page and its forget-move form: four
// move plates (five with a move on offer), the stats or a move's detail on
// the upper screen, reordering by holding one plate and dropping it on
// another, and the pick of the move to forget.
#pragma once
#include "base/qz_types.h"
#include "m2/vsta_oam.h"
#include "m2/vstatus.h"

namespace QZ_NS {

enum : u32 {
  VSTA_SKILL_PLATES = 5,
  VSTA_SKILL_NEW_PLATE = 4,
  VSTA_SKILL_WINDOWS = 13,
  VSTA_SKILL_SCREENS = 5,
  VSTA_SKILL_NO_CURSOR = 255,
  VSTA_SKILL_NO_HELD = 5,
  VSTA_SKILL_NO_PLATE = 255,
  VSTA_SKILL_LOOK_NORMAL = 0,
  VSTA_SKILL_LOOK_SELECTED = 1,
  VSTA_SKILL_LOOK_HELD = 2,
  VSTA_SKILL_SEQ_BLINK_OFF = 15,
  VSTA_SKILL_SEQ_BLINK_ON = 16,
  VSTA_SKILL_BLINK_FRAMES = 16,
  VSTA_SKILL_HP_WINDOW = 1,
  VSTA_SKILL_HM_WINDOW = 12,
};

struct VStaSkillPlate {
  u8 index;  // 255 until made
  u32 needsDraw;
  ClActor *plateActor;
  ClActor *typeIcon;
  QJL_Bitmap *text;
  VStaOamSprite *textSprite;
};

struct VStaSkillScreen {
  void *data;
  void *file;
};

struct VStaSkillWork {
  u32 loaded;
  u32 statsPending;
  u32 detailPending;
  u32 messagePending;
  u32 swapPending;
  s32 holding;
  u32 confirming;
  s32 touchActive;
  u32 finishing;
  u32 blinkNewMove;
  u8 blinkCount;
  u8 cursor;
  u8 held;
  u8 plateCount;
  s32 touchStartX, touchStartY;
  VStaSkillScreen screens[VSTA_SKILL_SCREENS];  // members 74-78
  BmpWin *windows[VSTA_SKILL_WINDOWS];
  ClActor *statsMarker, *categoryIcon, *holdMarker, *dragMarker;
  VStaOamSys *oam;
  QJL_Bitmap *promptBitmap;
  VStaOamSprite *promptSprite;
  VStaSkillPlate plates[VSTA_SKILL_PLATES];
};

void VStaSkill_PrintStats(VStatusWork *work, VStaSkillWork *skill);
void VStaSkill_PrintMoveDetail(VStatusWork *work, VStaSkillWork *skill);
void VStaSkill_SelectMove(VStatusWork *work, VStaSkillWork *skill, u32 plate, BOOL force);
void VStaSkill_MoveCursor(VStatusWork *work, VStaSkillWork *skill, BOOL down);
void VStaSkill_SwapMoves(VStatusWork *work, VStaSkillWork *skill, u32 a, u32 b);
void VStaSkill_SetPlateAnim(VStaSkillPlate *plate, u32 look);
// The move on a plate: a slot's, or the one on offer for plate 4.
u32 VStaSkill_PlateMove(VStatusWork *work, u32 plate);

} // namespace QZ_NS
