// The player avatar as the field cases place it: while `set`, the avatar's
// state, tile and facing answer from here (the wraps in
// field_music_test.cpp), else from the game's own.
#pragma once
#include "base/qz_types.h"

namespace ftest {
struct AvatarSeen {
  bool set;
  s32 state;
  int x, z, dir;
};
extern AvatarSeen gAvatar;
}  // namespace ftest
