// The start-up loop: boot screens, the intro demo twice and the title,
// round again; the host's skip to the continue screen, asked every pass and
// granted once, and only with a usable save.
#include <cstdlib>
#include <string>

#include "m2_test.h"
#include "core/testrun.h"
#include "os/os_system.h"
#include "m2/halox_save.h"
#include "m2/ovl.h"
#include "m2/save_control.h"
#include "m2/somnar_world.h"
#include "m2/start_menu.h"
#include "m2/trainer_card.h"

using namespace QZ_NS;
using m2test::M2Test;

namespace {

std::string gShown;
// The continue screen here leads nowhere: no game system starts; the boot
// screens and the title end at once.
int Ends(QJL_Proc *, int *, void *, void *) { return 1; }
int Boot(QJL_Proc *, int *, void *param, void *) {
  gShown += "boot " + std::to_string(*(u32 *)param) + ";";
  return 1;
}
int Demo(QJL_Proc *, int *, void *param, void *) {
  const CDemoParam *p = (const CDemoParam *)param;
  gShown += "demo " + std::to_string(p->demo) + std::to_string(p->first) + std::to_string(p->second) + ";";
  return 1;
}
int Title(QJL_Proc *, int *, void *param, void *) {
  gShown += param ? "title?;" : "title;";
  return 1;
}
int Continue(QJL_Proc *, int *, void *param, void *) {
  gShown += "continue " + std::to_string((uintptr_t)param) + ";";
  return 1;
}

class StartupLoop : public M2Test {
 protected:
  void SetUp() override {
    M2Test::SetUp();
    StartWithCreatureData();
    QJL_OvlManagerInit(0, 20, 4, 4);
    mainBackupSystemInit(0, nullptr, nullptr);
    save_ = SaveControl_Create(0);
    GCTX_ProcMgrInit(0);
    BOOT_SCREENS_PROC_FUNCTIONS = {Boot, Ends, Ends};
    CDEMO_PROC_FUNCTIONS = {Demo, Ends, Ends};
    TITLE_PROC_FUNCTIONS = {Title, Ends, Ends};
    CONTINUE_PROC_FUNCTIONS.init = Continue;
    CONTINUE_PROC_FUNCTIONS.main = Ends;
    CONTINUE_PROC_FUNCTIONS.end = Ends;
    gShown.clear();
  }
  void TearDown() override {
    unsetenv("QZPORT_SKIPMENU");
    M2Test::TearDown();
  }
  // Runs the start-up process's frames; each screen it queues ends at once.
  void Frames(int n) {
    QJL_Proc proc{};
    proc.funcs = EVENT_TITLE_FUNCS;
    for (int i = 0; i < n; i++) {
      EXPECT_EQ(StartMenuEventTick(&proc, &seq_, nullptr, nullptr), 0);
      while (GCTX_ProcMgrUpdate() != 0) {
      }
    }
  }
  // A save that existed at start, with no errors.
  void UsableSave() {
    save_->dataPresent = 1;
    save_->errors = 0;
  }
  SaveControl *save_ = nullptr;
  int seq_ = 0;
};

TEST_F(StartupLoop, TheLoopWithoutTheSkip) {
  Frames(8);
  EXPECT_EQ(gShown, "boot 0;demo 010;demo 210;title;boot 1;demo 010;demo 210;title;");
  EXPECT_EQ(seq_, 0);
}

TEST_F(StartupLoop, TheSkipGoesToTheContinueScreenOnceThenTheBootScreens) {
  UsableSave();
  setenv("QZPORT_SKIPMENU", "1", 1);
  PORT_SkipMenuArm();
  Frames(3);
  EXPECT_EQ(gShown, "continue 1;boot 0;demo 010;");  // the hub is off in a new save
  // With the hub on and wireless available the continue screen gets 2; the
  // shown id unlocks the start menu's item 2.
  gShown.clear();
  seq_ = 0;
  HaloxSettings_SetOn(HaloxSettings_GetFromSave(save_), TRUE);
  SomnarWorldSave_SetIDShown(getSomnarWorldStuffAddress(save_), 1);
  PORT_SkipMenuArm();
  Frames(1);
  EXPECT_EQ(gShown, OS_IsAvailableWireless() ? "continue 2;" : "continue 1;");
  EXPECT_EQ(TrainerGameInfo_GetStartMenuItemFlags(getTrainerGameInfoAddress(save_), 2) & 2, 2u);
}

TEST_F(StartupLoop, NoUsableSaveShowsTheBootScreens) {
  setenv("QZPORT_SKIPMENU", "1", 1);
  struct Case {
    const char *what;
    u8 present;
    u32 errors;
    u8 keyNotice;
  } cases[] = {{"no save", 0, 0, 0}, {"a save with errors", 1, 1, 0}, {"the key notice", 1, 0, 1}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    gShown.clear();
    seq_ = 0;
    save_->dataPresent = c.present;
    save_->errors = c.errors;
    getTrainerGameInfoAddress(save_)->keyNotice = c.keyNotice;
    PORT_SkipMenuArm();
    testing::internal::CaptureStderr();
    Frames(1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("no save to continue"), std::string::npos);
    EXPECT_EQ(gShown, "boot 0;");
  }
}

} // namespace
