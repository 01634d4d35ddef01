// The road of a screen the field opens: the game started through the
// engine's own start and loop on the continue application, and a field
// task pushed once the field's map load has ended; each frame the keys
// come from the case's player.
#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "f/application.h"
#include "f/field_system.h"
#include "f/field_task.h"
#include "f/main.h"
#include "f/save_data.h"
#include "f/script.h"
#include "f/sys_task.h"
#include "f/system.h"
#include "f/vars_flags.h"

#include "f_frames.h"
#include "field_fixture.h"
#include "fkit.h"
#include "font_fixture.h"
#include "script_fixture.h"

namespace ftest {

// Runs up to `frames` frames or until `ended`; `launched` tells whether
// the task was pushed. `press` holds the keys `answer` gives for a frame.
inline void RunOverTheField(QZ_NS::FieldTaskFunc task, void *env, u32 frames, const bool &ended, bool &launched,
                            const std::function<u32(u32 frame)> &answer, void (*press)(u32 keys)) {
  using namespace QZ_NS;
  VantorStartUp();
  InitApplication();
  EnqueueApplication(-1, &gFieldSystemContinueTemplate);
  gFrameHook = [](u32) {};
  u32 fieldFrames = 0;
  for (u32 frame = 0; frame < frames && !ended; frame++) {
    if (sFieldSystem) fieldFrames++;
    if (!launched && sFieldSystem && fieldFrames > 2 && !sFieldSystem->task) {
      launched = true;
      FieldSystem_CreateTask(sFieldSystem, task, env);
    }
    press(answer(frame));
    MainLoopPass();
    press(0);
  }
  gFrameHook = nullptr;
}

// A case of a screen over the field: the kit's files the field and the
// screens read in the case's folder, the frame hook dropped after.
class FieldScreenTest : public FontFixture {
 protected:
  void SetUp() override {
    FontFixture::SetUp();
    UseKitFile(fkit::kSoundArchivePath);
    UseKitFile(fkit::kSpriteAnimPath);
    for (u32 archive : {2u, 3u, 4u, 5u, 9u, 15u, 17u, 19u, 33u, 34u, 41u, 51u, 82u, fkit::kCapsuleArchive, 109u, 117u, 121u, 147u,
                        145u, 167u, 168u})
      UseKitFile(PathOf(archive).c_str());
    UseKitFile(fkit::kBaseSpeciesPath);
    UseKitFile(fkit::kTownMapBlockPath);
    UseKitFile(fkit::kTownMapDescriptionsPath);
    for (const char *list : fkit::kTownMapResourceLists)
      if (*list) UseKitFile(list);
    gFrames = 0;
  }
  void TearDown() override {
    gFrameHook = nullptr;
    FontFixture::TearDown();
  }
};

// The kit's saved game continued onto map A through the game's own start
// and loop: the field map's files and the save in the case's folder.
class SavedFieldTest : public FieldScreenTest {
 protected:
  void SetUp() override {
    FieldScreenTest::SetUp();
    for (u32 a : {fkit::kMatrixArchive, fkit::kEventsArchive, fkit::kWildArchive, fkit::kInitScriptArchive,
                  fkit::kLandArchive, fkit::kEncounterDataArchive, fkit::kLookoutSpriteArchive, 2u, 3u, 57u, 58u, 59u,
                  137u, 38u, 66u, 67u, 26u})
      UseKitFile(PathOf(a).c_str());
    for (const std::string &file : FieldMapKitFiles()) UseKitFile(file.c_str());
    std::filesystem::copy_file(Kit((std::string("/") + fkit::kSavedGamePath).c_str()), "save.bin");
  }
  // The continue onto map A; whether the field runs with no task.
  static bool Continue() {
    using namespace QZ_NS;
    VantorStartUp();
    InitApplication();
    EnqueueApplication(-1, &gFieldSystemContinueTemplate);
    gFrameHook = [](u32) {};
    for (u32 f = 0; f < 300; f++) {
      MainLoopPass();
      if (sFieldSystem && sFieldSystem->runningFieldMap && !sFieldSystem->task && f > 10) return true;
    }
    return false;
  }
};

// The continued game running common scripts a case writes, each until the
// field has no task again.
class SavedScriptTest : public SavedFieldTest {
 protected:
  bool Run(const std::vector<fkit::FieldScript> &scripts, u16 id) {
    if (!WriteCommonScripts(scripts) || !Continue()) return false;
    return RunAgain(id);
  }
  static bool RunAgain(u16 id) {
    using namespace QZ_NS;
    ScriptManager_Set(sFieldSystem, id, nullptr);
    for (u32 f = 0; f < 200; f++) {
      MainLoopPass();
      if (!sFieldSystem->task) return true;
    }
    return false;
  }
  static QZ_NS::SaveData *Save() { return QZ_NS::sFieldSystem->saveData; }
  static u16 *Var(u16 id) { return QZ_NS::VarsFlags_GetVarAddress(QZ_NS::SaveData_GetVarsFlags(Save()), id); }
};

}  // namespace ftest
