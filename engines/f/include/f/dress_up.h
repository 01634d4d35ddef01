// The dress-up overlay's shared pieces: the pixel test on 4-bit pictures,
// the tilemap loader with its alternation and slide, and the dressed
// creature's sprite with its hit rectangle and margins.
#pragma once
#include "base/qz_types.h"
#include "g2d/g2d_data.h"

#include "f/char_transfer.h"
#include "f/sprite.h"
#include "f/sprite_resource.h"
#include "f/touch_screen.h"
#include "f/dress_up_item.h"

namespace QZ_NS {

struct BgConfig;
struct ResourceCollection;
struct SoftwareSpriteChars;
struct SoftwareSpriteManager;
struct SoftwareSpriteManagerTemplate;
struct SoftwareSpritePalette;
struct FontOAM;
struct FontOAMManager;
struct VARC;
struct Voskel;
struct VoskelSprite;
struct VoskelSpriteManager;
struct VoskelSpriteTemplate;

enum : u32 {
  DRESS_UP_ARCHIVE = 25,
  DRESS_UP_CREATURE_SIZE = 80,
  DRESS_UP_CREATURE_X = 192,
  DRESS_UP_CREATURE_Y = 56,
  // Nonzero like a match, so callers must compare the pixel test's result with 0 or 1: a plain
  // truth test would take a point outside the picture for a pixel of the wanted colour.
  DRESS_UP_PIXEL_OUTSIDE = 2,
  DRESS_UP_HEAP_WORK = 13,
  DRESS_UP_HEAP = 14,
  DRESS_UP_SPRITES = 48,
  DRESS_UP_LAYERS = 5,
  DRESS_UP_SUB_SPRITE_Y = 512,  // sprites from here down show on the upper screen
  DRESS_UP_BUTTONS = 5,
  DRESS_UP_TEXT_BANK = 385,
  DRESS_UP_ACCESSORY_KINDS = 100,
  DRESS_UP_BACKDROPS = 18,
  // Must stay the sum of DRESS_UP_ACCESSORY_KINDS and DRESS_UP_BACKDROPS, 100 + 18. Accessory n is
  // picture n and backdrop n is picture 100 + n, so backdrop 5 has picture 105.
  DRESS_UP_PICTURES = 118,  // accessories, then backdrop thumbnails
  // 1 + 18 = 19; backdrop 5 therefore has palette 1 + 5 = 6.
  DRESS_UP_PALETTES = 19,   // the accessories' shared one, then a backdrop's each
  // The creature comes straight after the thumbnails, so adding an accessory or a backdrop moves
  // its slot as well.
  DRESS_UP_PICTURE_CREATURE = 118,
  DRESS_UP_PICTURE_SLOTS = 119,
};

// ---------------------------------------------------------------- the graphics set

struct DressUpGraphics {
  SoftwareSpriteManager *softwareSprites;
  // Indexed by picture number. The creature has no entry here, as it is drawn through
  // creatureSprites, though it does have one in pictures.
  SoftwareSpriteChars *charTable[DRESS_UP_PICTURES];
  u32 charCapacity, charCount;
  SoftwareSpritePalette *paletteTable[DRESS_UP_PALETTES];
  u32 paletteCapacity, paletteCount;
  u32 drawSoftwareSprites;
  VoskelSpriteManager *creatureSprites;
  u32 texKey, plttKey;
  u32 hasCreatureSprites;
  void *accessoryData;
  // Owns the file memory that the unpacked character data points into, so a file has to stay here
  // for as long as its entry in pictures is read.
  ResourceCollection *pictureFiles;  // by picture slot
  // One entry longer than charTable, for the creature at index 118. The touch tests read pixels
  // from here.
  G2dCharacterData *pictures[DRESS_UP_PICTURE_SLOTS];
  BgConfig *bgConfig;
  SpriteList *spriteList;
  SpriteRenderer renderer;
  // An id is looked up within one collection at a time, so the four resources of a sprite can
  // share the single id that DressUpGraphics_AddSprite takes.
  SpriteResourceCollection *resources[4];  // characters, palettes, cells, animations
  VARC *archive;
};

// The manager is repeated in each record, so that one record alone is enough to load its
// characters.
struct DressUpPictureChars {
  SoftwareSpriteManager *manager;
  G2dCharacterData *data;
};

struct DressUpPicturePalette {
  SoftwareSpriteManager *manager;
  G2dPaletteData *data;
  u32 count;
};

// Needed around loading: initialise the set, hand it to DressUpGraphics_LoadPictures and
// DressUpGraphics_LoadSoftwareSpriteResources, then free it. The records point at data in the two
// file collections, which must last until loading from them is done.
struct DressUpPictures {
  DressUpPictureChars *chars;
  ResourceCollection *charFiles;
  DressUpPicturePalette *palettes;
  ResourceCollection *paletteFiles;
};

// The same struct serves several setups that fill different parts of it, so each must be undone by
// its own partner: Init with Free, InitForPhoto with FreeForPhoto, InitPhotoLayer with
// FreePhotoLayer and InitLayersOnly with FreeLayersOnly. A setup made by InitLayersOnly likewise
// has its own vertical blank function.
void DressUpGraphics_Init(DressUpGraphics *gfx);
void DressUpGraphics_Free(DressUpGraphics *gfx);
void DressUpPictures_Init(DressUpPictures *set, u32 heapID);
void DressUpPictures_Free(DressUpPictures *set);
void DressUpGraphics_LoadPictures(DressUpGraphics *gfx, DressUpPictures *set);
void DressUpGraphics_LoadSoftwareSpriteResources(DressUpGraphics *gfx, DressUpPictures *set);
void DressUpGraphics_FreeSoftwareSpriteResources(DressUpGraphics *gfx);
// Takes a loaded file and the picture slot to keep it under, 0 to 118, and gives back the
// character data unpacked from it.
G2dCharacterData *DressUpGraphics_AddCharacterData(DressUpGraphics *gfx, void *data, u32 slot);
void DressUpGraphics_Draw(DressUpGraphics *gfx);
void DressUpGraphics_VBlank(DressUpGraphics *gfx);
void DressUpGraphics_DrawTransformed(DressUpGraphics *gfx, s32 cx, s32 cy, u16 angle, const VEC_Vec *scale);
void DressUpGraphics_InitForPhoto(DressUpGraphics *gfx, const SoftwareSpriteManagerTemplate *tmpl, u32 heapID);
void DressUpGraphics_FreeForPhoto(DressUpGraphics *gfx);
void DressUpGraphics_InitPhotoLayer(DressUpGraphics *gfx, BgConfig *bgConfig, u32 heapID);
void DressUpGraphics_FreePhotoLayer(DressUpGraphics *gfx);
void DressUpGraphics_TransferCreatureSprites(DressUpGraphics *gfx);
void DressUpGraphics_InitDisplay(void);
void DressUpGraphics_FreeDisplay(void);
void DressUpGraphics_InitLayersOnly(DressUpGraphics *gfx);
void DressUpGraphics_FreeLayersOnly(DressUpGraphics *gfx);
void DressUpGraphics_VBlankLayersOnly(DressUpGraphics *gfx);
void DressUpGraphics_UpdateSpriteList(DressUpGraphics *gfx);
Sprite *DressUpGraphics_AddSprite(DressUpGraphics *gfx, s32 id, s32 x, s32 y, u32 priority, u32 screen);
// Characters and palettes go to a screen's video memory, hence the screen argument; cells and
// animations are read from main memory and need none. The id given here is the one to pass to the
// matching Remove call.
BOOL DressUpGraphics_AddCharResource(DressUpGraphics *gfx, VARC *archive, u32 member, BOOL compressed, u32 screen,
                                     s32 id);
BOOL DressUpGraphics_AddPaletteResource(DressUpGraphics *gfx, VARC *archive, u32 member, BOOL compressed,
                                        u32 screen, u32 paletteCount, s32 id);
SpriteResource *DressUpGraphics_AddCellResource(DressUpGraphics *gfx, VARC *archive, u32 member, BOOL compressed,
                                                s32 id);
SpriteResource *DressUpGraphics_AddAnimResource(DressUpGraphics *gfx, VARC *archive, u32 member, BOOL compressed,
                                                s32 id);
void DressUpGraphics_RemoveCharResource(DressUpGraphics *gfx, s32 id);
void DressUpGraphics_RemovePaletteResource(DressUpGraphics *gfx, s32 id);
void DressUpGraphics_RemoveCellResource(DressUpGraphics *gfx, s32 id);
void DressUpGraphics_RemoveAnimResource(DressUpGraphics *gfx, s32 id);
// Takes no graphics set because it works on the display's own state, so enabling and disabling
// have to be kept in pairs by the caller.
void DressUpGraphics_EnableDragWindow(void);
void DressUpGraphics_DisableDragWindow(void);

// ---------------------------------------------------------------- the panel's buttons

struct DressUpButton;
typedef void (*DressUpButtonCallback)(DressUpButton *button, void *arg);

// The touch event arrives with an index; the button found there compares it with triggerEvent and,
// when they agree, calls callback with itself and arg. arg is the caller's and must outlive the
// registration.
struct DressUpButton {
  Sprite *sprite;
  u32 triggerEvent;
  void *arg;
  DressUpButtonCallback callback;
  FontOAM *label;  // the done button's
  CharTransferAllocation labelChars;
};

// buttons and hitTable run in parallel: a button's hit rectangle has the same index as its record,
// and the touch handler gets that index.
struct DressUpButtons {
  DressUpButton buttons[DRESS_UP_BUTTONS];
  FontOAMManager *textManager;
  TouchScreenActions *touch;
  TouchScreenHitTable hitTable[DRESS_UP_BUTTONS];
};

// These are indices into both arrays of DressUpButtons, so they must stay below DRESS_UP_BUTTONS
// and keep their order.
enum : u32 {
  DRESS_UP_BUTTON_NEXT_PAGE = 0,
  DRESS_UP_BUTTON_PREVIOUS_PAGE = 1,
  DRESS_UP_BUTTON_ACCESSORY_TAB = 2,
  DRESS_UP_BUTTON_BACKDROP_TAB = 3,
  DRESS_UP_BUTTON_DONE = 4,
};

void DressUpButtons_Init(DressUpButtons *buttons, DressUpGraphics *gfx);
void DressUpButtons_SetCallback(DressUpButtons *buttons, u32 index, DressUpButtonCallback callback, void *arg,
                                u32 triggerEvent);
void DressUpButtons_Update(DressUpButtons *buttons);
void DressUpButtons_Reset(DressUpButtons *buttons);
void DressUpButtons_Move(DressUpButtons *buttons, s32 dx, s32 dy);
void DressUpButtons_Free(DressUpButtons *buttons, DressUpGraphics *gfx);
// Has the form of a touch screen callback, which is why the buttons arrive as an untyped pointer;
// it must be the DressUpButtons that the touch actions were made for.
void DressUpButtons_HandleTouch(u32 index, u32 event, void *buttons);

// 1 when the pixel is `colour`, 0 when not, 2 outside the picture.
u32 CharacterData_PixelEquals(const G2dCharacterData *data, s32 x, s32 y, u32 colour);

// ---------------------------------------------------------------- tilemaps

struct BgTilemapTemplate {
  BgConfig *bgConfig;
  u32 archive;
  u32 tileMember;
  u32 paletteMember;
  u32 screenMember;
  s32 x, y;
  u32 layer;
  u32 paletteCount;
  u32 paletteSlot;
  u32 charOffset;
  u32 heapID;
};

// What is kept of a shown tilemap. The template has no size, so width and height come from the
// loaded screen data; with x and y they tell which rectangle to clear later.
struct BgTilemap {
  BgConfig *bgConfig;
  u32 archive;
  u32 screenMember;
  s32 x, y;  // tiles
  u32 width, height;  // tiles
  u32 layer;
  u32 paletteSlot;
  u32 paletteCount;
  u32 charOffset;
};

struct BgAlternationSettings {
  BgTilemap *tilemap;
  u32 altScreenMember;
  s32 period;
  u32 heapID;
};

// The settings plus the running state, counter and altShown. The tilemap is borrowed and has to
// outlive the alternation.
struct BgAlternation {
  BgTilemap *tilemap;
  u32 altScreenMember;
  s32 period;
  s32 counter;
  u32 altShown;
  u32 heapID;
};

void BgTilemap_Show(BgTilemap *tilemap, const BgTilemapTemplate *tmpl);
void BgTilemap_Load(const BgTilemapTemplate *tmpl, u32 *outWidth, u32 *outHeight);
void BgTilemap_Clear(BgTilemap *tilemap);
// Returns before the slide is over and reports the end through done, so that flag must stay valid
// until then; a local of a function that returns earlier would not do.
void BgTilemap_StartSlide(BgTilemap *tilemap, BgTilemapTemplate *tmpl, s32 dx, s32 dy, s32 frames, BOOL *done);
void BgAlternation_Init(BgAlternation *alt, const BgAlternationSettings *settings);
void BgAlternation_Step(BgAlternation *alt, s32 frames);
void BgAlternation_End(BgAlternation *alt);

// ---------------------------------------------------------------- the creature

struct DressUpCreatureMargins {
  // Left and right come first here, while DressUpBox starts with top and bottom: an initialiser
  // copied from one to the other would swap the axes. A byte is enough, as the picture is 80
  // pixels a side.
  u8 left, right, top, bottom;
};

struct DressUpCreature {
  VoskelSprite *sprite;
  // A second record of where the sprite is, so the two must move together; go through
  // DressUpCreature_SetPosition rather than moving the sprite directly.
  TouchScreenHitTable hitRect;
  DressUpCreatureMargins margins;
  Voskel *creature;
};

enum : u32 { DRESS_UP_MARGINS_OPAQUE_BOX = 0, DRESS_UP_MARGINS_SYMMETRIC = 1 };

// tmpl is not const, so do not count on it coming back unchanged. marginMode is one of the two
// DRESS_UP_MARGINS values.
void DressUpCreature_Create(DressUpCreature *record, VoskelSpriteManager *manager, Voskel *creature,
                            VoskelSpriteTemplate *tmpl, u32 heapID, u32 marginMode);
void DressUpCreature_Delete(DressUpCreature *record);
// x and y are the centre. At the creature's place, 192 and 56, with half sizes of 40, the
// rectangle runs from 152 to 232 across and from 16 to 96 down.
void DressUpCreature_SetHitRect(TouchScreenHitTable *rect, s32 x, s32 y, s32 halfWidth, s32 halfHeight);
void DressUpCreature_SetPosition(DressUpCreature *record, s32 x, s32 y);
void DressUpCreature_GetPosition(const DressUpCreature *record, s32 *x, s32 *y);
void DressUpCreature_SetPriority(DressUpCreature *record, s32 priority);
s32 DressUpCreature_GetPriority(const DressUpCreature *record);
void DressUpCreature_GetSize(s32 *width, s32 *height);
DressUpCreatureMargins DressUpCreature_GetMargins(const DressUpCreature *record);
BOOL DressUpCreature_IsTouchHeld(const DressUpCreature *record);
BOOL DressUpCreature_ContainsPoint(const DressUpCreature *record, s32 x, s32 y);
BOOL DressUpCreature_CheckTouch(const DressUpCreature *record, s32 *xOffset, s32 *yOffset,
                                const G2dCharacterData *picture);
BOOL DressUpCreature_HitsPoint(const DressUpCreature *record, s32 x, s32 y, const G2dCharacterData *picture);
// Fills the picture that the creature's pixel tests need, so it has to run before them.
void DressUpCreature_LoadPixels(DressUpGraphics *gfx, const VoskelSpriteTemplate *tmpl);
DressUpCreatureMargins DressUpCreature_MeasureOpaqueBox(const G2dCharacterData *picture);
u32 DressUpCreature_FindFirstOpaqueColumn(const G2dCharacterData *picture);

// ---------------------------------------------------------------- items, nodes and the stage

struct FashionCase;

struct DressUpItemPool {
  DressUpItem *slots;
  s32 count;
};

struct DressUpItemTemplate {
  DressUpItemPool *pool;
  SoftwareSpriteManager *manager;
  SoftwareSpriteChars *chars;
  SoftwareSpritePalette *palette;
  s32 x, y;
  s32 id;
  u32 paletteSlot;
};

// No kind has the value 2, so a table indexed by kind would need four entries.
enum : s32 { DRESS_UP_NODE_ACCESSORY = 0, DRESS_UP_NODE_BACKDROP = 1, DRESS_UP_NODE_CREATURE = 3 };

// object has no type of its own: kind must be read before it is cast, and the two must be set
// together.
struct DressUpNode {
  void *object;
  s32 kind;
  DressUpNode *next;
  DressUpNode *prev;
};

struct DressUpNodePool {
  DressUpNode *nodes;
  s32 count;
};

struct DressStageTemplate {
  SoftwareSpriteManager *manager;
  SoftwareSpriteChars **charTable;
  SoftwareSpritePalette **paletteTable;
  const u8 *paletteSlots;
  VoskelSpriteManager *creatureSprites;
  BgConfig *bgConfig;
  DressUpItemPool *itemPool;
  DressUpNodePool *nodePool;
  s32 limit;
};

// Repeats each field of the template, so the template may go after DressStage_Init, but the
// tables, pools and managers it points to must outlive the stage.
struct DressStage {
  DressUpNodePool *nodePool;
  // The list heads lie inside the stage and linked nodes can point back at them, so a stage in use
  // must not be copied or moved in memory.
  DressUpNode loose;
  DressUpNode attached;
  s32 count;
  s32 limit;
  SoftwareSpriteManager *manager;
  SoftwareSpriteChars **charTable;
  SoftwareSpritePalette **paletteTable;
  const u8 *paletteSlots;
  VoskelSpriteManager *creatureSprites;
  BgConfig *bgConfig;
  DressUpItemPool *itemPool;
  BgTilemap backdrop;
  u32 backdropId;
  DressUpCreature creature;
};

// Signed, since an edge can lie left of or above the screen.
struct DressUpBox {
  s32 top, bottom, left, right;
};

enum : u32 { FASHION_COUNT_WORDS = DRESS_UP_PICTURES };

// Hands back a pool of its own, whereas DressUpNodePool_Init fills one that the caller provides.
DressUpItemPool *DressUpItemPool_New(s32 count, u32 heapID);
void DressUpItemPool_Free(DressUpItemPool *pool);
DressUpItem *DressUpItem_New(const DressUpItemTemplate *tmpl);
void DressUpItem_GetPosition(const DressUpItem *item, s32 *x, s32 *y);
void DressUpItem_SetPosition(DressUpItem *item, s32 x, s32 y);
void DressUpItem_GetSize(const DressUpItem *item, s32 *width, s32 *height);
void DressUpItem_GetMargins(const DressUpItem *item, s32 *x, s32 *y);
void DressUpItem_SetVisible(DressUpItem *item, u32 visible);
void DressUpItem_SetPriority(DressUpItem *item, s32 priority);
s32 DressUpItem_GetPriority(const DressUpItem *item);
BOOL DressUpItem_IsTouchHeld(const DressUpItem *item);
BOOL DressUpItem_ContainsPoint(const DressUpItem *item, s32 x, s32 y);
BOOL DressUpItem_CheckTouch(const DressUpItem *item, s32 *xOffset, s32 *yOffset, const G2dCharacterData *picture);

void DressUpNodePool_Init(DressUpNodePool *pool, s32 count, u32 heapID);
void DressUpNodePool_Free(DressUpNodePool *pool);
DressUpNode *DressUpNodePool_Take(DressUpNodePool *pool, void *object, s32 kind);
void DressUpNode_InsertAfter(DressUpNode *node, DressUpNode *where);
void DressUpNode_Unlink(DressUpNode *node);
void DressUpList_Clear(DressUpNode *head);
void DressUpList_Move(DressUpNode *head, s32 dx, s32 dy);
void DressUpNode_GetPosition(const DressUpNode *node, s32 *x, s32 *y);
void DressUpNode_SetPosition(DressUpNode *node, s32 x, s32 y);
void DressUpNode_GetSize(const DressUpNode *node, s32 *width, s32 *height);
// An item reports one margin for each axis and the creature four, so an item's x has to serve for
// left and right and its y for top and bottom.
void DressUpNode_GetMargins(const DressUpNode *node, s32 *left, s32 *right, s32 *top, s32 *bottom);
void DressUpNode_SetPriority(DressUpNode *node, s32 priority);
s32 DressUpNode_GetPriority(const DressUpNode *node);
BOOL DressUpNode_ContainsPoint(const DressUpNode *node, s32 x, s32 y);
// Takes the whole picture table, not one picture, because the node's object decides which slot is
// tested; for the creature it is 118.
BOOL DressUpNode_CheckTouch(const DressUpNode *node, s32 *xOffset, s32 *yOffset, G2dCharacterData *const *pictures);
DressUpBox DressUpNode_GetOpaqueBox(const DressUpNode *node);
void DressUpNode_GetCentre(const DressUpNode *node, s32 *x, s32 *y);
void DressUpNode_GetStageCorrection(const DressUpNode *node, s32 *dx, s32 *dy);

void DressStage_Init(DressStage *stage, const DressStageTemplate *tmpl);
void DressStage_CreateCreature(DressStage *stage, Voskel *creature, VoskelSpriteTemplate *tmpl, u32 heapID);
void DressStage_CreateCreatureSymmetric(DressStage *stage, Voskel *creature, VoskelSpriteTemplate *tmpl,
                                        u32 heapID);
void DressStage_CreateCreatureAt(DressStage *stage, Voskel *creature, VoskelSpriteTemplate *tmpl, s32 x, s32 y,
                                 s32 priority, u32 heapID);
void DressStage_Free(DressStage *stage);
BOOL DressStage_AddAccessory(DressStage *stage, s32 id, s32 x, s32 y, s32 priority);
BOOL DressStage_TryAddNode(DressStage *stage, DressUpNode *node, G2dCharacterData *const *pictures);
void DressStage_RemoveNode(DressStage *stage, DressUpNode *node);
void DressStage_AppendAttached(DressStage *stage, DressUpNode *node);
void DressStage_MoveAll(DressStage *stage, s32 dx, s32 dy);
void DressStage_MoveAttached(DressStage *stage, s32 dx, s32 dy);
// Shifts the stage by the difference of the two points: from 192, 56 to 128, 96 is -64 across and
// +40 down.
void DressStage_Relocate(DressStage *stage, s32 fromX, s32 fromY, s32 toX, s32 toY);
void DressStage_UpdatePriorities(DressStage *stage);
void DressStage_AssignPriorities(DressStage *stage, s32 start);
void DressStage_OffsetPriorities(DressStage *stage, s32 delta);
BOOL DressStage_IsTouchHeld(const DressStage *stage);
BOOL DressStage_ContainsPoint(const DressStage *stage, s32 x, s32 y);
DressUpNode *DressStage_FindTouchedNode(DressStage *stage, s32 *xOffset, s32 *yOffset,
                                        G2dCharacterData *const *pictures);
void DressStage_DrawBackdrop(DressStage *stage, u32 backdrop, u32 heapID);
void DressStage_ClearBackdrop(DressStage *stage);
void DressStage_GetCreaturePosition(const DressStage *stage, s32 *x, s32 *y);
s32 DressStage_GetCount(const DressStage *stage);
void DressStage_GetAttachedCorrection(const DressStage *stage, s32 *dx, s32 *dy);
void DressStage_SetColour(DressStage *stage, u16 colour);

// counts is a bare pointer with no length, so the caller must provide FASHION_COUNT_WORDS entries,
// 118, and load them before using the calls below.
void FashionCounts_Load(const FashionCase *fashionCase, s32 *counts);
s32 FashionCounts_GetAccessoryCount(const s32 *counts, u32 id);
s32 FashionCounts_GetBackdropAt(const s32 *counts, u32 position);
// The reverse of FashionCounts_GetBackdropAt: one goes from position to backdrop, the other from
// backdrop to position.
u32 FashionCounts_FindBackdropPosition(const s32 *counts, u32 backdrop);

} // namespace QZ_NS
