// The creature status boxes of the battle's upper screen: frame, name and
// level, HP bar with its damage strip, HP numbers, experience bar and status
// icon; their drains and fills, the level-up, the damage flash, the shake of
// the creature being commanded and the pinch music.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BtlMainWork;
struct BattleVren;
struct PartyVsk;
struct QJL_Font;
struct QJL_TCB;
struct QJL_ArcTool;
struct ClActUnit;
struct ClActor;

enum : u32 {
  BTLV_GAUGE_POSITIONS = 8,
  BTLV_GAUGE_ACTORS = 40,
  BTLV_GAUGE_HP_TILES = 6,
  BTLV_GAUGE_EXP_TILES = 10,
  BTLV_GAUGE_CELL_BYTES = 32,
  BTLV_GAUGE_STATUSES = 7,
  BTLV_GAUGE_NO_STATUS = 8,
  BTLV_GAUGE_PINCH_BGM = 1146,
  BTLV_GAUGE_SE_EXP = 1389,
  BTLV_GAUGE_SE_LEVEL_UP = 1390,
  BTLV_GAUGE_PARTS_FILE = 434,
  // The set's flags.
  BTLV_GAUGE_MUSIC_PENDING = 1u << 1,
  BTLV_GAUGE_PINCH_PLAYING = 1u << 2,
  BTLV_GAUGE_BGM_REPLAYED = 1u << 3,
  BTLV_GAUGE_NUMBERS_SHOWN = 1u << 4,
  BTLV_GAUGE_ANGLE_SHIFT = 5,
  BTLV_GAUGE_ANGLE_MASK = 0xFFFFu << 5,
  BTLV_GAUGE_NO_PINCH = 1u << 21,
  BTLV_GAUGE_TOGGLE_REQUEST = 1u << 22,
  BTLV_GAUGE_LOADED = 1u << 23,
  BTLV_GAUGE_STUDIO_SHIFT = 24,
  BTLV_GAUGE_STUDIO_MASK = 3u << 24,
  // A gauge's flags.
  BTLV_GAUGE_HP_RUNNING = 1u << 0,
  BTLV_GAUGE_EXP_RUNNING = 1u << 1,
  BTLV_GAUGE_LEVEL_UP = 1u << 2,
  BTLV_GAUGE_SHOWN = 1u << 3,
  BTLV_GAUGE_LEVEL_STEP_SHIFT = 4,
  BTLV_GAUGE_LEVEL_STEP_MASK = 0xFu << 4,
  BTLV_GAUGE_SE_COUNT_SHIFT = 8,
  BTLV_GAUGE_SE_COUNT_MASK = 0xFFu << 8,
  BTLV_GAUGE_SHAKING = 1u << 20,
  BTLV_GAUGE_BLINK_SHIFT = 21,
  BTLV_GAUGE_BLINK_MASK = 0x1Fu << 21,
  BTLV_GAUGE_BLINKING = 1u << 26,
  BTLV_GAUGE_CHANGED = 1u << 27,
  BTLV_GAUGE_SE_RUNNING = 1u << 28,
  BTLV_GAUGE_VISIBLE = 1u << 29,
  BTLV_GAUGE_STATUS_HIDDEN = 1u << 30,
};

enum : s32 { BTLV_GAUGE_WORK_START = (s32)0x80000000 };

// One box's graphics slots, by part.
enum : u32 {
  BTLV_GAUGE_PART_FRAME = 0,
  BTLV_GAUGE_PART_NUMBERS = 1,
  BTLV_GAUGE_PART_HP = 2,
  BTLV_GAUGE_PART_DAMAGE = 3,
  BTLV_GAUGE_PART_EXP = 4,
  BTLV_GAUGE_PARTS = 5,
};

struct BtlvGaugeRec {
  ClActor *parts[BTLV_GAUGE_PARTS];
  ClActor *status;
  s32 chars[BTLV_GAUGE_PARTS];  // -1: none
  s32 cells[BTLV_GAUGE_PARTS];
  u8 type;  // 0 single or double, 1 until the first creature, 2 triple, 3 rotation
  u8 side;
  u8 level;
  u8 gender;  // 0 male, 1 female, 2 no mark
  u8 caught;
  u8 hpSpeed;
  u16 storedStatus;
  s32 hp, maxHp, hpWork, hpChange;
  s32 exp, expNeed, nextNeed, expChange, expWork;
  s32 oldDots;
  u32 flags;
  QJL_TCB *slideTask;
};

struct BtlvGauge {
  ClActUnit *unit;
  QJL_ArcTool *archive;
  QJL_Font *font;
  u8 *parts;  // the parts graphics' cells
  u32 partsSize;
  s32 palettes[6];
  s32 statusChars, statusCells, statusPalettes[2];
  QJL_TCB *flashTask;
  u32 flashStep, flashMask, flashCount;
  BtlvGaugeRec gauges[BTLV_GAUGE_POSITIONS];
  u32 flags;
  s32 bgm;
  HeapID heap;
};

BtlvGauge *BtlvGauge_Create(QJL_Font *font, u32 studioMode, HeapID heap);
void BtlvGauge_Delete(BtlvGauge *set);
void BtlvGauge_Update(BtlvGauge *set);
void BtlvGauge_SetBattleVren(BtlvGauge *set, BtlMainWork *work, BattleVren *creature, u32 type, u32 pos);
void BtlvGauge_SetPartyVsk(BtlvGauge *set, const void *indexRecord, PartyVsk *creature, u32 type, u32 pos);
void BtlvGauge_Hide(BtlvGauge *set, u32 pos);
void BtlvGauge_SetPos(BtlvGauge *set, u32 pos, const s16 *offset);
void BtlvGauge_StartHpChange(BtlvGauge *set, u32 pos, s32 hp);
void BtlvGauge_SetHpAtOnce(BtlvGauge *set, u32 pos, s32 hp);
void BtlvGauge_StartExpGain(BtlvGauge *set, u32 pos, s32 gain);
void BtlvGauge_StartLevelUp(BtlvGauge *set, BattleVren *creature, u32 pos);
BOOL BtlvGauge_IsBusy(BtlvGauge *set);
void BtlvGauge_SetSideVisible(BtlvGauge *set, BOOL flag, u32 side);
void BtlvGauge_SetVisible(BtlvGauge *set, BOOL flag, u32 pos);
BOOL BtlvGauge_IsShown(BtlvGauge *set, u32 pos);
void BtlvGauge_SetStatus(BtlvGauge *set, u32 status, u32 pos);
BOOL BtlvGauge_GetStatus(BtlvGauge *set, u32 pos, u32 *band, u32 *status);
void BtlvGauge_HideStatus(BtlvGauge *set, u32 pos);
BOOL BtlvGauge_CheckChanged(BtlvGauge *set, u32 pos);
void BtlvGauge_StartShake(BtlvGauge *set, u32 pos);
void BtlvGauge_RequestNumberToggle(BtlvGauge *set);
BOOL BtlvGauge_IsPinch(BtlvGauge *set);
void BtlvGauge_SetPinch(BtlvGauge *set, BOOL flag);
void BtlvGauge_SetBgm(BtlvGauge *set, s32 bgm);
void BtlvGauge_SetBgmReplayed(BtlvGauge *set, BOOL flag);
void BtlvGauge_SetNoPinchBgm(BtlvGauge *set, BOOL flag);
u32 BtlvGauge_PaletteFile(void);
u32 BtlvGauge_BackPaletteFile(void);
// One frame of a bar's animated value; sets *finished when it reached its goal.
s32 BtlvGauge_Step(s32 value, s32 max, s32 change, s32 *work, u32 tiles, s32 speed, BOOL *finished);
// The filled dots of a bar for the step's work (never past the bar).
u32 BtlvGauge_FilledDots(s32 work, s32 max, s32 goal, u32 tiles);

// The effect system's gauge forwards the other headers don't declare.
void BtlvEffect_AddGaugeByVsk(const void *indexRecord, PartyVsk *creature, u32 viewPos);
void BtlvEffect_SetGaugeDrawEnableBySide(BOOL flag, u32 side);
void BtlvEffect_SetGaugeDrawEnable(BOOL flag, u32 viewPos);
void BtlvEffect_GaugeAction(u32 viewPos);
BOOL BtlvEffect_GetGaugeStatus(u32 viewPos, u32 *band, u32 *status);

// What the gauges ask of the effect system and of the communication base.
BOOL BtlvEffect_IsBgmChanged(void);
BOOL QjlNet_IsWifiGameKind(void);

} // namespace QZ_NS
