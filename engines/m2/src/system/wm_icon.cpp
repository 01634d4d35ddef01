// The wireless signal icon, a module-wide singleton outside the cell actor
// system.
#include "m2/wm_icon.h"

#include <cstring>

#include "base/machine_mem.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "host/asset.h"
#include "m2/arc.h"
#include "m2/assert.h"
#include "m2/g2d_io.h"

namespace QZ_NS {

namespace {

// The word constants join two object attributes: the low half holds y and the display bits, the
// high half x and the size. Bit 9 switches an object off, and 0x800 makes it an object window.
enum : u32 {
  FILE_CHARS_OTHER = 0,
  FILE_CHARS_0 = 1,
  FILE_PALETTE = 2,
  PALETTE_AT = 14 * 32,
  PALETTE_BYTES = 32,
  OAM_BLOCK = 32,
  SHOWN_WINDOW = 0x40000800,
  SHOWN = 0x40000000,
  HIDDEN = 0x40000200,
  NAME_BITS = 0xE000,  // priority 0, palette 14
  SCREEN_SHIFT = 14,
  Y_MASK = 0x3FFF,
  MODE_1D_32K = 0x000010,
  MODE_1D_64K = 0x100010,
  MODE_1D_128K = 0x200010,
};

} // namespace

// A palette entry of 0 means the numbers have not been filled in yet; LoadGraphics tests it.
QZ_MACHBSS static u32 sWmIconFiles[3];
// Zero means that no position has been set, and WmIcon_Create then uses its own arguments.
QZ_MACHBSS static u16 sWmIconPosX;
QZ_MACHBSS static u16 sWmIconScreenY;  // bits 14-15 screen choice, 0-13 y
QZ_MACHBSS static WmIcon *sWmIcon;

// Covers the first four objects, at eight bytes each.
QZ_MACHDATA static u8 sWmIconOamInit[OAM_BLOCK];
QZ_ASSET(QZ_GAME_CODE, "wm_icon_sWmIconOamInit", sWmIconOamInit, "u16*4")

void WmIconFiles_Init(void) {
  sWmIconFiles[FILE_CHARS_OTHER] = 2;
  sWmIconFiles[FILE_CHARS_0] = 4;
  sWmIconFiles[FILE_PALETTE] = 1;
}

u32 getWifiIconVarcIdxNum(void) { return 0; }

// Turns the wanted screen into an engine, which depends on how the displays are assigned now. With
// the main engine on top, upper means main and lower means sub; without a choice it is main.
static bool OnSub(const WmIcon *w) {
  const bool mainUpper = GX_GetDispSelect() == 1;
  if (w->screenChoice == WMICON_UPPER) return !mainUpper;
  if (w->screenChoice == WMICON_LOWER) return mainUpper;
  return false;
}

static void WriteOamInit() {
  GX_LoadOAM(sWmIconOamInit, 0, OAM_BLOCK);
  GXS_LoadOAM(sWmIconOamInit, 0, OAM_BLOCK);
}

// Writes six of the entry's eight bytes. The last two belong to the affine parameters and must be
// left alone.
static void Put(u8 *oam, u32 entry, u32 word0, u32 word1) {
  std::memcpy(oam + entry * 8, &word0, 4);
  u16 a2 = (u16)word1;
  std::memcpy(oam + entry * 8 + 4, &a2, 2);
}

static void HideIn(u8 *oam) {
  Put(oam, 0, HIDDEN, 0);
  Put(oam, 1, HIDDEN, 0);
}

static void LoadGraphics(const WmIcon *w, HeapID heap) {
  if (!sWmIconFiles[FILE_PALETTE]) WmIconFiles_Init();
  const bool sub = OnSub(w);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(getWifiIconVarcIdxNum(), (HeapID)(heap | HEAPID_TAIL));
  // The palette's place has to agree with the palette number in NAME_BITS: 14 * 32 = 448.
  QJL_G2DIOLoadArcVCLR(arc, sWmIconFiles[FILE_PALETTE], sub ? G2DIO_PLTT_SUB_OBJ : G2DIO_PLTT_MAIN_OBJ, 0,
                       PALETTE_AT, PALETTE_BYTES, (HeapID)(heap | HEAPID_TAIL));
  loadOBJCharToVram(arc, sWmIconFiles[w->variant ? FILE_CHARS_OTHER : FILE_CHARS_0], sub ? 1 : 0, 0, 0, FALSE,
                    (HeapID)(heap | HEAPID_TAIL));
  QJL_ArcToolFree(arc);
}

// An existing icon is replaced, so at most one is alive.
WmIcon *WmIcon_Create(s16 x, s16 y, u8 variant, HeapID heapId) {
  WriteOamInit();
  WmIcon *w = (WmIcon *)QJL_HeapAlloc((HeapID)(heapId | HEAPID_TAIL), sizeof(WmIcon), TRUE);
  if (sWmIcon) {
    // Copied before the delete frees the old icon. The window state is not carried over.
    w->screenChoice = sWmIcon->screenChoice;
    w->moved = sWmIcon->moved;
    w->level = sWmIcon->level;
    WmIcon_Delete();
  } else {
    w->screenChoice = (u8)(sWmIconScreenY >> SCREEN_SHIFT);
    w->level = 3;
  }
  w->x = x;
  w->y = y;
  // A position given through WmIcon_SetPos wins over the arguments, but just when its x is not 0.
  if (sWmIconPosX) {
    w->x = (s16)sWmIconPosX;
    w->y = (s16)(sWmIconScreenY & Y_MASK);
  }
  w->variant = variant;
  LoadGraphics(w, heapId);
  sWmIcon = w;
  return w;
}

void WmIcon_Delete(void) {
  WriteOamInit();
  if (!sWmIcon) return;
  HideIn(s_HW_OAM);
  // The sub engine's buffer is cleared just for an icon whose screen was set while it existed.
  if (sWmIcon->moved) HideIn(s_HW_DB_OAM);
  QJL_HeapFree(sWmIcon);
  sWmIcon = nullptr;
}

void WmIcon_SetStrength(s32 level) {
  // A level outside 0 to 3 is ignored and the old one stays, since the level picks the picture.
  if (sWmIcon && level >= 0 && level < 4) sWmIcon->level = level;
}

void WmIcon_SetScreen(BOOL upper, HeapID heapId) {
  const u8 choice = upper ? WMICON_UPPER : WMICON_LOWER;
  // Remembered even without an icon, so that one created later starts on this screen; the y bits
  // are kept.
  sWmIconScreenY = (u16)((sWmIconScreenY & Y_MASK) | choice << SCREEN_SHIFT);
  if (!sWmIcon) return;
  sWmIcon->screenChoice = choice;
  sWmIcon->moved = 1;
  // The other engine has its own video memory, so the graphics are loaded again.
  LoadGraphics(sWmIcon, heapId);
}

// Read by the next WmIcon_Create; an icon already present does not move. Y keeps 14 bits so as not
// to touch the screen choice.
void WmIcon_SetPos(u16 x, u16 y) {
  sWmIconPosX = x;
  sWmIconScreenY = (u16)((sWmIconScreenY & ~Y_MASK) | (y & Y_MASK));
}

void WmIcon_Show(void) {
  if (sWmIcon) sWmIcon->windowOn = 1;
}
void WmIcon_Hide(void) {
  if (sWmIcon) sWmIcon->windowOn = 0;
}

// The first character of picture `level` under the engine's mapping.
static u32 Name(bool sub, s32 level) {
  const u32 mode = sub ? GXS_GetOBJVRamModeChar() : GX_GetOBJVRamModeChar();
  switch (mode) {
  // A 16 by 16 picture takes four characters of 32 bytes. A name steps by 32, 64 or 128 bytes
  // depending on the mapping, so picture 3 starts at 12, 6 or 3.
  case MODE_1D_32K: return 4u * (u32)level;
  case MODE_1D_64K: return 2u * (u32)level;
  case MODE_1D_128K: return (u32)level;
  default:
    QJL_DebugAssertFail(__FILE_NAME__, __LINE__, "0 && \"非対応のOBJマッピングモード\"");
    return (u32)level;
  }
}

void WmIcon_Update(void) {
  WmIcon *w = sWmIcon;
  if (!w) return;
  const bool sub = OnSub(w);
  u8 *oam = sub ? s_HW_DB_OAM : s_HW_OAM;
  // When the icon changes engine, its objects in the old buffer are hidden, or it would show on
  // both screens.
  if (w->oamTarget && w->oamTarget != oam) HideIn(w->oamTarget);
  w->oamTarget = oam;
  // X keeps nine bits and y eight, so negative positions wrap as the hardware expects: x = -1
  // becomes 0x1FF.
  const u32 pos = ((u32)w->x & 0x1FF) << 16 | ((u32)w->y & 0xFF);
  const u32 name = Name(sub, w->level) | NAME_BITS;
  // Object 0 is the optional window in the icon's shape, object 1 the picture itself. Both use the
  // same position and name.
  if (w->windowOn) Put(oam, 0, SHOWN_WINDOW | pos, name);
  else Put(oam, 0, HIDDEN, 0);
  Put(oam, 1, SHOWN | pos, name);
}

u32 WmIcon_GetEngine(void) {
  if (!sWmIcon) return WMICON_ENGINE_MAIN;
  return OnSub(sWmIcon) ? WMICON_ENGINE_SUB : WMICON_ENGINE_MAIN;
}

} // namespace QZ_NS
