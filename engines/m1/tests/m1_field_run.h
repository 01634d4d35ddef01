// Continues the kit's saved game into its field: onField is called on the
// first frame the field runs without an event, then `after` more frames
// pass (or until stop() holds). Frames are capped; false when the field
// never came up.
#pragma once
#include <filesystem>
#include <functional>
#include <vector>

#include "m1/actor_save.h"
#include "m1/field_actor.h"
#include "m1/field_player.h"
#include "m1/fieldmap.h"
#include "m1/game_system.h"
#include "m1/ovl.h"
#include "m1/player_save.h"
#include "m1/save_control.h"

#include "m1_saved_game.h"
#include "m1_test.h"

namespace m1test {

// Whether an overlay of that id is loaded in any region.
inline bool OverlayLoaded(s32 id) {
  using namespace QZ_NS;
  for (u32 r = 0; r < OVL_REGIONS; r++)
    for (u32 i = 0; i < QJL_OvlGetListCount(r); i++)
      if (QJL_OvlGetList(r)[i].loaded && QJL_OvlGetList(r)[i].id == id) return true;
  return false;
}
// Whether the current event or one it returns to runs `f`.
inline bool InEventChain(QZ_NS::GSYS *gsys, QZ_NS::GameEventFunc f) {
  using namespace QZ_NS;
  for (GameEvent *e = gsys ? GSYS_GetNowEvent(gsys) : nullptr; e; e = GameEvent_GetReturnEvent(e))
    if (e->callback == f) return true;
  return false;
}

class FieldRunTest : public M1Test {
 protected:
  // The kit's folder with `save` on its card, the game started afresh and
  // the game system queued as the continue menu queues it.
  static void ContinueTheSave(const std::vector<romfix::Bytes> &save) {
    using namespace QZ_NS;
    std::filesystem::copy(Kit("/game/KXAO"), ".",
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    WriteSavedGame(save);
    ContinueTheCard();
  }
  // The game started afresh on the card as save.bin holds it, the game
  // system queued as the continue menu queues it.
  static void ContinueTheCard() {
    using namespace QZ_NS;
    StartUp();
    PortTest_EntryGameSystem = nullptr;
    u8 location[28];
    SaveControl_GetPlayerLocation(SaveControl_GetInstance(), location);
    GCTX_ProcMgrQueueProc(-1, &GAMESYSTEM_PROC_FUNCTIONS,
                          GameSystem_CreateProcData(GAMESYS_ENTRY_CONTINUE, 0, location, 0));
  }
  static bool ContinueIntoTheField(const std::function<void(QZ_NS::GSYS *)> &onField, int after,
                                   const std::function<bool()> &stop = nullptr,
                                   const std::vector<romfix::Bytes> &save = SavedGame()) {
    using namespace QZ_NS;
    ResetCaught reset;
    ContinueTheSave(save);
    bool seen = false;
    for (int tick = 0; tick < 1200 && after >= 0 && !(stop && stop()); tick++) {
      GSYS *gsys = PortTest_EntryGameSystem;
      Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
      if (!seen && field && Field_CheckMapLoadFinished(field) && !GSYS_GetNowEvent(gsys)) {
        seen = true;
        onField(gsys);
      } else if (seen && !stop) {
        after--;
      }
      PressKeys(0);
      QJLAppMainLoopPass();
    }
    return seen;
  }
  // The kit's saved game with the player on (x, z) of zone A facing `face`
  // (0 up, 1 down, 2 left, 3 right) and `people` behind the saved person.
  static std::vector<romfix::Bytes> SavedGameAt(u32 x, u32 z, u32 face, const std::vector<m1kit::KitPerson> &people) {
    constexpr u16 kFacingAngles[4] = {0x0000, 0x8000, 0x4000, 0xC000};
    std::vector<romfix::Bytes> save = SavedGame();
    romfix::Bytes &player = save[28];
    SavePut32(player, kSavedPlayerMirror + 4, (x << 16) + 0x8000);
    SavePut32(player, kSavedPlayerMirror + 12, (z << 16) + 0x8000);
    SavePut16(player, kSavedPlayerMirror + 24, kFacingAngles[face]);
    size_t at = QZ_NS::ACTOR_SAVE_RECORD_SIZE;
    for (const m1kit::KitPerson &p : people) {
      const romfix::Bytes record = m1kit::KitSavedPerson(p);
      std::copy(record.begin(), record.end(), save[41].begin() + at);
      at += QZ_NS::ACTOR_SAVE_RECORD_SIZE;
    }
    return save;
  }
  // The kit's saved game with zone A's watcher behind the saved person.
  static std::vector<romfix::Bytes> SavedGameWithWatcher() {
    std::vector<romfix::Bytes> save = SavedGame();
    const romfix::Bytes watcher = m1kit::KitSavedPerson(m1kit::kZoneAWatcher);
    std::copy(watcher.begin(), watcher.end(), save[41].begin() + QZ_NS::ACTOR_SAVE_RECORD_SIZE);
    return save;
  }
  static QZ_NS::FldActor *Watcher(QZ_NS::Field *field) {
    return QZ_NS::FindFieldActor(QZ_NS::Field_GetActorSystem(field), m1kit::kZoneAWatcher.uniqueId);
  }
  // Continues `save` into the field: start(field) before its first main
  // frame without an event, before(field, n) ahead of main frame n and after(field, n) once
  // it ran, for `frames` main frames (capped), keys(n) held on main frame
  // n; the main frames run.
  static int RunMainFrames(const std::vector<romfix::Bytes> &save, const std::function<void(QZ_NS::Field *)> &start,
                           const std::function<void(QZ_NS::Field *, int)> &before,
                           const std::function<void(QZ_NS::Field *, int)> &after, int frames,
                           const std::function<u32(int)> &keys = nullptr) {
    using namespace QZ_NS;
    ResetCaught reset;
    ContinueTheSave(save);
    int main = 0;
    bool started = false;
    for (int tick = 0; tick < 2400 && main < frames; tick++) {
      GSYS *gsys = PortTest_EntryGameSystem;
      Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
      // The start waits for the first main frame without an event; then
      // every main frame counts, events or not.
      const bool mainNext = field && Field_CheckMapLoadFinished(field) && field->stage == FIELD_STAGE_RUN &&
                            field->alternate == 0 && (started || !GSYS_GetNowEvent(gsys));
      if (mainNext && !started) started = true, start(field);
      if (mainNext && before) before(field, main);
      PressKeys(mainNext && keys ? keys(main) : 0);
      QJLAppMainLoopPass();
      // A frame that closed the field (a battle, a warp) has no field to show.
      GSYS *still = PortTest_EntryGameSystem;
      const bool same = field && still && (Field *)GSYS_GetField(still) == field;
      if (mainNext && after && same) after(field, main);
      if (mainNext) main++;
    }
    return main;
  }
  // Continues `save` and runs its main frames (the field up, no event, its
  // first frame of two) with keys(n) held on main frame n; seen(field) is
  // called after each, until it answers false or the frames run out.
  static void RunMainFrames(const std::vector<romfix::Bytes> &save, const std::function<u32(int)> &keys,
                            const std::function<bool(QZ_NS::Field *)> &seen) {
    using namespace QZ_NS;
    ResetCaught reset;
    ContinueTheSave(save);
    int main = -1;
    for (int tick = 0; tick < 2400; tick++) {
      GSYS *gsys = PortTest_EntryGameSystem;
      Field *field = gsys ? (Field *)GSYS_GetField(gsys) : nullptr;
      const bool mainNext = field && Field_CheckMapLoadFinished(field) && field->stage == FIELD_STAGE_RUN &&
                            !GSYS_GetNowEvent(gsys) && field->alternate == 0;
      if (mainNext) main++;
      PressKeys(mainNext ? keys(main) : 0);
      try {
        QJLAppMainLoopPass();
      } catch (const Terminated &) {
        break;
      }
      if (!mainNext || !(field = (Field *)GSYS_GetField(gsys)) || !Field_GetPlayer(field)) continue;
      if (!seen(field)) break;
    }
  }
};

}  // namespace m1test
