// The touch-screen yes/no question: two large buttons in a background
// layer, answered by a touch or with the keys, the chosen one blinking
// before the answer is reported.
#pragma once
#include "base/qz_types.h"

#include "e/bg_config.h"
#include "e/palette.h"
#include "e/touchscreen_hitbox.h"

namespace QZ_NS {

enum : u32 {
  YES_NO_UNDECIDED = 0,
  YES_NO_YES = 1,
  YES_NO_NO = 2,
  YES_NO_TOUCHED_YES = 3,
  YES_NO_TOUCHED_NO = 4,
};

struct YesNoPromptTemplate {
  BgConfig *bgConfig;
  u32 bgId;
  u32 tileBase;
  u32 paletteSlot;
  u8 x, y;
  u8 initialCursor;  // bits 4-7
  u8 layout;         // 0: 6 x 4 tiles; else 16 x 6
};

struct YesNoPromptButton {
  BgConfig *bgConfig;
  u32 bgId;
  u16 *screens[2];  // normal, pressed
  u8 x, y;
};

struct YesNoPrompt {
  TouchHitboxController *hitboxController;
  TouchscreenHitbox hitboxes[2];
  YesNoPromptButton buttons[2];
  BgConfig *bgConfig;
  u32 bgId;
  u32 heapId;
  u8 x, y, width, height;
  u8 touchMode : 1;
  u8 blinkCounter : 6;
  u8 cursor;
  u8 result : 4;
  u8 ignoreTouch : 4;
  u8 state : 4;
  u8 lastTouchEvent : 4;
};

YesNoPrompt *YesNoPrompt_Create(u32 heapId);
void YesNoPrompt_InitFromTemplate(YesNoPrompt *prompt, const YesNoPromptTemplate *tmpl);
void YesNoPrompt_InitFromTemplateWithPalette(YesNoPrompt *prompt, const YesNoPromptTemplate *tmpl,
                                             PaletteData *paletteData);
u32 YesNoPrompt_HandleInput(YesNoPrompt *prompt);
u32 YesNoPrompt_HandleInputForSave(YesNoPrompt *prompt);
BOOL YesNoPrompt_IsInTouchMode(YesNoPrompt *prompt);
void YesNoPrompt_SetIgnoreTouch(YesNoPrompt *prompt, u32 flag);
void YesNoPrompt_Reset(YesNoPrompt *prompt);
void YesNoPrompt_Destroy(YesNoPrompt *prompt);

} // namespace QZ_NS
