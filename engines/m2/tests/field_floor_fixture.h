// A new game's field with the player standing on an 8 x 8 floor: the game
// system, the field record and its actor system, a grid player on (3, 5)
// and the events' heap; each tile's attribute as a case sets it.
#pragma once
#include <cstring>

#include "m2_test.h"
#include "hid_frames.h"
#include "m2/field_actor.h"
#include "m2/field_player.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"
#include "m2/services.h"

namespace m2test {
extern BOOL (*gTerrainHook)(const VEC_Vec *pos, QZ_NS::MapTerrainBuf *out);
extern BOOL (*gBoundsHook)(const VEC_Vec *pos);

inline u32 gFloor[8][8];
inline BOOL FloorTerrain(const VEC_Vec *p, QZ_NS::MapTerrainBuf *out) {
  const s32 x = p->x >> 16, z = p->z >> 16;
  if (x < 0 || x > 7 || z < 0 || z > 7) return FALSE;
  out->attr = gFloor[z][x];
  out->height = 0;
  return TRUE;
}
inline BOOL FloorBounds(const VEC_Vec *p) { return p->x < 0 || p->z < 0 || p->x >= 8 << 16 || p->z >= 8 << 16; }

class FloorField : public M2Test {
 protected:
  void SetUp() override {
    using namespace QZ_NS;
    M2Test::SetUp();
    StartWithCreatureData();
    UseKitArchive("a/0/4/7");
    QJL_HeapCreateChild(1, GAMESYS_EVENT_HEAP, 0x20000);  // events, scripts and battle set-ups
    gd_ = StartGameData();
    hid_ = QuietInput();
    actors_ = GameData_GetActorSystem(gd_);
    sys_.gameData = gd_;
    field_ = &standInField_;
    field_->gameSystem = &sys_;
    field_->gameData = gd_;
    field_->actorSys = actors_;
    field_->ctrl = &FIELDMAP_CTRL_GRID;
    sys_.field = field_;
    FldActSys_AttachField(actors_, 0, gd_, field_, (FieldG3DMapper *)gFloor, nullptr, nullptr);
    std::memset(gFloor, 0, sizeof gFloor);
    gTerrainHook = FloorTerrain;
    gBoundsHook = FloorBounds;
    VEC_Vec at = {(3 << 16) + 0x8000, 0, (5 << 16) + 0x8000};
    player_ = FieldPlayer_Create(GameData_GetPlayerState(gd_), field_, &at, 0, 0);
    FieldPlayer_InitGrid(player_, 0);
    field_->player = player_;
  }
  void TearDown() override {
    gTerrainHook = nullptr;
    gBoundsHook = nullptr;
    QZ_NS::FieldPlayer_Free(player_);
    QZ_NS::FldActSys_DetachField(actors_);
    M2Test::TearDown();
  }
  QZ_NS::FieldActor *Player() { return QZ_NS::FieldPlayer_GetActor(player_); }
  // Every tile of the floor the same.
  static void Floor(u32 attr) {
    for (auto &row : gFloor)
      for (u32 &t : row) t = attr;
  }
  QZ_NS::GameData *gd_ = nullptr;
  QZ_NS::GameSystem sys_{};
  QZ_NS::Field *field_ = nullptr;
  QZ_NS::FldActSys *actors_ = nullptr;
  QZ_NS::FieldPlayer *player_ = nullptr;
  QZ_NS::QJL_HID *hid_ = nullptr;
};

} // namespace m2test
