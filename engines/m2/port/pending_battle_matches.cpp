// Least forms of the services of the battle matches and the videos that the
// built units call, one per operation. Each does nothing, or the least its
// callers rely on, until its own subsystem is built (its definition there then
// replaces the entry here).

#include <cstdio>

#include "gx/gx_vram.h"
#include "host/frame_hooks.h"
#include "os/os_irq.h"
#include "base/machine_mem.h"

#include "m2/main.h"
#include "m2/heap.h"
#include "m2/key.h"
#include "m2/g3d_sys.h"
#include "m2/season_banner.h"
#include "m2/field_events.h"
#include "m2/field_fest_mission.h"
#include "m2/field_save.h"
#include "m2/game_data.h"
#include "m2/proc.h"
#include "m2/save_data.h"
#include "m2/field_async_proc.h"
#include "m2/services.h"
#include "m2/script_helpers.h"
#include "m2/field_trade.h"
#include "m2/field_ui_events.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"
#include "m2/app_params.h"
#include "m2/br_main.h"
#include "m2/battle_box.h"
#include "m2/regulation.h"
#include "m2/field_regulation.h"
#include "m2/field_daycare.h"
#include "m2/scrcmd_voskel_misc.h"
#include "m2/scrcmd_gift.h"
#include "m2/calendar.h"
#include "m2/ev_time.h"
#include "m2/battle_proc.h"
#include "m2/event_irc.h"
#include "m2/btl_setup.h"
#include "m2/bsubway_comm.h"
#include "m2/quirrow.h"
#include "m2/gift_save.h"
#include "m2/traded_save.h"
#include "m2/halox_save.h"
#include "m2/game_sync_settings.h"
#include "m2/qdz_profile.h"
#include "m2/zuridovu.h"
#include "m2/resort_sys.h"
#include "m2/zuridovu_save.h"
#include "m2/field_proc_link.h"
#include "m2/scrcmd_proc.h"
#include "m2/encount.h"
#include "m2/event_battle.h"
#include "m2/field_battle_setup.h"
#include "m2/zone_change.h"
#include "m2/event_wifi.h"
#include "m2/field_g3d_mapper.h"
#include "m2/fieldmap.h"
#include "m2/game_start.h"
#include "m2/field_seamless.h"
#include "m2/scrcmd.h"
#include "m2/respawn.h"
#include "m2/field_action.h"
#include "m2/field_move.h"
#include "m2/field_move_event.h"
#include "m2/actor_event.h"
#include "m2/field_actor.h"
#include "m2/field_actor_movecode.h"
#include "m2/field_billboard_actor.h"
#include "m2/field_script.h"
#include "m2/scrcmd_sp_vosk.h"
#include "m2/scrcmd_totusky_forest.h"
#include "m2/ruder_edazu_floor.h"
#include "m2/symbol_map.h"
#include "m2/field_map_control.h"
#include "m2/halox_power_event.h"
#include "m2/field_rail.h"
#include "m2/event_bsubway.h"
#include "m2/totusky_forest.h"
#include "m2/subscreen_events.h"
#include "m2/musical_event.h"
#include "m2/scrcmd_musical.h"
#include "m2/field_scene_area.h"
#include "m2/field_event_check.h"
#include "m2/field_transition.h"
#include "m2/zaln.h"
#include "m2/trainer_card_sys.h"
#include "m2/event_triar_record.h"
#include "m2/resort_field.h"
#include "m2/fldeff_leaves.h"
#include "m2/arc.h"
#include "m2/name_input_data.h"
#include "m2/name_input_graphic.h"
#include "m2/bg_sys.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/tcb.h"
#include "m2/main.h"
#include "m2/strbuf.h"
#include "pending_procs.h"

namespace QZ_NS {

// ---------------------------------------------------------------- game system's neighbours

// Stands in for the new-game radar flags: left as the blank save has them.
void InitSomnarRadarFlagSave(GameData *, u32) {}
// Stands in for the new-game bag: left as it is.
void InitItemBag(GameData *, u32) {}

// ---------------------------------------------------------------- records' neighbours

// Stands in for BrCore.
QZ_MACHDATA PROC_FUNCTIONS BR_CORE_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// ---------------------------------------------------------------- the linked battle's neighbours

QZ_MACHDATA PROC_FUNCTIONS BtlRecSelProcFunctions = {StepEnds, StepEnds, StepEnds};

// Stands in for keeping the finished battle in the recorder: nothing kept.
void BattleRecTool_StoreSetup(BtlSetup *) {}

// ---------------------------------------------------------------- the online events' neighbours

// Stand in for the online battle match, the trade station and the tournament
// download: each ends at once.
QZ_MACHDATA PROC_FUNCTIONS WIFIBATTLEMATCH_PROC_FUNCTIONS = {StepEnds, StepEnds, StepEnds};

// Stands in for rebuilding a recorded creature: an empty record.
void BattleRecTool_LoadVsk(const void *, PartyVsk *out) { VoskParty_ClearVsk(out); }

// ---------------------------------------------------------------- the script machine and the ship

// Stands in for filling a setup from the loaded recording: it stays as made.
void BattleRecTool_LoadSetup(BtlSetup *, u32, HeapID) {}

// ---------------------------------------------------------------- the name entry's input data

// The tables' counts held to the rows their members carry, so that nothing
// reads past a short member.
static void *LoadCounted(u32 member, u32 rowBytes, HeapID heap) {
  u32 length = 0;
  u16 *block = (u16 *)QJL_ArcSysReadHeapNewLZGetLen(NAME_INPUT_ARC, member, FALSE, heap, &length);
  if (length < 2) {
    QJL_HeapFree(block);
    block = (u16 *)QJL_HeapAlloc(heap, 2, TRUE);
    length = 2;
  }
  const u32 rows = (length - 2) / rowBytes;
  if (block[0] > rows) {
    std::fprintf(stderr, "qzport: name input member %u claims %u rows but holds %u\n", member, block[0], rows);
    block[0] = (u16)rows;
  }
  return block;
}

static const u16 *WordForm(const NameInputWordTable *table, u16 row, u32 form) {
  if (!table || row >= table->count) return nullptr;
  return (const u16 *)table + 1 + (u32)row * NAME_INPUT_FORMS * NAME_INPUT_FORM_CHARS + form * NAME_INPUT_FORM_CHARS;
}

// Stands in for loading word table k: member 5 + k, its count bounded.
NameInputWordTable *NameInputData_LoadWordTable(u32 k, HeapID heap) {
  return (NameInputWordTable *)LoadCounted(NAME_INPUT_WORD_TABLE_FIRST + k, NAME_INPUT_FORMS * NAME_INPUT_FORM_CHARS * 2,
                                           heap);
}

// Stands in for freeing a word table.
void NameInputData_FreeWordTable(NameInputWordTable *table) {
  if (table) QJL_HeapFree(table);
}

// Stands in for the row lookup: the first row whose form 0 is the text.
u16 NameInputWordTable_Find(const NameInputWordTable *table, const u16 *text) {
  u32 n = 0;
  while (n < NAME_INPUT_FORM_CHARS && text[n] != QJL_StrBufGetTerminator()) n++;
  if (n == 0 || !table) return NAME_INPUT_NONE;
  for (u16 row = 0; row < table->count; row++) {
    const u16 *f = WordForm(table, row, 0);
    u32 i = 0;
    while (i < n && f[i] == text[i]) i++;
    if (i < n) continue;
    while (i < NAME_INPUT_FORM_CHARS && f[i] == NAME_INPUT_EMPTY) i++;
    if (i == NAME_INPUT_FORM_CHARS) return row;
  }
  return NAME_INPUT_NONE;
}

// The form's leading non-empty characters, terminated; false when none.
static BOOL CopyForm(const NameInputWordTable *table, u16 row, u32 form, u16 *out, u32 room, u32 *outLength) {
  const u16 *f = WordForm(table, row, form);
  u32 n = 0;
  while (f && n < NAME_INPUT_FORM_CHARS && n + 1 < room && f[n] != NAME_INPUT_EMPTY) {
    out[n] = f[n];
    n++;
  }
  if (room) out[n] = QJL_StrBufGetTerminator();
  if (outLength) *outLength = n;
  return n != 0;
}

// Stand in for copying a row's forms.
void NameInputWordTable_GetForm0(const NameInputWordTable *table, u16 row, u16 *out, u32 room, u32 *outLength) {
  CopyForm(table, row, 0, out, room, outLength);
}
BOOL NameInputWordTable_GetForm1(const NameInputWordTable *table, u16 row, u16 *out, u32 room, u32 *outLength) {
  return CopyForm(table, row, 1, out, room, outLength);
}
BOOL NameInputWordTable_GetForm2(const NameInputWordTable *table, u16 row, u16 *out, u32 room, u32 *outLength) {
  return CopyForm(table, row, 2, out, room, outLength);
}
BOOL NameInputWordTable_GetForm3(const NameInputWordTable *table, u16 row, u16 *out, u32 room, u32 *outLength) {
  return CopyForm(table, row, 3, out, room, outLength);
}

// Stands in for loading the conversion table: member 8, its count bounded.
NameInputConvTable *NameInputData_LoadConvTable(HeapID heap) {
  return (NameInputConvTable *)LoadCounted(NAME_INPUT_CONV_TABLE_MEMBER, NAME_INPUT_FORM_CHARS * 2, heap);
}

// Stands in for freeing the conversion table.
void NameInputData_FreeConvTable(NameInputConvTable *table) {
  if (table) QJL_HeapFree(table);
}

// Stands in for the cycle: the next non-empty place of the character's
// first group, round to the start.
BOOL NameInputConvTable_GetNext(const NameInputConvTable *table, u16 c, u16 *out) {
  if (!table || c == NAME_INPUT_EMPTY) return FALSE;
  const u16 *groups = (const u16 *)table + 1;
  for (u32 g = 0; g < table->count; g++) {
    const u16 *p = groups + g * NAME_INPUT_FORM_CHARS;
    for (u32 i = 0; i < NAME_INPUT_FORM_CHARS; i++) {
      if (p[i] != c) continue;
      for (u32 step = 1; step <= NAME_INPUT_FORM_CHARS; step++) {
        const u16 next = p[(i + step) % NAME_INPUT_FORM_CHARS];
        if (next != NAME_INPUT_EMPTY) {
          *out = next;
          return TRUE;
        }
      }
    }
  }
  return FALSE;
}


// Stands in for loading the five keyboards: members 0 to 4; a table whose
// width x height passes its member is kept empty.
NameInputKeyboards *NameInputData_LoadKeyboards(HeapID heap) {
  auto *k = (NameInputKeyboards *)QJL_HeapAlloc(heap, sizeof(NameInputKeyboards), TRUE);
  for (u32 i = 0; i < NAME_INPUT_KEYBOARDS; i++) {
    u32 length = 0;
    auto *t = (NameInputKeyboard *)QJL_ArcSysReadHeapNewLZGetLen(NAME_INPUT_ARC, i, TRUE, heap, &length);
    if (!t || length < sizeof(NameInputKeyboard)) {
      if (t) QJL_HeapFree(t);
      t = (NameInputKeyboard *)QJL_HeapAlloc(heap, sizeof(NameInputKeyboard), TRUE);
    } else if (4 + 2u * t->width * t->height > length) {
      std::fprintf(stderr, "qzport: keyboard %u claims %u x %u characters in %u bytes; it is left empty\n", i,
                   t->width, t->height, length);
      t->width = t->height = 0;
    }
    k->tables[i] = t;
  }
  return k;
}

// Stands in for freeing the keyboards.
void NameInputData_FreeKeyboards(NameInputKeyboards *keyboards) {
  if (!keyboards) return;
  for (NameInputKeyboard *t : keyboards->tables)
    if (t) QJL_HeapFree(t);
  QJL_HeapFree(keyboards);
}

// Stands in for picking a keyboard; none past the fifth.
const NameInputKeyboard *NameInputData_GetKeyboard(const NameInputKeyboards *keyboards, u32 index) {
  return keyboards && index < NAME_INPUT_KEYBOARDS ? keyboards->tables[index] : nullptr;
}
u16 NameInputKeyboard_GetWidth(const NameInputKeyboard *table) { return table ? table->width : 0; }
u16 NameInputKeyboard_GetHeight(const NameInputKeyboard *table) { return table ? table->height : 0; }
// Stands in for a keyboard's character: row by row after the size.
u16 NameInputKeyboard_GetChar(const NameInputKeyboard *table, u32 column, u32 row) {
  if (!table || column >= table->width || row >= table->height) return NAME_INPUT_EMPTY;
  return ((const u16 *)(table + 1))[row * table->width + column];
}

static BOOL OnKeyboard(const NameInputKeyboards *k, u16 c) {
  for (u32 i = 0; i < 4; i++) {
    const NameInputKeyboard *t = k->tables[i];
    for (u32 n = 0; n < (u32)t->width * t->height; n++)
      if (((const u16 *)(t + 1))[n] == c) return TRUE;
  }
  return FALSE;
}
static BOOL InGroups(const NameInputConvTable *conv, u16 c) {
  const u16 *g = (const u16 *)conv + 1;
  for (u32 i = 0; i < (u32)conv->count * NAME_INPUT_FORM_CHARS; i++)
    if (g[i] == c) return TRUE;
  return FALSE;
}

// Stands in for the name check against the keyboards and the groups.
BOOL NameInputData_IsNameValid(const u16 *chars, HeapID heap) {
  const HeapID top = (HeapID)(heap | 0x8000);
  NameInputKeyboards *k = NameInputData_LoadKeyboards(top);
  NameInputConvTable *conv = NameInputData_LoadConvTable(top);
  BOOL ok = TRUE;
  for (u32 i = 0; ok && chars[i] != QJL_StrBufGetTerminator(); i++) ok = OnKeyboard(k, chars[i]) || InGroups(conv, chars[i]);
  NameInputData_FreeConvTable(conv);
  NameInputData_FreeKeyboards(k);
  return ok;
}

// ---------------------------------------------------------------- the name entry's graphics frame

namespace {
struct NameInputGraphicWork {
  ClActUnit *unit;
  QJL_TCB *vblank;
};
void NameInputGraphic_VBlank(QJL_TCB *, void *) {
  QJL_BGSysUpdate();
  ClActSys_VBlank();
}
}  // namespace

// Stands in for the frame: banks A and C for the backgrounds, B and D for
// sprites, eight 256 x 256 text layers, a 128-sprite unit and the V-blank
// transfer.
NameInputGraphic *NameInputGraphic_Create(u32, HeapID heap) {
  auto *w = (NameInputGraphicWork *)QJL_HeapAlloc(heap, sizeof(NameInputGraphicWork), TRUE);
  QJL_BGSysVRAMBanks banks = {GX_VRAM_A, 0, GX_VRAM_C, 0, GX_VRAM_B, 0, GX_VRAM_D, 0, 0, 0, 0x10, 0x10};
  QJL_BGSysSetVRAMBanks(&banks);
  QJL_BGSysCreate(heap);
  for (u32 layer = 0; layer < 8; layer++) {
    QJL_BGSysHeader h{};
    h.screenBufferSize = 0x800;
    h.screenSize = 1;
    h.screenBase = (u8)(31 - layer % 4);
    h.charBase = (u8)(layer % 4 < 3 ? layer % 4 : 4);
    h.charAreaSize = 0x4000;
    h.priority = (u8)(layer % 4);
    QJL_BGSysCreateBG(layer, &h, BG_MODE_TEXT);
    QJL_BGSysClearScr(layer);
    QJL_BGSysSetBGEnabled(layer, TRUE);
  }
  BmpWin_InitAllocator(heap);
  ClActSysSetup setup = {0, 0, 0, 192, 0, 128, 0, 128, 32, 32, 32, 32, 0, 0, 0};
  ClActSys_Create(&setup, &banks, heap);
  w->unit = ClActUnit_Create(128, 0, heap);
  ClActUnit_UseSystemRenderer(w->unit);
  QJL_BGSysSetBGEnabledA(PLANE_OBJ, TRUE);
  QJL_BGSysSetBGEnabledB(PLANE_OBJ, TRUE);
  w->vblank = QJL_VBlankTCBAdd(NameInputGraphic_VBlank, w, 0);
  return (NameInputGraphic *)w;
}
void NameInputGraphic_Main(NameInputGraphic *) { ClActSys_Draw(); }
void NameInputGraphic_Delete(NameInputGraphic *graphic) {
  auto *w = (NameInputGraphicWork *)graphic;
  if (!w) return;
  if (w->vblank) QJL_TCBRemove(w->vblank);
  ClActUnit_Delete(w->unit);
  ClActSys_Delete();
  BmpWin_FreeAllocator();
  for (u32 layer = 0; layer < 8; layer++) QJL_BGSysReleaseBG(layer);
  QJL_BGSysFree();
  QJL_HeapFree(w);
}
ClActUnit *NameInputGraphic_GetClActUnit(NameInputGraphic *graphic) {
  return graphic ? ((NameInputGraphicWork *)graphic)->unit : nullptr;
}

} // namespace QZ_NS
