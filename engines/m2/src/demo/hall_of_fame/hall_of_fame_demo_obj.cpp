// The hall-of-fame demo's 2D objects: the creature's two views, the plates
// and the text riding on them, the flash, the trainer on both screens, the
// record plates and the confetti, with the resources each part loads.
#include "m2/hall_of_fame_demo.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/arc.h"
#include "m2/event_game_clear.h"
#include "m2/g2d_io.h"
#include "m2/g3d_dual.h"
#include "m2/main.h"
#include "m2/play_time.h"
#include "m2/player_info.h"
#include "m2/text_rnd.h"
#include "m2/voskgra.h"

namespace QZ_NS {

// Runs the sprites and sprite text of a two-part demo on one shared work structure.
// HallOfFameDemoObj_Init creates the actor system and marks the resource slots unloaded with -1; a
// part's own init then fills those slots, and Add turns a record into an actor once its three
// slots are loaded. Text takes another path: a message is expanded into one shared string, drawn
// into a bitmap and uploaded to a bitmap actor. A part's own exit has to run before
// HallOfFameDemoObj_Exit, because actors and resources must go before the unit and system they
// live in.
#define HOF_OBJ_RECORD "s16*2,u16,u8*2,u32*3,u16*2"
#define HOF_OBJ_TABLE(Name) \
  QZ_MACHDATA static HallOfFameDemoObjRecord Name = {}; \
  QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_obj_" #Name, Name, HOF_OBJ_RECORD)
HOF_OBJ_TABLE(sHallOfFameDemoObjVoskFront)
HOF_OBJ_TABLE(sHallOfFameDemoObjVoskBack)
HOF_OBJ_TABLE(sHallOfFameDemoObjPlateTitle)
HOF_OBJ_TABLE(sHallOfFameDemoObjPlateName)
HOF_OBJ_TABLE(sHallOfFameDemoObjFlash)
HOF_OBJ_TABLE(sHallOfFameDemoObjPlateUpper)
HOF_OBJ_TABLE(sHallOfFameDemoObjPlateLower)
HOF_OBJ_TABLE(sHallOfFameDemoObjTrainerMain)
HOF_OBJ_TABLE(sHallOfFameDemoObjTrainerSub)
HOF_OBJ_TABLE(sHallOfFameDemoObjConfettiMain)
HOF_OBJ_TABLE(sHallOfFameDemoObjConfettiSub)
#undef HOF_OBJ_TABLE
#undef HOF_OBJ_RECORD
// The cell-actor system of each part, the second part's two surfaces and
// the plates' palette by creature type.
QZ_MACHDATA static ClActSysSetup sHallOfFameDemoObjClActSetups[2] = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_obj_sHallOfFameDemoObjClActSetups", sHallOfFameDemoObjClActSetups,
         "s16*4,u8*4,u32,u16*6")
QZ_MACHDATA static ClActSurfaceSetup sHallOfFameDemoObjSurfaces[2] = {};
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_obj_sHallOfFameDemoObjSurfaces", sHallOfFameDemoObjSurfaces,
         "s16*4,u32*2")
QZ_MACHDATA static u32 sHallOfFameDemoTypePalettes[HOF_DEMO_TYPES] = {};
// Each entry is a file index in ARCHIVE, which HallOfFameDemoObj_LoadTypePalette looks up by the
// creature's type.
QZ_ASSET(QZ_GAME_CODE, "hall_of_fame_demo_obj_sHallOfFameDemoTypePalette", sHallOfFameDemoTypePalettes, "u32")

namespace {
enum : u32 {
  ARCHIVE = 213,
  FONT_ARCHIVE = 23,
  TEXT_PALETTE = 5,
  OBJ_CHARS = 24,
  OBJ_PALETTE = 3,
  OBJ_CELLS = 26,
  OBJ_ANIMS = 32,
  OBJ2_CHARS = 25,
  OBJ2_CELLS = 27,
  OBJ2_ANIMS = 33,
  // These two also serve as the direction given to the creature loaders and as the object slots
  // that AddVosk deletes, so the three numberings have to stay in step.
  RES_FRONT = 0,
  RES_BACK = 1,
  RES_OBJ = 2,
  PLTT_TEXT = 3,
  // The text palette takes palette slot 3, so from here on palettes sit one slot after their
  // characters and cells: 3, 4 and 5 for those, 4, 5 and 6 for palettes. Object records must name
  // the slots accordingly.
  RES_TRAINER_MAIN = 3,
  RES_TRAINER_SUB = 4,
  RES_OBJ2 = 5,
  PLTT_TRAINER_MAIN = 4,
  PLTT_TRAINER_SUB = 5,
  PLTT_OBJ2 = 6,
  SPRITE_LAYER = 16,
  CELL_KIND = 2,
  CELL_KIND_SUB = 0,
  PARAM_LEVEL = 158,
  MSG_TITLE = 0,
  MSG_NICKNAME = 1,
  MSG_LEVEL_LABEL = 2,
  MSG_LEVEL = 3,
  MSG_RECORD = 4,
  MSG_PLAYER = 5,
  MSG_TRAINER_ID = 6,
  MSG_PLAY_TIME = 7,
  CONFETTI_SLOTS = HOF_OBJ_CONFETTI_END - HOF_OBJ_CONFETTI,
};
enum : u16 { TEXT_COLOUR = 0x3C40 };
const HeapID kHeap = (HeapID)HOF_DEMO_HEAP;
// Passed for archive handles and files that are freed before the function returns; the loaded
// resources and actors take kHeap.
const HeapID kTail = (HeapID)((u32)HOF_DEMO_HEAP | (u32)HEAPID_TAIL);

ClActor *Object(HallOfFameDemoWork *w, u32 slot) { return slot < HOF_DEMO_OBJECTS ? w->objects[slot] : nullptr; }

// An index outside the table gives -1, the same value as an unloaded slot, so Add needs one test
// for both.
s32 Slot(const s32 *table, u32 count, u32 i) { return i < count ? table[i] : -1; }

// Writing -1 back makes a second call on the same slot do nothing, so AddVosk and FreeResources
// may both free it.
void FreeChars(HallOfFameDemoWork *w, u32 i) {
  if (w->chars[i] >= 0) ClActSys_FreeChars((u32)w->chars[i]);
  w->chars[i] = -1;
}
void FreePalette(HallOfFameDemoWork *w, u32 i) {
  if (w->pltts[i] >= 0) ClActSys_FreePltt((u32)w->pltts[i]);
  w->pltts[i] = -1;
}
void FreeCellAnims(HallOfFameDemoWork *w, u32 i) {
  if (w->cells[i] >= 0) ClActSys_FreeCellAnims((u32)w->cells[i]);
  w->cells[i] = -1;
}

// A record's three slots pick the resources; a slot not loaded makes no actor.
ClActor *Add(HallOfFameDemoWork *w, const HallOfFameDemoObjRecord &r) {
  const s32 c = Slot(w->chars, HOF_DEMO_CHARS, r.charSlot), p = Slot(w->pltts, HOF_DEMO_PLTTS, r.plttSlot),
            e = Slot(w->cells, HOF_DEMO_CELLS, r.cellSlot);
  // The check must come before the casts below: -1 as a u16 would become 65535 and pass for a real
  // resource index.
  if (!w->unit || c < 0 || p < 0 || e < 0) return nullptr;
  return ClActor_Create(w->unit, (u16)c, (u16)p, (u16)e, &r.head, r.surface, kHeap);
}

void Delete(HallOfFameDemoWork *w, u32 slot) {
  if (slot >= HOF_DEMO_OBJECTS) return;
  if (w->objects[slot]) ClActor_Delete(w->objects[slot]);
  w->objects[slot] = nullptr;
}

void DeleteAll(HallOfFameDemoWork *w) {
  for (u32 i = 0; i < HOF_DEMO_OBJECTS; i++) Delete(w, i);
}

void FreeResources(HallOfFameDemoWork *w) {
  for (u32 i = 0; i < HOF_DEMO_CHARS; i++) FreeChars(w, i);
  for (u32 i = 0; i < HOF_DEMO_PLTTS; i++) FreePalette(w, i);
  for (u32 i = 0; i < HOF_DEMO_CELLS; i++) FreeCellAnims(w, i);
}

// Loads the main-screen set that both parts share. If an archive cannot be opened its slots stay
// at -1, so Add and CreateFontOam make no actors from them and the demo goes on without those
// sprites.
void LoadResources(HallOfFameDemoWork *w) {
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARCHIVE, kTail)) {
    w->chars[RES_OBJ] = ClActSys_LoadChars(arc, OBJ_CHARS, FALSE, CLACT_VRAM_MAIN, kHeap);
    w->pltts[RES_OBJ] = ClActSys_LoadPltt(arc, OBJ_PALETTE, CLACT_VRAM_MAIN, 0, kHeap);
    w->cells[RES_OBJ] = ClActSys_LoadCellAnims(arc, OBJ_CELLS, OBJ_ANIMS, kHeap);
    QJL_ArcToolFree(arc);
  } else {
    std::fprintf(stderr, "qzport: the hall-of-fame demo's archive %u is missing\n", (unsigned)ARCHIVE);
  }
  if (QJL_ArcTool *font = QJL_ArcSysCreateFileHandle(FONT_ARCHIVE, kTail)) {
    // Main-screen palettes share one memory and must not overlap: objects load at offset 0, the
    // creature's front at 96 and back at 128, this text palette at 160 and the trainer at 192.
    w->pltts[PLTT_TEXT] = ClActSys_LoadPlttEx(font, TEXT_PALETTE, CLACT_VRAM_MAIN, 160, kHeap);
    QJL_ArcToolFree(font);
  }
}

// Message `id` with the word set's values, into the demo's string.
QJL_StrBuf *Expand(HallOfFameDemoWork *w, u32 id) {
  // The result is the demo's single string, not a new one. The next Expand overwrites it, so a
  // caller has to draw or measure it first and must not free it.
  if (!w->msg || !w->string) return nullptr;
  QJL_StrBuf *raw = QJL_MsgDataLoadStrbufNew(w->msg, id);
  if (!raw) return nullptr;
  QJL_WordSetFormatStrbuf(w->words, w->string, raw);
  QJL_StrBufFree(raw);
  return w->string;
}

u32 Width(HallOfFameDemoWork *w, const QJL_StrBuf *s) { return s && w->font ? QJL_FontGetBlockWidth(s, w->font, 0) : 0; }

// Changes the bitmap alone; nothing new reaches the screen until Upload is called for the same
// index.
void Draw(HallOfFameDemoWork *w, u32 oam, const QJL_StrBuf *s, s32 x) {
  if (oam < HOF_DEMO_FONT_OAMS && w->fontBitmap[oam] && s && w->font)
    QJL_TextRendererDrawToBitmapEx(w->fontBitmap[oam], x, 0, s, w->font, TEXT_COLOUR);
}

void Upload(HallOfFameDemoWork *w, u32 oam) {
  if (oam < HOF_DEMO_FONT_OAMS && w->fontOam[oam]) BmpOam_ActorBmpTrans(w->fontOam[oam]);
}

void Clear(HallOfFameDemoWork *w, u32 oam) {
  if (oam < HOF_DEMO_FONT_OAMS && w->fontBitmap[oam]) QJL_BitmapFill(w->fontBitmap[oam], 0);
}

void CreateFontOam(HallOfFameDemoWork *w, u32 oam, u32 widthTiles, s16 x, s16 y) {
  w->fontBitmap[oam] = QJL_BitmapCreate(widthTiles, 2, 32, kHeap);
  // When the actor cannot be made the bitmap is still kept, which is why DeleteFontOam tests and
  // frees the two separately.
  if (!w->bmpOam || !w->fontBitmap[oam] || w->pltts[PLTT_TEXT] < 0) return;
  QJL_BitmapFill(w->fontBitmap[oam], 0);
  BmpOamActorDesc d{};
  d.bitmap = w->fontBitmap[oam];
  d.x = x;
  d.y = y;
  d.paletteRes = (u32)w->pltts[PLTT_TEXT];
  d.paletteOffset = 0;
  d.softPriority = 4;
  d.bgPriority = 0;
  d.surface = 0xFFFF;
  d.screen = 0;
  w->fontOam[oam] = BmpOam_ActorAdd(w->bmpOam, &d);
}

// The actor was given a pointer to the bitmap, so it is deleted before the bitmap is freed.
void DeleteFontOam(HallOfFameDemoWork *w, u32 oam) {
  if (w->fontOam[oam]) BmpOam_ActorDel(w->fontOam[oam]);
  if (w->fontBitmap[oam]) QJL_BitmapFree(w->fontBitmap[oam]);
  w->fontOam[oam] = nullptr;
  w->fontBitmap[oam] = nullptr;
}

void DeleteFontOamAll(HallOfFameDemoWork *w) {
  for (u32 i = 0; i < HOF_DEMO_FONT_OAMS; i++) DeleteFontOam(w, i);
}

void Animate(HallOfFameDemoWork *w) {
  for (ClActor *a : w->objects)
    if (a && ClActor_IsAutoAnim(a) != 1) ClActor_SetAnimSpeed(a, 4096);
  ClActSys_Draw();
}

// A member index at or past the count gives null, which callers treat as no creature to show.
PartyVsk *Member(HallOfFameDemoWork *w) { return w->member < w->memberCount ? w->members[w->member] : nullptr; }
} // namespace

// ---------------------------------------------------------------- the system

void HallOfFameDemoObj_Init(HallOfFameDemoWork *w, u32 part) {
  ClActSys_Create(&sHallOfFameDemoObjClActSetups[part == 0 ? 0 : 1], HallOfFameDemoMain_GetVramConfig(part), kHeap);
  w->unit = ClActUnit_Create(HOF_DEMO_ACTORS, 0, kHeap);
  w->bmpOam = w->unit ? BmpOam_Init(kHeap, w->unit) : nullptr;
  // The slots must hold -1 before anything is loaded or freed, because 0 counts as a loaded index
  // in every test here.
  for (s32 &c : w->chars) c = -1;
  for (s32 &p : w->pltts) p = -1;
  for (s32 &e : w->cells) e = -1;
  QJL_BGSysSetBGEnabledA(SPRITE_LAYER, 1);
  QJL_BGSysSetBGEnabledB(SPRITE_LAYER, 1);
}

// Undoes Init in reverse: the bitmap actors' system was built on the unit, and the unit on the
// cell-actor system.
void HallOfFameDemoObj_Exit(HallOfFameDemoWork *w) {
  if (w->bmpOam) BmpOam_Exit(w->bmpOam);
  w->bmpOam = nullptr;
  if (w->unit) ClActUnit_Delete(w->unit);
  w->unit = nullptr;
  ClActSys_Delete();
}

// ---------------------------------------------------------------- per object

void HallOfFameDemoObj_SetPos(HallOfFameDemoWork *w, u32 slot, s16 x, s16 y) {
  if (ClActor *a = Object(w, slot)) ClActor_SetSurfacePos(a, x, y, 0);
}

void HallOfFameDemoObj_GetPos(HallOfFameDemoWork *w, u32 slot, s16 *x, s16 *y) {
  if (ClActor *a = Object(w, slot)) ClActor_GetSurfacePos(a, x, y, 0);
}

void HallOfFameDemoObj_Move(HallOfFameDemoWork *w, u32 slot, s16 dx, s16 dy) {
  ClActor *a = Object(w, slot);
  if (!a) return;
  s16 x = 0, y = 0;
  ClActor_GetSurfacePos(a, &x, &y, 0);
  ClActor_SetSurfacePos(a, (s16)(x + dx), (s16)(y + dy), 0);
}

void HallOfFameDemoObj_SetVisible(HallOfFameDemoWork *w, u32 slot, BOOL shown) {
  if (ClActor *a = Object(w, slot)) ClActor_SetVisible(a, shown);
}

// The time is reset before the sequence is chosen, so asking for the sequence already playing
// starts it over.
void HallOfFameDemoObj_SetAnime(HallOfFameDemoWork *w, u32 slot, u32 sequence) {
  ClActor *a = Object(w, slot);
  if (!a) return;
  ClActor_SetAnimTime(a, 0);
  ClActor_SetSequence(a, (u16)sequence);
  ClActor_SetAutoAnim(a, TRUE);
}

// An empty slot reads as finished, so a caller waiting for the animation to end does not hang on a
// missing actor.
BOOL HallOfFameDemoObj_IsAnimating(HallOfFameDemoWork *w, u32 slot) {
  ClActor *a = Object(w, slot);
  return a ? ClActor_IsAnimActive(a) : FALSE;
}

// ---------------------------------------------------------------- the first part

void HallOfFameDemoObj_LoadTypePalette(HallOfFameDemoWork *w) {
  // The replacement goes into an already loaded palette, so this must follow LoadResources. The
  // slot index does not change, and actors made with it take the new colours. A type out of range
  // uses entry 0.
  if (w->pltts[RES_OBJ] < 0) return;
  const u32 type = w->type < HOF_DEMO_TYPES ? w->type : 0;
  QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARCHIVE, kTail);
  if (!arc) return;
  G2dPaletteData *pd = nullptr;
  if (void *file = QJL_G2DIOReadVCLRArc(arc, sHallOfFameDemoTypePalettes[type], &pd, kTail)) {
    if (pd) ClActSys_ReplacePlttData((u32)w->pltts[RES_OBJ], pd, 1);
    // The palette data comes out of this file, so the file is released only after the replacement.
    QJL_HeapFree(file);
  }
  QJL_ArcToolFree(arc);
}

// Swaps the sprites to the current member. Each old actor is deleted before the resources it uses,
// and with no current member both views stay empty.
void HallOfFameDemoObj_AddVosk(HallOfFameDemoWork *w) {
  for (u32 slot : {(u32)RES_FRONT, (u32)RES_BACK}) {
    Delete(w, slot);
    FreeChars(w, slot);
    FreePalette(w, slot);
    FreeCellAnims(w, slot);
  }
  PartyVsk *c = Member(w);
  if (!c) return;
  QJL_ArcTool *arc = MakeVoskGraArcHandle(kHeap);
  BoxVsk *box = VoskParty_GetBoxVsk(c);
  // The creature's data is opened once around all the loads. The token has to go back to
  // QVL_VskReEncrypt, which is called outside the archive test so that it also runs when the
  // archive is missing.
  const BOOL token = QVL_VskDecrypt(box);
  if (arc) {
    for (u32 direction : {0u, 1u}) {
      w->chars[direction] = VoskGra_LoadClActCharsByBoxData(arc, box, direction, CLACT_VRAM_MAIN, kHeap);
      w->pltts[direction] =
          VoskGra_LoadClActPaletteByBoxData(arc, box, direction, CLACT_VRAM_MAIN, direction == 0 ? 96 : 128, kHeap);
      w->cells[direction] = VoskGra_LoadClActCellAnimsByBoxData(box, CELL_KIND, kHeap);
    }
  }
  QVL_VskReEncrypt(box, token);
  if (arc) QJL_ArcToolFree(arc);
  w->objects[HOF_OBJ_VOSK_FRONT] = Add(w, sHallOfFameDemoObjVoskFront);
  w->objects[HOF_OBJ_VOSK_BACK] = Add(w, sHallOfFameDemoObjVoskBack);
}

// Redraws the name plate's text for the current member. Word slot 0 holds first the nickname and
// then the level, so each message is expanded and drawn before the slot is set again.
void HallOfFameDemoObj_PrintVoskInfo(HallOfFameDemoWork *w) {
  const u32 oam = 1;
  Clear(w, oam);
  PartyVsk *c = Member(w);
  if (c && w->words) loadVoskelNicknameToStrbuf(w->words, 0, c);
  Draw(w, oam, Expand(w, MSG_NICKNAME), 8);
  QJL_StrBuf *label = Expand(w, MSG_LEVEL_LABEL);
  // Measured now because the next Expand overwrites the label. The number is drawn straight after
  // it: a label 20 wide puts the number at 112 + 20 = 132.
  const u32 width = Width(w, label);
  Draw(w, oam, label, 112);
  if (c && w->words) WordSetNumber(w->words, 0, (s32)VoskParty_GetParam(c, PARAM_LEVEL, nullptr), 3, 0, TRUE);
  Draw(w, oam, Expand(w, MSG_LEVEL), (s32)(112 + width));
  Upload(w, oam);
}

// Keeps text riding on its plate and has to be called after a plate moves. With the title plate at
// (176, 24) the text goes to (0, 16); the name text keeps its plate's x and sits 8 higher.
void HallOfFameDemoObj_MoveFontOam(HallOfFameDemoWork *w) {
  s16 x = 0, y = 0;
  if (w->fontOam[0] && Object(w, HOF_OBJ_PLATE_TITLE)) {
    HallOfFameDemoObj_GetPos(w, HOF_OBJ_PLATE_TITLE, &x, &y);
    BmpOam_ActorSetPos(w->fontOam[0], (s16)(x - 176), (s16)(y - 8));
  }
  if (w->fontOam[1] && Object(w, HOF_OBJ_PLATE_NAME)) {
    HallOfFameDemoObj_GetPos(w, HOF_OBJ_PLATE_NAME, &x, &y);
    BmpOam_ActorSetPos(w->fontOam[1], x, (s16)(y - 8));
  }
}

void HallOfFameDemoObj_SetFontOamVisible(HallOfFameDemoWork *w, u32 oam, BOOL shown) {
  if (oam < HOF_DEMO_FONT_OAMS && w->fontOam[oam]) BmpOam_ActorSetDrawEnable(w->fontOam[oam], shown);
}

void HallOfFameDemoObj_Init1st(HallOfFameDemoWork *w) {
  LoadResources(w);
  HallOfFameDemoObj_LoadTypePalette(w);
  w->objects[HOF_OBJ_PLATE_TITLE] = Add(w, sHallOfFameDemoObjPlateTitle);
  w->objects[HOF_OBJ_PLATE_NAME] = Add(w, sHallOfFameDemoObjPlateName);
  w->objects[HOF_OBJ_FLASH] = Add(w, sHallOfFameDemoObjFlash);
  HallOfFameDemoObj_SetVisible(w, HOF_OBJ_FLASH, FALSE);
  // 22 tiles are 176 pixels, so at x -184 the text ends at -8, just off the left edge. The name
  // text below starts at 264, past the right edge of a 256-pixel screen, and stays blank until
  // PrintVoskInfo.
  CreateFontOam(w, 0, 22, -184, 16);
  Draw(w, 0, Expand(w, MSG_TITLE), 12);
  Upload(w, 0);
  CreateFontOam(w, 1, 22, 264, 160);
}

void HallOfFameDemoObj_Main1st(HallOfFameDemoWork *w) {
  // Overrides the enable set in Init on each call: the main sprite layer goes off while the 3D is
  // rendered to display 1 and comes back for other values.
  QJL_BGSysSetBGEnabledA(SPRITE_LAYER, QJL_G3DDual3DGetRenderDisp() != 1);
  Animate(w);
}

void HallOfFameDemoObj_Exit1st(HallOfFameDemoWork *w) {
  DeleteFontOamAll(w);
  DeleteAll(w);
  FreeResources(w);
}

// ---------------------------------------------------------------- the second part

void HallOfFameDemoObj_Init2nd(HallOfFameDemoWork *w) {
  // Loaded again because Exit1st freed the whole set.
  LoadResources(w);
  w->renderer = ClActRenderer_Create(sHallOfFameDemoObjSurfaces, 2, kHeap);
  if (w->renderer) {
    ClActRenderer_SetCulling(w->renderer, TRUE);
    if (w->unit) ClActUnit_SetRenderer(w->unit, w->renderer);
  }
  w->objects[HOF_OBJ_PLATE_UPPER] = Add(w, sHallOfFameDemoObjPlateUpper);
  w->objects[HOF_OBJ_PLATE_LOWER] = Add(w, sHallOfFameDemoObjPlateLower);
  HallOfFameDemoObj_SetVisible(w, HOF_OBJ_PLATE_UPPER, FALSE);
  HallOfFameDemoObj_SetVisible(w, HOF_OBJ_PLATE_LOWER, FALSE);
  if (QJL_ArcTool *arc = QJL_ArcSysCreateFileHandle(ARCHIVE, kTail)) {
    w->chars[RES_OBJ2] = ClActSys_LoadChars(arc, OBJ2_CHARS, FALSE, CLACT_VRAM_SUB, kHeap);
    // The same palette file goes to the sub screen's own palette memory, while the characters and
    // cells come from separate files.
    w->pltts[PLTT_OBJ2] = ClActSys_LoadPltt(arc, OBJ_PALETTE, CLACT_VRAM_SUB, 0, kHeap);
    w->cells[RES_OBJ2] = ClActSys_LoadCellAnims(arc, OBJ2_CELLS, OBJ2_ANIMS, kHeap);
    QJL_ArcToolFree(arc);
  }
  PlayerInfo *player = w->param->playerInfo;
  // Any nonzero gender selects picture 1; a missing player falls back to 0.
  const u32 sex = player && getTrainerGender(player) != 0 ? 1 : 0;
  if (QJL_ArcTool *tr = MakeTrGraArcHandle(kHeap)) {
    w->chars[RES_TRAINER_MAIN] = TrGra_LoadClActChars(tr, sex, CLACT_VRAM_MAIN, kHeap);
    w->pltts[PLTT_TRAINER_MAIN] = TrGra_LoadClActPalette(tr, sex, CLACT_VRAM_MAIN, 192, kHeap);
    w->cells[RES_TRAINER_MAIN] = TrGra_LoadClActCellAnims(CELL_KIND, kHeap);
    w->chars[RES_TRAINER_SUB] = TrGra_LoadClActChars(tr, sex, CLACT_VRAM_SUB, kHeap);
    w->pltts[PLTT_TRAINER_SUB] = TrGra_LoadClActPalette(tr, sex, CLACT_VRAM_SUB, 96, kHeap);
    w->cells[RES_TRAINER_SUB] = TrGra_LoadClActCellAnims(CELL_KIND_SUB, kHeap);
    QJL_ArcToolFree(tr);
  }
  w->objects[HOF_OBJ_TRAINER_MAIN] = Add(w, sHallOfFameDemoObjTrainerMain);
  w->objects[HOF_OBJ_TRAINER_SUB] = Add(w, sHallOfFameDemoObjTrainerSub);

  CreateFontOam(w, 2, 32, 0, 16);
  HallOfFameDemoObj_SetFontOamVisible(w, 2, FALSE);
  QJL_StrBuf *title = Expand(w, MSG_RECORD);
  // Centres the title on a 256-pixel line: a width of 100 gives 78. The cast comes before the
  // division, so a title of 260 starts at -2 instead of at a huge unsigned value.
  Draw(w, 2, title, (s32)(256 - Width(w, title)) / 2);
  Upload(w, 2);
  CreateFontOam(w, 3, 32, 0, 160);
  HallOfFameDemoObj_SetFontOamVisible(w, 3, FALSE);
  if (player && w->words) {
    copyVarForText(w->words, 0, player->name);
    Draw(w, 3, Expand(w, MSG_PLAYER), 8);
    // Only the low 16 bits are shown, so the largest value, 65535, fits the five digits; an ID of
    // 0x12345 shows as 0x2345, or 9029.
    WordSetNumber(w->words, 0, (s32)(getTrainerID(player) & 0xFFFF), 5, 2, TRUE);
    Draw(w, 3, Expand(w, MSG_TRAINER_ID), 92);
  }
  if (const void *t = w->param->playTime; t && w->words) {
    // Hours and minutes go into word slots 0 and 1 of one message. Slot 0 held the ID until now,
    // which has already been drawn.
    WordSetNumber(w->words, 0, (s32)PlayTime_GetHours(t), 3, 0, TRUE);
    WordSetNumber(w->words, 1, (s32)PlayTime_GetMinutes(t), 2, 2, TRUE);
    Draw(w, 3, Expand(w, MSG_PLAY_TIME), 200);
  }
  Upload(w, 3);
}

void HallOfFameDemoObj_Main2nd(HallOfFameDemoWork *w) { Animate(w); }

void HallOfFameDemoObj_Exit2nd(HallOfFameDemoWork *w) {
  DeleteFontOamAll(w);
  DeleteAll(w);
  // The unit goes back to the system renderer before this one is deleted; otherwise it would keep
  // pointing at a deleted renderer.
  if (w->unit) ClActUnit_UseSystemRenderer(w->unit);
  if (w->renderer) ClActRenderer_Delete(w->renderer);
  w->renderer = nullptr;
  FreeResources(w);
}

// Each call deletes the pieces whose animation has ended, then may add one new piece in the first
// empty slot.
void HallOfFameDemoObj_MainConfetti(HallOfFameDemoWork *w) {
  for (u32 slot = HOF_OBJ_CONFETTI; slot < HOF_OBJ_CONFETTI_END; slot++)
    if (w->objects[slot] && !ClActor_IsAnimActive(w->objects[slot])) Delete(w, slot);
  // One draw decides two things: 0 and 1 make a piece and later pick sequence 4 or 5, while 2 and
  // 3 make none.
  const u32 r = QJL_RandomLC(4);
  if (r >= 2) return;
  u32 slot = HOF_OBJ_CONFETTI;
  while (slot < HOF_OBJ_CONFETTI_END && w->objects[slot]) slot++;
  if (slot >= HOF_OBJ_CONFETTI_END) return;
  const s16 x = (s16)QJL_RandomLC(256), y = (s16)QJL_RandomLC(216);
  // A copy is edited so that the shared record stays as loaded. Heights 0 to 191 go to the main
  // screen unchanged; 192 to 215 go to the sub screen less 24, so 200 becomes 176 and the range is
  // 168 to 191.
  HallOfFameDemoObjRecord piece = y < 192 ? sHallOfFameDemoObjConfettiMain : sHallOfFameDemoObjConfettiSub;
  piece.head.x = x;
  piece.head.y = y < 192 ? y : (s16)(y - 24);
  w->objects[slot] = Add(w, piece);
  // Does nothing if Add failed, since the slot is then still empty.
  HallOfFameDemoObj_SetAnime(w, slot, 4 + r);
  static_assert(CONFETTI_SLOTS == 24, "the confetti's slots");
}

} // namespace QZ_NS
