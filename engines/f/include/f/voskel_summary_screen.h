// The summary screen's own state, shared by its units: the application,
// the page contents and the sprites.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"

#include "f/voskel_summary.h"
#include "f/window.h"

namespace QZ_NS {

struct BgConfig;
struct Camera;
struct VoskelSprite;
struct VoskelSpriteManager;
struct FontSpecialChars;
struct ManagedSprite;
struct MessageLoader;
struct SpriteManager;
struct SpriteSystem;
struct String;
struct StringTemplate;
struct VARC;
struct VoskelAnimManager;

enum : u32 {
  HEAP_SUMMARY = 19,
  SUMMARY_FIXED_WINDOWS = 36,
  SUMMARY_SPRITES = 77,
  SUMMARY_MOVES = 4,
  SUMMARY_CONTEST_STATS = 5,
};

// The layers: main 1 (texts), 2 (move and ribbon details), 3 (pages); sub
// 4 (touch buttons), 5 (its background).
enum : u8 { SUMMARY_LAYER_TEXT = 1, SUMMARY_LAYER_DETAILS, SUMMARY_LAYER_PAGE, SUMMARY_LAYER_BUTTONS, SUMMARY_LAYER_SUB };

// The states the main step runs.
enum : u32 {
  SUMMARY_STATE_FADE_IN = 0,
  SUMMARY_STATE_WAIT_FADE_IN,
  SUMMARY_STATE_MAIN_INPUT,
  SUMMARY_STATE_BATTLE_DETAILS_IN,
  SUMMARY_STATE_BATTLE_DETAILS_OUT,
  SUMMARY_STATE_CONTEST_DETAILS_IN,
  SUMMARY_STATE_CONTEST_DETAILS_OUT,
  SUMMARY_STATE_MOVE_DETAILS,
  SUMMARY_STATE_MOVE_SWAP,
  SUMMARY_STATE_MOVE_CHOICE,
  SUMMARY_STATE_HM_REFUSED,
  SUMMARY_STATE_RIBBON_DETAILS_IN,
  SUMMARY_STATE_RIBBON_DETAILS_OUT,
  SUMMARY_STATE_RIBBON_INPUT,
  SUMMARY_STATE_BUTTON_PRESS,
  SUMMARY_STATE_FEEDING,
  SUMMARY_STATE_FEEDING_MESSAGES,
  SUMMARY_STATE_WAIT_KEY,
  SUMMARY_STATE_FADE_OUT,
  SUMMARY_STATE_WAIT_FADE_OUT,
};

enum : u32 { SUMMARY_CHART_VERTICES = 16, SUMMARY_SHEEN_SPARKLES = 12, SUMMARY_CONDITION_FLASHES = 5 };

// The displayed creature, built once per creature.
struct SummaryCreature {
  String *speciesName;
  String *nickname;
  String *otName;
  u16 species;
  u16 heldItem;
  u8 type1;
  u8 type2;
  u8 level : 7;
  u8 hideGender : 1;
  u8 gender : 2;
  u8 ball : 6;
  u32 otId;
  u32 exp;
  u32 levelExp;
  u32 nextLevelExp;
  u16 hp;
  u16 maxHp;
  u16 attack;
  u16 defense;
  u16 spAttack;
  u16 spDefense;
  u16 speed;
  u8 ability;
  u8 nature;
  u16 moves[SUMMARY_MOVES];
  u8 pp[SUMMARY_MOVES];
  u8 maxPp[SUMMARY_MOVES];
  u8 otGender;
  u8 contestStats[SUMMARY_CONTEST_STATS];
  u8 sheen;
  u8 likedFlavor;
  u16 markings;
  u16 form;
  u32 status : 28;
  u32 isEgg : 1;
  u32 isShiny : 1;
  u32 virus : 2;
  u32 ribbons[4];
};

struct VoskelSummaryScreen {
  VoskelSummary *args;
  BgConfig *bgConfig;
  SummaryCreature creature;
  // Texts: the summary's bank, the ribbons', the moves' names.
  MessageLoader *texts;
  MessageLoader *ribbonTexts;
  MessageLoader *moveNames;
  FontSpecialChars *levelMark;
  StringTemplate *strTemplate;
  String *format;
  String *playerName;
  Window fixedWindows[SUMMARY_FIXED_WINDOWS];
  Window *extraWindows;
  u8 extraWindowCount;
  // Sprites.
  SpriteSystem *spriteSystem;
  SpriteManager *spriteManager;
  ManagedSprite *sprites[SUMMARY_SPRITES];
  VoskelAnimManager *animManager;
  VARC *spriteData;  // the creatures' cry delays and animations
  u8 page;
  u8 moveCursor;
  u8 subState;
  u8 ribbonCursor;
  u8 ribbonRow;
  u8 selectedRibbon;
  u8 ribbonCount;
  u8 subscreenType : 4;
  u8 exitRequested : 4;
  u8 buttonState;
  u8 buttonTimer;
  u8 pressedButton;
  // The condition chart: four quads' vertices as drawn (fixed point),
  // their steps per frame and their targets; the morph's step (0-4).
  VEC_Fx16 chartVertices[SUMMARY_CHART_VERTICES];
  VEC_Fx16 chartDeltas[SUMMARY_CHART_VERTICES];
  VEC_Fx16 chartTargets[SUMMARY_CHART_VERTICES];
  u8 chartStep;
  Camera *camera;
  // The creature drawn on the 3D layer, its frame animation and flip.
  VoskelSpriteManager *creatureSprites;
  VoskelSprite *creatureSprite;
  u8 creatureFrames[40];
  u8 creatureFlip;
  // The sheen's sparkles: how many are used and where their cycle stands.
  u8 sheenCount;
  u8 sheenPhase;
  u8 sheenTimer;
  u8 sheenIndex;
};

BOOL VoskelSummaryScreen_PageIsVisble(const VoskelSummaryScreen *screen, u32 page);
u32 VoskelSummaryScreen_CountVisiblePages(const VoskelSummaryScreen *screen);
void *VoskelSummaryScreen_VrenData(VoskelSummaryScreen *screen);
// The id of owned ribbon number slot + 4 x ribbonRow, counted in id order;
// 0 when there is none.
u32 VoskelSummaryScreen_RibbonIDAt(const VoskelSummaryScreen *screen, u32 slot);
// Page set-up, also from the touch buttons: nothing for the current page.
void VoskelSummaryScreen_SetUpPage(VoskelSummaryScreen *screen, u8 page);
void VoskelSummaryScreen_ShowCreature(VoskelSummaryScreen *screen);

// The pages' contents (summary_pages.cpp).
void VoskelSummaryScreen_MakeTexts(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_FreeTexts(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_SetVrenData(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_AddFixedWindows(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_RemoveFixedWindows(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_PrintCreatureTexts(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_AddPageWindows(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_RemovePageWindows(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_DrawPage(VoskelSummaryScreen *screen);
// One row of a moves page; row 4 is the offered move or the cancel text.
void VoskelSummaryScreen_PrintMoveRow(VoskelSummaryScreen *screen, u32 row);
// The moves pages' details: the fifth row, the attributes of the move under
// the cursor, and the refusal to forget a hidden-machine move.
void VoskelSummaryScreen_DrawFifthRow(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_DrawMoveAttributes(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_PrintHMRefusal(VoskelSummaryScreen *screen);
// The page's button prompt with the A-button mark, or neither; the
// creature's level, item label and item shown or cleared; the attribute
// windows and the cancel text cleared; the six appeal hearts for a move
// (none: all empty); the ribbon details' texts printed or cleared.
void VoskelSummaryScreen_PrintPrompt(VoskelSummaryScreen *screen, u32 message);
void VoskelSummaryScreen_ClearPrompt(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_ShowCreatureLine(VoskelSummaryScreen *screen, BOOL shown);
void VoskelSummaryScreen_ClearMoveAttributes(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_DrawAppealHearts(VoskelSummaryScreen *screen, u32 move);
void VoskelSummaryScreen_ShowRibbonWindows(VoskelSummaryScreen *screen, BOOL shown);
void VoskelSummaryScreen_PrintRibbonTexts(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_ClearRibbonTexts(VoskelSummaryScreen *screen);

// The treat messages' box: frame tiles and palette on layer 1.
enum : u16 { SUMMARY_MESSAGE_BOX_TILE = 994, SUMMARY_MESSAGE_BOX_PALETTE = 13 };
// A treat message by the feed result: the contest stat 0-4 that rose, 254
// for no change, anything else for a creature that can eat no more.
void VoskelSummaryScreen_PrintFeedMessage(VoskelSummaryScreen *screen, u32 result);
void VoskelSummaryScreen_DrawPageBars(VoskelSummaryScreen *screen);
// The bars' filled pixels: experience over 56, HP over 48.
u32 VoskelSummaryScreen_ExpBarPixels(const SummaryCreature *creature);

// The condition chart and its sprite effects (summary_condition.cpp).
// A new shape from the creature's contest stats, reached in four frames
// from the current one; the same grown out of the origin.
void VoskelSummaryScreen_InitMaxAndDeltaConditionRects(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_InitConditionRects(VoskelSummaryScreen *screen);
// A page set up: no flash, the sparkles counted anew, the chart grown on
// the condition page.
void VoskelSummaryScreen_SetUpConditionEffects(VoskelSummaryScreen *screen);
// Another creature shown or a treat eaten: the sparkles anew and, on the
// condition page, the chart morphing to the new shape.
void VoskelSummaryScreen_ChangeConditionCreature(VoskelSummaryScreen *screen);
// One frame of the 3D layer: on the condition page the chart drawn, then
// its morph, its flashes and the sparkles; the buffers swapped.
void VoskelSummaryScreen_RunConditionEffects(VoskelSummaryScreen *screen);
// The 3D layer (main layer 0) and its orthographic camera.
void VoskelSummaryScreen_Init3D(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_Free3D(VoskelSummaryScreen *screen);
// The creature shown made anew as the 3D layer's sprite; its animation
// started (once the screen has faded in, and on each change).
void VoskelSummaryScreen_MakeCreatureSprite(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_StartCreatureAnim(VoskelSummaryScreen *screen);
// The sparkles a sheen shows.
u8 VoskelSummaryScreen_SheenSparkles(u8 sheen);

// The sprites and the touch buttons (summary_sprites.cpp).
void VoskelSummaryScreen_InitSprites(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_FreeSprites(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_RefreshPageSprites(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_RefreshCreatureSprites(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_AnimateSprites(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_DrawSprites(VoskelSummaryScreen *screen);
void VoskelSummaryScreen_DrawButtons(VoskelSummaryScreen *screen);
// The arrow over a contest stat that a treat raised.
void VoskelSummaryScreen_ShowIncreaseArrow(VoskelSummaryScreen *screen, u32 stat);
// The page arrows, never with fewer than two pages; the A-button mark
// beside a window (none hides it).
void VoskelSummaryScreen_ShowPageArrows(VoskelSummaryScreen *screen, BOOL shown);
void VoskelSummaryScreen_PlaceAButton(VoskelSummaryScreen *screen, const Window *window);
// The move details: the mode-2 page's icons; a cursor (the move's or the
// swap origin's) at the cursor's row; the creature's types, icon and stat
// dots as the page has them (hiding takes the category too); two rows'
// type icons traded; the category of a move (0 hides it).
void VoskelSummaryScreen_ShowChoiceIcons(VoskelSummaryScreen *screen);
enum : u32 { SUMMARY_CURSOR_MOVE, SUMMARY_CURSOR_SWAP };
void VoskelSummaryScreen_ShowMoveCursor(VoskelSummaryScreen *screen, u32 cursor, BOOL shown);
void VoskelSummaryScreen_ShowDetailIcons(VoskelSummaryScreen *screen, BOOL shown);
void VoskelSummaryScreen_SwapMoveTypeIcons(VoskelSummaryScreen *screen, u8 a, u8 b);
void VoskelSummaryScreen_SetCategoryIcon(VoskelSummaryScreen *screen, u32 move);
// The ribbon details: cursor and highlight over two rows of ribbons, and
// the page's twelve again when they close.
void VoskelSummaryScreen_ShowRibbonDetails(VoskelSummaryScreen *screen, BOOL shown);
void VoskelSummaryScreen_PlaceRibbonCursor(VoskelSummaryScreen *screen, BOOL rowChanged);

// The button pressed this frame, -1 for none.
s32 VoskelSummaryScreen_PressedButton(VoskelSummaryScreen *screen);
// One frame of a button's press; whether it has ended.
BOOL VoskelSummaryScreen_RunButtonPress(VoskelSummaryScreen *screen);

}  // namespace QZ_NS
