// The dowsing panel: searches the hidden items around the player ten rows a
// frame, keeps the nearest one as the target, shows its signal level on
// four icons with pings, dims while the field is busy and switches the lower
// screen back to the hub by its return button.
#include "m2/dowsing.h"

#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"
#include "fx/fx_vec.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/cl_act.h"
#include "m2/edition.h"
#include "m2/event_work.h"
#include "m2/field_player.h"
#include "m2/field_subscreen.h"
#include "m2/fieldmap.h"
#include "m2/g2d_io.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/info_win.h"
#include "m2/key.h"
#include "m2/main.h"
#include "m2/map_matrix.h"
#include "m2/palette_fade.h"
#include "m2/qjl_net.h"
#include "m2/snd.h"
#include "m2/tcb.h"
#include "m2/zone_change.h"
#include "m2/zone_data.h"

namespace QZ_NS {

// The single item offered in a hidden grotto zone, in place of the table from GetHiddenItems.
QZ_MACHDATA static DowsingItem sHiddenGrottoItem;
QZ_ASSET(QZ_GAME_CODE, "dowsing_sHiddenGrottoItem", sHiddenGrottoItem, "u16,u8*2,u16*3")
QZ_MACHDATA static u32 sSignals[DOWSING_LEVELS];
// One packed word per level: bits 0-2, 3-5 and 6-8 are the sequences of icons 0, 1 and 2, bits
// 9-16 and 17-24 the x and y of icon 2, and bits 25-31 the pan of the ping.
QZ_ASSET(QZ_GAME_CODE, "dowsing_sSignals", sSignals, "u32")
QZ_MACHDATA static DowsingBGSetup sDowsingBGSetups[2];
QZ_ASSET(QZ_GAME_CODE, "dowsing_sDowsingBGSetups", sDowsingBGSetups, "u32,s32*2,u32*2,u8*4,u32,u8*4,s32,u32*2")
QZ_MACHDATA static DowsingIconRes sIconRes[DOWSING_ICONS];
QZ_ASSET(QZ_GAME_CODE, "dowsing_sIconRes", sIconRes, "u8")

namespace {

enum : u32 {
  ARCHIVE = 192,
  SIGNAL_MAP_FILE = 13,
  BG_PALETTE_FILE = 0,
  ICON_PALETTE_FILE = 1,
  SIGNAL_CHARS = 2,
  SIGNAL_SCREEN = 7,
  SIGNAL_LAYER = 7,
  BAR_LAYER = 4,
  INFO_PALETTE = 3,
  BAR_PALETTE = 2,
  BAR_FIRST_ROW = 21,
  BAR_ROWS = 3,
  SCREEN_ENTRIES = 32 * 24,
  SE_PING = 1887,
  SE_LEVEL = 1889,
  SE_BUTTON = 1366,
  PING_PITCH = 384,
  PING_PAUSE = 6,
  FLAG_ITEM_BASE = HIDDEN_ITEM_FLAG_BASE,
  FLAG_GROTTO = 2431,
  // Slot 0 rechecks last frame's target, which leaves ten slots for items from the table.
  SEARCH_SLOTS = 11,
  FULL_SCAN = 65535,
  // The window is 15 + 1 + 16 = 32 tiles wide and 11 + 1 + 12 = 24 tiles high, which gives the 768
  // cells of the signal map. These limits and the map have to change together.
  WINDOW_LEFT = 15,
  WINDOW_RIGHT = 16,
  WINDOW_UP = 11,
  WINDOW_DOWN = 12,
  BUTTON_X = 232,
  BUTTON_Y = 168,
  BUTTON_PRESS_ANIM = 8,
  BUTTON_SPEED = 8192,
  FADE_DIM_LEVEL = 8,
  OBJ_MODE_XLU = 1,
  FADE_SLOT_BG = 1,
  FADE_SLOT_OBJ = 3,
  FADE_BG_BYTES = 96,
  FADE_OBJ_BYTES = 128,
};

// Icon 2 starts at 0, 0 because ShowLevel takes its position from the signal word.
const s16 kIconPos[DOWSING_ICONS][2] = {{80, 96}, {176, 96}, {0, 0}, {128, 96}};

u32 Bits(u32 v, u32 shift, u32 width) { return v >> shift & ((1u << width) - 1); }

GameData *Data(const Dowsing *d) { return GSYS_GetGameData(Field_GetGameSystem(d->field)); }

// Without event work a flag reads as unset, which the search takes as an ordinary item not yet
// picked up.
BOOL Flag(EventWork *events, u32 flag) { return events && EventWork_FlagGet(events, flag); }

// The hidden-item table's rows in the record's layout.
const DowsingItem *Items(u32 *count) {
  // The rows are reinterpreted, not converted. The assertion checks the size alone, so the field
  // order of the two types has to be kept the same by hand.
  static_assert(sizeof(HiddenItem) == sizeof(DowsingItem), "the hidden-item row");
  return (const DowsingItem *)(const void *)GetHiddenItems(count);
}

// Sends the faded palettes during vertical blank. The task is registered before the fade is
// created, so the null test covers the time in between.
void VBlank(QJL_TCB *, void *work) {
  Dowsing *d = (Dowsing *)work;
  if (d->fade) PaletteFade_Transfer(d->fade);
}

void SetAnim(ClActor *a, u32 anim) {
  if (!a) return;
  ClActor_SetSequence(a, (u16)anim);
}

// Sets up all four icons for a level; a level out of range uses the row for nothing found. On the
// spot, icon 3 replaces icon 2, and with nothing found both are hidden. The level is remembered so
// that UpdateAltFrame redraws only on a change.
void ShowLevel(Dowsing *d, u32 level) {
  const u32 s = sSignals[level < DOWSING_LEVELS ? level : DOWSING_LEVEL_NOTHING];
  if (ClActor *a = d->icons[2].actor) {
    ClActor_SetVisible(a, level != DOWSING_LEVEL_ON_SPOT && level != DOWSING_LEVEL_NOTHING);
    ClActor_SetPos(a, (s16)Bits(s, 9, 8), (s16)Bits(s, 17, 8));
  }
  if (ClActor *a = d->icons[3].actor) ClActor_SetVisible(a, level == DOWSING_LEVEL_ON_SPOT);
  SetAnim(d->icons[0].actor, Bits(s, 0, 3));
  SetAnim(d->icons[1].actor, Bits(s, 3, 3));
  SetAnim(d->icons[2].actor, Bits(s, 6, 3));
  d->shownLevel = level;
}

s32 Pan(u32 level) {
  // A field of 8 is the centre. 15 gives (15 - 8) * 16 = 112, and 0 gives -128, which is clamped
  // to -127.
  const s32 pan = ((s32)Bits(sSignals[level < DOWSING_LEVELS ? level : DOWSING_LEVEL_NOTHING], 25, 7) - 8) * 16;
  return pan < -127 ? -127 : pan > 127 ? 127 : pan;
}

// The parameters are set after the sound starts, on the player that the sequence uses. The ping on
// the spot passes a pitch and the others pass a pan, with -1 in the place of the other value.
void PlayPing(Dowsing *d, s32 pitch, s32 pan) {
  QJL_SndSEPlay(SE_PING);
  d->pingPlayer = QJL_SndSeqGetPlayerIndex(SE_PING);
  QJL_SndPlayerSetParams(d->pingPlayer, -1, pitch, pan);
}

bool SameTile(const DowsingItem &a, const DowsingItem &b) { return a.x == b.x && a.z == b.z && a.zone == b.zone; }

// Whether a candidate counts from the player's zone.
bool Reachable(const DowsingItem &item, u32 zone, BOOL matrix0) {
  // An item in the player's own zone counts. One in another zone needs its crossZone mark, a
  // player standing in matrix 0, and a zone that is neither Tessari nor the one excluded for this
  // edition. An unknown player zone rules out everything.
  if (zone == DOWSING_ZONE_NONE) return false;
  if (item.zone == zone) return true;
  const u32 excluded = kIsMorvane2 ? 551 : 326;
  return item.crossZone && matrix0 && !GetZoneIsTessariAny(item.zone) && item.zone != excluded;
}

// Draws the bottom bar and creates the return button. Resource ids start at -1 and stay negative
// when a load fails, which is how Dowsing_Free knows what to release.
void LoadBar(Dowsing *d) {
  const HeapID heap = (HeapID)d->loadHeapId;
  InfoWin_Init(BAR_LAYER, INFO_PALETTE, Data(d), heap);
  QJL_ArcTool *ui = QJL_ArcSysCreateFileHandle(getUIVarcIdx(), heap);
  if (!ui) return;
  if (AppMenuCommon_GetBarBgPaletteFile() < QJL_ArcToolGetDataMax(ui))
    QJL_G2DIOLoadArcVCLRDefault(ui, AppMenuCommon_GetBarBgPaletteFile(), G2DIO_PLTT_SUB_BG, BAR_PALETTE * 32, 32, heap);
  d->barChars = QJL_BGSysLoadVCGRDynamic(getUIVarcIdx(), AppMenuCommon_GetBarBgCharFile(), BAR_LAYER, 0, FALSE, heap);
  void *data = nullptr;
  void *file = QJL_G2DIOReadVSCRArc(ui, AppMenuCommon_GetBarScreenFile(), FALSE, &data, heap);
  if (file) {
    const u8 *b = (const u8 *)data;
    // The size is put together byte by byte, low byte first, so it depends on neither alignment
    // nor the host's byte order.
    const u32 bytes = (u32)b[G2DIO_SCREEN_SIZE_AT] | (u32)b[G2DIO_SCREEN_SIZE_AT + 1] << 8 |
                      (u32)b[G2DIO_SCREEN_SIZE_AT + 2] << 16 | (u32)b[G2DIO_SCREEN_SIZE_AT + 3] << 24;
    // A full screen takes 32 * 24 * 2 = 1536 bytes. A shorter one would make the copy below read
    // past its end.
    if (bytes < SCREEN_ENTRIES * 2) {
      std::fprintf(stderr, "qzport: the menu bar's screen is shorter than 32 x 24; the dowsing bar is not drawn\n");
    } else {
      const u8 *src = b + G2DIO_SCREEN_ENTRIES_AT;
      u16 rows[BAR_ROWS * 32];
      for (u32 i = 0; i < BAR_ROWS * 32; i++) {
        // Only rows 21 to 23 are copied, so the first entry is at byte 21 * 32 * 2 = 1344.
        const u32 at = (BAR_FIRST_ROW * 32 + i) * 2;
        const u32 e = (u32)src[at] | (u32)src[at + 1] << 8;
        // The low 12 bits keep the tile number and flips, the tile number is moved to where the
        // characters were loaded, and the palette becomes 2. With characters at 0x40, an entry
        // 0x5012 becomes 0x2052.
        rows[i] = (u16)(((e & 0x0FFF) + (d->barChars & 0xFFFF)) | 0x2000);
      }
      QJL_BGSysLoadScrArea(BAR_LAYER, 0, BAR_FIRST_ROW, 32, BAR_ROWS, rows, 0, 0, 32, BAR_ROWS);
      QJL_BGSysQueueScrLoad(BAR_LAYER);
    }
    QJL_HeapFree(file);
  }
  d->barPltt = ClActSys_LoadPlttRange(ui, AppMenuCommon_GetTouchBarPaletteFile(), CLACT_VRAM_SUB, 0, 0, 3, heap);
  d->barCharRes = ClActSys_LoadChars(ui, AppMenuCommon_GetTouchBarCharFile(), FALSE, CLACT_VRAM_SUB, heap);
  d->barCells = ClActSys_LoadCellAnims(ui, AppMenuCommon_GetTouchBarCellFile(0), AppMenuCommon_GetTouchBarAnimFile(0),
                                       heap);
  QJL_ArcToolFree(ui);
  // The actor needs all three resources; if one is missing, the panel runs without a button
  // picture.
  if (d->unit && d->barPltt >= 0 && d->barCharRes >= 0 && d->barCells >= 0) {
    const ClActorSetup s = {(s16)BUTTON_X, (s16)BUTTON_Y, 0, 0, 0};
    d->button = ClActor_Create(d->unit, (u16)d->barCharRes, (u16)d->barPltt, (u16)d->barCells, &s, CLACT_VRAM_SUB,
                               (HeapID)d->heapId);
    if (d->button) {
      ClActor_SetAutoAnim(d->button, TRUE);
      ClActor_SetAutoAnimSpeed(d->button, BUTTON_SPEED);
    }
  }
  // Set even without an actor, so touch and key still lead back to the hub.
  d->buttonState = DOWSING_BUTTON_WAIT;
}

// Loads the resources in one pass and creates the actors in a second, so that icon 1 can use what
// was loaded for icon 0.
void LoadIcons(Dowsing *d, QJL_ArcTool *arc) {
  const HeapID heap = (HeapID)d->loadHeapId;
  d->iconPltt = arc ? ClActSys_LoadPlttRange(arc, ICON_PALETTE_FILE, CLACT_VRAM_SUB, 0, 0, 4, heap) : -1;
  for (u32 i = 0; i < DOWSING_ICONS; i++) {
    DowsingIcon &icon = d->icons[i];
    // -1 marks a resource as not loaded. Icon 1 keeps it for good, and so the shared resources are
    // freed once, through icon 0.
    icon.chars = icon.cells = (u32)-1;
    if (i == 1) continue;  // icon 1 shares icon 0's resources
    const DowsingIconRes &r = sIconRes[i];
    if (!arc) continue;
    const s32 chars = ClActSys_LoadChars(arc, r.chars, FALSE, CLACT_VRAM_SUB, heap);
    const s32 cells = ClActSys_LoadCellAnims(arc, r.cells, r.anims, heap);
    icon.chars = (u32)chars;
    icon.cells = (u32)cells;
  }
  for (u32 i = 0; i < DOWSING_ICONS; i++) {
    const DowsingIcon &res = d->icons[i == 1 ? 0 : i];
    if (!d->unit || d->iconPltt < 0 || (s32)res.chars < 0 || (s32)res.cells < 0) continue;
    const ClActorSetup s = {kIconPos[i][0], kIconPos[i][1], 0, 0, 0};
    ClActor *a = ClActor_Create(d->unit, (u16)res.chars, (u16)d->iconPltt, (u16)res.cells, &s, CLACT_VRAM_SUB,
                                (HeapID)d->heapId);
    if (!a) continue;
    ClActor_SetAutoAnim(a, TRUE);
    // Translucent mode makes the icons take part in the blending set up at the end of
    // Dowsing_Create.
    ClActor_SetObjMode(a, OBJ_MODE_XLU);
    d->icons[i].actor = a;
  }
}

// Starts the background and sprite fades together so that both stay at the same level. The masks
// have three and four bits set, which matches the 96 and 128 byte buffers at 32 bytes a palette.
void StartFade(Dowsing *d, u8 from, u8 to) {
  PaletteFade_StartFade(d->fade, 1u << FADE_SLOT_BG, 0x0007, 0, from, to, 0x0000, d->fadeTasks);
  PaletteFade_StartFade(d->fade, 1u << FADE_SLOT_OBJ, 0x000F, 0, from, to, 0x0000, d->fadeTasks);
}

} // namespace

// ---------------------------------------------------------------- the search

u32 DowsingSearch_Next(DowsingSearch *s, DowsingItem *out, u32 kind, u32 zone) {
  // Hands out the next item still to be found and keeps its place in `index`, so a scan can be
  // spread over several frames. DOWSING_KIND_NONE means the end was reached; the caller then
  // resets the index.
  if (kind >= 2) return DOWSING_KIND_NONE;
  if (GetZoneIsHiddenGroto(zone)) {
    // A grotto has one item, so index 1 already means the end. An index left over from the
    // ordinary table also ends the pass here, and the caller's restart brings it back to 0 for the
    // next frame.
    if (s->index != 0) return DOWSING_KIND_NONE;
    s->index = 1;
    // The sense is the reverse of ordinary items: the grotto item is there while its flag is set,
    // an ordinary one while its flag is clear.
    if (!Flag(s->events, FLAG_GROTTO)) return DOWSING_KIND_NONE;
    *out = sHiddenGrottoItem;
    return DOWSING_KIND_ITEM;
  }
  u32 count = 0;
  const DowsingItem *items = Items(&count);
  while (s->index < count) {
    // The index moves on before the flag test, so picked-up rows are passed over within the call
    // and don't use up one of the caller's slots.
    const DowsingItem &item = items[s->index++];
    if (!Flag(s->events, FLAG_ITEM_BASE + item.flag)) {
      *out = item;
      return DOWSING_KIND_ITEM;
    }
  }
  return DOWSING_KIND_NONE;
}

// Asks whether last frame's target can still be found, with the same two flag senses as
// DowsingSearch_Next. It goes by the item's zone, where Next goes by the player's.
BOOL DowsingSearch_IsHere(DowsingSearch *s, const DowsingTarget *t) {
  if (t->kind == DOWSING_KIND_ITEM && GetZoneIsHiddenGroto(t->item.zone)) return Flag(s->events, FLAG_GROTTO);
  return !Flag(s->events, FLAG_ITEM_BASE + t->item.flag);
}

// Once there was an earlier target, both the tile and the level must differ. Switching to another
// item at the same level is therefore no new hit.
BOOL Dowsing_HitMoved(const Dowsing *d) {
  if (d->previous.kind == DOWSING_KIND_NONE) return TRUE;
  return !SameTile(d->previous.item, d->current.item) && d->previousLevel != d->level;
}

u32 Dowsing_SignalLevel(const Dowsing *d, s32 dx, s32 dz) {
  if (!d->signalMap || dx < -(s32)WINDOW_LEFT || dx > (s32)WINDOW_RIGHT || dz < -(s32)WINDOW_UP ||
      dz > (s32)WINDOW_DOWN)
    return DOWSING_LEVEL_NOTHING;
  // The offsets are shifted so that the corner at -15, -11 is cell 0. With 32 columns the player's
  // own tile is 15 + 32 * 11 = 367 and the far corner 31 + 32 * 23 = 767.
  const u8 v = d->signalMap[(dx + (s32)WINDOW_LEFT) + DOWSING_MAP_COLUMNS * (dz + (s32)WINDOW_UP)];
  return v < DOWSING_LEVELS ? (u32)v : (u32)DOWSING_LEVEL_NOTHING;
}

// ---------------------------------------------------------------- the panel

Dowsing *Dowsing_Create(HeapID workHeap, HeapID heap, FieldSubscreen *subscreen, Field *field) {
  // Builds the whole panel and returns it; release it with Dowsing_Free. The subscreen and field
  // pointers are borrowed and must outlive it.
  auto *d = (Dowsing *)QJL_HeapAllocate(workHeap, sizeof(Dowsing), TRUE, __FILE_NAME__, __LINE__);
  // Zeroed so that pointers not yet set read as null, both in the vertical blank task and in
  // Dowsing_Free.
  std::memset(d, 0, sizeof *d);
  d->heapId = (u16)workHeap;
  d->loadHeapId = (u16)heap;
  d->subscreen = subscreen;
  d->field = field;
  // 0 is a valid resource id, so -1 has to be the mark for not loaded.
  d->barPltt = d->barCharRes = d->barCells = d->iconPltt = -1;

  // 1: the layers, the actors' unit, the lower screen's sprites.
  for (u32 l = 4; l <= 7; l++) QJL_BGSysSetBGEnabled(l, FALSE);
  for (const DowsingBGSetup &s : sDowsingBGSetups) {
    // The layer number comes from the loaded table, so it is bounded before being used.
    if (s.layer >= BG_LAYER_COUNT) continue;
    QJL_BGSysCreateBG(s.layer, &s.header, s.mode);
    QJL_BGSysClearScr(s.layer);
    QJL_BGSysSetBGEnabled(s.layer, s.shown != 0);
    QJL_BGSysMoveBGReq(s.layer, 0, 0);
    QJL_BGSysMoveBGReq(s.layer, 3, 0);
  }
  d->unit = ClActUnit_Create(8, 0, workHeap);
  if (d->unit) ClActUnit_UseSystemRenderer(d->unit);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);

  // 2, 3: the signal layer and the icons.
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARCHIVE, heap);
  if (arc) {
    if (BG_PALETTE_FILE < QJL_ArcToolGetDataMax(arc))
      QJL_G2DIOLoadArcVCLR(arc, BG_PALETTE_FILE, G2DIO_PLTT_SUB_BG, 0, 0, 64, heap);
    if (QJL_BGSysIsScrHeapExists(SIGNAL_LAYER)) {
      d->signalChars = QJL_BGSysLoadArcVCGRStatic(arc, SIGNAL_CHARS, SIGNAL_LAYER, 0, 0, FALSE, heap);
      QJL_G2DIOLoadVSCRSync(arc, SIGNAL_SCREEN, SIGNAL_LAYER, 0, 0, 0, FALSE, heap);
      QJL_BGSysSetScrPaletteNo(SIGNAL_LAYER, 0, 0, 32, 24, 1);
      QJL_BGSysQueueScrLoad(SIGNAL_LAYER);
    }
  }
  LoadIcons(d, arc);

  // 4: the return button.
  LoadBar(d);

  // 5: the signal map; one too short reads as nothing anywhere.
  if (arc && SIGNAL_MAP_FILE < QJL_ArcToolGetDataMax(arc)) {
    u32 length = 0;
    void *map = QJL_ArcToolReadHeapNewLZGetLen(arc, SIGNAL_MAP_FILE, TRUE, workHeap, &length);
    // The length matters because Dowsing_SignalLevel indexes up to the last cell without checking
    // it. Without a map every lookup gives DOWSING_LEVEL_NOTHING, and so no target is ever chosen.
    if (map && length >= DOWSING_MAP_BYTES) {
      d->signalMap = (u8 *)map;
    } else {
      std::fprintf(stderr, "qzport: dowsing: the signal map (archive 192, member 13) is shorter than 768 bytes\n");
      if (map) QJL_HeapFree(map);
    }
  }
  if (arc) QJL_ArcToolFree(arc);
  d->vblank = QJL_VBlankTCBAdd(VBlank, d, 1);

  // 6: the fade of the lower screen's background and sprite palettes.
  d->fadeTaskMemory = QJL_HeapAllocate(workHeap, QJL_TCBMgrCalcAllocSize(2), TRUE, __FILE_NAME__, __LINE__);
  // The manager lives in fadeTaskMemory, so that block may be freed only after the manager is
  // deleted.
  d->fadeTasks = QJL_TCBMgrCreate(2, d->fadeTaskMemory);
  d->fade = PaletteFade_Create(workHeap);
  PaletteFade_SetTransferAll(d->fade, TRUE);
  PaletteFade_AllocBuffer(d->fade, FADE_SLOT_BG, FADE_BG_BYTES, workHeap);
  PaletteFade_AllocBuffer(d->fade, FADE_SLOT_OBJ, FADE_OBJ_BYTES, workHeap);
  // Read back only now, after the signal layer, icons and bar have loaded their palettes. The 96
  // background bytes are the 64 of the signal layer followed by the bar's palette at 64 to 95.
  PaletteFade_LoadFromVRAM(d->fade, FADE_SLOT_BG, 0, FADE_BG_BYTES);
  PaletteFade_LoadFromVRAM(d->fade, FADE_SLOT_OBJ, 0, FADE_OBJ_BYTES);

  // 7: nothing found yet; the first frame scans the whole table.
  d->previousLevel = DOWSING_LEVEL_NONE_YET;
  d->level = DOWSING_LEVEL_NOTHING;
  ShowLevel(d, DOWSING_LEVEL_NOTHING);
  // ShowLevel has just stored the level, so it is overwritten to make the first active
  // UpdateAltFrame draw the icons again.
  d->shownLevel = DOWSING_LEVEL_NONE_YET;
  d->restart = d->fullScan = 1;
  d->search = (DowsingSearch *)QJL_HeapAllocate(workHeap, sizeof(DowsingSearch), TRUE, __FILE_NAME__, __LINE__);
  // Dowsing_Update uses the search without a null test, so it has to be ready before the first
  // update.
  d->search->events = GameData_GetEventWork(Data(d));
  d->search->index = 0;

  // 8: the icons blend over layer 3; the wireless icon goes below.
  G2S_SetBlendAlpha(PLANE_OBJ, PLANE_BG3 | PLANE_OBJ, 1, 7);
  QJL_NetSetIconScreen(0, heap);
  return d;
}

// Finds the target, sets the level and plays the sounds; UpdateAltFrame then draws the result.
// While inactive, just the info window and the fade request are handled, and the search keeps its
// place and target.
void Dowsing_Update(Dowsing *d, BOOL active) {
  if (!d) return;
  d->active = active ? 1 : 0;
  d->fadeRequest = active ? DOWSING_FADE_BRIGHTEN : DOWSING_FADE_DIM;
  InfoWin_Update();
  if (!active) return;

  // Last frame's result is saved before the search overwrites it. Slot 0, Dowsing_HitMoved and the
  // choice of sound all compare against it.
  d->previousLevel = d->level;
  d->previous.kind = d->current.kind;
  if (d->current.kind == DOWSING_KIND_ITEM) d->previous.item = d->current.item;

  // 3: the player's tile and zone.
  VEC_Vec pos = {0, 0, 0};
  if (FieldPlayer *player = Field_GetPlayer(d->field)) FieldPlayer_GetWPos(player, &pos);
  // Positions have 12 fraction bits and a tile is 16 units wide. A coordinate of 40 units is
  // 163840; shifted by 4 it is 10240, and divided by 4096 it gives tile 2.
  const s32 px = (pos.x >> 4) / 4096, py = (pos.y >> 4) / 4096, pz = (pos.z >> 4) / 4096;
  u32 zone = DOWSING_ZONE_NONE;
  BOOL matrix0 = FALSE;
  MapMatrix *matrix = GameData_GetMMSys(Data(d));
  // Outside the matrix the zone stays DOWSING_ZONE_NONE, which makes Reachable turn down every
  // candidate.
  if (matrix && RangeCheckChunkCoordinateWorld(matrix, pos.x, pos.z)) {
    zone = GetZoneIDAtMatrixXZWorld(matrix, pos.x, pos.z);
    matrix0 = GetIsZoneMatrix0(zone);
  }

  // 5, 6: the search, keeping last frame's target in slot 0.
  if (d->restart) {
    d->search->index = 0;
    d->restart = 0;
  }
  // A full scan goes through the table in one frame; it is used at the start and after a target
  // disappears. Otherwise each frame carries on from where the last one stopped.
  const u32 limit = d->fullScan ? FULL_SCAN : SEARCH_SLOTS;
  d->fullScan = 0;
  DowsingTarget best = {DOWSING_KIND_NONE, {}};
  u32 bestDistance = 0xFFFFFFFFu;
  u32 bestLevel = DOWSING_LEVEL_NOTHING;
  for (u32 slot = 0; slot < limit; slot++) {
    DowsingTarget candidate = {DOWSING_KIND_NONE, {}};
    if (slot == 0) {
      // Without an earlier target, slot 0 is left empty.
      if (d->previous.kind == DOWSING_KIND_NONE) continue;
      if (!DowsingSearch_IsHere(d->search, &d->previous)) {
        // The target was picked up or is otherwise gone. This frame ends with no target, and the
        // next one scans the whole table from the top.
        d->restart = d->fullScan = 1;
        break;
      }
      candidate = d->previous;
    } else {
      candidate.kind = DowsingSearch_Next(d->search, &candidate.item, 0, zone);
      if (candidate.kind == DOWSING_KIND_NONE) {
        // The end of the table was reached, so the next frame starts again at row 0. Candidates
        // already compared this frame still count.
        d->restart = 1;
        break;
      }
    }
    if (!Reachable(candidate.item, zone, matrix0)) continue;
    const s32 dx = (s32)candidate.item.x - px, dz = (s32)candidate.item.z - pz;
    // Checked before the squares are taken, which limits the distance to 16 * 16 + 12 * 12 = 400
    // and rules out overflow.
    if (dx < -(s32)WINDOW_LEFT || dx > (s32)WINDOW_RIGHT || dz < -(s32)WINDOW_UP || dz > (s32)WINDOW_DOWN) continue;
    const u32 level = Dowsing_SignalLevel(d, dx, dz);
    if (level == DOWSING_LEVEL_NOTHING) continue;
    const u32 distance = (u32)(dx * dx + dz * dz);
    // Strictly nearer, so on a tie the earlier candidate stays. Last frame's target comes first
    // and therefore isn't swapped for another at the same distance.
    if (distance < bestDistance) {
      best = candidate;
      bestDistance = distance;
      bestLevel = level;
    }
  }
  d->current = best;
  d->level = best.kind == DOWSING_KIND_NONE ? DOWSING_LEVEL_NOTHING : bestLevel;

  // 8: the sounds.
  if (d->level == DOWSING_LEVEL_ON_SPOT) {
    bool ping = false;
    // Arriving on the spot pings at once. After that the countdown holds at 6 until the sound has
    // ended, drops to 5, then counts to 0 and pings again, six frames after the sound was found to
    // have stopped.
    if (!d->onSpot) {
      d->onSpot = 1;
      ping = true;
    } else if (d->pingCountdown < PING_PAUSE) {
      if (d->pingCountdown == 0) ping = true;
      else d->pingCountdown--;
    } else if (!QJL_SndPlayerIsActive(QJL_SndSeqGetPlayerIndex(SE_PING))) {
      d->pingCountdown = PING_PAUSE - 1;
    }
    if (ping) {
      PlayPing(d, PING_PITCH, -1);
      d->pingCountdown = PING_PAUSE;
      // Picked up by UpdateAltFrame, which restarts the icon's animation along with the ping.
      d->hitRequest = 1;
    }
  } else {
    // Cleared so that the next arrival pings without waiting. Away from the spot, a new hit gets a
    // ping panned by its level, and any other change of level gets the level sound instead.
    d->onSpot = 0;
    if (d->current.kind != DOWSING_KIND_NONE && Dowsing_HitMoved(d)) PlayPing(d, -1, Pan(d->level));
    else if (d->level != d->previousLevel) QJL_SndSEPlay(SE_LEVEL);
  }

  d->playerX = (u32)px;
  d->playerY = (u32)py;
  d->playerZ = (u32)pz;
  Dowsing_UpdateButton(d);
}

// Draws what Dowsing_Update decided. The fade runs even while inactive, since that is when the
// panel has to dim; the icons are left alone then.
void Dowsing_UpdateAltFrame(Dowsing *d, BOOL active) {
  if (!d) return;
  Dowsing_UpdateFade(d);
  if (!active) return;
  if (d->level != d->shownLevel) ShowLevel(d, d->level);
  if (d->level == DOWSING_LEVEL_ON_SPOT && d->hitRequest) {
    if (ClActor *a = d->icons[3].actor) {
      // Restarted explicitly so that the animation plays from its beginning with each new ping.
      ClActor_SetSequence(a, 0);
      ClActor_RestartAnim(a);
      ClActor_SetAutoAnim(a, TRUE);
    }
    d->hitRequest = 0;
  }
}

void Dowsing_UpdateFade(Dowsing *d) {
  if (d->fadeTasks) QJL_TCBMgrUpdate(d->fadeTasks);
  // A request made during a running fade stays in fadeRequest and is looked at once that fade has
  // ended, so two fades never overlap on the same buffers.
  if (!d->fade || PaletteFade_GetActiveMask(d->fade) != 0) return;
  // `dimmed` records the state last faded to, so a request that asks for the present state starts
  // nothing and is dropped below. The icon animations stop while dimmed and resume on brightening.
  if (d->fadeRequest == DOWSING_FADE_BRIGHTEN && d->dimmed) {
    StartFade(d, FADE_DIM_LEVEL, 0);
    for (DowsingIcon &icon : d->icons)
      if (icon.actor) ClActor_SetAutoAnim(icon.actor, TRUE);
    d->dimmed = 0;
  } else if (d->fadeRequest == DOWSING_FADE_DIM && !d->dimmed) {
    StartFade(d, 0, FADE_DIM_LEVEL);
    for (DowsingIcon &icon : d->icons)
      if (icon.actor) ClActor_SetAutoAnim(icon.actor, FALSE);
    d->dimmed = 1;
  }
  d->fadeRequest = DOWSING_FADE_NONE;
}

// Moves through wait, pressed, request and done, at most one state per call. The change of screen
// is asked for once, and after that the button ignores input.
void Dowsing_UpdateButton(Dowsing *d) {
  switch (d->buttonState) {
  case DOWSING_BUTTON_WAIT: {
    u32 x = 0, y = 0;
    // The touch area is x 232 to 255 and y 168 to 191, a square of 24 pixels starting at the
    // button's position.
    const bool touched = QJL_HIDGetTouchPressedPoint(&x, &y) && x > 231 && x < 256 && y > 167 && y < 192;
    if (!touched && !(GCTX_HIDGetPressedKeys() & KEY_X)) break;
    GCTX_HIDSetUsingTouch(touched);
    d->buttonState = DOWSING_BUTTON_PRESSED;
    SetAnim(d->button, BUTTON_PRESS_ANIM);
    QJL_SndSEPlay(SE_BUTTON);
    break;
  }
  case DOWSING_BUTTON_PRESSED:
    // Waits for the press animation to finish; without an actor there is nothing to wait for.
    if (d->button && ClActor_IsAnimActive(d->button)) break;
    SetAnim(d->button, 0);
    d->buttonState = DOWSING_BUTTON_REQUEST;
    break;
  case DOWSING_BUTTON_REQUEST:
    FieldSubscreen_ReqChange(d->subscreen, 0);
    d->buttonState = DOWSING_BUTTON_DONE;
    break;
  default: break;
  }
}

// Accepts a panel that was only partly loaded: each resource is tested before it is released.
// Actors are deleted before the characters, cells and palettes they draw with, and the unit after
// all its actors.
void Dowsing_Free(Dowsing *d) {
  if (!d) return;
  G2S_BlendNone();
  if (d->search) QJL_HeapFree(d->search);
  if (d->fade) {
    PaletteFade_RequestStop(d->fade);
    // One more update after the stop request lets the fade tasks run before their buffers are
    // freed.
    if (d->fadeTasks) QJL_TCBMgrUpdate(d->fadeTasks);
    PaletteFade_FreeBuffer(d->fade, FADE_SLOT_BG);
    PaletteFade_FreeBuffer(d->fade, FADE_SLOT_OBJ);
    PaletteFade_Free(d->fade);
  }
  if (d->fadeTasks) QJL_TCBMgrDelete(d->fadeTasks);
  if (d->fadeTaskMemory) QJL_HeapFree(d->fadeTaskMemory);
  if (d->vblank) QJL_TCBRemove(d->vblank);
  if (d->signalMap) QJL_HeapFree(d->signalMap);
  if (d->button) ClActor_Delete(d->button);
  if (d->barCells >= 0) ClActSys_FreeCellAnims((u32)d->barCells);
  if (d->barCharRes >= 0) ClActSys_FreeChars((u32)d->barCharRes);
  if (d->barPltt >= 0) ClActSys_FreePltt((u32)d->barPltt);
  // The low half of barChars is the character position and the high half the size, as the release
  // call wants them separately.
  if (d->barChars) QJL_BGSysFreeCharMemory(BAR_LAYER, d->barChars & 0xFFFF, d->barChars >> 16);
  InfoWin_Exit();
  for (DowsingIcon &icon : d->icons)
    if (icon.actor) ClActor_Delete(icon.actor);
  // Icon 1 holds -1 in both fields, so the resources it shares with icon 0 are not released twice.
  for (u32 i = 0; i < DOWSING_ICONS; i++) {
    if ((s32)d->icons[i].chars >= 0) ClActSys_FreeChars(d->icons[i].chars);
    if ((s32)d->icons[i].cells >= 0) ClActSys_FreeCellAnims(d->icons[i].cells);
  }
  if (d->iconPltt >= 0) ClActSys_FreePltt((u32)d->iconPltt);
  for (const DowsingBGSetup &s : sDowsingBGSetups)
    if (s.layer < BG_LAYER_COUNT && QJL_BGSysIsScrHeapExists(s.layer)) {
      QJL_BGSysReleaseBG(s.layer);
      QJL_BGSysSetBGEnabled(s.layer, FALSE);
    }
  if (d->unit) ClActUnit_Delete(d->unit);
  QJL_HeapFree(d);
}

} // namespace QZ_NS
