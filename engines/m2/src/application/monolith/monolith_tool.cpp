// The monolith screens' shared pieces: text panels drawn by a cell actor with
// their text in a bitmap sprite, the panel colour animations, the return
// button, plain actors, the two menus and the pass-power level bar.
#include "m2/monolith_tool.h"

#include <cstring>
#include <initializer_list>

#include "host/asset.h"
#include "base/machine_mem.h"

#include "m2/app_task_menu.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/msgdata.h"
#include "m2/palette_fade.h"
#include "m2/pass_power.h"
#include "m2/print_queue.h"
#include "m2/services.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

QZ_MACHDATA u8 MonolithTool_UnusedTextSetup[176];
QZ_ASSET(QZ_GAME_CODE, "monolith_tool_MonolithTool_UnusedTextSetup", MonolithTool_UnusedTextSetup, "u8")

namespace {

enum : u32 {
  PLAIN_SETUP_AT = 40,
  CENTRED_SETUP_AT = 80,
  SETUP_PALETTE_AT = 12,
  SETUP_SOFT_AT = 16,
  SETUP_BG_AT = 17,
  RETURN_BUTTON_AT = 138,
  PANEL_SOFT_PRIORITY = 11,
  PANEL_BG_PRIORITY = 1,
  ACTOR_SOFT_PRIORITY = 0,
  ACTOR_BG_PRIORITY = 1,
  TEXT_LENGTH = 128,
  LEVEL_MAX = 4352,
  LEVEL_TOP = 4096,
  LEVEL_STEP = 128,
  LEVEL_FLOOR = 256,
  FLASH_WAIT = 3,
  FLASH_TIMES = 1,
  BLINK_PERIOD = 5,
  BLINK_STEPS = 3,
  MENU_PALETTE = 14,
  YES_TEXT = 32,
  NO_TEXT = 33,
  KEEP_TEXT = 74,
  NAME_TEXT_AT = 4,
  BAR_PIXELS = 240,
  BAR_HALF = 120,
  BAR_FULL_TILE = 1,
  BAR_EMPTY_TILE = 9,
  BAR_PALETTE = 1,
  BAR_COLUMN = 1,
  BAR_ROW_UPPER = 14,
  BAR_ROW_LOWER = 20,
  NAME_LENGTH = 64,
};

struct PanelSize {
  u8 width;
  u16 animation;
  s16 dx;
};

PanelSize SizeOf(s32 size) {
  if (size == 0) return {22, 0, 88};
  if (size == 1) return {18, 1, 72};
  return {12, 8, 48};
}

const u8 *ReturnButtonData() { return MonolithTool_UnusedTextSetup + RETURN_BUTTON_AT; }

s16 Read16(const u8 *p) { return (s16)(p[0] | p[1] << 8); }

ClActor *LowerActor(MonolithWork *w, u32 screen, const ClActorSetup &setup) {
  const MonolithActorRes &r = w->res[screen ? 1 : 0];
  // Without the graphics archive there is nothing to draw with.
  if (r.chars == MONOLITH_NO_RESOURCE || r.pltt == MONOLITH_NO_RESOURCE || r.cells == MONOLITH_NO_RESOURCE)
    return nullptr;
  return ClActor_Create(w->unit, (u16)r.chars, (u16)r.pltt, (u16)r.cells, &setup, screen ? (u16)CLACT_VRAM_SUB : (u16)0,
                        MONOLITH_HEAP);
}

QJL_StrBuf *LoadText(MonolithWork *w, QJL_MsgData *bank, u32 id, QJL_WordSet *words) {
  QJL_StrBuf *text = QJL_StrBufCreate(TEXT_LENGTH, MONOLITH_HEAP);
  if (!words) {
    if (bank) QJL_MsgDataLoadStrbuf(bank, id, text);
    return text;
  }
  QJL_StrBuf *pattern = QJL_StrBufCreate(TEXT_LENGTH, MONOLITH_HEAP);
  if (bank) QJL_MsgDataLoadStrbuf(bank, id, pattern);
  QJL_WordSetFormatStrbuf(words, text, pattern);
  QJL_StrBufFree(pattern);
  return text;
}

void MakeText(MonolithWork *w, MonolithText *t, u32 screen, s32 size, s16 x, s16 y, u32 setupAt) {
  const PanelSize s = SizeOf(size);
  std::memset(t, 0, sizeof *t);
  const ClActorSetup panel = {x, y, s.animation, PANEL_SOFT_PRIORITY, PANEL_BG_PRIORITY};
  t->panel = LowerActor(w, screen, panel);
  t->bitmap = QJL_BitmapCreate(s.width, 2, 32, MONOLITH_HEAP);
  const u8 *setup = MonolithTool_UnusedTextSetup + setupAt;
  BmpOamActorDesc desc{};
  desc.bitmap = t->bitmap;
  desc.x = (s16)(x - s.dx);
  desc.y = (s16)(y - 8);
  desc.paletteRes = w->res[screen ? 1 : 0].fontPltt;
  desc.paletteOffset = setup[SETUP_PALETTE_AT];
  desc.softPriority = setup[SETUP_SOFT_AT];
  desc.bgPriority = setup[SETUP_BG_AT];
  desc.surface = screen ? (u16)CLACT_VRAM_SUB : (u16)0;
  desc.screen = screen ? 1 : 0;
  if (desc.paletteRes != MONOLITH_NO_RESOURCE) t->sprite = BmpOam_ActorAdd(w->bmpOam, &desc);
}

// The three colours of a panel blended from their base toward their
// targets' base by level / 256 sixteenths.
void BlendPanel(MonolithCommon *c, u32 panel) {
  PaletteFade *fade = c->work ? c->work->fade : nullptr;
  if (!fade) return;
  const u16 *base = PaletteFade_GetUnfadedBuffer(fade, panel);
  u16 *out = PaletteFade_GetFadedBuffer(fade, panel);
  if (!base || !out) return;
  const u32 k = c->panels[panel].level / 256;
  const u32 from = MonolithTool_GetPanelColorPos(panel), to = MonolithTool_GetPanelTargetPos(panel);
  for (u32 i = 0; i < MonolithTool_GetPanelColorCount(panel); i++) {
    const u16 a = base[from + i], b = base[to + i];
    u16 v = 0;
    for (u32 shift : {0u, 5u, 10u}) {
      const s32 ca = a >> shift & 31, cb = b >> shift & 31;
      v |= (u16)((ca + (cb - ca) * (s32)k / 16) << shift);
    }
    out[from + i] = v;
  }
}

BOOL Pending(MonolithWork *w, const QJL_Bitmap *b) { return PrintQueue_IsBitmapPending(w->printQueue, b); }

} // namespace

// ---------------------------------------------------------------- text panels

void MonolithTool_CreateText(MonolithWork *w, MonolithText *t, u32 screen, s32 size, s16 x, s16 y, u32 textId,
                             QJL_WordSet *words) {
  MakeText(w, t, screen, size, x, y, PLAIN_SETUP_AT);
  QJL_StrBuf *text = LoadText(w, w->texts, textId, words);
  PrintQueue_Print(w->printQueue, t->bitmap, 0, 0, text, w->font);
  QJL_StrBufFree(text);
  t->pending = 1;
}

void MonolithTool_CreateTextCentered(MonolithWork *w, MonolithText *t, u32 screen, s32 size, s16 x, s16 y,
                                     u32 textId, QJL_WordSet *words, u16 colour) {
  MakeText(w, t, screen, size, x, y, CENTRED_SETUP_AT);
  QJL_StrBuf *text = LoadText(w, w->texts, textId, words);
  const s32 left = (s32)(SizeOf(size).width * 8) / 2 - (s32)(QJL_FontGetBlockWidth(text, w->font, 0) / 2);
  PrintQueue_PrintColor(w->printQueue, t->bitmap, left, 0, text, w->font, colour);
  QJL_StrBufFree(text);
  t->pending = 1;
}

void MonolithTool_DeleteText(MonolithText *t) {
  if (t->panel) ClActor_Delete(t->panel);
  if (t->sprite) BmpOam_ActorDel(t->sprite);
  if (t->bitmap) QJL_BitmapFree(t->bitmap);
  t->panel = nullptr;
  t->sprite = nullptr;
  t->bitmap = nullptr;
}

void MonolithTool_SetTextVisible(MonolithText *t, BOOL on) {
  if (t->panel) ClActor_SetVisible(t->panel, on);
  if (t->sprite) BmpOam_ActorSetDrawEnable(t->sprite, on);
}

BOOL MonolithTool_UpdateText(MonolithWork *w, MonolithText *t) {
  if (!t->pending || Pending(w, t->bitmap)) return FALSE;
  if (t->sprite) BmpOam_ActorBmpTrans(t->sprite);
  t->pending = 0;
  return TRUE;
}

void MonolithTool_SetTextCursor(MonolithCommon *c, MonolithText *texts, u32 count, u32 cursor, u32 panel) {
  for (u32 i = 0; i < count; i++)
    if (texts[i].panel) ClActor_SetPalette(texts[i].panel, i == cursor ? 1 : 0, 0);
  MonolithTool_SetPanelPulse(c, cursor != MONOLITH_NO_CURSOR, panel);
}

void MonolithTool_SetTextPicked(MonolithCommon *c, MonolithText *texts, u32 count, u32 picked, u32 panel) {
  for (u32 i = 0; i < count; i++)
    if (texts[i].panel) ClActor_SetPalette(texts[i].panel, i == picked ? 1 : 0, 0);
  MonolithTool_FlashPanel(c, panel);
}

// ---------------------------------------------------------------- panels

u32 MonolithTool_GetPanelColorPos(u32 panel) { return panel < 2 ? 50u : 18u; }
u32 MonolithTool_GetPanelTargetPos(u32 panel) { return panel < 2 ? 66u : 34u; }
u32 MonolithTool_GetPanelColorCount(u32) { return 3; }

void MonolithTool_SetPanelMode(MonolithCommon *c, u32 mode, u32 panel) {
  if (panel >= MONOLITH_FADE_BUFFERS) return;
  c->panels[panel] = MonolithPanel{};
  c->panels[panel].mode = (u8)mode;
  BlendPanel(c, panel);
}

void MonolithTool_SetPanelPulse(MonolithCommon *c, BOOL on, u32 panel) {
  MonolithTool_SetPanelMode(c, on == 1 ? MONOLITH_PANEL_PULSE : MONOLITH_PANEL_OFF, panel);
}

void MonolithTool_FlashPanel(MonolithCommon *c, u32 panel) { MonolithTool_SetPanelMode(c, MONOLITH_PANEL_FLASH, panel); }

void MonolithTool_InitPanels(MonolithCommon *c) { std::memset(c->panels, 0, sizeof c->panels); }

u32 MonolithTool_GetPanelMode(const MonolithCommon *c, u32 panel) {
  return panel < MONOLITH_FADE_BUFFERS ? (u32)c->panels[panel].mode : (u32)MONOLITH_PANEL_OFF;
}

void MonolithTool_UpdatePanel(MonolithCommon *c, u32 panel) {
  if (panel >= MONOLITH_FADE_BUFFERS) return;
  MonolithPanel &p = c->panels[panel];
  if (p.mode == MONOLITH_PANEL_PULSE) {
    if (p.direction == 0) {
      p.level = (u16)(p.level + LEVEL_STEP);
      if (p.level >= LEVEL_MAX) {
        p.level = LEVEL_TOP;
        p.direction = 1;
      }
    } else {
      const s32 next = (s32)p.level - (s32)LEVEL_STEP;
      if (next <= 0) {
        p.level = LEVEL_FLOOR;
        p.direction = 0;
      } else {
        p.level = (u16)next;
      }
    }
  } else if (p.mode == MONOLITH_PANEL_FLASH) {
    if (p.wait) {
      p.wait--;
      return;
    }
    p.wait = FLASH_WAIT;
    if (p.level == 0) {
      p.level = LEVEL_TOP;
    } else {
      p.level = 0;
      if (++p.flashCount > FLASH_TIMES) p.mode = MONOLITH_PANEL_OFF;
    }
  } else {
    return;
  }
  BlendPanel(c, panel);
}

// ---------------------------------------------------------------- the player

PlayerInfo *MonolithTool_GetPlayerInfo(MonolithCommon *c) {
  return GetGameDataPlayerInfo(GSYS_GetGameData(c->param->gameSystem));
}

u8 *MonolithTool_GetLevels(MonolithCommon *c) {
  return GameData_GetMyPassPowerLevels(GSYS_GetGameData(c->param->gameSystem));
}

// ---------------------------------------------------------------- the return button and plain actors

void MonolithTool_CreateReturnButton(MonolithWork *w, MonolithReturnButton *b) {
  const u8 *d = ReturnButtonData();
  const ClActorSetup setup = {Read16(d), Read16(d + 2), (u16)Read16(d + 4), d[6], d[7]};
  *b = MonolithReturnButton{};
  b->actor = LowerActor(w, 1, setup);
  if (b->actor) ClActor_SetAutoAnim(b->actor, TRUE);
}

void MonolithTool_PressReturnButton(MonolithReturnButton *b) {
  b->blinking = 1;
  b->counter = 0;
  b->palette = 1;
}

void MonolithTool_UpdateReturnButton(MonolithReturnButton *b) {
  if (!b->blinking) return;
  if (b->counter % BLINK_PERIOD == 0) {
    if (b->actor) ClActor_SetPalette(b->actor, b->palette, 0);
    b->palette ^= 1;
    if (b->counter / BLINK_PERIOD == BLINK_STEPS) b->blinking = 0;
  }
  b->counter++;
}

BOOL MonolithTool_IsReturnButtonBlinking(const MonolithReturnButton *b) { return b->blinking; }

void MonolithTool_DeleteReturnButton(MonolithReturnButton *b) {
  if (b->actor) ClActor_Delete(b->actor);
  b->actor = nullptr;
}

ClActor *MonolithTool_CreateActor(MonolithWork *w, s16 x, s16 y, u16 animation) {
  const ClActorSetup setup = {x, y, animation, ACTOR_SOFT_PRIORITY, ACTOR_BG_PRIORITY};
  ClActor *a = LowerActor(w, 1, setup);
  if (a) ClActor_SetAutoAnim(a, TRUE);
  return a;
}

void MonolithTool_DeleteActor(ClActor *a) {
  if (a) ClActor_Delete(a);
}

void MonolithTool_UpdateActor(ClActor *) {}

// ---------------------------------------------------------------- menus

AppTaskMenuRes *MonolithTool_CreateMenuRes(MonolithWork *w, u32 layer, HeapID heap) {
  return AppTaskMenuRes_Create((u8)layer, MENU_PALETTE, w->font, w->printQueue, heap);
}

void MonolithTool_FreeMenuRes(AppTaskMenuRes *res) { AppTaskMenuRes_Free(res); }

namespace {

AppTaskMenu *CreateMenu(AppTaskMenuItem *items, u8 count, u8 x, u8 y, u8 width, HeapID heap, AppTaskMenuRes *res) {
  AppTaskMenuInit init{};
  init.heapId = heap;
  init.itemCount = count;
  init.items = items;
  init.anchorBottomRight = 0;
  init.x = x;
  init.y = y;
  init.width = width;
  init.height = 3;
  AppTaskMenu *m = AppTaskMenu_Create(&init, res);
  // Without a menu its labels have no owner.
  if (!m)
    for (u32 i = 0; i < count; i++)
      if (items[i].label) QJL_StrBufFree(items[i].label);
  return m;
}

// The labels the menu's items own, freed with it.
void FreeMenu(AppTaskMenu *m) {
  if (!m) return;
  QJL_StrBuf *labels[4] = {};
  const u32 n = m->init.itemCount < 4 ? m->init.itemCount : 4;
  for (u32 i = 0; i < n; i++) labels[i] = m->items[i].label;
  AppTaskMenu_Free(m);
  for (QJL_StrBuf *l : labels)
    if (l) QJL_StrBufFree(l);
}

BOOL Decided(AppTaskMenu *m) {
  AppTaskMenu_Update(m);
  return AppTaskMenu_IsDecided(m) && AppTaskMenu_IsFlashFinished(m);
}

} // namespace

AppTaskMenu *MonolithTool_CreateYesNoMenu(MonolithWork *w, AppTaskMenuRes *res, HeapID heap) {
  AppTaskMenuItem items[2] = {};
  const u32 texts[2] = {YES_TEXT, NO_TEXT};
  for (u32 i = 0; i < 2; i++) {
    items[i].label = LoadText(w, w->texts, texts[i], nullptr);
    items[i].colour = MONOLITH_COLOUR_MENU;
    items[i].type = APPTASKMENU_PLAIN;
  }
  return CreateMenu(items, 2, 24, 12, 8, heap, res);
}

BOOL MonolithTool_UpdateYesNoMenu(MonolithWork *, AppTaskMenu *m, u8 *answer) {
  // A menu that could not be made answers no.
  if (!m) {
    *answer = 0;
    return TRUE;
  }
  if (!Decided(m)) return FALSE;
  *answer = AppTaskMenu_GetCursorPos(m) == 0 ? 1 : 0;
  return TRUE;
}

void MonolithTool_FreeYesNoMenu(AppTaskMenu *m) { FreeMenu(m); }

AppTaskMenu *MonolithTool_CreateReturnPowerMenu(MonolithCommon *c, MonolithWork *w, AppTaskMenuRes *res,
                                                HeapID heap) {
  AppTaskMenuItem items[4] = {};
  for (u32 i = 0; i < 3; i++) {
    // An empty slot's power lies past the table: its name reads text 0.
    const u32 power = c->shared->entry[MONOLITH_SH_SLOT0 + i];
    items[i].label = LoadText(w, w->powerNames, PassPowerData_GetNameText(w->powers, power), nullptr);
    items[i].colour = MONOLITH_COLOUR_MENU;
    items[i].type = APPTASKMENU_PLAIN;
  }
  items[3].label = LoadText(w, w->texts, KEEP_TEXT, nullptr);
  items[3].colour = MONOLITH_COLOUR_MENU;
  items[3].type = APPTASKMENU_BACK;
  return CreateMenu(items, 4, 12, 6, 20, heap, res);
}

BOOL MonolithTool_UpdateReturnPowerMenu(MonolithWork *, AppTaskMenu *m, u8 *choice) {
  // A menu that could not be made keeps every power.
  if (!m) {
    *choice = 3;
    return TRUE;
  }
  if (!Decided(m)) return FALSE;
  *choice = AppTaskMenu_GetCursorPos(m);
  return TRUE;
}

void MonolithTool_FreeReturnPowerMenu(AppTaskMenu *m) { FreeMenu(m); }

// ---------------------------------------------------------------- the level bar

void MonolithTool_LevelBarCells(u32 l, u32 m, u16 *cells) {
  u32 lunvane, morvane;
  if (l == m) {
    lunvane = morvane = BAR_HALF;
  } else {
    lunvane = (u32)((u64)l * BAR_PIXELS / ((u64)l + m));
    morvane = m > 0 ? BAR_PIXELS - lunvane : 0;
    if (m == 0) lunvane = BAR_PIXELS;
  }
  // A Lunvane level above 0 keeps at least one pixel.
  if (l > 0 && lunvane == 0 && morvane > 0) morvane--;
  for (u32 i = 0; i < MONOLITH_BAR_CELLS; i++) {
    u32 tile = BAR_EMPTY_TILE;
    if (morvane >= 8) {
      tile = BAR_FULL_TILE;
      morvane -= 8;
    } else if (morvane > 0) {
      tile = BAR_EMPTY_TILE - morvane;
      morvane = 0;
    }
    cells[i] = (u16)(tile | BAR_PALETTE << 12);
  }
}

void MonolithTool_DrawLevelBar(MonolithCommon *c, BOOL upperRow, u32 layer) {
  const u8 *levels = MonolithTool_GetLevels(c);
  u16 *cells = (u16 *)QJL_HeapAlloc(MONOLITH_HEAP, MONOLITH_BAR_CELLS * 2, TRUE);
  MonolithTool_LevelBarCells(PassPowerLevel_GetLunvane(levels), PassPowerLevel_GetMorvane(levels), cells);
  QJL_BGSysLoadScrAreaAll(layer, cells, BAR_COLUMN, upperRow ? BAR_ROW_UPPER : BAR_ROW_LOWER, MONOLITH_BAR_CELLS, 1);
  QJL_HeapFree(cells);
}

} // namespace QZ_NS
