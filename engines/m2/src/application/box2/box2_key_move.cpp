// Picking creatures up and putting them down with the keys, the hand's glide
// between places, the party closing up, and the scrolls of the tray and the
// box list with the slides of the frames.
#include "m2/box2.h"
#include "m2/box2_seq.h"
#include "m2/bg_sys.h"
#include "m2/cursor_move.h"
#include "m2/key.h"
#include "m2/snd.h"
#include "m2/vsk.h"
#include "m2/win_frame.h"

namespace QZ_NS {

namespace {
// Carries creature icons by key and moves the views around them. A move is first written into
// app->moveWork by one of the DataMake functions, then stepped once a frame until it reports its
// end, and closed by EndMove. The longer sequences keep their step in app->frameSeq, while the
// tray and list scrolls count in app->frameTimer alone; this lets them run inside another
// function's steps, as the item drags do with the tray scroll. TRUE means there is more to do next
// frame.
enum : u32 {
  RANGE_TOOL = 2,
  HAND_STEPS = 4,
  HAND_STEP_PIXELS = 2,
  ANIM_HAND = 6,
  ANIM_HAND_OPEN = 7,
  ANIM_HAND_CLOSED = 8,
  SE_PUT_DOWN = 1639,
  SE_TAKE_UP = 1638,
  SE_SLIDE = 1641,
  WALL_LAYER = 3,
  TRAY_SCROLL_FRAMES = 23,
  TRAY_SCROLL_PIXELS = 8,
  LIST_SCROLL_FRAMES = 5,
  LIST_FIRST_PLACE = 34,
  JUMP_FIRST_PLACE = 1,
  LIST_ROWS = 4,
  FRAME_BOX_LIST = 9,
  LIST_SLIDE_PIXELS = 8,
  BG_ADD_X = 1,
  BG_SUB_X = 2,
  HELD_RANGE = 2,
};
} // namespace

// The tool is in the low four bits of moveMode, so a value of 0x12 still counts as the range tool.
static BOOL RangeTool(Box2SysWork *sys) { return (sys->moveMode & 0xF) == RANGE_TOOL; }
static BOOL IsParty(u32 pos) { return pos >= BOX2_PARTY_POS && pos < BOX2_HAND_POS; }
// A size of 0 is taken as 1, so a single carried creature passes through the same loops as a
// range.
static u32 Width(Box2AppWork *app) { return app->rangeWidth ? app->rangeWidth : 1u; }
static u32 Height(Box2AppWork *app) { return app->rangeHeight ? app->rangeHeight : 1u; }

static void MoveBy(Box2AppWork *app, u32 slot, s32 dx, s32 dy) {
  s16 x, y;
  Box2Obj_GetPos(app, slot, &x, &y, 0);
  Box2Obj_SetPos(app, slot, (s16)(x + dx), (s16)(y + dy), 0);
}

static void MoveCarried(Box2AppWork *app, s32 dy) {
  // Carried icons lie row by row from BOX2_HAND_POS. In a range 3 wide, the icon at column 2 of
  // row 1 is entry 2 + 3 * 1 = 5.
  const u32 w = Width(app);
  for (u32 r = 0; r < Height(app); r++)
    for (u32 c = 0; c < w; c++) MoveBy(app, app->iconActorAtPos[BOX2_HAND_POS + c + w * r], 0, dy);
}

// The held range's count and dots go away with it.
static void StopRange(Box2SysWork *sys) {
  Box2Obj_ShowRangeCount(sys->app, FALSE);
  Box2Obj_SetRangeAnm(sys, FALSE);
}

// To be called once the icons have finished moving, while moveWork still holds the move that was
// made.
static void EndMove(Box2SysWork *sys) { VoskIconBufPosChangeAll(sys, sys->app->moveWork); }

// ---------------------------------------------------------------- key moves

void Box2Main_HandGetVoskSet(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  Box2Obj_SetCursorAnim(sys, ANIM_HAND_CLOSED);
  s16 x, y;
  Box2Obj_GetPos(app, BOX2_OBJ_HAND, &x, &y, 0);
  // The first carried icon hangs 4 pixels below the hand: with the hand at y 40 it is put at 44.
  Box2Obj_SetPos(app, app->iconActorAtPos[BOX2_HAND_POS], x, (s16)(y + 4), 0);
  Box2Obj_SetIconPriority(app, BOX2_HAND_POS, FALSE);
}

// The hand sinks 4 steps of 2 pixels, closes and rises again with the icons. Both counts test for
// equality with 4, so frameTimer has to be 0 on entry.
BOOL Box2Main_VFuncVoskMoveGetKey(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  switch (app->frameSeq) {
  case 0:
    Box2Obj_SetCursorAnim(sys, ANIM_HAND_OPEN);
    app->frameSeq = 1;
    [[fallthrough]];
  case 1:
    if (app->frameTimer == HAND_STEPS) {
      app->frameTimer = 0;
      app->frameSeq = 2;
    } else {
      MoveBy(app, BOX2_OBJ_HAND, 0, HAND_STEP_PIXELS);
      app->frameTimer++;
    }
    return TRUE;
  case 2:
    QJL_SndSEPlay(SE_TAKE_UP);
    Box2Obj_SetCursorAnim(sys, ANIM_HAND_CLOSED);
    app->frameSeq = 3;
    [[fallthrough]];
  default:
    if (app->frameTimer == HAND_STEPS) {
      Box2Obj_MoveHeldIcons(sys);
      // Drawn after the held icons have been placed, once the lift is over.
      if (RangeTool(sys)) Box2Obj_SetRangeRect(sys, app->rangeFrom, app->rangeTo, sys->partyLayout == 2 ? 1u : 0u);
      app->frameTimer = 0;
      app->frameSeq = 0;
      return FALSE;
    }
    MoveBy(app, BOX2_OBJ_HAND, 0, -(s32)HAND_STEP_PIXELS);
    MoveCarried(app, -(s32)HAND_STEP_PIXELS);
    // A single creature's outline has to be moved along with it at each step; a range gets its
    // rectangle at the end instead.
    if (!RangeTool(sys)) Box2Obj_MoveOutlineToIcon(app, BOX2_HAND_POS);
    app->frameTimer++;
    return TRUE;
  }
}

// The source tray comes back on screen, scrolling towards it.
static u32 ShowSourceTray(Box2SysWork *sys) {
  // Compared before sys->tray is overwritten, since the direction depends on the tray still shown.
  const BOOL right = Box2Main_IsTrayScrollRight(sys, sys->tray, sys->getTray);
  sys->tray = sys->getTray;
  Box2Obj_LoadTrayVoskIcons(sys, sys->tray);
  Box2Main_WallPaperSet(sys, Box2Main_GetWallPaperNumber(sys, sys->tray), right ? 1u : 0u);
  // These are the steps of Box2Main_VFuncVoskMovePutKey that scroll right and left.
  return right ? 3u : 2u;
}

static BOOL Refused(Box2SysWork *sys, u32 from, u32 to) {
  // BOX2_POS_NONE is sorted out first, so the move check is asked about real places only.
  return to == BOX2_POS_NONE || !Box2Main_VoskMoveCheck(sys, from, to);
}

// Step 0 decides whether the source must be brought back into view first: through 5 and 6 for the
// party, through 2 or 3 for a tray. All ways meet in step 1, which makes the flight, and step 4
// runs it.
BOOL Box2Main_VFuncVoskMovePutKey(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  const u32 drop = app->dropPos;
  switch (app->frameSeq) {
  case 0:
    // For a creature from the party while the box list is in, a drop on a tray slot or a refused
    // one needs the party on screen, so the list makes way for it. Another accepted drop leaves
    // the list where it is.
    if (IsParty(sys->cursorPos) && Box2Frame_IsBoxListIn(app->frames) &&
        (drop < BOX2_TRAY_SLOTS || Refused(sys, sys->cursorPos, drop))) {
      Box2Obj_ShowBoxNameFrame(sys, 0, 0);
      Box2Frame_SlideBoxListOut(app->frames);
      StopRange(sys);
      QJL_SndSEPlay(SE_SLIDE);
      app->frameSeq = 5;
      return TRUE;
    }
    // Only a refused drop needs the source tray again. An accepted one goes on with the tray now
    // shown.
    if (sys->cursorPos < BOX2_TRAY_SLOTS && sys->tray != sys->getTray && Refused(sys, sys->cursorPos, drop)) {
      const u32 step = ShowSourceTray(sys);
      StopRange(sys);
      app->frameSeq = (u16)step;
      return TRUE;
    }
    if (drop == BOX2_POS_NONE) StopRange(sys);
    [[fallthrough]];
  case 1:
    Box2Obj_SetCursorAnim(sys, ANIM_HAND_OPEN);
    // Made only now, after any scroll or slide, so the flight starts with its final view in place.
    VoskIconMoveDataMake(sys, sys->cursorPos, drop);
    app->frameSeq = 4;
    return TRUE;
  case 2:
  case 3:
    if (!(app->frameSeq == 2 ? Box2Main_VFuncTrayScrollLeft(sys) : Box2Main_VFuncTrayScrollRight(sys)))
      app->frameSeq = 1;
    return TRUE;
  case 4:
    if (Box2Main_VFuncGetVoskMove(sys)) return TRUE;
    // The buffer is settled after the last icon has arrived and before the function reports its
    // end.
    EndMove(sys);
    Box2Obj_SetCursorAnim(sys, ANIM_HAND);
    Box2Obj_ShowVoskOutline(sys, FALSE);
    QJL_SndSEPlay(SE_PUT_DOWN);
    app->frameSeq = 0;
    return FALSE;
  case 5:
    // The party starts to rise in the frame in which the list has finished leaving, so the two
    // never slide at once.
    if (!Box2Main_VFuncBoxListSlideOut(sys)) {
      Box2Frame_PutPartyRightBelow(app->frames);
      Box2Frame_SlidePartyUp(app->frames);
      QJL_SndSEPlay(SE_SLIDE);
      app->frameSeq = 6;
    }
    return TRUE;
  default:
    if (!Box2Frame_PartyMoveStep(sys)) app->frameSeq = 1;
    return TRUE;
  }
}

BOOL Box2Main_VFuncPartyOutPutKey(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  if (app->frameSeq == 0) {
    Box2Obj_SetCursorAnim(sys, ANIM_HAND_OPEN);
    // This move is stepped by Box2Main_VFuncVoskMoveParty, so its data must come from this maker
    // and not from VoskIconMoveDataMake.
    VoskIconPartyOutDataMake(sys, sys->cursorPos, app->dropPos);
    app->frameSeq = 1;
    return TRUE;
  }
  if (Box2Main_VFuncVoskMoveParty(sys)) return TRUE;
  EndMove(sys);
  Box2Obj_SetCursorAnim(sys, ANIM_HAND);
  QJL_SndSEPlay(SE_PUT_DOWN);
  return FALSE;
}

// ---------------------------------------------------------------- the cursor

BOOL Box2Main_VFuncCursorMove(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  Box2CursorMove *g = Box2Ui_GetCursorGlide(app);
  if (!g) return FALSE;
  // The steps left sit above the two direction bits, four to a step.
  if ((g->flags & ~3u) >= 4) {
    // Taking off 4 uses up one step and keeps the direction bits. Three steps left and up are 3 *
    // 4 + 3 = 15, then 11, 7 and 3; at 3 no step remains and the target is set.
    g->flags -= 4;
    MoveBy(app, BOX2_OBJ_HAND, (g->flags & 1) ? -(s32)g->stepX : g->stepX, (g->flags & 2) ? -(s32)g->stepY : g->stepY);
    Box2Obj_MoveHeldIcons(sys);
    return TRUE;
  }
  // Setting the exact target takes up whatever the equal whole-pixel steps left over.
  Box2Obj_SetPos(app, BOX2_OBJ_HAND, g->targetX, g->targetY, 0);
  Box2Obj_MoveHeldIcons(sys);
  if (app->cursorMove) Box2Main_UpdateRangeIconsPos(sys, CursorMove_GetPos(app->cursorMove));
  return FALSE;
}

BOOL Box2Main_VFuncCursorMoveFrame(Box2SysWork *sys) {
  // Both are called before their results are joined, so a gliding cursor does not hold up the
  // menu.
  const BOOL glide = Box2Main_VFuncCursorMove(sys);
  const BOOL slide = Box2Frame_MenuMoveStep(sys->app->frames);
  return glide || slide;
}

void Box2Main_UpdateRangeIconsPos(Box2SysWork *sys, u32 pos) {
  if (!RangeTool(sys) || sys->holdState != HELD_RANGE) return;
  // The limit moves with the layout: place 32 passes 1 in general but 0 while the party is at the
  // right.
  const u32 edge = Box2Frame_IsPartyAtRight(sys->app->frames) ? 35u : 29u;
  Box2Obj_ShowRangeIcons(sys, pos > edge ? 1u : 0u);
}

void Box2Main_ShowCursor(Box2SysWork *sys) {
  GCTX_HIDSetUsingTouch(FALSE);
  CursorMove *m = sys->app->cursorMove;
  // Touch use is switched off first; the cursor is then turned on only if it was hidden.
  if (m && !CursorMove_IsCursorVisible(m)) CursorMove_SetCursorVisible(m, TRUE);
}

// ---------------------------------------------------------------- party moves

BOOL Box2Main_VFuncPartyVoskFreeSort(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  if (app->frameSeq == 0) {
    VoskIconFreeDataMake(sys, sys->cursorPos);
    app->frameSeq = 1;
    return TRUE;
  }
  if (Box2Main_VFuncGetVoskMove(sys)) return TRUE;
  EndMove(sys);
  return FALSE;
}

BOOL Box2Main_VFuncPartyInVoskMove(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  if (app->frameSeq == 0) {
    // The newcomer goes to the first place after the present members: with 3 in the party it lands
    // at BOX2_PARTY_POS + 3. The count must not include it yet. Without a party the count is 0.
    const u32 n = sys->param->party ? VoskParty_GetVskCount(sys->param->party) : 0;
    VoskIconMoveDataMake(sys, sys->cursorPos, BOX2_PARTY_POS + n);
    Box2Obj_ShowVoskOutline(sys, FALSE);
    app->frameSeq = 1;
    return TRUE;
  }
  if (Box2Main_VFuncGetVoskMove(sys)) return TRUE;
  EndMove(sys);
  QJL_SndSEPlay(SE_PUT_DOWN);
  return FALSE;
}

// ---------------------------------------------------------------- the tray scroll

void Box2Main_ScrollTray(Box2SysWork *sys, u32 right) {
  Box2AppWork *app = sys->app;
  const u32 count = sys->trayCount ? sys->trayCount : 1u;
  if (right == 1) {
    // The trays form a ring. With 18 trays, right from 17 leads to 0 and left from 0 to 17; a
    // number past the end is brought back into range either way.
    sys->tray = (u8)(sys->tray + 1u >= count ? 0u : sys->tray + 1u);
    Box2Obj_SetAnimAndPlay(app, BOX2_OBJ_ARROW_RIGHT, 4);
  } else {
    sys->tray = (u8)(sys->tray == 0 || sys->tray >= count ? count - 1 : sys->tray - 1u);
    Box2Obj_SetAnimAndPlay(app, BOX2_OBJ_ARROW_LEFT, 2);
  }
  // Icons and wallpaper of the new tray are loaded here, and the tray scroll functions then move
  // them in over the following frames.
  Box2Obj_LoadTrayVoskIcons(sys, sys->tray);
  Box2Main_WallPaperSet(sys, Box2Main_GetWallPaperNumber(sys, sys->tray), right == 1 ? 1u : 0u);
}

static BOOL TrayScroll(Box2SysWork *sys, BOOL left) {
  Box2AppWork *app = sys->app;
  if (app->frameTimer < (s16)TRAY_SCROLL_FRAMES) {
    // Lowering the layer's offset shifts its picture to the right, so the wall goes the same way
    // as the sprites, which get +8 for a left scroll. Over 23 frames this makes 184 pixels.
    QJL_BGSysMoveBGReq(WALL_LAYER, left ? BG_SUB_X : BG_ADD_X, TRAY_SCROLL_PIXELS);
    const s32 dx = left ? (s32)TRAY_SCROLL_PIXELS : -(s32)TRAY_SCROLL_PIXELS;
    Box2Obj_ScrollTrayIcons(sys, dx);
    Box2Obj_ScrollFontOams(app, dx);
    Box2Frame_MenuMoveStep(app->frames);
    app->frameTimer++;
    return TRUE;
  }
  Box2Obj_ShowCursor(sys, 1);
  if (Box2Frame_IsBoxListIn(app->frames)) Box2Obj_PlaceTrayHighlight(sys);
  // Back to 0 because the next scroll counts from whatever is left here.
  app->frameTimer = 0;
  return FALSE;
}

BOOL Box2Main_VFuncTrayScrollLeft(Box2SysWork *sys) { return TrayScroll(sys, TRUE); }
BOOL Box2Main_VFuncTrayScrollRight(Box2SysWork *sys) { return TrayScroll(sys, FALSE); }

BOOL Box2Main_IsTrayScrollRight(Box2SysWork *sys, u32 a, u32 b) {
  // Picks the shorter way round from shown tray a to target b. With 18 trays half is 9: from 2 to
  // 5 the distance 3 is below 9, so right; from 16 to 1 it is 15, so right again, over the end;
  // from 1 to 16 it is left.
  const u32 c = a > b ? a - b : b - a, half = sys->trayCount / 2u;
  return b < a ? c >= half : c < half;
}

// ---------------------------------------------------------------- the box list

u32 Box2Main_GetTrayScroll(Box2SysWork *sys, s32 d) {
  const s32 count = sys->trayCount ? sys->trayCount : 1;
  s32 t = (s32)sys->listTop + d;
  // Wraps once, so d may be no larger than the tray count either way. With 18 trays, 17 and +1
  // give 0, and 1 and -2 give 17.
  if (t < 0) t += count;
  else if (t >= count) t -= count;
  return (u32)t;
}

void Box2Main_StartBoxListScroll(Box2SysWork *sys, s32 d) {
  // The new top row is stored before the scroll runs; ListScroll then only moves the picture and
  // sets the name and highlight.
  sys->listTop = (u8)Box2Main_GetTrayScroll(sys, d);
  Box2Obj_StartHighlightScroll(sys, d);
  Box2Obj_ShowBoxNameFrame(sys, 0, 0);
}

static BOOL ListScroll(Box2SysWork *sys, s32 sign, u32 firstPlace) {
  Box2AppWork *app = sys->app;
  if (app->frameTimer < (s16)LIST_SCROLL_FRAMES) {
    app->frameTimer++;
    // The amount grows with the count: 1, 2, 3, 4, 5 over the five frames, or the same values
    // negative for the other direction.
    Box2Obj_ScrollBoxListY(sys, sign * app->frameTimer);
    return TRUE;
  }
  const u32 place = app->cursorMove ? CursorMove_GetPos(app->cursorMove) : (u32)BOX2_POS_NONE;
  // When the cursor is on one of the four rows, that row's name is shown again. With firstPlace
  // 34, place 36 is row 2.
  if (place >= firstPlace && place < firstPlace + LIST_ROWS) Box2Obj_ShowBoxNameFrame(sys, place - firstPlace, 1);
  else Box2Obj_ShowBoxNameFrame(sys, 0, 0);
  Box2Obj_PlaceTrayHighlight(sys);
  app->frameTimer = 0;
  return FALSE;
}

BOOL Box2Main_VFuncBoxListScrollRight(Box2SysWork *sys) { return ListScroll(sys, 1, LIST_FIRST_PLACE); }
BOOL Box2Main_VFuncBoxListScrollLeft(Box2SysWork *sys) { return ListScroll(sys, -1, LIST_FIRST_PLACE); }
BOOL Box2Main_VFuncBoxMoveScrollLeft(Box2SysWork *sys) { return ListScroll(sys, -1, JUMP_FIRST_PLACE); }
BOOL Box2Main_VFuncBoxMoveScrollRight(Box2SysWork *sys) { return ListScroll(sys, 1, JUMP_FIRST_PLACE); }

void Box2Main_OpenBoxList(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  Box2Obj_ResetBoxList(sys);
  Box2Obj_HideTrayHighlight(app);
  Box2Obj_PlaceTrayHighlight(sys);
  // Started last, once the list and its highlight are ready to be seen.
  Box2Frame_SlideBoxListIn(app->frames);
}

static BOOL ListSlide(Box2SysWork *sys, s32 dx) {
  // The result is kept so that the sprites are also moved in the step that ends the slide;
  // otherwise they would fall behind the frame.
  const BOOL moving = BGWinFrame_MoveStep(sys->app->frames, FRAME_BOX_LIST);
  // The list's sprites scroll left by the amount given.
  Box2Obj_ScrollBoxListX(sys, -dx);
  return moving;
}

// Out passes 8, which becomes -8 for the sprites and so moves them right; in does the reverse.
BOOL Box2Main_VFuncBoxListSlideOut(Box2SysWork *sys) { return ListSlide(sys, LIST_SLIDE_PIXELS); }
BOOL Box2Main_VFuncBoxListSlideIn(Box2SysWork *sys) { return ListSlide(sys, -(s32)LIST_SLIDE_PIXELS); }

BOOL Box2Main_VFuncFrameMove(Box2SysWork *sys) { return Box2Frame_MenuMoveStep(sys->app->frames); }
BOOL Box2Main_VFuncPartyFrameMove(Box2SysWork *sys) { return Box2Frame_PartyMoveStep(sys); }
BOOL Box2Main_VFuncMarkingFrameMove(Box2SysWork *sys) { return Box2Frame_MarkingMoveStep(sys); }

} // namespace QZ_NS
