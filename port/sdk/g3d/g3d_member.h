// The lengths of animation members. The draw's animation calls take the
// member's address only, and a file from the game folder can be damaged or
// crafted: the code that found a member gives its length here, and the joint
// and texture SRT decoders read nothing past it. A member nobody gave a
// length is bounded by the recorded file that holds it, if any.
#pragma once
#include "base/qz_types.h"
#include "fnd/fnd_reslen.h"

extern "C" {
// Records (or, with 0, forgets) the length of the member at `member`.
void QVS_G3dAnmSetMemberLength(const void *member, u32 length);
}

namespace g3dm {

// One member's bytes as a decoder reads them: reads past a recorded length
// give 0 and log one line per member and kind.
class Member {
 public:
  Member(const void *member, const char *kind);
  bool Has(u64 at, u64 n) const;
  u32 Rd32(u64 at) const;
  u16 Rd16(u64 at) const;
  s16 RdS16(u64 at) const { return (s16)Rd16(at); }
  u8 Rd8(u64 at) const;
  // The offset of p from the member's start (p inside or just past it).
  u64 At(const void *p) const { return (u64)((const u8 *)p - a_); }
  const u8 *Base() const { return a_; }

 private:
  bool Fits(u64 at, u64 n) const;
  const u8 *a_;
  u64 len_;  // UINT64_MAX: not recorded
  const char *kind_;
  qvsres::Extent file_;  // the file that bounds it when no length was given
};

}  // namespace g3dm
