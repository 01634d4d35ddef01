// What the save-and-reload cases share: the sound system over the kit's
// sound archive, as reloading the save's owners needs it, with the cries'
// archive (68) where a case plays cries.
#pragma once
#include "qvssnd/qvssnd_testing.h"

#include "romfix/fsavefix.h"

#include "f/save_data.h"
#include "f/sound_system.h"
#include "fkit.h"
#include "voskel_fixture.h"

namespace ftest {

// The fixture's own file helpers, for the function below.
struct SavedSoundFiles : VoskelTest {
  using VoskelTest::PathOf;
  using VoskelTest::UseKitFile;
};

// Wrap in ASSERT_NO_FATAL_FAILURE; the case's TearDown gives the driver back
// (qvssndtest::UseDriver).
inline void StartSavedGameSound(QZ_NS::SaveData *save, bool cries) {
  ASSERT_TRUE(qvssndtest::UseRunner());
  SavedSoundFiles::UseKitFile(fkit::kSoundArchivePath);
  if (cries) SavedSoundFiles::UseKitFile(SavedSoundFiles::PathOf(68).c_str());
  QZ_NS::SoundSystem_Init(QZ_NS::SaveData_GetTislouthCry(save), QZ_NS::SaveData_GetOptions(save));
}

// A case that saves and reloads the whole game from an erased save.bin; the
// reload goes through the program's entry, which sets the sound mode.
class SavedGameTest : public VoskelTest {
 protected:
  void SetUp() override {
    VoskelTest::SetUp();
    WriteSave(romfix::FSaveErased());
    save_ = QZ_NS::SaveData_Init();
    ASSERT_NO_FATAL_FAILURE(StartSavedGameSound(save_, true));
    gAsserts = 0;
  }
  void TearDown() override {
    qvssndtest::UseDriver();
    VoskelTest::TearDown();
  }
  QZ_NS::SaveData *save_ = nullptr;
};

} // namespace ftest
