// A battler's health box: one sprite whose character data holds the
// creature's name, level, marks, HP digits and gauges, written into it run
// by run; its slide, bob and level-up flash; and its two gauges that run
// toward their targets a step a frame.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BattleSystem;
struct ManagedSprite;
struct SysTask;

enum : u8 {
  HEALTHBOX_SOLO_PLAYER = 0,
  HEALTHBOX_SOLO_ENEMY = 1,
  HEALTHBOX_PLAYER_SLOT_1 = 2,
  HEALTHBOX_ENEMY_SLOT_1 = 3,
  HEALTHBOX_PLAYER_SLOT_2 = 4,
  HEALTHBOX_ENEMY_SLOT_2 = 5,
  HEALTHBOX_SAFARI = 6,
  HEALTHBOX_WENDMOOR = 7,
};

// What HealthBox_DrawInfo may draw.
enum : u32 {
  HEALTHBOX_GAUGE = 0x0001,
  HEALTHBOX_CURRENT_HP = 0x0002,
  HEALTHBOX_MAX_HP = 0x0004,
  HEALTHBOX_LEVEL_NUMBER = 0x0008,
  HEALTHBOX_NAME = 0x0010,
  HEALTHBOX_EXP_GAUGE = 0x0020,
  HEALTHBOX_GENDER_MARK = 0x0040,
  HEALTHBOX_LEVEL_MARK = 0x0080,
  HEALTHBOX_STATUS = 0x0100,
  HEALTHBOX_CAUGHT = 0x0200,
  HEALTHBOX_SAFARI_BALL_COUNT = 0x0400,
  HEALTHBOX_SAFARI_BALLS_LEFT = 0x0800,
  HEALTHBOX_PARK_BALL_COUNT = 0x1000,
  HEALTHBOX_PARK_BALLS_LEFT = 0x2000,
  HEALTHBOX_ALL = 0xFFFFFFFF,
};

enum : u8 { HEALTHBOX_SCROLL_OUT = 0x01, HEALTHBOX_SCROLL_DONE = 0x02, HEALTHBOX_HP_AS_NUMBERS = 0x08 };
enum : s32 { GAUGE_NOT_STARTED = (s32)0x80000000 };
enum : u32 { GAUGE_HP = 0, GAUGE_EXP = 1 };

struct Healthbox {
  u8 taskState;
  ManagedSprite *mainSprite;
  BattleSystem *battleSys;
  SysTask *task;
  u8 battler;
  u8 kind;
  u8 partySlot;
  u8 ballCount;
  s32 curHP;
  s32 maxHP;
  s32 hpChange;
  s32 hpGaugeState;
  s32 curExp;
  s32 maxExp;
  s32 expChange;
  s32 expGaugeState;
  u8 level;
  u8 gender;
  u8 status;
  u8 caughtSpecies;
  u8 command;
  u8 slideDelay;
  u8 frameCounter;
  u8 flags;
  SysTask *bobTask;
  u16 bobAngle;
};
using HealthBox = Healthbox;

// The box kind of a battler type in a battle of that type.
u8 HealthBox_Type(u32 battlerType, u32 battleType);
void Healthbox_CreateMainSprite(Healthbox *box);
void Healthbox_DeleteMainSprite(Healthbox *box);
void Healthbox_DestroySprites(Healthbox *box);
// Draws the parts the box's kind shows of those asked for; `hp` is the
// current HP to print.
void HealthBox_DrawInfo(Healthbox *box, u32 hp, u32 parts);
void Healthbox_ToggleHPDisplayMode(Healthbox *box);
void HealthBox_Enable(Healthbox *box, BOOL show);
void Healthbox_SetExplicitPriority(Healthbox *box, u8 priority);
void HealthBox_OffsetPositionXY(Healthbox *box, s32 dx, s32 dy);
// Starts a slide in (0) or out (1); `scrollDone` is set when it ends.
void HealthBox_Scroll(Healthbox *box, u32 out);
void Healthbox_Activate(Healthbox *box);
void Healthbox_Deactivate(Healthbox *box);
void Healthbox_StartBobAnimation(Healthbox *box);
void Healthbox_StopBobAnimation(Healthbox *box);
// *done becomes 1 when the flash is over.
void Healthbox_StartLevelUpFlash(Healthbox *box, u8 *done);
void dummy_02268468(Healthbox *box);
void dummy_0226846C(Healthbox *box);
// Tile `index` of the parts sheet.
const u8 *GetHealthBoxPartsTile(u32 index);

// Arms a change (positive a gain); then each bar step moves the shown
// value one step and returns it, or -1 once at the target.
void HealthBox_CalcHP(Healthbox *box, s32 change);
void HealthBox_CalcExp(Healthbox *box, s32 change);
s32 Healthbox_DrawHPBar(Healthbox *box);
s32 Healthbox_DrawExpBar(Healthbox *box);
s32 HealthBox_DrawGauge(Healthbox *box, u32 gauge);
s32 UpdateGauge(s32 max, s32 value, s32 change, s32 *displayed, u8 cells, u16 step);
u8 CalcGaugeFill(s32 value, s32 change, s32 max, u8 cells);
u8 FillCells(u32 max, s32 value, s32 change, s32 *displayed, u8 *cellArray, u8 cells);
void DrawGauge(Healthbox *box, u32 gauge);

}  // namespace QZ_NS
