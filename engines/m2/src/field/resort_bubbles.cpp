// The avenue street's speech bubbles and scene animations. Bubbles come in
// bursts: after a wait that shrinks as the street fills, two or three of
// the avenue's people say a line in small windows placed so that no two
// overlap; each closes after 60 frames. The scene animations are two 3D
// effects of the expanded-object system that follow the camera.
#include "m2/resort_bubbles.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_mtx.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "m2/field_camera.h"
#include "m2/field_exp_obj.h"
#include "m2/field_msgbg_talkwin.h"
#include "m2/fieldmap.h"
#include "m2/g3d_mgr.h"
#include "m2/heap.h"
#include "m2/msgdata.h"
#include "m2/random.h"
#include "m2/resort_sys.h"
#include "m2/script_msg.h"
#include "m2/strbuf.h"

namespace QZ_NS {

namespace {

enum : u32 {
  BUBBLE_MSG_ARCHIVE = 3,
  STYLE_GREETING = 0,
  PARAM_GREETING = 5,
  PARAM_TEXT1 = 88,
  PARAM_TEXT2 = 89,
  INFO_NAME2 = 1,
  MSG_EVENT_LINE = 29,
  PICK_KINDS = 36,
  PICK_INDEXES = 40,
  // Limits the random search for a slot, so a crowded screen costs at most 30 draws in one update
  // instead of looping until a clear slot turns up.
  SLOT_DRAWS = 30,
  BUBBLE_HEIGHT = 2,
  BURST_WAITING = 0,
  BURST_SHOWING = 1,
  BURST_CLOSING = 2,
  SCENE_SLOT = 0,
  // The two actors share one position and take turns: actor 0 plays the one-shot opening and actor
  // 1 the loop that follows. Each has two animations, which are started and stopped together.
  SCENE_ACTORS = 2,
  SCENE_ANIMS = 2,
  SCENE_RESOURCES = 6,
};

}  // namespace

// The rows serve both modes, while the columns come from sBubbleXs1 in event mode and sBubbleXs0
// otherwise. All three tables are indexed by bubble slot.
QZ_MACHDATA static u8 sBubbleYs[RESORT_BUBBLE_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "resort_field_sBubbleYs", sBubbleYs, "u8")
QZ_MACHDATA static u8 sBubbleXs1[RESORT_BUBBLE_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "resort_field_sBubbleXs1", sBubbleXs1, "u8")
QZ_MACHDATA static u8 sBubbleXs0[RESORT_BUBBLE_SLOTS];
QZ_ASSET(QZ_GAME_CODE, "resort_field_sBubbleXs0", sBubbleXs0, "u8")
QZ_MACHDATA static u32 sBubbleIntervalKinds[RESORT_BUBBLE_KINDS];
QZ_ASSET(QZ_GAME_CODE, "resort_bubbles_sBubbleIntervalKinds", sBubbleIntervalKinds, "u32")
QZ_MACHDATA static u32 sBubbleKinds[RESORT_BUBBLE_KINDS];
QZ_ASSET(QZ_GAME_CODE, "resort_bubbles_sBubbleKinds", sBubbleKinds, "u32")
// The candidates of one pick.
QZ_MACHBSS static u32 sDataKinds[PICK_KINDS];
// Filled in step with sDataKinds, so entry n of both arrays names one candidate. This array is the
// longer one, which makes PICK_KINDS the bound that matters.
QZ_MACHBSS static u16 sDataIndexes[PICK_INDEXES];

QZ_MACHDATA static QJL_G3DSceneRes sSceneResources[SCENE_RESOURCES];
QZ_ASSET(QZ_GAME_CODE, "resort_field_sSceneResources", sSceneResources, "u32*2,u16*2,u32")
QZ_MACHDATA static QJL_G3DSceneAnm sSceneAnimations0[SCENE_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "resort_bubbles_sSceneAnimations0", sSceneAnimations0, "u16*2")
QZ_MACHDATA static QJL_G3DSceneAnm sSceneAnimations1[SCENE_ANIMS];
QZ_ASSET(QZ_GAME_CODE, "resort_bubbles_sSceneAnimations1", sSceneAnimations1, "u16*2")
QZ_MACHDATA static QJL_G3DSceneActor sSceneActors[SCENE_ACTORS] = {{0, 0, 0, sSceneAnimations0, 0},
                                                                   {0, 0, 0, sSceneAnimations1, 0}};
QZ_ASSET(QZ_GAME_CODE, "resort_bubbles_sSceneActors", sSceneActors, "u16*4,ptr,u16*4")
QZ_MACHDATA static QJL_G3DScene sScene = {sSceneResources, 0, sSceneActors, 0};
QZ_ASSET(QZ_GAME_CODE, "resort_bubbles_sScene", sScene, "ptr,u16*4,ptr,u16*4")

QZ_MACHDATA static ResortSceneAnim sSceneAnims[RESORT_SCENE_ANIMS] = {
    {ResortSceneAnim0_Start, ResortSceneAnim0_Update, ResortSceneAnim0_End},
    {ResortSceneAnim1_Start, ResortSceneAnim1_Update, ResortSceneAnim1_End},
};

// ---------------------------------------------------------------- bubbles

ResortBubbles *ResortBubbles_Create(HeapID heap, MsgBGPrinter *printer, ResortDatas *datas, DideDovuviInfo *info,
                                    DideDovuviOccupants *occupants, BOOL enabled) {
  // Update reads state, wait and eventMode without anything here having set them, so the block
  // must come back zeroed. Zero means BURST_WAITING, outside event mode.
  auto *b = (ResortBubbles *)QJL_HeapAlloc(heap, sizeof(ResortBubbles), TRUE);
  b->enabled = enabled ? 1 : 0;
  b->printer = printer;
  b->datas = datas;
  b->info = info;
  b->occupants = occupants;
  b->messages = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, BUBBLE_MSG_ARCHIVE, RESORT_BUBBLE_MSG_FILE, heap);
  for (u32 i = 0; i < RESORT_BUBBLE_SLOTS; i++) ResortBubble_Init(&b->bubbles[i], i, heap);
  // Has to follow the assignment of datas, which it iterates. Without it the interval would stay 0
  // and the first burst would start on the first update.
  ResortBubbles_UpdateInterval(b);
  return b;
}

// Visible windows are deleted through the printer, so the printer must still exist here. Each text
// buffer is freed only after the window made from it is gone.
void ResortBubbles_Free(ResortBubbles *bubbles) {
  if (!bubbles) return;
  for (ResortBubble &bubble : bubbles->bubbles) {
    ResortBubble_Hide(&bubble, bubbles->printer);
    QJL_StrBufFree(bubble.text);
  }
  if (bubbles->messages) QJL_MsgDataFree(bubbles->messages);
  QJL_HeapFree(bubbles);
}

void ResortBubbles_Enable(ResortBubbles *bubbles) {
  if (bubbles) bubbles->enabled = 1;
}
// No function here clears eventMode again. From then on Update no longer checks for a running
// event and works only while active is set, and the bubbles use other columns, delays and styles.
void ResortBubbles_SetEventMode(ResortBubbles *bubbles) {
  if (bubbles) bubbles->eventMode = 1;
}

// Does nothing until SetEventMode has been called. Setting wait to the interval makes the next
// update start a burst at once: with an interval of 180 the test 180 < 180 fails straight away.
void ResortBubbles_SetActive(ResortBubbles *bubbles, BOOL active) {
  if (!bubbles || !bubbles->eventMode) return;
  if (active) {
    bubbles->state = BURST_WAITING;
    bubbles->wait = bubbles->interval;
    bubbles->active = 1;
  } else {
    ResortBubbles_HideAll(bubbles);
    bubbles->active = 0;
  }
}

void ResortBubbles_HideAll(ResortBubbles *bubbles) {
  for (ResortBubble &bubble : bubbles->bubbles) ResortBubble_Hide(&bubble, bubbles->printer);
}

// Counts the filled views of the interval kinds and turns the number into a wait. For example, 3
// people give 360, 12 give 180 and 22 give 60. With nobody the interval is 0, so the wait ends on
// the next update.
void ResortBubbles_UpdateInterval(ResortBubbles *bubbles) {
  u32 people = 0;
  ResortDataIter it = ResortDatas_StartIter(bubbles->datas, sBubbleIntervalKinds, RESORT_BUBBLE_KINDS);
  while (ResortData *view = ResortDatas_NextIter(bubbles->datas, &it, sBubbleIntervalKinds, RESORT_BUBBLE_KINDS))
    if (!ResortData_IsEmpty(view)) people++;
  bubbles->interval = (s16)(people >= 22 ? 60 : people >= 16 ? 120 : people >= 10 ? 180 : people >= 4 ? 240
                            : people >= 1  ? 360
                                           : 0);
}

// Gathers the filled views as pairs of kind and index, draws one pair, then fetches its view from
// datas again. Returns null when nobody can speak, and the caller has to handle that.
ResortData *ResortBubbles_PickData(ResortBubbles *bubbles) {
  u32 count = 0;
  ResortDataIter it = ResortDatas_StartIter(bubbles->datas, sBubbleKinds, RESORT_BUBBLE_KINDS);
  while (ResortData *view = ResortDatas_NextIter(bubbles->datas, &it, sBubbleKinds, RESORT_BUBBLE_KINDS)) {
    if (ResortData_IsEmpty(view)) continue;
    // Kinds naming more views than the work holds keep the first ones.
    if (count >= PICK_KINDS) break;
    sDataKinds[count] = ResortData_GetKind(view);
    sDataIndexes[count] = (u16)ResortData_GetIndex(view);
    count++;
  }
  if (count == 0) return nullptr;
  // A lone candidate needs no draw, so the random sequence moves on only when there are two or
  // more.
  const u32 pick = count == 1 ? 0 : QJL_RandomMTRange(count);
  return ResortDatas_Get(bubbles->datas, sDataKinds[pick], sDataIndexes[pick]);
}

// Both limits are inclusive. In event mode, columns 2 and 18 are 16 apart and still overlap if the
// rows are within 4, while columns 2 and 19 are clear. A slot overlaps itself, so one burst cannot
// choose the same slot twice.
BOOL ResortBubble_Overlaps(u32 p, u32 q, BOOL eventMode) {
  const u8 *xs = eventMode ? sBubbleXs1 : sBubbleXs0;
  const s32 w = eventMode ? 16 : 14;
  const s32 dx = (s32)xs[p] - (s32)xs[q], dy = (s32)sBubbleYs[p] - (s32)sBubbleYs[q];
  return (dx < 0 ? -dx : dx) <= w && (dy < 0 ? -dy : dy) <= 4;
}

// The slot of the burst's next bubble, or RESORT_BUBBLE_SLOTS when 30 draws
// found none clear of the bubbles already shown.
static u32 ChooseSlot(const ResortBubbles *b) {
  for (u32 draw = 0; draw < SLOT_DRAWS; draw++) {
    const u32 slot = QJL_RandomMTRange(RESORT_BUBBLE_SLOTS);
    BOOL clear = TRUE;
    for (u32 i = 0; i < b->shown && i < 3; i++)
      if (ResortBubble_Overlaps(slot, b->positions[i], b->eventMode)) clear = FALSE;
    if (clear) return slot;
  }
  return RESORT_BUBBLE_SLOTS;
}

// Runs one step of the burst: waiting counts up to the interval, showing opens one bubble after
// each delay, and closing leads back to waiting. The loop at the bottom ages the visible bubbles
// in whichever state the burst is, so early ones grow older while later ones are still to come.
void ResortBubbles_Update(ResortBubbles *b, Field *field) {
  if (!b || !b->enabled) return;
  if (!b->eventMode) {
    // An event takes the windows away but leaves state and counters as they are, so the burst goes
    // on from the same point afterwards. A null field skips this check.
    if (field && Field_IsEventRunning(field)) {
      ResortBubbles_HideAll(b);
      return;
    }
  } else if (!b->active) {
    return;
  }
  switch (b->state) {
    case BURST_WAITING:
      // The value before the increment is tested. With an interval of 60, the updates that find
      // wait at 0 to 59 stop here and the one that finds 60 starts the burst.
      if (b->wait++ < b->interval) break;
      ResortBubbles_UpdateInterval(b);
      b->shown = 0;
      // Holds one less than the bubbles wanted, because the showing state compares shown before
      // raising it. With planned at 1, the first bubble compares 0 and goes on, the second
      // compares 1 and ends the burst, so two appear.
      b->planned = (u16)(1 + QJL_RandomMTRange(2));
      b->delayCounter = 0;
      if (!b->eventMode) {
        b->delay = 30;
        // Outside event mode the whole burst shares one style from 0 to 2. Event mode draws a
        // style from 4 to 7 for each bubble as it opens.
        b->style = QJL_RandomMTRange(3);
      } else {
        b->delay = 10;
      }
      b->wait = 0;
      b->state = BURST_SHOWING;
      break;
    case BURST_SHOWING: {
      if (b->delayCounter++ < b->delay) break;
      ResortData *speaker = ResortBubbles_PickData(b);
      // Reset before the speaker is checked, so an empty street keeps the burst in this state and
      // tries again after another full delay.
      b->delayCounter = 0;
      if (!speaker) break;
      const u32 slot = ChooseSlot(b);
      if (slot == RESORT_BUBBLE_SLOTS) {
        b->planned--;
        b->state = BURST_CLOSING;
        return;
      }
      // Stored before shown is raised, so ChooseSlot can test the later bubbles of this burst
      // against this one.
      if (b->shown < 3) b->positions[b->shown] = (u16)slot;
      if (b->eventMode) b->style = 4 + QJL_RandomMTRange(4);
      ResortBubble_Show(&b->bubbles[slot], b->printer, speaker, b->info, b->occupants, b->messages, b->style,
                        b->eventMode);
      if (b->shown++ >= b->planned) b->state = BURST_CLOSING;
      break;
    }
    case BURST_CLOSING: {
      BOOL closed = TRUE;
      for (u32 i = 0; i < b->planned && i < 3; i++)
        if (!ResortBubble_IsDone(&b->bubbles[b->positions[i]])) closed = FALSE;
      if (closed) {
        b->state = BURST_WAITING;
        // In event mode this stops further updates until SetActive is called again, so one
        // activation plays one burst. Outside event mode the flag is not read.
        b->active = 0;
      }
      break;
    }
    default: break;
  }
  for (ResortBubble &bubble : b->bubbles)
    if (bubble.visible) ResortBubble_Update(&bubble, b->printer);
}

// ---------------------------------------------------------------- one bubble

void ResortBubble_Init(ResortBubble *bubble, u32 slot, HeapID heap) {
  bubble->text = QJL_StrBufCreate(RESORT_BUBBLE_CHARS, heap);
  bubble->slot = (u16)slot;
}

// The visible test makes repeated calls harmless. HideAll comes through here on each update while
// an event runs, yet a window is deleted only once.
void ResortBubble_Hide(ResortBubble *bubble, MsgBGPrinter *printer) {
  if (!bubble->visible) return;
  if (printer) MsgBGPrinter_DeleteSubMsgWin(printer, bubble->slot);
  bubble->age = 0;
  bubble->visible = 0;
}

// The style decides where the line comes from: 0 to 2 use the speaker, 4 and 5 the player's own
// person record, 6 the avenue info and 7 a fixed message. Style 0 also selects window frame 0 and
// style 2 frame 2, while the others use frame 1.
void ResortBubble_Show(ResortBubble *bubble, MsgBGPrinter *printer, ResortData *speaker, DideDovuviInfo *info,
                       DideDovuviOccupants *occupants, QJL_MsgData *messages, u32 style, BOOL eventMode) {
  bubble->visible = 1;
  bubble->age = 0;
  QJL_StrBuf *text = bubble->text;
  DideDovuviPerson *player = occupants ? DideDovuviOccupants_GetPlayerPerson(occupants) : nullptr;
  u32 frame = 1;
  switch (style) {
    case 0:
      ResortData_GetParam(speaker, PARAM_GREETING, text);
      frame = 0;
      break;
    case 2:
      ResortData_GetParam(speaker, PARAM_TEXT2, text);
      frame = 2;
      break;
    case 4:
    case 5:
      if (player) joinAveTextHandler(player, style == 4 ? PARAM_TEXT1 : PARAM_TEXT2, text);
      break;
    case 6:
      if (info) DideDovuvi_GetParam(info, INFO_NAME2, text);
      break;
    case 7:
      if (messages) QJL_MsgDataLoadStrbuf(messages, MSG_EVENT_LINE, text);
      break;
    default: ResortData_GetParam(speaker, PARAM_TEXT1, text); break;
  }
  // Without a printer the bubble still counts as visible and ages out, so the burst moves on even
  // though no window opens.
  if (!printer) return;
  u16 width = 0, height = 0;
  // Only the measured width is used. The window height is fixed at BUBBLE_HEIGHT, whatever the
  // text would need.
  CalcMsgWindowDimensions(printer, text, &width, &height);
  const u8 *xs = eventMode ? sBubbleXs1 : sBubbleXs0;
  MsgBGPrinter_AddSubMsgWinStrFrame(printer, text, bubble->slot, xs[bubble->slot], sBubbleYs[bubble->slot], width,
                                    BUBBLE_HEIGHT, frame);
}

void ResortBubble_Update(ResortBubble *bubble, MsgBGPrinter *printer) {
  // The update that opens a bubble also ages it, so that update already counts as the first of its
  // lifetime.
  if (++bubble->age >= (s16)RESORT_BUBBLE_LIFE) ResortBubble_Hide(bubble, printer);
}

BOOL ResortBubble_IsDone(const ResortBubble *bubble) { return bubble->visible == 0; }

// ---------------------------------------------------------------- scene animations

ResortFieldScene *ResortFieldScene_Create(HeapID heap, FieldExpObj *expObj, FieldCamera *camera) {
  auto *scene = (ResortFieldScene *)QJL_HeapAlloc(heap, sizeof(ResortFieldScene), TRUE);
  scene->expObj = expObj;
  scene->camera = camera;
  FieldExpObj_AddScene(expObj, &sScene, SCENE_SLOT);
  return scene;
}

void ResortFieldScene_Free(ResortFieldScene *scene) {
  if (!scene) return;
  FieldExpObj_FreeScene(scene->expObj, SCENE_SLOT);
  QJL_HeapFree(scene);
}

// Calling this for an animation that is already running starts it over. Both animations drive the
// same two actors, so starting one also resets what the other is showing.
void ResortFieldScene_StartAnim(ResortFieldScene *scene, u32 i) {
  if (!scene || i >= RESORT_SCENE_ANIMS) return;
  scene->anims[i] = &sSceneAnims[i];
  scene->anims[i]->start(scene);
}

// A missing scene or an index out of range counts as done, so a caller polling for the end is not
// held up.
BOOL ResortFieldScene_IsAnimDone(ResortFieldScene *scene, u32 i) {
  return !scene || i >= RESORT_SCENE_ANIMS || scene->anims[i] == nullptr;
}

void ResortFieldScene_EndAnim(ResortFieldScene *scene, u32 i) {
  if (!scene || i >= RESORT_SCENE_ANIMS || !scene->anims[i]) return;
  scene->anims[i]->end(scene);
  scene->anims[i] = nullptr;
}

// An update that returns TRUE drops its animation without calling end. Both updates in the table
// return FALSE, so these effects run until EndAnim. With both running, animation 1 is stepped last
// and its placement stands.
void ResortFieldScene_Update(ResortFieldScene *scene) {
  if (!scene) return;
  FieldExpObj_StepAllAnimations(scene->expObj);
  for (u32 i = 0; i < RESORT_SCENE_ANIMS; i++)
    if (scene->anims[i] && scene->anims[i]->update(scene)) scene->anims[i] = nullptr;
}

static void SetRotX(ResortFieldScene *scene, u16 angle) {
  for (u32 a = 0; a < SCENE_ACTORS; a++)
    if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(scene->expObj, SCENE_SLOT, a))
      MTX_RotX33_(&s->rotate, FX_SinIdx(angle), FX_CosIdx(angle));
}

// Puts both animations of one actor back to frame 0 and sets them running. The paused flag must be
// cleared here because ResortSceneAnim0_End leaves them paused.
static void Restart(ResortFieldScene *scene, u32 actor, BOOL looped) {
  for (u32 n = 0; n < SCENE_ANIMS; n++) {
    FieldExpObjAnm *anm = FieldExpObj_SetAnm(scene->expObj, SCENE_SLOT, actor, n, TRUE);
    FieldExpObj_SetAnmFrame(scene->expObj, SCENE_SLOT, actor, n, 0);
    if (!anm) continue;
    FieldExpObjAnm_SetLooped(anm, looped);
    FieldExpObjAnm_SetPaused(anm, FALSE);
  }
}

// A null y keeps the actor's present height, which lets animation 0 follow the camera in x and z
// only.
static void PlaceActor(ResortFieldScene *scene, u32 actor, FX_fx32 x, const FX_fx32 *y, FX_fx32 z) {
  if (QJL_G3DObjStatus *s = FieldExpObj_GetActorMatrixPtr(scene->expObj, SCENE_SLOT, actor)) {
    s->trans.x = x;
    if (y) s->trans.y = *y;
    s->trans.z = z;
  }
}

// Shows the one-shot actor and hides the looping one, whose animations are not restarted until the
// handover. The position, 127 and 500 in whole units of the 12-bit fixed point, lasts only until
// the first update follows the camera.
void ResortSceneAnim0_Start(ResortFieldScene *scene) {
  SetRotX(scene, 0);
  for (u32 a = 0; a < SCENE_ACTORS; a++) PlaceActor(scene, a, 0x7F000, nullptr, 0x1F4000);
  FieldExpObj_SetActorHidden(scene->expObj, SCENE_SLOT, 0, FALSE);
  FieldExpObj_SetActorHidden(scene->expObj, SCENE_SLOT, 1, TRUE);
  Restart(scene, 0, FALSE);
}

// The one-shot part over, the loop takes its place.
static void StepIntoLoop(ResortFieldScene *scene) {
  // Actor 0 being hidden means the handover is already done. Without this test the loop would
  // restart from frame 0 on each update.
  if (FieldExpObj_IsActorHidden(scene->expObj, SCENE_SLOT, 0)) return;
  const FieldExpObjAnm *anm = FieldExpObj_GetAnmInfo(scene->expObj, SCENE_SLOT, 0, 0);
  // The first animation alone decides when the opening is over. If it has no animation object, the
  // opening counts as finished.
  if (anm && !FieldExpObjAnm_IsPlaybackFinished(anm)) return;
  FieldExpObj_SetActorHidden(scene->expObj, SCENE_SLOT, 0, TRUE);
  FieldExpObj_SetActorHidden(scene->expObj, SCENE_SLOT, 1, FALSE);
  Restart(scene, 1, TRUE);
}

static VEC_Vec LookAt(ResortFieldScene *scene) {
  VEC_Vec t{};
  if (scene->camera) FieldCamera_GetTarget(scene->camera, &t);
  return t;
}

// Both actors are moved, the hidden one included, so the loop appears exactly where the opening
// stood. The offsets are 121 in x and 257 in z: a target x of 512 puts the actors at 391.
BOOL ResortSceneAnim0_Update(ResortFieldScene *scene) {
  StepIntoLoop(scene);
  const VEC_Vec t = LookAt(scene);
  for (u32 a = 0; a < SCENE_ACTORS; a++) PlaceActor(scene, a, t.x - 0x79000, nullptr, t.z - 0x101000);
  return FALSE;
}

void ResortSceneAnim0_End(ResortFieldScene *scene) {
  for (u32 a = 0; a < SCENE_ACTORS; a++) {
    FieldExpObj_SetActorHidden(scene->expObj, SCENE_SLOT, a, TRUE);
    for (u32 n = 0; n < SCENE_ANIMS; n++)
      if (FieldExpObjAnm *anm = FieldExpObj_SetAnm(scene->expObj, SCENE_SLOT, a, n, FALSE))
        FieldExpObjAnm_SetPaused(anm, TRUE);
  }
}

// The angle has to be set last, because the shared start turns both actors back to 0.
void ResortSceneAnim1_Start(ResortFieldScene *scene) {
  ResortSceneAnim0_Start(scene);
  SetRotX(scene, RESORT_FIELD_SCENE_ANGLE);
}

// The shared update handles the handover and places the actors first; the second placement then
// replaces its z offset of 257 with 200 and also sets the height to 200 below the target.
BOOL ResortSceneAnim1_Update(ResortFieldScene *scene) {
  ResortSceneAnim0_Update(scene);
  const VEC_Vec t = LookAt(scene);
  const FX_fx32 y = t.y - 0xC8000;
  for (u32 a = 0; a < SCENE_ACTORS; a++) PlaceActor(scene, a, t.x - 0x79000, &y, t.z - 0xC8000);
  return FALSE;
}

void ResortSceneAnim1_End(ResortFieldScene *scene) { ResortSceneAnim0_End(scene); }

}  // namespace QZ_NS
