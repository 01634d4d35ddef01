/*
 * Draws a battler's status box and animates it, by writing pixels straight into the character
 * memory of the box's sprite. HealthBox_DrawInfo drops the parts its kind of box doesn't have,
 * then renders the rest into buffers or picks tiles from a parts sheet; Put copies both to offsets
 * taken mostly from per-kind tables. Gauges work in two steps: HealthBox_CalcHP or
 * HealthBox_CalcExp stores a change, then repeated calls of Healthbox_DrawHPBar or
 * Healthbox_DrawExpBar play it until they return -1, and only then is the stored HP or experience
 * updated. Sliding, bobbing and the level-up flash run as system tasks that hold a pointer to the
 * box, so the box must outlive them.
 */
#include "f/healthbox.h"

#include <cstring>

#include "base/machine_mem.h"
#include "g2d/g2d_proxy.h"
#include "gx/gx_g2.h"
#include "gx/gx_hw.h"
#include "host/asset.h"
#include "host/divzero.h"
#include "mi/mi_memory.h"

#include "f/app_util.h"
#include "f/battle_sprites.h"
#include "f/battle_system.h"
#include "f/battler_data.h"
#include "f/bg_config.h"
#include "f/font.h"
#include "f/gx_layers.h"
#include "f/heap.h"
#include "f/math_util.h"
#include "f/message_bank.h"
#include "f/palette.h"
#include "f/sprite_system.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/sys_task.h"
#include "f/text_printer.h"
#include "f/varc.h"
#include "f/voskel.h"
#include "f/window.h"

namespace QZ_NS {

static_assert(sizeof(Healthbox) <= BATTLER_HEALTHBOX_BYTES, "the box lives in the battler's record");

namespace {

constexpr u32 BOX_ARCHIVE = 27;
// This one archive member is loaded under two ids, BOX_PALETTE and BOX_FLASH_PALETTE, so the flash
// can blend its own copy and leave the normal palette as it was.
constexpr u32 BOX_PALETTE_MEMBER = 71;
constexpr u32 BOX_PARK_PALETTE_MEMBER = 81;
constexpr u32 BOX_PALETTE = 20006;
constexpr u32 BOX_FLASH_PALETTE = 20007;
constexpr u32 BOX_PARK_PALETTE = 20008;
constexpr u32 BOX_KINDS = 8;
// Tables of this size have no row for kinds 6 and up; RowOf then gives null and the part is
// skipped.
constexpr u32 BOX_RUN_KINDS = 6;
constexpr u32 PARTS_TILES = 78;
constexpr u32 TILE_BYTES = 32;
constexpr u32 OBJ_VRAM_BYTES = GX_OBJ_VRAM_SIZE;
// Three glyphs of one 32-byte tile each, so this has to change along with DIGITS and TILE_BYTES.
constexpr u32 DIGIT_BYTES = 96;
constexpr u32 DIGITS = 3;
constexpr u32 HP_DIGITS_MAX = 999;
constexpr u32 LEVEL_MIN = 1;
constexpr u32 LEVEL_MAX = 100;
constexpr u32 NAME_MESSAGE = 964;
constexpr u32 NAME_CHARS = 22;
// One tile row of the name window: 8 tiles of 32 bytes. The width of 8 passed to RenderText in
// DrawName must agree with it.
constexpr u32 NAME_ROW_BYTES = 256;
constexpr u32 BALL_LABEL_SAFARI = 950;
constexpr u32 BALLS_LEFT_SAFARI = 951;
constexpr u32 BALL_LABEL_PARK = 1220;
constexpr u32 BALLS_LEFT_PARK = 1221;
constexpr u32 BALL_TEXT_CHARS = 30;
// One tile row of the 13-tile ball text window, 13 * 32 bytes. BALL_SPLIT cuts it after 6 tiles,
// which leaves 224 bytes, or 7 tiles, for the second part.
constexpr u32 BALL_ROW_BYTES = 416;
constexpr u32 BALL_SPLIT = 192;
constexpr u32 TEXT_COLOURS = 14u << 16 | 2u << 8 | 15u;
constexpr u32 TEXT_FILL = 15;
constexpr u32 TEXT_NO_DELAY = 255;
constexpr u32 SLIDE_PRIORITY = 990;
constexpr u32 BOB_PRIORITY = 1010;
constexpr u32 FLASH_PRIORITY = 1000;
constexpr u32 SLIDE_STEP = 24;
constexpr u32 SLIDE_FAR = 160;
constexpr u32 FLASH_COLOUR = 0x73A5;
constexpr u32 FLASH_TOP = 10;
constexpr u32 HP_CELLS = 6;
constexpr u32 EXP_CELLS = 12;
// The first 5 experience cells lie at EXP_OFFSET_1 and the other 7 at EXP_OFFSET_2.
constexpr u32 EXP_FIRST_RUN = 5;
constexpr u32 EXP_OFFSET_1 = 1632;
constexpr u32 EXP_OFFSET_2 = 3584;
constexpr u32 TILE_BLANK = 38;
constexpr u32 TILE_CAUGHT = 59;
constexpr u32 TILE_HP_LEFT = 66;
constexpr u32 TILE_HP_RIGHT = 68;
constexpr u32 TILE_SLASH = 69;
constexpr u32 TILE_NUMBERS_LEFT = 70;
constexpr u32 TILE_NUMBERS_RIGHT = 71;
constexpr u32 TILE_EXP = 29;

// A part's place in the box: one run, or two runs the source is split
// over.
struct VramRun {
  // Both are in bytes, the offset counted from the start of the box's own character data, not from
  // the start of OBJ memory.
  u16 offset, length;
};
struct VramRunPair {
  u16 offset1, length1, offset2, length2;
};
struct NameRuns {
  // Order matters to DrawName: start of the upper row, start of the lower row, rest of the upper
  // row, rest of the lower row.
  VramRun runs[4];
};

}  // namespace

// Filled from the ROM.
QZ_MACHDATA static SpriteTemplate sHealthBoxTemplate_SoloPlayer;
// The format string lists the element's fields in order and width, so it must be changed together
// with the struct it fills; the same holds for the tables below, such as u16*8 for the four offset
// and length pairs of NameRuns.
QZ_ASSET(QZ_GAME_CODE, "healthbox_sHealthBoxTemplate_SoloPlayer", sHealthBoxTemplate_SoloPlayer, "s16*3,u16,s32*11")
QZ_MACHDATA static SpriteTemplate sHealthBoxTemplate_SoloEnemy;
QZ_ASSET(QZ_GAME_CODE, "healthbox_sHealthBoxTemplate_SoloEnemy", sHealthBoxTemplate_SoloEnemy, "s16*3,u16,s32*11")
QZ_MACHDATA static SpriteTemplate sHealthBoxTemplate_PlayerSlot1;
QZ_ASSET(QZ_GAME_CODE, "healthbox_sHealthBoxTemplate_PlayerSlot1", sHealthBoxTemplate_PlayerSlot1,
         "s16*3,u16,s32*11")
QZ_MACHDATA static SpriteTemplate sHealthBoxTemplate_EnemySlot1;
QZ_ASSET(QZ_GAME_CODE, "healthbox_sHealthBoxTemplate_EnemySlot1", sHealthBoxTemplate_EnemySlot1, "s16*3,u16,s32*11")
QZ_MACHDATA static SpriteTemplate sHealthBoxTemplate_PlayerSlot2;
QZ_ASSET(QZ_GAME_CODE, "healthbox_sHealthBoxTemplate_PlayerSlot2", sHealthBoxTemplate_PlayerSlot2,
         "s16*3,u16,s32*11")
QZ_MACHDATA static SpriteTemplate sHealthBoxTemplate_EnemySlot2;
QZ_ASSET(QZ_GAME_CODE, "healthbox_sHealthBoxTemplate_EnemySlot2", sHealthBoxTemplate_EnemySlot2, "s16*3,u16,s32*11")
QZ_MACHDATA static SpriteTemplate sHealthBoxTemplate_NoPlayerVren;
QZ_ASSET(QZ_GAME_CODE, "healthbox_sHealthBoxTemplate_NoPlayerVren", sHealthBoxTemplate_NoPlayerVren,
         "s16*3,u16,s32*11")
QZ_MACHDATA static SpriteTemplate sHealthBoxTemplate_Arrow;
QZ_ASSET(QZ_GAME_CODE, "healthbox_sHealthBoxTemplate_Arrow", sHealthBoxTemplate_Arrow, "s16*3,u16,s32*11")
QZ_MACHDATA static u8 sHealthBoxPartsBitmap[PARTS_TILES * TILE_BYTES];
QZ_ASSET(QZ_GAME_CODE, "healthbox_sHealthBoxPartsBitmap", sHealthBoxPartsBitmap, "u8")
QZ_MACHDATA static VramRunPair sHPGaugeVRAMTransfer[BOX_RUN_KINDS];
QZ_ASSET(QZ_GAME_CODE, "healthbox_sHPGaugeVRAMTransfer", sHPGaugeVRAMTransfer, "u16*4")
QZ_MACHDATA static VramRunPair sCurrentHPNumberVRAMTransfer[BOX_RUN_KINDS];
QZ_ASSET(QZ_GAME_CODE, "healthbox_sCurrentHPNumberVRAMTransfer", sCurrentHPNumberVRAMTransfer, "u16*4")
QZ_MACHDATA static VramRunPair sLevelIconVRAMTransfer[BOX_RUN_KINDS];
QZ_ASSET(QZ_GAME_CODE, "healthbox_sLevelIconVRAMTransfer", sLevelIconVRAMTransfer, "u16*4")
QZ_MACHDATA static VramRunPair sLevelNumberVRAMTransfer[BOX_RUN_KINDS];
QZ_ASSET(QZ_GAME_CODE, "healthbox_sLevelNumberVRAMTransfer", sLevelNumberVRAMTransfer, "u16*4")
QZ_MACHDATA static NameRuns sBattlerNameVRAMTransfer[BOX_RUN_KINDS];
QZ_ASSET(QZ_GAME_CODE, "healthbox_sBattlerNameVRAMTransfer", sBattlerNameVRAMTransfer, "u16*8")
QZ_MACHDATA static VramRun sMaxHPNumberVRAMTransfer[BOX_KINDS];
QZ_ASSET(QZ_GAME_CODE, "healthbox_sMaxHPNumberVRAMTransfer", sMaxHPNumberVRAMTransfer, "u16*2")
QZ_MACHDATA static VramRun sCaughtIconVRAMTransfer[BOX_KINDS];
QZ_ASSET(QZ_GAME_CODE, "healthbox_sCaughtIconVRAMTransfer", sCaughtIconVRAMTransfer, "u16*2")
QZ_MACHDATA static VramRun sStatusIconVRAMTransfer[BOX_KINDS];
QZ_ASSET(QZ_GAME_CODE, "healthbox_sStatusIconVRAMTransfer", sStatusIconVRAMTransfer, "u16*2")
QZ_MACHDATA static VramRun sHPDisplayLeftVRAMTransfer[BOX_KINDS];
QZ_ASSET(QZ_GAME_CODE, "healthbox_sHPDisplayLeftVRAMTransfer", sHPDisplayLeftVRAMTransfer, "u16*2")
QZ_MACHDATA static VramRun sHPDisplayRightVRAMTransfer[BOX_KINDS];
QZ_ASSET(QZ_GAME_CODE, "healthbox_sHPDisplayRightVRAMTransfer", sHPDisplayRightVRAMTransfer, "u16*2")
QZ_MACHDATA static VramRun sHPDisplaySlashVRAMTransfer[BOX_RUN_KINDS];
QZ_ASSET(QZ_GAME_CODE, "healthbox_sHPDisplaySlashVRAMTransfer", sHPDisplaySlashVRAMTransfer, "u16*2")

namespace {

// Working record of one flash, allocated by Healthbox_StartLevelUpFlash and freed by the task in
// its last run.
struct LevelUpFlash {
  Healthbox *box;
  // Belongs to the caller and is written when the flash ends, so it must stay valid until then.
  u8 *done;
  u8 state;
  u8 paletteSlot;
  // Signed, so that stepping down by 2 can be tested against zero without wrapping.
  s8 level;
};

// Decides which way a box slides and whether the arrow's resources are loaded and unloaded. Kinds
// from HEALTHBOX_SAFARI up count as the player's.
bool PlayerSide(u8 kind) { return kind == HEALTHBOX_SOLO_PLAYER || kind == HEALTHBOX_PLAYER_SLOT_1 ||
                                  kind == HEALTHBOX_PLAYER_SLOT_2 || kind >= HEALTHBOX_SAFARI; }

// The kind's template; none for a kind past the table.
const SpriteTemplate *TemplateOf(u8 kind) {
  switch (kind) {
  case HEALTHBOX_SOLO_PLAYER: return &sHealthBoxTemplate_SoloPlayer;
  case HEALTHBOX_SOLO_ENEMY: return &sHealthBoxTemplate_SoloEnemy;
  case HEALTHBOX_PLAYER_SLOT_1: return &sHealthBoxTemplate_PlayerSlot1;
  case HEALTHBOX_ENEMY_SLOT_1: return &sHealthBoxTemplate_EnemySlot1;
  case HEALTHBOX_PLAYER_SLOT_2: return &sHealthBoxTemplate_PlayerSlot2;
  case HEALTHBOX_ENEMY_SLOT_2: return &sHealthBoxTemplate_EnemySlot2;
  case HEALTHBOX_SAFARI:
  case HEALTHBOX_WENDMOOR: return &sHealthBoxTemplate_NoPlayerVren;
  default: ErrorHandling_AssertFail(); return nullptr;
  }
}

// A box the battle has not set up yet belongs to no battle.
u32 BattleType(const Healthbox *box) { return box->battleSys ? BattleSystem_GetBattleType(box->battleSys) : 0; }

// The box's character data in main-screen OBJ memory; none without one.
u32 ImageAddress(const Healthbox *box) {
  // Put and Get take G2D_VRAM_ADDR_NONE as a sign to leave video memory alone, so drawing into a
  // box without a sprite does nothing.
  if (!box->mainSprite || !box->mainSprite->sprite) return G2D_VRAM_ADDR_NONE;
  return QVS_G2dGetImageLocation(Sprite_GetImageProxy(box->mainSprite->sprite), G2D_VRAM_TYPE_2DMAIN);
}

// Copies `length` bytes into the box at `offset`, straight into character
// memory in 16-bit units; a run past OBJ memory is cut to it.
void Put(const Healthbox *box, const void *src, u32 offset, u32 length) {
  const u32 at = ImageAddress(box);
  if (at == G2D_VRAM_ADDR_NONE || length == 0) return;
  const u32 to = at + offset;
  if (to >= OBJ_VRAM_BYTES) return;
  if (length > OBJ_VRAM_BYTES - to) length = OBJ_VRAM_BYTES - to;
  // The copy is made in halfwords because this video memory doesn't take single-byte writes. An
  // odd length loses its last byte.
  MIi_CpuCopy16(src, (u8 *)G2_GetOBJCharPtr() + to, length & ~1u);
}

// Reads box pixels back so that DrawLevelNumber can change part of a tile. The buffer is first
// filled with 0xFF, colour 15 in both pixels of a byte, so whatever can't be read comes back as
// plain colour 15 rather than as stack contents.
void Get(const Healthbox *box, void *dst, u32 offset, u32 length) {
  const u32 at = ImageAddress(box);
  std::memset(dst, 0xFF, length);
  if (at == G2D_VRAM_ADDR_NONE || length == 0) return;
  const u32 from = at + offset;
  if (from >= OBJ_VRAM_BYTES) return;
  if (length > OBJ_VRAM_BYTES - from) length = OBJ_VRAM_BYTES - from;
  std::memcpy(dst, (const u8 *)G2_GetOBJCharPtr() + from, length);
}

// `tiles` tiles of the parts sheet from `index` (a run past the sheet
// copies what of it lies inside).
void PutTiles(const Healthbox *box, u32 index, u32 offset, u32 length) {
  const u32 start = index * TILE_BYTES;
  if (start >= sizeof sHealthBoxPartsBitmap) return;
  // The source is limited here and the destination in Put, so neither end of the copy can run
  // over, even with a table length that is too long.
  const u32 room = (u32)sizeof sHealthBoxPartsBitmap - start;
  Put(box, sHealthBoxPartsBitmap + start, offset, length < room ? length : room);
}

// The kind's row of a table of `n`; none past it.
template <typename T, u32 N>
const T *RowOf(T (&table)[N], u8 kind) {
  return kind < N ? &table[kind] : nullptr;
}

// Cuts a request down to what this kind of box can show, so callers may ask for more parts than it
// has. Safari and park boxes keep just their ball texts, and the other kinds lose those.
// HealthBox_DrawInfo relies on this to keep numbers off an enemy's box.
u32 AllowedParts(const Healthbox *box, u32 parts) {
  const u32 safari = HEALTHBOX_SAFARI_BALL_COUNT | HEALTHBOX_SAFARI_BALLS_LEFT;
  const u32 park = HEALTHBOX_PARK_BALL_COUNT | HEALTHBOX_PARK_BALLS_LEFT;
  if (box->kind == HEALTHBOX_SAFARI) return parts & safari;
  if (box->kind == HEALTHBOX_WENDMOOR) return parts & park;
  parts &= ~(safari | park);
  switch (box->kind) {
  case HEALTHBOX_SOLO_PLAYER: parts &= ~HEALTHBOX_CAUGHT; break;
  case HEALTHBOX_PLAYER_SLOT_1:
  case HEALTHBOX_PLAYER_SLOT_2:
    parts &= ~(HEALTHBOX_CAUGHT | HEALTHBOX_EXP_GAUGE);
    // A double-battle player box shows either the gauge or the HP numbers.
    // Healthbox_ToggleHPDisplayMode flips the flag before it redraws, so that the newly chosen
    // part passes this test.
    parts &= (box->flags & HEALTHBOX_HP_AS_NUMBERS) ? ~HEALTHBOX_GAUGE : ~(HEALTHBOX_CURRENT_HP | HEALTHBOX_MAX_HP);
    break;
  default: parts &= ~(HEALTHBOX_CURRENT_HP | HEALTHBOX_MAX_HP | HEALTHBOX_EXP_GAUGE); break;
  }
  if (BattleType(box) & BT_TRAINER) parts &= ~HEALTHBOX_CAUGHT;
  return parts;
}

// Three glyph places: the number rendered into a 96-byte buffer of colour
// 15; an HP past them shows 999, a level outside 1-100 its nearest end.
void RenderDigits(FontSpecialChars *glyphs, u32 value, u32 padding, u8 *tiles) {
  // Without glyphs the buffer stays colour 15, so the old number is still overwritten by an empty
  // field.
  std::memset(tiles, 0xFF, DIGIT_BYTES);
  if (glyphs) FontSpecialChars_DrawBattleScreenText(glyphs, value, DIGITS, padding, tiles);
}

// Takes a signed value because callers hand HP on as u32; a negative one, cast back, shows as 0
// and not as 999.
u32 ShownHP(s32 hp) { return hp < 0 ? 0 : hp > (s32)HP_DIGITS_MAX ? HP_DIGITS_MAX : (u32)hp; }

// Draws the value passed in, not box->curHP, since during a gauge animation the number shown runs
// ahead of the stored HP.
void DrawCurrentHP(Healthbox *box, u32 hp) {
  const VramRunPair *run = RowOf(sCurrentHPNumberVRAMTransfer, box->kind);
  if (!run) return;
  u8 tiles[DIGIT_BYTES];
  RenderDigits(BattleSystem_GetSpecialCharsHP(box->battleSys), ShownHP((s32)hp), 1, tiles);
  // The three digits may be split over two places in the sprite. With a first length of 32, for
  // instance, one digit goes to the first run and the other 64 bytes to the second. Both lengths
  // are held to what is left of the 96-byte buffer.
  const u32 first = run->length1 < DIGIT_BYTES ? run->length1 : DIGIT_BYTES;
  Put(box, tiles, run->offset1, first);
  const u32 second = run->length2 < DIGIT_BYTES - first ? run->length2 : DIGIT_BYTES - first;
  Put(box, tiles + first, run->offset2, second);
}

void DrawMaxHP(Healthbox *box) {
  const VramRun *run = RowOf(sMaxHPNumberVRAMTransfer, box->kind);
  if (!run) return;
  u8 tiles[DIGIT_BYTES];
  RenderDigits(BattleSystem_GetSpecialCharsHP(box->battleSys), ShownHP(box->maxHP), 0, tiles);
  Put(box, tiles, run->offset, run->length < DIGIT_BYTES ? run->length : DIGIT_BYTES);
}

// The level sits half a tile low: each glyph's upper half goes to the
// lower half of its tile in the first run, its lower half to the upper
// half of the tile below in the second.
void DrawLevelNumber(Healthbox *box) {
  const VramRunPair *run = RowOf(sLevelNumberVRAMTransfer, box->kind);
  if (!run) return;
  // The first 96 bytes of work hold the tiles of the upper run and the next 96 those of the lower
  // run.
  u8 glyphs[DIGIT_BYTES], work[2 * DIGIT_BYTES];
  const u32 level = box->level < LEVEL_MIN ? LEVEL_MIN : box->level > LEVEL_MAX ? LEVEL_MAX : box->level;
  RenderDigits(BattleSystem_GetSpecialCharsLevel(box->battleSys), level, 0, glyphs);
  const u32 first = run->length1 < DIGIT_BYTES ? run->length1 : DIGIT_BYTES;
  const u32 second = run->length2 < DIGIT_BYTES ? run->length2 : DIGIT_BYTES;
  // The tiles are read before they are changed because each is only half covered by a digit.
  // Writing them without this would wipe the box artwork in the other half.
  Get(box, work, run->offset1, first);
  Get(box, work + DIGIT_BYTES, run->offset2, second);
  const u32 half = TILE_BYTES / 2;
  for (u32 t = 0; t < DIGITS; t++) {
    // A tile has 8 rows of 4 bytes, so half is 16 bytes or 4 rows. Glyph rows 0-3 land in rows 4-7
    // of the upper tile, and glyph rows 4-7 in rows 0-3 of the tile below.
    std::memcpy(work + t * TILE_BYTES + half, glyphs + t * TILE_BYTES, half);
    std::memcpy(work + (t + DIGITS) * TILE_BYTES, glyphs + t * TILE_BYTES + half, half);
  }
  Put(box, work, run->offset1, first);
  Put(box, work + DIGIT_BYTES, run->offset2, second);
}

void DrawLevelMark(Healthbox *box) {
  const VramRunPair *run = RowOf(sLevelIconVRAMTransfer, box->kind);
  if (!run) return;
  // Gender picks one of three versions of the mark, the last for neither 0 nor 1. The matching
  // lower part sits 12 tiles further on in the sheet, so 60 goes with 72, 62 with 74 and 64 with
  // 76.
  const u32 first = box->gender == 1 ? 60 : box->gender == 0 ? 62 : 64;
  PutTiles(box, first, run->offset1, run->length1);
  PutTiles(box, first + 12, run->offset2, run->length2);
}

// A text of the battle's messages rendered into an off-screen window of
// `width` x 2 tiles; the caller copies its rows and frees it.
Window *RenderText(Healthbox *box, const String *text, u8 width) {
  BgConfig *config = BattleSystem_GetBgConfig(box->battleSys);
  if (!config) return nullptr;
  Window *window = Window_New(HEAP_BATTLE, 1);
  if (!window) return nullptr;
  Window_AddToTopLeftCorner(config, window, width, 2, 0, TEXT_FILL);
  // A window that got no pixel buffer is given back here, so callers can use window->pixels
  // without a test of their own.
  if (!window->pixels) {
    Heap_Free(window);
    return nullptr;
  }
  Text_AddPrinterWithParamsColorAndSpacing(window, 0, text, 0, 0, TEXT_NO_DELAY, TEXT_COLOURS, 0, 0, nullptr);
  return window;
}

void FreeText(Window *window) {
  Window_Remove(window);
  Heap_Free(window);
}

void DrawName(Healthbox *box) {
  const NameRuns *runs = RowOf(sBattlerNameVRAMTransfer, box->kind);
  MessageLoader *messages = box->battleSys->battleMessages;
  // This test comes before the allocations below, so returning here has nothing to free.
  if (!runs || !messages) return;
  Voskel *creature = BattleSystem_GetPartyVoskel(box->battleSys, box->battler, box->partySlot);
  String *name = String_Init(NAME_CHARS, HEAP_BATTLE);
  String *pattern = MessageLoader_GetNewString(messages, NAME_MESSAGE);
  StringTemplate *names = StringTemplate_Default(HEAP_BATTLE);
  if (creature) StringTemplate_SetNickname(names, 0, Voskel_GetBoxVoskel(creature));
  StringTemplate_Format(names, name, pattern);
  if (Window *window = RenderText(box, name, 8)) {
    const u8 *top = (const u8 *)window->pixels, *bottom = top + NAME_ROW_BYTES;
    // Each row is split at the length of its first run, and the rest continues from there. If
    // runs[0] were 192 bytes long, the upper row's last 64 bytes would go to runs[2]. The limits
    // keep both pieces inside the 256-byte row.
    const u32 a = runs->runs[0].length < NAME_ROW_BYTES ? runs->runs[0].length : NAME_ROW_BYTES;
    const u32 b = runs->runs[1].length < NAME_ROW_BYTES ? runs->runs[1].length : NAME_ROW_BYTES;
    Put(box, top, runs->runs[0].offset, a);
    Put(box, bottom, runs->runs[1].offset, b);
    Put(box, top + a, runs->runs[2].offset, runs->runs[2].length < NAME_ROW_BYTES - a ? runs->runs[2].length : NAME_ROW_BYTES - a);
    Put(box, bottom + b, runs->runs[3].offset, runs->runs[3].length < NAME_ROW_BYTES - b ? runs->runs[3].length : NAME_ROW_BYTES - b);
    FreeText(window);
  }
  StringTemplate_Free(names);
  String_Free(pattern);
  String_Free(name);
}

void DrawMark(Healthbox *box, const VramRun *run, u32 tile) {
  if (run) PutTiles(box, tile, run->offset, run->length);
}

// Gives the first sheet tile of a status icon; the icons start three tiles apart. Other values
// give the blank tiles, which DrawMark still copies, so an icon that no longer applies is erased.
u32 StatusTile(u8 status) {
  switch (status) {
  case 1: return 47;
  case 2: return 50;
  case 3: return 53;
  case 4: return 44;
  case 5: return 41;
  default: return TILE_BLANK;
  }
}

// A ball text's two rows, each split into its first 192 bytes and the
// rest.
void DrawBallText(Healthbox *box, u32 message, bool count, const u16 (&offsets)[4]) {
  MessageLoader *messages = box->battleSys->battleMessages;
  if (!messages) return;
  String *text = MessageLoader_GetNewString(messages, message);
  if (count) {
    String *formatted = String_Init(BALL_TEXT_CHARS, HEAP_BATTLE);
    StringTemplate *values = StringTemplate_Default(HEAP_BATTLE);
    StringTemplate_SetNumber(values, 0, box->ballCount, 2, 1, 1);
    StringTemplate_Format(values, formatted, text);
    StringTemplate_Free(values);
    String_Free(text);
    // The pattern was freed above, so text now owns the formatted string and the single free at
    // the end serves both cases.
    text = formatted;
  }
  if (Window *window = RenderText(box, text, 13)) {
    const u8 *top = (const u8 *)window->pixels, *bottom = top + BALL_ROW_BYTES;
    Put(box, top, offsets[0], BALL_SPLIT);
    Put(box, bottom, offsets[1], BALL_SPLIT);
    Put(box, top + BALL_SPLIT, offsets[2], BALL_ROW_BYTES - BALL_SPLIT);
    Put(box, bottom + BALL_SPLIT, offsets[3], BALL_ROW_BYTES - BALL_SPLIT);
    FreeText(window);
  }
  String_Free(text);
}

// Moves the box relative to its template's place, not to where it is now. Repeated calls therefore
// don't add up, and an offset of 0, 0 brings it home.
void SetPosition(Healthbox *box, s32 dx, s32 dy) {
  const SpriteTemplate *t = TemplateOf(box->kind);
  if (!t || !box->mainSprite) return;
  ManagedSprite_SetPositionXY(box->mainSprite, (s16)(t->x + dx), (s16)(t->y + dy));
}

// Moves the box 24 pixels per run from its present position and sets HEALTHBOX_SCROLL_DONE at the
// end, for others to wait on. The height is left alone.
void Healthbox_Task_Scroll(SysTask *task, void *param) {
  auto *box = (Healthbox *)param;
  const SpriteTemplate *t = TemplateOf(box->kind);
  if (!t || !box->mainSprite) {
    // With nothing to move, the slide still reports itself as done, so code waiting for the flag
    // doesn't hang. This also ends a slide whose sprite was deleted on the way.
    box->flags |= HEALTHBOX_SCROLL_DONE;
    SysTask_Done(task);
    return;
  }
  s16 x, y;
  ManagedSprite_GetPositionXY(box->mainSprite, &x, &y);
  const s32 home = t->x;
  const bool out = box->flags & HEALTHBOX_SCROLL_OUT;
  s32 nx = x;
  bool stop = false;
  if (PlayerSide(box->kind)) {
    // The step that passes the limit is pulled back to it. A player's box going out stands at 24,
    // 48 and so on up to 144, then 168 is cut to 160 and the task ends on its seventh run.
    if (out) nx += SLIDE_STEP, stop = nx > home + (s32)SLIDE_FAR, nx = stop ? home + (s32)SLIDE_FAR : nx;
    else nx -= SLIDE_STEP, stop = nx < home, nx = stop ? home : nx;
  } else {
    if (out) nx -= SLIDE_STEP, stop = nx < home - (s32)SLIDE_STEP, nx = stop ? home - (s32)SLIDE_STEP : nx;
    else nx += SLIDE_STEP, stop = nx > home, nx = stop ? home : nx;
  }
  ManagedSprite_SetPositionXY(box->mainSprite, (s16)nx, y);
  if (stop) {
    box->flags |= HEALTHBOX_SCROLL_DONE;
    SysTask_Done(task);
  }
}

// SetPosition puts x back at the template's place on each run, so bobbing works against a slide
// that is still under way. At 20 degrees a run, one full bob takes 18 runs.
void Healthbox_Task_Bob(SysTask *, void *param) {
  auto *box = (Healthbox *)param;
  box->bobAngle += 20;
  if (box->bobAngle >= 360) box->bobAngle -= 360;
  // Scales the sine by 0x1800 / 0x1000, or 1.5. A sine of 4096 becomes 6144, and dividing by 4096
  // gives 1 pixel. The division rounds toward zero, so -3072 gives 0 where a shift would give -1
  // and make the bob lopsided.
  const s64 product = (s64)CalcSineDegrees(box->bobAngle) * 0x1800 >> 12;
  SetPosition(box, 0, (s32)(product / 4096));
}

// Runs through states 0 to 3. The level goes 2, 4, 6, 8, 10 and back 8, 6, 4, 2, 0 in ten runs;
// the eleventh restores the normal palette, reports the end and frees the record.
void Healthbox_Task_LevelUpFlashAnimation(SysTask *task, void *param) {
  auto *flash = (LevelUpFlash *)param;
  Healthbox *box = flash->box;
  auto *manager = BattleSystem_GetSpriteManager(box->battleSys);
  auto *palettes = (PaletteData *)BattleSystem_GetPaletteData(box->battleSys);
  auto blend = [&] {
    // Blends just the 16 colours of the flash palette's slot, so other sprites using the box
    // palette keep their colours.
    if (palettes) PaletteData_Blend(palettes, PLTTBUF_MAIN_OBJ, (u16)(flash->paletteSlot * 16), 16, (u8)flash->level, FLASH_COLOUR);
  };
  switch (flash->state) {
  case 0: {
    const s32 slot = manager ? SpriteManager_FindPlttResourceOffset(manager, BOX_FLASH_PALETTE, G2D_VRAM_TYPE_2DMAIN) : 0;
    flash->paletteSlot = (u8)(slot < 0 ? 0 : slot);
    // The box is switched to the flash palette before the first blend, because the blend wouldn't
    // show on it otherwise.
    if (box->mainSprite) ManagedSprite_SetExplicitPalette(box->mainSprite, flash->paletteSlot);
    flash->state = 1;
  }
    [[fallthrough]];
  case 1:
    flash->level += 2;
    if (flash->level >= (s8)FLASH_TOP) flash->level = (s8)FLASH_TOP, flash->state = 2;
    blend();
    return;
  case 2:
    flash->level -= 2;
    if (flash->level <= 0) flash->level = 0, flash->state = 3;
    blend();
    return;
  default: {
    const s32 slot = manager ? SpriteManager_FindPlttResourceOffset(manager, BOX_PALETTE, G2D_VRAM_TYPE_2DMAIN) : 0;
    if (box->mainSprite) ManagedSprite_SetExplicitPalette(box->mainSprite, (u32)(slot < 0 ? 0 : slot));
    *flash->done = 1;
    // The record is freed after its last use, and the task ends in the same run, so it can't be
    // entered again with a dangling pointer.
    Heap_Free(flash);
    SysTask_Done(task);
    return;
  }
  }
}

SpriteSystem *Sprites(const Healthbox *box) { return (SpriteSystem *)BattleSystem_GetSpriteSystem(box->battleSys); }

// A template's characters, cells and animations under their own ids, and
// the box palette.
void LoadSet(Healthbox *box, VARC *archive, const SpriteTemplate *t) {
  SpriteSystem *system = Sprites(box);
  SpriteManager *manager = BattleSystem_GetSpriteManager(box->battleSys);
  auto *palettes = (PaletteData *)BattleSystem_GetPaletteData(box->battleSys);
  if (!t || !system || !manager) return;
  SpriteSystem_LoadCharResObjFromOpenVarc(system, manager, archive, (u32)t->resources[SPRITE_RESOURCE_CHAR], TRUE,
                                          G2D_VRAM_TYPE_2DMAIN, t->resources[SPRITE_RESOURCE_CHAR]);
  SpriteSystem_LoadPaletteBufferFromOpenVarc(palettes, PLTTBUF_MAIN_OBJ, system, manager, archive, BOX_PALETTE_MEMBER,
                                             FALSE, 1, G2D_VRAM_TYPE_2DMAIN, BOX_PALETTE);
  SpriteSystem_LoadCellResObjFromOpenVarc(system, manager, archive, (u32)t->resources[SPRITE_RESOURCE_CELL], TRUE,
                                          t->resources[SPRITE_RESOURCE_CELL]);
  SpriteSystem_LoadAnimResObjFromOpenVarc(system, manager, archive, (u32)t->resources[SPRITE_RESOURCE_ANIM], TRUE,
                                          t->resources[SPRITE_RESOURCE_ANIM]);
}

// The kind's set, the flash's private palette and, for safari and park
// boxes, their own.
void HealthBox_LoadResources(Healthbox *box, VARC *archive) {
  LoadSet(box, archive, TemplateOf(box->kind));
  SpriteSystem *system = Sprites(box);
  SpriteManager *manager = BattleSystem_GetSpriteManager(box->battleSys);
  auto *palettes = (PaletteData *)BattleSystem_GetPaletteData(box->battleSys);
  if (!system || !manager) return;
  SpriteSystem_LoadPaletteBufferFromOpenVarc(palettes, PLTTBUF_MAIN_OBJ, system, manager, archive, BOX_PALETTE_MEMBER,
                                             FALSE, 1, G2D_VRAM_TYPE_2DMAIN, BOX_FLASH_PALETTE);
  if (box->kind >= HEALTHBOX_SAFARI)
    SpriteSystem_LoadPaletteBufferFromOpenVarc(palettes, PLTTBUF_MAIN_OBJ, system, manager, archive,
                                               BOX_PARK_PALETTE_MEMBER, FALSE, 1, G2D_VRAM_TYPE_2DMAIN,
                                               BOX_PARK_PALETTE);
}

// The box sprite from the kind's template, its animation a tick on.
void HealthBox_DrawSprite(Healthbox *box, SpriteSystem *system, SpriteManager *manager, const SpriteTemplate *t) {
  box->mainSprite = KeepMadeSprite(SpriteSystem_NewSprite(system, manager, t));
  if (box->mainSprite) ManagedSprite_TickFrame(box->mainSprite);
}

// The arrow's resources, for player-side boxes; no arrow sprite is made.
void HealthBox_LoadMainPalette(Healthbox *box, VARC *archive) {
  if (PlayerSide(box->kind)) LoadSet(box, archive, &sHealthBoxTemplate_Arrow);
}

void Healthbox_UnloadMainSpriteObjects(SpriteManager *manager, const SpriteTemplate *t) {
  SpriteManager_UnloadCharObjById(manager, t->resources[SPRITE_RESOURCE_CHAR]);
  SpriteManager_UnloadCellObjById(manager, t->resources[SPRITE_RESOURCE_CELL]);
  SpriteManager_UnloadAnimObjById(manager, t->resources[SPRITE_RESOURCE_ANIM]);
}

}  // namespace

// For battler types other than BTR_PLAYER the number is returned unchanged as the box kind, so the
// BTR_ and HEALTHBOX_ values must stay in step. In a battle flagged both park and safari, park
// wins.
u8 HealthBox_Type(u32 battlerType, u32 battleType) {
  switch (battlerType) {
  case BTR_PLAYER:
    if (battleType & BT_PARK) return HEALTHBOX_WENDMOOR;
    if (battleType & BT_SAFARI) return HEALTHBOX_SAFARI;
    return HEALTHBOX_SOLO_PLAYER;
  case BTR_ENEMY:
  case BTR_PLAYER_SLOT_1:
  case BTR_ENEMY_SLOT_1:
  case BTR_PLAYER_SLOT_2:
  case BTR_ENEMY_SLOT_2: return (u8)battlerType;
  default: ErrorHandling_AssertFail(); return HEALTHBOX_SOLO_PLAYER;
  }
}

void Healthbox_CreateMainSprite(Healthbox *box) {
  VARC *archive = VARC_ctor(BOX_ARCHIVE, HEAP_BATTLE);
  // The resources must be loaded before the sprite is made, since the template refers to them by
  // id. The archive is opened once and stays open until the arrow's resources are loaded too.
  HealthBox_LoadResources(box, archive);
  const SpriteTemplate *t = TemplateOf(box->kind);
  SpriteSystem *system = Sprites(box);
  SpriteManager *manager = BattleSystem_GetSpriteManager(box->battleSys);
  if (t && system && manager) HealthBox_DrawSprite(box, system, manager, t);
  HealthBox_LoadMainPalette(box, archive);
  if (archive) VARC_dtor(archive);
}

void Healthbox_DeleteMainSprite(Healthbox *box) {
  // The bob task is stopped first, because it holds the box pointer and would otherwise keep
  // running after the sprite is gone.
  if (box->bobTask) SysTask_Done(box->bobTask), box->bobTask = nullptr;
  if (box->mainSprite) Sprite_DeleteAndFreeResources(box->mainSprite);
  box->mainSprite = nullptr;
}

void Healthbox_DestroySprites(Healthbox *box) {
  // The sprite goes before the characters, cells and animations it draws from.
  Healthbox_DeleteMainSprite(box);
  SpriteManager *manager = box->battleSys ? BattleSystem_GetSpriteManager(box->battleSys) : nullptr;
  if (!manager) return;
  if (const SpriteTemplate *t = TemplateOf(box->kind)) Healthbox_UnloadMainSpriteObjects(manager, t);
  if (PlayerSide(box->kind)) Healthbox_UnloadMainSpriteObjects(manager, &sHealthBoxTemplate_Arrow);
}

// The hp argument is used for the current HP number alone; the gauge and the maximum come from the
// box. The sprite must already exist.
void HealthBox_DrawInfo(Healthbox *box, u32 hp, u32 parts) {
  if (!box->mainSprite) {
    ErrorHandling_AssertFail();
    return;
  }
  parts = AllowedParts(box, parts);
  if (parts & HEALTHBOX_GAUGE) {
    // Arming with a change of 0 makes the gauge show the stored HP at once. It also replaces a
    // change that is still being played, so don't ask for HEALTHBOX_GAUGE in the middle of an HP
    // animation; the same goes for HEALTHBOX_EXP_GAUGE and experience.
    HealthBox_CalcHP(box, 0);
    HealthBox_DrawGauge(box, GAUGE_HP);
  }
  if (parts & HEALTHBOX_CURRENT_HP) DrawCurrentHP(box, hp);
  if (parts & HEALTHBOX_MAX_HP) DrawMaxHP(box);
  if (parts & (HEALTHBOX_GENDER_MARK | HEALTHBOX_LEVEL_MARK)) DrawLevelMark(box);
  if (parts & HEALTHBOX_LEVEL_NUMBER) DrawLevelNumber(box);
  if (parts & HEALTHBOX_NAME) DrawName(box);
  if (parts & HEALTHBOX_EXP_GAUGE) {
    HealthBox_CalcExp(box, 0);
    HealthBox_DrawGauge(box, GAUGE_EXP);
  }
  if (parts & HEALTHBOX_CAUGHT)
    DrawMark(box, RowOf(sCaughtIconVRAMTransfer, box->kind), box->caughtSpecies == 1 ? TILE_CAUGHT : TILE_BLANK);
  if (parts & HEALTHBOX_STATUS) DrawMark(box, RowOf(sStatusIconVRAMTransfer, box->kind), StatusTile(box->status));
  const bool safari = parts & HEALTHBOX_SAFARI_BALL_COUNT;
  if (parts & (HEALTHBOX_SAFARI_BALL_COUNT | HEALTHBOX_PARK_BALL_COUNT))
    DrawBallText(box, safari ? BALL_LABEL_SAFARI : BALL_LABEL_PARK, false, {576, 832, 2560, 2816});
  if (parts & (HEALTHBOX_SAFARI_BALLS_LEFT | HEALTHBOX_PARK_BALLS_LEFT))
    DrawBallText(box, safari ? BALLS_LEFT_SAFARI : BALLS_LEFT_PARK, true, {1088, 1344, 3072, 3328});
}

void Healthbox_ToggleHPDisplayMode(Healthbox *box) {
  // Other kinds have no second display mode. The test also keeps the direct table lookups below
  // within their rows, as they don't go through RowOf.
  if (box->kind != HEALTHBOX_PLAYER_SLOT_1 && box->kind != HEALTHBOX_PLAYER_SLOT_2) return;
  box->flags ^= HEALTHBOX_HP_AS_NUMBERS;
  const VramRun &left = sHPDisplayLeftVRAMTransfer[box->kind], &right = sHPDisplayRightVRAMTransfer[box->kind];
  if (box->flags & HEALTHBOX_HP_AS_NUMBERS) {
    // In number mode just the second tile of each end piece is replaced, hence the extra
    // TILE_BYTES. Going back redraws both end pieces and then blanks the second tile on the right.
    PutTiles(box, TILE_NUMBERS_LEFT, left.offset + TILE_BYTES, TILE_BYTES);
    PutTiles(box, TILE_NUMBERS_RIGHT, right.offset + TILE_BYTES, TILE_BYTES);
    DrawMark(box, &sHPDisplaySlashVRAMTransfer[box->kind], TILE_SLASH);
    HealthBox_DrawInfo(box, (u32)box->curHP, HEALTHBOX_CURRENT_HP | HEALTHBOX_MAX_HP);
  } else {
    DrawMark(box, &left, TILE_HP_LEFT);
    DrawMark(box, &right, TILE_HP_RIGHT);
    PutTiles(box, TILE_BLANK, right.offset + TILE_BYTES, TILE_BYTES);
    HealthBox_DrawInfo(box, (u32)box->curHP, HEALTHBOX_GAUGE);
  }
}

void HealthBox_Enable(Healthbox *box, BOOL show) {
  if (box->mainSprite) ManagedSprite_SetDrawFlag(box->mainSprite, show);
}

void Healthbox_SetExplicitPriority(Healthbox *box, u8 priority) {
  if (box->mainSprite) ManagedSprite_SetExplicitPriority(box->mainSprite, priority);
}

void HealthBox_OffsetPositionXY(Healthbox *box, s32 dx, s32 dy) {
  if (!box->mainSprite) {
    ErrorHandling_AssertFail();
    return;
  }
  SetPosition(box, dx, dy);
}

void HealthBox_Scroll(Healthbox *box, u32 out) {
  if (!box || !box->mainSprite) {
    ErrorHandling_AssertFail();
    return;
  }
  // Both flags are cleared before the task starts, so a done flag left from an earlier slide can't
  // be taken for the end of this one.
  box->flags &= (u8)~(HEALTHBOX_SCROLL_OUT | HEALTHBOX_SCROLL_DONE);
  if (out) box->flags |= HEALTHBOX_SCROLL_OUT;
  // A slide in first places the box 160 pixels off its home, to the right for the player's side
  // and to the left for an enemy. A slide out starts from home.
  const s32 start = out ? 0 : PlayerSide(box->kind) ? (s32)SLIDE_FAR : -(s32)SLIDE_FAR;
  HealthBox_OffsetPositionXY(box, start, 0);
  SysTask_Start(Healthbox_Task_Scroll, box, SLIDE_PRIORITY);
}

void Healthbox_Activate(Healthbox *box) {
  if (BattleType(box) & (BT_SAFARI | BT_PARK)) return;
  Healthbox_StartBobAnimation(box);
}

void Healthbox_Deactivate(Healthbox *box) { Healthbox_StopBobAnimation(box); }

void Healthbox_StartBobAnimation(Healthbox *box) {
  // A second call while bobbing changes nothing, so there is never more than one bob task per box,
  // and bobTask is enough to stop it.
  if (box->bobTask) return;
  box->bobAngle = 0;
  box->bobTask = SysTask_Start(Healthbox_Task_Bob, box, BOB_PRIORITY);
}

void Healthbox_StopBobAnimation(Healthbox *box) {
  if (box->bobTask) SysTask_Done(box->bobTask), box->bobTask = nullptr;
  box->bobAngle = 0;
  // The bob may be stopped while a pixel off, so the box is put back at its template's place.
  SetPosition(box, 0, 0);
}

void Healthbox_StartLevelUpFlash(Healthbox *box, u8 *done) {
  *done = 0;
  auto *flash = (LevelUpFlash *)Heap_Alloc(HEAP_BATTLE, sizeof(LevelUpFlash));
  // Without its record there is no flash to wait for.
  if (!flash) {
    *done = 1;
    return;
  }
  std::memset(flash, 0, sizeof *flash);
  flash->box = box;
  flash->done = done;
  SysTask_Start(Healthbox_Task_LevelUpFlashAnimation, flash, FLASH_PRIORITY);
}

void dummy_02268468(Healthbox *) {}
void dummy_0226846C(Healthbox *) {}

const u8 *GetHealthBoxPartsTile(u32 index) {
  return index < PARTS_TILES ? sHealthBoxPartsBitmap + index * TILE_BYTES : nullptr;
}

// ---------------------------------------------------------------- gauges

namespace {

// Prepares a gauge change. The change comes in as a gain when positive but is stored negated, so a
// stored value above 0 is a loss. It is first cut so the result stays within 0 and max: with 10 of
// 50 HP, -25 becomes -10 and 10 is stored.
void Arm(s32 *cur, s32 max, s32 *stored, s32 *state, s32 change) {
  *state = GAUGE_NOT_STARTED;
  if (*cur + change < 0) change = -*cur;
  if (*cur + change > max) change = max - *cur;
  *stored = -change;
  if (*cur < 0) *cur = 0;
  if (*cur > max) *cur = max;
}

s32 Clamp(s32 v, s32 max) { return v < 0 ? 0 : v > max ? max : v; }

}  // namespace

// Call this before Healthbox_DrawHPBar is called in a loop. It leaves curHP at the old value apart
// from bringing it into range; the change itself is booked when the animation ends.
void HealthBox_CalcHP(Healthbox *box, s32 change) {
  Arm(&box->curHP, box->maxHP, &box->hpChange, &box->hpGaugeState, change);
}

void HealthBox_CalcExp(Healthbox *box, s32 change) {
  Arm(&box->curExp, box->maxExp, &box->expChange, &box->expGaugeState, change);
}

// Moves the displayed value one step toward value - change and returns it, or returns -1 if it had
// already arrived. The final value is thus returned once before the -1. A negative change raises
// the gauge.
s32 UpdateGauge(s32 max, s32 value, s32 change, s32 *displayed, u8 cells, u16 step) {
  const s32 width = (u8)(cells * 8);
  // With fewer points than pixels, whole points would make the gauge jump, so the displayed value
  // is kept in 1/256 points and step is ignored. Otherwise it is in plain points. FillCells makes
  // the same test and must agree on the unit.
  const bool fine = max < width;
  if (*displayed == GAUGE_NOT_STARTED) *displayed = fine ? value * 256 : value;
  const s32 target = Clamp(value - change, max);
  if (fine ? (target == *displayed >> 8 && (*displayed & 0xFF) == 0) : target == *displayed) return -1;
  if (fine) {
    // A maximum of 0 has nothing to move through.
    const s32 per = (s32)_s32_div_f(max * 256, width);
    if (per <= 0) return -1;
    s32 shown;
    if (change < 0) {
      *displayed += per;
      shown = *displayed >> 8;
      // Snapping to exactly target * 256 leaves no fraction, which the arrival test above needs to
      // see on the next call.
      if (shown >= target) *displayed = target * 256, shown = target;
    } else {
      *displayed -= per;
      // A falling value is rounded up, so the number changes only once a whole point is gone: 5014
      // is 19 and a fraction and still shows 20. A rising value is rounded down instead.
      shown = (*displayed >> 8) + ((*displayed & 0xFF) != 0 ? 1 : 0);
      if (shown <= target) *displayed = target * 256, shown = target;
    }
    return shown;
  }
  if (change < 0) {
    *displayed += step;
    if (*displayed > target) *displayed = target;
  } else {
    *displayed -= step;
    if (*displayed < target) *displayed = target;
  }
  return *displayed;
}

// Counts how many pixels a change moves the gauge by, without regard to direction. A gain of 500
// from 0 of 1000 on 12 cells moves it from 0 to 48. The casts to s8 hold because a full gauge is
// 96 pixels.
u8 CalcGaugeFill(s32 value, s32 change, s32 max, u8 cells) {
  // No maximum, no pixels to move through.
  if (max <= 0) return 0;
  const s32 width = cells * 8;
  const s32 target = Clamp(value - change, max);
  const s8 a = (s8)(s32)_s32_div_f(value * width, max), b = (s8)(s32)_s32_div_f(target * width, max);
  return (u8)(a > b ? a - b : b - a);
}

// Turns the displayed value into a fill of 0 to 8 pixels for each cell, from the left, and returns
// the total. With 50 of 100 on 6 cells, 50 * 48 / 100 = 24 gives 8, 8, 8, 0, 0, 0.
u8 FillCells(u32 max, s32 value, s32 change, s32 *displayed, u8 *cellArray, u8 cells) {
  const s32 target = Clamp(value - change, (s32)max);
  std::memset(cellArray, 0, cells);
  const u32 width = (u32)cells * 8;
  // A maximum of 0 draws an empty gauge.
  u32 filled = max ? (u32)_u32_div_f((u32)*displayed * width, max) : 0;
  // For small maxima the displayed value is in 1/256 points, as in UpdateGauge, and the factor is
  // taken out after the division to keep precision: 5014 * 48 / 20 = 12033, and 12033 >> 8 = 47
  // pixels.
  if (max < width) filled >>= 8;
  // A gauge that won't end at zero keeps at least one pixel, so 1 HP of 700 doesn't look like
  // none. The end value decides this, so a gauge on its way to 0 can become empty.
  if (filled == 0 && target > 0) {
    cellArray[0] = 1;
    return 1;
  }
  u32 left = filled;
  for (u32 i = 0; i < cells && left; i++) {
    const u32 fill = left >= 8 ? 8 : left;
    cellArray[i] = (u8)fill;
    left -= fill;
  }
  return (u8)filled;
}

void DrawGauge(Healthbox *box, u32 gauge) {
  u8 cells[EXP_CELLS];
  if (gauge == GAUGE_HP) {
    const VramRunPair *run = RowOf(sHPGaugeVRAMTransfer, box->kind);
    if (!run) return;
    const u8 pixels = FillCells((u32)box->maxHP, box->curHP, box->hpChange, &box->hpGaugeState, cells, HP_CELLS);
    const u8 band = App_BarColor(pixels, HP_CELLS * 8);
    // Each colour has nine tiles in the sheet, for fills of 0 to 8 pixels: 2-10, 11-19 and 20-28.
    // The cell's fill is added to the base.
    const u32 base = band == HEALTH_BAR_GREEN ? 2 : band == HEALTH_BAR_YELLOW ? 11 : 20;
    // Number of cells that fit in the first run; the cells after them continue in the second.
    const u32 k = run->length1 / TILE_BYTES;
    for (u32 i = 0; i < HP_CELLS; i++)
      PutTiles(box, base + cells[i], i < k ? run->offset1 + TILE_BYTES * i : run->offset2 + TILE_BYTES * (i - k),
               TILE_BYTES);
    return;
  }
  FillCells((u32)box->maxExp, box->curExp, box->expChange, &box->expGaugeState, cells, EXP_CELLS);
  // At the top level the gauge is drawn empty, whatever experience is stored.
  if (box->level == LEVEL_MAX) std::memset(cells, 0, sizeof cells);
  for (u32 i = 0; i < EXP_CELLS; i++)
    PutTiles(box, TILE_EXP + cells[i],
             i < EXP_FIRST_RUN ? EXP_OFFSET_1 + TILE_BYTES * i : EXP_OFFSET_2 + TILE_BYTES * (i - EXP_FIRST_RUN),
             TILE_BYTES);
}

// Moves a gauge one step and draws it, passing on UpdateGauge's result. HP moves by one point a
// call, or by one pixel when the maximum is below 48.
s32 HealthBox_DrawGauge(Healthbox *box, u32 gauge) {
  s32 r;
  if (gauge == GAUGE_HP) {
    r = UpdateGauge(box->maxHP, box->curHP, box->hpChange, &box->hpGaugeState, HP_CELLS, 1);
  } else {
    u32 pixels = CalcGaugeFill(box->curExp, box->expChange, box->maxExp, EXP_CELLS);
    // Keeps the divisor above 0 when the change is too small to move a pixel.
    if (pixels == 0) pixels = 1;
    // Points per pixel, so the experience gauge moves about a pixel a call whatever the amounts: a
    // gain of 500 over 48 pixels gives steps of 10 and takes 50 calls.
    const s32 quotient = (s32)_s32_div_f(box->expChange, (s32)pixels);
    r = UpdateGauge(box->maxExp, box->curExp, box->expChange, &box->expGaugeState, EXP_CELLS,
                    (u16)(quotient < 0 ? -quotient : quotient));
  }
  // In number mode the gauge tiles are left alone, but the value above still moves, so the number
  // counts at the same pace.
  if (gauge != GAUGE_HP || !(box->flags & HEALTHBOX_HP_AS_NUMBERS)) DrawGauge(box, gauge);
  // Reset only after the drawing above, which still reads the displayed value. The next animation
  // has to be armed again through HealthBox_CalcHP or HealthBox_CalcExp.
  if (r == -1) (gauge == GAUGE_HP ? box->hpGaugeState : box->expGaugeState) = 0;
  return r;
}

s32 Healthbox_DrawHPBar(Healthbox *box) {
  const s32 r = HealthBox_DrawGauge(box, GAUGE_HP);
  s32 shown = r;
  // HP is booked here and not earlier, because UpdateGauge works out its target from curHP -
  // hpChange on each call, and changing curHP midway would shift that target. At -1 the number is
  // drawn from the booked value.
  if (r == -1) box->curHP -= box->hpChange, shown = box->curHP;
  HealthBox_DrawInfo(box, (u32)shown, HEALTHBOX_CURRENT_HP);
  return r;
}

// Call once per step until it returns -1, which is when the gain is booked. No kind is checked
// here, and the cell offsets are those of the solo player's box, the one kind AllowedParts leaves
// this gauge.
s32 Healthbox_DrawExpBar(Healthbox *box) {
  const s32 r = HealthBox_DrawGauge(box, GAUGE_EXP);
  if (r == -1) box->curExp -= box->expChange;
  return r;
}

}  // namespace QZ_NS
