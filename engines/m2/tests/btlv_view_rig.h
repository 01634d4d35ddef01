// A client's view as the battle process leaves it once the battle has
// started: the screens' archives and the text renderer as the game's start
// leaves them, the view's system, a view core whose start command has run,
// handed to the client. Frames then run the view as the battle's loop does.
#pragma once
#include <filesystem>

#include "m2_kit.h"
#include "m2/btl_client.h"
#include "m2/btl_main.h"
#include "m2/btl_services.h"
#include "m2/brightness.h"
#include "m2/btlv_core.h"
#include "m2/text_rnd.h"

namespace m2test {

class ViewRig {
 public:
  ~ViewRig() { Drop(); }
  // The archives and renderer, once a case, before any view.
  static void UseScreens() {
    for (const char *a : {"a/0/1/1", "a/0/2/3", "a/0/6/5", "a/0/6/6"}) {
      if (std::filesystem::exists(a)) continue;
      std::filesystem::create_directories(std::filesystem::path(a).parent_path());
      std::filesystem::copy_file(Kit("/game/KXCO/") + a, a);
    }
    QZ_NS::QJL_TextRndInit(0);
  }
  // A started view for the client (any view made before is dropped first).
  QZ_NS::BtlvCore *Make(QZ_NS::BtlMainWork *work, QZ_NS::BattleClient *client) {
    Drop();
    QZ_NS::BtlvCore_InitSystem(0);
    system_ = true;
    core_ = QZ_NS::BtlvCore_Create(work, client, &work->clientCon, FALSE, 0);
    client_ = client;
    QZ_NS::BtlvCore_StartCommand(core_, 0);
    for (int n = 0; n < 500 && !QZ_NS::BtlvCore_WaitCommand(core_); n++) QZ_NS::BtlvCore_Update(core_);
    QZ_NS::BattleClient_SetViewCore(client, core_);
    return core_;
  }
  // The view's frame, then the frame's brightness step as the game's loop
  // runs it (the lower screen's fade-in waits on it).
  void Frame() const {
    if (core_) QZ_NS::BtlvCore_Update(core_);
    QZ_NS::BrightnessController_Update();
  }
  void Drop() {
    if (core_) {
      QZ_NS::BattleClient_SetViewCore(client_, nullptr);
      QZ_NS::BtlvCore_Delete(core_);
      core_ = nullptr;
    }
    if (system_) QZ_NS::BtlvCore_ExitSystem();
    system_ = false;
  }
  QZ_NS::BtlvCore *core() const { return core_; }

 private:
  QZ_NS::BtlvCore *core_ = nullptr;
  QZ_NS::BattleClient *client_ = nullptr;
  bool system_ = false;
};

} // namespace m2test
