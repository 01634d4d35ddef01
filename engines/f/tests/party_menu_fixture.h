// The cases that meet the party menu over the field: the kit's files the
// menu reads (the sounds, the creatures' data and names, its graphics and
// texts), and the field played with a party menu player at every menu
// that comes up.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "f/field_system.h"
#include "f/field_task.h"

#include "field_child_fixture.h"
#include "party_menu_player.h"

namespace ftest {

class PartyMenuFieldFixture : public FieldChildFixture {
 protected:
  void SetUp() override {
    FieldChildFixture::SetUp();
    gFrames = 0;
    std::vector<std::string> files = {fkit::kSoundArchivePath, fkit::kBaseSpeciesPath};
    for (u32 archive : PartyMenuArchives()) files.push_back(PathOf(archive));
    for (const char *list : fkit::kPartyMenuResourceLists) files.push_back(list);
    for (const std::string &file : files) UseKitFile(file.c_str());
  }
  // The field task started once the field stands idle, `player` at each
  // party menu the field runs, until the task says it has ended.
  void PlayMenus(PartyMenuPlayer &player, QZ_NS::FieldTaskFunc task, void *env, const bool *ended,
                 const std::function<void()> &afterFrame = nullptr, u32 maxFrames = 3000) {
    using namespace QZ_NS;
    PlayOverTheField(
        task, env, ended,
        [&](u32) -> u32 {
          u32 state = 0;
          PartyMenuApplication *app = FieldsPartyMenu(sFieldSystem, &state);
          return app ? player.Play(app, state, &s_tpData) : LeaveFieldsSummary(sFieldSystem);
        },
        [&] {
          s_tpData = {};
          if (afterFrame) afterFrame();
        },
        maxFrames);
  }
};

}  // namespace ftest
