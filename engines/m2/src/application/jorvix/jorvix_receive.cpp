// The game sync's receiving half: the result of a waking creature, the
// optional downloads each checked and saved on its own, then the creature
// back in the boxes with what it brought, one save held at its commit
// point until the server has the receipt, and the return shown.
#include "m2/jorvix.h"

#include <cstring>
#include <initializer_list>

#include "base/machine_mem.h"
#include "host/asset.h"

#include "m2/box_save.h"
#include "m2/dide_dovuvi.h"
#include "m2/event_wifi.h"
#include "m2/game_data.h"
#include "m2/halox_save.h"
#include "m2/medal_box.h"
#include "m2/musical_save.h"
#include "m2/player_info.h"
#include "m2/qhttp_rap.h"
#include "m2/qjl_net.h"
#include "m2/random.h"
#include "m2/save_blocks.h"
#include "m2/save_control.h"
#include "m2/snd.h"
#include "m2/somnar_world.h"
#include "m2/survey_save.h"
#include "m2/tvosk_data.h"
#include "m2/voskzuv_habitat.h"
#include "m2/vsk.h"
#include "m2/vsk_data.h"

// Runs the wake-up as a chain of state functions that hand over through Jorvix_SetState.
// Jorvix_ReadResult turns the result record into pending downloads, and Jorvix_StateNextDownload
// loops through fetch, CRC check, save and cleanup until no pending entry is left.
// Jorvix_StateReceive then changes the game data in memory and starts the main save, which is left
// unadvanced after its head is written while the receipt is posted. Once that save reports done,
// the remaining states show the creature, its level gain and the downloads. Waiting states return
// without changing state and so run again on the next update.
extern "C" s32 QHTTPSetPostDataRaw(u32 connection, const void *data, u32 length);

namespace QZ_NS {

// The message that tells what came, by the set of received kinds.
QZ_MACHDATA u32 jorvix_receive_sDownloadMessages[JORVIX_DOWNLOAD_MESSAGES];
QZ_ASSET(QZ_GAME_CODE, "jorvix_receive_sDownloadMessages", jorvix_receive_sDownloadMessages, "u32")

namespace {

enum : u32 {
  KIND_HALOX = 0,
  KIND_MUSICAL = 1,
  KIND_VOSKZUV = 2,
  EXTRA_HALOX = 4,
  EXTRA_VOSKZUV = 7,
  REQ_RECEIPT = 8,
  PARAM_LEVEL = 158,
  GENDER_RATIO_FIELD = 20,
  MEDAL_RETURN = 232,
  ACTIVITY_SYNC = 28,
  MUSIC_LEVEL_UP = 1301,
  LEVEL_UP_DELAY = 180,
  RECEIPT_DELAY = 190,
  SE_SENT = 1624,
  // Result record offsets.
  R_FOREST = 4,
  R_LEVEL = 84,
  R_MUSICAL = 87,
  R_HALOX = 88,
  R_VOSKZUV = 89,
  R_MODE = 90,
  R_NOT_TAKEN = 91,
  R_ITEMS = 92,
  // The items fill bytes 92 to 131, room for twenty 16-bit ids, and the counts fill 132 to 151,
  // one byte for each of those ids. Item i therefore pairs id 92 + 2i with count 132 + i.
  R_COUNTS = 132,
  R_ENTRIES = 152,
  R_PEOPLE = 284,
  PERSON_SIZE = 32,
};

// Builds the value byte by byte, low byte first, so the pointer needs no alignment: bytes 0x34
// 0x12 give 0x1234.
u16 U16(const u8 *p) { return (u16)(p[0] | p[1] << 8); }
u32 U32(const u8 *p) { return (u32)p[0] | (u32)p[1] << 8 | (u32)p[2] << 16 | (u32)p[3] << 24; }

// Item 0 is rejected along with ids past the last one, so an empty slot in the record fails this
// test.
BOOL ValidItem(u32 item) { return item >= 1 && item <= JORVIX_ITEM_LAST; }

void Fail(Jorvix *w) { Jorvix_Error(w, JORVIX_ERR_LOCAL); }

// Moves the bar by at most one step per call and stops at the limit, but refreshes the display on
// every call.
void Progress(Jorvix *w, u32 limit) {
  if (w->progress < limit) w->progress++;
  JorvixDisp_SetProgress(w->disp, w->progress);
}

u32 BufferSize(u32 kind) {
  switch (kind) {
  case KIND_HALOX: return HaloxPictureSave_GetSize() + 4;
  case KIND_MUSICAL: return JORVIX_MUSICAL_BUFFER;
  default: return VoskzuvSkinSave_GetSize() + 4;
  }
}

// Download kinds and pending slots are separate numberings, so pending must be indexed through
// this mapping and not with the kind itself.
u32 PendingIndex(u32 kind) {
  return kind == KIND_HALOX ? JORVIX_PENDING_HALOX : kind == KIND_MUSICAL ? JORVIX_PENDING_MUSICAL : JORVIX_PENDING_VOSKZUV;
}

// A file that came bigger than its buffer is refused, never read past.
BOOL SizeFits(Jorvix *w) {
  const u32 size = JorvixDownload_GetFileSize(w->download);
  return size != 0 && size <= w->download->capacity;
}

} // namespace

// The stored CRC is a little-endian 16-bit value at offset crcAt, outside what the length counts
// when the two are equal. The caller must make sure that crcAt + 2 bytes are readable.
BOOL Jorvix_CheckFileCrc(const u8 *data, u32 length, u32 crcAt) { return getCRC16(data, length) == U16(data + crcAt); }

// Returns the part of the gain that still fits under the cap. At LEVEL_MAX - 2 a gain of 5 becomes
// 2, and at LEVEL_MAX it becomes 0, which later also skips the level-up message.
u32 Jorvix_ClampLevelGain(u32 level, u32 gain) {
  if (level >= LEVEL_MAX) return 0;
  return level + gain <= LEVEL_MAX ? gain : LEVEL_MAX - level;
}

void Jorvix_ReadResult(Jorvix *w, SomnarWorldSave *block, const u8 *r, s32 status) {
  if (status != 0) {
    Jorvix_Error(w, status);
    return;
  }
  const u32 id = U32(r);
  // A result is taken up only when its id differs from the last one stored in the save.
  // Jorvix_ReceiveVoskel stores that id, so reading the same record again queues no downloads and
  // sets no level gain.
  if (r[R_NOT_TAKEN] == 0 && id != SomnarWorldSave_GetLastResultID(block)) {
    w->resultId = id;
    w->pending[JORVIX_PENDING_MUSICAL] = r[R_MUSICAL];
    w->pending[JORVIX_PENDING_HALOX] = r[R_HALOX];
    w->pending[JORVIX_PENDING_VOSKZUV] = r[R_VOSKZUV];
    w->levelGain = U16(r + R_LEVEL);
    // These bits form the index into the download message table: a record with the first and third
    // kinds gives 1 | 4 = 5. They stay set after the pending entries are cleared, because the
    // message comes at the very end.
    if (r[R_HALOX]) w->received |= 1;
    if (r[R_MUSICAL]) w->received |= 2;
    if (r[R_VOSKZUV]) w->received |= 4;
    for (u32 i = 0; i < JORVIX_FOREST; i++) {
      const u8 *f = r + R_FOREST + i * 8;
      // The forest list ends at the first record with species 0; records behind it are ignored
      // here and in Jorvix_StateReceive.
      if (U16(f) == 0) break;
      JorvixDisp_SetFloatVoskel(w->disp, JORVIX_FLOAT_ITEMS + i, U16(f), f[4], f[5]);
    }
    for (u32 i = 0; i < JORVIX_ITEMS; i++) {
      const u32 item = U16(r + R_ITEMS + i * 2);
      if (ValidItem(item) && r[R_COUNTS + i]) JorvixDisp_SetFloatItem(w->disp, i, item);
    }
    JorvixDisp_LoadFloatGraphics(w->disp);
  }
  Jorvix_SetState(w, Jorvix_StateNextDownload);
}

// ---------------------------------------------------------------- downloads

void Jorvix_StateNextDownload(Jorvix *w) {
  // One kind is picked per pass, in this fixed order. Each kind's saving path must clear its own
  // pending entry, or this state would choose the same download again and never reach
  // Jorvix_StateReceive.
  if (w->pending[JORVIX_PENDING_HALOX]) w->kind = KIND_HALOX;
  else if (w->pending[JORVIX_PENDING_MUSICAL]) w->kind = KIND_MUSICAL;
  else if (w->pending[JORVIX_PENDING_VOSKZUV]) w->kind = KIND_VOSKZUV;
  else {
    Jorvix_SetState(w, Jorvix_StateReceive);
    return;
  }
  Jorvix_SetState(w, Jorvix_StateStartDownload);
}

void Jorvix_StateStartDownload(Jorvix *w) {
  // The buffer is sized for the current kind, so the download object must not outlive its pass.
  // Jorvix_StateWaitDownloadCleanup frees it and nulls the pointer, which makes this line create a
  // fresh one for the next kind.
  if (!w->download) w->download = JorvixDownload_Create((HeapID)w->heap, BufferSize(w->kind));
  if (JorvixDownload_Init(w->download)) Jorvix_SetState(w, Jorvix_StateSetAttr);
  else Fail(w);
}

void Jorvix_StateSetAttr(Jorvix *w) {
  if (JorvixDownload_IsFailed(w->download)) {
    Fail(w);
    return;
  }
  if (!JorvixDownload_IsSucceeded(w->download)) return;
  char *tag = jorvix_sAttrTags[w->kind];
  // The tag is used as a C string, so its last byte is forced to zero in case the text fills the
  // whole row.
  tag[sizeof jorvix_sAttrTags[0] - 1] = 0;
  if (JorvixDownload_SetAttr(w->download, tag, w->pending[PendingIndex(w->kind)]))
    Jorvix_SetState(w, Jorvix_StateGetFileList);
  else Fail(w);
}

void Jorvix_StateGetFileList(Jorvix *w) {
  if (JorvixDownload_GetFileList(w->download)) Jorvix_SetState(w, Jorvix_StateWaitFileList);
  else Fail(w);
}

void Jorvix_StateWaitFileList(Jorvix *w) {
  if (JorvixDownload_IsFailed(w->download)) {
    Fail(w);
    return;
  }
  if (!JorvixDownload_IsSucceeded(w->download)) return;
  // The size is known once the list has arrived, so this check has to come before the file itself
  // is requested into the buffer. An empty file is refused as well.
  if (!SizeFits(w)) {
    Fail(w);
    return;
  }
  JorvixDownload_ResetTimer(w->download);
  Jorvix_SetState(w, Jorvix_StateGetFile);
}

void Jorvix_StateGetFile(Jorvix *w) {
  if (JorvixDownload_GetFile(w->download)) Jorvix_SetState(w, Jorvix_StateWaitFile);
  else Fail(w);
}

void Jorvix_StateWaitFile(Jorvix *w) {
  if (JorvixDownload_IsFailed(w->download)) {
    Fail(w);
    return;
  }
  if (!JorvixDownload_IsSucceeded(w->download)) return;
  JorvixDownload_ResetTimer(w->download);
  Jorvix_SetState(w, Jorvix_StateDownloaded);
}

void Jorvix_StateDownloaded(Jorvix *w) {
  switch (w->kind) {
  case KIND_HALOX: Jorvix_SetState(w, Jorvix_StateHaloxDownloaded); break;
  case KIND_MUSICAL: Jorvix_MusicalDownloaded(w); break;
  default: Jorvix_SetState(w, Jorvix_StateVoskzuvDownloaded); break;
  }
}

void Jorvix_StateHaloxDownloaded(Jorvix *w) {
  const u8 *data = JorvixDownload_GetBuffer(w->download);
  if (!Jorvix_CheckFileCrc(data, JORVIX_HALOX_SKIN, JORVIX_HALOX_SKIN)) {
    Fail(w);
    return;
  }
  // The critical flag goes up before the save block is touched and comes down in
  // Jorvix_StateHaloxSaved, after the write is done and the buffer is released.
  w->critical = 1;
  w->saveBuffers[0] = (u8 *)QJL_HeapAlloc((HeapID)w->heap, JORVIX_HALOX_BUFFER, TRUE);
  SaveControl_LoadExtraBlock(w->save, EXTRA_HALOX, (HeapID)w->heap, w->saveBuffers[0], JORVIX_HALOX_BUFFER);
  // The copy must follow the block load, which fills the same buffer and would otherwise overwrite
  // the new skin. Only the skin bytes are replaced; the rest of the buffer stays as loaded.
  std::memcpy(w->saveBuffers[0], data, JORVIX_HALOX_SKIN);
  HaloxSettings_SetSkinCrc(HaloxSettings_GetFromGameData(w->gameData), U16(data + JORVIX_HALOX_SKIN));
  GameData_StartSaveBlock(w->gameData, EXTRA_HALOX);
  Jorvix_SetState(w, Jorvix_StateWaitHaloxSave);
}

void Jorvix_StateWaitHaloxSave(Jorvix *w) {
  const u32 r = GameData_UpdateSaveBlock(w->gameData, EXTRA_HALOX);
  if (Jorvix_SaveFailed(w, r)) return;
  if (r != SAVE_STEP_DONE) return;
  freeIntermediateSaveExtraBlksAfterLoad2(w->save, EXTRA_HALOX);
  // The skin is marked valid only after its block has been written completely, so a failed write
  // never reaches this line. Its CRC was already put in the settings before the write began.
  HaloxSettings_SetSkinValid(HaloxSettings_GetFromGameData(w->gameData), TRUE);
  Jorvix_SetState(w, Jorvix_StateHaloxSaved);
}

void Jorvix_StateHaloxSaved(Jorvix *w) {
  w->pending[JORVIX_PENDING_HALOX] = 0;
  // The buffer backs the extra block during the write, so it is freed only in this state, after
  // the save has finished and the intermediate block has been let go.
  QJL_HeapFree(w->saveBuffers[0]);
  w->saveBuffers[0] = nullptr;
  w->critical = 0;
  Jorvix_SetState(w, Jorvix_StateCleanupDownload);
}

void Jorvix_MusicalDownloaded(Jorvix *w) {
  // Cleared before the checks, unlike the other two kinds, which clear their entry only after
  // their save.
  w->pending[JORVIX_PENDING_MUSICAL] = 0;
  const u32 size = JorvixDownload_GetFileSize(w->download);
  const u32 len = size - 2;
  const u8 *data = JorvixDownload_GetBuffer(w->download);
  // The size test comes first because len is unsigned: a size of 1 would wrap to a huge length.
  // The short-circuit then keeps the CRC from being computed over such a length or over one above
  // the maximum.
  if (size < 2 || len > JORVIX_MUSICAL_MAX || !Jorvix_CheckFileCrc(data, len, 2 * (len / 2))) {
    Fail(w);
    return;
  }
  w->critical = 1;
  w->musicalJob = MusicalDist_StartWrite(w->gameData, data, len, (HeapID)w->heap);
  Jorvix_SetState(w, Jorvix_StateWaitMusicalImport);
}

void Jorvix_StateWaitMusicalImport(Jorvix *w) {
  // A null job counts as finished, so a write that produced no job moves straight on to the
  // cleanup.
  if (w->musicalJob && !MusicalDist_WriteStep((MusicalDistWork *)w->musicalJob)) return;
  w->critical = 0;
  w->musicalJob = nullptr;
  Jorvix_SetState(w, Jorvix_StateCleanupDownload);
}

void Jorvix_StateVoskzuvDownloaded(Jorvix *w) {
  const u8 *data = JorvixDownload_GetBuffer(w->download);
  if (!Jorvix_CheckFileCrc(data, JORVIX_VOSKZUV_SKIN, JORVIX_VOSKZUV_SKIN)) {
    Fail(w);
    return;
  }
  w->critical = 1;
  w->saveBuffers[1] = (u8 *)QJL_HeapAlloc((HeapID)w->heap, JORVIX_VOSKZUV_BUFFER, TRUE);
  SaveControl_LoadExtraBlock(w->save, EXTRA_VOSKZUV, (HeapID)w->heap, w->saveBuffers[1], JORVIX_VOSKZUV_BUFFER);
  std::memcpy(w->saveBuffers[1], data, JORVIX_VOSKZUV_SKIN);
  // Here the valid mark lives inside the block itself, so it is set after the copy and before the
  // save starts, and is written together with the skin.
  VoskzuvSkinSave_SetValid((VoskzuvSkinSave *)(void *)w->saveBuffers[1], 1);
  GameData_StartSaveBlock(w->gameData, EXTRA_VOSKZUV);
  Jorvix_SetState(w, Jorvix_StateWaitVoskzuvSave);
}

void Jorvix_StateWaitVoskzuvSave(Jorvix *w) {
  const u32 r = GameData_UpdateSaveBlock(w->gameData, EXTRA_VOSKZUV);
  if (Jorvix_SaveFailed(w, r)) return;
  if (r != SAVE_STEP_DONE) return;
  freeIntermediateSaveExtraBlksAfterLoad2(w->save, EXTRA_VOSKZUV);
  Jorvix_SetState(w, Jorvix_StateVoskzuvSaved);
}

void Jorvix_StateVoskzuvSaved(Jorvix *w) {
  w->pending[JORVIX_PENDING_VOSKZUV] = 0;
  QJL_HeapFree(w->saveBuffers[1]);
  w->saveBuffers[1] = nullptr;
  w->critical = 0;
  Jorvix_SetState(w, Jorvix_StateCleanupDownload);
}

void Jorvix_StateCleanupDownload(Jorvix *w) {
  if (JorvixDownload_Cleanup(w->download)) Jorvix_SetState(w, Jorvix_StateWaitDownloadCleanup);
  else Fail(w);
}

void Jorvix_StateWaitDownloadCleanup(Jorvix *w) {
  if (JorvixDownload_IsFailed(w->download)) {
    Fail(w);
    return;
  }
  if (!JorvixDownload_IsSucceeded(w->download)) return;
  JorvixDownload_Free(w->download);
  w->download = nullptr;
  if (w->progress < 100) w->progress += 10;
  JorvixDisp_SetProgress(w->disp, w->progress);
  Jorvix_SetState(w, Jorvix_StateNextDownload);
}

// ---------------------------------------------------------------- receiving

void Jorvix_AddForestVoskel(Jorvix *w, u32 species, u32 sex, u32 form, u32 move, u32 area) {
  if (species == 0 || species > JORVIX_SPECIES_LAST) return;
  form = QVL_VskSanitizeForme(species, form);
  // Ratios 0, 254 and 255 allow a single sex, so the value received is overruled with 0, 1 or 2.
  // For other ratios 0 and 1 are kept, and anything higher is replaced by a random pick.
  switch (QVL_PersonalGetParamSingle(species, form, GENDER_RATIO_FIELD)) {
  case 0: sex = 0; break;
  case 254: sex = 1; break;
  case 255: sex = 2; break;
  default:
    if (sex > 1) sex = QJL_RandomMTRange(2);
    break;
  }
  const u32 sprite = QVL_VskGetSpriteForme(species, form);
  if (area > 8) area = 0;
  TVoskData *table = LoadTVoskData((HeapID)w->heap);
  if (!table) return;
  const u32 group = IsFieldVoskelSpriteHugeBillboard(w->gameData, table, species, sex, form) ? 2 : 3;
  // An index of 0xFFFF means the table has no actor for this combination, so the visitor is
  // skipped. The table is still freed below, so no return may be added between its load and that
  // call.
  if (GetFieldVoskelActorLUTIndex_(table, species, sex, form) != 0xFFFF)
    SymbolSave_AddVoskel(getAreaNPCData(w->save), species, move & 0x3FF, sex, sprite, area, group);
  FreeTVoskData(table);
}

// Compares the stored entries with the received ones and writes only if at least one differs. The
// result index is reset together with a rewrite, since it would otherwise refer to the replaced
// set; identical entries leave it alone.
void Jorvix_SetEntries(Jorvix *, SomnarWorldSave *block, const u8 *entries) {
  BOOL same = TRUE;
  for (u32 i = 0; i < JORVIX_ENTRIES; i++)
    if (std::memcmp(SomnarWorldSave_GetResult(block, i), entries + i * JORVIX_ENTRY_SIZE, JORVIX_ENTRY_SIZE) != 0)
      same = FALSE;
  if (same) return;
  for (u32 i = 0; i < JORVIX_ENTRIES; i++) SomnarWorldSave_SetResult(block, i, entries + i * JORVIX_ENTRY_SIZE);
  SomnarWorldSave_SetResultIndex(block, JORVIX_NO_RESULT_INDEX);
}

void Jorvix_AddDideDovuviPeople(Jorvix *w, const u8 *people) {
  for (u32 i = 0; i < JORVIX_PEOPLE; i++) {
    const u8 *p = people + i * PERSON_SIZE;
    // A profile id of zero marks an unused record. It is skipped rather than ending the loop, so
    // gaps between people are allowed.
    if (U32(p + 20) == 0) continue;
    PlayerInfo info{};
    for (u32 c = 0; c < 8 && c < PLAYER_NAME_CHARS; c++) info.name[c] = U16(p + c * 2);
    info.profileId = U32(p + 20);
    info.country = p[24];
    info.province = p[25];
    info.sex = p[28];
    info.id = U32(p + 16);
    info.version = p[27];
    info.region = p[26];
    // Packs the low three bits of the id with the sex in bit 3: id 21 and a nonzero sex give 5 | 8
    // = 13.
    info.unionView = (u8)((info.id & 7) | (info.sex ? 8 : 0));
    DideDovuviEntry entry{};
    DideDovuviEntry_Init(&entry, &info, U16(p + 30), 7);
    DideDovuvi_Add(SaveControl_GetDideDovuvi(w->save), w->gameData, &entry, 2);
  }
}

void Jorvix_ReceiveVoskel(Jorvix *w) {
  if (w->creature) QJL_HeapFree(w->creature);
  w->creature = nullptr;
  // With no free slot nothing below happens: the creature stays marked asleep, the result id is
  // not recorded and no medal is given.
  if (!BoxSaveAccessor_GetNextFreeBoxSlot(w->boxes, &w->box, &w->slot)) return;
  SomnarWorldSave *block = Jorvix_Block(w);
  PartyVsk *c = (PartyVsk *)QJL_HeapAlloc((HeapID)w->heap, sizeof(PartyVsk), TRUE);
  std::memcpy(c, SomnarWorldSave_GetRuv(block), sizeof(PartyVsk));
  if (w->levelGain > 0) {
    const u32 level = VoskParty_GetParam(c, PARAM_LEVEL, nullptr);
    // The clamped gain is written back because Jorvix_StateWaitReceived uses it to decide on the
    // level-up message and to print the number. The level is raised before the insertion so that
    // the boxed creature already has it.
    w->levelGain = Jorvix_ClampLevelGain(level, w->levelGain);
    if (w->levelGain) setLevel(c, level + w->levelGain);
  }
  BoxSaveAccessor_InsertVsk(w->boxes, VoskParty_GetBoxVsk(c));
  // This party-sized copy is kept after the insertion, since the later messages and the icon are
  // made from it.
  w->creature = c;
  SomnarWorldSave_SetVoskelAsleep(block, 0);
  SomnarWorldSave_SetLastResultID(block, w->resultId);
  MedalBox_GiveMedal(SaveControl_GetMedalBox(w->save), MEDAL_RETURN);
}

void Jorvix_StateReceive(Jorvix *w) {
  w->receiving = 1;
  Jorvix_ReceiveVoskel(w);
  SomnarWorldSave *block = Jorvix_Block(w);
  if (Jorvix_HasAccountVoskel(w)) {
    const JorvixAccount *a = Jorvix_Account(w);
    Jorvix_AddForestVoskel(w, a->species, a->sex, a->form, a->move, QJL_RandomMTRange(8));
    for (u32 i = 0; i < JORVIX_ITEMS; i++) SomnarWorldSave_SetItem(block, i, a->items[i], a->counts[i]);
  } else if (w->result) {
    const u8 *r = w->result;
    for (u32 i = 0; i < JORVIX_ITEMS; i++) {
      const u32 item = U16(r + R_ITEMS + i * 2);
      // An invalid id leaves the slot in the save as it was, while a valid id is stored even with
      // a count of zero.
      if (ValidItem(item)) SomnarWorldSave_SetItem(block, i, item, r[R_COUNTS + i]);
    }
    for (u32 i = 0; i < JORVIX_FOREST; i++) {
      const u8 *f = r + R_FOREST + i * 8;
      // The record holds species at 0, move at 2, form at 4, sex at 5 and area at 6. The function
      // takes sex before form, hence the swapped order of f[5] and f[4].
      if (U16(f) == 0) break;
      Jorvix_AddForestVoskel(w, U16(f), f[5], f[4], U16(f + 2), f[6]);
    }
    Jorvix_SetEntries(w, block, r + R_ENTRIES);
    SomnarWorldSave_SetMode(block, r[R_MODE]);
    Jorvix_AddDideDovuviPeople(w, r + R_PEOPLE);
  }
  w->saveRunning = 1;
  GameData_StartSave(w->gameData);
  Jorvix_SetState(w, Jorvix_StateWaitReceiveSaveStart);
}

void Jorvix_StateWaitReceiveSaveStart(Jorvix *w) {
  Progress(w, 100);
  const u32 r = GameData_UpdateSave(w->gameData);
  if (Jorvix_SaveFailed(w, r)) return;
  // From here until Jorvix_StateWaitReceiveSave no state calls GameData_UpdateSave, and that is
  // what holds the save between its head and its commit.
  if (r == SAVE_STEP_HEAD_WRITTEN) {
    w->delay = QJL_RandomMTRange(RECEIPT_DELAY);
    Jorvix_SetState(w, Jorvix_StateFinishDownload);
  } else if (r == SAVE_STEP_DONE) {
    // A save that needs no held commit has nothing left to wait for.
    w->delay = 0;
    Jorvix_SetState(w, Jorvix_StateWaitReceiveSave);
  }
}

void Jorvix_StateFinishDownload(Jorvix *w) {
  if (w->delay) {
    w->delay--;
    return;
  }
  if (!QJL_NetIsInitialized() || w->mode == 2) {
    // No server to tell: the receipt is skipped and the save committed here.
    w->critical = 1;
    Jorvix_SetState(w, Jorvix_StateWaitReceiveSave);
    return;
  }
  w->receipt[0] = 1;
  // If sending or starting fails, the state stays the same and the next update begins again from
  // this request with the delay already used up.
  if (!w->http || !QHttpRap_SendRequest(REQ_RECEIPT, w->http)) return;
  QHTTPSetPostDataRaw(QHttpRap_GetConnection(w->http), w->receipt, sizeof w->receipt);
  if (QHttpRap_StartRequest(w->http) != 0) return;
  Jorvix_SetState(w, Jorvix_StateWaitFinishDownload);
}

void Jorvix_StateWaitFinishDownload(Jorvix *w) {
  if (!w->http || Jorvix_CheckHttpStatus(w, QHttpRap_GetStatus(w->http))) return;
  if (QHttpRap_Poll(w->http) != 0) return;
  // Raised only once the receipt request has finished, directly before the state that lets the
  // held save go on to its commit.
  w->critical = 1;
  Jorvix_SetState(w, Jorvix_StateWaitReceiveSave);
}

void Jorvix_StateWaitReceiveSave(Jorvix *w) {
  u32 r = SAVE_STEP_DONE;
  // Without a running save the preset done value stands, and the return is shown at once.
  if (w->saveRunning) r = GameData_UpdateSave(w->gameData);
  if (Jorvix_SaveFailed(w, r)) return;
  if (r != SAVE_STEP_DONE) return;
  w->saveRunning = w->receiving = w->critical = 0;
  DideDovuvi_RecordActivity(ACTIVITY_SYNC);
  JorvixMessage_ClearMessage(w->msg);
  JorvixMessage_FormatVoskelNumber(w->msg, 45, 0, w->creature);
  JorvixMessage_PrintInfoAt(w->msg, 1, 4);
  w->msg->info = 45;
  JorvixDisp_CreateActor(w->disp, 0);
  JorvixDisp_SetActorSequence(w->disp, 6, 7);
  JorvixDisp_SetActorSequence(w->disp, 0, 1);
  JorvixDisp_DeleteActor(w->disp, 13);
  // The rest of the animation is driven by this callback, which gets the display as its parameter:
  // it changes the actor's sequence, creates actor 12 and starts the icon's second sequence.
  JorvixDisp_SetActorCallback(w->disp, 0, Jorvix_OnVoskelAnimEnd);
  JorvixDisp_StartFade(w->disp, FALSE);
  JorvixDisp_CreateVoskIcon(w->disp, w->creature, 0);
  JorvixDisp_VoskIconSequence1(w->disp);
  QJL_SndSEPlay(SE_SENT);
  Jorvix_SetState(w, Jorvix_StateWaitReceived);
}

void Jorvix_OnVoskelAnimEnd(uintptr_t param, u32) {
  JorvixDisp *d = (JorvixDisp *)param;
  if (!d) return;
  JorvixDisp_SetActorSequence(d, 0, 0);
  JorvixDisp_CreateActor(d, 12);
  JorvixDisp_VoskIconSequence2(d);
}

void Jorvix_StateWaitReceived(Jorvix *w) {
  if (!JorvixMessage_IsPrintFinished(w->msg) || !Jorvix_IsInputPressed()) return;
  if (!w->levelGain) {
    Jorvix_SetState(w, Jorvix_StateShowDownloads);
    return;
  }
  JorvixMessage_ClearInfo(w->msg);
  JorvixMessage_FormatVoskelNumber(w->msg, 22, w->levelGain, w->creature);
  JorvixMessage_PrintLoaded(w->msg, FALSE);
  // The current music is paused and pushed before the level-up tune starts.
  // Jorvix_StateWaitLevelUp undoes this in reverse, with pop, unpause and fade-in, so the two
  // places must stay matched.
  QJL_SndBGMSetPaused(TRUE);
  QJL_SndBGMPush();
  QJL_SndBGMPlay(MUSIC_LEVEL_UP, 0xFFFF);
  w->delay = LEVEL_UP_DELAY;
  Jorvix_SetState(w, Jorvix_StateWaitLevelUp);
}

void Jorvix_StateWaitLevelUp(Jorvix *w) {
  if (!JorvixMessage_IsPrintFinished(w->msg)) return;
  // The countdown starts once the text is printed and lasts 180 updates. Input is not looked at
  // until it is over, so a key press cannot cut the tune short or skip the restoring of the music.
  if (w->delay) {
    if (--w->delay == 0) {
      QJL_SndBGMPop();
      QJL_SndBGMSetPaused(FALSE);
      QJL_SndBGMFadeIn(6);
    }
    return;
  }
  if (Jorvix_IsInputPressed()) Jorvix_SetState(w, Jorvix_StateShowDownloads);
}

void Jorvix_StateShowDownloads(Jorvix *w) {
  if (!w->received) {
    Jorvix_SetState(w, Jorvix_StateEnd);
    return;
  }
  JorvixMessage_ClearMessage(w->msg);
  // The mask keeps the index between 0 and 7, and 0 has already been handled above.
  const u32 n = jorvix_receive_sDownloadMessages[w->received & 7];
  JorvixMessage_LoadString(w->msg, n);
  JorvixMessage_PrintInfoAt(w->msg, 1, 8);
  w->msg->info = (s32)n;
  Jorvix_SetState(w, Jorvix_StateWaitDownloadsShown);
}

void Jorvix_StateWaitDownloadsShown(Jorvix *w) {
  if (JorvixMessage_IsPrintFinished(w->msg) && Jorvix_IsInputPressed()) Jorvix_SetState(w, Jorvix_StateEnd);
}

} // namespace QZ_NS
