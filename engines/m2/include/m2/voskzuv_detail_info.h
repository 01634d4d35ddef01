// The detail's info page: the shown creature's entry in the game's language
// on the lower screen and, once the player picks one of the language
// buttons, in that language on the upper screen; the picked button glows.
#pragma once
#include "base/qz_types.h"
#include "m2/heap.h"

namespace QZ_NS {

struct ClActor;
struct QJL_Font;
struct QJL_MsgData;
struct QJL_TCB;
struct VoskzuvDetailBlend;
struct VoskzuvDetailCommon;
struct VoskzuvDetailProcSys;
struct VoskzuvInfo;

enum : u32 {
  VOSKZUV_DETAIL_INFO_BUTTONS = 6,
  VOSKZUV_DETAIL_INFO_NONE = 6,  // no button
  VOSKZUV_DETAIL_INFO_GLOW_COLOURS = 16,

  VOSKZUV_DETAIL_INFO_STAY = 0,
  VOSKZUV_DETAIL_INFO_LEAVE_PAGE = 1,
  VOSKZUV_DETAIL_INFO_LEAVE_DETAIL = 2,

  VOSKZUV_DETAIL_INFO_IDLE = 0,
  VOSKZUV_DETAIL_INFO_PRESSED = 1,
  VOSKZUV_DETAIL_INFO_ANIMATING = 2,
  VOSKZUV_DETAIL_INFO_ANIMATED = 3,
};

// A row of the language buttons' table.
struct VoskzuvDetailInfoLanguageButton {
  u8 posX, posY;
  u8 touchX, touchY, touchW, touchH;
  u8 seqNormal, seqPressed;
  u8 language;
};
static_assert(sizeof(VoskzuvDetailInfoLanguageButton) == 9, "a language button's row");

struct VoskzuvDetailInfoButton {
  ClActor *actor;
  u8 touchX, touchY, touchW, touchH;
  u16 seqNormal, seqPressed;
  u8 language;
  u32 pressState;
};

struct VoskzuvDetailInfoWork {
  QJL_TCB *vblankTask;
  VoskzuvInfo *mainDisplay;
  VoskzuvInfo *langDisplay;
  VoskzuvDetailBlend *blendMain, *blendSub;
  u32 exitKind;
  u32 inputEnabled;
  VoskzuvDetailInfoButton buttons[VOSKZUV_DETAIL_INFO_BUTTONS];
  u32 pressedButton;
  u32 pickedButton;
  s32 iconPalette;
  s32 charRes, cellRes;
  u16 glowFrom[VOSKZUV_DETAIL_INFO_GLOW_COLOURS];
  u16 glowTo[VOSKZUV_DETAIL_INFO_GLOW_COLOURS];
  u16 glowNow[VOSKZUV_DETAIL_INFO_GLOW_COLOURS];
  u32 glowAngle;
  u32 glowStart;
  QJL_Font *font;
  QJL_MsgData *msgCategory, *msgHeight, *msgWeight;
};

int VoskzuvDetailInfo_Init(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work, VoskzuvDetailCommon *common);
int VoskzuvDetailInfo_Main(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work, VoskzuvDetailCommon *common);
int VoskzuvDetailInfo_Exit(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work, VoskzuvDetailCommon *common);
void VoskzuvDetailInfo_Command(VoskzuvDetailProcSys *proc, int *seq, void *param, void *work,
                               VoskzuvDetailCommon *common, u32 code);
void VoskzuvDetailInfo_VBlank(QJL_TCB *task, void *work);

} // namespace QZ_NS
