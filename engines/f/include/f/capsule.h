// The capsule seal editor's record and the operations on its capsules:
// which party creature wears which of the seal case's twelve capsules, the
// cursor over the grid, the editor's function and sub-state, and the
// copies a cancelled edit restores.
#pragma once
#include "base/qz_types.h"

#include "f/char_transfer.h"
#include "f/small_save_blocks.h"
#include "f/window.h"

namespace QZ_NS {

struct ApplicationManager;
struct BgConfig;
struct FieldTask;
struct G3DPipelineBuffers;
struct ManagedSprite;
struct PaletteData;
struct Party;
struct SaveData;
struct Sprite;
struct SpriteManager;
struct SpriteSystem;
struct TouchScreenActions;
struct VARC;
struct Voskel;

enum : u32 {
  HEAP_CAPSULE = 53,
  CAPSULE_NO_SLOT = 255,
  CAPSULE_WINDOWS = 11,
  CAPSULE_TOUCH_BOXES = 21,
  CAPSULE_FUNCTIONS = 6,
};

struct CapsuleMenuArgs {
  s32 partyCount;
  Voskel *party[6];
  Party *partyBlock;
  SealCase *sealCase;
  void *options;
  SaveData *saveData;
  u8 capsuleIndex;
  u8 action;
};

struct CapsuleSlot {
  s32 partySlot;
  BallCapsule *capsule;
};

struct CapsuleSpriteSlot {
  s32 partySlot;
  u32 hasSeals;
  ManagedSprite *sprite;
};

// A seal on the capsule being edited: its kind, its centre in touch-screen
// pixels (edit position), its sprite and its touch box.
struct SealPlacementEntry {
  u32 active;
  u8 seal;
  u8 x;
  u8 y;
  ManagedSprite *sprite;
  u8 *touchBox;
};

struct CapsuleSpriteSlots {
  SpriteSystem *system;
  SpriteManager *manager;
};

struct CapsuleManager {
  CapsuleMenuArgs *args;
  CapsuleSlot rows[SEAL_CAPSULES];
  u8 *sealCounts;
  BallCapsule backupCapsule;
  u8 backupCounts[SEAL_KINDS];
  u32 draggedSeal;
  u32 inputEnabled;
  CapsuleSpriteSlots sprites;
  BgConfig *bgConfig;
  void *paletteData;
  Window windows[CAPSULE_WINDOWS];
  void *menuStrings;
  void *menu;
  void *creatureSpriteManager;
  void *previewCreatureSprite;
  u32 previewCreatureHeight;
  TouchScreenActions *touchActions;
  u8 touchBoxes[CAPSULE_TOUCH_BOXES][4];
  void *yesNoMenu;
  void *ballSealEffect;
  void *ballThrow;
  G3DPipelineBuffers *pipeline;
  void *textSpriteManager;
  void *buttonLabels[2];
  CharTransferAllocation labelRanges[2];
  u32 slideRunning;
  void *creatureAnimManager;
  u32 sealsChanged;
  CapsuleSpriteSlot capsuleSprites[SEAL_CAPSULES];
  ManagedSprite *cursors[2];
  ManagedSprite *icons[10];
  SealPlacementEntry sealEntries[SEALS_PER_CAPSULE];
  s32 cursorCapsules[2];
  s32 function;
  u32 subState;
  u32 returnSubState;
  u32 step;
  u32 counter;
  ManagedSprite *listSprites[13];
  u32 page;
  u32 pageCount;
  u8 pageSeals[8];
  Voskel *previewCreature;
  VARC *creatureArchive;
  u8 previewFrames[40];  // the preview creature's frame animation
};

// The rows from the party: capsule v - 1 for a creature whose capsule
// number is v; a number past the case attaches nothing.
void CapsuleManager_InitCapsuleRows(CapsuleManager *record);
BOOL CapsuleManager_AnySealsOnCapsule(const BallCapsule *capsule);
void CapsuleGraphics_AssignCapsules(CapsuleManager *record);
void CapsuleGraphics_SetCapsuleSpriteAnim(CapsuleManager *record);
void CapsuleGraphics_SwapCapsules(CapsuleManager *record, s32 a, s32 b);
void CapsuleManager_AssignCapsuleVren(CapsuleManager *record, s32 capsule);
// 0 no creature and no seals, 1 seals only, 2 both, 3 a creature only.
u32 CapsuleManager_CapsuleSelectionField(CapsuleManager *record, s32 capsule);
BOOL CapsuleManager_HandleCapsulePadMovement(s32 *capsule);
void CapsuleManager_UpdateStates(CapsuleManager *record, s32 function, u32 subState, u32 returnSubState);
void CapsuleManager_CopyToActiveCapsule(CapsuleManager *record);
void CapsuleManager_CopyFromActiveCapsule(CapsuleManager *record);
void CapsuleManager_GetSealCounts(CapsuleManager *record);
void CapsuleManager_SetSealCounts(CapsuleManager *record);
void CapsuleManager_LoadLeadingVoskel(CapsuleManager *record);
void CapsuleManager_SetSelectedCapsule(CapsuleManager *record, u32 flag);
u32 CapsuleManager_GetGraphicsTaskResult(CapsuleManager *record);
void CapsuleManager_MoveCursorToCapsule(CapsuleManager *record, u32 cursor, u32 both);
void CapsuleGraphics_GetCapsuleGridLocation(s32 capsule, s16 *x, s16 *y);

// The editor: one step of its current function, then the sprites drawn; 0
// once it ends (the arguments' action says how).
int CapsuleManager_CallFunction(CapsuleManager *record, ...);
int CapsuleManager_SelectionActions(CapsuleManager *record);
int CapsuleManager_HandleCancelUpdateSeals(CapsuleManager *record);
int CapsuleManager_HandleFades(CapsuleManager *record);
int CapsuleManager_HandleRemoveCapsule(CapsuleManager *record);
int CapsuleManager_HandleSpritesAndInputs(CapsuleManager *record);
int CapsuleManager_Dummy(CapsuleManager *record);
// The action menu's entries: 1 keeps the selection, 0 hands over to
// another function.
int CapsuleManager_MenuEditSeals(CapsuleManager *record);
int CapsuleManager_FreeMenuWindow(CapsuleManager *record);
int CapsuleManager_MenuGiveCapsule(CapsuleManager *record);
int CapsuleManager_MenuRemoveCapsule(CapsuleManager *record);
int CapsuleManager_MenuSwapCapsules(CapsuleManager *record);
void CapsuleGraphics_OpenCapsuleSelectionMenu(BgConfig *bg, Window *window, u8 layer, CapsuleManager *record,
                                              s32 capsule);

// The seals placed on the capsule being edited, and the seal list.
enum : u32 {
  CAPSULE_CENTRE_X = 190,
  CAPSULE_CENTRE_Y = 70,
  CAPSULE_RADIUS = 60,
  CAPSULE_BOX_FIRST_SEAL = 13,
};
// The touch boxes: the list, the arrows and buttons, then one per placed
// seal (hit by nothing until the seal is there).
void CapsuleManager_InitTouchRects(CapsuleManager *record);
void CapsuleManager_HandleSpritePress(u32 box, u32 event, void *record);
void CapsuleManager_SetUIAnimationFromTouch(ManagedSprite *sprite, u32 event);
void SealPlacement_UpdateSealsFromCapsule(CapsuleManager *record);
BOOL SealPlacement_InitSeal(CapsuleManager *record, u32 k);
void SealPlacement_LoadSeal(CapsuleManager *record, u32 seal, u32 k);
// The first free entry takes the list slot's seal kind: its index, or 255
// when the capsule is full.
u32 SealPlacement_GetTouchedSeal(CapsuleManager *record, u32 slot);
void SealPlacement_SetSealRenderPriorities(CapsuleManager *record, u32 k);
BOOL SealPlacement_NotMaxSeals(CapsuleManager *record);
BOOL SealPlacement_HandleTouchscreen(CapsuleManager *record, u32 unused, u32 k);
void SealPlacement_UpdateSealOamMode(CapsuleManager *record, u32 k);
void SealPlacement_UpdateSealXY(CapsuleManager *record, u32 k);
// Whether entry k's sprite lies within the capsule (an empty entry is).
BOOL SealPlacement_SealIsValid(CapsuleManager *record, u32 k);
void SealPlacement_FreeSeal(CapsuleManager *record, u32 k);
void SealPlacement_DrawActiveSeals(CapsuleManager *record, u32 draw);
void SealPlacement_OffsetSeals(CapsuleManager *record);
void SealPlacement_UpdateSealTouchRect(u8 *box, ManagedSprite *sprite, u32 unused);
void SealPlacement_SealTouchRange(u8 *box, s16 x, s16 y);
// Puts the entries in draw order, front first, once a confirmed edit
// changed them.
void SealPlacement_UpdateSeals(CapsuleManager *record);
void SealPlacement_GetCapsuleSeals(BallCapsule *out, CapsuleManager *record);
void SealPlacement_LoadCapsuleSeals(CapsuleManager *record);
// Frees every entry that holds a seal.
void SealPlacement_FreeInactiveSeals(CapsuleManager *record);
BOOL SealPlacement_AnySealsChanged(CapsuleManager *record);
void CapsuleGraphics_PopulateSealPage(CapsuleManager *record, u32 page);
void CapsuleGraphics_LoadPageSprites(CapsuleManager *record);
void CapsuleGraphics_InitPageSprites(CapsuleManager *record);
void CapsuleGraphics_FreePageSprites(CapsuleManager *record);
void CapsuleGraphics_UpdateAllSealCountText(CapsuleManager *record);
void CapsuleGraphics_UpdateSealCountText(CapsuleManager *record, u32 slot);

// The editor's graphics.
void CapsuleGraphics_PrintMessage(Window *window, u32 id);
void CapsuleGraphics_UpdateSealNameText(Window *window, u32 nameIndex);
void CapsuleGraphics_InitWindow(BgConfig *bg, Window *window, u8 layer, u8 x, u8 y, u8 width, u8 height,
                                u16 firstTile, u8 palette);
// The sprite system and its manager, into the record's pair of slots.
void CapsuleGraphics_InitSpriteManager(CapsuleSpriteSlots *slots);
void CapsuleGraphics_FreeSpriteSystem(CapsuleSpriteSlots *slots);
// The press of a button: its label sinks and the button's frames follow
// over six frames.
void CapsuleManager_PressCapsuleUI(ManagedSprite *button, void *label);
void CapsuleGraphics_InitMessageWindow(BgConfig *bg, Window *window, u8 layer, u8 x, u8 y, u8 width, u8 height,
                                       u16 firstTile);
void CapsuleGraphics_InitWindows(CapsuleManager *record);
void CapsuleGraphics_FreeSealCountWindows(CapsuleManager *record);
void CapsuleGraphics_FadeIn(void);
void CapsuleGraphics_FadeOut(void);
void CapsuleGraphics_StartDisplay(void);
void CapsuleGraphics_LoadBgLayer2Tilemap(CapsuleManager *record, VARC *archive);
void CapsuleGraphics_LoadBgLayer5Tilemap(CapsuleManager *record, VARC *archive);
void CapsuleGraphics_LoadBgLayer7Tilemap(CapsuleManager *record, VARC *archive);
void CapsuleGraphics_LoadVoskelIcons(CapsuleManager *record);
void CapsuleGraphics_InitVoskelIcons(CapsuleManager *record);
void CapsuleGraphics_SetVoskelSpritesPosition(CapsuleManager *record);
void CapsuleGraphics_TickVoskelSprites(CapsuleManager *record);
void CapsuleGraphics_FreeVoskelSprites(CapsuleManager *record);
// A capsule or cursor resource set of the archive under ids member + 11000.
void CapsuleGraphics_LoadCapsuleSprites(SpriteSystem *system, SpriteManager *manager, PaletteData *palettes, u32 ch,
                                        u32 pl, u32 cell, u32 anim, u32 vram, u32 buffer, u32 count, VARC *archive);
void CapsuleGraphics_InitCapsuleSprites(CapsuleManager *record, VARC *archive);
void CapsuleGraphics_TickCursor(CapsuleManager *record);
void CapsuleGraphics_FreeCapsuleSprites(CapsuleManager *record);
void CapsuleGraphics_LoadSelectionResources(CapsuleManager *record, VARC *archive);
void CapsuleGraphics_InitSelectionIndicator(CapsuleManager *record);
void CapsuleGraphics_TickSelectionIndicator(CapsuleManager *record);
void CapsuleGraphics_SetSelectionIndicatorDrawFlags(CapsuleManager *record, u32 flag);
void CapsuleGraphics_FreeSelectionIndicator(CapsuleManager *record);
void CapsuleGraphics_LoadCapsuleUI(CapsuleManager *record, VARC *archive);
void CapsuleGraphics_InitCapsuleUI(CapsuleManager *record);
void CapsuleGraphics_SetPageSpritesDrawFlag(CapsuleManager *record, u32 flag);
void CapsuleGraphics_FreeUISprites(CapsuleManager *record);
void CapsuleGraphics_InitButtonLabels(CapsuleManager *record);
void CapsuleGraphics_AddButtonLabel(CapsuleManager *record, u32 i, s32 cx, s32 y, u32 offset);
void CapsuleGraphics_LoadPaletteBuffer(CapsuleManager *record);
void CapsuleGraphics_Dummy(CapsuleManager *record);
void CapsuleGraphics_SetFontOAMDrawFlag(CapsuleManager *record, u32 flag);
// Slides the seals between the views over `frames` frames (direction 1, or
// 255 back); slide running stays set meanwhile.
void CapsuleGraphics_TaskStart(CapsuleManager *record, u8 direction, u32 frames);

// What the frame runs around the editor: the screens, the 3D set-up, the
// windows' graphics, the vertical blank, the fonts and the buffer swap.
void CapsuleManager_InitGraphicsPlane(void);
G3DPipelineBuffers *CapsuleGraphics_PipelineInit(void);
void CapsuleGraphics_G3DSetupCB(void);
void CapsuleManager_InitBgConfig(BgConfig *bg);
void CapsuleGraphics_AllocTexPlttVram(void);
void CapsuleGraphics_LoadMainWindow(BgConfig *bg, PaletteData *palettes, u32 frameStyle);
void CapsuleGraphics_LoadSubWindow(BgConfig *bg, PaletteData *palettes, u32 frameStyle);
void CapsuleManager_VBlankCallback(void *record);
void CapsuleGraphics_InitFontOAMManager(CapsuleManager *record);
void CapsuleGraphics_FreeFonts(CapsuleManager *record);
void CapsuleGraphics_SwapBuffers(void);
void CapsuleManager_Deinit(u32 heapId);
// The blending translucent sprites use.
void CapsuleManager_SetNormalAlpha(void);

// The preview (the editing's sub-state 5), a step a frame, and its
// creature: the first in the party that is not an egg when the capsule has
// none attached.
void CapsuleManager_Preview(CapsuleManager *record);
void CapsuleManager_LoadThrownVrenSprite(CapsuleManager *record);
// A step of the creature's scale towards full size or none; FALSE once
// there.
BOOL CapsuleManager_GrowThrownVren(CapsuleManager *record);
BOOL CapsuleManager_ShrinkThrownVren(CapsuleManager *record);
void CapsuleManager_ZeroThrownVrenScale(CapsuleManager *record);
void CapsuleManager_LoadThrownVrenAnim(CapsuleManager *record);
void CapsuleManager_SetThrownVrenSpriteHidden(CapsuleManager *record, u32 hidden);
void CapsuleManager_FreeThrownVrenSprite(CapsuleManager *record);

// Pushes the task that runs the editor over the field (and the party
// menu for a creature to wear a capsule) until the editor is left.
void CapsuleMenu_StartFieldTask(FieldTask *task, SaveData *saveData);

// The resident frame the field's capsule task runs.
int CapsuleMenu_Init(ApplicationManager *manager, int *state);
int CapsuleMenu_Main(ApplicationManager *manager, int *state);
int CapsuleMenu_Exit(ApplicationManager *manager, int *state);

// Columns of the seal kinds' table, by the kind's low byte: graphic
// member, name index, particle member, letter seal, price, index among the
// other seals.
u32 CapsuleMenu_GetSealMemberIdx(u32 seal);
u32 CapsuleMenu_GetSealNameIndex(u32 seal);
u32 CapsuleMenu_GetSealParticleIndex(u32 seal);
u32 CapsuleMenu_IsAlphabetSeal(u32 seal);
u32 CapsuleMenu_GetSealPrice(u32 seal);
u32 CapsuleMenu_GetSealNonAlphabetIndex(u32 seal);

// The editor's arguments: a party creature by slot (a slot past the party
// asserts and reads slot 0), the capsule shown and the action chosen.
Voskel *CapsuleMenu_GetVoskelIndex(const CapsuleMenuArgs *args, s32 slot);
u8 CapsuleMenu_GetCapsuleIndex(const CapsuleMenuArgs *args);
void CapsuleMenu_SetCapsuleIndex(CapsuleMenuArgs *args, u8 index);
u8 CapsuleMenu_GetAction(const CapsuleMenuArgs *args);
void CapsuleMenu_SetAction(CapsuleMenuArgs *args, u8 action);

}  // namespace QZ_NS
