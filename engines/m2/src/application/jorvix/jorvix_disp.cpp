// The game sync's screens and messages: both screens' layers, the scene's
// figures, the creature's icon, the waving layer with its progress gauge
// drawn line by line, the cycling palette, the floating icons of what came
// back; and the message, information and question windows with the id text.
#include "m2/jorvix.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "g2d/g2d_data.h"

#include "m2/app_task_menu.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/friendship.h"
#include "m2/g2d_io.h"
#include "m2/key_cursor.h"
#include "m2/main.h"
#include "m2/msgdata.h"
#include "m2/ovl.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/random.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/tvosk_data.h"
#include "m2/voskgra.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// One entry per scene actor. The index is also the actor's animation sequence, so the order of
// this table is tied to the cell animation file.
QZ_MACHDATA JorvixActorPos jorvix_disp_sActorPositions[JORVIX_SCENE_ACTORS];
QZ_ASSET(QZ_GAME_CODE, "jorvix_disp_sActorPositions", jorvix_disp_sActorPositions, "s32")
QZ_MACHDATA u16 jorvix_disp_sGaugeColors[JORVIX_GAUGE_COLOURS];
QZ_ASSET(QZ_GAME_CODE, "jorvix_disp_sGaugeColors", jorvix_disp_sGaugeColors, "u16")
QZ_MACHDATA float jorvix_disp_sProgressLine[2];
QZ_ASSET(QZ_GAME_CODE, "jorvix_disp_sProgressLine", jorvix_disp_sProgressLine, "u32")
QZ_MACHDATA u16 jorvix_disp_sJorvixIdChars[JORVIX_ID_CHARS];
// Indexed with five bits of the id value, 0 to 31, so the table needs 32 entries.
QZ_ASSET(QZ_GAME_CODE, "jorvix_disp_sJorvixIdChars", jorvix_disp_sJorvixIdChars, "u16")
QZ_MACHDATA u16 jorvix_disp_sJorvixIdParam[1];
QZ_ASSET(QZ_GAME_CODE, "jorvix_disp_sJorvixIdParam", jorvix_disp_sJorvixIdParam, "u16")
QZ_MACHDATA static QJL_BGSysVRAMBanks sJorvixDispVRAMConfig;
QZ_ASSET(QZ_GAME_CODE, "jorvix_disp_sJorvixDispVRAMConfig", sJorvixDispVRAMConfig, "s32")
QZ_MACHDATA static QJL_BGSysLCDConfig sJorvixDispLCDConfig;
QZ_ASSET(QZ_GAME_CODE, "jorvix_disp_sJorvixDispLCDConfig", sJorvixDispLCDConfig, "s32")
// Main 0, 1 and 3, then sub 4, 5, 6 and 7.
QZ_MACHDATA static QJL_BGSysHeader sJorvixDispBGs[7];
QZ_ASSET(QZ_GAME_CODE, "jorvix_disp_sJorvixDispBGs", sJorvixDispBGs, "s32*2,u32*2,u8*4,u32,u8*4,s32")
// Creature icon places 0 and 1, then the float start (x, y) and scale.
QZ_MACHDATA static s32 sIconPositions[2][2];
QZ_ASSET(QZ_GAME_CODE, "jorvix_disp_sIconPositions", sIconPositions, "s32")
QZ_MACHDATA static s32 sFloatStart[3];
QZ_ASSET(QZ_GAME_CODE, "jorvix_disp_sFloatStart", sFloatStart, "s32")

namespace {

enum : u32 {
  ARC = 143,
  ARC_ICONS = 7,
  ITEM_ARC = 25,
  ARC_FONT = 23,
  ARC_MESSAGES = 2,
  ACTORS = 40,
  PALETTE_BYTES = 32,
  CYCLE_FIRST = 2,
  CYCLE_STEPS = 80,
  // Palettes are 32 bytes and colours 2 bytes, so 0x142, or 322, is 10 * 32 + 2: colour 1 of
  // palette 10, the entry that HBlank rewrites.
  GAUGE_PALETTE_BYTE = 0x142,
  WINDOW_PALETTE = 11,
  FRAME_PALETTE = 12,
  CLEAR = 15,
  // Fade levels carry 12 fraction bits, so a step of 1024 is a quarter of a level.
  FADE_STEP = 1024,
  FADE_TOP = 10,
  FADE_FROM = 0x10000,
  SUB_X = 133,
  SUB_Y = 128,
  ITEM_X = 156,
  ITEM_Y = 28,
  PICTURE_BYTES = 512,
  // Marks a resource that is not loaded. Zero cannot serve for this, because Res passes it on as a
  // valid slot.
  SLOT_FREE = 0xFFFFFFFF,
  ID_COMMAND = 0xBD04,
};
enum : u16 { COLOUR_ITEM = 14816 };

// The order must match sJorvixDispBGs, because JorvixDisp_Create walks the two arrays with one
// index.
const u32 kLayers[7] = {0, 1, 3, 4, 5, 6, 7};

// Runs during vertical blank, when palette memory can be changed without showing on the picture.
void VBlank(QJL_TCB *, void *work) {
  JorvixDisp *d = (JorvixDisp *)work;
  ClActSys_VBlank();
  d->vblankCount++;
  // True at counts 1, 11, 21 and so on to 71, giving eight changes in a cycle of 80 frames.
  if (d->vblankCount % 10 == 1 && d->palettes) {
    // The source runs through palettes 2 to 9 of the file, and the target stays palette 2. At
    // count 31 it is 2 + 3, palette 5, at byte 160. The size test skips palettes a shorter file
    // does not hold.
    const u32 at = (CYCLE_FIRST + d->vblankCount / 10) * PALETTE_BYTES;
    if (at + PALETTE_BYTES <= d->paletteBytes) {
      GX_LoadBGPltt(d->palettes + at, 2 * PALETTE_BYTES, PALETTE_BYTES);
      GXS_LoadBGPltt(d->palettes + at, 2 * PALETTE_BYTES, PALETTE_BYTES);
    }
  }
  if (d->vblankCount >= CYCLE_STEPS) d->vblankCount = 0;
}

// Runs between scan lines, so both the layer's offset and the single gauge colour can differ from
// line to line. This is how the wave and the gauge are drawn without redrawing tiles.
void HBlank(QJL_TCB *, void *work) {
  const JorvixDisp *d = (const JorvixDisp *)work;
  const s32 line = GX_GetVCount();
  // The offset is taken one line ahead, since a change made in the blank after a line shows on the
  // next. The phase shifts the table a step per frame, which makes the wave travel.
  G2_SetBG3Offset(d->wave[(u32)(line + d->wavePhase + 1) % JORVIX_WAVE_LINES], 0);
  const u16 colour = JorvixDisp_GaugeColour(d, line);
  GX_LoadBGPltt(&colour, GAUGE_PALETTE_BYTE, 2);
}

void LoadScreen(QJL_ArcTool *arc, u32 file, u32 layer, HeapID heap) {
  if (arc) QJL_G2DIOLoadVSCRSync(arc, file, layer, 0, 0, 0, FALSE, heap);
}

// Folds the negative failure results into the one marker that Actor and FreeRes test for.
s32 Res(s32 slot) { return slot < 0 ? (s32)SLOT_FREE : slot; }

// Gives null when a resource or the unit is missing. Callers store that null in the actor slot,
// and the functions working on the slot then skip it, so a missing graphic costs a figure but not
// the scene.
ClActor *Actor(JorvixDisp *d, s32 chars, s32 pltt, s32 cells, s16 x, s16 y, u8 priority, u8 bg, u16 surface) {
  if (chars == (s32)SLOT_FREE || pltt == (s32)SLOT_FREE || cells == (s32)SLOT_FREE || !d->unit) return nullptr;
  ClActorSetup s{};
  s.x = x;
  s.y = y;
  s.priority = priority;
  s.bgPriority = bg;
  return ClActor_Create(d->unit, (u16)chars, (u16)pltt, (u16)cells, &s, surface, (HeapID)d->heap);
}

void LoadGraphics(JorvixDisp *d) {
  const HeapID heap = (HeapID)d->heap;
  G2dPaletteData *palette = nullptr;
  // The file stays in memory because VBlank keeps copying from it; JorvixDisp_Free releases it.
  d->paletteFile = QJL_G2DIOReadVCLR(ARC, 2, &palette, heap);
  if (palette && palette->pRawData) {
    d->palettes = (const u8 *)palette->pRawData;
    d->paletteBytes = palette->szByte;
    // A screen's background palette memory is 0x200 bytes, 16 palettes of 32, so a longer file is
    // cut off here. The rest stays in memory.
    GX_LoadBGPltt(d->palettes, 0, d->paletteBytes < 0x200 ? d->paletteBytes : 0x200);
    GXS_LoadBGPltt(d->palettes, 0, d->paletteBytes < 0x200 ? d->paletteBytes : 0x200);
  }
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC, heap);
  // Marked free before loading, so that an archive that does not open leaves slots that Actor
  // refuses and FreeRes passes over.
  d->sceneChars = d->scenePltt = d->sceneCells = d->subChars2 = d->subPltt = d->subCells = (s32)SLOT_FREE;
  d->iconPltt = d->iconCells = d->iconChars = d->floatVoskChars = (s32)SLOT_FREE;
  d->floatItemPltt = d->floatItemChars = d->floatItemCells = (s32)SLOT_FREE;
  if (arc) {
    QJL_BGSysLoadArcVCGRStatic(arc, 8, 4, 0, 0, FALSE, heap);
    QJL_BGSysLoadArcVCGRStatic(arc, 8, 0, 0, 0, FALSE, heap);
    LoadScreen(arc, 21, 4, heap);
    LoadScreen(arc, 24, 7, heap);
    LoadScreen(arc, 23, 0, heap);
    LoadScreen(arc, 24, 1, heap);
    d->sceneChars = Res(ClActSys_LoadChars(arc, 9, FALSE, CLACT_VRAM_MAIN, heap));
    d->scenePltt = Res(ClActSys_LoadPlttRange(arc, 3, CLACT_VRAM_MAIN, 0, 3, 4, heap));
    d->sceneCells = Res(ClActSys_LoadCellAnims(arc, 12, 25, heap));
    d->subChars2 = Res(ClActSys_LoadChars(arc, 10, FALSE, CLACT_VRAM_SUB, heap));
    d->subPltt = Res(ClActSys_LoadPlttRange(arc, 4, CLACT_VRAM_SUB, 0, 7, 1, heap));
    d->subCells = Res(ClActSys_LoadCellAnims(arc, 13, 26, heap));
    d->iconCells = Res(ClActSys_LoadCellAnims(arc, 14, 27, heap));
    QJL_ArcToolFree(arc);
  }
  if (QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ARC_ICONS, heap)) {
    d->iconPltt = Res(ClActSys_LoadPlttRange(icons, VoskIcon_GetPaletteFile(), CLACT_VRAM_BOTH, 0, 0, 3, heap));
    // The first icon loaded here only reserves character memory for the floating creature;
    // StartFloat overwrites it with the picture of the slot being started. The item below is
    // handled the same way.
    d->floatVoskChars = Res(ClActSys_LoadChars(icons, VoskParty_GetIconIndex(1, 0, 0, 0), FALSE, CLACT_VRAM_MAIN, heap));
    QJL_ArcToolFree(icons);
  }
  if (QJL_ArcTool *items = QJL_ArcSysCreateFileHandle(ITEM_ARC, heap)) {
    d->floatItemPltt = Res(ClActSys_LoadPlttRange(items, GetItemGraphicsDatID(1, 2), CLACT_VRAM_MAIN, 0, 8, 1, heap));
    d->floatItemChars = Res(ClActSys_LoadChars(items, GetItemGraphicsDatID(1, 1), FALSE, CLACT_VRAM_MAIN, heap));
    d->floatItemCells = Res(ClActSys_LoadCellAnims(items, 1, 0, heap));
    QJL_ArcToolFree(items);
  }
  // One actor serves the creatures and one the items. That is enough because RunFloats starts a
  // new flight in its range only when none flew there.
  ClActor *v = Actor(d, d->floatVoskChars, d->iconPltt, d->iconCells, SUB_X, SUB_Y, 0, 2, CLACT_VRAM_MAIN);
  ClActor *i = Actor(d, d->floatItemChars, d->floatItemPltt, d->floatItemCells, ITEM_X, ITEM_Y, 0, 2, CLACT_VRAM_MAIN);
  for (ClActor *a : {v, i}) {
    if (!a) continue;
    ClActor_SetVisible(a, FALSE);
    ClActor_SetAutoAnim(a, FALSE);
  }
  d->actors[JORVIX_ACTOR_FLOAT_VOSK] = v;
  d->actors[JORVIX_ACTOR_FLOAT_ITEM] = i;
}

// Resets the slot after freeing, so a second pass over it does nothing.
void FreeRes(s32 &slot, void (*free)(u32)) {
  if (slot != (s32)SLOT_FREE) free((u32)slot);
  slot = (s32)SLOT_FREE;
}

void DeleteSlot(JorvixDisp *d, u32 i) {
  if (d->actors[i]) ClActor_Delete(d->actors[i]);
  d->actors[i] = nullptr;
}

// One step of a flying icon.
void UpdateFloat(JorvixDisp *d, JorvixFloat *f) {
  // The flight has ended, or no actor was there to begin with. The slot is marked done one call
  // after the icon vanished, and RunFloats skips it from then on.
  if (!f->actor) {
    f->done = 1;
    return;
  }
  // FX_SinIdx gives 4096 for one, so a swings between -4 and 4 and b between -3 and 3, a sway of
  // at most 7 pixels.
  const s16 a = (s16)((FX_SinIdx(f->phaseA) * 4) >> 12);
  const s16 b = (s16)((FX_SinIdx(f->phaseB) * 3) >> 12);
  const s32 x = f->x + a + b;
  // The frame count is divided by four, so the icon sinks one pixel in four frames. Without sway,
  // frame 104 gives y = 26, where shrinking begins, and frame 204 gives 51, where the icon is
  // hidden.
  const s32 y = (f->yBase + a + b + f->frame) >> 2;
  // Once in eight frames the icon drifts a pixel towards the middle of the 256-pixel screen,
  // ending between 128 and 129.
  if ((f->frame & 7) == 0) f->x = f->x <= 128 ? f->x + 1 : f->x - 1;
  ClActor_SetPos(f->actor, (s16)x, (s16)y);
  ClActor_SetVisible(f->actor, TRUE);
  f->frame++;
  BOOL hide = y > 50;
  if (y > 25) {
    FX_fx32 sx = 0, sy = 0;
    ClActor_GetScale(f->actor, &sx, &sy);
    // Tested before the step so the scale cannot become negative; an icon that has shrunk away is
    // hidden even if it is not yet low enough.
    if (sx - 16 < 0 || sy - 16 < 0) hide = TRUE;
    else ClActor_SetScale(f->actor, sx - 16, sy - 16);
  }
  if (hide) {
    ClActor_SetVisible(f->actor, FALSE);
    // Only the reference is dropped. The actor belongs to the display and is used again by the
    // next flight.
    f->actor = nullptr;
  }
  (void)d;
  // The two phases run in opposite directions at different, slightly random speeds, so the sway
  // does not repeat evenly. They wrap at 16 bits, which is one full turn.
  f->phaseA = (u16)(f->phaseA + 200 + QJL_RandomMTRange(12));
  f->phaseB = (u16)(f->phaseB - 666 - QJL_RandomMTRange(12));
}

// Gives the shared actor the picture of this slot and puts it at the start. The active flag is
// never cleared here, so a slot flies once. Without an actor the slot is still active, and
// UpdateFloat marks it done on its next run.
void StartFloat(JorvixDisp *d, u32 slot) {
  JorvixFloat *f = &d->floats[slot];
  const BOOL item = slot < JORVIX_FLOAT_ITEMS;
  ClActor *a = d->actors[item ? JORVIX_ACTOR_FLOAT_ITEM : JORVIX_ACTOR_FLOAT_VOSK];
  f->active = 1;
  f->x = (u16)(64 + QJL_RandomMTRange(128));
  f->yBase = 0;
  if (!a) return;
  const JorvixPicture &p = d->pictures[slot];
  // The actor's character index counts tiles of 32 bytes, so index 10 means byte 320. The picture
  // replaces what the previous flight left there.
  GX_LoadOBJ(p.chars, (u32)ClActor_GetCharIdx(a) * 32, PICTURE_BYTES);
  // Items bring their own colours, written to object palette 8, which LoadGraphics reserved for
  // them. Creatures choose among the icon palettes already loaded.
  if (item) GX_LoadOBJPltt(p.palette, 8 * PALETTE_BYTES, PALETTE_BYTES);
  else ClActor_SetPalette(a, p.paletteIndex, 0);
  ClActor_SetPos(a, (s16)sFloatStart[0], (s16)sFloatStart[1]);
  ClActor_SetScale(a, sFloatStart[2], sFloatStart[2]);
  ClActor_SetAutoAnim(a, FALSE);
  // Stays hidden until UpdateFloat has computed the first position, so it does not flash at the
  // start point.
  ClActor_SetVisible(a, FALSE);
  ClActor_SetObjMode(a, GX_OAM_MODE_XLU);
  ClActor_SetAffineMode(a, 3);
  f->actor = a;
}

// Runs the active slots of [first, end); starts a random one when none flew.
BOOL RunFloats(JorvixDisp *d, u32 first, u32 end, BOOL start) {
  BOOL flew = FALSE;
  for (u32 i = first; i < end; i++) {
    JorvixFloat *f = &d->floats[i];
    if (!f->active || f->done) continue;
    UpdateFloat(d, f);
    flew = TRUE;
  }
  // The return value tells whether something was flying before this call's start, so it is FALSE
  // on the very call that starts a flight.
  if (flew || !start) return flew;
  const u32 span = end - first;
  // Draws at most as many times as there are slots. Used or empty slots can be drawn each time,
  // and then the next frame tries again. The limit also ends the loop once nothing is left to
  // start.
  for (u32 tries = 0; tries < span; tries++) {
    const u32 i = first + QJL_RandomMTRange(span);
    JorvixFloat *f = &d->floats[i];
    if (f->active || !f->number) continue;
    StartFloat(d, i);
    break;
  }
  return flew;
}

} // namespace

JorvixDisp *JorvixDisp_Create(HeapID heap) {
  JorvixDisp *d = (JorvixDisp *)QJL_HeapAlloc(heap, sizeof(JorvixDisp), TRUE);
  d->heap = (u16)heap;
  QJL_OvlLoad(JORVIX_DISP_OVERLAY);
  // The planes are switched off before the video memory banks are assigned anew and come back on
  // at the end, when their contents are loaded.
  QJL_BGSysDisableAllA();
  QJL_BGSysDisableAllB();
  GX_SetDispSelect(1);
  GX_DispOn();
  GXS_DispOn();
  QJL_BGSysSetVRAMBanks(&sJorvixDispVRAMConfig);
  QJL_BGSysCreate(heap);
  ClActSys_Create(&gClActSysSetupJoinedScreens, &sJorvixDispVRAMConfig, heap);
  d->unit = ClActUnit_Create(ACTORS, 0, heap);
  if (d->unit) ClActUnit_UseSystemRenderer(d->unit);
  QJL_BGSysSetLCDConfig(&sJorvixDispLCDConfig);
  for (u32 i = 0; i < 7; i++) {
    QJL_BGSysCreateBG(kLayers[i], &sJorvixDispBGs[i], BG_MODE_TEXT);
    QJL_BGSysSetBGEnabled(kLayers[i], TRUE);
    QJL_BGSysLoadScr(kLayers[i]);
  }
  // Layers 5 and 6 carry the text windows. They start with a blank tile and an empty map, so
  // nothing shows before a window is drawn.
  for (u32 l : {5u, 6u}) {
    QJL_BGSysFillChar(l, 0, 1, 0);
    QJL_BGSysFillScr(l, 0);
    QJL_BGSysLoadScr(l);
  }
  LoadGraphics(d);
  // Added after LoadGraphics because the task reads the palettes loaded there.
  d->vblankTask = QJL_VBlankTCBAdd(VBlank, d, 0);
  // The line where the gauge begins. The zero from the allocation would be read by
  // JorvixDisp_GaugeColour as a full gauge, and JorvixDisp_SetProgress could not raise it again.
  d->gaugeTop = JORVIX_GAUGE_START;
  QJL_BGSysSetEnabledBGsB(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ);
  QJL_BGSysSetEnabledBGsA(PLANE_BG0 | PLANE_BG1 | PLANE_BG3 | PLANE_OBJ);
  return d;
}

// The phase stays within the table, and HBlank picks it up for the lines that follow. Both the
// fade and the floating icons advance one step per call.
void JorvixDisp_Main(JorvixDisp *d) {
  d->wavePhase = (u16)((d->wavePhase + 1) % JORVIX_WAVE_LINES);
  ClActSys_Draw();
  if (d->fadeDir) JorvixDisp_UpdateFade(d);
  JorvixDisp_UpdateFloats(d);
}

void JorvixDisp_Free(JorvixDisp *d) {
  if (!d) return;
  // Actors go before the characters, palettes and cells they use, and these go before the actor
  // system itself.
  for (u32 i = 0; i < JORVIX_ACTOR_SLOTS; i++) DeleteSlot(d, i);
  if (d->paletteFile) QJL_HeapFree(d->paletteFile);
  d->paletteFile = nullptr;
  d->palettes = nullptr;
  for (s32 *s : {&d->sceneChars, &d->subChars2, &d->iconChars, &d->floatVoskChars, &d->floatItemChars})
    FreeRes(*s, ClActSys_FreeChars);
  for (s32 *s : {&d->scenePltt, &d->subPltt, &d->iconPltt, &d->floatItemPltt}) FreeRes(*s, ClActSys_FreePltt);
  for (s32 *s : {&d->sceneCells, &d->subCells, &d->iconCells, &d->floatItemCells}) FreeRes(*s, ClActSys_FreeCellAnims);
  // The task exists only if JorvixDisp_StartWave has run. Both tasks hold d and must be gone
  // before it is freed.
  if (d->hblankTask) QJL_TCBRemove(d->hblankTask);
  if (d->vblankTask) QJL_TCBRemove(d->vblankTask);
  if (d->unit) ClActUnit_Delete(d->unit);
  ClActSys_Delete();
  QJL_BGSysFreeFilledChar(5, 1, 0);
  QJL_BGSysFreeFilledChar(6, 1, 0);
  QJL_BGSysReleaseBG(5);
  QJL_BGSysReleaseBG(4);
  QJL_BGSysSetBGEnabled(5, FALSE);
  QJL_BGSysFree();
  QJL_HeapFree(d);
  QJL_OvlUnload(JORVIX_DISP_OVERLAY);
}

// An actor already in the place is deleted first, so calling this again restarts its animation.
// Indexes past the scene actors are ignored, which keeps the icon and float slots out of reach.
void JorvixDisp_CreateActor(JorvixDisp *d, u32 i) {
  if (i >= JORVIX_SCENE_ACTORS) return;
  DeleteSlot(d, i);
  const JorvixActorPos &p = jorvix_disp_sActorPositions[i];
  ClActor *a = Actor(d, d->sceneChars, d->scenePltt, d->sceneCells, (s16)p.x, (s16)p.y, (u8)p.priority, 1,
                     CLACT_VRAM_MAIN);
  d->actors[i] = a;
  if (!a) return;
  ClActor_SetSequence(a, (u16)i);
  ClActor_SetAnimTime(a, 0);
  ClActor_SetAutoAnim(a, TRUE);
  ClActor_SetVisible(a, TRUE);
  ClActor_SetAffineMode(a, 3);
}

void JorvixDisp_DeleteActor(JorvixDisp *d, u32 i) {
  if (i < JORVIX_SCENE_ACTORS) DeleteSlot(d, i);
}

// Unlike creation, this accepts the special slots too. A missing actor is skipped without notice.
void JorvixDisp_SetActorSequence(JorvixDisp *d, u32 i, u32 seq) {
  if (i < JORVIX_ACTOR_SLOTS && d->actors[i]) ClActor_SetSequence(d->actors[i], (u16)seq);
}

// The callback fires at the end of the animation and receives the display as its first argument.
// Passing null removes it again.
void JorvixDisp_SetActorCallback(JorvixDisp *d, u32 i, void (*callback)(uintptr_t, u32)) {
  if (i >= JORVIX_ACTOR_SLOTS || !d->actors[i]) return;
  if (!callback) {
    ClActor_ClearAnimCallback(d->actors[i]);
    return;
  }
  ClActAnimCallback c{};
  c.kind = CLACT_CB_END;
  c.param = (uintptr_t)d;
  c.function = callback;
  ClActor_SetAnimCallback(d->actors[i], &c);
}

// Keeps an actor that exists already, where JorvixDisp_CreateActor would replace it.
void JorvixDisp_CreateSubActor(JorvixDisp *d) {
  if (d->actors[JORVIX_ACTOR_SUB]) return;
  ClActor *a = Actor(d, d->subChars2, d->subPltt, d->subCells, SUB_X, SUB_Y, 0, 1, CLACT_VRAM_SUB);
  d->actors[JORVIX_ACTOR_SUB] = a;
  if (!a) return;
  ClActor_SetAutoAnim(a, TRUE);
  ClActor_SetVisible(a, TRUE);
}

// Replaces the icon with that of the given creature; null just removes the old one. Only the
// characters belong to the creature and are loaded anew, while palettes and cells are shared.
// Place 0 is on the main screen, other values on the sub screen.
void JorvixDisp_CreateVoskIcon(JorvixDisp *d, PartyVsk *creature, u32 place) {
  DeleteSlot(d, JORVIX_ACTOR_ICON);
  // The old characters are released after their actor and before the new load, so repeated calls
  // do not use up character memory.
  if (d->iconChars != (s32)SLOT_FREE) ClActSys_FreeChars((u32)d->iconChars);
  d->iconChars = (s32)SLOT_FREE;
  if (!creature) return;
  const u16 surface = place == 0 ? CLACT_VRAM_MAIN : CLACT_VRAM_SUB;
  if (QJL_ArcTool *icons = QJL_ArcSysCreateFileHandle(ARC_ICONS, (HeapID)d->heap)) {
    d->iconChars = Res(ClActSys_LoadChars(icons, VoskIcon_GetFileOfVsk(&creature->box), FALSE, surface, (HeapID)d->heap));
    QJL_ArcToolFree(icons);
  }
  const u32 p = place ? 1 : 0;
  ClActor *a = Actor(d, d->iconChars, d->iconPltt, d->iconCells, (s16)sIconPositions[p][0], (s16)sIconPositions[p][1], 3,
                     1, surface);
  d->actors[JORVIX_ACTOR_ICON] = a;
  if (!a) return;
  ClActor_SetSequence(a, 0);
  // The icon stands still until JorvixDisp_StartVoskIcon or a sequence call sets it moving.
  ClActor_SetAutoAnim(a, FALSE);
  ClActor_SetVisible(a, TRUE);
  ClActor_SetPalette(a, VoskIcon_GetPaletteOfVsk(&creature->box), 0);
}

void JorvixDisp_StartVoskIcon(JorvixDisp *d) {
  if (d->actors[JORVIX_ACTOR_ICON]) ClActor_SetAutoAnim(d->actors[JORVIX_ACTOR_ICON], TRUE);
}

void JorvixDisp_VoskIconSequence1(JorvixDisp *d) {
  if (!d->actors[JORVIX_ACTOR_ICON]) return;
  ClActor_SetSequence(d->actors[JORVIX_ACTOR_ICON], 1);
  ClActor_SetAutoAnim(d->actors[JORVIX_ACTOR_ICON], TRUE);
}

void JorvixDisp_VoskIconSequence2(JorvixDisp *d) {
  if (d->actors[JORVIX_ACTOR_ICON]) ClActor_SetSequence(d->actors[JORVIX_ACTOR_ICON], 2);
}

void JorvixDisp_StartWave(JorvixDisp *d) {
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC, (HeapID)d->heap)) {
    LoadScreen(arc, 22, 3, (HeapID)d->heap);
    QJL_ArcToolFree(arc);
  }
  // The table is filled before the line task is added, since HBlank reads it from its first run. A
  // second call refills the table and keeps the one task.
  SinWaveTable_Make(d->wave, JORVIX_WAVE_LINES, 1456, 6144);
  if (!d->hblankTask) d->hblankTask = QJL_HBlankTCBAdd(HBlank, d, 0);
}

// Sets only the start and the direction; JorvixDisp_Main then steps the fade until the direction
// is 0 again.
void JorvixDisp_StartFade(JorvixDisp *d, BOOL in) {
  d->fade = in ? 0 : (s32)FADE_FROM;
  d->fadeDir = in ? 1 : -1;
}

// Fading in rises a quarter level per call and stops on the 44th, when the level would reach 11,
// held at 10 with the layer left on. Fading out starts at 0x10000, level 16, and ends on the 65th
// call, the first below zero.
void JorvixDisp_UpdateFade(JorvixDisp *d) {
  if (!d->fadeDir) return;
  d->fade += d->fadeDir * (s32)FADE_STEP;
  const s32 level = d->fade >> 12;
  QJL_BGSysSetBGEnabledA(PLANE_BG3, TRUE);
  if (d->fadeDir > 0 && level > (s32)FADE_TOP) {
    d->fade = (s32)FADE_TOP << 12;
    d->fadeDir = 0;
    return;
  }
  if (d->fadeDir < 0 && level < 0) {
    d->fade = 0;
    d->fadeDir = 0;
    // The layer is switched off at the end of a fade-out, while the line above that enables it
    // runs at each step of either direction.
    QJL_BGSysSetBGEnabledA(PLANE_BG3, FALSE);
    return;
  }
  G2_SetBlendAlpha(PLANE_BG3, PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_OBJ | 32, (u32)level, 8);
}

void JorvixDisp_SetProgress(JorvixDisp *d, u32 percent) {
  s32 line = 0;
  if (percent <= 100) line = (s32)(jorvix_disp_sProgressLine[0] - (float)percent * jorvix_disp_sProgressLine[1]);
  // A smaller line is higher on the screen. Taking only smaller ones means the gauge can rise but
  // not sink, even when a later phase restarts from a lower percentage.
  if (line < d->gaugeTop) d->gaugeTop = line;
}

u16 JorvixDisp_GaugeColour(const JorvixDisp *d, s32 line) {
  const s32 top = d->gaugeTop;
  if (top >= 192) return jorvix_disp_sGaugeColors[0];
  if (top == 0) return jorvix_disp_sGaugeColors[9];
  if (line > 200 || line < top) return jorvix_disp_sGaugeColors[0];
  if (line - top < (s32)JORVIX_GAUGE_COLOURS) return jorvix_disp_sGaugeColors[line - top];
  return jorvix_disp_sGaugeColors[9];
}

// Creatures use the slots from JORVIX_FLOAT_ITEMS upwards. A species, form and sex without an
// entry in the table is dropped, so the slot's number stays as it was, and a slot with number 0 is
// not started.
void JorvixDisp_SetFloatVoskel(JorvixDisp *d, u32 slot, u32 species, u32 form, u32 sex) {
  if (slot < JORVIX_FLOAT_ITEMS || slot >= JORVIX_FLOATS || species == 0 || species > JORVIX_SPECIES_LAST) return;
  TVoskData *table = LoadTVoskData((HeapID)d->heap);
  const BOOL known = table && GetFieldVoskelActorLUTIndex_(table, species, sex, form) != 0xFFFF;
  if (table) FreeTVoskData(table);
  if (!known) return;
  JorvixFloat *f = &d->floats[slot];
  f->number = (u16)species;
  f->form = (u16)form;
  f->sex = (u16)(sex >= 3 ? 0 : sex);
}

// Number 0 leaves the slot empty, as RunFloats and the graphics loader both skip it.
void JorvixDisp_SetFloatItem(JorvixDisp *d, u32 slot, u32 item) {
  if (slot < JORVIX_FLOAT_ITEMS) d->floats[slot].number = (u16)item;
}

// Reads the pictures into memory ahead of time, so that starting a flight is just a copy to video
// memory. The slots must have been filled before this runs.
void JorvixDisp_LoadFloatGraphics(JorvixDisp *d) {
  const HeapID heap = (HeapID)d->heap;
  auto chars = [&](u32 arc, u32 file, JorvixPicture &p) {
    G2dCharacterData *c = nullptr;
    void *f = QJL_G2DIOReadOBJVCGR(arc, file, FALSE, &c, heap);
    // The copy is cut to the size of the picture buffer; the file itself is freed straight after.
    if (c && c->pRawData) std::memcpy(p.chars, c->pRawData, c->szByte < PICTURE_BYTES ? c->szByte : PICTURE_BYTES);
    if (f) QJL_HeapFree(f);
  };
  for (u32 i = 0; i < JORVIX_FLOATS; i++) {
    JorvixFloat &f = d->floats[i];
    JorvixPicture &p = d->pictures[i];
    if (!f.number) continue;
    if (i < JORVIX_FLOAT_ITEMS) {
      G2dPaletteData *pal = nullptr;
      void *file = QJL_G2DIOReadVCLR(ITEM_ARC, GetItemGraphicsDatID(f.number, 2), &pal, heap);
      if (pal && pal->pRawData) std::memcpy(p.palette, pal->pRawData, pal->szByte < 32 ? pal->szByte : 32);
      if (file) QJL_HeapFree(file);
      chars(ITEM_ARC, GetItemGraphicsDatID(f.number, 1), p);
    } else {
      // The form is corrected and stored first, because both the palette and the icon file are
      // chosen by it.
      f.form = (u16)QVL_VskSanitizeForme(f.number, f.form);
      p.paletteIndex = VoskIcon_GetPalette(f.number, f.form, f.sex, 0);
      chars(ARC_ICONS, VoskParty_GetIconIndex(f.number, f.form, f.sex, 0), p);
    }
  }
}

void JorvixDisp_UpdateFloats(JorvixDisp *d) {
  // This is FALSE on the frame that starts an item, since starting does not count as flying. An
  // item and a creature can therefore set out together.
  const BOOL item = RunFloats(d, 0, JORVIX_FLOAT_ITEMS, TRUE);
  // A creature starts only when nothing at all flew this frame.
  BOOL creature = FALSE;
  for (u32 i = JORVIX_FLOAT_ITEMS; i < JORVIX_FLOATS; i++)
    if (d->floats[i].active && !d->floats[i].done) creature = TRUE;
  RunFloats(d, JORVIX_FLOAT_ITEMS, JORVIX_FLOATS, !item && !creature);
}

// ---------------------------------------------------------------- messages

JorvixMessage *JorvixMessage_Create(HeapID heap, u32 file) {
  JorvixMessage *m = (JorvixMessage *)QJL_HeapAlloc(heap, sizeof(JorvixMessage), TRUE);
  m->heap = heap;
  // -1 means that no text is shown, because 0 could be a message number.
  m->shown = m->info = -1;
  m->wordSet = QJL_WordSetSystemCreateDefault(heap);
  BmpWin_InitAllocator(heap);
  QJL_TextRndInitColorIndexLUT();
  m->tasks = QJL_TCBExMgrCreate(heap, heap, 2, 4);
  m->printQueue = PrintQueue_CreateDefault(heap);
  m->text = QJL_StrBufCreate(JORVIX_TEXT_CHARS, heap);
  m->templ = QJL_StrBufCreate(JORVIX_TEXT_CHARS, heap);
  m->font = QJL_FontCreate(ARC_FONT, 0, FONT_STREAMED, FALSE, heap);
  m->msgData = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, ARC_MESSAGES, file, heap);
  m->cursor = KeyCursor_Create(15, 1, 1, heap);
  m->menuRes = AppTaskMenuRes_Create(5, 9, m->font, m->printQueue, heap);
  // The frame images are loaded once for each text layer, since the main window lies on layer 5
  // and the information window on layer 6.
  m->frameChars5 = LoadCursorImageEndOfHeap(5, FRAME_PALETTE, 0, heap);
  m->frameChars6 = LoadCursorImageEndOfHeap(6, FRAME_PALETTE, 0, heap);
  QJL_G2DIOLoadVCLR(ARC_FONT, 5, G2DIO_PLTT_SUB_BG, 0, WINDOW_PALETTE * PALETTE_BYTES, PALETTE_BYTES, heap);
  QJL_G2DIOLoadVCLR(ARC_FONT, 5, G2DIO_PLTT_MAIN_BG, 0, WINDOW_PALETTE * PALETTE_BYTES, PALETTE_BYTES, heap);
  return m;
}

// The tasks, which include the text stream and the wait icon, run before the print queue handles
// its work.
void JorvixMessage_Main(JorvixMessage *m) {
  QJL_TCBExMgrUpdate(m->tasks);
  PrintQueue_Main(m->printQueue);
}

static void FreeIcon(JorvixMessage *m) {
  if (m->waitIcon) WaitIcon_Free(m->waitIcon);
  m->waitIcon = nullptr;
}

static void EndStream(JorvixMessage *m) {
  if (m->stream) PrintStream_Delete(m->stream);
  m->stream = nullptr;
}

void JorvixMessage_Free(JorvixMessage *m) {
  if (!m) return;
  // The icon and the stream run on the task manager and the stream draws with the font, so both
  // end before those are freed. The windows go before their allocator.
  FreeIcon(m);
  EndStream(m);
  QJL_TextRndResetColorIndexLUT();
  if (m->cursor) KeyCursor_Free(m->cursor);
  QJL_WordSetSystemFree(m->wordSet);
  if (m->msgData) QJL_MsgDataFree(m->msgData);
  if (m->font) QJL_FontFree(m->font);
  QJL_StrBufFree(m->text);
  QJL_StrBufFree(m->templ);
  for (QJL_StrBuf *s : m->items)
    if (s) QJL_StrBufFree(s);
  if (m->menuRes) AppTaskMenuRes_Free(m->menuRes);
  QJL_TCBExMgrFreeTasks(m->tasks);
  QJL_TCBExMgrFree(m->tasks);
  PrintQueue_Clear(m->printQueue);
  PrintQueue_Free(m->printQueue);
  for (BmpWin *w : {m->mainWin, m->infoWin})
    if (w) BmpWin_Free(w);
  BmpWin_FreeAllocator();
  QJL_HeapFree(m);
}

// Replaces the shared text that both windows print from. Without message data it is left empty.
void JorvixMessage_LoadString(JorvixMessage *m, u32 n) {
  QJL_StrBufClear(m->text);
  if (m->msgData) QJL_MsgDataLoadStrbuf(m->msgData, n, m->text);
}

// Prints what is in m->text, so a caller can format its own text first. The main window is created
// once and reused, and its frame is drawn again because JorvixMessage_ClearMessage removes it.
void JorvixMessage_PrintLoaded(JorvixMessage *m, BOOL atOnce) {
  // An older stream is ended first, or two would draw into the same window.
  EndStream(m);
  if (!m->mainWin) m->mainWin = BmpWin_CreateDynamic(5, 1, 1, 30, 4, WINDOW_PALETTE, 0);
  BmpWin *w = m->mainWin;
  if (!w) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w), CLEAR);
  if (atOnce) {
    // Drawn in one go without a stream, so JorvixMessage_IsPrintFinished reports TRUE straight
    // away.
    QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w), 0, 0, m->text, m->font, 0x3DE0);
  } else {
    AppPrintsysCommon_Init((AppPrintsysCommon *)m->advance, 6);
    m->stream = PrintStream_Create(w, 0, 0, m->text, m->font, TextSpeed_GetCurrentWait(), m->tasks, 0, m->heap, CLEAR);
  }
  BmpWin_DrawFrame(w, FALSE, (u16)m->frameChars5, FRAME_PALETTE);
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
  QJL_BGSysQueueScrLoad(5);
}

void JorvixMessage_Print(JorvixMessage *m, u32 n) {
  JorvixMessage_LoadString(m, n);
  JorvixMessage_PrintLoaded(m, TRUE);
  m->shown = (s32)n;
}

void JorvixMessage_PrintStream(JorvixMessage *m, u32 n) {
  JorvixMessage_LoadString(m, n);
  JorvixMessage_PrintLoaded(m, FALSE);
  m->shown = (s32)n;
}

// The template has a buffer of its own because the formatted result goes to m->text. The name
// fills word 0 and the number word 1. Nothing is printed here; the caller follows with
// JorvixMessage_PrintLoaded.
void JorvixMessage_FormatVoskelNumber(JorvixMessage *m, u32 n, u32 number, PartyVsk *creature) {
  QJL_StrBufClear(m->templ);
  if (m->msgData) QJL_MsgDataLoadStrbuf(m->msgData, n, m->templ);
  if (creature) loadVoskelNicknameToStrbuf(m->wordSet, 0, creature);
  WordSetNumber(m->wordSet, 1, (s32)number, 3, 0, TRUE);
  QJL_WordSetFormatStrbuf(m->wordSet, m->text, m->templ);
  m->shown = (s32)n;
}

// Puts the CRC of the four id bytes, lowest byte first, above the 32-bit id. The id is added with
// its sign: for 0x80000001 and a CRC of 0x1234 the sum is 0x123380000001, the upper part one less
// than the CRC.
u64 JorvixMessage_IdValue(u32 profileId) {
  const u8 bytes[4] = {(u8)profileId, (u8)(profileId >> 8), (u8)(profileId >> 16), (u8)(profileId >> 24)};
  return ((u64)getCRC16(bytes, 4) << 32) + (u64)(s64)(s32)profileId;
}

void JorvixMessage_FormatJorvixId(JorvixMessage *m, u32 profileId) {
  QJL_StrBufClear(m->text);
  u64 v = JorvixMessage_IdValue(profileId);
  for (u32 i = 0; i < JORVIX_ID_LENGTH; i++) {
    // Takes five bits at a time from the low end. A value of 67 gives entry 3 first and then,
    // after the shift, entry 2.
    QJL_StrBufAppend(m->text, jorvix_disp_sJorvixIdChars[v & 31]);
    v >>= 5;
    QJL_StrCmdBuild(m->text, 0xF000, ID_COMMAND, 1, jorvix_disp_sJorvixIdParam);
  }
}

// Advances the stream as well as testing it, and deletes it when it has finished. Later calls then
// return TRUE at once, as they do when no stream was started.
BOOL JorvixMessage_IsPrintFinished(JorvixMessage *m) {
  if (!m->stream) return TRUE;
  if (m->cursor) KeyCursor_Update(m->cursor, m->stream, m->mainWin);
  if (!AppPrintsysCommon_Update((AppPrintsysCommon *)m->advance, m->stream)) return FALSE;
  EndStream(m);
  return TRUE;
}

// Ending the stream also makes JorvixMessage_IsPrintFinished TRUE. The window is only wiped and
// stays ready for the next text.
void JorvixMessage_ClearMessage(JorvixMessage *m) {
  FreeIcon(m);
  EndStream(m);
  m->shown = -1;
  if (!m->mainWin) return;
  BmpWin_ClearFrame(m->mainWin, FALSE);
  BmpWin_ClearScreen(m->mainWin);
}

// This window is built anew on each call because its row and height change with the text, whereas
// the main window keeps one size.
void JorvixMessage_PrintInfoAt(JorvixMessage *m, u32 row, u32 rows) {
  if (m->infoWin) BmpWin_Free(m->infoWin);
  m->infoWin = BmpWin_CreateDynamic(6, 1, (u8)row, 30, (u8)rows, WINDOW_PALETTE, 0);
  BmpWin *w = m->infoWin;
  if (!w) return;
  QJL_BitmapFill(BmpWin_GetBitmap(w), CLEAR);
  QJL_TextRendererDrawToBitmapEx(BmpWin_GetBitmap(w), 0, 0, m->text, m->font, 0x3DE0);
  BmpWin_DrawFrame(w, FALSE, (u16)m->frameChars6, FRAME_PALETTE);
  BmpWin_FlushChar(w);
  BmpWin_FlushMap(w);
  QJL_BGSysQueueScrLoad(6);
}

void JorvixMessage_PrintInfo(JorvixMessage *m) { JorvixMessage_PrintInfoAt(m, 9, 6); }

void JorvixMessage_ClearInfo(JorvixMessage *m) {
  m->info = -1;
  if (!m->infoWin) return;
  BmpWin_ClearFrame(m->infoWin, FALSE);
  BmpWin_ClearScreen(m->infoWin);
}

// The icon sits on the main window, so without one nothing is created. An earlier icon is freed
// first, so one runs at a time.
void JorvixMessage_StartWaitIcon(JorvixMessage *m) {
  FreeIcon(m);
  if (m->mainWin) m->waitIcon = WaitIcon_CreateTCBEx(m->tasks, m->mainWin, 15, 16, m->heap);
}

AppTaskMenu *JorvixMessage_CreateYesNo(JorvixMessage *m, u32 kind) {
  // The labels are messages 4 and 5. Item 0 is the yes that Jorvix_StateWakeAnswer tests for, and
  // item 1 is the back item. The strings stay with the message work until the next question or
  // JorvixMessage_Free.
  for (u32 i = 0; i < 2; i++) {
    if (m->items[i]) QJL_StrBufFree(m->items[i]);
    m->items[i] = m->msgData ? QJL_MsgDataLoadStrbufNew(m->msgData, 4 + i) : nullptr;
    // A short empty string stands in when the text cannot be loaded, so that no item is passed on
    // with a null string.
    if (!m->items[i]) m->items[i] = QJL_StrBufCreate(2, m->heap);
    m->itemColours[i] = COLOUR_ITEM;
  }
  AppTaskMenuItem items[2] = {{m->items[0], m->itemColours[0], APPTASKMENU_PLAIN},
                              {m->items[1], m->itemColours[1], APPTASKMENU_BACK}};
  AppTaskMenuInit init{};
  init.heapId = m->heap;
  init.itemCount = 2;
  init.items = items;
  init.anchorBottomRight = 1;
  init.x = 32;
  init.y = kind == 0 ? 12 : 24;
  init.width = 13;
  init.height = 3;
  AppTaskMenu *menu = m->menuRes ? AppTaskMenu_Create(&init, m->menuRes) : nullptr;
  // Darkens the two planes behind the question, even when no menu could be made. FreeMenu in the
  // process takes this back.
  G2S_SetBlendBrightness(PLANE_BG0 | PLANE_BG3, -8);
  return menu;
}

} // namespace QZ_NS
