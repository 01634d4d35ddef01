// The recorded lengths of animation members, keyed by address.
#include "g3d/g3d_member.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/machine_mem.h"

namespace {

enum { kSlots = 256 };

struct Slot {
  const void *member;
  u32 length;
  u32 said;  // kinds already logged for this member
};

// Machine memory: a reset brings back the members the snapshot knew.
QZ_MACHBSS Slot sSlots[kSlots];

u32 Hash(const void *p) { return (u32)(((uintptr_t)p >> 2) * 2654435761u) % kSlots; }

// The slot of `member`, or of where it would go (null when the table is full).
Slot *Find(const void *member, bool take) {
  for (u32 i = 0, h = Hash(member); i < kSlots; i++) {
    Slot &s = sSlots[(h + i) % kSlots];
    if (s.member == member) return &s;
    if (!s.member) return take ? &s : nullptr;
  }
  return nullptr;
}

u32 KindBit(const char *kind) { return kind && kind[0] == 'j' ? 1u : 2u; }

}  // namespace

extern "C" void QVS_G3dAnmSetMemberLength(const void *member, u32 length) {
  if (!member) return;
  if (length == 0) {
    // Forget it, then put the probe chain that ran through it back in order.
    Slot *s = Find(member, false);
    if (!s) return;
    *s = Slot{};
    Slot keep[kSlots];
    std::memcpy(keep, sSlots, sizeof keep);
    std::memset(sSlots, 0, sizeof sSlots);
    for (const Slot &k : keep)
      if (k.member) *Find(k.member, true) = k;
    return;
  }
  Slot *s = Find(member, true);
  if (!s) {
    static bool said;
    if (!said) std::fprintf(stderr, "qzport: g3d: more than %d animation members with lengths; %p is not bounded\n",
                            (int)kSlots, member);
    said = true;
    return;
  }
  *s = Slot{member, length, s->member == member ? s->said : 0};
}

namespace g3dm {

Member::Member(const void *member, const char *kind) : a_((const u8 *)member), len_(UINT64_MAX), kind_(kind) {
  if (const Slot *s = member ? Find(member, false) : nullptr) {
    len_ = s->length;
  } else if (member && (file_ = qvsres::Holding(member))) {
    len_ = (u64)(file_.hi - a_);
  }
}

bool Member::Fits(u64 at, u64 n) const { return len_ == UINT64_MAX || (at <= len_ && n <= len_ - at); }

bool Member::Has(u64 at, u64 n) const {
  if (Fits(at, n)) return true;
  if (file_) {
    qvsres::Refuse(file_, "g3d", kind_[0] == 'j' ? "a joint animation reads past the file's end"
                                                 : "a texture SRT animation reads past the file's end");
    return false;
  }
  Slot *s = Find(a_, false);
  const u32 bit = KindBit(kind_);
  if (s && !(s->said & bit)) {
    s->said |= bit;
    std::fprintf(stderr, "qzport: g3d: the %s at %p reads past its %u bytes: those reads give 0\n", kind_,
                 (const void *)a_, s->length);
  }
  return false;
}

u32 Member::Rd32(u64 at) const {
  u32 v = 0;
  if (Has(at, 4)) std::memcpy(&v, a_ + at, 4);
  return v;
}

u16 Member::Rd16(u64 at) const {
  u16 v = 0;
  if (Has(at, 2)) std::memcpy(&v, a_ + at, 2);
  return v;
}

u8 Member::Rd8(u64 at) const { return Has(at, 1) ? a_[at] : 0; }

}  // namespace g3dm
