// The statue gym's standing machinery: its objects and plates, the fog, the
// gym heap for the move curves, the stage the statue shows and the work
// values the zone's scripts read, and the tier buttons.
#include "m2/gym_keslaeka.h"

#include <cstdio>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/field_fog.h"
#include "m2/field_g3d_mapper.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/gimmick_state.h"
#include "m2/height_ex.h"
#include "m2/respawn.h"
#include "m2/services.h"
#include "m2/snd.h"

namespace QZ_NS {

// Sets up and tears down the gym's scene, plates, fog and curve heap, and turns the saved place
// into what is seen and what scripts read. The saved tier and column, plus whether that tier
// counts as cleared, pick a stage number from sStages. That number is both the frame of the
// statue's stage animation and the key to the four stage works. GymKeslaeka_Init must have filled
// the work block before the other entries have anything to act on; they find it through
// GymKeslaeka_GetWork and do nothing without it. The button event marks a tier's button as pressed
// and shows the stage again.
enum : u32 {
  RESOURCES = 21,
  STATUE_ANIMATIONS = 6,
  DRAGON_ANIMATIONS = 3,
  PLATE_ATTRIBUTE = 0x800000,
  FOG_TABLE_BYTES = 32,
  FOG_ALPHA = 30,
  FOG_DEPTH_SHIFT = 7,
  FOG_OFFSET = 32607,
  SE_BUTTON = 2188,
  BUTTON_SHORT_FRAME = 9,
  BUTTON_LONG_FRAME = 29,
  BUTTON_SHORT_FRAMES = 16,
  BUTTON_LONG_FRAMES = 20,
  BUTTONS = 3,
};

constexpr FX_fx32 ONE = 1 << 12;

QZ_MACHDATA static QJL_G3DSceneRes sGymKeslaekaResources[RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_sGymKeslaekaResources", sGymKeslaekaResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sStatueAnimations[STATUE_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_sStatueAnimations", sStatueAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sPlatformAnimations[1];
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_sPlatformAnimations", sPlatformAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sDragonBAnimations[DRAGON_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_sDragonBAnimations", sDragonBAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sDragonCAnimations[DRAGON_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_sDragonCAnimations", sDragonCAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sDragonDAnimations[DRAGON_ANIMATIONS];
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_sDragonDAnimations", sDragonDAnimations, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sGymKeslaekaActors[KESLAEKA_OBJECTS] = {
    {0, 0, 0, sStatueAnimations, 0},  {0, 0, 0, sPlatformAnimations, 0}, {0, 0, 0, sDragonBAnimations, 0},
    {0, 0, 0, sDragonCAnimations, 0}, {0, 0, 0, sDragonDAnimations, 0}};
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_sGymKeslaekaActors", sGymKeslaekaActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sGymKeslaekaSceneSetup = {sGymKeslaekaResources, 0, sGymKeslaekaActors, 0};
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_sGymKeslaekaSceneSetup", sGymKeslaekaSceneSetup, "ptr,u16*4,ptr,u16*4")

QZ_MACHDATA static VEC_Vec sObjectOffsets[KESLAEKA_OBJECTS];
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_sObjectOffsets", sObjectOffsets, "fx32*3")
QZ_MACHDATA static u32 sStages[KESLAEKA_STAGES];
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_sStages", sStages, "u32")
QZ_MACHDATA static GymKeslaekaPlate sPlates[KESLAEKA_PLATES];
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_sPlates", sPlates, "u8*4,s32")
QZ_MACHDATA static u8 sFogTable[FOG_TABLE_BYTES];
QZ_ASSET(QZ_GAME_CODE, "gym_keslaeka_sFogTable", sFogTable, "u8")

namespace {

// The animations each actor's row names: the statue's six, the
// platform's one and three for each dragon.
u32 AnmCount(u32 actor) {
  // Indexed by actor number, so the order has to follow the rows of sGymKeslaekaActors.
  static constexpr u8 kCounts[KESLAEKA_OBJECTS] = {STATUE_ANIMATIONS, 1, DRAGON_ANIMATIONS, DRAGON_ANIMATIONS,
                                                   DRAGON_ANIMATIONS};
  // An actor past the table has no animations, so loops over its count run zero times.
  return actor < KESLAEKA_OBJECTS ? kCounts[actor] : 0;
}

// Null when there is no game system or no game data; GymKeslaeka_Init gives up in that case.
GymKeslaekaSave *Save(GameSystem *gameSystem) {
  GameData *gd = gameSystem ? GSYS_GetGameData(gameSystem) : nullptr;
  return gd ? (GymKeslaekaSave *)GimmickState_GetUserData(GameData_GetGimmickState(gd), KESLAEKA_GIMMICK) : nullptr;
}

// A second call does nothing while the heap exists. The flag is set only after the child heap was
// added, so DeleteGymHeap never deletes a heap that was not made.
void CreateGymHeap(GymKeslaekaWork *w) {
  if (w->heapExists) return;
  // Without room for it the gym stands still: no move starts.
  if (!QJL_HeapAddChild(w->parentHeap, w->heap, KESLAEKA_HEAP_SIZE)) {
    std::fprintf(stderr, "qzport: statue gym: heap %u of 0x%X bytes does not fit heap %u (0x%X free); no move starts\n",
                 w->heap, (unsigned)KESLAEKA_HEAP_SIZE, w->parentHeap, (unsigned)QJL_HeapGetFreeSize(w->parentHeap));
    return;
  }
  w->heapExists = 1;
}

// Clearing the flag lets CreateGymHeap build the heap again later, and lets GymKeslaeka_End run
// after a script has already freed it.
void DeleteGymHeap(GymKeslaekaWork *w) {
  if (!w->heapExists) return;
  QJL_HeapDelete(w->heap);
  w->heapExists = 0;
}

// A saved place past the gym's tiers or columns reads as the fresh gym.
void CheckSave(GymKeslaekaSave *save) {
  if (save->tier < KESLAEKA_TIERS && save->column < KESLAEKA_COLUMNS) return;
  std::fprintf(stderr, "qzport: statue gym: saved place (tier %u, column %u) lies outside the gym; starts fresh\n",
               save->tier, save->column);
  save->tier = 0;
  // Column 2 is the middle of the sideways moves: GymKeslaeka_MoveState leads from it to 0 or 1,
  // and from either of those back to it.
  save->column = 2;
  // The frames belong to the rejected place, so they go with it; 0 passes the range check in
  // GymKeslaeka_InitObjects.
  for (FX_fx32 &f : save->frame) f = 0;
}

void GymKeslaeka_PlacePlates(Field *field) {
  FieldG3DMapper *mapper = Field_GetG3DMapper(field);
  HeightExTable *table = mapper ? FieldG3DMapper_GetHeightEx(mapper) : nullptr;
  if (!table) return;
  for (u32 i = 0; i < KESLAEKA_PLATES; i++) {
    const GymKeslaekaPlate &p = sPlates[i];
    // The row number doubles as the area index, so the plates take areas 0 to KESLAEKA_PLATES - 1
    // of the height table.
    HeightEx_SetArea(i, p.x, p.z, p.width, p.depth, p.height, PLATE_ATTRIBUTE, table);
  }
}

// Puts each object at its offset and binds all its animations, held at the saved frame. The scene
// must already be loaded into the slot and the save checked.
void GymKeslaeka_InitObjects(GymKeslaekaWork *w) {
  for (u32 i = 0; i < KESLAEKA_OBJECTS; i++) {
    FieldExpObj_SetActorHidden(w->set, KESLAEKA_SLOT, i, FALSE);
    if (QJL_G3DObjStatus *status = FieldExpObj_GetActorMatrixPtr(w->set, KESLAEKA_SLOT, i))
      status->trans = sObjectOffsets[i];
    for (u32 a = 0; a < AnmCount(i); a++) {
      FieldExpObjAnm *anm = FieldExpObj_SetAnm(w->set, KESLAEKA_SLOT, i, a, TRUE);
      if (!anm) continue;
      FX_fx32 frame = w->save->frame[i];
      // One saved frame serves all animations of an object, but their lengths may differ, so the
      // check is made for each animation. The last frame itself is allowed. Only the local copy is
      // reset; the save keeps its value.
      if (frame < 0 || frame > FieldExpObjAnm_GetLastFrame(anm)) {
        std::fprintf(stderr, "qzport: statue gym: object %u's saved frame %d lies past its animation %u; starts at 0\n",
                     i, (int)frame, a);
        frame = 0;
      }
      FieldExpObj_SetAnmFrame(w->set, KESLAEKA_SLOT, i, a, frame);
      // GymKeslaeka_Update steps the whole scene on each call, so an animation left unpaused would
      // run away from its saved frame. A move or a button event releases the ones it needs.
      FieldExpObjAnm_SetPaused(anm, TRUE);
      FieldExpObjAnm_SetLooped(anm, FALSE);
    }
  }
}

void GymKeslaeka_SetFog(Field *field) {
  FieldFog *fog = Field_GetFog(field);
  if (!fog) return;
  FieldFog_SetAlphaMode(fog, 0);
  FieldFog_SetAlpha(fog, FOG_ALPHA);
  FieldFog_SetTable(fog, sFogTable);
  FieldFog_SetDepthShift(fog, FOG_DEPTH_SHIFT);
  FieldFog_SetOffset(fog, FOG_OFFSET);
  FieldFog_SetEnabled(fog, TRUE);
  FieldFog_Flush(fog);
}

// The pointer is read without a null test, so the work number must be one that exists.
BOOL WorkIs(EventWork *ev, u32 work, u16 value) { return *EventWork_GetWkPtr(ev, work) == value; }

// Both conditions are needed: the button pressed and the trainer flag set. A pressed button alone
// leaves the tier at its uncleared stage.
BOOL GymKeslaeka_IsTier0Cleared(EventWork *ev) {
  return WorkIs(ev, KESLAEKA_BUTTON_WORK, KESLAEKA_BUTTON_PRESSED) && TrainerFlagGet(ev, 381);
}
// Either trainer flag is enough beside the button: with 383 set and 382 clear the tier still
// counts as cleared.
BOOL GymKeslaeka_IsTier1Cleared(EventWork *ev) {
  return WorkIs(ev, KESLAEKA_BUTTON_WORK + 1, KESLAEKA_BUTTON_PRESSED) &&
         (TrainerFlagGet(ev, 382) || TrainerFlagGet(ev, 383));
}
BOOL GymKeslaeka_IsTier2Cleared(EventWork *ev) {
  return WorkIs(ev, KESLAEKA_BUTTON_WORK + 2, KESLAEKA_BUTTON_PRESSED) &&
         (TrainerFlagGet(ev, 384) || TrainerFlagGet(ev, 385));
}
// The top tier has nothing to clear.
BOOL GymKeslaeka_IsTier3Cleared(EventWork *) { return FALSE; }

// Tier 3 and anything above it fall to the default and are never cleared.
BOOL GymKeslaeka_IsTierCleared(EventWork *ev, u32 tier) {
  switch (tier) {
  case 0: return GymKeslaeka_IsTier0Cleared(ev);
  case 1: return GymKeslaeka_IsTier1Cleared(ev);
  case 2: return GymKeslaeka_IsTier2Cleared(ev);
  default: return GymKeslaeka_IsTier3Cleared(ev);
  }
}

// State of one button press, kept in the event's own work. The gimmick pointer is there to notice
// that the gym has been left while the event waits.
struct ButtonEventWork {
  GymKeslaekaWork *gimmick;
  EventWork *eventWork;
  // Picks the short or long form of the animation and, added to KESLAEKA_BUTTON_WORK, the work
  // that records the press.
  u16 button;
  u32 counter;
};

// Runs in three steps: start the statue's stage animation, let it play for a fixed number of
// calls, then record the press and show the resulting stage. FALSE keeps the event waiting; TRUE
// ends it.
BOOL GymKeslaeka_ButtonEventCallback(GameEvent *event, int *seq, void *data) {
  auto *e = (ButtonEventWork *)data;
  GymKeslaekaWork *w = GymKeslaeka_GetWork(GSYS_GetField(event->system));
  // If the field now has no gym block or a different one, the event ends without touching the old
  // pointers or writing the work.
  if (!w || w != e->gimmick) return TRUE;
  const bool shortForm = e->button == 0;
  switch (*seq) {
  case 0: {
    e->counter = 0;
    QJL_SndSEPlay(SE_BUTTON);
    FieldExpObj_SetAnm(w->set, KESLAEKA_SLOT, KESLAEKA_STATUE, KESLAEKA_ANM_MOVE, FALSE);
    FieldExpObjAnm *anm = FieldExpObj_SetAnm(w->set, KESLAEKA_SLOT, KESLAEKA_STATUE, KESLAEKA_ANM_STAGE, TRUE);
    // Button 0 starts at frame 9, the others at frame 29; in fixed point that is 9 * 4096 = 36864
    // or 29 * 4096 = 118784.
    FieldExpObj_SetAnmFrame(w->set, KESLAEKA_SLOT, KESLAEKA_STATUE, KESLAEKA_ANM_STAGE,
                            (shortForm ? BUTTON_SHORT_FRAME : BUTTON_LONG_FRAME) * ONE);
    if (anm) FieldExpObjAnm_SetPaused(anm, FALSE);
    *seq = 1;
    return FALSE;
  }
  case 1:
    // The count goes up before the test, so button 0 waits through 15 calls and goes on at the
    // 16th; the others go on at the 20th.
    if (++e->counter < (shortForm ? BUTTON_SHORT_FRAMES : BUTTON_LONG_FRAMES)) return FALSE;
    if (FieldExpObjAnm *anm = GymKeslaeka_GetAnm(w, KESLAEKA_STATUE, KESLAEKA_ANM_STAGE))
      FieldExpObjAnm_SetPaused(anm, TRUE);
    *seq = 2;
    return FALSE;
  default:
    // The work has to be written before GymKeslaeka_ShowState, which reads it through the cleared
    // test to choose the stage. A number past the three buttons writes nothing.
    if (e->button < BUTTONS) *EventWork_GetWkPtr(e->eventWork, KESLAEKA_BUTTON_WORK + e->button) = KESLAEKA_BUTTON_PRESSED;
    GymKeslaeka_ShowState(w);
    return TRUE;
  }
}

}  // namespace

// ---------------------------------------------------------------- shared with the moves

GymKeslaekaWork *GymKeslaeka_GetWork(Field *field) {
  // The gimmick number is checked before the block is cast, so a field running another gimmick
  // gives null instead of a block of the wrong type.
  if (!field || !Field_CheckGimmickID(field, KESLAEKA_GIMMICK)) return nullptr;
  return (GymKeslaekaWork *)Field_GetGimmickWorkBlock(field, KESLAEKA_WORK_TAG);
}

// The moves add this same offset to their curve positions, which keeps a rider in line with the
// object placed by GymKeslaeka_InitObjects.
const VEC_Vec *GymKeslaeka_GetObjectOffset(u32 object) {
  return object < KESLAEKA_OBJECTS ? &sObjectOffsets[object] : nullptr;
}

FieldExpObjAnm *GymKeslaeka_GetAnm(GymKeslaekaWork *work, u32 actor, u32 anm) {
  return FieldExpObj_GetAnmInfo(work->set, KESLAEKA_SLOT, actor, anm);
}

u32 GymKeslaeka_GetAnmCount(u32 actor) { return AnmCount(actor); }

u32 GymKeslaeka_GetStage(EventWork *eventWork, u32 tier, u32 column) {
  if (tier >= KESLAEKA_TIERS || column >= KESLAEKA_COLUMNS) return 0;
  // Six entries a tier, two a column, uncleared before cleared. Tier 2, column 1, cleared reads
  // entry 2 * 6 + 1 * 2 + 1 = 15.
  return sStages[tier * 6 + column * 2 + (GymKeslaeka_IsTierCleared(eventWork, tier) ? 1 : 0)];
}

void GymKeslaeka_SetVarsOfStage(u32 stage, EventWork *eventWork) {
  // Bit i: work 0x4000 + i is 1 at the stage.
  static constexpr u8 kStageWorks[9] = {0, 0xF, 0xE, 0x3, 0xC, 0x4, 0x8, 0x2, 0x1};
  const u8 bits = stage < 9 ? kStageWorks[stage] : 0;
  // All four works are written each time, so nothing stays from the stage before. Stage 3 has bits
  // 0x3: the first two works become 1 and the last two 0. A stage past the table clears all four.
  for (u32 i = 0; i < 4; i++) *EventWork_GetWkPtr(eventWork, KESLAEKA_STAGE_WORK + i) = (bits >> i) & 1;
}

// The reverse of GymKeslaeka_StartMoveAnimations: the move animation is released and the stage
// animation bound, with the stage number as its frame. Stage 5 gives 5 * 4096 = 20480. It reads
// the save and the button works, so both must be up to date first.
void GymKeslaeka_ShowState(GymKeslaekaWork *w) {
  FieldExpObj_SetAnm(w->set, KESLAEKA_SLOT, KESLAEKA_STATUE, KESLAEKA_ANM_MOVE, FALSE);
  FieldExpObj_SetAnm(w->set, KESLAEKA_SLOT, KESLAEKA_STATUE, KESLAEKA_ANM_STAGE, TRUE);
  const u32 stage = GymKeslaeka_GetStage(w->eventWork, w->save->tier, w->save->column);
  FieldExpObj_SetAnmFrame(w->set, KESLAEKA_SLOT, KESLAEKA_STATUE, KESLAEKA_ANM_STAGE, (FX_fx32)stage * ONE);
}

// ---------------------------------------------------------------- the gimmick row

void GymKeslaeka_Init(Field *field) {
  GameSystem *gs = Field_GetGameSystem(field);
  GymKeslaekaSave *save = Save(gs);
  auto *w = (GymKeslaekaWork *)Field_AllocGimmickWorkBlock(field, KESLAEKA_WORK_TAG, Field_GetHeapID(field),
                                                           KESLAEKA_WORK_SIZE);
  if (!w || !save) return;
  w->parentHeap = KESLAEKA_PARENT_HEAP;
  w->heap = KESLAEKA_HEAP;
  // A failure here does not stop the setup: the gym is still shown, and the move event refuses to
  // start while heapExists is 0.
  CreateGymHeap(w);
  w->set = Field_GetExpObjSystem(field);
  w->field = field;
  w->eventWork = GameData_GetEventWork(GSYS_GetGameData(gs));
  w->save = save;
  for (u32 i = 0; i < KESLAEKA_OBJECTS; i++) w->objects[i] = {(s32)KESLAEKA_SLOT, (s32)i, w->set};
  CheckSave(save);
  LoadFieldExpandObjData(w->set, &sGymKeslaekaSceneSetup, KESLAEKA_SLOT);
  GymKeslaeka_PlacePlates(field);
  GymKeslaeka_InitObjects(w);
  GymKeslaeka_SetFog(field);
  GymKeslaeka_ShowState(w);
}

void GymKeslaeka_End(Field *field) {
  GymKeslaekaWork *w = GymKeslaeka_GetWork(field);
  if (!w) return;
  FieldExpObj_FreeScene(Field_GetExpObjSystem(field), KESLAEKA_SLOT);
  DeleteGymHeap(w);
  // The block goes last, because the heap's number and flag are read from it.
  Field_DeleteGimmickWorkBlock(field, KESLAEKA_WORK_TAG);
}

void GymKeslaeka_Update(Field *field) {
  if (GymKeslaeka_GetWork(field)) FieldExpObj_StepAllAnimations(Field_GetExpObjSystem(field));
}

// ---------------------------------------------------------------- what the scripts call

void GymKeslaeka_RefreshVars(GameSystem *gameSystem) {
  GymKeslaekaWork *w = GymKeslaeka_GetWork(gameSystem ? GSYS_GetField(gameSystem) : nullptr);
  if (!w) return;
  GymKeslaeka_SetVarsOfStage(GymKeslaeka_GetStage(w->eventWork, w->save->tier, w->save->column), w->eventWork);
}

// Null outside the gym. The move event also calls this to chain an automatic press, so the button
// number can come from there as well as from a script.
GameEvent *GymKeslaeka_CreateButtonEvent(GameSystem *gameSystem, u16 button) {
  GymKeslaekaWork *w = GymKeslaeka_GetWork(gameSystem ? GSYS_GetField(gameSystem) : nullptr);
  if (!w) return nullptr;
  GameEvent *event = GameEvent_Create(gameSystem, nullptr, GymKeslaeka_ButtonEventCallback, sizeof(ButtonEventWork));
  auto *e = (ButtonEventWork *)event->work;
  e->gimmick = w;
  e->eventWork = w->eventWork;
  e->button = button;
  return event;
}

// No move may be under way: its curves live on this heap until the move ends. Until
// GymKeslaeka_CreateHeap is called, new moves end at once.
void GymKeslaeka_FreeHeap(GameSystem *gameSystem) {
  if (GymKeslaekaWork *w = GymKeslaeka_GetWork(gameSystem ? GSYS_GetField(gameSystem) : nullptr)) DeleteGymHeap(w);
}

void GymKeslaeka_CreateHeap(GameSystem *gameSystem) {
  if (GymKeslaekaWork *w = GymKeslaeka_GetWork(gameSystem ? GSYS_GetField(gameSystem) : nullptr)) CreateGymHeap(w);
}

}  // namespace QZ_NS
