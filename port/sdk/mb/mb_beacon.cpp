// Download play's game information: the record built from the caller's
// registration, the list of programs announced, and the beacons that carry
// each record in 98-byte fixed fragments and then its members.
#include "base/machine_mem.h"
#include "fs/fs_file.h"
#include "mb/mb_private.h"

namespace {
// The sender's position. head starts the linked list of records, current is the one being
// announced and src its next fixed fragment. States 0 and 1 pick a record, 2 sets up its
// fragments, 3 sends them, 4 starts the member beacons and 5 sends those.
struct SendStatus {
  u8 *head;
  u8 *current;
  const u8 *src;
  u8 state;
  u8 volSeq;
  u8 fragIdx;
  u8 fragCount;
  u8 beaconNo;
};
}  // namespace

QZ_MACHBSS static SendStatus mbss;
QZ_MACHBSS static u8 bsendBuff[MB_BEACON_SIZE] __attribute__((aligned(32)));
QZ_MACHBSS static MbVolatCallback sSendVolatCallback;
QZ_MACHBSS static u32 sSendVolatCallbackTimming;

// The link to the next record sits in the record's bytes, which need not be
// aligned for a pointer: read and written as copies.
static u8 *Next(const u8 *info) {
  u8 *next;
  std::memcpy(&next, info + MB_GI_NEXT, sizeof next);
  return next;
}
static void SetNext(u8 *info, u8 *next) { std::memcpy(info + MB_GI_NEXT, &next, sizeof next); }

// Inverted ones' complement sum of little-endian 16-bit words; an odd last byte counts as a low
// byte. Bytes 01 02 03 give 0x0201 + 0x0003 = 0x0204, so the result is 0xFDFB.
u16 MBi_calc_cksum(const u8 *data, u32 length) {
  u32 sum = 0;
  for (u32 i = 0; i < length; i += 2) sum += (u32)data[i] | (i + 1 < length ? (u32)data[i + 1] << 8 : 0);
  sum = (sum >> 16) + (sum & 0xFFFF);
  // The first fold can carry again: 0x1FFFF becomes 0x10000, and this step brings that carry back
  // into the low half.
  sum += sum >> 16;
  return (u16)~sum;
}

static BOOL ReadIcon(const char *path, u8 *info, BOOL isCharacters) {
  if (!path) return FALSE;
  FS_File f;
  FS_InitFile(&f);
  if (!FS_OpenFile(&f, path)) return FALSE;
  const u32 want = isCharacters ? 512 : 32;
  // The palette fills the record's first 32 bytes and the characters the 512 after it. A file of
  // any other length is refused before it is read.
  BOOL ok = FS_GetLength(&f) == want && FS_ReadFile(&f, info + (isCharacters ? 32 : 0), (s32)want) == (s32)want;
  FS_CloseFile(&f);
  return ok;
}

BOOL MBi_ReadIconInfo(const char *path, u8 *info, BOOL isCharacters) { return ReadIcon(path, info, isCharacters); }

void MBi_MakeGameInfo(u8 *info, const MbGameRegistry *registry, const MbUserInfo *owner) {
  std::memset(info, 0, MB_GAME_INFO_SIZE);
  info[MB_GI_KIND] = 0;
  if (!MBi_ReadIconInfo(registry->iconPalettePath, info, FALSE) ||
      !MBi_ReadIconInfo(registry->iconCharactersPath, info, TRUE)) {
    info[MB_GI_KIND] = 1;
    // The palette may already have been read when the characters fail, so the whole icon area is
    // cleared. Kind 1 records are sent from offset 544 on, without it.
    std::memset(info, 0, 544);
  }
  wm_set<u32>(info, MB_GI_GGID, registry->ggid);
  std::memcpy(info + MB_GI_OWNER, owner, sizeof(MbUserInfo));
  info[MB_GI_PLAYER_LIMIT] = registry->playerLimit;
  if (registry->gameName)
    for (u32 i = 0; i < 48 && registry->gameName[i]; i++) wm_set<u16>(info, MB_GI_NAME + 2 * i, registry->gameName[i]);
  // Unlike the name, which stops at its terminator, the introduction is copied as a full 96 units,
  // so the caller's array must be that long.
  if (registry->introduction) std::memcpy(info + MB_GI_INTRO, registry->introduction, 96 * 2);
  info[MB_GI_PLAYER_COUNT] = 1;
  wm_set<u16>(info, MB_GI_PLAYER_BITMAP, 1);
  // Bit 0 is the parent, which is never sent as a member, so it counts as announced from the
  // start.
  wm_set<u16>(info, MB_GI_ANNOUNCED, 1);
}

void MB_InitSendGameInfoStatus(void) {
  mbss = SendStatus{};
  mbss.state = 1;
}

// Appends the caller's own record without copying it, so it must stay in place until deleted. It
// must not be in the list already, as its link is cleared first.
void MB_AddGameInfo(u8 *info) {
  MbLock lock;
  SetNext(info, nullptr);
  if (!mbss.head) {
    mbss.head = info;
    return;
  }
  u8 *last = mbss.head;
  while (Next(last)) last = Next(last);
  SetNext(last, info);
}

BOOL MB_DeleteGameInfo(u8 *info) {
  MbLock lock;
  for (u8 *prev = nullptr, *p = mbss.head; p; prev = p, p = Next(p)) {
    if (p != info) continue;
    if (prev)
      SetNext(prev, Next(info));
    else
      mbss.head = Next(info);
    // The sender reads through current in its later states, so it is sent back to pick a record
    // from the head.
    if (mbss.current == info) {
      mbss.current = nullptr;
      mbss.state = 1;
    }
    if (!mbss.head) mbss.state = 1;
    return TRUE;
  }
  return FALSE;
}

void MB_SetSendVolatCallback(MbVolatCallback callback, u32 timing) {
  MbLock lock;
  sSendVolatCallback = callback;
  sSendVolatCallbackTimming = timing;
}

void MB_SetUserVolatData(u32 ggid, const u8 *data, u32 size) {
  MbLock lock;
  for (u8 *p = mbss.head; p; p = Next(p))
    if (wm_get<u32>(p, MB_GI_GGID) == ggid) {
      // Only the first record with this ggid is changed, and fewer than 8 bytes leave the rest of
      // the older data in place.
      std::memcpy(p + MB_GI_USER_VOLAT, data, size < 8 ? size : 8);
      return;
    }
}

const u8 *MB_GetUserVolatData(const u8 *gameInfo) {
  if (!gameInfo || !(gameInfo[WM_GI_ATTR] & 2)) return nullptr;
  const u8 *payload = gameInfo + WM_GI_USER;
  if ((payload[MB_BP_KIND] & 3) != 2) return nullptr;
  return payload + MB_BP_USER_VOLAT;
}

void MB_UpdateGameInfoMember(u8 *info, const MbUserInfo *members, u16 playerBitmap, u16 changedBitmap) {
  std::memcpy(info + MB_GI_MEMBERS, members, MB_MAX_CHILD * sizeof(MbUserInfo));
  // Bit 0 is masked out and the parent added as 1, so bitmaps 0x0006 and 0x0007 both give 3
  // players.
  info[MB_GI_PLAYER_COUNT] = (u8)(1 + __builtin_popcount(playerBitmap & 0xFFFE));
  wm_set<u16>(info, MB_GI_PLAYER_BITMAP, (u16)(playerBitmap | 1));
  wm_set<u16>(info, MB_GI_CHANGED_BITMAP, changedBitmap);
  // The changed sequence number makes the sender restart this record's member beacons.
  info[MB_GI_VOL_SEQ]++;
}

static void Header(const u8 *info, u8 kind) {
  wm_set<u32>(bsendBuff, 0, wm_get<u32>(info, MB_GI_GGID));
  bsendBuff[MB_BP_KIND] = (u8)(kind | info[MB_GI_FILE_NO] << 2);
  bsendBuff[5] = info[MB_GI_FIXED_SEQ];
  bsendBuff[6] = mbss.volSeq;
  bsendBuff[7] = mbss.beaconNo++;
}

// Must run after all other bytes from the checksum field onward are set; the field itself is
// zeroed first because the sum includes it.
static void Checksum(void) {
  wm_set<u16>(bsendBuff, MB_BP_CKSUM, 0);
  wm_set<u16>(bsendBuff, MB_BP_CKSUM, MBi_calc_cksum(bsendBuff + MB_BP_CKSUM, MB_BEACON_SIZE - MB_BP_CKSUM));
}

static void HandOver(u32 ggid, u16 tgid, u8 attribute) {
  WM_SetGameInfo(nullptr, (const u16 *)bsendBuff, MB_BEACON_SIZE, ggid, tgid, attribute);
}

// Each call hands over exactly one beacon: states that only prepare loop on until one sends.
void MB_SendGameInfoBeacon(u32 ggid, u16 tgid, u8 attribute) {
  for (;;) {
    u8 *info = mbss.current;
    switch (mbss.state) {
    case 0:
    case 1:
      if (!mbss.head) return HandOver(ggid, tgid, 8);
      // Moves to the next record, or back to the head after the last one or when none is current.
      mbss.current = info = info && Next(info) ? Next(info) : mbss.head;
      mbss.fragIdx = mbss.fragCount = 0;
      mbss.volSeq = info[MB_GI_VOL_SEQ];
      mbss.state = 2;
      break;
    case 2:
      mbss.fragCount = info[MB_GI_KIND] == 0 ? 9 : 4;
      mbss.src = info + (info[MB_GI_KIND] == 0 ? 0 : 544);
      mbss.state = 3;
      break;
    case 3: {
      const u32 left = (u32)(info + MB_GI_FIXED_SIZE - mbss.src);
      const u32 len = left < MB_FRAGMENT_SIZE ? left : MB_FRAGMENT_SIZE;
      std::memset(bsendBuff, 0, MB_BEACON_SIZE);
      std::memcpy(bsendBuff + 14, mbss.src, len);
      bsendBuff[10] = mbss.fragIdx;
      bsendBuff[11] = mbss.fragCount;
      bsendBuff[12] = (u8)len;
      Header(info, info[MB_GI_KIND]);
      Checksum();
      if (++mbss.fragIdx < mbss.fragCount) mbss.src += MB_FRAGMENT_SIZE;
      else mbss.state = 4;
      return HandOver(ggid, tgid, (u8)(attribute | 3));
    }
    case 4:
      // Only the parent counts as announced again, so every present member is sent afresh.
      wm_set<u16>(info, MB_GI_ANNOUNCED, 1);
      mbss.volSeq = info[MB_GI_VOL_SEQ];
      mbss.state = 5;
      break;
    case 5: {
      if (info[MB_GI_VOL_SEQ] != mbss.volSeq) {
        mbss.state = 4;
        break;
      }
      const u32 gg = wm_get<u32>(info, MB_GI_GGID);
      std::memset(bsendBuff, 0, MB_BEACON_SIZE);
      Header(info, 2);
      bsendBuff[10] = info[MB_GI_PLAYER_COUNT];
      const u16 players = wm_get<u16>(info, MB_GI_PLAYER_BITMAP);
      wm_set<u16>(bsendBuff, 12, players);
      wm_set<u16>(bsendBuff, 14, wm_get<u16>(info, MB_GI_CHANGED_BITMAP));
      // Timing 0 runs before the user bytes are copied, so a change made here still goes out in
      // this beacon; timing 1 runs after the hand-over.
      if (sSendVolatCallbackTimming == 0 && sSendVolatCallback) sSendVolatCallback(gg);
      std::memcpy(bsendBuff + MB_BP_USER_VOLAT, info + MB_GI_USER_VOLAT, 8);
      u16 announced = wm_get<u16>(info, MB_GI_ANNOUNCED);
      u32 placed = 0;
      for (u32 j = 1; j <= MB_MAX_CHILD && placed < 4; j++) {
        // Up to four members not yet announced fit in a beacon. With players 0x003F, the first
        // carries children 1 to 4 and leaves announced at 0x001F; the next carries child 5 and
        // completes the record.
        if (!((announced ^ players) & (1u << j))) continue;
        std::memcpy(bsendBuff + 16 + placed * sizeof(MbUserInfo), info + MB_GI_MEMBERS + (j - 1) * sizeof(MbUserInfo),
                    sizeof(MbUserInfo));
        announced |= (u16)(1u << j);
        placed++;
      }
      wm_set<u16>(info, MB_GI_ANNOUNCED, announced);
      if (placed < 4) bsendBuff[16 + placed * sizeof(MbUserInfo)] &= 0x0F;
      Checksum();
      if (announced == players) mbss.state = 1;
      HandOver(ggid, tgid, (u8)(attribute | 3));
      if (sSendVolatCallbackTimming == 1 && sSendVolatCallback) sSendVolatCallback(gg);
      return;
    }
    default:
      mbss.state = 1;
      break;
    }
  }
}
