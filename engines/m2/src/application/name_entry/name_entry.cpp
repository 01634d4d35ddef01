// The name entry application: wires the name box, the keyboard, the prompt
// window and the icon together, runs its small task machine, decides on OK
// whether the name may be taken and writes the result back. The outer
// process functions carry the pilot's password hook.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "fx/fx_trig.h"
#include "host/asset.h"
#include "host/pilot.h"

#include "m2/app_menu_common.h"
#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmp_oam.h"
#include "m2/bmpwin.h"
#include "m2/box_save.h"
#include "m2/btlv_input.h"
#include "m2/cl_act.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_work.h"
#include "m2/fade.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/game_system.h"
#include "m2/halox_save.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/msgdata.h"
#include "m2/name_entry.h"
#include "m2/name_entry_prof_word.h"
#include "m2/name_input_data.h"
#include "m2/name_input_graphic.h"
#include "m2/new_game.h"
#include "m2/ovl.h"
#include "m2/pilot_map.h"
#include "m2/print_queue.h"
#include "m2/print_stream.h"
#include "m2/qjl_net.h"
#include "m2/script_helpers.h"
#include "m2/services.h"
#include "m2/snd.h"
#include "m2/strbuf.h"
#include "m2/tcb.h"
#include "m2/text_rnd.h"
#include "m2/text_speed.h"
#include "m2/trainer_card.h"
#include "m2/voskgra.h"
#include "m2/vsbtx_to_clwk.h"
#include "m2/vsk.h"
#include "m2/win_frame.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Set once the pilot's password has been typed into this entry.
QZ_MACHBSS static s32 sPortPasswordTyped;

// The palette of each friend's trainer icon within its palette file.
QZ_MACHDATA static u8 sIconPalettes[NAME_ENTRY_ICON_NUMBERS] = {};
QZ_ASSET(QZ_GAME_CODE, "name_entry_sIconPalettes", sIconPalettes, "u8")

namespace {
enum : u32 {
  FONT_ARC = 23,
  FONT_FILE = 0,
  FONT_PALETTE_FILE = 5,
  TEXT_ARC = 2,
  MSG_FILE = 101,
  PASSWORD_FILE = 48,
  PASSWORD_WORK = 0x400A,
  GFX_ARC = 119,
  OBJ_PALETTE_FILE = 9,
  OBJ_CHARS = 8,
  OBJ_CELLS = 7,
  OBJ_ANIMS = 6,
  QUEUE_BYTES = 4096,
  MSG_LAYER = 4,
  MSG_X = 1,
  MSG_Y = 19,
  MSG_WIDTH = 30,
  MSG_HEIGHT = 4,
  MSG_PALETTE = 15,
  MSG_BACK = 15,
  FRAME_CHAR = 1,
  FRAME_PALETTE = 14,
  MSG_CHARS = 255,
  MSG_CREATURE = 1,
  MSG_BLANK = 17,
  MSG_DIGITS = 18,
  MSG_BAD_ID = 19,
  MSG_BLANK_AVENUE = 28,
  SE_PUT = 1356,
  SE_OK = 1357,
  SE_DELETE = 1363,
  SE_REFUSED = 1367,
  TALK_WAIT = 60,
  TALK_TASKS = 8,
  ICON_X = 34,
  ICON_Y = 20,
  ICON_CREATURE_X = 30,
  ICON_REACH = 16,
  BOUNCE_FRAMES = 8,
  BOUNCE_HEIGHT = 12,
  SELECTOR_FIRST = 21,
  SELECTOR_Y = 20,
  SELECTOR_REACH_X = 8,
  SELECTOR_REACH_Y = 12,
  PRESET_CHARS = 8,
  ACT_HIDDEN = 17,
  ACT_ARROW_LEFT = 18,
  ACT_ARROW_RIGHT = 19,
  ACTIVITY_NICKNAME = 12,
  P_FORM = 111,
};
constexpr HeapID kHeap = (HeapID)NAME_ENTRY_HEAP;
const s16 kSelectorX[3] = {200, 217, 234};

u16 Eom() { return QJL_StrBufGetTerminator(); }

// Keyboard-type slot of each mode; -1 for none.
const s8 kKeyboardSlot[NAME_ENTRY_MODES] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, -1, 10, 7, 6, 1};

TrainerGameInfo *GameInfo(const NameEntryParam *p) { return (TrainerGameInfo *)p->gameInfo; }

s32 KeyboardSlot(const NameEntryParam *p) {
  if (p->mode >= NAME_ENTRY_MODES || !GameInfo(p)) return -1;
  return kKeyboardSlot[p->mode];
}

bool NeedsName(u32 mode) {
  return mode == NAME_ENTRY_MODE_PLAYER || mode == NAME_ENTRY_MODE_RIVAL || mode == NAME_ENTRY_MODE_AVENUE2 ||
         mode == NAME_ENTRY_MODE_AVENUE3 || mode == NAME_ENTRY_MODE_AVENUE4;
}

// ---------------------------------------------------------------- task runner

void NameEntryTask_Init(NameEntryTask *t, NameEntryWork *w, NameEntryStep first) {
  t->work = w;
  t->step = first;
  t->seq = 0;
  t->done = FALSE;
}
void NameEntryTask_SetFunc(NameEntryTask *t, NameEntryStep step) {
  t->step = step;
  t->seq = 0;
}
void NameEntryTask_Run(NameEntryTask *t) {
  if (!t->done && t->step) t->step(t->work, &t->seq);
}
BOOL NameEntryTask_IsDone(const NameEntryTask *t) { return t->done; }
void NameEntryTask_Finish(NameEntryTask *t) { t->done = TRUE; }
void NameEntryTask_Clear(NameEntryTask *t) { std::memset(t, 0, sizeof *t); }

// ---------------------------------------------------------------- sprites

void NameEntryObjs_Init(NameEntryWork *w) {
  NameEntryObjs *o = &w->objs;
  o->palette = o->chars = o->cells = -1;
  ClActUnit *unit = NameInputGraphic_GetClActUnit(w->graphic);
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARC, kHeap);
  if (!arc || !unit) {
    if (arc) QJL_ArcToolFree(arc);
    return;
  }
  o->palette = ClActSys_LoadPltt(arc, OBJ_PALETTE_FILE, CLACT_VRAM_MAIN, 0, kHeap);
  o->chars = ClActSys_LoadChars(arc, OBJ_CHARS, FALSE, CLACT_VRAM_MAIN, kHeap);
  o->cells = ClActSys_LoadCellAnims(arc, OBJ_CELLS, OBJ_ANIMS, kHeap);
  QJL_ArcToolFree(arc);
  if (o->palette < 0 || o->chars < 0 || o->cells < 0) return;
  auto make = [&](u32 slot, s16 x, s16 y, u16 seq) {
    ClActorSetup s{x, y, seq, 0, 0};
    o->actors[slot] = ClActor_Create(unit, (u16)o->chars, (u16)o->palette, (u16)o->cells, &s, CLACT_VRAM_MAIN, kHeap);
    if (o->actors[slot]) ClActor_SetVisible(o->actors[slot], FALSE);
  };
  for (u32 i = 0; i < NAME_BOX_MARKERS; i++) make(i, 0, 0, 1);
  make(ACT_HIDDEN, 0, 0, 1);
  make(ACT_ARROW_LEFT, -32, -32, 3);
  make(ACT_ARROW_RIGHT, -32, -32, 4);
  for (u32 i : {(u32)ACT_ARROW_LEFT, (u32)ACT_ARROW_RIGHT})
    if (o->actors[i]) ClActor_SetAutoAnim(o->actors[i], TRUE);
  for (u32 i = 0; i < 3; i++) make(SELECTOR_FIRST + i, kSelectorX[i], SELECTOR_Y, (u16)(6 + i));
}

ClActor *const *NameEntryObjs_Get(NameEntryWork *w) { return w->objs.actors; }

void NameEntryObjs_ShowSelectors(NameEntryWork *w) {
  for (u32 i = 0; i < 3; i++)
    if (ClActor *a = w->objs.actors[SELECTOR_FIRST + i]) ClActor_SetVisible(a, TRUE);
}

// The selector touched this frame (1 greeting, 2 thanks, 3 hub name), or 0.
u32 NameEntryObjs_UpdateSelectors(NameEntryWork *w) {
  u32 x, y;
  if (!QJL_HIDIsTouchPressed() || !QJL_HIDGetTouchPressedPoint(&x, &y)) return 0;
  for (u32 i = 0; i < 3; i++) {
    const s32 dx = (s32)x - kSelectorX[i], dy = (s32)y - (s32)SELECTOR_Y;
    if (dx < -(s32)SELECTOR_REACH_X || dx > (s32)SELECTOR_REACH_X || dy < -(s32)SELECTOR_REACH_Y ||
        dy > (s32)SELECTOR_REACH_Y)
      continue;
    if (ClActor *a = w->objs.actors[SELECTOR_FIRST + i]) ClActor_RestartAnim(a);
    return i + 1;
  }
  return 0;
}

void NameEntryObjs_Free(NameEntryWork *w) {
  for (ClActor *&a : w->objs.actors) {
    if (a) ClActor_Delete(a);
    a = nullptr;
  }
  if (w->objs.cells >= 0) ClActSys_FreeCellAnims((u32)w->objs.cells);
  if (w->objs.chars >= 0) ClActSys_FreeChars((u32)w->objs.chars);
  if (w->objs.palette >= 0) ClActSys_FreePltt((u32)w->objs.palette);
  w->objs.palette = w->objs.chars = w->objs.cells = -1;
}

// ---------------------------------------------------------------- icon

// Where the icon's own palettes go: past the sprites' rows; the label's
// palette after them.
enum : u32 {
  ICON_PALETTE_AT = 8 * 32,
  LABEL_PALETTE_AT = 14 * 32,
  ICON_MODEL_ARC = 48,
  ICON_MODEL_MALE = 209,
  ICON_MODEL_FEMALE = 218,
  ICON_MODEL_RIVAL = 269,
  ICON_MODEL_CHARS = 4,
  ICON_MODEL_VARIANT = 2,
  ICON_TRAINER_ARC = 31,
  ICON_TRAINER_PALETTES = 0,
  ICON_TRAINER_CHARS = 49,
  ICON_TRAINER_CELLS = 65,
  ICON_TRAINER_ANIMS = 66,
  ICON_AVENUE_ARC = 83,
  ICON_AVENUE_PALETTE = 14,
  ICON_AVENUE_CHARS = 13,
  ICON_AVENUE_CELLS = 12,
  ICON_AVENUE_ANIMS = 11,
  ICON_AVENUE_Y = 28,
  ICON_BOX_PALETTE = 1,
  ICON_CREATURE_SEQ = 1,
  ICON_BOX_SEQ = 2,
  ICON_GENERIC_SEQ = 5,
  LABEL_X = 46,
  LABEL_Y = 20,
  LABEL_TILES = 2,
  LABEL_CHARS = 8,
  MSG_LABEL_MALE = 26,
  MSG_LABEL_FEMALE = 27,
};

// One icon set's palette (first, count; count 0 for the whole file),
// characters and cells.
void LoadIconRes(NameEntryIcon *ic, u32 arcId, u32 paletteFile, u32 first, u32 count, u32 chars, u32 cells,
                 u32 anims) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(arcId, kHeap);
  if (!arc) return;
  ic->palette = ClActSys_LoadPlttRange(arc, paletteFile, CLACT_VRAM_MAIN, ICON_PALETTE_AT, first, count, kHeap);
  ic->chars = ClActSys_LoadChars(arc, chars, FALSE, CLACT_VRAM_MAIN, kHeap);
  ic->cells = ClActSys_LoadCellAnims(arc, cells, anims, kHeap);
  QJL_ArcToolFree(arc);
}

void FreeIconRes(NameEntryIcon *ic) {
  if (ic->cells >= 0) ClActSys_FreeCellAnims((u32)ic->cells);
  if (ic->chars >= 0) ClActSys_FreeChars((u32)ic->chars);
  if (ic->palette >= 0) ClActSys_FreePltt((u32)ic->palette);
  ic->palette = ic->chars = ic->cells = -1;
}

void LabelInit(NameEntryWork *w, u32 gender) {
  NameEntryLabel *l = &w->icon.label;
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(FONT_ARC, kHeap)) {
    l->palette = ClActSys_LoadPltt(arc, FONT_PALETTE_FILE, CLACT_VRAM_MAIN, LABEL_PALETTE_AT, kHeap);
    QJL_ArcToolFree(arc);
  }
  if (l->palette < 0 || !w->bmpOam || !w->msgData) return;
  const bool female = gender == NAME_ENTRY_GENDER_FEMALE;
  l->bitmap = QJL_BitmapCreate(LABEL_TILES, LABEL_TILES, 32, kHeap);
  l->text = QJL_StrBufCreate(LABEL_CHARS, kHeap);
  QJL_MsgDataLoadStrbuf(w->msgData, female ? MSG_LABEL_FEMALE : MSG_LABEL_MALE, l->text);
  QJL_BitmapFill(l->bitmap, 0);
  PrintQueue_PrintColor(w->queue, l->bitmap, 0, 0, l->text, w->font,
                        female ? QJL_TextRndPackColour(3, 4, 0) : QJL_TextRndPackColour(5, 6, 0));
  BmpOamActorDesc d{};
  d.bitmap = l->bitmap;
  d.x = LABEL_X;
  d.y = LABEL_Y;
  d.paletteRes = (u32)l->palette;
  d.surface = CLACT_VRAM_MAIN;
  l->sprite = BmpOam_ActorAdd(w->bmpOam, &d);
  l->pending = l->sprite != nullptr;
}

// The creature's look from the parameter: a species past the table draws
// the default icon and a gender past the three kinds none.
void CreatureLooks(u16 number, u16 formAndGender, u32 *species, u32 *form, u32 *gender) {
  *species = number;
  *form = formAndGender & 0xFF;
  *gender = formAndGender >> 8;
  if (*species >= SPECIES_EGG) {
    std::fprintf(stderr, "qzport: name entry: species %u is past the table; the default icon is drawn\n", *species);
    *species = 0;
    *form = 0;
  }
  if (*gender > NAME_ENTRY_GENDER_NONE) {
    std::fprintf(stderr, "qzport: name entry: gender %u is none of the three; drawn without one\n", *gender);
    *gender = NAME_ENTRY_GENDER_NONE;
  }
}

void NameEntryIcon_Init(NameEntryWork *w, u32 type, u16 number, u16 formAndGender) {
  NameEntryIcon *ic = &w->icon;
  ic->type = type;
  const bool creature = type == NAME_ENTRY_ICON_CREATURE || type == NAME_ENTRY_ICON_CREATURE_PLAIN;
  ic->x = (s16)(creature ? (s32)ICON_CREATURE_X : (s32)ICON_X);
  ic->baseY = (s16)(type == NAME_ENTRY_ICON_AVENUE ? (s32)ICON_AVENUE_Y : (s32)ICON_Y);
  ic->palette = ic->chars = ic->cells = -1;
  ic->label.palette = -1;
  u16 seq = 0;
  u32 species = 0, form = 0, gender = NAME_ENTRY_GENDER_NONE;
  switch (type) {
  case NAME_ENTRY_ICON_PLAYER:
  case NAME_ENTRY_ICON_RIVAL: {
    const u32 ui = getUIVarcIdx();
    LoadIconRes(ic, ui, AppMenuCommon_GetMModelIconPaletteFile(), 0, 1, AppMenuCommon_GetMModelIconCharFile(),
                AppMenuCommon_GetMModelIconCellFile(ICON_MODEL_VARIANT),
                AppMenuCommon_GetMModelIconAnimFile(ICON_MODEL_VARIANT));
    break;
  }
  case NAME_ENTRY_ICON_TRAINER: {
    u32 icon = number;
    if (icon >= NAME_ENTRY_ICON_NUMBERS) {
      std::fprintf(stderr, "qzport: name entry: trainer icon %u is past the table; icon 0 is drawn\n", icon);
      icon = 0;
    }
    LoadIconRes(ic, ICON_TRAINER_ARC, ICON_TRAINER_PALETTES, sIconPalettes[icon], 1, ICON_TRAINER_CHARS + icon,
                ICON_TRAINER_CELLS, ICON_TRAINER_ANIMS);
    break;
  }
  case NAME_ENTRY_ICON_CREATURE:
  case NAME_ENTRY_ICON_CREATURE_PLAIN:
    CreatureLooks(number, formAndGender, &species, &form, &gender);
    if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARC_VOSK_ICONS, kHeap)) {
      ic->palette = ClActSys_LoadPltt(arc, VoskIcon_GetPaletteFile(), CLACT_VRAM_MAIN, ICON_PALETTE_AT, kHeap);
      ic->chars = ClActSys_LoadChars(arc, VoskParty_GetIconIndex(species, form, gender, 0), FALSE, CLACT_VRAM_MAIN,
                                     kHeap);
      ic->cells = ClActSys_LoadCellAnims(arc, VoskIcon_GetCellFile_Main(), getOBJTileMapping_MainEng(), kHeap);
      QJL_ArcToolFree(arc);
    }
    seq = ICON_CREATURE_SEQ;
    break;
  case NAME_ENTRY_ICON_BOX:
  case NAME_ENTRY_ICON_GENERIC:
    LoadIconRes(ic, GFX_ARC, OBJ_PALETTE_FILE, ICON_BOX_PALETTE, 1, OBJ_CHARS, OBJ_CELLS, OBJ_ANIMS);
    seq = (u16)(type == NAME_ENTRY_ICON_BOX ? ICON_BOX_SEQ : ICON_GENERIC_SEQ);
    break;
  case NAME_ENTRY_ICON_AVENUE:
    LoadIconRes(ic, ICON_AVENUE_ARC, ICON_AVENUE_PALETTE, 0, 1, ICON_AVENUE_CHARS, ICON_AVENUE_CELLS,
                ICON_AVENUE_ANIMS);
    break;
  default: break;
  }
  ClActUnit *unit = NameInputGraphic_GetClActUnit(w->graphic);
  if (!unit || ic->palette < 0 || ic->chars < 0 || ic->cells < 0) {
    std::fprintf(stderr, "qzport: name entry: icon kind %u's resources did not load; no icon\n", type);
    FreeIconRes(ic);
    return;
  }
  ClActorSetup s{ic->x, ic->baseY, seq, 0, 0};
  ic->actor = ClActor_Create(unit, (u16)ic->chars, (u16)ic->palette, (u16)ic->cells, &s, CLACT_VRAM_MAIN, kHeap);
  if (!ic->actor) return;
  if (type == NAME_ENTRY_ICON_PLAYER || type == NAME_ENTRY_ICON_RIVAL) {
    const u32 file = type == NAME_ENTRY_ICON_RIVAL ? ICON_MODEL_RIVAL : number ? ICON_MODEL_FEMALE : ICON_MODEL_MALE;
    VsbtxToClwk_LoadTexture(ic->actor, ICON_MODEL_ARC, file, 0, ICON_MODEL_CHARS, ICON_MODEL_CHARS, 0,
                            CLACT_VRAM_MAIN, kHeap);
  }
  ClActor_SetPalette(ic->actor, creature ? VoskIcon_GetPalette(species, form, gender, 0) : 0, 0);
  ClActor_SetVisible(ic->actor, TRUE);
  if (type == NAME_ENTRY_ICON_CREATURE && gender != NAME_ENTRY_GENDER_NONE) LabelInit(w, gender);
}

// Sends the label's text to its sprite once the print queue has drawn it.
void NameEntryIcon_UpdateLabel(NameEntryWork *w) {
  NameEntryLabel *l = &w->icon.label;
  if (!l->pending || PrintQueue_IsBitmapPending(w->queue, l->bitmap)) return;
  BmpOam_ActorBmpTrans(l->sprite);
  l->pending = FALSE;
}

void NameEntryIcon_Update(NameEntryIcon *ic) {
  if (ic->tapState == 0) {
    if (ic->bounceDone) {
      ic->bounceDone = FALSE;
      ic->touched = TRUE;
      return;
    }
    ic->touched = FALSE;
    u32 x, y;
    if (!QJL_HIDIsTouchPressed() || !QJL_HIDGetTouchPressedPoint(&x, &y)) return;
    const s32 dx = (s32)x - ic->x, dy = (s32)y - ic->baseY;
    if (dx < -(s32)ICON_REACH || dx > (s32)ICON_REACH || dy < -(s32)ICON_REACH || dy > (s32)ICON_REACH) return;
    ic->tapState = 1;
    ic->bounceCounter = 0;
    return;
  }
  const s32 c = (s32)ic->bounceCounter;
  const s32 y = ic->baseY - (FX_SinIdx(c * 0x7FFF / BOUNCE_FRAMES) * (s32)BOUNCE_HEIGHT) / 4096;
  if (ic->actor) ClActor_SetPos(ic->actor, ic->x, (s16)y);
  if (ic->bounceCounter++ >= BOUNCE_FRAMES) {
    ic->tapState = 0;
    ic->bounceDone = TRUE;
  }
}

BOOL NameEntryIcon_WasTouched(const NameEntryIcon *ic) { return ic->touched; }

void NameEntryIcon_Free(NameEntryIcon *ic) {
  if (ic->actor) ClActor_Delete(ic->actor);
  ic->actor = nullptr;
  FreeIconRes(ic);
  NameEntryLabel *l = &ic->label;
  if (l->sprite) BmpOam_ActorDel(l->sprite);
  if (l->bitmap) QJL_BitmapFree(l->bitmap);
  if (l->text) QJL_StrBufFree(l->text);
  if (l->palette >= 0) ClActSys_FreePltt((u32)l->palette);
  *l = {};
  l->palette = -1;
}

// ---------------------------------------------------------------- message window

void NameEntryMessage_Init(NameEntryWork *w) {
  NameEntryMessage *m = &w->message;
  m->text = QJL_StrBufCreate(MSG_CHARS, kHeap);
  m->window = BmpWin_CreateDynamic(MSG_LAYER, MSG_X, MSG_Y, MSG_WIDTH, MSG_HEIGHT, MSG_PALETTE, FALSE);
  if (!m->window) return;
  QJL_BitmapFill(BmpWin_GetBitmap(m->window), MSG_BACK);
  BmpWin_DrawFrame(m->window, BMPWIN_FRAME_QUEUE, FRAME_CHAR, FRAME_PALETTE);
  BmpWin_FlushChar(m->window);
  BmpWin_FlushMap(m->window);
}

BOOL NameEntryMessage_IsPrintDone(NameEntryWork *w) {
  NameEntryMessage *m = &w->message;
  if (!m->window) return TRUE;
  if (m->drawPending && !PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(m->window))) {
    BmpWin_FlushChar(m->window);
    m->drawPending = FALSE;
  }
  return !m->drawPending;
}

void PrintText(NameEntryWork *w, const QJL_StrBuf *s) {
  NameEntryMessage *m = &w->message;
  if (!m->window || !s) return;
  // A job still drawing into the window finishes first.
  while (PrintQueue_IsBitmapPending(w->queue, BmpWin_GetBitmap(m->window))) PrintQueue_Main(w->queue);
  QJL_BitmapFill(BmpWin_GetBitmap(m->window), MSG_BACK);
  PrintQueue_Print(w->queue, BmpWin_GetBitmap(m->window), 0, 0, s, w->font);
  m->drawPending = TRUE;
}

void NameEntryMessage_Print(NameEntryWork *w, u32 id) {
  if (!w->msgData) return;
  QJL_MsgDataLoadStrbuf(w->msgData, id, w->message.text);
  PrintText(w, w->message.text);
}

void PrintWithSpecies(NameEntryWork *w) {
  if (!w->msgData) return;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->msgData, MSG_CREATURE);
  if (!raw) return;
  QJL_WordSetFormatStrbuf(w->words, w->message.text, raw);
  QJL_StrBufFree(raw);
  PrintText(w, w->message.text);
}

void NameEntryMessage_PrintVoskel(NameEntryWork *w, PartyVsk *c) {
  setPartyVoskelSpeciesNameToStrbuf(w->words, 0, c);
  PrintWithSpecies(w);
}

void NameEntryMessage_PrintSpecies(NameEntryWork *w, u16 species, u8 form) {
  PartyVsk *c = VoskParty_NewVsk(species, 1, 0, 0, 0, kHeap);
  if (c) {
    const u32 f = form;
    VoskParty_SetParam(c, P_FORM, &f);
    NameEntryMessage_PrintVoskel(w, c);
    QJL_HeapFree(c);
  }
}

void NameEntryMessage_Free(NameEntryWork *w) {
  NameEntryMessage *m = &w->message;
  if (m->window) BmpWin_Free(m->window);
  if (m->text) QJL_StrBufFree(m->text);
  m->window = nullptr;
  m->text = nullptr;
}

void PrintPrompt(NameEntryWork *w) {
  NameEntryParam *p = w->param;
  if (p->mode == NAME_ENTRY_MODE_CREATURE && p->creature) NameEntryMessage_PrintVoskel(w, p->creature);
  else if (p->mode == NAME_ENTRY_MODE_CREATURE) NameEntryMessage_PrintSpecies(w, p->number, (u8)p->formAndGender);
  else NameEntryMessage_Print(w, p->mode);
}

void ShowError(NameEntryWork *w, u32 id) {
  QJL_SndSEPlay(SE_REFUSED);
  NameEntryMessage_Print(w, id);
  w->errorShown = TRUE;
}

// ---------------------------------------------------------------- presets and checks

u32 Length(const u16 *s, u32 limit) {
  u32 n = 0;
  while (s && n < limit && s[n] != Eom()) n++;
  return n;
}

// The preset the icon loads, into chars (terminated).
void NameEntry_GetPresetName(NameEntryWork *w, u16 *chars) {
  chars[0] = Eom();
  NameEntryParam *p = w->param;
  switch (p->mode) {
  case NAME_ENTRY_MODE_PLAYER:
  case NAME_ENTRY_MODE_AVENUE:
  case NAME_ENTRY_MODE_AVENUE2:
  case NAME_ENTRY_MODE_AVENUE3:
  case NAME_ENTRY_MODE_AVENUE4:
  case NAME_ENTRY_MODE_GAME_SYNC_ID:
  case NAME_ENTRY_MODE_SPECIES_WORD: return;
  default: break;
  }
  if (p->mode == NAME_ENTRY_MODE_CREATURE && Length(w->initialName, NAME_ENTRY_NAME_CHARS) == 0) {
    QJL_StrBuf *s = QJL_StrBufCreate(NAME_ENTRY_NAME_CHARS + 1, kHeap);
    if (g_QVLSpeciesNamesResident) QJL_MsgDataLoadStrbuf(g_QVLSpeciesNamesResident, p->number, s);
    const u32 n = QJL_StrBufGetCharCount(s);
    std::memcpy(chars, s->chars, n * 2);
    chars[n] = Eom();
    QJL_StrBufFree(s);
    return;
  }
  const u32 n = Length(w->initialName, NAME_ENTRY_NAME_CHARS);
  std::memcpy(chars, w->initialName, n * 2);
  chars[n] = Eom();
}

const u16 *PresetText(NameEntryWork *w, u32 which) {
  NameEntryParam *p = w->param;
  if (which == 3) return p->hubName ? HaloxName_Get(p->hubName) : nullptr;
  if (!GameInfo(p)) return nullptr;
  return which == 1 ? TrainerGameInfo_GetGreeting(GameInfo(p)) : TrainerGameInfo_GetThanks(GameInfo(p));
}

void NameEntry_LoadPresetName(NameEntryWork *w, u32 which) {
  const u16 *t = PresetText(w, which);
  u16 chars[PRESET_CHARS + 1];
  const u32 n = Length(t, PRESET_CHARS);
  if (n) std::memcpy(chars, t, n * 2);
  chars[n] = Eom();
  NameBox_Clear(&w->box);
  NameBox_SetString(&w->box, chars);
}

BOOL NameEntry_IsNameAcceptable(NameEntryWork *w) { return NameBox_HasVisibleChar(&w->box); }

BOOL NameEntry_IsGameSyncIdValid(NameEntryWork *w) { return NameBox_IsValidGameSyncId(&w->box); }

bool SameText(const QJL_StrBuf *s, const u16 *t, u32 limit) {
  const u32 n = QJL_StrBufGetCharCount(s);
  if (n != Length(t, limit)) return false;
  return std::memcmp(s->chars, t, n * 2) == 0;
}

void NameEntry_CheckChanged(NameEntryWork *w) {
  NameEntryParam *p = w->param;
  p->cancelled = 0;
  QJL_StrBuf *old = QJL_StrBufCreate(NAME_ENTRY_NAME_CHARS + 1, kHeap);
  if (p->name) QJL_StrBufCopy(old, p->name);
  if (p->name) {
    NameBox_GetString(&w->box, p->name);
    if (p->mode == NAME_ENTRY_MODE_GAME_SYNC_ID) NameEntry_UpperCaseName(p->name);
    if (QJL_StrBufCmp(p->name, old)) p->cancelled = 1;
    if (!NameBox_HasVisibleChar(&w->box)) {
      QJL_StrBufCopy(p->name, old);
      p->cancelled = 1;
    }
    if (w->selectorsShown && w->presetChosen)
      for (u32 which = 1; which <= 3; which++)
        if (const u16 *t = PresetText(w, which); t && SameText(p->name, t, PRESET_CHARS)) {
          p->chosenPreset = which;
          break;
        }
    if (QJL_StrBufGetCharCount(p->name) == 0 && p->mode != NAME_ENTRY_MODE_PLAYER && p->mode != NAME_ENTRY_MODE_RIVAL)
      p->cancelled = 1;
  }
  if (p->mode == NAME_ENTRY_MODE_CREATURE && !p->cancelled) DideDovuvi_RecordActivity(ACTIVITY_NICKNAME);
  QJL_StrBufFree(old);
}

// ---------------------------------------------------------------- steps

void NameEntryTask_FadeOut(NameEntryWork *w, u32 *seq);
void NameEntryTask_Talk(NameEntryWork *w, u32 *seq);
void NameEntryTask_Input(NameEntryWork *w, u32 *seq);

void NameEntryTalk_Start(NameEntryWork *w) {
  NameEntryParam *p = w->param;
  NameEntryTalk *t = &w->talk;
  if (p->cancelled && p->creature) loadVoskelNicknameToStrbuf(w->words, 0, p->creature);
  else if (p->name) QJL_WordSetSetStrbuf(w->words, 0, p->name, 0, TRUE);
  if (p->extraData) {
    QJL_StrBuf *box = QJL_StrBufCreate(NAME_BOX_MAX + 10, kHeap);
    loadBoxNameToStrbuf((BoxSaveAccessor *)p->extraData, (s32)p->extraValue, box);
    QJL_WordSetSetStrbuf(w->words, 1, box, 0, TRUE);
    QJL_StrBufFree(box);
  }
  QJL_WordSetFormatStrbuf(w->words, w->message.text, (const QJL_StrBuf *)p->defaultText);
  if (w->message.window) {
    QJL_BitmapFill(BmpWin_GetBitmap(w->message.window), MSG_BACK);
    t->printer = PrintStream_Create(w->message.window, 0, 0, w->message.text, w->font, TextSpeed_GetCurrentWait(),
                                    t->tasks, 0, kHeap, MSG_BACK);
  }
  t->next = NameEntryTask_FadeOut;
  t->waitLimit = TALK_WAIT;
  t->counter = 0;
}

void NameEntryTask_FadeIn(NameEntryWork *w, u32 *seq) {
  if (*seq == 0) {
    QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 16, 0, 0);
    *seq = 1;
  } else if (!QJL_FadeIsRunning()) {
    NameEntryTask_SetFunc(&w->task, NameEntryTask_Input);
  }
}

void NameEntryTask_WaitDraw(NameEntryWork *w, u32 *) {
  if (Keyboard_IsPrintDone(&w->keyboard) || NameBox_Update(&w->box) || NameEntryMessage_IsPrintDone(w))
    NameEntryTask_SetFunc(&w->task, NameEntryTask_FadeIn);
}

void NameEntryTask_SaveKeyboardType(NameEntryWork *w, u32 *) {
  NameEntryParam *p = w->param;
  const s32 slot = KeyboardSlot(p);
  if (slot >= 0) TrainerGameInfo_SetKeyboardType(GameInfo(p), (u32)slot, Keyboard_GetType(&w->keyboard));
  if (!p->saveIntr) {
    NameEntryTask_Finish(&w->task);
    return;
  }
  NameEntryTask_SetFunc(&w->task, [](NameEntryWork *ww, u32 *seq) {
    if (*seq == 0) {
      SaveControlIntr_Pause(ww->param->saveIntr);
      *seq = 1;
    }
    if (SaveControlIntr_IsPausedOrDone(ww->param->saveIntr)) NameEntryTask_Finish(&ww->task);
  });
}

void NameEntryTask_FadeOut(NameEntryWork *w, u32 *seq) {
  if (*seq == 0) {
    QJL_FadeSet(FADE_MAIN_BLACK | FADE_SUB_BLACK, 0, 16, 0);
    *seq = 1;
  } else if (!QJL_FadeIsRunning()) {
    NameEntryTask_SetFunc(&w->task, NameEntryTask_SaveKeyboardType);
  }
}

void NameEntryTask_Talk(NameEntryWork *w, u32 *) {
  NameEntryTalk *t = &w->talk;
  if (t->tasks) QJL_TCBExMgrUpdate(t->tasks);
  const u32 state = t->printer ? PrintStream_GetState(t->printer) : (u32)STREAM_DONE;
  const u32 held = GCTX_HIDGetHeldKeys(), pressed = GCTX_HIDGetPressedKeys();
  if (state == STREAM_PRINTING) {
    if (held & (KEY_A | KEY_B)) GCTX_HIDSetUsingTouch(FALSE), PrintStream_SetFastWait(t->printer, 0);
    else if (QJL_HIDIsTouchHeld()) GCTX_HIDSetUsingTouch(TRUE), PrintStream_SetFastWait(t->printer, 0);
  } else if (state == STREAM_WAITING) {
    if (pressed & (KEY_A | KEY_B)) GCTX_HIDSetUsingTouch(FALSE), PrintStream_Continue(t->printer);
    else if (QJL_HIDIsTouchPressed()) GCTX_HIDSetUsingTouch(TRUE), PrintStream_Continue(t->printer);
  } else {
    if (w->message.window) BmpWin_FlushChar(w->message.window);
    if (++t->counter >= t->waitLimit) NameEntryTask_SetFunc(&w->task, t->next);
  }
}

void Accept(NameEntryWork *w) {
  QJL_SndSEPlay(SE_OK);
  NameEntry_CheckChanged(w);
  if (w->param->mode == NAME_ENTRY_MODE_CREATURE && w->param->defaultText) {
    NameEntryTalk_Start(w);
    NameEntryTask_SetFunc(&w->task, NameEntryTask_Talk);
  } else {
    NameEntryTask_SetFunc(&w->task, NameEntryTask_FadeOut);
  }
}

void OnOk(NameEntryWork *w) {
  NameEntryParam *p = w->param;
  if (NameBox_GetComposeLength(&w->box)) {
    NameBox_CommitCompose(&w->box);
    QJL_SndSEPlay(SE_OK);
    return;
  }
  if (NeedsName(p->mode) && !NameEntry_IsNameAcceptable(w)) {
    ShowError(w, p->mode == NAME_ENTRY_MODE_PLAYER || p->mode == NAME_ENTRY_MODE_RIVAL ? MSG_BLANK : MSG_BLANK_AVENUE);
    return;
  }
  if (p->mode == NAME_ENTRY_MODE_GAME_SYNC_ID && !NameEntry_IsGameSyncIdValid(w)) {
    ShowError(w, MSG_BAD_ID);
    return;
  }
  if (!(p->flags & NAME_ENTRY_SKIP_WORDS) && ProfWord_Check(w->lists, w->box.name, kHeap)) {
    QJL_SndSEPlay(SE_REFUSED);
    return;
  }
  if (!(p->flags & NAME_ENTRY_SKIP_DIGITS) && ProfWord_HasManyDigits(w->box.name, w->box.length, kHeap)) {
    ShowError(w, MSG_DIGITS);
    return;
  }
  Accept(w);
}

void Sound(BOOL ok, u32 se) { QJL_SndSEPlay((u16)(ok ? se : (u32)SE_REFUSED)); }

void NameEntryTask_Input(NameEntryWork *w, u32 *) {
  u16 c = 0;
  const u32 result = Keyboard_GetResult(&w->keyboard, &c);
  const u32 page = Keyboard_GetKanaPage(&w->keyboard);
  const BOOL tapped = NameEntryIcon_WasTouched(&w->icon);
  if (w->errorShown && (result != KEYBOARD_RESULT_NONE || tapped || (GCTX_HIDGetPressedKeys() & ~(u32)KEY_A))) {
    PrintPrompt(w);
    w->errorShown = FALSE;
  }
  switch (result) {
  case KEYBOARD_RESULT_NONE:
    if (tapped) {
      u16 preset[NAME_ENTRY_NAME_CHARS + 1];
      NameEntry_GetPresetName(w, preset);
      NameBox_Clear(&w->box);
      NameBox_SetString(&w->box, preset);
      QJL_SndSEPlay(SE_PUT);
    }
    if (w->selectorsShown) {
      if (const u32 which = NameEntryObjs_UpdateSelectors(w)) {
        NameEntry_LoadPresetName(w, which);
        w->presetChosen = TRUE;
        QJL_SndSEPlay(SE_PUT);
      }
    }
    break;
  case KEYBOARD_RESULT_CHAR: Sound(NameBox_AddChar(&w->box, c), SE_PUT); break;
  case KEYBOARD_RESULT_COMPOSE_CHAR: Sound(NameBox_AddComposeChar(&w->box, c, page), SE_PUT); break;
  case KEYBOARD_RESULT_COMPOSE0: Sound(NameBox_Compose(&w->box, 0), SE_PUT); break;
  case KEYBOARD_RESULT_COMPOSE1: Sound(NameBox_Compose(&w->box, 1), SE_PUT); break;
  case KEYBOARD_RESULT_DELETE: Sound(NameBox_DeleteChar(&w->box), SE_DELETE); break;
  case KEYBOARD_RESULT_SWITCH: NameBox_ClearCompose(&w->box); break;
  case KEYBOARD_RESULT_OK: OnOk(w); break;
  case KEYBOARD_RESULT_SPACE:
    NameBox_CommitCompose(&w->box);
    Sound(NameBox_AddChar(&w->box, c), SE_PUT);
    break;
  case KEYBOARD_RESULT_CYCLE: Sound(NameBox_CycleLast(&w->box), SE_PUT); break;
  case KEYBOARD_RESULT_FULL: NameBox_CommitCompose(&w->box); break;
  default: break;
  }
  if (w->selectorsShown && w->presetChosen && result != KEYBOARD_RESULT_NONE && result != KEYBOARD_RESULT_OK)
    w->presetChosen = FALSE;
  if (w->task.step != NameEntryTask_Input) return;
  Keyboard_Update(&w->keyboard, &w->box);
  NameBox_Update(&w->box);
  NameEntryIcon_Update(&w->icon);
  NameEntryMessage_IsPrintDone(w);
}

}  // namespace

// ---------------------------------------------------------------- process

u32 NameEntry_GetIconType(u32 mode, u16 value) {
  switch (mode) {
  case NAME_ENTRY_MODE_CREATURE: return 3;
  case NAME_ENTRY_MODE_BOX: return 4;
  case NAME_ENTRY_MODE_RIVAL: return 1;
  case NAME_ENTRY_MODE_FRIEND: return value == 0xFFFF ? 5 : 2;
  case NAME_ENTRY_MODE_PASSWORD:
  case NAME_ENTRY_MODE_GAME_SYNC_ID: return 5;
  case NAME_ENTRY_MODE_AVENUE: return 6;
  case NAME_ENTRY_MODE_SPECIES_WORD: return 7;
  default: return 0;
  }
}

BOOL NameEntry_PointInRect(const s32 *rect, const s32 *point) {
  return (u32)(point[0] - rect[0]) <= (u32)(rect[2] - rect[0]) && (u32)(point[1] - rect[1]) <= (u32)(rect[3] - rect[1]);
}

static void NameEntry_LoadBgGraphics(void) {
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(GFX_ARC, kHeap);
  if (arc) {
    QJL_G2DIOLoadArcVCLRDefault(arc, 0, G2DIO_PLTT_MAIN_BG, 0, 0, kHeap);
    QJL_G2DIOLoadArcVCLRDefault(arc, 1, G2DIO_PLTT_SUB_BG, 0, 0, kHeap);
    for (u32 layer : {0u, 2u}) QJL_BGSysLoadArcVCGRStatic(arc, 3, layer, 0, 0, FALSE, kHeap);
    QJL_G2DIOLoadVSCRSync(arc, 4, 2, 0, 0, 0, FALSE, kHeap);
    QJL_BGSysLoadArcVCGRStatic(arc, 11, 5, 0, 0, FALSE, kHeap);
    QJL_G2DIOLoadVSCRSync(arc, 12, 5, 0, 0, 0, FALSE, kHeap);
    QJL_ArcToolFree(arc);
  }
  QJL_G2DIOLoadVCLR(FONT_ARC, FONT_PALETTE_FILE, G2DIO_PLTT_SUB_BG, 0, 15 * 32, 32, kHeap);
  QJL_BGSysFillChar(MSG_LAYER, 0, 1, 0);
  LoadSysMsgBox(MSG_LAYER, FRAME_CHAR, FRAME_PALETTE, 0, kHeap);
}

// Gives back the clear character reserved at the head of the window layer.
static void NameEntry_FreeBgGraphics(void) { QJL_BGSysFreeFilledChar(MSG_LAYER, 1, 0); }

int NameEntry_ProcInit_game(QJL_Proc *proc, int *, void *param, void *) {
  NameEntryParam *p = (NameEntryParam *)param;
  QJL_OvlLoad(NAME_ENTRY_SUB_OVERLAY);
  u32 type = 0;
  if (const s32 slot = KeyboardSlot(p); slot >= 0) type = TrainerGameInfo_GetKeyboardType(GameInfo(p), (u32)slot);
  if (type > 3) type = 0;
  QJL_HeapCreateChild(1, NAME_ENTRY_HEAP, NAME_ENTRY_HEAP_SIZE);
  auto *w = (NameEntryWork *)QJL_ProcInitSubsystem(proc, sizeof(NameEntryWork), kHeap);
  std::memset(w, 0, sizeof *w);
  w->param = p;
  w->selectorsShown = p->mode == NAME_ENTRY_MODE_BROADCAST || p->mode == NAME_ENTRY_MODE_BROADCAST2;
  w->font = QJL_FontCreate(FONT_ARC, FONT_FILE, FONT_STREAMED, FALSE, kHeap);
  w->queue = PrintQueue_Create(QUEUE_BYTES, kHeap);
  w->msgData = QJL_MsgSysLoadData(MSG_LOAD_PRELOADED, TEXT_ARC, MSG_FILE, kHeap);
  w->words = QJL_WordSetSystemCreateDefault(kHeap);
  w->graphic = NameInputGraphic_Create(0, kHeap);
  if (ClActUnit *unit = NameInputGraphic_GetClActUnit(w->graphic)) w->bmpOam = BmpOam_Init(kHeap, unit);
  NameEntry_LoadBgGraphics();
  NameEntryObjs_Init(w);
  NameEntryIcon_Init(w, NameEntry_GetIconType(p->mode, p->number), p->number, p->formAndGender);
  w->keyboards = NameInputData_LoadKeyboards(kHeap);
  w->initialName = (u16 *)QJL_HeapAlloc(kHeap, NAME_ENTRY_NAME_CHARS * 2, TRUE);
  w->initialName[0] = Eom();
  const u32 maximum = p->maxLength <= NAME_BOX_MAX ? p->maxLength : (u32)NAME_BOX_MAX;
  if (p->name) {
    const u32 n = QJL_StrBufGetCharCount(p->name);
    if (n <= maximum && n < NAME_ENTRY_NAME_CHARS) {
      std::memcpy(w->initialName, p->name->chars, n * 2);
      w->initialName[n] = Eom();
      // A name no keyboard can type is dropped.
      if (n && !NameInputData_IsNameValid(w->initialName, kHeap)) w->initialName[0] = Eom();
    }
  }
  NameEntryTask_Init(&w->task, w, NameEntryTask_WaitDraw);
  NameBox_Init(&w->box, w->initialName, (u16)maximum, w->font, w->queue, NameEntryObjs_Get(w), kHeap);
  Keyboard_Init(&w->keyboard, type, w->font, w->queue, w->keyboards, NameEntryObjs_Get(w), kHeap);
  if (p->mode == NAME_ENTRY_MODE_GAME_SYNC_ID) Keyboard_SetLocked(&w->keyboard, TRUE);
  NameEntryMessage_Init(w);
  w->talk.tasks = QJL_TCBExMgrCreate(kHeap, kHeap, TALK_TASKS, 32);
  w->lists = ProfWord_LoadLists(kHeap);
  if (w->selectorsShown) NameEntryObjs_ShowSelectors(w);
  PrintPrompt(w);
  if (QJL_NetIsInitialized()) QJL_NetSetIconScreen(1, kHeap);
  if (p->saveIntr) SaveControlIntr_Resume(p->saveIntr);
  return 1;
}

int NameEntry_ProcMain_game(QJL_Proc *, int *, void *, void *work) {
  auto *w = (NameEntryWork *)work;
  // No work record: nothing was set up, so there is nothing to run.
  if (!w) return 1;
  NameEntryTask_Run(&w->task);
  NameInputGraphic_Main(w->graphic);
  PrintQueue_Main(w->queue);
  NameEntryIcon_UpdateLabel(w);
  return NameEntryTask_IsDone(&w->task) ? 1 : 0;
}

int NameEntry_ProcExit_game(QJL_Proc *proc, int *, void *, void *work) {
  auto *w = (NameEntryWork *)work;
  if (!w) return 1;
  ProfWord_FreeLists(w->lists);
  if (w->talk.printer) PrintStream_Delete(w->talk.printer);
  if (w->talk.tasks) QJL_TCBExMgrFreeTasks(w->talk.tasks), QJL_TCBExMgrFree(w->talk.tasks);
  NameEntryMessage_Free(w);
  Keyboard_Free(&w->keyboard);
  QJL_HeapFree(w->initialName);
  NameInputData_FreeKeyboards(w->keyboards);
  NameBox_Free(&w->box);
  NameEntryTask_Clear(&w->task);
  NameEntryIcon_Free(&w->icon);
  NameEntryObjs_Free(w);
  NameEntry_FreeBgGraphics();
  if (w->bmpOam) BmpOam_Exit(w->bmpOam);
  NameInputGraphic_Delete(w->graphic);
  QJL_WordSetSystemFree(w->words);
  if (w->msgData) QJL_MsgDataFree(w->msgData);
  PrintQueue_Free(w->queue);
  QJL_FontFree(w->font);
  QJL_ProcReleaseSubsystem(proc);
  QJL_HeapDelete(NAME_ENTRY_HEAP);
  QJL_OvlUnload(NAME_ENTRY_SUB_OVERLAY);
  return 1;
}

// ---------------------------------------------------------------- the pilot's hook

void PortNameEntry_TypePassword(NameEntryWork *w) {
  u32 number = 0;
  if (sPortMapGsys)
    if (GameData *gd = GSYS_GetGameData(sPortMapGsys))
      if (EventWork *ew = GameData_GetEventWork(gd))
        if (u16 *v = EventWork_GetWkPtr(ew, PASSWORD_WORK)) number = *v;
  u32 letters = 0;
  if (QJL_MsgData *d = QJL_MsgSysLoadData(MSG_LOAD_STREAMED, TEXT_ARC, PASSWORD_FILE, kHeap)) {
    QJL_StrBuf *s = QJL_StrBufCreate(64, kHeap);
    QJL_MsgDataLoadStrbuf(d, number, s);
    letters = QJL_StrBufGetCharCount(s);
    for (u32 i = 0; i < letters && NameBox_AddChar(&w->box, s->chars[i]); i++) {}
    QJL_StrBufFree(s);
    QJL_MsgDataFree(d);
  }
  std::fprintf(stderr, "pilot: Pk:pw typed message %u, %u letters\n", number, letters);
}

int NameEntry_ProcInit(QJL_Proc *proc, int *seq, void *param, void *work) {
  const int r = NameEntry_ProcInit_game(proc, seq, param, work);
  gZuraRizorNameIn = 1;
  sPortPasswordTyped = 0;
  return r;
}

int NameEntry_ProcMain(QJL_Proc *proc, int *seq, void *param, void *work) {
  const NameEntryParam *p = (const NameEntryParam *)param;
  if (gZuraRizorNamePassword && !sPortPasswordTyped && p && p->mode == NAME_ENTRY_MODE_PASSWORD && work) {
    sPortPasswordTyped = 1;
    PortNameEntry_TypePassword((NameEntryWork *)work);
  }
  return NameEntry_ProcMain_game(proc, seq, param, work);
}

int NameEntry_ProcExit(QJL_Proc *proc, int *seq, void *param, void *work) {
  const NameEntryParam *p = (const NameEntryParam *)param;
  if (gZuraRizorNamePassword && p && p->mode == NAME_ENTRY_MODE_PASSWORD)
    std::fprintf(stderr, "pilot: Pk:pw result cancelled %d, %u letters\n", p->cancelled,
                 p->name ? QJL_StrBufGetCharCount(p->name) : 0u);
  const int r = NameEntry_ProcExit_game(proc, seq, param, work);
  gZuraRizorNameIn = 0;
  return r;
}

QZ_MACHDATA PROC_FUNCTIONS NAME_ENTRY_PROC_FUNCTIONS = {NameEntry_ProcInit, NameEntry_ProcMain, NameEntry_ProcExit};
QZ_MACHDATA PROC_FUNCTIONS NAME_ENTRY_PROC_FUNCTIONS_game = {NameEntry_ProcInit_game, NameEntry_ProcMain_game,
                                                             NameEntry_ProcExit_game};

} // namespace QZ_NS
