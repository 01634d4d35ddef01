// The information panel of the creature under the cursor: its data gathered
// from the stored record, the panel put up and taken down, and the six
// marking signs of the panel and of the marking menu.
#include <cstdio>
#include <initializer_list>

#include "base/machine_mem.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/box2.h"
#include "m2/cl_act.h"
#include "m2/friendship.h"
#include "m2/heap.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/voskgra.h"

namespace QZ_NS {

namespace {
enum : u32 {
  P_PERSONALITY = 0,
  P_SPECIES = 5,
  P_ITEM = 6,
  P_ABILITY = 10,
  P_MARKS = 11,
  P_MOVE1 = 54,
  P_EGG = 76,
  P_LEVEL = 158,
  P_TYPE1 = 174,
  P_TYPE2 = 175,
  MARKS_MASK = 0x3F,
  SPECIES_NAMED_SEX_A = 29,
  SPECIES_NAMED_SEX_B = 32,
  NO_TYPE = 0xFF,
  PANEL_LAYER = 5,
  PANEL_OFF_Y = 192,
  SCROLL_SET_Y = 3,
  MARKS_MENU = 15,
  // Each set of marks is six sprites in a row, so this one takes 21 to 26 and ends just before
  // SIGN_RARE.
  MARKS_PANEL = 21,
  SIGN_RARE = 27,
  SIGN_CURED = 28,
  SIGN_INFECTED = 29,
};
} // namespace

static const HeapID kHeap = (HeapID)BOX2_APP_HEAP;

// A save may hold any species number; the tables stop at theirs.
static BOOL SpeciesKnown(u32 species) {
  return species != 0 && species < VOSK_ICON_PALETTE_ENTRIES && species < QJL_ArcSysGetDataMax(ARC_PERSONAL);
}

static Box2InfoData *VoskInfoDataMake(BoxVsk *record) {
  // Returns null for a missing record or an empty place; otherwise the caller owns the block and
  // hands it to VoskInfoDataFree. The block keeps the record pointer, so it may be used only while
  // the record is open.
  if (!record || QVL_VskGetParam(record, BOX2_P_EXISTS, nullptr) == 0) return nullptr;
  Box2InfoData *d = (Box2InfoData *)QJL_HeapAlloc(kHeap, sizeof(Box2InfoData), TRUE);
  d->record = record;
  d->species = (u16)QVL_VskGetParam(record, P_SPECIES, nullptr);
  d->item = (u16)QVL_VskGetParam(record, P_ITEM, nullptr);
  d->personality = QVL_VskGetParam(record, P_PERSONALITY, nullptr);
  // Only the type reads depend on the species tables, so a species outside them still gets its
  // other data and is shown without a type.
  if (SpeciesKnown(d->species)) {
    d->type1 = (u8)QVL_VskGetParam(record, P_TYPE1, nullptr);
    d->type2 = (u8)QVL_VskGetParam(record, P_TYPE2, nullptr);
  } else {
    std::fprintf(stderr, "qzport: a stored creature has species %u, past the creature tables; it shows no type\n",
                 (unsigned)d->species);
    d->type1 = d->type2 = NO_TYPE;
  }
  d->ability = (u8)QVL_VskGetParam(record, P_ABILITY, nullptr);
  d->nature = QVL_VskGetNature(record);
  d->markings = (u16)(QVL_VskGetParam(record, P_MARKS, nullptr) & MARKS_MASK);
  const BOOL egg = QVL_VskGetParam(record, P_EGG, nullptr) != 0;
  // The level fills the low bits and the signs are OR-ed in above it; the result is stored in 16
  // bits, so every flag has to fit there.
  u32 flags = QVL_VskGetParam(record, P_LEVEL, nullptr) & BOX2_INFO_LEVEL;
  if (egg) {
    flags |= BOX2_INFO_EGG;
  } else {
    flags |= (QVL_VskGetSex(record) << BOX2_INFO_SEX_SHIFT) & BOX2_INFO_SEX;
    // For these two species the sex is still stored, but the flag that shows it stays off.
    if (d->species != SPECIES_NAMED_SEX_A && d->species != SPECIES_NAMED_SEX_B) flags |= BOX2_INFO_SEX_SHOWN;
  }
  if (QVL_VskIsRare(record)) flags |= BOX2_INFO_RARE;
  if (doesVoskrusHaveDuration(record)) flags |= BOX2_INFO_INFECTED;
  else if (doesVoskHaveVoskrus(record)) flags |= BOX2_INFO_CURED;
  d->infoFlags = (u16)flags;
  for (u32 m = 0; m < 4; m++) d->moves[m] = (u16)QVL_VskGetParam(record, P_MOVE1 + m, nullptr);
  return d;
}

static void VoskInfoDataFree(Box2InfoData *data) {
  if (data) QJL_HeapFree(data);
}

static void MarkingPut(Box2SysWork *sys, u32 first, u32 bits) {
  for (u32 i = 0; i < 6; i++) {
    // Each mark owns two animations, clear and set. For bits 000101 the six sprites get 1, 2, 5,
    // 6, 8 and 10.
    Box2Obj_SetAnimAndPlay(sys->app, first + i, 2 * i + ((bits >> i) & 1));
    Box2Obj_SetVisible(sys->app, first + i, TRUE);
  }
}

void Box2Main_MarkingPutMain(Box2SysWork *sys, u32 bits) { MarkingPut(sys, MARKS_MENU, bits); }
void Box2Main_MarkingPutSub(Box2SysWork *sys, u32 bits) { MarkingPut(sys, MARKS_PANEL, bits); }

static void Box2Main_MarkingOff(Box2AppWork *app) {
  for (u32 i = 0; i < 6; i++) Box2Obj_SetVisible(app, MARKS_PANEL + i, FALSE);
}

static void VoskInfoIconPut(Box2AppWork *app, const Box2InfoData *d) {
  const u32 f = d->infoFlags;
  // An egg does not give away that it is rare.
  Box2Obj_SetVisible(app, SIGN_RARE, (f & BOX2_INFO_RARE) && !(f & BOX2_INFO_EGG));
  Box2Obj_SetVisible(app, SIGN_CURED, (f & BOX2_INFO_CURED) != 0);
  Box2Obj_SetVisible(app, SIGN_INFECTED, (f & BOX2_INFO_INFECTED) && !(f & BOX2_INFO_CURED));
}

static void VoskInfoPutModeNormal(Box2SysWork *sys, const Box2InfoData *d) {
  Box2Obj_ShowVoskGra(sys, d, BOX2_OBJ_PICTURE);
  Box2Obj_PutTypeIcons(sys->app, d);
  Box2Bmp_PrintVoskInfo(sys, d);
  Box2Main_MarkingPutSub(sys, d->markings);
  VoskInfoIconPut(sys->app, d);
  // Scroll 0 brings the panel layer into place once its contents are ready; Box2Main_VoskInfoOff
  // moves it away by 192.
  QJL_BGSysMoveBGReq(PANEL_LAYER, SCROLL_SET_Y, 0);
}

// The record under the cursor, opened for several reads, and its data.
static Box2InfoData *OpenInfo(Box2SysWork *sys, u32 tray, u32 pos, BoxVsk **record, BOOL *token) {
  *record = Box2Main_GetBoxVsk(sys, tray, pos);
  *token = FALSE;
  if (!*record) return nullptr;
  *token = QVL_VskDecrypt(*record);
  // This may return null with the record already decrypted, when the place is empty, so CloseInfo
  // has to run whatever the result.
  return VoskInfoDataMake(*record);
}

// Must follow the last read of the record, since the token closes what OpenInfo opened. Either
// pointer may be null.
static void CloseInfo(Box2InfoData *d, BoxVsk *record, BOOL token) {
  VoskInfoDataFree(d);
  if (record) QVL_VskReEncrypt(record, token);
}

u32 Box2Main_VoskInfoPutCore(Box2SysWork *sys, u32 tray, u32 pos) {
  BoxVsk *record;
  BOOL token;
  Box2InfoData *d = OpenInfo(sys, tray, pos, &record, &token);
  if (d) VoskInfoPutModeNormal(sys, d);
  CloseInfo(d, record, token);
  // The data block is freed by now, so d serves only as the sign that a creature was found. An
  // empty place takes the panel down and returns 0.
  if (d) return 1;
  Box2Main_VoskInfoOff(sys);
  return 0;
}

void Box2Main_VoskInfoPut(Box2SysWork *sys, u32 pos) { Box2Main_VoskInfoPutCore(sys, sys->tray, pos); }

// Redraws picture, types and text only. Marks, signs and the scroll stay as they are, and an empty
// place leaves the old panel up.
void Box2Main_VoskInfoRewrite(Box2SysWork *sys, u32 pos) {
  BoxVsk *record;
  BOOL token;
  Box2InfoData *d = OpenInfo(sys, sys->tray, pos, &record, &token);
  if (d) {
    Box2Obj_ShowVoskGra(sys, d, BOX2_OBJ_PICTURE);
    Box2Obj_PutTypeIcons(sys->app, d);
    Box2Bmp_PrintVoskInfo(sys, d);
  }
  CloseInfo(d, record, token);
}

void Box2Main_VoskInfoOff(Box2SysWork *sys) {
  Box2AppWork *app = sys->app;
  Box2Obj_SetVisible(app, BOX2_OBJ_PICTURE, FALSE);
  Box2Obj_SetVisible(app, BOX2_OBJ_PICTURE + 1, FALSE);
  for (u32 s = BOX2_OBJ_TYPES; s < BOX2_OBJ_THUMBS; s++) Box2Obj_SetVisible(app, s, FALSE);
  Box2Bmp_ClearVoskInfo(app);
  Box2Main_MarkingOff(app);
  for (u32 s : {(u32)SIGN_RARE, (u32)SIGN_CURED, (u32)SIGN_INFECTED}) Box2Obj_SetVisible(app, s, FALSE);
  QJL_BGSysMoveBGReq(PANEL_LAYER, SCROLL_SET_Y, PANEL_OFF_Y);
}

// Also forgets the selected creature, so a caller that still needs cursorPos has to read it before
// this call.
void Box2Main_VoskSelectOff(Box2SysWork *sys) {
  Box2Main_VoskInfoOff(sys);
  Box2Obj_ShowVoskOutline(sys, FALSE);
  sys->cursorPos = BOX2_POS_NONE;
}

} // namespace QZ_NS
