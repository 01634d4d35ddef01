// The field's standard dialog box at the bottom of the screen: its window,
// its frame in the player's style and its printing at the player's speed;
// the signpost's box; small services the scripts and the field share.
#pragma once
#include "base/qz_types.h"

#include "e/player_data.h"

namespace QZ_NS {

struct BgConfig;
struct MapObject;
struct SaveData;
struct TaskManager;
struct String;
struct Window;

void DialogBox_AddWindowToLayer3(BgConfig *bgConfig, Window *window, u32 layer);
void DialogBox_LoadFrame(Window *window, const Options *options);
void DialogBox_Clear(Window *window);
u8 DialogBox_PrintMessage(Window *window, const String *text, const Options *options, BOOL speedUpAllowed);
u8 DialogBox_PrintMessageEx(Window *window, const String *text, u32 font, u32 speed, BOOL speedUpAllowed,
                            u32 autoScroll);
BOOL DialogBox_IsPrintFinished(u8 printerId);
void DialogBox_AddWindowToLayer3WithXOffset(BgConfig *bgConfig, Window *window, u32 signpostKind, u32 layer);
void DialogBox_DrawFrameWithWayfindingGraphic(Window *window, u32 signpostKind, u32 picture);

// Decimal digits of 0-99,999,999; larger values give 1.
u32 CountDigits(u32 value);
BOOL Save_PlayerHasAllTitansInParty(SaveData *save);
// The record streak's statistic of a battle tower mode (0-4, 6).
u32 BattleTower_GetRecordStreakStatIndex(u32 mode);
// A map object shaken sideways for `cycles` turns of the sine, amplitudes
// in whole units; one shown and hidden in turn, `framesPerPhase` a phase.
void FieldSystem_StartObjectShake(TaskManager *task, MapObject *object, s32 cycles, s32 degreesPerFrame,
                                  s32 xAmplitude, s32 zAmplitude);
void FieldSystem_StartObjectBlink(TaskManager *task, MapObject *object, s16 toggles, u16 framesPerPhase);

enum : u32 { TITANS = 3 };
extern u16 sTitans[TITANS];

} // namespace QZ_NS
