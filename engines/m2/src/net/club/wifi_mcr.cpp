// The Wi-Fi club's room map: the player walking the room, friends spinning
// into their seats and out again, walking about or hopping, the PCs'
// blinking and the cursors. The 2D map library keeps and moves the people;
// this decides what they ask for. The room runs every second frame.
#include "m2/wifi_mcr.h"

#include <cstdio>

#include "base/machine_mem.h"
#include "gx/gx_queue.h"
#include "host/asset.h"
#include "mi/mi_memory.h"
#include "os/os_tick.h"

#include "m2/bg_sys.h"
#include "m2/g2d_io.h"
#include "m2/key.h"
#include "m2/math.h"
#include "m2/random.h"

namespace QZ_NS {

// One step of the animation a PC plays while in use. A timed step lasts `frames` passes of
// WIFI_MCR_PCAnmMain, which counts every second frame, so 10 means 20 screen frames. An untimed
// step waits for WIFI_MCR_PCAnmOff. When `transfer` is set, entering the step also writes
// `colour`.
struct WifiMcrPcStep {
  u8 timed;
  u8 frames;
  u8 transfer;
  u8 colour;
};

// The four layouts and their sizes (width in cells in bits 0-15, height in
// bits 16-31), the PCs' blink waits per phase and their use animation.
QZ_MACHDATA static s32 sWifiMcrMap0[WIFI_MCR_LAYOUT_CELLS] = {};
QZ_ASSET(QZ_GAME_CODE, "wifi_mcr_sWifiMcrMap0", sWifiMcrMap0, "s32")
QZ_MACHDATA static s32 sWifiMcrMap1[WIFI_MCR_LAYOUT_CELLS] = {};
QZ_ASSET(QZ_GAME_CODE, "wifi_mcr_sWifiMcrMap1", sWifiMcrMap1, "s32")
QZ_MACHDATA static s32 sWifiMcrMap2[WIFI_MCR_LAYOUT_CELLS] = {};
QZ_ASSET(QZ_GAME_CODE, "wifi_mcr_sWifiMcrMap2", sWifiMcrMap2, "s32")
QZ_MACHDATA static s32 sWifiMcrMap3[WIFI_MCR_LAYOUT_CELLS] = {};
QZ_ASSET(QZ_GAME_CODE, "wifi_mcr_sWifiMcrMap3", sWifiMcrMap3, "s32")
QZ_MACHDATA static u32 sWifiMcrMapSizes[WIFI_MCR_LAYOUTS] = {};
QZ_ASSET(QZ_GAME_CODE, "wifi_mcr_sWifiMcrMapSizes", sWifiMcrMapSizes, "u32")
QZ_MACHDATA static s16 sWifiMcrPcAnmFreeWait[2] = {};
QZ_ASSET(QZ_GAME_CODE, "wifi_mcr_sWifiMcrPcAnmFreeWait", sWifiMcrPcAnmFreeWait, "s16")
QZ_MACHDATA static WifiMcrPcStep sWifiMcrPcAnmSteps[WIFI_MCR_PC_STEPS] = {};
QZ_ASSET(QZ_GAME_CODE, "wifi_mcr_sWifiMcrPcAnmSteps", sWifiMcrPcAnmSteps, "u8")
// The room layer's set-up; its member is the first layout's screen.
QZ_MACHDATA static WF2DMAP_SCRDrawData sWifiMcrScrDrawData[1] = {};
QZ_ASSET(QZ_GAME_CODE, "wifi_mcr_sWifiMcrScrDrawData", sWifiMcrScrDrawData, "u8")

QZ_MACHDATA static s32 *sWifiMcrMaps[WIFI_MCR_LAYOUTS] = {sWifiMcrMap0, sWifiMcrMap1, sWifiMcrMap2, sWifiMcrMap3};

enum : u32 {
  ARC_ROOM_PLTT = 7,
  ARC_CURSOR_PLTT = 8,
  ARC_PC_PLTT = 9,
  ARC_ROOM_CHAR = 16,
  ARC_CURSOR_CHAR = 17,
  ARC_CURSOR_CELL = 20,
  ARC_CURSOR_ANIM = 21,
  CURSOR_PLTT_AT = 352,
  PC_PLTT_AT = 226,
  ARRIVE_LIFT = 192,
  HOP_STEPS = 28,
};

// WIFI_MCR_Main and WIFI_MCR_PCAnmMain share this test, so people and PCs advance on the same
// frames. Counters in this module therefore count steps of two frames.
static bool OddFrame() { return (OS_GetVBlankCount() & 1) != 0; }
static s16 PosX(WF2DMAP_Pos p) { return (s16)(p & 0xFFFF); }
static s16 PosY(WF2DMAP_Pos p) { return (s16)(p >> 16); }
// x sits in the low half and y in the high half. The u16 casts stop a negative x from spilling its
// sign into y: (-8, 16) packs to 0x0010FFF8, and PosX gives -8 back.
static WF2DMAP_Pos PosMake(s32 x, s32 y) { return (u32)(u16)x | (u32)(u16)y << 16; }
// A slot counts as taken while its obj is set. Pointers handed to callers point into sys->people,
// so after a deletion they fail this test until the slot is given to somebody else.
static bool InUse(const WifiMcrMoveObj *p) { return p && p->obj; }

u32 WIFI_MCR_MapSizeGet(u32 layout) { return layout < WIFI_MCR_LAYOUTS ? sWifiMcrMapSizes[layout] : 0; }
const s32 *WIFI_MCR_MapDataGet(u32 layout) { return layout < WIFI_MCR_LAYOUTS ? sWifiMcrMaps[layout] : nullptr; }

// ---- people

static void Push(WIFI_MCR_SYS *sys, u32 cmd, u32 way, const WifiMcrMoveObj *p) {
  // A request only joins the queue here. Nothing changes until Update pops it and the library
  // judges it against the map and the other people.
  const WF2DMAP_ReqCmd r = {(u16)cmd, (u8)way, (u8)p->obj->playid};
  WF2DMAP_REQCMDQSysCmdPush(sys->reqQ, &r);
}

static u32 Way(const WifiMcrMoveObj *p) { return (u32)WF2DMAP_OBJWkDataGet(p->obj, WF2DMAP_OBJPM_WAY); }
// Any state but NONE counts as moving, including BUSY, which is asked for when somebody spins in,
// spins out or hops.
static bool Moving(const WifiMcrMoveObj *p) {
  return WF2DMAP_OBJWkDataGet(p->obj, WF2DMAP_OBJPM_ST) != (s32)WF2DMAP_OBJST_NONE;
}

// Positions are in pixels and the map is read by cell, so a person between two cells is looked up
// by the cell holding the top left of the position.
static u32 ParamAt(const WIFI_MCR_SYS *sys, WF2DMAP_Pos pos) {
  return WF2DMAP_MAPSysParamGet(sys->map, (u16)(PosX(pos) / WF2DMAP_GRID_SIZE), (u16)(PosY(pos) / WF2DMAP_GRID_SIZE));
}

// Used during a talk. As nothing counts down, the interrupted movement later resumes at the same
// point.
static BOOL MoveNone(WIFI_MCR_SYS *, WifiMcrMoveObj *) { return FALSE; }

// Held directions, tested up, down, left, right: a turn when facing another
// way, else a walk, a run while B is held.
static BOOL MovePlayer(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p) {
  // A new request waits until the last step has ended, which keeps the player on whole cells.
  if (Moving(p) || sys->pause) return FALSE;
  // The index doubles as the library's direction number, so this order must match the WF2DMAP_WAY
  // values. The first match wins: with up and left held together, the player goes up.
  static constexpr u32 kKeys[4] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT};
  const u32 held = GCTX_HIDGetHeldKeys();
  for (u32 way = 0; way < 4; way++) {
    if (!(held & kKeys[way])) continue;
    u32 cmd = WF2DMAP_OBJST_TURN;
    if (Way(p) == way) cmd = held & KEY_B ? WF2DMAP_OBJST_RUN : WF2DMAP_OBJST_WALK;
    Push(sys, cmd, way, p);
    break;
  }
  return FALSE;
}

static s16 WalkWait() { return (s16)(256 + QJL_RandomMTRange(1024)); }

static BOOL MoveWalkAbout(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p) {
  if (--p->count <= 0) {
    p->count = WalkWait();
    // The request is for the standing state with a random direction, not for a walk.
    Push(sys, WF2DMAP_OBJST_NONE, QJL_RandomMTRange(4), p);
  }
  return FALSE;
}

static BOOL MoveHop(WIFI_MCR_SYS *, WifiMcrMoveObj *p) {
  // The count runs from 28 down to 0 and starts over, 29 values in all. DrawHop turns it into a
  // height.
  if (--p->count < 0) p->count = HOP_STEPS;
  return FALSE;
}

// Two hops of six steps and a rest in every 29 steps, facing down.
static void DrawHop(WIFI_MCR_SYS *, WifiMcrMoveObj *p) {
  // A person paused for a talk keeps this draw function but has another access kind, so the test
  // leaves them on the ground where WIFI_MCR_NpcPauseOn put them.
  if (p->accessKind != WIFI_MCR_ACCESS_HOP) return;
  // Counts 28 to 17 give a = 12 to 1, the two hops, and 16 to 0 are the rest.
  const s32 a = p->count - 16;
  if (a <= 0) return;
  const WF2DMAP_Pos pos = WF2DMAP_OBJWkMatrixGet(p->obj);
  // The sine has 12 fraction bits, so 4 times it, shifted down, is at most 4 pixels. For a = 12
  // down to 7 the angles are 0, 150, 120, 90, 60 and 30 degrees and the lifts 0, 2, 3, 4, 3 and 2.
  const s32 lift = (4 * QJL_MathSinDeg((u16)(a % 6 * 30))) >> 12;
  WF2DMAP_OBJDrawWkMatrixSet(p->draw, PosMake(PosX(pos), PosY(pos) - lift));
  WF2DMAP_OBJDrawWkShadowMatrixSet(p->draw, pos);
}

// Starts the behaviour stored in moveKind from its beginning. Any kind other than HOP walks about,
// which includes the zero a new person starts with.
static void StartMoveKind(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p) {
  if (p->moveKind == WIFI_MCR_MOVE_HOP) {
    p->accessKind = WIFI_MCR_ACCESS_HOP;
    p->count = HOP_STEPS;
    p->move = MoveHop;
    p->drawFunc = DrawHop;
    Push(sys, WF2DMAP_OBJST_BUSY, WF2DMAP_WAY_DOWN, p);
    return;
  }
  p->accessKind = WIFI_MCR_ACCESS_WALK;
  p->count = WalkWait();
  p->move = MoveWalkAbout;
  p->drawFunc = nullptr;
  Push(sys, WF2DMAP_OBJST_NONE, Way(p), p);
}

// Spinning down into the seat, or up out of it: lifted by 192 sin(count)
// pixels, the shadow on the seat.
static void DrawSpin(WIFI_MCR_SYS *, WifiMcrMoveObj *p) {
  if (p->accessKind != WIFI_MCR_ACCESS_ARRIVE && p->accessKind != WIFI_MCR_ACCESS_LEAVE) return;
  WF2DMAP_OBJDrawWkSpinAnimeMain(p->draw);
  const WF2DMAP_Pos pos = WF2DMAP_OBJWkMatrixGet(p->obj);
  // At count 30 the sine is one half and the lift 96 pixels; at 90 it is the full 192. MoveArrive
  // counts down to 0 and MoveLeave counts up from 0, so one formula serves both ways.
  const s32 lift = (ARRIVE_LIFT * QJL_MathSinDeg((u16)p->count)) >> 12;
  WF2DMAP_OBJDrawWkMatrixSet(p->draw, PosMake(PosX(pos), PosY(pos) - lift));
  WF2DMAP_OBJDrawWkShadowMatrixSet(p->draw, pos);
  // WIFI_MCR_SetNpc hides a new friend, and this shows them once they have been placed in the air,
  // so they are not seen on the seat first.
  WF2DMAP_OBJDrawWkDrawFlagSet(p->draw, TRUE);
}

// Counts the spin down to the seat, then gives the drawing back to the library and starts the
// normal behaviour. For a friend this is the moveKind that WIFI_MCR_NpcMoveSet may have stored
// during the spin.
static BOOL MoveArrive(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p) {
  if (--p->count > 0) return FALSE;
  p->count = 0;
  WF2DMAP_OBJDrawWkUpdataFlagSet(p->draw, TRUE);
  WF2DMAP_OBJDrawWkSpinAnimeEnd(p->draw);
  if (p->obj->playid == 0) {
    p->accessKind = WIFI_MCR_ACCESS_PLAYER;
    p->move = MovePlayer;
    p->drawFunc = nullptr;
  } else {
    StartMoveKind(sys, p);
  }
  return FALSE;
}

// The one move function that can return true, which makes Update delete the person.
static BOOL MoveLeave(WIFI_MCR_SYS *, WifiMcrMoveObj *p) { return ++p->count >= (s32)WIFI_MCR_SPIN_STEPS; }

// Takes the first free slot and gives null when there is none or when the library cannot supply an
// object or its drawing. Friend number 0 stands for the player. The caller sets the access kind
// and the move function.
static WifiMcrMoveObj *PersonNew(WIFI_MCR_SYS *sys, u32 chara, u32 friendNo, WF2DMAP_Pos pos, u32 st, u32 way) {
  WifiMcrMoveObj *p = nullptr;
  for (WifiMcrMoveObj &slot : sys->people)
    if (!slot.obj) {
      p = &slot;
      break;
    }
  if (!p) return nullptr;
  const WF2DMAP_OBJData d = {PosX(pos), PosY(pos), (u16)friendNo, (u16)st, (u16)way, (u16)chara};
  WF2DMAP_OBJWk *obj = WF2DMAP_OBJWkNew(sys->objs, &d);
  if (!obj) return nullptr;
  WF2DMAP_OBJDrawWk *draw = WF2DMAP_OBJDrawWkNew(sys->objDraw, obj, friendNo == 0, sys->heap);
  if (!draw) {
    // Without its drawing the object is given back, and the slot, still untouched, stays free.
    WF2DMAP_OBJWkDel(obj);
    return nullptr;
  }
  MI_CpuFill8(p, 0, sizeof(*p));
  p->obj = obj;
  p->draw = draw;
  return p;
}

// The first cell, rows from the top and cells from the left, that `match` takes.
template <typename F>
static bool FindCell(const WIFI_MCR_SYS *sys, F match, u32 *cx, u32 *cy) {
  const u32 w = WF2DMAP_MAPSysGridXGet(sys->map), h = WF2DMAP_MAPSysGridYGet(sys->map);
  for (u32 y = 0; y < h; y++)
    for (u32 x = 0; x < w; x++)
      if (match(x, y)) {
        *cx = x;
        *cy = y;
        return true;
      }
  return false;
}

WifiMcrMoveObj *WIFI_MCR_SetPlayer(WIFI_MCR_SYS *sys, u32 chara) {
  if (!sys->initFlag) return nullptr;
  if (InUse(sys->player)) return sys->player;
  // FindCell leaves these alone when nothing matches, so a room with no exit cell starts the
  // player in the top left cell.
  u32 cx = 0, cy = 0;
  FindCell(
      sys, [&](u32 x, u32 y) { return WF2DMAP_MAPSysParamGet(sys->map, (u16)x, (u16)y) == WIFI_MCR_CELL_EXIT; },
      &cx, &cy);
  WifiMcrMoveObj *p = PersonNew(sys, chara, 0, PosMake(cx * WF2DMAP_GRID_SIZE, cy * WF2DMAP_GRID_SIZE),
                                WF2DMAP_OBJST_NONE, WF2DMAP_WAY_UP);
  if (!p) return nullptr;
  p->accessKind = WIFI_MCR_ACCESS_PLAYER;
  p->move = MovePlayer;
  sys->player = p;
  // Scrolls to the player at once, so the room is already in the right place before the next
  // Update.
  WF2DMAP_SCRContSysMain(&sys->scroll, p->obj);
  WF2DMAP_SCRDrawSysMain(sys->scrDraw, &sys->scroll);
  return p;
}

// Friend k's seat: value 7 + k % 8 over a floor of room area k / 8.
WifiMcrMoveObj *WIFI_MCR_SetNpc(WIFI_MCR_SYS *sys, u32 chara, u32 friendNo) {
  // Number 0 belongs to the player, and four areas of eight seats give numbers 1 to 32.
  if (!sys->initFlag || friendNo == 0 || friendNo > 32) return nullptr;
  const u32 k = friendNo - 1;
  u32 cx, cy;
  const bool found = FindCell(
      sys,
      [&](u32 x, u32 y) {
        // Friend 12 has k = 11, so the seat value is 7 + 3 = 10 and the cell below must belong to
        // area 1.
        return WF2DMAP_MAPSysParamGet(sys->map, (u16)x, (u16)y) == WIFI_MCR_CELL_SEAT0 + k % 8 &&
               WF2DMAP_MAPSysParamGet(sys->map, (u16)x, (u16)(y + 1)) == WIFI_MCR_CELL_AREA0 + k / 8;
      },
      &cx, &cy);
  if (!found) return nullptr;
  const WF2DMAP_Pos seat = PosMake(cx * WF2DMAP_GRID_SIZE, cy * WF2DMAP_GRID_SIZE);
  // No friend is placed on top of the player. Null here is not lasting, and the caller can ask
  // again once the player has moved.
  if (InUse(sys->player) && WF2DMAP_OBJWkMatrixGet(sys->player->obj) == seat) return nullptr;
  WifiMcrMoveObj *p = PersonNew(sys, chara, friendNo, seat, WF2DMAP_OBJST_BUSY, WF2DMAP_WAY_DOWN);
  if (!p) return nullptr;
  p->count = WIFI_MCR_SPIN_STEPS;
  p->accessKind = WIFI_MCR_ACCESS_ARRIVE;
  p->move = MoveArrive;
  p->drawFunc = DrawSpin;
  // With updating off, the library's draw pass leaves alone the lifted position that DrawSpin
  // sets.
  WF2DMAP_OBJDrawWkUpdataFlagSet(p->draw, FALSE);
  WF2DMAP_OBJDrawWkDrawFlagSet(p->draw, FALSE);
  WF2DMAP_OBJDrawWkSpinAnimeStart(p->draw);
  return p;
}

// Starts the spin out and returns. The person stays in their slot until MoveLeave finishes and
// Update deletes them, while WIFI_MCR_DelPeople removes them at once. Leaving also overrides a
// talk, after which WIFI_MCR_NpcPauseOff does nothing.
void WIFI_MCR_DelPeopleReq(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p) {
  if (!InUse(p)) return;
  p->count = 0;
  p->accessKind = WIFI_MCR_ACCESS_LEAVE;
  p->move = MoveLeave;
  p->drawFunc = DrawSpin;
  WF2DMAP_OBJDrawWkUpdataFlagSet(p->draw, FALSE);
  WF2DMAP_OBJDrawWkSpinAnimeStart(p->draw);
  Push(sys, WF2DMAP_OBJST_BUSY, Way(p), p);
}

void WIFI_MCR_DelPeople(WifiMcrMoveObj *p) {
  if (!InUse(p)) return;
  WF2DMAP_OBJDrawWkDel(p->draw);
  WF2DMAP_OBJWkDel(p->obj);
  // Zeroing frees the slot and makes InUse false for each pointer to it, sys->player included.
  MI_CpuFill8(p, 0, sizeof(*p));
}

u32 WIFI_MCR_GetFriendNo(const WifiMcrMoveObj *p) { return InUse(p) ? p->obj->playid : 0; }
u32 WIFI_MCR_GetRetWay(const WifiMcrMoveObj *p) { return InUse(p) ? WF2DMAP_OBJToolRetWayGet(Way(p)) : 0; }
u32 WIFI_MCR_PlayerSelect(const WIFI_MCR_SYS *sys) { return InUse(sys->player) ? sys->player->selectFriend : 0; }

void WIFI_MCR_NpcMoveSet(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p, u32 moveKind) {
  if (!InUse(p)) return;
  p->moveKind = (u8)moveKind;
  // A spin is not cut short: the kind is only stored, and MoveArrive starts it after landing.
  if (p->accessKind == WIFI_MCR_ACCESS_ARRIVE || p->accessKind == WIFI_MCR_ACCESS_LEAVE) return;
  StartMoveKind(sys, p);
}

void WIFI_MCR_NpcPauseOn(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p, u32 way) {
  // A second pause must be ignored, or TALK and MoveNone would overwrite the saved movement and it
  // could not resume.
  if (!InUse(p) || p->accessKind == WIFI_MCR_ACCESS_TALK) return;
  p->savedMove = p->move;
  p->savedAccessKind = p->accessKind;
  p->move = MoveNone;
  p->accessKind = WIFI_MCR_ACCESS_TALK;
  Push(sys, WF2DMAP_OBJST_NONE, way, p);
  // The library no longer refreshes this drawing, so the direction and position are set by hand.
  // Using the object's own position also brings a hopping friend back to the ground.
  WF2DMAP_OBJDrawWkUpdataFlagSet(p->draw, FALSE);
  WF2DMAP_OBJDrawWkWaySet(p->draw, way);
  WF2DMAP_OBJDrawWkMatrixSet(p->draw, WF2DMAP_OBJWkMatrixGet(p->obj));
}

void WIFI_MCR_NpcPauseOff(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p) {
  if (!InUse(p) || p->accessKind != WIFI_MCR_ACCESS_TALK) return;
  p->move = p->savedMove;
  p->accessKind = p->savedAccessKind;
  WF2DMAP_OBJDrawWkUpdataFlagSet(p->draw, TRUE);
}

// ---- cursors

void WIFI_MCR_CursorOn(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p) {
  if (!InUse(p) || !sys->personCursor) return;
  const WF2DMAP_Pos pos = WF2DMAP_OBJWkMatrixGet(p->obj);
  ClActor_SetPos(sys->personCursor, (s16)(PosX(pos) + 8), PosY(pos));
  ClActor_SetPriority(sys->personCursor, (u8)(WF2DMAP_OBJDrawWkDrawPriGet(p->draw) - 2));
  ClActor_SetVisible(sys->personCursor, TRUE);
  // The cursor takes the place of the shadow. WIFI_MCR_CursorOff does not know whose shadow it
  // was, so the caller restores it with WIFI_MCR_ShadowOn.
  WF2DMAP_OBJDrawWkShadowDrawFlagSet(p->draw, FALSE);
}

void WIFI_MCR_CursorOff(WIFI_MCR_SYS *sys) {
  if (sys->personCursor) ClActor_SetVisible(sys->personCursor, FALSE);
}

void WIFI_MCR_ShadowOn(WIFI_MCR_SYS *sys, WifiMcrMoveObj *p) {
  if (InUse(p)) WF2DMAP_OBJDrawWkShadowDrawFlagSet(p->draw, TRUE);
}

u32 WIFI_MCR_GetPlayerOnMapParam(const WIFI_MCR_SYS *sys) {
  return InUse(sys->player) ? ParamAt(sys, WF2DMAP_OBJWkMatrixGet(sys->player->obj)) : 0;
}

// Reads the cell below the player. WIFI_MCR_PCAnmStart uses it because the area number found there
// tells which PC the player is at.
u32 WIFI_MCR_GetPlayerOnUnderMapParam(const WIFI_MCR_SYS *sys) {
  if (!InUse(sys->player)) return 0;
  return ParamAt(sys, WF2DMAP_OBJToolWayPosGet(WF2DMAP_OBJWkMatrixGet(sys->player->obj), WF2DMAP_WAY_DOWN));
}

// ---- PCs

// Colour `index` of the PC colours into PC `pc`'s palette entry at the next V-blank.
static void PcColour(WIFI_MCR_SYS *sys, u32 pc, u32 index) {
  const WifiMcrPcAnm &a = sys->pcAnm;
  // The colours are missing when the palette file did not load, and the PCs then simply keep their
  // colours.
  if (!a.colours || index >= a.colourCount || pc >= WIFI_MCR_PCS) return;
  // Entries are two bytes each. Byte 226 is 7 * 32 + 2, colour 1 of palette 7, and PC 2 uses byte
  // 230. The source lies inside the palette file, which stays loaded until WIFI_MCR_Dest.
  QVS_GfdRegisterNewVramTransferTask(QVS_GFD_DST_2D_BG_PLTT_MAIN, PC_PLTT_AT + 2 * pc, &a.colours[index], 2);
}

static void PcStepLoad(WIFI_MCR_SYS *sys) {
  WifiMcrPcAnm &a = sys->pcAnm;
  const WifiMcrPcStep &s = sWifiMcrPcAnmSteps[a.step];
  a.stepTimer = s.frames;
  if (s.transfer) PcColour(sys, a.pc, s.colour);
}

// Returns the PC to the idle blinking. Its colour is next written when the blink phase changes.
static void PcUseEnd(WIFI_MCR_SYS *sys) {
  WifiMcrPcAnm &a = sys->pcAnm;
  a.running = 0;
  a.nextReq = 0;
  a.freeBits |= (u8)(1u << a.pc);
}

void WIFI_MCR_PCAnmStart(WIFI_MCR_SYS *sys) {
  if (!sys->initFlag) return;
  WifiMcrPcAnm &a = sys->pcAnm;
  // A use still running is ended first, otherwise its PC would stay out of the blinking for good.
  if (a.running) PcUseEnd(sys);
  const u32 area = WIFI_MCR_GetPlayerOnUnderMapParam(sys);
  if (area < WIFI_MCR_CELL_AREA0 || area >= (u32)WIFI_MCR_CELL_AREA0 + WIFI_MCR_PCS) return;
  a.pc = (u8)(area - WIFI_MCR_CELL_AREA0);
  // A PC in use leaves the blinking so that the two do not write the same colour: for PC 2, bits
  // 1111 become 1011.
  a.freeBits &= (u8)~(1u << a.pc);
  a.running = 1;
  a.nextReq = 0;
  a.step = 0;
  PcStepLoad(sys);
}

// Only leaves a request, which lasts for one pass of WIFI_MCR_PCAnmMain. An untimed step moves on
// because of it, and a timed step takes no notice.
void WIFI_MCR_PCAnmOff(WIFI_MCR_SYS *sys) {
  if (sys->pcAnm.running) sys->pcAnm.nextReq = 1;
}

void WIFI_MCR_PCAnmMain(WIFI_MCR_SYS *sys) {
  if (!sys->initFlag || !OddFrame()) return;
  WifiMcrPcAnm &a = sys->pcAnm;
  // All idle PCs blink together from one timer. Each time it runs out the phase flips and the wait
  // for the new phase is loaded. Leaving phase 1 writes colour 1, and leaving phase 0 writes
  // colour 2.
  if (--a.freeTimer <= 0) {
    const u32 old = a.freePhase;
    a.freePhase ^= 1;
    a.freeTimer = sWifiMcrPcAnmFreeWait[a.freePhase];
    for (u32 pc = 0; pc < WIFI_MCR_PCS; pc++)
      if (a.freeBits & (1u << pc)) PcColour(sys, pc, old == 1 ? 1 : 2);
  }
  if (!a.running) return;
  bool next;
  if (sWifiMcrPcAnmSteps[a.step].timed) next = --a.stepTimer <= 0;
  else next = a.nextReq != 0;
  a.nextReq = 0;
  if (!next) return;
  // Moving past the last step ends the use, so step always stays a valid index into the table.
  if (a.step + 1u >= WIFI_MCR_PC_STEPS) {
    PcUseEnd(sys);
    return;
  }
  a.step++;
  PcStepLoad(sys);
}

// ---- the room

void WIFI_MCR_PlayerMovePause(WIFI_MCR_SYS *sys, BOOL flag) { sys->pause = flag ? 1 : 0; }
BOOL WIFI_MCR_PlayerMovePauseGet(const WIFI_MCR_SYS *sys) { return sys->pause; }
BOOL WIFI_MCR_GetInitFlag(const WIFI_MCR_SYS *sys) { return sys->initFlag; }

// Gives null if one of the three cursor resources failed to load, so users of the cursors test for
// that. A new cursor starts hidden.
static ClActor *Cursor(WIFI_MCR_SYS *sys, u16 seq, u8 priority) {
  for (s32 r : sys->cursorRes)
    if (r < 0) return nullptr;
  const ClActorSetup s = {0, 0, seq, priority, WF2DMAP_OBJDRAW_BGPRI};
  ClActor *a = ClActor_Create(sys->unit, (u16)sys->cursorRes[0], (u16)sys->cursorRes[1], (u16)sys->cursorRes[2], &s,
                              0, sys->heap);
  if (!a) return nullptr;
  ClActor_SetAutoAnim(a, TRUE);
  ClActor_SetVisible(a, FALSE);
  return a;
}

// A layout's size from the ROM, bounded by what a layout holds; a broken
// one is an empty room.
static void LayoutSize(u32 layout, u16 *w, u16 *h) {
  // A size of 0x00180020, for example, is 32 cells wide and 24 high.
  const u32 size = WIFI_MCR_MapSizeGet(layout);
  *w = (u16)(size & 0xFFFF);
  *h = (u16)(size >> 16);
  // The cast keeps the product unsigned. Two u16 values would otherwise multiply as signed int,
  // and 65535 * 65535 does not fit there, though it does fit in a u32.
  if ((u32)*w * *h <= WIFI_MCR_LAYOUT_CELLS) return;
  std::fprintf(stderr, "qzport: club room layout %u: %u x %u cells, more than a layout holds\n", layout, *w, *h);
  *w = *h = 0;
}

// Sets up the room for slotCount friends and leaves it without people. The memory is cleared
// first, so WIFI_MCR_Dest must have run before a room is set up again in the same place.
void WIFI_MCR_Init(WIFI_MCR_SYS *sys, HeapID heap, QJL_ArcTool *arc, u32 playerChara, u32 slotCount, u32 arcId,
                   ClActUnit *unit, ClActRenderer *renderer) {
  MI_CpuFill8(sys, 0, sizeof(*sys));
  sys->heap = heap;
  sys->unit = unit;
  sys->renderer = renderer;
  sys->cursorRes[0] = ClActSys_LoadChars(arc, ARC_CURSOR_CHAR, FALSE, CLACT_VRAM_MAIN, heap);
  sys->cursorRes[1] = ClActSys_LoadPlttRange(arc, ARC_CURSOR_PLTT, CLACT_VRAM_MAIN, CURSOR_PLTT_AT, 0, 1, heap);
  sys->cursorRes[2] = ClActSys_LoadCellAnims(arc, ARC_CURSOR_CELL, ARC_CURSOR_ANIM, heap);
  sys->exitCursor = Cursor(sys, 0, 0);
  sys->personCursor = Cursor(sys, 2, 254);
  // More than 32 slots cannot be: the last layout.
  u32 layout = slotCount == 0 ? 0 : (slotCount - 1) / 8;
  // 1 to 8 slots use layout 0, 9 to 16 layout 1, and 25 to 32 layout 3. 40 slots would give 4,
  // which is brought back to 3. Zero is handled apart because 0 - 1 would wrap round.
  if (layout >= WIFI_MCR_LAYOUTS) layout = WIFI_MCR_LAYOUTS - 1;
  u16 w, h;
  LayoutSize(layout, &w, &h);
  sys->map = WF2DMAP_MAPSysInit(w, h, heap);
  WF2DMAP_MAPSysDataSet(sys->map, WIFI_MCR_MapDataGet(layout));
  sys->objs = WF2DMAP_OBJSysInit(WIFI_MCR_PEOPLE, heap);
  sys->objDraw = WF2DMAP_OBJDrawSysInit(unit, WIFI_MCR_PEOPLE, playerChara, WF_2DC_MOVETYPE_NORMAL, CLACT_VRAM_MAIN,
                                        heap);
  WF2DMAP_OBJDrawSysUnionResSet(sys->objDraw, WF_2DC_MOVETYPE_WAYONLY, heap);
  WF2DMAP_SCROLLSysDataInit(&sys->scroll);
  WF2DMAP_SCRDrawData data = sWifiMcrScrDrawData[0];
  data.arcId = (u8)arcId;
  // The layouts' screens follow one another in the archive, so the layout number is added to the
  // first one's member. The change is made in a local copy and the table stays as it is.
  data.dataIdx = (u8)(data.dataIdx + layout);
  sys->scrDraw = WF2DMAP_SCRDrawSysInit(renderer, &data, heap);
  QJL_G2DIOLoadArcVCLRDefault(arc, ARC_ROOM_PLTT, G2DIO_PLTT_MAIN_BG, 0, 0, heap);
  QJL_BGSysLoadArcVCGRStatic(arc, ARC_ROOM_CHAR, data.bgFrame, 0, 0, FALSE, heap);
  WifiMcrPcAnm &a = sys->pcAnm;
  G2dPaletteData *pd = nullptr;
  a.plttFile = QJL_G2DIOReadVCLRArc(arc, ARC_PC_PLTT, &pd, heap);
  if (a.plttFile && pd) {
    a.colours = (const u16 *)pd->pRawData;
    a.colourCount = pd->szByte / 2;
  }
  // One set bit for each PC: all of them start idle and blinking.
  a.freeBits = (1u << WIFI_MCR_PCS) - 1;
  a.freeTimer = sWifiMcrPcAnmFreeWait[0];
  sys->reqQ = WF2DMAP_REQCMDQSysInit(WIFI_MCR_COMMANDS, heap);
  // Set last, because functions that need the finished room test this flag.
  sys->initFlag = 1;
}

// People go first, while the library systems that hold them still exist, and the cursor actors go
// before the resources they are drawn from. The final clearing also resets initFlag, so a second
// call does nothing.
void WIFI_MCR_Dest(WIFI_MCR_SYS *sys) {
  if (!sys->initFlag) return;
  for (WifiMcrMoveObj &p : sys->people) WIFI_MCR_DelPeople(&p);
  WF2DMAP_REQCMDQSysExit(sys->reqQ);
  if (sys->pcAnm.plttFile) QJL_HeapFree(sys->pcAnm.plttFile);
  WF2DMAP_SCRDrawSysExit(sys->scrDraw);
  WF2DMAP_OBJDrawSysExit(sys->objDraw);
  WF2DMAP_OBJSysExit(sys->objs);
  WF2DMAP_MAPSysExit(sys->map);
  if (sys->personCursor) ClActor_Delete(sys->personCursor);
  if (sys->exitCursor) ClActor_Delete(sys->exitCursor);
  if (sys->cursorRes[2] >= 0) ClActSys_FreeCellAnims((u32)sys->cursorRes[2]);
  if (sys->cursorRes[1] >= 0) ClActSys_FreePltt((u32)sys->cursorRes[1]);
  if (sys->cursorRes[0] >= 0) ClActSys_FreeChars((u32)sys->cursorRes[0]);
  MI_CpuFill8(sys, 0, sizeof(*sys));
}

// One update of the library, its requests judged, and the drawing.
static void Update(WIFI_MCR_SYS *sys) {
  // The order matters. Objects move first, then the move functions look at the new states and push
  // requests, and the accepted requests are handed to the library for its next pass.
  WF2DMAP_OBJSysMain(sys->objs);
  for (WifiMcrMoveObj &p : sys->people)
    if (p.obj && p.move && p.move(sys, &p)) WIFI_MCR_DelPeople(&p);
  WF2DMAP_ReqCmd req;
  WF2DMAP_ActCmd act;
  while (WF2DMAP_REQCMDQSysCmdPop(sys->reqQ, &req))
    if (WF2DMAP_JUDGESysCmdJudge(sys->map, sys->objs, &req, &act)) WF2DMAP_OBJSysCmdSet(sys->objs, &act);
  if (InUse(sys->player)) WF2DMAP_SCRContSysMain(&sys->scroll, sys->player->obj);
  WF2DMAP_SCRDrawSysMain(sys->scrDraw, &sys->scroll);
  // The draw functions come after this library pass, so the lifts of DrawHop and DrawSpin replace
  // the plain positions it sets.
  WF2DMAP_OBJDrawSysUpdata(sys->objDraw);
  for (WifiMcrMoveObj &p : sys->people)
    if (p.obj && p.drawFunc) p.drawFunc(sys, &p);
  // Hidden on each update and shown again later in the same WIFI_MCR_Main call if the player still
  // stands at the exit.
  if (sys->exitCursor) ClActor_SetVisible(sys->exitCursor, FALSE);
}

// The talkable person (walking about, hopping, or the player) in the cell
// that `p` faces, or 0.
static u8 Facing(const WIFI_MCR_SYS *sys, const WifiMcrMoveObj *p) {
  // The library finds who stands in the next cell, and the loop turns that object back into a slot
  // to learn what the person is doing. The player's own number is 0, so a friend facing the player
  // gets the same result as one facing nobody.
  const WF2DMAP_OBJWk *o = WF2DMAP_OBJSysHitCheck(p->obj, sys->objs, Way(p));
  if (!o) return 0;
  for (const WifiMcrMoveObj &q : sys->people) {
    if (q.obj != o) continue;
    const bool talkable = q.accessKind == WIFI_MCR_ACCESS_PLAYER || q.accessKind == WIFI_MCR_ACCESS_WALK ||
                          q.accessKind == WIFI_MCR_ACCESS_HOP;
    return talkable ? (u8)o->playid : 0;
  }
  return 0;
}

// Call once a frame. The room itself advances on every second call, but keys are read on each, so
// a press on a skipped frame still counts.
u32 WIFI_MCR_Main(WIFI_MCR_SYS *sys) {
  if (!sys->initFlag) return WIFI_MCR_RET_NONE;
  if (OddFrame()) Update(sys);
  WifiMcrMoveObj *player = sys->player;
  // No result is given while the player is between cells or turning, so the tests below can rely
  // on a whole cell.
  if (!InUse(player) || Moving(player)) return WIFI_MCR_RET_NONE;
  const u32 pressed = GCTX_HIDGetPressedKeys(), held = GCTX_HIDGetHeldKeys();
  if (pressed & KEY_A)
    for (WifiMcrMoveObj &p : sys->people)
      if (p.obj) p.selectFriend = Facing(sys, &p);
  const WF2DMAP_Pos at = WF2DMAP_OBJWkMatrixGet(player->obj);
  // The exit needs both the cell and the direction: the cursor appears when the player faces down
  // on it, and holding down then leaves.
  if (ParamAt(sys, at) == WIFI_MCR_CELL_EXIT && Way(player) == WF2DMAP_WAY_DOWN) {
    if (sys->exitCursor) {
      ClActor_SetPos(sys->exitCursor, (s16)(PosX(at) + 8), (s16)(PosY(at) + 32));
      ClActor_SetVisible(sys->exitCursor, TRUE);
    }
    if (held & KEY_DOWN) return WIFI_MCR_RET_EXIT;
  }
  if (!(pressed & KEY_A)) return WIFI_MCR_RET_NONE;
  // selectFriend was refreshed by this same press, so it is current. A friend in front comes
  // before a PC.
  if (player->selectFriend) return WIFI_MCR_RET_TALK;
  if (Way(player) == WF2DMAP_WAY_UP &&
      ParamAt(sys, WF2DMAP_OBJToolWayPosGet(at, WF2DMAP_WAY_UP)) == WIFI_MCR_CELL_PC)
    return WIFI_MCR_RET_PC;
  return WIFI_MCR_RET_NONE;
}

}  // namespace QZ_NS
