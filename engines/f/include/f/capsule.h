// The capsule seal editor's record and the operations on its capsules:
// which party creature wears which of the seal case's twelve capsules, the
// cursor over the grid, the editor's function and sub-state, and the
// copies a cancelled edit restores.
#pragma once
#include "base/qz_types.h"

#include "f/small_save_blocks.h"
#include "f/window.h"

namespace QZ_NS {

struct BgConfig;
struct Party;
struct SaveData;
struct Sprite;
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
  Sprite *sprite;
};

struct SealPlacementEntry {
  u8 seal;
  u8 x;
  u8 y;
  u8 placed;
  Sprite *sprite;
};

struct CapsuleManager {
  CapsuleMenuArgs *args;
  CapsuleSlot rows[SEAL_CAPSULES];
  u8 *sealCounts;
  BallCapsule backupCapsule;
  u8 backupCounts[SEAL_KINDS];
  u32 draggedSeal;
  u32 inputEnabled;
  void *spriteSystem;
  void *spriteManager;
  BgConfig *bgConfig;
  void *paletteData;
  Window windows[CAPSULE_WINDOWS];
  void *menuStrings;
  void *menu;
  void *creatureSpriteManager;
  void *previewCreatureSprite;
  u32 previewCreatureHeight;
  void *touchActions;
  u8 touchBoxes[CAPSULE_TOUCH_BOXES][4];
  void *yesNoMenu;
  void *ballSealEffect;
  void *ballThrow;
  void *pipeline;
  void *textSpriteManager;
  void *buttonLabels[2];
  u32 labelRanges[2][2];
  u32 slideRunning;
  void *creatureAnimManager;
  u32 sealsChanged;
  CapsuleSpriteSlot capsuleSprites[SEAL_CAPSULES];
  Sprite *cursors[2];
  Sprite *icons[10];
  SealPlacementEntry sealEntries[SEALS_PER_CAPSULE];
  s32 cursorCapsules[2];
  s32 function;
  u32 subState;
  u32 returnSubState;
  u32 step;
  u32 counter;
  Sprite *listSprites[13];
  u32 page;
  u32 pageCount;
  u8 pageSeals[8];
  Voskel *previewCreature;
  VARC *creatureArchive;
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

// Columns of the seal data table: name index, price, description index.
u32 CapsuleMenu_GetSealNameIndex(u32 seal);
u32 CapsuleMenu_GetSealPrice(u32 seal);
u32 CapsuleMenu_GetSealNonAlphabetIndex(u32 seal);

}  // namespace QZ_NS
