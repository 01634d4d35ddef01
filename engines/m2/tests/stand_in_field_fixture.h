// A new game's data and actors; the stand-in field over them and the
// player made on it, for the player's cases on the grid and on rails.
#pragma once
#include "m2/field_actor.h"
#include "m2/field_nogrid_mapper.h"
#include "m2/field_player.h"
#include "m2/field_rail_tilemap.h"
#include "m2/fieldmap.h"
#include "m2/game_data.h"
#include "m2/game_system.h"

#include "m2_test.h"

namespace m2test {

class NewGameTest : public M2Test {
 protected:
  // The case puts its archives in place first.
  void StartNewGame() {
    gd_ = StartGameData();
    sys_.gameData = gd_;
    actors_ = QZ_NS::GameData_GetActorSystem(gd_);
  }
  QZ_NS::GameData *gd_ = nullptr;
  QZ_NS::GameSystem sys_{};
  QZ_NS::FldActSys *actors_ = nullptr;
};

class StandInFieldTest : public NewGameTest {
 protected:
  // The new game and the field run by `ctrl`.
  void StartStandInField(QZ_NS::FieldmapCtrlFuncs *ctrl) {
    StartNewGame();
    field_ = &standInField_;
    field_->gameSystem = &sys_;
    field_->gameData = gd_;
    field_->actorSys = actors_;
    field_->ctrl = ctrl;
  }
  QZ_NS::FieldActor *Actor() { return QZ_NS::FieldPlayer_GetActor(player_); }
  u16 Acmd() { return QZ_NS::FldAct_GetAcmd(Actor()); }
  // Frames until the actor's command is done; -1 when it never is.
  int Settle(int limit = 40) {
    for (int f = 1; f <= limit; f++) {
      if (QZ_NS::IsAllActorAcmdFinished(Actor())) return f;
      QZ_NS::FldActSys_Update(actors_);
    }
    return -1;
  }
  QZ_NS::Field *field_ = nullptr;
  QZ_NS::FieldPlayer *player_ = nullptr;
};

// The player on the rails of the no-grid mapper, which the case makes and
// loads before it places the player.
class RailPlayerTest : public StandInFieldTest {
 protected:
  // Line 0, front 2, facing `face`; with no tile map, tiles never block.
  void PlaceRailPlayer(u32 face) {
    using namespace QZ_NS;
    FldActSys_AttachField(actors_, 0, gd_, field_, nullptr, mapper_, nullptr);
    const VEC_Vec pos{0, 0, 0};
    player_ = FieldPlayer_Create(GameData_GetPlayerState(gd_), field_, &pos, 0, 0);
    FieldPlayer_CreateNogrid(player_, 0);
    const RailLocation at{0, RAIL_LOC_LINE, RAIL_DIR_RIGHT, 0, 2};
    FieldPlayer_AttachNogridActor(player_, &at);
    FldAct_SetMapAttrDisabled(Actor(), 1);
    SetActorFaceDir(Actor(), face);
  }
  void TearDown() override {
    using namespace QZ_NS;
    if (player_) FieldPlayer_Free(player_);
    FldActSys_DeleteAllActors(actors_);
    FldActSys_DetachField(actors_);
    FieldNoGridMapper_Free(mapper_);
    M2Test::TearDown();
  }
  QZ_NS::FieldNoGridMapper *mapper_ = nullptr;
};

}  // namespace m2test
