// The beacon receiver: offers of nearby parents rebuilt from their fixed
// fragments and member beacons, aged once per scan, with the scan locked on
// a parent whose offer is still incomplete.
#include "base/machine_mem.h"
#include "mb/mb_private.h"

// Turns single beacons into a list of up to 16 offers. MB_RecvGameInfoBeacon checks a beacon,
// StoreElement finds or opens its entry, Analyze merges the payload into it, and CheckComplete
// reports changes through the callback. MB_CountGameInfoLifetime must be called regularly beside
// this, because it alone frees slots and ends a lock that has lasted too long. All functions work
// on the status that S() picks, where inUse, valid, complete and locked carry one bit for each
// entry.
QZ_MACHBSS static MbBeaconRecvStatus mbrs;
QZ_MACHBSS static MbBeaconRecvStatus *mbrsp;
QZ_MACHBSS static u8 bssDescbuf[WM_BSS_DESC_SIZE] __attribute__((aligned(8)));
QZ_MACHBSS static MbScanLockFunc sLockFunc;
QZ_MACHBSS static MbScanUnlockFunc sUnlockFunc;

static MbBeaconRecvStatus *S() { return mbrsp ? mbrsp : &mbrs; }
static const u8 *Payload(const u8 *desc) { return desc + WM_BSS_GINFO + WM_GI_USER; }
static u8 FileNo(const u8 *payload) { return (u8)(payload[MB_BP_KIND] >> 2); }

void MBi_SetBeaconRecvStatusBufferDefault(void) { mbrsp = &mbrs; }
void MBi_SetBeaconRecvStatusBuffer(MbBeaconRecvStatus *list) { mbrsp = list; }
MbBeaconRecvStatus *MB_GetBeaconRecvStatus(void) { return S(); }

void MBi_SetScanLockFunc(MbScanLockFunc lock, MbScanUnlockFunc unlock) {
  sLockFunc = lock;
  sUnlockFunc = unlock;
}

void MB_InitRecvGameInfoStatus(void) {
  std::memset(S(), 0, sizeof(MbBeaconRecvStatus));
  S()->timeStep = 1;
}

// The first lock wins: while one is held, further requests do nothing. Ageing then runs in steps
// of 22, so a lock time of 801 drops below zero on the 37th count, after 36 * 22 = 792.
static void Lock(u32 index) {
  MbBeaconRecvStatus *s = S();
  if (s->locked) return;
  if (sLockFunc) sLockFunc(s->entries[index].desc + WM_BSS_BSSID);
  s->timeStep = 22;
  s->locked = (u16)(1u << index);
  s->lockTime = 801;
}

static void Unlock(void) {
  MbBeaconRecvStatus *s = S();
  if (!s->locked) return;
  if (sUnlockFunc) sUnlockFunc();
  s->timeStep = 1;
  s->locked = 0;
  s->silentCounts = 0;
}

static void ForgetInfo(MbRecvEntry &e) {
  std::memset(e.info, 0, sizeof e.info);
  e.fragments = 0;
  e.fullMask = 0;
  e.members = 0;
}

// Finds the entry with the same GGID, BSSID and file number, so a parent that offers several files
// takes one entry for each. Returns -1 and reports 4 when all slots are taken.
static int StoreElement(MbRecvCallback cb, const u8 *desc) {
  MbBeaconRecvStatus *s = S();
  const u8 *p = Payload(desc);
  const u32 ggid = wm_get<u32>(p, 0);
  for (u32 i = 0; i < MB_RECV_ENTRIES; i++) {
    MbRecvEntry &e = s->entries[i];
    if (!(s->inUse & (1u << i)) || wm_get<u32>(e.info, MB_GI_GGID) != ggid ||
        std::memcmp(e.desc + WM_BSS_BSSID, desc + WM_BSS_BSSID, 6) != 0 || e.info[MB_GI_FILE_NO] != FileNo(p))
      continue;
    if (!(s->complete & (1u << i))) Lock(i);
    return (int)i;
  }
  for (u32 i = 0; i < MB_RECV_ENTRIES; i++) {
    if (s->inUse & (1u << i)) continue;
    MbRecvEntry &e = s->entries[i];
    std::memset(&e, 0, sizeof e);
    std::memcpy(e.desc, desc, WM_BSS_DESC_SIZE);
    // Set in advance, like the copied description, so that Analyze does not mistake the first
    // beacon for a changed offer.
    e.info[MB_GI_FIXED_SEQ] = p[5];
    e.info[MB_GI_FILE_NO] = FileNo(p);
    wm_set<u32>(e.info, MB_GI_GGID, ggid);
    s->inUse |= (u16)(1u << i);
    Lock(i);
    return (int)i;
  }
  if (cb) cb(4, nullptr, 0);
  return -1;
}

static void RecvFixed(MbRecvEntry &e, const u8 *p) {
  const u8 kind = p[MB_BP_KIND] & 3, idx = p[10], count = p[11], len = p[12];
  // Index and count drive shifts of a 32-bit mask.
  if (idx >= count || count > 9) return;
  // A fragment already held is skipped unless the sequence number has changed.
  if (e.fragments & (1u << idx) && e.info[MB_GI_FIXED_SEQ] == p[5]) return;
  const u32 dst = (kind == 0 ? 0u : 544u) + idx * MB_FRAGMENT_SIZE;
  // Keeps the copy inside the fixed part. Fragment 8 of kind 0 starts at 784, so it may bring 72
  // bytes at most; more would overwrite the player fields.
  if (len > MB_FRAGMENT_SIZE || dst + len > MB_GI_FIXED_SIZE) return;
  std::memcpy(e.info + dst, p + 14, len);
  e.info[MB_GI_KIND] = kind;
  e.fragments |= 1u << idx;
  e.fullMask = (1u << count) - 1;
}

static void RecvVolat(MbRecvEntry &e, u32 index, const u8 *p) {
  MbBeaconRecvStatus *s = S();
  // Copied ahead of the early return below, so new user data gets through even when the member
  // list has not changed.
  std::memcpy(e.info + MB_GI_USER_VOLAT, p + MB_BP_USER_VOLAT, 8);
  std::memcpy(e.desc + WM_BSS_GINFO + WM_GI_USER, p, MB_BEACON_SIZE);
  const u16 players = wm_get<u16>(p, 12), changed = wm_get<u16>(p, 14);
  if (p[6] == e.info[MB_GI_VOL_SEQ] && (e.members & players) == players && e.members) return;
  if (p[6] != e.info[MB_GI_VOL_SEQ]) {
    // Exactly one step on, with 255 wrapping to 0, means that the changed bitmap covers the whole
    // difference. After a larger jump some changes were missed, so the list is built afresh.
    if ((u8)(e.info[MB_GI_VOL_SEQ] + 1) == p[6]) {
      for (u32 j = 1; j <= MB_MAX_CHILD; j++)
        if (changed & (1u << j)) {
          std::memset(e.info + MB_GI_MEMBERS + (j - 1) * sizeof(MbUserInfo), 0, sizeof(MbUserInfo));
          e.members &= (u16)~(1u << j);
        }
    } else {
      std::memset(e.info + MB_GI_MEMBERS, 0, MB_MAX_CHILD * sizeof(MbUserInfo));
      e.members = 0;
    }
    // Lets CheckComplete report 1 again once the new list is whole, even if the same players are
    // in it.
    s->complete &= (u16)~(1u << index);
    e.info[MB_GI_VOL_SEQ] = p[6];
  }
  e.info[MB_GI_PLAYER_COUNT] = p[10];
  wm_set<u16>(e.info, MB_GI_PLAYER_BITMAP, players);
  wm_set<u16>(e.info, MB_GI_CHANGED_BITMAP, changed);
  e.members |= 1;
  for (u32 k = 0; k < 4; k++) {
    const u8 *m = p + 16 + k * sizeof(MbUserInfo);
    // The upper four bits are the member number, and 0 marks an empty place. Number 3 goes to 862
    // + 2 * 22 = 906 and sets bit 3.
    const u32 n = m[0] >> 4;
    if (n == 0) continue;
    std::memcpy(e.info + MB_GI_MEMBERS + (n - 1) * sizeof(MbUserInfo), m, sizeof(MbUserInfo));
    e.members |= (u16)(1u << n);
  }
}

// False when the parent repeats itself and is taken as gone.
static bool Analyze(u32 index, u16 linkLevel, const u8 *desc) {
  MbBeaconRecvStatus *s = S();
  MbRecvEntry &e = s->entries[index];
  const u8 *p = Payload(desc);
  // A new TGID means a new session of this parent, so nothing gathered before may be mixed with
  // it.
  if (wm_get<u16>(e.desc, WM_BSS_GINFO + WM_GI_TGID) != wm_get<u16>(desc, WM_BSS_GINFO + WM_GI_TGID)) {
    ForgetInfo(e);
    std::memcpy(e.desc, desc, WM_BSS_DESC_SIZE);
    Lock(index);
  }
  if (e.info[MB_GI_FIXED_SEQ] != p[5]) {
    ForgetInfo(e);
    Lock(index);
    e.info[MB_GI_FIXED_SEQ] = p[5];
  }
  if (e.info[MB_GI_VOL_SEQ] != p[6]) Lock(index);
  // A fresh entry has lifetime 0, so its first beacon is not taken for a repeat. The fourth repeat
  // in a row sets the lifetime of all this parent's entries to 0, and the next count drops them.
  if (e.lastBeacon == p[7] && e.lifetime) {
    if (++e.repeat > 3) {
      for (u32 i = 0; i < MB_RECV_ENTRIES; i++)
        if (s->inUse & (1u << i) && std::memcmp(s->entries[i].desc + WM_BSS_BSSID, desc + WM_BSS_BSSID, 6) == 0)
          s->entries[i].lifetime = 0;
      return false;
    }
  } else {
    e.repeat = 0;
  }
  e.lastBeacon = p[7];
  e.lifetime = 6001;
  // ForgetInfo may have wiped the GGID and file number above. Without them StoreElement would not
  // find this entry again.
  wm_set<u32>(e.info, MB_GI_GGID, wm_get<u32>(p, 0));
  e.info[MB_GI_FILE_NO] = FileNo(p);
  e.linkLevel = (s16)linkLevel;
  wm_set<u16>(e.desc, WM_BSS_SSID_LEN, 32);
  std::memcpy(e.desc + WM_BSS_SSID, p, 4);
  std::memcpy(e.desc + WM_BSS_SSID + 4, desc + WM_BSS_GINFO + WM_GI_TGID, 2);
  if ((p[MB_BP_KIND] & 3) == 2) RecvVolat(e, index, p);
  else RecvFixed(e, p);
  return true;
}

static void CheckComplete(MbRecvCallback cb, u32 index) {
  MbBeaconRecvStatus *s = S();
  MbRecvEntry &e = s->entries[index];
  if (cb) cb(5, &e, index);
  const u16 players = wm_get<u16>(e.info, MB_GI_PLAYER_BITMAP);
  // The test for a nonzero player bitmap holds back an offer whose member beacon has not arrived
  // yet.
  const bool done = e.fragments && e.fragments == e.fullMask && players && e.members == players;
  const u16 bit = (u16)(1u << index);
  if (done && !(s->complete & bit)) {
    s->complete |= bit;
    s->valid |= bit;
    Unlock();
    if (cb) cb(1, &e, index);
  } else if (!done && (s->complete & bit)) {
    // The valid bit stays set, so the entry remains listed while its missing parts are gathered.
    s->complete &= (u16)~bit;
    if (cb) cb(2, &e, index);
  }
}

BOOL MB_RecvGameInfoBeacon(MbRecvCallback callback, u16 linkLevel, const u8 *description) {
  if (!description) return FALSE;
  const u8 *gi = description + WM_BSS_GINFO;
  if (wm_get<u16>(gi, WM_GI_MAGIC) != 1 || !(gi[WM_GI_ATTR] & 2)) return FALSE;
  std::memcpy(bssDescbuf, description, WM_BSS_DESC_SIZE);
  const u8 *brecvBuffp = Payload(bssDescbuf);
  // The sum runs over bytes 8 to 111 and so includes the checksum field itself, which makes an
  // intact beacon come out as 0.
  if (MBi_calc_cksum(brecvBuffp + MB_BP_CKSUM, MB_BEACON_SIZE - MB_BP_CKSUM) != 0) return FALSE;
  const int index = StoreElement(callback, bssDescbuf);
  if (index < 0) return FALSE;
  if (!Analyze((u32)index, linkLevel, bssDescbuf)) return TRUE;
  CheckComplete(callback, (u32)index);
  return TRUE;
}

// Leaves inUse alone. The zeroed lifetime falls below 0 at the next count, which then frees the
// slot.
void MB_DeleteRecvGameInfo(u32 index) {
  if (index >= MB_RECV_ENTRIES) return;
  MbBeaconRecvStatus *s = S();
  s->valid &= (u16)~(1u << index);
  s->complete &= (u16)~(1u << index);
  std::memset(&s->entries[index], 0, sizeof(MbRecvEntry));
}

// Keeps the description and the lifetime, so the entry goes on ageing as before.
void MB_DeleteRecvGameInfoWithoutBssdesc(u32 index) {
  if (index >= MB_RECV_ENTRIES) return;
  MbBeaconRecvStatus *s = S();
  s->valid &= (u16)~(1u << index);
  s->complete &= (u16)~(1u << index);
  MbRecvEntry &e = s->entries[index];
  ForgetInfo(e);
  e.linkLevel = 0;
}

void MB_CountGameInfoLifetime(MbRecvCallback callback, BOOL found) {
  MbBeaconRecvStatus *s = S();
  for (u32 i = 0; i < MB_RECV_ENTRIES; i++) {
    const u16 bit = (u16)(1u << i);
    if (!(s->inUse & bit)) continue;
    MbRecvEntry &e = s->entries[i];
    // At step 1 a lifetime of 6001 lasts 6002 counts without a beacon; at the locked step of 22 it
    // lasts 273.
    e.lifetime = (s16)(e.lifetime - s->timeStep);
    if (e.lifetime >= 0) continue;
    e.lifetime = 0;
    // Called before the entry is erased, so the callback can still read which offer was lost.
    if (s->complete & bit && callback) callback(3, &e, i);
    s->inUse &= (u16)~bit;
    MB_DeleteRecvGameInfo(i);
    if (s->locked == bit) {
      Unlock();
      s->lockTime = 0;
    }
  }
  if (!s->locked) return;
  if (s->lockTime > 0) {
    s->lockTime = (s16)(s->lockTime - s->timeStep);
    if (s->lockTime < 0) {
      Unlock();
      s->lockTime = 0;
    }
  } else if (found) {
    s->silentCounts = 0;
  } else if (++s->silentCounts > 4) {
    Unlock();
    s->lockTime = 0;
  }
}

MbRecvEntry *MB_GetGameInfoRecvList(u32 index) {
  return index < MB_RECV_ENTRIES && (S()->valid & (1u << index)) ? &S()->entries[index] : nullptr;
}
