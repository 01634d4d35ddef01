// The battle's lower-screen input: the touch pages (command buttons, move
// tiles, targets, yes/no, rotation, recorder, two choices), their animated
// transitions, and the key and touch rules that turn presses into a chosen
// button.
#pragma once
#include "base/qz_types.h"
#include "fx/fx.h"
#include "m2/heap.h"
#include "m2/arc.h"
#include "m2/tcb.h"
#include "m2/cl_act.h"
#include "m2/bmpwin.h"
#include "m2/msgdata.h"
#include "m2/font.h"
#include "m2/strbuf.h"
#include "m2/palette_fade.h"

namespace QZ_NS {

struct GameData;
struct BattleVren;
struct BtlvGauge;
struct BtlvMcss;
struct BtlvFingerCursor;

enum : u32 {
  BTLVIN_SCREEN_STANDBY = 0,
  BTLVIN_SCREEN_COMMAND = 1,
  BTLVIN_SCREEN_MOVE = 2,
  BTLVIN_SCREEN_TARGET = 3,
  BTLVIN_SCREEN_YESNO = 4,
  BTLVIN_SCREEN_ROTATION = 5,
  BTLVIN_SCREEN_RECORDER = 6,
  BTLVIN_SCREEN_TWO_CHOICE = 7,
  BTLVIN_SCREEN_COUNT = 8,
};

// Buttons as the pages number them (the touch tables' rows).
enum : s32 {
  BTLVIN_BUTTON_NONE = -1,
  // command page
  BTLVIN_BUTTON_FIGHT = 0,
  BTLVIN_BUTTON_BAG = 1,
  BTLVIN_BUTTON_PARTY = 2,
  BTLVIN_BUTTON_RUN = 3,  // back in back mode
  // move page and rotation page
  BTLVIN_BUTTON_MOVE_0 = 0,
  BTLVIN_BUTTON_MOVE_3 = 3,
  BTLVIN_BUTTON_MOVE_CANCEL = 4,
  BTLVIN_BUTTON_MOVE_EXTRA = 5,  // triple battles: the shift button
  BTLVIN_BUTTON_ROTATE_0 = 5,
  BTLVIN_BUTTON_ROTATE_1 = 6,
  BTLVIN_BUTTON_NO_MOVE = 7,  // the struggle label's action
  // yes/no and two-choice pages
  BTLVIN_BUTTON_YES = 0,
  BTLVIN_BUTTON_NO = 1,
  // recorder page
  BTLVIN_BUTTON_RECORDER_PREV = 0,
  BTLVIN_BUTTON_RECORDER_NEXT = 1,
  BTLVIN_BUTTON_RECORDER_STOP = 2,
};

enum : u32 {
  BTLVIN_TASKS = 8,
  BTLVIN_TASK_CAPACITY = BTLVIN_TASKS + 4,  // room for the palette fades the input starts
  BTLVIN_MOVE_TYPES = 17,
  BTLVIN_TARGET_VARIANTS = 15,
  BTLVIN_WEATHERS = 5,
  BTLVIN_ROTATION_BUTTONS = 7,  // four moves, cancel, two rotate buttons
  BTLVIN_FINGER_STEPS = 3,
  BTLVIN_BUTTONS = 8,
  BTLVIN_MOVE_SLOTS = 4,
  BTLVIN_BALLS = 6,
  BTLVIN_CURSOR_CORNERS = 6,
  BTLVIN_PARTY_ICONS = 3,
  BTLVIN_WEATHER_ICONS = 2,
  BTLVIN_TYPE_ICONS = 22,
  BTLVIN_TYPE_ANIMS = 3,
  BTLVIN_TYPE_ANIM_FRAMES = 16,  // room for the longest animation's frames
  BTLVIN_TYPE_BANKS = 3,
  BTLVIN_TARGET_PANELS = 6,
  BTLVIN_CREATURES = 3,
  BTLVIN_CURSOR_NONE = 15,
  BTLVIN_PENDING_NONE = 0xFFFFFFFF,
  BTLVIN_DECISION_WITH_L = 0x8000,  // bit 15 of a decision: a move chosen with L held
};

// Flags word.
enum : u64 {
  BTLVIN_FLAG_TRANSITION = 1ull << 0,
  BTLVIN_FLAG_ANIM_SHIFT = 1,  // bits 1-3: running animation tasks
  BTLVIN_FLAG_ANIM_MASK = 7ull << 1,
  BTLVIN_FLAG_BACK_MODE = 1ull << 4,
  BTLVIN_FLAG_CURSOR_SHIFT = 5,  // bits 5-8
  BTLVIN_FLAG_CURSOR_MASK = 15ull << 5,
  BTLVIN_FLAG_PREV_CURSOR_SHIFT = 9,  // bits 9-12, 15 none
  BTLVIN_FLAG_PREV_CURSOR_MASK = 15ull << 9,
  BTLVIN_FLAG_RESTORE_CURSOR = 1ull << 13,
  BTLVIN_FLAG_SECOND_BALL_ROW = 1ull << 14,
  BTLVIN_FLAG_FADE_SHIFT = 15,  // bits 15-16: 1 fading out, 2 fading in
  BTLVIN_FLAG_FADE_MASK = 3ull << 15,
  BTLVIN_FLAG_ROTATION_CLEAR_SHIFT = 17,  // bits 17-20 cleared when the rotation page opens anew
  BTLVIN_FLAG_ROTATION_CLEAR_MASK = 15ull << 17,
  BTLVIN_FLAG_FRONT_SHIFT = 19,  // bits 19-20: the rotation page's front creature
  BTLVIN_FLAG_FRONT_MASK = 3ull << 19,
  BTLVIN_FLAG_FINGER_STATE_SHIFT = 23,  // bits 23-26
  BTLVIN_FLAG_FINGER_STATE_MASK = 15ull << 23,
  BTLVIN_FLAG_FINGER_STEP_SHIFT = 27,  // bits 27-30
  BTLVIN_FLAG_FINGER_STEP_MASK = 15ull << 27,
  BTLVIN_FLAG_FLASH = 1ull << 31,
  BTLVIN_FLAG_B_CANCELS = 1ull << 32,
  BTLVIN_FLAG_KEY_DECISION = 1ull << 33,
  BTLVIN_FLAG_TARGET_VARIANT_SHIFT = 34,  // bits 34-41
  BTLVIN_FLAG_TARGET_VARIANT_MASK = 0xFFull << 34,
  BTLVIN_FLAG_RECORDER_NO_B = 1ull << 50,
};

// Sounds of the lower screen.
enum : u16 {
  BTLVIN_SE_CURSOR = 1352,
  BTLVIN_SE_DECIDE = 1357,
  BTLVIN_SE_CANCEL = 1362,
  BTLVIN_SE_OPEN = 1365,
  BTLVIN_SE_DISABLED = 1367,
  BTLVIN_SE_ROTATE = 1401,
};

struct BtlvInputPoint {
  s16 x, y;
};

struct BtlvInputTypeIconPos {
  u8 x, y, palette, pad;
};

// A ball entry of the command page's rows; byte 1 is the ball's state.
struct BtlvInputBall {
  u8 kind;
  u8 state;
  u8 rest[10];
};
static_assert(sizeof(BtlvInputBall) == 12, "ball entry layout");

struct BtlvInputPartyIcon {
  u32 species;
  u32 form;
  u32 extra;
};

struct BtlvInputCommandParams {
  BtlvInputBall balls[2][BTLVIN_BALLS];  // the player's side, then the partner's
  u32 backMode;
  u32 secondRow;
  BtlvInputPartyIcon partyIcons[BTLVIN_PARTY_ICONS];
  u32 viewPos;  // rewritten by the page to the creature index
  u8 shooterEnergy;
  u8 weather;
};

struct BtlvInputMoveParams {
  u16 moves[BTLVIN_MOVE_SLOTS];
  u8 pp[BTLVIN_MOVE_SLOTS];
  u8 maxPP[BTLVIN_MOVE_SLOTS];
  u32 viewPos;
  u32 transformed;
};

// kind: bits 0-1 the name's text, bit 2 selectable.
struct BtlvInputTargetPanel {
  u8 kind;
  u16 present;
  const BattleVren *creature;
};
static_assert(sizeof(BtlvInputTargetPanel) == 16, "target panel layout");

struct BtlvInputTargetParams {
  BtlvInputTargetPanel panels[BTLVIN_TARGET_PANELS];
  u8 viewPos;
  u8 variant;
};

struct BtlvInputYesNoParams {
  const QJL_StrBuf *yes;
  const QJL_StrBuf *no;
  u32 canCancel;
};

struct BtlvInputRotationParams {
  const BattleVren *creatures[BTLVIN_CREATURES];
  u32 usable[BTLVIN_CREATURES][BTLVIN_MOVE_SLOTS];
};

struct BtlvInputRecorderParams {
  u32 chapter;
  u32 chapterShown;
  u32 chapterCount;
  u32 messageKind;
};

// What a page is polled with: rows are button numbers.
struct BtlvInputButtonSet {
  const u8 *touchRects;  // {top, bottom, left, right} per button, ended by the touch service's end marker
  const u32 *flags;      // bit 0 a cancel button; bit 1 a cancel button on the command page in back mode
  const s32 *flashRows;  // bits 0-15 palettes that flash, bit 16 does not block, negative: no flash
};

enum : u32 { BTLVIN_BUTTON_CANCEL = 1u << 0, BTLVIN_BUTTON_BACK_CANCEL = 1u << 1 };
enum : s32 { BTLVIN_FLASH_NO_BLOCK = 1 << 16 };

// One key cursor position.
struct BtlvInputKeyRow {
  s8 corners[BTLVIN_CURSOR_CORNERS];  // touch rectangle whose corner each sprite marks; negative hides it
  s8 up, down, left, right;
  s8 a;  // button chosen with A
  s8 b;  // row reached with B
};
static_assert(sizeof(BtlvInputKeyRow) == 12, "key row layout");

enum : s8 { BTLVIN_KEY_NO_MOVE = -128 };
enum : u8 { BTLVIN_KEY_RETURN = 0x40, BTLVIN_KEY_RETURN_LIST_END = 255 };

struct BtlvInputCreatureMemory {
  u16 move;  // the creature's last chosen move
  u16 pad;
};

struct BtlvInput;
// Runs as a task of the input's table ends, early or not, with its work.
using BtlvInputEndProc = void (*)(BtlvInput *input, void *work);

struct BtlvInputTypeAnim {
  s16 frames;
  s16 repeatRange;
};

struct BtlvInput {
  QJL_TCBMgr *taskMgr;
  void *taskMgrMemory;
  QJL_TCB *tasks[BTLVIN_TASKS];
  BtlvInputEndProc endProcs[BTLVIN_TASKS];
  QJL_ArcTool *archive;
  GameData *gameData;
  s32 battleStyle;  // 0 single, 1 double, 2 triple, 3 rotation
  s32 battleType;
  s32 page;
  QJL_MsgData *texts;
  BtlvFingerCursor *fingerCursor;
  PaletteFade *paletteFade;
  u64 flags;
  s32 pendingDecision;  // -1 none; bit 15 a move chosen with L held
  BtlvInputBall balls[2][BTLVIN_BALLS];

  // sprite resources, -1 when not loaded
  s32 ballChars, ballPltt, ballCells;
  s32 cursorChars, cursorPltt, cursorCells;
  s32 partyIconChars[BTLVIN_PARTY_ICONS], partyIconPltt, partyIconCells;
  s32 moveTypeChars[BTLVIN_MOVE_SLOTS], moveTypePltt, moveTypeCells;
  s32 typeIconChars[4], typeIconPltt, typeIconCells;

  // sprite units
  ClActUnit *ballUnit;
  ClActUnit *cursorUnit;
  ClActUnit *partyIconUnit;
  ClActUnit *moveTypeUnit;
  ClActUnit *weatherUnit;
  ClActUnit *struggleUnit;
  ClActUnit *typeIconUnit;

  // sprites
  ClActor *ballIcons[2][BTLVIN_BALLS];
  ClActor *cursorCorners[BTLVIN_CURSOR_CORNERS];
  ClActor *partyIcons[BTLVIN_PARTY_ICONS];
  ClActor *moveTypeIcons[BTLVIN_MOVE_SLOTS];
  ClActor *weatherIcons[BTLVIN_WEATHER_ICONS];
  ClActor *struggleLabel;
  ClActor *typeIcons[BTLVIN_TYPE_ICONS];

  u32 noMoveMode;
  u32 typeIconsLoaded;
  void *typePalettes[2];  // 384 and 480 bytes
  u16 typePaletteCounter, typePaletteFrame;
  u32 typePaletteAnimOn;
  u32 typeAnimIndex, typeAnimRepeats;
  QJL_Font *font;
  BmpWin *mainWindow;    // background 6, cell (0, 4), 32 x 12
  BmpWin *pointsWindow;  // background 6, cell (3, 22), 3 x 2
  QJL_TCB *coreTask;
  u32 forBattle;
  HeapID heap;
  u8 rememberedCursors[BTLVIN_CREATURES][BTLVIN_SCREEN_COUNT];
  u8 enabled[BTLVIN_BUTTONS];
  u8 present[BTLVIN_MOVE_SLOTS];
  BtlvInputCreatureMemory memory[BTLVIN_CREATURES];
  u16 pageMoves[BTLVIN_MOVE_SLOTS];
  u8 *keyCursorFlag;  // shared with the lower-screen controller
  s32 viewPos;
  s32 creatureIndex;
  s32 infoLock;
  u16 savedPalette[16];
  const BattleVren *rotationCreatures[BTLVIN_CREATURES];
  u32 rotationUsable[BTLVIN_CREATURES][BTLVIN_MOVE_SLOTS];
  u8 multiMode, studioMode;
  u8 typeCount;
  u32 typeMask;

  // the page's button screen (command page) and the recorder page's state
  u32 buttonScreen;
  BtlvInputRecorderParams recorder;
  FX_fx32 ballScale;
  s32 ballY;
  u32 bgScreenFile[4];  // the screen file last put on backgrounds 4-7 (0 none)
  u32 targetMap;        // the target page's map screen file (0 none)
  u32 targetMapShown;
  u32 tilePalette[BTLVIN_MOVE_SLOTS];  // the palette file of each move tile
  u32 partyIconFile[BTLVIN_PARTY_ICONS];
  u32 weatherShown;
  u32 shooterShown;
  u32 struggleShown;
  u32 typeScreenShown;
  u32 infoWinOn;
  s32 riseX, riseY;  // background 4's scroll as the last button rise set it
};

// ---- creation, pages and graphics
BtlvInput *BtlvInput_CreateForBattle(GameData *gameData, s32 battleStyle, s32 battleType, PaletteFade *fade,
                                     QJL_Font *font, u8 *keyCursorFlag, u32 competition, u8 multiMode,
                                     u8 studioMode, u8 typeCount, u32 typeMask, u32 recorderFlag, HeapID heap);
BtlvInput *BtlvInput_CreateSimple(GameData *gameData, s32 battleStyle, PaletteFade *fade, QJL_Font *font,
                                  u8 *keyCursorFlag, HeapID heap);
void BtlvInput_Delete(BtlvInput *input);
void BtlvInput_Update(BtlvInput *input);
void BtlvInput_SetScreen(BtlvInput *input, s32 page, const void *params);
void BtlvInput_StartPaletteFade(BtlvInput *input, BOOL fromFull);
void BtlvInput_StartFadeInWithGraphics(BtlvInput *input);
BOOL BtlvInput_IsFading(const BtlvInput *input);
BOOL BtlvInput_IsBusy(const BtlvInput *input);
s32 BtlvInput_GetScreen(const BtlvInput *input);
void BtlvInput_SetTypeIconVisible(BtlvInput *input, BOOL visible, u32 index, u32 sequence);
void BtlvInput_StartTypeIconAnim(BtlvInput *input, u32 index);
u32 BtlvInput_GetTypeMask(const BtlvInput *input);
u32 BtlvInput_FileId(const BtlvInput *input, u32 file);
u16 BtlvInput_GetPPColor(u32 pp, u32 maxPP);

// ---- the pages' tasks and helpers

// The first member of every task's work: a task of the input's table.
struct BtlvInputTaskBase {
  BtlvInput *input;
  s32 slot;
};

// A task in a free slot of the table (ending the first one when all are
// taken), its work cleared; `endProc` runs when it ends, early or not.
void *BtlvInput_AddTask(BtlvInput *input, QJL_TCBFunc func, u32 workSize, BtlvInputEndProc endProc, u32 priority);
// Ends the task whose work this is.
void BtlvInput_EndOwnTask(void *work);
HeapID BtlvInput_TempHeapId(const BtlvInput *input);
void BtlvInput_ResetResources(BtlvInput *input);
s32 BtlvInput_FreeTaskSlot(BtlvInput *input);
void BtlvInput_EndTask(BtlvInput *input, QJL_TCB *task);
s32 BtlvInput_FindTask(const BtlvInput *input, const QJL_TCB *task);
void BtlvInput_StartBallScale(BtlvInput *input, FX_fx32 from, FX_fx32 to, FX_fx32 step, s32 y);
void BtlvInput_StartSetLayers(BtlvInput *input, s32 layer, s32 x, s32 y, u32 b4, u32 b5, u32 b6, u32 b7);
void BtlvInput_StartClearBlend(BtlvInput *input);
void BtlvInput_StartButtonRise(BtlvInput *input, s32 x, s32 y, s32 step, s32 frames);
void BtlvInput_StartFieldFrames(BtlvInput *input, u32 set, u32 direction);
void BtlvInput_StartActorSlide(BtlvInput *input, u32 direction);
void BtlvInput_StartTileAnim(BtlvInput *input, u32 set, u32 direction);
void BtlvInput_StartWindowClear(BtlvInput *input);
void BtlvInput_CreateCursorActors(BtlvInput *input);
void BtlvInput_DeleteCursorActors(BtlvInput *input);
void BtlvInput_LoadTypePalettes(BtlvInput *input);
void BtlvInput_UpdateTypePaletteAnim(BtlvInput *input);
u32 BtlvInput_PickTypeAnimIndex(BtlvInput *input);
void BtlvInput_FreeTypeIcons(BtlvInput *input);
BOOL BtlvInput_SoundsEnabled(const BtlvInput *input);
void BtlvInput_PlayOpenSE(const BtlvInput *input);
void BtlvInput_PlayCursorSE(const BtlvInput *input);
u32 BtlvInput_ColorLetter(u16 colour);
u32 BtlvInput_ColorShadow(u16 colour);
u32 BtlvInput_ColorBackground(u16 colour);
void BtlvInput_GetStringWidth(const QJL_StrBuf *string, const QJL_Font *font, u32 *width, u32 *tiles);
u32 BtlvInput_Random(u32 n);
void BtlvInput_SetTypeBit(u32 *mask, u32 type);
BOOL BtlvInput_TestTypeBit(u32 mask, u32 type);
void BtlvInput_RestoreSavedPalette(BtlvInput *input);
void BtlvInput_CoreTask(QJL_TCB *task, void *work);
void BtlvInput_FreeGraphics(BtlvInput *input);
void BtlvInput_LoadTypeIcons(BtlvInput *input);
void BtlvInput_ApplyTypeMask(BtlvInput *input);
void BtlvInput_SetupMoveScreen(BtlvInput *input);

// ---- keys, touch and decisions
s32 BtlvInput_CheckInput(BtlvInput *input, const BtlvInputButtonSet *buttons, const BtlvInputKeyRow *keys);
BOOL BtlvInput_MoveScreenMain(BtlvInput *input, u32 *slot, u32 *button);
u32 BtlvInput_FingerDemoMain(BtlvInput *input);
s32 BtlvInput_KeyInput(BtlvInput *input, const BtlvInputButtonSet *buttons, const BtlvInputKeyRow *keys,
                       const u8 *returnList, s32 touched, BOOL infoLock);
BOOL BtlvInput_IsCancelButton(BtlvInput *input, const BtlvInputButtonSet *buttons, s32 button);
s32 BtlvInput_StartPressFlash(BtlvInput *input, s32 button, s32 flashRow);
void BtlvInput_RestoreKeyCursor(BtlvInput *input);
void BtlvInput_UpdateKeyCursorActors(BtlvInput *input, const u8 *touchRects, const BtlvInputKeyRow *keys);
s32 BtlvInput_YesNoKeyInput(BtlvInput *input);
s32 BtlvInput_CheckRecorderInput(BtlvInput *input, const BtlvInputButtonSet *buttons);
s32 BtlvInput_CheckRecorderCancel(BtlvInput *input);

// The button rise's scroll per front creature of the rotation page.
extern s32 BUTTON_RISE_SCROLLS[BTLVIN_CREATURES][2];
extern BtlvInputTypeAnim TYPE_ANIMS[BTLVIN_TYPE_ANIMS];
extern s32 FIELD_FRAME_SCROLLS[2][2][2];
extern s16 *TYPE_ANIM_PALETTE_LISTS[BTLVIN_TYPE_ANIMS];

// ---- the battle view's effect system and demo finger, as the input uses them
void *BtlvEffect_GetWork(void);
u8 BtlvEffect_GetState(void);
void BtlvEffect_SetState(u8 state);
BOOL BtlvEffect_IsBagEnabled(void);
BOOL BtlvEffect_IsShooterEnabled(void);
void BtlvEffect_SetIdleEffectMode(u32 mode);
void BtlvEffect_RestartIdleEffect(u32 mode);
void BtlvEffect_StopIdleEffect(void);
void BtlvEffect_ZoomCamera(u32 viewPos, u32 a, u32 b, u32 c, u32 d);
void BtlvEffect_Start(u32 effect);
void BtlvEffect_SetGaugeFlag(void);
QJL_TCBMgr *BtlvEffect_GetTCBManager(void);
BtlvGauge *BtlvEffect_GetGauge(void);
BtlvMcss *BtlvEffect_GetMcss(void);
BOOL BtlvGauge_CheckChanged(BtlvGauge *gauge, u32 viewPos);
BOOL BtlvMcss_CheckChanged(BtlvMcss *mcss, u32 viewPos);
BtlvFingerCursor *BtlvFingerCursor_Create(PaletteFade *fade, u32 archive, HeapID heap);
BOOL BtlvFingerCursor_Start(BtlvFingerCursor *finger, s32 x, s32 y, u32 a, u32 b, u32 c);
u32 BtlvFingerCursor_IsTouched(BtlvFingerCursor *finger);
void BtlvFingerCursor_Delete(BtlvFingerCursor *finger);
void QJL_NetSetIconScreen(u32 screen, HeapID heap);

}  // namespace QZ_NS
