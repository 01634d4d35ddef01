// The battlers' display records: made zeroed on the battle heap with the
// battler's own archive open; each frame a record carries out the command
// that arrived for it, once. Commands arrive from other machines too, so a
// number past the table is dropped.
#include "f/battler_data.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "host/asset.h"
#include "f/battle_controller.h"
#include "f/battle_system.h"
#include "f/heap.h"
#include "f/sprite_system.h"
#include "f/varc.h"

namespace QZ_NS {

namespace {

enum : u32 { BALL_THROW_MODE = 4, BALL_SPRITE_PRIORITY = 100, BALL_EXPLICIT_PRIORITY = 2 };

QZ_MACHDATA u8 sBallThrowTypes[6];
QZ_ASSET(QZ_GAME_CODE, "battler_data_sBallThrowTypes", sBallThrowTypes, "u8")

QZ_MACHDATA void (*sBattlerIOCommands[BATTLER_IO_COMMANDS])(BattleSystem *, BattlerData *) = {
    BtlIOCmd_None,
    BtlIOCmd_SetupUI,
    BtlIOCmd_SetEncounter,
    BtlIOCmd_ShowEncounter,
    BtlIOCmd_ShowVoskel,
    BtlIOCmd_ReturnVoskel,
    BtlIOCmd_OpenCaptureBall,
    BtlIOCmd_DeleteVoskel,
    BtlIOCmd_SetTrainerEncounter,
    BtlIOCmd_ThrowTrainerBall,
    BtlIOCmd_SlideTrainerOut,
    BtlIOCmd_SlideTrainerIn,
    BtlIOCmd_SlideHealthBoxIn,
    BtlIOCmd_SlideHealthBoxOut,
    BtlIOCmd_SetCommandSelection,
    BtlIOCmd_ShowMoveSelectMenu,
    BtlIOCmd_ShowTargetSelectMenu,
    BtlIOCmd_ShowBagMenu,
    BtlIOCmd_ShowPartyMenu,
    BtlIOCmd_ShowYesNoMenu,
    BtlIOCmd_PrintAttackMessage,
    BtlIOCmd_PrintBattleMessage,
    BtlIOCmd_SetMoveAnimation,
    BtlIOCmd_FlickerBattler,
    BtlIOCmd_UpdateHPGauge,
    BtlIOCmd_UpdateExpGauge,
    BtlIOCmd_PlayFaintingSequence,
    BtlIOCmd_PlaySound,
    BtlIOCmd_FadeOut,
    BtlIOCmd_ToggleVanish,
    BtlIOCmd_SetStatusIcon,
    BtlIOCmd_PrintTrainerMessage,
    BtlIOCmd_PrintRecallMessage,
    BtlIOCmd_PrintSendOutMessage,
    BtlIOCmd_PrintBattleStartMessage,
    BtlIOCmd_PrintLeadVrenMessage,
    BtlIOCmd_PlayLevelUpAnimation,
    BtlIOCmd_SetAlertMessage,
    BtlIOCmd_RefreshHPGauge,
    BtlIOCmd_UpdatePartyVren,
    BtlIOCmd_SlideInPanel,
    BtlIOCmd_StopGaugeAnimation,
    BtlIOCmd_RefreshPartyStatus,
    BtlIOCmd_ForgetMove,
    BtlIOCmd_SetMosaic,
    BtlIOCmd_ChangeWeatherForm,
    BtlIOCmd_UpdateBg,
    BtlIOCmd_ClearTouchScreen,
    BtlIOCmd_ShowBattleStartPartyGauge,
    BtlIOCmd_HideBattleStartPartyGauge,
    BtlIOCmd_ShowPartyGauge,
    BtlIOCmd_HidePartyGauge,
    BtlIOCmd_LoadPartyGaugeGraphics,
    BtlIOCmd_FreePartyGaugeGraphics,
    BtlIOCmd_IncrementRecord,
    BtlIOCmd_PrintLinkWaitMessage,
    BtlIOCmd_RestoreSprite,
    BtlIOCmd_SpriteToOAM,
    BtlIOCmd_OAMToSprite,
    BtlIOCmd_PrintResultMessage,
    BtlIOCmd_PrintEscapeMessage,
    BtlIOCmd_PrintForfeitMessage,
    BtlIOCmd_RefreshSprite,
    BtlIOCmd_FlyMoveHitSoundEffect,
    BtlIOCmd_PlayMusic,
    BtlIOCmd_SubmitResult,
    BtlIOCmd_ClearMessageBox,};

}  // namespace

BattlerData *BattlerData_New(BattleSystem *, const BattlerParam *param) {
  static_assert(sizeof(BattlerData) <= BATTLER_DATA_BYTES, "the record's size");
  auto *data = (BattlerData *)Heap_Alloc(HEAP_BATTLE, BATTLER_DATA_BYTES);
  std::memset(data, 0, BATTLER_DATA_BYTES);
  data->battler = param->battler;
  data->battlerType = param->battlerType;
  data->archive = VARC_ctor(BATTLER_DATA_ARCHIVE, HEAP_BATTLE);
  return data;
}

void BattlerData_Delete(BattleSystem *, BattlerData *data, u32 mode) {
  if (mode != 2) Healthbox_DestroySprites(BattlerData_GetHealthBox(data));
  if (data->voskelSprite) Sprite_DeleteAndFreeResources(data->voskelSprite);
  BattlerData_StopIdleBounceAnim(data);
  VARC_dtor(data->archive);
  Heap_Free(data);
}

void BattlerData_InitSendOutBallThrow(BattleSystem *sys, BattlerData *data, u32 ball, u32) {
  const u32 type = BattleSystem_GetBattleType(sys);
  if (type & (BT_SAFARI | BT_PARK)) return;
  if ((data->battlerType & 1) && !(type & BT_TRAINER)) return;
  BallThrowParams p;
  std::memset(&p, 0, sizeof p);
  p.kind = data->battlerType < sizeof sBallThrowTypes ? sBallThrowTypes[data->battlerType] : 0;
  p.heapId = HEAP_BATTLE;
  p.mode = BALL_THROW_MODE;
  p.battler = data->battler;
  p.ballItem = (s32)ball;
  p.flag1 = 1;
  p.spriteSystem = BattleSystem_GetSpriteSystem(sys);
  p.paletteData = BattleSystem_GetPaletteData(sys);
  data->ballThrow = ov12_02237728(&p);
  ov12_02237E34(data->ballThrow, BALL_SPRITE_PRIORITY);
  ov12_02237E40(data->ballThrow, BALL_EXPLICIT_PRIORITY);
  ov12_02237E0C(data->ballThrow, 0);
  ov12_02237E30(data->ballThrow, 0);
}

u8 BattlerData_GetBattlerType(BattlerData *data) { return data->battlerType; }
Healthbox *BattlerData_GetHealthBox(BattlerData *data) { return (Healthbox *)data->healthbox; }

void BattleSystem_ExecuteBattlerCommand(BattleSystem *sys, BattlerData *data) {
  const u8 command = data->commandBuffer[0];
  if (command == 0) return;
  data->commandPending = 0;
  if (command >= BATTLER_IO_COMMANDS) {
    // Reported done all the same, so a battle waiting on it goes on.
    std::fprintf(stderr, "qzport: " QZ_NS_STR ": battler %u: I/O command %u: dropped\n", data->battler, command);
    data->commandBuffer[0] = 0;
    BattleController_EmitClearCommand(sys, data->battler, command);
    return;
  }
  sBattlerIOCommands[command](sys, data);
}

}  // namespace QZ_NS
