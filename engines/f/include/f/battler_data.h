// A battler's display record: what the battle screen shows of one battler
// and the I/O command it carries out; and the local delivery of the
// battle's message queues.
#pragma once
#include "base/qz_types.h"
#include "f/battle_display.h"

namespace QZ_NS {

struct BattleSystem;
struct ManagedSprite;
struct VoskelSprite;
struct VARC;

enum : u32 {
  BATTLER_DATA_BYTES = 536,
  BATTLER_IO_COMMANDS = 67,
  BATTLER_COMMAND_BYTES = 256,
  BATTLER_HEALTHBOX_BYTES = 160,
  BATTLER_DATA_ARCHIVE = 147,
};

struct Healthbox;
struct SysTask;
struct BattleVrenOBJData;
typedef void (*SysTaskFunc)(SysTask *task, void *param);

// Who drives a battler: this machine's player or its recording, the
// trainer AI or a wild creature's rule, or a link partner.
enum : u8 { BOOT_PLAYER = 0, BOOT_AI = 1, BOOT_LINK = 2 };

struct BattlerData {
  // The tasks that answer commands 14-19: command, move, target, bag,
  // party, yes/no; a slot may be empty.
  SysTaskFunc commandSelectionTask, moveSelectTask, targetSelectTask, bagMenuTask, partyMenuTask, yesNoMenuTask;
  ManagedSprite *trainerSprite;
  VoskelSprite *voskelSprite;  // the battler's creature
  // The health box, the presentation side's record.
  alignas(8) u8 healthbox[BATTLER_HEALTHBOX_BYTES];
  u8 savedCursorPosition[8];
  void *ballThrow;
  // The creature's copy in sprite memory, from command 57 to 58.
  BattleVrenOBJData *vrenOBJData;
  // The last command received: byte 0 its number (0 none), then its data.
  u8 commandBuffer[BATTLER_COMMAND_BYTES];
  u8 battler;
  u8 battlerType;
  u8 bootState;
  u8 menuShownBefore;
  // Link transport: a delivered command waits for its dispatch.
  u8 commandPending;
  SysTask *idleBounceTask;
  u16 idleBounceAngle;
  u32 behindSubstitute;
  VARC *archive;
};

struct BattlerParam {
  u8 battler;
  u8 battlerType;
};

BattlerData *BattlerData_New(BattleSystem *sys, const BattlerParam *param);
void BattlerData_Delete(BattleSystem *sys, BattlerData *data, u32 mode);
u8 BattlerData_GetBattlerType(BattlerData *data);
Healthbox *BattlerData_GetHealthBox(BattlerData *data);
u8 *BattlerData_GetSavedCursorPosition(BattlerData *data);
void BattlerData_SetTrainerVisibility(BattlerData *data, BOOL visible);
// Fills the record's six request tasks and its boot state by the battle's
// kind and the battler's; returns the record.
BattlerData *BattlerData_SetTaskFuncs(BattleSystem *sys, BattlerData *data);
// Runs the command that arrived for the battler, once.
void BattleSystem_ExecuteBattlerCommand(BattleSystem *sys, BattlerData *data);

// Prepares the hidden ball the battler's creature is sent out from (none
// for a wild foe, nor in safari and park battles).
void BattlerData_InitSendOutBallThrow(BattleSystem *sys, BattlerData *data, u32 ball, u32 partySlot);
// The ball's flight on the enemy's side, by battler type.
u32 BattlerData_BallThrowType(u32 battlerType);

// The ball throw's parameters, zeroed first.
struct BallThrowParams {
  s32 kind;
  s32 heapId;
  s32 mode;
  s32 battler;
  s32 ballItem;
  s32 flag1;
  s32 flag2;
  void *spriteSystem;
  void *paletteData;
  void *battleSystem;  // the capture's opening copies the battlers' sprites
};
// The battle animations' ball throw.
void *ov12_02237728(const BallThrowParams *params);
// TRUE once the ball reached its opening point; TRUE while the throw runs;
// the throw freed.
BOOL ov12_02237810(void *ballThrow);
BOOL ov12_022377F8(void *ballThrow);
void ov12_0223783C(void *ballThrow);
// The capture sequence the catch runs next; nonzero while it runs; the
// motion the ball is in.
void BallThrow_SetCaptureSequence(void *ballThrow, s32 sequence);
BOOL BallThrow_RunCaptureSequence(void *ballThrow);
u32 ov12_02237890(void *ballThrow);
void ov12_02237E0C(void *ballThrow, u32 shown);
void ov12_02237E30(void *ballThrow, u32 state);
void ov12_02237E34(void *ballThrow, u32 priority);
void ov12_02237E40(void *ballThrow, u32 priority);
void *BattleSystem_GetSpriteSystem(BattleSystem *sys);
void *BattleSystem_GetPaletteData(BattleSystem *sys);
struct BgConfig;
struct FontSpecialChars;
struct SpriteManager;
// The battle screen's sprite manager, background configuration and digit
// glyphs for the HP and level numbers (none before the screen is made).
SpriteManager *BattleSystem_GetSpriteManager(BattleSystem *sys);
BgConfig *BattleSystem_GetBgConfig(BattleSystem *sys);
FontSpecialChars *BattleSystem_GetSpecialCharsHP(BattleSystem *sys);
FontSpecialChars *BattleSystem_GetSpecialCharsLevel(BattleSystem *sys);

// The presentation side's part of a display record.
void BattlerData_StopIdleBounceAnim(BattlerData *data);
void BattlerData_StartIdleBounceAnim(BattlerData *data, BattleSystem *sys);

// Frees the command buffer for the next command.
void ZeroDataBuffer(BattlerData *data);
// The display operations the commands start (each reports the command
// done when it ends); the menus start the battler's own task.
void BattleDisplay_InitTaskSetCommandSelection(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_InitTaskShowMoveSelectMenu(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_InitTaskShowTargetSelectMenu(BattleSystem *sys, BattlerData *data, const u8 *payload);
struct PartyGaugeData;
void BattleDisplay_InitTaskShowBagMenu(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_InitTaskShowPartyMenu(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_InitTaskShowYesNoMenu(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_PrintLinkWaitMessage(BattleSystem *sys, BattlerData *data);
// The party gauge commands' payload: a ball status per member shown.
struct PartyGaugeData {
  u8 commandId;
  u8 reserved;
  u8 ballStatus[6];
};
void BattleDisplay_InitTaskShowPartyGauge(BattleSystem *sys, BattlerData *data, const PartyGaugeData *payload);
void BattleDisplay_InitTaskHidePartyGauge(BattleSystem *sys, BattlerData *data, const PartyGaugeData *payload);
void BattleDisplay_PrintEscapeMessage(BattleSystem *sys, BattlerData *data, const u8 *payload);
void BattleDisplay_PrintForfeitMessage(BattleSystem *sys, BattlerData *data);
void BattleDisplay_InitTaskFlickerBattler(BattleSystem *sys, BattlerData *data);
struct BattleSubscreen;
// Slides the lower screen's panel from `start` to `end`.
void BattleSubscreen_StartPanelSlide(BattleSubscreen *subscreen, s32 speed, s32 target);
// What the commands ask of the battle and of other parts of the display.
void BattleSystem_ReceiveRecordedInputs(BattleSystem *sys, u32 count, const u8 *inputs);
void BattleSystem_BakeSpritesToBackground(BattleSystem *sys);
// The battler I/O commands, by number.
void BtlIOCmd_None(BattleSystem *sys, BattlerData *data);  // 0
void BtlIOCmd_SetupUI(BattleSystem *sys, BattlerData *data);  // 1
void BtlIOCmd_SetEncounter(BattleSystem *sys, BattlerData *data);  // 2
void BtlIOCmd_ShowEncounter(BattleSystem *sys, BattlerData *data);  // 3
void BtlIOCmd_ShowVoskel(BattleSystem *sys, BattlerData *data);  // 4
void BtlIOCmd_ReturnVoskel(BattleSystem *sys, BattlerData *data);  // 5
void BtlIOCmd_OpenCaptureBall(BattleSystem *sys, BattlerData *data);  // 6
void BtlIOCmd_DeleteVoskel(BattleSystem *sys, BattlerData *data);  // 7
void BtlIOCmd_SetTrainerEncounter(BattleSystem *sys, BattlerData *data);  // 8
void BtlIOCmd_ThrowTrainerBall(BattleSystem *sys, BattlerData *data);  // 9
void BtlIOCmd_SlideTrainerOut(BattleSystem *sys, BattlerData *data);  // 10
void BtlIOCmd_SlideTrainerIn(BattleSystem *sys, BattlerData *data);  // 11
void BtlIOCmd_SlideHealthBoxIn(BattleSystem *sys, BattlerData *data);  // 12
void BtlIOCmd_SlideHealthBoxOut(BattleSystem *sys, BattlerData *data);  // 13
void BtlIOCmd_SetCommandSelection(BattleSystem *sys, BattlerData *data);  // 14
void BtlIOCmd_ShowMoveSelectMenu(BattleSystem *sys, BattlerData *data);  // 15
void BtlIOCmd_ShowTargetSelectMenu(BattleSystem *sys, BattlerData *data);  // 16
void BtlIOCmd_ShowBagMenu(BattleSystem *sys, BattlerData *data);  // 17
void BtlIOCmd_ShowPartyMenu(BattleSystem *sys, BattlerData *data);  // 18
void BtlIOCmd_ShowYesNoMenu(BattleSystem *sys, BattlerData *data);  // 19
void BtlIOCmd_PrintAttackMessage(BattleSystem *sys, BattlerData *data);  // 20
void BtlIOCmd_PrintBattleMessage(BattleSystem *sys, BattlerData *data);  // 21
void BtlIOCmd_SetMoveAnimation(BattleSystem *sys, BattlerData *data);  // 22
void BtlIOCmd_FlickerBattler(BattleSystem *sys, BattlerData *data);  // 23
void BtlIOCmd_UpdateHPGauge(BattleSystem *sys, BattlerData *data);  // 24
void BtlIOCmd_UpdateExpGauge(BattleSystem *sys, BattlerData *data);  // 25
void BtlIOCmd_PlayFaintingSequence(BattleSystem *sys, BattlerData *data);  // 26
void BtlIOCmd_PlaySound(BattleSystem *sys, BattlerData *data);  // 27
void BtlIOCmd_FadeOut(BattleSystem *sys, BattlerData *data);  // 28
void BtlIOCmd_ToggleVanish(BattleSystem *sys, BattlerData *data);  // 29
void BtlIOCmd_SetStatusIcon(BattleSystem *sys, BattlerData *data);  // 30
void BtlIOCmd_PrintTrainerMessage(BattleSystem *sys, BattlerData *data);  // 31
void BtlIOCmd_PrintRecallMessage(BattleSystem *sys, BattlerData *data);  // 32
void BtlIOCmd_PrintSendOutMessage(BattleSystem *sys, BattlerData *data);  // 33
void BtlIOCmd_PrintBattleStartMessage(BattleSystem *sys, BattlerData *data);  // 34
void BtlIOCmd_PrintLeadVrenMessage(BattleSystem *sys, BattlerData *data);  // 35
void BtlIOCmd_PlayLevelUpAnimation(BattleSystem *sys, BattlerData *data);  // 36
void BtlIOCmd_SetAlertMessage(BattleSystem *sys, BattlerData *data);  // 37
void BtlIOCmd_RefreshHPGauge(BattleSystem *sys, BattlerData *data);  // 38
void BtlIOCmd_UpdatePartyVren(BattleSystem *sys, BattlerData *data);  // 39
void BtlIOCmd_SlideInPanel(BattleSystem *sys, BattlerData *data);  // 40
void BtlIOCmd_StopGaugeAnimation(BattleSystem *sys, BattlerData *data);  // 41
void BtlIOCmd_RefreshPartyStatus(BattleSystem *sys, BattlerData *data);  // 42
void BtlIOCmd_ForgetMove(BattleSystem *sys, BattlerData *data);  // 43
void BtlIOCmd_SetMosaic(BattleSystem *sys, BattlerData *data);  // 44
void BtlIOCmd_ChangeWeatherForm(BattleSystem *sys, BattlerData *data);  // 45
void BtlIOCmd_UpdateBg(BattleSystem *sys, BattlerData *data);  // 46
void BtlIOCmd_ClearTouchScreen(BattleSystem *sys, BattlerData *data);  // 47
void BtlIOCmd_ShowBattleStartPartyGauge(BattleSystem *sys, BattlerData *data);  // 48
void BtlIOCmd_HideBattleStartPartyGauge(BattleSystem *sys, BattlerData *data);  // 49
void BtlIOCmd_ShowPartyGauge(BattleSystem *sys, BattlerData *data);  // 50
void BtlIOCmd_HidePartyGauge(BattleSystem *sys, BattlerData *data);  // 51
void BtlIOCmd_LoadPartyGaugeGraphics(BattleSystem *sys, BattlerData *data);  // 52
void BtlIOCmd_FreePartyGaugeGraphics(BattleSystem *sys, BattlerData *data);  // 53
void BtlIOCmd_IncrementRecord(BattleSystem *sys, BattlerData *data);  // 54
void BtlIOCmd_PrintLinkWaitMessage(BattleSystem *sys, BattlerData *data);  // 55
void BtlIOCmd_RestoreSprite(BattleSystem *sys, BattlerData *data);  // 56
void BtlIOCmd_SpriteToOAM(BattleSystem *sys, BattlerData *data);  // 57
void BtlIOCmd_OAMToSprite(BattleSystem *sys, BattlerData *data);  // 58
void BtlIOCmd_PrintResultMessage(BattleSystem *sys, BattlerData *data);  // 59
void BtlIOCmd_PrintEscapeMessage(BattleSystem *sys, BattlerData *data);  // 60
void BtlIOCmd_PrintForfeitMessage(BattleSystem *sys, BattlerData *data);  // 61
void BtlIOCmd_RefreshSprite(BattleSystem *sys, BattlerData *data);  // 62
void BtlIOCmd_FlyMoveHitSoundEffect(BattleSystem *sys, BattlerData *data);  // 63
void BtlIOCmd_PlayMusic(BattleSystem *sys, BattlerData *data);  // 64
void BtlIOCmd_SubmitResult(BattleSystem *sys, BattlerData *data);  // 65
void BtlIOCmd_ClearMessageBox(BattleSystem *sys, BattlerData *data);  // 66
}  // namespace QZ_NS
