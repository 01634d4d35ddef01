/*
 * Shows the name of a place as a banner made of a text sprite group and a frame sprite group,
 * backed by one background layer. Requests raise a flag, and PlaceName_Main advances a timer and
 * runs the mode machine: idle, prepare, slide in, shown, leaving, slide out, close, and idle
 * again. A request made while a banner is up first cuts it short, and its flag is taken up once
 * the machine is idle. PlaceName_Draw runs the print queue that the text uses, so both calls are
 * needed. The last zone asked for is kept in the player's save between fields.
 */
#include "m2/place_name.h"
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include "g2d/g2d_data.h"
#include "gx/gx_disp.h"
#include "gx/gx_g2.h"
#include "host/asset.h"
#include "base/machine_mem.h"
#include "m2/arc.h"
#include "m2/bmp_oam.h"
#include "m2/dide_dovuvi.h"
#include "m2/field_helpers.h"
#include "m2/field_msgbg.h"
#include "m2/game_data.h"
#include "m2/msgdata.h"
#include "m2/place_name_letter.h"
#include "m2/player_save.h"
#include "m2/print_queue.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/zone_data.h"

namespace QZ_NS {

QZ_MACHDATA QJL_BGSysHeader sPlaceNameBGSetup;
QZ_ASSET(QZ_GAME_CODE, "place_name_sPlaceNameBGSetup", sPlaceNameBGSetup, "s32*2,u32*2,u8*4,u32,u8*4,s32")
QZ_MACHDATA ClActSurfaceSetup sPlaceNameSurfaceSetup;
QZ_ASSET(QZ_GAME_CODE, "place_name_sPlaceNameSurfaceSetup", sPlaceNameSurfaceSetup, "s16*4,u32*2")

namespace {

enum : u32 { PLACE_NAME_MSG_ARC = 2, NAME_CHARS = 29, BG_CHAR_BYTES = 32, ZONE_NONE_ = 615 };

// The place-name id of a zone; none (0) for the "no zone" value 615, which
// the zone table has no header for.
u32 PlaceIdOf(u32 zone) { return zone < ZONE_NONE_ ? ZoneData_GetPlaceNameID(zone) : 0; }

void *PlayerSaveOf(GameData *gd) { return gd ? SaveControl_GetPlayerSave(GameData_GetSaveControl(gd)) : nullptr; }

// Each mode starts with timer and step at 0, and RunMode uses step 0 for one-time setup. A caller
// that wants another starting timer must set it afterwards, as Interrupt does.
void SetState(FieldPlaceName *p, u32 mode) {
  p->mode = mode;
  p->timer = 0;
  p->step = 0;
  if (mode == PLACE_NAME_IDLE) {
    PlaceNameLetter_Hide(p->text);
    PlaceNameLetter_Hide(p->frame);
    QJL_BGSysSetBGEnabled(PLACE_NAME_LAYER, FALSE);
    GX_SetVisibleWnd(0);
  }
}

// Keeps the last two zones for IsLocNameIdxChanged. Passing the same zone twice makes them equal,
// which counts as no change.
void SetDispZone(FieldPlaceName *p, u32 zone) {
  p->prevZone = p->reqZone;
  p->reqZone = (u16)zone;
}

// Clears the way for a new banner. Idle and closing need nothing, preparing has put nothing on
// screen and drops to idle, and the other modes go to the slide-out.
void Interrupt(FieldPlaceName *p) {
  switch (p->mode) {
  case PLACE_NAME_IDLE:
  case PLACE_NAME_CLOSE: break;
  case PLACE_NAME_PREPARE: SetState(p, PLACE_NAME_IDLE); break;
  case PLACE_NAME_SLIDE_IN: {
    // The slide-out waits less by the time already spent sliding in.
    const u16 timer = (u16)(s32)(12.0f * (1.0f - p->timer / 10.0f));
    // The timer is worked out before this call, which resets it, and stored after. At timer 4 it
    // is 12 * (1 - 0.4) = 7.2, cut to 7, so the slide-out counts on from 7 towards 12.
    SetState(p, PLACE_NAME_SLIDE_OUT);
    p->timer = timer;
    break;
  }
  default: SetState(p, PLACE_NAME_SLIDE_OUT); break;
  }
}

// Returns a new heap block that the caller keeps, or null if the archive is not open or has no
// such member.
void *ReadFile(FieldPlaceName *p, u32 member) {
  if (!p->archive || member >= QJL_ArcToolGetDataMax(p->archive)) return nullptr;
  return QJL_ArcToolReadHeapNew(p->archive, member, p->heapId);
}

// The layer's palette, characters and screen, by edition.
void LoadLayerFiles(FieldPlaceName *p) {
  const bool lun = isGameVerLunvane2();
  p->plttFile = ReadFile(p, lun ? 4 : 1);
  p->charFile = ReadFile(p, lun ? 3 : 0);
  p->scrFile = ReadFile(p, lun ? 5 : 2);
  void *scr = nullptr;
  // The unpacked palette, characters and screen point into the file blocks, so the blocks must
  // stay allocated until FieldPlaceName_Free.
  if (!p->plttFile || !QVS_G2dGetUnpackedPaletteData(p->plttFile, &p->pltt)) p->pltt = nullptr;
  if (!p->charFile || !QVS_G2dGetUnpackedBGCharacterData(p->charFile, &p->chars)) p->chars = nullptr;
  p->scr = p->scrFile && QVS_G2dGetUnpackedScreenData(p->scrFile, &scr) ? (const u8 *)scr : nullptr;
  if (!p->pltt || !p->chars || !p->scr)
    std::fprintf(stderr, "qzport: archive %u: the place-name layer's files did not load; its layer stays empty\n",
                 PLACE_NAME_ARC);
}

void UploadPalette(FieldPlaceName *p) {
  // 32 bytes are one palette of 16 colours.
  if (p->pltt) QJL_BGSysUploadStdPalette(PLACE_NAME_LAYER, p->pltt->pRawData, 32, 0);
}

void ReserveChars(FieldPlaceName *p) {
  // Only one character, number 0, is reserved. bgChars then serves as a flag: 0 for reserved, -1
  // for nothing to free.
  p->bgChars = QJL_BGSysAllocCharAt(PLACE_NAME_LAYER, 0, 1) ? 0 : -1;
}

void SetUpWindow(FieldPlaceName *p) {
  QJL_BGSysSetBGPriority(PLACE_NAME_LAYER, 1);
  QJL_BGSysSetBGEnabled(PLACE_NAME_LAYER, FALSE);
  G2_BlendNone();
}

// Fetches the name for the requested zone. An id of 0 or one out of range cancels the banner,
// which Prepare notices by the changed mode.
void LoadMessage(FieldPlaceName *p) {
  u32 id = PlaceIdOf(p->reqZone);
  if (id >= PLACE_NAME_IDS) id = 0;
  if (id == 0) {
    PlaceName_Cancel(p);
    return;
  }
  SaveControl *save = p->gameData ? GameData_GetSaveControl(p->gameData) : nullptr;
  // This zone takes its name from the save data instead of the message file.
  if (IsZoneDideDovuvi(p->reqZone) && save) {
    DideDovuvi_GetParam(DideDovuvi_GetInfo(SaveControl_GetDideDovuvi(save)), 0, p->name);
  } else if (p->msg) {
    QJL_MsgDataLoadStrbuf(p->msg, id, p->name);
  }
  p->season = (u8)(p->gameData ? GameData_GetSeason(p->gameData) : 0);
  p->nameLength = (u8)QJL_StrBufGetCharCount(p->name);
  p->shownZone = p->reqZone;
}

// Does one step per call, which spreads the loading over several frames, then waits in the last
// step until both sprite groups are ready.
void Prepare(FieldPlaceName *p) {
  switch (p->step) {
  case 0:
    LoadMessage(p);
    if (p->mode != PLACE_NAME_PREPARE) return;  // no name here: cancelled
    break;
  case 1: break;
  case 2: QJL_BGSysClearScr(PLACE_NAME_LAYER); break;
  case 3: UploadPalette(p); break;
  case 4:
    if (p->chars) QJL_BGSysLoadChar(PLACE_NAME_LAYER, p->chars->pRawData, p->chars->szByte, 0);
    break;
  case 5:
    if (p->scr) {
      // The screen data has its byte count at offset 8 and its entries from offset 12.
      u32 size;
      std::memcpy(&size, p->scr + 8, 4);
      QJL_BGSysBufferScr(PLACE_NAME_LAYER, p->scr + 12, size, 0);
      QJL_BGSysQueueScrLoad(PLACE_NAME_LAYER);
    }
    break;
  case 6:
    QJL_BGSysSetBGPriority(PLACE_NAME_LAYER, 1);
    QJL_BGSysSetBGEnabled(PLACE_NAME_LAYER, FALSE);
    G2_BlendNone();
    GX_SetVisibleWnd(4);  // the OBJ window alone
    G2_SetWndOBJInsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_BG3 | PLANE_OBJ, TRUE);
    // PLANE_BG3 is left out here but present in the inside set, so that plane shows only where the
    // OBJ window covers the screen.
    G2_SetWndOutsidePlane(PLANE_BG0 | PLANE_BG1 | PLANE_BG2 | PLANE_OBJ, TRUE);
    break;
  case 7: {
    const PlaceNameTextParam text{p->font, p->reqZone, p->name};
    const PlaceNameFrameParam frame{p->season};
    PlaceNameLetter_SetParam(p->text, &text);
    PlaceNameLetter_SetParam(p->frame, &frame);
    break;
  }
  default:
    if (PlaceNameLetter_IsFinished(p->text) && PlaceNameLetter_IsFinished(p->frame)) SetState(p, PLACE_NAME_SLIDE_IN);
    return;
  }
  p->step++;
}

bool LettersDone(const FieldPlaceName *p) {
  return PlaceNameLetter_IsFinished(p->text) && PlaceNameLetter_IsFinished(p->frame);
}

void RunMode(FieldPlaceName *p) {
  switch (p->mode) {
  case PLACE_NAME_IDLE:
    // A forced request comes first and skips the name comparison.
    if (p->forceReq) {
      p->forceReq = 0;
      SetState(p, PLACE_NAME_PREPARE);
    } else if (p->zoneChangeReq) {
      p->zoneChangeReq = 0;
      // The request is used up even when the name is the same, so no banner comes up later for it.
      if (IsLocNameIdxChanged(p)) SetState(p, PLACE_NAME_PREPARE);
    }
    break;
  case PLACE_NAME_PREPARE: Prepare(p); break;
  case PLACE_NAME_SLIDE_IN:
    if (p->step == 0) {
      QJL_BGSysSetBGEnabled(PLACE_NAME_LAYER, TRUE);
      PlaceNameLetter_SlideIn(p->text, (s16)p->timer, 10);
      PlaceNameLetter_SlideIn(p->frame, (s16)p->timer, 10);
      // Both conditions must hold: the slide's 10 ticks have passed and both groups report that
      // they are finished.
      p->step = 1;
    } else if (p->timer > 10 && LettersDone(p)) {
      SetState(p, PLACE_NAME_SHOWN);
    }
    break;
  case PLACE_NAME_SHOWN:
    // PlaceName_Main counts before it calls RunMode, so a mode first sees timer 1 and this one
    // ends on its 31st call.
    if (p->timer > 30) SetState(p, PLACE_NAME_LEAVING);
    break;
  case PLACE_NAME_LEAVING:
    // Holds for one extra call before the slide-out begins.
    if (p->step == 0) {
      p->step = 1;
    } else {
      SetState(p, PLACE_NAME_SLIDE_OUT);
    }
    break;
  case PLACE_NAME_SLIDE_OUT:
    if (p->step == 0) {
      PlaceNameLetter_SlideOut(p->text, 0, 12);
      PlaceNameLetter_SlideOut(p->frame, 0, 12);
      p->step = 1;
    } else if (p->timer > 12 && LettersDone(p)) {
      SetState(p, PLACE_NAME_CLOSE);
    }
    break;
  case PLACE_NAME_CLOSE:
    if (p->timer > 5) SetState(p, PLACE_NAME_IDLE);
    break;
  default: SetState(p, PLACE_NAME_IDLE); break;
  }
}

} // namespace

// Builds the banner and its layer, idle at first. It can return null, and the public functions
// that take the banner accept null, except IsLocNameIdxChanged.
FieldPlaceName *FieldPlaceName_Create(GameSystem *system, HeapID heap, MsgBGPrinter *printer) {
  // A field made without the field process has no banner heap: no banner.
  if (QJL_HeapGetSize(heap) == 0) return nullptr;
  auto *p = (FieldPlaceName *)QJL_HeapAlloc(heap, sizeof(FieldPlaceName), TRUE);
  if (!p) return nullptr;
  p->system = system;
  p->gameData = system ? GSYS_GetGameData(system) : nullptr;
  p->heapId = heap;
  p->printQueue = PrintQueue_CreateDefault(heap);
  if (p->printQueue) PrintQueue_SetQueueAlways(p->printQueue, TRUE);
  p->archive = QJL_ArcSysCreateFileHandle(PLACE_NAME_ARC, heap);
  p->msg = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, PLACE_NAME_MSG_ARC, PLACE_NAME_MSG_BANK, heap);
  p->font = MsgBGPrinter_GetFont(printer);
  p->name = QJL_StrBufCreate(NAME_CHARS, heap);
  p->bgChars = -1;
  p->objChars = p->objCells = p->pltt0 = p->pltt1 = -1;
  if (p->archive) {
    p->objChars = ClActSys_LoadChars(p->archive, 8, FALSE, CLACT_VRAM_MAIN, heap);
    p->objCells = ClActSys_LoadCellAnims(p->archive, 7, 6, heap);
    p->pltt0 = ClActSys_LoadPlttRange(p->archive, 10, CLACT_VRAM_MAIN, 32, 0, 1, heap);
    p->pltt1 = ClActSys_LoadPlttRange(p->archive, 9, CLACT_VRAM_MAIN, 128, 0, 1, heap);
  }
  p->unit = ClActUnit_Create(32, 1, heap);
  p->renderer = ClActRenderer_Create(&sPlaceNameSurfaceSetup, 1, heap);
  if (p->unit && p->renderer) ClActUnit_SetRenderer(p->unit, p->renderer);
  if (p->unit) ClActUnit_SetActive(p->unit, TRUE);
  p->bmpOam = p->unit ? BmpOam_Init(heap, p->unit) : nullptr;
  p->prevZone = p->reqZone = ZONE_NONE_;
  // The saved zone becomes prevZone at the first zone change, so coming back to a place with the
  // same name does not raise the banner again.
  if (void *ps = PlayerSaveOf(p->gameData)) p->reqZone = PlayerSave_GetPlaceNameZoneID(ps);
  // The sprites are all or nothing: if one resource is missing, neither group is created.
  if (p->objChars >= 0 && p->objCells >= 0 && p->pltt0 >= 0 && p->pltt1 >= 0 && p->unit) {
    const PlaceNameTextSetup text{p->bmpOam, (u32)p->pltt0, p->printQueue};
    const PlaceNameFrameSetup frame{(u32)p->pltt1, (u32)p->objChars, (u32)p->objCells};
    p->text = PlaceNameLetter_Create(heap, PLACE_NAME_TEXT, &text, p->unit, p->archive, 0, (u32)p->pltt0,
                                     (u32)p->objChars, (u32)p->objCells);
    p->frame = PlaceNameLetter_Create(heap, PLACE_NAME_FRAME, &frame, p->unit, p->archive, 0, (u32)p->pltt0,
                                      (u32)p->objChars, (u32)p->objCells);
  } else {
    std::fprintf(stderr, "qzport: archive %u: the place-name sprites did not load; no banner is shown\n",
                 PLACE_NAME_ARC);
  }
  // The layer must exist before the palette upload and character reservation below.
  QJL_BGSysCreateBG(PLACE_NAME_LAYER, &sPlaceNameBGSetup, BG_MODE_TEXT);
  LoadLayerFiles(p);
  UploadPalette(p);
  ReserveChars(p);
  SetUpWindow(p);
  return p;
}

// Writes the requested zone back to the save for the next FieldPlaceName_Create, then releases
// things in order of use: sprite groups, the unit they live in, then graphics and files.
void FieldPlaceName_Free(FieldPlaceName *p) {
  if (!p) return;
  if (void *ps = PlayerSaveOf(p->gameData)) PlayerSave_SetPlaceNameZoneID(ps, p->reqZone);
  PlaceNameLetter_Delete(p->text);
  PlaceNameLetter_Delete(p->frame);
  if (p->bmpOam) BmpOam_Exit(p->bmpOam);
  if (p->unit) ClActUnit_Delete(p->unit);
  if (p->renderer) ClActRenderer_Delete(p->renderer);
  if (p->objChars >= 0) ClActSys_FreeChars((u32)p->objChars);
  if (p->objCells >= 0) ClActSys_FreeCellAnims((u32)p->objCells);
  if (p->pltt0 >= 0) ClActSys_FreePltt((u32)p->pltt0);
  if (p->pltt1 >= 0) ClActSys_FreePltt((u32)p->pltt1);
  for (void *f : {p->plttFile, p->charFile, p->scrFile})
    if (f) QJL_HeapFree(f);
  // 32 bytes match the single character taken by ReserveChars.
  if (p->bgChars >= 0) QJL_BGSysFreeCharMemory(PLACE_NAME_LAYER, 0, BG_CHAR_BYTES);
  QJL_BGSysReleaseBG(PLACE_NAME_LAYER);
  if (p->name) QJL_StrBufFree(p->name);
  if (p->msg) QJL_MsgDataFree(p->msg);
  if (p->archive) QJL_ArcToolFree(p->archive);
  if (p->printQueue) PrintQueue_Free(p->printQueue);
  QJL_HeapFree(p);
}

// Call once per frame, since the timer counts calls. The groups are updated after RunMode, so a
// slide started in this call is already seen by them.
void PlaceName_Main(FieldPlaceName *p) {
  if (!p) return;
  p->timer++;
  RunMode(p);
  PlaceNameLetter_Update(p->text);
  PlaceNameLetter_Update(p->frame);
}

void PlaceName_Draw(FieldPlaceName *p) {
  if (!p) return;
  if (p->mode == PLACE_NAME_SLIDE_IN || p->mode == PLACE_NAME_CLOSE) G2_BlendNone();
  if (p->printQueue) PrintQueue_Main(p->printQueue);
}

// Decides by the zone's display type: 1 shows in both cases, 2 only when continuing, 3 only when
// not continuing, and other values never.
BOOL CheckPopupPlaceNameDispAuto(u32 zone, BOOL continuing) {
  if (zone >= ZONE_NONE_) return FALSE;
  switch (GetZoneLocNameDispType(zone)) {
  case 1: return TRUE;
  case 2: return continuing ? TRUE : FALSE;
  case 3: return continuing ? FALSE : TRUE;
  default: return FALSE;
  }
}

// Compares name ids, not zones, so moving between two zones that share a name gives no banner.
BOOL IsLocNameIdxChanged(const FieldPlaceName *p) {
  return PlaceIdOf(p->prevZone) != PlaceIdOf(p->reqZone);
}

void PlaceName_OnZoneChange(FieldPlaceName *p, u32 zone) {
  if (!p) return;
  // Recorded even if the zone shows no banner, so the next comparison starts from where the player
  // really was.
  SetDispZone(p, zone);
  if (!CheckPopupPlaceNameDispAuto(zone, FALSE)) return;
  Interrupt(p);
  p->zoneChangeReq = 1;
}

// Like PlaceName_OnZoneChange, but the banner appears even if the name has not changed.
void PlaceName_ShowForZone(FieldPlaceName *p, u32 zone) {
  if (!p) return;
  SetDispZone(p, zone);
  if (!CheckPopupPlaceNameDispAuto(zone, FALSE)) return;
  Interrupt(p);
  p->forceReq = 1;
}

// Uses the zone only to check its display type; the name shown is that of the zone recorded
// earlier.
void BeginContinuePlaceNameDisp(FieldPlaceName *p, u32 zone) {
  if (!p || !CheckPopupPlaceNameDispAuto(zone, TRUE)) return;
  Interrupt(p);
  p->forceReq = 1;
}

void BeginForcePlaceNameDisp(FieldPlaceName *p, u32 zone) {
  if (!p) return;
  Interrupt(p);
  p->forceReq = 1;
}

void PlaceName_Cancel(FieldPlaceName *p) {
  if (!p) return;
  SetState(p, PLACE_NAME_IDLE);
  // Both requests are dropped as well, or the next PlaceName_Main would start a banner from idle.
  p->zoneChangeReq = 0;
  p->forceReq = 0;
}

// Sets the layer up again after its contents were lost. The old reservation is released before a
// new one is made; characters and screen are left out because Prepare loads them for each banner.
void PlaceName_RestoreWindow(FieldPlaceName *p) {
  if (!p) return;
  QJL_BGSysClearBG(PLACE_NAME_LAYER);
  if (p->bgChars >= 0) QJL_BGSysFreeCharMemory(PLACE_NAME_LAYER, 0, BG_CHAR_BYTES);
  p->bgChars = -1;
  UploadPalette(p);
  ReserveChars(p);
  SetUpWindow(p);
}

} // namespace QZ_NS
