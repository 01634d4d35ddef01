// The dressing room's props: the inventory of owned props with a normal and
// a darkened ("taken") material each, the ring's sorted view of it, the
// item lists and the item node that is one drawn prop.
#pragma once
#include "base/qz_types.h"
#include "fx/fx_vec.h"
#include "m2/heap.h"

namespace QZ_NS {

struct BillboardActorScene;
struct BmpWin;
struct ClActor;
struct ClActUnit;
struct MusVoskDrawSys;
struct PrintQueue;
struct QJL_ArcTool;
struct QJL_Font;
struct QJL_G3DCamera;
struct QJL_MsgData;
struct QJL_StrBuf;
struct QJL_TCB;
struct QJL_WordSet;
struct MusicalDressUpParam;
struct MusicalSave;
struct MusItemDrawSys;
struct MusItemDrawWork;
struct MusVoskDrawWork;

enum : u32 {
  DUP_FITTING_ENTRIES = 250,
  DUP_FITTING_NO_PROP = 255,
  DUP_FITTING_GROUP_ALL = 8,  // no category filter
  DUP_FITTING_EQUIP_NONE = 10,
  DUP_FITTING_RING_NODES = 14,
  DUP_FITTING_RING_LIST = 14,
  DUP_FITTING_STAGE_LIST = 128,
  DUP_FITTING_WORN_LIST = 9,
  DUP_FITTING_RETURN_LIST = 4,
  DUP_FITTING_DRAW_MAX = 152,
  DUP_FITTING_HIT_DOTS = 15,
  DUP_FITTING_SLOT = 4681,  // one ring slot: 0x10000 / 14
  DUP_FITTING_RING_RADIUS_X = 72,
  DUP_FITTING_RING_RADIUS_Y = 48,
  DUP_FITTING_MOVE_FRAMES = 10,
  DUP_FITTING_TOUCH_NONE = 0,
  DUP_FITTING_TOUCH_RING = 1,
  DUP_FITTING_TOUCH_HOLD = 2,
  DUP_FITTING_ZONE_CREATURE = 0,
  DUP_FITTING_ZONE_RING = 1,
  DUP_FITTING_ZONE_STAGE = 2,
  DUP_FITTING_SE_SPIN = 1572,
  DUP_FITTING_SE_PULL = 1573,
  DUP_FITTING_SE_RETURN = 1574,
  DUP_FITTING_ORIGIN_NONE = 0,
  DUP_FITTING_ORIGIN_RING = 1,
  DUP_FITTING_ORIGIN_STAGE = 2,
  DUP_FITTING_ORIGIN_BODY = 3,
  DUP_FITTING_SAVED_EQUIPS = 8,
  DUP_FITTING_SE_SNAP = 1575,
  DUP_FITTING_SE_CATEGORY = 1576,
  DUP_FITTING_SE_PICK = 1571,
  DUP_FITTING_SE_FINISH = 1570,
  DUP_FITTING_SE_TAKEN = 1367,
  DUP_FITTING_SE_TURN = 1577,
  DUP_FITTING_TURN_LIMIT = 2730,  // a worn prop's angle either way
  DUP_FITTING_STATE_TUTORIAL = 0,
  DUP_FITTING_STATE_DRESSING = 1,
  DUP_FITTING_STATE_SLIDE_OUT = 2,
  DUP_FITTING_STATE_CONFIRM = 3,
  DUP_FITTING_STATE_WAIT_TIMING = 4,
  DUP_FITTING_STATE_WAIT_SOUND = 5,
  DUP_FITTING_STATE_SLIDE_BACK = 6,
  DUP_FITTING_STATE_ENTRY = 7,
  DUP_FITTING_STATE_FADE_IN = 8,
  DUP_FITTING_STATE_FADE_OUT = 9,
  DUP_FITTING_STATE_FINISH = 10,
  DUP_FITTING_SPARKLES = 8,
  DUP_FITTING_TIMING_DRESSED = 69,
};

struct DupFittingEntry {
  u16 prop;  // DUP_FITTING_NO_PROP when unused
  u32 normalMaterial;
  u32 takenMaterial;
  u32 taken;  // a copy is off the ring
  u32 isNew;
};

struct DupFittingItemNode {
  DupFittingEntry *entry;
  DupFittingEntry *nextEntry;  // what the ring swaps in at the next V-blank
  MusItemDrawWork *draw;
  s32 x, y;  // dots; the target of a move
  s32 scale;  // 4096 full size
  u16 frames;  // of a move or a return, 0 still
  s32 equipPos;
  s32 originX, originY;
  s32 baseScale;
  DupFittingItemNode *next;
};

struct DupFittingItemList {
  u16 heapId;
  u16 count;
  u16 capacity;
  DupFittingItemNode *head;
  DupFittingItemNode *tail;
};

// The dressing room's record: the part the props' rules keep.
struct DupFitting {
  u16 heapId;
  MusicalDressUpParam *param;
  BillboardActorScene *scene;
  MusItemDrawSys *itemDraw;
  MusVoskDrawWork *vosk;  // the creature, for its equip positions
  u32 state;
  u16 filterGroup;
  u16 count;
  DupFittingEntry entries[DUP_FITTING_ENTRIES];
  DupFittingEntry *sorted[DUP_FITTING_ENTRIES];
  DupFittingItemList *ringList;
  DupFittingItemList *stageList;
  DupFittingItemList *wornList;
  DupFittingItemList *returnList;
  // The touch.
  u32 touchPressed;  // a new touch this frame
  u32 touchHeld;
  s32 touchX, touchY;
  s32 prevX, prevY;
  u32 dragging;
  u16 prevAngle;      // of the touch about the prop turned in the confirmation
  s32 turnSoundAccum;
  DupFittingItemNode *heldNode;  // the touched ring node, or the held prop
  u32 touchMode;                 // DUP_FITTING_TOUCH_*
  u32 hoveredPos;                // DUP_FITTING_EQUIP_NONE when none
  u32 originKind;                // DUP_FITTING_ORIGIN_*
  s32 originX, originY;
  // The ring and its motion.
  u16 ringRotation;
  s16 spinSpeed;
  u16 dragAccum;
  s32 ringOffset;  // 0 to count x DUP_FITTING_SLOT - 1
  s16 tilt;
  s16 tiltSpeed;
  u32 autoTurn;
  s32 turned;
  s32 turnTarget;
  u16 spinSoundCooldown;
  u8 blinkCounter;  // 0-89; new markers show below 45
  u16 newMarkers[DUP_FITTING_RING_NODES];  // billboard actors
  // The screen.
  QJL_TCB *vblankTask;
  s32 slide;  // of the finish transition, 0-192
  MusItemDrawWork *shadow;
  u16 shadowProp;
  u16 shadowMaterial;
  u16 newMarkerMaterial;
  u32 tutorial;
  u32 firstVisit;
  u32 tutorialFrame;
  u32 tutorialStep;  // 1-based
  u32 tutorialSlots;
  QJL_ArcTool *arc;
  ClActUnit *cellUnit;
  ClActor *buttons[2];
  ClActor *hand;
  s32 res[3][3];  // palette, characters, cells with animations of each sprite set
  MusVoskDrawSys *voskDraw;
  QJL_G3DCamera *camera;
  ClActor *sparkles[DUP_FITTING_SPARKLES];
  ClActor *finishEffect;
  ClActor *touchEffect;
  u16 sparkleCount[DUP_FITTING_SPARKLES];
  u32 finishFrames;
  u32 scrollFrames;
  s32 panelSlide;  // 0-128
  u32 finishing;
  u32 printing;
  u32 windowOpen;
  u16 shownProp;  // DUP_FITTING_NO_PROP: the creature's name is shown
  QJL_MsgData *messages;
  QJL_MsgData *propNames;
  QJL_MsgData *categoryNames;
  QJL_Font *font;
  PrintQueue *printQueue;
  BmpWin *window;
  QJL_WordSet *words;
};

void *DupFitting_Create(MusicalDressUpParam *param, HeapID heap);
// 2 once the screen has faded out and the music with it, else 0.
u32 DupFitting_Main(void *fitting);
void DupFitting_Free(void *fitting);

DupFittingItemList *DupFittingItemList_Create(HeapID heap, u16 capacity);
void DupFittingItemList_Free(DupFittingItemList *list);
void DupFittingItemList_AddTail(DupFittingItemList *list, DupFittingItemNode *node);
void DupFittingItemList_AddHead(DupFittingItemList *list, DupFittingItemNode *node);
void DupFittingItemList_Remove(DupFittingItemList *list, DupFittingItemNode *node);
DupFittingItemNode *DupFittingItemList_GetHead(const DupFittingItemList *list);
u16 DupFittingItemList_GetCount(const DupFittingItemList *list);
BOOL DupFittingItemList_IsFull(const DupFittingItemList *list);

DupFittingItemNode *DupFittingItemNode_Create(HeapID heap, MusItemDrawSys *itemDraw, DupFittingEntry *entry,
                                              const VEC_Vec *pos);
void DupFittingItemNode_Delete(DupFittingItemNode *node, MusItemDrawSys *itemDraw);
void DupFittingItemNode_ChangeEntry(DupFittingItemNode *node, MusItemDrawSys *itemDraw, DupFittingEntry *entry);
DupFittingItemNode *DupFittingItemNode_GetNext(const DupFittingItemNode *node);
DupFittingEntry *DupFittingItemNode_GetEntry(const DupFittingItemNode *node);
void DupFittingItemNode_SetNextEntry(DupFittingItemNode *node, DupFittingEntry *entry);
DupFittingEntry *DupFittingItemNode_GetNextEntry(const DupFittingItemNode *node);
MusItemDrawWork *DupFittingItemNode_GetDraw(const DupFittingItemNode *node);
void DupFittingItemNode_SetPos(DupFittingItemNode *node, s32 x, s32 y);
void DupFittingItemNode_GetPos(const DupFittingItemNode *node, s32 *x, s32 *y);
void DupFittingItemNode_SetOrigin(DupFittingItemNode *node, s32 x, s32 y);
void DupFittingItemNode_GetOrigin(const DupFittingItemNode *node, s32 *x, s32 *y);
void DupFittingItemNode_SetBaseScale(DupFittingItemNode *node, s32 scale);
s32 DupFittingItemNode_GetBaseScale(const DupFittingItemNode *node);
void DupFittingItemNode_SetScale(DupFittingItemNode *node, s32 scale);
s32 DupFittingItemNode_GetScale(const DupFittingItemNode *node);
void DupFittingItemNode_SetFrames(DupFittingItemNode *node, u16 frames);
u16 DupFittingItemNode_GetFrames(const DupFittingItemNode *node);
void DupFittingItemNode_SetEquipPos(DupFittingItemNode *node, s32 position);
s32 DupFittingItemNode_GetEquipPos(const DupFittingItemNode *node);
BOOL DupFittingItemNode_IsAtPoint(const DupFittingItemNode *node, s32 x, s32 y);
u32 DupFittingItemNode_GetDistanceSq(const DupFittingItemNode *node, s32 x, s32 y);

// The owned props of the save with their two materials, the drawing system
// on the record's scene and the ring order for no filter from slot 0.
void DupFitting_InitInventory(DupFitting *work, MusicalSave *save);
u32 DupFitting_GetSortKey(const DupFitting *work, const DupFittingEntry *entry, u32 group);
void DupFitting_SortEntries(DupFitting *work, u32 group, u32 start);

// The ring: its nodes on the ellipse with their entries, depths, scales
// and new markers; the automatic turn, coasting and the tilt's swing.
void DupFitting_UpdateCarousel(DupFitting *work, u16 rotation, s32 delta, s32 radiusX, s32 radiusY);
u32 DupFitting_GetRingIndex(const DupFitting *work, s32 position);
void DupFitting_StartAutoTurn(DupFitting *work);
void DupFitting_UpdateAutoTurn(DupFitting *work);
void DupFitting_Coast(DupFitting *work);
void DupFitting_SettleTilt(DupFitting *work);
// Which part of the touch screen a point is on (DUP_FITTING_ZONE_*).
u32 DupFitting_GetZone(s32 x, s32 y);
// A random place for a loose prop, clear of the ring.
void DupFitting_GetStagePlace(s32 *x, s32 *y);
// Returning, loose and worn props moving toward their targets.
void DupFitting_UpdateMoves(DupFitting *work);

// The dressing rules on the lists: a copy pulled off the ring, a prop
// returned to it, worn at a position (swapping out the one of its group),
// raised on the stage; the depths that follow; the ring's materials by
// what is taken; the saved outfit laid on the stage.
DupFittingItemNode *DupFitting_PullOffRing(DupFitting *work, s32 x, s32 y);
void DupFitting_ReturnToRing(DupFitting *work, DupFittingItemNode *node, s32 x, s32 y);
void DupFitting_WearProp(DupFitting *work, DupFittingItemNode *node, u32 position);
void DupFitting_RaiseProp(DupFitting *work, DupFittingItemNode *node);
void DupFitting_LayerWorn(DupFitting *work);
void DupFitting_LayerStage(DupFitting *work, s32 top);
void DupFitting_RefreshRingMaterials(DupFitting *work);
void DupFitting_LaySavedOutfit(DupFitting *work, const u8 *equips);
// The held prop follows the touch, snapping to the nearest equip position
// it may be worn at; `picked` on the frame it was picked up.
void DupFitting_HoldProp(DupFitting *work, s32 x, s32 y, BOOL picked);
// A held prop let go on the creature away from every position, by where it
// came from.
void DupFitting_ReleaseOnCreature(DupFitting *work, DupFittingItemNode *node);
// One dressing frame of the touch: the ring dragged or coasting, props
// pulled off, picked up, held and let go, a filter chosen, the finish
// button.
void DupFitting_UpdateDressing(DupFitting *work);
// The same on a given touch (the tutorial's simulated one).
void DupFitting_ApplyTouch(DupFitting *work, BOOL held, BOOL pressed, s32 x, s32 y);
// The confirmation: a worn prop under the finger turns with it, within
// DUP_FITTING_TURN_LIMIT of its position's marker angle.
void DupFitting_UpdateConfirmTurn(DupFitting *work);
// The worn props, most recently worn first, into the save's outfit and
// the participant record.
void DupFitting_SaveOutfit(DupFitting *work, MusicalSave *save);
// A touch on an equip position filters the ring by its group (again: no
// filter); false when no position is near.
BOOL DupFitting_ChooseCategory(DupFitting *work, s32 x, s32 y);

} // namespace QZ_NS
