// The detail's map page: the region map on the lower screen with the shown
// creature's places lit, the season switch, the creature's name and the
// habitat-kind panel above, and the place selection that asks for the
// habitat screen of one place.
#include "m2/voskzuv_detail_map.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_vec.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_menu_list.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/event_work.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/math.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_align.h"
#include "m2/print_queue.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/town_map_data.h"
#include "m2/voskzuv.h"
#include "m2/voskzuv_app.h"
#include "m2/voskzuv_detail.h"
#include "m2/voskzuv_detail_graphic.h"
#include "m2/voskzuv_habitat.h"
#include "m2/wordset.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// Ties a zone to the event flag that IsPlaceListed tests for it. The assert holds the struct to
// the six bytes of an asset row, two u16 and two u8, so the table can be filled as a block.
struct VoskzuvDetailMapPlaceFlag {
  u16 flag;
  u16 zone;
  u8 extra[2];
};
static_assert(sizeof(VoskzuvDetailMapPlaceFlag) == 6, "a place flag row");

// CreateLayers takes one of these per layer. The 44 bytes are the layer number, a 32-byte header,
// the mode and the enable word, in the order the asset's format string lists them.
struct VoskzuvDetailMapBGSetup {
  u32 layer;
  QJL_BGSysHeader header;
  u32 mode;
  u32 enabled;
};
static_assert(sizeof(VoskzuvDetailMapBGSetup) == 44, "a layer's set-up");

// Holds no position: CreateActors supplies the coordinates and takes the sequence and the two
// priorities from here.
struct VoskzuvDetailMapActorRow {
  u16 seq;
  u8 bgPriority;
  u8 priority;
};

// A row with no width, no height or a frame past the layer count makes no window, and
// CreateWindows then stores null for it.
struct VoskzuvDetailMapWindowRow {
  u8 frame, x, y, width, height, palette;
};

// A zone's index in this table is also the column of its byte in a habitat block. Init searches it
// to fill the place-to-column map, so the order of the rows must match the habitat files.
QZ_MACHDATA static u16 sVoskzuvDetailMapZones[VOSKZUV_DETAIL_MAP_ZONE_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_map_sVoskzuvDetailMapZones", sVoskzuvDetailMapZones, "u16")
QZ_MACHDATA static VoskzuvDetailMapPlaceFlag sVoskzuvDetailMapPlaceFlags[VOSKZUV_DETAIL_MAP_FLAG_ROWS] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_map_sVoskzuvDetailMapPlaceFlags", sVoskzuvDetailMapPlaceFlags, "u16*2,u8*2")
QZ_MACHDATA static u8 sVoskzuvDetailMapKindRects[VOSKZUV_DETAIL_MAP_KINDS][4] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_map_sVoskzuvDetailMapKindRects", sVoskzuvDetailMapKindRects, "u8")
QZ_MACHDATA static u8 sVoskzuvDetailMapKindPalettes[VOSKZUV_DETAIL_MAP_KINDS][2] = {};
// The second index is 0 for an unlit kind and 1 for a lit one, as UpdateKinds picks it.
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_map_sVoskzuvDetailMapKindPalettes", sVoskzuvDetailMapKindPalettes, "u8")
QZ_MACHDATA static VoskzuvDetailMapBGSetup sVoskzuvDetailMapBGSetups[2] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_map_sVoskzuvDetailMapBGSetups", sVoskzuvDetailMapBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static VoskzuvDetailMapBGSetup sVoskzuvDetailMapDefaultBGSetups[2] = {};
// These rows are put back by the last step of Main, so the next page finds the usual layers.
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_map_sVoskzuvDetailMapDefaultBGSetups", sVoskzuvDetailMapDefaultBGSetups,
         "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static VoskzuvDetailMapActorRow sVoskzuvDetailMapActors[VOSKZUV_DETAIL_MAP_ACTORS] = {};
// Rows use the same index as the actors array, so reordering one means reordering the other.
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_map_sVoskzuvDetailMapActors", sVoskzuvDetailMapActors, "u16,u8*2")
QZ_MACHDATA static ClActSurfaceSetup sVoskzuvDetailMapSurface[1] = {};
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_map_sVoskzuvDetailMapSurface", sVoskzuvDetailMapSurface, "s16*4,u32*2")
QZ_MACHDATA static VoskzuvDetailMapWindowRow
    sVoskzuvDetailMapWindows[VOSKZUV_DETAIL_MAP_WINDOWS + VOSKZUV_DETAIL_MAP_BLANK_WINDOWS] = {};
// The first VOSKZUV_DETAIL_MAP_WINDOWS rows are the windows that get text; the rest are the blank
// ones, which are flushed once at creation and then left alone.
QZ_ASSET(QZ_GAME_CODE, "voskzuv_detail_map_sVoskzuvDetailMapWindows", sVoskzuvDetailMapWindows, "u8")

QZ_MACHDATA VoskzuvDetailProcFuncs VOSKZUV_DETAIL_MAP_PROC_FUNCS = {
    VoskzuvDetailMap_Init, VoskzuvDetailMap_Main, VoskzuvDetailMap_Exit, VoskzuvDetailMap_Command, nullptr};

namespace {

enum : u32 {
  OVERLAY_MAP = 144,
  ARC_HABITAT = 176,
  ARC_TOWN_MAP_GRAPHICS = 84,
  ARC_GRAPHICS = 157,
  ARC_FONT = 23,
  MSG_ARC = 2,
  MSG_PAGE = 441,
  MSG_PLACES = 109,
  MSG_UNKNOWN = 128,
  MSG_NAME = 190,
  // First of four messages in a row, one per season: season 2 reads message 193.
  MSG_SEASON = 191,
  MSG_BUTTON = 210,
  COLOUR_TEXT = 0x3C40,
  COLOUR_INACTIVE = 0x0820,
  SE_SEASON = 1354,
  SE_SELECT = 1356,
  SE_CURSOR_PLACE = 1352,
  SHORTCUT_MAP = 21,
  FLAG_KIND_1 = 2439,
  FLAG_KIND_2 = 2437,
  // A squared pixel distance, 12 by 12, so FindNearestPlace needs no square root.
  NEAR_SQUARED = 144,
  // Touches at this height or lower are left to the touch bar; the glow's windows stop here too.
  TOUCHBAR_Y = 168,
  MOVE_SET_X = 0,
  MOVE_SET_Y = 3,
  MOVE_ADD_Y = 4,
  MOVE_SUB_Y = 5,
  // Row numbers in the resources table, one per graphics set that LoadSet fills.
  RES_TOWN = 0,
  RES_PAGE = 1,
  RES_AREA = 2,
  PANEL_LAYER = 7,
  // The icon travels from 176 to 112, which is 64 pixels, the same distance as the panel's slide.
  ICON_REST_Y = 176,
  ICON_UP_Y = 112,
  PANEL_SLIDE_TO = 64,
  // The lower screen's layers and sprites, and the backdrop.
  PLANES_ALL = 0x3F,
};

// Fixed point with 12 fraction bits, so 4096 is one pixel. NEAR_PULL is about 1.73 pixels: an
// offset of one pixel on both axes (about 5793) is under it and snaps, while two pixels on one
// axis (8192) is not.
constexpr s32 FX_ONE = 4096, NEAR_PULL = 7094;

HeapID Heap(const void *param) { return (HeapID)((const VoskzuvDetailMapParam *)param)->heapId; }
GameData *Gd(VoskzuvDetailCommon *c) { return VoskzuvDetailCommon_GetGameData(c); }
VoskzuvHabitatSave *HabitatSave(VoskzuvDetailCommon *c) {
  return SaveControl_GetVoskzuvHabitatSave(GameData_GetSaveControl(Gd(c)));
}

// Takes null, so an actor that could not be created needs no check at the call sites.
void Show(ClActor *a, BOOL on) {
  if (a) ClActor_SetVisible(a, on);
}
// A missing actor counts as hidden, which the change steps rely on when they ask whether the
// unknown sign is up.
bool Shown(const ClActor *a) { return a && ClActor_IsVisible(a); }
void Seq(ClActor *a, u16 seq) {
  if (a) ClActor_SetSequence(a, seq);
}

// Town map fields; a place index outside the table reads none.
u16 Param(const VoskzuvDetailMapWork *w, u32 place, u16 field) {
  // Coordinates come back as u16 and callers cast them to s16, so a caller must have a valid place
  // before it uses one as a position.
  if (!w->townMap || place >= VOSKZUV_DETAIL_MAP_PLACES) return TOWN_MAP_DATA_NONE;
  return TownMapData_GetParam(w->townMap, (u16)place, field);
}

// ---------------------------------------------------------------- habitat file

// The block shown: the season's when the file has four, else the one.
u32 Block(const VoskzuvDetailMapWork *w) { return w->seasonal ? w->season : 0; }

// A byte of the file, 0 past its end.
u8 FileByte(const VoskzuvDetailMapWork *w, u32 offset) {
  return w->habitat && offset < w->habitatSize ? w->habitat[offset] : 0;
}

// A block the file does not hold whole reads as unknown.
bool BlockKnown(const VoskzuvDetailMapWork *w, u32 block) {
  // Byte 0 of the file is a header and the blocks follow it. Each block starts with a state byte,
  // 0 for known, and its column bytes come after that. For block 0 the state is byte 1 and the
  // file must hold at least 1 + VOSKZUV_DETAIL_MAP_BLOCK bytes.
  const u32 end = 1 + VOSKZUV_DETAIL_MAP_BLOCK * (block + 1);
  if (!w->habitat || w->habitatSize < end) return false;
  return w->habitat[1 + VOSKZUV_DETAIL_MAP_BLOCK * block] == 0;
}

// The stored answer goes stale when the file or the season changes, so ReadHabitat and
// ChangeSeason both call this before anything reads w->known.
void ComputeKnown(VoskzuvDetailMapWork *w) { w->known = BlockKnown(w, Block(w)); }


// ---------------------------------------------------------------- windows

PrintWindow Pw(VoskzuvDetailMapWork *w, u32 i) {
  PrintWindow p{};
  PrintWindow_Init(&p, w->windows[i].window);
  return p;
}

// Only the bitmap is wiped here; the screen follows when UpdateWindows flushes the pending window.
void ClearWindow(VoskzuvDetailMapWork *w, u32 i) {
  if (!w->windows[i].window) return;
  // Text still waiting in the queue would otherwise be drawn onto the bitmap after it was wiped.
  if (w->printQueues[i]) PrintQueue_Clear(w->printQueues[i]);
  QJL_BitmapFill(BmpWin_GetBitmap(w->windows[i].window), 0);
  w->windows[i].pending = TRUE;
}

// Queues the text and marks the window pending. Without a window, string, font or queue nothing is
// printed, and the window keeps what it had.
void PrintStr(VoskzuvDetailMapWork *w, u32 i, const QJL_StrBuf *s, s32 x, s32 y, u16 colour, u32 align) {
  if (!w->windows[i].window || !s || !w->font || !w->printQueues[i]) return;
  PrintWindow p = Pw(w, i);
  PrintStrAligned(&p, w->printQueues[i], x, y, s, w->font, colour, align);
  w->windows[i].pending = TRUE;
}

void PrintMsg(VoskzuvDetailMapWork *w, u32 i, QJL_MsgData *m, u32 msg, s32 x, s32 y, u16 colour, u32 align) {
  if (!m) return;
  QJL_StrBuf *s = QJL_MsgDataLoadStrbufNew(m, msg);
  PrintStr(w, i, s, x, y, colour, align);
  if (s) QJL_StrBufFree(s);
}

// The width is in tiles of 8 pixels, so times 4 gives the middle: a window 10 tiles wide is
// centred at 40.
s32 CentreX(VoskzuvDetailMapWork *w, u32 i) {
  return w->windows[i].window ? BmpWin_GetSizeX(w->windows[i].window) * 4 : 0;
}

// Main runs this after all the page's logic, so text printed during a call is already considered
// at the end of it. Each window is flushed once per change, not on every call.
void UpdateWindows(VoskzuvDetailMapWork *w) {
  for (u32 i = 0; i < VOSKZUV_DETAIL_MAP_WINDOWS; i++) {
    if (w->printQueues[i]) PrintQueue_Main(w->printQueues[i]);
    VoskzuvDetailMapWindow &win = w->windows[i];
    if (!win.window || !win.pending) continue;
    // A window whose text is still being drawn stays pending, so half-printed text is not sent to
    // the screen.
    if (w->printQueues[i] && PrintQueue_IsBitmapPending(w->printQueues[i], BmpWin_GetBitmap(win.window))) continue;
    BmpWin_FlushChar(win.window);
    BmpWin_FlushMap(win.window);
    QJL_BGSysQueueScrLoad(BmpWin_GetBGIndex(win.window));
    win.pending = FALSE;
  }
}

}  // namespace

// ---------------------------------------------------------------- places

void VoskzuvDetailMap_ReadHabitat(VoskzuvDetailMapWork *w, u32 species, HeapID heap) {
  // The old file goes first and the size returns to 0, so a creature without a file, or a failed
  // read, ends up unknown instead of showing the previous creature's places.
  if (w->habitat) QJL_HeapFree(w->habitat);
  w->habitat = nullptr;
  w->habitatSize = 0;
  // Species count from 1 and archive entries from 0. Testing for species 0 first keeps the
  // subtraction from wrapping.
  if (species >= 1 && w->habitatArchive && species - 1 < QJL_ArcToolGetDataMax(w->habitatArchive)) {
    const u32 size = QJL_ArcToolGetDataLength(w->habitatArchive, species - 1);
    if (size > 0) {
      w->habitat = (u8 *)QJL_ArcToolReadHeapNew(w->habitatArchive, species - 1, heap);
      // The size is set only once the data is there, so a non-zero size means the buffer can be
      // read.
      if (w->habitat) w->habitatSize = size;
    }
  }
  // A header byte of 0 means four season blocks. An empty file also reads as 0 here, which is why
  // the size test has to come after this line.
  w->seasonal = FileByte(w, 0) == 0;
  // A file of one byte or none holds no block: it says nothing of seasons.
  if (w->habitatSize < 1 + VOSKZUV_DETAIL_MAP_BLOCK) w->seasonal = FALSE;
  // Needs the seasonal flag in its final form, since that decides which block is looked at.
  ComputeKnown(w);
}

u8 VoskzuvDetailMap_GetKinds(const VoskzuvDetailMapWork *w, u32 column) {
  // The result is a set of bits in three groups, 0x07, 0x18 and 0x60, one group per habitat kind;
  // an outside column reads as no kinds.
  if (column >= VOSKZUV_DETAIL_MAP_COLUMNS) return 0;
  // The 2 skips the file's header byte and the block's state byte. Column 3 of block 0 is
  // therefore byte 5, and each later season lies one block further on.
  return FileByte(w, 2 + VOSKZUV_DETAIL_MAP_BLOCK * Block(w) + column);
}

// Measures to each place's cursor point and serves the pull on the key-driven cursor, not the
// choice of place. On equal distances the lower index wins, as a later place must be strictly
// nearer.
u32 VoskzuvDetailMap_FindNearestPlace(const VoskzuvDetailMapWork *w, s32 x, s32 y) {
  u32 best = VOSKZUV_DETAIL_MAP_NO_PLACE;
  s32 bestD = 0;
  for (u32 p = 0; p < VOSKZUV_DETAIL_MAP_PLACES; p++) {
    if (w->places[p].kind == VOSKZUV_DETAIL_MAP_PLACE_HIDDEN) continue;
    const s32 dx = (s16)Param(w, p, TOWN_MAP_PARAM_CURSOR_X) - x, dy = (s16)Param(w, p, TOWN_MAP_PARAM_CURSOR_Y) - y;
    const s32 d = dx * dx + dy * dy;
    // Twelve pixels or more is too far: an offset of 8 and 8 gives 128 and counts, 5 and 12 gives
    // 169 and does not.
    if (d >= (s32)NEAR_SQUARED) continue;
    if (best == VOSKZUV_DETAIL_MAP_NO_PLACE || d < bestD) best = p, bestD = d;
  }
  return best;
}

// Decides which place a point belongs to, for touches and for the key cursor alike. Each place is
// a capsule, a line from its start to its end with a radius, and the point is tested as a sphere
// of radius 0.
u32 VoskzuvDetailMap_FindTouchedPlace(const VoskzuvDetailMapWork *w, s32 x, s32 y) {
  u32 best = VOSKZUV_DETAIL_MAP_NO_PLACE;
  FX_fx32 bestD = 0;
  for (u32 p = 0; p < VOSKZUV_DETAIL_MAP_PLACES; p++) {
    if (w->places[p].kind == VOSKZUV_DETAIL_MAP_PLACE_HIDDEN) continue;
    // The loaded table may have fewer entries than the page has places; those past its end have no
    // hit shape to test.
    if (!w->townMap || p >= w->townMap->entries) continue;
    const VEC_Vec a = {(s16)Param(w, p, TOWN_MAP_PARAM_HIT_START_X) * FX_ONE,
                       (s16)Param(w, p, TOWN_MAP_PARAM_HIT_START_Y) * FX_ONE, 0};
    const VEC_Vec b = {(s16)Param(w, p, TOWN_MAP_PARAM_HIT_END_X) * FX_ONE,
                       (s16)Param(w, p, TOWN_MAP_PARAM_HIT_END_Y) * FX_ONE, 0};
    const VEC_Vec at = {x * FX_ONE, y * FX_ONE, 0};
    CalcCapsule capsule;
    CalcSphere sphere;
    CalcCapsule_Set(&capsule, &a, &b, (s16)Param(w, p, TOWN_MAP_PARAM_HIT_RADIUS) * FX_ONE);
    CalcSphere_Set(&sphere, &at, 0);
    CalcHitResult hit{};
    if (!CalcCapsule_HitSphere(&capsule, &sphere, &hit)) continue;
    // Where shapes overlap, the smallest hit distance wins, and the lower index on a tie.
    if (best == VOSKZUV_DETAIL_MAP_NO_PLACE || hit.distance < bestD) best = p, bestD = hit.distance;
  }
  return best;
}

// The player's zone is first turned into the zone the map uses for it, then looked up in the
// table. A negative answer, or one past the page's places, becomes NO_PLACE, so callers have one
// value to test.
u32 VoskzuvDetailMap_GetPlayerPlace(const VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  if (!w->townMap) return VOSKZUV_DETAIL_MAP_NO_PLACE;
  const u32 zone = TownMap_GetMapZone(Gd(c), PlayerState_GetZoneID(GameData_GetPlayerState(Gd(c))));
  const s32 p = TownMapData_GetPlaceByZone(w->townMap, (u16)zone);
  return p >= 0 && (u32)p < VOSKZUV_DETAIL_MAP_PLACES ? (u32)p : VOSKZUV_DETAIL_MAP_NO_PLACE;
}

namespace {

// Declared early because the change helpers below call SetState, while SetState itself calls the
// printing and button helpers.
void SetState(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c, u32 state);

VoskzuvDetailTouchbar *Bar(VoskzuvDetailCommon *c) { return VoskzuvDetailCommon_GetTouchbar(c); }

// The place's column byte in the current block.
u8 PlaceKinds(const VoskzuvDetailMapWork *w, u32 place) {
  // Keeps the order table from being read out of range when no place is selected.
  if (place >= VOSKZUV_DETAIL_MAP_PLACES) return 0;
  return VoskzuvDetailMap_GetKinds(w, w->order[place]);
}

// Prints the name of w->place and moves the marker to it. With no place selected the window stays
// blank and the marker is hidden, so calling this after any change of w->place brings both into
// line.
void PrintPlace(VoskzuvDetailMapWork *w) {
  ClearWindow(w, VOSKZUV_DETAIL_MAP_WIN_PLACE);
  ClActor *marker = w->actors[VOSKZUV_DETAIL_MAP_ACT_MARKER];
  if (w->place >= VOSKZUV_DETAIL_MAP_PLACES) {
    Show(marker, FALSE);
    return;
  }
  const u16 zone = Param(w, w->place, TOWN_MAP_PARAM_ZONE);
  PrintMsg(w, VOSKZUV_DETAIL_MAP_WIN_PLACE, w->placeNames, ZoneData_GetPlaceNameID(zone), 0, 1, COLOUR_TEXT,
           ALIGN_LEFT);
  if (marker) {
    ClActor_SetPos(marker, (s16)Param(w, w->place, TOWN_MAP_PARAM_MARKER_X),
                   (s16)Param(w, w->place, TOWN_MAP_PARAM_MARKER_Y));
    Seq(marker, 5);
    Show(marker, TRUE);
  }
}

// Adds text without clearing, so the window must be empty beforehand; ChangeSeason clears it just
// before calling.
void PrintSeason(VoskzuvDetailMapWork *w) {
  PrintMsg(w, VOSKZUV_DETAIL_MAP_WIN_SEASON, w->messages, MSG_SEASON + w->season,
           CentreX(w, VOSKZUV_DETAIL_MAP_WIN_SEASON), 1, COLOUR_TEXT, ALIGN_CENTRE);
}

// The place's zone has an event flag row, and that flag is set.
bool IsPlaceListed(VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c, u32 place) {
  const u16 zone = Param(w, place, TOWN_MAP_PARAM_ZONE);
  // The first row with this zone decides, whether its flag is set or not; later rows for the same
  // zone are not reached.
  for (const VoskzuvDetailMapPlaceFlag &row : sVoskzuvDetailMapPlaceFlags)
    if (row.zone == zone) return EventWork_FlagGet(GameData_GetEventWork(Gd(c)), row.flag);
  return false;
}

// Whether the selected place leads to the habitat screen; stores its type.
bool SetHabitatKind(VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  // An unknown creature or an unselected place stops here, before the save is touched.
  if (!w->known || w->place >= VOSKZUV_DETAIL_MAP_PLACES) return false;
  const u8 kinds = PlaceKinds(w, w->place);
  if (!kinds || !IsPlaceListed(w, c, w->place)) return false;
  EventWork *ev = GameData_GetEventWork(Gd(c));
  u32 type;
  // The first usable kind wins. The 0x07 group needs no flag, the other two need their own. With
  // kinds 0x28, FLAG_KIND_1 clear and FLAG_KIND_2 set, the 0x08 bit is passed over and the 0x20
  // bit gives type 2.
  if (kinds & 0x07) type = 0;
  else if ((kinds & 0x18) && EventWork_FlagGet(ev, FLAG_KIND_1)) type = 1;
  else if ((kinds & 0x60) && EventWork_FlagGet(ev, FLAG_KIND_2)) type = 2;
  else return false;
  // Written only when the place can be opened, so the stored type belongs to the place for which
  // the button was last made active.
  VoskzuvHabitatSave_SetType(HabitatSave(c), type);
  return true;
}

void UpdateButton(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c, bool show) {
  // Reset before every exit path, so the parameter names a zone only while the button is active.
  p->placeZone = VOSKZUV_DETAIL_PLACE_NONE;
  VoskzuvDetailTouchbar *t = Bar(c);
  if (!show || !VoskZuv_IsHabitatListEnabled(GameData_GetVoskzuv(Gd(c)))) {
    VoskzuvDetailTouchbar_SetMapPlaceVisible(t, FALSE);
    return;
  }
  Show(w->actors[VOSKZUV_DETAIL_MAP_ACT_SPARE], FALSE);
  VoskzuvDetailTouchbar_SetMapPlaceVisible(t, TRUE);
  // This call also writes the habitat type to the save, so refreshing the button is not a pure
  // display step.
  const bool active = SetHabitatKind(w, c);
  if (active) p->placeZone = Param(w, w->place, TOWN_MAP_PARAM_ZONE);
  VoskzuvDetailTouchbar_SetMapPlaceActive(t, active);
  ClearWindow(w, VOSKZUV_DETAIL_MAP_WIN_BUTTON);
  PrintMsg(w, VOSKZUV_DETAIL_MAP_WIN_BUTTON, w->messages, MSG_BUTTON, 0, 5, active ? COLOUR_TEXT : COLOUR_INACTIVE,
           ALIGN_LEFT);
}

void ClearButton(VoskzuvDetailMapWork *w) { ClearWindow(w, VOSKZUV_DETAIL_MAP_WIN_BUTTON); }

// Brings the three kind panels into line with the selected place, and the button too while
// selecting. It works from w->known, w->place, the season and w->state, so these must be up to
// date first.
void UpdateKinds(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  const u8 kinds = w->known && w->place < VOSKZUV_DETAIL_MAP_PLACES ? PlaceKinds(w, w->place) : 0;
  // Kinds 0x21 has bits in the first and last groups, so the panels take palette entries 1, 0 and
  // 1. Kinds 0 leaves all three unlit.
  const bool lit[VOSKZUV_DETAIL_MAP_KINDS] = {(kinds & 0x07) != 0, (kinds & 0x18) != 0, (kinds & 0x60) != 0};
  for (u32 k = 0; k < VOSKZUV_DETAIL_MAP_KINDS; k++) {
    const u8 *r = sVoskzuvDetailMapKindRects[k];
    QJL_BGSysSetScrPaletteNo(PANEL_LAYER, r[0], r[1], r[2], r[3], sVoskzuvDetailMapKindPalettes[k][lit[k] ? 1 : 0]);
  }
  if (w->state == VOSKZUV_DETAIL_MAP_SELECT || w->state == VOSKZUV_DETAIL_MAP_SELECT_CHANGE)
    UpdateButton(p, w, c, true);
  // The palette numbers were changed in the layer's screen buffer; the queued load brings them to
  // video memory.
  QJL_BGSysQueueScrLoad(PANEL_LAYER);
}

// Puts the key cursor back on the selected place, falling back to the player's place when none is
// selected. If the player is off the map as well, the cursor goes to the corner at 0, 0.
void ResetCursor(VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  if (w->place == VOSKZUV_DETAIL_MAP_NO_PLACE) w->place = (u8)VoskzuvDetailMap_GetPlayerPlace(w, c);
  ClActor *cursor = w->actors[VOSKZUV_DETAIL_MAP_ACT_CURSOR];
  if (!cursor) return;
  if (w->place < VOSKZUV_DETAIL_MAP_PLACES)
    ClActor_SetPos(cursor, (s16)Param(w, w->place, TOWN_MAP_PARAM_MARKER_X),
                   (s16)Param(w, w->place, TOWN_MAP_PARAM_MARKER_Y));
  else
    ClActor_SetPos(cursor, 0, 0);
  Show(cursor, TRUE);
}

void SelectPlayerPlace(VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  // Replaces an existing choice, unlike ResetCursor, which keeps one.
  w->place = (u8)VoskzuvDetailMap_GetPlayerPlace(w, c);
  ResetCursor(w, c);
}

// A change starts only from the two resting states. In a transitional state the request is
// dropped, and a change already running reads the new values in its remaining steps.
void StartChange(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  if (w->state == VOSKZUV_DETAIL_MAP_VIEW) SetState(p, w, c, VOSKZUV_DETAIL_MAP_CHANGE);
  else if (w->state == VOSKZUV_DETAIL_MAP_SELECT) SetState(p, w, c, VOSKZUV_DETAIL_MAP_SELECT_CHANGE);
}

void ShowHabitat(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  // Sets changeStep to 1 by way of SetState; the map itself is redrawn by the following
  // UpdateState calls.
  StartChange(p, w, c);
  UpdateKinds(p, w, c);
}

// Change step 1.
void HideHabitat(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  ClActor *sign = w->actors[VOSKZUV_DETAIL_MAP_ACT_UNKNOWN];
  // No sign means the map shows a known creature or nothing yet, so the lit areas go. If the new
  // creature or season is unknown, the player marker, cursor, marker and place name go with them.
  if (!Shown(sign)) {
    for (ClActor *a : w->areas) Show(a, FALSE);
    if (!w->known) {
      Show(w->actors[VOSKZUV_DETAIL_MAP_ACT_PLAYER], FALSE);
      // The place is dropped before UpdateKinds runs, so that the panels and the button go dark as
      // well.
      w->place = VOSKZUV_DETAIL_MAP_NO_PLACE;
      Show(w->actors[VOSKZUV_DETAIL_MAP_ACT_CURSOR], FALSE);
      Show(w->actors[VOSKZUV_DETAIL_MAP_ACT_MARKER], FALSE);
      ClearWindow(w, VOSKZUV_DETAIL_MAP_WIN_PLACE);
      UpdateKinds(p, w, c);
    }
  } else if (w->known) {
    // The sign was up and the new state is known. If it is still unknown, neither branch acts and
    // sign and text stay as they are.
    ClearWindow(w, VOSKZUV_DETAIL_MAP_WIN_UNKNOWN);
    Show(sign, FALSE);
  }
}

// Change step 2.
void RequestHabitatBlend(VoskzuvDetailMapWork *w) {
  // HideHabitat has already taken the sign down if the map is now known. A sign still up therefore
  // means unknown before and after, and the dim blend is already in place.
  if (Shown(w->actors[VOSKZUV_DETAIL_MAP_ACT_UNKNOWN])) return;
  // Just a request: VBlank writes the registers and clears it.
  w->blendRequest = w->known ? VOSKZUV_DETAIL_MAP_BLEND_HIGHLIGHT : VOSKZUV_DETAIL_MAP_BLEND_DIM;
}

// Change step 3.
void ShowAreas(VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  // Runs after the blend request, so the areas appear under the new blend and not under the old
  // one.
  ClActor *sign = w->actors[VOSKZUV_DETAIL_MAP_ACT_UNKNOWN];
  if (w->known) {
    for (u32 p = 0; p < VOSKZUV_DETAIL_MAP_PLACES; p++)
      if (w->places[p].kind != VOSKZUV_DETAIL_MAP_PLACE_HIDDEN && PlaceKinds(w, p)) Show(w->areas[p], TRUE);
    ClActor *player = w->actors[VOSKZUV_DETAIL_MAP_ACT_PLAYER];
    // A player off the map has no marker.
    if (!Shown(player) && VoskzuvDetailMap_GetPlayerPlace(w, c) < VOSKZUV_DETAIL_MAP_PLACES) Show(player, TRUE);
  } else if (!Shown(sign)) {
    // With the sign still up from the last creature the text is there too, and printing again
    // would draw over it.
    PrintMsg(w, VOSKZUV_DETAIL_MAP_WIN_UNKNOWN, w->messages, MSG_UNKNOWN, CentreX(w, VOSKZUV_DETAIL_MAP_WIN_UNKNOWN),
             1, COLOUR_TEXT, ALIGN_CENTRE);
    Show(sign, TRUE);
  }
}

// One step per call of Main, with the steps in this order: hide the old areas, ask for the blend,
// show the new ones. Spreading them out lets VBlank apply the blend in between. A changeStep of 0
// tells Main that the change is over.
void ChangeStep(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c, u32 endState) {
  switch (w->changeStep) {
  case 1:
    HideHabitat(p, w, c);
    w->changeStep = 2;
    break;
  case 2:
    RequestHabitatBlend(w);
    w->changeStep = 3;
    break;
  case 3:
    ShowAreas(w, c);
    w->changeStep = 0;
    // The change ends in the resting state it came from, VIEW or SELECT, and leaving the change
    // state lets SetState release the bar.
    SetState(p, w, c, endState);
    break;
  default: break;
  }
}

// The way out mirrors ChangeStep: take down what is shown, ask for the blend reset, then wait one
// more step so that the reset is applied before step 6 of Main starts the fade.
void ExitStep(VoskzuvDetailMapWork *w) {
  switch (w->changeStep) {
  case 1:
    // The sign and the lit areas exclude each other, so one of the two is all there is to hide.
    if (ClActor *sign = w->actors[VOSKZUV_DETAIL_MAP_ACT_UNKNOWN]; Shown(sign)) {
      ClearWindow(w, VOSKZUV_DETAIL_MAP_WIN_UNKNOWN);
      Show(sign, FALSE);
    } else {
      for (ClActor *a : w->areas) Show(a, FALSE);
    }
    w->changeStep = 2;
    break;
  case 2:
    w->blendRequest = VOSKZUV_DETAIL_MAP_BLEND_RESET;
    w->changeStep = 3;
    break;
  case 3: w->changeStep = 0; break;
  default: break;
  }
}

void ActivateBar(VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  // Held back while a season arrow plays or before the page is fully in. In the first case
  // UpdateArrows activates the bar once the arrow ends.
  if (w->arrow == VOSKZUV_DETAIL_MAP_NO_ARROW && w->barAllowed) VoskzuvDetailTouchbar_SetActive(Bar(c), TRUE);
}

void SetBarType(VoskzuvDetailCommon *c, u32 type) {
  VoskzuvDetailTouchbar_SetType(Bar(c), type, 1, VoskzuvDetailCommon_GetCount(c) > 1);
}

// Does the work of leaving the old state for the new one, then stores the new one. A pair with no
// case here is simply stored. Selection runs VIEW, SELECT_START, SELECT_OPEN, SELECT, then
// SELECT_LEAVE, SELECT_CLOSE and back to VIEW; the change states are detours from VIEW and SELECT.
void SetState(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c, u32 state) {
  VoskzuvDetailTouchbar *t = Bar(c);
  switch (w->state) {
  case VOSKZUV_DETAIL_MAP_VIEW:
    // Starts ChangeStep or ExitStep, whichever UpdateState runs for the new state.
    if (state == VOSKZUV_DETAIL_MAP_CHANGE || state == VOSKZUV_DETAIL_MAP_EXIT) w->changeStep = 1;
    break;
  case VOSKZUV_DETAIL_MAP_SELECT_START:
    // The bar is hidden one step before SELECT_OPEN gives it a new type, so the swap is not seen.
    if (state == VOSKZUV_DETAIL_MAP_SELECT_OPEN) VoskzuvDetailTouchbar_SetVisibleAll(t, FALSE);
    break;
  case VOSKZUV_DETAIL_MAP_SELECT_OPEN:
    if (state != VOSKZUV_DETAIL_MAP_SELECT) break;
    // Slide values: 1 is moving up, 2 is up, 3 is moving down and 0 is at rest. UpdateSlides makes
    // the moves.
    w->panelSlide = 1;
    w->iconSlide = 1;
    if (w->known) {
      // Selection opened by touch looks up the place at the stored touch point; opened by key it
      // starts at the player's place with the cursor shown.
      if (w->touchChosen) {
        w->place = (u8)VoskzuvDetailMap_FindTouchedPlace(w, w->touchX, w->touchY);
        if (w->place < VOSKZUV_DETAIL_MAP_PLACES) Show(w->actors[VOSKZUV_DETAIL_MAP_ACT_MARKER], TRUE);
      } else {
        SelectPlayerPlace(w, c);
      }
      PrintPlace(w);
      UpdateKinds(p, w, c);
    }
    SetBarType(c, VOSKZUV_DETAIL_TOUCHBAR_MAP);
    // The new bar keeps the view bar's inactive state; without this its
    // return and place items would never answer.
    ActivateBar(w, c);
    w->place = VOSKZUV_DETAIL_MAP_NO_PLACE;
    w->state = state;  // the button reads the selection state
    UpdateButton(p, w, c, true);
    break;
  case VOSKZUV_DETAIL_MAP_CHANGE:
    if (state != VOSKZUV_DETAIL_MAP_VIEW) break;
    // An arrow press on the bar has two ends: this page's change and the bar's own command.
    // Whichever comes last unlocks the bar; the other half of this pair is in Command.
    if (w->arrowPending) {
      w->changeFinished = TRUE;
      if (w->arrowEnded) {
        w->arrowPending = FALSE;
        VoskzuvDetailTouchbar_Unlock(t);
      }
    }
    ActivateBar(w, c);
    break;
  case VOSKZUV_DETAIL_MAP_SELECT:
    if (state == VOSKZUV_DETAIL_MAP_SELECT_CHANGE) w->changeStep = 1;
    break;
  case VOSKZUV_DETAIL_MAP_SELECT_LEAVE:
    if (state != VOSKZUV_DETAIL_MAP_SELECT_CLOSE) break;
    VoskzuvDetailTouchbar_SetVisibleAll(t, FALSE);
    // Also clears the parameter's place zone, so leaving the selection leaves no chosen place
    // behind.
    UpdateButton(p, w, c, false);
    ClearButton(w);
    break;
  case VOSKZUV_DETAIL_MAP_SELECT_CLOSE:
    if (state != VOSKZUV_DETAIL_MAP_VIEW) break;
    w->iconSlide = 3;
    w->panelSlide = 3;
    Show(w->actors[VOSKZUV_DETAIL_MAP_ACT_CURSOR], FALSE);
    Show(w->actors[VOSKZUV_DETAIL_MAP_ACT_MARKER], FALSE);
    SetBarType(c, VOSKZUV_DETAIL_TOUCHBAR_GENERAL);
    // The bar has just been given its general type, so the shortcut's check mark is set again from
    // the save.
    VoskzuvDetailTouchbar_SetCheck(t, GameData_IsShortcutRegistered(Gd(c), SHORTCUT_MAP));
    break;
  case VOSKZUV_DETAIL_MAP_SELECT_CHANGE:
    if (state != VOSKZUV_DETAIL_MAP_SELECT) break;
    VoskzuvDetailTouchbar_Unlock(t);
    ActivateBar(w, c);
    break;
  default: break;
  }
  // Stored last because the cases above read the old state from w->state.
  w->state = state;
}

// Each opening and closing state lasts one call. Main runs this after the input, so a selection
// made in this call already reaches SELECT_OPEN in it. VIEW, SELECT and anything else wait for
// input or commands.
void UpdateState(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  switch (w->state) {
  case VOSKZUV_DETAIL_MAP_SELECT_START: SetState(p, w, c, VOSKZUV_DETAIL_MAP_SELECT_OPEN); break;
  case VOSKZUV_DETAIL_MAP_SELECT_OPEN: SetState(p, w, c, VOSKZUV_DETAIL_MAP_SELECT); break;
  case VOSKZUV_DETAIL_MAP_CHANGE: ChangeStep(p, w, c, VOSKZUV_DETAIL_MAP_VIEW); break;
  case VOSKZUV_DETAIL_MAP_EXIT: ExitStep(w); break;
  case VOSKZUV_DETAIL_MAP_SELECT_LEAVE: SetState(p, w, c, VOSKZUV_DETAIL_MAP_SELECT_CLOSE); break;
  case VOSKZUV_DETAIL_MAP_SELECT_CLOSE: SetState(p, w, c, VOSKZUV_DETAIL_MAP_VIEW); break;
  case VOSKZUV_DETAIL_MAP_SELECT_CHANGE: ChangeStep(p, w, c, VOSKZUV_DETAIL_MAP_SELECT); break;
  default: break;
  }
}

void ChangeSeason(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c, bool forward,
                  bool byTouch) {
  // The caller has already stepped w->season, so this looks at the new season's block.
  ComputeKnown(w);
  ClearWindow(w, VOSKZUV_DETAIL_MAP_WIN_SEASON);
  PrintSeason(w);
  ClActor *pressed = w->actors[forward ? VOSKZUV_DETAIL_MAP_ACT_RIGHT : VOSKZUV_DETAIL_MAP_ACT_LEFT];
  ClActor *other = w->actors[forward ? VOSKZUV_DETAIL_MAP_ACT_LEFT : VOSKZUV_DETAIL_MAP_ACT_RIGHT];
  Seq(pressed, forward ? 3 : 5);
  // Marks the arrow as playing, which blocks HandleInput until UpdateArrows sees the animation
  // end.
  w->arrow = (u8)(forward ? VOSKZUV_DETAIL_MAP_ACT_RIGHT : VOSKZUV_DETAIL_MAP_ACT_LEFT);
  if (other) {
    // The other arrow is held on its first frame, so that both can start their idle animation
    // together afterwards.
    ClActor_SetAutoAnim(other, FALSE);
    ClActor_SetAnimFrame(other, 0);
  }
  VoskzuvDetailTouchbar_SetActive(Bar(c), FALSE);
  // A touch means no key cursor. With the keys, the cursor is put back on the selected place and
  // its name printed again, provided the new season is known.
  if (byTouch) {
    Show(w->actors[VOSKZUV_DETAIL_MAP_ACT_CURSOR], FALSE);
  } else if (w->state == VOSKZUV_DETAIL_MAP_SELECT && w->known) {
    ResetCursor(w, c);
    PrintPlace(w);
  }
  StartChange(p, w, c);
  UpdateKinds(p, w, c);
}

void SeasonStep(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c, bool forward,
                bool byTouch) {
  // Adding 3 steps back by one without going below zero: season 0 gives 3, and season 2 gives 5 %
  // 4, which is 1.
  w->season = (u8)(forward ? (w->season + 1) % 4 : (w->season + 3) % 4);
  ChangeSeason(p, w, c, forward, byTouch);
  QJL_SndSEPlay(SE_SEASON);
  GCTX_HIDSetUsingTouch(byTouch);
}

// R and L in a seasonal creature's view and selection; true when one acted.
bool SeasonKeys(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  if (!w->seasonal) return false;
  const u32 typed = GCTX_HIDGetTypedKeys();
  // R is tested first, so R and L together step forward.
  if (typed & KEY_R) SeasonStep(p, w, c, true, false);
  else if (typed & KEY_L) SeasonStep(p, w, c, false, false);
  else return false;
  return true;
}

// The two season areas at the top of the lower screen; true when one acted.
bool SeasonTouch(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c, u32 x, u32 y) {
  // Rows 0 to 15 only. Forward is x 136 to 159 and back is x 0 to 23, limits included; the season
  // name between them does nothing.
  if (y > 15) return false;
  if (x >= 136 && x <= 159) SeasonStep(p, w, c, true, true);
  else if (x <= 23) SeasonStep(p, w, c, false, true);
  else return false;
  return true;
}

void Select(VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c, VoskzuvDetailMapParam *p) {
  // An unknown creature with a single block has no place to choose in any season. A seasonal one
  // may be known in another season, so it is let in.
  if (!w->seasonal && !w->known) return;
  SetState(p, w, c, VOSKZUV_DETAIL_MAP_SELECT_START);
  QJL_SndSEPlay(SE_SELECT);
  // Stays inactive until SetState has set up the selection bar.
  VoskzuvDetailTouchbar_SetActive(Bar(c), FALSE);
}

void PlaceChanged(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  PrintPlace(w);
  UpdateKinds(p, w, c);
}

// Arithmetic shift, rounding towards minus infinity.
s32 Shr12(s32 v) { return v >> 12; }

s32 Length(s32 x, s32 y) {
  const VEC_Vec v = {x, y, 0};
  return VEC_Mag(&v);
}

// Handles the selection by touch or by key, one mode at a time. A touch hides the cursor and picks
// directly; a key press brings the cursor back; otherwise held keys and the pull of the nearest
// place move it. A changed place is passed to PlaceChanged.
void MoveCursor(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  if (!w->known) return;
  ClActor *cursor = w->actors[VOSKZUV_DETAIL_MAP_ACT_CURSOR];
  u32 tx = 0, ty = 0;
  const bool touched = QJL_HIDGetTouchPressedPoint(&tx, &ty);
  if (!GCTX_HIDIsUsingTouch() && touched) {
    GCTX_HIDSetUsingTouch(TRUE);
    Show(cursor, FALSE);
  } else if (GCTX_HIDIsUsingTouch() && GCTX_HIDGetPressedKeys()) {
    GCTX_HIDSetUsingTouch(FALSE);
    ResetCursor(w, c);
    PlaceChanged(p, w, c);
    return;
  }
  if (GCTX_HIDIsUsingTouch()) {
    if (!touched) return;
    const u8 before = w->place;
    // Taken even when the touch hits nothing, so touching empty map clears the selection.
    w->place = (u8)VoskzuvDetailMap_FindTouchedPlace(w, (s32)tx, (s32)ty);
    PlaceChanged(p, w, c);
    // Touching the selected place again works as a push of the bar's place item. This comes after
    // PlaceChanged, so the item's active state is already up to date.
    if (w->place == before) VoskzuvDetailTouchbar_PushMapPlace(Bar(c));
    else if (w->place < VOSKZUV_DETAIL_MAP_PLACES) QJL_SndSEPlay(SE_SELECT);
    return;
  }
  if (!cursor) return;
  const u8 before = w->place;
  s16 cx = 0, cy = 0;
  ClActor_GetPos(cursor, &cx, &cy);
  const u32 held = GCTX_HIDGetHeldKeys();
  s32 dx = 0, dy = 0;
  if (held & KEY_RIGHT) dx += FX_ONE;
  if (held & KEY_LEFT) dx -= FX_ONE;
  if (held & KEY_UP) dy -= FX_ONE;
  if (held & KEY_DOWN) dy += FX_ONE;
  // Opposite keys cancel in dx and dy but still count as moving, so the snap below does not happen
  // while they are held.
  const bool moving = (held & (KEY_RIGHT | KEY_LEFT | KEY_UP | KEY_DOWN)) != 0;
  const u32 nearest = VoskzuvDetailMap_FindNearestPlace(w, cx, cy);
  s32 vx = 0, vy = 0;
  bool nearV = false;
  // Builds a pull towards the nearest place's cursor point. It is at most one pixel long: a longer
  // offset is scaled down to 4096, a shorter one is kept as it is.
  if (nearest != VOSKZUV_DETAIL_MAP_NO_PLACE) {
    vx = ((s16)Param(w, nearest, TOWN_MAP_PARAM_CURSOR_X) - cx) * FX_ONE;
    vy = ((s16)Param(w, nearest, TOWN_MAP_PARAM_CURSOR_Y) - cy) * FX_ONE;
    const s32 len = Length(vx, vy);
    nearV = len < NEAR_PULL;
    if (len > FX_ONE) {
      vx = (s32)((s64)vx * FX_ONE / len);
      vy = (s32)((s64)vy * FX_ONE / len);
    }
  }
  // With no key held and no place within reach the cursor stays where it is.
  if (!moving && nearest == VOSKZUV_DETAIL_MAP_NO_PLACE) return;
  s32 nx, ny;
  // The last short stretch is a jump onto the exact point; stepping there could overshoot and make
  // the cursor tremble.
  if (!moving && nearV) {
    nx = (s16)Param(w, nearest, TOWN_MAP_PARAM_CURSOR_X);
    ny = (s16)Param(w, nearest, TOWN_MAP_PARAM_CURSOR_Y);
  } else {
    // Gives diagonals the same speed as straight moves: 4096 on both axes has a length of about
    // 5793, so each becomes 2896. The test also avoids dividing by zero when opposite keys cancel.
    if (const s32 dl = Length(dx, dy); dl > 0) {
      dx = (s32)((s64)dx * FX_ONE / dl);
      dy = (s32)((s64)dy * FX_ONE / dl);
    }
    // Keys weigh three pixels and the pull at most one, so a place can slow the cursor but not
    // hold it: moving straight towards one gives 4 pixels a call, straight away from it 2.
    s32 s[2] = {vx + 3 * dx, vy + 3 * dy};
    // Any movement becomes at least a whole pixel. A value of 1000 would shift down to 0 and the
    // cursor would never arrive.
    for (s32 &a : s) {
      if (a > 0 && a < FX_ONE) a = FX_ONE;
      else if (a < 0 && a > -FX_ONE) a = -FX_ONE;
    }
    // The shift rounds down, so the directions differ slightly: an unpulled diagonal has 3 * 2896
    // = 8688 per axis, which is 2 pixels to the right but 3 to the left.
    nx = cx + Shr12(s[0]);
    ny = cy + Shr12(s[1]);
  }
  // Keeps the cursor within x 0 to 248 and y 8 to 168 before the lookup, so the place is judged at
  // the position really shown.
  nx = nx < 0 ? 0 : nx > 248 ? 248 : nx;
  ny = ny < 8 ? 8 : ny > 168 ? 168 : ny;
  ClActor_SetPos(cursor, (s16)nx, (s16)ny);
  w->place = (u8)VoskzuvDetailMap_FindTouchedPlace(w, nx, ny);
  if (w->place != before) {
    PlaceChanged(p, w, c);
    // Leaving a place for empty map is silent; entering one sounds.
    if (w->place < VOSKZUV_DETAIL_MAP_PLACES) QJL_SndSEPlay(SE_CURSOR_PLACE);
  }
}

// Called only from step 5 of Main. Acts in the resting states VIEW and SELECT and ignores input
// during transitions, while a season arrow plays, or once a command has switched input off.
void HandleInput(VoskzuvDetailMapParam *p, VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  if (!w->inputEnabled || w->arrow != VOSKZUV_DETAIL_MAP_NO_ARROW) return;
  if (VoskzuvDetailTouchbar_IsMapPlaceTriggered(Bar(c))) return;
  u32 x = 0, y = 0;
  if (w->state == VOSKZUV_DETAIL_MAP_VIEW) {
    if (GCTX_HIDGetPressedKeys() & KEY_A) {
      // Tells SetState to start at the player's place instead of at a touch point.
      w->touchChosen = FALSE;
      GCTX_HIDSetUsingTouch(FALSE);
      Select(w, c, p);
      return;
    }
    if (SeasonKeys(p, w, c)) return;
    if (!QJL_HIDGetTouchPressedPoint(&x, &y)) return;
    bool select = false;
    // Without seasons any touch above the bar opens the selection. With them the top left area,
    // 160 wide and 24 high, is kept for the season switch, so a touch at 80, 10 does nothing.
    if (!w->seasonal) select = y < TOUCHBAR_Y;
    else if (SeasonTouch(p, w, c, x, y)) return;
    else select = y < TOUCHBAR_Y && (x >= 160 || y >= 24);
    if (!select) return;
    GCTX_HIDSetUsingTouch(TRUE);
    w->touchChosen = TRUE;
    // A byte holds any point of the 256 by 192 screen. The point is kept because the place is
    // looked up later, when SetState opens the selection.
    w->touchX = (u8)x;
    w->touchY = (u8)y;
    Select(w, c, p);
    return;
  }
  if (w->state != VOSKZUV_DETAIL_MAP_SELECT) return;
  if (GCTX_HIDGetPressedKeys() & KEY_B) {
    // Stops further input here until a command turns it back on, as MAP_RETURN does.
    w->inputEnabled = FALSE;
    return;
  }
  if (SeasonKeys(p, w, c)) return;
  if (QJL_HIDGetTouchPressedPoint(&x, &y)) {
    // Also keeps held keys from moving the cursor while the bar is being touched.
    if (y >= TOUCHBAR_Y) return;
    if (w->seasonal) {
      if (SeasonTouch(p, w, c, x, y)) return;
      if (x < 160 && y < 24) return;
    }
  }
  MoveCursor(p, w, c);
}

// ---------------------------------------------------------------- V-blank and slides

void VBlank(QJL_TCB *, void *work) {
  // Runs in the vertical blank, so that window and blend registers do not change in the middle of
  // a drawn frame. The page only leaves a request, and this carries it out.
  auto *w = (VoskzuvDetailMapWork *)work;
  switch (w->blendRequest) {
  case VOSKZUV_DETAIL_MAP_BLEND_DIM:
    GX_SetVisibleWnd(0);
    VoskzuvDetailBlend_InitPlanes(w->mainBlend);
    // Weights are in sixteenths: 12 of the upper picture and 4 of the lower, with no window
    // limiting them.
    G2_SetBlendAlpha(0, PLANES_ALL, 12, 4);
    break;
  case VOSKZUV_DETAIL_MAP_BLEND_HIGHLIGHT:
    VoskzuvDetailBlend_InitPlanes(w->mainBlend);
    // Two windows cover the whole width above the touch bar. A window edge has eight bits and
    // cannot hold 256, so the right half runs from 160 to 0, which the hardware takes as the right
    // border.
    G2_SetWnd0Position(0, 0, 160, TOUCHBAR_Y);
    G2_SetWnd1Position(160, 0, 0, TOUCHBAR_Y);
    G2_SetWnd0InsidePlane(PLANES_ALL, TRUE);
    G2_SetWnd1InsidePlane(PLANES_ALL, TRUE);
    // The effect is off outside both windows, which keeps the glow off the touch bar.
    G2_SetWndOutsidePlane(PLANES_ALL, FALSE);
    GX_SetVisibleWnd(3);
    // Must come before the blend is set, since it gives w->glow its first value. The two weights
    // always add up to 16.
    VoskzuvCommon_StartGlow(&w->glowAngle, &w->glow);
    G2_SetBlendAlpha(0, PLANES_ALL, (u32)w->glow, (u32)(16 - w->glow));
    break;
  case VOSKZUV_DETAIL_MAP_BLEND_RESET:
    GX_SetVisibleWnd(0);
    VoskzuvDetailBlend_InitPlanes(w->mainBlend);
    // Leaves the lower screen in its fully visible state, from which Main can start the fade out.
    VoskzuvDetailBlend_SetIn(VOSKZUV_DETAIL_SCREEN_LOWER, w->mainBlend);
    break;
  default: break;
  }
  // Cleared so that the request is applied once; step 5 of Main lets the glow move only when it
  // finds none waiting.
  w->blendRequest = VOSKZUV_DETAIL_MAP_BLEND_NONE;
  if (w->palFade) VoskzuvDetailPalFade_VBlank(w->palFade);
}

// Moves panel and icon by 8 pixels a call while their slide value is 1 or 3. Reaching the end sets
// the exact position and changes the value to 2 or 0, so each slide stops by itself.
void UpdateSlides(VoskzuvDetailMapWork *w) {
  if (w->panelSlide == 1) {
    if (QJL_BGSysGetBGOffsetY(PANEL_LAYER) < (s32)PANEL_SLIDE_TO) {
      QJL_BGSysMoveBGReq(PANEL_LAYER, MOVE_ADD_Y, 8);
      // Layer 6 moves along with the panel layer, whose offset alone decides when the slide ends.
      QJL_BGSysMoveBGReq(6, MOVE_ADD_Y, 8);
    } else {
      QJL_BGSysMoveBGReq(PANEL_LAYER, MOVE_SET_Y, PANEL_SLIDE_TO);
      w->panelSlide = 2;
    }
  } else if (w->panelSlide == 3) {
    if (QJL_BGSysGetBGOffsetY(PANEL_LAYER) > 0) {
      QJL_BGSysMoveBGReq(PANEL_LAYER, MOVE_SUB_Y, 8);
      QJL_BGSysMoveBGReq(6, MOVE_SUB_Y, 8);
    } else {
      QJL_BGSysMoveBGReq(PANEL_LAYER, MOVE_SET_Y, 0);
      w->panelSlide = 0;
    }
  }
  ClActor *icon = w->icons[w->iconSlot];
  if (w->iconSlide == 1) {
    // A missing icon reads as already there, so the slide finishes without touching it. A real one
    // needs eight moves from 176 to 112, and the ninth call ends the slide.
    const s16 y = icon ? ClActor_GetPosAxis(icon, 1) : (s16)ICON_UP_Y;
    if (y > (s16)ICON_UP_Y) ClActor_SetPosAxis(icon, 1, (s16)(y - 8));
    else {
      if (icon) ClActor_SetPosAxis(icon, 1, (s16)ICON_UP_Y);
      w->iconSlide = 2;
    }
  } else if (w->iconSlide == 3) {
    const s16 y = icon ? ClActor_GetPosAxis(icon, 1) : (s16)ICON_REST_Y;
    if (y < (s16)ICON_REST_Y) ClActor_SetPosAxis(icon, 1, (s16)(y + 8));
    else {
      if (icon) ClActor_SetPosAxis(icon, 1, (s16)ICON_REST_Y);
      w->iconSlide = 0;
    }
  }
}

// Ends a season arrow's press: once its animation has stopped, both arrows return to idle and
// input opens again. A missing actor counts as finished, so the page cannot hang on it.
void UpdateArrows(VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c) {
  if (w->arrow != VOSKZUV_DETAIL_MAP_ACT_LEFT && w->arrow != VOSKZUV_DETAIL_MAP_ACT_RIGHT) return;
  ClActor *pressed = w->actors[w->arrow];
  if (pressed && ClActor_IsAnimActive(pressed)) return;
  Seq(w->actors[VOSKZUV_DETAIL_MAP_ACT_LEFT], 4);
  Seq(w->actors[VOSKZUV_DETAIL_MAP_ACT_RIGHT], 2);
  ClActor *other =
      w->actors[w->arrow == VOSKZUV_DETAIL_MAP_ACT_LEFT ? VOSKZUV_DETAIL_MAP_ACT_RIGHT : VOSKZUV_DETAIL_MAP_ACT_LEFT];
  if (other) ClActor_SetAutoAnim(other, TRUE);
  w->arrow = VOSKZUV_DETAIL_MAP_NO_ARROW;
  // In a change state the bar stays inactive; ActivateBar turns it on when that change ends and
  // finds no arrow playing.
  if (w->state == VOSKZUV_DETAIL_MAP_VIEW || w->state == VOSKZUV_DETAIL_MAP_SELECT)
    VoskzuvDetailTouchbar_SetActive(Bar(c), TRUE);
}

// ---------------------------------------------------------------- set-up

void CreateLayers(const VoskzuvDetailMapBGSetup (&rows)[2]) {
  for (const VoskzuvDetailMapBGSetup &r : rows) {
    // A row with a layer number out of range is passed over.
    if (r.layer >= VOSKZUV_DETAIL_LAYERS) continue;
    // The layer may exist from the earlier set-up, so it is released before being made anew.
    QJL_BGSysReleaseBG(r.layer);
    QJL_BGSysCreateBG(r.layer, &r.header, r.mode);
    QJL_BGSysClearScr(r.layer);
    QJL_BGSysSetBGEnabled(r.layer, r.enabled);
  }
}

ClActor *MakeActor(VoskzuvDetailMapWork *w, ClActUnit *unit, u32 set, s16 x, s16 y, u16 seq, u8 bgPri, u8 pri,
                   HeapID heap) {
  // A set that failed to load keeps its -1 ids and gives no actors; the rest of the page accepts
  // null.
  const s32 *r = w->resources[set];
  if (!unit || r[0] < 0 || r[1] < 0 || r[2] < 0) return nullptr;
  const ClActorSetup a = {x, y, seq, pri, bgPri};
  ClActor *actor = ClActor_Create(unit, (u16)r[0], (u16)r[1], (u16)r[2], &a, 0, heap);
  if (!actor) return nullptr;
  ClActor_SetAutoAnim(actor, TRUE);
  // Starts translucent so that the sprite takes part in the fade in; SetPageMode makes the page's
  // own actors normal afterwards.
  ClActor_SetObjMode(actor, GX_OAM_MODE_XLU);
  return actor;
}

void LoadSet(VoskzuvDetailMapWork *w, u32 set, u32 arc, u32 palette, u32 firstPalette, u32 palettes, u32 chars,
             u32 cells, u32 anims, HeapID heap) {
  s32 *r = w->resources[set];
  QJL_ArcTool *h = QJL_ArcSysCreateFileHandle(arc, heap);
  // All three ids keep their -1 when the archive cannot be opened.
  if (!h) return;
  // The slots are characters 0, palette 1 and cell animations 2, whatever the order of loading. A
  // palette is 16 colours of 2 bytes, so firstPalette 5 becomes byte offset 160.
  r[1] = ClActSys_LoadPlttRange(h, palette, CLACT_VRAM_MAIN, firstPalette * 32, 0, palettes, heap);
  r[0] = ClActSys_LoadChars(h, chars, FALSE, CLACT_VRAM_MAIN, heap);
  r[2] = ClActSys_LoadCellAnims(h, cells, anims, heap);
  QJL_ArcToolFree(h);
}

void CreateActors(VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c, HeapID heap) {
  w->renderer = ClActRenderer_Create(sVoskzuvDetailMapSurface, 1, heap);
  w->pageUnit = ClActUnit_Create(VOSKZUV_DETAIL_MAP_UNIT_ACTORS, 0, heap);
  if (w->pageUnit && w->renderer) ClActUnit_SetRenderer(w->pageUnit, w->renderer);
  // The three sets share the sprite palettes without overlap: 0 to 4, then 5 and 6, then 7.
  // Changing one count means moving the sets after it.
  LoadSet(w, RES_TOWN, ARC_TOWN_MAP_GRAPHICS, 2, 0, 5, 8, 12, 19, heap);
  LoadSet(w, RES_PAGE, ARC_GRAPHICS, 6, 5, 2, 16, 30, 47, heap);
  LoadSet(w, RES_AREA, ARC_GRAPHICS, 5, 7, 1, 15, 29, 46, heap);
  // The order of creation differs from the order of storage: each actor still lands at its own
  // index. Indices 5 to 7 use the town map graphics, the others the page's own.
  for (u32 i : {5u, 6u, 7u, 0u, 1u, 2u, 3u, 4u}) {
    const VoskzuvDetailMapActorRow &row = sVoskzuvDetailMapActors[i];
    w->actors[i] = MakeActor(w, w->pageUnit, i >= 5 ? RES_TOWN : RES_PAGE, i == 4 ? 132 : 128, i == 4 ? 176 : 96,
                             row.seq, row.bgPriority, row.priority, heap);
    Show(w->actors[i], FALSE);
  }
  w->arrow = VOSKZUV_DETAIL_MAP_NO_ARROW;
  // The area sprites live in the shared unit, so they take no room from the page unit, which holds
  // the page actors and the place markers.
  ClActUnit *unit = w->actorUnit;
  u32 markers = 0;
  for (u32 p = 0; p < VOSKZUV_DETAIL_MAP_PLACES; p++) {
    w->areas[p] = MakeActor(w, unit, RES_AREA, (s16)Param(w, p, TOWN_MAP_PARAM_AREA_X),
                            (s16)Param(w, p, TOWN_MAP_PARAM_AREA_Y), Param(w, p, TOWN_MAP_PARAM_AREA_SEQ), 2, 4, heap);
    Show(w->areas[p], FALSE);
    // Without a flag a place is always there. With one, it is hidden until the flag is set and
    // then gets a marker. Hidden places are skipped by both place searches and by ShowAreas.
    const u16 flag = Param(w, p, TOWN_MAP_PARAM_HIDE_FLAG);
    VoskzuvDetailMapPlace &place = w->places[p];
    place.actor = nullptr;
    if (flag == TOWN_MAP_DATA_NONE) {
      place.kind = VOSKZUV_DETAIL_MAP_PLACE_PLAIN;
    } else if (!TownMap_CheckFlag(Gd(c), flag)) {
      place.kind = VOSKZUV_DETAIL_MAP_PLACE_HIDDEN;
    } else {
      place.kind = VOSKZUV_DETAIL_MAP_PLACE_MARKED;
      // Markers past the page unit's room are not shown.
      if (markers < VOSKZUV_DETAIL_MAP_UNIT_ACTORS - VOSKZUV_DETAIL_MAP_ACTORS) {
        place.actor = MakeActor(w, w->pageUnit, RES_TOWN, (s16)Param(w, p, TOWN_MAP_PARAM_MARKER_X),
                                (s16)Param(w, p, TOWN_MAP_PARAM_MARKER_Y),
                                Param(w, p, TOWN_MAP_PARAM_MARKER_TYPE) == 4 ? 14 : 16, 2, 5, heap);
        // Counts only markers really created, so a failed one does not use up room.
        if (place.actor) markers++;
        Show(place.actor, TRUE);
      }
    }
  }
}

void CreateWindows(VoskzuvDetailMapWork *w, HeapID heap) {
  // The text palette goes to palette 8 of the upper screen, just behind the eight palettes that
  // SetUpScreens loads there later, so neither overwrites the other.
  QJL_G2DIOLoadVCLR(ARC_FONT, 5, G2DIO_PLTT_SUB_BG, 0, 8 * 32, 32, heap);
  QJL_G2DIOLoadVCLR(ARC_FONT, 5, G2DIO_PLTT_MAIN_BG, 0, 0, 32, heap);
  for (u32 i = 0; i < VOSKZUV_DETAIL_MAP_WINDOWS + VOSKZUV_DETAIL_MAP_BLANK_WINDOWS; i++) {
    const VoskzuvDetailMapWindowRow &r = sVoskzuvDetailMapWindows[i];
    BmpWin *b = r.width && r.height && r.frame < VOSKZUV_DETAIL_LAYERS
                    ? BmpWin_CreateDynamic(r.frame, r.x, r.y, r.width, r.height, r.palette, 0)
                    : nullptr;
    if (b) QJL_BitmapFill(BmpWin_GetBitmap(b), 0);
    if (i < VOSKZUV_DETAIL_MAP_WINDOWS) {
      // A new window starts pending, so its cleared bitmap reaches the screen even if nothing is
      // printed in it.
      w->windows[i] = {b, b != nullptr};
    } else {
      w->blankWindows[i - VOSKZUV_DETAIL_MAP_WINDOWS] = b;
      if (b) {
        // Flushed here because UpdateWindows does not visit the blank windows.
        BmpWin_FlushChar(b);
        BmpWin_FlushMap(b);
      }
    }
  }
  w->messages = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARC, MSG_PAGE, heap);
  w->placeNames = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, MSG_ARC, MSG_PLACES, heap);
}

void PrintName(VoskzuvDetailMapWork *w, u32 species, HeapID heap) {
  ClearWindow(w, VOSKZUV_DETAIL_MAP_WIN_NAME);
  // The window is already clear at this point, so without messages it shows no name instead of the
  // old one.
  if (!w->messages) return;
  QJL_WordSet *words = QJL_WordSetSystemCreateDefault(heap);
  QJL_StrBuf *form = QJL_MsgDataLoadStrbufNew(w->messages, MSG_NAME);
  QJL_StrBuf *out = QJL_StrBufCreate(128, heap);
  // Fills slot 0, which the message then takes up in the formatted text.
  WordSet_LoadSpeciesName(words, 0, species);
  if (form) QJL_WordSetFormatStrbuf(words, out, form);
  PrintStr(w, VOSKZUV_DETAIL_MAP_WIN_NAME, out, 0, 5, COLOUR_TEXT, ALIGN_LEFT);
  QJL_StrBufFree(out);
  if (form) QJL_StrBufFree(form);
  QJL_WordSetSystemFree(words);
}

void LoadVoskel(VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c, HeapID heap) {
  // Must be read before ReadHabitat overwrites it; on the first call it is 0 from the cleared
  // work, so a seasonal creature gets its arrows then.
  const u32 wasSeasonal = w->seasonal;
  const u32 species = VoskzuvDetailCommon_GetSpecies(c);
  VoskzuvDetailMap_ReadHabitat(w, species, heap);
  Show(w->icons[w->iconSlot], FALSE);
  // Two slots take turns: the old icon is hidden and the other slot becomes current, which is also
  // the one UpdateSlides moves.
  w->iconSlot ^= 1;
  PrintName(w, species, heap);
  // The season controls change only when the new creature differs from the last in having seasons.
  // Between two seasonal creatures the season and its text stay as they are.
  if (w->seasonal && !wasSeasonal) {
    PrintSeason(w);
    Show(w->actors[VOSKZUV_DETAIL_MAP_ACT_FRAME], TRUE);
    Seq(w->actors[VOSKZUV_DETAIL_MAP_ACT_RIGHT], 2);
    Show(w->actors[VOSKZUV_DETAIL_MAP_ACT_RIGHT], TRUE);
    Seq(w->actors[VOSKZUV_DETAIL_MAP_ACT_LEFT], 4);
    Show(w->actors[VOSKZUV_DETAIL_MAP_ACT_LEFT], TRUE);
  } else if (!w->seasonal && wasSeasonal) {
    ClearWindow(w, VOSKZUV_DETAIL_MAP_WIN_SEASON);
    for (u32 a : {0u, 2u, 1u}) Show(w->actors[a], FALSE);
  }
}

void SetUpScreens(VoskzuvDetailMapWork *w, VoskzuvDetailCommon *c, HeapID heap) {
  // BG mode 5 makes layers 2 and 3 of the lower screen extended ones, which the map graphics below
  // need. Main goes back to mode 0 when it finishes.
  GX_SetGraphicsMode(1, 5, 0);
  CreateLayers(sVoskzuvDetailMapBGSetups);
  for (u32 layer : {0u, 2u, 3u, 4u, 6u, 7u}) {
    QJL_BGSysMoveBG(layer, MOVE_SET_X, 0);
    QJL_BGSysMoveBG(layer, MOVE_SET_Y, 0);
    QJL_BGSysClearScr(layer);
  }
  const u32 priorities[8][2] = {{0, 0}, {2, 2}, {3, 3}, {6, 1}, {7, 2}, {4, 3}};
  for (u32 i = 0; i < 6; i++) QJL_BGSysSetBGPriority(priorities[i][0], priorities[i][1]);
  VoskzuvDetailTouchbar_SetBGPriority(Bar(c), 1);
  if (QJL_ArcTool *h = QJL_ArcSysCreateFileHandle(ARC_TOWN_MAP_GRAPHICS, heap)) {
    // Each extended palette slot is 0x2000 bytes, so 0x6000 is the slot of layer 3 and 0x4000 that
    // of layer 2; both get the same colours.
    QJL_G2DIOLoadArcVCLR(h, 0, G2DIO_PLTT_MAIN_BG_EXT, 0, 0x6000, 8192, heap);
    QJL_G2DIOLoadArcVCLR(h, 0, G2DIO_PLTT_MAIN_BG_EXT, 0, 0x4000, 8192, heap);
    QJL_BGSysLoadArcVCGRStatic(h, 5, 2, 0, 0x4000, FALSE, heap);
    QJL_BGSysLoadArcVCGRStatic(h, 7, 3, 0, 0xC000, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(h, 17, 2, 0, 0, 0, FALSE, heap);
    QJL_G2DIOLoadVSCRSync(h, 16, 3, 0, 0, 0, FALSE, heap);
    QJL_ArcToolFree(h);
  }
  // Actors and windows must exist before LoadVoskel, which shows the season arrows and prints the
  // name.
  CreateActors(w, c, heap);
  w->background = VoskzuvDetailBackground_Create(heap, 1, 4, 9, 10);
  CreateWindows(w, heap);
  if (QJL_ArcTool *h = QJL_ArcSysCreateFileHandle(ARC_GRAPHICS, heap)) {
    QJL_G2DIOLoadArcVCLR(h, 2, G2DIO_PLTT_SUB_BG, 0, 0, 8 * 32, heap);
    w->panelArea = QJL_BGSysLoadArcVCGRDynamic(h, 12, PANEL_LAYER, 0, FALSE, heap);
    // The low 16 bits of the area are the offset where the panel's characters landed, and the
    // screen data is shifted by it. The whole value is kept so that Exit can free the area.
    QJL_G2DIOLoadVSCRSync(h, 39, PANEL_LAYER, 0, w->panelArea & 0xFFFF, 0, FALSE, heap);
    QJL_ArcToolFree(h);
  }
  QJL_BGSysQueueScrLoad(PANEL_LAYER);
  LoadVoskel(w, c, heap);
  const u32 player = VoskzuvDetailMap_GetPlayerPlace(w, c);
  ClActor *marker = w->actors[VOSKZUV_DETAIL_MAP_ACT_PLAYER];
  if (marker && player < VOSKZUV_DETAIL_MAP_PLACES) {
    ClActor_SetPos(marker, (s16)Param(w, player, TOWN_MAP_PARAM_MARKER_X),
                   (s16)Param(w, player, TOWN_MAP_PARAM_MARKER_Y));
    if (w->known) {
      Seq(marker, 6);
      Show(marker, TRUE);
    }
  }
  if (w->palFade) {
    // Comes last so that the fade reads the palettes as loaded above and not those of the page
    // before.
    VoskzuvDetailPalFade_ReadPalettes(w->palFade);
    VoskzuvDetailPalFade_SetHidden(w->palFade);
  }
}

void SetPageMode(VoskzuvDetailMapWork *w, u32 mode) {
  // The unknown sign is left out and the area sprites are not touched, so both stay translucent
  // while the other sprites switch between normal and translucent around the fades.
  for (ClActor *a : w->actors)
    if (a && a != w->actors[VOSKZUV_DETAIL_MAP_ACT_UNKNOWN]) ClActor_SetObjMode(a, mode);
  for (VoskzuvDetailMapPlace &p : w->places)
    if (p.actor) ClActor_SetObjMode(p.actor, mode);
}

}  // namespace

// ---------------------------------------------------------------- page

void *VoskzuvDetailMap_InitParam(void *param, HeapID heapId) {
  auto *p = (VoskzuvDetailMapParam *)param;
  p->heapId = (u16)heapId;
  p->placeZone = VOSKZUV_DETAIL_PLACE_NONE;
  return param;
}

int VoskzuvDetailMap_Init(VoskzuvDetailProcSys *proc, int *, void *param, void *, VoskzuvDetailCommon *c) {
  const HeapID heap = Heap(param);
  QJL_OvlLoad(OVERLAY_MAP);
  auto *w = (VoskzuvDetailMapWork *)VoskzuvDetailProcSys_AllocWork(proc, sizeof(VoskzuvDetailMapWork), heap);
  // Later code relies on cleared memory: null pointers stand for things not made yet, and Exit
  // tests them before freeing.
  std::memset(w, 0, sizeof *w);
  w->actorUnit = VoskzuvDetailGraphic_GetClActUnit(VoskzuvDetailCommon_GetGraphic(c));
  w->font = VoskzuvDetailCommon_GetFont(c);
  w->iconChars[0] = w->iconChars[1] = w->iconPalette = w->iconCells = -1;
  // Zero is a valid resource id, so unloaded ones are marked with -1 and Exit frees those at 0 or
  // above.
  for (auto &r : w->resources) r[0] = r[1] = r[2] = -1;
  w->known = TRUE;
  // The page opens on the season of the game; after that w->season belongs to the page.
  w->season = (u8)(GameData_GetSeason(Gd(c)) % VOSKZUV_DETAIL_MAP_SEASONS);
  w->place = VOSKZUV_DETAIL_MAP_NO_PLACE;
  w->barAllowed = TRUE;
  w->arrow = VOSKZUV_DETAIL_MAP_NO_ARROW;
  w->townMap = TownMapData_Load(heap);
  // Finds the habitat column of each place once, by zone, so PlaceKinds needs a single lookup
  // instead of a search.
  for (u32 p = 0; p < VOSKZUV_DETAIL_MAP_PLACES; p++) {
    const u16 zone = Param(w, p, TOWN_MAP_PARAM_ZONE);
    for (u32 col = 0; col < VOSKZUV_DETAIL_MAP_COLUMNS; col++)
      if (sVoskzuvDetailMapZones[col] == zone) {
        w->order[p] = (u8)col;
        break;
      }
  }
  w->habitatArchive = QJL_ArcSysCreateFileHandle(ARC_HABITAT, heap);
  w->vblankTask = QJL_VBlankTCBAdd(VBlank, w, 1);
  for (PrintQueue *&q : w->printQueues) q = PrintQueue_CreateDefault(heap);
  w->mainBlend = VoskzuvDetailBlend_Create(heap);
  w->subBlend = VoskzuvDetailBlend_Create(heap);
  VoskzuvDetailBlend_InitPlanes(w->mainBlend);
  VoskzuvDetailBlend_InitPlanes(w->subBlend);
  // Both screens begin faded out, so that the set-up in the first step of Main is not seen.
  VoskzuvDetailBlend_SetOut(VOSKZUV_DETAIL_SCREEN_LOWER, w->mainBlend);
  VoskzuvDetailBlend_SetOut(VOSKZUV_DETAIL_SCREEN_UPPER, w->subBlend);
  w->palFade = VoskzuvDetailPalFade_CreateEx(heap, VOSKZUV_PALFADE_UPPER_BG | VOSKZUV_PALFADE_UPPER_OBJ);
  w->inputEnabled = TRUE;
  // Starts as if an earlier arrow press had been fully answered, with both of its ends in.
  w->changeFinished = TRUE;
  w->arrowEnded = TRUE;
  return 1;
}

int VoskzuvDetailMap_Main(VoskzuvDetailProcSys *, int *seq, void *param, void *work, VoskzuvDetailCommon *c) {
  auto *w = (VoskzuvDetailMapWork *)work;
  auto *p = (VoskzuvDetailMapParam *)param;
  const HeapID heap = Heap(param);
  VoskzuvDetailTouchbar *t = Bar(c);
  VoskzuvDetailHeadbar *h = VoskzuvDetailCommon_GetHeadbar(c);
  // Steps 0 to 4 set up, fade in and run the first change, 5 is the running page, 6 to 8 wind down
  // and the last one restores the layers and returns 1. The shared updates below the switch run on
  // every other call.
  switch (*seq) {
  case 0:
    SetUpScreens(w, c, heap);
    *seq = 1;
    break;
  case 1:
    VoskzuvDetailBlend_SetIn(VOSKZUV_DETAIL_SCREEN_UPPER, w->subBlend);
    for (ClActor *i : w->icons)
      if (i) ClActor_SetObjMode(i, GX_OAM_MODE_NORMAL);
    // Bit 3 is background 3 of the upper screen, the panel layer, which is mixed 12 to 4 with what
    // lies beneath it.
    G2S_SetBlendAlpha(1u << 3, PLANES_ALL, 12, 4);
    *seq = 2;
    break;
  case 2:
    VoskzuvDetailBlend_StartIn(w->mainBlend);
    if (w->palFade) VoskzuvDetailPalFade_StartIn(w->palFade);
    // Coming from another page of the detail the bar is already up and only learns the new page;
    // otherwise it is given its type and slides in.
    if (VoskzuvDetailTouchbar_GetState(t) == VOSKZUV_DETAIL_TOUCHBAR_SHOWN) {
      VoskzuvDetailTouchbar_SetPage(t, 1);
    } else {
      SetBarType(c, VOSKZUV_DETAIL_TOUCHBAR_GENERAL);
      VoskzuvDetailTouchbar_Appear(t, 0);
    }
    VoskzuvDetailTouchbar_SetActive(t, FALSE);
    // Keeps ActivateBar from opening the bar when the first change ends; step 4 does that once the
    // page is ready.
    w->barAllowed = FALSE;
    VoskzuvDetailTouchbar_SetCheck(t, GameData_IsShortcutRegistered(Gd(c), SHORTCUT_MAP));
    if (VoskzuvDetailHeadbar_GetState(h) != VOSKZUV_DETAIL_TOUCHBAR_SHOWN) {
      VoskzuvDetailHeadbar_SetTitle(h, 1);
      VoskzuvDetailHeadbar_Appear(h);
    }
    *seq = 3;
    break;
  case 3:
    // All four must finish: the lower screen's blend, the upper screen's palette fade, the touch
    // bar and the head bar.
    if (VoskzuvDetailBlend_IsActive(w->mainBlend) || (w->palFade && VoskzuvDetailPalFade_IsFading(w->palFade)) ||
        VoskzuvDetailTouchbar_GetState(t) != VOSKZUV_DETAIL_TOUCHBAR_SHOWN ||
        VoskzuvDetailHeadbar_GetState(h) != VOSKZUV_DETAIL_TOUCHBAR_SHOWN)
      break;
    VoskzuvDetailTouchbar_Unlock(t);
    // The fade is over, so the page's sprites stop blending before the map's own blend is
    // requested.
    SetPageMode(w, GX_OAM_MODE_NORMAL);
    ShowHabitat(p, w, c);
    *seq = 4;
    break;
  case 4:
    // Waits for the first change, begun in step 3, to reach its end.
    if (w->changeStep != 0) break;
    VoskzuvDetailTouchbar_SetActive(t, TRUE);
    w->barAllowed = TRUE;
    *seq = 5;
    break;
  case 5:
    // Command sets the exit mode; from the next call on, no more input is read.
    if (w->exitMode != VOSKZUV_DETAIL_MAP_STAY) {
      SetState(p, w, c, VOSKZUV_DETAIL_MAP_EXIT);
      *seq = 6;
    } else {
      // The glow moves only while the highlight blend is really in place: known creature, no
      // request waiting for VBlank, no change running.
      if (w->known && w->blendRequest == VOSKZUV_DETAIL_MAP_BLEND_NONE && w->changeStep == 0) {
        G2_ChangeBlendAlpha((u32)w->glow, (u32)(16 - w->glow));
        VoskzuvCommon_StepGlow(&w->glowAngle, &w->glow);
      }
      HandleInput(p, w, c);
    }
    break;
  case 6:
    if (w->changeStep != 0) break;
    // Translucent again, so that the sprites fade out together with the layers.
    SetPageMode(w, GX_OAM_MODE_XLU);
    VoskzuvDetailBlend_StartOut(w->mainBlend);
    if (w->palFade) VoskzuvDetailPalFade_StartOut(w->palFade);
    VoskzuvDetailHeadbar_Disappear(h);
    // When another page of the detail follows, the bar stays up for it.
    if (w->exitMode == VOSKZUV_DETAIL_MAP_LEAVE_DETAIL) VoskzuvDetailTouchbar_Disappear(t, 0);
    *seq = 7;
    break;
  case 7:
    if (VoskzuvDetailBlend_IsActive(w->mainBlend) || (w->palFade && VoskzuvDetailPalFade_IsFading(w->palFade)) ||
        VoskzuvDetailHeadbar_GetState(h) != VOSKZUV_DETAIL_TOUCHBAR_HIDDEN)
      break;
    if (w->exitMode == VOSKZUV_DETAIL_MAP_LEAVE_DETAIL &&
        VoskzuvDetailTouchbar_GetState(t) != VOSKZUV_DETAIL_TOUCHBAR_HIDDEN)
      break;
    *seq = 8;
    break;
  case 8:
    for (ClActor *i : w->icons)
      if (i) ClActor_SetObjMode(i, GX_OAM_MODE_XLU);
    VoskzuvDetailBlend_InitPlanes(w->subBlend);
    VoskzuvDetailBlend_SetOut(VOSKZUV_DETAIL_SCREEN_UPPER, w->subBlend);
    *seq = 9;
    break;
  default:
    GX_SetGraphicsMode(1, 0, 0);
    CreateLayers(sVoskzuvDetailMapDefaultBGSetups);
    // Returns before the shared updates, as the layers they work on have just been replaced.
    return 1;
  }
  // The background, slides and arrows need what step 0 created, so they wait until the screens are
  // ready.
  if (*seq >= 2) {
    if (w->background) VoskzuvDetailBackground_Update(w->background);
    UpdateSlides(w);
    UpdateArrows(w, c);
  }
  UpdateState(p, w, c);
  VoskzuvDetailBlend_Update(w->mainBlend, w->subBlend);
  if (w->palFade) VoskzuvDetailPalFade_Update(w->palFade);
  // After input and state changes, so that what they printed or cleared can be flushed in the same
  // call.
  UpdateWindows(w);
  return 0;
}

void VoskzuvDetailMap_Command(VoskzuvDetailProcSys *, int *, void *param, void *work, VoskzuvDetailCommon *c,
                              u32 command) {
  auto *w = (VoskzuvDetailMapWork *)work;
  auto *p = (VoskzuvDetailMapParam *)param;
  // A command can arrive while the page has no work.
  if (!w) return;
  // The common rule comes first and the page's own commands then override it.
  w->inputEnabled = VoskzuvDetailCommon_InputAfterCommand(command, VOSKZUV_DETAIL_CMD_MAP, w->inputEnabled);
  if (command == VOSKZUV_DETAIL_CMD_TOUCH_MAP_RETURN || command == VOSKZUV_DETAIL_CMD_TOUCH_PLACE)
    w->inputEnabled = FALSE;
  else if (command == VOSKZUV_DETAIL_CMD_MAP_RETURN)
    w->inputEnabled = TRUE;
  if (command == VOSKZUV_DETAIL_CMD_TOUCH_NEXT || command == VOSKZUV_DETAIL_CMD_TOUCH_PREV) {
    // Tells whether the list really moved to another creature. If not, nothing is reloaded and the
    // bar's own end command is enough to unlock it.
    const BOOL changed = VoskzuvDetailCommon_StepByCommand(c, command);
    w->arrowPending = TRUE;
    w->arrowEnded = FALSE;
    // Before the set-up the screens are not there to change.
    if (changed && w->townMap) {
      LoadVoskel(w, c, Heap(param));
      ShowHabitat(p, w, c);
      w->changeFinished = FALSE;
    } else {
      w->changeFinished = TRUE;
    }
  }
  if (const u32 leave = VoskzuvDetailCommon_AnswerCommand(c, command, VOSKZUV_DETAIL_CMD_MAP, SHORTCUT_MAP))
    w->exitMode = leave;
  VoskzuvDetailTouchbar *t = Bar(c);
  switch (command) {
  case VOSKZUV_DETAIL_CMD_NEXT:
  case VOSKZUV_DETAIL_CMD_PREV:
    // The bar's half of an arrow press. If the map's change still runs, SetState unlocks the bar
    // when that ends.
    if (w->arrowPending) {
      w->arrowEnded = TRUE;
      if (w->changeFinished) {
        w->arrowPending = FALSE;
        VoskzuvDetailTouchbar_Unlock(t);
      }
    }
    break;
  case VOSKZUV_DETAIL_CMD_MAP_RETURN: SetState(p, w, c, VOSKZUV_DETAIL_MAP_SELECT_LEAVE); break;
  case VOSKZUV_DETAIL_CMD_PLACE: {
    VoskzuvHabitatSave *save = HabitatSave(c);
    // Completes the request for the habitat screen: SetHabitatKind stored the type when the button
    // became active, and zone and season are added here.
    VoskzuvHabitatSave_SetZone(save, Param(w, w->place, TOWN_MAP_PARAM_ZONE));
    // A creature with a single block leaves the saved season as it was.
    if (w->seasonal) VoskzuvHabitatSave_SetSeason(save, w->season);
    VoskzuvDetailTouchbar_SetMapPlaceVisible(t, FALSE);
    ClearButton(w);
    w->exitMode = VOSKZUV_DETAIL_MAP_LEAVE_DETAIL;
    break;
  }
  default: break;
  }
}

int VoskzuvDetailMap_Exit(VoskzuvDetailProcSys *proc, int *, void *, void *work, VoskzuvDetailCommon *) {
  auto *w = (VoskzuvDetailMapWork *)work;
  // Without work there is nothing to free, but the overlay is unloaded in any case.
  if (w) {
    if (w->habitat) QJL_HeapFree(w->habitat);
    for (ClActor *i : w->icons)
      if (i) ClActor_Delete(i);
    if (w->panelArea) VoskzuvDetail_FreeBG(PANEL_LAYER, w->panelArea);
    if (w->placeNames) QJL_MsgDataFree(w->placeNames);
    if (w->messages) QJL_MsgDataFree(w->messages);
    for (u32 i = 0; i < VOSKZUV_DETAIL_MAP_WINDOWS; i++) {
      // The queue is emptied before its window goes, since waiting text still refers to that
      // window's bitmap.
      if (w->printQueues[i]) PrintQueue_Clear(w->printQueues[i]);
      if (w->windows[i].window) BmpWin_Free(w->windows[i].window);
    }
    for (BmpWin *b : w->blankWindows)
      if (b) BmpWin_Free(b);
    VoskzuvDetailBackground_Free(w->background);
    for (VoskzuvDetailMapPlace &p : w->places)
      if (p.actor) ClActor_Delete(p.actor);
    for (ClActor *a : w->areas)
      if (a) ClActor_Delete(a);
    for (ClActor *a : w->actors)
      if (a) ClActor_Delete(a);
    // Freed after all actors are deleted, as those draw from these characters, palettes and cells.
    for (auto &r : w->resources) {
      if (r[0] >= 0) ClActSys_FreeChars((u32)r[0]);
      if (r[1] >= 0) ClActSys_FreePltt((u32)r[1]);
      if (r[2] >= 0) ClActSys_FreeCellAnims((u32)r[2]);
    }
    // The page unit goes after its actors and before its renderer. The shared actor unit belongs
    // to the detail's graphics and is not deleted here.
    if (w->pageUnit) ClActUnit_Delete(w->pageUnit);
    if (w->renderer) ClActRenderer_Delete(w->renderer);
    if (w->palFade) VoskzuvDetailPalFade_Free(w->palFade);
    VoskzuvDetailBlend_Free(w->subBlend);
    VoskzuvDetailBlend_Free(w->mainBlend);
    for (PrintQueue *q : w->printQueues)
      if (q) PrintQueue_Free(q);
    if (w->vblankTask) QJL_TCBRemove(w->vblankTask);
    if (w->habitatArchive) QJL_ArcToolFree(w->habitatArchive);
    if (w->townMap) TownMapData_Free(w->townMap);
    // The work goes last, because every release above reads its pointer from it.
    VoskzuvDetailProcSys_FreeWork(proc);
  }
  QJL_OvlUnload(OVERLAY_MAP);
  return 1;
}

}  // namespace QZ_NS
