// The video-call device's faces: up to four people on the upper screen,
// each on the background of its place by time of day, with a weather
// object, blinking eyes, a mouth that moves while its text prints and a
// name tag. Their large pictures stream into background VRAM a part per
// frame into the hidden one of two buffers, which is then shown.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "g2d/g2d_data.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "gx/gx_load.h"
#include "host/asset.h"

#include "m2/local_vrd_parts.h"

#include "m2/arc.h"
#include "m2/bg_sys.h"
#include "m2/bitmap.h"
#include "m2/bmpwin.h"
#include "m2/cl_act.h"
#include "m2/font.h"
#include "m2/g2d_io.h"
#include "m2/heap.h"
#include "m2/main.h"
#include "m2/misc_save.h"
#include "m2/msgdata.h"
#include "m2/player_info.h"
#include "m2/print_queue.h"
#include "m2/random.h"
#include "m2/strbuf.h"
#include "m2/wordset.h"

namespace QZ_NS {

// Start frees the old faces and sets the step to 1; after that Update drives everything. Steps 1
// to 4 create one face each, straight into the first buffer, steps 5 to 8 let one face at a time
// reload into the hidden buffer, and step 9 swaps the buffers and returns to 5, so the pictures
// keep being refreshed. Each face has its own load state, advanced in LocalVrdFace_Update, while
// the target buffer comes from the owner's state[0]. Talk calls hand text to LocalVrdMessage, and
// LocalVrdFace_UpdateTalk turns its progress into mouth movement.
struct LocalVrdPersonFile {
  u8 palette;
  // The first of two neighbouring files: a reload adds pictureFlag, 0 or 1, to this number, while
  // the load at creation takes it as it is.
  u8 picture;
  // The first of four consecutive files: palette, then characters at +1, cells at +2 and
  // animations at +3.
  u8 sprite;
};
struct LocalVrdBackgroundFile {
  u16 palette;
  u16 picture;
};
struct LocalVrdObjectFile {
  u8 files[2][4];  // palette, characters, cells, animations: two faces, then four
};
struct LocalVrdNamePosition {
  u8 x, y;
};
struct LocalVrdObjectPosition {
  s16 x, y;
};

// Table sizes that also serve as limits: a person or background beyond them falls back to entry 0,
// but an object beyond them means the face has none.
enum : u32 { PERSON_FILES = 14, BACKGROUND_FILES = 7, OBJECT_FILES = 3 };
QZ_MACHDATA LocalVrdPersonFile sLocalVrdPersonFiles[PERSON_FILES] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_chara_sLocalVrdPersonFiles", sLocalVrdPersonFiles, "u8")
QZ_MACHDATA LocalVrdBackgroundFile sLocalVrdBackgroundFiles[BACKGROUND_FILES][3] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_chara_sLocalVrdBackgroundFiles", sLocalVrdBackgroundFiles, "u16")
QZ_MACHDATA LocalVrdObjectFile sLocalVrdObjectFiles[OBJECT_FILES] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_chara_sLocalVrdObjectFiles", sLocalVrdObjectFiles, "u8")
QZ_MACHDATA LocalVrdNamePosition sLocalVrdNamePositions[4] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_chara_sLocalVrdNamePositions", sLocalVrdNamePositions, "u8")
QZ_MACHDATA LocalVrdObjectPosition sLocalVrdObjectPositions[4] = {};
QZ_ASSET(QZ_GAME_CODE, "local_vrd_chara_sLocalVrdObjectPositions", sLocalVrdObjectPositions, "s16")

namespace {
// The VRAM bases fit together without gaps. One buffer holds two faces of 0x6000 or four of
// 0x3000, both 0xC000, so two picture buffers fill 0x10000 to 0x28000 and two background buffers
// go on to 0x40000. Changing one size means moving the others.
enum : u32 {
  STEP_FLIP = 9,
  PICTURE_BASE = 0x10000,
  BACKGROUND_BASE = 0x28000,
  BUFFER_1 = 0xC000,
  CHUNK = 0x3000,
  PERSON_EXT = 0x4000,
  BACKGROUND_EXT = 0x6000,
  EXT_BYTES = 512,
  SCREEN_TWO = 42,
  SCREEN_FOUR = 43,
  NAME_CHARS = 128,
  NAME_BOX = 96,
  PLAYER_MALE = 0,
  PLAYER_FEMALE = 13,
  RIVAL = 1,
  BLINK_AT = 150,
  PICTURE_AT = 40,
  TALK_END_FRAMES = 70,
  NO_RES = 0xFFFFFFFFu,
};
enum : u16 { COLOUR_OUTLINE = 0x3C00, COLOUR_NAME = 0x0400 };

// How much of a picture file one face shows: bytes copied, the byte offset in the file where the
// copy starts, and the rows covered on screen.
struct Layout {
  u32 size;
  u32 source;
  u32 height;  // tiles
};
// A row is 16 tiles of 64 bytes, so 1024 bytes. Two faces take 24 rows, 0x6000 bytes; four faces
// take 12 rows, 0x3000 bytes, and start 0x1C00 in, which skips the top 7 rows of the same file.
const Layout kLayouts[2] = {{0x6000, 0, 24}, {0x3000, 0x1C00, 12}};

const Layout &LayoutOf(const LocalVrdChara *c) { return kLayouts[c->faceCount == 4 ? 1 : 0]; }
} // namespace

// state[0] is the number of the hidden buffer, the one loads write to; state[1] is the step of
// Update and state[2] the ready mark.
static u32 &BufferFlag(LocalVrdChara *c) { return (u32 &)c->state[0]; }
static u32 &Step(LocalVrdChara *c) { return (u32 &)c->state[1]; }

// ---------------------------------------------------------------- pictures

// Reads a picture file; the pixels stay in the face's buffer until freed.
static void LocalVrdFace_ReadChars(LocalVrdFace *f, u32 file) {
  // Frees the previous file first, so a face holds one picture file at most. After a failed read
  // pictureData stays null and pictureSize 0, which makes CopyChars do nothing.
  if (f->file) QJL_HeapFree(f->file);
  f->file = nullptr;
  f->pictureData = nullptr;
  f->pictureSize = 0;
  G2dCharacterData *chars = nullptr;
  if (!f->owner->arc) return;
  f->file = QJL_G2DIOReadBGVCGRArc(f->owner->arc, file, FALSE, &chars, f->heapId);
  if (!f->file || !chars) return;
  f->pictureData = (const u8 *)chars->pRawData;
  f->pictureSize = chars->szByte;
}

// Copies picture bytes to main background VRAM; what the file lacks stays.
static void LocalVrdFace_CopyChars(LocalVrdFace *f, u32 vram, u32 from, u32 bytes) {
  // The offset is checked before the subtraction below, since an offset past the end would wrap
  // the unsigned difference to a huge size. The VRAM limit is handled in the same order.
  if (!f->pictureData || from >= f->pictureSize) return;
  if (bytes > f->pictureSize - from) bytes = f->pictureSize - from;
  if (vram >= GX_BG_VRAM_SIZE) return;
  if (bytes > GX_BG_VRAM_SIZE - vram) bytes = GX_BG_VRAM_SIZE - vram;
  std::memcpy(s_HW_BG_VRAM + vram, f->pictureData + from, bytes);
}

static void FreeFile(LocalVrdFace *f) {
  if (f->file) QJL_HeapFree(f->file);
  f->file = nullptr;
  f->pictureData = nullptr;
  f->pictureSize = 0;
}

// Bounds the table index only; f->person itself keeps its value, and CreateName uses that as a
// message number.
static u32 Person(const LocalVrdFace *f) { return f->person < PERSON_FILES ? f->person : 0; }
static const LocalVrdBackgroundFile &Background(const LocalVrdFace *f) {
  const u32 time = f->owner->setup.timeOfDay < 3 ? f->owner->setup.timeOfDay : 0;
  return sLocalVrdBackgroundFiles[f->background < BACKGROUND_FILES ? f->background : 0][time];
}

static void LoadExtPalette(LocalVrdFace *f, u32 file, u32 at) {
  if (!f->owner->arc) return;
  G2dPaletteData *pd = nullptr;
  void *buf = QJL_G2DIOReadVCLRArc(f->owner->arc, file, &pd, f->heapId);
  if (!buf) return;
  if (pd && pd->pRawData) {
    // The extended palette memory can be written only between Begin and End. The size is capped at
    // 512 bytes, one 256-colour palette, because the next slot's palette follows directly.
    GX_BeginLoadBGExtPltt();
    GX_LoadBGExtPltt(pd->pRawData, at, pd->szByte < EXT_BYTES ? pd->szByte : EXT_BYTES);
    GX_EndLoadBGExtPltt();
  }
  QJL_HeapFree(buf);
}

static void SlotRect(const LocalVrdChara *c, u32 slot, u8 *x, u8 *y, u8 *w, u8 *h) {
  // Slots run left to right, then down. With four faces slot 3 gives x 16, y 12, 16 wide and 12
  // high; with two, slot 1 gives x 16, y 0 and the full 24 rows.
  const Layout &l = LayoutOf(c);
  *x = (u8)(16 * (slot & 1));
  *y = (u8)(c->faceCount == 4 ? 12 * (slot / 2) : 0);
  *w = 16;
  *h = (u8)l.height;
}

static void LocalVrdFace_LoadGraphics(LocalVrdFace *f) {
  const Layout &l = LayoutOf(f->owner);
  // These first loads go whole into buffer 0, with no BUFFER_1 added. That matches Start, which
  // names buffer 1 as the hidden one for the reloads that follow.
  LocalVrdFace_ReadChars(f, sLocalVrdPersonFiles[Person(f)].picture);
  LocalVrdFace_CopyChars(f, PICTURE_BASE + l.size * f->slot, l.source, l.size);
  FreeFile(f);
  LocalVrdFace_ReadChars(f, Background(f).picture);
  LocalVrdFace_CopyChars(f, BACKGROUND_BASE + l.size * f->slot, l.source, l.size);
  FreeFile(f);
  f->pltt = f->chars = f->cells = -1;
  QJL_ArcTool *arc = f->owner->arc;
  if (!arc) return;
  const u32 base = sLocalVrdPersonFiles[Person(f)].sprite;
  // Each slot gets its own palette place, 64 bytes apart: slot 0 at 96, slot 3 at 288. The
  // objects' palettes start above them, at 384.
  f->pltt = ClActSys_LoadPltt(arc, base, CLACT_VRAM_MAIN, (2 * f->slot + 3) * 32, f->heapId);
  f->chars = ClActSys_LoadChars(arc, base + 1, FALSE, CLACT_VRAM_MAIN, f->heapId);
  f->cells = ClActSys_LoadCellAnims(arc, base + 2, base + 3, f->heapId);
  ClActUnit *unit = f->owner->setup.actorUnit;
  // Handles that did load stay in the face on this early return; LocalVrdFace_Free tests each one
  // by itself.
  if (!unit || f->pltt < 0 || f->chars < 0 || f->cells < 0) return;
  const s16 x = (s16)(128 * (f->slot & 1) + 64);
  // Centre of the face's sprites. With four faces slot 3 lands at 192, 144; with two faces the
  // extra 56 puts both at y 104.
  const s16 y = (s16)(96 * (f->slot / 2) + 48 + (f->owner->faceCount == 4 ? 0 : 56));
  for (u32 i = 0; i < 2; i++) {
    ClActorSetup s = {x, y, (u16)i, 10, 1};
    ClActor *a = ClActor_Create(unit, (u16)f->chars, (u16)f->pltt, (u16)f->cells, &s, CLACT_VRAM_MAIN, f->heapId);
    if (!a) continue;
    // Both actors start hidden and stopped. SetVisible shows them, and Update starts the eye when
    // the blink timer runs out and the mouth when the face talks.
    ClActor_SetVisible(a, FALSE);
    ClActor_SetAutoAnim(a, TRUE);
    ClActor_StopAnim(a);
    (i == 0 ? f->eye : f->mouth) = a;
  }
}

static void LocalVrdFace_LoadPalettes(LocalVrdFace *f) {
  // The person's palettes sit at 0x4000 for layer 2 and the background's at 0x6000 for layer 3,
  // 512 bytes per slot. The screen cells of the slot's rectangle are then given the slot as
  // palette number, so both must use the same order.
  LoadExtPalette(f, sLocalVrdPersonFiles[Person(f)].palette, PERSON_EXT + EXT_BYTES * f->slot);
  LoadExtPalette(f, Background(f).palette, BACKGROUND_EXT + EXT_BYTES * f->slot);
  u8 x, y, w, h;
  SlotRect(f->owner, f->slot, &x, &y, &w, &h);
  QJL_BGSysSetScrPaletteNo(2, x, y, w, h, f->slot);
  QJL_BGSysSetScrPaletteNo(3, x, y, w, h, f->slot);
  QJL_BGSysQueueScrLoad(2);
  QJL_BGSysQueueScrLoad(3);
}

static void LocalVrdFace_CreateName(LocalVrdFace *f) {
  LocalVrdChara *c = f->owner;
  const LocalVrdNamePosition &p = sLocalVrdNamePositions[f->slot & 3];
  f->nameWindow = BmpWin_CreateDynamic(0, (u8)(p.x + 2), (u8)(p.y + 1), 12, 2, 12, 0);
  if (!f->nameWindow) return;
  QJL_BitmapFill(BmpWin_GetBitmap(f->nameWindow), 0);
  BmpWin_FlushMap(f->nameWindow);
  // 255 means no name of its own, so the person's number picks the message. Create has already
  // swapped the male player for the female one by now.
  const u32 number = f->nameMsg == 255 ? f->person : f->nameMsg;
  QJL_StrBuf *name = c->msgData ? QJL_MsgDataLoadStrbufNew(c->msgData, number) : nullptr;
  if (!name) return;
  // These three messages have a name filled in: word 0 is the player's, word 1 the rival's. The
  // formatted copy replaces the raw string, so the single free at the end fits both paths.
  if (number == PLAYER_MALE || number == RIVAL || number == PLAYER_FEMALE) {
    QJL_WordSet *words = QJL_WordSetSystemCreateDefault(f->heapId);
    QJL_StrBuf *out = QJL_StrBufCreate(NAME_CHARS, f->heapId);
    if (c->setup.playerInfo) copyVarForText(words, 0, c->setup.playerInfo->name);
    if (c->setup.misc) copyVarForText(words, 1, getPtrToRivalName((MiscBlock *)c->setup.misc));
    QJL_WordSetFormatStrbuf(words, out, name);
    QJL_WordSetSystemFree(words);
    QJL_StrBufFree(name);
    name = out;
  }
  PrintQueue *queue = c->setup.message ? LocalVrdMessage_GetPrintQueue(c->setup.message) : nullptr;
  QJL_Font *font = c->setup.message ? LocalVrdMessage_GetFont(c->setup.message) : nullptr;
  if (queue && font) {
    const u32 width = QJL_FontGetBlockWidth(name, font, 0);
    f->nameWidth = (u8)(width < 255 ? width : 255);
    // Centres the name in the 96 pixel box, which is 12 tiles. A width of 60 starts at 18; a width
    // of 120 starts at -12, which is why the sum is signed.
    const s32 x0 = ((s32)NAME_BOX - (s32)width) / 2;
    QJL_Bitmap *b = BmpWin_GetBitmap(f->nameWindow);
    // The outline is the name printed four times, one pixel right, left, below and above. The name
    // itself is queued after these so that it ends up on top.
    const s32 outline[4][2] = {{x0 + 1, 1}, {x0 - 1, 1}, {x0, 2}, {x0, 0}};
    for (const auto &o : outline) PrintQueue_PrintColor(queue, b, o[0], o[1], name, font, COLOUR_OUTLINE);
    PrintQueue_PrintColor(queue, b, x0, 1, name, font, COLOUR_NAME);
    // The queue prints later, so the window's characters can't be sent yet; Update does it once
    // the queue is empty.
    f->namePending = 1;
  }
  QJL_StrBufFree(name);
}

static void LocalVrdFace_CreateObject(LocalVrdFace *f) {
  // NO_RES cast to s32 is -1, so the tests for negative handles below cover it, and a face without
  // an object can still go through FreeObject.
  f->objectPltt = f->objectChars = f->objectCells = (s32)NO_RES;
  if (f->object >= OBJECT_FILES || !f->owner->arc) return;
  const u8 *files = sLocalVrdObjectFiles[f->object].files[f->owner->faceCount == 4 ? 1 : 0];
  QJL_ArcTool *arc = f->owner->arc;
  f->objectPltt = ClActSys_LoadPltt(arc, files[0], CLACT_VRAM_MAIN, (f->slot + 12) * 32, f->heapId);
  f->objectChars = ClActSys_LoadChars(arc, files[1], FALSE, CLACT_VRAM_MAIN, f->heapId);
  f->objectCells = ClActSys_LoadCellAnims(arc, files[2], files[3], f->heapId);
  ClActUnit *unit = f->owner->setup.actorUnit;
  if (!unit || f->objectPltt < 0 || f->objectChars < 0 || f->objectCells < 0) return;
  const LocalVrdObjectPosition &p = sLocalVrdObjectPositions[f->slot & 3];
  ClActorSetup s = {p.x, p.y, 0, 10, 2};
  f->objectActor = ClActor_Create(unit, (u16)f->objectChars, (u16)f->objectPltt, (u16)f->objectCells, &s,
                                  CLACT_VRAM_MAIN, f->heapId);
  if (!f->objectActor) return;
  ClActor_SetVisible(f->objectActor, FALSE);
  ClActor_SetAutoAnim(f->objectActor, TRUE);
  // Starts the animation at a random time scaled by 0x4000, which is 4.0 in fx32, so that objects
  // of the same kind need not move in step.
  ClActor_SetAnimTime(f->objectActor, (FX_fx32)QJL_RandomLCAlt(0x4000));
}

static void LocalVrdFace_FreeObject(LocalVrdFace *f) {
  // The actor goes before the palette, characters and cells it was made from. The handles are
  // reset afterwards, so a second call finds nothing to free.
  if (f->objectActor) ClActor_Delete(f->objectActor);
  f->objectActor = nullptr;
  if (f->objectPltt >= 0 && f->objectPltt != (s32)NO_RES) ClActSys_FreePltt((u32)f->objectPltt);
  if (f->objectChars >= 0 && f->objectChars != (s32)NO_RES) ClActSys_FreeChars((u32)f->objectChars);
  if (f->objectCells >= 0 && f->objectCells != (s32)NO_RES) ClActSys_FreeCellAnims((u32)f->objectCells);
  f->objectPltt = f->objectChars = f->objectCells = (s32)NO_RES;
}

// ---------------------------------------------------------------- a face

LocalVrdFace *LocalVrdFace_Create(LocalVrdChara *c, const LocalVrdFaceSlot *d, u32 slot, HeapID heap) {
  // The code below relies on cleared memory: ReadChars tests f->file before anything has set it,
  // and the actor pointers are filled only on success.
  auto *f = (LocalVrdFace *)QJL_HeapAlloc(heap, sizeof(LocalVrdFace), TRUE);
  f->owner = c;
  f->heapId = (u16)heap;
  f->slot = (u8)slot;
  f->person = (u8)d->person;
  f->background = (u8)d->background;
  f->object = d->object;
  f->nameMsg = d->nameMsg;
  f->blinkTimer = (u16)QJL_RandomLCAlt(75);
  f->pltt = f->chars = f->cells = -1;
  // Has to come before the loads, since picture, palettes, sprites and name are all chosen by
  // f->person.
  if (f->person == PLAYER_MALE && c->setup.playerInfo && getTrainerGender(c->setup.playerInfo) == 1)
    f->person = PLAYER_FEMALE;
  LocalVrdFace_LoadGraphics(f);
  LocalVrdFace_LoadPalettes(f);
  LocalVrdFace_CreateName(f);
  LocalVrdFace_CreateObject(f);
  f->loadState = 0;
  f->pictureTimer = (u8)QJL_RandomLCAlt(40);
  return f;
}

void LocalVrdFace_Free(LocalVrdChara *, LocalVrdFace *f) {
  if (!f) return;
  LocalVrdFace_FreeObject(f);
  if (f->eye) ClActor_Delete(f->eye);
  if (f->mouth) ClActor_Delete(f->mouth);
  if (f->pltt >= 0) ClActSys_FreePltt((u32)f->pltt);
  if (f->chars >= 0) ClActSys_FreeChars((u32)f->chars);
  if (f->cells >= 0) ClActSys_FreeCellAnims((u32)f->cells);
  if (f->nameWindow) {
    // Clears the window's place in the layer 0 map only; LocalVrdChara_Start loads that map again
    // once the old faces are gone.
    BmpWin_ClearScreen(f->nameWindow);
    BmpWin_Free(f->nameWindow);
  }
  FreeFile(f);
  QJL_HeapFree(f);
}

// Starts the reload, which goes through states 1 to 4 and ends in 5. With two faces this takes six
// updates, a read and two chunks for each of the two files; with four faces it takes four.
void LocalVrdFace_StartLoad(LocalVrdFace *f) {
  f->loadState = 1;
  f->chunk = 0;
}

BOOL LocalVrdFace_IsLoaded(const LocalVrdFace *f) { return f->loadState == 5; }

// One chunk of the picture (base 0x10000) or the background (0x28000).
static BOOL CopyChunk(LocalVrdFace *f, u32 base) {
  const Layout &l = LayoutOf(f->owner);
  // The flag must not change while a face is loading, or its chunks would land in different
  // buffers. Flip runs only when nothing is loading.
  const u32 b = BufferFlag(f->owner) == 1 ? (u32)BUFFER_1 : 0u;
  // With two faces, slot 1, flag 1 and chunk 1, the picture goes to 0x10000 + 0xC000 + 0x6000 +
  // 0x3000 = 0x25000, from byte 0x3000 of the file.
  LocalVrdFace_CopyChars(f, base + b + l.size * f->slot + CHUNK * f->chunk, l.source + CHUNK * f->chunk, CHUNK);
  f->chunk++;
  // Counts chunks, not bytes copied, so a missing or short file still ends the load and leaves the
  // old pixels in place.
  return CHUNK * f->chunk >= l.size;
}

void LocalVrdFace_Update(LocalVrdFace *f) {
  switch (f->loadState) {
  case 1:
    f->chunk = 0;
    LocalVrdFace_ReadChars(f, sLocalVrdPersonFiles[Person(f)].picture + f->pictureFlag);
    f->loadState = 2;
    break;
  case 2:
    if (CopyChunk(f, PICTURE_BASE)) {
      FreeFile(f);
      f->loadState = 3;
    }
    break;
  case 3:
    f->chunk = 0;
    LocalVrdFace_ReadChars(f, Background(f).picture);
    f->loadState = 4;
    break;
  case 4:
    if (CopyChunk(f, BACKGROUND_BASE)) {
      FreeFile(f);
      f->loadState = 5;
    }
    break;
  default: break;
  }
  // Changes the picture variant after 40 updates. During a load the timer waits at 40, and the new
  // variant shows only after the next reload and flip.
  if (f->pictureTimer < PICTURE_AT) {
    f->pictureTimer++;
  } else if (f->loadState == 5 || f->loadState == 0) {
    f->pictureTimer = 0;
    f->pictureFlag ^= 1;
  }
  // The queue is shared with the other texts, so this waits until all of it is printed, not just
  // this name.
  if (f->namePending == 1 && f->owner->setup.message &&
      PrintQueue_IsEmpty(LocalVrdMessage_GetPrintQueue(f->owner->setup.message))) {
    if (f->nameWindow) BmpWin_FlushChar(f->nameWindow);
    f->namePending = 0;
  }
  // The random part makes the time between blinks vary, so faces drift apart even if they started
  // alike.
  f->blinkTimer = (u16)(f->blinkTimer + 1 + QJL_RandomLC(2));
  if (f->blinkTimer >= BLINK_AT) {
    if (f->eye) {
      ClActor_StartAnim(f->eye);
      ClActor_RestartAnim(f->eye);
    }
    f->blinkTimer = 0;
  }
  if (f->mouth) {
    if (f->talking == 1 || f->talkEndTimer) {
      if (!ClActor_IsAnimActive(f->mouth)) ClActor_StartAnim(f->mouth);
    } else if (ClActor_IsAnimActive(f->mouth) && ClActor_GetAnimFrame(f->mouth) == 0) {
      // Reached only on frame 0, so the mouth comes to rest in its first pose instead of halfway
      // through a movement.
      ClActor_StopAnim(f->mouth);
    }
  }
  if (f->talkEndTimer) f->talkEndTimer--;
}

void LocalVrdFace_SetVisible(LocalVrdFace *f, BOOL visible) {
  for (ClActor *a : {f->eye, f->mouth, f->objectActor})
    if (a) ClActor_SetVisible(a, visible);
}

u32 LocalVrdFace_GetNameWidth(const LocalVrdFace *f) { return f->nameWidth; }

void LocalVrdFace_TalkCore(LocalVrdFace *f, QJL_MsgData *file, u32 number, u32 keyWait) {
  LocalVrdMessage *m = f->owner->setup.message;
  if (!m) return;
  // The window has to exist before StartTalk, which gives up without one. Faces in slots 0 and 1
  // ask for the bottom of the screen, the others for the top.
  LocalVrdMessage_OpenTalkWindow(m, f->slot < 2 ? 1 : 0);
  LocalVrdChara_ShowCursor(f->owner, f->slot);
  LocalVrdMessage_StartTalk(m, file, number, keyWait);
}

void LocalVrdFace_Talk(LocalVrdFace *f, QJL_MsgData *file, u32 number) { LocalVrdFace_TalkCore(f, file, number, 0); }
void LocalVrdFace_TalkKeyWait(LocalVrdFace *f, QJL_MsgData *file, u32 number) {
  LocalVrdFace_TalkCore(f, file, number, 1);
}

void LocalVrdFace_SetTalking(LocalVrdFace *f, u32 talking) {
  // Only the change from 1 to 0 starts the 70 frames in which the mouth goes on, so calling this
  // with 0 every frame during a pause doesn't extend them.
  if (f->talking == 1 && talking == 0) f->talkEndTimer = TALK_END_FRAMES;
  f->talking = talking;
}

void LocalVrdFace_StopTalking(LocalVrdFace *f) {
  f->talking = 0;
  f->talkEndTimer = 0;
}

// Meant to be called each frame of a talk: returns 0 while it runs and 1 once it is over, or at
// once if there is no printer. A pause rests the mouth but does not end the talk.
u32 LocalVrdFace_UpdateTalk(LocalVrdFace *f) {
  LocalVrdMessage *m = f->owner->setup.message;
  if (m && !LocalVrdMessage_IsTalkFinished(m)) {
    LocalVrdFace_SetTalking(f, LocalVrdMessage_IsTalkPaused(m) ? 0 : 1);
    return 0;
  }
  LocalVrdChara_HideCursor(f->owner);
  LocalVrdFace_StopTalking(f);
  return 1;
}

// ---------------------------------------------------------------- the characters

void LocalVrdChara_Start(LocalVrdChara *c, const LocalVrdFaceSlot *slots, u32 count) {
  // The caller must pass four slots whatever the count, with LOCAL_VRD_NO_PERSON in the unused
  // ones: all four are copied here and steps 1 to 4 create a face for each that has a person. Any
  // count but 4 means two faces.
  c->state[2] = 0;
  c->faceCount = count == 4 ? 4 : 2;
  BufferFlag(c) = 1;
  Step(c) = 1;
  // Dropped before the faces are freed below, as it may point to one of them.
  c->loading = nullptr;
  if (c->arc) {
    const u32 screen = c->faceCount == 4 ? SCREEN_FOUR : SCREEN_TWO;
    QJL_G2DIOLoadVSCRSync(c->arc, screen, 2, 0, 0, 0, FALSE, (HeapID)c->heapId);
    QJL_G2DIOLoadVSCRSync(c->arc, screen, 3, 0, 0, 0, FALSE, (HeapID)c->heapId);
  }
  BOOL freed = FALSE;
  for (u32 i = 0; i < 4; i++) {
    if (!c->faces[i]) continue;
    LocalVrdFace_Free(c, c->faces[i]);
    c->faces[i] = nullptr;
    freed = TRUE;
  }
  if (freed) QJL_BGSysLoadScr(0);
  for (u32 i = 0; i < 4; i++) c->slots[i] = slots[i];
}

static void Flip(LocalVrdChara *c) {
  const BOOL one = BufferFlag(c) == 1;
  // The last argument is the character base in units of 0x4000: 7 is 0x1C000 and 4 is 0x10000 for
  // the picture, 13 is 0x34000 and 10 is 0x28000 for the background. The buffer just filled is
  // shown, and the other becomes the hidden one.
  G2_SetBG2Control256x16Affine(1, 1, 13, one ? 7 : 4);
  G2_SetBG3Control256x16Affine(1, 1, 14, one ? 13 : 10);
  BufferFlag(c) ^= 1;
  Step(c) = 5;
}

void LocalVrdChara_Update(LocalVrdChara *c) {
  if (!c) return;
  // Tested before the finished load is collected below, so the flip comes one update after the
  // last load is collected.
  if (!c->loading && Step(c) == STEP_FLIP) Flip(c);
  if (c->loading && LocalVrdFace_IsLoaded(c->loading)) {
    c->loading = nullptr;
    if (Step(c) >= 8) c->state[2] = 1;
  }
  if (!c->loading) {
    const u32 step = Step(c);
    // Creating a face reads several files at once, so each update makes only one.
    if (step >= 1 && step <= 4) {
      const u32 slot = step - 1;
      if (c->slots[slot].person != LOCAL_VRD_NO_PERSON)
        c->faces[slot] = LocalVrdFace_Create(c, &c->slots[slot], slot, (HeapID)c->heapId);
      Step(c) = step + 1;
    } else if (step >= 5 && step <= 8) {
      if (LocalVrdFace *f = c->faces[step - 5]) {
        LocalVrdFace_StartLoad(f);
        c->loading = f;
      }
      // With two faces, step 6 jumps to 9 and leaves out slots 2 and 3. An empty slot starts no
      // load and just moves the step on.
      Step(c) = c->faceCount == 2 && step == 6 ? STEP_FLIP : step + 1;
    }
  }
  const u32 count = c->faceCount == 4 ? 4 : 2;
  for (u32 i = 0; i < count; i++)
    if (c->faces[i]) LocalVrdFace_Update(c->faces[i]);
}

BOOL LocalVrdChara_IsReady(const LocalVrdChara *c) { return c->state[2] != 0; }

void LocalVrdChara_SetVisible(LocalVrdChara *c, BOOL visible) {
  // Only records the wish for the layers; the sprites are switched right here. Hiding also takes
  // the cursor away, and showing doesn't bring it back.
  c->bgShown = visible ? 1 : 0;
  c->bgRequest = 1;
  for (u32 i = 0; i < 4; i++)
    if (c->faces[i]) LocalVrdFace_SetVisible(c->faces[i], visible);
  if (!visible) LocalVrdChara_HideCursor(c);
}

LocalVrdFace *LocalVrdChara_GetFace(LocalVrdChara *c, u32 slot) { return slot < 4 ? c->faces[slot] : nullptr; }

void LocalVrdChara_ShowCursor(LocalVrdChara *c, u32 slot) {
  LocalVrdFace *f = LocalVrdChara_GetFace(c, slot);
  if (!c->cursor || !f) return;
  const LocalVrdNamePosition &p = sLocalVrdNamePositions[slot & 3];
  // The name's box begins 16 pixels right of 8 * p.x and has its middle 48 further on, at 64; the
  // remaining 16 set the cursor just past the name's end. A width of 60 gives 8 * p.x + 110.
  ClActor_SetPos(c->cursor, (s16)(f->nameWidth / 2 + 8 * p.x + 80), (s16)(8 * p.y + 16));
  ClActor_SetVisible(c->cursor, TRUE);
  ClActor_RestartAnim(c->cursor);
}

void LocalVrdChara_HideCursor(LocalVrdChara *c) {
  if (c->cursor) ClActor_SetVisible(c->cursor, FALSE);
}

} // namespace QZ_NS
