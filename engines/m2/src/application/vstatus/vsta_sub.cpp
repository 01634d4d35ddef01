// The status screen's creature panel on the lower screen: the creature's
// sprite seen from the front or the back, its texts and marks, and what the
// stylus does to it: a tap turns it, rubbing swings or hops it, circles
// make it rise and wobble. Touching a marking toggles it in the record.
#include "m2/vsta_sub.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx.h"
#include "fx/fx_trig.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/friendship.h"
#include "m2/g2d_io.h"
#include "m2/g3d_camera.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/mcss.h"
#include "m2/services.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/wordset.h"

namespace QZ_NS {

namespace {
// The views' vectors, as the ROM holds them.
struct SubViews {
  // Where the front sprite stands at rest; SwingStep moves x away from it and back.
  VEC_Vec basePos;
  VEC_Vec scaleOffset;
  // The default shadow of the front view. CreateSprites may change a copy for the species, and
  // TurnBack starts from it.
  VEC_Vec frontShadowScale;
  VEC_Vec backShadowScale;
  // Added to the hop in VStaSub_SetBounce, so it is the shadow's offset when the creature is on
  // the ground.
  VEC_Vec shadowBase;
  VEC_Vec frontEye;
  // A shadow scale like the ones above, not a position: VStaSub_Draw passes it on when the front
  // is showing.
  VEC_Vec frontShadow;
  VEC_Vec backEye;
  VEC_Vec backShadow;
  // The three pairs hold the first and second frame of the turn to the back, picked by turnCounter
  // - 1.
  FX_fx32 turnShadowX[2];
  FX_fx32 turnShadowY[2];
  FX_fx32 turnEyeX[2];
  // Its x is replaced on each frame of the turn to the front; y and z are used as they are.
  VEC_Vec turnFrontEye;
  VEC_Vec turnFrontShadow;
};
} // namespace

// The sprite (0) and the area around it (1), then the end row.
QZ_MACHDATA static u8 sSpriteRects[12] = {};
QZ_ASSET(QZ_GAME_CODE, "vsta_sub_sSpriteRects", sSpriteRects, "u8")
QZ_MACHDATA static u8 sMarkRects[28] = {};
// Four bytes to a rectangle: six markings and the end row make 28.
QZ_ASSET(QZ_GAME_CODE, "vsta_sub_sMarkRects", sMarkRects, "u8")
QZ_MACHDATA static u8 sMarkX[VSTA_SUB_MARKS] = {};
QZ_ASSET(QZ_GAME_CODE, "vsta_sub_sMarkX", sMarkX, "u8")
QZ_MACHDATA static u8 sMarkSeq[VSTA_SUB_MARKS] = {};
QZ_ASSET(QZ_GAME_CODE, "vsta_sub_sMarkSeq", sMarkSeq, "u8")
QZ_MACHDATA static SubViews sViews = {};
// The struct is filled as a plain run of s32 values, so its fields must stay 32 bits wide and in
// this order.
QZ_ASSET(QZ_GAME_CODE, "vsta_sub_sViews", sViews, "s32")

namespace {

enum : s32 { FX_UNIT = 4096 };

// The P_ values choose a field of the creature's record, and the R_ values are places in w->res.
enum : u32 {
  P_ITEM = 6,
  P_MARKS = 11,
  P_EGG = 76,
  P_SEX = 110,
  P_SPECIES = 5,
  P_FORM = 111,
  P_NICKNAME = 115,
  P_BALL = 152,
  P_LEVEL = 158,
  P_SHOW_SEX = 173,
  PERSONAL_NO_HOP = 16,
  LAYER_TEXT = 1,
  LAYER_PANEL = 2,
  PANEL_SCREEN = 64,
  WINDOW_PALETTE = 14,
  WORDS = 8,
  WORD_LENGTH = 32,
  COLOUR_TEXT = 1088,
  COLOUR_MALE = 5312,
  COLOUR_FEMALE = 3200,
  // The gesture limits: MOVE is in pixels, STROKE_GAP and GRACE are in frames, and the others are
  // numbers of strokes.
  MOVE = 16,
  STROKE_GAP = 20,
  SWING_STROKES = 10,
  HOP_STROKES = 10,
  SPIN_STROKES = 20,
  GOING_ON = 9,
  GRACE = 24,
  // A full turn is 0x10000, so this is 300 degrees.
  SHADOW_ROT = 0xD555,
  SHADOW_ALPHA = 2,
  MARKINGS = 6,
  // These two follow the six markings in markActors. SetMarkings stops before them, and
  // VStaSub_Draw shows or hides them.
  MARK_RARE = 6,
  MARK_CURED = 7,
  MARK_Y = 127,
  ACTOR_PRIORITY = 10,
  BG_PRIORITY = 1,
  R_PLTT_BALL = 1,
  R_PLTT_MARK = 2,
  R_PLTT_INFECT = 9,
  R_PLTT_STATUS = 10,
  R_CHR_BALL = 14,
  R_CHR_MARK = 15,
  R_CHR_INFECT = 22,
  R_CHR_STATUS = 23,
  R_CEL_BALL = 27,
  R_CEL_MARK = 28,
  R_CEL_INFECT = 34,
  R_CEL_STATUS = 35,
};

HeapID Heap(const VStatusWork *w) { return (HeapID)w->heapId; }

// Eight-bit difference, wrapped.
s32 Diff(u8 now, u8 last) { return (s8)(u8)(now - last); }

void ResetTracker(VStaGestureTracker *t, u8 x, u8 y) {
  t->strokes = 0, t->frames = 0, t->direction = 0;
  t->lastX = x, t->lastY = y;
}

// The point becomes the new anchor, so the next stroke is measured from where this one was
// counted.
void Stroke(VStaGestureTracker *t, u32 direction, u8 x, u8 y) {
  t->strokes++;
  t->direction = direction;
  t->frames = 0;
  t->lastX = x, t->lastY = y;
}

void ResetAll(VStaSubWork *s, u8 x, u8 y) {
  ResetTracker(&s->swingTracker, x, y);
  ResetTracker(&s->hopTracker, x, y);
  ResetTracker(&s->circleTracker, x, y);
}

// Keeps the lengths of the latest laps in a ring, the oldest being overwritten. SpinStep takes
// their average as the speed of the circling.
void CountLap(VStaSubWork *s) {
  s->laps[s->lapIndex] = s->framesSinceLap;
  s->framesSinceLap = 0;
  s->lapIndex = (u8)((s->lapIndex + 1) % VSTA_SUB_LAPS);
}

void Show(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}

// Gives null when a resource or the actor unit is missing; the callers keep the null and test it
// before use.
ClActor *MakeActor(VStatusWork *w, u32 chars, u32 pltt, u32 cells, s16 x, s16 y, u16 seq) {
  const s32 c = w->res[chars], p = w->res[pltt], a = w->res[cells];
  if (!w->actorUnit || c < 0 || p < 0 || a < 0) return nullptr;
  const ClActorSetup setup = {x, y, seq, ACTOR_PRIORITY, BG_PRIORITY};
  ClActor *actor = ClActor_Create(w->actorUnit, (u16)c, (u16)p, (u16)a, &setup, 0, Heap(w));
  if (actor) ClActor_SetAutoAnim(actor, TRUE);
  return actor;
}

void SetMarkings(VStaSubWork *s, u32 marks) {
  // A marking has two sequences, off and on: marking 2 uses 4 or 5. With marks 5, markings 0 and 2
  // are on and marking 1 shows sequence 2.
  for (u32 n = 0; n < MARKINGS; n++)
    if (s->markActors[n]) ClActor_SetSequence(s->markActors[n], (u16)(2 * n + (marks >> n & 1)));
}

void SetEye(VStatusWork *w, const VEC_Vec &eye) {
  if (w->camera) QJL_G3DCameraSetLookatPos(w->camera, &eye);
}

void SetPositionOffsets(VStaSubWork *s) {
  const VEC_Vec zero = {0, 0, 0};
  for (MCSS *m : {s->frontSprite, s->backSprite})
    if (m) MCSS_SetPositionOffset(m, &zero);
}

// The species whose picture sits differently in the panel.
struct SpeciesFit {
  u16 species;
  s32 scaleX, scaleY, shadowY;  // -1 keeps the default
};
// A species not listed keeps the default views. The first row, for species 5, changes the y scale
// and the shadow's y and leaves the x scale alone.
const SpeciesFit kFits[] = {
    {5, -1, 0xF4CD, 0x299A},    {37, -1, 0xFB33, -1},       {86, 0x10666, 0x10666, -1},
    {155, 0xFE66, 0xFB33, -1},  {179, 0x10333, 0x10333, -1}, {225, 0xFCCD, 0xFCCD, -1},
    {248, 0xFCCD, 0xFCCD, -1},  {310, 0xF800, 0xF800, -1},  {311, 0xFB33, 0xFB33, -1},
    {391, 0xFB33, 0xF99A, -1},
};

// Makes the front and the back sprite together, so a turn only has to swap which one is shown. The
// pointers are overwritten, so earlier sprites have to be removed by VStaSub_Clear first.
void CreateSprites(VStatusWork *w, VStaSubWork *s, PartyVsk *c) {
  // Copies, so the fit for one species does not carry over to the next.
  VEC_Vec scale = sViews.scaleOffset, shadow = sViews.frontShadowScale;
  const u32 species = VoskParty_GetParam(c, P_SPECIES, nullptr);
  for (const SpeciesFit &f : kFits)
    if (f.species == species) {
      if (f.scaleX >= 0) scale.x = f.scaleX;
      if (f.scaleY >= 0) scale.y = f.scaleY;
      if (f.shadowY >= 0) shadow.y = f.shadowY;
    }
  if (!w->mcssSys) return;
  MCSS **sprites[2] = {&s->frontSprite, &s->backSprite};
  for (u32 facing = 0; facing < 2; facing++) {
    MCSS *m = MCSSSys_AddPartyVsk(w->mcssSys, c, facing, 216 * FX_UNIT, 72 * FX_UNIT, 0);
    *sprites[facing] = m;
    if (!m) continue;
    MCSS_SetShadowAlpha(m, SHADOW_ALPHA);
    MCSS_SetShadowRotX(m, SHADOW_ROT);
    // The species' shadow fit applies to the front alone; the back has one scale for everyone.
    MCSS_SetShadowScale(m, facing ? &sViews.backShadowScale : &shadow);
    MCSS_SetLoopAnimation(m);
    MCSS_SetScaleOffset(m, &scale);
  }
  VStaSub_SetBounce(w, s, 0);
  const BOOL front = s->frontShown != 0;
  if (s->frontSprite) front ? MCSS_Show(s->frontSprite) : MCSS_Hide(s->frontSprite);
  if (s->backSprite) front ? MCSS_Hide(s->backSprite) : MCSS_Show(s->backSprite);
}

// Puts the ball's palette and picture into the resources the actor already uses, so no new actor
// is needed. A file that cannot be had leaves the earlier data in place, and the actor is still
// shown.
void ShowBall(VStatusWork *w, VStaSubWork *s, u32 ball) {
  if (QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), Heap(w))) {
    const u32 members = QJL_ArcToolGetDataMax(ui);
    const u32 pf = AppMenuCommon_GetBallPaletteFile(ball), cf = AppMenuCommon_GetBallCharFile(ball);
    if (pf < members && w->res[R_PLTT_BALL] >= 0) {
      G2dPaletteData *pd = nullptr;
      if (void *f = QJL_G2DIOReadVCLRArc(ui, pf, &pd, Heap(w))) {
        if (pd) ClActSys_ReplacePlttData((u32)w->res[R_PLTT_BALL], pd, 1);
        QJL_HeapFree(f);
      }
    }
    if (cf < members && w->res[R_CHR_BALL] >= 0) {
      G2dCharacterData *cd = nullptr;
      if (void *f = QJL_G2DIOReadOBJVCGRArc(ui, cf, FALSE, &cd, Heap(w))) {
        if (cd) ClActSys_ReplaceCharData((u32)w->res[R_CHR_BALL], cd);
        QJL_HeapFree(f);
      }
    }
    QJL_ArcToolFree(ui);
  }
  Show(s->ballActor, TRUE);
}

// Turns to the back over three frames.
void TurnBack(VStatusWork *w, VStaSubWork *s) {
  s->turnCounter++;
  if (s->turnCounter <= 2) {
    // The counter is 1 or 2 here, which gives index 0 or 1; the third frame drops through to the
    // swap below.
    const u32 i = s->turnCounter - 1u;
    VEC_Vec shadow = sViews.frontShadowScale, eye = sViews.frontEye;
    shadow.x = sViews.turnShadowX[i], shadow.y = sViews.turnShadowY[i];
    eye.x = sViews.turnEyeX[i];
    if (s->frontSprite) MCSS_SetShadowScale(s->frontSprite, &shadow);
    SetEye(w, eye);
    return;
  }
  if (s->frontSprite) MCSS_Hide(s->frontSprite);
  if (s->backSprite) MCSS_Show(s->backSprite), MCSS_SetShadowScale(s->backSprite, &sViews.backShadow);
  SetEye(w, sViews.backEye);
  s->frontShown = 0;
  s->viewState = VSTA_SUB_BACK_IDLE;
  // Without this a release would at once count as a tap on the back view and turn the creature
  // round again.
  s->tracking = 0;
}

// Turns to the front over ten frames with a hop.
void TurnFront(VStatusWork *w, VStaSubWork *s) {
  s->turnCounter++;
  // The sprites change places on frame 6, just after the hop's highest point on frame 5.
  if (s->turnCounter > 5 && !s->frontShown) {
    if (s->frontSprite) MCSS_Show(s->frontSprite);
    if (s->backSprite) MCSS_Hide(s->backSprite);
    s->frontShown = 1;
  }
  if (s->turnCounter < 10) {
    VEC_Vec eye = sViews.turnFrontEye;
    // The eye moves in steps of 10240, 2.5 units: x is -63.5 on frame 1 and -43.5 on frame 9.
    eye.x = (s32)s->turnCounter * 0x19000 / 10 - 0x42000;
    SetEye(w, eye);
    if (s->frontSprite) MCSS_SetShadowScale(s->frontSprite, &sViews.turnFrontShadow);
    // Half a sine wave over ten frames: frame 5 is a quarter turn, so the height is 4096 * 32, or
    // 32 units.
    VStaSub_SetBounce(w, s, s->noHop ? 0 : FX_SinIdx((s32)s->turnCounter * 0x8000 / 10) * 32);
  } else {
    VStaSub_SetBounce(w, s, 0);
    s->viewState = VSTA_SUB_FRONT_IDLE;
  }
  SetPositionOffsets(s);
}

// Tells a tap from a rub. On the front view a press starts the tracking, and letting go turns the
// creature only if no reaction began. On the back view there are no gestures, so letting go after
// a press is enough.
void HandleTouch(VStatusWork *w, VStaSubWork *s) {
  if (w->isEgg) return;
  u32 x = 0, y = 0, px, py;
  const BOOL held = QJL_HIDGetTouchHeldPoint(&x, &y);
  const BOOL pressed = QJL_HIDGetTouchPressedPoint(&px, &py);
  const int hit = held ? QJL_HIDGetTouchRectAt(sSpriteRects, x, y) : -1;
  // A press has to land on the sprite itself, but a stroke already begun may go on into the area
  // around it.
  const bool on = held && (hit == 0 || (hit == 1 && !pressed));
  const u8 bx = (u8)x, by = (u8)y;
  if (s->viewState == VSTA_SUB_FRONT_IDLE) {
    if (on) {
      if (pressed) {
        s->tracking = 1;
        s->reactionStarted = 0;
        ResetAll(s, bx, by);
        std::memset(s->laps, 0, sizeof s->laps);
        s->framesSinceLap = 0, s->lapIndex = 0, s->circleSense = 0;
      } else if (s->tracking) {
        VStaSub_TrackGestures(s, bx, by);
      }
      return;
    }
    // Ends the touch when the stylus is lifted or leaves both areas. A reaction still running from
    // an earlier touch also prevents the turn.
    if (s->tracking && !s->reactionStarted && s->reactionState == VSTA_SUB_REACT_NONE) {
      s->viewState = VSTA_SUB_TURNING_BACK;
      s->turnCounter = 0;
    }
    // Clearing the strokes here lets UpdateAnim see that the rubbing has stopped and begin the
    // grace count.
    ResetAll(s, bx, by);
    s->tracking = 0;
    return;
  }
  if (s->viewState == VSTA_SUB_BACK_IDLE) {
    if (on && pressed) {
      s->tracking = 1;
    } else if (!on && s->tracking) {
      s->tracking = 0;
      s->viewState = VSTA_SUB_TURNING_FRONT;
      s->turnCounter = 0;
    }
  }
}

void HandleMarkings(VStatusWork *w, VStaSubWork *s) {
  if (w->param->mode == VSTATUS_MODE_READONLY) return;
  const int n = QJL_HIDGetTouchPressedRect(sMarkRects);
  if (n < 0 || n >= (int)MARKINGS) return;
  // Opens the record for reading and writing; the matching call below closes it, whether or not a
  // record was found.
  VStatus_SetDecrypted(w, TRUE);
  if (BoxVsk *c = VStatus_GetBoxVsk(w)) {
    // Flips one bit: marks 5 and marking 1 give 7, and touching it again gives 5.
    const u32 marks = QVL_VskGetParam(c, P_MARKS, nullptr) ^ (1u << n);
    QVL_VskSetParam(c, P_MARKS, &marks);
    // When the record has a party form as well, both have to hold the same marks.
    if (PartyVsk *p = w->boxAsParty) VoskParty_SetParam(p, P_MARKS, &marks);
    SetMarkings(s, marks);
  }
  VStatus_SetDecrypted(w, FALSE);
}

// One unit of height for each full 64 of friendship: 255 is cut to 192, and 192 * 64 = 12288 is 3
// units.
FX_fx32 FriendshipLift(const VStatusWork *w) { return (FX_fx32)(w->friendship & ~63u) * 64; }

// One swing step; true when the whole cycle is done.
bool SwingStep(VStatusWork *w, VStaSubWork *s) {
  // The swing is 16 units wide, plus one for each full 64 of friendship. frame runs from 0 to 15,
  // so b goes from 0 to the full width.
  const s32 width = 16 + (s32)w->friendship / 64;
  const s32 b = (s32)s->frame * width / 15;
  VStaSub_SetBounce(w, s, s->noHop ? 0 : FX_SinIdx((s32)s->frame * 0x8000 / 15) * 16 + FriendshipLift(w));
  static const s32 kSign[4] = {1, 1, -1, -1};
  // Quarters 0 and 1 go out to the right and back, 2 and 3 out to the left and back. At width 16,
  // quarter 0 ends at +16 and quarter 3 ends at 0, so a finished cycle leaves the sprite at home.
  const s32 move = s->quarter % 2 == 0 ? b : width - b;
  VEC_Vec pos = sViews.basePos;
  pos.x += kSign[s->quarter & 3] * move * FX_UNIT;
  if (s->frontSprite) MCSS_SetPosition(s->frontSprite, &pos);
  SetPositionOffsets(s);
  if (++s->frame > 15) {
    s->frame = 0;
    if (++s->quarter > 3) {
      s->quarter = 0;
      return true;
    }
  }
  return false;
}

// One hop lasts 21 frames and is highest on frame 10, at 32 units plus the lift from friendship. A
// creature that does not hop still counts the frames, so the reaction ends in the usual way.
bool HopStep(VStatusWork *w, VStaSubWork *s) {
  if (!s->noHop) VStaSub_SetBounce(w, s, FX_SinIdx((s32)s->frame * 0x8000 / 20) * 32 + FriendshipLift(w));
  SetPositionOffsets(s);
  if (++s->frame > 20) {
    s->frame = 0;
    return true;
  }
  return false;
}

// Raises the creature towards a height set by how fast the stylus circles, or lets it sink when
// accelerate is false. True means it is down again, or cannot rise at all.
bool SpinStep(VStatusWork *w, VStaSubWork *s, bool accelerate) {
  if (s->noHop) {
    s->speed = s->targetSpeed = 0;
    return true;
  }
  FX_fx32 wobble = 0;
  if (accelerate) {
    s32 sum = 0;
    for (u8 l : s->laps) sum += l;
    s32 average = sum / (s32)VSTA_SUB_LAPS;
    // Laps of 20 frames or more aim at 2048 and laps of 10 or fewer at 8192; an average of 15
    // gives 5 * 6144 / 10 + 2048 = 5120. Laps not yet made count as 0 and pull the average down.
    average = average < 10 ? 10 : average > 20 ? 20 : average;
    s->targetSpeed = (u16)((20 - average) * 6144 / 10 + 2048);
    // 546 * 120 is 65520, almost a full turn, so the wobble runs through one wave of 4 units and
    // starts again.
    wobble = FX_SinIdx((s32)s->frame * 546) * 4;
    s->frame = s->frame >= 120 ? 0 : (u16)(s->frame + 1);
  } else {
    s->targetSpeed = 0;
  }
  if (s->speed < s->targetSpeed) s->speed++;
  else if (s->speed > s->targetSpeed) {
    if (accelerate) s->speed--;
    else s->speed = s->speed < 32 ? 0 : (u16)(s->speed - 32);
  }
  // A speed step is 256, a sixteenth of a unit, so a speed of 2048 holds the creature 128 units
  // up.
  VStaSub_SetBounce(w, s, (FX_fx32)s->speed * 256 + wobble);
  SetPositionOffsets(s);
  if (s->frontSprite) MCSS_PauseAnimation(s->frontSprite);
  return s->speed == 0 && s->targetSpeed == 0;
}

// The reactions share these counters, so they start from 0. reactionStarted stays set until the
// next press, so letting go does not turn the creature.
void Start(VStaSubWork *s, u32 state) {
  s->reactionState = state;
  s->reactionStarted = 1;
  s->quarter = s->targetSpeed = s->frame = s->speed = s->grace = 0;
}

// Starts a reaction once its strokes pass the limit, repeats it while the rubbing lasts, and then
// lets it run to a natural end before another can begin.
void UpdateAnim(VStatusWork *w, VStaSubWork *s) {
  switch (s->reactionState) {
  case VSTA_SUB_REACT_NONE:
    if (s->swingTracker.strokes > SWING_STROKES) Start(s, VSTA_SUB_REACT_SWING);
    if (s->hopTracker.strokes > HOP_STROKES) Start(s, VSTA_SUB_REACT_HOP);
    // The tests are not exclusive and the last one wins: circles go before hops, and hops before
    // swings.
    if (s->circleTracker.strokes > SPIN_STROKES) Start(s, VSTA_SUB_REACT_SPIN);
    return;
  case VSTA_SUB_REACT_SWING:
  case VSTA_SUB_REACT_HOP:
  case VSTA_SUB_REACT_SPIN: {
    const VStaGestureTracker *t = s->reactionState == VSTA_SUB_REACT_SWING ? &s->swingTracker
                                  : s->reactionState == VSTA_SUB_REACT_HOP ? &s->hopTracker
                                                                           : &s->circleTracker;
    if (s->reactionState == VSTA_SUB_REACT_SWING) SwingStep(w, s);
    else if (s->reactionState == VSTA_SUB_REACT_HOP) HopStep(w, s);
    else SpinStep(w, s, true);
    if (t->strokes > GOING_ON) s->grace = 0;
    else if (++s->grace >= GRACE) s->reactionState += 3;
    return;
  }
  case VSTA_SUB_REACT_SWING_END:
    // Goes on to the end of the cycle, so the sprite stops at home and not halfway.
    if (SwingStep(w, s)) s->reactionState = VSTA_SUB_REACT_NONE;
    return;
  case VSTA_SUB_REACT_HOP_END:
    if (HopStep(w, s)) s->reactionState = VSTA_SUB_REACT_NONE;
    return;
  case VSTA_SUB_REACT_SPIN_END:
    if (SpinStep(w, s, false)) {
      // SpinStep paused the animation on its frames, so it has to be started again here.
      if (s->frontSprite) MCSS_ResumeAnimation(s->frontSprite);
      s->reactionState = VSTA_SUB_REACT_NONE;
    }
    return;
  default: s->reactionState = VSTA_SUB_REACT_NONE; return;
  }
}

} // namespace

// ---------------------------------------------------------------- gestures and the hop

void VStaSub_SetBounce(VStatusWork *, VStaSubWork *s, FX_fx32 h) {
  // Moves the shadow by h along its own rotated axis: at 300 degrees, a height of 32 gives x about
  // -27.7 and y 16.
  s->hop.x = FX_Mul(FX_SinIdx(SHADOW_ROT), h);
  s->hop.y = FX_Mul(FX_CosIdx(SHADOW_ROT), h);
  s->hop.z = 0;
  VEC_Vec offset = {s->hop.x + sViews.shadowBase.x, s->hop.y + sViews.shadowBase.y, sViews.shadowBase.z};
  // Both sprites get the offset, so the hidden one is right when a turn brings it up.
  for (MCSS *m : {s->frontSprite, s->backSprite})
    if (m) MCSS_SetShadowOffset(m, &offset);
}

// The three trackers follow the same points, each with its own anchor. Directions are 1 right, 2
// down, 3 left and 4 up. Differences are taken in eight bits, so a jump of more than 127 pixels
// would read as a move the other way.
void VStaSub_TrackGestures(VStaSubWork *s, u8 x, u8 y) {
  // Side to side.
  VStaGestureTracker *t = &s->swingTracker;
  s32 dx = Diff(x, t->lastX), dy = Diff(y, t->lastY);
  // A stroke needs more than 16 pixels against the last one: from an anchor at 100 the point 117
  // counts, and the next stroke needs 100 or less. Rubbing one way does not add up.
  if ((t->direction == 0 || t->direction == 3) && dx > (s32)MOVE) Stroke(t, 1, x, y);
  else if ((t->direction == 0 || t->direction == 1) && dx < -(s32)MOVE) Stroke(t, 3, x, y);
  // The difference is taken again because Stroke may have just moved the anchor. Drifting 17
  // pixels up or down, or 21 frames without a stroke, loses the count.
  if (Diff(y, t->lastY) > (s32)MOVE || Diff(y, t->lastY) < -(s32)MOVE || t->frames > STROKE_GAP) ResetTracker(t, x, y);
  t->frames++;
  // Up and down.
  t = &s->hopTracker;
  dx = Diff(x, t->lastX), dy = Diff(y, t->lastY);
  if ((t->direction == 0 || t->direction == 4) && dy > (s32)MOVE) Stroke(t, 2, x, y);
  else if ((t->direction == 0 || t->direction == 2) && dy < -(s32)MOVE) Stroke(t, 4, x, y);
  if (Diff(x, t->lastX) > (s32)MOVE || Diff(x, t->lastX) < -(s32)MOVE || t->frames > STROKE_GAP) ResetTracker(t, x, y);
  t->frames++;
  // Circles.
  t = &s->circleTracker;
  dx = Diff(x, t->lastX), dy = Diff(y, t->lastY);
  // When the point is far enough off in both directions, the sideways move is the one that counts.
  const u32 m = dx > (s32)MOVE ? 1 : dx < -(s32)MOVE ? 3 : dy > (s32)MOVE ? 2 : dy < -(s32)MOVE ? 4 : 0;
  const u32 d = t->direction;
  bool lap = false;
  if (m != 0 && m != d) {
    // Right, down, left, up is sense 1, the same order backwards is sense 2. A step against the
    // current sense clears the strokes. A jump to the opposite side matches neither branch and is
    // ignored. Either sense completes a lap on reaching up.
    if (m == d + 1 || (d == 4 && m == 1)) {
      if (s->circleSense == 0 || s->circleSense == 1) s->circleSense = 1, Stroke(t, m, x, y), lap = m == 4;
      else s->circleSense = 0, ResetTracker(t, x, y);
    } else if (m + 1 == d || (d == 1 && m == 4)) {
      if (s->circleSense == 0 || s->circleSense == 2) s->circleSense = 2, Stroke(t, m, x, y), lap = m == 4;
      else s->circleSense = 0, ResetTracker(t, x, y);
    } else if (d == 0) {
      // A first move down, left or up only sets the direction. A first move right already matches
      // d + 1 above and counts as a stroke.
      t->direction = m;
    }
  }
  if (t->frames > STROKE_GAP) s->circleSense = 0, ResetTracker(t, x, y);
  // The lap is stored before the frame is counted, so this frame belongs to the next lap.
  if (lap) CountLap(s);
  s->framesSinceLap++;
  t->frames++;
}

// ---------------------------------------------------------------- panel operations

VStaSubWork *VStaSub_Create(VStatusWork *w) {
  VStaSubWork *s = (VStaSubWork *)QJL_HeapAlloc(Heap(w), sizeof(VStaSubWork), TRUE);
  std::memset(s, 0, sizeof *s);
  s->frontShown = 1;
  s->viewState = VSTA_SUB_FRONT_IDLE;
  return s;
}

void VStaSub_Free(VStatusWork *, VStaSubWork *s) {
  if (s) QJL_HeapFree(s);
}

void VStaSub_LoadResources(VStatusWork *w, VStaSubWork *s, QJL_ArcTool *arc) {
  if (!s || !arc || PANEL_SCREEN >= QJL_ArcToolGetDataMax(arc)) return;
  QJL_G2DIOLoadVSCRSync(arc, PANEL_SCREEN, LAYER_PANEL, 0, 0, 0, FALSE, Heap(w));
}

void VStaSub_CreateActors(VStatusWork *w, VStaSubWork *s) {
  if (!s) return;
  s->ballActor = MakeActor(w, R_CHR_BALL, R_PLTT_BALL, R_CEL_BALL, 168, 8, 0);
  // The ball, infection and status actors wait for VStaSub_Draw, which knows the creature; the
  // marks are shown at once.
  Show(s->ballActor, FALSE);
  for (u32 i = 0; i < VSTA_SUB_MARKS; i++) {
    s->markActors[i] = MakeActor(w, R_CHR_MARK, R_PLTT_MARK, R_CEL_MARK, sMarkX[i], MARK_Y, sMarkSeq[i]);
    Show(s->markActors[i], TRUE);
  }
  s->infectionActor = MakeActor(w, R_CHR_INFECT, R_PLTT_INFECT, R_CEL_INFECT, 236, 26, 0);
  Show(s->infectionActor, FALSE);
  s->statusActor = MakeActor(w, R_CHR_STATUS, R_PLTT_STATUS, R_CEL_STATUS, 241, 31, 0);
  Show(s->statusActor, FALSE);
}

void VStaSub_FreeActors(VStatusWork *, VStaSubWork *s) {
  if (!s) return;
  for (ClActor **a : {&s->statusActor, &s->infectionActor})
    if (*a) ClActor_Delete(*a), *a = nullptr;
  for (ClActor *&a : s->markActors)
    if (a) ClActor_Delete(a), a = nullptr;
  if (s->ballActor) ClActor_Delete(s->ballActor), s->ballActor = nullptr;
}

// Takes up the facing, makes the two windows and prints the creature's texts into them.
// VStaSub_Draw puts them on screen later, so it has to follow.
void VStaSub_Load(VStatusWork *w, VStaSubWork *s) {
  if (!s) return;
  VStatusParam *p = w->param;
  // For a party the facing is kept in the slot's flag, which VStaSub_Unload writes back. Other
  // sources start from the front.
  s->frontShown = p->sourceKind == VSTATUS_SOURCE_PARTY && p->source
                      ? (VoskParty_GetSlotExists((VoskParty *)p->source, w->index) ? 1 : 0)
                      : 1;
  PartyVsk *c = VStatus_GetPartyVsk(w);
  const BOOL egg = c ? VoskParty_GetParam(c, P_EGG, nullptr) != 0 : FALSE;
  // An egg is not looked up and so has no bar on hopping.
  s->noHop = c && !egg ? QVL_PersonalGetParamSingle(VoskParty_GetParam(c, P_SPECIES, nullptr),
                                                   VoskParty_GetParam(c, P_FORM, nullptr), PERSONAL_NO_HOP)
                       : 0;
  s->windowTop = BmpWin_CreateDynamic(LAYER_TEXT, 19, 0, 13, 4, WINDOW_PALETTE, 0);
  s->windowBottom = BmpWin_CreateDynamic(LAYER_TEXT, 19, 17, 13, 4, WINDOW_PALETTE, 0);
  if (!c) return;
  QJL_WordSet *words = QJL_WordSetSystemCreate(WORDS, WORD_LENGTH, Heap(w));
  if (!words) return;
  loadVoskelNicknameToStrbuf(words, 0, c);
  VStatus_PrintFormattedToWindow(w, s->windowTop, words, 0, 25, 1, COLOUR_TEXT);
  if (!egg && VoskParty_GetParam(c, P_SHOW_SEX, nullptr) == 1) {
    const u32 sex = VoskParty_GetParam(c, P_SEX, nullptr);
    if (sex == 0) VStatus_PrintToWindow(w, s->windowTop, 1, 89, 1, COLOUR_MALE);
    else if (sex == 1) VStatus_PrintToWindow(w, s->windowTop, 2, 89, 1, COLOUR_FEMALE);
  }
  if (!egg) {
    WordSetNumber(words, 0, (s32)VoskParty_GetParam(c, P_LEVEL, nullptr), 3, NUMBER_LEFT, TRUE);
    VStatus_PrintFormattedToWindow(w, s->windowTop, words, 3, 9, 17, COLOUR_TEXT);
  }
  VStatus_PrintToWindow(w, s->windowBottom, 4, 10, 1, COLOUR_TEXT);
  // Word 0 is used again for the item, so the texts that needed the earlier words have to be
  // printed before this.
  loadItemNameToStrbuf(words, 0, VoskParty_GetParam(c, P_ITEM, nullptr));
  VStatus_PrintFormattedToWindow(w, s->windowBottom, words, 5, 6, 17, COLOUR_TEXT);
  QJL_WordSetSystemFree(words);
}

void VStaSub_Unload(VStatusWork *w, VStaSubWork *s) {
  if (!s) return;
  VStatusParam *p = w->param;
  // Saves the facing under drawnIndex, since w->index may already name another creature; 255 means
  // none was drawn.
  if (p->sourceKind == VSTATUS_SOURCE_PARTY && p->source && w->drawnIndex != 255)
    VoskParty_SetSlotExists((VoskParty *)p->source, w->drawnIndex, s->frontShown);
  if (s->windowBottom) BmpWin_Free(s->windowBottom), s->windowBottom = nullptr;
  if (s->windowTop) BmpWin_Free(s->windowTop), s->windowTop = nullptr;
}

// Works after an earlier unload too, as the window pointers are null by then.
void VStaSub_FreeResources(VStatusWork *w, VStaSubWork *s) { VStaSub_Unload(w, s); }

// Puts a loaded creature on the panel with the record open for reading. The sprites come first
// because the shadow scale and the hop are set on them further down.
void VStaSub_Draw(VStatusWork *w, VStaSubWork *s) {
  if (!s) return;
  PartyVsk *c = VStatus_GetPartyVsk(w);
  BoxVsk *b = VStatus_GetBoxVsk(w);
  if (!c || !b) return;
  VStatus_SetDecrypted(w, TRUE);
  CreateSprites(w, s, c);
  for (BmpWin *win : {s->windowTop, s->windowBottom})
    if (win) BmpWin_FlushChar(win), BmpWin_FlushMap(win);
  QJL_BGSysQueueScrLoad(LAYER_TEXT);
  ShowBall(w, s, VoskParty_GetParam(c, P_BALL, nullptr));
  SetMarkings(s, QVL_VskGetParam(b, P_MARKS, nullptr));
  const BOOL egg = VoskParty_GetParam(c, P_EGG, nullptr) != 0;
  Show(s->markActors[MARK_CURED], doesVoskHaveVoskrus(b));
  Show(s->markActors[MARK_RARE], VoskParty_IsRare(c) && !egg);
  if (s->frontShown) {
    SetEye(w, sViews.frontEye);
    // Replaces the scale CreateSprites has just set, including the species' own shadow fit.
    if (s->frontSprite) MCSS_SetShadowScale(s->frontSprite, &sViews.frontShadow);
    s->viewState = VSTA_SUB_FRONT_IDLE;
  } else {
    SetEye(w, sViews.backEye);
    if (s->backSprite) MCSS_SetShadowScale(s->backSprite, &sViews.backShadow);
    s->viewState = VSTA_SUB_BACK_IDLE;
  }
  VStaSub_SetBounce(w, s, 0);
  SetPositionOffsets(s);
  const u32 icon = AppMenuCommon_GetStatusIcon(c);
  // A status icon goes before the infection mark, so the two are not shown together.
  if (icon != APP_MENU_STATUS_NONE) {
    if (s->statusActor) ClActor_SetSequence(s->statusActor, (u16)icon), Show(s->statusActor, TRUE);
    Show(s->infectionActor, FALSE);
  } else {
    Show(s->statusActor, FALSE);
    Show(s->infectionActor, doesVoskrusHaveDuration(b));
  }
  VStatus_SetDecrypted(w, FALSE);
  // Strokes or a reaction left from the last creature would otherwise carry on with this one.
  for (VStaGestureTracker *t : {&s->swingTracker, &s->hopTracker, &s->circleTracker}) t->strokes = t->frames = 0;
  s->tracking = 0;
  s->reactionState = VSTA_SUB_REACT_NONE;
}

void VStaSub_Clear(VStatusWork *w, VStaSubWork *s) {
  if (!s) return;
  for (MCSS **m : {&s->frontSprite, &s->backSprite})
    if (*m && w->mcssSys) MCSSSys_Remove(w->mcssSys, *m), *m = nullptr;
  Show(s->ballActor, FALSE);
}

// During a turn neither touch nor reactions are handled, so the turn cannot be broken off. When
// idle, touch comes before UpdateAnim so that a stroke counts on the frame it was made.
void VStaSub_Main(VStatusWork *w, VStaSubWork *s) {
  if (!s) return;
  switch (s->viewState) {
  case VSTA_SUB_FRONT_IDLE:
  case VSTA_SUB_BACK_IDLE:
    HandleTouch(w, s);
    HandleMarkings(w, s);
    UpdateAnim(w, s);
    break;
  case VSTA_SUB_TURNING_BACK: TurnBack(w, s); break;
  case VSTA_SUB_TURNING_FRONT: TurnFront(w, s); break;
  default: s->viewState = VSTA_SUB_FRONT_IDLE; break;
  }
}

} // namespace QZ_NS
