// The frontier screen's effects the battle-entry transition and the effect
// commands run: a brightness flash, block wipes over a window, per-line
// register buffers, and the champion banner.
#pragma once
#include "base/qz_types.h"

namespace QZ_NS {

struct BgConfig;
struct FrontierBlockWipe;
struct FrontierBrightnessFlash;
struct FrontierLineDma;
struct PaletteData;
struct SpriteManager;
struct SpriteSystem;
struct Window;

FrontierBrightnessFlash *ov104_0223E894(u32 screen, s32 flashLevel, s32 otherLevel, u32 *done, u32 repeats);
FrontierBlockWipe *ov104_0223EBA0(u32 heapId);
void ov104_0223EBD0(FrontierBlockWipe *wipe);
void ov104_0223EBF0(FrontierBlockWipe *wipe, u8 stepsPerBlock, u8 delay, Window *window, u8 colour);
BOOL ov104_0223EC34(FrontierBlockWipe *wipe);
BOOL ov104_0223EE44(FrontierBlockWipe *wipe);
// 192 lines of 32 bytes, written each frame into the destination registers.
FrontierLineDma *ov104_0223F1B4(void *destination, const void *lineValue, u32 heapId);
void *ov104_0223F27C(FrontierLineDma *table);
void ov104_0223F258(FrontierLineDma *table);
void BattleFrontier_PlayFrontierBrainEncounterEffect(u32 champion, BgConfig *layers, SpriteSystem *spriteSystem,
                                                     SpriteManager *spriteManager, PaletteData *palette, u16 *done,
                                                     s16 x, s16 y);

}  // namespace QZ_NS
