// Continuing from the save through the engine's own start: reset
// parameter 1 queues the continue application of overlay 57, which loads
// the save and queues the field system; the field system takes its heaps,
// its record over the save's overworld block and the error-restart road
// once. A save that can't be loaded resets; a new game starts from the
// start location with its money and bag.
#include <array>
#include <optional>

#include "host/pilot.h"
#include "os/os_tick.h"

#include "f/rankings.h"
#include "f/text_printer.h"
#include "f/rankings_machine.h"
#include "f/string_template.h"
#include "f/tv_broadcast.h"
#include "f/tv_schedule.h"
#include "f/tv_segment.h"
#include "f/voskzuv.h"
#include "f/game_start.h"

#include "f/black_out.h"
#include "f/honey_tree.h"
#include "f/sweet_scent.h"
#include "f/wild_encounters.h"
#include "f/rivalbell.h"
#include "f/field_step.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/terrain_collision.h"
#include "f/math_util.h"
#include "f/surf_mount.h"
#include "f/surf_task.h"
#include "f/egg_hatch.h"
#include "f/intro.h"
#include "f/obstacle_effects.h"
#include "f/rock_climb_waterfall.h"
#include "f/pre_move_checks.h"
#include "f/poison_effect.h"
#include "f/spin_tiles.h"
#include "f/fishing.h"
#include "f/size_contest.h"
#include "f/daycare.h"
#include "f/egg.h"
#include "f/battle_regulation.h"
#include "f/screen_scroll.h"
#include "hw/sim_frame.h"
#include "f/overworld_anim_manager.h"

#include <functional>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <set>
#include <vector>

#include "f/bag.h"
#include "f/battle_command_selection.h"
#include "f/battle_context.h"
#include "f/battle_controller.h"
#include "f/trainer_ai.h"
#include "f/bag_app.h"
#include "f/bag_context.h"
#include "f/berry_patches.h"
#include "f/dynamic_map_features.h"
#include "f/dynamic_terrain_height.h"
#include "f/model_attributes.h"
#include "f/tile_behavior.h"
#include "f/vizuridid.h"
#include "f/sleikyty_gym.h"
#include "f/greikyfaend_gym.h"
#include "f/friend_lists.h"
#include "f/misc_save_block.h"
#include "f/special_encounters.h"
#include "f/area_data.h"
#include "f/easy3d.h"
#include "f/field_effect_manager.h"
#include "f/field_effect_objects.h"
#include "f/ground_step_effects.h"
#include "f/gym_props.h"
#include "f/gym_beams.h"
#include "f/underground_effects.h"
#include "f/berry_patch_effects.h"
#include "f/berry_patch_manager.h"
#include "f/object_marker.h"
#include "f/resource_collection.h"
#include "f/field_map.h"
#include "f/field_cutscenes.h"
#include "f/field_menu.h"
#include "f/field_message.h"
#include "f/menu.h"
#include "f/message_bank.h"
#include "f/script.h"
#include "f/acting_competition.h"
#include "f/battle_anim_system.h"
#include "f/voskel_sprite.h"
#include "f/contest.h"
#include "f/script_commands.h"
#include "f/script_message.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/text_printer.h"
#include "f/window.h"
#include "f/weather.h"
#include "f/weather_kinds.h"
#include "f/sprite.h"
#include "f/voskzuv_data.h"
#include "f/voskzuv_main.h"
#include "f/voskzuv_list_display.h"
#include "f/voskzuv_list.h"
#include "f/voskzuv_entry.h"
#include "f/voskzuv_entry_sub.h"
#include "f/sprite.h"
#include "gx/gx_disp.h"
#include "gx/gx_hw.h"
#include "f/field_battle_dto.h"
#include "f/field_clock.h"
#include "f/field_transition.h"
#include "f/underground_map_change.h"
#include "f/underground_map_transition.h"
#include "f/screen_fade.h"
#include "fx/fx_trig.h"
#include "f/map_change.h"
#include "f/system_data.h"
#include "f/field_music.h"
#include "f/land_data_manager.h"
#include "f/map_prop.h"
#include "f/map_prop_animation.h"
#include "f/field_system.h"
#include "f/hblank_system.h"
#include "f/heap.h"
#include "f/met_data.h"
#include "f/voskel_traits.h"
#include "f/image_clips.h"
#include "f/main.h"
#include "f/map_object.h"
#include "f/map_object_draw.h"
#include "f/map_object_gfx_loader.h"
#include "f/map_object_gfx_resources.h"
#include "f/map_object_renderer.h"
#include "f/map_object_shadow.h"
#include "f/surf_mount.h"
#include "f/umb_world_surf_mount.h"
#include "f/player_avatar_requests.h"
#include "f/rtc.h"
#include "f/overworld_anim_manager.h"
#include "f/map_object_walk_anims.h"
#include "f/billboard.h"
#include "f/save_info_window.h"
#include "f/map_object_reflection.h"
#include "f/map_object_model_effects.h"
#include "f/object_marker.h"
#include "f/map_object_models.h"
#include "f/footprints.h"
#include "f/friend_roster_task.h"
#include "f/friend_lists.h"
#include "f/bag.h"
#include "f/currency_windows.h"
#include "f/field_menu.h"
#include "f/emote_bubble.h"
#include "f/field_effect_manager.h"
#include "f/font.h"
#include "f/string.h"
#include "f/string_template.h"
#include "f/voskzuv.h"
#include "f/map_header.h"
#include "f/voskel_create.h"
#include "g3_seen.h"
#include "f/movement_action.h"
#include "f/online_tower.h"
#include "f/overworld_state.h"
#include "f/encounter.h"
#include "f/field_task.h"
#include "f/game_records.h"
#include "f/party.h"
#include "f/map_matrix.h"
#include "f/journal.h"
#include "f/map_header_data.h"
#include "f/map_name_popup.h"
#include "f/signpost.h"
#include "host/ovl.h"
#include "f/bottom_screen.h"
#include "f/vosktch_graphics.h"
#include "f/brightness.h"
#include "f/vosktch_save.h"
#include "f/bg_config.h"
#include "f/player.h"
#include "f/player_avatar.h"
#include "f/camera.h"
#include "f/field_app_launchers.h"
#include "f/field_moves.h"
#include "f/town_map.h"
#include "f/skaskand.h"
#include "f/treat_case.h"
#include "f/trainer_memo.h"
#include "f/voskel_summary.h"
#include "f/voskel_summary_screen.h"
#include "f/camera_shake.h"
#include "f/map_header.h"
#include "f/villa_props.h"
#include "f/map_prop.h"
#include "f/dynamic_terrain_height.h"
#include "f/terrain_collision.h"
#include "f/map_prop_animation.h"
#include "g3d/g3d_glb.h"
#include "f/terrain_collision.h"
#include "f/trainer_sight.h"
#include "f/save_data.h"
#include "f/evolution_scene.h"
#include "f/services.h"
#include "f/small_save_blocks.h"
#include "f/lookout_views.h"
#include "f/boat_cutscene.h"
#include "f/item.h"
#include "f/mail.h"
#include "f/mailbox_screen.h"
#include "f/map_prop.h"
#include "f/terrain_collision.h"
#include "g3d_resfix.h"
#include "kit_fieldmap.h"
#include "romfix/anim_script_writer.h"
#include "romfix/ffieldmapfix.h"
#include "f/catching_show.h"
#include "f/minor_save_blocks.h"
#include "f/voskel.h"
#include "f/voskel_create.h"
#include "f/system_flags.h"
#include "f/sound_bgm.h"
#include "f/sound_system.h"
#include "f/sprite_resource.h"
#include "f/sprite_transfer.h"
#include "f/start_menu.h"
#include "f/window.h"
#include "f/system_flags.h"
#include "f/vars_flags.h"
#include "f/trainer_data.h"
#include "f/voskel.h"
#include "f/port.h"
#include "gx/gx_vram.h"
#include "gfd/gfd_vram.h"
#include "os/os_system.h"
#include "qvssnd/qvssnd_testing.h"
#include "rtc/rtc.h"

#include "battle_menu_player.h"
#include "f_frames.h"
#include "kit_fieldmap.h"
#include "field_fixture.h"
#include "save_fixture.h"
#include "battle_script.h"
#include "script_manager_seen.h"
#include "script_fixture.h"
#include "script_ops.h"
#include "contest_loopback.h"
#include "link_fakes.h"
#include "party_menu_player.h"
#include "mail_viewer_seen.h"
#include "naming_player.h"
#include "ball_seal_watch.h"
#include "f/ball_throw.h"
#include "f/battle_anim_util.h"
#include "f/sprite_system.h"
#include "f/battle_anim_system.h"
#include "f/sprite.h"

using namespace QZ_NS;
using ftest::Bytes;
using ftest::gAsserts;

namespace f_storage_box_test {
extern std::vector<u16> gEffects;  // every sound effect played
}  // namespace f_storage_box_test

namespace ftest {
// The met texts of the memos the summary screen printed.
extern std::vector<std::vector<u16>> gMemoMetTexts;
}  // namespace ftest

namespace f_game_start_test {
u32 gErrorRoads, gSavedRoads;
}  // namespace f_game_start_test
namespace f_field_system_test {
extern u32 gMoves;  // the player's moves the field input let through
extern bool gRequest;  // the host's save request, taken by the next idle field frame
extern std::vector<std::pair<int, std::string>> gDone;  // the saves' ends the field reported
}  // namespace f_field_system_test
namespace f_field_transition_test {
extern std::vector<u32> gEffects;  // the battle entry effects started
}  // namespace f_field_transition_test
namespace f_battle_start_test {
extern std::function<void(BattleSystem *, BattleContext *, int)> gAfterEachStep;
}  // namespace f_battle_start_test
namespace f_contest_link_test {
extern bool gCommUp;  // the link's system taken for up
}  // namespace f_contest_link_test
namespace f_battle_present_test {
extern bool gRealBalls;  // the battle's balls made as the game makes them
}  // namespace f_battle_present_test
namespace f_battle_anim_ball_throw_test {
extern BallThrow *gCaught;  // the ball the catch runs its sequences on, until freed
}  // namespace f_battle_anim_ball_throw_test
namespace ftest {
// Off for the cases of the field system's frame, which start from no task.
bool gLoadMapTasks = true;
}  // namespace ftest

extern "C" void __real__ZN3kov37FieldSystem_StartLoadMapFromErrorTaskEPNS_11FieldSystemE(FieldSystem *);
extern "C" void __wrap__ZN3kov37FieldSystem_StartLoadMapFromErrorTaskEPNS_11FieldSystemE(FieldSystem *fs) {
  f_game_start_test::gErrorRoads++;
  if (ftest::gLoadMapTasks) __real__ZN3kov37FieldSystem_StartLoadMapFromErrorTaskEPNS_11FieldSystemE(fs);
}
extern "C" void __real__ZN3kov35FieldSystem_SetLoadSavedGameMapTaskEPNS_11FieldSystemE(FieldSystem *);
extern "C" void __wrap__ZN3kov35FieldSystem_SetLoadSavedGameMapTaskEPNS_11FieldSystemE(FieldSystem *fs) {
  f_game_start_test::gSavedRoads++;
  if (ftest::gLoadMapTasks) __real__ZN3kov35FieldSystem_SetLoadSavedGameMapTaskEPNS_11FieldSystemE(fs);
}

namespace f_game_start_test {
// The generator's seed and the clock's seconds as the last contest visit
// started.
u32 gVisitSeedBefore, gVisitSeconds;
}  // namespace f_game_start_test
extern "C" Contest *__real__ZN3kov12Contest_InitEPKNS_15ContestCreationE(const ContestCreation *);
extern "C" Contest *__wrap__ZN3kov12Contest_InitEPKNS_15ContestCreationE(const ContestCreation *creation) {
  f_game_start_test::gVisitSeedBefore = LCRNG_GetSeed();
  f_game_start_test::gVisitSeconds = GetSecondsSinceMidnight();  // the pinned clock holds within a frame
  return __real__ZN3kov12Contest_InitEPKNS_15ContestCreationE(creation);
}

namespace f_game_start_test {

constexpr u32 kMiscBlock = 10, kSpecialEncountersBlock = 25;
// The naming screens met on the way: OK on the entry as it came.
ftest::NamingPlayer gNamingPen;

class GameStart : public ftest::SaveTest {
 protected:
  // The battle's balls, their graphics and particles, and the battle's
  // other files they need.
  static constexpr const char *kBallFiles[] = {"a/0/0/7", "a/0/1/4", "a/0/1/9", "a/0/2/7", "a/0/2/9",
                                               "a/0/3/5", "a/0/9/9", "a/1/4/7", "a/1/9/4"};
  // A game saved on map A with the given persisted map feature (and its
  // state's first bytes), continued until the field map runs.
  void ContinueWithMapFeature(u32 feature, const std::vector<u8> &state = {});
  void SetUp() override {
    SaveTest::SetUp();
    ASSERT_TRUE(qvssndtest::UseRunner());
    UseKitFile(fkit::kSoundArchivePath);
    // The fonts, messages and names; the map's matrix, events, wild
    // encounters, init scripts and land data.
    for (const char *archive : {"a/0/1/4", "a/0/2/6", "a/0/6/8", "a/0/4/1", "a/0/3/2", "a/1/6/1", "a/0/1/0", "a/0/6/7"})
      UseKitFile(archive);
    // The trainers' records and parties.
    for (const char *archive : {"a/0/0/2", "a/0/0/3", "a/0/5/7", "a/0/5/8", "a/0/5/9", "a/1/3/7"}) UseKitFile(archive);
    // The start menu's window frame and sprites.
    for (const char *file : {"a/0/3/8", "a/0/6/6", fkit::kSpriteAnimPath}) UseKitFile(file);
    UseKitFile("a/0/9/7");  // the field-move cut-in's graphics
    for (const char *list : fkit::kShopResourceLists)
      if (*list) UseKitFile(list);
    // The bag's graphics, texts and items.
    for (const char *archive : {"a/0/0/4", "a/0/0/5", "a/0/0/9", "a/0/1/3", "a/0/1/5", "a/0/1/6", "a/0/3/3", "a/0/3/4", "a/0/6/2"})
      UseKitFile(archive);
    for (const std::string &file : ftest::FieldMapKitFiles()) UseKitFile(file.c_str());
    ftest::gFrames = 0;
    ftest::gFrameHook = [](u32) {};
    gErrorRoads = gSavedRoads = 0;
  }
  void TearDown() override {
    ftest::gFrameHook = nullptr;
    f_battle_start_test::gAfterEachStep = nullptr;
    sPartyMenu = nullptr, sPartyMenusMet = 0, sPartyMenuUp = false;
    qvssndtest::UseDriver();
    SaveTest::TearDown();
  }
  // The player at the field's party menu for the passes of a case that
  // meets it, and how many of its runs the passes have met.
  static inline ftest::PartyMenuPlayer *sPartyMenu = nullptr;
  static inline u32 sPartyMenusMet = 0;
  static inline bool sPartyMenuUp = false;
  // The files the party menu reads besides those of the field.
  void UsePartyMenuFiles() {
    UseKitFile(fkit::kBaseSpeciesPath);
    for (u32 a : ftest::PartyMenuArchives())
      UseKitFile(("a/" + std::to_string(a / 100) + "/" + std::to_string(a / 10 % 10) + "/" + std::to_string(a % 10)).c_str());
    for (const char *list : fkit::kPartyMenuResourceLists) UseKitFile(list);
    // The mail the party menu reads and writes: the viewer's stationery.
    UseKitFile(("a/0/" + std::to_string(fkit::kMailArchive / 10) + "/" + std::to_string(fkit::kMailArchive % 10)).c_str());
  }
  // A creature of the kit's species at the end of the party, with
  // these moves from its first slot (the rest none), its held item and
  // level.
  // On map A with the kit's battle scripts; false when the field didn't
  // come up.
  // The lead made to outlast the kit trainer's moves and win with its
  // second move (the twice-striking one) once the case has seen the turns
  // it watches: Attack 200, Defense and Sp. Defense 999.
  static void SturdyLead() {
    Voskel *lead = Party_GetVoskelBySlotIndex(SaveData_GetParty(sFieldSystem->saveData), 0);
    Voskel_SetMoveSlot(lead, (u16)fkit::kKitTwiceStrikingMove, 1);
    for (auto [value, v] : {std::pair<int, u32>{VOSKEL_VALUE_ATTACK, 200}, {VOSKEL_VALUE_DEFENSE, 999},
                            {VOSKEL_VALUE_SP_DEFENSE, 999}})
      Voskel_SetValue(lead, value, &v);
  }
  // From the next menu on the player fights with the lead's second move.
  static void FightWithTheSecondMove() {
    ftest::gMenuAnswerCount[0] = 0;
    for (u32 n = 0; n + 1 < ftest::kMenuAnswers; n += 2)
      ftest::gMenuAnswers[0][ftest::gMenuAnswerCount[0]++] = 1, ftest::gMenuAnswers[0][ftest::gMenuAnswerCount[0]++] = 2;
  }
  // A strong lead of the first kind at `level` joins the party; the kit's
  // battle scripts fight its battles.
  static void StrongLead(u32 level = 10) {
    UseKitBattleScripts();
    JoinParty(fkit::kSpeciesMixed, {}, 0, level);
    ftest::MakePartyStrong(SaveData_GetParty(sFieldSystem->saveData));
  }
  // The balls the player throws in the next battles: the bag's, one at
  // each command menu until the battle ends.
  static inline u32 sBallsThrown = 0, sBall = 0;
  static void ThrowBalls(u32 ball = fkit::kKitBall) {
    Bag_TryAddItem(SaveData_GetBag(sFieldSystem->saveData), (u16)ball, 99, HEAP_FIELD);
    sBallsThrown = 0, sBall = ball;
    f_battle_start_test::gAfterEachStep = [](BattleSystem *sys, BattleContext *ctx, int) {
      if (ctx->controlState == BCS_INIT_COMMAND_SELECTION && !ftest::gMenuAnswerCount[0] && !ctx->taskWork) {
        ftest::gMenuAnswers[0][0] = 2;                  // the bag
        ftest::gMenuAnswers[0][1] = 2u << 16 | sBall;  // the balls' page
        ftest::gMenuAnswerCount[0] = 2;
      }
      sBallsThrown = sys->ballsThrown;
    };
  }
  // A wild battle against `species` on map A's field: caught with the
  // bag's balls, or run from.
  static void CatchWild(u32 species) {
    StrongLead();
    ThrowBalls();
    RunWildBattle(species);
    f_battle_start_test::gAfterEachStep = nullptr;
  }
  static void RunFromWild(u32 species) {
    StrongLead();
    ftest::BattleMenuPlayer::Flee(true);
    RunWildBattle(species);
    ftest::BattleMenuPlayer::Flee(false);
  }
  static void UseKitBattleScripts() {
    for (const char *file : ftest::kKitBattleScriptFiles) UseKitFile(file);
  }
  bool OnMapAWithTheBattleScripts() {
    UseKitBattleScripts();
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    return ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 5), 1) && Passes(2).empty();
  }
  // The kit trainer's battle script run until the field is back (the
  // case's step watch decides when the battle is won); false when a pass
  // failed.
  bool FightTheKitTrainer() {
    FieldSystem *fs = sFieldSystem;
    ScriptManager_Set(fs, fkit::kKitTrainerBattleScript, nullptr);
    bool passed = true;
    for (u32 f = 0; f < 3000 && fs->task && passed; f++) passed = Passes(1).empty();
    f_battle_start_test::gAfterEachStep = nullptr;
    return passed;
  }
  static void JoinParty(u32 species, std::vector<u32> moves = {}, u32 item = 0, u32 level = 20) {
    Voskel *z = Voskel_New(HEAP_FIELD);
    Party *party = SaveData_GetParty(sFieldSystem->saveData);
    if (Party_GetCurrentCount(party) == 0) Party_Init(party);  // the saved game has none, nor its room
    Voskel_InitWith(z, species, level, 10, TRUE, 0x00A0B0C0 + Party_GetCurrentCount(party), OTID_SET, 0x12345678);
    if (!moves.empty()) {
      moves.resize(4, 0);
      for (u32 m = 0; m < 4; m++) Voskel_SetValue(z, VOSKEL_VALUE_MOVE1 + m, &moves[m]);
    }
    Voskel_SetValue(z, VOSKEL_VALUE_HELD_ITEM, &item);
    Party_AddVoskel(party, z);
    Heap_Free(z);
  }
  // The player's keys and touch for a pass that finds the party menu up;
  // whether it played.
  static bool PlayPartyMenu() { return ftest::PlayFieldsPartyMenu(sPartyMenu, Press, &sPartyMenusMet, &sPartyMenuUp); }
  // A save of a game on map A, laid out by field: copy 0 holds both
  // regions, blocks 4 and 6 filled, the rest zero.
  // Bytes a case adds to a block of the saved game.
  struct SavedBytes {
    u32 block, offset;
    Bytes bytes;
  };
  // The camera type's byte in the overworld state block.
  static constexpr u32 kSavedCameraTypeOffset = 106;
  // A catch show received from "ANN" about the species (caught with 2 balls).
  static TVReceivedSegment ReceivedCatch(u32 species) {
    TVReceivedSegment r{};
    const std::vector<u16> ann = romfix::FCodes("ANN");
    for (u32 i = 0; i < 8; i++) r.name[i] = i < ann.size() ? ann[i] : 0xFFFF;
    r.language = 2, r.version = 12;
    r.segment.id = 1;
    u8 *p = r.segment.content;
    p[0] = 4, p[4] = 2, p[6] = (u8)species, p[34] = 4;
    return r;
  }
  template <typename T> static SavedBytes Saved(u32 block, u32 offset, const T *records, size_t count) {
    const auto *b = (const u8 *)records;
    return {block, offset, Bytes(b, b + count * sizeof(T))};
  }
  static void SaveOnMapA(const Location &where, const std::vector<romfix::FSavedMapObject> &objects = {},
                         u16 blackOutWarp = 1, const std::vector<uint16_t> &moreFlags = {},
                         uint16_t starter = 0, uint16_t safariBalls = 0,
                         const romfix::FSystemData *system = nullptr, uint16_t newsDeadline = 0,
                         uint16_t weather = 14, const std::vector<SavedBytes> &more = {},
                         const std::vector<std::pair<uint16_t, uint16_t>> &moreVars = {}, uint32_t avatarState = 0) {
    romfix::FOverworldState state;
    state.blackOutWarp = blackOutWarp;
    state.avatarState = avatarState;
    state.player = {where.mapId, where.warpId, where.x, where.z, where.faceDirection};
    state.weather = weather;
    state.safariBalls = safariBalls;
    romfix::FVarsFlags events;
    events.vars = {{0x4005, 77}};
    if (starter) events.vars.push_back({16432, starter});
    if (newsDeadline) events.vars.push_back({16443, newsDeadline});
    events.vars.insert(events.vars.end(), moreVars.begin(), moreVars.end());
    events.flags = {100};
    events.flags.insert(events.flags.end(), moreFlags.begin(), moreFlags.end());
    Bytes image(romfix::kFSaveImage, 0);
    const auto layout = ftest::KitLayout();
    const Bytes block4 = romfix::FVarsFlagsBlock(events), block6 = romfix::FOverworldStateBlock(state);
    std::copy(block4.begin(), block4.end(), image.begin() + layout.pageOffset[4]);
    std::copy(block6.begin(), block6.end(), image.begin() + layout.pageOffset[6]);
    if (system) {
      const Bytes block0 = romfix::FSystemDataBlock(*system);
      std::copy(block0.begin(), block0.end(), image.begin() + layout.pageOffset[0]);
    }
    for (const SavedBytes &m : more)
      std::copy(m.bytes.begin(), m.bytes.end(), image.begin() + layout.pageOffset[m.block] + m.offset);
    const Bytes block11 = romfix::FOverworldSaveBlock(objects);
    std::copy(block11.begin(), block11.end(), image.begin() + layout.pageOffset[11]);
    Bytes save = romfix::FSaveErased();
    for (u32 region : {0u, 1u}) Put(&save, image, 0, region, 1, 1);
    WriteSave(save);
  }
  // The player saved on `map` at a tile, facing, with the saved area
  // claimed by feature `id` holding `state`, and these objects, flags and
  // variables besides.
  static void SaveInFeature(u32 map, s16 x, s16 z, s8 facing, u32 id, const void *state, size_t size,
                            const std::vector<romfix::FSavedMapObject> &others = {},
                            const std::vector<uint16_t> &flags = {},
                            const std::vector<std::pair<uint16_t, uint16_t>> &vars = {}, u16 playerGraphics = 0,
                            uint32_t avatarState = 0) {
    PersistedMapFeatures saved = {};
    saved.id = id;
    if (size) std::memcpy(saved.state, state, size);
    romfix::FSavedMapObject player;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.graphics = playerGraphics;
    player.map = (u16)map, player.x = player.initialX = x, player.z = player.initialZ = z;
    player.facing = player.moving = facing;
    std::vector<romfix::FSavedMapObject> objects = {player};
    objects.insert(objects.end(), others.begin(), others.end());
    SaveOnMapA({(s32)map, -1, x, z, facing}, objects, 1, flags, 0, 0, nullptr, 0, 14,
               {Saved(kMiscBlock, offsetof(MiscSaveBlock, mapFeatures), &saved, 1)}, vars, avatarState);
  }
  // A game clock saved on this console on a day of January 2027.
  static romfix::FSystemData ClockOfThisConsole(u32 day, u32 week, u32 hour, u32 minute) {
    romfix::FSystemData system;
    OS_GetMacAddress(system.mac);
    system.rtcOffset = OS_GetOwnerRtcOffset();
    RTC_Date saved = {27, 1, day, week};
    system.clock.year = 27, system.clock.month = 1, system.clock.day = day, system.clock.week = week;
    system.clock.hour = hour, system.clock.minute = minute;
    system.clock.dayNumber = (u32)RTC_ConvertDateToDay(&saved);
    return system;
  }
  static void Restart(u32 parameter) { SIM_Write<u32>(s_HW_MAIN_MEM_SYSTEM, SIM_SYS_RESET_PARAMETER, parameter); }
  // The continue onto the saved map (building B's own 1 x 1 matrix or the
  // main one, both within the simple store): its map load makes the store,
  // the saved objects and the avatar on the saved player object, and the
  // field map runs; nothing is streamed, so no object's height is asked.
  static PlayerAvatar *ContinueOnSavedMap() {
    Restart(1);
    VantorStartUp();
    if (Passes(26) != "" || !sFieldSystem) return nullptr;
    FieldSystem *fs = sFieldSystem;
    if (fs->task || !fs->runningFieldMap || !PlayerAvatar_GetConstMapObject(fs->playerAvatar)) return nullptr;
    PlayerAvatar_SetHeightCalculationEnabled(fs->playerAvatar, 0);
    s32 i = 0;
    for (MapObject *o = nullptr; MapObjectMan_FindObjectWithStatus(fs->mapObjMan, &o, &i, MAP_OBJ_STATUS_ACTIVE);)
      MapObject_SetHeightCalculationDisabled(o, TRUE);
    return fs->playerAvatar;
  }
  // The continue of a game saved on map A at (4, 5) facing south, with a
  // starter, those flags and safari balls.
  static PlayerAvatar *ContinueWithTheBag(const std::vector<uint16_t> &flags, uint16_t safariBalls = 0) {
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    romfix::FSavedMapObject player;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 4);
    player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 1;
    SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1}, {player}, 1, flags, 1, safariBalls);
    return ContinueOnSavedMap();
  }
  // The player saved on map A at a tile, facing, with these objects besides.
  static PlayerAvatar *ContinueOnMapAAt(s16 x, s16 z, s8 facing, const std::vector<romfix::FSavedMapObject> &others = {}) {
    romfix::FSavedMapObject player;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.map = (u16)fkit::kMapA, player.x = player.initialX = x, player.z = player.initialZ = z;
    player.facing = player.moving = facing;
    std::vector<romfix::FSavedMapObject> objects = {player};
    objects.insert(objects.end(), others.begin(), others.end());
    SaveOnMapA({(s32)fkit::kMapA, -1, x, z, facing}, objects);
    return ContinueOnSavedMap();
  }
  // A key pressed for a frame, then let go for one.
  static void Tap(u32 keys) {
    Press(keys);
    EXPECT_EQ(Passes(1), "");
    Press(0);
    EXPECT_EQ(Passes(1), "");
  }
  // The bag while it runs: the key a case chooses for its state, a press
  // every other frame, until it has closed; whether it opened and closed.
  static bool DriveTheBag(const std::function<u32(BagApplication *, u32 state)> &player) {
    bool seen = false, released = true;
    for (u32 f = 0; f < 600; f++) {
      ApplicationManager *child = sFieldSystem->processManager->child;
      const bool bag = child && child->appTemplate.init == BagApplication_Init;
      if (seen && !bag) return true;
      seen = seen || bag;
      u32 keys = 0;
      if (bag && child->state == 2 && child->data && released) keys = player((BagApplication *)child->data, (u32)child->subState);
      released = keys == 0;
      Press(keys);
      const std::string passed = Passes(1);
      Press(0);
      EXPECT_EQ(passed, "") << "frame " << f;
      if (passed != "") return false;
    }
    const ApplicationManager *child = sFieldSystem->processManager->child;
    ADD_FAILURE() << (seen ? "the bag did not close, state " : "no bag, state ") << (child ? child->subState : -1);
    return false;
  }
  // X on the field: the start menu's record once it is built, or null.
  static StartMenu *OpenTheMenu() {
    Tap(0x400);
    return sFieldSystem->task ? (StartMenu *)FieldTask_GetEnv(sFieldSystem->task) : nullptr;
  }
  // The continue and two passes; the saved trainer of local id 2.
  static MapObject *ContinueBesideTrainer(PlayerAvatar **avatar) {
    *avatar = ContinueOnSavedMap();
    if (!*avatar || Passes(2) != "") return nullptr;
    return MapObjMan_LocalMapObjByIndex(sFieldSystem->mapObjMan, 2);
  }
  // The seen slot's approach task, as the script command starts it, run to
  // its end; whether it ended.
  static bool WalkUp(PlayerAvatar *avatar, const ftest::ApproachSlotSeen &slot) {
    SysTask *task = TrainerEncounter_StartApproachingTrainerTask(sFieldSystem, slot.trainer, avatar, slot.direction,
                                                                 slot.distance, (s32)slot.kind, 0);
    if (!task) return false;
    for (u32 f = 0; f < 200 && !TrainerEncounter_IsApproachingTrainerTaskDone(task); f++)
      if (Passes(1) != "") return false;
    const bool done = TrainerEncounter_IsApproachingTrainerTaskDone(task);
    TrainerEncounter_FreeApproachingTrainerTask(task);
    return done;
  }
  // The objects and the game saved, then the second restart: the
  // machine's memory as it started, save.bin kept; its bytes.
  Bytes SaveAndRestart() {
    FieldSystem_SaveObjects(sFieldSystem);
    EXPECT_EQ(SaveData_Save(sFieldSystem->saveData), SAVE_DONE);
    const Bytes saved = ReadSave();
    TearDown();
    SetUp();
    WriteSave(saved);
    return saved;
  }
  // The running field's own save on the host's request, then the second
  // restart: the machine's memory as it started, save.bin kept, the
  // case's other kit files put back by `files`.
  void FieldSavesAndRestarts(const std::function<void()> &files = nullptr) {
    f_field_system_test::gDone.clear();
    f_field_system_test::gRequest = true;
    ASSERT_EQ(Passes(3), "");
    ASSERT_EQ(f_field_system_test::gDone.size(), 1u);
    ASSERT_EQ(f_field_system_test::gDone[0].first, 1) << "saved";
    const Bytes saved = ReadSave();
    TearDown();
    SetUp();
    if (files) files();
    WriteSave(saved);
  }
  // Passes of the main loop; the reset's caller, or empty.
  static std::string Passes(u32 n) {
    try {
      for (u32 i = 0; i < n; i++) {
        const bool played = PlayPartyMenu();
        gNamingPen.Frame();
        ftest::BattleMenuPlayer::PlayTouch(), MainLoopPass();
        if (played) Press(0), s_tpData = {};
      }
    } catch (const ftest::Reset &r) {
      return r.from;
    }
    return "";
  }
  // On map A, a wild battle against the species started from a field task
  // and run to its end.
  static void RunWildBattleOnMapA(u32 species) {
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 5), 1), nullptr);
    ASSERT_EQ(Passes(2), "");
    RunWildBattle(species);
  }
  static void RunWildBattle(u32 species) {
    FieldSystem *fs = sFieldSystem;
    FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, 0);
    FieldBattleDTO_Init(dto, fs);
    Voskel *z = Voskel_New(HEAP_FIELD);
    Voskel_InitWith(z, species, 5, 10, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
    Party_AddVoskel(dto->parties[1], z);
    Heap_Free(z);
    f_field_transition_test::gEffects.clear();
    Encounter_NewVsWild(fs, dto);
    for (u32 f = 0; f < 6000 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  }
};

TEST_F(GameStart, AnErrorRestartContinuesIntoTheFieldOnTheSavedPlace) {
  const Location where = {(s32)fkit::kMapA, -1, 105, 106, 3};
  SaveOnMapA(where);
  Restart(1);
  VantorStartUp();
  EXPECT_EQ(sFieldSystem, nullptr);
  // Pass 1 creates the continue application (overlay 57 loaded), its init
  // step runs; then main loads the save, exit queues the field system.
  EXPECT_EQ(Passes(1), "");
  EXPECT_TRUE(PortOvl_IsLoaded(57));
  EXPECT_EQ(Passes(3), "");
  EXPECT_FALSE(PortOvl_IsLoaded(57));
  EXPECT_EQ(Passes(2), "");
  ASSERT_NE(sFieldSystem, nullptr);
  const Location *l = sFieldSystem->location;
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->mapId, where.mapId);
  EXPECT_EQ(l->x, 105);
  EXPECT_EQ(l->z, 106);
  EXPECT_EQ(l->faceDirection, 3);
  EXPECT_EQ(l, FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(sFieldSystem->saveData)));
  // The rest of the two blocks as the save laid them out.
  FieldOverworldState *state = SaveData_GetFieldOverworldState(sFieldSystem->saveData);
  EXPECT_EQ(FieldOverworldState_GetWeather(state), 14);
  EXPECT_EQ(FieldOverworldState_GetBlackOutWarpId(state), 1);
  VarsFlags *events = SaveData_GetVarsFlags(sFieldSystem->saveData);
  EXPECT_TRUE(VarsFlags_CheckFlag(events, 100));
  EXPECT_FALSE(VarsFlags_CheckFlag(events, 101));
  EXPECT_EQ(*VarsFlags_GetVarAddress(events, 0x4005), 77);
  // The record's long-lived members and its three heaps.
  EXPECT_NE(sFieldSystem->mapMatrix, nullptr);
  EXPECT_NE(sFieldSystem->mapHeaderData, nullptr);
  EXPECT_NE(sFieldSystem->bagCursor, nullptr);
  EXPECT_NE(sFieldSystem->voskzuvMemory, nullptr);
  // The index opens at species 0 in its default mode.
  EXPECT_EQ(VoskzuvMemory_GetCurrentSpecies((const VoskzuvMemory *)sFieldSystem->voskzuvMemory), 0u);
  EXPECT_EQ(VoskzuvMemory_GetBootMode((const VoskzuvMemory *)sFieldSystem->voskzuvMemory), 2u);
  EXPECT_NE(sFieldSystem->battleSubscreenSettings, nullptr);
  EXPECT_EQ(std::memcmp(sFieldSystem->battleSubscreenSettings, "\0\0\0\0\0\0\0\0", 8), 0);
  for (u32 heap : {HEAP_FIELD, HEAP_FIELD_TASKS, HEAP_FIELD_SMALL})
    EXPECT_GT(HeapExp_FndGetTotalFreeSize(heap), 0u) << heap;
  // The error road once; the flag is cleared, so nothing takes it again.
  EXPECT_EQ(gErrorRoads, 1u);
  EXPECT_EQ(gSavedRoads, 0u);
  EXPECT_EQ(Passes(20), "");
  EXPECT_EQ(gErrorRoads, 1u);
  // Away from the union room the error road loads the saved map: its
  // matrix, the field row's collision, the player's tile kept, the load
  // task ended, the field map running with map A's music as the field's.
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_TRUE(FieldSystem_HasParentProcess(sFieldSystem));
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
  EXPECT_EQ(sFieldSystem->mapLoadType, (u32)MAP_LOAD_TYPE_FIELD);
  EXPECT_NE(sFieldSystem->terrainCollisionMan, nullptr);
  EXPECT_EQ(l->mapId, where.mapId);
  EXPECT_EQ(l->x, 105);
  EXPECT_EQ(l->z, 106);
  // This save's block 11 holds no objects: the player's object is made on
  // the saved tile, facing as saved, rather than left missing.
  const MapObject *player = PlayerAvatar_GetConstMapObject(sFieldSystem->playerAvatar);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(MapObject_GetX(player), 105);
  EXPECT_EQ(MapObject_GetZ(player), 106);
  EXPECT_EQ(MapObject_GetFacingDir(player), 3);
  EXPECT_EQ(sFieldSystem->mapObjMan->objectCount, 1u);
  const u16 music = FieldBGM_GetForMapHeader(sFieldSystem, fkit::kMapA);
  EXPECT_TRUE(music == fkit::kMapADayMusic || music == fkit::kMapANightMusic) << music;
  EXPECT_EQ(Sound_Impl_GetCurrentBGM(), music);
  EXPECT_EQ(*(const u16 *)SoundSystem_GetParam(SOUND_SYSTEM_PARAM_FIELD_BGM), music);
}

// Block 11 of save.bin through the continue: the error restart loads it
// with the save and the continue's map load rebuilds the objects from it;
// one walks a tile by its own action in the main loop's tasks, and after a
// save and a second restart it stands on its new tile.
TEST_F(GameStart, SavedObjectsComeBackAfterAContinueAndASecondOne) {
  const u16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject person, trainer;
  person.localId = 1, person.graphics = 3, person.script = 20, person.map = (u16)fkit::kMapA;
  person.initialX = (int16_t)(x0 + 8), person.initialZ = (int16_t)(z0 + 4);
  person.x = (int16_t)(x0 + 9), person.z = (int16_t)(z0 + 4), person.facing = 3, person.moving = 3;
  trainer.localId = 2, trainer.graphics = 4, trainer.trainerType = 1, trainer.script = 21,
  trainer.map = (u16)fkit::kMapA;
  trainer.data[0] = 3, trainer.x = trainer.initialX = (int16_t)(x0 + 12),
  trainer.z = trainer.initialZ = (int16_t)z0 + 2;
  trainer.facing = 1, trainer.moving = 1;
  romfix::FSavedMapObject player;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 5);
  player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 1;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 5, z0 + 5, 1}, {player, person, trainer});
  auto Continue = [&]() -> MapObjectManager * {
    Restart(1);
    VantorStartUp();
    EXPECT_EQ(Passes(26), "");
    if (!sFieldSystem) return nullptr;
    EXPECT_TRUE(sFieldSystem->runningFieldMap);
    return sFieldSystem->mapObjMan;
  };
  MapObjectManager *man = Continue();
  ASSERT_NE(man, nullptr);
  EXPECT_EQ(man->objectCount, 3u);  // the player and the two
  MapObject *p = MapObjMan_LocalMapObjByIndex(man, 1), *t = MapObjMan_LocalMapObjByIndex(man, 2);
  ASSERT_TRUE(p && t);
  EXPECT_EQ(MapObject_GetX(p), x0 + 9);
  EXPECT_EQ(MapObject_GetXInitial(p), x0 + 8);
  EXPECT_EQ(MapObject_GetFacingDir(p), 3);
  EXPECT_EQ(MapObject_GetDataAt(t, 0), 3);
  EXPECT_EQ(MapObject_GetMovementRangeX(t), -1);
  // A walk south in the main loop's object tasks.
  MapObject_SetHeightCalculationDisabled(p, TRUE);
  LocalMapObj_SetAnimationCode(p, MOVEMENT_ACTION_WALK_NORMAL_NORTH + 1);
  EXPECT_EQ(Passes(9), "");
  EXPECT_TRUE(LocalMapObj_CheckAnimationFinished(p));
  EXPECT_EQ(MapObject_GetZ(p), z0 + 5);
  SaveAndRestart();
  man = Continue();
  ASSERT_NE(man, nullptr);
  EXPECT_EQ(man->objectCount, 3u);
  p = MapObjMan_LocalMapObjByIndex(man, 1);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(MapObject_GetX(p), x0 + 9);
  EXPECT_EQ(MapObject_GetZ(p), z0 + 5);
  EXPECT_EQ(MapObject_GetFacingDir(p), 1);
  EXPECT_EQ(MapObject_GetPos(p)->z, ((z0 + 5) << 16) + 0x8000);
  EXPECT_FALSE(MapObject_IsHeightCalculationDisabled(p));  // a continue never keeps it
}

// The player through the continue: saved in block 11 on building B's
// floor (its own 1 x 1 matrix, which the simple store holds), rebuilt with
// the objects and made the avatar by the continue's map load; right held
// on the pad walks him a tile every 8 frames of the main loop until the
// border wall, which he bumps against, facing it.
TEST_F(GameStart, RightHeldWalksTheContinuedPlayerUntilTheWallBumpsHim) {
  romfix::FSavedMapObject player;
  player.localId = 255, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.map = 1, player.script = 0;
  player.x = player.initialX = 28, player.z = player.initialZ = 5, player.facing = player.moving = 3;
  SaveOnMapA({(s32)fkit::kMapB, -1, 28, 5, 3}, {player});
  PlayerAvatar *avatar = ContinueOnSavedMap();
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), 28);
  FieldSystem *fs = sFieldSystem;
  ASSERT_EQ(Passes(2), "");
  GameRecords *records = SaveData_GetGameRecords(fs->saveData);
  const u32 steps = GameRecords_GetRecordValue(records, 0);
  Press(0x10);  // right
  std::vector<s32> xs;
  for (u32 f = 0; f < 24; f++) {
    ASSERT_EQ(Passes(1), "");
    xs.push_back(PlayerAvatar_GetXPos(avatar));
  }
  Press(0);
  // The tile changes as each step of 8 frames begins.
  EXPECT_EQ(xs[0], 29);
  EXPECT_EQ(xs[7], 29);
  EXPECT_EQ(xs[8], 30);
  EXPECT_EQ(xs[23], 30);
  EXPECT_EQ(GameRecords_GetRecordValue(records, 0), steps + 2);
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar), 28u + 3);  // the bump east
  EXPECT_EQ(PlayerAvatar_GetFacingDir(avatar), 3);
  EXPECT_EQ(MapObject_GetPos(PlayerAvatar_GetConstMapObject(avatar))->x, (30 << 16) + 0x8000);
  // Saved and continued after a second restart: he stands where he stopped,
  // facing the wall, walking.
  SaveAndRestart();
  avatar = ContinueOnSavedMap();
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), 30);
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar), 5);
  EXPECT_EQ(PlayerAvatar_GetFacingDir(avatar), 3);
  EXPECT_EQ(PlayerAvatar_GetPlayerState(avatar), (s32)PLAYER_STATE_WALKING);
  EXPECT_EQ(sFieldSystem->mapObjMan->objectCount, 1u);
}

// A trainer of range 3 in the continued game: the player walks into its
// line, the field input's sight check starts script 3928 with the
// trainer's distance and direction and stops him; the approach task, as
// the script command starts it, walks the trainer up beside him and turns
// him toward it.
TEST_F(GameStart, WalkingIntoATrainersLineStartsItsScriptAndItWalksUp) {
  romfix::FSavedMapObject player, trainer;
  player.localId = 255, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.map = 1, player.script = 0;
  player.x = player.initialX = 20, player.z = player.initialZ = 5, player.facing = player.moving = 3;
  trainer.localId = 2, trainer.graphics = 4, trainer.trainerType = 1, trainer.script = 3002, trainer.map = 200;
  trainer.data[0] = 3, trainer.x = trainer.initialX = 24, trainer.z = trainer.initialZ = 5;
  trainer.facing = trainer.moving = 2;
  SaveOnMapA({(s32)fkit::kMapB, -1, 20, 5, 3}, {player, trainer});
  ftest::gScriptsStarted.clear();
  ftest::gApproachSlots.clear();
  PlayerAvatar *avatar = nullptr;
  MapObject *t = ContinueBesideTrainer(&avatar);
  ASSERT_NE(t, nullptr);
  EXPECT_TRUE(ftest::gScriptsStarted.empty());  // four tiles: out of its range
  Press(0x10);  // right
  for (u32 f = 0; f < 12 && ftest::gScriptsStarted.empty(); f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_FALSE(ftest::gScriptsStarted.empty());
  EXPECT_EQ(ftest::gScriptsStarted[0], 3928u);
  ASSERT_FALSE(ftest::gApproachSlots.empty());
  const ftest::ApproachSlotSeen slot = ftest::gApproachSlots[0];
  EXPECT_EQ(slot.trainer, t);
  EXPECT_EQ(slot.distance, 3);
  EXPECT_EQ(slot.direction, 2);
  EXPECT_EQ(slot.kind, 0u);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), 21);
  ASSERT_TRUE(WalkUp(avatar, slot));
  EXPECT_EQ(MapObject_GetX(t), 22);
  EXPECT_EQ(MapObject_GetFacingDir(t), 2);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), 21);
  EXPECT_EQ(PlayerAvatar_GetFacingDir(avatar), 3);  // already facing it
}

// Map A's tiles and events in the continued game, through the player's
// own keys: A toward the person runs its script, toward the sign the
// sign's, toward nothing none; X opens the menu where the place has a
// name, and the player does not move in that frame; right held walks two
// steps of 8 frames and bumps the wall.
TEST_F(GameStart, OnMapATheKeysTalkReadOpenTheMenuAndWalkUpToTheWall) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  const struct {
    s16 x, z;
    s8 facing;
    u32 scripts;  // how many start
    u16 script;
  } cases[] = {{(s16)(x0 + 7), (s16)(z0 + 4), 3, 1, fkit::kKitPersonScript},  // the person east of him
               {(s16)(x0 + 4), (s16)(z0 + 3), 0, 1, 10},  // the sign north of him
               {(s16)(x0 + 4), (s16)(z0 + 3), 1, 0, 0}};  // facing away
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    TearDown();
    SetUp();
    romfix::FSavedMapObject player, person;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.map = (u16)fkit::kMapA, player.x = player.initialX = c.x, player.z = player.initialZ = c.z;
    player.facing = player.moving = c.facing;
    person.localId = 1, person.graphics = 3, person.script = fkit::kKitPersonScript, person.map = (u16)fkit::kMapA;
    person.x = person.initialX = (int16_t)(x0 + 8), person.z = person.initialZ = (int16_t)(z0 + 4);
    person.facing = person.moving = 2;
    // An empty party with room for six, as a started game has.
    SaveOnMapA({(s32)fkit::kMapA, -1, c.x, c.z, c.facing}, {player, person}, 1, {}, 0, 0, nullptr, 0, 14,
               {{2, 0, {PARTY_SIZE_MAX, 0, 0, 0}}});
    PlayerAvatar *avatar = ContinueOnSavedMap();
    ASSERT_NE(avatar, nullptr);
    ASSERT_EQ(Passes(2), "");
    const u32 before = gFieldLeastScriptCount, fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    Press(0x1);  // A
    ASSERT_EQ(Passes(1), "");
    Press(0);
    EXPECT_EQ(gFieldLeastScriptCount, before + c.scripts);
    if (c.scripts) {
      EXPECT_EQ(gFieldLeastScriptId, c.script);
    }
    if (c.script == fkit::kKitPersonScript) {
      // The person's script runs to its end through its movement and its
      // common script.
      for (u32 f = 0; f < 10 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
      EXPECT_EQ(sFieldSystem->task, nullptr);
      EXPECT_TRUE(FieldSystem_CheckFlag(sFieldSystem, fkit::kKitTalkFlag));
      EXPECT_EQ(FieldSystem_TryGetVar(sFieldSystem, fkit::kKitTalkVar), 1);
      EXPECT_EQ(FieldSystem_TryGetVar(sFieldSystem, fkit::kKitCommonVar), 1);
      EXPECT_EQ(FieldSystem_TryGetVar(sFieldSystem, fkit::kKitTalkItemResult), 1);
      EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(sFieldSystem->saveData), fkit::kKitTalkItem, HEAP_FIELD), 2);
      EXPECT_EQ(gFieldLeastScriptCount, before + 2);
      EXPECT_EQ(gFieldLeastScriptId, fkit::kKitTalkCommon);
      MapObject *talked = MapObjMan_LocalMapObjByIndex(sFieldSystem->mapObjMan, fkit::kKitPersonLocalId);
      ASSERT_NE(talked, nullptr);
      EXPECT_EQ(MapObject_GetFacingDir(talked), 0) << "its movement turned it north";
      EXPECT_FALSE(MapObject_IsMovementPaused(talked)) << "released";
      EXPECT_FALSE(MapObject_IsMovementPaused(PlayerAvatar_GetConstMapObject(avatar)));
      EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree) << "heap 11 is back";
      // The gift joined the party; after a save and a reload the flag, the
      // variable, the item and the creature read back.
      EXPECT_EQ(FieldSystem_TryGetVar(sFieldSystem, fkit::kKitTalkGiftResult), 1);
      Party *party = SaveData_GetParty(sFieldSystem->saveData);
      const u32 count = Party_GetCurrentCount(party);
      ASSERT_GT(count, 0u);
      Voskel *gift = Party_GetVoskelBySlotIndex(party, (s32)count - 1);
      EXPECT_EQ(Voskel_GetValue(gift, VOSKEL_VALUE_SPECIES, nullptr), fkit::kKitTalkSpecies);
      EXPECT_EQ(Voskel_GetValue(gift, VOSKEL_VALUE_LEVEL, nullptr), fkit::kKitTalkLevel);
      EXPECT_EQ(Voskel_GetValue(gift, VOSKEL_VALUE_HELD_ITEM, nullptr), fkit::kKitTalkItem);
      const u32 personality = Voskel_GetValue(gift, VOSKEL_VALUE_PERSONALITY, nullptr);
      SaveData_SetFullSaveRequired();
      ASSERT_EQ(SaveData_Save(sFieldSystem->saveData), SAVE_DONE);
      KovatSaveReload();
      SaveData *save = SaveData_Ptr();
      VarsFlags *vars = SaveData_GetVarsFlags(save);
      EXPECT_TRUE(VarsFlags_CheckFlag(vars, fkit::kKitTalkFlag));
      EXPECT_EQ(*VarsFlags_GetVarAddress(vars, fkit::kKitTalkVar), 1);
      EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(save), fkit::kKitTalkItem, HEAP_FIELD), 2);
      Party *reloaded = SaveData_GetParty(save);
      ASSERT_EQ(Party_GetCurrentCount(reloaded), count);
      Voskel *back = Party_GetVoskelBySlotIndex(reloaded, (s32)count - 1);
      EXPECT_EQ(Voskel_GetValue(back, VOSKEL_VALUE_SPECIES, nullptr), fkit::kKitTalkSpecies);
      EXPECT_EQ(Voskel_GetValue(back, VOSKEL_VALUE_LEVEL, nullptr), fkit::kKitTalkLevel);
      EXPECT_EQ(Voskel_GetValue(back, VOSKEL_VALUE_PERSONALITY, nullptr), personality);
      continue;  // the reload left the field behind
    }
    EXPECT_EQ(PlayerAvatar_GetXPos(avatar), c.x);
    EXPECT_EQ(PlayerAvatar_GetZPos(avatar), c.z);
  }
  // X: the menu's task, no move while it is open; B closes it and a frame
  // later he moves again.
  ASSERT_EQ(Passes(2), "");
  const u32 moves = f_field_system_test::gMoves;
  Press(0x400);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(f_field_system_test::gMoves, moves);
  ASSERT_NE(sFieldSystem->task, nullptr);
  Press(0x2);  // B: the close comes in the next frame
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(f_field_system_test::gMoves, moves);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(f_field_system_test::gMoves, moves + 1);

  // Right held from (17, 5) of the map: 18, 19, then the wall at 20.
  TearDown();
  SetUp();
  romfix::FSavedMapObject player;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 17);
  player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 3;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 17, z0 + 5, 3}, {player});
  PlayerAvatar *avatar = ContinueOnSavedMap();
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  Press(0x10);
  std::vector<s32> xs;
  for (u32 f = 0; f < 24; f++) {
    ASSERT_EQ(Passes(1), "");
    xs.push_back(PlayerAvatar_GetXPos(avatar));
  }
  Press(0);
  EXPECT_EQ(xs[0], x0 + 18);
  EXPECT_EQ(xs[7], x0 + 18);
  EXPECT_EQ(xs[8], x0 + 19);
  EXPECT_EQ(xs[23], x0 + 19);
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar), 28u + 3);  // the bump east
}

// The start menu through the player's own keys on map A, with the bag
// and a starter: six options, the cursor on the first shown one since the
// remembered index is hidden, wrapping past the ends. The party menu asks
// for an item to give, the bag is closed by B with none for that creature,
// the party menu on it is left: the field map runs again under the reopened
// menu, the party remembered. The bag from its row closed by B reopens the
// menu too. A declined save builds the menu again; B closes it and the
// objects move again.
// A at map A's sign: its script opens the field's box once, prints the
// sign's text letter by letter and waits for A however long the text has
// been done; then its yes/no box answers 0 for yes and 1 for no or a
// cancel, the script branches on it, closes the box and ends with heap 11
// back.
TEST_F(GameStart, ASignsMessageWaitsForAAndItsYesNoAnswerPicksTheBranch) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  const struct {
    const char *what;
    std::vector<u32> keys;  // one a frame, each followed by a frame without keys
    u16 answer, branch;
  } cases[] = {{"A", {0x1}, 0, 1}, {"down and A", {0x80, 0x1}, 1, 2}, {"B", {0x2}, 1, 2}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    PlayerAvatar *avatar = ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 3), 0, {});
    ASSERT_NE(avatar, nullptr);
    ASSERT_EQ(Passes(2), "");
    const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    Press(0x1);
    ASSERT_EQ(Passes(1), "");
    Press(0);
    ASSERT_EQ(gFieldLeastScriptId, fkit::kKitSignScript);
    ASSERT_EQ(Passes(1), "");
    const u8 *open = (const u8 *)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_WINDOW_OPEN);
    const u8 *printer = (const u8 *)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_PRINTER_ID);
    String **text = (String **)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_MESSAGE_BUF);
    Menu **yesNo = (Menu **)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_YES_NO_MENU);
    ASSERT_TRUE(open && printer && text && yesNo);
    EXPECT_EQ(*open, 1);
    const std::vector<u16> expected = romfix::FCodes(fkit::kKitSignText);
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), String_GetData(*text))) << "the bank's message 0";
    const u16 *map = (const u16 *)Bg_GetTilemapBuffer(sFieldSystem->bgConfig, FIELD_MESSAGE_LAYER);
    EXPECT_EQ(map[18 * 32 + 0], FIELD_MESSAGE_FRAME_TILES | 0xA000) << "framed";
    u32 printing = 0;
    for (; printing < 600 && !FieldMessage_FinishedPrinting(*printer); printing++) ASSERT_EQ(Passes(1), "");
    EXPECT_GT(printing, 1u) << "letter by letter";
    ASSERT_EQ(Passes(30), "");
    ASSERT_NE(sFieldSystem->task, nullptr) << "still waiting for a key";
    EXPECT_EQ(*yesNo, nullptr) << "no question before A";
    Press(0x1);
    ASSERT_EQ(Passes(1), "");
    Press(0);
    ASSERT_EQ(Passes(2), "");
    ASSERT_NE(*yesNo, nullptr) << "the question after A";
    for (u32 k : c.keys) {
      Press(k);
      ASSERT_EQ(Passes(1), "");
      Press(0);
      ASSERT_EQ(Passes(1), "");
    }
    for (u32 f = 0; f < 10 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(sFieldSystem->task, nullptr);
    EXPECT_EQ(FieldSystem_TryGetVar(sFieldSystem, fkit::kKitSignAnswerVar), c.answer);
    EXPECT_EQ(FieldSystem_TryGetVar(sFieldSystem, fkit::kKitSignBranchVar), c.branch);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree) << "heap 11 is back";
    EXPECT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 4);
  }
}

// The key waits over this frame's new keys: the pad turns the player and
// X asks for the start menu; the timed wait counts down and wraps from 0.
TEST_F(GameStart, TheKeyWaitsTurnThePlayerAndCountDown) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  PlayerAvatar *avatar = ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 5), 1, {});
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  ScriptContext ctx = {};
  ctx.fieldSystem = sFieldSystem;
  const struct {
    u32 keys;
    BOOL ab, abPad, abxPad;
  } cases[] = {{0, FALSE, FALSE, FALSE},  {0x1, TRUE, TRUE, TRUE},  {0x2, TRUE, TRUE, TRUE},
               {0x20, FALSE, TRUE, TRUE}, {0x400, FALSE, FALSE, TRUE}, {0x100, FALSE, FALSE, FALSE}};
  const u32 saved = gSystem.pressedKeys;
  for (const auto &c : cases) {
    gSystem.pressedKeys = c.keys;
    EXPECT_EQ(ScriptContext_CheckABPress(&ctx), c.ab) << std::hex << c.keys;
    EXPECT_EQ(ScriptContext_CheckABPadPress(&ctx), c.abPad) << std::hex << c.keys;
    EXPECT_EQ(ScriptContext_CheckABXPadPress(&ctx), c.abxPad) << std::hex << c.keys;
  }
  EXPECT_EQ(PlayerAvatar_GetFacingDir(avatar), 2) << "Left turned him left";
  gSystem.pressedKeys = 0;
  ctx.data[0] = 2;
  EXPECT_FALSE(ScriptContext_DecrementABPressTimer(&ctx));
  EXPECT_TRUE(ScriptContext_DecrementABPressTimer(&ctx));
  ctx.data[0] = 0;
  EXPECT_FALSE(ScriptContext_DecrementABPressTimer(&ctx));
  EXPECT_EQ(ctx.data[0], 0xFFFFFFFFu) << "0 wraps";
  gSystem.pressedKeys = 0x1;
  EXPECT_TRUE(ScriptContext_DecrementABPressTimer(&ctx));
  gSystem.pressedKeys = saved;
}

TEST_F(GameStart, XOpensTheMenuWhosePartyMenuChainsThroughTheBagAndBack) {
  UsePartyMenuFiles();
  PlayerAvatar *avatar = ContinueWithTheBag({2400});
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  JoinParty(1);
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  gZuraRizorMenu = {};
  StartMenu *menu = OpenTheMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->state, START_MENU_STATE_SELECT);
  ASSERT_EQ(menu->spriteCount, 7);
  EXPECT_EQ(std::vector<u8>(menu->options, menu->options + 6), (std::vector<u8>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(menu->cursorRow, 0);
  EXPECT_EQ(fs->startMenuLastAction, 1u);
  EXPECT_EQ(Window_GetHeight(&menu->menuWindow), 18);
  EXPECT_FALSE(Window_IsInUse(&menu->ballCountWindow));
  EXPECT_TRUE(MapObject_IsMovementPaused(PlayerAvatar_GetConstMapObject(avatar)));
  Tap(0x40);  // up: wraps to exit
  EXPECT_EQ(menu->cursorRow, 5);
  EXPECT_EQ(fs->startMenuLastAction, 6u);
  EXPECT_EQ(gZuraRizorMenu.cursor, 10) << "the pilot sees the row the frame began on";
  const s32 blankBefore = (s32)OS_GetVBlankCount();
  Tap(0x80);  // down: back to the party
  EXPECT_EQ(menu->cursorRow, 0);
  // The pilot's record: rows twice over, the party first, the bag third
  // and the save fourth.
  EXPECT_EQ(gZuraRizorMenu.open, 1);
  EXPECT_EQ(gZuraRizorMenu.slotsValid, 1);
  EXPECT_EQ(gZuraRizorMenu.cursor, 0);
  EXPECT_EQ(gZuraRizorMenu.partySlot, 0);
  EXPECT_EQ(gZuraRizorMenu.bagSlot, 2);
  EXPECT_EQ(gZuraRizorMenu.saveSlot, 6);
  EXPECT_EQ(gZuraRizorMenu.onSave, 0);
  // Stamped during the tap's frames.
  EXPECT_GT(gZuraRizorMenu.stamp, blankBefore);
  EXPECT_LE(gZuraRizorMenu.stamp, (s32)OS_GetVBlankCount());

  // Give an item: the lead's Item, then Give; B leaves the menu after the bag.
  ftest::PartyMenuPlayer player;
  player.Pick(0).Entry(PARTY_ACTION_ITEM).Entry(PARTY_ACTION_ITEM_GIVE).Back();
  sPartyMenu = &player;
  const u32 apps = gFieldLeastAppsRun;
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  EXPECT_EQ(menu->state, START_MENU_STATE_OPEN_APP);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(menu->state, START_MENU_STATE_WAIT_APP);
  EXPECT_EQ(menu->menu, nullptr);
  EXPECT_FALSE(fs->runningFieldMap);
  const auto closeByB = [](BagApplication *, u32 state) {
    return state == BAG_STATE_LIST || state == BAG_STATE_GIVE_LIST ? (u32)PAD_BUTTON_B : 0u;
  };
  ASSERT_TRUE(DriveTheBag(closeByB));
  for (u32 f = 0; f < 40 && !(menu->state == START_MENU_STATE_SELECT && fs->runningFieldMap); f++)
    ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(sPartyMenusMet, 2u);  // the party menu before and after the bag
  EXPECT_TRUE(player.Done());
  EXPECT_EQ(gFieldLeastAppsRun, apps);
  EXPECT_EQ(menu->state, START_MENU_STATE_SELECT);
  EXPECT_TRUE(fs->runningFieldMap);
  EXPECT_EQ(fs->processManager->child, nullptr);
  EXPECT_EQ(menu->cursorRow, 0);
  EXPECT_NE(menu->menu, nullptr);
  EXPECT_EQ(menu->taskData, nullptr);
  EXPECT_EQ(menu->extraData, nullptr);

  // The bag (row 1) closed by B.
  Tap(0x80);
  ASSERT_EQ(menu->options[menu->cursorRow], START_MENU_BAG);
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_TRUE(DriveTheBag(closeByB));
  for (u32 f = 0; f < 40 && !(menu->state == START_MENU_STATE_SELECT && fs->runningFieldMap); f++)
    ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(menu->state, START_MENU_STATE_SELECT);
  EXPECT_EQ(gFieldLeastAppsRun, apps);
  EXPECT_EQ(menu->cursorRow, 1);

  // Save (row 3): the save script with its result word; declined, the
  // menu is built again.
  Tap(0x80), Tap(0x80);
  ASSERT_EQ(menu->cursorRow, 3);
  EXPECT_EQ(gZuraRizorMenu.onSave, 1);
  const u32 scripts = gFieldLeastScriptCount;
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  EXPECT_EQ(menu->state, START_MENU_STATE_SAVE);
  ASSERT_EQ(Passes(3), "");
  EXPECT_EQ(gFieldLeastScriptCount, scripts + 1);
  EXPECT_EQ(gFieldLeastScriptId, 2005);
  EXPECT_EQ(menu->state, START_MENU_STATE_SELECT);
  EXPECT_EQ(menu->cursorRow, 3);

  Press(0x2);  // B
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_FALSE(MapObject_IsMovementPaused(PlayerAvatar_GetConstMapObject(avatar)));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree);
}

// The bag from the start menu answers "use the bicycle": the menu hands
// the field to the mount once the field map is back, which overrides the
// music with 1152 and puts the player on the bicycle; the objects move
// again when it ends. Then B and the pad ride it through the field input.
TEST_F(GameStart, TheBicycleUsedFromTheBagMountsThePlayer) {
  PlayerAvatar *avatar = ContinueWithTheBag({2400});
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(fs->saveData), fkit::kItemBicycle, 1, HEAP_FIELD));
  StartMenu *menu = OpenTheMenu();
  ASSERT_NE(menu, nullptr);
  Tap(0x80);  // down to the bag
  ASSERT_EQ(menu->options[menu->cursorRow], START_MENU_BAG);
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  // To the bicycle's pocket, then A on it and A on its first action, use.
  ASSERT_TRUE(DriveTheBag([](BagApplication *app, u32 state) -> u32 {
    if (state == BAG_STATE_LIST)
      return BagApp_CurrentSlots(app)[0].item == fkit::kItemBicycle ? (u32)PAD_BUTTON_A : (u32)PAD_KEY_RIGHT;
    return state == BAG_STATE_ACTION_MENU ? (u32)PAD_BUTTON_A : 0u;
  }));
  for (u32 f = 0; f < 40 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_TRUE(fs->runningFieldMap);
  EXPECT_EQ(PlayerAvatar_GetPlayerState(avatar), PLAYER_STATE_CYCLING);
  EXPECT_EQ(FieldBGM_GetOverride(fs), 1152);
  EXPECT_FALSE(MapObject_IsMovementPaused(PlayerAvatar_GetConstMapObject(avatar)));
  // B shifts to fourth gear; held east, the pad turns the bicycle, then
  // rides faster a step at a time; let go, it coasts two steps and stops.
  Press(0x2);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(PlayerAvatar_GetCyclingGear(avatar), 1u);
  const s32 x = PlayerAvatar_GetXPos(avatar);
  std::vector<u32> ride;
  Press(0x10);
  for (u32 f = 0; f < 40 && (ride.empty() || ride.back() != 20 + 3); f++) {
    ASSERT_EQ(Passes(1), "");
    const u32 action = PlayerAvatar_GetMovementAction(avatar);
    if (ride.empty() || ride.back() != action) ride.push_back(action);
  }
  EXPECT_EQ(ride, (std::vector<u32>{40 + 3, 76 + 3, 16 + 3, 80 + 3, 20 + 3}));
  EXPECT_TRUE(PlayerAvatar_CheckBikeBrake(avatar));
  Press(0);
  std::vector<u32> coast;
  u32 last = ride.back();
  for (u32 f = 0; f < 30; f++) {
    ASSERT_EQ(Passes(1), "");
    const u32 action = PlayerAvatar_GetMovementAction(avatar);
    if (action != last) coast.push_back(last = action);
  }
  EXPECT_EQ(coast, (std::vector<u32>{80 + 3, 16 + 3, 0 + 3}));
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), x + 6);
  EXPECT_EQ(PlayerAvatar_GetSpeed(avatar), 0);
  EXPECT_FALSE(PlayerAvatar_CheckBikeBrake(avatar));
  // Back west onto the ice: a turn, a ride up to full speed, then the ice
  // carries the bicycle at that speed to the wall, whatever the pad says,
  // and stops it on the last ice tile.
  const s32 x0 = fkit::kMapACellX * 32;
  Press(0x20);
  for (u32 f = 0; f < 40 && PlayerAvatar_GetXPos(avatar) > x0 + 3; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 3);
  Press(0x80);
  std::vector<u32> slide;
  BOOL forced = FALSE;
  for (u32 f = 0; f < 20 && PlayerAvatar_GetMovementAction(avatar) != 40 + 1; f++) {
    forced |= PlayerAvatar_CheckForcedMovement(avatar);
    const u32 action = PlayerAvatar_GetMovementAction(avatar);
    if (slide.empty() || slide.back() != action) slide.push_back(action);
    ASSERT_EQ(PlayerAvatar_GetZPos(avatar), fkit::kMapACellZ * 32 + 5);
    ASSERT_EQ(Passes(1), "");
  }
  EXPECT_EQ(slide, (std::vector<u32>{20 + 2}));
  EXPECT_TRUE(forced);
  // The pad's turn south comes only once he stands against the wall.
  EXPECT_EQ(PlayerAvatar_GetMovementAction(avatar), 40u + 1);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 1);
  EXPECT_FALSE(PlayerAvatar_CheckForcedMovement(avatar));
  EXPECT_EQ(PlayerAvatar_GetSpeed(avatar), 0);
}

// During a safari game: the retire option first and the index shown, the
// remembered index under the cursor, the ball count's window; retire runs
// the safari's retire script in the menu's place and never comes back.
TEST_F(GameStart, InTheSafariGameTheMenuShowsTheBallsAndRetireEndsIt) {
  PlayerAvatar *avatar = ContinueWithTheBag({2400, 2407}, 23);
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  StartMenu *menu = OpenTheMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->spriteCount, 8);
  EXPECT_EQ(std::vector<u8>(menu->options, menu->options + 7), (std::vector<u8>{8, 0, 1, 2, 3, 5, 6}));
  EXPECT_EQ(menu->cursorRow, 1);
  EXPECT_TRUE(Window_IsInUse(&menu->ballCountWindow));
  Press(0x40);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(menu->cursorRow, 0);
  const u32 scripts = gFieldLeastScriptCount;
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(1), "");  // the retire script runs in the next frame, to its end
  EXPECT_EQ(gFieldLeastScriptCount, scripts + 1);
  EXPECT_EQ(gFieldLeastScriptId, 8821);
  EXPECT_EQ(fs->task, nullptr);
}

// The people of map A by their movement types in the continued game: over
// 300 frames the wanderer (every way, range 2) stays within its range a
// tile a step, and the patroller (west, north, east, south within 2) walks
// its route's first corners.
TEST_F(GameStart, OnMapAAWandererKeepsToItsRangeAndAPatrollerWalksItsRoute) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject player, wanderer, patroller;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 4);
  player.z = player.initialZ = (int16_t)(z0 + 20), player.facing = player.moving = 1;
  wanderer.localId = 1, wanderer.graphics = 3, wanderer.script = 20, wanderer.map = (u16)fkit::kMapA;
  wanderer.movementType = 3, wanderer.rangeX = wanderer.rangeZ = 2, wanderer.initialDir = 1;
  wanderer.x = wanderer.initialX = (int16_t)(x0 + 15), wanderer.z = wanderer.initialZ = (int16_t)(z0 + 20);
  // Its work area as its type's init leaves it: walk row 12, list 11.
  wanderer.movementWork[8] = 12, wanderer.movementWork[12] = 11;
  patroller.localId = 2, patroller.graphics = 3, patroller.script = 21, patroller.map = (u16)fkit::kMapA;
  patroller.movementType = 21, patroller.rangeX = patroller.rangeZ = 2, patroller.initialDir = 2;
  // On the flat west half: the slope east of the middle is too steep to walk.
  patroller.x = patroller.initialX = (int16_t)(x0 + 9), patroller.z = patroller.initialZ = (int16_t)(z0 + 20);
  patroller.facing = patroller.moving = 2;
  patroller.movementWork[2] = 2, patroller.movementWork[4] = 14;  // the return leg, list 14
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 20, 1}, {player, wanderer, patroller});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  MapObject *w = MapObjMan_LocalMapObjByIndex(sFieldSystem->mapObjMan, 1);
  MapObject *p = MapObjMan_LocalMapObjByIndex(sFieldSystem->mapObjMan, 2);
  ASSERT_NE(w, nullptr);
  ASSERT_NE(p, nullptr);
  std::vector<std::pair<s32, s32>> wandered, patrolled;
  for (u32 f = 0; f < 300; f++) {
    ASSERT_EQ(Passes(1), "");
    const std::pair<s32, s32> at = {MapObject_GetX(w) - x0, MapObject_GetZ(w) - z0};
    if (wandered.empty() || wandered.back() != at) wandered.push_back(at);
    const std::pair<s32, s32> pat = {MapObject_GetX(p) - x0, MapObject_GetZ(p) - z0};
    if (patrolled.empty() || patrolled.back() != pat) patrolled.push_back(pat);
  }
  EXPECT_GT(wandered.size(), 1u);
  for (const auto &[x, z] : wandered) {
    EXPECT_LE(std::abs(x - 15), 2);
    EXPECT_LE(std::abs(z - 20), 2);
  }
  // It was under way during the continue's frames: each tile it reaches is
  // the next one of its lap.
  const std::vector<std::pair<s32, s32>> lap = {{9, 20}, {8, 20}, {7, 20}, {7, 19},
                                                {7, 18}, {8, 18}, {9, 18}, {9, 19}};
  ASSERT_GE(patrolled.size(), 9u);
  for (size_t i = 1; i < patrolled.size(); i++) {
    const auto at = std::find(lap.begin(), lap.end(), patrolled[i - 1]);
    ASSERT_NE(at, lap.end());
    EXPECT_EQ(patrolled[i], lap[(size_t)(at - lap.begin() + 1) % lap.size()]);
  }
}

// A follower saved behind the player on map A keeps one tile behind him
// as right held walks him two steps up to the wall.
TEST_F(GameStart, OnMapAAFollowerKeepsOneTileBehindThePlayer) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject player, follower;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 17);
  player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 3;
  follower.localId = 1, follower.graphics = 3, follower.script = 20, follower.map = (u16)fkit::kMapA;
  follower.movementType = 48, follower.facing = follower.moving = 3;
  follower.x = follower.initialX = (int16_t)(x0 + 16), follower.z = follower.initialZ = (int16_t)(z0 + 5);
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 17, z0 + 5, 3}, {player, follower});
  PlayerAvatar *avatar = ContinueOnSavedMap();
  ASSERT_NE(avatar, nullptr);
  MapObject *f = MapObjMan_LocalMapObjByIndex(sFieldSystem->mapObjMan, 1);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(Passes(2), "");
  Press(0x10);
  for (u32 i = 0; i < 30; i++) ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(10), "");
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 19);
  EXPECT_EQ(MapObject_GetX(f), x0 + 18);
  EXPECT_EQ(MapObject_GetZ(f), z0 + 5);
}

// Map A's trainer of range 3 looking south: the player walks east into its
// column three tiles below it; the sight check asks the script manager for
// script 3928 with that distance and direction, and the approach walks the
// trainer down beside him.
TEST_F(GameStart, OnMapATheTrainerSeesThePlayerWalkIntoItsLineAndWalksUp) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject player, trainer;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 10);
  player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 3;
  trainer.localId = 2, trainer.graphics = 4, trainer.trainerType = 1, trainer.script = 3002;
  trainer.map = (u16)fkit::kMapA, trainer.data[0] = 3;
  trainer.x = trainer.initialX = (int16_t)(x0 + 12), trainer.z = trainer.initialZ = (int16_t)(z0 + 2);
  trainer.facing = trainer.moving = 1;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 10, z0 + 5, 3}, {player, trainer});
  ftest::gApproachSlots.clear();
  PlayerAvatar *avatar = nullptr;
  MapObject *t = ContinueBesideTrainer(&avatar);
  ASSERT_NE(t, nullptr);
  const u32 before = gFieldLeastScriptCount;
  Press(0x10);  // right
  for (u32 f = 0; f < 24 && gFieldLeastScriptCount == before; f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(gFieldLeastScriptCount, before + 1);
  EXPECT_EQ(gFieldLeastScriptId, 3928u);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 12);
  ASSERT_FALSE(ftest::gApproachSlots.empty());
  const ftest::ApproachSlotSeen slot = ftest::gApproachSlots[0];
  EXPECT_EQ(slot.trainer, t);
  EXPECT_EQ(slot.distance, 3);
  EXPECT_EQ(slot.direction, 1);
  ASSERT_TRUE(WalkUp(avatar, slot));
  EXPECT_EQ(MapObject_GetZ(t), z0 + 4);
  EXPECT_EQ(PlayerAvatar_GetFacingDir(avatar), 0) << "turned toward the trainer";
}

// Battles as the script command starts them, from a field task in the
// continued game, fought on the kit's scripts: won by a strong creature,
// the party and the records come back and the field runs again; lost by a
// weak one, the blackout takes the player to building B once A is pressed,
// and the point's script is asked.
TEST_F(GameStart, ATrainerBattleFromAFieldTaskComesBackAndALostOneBlacksOutToBuildingB) {
  UseKitBattleScripts();
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject player;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 5);
  player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 1;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 5, z0 + 5, 1}, {player}, 2);
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  FieldSystem *fs = sFieldSystem;
  ASSERT_EQ(Passes(2), "");
  JoinParty(fkit::kSpeciesMixed, {}, 0, 10);
  Party *party = SaveData_GetParty(fs->saveData);
  ftest::MakePartyStrong(party);
  GameRecords *records = SaveData_GetGameRecords(fs->saveData);
  GameRecords_Init(records);  // the case's save leaves the block unset
  const u32 battles = GameRecords_GetRecordValue(records, GAME_RECORD_TRAINER_BATTLES);
  const u32 partyCount = Party_GetCurrentCount(party);
  // The prize: the trainer's last creature's level, four times, times its
  // class's multiplier (a single battle).
  TrainerData trainer = {};
  Trainer_Load(fkit::kKitPlainTrainer, &trainer);
  u8 trainerParty[TRAINER_PARTY_BUFFER] = {};
  Trainer_LoadParty(fkit::kKitPlainTrainer, trainerParty);
  static constexpr u32 kEntry[4] = {8, 16, 10, 18};
  ASSERT_GT(trainer.partySize, 0);
  const u32 lastLevel = trainerParty[(trainer.partySize - 1u) * kEntry[trainer.type & 3] + 2];
  const u32 prize = lastLevel * 4 * fkit::KitTrainerClassPrize(trainer.trainerClass);
  TrainerInfo *info = (TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData);
  const u32 money = TrainerInfo_Money(info);
  ftest::gBattleScriptResult = -1;
  ASSERT_NE(FieldSystem_CreateTask(fs, ftest::TrainerBattleScript, nullptr), nullptr);
  for (u32 f = 0; f < 3000 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(ftest::gBattleScriptResult, 1);
  EXPECT_GT(prize, 0u);
  EXPECT_EQ(TrainerInfo_Money(info), money + prize) << "the trainer's prize paid";
  EXPECT_EQ(GameRecords_GetRecordValue(records, GAME_RECORD_TRAINER_BATTLES), battles + 1);
  EXPECT_EQ(Party_GetCurrentCount(SaveData_GetParty(fs->saveData)), partyCount);
  EXPECT_TRUE(fs->runningFieldMap);
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapA);

  ftest::MakePartyWeak(party);
  ASSERT_NE(FieldSystem_CreateTask(fs, ftest::TrainerBattleScript, nullptr), nullptr);
  for (u32 f = 0; f < 3000 && fs->location->mapId != (s32)fkit::kMapB; f++) ASSERT_EQ(Passes(1), "");
  for (u32 f = 0; f < 200; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_NE(fs->task, nullptr) << "the blackout's message waits for A or B";
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapB);
  Press(0x1);
  for (u32 f = 0; f < 100 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(ftest::gBattleScriptResult, 2);
  EXPECT_EQ(fs->location->x, fkit::KitSpawnLocation(2).blackOutX);
  EXPECT_EQ(fs->location->z, fkit::KitSpawnLocation(2).blackOutZ);
  EXPECT_EQ(gFieldLeastScriptId, BLACK_OUT_SCRIPT_OTHER_WARP);
  EXPECT_TRUE(fs->runningFieldMap);
  EXPECT_EQ(PlayerAvatar_GetXPos(fs->playerAvatar), fkit::KitSpawnLocation(2).blackOutX);
}

// The kit's battle scripts through the main loop: the trainer battle's and
// the scripted creature's result slot reads 0 while the battle runs and
// the outcome after it; the script's next commands run once the field is
// back. A strong lead wins both.
TEST_F(GameStart, AScriptsTrainerAndCreatureBattlesAnswerThroughTheResultSlot) {
  ASSERT_TRUE(OnMapAWithTheBattleScripts());
  FieldSystem *fs = sFieldSystem;
  JoinParty(fkit::kSpeciesMixed, {}, 0, 10);
  ftest::MakePartyStrong(SaveData_GetParty(fs->saveData));
  GameRecords_Init(SaveData_GetGameRecords(fs->saveData));
  const struct {
    u16 script, resultVar;
  } cases[] = {{fkit::kKitTrainerBattleScript, fkit::kKitTrainerResultVar},
               {fkit::kKitWildBattleScript, fkit::kKitWildResultVar}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.script);
    ScriptManager_Set(fs, c.script, nullptr);
    ScriptManager *m = FieldSystem_GetScriptManager(fs);
    ASSERT_NE(m, nullptr);
    FieldTask *script = fs->task;
    m->battleResult = 77;
    bool zeroWhileFighting = false;
    for (u32 f = 0; f < 3000 && fs->task; f++) {
      ASSERT_EQ(Passes(1), "");
      if (fs->task && fs->task != script) zeroWhileFighting |= m->battleResult == 0;
    }
    EXPECT_EQ(fs->task, nullptr);
    EXPECT_TRUE(zeroWhileFighting);
    EXPECT_EQ(FieldSystem_TryGetVar(fs, c.resultVar), 1);
    EXPECT_TRUE(fs->runningFieldMap);
  }
  EXPECT_EQ(FieldSystem_TryGetVar(fs, fkit::kKitTrainerWonVar), 1);
}

// The kit's trainer battle fought through the main loop: the trainer's
// creature, at 60 of 100 HP from the battle's first step, has its trainer
// use the potion in the first turn (the trainer's item spent, its creature
// and battler at 80), then chooses its Fire move, the one super effective
// on the player's Grass lead, by the kit's AI scripts. The player's lead,
// at 1 HP, drinks a potion from the bag in the first turn: one fewer in
// the bag, 20 HP more.
TEST_F(GameStart, TheKitTrainersAIUsesItsPotionThenItsSuperEffectiveMove) {
  ASSERT_TRUE(OnMapAWithTheBattleScripts());
  FieldSystem *fs = sFieldSystem;
  // A Grass lead whose move (33) lowers the foe's Attack and takes no HP.
  JoinParty(fkit::kSpeciesMixed, {fkit::kKitAttackLoweringMove}, 0, 10);
  SturdyLead();
  Bag *bag = SaveData_GetBag(fs->saveData);
  ASSERT_TRUE(Bag_TryAddItem(bag, (u16)fkit::kKitPotion, 2, HEAP_FIELD));
  const u32 potions = Bag_GetItemQuantity(bag, (u16)fkit::kKitPotion, HEAP_FIELD);
  struct Turn {
    u32 state, move, item;
    s32 foeHP, foeCreatureHP, leadHP, leadCreatureHP;
  };
  std::vector<Turn> turns;
  u32 itemsLeft = 99, leadMax = 0;
  bool wounded = false;
  auto hp = [](BattleSystem *sys, BattleContext *ctx, u32 b) {
    return (s32)Voskel_GetValue(BattleSystem_GetPartyVoskel(sys, b, ctx->partySlot[b]), VOSKEL_VALUE_CURRENT_HP,
                                nullptr);
  };
  auto set = [](BattleSystem *sys, BattleContext *ctx, u32 b, u32 id, u32 v) {
    Voskel_SetValue(BattleSystem_GetPartyVoskel(sys, b, ctx->partySlot[b]), id, &v);
  };
  for (u32 &n : ftest::gMenuAnswerCount) n = 0;
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
    if (!wounded && ctx->battlers[1].maxHP && ctx->battlers[0].maxHP) {
      wounded = true;
      ctx->battlers[1].curHP = 60, ctx->battlers[1].maxHP = 100;
      set(sys, ctx, 1, VOSKEL_VALUE_MAX_HP, 100), set(sys, ctx, 1, VOSKEL_VALUE_CURRENT_HP, 60);
      leadMax = ctx->battlers[0].maxHP;
      ctx->battlers[0].curHP = 1;
      set(sys, ctx, 0, VOSKEL_VALUE_CURRENT_HP, 1);
      // The bag, then the potion from its first pocket.
      ftest::gMenuAnswers[0][0] = 2, ftest::gMenuAnswers[0][1] = fkit::kKitPotion;
      ftest::gMenuAnswerCount[0] = 2;
    }
    // Each turn's choices, once made.
    if (ctx->controlState != BCS_CALC_TURN_ORDER || turns.size() > ctx->turnCount || turns.size() == 2) return;
    turns.push_back({ctx->actions[1].state, ctx->chosenMove[1], ctx->ai.itemToUse[0], ctx->battlers[1].curHP,
                     hp(sys, ctx, 1), ctx->battlers[0].curHP, hp(sys, ctx, 0)});
    itemsLeft = ctx->ai.trainerItems[0][0];
    // The turns watched; then the lead wins with its second move.
    if (turns.size() == 2) FightWithTheSecondMove();
  };
  ASSERT_TRUE(FightTheKitTrainer());
  EXPECT_EQ(fs->task, nullptr) << "the battle ended and the field came back";
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0].state, (u32)BCS_ITEM_COMMAND);
  EXPECT_EQ(turns[0].item, fkit::kKitPotion);
  EXPECT_EQ(itemsLeft, 0u) << "the potion is spent";
  EXPECT_EQ(turns[1].state, (u32)BCS_FIGHT_COMMAND);
  EXPECT_EQ(turns[1].move, fkit::kKitFireMove);
  EXPECT_EQ(turns[1].foeHP, 60 + (s32)fkit::kKitPotionHP) << "the script showed the potion's gain";
  EXPECT_EQ(turns[1].foeCreatureHP, 60 + (s32)fkit::kKitPotionHP);
  const s32 lead = std::min<s32>(1 + (s32)fkit::kKitPotionHP, (s32)leadMax);
  EXPECT_EQ(turns[1].leadHP, lead);
  EXPECT_EQ(turns[1].leadCreatureHP, lead);
  EXPECT_EQ(Bag_GetItemQuantity(bag, (u16)fkit::kKitPotion, HEAP_FIELD), potions - 1);
}

// The kit's trainer battle through the main loop with the battle's own
// balls and particles: the lead, given a capsule of two seals (one at its
// centre, one 56 away) and saved by the field, comes back from save.bin
// wearing it; once its ball opens the two seals' emitters start after
// their distance classes' delays (in passes of the main loop, two
// V-blanks each) at their places on the capsule.
TEST_F(GameStart, TheTrainerBattleBurstsTheLeadsSavedSealsAfterTheirDelays) {
  const auto files = [this] {
    UseKitBattleScripts();
    for (const char *f : kBallFiles) UseKitFile(f);
  };
  files();
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 5), 1), nullptr);
  ASSERT_EQ(Passes(2), "");
  StrongLead();
  BallCapsule capsule = {};
  capsule.seals[1] = {4, 190 + 56, 70};  // distance class 3
  capsule.seals[4] = {9, 190, 70};       // class 0
  const u8 number = 1;
  Voskel *lead = Party_GetVoskelBySlotIndex(SaveData_GetParty(sFieldSystem->saveData), 0);
  Voskel_SetValue(lead, VOSKEL_VALUE_BALL_CAPSULE_ID, &number);
  Voskel_SetValue(lead, VOSKEL_VALUE_BALL_CAPSULE, &capsule);
  ASSERT_NO_FATAL_FAILURE(FieldSavesAndRestarts(files));
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  ASSERT_EQ(Passes(2), "");

  namespace seal = f_battle_anim_ball_seal_test;
  seal::gMade.clear(), seal::gFrame = 0, seal::gWatch = true;
  ftest::gFrameHook = [](u32 frame) { f_battle_anim_ball_seal_test::gFrame = (frame + 1) / 2; };
  f_battle_present_test::gRealBalls = true;
  VEC_Vec origin = {};
  u32 opened = 0;
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *, int) {
    for (s32 b = 0; b < sys->maxBattlers; b++) {
      void *ball = sys->battlers[b]->ballThrow;
      if (BattleSystem_GetBattlerType(sys, (u32)b) == 0 && ball && !opened && ov12_02237810(ball)) opened = seal::gFrame;
    }
    BattleAnimUtil_GetBattlerTypeWorldPos(0, &origin, 0, 1);
  };
  const bool fought = FightTheKitTrainer();
  seal::gWatch = false;
  f_battle_present_test::gRealBalls = false;
  ftest::gFrameHook = [](u32) {};
  ASSERT_TRUE(fought);
  EXPECT_EQ(sFieldSystem->task, nullptr) << "the battle ended and the field came back";
  // Class 0 first, class 3 its delays' difference later, each at its place.
  std::vector<seal::Made> seals;
  const s32 sealX[2] = {origin.x - 10 * 172, origin.x - 10 * 172 + 56 * 172};
  for (const seal::Made &m : seal::gMade)
    if (m.position.x == sealX[0] || m.position.x == sealX[1]) seals.push_back(m);
  ASSERT_EQ(seals.size(), 2u);
  EXPECT_EQ(seals[0].position.x, sealX[0]) << "the class-0 seal first";
  EXPECT_EQ(seals[1].position.x, sealX[1]);
  EXPECT_EQ(seals[0].position.y, seals[1].position.y);
  EXPECT_EQ(seals[1].frame - seals[0].frame, (u32)(fkit::kKitSealDelays[3] - fkit::kKitSealDelays[0]));
  EXPECT_GT(opened, 0u);
  EXPECT_GE(seals[0].frame, opened) << "not before the ball opens";
}

// The kit's trainer battle through the main loop with a burned lead: at
// the first turn's end the burn's subscript plays its status animation on
// the lead: its six sprites show together on the routine's 16th frame and
// go one by one every second frame, and the routine ends on its 28th
// frame; then the lead wins with its second move.
TEST_F(GameStart, ABurnedLeadsBurnAnimationEndsOnItsTwentyEighthFrame) {
  for (const char *f : {"a/0/2/1", "a/0/2/2", "a/0/2/3", "a/0/2/4", "a/0/6/3"}) UseKitFile(f);  // the effect sprites, the effects
  for (const char *f : kBallFiles) UseKitFile(f);
  ASSERT_TRUE(OnMapAWithTheBattleScripts());
  JoinParty(fkit::kSpeciesMixed, {fkit::kKitAttackLoweringMove}, 0, 10);
  SturdyLead();
  const u32 burn = 0x10;
  Voskel_SetValue(Party_GetVoskelBySlotIndex(SaveData_GetParty(sFieldSystem->saveData), 0), VOSKEL_VALUE_STATUS, &burn);
  for (u32 &n : ftest::gMenuAnswerCount) n = 0;
  std::vector<size_t> shown;  // per frame from the routine's first, its sprites drawn
  u32 counted = 0, pass = 0;
  bool running = false, ended = false, switched = false;
  // The battle steps twice in a pass of the main loop (two V-blanks): one
  // look a pass, after its second step.
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
    if (!switched && ctx->turnCount >= 1) switched = true, FightWithTheSecondMove();
    if (ftest::gFrames / 2 == pass) return;
    pass = ftest::gFrames / 2;
    BattleAnimSystem *a = sys->animSystem;
    if (ended || !a || !BattleAnimSystem_IsMoveActive(a)) {
      if (running) ended = true;
      return;
    }
    if (!a->animTaskCount && !running) return;
    running = true;
    counted += a->animTaskCount != 0;
    size_t drawn = 0;
    if (SpriteManager *m = a->spriteManagers[0])
      for (Sprite *sp = m->spriteList->sentinel.next; sp && sp != &m->spriteList->sentinel; sp = sp->next)
        drawn += sp->drawFlag != 0;
    shown.push_back(drawn);
  };
  ASSERT_TRUE(FightTheKitTrainer());
  EXPECT_EQ(sFieldSystem->task, nullptr) << "the battle ended and the field came back";
  ASSERT_TRUE(ended) << "the burn's animation played";
  // A look in pass k (after its script, before its tasks) sees the
  // routine's first k frames run.
  EXPECT_EQ(counted, 28u) << "it ends on its 28th frame";
  const auto first = std::find(shown.begin(), shown.end(), 6u);
  ASSERT_NE(first, shown.end());
  EXPECT_EQ(first - shown.begin(), 16) << "all six on its 16th frame";
  ASSERT_GE(shown.end() - first, 12);
  EXPECT_EQ(std::vector<size_t>(first, first + 12), (std::vector<size_t>{6, 5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0}))
      << "then one fewer every second frame";
}

// The kit's trainer battle through the main loop with the files the
// battle reads, on a saved game whose creature index and exchange history
// a new game made: from the battle's intro until the field is back no
// check of the game fails (the trainers' pictures, the menus' labels and their text sprites, the type and
// creature icons, the battle's sounds and music, its subscripts and the
// experience's end).
TEST_F(GameStart, TheKitTrainerBattleFromItsIntroFailsNoCheck) {
  for (const char *f : {"a/0/2/0", "a/0/2/1", "a/0/2/2", "a/0/2/3", "a/0/2/4", "a/0/3/9", "a/0/6/0", "a/0/6/3",
                        "a/0/7/2", "a/0/7/7", "a/0/8/2", "a/0/9/4", "a/1/1/7", "a/0/0/6"})
    UseKitFile(f);
  for (const char *f : kBallFiles) UseKitFile(f);
  ASSERT_TRUE(OnMapAWithTheBattleScripts());
  SaveData *save = sFieldSystem->saveData;
  Voskzuv_Init(SaveData_GetVoskzuv(save));
  WiFiHistory_Init(SaveData_WiFiHistory(save));
  JoinParty(fkit::kSpeciesMixed, {fkit::kKitAttackLoweringMove}, 0, 10);
  SturdyLead();
  for (u32 &n : ftest::gMenuAnswerCount) n = 0;
  bool switched = false, playerPicture = false, foePicture = false;
  std::optional<u32> first, intro;  // the count at the battle's first step, its first command selection
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
    if (!intro) intro = gAsserts;
    const ManagedSprite *picture = BattleSystem_GetBattlerData(sys, 0)->trainerSprite;
    playerPicture |= picture && picture->sprite;
    const ManagedSprite *foe = BattleSystem_GetBattlerData(sys, 1)->trainerSprite;
    foePicture |= foe && foe->sprite;
    if (!first && ctx->controlState == BCS_INIT_COMMAND_SELECTION) first = gAsserts;
    if (!switched && ctx->turnCount >= 1) switched = true, FightWithTheSecondMove();
  };
  ASSERT_TRUE(FightTheKitTrainer());
  ASSERT_TRUE(first.has_value() && switched) << "the battle ran two turns";
  EXPECT_EQ(sFieldSystem->task, nullptr) << "the battle ended and the field came back";
  EXPECT_EQ(gAsserts - *intro, 0u) << (*first - *intro) << " in the intro";
  EXPECT_TRUE(playerPicture) << "the player's back picture showed in the intro";
  EXPECT_TRUE(foePicture) << "the trainer's front picture showed in the intro";
}

// A wild battle through the main loop with the battle's own balls: the
// sure ball thrown from the bag flies its arc from its start up over both
// ends down onto its target, and catches the creature with three wobbles
// of the capture's sequences; the creature is then in the party.
TEST_F(GameStart, AWildCatchThrowsTheBallInItsArcAndItWobblesThreeTimes) {
  for (const char *f : kBallFiles) UseKitFile(f);
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 5), 1), nullptr);
  ASSERT_EQ(Passes(2), "");
  StrongLead();
  ThrowBalls(fkit::kKitSureBall);
  const auto throwing = f_battle_start_test::gAfterEachStep;
  std::vector<s32> steps;
  std::vector<std::pair<s16, s16>> arc;
  s16 start[2] = {}, target[2] = {};
  bool landed = false;
  s32 wobbles = 0;
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int done) {
    throwing(sys, ctx, done);
    const BallThrow *t = f_battle_anim_ball_throw_test::gCaught;
    if (!t) return;
    if (steps.empty() || steps.back() != t->captureStep) steps.push_back(t->captureStep);
    wobbles = t->wobbleCount;
    if (!t->sprite || landed) return;
    s16 x = 0, y = 0;
    ManagedSprite_GetPositionXY(t->sprite, &x, &y);
    if (arc.empty() || arc.back() != std::make_pair(x, y)) arc.emplace_back(x, y);
    start[0] = t->startX, start[1] = t->startY, target[0] = t->targetX, target[1] = t->targetY;
    landed = x == target[0] && y == target[1];
  };
  f_battle_present_test::gRealBalls = true;
  RunWildBattle(fkit::kSpeciesMale);
  f_battle_present_test::gRealBalls = false;
  f_battle_start_test::gAfterEachStep = nullptr;
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(sBallsThrown, 1u);
  ASSERT_TRUE(landed);
  // A parabola over the chord: from the start to the target in even steps
  // across, its offset from the chord nothing at both ends, the same a
  // step from either end, and greatest at the middle.
  ASSERT_GE(arc.size(), 5u);
  EXPECT_EQ(arc.front(), std::make_pair(start[0], start[1]));
  const size_t n = arc.size() - 1;
  std::vector<double> off(n + 1);
  for (size_t i = 0; i <= n; i++) {
    off[i] = arc[i].second - (start[1] + (double)(target[1] - start[1]) * (double)i / (double)n);
    EXPECT_NEAR(arc[i].first, start[0] + (double)(target[0] - start[0]) * (double)i / (double)n, 1.0) << "step " << i;
  }
  EXPECT_NEAR(off[0], 0, 0.5);
  EXPECT_NEAR(off[n], 0, 0.5);
  for (size_t i = 1; i < n; i++) {
    EXPECT_NEAR(off[i], off[n - i], 1.0) << "step " << i;
    EXPECT_LE(std::abs(off[i]), std::abs(off[n / 2]) + 1.0) << "step " << i;
  }
  EXPECT_GT(std::abs(off[n / 2]), 16.0) << "it bends";
  EXPECT_EQ(std::count(steps.begin(), steps.end(), 17), 3) << "three wobbles";
  EXPECT_EQ(wobbles, 3);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), 27) << "the catch's last step";
  Party *party = SaveData_GetParty(sFieldSystem->saveData);
  ASSERT_EQ(Party_GetCurrentCount(party), 2u);
  EXPECT_EQ(Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 1), VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesMale);
}

// The kit's trainer battle under the map's sandstorm, through the main
// loop: the sandstorm blows from the battle's start; at the first turn's
// end it takes a sixteenth from both creatures (the foe's after its
// potion), and the lead, at half its HP then, eats its berry for 10 more,
// which is gone.
TEST_F(GameStart, TheMapsSandstormHurtsBothAtTheTurnsEndAndTheLeadsBerryHealsIt) {
  ASSERT_TRUE(OnMapAWithTheBattleScripts());
  FieldSystem *fs = sFieldSystem;
  JoinParty(fkit::kSpeciesMixed, {fkit::kKitAttackLoweringMove}, fkit::kKitHPBerry, 10);
  SturdyLead();
  FieldOverworldState_SetWeather(SaveData_GetFieldOverworldState(fs->saveData), (u16)fkit::kKitMapWeatherSandstorm);
  s32 leadMax = 0, leadStart = 0;
  std::vector<std::array<s32, 4>> turns;  // foe HP, lead HP, lead's item, the field's bits
  bool wounded = false;
  for (u32 &n : ftest::gMenuAnswerCount) n = 0;
  f_battle_start_test::gAfterEachStep = [&](BattleSystem *sys, BattleContext *ctx, int) {
    if (!wounded && ctx->battlers[1].maxHP && ctx->battlers[0].maxHP) {
      wounded = true;
      // The foe low enough for its potion, the lead one sandstorm above
      // half its HP.
      BattleVren &foe = ctx->battlers[1], &lead = ctx->battlers[0];
      foe.curHP = 60, foe.maxHP = 100;
      leadMax = (s32)lead.maxHP, leadStart = leadMax / 2 + 1;
      lead.curHP = leadStart;
      for (const auto &[b, max, hp] : {std::array<u32, 3>{1, 100, 60}, {0, (u32)leadMax, (u32)leadStart}}) {
        Voskel *z = BattleSystem_GetPartyVoskel(sys, b, ctx->partySlot[b]);
        Voskel_SetValue(z, VOSKEL_VALUE_MAX_HP, &max);
        Voskel_SetValue(z, VOSKEL_VALUE_CURRENT_HP, &hp);
      }
    }
    if (ctx->controlState != BCS_CALC_TURN_ORDER || turns.size() > ctx->turnCount || turns.size() == 2) return;
    turns.push_back({ctx->battlers[1].curHP, ctx->battlers[0].curHP, ctx->battlers[0].heldItem, (s32)ctx->fieldFlags});
    // The turns watched; then the lead wins with its second move.
    if (turns.size() == 2) FightWithTheSecondMove();
  };
  ASSERT_TRUE(FightTheKitTrainer());
  FieldOverworldState_SetWeather(SaveData_GetFieldOverworldState(fs->saveData), 0);
  EXPECT_EQ(fs->task, nullptr) << "the battle ended and the field came back";
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0][3] & 0xC, (s32)fkit::kKitFieldSandstorm) << "blowing from the start";
  EXPECT_EQ(turns[1][0], 60 + (s32)fkit::kKitPotionHP - 100 / 16);
  const s32 hurt = leadStart - std::max(1, leadMax / 16);
  ASSERT_LE(hurt, leadMax / 2);
  EXPECT_EQ(turns[1][1], std::min(leadMax, hurt + (s32)fkit::kKitHPBerryHP));
  EXPECT_EQ(turns[0][2], (s32)fkit::kKitHPBerry);
  EXPECT_EQ(turns[1][2], 0) << "the berry is eaten";
}

// The kit's warp script through the main loop: the exit location saved
// with warp -1 and direction 1 whatever the player faces, the map, facing,
// tile and half the height read back, and the warp into building B at the
// tile and facing it names.
TEST_F(GameStart, AScriptsWarpTakesThePlayerToTheTileItNames) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 5), 2), nullptr);
  FieldSystem *fs = sFieldSystem;
  ASSERT_EQ(Passes(2), "");
  MapObject_SetY(PlayerAvatar_GetMapObject(fs->playerAvatar), 7);  // height 7 reads as 3
  ScriptManager_Set(fs, fkit::kKitWarpScript, nullptr);
  for (u32 f = 0; f < 300 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  const u16 v = fkit::kKitWarpVars;
  EXPECT_EQ(FieldSystem_TryGetVar(fs, v), fkit::kMapA);
  EXPECT_EQ(FieldSystem_TryGetVar(fs, (u16)(v + 1)), 2);
  EXPECT_EQ(FieldSystem_TryGetVar(fs, (u16)(v + 2)), x0 + 5);
  EXPECT_EQ(FieldSystem_TryGetVar(fs, (u16)(v + 3)), 3);
  EXPECT_EQ(FieldSystem_TryGetVar(fs, (u16)(v + 4)), z0 + 5);
  const Location *exit = FieldOverworldState_GetExitLocation(SaveData_GetFieldOverworldState(fs->saveData));
  EXPECT_EQ(exit->mapId, (s32)fkit::kMapB);
  EXPECT_EQ(exit->warpId, -1);
  EXPECT_EQ(exit->x, fkit::kKitExitX);
  EXPECT_EQ(exit->z, fkit::kKitExitZ);
  EXPECT_EQ(exit->faceDirection, 1);
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapB);
  EXPECT_EQ(PlayerAvatar_GetXPos(fs->playerAvatar), fkit::kKitWarpX);
  EXPECT_EQ(PlayerAvatar_GetZPos(fs->playerAvatar), fkit::kKitWarpZ);
  EXPECT_EQ(PlayerAvatar_GetFacingDir(fs->playerAvatar), fkit::kKitWarpDir);
  EXPECT_TRUE(fs->runningFieldMap);
}

// The kit's bicycle script through the main loop: on, he rides to the
// bicycle's music; off, he walks and the override is gone, so the map's
// own music comes back.
TEST_F(GameStart, AScriptsBicycleRidesAndWalksAgainToTheMapsMusic) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 5), 1), nullptr);
  FieldSystem *fs = sFieldSystem;
  ASSERT_EQ(Passes(2), "");
  ScriptManager_Set(fs, fkit::kKitBikeScript, nullptr);
  for (u32 f = 0; f < 100 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(FieldSystem_TryGetVar(fs, fkit::kKitBikeOnVar), 1);
  EXPECT_EQ(FieldSystem_TryGetVar(fs, fkit::kKitBikeOffVar), 0);
  EXPECT_EQ(PlayerAvatar_GetPlayerState(fs->playerAvatar), 0);
  EXPECT_EQ(FieldBGM_GetOverride(fs), 0);
  EXPECT_EQ(FieldBGM_GetEffective(fs, fkit::kMapA), FieldBGM_GetForMapHeader(fs, fkit::kMapA));
}

// A field task as the script command of a field move runs it: the move's
// task called on the first step, the script's end on the second.
u32 gFieldMoveScriptSteps;
FieldTask *(*gFieldMoveStart)(FieldTask *, s32, u32);
BOOL FieldMoveFromAScript(FieldTask *task) {
  if (gFieldMoveScriptSteps++ > 0) return TRUE;
  gFieldMoveStart(task, 1, 0);
  return FALSE;
}

// The field moves' cases on map A, the player saved facing south.
class FieldMoves : public GameStart {
 protected:
  static constexpr s16 kX0 = fkit::kMapACellX * 32, kZ0 = fkit::kMapACellZ * 32;
  // The continue on map A's local tile and two passes; the avatar, or null.
  static PlayerAvatar *OnMapA(s16 x, s16 z) {
    PlayerAvatar *avatar = ContinueOnMapAAt((s16)(kX0 + x), (s16)(kZ0 + z), 1);
    return avatar && Passes(2) == "" ? avatar : nullptr;
  }
  // The move south as a script starts it, run until the script has ended;
  // whether it did.
  static bool RunFieldMove(FieldTask *(*start)(FieldTask *, s32, u32)) {
    FieldSystem *fs = sFieldSystem;
    gFieldMoveScriptSteps = 0, gFieldMoveStart = start;
    if (!FieldSystem_CreateTask(fs, FieldMoveFromAScript, nullptr)) return false;
    for (u32 f = 0; f < 200 && fs->task; f++)
      if (Passes(1) != "") return false;
    return !fs->task && gFieldMoveScriptSteps == 2;
  }
  // Keys held for up to `frames` passes, until `done` answers; whether it did.
  static bool HoldUntil(u32 keys, u32 frames, const std::function<bool()> &done) {
    Press(keys);
    for (u32 f = 0; f < frames && !done(); f++)
      if (Passes(1) != "") return false;
    Press(0);
    return done();
  }
  // A level 20 creature of the species as the party's only one (the cases'
  // saves leave the party's block unset); it, in the party.
  static Voskel *Lead(u32 species) {
    Party *party = SaveData_GetParty(sFieldSystem->saveData);
    Party_InitWithCapacity(party, 6);
    Voskel *z = Voskel_New(HEAP_FIELD);
    Voskel_InitWith(z, species, 20, 10, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
    const bool added = Party_AddVoskel(party, z);
    Heap_Free(z);
    return added ? Party_GetVoskelBySlotIndex(party, 0) : nullptr;
  }
  // Surfed from the shore at (12, 13) down to the water's second tile,
  // (12, 15), and settled; the avatar, or null.
  static PlayerAvatar *SurfDownTheWater() {
    PlayerAvatar *avatar = OnMapA(12, 13);
    if (!avatar || !RunFieldMove(FieldTask_StartUseSurf) || PlayerAvatar_GetPlayerState(avatar) != 2) return nullptr;
    if (!HoldUntil(PAD_KEY_DOWN, 40, [&] { return PlayerAvatar_GetZPos(avatar) == kZ0 + 15; })) return nullptr;
    return Passes(10) == "" && !sFieldSystem->task ? avatar : nullptr;
  }
};

// Surf from map A's shore, as the script starts it: the music turns to the
// surf's, the player hops onto the mount on the water in front and rides it
// surfing; the mount follows him. Surf is usable facing the water, not
// facing land, and not from an elevated bridge tile.
TEST_F(FieldMoves, SurfFromTheShoreHopsOntoTheMountWhichFollowsThePlayer) {
  PlayerAvatar *avatar = OnMapA(12, 13);
  ASSERT_NE(avatar, nullptr);
  FieldSystem *fs = sFieldSystem;
  const u32 water = PlayerAvatar_GetTileBehaviorFromDir(avatar, 1), land = PlayerAvatar_GetTileBehaviorFromDir(avatar, 0);
  EXPECT_TRUE(PlayerAvatar_CanUseSurf(avatar, 0, water));
  EXPECT_FALSE(PlayerAvatar_CanUseSurf(avatar, 0, land));
  MapObject *object = PlayerAvatar_GetMapObject(avatar);
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_ON_ELEVATED_BRIDGE);
  EXPECT_FALSE(PlayerAvatar_CanUseSurf(avatar, 0x70, water));
  EXPECT_TRUE(PlayerAvatar_CanUseSurf(avatar, 0, water)) << "off the bridge's tiles the status does not count";
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_ON_ELEVATED_BRIDGE);
  EXPECT_TRUE(PlayerAvatar_CanUseSurf(avatar, 0x70, water)) << "under the bridge";

  gFieldMoveScriptSteps = 0, gFieldMoveStart = FieldTask_StartUseSurf;
  ASSERT_NE(FieldSystem_CreateTask(fs, FieldMoveFromAScript, nullptr), nullptr);
  s32 surfingFrom = -1;
  for (u32 f = 0; f < 100 && fs->task; f++) {
    ASSERT_EQ(Passes(1), "");
    if (surfingFrom < 0 && PlayerAvatar_GetPlayerState(avatar) == 2) surfingFrom = (s32)f;
  }
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(gFieldMoveScriptSteps, 2u);
  // The script's frame, the music's, the cut-in's (with no creature in the
  // party none is shown), then the mount.
  EXPECT_EQ(surfingFrom, 3);
  EXPECT_EQ(PlayerAvatar_GetPlayerState(avatar), 2);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), kX0 + 12);
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar), kZ0 + 14);
  OverworldAnimManager *mount = PlayerAvatar_GetSurfMountAnimManager(avatar);
  ASSERT_NE(mount, nullptr);
  EXPECT_TRUE(((SurfMount *)OverworldAnimManager_GetFuncsContext(mount))->following);
  EXPECT_EQ(FieldBGM_GetOverride(fs), 0);
  EXPECT_EQ(MapObject_GetGraphicsID(object), Player_GetSpriteFromStateAndGender(2, PlayerAvatar_GetGender(avatar)));
}

// Surf with a creature in the party: its cut-in opens the band over the
// map and closes it again before the player hops onto the mount.
TEST_F(FieldMoves, SurfWithACreatureShowsItsCutInBeforeTheMount) {
  PlayerAvatar *avatar = OnMapA(12, 13);
  ASSERT_NE(avatar, nullptr);
  ASSERT_NE(Lead(1), nullptr);
  FieldSystem *fs = sFieldSystem;
  gFieldMoveScriptSteps = 0, gFieldMoveStart = FieldTask_StartUseSurf;
  ASSERT_NE(FieldSystem_CreateTask(fs, FieldMoveFromAScript, nullptr), nullptr);
  s32 open = -1, closed = -1, surfing = -1;
  for (s32 f = 0; f < 400 && fs->task; f++) {
    ASSERT_EQ(Passes(1), "");
    const bool window = (GXi_DispCnt(0) & 0xE000) != 0;
    if (open < 0 && window && GXi_Reg16(GX_REG_WIN0V) == (56 << 8 | 136)) open = f;
    if (open >= 0 && closed < 0 && !window) closed = f;
    if (surfing < 0 && PlayerAvatar_GetPlayerState(avatar) == 2) surfing = f;
  }
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(gFieldMoveScriptSteps, 2u);
  ASSERT_GE(open, 0) << "the band opened";
  EXPECT_GT(closed, open);
  EXPECT_GT(surfing, closed);
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar), kZ0 + 14);
}

// Surfing, east onto map A's shore: the pre-move check starts the exit in
// the step's place, the player hops onto land, walks again and the mount
// is gone; on the water he just swims.
TEST_F(FieldMoves, SurfingOntoTheShoreHopsOffAndTheMountGoes) {
  PlayerAvatar *avatar = SurfDownTheWater();
  ASSERT_NE(avatar, nullptr);
  FieldSystem *fs = sFieldSystem;
  EXPECT_EQ(PlayerAvatar_GetPlayerState(avatar), 2) << "on the water he swims";
  bool exiting = false;
  ASSERT_TRUE(HoldUntil(PAD_KEY_RIGHT, 60, [&] {
    exiting = exiting || (fs->task && fs->task->func == ov5_021E03C8);
    return PlayerAvatar_GetPlayerState(avatar) == 0 && !fs->task;
  }));
  EXPECT_TRUE(exiting);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), kX0 + 13);
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar), kZ0 + 15);
  EXPECT_EQ(PlayerAvatar_GetSurfMountAnimManager(avatar), nullptr);
  EXPECT_EQ(MapObject_GetGraphicsID(PlayerAvatar_GetMapObject(avatar)),
            Player_GetSpriteFromStateAndGender(0, PlayerAvatar_GetGender(avatar)));
  ASSERT_TRUE(HoldUntil(PAD_KEY_RIGHT, 40, [&] { return PlayerAvatar_GetXPos(avatar) == kX0 + 14; })) << "he walks on";
}

// Surfing south onto map A's waterfall with the waterfall's move in the
// party: the descent starts without its cut-in and sets up in its first
// frame; map A is flat, so its foot is not lower: the task ends with a
// line and the player keeps surfing where he was.
TEST_F(FieldMoves, SurfingSouthOntoAFlatWaterfallEndsItsDescentAndKeepsThePlayerSurfing) {
  PlayerAvatar *avatar = SurfDownTheWater();
  ASSERT_NE(avatar, nullptr);
  FieldSystem *fs = sFieldSystem;
  // The lead knows the waterfall's move.
  Voskel *lead = Lead(1);
  ASSERT_NE(lead, nullptr);
  const u16 waterfallMove = 127;
  Voskel_SetValue(lead, VOSKEL_VALUE_MOVE2, &waterfallMove);
  EXPECT_TRUE(PortSpeed4_IsWaterfallTask(FieldTask_UseWaterfall));
  EXPECT_FALSE(PortSpeed4_IsWaterfallTask(FieldTask_UseSurf));
  testing::internal::CaptureStderr();
  u32 waterfallFrames = 0;
  Press(PAD_KEY_DOWN);
  for (u32 f = 0; f < 20; f++) {
    ASSERT_EQ(Passes(1), "");
    waterfallFrames += fs->task && fs->task->func == FieldTask_UseWaterfall;
  }
  Press(0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the waterfall at"), std::string::npos) << err;
  EXPECT_EQ(waterfallFrames, 0u) << "the set-up ends the task in the frame it starts";
  EXPECT_EQ(PlayerAvatar_GetPlayerState(avatar), 2);
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar), kZ0 + 15);
  EXPECT_NE(PlayerAvatar_GetSurfMountAnimManager(avatar), nullptr);
}

// A waterfall ride followed pass by pass: the avatar's position, and the
// ride effect's splash and spray while the waterfall task runs.
struct WaterfallRide {
  VEC_Vec from;
  std::vector<VEC_Vec> positions;
  struct Shown {
    bool splash, spray;
    FX_fx32 splashFrame;  // of its longer animation
  };
  std::vector<Shown> shown;
  bool effectEnded = false;
  // How many passes of the move it took the value (y or z) to reach its
  // last one.
  size_t Reached(FX_fx32 VEC_Vec::*axis) const {
    size_t moved = 0;
    while (moved < positions.size() && positions[moved].x == from.x && positions[moved].y == from.y &&
           positions[moved].z == from.z)
      moved++;
    for (size_t i = moved; i < positions.size(); i++)
      if (positions[i].*axis == positions.back().*axis) return i - moved + 1;
    return 0;
  }
  // The splash plays until its longer animation (8 frames) has ended; the
  // spray takes its place from that pass to the end.
  bool SprayReplacesSplash() const {
    size_t i = 0;
    while (i < shown.size() && shown[i].splash && !shown[i].spray) i++;
    if (i == 0 || i == shown.size() || shown[i].splashFrame != 8 * 4096 || shown[i - 1].splashFrame != 7 * 4096)
      return false;
    for (; i < shown.size(); i++)
      if (shown[i].splash || !shown[i].spray) return false;
    return true;
  }
};

// The falls, saved at the top of their water (10, 11) facing south, kit
// creature 1 the lead with the waterfall's move.
class Falls : public FieldMoves {
 protected:
  static PlayerAvatar *AtTheTop() {
    romfix::FSavedMapObject player;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.map = (u16)fkit::kMapFalls, player.x = player.initialX = (s16)fkit::kFallsX;
    player.z = player.initialZ = (s16)(fkit::kFallsZ - 5), player.facing = player.moving = 1;
    player.y = player.initialY = (s16)(fkit::kFallsHeight / 8 / 4096), player.height = fkit::kFallsHeight;
    SaveOnMapA({(s32)fkit::kMapFalls, -1, (s32)fkit::kFallsX, (s32)fkit::kFallsZ - 5, 1}, {player});
    PlayerAvatar *avatar = ContinueOnSavedMap();
    if (!avatar || Passes(2) != "") return nullptr;
    Voskel *lead = Lead(1);
    const u16 waterfallMove = 127;
    if (!lead) return nullptr;
    Voskel_SetValue(lead, VOSKEL_VALUE_MOVE2, &waterfallMove);
    return avatar;
  }
  // Passes while the waterfall task runs (it starts within `start`
  // passes, the keys then let go), at most 200.
  static WaterfallRide Ride(u32 start) {
    FieldSystem *fs = sFieldSystem;
    MapObject *object = PlayerAvatar_GetMapObject(fs->playerAvatar);
    WaterfallRide ride;
    MapObject_GetPosPtr(object, &ride.from);
    const auto riding = [&] { return fs->task && fs->task->func == FieldTask_UseWaterfall; };
    for (u32 f = 0; f < start && !riding(); f++)
      if (Passes(1) != "") return ride;
    Press(0);
    FieldEffectTask *effect = nullptr;
    for (u32 f = 0; f < 200 && riding(); f++) {
      if (Passes(1) != "") return ride;
      VEC_Vec pos;
      MapObject_GetPosPtr(object, &pos);
      ride.positions.push_back(pos);
      const auto *t = riding() ? (const WaterfallTask *)FieldTask_GetEnv(fs->task) : nullptr;
      if (t && t->effect) effect = t->effect;
      if (const auto *e = effect && effect->updateTask ? (const WaterfallEffect *)ov5_021D1C2C(effect) : nullptr)
        ride.shown.push_back({(bool)Easy3DObject_IsVisible(&e->splash.object),
                              (bool)Easy3DObject_IsVisible(&e->spray.object), e->splash.anims[1].frame});
    }
    ride.effectEnded = effect && !effect->updateTask;
    return ride;
  }
};

// Surfing south from the falls' top onto the waterfall starts the descent
// without a cut-in: two tiles down, the depth reached after 64 frames of
// the ride, the height after 96; its splash plays, then the spray loops
// until the ride ends. From the foot, A facing the waterfall runs the
// field moves' script, whose ride climbs back with the lead creature: the
// height after 64 frames, the depth after 96. He surfs on at either end.
TEST_F(Falls, TheWaterfallIsRiddenDownSurfingSouthAndUpWithItsMoveFromTheFoot) {
  PlayerAvatar *avatar = AtTheTop();
  ASSERT_NE(avatar, nullptr);
  MapObject *object = PlayerAvatar_GetMapObject(avatar);
  VEC_Vec top;
  MapObject_GetPosPtr(object, &top);
  ASSERT_EQ(top.y, fkit::kFallsHeight);
  ASSERT_TRUE(RunFieldMove(FieldTask_StartUseSurf));
  ASSERT_EQ(PlayerAvatar_GetPlayerState(avatar), 2);
  ASSERT_EQ(MapObject_GetZ(object), (s32)fkit::kFallsZ - 4);

  Press(PAD_KEY_DOWN);
  const WaterfallRide down = Ride(80);
  ASSERT_FALSE(down.positions.empty());
  EXPECT_EQ(down.positions.back().y, 0);
  EXPECT_EQ(down.Reached(&VEC_Vec::z), 64u);
  EXPECT_EQ(down.Reached(&VEC_Vec::y), 96u);
  EXPECT_EQ(MapObject_GetX(object), (s32)fkit::kFallsX);
  EXPECT_EQ(MapObject_GetZ(object), (s32)fkit::kFallsZ + 1);
  EXPECT_EQ(MapObject_GetY(object), 0);
  EXPECT_TRUE(down.SprayReplacesSplash());
  EXPECT_TRUE(down.effectEnded);
  EXPECT_EQ(PlayerAvatar_GetPlayerState(avatar), 2);

  Tap(PAD_KEY_UP);
  ASSERT_EQ(Passes(4), "");
  ASSERT_EQ(PlayerAvatar_GetFacingDir(avatar), 0);
  ASSERT_EQ(MapObject_GetZ(object), (s32)fkit::kFallsZ + 1) << "the waterfall can't be swum up";
  Press(PAD_BUTTON_A);
  const WaterfallRide up = Ride(20);
  ASSERT_FALSE(up.positions.empty());
  EXPECT_EQ(up.positions.back().y, fkit::kFallsHeight);
  EXPECT_EQ(up.Reached(&VEC_Vec::y), 64u);
  EXPECT_EQ(up.Reached(&VEC_Vec::z), 96u);
  EXPECT_EQ(up.positions.back().z, top.z + 4 * 16 * 4096) << "two tiles below where he started";
  EXPECT_EQ(MapObject_GetZ(object), (s32)fkit::kFallsZ - 1);
  EXPECT_EQ(MapObject_GetY(object), fkit::kFallsHeight / 8 / 4096);
  EXPECT_TRUE(up.SprayReplacesSplash());
  EXPECT_TRUE(up.effectEnded);
  ASSERT_EQ(Passes(10), "");
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(PlayerAvatar_GetPlayerState(avatar), 2);
}

// Rock climb from a script, south over map A's three climbable tiles: the
// mount comes, the player hops onto the first, climbs a step onto each of
// the others and hops off past the last.
TEST_F(FieldMoves, RockClimbCarriesThePlayerOverTheClimbableRunAndHopsOffPastIt) {
  PlayerAvatar *avatar = OnMapA(6, 25);
  ASSERT_NE(avatar, nullptr);
  FieldSystem *fs = sFieldSystem;
  EXPECT_TRUE(PlayerAvatar_CanUseRockClimb(PlayerAvatar_GetTileBehaviorFromDir(avatar, 1), 1));
  EXPECT_FALSE(PlayerAvatar_CanUseRockClimb(0x4C, 0)) << "east-west rock facing north";
  EXPECT_TRUE(PlayerAvatar_CanUseRockClimb(0x4C, 3));
  EXPECT_FALSE(PlayerAvatar_CanUseRockClimb(0x4B, 2));
  gFieldMoveScriptSteps = 0, gFieldMoveStart = FieldTask_StartUseRockClimb;
  ASSERT_NE(FieldSystem_CreateTask(fs, FieldMoveFromAScript, nullptr), nullptr);
  MapObject *object = PlayerAvatar_GetMapObject(avatar);
  std::vector<u32> actions, spawns;
  u32 steps = 0;
  bool counted = false;
  FieldEffectTask *dust = nullptr;
  u32 dustAt = 0;
  VEC_Vec firstCloud = {}, climber = {};
  for (u32 f = 0; f < 200 && fs->task; f++) {
    ASSERT_EQ(Passes(1), "");
    // The dust: a cloud the first update and every fifth after.
    const auto *climb = fs->task && fs->task->func == FieldTask_UseRockClimb ? (const RockClimbTask *)FieldTask_GetEnv(fs->task) : nullptr;
    if (climb && climb->dust && !dust) dust = climb->dust, dustAt = f, MapObject_GetPosPtr(object, &climber);
    if (dust && dust->updateTask) {
      const auto *d = (const RockClimbDust *)ov5_021D1C2C(dust);
      if (d->countdown == 4) spawns.push_back(f);
      if (spawns.size() == 1 && d->countdown == 4) Easy3DObject_GetPosition(&d->clouds[0].object, &firstCloud.x, &firstCloud.y, &firstCloud.z);
    }
    const u32 a = (u32)MapObject_GetMovementAction(object);
    if (a == 16 + 1 && LocalMapObj_CheckAnimationFinished(object) && !counted) steps++;
    counted = a == 16 + 1 && LocalMapObj_CheckAnimationFinished(object);
    if (a != MOVEMENT_ACTION_NONE && a >= 4 && (actions.empty() || actions.back() != a)) actions.push_back(a);
  }
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(gFieldMoveScriptSteps, 2u);
  EXPECT_EQ(actions, (std::vector<u32>{52 + 1, 16 + 1, 52 + 1})) << "a hop on, the steps, a hop off";
  EXPECT_EQ(steps, 2u) << "three tiles: on the first, a step onto each of the two others";
  ASSERT_GE(spawns.size(), 3u);
  EXPECT_LE(spawns[0], dustAt + 1) << "a cloud on its first update";
  EXPECT_EQ(dust->updateTask, nullptr) << "the dust ends with the hop off";
  for (size_t i = 1; i < spawns.size(); i++) EXPECT_EQ(spawns[i] - spawns[i - 1], 5u);
  EXPECT_EQ(firstCloud.x, climber.x);
  EXPECT_EQ(firstCloud.y, climber.y + 32 * 4096) << "above him: he has not come down";
  EXPECT_EQ(firstCloud.z, climber.z + 16 * 4096);
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), kX0 + 6);
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar), kZ0 + 29);
  EXPECT_EQ(PlayerAvatar_GetPlayerState(avatar), 0);
}

// Walking south into map A's deep mud: the player is stuck (a game
// record), the direction he faces does nothing, five presses of others
// free him, the fifth a jump out, after which he walks off and the mud
// holds him again only after a step.
TEST_F(FieldMoves, DeepMudHoldsThePlayerForFiveStrugglesThenLetsHimGo) {
  PlayerAvatar *avatar = OnMapA(8, 25);
  ASSERT_NE(avatar, nullptr);
  FieldSystem *fs = sFieldSystem;
  GameRecords *records = SaveData_GetGameRecords(fs->saveData);
  GameRecords_Init(records);
  ASSERT_TRUE(HoldUntil(PAD_KEY_DOWN, 40, [&] { return fs->task && fs->task->func == FieldTask_StuckInDeepMud; }));
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar), kZ0 + 26);
  EXPECT_EQ(GameRecords_GetRecordValue(records, 56), 1u);
  MapObject *object = PlayerAvatar_GetMapObject(avatar);
  const auto struggle = [&](u32 key) {
    Press(key);
    EXPECT_EQ(Passes(1), "");
    Press(0);
    const u32 a = (u32)MapObject_GetMovementAction(object);
    EXPECT_EQ(Passes(12), "");
    return a;
  };
  EXPECT_EQ(PlayerAvatar_GetFacingDir(avatar), 1);
  const auto *mud = (const DeepMudTask *)FieldTask_GetEnv(fs->task);
  EXPECT_EQ(struggle(PAD_KEY_DOWN), 12u + 1) << "the walk in, the way he faces does nothing";
  EXPECT_EQ(mud->struggles, 0u);
  std::vector<u32> actions;
  for (u32 key : {PAD_KEY_LEFT, PAD_KEY_RIGHT, PAD_KEY_LEFT, PAD_KEY_UP, PAD_KEY_RIGHT}) actions.push_back(struggle(key));
  EXPECT_EQ(actions, (std::vector<u32>{40 + 2, 40 + 3, 40 + 2, 40 + 0, 48 + 3}));
  for (u32 f = 0; f < 20 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_TRUE(PlayerAvatar_CheckEscapedFromDeepMud(avatar));
  ASSERT_TRUE(HoldUntil(PAD_KEY_UP, 40, [&] { return PlayerAvatar_GetZPos(avatar) == kZ0 + 25; }));
  ASSERT_EQ(Passes(10), "");
  EXPECT_FALSE(PlayerAvatar_CheckEscapedFromDeepMud(avatar));
  EXPECT_EQ(GameRecords_GetRecordValue(records, 56), 1u);
}

// Walking with a poisoned creature on map A: the fourth step's poison
// flashes the screen: the H-blank slot is taken; each pass writes a table
// of bands of 1, 2, 3, 2, 1 and 0 pixels (lines 0-9 to the left), which the
// first of the pass's two vertical blanks swaps in for the horizontal
// blank to read (the second swaps it out again: the flash flickers); line
// 191 sets line 0's offset. Then the effect stops by itself, its slot free
// and the layer's offset back at 0.
TEST_F(FieldMoves, TheFourthPoisonedStepFlashesTheScreenInBandsThatGrowAndFade) {
  PlayerAvatar *avatar = OnMapA(5, 5);
  ASSERT_NE(avatar, nullptr);
  FieldSystem *fs = sFieldSystem;
  Voskel *lead = Lead(1);
  ASSERT_NE(lead, nullptr);
  const u32 poisoned = 0x08;
  Voskel_SetValue(lead, VOSKEL_VALUE_STATUS, &poisoned);
  *FieldOverworldState_GetPoisonStepCount(SaveData_GetFieldOverworldState(fs->saveData)) = 0;
  const auto *work = (const FieldMapWork *)fs->fieldMapWork;
  auto *effect = (PoisonEffect *)work->poisonFlash;
  ASSERT_NE(effect, nullptr);
  ASSERT_TRUE(HoldUntil(PAD_KEY_RIGHT, 60, [&] { return effect->active != 0; }));
  EXPECT_EQ(work->hBlankSystem->tasks[0].callback, ov5_021EF634);
  std::vector<s32> bands;
  for (u32 f = 0; f < 20 && effect->active; f++) {
    ASSERT_EQ(Passes(1), "");
    const auto *written = (const s16 *)BufferManager_GetWriteBuffer(effect->buffers);
    if (bands.empty()) {
      EXPECT_EQ(written[0], -written[10]);
      EXPECT_EQ(written[9], written[0]);
      EXPECT_EQ(written[190], -written[180]);
      // The next pass's first vertical blank, and its lines.
      SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
      EXPECT_EQ(BufferManager_GetReadBuffer(effect->buffers), (const void *)written);
      GXi_Reg16(GX_REG_DISPSTAT) |= 2;
      SIM_VCountPin(191);
      HBlankSystem_HBlankCallback(work->hBlankSystem);
      EXPECT_EQ((s32)GXi_Reg32(GX_REG_BG0OFS), (s32)written[0]) << "line 191 sets the next frame's first line";
      SIM_VCountPin(9);
      HBlankSystem_HBlankCallback(work->hBlankSystem);
      EXPECT_EQ((s32)GXi_Reg32(GX_REG_BG0OFS), (s32)written[10]);
      GXi_Reg16(GX_REG_DISPSTAT) &= (u16)~2u;
      SysTaskManager_ExecuteTasks(gSystem.vBlankTaskMgr);
    }
    bands.push_back(written[10]);
  }
  EXPECT_EQ(bands, (std::vector<s32>{1, 2, 3, 2, 1, 0, 0})) << "the last pass stops it";
  EXPECT_EQ(effect->active, 0u);
  EXPECT_EQ(work->hBlankSystem->tasks[0].active, 0u);
  EXPECT_EQ(GXi_Reg32(GX_REG_BG0OFS), 0u);
}

// A field task giving the day care's egg as the script command will.
BOOL GiveDaycareEggTask(FieldTask *task) {
  FieldSystem *fs = FieldTask_GetFieldSystem(task);
  Daycare_GiveEggFromDaycare(SaveData_GetDaycare(fs->saveData), SaveData_GetParty(fs->saveData),
                             (TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData));
  return TRUE;
}

// Walking map A with a pair left in the day care: the step counter of the
// field counts the pair's steps, rolls the egg chance on the 255th of slot
// 1's (and not before) and, the cycle ended, takes one cycle off the
// party's egg; the waiting egg is then given from a field task.
TEST_F(FieldMoves, WalkingWithAPairInTheDayCareRollsTheEggOnTheirStep255AndCountsTheEggDown) {
  ASSERT_NE(OnMapA(5, 5), nullptr);
  FieldSystem *fs = sFieldSystem;
  SaveData *save = fs->saveData;
  ASSERT_NE(Lead(fkit::kSpeciesMale), nullptr);
  Party *party = SaveData_GetParty(save);
  Daycare *daycare = SaveData_GetDaycare(save);
  Daycare_Init(daycare);
  for (u32 personality : {0x00A0B0C0u, 0x00A0B010u}) {  // male, female: one species, two trainers
    Voskel *z = Voskel_New(HEAP_FIELD);
    Voskel_InitWith(z, fkit::kSpeciesMixed, 10, 10, TRUE, personality, OTID_SET, personality);
    Party_AddVoskel(party, z);
    Heap_Free(z);
    Daycare_MoveToEmptySlotFromParty(party, 1, daycare, save);
  }
  Voskel *egg = Voskel_New(HEAP_FIELD);
  Voskel_InitWith(egg, fkit::kSpeciesMixed, 1, 10, TRUE, 0, OTID_SET, 1);
  const u8 isEgg = 1;
  const u32 cycles = 2;
  Voskel_SetValue(egg, VOSKEL_VALUE_IS_EGG, &isEgg);
  Voskel_SetValue(egg, VOSKEL_VALUE_FRIENDSHIP, &cycles);
  Party_AddVoskel(party, egg);
  Heap_Free(egg);
  ASSERT_EQ(Party_GetCurrentCount(party), 2u);
  ASSERT_EQ(Daycare_GetState(daycare), (u32)DAYCARE_STATE_TWO);
  ASSERT_EQ(Daycare_GetCompatibilityLevel(daycare), 0u) << "score 70";
  ASSERT_EQ(Daycare_GetEggCycleLength(fs), 255u);
  const auto steps = [&] { return DaycareVren_GetSteps(Daycare_GetDaycareVren(daycare, 1)); };
  // Back and forth over map A's row 5 until slot 1 has the steps: legs
  // to one short (a held key may take one more), then taps.
  const auto x = [&] { return PlayerAvatar_GetXPos(fs->playerAvatar) - kX0; };
  const auto walkTo = [&](u32 want) {
    bool right = true;
    for (u32 legs = 0; legs < 200 && steps() + 1 < want; legs++, right = !right) {
      const s32 end = right ? 8 : 5;
      HoldUntil(right ? PAD_KEY_RIGHT : PAD_KEY_LEFT, 120, [&] { return steps() + 1 >= want || x() == end; });
    }
    for (u32 taps = 0; taps < 8 && steps() < want; taps++) {
      if (Passes(16) != "" || steps() >= want) break;
      Press(x() < 8 ? PAD_KEY_RIGHT : PAD_KEY_LEFT);
      if (Passes(1) != "") return false;
      Press(0);
    }
    return Passes(16) == "" && steps() == want;
  };
  ASSERT_TRUE(walkTo(254));
  EXPECT_EQ(DaycareVren_GetSteps(Daycare_GetDaycareVren(daycare, 0)), 254u);
  EXPECT_FALSE(Daycare_HasEgg(daycare)) << "no chance before the 255th";
  EXPECT_EQ(Daycare_GetStepCounter(daycare), 254u);
  // Ten draws in a row under 70 from this seed: whoever else draws this
  // step, the pair's roll makes the egg.
  LCRNG_SetSeed(26);
  ASSERT_TRUE(walkTo(255));
  EXPECT_TRUE(Daycare_HasEgg(daycare));
  EXPECT_EQ(Daycare_GetState(daycare), (u32)DAYCARE_STATE_EGG_WAITING);
  EXPECT_EQ(Daycare_GetStepCounter(daycare), 0u) << "the egg cycle ended";
  EXPECT_EQ(Voskel_GetValue(Party_GetVoskelBySlotIndex(party, 1), VOSKEL_VALUE_FRIENDSHIP, nullptr), 1u);
  const u32 personality = Daycare_GetOffspringPersonality(daycare);
  ASSERT_TRUE(walkTo(260));
  EXPECT_EQ(Daycare_GetOffspringPersonality(daycare), personality) << "the waiting egg stays";
  // Given from a field task: the party's third, the waiting personality,
  // and the day care rolls again.
  ASSERT_TRUE(FieldSystem_CreateTask(fs, GiveDaycareEggTask, nullptr));
  ASSERT_EQ(Passes(2), "");
  ASSERT_EQ(Party_GetCurrentCount(party), 3u);
  Voskel *given = Party_GetVoskelBySlotIndex(party, 2);
  EXPECT_EQ(Voskel_GetValue(given, VOSKEL_VALUE_IS_EGG, nullptr), 1u);
  EXPECT_EQ(Voskel_GetValue(given, VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesMixed);
  EXPECT_EQ(Voskel_GetValue(given, VOSKEL_VALUE_PERSONALITY, nullptr), personality);
  EXPECT_EQ(Daycare_GetState(daycare), (u32)DAYCARE_STATE_TWO);
}

// Walking map A with a day care egg of 0 cycles: the step that ends the
// day care's cycle starts the hatching script, whose task hatches it: the
// field map makes way for the hatching scene, which (asking for a
// nickname) is followed by the naming screen; keeping the species name
// counts no nickname, a name typed is the nickname and counts once. The
// creature is hatched here, at level 1 and friendship 120, caught in the
// index, and the field map runs again. The field's own save then keeps
// the name and the count in save.bin for the next continue.
TEST_F(FieldMoves, ADayCareEggHatchesOnTheStepItsCyclesEndAndTheFieldComesBack) {
  // Kept, then a name typed on the naming screen.
  const std::vector<u16> typed = {fkit::KitNamingKey(0, 1, 0), fkit::KitNamingKey(0, 1, 1)};
  for (const std::vector<u16> &entered : {std::vector<u16>{}, typed}) {
    if (!entered.empty()) TearDown(), SetUp();  // the first pass ended in its continued game
    gNamingPen = ftest::NamingPlayer{};
    gNamingPen.text = entered;
    const auto stored = [](u32 personality) {
      romfix::Bytes blocks(128, 0);
      blocks[0] = (u8)fkit::kSpeciesMixed, blocks[1] = (u8)(fkit::kSpeciesMixed >> 8), blocks[15] = 2;
      return romfix::FBoxVoskel(personality, 0, blocks);
    };
    // A male and a female of one species, an egg waiting.
    const romfix::Bytes daycare =
        romfix::FDaycareBlock({stored(0x00A0B0C0u), 10}, {stored(0x00A0B010u), 10}, 0x1234u, 0);
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    romfix::FSavedMapObject player;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.map = (u16)fkit::kMapA, player.x = player.initialX = (s16)(x0 + 5),
    player.z = player.initialZ = (s16)(z0 + 5);
    player.facing = player.moving = 1;
    SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 5, z0 + 5, 1}, {player}, 1, {}, 0, 0, nullptr, 0, 14,
               {{romfix::kFDaycareBlock, 0, daycare}});
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
    FieldSystem *fs = sFieldSystem;
    SaveData *save = fs->saveData;
    ASSERT_NE(Lead(fkit::kSpeciesMale), nullptr);
    Daycare *daycare_ = SaveData_GetDaycare(save);
    ASSERT_TRUE(Daycare_HasEgg(daycare_));
    ASSERT_TRUE(FieldSystem_CreateTask(fs, GiveDaycareEggTask, nullptr));
    ASSERT_EQ(Passes(2), "");
    Party *party = SaveData_GetParty(save);
    ASSERT_EQ(Party_GetCurrentCount(party), 2u);
    Voskel *egg = Party_GetVoskelBySlotIndex(party, 1);
    ASSERT_EQ(Voskel_GetValue(egg, VOSKEL_VALUE_IS_EGG, nullptr), 1u);
    ASSERT_EQ(Voskel_GetValue(egg, VOSKEL_VALUE_FRIENDSHIP, nullptr), 0u) << "the kit species hatches in 0 cycles";
    const u32 personality = Voskel_GetValue(egg, VOSKEL_VALUE_PERSONALITY, nullptr);
    GameRecords *records = SaveData_GetGameRecords(save);
    GameRecords_Init(records);
    Voskzuv_Init(SaveData_GetVoskzuv(save));
    ASSERT_FALSE(Voskzuv_HasCaughtSpecies(SaveData_GetVoskzuv(save), fkit::kSpeciesMixed));

    bool hatching = false, scene = false, naming = false;
    u32 stepsToHatch = 0;
    const auto watch = [&] {
      hatching = hatching || (fs->task && fs->task->func == FieldTask_HatchEgg);
      const ApplicationManager *child = fs->processManager->child;
      scene = scene || (child && child->appTemplate.init == EggHatch_Init);
      naming = naming || (child && child->appTemplate.init == gNamingScreenAppTemplate.init && scene);
      return hatching;
    };
    const auto x = [&] { return PlayerAvatar_GetXPos(fs->playerAvatar) - kX0; };
    bool right = true;
    for (u32 legs = 0; legs < 120 && !hatching; legs++, right = !right) {
      const u32 before = Daycare_GetStepCounter(daycare_);
      HoldUntil(right ? PAD_KEY_RIGHT : PAD_KEY_LEFT, 120, [&] { return watch() || x() == (right ? 8 : 5); });
      stepsToHatch += hatching ? 0 : Daycare_GetStepCounter(daycare_) - before;
    }
    ASSERT_TRUE(hatching);
    for (u32 f = 0; f < 300 && fs->task; f++) {
      ASSERT_EQ(Passes(1), "");
      watch();
    }
    EXPECT_EQ(fs->task, nullptr);
    EXPECT_TRUE(scene);
    EXPECT_TRUE(naming) << "the scene's answer asked for a name";
    EXPECT_TRUE(fs->runningFieldMap);
    EXPECT_EQ(Daycare_GetStepCounter(daycare_), 0u) << "the cycle ended on the hatching step";
    EXPECT_GE(stepsToHatch, 250u);
    ASSERT_EQ(Party_GetCurrentCount(party), 2u);
    Voskel *hatched = Party_GetVoskelBySlotIndex(party, 1);
    EXPECT_EQ(Voskel_GetValue(hatched, VOSKEL_VALUE_IS_EGG, nullptr), 0u);
    EXPECT_EQ(Voskel_GetValue(hatched, VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesMixed);
    EXPECT_EQ(Voskel_GetValue(hatched, VOSKEL_VALUE_PERSONALITY, nullptr), personality);
    EXPECT_EQ(Voskel_GetValue(hatched, VOSKEL_VALUE_LEVEL, nullptr), 1u);
    EXPECT_EQ(Voskel_GetValue(hatched, VOSKEL_VALUE_FRIENDSHIP, nullptr), 120u);
    EXPECT_EQ(Voskel_GetValue(hatched, VOSKEL_VALUE_HAS_NICKNAME, nullptr), entered.empty() ? 0u : 1u);
    EXPECT_EQ(Voskel_GetValue(hatched, VOSKEL_VALUE_MET_LOCATION, nullptr), MapHeader_GetMapLabelTextID(fkit::kMapA));
    u16 name[11] = {}, want[11] = {};
    Voskel_GetValue(hatched, VOSKEL_VALUE_NICKNAME, name);
    MessageLoader_GetSpeciesName(fkit::kSpeciesMixed, HEAP_FIELD, want, 11);
    if (!entered.empty()) {
      std::fill(want, want + 11, 0xFFFF);
      std::copy(entered.begin(), entered.end(), want);
    }
    const size_t length = std::find(want, want + 11, 0xFFFF) - want + 1;
    EXPECT_EQ(std::vector<u16>(name, name + length), std::vector<u16>(want, want + length))
        << "the species name, or the one typed";
    EXPECT_TRUE(Voskzuv_HasCaughtSpecies(SaveData_GetVoskzuv(save), fkit::kSpeciesMixed));
    EXPECT_EQ(GameRecords_GetRecordValue(records, RECORD_NICKNAMED), entered.empty() ? 0u : 1u)
        << "a typed name counts once";
    EXPECT_EQ(GameRecords_GetRecordValue(records, 11), 1u) << "eggs hatched";
    // Saved by the running field on the host's request and continued from
    // save.bin: the party holds the creature, not the egg, under the name
    // typed, and the records counted it once.
    ASSERT_NO_FATAL_FAILURE(FieldSavesAndRestarts());
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    Party *again = SaveData_GetParty(sFieldSystem->saveData);
    ASSERT_EQ(Party_GetCurrentCount(again), 2u);
    Voskel *reloaded = Party_GetVoskelBySlotIndex(again, 1);
    EXPECT_EQ(Voskel_GetValue(reloaded, VOSKEL_VALUE_IS_EGG, nullptr), 0u);
    EXPECT_EQ(Voskel_GetValue(reloaded, VOSKEL_VALUE_FRIENDSHIP, nullptr), 120u);
    EXPECT_EQ(Voskel_GetValue(reloaded, VOSKEL_VALUE_HAS_NICKNAME, nullptr), entered.empty() ? 0u : 1u);
    u16 reloadedName[11] = {};
    Voskel_GetValue(reloaded, VOSKEL_VALUE_NICKNAME, reloadedName);
    EXPECT_EQ(std::vector<u16>(reloadedName, reloadedName + length), std::vector<u16>(want, want + length));
    GameRecords *reloadedRecords = SaveData_GetGameRecords(sFieldSystem->saveData);
    EXPECT_EQ(GameRecords_GetRecordValue(reloadedRecords, RECORD_NICKNAMED), entered.empty() ? 0u : 1u);
    EXPECT_EQ(GameRecords_GetRecordValue(reloadedRecords, 11), 1u);
  }
  gNamingPen = ftest::NamingPlayer{};
}

// The shrine cut-scene from a field task as its script command starts it:
// the field fades out, the scene runs as the field's child application
// with the player's gender, options and trainer, then the field map runs
// again and the task ends, its records freed.
BOOL ShrineCutsceneTask(FieldTask *task) {
  u32 *state = FieldTask_GetState(task);
  if ((*state)++ > 0) return TRUE;
  FieldTask_StartFlygronenouCutscene(task, FieldTask_GetFieldSystem(task)->saveData);
  return FALSE;
}
TEST_F(FieldMoves, TheShrineCutsceneRunsAfterTheFadeAndTheTaskEndsOnceTheFieldMapRunsAgain) {
  ASSERT_NE(OnMapA(2, 2), nullptr);
  FieldSystem *fs = sFieldSystem;
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  ASSERT_TRUE(FieldSystem_CreateTask(fs, ShrineCutsceneTask, nullptr));
  bool scene = false, fieldMapDuringScene = false;
  FlygronenouCutsceneArgs seen = {};
  for (u32 f = 0; f < 200 && fs->task; f++) {
    ASSERT_EQ(Passes(1), "");
    const ApplicationManager *child = fs->processManager->child;
    if (child && child->appTemplate.init == FlygronenouCutscene_Init) {
      if (!scene) seen = *(const FlygronenouCutsceneArgs *)child->args;
      scene = true;
      fieldMapDuringScene = fieldMapDuringScene || fs->runningFieldMap;
    }
  }
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_TRUE(scene);
  EXPECT_FALSE(fieldMapDuringScene);
  EXPECT_TRUE(FieldSystem_IsRunningFieldMap(fs));
  const auto *trainer = (const TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData);
  EXPECT_EQ(seen.trainerInfo, trainer);
  EXPECT_EQ(seen.gender, TrainerInfo_Gender(trainer));
  EXPECT_EQ((const void *)seen.options, (const void *)SaveData_GetOptions(fs->saveData));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free);
}

// Fishing with the old rod from map A's shore, as the bag starts it: the
// cases run the field task from its context and follow the fishing task's
// states. The message shown is the one the case names; closing it with A
// puts the rod away and the field task ends, unless a creature was hooked:
// then the least wild battle runs and the field comes back.
class Fishing : public FieldMoves {
 protected:
  // The old rod used facing the water, with a lead creature or none; the
  // fishing task's record once it runs.
  static FishingTask *Cast(bool lead, u32 seed, u32 rod = 0) {
    if (!OnMapA(12, 13)) return nullptr;
    FieldSystem *fs = sFieldSystem;
    if (lead && !Lead(1)) return nullptr;
    GameRecords_Init(SaveData_GetGameRecords(fs->saveData));
    FishingContext *c = FishingContext_Init(fs, HEAP_FIELD, rod);
    if (!c || c->rodItem != ITEM_OLD_ROD + rod || !FieldSystem_CreateTask(fs, FieldTask_Fishing, c)) return nullptr;
    LCRNG_SetSeed(seed);
    if (Passes(1) != "" || !c->fishing) return nullptr;
    return (FishingTask *)SysTask_GetParam(c->fishing);
  }
  // Passes until the fishing task is in the state, at most `frames`; how
  // many it took, or -1.
  static s32 Until(const FishingTask *t, u32 state, u32 frames) {
    for (u32 f = 0; f < frames; f++) {
      if (t->state == state) return (s32)f;
      if (Passes(1) != "") return -1;
    }
    return t->state == state ? (s32)frames : -1;
  }
  static bool Shows(const FishingTask *t, u32 message) {
    MessageLoader *loader = MessageLoader_Init(1, 26, 213, HEAP_FIELD);
    String *want = MessageLoader_GetNewString(loader, message);
    const bool same = String_Compare(want, t->raw) == 0;
    String_Free(want);
    MessageLoader_Free(loader);
    return same;
  }
  // A pressed until the field task has ended or become the wild battle.
  static void CloseWithA() {
    FieldSystem *fs = sFieldSystem;
    for (u32 f = 0; f < 60 && fs->task && fs->task->func == FieldTask_Fishing; f++) {
      Press(f % 2 ? 0u : (u32)PAD_BUTTON_A);
      ASSERT_EQ(Passes(1), "");
    }
    Press(0);
  }
};

// No lead creature: nothing bites; after the 34-frame cast the player waits
// 120 frames for message 54, then puts the rod away.
// The honey's sweet scent on map A's clear weather: the pink layer fades in
// to 10 over 16, holds, and without an encounter fades out, hides layer 2
// and runs script 2028; the field task then ends.
TEST_F(FieldMoves, SweetScentFadesInHoldsAndWithoutAnEncounterRunsItsScript) {
  ASSERT_NE(OnMapA(2, 2), nullptr);
  FieldSystem *fs = sFieldSystem;
  const u32 size = ov5_021F0484();
  EXPECT_EQ(size, 24u);
  void *env = Heap_AllocAtEnd(HEAP_FIELD, size);
  std::memset(env, 0, size);
  ASSERT_TRUE(FieldSystem_CreateTask(fs, ov5_021F0488, env));
  bool full = false;
  u32 script = 0;
  const s32 x = PlayerAvatar_GetXPos(fs->playerAvatar), z = PlayerAvatar_GetZPos(fs->playerAvatar);
  const bool rated = MapHeader_HasWildEncounters((u32)fs->location->mapId) &&
                     WildEncounters_TileHasEncounterRate(fs, TerrainCollisionManager_GetTileBehavior(fs, x, z));
  ASSERT_FALSE(rated) << "the case needs a tile without encounters";
  for (u32 f = 0; f < 200 && fs->task && !script; f++) {
    ASSERT_EQ(Passes(1), "");
    full = full || GXi_Reg16(GX_REG_BLDALPHA) == (10 | 6 << 8);
    if (fs->task && fs->task->func == FieldTask_RunScript)
      script = ((ScriptManager *)FieldTask_GetEnv(fs->task))->scriptId;
  }
  EXPECT_TRUE(full) << "the tint reached 10 over 6";
  EXPECT_EQ(script, 2028u);
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDCNT), 0u) << "blending off after the fade out";
  for (u32 f = 0; f < 200 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
}

TEST_F(Fishing, WithoutABiteMessage54ComesAfterTheCastAndTheWait) {
  FishingTask *t = Cast(false, 0);
  ASSERT_NE(t, nullptr);
  FieldSystem *fs = sFieldSystem;
  EXPECT_EQ(t->bite, 0u);
  const s32 cast = Until(t, 13, 100), wait = Until(t, 14, 200);
  EXPECT_EQ(cast, 34);
  EXPECT_EQ(wait, 119) << "120 frames, the first the cast's last";
  EXPECT_TRUE(Shows(t, FISHING_MSG_NO_BITE));
  CloseWithA();
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(PlayerAvatar_GetPlayerState(fs->playerAvatar), 0);
  EXPECT_FALSE(MapObject_IsMovementPaused(PlayerAvatar_GetMapObject(fs->playerAvatar)));
}

// A during the random wait, or while nothing bites, is too early: message
// 56, never the bite.
TEST_F(Fishing, ADuringTheWaitReelsInTooEarly) {
  for (bool lead : {true, false}) {
    FishingTask *t = Cast(lead, 0);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->bite, lead ? 1u : 0u);
    ASSERT_GE(Until(t, lead ? 4 : 13, 100), 0);
    ASSERT_EQ(Passes(3), "");
    Press(PAD_BUTTON_A);
    ASSERT_EQ(Passes(1), "");
    Press(0);
    EXPECT_EQ(t->state, 14u) << lead;
    EXPECT_TRUE(Shows(t, FISHING_MSG_TOO_EARLY)) << lead;
    CloseWithA();
    EXPECT_EQ(sFieldSystem->task, nullptr);
    TearDown();
    SetUp();
  }
}

// A bite: A inside the old rod's window hooks the creature (message 57,
// game record 10) and the wild battle starts; missing the window lets it
// get away (message 55, game record 100).
TEST_F(Fishing, AInsideTheHookWindowHooksTheCreatureAndOutsideItGetsAway) {
  UseKitBattleScripts();
  FishingTask *t = Cast(true, 0);
  ASSERT_NE(t, nullptr);
  FieldSystem *fs = sFieldSystem;
  // The player runs from the battle.
  ftest::MakePartyStrong(SaveData_GetParty(fs->saveData));
  ftest::BattleMenuPlayer::Flee(true);
  ASSERT_EQ(t->bite, 1u);
  ASSERT_GE(Until(t, 5, 300), 0);
  EXPECT_EQ(t->hookWindow, (s32)fkit::kKitHookWindows[0] - 1) << "the bite's own frame counts";
  Press(PAD_BUTTON_A);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  EXPECT_EQ(t->state, 7u);
  ASSERT_GE(Until(t, 8, 40), 0);
  EXPECT_TRUE(Shows(t, FISHING_MSG_HOOKED));
  CloseWithA();
  ASSERT_NE(fs->task, nullptr);
  EXPECT_NE(fs->task->func, FieldTask_Fishing) << "the wild battle in its place";
  EXPECT_EQ(GameRecords_GetRecordValue(SaveData_GetGameRecords(fs->saveData), 10), 1u);
  for (u32 f = 0; f < 3000 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_TRUE(fs->runningFieldMap);

  TearDown();
  SetUp();
  t = Cast(true, 0);
  ASSERT_NE(t, nullptr);
  ASSERT_GE(Until(t, 5, 300), 0);
  EXPECT_EQ(Until(t, 11, 40), (s32)fkit::kKitHookWindows[0] - 1);
  ASSERT_EQ(Passes(1), "");
  EXPECT_TRUE(Shows(t, FISHING_MSG_GOT_AWAY));
  EXPECT_EQ(GameRecords_GetRecordValue(SaveData_GetGameRecords(sFieldSystem->saveData), 100), 1u);
  CloseWithA();
  EXPECT_EQ(sFieldSystem->task, nullptr);

  // The super rod's window of 1 frame closes on the bite's own frame.
  TearDown();
  SetUp();
  t = Cast(true, 0, 2);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->bite, 1u);
  ASSERT_GE(Until(t, 4, 300), 0);
  while (t->state == 4) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(t->state, 11u) << "no frame left to press A in";
  Press(PAD_BUTTON_A);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  EXPECT_TRUE(Shows(t, FISHING_MSG_GOT_AWAY));
  CloseWithA();
  EXPECT_EQ(sFieldSystem->task, nullptr);
}

// The size contest on the continued game: a lead creature against the
// record: the record of its own factor is equal; recorded, the smallest
// factor's record is beaten; a record beyond it is not.
TEST_F(FieldMoves, TheSizeContestComparesTheLeadWithTheRecordAndRecordsIt) {
  UseKitFile("a/1/9/4");  // the creature index's heights
  Voskzuv_SetupRikrukouth(0);
  PlayerAvatar *avatar = OnMapA(5, 5);
  ASSERT_NE(avatar, nullptr);
  FieldSystem *fs = sFieldSystem;
  Voskel *lead = Lead(25);
  ASSERT_NE(lead, nullptr);
  VarsFlags *vars = SaveData_GetVarsFlags(fs->saveData);
  const u16 factor = CalcSizeFactor(lead);
  SystemVars_SetSizeContestRecord(vars, 0);
  ASSERT_LT(SizeContest_Tenths(CalcMillimeterSize(25, 0)), SizeContest_Tenths(CalcMillimeterSize(25, factor)));
  EXPECT_EQ(SizeContest_CalcResultForPartyVren(fs, 0), (u32)SIZE_LARGER);
  SizeContest_UpdateRecordFromPartyVren(fs, 0);
  EXPECT_EQ(SystemVars_GetSizeContestRecord(vars), factor);
  EXPECT_EQ(SizeContest_CalcResultForPartyVren(fs, 0), (u32)SIZE_EQUAL);
  SystemVars_SetSizeContestRecord(vars, 65535);
  EXPECT_EQ(SizeContest_CalcResultForPartyVren(fs, 0), (u32)SIZE_SMALLER);
}

// With the strength move active (flag 2402), walking east into a saved
// boulder (graphics 84) pushes it a tile instead of stepping: the boulder
// slides, the player pushes on the spot, game record 55 counts it; a
// boulder whose next tile is a wall stays.
TEST_F(FieldMoves, StrengthPushesABoulderATileUnlessAWallIsBehindIt) {
  for (const s16 boulderX : {7, 19}) {
    romfix::FSavedMapObject player, boulder;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(kX0 + boulderX - 1);
    player.z = player.initialZ = (int16_t)(kZ0 + 6), player.facing = player.moving = 3;
    boulder.localId = 1, boulder.graphics = BOULDER_GRAPHICS_ID, boulder.map = (u16)fkit::kMapA;
    boulder.x = boulder.initialX = (int16_t)(kX0 + boulderX), boulder.z = boulder.initialZ = (int16_t)(kZ0 + 6);
    SaveOnMapA({(s32)fkit::kMapA, -1, player.x, player.z, 3}, {player, boulder}, 1, {2402});
    PlayerAvatar *avatar = ContinueOnSavedMap();
    ASSERT_NE(avatar, nullptr);
    ASSERT_EQ(Passes(2), "");
    FieldSystem *fs = sFieldSystem;
    GameRecords_Init(SaveData_GetGameRecords(fs->saveData));
    MapObject *rock = MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 1);
    ASSERT_NE(rock, nullptr);
    const bool pushed = HoldUntil(PAD_KEY_RIGHT, 30, [&] { return fs->task && fs->task->func == ov5_021DFFBC; });
    for (u32 f = 0; f < 40 && fs->task; f++) ASSERT_EQ(Passes(1), "");
    const bool walled = boulderX == 19;  // the wall at (20, 4-8)
    EXPECT_EQ(pushed, !walled) << boulderX;
    EXPECT_EQ(MapObject_GetX(rock), kX0 + boulderX + (walled ? 0 : 1)) << boulderX;
    EXPECT_EQ(PlayerAvatar_GetXPos(avatar), kX0 + boulderX - 1) << "he pushes on the spot";
    EXPECT_EQ(GameRecords_GetRecordValue(SaveData_GetGameRecords(fs->saveData), 55), walled ? 0u : 1u);
    TearDown();
    SetUp();
  }
}

// A step onto map A's eastward slide tile: the player spins and is carried
// a tile a step, east over the plain tile, south from the southward one,
// until the wall stops him; he faces the way he was carried.
TEST_F(FieldMoves, ASlideTileCarriesThePlayerSpinningUntilAWallStopsHim) {
  PlayerAvatar *avatar = OnMapA(10, 27);
  ASSERT_NE(avatar, nullptr);
  FieldSystem *fs = sFieldSystem;
  ASSERT_TRUE(HoldUntil(PAD_KEY_DOWN, 40, [&] { return fs->task && fs->task->func == ov5_021E120C; }));
  std::vector<std::pair<s32, s32>> tiles;
  std::vector<s32> facings;
  for (u32 f = 0; f < 200 && fs->task; f++) {
    ASSERT_EQ(Passes(1), "");
    const std::pair<s32, s32> at{PlayerAvatar_GetXPos(avatar) - kX0, PlayerAvatar_GetZPos(avatar) - kZ0};
    if (tiles.empty() || tiles.back() != at) tiles.push_back(at);
    const s32 facing = PlayerAvatar_GetFacingDir(avatar);
    if (facings.empty() || facings.back() != facing) facings.push_back(facing);
  }
  EXPECT_EQ(fs->task, nullptr);
  // The tiles each slide step heads for, from the first.
  EXPECT_EQ(tiles, (std::vector<std::pair<s32, s32>>{{11, 28}, {12, 28}, {12, 29}}));
  EXPECT_EQ(PlayerAvatar_GetFacingDir(avatar), 1);
  // Each step a spin of three quarter turns from its direction: east, north, west, south.
  ASSERT_GE(facings.size(), 4u);
  EXPECT_EQ(std::vector<s32>(facings.begin(), facings.begin() + 4), (std::vector<s32>{3, 0, 2, 1}));
  EXPECT_FALSE(MapObject_CheckStatusFlag(PlayerAvatar_GetMapObject(avatar), 1u << 8));
}

// A warp panel's map change from map A to building B: leaving, the player
// spins a quarter turn every other frame and rises by the kit's base over
// 20 frames while the screen fades out; arriving, he spins down from that
// height to the ground and ends facing south.
TEST_F(FieldMoves, TheWarpPanelSpinsThePlayerUpOutOfMapAAndDownIntoBuildingB) {
  PlayerAvatar *avatar = OnMapA(5, 5);
  ASSERT_NE(avatar, nullptr);
  FieldSystem *fs = sFieldSystem;
  PlayerAvatar_TryFace(avatar, 0);
  ASSERT_NE(FieldSystem_StartMapChangeWarpTask(fs, (s32)fkit::kMapB, 0), nullptr);
  struct Seen {
    s32 rise, facing;
    bool operator==(const Seen &) const = default;
  };
  std::vector<Seen> out, in;
  for (u32 f = 0; f < 200 && fs->task; f++) {
    ASSERT_EQ(Passes(1), "");
    if (!fs->playerAvatar || !PlayerAvatar_GetMapObject(fs->playerAvatar)) continue;
    VEC_Vec offset;
    MapObject_GetSpritePosOffset(PlayerAvatar_GetMapObject(fs->playerAvatar), &offset);
    std::vector<Seen> &seen = fs->location->mapId == (s32)fkit::kMapB ? in : out;
    seen.push_back({offset.y, PlayerAvatar_GetFacingDir(fs->playerAvatar)});
  }
  ASSERT_EQ(fs->task, nullptr);
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapB);
  ASSERT_GE(out.size(), 20u);
  s32 facing = 0;
  for (s32 n = 0; n < 20; n++) {
    if (n % 2) facing = SpinTiles_QuarterTurn(facing);
    EXPECT_EQ(out[(size_t)n], (Seen{SpinTiles_Rise(fkit::kKitWarpRiseOut, n), facing})) << "leaving, frame " << n;
  }
  EXPECT_EQ(SpinTiles_Rise(fkit::kKitWarpRiseOut, 3), (1024 + 3 * 2048) * 3);
  ASSERT_GE(in.size(), 21u);
  // Arriving: frame count 0 at m = 20 down to 20 at m = 0, then the fade's wait.
  const auto first = std::find_if(in.begin(), in.end(), [](const Seen &s) { return s.rise != 0; });
  ASSERT_NE(first, in.end());
  EXPECT_EQ(first->rise, SpinTiles_Rise(fkit::kKitWarpRiseIn, 20));
  EXPECT_EQ(in.back(), (Seen{0, 1})) << "on the ground, facing south";
}

// Saved and continued after a second restart, map A's player and objects
// stand on the same tiles with the same facings and work areas; the same
// save with a damaged block resets the machine.
TEST_F(GameStart, AContinuedSaveKeepsTilesFacingsAndWorkAreasAndADamagedOneResets) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject player, person, trainer;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 5);
  player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 3;
  person.localId = 1, person.graphics = 3, person.script = 20, person.map = (u16)fkit::kMapA;
  person.x = person.initialX = (int16_t)(x0 + 8), person.z = person.initialZ = (int16_t)(z0 + 4);
  person.facing = person.moving = 2;
  for (u8 i = 0; i < 16; i++) person.movementWork[i] = (u8)(i + 1);
  trainer.localId = 2, trainer.graphics = 4, trainer.trainerType = 1, trainer.script = 3002;
  trainer.map = (u16)fkit::kMapA, trainer.data[0] = 3;
  trainer.x = trainer.initialX = (int16_t)(x0 + 12), trainer.z = trainer.initialZ = (int16_t)(z0 + 12);
  trainer.facing = trainer.moving = 0;
  for (u8 i = 0; i < 16; i++) trainer.trainerWork[i] = (u8)(0x40 + i);
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 5, z0 + 5, 3}, {player, person, trainer});
  struct Seen {
    s32 x, z, facing;
    u8 movement[16], trainer[16];
  };
  auto Look = [](MapObject *o) {
    Seen s{MapObject_GetX(o), MapObject_GetZ(o), MapObject_GetFacingDir(o), {}, {}};
    std::memcpy(s.movement, MapObject_GetMovementTypeData(o), 16);
    std::memcpy(s.trainer, MapObject_GetTrainerTypeData(o), 16);
    return s;
  };
  PlayerAvatar *avatar = ContinueOnSavedMap();
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  // A step east with the pad, and the person turned north.
  Press(0x10);
  ASSERT_EQ(Passes(8), "");
  Press(0);
  ASSERT_EQ(Passes(4), "");
  ASSERT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 6);
  MapObjectManager *man = sFieldSystem->mapObjMan;
  MapObject_TryFace(MapObjMan_LocalMapObjByIndex(man, 1), 0);
  std::vector<Seen> before;
  for (u32 id : {(u32)PLAYER_LOCAL_ID, 1u, 2u}) {
    MapObject *o = MapObjMan_LocalMapObjByIndex(man, id);
    ASSERT_NE(o, nullptr) << id;
    before.push_back(Look(o));
  }
  EXPECT_EQ(before[1].movement[15], 16);
  EXPECT_EQ(before[2].trainer[0], 0x40);
  const Bytes saved = SaveAndRestart();
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  man = sFieldSystem->mapObjMan;
  EXPECT_EQ(man->objectCount, 3u);
  u32 k = 0;
  for (u32 id : {(u32)PLAYER_LOCAL_ID, 1u, 2u}) {
    MapObject *o = MapObjMan_LocalMapObjByIndex(man, id);
    ASSERT_NE(o, nullptr) << id;
    const Seen now = Look(o);
    EXPECT_EQ(now.x, before[k].x) << id;
    EXPECT_EQ(now.z, before[k].z) << id;
    EXPECT_EQ(now.facing, before[k].facing) << id;
    EXPECT_EQ(std::memcmp(now.movement, before[k].movement, 16), 0) << id;
    EXPECT_EQ(std::memcmp(now.trainer, before[k].trainer, 16), 0) << id;
    k++;
  }
  // Block 11 damaged in both copies: the save can't be loaded.
  TearDown();
  SetUp();
  Bytes damaged = saved;
  const auto layout = ftest::KitLayout();
  for (u32 copy = 0; copy < 2; copy++) damaged[layout.pageOffset[11] + copy * romfix::kFSaveHalf + 100] ^= 0xFF;
  WriteSave(damaged);
  Restart(1);
  VantorStartUp();
  EXPECT_EQ(Passes(4), "TryLoadingSav");
}

TEST_F(GameStart, ASaveThatCannotBeLoadedResetsTheMachine) {
  WriteSave(romfix::FSaveErased());
  Restart(1);
  VantorStartUp();
  EXPECT_EQ(Passes(4), "TryLoadingSav");
  EXPECT_EQ(sFieldSystem, nullptr);
}

// The host's save request taken by the running field while save.bin has
// become a folder: the ordinary save's writes fail, so the field tells the
// host the game was not saved and plays on; the save's counters roll back,
// so the next save, once the file is back, goes through.
TEST_F(GameStart, ASaveThatCannotBeWrittenIsReportedAndTheGameGoesOn) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 5), 1), nullptr);
  ASSERT_EQ(Passes(2), "");
  const Bytes before = ReadSave();
  std::filesystem::remove("save.bin");
  ASSERT_TRUE(std::filesystem::create_directory("save.bin"));
  f_field_system_test::gDone.clear();
  f_field_system_test::gRequest = true;
  ASSERT_EQ(Passes(5), "");
  ASSERT_EQ(f_field_system_test::gDone.size(), 1u);
  EXPECT_EQ(f_field_system_test::gDone[0], (std::pair<int, std::string>{0, "the game could not be saved"}));
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
  EXPECT_EQ(sFieldSystem->task, nullptr);
  std::filesystem::remove("save.bin");
  WriteSave(before);
  f_field_system_test::gRequest = true;
  ASSERT_EQ(Passes(5), "");
  ASSERT_EQ(f_field_system_test::gDone.size(), 2u);
  EXPECT_EQ(f_field_system_test::gDone[1].first, 1);
  EXPECT_EQ(romfix::FSaveCheckRegion(ReadSave(), ftest::KitLayout(), 1, 0), "") << "the other copy, whole";
}

// The new game's two applications, stepped by hand as the main loop would:
// the save reset to the start with 3000 and the bag, then the new save's
// seed and trainer id from the twister, and the field system queued.
TEST_F(GameStart, ANewGameStartsAtTheStartLocationWithItsMoneyAndBag) {
  WriteSave(romfix::FSaveErased());
  SaveData *save = SaveData_Init();
  TrainerInfo *info = (TrainerInfo *)SaveData_GetTrainerInfo(save);
  TrainerInfo_SetMoney(info, 12);
  FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(save))->mapId = 7;
  ApplicationArgs args = {-1, 0, save};
  for (const ApplicationManagerTemplate *t : {&gGameStartPraeskIntroAppTemplate, &gGameStartNewSaveAppTemplate}) {
    ApplicationManager *m = ApplicationManager_New(t, &args, 0);
    ASSERT_NE(m, nullptr);
    u32 steps = 0;
    while (!ApplicationManager_Exec(m)) ASSERT_LT(++steps, 5u);
    ApplicationManager_Free(m);
  }
  const Location *l = FieldOverworldState_GetPlayerLocation(SaveData_GetFieldOverworldState(save));
  EXPECT_EQ(l->mapId, fkit::kStartLocation[0]);
  EXPECT_EQ(l->x, fkit::kStartLocation[2]);
  EXPECT_EQ(l->z, fkit::kStartLocation[3]);
  EXPECT_EQ(l->faceDirection, fkit::kStartLocation[4]);
  EXPECT_EQ(TrainerInfo_Money(info), 3000u);
  EXPECT_TRUE(SystemFlag_CheckBagAcquired(SaveData_GetVarsFlags(save)));
  EXPECT_NE(TrainerInfo_ID(info), 0u);
  // The first of the four looks the id offers (the kit's row id & 7: 10 r + 3).
  EXPECT_EQ(TrainerInfo_Appearance(info), 10 * (TrainerInfo_ID(info) & 7) + 3);
  EXPECT_NE(RecordMixedRNG_GetEntrySeed(SaveData_GetRecordMixedRNG(save), 1), 0u);
  // The tower's daily state follows the group's value.
  const u32 group = RecordMixedRNG_GetRand(SaveData_GetRecordMixedRNG(save));
  EXPECT_EQ(SaveData_GetWifiBattleTowerRecord(save)->rngState, group * 1566083941u + 1);
  EXPECT_EQ(BattleTower_RngNext(2), 2u * 48828125u + 1);
}


// The creature index from the start menu, over a save whose index holds the
// kit's flags: its entry is the menu's first; A opens it on heap 37 with
// the data archive of the dragon's first seen form, its first frame starts
// the list pages on the upper and touch page slots (the frame slots stay
// exited); B on the list leaves through the exit switch, the fades run, the
// memory keeps boot mode 2 (no national index) and the field comes back
// with its heaps.
TEST_F(GameStart, TheIndexOpensFromTheMenuOnTheListPagesAndBLeavesIt) {
  // The index's data, graphics and text sprite cells.
  for (const char *archive : {"a/0/3/5", "a/0/6/9", "a/0/7/5", "a/1/1/7", "a/1/9/4"}) UseKitFile(archive);
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject player;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 4);
  player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 1;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1}, {player}, 1, {2400}, 1, 0, nullptr, 0, 14,
             {{7, 0, fkit::KitVoskzuvBlock()}});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  const u32 fieldFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  StartMenu *menu = OpenTheMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->options[0], START_MENU_INDEX);
  while (menu->cursorRow != 0) Tap(0x40);
  Voskzuv_SetupRikrukouth(0);
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  // The application's private block holds the application while it runs.
  const auto running = [fs]() -> VoskzuvApp * {
    ApplicationManager *child = fs->processManager->child;
    void *data = child ? ApplicationManager_Data(child) : nullptr;
    return data ? *(VoskzuvApp **)data : nullptr;
  };
  const auto Entry = [](VoskzuvApp *a) { return (EntryMainData *)a->upperScreens[5].data; };
  VoskzuvApp *app = nullptr;
  for (u32 f = 0; f < 10 && !app; f++) {
    ASSERT_EQ(Passes(1), "");
    app = running();
  }
  ASSERT_NE(app, nullptr);
  EXPECT_EQ(Voskzuv_Data_VARC_Index(), 75u) << "the dragon's second form was seen first";
  EXPECT_EQ(app->sortData.voskzuv, SaveData_GetVoskzuv(fs->saveData));
  EXPECT_TRUE(Voskzuv_HasSeenSpecies(app->sortData.voskzuv, 4));
  EXPECT_TRUE(Voskzuv_HasCaughtSpecies(app->sortData.voskzuv, 7));
  EXPECT_FALSE(Voskzuv_HasCaughtSpecies(app->sortData.voskzuv, 4));
  // The list opens behind its shutters and fade.
  for (u32 f = 0; f < 20 && !VoskzuvUpdater_IsPageDataActive(VoskzuvMain_GetUpperPageUpdater(app)); f++)
    ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(Passes(1), "");  // the list's first frame
  EXPECT_TRUE(VoskzuvUpdater_IsPageDataActive(VoskzuvMain_GetUpperPageUpdater(app)));
  EXPECT_TRUE(VoskzuvUpdater_IsPageDataActive(VoskzuvMain_GetTouchPageUpdater(app)));
  EXPECT_TRUE(VoskzuvUpdater_IsPageExited(VoskzuvMain_GetUpperFrameUpdater(app)));
  EXPECT_TRUE(VoskzuvUpdater_IsPageExited(VoskzuvMain_GetTouchFrameUpdater(app)));
  EXPECT_FALSE(VoskzuvSwitcher_IsSwitching(VoskzuvMain_GetUpperPageSwitcher(app)));
  EXPECT_EQ(VoskzuvMain_GetUpperPageSwitcher(app)->count, 5) << "the list page's own table";
  // The shared graphics: the label's sprites, the cursor's corners, the
  // text sprites and the creature sprites' manager.
  const VoskzuvGraphicData *g = VoskzuvMain_GetGraphicData(app);
  EXPECT_NE(g->label.nameTag, nullptr);
  EXPECT_NE(g->label.caughtIcon, nullptr);
  for (Sprite *corner : g->cursor.corners) EXPECT_NE(corner, nullptr);
  EXPECT_NE(g->textManager, nullptr);
  EXPECT_NE(g->spriteManager, nullptr);
  // The wheel over the kit's display list: rows, labels and caught marks
  // only where the list has an entry, the thumb at the top.
  const VoskzuvSortData *sort = VoskzuvMain_GetSortData(app);
  ASSERT_GT(VoskzuvSort_NumDisplayed(sort), 1);
  ASSERT_EQ(VoskzuvSort_CurrentDisplayIndex(sort), 0);
  const VoskzuvListDisplay *wheel = (const VoskzuvListDisplay *)VoskzuvMain_GetUpperPageUpdater(app)->graphicsMan.work;
  ASSERT_NE(wheel, nullptr);
  for (s32 k = 0; k < VOSKZUV_LIST_ROWS; k++) {
    const s32 index = k - 4;
    const bool inList = index >= 0 && index < VoskzuvSort_NumDisplayed(sort);
    const s32 status = inList ? VoskzuvSort_DisplayIndexToStatusIndex(sort, index) : -1;
    const bool caught = inList && status != (s32)VOSKZUV_BLANK_ROW &&
                        VoskzuvSort_StatusIndexToCaughtStatus(sort, status)->caughtStatus == VOSKZUV_STATUS_CAUGHT;
    ASSERT_NE(wheel->rows[k], nullptr);
    EXPECT_EQ(Sprite_GetDrawFlag(wheel->rows[k]) != 0, inList) << k;
    EXPECT_EQ(wheel->labels[k] != nullptr, inList) << k;
    EXPECT_EQ(Sprite_GetDrawFlag(wheel->caughtMarks[k]) != 0, caught) << k;
  }
  EXPECT_EQ(Sprite_GetDrawFlag(wheel->caughtMarks[4]), 1) << "species 1 is caught";
  EXPECT_EQ(Sprite_GetDrawFlag(wheel->placeholder), 0);
  EXPECT_EQ(Sprite_GetPosition(wheel->scrollThumb)->y, 58 * 4096);
  // Down held steps the list: the first step takes 11 frames.
  Press(0x80);
  for (u32 f = 0; f < 12; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(VoskzuvSort_CurrentDisplayIndex(sort), 2) << "a second step started after the first's 11 frames";
  Press(0);
  ASSERT_EQ(Passes(12), "");
  EXPECT_NE(HeapExp_FndGetTotalFreeSize(VOSKZUV_HEAP), 0u);
  // Back up to species 1, A opens its entry on the description with its
  // title and tabs, and B on the tabs returns to the list carrying the
  // creature.
  Press(0x40);
  for (u32 f = 0; f < 40 && VoskzuvSort_CurrentDisplayIndex(sort) != 0; f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(12), "");
  ASSERT_EQ(VoskzuvSort_CurrentDisplayIndex(sort), 0);
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  const VoskzuvUpdater *frame = VoskzuvMain_GetUpperFrameUpdater(app);
  for (u32 f = 0; f < 40 && !(VoskzuvUpdater_IsPageDataActive(frame) && Entry(app)->pageSwitch); f++)
    ASSERT_EQ(Passes(1), "");
  ASSERT_TRUE(VoskzuvUpdater_IsPageDataActive(VoskzuvMain_GetTouchFrameUpdater(app)));
  EXPECT_EQ(Entry(app)->currentPage, ENTRY_PAGE_DESCRIPTION);
  EXPECT_NE(frame->graphicsMan.work, nullptr) << "the titles";
  EXPECT_EQ(((const EntrySubData *)app->touchScreens[3].data)->pageSwitch, 1);
  for (u32 f = 0; f < 8; f++) ASSERT_EQ(Passes(1), "");
  Press(0x2);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  for (u32 f = 0; f < 40 && !VoskzuvUpdater_IsPageExited(frame); f++) ASSERT_EQ(Passes(1), "");
  for (u32 f = 0; f < 20 && !VoskzuvUpdater_IsPageDataActive(VoskzuvMain_GetUpperPageUpdater(app)); f++)
    ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(Passes(1), "");
  EXPECT_TRUE(VoskzuvUpdater_IsPageExited(VoskzuvMain_GetTouchFrameUpdater(app)));
  EXPECT_EQ(((const VoskzuvListMainData *)app->upperScreens[0].data)->spriteCarried, 1);
  EXPECT_EQ(VoskzuvMain_GetUpperPageSwitcher(app)->count, 5) << "the list again";

  Press(0x2);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  for (u32 f = 0; f < 60 && !(menu->state == START_MENU_STATE_SELECT && fs->runningFieldMap); f++)
    ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->processManager->child, nullptr);
  EXPECT_EQ(menu->state, START_MENU_STATE_SELECT);
  EXPECT_EQ(VoskzuvMemory_GetBootMode((const VoskzuvMemory *)fs->voskzuvMemory), (u32)VOSKZUV_BOOT_DEFAULT);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(VOSKZUV_HEAP), 0u) << "the index's heap is gone";
  Press(0x2);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree);
}
}  // namespace f_game_start_test

namespace f_game_start_test {

// The continue onto map A's north-east quadrant: the field map starts over
// four passes of the loop on heap 4, the area's textures go to VRAM and
// map A and its east neighbour stand loaded with their props; a pass with
// the draw flag off still follows the player.
TEST_F(GameStart, TheFieldMapStartsOverFourPassesWithTheAreaAndBothMapsProps) {
  const s16 x = fkit::kMapACellX * 32 + 20, z = fkit::kMapACellZ * 32 + 8;
  romfix::FSavedMapObject player;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = x, player.z = player.initialZ = z;
  player.facing = player.moving = 3;
  SaveOnMapA({(s32)fkit::kMapA, -1, x, z, 3}, {player});
  Restart(1);
  VantorStartUp();
  u32 starting = 0, passes = 0;
  for (; passes < 40 && !(sFieldSystem && sFieldSystem->runningFieldMap); passes++) {
    ASSERT_EQ(Passes(1), "");
    if (sFieldSystem && sFieldSystem->fieldMapWork && !sFieldSystem->runningFieldMap) starting++;
  }
  ASSERT_LT(passes, 40u);
  EXPECT_EQ(starting, 3u);  // after stages 0, 1 and 2; stage 3 runs it
  FieldSystem *fs = sFieldSystem;
  EXPECT_EQ(fs->fieldMapUpdateFlags, (u32)FIELD_MAP_UPDATE_ALL);
  const u32 free4 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  EXPECT_GT(free4, 0u);
  EXPECT_LT(free4, 2 * fkit::kMapLoadHeapSize);  // heaps are made twice their size for wider pointers
  ASSERT_NE(fs->areaDataMan, nullptr);
  EXPECT_TRUE(Easy3D_IsTextureUploadedToVRAM(AreaDataManager_GetMapTexture((AreaDataManager *)fs->areaDataMan)));
  ASSERT_NE(fs->landDataMan, nullptr);
  const u32 a = fkit::kMapACellX + fkit::kMapACellZ * fkit::kMainMatrixWidth;
  for (u32 slot : {2u, 3u}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(LandDataManager_GetLoadedMapMatrixIndex(fs->landDataMan, slot), a + slot - 2);
    MapPropManager *props = nullptr;
    LandDataManager_GetLoadedMapPropManager(slot, fs->landDataMan, &props);
    ASSERT_NE(props, nullptr);
    EXPECT_EQ(MapProp_GetModelID(MapPropManager_GetLoadedProp(props, 0)), fkit::kSignModel);
    EXPECT_EQ(MapProp_GetModelID(MapPropManager_GetLoadedProp(props, 1)), fkit::kMillModel);
  }
  // The moving ground's 8 plates, none set: the height query weighs a
  // plate over the player's tile, once one is, against the map's own.
  ASSERT_NE(fs->dynamicTerrainHeightMan, nullptr);
  EXPECT_EQ(fs->dynamicTerrainHeightMan->plateCount, 8);
  const VEC_Vec at = *PlayerAvatar_GetPos(fs->playerAvatar);
  const FX_fx32 ground = TerrainCollisionManager_GetHeight(fs, at.y, at.x, at.z, nullptr);
  DynamicTerrainHeightManager_SetPlate(0, x - 1, z - 1, 3, 3, ground + 3 * 0x10000, fs->dynamicTerrainHeightMan);
  EXPECT_EQ(TerrainCollisionManager_GetHeight(fs, ground + 3 * 0x10000, at.x, at.z, nullptr), ground + 3 * 0x10000);
  EXPECT_EQ(TerrainCollisionManager_GetHeight(fs, ground, at.x, at.z, nullptr), ground);
  ov5_021D16F4(fs, FALSE);
  EXPECT_EQ(fs->fieldMapUpdateFlags, (u32)(FIELD_MAP_UPDATE_ALL & ~FIELD_MAP_UPDATE_DRAW));
  ASSERT_EQ(Passes(2), "");
  ov5_021D16F4(fs, TRUE);
  EXPECT_EQ(fs->fieldMapUpdateFlags, (u32)FIELD_MAP_UPDATE_ALL);
  ASSERT_EQ(Passes(1), "");
}

// A walk east over map A's border changes zone as the step begins: the
// east map's events, map A's saved person gone while the player stays, the
// east map's music faded to, the saved weather of 14 turned to the east
// map's clear and the history entry for its cell. The special world's
// floor change back to map A brings map A's two people from its events,
// keeping the weather.
TEST_F(GameStart, WalkingOverMapAsEastBorderChangesZone) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject person;
  person.localId = 1, person.map = (u16)fkit::kMapA, person.graphics = 3, person.script = 20;
  person.x = person.initialX = (int16_t)(x0 + 8), person.z = person.initialZ = (int16_t)(z0 + 4);
  PlayerAvatar *avatar = ContinueOnMapAAt((s16)(x0 + 31), (s16)(z0 + 8), 3, {person});
  ASSERT_NE(avatar, nullptr);
  FieldSystem *fs = sFieldSystem;
  ASSERT_NE(MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 1), nullptr);
  ASSERT_EQ(MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 2), nullptr);
  auto *director = (WeatherDirector *)((FieldMapWork *)fs->fieldMapWork)->weatherDirector;
  ASSERT_NE(director, nullptr);
  ASSERT_EQ(ov5_021D5FE0(director), 14u);
  FieldOverworldState *state = SaveData_GetFieldOverworldState(fs->saveData);
  const OverworldMapHistory *history = FieldOverworldState_GetMapHistory(state);
  Press(0x10);
  for (u32 f = 0; f < 16 && PlayerAvatar_GetXPos(avatar) != x0 + 32; f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 32);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapEast);
  EXPECT_EQ(MapHeaderData_GetNumObjectEvents(fs), 0u);
  EXPECT_EQ(MapHeaderData_GetNumBgEvents(fs), 1u);
  EXPECT_EQ(MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 1), nullptr);
  EXPECT_EQ(PlayerAvatar_GetConstMapObject(avatar), MapObjectMan_GetPlayerMapObject(fs->mapObjMan));
  EXPECT_EQ(Sound_GetNextBGM(), FieldBGM_GetEffective(fs, fkit::kMapEast));
  EXPECT_EQ(FieldOverworldState_GetWeather(state), 0);
  EXPECT_NE(director->transitionTask, nullptr);
  EXPECT_EQ(director->next, 0u);
  const OverworldMapHistoryEntry &last = history->entries[(history->index + MAP_HISTORY_ENTRIES - 1) % MAP_HISTORY_ENTRIES];
  EXPECT_EQ(last.x, fkit::kMapACellX + 1);
  EXPECT_EQ(last.z, fkit::kMapACellZ);
  EXPECT_EQ(last.faceDirection, 3);
  const u32 objects = fs->mapObjMan->objectCount;

  FieldMap_ChangeZoneUmbralWorld(fs, fkit::kMapA);
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapA);
  EXPECT_EQ(MapHeaderData_GetNumObjectEvents(fs), 2u);
  ASSERT_NE(MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 1), nullptr);
  ASSERT_NE(MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 2), nullptr);
  EXPECT_EQ(MapObject_GetX(MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 2)), x0 + 12);
  EXPECT_EQ(fs->mapObjMan->objectCount, objects + 2);
  FieldMap_ChangeZoneUmbralWorld(fs, fkit::kMapA);
  EXPECT_EQ(fs->mapObjMan->objectCount, objects + 2) << "none made twice";
  EXPECT_EQ(FieldOverworldState_GetWeather(state), 0) << "the floors keep the weather";
  ASSERT_EQ(Passes(2), "");
}

// Back west over the border from the east map, as the player walked in:
// the zone changes back to map A as the step begins, with map A's two
// people from its events, its music and a history entry for its cell
// facing west (the slope's top lies less than a step above the east map).
TEST_F(GameStart, WalkingBackWestFromTheEastMapChangesZoneBackToMapA) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  PlayerAvatar *avatar = ContinueOnMapAAt((s16)(x0 + 31), (s16)(z0 + 8), 3);
  ASSERT_NE(avatar, nullptr);
  FieldSystem *fs = sFieldSystem;
  auto Walk = [&](u32 key, s32 to) {
    Press(key);
    for (u32 f = 0; f < 16 && PlayerAvatar_GetXPos(avatar) != to; f++) ASSERT_EQ(Passes(1), "");
    Press(0);
    ASSERT_EQ(PlayerAvatar_GetXPos(avatar), to);
    ASSERT_EQ(Passes(1), "");
  };
  ASSERT_NO_FATAL_FAILURE(Walk(0x10, x0 + 32));
  ASSERT_EQ(fs->location->mapId, (s32)fkit::kMapEast);
  ASSERT_EQ(MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 1), nullptr);
  ASSERT_EQ(Passes(16), "");
  ASSERT_NO_FATAL_FAILURE(Walk(0x20, x0 + 31));
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapA);
  EXPECT_EQ(MapHeaderData_GetNumObjectEvents(fs), 2u);
  EXPECT_NE(MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 1), nullptr);
  EXPECT_NE(MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 2), nullptr);
  EXPECT_EQ(Sound_GetNextBGM(), FieldBGM_GetEffective(fs, fkit::kMapA));
  const OverworldMapHistory *history = FieldOverworldState_GetMapHistory(SaveData_GetFieldOverworldState(fs->saveData));
  const OverworldMapHistoryEntry &last = history->entries[(history->index + MAP_HISTORY_ENTRIES - 1) % MAP_HISTORY_ENTRIES];
  EXPECT_EQ(last.x, fkit::kMapACellX);
  EXPECT_EQ(last.z, fkit::kMapACellZ);
  EXPECT_EQ(last.faceDirection, 2);
  ASSERT_EQ(Passes(16), "");
}

// The east map's name slides down on layer 3 as the walk crosses: 4 pixels
// a frame from 38, held 60 frames, 4 a frame back up, cleared at 38; its
// window holds frame type 0 (label window 1) over its palette, loaded from
// tile 729. A second name while one holds sends it up at once and follows
// in its own frame; A hides the sign at once.
TEST_F(GameStart, CrossingIntoTheEastMapSlidesItsNameDownAndUp) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  PlayerAvatar *avatar = ContinueOnMapAAt((s16)(x0 + 31), (s16)(z0 + 8), 3);
  ASSERT_NE(avatar, nullptr);
  FieldSystem *fs = sFieldSystem;
  void *popUp = ((FieldMapWork *)fs->fieldMapWork)->mapNamePopUp;
  ASSERT_NE(popUp, nullptr);
  const u8 *chars = (const u8 *)Bg_GetCharPtr(3);
  ASSERT_NE(chars, nullptr);
  auto frameLoaded = [&](u32 type) {
    const Bytes tiles = romfix::PatternTiles(85, fkit::kMapNameFrameSeed + type);
    const u16 *pltt = (const u16 *)s_HW_BG_PLTT;
    for (u32 i = 0; i < 16; i++)
      if (pltt[MAP_NAME_PALETTE * 16 + i] != fkit::kMapNamePaletteBase + 16 * type + i) return false;
    return std::equal(tiles.begin(), tiles.end(), chars + MAP_NAME_FRAME_FIRST_TILE * 32) &&
           std::equal(tiles.begin(), tiles.begin() + 32, chars + MAP_NAME_WINDOW_TILES * 32);
  };
  auto windowClear = [&] {
    return std::all_of(chars + MAP_NAME_WINDOW_TILES * 32, chars + (MAP_NAME_WINDOW_TILES + 160) * 32,
                       [](u8 b) { return b == 0; });
  };
  Press(0x10);
  for (u32 f = 0; f < 16 && fs->location->mapId != (s32)fkit::kMapEast; f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(fs->location->mapId, (s32)fkit::kMapEast);
  EXPECT_TRUE(frameLoaded(0));
  std::vector<s32> ys = {Bg_GetYOffset(fs->bgConfig, 3)};
  for (u32 f = 0; f < 90; f++) {
    ASSERT_EQ(Passes(1), "");
    ys.push_back(Bg_GetYOffset(fs->bgConfig, 3));
  }
  std::vector<s32> want;
  for (s32 y = ys[0]; y > 0; y -= 4) want.push_back(y);
  want.push_back(0);
  want.insert(want.end(), MAP_NAME_POPUP_HOLD, 0);
  for (s32 y = 4; y < 38; y += 4) want.push_back(y);
  want.resize(ys.size(), 0);  // at 38 the sign is hidden and the scroll put back
  EXPECT_TRUE(ys[0] == 38 || ys[0] == 34) << ys[0];
  EXPECT_EQ(ys, want);
  EXPECT_TRUE(windowClear());

  MapNamePopUp_Show(popUp, 13, 0);
  for (u32 f = 0; f < 12; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(Bg_GetYOffset(fs->bgConfig, 3), 0) << "holding";
  MapNamePopUp_Show(popUp, 12, 1);
  MapNamePopUp_Show(popUp, 12, 2);  // the last of two asks is kept
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(Bg_GetYOffset(fs->bgConfig, 3), 4) << "sent up at once";
  EXPECT_TRUE(frameLoaded(0));
  for (u32 f = 0; f < 9; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(Bg_GetYOffset(fs->bgConfig, 3), 38);
  EXPECT_TRUE(frameLoaded(2)) << "the queued name's frame once the sign is up";
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(Bg_GetYOffset(fs->bgConfig, 3), 34) << "and it comes down";
  Tap(0x1);  // A
  EXPECT_EQ(Bg_GetYOffset(fs->bgConfig, 3), 0);
  EXPECT_TRUE(windowClear());
  ASSERT_EQ(Passes(3), "");
  EXPECT_EQ(Bg_GetYOffset(fs->bgConfig, 3), 0) << "no task left moving it";
}

// The field's row takes the watch screen: a save without the watch, or
// with it and the flag that hides it, shows the screen without a watch as
// the map starts; with the watch it shows none. The map's end exits the
// screen it showed before heap 4 goes.
TEST_F(GameStart, TheBottomScreenShowsTheWatchOnlyWhenTheSaveHasItUnhidden) {
  const s16 x = fkit::kMapACellX * 32 + 20, z = fkit::kMapACellZ * 32 + 8;
  struct Case {
    const char *name;
    bool watch, hidden;
    u32 placeholders;
  } cases[] = {{"no watch", false, false, 1}, {"hidden", true, true, 1}, {"the watch", true, false, 0}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    if (&c != cases) TearDown(), SetUp();  // the machine as it started
    std::vector<SavedBytes> more;
    if (c.watch) more.push_back({5, 0, Bytes{VOSKTCH_FLAG_ENABLED}});
    std::vector<uint16_t> flags;
    if (c.hidden) flags.push_back(2428);
    SaveOnMapA({(s32)fkit::kMapA, -1, x, z, 3}, {}, 1, flags, 0, 0, nullptr, 0, 14, more);
    Restart(1);
    VantorStartUp();
    for (u32 passes = 0; !(sFieldSystem && sFieldSystem->runningFieldMap); passes++) {
      ASSERT_LT(passes, 40u);
      ASSERT_EQ(Passes(1), "");
    }
    EXPECT_EQ(sFieldSystem->bottomScreen, (u32)BOTTOM_SCREEN_VOSKTCH);
    EXPECT_EQ(Vosktch_IsEnabled(SaveData_GetVosktch(sFieldSystem->saveData)), c.watch);
    // The unavailable screen: overlay 24 over a heap 8 of its own.
    EXPECT_EQ(PortOvl_IsLoaded(VOSKTCH_UNAVAILABLE_OVERLAY), c.placeholders == 1);
    EXPECT_EQ(FieldSystem_GetVosktchSystem() != nullptr, c.placeholders == 0);
    EXPECT_NE(HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP), 0u) << "the screen's or the watch's";
    FieldSystem_FlagNotRunningFieldMap(sFieldSystem);
    for (u32 passes = 0; sFieldSystem->fieldMapWork; passes++) {
      ASSERT_LT(passes, 10u);
      ASSERT_EQ(Passes(1), "");
    }
    EXPECT_FALSE(PortOvl_IsLoaded(VOSKTCH_UNAVAILABLE_OVERLAY));
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP), 0u) << "its heap gone with the screen";
  }
}

// The field effect manager is made in the map's second stage with the
// outdoor kind list's renderers, an object list of 80 and a store of 32
// sets; its objects run and draw with the map's passes.
// The continue onto map A, run until the field map runs.
class GameStartOnMapA : public GameStart {
 protected:
  void StartOnMapA(uint16_t weather = 14, u8 cameraType = 0) {
    const s16 x = fkit::kMapACellX * 32 + 20, z = fkit::kMapACellZ * 32 + 8;
    SaveOnMapA({(s32)fkit::kMapA, -1, x, z, 3}, {}, 1, {}, 0, 0, nullptr, 0, weather,
               {{6, kSavedCameraTypeOffset, {cameraType}}});
    Restart(1);
    VantorStartUp();
    for (u32 passes = 0; !(sFieldSystem && sFieldSystem->runningFieldMap); passes++) {
      ASSERT_LT(passes, 40u);
      ASSERT_EQ(Passes(1), "");
    }
  }
};

// The saved weather (the fog layer, background set 6) runs from the field
// map's start: its palette in BG slot 6, its layer before the 3D scene.
TEST_F(GameStartOnMapA, TheSavedWeatherRunsFromTheFieldMapsStart) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  auto *director = (WeatherDirector *)((FieldMapWork *)sFieldSystem->fieldMapWork)->weatherDirector;
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(ov5_021D5FE0(director), 14u);
  EXPECT_EQ(ov5_021D64D0(director->context, 14), WEATHER_KIND_RUNNING);
  const u16 *pltt = (const u16 *)s_HW_BG_PLTT;
  const u32 member = fkit::KitWeatherBgMember(fkit::kWeatherFogBgSet, 0);
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(pltt[6 * 16 + i], fkit::kWeatherColourBase + member + i) << i;
  EXPECT_EQ(Bg_GetPriority(sFieldSystem->bgConfig, 2), 1);
  EXPECT_EQ(Bg_GetPriority(sFieldSystem->bgConfig, 0), 2);
  // At full strength: the light fog layer's blend and its fog.
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(GXi_Reg16(GX_REG_BLDALPHA), 9 | 7 << 8);
  EXPECT_EQ(FogManager_GetOffset((const FogManager *)sFieldSystem->fogMan), 0x7555);
}

// A saved id past the kind table starts clear, with one line.
TEST_F(GameStartOnMapA, ASavedWeatherPastTheKindTableReadsAsClear) {
  testing::internal::CaptureStderr();
  ASSERT_NO_FATAL_FAILURE(StartOnMapA(40));
  const std::string log = testing::internal::GetCapturedStderr();
  size_t lines = 0;
  for (size_t at = log.find("weather id 40"); at != std::string::npos; at = log.find("weather id 40", at + 1)) lines++;
  EXPECT_EQ(lines, 1u) << log;
  auto *director = (WeatherDirector *)((FieldMapWork *)sFieldSystem->fieldMapWork)->weatherDirector;
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(ov5_021D5FE0(director), 0u);
}

// A saved game in the rain: the streaks fall by their speeds and wrap,
// pass by pass, and each one's OAM entry follows its sprite (the kit's
// particle cell is 8 x 8 around the position).
TEST_F(GameStartOnMapA, TheRainOfTheSavedGameFallsAndWrapsPassByPass) {
  RTC_SetHostClock(2027, 1, 10, 9, 0, 0);  // the generator's seed: the same streaks every run
  ASSERT_NO_FATAL_FAILURE(StartOnMapA(2));
  auto *director = (WeatherDirector *)((FieldMapWork *)sFieldSystem->fieldMapWork)->weatherDirector;
  ASSERT_EQ(ov5_021D5FE0(director), 2u);
  const WeatherInstance *rain = director->context->kinds[2].instance;
  ASSERT_NE(rain, nullptr);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(rain->runState, WEATHER_RUN_RUNNING);
  EXPECT_EQ(FogManager_GetOffset((const FogManager *)sFieldSystem->fogMan), 0x726F) << "the rain's fog";
  struct Streak {
    s32 age, life, fallSpeed, mode, driftSpeed;
  };
  u32 checked = 0;
  for (int pass = 0; pass < 2; pass++) {
    std::vector<std::pair<const WeatherParticle *, VEC_Vec>> falling;
    for (const WeatherParticle *p = rain->particles.next; p != &rain->particles; p = p->next) {
      const auto *d = (const Streak *)p->dataPtr;
      const VEC_Vec at = *Sprite_GetPosition(p->sprite);
      if (d->mode == 0) falling.push_back({p, WeatherWrap({at.x + d->driftSpeed * 2 * 4096, at.y + d->fallSpeed * 2 * 4096, 0})});
    }
    ASSERT_FALSE(falling.empty());
    ASSERT_EQ(Passes(1), "");
    std::set<std::pair<u32, u32>> oam;
    for (u32 i = 0; i < 128; i++) {
      const u16 a0 = SIM_Read<u16>(s_HW_OAM, i * 8), a1 = SIM_Read<u16>(s_HW_OAM, i * 8 + 2);
      oam.insert({a1 & 0x1FFu, a0 & 0xFFu});
    }
    for (const auto &[p, want] : falling) {
      if (!p->owner) continue;
      const VEC_Vec *at = Sprite_GetPosition(p->sprite);
      EXPECT_EQ(at->x, want.x) << pass;
      EXPECT_EQ(at->y, want.y) << pass;
      const s32 x = (at->x >> 12) - 4, y = (at->y >> 12) - 4;
      if (y >= -4 && y < 192 && x > -8 && x < 256) {
        EXPECT_TRUE(oam.count({(u32)x & 0x1FF, (u32)y & 0xFF})) << pass << ": " << x << "," << y;
        checked++;
      }
    }
  }
  EXPECT_GT(checked, 0u);
}

// A saved fog weather is on at full density from the start.
TEST_F(GameStartOnMapA, TheSavedFogIsOnAtFullDensity) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA(18));
  ASSERT_EQ(Passes(1), "");
  const auto *fog = (const FogManager *)sFieldSystem->fogMan;
  EXPECT_TRUE(FogManager_IsEnabled(fog));
  EXPECT_EQ(FogManager_GetOffset(fog), 0x716F);
  EXPECT_EQ(FogManager_GetColor(fog), 0x6B5A);
  for (u32 i = 0; i < 32; i++) EXPECT_EQ(fog->densities[i], i * 4) << i;
}

// A field task gives the player the watch as the script command will: the
// placeholder fades out and is exited, the save's watch is enabled and the
// sub screen fades back in before the task returns to its caller.
namespace {
BOOL GiveTheWatchTask(FieldTask *task) {
  u32 *state = (u32 *)FieldTask_GetEnv(task);
  if ((*state)++ == 0) {
    FieldSystem_EnableVosktch(task);
    return FALSE;
  }
  return TRUE;
}
} // namespace

TEST_F(GameStartOnMapA, AFieldTaskGivesThePlayerTheWatchOverTheSubScreensFades) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  Vosktch *watch = SaveData_GetVosktch(fs->saveData);
  ASSERT_FALSE(Vosktch_IsEnabled(watch));
  ASSERT_TRUE(PortOvl_IsLoaded(VOSKTCH_UNAVAILABLE_OVERLAY));
  for (u32 f = 0; f < 40 && fs->task; f++) ASSERT_EQ(Passes(1), "");  // the start's fade-in
  static u32 state;
  state = 0;
  ASSERT_NE(FieldSystem_CreateTask(fs, GiveTheWatchTask, &state), nullptr);
  const u32 free11 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  bool exitedBeforeEnabled = false;
  u32 passes = 0;
  for (; passes < 40 && fs->task; passes++) {
    ASSERT_EQ(Passes(1), "");
    if (HeapExp_FndGetTotalFreeSize(VOSKTCH_APP_HEAP) == 0 && !Vosktch_IsEnabled(watch)) exitedBeforeEnabled = true;
  }
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_GE(passes, 8u) << "two fade-out and four fade-in steps at least";
  EXPECT_TRUE(Vosktch_IsEnabled(watch));
  EXPECT_FALSE(PortOvl_IsLoaded(VOSKTCH_UNAVAILABLE_OVERLAY));
  EXPECT_NE(FieldSystem_GetVosktchSystem(), nullptr) << "the watch in its place";
  EXPECT_TRUE(exitedBeforeEnabled);
  EXPECT_EQ(state, 2u);
  EXPECT_TRUE(BrightnessController_IsTransitionComplete(BRIGHTNESS_SUB_SCREEN));
  EXPECT_GE(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free11) << "its state freed";
}

// The field map runs the sign's command each pass as a field script sets
// it: drawn 48 pixels below the edge in its window for the kind, scrolled
// in and, from an odd scroll of 8, out again 16 pixels a pass, done on the
// fourth; a second draw adds no second window; the field input's remove
// takes the window and clears rows 18-23, and a remove with no window only
// ends the command.
TEST_F(GameStartOnMapA, TheSignsWindowScrollsInAndOutAsItsCommandsRun) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  auto *sign = (Signpost *)fs->signpost;
  ASSERT_NE(sign, nullptr);
  auto run = [&](u8 command, u32 passes) {
    Signpost_SetCommand(sign, command);
    std::vector<s32> ys;
    for (u32 i = 0; i < passes; i++) {
      EXPECT_EQ(Passes(1), "");
      ys.push_back(Signpost_IsDone(sign) ? 1000 : Bg_GetYOffset(fs->bgConfig, 3));
    }
    return ys;
  };
  Signpost_SetTypeAndVARCMemberIdx(sign, 2, 0);
  EXPECT_EQ(run(SIGNPOST_CMD_DRAW, 1), std::vector<s32>({1000}));
  EXPECT_EQ(Bg_GetYOffset(fs->bgConfig, 3), -48);
  const Window *w = Signpost_GetWindow(sign);
  EXPECT_EQ(w->bgLayer, 3);
  EXPECT_EQ(w->xPos, 2);
  EXPECT_EQ(w->yPos, 19);
  EXPECT_EQ(w->width, 27);
  EXPECT_EQ(w->baseTile, 567);
  const void *pixels = w->pixels;
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(run(SIGNPOST_CMD_SCROLL_IN, 4), std::vector<s32>({-32, -16, 0, 1000}));
  EXPECT_EQ(run(SIGNPOST_CMD_SCROLL_IN, 1), std::vector<s32>({1000})) << "already in";
  Bg_SetOffset(fs->bgConfig, 3, BG_OP_SET_Y, 8);
  EXPECT_EQ(run(SIGNPOST_CMD_SCROLL_OUT, 4), std::vector<s32>({-16, -32, -48, 1000}));
  EXPECT_EQ(Bg_GetYOffset(fs->bgConfig, 3), 0);
  EXPECT_EQ(run(SIGNPOST_CMD_DRAW, 1), std::vector<s32>({1000}));
  EXPECT_EQ(w->pixels, pixels) << "one window";
  const u16 *map = (const u16 *)Bg_GetTilemapBuffer(fs->bgConfig, 3);
  ASSERT_NE(map, nullptr);
  EXPECT_TRUE(std::any_of(map + 18 * 32, map + 24 * 32, [](u16 e) { return e != 0; }));
  Signpost_DoCommand(fs, SIGNPOST_CMD_REMOVE);
  EXPECT_TRUE(Signpost_IsDone(sign));
  EXPECT_EQ(sign->command, 0);
  EXPECT_TRUE(std::all_of(map + 18 * 32, map + 24 * 32, [](u16 e) { return e == 0; }));
  EXPECT_EQ(Bg_GetYOffset(fs->bgConfig, 3), 0);
  EXPECT_EQ(w->pixels, nullptr);
  Bg_SetOffset(fs->bgConfig, 3, BG_OP_SET_Y, 8);
  Signpost_DoCommand(fs, SIGNPOST_CMD_REMOVE);
  EXPECT_EQ(sign->command, 0);
  EXPECT_EQ(Bg_GetYOffset(fs->bgConfig, 3), 8) << "no window: nothing changes";
}

// A sign drawn on layer 3, for each kind: its frame's first 18 tiles from
// 675 and a picture's 24 after the frame's 30 as the kit's sign archive
// holds them; the frame's tiles 18-29 are the scroll cursor's three
// frames, made over the sign's own right edge (tile 10) and the kit's
// cursor image, as for a message box.
TEST_F(GameStartOnMapA, ASignsFrameHoldsItsTilesAndTheScrollCursorsOverItsEdge) {
  UseKitFile("a/0/3/6");  // the signs' graphics
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  auto *sign = (Signpost *)fs->signpost;
  ASSERT_NE(sign, nullptr);
  const romfix::Bytes frame = romfix::PatternTiles(30, 7), picture = romfix::PatternTiles(24, 13 + 3),
                      cursor = romfix::PatternTiles(12, 5);
  auto pixel = [](const u8 *tiles, u32 stride, u32 x, u32 y) {
    const u8 b = tiles[(y / 8) * stride * 32 + (x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
    return (x & 1) ? b >> 4 : b & 0xF;
  };
  for (u8 kind : {0, 2}) {
    SCOPED_TRACE(kind);
    Signpost_SetTypeAndVARCMemberIdx(sign, kind, 3);
    Signpost_SetCommand(sign, SIGNPOST_CMD_DRAW);
    ASSERT_EQ(Passes(2), "");
    const u8 *chars = (const u8 *)Bg_GetCharPtr(3) + 32 * FIELD_SIGNPOST_TILES;
    EXPECT_TRUE(std::equal(frame.begin(), frame.begin() + 18 * 32, chars));
    if (kind == 0) {
      EXPECT_TRUE(std::equal(picture.begin(), picture.end(), chars + 30 * 32));
    }
    bool overEdge = true;
    for (u32 f = 0; f < 3; f++)
      for (u32 y = 0; y < 8; y++)
        for (u32 x = 0; x < 8; x++) {
          const u32 src = x >= 1 ? (u32)pixel(cursor.data(), 2, x + 3, 16 * f + y) : 0;
          const u32 edge = pixel(chars + 32 * 10, 1, x, y);
          overEdge &= (u32)pixel(chars + 32 * (18 + 4 * f), 1, x, y) == (src ? src : edge);
        }
    EXPECT_TRUE(overEdge);
    Signpost_DoCommand(fs, SIGNPOST_CMD_REMOVE);
    ASSERT_EQ(Passes(1), "");
  }
}

// The field camera at the map's start: the saved type's distance, angles,
// field of view, projection and clipping around the player, following him
// with a history that delays only the height, and the one the draw pass
// looks through. A saved type past the table reads as type 0, with one line.
class FieldCameraTypes : public GameStartOnMapA, public testing::WithParamInterface<u8> {};

TEST_P(FieldCameraTypes, TheFieldCameraTakesTheSavedTypeAndFollowsThePlayer) {
  const u8 saved = GetParam();
  const u8 type = saved < fkit::kCameraTypes ? saved : 0;
  testing::internal::CaptureStderr();
  ASSERT_NO_FATAL_FAILURE(StartOnMapA(0, saved));
  const std::string log = testing::internal::GetCapturedStderr();
  const std::string line = "camera type " + std::to_string(saved) + " is past the table";
  EXPECT_EQ(log.find(line), log.rfind(line)) << log;
  EXPECT_EQ(log.find(line) != std::string::npos, saved != type) << log;
  const auto *camera = (const Camera *)sFieldSystem->camera;
  ASSERT_NE(camera, nullptr);
  const fkit::KitCamera want = fkit::KitCameraType(type);
  EXPECT_EQ(camera->distance, want.distance);
  EXPECT_EQ(camera->angle.x, want.x);
  EXPECT_EQ(camera->angle.y, want.y);
  EXPECT_EQ(camera->angle.z, want.z);
  EXPECT_EQ(camera->fovY, want.fieldOfView);
  EXPECT_EQ(camera->projection, want.projection);
  EXPECT_EQ(camera->nearClip, want.nearClip);
  EXPECT_EQ(camera->farClip, want.farClip);
  const VEC_Vec *player = PlayerAvatar_GetPos(sFieldSystem->playerAvatar);
  EXPECT_EQ(camera->trackTarget, player);
  EXPECT_EQ(Camera_GetTarget(camera).x, player->x);
  EXPECT_EQ(Camera_GetTarget(camera).z, player->z);
  ASSERT_NE(camera->history, nullptr);
  EXPECT_EQ(camera->history->count, 7);
  EXPECT_EQ(camera->history->delay, 6u);
  EXPECT_EQ(camera->history->delayX + camera->history->delayY * 2 + camera->history->delayZ * 4, 2u);
  // The draw pass looks at the camera's target through its projection.
  ASSERT_EQ(Passes(1), "");
  const VEC_Vec *looked = QVS_G3dGlbGetCameraTarget();
  EXPECT_EQ(looked->x, Camera_GetTarget(camera).x);
  EXPECT_EQ(looked->z, Camera_GetTarget(camera).z);
  EXPECT_EQ(QVS_G3dGlbGetProjectionMtx()->m[3][3], want.projection ? 4096 : 0);
}

INSTANTIATE_TEST_SUITE_P(SavedTypes, FieldCameraTypes,
                         testing::Values((u8)0, (u8)5, (u8)fkit::kOrthographicCamera, (u8)17, (u8)255));

// A saved game in the villa with its first furniture item bought: both of
// the item's entries are placed as run-time props at their positions, each
// slot holding the first prop of the model.
void GameStart::ContinueWithMapFeature(u32 feature, const std::vector<u8> &state) {
  const s16 x = fkit::kMapACellX * 32 + 20, z = fkit::kMapACellZ * 32 + 8;
  PersistedMapFeatures saved = {};
  saved.id = feature;
  if (!state.empty()) std::memcpy(saved.state, state.data(), std::min(state.size(), sizeof saved.state));
  SaveOnMapA({(s32)fkit::kMapA, -1, x, z, 3}, {}, 1, {2455}, 0, 0, nullptr, 0, 14,
             {Saved(kMiscBlock, offsetof(MiscSaveBlock, mapFeatures), &saved, 1)});
  Restart(1);
  VantorStartUp();
  for (u32 passes = 0; !(sFieldSystem && sFieldSystem->runningFieldMap); passes++) {
    ASSERT_LT(passes, 40u);
    ASSERT_EQ(Passes(1), "");
  }
}

// The platform lift, map A's mill in the kit: the map's load puts it at
// the saved level with the player's plate; triggered from a field task it
// flips the level at once and rides 1.0 a frame (2.0 a fast one going
// up), the player on it, then the plate holds its new height; it rides
// down at 1.0 whatever its kind; a one-way lift that is up stays; a saved
// configuration past the table is no lift.
TEST_F(GameStart, ThePlatformLiftRidesToItsOtherLevelWithThePlayerOnIt) {
  const struct {
    const char *what;
    u8 configuration, level, fast;
    s32 step;  // a frame's climb; 0: no ride
  } cases[] = {
      {"up", 0, 0, 0, 4096},         {"fast up", 0, 0, 1, 8192},       {"fast down", 0, 1, 1, -4096},
      {"one-way and up", 1, 1, 0, 0}, {"past the table", 9, 0, 0, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(ContinueWithMapFeature(7, {c.level, 0, c.configuration, 0, 1, 0, 0, 0, c.fast, 0, 0, 0}));
    FieldSystem *fs = sFieldSystem;
    for (u32 f = 0; f < 60 && fs->task; f++) ASSERT_EQ(Passes(1), "");
    const bool known = c.configuration < fkit::kLiftConfigurations;
    const fkit::KitLift lift = fkit::KitLiftConfiguration(known ? c.configuration : 0);
    MapProp *mill = nullptr;
    const u32 models[1] = {fkit::kMillModel};
    ASSERT_TRUE(FieldSystem_FindLoadedMapPropByModelIDs(fs, models, 1, &mill, nullptr));
    const s32 loaded = MapProp_GetPosition(mill)->y;
    const s32 start = c.level ? lift.high : lift.low, target = c.level ? lift.low : lift.high;
    const s32 px = PlayerAvatar_GetXPos(fs->playerAvatar), pz = PlayerAvatar_GetZPos(fs->playerAvatar);
    u8 plate = 0xFF;
    if (known) {
      EXPECT_EQ(loaded, start) << "the saved level on the map's load";
      ASSERT_TRUE(DynamicTerrainHeightManager_GetPlateIndexOfTile(px, pz, fs->dynamicTerrainHeightMan, &plate));
      EXPECT_EQ(plate, 0);
      EXPECT_EQ(DynamicTerrainHeightManager_GetHeight(0, fs->dynamicTerrainHeightMan), start);
    }
    auto *features = (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(fs->saveData);
    static bool triggered;
    triggered = false;
    ASSERT_NE(FieldSystem_CreateTask(fs, [](FieldTask *t) -> BOOL {
      if (triggered) return TRUE;
      triggered = true;
      PlatformLift_Trigger(FieldTask_GetFieldSystem(t));
      return FALSE;
    }, nullptr), nullptr);
    ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(features->state[0], c.step ? 1 - c.level : c.level) << "the level flips before the ride";
    // The ride as the lift's height frame by frame: its first frame starts
    // the sound, then a step a frame to the target, held there.
    std::vector<s32> ride, expected;
    if (c.step) {
      expected.push_back(start);
      for (s32 y = start; y != target;) {
        y = c.step > 0 ? std::min(y + c.step, target) : std::max(y + c.step, target);
        expected.push_back(y);
      }
      expected.push_back(target);
    }
    for (u32 f = 0; f < 40 && fs->task; f++) {
      ASSERT_EQ(Passes(1), "");
      if (ride.size() < expected.size()) ride.push_back(MapProp_GetPosition(mill)->y);
    }
    EXPECT_EQ(fs->task, nullptr);
    EXPECT_EQ(ride, expected);
    if (c.step) {
      EXPECT_EQ(PlayerAvatar_GetPos(fs->playerAvatar)->y, target) << "the player stands on the lift";
      EXPECT_EQ(DynamicTerrainHeightManager_GetHeight(0, fs->dynamicTerrainHeightMan), target);
    } else {
      EXPECT_EQ(MapProp_GetPosition(mill)->y, loaded);
    }
  }
}

// The lift triggered by its script command: the script waits while it
// rides and goes on with the lift at its other level.
TEST_F(GameStart, TheScriptGoesOnOnceThePlatformLiftHasArrived) {
  ASSERT_TRUE(ftest::WriteCommonScripts(
      {fkit::FieldScript().Cmd("TriggerPlatformLift").Cmd("SetVarFromValue", {0x4001, 1}).Cmd("End")}));
  ASSERT_NO_FATAL_FAILURE(ContinueWithMapFeature(7, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
  FieldSystem *fs = sFieldSystem;
  for (u32 f = 0; f < 60 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  MapProp *mill = nullptr;
  const u32 models[1] = {fkit::kMillModel};
  ASSERT_TRUE(FieldSystem_FindLoadedMapPropByModelIDs(fs, models, 1, &mill, nullptr));
  const fkit::KitLift lift = fkit::KitLiftConfiguration(0);
  u16 *done = VarsFlags_GetVarAddress(SaveData_GetVarsFlags(fs->saveData), 0x4001);
  ScriptManager_Set(fs, 2000, nullptr);
  u32 riding = 0;
  for (u32 f = 0; f < 60 && fs->task; f++) {
    ASSERT_EQ(Passes(1), "");
    if (MapProp_GetPosition(mill)->y != lift.high) {
      riding++;
      EXPECT_EQ(*done, 0) << f;
    }
  }
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(MapProp_GetPosition(mill)->y, lift.high);
  EXPECT_GT(riding, 1u);
  EXPECT_EQ(*done, 1);
}

TEST_F(GameStart, TheVillasBoughtFurnitureIsPlacedAtTheFieldMapsStart) {
  ASSERT_NO_FATAL_FAILURE(ContinueWithMapFeature(10));  // the villa
  const auto *record = (const VillaFurnitureRecord *)((FieldMapWork *)sFieldSystem->fieldMapWork)->villaFurniture;
  ASSERT_NE(record, nullptr);
  auto *props = (MapPropManager *)sFieldSystem->mapPropMan;
  const auto entries = fkit::KitVillaFurnitures();
  for (u32 i = 0; i < 2; i++) {
    SCOPED_TRACE(i);
    const VillaFurnitureSlot &slot = record->slots[i];
    EXPECT_EQ(slot.inUse, 1);
    EXPECT_EQ(slot.modelID, (s32)fkit::KitVillaModel(0));
    MapProp *placed = MapPropManager_GetLoadedProp(props, slot.propIndex);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(MapProp_GetModelID(placed), fkit::KitVillaModel(0));
    EXPECT_EQ(MapProp_GetPosition(placed)->x, entries[i].x);
    EXPECT_EQ(MapProp_GetPosition(placed)->z, entries[i].z);
    EXPECT_EQ(slot.prop, MapPropManager_FindLoadedPropByModelID(props, fkit::KitVillaModel(0)));
  }
  EXPECT_EQ(record->slots[2].inUse, 0);  // items 1 and 2 not bought
  ASSERT_EQ(Passes(1), "");
}

// The field's load mode asks for the extension overlays: overlay 6 and
// the one of the saved map feature (7 for none, 9 for the special world,
// 8 for any other) are loaded while the field map runs.
std::vector<u32> LoadedExtensionOverlays() {
  std::vector<u32> ids;
  for (u32 id = 6; id <= 9; id++)
    if (PortOvl_IsLoaded(id)) ids.push_back(id);
  return ids;
}

class ExtensionOverlays : public GameStart, public testing::WithParamInterface<std::pair<u32, u32>> {};

TEST_P(ExtensionOverlays, TheFieldMapLoadsTheExtensionOverlayAndTheOneOfItsMapFeature) {
  ASSERT_NO_FATAL_FAILURE(ContinueWithMapFeature(GetParam().first));
  EXPECT_EQ(LoadedExtensionOverlays(), (std::vector<u32>{6, GetParam().second}));
  ASSERT_EQ(Passes(1), "");
}

INSTANTIATE_TEST_SUITE_P(Features, ExtensionOverlays,
                         testing::Values(std::pair<u32, u32>{0, 7}, std::pair<u32, u32>{MAP_FEATURES_DISTORTION_WORLD, 9},
                                         std::pair<u32, u32>{10, 8}),
                         [](const testing::TestParamInfo<std::pair<u32, u32>> &i) {
                           return "Feature" + std::to_string(i.param.first);
                         });

// A warp through map A's door ends the field map with all four unloaded
// and starts it again in building B with the same two.
TEST_F(GameStart, AWarpUnloadsTheExtensionOverlaysBetweenTheMaps) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 2), 0), nullptr);
  EXPECT_EQ(LoadedExtensionOverlays(), (std::vector<u32>{6, 7}));
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  Press(0x40);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  bool ended = false;
  u32 passes = 0;
  for (; passes < 300 && (fs->task || !fs->runningFieldMap); passes++) {
    ASSERT_EQ(Passes(1), "");
    if (!FieldSystem_HasParentProcess(fs) && !ended) {
      ended = true;
      EXPECT_EQ(LoadedExtensionOverlays(), std::vector<u32>{}) << "between the maps";
    }
  }
  ASSERT_LT(passes, 300u);
  EXPECT_TRUE(ended);
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapB);
  EXPECT_EQ(LoadedExtensionOverlays(), (std::vector<u32>{6, 7}));
}

TEST_F(GameStart, AGameSavedInTheSpecialWorldStartsItsFloorFixedAndWithoutMapProps) {
  ASSERT_NO_FATAL_FAILURE(ContinueWithMapFeature(MAP_FEATURES_DISTORTION_WORLD));
  const LandDataManager *land = sFieldSystem->landDataMan;
  ASSERT_NE(land, nullptr);
  EXPECT_EQ(land->inSpecialWorld, 1);
  EXPECT_EQ(land->skipMapProps, 1);
  // The block is the floor's first maps, not the ones around the player.
  EXPECT_EQ(LandDataManager_GetLoadedMapMatrixIndex(land, 0), 0u);
  for (u32 slot = 0; slot < 4; slot++) {
    auto *props = (MapPropManager *)sFieldSystem->mapPropMan;  // overwritten
    LandDataManager_GetLoadedMapPropManager(slot, land, &props);
    EXPECT_EQ(props, nullptr) << slot;
  }
  ASSERT_EQ(Passes(1), "");
}

TEST_F(GameStartOnMapA, TheFieldMapMakesItsEffectManagerWithTheOutdoorKinds) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  auto *effects = (FieldEffectManager *)sFieldSystem->fieldEffMan;
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(effects->fieldSystem, sFieldSystem);
  for (u32 kind = 0; kind < FIELD_EFFECT_RENDERER_KINDS; kind++) {
    const std::vector<u32> kinds = fkit::KitDefaultEffectKinds();
    EXPECT_EQ(FieldEffectManager_HasRenderer(effects, kind), std::count(kinds.begin(), kinds.end(), kind) == 1) << kind;
  }
  ASSERT_NE(effects->animManagers, nullptr);
  EXPECT_EQ(effects->animManagers->capacity, (s32)FIELD_EFFECT_ANIM_MANAGERS);
  ASSERT_NE(effects->billboards, nullptr);
  EXPECT_EQ(effects->billboards->setCount, FIELD_EFFECT_BILLBOARD_SETS);
  // The ground kinds' sets (grass 0 and 5-7, ripple 3, the object marker
  // 4, dust 8, very tall and muddy grass 9 and 10, the reveal burst 11)
  // stand in the store's first slots, in list order.
  std::vector<u32> sets;
  for (u16 i = 0; i < effects->billboards->setCount; i++)
    if (effects->billboards->slots[i].id != FIELD_EFFECT_BILLBOARD_SET_FREE) sets.push_back(effects->billboards->slots[i].id);
  EXPECT_EQ(sets, (std::vector<u32>{0, 5, 6, 7, 3, 4, 8, 9, 10, 11}));
  auto *splash = (FieldEffectModelAnimContext *)FieldEffectManager_GetRendererContext(effects, 17);
  ASSERT_NE(splash, nullptr);
  EXPECT_NE(splash->model.model, nullptr);
  EXPECT_NE(splash->animation.anim, nullptr);
  // The loop's vertical blanks have uploaded the textures and dropped
  // their image data: the grass's three frames (member 0) stand in VRAM.
  TextureResource *grass = TextureResourceManager_FindTextureResource(effects->billboards->textures, 0);
  ASSERT_NE(grass, nullptr);
  EXPECT_NE(grass->plttKey, 0u);
  EXPECT_EQ(effects->billboards->uploads, nullptr);
  EXPECT_TRUE(grass->discarded);
  const u8 *image = GXi_SimVramBankHome(0) + QVS_GfdGetTexKeyAddr(grass->texKey);
  for (u32 frame = 0; frame < 3; frame++)
    EXPECT_EQ(std::vector<u8>(image + 64 * frame, image + 64 * (frame + 1)), std::vector<u8>(64, (u8)(0xC0 + frame)))
        << frame;
  ASSERT_EQ(Passes(2), "");
}

// The area's animated texture: land0's image in VRAM becomes each frame of
// the kit's animation in turn, one pass after the pair before it ends;
// with the texture flag off it stays.
TEST_F(GameStartOnMapA, TheFieldMapsAnimatedTextureSwapsItsImageInVRAMFrameByFrame) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  G3dTextureBlock *texture = AreaDataManager_GetMapTexture((AreaDataManager *)fs->areaDataMan);
  ASSERT_NE(texture, nullptr);
  const u32 at = GetTextureDataBufferFromResourceName(texture, "land0");
  const auto image = [&] { return GXi_SimVramBankHome(0)[at]; };
  EXPECT_EQ(image(), 0x40);  // the map texture's own
  std::vector<u8> seen;
  for (int i = 0; i < 6; i++) {
    ASSERT_EQ(Passes(1), "");
    seen.push_back(image());
  }
  EXPECT_EQ(seen, (std::vector<u8>{0xA1, 0xA1, 0xA2, 0xA0, 0xA1, 0xA1}));
  ov5_021D1718(fs, FALSE);
  ASSERT_EQ(Passes(4), "");
  EXPECT_EQ(image(), 0xA1);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The field input through the player's keys: up held facing north reads
// the wall sign in front and he stays; walking west past it reads
// nothing; A at a person of trainer type 9 runs script 0.
TEST_F(GameStart, TheInputReadsSignsFacingNorthAndTalksToTrainerTypeNineWithScriptZero) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  const struct {
    const char *what;
    s16 x, z;
    s8 facing;
    u32 keys, frames;
    bool held;
    u32 scripts;
    u16 script;
    s16 endX;
  } cases[] = {{"up at the sign", (s16)(x0 + 4), (s16)(z0 + 3), 0, 0x40, 1, true, 1, 10, (s16)(x0 + 4)},
               {"left past it", (s16)(x0 + 5), (s16)(z0 + 2), 2, 0x20, 8, true, 0, 0, (s16)(x0 + 4)},
               {"A at type 9", (s16)(x0 + 7), (s16)(z0 + 4), 3, 0x1, 1, false, 1, 0, (s16)(x0 + 7)}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    romfix::FSavedMapObject person;
    person.localId = 1, person.graphics = 3, person.script = 20, person.trainerType = 9, person.map = (u16)fkit::kMapA;
    person.x = person.initialX = (int16_t)(x0 + 8), person.z = person.initialZ = (int16_t)(z0 + 4);
    person.facing = person.moving = 2;
    PlayerAvatar *avatar = ContinueOnMapAAt(c.x, c.z, c.facing, {person});
    ASSERT_NE(avatar, nullptr);
    ASSERT_EQ(Passes(2), "");
    const u32 before = gFieldLeastScriptCount;
    Press(c.keys);
    ASSERT_EQ(Passes(1), "");
    if (!c.held) Press(0);
    ASSERT_EQ(Passes(c.frames - 1), "");
    Press(0);
    EXPECT_EQ(gFieldLeastScriptCount, before + c.scripts);
    if (c.scripts) {
      EXPECT_EQ(gFieldLeastScriptId, c.script);
    }
    EXPECT_EQ(PlayerAvatar_GetXPos(avatar), c.endX);
    EXPECT_EQ(PlayerAvatar_GetZPos(avatar), c.z);
  }
}

// Up held below map A's door: the door's warp ends the field map and
// starts it again in building B on its warp 0; the entrance is the door,
// and the way out one tile south of it, facing north.
TEST_F(GameStart, PushingIntoMapAsDoorTakesThePlayerIntoBuildingB) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  PlayerAvatar *avatar = ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 2), 0);
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  Press(0x40);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_NE(fs->task, nullptr);
  EXPECT_EQ(PlayerAvatar_GetZPos(avatar), z0 + 2);
  // The field map's horizontal-blank effects are installed while it runs.
  const auto *work = (const FieldMapWork *)fs->fieldMapWork;
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(gSystem.hBlankCallback, HBlankSystem_HBlankCallback);
  EXPECT_EQ(gSystem.hBlankCallbackData, work->hBlankSystem);
  // Map A's door opens, the player walks in and hides, it closes, and the camera narrows by 9 steps of 12 without following him.
  bool ended = false, hidden = false, released = false;
  std::vector<u32> played;
  const u16 fieldOfView = Camera_GetFOV((const Camera *)fs->camera);
  u16 narrowest = fieldOfView;
  u32 passes = 0;
  for (; passes < 300 && (fs->task || !fs->runningFieldMap); passes++) {
    ASSERT_EQ(Passes(1), "");
    ended = ended || !FieldSystem_HasParentProcess(fs);
    if (fs->location->mapId != (s32)fkit::kMapA || !fs->mapPropOneShotAnimMan || !fs->camera) continue;
    auto *oneShots = (MapPropOneShotAnimationManager *)fs->mapPropOneShotAnimMan;
    if (MapPropOneShotAnimationManager_GetAnimationMapPropModelID(oneShots, 1) == (s32)fkit::kDoorModel) {
      const MapPropAnimation *current = MapPropOneShotAnimationManager_GetCurrentAnimation(oneShots, 1);
      for (u32 i = 0; i < 2; i++)
        if (current && current == oneShots->entries[0].animations[i] && (played.empty() || played.back() != i))
          played.push_back(i);
    }
    hidden = hidden || MapObject_IsHidden(PlayerAvatar_GetConstMapObject(fs->playerAvatar));
    released = released || !((const Camera *)fs->camera)->trackTarget;
    narrowest = std::min(narrowest, Camera_GetFOV((const Camera *)fs->camera));
  }
  ASSERT_LT(passes, 300u);
  EXPECT_TRUE(ended);
  EXPECT_EQ(played, (std::vector<u32>{0, 1}));
  EXPECT_TRUE(hidden);
  EXPECT_TRUE(released);
  EXPECT_EQ(narrowest, fieldOfView - 108);
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapB);
  work = (const FieldMapWork *)fs->fieldMapWork;
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(gSystem.hBlankCallbackData, work->hBlankSystem) << "the new map's";
  // Building B's header weather, stored by the warp, reaches the new map's director.
  auto *director = (const WeatherDirector *)work->weatherDirector;
  ASSERT_NE(director, nullptr);
  EXPECT_EQ(ov5_021D5FE0(director), (u32)fkit::kMapBWeather);
  const WeatherKind &snow = director->context->kinds[fkit::kMapBWeather];
  ASSERT_NE(snow.instance, nullptr);
  for (const WeatherParticle &p : snow.instance->pool) EXPECT_NE(p.sprite, nullptr);
  // Its flakes fall there, at most two pixels a pass, and none leaves the pool.
  ASSERT_EQ(Passes(1), "");
  std::vector<std::pair<const WeatherParticle *, s32>> flakes;
  for (const WeatherParticle *p = snow.instance->particles.next; p != &snow.instance->particles; p = p->next)
    flakes.push_back({p, Sprite_GetPosition(p->sprite)->y});
  EXPECT_FALSE(flakes.empty());
  ASSERT_EQ(Passes(1), "");
  for (const auto &[p, y] : flakes) {
    if (!p->owner) continue;
    EXPECT_LE(Sprite_GetPosition(p->sprite)->y - y, 2 * 4096);
  }
  // The new map's camera is its header's type, following the player.
  ASSERT_NE(fs->camera, nullptr);
  EXPECT_EQ(Camera_GetDistance((const Camera *)fs->camera), fkit::KitCameraType(MapHeader_GetCameraType(fkit::kMapB)).distance);
  EXPECT_EQ(((const Camera *)fs->camera)->trackTarget, PlayerAvatar_GetPos(fs->playerAvatar));
  EXPECT_EQ(fs->location->x, 4);
  EXPECT_EQ(fs->location->z, 7);
  FieldOverworldState *state = SaveData_GetFieldOverworldState(fs->saveData);
  const Location *entrance = FieldOverworldState_GetEntranceLocation(state);
  EXPECT_EQ(entrance->mapId, (s32)fkit::kMapA);
  EXPECT_EQ(entrance->warpId, 0);
  EXPECT_EQ(entrance->z, z0 + 1);
  const Location *exit = FieldOverworldState_GetExitLocation(state);
  EXPECT_EQ(exit->mapId, (s32)fkit::kMapA);
  EXPECT_EQ(exit->warpId, -1);
  EXPECT_EQ(exit->x, x0 + 5);
  EXPECT_EQ(exit->z, z0 + 2);
  EXPECT_EQ(exit->faceDirection, 0);
}

// Right held along map A's row 6: the first step counts on the plaza's
// counter; the step onto the coordinate event starts its script and
// counts nothing.
TEST_F(GameStart, AStepOntoMapAsCoordinateEventStartsItAndCountsNothing) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  PlayerAvatar *avatar = ContinueOnMapAAt((s16)(x0 + 12), (s16)(z0 + 6), 3);
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  VarsFlags *vars = SaveData_GetVarsFlags(sFieldSystem->saveData);
  ftest::gScriptsStarted.clear();
  Press(0x10);
  for (u32 f = 0; f < 40 && ftest::gScriptsStarted.empty(); f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(ftest::gScriptsStarted, (std::vector<u32>{30}));
  EXPECT_EQ(PlayerAvatar_GetXPos(avatar), x0 + 14);
  EXPECT_EQ(SystemVars_GetBrelvossSquareStepCount(vars), 1);
  EXPECT_EQ(SystemVars_GetFriendshipStepCount(vars), 1);
}

// A wild battle started from a field task on map A: the ordinary wild row
// leaves the effect to the terrain and level rule (plain ground, a level 5
// creature against the party's level 1 lead: the grass effect for a higher
// opponent); the effect sets its flag once, the player runs from the battle
// and the field map runs again.
TEST_F(GameStart, AWildBattleTakesItsEffectByTerrainAndLevelAndTheFieldComesBack) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 5), 1), nullptr);
  ASSERT_EQ(Passes(2), "");
  StrongLead(1);
  ftest::BattleMenuPlayer::Flee(true);
  ASSERT_NO_FATAL_FAILURE(RunWildBattle(fkit::kSpeciesMixed));
  FieldSystem *fs = sFieldSystem;
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(f_field_transition_test::gEffects, (std::vector<u32>{1}));
  EXPECT_TRUE(fs->runningFieldMap);
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapA);
}

// A wild battle from a field task in which the player throws balls from
// the bag until the creature is caught: the field stores the catch show's
// segment with the balls thrown.
TEST_F(GameStart, AWildCatchFromAFieldTaskStoresTheCatchShowWhichASaveKeeps) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 5), (s16)(z0 + 5), 1), nullptr);
  ASSERT_EQ(Passes(2), "");
  ASSERT_NO_FATAL_FAILURE(CatchWild(fkit::kSpeciesMale));
  FieldSystem *fs = sFieldSystem;
  EXPECT_EQ(fs->task, nullptr);
  ASSERT_GE(sBallsThrown, 1u);
  const TVBroadcast *tv = (const TVBroadcast *)SaveData_GetTVBroadcast(fs->saveData);
  EXPECT_EQ(tv->own2[0].id, 1);
  EXPECT_EQ(tv->own2[0].content[0], 4) << "caught";
  EXPECT_EQ(tv->own2[0].content[4], sBallsThrown) << "the balls thrown";
  EXPECT_EQ(tv->own2[0].content[6], fkit::kSpeciesMale);
  // Saved and continued, the segment comes back byte for byte.
  const TVSegment stored = tv->own2[0];
  SaveAndRestart();
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  const TVBroadcast *again = (const TVBroadcast *)SaveData_GetTVBroadcast(sFieldSystem->saveData);
  EXPECT_EQ(std::memcmp(&again->own2[0], &stored, sizeof stored), 0);
}

// A saved game holding a catch show received from "ANN" about a species
// the player never saw: it is not shown until a wild battle against that
// species has shown it to him; then its message names her and it.
TEST_F(GameStart, AReceivedCatchShowIsShownOnlyAfterAWildBattleShowsItsSpecies) {
  const TVReceivedSegment received = ReceivedCatch(fkit::kSpeciesMale);
  const std::vector<u16> ann = romfix::FCodes("ANN");
  const u32 kIndexMagic = VOSKZUV_MAGIC;  // a saved creature index, nothing seen
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 5, z0 + 5, 1}, {}, 1, {}, 0, 0, nullptr, 0, 14,
             {Saved(27, offsetof(TVBroadcast, received2), &received, 1), Saved(7, 0, &kIndexMagic, 1)});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  auto ask = [](u32 *entry, StringTemplate *t) {
    TVEpisode *ep = TVEpisode_New(sFieldSystem, 2, 0x81);
    const BOOL shown = TVSegment_IsEligible(2, sFieldSystem, ep);
    u32 bank = 0;
    if (shown) *entry = TVSegment_LoadMessage(2, sFieldSystem, t, ep, &bank);
    TVEpisode_Free(ep);
    return shown;
  };
  StringTemplate *t = StringTemplate_Default(HEAP_FIELD);
  u32 entry = 99;
  EXPECT_FALSE(ask(&entry, t));
  ASSERT_NO_FATAL_FAILURE(RunFromWild(fkit::kSpeciesMale));
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_TRUE(ask(&entry, t));
  EXPECT_EQ(entry, 1u);
  const String *who = t->args[0].string, *what = t->args[1].string;
  EXPECT_EQ(std::vector<u16>(who->data, who->data + who->size), ann);
  EXPECT_EQ(std::vector<u16>(what->data, what->data + what->size), fkit::KitSpeciesName(fkit::kSpeciesMale));
  StringTemplate_Free(t);
}

// The television over a game continued on map A: the schedule's archive
// in the case's folder, the host clock pinned.
class Television : public GameStart {
 protected:
  void SetUp() override {
    GameStart::SetUp();
    UseKitFile(kSchedulePath);
  }
  static constexpr const char *kSchedulePath = "a/1/2/6";
  // The game saved on map A with those television records and the rest,
  // continued at the host clock's minute of January 2027.
  static void ContinueAt(u32 day, u32 hour, u32 minute, const std::vector<SavedBytes> &more = {}) {
    RTC_SetHostClock(2027, 1, day, hour, minute, 0);
    static const u32 kIndexMagic = VOSKZUV_MAGIC;  // a saved creature index, nothing seen
    std::vector<SavedBytes> saved = {Saved(7, 0, &kIndexMagic, 1)};
    saved.insert(saved.end(), more.begin(), more.end());
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 5, z0 + 5, 1}, {}, 1, {}, 0, 0, nullptr, 0, 14, saved);
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(12), "");  // the clock's cache reads the host clock
  }
  // A wild battle that shows the player the species.
  static void SeeSpecies(u32 species) {
    RunFromWild(species);
    ASSERT_EQ(sFieldSystem->task, nullptr);
  }
  // The next case's continue starts from a new machine.
  void Again() {
    TearDown();
    SetUp();
  }
  static void SetClock(u32 day, u32 hour, u32 minute) {
    RTC_SetHostClock(2027, 1, day, hour, minute, 0);
    ASSERT_EQ(Passes(12), "");
  }
  static std::vector<u16> Slot(const StringTemplate *t, u32 slot) {
    const String *s = t->args[slot].string;
    return std::vector<u16>(s->data, s->data + s->size);
  }
  static void WriteSchedule(const Bytes &schedule, const Bytes &programs) {
    const Bytes file = romfix::Varc({schedule, programs});
    std::ofstream(kSchedulePath, std::ios::binary | std::ios::trunc).write((const char *)file.data(), (std::streamsize)file.size());
  }
  static Bytes KitSchedule() {
    std::vector<std::array<uint8_t, 7>> rows(96);
    for (u32 r = 0; r < 96; r++)
      for (u32 d = 0; d < 7; d++) rows[r][d] = fkit::KitTVProgramAt(r, d);
    return romfix::FTVScheduleMember(rows);
  }
};

// Monday 05:00, the catch show program: a catch show received from "ANN"
// about a species the player never saw is not chosen; a wild catch of that
// species records the player's own and shows the species; then the other
// player's news comes first, naming her, the player's own next, then
// nothing in this program; finished, the broadcast has nothing pending.
// The showings survive a save.
TEST_F(Television, AtFiveAnotherPlayersCatchShowComesBeforeTheOwnAndTheSaveKeepsTheShowings) {
  const TVReceivedSegment received = ReceivedCatch(fkit::kSpeciesMale);
  ASSERT_NO_FATAL_FAILURE(ContinueAt(11, 5, 0, {Saved(27, offsetof(TVBroadcast, received2), &received, 1)}));
  FieldSystem *fs = sFieldSystem;
  EXPECT_EQ(TVBroadcast_GetNextSegmentID(fs), 0) << "an unseen species, no own record";
  ASSERT_NO_FATAL_FAILURE(CatchWild(fkit::kSpeciesMale));
  ASSERT_EQ(fs->task, nullptr);
  const TVBroadcast *tv = (const TVBroadcast *)SaveData_GetTVBroadcast(fs->saveData);
  ASSERT_EQ(tv->own2[0].id, 1) << "the own catch show";

  EXPECT_EQ(TVBroadcast_GetPendingBroadcastType(fs), 2u);
  EXPECT_EQ(TVBroadcast_GetProgramFramingMessage(fs, 1), fkit::KitTVFramingMessage(1, 3));
  ASSERT_EQ(TVBroadcast_GetNextSegmentID(fs), 0x81) << "the other player's, unseen";
  StringTemplate *t = StringTemplate_Default(HEAP_FIELD);
  u16 bank = 0, message = 0;
  EXPECT_TRUE(TVBroadcast_LoadSegmentMessage(fs, t, 0x81, &bank, &message));
  EXPECT_EQ(bank, fkit::kTVBank0 + 1);
  EXPECT_EQ(message, 1);
  EXPECT_EQ(Slot(t, 0), romfix::FCodes("ANN"));
  EXPECT_EQ(Slot(t, 1), fkit::KitSpeciesName(fkit::kSpeciesMale));
  EXPECT_EQ(tv->received2[0].segment.timesShown, 1);
  EXPECT_EQ(TVBroadcast_GetPendingBroadcastType(fs), 3u);
  EXPECT_EQ(TVBroadcast_GetProgramFramingMessage(fs, 1), fkit::KitTVFramingMessage(1, 4));
  ASSERT_EQ(TVBroadcast_GetNextSegmentID(fs), 1) << "the player's own, unseen";
  EXPECT_TRUE(TVBroadcast_LoadSegmentMessage(fs, t, 1, &bank, &message));
  EXPECT_EQ(bank, fkit::kTVBank0 + 1);
  EXPECT_EQ(tv->own2[0].timesShown, 1);
  EXPECT_EQ(TVBroadcast_GetNextSegmentID(fs), 0) << "both shown in this program";
  FieldSystem_SetTVProgramFinished(fs);
  EXPECT_EQ(TVBroadcast_GetPendingBroadcastType(fs), 0u);
  StringTemplate_Free(t);

  SaveAndRestart();
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  const TVBroadcast *again = (const TVBroadcast *)SaveData_GetTVBroadcast(sFieldSystem->saveData);
  EXPECT_EQ(again->received2[0].segment.timesShown, 1);
  EXPECT_EQ(again->own2[0].timesShown, 1);
}

// The broadcast asked by a script's command 565, at Monday 05:00 with the
// other player's catch show and the player's own: the pending type, the
// framing message of bank 622, the next segment and its message (its bank
// and entry), the commercial of bank 623, the programme marked finished;
// a function past the seven reads no operand.
TEST_F(Television, AScriptAsksTheBroadcastForItsMessagesAndSegments) {
  const TVReceivedSegment received = ReceivedCatch(fkit::kSpeciesMale);
  ASSERT_NO_FATAL_FAILURE(ContinueAt(11, 5, 0, {Saved(27, offsetof(TVBroadcast, received2), &received, 1)}));
  ASSERT_NO_FATAL_FAILURE(CatchWild(fkit::kSpeciesMale));
  fkit::FieldScript script;
  script.Cmd("CallTVBroadcast", {0}).U16(0x4001)
      .Cmd("CallTVBroadcast", {1}).U16(1).U16(0x4002).U16(0x4003)
      .Cmd("CallTVBroadcast", {6}).U16(0x4004)
      .Cmd("CallTVBroadcast", {3}).U16(0x4004).U16(0x4005).U16(0x4006)
      .Cmd("CallTVBroadcast", {5}).U16(1).U16(0).U16(0x4007)
      .Cmd("CallTVBroadcast", {4}).U16(0x4008).U16(0x4009)
      .Cmd("CallTVBroadcast", {2})
      .Cmd("CallTVBroadcast", {0}).U16(0x400A)
      .Cmd("CallTVBroadcast", {9})
      .Cmd("SetVarFromValue", {0x400B, 1})
      .Cmd("End");
  ASSERT_TRUE(ftest::WriteCommonScripts({script}));
  ScriptManager_Set(sFieldSystem, 2000, nullptr);
  for (u32 f = 0; f < 20 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(sFieldSystem->task, nullptr);
  auto var = [](u16 id) { return *VarsFlags_GetVarAddress(SaveData_GetVarsFlags(sFieldSystem->saveData), id); };
  EXPECT_EQ(var(0x4001), 2);
  EXPECT_EQ(var(0x4002), 622);
  EXPECT_EQ(var(0x4003), fkit::KitTVFramingMessage(1, 3));
  EXPECT_EQ(var(0x4004), 0x81) << "the other player's, unseen";
  EXPECT_EQ(var(0x4005), fkit::kTVBank0 + 1);
  EXPECT_EQ(var(0x4006), 1);
  EXPECT_EQ(var(0x4007), 1) << "the player's own, unseen";
  EXPECT_EQ(var(0x4008), 623);
  EXPECT_EQ(fkit::KitTVCommercialCondition(var(0x4009)), 0) << "a commercial always unlocked";
  EXPECT_EQ(var(0x400A), 0) << "finished: nothing pending";
  EXPECT_EQ(var(0x400B), 1);
  const TVBroadcast *tv = (const TVBroadcast *)SaveData_GetTVBroadcast(sFieldSystem->saveData);
  EXPECT_EQ(tv->received2[0].segment.timesShown, 1);
}

// In the next quarter hour's catch show program, segments seen before are
// shown again only when no unseen one of either origin qualifies.
TEST_F(Television, SeenSegmentsComeBackOnlyWhenNoUnseenOneQualifies) {
  TVReceivedSegment received[2] = {ReceivedCatch(fkit::kSpeciesMale), ReceivedCatch(fkit::kSpeciesMale)};
  received[0].segment.timesShown = 2;  // seen, first in its list
  TVSegment own{};
  own.id = 1, own.timesShown = 1;
  own.content[0] = 4, own.content[4] = 2, own.content[6] = (u8)fkit::kSpeciesMale, own.content[34] = 4;
  // Sunday 05:07 is program 7, the catch show alone.
  ASSERT_NO_FATAL_FAILURE(ContinueAt(10, 5, 7, {Saved(27, offsetof(TVBroadcast, received2), received, 2),
                                                Saved(27, offsetof(TVBroadcast, own2), &own, 1)}));
  FieldSystem *fs = sFieldSystem;
  ASSERT_NO_FATAL_FAILURE(SeeSpecies(fkit::kSpeciesMale));
  EXPECT_EQ(TVBroadcast_GetNextSegmentID(fs), 0x82) << "the unseen one";
  TVBroadcast *tv = (TVBroadcast *)SaveData_GetTVBroadcast(fs->saveData);
  TVBroadcast_SetPlayedSegment(tv, 0x82);
  EXPECT_EQ(TVBroadcast_GetNextSegmentID(fs), 0x81) << "the other player's seen one before the own";
  TVBroadcast_SetPlayedSegment(tv, 0x81);
  EXPECT_EQ(TVBroadcast_GetNextSegmentID(fs), 1);
}

// The clock's weekday and quarter hour pick the schedule's cell: 05:00 is
// the first row and 04:59 the last; Monday is the first column and Sunday
// the last. Each cell's program answers its own framing message.
TEST_F(Television, TheClocksWeekdayAndQuarterHourPickTheScheduleCell) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(11, 5, 0));
  struct Case {
    u32 day, hour, minute, row, column;
  };
  for (const Case &c : {Case{11, 5, 0, 0, 0}, Case{11, 4, 59, 95, 0}, Case{10, 5, 0, 0, 6}, Case{13, 12, 44, 30, 2},
                        Case{16, 0, 15, 77, 5}, Case{12, 5, 15, 1, 1}}) {
    ASSERT_NO_FATAL_FAILURE(SetClock(c.day, c.hour, c.minute));
    const u32 program = fkit::KitTVProgramAt(c.row, c.column);
    EXPECT_EQ(TVBroadcast_GetProgramFramingMessage(sFieldSystem, 2), fkit::KitTVFramingMessage(program, 5))
        << c.day << " " << c.hour << ":" << c.minute;
    EXPECT_EQ(TVBroadcast_GetProgramFramingMessage(sFieldSystem, 3), fkit::KitTVFramingMessage(program, 6));
  }
}

// The opening follows the time of day (phases 0, 1 and later); a kind past
// the four is an assertion answered as the opening.
TEST_F(Television, TheOpeningFollowsTheTimeOfDayAndAnUnknownKindIsTheOpening) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(11, 5, 0));
  std::set<u32> phases;
  for (u32 hour : {2u, 5u, 9u, 12u, 17u, 21u}) {
    ASSERT_NO_FATAL_FAILURE(SetClock(11, hour, 0));
    const u32 row = (hour + 19) % 24 * 4, program = fkit::KitTVProgramAt(row, 0), phase = TimeOfDayForHour(hour);
    phases.insert(phase);
    EXPECT_EQ(TVBroadcast_GetProgramFramingMessage(sFieldSystem, 0),
              fkit::KitTVFramingMessage(program, phase == 0 ? 0 : phase == 1 ? 1 : 2))
        << hour;
    const u32 asserts = ftest::gAsserts;
    EXPECT_EQ(TVBroadcast_GetProgramFramingMessage(sFieldSystem, 9), TVBroadcast_GetProgramFramingMessage(sFieldSystem, 0));
    EXPECT_EQ(ftest::gAsserts, asserts + 1);
  }
  EXPECT_GE(phases.size(), 3u) << "phase 0, 1 and a later one";
}

// Commercials: with no condition but "always" holding, only those of
// condition 0 run; five badges add those of condition 7.
TEST_F(Television, OnlyUnlockedCommercialsRun) {
  for (const u8 badges : {(u8)0x00, (u8)0x1F}) {
    Again();
    ASSERT_NO_FATAL_FAILURE(ContinueAt(11, 5, 0, {Saved(1, 4 + offsetof(TrainerInfo, badges), &badges, 1)}));
    std::set<u32> run;
    for (u32 i = 0; i < 400; i++) run.insert(TVBroadcast_GetProgramCommercialMessage(sFieldSystem));
    const std::set<u32> expected = badges ? std::set<u32>{0, 7, 12, 19, 24, 31} : std::set<u32>{0, 12, 24};
    EXPECT_EQ(run, expected) << (int)badges;
  }
}

// A program listing the catch show twice over sixteen received catch shows:
// the second listing's sixteen are dropped with one line, and the pick is
// among the list's first eleven.
TEST_F(Television, CandidatesPastSixteenAreDroppedAndThePickIsAmongTheFirstEleven) {
  std::vector<TVReceivedSegment> received(16, ReceivedCatch(fkit::kSpeciesMale));
  // Monday 04:59 is program 6, the catch show listed twice.
  ASSERT_NO_FATAL_FAILURE(ContinueAt(11, 4, 59, {Saved(27, offsetof(TVBroadcast, received2), received.data(), 16)}));
  ASSERT_NO_FATAL_FAILURE(SeeSpecies(fkit::kSpeciesMale));
  testing::internal::CaptureStderr();
  std::set<u32> picked;
  for (u32 i = 0; i < 200; i++) picked.insert(TVBroadcast_GetNextSegmentID(sFieldSystem));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("the TV program 6 has 16 candidates past 16; dropped"), std::string::npos) << err;
  ASSERT_GE(picked.size(), 2u);
  EXPECT_GE(*picked.begin(), 0x81u);
  EXPECT_LE(*picked.rbegin(), 0x8Bu) << "the first eleven";
}

// A damaged schedule archive: a short schedule, a program id outside 1-9,
// a program record past its member or a type above 5 is no program (one
// line naming the member; a damaged schedule has no framing either); a
// segment id the type has none of is skipped, and the program's other
// segments still run. The kit's own shows the player's catch.
TEST_F(Television, ADamagedScheduleIsNoProgramAndABadSegmentIdIsSkipped) {
  TVSegment own{};
  own.id = 1;
  own.content[0] = 4, own.content[4] = 2, own.content[6] = (u8)fkit::kSpeciesMale, own.content[34] = 4;
  const Bytes kitSchedule = KitSchedule(), kitPrograms = romfix::FTVProgramsMember(fkit::KitTVPrograms());
  Bytes shortSchedule(kitSchedule.begin(), kitSchedule.end() - 1), zero = kitSchedule, ten = kitSchedule;
  zero[0] = 0, ten[0] = 10;
  const Bytes shortPrograms(kitPrograms.begin(), kitPrograms.begin() + 11);
  Bytes typeSix = kitPrograms, badSegment = kitPrograms;
  typeSix[0] = 6;
  badSegment[1] = 200, badSegment[2] = 1;
  struct Case {
    const char *what;
    Bytes schedule, programs;
    u8 next;
    const char *line;
  };
  const Case cases[] = {
      {"the kit's", kitSchedule, kitPrograms, 1, nullptr},
      {"a short schedule", shortSchedule, kitPrograms, 0, "member 0: shorter than its rows"},
      {"program 0", zero, kitPrograms, 0, "member 0: a program id outside 1-9"},
      {"program 10", ten, kitPrograms, 0, "member 0: a program id outside 1-9"},
      {"a short record", kitSchedule, shortPrograms, 0, "member 1: ends before the program's record"},
      {"type 6", kitSchedule, typeSix, 0, "member 1: a program type above 5"},
      {"segment 200", kitSchedule, badSegment, 1, "member 1: a segment id its type has none of; skipped (1, 200)"},
  };
  for (const Case &c : cases) {
    Again();
    WriteSchedule(c.schedule, c.programs);
    ASSERT_NO_FATAL_FAILURE(ContinueAt(11, 5, 0, {Saved(27, offsetof(TVBroadcast, own2), &own, 1)}));
    ASSERT_NO_FATAL_FAILURE(SeeSpecies(fkit::kSpeciesMale));
    testing::internal::CaptureStderr();
    EXPECT_EQ(TVBroadcast_GetNextSegmentID(sFieldSystem), c.next) << c.what;
    if (c.schedule != kitSchedule) {  // no program on the air: no framing either
      EXPECT_EQ(TVBroadcast_GetProgramFramingMessage(sFieldSystem, 2), 0u) << c.what;
    }
    const std::string err = testing::internal::GetCapturedStderr();
    if (c.line) {
      EXPECT_NE(err.find(c.line), std::string::npos) << c.what << ": " << err;
    } else {
      EXPECT_EQ(err.find("TV schedule"), std::string::npos) << err;
    }
  }
}

// The rankings machine from a field task over a saved game whose first
// battle statistic holds four other players (5000, 3000, 500, 500; the kit
// shows at most 1000, so the first two rank alike as 1000): the player's own
// 0 comes last, equal values share a rank and none is skipped; A on the first statistic, SELECT, and the rows
// of entries 1 and 3 marked with yes (the rows below a marked one move up);
// the player's own row, now third, refused; B back
// to the list and B out. The save loses entry 1 and then entry 2 (the
// former 3).
struct RankingsRoad {
  bool pushed = false, ended = false;
};
RankingsRoad gRankings;
static BOOL RankingsPusher(FieldTask *task) {
  if (!gRankings.pushed) {
    gRankings.pushed = true;
    RankingsMachine_InitFieldTask(task, 0);
    return FALSE;
  }
  gRankings.ended = true;
  return TRUE;
}

TEST_F(GameStart, TheRankingsMachineMarksRowsAndTheSaveLosesThemOnExit) {
  RankingEntry saved[RANKING_ENTRIES] = {};
  const u32 values[4] = {5000, 3000, 500, 500};
  for (u32 k = 0; k < RANKING_ENTRIES; k++) {
    saved[k].groupSeed = 7, saved[k].value = k < 4 ? values[k] : 0;
    const std::vector<u16> name = k < 4 ? romfix::FCodes(("P" + std::to_string(k)).c_str()) : std::vector<u16>{};
    for (u32 i = 0; i < 8; i++) saved[k].name[i] = i < name.size() ? name[i] : 0xFFFF;  // two empty entries
  }
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 5, z0 + 5, 1}, {}, 1, {}, 0, 0, nullptr, 0, 14, {Saved(28, 0, saved, RANKING_ENTRIES)});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  gRankings = RankingsRoad{};
  ASSERT_NE(FieldSystem_CreateTask(sFieldSystem, RankingsPusher, nullptr), nullptr);
  auto machine = []() -> RankingsMachineEnv * {
    FieldTask *top = sFieldSystem->task;
    return top && top->func != RankingsPusher ? (RankingsMachineEnv *)top->env : nullptr;
  };
  // Each step: the state to wait for, then the key to tap.
  const struct {
    u32 state;
    u32 key;
  } steps[] = {{3, PAD_BUTTON_A}, {5, PAD_BUTTON_SELECT}, {6, PAD_KEY_DOWN},  {6, PAD_BUTTON_A}, {7, 0},
               {6, PAD_KEY_DOWN}, {6, PAD_BUTTON_A},      {7, 0},             {6, PAD_BUTTON_A}, {8, 0},
               {6, PAD_BUTTON_B}, {5, PAD_BUTTON_B},      {3, PAD_BUTTON_B}};
  u32 rowsBefore = 0, rowsAfter = 0;
  bool refused = false;
  std::vector<u32> ranks;
  for (const auto &step : steps) {
    u32 f = 0;
    for (; f < 200; f++) {
      RankingsMachineEnv *env = machine();
      if (env && env->state == step.state && (step.state != 7 || env->machine->subState == 2) &&
          (step.state != 8 || (env->machine->subState == 1 && !Text_IsPrinterActive(env->machine->printerId))))
        break;
      ASSERT_EQ(Passes(1), "");
    }
    ASSERT_LT(f, 200u) << "waiting for state " << step.state << ", at " << (machine() ? machine()->state : 99) << "/"
                       << (machine() && machine()->machine ? machine()->machine->subState : 99);
    RankingsMachine *m = machine()->machine;
    if (step.state == 5 && step.key == PAD_BUTTON_SELECT) {
      rowsBefore = m->rowsShown;
      ranks.assign(m->rankShown, m->rankShown + m->rowsShown);
    }
    if (step.state == 5 && step.key == PAD_BUTTON_B) rowsAfter = m->rowsShown;
    if (step.state == 8) refused = true;
    Tap(step.key ? step.key : PAD_BUTTON_A);  // the questions: yes; the refusal: A
  }
  for (u32 f = 0; f < 100 && !gRankings.ended; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_TRUE(gRankings.ended);
  EXPECT_EQ(rowsBefore, 5u) << "four players and the player";
  EXPECT_EQ(ranks, (std::vector<u32>{1, 1, 2, 2, 3}));
  EXPECT_EQ(rowsAfter, 3u) << "two rows marked";
  EXPECT_TRUE(refused);
  const Rankings *r = SaveData_GetRankings(sFieldSystem->saveData);
  EXPECT_EQ(r->lists[0][0].value, 5000u) << "shown as 1000, kept";
  EXPECT_EQ(r->lists[0][1].value, 500u);
  EXPECT_EQ(r->lists[0][1].groupSeed, 7u);
  EXPECT_EQ(r->lists[0][1].name[1], romfix::FCodes("P2")[1]) << "the former entry 2";
  EXPECT_FALSE(RankingEntry_HasPlayerName(&r->lists[0][2]));
}

// The game clock of a save made on this console, a minute and a day
// before the host clock: the continue catches up the day (the news
// deadline counts down) and stores the console's time; two days later a
// warp into building B, from a field task once the clock's cache has read
// the new time, runs the daily events once more for both days.
TEST_F(GameStart, TheHostClocksDaysCatchUpOnTheContinueAndOnAWarp) {
  RTC_SetHostClock(2027, 1, 10, 9, 0, 0);
  const romfix::FSystemData system = ClockOfThisConsole(9, 6, 8, 59);
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1}, {}, 1, {}, 0, 0, &system, 3);
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  const GameTime *gameClock = (const GameTime *)SaveData_GetGameTime(sFieldSystem->saveData);
  VarsFlags *vars = SaveData_GetVarsFlags(sFieldSystem->saveData);
  EXPECT_EQ(gameClock->penaltyMinutes, 0u) << "the same console: no penalty";
  EXPECT_EQ(gameClock->dayNumber, system.clock.dayNumber + 1);
  EXPECT_EQ(gameClock->date.day, 10u);
  EXPECT_EQ(gameClock->time.hour, 9u);
  EXPECT_EQ(gameClock->time.minute, 0u);
  EXPECT_EQ(SystemVars_GetNewsPressDeadline(vars), 2);
  EXPECT_EQ(FieldSystem_GetHour(sFieldSystem), 9u);

  RTC_SetHostClock(2027, 1, 12, 9, 30, 20);
  ASSERT_EQ(Passes(12), "");  // the cache reads the clock every eleventh frame
  EXPECT_EQ(gameClock->date.day, 10u) << "the clock moves on at map changes only";
  ASSERT_NE(FieldSystem_StartMapChangeWarpTask(sFieldSystem, (s32)fkit::kMapB, 0), nullptr);
  for (u32 f = 0; f < 300 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapB);
  EXPECT_EQ(gameClock->dayNumber, system.clock.dayNumber + 3);
  EXPECT_EQ(gameClock->date.day, 12u);
  EXPECT_EQ(gameClock->time.minute, 30u);
  EXPECT_EQ(SystemVars_GetNewsPressDeadline(vars), 0);
}

// A game saved the day before with 40 battle points and 10 global trades
// counted: the continue's daily events record both masters and start the
// counts over.
TEST_F(GameStart, TheDaysEventsOnTheContinueRecordTheDailyMastersAndZeroTheCounts) {
  RTC_SetHostClock(2027, 1, 10, 9, 0, 0);
  const romfix::FSystemData system = ClockOfThisConsole(9, 6, 8, 59);
  const u8 points[8] = {1, 0, 0, 0, 40, 0, 0, 0}, trades[4] = {1, 0, 10, 0};
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1}, {}, 1, {}, 0, 0, &system, 0, 14,
             {Saved(27, offsetof(TVBroadcast, battlePoints), points, 8),
              Saved(27, offsetof(TVBroadcast, tradeStation), trades, 4)});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  const TVBroadcast *tv = (const TVBroadcast *)SaveData_GetTVBroadcast(sFieldSystem->saveData);
  EXPECT_EQ(tv->own3[0].id, 10) << "battle points";
  EXPECT_EQ(tv->own3[0].content[4], 40);
  EXPECT_EQ(tv->own3[1].id, 11) << "global trades";
  EXPECT_EQ(tv->own3[1].content[2], 10);
  EXPECT_EQ(tv->battlePoints[0], 0) << "spent";
  EXPECT_EQ(tv->battlePoints[4], 0);
  EXPECT_EQ(tv->tradeStation[2], 0);
}

// Badges 0 and 1 held, badge 2 not, saved a day before the host clock:
// the continue's day dulls the held ones by 10, a warp two days later by
// 20 more (down to 0), and the polish comes back from a save.
TEST_F(GameStart, TheDaysDullTheHeldBadgesAndTheSaveKeepsTheirPolish) {
  RTC_SetHostClock(2027, 1, 10, 9, 0, 0);
  const romfix::FSystemData system = ClockOfThisConsole(9, 6, 8, 59);
  const u32 polish[8] = {100, 25, 150, 140, 140, 140, 140, 140};
  const u8 badges = 0x03;
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1}, {}, 1, {}, 0, 0, &system, 0, 14,
             {Saved(19, 0, polish, 8), Saved(1, 4 + offsetof(TrainerInfo, badges), &badges, 1)});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  auto polishNow = [] {
    const u32 *p = TrainerCaseSaveData_GetTrainerCaseSaveDataBadges(SaveData_GetTrainerCaseSaveData(sFieldSystem->saveData));
    return std::vector<u32>(p, p + 3);
  };
  EXPECT_EQ(polishNow(), (std::vector<u32>{90, 15, 150}));
  RTC_SetHostClock(2027, 1, 12, 9, 0, 0);
  ASSERT_EQ(Passes(12), "");
  ASSERT_NE(FieldSystem_StartMapChangeWarpTask(sFieldSystem, (s32)fkit::kMapB, 0), nullptr);
  for (u32 f = 0; f < 300 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(polishNow(), (std::vector<u32>{70, 0, 150}));
  SaveAndRestart();
  RTC_SetHostClock(2027, 1, 12, 9, 0, 0);
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  EXPECT_EQ(polishNow(), (std::vector<u32>{70, 0, 150})) << "the same day: nothing more";
}

// Departures of kinds 0 and 1 have no ship: the fade starts at once, the
// field map ends, the voyage scene runs as an application, and the field
// starts at the destination facing the arrival direction. Kinds 2 and 3
// find no ship by the player on map A: one line, nothing starts.
TEST_F(GameStart, ABoatDepartureWithoutAShipFadesToTheVoyageAndArrives) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  for (u8 kind : {0, 1}) {
    SCOPED_TRACE(kind);
    TearDown();
    SetUp();
    ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 5), 1), nullptr);
    ASSERT_EQ(Passes(2), "");
    FieldSystem *fs = sFieldSystem;
    const u32 heapFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    FieldSystem_PlayBoatCutscene(fs, kind, 3, (u16)fkit::kMapB, 28, 5);
    ASSERT_NE(fs->task, nullptr);
    bool voyage = false, fieldMapStopped = false;
    for (u32 f = 0; f < 600 && fs->task; f++) {
      ASSERT_EQ(Passes(1), "");
      fieldMapStopped = fieldMapStopped || !fs->runningFieldMap;
      voyage = voyage || (fs->processManager->child && !fs->runningFieldMap);
    }
    EXPECT_EQ(fs->task, nullptr);
    EXPECT_TRUE(fieldMapStopped);
    EXPECT_TRUE(voyage) << "the voyage scene ran";
    EXPECT_TRUE(fs->runningFieldMap);
    EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapB);
    EXPECT_EQ(PlayerAvatar_GetXPos(fs->playerAvatar), 28);
    EXPECT_EQ(PlayerAvatar_GetZPos(fs->playerAvatar), 5);
    EXPECT_EQ(PlayerAvatar_GetFacingDir(fs->playerAvatar), 3);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), heapFree);
  }
  for (u8 kind : {2, 3}) {
    SCOPED_TRACE(kind);
    TearDown();
    SetUp();
    ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 5), 1), nullptr);
    ASSERT_EQ(Passes(2), "");
    const u32 heapFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    testing::internal::CaptureStderr();
    FieldSystem_PlayBoatCutscene(sFieldSystem, kind, 3, (u16)fkit::kMapB, 28, 5);
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_NE(lines.find("no ship of model"), std::string::npos) << lines;
    EXPECT_EQ(sFieldSystem->task, nullptr);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), heapFree);
    EXPECT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapA);
  }
}

// In the transfer park (flag 2425 saved) with the catching show started
// as its script starts it: walking map A's grass meets a migrated creature
// within a few steps, the first park ball thrown at its command menu
// catches it and the ball count drops to 5; the field comes back.
TEST_F(GameStart, WalkingTheParksGrassMeetsAMigratedCreatureAndCatchesIt) {
  UseKitFile("a/1/3/1");  // the park's species
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject player;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 12);
  player.z = player.initialZ = (int16_t)(z0 + 10), player.facing = player.moving = 3;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 12, z0 + 10, 3}, {player}, 1, {2425});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  // The park's transfer block as the migration left it: species 1 and 2
  // live in this quarter's grass.
  auto *transfer = (OmbriskTransfer *)SaveData_GetOmbriskTransfer(fs->saveData);
  Voskel *z = Voskel_New(HEAP_FIELD);
  for (u32 i = 0; i < CATCHING_SHOW_CREATURES; i++) {
    Voskel_InitWith(z, 1 + i % 2, 5, 10, TRUE, 0x00A0B0C0 + i, OTID_SET, 0x12345678);
    Voskel_Copy(z, &transfer->voskel[i]);
  }
  Heap_Free(z);
  CatchingShow_Start(fs);
  ASSERT_EQ(FieldSystem_GetParkBallCount(fs), 6u);
  StrongLead();
  bool met = false;
  u32 keys = 0x10;
  for (u32 f = 0; f < 3000 && !met; f++) {
    const s32 x = PlayerAvatar_GetXPos(fs->playerAvatar);
    if (x >= x0 + 18) keys = 0x20;
    if (x <= x0 + 11) keys = 0x10;
    Press(keys);
    ASSERT_EQ(Passes(1), "");
    met = fs->task != nullptr;
  }
  Press(0);
  ASSERT_TRUE(met) << "no encounter in the grass";
  for (u32 f = 0; f < 3000 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_TRUE(fs->runningFieldMap);
  EXPECT_EQ(FieldSystem_GetParkBallCount(fs), 5u);
}

// Map A's area lists the ships of models 538 and 34 and the drawbridge's
// halves (40 and 41) besides the sign and the mill, and its land holds
// them: ship 538 at tile (5, 8), in the box a kind-2 departure searches
// from (4, 5); ship 34 at (6, 4), in a kind-3 one's; the halves at (20,
// 20) and (21, 20) unless left out. The east neighbour is a plain one.
void ShipsOnMapA(bool bridge = true) {
  const std::vector<uint16_t> ids = {(uint16_t)fkit::kSignModel, (uint16_t)fkit::kMillModel, 538, 34, 40, 41};
  std::vector<Bytes> models(539);
  models[0] = fkit::KitPropModel("fallback", true);
  for (size_t i = 0; i < ids.size(); i++) models[ids[i]] = fkit::KitPropModel("m" + std::to_string(ids[i]), false);
  ASSERT_TRUE(romfix::WriteFile("a/0/4/0", romfix::Varc(models)));
  ASSERT_TRUE(romfix::WriteFile("a/0/4/3", romfix::Varc({romfix::FPropModelList(ids), romfix::FPropModelList({})})));
  std::vector<Bytes> land(fkit::kLandMembers, fkit::KitLandMember(std::vector<uint16_t>(1024, 0)));
  std::vector<uint16_t> floor, mapA;
  for (uint32_t i = 0; i < 1024; i++) floor.push_back(fkit::KitLandBTile(i % 32, i / 32));
  for (uint32_t i = 0; i < 1024; i++) mapA.push_back(fkit::KitLandATile(i % 32, i / 32));
  land[fkit::kLandB] = fkit::KitLandMember(floor);
  romfix::FLand d = fkit::KitLandOver(mapA, fkit::KitSlopeHeights());
  auto at = [](u32 model, s32 x, s32 z) {
    romfix::FProp p;
    p.modelID = model;
    p.position = {(x - 16) * 0x10000 + 0x8000, 0, (z - 16) * 0x10000 + 0x8000};
    return p;
  };
  std::vector<romfix::FProp> props(2);
  props[0].modelID = fkit::kSignModel;
  props[1].modelID = fkit::kMillModel;
  props[1].position = {0x10000, 0, 0};
  for (const romfix::FProp &p : {at(538, 5, 8), at(34, 6, 4), at(40, 20, 20), at(41, 21, 20)})
    if (bridge || (p.modelID != 40 && p.modelID != 41)) props.push_back(p);
  d.props = romfix::FPropRecords(props);
  land[fkit::kLandA] = romfix::FLandData(d);
  ASSERT_TRUE(romfix::WriteFile("a/0/6/7", romfix::Varc(land)));
}

// The departures beside a ship.
class Ships : public GameStart {
 protected:
  // The continue on map A at (4, 5) facing south and the ship of the
  // model in the box the departure searches (offset and size from the
  // player's tile); null when the continue or the search fails.
  static MapProp *ContinueBesideShip(u32 model, s32 offsetX, s32 offsetZ, s32 width, s32 depth) {
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    if (!ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 5), 1) || Passes(2) != "") return nullptr;
    MapProp *ship = nullptr;
    TerrainCollisionHitbox box;
    TerrainCollisionHitbox_Init(x0 + 4, z0 + 5, offsetX, offsetZ, width, depth, &box);
    return FieldSystem_FindCollidingLoadedMapPropByModelID(sFieldSystem, model, &box, &ship) ? ship : nullptr;
  }
};

// A kind-2 departure beside a ship: 24 frames at 1024 a frame, then 5120,
// the fade in the frame the sailed distance (which counts the new speed
// in the 24th frame) reaches its goal of 192 units (0xC0000): 172 frames
// of sailing, along +x only; then the voyage and the arrival.
TEST_F(Ships, AShipSailsOutAt1024ThenAt5120UntilItsGoalAndFades) {
  ShipsOnMapA();
  MapProp *ship = ContinueBesideShip(538, -2, 2, 6, 3);
  ASSERT_NE(ship, nullptr);
  FieldSystem *fs = sFieldSystem;
  const FX_fx32 z = MapProp_GetPosition(ship)->z;
  FieldSystem_PlayBoatCutscene(fs, 2, 0, (u16)fkit::kMapB, 28, 5);
  ASSERT_NE(fs->task, nullptr);
  std::vector<FX_fx32> moves;
  FX_fx32 last = MapProp_GetPosition(ship)->x;
  for (u32 f = 0; f < 400 && fs->runningFieldMap; f++) {
    ASSERT_EQ(Passes(1), "");
    if (!fs->runningFieldMap) break;
    const FX_fx32 now = MapProp_GetPosition(ship)->x;
    if (now != last) moves.push_back(now - last);
    last = now;
    EXPECT_EQ(MapProp_GetPosition(ship)->z, z);
  }
  ASSERT_EQ(moves.size(), 24u + (0xC0000 - (23 * 1024 + 5120) + 5119) / 5120);
  EXPECT_EQ(moves.size(), 172u);
  for (u32 i = 0; i < moves.size(); i++) EXPECT_EQ(moves[i], i < 24 ? 1024 : 5120) << "frame " << i;
  for (u32 f = 0; f < 600 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapB);
}

// A kind-3 departure at the harbour with the drawbridge: the ship sails
// -z; the halves' animations are played in the frame the sailed distance
// reaches 224 units (0xE0000), the 198th, and the fade waits for the goal
// of 400 units (0x190000): 339 frames of sailing.
TEST_F(Ships, AtTheDrawbridgeTheHalvesRiseAt224UnitsAndTheShipSails400) {
  ShipsOnMapA();
  MapProp *ship = ContinueBesideShip(34, 1, -3, 3, 6);
  ASSERT_NE(ship, nullptr);
  FieldSystem *fs = sFieldSystem;
  auto *oneShots = (MapPropOneShotAnimationManager *)fs->mapPropOneShotAnimMan;
  FieldSystem_PlayBoatCutscene(fs, 3, 0, (u16)fkit::kMapB, 28, 5);
  ASSERT_NE(fs->task, nullptr);
  u32 moves = 0, raisedAt = 0;
  FX_fx32 last = MapProp_GetPosition(ship)->z;
  for (u32 f = 0; f < 600 && fs->runningFieldMap; f++) {
    ASSERT_EQ(Passes(1), "");
    if (!fs->runningFieldMap) break;
    const FX_fx32 now = MapProp_GetPosition(ship)->z;
    if (now != last) moves++;
    EXPECT_LE(now, last) << "kind 3 sails along -z";
    last = now;
    if (!raisedAt && MapPropOneShotAnimationManager_GetCurrentAnimation(oneShots, 1) &&
        MapPropOneShotAnimationManager_GetCurrentAnimation(oneShots, 2))
      raisedAt = moves;
  }
  EXPECT_EQ(raisedAt, 198u);
  EXPECT_EQ(moves, 339u);
  for (u32 f = 0; f < 600 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapB);
}

// Without the drawbridge's halves on the map (each a failed check), the
// kind-3 ship still reaches its goal and the scene ends at the arrival.
TEST_F(Ships, WithoutTheBridgeHalvesTheHarbourDepartureStillArrives) {
  ShipsOnMapA(false);
  ASSERT_NE(ContinueBesideShip(34, 1, -3, 3, 6), nullptr);
  FieldSystem_PlayBoatCutscene(sFieldSystem, 3, 0, (u16)fkit::kMapB, 28, 5);
  ASSERT_NE(sFieldSystem->task, nullptr);
  for (u32 f = 0; f < 1200 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapB);
}

// The PC's mailbox as a script opens it, over map A, with mail saved in
// the slots a case gives (type 3 unless given, the author's name "AB",
// female when the slot is odd).
BOOL MailboxScript(FieldTask *task) {
  u32 *state = FieldTask_GetState(task);
  if (*state == 0) {
    *state = 1;
    MailboxScreen_Start(task);
    return FALSE;
  }
  return TRUE;
}

class MailboxGame : public GameStart {
 protected:
  void Open(const std::vector<u32> &slots, u8 type = 3) {
    UseKitFile("a/0/8/5");  // the list's arrows
    std::vector<Mail> box(MAILBOX_SLOTS);
    for (u32 i = 0; i < MAILBOX_SLOTS; i++) {
      Mail &m = box[i];
      std::memset(&m, 0, sizeof m);
      m.type = MAIL_TYPE_NONE;
      for (u16 &c : m.trainerName) c = 0xFFFF;
      if (std::find(slots.begin(), slots.end(), i) == slots.end()) continue;
      m.type = type;
      m.trainerGender = (u8)(i % 2);
      m.trainerName[0] = 0x012B, m.trainerName[1] = 0x012C;
    }
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    romfix::FSavedMapObject player;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 4);
    player.z = player.initialZ = (int16_t)(z0 + 5), player.facing = player.moving = 1;
    SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1}, {player}, 1, {}, 1, 0, nullptr, 0, 14,
               {Saved(15, 0, box.data(), box.size())});
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
    fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    ASSERT_NE(FieldSystem_CreateTask(sFieldSystem, MailboxScript, nullptr), nullptr);
    ASSERT_EQ(Passes(30), "");
    ASSERT_NE(sFieldSystem->task, nullptr) << "the script waits for the screen";
  }
  // Keys, each tapped and followed by frames for the screen to answer.
  void Keys(const std::vector<u32> &keys, u32 frames = 40) {
    for (u32 k : keys) {
      Tap(k);
      ASSERT_EQ(Passes(frames), "");
    }
  }
  bool Closed() {
    for (u32 f = 0; f < 60 && sFieldSystem->task; f++)
      if (Passes(1) != "") return false;
    return sFieldSystem->task == nullptr && HeapExp_FndGetTotalFreeSize(HEAP_FIELD) == fieldFree_;
  }
  Mailbox *Box() { return SaveData_GetMailbox(sFieldSystem->saveData); }
  bool Stored(u32 slot) { return Mail_IsValid(&Box()->mail[slot]); }
  u16 InBag(u16 item) { return Bag_GetItemQuantity(SaveData_GetBag(sFieldSystem->saveData), item, HEAP_FIELD); }
  u32 fieldFree_ = 0;
};

// An empty mailbox lists only the cancel item: A on it closes the screen
// and the script goes on; B closes it as well.
TEST_F(MailboxGame, AnEmptyMailboxListsOnlyCancelAndAOrBClosesIt) {
  for (u32 key : {0x1u, 0x2u}) {
    SCOPED_TRACE(key);
    TearDown();
    SetUp();
    Open({});
    Keys({key});
    EXPECT_TRUE(Closed());
  }
}

// Put away, then no to writing: the mail goes into the bag as its item,
// the mailbox slot is cleared, the list keeps the other mail.
TEST_F(MailboxGame, PuttingMailAwayWithoutWritingAddsItsItemToTheBag) {
  Open({2, 5});
  const u16 item = Item_ForMailType(3);
  const u16 before = InBag(item);
  // The first mail; put away (second action); yes; then no; the message.
  Keys({0x1, 0x80, 0x1}, 60);
  Keys({0x1}, 60);   // yes, put it away
  Keys({0x80, 0x1}, 60);  // no, do not write
  Keys({0x1}, 40);   // the message read
  EXPECT_FALSE(Stored(2));
  EXPECT_TRUE(Stored(5));
  EXPECT_EQ(InBag(item), before + 1);
  Keys({0x2});
  EXPECT_TRUE(Closed());
}

// A saved mail of design 40 (past the 12 there are) is listed as design
// 0, with one line: putting it away gives design 0's item.
TEST_F(MailboxGame, AMailDesignPastTheTableReadsAsDesignZero) {
  testing::internal::CaptureStderr();
  Open({6}, 40);
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("mailbox slot 6 has mail design 40; read as design 0"), std::string::npos) << lines;
  const u16 item = Item_ForMailType(0);
  const u16 before = InBag(item);
  Keys({0x1, 0x80, 0x1, 0x1, 0x80, 0x1, 0x1}, 60);
  EXPECT_EQ(InBag(item), before + 1);
  EXPECT_FALSE(Stored(6));
  Keys({0x2});
  EXPECT_TRUE(Closed());
}

// Nine mails scroll the list of seven rows: putting the last one away
// moves the scroll position up one, so the cursor's row now holds the
// eighth mail (and not the cancel item), which goes the same way.
TEST_F(MailboxGame, PuttingAwayTheLastOfAScrolledListKeepsTheCursorOnAMail) {
  Open({0, 1, 2, 3, 4, 5, 6, 7, 8});
  Keys({0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, 4);
  const std::vector<u32> putAway = {0x1, 0x80, 0x1, 0x1, 0x80, 0x1, 0x1};
  Keys(putAway, 60);
  EXPECT_FALSE(Stored(8));
  EXPECT_TRUE(Stored(7));
  Keys(putAway, 60);
  EXPECT_FALSE(Stored(7)) << "the cursor's row held the eighth mail";
  EXPECT_TRUE(Stored(6));
  Keys({0x2});
  EXPECT_TRUE(Closed());
}

// The visits that leave the field: reading comes back to the list with
// the mail kept; write-and-give with no creature chosen (the party menu
// does not confirm) comes back and puts the mail in the bag instead.
TEST_F(MailboxGame, ReadingKeepsTheMailAndWriteAndGiveWithoutACreaturePutsItAway) {
  const struct {
    const char *what;
    std::vector<u32> keys;
    bool stored;
    u16 added;
  } cases[] = {{"read", {0x1, 0x1}, true, 0}, {"write and give", {0x1, 0x80, 0x1, 0x1, 0x1}, false, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    UsePartyMenuFiles();
    Open({3});
    // The written mail given to no creature: B at the party menu.
    ftest::PartyMenuPlayer player;
    player.Back();
    sPartyMenu = &player;
    const u16 item = Item_ForMailType(3);
    const u16 before = InBag(item);
    bool stopped = false;
    bool read = false;
    for (u32 k : c.keys) {
      Tap(k);
      for (u32 f = 0; f < 120; f++) {
        // The mail read is closed with A.
        if (ftest::WaitingMailViewer(sFieldSystem)) {
          read = true;
          Tap(0x1);
        }
        ASSERT_EQ(Passes(1), "");
        stopped = stopped || !sFieldSystem->runningFieldMap;
      }
    }
    EXPECT_EQ(read, c.stored) << "only reading shows the mail";
    EXPECT_TRUE(stopped) << "the field map stopped for the visit";
    EXPECT_TRUE(sFieldSystem->runningFieldMap);
    if (!c.stored) Keys({0x1});  // the bag's message read
    EXPECT_EQ(Stored(3), c.stored);
    EXPECT_EQ(InBag(item), before + c.added);
    EXPECT_EQ(player.Done(), !c.stored);
    Keys({0x2});
    EXPECT_TRUE(Closed());
  }
}

// Give with no creature chosen (the party menu leaves slot 7): the field
// map stops for it and comes back, message 5, and the mail stays.
TEST_F(MailboxGame, GivingWithNoCreatureChosenLeavesTheMailInPlace) {
  UsePartyMenuFiles();
  Open({4});
  ftest::PartyMenuPlayer player;
  player.Back();
  sPartyMenu = &player;
  bool stopped = false;
  Keys({0x1}, 60);
  Tap(0x80);
  Tap(0x80);
  Tap(0x1);
  for (u32 f = 0; f < 200; f++) {
    ASSERT_EQ(Passes(1), "");
    stopped = stopped || !sFieldSystem->runningFieldMap;
  }
  EXPECT_TRUE(stopped) << "the field map stopped for the party menu";
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
  Keys({0x1}, 40);  // message 5 read
  EXPECT_TRUE(Stored(4));
  Keys({0x2});
  EXPECT_TRUE(Closed());
}

// A planted patch and one never seen, saved with the game clock: the
// warp three hours later grows the planted one a stage over the clock's
// minutes; the unseen one waits.
TEST_F(GameStart, ABerryPatchGrowsOverTheClockOnAWarp) {
  RTC_SetHostClock(2027, 1, 10, 9, 0, 0);
  const romfix::FSystemData system = ClockOfThisConsole(10, 0, 8, 59);
  const BerryPatch patches[2] = {{1, 1, 181, 0, 0, 0, 0, 100, 5, 0, 1},  // berry 1: 3 hours a stage
                                 {1, 5, 600, 0, 0, 0, 7, 100, 3, 0, 0}};
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1}, {}, 1, {}, 0, 0, &system, 0, 14,
             {Saved(kMiscBlock, 0, patches, 2)});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  const auto *grown = (const BerryPatch *)MiscSaveBlock_GetBerryPatches(sFieldSystem->saveData);
  EXPECT_EQ(grown[0].growthStage, 1);
  EXPECT_EQ(grown[0].minutesRemaining, 180) << "the continue caught up one minute";
  RTC_SetHostClock(2027, 1, 10, 12, 0, 30);
  ASSERT_EQ(Passes(12), "");
  ASSERT_NE(FieldSystem_StartMapChangeWarpTask(sFieldSystem, (s32)fkit::kMapB, 0), nullptr);
  for (u32 f = 0; f < 300 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(grown[0].growthStage, 2);
  EXPECT_EQ(grown[0].minutesRemaining, 180);
  EXPECT_EQ(grown[0].moisture, 100 - 3 * 15) << "three hours dried at 15 an hour";
  EXPECT_EQ(grown[1].growthStage, 5);
  EXPECT_EQ(grown[1].minutesRemaining, 600);
}

// A creature roaming route 4 of the saved game: the continue's map load
// scatters it off its own map; a warp into building B then moves the
// player's recent maps on, and the creature stays where it is.
TEST_F(GameStart, TheContinueScattersARoamerAndAWarpMovesThePlayersMapsOn) {
  Roamer roamer{304, 0, 0, 144, 100, 60, 0, 1, 0};
  const u8 route = 4;
  const u32 current = fkit::kMapA;
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1}, {}, 1, {}, 0, 0, nullptr, 0, 14,
             {Saved(kSpecialEncountersBlock, offsetof(SpecialEncounter, roamers), &roamer, 1),
              Saved(kSpecialEncountersBlock, offsetof(SpecialEncounter, currentMap), &current, 1),
              Saved(kSpecialEncountersBlock, offsetof(SpecialEncounter, roamerRoute), &route, 1)});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  SpecialEncounter *block = SaveData_GetSpecialEncounters(sFieldSystem->saveData);
  ASSERT_TRUE(SpecialEncounter_IsRoamerActive(block, 0));
  const u32 to = SpecialEncounter_GetRoamerRouteIndex(block, 0);
  EXPECT_NE(to, 4u);
  EXPECT_EQ(Roamer_GetData(SpecialEncounter_GetRoamer(block, 0), ROAMER_DATA_MAP), 300 + to);
  ASSERT_NE(FieldSystem_StartMapChangeWarpTask(sFieldSystem, (s32)fkit::kMapB, 0), nullptr);
  for (u32 f = 0; f < 300 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(block->currentMap, fkit::kMapB);
  EXPECT_EQ(block->previousMap, fkit::kMapA);
  EXPECT_EQ(SpecialEncounter_GetRoamerRouteIndex(block, 0), to);
}

// Two roamers of species 144 (slots 0 and 1) and a wild battle against one
// from a field task, ending with the creature's hit points and status as
// the battle left them: run from, it keeps them in the first slot only;
// beaten it is retired as defeated, caught with the bag's balls as caught;
// the second slot stays as saved.
TEST_F(GameStart, AFoughtRoamerKeepsItsHitPointsOrIsRetiredAsTheBattleEnded) {
  enum How { RUN, BEAT, CATCH };
  struct Case {
    How how;
    u32 hp;
    bool retired;
    u16 state;
  };
  for (const Case &c : {Case{RUN, 9, false, 0}, Case{BEAT, 9, true, 2}, Case{CATCH, 5, true, 1}}) {
    SCOPED_TRACE(c.how);
    TearDown();
    SetUp();
    const Roamer saved[2] = {{304, 0, 0, 144, 100, 60, 0, 1, 0}, {305, 0, 0, 144, 90, 60, 0, 1, 0}};
    const u8 routes[2] = {4, 5};
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 5, z0 + 5, 1}, {}, 1, {}, 0, 0, nullptr, 0, 14,
               {Saved(kSpecialEncountersBlock, offsetof(SpecialEncounter, roamers), saved, 2),
                Saved(kSpecialEncountersBlock, offsetof(SpecialEncounter, roamerRoute), routes, 2)});
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
    FieldSystem *fs = sFieldSystem;
    StrongLead();
    if (c.how == RUN) ftest::BattleMenuPlayer::Flee(true);
    if (c.how == CATCH) ThrowBalls(fkit::kKitSureBall);
    FieldBattleDTO *dto = FieldBattleDTO_New(HEAP_FIELD, 0);
    FieldBattleDTO_Init(dto, fs);
    Voskel *z = Voskel_New(HEAP_FIELD);
    Voskel_InitWith(z, 144, 5, 10, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
    const u32 hp = c.hp, status = 0x108;  // the status's low byte is kept
    Voskel_SetValue(z, VOSKEL_VALUE_CURRENT_HP, &hp);
    Voskel_SetValue(z, VOSKEL_VALUE_STATUS, &status);
    Party_AddVoskel(dto->parties[1], z);
    Heap_Free(z);
    Encounter_NewVsWild(fs, dto);
    for (u32 f = 0; f < 6000 && fs->task; f++) ASSERT_EQ(Passes(1), "");
    ftest::BattleMenuPlayer::Flee(false);
    f_battle_start_test::gAfterEachStep = nullptr;
    ASSERT_EQ(fs->task, nullptr);
    SpecialEncounter *block = SaveData_GetSpecialEncounters(fs->saveData);
    const Roamer *first = SpecialEncounter_GetRoamer(block, 0), *second = SpecialEncounter_GetRoamer(block, 1);
    EXPECT_EQ(SpecialEncounter_IsRoamerActive(block, 0), !c.retired) << c.how;
    if (!c.retired) {
      EXPECT_EQ(first->hp, c.hp);
      EXPECT_EQ(first->status, 0x08);
    } else {
      EXPECT_EQ(first->species, 0);
    }
    EXPECT_EQ(*VarsFlags_GetVarAddress(SaveData_GetVarsFlags(fs->saveData), 16480), c.state);
    EXPECT_TRUE(SpecialEncounter_IsRoamerActive(block, 1));
    EXPECT_EQ(second->hp, 90);
    EXPECT_EQ(second->status, 0);
  }
}

// A roamer whose route is the player's map (the route table's row made map
// A after the continue scattered it): fought and escaped from, it leaves
// the map.
TEST_F(GameStart, AFoughtRoamerOnThePlayersMapLeavesIt) {
  const Roamer saved = {304, 0, 0, 144, 100, 60, 0, 1, 0};
  const u8 route = 4;
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 5, z0 + 5, 1}, {}, 1, {}, 0, 0, nullptr, 0, 14,
             {Saved(kSpecialEncountersBlock, offsetof(SpecialEncounter, roamers), &saved, 1),
              Saved(kSpecialEncountersBlock, offsetof(SpecialEncounter, roamerRoute), &route, 1)});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  ASSERT_EQ(Passes(2), "");
  SpecialEncounter *block = SaveData_GetSpecialEncounters(sFieldSystem->saveData);
  const u32 here = SpecialEncounter_GetRoamerRouteIndex(block, 0);
  auto *routes = (u32 *)PORT_AssetTestFind(QZ_GAME_CODE, "roaming_voskel_RoamingVoskelRoutes", nullptr);
  ASSERT_NE(routes, nullptr);
  routes[here] = fkit::kMapA;
  ASSERT_NO_FATAL_FAILURE(RunFromWild(144));
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_NE(SpecialEncounter_GetRoamerRouteIndex(block, 0), here);
  EXPECT_NE(Roamer_GetData(SpecialEncounter_GetRoamer(block, 0), ROAMER_DATA_MAP), fkit::kMapA);
}

// A game saved with strength, flash, defog and the cycling road on: a
// warp from map A into building B (no cave) from a field task ends them
// all; building B's own matrix keeps the map history as it was.
TEST_F(GameStart, AWarpIntoBuildingBEndsTheOldMapsFieldMoves) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1}, {}, 1, {2402, 2426, 2427, 2452});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  VarsFlags *vars = SaveData_GetVarsFlags(sFieldSystem->saveData);
  ASSERT_TRUE(SystemFlag_CheckFlashActive(vars)) << "a continue keeps them";
  const OverworldMapHistory history =
      *FieldOverworldState_GetMapHistory(SaveData_GetFieldOverworldState(sFieldSystem->saveData));
  ASSERT_NE(FieldSystem_StartMapChangeWarpTask(sFieldSystem, (s32)fkit::kMapB, 0), nullptr);
  for (u32 f = 0; f < 300 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapB);
  EXPECT_FALSE(SystemFlag_HandleStrengthActive(vars, SYSTEM_FLAG_OP_CHECK));
  EXPECT_FALSE(SystemFlag_CheckFlashActive(vars));
  EXPECT_FALSE(SystemFlag_CheckDefogActive(vars));
  EXPECT_FALSE(SystemFlag_CheckOnCyclingRoad(vars));
  EXPECT_EQ(FieldOverworldState_GetMapHistory(SaveData_GetFieldOverworldState(sFieldSystem->saveData))->index,
            history.index);
}

// The underground's map changes from a field task, as its menu starts
// them, over a game saved at (100, 200) of the main matrix's cell (3, 6):
// the prompt's yes, a save that works (the kit's save script answers
// with its variable, 1), the entry animations around the core change onto the underground's
// (72, 104); then the way back to where he went down.
class UndergroundRoads : public GameStart {
 protected:
  void SetUp() override {
    GameStart::SetUp();
    UseKitFile("a/1/7/7");  // the animations' graphics
  }
  // Frames until the task stack is empty, `answer` pressed every other
  // frame while the prompt's yes/no menu waits; false when it never
  // empties.
  // What the kit's save script will answer.
  static void SaveAnswers(u16 answer) {
    *VarsFlags_GetVarAddress(SaveData_GetVarsFlags(sFieldSystem->saveData), fkit::kKitSaveAnswerVar) = answer;
  }
  static bool RunUndergroundTask(u32 answer) {
    for (u32 f = 0; f < 600 && sFieldSystem->task; f++) {
      const auto *c = (const MapChangeUndergroundContext *)FieldTask_GetEnv(sFieldSystem->task);
      const bool asking = c && c->state == 2 && c->yesNoMenu;
      Press(asking && f % 2 ? answer : 0);
      if (Passes(1) != "") return false;
    }
    Press(0);
    return !sFieldSystem->task;
  }
};

TEST_F(UndergroundRoads, YesAndASaveTakeThePlayerDownAndTheWayBackEndsWhereHeWentDown) {
  SaveOnMapA({0, -1, 100, 200, 1});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  SaveAnswers(1);
  ASSERT_NE(FieldTask_SetUndergroundMapChange(sFieldSystem), nullptr);
  ASSERT_TRUE(RunUndergroundTask(PAD_BUTTON_A));
  EXPECT_EQ(gFieldLeastScriptId, fkit::kKitSaveScript) << "the save script";
  EXPECT_EQ(sFieldSystem->mapLoadType, (u32)MAP_LOAD_TYPE_UNDERGROUND);
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
  EXPECT_EQ(sFieldSystem->location->mapId, 2);
  EXPECT_EQ(sFieldSystem->location->x, 72);
  EXPECT_EQ(sFieldSystem->location->z, 104);
  const Location *back = FieldOverworldState_GetSpecialLocation(SaveData_GetFieldOverworldState(sFieldSystem->saveData));
  EXPECT_EQ(back->mapId, 0);
  EXPECT_EQ(back->x, 100);
  EXPECT_EQ(back->z, 200);
  EXPECT_EQ(back->faceDirection, 1);

  ASSERT_NE(FieldTask_SetUndergroundMapChange(sFieldSystem), nullptr);
  ASSERT_TRUE(RunUndergroundTask(0));
  EXPECT_EQ(sFieldSystem->mapLoadType, (u32)MAP_LOAD_TYPE_FIELD);
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
  EXPECT_EQ(sFieldSystem->location->mapId, 0);
  EXPECT_EQ(sFieldSystem->location->x, 100);
  EXPECT_EQ(sFieldSystem->location->z, 200);
}

// No, and a save that fails (the save script's answer 0), leave him where he
// was on the field, the objects moving again.
TEST_F(UndergroundRoads, NoOrAFailedSaveKeepsThePlayerOnTheField) {
  const struct {
    u32 answer;
    s32 saveResult;
    u32 scripts;  // started
  } cases[] = {{PAD_BUTTON_B, 1, 0}, {PAD_BUTTON_A, 0, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.answer);
    TearDown();
    SetUp();
    SaveOnMapA({0, -1, 100, 200, 1});
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    SaveAnswers((u16)c.saveResult);
    const u32 scripts = gFieldLeastScriptCount;
    MapObjectMan_PauseAllMovement(sFieldSystem->mapObjMan);  // as the underground's menu leaves them
    ASSERT_NE(FieldTask_SetUndergroundMapChange(sFieldSystem), nullptr);
    ASSERT_TRUE(RunUndergroundTask(c.answer));
    EXPECT_EQ(gFieldLeastScriptCount, scripts + c.scripts);
    EXPECT_EQ(sFieldSystem->mapLoadType, (u32)MAP_LOAD_TYPE_FIELD);
    EXPECT_EQ(sFieldSystem->location->mapId, 0);
    EXPECT_EQ(sFieldSystem->location->x, 100);
    EXPECT_FALSE(MapObject_IsMovementPaused(PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar)));
  }
}

TEST_F(UndergroundRoads, TwoOverworldCellsMapToOneAndNoneLiesBesideColumn0OrAboveRow6) {
  const struct {
    s32 x, z;
    BOOL mapped;
    s32 ux, uz;
  } cases[] = {{3 * 32, 6 * 32, TRUE, 72, 104},   {2 * 32 + 31, 7 * 32, TRUE, 55, 119},
               {1 * 32, 6 * 32, TRUE, 40, 104},   {4 * 32, 8 * 32 + 5, TRUE, 87, 136},
               {31, 6 * 32, FALSE, 0, 0},         {3 * 32, 5 * 32 + 31, FALSE, 0, 0}};
  for (const auto &c : cases) {
    s32 ux = 0, uz = 0;
    EXPECT_EQ(Underground_PositionFor(c.x, c.z, &ux, &uz), c.mapped) << c.x << "," << c.z;
    if (c.mapped) {
      EXPECT_EQ(ux, c.ux) << c.x;
      EXPECT_EQ(uz, c.uz) << c.z;
    }
  }
  // Map A lies in row 3: no task, no map change, after an assertion.
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  const u32 asserts = ftest::gAsserts;
  EXPECT_EQ(FieldTask_SetUndergroundMapChange(sFieldSystem), nullptr);
  EXPECT_EQ(ftest::gAsserts, asserts + 1);
  EXPECT_EQ(sFieldSystem->task, nullptr);
  ASSERT_EQ(Passes(4), "");
  EXPECT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapA);
}

namespace {
// A field task whose steps a case gives; it ends after the last.
std::vector<std::function<void(FieldTask *)>> gSteps;
BOOL StepsTask(FieldTask *task) {
  u32 *state = FieldTask_GetState(task);
  if (*state >= gSteps.size()) return TRUE;
  gSteps[(*state)++](task);
  return FALSE;
}
}  // namespace

// From map A: into the union room and out again by its exit; into the
// colosseum (building B); there a secret base's change onto map A's place
// keeps building B's matrix; and refused while the field map runs.
TEST_F(UndergroundRoads, TheLinkRoomsKeepTheWayBackAndTheSecretBaseChangeKeepsTheTerrain) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 3});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  FieldOverworldState *state = SaveData_GetFieldOverworldState(sFieldSystem->saveData);
  auto RunSteps = [&](std::vector<std::function<void(FieldTask *)>> steps) {
    gSteps = std::move(steps);
    ASSERT_NE(FieldSystem_CreateTask(sFieldSystem, StepsTask, nullptr), nullptr);
    for (u32 f = 0; f < 600 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
    ASSERT_EQ(sFieldSystem->task, nullptr);
  };
  auto ExpectHere = [](const Location *l, s32 map, s32 x, s32 z, s32 facing, const char *what) {
    EXPECT_EQ(l->mapId, map) << what;
    EXPECT_EQ(l->x, x) << what;
    EXPECT_EQ(l->z, z) << what;
    EXPECT_EQ(l->faceDirection, facing) << what;
  };

  RunSteps({[](FieldTask *t) { FieldTask_StartUnionRoomEntry(t); }});
  ExpectHere(sFieldSystem->location, 466, 8, 14, 0, "the union room's entry");
  EXPECT_EQ(sFieldSystem->mapLoadType, (u32)MAP_LOAD_TYPE_UNION_ROOM);
  ExpectHere(FieldOverworldState_GetSpecialLocation(state), (s32)fkit::kMapA, x0 + 4, z0 + 5, 1, "the way back");
  FieldSystem_StartUnionRoomExitTask(sFieldSystem);
  for (u32 f = 0; f < 600 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  ExpectHere(sFieldSystem->location, (s32)fkit::kMapA, x0 + 4, z0 + 5, 1, "out of the union room");
  EXPECT_EQ(sFieldSystem->mapLoadType, (u32)MAP_LOAD_TYPE_FIELD);
  EXPECT_EQ(sFieldSystem->unionRoomMan, nullptr);
  EXPECT_TRUE(sFieldSystem->runningFieldMap);

  RunSteps({[](FieldTask *t) { FieldTask_StartChangeMapColosseum(t, (s32)fkit::kMapB, -1, 4, 6, 2); }});
  ExpectHere(sFieldSystem->location, (s32)fkit::kMapB, 4, 6, 2, "the colosseum");
  EXPECT_EQ(sFieldSystem->mapLoadType, (u32)MAP_LOAD_TYPE_COLOSSEUM);
  EXPECT_TRUE(sFieldSystem->runningFieldMap) << "started without a fade-in";
  ExpectHere(FieldOverworldState_GetSpecialLocation(state), (s32)fkit::kMapA, x0 + 4, z0 + 5, 1, "the way back");

  static FieldTask *refused;
  refused = reinterpret_cast<FieldTask *>(1);
  const u32 asserts = ftest::gAsserts;
  RunSteps({[](FieldTask *t) {
    const Location there = {(s32)fkit::kMapA, -1, 3, 4, 1};
    refused = FieldTask_ChangeMapKeepingTerrain(t, &there);
  }});
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(ftest::gAsserts, asserts + 1);
  const u8 matrix = MapMatrix_GetMatrixID(sFieldSystem->mapMatrix);
  RunSteps({[](FieldTask *t) { FieldTransition_FinishMap(t); },
            [](FieldTask *t) {
              const Location there = {(s32)fkit::kMapA, -1, 3, 4, 1};
              FieldTask_ChangeMapKeepingTerrain(t, &there);
            },
            [](FieldTask *t) { FieldTransition_StartMap(t); }});
  ExpectHere(sFieldSystem->location, (s32)fkit::kMapA, 3, 4, 1, "the secret base's change");
  EXPECT_EQ(MapMatrix_GetMatrixID(sFieldSystem->mapMatrix), matrix) << "building B's matrix kept";
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
}

// The animations over map A, each started as the map change tasks start
// them and watched after every pass of the main loop: the slot's sprite
// position, the state, the fades.
class UndergroundAnimations : public UndergroundRoads {
 protected:
  struct Seen {
    s32 state = 0, counter = 0;
    FX_fx32 y[2] = {};
    bool slot[2] = {};
    bool fading = false;
  };
  // The passes until the done flag is set (at most 400); what each left.
  std::vector<Seen> Watch(u32 type) {
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 1});
    std::vector<Seen> seen;
    if (!ContinueOnSavedMap() || Passes(2) != "") return seen;
    heapFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
    done_ = 0;
    const UndergroundMapTransition *t = UndergroundMapTransition_StartTransition(sFieldSystem, type, &done_);
    if (!t) return seen;
    for (u32 f = 0; f < 400 && !done_; f++) {
      if (Passes(1) != "") break;
      if (done_) break;
      Seen n;
      n.state = t->state, n.counter = t->counter, n.fading = !IsScreenFadeDone();
      for (u32 i = 0; i < 2; i++) {
        n.slot[i] = t->slots[i].data != nullptr;
        n.y[i] = n.slot[i] ? t->slots[i].data->position.y : 0;
      }
      seen.push_back(n);
    }
    return seen;
  }
  void ExpectEndedClean() {
    EXPECT_EQ(done_, 1u);
    ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), heapFree_) << "sprites and parameter block freed";
  }
  u32 done_ = 0, heapFree_ = 0;
};

// The jump: step k of it in pass k + 2 (pass 1 hides the avatar, 2 fills
// the slots); 2 on the 16th starts the fade, the 17th puts the sprite
// back at 69, the 18th ends it with the hole's.
TEST_F(UndergroundAnimations, TheJumpStartsTheFadeOnItsSixteenthStepAndEndsOnItsEighteenth) {
  const std::vector<Seen> seen = Watch(UG_TRANSITION_ENTER_START);
  ASSERT_GT(seen.size(), 20u);
  auto Step = [&](u32 k) { return seen[k + 1]; };
  EXPECT_EQ(Step(1).y[0], 69 * 4096) << "sin 0";
  EXPECT_EQ(Step(8).y[0], 69 * 4096 - 16 * FX_SinIdx(7 * 2048));
  EXPECT_FALSE(Step(15).fading);
  EXPECT_TRUE(Step(16).fading);
  EXPECT_EQ(Step(17).y[0], 69 * 4096);
  EXPECT_EQ(Step(17).state, 2);
  EXPECT_EQ(Step(18).state, 3);
  ExpectEndedClean();
}

TEST_F(UndergroundAnimations, TheDescentPasses384AfterTwentyFourStepsWrapsAndLandsOn69) {
  const std::vector<Seen> seen = Watch(UG_TRANSITION_ENTER_ARRIVE);
  ASSERT_GT(seen.size(), 40u);
  auto Step = [&](u32 k) { return seen[k + 1]; };
  EXPECT_EQ(Step(1).y[0], 200 * 4096);
  EXPECT_EQ(Step(23).y[0], 376 * 4096);
  EXPECT_EQ(Step(24).y[0], -32 * 4096);
  EXPECT_EQ(Step(36).y[0], 64 * 4096);
  EXPECT_EQ(Step(37).y[0], 69 * 4096);
  EXPECT_EQ(Step(37).state, 3) << "landed with the fade done";
  ExpectEndedClean();
}

TEST_F(UndergroundAnimations, TheWhiteFadeStartsWhenTheSecondRiseBringsTheSpriteBelow300) {
  const std::vector<Seen> seen = Watch(UG_TRANSITION_EXIT_START);
  size_t first = 0;
  while (first < seen.size() && !seen[first].fading) first++;
  ASSERT_LT(first, seen.size());
  ASSERT_GT(first, 0u);
  EXPECT_EQ(seen[first].y[0], 296 * 4096);
  EXPECT_EQ(seen[first - 1].y[0], 304 * 4096);
  EXPECT_EQ(seen[first].counter, 0);
  ExpectEndedClean();
}

TEST_F(UndergroundAnimations, OnArrivalTheEmergedSpriteGoesSixFramesAfterTheAvatarShowsWhileTheHoleCloses) {
  const std::vector<Seen> seen = Watch(UG_TRANSITION_EXIT_ARRIVE);
  size_t shown = 0;
  while (shown < seen.size() && seen[shown].state != 4) shown++;
  ASSERT_LT(shown + 6, seen.size());
  EXPECT_EQ(seen[shown].counter, 6);
  for (size_t f = shown; f < shown + 6; f++) EXPECT_TRUE(seen[f].slot[0]) << f - shown;
  EXPECT_FALSE(seen[shown + 6].slot[0]);
  EXPECT_EQ(seen[shown + 6].counter, -1);
  EXPECT_TRUE(seen[shown + 6].slot[1]) << "the hole still closing";
  ExpectEndedClean();
}

TEST_F(UndergroundAnimations, ATypePastThreeStartsNothing) {
  const u32 asserts = ftest::gAsserts;
  u32 done = 0;
  EXPECT_EQ(UndergroundMapTransition_StartTransition(nullptr, 4, &done), nullptr);
  EXPECT_EQ(ftest::gAsserts, asserts + 1);
  EXPECT_EQ(done, 0u);
}

// A script's message from a field task on map A, as the message commands
// print it: the first one adds the field's window on layer 3 from tile 567
// and frames it; one while the box is open clears it without a new frame;
// the default delay follows the saved text speed (slow 8, fast 1); with no
// script manager running the context's calls print nothing.
TEST_F(UndergroundRoads, AScriptsMessageOpensTheFieldsBoxOnceAndPrintsAtTheTextSpeed) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 3});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  FieldSystem *fs = sFieldSystem;
  Options *options = (Options *)SaveData_GetOptions(fs->saveData);
  ScriptContext ctx = {};
  ctx.fieldSystem = fs;
  for (auto [speed, delay] : {std::pair{0u, 8u}, {1u, 4u}, {2u, 1u}}) {
    Options_SetTextSpeed(options, speed);
    ScriptMessageOptions o = {9, 9, 9};
    ScriptMessageOptions_Init(&o, &ctx);
    EXPECT_EQ(o.textFrameDelay, delay) << speed;
    EXPECT_EQ(o.autoScrollFlags, 0u);
    EXPECT_EQ(o.font, 1u);
  }
  Options_SetTextSpeed(options, 0);

  static Window window;
  static u8 open, printer;
  static ScriptMessage msg;
  static MessageLoader *loader;
  Window_Init(&window);
  open = 0, printer = TEXT_PRINTER_NONE;
  msg = {String_Init(1024, HEAP_FIELD), String_Init(1024, HEAP_FIELD), StringTemplate_Default(HEAP_FIELD), &window,
         &open, &printer};
  loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, 414, HEAP_FIELD);
  ScriptMessage_Show(&ctx, loader, 2, TRUE, nullptr);
  EXPECT_EQ(open, 0) << "no script manager: nothing";
  const u16 *map = (const u16 *)Bg_GetTilemapBuffer(fs->bgConfig, FIELD_MESSAGE_LAYER);
  static u32 framesPrinting;
  framesPrinting = 0;
  gSteps = {
      [](FieldTask *) { ScriptMessage_ShowWith(sFieldSystem, &msg, loader, 2, TRUE, nullptr); },
      [](FieldTask *t) {
        if (!FieldMessage_FinishedPrinting(printer)) --*FieldTask_GetState(t), framesPrinting++;
      },
      [](FieldTask *) {
        ((u16 *)Bg_GetTilemapBuffer(sFieldSystem->bgConfig, FIELD_MESSAGE_LAYER))[18 * 32 + 1] = 0;
        MessageLoader_Free(loader);
        loader = MessageLoader_Init(MESSAGE_LOADER_NARC_HANDLE, 26, 213, HEAP_FIELD);
        String *arg = String_Init(16, HEAP_FIELD);
        const std::vector<u16> month = romfix::FCodes("MONTH2");
        String_CopyNumChars(arg, month.data(), (u32)month.size());
        StringTemplate_SetString(msg.strTemplate, 0, arg);
        String_Free(arg);
        ScriptMessage_ShowInstantWith(sFieldSystem, &msg, loader, 36);
      },
  };
  ASSERT_NE(FieldSystem_CreateTask(fs, StepsTask, nullptr), nullptr);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(open, 1);
  EXPECT_EQ(window.bgLayer, FIELD_MESSAGE_LAYER);
  EXPECT_EQ(window.baseTile, FIELD_MESSAGE_TILES);
  EXPECT_EQ(map[18 * 32 + 0], FIELD_MESSAGE_FRAME_TILES | 0xA000) << "framed";
  EXPECT_NE(printer, TEXT_PRINTER_NONE);
  for (u32 f = 0; f < 600 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(fs->task, nullptr);
  EXPECT_GT(framesPrinting, 1u) << "letter by letter over frames";
  EXPECT_EQ(map[18 * 32 + 1], 0) << "an open box gets no new frame";
  EXPECT_TRUE(FieldMessage_FinishedPrinting(printer)) << "printed at once";
  // The same text placed by hand in a twin window off the box's tiles.
  Window twin;
  Window_Init(&twin);
  Window_Add(fs->bgConfig, &twin, FIELD_MESSAGE_LAYER, 2, 1, 27, 4, FIELD_MESSAGE_PALETTE, 1);
  Window_FillTilemap(&twin, 15);
  String *byHand = String_Init(32, HEAP_FIELD);
  const std::vector<u16> text = romfix::FCodes("G36 MONTH2");
  String_CopyNumChars(byHand, text.data(), (u32)text.size());
  Text_AddPrinterWithParams(&twin, 1, byHand, 0, 0, 0, nullptr);
  const u32 bytes = 27u * 4 * 32;
  EXPECT_EQ(std::vector<u8>((const u8 *)window.pixels, (const u8 *)window.pixels + bytes),
            std::vector<u8>((const u8 *)twin.pixels, (const u8 *)twin.pixels + bytes))
      << "the message with its argument";
  u32 ink = 0;
  for (u32 i = 0; i < bytes; i++) ink += ((const u8 *)window.pixels)[i] != 0xFF;
  EXPECT_GT(ink, 0u);
  EXPECT_EQ(map[19 * 32 + 2] & 0x3FF, FIELD_MESSAGE_TILES) << "the box's tiles from 567";

  // A phrase sentence with speed-up mode 0xFF is drawn whole within the
  // call; with another mode it prints letter by letter.
  ScriptMessage_ShowSentenceWith(fs, &msg, 2, 2, 7, 0, SCRIPT_MESSAGE_INSTANT);
  EXPECT_TRUE(FieldMessage_FinishedPrinting(printer));
  EXPECT_EQ(std::vector<u16>(msg.message->data, msg.message->data + msg.message->size),
            romfix::FCodes("P2 W1_1 W0_0 "))
      << "pattern 2 with words 7 and 0";
  ink = 0;
  for (u32 i = 0; i < bytes; i++) ink += ((const u8 *)window.pixels)[i] != 0xFF;
  EXPECT_GT(ink, 0u) << "drawn within the call";
  ScriptMessage_ShowSentenceWith(fs, &msg, 2, 2, 7, 0, TRUE);
  EXPECT_FALSE(FieldMessage_FinishedPrinting(printer));
  for (u32 f = 0; f < 600 && !FieldMessage_FinishedPrinting(printer); f++) ASSERT_EQ(Passes(1), "");
  String_Free(byHand);
  Window_Remove(&twin);
  Window_Remove(&window);
  MessageLoader_Free(loader);
  StringTemplate_Free(msg.strTemplate);
  String_Free(msg.message);
  String_Free(msg.temp);
}

StringTemplate *sMenuTemplate;

// A script's choice menus from a field task on map A, driven by the keys:
// a one-column menu of four entries wraps the cursor and one of three
// doesn't; B without cancel leaves the menu open, with it writes the
// cancel value; the manager frees itself once the answer is written.
TEST_F(UndergroundRoads, AScriptsMenuWrapsFromFourEntriesAndAnswersItsVariable) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 3});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  struct Case {
    u8 entries, cancel;
    std::vector<u32> keys;
    u16 answer;
  } const cases[] = {
      {4, 1, {PAD_KEY_UP, PAD_BUTTON_A}, 13},
      {3, 1, {PAD_KEY_UP, PAD_BUTTON_A}, 10},
      {4, 1, {PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_BUTTON_A}, 10},
      {3, 1, {PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_KEY_DOWN, PAD_BUTTON_A}, 12},
      {4, 0, {PAD_BUTTON_B, PAD_KEY_DOWN, PAD_BUTTON_A}, 11},
      {3, 1, {PAD_BUTTON_B}, FIELD_MENU_CANCELED},
  };
  sMenuTemplate = StringTemplate_Default(HEAP_FIELD);
  static u16 answer;
  static const Case *now;
  static FieldMenuManager *manager;
  const u32 free4 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  for (const Case &c : cases) {
    now = &c;
    gSteps = {[](FieldTask *) {
      manager = FieldMenuManager_New(sFieldSystem, 20, 2, 0, now->cancel, &answer, sMenuTemplate,
                                     nullptr, nullptr);
      for (u32 i = 0; i < now->entries; i++) FieldMenuManager_AddMenuEntry(manager, i, 10 + i);
      FieldMenuManager_ShowSingleColumnMenu(manager);
    }};
    ASSERT_NE(FieldSystem_CreateTask(sFieldSystem, StepsTask, nullptr), nullptr);
    ASSERT_EQ(Passes(2), "");
    ASSERT_EQ(answer, FIELD_MENU_BUILDING);
    EXPECT_EQ(manager->window.height, c.entries * 2);
    EXPECT_EQ(manager->window.baseTile, FIELD_MENU_TILES);
    for (u32 key : c.keys) {
      ASSERT_EQ(Passes(4), "");
      Tap(key);
      if (key == PAD_BUTTON_B && !c.cancel) {
        EXPECT_EQ(answer, FIELD_MENU_BUILDING) << "no cancel: still open";
      }
    }
    ASSERT_EQ(Passes(2), "");
    EXPECT_EQ(answer, c.answer) << (int)c.entries << " entries, keys " << c.keys.size();
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), free4) << "the manager and its strings freed";
  }
  StringTemplate_Free(sMenuTemplate);
}

// A list of nine entries, the first a header row: eight rows shown, the
// bottom anchor moves it up 16 tiles, the cursor never rests on the
// header; the remembered positions reopen the list where it was left.
TEST_F(UndergroundRoads, AScriptsListShowsEightRowsSkipsItsHeaderAndRemembersItsPlace) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 3});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  sMenuTemplate = StringTemplate_Default(HEAP_FIELD);
  static u16 answer, listPos, cursorPos;
  static FieldMenuManager *manager;
  static BOOL remember;
  auto Open = [&](BOOL remembering) {
    remember = remembering;
    gSteps = {[](FieldTask *) {
      manager = FieldMenuManager_New2(sFieldSystem, 24, 20, 1, TRUE, &answer, sMenuTemplate, nullptr,
                                      nullptr);
      FieldMenuManager_AddListMenuEntry(manager, 0, FIELD_MENU_NO_ALT_TEXT, FIELD_MENU_HEADER_VALUE);
      for (u32 i = 1; i < 9; i++) FieldMenuManager_AddListMenuEntry(manager, i, FIELD_MENU_NO_ALT_TEXT, 20 + i);
      if (remember) {
        FieldMenuManager_ShowListMenuWithCursorPosition(manager, &listPos, &cursorPos);
      } else {
        FieldMenuManager_SetVerticalAnchor(manager, 1);
        FieldMenuManager_ShowListMenu(manager);
      }
    }};
    ASSERT_NE(FieldSystem_CreateTask(sFieldSystem, StepsTask, nullptr), nullptr);
    ASSERT_EQ(Passes(5), "");
    ASSERT_EQ(answer, FIELD_MENU_BUILDING);
  };
  Open(FALSE);
  EXPECT_EQ(manager->window.height, 16);
  EXPECT_EQ(manager->window.yPos, 4) << "20 - 16";
  EXPECT_EQ(manager->listTemplate.maxDisplay, 8);
  // The header row's letters in colours 3 and 4, an entry's in 1 and 2.
  auto Colours = [&](u32 row) {
    std::set<u32> seen;
    const Window &w = manager->window;
    for (u32 t = row * 2 * w.width; t < (row + 1) * 2 * w.width; t++)
      for (u32 b = 0; b < 32; b++) {
        const u8 v = ((const u8 *)w.pixels)[t * 32 + b];
        seen.insert(v & 0xF), seen.insert(v >> 4);
      }
    return seen;
  };
  EXPECT_TRUE(Colours(0).count(3) && Colours(0).count(4) && !Colours(0).count(1));
  EXPECT_TRUE(Colours(2).count(1) && !Colours(2).count(3));
  Tap(PAD_KEY_UP);
  Tap(PAD_BUTTON_A);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(answer, 21) << "the header is never chosen";

  listPos = 0, cursorPos = 1;
  Open(TRUE);
  EXPECT_EQ(manager->window.yPos, 20) << "no anchoring";
  for (u32 i = 0; i < 8; i++) {
    Tap(PAD_KEY_DOWN);
    ASSERT_EQ(Passes(2), "");
  }
  const u16 keptList = listPos, keptCursor = cursorPos;
  EXPECT_EQ(keptList + keptCursor, 8) << "the last row";
  EXPECT_GT(keptList, 0) << "scrolled";
  Tap(PAD_BUTTON_B);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(answer, FIELD_MENU_CANCELED);
  Open(TRUE);
  EXPECT_EQ(manager->listMenu->listPos, keptList);
  EXPECT_EQ(manager->listMenu->cursorPos, keptCursor);
  Tap(PAD_BUTTON_A);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(answer, 28);
  StringTemplate_Free(sMenuTemplate);
}

// Five entries in two columns take three rows, filled column by column
// (right from the first row is the fourth entry); a 29th entry is left out
// rather than written past the 28; a menu closed from outside writes no
// answer and frees what it held.
TEST_F(UndergroundRoads, AScriptsColumnsFillTopToBottomAndTheTwentyNinthEntryIsLeftOut) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 5, 3});
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  sMenuTemplate = StringTemplate_Default(HEAP_FIELD);
  static u16 answer;
  static FieldMenuManager *manager;
  const u32 free4 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  manager = FieldMenuManager_New(sFieldSystem, 1, 1, 0, TRUE, &answer, sMenuTemplate, nullptr, nullptr);
  ASSERT_NE(manager, nullptr);
  for (u32 i = 0; i < 29; i++) FieldMenuManager_AddMenuEntry(manager, i, i);
  EXPECT_EQ(manager->entryCount, 28);
  FieldMenuManager_ShowMultiColumnMenu(manager, 4);
  EXPECT_EQ(manager->window.height, 14) << "seven rows";
  FieldMenuManager_DeleteWithMenu(manager);
  EXPECT_EQ(answer, FIELD_MENU_BUILDING);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), free4);

  gSteps = {[](FieldTask *) {
    manager = FieldMenuManager_New(sFieldSystem, 1, 1, 0, TRUE, &answer, sMenuTemplate, nullptr, nullptr);
    for (u32 i = 0; i < 5; i++) FieldMenuManager_AddMenuEntry(manager, i, 10 + i);
    FieldMenuManager_ShowMultiColumnMenu(manager, 2);
  }};
  ASSERT_NE(FieldSystem_CreateTask(sFieldSystem, StepsTask, nullptr), nullptr);
  ASSERT_EQ(Passes(5), "");
  EXPECT_EQ(manager->window.height, 6) << "three rows";
  EXPECT_EQ(manager->window.width % 2, 0) << "two columns of one width";
  Tap(PAD_KEY_RIGHT);
  Tap(PAD_BUTTON_A);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(answer, 13);
  StringTemplate_Free(sMenuTemplate);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// Map A's sign runs the case's script: A at the sign, then the case's keys,
// one a frame, each followed by a frame without keys.
class SignScripts : public GameStart {
 protected:
  // With `cut`, the sign's script is the file's last and loses its last
  // `cut` bytes; `common`, when given, is the common file's scripts.
  void SignScript(const fkit::FieldScript &script, u32 cut = 0, const std::vector<fkit::FieldScript> &common = {}) {
    std::vector<fkit::FieldScript> entries(cut ? fkit::kKitSignScript : 20);
    for (fkit::FieldScript &e : entries) e.Cmd("End");
    entries[fkit::kKitSignScript - 1] = script;
    std::vector<romfix::Bytes> members(fkit::kScriptMembers, romfix::Bytes{0});
    members[fkit::kMapAInitScripts] = fkit::KitMapAInitScripts();
    members[fkit::kMapA] = romfix::ScriptFile(entries);
    members[fkit::kMapA].resize(members[fkit::kMapA].size() - cut);
    if (!common.empty()) members[kCommonFile] = romfix::ScriptFile(common);
    ASSERT_TRUE(romfix::WriteFile("a/0/1/0", romfix::Varc(members)));
  }
  // Continues before the sign, presses A and runs `frames` passes.
  // With `lead`, a strong lead in the party before the sign is read.
  void StartAtTheSign(u32 frames = 2, bool lead = false) {
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 3), 0, {}), nullptr);
    ASSERT_EQ(Passes(2), "");
    if (lead) StrongLead();
    fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    layerX_ = Bg_GetXOffset(sFieldSystem->bgConfig, 3), layerY_ = Bg_GetYOffset(sFieldSystem->bgConfig, 3);
    Keys({0x1});
    ASSERT_EQ(Passes(frames), "");
  }
  // The sign's script as `command` and End, started; it runs on.
  void StartOneCommand(const char *command) {
    SignScript(fkit::FieldScript().Cmd(command).Cmd("End"));
    StartAtTheSign(0);
    ASSERT_NE(sFieldSystem->task, nullptr) << "the script runs";
  }
  void Keys(const std::vector<u32> &keys) {
    for (u32 k : keys) {
      Press(k);
      ASSERT_EQ(Passes(1), "");
      Press(0);
      ASSERT_EQ(Passes(1), "");
    }
  }
  void RunOut() {
    for (u32 f = 0; f < 20 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(sFieldSystem->task, nullptr);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree_) << "heap 11 is back";
  }
  static constexpr u32 kCommonFile = 211;
  // A shown object on the main screen: the kit's 64 x 64 cell centred on
  // (128, 96).
  static bool LookoutCreatureInOam() {
    for (u32 i = 0; i < 128; i++) {
      const u16 a0 = SIM_Read<u16>(s_HW_OAM, i * 8), a1 = SIM_Read<u16>(s_HW_OAM, i * 8 + 2);
      if ((a0 & 0x300) != 0x200 && (a0 & 0xFF) == 56 && (a1 & 0x1FF) == 88 && a1 >> 14 == 3) return true;
    }
    return false;
  }
  FieldMenuManager *Menu0() { return *(FieldMenuManager **)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_MENU); }
  u16 Var(u16 id) { return FieldSystem_TryGetVar(sFieldSystem, id); }
  u32 fieldFree_ = 0;
  s32 layerX_ = 0, layerY_ = 0;  // layer 3's offsets before the script
};

// The marsh lookout opened by map A's sign script: five views, each on a
// spot of the kit's table, closing after 60 frames
// without input, on A at once and never on B; the watch hidden from the first view to the
// way home; the player hidden in the views and back on his tile after;
// each view's creature drawn in the middle of the screen and freed again.
TEST_F(SignScripts, TheLookoutShowsFiveViewsAndBringsThePlayerBackToHisTile) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  UseKitFile("a/1/0/6");  // the spot table
  UseKitFile("a/0/9/7");  // the creature sprite's cell, tiles and palette
  StartOneCommand("StartVothmireLookout");
  FieldSystem *fs = sFieldSystem;
  VarsFlags *vars = SaveData_GetVarsFlags(fs->saveData);
  const u32 heapFree = fieldFree_;
  // Views 1 and 4 get A on their 20th and 30th hidden frame, view 2 B
  // on its 20th; the rest run out.
  std::vector<u32> viewFrames;
  std::vector<std::array<s32, 3>> viewSpots;
  u32 inView = 0, frames = 0, creatureShown = 0;
  bool watchHiddenInViews = true;
  while (fs->task && frames++ < 3000) {
    const MapObject *player = fs->runningFieldMap ? PlayerAvatar_GetMapObject(fs->playerAvatar) : nullptr;
    const bool viewing = player && MapObject_IsHidden(player);
    u32 keys = 0;
    if (viewing) {
      if (inView++ == 0) viewSpots.push_back({fs->location->mapId, PlayerAvatar_GetXPos(fs->playerAvatar),
                                              PlayerAvatar_GetZPos(fs->playerAvatar)});
      const u32 view = (u32)viewFrames.size();
      if ((inView == 20 && view == 1) || (inView == 30 && view == 4)) keys = 0x1;
      if (inView == 20 && view == 2) keys = 0x2;
      watchHiddenInViews = watchHiddenInViews && SystemFlag_CheckVosktchHidden(vars);
      EXPECT_TRUE(fs->temporaryMapChange);
      if (inView == 10) creatureShown += LookoutCreatureInOam();
    } else if (inView) {
      viewFrames.push_back(inView);
      inView = 0;
    }
    Press(keys);
    ASSERT_EQ(Passes(1), "");
  }
  Press(0);
  EXPECT_EQ(fs->task, nullptr);
  ASSERT_EQ(viewFrames.size(), 5u);
  ASSERT_EQ(viewSpots.size(), 5u);
  for (const auto &spot : viewSpots) {
    EXPECT_EQ(spot[0], (s32)fkit::kMapA) << "the spot's cell on the lookout's matrix and on the main one";
    bool inTable = false;
    for (u32 i = 0; i < fkit::kLookoutSpots; i++) {
      u16 x, z;
      fkit::KitLookoutSpot(i, &x, &z);
      inTable = inTable || (spot[1] == x && spot[2] == z);
    }
    EXPECT_TRUE(inTable) << spot[1] << "," << spot[2] << " view " << (&spot - viewSpots.data());
  }
  EXPECT_TRUE(watchHiddenInViews);
  EXPECT_EQ(creatureShown, 5u) << "every view's creature in the middle of the screen";
  EXPECT_FALSE(LookoutCreatureInOam()) << "and gone after";
  EXPECT_FALSE(SystemFlag_CheckVosktchHidden(vars));
  EXPECT_FALSE(fs->temporaryMapChange);
  EXPECT_FALSE(MapObject_IsHidden(PlayerAvatar_GetMapObject(fs->playerAvatar)));
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapA);
  EXPECT_EQ(PlayerAvatar_GetXPos(fs->playerAvatar), x0 + 4);
  EXPECT_EQ(PlayerAvatar_GetZPos(fs->playerAvatar), z0 + 3);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), heapFree) << "the lookout's and the script's heap back";
  EXPECT_GT(viewFrames[0], viewFrames[1]) << "A closes it early";
  EXPECT_EQ(viewFrames[4], viewFrames[1] + 10) << "in the frame A comes";
  EXPECT_EQ(viewFrames[0], viewFrames[2]) << "B does not close it";
  EXPECT_EQ(viewFrames[0], viewFrames[3]);
}

// Without the spot table (archive 106 missing here) the lookout says so in
// one line and every view is the player's own tile; he still comes home.
TEST_F(SignScripts, TheLookoutWithoutItsSpotTableViewsThePlayersOwnTile) {
  const s32 home[2] = {(s32)fkit::kMapACellX * 32 + 4, (s32)fkit::kMapACellZ * 32 + 3};
  testing::internal::CaptureStderr();
  StartOneCommand("StartVothmireLookout");
  FieldSystem *fs = sFieldSystem;
  u32 views = 0;
  bool wasHidden = false;
  for (u32 frames = 0; fs->task && frames < 3000; frames++) {
    const bool hidden = fs->runningFieldMap && MapObject_IsHidden(PlayerAvatar_GetMapObject(fs->playerAvatar));
    if (hidden && !wasHidden) {
      views++;
      EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapA);
      EXPECT_EQ(PlayerAvatar_GetXPos(fs->playerAvatar), home[0]);
      EXPECT_EQ(PlayerAvatar_GetZPos(fs->playerAvatar), home[1]);
    }
    wasHidden = hidden;
    ASSERT_EQ(Passes(1), "");
  }
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(views, 5u);
  EXPECT_NE(err.find("the lookout's spot table (member 11, 0 bytes) is short"), std::string::npos) << err;
  EXPECT_EQ(PlayerAvatar_GetXPos(fs->playerAvatar), home[0]);
  EXPECT_EQ(PlayerAvatar_GetZPos(fs->playerAvatar), home[1]);
}

// The lighthouse binoculars opened by map A's sign script: the view on
// map 172 stays open under other keys and closes on B; the player comes back on map 164 at
// the tile he stood on, facing up, shown, with the watch back.
TEST_F(SignScripts, TheLighthouseBinocularsCloseOnBAndReturnToMap164AtTheTile) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  StartOneCommand("UseQuellmarkLighthouseBinoculars");
  FieldSystem *fs = sFieldSystem;
  VarsFlags *vars = SaveData_GetVarsFlags(fs->saveData);
  u32 viewing = 0, frames = 0;
  s32 viewMap = -1;
  while (fs->task && frames++ < 2000) {
    const MapObject *player = fs->runningFieldMap ? PlayerAvatar_GetMapObject(fs->playerAvatar) : nullptr;
    u32 keys = 0;
    if (player && MapObject_IsHidden(player)) {
      viewing++;
      viewMap = fs->location->mapId;
      EXPECT_TRUE(SystemFlag_CheckVosktchHidden(vars));
      keys = viewing == 40 ? 0x2 : viewing % 2 ? 0x400 : 0;  // X held on and off, then B
    }
    Press(keys);
    ASSERT_EQ(Passes(1), "");
  }
  Press(0);
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(viewMap, (s32)LIGHTHOUSE_VIEW_MAP);
  EXPECT_GE(viewing, 40u) << "X leaves the view open";
  EXPECT_LT(viewing, 60u);
  EXPECT_EQ(fs->location->mapId, (s32)LIGHTHOUSE_MAP);
  EXPECT_EQ(PlayerAvatar_GetXPos(fs->playerAvatar), x0 + 4);
  EXPECT_EQ(PlayerAvatar_GetZPos(fs->playerAvatar), z0 + 3);
  EXPECT_EQ(PlayerAvatar_GetFacingDir(fs->playerAvatar), 0);
  EXPECT_FALSE(MapObject_IsHidden(PlayerAvatar_GetMapObject(fs->playerAvatar)));
  EXPECT_FALSE(SystemFlag_CheckVosktchHidden(vars));
  EXPECT_FALSE(fs->temporaryMapChange);
}

// Each feature's command claims the saved map-feature area for its id;
// the tram's keeps its state while the area is its own and starts at
// location 2 after another's; the lift entered on map A was not used.
TEST_F(SignScripts, MapFeatureCommandsClaimTheSavedArea) {
  const struct {
    const char *command;
    std::vector<romfix::ScriptArg> args;
    u32 id;
  } cases[] = {{"InitPersistedMapFeaturesForKreflathiaGym", {}, 1},
               {"InitPersistedMapFeaturesForGreikyfaendGym", {}, 2},
               {"InitPersistedMapFeaturesForSleikytyGym", {}, 3},
               {"InitPersistedMapFeaturesForKofeslegleGym", {}, 4},
               {"InitPersistedMapFeaturesForDougrostoumGym", {1}, 5},
               {"InitVothmireTram", {}, 6},
               {"InitPersistedMapFeaturesForPlatformLift", {}, 7},
               {"InitPersistedMapFeaturesForSoparonGym", {}, 8},
               {"InitPersistedMapFeaturesForRididirozoRiruv", {}, 9},
               {"InitPersistedMapFeaturesForVilla", {}, 10}};
  auto features = [] { return (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(sFieldSystem->saveData); };
  bool started = false;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.command);
    fkit::FieldScript script;
    script.Cmd(c.command, c.args);
    if (c.id == 7) script.Cmd("CheckPlatformLiftNotUsedWhenEnteredMap", {0x4001});
    SignScript(script.Cmd("End"));
    if (started) Keys({0x1});
    else StartAtTheSign();
    started = true;
    RunOut();
    EXPECT_EQ(PersistedMapFeatures_GetID(features()), c.id);
    if (c.id == 7) {
      EXPECT_EQ(Var(0x4001), 1);
    }
  }
  SignScript(fkit::FieldScript().Cmd("InitVothmireTram").Cmd("End"));
  u16 tram = 0;
  Keys({0x1});
  RunOut();
  std::memcpy(&tram, PersistedMapFeatures_GetBuffer(features(), 6), 2);
  EXPECT_EQ(tram, 2) << "a new record";
  tram = 5;
  std::memcpy(PersistedMapFeatures_GetBuffer(features(), 6), &tram, 2);
  Keys({0x1});
  RunOut();
  std::memcpy(&tram, PersistedMapFeatures_GetBuffer(features(), 6), 2);
  EXPECT_EQ(tram, 5) << "the tram's own record is kept";
}

// The marsh tram, saved at a stop, stands there on the map's load; the
// script calls it (mode 3) to a stop by the trip table: the saved stop
// changes before the tram moves, which it does each frame at the kit's
// speeds in one direction with its one-shot animation playing, ending on
// the stop's z (a step that would pass it ends there); the script then
// sees it there. A saved stop past the three reads as stop 0.
class MarshTram : public SignScripts {
 protected:
  void ContinueWithTram(u16 stop, const fkit::FieldScript &script) {
    SignScript(script);
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    romfix::FSavedMapObject player;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.map = (u16)fkit::kMapA, player.x = player.initialX = (s16)(x0 + 4);
    player.z = player.initialZ = (s16)(z0 + 3), player.facing = player.moving = 0;
    PersistedMapFeatures saved = {};
    saved.id = 6;
    std::memcpy(saved.state, &stop, 2);
    SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 3, 0}, {player}, 1, {}, 0, 0, nullptr, 0, 14,
               {Saved(kMiscBlock, offsetof(MiscSaveBlock, mapFeatures), &saved, 1)});
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
  }
  static MapProp *Tram() {
    auto *props = (MapPropManager *)sFieldSystem->mapPropMan;
    return props ? MapPropManager_FindLoadedPropByModelID(props, fkit::kTramModel) : nullptr;
  }
  static u16 SavedStop() {
    u16 stop;
    std::memcpy(&stop, PersistedMapFeatures_GetBuffer(
                           (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(sFieldSystem->saveData), 6), 2);
    return stop;
  }
  static constexpr s32 kTile = 0x10000;
  static constexpr s32 kStopZ[3] = {40 * kTile, 82 * kTile, 108 * kTile};
};

TEST_F(MarshTram, TheCalledTramRunsToItsNextStopAndTheScriptSeesItThere) {
  const struct {
    u16 saved, destination, stop;
    s32 step;  // every level's step in place of the kit's; 0: the kit's
  } cases[] = {{0, 1, 1, 0}, {0, 2, 2, 0}, {0, 0, 2, 0}, {1, 1, 2, 0}, {1, 0, 0, 0},
               {2, 5, 1, 0}, {2, 0, 0, 0}, {7, 1, 1, 0},
               {1, 1, 2, 3 * kTile}};  // 26 tiles in steps of 3: the last one would pass the stop
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.saved << " to " << c.destination << " step " << c.step);
    TearDown();
    SetUp();
    if (c.step) {
      auto *speeds = (s32 *)PORT_AssetTestFind(QZ_GAME_CODE, "vothmire_tram_sCalledTramSpeeds", nullptr);
      ASSERT_NE(speeds, nullptr);
      for (u32 i = 0; i < 7; i++) speeds[i] = c.step;
    }
    fkit::FieldScript script;
    script.Cmd("SetVarFromValue", {0x4001, c.destination}).Cmd("MoveVothmireTram", {0x4001, 3});
    for (u16 s = 0; s < 3; s++) script.Cmd("CheckVothmireTramLocation", {s, (u16)(0x4002 + s)});
    ASSERT_NO_FATAL_FAILURE(ContinueWithTram(c.saved, script.Cmd("End")));
    MapProp *tram = Tram();
    ASSERT_NE(tram, nullptr) << "placed on the map's load";
    const u16 from = c.saved < 3 ? c.saved : 0;
    EXPECT_EQ(MapProp_GetPosition(tram)->x, 66 * kTile);
    EXPECT_EQ(MapProp_GetPosition(tram)->y, 1 * kTile);
    EXPECT_EQ(MapProp_GetPosition(tram)->z, kStopZ[from]);
    Keys({0x1});
    ASSERT_NE(sFieldSystem->task, nullptr);
    EXPECT_EQ(SavedStop(), c.stop) << "saved before the tram moves";
    auto *oneShots = (MapPropOneShotAnimationManager *)sFieldSystem->mapPropOneShotAnimMan;
    EXPECT_NE(MapPropOneShotAnimationManager_GetCurrentAnimation(oneShots, 16), nullptr);
    const s32 sign = c.stop > from ? 1 : -1;
    s32 last = MapProp_GetPosition(tram)->z, firstStep = 0;
    u32 frames = 0;
    bool oneWay = true;
    for (; sFieldSystem->task && frames < 200; frames++) {
      ASSERT_EQ(Passes(1), "");
      const s32 z = MapProp_GetPosition(tram)->z;
      oneWay = oneWay && (z - last) * sign >= 0 && (z - kStopZ[c.stop]) * sign <= 0;
      if (!firstStep) firstStep = z - last;
      last = z;
    }
    EXPECT_EQ(firstStep, sign * (c.step ? c.step : fkit::kTramSpeeds[0])) << "the first level's step";
    EXPECT_EQ(sFieldSystem->task, nullptr) << "the script ended after " << frames << " frames";
    EXPECT_TRUE(oneWay) << "towards the stop, never past it";
    EXPECT_EQ(MapProp_GetPosition(tram)->z, kStopZ[c.stop]);
    EXPECT_EQ(MapPropOneShotAnimationManager_GetCurrentAnimation(oneShots, 16), nullptr) << "unloaded";
    for (u16 s = 0; s < 3; s++) EXPECT_EQ(Var((u16)(0x4002 + s)), s == c.stop ? 1 : 0) << s;
  }
}

// Ridden (mode 4) from stop 2 north, the player first walked onto the
// tram's stop tile: the tram stays under him, half a tile ahead; each
// movement he gets is his level's, one level faster a movement until the
// threshold (tile 88) and one slower a movement after it; he arrives a tile
// short of stop 1, the tram on it.
TEST_F(MarshTram, TheRiddenTramSpeedsUpToTheThresholdAndSlowsAfterIt) {
  const u32 z0 = fkit::kMapACellZ * 32;
  fkit::FieldScript script;
  script.Cmd("ApplyMovement", {PLAYER_LOCAL_ID, "onto the tram"}).Cmd("WaitMovement")
      .Cmd("SetVarFromValue", {0x4001, 1}).Cmd("MoveVothmireTram", {0x4001, 4}).Cmd("End")
      .Label("onto the tram").U16(21).U16(8).U16(254).U16(0);
  ASSERT_NO_FATAL_FAILURE(ContinueWithTram(2, script));
  FieldSystem *fs = sFieldSystem;
  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  Keys({0x1});
  for (u32 f = 0; f < 60 && PlayerAvatar_GetZPos(fs->playerAvatar) != (s32)z0 + 11; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(PlayerAvatar_GetZPos(fs->playerAvatar), (s32)z0 + 11) << "on the stop's tile";
  MapProp *tram = Tram();
  ASSERT_NE(tram, nullptr);
  std::vector<u32> levels;  // the level of each movement, by its code
  std::vector<s32> tiles;   // the tile it began on
  s32 lastTile = MapObject_GetZ(player);
  bool under = true;
  u32 frames = 0;
  for (; fs->task && frames < 2000; frames++) {
    ASSERT_EQ(Passes(1), "");
    const s32 tile = MapObject_GetZ(player);
    if (tile != lastTile) {  // a movement began this frame
      const s32 action = MapObject_GetMovementAction(player);
      u32 level = 7;
      for (u32 l = 7; l-- > 0;)
        if ((u32)action == fkit::kTramWalkNorth[l]) level = l;
      levels.push_back(level);
      tiles.push_back(lastTile);
      lastTile = tile;
    }
    const s32 z = MapProp_GetPosition(tram)->z;
    if (MapObject_IsMoving(player)) under = under && z == PlayerAvatar_GetPos(fs->playerAvatar)->z + kTile / 2;
  }
  EXPECT_EQ(fs->task, nullptr) << "arrived after " << frames << " frames";
  EXPECT_TRUE(under);
  EXPECT_EQ(MapProp_GetPosition(tram)->z, kStopZ[1]);
  EXPECT_EQ(PlayerAvatar_GetZPos(fs->playerAvatar), 81);
  ASSERT_FALSE(levels.empty());
  std::string seen;
  for (size_t i = 0; i < levels.size(); i++) seen += std::to_string(tiles[i]) + ":" + std::to_string(levels[i]) + " ";
  SCOPED_TRACE(seen);
  EXPECT_EQ(levels.front(), 0u);
  for (size_t i = 1; i < levels.size(); i++) {
    const s32 step = (s32)levels[i] - (s32)levels[i - 1];
    if (tiles[i - 1] > 88) EXPECT_TRUE(step == 1 || (step == 0 && levels[i] == 6)) << i << " at " << tiles[i - 1];
    else EXPECT_TRUE(step == -1 || (step == 0 && levels[i] == 0)) << i << " at " << tiles[i - 1];
  }
}

// The water-level gym on map A (its buttons on (6-8, 3)): the map's start
// rebuilds the saved level (water prop, plate 0, the pressed button down
// and the others up); a button pressed through the sign's script saves
// its level before the water moves, the water runs 4096 a frame to it and
// plate 0 follows, and the saved game continued brings it all back.
class WaterGym : public SignScripts {
 protected:
  void ContinueAtLevel(u8 level, const fkit::FieldScript &script, s16 localX = 4, s16 localZ = 3) {
    TearDown();
    SetUp();
    SignScript(script);
    PersistedMapFeatures saved = {};
    saved.id = 1;
    saved.state[0] = level;
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    romfix::FSavedMapObject player;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.map = (u16)fkit::kMapA, player.x = player.initialX = (s16)(x0 + localX);
    player.z = player.initialZ = (s16)(z0 + localZ), player.facing = player.moving = 0;
    SaveOnMapA({(s32)fkit::kMapA, -1, x0 + localX, z0 + localZ, 0}, {player}, 1, {}, 0, 0, nullptr, 0, 14,
               {Saved(kMiscBlock, offsetof(MiscSaveBlock, mapFeatures), &saved, 1)});
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
  }
  static fkit::FieldScript PressScript(u32 button) {
    const u16 x = (u16)(fkit::kMapACellX * 32 + fkit::kMapAWaterGymButtonX + button);
    const u16 z = (u16)(fkit::kMapACellZ * 32 + fkit::kMapAWaterGymButtonZ);
    return fkit::FieldScript()
        .Cmd("SetPosition", {PLAYER_LOCAL_ID, x, 0, z, 0})
        .Cmd("PressKreflathiaGymButton")
        .Cmd("End");
  }
  static MapProp *Water() {
    auto *props = (MapPropManager *)sFieldSystem->mapPropMan;
    return props ? MapPropManager_FindLoadedPropByModelID(props, fkit::kWaterGymWaterModel) : nullptr;
  }
  static u8 SavedLevel() {
    return PersistedMapFeatures_GetBuffer(
        (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(sFieldSystem->saveData), 1)[0];
  }
  static FX_fx32 Plate() {
    return DynamicTerrainHeightManager_GetHeight(0, sFieldSystem->dynamicTerrainHeightMan);
  }
  // The scene of a level at rest: water and plate at its height, its
  // button down (forward, on its last frame) and the others up.
  static void ExpectAtRest(u32 level) {
    MapProp *water = Water();
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(MapProp_GetPosition(water)->x, 16 * 0x10000);
    EXPECT_EQ(MapProp_GetPosition(water)->z, 16 * 0x10000);
    EXPECT_EQ(MapProp_GetPosition(water)->y, (s32)level * 0x20000);
    EXPECT_EQ(Plate(), (s32)level * 0x20000);
    for (u32 i = 0; i < 3; i++) {
      SCOPED_TRACE(i);
      auto *m = (MapPropAnimationManager *)sFieldSystem->mapPropAnimMan;
      MapPropAnimation *a = MapPropAnimationManager_GetAnimation(fkit::kWaterGymButtonModels[i], 0, m);
      ASSERT_NE(a, nullptr);
      const bool pressed = i == 2 - level;
      EXPECT_EQ(a->reversed, pressed ? 0 : 1);
      EXPECT_EQ(a->buttonGroup, (s32)i + 1);
      EXPECT_EQ(a->animation->frame, pressed ? (s32)(fkit::kWaterGymButtonFrames - 1) << 12 : 0) << "down or up";
    }
  }
};

TEST_F(WaterGym, EachSavedLevelComesBackOnTheMapsStartAndAnUnknownOneIsLow) {
  for (u8 level : {0, 1, 2, 7}) {
    SCOPED_TRACE(level);
    if (level == 7) testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(ContinueAtLevel(level, fkit::FieldScript().Cmd("End")));
    const std::string err = level == 7 ? testing::internal::GetCapturedStderr() : "";
    ExpectAtRest(level > 2 ? 0 : level);
    EXPECT_EQ(err.find("stored level 7 is none of 0-2") != std::string::npos, level == 7) << err;
  }
}

TEST_F(WaterGym, AButtonSavesItsLevelAndRunsTheWaterToItAndTheSaveKeepsIt) {
  const struct {
    u8 from;
    u32 button;  // 0 blue, 1 green, 2 orange
    u8 to;
    u32 moving;  // frames the water moves
  } cases[] = {{1, 0, 2, 32}, {0, 0, 2, 64}, {2, 0, 2, 1}, {1, 2, 0, 32}, {2, 2, 0, 64},
               {0, 1, 1, 32}, {2, 1, 1, 32}, {1, 1, 1, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << (int)c.from << " button " << c.button);
    ASSERT_NO_FATAL_FAILURE(ContinueAtLevel(c.from, PressScript(c.button)));
    FieldSystem *fs = sFieldSystem;
    const u32 heap = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    Keys({0x1});
    EXPECT_EQ(SavedLevel(), c.to) << "saved as the press starts";
    EXPECT_EQ(MapProp_GetPosition(Water())->y, (s32)c.from * 0x20000) << "before the water moves";
    u32 moving = 0;
    s32 last = MapProp_GetPosition(Water())->y;
    for (u32 f = 0; fs->task && f < 300; f++) {
      ASSERT_EQ(Passes(1), "");
      const s32 y = MapProp_GetPosition(Water())->y;
      if (y != last) {
        moving++;
        EXPECT_LE(std::abs(y - last), 4096);
        EXPECT_EQ(Plate(), (s32)c.from * 0x20000) << "the plate waits for the water";
      }
      last = y;
    }
    EXPECT_EQ(fs->task, nullptr);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), heap) << "the task's state is freed";
    EXPECT_EQ(moving, c.moving == 1 ? 0u : c.moving) << "at its own level the water stays";
    EXPECT_EQ(last, (s32)c.to * 0x20000);
    EXPECT_EQ(Plate(), (s32)c.to * 0x20000);
    SaveData_SetFullSaveRequired();
    ASSERT_EQ(SaveData_Save(fs->saveData), SAVE_DONE);
    const Bytes saved = ReadSave();
    TearDown();
    SetUp();
    WriteSave(saved);
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
    ExpectAtRest(c.to);
  }
}

// Away from a button the press does nothing and the script goes on.
TEST_F(WaterGym, APressAwayFromTheButtonsChangesNothing) {
  fkit::FieldScript script;
  script.Cmd("PressKreflathiaGymButton").Cmd("SetVarFromValue", {0x4001, 9}).Cmd("End");
  ASSERT_NO_FATAL_FAILURE(ContinueAtLevel(1, script));
  fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  Keys({0x1});
  RunOut();
  EXPECT_EQ(Var(0x4001), 9);
  EXPECT_EQ(SavedLevel(), 1);
  ExpectAtRest(1);
}

// The gym's grounds decide the tile ahead by the walker's height: the
// player on the ground (height 0), whatever the level, walks north onto
// the high ground only; the other heights as the hook answers them.
TEST_F(WaterGym, EachGroundIsPassableOnlyAtItsOwnHeight) {
  ASSERT_NO_FATAL_FAILURE(ContinueAtLevel(1, fkit::FieldScript().Cmd("End")));
  FieldSystem *fs = sFieldSystem;
  const s32 x0 = fkit::kMapACellX * 32 + fkit::kMapAWaterGymGroundX, z = fkit::kMapACellZ * 32 + fkit::kMapAWaterGymGroundZ;
  for (s32 g = 0; g < 3; g++)
    for (s32 level = 0; level < 3; level++) {
      SCOPED_TRACE(testing::Message() << "ground " << g << " height " << level);
      BOOL collides = 7;
      const BOOL decided = DynamicMapFeatures_CheckCollision(fs, x0 + g, z, level * 0x20000, &collides);
      EXPECT_EQ(collides, g != level);
      EXPECT_EQ(decided, g != level) << "passable leaves the tile to the terrain";
    }
  BOOL collides = 7;
  EXPECT_FALSE(DynamicMapFeatures_CheckCollision(fs, x0 - 1, z, 0x20000, &collides)) << "other tiles";
  EXPECT_FALSE(collides);
  for (s32 g = 0; g < 3; g++) {
    SCOPED_TRACE(g);
    ASSERT_NO_FATAL_FAILURE(ContinueAtLevel((u8)g, fkit::FieldScript().Cmd("End"),
                                            (s16)(fkit::kMapAWaterGymGroundX + g), (s16)(fkit::kMapAWaterGymGroundZ + 1)));
    Press(PAD_KEY_UP);
    for (u32 f = 0; f < 30; f++) ASSERT_EQ(Passes(1), "");
    Press(0);
    for (u32 f = 0; f < 20; f++) ASSERT_EQ(Passes(1), "");
    const s32 at = PlayerAvatar_GetZPos(sFieldSystem->playerAvatar);
    if (g == 0) {
      EXPECT_LE(at, z) << "walked over it";
    } else {
      EXPECT_EQ(at, z + 1) << "blocked";
    }
  }
}

// The gear gym, saved in a room at a rotation: the map's start loads the
// room's gears at their angles; a button pressed through the sign's script
// saves the new rotation before the gears turn, the collision answers for
// it at once, and the gears turn 1024 a frame until they stand at it.
class GearGym : public SignScripts {
 protected:
  void ContinueInRoom(u32 room, u32 rotation, const fkit::FieldScript &script) {
    TearDown();
    SetUp();
    SignScript(script);
    PersistedMapFeatures saved = {};
    saved.id = 5;
    std::memcpy(saved.state, &rotation, 4);
    std::memcpy(saved.state + 4, &room, 4);
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    romfix::FSavedMapObject player;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.map = (u16)fkit::kMapA, player.x = player.initialX = (s16)(x0 + 4);
    player.z = player.initialZ = (s16)(z0 + 3), player.facing = player.moving = 0;
    SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 3, 0}, {player}, 1, {}, 0, 0, nullptr, 0, 14,
               {Saved(kMiscBlock, offsetof(MiscSaveBlock, mapFeatures), &saved, 1)});
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
  }
  // The loaded gears, west to east.
  static std::vector<MapProp *> Gears() {
    std::vector<MapProp *> gears;
    auto *props = (MapPropManager *)sFieldSystem->mapPropMan;
    for (u32 i = 0; i < MAP_PROPS; i++)
      if (props->props[i].loaded && (MapProp_GetModelID(&props->props[i]) == fkit::kGearModels[0] ||
                                     MapProp_GetModelID(&props->props[i]) == fkit::kGearModels[1]))
        gears.push_back(&props->props[i]);
    std::sort(gears.begin(), gears.end(),
              [](MapProp *a, MapProp *b) { return MapProp_GetPosition(a)->x < MapProp_GetPosition(b)->x; });
    return gears;
  }
  // Gear i's angle at a rotation, about its own axis.
  static u16 Angle(u32 i, u32 rotation) {
    const u32 f = fkit::KitGearFlags(i), base = (f & 3) * 0x4000, turn = rotation * 0x4000;
    return (u16)(f & 4 ? base - turn : base + turn);
  }
  static void ExpectGearsAt(u32 room, u32 rotation) {
    const std::vector<MapProp *> gears = Gears();
    ASSERT_EQ(gears.size(), fkit::kGearRoomGears[room]);
    for (u32 i = 0; i < gears.size(); i++) {
      SCOPED_TRACE(i);
      const bool upright = fkit::KitGearFlags(i) & 8;
      EXPECT_EQ(MapProp_GetModelID(gears[i]), fkit::kGearModels[upright ? 1 : 0]);
      EXPECT_EQ(MapProp_GetPosition(gears[i])->x, (s32)(2 + i) * 0x10000 + 0x8000);
      EXPECT_EQ(MapProp_GetPosition(gears[i])->y, upright ? 0x8000 : 0) << "upright gears stand half a tile higher";
      const VEC_Vec *r = MapProp_GetRotation(gears[i]);
      EXPECT_EQ(upright ? r->x : r->y, Angle(i, rotation));
      EXPECT_EQ(upright ? r->y : r->x, 0);
      EXPECT_EQ(r->z, 0);
    }
  }
  // The tiles the rotation blocks: rectangle j is the tile (j, 10 + room).
  static std::vector<u32> Blocked(u32 room) {
    std::vector<u32> blocked;
    for (u32 j = 0; j < fkit::kGearRoomRegions[room]; j++) {
      BOOL collides = FALSE;
      if (DynamicMapFeatures_CheckCollision(sFieldSystem, (s32)j, (s32)(10 + room), 0, &collides) && collides)
        blocked.push_back(j);
    }
    return blocked;
  }
};

TEST_F(GearGym, TheSavedRoomsGearsStandAtTheirAnglesAndItsRotationsRectanglesBlock) {
  for (u32 room = 0; room < 3; room++)
    for (u32 rotation = 0; rotation < 4; rotation++) {
      SCOPED_TRACE(testing::Message() << "room " << room << " rotation " << rotation);
      ASSERT_NO_FATAL_FAILURE(ContinueInRoom(room, rotation, fkit::FieldScript().Cmd("End")));
      ExpectGearsAt(room, rotation);
      std::vector<u32> listed;
      for (u32 i = 0; i < fkit::kGearRoomListed[room]; i++)
        listed.push_back(room == 0 ? fkit::kGearRoom0Lists[rotation][i] : (rotation + i) % fkit::kGearRoomRegions[room]);
      std::sort(listed.begin(), listed.end());
      EXPECT_EQ(Blocked(room), listed);
      BOOL collides = FALSE;
      EXPECT_FALSE(DynamicMapFeatures_CheckCollision(sFieldSystem, 0, 9, 0, &collides)) << "outside: the terrain's";
    }
  // Gear 5 (flags 0x0D: upright, against, a quarter turn) at rotation 1.
  EXPECT_EQ(fkit::KitGearFlags(5), 0x0D);
  ASSERT_NO_FATAL_FAILURE(ContinueInRoom(1, 1, fkit::FieldScript().Cmd("End")));
  EXPECT_EQ(MapProp_GetRotation(Gears()[5])->x, 0);
}

TEST_F(GearGym, AButtonSavesTheNewRotationAndTurnsTheGearsToIt) {
  const struct {
    u32 room, from;
    std::vector<u8> buttons;
    u32 to, frames;
  } cases[] = {{0, 2, {0}, 3, 16}, {0, 0, {1}, 3, 16}, {1, 3, {2}, 1, 32}, {2, 1, {0, 0, 0, 0}, 1, 64},
               {0, 2, {2, 2}, 2, 64}, {2, 0, {3}, 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "room " << c.room << " from " << c.from << " buttons " << c.buttons.size()
                                    << " first " << (int)c.buttons[0]);
    fkit::FieldScript script;
    for (u8 b : c.buttons) script.Cmd("PressDougrostoumGymButton", {(u32)b});
    ASSERT_NO_FATAL_FAILURE(ContinueInRoom(c.room, c.from, script.Cmd("End")));
    const std::vector<u32> before = Blocked(c.room);
    fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    Keys({0x1});
    u32 frames = 0;
    for (u32 f = 0; sFieldSystem->task && f < 300; f++) {
      const s32 y0 = MapProp_GetRotation(Gears()[0])->y;
      ASSERT_EQ(Passes(1), "");
      if (MapProp_GetRotation(Gears()[0])->y != y0) frames++;
    }
    EXPECT_EQ(sFieldSystem->task, nullptr);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree_) << "the turn's state is freed";
    EXPECT_GE(frames + 2, c.frames);
    EXPECT_LE(frames, c.frames);
    u32 saved;
    std::memcpy(&saved, PersistedMapFeatures_GetBuffer(
                            (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(sFieldSystem->saveData), 5), 4);
    EXPECT_EQ(saved, c.to);
    ExpectGearsAt(c.room, c.to);
    if (c.to == c.from) {
      EXPECT_EQ(Blocked(c.room), before) << "back to the start";
    }
  }
}

// The new rotation blocks from the turn's first frame.
TEST_F(GearGym, TheCollisionFollowsTheNewRotationDuringTheTurn) {
  ASSERT_NO_FATAL_FAILURE(ContinueInRoom(0, 0, fkit::FieldScript().Cmd("PressDougrostoumGymButton", {0}).Cmd("End")));
  Keys({0x1});
  ASSERT_NE(sFieldSystem->task, nullptr) << "still turning";
  std::vector<u32> listed(std::begin(fkit::kGearRoom0Lists[1]), std::end(fkit::kGearRoom0Lists[1]));
  std::sort(listed.begin(), listed.end());
  EXPECT_EQ(Blocked(0), listed);
}

// The moving-platform gym on building B's floor (the kit's platforms):
// the map's start places each platform at its saved spot and hides what
// lies above the player; a step finished onto a platform carries him to
// its other spot, the spot saved as the move starts.
class PlatformGym : public GameStart {
 protected:
  static constexpr FX_fx32 kTile = 0x10000;
  void ContinueWith(u32 bits, s16 x, s16 z, s8 facing) {
    TearDown();
    SetUp();
    SaveInFeature(fkit::kMapB, x, z, facing, 3, &bits, 4);
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
  }
  static u32 SavedBits() {
    u32 bits;
    std::memcpy(&bits, PersistedMapFeatures_GetBuffer(
                           (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(sFieldSystem->saveData), 3), 4);
    return bits;
  }
  // The loaded props of a model, in load order (the gym loads platform i
  // before i + 1).
  static std::vector<MapProp *> Props(u32 model) {
    std::vector<MapProp *> found;
    auto *props = (MapPropManager *)sFieldSystem->mapPropMan;
    for (u32 i = 0; i < MAP_PROPS; i++)
      if (props->props[i].loaded && MapProp_GetModelID(&props->props[i]) == model) found.push_back(&props->props[i]);
    return found;
  }
  static MapProp *PlatformProp(u32 i) {
    const fkit::KitPlatformPath p = fkit::KitPlatform(i);
    if (p.model != fkit::kPlatformLiftModel) return Props(p.model).at(0);
    return Props(fkit::kPlatformLiftModel).at(i - 2);
  }
  static VEC_Vec SpotPosition(const uint8_t *spot) {
    return {((s32)spot[0] << 16) + 0x8000, (s32)spot[1] << 16, ((s32)spot[2] << 16) + 0x8000};
  }
  // Holds the key until a move starts, lets go and runs the move out;
  // checks the platform stays under the player.
  void Ride(u32 key, u32 platform, bool lift) {
    FieldSystem *fs = sFieldSystem;
    Press(key);
    for (u32 f = 0; f < 40 && !fs->task; f++) ASSERT_EQ(Passes(1), "");
    Press(0);
    ASSERT_NE(fs->task, nullptr) << "the step onto the platform starts its move; at "
                                 << PlayerAvatar_GetXPos(fs->playerAvatar) << ","
                                 << PlayerAvatar_GetZPos(fs->playerAvatar) << " y "
                                 << PlayerAvatar_GetPos(fs->playerAvatar)->y;
    MapProp *prop = PlatformProp(platform);
    bool under = true;
    u32 frames = 0;
    VEC_Vec last = *PlayerAvatar_GetPos(fs->playerAvatar);
    for (; fs->task && frames < 300; frames++) {
      ASSERT_EQ(Passes(1), "");
      if (!fs->task) break;
      const VEC_Vec *at = MapProp_GetPosition(prop), *me = PlayerAvatar_GetPos(fs->playerAvatar);
      // The lift's rider gets his own height back once it has stopped; a
      // slide's prop takes the player's place of the task's turn, before
      // his own step of the frame.
      if (lift) under = under && (at->y == me->y || at->y == 10 * kTile);
      else under = under && ((at->x == me->x && at->z == me->z) || (at->x == last.x && at->z == last.z));
      last = *me;
      frames_.push_back(at->y);
    }
    EXPECT_EQ(fs->task, nullptr);
    EXPECT_TRUE(under) << "the platform follows the player";
  }
  std::vector<FX_fx32> frames_;
};

TEST_F(PlatformGym, ASteppedOnPlatformCarriesThePlayerToItsOtherSpotAndBackAndTheSaveKeepsIt) {
  const struct {
    u32 platform;
    s16 x, z;   // where the player starts, a tile before spot A
    u32 on, back;  // the key onto it at A, the key back onto it at B
    s16 offX, offZ;  // the tile beyond B he steps off to
  } cases[] = {{0, 4, 10, PAD_KEY_RIGHT, PAD_KEY_LEFT, 10, 10}, {1, 12, 11, PAD_KEY_DOWN, PAD_KEY_UP, 12, 17}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.platform);
    const fkit::KitPlatformPath p = fkit::KitPlatform(c.platform);
    ASSERT_NO_FATAL_FAILURE(ContinueWith(0, c.x, c.z, c.on == PAD_KEY_RIGHT ? 3 : 1));
    FieldSystem *fs = sFieldSystem;
    const u32 heap = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    ASSERT_NO_FATAL_FAILURE(Ride(c.on, c.platform, false));
    EXPECT_EQ(SavedBits(), 1u << c.platform);
    EXPECT_EQ(PlayerAvatar_GetXPos(fs->playerAvatar), p.b[0]);
    EXPECT_EQ(PlayerAvatar_GetZPos(fs->playerAvatar), p.b[2]);
    const VEC_Vec atB = SpotPosition(p.b);
    EXPECT_EQ(MapProp_GetPosition(PlatformProp(c.platform))->x, atB.x);
    EXPECT_EQ(MapProp_GetPosition(PlatformProp(c.platform))->z, atB.z);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), heap) << "the move's state is freed";

    SaveData_SetFullSaveRequired();
    SaveAndRestart();
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
    EXPECT_EQ(MapProp_GetPosition(PlatformProp(c.platform))->x, atB.x) << "continued at B";
    EXPECT_EQ(MapProp_GetPosition(PlatformProp(c.platform))->z, atB.z);

    // Off beyond B and back on: the platform returns to A.
    Press(c.on);
    for (u32 f = 0; f < 40 && (PlayerAvatar_GetXPos(sFieldSystem->playerAvatar) != c.offX ||
                               PlayerAvatar_GetZPos(sFieldSystem->playerAvatar) != c.offZ);
         f++)
      ASSERT_EQ(Passes(1), "");
    Press(0);
    for (u32 f = 0; f < 16; f++) ASSERT_EQ(Passes(1), "");
    ASSERT_EQ(sFieldSystem->task, nullptr) << "stepping off moves nothing";
    ASSERT_NO_FATAL_FAILURE(Ride(c.back, c.platform, false));
    EXPECT_EQ(SavedBits(), 0u);
    EXPECT_EQ(PlayerAvatar_GetXPos(sFieldSystem->playerAvatar), p.a[0]);
    EXPECT_EQ(PlayerAvatar_GetZPos(sFieldSystem->playerAvatar), p.a[2]);
    EXPECT_EQ(MapProp_GetPosition(PlatformProp(c.platform))->x, SpotPosition(p.a).x);
    EXPECT_EQ(MapProp_GetPosition(PlatformProp(c.platform))->z, SpotPosition(p.a).z);
  }
}

// The lift rises half a tile a frame to floor 1 with the player on it;
// at its top floor prop 300 and floor 1's platforms show, 301 and 302 and
// theirs stay hidden.
TEST_F(PlatformGym, TheLiftCarriesThePlayerUpAndShowsOnlyTheFloorsBelowHim) {
  ASSERT_NO_FATAL_FAILURE(ContinueWith(0, 14, 10, 3));
  const auto floors = [](u32 f) { return Props(fkit::kPlatformFloorModels[f]).at(0); };
  for (u32 f = 0; f < 3; f++) EXPECT_TRUE(floors(f)->hidden) << f;
  EXPECT_FALSE(PlatformProp(2)->hidden) << "on the ground at A";
  frames_.clear();
  ASSERT_NO_FATAL_FAILURE(Ride(PAD_KEY_RIGHT, 2, true));
  EXPECT_EQ(SavedBits(), 1u << 2);
  EXPECT_EQ(MapProp_GetPosition(PlatformProp(2))->y, 10 * kTile);
  u32 rising = 0;
  for (size_t i = 1; i < frames_.size(); i++)
    if (frames_[i] != frames_[i - 1]) {
      rising++;
      EXPECT_EQ(frames_[i] - frames_[i - 1], 0x8000) << i;
    }
  EXPECT_EQ(rising + 1, 20u) << "20 frames of half a tile";  // the first step falls before the loop looks
  EXPECT_FALSE(floors(0)->hidden);
  EXPECT_TRUE(floors(1)->hidden);
  EXPECT_TRUE(floors(2)->hidden);
  for (u32 i = 2; i < 24; i++) {
    SCOPED_TRACE(i);
    const u32 floor = i == 2 ? 1 : i % 4;
    EXPECT_EQ(PlatformProp(i)->hidden != 0, floor >= 2);
  }
}

// Continued with platforms moved, each stands at its saved spot; on the
// ground the three floors and their platforms are hidden.
TEST_F(PlatformGym, TheMapsStartPlacesEachPlatformAtItsSavedSpot) {
  const u32 bits = 0x00A5A5A5;
  ASSERT_NO_FATAL_FAILURE(ContinueWith(bits, 3, 20, 0));
  for (u32 f = 0; f < 3; f++) {
    MapProp *floor = Props(fkit::kPlatformFloorModels[f]).at(0);
    EXPECT_EQ(MapProp_GetPosition(floor)->y, (s32)(10 * (f + 1)) * kTile);
    EXPECT_TRUE(floor->hidden);
  }
  for (u32 i = 0; i < 24; i++) {
    SCOPED_TRACE(i);
    const fkit::KitPlatformPath p = fkit::KitPlatform(i);
    const bool atB = (bits >> i) & 1;
    const VEC_Vec want = SpotPosition(atB ? p.b : p.a);
    const VEC_Vec *at = MapProp_GetPosition(PlatformProp(i));
    EXPECT_EQ(at->x, want.x);
    EXPECT_EQ(at->y, want.y);
    EXPECT_EQ(at->z, want.z);
    EXPECT_EQ(PlatformProp(i)->hidden != 0, (atB ? p.floorB : p.floorA) != 0);
    s32 x = -1, h = -1, z = -1;
    ASSERT_TRUE(SleikytyGym_PortPlatformAt(sFieldSystem, i, &x, &h, &z));
    EXPECT_EQ(x, (atB ? p.b : p.a)[0]);
    EXPECT_EQ(h, (atB ? p.b : p.a)[1]);
    EXPECT_EQ(z, (atB ? p.b : p.a)[2]);
  }
  s32 x = -1, h = -1, z = -1;
  EXPECT_FALSE(SleikytyGym_PortPlatformAt(sFieldSystem, 24, &x, &h, &z));
  EXPECT_EQ(x, -1);
}

// The gym's floor maps decide every tile by the height's floor; a height
// or tile past them blocks (and is reported). The player walking east is
// stopped by the ground's wall tile.
TEST_F(PlatformGym, TheFloorMapsDecideEveryTile) {
  ASSERT_NO_FATAL_FAILURE(ContinueWith(0, 17, (s16)fkit::kPlatformGymWallZ, 3));
  FieldSystem *fs = sFieldSystem;
  const s32 wx = fkit::kPlatformGymWallX, wz = fkit::kPlatformGymWallZ;
  const struct {
    s32 x, z;
    FX_fx32 y;
    BOOL collides;
    bool asserts;
  } cases[] = {{wx, wz, 0, TRUE, false},        {wx, wz, 10 * kTile, FALSE, false}, {wx, wz, 39 * kTile, FALSE, false},
               {7, 7, 9 * kTile, FALSE, false}, {0, 7, 20 * kTile, TRUE, false},    {7, 7, 40 * kTile, TRUE, true},
               {32, 31, 0, TRUE, true},         {-1, 4, 0, TRUE, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.z << " at " << c.y);
    const u32 asserts = ftest::gAsserts;
    BOOL collides = 7;
    EXPECT_TRUE(DynamicMapFeatures_CheckCollision(fs, c.x, c.z, c.y, &collides)) << "never the terrain's";
    EXPECT_EQ(collides, c.collides);
    EXPECT_EQ(ftest::gAsserts != asserts, c.asserts);
  }
  Press(PAD_KEY_RIGHT);
  for (u32 f = 0; f < 60; f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  for (u32 f = 0; f < 16; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(PlayerAvatar_GetXPos(fs->playerAvatar), wx - 1) << "stopped before the wall";
}

// The dark maze gym with map A as its first room (the kit's rooms): the
// map's start draws door and clue once an entry, points every other door
// of the room back to map 88's warp 1, and keeps a drawn puzzle; its
// trainers notice the player from two tiles when he faces them.
class MazeGym : public GameStart {
 protected:
  struct Puzzle {
    u16 drawn;
    s16 door, clueX, clueZ;
  };
  static constexpr s16 kX0 = fkit::kMapACellX * 32, kZ0 = fkit::kMapACellZ * 32;
  void ContinueWith(const Puzzle &puzzle, s16 x, s16 z, s8 facing, const std::vector<romfix::FSavedMapObject> &others = {},
                    u32 map = fkit::kMapA, const std::vector<uint16_t> &flags = {}) {
    TearDown();
    SetUp();
    SaveInFeature(map, x, z, facing, 2, &puzzle, sizeof puzzle, others, flags);
    ftest::gScriptsStarted.clear();
    ftest::gApproachSlots.clear();
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
  }
  static Puzzle SavedPuzzle() {
    Puzzle p;
    std::memcpy(&p, PersistedMapFeatures_GetBuffer(
                        (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(sFieldSystem->saveData), 2),
                sizeof p);
    return p;
  }
  static const WarpEvent *WarpAt(s32 x, s32 z) {
    const s32 i = MapHeaderData_GetIndexOfWarpEventAtPos(sFieldSystem, x, z);
    return i < 0 ? nullptr : MapHeaderData_GetWarpEventByIndex(sFieldSystem, (u32)i);
  }
  // Map A's door (5, 1) and east warp (9, 9): doors 0 and 1.
  static void ExpectDoorsFor(s16 door) {
    const WarpEvent *toB = WarpAt(kX0 + 5, kZ0 + 1), *east = WarpAt(kX0 + 9, kZ0 + 9);
    ASSERT_NE(toB, nullptr);
    ASSERT_NE(east, nullptr);
    EXPECT_EQ(toB->destHeaderID, door == 0 ? fkit::kMapB : 88u);
    EXPECT_EQ(toB->destWarpID, door == 0 ? 0u : 1u);
    EXPECT_EQ(east->destHeaderID, door == 1 ? fkit::kMapEast : 88u);
    EXPECT_EQ(east->destWarpID, door == 1 ? 0u : 1u);
  }
  static romfix::FSavedMapObject Trainer(s16 x, s16 z, s8 facing) {
    romfix::FSavedMapObject t;
    t.localId = 2, t.graphics = 4, t.trainerType = 1, t.script = 3002, t.map = (u16)fkit::kMapA;
    t.x = t.initialX = x, t.z = t.initialZ = z, t.facing = t.moving = facing;
    return t;
  }
};

// An entry (the area cleared) draws the door and a clue on an allowed
// tile of the area; the other doors' warps lead back.
TEST_F(MazeGym, AnEntryDrawsADoorAndAnAllowedClueAndTheOtherDoorsLeadBack) {
  ASSERT_NO_FATAL_FAILURE(ContinueWith({}, kX0 + 4, kZ0 + 3, 0));
  const Puzzle p = SavedPuzzle();
  EXPECT_EQ(p.drawn, 1);
  ASSERT_GE(p.door, 0);
  ASSERT_LT(p.door, 3);
  EXPECT_EQ(p.clueZ, kZ0 + fkit::kMazeClueZ[0] + 1) << "the grid's allowed row";
  EXPECT_GE(p.clueX, kX0 + fkit::kMazeClueX[0] + 2);
  EXPECT_LE(p.clueX, kX0 + fkit::kMazeClueX[0] + 3);
  ExpectDoorsFor(p.door);
}

// A drawn puzzle (a return from a battle) stays, and its wrong doors are
// pointed back again on the map's start; off the rooms the area is only
// marked drawn, without a door.
TEST_F(MazeGym, ADrawnPuzzleStaysAndOffTheRoomsNoneIsDrawn) {
  const Puzzle drawn = {1, 1, (s16)(kX0 + 23), (s16)(kZ0 + 21)};
  ASSERT_NO_FATAL_FAILURE(ContinueWith(drawn, kX0 + 4, kZ0 + 3, 0));
  const Puzzle p = SavedPuzzle();
  EXPECT_EQ(p.door, 1);
  EXPECT_EQ(p.clueX, drawn.clueX);
  EXPECT_EQ(p.clueZ, drawn.clueZ);
  ExpectDoorsFor(1);
  ASSERT_NO_FATAL_FAILURE(ContinueWith({}, 28, 5, 3, {}, fkit::kMapB));
  EXPECT_EQ(SavedPuzzle().drawn, 1);
  EXPECT_EQ(SavedPuzzle().door, 8);
  EXPECT_EQ(WarpAt(4, 7)->destHeaderID, 4095u) << "building B's warp untouched";
}

// North through the drawn door goes on to building B; through another
// door the warp takes him to map 88, arriving facing south.
TEST_F(MazeGym, OnlyTheDrawnDoorLeadsOn) {
  for (s16 door : {0, 1}) {
    SCOPED_TRACE(door);
    ASSERT_NO_FATAL_FAILURE(ContinueWith({1, door, (s16)(kX0 + 22), (s16)(kZ0 + 21)}, kX0 + 5, kZ0 + 2, 0));
    Press(PAD_KEY_UP);
    for (u32 f = 0; f < 200 && sFieldSystem->location->mapId == (s32)fkit::kMapA; f++) ASSERT_EQ(Passes(1), "");
    Press(0);
    for (u32 f = 0; f < 100 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(sFieldSystem->location->mapId, door == 0 ? (s32)fkit::kMapB : 88);
    if (door != 0) {
      EXPECT_EQ(sFieldSystem->location->warpId, 1);
      EXPECT_EQ(PlayerAvatar_GetFacingDir(sFieldSystem->playerAvatar), 1);
    }
  }
}

// Facing a trainer two tiles away starts its battle script with that
// distance; three tiles away, or a beaten one beside him, starts none.
TEST_F(MazeGym, TrainersNoticeThePlayerFacingThemFromTwoTiles) {
  const u16 beaten = (u16)(1360 + Script_GetTrainerID(3002));
  const struct {
    s16 dz;
    bool beaten, battle;
  } cases[] = {{2, false, true}, {3, false, false}, {1, true, false}, {1, false, true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.dz << (c.beaten ? " beaten" : ""));
    ASSERT_NO_FATAL_FAILURE(ContinueWith({1, 8, -1, -1}, kX0 + 4, kZ0 + 3, 1, {Trainer(kX0 + 4, (s16)(kZ0 + 3 + c.dz), 2)},
                                         fkit::kMapA, c.beaten ? std::vector<uint16_t>{beaten} : std::vector<uint16_t>{}));
    for (u32 f = 0; f < 4; f++) ASSERT_EQ(Passes(1), "");
    const bool started = std::find(ftest::gScriptsStarted.begin(), ftest::gScriptsStarted.end(), 3928u) !=
                         ftest::gScriptsStarted.end();
    EXPECT_EQ(started, c.battle);
    if (c.battle) {
      ASSERT_FALSE(ftest::gApproachSlots.empty());
      EXPECT_EQ(ftest::gApproachSlots[0].distance, c.dz);
      EXPECT_EQ(ftest::gApproachSlots[0].direction, 0);
    }
  }
}

// The trainer that noticed him walks up; its approach ends with it
// wandering within two tiles of where it stopped.
TEST_F(MazeGym, AnApproachingTrainerWandersWhereItStopped) {
  ASSERT_NO_FATAL_FAILURE(ContinueWith({1, 8, -1, -1}, kX0 + 4, kZ0 + 3, 1, {Trainer(kX0 + 4, kZ0 + 5, 0)}));
  for (u32 f = 0; f < 4 && ftest::gApproachSlots.empty(); f++) ASSERT_EQ(Passes(1), "");
  ASSERT_FALSE(ftest::gApproachSlots.empty());
  MapObject *t = ftest::gApproachSlots[0].trainer;
  ASSERT_TRUE(WalkUp(sFieldSystem->playerAvatar, ftest::gApproachSlots[0]));
  EXPECT_EQ(MapObject_GetZ(t), kZ0 + 4) << "beside him";
  EXPECT_EQ(MapObject_GetXInitial(t), kX0 + 4);
  EXPECT_EQ(MapObject_GetZInitial(t), kZ0 + 4);
  EXPECT_EQ(MapObject_GetMovementRangeX(t), 2);
  EXPECT_EQ(MapObject_GetMovementRangeZ(t), 2);
  EXPECT_EQ(MapObject_GetMovementType(t), 3u);
}

// A script's turn of the trainer it speaks for: in this gym the trainer
// wanders where he stands and the rematch device is not asked; once the
// record holds another feature the device turns him by his facing.
TEST_F(MazeGym, AScriptsTrainerWandersInTheGymAndTurnsByTheDeviceElsewhere) {
  for (bool gym : {true, false}) {
    SCOPED_TRACE(gym ? "gym" : "no feature");
    ASSERT_NO_FATAL_FAILURE(ContinueWith({1, 8, -1, -1}, kX0 + 4, kZ0 + 3, 1, {Trainer(kX0 + 7, kZ0 + 6, 2)}));
    std::vector<romfix::Bytes> members(fkit::kScriptMembers, romfix::Bytes{0});
    members[fkit::kMapAInitScripts] = fkit::KitMapAInitScripts();
    fkit::FieldScript script;
    if (!gym) script.Cmd("InitPersistedMapFeaturesForVilla");
    script.Cmd("SetMoveCodeForFacingDirection").Cmd("End");
    members[211] = romfix::ScriptFile(std::vector<fkit::FieldScript>{script});
    ASSERT_TRUE(romfix::WriteFile("a/0/1/0", romfix::Varc(members)));
    MapObject *trainer = MapObjMan_LocalMapObjByIndex(sFieldSystem->mapObjMan, 2);
    ASSERT_NE(trainer, nullptr);
    const u32 asked = gFieldLeastRematchFacingMoves, movement = MapObject_GetMovementType(trainer);
    ScriptManager_Set(sFieldSystem, 2000, trainer);
    for (u32 f = 0; f < 10 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
    ASSERT_EQ(sFieldSystem->task, nullptr);
    EXPECT_EQ(gFieldLeastRematchFacingMoves - asked, gym ? 0u : 1u);
    EXPECT_EQ(MapObject_GetMovementType(trainer), gym ? 3u : movement);
    if (gym) {
      EXPECT_EQ(MapObject_GetXInitial(trainer), kX0 + 7);
      EXPECT_EQ(MapObject_GetZInitial(trainer), kZ0 + 6);
      EXPECT_EQ(MapObject_GetMovementRangeX(trainer), 2);
    }
  }
}

// The flower clock gym on map 67 (building B's floor, the kit's clock):
// the map's start shows the saved state's time and plants the flower
// banks; the advance, run by the sign's script, saves the next state and
// turns the hands to it while a walker leads the camera to the clock.
class ClockGym : public SignScripts {
 protected:
  static constexpr u16 kClockVar = 16459;
  void ContinueAt(u16 state, s16 x, s16 z, s8 facing, const fkit::FieldScript &script = fkit::FieldScript().Cmd("End")) {
    TearDown();
    SetUp();
    SignScript(script);
    SaveInFeature(fkit::kMapClockGym, x, z, facing, 8, nullptr, 0, {}, {}, {{kClockVar, state}});
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
  }
  static MapProp *Hand(u32 i) {
    return MapPropManager_FindLoadedPropByModelID((MapPropManager *)sFieldSystem->mapPropMan, fkit::kClockHandModels[i]);
  }
  // The hands' angles about y for a time, creeping off.
  static u16 HourAngle(s32 hour) { return (u16)(0x10000 - (u16)(fkit::KitClockHourMark((u32)hour) + 0x8000)); }
  static u16 MinuteAngle(s32 minute) {
    const u32 a = minute % 15 == 0 ? fkit::KitClockHourMark((u32)minute / 5) : (u32)minute * 1093;
    return (u16)(0x10000 - (u16)(a - 0x4000));
  }
  static void ExpectTime(u32 state) {
    ASSERT_NE(Hand(0), nullptr);
    ASSERT_NE(Hand(1), nullptr);
    EXPECT_EQ((u16)MapProp_GetRotation(Hand(0))->y, HourAngle(fkit::kClockTimes[state][0]));
    EXPECT_EQ((u16)MapProp_GetRotation(Hand(1))->y, MinuteAngle(fkit::kClockTimes[state][1]));
  }
  static u32 SavedState() {
    u32 v;
    std::memcpy(&v, PersistedMapFeatures_GetBuffer(
                        (PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(sFieldSystem->saveData), 8), 4);
    return v;
  }
  // The active objects other than the player.
  static std::vector<MapObject *> Others() {
    std::vector<MapObject *> others;
    s32 i = 0;
    for (MapObject *o = nullptr; MapObjectMan_FindObjectWithStatus(sFieldSystem->mapObjMan, &o, &i, MAP_OBJ_STATUS_ACTIVE);)
      if (MapObject_GetLocalID(o) != PLAYER_LOCAL_ID) others.push_back(o);
    return others;
  }
};

// Each state's time on the hands (12:00, 3:20, 6:30, 12:10, 12:40): the
// quarter hours on the dial's marks, other minutes at 1093 a minute; the
// minute hand a quarter turn back and the hour hand half a turn on.
TEST_F(ClockGym, TheMapsStartShowsTheSavedStatesTime) {
  for (u16 state = 0; state < 5; state++) {
    SCOPED_TRACE(state);
    ASSERT_NO_FATAL_FAILURE(ContinueAt(state, 11, 25, 0));
    EXPECT_EQ(SavedState(), state) << "mirrored from the variable";
    ExpectTime(state);
    auto *manager = (FieldEffectManager *)sFieldSystem->fieldEffMan;
    EXPECT_EQ(FieldEffectManager_HasRenderer(manager, FLOWER_RENDERER_KIND), state < 3) << "the flower banks";
  }
  // A damaged state reads as the last one, said once.
  testing::internal::CaptureStderr();
  ASSERT_NO_FATAL_FAILURE(ContinueAt(7, 11, 25, 0));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("flower clock: stored state 7 is none of 0-4; state 4"), std::string::npos) << err;
  EXPECT_EQ(SavedState(), 4u);
  ExpectTime(4);
}

// An advance from each state: the next state is saved, the walker leads
// the camera to (11, 13), the hands turn two minutes a frame to the new
// time, and for the new states 2 and 3 the camera goes on to the flower
// bank and the message waits for A; then the camera returns to the player
// and the script goes on. From the last state nothing moves.
TEST_F(ClockGym, AnAdvanceTurnsTheHandsToTheNextStateAndShowsTheBloomingBank) {
  const fkit::FieldScript script =
      fkit::FieldScript().Cmd("WaitTime", {4, 0x4003}).Cmd("AdvanceSoparonGymClock").Cmd("SetVarFromValue", {0x4001, 9}).Cmd("End");
  const struct {
    u16 from;
    s32 farthestX;  // the walker's farthest tile west (3) or east (2)
    bool message;
  } cases[] = {{0, 11, false}, {1, 20, true}, {2, 2, true}, {3, 11, false}, {4, -1, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.from);
    ASSERT_NO_FATAL_FAILURE(ContinueAt(c.from, fkit::kClockGymSignX, fkit::kClockGymSignZ + 1, 0, script));
    fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    const size_t before = Others().size();
    Keys({PAD_BUTTON_A});
    // The script's window, while it waits before the advance.
    auto *window = (Window *)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_WINDOW);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SavedState(), c.from);
    const u32 to = c.from < 4 ? c.from + 1u : 4u;
    bool saved = false;
    MapObject *walker = nullptr;
    s32 west = 99, east = -1, north = 99;
    bool printed = false, open = false;
    u32 frames = 0;
    for (; sFieldSystem->task && frames < 2000; frames++) {
      if (!walker && Others().size() > before) walker = Others().back();
      if (walker && Others().size() > before) {
        west = std::min(west, MapObject_GetX(walker)), east = std::max(east, MapObject_GetX(walker));
        north = std::min(north, MapObject_GetZ(walker));
      }
      if (!walker && SavedState() == to) saved = FieldSystem_TryGetVar(sFieldSystem, kClockVar) == to;
      // The window lives in the script's memory: looked at only while the script runs.
      open = Window_IsInUse(window);
      if (open) printed = true;
      Press(printed && frames % 2 == 0 ? (u32)PAD_BUTTON_A : 0u);
      ASSERT_EQ(Passes(1), "");
    }
    Press(0);
    RunOut();
    EXPECT_EQ(Var(0x4001), 9) << "the script went on after " << frames << " frames";
    EXPECT_TRUE(saved) << "the new state saved before the walk";
    EXPECT_EQ(Others().size(), before) << "the walker is gone";
    EXPECT_FALSE(open) << "the message closed";
    EXPECT_EQ(printed, c.message);
    if (c.message) {
      // The blooming bank (B for state 2, A for 3) played out; the other idles on.
      auto *flowers = (FlowerContext *)FieldEffectManager_GetRendererContext(
          (FieldEffectManager *)sFieldSystem->fieldEffMan, FLOWER_RENDERER_KIND);
      ASSERT_NE(flowers, nullptr);
      for (u32 i = 0; i < FLOWER_BANK_SIZE; i++) {
        EXPECT_EQ(OverworldAnimManager_IsActive((to == 2 ? flowers->bankB : flowers->bankA)[i]), FALSE) << i;
        EXPECT_EQ(OverworldAnimManager_IsActive((to == 2 ? flowers->bankA : flowers->bankB)[i]), TRUE) << i;
      }
    }
    if (c.from < 4) {
      EXPECT_EQ(north, 13) << "to the clock";
      EXPECT_EQ(c.farthestX < 11 ? west : east, c.farthestX);
    } else {
      EXPECT_EQ(walker, nullptr) << "no advance past the last state";
    }
    ExpectTime(to);
  }
}

// The face and fountain row block by the state's grids; elsewhere the
// terrain decides. Walking east over the state's jump tile jumps it, along
// it walks on.
TEST_F(ClockGym, TheStatesGridsBlockAndItsJumpTileIsJumpedAcross) {
  for (u16 state : {0, 2}) {
    SCOPED_TRACE(state);
    ASSERT_NO_FATAL_FAILURE(ContinueAt(state, 10, 22 - state, 3));
    const struct {
      s32 x, z;
      BOOL collides;
    } cases[] = {{5 + state, 7, TRUE}, {6 + state, 7, FALSE}, {11, 13, TRUE}, {1 + state, 19, TRUE},
                 {2 + state, 19, FALSE}, {4, 7, FALSE}, {22, 19, FALSE}};
    for (const auto &t : cases) {
      BOOL collides = 7;
      EXPECT_EQ(DynamicMapFeatures_CheckCollision(sFieldSystem, t.x, t.z, 0, &collides), t.collides) << t.x << "," << t.z;
      EXPECT_EQ(collides, t.collides);
    }
    Press(PAD_KEY_RIGHT);
    for (u32 f = 0; f < 8; f++) ASSERT_EQ(Passes(1), "");
    Press(0);
    for (u32 f = 0; f < 40; f++) ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(PlayerAvatar_GetXPos(sFieldSystem->playerAvatar), 12) << "over the hand at 11";
  }
  ASSERT_NO_FATAL_FAILURE(ContinueAt(0, 11, 23, 0));
  Press(PAD_KEY_UP);
  for (u32 f = 0; f < 8; f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  for (u32 f = 0; f < 40; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(PlayerAvatar_GetZPos(sFieldSystem->playerAvatar), 22) << "onto it, no jump along the hand";
}

// The punching-bag gym on building B's floor (the kit's bags, stacks and
// rails): the first start makes the objects; the player pushing against a
// bag kicks it along its rail until something stops it.
class BagGym : public GameStart {
 protected:
  void ContinueAt(s16 x, s16 z, s8 facing) {
    TearDown();
    SetUp();
    SaveInFeature(fkit::kMapB, x, z, facing, 4, nullptr, 0);
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
  }
  // The gym's objects by kind (data word 1 a bag), as tiles.
  static std::set<std::pair<s32, s32>> Objects(bool bags) {
    std::set<std::pair<s32, s32>> at;
    s32 i = 0;
    for (MapObject *o = nullptr; MapObjectMan_FindObjectWithStatus(sFieldSystem->mapObjMan, &o, &i, MAP_OBJ_STATUS_ACTIVE);)
      if (MapObject_GetLocalID(o) == 253 && (MapObject_GetDataAt(o, 0) == 1) == bags)
        at.insert({MapObject_GetX(o), MapObject_GetZ(o)});
    return at;
  }
  static u32 Walkers() {
    u32 n = 0;
    s32 i = 0;
    for (MapObject *o = nullptr; MapObjectMan_FindObjectWithStatus(sFieldSystem->mapObjMan, &o, &i, MAP_OBJ_STATUS_ACTIVE);)
      if (MapObject_GetLocalID(o) != 253 && MapObject_GetLocalID(o) != PLAYER_LOCAL_ID) n++;
    return n;
  }
  // Holds the key until the kick starts and runs it out; whether a walker
  // led the camera, and how far from the player it went.
  void Kick(u32 key, bool *walked, s32 *farthest) {
    FieldSystem *fs = sFieldSystem;
    Press(key);
    for (u32 f = 0; f < 60 && !fs->task; f++) ASSERT_EQ(Passes(1), "");
    Press(0);
    ASSERT_NE(fs->task, nullptr) << "the push kicks the bag";
    *walked = false, *farthest = 0;
    const s32 px = PlayerAvatar_GetXPos(fs->playerAvatar), pz = PlayerAvatar_GetZPos(fs->playerAvatar);
    u32 frames = 0;
    for (; fs->task && frames < 400; frames++) {
      ASSERT_EQ(Passes(1), "");
      s32 i = 0;
      for (MapObject *o = nullptr; MapObjectMan_FindObjectWithStatus(fs->mapObjMan, &o, &i, MAP_OBJ_STATUS_ACTIVE);)
        if (MapObject_GetLocalID(o) != 253 && MapObject_GetLocalID(o) != PLAYER_LOCAL_ID) {
          *walked = true;
          *farthest = std::max(*farthest, std::abs(MapObject_GetX(o) - px) + std::abs(MapObject_GetZ(o) - pz));
        }
    }
    EXPECT_EQ(fs->task, nullptr) << "the kick ended after " << frames << " frames";
    EXPECT_EQ(Walkers(), 0u) << "the walker is gone";
  }
};

// Each bag's slide: to the tile before a wall, onto a stop tile, onto a
// rail that stops it westward but not eastward; one against a wall stays.
// Longer slides than the direction's distance take the camera along.
TEST_F(BagGym, AKickedBagSlidesAlongItsRailUntilSomethingStopsIt) {
  const struct {
    u32 bag;
    s8 facing;
    u32 key;
    s32 toX, toZ;
    bool camera;
  } cases[] = {{0, 3, PAD_KEY_RIGHT, 19, 10, true},  {2, 2, PAD_KEY_LEFT, 10, 18, false},
               {3, 3, PAD_KEY_RIGHT, 13, 20, false}, {4, 0, PAD_KEY_UP, 12, 22, true},
               {5, 3, PAD_KEY_RIGHT, 19, 12, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.bag);
    const s32 bx = fkit::kBagTiles[c.bag][0], bz = fkit::kBagTiles[c.bag][1];
    const s32 dx = c.facing == 2 ? -1 : c.facing == 3 ? 1 : 0, dz = c.facing == 0 ? -1 : c.facing == 1 ? 1 : 0;
    ASSERT_NO_FATAL_FAILURE(ContinueAt((s16)(bx - dx), (s16)(bz - dz), c.facing));
    ASSERT_EQ(Objects(true).size(), 9u);
    ASSERT_EQ(Objects(false).size(), 11u);
    const u32 heap = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    bool walked = false;
    s32 farthest = 0;
    ASSERT_NO_FATAL_FAILURE(Kick(c.key, &walked, &farthest));
    EXPECT_EQ(Objects(true).count({c.toX, c.toZ}), 1u);
    EXPECT_EQ(Objects(true).count({bx, bz}), c.toX == bx && c.toZ == bz ? 1u : 0u);
    EXPECT_EQ(walked, c.camera);
    if (c.camera) {
      EXPECT_EQ(farthest, std::abs(c.toX - bx) + std::abs(c.toZ - bz)) << "from the player as far as the bag slid";
    }
    EXPECT_EQ(PlayerAvatar_GetXPos(sFieldSystem->playerAvatar), bx - dx) << "the kicker stays";
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), heap) << "the kick's state is freed";
  }
}

// A bag sliding into a tire stack stops before it; the stack topples and
// is gone, also after saving and reloading, and the bag stays where it
// stopped.
TEST_F(BagGym, ABagKnocksOverTheStackInItsWayForGood) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(11, 14, 3));
  bool walked = false;
  s32 farthest = 0;
  ASSERT_NO_FATAL_FAILURE(Kick(PAD_KEY_RIGHT, &walked, &farthest));
  EXPECT_EQ(Objects(true).count({15, 14}), 1u);
  EXPECT_EQ(Objects(false).count({16, 14}), 0u) << "the stack is gone";
  EXPECT_EQ(Objects(false).size(), 10u);
  EXPECT_FALSE(walked) << "three tiles east: the camera stays";
  SaveData_SetFullSaveRequired();
  SaveAndRestart();
  ASSERT_NE(ContinueOnSavedMap(), nullptr);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(Objects(true).count({15, 14}), 1u);
  EXPECT_EQ(Objects(true).size(), 9u);
  EXPECT_EQ(Objects(false).size(), 10u) << "not made again";
  EXPECT_EQ(Objects(false).count({16, 14}), 0u);
  // Walked up behind the reloaded bag, he kicks it on from its new tile
  // over the stack's old one to the end of its rail.
  ASSERT_NO_FATAL_FAILURE(Kick(PAD_KEY_RIGHT, &walked, &farthest));
  EXPECT_EQ(PlayerAvatar_GetXPos(sFieldSystem->playerAvatar), 14);
  EXPECT_EQ(Objects(true).count({30, 14}), 1u) << "before the border's wall";
}

// Reloaded with more gym objects than records (a damaged save), the first
// 11 stacks and 9 bags get theirs, the rest none: a push against a bag
// without one kicks nothing.
TEST_F(BagGym, AReloadKeepsRecordsForElevenStacksAndNineBags) {
  u32 asserts[2] = {};
  for (u32 extra : {0u, 2u}) {
    SCOPED_TRACE(extra);
    std::vector<romfix::FSavedMapObject> objects;
    for (u32 i = 0; i < 20 + extra; i++) {
      romfix::FSavedMapObject o;
      o.localId = 253, o.graphics = 8192, o.map = (u16)fkit::kMapB, o.data[0] = i < 11 ? 0 : 1;
      o.x = o.initialX = (s16)(2 + i), o.z = o.initialZ = (s16)(i < 11 ? 8 : 16);
      objects.push_back(o);
    }
    const u32 made = 1;
    TearDown();
    SetUp();
    SaveInFeature(fkit::kMapB, 22, 17, 0, 4, &made, 4, objects);
    ftest::gAsserts = 0;
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
    asserts[extra / 2] = ftest::gAsserts;
    EXPECT_EQ(Objects(false).size(), 11u) << "none made anew";
    EXPECT_EQ(Objects(true).size(), 9u + extra);
    // (22, 16) holds the tenth bag: without a record the push only bumps;
    // with 20 objects nothing stands there and he walks on.
    Press(PAD_KEY_UP);
    for (u32 f = 0; f < 12; f++) ASSERT_EQ(Passes(1), "");
    Press(0);
    for (u32 f = 0; f < 12; f++) ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(sFieldSystem->task, nullptr) << "no kick";
    EXPECT_EQ(Objects(true).count({22, 16}), extra ? 1u : 0u);
    EXPECT_EQ(PlayerAvatar_GetZPos(sFieldSystem->playerAvatar) == 17, extra != 0) << "bumped or walked on";
  }
  EXPECT_EQ(asserts[1], asserts[0] + 2) << "one report a bag past the records";
}

// The field cut-scenes played by the sign's script through the cut-scene
// command, with map A's first two people saved beside the player.
class FieldCutscenes : public SignScripts {
 protected:
  void Start(const fkit::FieldScript &script) {
    for (const char *archive : {"a/0/9/8", "a/1/7/2"}) UseKitFile(archive);  // the figures and rings
    SignScript(script);
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    std::vector<romfix::FSavedMapObject> people;
    for (u8 id : {0, 1}) {
      romfix::FSavedMapObject o;
      o.localId = id, o.map = (u16)fkit::kMapA, o.graphics = 3;
      if (id == 1) o.status |= MAP_OBJ_STATUS_HIDDEN;  // the stand-in waits out of sight
      o.x = o.initialX = (s16)(x0 + 8 + 2 * id), o.z = o.initialZ = (s16)(z0 + 6);
      o.facing = o.moving = 3;
      people.push_back(o);
    }
    ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 3), 0, people), nullptr);
    ASSERT_EQ(Passes(2), "");
    heap4_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
    fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    before_.clear();
    for (u32 i = 0; i < Effects()->slotCount; i++) before_.push_back(Effects()->slots[i].updateTask != nullptr);
    Press(0x1);
    ASSERT_EQ(Passes(1), "");
    Press(0);
  }
  // The action, then the polling action until the scene answers 1.
  static fkit::FieldScript PlayAndPoll(u8 start, u8 poll, u32 waitBefore = 0) {
    fkit::FieldScript script;
    script.Cmd("20D", {start, 0x4001});
    if (waitBefore) script.Cmd("WaitTime", {waitBefore, 0x4003}).Cmd("20D", {5, 0x4001});
    return script.Label("poll").Cmd("20D", {poll, 0x4001}).Cmd("CompareVarToValue", {0x4001, 0})
        .Cmd("GoToIf", {fkit::kCondEqual, "poll"}).Cmd("End");
  }
  static FieldEffectTaskManager *Effects() { return ((FieldMapWork *)sFieldSystem->fieldMapWork)->effectTasks; }
  static u32 RunningEffects() {
    u32 n = 0;
    for (u32 i = 0; i < Effects()->slotCount; i++) n += Effects()->slots[i].updateTask != nullptr;
    return n;
  }
  static MapObject *Person(u32 id) { return MapObjMan_LocalMapObjByIndex(sFieldSystem->mapObjMan, id); }
  // The scene the script started: the effect task that was not running before.
  FieldEffectTask *Scene() {
    for (u32 i = 0; i < Effects()->slotCount && i < before_.size(); i++)
      if (Effects()->slots[i].updateTask && !before_[i]) return &Effects()->slots[i];
    return nullptr;
  }
  u32 heap4_ = 0;
  std::vector<bool> before_;
};

// The overlay scene: the first update shows the figure at the second
// person's place; the picture's blend holds at each step's goals in turn
// (the 3D layer sinking to 16, then pulses between (8, 8) and the lower
// goals) and fades to nothing; the figure, whose animations end first,
// waits hidden; the script's polls answer 0 until the scene is over, then 1
// and the scene and its memory are gone.
TEST_F(FieldCutscenes, TheOverlayPulsesThroughItsStepsAndEndsOnThePoll) {
  ASSERT_NO_FATAL_FAILURE(Start(PlayAndPoll(0, 1)));
  ASSERT_NE(sFieldSystem->task, nullptr);
  const u32 running = RunningEffects();
  std::vector<std::pair<u32, u32>> held;
  u16 last = GXi_Reg16(GX_REG_BLDALPHA);
  u32 frames = 0;
  for (; sFieldSystem->task && frames < 2000; frames++) {
    ASSERT_EQ(Passes(1), "");
    const u16 now = GXi_Reg16(GX_REG_BLDALPHA);
    if (now == last && (held.empty() || held.back() != std::make_pair<u32, u32>(now & 0xFF, now >> 8)))
      held.push_back({now & 0xFF, now >> 8});
    last = now;
  }
  EXPECT_EQ(sFieldSystem->task, nullptr) << "the poll answered 1 after " << frames << " frames";
  EXPECT_EQ(Var(0x4001), 1);
  const std::vector<std::pair<u32, u32>> goals = {{0, 31}, {0, 16}, {8, 8}, {2, 14}, {8, 8}, {2, 14}, {8, 8},
                                                  {3, 13}, {8, 8}, {3, 13}, {8, 8}, {4, 12}, {8, 8}, {0, 0}};
  EXPECT_EQ(held, goals);
  EXPECT_EQ(RunningEffects(), running - 1) << "the scene's task ended";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), heap4_) << "heap 4 is back";
}

// The rings at the first person's tile: the first ring launched on the
// scene's first frame at (16 x + 8, 10, 16 z + 16), growing from nothing
// to full width over 96 frames and then staying, the next ones every 65
// frames, never more than two growing; the rings end with their command.
TEST_F(FieldCutscenes, TheRisingRingsGrowAtTheFirstPersonsTileUntilEnded) {
  ASSERT_NO_FATAL_FAILURE(Start(fkit::FieldScript().Cmd("20D", {2, 0x4001}).Cmd("End")));
  const u32 tileX = (u32)MapObject_GetX(Person(0)), tileZ = (u32)MapObject_GetZ(Person(0));
  FieldEffectTask *scene = Scene();
  ASSERT_NE(scene, nullptr);
  RingEmitter *emitter = *(RingEmitter **)scene->work;  // the scene's work holds its emitter
  ASSERT_NE(emitter, nullptr);
  // The first ring went up on the scene's first frame, the one the script ran in.
  EXPECT_TRUE(emitter->slots[0].active);
  EXPECT_EQ(emitter->slots[0].frame, 1u);
  std::vector<u32> launches;  // the frames after the first a slot was launched on
  u32 mostGrowing = 0;
  std::string off;
  for (u32 frame = 1; frame <= 300; frame++) {
    ASSERT_EQ(Passes(1), "");
    u32 growing = 0;
    for (const RingSlot &slot : emitter->slots) {
      if (!slot.active) continue;
      growing++;
      if (slot.frame == 1) launches.push_back(frame);
      FX_fx32 x, y, z;
      Easy3DObject_GetScale(&slot.object, &x, &y, &z);
      const FX_fx32 width = (FX_fx32)(4096 * slot.frame / 96);
      if (x != z || y != 4096 || std::abs(x - width) > 1) off += " scale " + std::to_string(x) + " at " + std::to_string(slot.frame);
      Easy3DObject_GetPosition(&slot.object, &x, &y, &z);
      if (x != (FX_fx32)(16 * tileX + 8) * 4096 || y != 10 * 4096 || z != (FX_fx32)(16 * tileZ + 16) * 4096)
        off += " place " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z);
      if (off.size() > 200) break;
    }
    mostGrowing = std::max(mostGrowing, growing);
    if (frame == 120) {
      FX_fx32 x, y, z;
      Easy3DObject_GetScale(&emitter->slots[0].object, &x, &y, &z);
      EXPECT_FALSE(emitter->slots[0].active);
      EXPECT_TRUE(Easy3DObject_IsVisible(&emitter->slots[0].object));
      EXPECT_EQ(x, 4096) << "the first ring stays at full width";
    }
  }
  EXPECT_EQ(launches, (std::vector<u32>{65, 130, 195, 260}));
  EXPECT_EQ(mostGrowing, 2u);
  EXPECT_EQ(off, "") << "each ring at the emitter, growing on time";
  const u32 running = RunningEffects();
  SignScript(fkit::FieldScript().Cmd("20D", {3, 0x4001}).Cmd("End"));
  Keys({0x1});
  RunOut();
  EXPECT_EQ(RunningEffects(), running - 1);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), heap4_) << "heap 4 is back";
}

// The camera views: each sets the field camera to its fixed view and stops
// it following the player; an action for a scene that is not running (the
// overlay's poll, the visitors' close) does nothing and answers 0.
TEST_F(FieldCutscenes, EachCameraViewHoldsItsFixedView) {
  const struct {
    u8 action;
    u16 fieldOfView;
    FX_fx32 distance;
    VEC_Vec target;
  } cases[] = {{7, 5889, 821845, {2261231, 828452, 2526288}},
               {8, 3969, 1566002, {16358744, 808194, 42792265}},
               {9, 1217, 2539201, {31415805, 473612, 45741218}}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.action);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Start(fkit::FieldScript()
                                      .Cmd("20D", {c.action, 0x4001})
                                      .Cmd("20D", {1, 0x4002})
                                      .Cmd("20D", {6, 0x4003})
                                      .Cmd("End")));
    for (u32 f = 0; f < 10; f++) ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(sFieldSystem->task, nullptr);
    auto *camera = (Camera *)sFieldSystem->camera;
    EXPECT_EQ(camera->fovY, c.fieldOfView);
    EXPECT_EQ(camera->distance, c.distance);
    EXPECT_EQ(camera->trackTarget, nullptr);
    EXPECT_EQ(Camera_GetTarget(camera).x, c.target.x);
    EXPECT_EQ(Camera_GetTarget(camera).z, c.target.z);
    EXPECT_EQ(Var(0x4002), 0);
    EXPECT_EQ(Var(0x4003), 0);
  }
}

// A scene started before a warp goes with the field map: its poll and
// its end afterwards find no scene, say so and answer 0.
TEST_F(FieldCutscenes, AScenesActionsAfterAWarpFindNoScene) {
  testing::internal::CaptureStderr();
  ASSERT_NO_FATAL_FAILURE(Start(fkit::FieldScript()
                                    .Cmd("20D", {0, 0x4001})
                                    .Cmd("Warp", {fkit::kMapB, 0, fkit::kKitWarpX, fkit::kKitWarpZ, fkit::kKitWarpDir})
                                    .Cmd("SetVarFromValue", {0x4001, 9})
                                    .Cmd("20D", {1, 0x4001})
                                    .Cmd("End")));
  for (u32 f = 0; f < 300 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapB);
  EXPECT_EQ(Var(0x4001), 0);
  EXPECT_NE(lines.find("cut-scene action 1: its scene is not running"), std::string::npos) << lines;
}

// The three visitors: the screen only ever rises by 2 and falls by 1 a
// frame between 0 and 16; the first visit starts after 30 frames; during
// the third the second person stands in (then hides) and the first person turns west,
// south, west and north; the scene ends on the poll with the screen normal.
// Closed early (action 5 after 100 frames) the screen comes back to normal
// and the scene ends with its figure let go.
TEST_F(FieldCutscenes, TheThreeVisitorsComeAndGoAndTheScreenReturnsToNormal) {
  for (const u32 closeAfter : {0u, 100u}) {
    SCOPED_TRACE(closeAfter);
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Start(PlayAndPoll(4, 6, closeAfter)));
    MapObject *second = Person(1), *first = Person(0);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, nullptr);
    std::vector<s32> facings = {MapObject_GetFacingDir(first)};
    bool steady = true;
    std::vector<bool> secondHidden = {(bool)MapObject_IsHidden(second)};
    s32 last = GX_GetMasterBrightness(), firstBright = -1;
    u32 frames = 0;
    for (; sFieldSystem->task && frames < 3000; frames++) {
      ASSERT_EQ(Passes(1), "");
      const s32 b = GX_GetMasterBrightness();
      steady = steady && b >= 0 && b <= 16 && (b == last || b == last - 1 || b == last + 2 || b == 16);
      if (firstBright < 0 && b > 0) firstBright = (s32)frames;
      last = b;
      if ((bool)MapObject_IsHidden(second) != secondHidden.back()) secondHidden.push_back(MapObject_IsHidden(second));
      if (MapObject_GetFacingDir(first) != facings.back()) facings.push_back(MapObject_GetFacingDir(first));
    }
    EXPECT_EQ(sFieldSystem->task, nullptr) << "the poll answered 1 after " << frames << " frames";
    EXPECT_EQ(Var(0x4001), 1);
    EXPECT_TRUE(steady);
    EXPECT_EQ(GX_GetMasterBrightness(), 0);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), heap4_) << "the figure was let go";
    if (closeAfter) {
      EXPECT_EQ(facings.size(), 1u) << "no third visit";
      EXPECT_EQ(secondHidden, std::vector<bool>{false});
      continue;
    }
    EXPECT_GT(firstBright, 30) << "the first visit began after 30 frames";
    EXPECT_EQ(secondHidden, (std::vector<bool>{false, true})) << "shown for the stand-in, then hidden";
    EXPECT_EQ(facings, (std::vector<s32>{3, 2, 1, 2, 0}));
  }
}

// The link contest records from the sign's script: a framed window on
// layer 3 at (1, 3), 30 x 17 tiles in palette 12 from tile 11, its frame
// in palette 11; A held on from the sign does not close it, a new press
// does, and the window, its frame and heap 11 are gone; the script goes on.
TEST_F(SignScripts, TheLinkContestRecordsShowUntilANewPress) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SignScript(fkit::FieldScript().Cmd("ShowLinkContestRecords").Cmd("SetVarFromValue", {0x4001, 7}).Cmd("End"));
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 3), 0, {}), nullptr);
  ASSERT_EQ(Passes(2), "");
  const u32 free = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  const auto *map = (const u16 *)Bg_GetTilemapBuffer(sFieldSystem->bgConfig, 3);
  ASSERT_NE(map, nullptr);
  auto at = [&](u32 x, u32 y) { return map[y * 32 + x]; };
  Press(0x1);
  ASSERT_EQ(Passes(10), "") << "A held from the sign";
  ASSERT_NE(sFieldSystem->task, nullptr);
  EXPECT_EQ(at(1, 3), (12u << 12) | 11u) << "the window's first tile";
  EXPECT_EQ(at(30, 19), (12u << 12) | (11u + 30 * 17 - 1)) << "its last";
  EXPECT_EQ(at(0, 2) >> 12, 11) << "the frame's corner";
  Press(0);
  ASSERT_EQ(Passes(3), "");
  ASSERT_NE(sFieldSystem->task, nullptr) << "letting go does not close it";
  EXPECT_EQ(Var(0x4001), 0);
  Press(0x2);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  for (u32 f = 0; f < 10 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(Var(0x4001), 7) << "the script went on";
  EXPECT_EQ(at(1, 3), 0);
  EXPECT_EQ(at(0, 2), 0);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), free) << "heap 11 is back";
}

// The contest commands over a contest whose category and rank the kit's
// archive has no opponents for: the link waits end at once, the camera
// flashes run out, the queries leave their variables; the ceremony is not
// skipped; the registration number goes into the template as one digit;
// SetTrue writes 1.
TEST_F(SignScripts, TheContestCommandsGoOnWithoutAContest) {
  SignScript(fkit::FieldScript()
                 .Cmd("NewContest", {1, 2, 0, 0})
                 .Cmd("StartContestCommSync", {3})
                 .Cmd("WaitForCommSyncState", {3})
                 .Cmd("WaitForLinkContestSetup")
                 .Cmd("StartContestCameraFlashTask", {1})
                 .Cmd("WaitForContestCameraFlashTask")
                 .Cmd("SetVarFromValue", {0x4002, 9})
                 .Cmd("GetShouldSkipAwardCeremony", {0x4002})
                 .Cmd("SetTrue", {0x4003})
                 .Cmd("BufferContestRegistrationEntryNumber", {3, 0})
                 .Cmd("StopHBlank")
                 .Cmd("StartHBlank")
                 .Cmd("LockTextSpeed")
                 .Cmd("EndContest", {0})
                 .Cmd("End"));
  StartAtTheSign();
  for (u32 f = 0; f < 200 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  RunOut();
  EXPECT_EQ(Var(0x4002), 0);
  EXPECT_EQ(Var(0x4003), 1);
}

// The player's choice on the acting stage's lower screen, one touch a
// frame, lifted between: move slot turn % 2 (never last turn's), judge
// turn % 3.
static void TouchActingChoice(const Contest *contest) {
  const ActingCompetition *app =
      contest && contest->stageKind == CONTEST_STAGE_ACTING ? (const ActingCompetition *)contest->stageWork : nullptr;
  if (s_tpData.touch || !app || !app->subScreen || !ActingSubScreen_IsIdle(app->subScreen)) {
    s_tpData = {};
    return;
  }
  const u32 turn = app->progress.turn % 4;
  const s32 page = app->subScreen->page;
  if (page != ACTING_SUB_PAGE_MOVES && page != ACTING_SUB_PAGE_JUDGES) return;
  const fkit::KitRect r = page == ACTING_SUB_PAGE_MOVES ? fkit::KitActingMoveRect(turn % 2) : fkit::KitActingJudgeRect(turn % 3);
  s_tpData = {(u16)((r.left + r.right) / 2), (u16)((r.top + r.bottom) / 2), 1, TP_VALIDITY_VALID};
}

// A visit to the contest hall through its commands: the new contest draws
// its theme, judges and opponents from the kit's contest archive as the
// visit's seed gives them worked by hand; running it
// leaves the field map for the visual stage, its scoring, the dance and
// acting stages and the final scoring, in that order, then the field map
// runs again; the end frees the contest. A dance practice runs its one
// stage with the contestants entering in reverse and places the player
// below strictly better scores only. The award's camera flashes: two at
// normal rank, five at master rank. A real visit won counts in the game
// records, gives the ribbon (a new one counted once) and keeps the photo; a
// practice leaves the save alone; no visit writes save.bin.
TEST_F(SignScripts, AContestVisitRunsItsStagesInOrderAndTheFieldComesBack) {
  using Stages = std::vector<ApplicationFunc>;
  struct Case {
    u16 mode;
    Stages stages;
    std::vector<u8> entryOrder;
    u16 rank;
    u32 flashes;
  };
  const Case cases[] = {
      {CONTEST_MODE_ALL_STAGES,
       {VisualCompetition_Init, VisualCompetitionScoring_Init, DanceCompetition_Init, ActingCompetition_Init,
        ContestFinalScoring_Init},
       {0, 1, 2, 3},
       (u16)fkit::kKitContestRank,
       2},
      {CONTEST_MODE_VISUAL_ACTING,
       {VisualCompetition_Init, VisualCompetitionScoring_Init, ActingCompetition_Init, ContestFinalScoring_Init},
       {0, 1, 2, 3},
       (u16)fkit::kKitContestRank,
       2},
      {CONTEST_MODE_DANCE_PRACTICE, {DanceCompetition_Init}, {3, 2, 1, 0}, (u16)fkit::kKitContestRank, 2},
      // Master rank: no kit opponents, five flashes.
      {CONTEST_MODE_VISUAL_DANCE,
       {VisualCompetition_Init, VisualCompetitionScoring_Init, DanceCompetition_Init, ContestFinalScoring_Init},
       {0, 1, 2, 3},
       CONTEST_RANK_MASTER,
       5},
      // Won with all three stages, it makes the player the category's master.
      {CONTEST_MODE_ALL_STAGES,
       {VisualCompetition_Init, VisualCompetitionScoring_Init, DanceCompetition_Init, ActingCompetition_Init,
        ContestFinalScoring_Init},
       {0, 1, 2, 3},
       CONTEST_RANK_MASTER,
       5},
  };
  for (const char *f : {"a/0/9/0", "a/0/4/5", "a/0/4/6", "a/0/2/7", "a/0/3/5"}) UseKitFile(f);
  bool started = false;
  for (const Case &c : cases) {
    SignScript(fkit::FieldScript()
                   .Cmd("NewContest", {c.rank, (u16)fkit::kKitContestCategory, c.mode, 0})
                   .Cmd("RunContestApplication")
                   .Cmd("StartContestCameraFlashTask", {2})
                   .Cmd("WaitForContestCameraFlashTask")
                   .Cmd("EndContest", {0})
                   .Cmd("End"));
    if (!started) {
      // Before the sign, with a lead to enter.
      const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
      ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 3), 0, {}), nullptr);
      ASSERT_EQ(Passes(2), "");
      Party *party = SaveData_GetParty(sFieldSystem->saveData);
      Party_Init(party);  // the saved game has none, nor its room
      Voskel entrant;
      Voskel_InitWith(&entrant, fkit::kSpeciesMixed, 12, 10, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
      ASSERT_TRUE(Party_AddVoskel(party, &entrant));
      GameRecords_Init(SaveData_GetGameRecords(sFieldSystem->saveData));
      fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    }
    const Bytes saveBefore = ReadSave();
    Keys({0x1});
    started = true;
    FieldSystem *fs = sFieldSystem;
    Stages seen;
    bool fieldMapDuringStage = false, drawn = false;
    int placement = -1;
    f_storage_box_test::gEffects.clear();
    SaveData *save = fs->saveData;
    GameRecords *records = SaveData_GetGameRecords(save);
    Voskel *lead = Party_GetVoskelBySlotIndex(SaveData_GetParty(save), 0);
    const u32 ribbon = 123 + 4 * fkit::kKitContestCategory + c.rank;
    const bool hadRibbon = Voskel_GetValue(lead, ribbon, nullptr) != 0;
    const u32 entered = GameRecords_GetRecordValue(records, 90), won = GameRecords_GetRecordValue(records, 92),
              ribbons = GameRecords_GetRecordValue(records, 94);
    const Contest *visiting = nullptr;
    for (u32 f = 0; f < 30000 && fs->task; f++) {
      ASSERT_EQ(Passes(1), "");
      const bool running =
          fs->task && (fs->task->func == FieldTask_RunContest || fs->task->func == FieldTask_RunPracticeCompetition);
      if (running) visiting = ((const ContestFieldTaskEnv *)FieldTask_GetEnv(fs->task))->contest;
      if (FieldSystem_IsRunningFieldMap(fs)) visiting = nullptr;  // the stages are over
      TouchActingChoice(visiting);
      if (running && !drawn) {
        drawn = true;
        const Contest *contest = ((const ContestFieldTaskEnv *)FieldTask_GetEnv(fs->task))->contest;
        EXPECT_EQ(std::vector<u8>(contest->entryOrder, contest->entryOrder + 4), c.entryOrder);
        const bool practice = Contest_IsPracticeCompetition(c.mode);
        for (u32 id = 1; id < 4 && c.rank == fkit::kKitContestRank; id++) {
          const u32 n = contest->playerWords[id] - fkit::kKitContestGfx;
          const bool real = (n >= 1 && n <= 5) || n == fkit::kKitContestBeforeOnly;
          const bool practising = n >= fkit::kKitContestPractice && n < fkit::kKitContestPractice + 4;
          EXPECT_TRUE(practice ? practising : real) << "opponent " << n;
        }
        if (c.rank == fkit::kKitContestRank) {
          // The draw worked by hand from the visit's seed over the kit's
          // archive: the theme of the normal three, the main judge of two
          // into the middle slot, then each slot from what is left of the
          // qualifying opponents (no rare one without both game flags).
          u32 seed = gVisitSeconds * (gVisitSeedBefore + 10) & 0xFFFF;
          const auto next = [&] {
            seed = seed * 1103515245u + 24691u;
            return seed >> 16;
          };
          const u8 themes[3] = {2, 3, 4};
          EXPECT_EQ(contest->theme, themes[next() % 3]);
          const u32 main = next() % 2 ? 3 : 1;
          const u32 judges[3] = {0, main, 2};
          for (u32 slot = 0; slot < 3; slot++)
            EXPECT_EQ(contest->judgeBlock[8 * slot] | contest->judgeBlock[8 * slot + 1] << 8,
                      (int)(fkit::kKitContestJudgeName + judges[slot]))
                << "judge slot " << slot;
          std::vector<u32> left = practice ? std::vector<u32>{fkit::kKitContestPractice, fkit::kKitContestPractice + 1,
                                                              fkit::kKitContestPractice + 2, fkit::kKitContestPractice + 3}
                                           : std::vector<u32>{1, 2, 3, 4, 5, fkit::kKitContestBeforeOnly};
          for (u32 id = 1; id < 4; id++) {
            const u32 k = next() % left.size();
            EXPECT_EQ(contest->playerWords[id] - fkit::kKitContestGfx, left[k]) << "opponent of slot " << id;
            left.erase(left.begin() + k);
          }
        }
        // The dance as the stage would score it: one opponent above the
        // player, one level with it.
        const s16 dance[4] = {5, 5, 3, 9};
        for (u32 id = 0; id < 4; id++) ((Contest *)contest)->results[id].danceScore = dance[id];
      }
      if (running && drawn && fs->task->func == FieldTask_RunPracticeCompetition) {
        const auto *env = (const ContestFieldTaskEnv *)FieldTask_GetEnv(fs->task);
        if (env->step >= 8) placement = env->contest->results[0].placement;
      }
      const ApplicationManager *child = fs->processManager->child;
      if (child && (seen.empty() || seen.back() != child->appTemplate.init)) seen.push_back(child->appTemplate.init);
      if (child) fieldMapDuringStage = fieldMapDuringStage || fs->runningFieldMap;
    }
    EXPECT_TRUE(drawn);
    EXPECT_EQ(seen, c.stages) << "mode " << c.mode;
    EXPECT_FALSE(fieldMapDuringStage);
    EXPECT_TRUE(FieldSystem_IsRunningFieldMap(fs));
    if (c.mode == CONTEST_MODE_DANCE_PRACTICE) {
      EXPECT_EQ(placement, 1) << "a tie does not put the player down";
    }
    const auto &effects = f_storage_box_test::gEffects;
    EXPECT_EQ(std::count(effects.begin(), effects.end(), 1528), (long)c.flashes) << "the camera's flashes";
    // The player's zero scores win; a practice leaves the save as it was.
    const bool real = !Contest_IsPracticeCompetition(c.mode);
    EXPECT_EQ(GameRecords_GetRecordValue(records, 90), entered + real);
    EXPECT_EQ(GameRecords_GetRecordValue(records, 92), won + real);
    EXPECT_EQ(GameRecords_GetRecordValue(records, 94), ribbons + (real && !hadRibbon)) << "a new ribbon only";
    EXPECT_EQ(Voskel_GetValue(lead, ribbon, nullptr) != 0, real || hadRibbon);
    EXPECT_TRUE(sub_02029D2C(SaveData_GetImageClips(save), fkit::kKitContestCategory)) << "the winner's photo";
    EXPECT_EQ(SystemFlag_CheckContestMaster(SaveData_GetVarsFlags(save), fkit::kKitContestCategory),
              c.mode == CONTEST_MODE_ALL_STAGES && c.rank == CONTEST_RANK_MASTER)
        << "a master only from all three stages";
    EXPECT_EQ(ReadSave(), saveBefore) << "no visit writes save.bin";
    RunOut();  // heap 11 back: the end freed the contest and its heap
  }
}

// A linked visit through the reception's script, over the loopback with a
// scripted peer: the new contest is set up as a linked one of two players
// and two computer opponents, and once the set-up is over the record
// agrees with what both sides sent: the peer's creature, name (seven
// characters), cry and looks in its slot, the host's opponents and theme
// kept, the last judges' packet standing. A table of bad packets
// delivered then is dropped, the record untouched, one line each; the
// script goes on and ends the contest.
TEST_F(SignScripts, ALinkedVisitAgreesWithThePeerAndDropsBadPackets) {
  for (const char *f : {"a/0/9/0", "a/0/4/5", "a/0/2/7"}) UseKitFile(f);
  SignScript(fkit::FieldScript()
                 .Cmd("NewContest", {(u16)fkit::kKitContestRank, (u16)fkit::kKitContestCategory, CONTEST_MODE_ALL_STAGES, 0})
                 .Cmd("WaitForLinkContestSetup")
                 .Cmd("SetVarFromValue", {0x4001, 7})
                 .Cmd("EndContest", {0})
                 .Cmd("End"));
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 3), 0, {}), nullptr);
  ASSERT_EQ(Passes(2), "");
  JoinParty(fkit::kSpeciesMixed, {}, 0, 12);
  Voskel peer;
  Voskel_InitWith(&peer, fkit::kSpeciesMale, 20, 10, TRUE, 0x00B0C0D0, OTID_SET, 0x87654321);
  // The two players on the link, taken down with the case.
  struct Link {
    ftest::LinkComm comm;
    Link() {
      ftest::ConnectContestPlayers();
      ftest::gLinkComm = &comm;
      f_contest_link_test::gCommUp = true;
    }
    ~Link() {
      f_contest_link_test::gCommUp = false;
      ftest::gLinkComm = nullptr;
      ftest::gLink = ftest::LinkFake();
    }
  } link;
  const auto text = [](const String *s) {
    std::string out;
    for (u32 i = 0; s && i < s->size; i++) out += (char)s->data[i];
    return out;
  };
  Keys({0x1});
  FieldSystem *fs = sFieldSystem;
  int awaited = -1;
  size_t syncs = 0;
  bool seen = false, checked = false;
  u8 theme = 0, picks[2][CONTEST_ENTRY_RECORD_SIZE] = {};
  for (u32 f = 0; f < 600 && fs->task; f++) {
    ASSERT_EQ(Passes(1), "");
    ftest::CarryContestLink(&link.comm, peer, &awaited, &syncs);
    Contest *c = FieldSystem_GetScriptManager(fs)
                     ? *(Contest **)FieldSystem_GetScriptMemberPtr(fs, SCRIPT_MANAGER_FIELD_DATA)
                     : nullptr;
    if (!c || checked) continue;
    if (!seen) {
      seen = true;
      ASSERT_TRUE(c->isLink);
      ASSERT_NE(c->commTask, nullptr) << "the set-up runs";
      theme = c->theme;
      std::memcpy(picks, c->entryRecords[2], sizeof picks);
    }
    if (!Contest_IsCommTaskDone(c)) continue;
    checked = true;
    EXPECT_EQ(c->playerCount, 2);
    EXPECT_EQ(c->computerCount, 2);
    EXPECT_EQ(c->hostId, 0);
    EXPECT_EQ(c->theme, theme) << "the host's theme";
    EXPECT_EQ(std::memcmp(c->entryRecords[2], picks, sizeof picks), 0) << "the host's opponents";
    EXPECT_EQ(std::memcmp(&c->voskel[1], &peer, sizeof(Voskel)), 0);
    EXPECT_EQ(text(c->names[0]), "HOSTY");
    EXPECT_EQ(text(c->names[1]), "SEVENCH");
    EXPECT_EQ(((const u8 *)&c->cries[1])[5], 35);
    EXPECT_EQ(c->playerBytes[CONTEST_BYTE_GENDER][1], 1);
    EXPECT_EQ(c->playerBytes[CONTEST_BYTE_FAME][1], 3);
    EXPECT_EQ(c->playerWords[1], 0x1234);
    EXPECT_EQ(c->judgeBlock[0], 0xA0) << "the last judges' packet stands";
    EXPECT_EQ(c->mainJudgeSlot, 2);
    // Bad packets: a wrong size, a sender past the two players, a
    // contestant past the four, a message too large for its buffer.
    const struct {
      int cmd, sender;
      std::vector<u8> m;
    } bad[] = {{26, 1, {110, 1, 0}},
               {26, 2, {110, 2, 0, 0}},
               {27, 1, std::vector<u8>(sizeof(Voskel) + 1, 4)},
               {29, 5, std::vector<u8>(CONTEST_ENTRY_RECORD_SIZE + 1)},
               {31, 1, std::vector<u8>(20, 4)},
               {36, 1, std::vector<u8>(CONTEST_LINK_BUFFER + 1)}};
    const std::vector<u8> before((const u8 *)c, (const u8 *)c + offsetof(Contest, receiveBuffers));
    for (const auto &b : bad) {
      SCOPED_TRACE(b.cmd);
      testing::internal::CaptureStderr();
      ftest::DeliverContestMessage(link.comm, b.sender, b.cmd, b.m);
      const std::string err = testing::internal::GetCapturedStderr();
      EXPECT_EQ(std::memcmp(before.data(), c, before.size()), 0) << "the record is untouched";
      EXPECT_NE(err.find("command " + std::to_string(b.cmd) + " from " + std::to_string(b.sender)), std::string::npos)
          << err;
      EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
  }
  EXPECT_TRUE(checked) << "the set-up ended";
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_EQ(Var(0x4001), 7) << "the script went on";
}

// Acting practice through the reception's script: the acting stage runs
// its four turns on this machine alone, the player choosing by touch on
// the lower screen (last turn's move refused, once back from the judges
// to the moves), the first turn's points follow the
// scoring rules worked by hand from the choices (base 10, the judge's
// voltage +20 and its bonus at 50, the shares), the next order follows
// those points, and the totals reach the contest; the field comes back
// with the stage's heap and overlays gone.
TEST_F(SignScripts, ActingPracticeScoresFourTurnsByItsRulesAndTheTotalsReachTheContest) {
  for (const char *f : {"a/0/9/0", "a/0/4/5", "a/0/4/6", "a/0/2/7", "a/0/3/5", "a/0/2/1", "a/0/2/2", "a/0/2/3",
                        "a/0/2/4", "a/0/0/7"})
    UseKitFile(f);
  // The move animations: every move's script ends at once.
  {
    romfix::AnimScriptWriter end;
    end.Op("End");
    romfix::WriteFile("a/0/0/8", romfix::Varc(std::vector<romfix::Bytes>(ACTING_MOVE_LIMIT + 1, end.Bytes())));
  }
  SignScript(fkit::FieldScript()
                 .Cmd("NewContest", {(u16)fkit::kKitContestRank, (u16)fkit::kKitContestCategory,
                                     CONTEST_MODE_ACTING_PRACTICE, 0})
                 .Cmd("RunContestApplication")
                 .Cmd("EndContest", {0})
                 .Cmd("End"));
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 3), 0, {}), nullptr);
  ASSERT_EQ(Passes(2), "");
  Party *party = SaveData_GetParty(sFieldSystem->saveData);
  Party_Init(party);
  Voskel entrant;
  Voskel_InitWith(&entrant, fkit::kSpeciesMixed, 12, 10, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
  ASSERT_TRUE(Party_AddVoskel(party, &entrant));
  fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  Keys({0x1});
  FieldSystem *fs = sFieldSystem;
  u32 actingFrames = 0;
  bool sawOverlays = false;
  ActingProgress first = {}, last = {};
  u8 firstOrder[4] = {};
  s32 sums[4] = {};
  u8 seenTurn = 0;
  Contest *contest = nullptr;
  u32 head = 0;
  s16 scores[4] = {};
  // The player's touches: move slot turn % 2, judge turn % 3; in turn 1
  // first the refused slot 0, then the back button.
  u16 own[4] = {};
  u32 ownCount = 0;
  s16 chosen[4][2] = {};
  bool triedRefused = false, wentBack = false, heartsShown = false, saidIntro = false, onStage = false,
       animated = false;
  for (u32 f = 0; f < 30000 && fs->task; f++) {
    ASSERT_EQ(Passes(1), "");
    if (fs->task && fs->task->func == FieldTask_RunPracticeCompetition)
      contest = ((const ContestFieldTaskEnv *)FieldTask_GetEnv(fs->task))->contest;
    const ApplicationManager *child = fs->processManager->child;
    if (!contest || !child || child->appTemplate.init != ActingCompetition_Init || !contest->stageWork) {
      s_tpData = {};
      continue;
    }
    const ActingCompetition *app = (const ActingCompetition *)contest->stageWork;
    if (!ownCount)
      for (u32 slot = 0; slot < 4; slot++)
        if ((own[slot] = (u16)Voskel_GetValue(&contest->voskel[contest->playerId % 4], VOSKEL_VALUE_MOVE1 + slot,
                                              nullptr)))
          ownCount++;
    const bool ready = !s_tpData.touch && app->subScreen && ActingSubScreen_IsIdle(app->subScreen);
    const s32 page = app->subScreen ? app->subScreen->page : -1;
    const auto touch = [](fkit::KitRect r) {
      s_tpData = {(u16)((r.left + r.right) / 2), (u16)((r.top + r.bottom) / 2), 1, TP_VALIDITY_VALID};
    };
    if (ready && app->progress.turn == 1 && !triedRefused && page == ACTING_SUB_PAGE_MOVES)
      touch(fkit::KitActingMoveRect(0)), triedRefused = true;
    else if (ready && app->progress.turn == 1 && !wentBack && page == ACTING_SUB_PAGE_JUDGES)
      touch(fkit::KitActingJudgeRect(ACTING_JUDGE_BACK)), wentBack = true;
    else TouchActingChoice(contest);
    sawOverlays = sawOverlays || (PortOvl_IsLoaded(17) && PortOvl_IsLoaded(11) && PortOvl_IsLoaded(12) &&
                                  PortOvl_IsLoaded(22));
    if (!actingFrames++) std::copy(app->progress.order, app->progress.order + 4, firstOrder);
    if (app->progress.turn > seenTurn) {
      chosen[seenTurn][0] = (s16)last.moves[contest->playerId % 4];
      chosen[seenTurn][1] = (s16)last.judges[contest->playerId % 4];
      seenTurn = app->progress.turn;
      if (seenTurn == 1) first = app->progress;
      for (u32 c = 0; c < 4; c++) sums[c] += app->progress.lastTurnPoints[c];
    }
    last = app->progress;
    for (const auto &row : app->stage.hearts)
      for (const ManagedSprite *h : row) heartsShown = heartsShown || h;
    for (VoskelSprite *creature : app->stage.creatures)
      onStage = onStage || (creature && !VoskelSprite_GetAttribute(creature, VOSKEL_SPRITE_ATTR_HIDE));
    animated = animated || (app->stage.anim && BattleAnimSystem_IsMoveActive(app->stage.anim));
    if (const String *said = app->stage.string) {
      const std::vector<u16> intro = romfix::FCodes("AM45:");
      const u16 *c = String_GetData(said);
      saidIntro = saidIntro || (String_Length(said) >= intro.size() && std::equal(intro.begin(), intro.end(), c));
    }
    head = contest->mainJudgeSlot;
    for (u32 c = 0; c < 4; c++) scores[c] = contest->results[c].actingScore;
  }
  EXPECT_FALSE(fs->task);
  EXPECT_GT(actingFrames, 100u);
  EXPECT_TRUE(sawOverlays) << "the contest overlay brings the battle and dress-up overlays";
  EXPECT_EQ(seenTurn, 4);
  ASSERT_GE(ownCount, 2u) << "the entrant knows two moves";
  EXPECT_TRUE(triedRefused && wentBack);
  EXPECT_TRUE(heartsShown) << "the scoring steps' hearts";
  EXPECT_TRUE(saidIntro) << "the practice's introduction";
  EXPECT_TRUE(onStage) << "a creature walked on";
  EXPECT_TRUE(animated) << "its move played";
  for (u32 t = 0; t < 4; t++) {
    EXPECT_EQ(chosen[t][0], own[t % 2]) << "turn " << t << ": the touched move, never the refused one";
    EXPECT_EQ(chosen[t][1], (s16)(t % 3)) << "turn " << t << ": the touched judge";
  }
  // The first turn by hand: every move here is of effect 0 (appeal 10) and
  // of the contest's category (the judges +20).
  s32 voltage[3] = {}, expected[4] = {};
  for (u32 p = 0; p < 4; p++) {
    const u32 c = firstOrder[p], j = first.judges[c];
    ASSERT_LT(j, 3u);
    expected[c] = 10;
    voltage[j] = std::min(voltage[j] + 20, 50);
    if (voltage[j] == 50) expected[c] += j == head ? 80 : 50, voltage[j] = 0;
  }
  for (u32 c = 0; c < 4; c++) {
    u32 others = 0;
    for (u32 o = 0; o < 4; o++) others += o != c && first.judges[o] == first.judges[c];
    constexpr s32 kShares[4] = {30, 20, 10, 0};
    expected[c] += kShares[others];
    EXPECT_EQ(first.lastTurnPoints[c], expected[c]) << "contestant " << c;
  }
  // The next order: fewest points first, ties the later performer first.
  u8 order[4] = {0, 1, 2, 3};
  const auto pos = [&](u8 c) { return std::find(firstOrder, firstOrder + 4, c) - firstOrder; };
  std::sort(order, order + 4, [&](u8 a, u8 b) {
    return expected[a] != expected[b] ? expected[a] < expected[b] : pos(a) > pos(b);
  });
  EXPECT_TRUE(std::equal(order, order + 4, first.order));
  for (u32 c = 0; c < 4; c++) {
    EXPECT_EQ(last.totals[c], sums[c]) << c;
    EXPECT_EQ(scores[c], last.totals[c]) << "the totals reach the contest";
  }
  for (u32 id : {11u, 12u, 17u, 22u}) EXPECT_FALSE(PortOvl_IsLoaded(id)) << id;
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(ACTING_HEAP), 0u) << "the stage's heap is gone";
  EXPECT_TRUE(FieldSystem_IsRunningFieldMap(fs));
  RunOut();  // heap 11 back
}

// The pillar cave's exits: a first count of 3 always leads to map 270, a
// second of 30 to 268, otherwise the draw picks the empty room 269 or a
// room of the first count's row. Map A's three warps all change: the
// entrance kept (warp 3 for the sign's tile) is not among them.
TEST_F(SignScripts, ThePillarCaveChangesItsExits) {
  auto dest = [](u32 warp) { return MapHeaderData_GetWarpEventByIndex(sFieldSystem, warp)->destHeaderID; };
  const struct {
    u16 first, second;
  } cases[] = {{3, 0}, {0, 30}, {1, 0}, {3, 99}, {2, 29}};
  bool started = false;
  for (const auto &c : cases) {
    SignScript(fkit::FieldScript().Cmd("InitSlabrobromCave", {c.first, c.second}).Cmd("End"));
    if (started) Keys({0x1});
    else StartAtTheSign();
    started = true;
    RunOut();
    const u16 room = dest(0);
    for (u32 w : {1u, 2u}) EXPECT_EQ(dest(w), room);
    if (c.first >= 3 || c.second >= 30) {
      EXPECT_EQ(room, c.first >= 3 ? 270 : 268) << c.first << " " << c.second;
    } else {
      EXPECT_TRUE(room == 269 || (room >= 300 + 6 * c.first && room < 306 + 6 * c.first)) << room;
    }
  }
}

// The journal given by a script: the flag, the page opened with a title;
// an obtained item goes on the page, kind 20 (between the field moves) and
// an unknown kind put nothing there.
TEST_F(SignScripts, TheJournalIsGivenAndTakesTheStorysEntries) {
  SignScript(fkit::FieldScript().Cmd("GiveJournal").Cmd("End"));
  StartAtTheSign();
  RunOut();
  FieldSystem *fs = sFieldSystem;
  EXPECT_TRUE(SystemFlag_HandleJournalAcquired(SaveData_GetVarsFlags(fs->saveData), SYSTEM_FLAG_OP_CHECK));
  auto *page = (JournalEntry *)fs->journalEntry;
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->title, 0u);
  const struct {
    u16 kind;
    bool added;
  } cases[] = {{20, false}, {99, false}, {18, true}};
  for (const auto &c : cases) {
    SignScript(fkit::FieldScript().Cmd("CreateJournalEvent", {c.kind, 4, 0, 0, 0}).Cmd("End"));
    std::vector<u32> before(page->location, page->location + JOURNAL_LOCATION_SLOTS);
    Keys({0x1});
    RunOut();
    EXPECT_EQ(std::vector<u32>(page->location, page->location + JOURNAL_LOCATION_SLOTS) != before, c.added) << c.kind;
  }
}

// A cancellable menu answers B with 0xFFFE; one that is not ignores B and
// answers A with the entry's value; a list of 12 entries shows 8 rows and
// scrolls to the tenth; with the right edge as x the menu ends at column
// 31.
TEST_F(SignScripts, MenusAnswerInTheirVariable) {
  constexpr u16 kResult = 0x4050;
  const struct {
    const char *what;
    bool list;
    u8 cancellable, rightEdge;
    u32 entries;
    std::vector<u32> keys;
    u16 answer;
    u8 height;
  } cases[] = {{"B cancels", false, 1, 0, 3, {0x2}, 0xFFFE, 6},
               {"B ignored, A takes", false, 0, 0, 3, {0x2, 0x80, 0x1}, 11, 6},
               {"a 12-entry list", true, 1, 0, 12, {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x1}, 19, 16},
               {"right edge at 31", false, 1, 1, 2, {0x1}, 10, 4}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    fkit::FieldScript script;
    script.Cmd(c.list ? "InitLocalTextListMenu" : "InitLocalTextMenu", {c.rightEdge ? 31 : 1, 1, 0, c.cancellable, kResult});
    if (c.rightEdge) script.Cmd("SetMenuXOriginSide", {1});
    for (u32 i = 0; i < c.entries; i++) {
      if (c.list)
        script.Cmd("AddListMenuEntry", {0, 255, 10 + i});
      else
        script.Cmd("AddMenuEntryImm", {0, 10 + i});
    }
    script.Cmd(c.list ? "ShowListMenu" : "ShowMenu").Cmd("SetVarFromValue", {0x4051, 1}).Cmd("End");
    SignScript(script);
    StartAtTheSign(6);
    FieldMenuManager *menu = Menu0();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Var(kResult), 0xEEEE);
    EXPECT_EQ(menu->window.height, c.height);
    if (c.rightEdge) {
      EXPECT_EQ(menu->window.xPos + menu->window.width, 31);
    }
    Keys({c.keys.front()});
    if (!c.cancellable) {
      EXPECT_EQ(Var(kResult), 0xEEEE) << "B does nothing";
    }
    Keys(std::vector<u32>(c.keys.begin() + 1, c.keys.end()));
    RunOut();
    EXPECT_EQ(Var(kResult), c.answer);
    EXPECT_EQ(Var(0x4051), 1);
  }
}

// Entries and a show without a create, a create over a live menu and a
// result without storage: nothing done, one line each, the script goes on.
TEST_F(SignScripts, AMenuWithoutItsCreateDoesNothing) {
  SignScript(fkit::FieldScript()
                 .Cmd("AddMenuEntryImm", {0, 1})
                 .Cmd("ShowMenu")
                 .Cmd("InitLocalTextMenu", {1, 1, 0, 1, 0x3FFF})
                 .Cmd("InitLocalTextMenu", {1, 1, 0, 1, 0x4050})
                 .Cmd("InitLocalTextMenu", {1, 1, 0, 1, 0x4052})
                 .Cmd("AddMenuEntryImm", {0, 7})
                 .Cmd("ShowMenu")
                 .Cmd("SetVarFromValue", {0x4051, 1})
                 .Cmd("End"));
  testing::internal::CaptureStderr();
  StartAtTheSign(8);
  Keys({0x1});
  RunOut();
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("a menu used before it was created"), std::string::npos) << lines;
  EXPECT_NE(lines.find("a menu's result variable without storage"), std::string::npos) << lines;
  EXPECT_NE(lines.find("a menu created over a live one"), std::string::npos) << lines;
  EXPECT_EQ(Var(0x4050), 7) << "the first menu made answers";
  EXPECT_EQ(Var(0x4052), 0) << "the refused one is never set";
  EXPECT_EQ(Var(0x4051), 1);
}

// A menu still up when its script ends is freed with it: one built and
// never shown, or one shown by the file's last command, cut short (the
// script stops with the menu up). Its answer is never written.
TEST_F(SignScripts, AMenuStillUpIsFreedAtTheScriptsEnd) {
  const struct {
    const char *what;
    fkit::FieldScript script;
    u32 cut;
    const char *line;
  } cases[] = {
      {"never shown",
       fkit::FieldScript().Cmd("InitLocalTextMenu", {1, 1, 0, 1, 0x4050}).Cmd("AddMenuEntryImm", {0, 7}).Cmd("End"), 0,
       "a menu built and never shown"},
      {"shown, cut short",
       fkit::FieldScript()
           .Cmd("InitLocalTextListMenu", {1, 1, 0, 1, 0x4050})
           .Cmd("AddListMenuEntry", {0, 255, 7})
           .Cmd("ShowListMenuSetWidth", {8}),
       1, "its menu still shown is closed at its end"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    SignScript(c.script, c.cut);
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 3), 0, {}), nullptr);
    ASSERT_EQ(Passes(2), "");
    const u32 mapFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
    fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    testing::internal::CaptureStderr();
    Keys({0x1});
    RunOut();
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_NE(lines.find(c.line), std::string::npos) << lines;
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), mapFree) << "heap 4 is back";
    EXPECT_EQ(Var(0x4050), FIELD_MENU_BUILDING) << "unanswered";
  }
}

// Two messages in a row share the box: only the first frames it. Closing
// without erasing leaves the box's picture on the layer and the next
// message opens a new one; a close erases it.
TEST_F(SignScripts, MessagesShareTheOpenBoxUntilItIsClosed) {
  SignScript(fkit::FieldScript()
                 .Cmd("MessageInstant", {0})
                 .Cmd("WaitABPress")
                 .Cmd("MessageInstant", {0})
                 .Cmd("WaitABPress")
                 .Cmd("CloseMessageWithoutErasing")
                 .Cmd("WaitABPress")
                 .Cmd("MessageInstant", {0})
                 .Cmd("WaitABPress")
                 .Cmd("CloseMessage")
                 .Cmd("End"));
  StartAtTheSign(1);
  u16 *map = (u16 *)Bg_GetTilemapBuffer(sFieldSystem->bgConfig, FIELD_MESSAGE_LAYER);
  const u8 *open = (const u8 *)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_WINDOW_OPEN);
  ASSERT_NE(open, nullptr);
  const u16 frame = FIELD_MESSAGE_FRAME_TILES | 0xA000;
  EXPECT_EQ(map[18 * 32 + 0], frame);
  EXPECT_EQ(*open, 1);
  map[18 * 32 + 0] = 0;
  Keys({0x1});
  EXPECT_EQ(map[18 * 32 + 0], 0) << "an open box gets no new frame";
  map[18 * 32 + 0] = frame;
  Keys({0x1});
  EXPECT_EQ(*open, 0);
  EXPECT_EQ(map[18 * 32 + 0], frame) << "closed without erasing";
  map[18 * 32 + 0] = 0;
  Keys({0x1});
  EXPECT_EQ(*open, 1);
  EXPECT_EQ(map[18 * 32 + 0], frame) << "a new box";
  Keys({0x1});
  RunOut();
  EXPECT_NE(map[18 * 32 + 0], frame) << "erased";
}

// The vendors' printer has no printer running here, so its wait ends at
// once; the inactive vendor's query answers 0xFFFE every frame and its
// wait goes on.
TEST_F(SignScripts, TheInactiveVendorsQueryKeepsWaiting) {
  SignScript(fkit::FieldScript()
                 .Cmd("UndergroundNPCMessage", {3})
                 .Cmd("CloseUndergroundNPCMessage")
                 .Cmd("SetVarFromValue", {0x4051, 1})
                 .Cmd("Dummy19E", {0, 0x4053})
                 .Cmd("SetVarFromValue", {0x4051, 2})
                 .Cmd("End"));
  StartAtTheSign(60);
  EXPECT_EQ(Var(0x4051), 1);
  EXPECT_EQ(Var(0x4053), 0xFFFE);
  EXPECT_NE(sFieldSystem->task, nullptr);
}

// Layer 3 scrolls on every frame of the longer count along each axis with
// a speed, backwards when its direction is set.
TEST_F(SignScripts, TheLayerScrollsForTheLongerCount) {
  const struct {
    u8 xSpeed, xFrames, xDir, ySpeed, yFrames, yDir;
    s32 dx, dy;
  } cases[] = {{2, 3, 0, 4, 0, 0, 6, 12}, {1, 2, 1, 0, 5, 0, -5, 0}, {0, 0, 0, 3, 0, 0, 0, 0}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << (int)c.xFrames << " " << (int)c.yFrames);
    TearDown();
    SetUp();
    SignScript(fkit::FieldScript()
                   .Cmd("ScrollBG3", {c.xSpeed, c.xFrames, c.xDir, c.ySpeed, c.yFrames, c.yDir})
                   .Cmd("End"));
    StartAtTheSign(0);
    RunOut();
    EXPECT_EQ(Bg_GetXOffset(sFieldSystem->bgConfig, 3) - layerX_, c.dx);
    EXPECT_EQ(Bg_GetYOffset(sFieldSystem->bgConfig, 3) - layerY_, c.dy);
  }
}

// A sign's script shakes the player two cycles of 30 degrees and then
// blinks him once at interval 3: the script waits for each, the shake
// peaks at its amplitude and leaves no offset, the blink hides him for
// four frames and leaves him hidden.
TEST_F(SignScripts, ShakeAndFlickerHoldTheScriptUntilTheyEnd) {
  SignScript(fkit::FieldScript()
                 .Cmd("ShakeObject", {PLAYER_LOCAL_ID, 2, 30, 2, 0})
                 .Cmd("SetVarFromValue", {0x4051, 1})
                 .Cmd("FlickerObject", {PLAYER_LOCAL_ID, 1, 3})
                 .Cmd("SetVarFromValue", {0x4051, 2})
                 .Cmd("End"));
  StartAtTheSign(0);
  MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
  u32 shaken = 0, hidden = 0;
  FX_fx32 peak = 0;
  for (u32 f = 0; f < 80 && sFieldSystem->task; f++) {
    ASSERT_EQ(Passes(1), "");
    VEC_Vec offset;
    MapObject_GetSpritePosOffset(player, &offset);
    if (offset.x != 0) {
      EXPECT_EQ(Var(0x4051), 0) << "the script waits for the shake";
      shaken++;
      peak = std::max(peak, offset.x);
    }
    EXPECT_EQ(offset.z, 0);
    if (MapObject_IsHidden(player)) {
      EXPECT_NE(Var(0x4051), 0) << "the blink comes after the shake";
      hidden++;
    }
  }
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(Var(0x4051), 2);
  EXPECT_EQ(shaken, 19u) << "24 frames, four on the sine's zeros, the last reset";
  EXPECT_EQ(peak, 2 * 4096);
  EXPECT_EQ(hidden, 4u);
  EXPECT_TRUE(MapObject_IsHidden(player)) << "an odd blink ends hidden";
  RunOut();
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The map objects' graphics over the running field: the saved game's
// player and person on map A, objects the game adds through its own
// calls, their billboards, textures and renderers frame by frame.
class MapObjectGraphics : public GameStart {
 protected:
  void Continue() {
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    romfix::FSavedMapObject person;
    person.localId = 1, person.graphics = 3, person.script = fkit::kKitPersonScript, person.map = (u16)fkit::kMapA;
    person.x = person.initialX = (int16_t)(x0 + 8), person.z = person.initialZ = (int16_t)(z0 + 4);
    person.facing = person.moving = 2;
    avatar_ = ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 5), 1, {person});
    ASSERT_NE(avatar_, nullptr);
    man_ = sFieldSystem->mapObjMan;
    res_ = MapObjectMan_GetRenderResources(man_);
  }
  MapObject *Add(u32 graphicsID, s32 dx = 0) {
    const s32 x = PlayerAvatar_GetXPos(avatar_) + dx, z = PlayerAvatar_GetZPos(avatar_) + 2;
    return MapObjectMan_AddMapObject(man_, x, z, 1, graphicsID, 0, fkit::kMapA);
  }
  s32 SlotOf(u32 id) const {
    for (s32 i = 0; i < (s32)MAP_OBJ_GFX_TEXTURE_SLOTS; i++)
      if (res_->textureSlots[i] == (s32)id) return i;
    return -1;
  }
  u32 EntriesOf(u32 id) const {
    u32 n = 0;
    for (s32 i = 0; i < res_->setCount; i++) n += res_->index[i].graphicsID == id;
    return n;
  }
  PlayerAvatar *avatar_ = nullptr;
  MapObjectManager *man_ = nullptr;
  MapObjectRenderResources *res_ = nullptr;
};

// The field map sets the drawing up with map A's preloaded person and
// trainer textures reserved, the player's loaded as it needs it; every
// object is a billboard at its draw position 6.0 nearer, drawn in the
// map's 3D pass; walking east turns and runs the player's walk animation,
// and he comes to rest on a whole eight cells. The end gives heap 4 back.
TEST_F(MapObjectGraphics, TheSavedGamesObjectsAreBillboardsDrawnWithTheMap) {
  Continue();
  EXPECT_TRUE(MapObjectMan_CheckStatus(man_, MAP_OBJ_MAN_STATUS_GRAPHICS_READY));
  EXPECT_EQ(res_->reservedTextures, 5u) << "two preloaded and three";
  EXPECT_EQ(SlotOf(3), 0);
  EXPECT_EQ(SlotOf(4), 1);
  EXPECT_GE(SlotOf(0), 5) << "the player's texture is a dynamic one";
  EXPECT_EQ(res_->modelSlots[0], (s32)fkit::kObjGfxModelID) << "the preloaded model";
  EXPECT_EQ(res_->frameSeqSlots[MAP_OBJ_GFX_RESERVED_FRAME_SEQS], (s32)fkit::kObjGfxFrameSeqID);
  ASSERT_EQ(Passes(1), "");
  MapObject *player = PlayerAvatar_GetMapObject(avatar_);
  MapObject *person = MapObjMan_LocalMapObjByIndex(man_, 1);
  ASSERT_NE(person, nullptr);
  for (MapObject *o : {player, person}) {
    Billboard *b = ov5_021EB1A0(o);
    ASSERT_NE(b, nullptr);
    VEC_Vec at;
    ov5_021ECDA0(o, &at);
    EXPECT_EQ(Billboard_GetPos(b)->x, at.x);
    EXPECT_EQ(Billboard_GetPos(b)->z, at.z + 0x6000);
    EXPECT_EQ(Billboard_GetDrawFlag(b), 1);
  }
  EXPECT_EQ(Billboard_GetAnimNum(ov5_021EB1A0(person)), fkit::kObjWalkAnims[2]) << "facing west";
  // Their draws in the 3D pass: shorter command lists with both hidden.
  auto ListBytes = [] {
    u32 n = 0;
    for (const ftest::G3Seen &m : ftest::G3SeenOfType(46)) n += m.listLength;
    return n;
  };
  ftest::G3SeenMessages().clear();
  ASSERT_EQ(Passes(1), "");
  const u32 shown = ListBytes();
  MapObject_SetHidden(person, TRUE);
  MapObject_SetHidden(player, TRUE);
  ASSERT_EQ(Passes(1), "");
  ftest::G3SeenMessages().clear();
  ASSERT_EQ(Passes(1), "");
  EXPECT_LT(ListBytes(), shown);
  EXPECT_EQ(Billboard_GetDrawFlag(ov5_021EB1A0(person)), 0);
  MapObject_SetHidden(person, FALSE);
  MapObject_SetHidden(player, FALSE);
  // Walking east: the walk animation of facing 3, moved on each frame.
  Billboard *b = ov5_021EB1A0(player);
  Press(PAD_KEY_RIGHT);
  ASSERT_EQ(Passes(4), "");
  EXPECT_EQ(Billboard_GetAnimNum(b), fkit::kObjWalkAnims[3]);
  EXPECT_GT(Billboard_GetAnimFrameNum(b), 0u);
  Press(0);
  ASSERT_EQ(Passes(20), "");
  EXPECT_EQ(Billboard_GetAnimFrameNum(b) % (8 * 4096), 0u) << "at rest on a whole eight cells";
  const u32 free4 = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  EXPECT_GT(free4, 0u);
}

// Twenty new ids at once with a budget of ten: ten textures now, the rest
// queued in request order and loaded within two frames (the loads made at
// once count against the next loader pass), each object getting
// its billboard as its texture arrives; a texture given back while queued
// is never loaded.
TEST_F(MapObjectGraphics, TwentyNewIdsGetTheirTexturesTenAFrameInRequestOrder) {
  Continue();
  ASSERT_EQ(Passes(2), "");
  std::vector<MapObject *> walkers;
  for (u32 i = 0; i < fkit::kObjGfxWalkerCount; i++) walkers.push_back(Add(fkit::kObjGfxWalkers + i, (s32)i - 10));
  u32 now = 0, waiting = 0;
  for (MapObject *o : walkers) {
    ASSERT_NE(o, nullptr);
    now += ov5_021EB1A0(o) != nullptr;
    waiting += ov5_021EDD94(o);
  }
  EXPECT_EQ(now, 10u);
  EXPECT_EQ(waiting, 10u);
  for (u32 i = 0; i < 10; i++) EXPECT_EQ(res_->loader->queue[i].graphicsID, fkit::kObjGfxWalkers + 10 + i) << i;
  // The last one is deleted while queued: its texture is never loaded.
  MapObject_Delete(walkers.back());
  ov5_021EDBC4(man_, fkit::kObjGfxWalkers + 19, nullptr);
  EXPECT_FALSE(MapObjectGraphicsLoader_IsQueued(res_->loader, fkit::kObjGfxWalkers + 19));
  ASSERT_EQ(Passes(2), "");
  for (u32 i = 0; i + 1 < walkers.size(); i++) {
    EXPECT_FALSE(ov5_021EDD94(walkers[i])) << i;
    EXPECT_NE(ov5_021EB1A0(walkers[i]), nullptr) << i;
  }
  EXPECT_EQ(SlotOf(fkit::kObjGfxWalkers + 19), -1);
}

// Two objects of one id share one index entry; it goes with the last of
// them. A purge then gives back the dynamic texture no object needs and
// keeps the reserved ones and the preloaded model even unused.
TEST_F(MapObjectGraphics, SharedIdsShareASetAndAPurgeKeepsWhatIsReservedOrUsed) {
  Continue();
  MapObject *a = Add(fkit::kObjGfxWalkers, -1), *b = Add(fkit::kObjGfxWalkers, 1);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(EntriesOf(fkit::kObjGfxWalkers), 1u);
  MapObject_Delete(a);
  EXPECT_EQ(EntriesOf(fkit::kObjGfxWalkers), 1u);
  MapObject_Delete(b);
  EXPECT_EQ(EntriesOf(fkit::kObjGfxWalkers), 0u);
  MapObject_Delete(MapObjMan_LocalMapObjByIndex(man_, 1));  // the person: texture 3 unused
  ASSERT_GE(SlotOf(fkit::kObjGfxWalkers), 0);
  ov5_021EDA38(man_, res_);
  EXPECT_EQ(SlotOf(fkit::kObjGfxWalkers), -1);
  EXPECT_EQ(SlotOf(3), 0);
  EXPECT_EQ(SlotOf(4), 1);
  EXPECT_GE(SlotOf(0), 5) << "the player still shows his";
  EXPECT_EQ(res_->modelSlots[0], (s32)fkit::kObjGfxModelID);
}

// A change of graphics while the billboard list is being redrawn: the old
// look stays on a frozen copy until the new billboard arrives, then the
// copy goes with one call of the callback. An object still waiting for
// its first billboard changes without a copy.
TEST_F(MapObjectGraphics, AGraphicsChangeKeepsTheOldLookUntilTheNewBillboardArrives) {
  Continue();
  MapObject *o = Add(fkit::kObjGfxWalkers);
  ASSERT_EQ(Passes(2), "");
  ASSERT_NE(ov5_021EB1A0(o), nullptr);
  static u32 calls;
  calls = 0;
  Billboard *copy = ov5_021EE3FC(o, fkit::kObjGfxWalkers + 1, [](void *, Billboard *) { calls++; }, nullptr);
  ASSERT_NE(copy, nullptr) << "the old billboard's deletion holds the load back";
  EXPECT_TRUE(ov5_021EDD94(o));
  EXPECT_EQ(Billboard_GetDrawFlag(copy), 1);
  EXPECT_EQ(MapObject_GetGraphicsID(o), fkit::kObjGfxWalkers + 1);
  for (u32 f = 0; f < 4 && ov5_021EDD94(o); f++) ASSERT_EQ(Passes(1), "");
  ASSERT_FALSE(ov5_021EDD94(o));
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(calls, 1u);
  EXPECT_NE(ov5_021EB1A0(o), nullptr);
  // Waiting for its first billboard: no copy, no callback kept.
  MapObject *late = Add(fkit::kObjGfxWalkers + 2, 2);
  MapObject_Delete(o);  // a deletion: the list is redrawn, the load waits
  MapObject *waiting = Add(fkit::kObjGfxWalkers + 3, -2);
  ASSERT_NE(late, nullptr);
  ASSERT_TRUE(ov5_021EDD94(waiting));
  EXPECT_EQ(ov5_021EE3FC(waiting, fkit::kObjGfxWalkers + 4, [](void *, Billboard *) { calls++; }, nullptr), nullptr);
  ASSERT_EQ(Passes(4), "");
  EXPECT_EQ(calls, 1u);
  EXPECT_NE(ov5_021EB1A0(waiting), nullptr);
  // A change still waiting when the map ends is ended with it (its task
  // would run on heap 4 after the map): the warp into building B.
  MapObject_Delete(late);  // the list is redrawn: the next load waits
  ASSERT_NE(ov5_021EE3FC(waiting, fkit::kObjGfxWalkers + 5, [](void *, Billboard *) { calls++; }, nullptr), nullptr);
  ASSERT_NE(FieldSystem_StartMapChangeWarpTask(sFieldSystem, (s32)fkit::kMapB, 0), nullptr);
  for (u32 f = 0; f < 300 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapB);
  EXPECT_EQ(calls, 2u);
  ASSERT_EQ(Passes(4), "");
}

// A graphics change of an object mirrored in a puddle: placed north of it,
// the object shows its reflection; the change mirrors the old look's copy
// as a puddle's, behind the object's place, until the new billboard
// arrives, and that reflection goes with the copy.
TEST_F(MapObjectGraphics, AGraphicsChangeMirrorsTheOldLooksCopyUntilItGoes) {
  Continue();
  const s32 x = (s32)(fkit::kMapACellX * 32 + fkit::kMapAPuddleX), z = (s32)(fkit::kMapACellZ * 32 + fkit::kMapAPuddleZ);
  MapObject *o = MapObjectMan_AddMapObject(man_, x, z - 1, 1, fkit::kObjGfxReflected, 0, fkit::kMapA);
  ASSERT_NE(o, nullptr);
  ASSERT_EQ(Passes(2), "");
  EXPECT_TRUE(MapObject_IsReflectionShown(o)) << "placed beside the puddle";
  ASSERT_NE(ov5_021EB1A0(o), nullptr);
  Billboard *copy = ov5_021EE3FC(o, fkit::kObjGfxWalkers + 1, nullptr, nullptr);
  ASSERT_NE(copy, nullptr) << "the old billboard's deletion holds the load back";
  auto *effects = (FieldEffectManager *)sFieldSystem->fieldEffMan;
  OverworldAnimManager *mirror = nullptr;
  for (s32 i = 0; i < effects->animManagers->capacity && !mirror; i++) {
    OverworldAnimManager *m = &effects->animManagers->slots[i];
    const auto *r = (const BillboardReflection *)OverworldAnimManager_GetFuncsContext(m);
    if (OverworldAnimManager_IsActive(m) && r->args.manager == effects && r->args.source == copy) mirror = m;
  }
  ASSERT_NE(mirror, nullptr) << "the copy's reflection";
  EXPECT_EQ(OverworldAnimManager_GetUserInt(mirror), 0) << "a puddle's";
  EXPECT_NE(((const BillboardReflection *)OverworldAnimManager_GetFuncsContext(mirror))->billboard, nullptr);
  VEC_Vec at, pos;
  OverworldAnimManager_GetPosition(mirror, &at);
  MapObject_GetPosPtr(o, &pos);
  EXPECT_EQ(at.x, pos.x);
  EXPECT_EQ(at.z, pos.z - 0x7000);
  for (u32 f = 0; f < 4 && ov5_021EDD94(o); f++) ASSERT_EQ(Passes(1), "");
  ASSERT_FALSE(ov5_021EDD94(o));
  ASSERT_EQ(Passes(1), "");
  EXPECT_FALSE(OverworldAnimManager_IsActive(mirror)) << "gone with the copy";
}

// The simple kinds frame by frame: a still one never moves, a loop one a
// cell a frame, the idle one 32 cells then holds, the fading one reaches
// full alpha after 31 draws and keeps it over a push and pop, the bob
// one writes its offsets only while nobody else moved it. Hidden objects
// go on animating but are not drawn; one without a height only with bit 13.
TEST_F(MapObjectGraphics, TheSimpleKindsFrameByFrame) {
  Continue();
  MapObject *still = Add(fkit::kObjGfxStill, -3), *loop = Add(fkit::kObjGfxLoop, -2),
            *idle = Add(fkit::kObjGfxIdlePause, -1), *fade = Add(fkit::kObjGfxFadeIn, 1),
            *bob = Add(fkit::kObjGfxBob, 2);
  ASSERT_EQ(Passes(2), "");
  const u32 stillAt = Billboard_GetFrameNum(ov5_021EB1A0(still)), loopAt = Billboard_GetFrameNum(ov5_021EB1A0(loop));
  ASSERT_EQ(Passes(5), "");
  EXPECT_EQ(Billboard_GetFrameNum(ov5_021EB1A0(still)), stillAt);
  EXPECT_EQ(Billboard_GetFrameNum(ov5_021EB1A0(loop)), loopAt + 5 * 4096);
  // The idle kind: a pause of 0-15 frames at most between runs of 32.
  u32 held = 0, longest = 0, last = Billboard_GetFrameNum(ov5_021EB1A0(idle));
  for (u32 f = 0; f < 120; f++) {
    ASSERT_EQ(Passes(1), "");
    const u32 now = Billboard_GetFrameNum(ov5_021EB1A0(idle));
    held = now == last ? held + 1 : 0;
    longest = std::max(longest, held);
    last = now;
  }
  EXPECT_LE(longest, 15u);
  const auto *fadeWork = (const u32 *)((const u8 *)MapObject_GetRendererData(fade) + 24);
  EXPECT_EQ(*fadeWork, 31u);
  MapObject_PauseGraphics(fade);
  EXPECT_EQ(ov5_021EB1A0(fade), nullptr);
  MapObject_ResumeGraphics(fade);
  EXPECT_NE(ov5_021EB1A0(fade), nullptr);
  EXPECT_EQ(*fadeWork, 31u);
  // The bob: offsets 256 n each held two frames; a jump elsewhere stops it.
  VEC_Vec jump;
  MapObject_GetSpriteJumpOffset(bob, &jump);
  EXPECT_EQ(jump.y % fkit::kObjBobStep, 0);
  const VEC_Vec other = {0, 12345, 0};
  MapObject_SetSpriteJumpOffset(bob, &other);
  ASSERT_EQ(Passes(3), "");
  MapObject_GetSpriteJumpOffset(bob, &jump);
  EXPECT_EQ(jump.y, 12345);
  // Hidden and heightless objects.
  MapObject_SetHidden(loop, TRUE);
  ASSERT_EQ(Passes(1), "");
  const u32 hiddenAt = Billboard_GetFrameNum(ov5_021EB1A0(loop));
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(Billboard_GetFrameNum(ov5_021EB1A0(loop)), hiddenAt + 4096);
  EXPECT_EQ(Billboard_GetDrawFlag(ov5_021EB1A0(loop)), 0);
  MapObject_SetHidden(loop, FALSE);
  MapObject_SetStatusFlagOn(loop, MAP_OBJ_STATUS_HEIGHT_PENDING);
  ov5_021EDED8(loop, ov5_021EB1A0(loop));
  EXPECT_EQ(Billboard_GetDrawFlag(ov5_021EB1A0(loop)), 0);
  MapObject_SetStatusFlagOn(loop, MAP_OBJ_STATUS_DRAW_WITHOUT_HEIGHT);
  ov5_021EDED8(loop, ov5_021EB1A0(loop));
  EXPECT_EQ(Billboard_GetDrawFlag(ov5_021EB1A0(loop)), 1);
}

// The step tables on a billboard of the walking set: each row is one
// draw with (facing, code); then the animation and its relative frame in
// cells.
TEST_F(MapObjectGraphics, TheStepTablesRestartKeepPhaseAndSnap) {
  Continue();
  MapObject *o = Add(fkit::kObjGfxWalkers);
  ASSERT_EQ(Passes(2), "");
  Billboard *b = ov5_021EB1A0(o);
  ASSERT_NE(b, nullptr);
  MapObjectMan_StopAllMovement(man_);  // the object's own draws stop; the case draws
  struct Step {
    s32 facing;
    u32 code, anim, cells;
  };
  const struct {
    const char *what;
    u32 table;
    std::vector<Step> steps;
  } cases[] = {
      {"walking then stopping snaps to eight", 1,
       {{3, 0, 3, 0}, {3, 3, 3, 1}, {3, 4, 3, 3}, {3, 5, 3, 7}, {3, 5, 3, 11}, {3, 0, 3, 8}}},
      {"a turn restarts the new facing", 1, {{3, 3, 3, 1}, {3, 3, 3, 2}, {0, 3, 0, 1}, {2, 0, 2, 0}}},
      {"the step list restarts when entered anew", 1,
       {{1, 7, 1, 2}, {1, 7, 1, 4}, {1, 3, 1, 5}, {1, 7, 1, 7}}},
      {"running then walking holds a frame, then keeps the phase", 3,
       {{1, 9, 5, 1}, {1, 9, 5, 2}, {1, 9, 5, 3}, {1, 1, 5, 3}, {1, 1, 1, 0}}},
      {"starting from standing restarts the walk", 4, {{1, 0, 13, 0}, {1, 0, 13, 1}, {1, 3, 1, 1}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    MapObjectWalkState s = {255, 0, 0, 0};
    MapObjectWalk_SetAnim(b, 0, 0);
    for (const Step &step : c.steps) {
      MapObjectWalk_Step(c.table, o, b, &s, step.facing, step.code);
      s.lastFacing = step.facing, s.lastCode = (s32)step.code;
      EXPECT_EQ(Billboard_GetAnimNum(b), step.anim) << step.facing << " " << step.code;
      EXPECT_EQ(Billboard_GetAnimFrameNum(b) / 4096, step.cells) << step.facing << " " << step.code;
    }
  }
  // The swing: from 15 down to 10, back up past 15, then 30 frames at rest.
  MapObjectWalkState s = {255, 0, 0, 0};
  std::vector<u32> frames;
  for (u32 f = 0; f < 50; f++) {
    MapObjectWalk_Step(5, o, b, &s, 0, 2);
    s.lastFacing = 0, s.lastCode = 2;
    frames.push_back(Billboard_GetAnimFrameNum(b) / 4096);
  }
  EXPECT_EQ(frames[0], 14u);
  EXPECT_EQ(*std::min_element(frames.begin(), frames.end()), 10u);
  u32 run = 0, longest = 0;
  for (u32 f : frames) run = f == 15 ? run + 1 : 0, longest = std::max(longest, run);
  EXPECT_EQ(longest, 31u) << "the frame it gets there and 30 at rest";
  MapObjectMan_StartAllMovement(man_);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The player's ordinary shadow: started by his first step checks on map
// A's open ground, following him, hidden with him, eased to the new
// period's alpha and scale a step a frame when the clock passes into
// another period, and gone at the next tick after his look changes.
TEST_F(MapObjectGraphics, TheShadowFollowsItsOwnerAndEasesOverAPeriodChange) {
  RTC_SetHostClock(2027, 1, 10, 9, 0, 0);
  Continue();
  MapObject *player = PlayerAvatar_GetMapObject(avatar_);
  MapObject_SetStatusFlagOn(player, MAP_OBJ_STATUS_START_MOVEMENT);
  ASSERT_EQ(Passes(3), "");
  ASSERT_TRUE(MapObject_CheckStatusFlag(player, MAP_OBJ_STATUS_SHADOW_SHOWN));
  auto *effects = (FieldEffectManager *)sFieldSystem->fieldEffMan;
  auto *context = (ShadowRendererContext *)FieldEffectManager_GetRendererContext(effects, 0);
  ASSERT_NE(context, nullptr);
  auto Shadow = [&]() -> OverworldAnimManager * {
    OverworldAnimManagerList *list = effects->animManagers;
    for (s32 i = 0; i < list->capacity; i++) {
      OverworldAnimManager *m = &list->slots[i];
      if (OverworldAnimManager_IsActive(m) && m->render && ((MapObjectShadow *)m->funcsContext)->owner == player &&
          ((MapObjectShadow *)m->funcsContext)->context == context)
        return m;
    }
    return nullptr;
  };
  OverworldAnimManager *shadow = Shadow();
  ASSERT_NE(shadow, nullptr);
  VEC_Vec at, owner;
  OverworldAnimManager_GetPosition(shadow, &at);
  MapObject_GetPosPtr(player, &owner);
  EXPECT_EQ(at.x, owner.x);
  EXPECT_EQ(at.z, owner.z);
  const u32 morning = GetTimeOfDay();
  EXPECT_EQ(context->alpha, fkit::kShadowAlphas[morning] * 4096);
  EXPECT_EQ(context->scale.x, fkit::KitShadowScale(morning));
  // Late in the evening: the values ease, never jump.
  RTC_SetHostClock(2027, 1, 10, 23, 0, 0);
  for (u32 f = 0; f < 12 && GetTimeOfDay() == morning; f++) ASSERT_EQ(Passes(1), "");  // the clock's cache
  ASSERT_EQ(Passes(1), "");
  const u32 night = GetTimeOfDay();
  ASSERT_NE(night, morning);
  const FX_fx32 from = fkit::kShadowAlphas[morning] * 4096, to = fkit::kShadowAlphas[night] * 4096;
  EXPECT_NE(context->alpha, to);
  EXPECT_LE(std::abs(context->alpha - from), 2 * 512);
  EXPECT_LE(std::abs(context->scale.x - fkit::KitShadowScale(morning)), 2 * 16);
  ASSERT_EQ(Passes(300), "");
  EXPECT_EQ(context->alpha, to);
  EXPECT_EQ(context->scale.x, fkit::KitShadowScale(night));
  EXPECT_EQ(context->state, 1);
  // Hidden with its owner; ended when his look changes.
  MapObject_SetHidden(player, TRUE);
  ASSERT_EQ(Passes(1), "");
  EXPECT_TRUE(((MapObjectShadow *)shadow->funcsContext)->hidden);
  MapObject_SetHidden(player, FALSE);
  ov5_021EE3FC(player, 97, nullptr, nullptr);
  ASSERT_EQ(Passes(2), "");
  EXPECT_FALSE(OverworldAnimManager_IsActive(shadow) && ((MapObjectShadow *)shadow->funcsContext)->owner == player &&
               ((MapObjectShadow *)shadow->funcsContext)->graphicsID == 0);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The ROM's tables end at a 0xFFFF row, but a table without one is read
// to its registered rows only: an id it lacks has no details, no model
// row and no renderer (each a failed check), and nothing past the rows is
// read. A turn of an object without graphics changes its facing and
// draws nothing.
TEST_F(MapObjectGraphics, TablesWithoutTheirEndMarkAreReadToTheirRowsOnly) {
  Continue();
  MapObject *o = Add(fkit::kObjGfxWalkers);
  ASSERT_EQ(Passes(1), "");
  for (ObjectEventGfxRenderDetails &row : gObjectEventGfxRenderDetailsTable) row = {0x7777, 0x11};
  for (ObjectEventGfxModelAnim &row : gObjectEventGfxModelAnimsTable) row.graphicsID = 0x7777;
  for (MapObjectRendererTableRow &row : gObjectEventGfxRenderersTable) row.graphicsID = 0x7777;
  ftest::gAsserts = 0;
  EXPECT_EQ(ov5_021ECD04(o), nullptr);
  EXPECT_EQ(ftest::gAsserts, 1u);
  EXPECT_EQ(MapObjectGfx_FindModelAnim(fkit::kObjGfxWalkers), nullptr);
  MapObject *none = Add(fkit::kObjGfxWalkers + 1, 1);
  ASSERT_NE(none, nullptr);
  EXPECT_FALSE(MapObject_IsGraphicsReady(none)) << "no renderer row";
  EXPECT_EQ(ftest::gAsserts, 2u);
  MapObject_TryFace(none, 1);
  ov5_021ECDFC(none, 3);
  EXPECT_EQ(MapObject_GetFacingDir(none), 3);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The player's requests are carried out together in ascending bit order
// and the word is cleared; bits above 9 do nothing. The pose resets apply
// what was pending with them and leave it pending. A hold-still task
// starts only while walking and ends in the walking pose.
TEST_F(MapObjectGraphics, ThePlayersRequestsRunInBitOrderAndThePoseResetsKeepWhatWasPending) {
  Continue();
  MapObject *player = PlayerAvatar_GetMapObject(avatar_);
  auto Pose = [&](u32 pose) { return Player_GetSpriteFromStateAndGender(pose, PlayerAvatar_GetGender(avatar_)); };
  PlayerAvatar_SetTransitionState(avatar_, (1u << 7) | 1u);  // save pose, walking
  PlayerAvatar_RequestChangeState(avatar_);
  EXPECT_EQ(MapObject_GetGraphicsID(player), Pose(21));
  EXPECT_EQ(PlayerAvatar_GetPlayerState(avatar_), 0);
  EXPECT_EQ(PlayerAvatar_GetRequestStateFlag(avatar_), 0u);
  PlayerAvatar_SetTransitionState(avatar_, 0xFC00);
  PlayerAvatar_RequestChangeState(avatar_);
  EXPECT_EQ(MapObject_GetGraphicsID(player), Pose(21));
  EXPECT_EQ(PlayerAvatar_GetRequestStateFlag(avatar_), 0u);
  ASSERT_EQ(Passes(3), "");
  // The watch pose, then the field input's reset with the heal pending.
  PlayerAvatar_SetTransitionState(avatar_, 1u << 6);
  PlayerAvatar_RequestChangeState(avatar_);
  ASSERT_EQ(MapObject_GetGraphicsID(player), Pose(20));
  ASSERT_EQ(Passes(3), "");
  PlayerAvatar_SetTransitionState(avatar_, 1u << 8);
  ov5_021E0EEC(avatar_);
  EXPECT_EQ(MapObject_GetGraphicsID(player), Pose(22)) << "walking, then the pending heal";
  EXPECT_EQ(PlayerAvatar_GetRequestStateFlag(avatar_), 1u << 8) << "still pending";
  ov5_021E0E94(avatar_);  // not in a watch pose: nothing
  EXPECT_EQ(MapObject_GetGraphicsID(player), Pose(22));
  PlayerAvatar_SetRequestStateFlag(avatar_, 0);
  ASSERT_EQ(Passes(3), "");
  // Hold still: the save pose while it runs, walking after.
  SysTask *hold = ov5_021E1000(sFieldSystem);
  ASSERT_NE(hold, nullptr);
  EXPECT_EQ(MapObject_GetGraphicsID(player), Pose(21));
  ASSERT_EQ(Passes(3), "");
  ov5_021E100C(hold);
  EXPECT_EQ(MapObject_GetGraphicsID(player), Pose(0));
  ov5_021E100C(nullptr);
  // Cycling: no hold-still task, nothing changed.
  PlayerAvatar_SetTransitionState(avatar_, 1u << 1);
  PlayerAvatar_RequestChangeState(avatar_);
  EXPECT_EQ(PlayerAvatar_GetPlayerState(avatar_), 1);
  EXPECT_EQ(MapObject_GetGraphicsID(player), Pose(1));
  EXPECT_EQ(FieldSystem_StartRivalbellTask(sFieldSystem), nullptr);
  EXPECT_EQ(MapObject_GetGraphicsID(player), Pose(1));
  ASSERT_EQ(Passes(4), "");
  EXPECT_NE(ov5_021EB1A0(player), nullptr) << "the new look's billboard arrived";
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The contest attire change, called from a field task as the script
// command does: the first half of its movement, the attire pose, the
// second half, then the caller goes on.
TEST_F(MapObjectGraphics, TheAttireChangeTurnsThePlayerIntoTheContestPose) {
  Continue();
  MapObject *player = PlayerAvatar_GetMapObject(avatar_);
  gSteps = {[](FieldTask *task) { ASSERT_NE(ov5_021E0DD4(task), nullptr); }};
  ASSERT_NE(FieldSystem_CreateTask(sFieldSystem, StepsTask, nullptr), nullptr);
  std::vector<s32> facings;
  for (u32 f = 0; f < 200 && sFieldSystem->task; f++) {
    ASSERT_EQ(Passes(1), "");
    if (facings.empty() || facings.back() != MapObject_GetFacingDir(player))
      facings.push_back(MapObject_GetFacingDir(player));
  }
  ASSERT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(MapObject_GetGraphicsID(player), Player_GetSpriteFromStateAndGender(18, PlayerAvatar_GetGender(avatar_)));
  EXPECT_EQ(facings.back(), 3) << "the second half faced him east";
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The surf mount waits on its tile (at y 0 where no map has ground),
// follows the player once synced, bobbing from 1.0 up to 4.0 and back in
// 24 ticks with his sprite drawn over it, and restarts its bob on a new
// sync; its end gives his sprite offset back. Two rock climb mounts share one model, freed with
// the second. A direction outside 0-3 turns nothing.
TEST_F(MapObjectGraphics, TheMountsWaitFollowAndBob) {
  Continue();
  MapObject *player = PlayerAvatar_GetMapObject(avatar_);
  OverworldAnimManager *far = SurfMountRenderer_HandleSurfBegin(player, 2, 2, 1, 0);
  ASSERT_NE(far, nullptr);
  VEC_Vec at;
  OverworldAnimManager_GetPosition(far, &at);
  EXPECT_EQ(at.x, 2 * 0x10000 + 0x8000);
  EXPECT_EQ(at.y, 0);
  FieldEffectManager_FinishAnimManager(far);
  OverworldAnimManager *mount =
      SurfMountRenderer_HandleSurfBegin(player, PlayerAvatar_GetXPos(avatar_), PlayerAvatar_GetZPos(avatar_) + 1, 1, 0);
  ASSERT_NE(mount, nullptr);
  auto *m = (SurfMount *)OverworldAnimManager_GetFuncsContext(mount);
  ASSERT_EQ(Passes(3), "");
  EXPECT_EQ(m->bob, 4096) << "a waiting mount doesn't bob";
  SurfMountRenderer_SetSyncPos(mount, TRUE);
  std::vector<FX_fx32> bobs;
  for (u32 t = 0; t < 24; t++) {
    ASSERT_EQ(Passes(1), "");
    bobs.push_back(m->bob);
  }
  EXPECT_EQ(bobs[0], 4096 + 1024);
  EXPECT_EQ(bobs[10], 0x4000 - 1024);
  EXPECT_EQ(bobs[11], 0x4000);
  EXPECT_EQ(bobs[23], 0x1000);
  VEC_Vec offset;
  MapObject_GetSpritePosOffset(player, &offset);
  EXPECT_EQ(offset.y, m->bob + 0x7000);
  EXPECT_EQ(offset.z, 0x4000);
  ASSERT_EQ(Passes(5), "");
  SurfMountRenderer_SetSyncPos(mount, TRUE);
  EXPECT_EQ(m->bob, 4096);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(m->bob, 4096 + 1024) << "restarted rising";
  FieldEffectManager_FinishAnimManager(mount);
  MapObject_GetSpritePosOffset(player, &offset);
  EXPECT_EQ(offset.y, 0);
  // The rock climb mounts' shared model.
  auto *climb = (RockClimbContext *)FieldEffectManager_GetRendererContext((FieldEffectManager *)sFieldSystem->fieldEffMan, 16);
  ASSERT_NE(climb, nullptr);
  EXPECT_FALSE(climb->loaded);
  OverworldAnimManager *a = ov5_021F28F4(player, 3, 3, 0, 0), *b = ov5_021F28F4(player, 4, 3, 0, 0);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(climb->loaded);
  EXPECT_EQ(climb->references, 2);
  FieldEffectManager_FinishAnimManager(a);
  EXPECT_TRUE(climb->loaded);
  FieldEffectManager_FinishAnimManager(b);
  EXPECT_FALSE(climb->loaded);
  const struct {
    s32 direction;
    u16 angle;
  } turns[] = {{0, 180}, {1, 0}, {2, 270}, {3, 90}, {4, 0}, {-1, 0}};
  for (const auto &t : turns) EXPECT_EQ(SurfMount_Angle(t.direction), t.angle) << t.direction;
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The special world's mount over state 0's rows: still until it follows,
// then bobbing with the player's sprite over it, 20.0 along +x on its
// orbit and 8.0 up; frozen in place (its bob going on) while it keeps its
// position; no orbit offset at 360 degrees; the external offset and fix
// in place of the bob and the table.
TEST_F(MapObjectGraphics, TheSpecialWorldMountFollowsItsTablesAndFlags) {
  Continue();
  MapObject *player = PlayerAvatar_GetMapObject(avatar_);
  OverworldAnimManager *mount = UmbWorldSurfMountRenderer_HandleSurfBegin(avatar_, 1, 2, 3, 1, 0, 0);
  ASSERT_NE(mount, nullptr);
  auto *m = (UmbWorldSurfMount *)OverworldAnimManager_GetFuncsContext(mount);
  VEC_Vec at, base, offset;
  OverworldAnimManager_GetPosition(mount, &at);
  EXPECT_EQ(at.x, 0x10000);
  EXPECT_EQ(at.z, 3 * 0x10000);
  EXPECT_EQ(m->rotation.y, 1) << "state 0, direction 1";
  ftest::gAsserts = 0;
  UmbWorldSurfMountRenderer_SetFixedRotationAngles(mount, 2, 6);
  UmbWorldSurfMountRenderer_SetFixedRotationAngles(mount, 4, 0);
  EXPECT_EQ(m->rotation.y, 1) << "no row past the tables";
  EXPECT_EQ(ftest::gAsserts, 2u);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(m->bob, 4096) << "not following: nothing moves";
  UmbWorldSurfMountRenderer_SetFlags(mount, UMB_MOUNT_FOLLOWING);
  ASSERT_EQ(Passes(1), "");
  MapObject_GetPosPtr(player, &base);
  OverworldAnimManager_GetPosition(mount, &at);
  EXPECT_EQ(m->bob, 4096 + 1024);
  EXPECT_EQ(at.x, base.x + 20 * 4096);
  EXPECT_EQ(at.y, base.y + 0x8000 + m->bob);
  MapObject_GetSpritePosOffset(player, &offset);
  EXPECT_EQ(offset.y, m->bob);
  UmbWorldSurfMountRenderer_SetFlags(mount, UMB_MOUNT_KEEP_POSITION);
  const VEC_Vec frozen = at;
  ASSERT_EQ(Passes(2), "");
  OverworldAnimManager_GetPosition(mount, &at);
  EXPECT_EQ(at.y, frozen.y);
  EXPECT_EQ(m->bob, 4096 + 3 * 1024) << "the bob goes on";
  UmbWorldSurfMountRenderer_ClearFlags(mount, UMB_MOUNT_KEEP_POSITION);
  UmbWorldSurfMountRenderer_SetFlags(mount, UMB_MOUNT_KEEP_ORBIT | UMB_MOUNT_EXTERNAL_OFFSET | UMB_MOUNT_EXTERNAL_FIX);
  UmbWorldSurfMountRenderer_SetOrbitAngle(mount, 360);
  *UmbWorldSurfMountRenderer_GetExternalSpritePosOffsetPtr(mount) = {0x100, 0x200, 0x300};
  *UmbWorldSurfMountRenderer_GetExternalPosFixPtr(mount) = {0x1000, 0x2000, 0x3000};
  ASSERT_EQ(Passes(1), "");
  MapObject_GetPosPtr(player, &base);
  OverworldAnimManager_GetPosition(mount, &at);
  EXPECT_EQ(at.x, base.x + 0x1000 + 0x100) << "no orbit at 360";
  EXPECT_EQ(at.y, base.y + 0x2000 + 0x8000 + 0x200);
  EXPECT_EQ(at.z, base.z + 0x3000 + 0x300);
  MapObject_GetSpritePosOffset(player, &offset);
  EXPECT_EQ(offset.y, 0x200);
  FieldEffectManager_FinishAnimManager(mount);
  MapObject_GetSpritePosOffset(player, &offset);
  EXPECT_EQ(offset.y, 0);
}

// A battle started by a command whose operands run past the file's end:
// the script stops after that command, but the battle it called runs first
// and the field comes back; then the script ends and heap 11 is back.
TEST_F(SignScripts, ABattleCalledByACutLastCommandRunsBeforeTheScriptEnds) {
  SignScript(fkit::FieldScript().Cmd("StartWildBattle", {fkit::kKitWildSpecies, fkit::kKitWildLevel}), 1);
  ftest::BattleMenuPlayer::Flee(true);  // the player runs from the battle
  StartAtTheSign(2, true);
  bool fought = false;
  for (u32 f = 0; f < 3000 && sFieldSystem->task; f++) {
    fought |= sFieldSystem->processManager->child != nullptr;
    ASSERT_EQ(Passes(1), "");
  }
  EXPECT_TRUE(fought);
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree_) << "heap 11 is back";
}

// A sign's black-out with the field map up closes the map first, shows
// its message until A, and runs the black-out script there; that script's
// own black-out is refused, so it goes on to its end and the map is back.
TEST_F(SignScripts, ABlackOutFromASignClosesTheMapAndRefusesOneInsideIt) {
  std::vector<fkit::FieldScript> common(BLACK_OUT_SCRIPT_OTHER_WARP - 2000 + 1);
  for (fkit::FieldScript &e : common) e.Cmd("End");
  for (u32 id : {BLACK_OUT_SCRIPT_DEFAULT_WARP, BLACK_OUT_SCRIPT_OTHER_WARP})
    common[id - 2000] =
        fkit::FieldScript().Cmd("BlackOutFromBattle").Cmd("SetVarFromValue", {fkit::kKitSignAnswerVar, 7}).Cmd("End");
  SignScript(fkit::FieldScript().Cmd("BlackOutFromBattle").Cmd("End"), 0, common);
  StartAtTheSign();
  for (u32 f = 0; f < 200; f++) ASSERT_EQ(Passes(1), "");
  ASSERT_NE(sFieldSystem->task, nullptr) << "the black-out's message waits for A or B";
  EXPECT_FALSE(sFieldSystem->runningFieldMap);
  Keys({0x1});
  for (u32 f = 0; f < 200 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_TRUE(sFieldSystem->runningFieldMap);
  EXPECT_EQ(Var(fkit::kKitSignAnswerVar), 7);
}

// A yes/no menu whose answer variable runs past the file's end: the script
// stops with the menu up, and its end frees the menu.
TEST_F(SignScripts, AYesNoMenuCutShortIsFreedWithItsScript) {
  SignScript(fkit::FieldScript().Cmd("ShowYesNoMenu", {fkit::kKitSignAnswerVar}), 1);
  StartAtTheSign();
  RunOut();
}

// The first and last pixel columns of a 4-bit window's rows [y0, y1) that
// hold more than the font's background; -1, -1 for none.
static std::pair<s32, s32> InkedColumns(const Window *w, u32 y0, u32 y1) {
  const u8 *px = (const u8 *)w->pixels;
  const u8 fill = Font_GetAttribute(FONT_SYSTEM, FONTATTR_BG_COLOR);
  s32 first = -1, last = -1;
  for (u32 y = y0; y < y1 && y < w->height * 8u; y++)
    for (u32 x = 0; x < w->width * 8u; x++) {
      const u8 byte = px[((y / 8) * w->width + x / 8) * 32 + (y % 8) * 4 + (x % 8) / 2];
      if (((x % 2) ? byte >> 4 : byte & 15) == fill) continue;
      if (first < 0 || (s32)x < first) first = (s32)x;
      if ((s32)x > last) last = (s32)x;
    }
  return {first, last};
}

// The save window as the scripts open it: the saved place and the player,
// 8 tiles high and without the creature index's row (no gap) before the
// index, 10 with it and its seen count placed by size; hours as the count,
// minutes in two places. The field save then stores the player's tile and
// facing and writes save.bin, which the next continue starts from.
TEST_F(GameStartOnMapA, TheSaveWindowShowsItsCountsAndTheFieldSaveKeepsThePlayersPlace) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  auto *time = (PlayTime *)SaveData_GetPlayTime(fs->saveData);
  time->hours = 42, time->minutes = 7;
  Voskzuv *index = SaveData_GetVoskzuv(fs->saveData);
  Voskzuv_Init(index);  // as a new game made it; the kit's save leaves it zero
  const u32 line = (u32)Font_GetAttribute(FONT_SYSTEM, FONTATTR_MAX_LETTER_HEIGHT) +
                   Font_GetAttribute(FONT_SYSTEM, FONTATTR_LINE_SPACING);
  auto inked = [](const Window *w, u32 y0, u32 y1) { return InkedColumns(w, y0, y1).first >= 0; };
  auto formatted = [](s32 value, u32 digits, u32 padding) {
    String *s = String_Init(16, HEAP_FIELD);
    String_FormatInt(s, value, digits, padding, 1);
    return s;
  };
  struct Case {
    u32 seen, digits, padding, height;
  } cases[] = {{0, 2, PADDING_SPACES, 8}, {5, 2, PADDING_SPACES, 10}, {42, 3, PADDING_SPACES, 10}, {150, 3, PADDING_NONE, 10}};
  u16 species = 1;
  for (const Case &c : cases) {
    if (c.seen) Voskzuv_ObtainVoskzuv(index), Voskzuv_ObtainNationalZuv(index);
    for (; species <= c.seen; species++) {
      Voskel *z = Voskel_New(HEAP_FIELD);
      Voskel_InitWith(z, species, 5, 10, TRUE, species, OTID_SET, 0x12345678);
      Voskzuv_Encounter(index, z);
      Heap_Free(z);
    }
    SaveInfoWindow *w = SaveInfoWindow_New(fs, HEAP_FIELD, 3);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->info.seenCount, c.seen);
    EXPECT_EQ(w->height, c.height);
    EXPECT_EQ(w->info.locationTextId, MapHeader_GetMapLabelTextID(fkit::kMapA));
    for (auto [slot, value, digits, padding] : {std::tuple<u32, s32, u32, u32>{3, (s32)c.seen, c.digits, c.padding},
                                                {4, 42, 3, PADDING_SPACES}, {5, 7, 2, PADDING_ZEROES}}) {
      String *want = formatted(value, digits, padding);
      EXPECT_EQ(String_Compare(w->strTemplate->args[slot].string, want), 0u) << c.seen << " slot " << slot;
      String_Free(want);
    }
    SaveInfoWindow_Draw(w);
    ASSERT_NE(w->window, nullptr);
    EXPECT_EQ(w->window->bgLayer, 3);
    EXPECT_EQ(w->window->xPos, 1);
    EXPECT_EQ(w->window->yPos, 1);
    EXPECT_EQ(w->window->width, 13);
    EXPECT_EQ(w->window->height, c.height);
    EXPECT_EQ(w->window->baseTile, 393);
    EXPECT_TRUE(inked(w->window, 3 * line, 4 * line)) << c.seen;
    EXPECT_EQ(inked(w->window, 4 * line, 5 * line), c.seen != 0) << c.seen;
    const u16 *map = (const u16 *)Bg_GetTilemapBuffer(fs->bgConfig, 3);
    EXPECT_NE(map[1 * 32 + 1], 0) << "the window's first tile";
    EXPECT_NE(map[0], 0) << "its frame";
    EXPECT_EQ(Passes(1), "");
    SaveInfoWindow_Erase(w);
    EXPECT_EQ(w->window, nullptr);
    EXPECT_EQ(map[0], 0);
    SaveInfoWindow_Free(w);
  }
  // A step south, then the field save.
  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  const s32 x = MapObject_GetX(player), z = MapObject_GetZ(player);
  MapObject_SetHeightCalculationDisabled(player, TRUE);
  LocalMapObj_SetAnimationCode(player, MOVEMENT_ACTION_WALK_NORMAL_NORTH + 1);
  for (u32 f = 0; f < 20 && !LocalMapObj_CheckAnimationFinished(player); f++) ASSERT_EQ(Passes(1), "");
  ASSERT_EQ(MapObject_GetZ(player), z + 1);
  fs->location->warpId = 3;
  ASSERT_TRUE(FieldSystem_Save(fs));
  EXPECT_EQ(fs->location->x, x);
  EXPECT_EQ(fs->location->z, z + 1);
  EXPECT_EQ(fs->location->warpId, -1);
  EXPECT_EQ(fs->location->faceDirection, 1);
  const Bytes saved = ReadSave();
  TearDown();
  SetUp();
  WriteSave(saved);
  Restart(1);
  VantorStartUp();
  for (u32 passes = 0; !(sFieldSystem && sFieldSystem->runningFieldMap); passes++) {
    ASSERT_LT(passes, 40u);
    ASSERT_EQ(Passes(1), "");
  }
  player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
  EXPECT_EQ(MapObject_GetX(player), x);
  EXPECT_EQ(MapObject_GetZ(player), z + 1);
  EXPECT_EQ(MapObject_GetFacingDir(player), 1);
  EXPECT_EQ(PlayTime_GetHours((const PlayTime *)SaveData_GetPlayTime(sFieldSystem->saveData)), 42);
}

// Emote bubbles over the player as a movement script starts them: the bob
// 6, 10, 12, 12, 10, 6, 0 above his head, done after 30 held frames; two
// of a kind share one set, released with the last; kind 1 loads its own;
// a hidden bubble still finishes; a delayed one has its billboard from its
// third frame and shows it on the fourth.
TEST_F(GameStartOnMapA, EmoteBubblesBobHoldAndShareTheirKindsGraphics) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  auto *manager = (FieldEffectManager *)fs->fieldEffMan;
  auto *context = (EmoteRendererContext *)FieldEffectManager_GetRendererContext(manager, EMOTE_RENDERER_KIND);
  ASSERT_NE(context, nullptr);
  const u32 asserts = ftest::gAsserts;
  auto bubble = [](OverworldAnimManager *m) { return (EmoteBubble *)OverworldAnimManager_GetFuncsContext(m); };
  OverworldAnimManager *a = ov5_021F5D8C(player, 0, 1, FALSE);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(context->count[0], 1);
  EXPECT_EQ(context->loaded[0], 1);
  ASSERT_NE(bubble(a)->billboard, nullptr);
  OverworldAnimManager *b = ov5_021F5D8C(player, 0, 0, FALSE);
  OverworldAnimManager *c = ov5_021F5D8C(player, 1, 0, FALSE);
  ASSERT_TRUE(b && c);
  EXPECT_EQ(context->count[0], 2);
  EXPECT_EQ(context->count[1], 1);
  EXPECT_EQ(context->loaded[1], 1);
  ov5_021F5C58(b);  // hidden: it still runs
  std::vector<s32> ys;
  for (u32 f = 0; f < 7; f++) {
    ASSERT_EQ(Passes(1), "");
    ys.push_back(bubble(a)->offset.y / 4096);
  }
  EXPECT_EQ(ys, std::vector<s32>({6, 10, 12, 12, 10, 6, 0}));
  VEC_Vec head;
  ov5_021ECDA0(player, &head);
  VEC_Vec at;
  OverworldAnimManager_GetPosition(a, &at);
  EXPECT_EQ(at.y, head.y + 32 * 4096);
  EXPECT_EQ(at.z, head.z + 4096);
  for (u32 f = 0; f < 29; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(ov5_021F5C4C(a), 0u);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(ov5_021F5C4C(a), 1u);
  EXPECT_EQ(ov5_021F5C4C(b), 1u) << "hidden, still done";
  EXPECT_EQ(ov5_021F5C4C(c), 1u);
  FieldEffectManager_FinishAnimManager(a);
  EXPECT_EQ(context->loaded[0], 1) << "the second of the kind keeps them";
  FieldEffectManager_FinishAnimManager(b);
  EXPECT_EQ(context->count[0], 0);
  EXPECT_EQ(context->loaded[0], 0);
  EXPECT_EQ(context->loaded[1], 1);
  FieldEffectManager_FinishAnimManager(c);
  EXPECT_EQ(context->loaded[1], 0);
  // The delayed bubble.
  OverworldAnimManager *d = ov5_021F5D8C(player, 0, 1, TRUE);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(bubble(d)->billboard, nullptr);
  EXPECT_EQ(bubble(d)->hidden, 1u);
  ASSERT_EQ(Passes(2), "");
  EXPECT_EQ(bubble(d)->billboard, nullptr);
  ASSERT_EQ(Passes(1), "");
  ASSERT_NE(bubble(d)->billboard, nullptr);
  EXPECT_EQ(bubble(d)->hidden, 1u);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(bubble(d)->hidden, 0u);
  EXPECT_EQ(bubble(d)->offset.y, 6 * 4096) << "the bob starts with the show";
  for (u32 f = 0; f < 6 + 30 && !ov5_021F5C4C(d); f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(ov5_021F5C4C(d), 1u);
  FieldEffectManager_FinishAnimManager(d);
  EXPECT_EQ(context->loaded[0], 0);
  EXPECT_EQ(ftest::gAsserts, asserts);
}

// The scripts' small windows: money and coins end their numbers at x 80
// whatever their size; the floor window stays while its variable holds
// anything but 0xFFFF (0xEEEE from its start) and goes at that value; the
// move tutor's costs print in three places; floors above by map.
TEST_F(GameStartOnMapA, TheCurrencyFloorAndCostWindowsOfTheScripts) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  auto *trainer = (TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData);
  std::vector<s32> starts;
  for (u32 money : {0u, 999999u}) {
    TrainerInfo_SetMoney(trainer, money);
    Window *w = FieldMenu_CreateMoneyWindow(fs, 2, 1);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->bgLayer, 3);
    EXPECT_EQ(w->width, 10);
    EXPECT_EQ(w->height, 4);
    EXPECT_EQ(w->baseTile, 1);
    EXPECT_GE(InkedColumns(w, 0, 16).first, 0) << "the label";
    const auto [first, last] = InkedColumns(w, 16, 32);
    EXPECT_LT(last, 80) << money;
    EXPECT_GE(last, 72) << money;
    starts.push_back(first);
    FieldMenu_DeleteMoneyWindow(w);
  }
  EXPECT_LT(starts[1], starts[0]) << "six digits reach further left";
  Coins_SetValue(SaveData_GetCoins(fs->saveData), 123);
  Window *coins = FieldMenu_DrawCoinWindow(fs, 2, 6);
  ASSERT_NE(coins, nullptr);
  EXPECT_EQ(coins->height, 2);
  EXPECT_EQ(coins->baseTile, 41);
  const s32 coinsLast = InkedColumns(coins, 0, 16).second;
  EXPECT_LT(coinsLast, 80);
  EXPECT_GE(coinsLast, 72);
  FieldMenu_DeleteSpecialCurrencyWindow(coins);
  Window *points = FieldMenu_DrawBPWindow(fs, 2, 6);
  ASSERT_NE(points, nullptr);
  EXPECT_EQ(points->baseTile, 41);
  FieldMenu_DeleteSpecialCurrencyWindow(points);
  // The floor window.
  u16 close = 7;
  StringTemplate *t = StringTemplate_Default(HEAP_FIELD);
  FieldMenuManager *floor = FieldMenu_ShowCurrentFloorWindow(fs, 1, 1, &close, t);
  ASSERT_NE(floor, nullptr);
  EXPECT_EQ(close, FIELD_MENU_BUILDING);
  EXPECT_EQ(floor->window.width, Font_GetAttribute(FONT_SYSTEM, FONTATTR_MAX_LETTER_WIDTH));
  EXPECT_EQ(floor->window.baseTile, 221);
  const u16 *map = (const u16 *)Bg_GetTilemapBuffer(fs->bgConfig, 3);
  EXPECT_NE(map[0], 0) << "its frame";
  ASSERT_EQ(Passes(2), "");
  close = 5;
  ASSERT_EQ(Passes(2), "");
  EXPECT_NE(floor->window.pixels, nullptr) << "still shown";
  close = FLOOR_WINDOW_CLOSE;
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(map[0], 0) << "gone at 0xFFFF";
  // The move tutor's costs.
  u16 answer = 0;
  FieldMenuManager *cost = FieldMenuManager_NewMoveTutorCostWindow(fs, 20, 2, &answer, t, 200, 48, 9, 0);
  ASSERT_NE(cost, nullptr);
  EXPECT_EQ(cost->window.width, 10);
  EXPECT_EQ(cost->window.height, 16);
  EXPECT_EQ(cost->window.baseTile, 61);
  for (u32 line = 0; line < 8; line++) EXPECT_GE(InkedColumns(&cost->window, 16 * line, 16 * line + 16).first, 0) << line;
  String *zero = String_Init(16, HEAP_FIELD);
  String_FormatInt(zero, 0, 3, PADDING_SPACES, 1);
  EXPECT_EQ(String_Compare(t->args[0].string, zero), 0u) << "the last cost, 0, in three places";
  String_Free(zero);
  FieldMenuManager_DeleteMoveTutorCost(cost);
  EXPECT_EQ(map[2 * 32 + 20], 0);
  StringTemplate_Free(t);
  for (auto [mapId, floors] : {std::pair<u32, u16>{566, 5}, {11, 3}, {14, 0}, {141, 0}, {137, 4}, {1, 1}, {999, 1}})
    EXPECT_EQ(FieldMenu_GetFloorsAbove(mapId), floors) << mapId;
}

}  // namespace f_game_start_test

namespace f_game_start_test {
// Linked players as the communication layer would report them to the
// friend roster task: their statuses, the connected count and records with
// names that fill their field; the registrations made.
using ftest::gLink;
using ftest::LinkFake;
}  // namespace f_game_start_test

ftest::LinkFake ftest::gLink;

extern "C" BOOL __real__ZN3kov12sub_020391DCEPNS_8SaveDataEPij(SaveData *, s32 *, u32);
extern "C" BOOL __wrap__ZN3kov12sub_020391DCEPNS_8SaveDataEPij(SaveData *save, s32 *statuses, u32 heapId) {
  auto &l = f_game_start_test::gLink;
  if (!l.on) return __real__ZN3kov12sub_020391DCEPNS_8SaveDataEPij(save, statuses, heapId);
  BOOL any = FALSE;
  for (size_t i = 0; i < l.statuses.size(); i++) statuses[i] = l.statuses[i], any |= l.statuses[i] == 2;
  return any;
}
extern "C" void __real__ZN3kov12sub_02039298EPNS_8SaveDataEiijj(SaveData *, s32, s32, u32, u32);
extern "C" void __wrap__ZN3kov12sub_02039298EPNS_8SaveDataEiijj(SaveData *save, s32 netId, s32 slot, u32 heap, u32 mode) {
  auto &l = f_game_start_test::gLink;
  if (!l.on) return __real__ZN3kov12sub_02039298EPNS_8SaveDataEiijj(save, netId, slot, heap, mode);
  l.registered.push_back({netId, slot});
  WiFiList *list = SaveData_GetWiFiList(save);
  list->friendData[slot][1] = 1 << 3;  // a valid entry
  std::memcpy(list->friends[slot].name, l.players[netId].name, sizeof l.players[netId].name);
}
extern "C" int __real__ZN3kov22CommSys_ConnectedCountEv(void);
extern "C" int __wrap__ZN3kov22CommSys_ConnectedCountEv(void) {
  return f_game_start_test::gLink.on ? f_game_start_test::gLink.connected : __real__ZN3kov22CommSys_ConnectedCountEv();
}
extern "C" TrainerInfo *__real__ZN3kov20CommInfo_TrainerInfoEi(int);
extern "C" TrainerInfo *__wrap__ZN3kov20CommInfo_TrainerInfoEi(int netId) {
  auto &l = f_game_start_test::gLink;
  if (!l.on) return __real__ZN3kov20CommInfo_TrainerInfoEi(netId);
  return netId >= 0 && netId < l.infos && netId < 4 ? &l.players[netId] : nullptr;
}

namespace f_game_start_test {

class FriendRoster : public GameStartOnMapA {
 protected:
  void SetUp() override {
    GameStartOnMapA::SetUp();
    gLink = LinkFake();
    for (s32 i = 0; i < 4; i++)
      for (u32 c = 0; c < TRAINER_NAME_UNITS; c++) gLink.players[i].name[c] = (u16)(0x100 + 16 * i + c);  // no end
  }
  void TearDown() override {
    gLink = LinkFake();
    GameStartOnMapA::TearDown();
  }
  // The roster with its first `n` slots taken by friends 1000 + slot.
  WiFiList *Fill(u32 n) {
    WiFiList *list = SaveData_GetWiFiList(sFieldSystem->saveData);
    for (u32 i = 0; i < n; i++) {
      list->friendData[i][1] = 1 << 3;
      list->friends[i].name[0] = (u16)(1000 + i);
      list->friends[i].name[1] = 0xFFFF;
    }
    return list;
  }
  FriendRosterTask *Task() {
    return sFieldSystem->task ? (FriendRosterTask *)FieldTask_GetEnv(sFieldSystem->task) : nullptr;
  }
  // Passes until the task waits in the state (its question printed and
  // asked, or its list shown), then the key for a frame; false when it
  // never gets there.
  bool At(u32 state, u32 key) {
    for (u32 f = 0; f < 400; f++) {
      FriendRosterTask *t = Task();
      if (!t) return false;
      if (t->state == state) {
        Tap(key);
        return true;
      }
      if (Passes(1) != "") return false;
    }
    return false;
  }
  bool Ends() {
    for (u32 f = 0; f < 400 && sFieldSystem->task; f++)
      if (Passes(1) != "") return false;
    return !sFieldSystem->task;
  }
};

// Without the roster item two new players take the first empty slots and
// nothing is asked; a player already known is never handled, nor one past
// the connected count.
TEST_F(FriendRoster, WithoutTheItemNewPlayersGoQuietlyIntoTheEmptySlots) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  WiFiList *list = Fill(29);
  gLink.on = true;
  gLink.connected = 4;
  gLink.statuses = {0, 2, 0, 2, 2};
  ov5_021EAF50(sFieldSystem);
  ASSERT_NE(Task(), nullptr);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(Task() ? Task()->messageWindowUp : 0, 0);
  ASSERT_TRUE(Ends());
  EXPECT_EQ(gLink.registered, (std::vector<std::pair<s32, s32>>{{1, 29}, {3, 30}}));
  EXPECT_FALSE(WiFiList_IsValidFriendData(list, 31));
}

// With the item and a full roster: yes, yes, friend slot 4 picked and its
// deletion confirmed moves 5-31 up and registers the player into 31; the
// question names him by at most his name's field.
TEST_F(FriendRoster, AFullRosterTradesAChosenFriendForTheNewPlayer) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  WiFiList *list = Fill(32);
  ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(sFieldSystem->saveData), FRIEND_ROSTER_ITEM, 1, HEAP_FIELD));
  gLink.on = true;
  gLink.connected = 2;
  gLink.statuses = {0, 2};
  ov5_021EAF50(sFieldSystem);
  ASSERT_TRUE(At(3, PAD_BUTTON_A)) << "register him?";
  ASSERT_TRUE(At(5, PAD_BUTTON_A)) << "full: delete one?";
  for (u32 i = 0; i < 4; i++) ASSERT_TRUE(At(9, PAD_KEY_DOWN));
  ASSERT_TRUE(At(9, PAD_BUTTON_A));
  ASSERT_NE(Task(), nullptr);
  EXPECT_EQ(Task()->chosenSlot, 4);
  ASSERT_TRUE(At(11, PAD_BUTTON_A)) << "delete friend 4?";
  ASSERT_TRUE(Ends());
  EXPECT_EQ(gLink.registered, (std::vector<std::pair<s32, s32>>{{1, 31}}));
  EXPECT_EQ(list->friends[4].name[0], 1005) << "5 moved up";
  EXPECT_EQ(list->friends[30].name[0], 1031);
  EXPECT_EQ(list->friends[31].name[0], 0x110) << "the new player";
}

// Cancelling the list asks to give up; yes ends the task, the second new
// player left unregistered.
TEST_F(FriendRoster, GivingUpAfterACancelledListLeavesTheOthersUnregistered) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  Fill(32);
  ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(sFieldSystem->saveData), FRIEND_ROSTER_ITEM, 1, HEAP_FIELD));
  gLink.on = true;
  gLink.connected = 3;
  gLink.statuses = {0, 2, 2};
  ov5_021EAF50(sFieldSystem);
  ASSERT_TRUE(At(3, PAD_BUTTON_A));
  ASSERT_TRUE(At(5, PAD_BUTTON_A));
  ASSERT_TRUE(At(9, PAD_BUTTON_B)) << "the list cancelled";
  ASSERT_TRUE(At(7, PAD_BUTTON_A)) << "give up: yes";
  ASSERT_TRUE(Ends());
  EXPECT_TRUE(gLink.registered.empty());
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// Marks left behind the player as the per-step checks start them: sand's
// pieces by facing (footprints) or by the turn (tracks) from the first
// group, snow's from the second, lower and further back; each shown 16
// frames, then faded by 2 a frame to its end; shadowed snow's tracks none.
TEST_F(GameStartOnMapA, FootprintsAndTracksPickTheirPieceAndFadeAfterSixteenFrames) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
  auto *context = (FootprintContext *)FieldEffectManager_GetRendererContext(
      (FieldEffectManager *)sFieldSystem->fieldEffMan, FOOTPRINT_RENDERER_KIND);
  ASSERT_NE(context, nullptr);
  for (const Simple3DModel &m : context->models) EXPECT_NE(m.model, nullptr);
  MapObject_TryFace(player, 1);
  MapObject_TryFace(player, 3);  // a turn from south to east
  ASSERT_EQ(MapObject_GetPrevFacingDir(player), 1);
  const s32 px = MapObject_GetXPrev(player), pz = MapObject_GetZPrev(player);
  const FX_fx32 y = MapObject_GetPosY(player);
  struct Case {
    OverworldAnimManager *(*start)(MapObject *);
    u32 model;
    FX_fx32 dy, dz;
  } cases[] = {{ov5_021F1E8C, 3, -0x8000, 0x1000},
               {ov5_021F1E98, fkit::KitTrackTurn(1, 3), -0x8000, 0x1000},
               {ov5_021F1EA4, 10 + 3, -0xA000, -0x2000},
               {ov5_021F1EB0, 10 + fkit::KitTrackTurn(1, 3), -0xA000, -0x2000},
               {ov5_021F1EBC, 10 + 3, -0x8000, 0x1000}};
  for (const Case &c : cases) {
    OverworldAnimManager *mark = c.start(player);
    ASSERT_NE(mark, nullptr);
    auto *f = (Footprint *)OverworldAnimManager_GetFuncsContext(mark);
    EXPECT_EQ(f->model, &context->models[c.model]);
    VEC_Vec at;
    OverworldAnimManager_GetPosition(mark, &at);
    EXPECT_EQ(at.x, (px << 16) + 0x8000);
    EXPECT_EQ(at.y, y + c.dy);
    EXPECT_EQ(at.z, (pz << 16) + 0x8000 + c.dz);
    FieldEffectManager_FinishAnimManager(mark);
  }
  EXPECT_EQ(ov5_021F1EC8(player), nullptr);
  OverworldAnimManager *mark = ov5_021F1E8C(player);
  auto *f = (Footprint *)OverworldAnimManager_GetFuncsContext(mark);
  std::vector<s32> alphas;
  u32 passes = 0;
  for (; passes < 40; passes++) {
    ASSERT_EQ(Passes(1), "");
    if (!OverworldAnimManager_IsActive(mark)) break;
    alphas.push_back(f->alpha);
  }
  std::vector<s32> want(16, 31);
  for (s32 a = 29; a >= 1; a -= 2) want.push_back(a);
  EXPECT_EQ(alphas, want);
  EXPECT_EQ(passes, 31u) << "the 32nd frame ends it";
  EXPECT_FALSE(OverworldAnimManager_IsActive(mark)) << "finished after 32 frames";
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The field map's start loads the nine models into kind 29's store, one
// entry an id; two objects of one id draw its one render object; the
// effect object follows its owner with the offset and the jump and ends
// when the owner's slot holds another object.
TEST_F(GameStartOnMapA, ModelObjectsShareTheirStoresModelAndFollowTheirOwner) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  auto *manager = (FieldEffectManager *)sFieldSystem->fieldEffMan;
  auto *store = (ObjectModelStore *)FieldEffectManager_GetRendererContext(manager, OBJECT_MODEL_RENDERER_KIND);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->count, 9u);
  for (u32 i = 0; i < 9; i++) {
    EXPECT_EQ(store->entries[i].graphicsID, fkit::kObjectModelGfx0 + i) << i;
    EXPECT_NE(store->entries[i].model.model, nullptr) << i;
  }
  const u32 asserts = ftest::gAsserts;
  EXPECT_EQ(ov5_021F11C0(manager, fkit::kObjectModelGfx0 + 3, 0), &store->entries[3]) << "loaded once";
  EXPECT_EQ(ov5_021F11FC(manager, fkit::kObjectModelGfx0 + 3), &store->entries[3].renderObj);
  EXPECT_EQ(ov5_021F11FC(manager, 1), nullptr);
  EXPECT_EQ(ftest::gAsserts, asserts + 1) << "a missing id is a failed check";
  const VEC_Vec *offset = MapObjectModels_OffsetOf(fkit::kObjectModelGfx0 + 2);
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(offset->x, fkit::KitObjectModelOffset(2)[0]);
  EXPECT_EQ(offset->y, fkit::KitObjectModelOffset(2)[1]);
  EXPECT_EQ(offset->z, fkit::KitObjectModelOffset(2)[2]);
  MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
  const u32 gfx = MapObject_GetGraphicsID(player);
  EXPECT_EQ(ov5_021F11C0(manager, gfx, fkit::kFootprintMember0), nullptr);
  EXPECT_EQ(ftest::gAsserts, asserts + 2) << "no free entry: a failed check";
  // Following the player, raised by the offset (his id has no model: a
  // failed check, nothing drawn).
  OverworldAnimManager *follower = ov5_021F121C(player, offset);
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(ftest::gAsserts, asserts + 3);
  ASSERT_EQ(Passes(1), "");
  VEC_Vec at, pos, jump;
  OverworldAnimManager_GetPosition(follower, &at);
  MapObject_GetPosPtr(player, &pos);
  MapObject_GetSpriteJumpOffset(player, &jump);
  EXPECT_EQ(at.x, pos.x + jump.x + offset->x);
  EXPECT_EQ(at.y, pos.y + jump.y + offset->y);
  EXPECT_EQ(at.z, pos.z + jump.z + offset->z);
  FieldEffectManager_FinishAnimManager(follower);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// A marker rides 12.0 ahead of its object and ends itself the frame after
// the object goes; the warp arrow the player's map features started stays
// hidden off a warp entrance.
TEST_F(GameStartOnMapA, TheMarkerFollowsItsObjectAndTheArrowHidesOffAWarpEntrance) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  MapObject *person = MapObjectMan_AddMapObject(fs->mapObjMan, MapObject_GetX(player) - 2, MapObject_GetZ(player), 1,
                                                3, 0, fkit::kMapA);
  ASSERT_NE(person, nullptr);
  OverworldAnimManager *marker = ov5_021F6094(person);
  ASSERT_NE(marker, nullptr);
  auto *m = (ObjectMarker *)OverworldAnimManager_GetFuncsContext(marker);
  ASSERT_NE(m->billboard, nullptr);
  ASSERT_EQ(Passes(1), "");
  VEC_Vec pos, jump;
  MapObject_GetPosPtr(person, &pos);
  MapObject_GetSpriteJumpOffset(person, &jump);
  EXPECT_EQ(Billboard_GetPos(m->billboard)->x, pos.x + jump.x);
  EXPECT_EQ(Billboard_GetPos(m->billboard)->z, pos.z + jump.z + 12 * 4096);
  MapObject_Delete(person);
  ASSERT_EQ(Passes(1), "");
  EXPECT_FALSE(OverworldAnimManager_IsActive(marker)) << "its object gone";
  OverworldAnimManager *arrow = ov5_021F6218(fs->playerAvatar);
  ASSERT_NE(arrow, nullptr);
  ASSERT_EQ(Passes(1), "");
  auto *a = (WarpArrow *)OverworldAnimManager_GetFuncsContext(arrow);
  EXPECT_EQ(a->direction, -1);
  EXPECT_EQ(a->hidden, 1u);
  EXPECT_EQ(a->blinkFrame, 0u);
  FieldEffectManager_FinishAnimManager(arrow);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// An animated model follows its object until a break request freezes it
// there and plays its animation to the end; without one it ends the tick
// after its object goes. A cover sits on its tile's centre; a reveal
// burst runs to its seventh frame and ends.
TEST_F(GameStartOnMapA, AnimatedModelsCoversAndRevealBurstsOfAMapObject) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  auto add = [&](s32 dx) {
    return MapObjectMan_AddMapObject(fs->mapObjMan, MapObject_GetX(player) + dx, MapObject_GetZ(player), 1, 3, 0,
                                     fkit::kMapA);
  };
  MapObject *rock = add(-2);
  ASSERT_NE(rock, nullptr);
  OverworldAnimManager *model = ov5_021F2438(rock);
  ASSERT_NE(model, nullptr);
  ASSERT_EQ(Passes(1), "");
  VEC_Vec at, pos;
  OverworldAnimManager_GetPosition(model, &at);
  MapObject_GetPosPtr(rock, &pos);
  EXPECT_EQ(at.x, pos.x);
  ov5_021F247C(model);
  MapObject_Delete(rock);
  u32 frames = 0;
  for (; frames < 40 && OverworldAnimManager_IsActive(model); frames++) {
    VEC_Vec now;
    OverworldAnimManager_GetPosition(model, &now);
    EXPECT_EQ(now.x, at.x) << "frozen where it was";
    ASSERT_EQ(Passes(1), "");
  }
  EXPECT_FALSE(OverworldAnimManager_IsActive(model));
  EXPECT_GE(frames, 2u) << "its animation played first";
  MapObject *other = add(-3);
  OverworldAnimManager *unbroken = ov5_021F2438(other);
  ASSERT_NE(unbroken, nullptr);
  MapObject_Delete(other);
  ASSERT_EQ(Passes(1), "");
  EXPECT_FALSE(OverworldAnimManager_IsActive(unbroken)) << "its object gone, no animation";
  MapObject *hidden = add(-4);
  OverworldAnimManager *cover = ov5_021F3D90(hidden, 2);
  ASSERT_NE(cover, nullptr);
  OverworldAnimManager_GetPosition(cover, &at);
  EXPECT_EQ(at.x, (MapObject_GetX(hidden) << 16) + 0x8000);
  EXPECT_EQ(at.z, (MapObject_GetZ(hidden) << 16) + 0x8000);
  auto *c = (TrainerCover *)OverworldAnimManager_GetFuncsContext(cover);
  auto *context = (TrainerCoverContext *)FieldEffectManager_GetRendererContext(
      (FieldEffectManager *)fs->fieldEffMan, TRAINER_COVER_RENDERER_KIND);
  EXPECT_EQ(c->args.renderObj, &context->renderObjs[2]);
  EXPECT_EQ(ov5_021F3D90(hidden, 4), nullptr) << "no fifth cover";
  FieldEffectManager_FinishAnimManager(cover);
  OverworldAnimManager *burst = ov5_021F3F10(hidden);
  ASSERT_NE(burst, nullptr);
  ASSERT_NE(((TrainerReveal *)OverworldAnimManager_GetFuncsContext(burst))->billboard, nullptr);
  for (frames = 0; frames < 40 && OverworldAnimManager_IsActive(burst); frames++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(frames, 7u) << "ends on its seventh frame";
  MapObject_Delete(hidden);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// A reflection as the step check starts it: behind and below its object,
// its billboard made once the object's own exists; on water it widens to
// 1.125 and narrows again by 1/64 a frame, on a floor it stays; hidden
// with its object but still following; ended once the object leaves the
// reflecting ground.
TEST_F(GameStartOnMapA, AReflectionFollowsWobblesAndEndsOffTheReflectingGround) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  MapObject *person = MapObjectMan_AddMapObject(fs->mapObjMan, MapObject_GetX(player) - 2, MapObject_GetZ(player), 1,
                                                3, 0, fkit::kMapA);
  ASSERT_NE(person, nullptr);
  MapObject_SetReflectionShown(person, TRUE);
  OverworldAnimManager *water = ov5_021F1800(person, 1);
  MapObject_SetReflectionShown(player, TRUE);
  OverworldAnimManager *floor = ov5_021F1800(player, REFLECTION_FLOOR);
  ASSERT_TRUE(water && floor);
  auto *w = (ObjectReflection *)OverworldAnimManager_GetFuncsContext(water);
  auto *f = (ObjectReflection *)OverworldAnimManager_GetFuncsContext(floor);
  std::vector<s32> widths;
  for (u32 i = 0; i < 10; i++) {
    ASSERT_EQ(Passes(1), "");
    widths.push_back(w->scale.x);
  }
  EXPECT_EQ(widths, (std::vector<s32>{4160, 4224, 4288, 4352, 4416, 4480, 4544, 4608, 4544, 4480}));
  EXPECT_EQ(f->scale.x, 4096) << "a floor does not wobble";
  for (u32 i = 0; i < 20 && !w->billboard; i++) ASSERT_EQ(Passes(1), "");
  ASSERT_NE(w->billboard, nullptr) << "made once the object's billboard is";
  VEC_Vec at, pos, jump;
  OverworldAnimManager_GetPosition(water, &at);
  MapObject_GetPosPtr(person, &pos);
  MapObject_GetSpriteJumpOffset(person, &jump);
  EXPECT_EQ(at.x, pos.x + jump.x);
  EXPECT_EQ(at.z, pos.z - jump.z - 0x7000);
  MapObject_SetHidden(person, TRUE);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(w->billboard->drawFlag, 0) << "hidden with its object";
  EXPECT_TRUE(OverworldAnimManager_IsActive(water));
  MapObject_SetReflectionShown(person, FALSE);
  ASSERT_EQ(Passes(1), "");
  EXPECT_FALSE(OverworldAnimManager_IsActive(water)) << "off the reflecting ground";
  MapObject_SetReflectionShown(player, FALSE);
  ASSERT_EQ(Passes(1), "");
  EXPECT_FALSE(OverworldAnimManager_IsActive(floor));
  MapObject_Delete(person);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// A menu built before a warp lies on the field map's heap: the map's end
// closes it, and a show after the warp finds no menu and goes on.
TEST_F(SignScripts, AMenuBuiltBeforeAWarpClosesWithTheFieldMap) {
  SignScript(fkit::FieldScript()
                 .Cmd("InitLocalTextListMenu", {1, 1, 0, 1, 0x4050})
                 .Cmd("AddListMenuEntry", {0, 255, 7})
                 .Cmd("Warp", {fkit::kMapB, 0, fkit::kKitWarpX, fkit::kKitWarpZ, fkit::kKitWarpDir})
                 .Cmd("ShowListMenu")
                 .Cmd("SetVarFromValue", {0x4051, 1})
                 .Cmd("End"));
  testing::internal::CaptureStderr();
  StartAtTheSign();
  for (u32 f = 0; f < 300 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sFieldSystem->task, nullptr);
  EXPECT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapB);
  EXPECT_NE(lines.find("its menu is closed with the field map"), std::string::npos) << lines;
  EXPECT_NE(lines.find("a menu used before it was created"), std::string::npos) << lines;
  EXPECT_EQ(Var(0x4051), 1);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), fieldFree_) << "heap 11 is back";
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The camera led by an invisible object and back to the player: map
// streaming and the camera follow the object at once; the override object
// leaves them alone; a shift moves the camera and the player's sprite by
// whole units.
TEST_F(SignScripts, TheCameraFollowsItsObjectAndComesBackToThePlayer) {
  const u16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  SignScript(fkit::FieldScript()
                 .Cmd("AddFreeCamera", {(u32)(x0 + 2), (u32)(z0 + 6)})
                 .Cmd("WaitABPress")
                 .Cmd("ApplyMovement", {241, "east"})
                 .Cmd("WaitMovement")
                 .Cmd("WaitABPress")
                 .Cmd("RestoreCamera")
                 .Cmd("AddCameraOverrideObject", {(u32)(x0 + 1), (u32)(z0 + 1)})
                 .Cmd("WaitABPress")
                 .Cmd("RemoveCameraOverrideObject")
                 .Cmd("MoveCamera", {1, 0, 2})
                 .Cmd("WaitABPress")
                 .Cmd("End")
                 .Label("east")
                 .U16(15).U16(2)  // two steps east
                 .U16(254).U16(0));
  StartAtTheSign();
  auto *camera = (Camera *)sFieldSystem->camera;
  auto *land = (LandDataManager *)sFieldSystem->landDataMan;
  MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
  auto member = [] { return *(MapObject **)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_CAMERA_OBJECT); };
  MapObject *free = member();
  ASSERT_NE(free, nullptr);
  EXPECT_EQ(MapObject_GetX(free), x0 + 2);
  EXPECT_EQ(MapObject_GetZ(free), z0 + 6);
  EXPECT_TRUE(MapObject_IsHidden(free));
  EXPECT_TRUE(MapObject_CheckStatus(free, 0x40000));
  EXPECT_EQ(camera->trackTarget, MapObject_GetPos(free));
  EXPECT_EQ(land->trackedPosition, MapObject_GetPos(free));
  // Movements address it as object 241, and the camera goes along.
  const VEC_Vec targetBefore = Camera_GetTarget(camera);
  Keys({0x1});
  ASSERT_EQ(Passes(40), "");  // the two steps and their wait
  EXPECT_EQ(MapObject_GetX(free), x0 + 4);
  EXPECT_EQ(Camera_GetTarget(camera).x - targetBefore.x, 2 * 16 * 4096) << "two tiles east";
  EXPECT_EQ(Camera_GetTarget(camera).z, targetBefore.z);
  Keys({0x1});
  MapObject *override = member();
  ASSERT_NE(override, nullptr);
  EXPECT_EQ(MapObject_GetX(override), x0 + 1);
  EXPECT_EQ(camera->trackTarget, MapObject_GetPos(player)) << "back on the player, and left there";
  EXPECT_EQ(land->trackedPosition, MapObject_GetPos(player));
  const VEC_Vec before = camera->position;
  Keys({0x1});
  EXPECT_EQ(member(), nullptr);
  EXPECT_EQ(camera->position.x - before.x, 4096);
  EXPECT_EQ(camera->position.y - before.y, 0);
  EXPECT_EQ(camera->position.z - before.z, 8192);
  VEC_Vec offset;
  MapObject_GetSpritePosOffset(player, &offset);
  EXPECT_EQ(offset.x, 4096);
  EXPECT_EQ(offset.z, 8192);
  Keys({0x1});
  RunOut();
}

// A fade of both screens holds the script until it has ended.
TEST_F(SignScripts, AFadeHoldsTheScriptUntilItEnds) {
  SignScript(fkit::FieldScript()
                 .Cmd("FadeScreen", {4, 2, 1, 0})
                 .Cmd("WaitFadeScreen")
                 .Cmd("SetVarFromValue", {0x4051, 1})
                 .Cmd("End"));
  StartAtTheSign(1);
  EXPECT_FALSE(IsScreenFadeDone());
  EXPECT_EQ(Var(0x4051), 0);
  for (u32 f = 0; f < 60 && !IsScreenFadeDone(); f++) ASSERT_EQ(Passes(1), "");
  EXPECT_TRUE(IsScreenFadeDone());
  RunOut();
  EXPECT_EQ(Var(0x4051), 1);
}

// Clear skies at once and saved; the saved weather read before and after.
TEST_F(SignScripts, ClearSkiesAreSavedAtOnce) {
  SignScript(fkit::FieldScript()
                 .Cmd("GetOverworldWeather", {0x4050})
                 .Cmd("0C3")
                 .Cmd("GetOverworldWeather", {0x4052})
                 .Cmd("End"));
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 3), 0, {}), nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldOverworldState *state = SaveData_GetFieldOverworldState(sFieldSystem->saveData);
  FieldOverworldState_SetWeather(state, 2);
  fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  Keys({0x1});
  RunOut();
  EXPECT_EQ(Var(0x4050), 2);
  EXPECT_EQ(Var(0x4052), 0);
  EXPECT_EQ(FieldOverworldState_GetWeather(state), 0);
}

// An obstacle scene of no kind, or without a result variable, starts
// nothing: the engine's assertion, one line, and the script goes on.
TEST_F(SignScripts, AnObstacleSceneOfNoKindStartsNothing) {
  SignScript(fkit::FieldScript()
                 .Cmd("StartDestroyObstacleAnimation", {3, 0x4050})
                 .Cmd("StartDestroyObstacleAnimation", {0, 0x3FFF})
                 .Cmd("SetVarFromValue", {0x4051, 1})
                 .Cmd("End"));
  testing::internal::CaptureStderr();
  StartAtTheSign();
  RunOut();
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("obstacle scene 3 has no kind"), std::string::npos) << lines;
  EXPECT_NE(lines.find("obstacle scene 0 without a result variable"), std::string::npos) << lines;
  EXPECT_EQ(Var(0x4051), 1);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// Command 671's shakes over the script, frame by frame: the target's x
// offset from the field camera's; the jolt swings +2, 0, -2, 0 sixteen
// times; the quake's swings die down by an eighth a cycle (4, 3.5, about
// 3.06); the script goes on after each and the field camera is back.
TEST_F(SignScripts, TheShakesSwingTheCameraAndHandItBack) {
  for (const u32 which : {0u, 1u}) {
    SCOPED_TRACE(which);
    TearDown();
    SetUp();
    SignScript(fkit::FieldScript().Cmd("29F", {which}).Cmd("SetVarFromValue", {0x4051, 1}).Cmd("End"));
    StartAtTheSign(0);
    const VEC_Vec fieldTarget = Camera_GetTarget((Camera *)sFieldSystem->camera);
    std::vector<s32> offsets;
    std::vector<s32> peaks;  // each cycle's widest swing
    // The A press's pass called the shake and ran its first frame.
    for (u32 f = 0; f < 1200 && Var(0x4051) == 0; f++, Passes(1)) {
      FieldTask *task = sFieldSystem->task;
      if (!task || task->func == FieldTask_RunScript) continue;
      const CameraShake *shake = *(CameraShake **)task->env;
      if (shake->state == 0 && shake->frame == 0 && shake->cycles == 24) continue;  // the quake before its swings
      if (ov6_0223FF6C(shake)) continue;
      const s32 dx = shake->trackedTarget.x - shake->baseTarget.x;
      offsets.push_back(dx);
      if (dx > 0) peaks.push_back(dx);
    }
    EXPECT_EQ(Var(0x4051), 1) << "the script goes on";
    RunOut();
    EXPECT_EQ(Camera_GetTarget((Camera *)sFieldSystem->camera).x, fieldTarget.x);
    if (which == 0) {
      ASSERT_EQ(offsets.size(), 64u) << "16 cycles of 4 frames";
      EXPECT_EQ(std::vector<s32>(offsets.begin(), offsets.begin() + 4), (std::vector<s32>{8192, 0, -8192, 0}));
    } else {
      ASSERT_GE(peaks.size(), 3u);
      EXPECT_EQ(peaks[0], 16384);
      EXPECT_EQ(peaks[1], 14336);
      EXPECT_EQ(peaks[2], 12544);
    }
  }
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// An instant sign: its type and picture set, drawn at once and its text in
// its window in the same frame, so that a wait for it goes straight on.
TEST_F(SignScripts, AnInstantSignIsDrawnWithItsTextAtOnce) {
  SignScript(fkit::FieldScript()
                 .Cmd("DrawSignpostInstantMessage", {0, 2, 5, 0})
                 .Cmd("WaitForSignpostDone")
                 .Cmd("SetVarFromValue", {0x4051, 1})
                 .Cmd("WaitABPress")
                 .Cmd("End"));
  StartAtTheSign(1);
  auto *sign = (Signpost *)sFieldSystem->signpost;
  ASSERT_NE(sign, nullptr);
  EXPECT_EQ(sign->graphicsMember, 5);
  EXPECT_EQ(Signpost_GetType(sign), 2);
  EXPECT_TRUE(Signpost_IsDone(sign));
  EXPECT_EQ(Var(0x4051), 1);
  const Window *w = Signpost_GetWindow(sign);
  ASSERT_TRUE(Window_IsInUse(w));
  const u8 *pixels = (const u8 *)w->pixels;
  EXPECT_TRUE(std::any_of(pixels, pixels + w->width * w->height * 32, [&](u8 b) { return b != pixels[0]; }))
      << "the text is in the window";
  Keys({0x1});
  RunOut();
}

// A script's sign: drawn, scrolled in, its text printed at the player's
// speed and its answers read, scrolled out. A direction while the text
// prints stops it and turns the player (0), X answers 1; the text left to
// its end answers 2, then A answers 0.
TEST_F(SignScripts, AScriptsSignPrintsAndReadsTheAnswer) {
  const struct {
    const char *what;
    u32 printKey, inputKey;
    u16 printAnswer, inputAnswer;
  } cases[] = {
      {"right while printing, then X", PAD_KEY_RIGHT, PAD_BUTTON_X, 0, 1},
      {"left to print, then A", 0, PAD_BUTTON_A, 2, 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    SignScript(fkit::FieldScript()
                   .Cmd("SetVarFromValue", {0x4052, 7})
                   .Cmd("DrawSignpostTextBox", {2, 0})
                   .Cmd("WaitForSignpostDone")
                   .Cmd("SetSignpostCommand", {3})
                   .Cmd("WaitForSignpostDone")
                   .Cmd("DrawSignpostScrollingMessage", {0, 0x4050})
                   .Cmd("GetSignpostInput", {0x4052})
                   .Cmd("SetSignpostCommand", {2})
                   .Cmd("WaitForSignpostDone")
                   .Cmd("SetVarFromValue", {0x4051, 1})
                   .Cmd("End"));
    StartAtTheSign(6);
    auto *sign = (Signpost *)sFieldSystem->signpost;
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(Bg_GetYOffset(sFieldSystem->bgConfig, 3), 0) << "scrolled in";
    EXPECT_TRUE(Window_IsInUse(Signpost_GetWindow(sign)));
    EXPECT_EQ(Var(0x4050), 0) << "still printing";
    const u8 printer = *(u8 *)FieldSystem_GetScriptMemberPtr(sFieldSystem, SCRIPT_MANAGER_PRINTER_ID);
    EXPECT_FALSE(FieldMessage_FinishedPrinting(printer));
    if (c.printKey) {
      Keys({c.printKey});
      EXPECT_EQ(PlayerAvatar_GetFacingDir(sFieldSystem->playerAvatar), 3);
    } else {
      for (u32 f = 0; f < 300 && !FieldMessage_FinishedPrinting(printer); f++) ASSERT_EQ(Passes(1), "");
      ASSERT_EQ(Passes(2), "");  // the answer, then the input's wait
    }
    EXPECT_EQ(Var(0x4050), c.printAnswer);
    Keys({c.inputKey});
    EXPECT_EQ(Var(0x4052), c.inputAnswer);
    for (u32 f = 0; f < 10 && Var(0x4051) == 0; f++) ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(Var(0x4051), 1);
    EXPECT_TRUE(Signpost_IsDone(sign)) << "scrolled out";
    RunOut();
  }
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// Map A's door driven by a script: loaded under its tag from the tile the
// script names, opened and waited for, closed and waited for, unloaded.
TEST_F(SignScripts, AScriptOpensAndClosesMapAsDoor) {
  const u8 tag = 7;
  SignScript(fkit::FieldScript()
                 .Cmd("LoadDoorAnimation", {fkit::kMapACellX, fkit::kMapACellZ, fkit::kMapADoorX, fkit::kMapADoorZ, tag})
                 .Cmd("PlayDoorOpenAnimation", {tag})
                 .Cmd("WaitForAnimation", {tag})
                 .Cmd("SetVarFromValue", {0x4051, 1})
                 .Cmd("PlayDoorCloseAnimation", {tag})
                 .Cmd("WaitForAnimation", {tag})
                 .Cmd("UnloadAnimation", {tag})
                 .Cmd("SetVarFromValue", {0x4051, 2})
                 .Cmd("End"));
  StartAtTheSign(0);
  auto *oneShots = (MapPropOneShotAnimationManager *)sFieldSystem->mapPropOneShotAnimMan;
  EXPECT_EQ(MapPropOneShotAnimationManager_GetAnimationMapPropModelID(oneShots, tag), (s32)fkit::kDoorModel);
  EXPECT_EQ(Var(0x4051), 0) << "waiting for the door to open";
  for (u32 f = 0; f < 60 && Var(0x4051) == 0; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(Var(0x4051), 1);
  for (u32 f = 0; f < 60 && Var(0x4051) == 1; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(Var(0x4051), 2);
  EXPECT_EQ(MapPropOneShotAnimationManager_GetAnimationMapPropModelID(oneShots, tag), 0) << "unloaded";
  RunOut();
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// Items whose use runs a script or opens a screen, from the registered
// button and from the start menu's bag: archive 10 gets the script of the
// kit's script item (8950), which copies its special variables 0x8000-0x8003
// into 0x4070-0x4073.
class FieldItems : public SignScripts {
 protected:
  void SetUp() override {
    SignScripts::SetUp();
    // The town map's files, for the fly.
    for (u32 n : {9u, 15u, 17u, 33u, 34u, 41u, 51u, 82u, 109u, 117u, 121u, 145u, 167u, 168u})
      UseKitFile(("a/" + std::to_string(n / 100) + "/" + std::to_string(n / 10 % 10) + "/" + std::to_string(n % 10)).c_str());
    UseKitFile(fkit::kTownMapBlockPath);
    UseKitFile(fkit::kTownMapDescriptionsPath);
    for (const char *list : fkit::kTownMapResourceLists)
      if (*list) UseKitFile(list);
  }
  static constexpr u16 kItemVars = 0x4070;
  // The applications a chain of the start menu met, as each started: which
  // (p party menu, s summary, b bag, o other), its mode and slot.
  struct App {
    char which;
    u32 mode, slot;
    bool operator==(const App &) const = default;
  };
  // The start menu back without its records, left by B: no task, heap 11
  // holding what it held.
  static void LeaveTheMenu(const StartMenu *menu, u32 field) {
    EXPECT_EQ(menu->taskData, nullptr);
    EXPECT_EQ(menu->extraData, nullptr);
    Tap(0x2);
    for (u32 f = 0; f < 60 && sFieldSystem->task; f++) ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(sFieldSystem->task, nullptr);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), field);
  }
  // X, down to the bag and A, `player` at the party menus that follow: the
  // start menu, or null.
  static StartMenu *OpenTheBag(ftest::PartyMenuPlayer *player) {
    StartMenu *menu = OpenTheMenu();
    if (!menu) return nullptr;
    Tap(0x80);
    EXPECT_EQ(menu->options[menu->cursorRow], START_MENU_BAG);
    sPartyMenu = player;
    Press(0x1);
    EXPECT_EQ(Passes(1), "");
    Press(0);
    return menu;
  }
  // The bag's key this frame in a chain of `met` screens: the first item
  // used, B when the bag comes back after more than `backAfter`.
  static u32 BagKey(const ApplicationManager *child, bool *used, size_t met, size_t backAfter) {
    if (!child || child->appTemplate.init != BagApplication_Init || child->state != 2 || !child->data) return 0;
    const u32 state = (u32)child->subState;
    if (!*used && state == BAG_STATE_ACTION_MENU) return *used = true, (u32)PAD_BUTTON_A;
    if (!*used && state == BAG_STATE_LIST) return PAD_BUTTON_A;
    return *used && met > backAfter && state == BAG_STATE_LIST ? (u32)PAD_BUTTON_B : 0u;
  }
  struct Chain {
    std::vector<App> met;
    // A new screen may take the freed one's place and its record the freed
    // record's: its steps tell it then.
    const void *last = nullptr, *lastArgs = nullptr;
    int (*lastInit)(ApplicationManager *, int *) = nullptr;
    void See(const ApplicationManager *child) {
      if (!child || (child == last && child->args == lastArgs && child->appTemplate.init == lastInit)) return;
      last = child, lastArgs = child->args, lastInit = child->appTemplate.init;
      App app{'o', 0, 0};
      // The screens still stood in for share their first steps: their last
      // tells them apart.
      if (child->appTemplate.init == PartyMenu_Init) {
        const auto *a = (const PartyMenuArgs *)child->args;
        app = {'p', a->mode, a->slot};
      } else if (child->appTemplate.exit == gVoskelSummaryScreenApp.exit) {
        const auto *s = (const VoskelSummary *)child->args;
        app = {'s', s->mode, s->zuzIndex};
      } else if (child->appTemplate.init == BagApplication_Init) {
        app = {'b', 0, (u32)BagContext_GetSelectedVrenSlot((const BagContext *)child->args)};
      }
      met.push_back(app);
    }
    // Each application met against the wanted chain.
    void Expect(const std::vector<App> &want) const {
      std::string seen;
      for (const App &a : met) seen += std::string(1, a.which) + std::to_string(a.mode) + "/" + std::to_string(a.slot) + " ";
      EXPECT_EQ(met.size(), want.size()) << seen;
      for (size_t i = 0; i < met.size() && i < want.size(); i++) EXPECT_TRUE(met[i] == want[i]) << i << ": " << seen;
    }
  };
  // The script at `index` of archive 10's member `file` copies the four
  // special variables.
  void ItemScript(u32 file = 498, u32 index = 0) {
    fkit::FieldScript script;
    for (u16 i = 0; i < 4; i++) script.Cmd("SetVarFromVar", {kItemVars + i, 0x8000 + i});
    script.Cmd("End");
    std::vector<fkit::FieldScript> entries(20);
    for (fkit::FieldScript &e : entries) e.Cmd("End");
    std::vector<romfix::Bytes> members(fkit::kScriptMembers, romfix::Bytes{0});
    members[fkit::kMapAInitScripts] = fkit::KitMapAInitScripts();
    members[fkit::kMapA] = romfix::ScriptFile(entries);
    std::vector<fkit::FieldScript> scripts(index + 1);
    for (fkit::FieldScript &e : scripts) e.Cmd("End");
    scripts[index] = script;
    members[file] = romfix::ScriptFile(scripts);
    ASSERT_TRUE(romfix::WriteFile("a/0/1/0", romfix::Varc(members)));
  }
  // Passes until no field task is left (at most `frames`); whether the
  // field map runs again.
  static bool TasksEnd(u32 frames = 120) {
    for (u32 f = 0; f < frames && sFieldSystem->task; f++)
      if (Passes(1) != "") return false;
    return !sFieldSystem->task && sFieldSystem->runningFieldMap;
  }
  static void PressY() {
    Press(0x800);
    EXPECT_EQ(Passes(1), "");
    Press(0);
  }
};

// Y with the script item registered: its field task runs the item's script
// with the item in 0x8000 and its three words 0 after, and frees its
// context. With the friend roster registered, the button's screen task
// fades out, opens the roster, waits for it and brings the field back with
// the objects moving; heap 11 and heap 32 are whole again.
TEST_F(FieldItems, TheRegisteredButtonRunsTheItemsScriptAndOpensTheRosterOverTheField) {
  ItemScript();
  PlayerAvatar *avatar = ContinueWithTheBag({2400});
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  ASSERT_TRUE(MapHeader_IsOnMainMatrix(fkit::kMapA)) << "the script item needs the main matrix";
  Bag *bag = SaveData_GetBag(fs->saveData);
  for (u32 item : {fkit::kItemZoDevuve, fkit::kItemKiblet}) ASSERT_TRUE(Bag_TryAddItem(bag, (u16)item, 1, HEAP_FIELD));
  for (u16 i = 0; i < 4; i++) *FieldSystem_GetVarPointer(fs, (u16)(kItemVars + i)) = 0xEEEE;
  const u32 field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD), tasks = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS);
  Bag_RegisterItem(bag, fkit::kItemZoDevuve);
  PressY();
  ASSERT_NE(fs->task, nullptr);
  ASSERT_TRUE(TasksEnd());
  EXPECT_EQ(Var(kItemVars), fkit::kItemZoDevuve);
  for (u16 i = 1; i < 4; i++) EXPECT_EQ(Var(kItemVars + i), 0) << i;
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), field);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS), tasks);

  Bag_RegisterItem(bag, fkit::kItemKiblet);
  const u32 apps = gFieldLeastAppsRun;
  PressY();
  bool roster = false, mapStopped = false, pausedDuring = false;
  for (u32 f = 0; f < 200 && fs->task; f++) {
    const ApplicationManager *child = fs->processManager->child;
    roster = roster || (child && child->appTemplate.init == KibletApp_Init && child->args == fs->saveData);
    mapStopped = mapStopped || !fs->processManager->parent;
    if (fs->runningFieldMap) pausedDuring = pausedDuring || MapObject_IsMovementPaused(PlayerAvatar_GetConstMapObject(avatar));
    ASSERT_EQ(Passes(1), "");
  }
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_TRUE(roster) << "the roster ran on the save data";
  EXPECT_TRUE(mapStopped) << "the field map gave way to it";
  EXPECT_TRUE(pausedDuring);
  EXPECT_EQ(gFieldLeastAppsRun, apps + 1);
  EXPECT_TRUE(fs->runningFieldMap);
  EXPECT_FALSE(MapObject_IsMovementPaused(PlayerAvatar_GetConstMapObject(avatar)));
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), field);
}

// The treat case from its registered button, through the game's loop: the
// top treat given to the lead picked in the party menu and confirmed in the
// summary; after the giving scene the summary eats it, the condition chart
// morphing to the raised stats. The case closes on the field without the
// treat; saved and reloaded, save.bin holds the lead's new condition and
// the emptied case.
TEST_F(FieldItems, TheRegisteredTreatCaseFeedsTheLeadAndTheNewConditionIsSaved) {
  UsePartyMenuFiles();
  // The case's and the giving scene's archives besides.
  for (u32 a : {4u, 13u, 16u, 62u, 68u, 83u, 87u})
    UseKitFile(("a/0/" + std::to_string(a / 10) + "/" + std::to_string(a % 10)).c_str());
  ASSERT_NE(ContinueWithTheBag({2400}), nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  JoinParty(1);  // nature 8: likes flavour 1 (x1.1), dislikes flavour 3 (x0.9)
  Voskel *lead = Party_GetVoskelBySlotIndex(SaveData_GetParty(fs->saveData), 0);
  const u8 stats[5] = {10, 20, 30, 40, 50};
  for (u32 i = 0; i < 5; i++) Voskel_SetValue(lead, VOSKEL_VALUE_CONDITION1 + i, &stats[i]);
  SkaskandCase *treats = SaveData_GetSkaskandCase(fs->saveData);
  for (u32 i = 0; i < SKASKAND_CASE_SLOTS; i++) SkaskandCase_ClearSlot(treats, i);
  const Skaskand treat{3, {0, 20, 10, 10, 0}, 30, 0};
  ASSERT_EQ(SkaskandCase_AddSkaskand(treats, &treat), 0);
  Bag *bag = SaveData_GetBag(fs->saveData);
  ASSERT_TRUE(Bag_TryAddItem(bag, (u16)fkit::kItemTreatCase, 1, HEAP_FIELD));
  Bag_RegisterItem(bag, fkit::kItemTreatCase);
  const u32 field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  PressY();
  ASSERT_NE(fs->task, nullptr);
  bool given = false, scene = false;
  std::vector<u32> modes;
  s16 chartX[2] = {};
  u8 chartStep = 0;
  for (u32 f = 0; f < 3000 && fs->task; f++) {
    const ApplicationManager *child = fs->processManager->child;
    u32 keys = 0;
    if (child && child->appTemplate.init == SkaskandCaseApp_Init && child->data) {
      const ApplicationManager *sub = ((const SkaskandCaseApp *)child->data)->sub;
      const bool running = sub && sub->state == 2 && sub->data;
      if (running && sub->appTemplate.init == SkaskandManager_Init) {
        const auto *box = (const SkaskandManager *)sub->data;
        if (box->mainStep == 3 && box->subState != 3) keys = given ? PAD_BUTTON_B : PAD_BUTTON_A;
        if (box->mainStep == 3 && box->subState == 2) given = true;
      } else if (running && sub->appTemplate.init == PartyMenu_Init) {
        if (sub->subState == PARTY_MENU_STATE_MAIN_INPUT) keys = PAD_BUTTON_A;
      } else if (running && sub->appTemplate.init == VoskelSummaryScreen_Init) {
        const auto *summary = (const VoskelSummaryScreen *)sub->data;
        if (modes.empty() || modes.back() != summary->args->mode) modes.push_back(summary->args->mode);
        const u32 state = (u32)sub->subState;
        if (state == SUMMARY_STATE_MAIN_INPUT || state == SUMMARY_STATE_FEEDING ||
            state == SUMMARY_STATE_FEEDING_MESSAGES || state == SUMMARY_STATE_WAIT_KEY)
          keys = PAD_BUTTON_A;
        if (state == SUMMARY_STATE_WAIT_KEY && summary->args->mode == SUMMARY_MODE_SHOW_FEEDING)
          chartX[0] = summary->chartVertices[0].x, chartX[1] = summary->chartVertices[1].x, chartStep = summary->chartStep;
      } else if (running && sub->appTemplate.init == SkaskandCutscene_Init) {
        scene = true;
      }
    }
    Press(keys);
    ASSERT_EQ(Passes(1), "");
    Press(0);
    ASSERT_EQ(Passes(1), "");
  }
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_TRUE(scene);
  EXPECT_EQ(modes, (std::vector<u32>{SUMMARY_MODE_CHOOSE_FEEDING, SUMMARY_MODE_SHOW_FEEDING}));
  const u32 raised[5] = {10, 20 + 22, 30 + 10, 40 + 9, 50};
  EXPECT_EQ(chartStep, 4);
  for (u32 v = 0; v < 2; v++) {
    const auto b = fkit::KitConditionBounds(v);
    EXPECT_EQ(chartX[v], (s16)(b[3] + raised[v] * b[6])) << "the chart on the new stat " << v;
  }
  EXPECT_TRUE(fs->runningFieldMap);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), field);

  ASSERT_EQ(SaveData_Save(fs->saveData), SAVE_DONE);
  KovatSaveReload();
  SaveData *saved = SaveData_Ptr();
  Voskel *back = Party_GetVoskelBySlotIndex(SaveData_GetParty(saved), 0);
  for (u32 i = 0; i < 5; i++) EXPECT_EQ(Voskel_GetValue(back, VOSKEL_VALUE_CONDITION1 + i, nullptr), raised[i]) << i;
  EXPECT_EQ(Voskel_GetValue(back, VOSKEL_VALUE_CONDITION6, nullptr), 30u);
  EXPECT_EQ(SkaskandCase_CountFilledSlots(SaveData_GetSkaskandCase(saved)), 0u);
}

// From the start menu's bag: the friend roster opens over the field and
// its end brings the bag back; the script item closes the bag, the field
// map comes back and the menu hands over to the item's script.
TEST_F(FieldItems, FromTheBagTheRosterReturnsToTheBagAndTheScriptItemRunsOnTheField) {
  ItemScript();
  PlayerAvatar *avatar = ContinueWithTheBag({2400});
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  Bag *bag = SaveData_GetBag(fs->saveData);
  for (u32 item : {fkit::kItemKiblet, fkit::kItemZoDevuve}) ASSERT_TRUE(Bag_TryAddItem(bag, (u16)item, 1, HEAP_FIELD));
  const u32 field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  StartMenu *menu = OpenTheMenu();
  ASSERT_NE(menu, nullptr);
  Tap(0x80);
  ASSERT_EQ(menu->options[menu->cursorRow], START_MENU_BAG);
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  // The items' pocket lists the roster first: A on it, A on "use".
  const u32 apps = gFieldLeastAppsRun;
  const auto useFirst = [](BagApplication *, u32 state) -> u32 {
    return state == BAG_STATE_LIST || state == BAG_STATE_ACTION_MENU ? (u32)PAD_BUTTON_A : 0u;
  };
  ASSERT_TRUE(DriveTheBag(useFirst));
  bool bagAgain = false;
  for (u32 f = 0; f < 60 && !bagAgain; f++) {
    const ApplicationManager *child = fs->processManager->child;
    bagAgain = child && child->appTemplate.init == BagApplication_Init;
    if (!bagAgain) {
      ASSERT_EQ(Passes(1), "");
    }
  }
  ASSERT_TRUE(bagAgain) << "the roster's end reopens the bag";
  EXPECT_EQ(gFieldLeastAppsRun, apps + 1);
  EXPECT_FALSE(fs->runningFieldMap);
  // Down to the script item, A, "use".
  bool down = false;
  ASSERT_TRUE(DriveTheBag([&down](BagApplication *, u32 state) -> u32 {
    if (state == BAG_STATE_LIST && !down) return down = true, (u32)PAD_KEY_DOWN;
    return state == BAG_STATE_LIST || state == BAG_STATE_ACTION_MENU ? (u32)PAD_BUTTON_A : 0u;
  }));
  ASSERT_TRUE(TasksEnd(200));
  EXPECT_EQ(Var(kItemVars), fkit::kItemZoDevuve);
  EXPECT_EQ(Var(kItemVars + 1), 0);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), field);
  EXPECT_EQ(Bag_GetItemQuantity(bag, (u16)fkit::kItemZoDevuve, HEAP_FIELD), 1) << "a key item stays";
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// A field move chosen in the party menu from the start menu: the fog
// move's script runs once the field is back, with the creature's slot as
// its first parameter, and its task data goes back to heap 32; the
// teleport hands the field to its warp with the creature and heap 11 is
// whole again.
TEST_F(FieldItems, AFieldMoveFromThePartyMenuRunsItsScriptWithTheSlotOrItsOwnTask) {
  ItemScript(409, 14);  // the fog move's script, 10014
  UsePartyMenuFiles();
  PlayerAvatar *avatar = ContinueWithTheBag({2400});
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  // The lead knows the teleport, the third the fog move (its badge won,
  // the saved weather fog).
  TrainerInfo_SetBadge((TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData), 4);
  JoinParty(1, {fkit::kPartyFieldMoves[9], 33});
  JoinParty(2, {33});
  JoinParty(3, {33, fkit::kPartyFieldMoves[4]});
  const u32 field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD), tasks = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS);
  const struct {
    const char *what;
    u32 move, slot;
    u16 slotSeen;
  } cases[] = {{"the fog move", 4, 2, 2}, {"the teleport", 9, 0, 0xEEEE}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    for (u16 i = 0; i < 4; i++) *FieldSystem_GetVarPointer(fs, (u16)(kItemVars + i)) = 0xEEEE;
    StartMenu *menu = OpenTheMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->options[menu->cursorRow], START_MENU_PARTY);
    ftest::PartyMenuPlayer player;
    player.Pick((u8)c.slot).Entry((u8)(PARTY_ACTION_FIELD_MOVE_FIRST + c.move));
    sPartyMenu = &player;
    Press(0x1);
    ASSERT_EQ(Passes(1), "");
    Press(0);
    ASSERT_TRUE(TasksEnd(600));
    EXPECT_EQ(Var(kItemVars), c.slotSeen);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), field);
    EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_TASKS), tasks);
    EXPECT_EQ(Var(kItemVars + 1), c.slotSeen == 0xEEEE ? 0xEEEE : 0);
    EXPECT_TRUE(player.Done());
    sPartyMenu = nullptr;
  }
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The fly from the party menu opens the town map in fly mode over the
// stopped field; B leaves it without a place, and the party menu opens
// again on the same creature.
TEST_F(FieldItems, TheFlyWithoutAPlaceReturnsToThePartyMenuOnTheSameCreature) {
  UsePartyMenuFiles();
  PlayerAvatar *avatar = ContinueWithTheBag({2400});
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  for (u32 i = 0; i < 3; i++) JoinParty(1 + i, {33});
  JoinParty(1, {33, fkit::kPartyFieldMoves[1]});  // the fourth knows the fly
  TrainerInfo_SetBadge((TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData), 2);  // and its badge is won
  const u32 field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  StartMenu *menu = OpenTheMenu();
  ASSERT_NE(menu, nullptr);
  ftest::PartyMenuPlayer player;
  player.Pick(3).Entry(PARTY_ACTION_FLY).Back();
  sPartyMenu = &player;
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  bool flyMap = false, leftByB = false;
  s32 partyAgainOn = -1;
  for (u32 f = 0; f < 600 && partyAgainOn < 0; f++) {
    const ApplicationManager *child = fs->processManager->child;
    u32 keys = 0;
    if (child && child->appTemplate.init == TownMap_Init && child->state == 2 && child->data) {
      const auto *app = (const TownMapAppData *)child->data;
      flyMap = flyMap || app->context->mode == TOWN_MAP_MODE_FLY;
      if (app->state == 4 && !leftByB) keys = PAD_BUTTON_B, leftByB = true;
    }
    if (child && child->appTemplate.init == gVoskelPartyAppTemplate.init && flyMap)
      partyAgainOn = ((const PartyMenuArgs *)child->args)->slot;
    Press(keys);
    ASSERT_EQ(Passes(1), "");
    Press(0);
  }
  EXPECT_TRUE(flyMap);
  EXPECT_TRUE(leftByB);
  EXPECT_EQ(partyAgainOn, 3);
  for (u32 f = 0; f < 60 && !(menu->state == START_MENU_STATE_SELECT && fs->runningFieldMap); f++)
    ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(menu->state, START_MENU_STATE_SELECT) << "the plain party menu's end reopens the menu";
  EXPECT_EQ(menu->taskData, nullptr);
  EXPECT_EQ(menu->extraData, nullptr);
  Tap(0x2);
  for (u32 f = 0; f < 60 && fs->task; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), field);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The fly to a place the player has reached: the town map in fly mode
// hovers map A's destination on the player's block, A chooses it, the
// menu hands the field to the fly, and the player lands on map A's fly
// point with the menu and its records gone.
TEST_F(FieldItems, TheFlyToAReachedPlaceLandsThePlayerOnItsFlyPoint) {
  constexpr uint16_t kMapAReached = 2480 + 41;  // first arrival at fly destination 0
  UsePartyMenuFiles();
  ASSERT_NE(ContinueWithTheBag({2400, kMapAReached}), nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  JoinParty(1, {fkit::kPartyFieldMoves[1]});
  TrainerInfo_SetBadge((TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData), 2);  // the fly's badge
  const u32 field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  ASSERT_NE(OpenTheMenu(), nullptr);
  ftest::PartyMenuPlayer player;
  player.Pick(0).Entry(PARTY_ACTION_FLY);
  sPartyMenu = &player;
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  bool chosen = false, stopped = false;
  for (u32 f = 0; f < 900 && fs->task; f++) {
    const ApplicationManager *child = fs->processManager->child;
    u32 keys = 0;
    if (child && child->appTemplate.init == TownMap_Init && child->state == 2 && child->data) {
      const auto *app = (const TownMapAppData *)child->data;
      if (app->state == 4 && !chosen && app->context->mode == TOWN_MAP_MODE_FLY) keys = PAD_BUTTON_A, chosen = true;
    }
    stopped = stopped || !fs->runningFieldMap;
    Press(keys);
    ASSERT_EQ(Passes(1), "");
    Press(0);
  }
  ASSERT_TRUE(chosen);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(fs->task, nullptr);
  EXPECT_TRUE(fs->runningFieldMap);
  const fkit::KitSpawn point = fkit::KitSpawnLocation(14);
  EXPECT_EQ(fs->location->mapId, (s32)point.flyMap);
  ASSERT_NE(fs->playerAvatar, nullptr);
  EXPECT_EQ(PlayerAvatar_GetXPos(fs->playerAvatar), point.flyX);
  EXPECT_EQ(PlayerAvatar_GetZPos(fs->playerAvatar), point.flyZ);
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD), field);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The sign's script pushes the application tasks and goes on after them:
// the player's name from the naming screen (a name applied: 0), the tablet
// left unnamed (1), no nickname for an empty slot; the slot machine's visit
// between the map's end and its return keeps the coins the machine left;
// the in-game trade's record is made, read, traded with the lead and
// freed, and a trade without a record or for an empty slot does nothing.
TEST_F(SignScripts, TheNamingSlotMachineAndTradeCommandsPushTheirTasksAndTheScriptGoesOn) {
  constexpr u16 kResult = 0x4052, kAfter = 0x4051, kSpecies = 0x4053;
  const auto named = [](const char *command, std::vector<romfix::ScriptArg> operands) {
    return fkit::FieldScript()
        .Cmd("SetVarFromValue", {kResult, 0xEEEE})
        .Cmd(command, operands)
        .Cmd("SetVarFromValue", {kAfter, 1})
        .Cmd("End");
  };
  const struct {
    const char *what;
    fkit::FieldScript script;
    u16 result;
    bool mapStops;  // an application ran over the stopped field map
  } cases[] = {
      {"the player's name", named("Unused_0BA", {kResult}), 0, true},
      {"the tablet's name", named("OpenVabaeloTabletNamingScreen", {kResult}), 1, true},
      {"a nickname for slot 3 of a party of 1", named("OpenVoskelNamingScreen", {3, kResult}), 0xEEEE, false},
      {"a slot machine visit", fkit::FieldScript()
                                    .Cmd("SetVarFromValue", {kResult, 0xEEEE})
                                    .Cmd("WaitForTransition")
                                    .Cmd("267", {2})
                                    .Cmd("ReturnToField")
                                    .Cmd("SetVarFromValue", {kAfter, 1})
                                    .Cmd("End"),
       0xEEEE, true},
      {"a trade", fkit::FieldScript()
                       .Cmd("SetVarFromValue", {kResult, 0xEEEE})
                       .Cmd("StartNPCTrade", {0})
                       .Cmd("InitNPCTrade", {1})
                       .Cmd("GetNPCTradeSpecies", {kSpecies})
                       .Cmd("GetNPCTradeRequestedSpecies", {kResult})
                       .Cmd("StartNPCTrade", {4})
                       .Cmd("StartNPCTrade", {0})
                       .Cmd("FinishNPCTrade")
                       .Cmd("FinishNPCTrade")
                       .Cmd("SetVarFromValue", {kAfter, 1})
                       .Cmd("End"),
       0, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    SignScript(c.script);
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 3), 0, {}), nullptr);
    ASSERT_EQ(Passes(2), "");
    SaveData *save = sFieldSystem->saveData;
    Voskel *lead = Voskel_New(HEAP_FIELD);
    Voskel_InitWith(lead, 1, 5, 10, TRUE, 0x00A0B0C0, OTID_SET, 0x12345678);
    Party_Init(SaveData_GetParty(save));
    ASSERT_TRUE(Party_AddVoskel(SaveData_GetParty(save), lead));
    Heap_Free(lead);
    Coins_SetValue(SaveData_GetCoins(save), 120);
    fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    Keys({0x1});
    bool stopped = false;
    for (u32 f = 0; f < 300 && sFieldSystem->task; f++) {
      ASSERT_EQ(Passes(1), "");
      stopped = stopped || !sFieldSystem->runningFieldMap;
    }
    EXPECT_EQ(stopped, c.mapStops);
    RunOut();
    EXPECT_EQ(Var(kAfter), 1) << "the script went on to its end";
    EXPECT_EQ(Var(kResult), c.result);
    EXPECT_EQ(Coins_GetValue(SaveData_GetCoins(save)), 120u);
    EXPECT_TRUE(sFieldSystem->runningFieldMap);
  }
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The party menu's other results, through the game's own menu: the summary
// and back to the party menu on its creature; a held mail read and back to
// the party menu. Each chain ends with the menu over the field and heap 11
// whole.
TEST_F(FieldItems, ThePartyMenusResultsChainThroughTheSummaryAndMail) {
  UsePartyMenuFiles();
  PlayerAvatar *avatar = ContinueWithTheBag({2400});
  ASSERT_NE(avatar, nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  for (u32 i = 0; i < 4; i++) JoinParty(1 + i % 3, {33});
  constexpr u32 kMail = 137;
  JoinParty(1, {33}, kMail);  // the fifth holds mail
  const u32 field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  const struct {
    const char *what;
    u8 slot, entry, subEntry;  // the context menu's entry, then the submenu's
    std::vector<App> chain;
  } cases[] = {
      {"the summary", 2, PARTY_ACTION_SUMMARY, 0, {{'p', 0, 0}, {'s', 0, 2}, {'p', 0, 2}}},
      {"the held mail", 4, PARTY_ACTION_MAIL, PARTY_ACTION_MAIL_READ, {{'p', 0, 0}, {'o', 0, 0}, {'p', 0, 4}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    StartMenu *menu = OpenTheMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->options[menu->cursorRow], START_MENU_PARTY);
    ftest::PartyMenuPlayer player;
    player.Pick(c.slot).Entry(c.entry);
    if (c.subEntry) player.Entry(c.subEntry);
    player.Back();  // the menu opened again is left
    sPartyMenu = &player;
    Press(0x1);
    ASSERT_EQ(Passes(1), "");
    Press(0);
    Chain chain;
    bool evolving = false;
    for (u32 f = 0; f < 400 && !(menu->state == START_MENU_STATE_SELECT && fs->runningFieldMap); f++) {
      evolving = evolving || menu->state == START_MENU_STATE_EVOLUTION;
      const ApplicationManager *child = fs->processManager->child;
      u32 keys = 0;
      chain.See(child);
      if (child && child->appTemplate.init == BagApplication_Init && child->state == 2 && child->data &&
          child->subState == BAG_STATE_LIST)
        keys = PAD_BUTTON_B;
      if (ftest::WaitingMailViewer(fs)) keys = PAD_BUTTON_B;  // the held mail read and closed
      Press(keys);
      ASSERT_EQ(Passes(1), "");
      evolving = evolving || menu->state == START_MENU_STATE_EVOLUTION;
      Press(0);
      ASSERT_EQ(Passes(1), "");
    }
    EXPECT_EQ(menu->state, START_MENU_STATE_SELECT);
    chain.Expect(c.chain);
    EXPECT_FALSE(evolving);
    EXPECT_TRUE(player.Done());
    sPartyMenu = nullptr;
    LeaveTheMenu(menu, field);
  }
}

// Mail given through the game's own menu, from the party menu (the second
// member's Item, Give, the mail chosen in the bag) and from the bag (the
// mail's Give, the second member chosen): the mail application writes it
// (a sentence on row 0, then finished) and the party menu comes back to
// attach it. The member holds the mail item with the sentence, the bag one
// mail less; so after a save and a reload. Quitting the mail instead
// brings the party menu back on the member, who holds nothing, and the bag
// keeps both. Heap 11 is whole again.
TEST_F(FieldItems, MailGivenFromThePartyMenuOrTheBagIsWrittenHeldAndSaved) {
  constexpr u16 kMail = fkit::kSavedGameBoxMail;
  const struct {
    const char *what;
    bool fromBag, quit;
    std::vector<App> chain;
  } cases[] = {
      {"from the party menu",
       false,
       false,
       {{'p', 0, 0}, {'b', 0, 0}, {'o', 0, 0}, {'p', PARTY_MENU_MODE_ATTACH_MAIL_FROM_MENU, 1}}},
      {"from the bag",
       true,
       false,
       {{'b', 0, 0},
        {'p', PARTY_MENU_MODE_GIVE_FROM_BAG, 0},
        {'o', 0, 0},
        {'p', PARTY_MENU_MODE_ATTACH_MAIL_FROM_BAG, 1},
        {'b', 0, 1}}},
      {"quit from the party menu", false, true, {{'p', 0, 0}, {'b', 0, 0}, {'o', 0, 0}, {'p', 0, 1}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    UsePartyMenuFiles();
    for (u32 a : {76u, 191u})
      UseKitFile(
          ("a/" + std::to_string(a / 100) + "/" + std::to_string(a / 10 % 10) + "/" + std::to_string(a % 10)).c_str());
    ASSERT_NE(ContinueWithTheBag({2400}), nullptr);
    ASSERT_EQ(Passes(2), "");
    FieldSystem *fs = sFieldSystem;
    JoinParty(1, {33});
    JoinParty(2, {33});
    ASSERT_TRUE(Item_IsMail(kMail));
    ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(fs->saveData), kMail, 2, HEAP_FIELD));
    const u32 field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    ftest::PartyMenuPlayer player;
    if (c.fromBag)
      player.Pick(1).Read();  // the bag again after the mail is attached
    else if (c.quit)
      player.Pick(1).Entry(PARTY_ACTION_ITEM).Entry(PARTY_ACTION_ITEM_GIVE).Back();
    else
      player.Pick(1).Entry(PARTY_ACTION_ITEM).Entry(PARTY_ACTION_ITEM_GIVE).Read().Back();
    StartMenu *menu = nullptr;
    if (c.fromBag) {
      menu = OpenTheBag(&player);
      ASSERT_NE(menu, nullptr);
    } else {
      menu = OpenTheMenu();
      ASSERT_NE(menu, nullptr);
      ASSERT_EQ(menu->options[menu->cursorRow], START_MENU_PARTY);
      sPartyMenu = &player;
      Press(0x1);
      ASSERT_EQ(Passes(1), "");
      Press(0);
    }
    // Quitting: B asks, A says yes.
    ftest::MailWriter writer(c.quit ? std::vector<std::pair<char, u32>>{{'v', PAD_BUTTON_B}, {'v', PAD_BUTTON_A}}
                                    : std::vector<std::pair<char, u32>>{{'v', PAD_BUTTON_A},
                                                                        {'e', PAD_KEY_RIGHT},
                                                                        {'e', PAD_KEY_RIGHT},
                                                                        {'e', PAD_KEY_RIGHT},
                                                                        {'e', PAD_BUTTON_START},
                                                                        {'e', PAD_BUTTON_A},
                                                                        {'e', PAD_BUTTON_A},
                                                                        {'v', PAD_BUTTON_START},
                                                                        {'v', PAD_BUTTON_A}});
    Chain chain;
    bool released = true;
    EasyChatSentence written{};
    for (u32 f = 0; f < 3000 && !(menu->state == START_MENU_STATE_SELECT && fs->runningFieldMap); f++) {
      const ApplicationManager *child = fs->processManager->child;
      chain.See(child);
      u32 keys = writer.Play(fs);
      if (const EasyChatApp *e = ftest::RunningMailEditor(fs)) written = e->sentence;
      // The bag: its pockets turned until the cursor's row holds the mail,
      // then A and the mail's Give; B once the mail is given.
      if (child && child->appTemplate.init == BagApplication_Init && child->state == 2 && chain.met.size() > 4 &&
          child->subState == BAG_STATE_LIST && released) {
        keys = PAD_BUTTON_B;
      } else if (child && child->appTemplate.init == BagApplication_Init && child->state == 2 && child->data &&
                 released) {
        const BagApplication *bagApp = (const BagApplication *)child->data;
        const BagContext *bag = bagApp->context;
        const BagPocketView &view = bag->pockets[bag->shownPocket];
        const u32 row = view.cursorPos + view.scrollOffset;  // the list's rows start at 1
        if (child->subState == BAG_STATE_GIVE_LIST || child->subState == BAG_STATE_LIST)
          keys = view.items && row > 0 && view.items[row - 1].item == kMail ? (u32)PAD_BUTTON_A : (u32)PAD_KEY_RIGHT;
        if (child->subState == BAG_STATE_ACTION_MENU && bagApp->menu) {
          const u8 give = (u8)(std::find(bagApp->actionIds, bagApp->actionIds + bagApp->actionCount, BAG_ACTION_GIVE) -
                               bagApp->actionIds);
          ASSERT_LT(give, bagApp->actionCount);
          keys = Menu_GetCursorPos(bagApp->menu) == give ? (u32)PAD_BUTTON_A : (u32)PAD_KEY_DOWN;
        }
      }
      released = keys == 0;
      Press(keys);
      ASSERT_EQ(Passes(1), "");
      Press(0);
    }
    chain.Expect(c.chain);
    ASSERT_EQ(menu->state, START_MENU_STATE_SELECT);
    EXPECT_TRUE(writer.Done());
    EXPECT_TRUE(player.Done());
    sPartyMenu = nullptr;
    SaveData *save = fs->saveData;
    const auto member = [](SaveData *s, u32 slot) {
      return Party_GetVoskelBySlotIndex(SaveData_GetParty(s), (int)slot);
    };
    if (c.quit) {
      EXPECT_EQ(Voskel_GetValue(member(save, 1), VOSKEL_VALUE_HELD_ITEM, nullptr), 0u);
      EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(save), kMail, HEAP_FIELD), 2);
      LeaveTheMenu(menu, field);
      continue;
    }
    EXPECT_EQ(Voskel_GetValue(member(save, 1), VOSKEL_VALUE_HELD_ITEM, nullptr), kMail);
    EXPECT_EQ(Voskel_GetValue(member(save, 0), VOSKEL_VALUE_HELD_ITEM, nullptr), 0u);
    EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(save), kMail, HEAP_FIELD), 1);
    LeaveTheMenu(menu, field);
    EXPECT_EQ(SaveData_Save(save), SAVE_DONE);
    KovatSaveReload();
    Mail mail;
    Voskel_GetValue(member(SaveData_Ptr(), 1), VOSKEL_VALUE_MAIL, &mail);
    EXPECT_EQ(Voskel_GetValue(member(SaveData_Ptr(), 1), VOSKEL_VALUE_HELD_ITEM, nullptr), kMail);
    EXPECT_EQ(mail.type, Item_GetMailType(kMail));
    EXPECT_TRUE(EasyChatSentence_IsValid(&mail.sentences[0]));
    EXPECT_TRUE(EasyChatSentence_Compare(&mail.sentences[0], &written));
    EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(SaveData_Ptr()), kMail, HEAP_FIELD), 1);
  }
}

// The summary from the party menu's entry, over the whole party: each page
// by right shows its member of the summary archive, down from the lead
// skips the egg to the third, on the memo page down shows the egg; the
// lead's memo names its met place and date; on the battle moves page the
// details open with their cursor and swap the lead's two moves in the party
// itself; the ribbon details open on the lead's first ribbon and the cursor
// moves to its second; B goes back to the party menu on the creature last
// shown.
TEST_F(FieldItems, TheSummaryOverThePartyTurnsItsPagesAndSkipsTheEgg) {
  UsePartyMenuFiles();
  for (const char *list : fkit::kSummaryResourceLists) UseKitFile(list);
  RTC_SetHostClock(2027, 4, 9, 10, 0, 0);
  ASSERT_NE(ContinueWithTheBag({2400, 2424}), nullptr);  // the contest hall seen
  ASSERT_EQ(Passes(12), "");  // the clock's cache reads the host clock
  FieldSystem *fs = sFieldSystem;
  JoinParty(1, {33, 45});
  JoinParty(1, {33});
  JoinParty(2, {33});
  Party *party = SaveData_GetParty(fs->saveData);
  const u8 egg = 1, place = 3;
  Voskel_SetValue(Party_GetVoskelBySlotIndex(party, 1), VOSKEL_VALUE_IS_EGG, &egg);
  // The lead caught at place 3 today: the capture stamps its met data.
  InitializeBoxVoskelAfterCapture(Voskel_GetBoxVoskel(Party_GetVoskelBySlotIndex(party, 0)),
                                  (TrainerInfo *)SaveData_GetTrainerInfo(fs->saveData), 4, place, 0, HEAP_FIELD);
  // Its contest stats and a sheen of one sparkle.
  const u8 stats[5] = {30, 60, 0, 60, 10}, sheen = 22;
  for (u32 i = 0; i < 5; i++) Voskel_SetValue(Party_GetVoskelBySlotIndex(party, 0), VOSKEL_VALUE_CONDITION1 + i, &stats[i]);
  Voskel_SetValue(Party_GetVoskelBySlotIndex(party, 0), VOSKEL_VALUE_CONDITION6, &sheen);
  const u8 owned = 1;
  for (u32 r : {2u, 5u}) Voskel_SetValue(Party_GetVoskelBySlotIndex(party, 0), Ribbon_GetData(r, RIBBON_DATA_PARAM), &owned);
  StartMenu *menu = OpenTheMenu();
  ASSERT_NE(menu, nullptr);
  ftest::PartyMenuPlayer player;
  player.Pick(0).Entry(PARTY_ACTION_SUMMARY);
  sPartyMenu = &player;
  Press(0x1);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  // The summary in its main input, after as many passes as it takes.
  auto summary = [&]() -> VoskelSummaryScreen * {
    for (u32 f = 0; f < 200; f++) {
      const ApplicationManager *child = fs->processManager->child;
      if (child && child->appTemplate.init == VoskelSummaryScreen_Init && child->state == 2 && child->data &&
          child->subState == SUMMARY_STATE_MAIN_INPUT)
        return (VoskelSummaryScreen *)child->data;
      sPartyMenu = child && child->appTemplate.init == VoskelSummaryScreen_Init ? nullptr : &player;
      EXPECT_EQ(Passes(1), "");
    }
    return nullptr;
  };
  auto key = [&](u32 keys) {
    Press(keys);
    EXPECT_EQ(Passes(1), "");
    Press(0);
    EXPECT_EQ(Passes(1), "");
  };
  VoskelSummaryScreen *screen = summary();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(player.Done());
  ::ftest::gMemoMetTexts.clear();
  auto pageMember = [&] { return ((u16 *)Bg_GetTilemapBuffer(screen->bgConfig, SUMMARY_LAYER_PAGE))[0]; };
  EXPECT_EQ(screen->page, SUMMARY_PAGE_INFO);
  EXPECT_EQ(pageMember(), fkit::kSummaryScreenEntry(3));
  for (u8 page = 1; page <= SUMMARY_PAGE_EXIT; page++) {
    key(PAD_KEY_RIGHT);
    ASSERT_EQ(summary(), screen);
    EXPECT_EQ(screen->page, page);
    EXPECT_EQ(pageMember(), fkit::kSummaryScreenEntry(3 + page)) << +page;
    EXPECT_NE(screen->creatureSprite, nullptr) << "the creature on the 3D layer";
    auto drawn = [&](u32 sprite) { return screen->sprites[sprite] && ManagedSprite_GetDrawFlag(screen->sprites[sprite]); };
    if (page == SUMMARY_PAGE_RIBBONS) {
      EXPECT_TRUE(drawn(55) && drawn(56)) << "the two ribbons";
      EXPECT_FALSE(drawn(57));
      key(PAD_BUTTON_A);
      const ApplicationManager *child = fs->processManager->child;
      for (u32 f = 0; f < 30 && child->subState != SUMMARY_STATE_RIBBON_INPUT; f++) ASSERT_EQ(Passes(1), "");
      ASSERT_EQ(child->subState, SUMMARY_STATE_RIBBON_INPUT);
      EXPECT_TRUE(drawn(67)) << "the ribbon cursor";
      EXPECT_EQ(screen->selectedRibbon, 2);
      key(PAD_KEY_RIGHT);
      EXPECT_EQ(screen->selectedRibbon, 5);
      key(PAD_BUTTON_B);
      ASSERT_EQ(summary(), screen);
      EXPECT_FALSE(drawn(67));
      EXPECT_TRUE(drawn(55) && drawn(56)) << "the page's ribbons again";
    }
    if (page == SUMMARY_PAGE_BATTLE_MOVES) {
      key(PAD_BUTTON_A);
      const ApplicationManager *child = fs->processManager->child;
      for (u32 f = 0; f < 30 && child->subState != SUMMARY_STATE_MOVE_DETAILS; f++) ASSERT_EQ(Passes(1), "");
      ASSERT_EQ(child->subState, SUMMARY_STATE_MOVE_DETAILS);
      EXPECT_TRUE(drawn(9)) << "the move cursor";
      EXPECT_FALSE(drawn(21)) << "no page arrows while the details are open";
      key(PAD_KEY_DOWN);
      key(PAD_BUTTON_A);
      EXPECT_TRUE(drawn(10)) << "the swap's origin marked";
      key(PAD_KEY_UP);
      key(PAD_BUTTON_A);
      Voskel *lead = Party_GetVoskelBySlotIndex(party, 0);
      EXPECT_EQ(Voskel_GetValue(lead, VOSKEL_VALUE_MOVE1, nullptr), 45u) << "swapped in the party";
      EXPECT_EQ(Voskel_GetValue(lead, VOSKEL_VALUE_MOVE2, nullptr), 33u);
      key(PAD_BUTTON_B);
      ASSERT_EQ(summary(), screen);
      EXPECT_TRUE(drawn(21)) << "the arrows back";
      EXPECT_FALSE(drawn(9));
    }
    if (page != SUMMARY_PAGE_CONDITION) continue;
    // The chart stands on the stats after its four frames.
    for (u32 f = 0; f < 4; f++) ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(screen->chartStep, 4);
    for (u32 v : {0u, 1u}) {
      const auto b = fkit::KitConditionBounds(v);
      EXPECT_EQ(screen->chartVertices[v].x, (s16)(b[3] + stats[v] * b[6])) << v;
    }
    EXPECT_EQ(screen->sheenCount, 1);
  }
  ASSERT_EQ(::ftest::gMemoMetTexts.size(), 1u) << "the memo page once";
  const std::vector<u16> met = ::ftest::gMemoMetTexts[0];
  auto has = [&](const std::vector<u16> &want) {
    return std::search(met.begin(), met.end(), want.begin(), want.end()) != met.end();
  };
  const u16 d0 = fkit::kDigitCode0;
  EXPECT_TRUE(has(romfix::FCodes("PLACE3"))) << "the met place";
  EXPECT_TRUE(has({(u16)(d0 + 2), (u16)(d0 + 7)})) << "the met year, two digits";
  EXPECT_TRUE(has(romfix::FCodes("MONTH3"))) << "the met month's name";
  EXPECT_TRUE(has({(u16)' ', (u16)(d0 + 9), (u16)' '})) << "the met day";
  key(PAD_KEY_RIGHT);
  ASSERT_EQ(summary(), screen);
  EXPECT_EQ(screen->page, SUMMARY_PAGE_INFO);
  const VoskelSummary *args = screen->args;
  key(PAD_KEY_DOWN);
  EXPECT_EQ(args->zuzIndex, 2) << "the egg skipped";
  key(PAD_KEY_UP);
  EXPECT_EQ(args->zuzIndex, 0);
  key(PAD_KEY_RIGHT);
  key(PAD_KEY_DOWN);
  EXPECT_EQ(args->zuzIndex, 1) << "the egg on the memo page";
  EXPECT_TRUE(screen->creature.isEgg);
  key(PAD_KEY_RIGHT);
  EXPECT_EQ(screen->page, SUMMARY_PAGE_EXIT) << "an egg's pages";
  // B, and the party menu again on the egg.
  ftest::PartyMenuPlayer back;
  back.Back();
  key(PAD_BUTTON_B);
  sPartyMenu = &back;
  for (u32 f = 0; f < 200 && !(menu->state == START_MENU_STATE_SELECT && fs->runningFieldMap); f++) {
    u32 state = 0;
    if (PartyMenuApplication *app = ftest::FieldsPartyMenu(fs, &state)) {
      EXPECT_EQ(app->args->slot, 1);
    }
    ASSERT_EQ(Passes(1), "");
  }
  EXPECT_TRUE(back.Done());
  sPartyMenu = nullptr;
}

// Map A's honey tree (tree 0) through the running field map: the field map
// made its shaking data; the status follows the minutes left, slathering
// draws a group, slot and shake level, and the battle's species is the
// slot's of the table's member. Records the save spoilt hold no creature.
class HoneyTrees : public GameStartOnMapA {
 protected:
  void SetUp() override {
    GameStartOnMapA::SetUp();
    UseKitFile("a/1/0/6");
  }
  HoneyTree *Tree() {
    return SpecialEncounter_GetHoneyTree(
        0, SpecialEncounter_GetPlayerHoneyTreeStates(SaveData_GetSpecialEncounters(sFieldSystem->saveData)));
  }
};

TEST_F(HoneyTrees, TheStatusFollowsTheMinutesAndSpoiltRecordsHoldNoCreature) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  EXPECT_NE(sFieldSystem->honeyTreeShakeData, nullptr);
  HoneyTree *t = Tree();
  ASSERT_NE(t, nullptr);
  struct Row {
    s32 minutes;
    u8 slot, table, group, shakes;
    u32 status;
    u16 species;
  };
  const Row rows[] = {
      {0, 0, 0, 0, 0, HONEY_TREE_NOT_SLATHERED, 0},
      {1440, 1, 0, 1, 1, HONEY_TREE_WAITING, (u16)fkit::KitHoneyTreeSpecies(0, 1)},
      {1081, 3, 1, 2, 1, HONEY_TREE_WAITING, (u16)fkit::KitHoneyTreeSpecies(1, 3)},
      {1080, 1, 0, 1, 1, HONEY_TREE_PRESENT, (u16)fkit::KitHoneyTreeSpecies(0, 1)},
      {1, 5, 2, 3, 0, HONEY_TREE_PRESENT, (u16)fkit::kSpeciesForms},
      {1080, 5, 3, 1, 1, HONEY_TREE_NOT_SLATHERED, 0},  // table past 2
      {1080, 5, 0, 4, 1, HONEY_TREE_NOT_SLATHERED, 0},  // group past 3
      {1080, 6, 0, 1, 1, HONEY_TREE_NOT_SLATHERED, 0},  // slot past 5
  };
  for (const Row &r : rows) {
    *t = {r.minutes, r.slot, r.table, r.group, r.shakes};
    EXPECT_EQ(HoneyTree_GetTreeSlatherStatus(sFieldSystem), r.status) << r.minutes << " " << (int)r.table;
    if (r.status != HONEY_TREE_PRESENT && r.minutes == 0) continue;
    testing::internal::CaptureStderr();
    EXPECT_EQ(HoneyTree_GetSpecies(sFieldSystem), r.species) << (int)r.table << " " << (int)r.slot;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.empty(), r.species != 0) << err;
  }
  // A table whose member does not hold six species gives none.
  auto *tables = (u32 *)PORT_AssetTestFind(QZ_GAME_CODE, "honey_tree_sEncounterTableIndexes_QKt", nullptr);
  ASSERT_NE(tables, nullptr);
  tables[0] = 8;  // the garden's 16 species
  *t = {1080, 1, 0, 1, 1};
  testing::internal::CaptureStderr();
  EXPECT_EQ(HoneyTree_GetSpecies(sFieldSystem), 0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "qzport: kov: archive 106 member 8: not six species; the tree gives none\n");
  // The battle's clearing.
  HoneyTree_Unslather(sFieldSystem);
  EXPECT_EQ(t->minutesRemaining, 0);
  EXPECT_EQ(HoneyTree_GetTreeSlatherStatus(sFieldSystem), HONEY_TREE_NOT_SLATHERED);
}

TEST_F(HoneyTrees, SlatheringDrawsOnceAndARepeatKeepsTheGroupNineTimesInTen) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  HoneyTree *t = Tree();
  HoneyTreeData *trees = SpecialEncounter_GetPlayerHoneyTreeStates(SaveData_GetSpecialEncounters(sFieldSystem->saveData));
  LCRNG_SetSeed(0x1234);
  u32 groupZero = 0, counts[4] = {};
  for (u32 i = 0; i < 400; i++) {
    SpecialEncounter_SetLastSlatheredTreeId(HONEY_TREE_NONE, trees);
    HoneyTree_SlatherTree(sFieldSystem);
    ASSERT_LT(t->encounterGroup, 4);
    ASSERT_LT(t->encounterSlot, 6);
    ASSERT_LE(t->shakeCount, 3);
    EXPECT_EQ(SpecialEncounter_GetLastSlatheredTreeId(trees), 0);
    counts[t->encounterGroup]++;
    if (t->encounterGroup == 0) {
      // Nothing will come: the honey is spent and the tree reads not slathered.
      groupZero++;
      EXPECT_EQ(t->minutesRemaining, 0);
      EXPECT_EQ(t->encounterTable, 0);
      EXPECT_EQ(HoneyTree_GetTreeSlatherStatus(sFieldSystem), HONEY_TREE_NOT_SLATHERED);
    } else {
      EXPECT_EQ(t->minutesRemaining, 1440);
      EXPECT_EQ(t->encounterTable, t->encounterGroup - 1);
      EXPECT_EQ(HoneyTree_GetTreeSlatherStatus(sFieldSystem), HONEY_TREE_WAITING);
    }
  }
  // The kit's trainer is not special for tree 0 unless its id makes it so:
  // group 3 only for special trees.
  const u32 id = TrainerInfo_ID((TrainerInfo *)SaveData_GetTrainerInfo(sFieldSystem->saveData));
  if (!IsSokeiveTree(id, 0)) {
    EXPECT_EQ(counts[3], 0u);
  }
  EXPECT_GT(groupZero, 20u);
  EXPECT_LT(groupZero, 60u);
  // Re-slathering the last tree keeps its group and table about 90 times
  // in 100 (table 2 beside group 2 marks a record no new draw makes); the
  // slot and shakes are drawn again.
  u32 kept = 0, slots[6] = {};
  for (u32 i = 0; i < 400; i++) {
    *t = {0, 0, 2, 2, 0};
    SpecialEncounter_SetLastSlatheredTreeId(0, trees);
    HoneyTree_SlatherTree(sFieldSystem);
    kept += t->encounterGroup == 2 && t->encounterTable == 2;
    slots[t->encounterSlot]++;
  }
  EXPECT_GT(kept, 335u);
  EXPECT_LT(kept, 385u);
  for (u32 slot = 0; slot < 6; slot++) EXPECT_GT(slots[slot], 0u) << slot;
}

// A tree whose creature waits shakes from its map's load with the animation
// of its shake level, and the script's stop takes it off; the player faces
// it from the tile south of it only when facing north.
TEST_F(HoneyTrees, AWaitingTreeShakesOnItsMapAndIsFacedFromTheSouth) {
  const s16 x = fkit::kMapACellX * 32 + fkit::kMapAHoneyTreeX, z = fkit::kMapACellZ * 32 + fkit::kMapAHoneyTreeZ + 1;
  std::vector<romfix::FHoneyTree> trees(romfix::kFHoneyTrees);
  trees[0] = {1000, 2, 0, 1, 2};  // present, shake level 2: animation 1
  trees[1] = {1000, 2, 0, 1, 3};  // on a map the kit lacks
  SaveOnMapA({(s32)fkit::kMapA, -1, x, z, 0}, {}, 1, {}, 0, 0, nullptr, 0, 0,
             {{romfix::kFHoneyTreesBlock, romfix::kFHoneyTreesAt, romfix::FHoneyTreeRecords(0, trees)}});
  Restart(1);
  VantorStartUp();
  for (u32 passes = 0; !(sFieldSystem && sFieldSystem->runningFieldMap); passes++) {
    ASSERT_LT(passes, 40u);
    ASSERT_EQ(Passes(1), "");
  }
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  const u32 asserts = ftest::gAsserts;
  auto *shake = (HoneyTreeShakeData *)fs->honeyTreeShakeData;
  ASSERT_NE(shake, nullptr);
  EXPECT_TRUE(shake->trees[0].shaking);
  EXPECT_EQ(shake->trees[0].animationIndex, 1u);
  EXPECT_FALSE(shake->trees[1].shaking);
  MapProp *tree = nullptr;
  ASSERT_TRUE(FieldSystem_FindLoadedMapPropByModelID(fs, fkit::kHoneyTreeModel, &tree, nullptr));
  auto *animations = (MapPropAnimationManager *)fs->mapPropAnimMan;
  const MapPropAnimation *level2 = MapPropAnimationManager_GetAnimation(fkit::kHoneyTreeModel, 1, animations);
  ASSERT_NE(level2, nullptr);
  EXPECT_EQ(MapProp_GetRenderObj(tree)->anmMat, level2->animation);
  // Facing it: north from the tile south of it; not east, not one tile off.
  u16 script = 0;
  EXPECT_TRUE(HoneyTree_TryInteract(fs, &script));
  EXPECT_EQ(script, 2008);
  EXPECT_EQ(HoneyTree_GetTreeSlatherStatus(fs), HONEY_TREE_PRESENT);
  MapObject_Face(PlayerAvatar_GetMapObject(fs->playerAvatar), 3);
  EXPECT_FALSE(HoneyTree_TryInteract(fs, &script));
  HoneyTree_StopShaking(fs);
  EXPECT_FALSE(shake->trees[0].shaking);
  EXPECT_EQ(MapProp_GetRenderObj(tree)->anmMat, nullptr);
  EXPECT_EQ(ftest::gAsserts, asserts);
}

// The special trees of a trainer id: each byte modulo 21, raised past the
// earlier equal ones, 20 wrapping to 0.
TEST(HoneyTreeIds, SpecialTreesAndTheMapsTrees) {
  ftest::FillOnce();  // the map table is the kit's, also in a process of this case alone
  struct Row {
    u32 id;
    std::vector<u32> special;
  };
  const Row rows[] = {{0, {0, 1, 2, 3}}, {0x14141414, {20, 0, 1, 2}}, {0x01020304, {1, 2, 3, 4}}, {0x15001503, {0, 1, 2, 3}}};
  for (const Row &r : rows)
    for (u32 tree = 0; tree < 21; tree++)
      EXPECT_EQ(IsSokeiveTree(r.id, tree),
                std::find(r.special.begin(), r.special.end(), tree) != r.special.end())
          << std::hex << r.id << std::dec << " tree " << tree;
  EXPECT_EQ(GetTreeIDFromMapHeaderID(fkit::kMapA), 0u);
  EXPECT_EQ(GetTreeIDFromMapHeaderID(fkit::kMapEast), (u32)HONEY_TREE_NONE);
}


// The rematch seeker from a field task, as the script command will start
// it, over a game saved on map A beside trainers: its battery (a variable
// of the save), the trainers within 7 tiles west, east and north and 6
// south (hidden ones left out), the defeated ones drawing their rematch,
// a double battle's partner with them, and what the script is told.
class Rematches : public GameStart {
 protected:
  static romfix::FSavedMapObject Trainer(u8 localId, u16 script, s16 x, s16 z, u8 movement = 0) {
    romfix::FSavedMapObject t;
    t.localId = localId, t.graphics = 4, t.trainerType = 1, t.script = script, t.map = (u16)fkit::kMapA;
    t.movementType = movement;
    t.x = t.initialX = x, t.z = t.initialZ = z;
    return t;
  }
  // The game saved at (10, 10) of map A with that battery and those flags, continued.
  void StartBesideTrainers(u16 battery, const std::vector<uint16_t> &flags, bool trainers = true) {
    const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
    romfix::FSavedMapObject player;
    player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
    player.map = (u16)fkit::kMapA, player.x = player.initialX = (s16)(x0 + 10), player.z = player.initialZ = (s16)(z0 + 10);
    std::vector<romfix::FSavedMapObject> objects = {
        player,
        Trainer(3, 3002, (s16)(x0 + 10), (s16)(z0 + 3)),       // trainer 3, 7 north
        Trainer(4, 3003, (s16)(x0 + 12), (s16)(z0 + 16)),      // trainer 4, 6 south
        Trainer(5, 3004, (s16)(x0 + 10), (s16)(z0 + 17)),      // trainer 5, 7 south: out of range
        Trainer(6, 3005, (s16)(x0 + 11), (s16)(z0 + 10), 52),  // trainer 6, hidden
        Trainer(7, 3000, (s16)(x0 + 3), (s16)(z0 + 10)),       // the double battle's two, 7 west
        Trainer(8, 5000, (s16)(x0 + 3), (s16)(z0 + 11)),
    };
    if (!trainers) objects.resize(1);
    SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 10, z0 + 10, 0}, objects, 1, flags, 0, 0, nullptr, 0, 0,
               {{4, 2 * (16435 - 0x4000), {(u8)battery, (u8)(battery >> 8)}}});
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
  }
  static BOOL SeekerScript(FieldTask *task) {
    auto *r = (Run *)FieldTask_GetEnv(task);
    if (r->started) return TRUE;
    r->started = true;
    Rivalbell_Start(task, r->strTemplate, &r->result);
    return FALSE;
  }
  struct Run {
    StringTemplate *strTemplate;
    u16 result = 0xFFFF;
    bool started = false;
  };
  // The seeker run to its end; the draws of the pick from `seed`.
  void Seek(Run *r, u32 seed) {
    r->strTemplate = StringTemplate_Default(HEAP_FIELD_TASKS);
    ASSERT_NE(FieldSystem_CreateTask(sFieldSystem, SeekerScript, r), nullptr);
    for (u32 f = 0; f < 200 && sFieldSystem->task; f++) {
      FieldTask *t = sFieldSystem->task;
      if (t->func == Rivalbell_ExecuteTask && ((RivalbellSystem *)FieldTask_GetEnv(t))->state == 4) LCRNG_SetSeed(seed);
      ASSERT_EQ(Passes(1), "");
    }
    ASSERT_EQ(sFieldSystem->task, nullptr);
  }
  MapObject *Local(u32 id) { return MapObjMan_LocalMapObjByIndex(sFieldSystem->mapObjMan, id); }
  VarsFlags *Vars() { return SaveData_GetVarsFlags(sFieldSystem->saveData); }
};

TEST_F(Rematches, TheSeekerMarksTheDefeatedTrainersInRangeThatDrawARematch) {
  // Trainers 3, 5 and 6 and the double battle's trainer 1 defeated.
  ASSERT_NO_FATAL_FAILURE(StartBesideTrainers(100, {1360 + 3, 1360 + 5, 1360 + 6, 1360 + 1}));
  // A seed whose two draws (trainer 3's, then the double battle's first) are below 50.
  u32 seed = 1;
  for (;; seed++) {
    LCRNG_SetSeed(seed);
    if (LCRNG_Next() % 100 < 50 && LCRNG_Next() % 100 < 50) break;
  }
  const u32 tasksFree = HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP);
  Run r;
  ASSERT_NO_FATAL_FAILURE(Seek(&r, seed));
  EXPECT_EQ(r.result, RIVALBELL_FOUND);
  EXPECT_EQ(SystemVars_GetRivalbellBattery(Vars()), 0);
  EXPECT_TRUE(SystemFlag_CheckRivalbellUsed(Vars()));
  EXPECT_EQ(MapObject_GetMovementType(Local(3)), (u32)MOVEMENT_TYPE_REMATCH_WAITING);
  EXPECT_EQ(MapObject_GetMovementType(Local(4)), 0u) << "not defeated: an exclamation only";
  EXPECT_EQ(MapObject_GetMovementType(Local(5)), 0u) << "7 south is out of range";
  EXPECT_EQ(MapObject_GetMovementType(Local(6)), 52u) << "hidden";
  EXPECT_EQ(MapObject_GetMovementType(Local(7)), (u32)MOVEMENT_TYPE_REMATCH_WAITING);
  EXPECT_EQ(MapObject_GetMovementType(Local(8)), (u32)MOVEMENT_TYPE_REMATCH_WAITING) << "the partner with it";
  EXPECT_EQ(HeapExp_FndGetTotalFreeSize(HEAP_FIELD_MAP), tasksFree) << "the record and trackers freed";
  EXPECT_EQ(Rivalbell_GetSecondDoubleBattleTrainer(sFieldSystem, Local(7), TRUE), Local(8));
  EXPECT_EQ(Rivalbell_GetSecondDoubleBattleTrainer(sFieldSystem, Local(7), FALSE), nullptr);
  EXPECT_EQ(Rivalbell_GetSecondDoubleBattleTrainer(sFieldSystem, Local(3), TRUE), nullptr) << "a single battle";
  // The battle's script: trainer 3 waits at level 1 (30) until it is
  // unlocked; with level 1 and 3 unlocked and trainer 30 defeated, level 2
  // (skipped) goes on to level 3 (32). Trainer 5 has no row to wait by.
  EXPECT_EQ(Rivalbell_GetRematchTrainerID(sFieldSystem, Local(3), 3), 3);
  VarsFlags_SetFlag(Vars(), 2431);
  EXPECT_EQ(Rivalbell_GetRematchTrainerID(sFieldSystem, Local(3), 3), 30);
  VarsFlags_SetFlag(Vars(), 1360 + 30);
  EXPECT_EQ(Rivalbell_GetRematchTrainerID(sFieldSystem, Local(3), 3), 30) << "level 3 still locked";
  VarsFlags_SetFlag(Vars(), 2433);
  EXPECT_EQ(Rivalbell_GetRematchTrainerID(sFieldSystem, Local(3), 3), 32);
  EXPECT_EQ(Rivalbell_GetRematchTrainerID(sFieldSystem, Local(4), 4), 0) << "not waiting";
  MapObject_SetMovementType(Local(5), MOVEMENT_TYPE_REMATCH_WAITING);
  EXPECT_EQ(Rivalbell_GetRematchTrainerID(sFieldSystem, Local(5), 5), 0) << "no row";
  // After the battle the pair face as they stand.
  MapObject_Face(Local(7), 2);
  MapObject_Face(Local(8), 3);
  Rivalbell_SetMoveCodeForFacingDirection(sFieldSystem, Local(7));
  EXPECT_EQ(MapObject_GetMovementType(Local(7)), 16u);
  EXPECT_EQ(MapObject_GetMovementType(Local(8)), 17u);
  Rivalbell_SetMoveCodeForFacingDirection(sFieldSystem, nullptr);
  // A hundred steps after the use the waiting trainers go back to type 2.
  for (u32 step = 0; step < 99; step++) Field_UpdateRivalbell(sFieldSystem);
  EXPECT_EQ(MapObject_GetMovementType(Local(3)), (u32)MOVEMENT_TYPE_REMATCH_WAITING);
  Field_UpdateRivalbell(sFieldSystem);
  EXPECT_EQ(MapObject_GetMovementType(Local(3)), (u32)MOVEMENT_TYPE_REMATCH_RETURN);
  EXPECT_EQ(MapObject_GetMovementType(Local(5)), (u32)MOVEMENT_TYPE_REMATCH_RETURN);
  EXPECT_FALSE(SystemFlag_CheckRivalbellUsed(Vars()));
  StringTemplate_Free(r.strTemplate);
}

// What the script is told without a use: a battery not full gives 1 and
// the steps still needed in the template (one digit for 5, three for 100);
// a full one with no trainer in range gives 2 and stays full; trainers in
// range that all lose the draw give 3 and the battery is spent.
TEST_F(Rematches, ABatteryNotFullNoTrainerInRangeOrNoneThatWants) {
  struct Row {
    u16 battery;
    bool trainersAway;
    u16 result, batteryAfter;
    u32 digits;
  };
  const Row rows[] = {{95, false, RIVALBELL_NOT_CHARGED, 95, 1}, {0, false, RIVALBELL_NOT_CHARGED, 0, 3},
                      {100, true, RIVALBELL_NONE_IN_RANGE, 100, 0}, {100, false, RIVALBELL_NONE_WANTS, 0, 0}};
  for (const Row &c : rows) {
    SCOPED_TRACE(c.battery);
    ASSERT_NO_FATAL_FAILURE(StartBesideTrainers(c.battery, {1360 + 3, 1360 + 4, 1360 + 1}, !c.trainersAway));
    // A seed whose four draws (trainers 3 and 4 and the double battle's two) are all 50 or more.
    u32 seed = 1;
    for (;; seed++) {
      LCRNG_SetSeed(seed);
      u32 high = 0;
      for (u32 d = 0; d < 4; d++) high += LCRNG_Next() % 100 >= 50;
      if (high == 4) break;
    }
    Run r;
    ASSERT_NO_FATAL_FAILURE(Seek(&r, seed));
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(SystemVars_GetRivalbellBattery(Vars()), c.batteryAfter);
    if (c.digits) {
      ASSERT_NE(r.strTemplate->args[0].string, nullptr);
      EXPECT_EQ(r.strTemplate->args[0].string->size, c.digits);
    }
    EXPECT_FALSE(SystemFlag_CheckRivalbellUsed(Vars()));
    if (!c.trainersAway) {
      for (u32 id = 3; id <= 8; id++)
        EXPECT_NE(MapObject_GetMovementType(Local(id)), (u32)MOVEMENT_TYPE_REMATCH_WAITING) << id;
    }
    StringTemplate_Free(r.strTemplate);
    TearDown();
    SetUp();
  }
}


// Each step charges the battery by one while the seeker is in the bag, up
// to 100.
TEST_F(Rematches, StepsChargeTheBatteryOnlyWithTheSeekerInTheBag) {
  ASSERT_NO_FATAL_FAILURE(StartBesideTrainers(98, {}, false));
  Field_UpdateRivalbell(sFieldSystem);
  EXPECT_EQ(SystemVars_GetRivalbellBattery(Vars()), 98);
  ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(sFieldSystem->saveData), RIVALBELL_ITEM, 1, HEAP_FIELD_TASKS));
  for (u32 step = 0; step < 3; step++) Field_UpdateRivalbell(sFieldSystem);
  EXPECT_EQ(SystemVars_GetRivalbellBattery(Vars()), 100);
  EXPECT_EQ(SystemVars_GetRivalbellStepCount(Vars()), 0) << "no use, no count";
}

// A level-up item used from the start menu's bag on a creature, through the
// game's own menus: a move it has no room for chains through the move
// summary and the party menu finishing the move (mode 8), whose end brings
// the bag back on the creature; an evolution runs, after which the bag
// opens on the creature. Each chain ends with the menu over the field and
// heap 11 whole.
TEST_F(FieldItems, ALevelUpFromTheBagChainsThroughTheMoveSummaryOrTheEvolution) {
  // Item 28 raises a level, used from the bag's menu on a party member.
  constexpr u16 kLevelUp = 28;
  UsePartyMenuFiles();
  // The items' data: each in its pocket, only item 28 with a use.
  std::vector<romfix::Bytes> items(fkit::kItems);
  for (u32 i = 0; i < fkit::kItems; i++) {
    romfix::FItem it;
    it.packed = (uint16_t)(fkit::KitItemPocket(i) << 7);
    if (i == kLevelUp) {
      it.fieldUse = 1, it.partyUse = 1;
      romfix::FItemSetParam(&it, 25, 1);
    }
    items[i] = romfix::FItemMember(it);
  }
  // The kit's first species learns one move at level 9 and evolves from
  // level 16.
  const struct {
    const char *what;
    bool evolves;
    u8 slot;  // the creature given the item, and its level
    u32 level;
    std::vector<App> chain;
  } cases[] = {
      {"a level-up move", false, 1, 8, {{'b', 0, 0}, {'p', 5, 0}, {'s', 2, 1}, {'p', 8, 1}, {'b', 0, 1}}},
      {"a level-up evolution", true, 3, 15, {{'b', 0, 0}, {'p', 5, 0}, {'b', 0, 3}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    if (&c != cases) TearDown(), SetUp(), UsePartyMenuFiles();  // the machine as it started
    ASSERT_TRUE(romfix::WriteFile("a/0/1/5", romfix::Varc(items)));
    ASSERT_NE(ContinueWithTheBag({2400}), nullptr);
    ASSERT_EQ(Passes(2), "");
    FieldSystem *fs = sFieldSystem;
    for (u8 i = 0; i < 4; i++)
      JoinParty(fkit::kSpeciesMixed, {33, 45, 22, 10}, 0, i == c.slot ? c.level : 20);
    ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(fs->saveData), kLevelUp, 1, HEAP_FIELD));
    const u32 field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    ftest::PartyMenuPlayer player;
    player.Pick(c.slot).Agree();
    StartMenu *menu = OpenTheBag(&player);
    ASSERT_NE(menu, nullptr);
    Chain chain;
    bool evolving = false, used = false;
    for (u32 f = 0; f < 900 && !(menu->state == START_MENU_STATE_SELECT && fs->runningFieldMap); f++) {
      evolving = evolving || menu->state == START_MENU_STATE_EVOLUTION;
      const ApplicationManager *child = fs->processManager->child;
      chain.See(child);
      Press(BagKey(child, &used, chain.met.size(), 1));
      ASSERT_EQ(Passes(1), "");
      Press(0);
      ASSERT_EQ(Passes(1), "");
    }
    EXPECT_EQ(menu->state, START_MENU_STATE_SELECT);
    chain.Expect(c.chain);
    EXPECT_EQ(evolving, c.evolves);
    EXPECT_EQ(Voskel_GetValue(Party_GetVoskelBySlotIndex(SaveData_GetParty(fs->saveData), c.slot), VOSKEL_VALUE_LEVEL,
                              nullptr),
              c.level + 1);
    sPartyMenu = nullptr;
    LeaveTheMenu(menu, field);
  }
}

// The evolution item from the start menu's bag, the member picked in the
// party menu (its touch screen is off for an item): the scene plays through the game's loop, the two sprites
// exchanging sizes over many frames, faster each time; the evolved species'
// move at this level finds four moves, so yes opens the summary on the
// move to forget and the third is chosen. The bag comes back on the
// creature; saved and reloaded, save.bin holds the new species with the
// new move in the third slot, the item used up and the index entry.
TEST_F(FieldItems, AnEvolutionItemEvolvesThePickedMemberWhoLearnsItsMoveAndItIsSaved) {
  UsePartyMenuFiles();
  for (const char *archive : {"a/0/1/2", "a/0/9/4", "a/1/1/8", "a/1/2/4"}) UseKitFile(archive);
  ASSERT_NE(ContinueWithTheBag({2400}), nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  constexpr u8 kSlot = 1, kForgotten = 2;
  Voskzuv_Init(SaveData_GetVoskzuv(fs->saveData));  // as a new game made it; the kit's save leaves it zero
  JoinParty(fkit::kSpeciesMixed);
  JoinParty(fkit::kSpeciesMixed, {}, 0, fkit::kEvolvedMoveLevel);
  Party *party = SaveData_GetParty(fs->saveData);
  u32 known[4];
  for (u32 m = 0; m < 4; m++) known[m] = Voskel_GetValue(Party_GetVoskelBySlotIndex(party, kSlot), VOSKEL_VALUE_MOVE1 + m, nullptr);
  ASSERT_NE(known[3], 0u) << "four moves";
  ASSERT_TRUE(Bag_TryAddItem(SaveData_GetBag(fs->saveData), (u16)fkit::kEvolveItem, 1, HEAP_FIELD));
  const u32 field = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  ftest::PartyMenuPlayer player;
  player.Pick(kSlot);
  StartMenu *menu = OpenTheBag(&player);
  ASSERT_NE(menu, nullptr);
  Chain chain;
  bool used = false, asked = false;
  std::vector<u32> states, summaryModes;
  std::vector<s32> oldScales;  // each frame of the exchange
  u32 fastest = 0, downs = 0, moveOffered = 0;
  auto scene = [&]() -> EvolutionScene * {
    return menu->state == START_MENU_STATE_EVOLUTION ? (EvolutionScene *)menu->taskData : nullptr;
  };
  auto watch = [&] {
    EvolutionScene *s = scene();
    if (!s) return;
    if (states.empty() || states.back() != s->state) states.push_back(s->state);
    if (s->state == 8) {
      oldScales.push_back(VoskelSprite_GetAttribute(s->oldSprite, VOSKEL_SPRITE_ATTR_SCALE_X));
      EXPECT_EQ(oldScales.back() + VoskelSprite_GetAttribute(s->newSprite, VOSKEL_SPRITE_ATTR_SCALE_X), 256);
      fastest = std::max<u32>(fastest, s->wobbleStep);
    }
    if (s->state == 14) moveOffered = s->moveToLearn;
  };
  for (u32 f = 0; f < 4000 && !(menu->state == START_MENU_STATE_SELECT && fs->runningFieldMap && used); f++) {
    const ApplicationManager *child = fs->processManager->child;
    chain.See(child);
    u32 keys = BagKey(child, &used, chain.met.size(), 2);
    if (EvolutionScene *s = scene()) {
      // Yes to forgetting a move; in the summary, down to the third and A.
      if (s->state == 21 && s->yesNoMenu && !asked) keys = PAD_BUTTON_A, asked = true;
      const ApplicationManager *summary = s->summaryApp;
      if (summary && summary->state == 2 && summary->data && summary->subState == SUMMARY_STATE_MOVE_CHOICE) {
        if (summaryModes.empty()) summaryModes.push_back(s->summaryArgs->mode);
        keys = downs++ < kForgotten ? (u32)PAD_KEY_DOWN : (u32)PAD_BUTTON_A;
      }
    }
    Press(keys);
    ASSERT_EQ(Passes(1), "");
    watch();
    Press(0);
    ASSERT_EQ(Passes(1), "");
    watch();
  }
  sPartyMenu = nullptr;
  EXPECT_EQ(menu->state, START_MENU_STATE_SELECT);
  chain.Expect({{'b', 0, 0}, {'p', PARTY_MENU_MODE_EVOLUTION_ITEM, 0}, {'b', 0, kSlot}});
  // The exchange lasts as long as the light: its first swing, the old
  // sprite to nothing and back at step 8, takes 64 frames, the next 32.
  ASSERT_GE(oldScales.size(), (size_t)fkit::kKitEvolutionExchangeFrames);
  EXPECT_EQ(oldScales[0], 256);
  const auto nothing = std::find(oldScales.begin(), oldScales.end(), 0);
  EXPECT_EQ(nothing - oldScales.begin(), 32);
  EXPECT_EQ(std::find(nothing, oldScales.end(), 256) - oldScales.begin(), 64);
  EXPECT_EQ(fastest, 16u);
  EXPECT_EQ(moveOffered, fkit::kEvolvedMove);
  EXPECT_TRUE(asked);
  EXPECT_EQ(summaryModes, std::vector<u32>{SUMMARY_MODE_CHOOSE_MOVE});
  EXPECT_EQ(states.back(), 40u);
  LeaveTheMenu(menu, field);

  ASSERT_EQ(SaveData_Save(fs->saveData), SAVE_DONE);
  KovatSaveReload();
  SaveData *saved = SaveData_Ptr();
  Party *back = SaveData_GetParty(saved);
  Voskel *evolved = Party_GetVoskelBySlotIndex(back, kSlot);
  EXPECT_EQ(Voskel_GetValue(evolved, VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesEvolvedByItem);
  for (u32 m = 0; m < 4; m++)
    EXPECT_EQ(Voskel_GetValue(evolved, VOSKEL_VALUE_MOVE1 + m, nullptr), m == kForgotten ? fkit::kEvolvedMove : known[m]) << m;
  EXPECT_EQ(Voskel_GetValue(Party_GetVoskelBySlotIndex(back, 0), VOSKEL_VALUE_SPECIES, nullptr), fkit::kSpeciesMixed);
  EXPECT_EQ(Bag_GetItemQuantity(SaveData_GetBag(saved), (u16)fkit::kEvolveItem, HEAP_FIELD), 0u);
  EXPECT_TRUE(Voskzuv_HasCaughtSpecies(SaveData_GetVoskzuv(saved), (u16)fkit::kSpeciesEvolvedByItem));
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// A shop opened by the sign's script, and the keys of a visit: each key
// followed by the frames its message takes to print.
class Shops : public SignScripts {
 protected:
  static constexpr u16 kDone = 0x4051;
  static constexpr u32 A = 0x1, B = 0x2, RIGHT = 0x10, DOWN = 0x80;
  // `pay` then `mart` with its operand, then the script marks kDone.
  void OpenShop(const char *pay, u32 amount, const char *mart, u16 operand) {
    SignScript(fkit::FieldScript()
                   .Cmd(pay, {amount})
                   .Cmd(mart, {operand})
                   .Cmd("SetVarFromValue", {kDone, 1})
                   .Cmd("End"));
    StartAtTheSign(0);
    Wait(4);
    save_ = sFieldSystem->saveData;
    info_ = (TrainerInfo *)SaveData_GetTrainerInfo(save_);
  }
  void Wait(u32 frames) { ASSERT_EQ(Passes(frames), ""); }
  void Key(u32 key, u32 frames = 240) {
    Keys({key});
    Wait(frames);
  }
  // Buy, then the camera's steps to the list.
  void ToTheList() { Key(A, 20); }
  // The list left, the camera back, quit, the farewell: the script ends.
  void LeaveTheShop() {
    Key(B);
    Key(B);
    EXPECT_EQ(Var(kDone), 0) << "the script waits for the shop";
    Key(A, 4);
    EXPECT_EQ(Var(kDone), 1);
    RunOut();
  }
  u16 Held(u16 item) { return Bag_GetItemQuantity(SaveData_GetBag(save_), item, HEAP_FIELD); }
  SaveData *save_ = nullptr;
  TrainerInfo *info_ = nullptr;
};

// The first specialty list's shop: item 4 chosen, right then down makes
// ten, yes; ten cost ten times its price, the bonus item 12 comes with
// them; after a save the bag and the money read back.
TEST_F(Shops, TheClerksShopSellsTenWithTheBonus) {
  OpenShop("GiveMoney", 1000, "VoskMartSpecialties", 0);
  const u32 money = TrainerInfo_Money(info_);
  const u16 items = Held(fkit::kKitShopItem), bonus = Held(12);
  const u32 price = (u32)Item_LoadParam(fkit::kKitShopItem, ITEM_PARAM_PRICE, HEAP_FIELD);
  ASSERT_GT(price, 0u);
  ASSERT_GE(money, 10 * price);
  ToTheList();
  Key(A);  // item 4: how many
  Keys({RIGHT, DOWN});
  Key(A);  // ten
  Key(A);  // yes
  EXPECT_EQ(TrainerInfo_Money(info_), money - 10 * price);
  EXPECT_EQ(Held(fkit::kKitShopItem), items + 10);
  Key(A);  // the bought message
  EXPECT_EQ(Held(12), bonus + 1) << "the bonus";
  Key(A, 4);  // the bonus message
  LeaveTheShop();
  SaveData_SetFullSaveRequired();
  ASSERT_EQ(SaveData_Save(save_), SAVE_DONE);
  KovatSaveReload();
  save_ = SaveData_Ptr();
  EXPECT_EQ(TrainerInfo_Money((TrainerInfo *)SaveData_GetTrainerInfo(save_)), money - 10 * price);
  EXPECT_EQ(Held(fkit::kKitShopItem), items + 10);
  EXPECT_EQ(Held(12), bonus + 1);
}

// Without the money for one unit the attempt ends at "not enough money":
// nothing bought, nothing taken; in a department store's shop the
// refused attempt still counts once dismissed.
TEST_F(Shops, AShopRefusesWhatTheMoneyCantPayAndTheStoreCountsIt) {
  OpenShop("RemoveMoney", 999999, "VoskMartSpecialties", 8);
  VarsFlags *vars = SaveData_GetVarsFlags(save_);
  const u16 count = SystemVars_GetDepartmentStoreBuyCount(vars);
  const u16 items = Held(fkit::kKitShopItem);
  EXPECT_EQ(TrainerInfo_Money(info_), 0u);
  ToTheList();
  Key(A);  // item 4: not enough money
  EXPECT_EQ(SystemVars_GetDepartmentStoreBuyCount(vars), count) << "counted once dismissed";
  Key(A, 4);
  EXPECT_EQ(SystemVars_GetDepartmentStoreBuyCount(vars), count + 1);
  EXPECT_EQ(Held(fkit::kKitShopItem), items);
  LeaveTheShop();
}

// A goods id without a price (the kit's first seal kinds have none) is
// refused like one the money can't pay, never divided into the money.
TEST_F(Shops, AShopRefusesGoodsWithoutAPrice) {
  OpenShop("GiveMoney", 1000, "VoskMartSeal", 0);
  const u32 money = TrainerInfo_Money(info_);
  ::testing::internal::CaptureStderr();
  ToTheList();
  Key(A);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("have no price; not sold"), std::string::npos) << err;
  Key(A, 4);
  LeaveTheShop();
  EXPECT_EQ(TrainerInfo_Money(info_), money);
}

// The exchange corners' prizes: corner 1 starts at entry 26, any other
// corner at 0; an entry past the 41 reads item 0, cost 0; a list past its
// table opens no shop and the script runs on.
TEST_F(SignScripts, ExchangePrizesAndListsPastTheirTables) {
  const u16 out = 0x4060;
  struct Case {
    u16 corner, index, item, cost;
  };
  const Case cases[] = {{0, 0, 100, 1}, {1, 0, 126, 27}, {7, 25, 125, 26}, {1, 14, 140, 41}, {1, 15, 0, 0}};
  fkit::FieldScript script;
  u16 var = out;
  for (const Case &c : cases) {
    script.Cmd("GetExchangeServiceCornerItemAndCost", {c.corner, c.index, var, (u16)(var + 1)});
    var = (u16)(var + 2);
  }
  script.Cmd("VoskMartSpecialties", {20}).Cmd("VoskMartDecor", {2}).Cmd("SetVarFromValue", {0x4051, 1}).Cmd("End");
  SignScript(script);
  ::testing::internal::CaptureStderr();
  StartAtTheSign(2);
  const std::string err = ::testing::internal::GetCapturedStderr();
  var = out;
  for (const Case &c : cases) {
    EXPECT_EQ(Var(var), c.item) << c.corner << "," << c.index;
    EXPECT_EQ(Var((u16)(var + 1)), c.cost) << c.corner << "," << c.index;
    var = (u16)(var + 2);
  }
  EXPECT_NE(err.find("exchange prize 41, past its table"), std::string::npos) << err;
  EXPECT_NE(err.find("specialty list 20, past its table"), std::string::npos) << err;
  EXPECT_NE(err.find("decoration list 2, past its table"), std::string::npos) << err;
  EXPECT_EQ(Var(0x4051), 1);
  RunOut();
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// Selling from the counter: the field map fades out for the bag in its
// sell mode, one of the pocket's first item sells for half its price, and
// the counter comes back with the field map.
TEST_F(Shops, TheCounterSellsThroughTheBag) {
  OpenShop("GiveMoney", 1000, "VoskMartSpecialties", 0);
  Bag *bag = SaveData_GetBag(save_);
  ASSERT_TRUE(Bag_TryAddItem(bag, fkit::kKitShopItem, 3, HEAP_FIELD));
  const u16 first = bag->pocket0[0].item;
  ASSERT_NE(first, 0);
  const u16 held = Held(first);
  const u32 money = TrainerInfo_Money(info_);
  const u32 price = (u32)Item_LoadParam(first, ITEM_PARAM_PRICE, HEAP_FIELD);
  Keys({DOWN, A});  // sell
  bool opened = false, sold = false;
  for (u32 f = 0; f < 3000; f++) {
    ApplicationManager *child = sFieldSystem->processManager->child;
    u32 key = 0;
    if (child && child->appTemplate.init == BagApplication_Init && child->state == 2) {
      opened = true;
      switch ((u32)child->subState) {
        case BAG_STATE_SELL_LIST: key = sold ? B : A; break;
        case BAG_STATE_SALE_COUNT:
        case BAG_STATE_SALE_CONFIRM: key = A; break;
        case BAG_STATE_SOLD: sold = true, key = A; break;
        default: break;
      }
    } else if (opened && !child && sFieldSystem->runningFieldMap) {
      break;
    }
    Press(key);
    ASSERT_EQ(Passes(1), "");
    Press(0);
    ASSERT_EQ(Passes(1), "");
  }
  ASSERT_TRUE(opened) << "the bag opened";
  ASSERT_TRUE(sold);
  EXPECT_EQ(Held(first), held - 1);
  EXPECT_EQ(TrainerInfo_Money(info_), money + price / 2);
  Wait(240);  // the fade in and the counter's message
  Key(B);     // quit
  EXPECT_EQ(Var(kDone), 0);
  Key(A, 4);  // the farewell
  EXPECT_EQ(Var(kDone), 1);
  RunOut();
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The regulation menu the script opens answers into its variable, one
// key on its list: B cancels (2), A on the first row chooses none (3);
// either leaves no regulation chosen, and the script goes on only then.
class RegulationMenu : public SignScripts {
 protected:
  void Answer(u32 key, u16 answer) {
    const u16 result = 0x4070, done = 0x4051;
    SignScript(fkit::FieldScript()
                   .Cmd("SetVarFromValue", {result, 0})
                   .Cmd("OpenBattleRegulationMenu", {result})
                   .Cmd("SetVarFromValue", {done, 1})
                   .Cmd("End"));
    StartAtTheSign(240);  // the prompt printed, the list up
    EXPECT_EQ(Var(done), 0);
    Keys({key});
    ASSERT_EQ(Passes(4), "");
    EXPECT_EQ(Var(result), answer);
    EXPECT_EQ(Var(done), 1);
    EXPECT_EQ(sFieldSystem->battleRegulation, nullptr);
    RunOut();
  }
};

TEST_F(RegulationMenu, BOnTheListCancels) { Answer(0x2, 2); }
TEST_F(RegulationMenu, TheFirstRowChoosesNone) { Answer(0x1, 3); }

}  // namespace f_game_start_test

namespace f_game_start_test {

// The accessory shop the script opens: exactly the one berry the first
// offer asks for buys its accessory and leaves none; with no berry left
// the same offer says too few and changes nothing; B on the list says
// farewell and the script goes on.
TEST_F(Shops, TheAccessoryShopTradesBerriesForAnAccessory) {
  const u16 berry = 149, accessory = 1;
  SignScript(fkit::FieldScript()
                 .Cmd("AddItem", {berry, 1, 0x4071})
                 .Cmd("ShowAccessoryShop")
                 .Cmd("SetVarFromValue", {kDone, 1})
                 .Cmd("End"));
  StartAtTheSign(0);
  save_ = sFieldSystem->saveData;
  FashionCase *fashionCase = ImageClips_GetFashionCase(SaveData_GetImageClips(save_));
  const u32 owned = FashionCase_GetAccessoryCount(fashionCase, accessory);
  ASSERT_EQ(Held(berry), 1);
  ASSERT_TRUE(FashionCase_CanFitAccessoryCount(fashionCase, accessory, 1));
  Wait(240);
  Key(A);  // the greeting: the list and its prompt
  Key(A);  // the first offer: the confirmation
  Key(A);  // yes: accepted
  Key(A);  // the trade
  EXPECT_EQ(Held(berry), 0);
  EXPECT_EQ(FashionCase_GetAccessoryCount(fashionCase, accessory), owned + 1);
  Key(A);  // back to the list
  Key(A);  // the first offer again
  Key(A);  // yes: too few berries
  EXPECT_EQ(FashionCase_GetAccessoryCount(fashionCase, accessory), owned + 1);
  Key(A);  // back to the list
  Key(B);  // the farewell
  EXPECT_EQ(Var(kDone), 0);
  Key(A, 4);
  EXPECT_EQ(Var(kDone), 1);
  RunOut();
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The frontier's exchange counter has no sell entry and no way back to it:
// leaving the list goes straight to its farewell, and the script goes on.
// The buy screen's background in the shop's colours, its sprites drawn:
// seven goods (eight rows) show the down arrow on the first screen, six
// show none, and no list shows the up arrow there; the item's icon shows
// beside the list; the sprites go with the screen (heap 11 is back).
TEST_F(Shops, TheBuyScreenShowsTheArrowsTheStockNeedsAndTheItemsIcon) {
  auto shown = [](s32 x, s32 y) {  // a 16 x 16 object centred there
    for (u32 i = 0; i < 128; i++) {
      const u16 a0 = SIM_Read<u16>(s_HW_OAM, i * 8), a1 = SIM_Read<u16>(s_HW_OAM, i * 8 + 2);
      if ((a0 & 0x300) != 0x200 && (a0 & 0xFF) == (u32)(y - 8) && (a1 & 0x1FF) == (u32)(x - 8)) return true;
    }
    return false;
  };
  const auto &at = fkit::kShopSpritePositions;
  for (const auto &[list, arrow] : {std::pair{1, true}, std::pair{2, false}}) {
    SCOPED_TRACE(list);
    OpenShop("GiveMoney", 1000, "VoskMartSpecialties", (u16)list);
    ToTheList();
    for (u32 i = 0; i < 16; i++)
      EXPECT_EQ(SIM_Read<u16>(s_HW_BG_PLTT, i * 2), fkit::kShopPaletteBase + i) << i;
    EXPECT_EQ(shown(at[1][0], at[1][1]), arrow) << "the down arrow";
    EXPECT_FALSE(shown(at[0][0], at[0][1])) << "the up arrow";
    EXPECT_TRUE(shown(at[2][0], at[2][1])) << "the cursor";
    EXPECT_TRUE(shown(at[3][0], at[3][1])) << "the icon";
    LeaveTheShop();
    TearDown();
    SetUp();
  }
}

// In a seal shop no row shows an icon.
TEST_F(Shops, TheSealShopShowsNoIcon) {
  OpenShop("GiveMoney", 1000, "VoskMartSeal", 0);
  ToTheList();
  for (u32 i = 0; i < 128; i++) {
    const u16 a0 = SIM_Read<u16>(s_HW_OAM, i * 8), a1 = SIM_Read<u16>(s_HW_OAM, i * 8 + 2);
    EXPECT_FALSE((a0 & 0x300) != 0x200 && (a0 & 0xFF) == (u32)(fkit::kShopSpritePositions[3][1] - 8) &&
                 (a1 & 0x1FF) == (u32)(fkit::kShopSpritePositions[3][0] - 8));
  }
  LeaveTheShop();
}

TEST_F(Shops, TheExchangeCounterLeavesItsListForTheFarewell) {
  OpenShop("GiveMoney", 0, "VoskMartFrontier", 0);
  ToTheList();
  Key(B);  // the list left: the camera back, the farewell
  EXPECT_EQ(Var(kDone), 0);
  Key(A, 4);
  EXPECT_EQ(Var(kDone), 1);
  RunOut();
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The poison check on a slot past the party's count reads 0 and touches
// nothing.
TEST_F(SignScripts, SurvivePoisonPastThePartyReadsZero) {
  SignScript(fkit::FieldScript()
                 .Cmd("SetVarFromValue", {0x4072, 7})
                 .Cmd("SurvivePoison", {0x4072, 6})
                 .Cmd("SetVarFromValue", {0x4051, 1})
                 .Cmd("End"));
  StartAtTheSign(2);
  EXPECT_EQ(Var(0x4072), 0);
  EXPECT_EQ(Var(0x4051), 1);
  RunOut();
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The ground effects of one template among the field effect manager's
// running objects, by their tick.
std::vector<OverworldAnimManager *> EffectsTickingWith(OverworldAnimFunc tick) {
  auto *manager = (FieldEffectManager *)sFieldSystem->fieldEffMan;
  std::vector<OverworldAnimManager *> found;
  OverworldAnimManagerList *list = manager->animManagers;
  for (s32 i = 0; i < list->capacity; i++)
    if (OverworldAnimManager_IsActive(&list->slots[i]) && list->slots[i].tick == tick) found.push_back(&list->slots[i]);
  return found;
}
OverworldAnimFunc TickOf(OverworldAnimManager *sample) {
  const OverworldAnimFunc tick = sample ? sample->tick : nullptr;
  if (sample) FieldEffectManager_FinishAnimManager(sample);
  return tick;
}

// Walking east through map A's tall grass: each tile stepped onto gets its
// grass at the tile's corner moved (8.0, 0, 18.0), swaying to frame 12
// though the player walks on, then ending; the last one stays still under
// him.
TEST_F(GameStart, TallGrassSwaysUnderEachStepToItsStillFrame) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 9), (s16)(z0 + 10), 3), nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  const OverworldAnimFunc grassTick = TickOf(ov5_021F2EA4(player, 1));
  ASSERT_NE(grassTick, nullptr);
  ASSERT_EQ(Passes(1), "");
  EXPECT_TRUE(EffectsTickingWith(grassTick).empty()) << "no grass west of the patch";
  struct Seen {
    s32 tileX;
    s32 maxFrame = 0;
    bool ended = false, watched = false;
  };
  std::vector<std::pair<OverworldAnimManager *, Seen>> seen;
  const auto watch = [&] {
    for (auto &[anim, s] : seen) {
      if (s.ended) continue;
      if (!OverworldAnimManager_IsActive(anim)) {
        s.ended = true;
        continue;
      }
      auto *g = (GrassEffect *)OverworldAnimManager_GetFuncsContext(anim);
      s.maxFrame = std::max(s.maxFrame, (s32)(Billboard_GetAnimFrameNum(g->billboard) / 4096));
      s.watched = s.watched || g->state == GRASS_WATCH;
    }
    for (OverworldAnimManager *anim : EffectsTickingWith(grassTick)) {
      if (std::any_of(seen.begin(), seen.end(), [&](auto &p) { return p.first == anim && !p.second.ended; })) continue;
      auto *g = (GrassEffect *)OverworldAnimManager_GetFuncsContext(anim);
      EXPECT_EQ(g->args.tileZ, z0 + 10);
      VEC_Vec at;
      OverworldAnimManager_GetPosition(anim, &at);
      EXPECT_EQ(at.x, (g->args.tileX << 16) + 0x8000);
      EXPECT_EQ(at.z, (g->args.tileZ << 16) + 0x12000);
      EXPECT_TRUE(g->heightFound);
      seen.push_back({anim, Seen{g->args.tileX}});
    }
  };
  Press(0x10);
  for (u32 f = 0; f < 200 && PlayerAvatar_GetXPos(fs->playerAvatar) < x0 + 13; f++) {
    ASSERT_EQ(Passes(1), "");
    ASSERT_EQ(fs->task, nullptr) << "no battle from the kit's empty party";
    watch();
  }
  Press(0);
  for (u32 f = 0; f < 30; f++) {
    ASSERT_EQ(Passes(1), "");
    watch();
  }
  ASSERT_EQ(PlayerAvatar_GetXPos(fs->playerAvatar), x0 + 13);
  ASSERT_GE(seen.size(), 3u);
  for (s32 i = 0; i < 3; i++) {
    EXPECT_EQ(seen[i].second.tileX, x0 + 10 + i);
    EXPECT_EQ(seen[i].second.maxFrame, 12) << "swayed to its still frame, tile " << i;
    EXPECT_TRUE(seen[i].second.ended) << i;
  }
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[3].second.tileX, x0 + 13);
  EXPECT_TRUE(seen[3].second.watched && !seen[3].second.ended) << "still under the player";
}

// Grass under a player placed on it stands still from its first tick and
// ends when he steps off.
TEST_F(GameStart, TallGrassUnderAPlacedPlayerStandsStillAndEndsAsHeLeaves) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 12), (s16)(z0 + 10), 3), nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  const OverworldAnimFunc grassTick = TickOf(ov5_021F2EA4(player, 1));
  ASSERT_EQ(Passes(1), "");
  std::vector<OverworldAnimManager *> placed = EffectsTickingWith(grassTick);
  ASSERT_EQ(placed.size(), 1u);
  auto *g = (GrassEffect *)OverworldAnimManager_GetFuncsContext(placed[0]);
  EXPECT_EQ(g->state, GRASS_WATCH);
  EXPECT_EQ(Billboard_GetFrameNum(g->billboard), 12u * 4096);
  Press(0x10);
  for (u32 f = 0; f < 60 && PlayerAvatar_GetXPos(fs->playerAvatar) == x0 + 12; f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(2), "");
  EXPECT_FALSE(OverworldAnimManager_IsActive(placed[0])) << "ended when he left its tile";
}

// A jump down map A's ledge lands in dust at the landing tile's centre,
// 8.0 on in z, for nine frames; the dust stays where it was made.
TEST_F(GameStart, AJumpDownTheLedgeLandsInDustThatPlaysNineFrames) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 10), (s16)(z0 + 11), 1), nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  const OverworldAnimFunc dustTick = TickOf(ov5_021F3638(player));
  ASSERT_NE(dustTick, nullptr);
  Press(0x80);  // down
  OverworldAnimManager *dust = nullptr;
  u32 f = 0;
  for (; f < 120 && !dust; f++) {
    ASSERT_EQ(Passes(1), "");
    std::vector<OverworldAnimManager *> found = EffectsTickingWith(dustTick);
    if (!found.empty()) dust = found[0];
  }
  Press(0);
  ASSERT_NE(dust, nullptr) << "no dust after the jump";
  EXPECT_EQ(MapObject_GetZ(player), z0 + 13);
  VEC_Vec at;
  OverworldAnimManager_GetPosition(dust, &at);
  EXPECT_EQ(at.x, ((x0 + 10) << 16) + 0x8000);
  EXPECT_EQ(at.z, ((z0 + 13) << 16) + 0x8000 + 0x8000);
  u32 ticks = 0;
  for (; ticks < 20 && OverworldAnimManager_IsActive(dust); ticks++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(ticks, 9u) << "ends on its ninth tick after the landing's pass";
}

// Splashes, ripples, the special world's dust and the radar's patches as
// their callers start them on the running map.
TEST_F(GameStartOnMapA, SplashesRipplesAndPatchesFollowTheirRules) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  auto *manager = (FieldEffectManager *)fs->fieldEffMan;
  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  // The splash sits one height step under the object's previous height,
  // its tile y pushing z by 8 raw units a step, a puddle's 1.0 more.
  const FX_fx32 y = MapObject_GetYPrev(player) * 0x8000 - 0x8000;
  using Start = OverworldAnimManager *(*)(MapObject *, s32, s32, s32);
  const std::pair<Start, FX_fx32> splashes[] = {{ov5_021F2AE4, 4096}, {ov5_021F2C38, 0}};
  for (auto [start, lift] : splashes) {
    OverworldAnimManager *splash = start(player, 7, 3, 9);
    ASSERT_NE(splash, nullptr);
    VEC_Vec at;
    OverworldAnimManager_GetPosition(splash, &at);
    EXPECT_EQ(at.x, 7 * 0x10000 + 0x8000);
    EXPECT_EQ(at.y, y);
    EXPECT_EQ(at.z, 9 * 0x10000 + 0x8000 + 3 * 8 + lift);
    u32 frames = 0;
    for (; frames < 20 && OverworldAnimManager_IsActive(splash); frames++) ASSERT_EQ(Passes(1), "");
    EXPECT_LT(frames, 20u) << "played once and ended";
  }
  EXPECT_EQ(MapObject_GetYPrev(player), 0);
  EXPECT_EQ(y, -0x8000) << "previous y 0: -8.0";
  // Mode 0 plays twelve frames once; mode 1 ends at once off shallow water.
  OverworldAnimManager *once = ov5_021F331C(player, 0);
  OverworldAnimManager *lasting = ov5_021F331C(player, 1);
  ASSERT_NE(once, nullptr);
  ASSERT_NE(lasting, nullptr);
  ASSERT_EQ(Passes(1), "");
  EXPECT_FALSE(OverworldAnimManager_IsActive(lasting));
  auto *r = (RippleEffect *)OverworldAnimManager_GetFuncsContext(once);
  VEC_Vec pos;
  MapObject_GetPosPtr(player, &pos);
  EXPECT_EQ(Billboard_GetPos(r->billboard)->z, pos.z + 0x8000) << "on the object, 8.0 on";
  u32 frames = 1;
  for (; frames < 20 && OverworldAnimManager_IsActive(once); frames++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(frames, 12u);
  // The special world's dust needs its sets: a failed check without them,
  // loaded once by the first of two calls.
  const u32 asserts = ftest::gAsserts;
  EXPECT_EQ(ov5_021F3678(player, 2), nullptr);
  EXPECT_EQ(ftest::gAsserts, asserts + 1);
  ov5_021F34B8(manager);
  ov5_021F34B8(manager);
  OverworldAnimManager *umbral = ov5_021F3678(player, 2);
  ASSERT_NE(umbral, nullptr);
  EXPECT_EQ(ftest::gAsserts, asserts + 1);
  VEC_Vec at;
  OverworldAnimManager_GetPosition(umbral, &at);
  EXPECT_EQ(at.x, (MapObject_GetX(player) << 16) + 0x8000);
  EXPECT_EQ(at.y, pos.y + fkit::KitUmbWorldDustLift(2));
  EXPECT_EQ(at.z, (MapObject_GetZ(player) << 16) + 0x8000);
  FieldEffectManager_FinishAnimManager(umbral);
  // A radar patch reports finished when its stopping sequence reaches its
  // end and holds its last frame; on a looping one it never does.
  OverworldAnimManager *patch = ov5_021F3154(fs, 12, 10, 2);
  ASSERT_NE(patch, nullptr);
  OverworldAnimManager_GetPosition(patch, &at);
  EXPECT_EQ(at.x, 12 * 0x10000 + 0x8000);
  EXPECT_EQ(at.z, 10 * 0x10000 + 0x9000);
  auto *shake = (RadarGrassPatch *)OverworldAnimManager_GetFuncsContext(patch);
  u32 ticks = 0;
  for (; ticks < 40 && !ov5_021F31A8(patch); ticks++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(ticks, fkit::kKitGrassSwayFrames + 1);
  EXPECT_EQ(Billboard_GetAnimFrameNum(shake->billboard), fkit::kKitGrassSwayFrames * 4096u);
  FieldEffectManager_FinishAnimManager(patch);
  OverworldAnimManager *looping = ov5_021F3154(fs, 12, 10, 1);
  ASSERT_NE(looping, nullptr);
  Billboard_SetAnimNum(((RadarGrassPatch *)OverworldAnimManager_GetFuncsContext(looping))->billboard, 3);
  ASSERT_EQ(Passes(40), "");
  EXPECT_FALSE(ov5_021F31A8(looping));
  FieldEffectManager_FinishAnimManager(looping);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The map's start runs the bicycle slope watcher in its effect task slots:
// walking south over map A's slope attaches the top's ripple to the prop on
// the top tile and the bottom's on the bottom tile, each started once a
// step onto the tile, so it plays on while the player stands there.
TEST_F(GameStart, StepsOntoTheSlopesTopAndBottomStartTheirRipplesOnce) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  const s32 topZ = z0 + (s32)fkit::kMapASlopeTopZ, bottomZ = z0 + (s32)fkit::kMapASlopeBottomZ;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + fkit::kMapASlopeX), (s16)(topZ - 1), 1), nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  FieldEffectTaskManager *tasks = ((FieldMapWork *)fs->fieldMapWork)->effectTasks;
  u32 watchers = 0;
  for (u32 i = 0; i < tasks->slotCount; i++) watchers += tasks->slots[i].taskTemplate == &sBicycleSlopeWatchTemplate;
  EXPECT_EQ(watchers, 1u);
  auto *props = (MapPropAnimationManager *)fs->mapPropAnimMan;
  MapPropAnimation *ripples[2] = {MapPropAnimationManager_GetAnimation(fkit::kSlopeModels[0], 0, props),
                                  MapPropAnimationManager_GetAnimation(fkit::kSlopeModels[0], 1, props)};
  ASSERT_NE(ripples[0], nullptr);
  ASSERT_NE(ripples[1], nullptr);
  MapProp *prop = nullptr;
  u32 index = 0;
  ASSERT_TRUE(FieldSystem_FindLoadedMapPropByModelID(fs, fkit::kSlopeModels[0], &prop, &index));
  QVS_G3dRenderObj *obj = MapProp_GetRenderObj(prop);
  const auto attached = [&](u32 which) {
    for (QVS_G3dAnmObj *a = obj->anmMat; a; a = a->next)
      if (a == ripples[which]->animation) return true;
    return false;
  };
  EXPECT_FALSE(attached(0) || attached(1)) << "nothing before the slope";
  bool seen[2] = {false, false};
  s32 furthest[2] = {0, 0};
  Press(0x80);
  for (u32 f = 0; f < 120 && PlayerAvatar_GetZPos(fs->playerAvatar) <= bottomZ; f++) {
    ASSERT_EQ(Passes(1), "");
    const s32 z = PlayerAvatar_GetZPos(fs->playerAvatar);
    for (u32 which : {0u, 1u}) {
      if (z != (which ? topZ : bottomZ) || !attached(which)) continue;
      seen[which] = true;
      furthest[which] = std::max(furthest[which], (s32)ripples[which]->animation->frame);
    }
  }
  Press(0);
  EXPECT_TRUE(seen[1]) << "the top's ripple on the top tile";
  EXPECT_TRUE(seen[0]) << "the bottom's ripple on the bottom tile";
  EXPECT_GT(furthest[1], 0) << "played on, not started again, while he stood on the top";
  EXPECT_EQ(PlayerAvatar_GetZPos(fs->playerAvatar), bottomZ + 1);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// A saved object whose graphics id is drawn as a model comes back with the
// continue under the model renderer: its effect object rides the object by
// the id's offset from the table.
TEST_F(GameStart, ASavedModelObjectRidesItsObjectByItsIdsOffset) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject statue;
  statue.localId = 1, statue.graphics = (u16)(fkit::kObjectModelGfx0 + 2), statue.map = (u16)fkit::kMapA;
  statue.x = statue.initialX = (int16_t)(x0 + 8), statue.z = statue.initialZ = (int16_t)(z0 + 4);
  statue.facing = statue.moving = 1;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 5), 1, {statue}), nullptr);
  ASSERT_EQ(Passes(2), "");
  MapObject *object = MapObjMan_LocalMapObjByIndex(sFieldSystem->mapObjMan, 1);
  ASSERT_NE(object, nullptr);
  ASSERT_EQ(MapObject_GetGraphicsID(object), fkit::kObjectModelGfx0 + 2);
  auto *work = (OverworldAnimManager **)MapObject_GetRendererData(object);
  ASSERT_NE(work, nullptr);
  OverworldAnimManager *model = *work;
  ASSERT_NE(model, nullptr) << "the model renderer started its effect";
  VEC_Vec at, pos, jump;
  OverworldAnimManager_GetPosition(model, &at);
  MapObject_GetPosPtr(object, &pos);
  MapObject_GetSpriteJumpOffset(object, &jump);
  const std::array<int32_t, 3> offset = fkit::KitObjectModelOffset(2);
  EXPECT_EQ(at.x, pos.x + jump.x + offset[0]);
  EXPECT_EQ(at.y, pos.y + jump.y + offset[1]);
  EXPECT_EQ(at.z, pos.z + jump.z + offset[2]);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The flower clock's banks on the running map: bank A on tiles 1-4, bank B
// on 18-21 of row 19; a closed bank plays its closing animation out and its
// four flowers end while the other bank idles on.
TEST_F(GameStartOnMapA, FlowerBanksIdleAndAClosedBankEndsAfterItsAnimation) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  auto *manager = (FieldEffectManager *)fs->fieldEffMan;
  ASSERT_FALSE(FieldEffectManager_HasRenderer(manager, FLOWER_RENDERER_KIND));
  ov5_021F4098(fs, 0);
  ASSERT_TRUE(FieldEffectManager_HasRenderer(manager, FLOWER_RENDERER_KIND));
  auto *c = (FlowerContext *)FieldEffectManager_GetRendererContext(manager, FLOWER_RENDERER_KIND);
  for (OverworldAnimManager *f : c->bankB) EXPECT_EQ(f, nullptr) << "bank A alone";
  ov5_021F4098(fs, 1);
  for (u32 i = 0; i < FLOWER_BANK_SIZE; i++) {
    for (auto [bank, x0] : {std::pair{c->bankA, 1}, std::pair{c->bankB, 18}}) {
      ASSERT_NE(bank[i], nullptr);
      VEC_Vec at;
      OverworldAnimManager_GetPosition(bank[i], &at);
      EXPECT_EQ(at.x, ((x0 + (s32)i) << 16) + 0x8000);
      EXPECT_EQ(at.z, (19 << 16) + 0x8000);
    }
  }
  ASSERT_EQ(Passes(10), "");
  for (OverworldAnimManager *f : c->bankA) EXPECT_TRUE(OverworldAnimManager_IsActive(f)) << "idling in a loop";
  ov5_021F416C(fs, 0);
  u32 passes = 0;
  for (; passes < 20 && OverworldAnimManager_IsActive(c->bankA[3]); passes++) ASSERT_EQ(Passes(1), "");
  EXPECT_LT(passes, 20u);
  for (u32 i = 0; i < FLOWER_BANK_SIZE; i++) {
    EXPECT_FALSE(OverworldAnimManager_IsActive(c->bankA[i])) << i;
    EXPECT_TRUE(OverworldAnimManager_IsActive(c->bankB[i])) << i;
  }
}

// Tire stacks and punching bags: a stack past the slots given makes
// nothing, a toppled stack's four animations end it once and a second
// topple changes nothing; a bag swings away from the hit, a new swing
// clears its finished bit at once, and a step of 0 ends a swing at frame 0.
TEST_F(GameStartOnMapA, TireStacksToppleOnceAndBagsSwingAwayFromTheHit) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  auto *manager = (FieldEffectManager *)fs->fieldEffMan;
  FieldEffectManager_InitRenderer(manager, KOFESLEGLE_RENDERER_KIND);
  KofeslegleGymObjectRenderer *c = KofeslegleGymObjectRenderer_InitContext(manager, 2, 1);
  ASSERT_NE(c, nullptr);
  const u32 asserts = ftest::gAsserts;
  OverworldAnimManager *stacks[2] = {KofeslegleGymObjectRenderer_InitTireStackRenderer(fs, 3, 4, 0x1000),
                                     KofeslegleGymObjectRenderer_InitTireStackRenderer(fs, 5, 4, 0)};
  ASSERT_NE(stacks[0], nullptr);
  ASSERT_NE(stacks[1], nullptr);
  EXPECT_EQ(c->tireStacks[0], stacks[0]);
  EXPECT_EQ(KofeslegleGymObjectRenderer_InitTireStackRenderer(fs, 7, 4, 0), nullptr);
  EXPECT_EQ(ftest::gAsserts, asserts + 1) << "past the slots: a failed check";
  VEC_Vec at, ground = {(3 << 16) + 0x8000, 0, (4 << 16) + 0x8000};
  MapObject_RecalculatePositionHeight(fs, &ground);
  OverworldAnimManager_GetPosition(stacks[0], &at);
  EXPECT_EQ(at.x, ground.x);
  EXPECT_EQ(at.y, ground.y + 0x1000 + 0x6000);
  KofeslegleGymObjectRenderer_PlayToppleTireStackAnim(stacks[0]);
  auto *t = (TireStack *)OverworldAnimManager_GetFuncsContext(stacks[0]);
  ASSERT_NE(t->topple, nullptr);
  EXPECT_EQ(t->state, 1);
  EXPECT_FALSE(KofeslegleGymObjectRenderer_IsTireStackAnimationFinished(stacks[0]));
  u32 passes = 0;
  for (; passes < 20 && !KofeslegleGymObjectRenderer_IsTireStackAnimationFinished(stacks[0]); passes++)
    ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(passes, fkit::kFieldEffectAnimFrames) << "one frame a tick to the end";
  EXPECT_EQ(t->state, 0);
  ToppleBlock *block = t->topple;
  KofeslegleGymObjectRenderer_PlayToppleTireStackAnim(stacks[0]);
  EXPECT_EQ(ftest::gAsserts, asserts + 2) << "toppled again: a failed check";
  EXPECT_EQ(t->topple, block);
  EXPECT_EQ(t->state, 0);
  ASSERT_EQ(Passes(2), "");
  EXPECT_TRUE(KofeslegleGymObjectRenderer_IsTireStackAnimationFinished(stacks[0])) << "stays finished";

  OverworldAnimManager *bag = KofeslegleGymObjectRenderer_InitPunchingBagRenderer(fs, 6, 6, 0);
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(KofeslegleGymObjectRenderer_InitPunchingBagRenderer(fs, 7, 6, 0), nullptr);
  auto *b = (PunchingBag *)OverworldAnimManager_GetFuncsContext(bag);
  EXPECT_EQ(b->frameStep, 4096);
  KofeslegleGymObjectRenderer_StartPunchingBagAnimation(bag, 0, 0);  // hit from the north
  EXPECT_EQ(b->flags, BAG_BOUND | 1);
  for (passes = 0; passes < 20 && !KofeslegleGymObjectRenderer_IsPunchingBagAnimFinished(bag); passes++)
    ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(passes, fkit::kFieldEffectAnimFrames);
  EXPECT_EQ(b->flags, BAG_BOUND | BAG_FINISHED);
  KofeslegleGymObjectRenderer_StartPunchingBagAnimation(bag, 2, 1);
  EXPECT_FALSE(KofeslegleGymObjectRenderer_IsPunchingBagAnimFinished(bag)) << "cleared at once";
  EXPECT_EQ(b->animation.frame, 0);
  KofeslegleGymObjectRenderer_UpdateBagFrameDelta(bag, 0);
  KofeslegleGymObjectRenderer_StartPunchingBagAnimation(bag, 1, 0);
  ASSERT_EQ(Passes(1), "");
  EXPECT_TRUE(KofeslegleGymObjectRenderer_IsPunchingBagAnimFinished(bag)) << "a step of 0 at frame 0 ends it";
  EXPECT_EQ(ftest::gAsserts, asserts + 3);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The beam gym on map A: a beam before a map object two tiles ahead stops
// at the object (step 1 of the tables), one facing the north wall five
// tiles off stops at the wall's centre (step 4), one with nothing in its
// reach takes the reach's own step; props stand below and behind their
// tile's centre, kind 7 on model 8, kind 8 placing nothing.
TEST_F(GameStart, BeamsStopAtWhatStandsInTheirWayAndPropsTakeTheirModels) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject person;
  person.localId = 1, person.graphics = 3, person.map = (u16)fkit::kMapA;
  person.x = person.initialX = (int16_t)(x0 + 6), person.z = person.initialZ = (int16_t)(z0 + 5);
  person.facing = person.moving = 2;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 5), 3, {person}), nullptr);
  ASSERT_EQ(Passes(2), "");
  FieldSystem *fs = sFieldSystem;
  auto *manager = (FieldEffectManager *)fs->fieldEffMan;
  FieldEffectManager_InitRenderer(manager, BEAM_RENDERER_KIND);
  auto *c = (BeamContext *)FieldEffectManager_GetRendererContext(manager, BEAM_RENDERER_KIND);
  ASSERT_NE(c, nullptr);
  MapObject *trainer = PlayerAvatar_GetMapObject(fs->playerAvatar);
  const auto expectAt = [&](OverworldAnimManager *anim, u32 d, u32 s, const char *what) {
    const Beam *b = (const Beam *)OverworldAnimManager_GetFuncsContext(anim);
    const std::array<int32_t, 3> offset = fkit::KitBeamOffset(d, s), scale = fkit::KitBeamScale(d, s);
    EXPECT_EQ(b->step, (s8)s) << what;
    EXPECT_EQ(b->offset.x, offset[0]) << what;
    EXPECT_EQ(b->offset.z, offset[2]) << what;
    EXPECT_EQ(b->scale.z, scale[2]) << what;
    EXPECT_EQ(b->angles[0], fkit::KitBeamAngles(d)[0]) << what;
    VEC_Vec at, p;
    OverworldAnimManager_GetPosition(anim, &at);
    MapObject_GetPosPtr(trainer, &p);
    EXPECT_EQ(at.x, p.x + offset[0]) << what;
    EXPECT_EQ(at.z, p.z + offset[2]) << what;
  };
  OverworldAnimManager *beam = ov5_021F4840(manager, trainer, 5, 1);
  ASSERT_NE(beam, nullptr);
  ASSERT_EQ(Passes(1), "");
  expectAt(beam, 3, 1, "the object two tiles east");
  MapObject_TryFace(trainer, 0);
  ASSERT_EQ(Passes(1), "");
  expectAt(beam, 0, 4, "the wall five tiles north");
  OverworldAnimManager *shorter = ov5_021F4840(manager, trainer, 3, 1);
  ASSERT_EQ(Passes(1), "");
  expectAt(shorter, 0, 3, "nothing in three tiles");
  VEC_Vec hit;
  EXPECT_EQ(GymBeam_Scan(trainer, 5, &hit), 4);
  EXPECT_EQ(hit.z, ((z0 + 0) << 16) + 0x8000);
  EXPECT_EQ(hit.y, 0);

  const u32 asserts = ftest::gAsserts;
  OverworldAnimManager *prop = ov5_021F4CEC(manager, x0 + 8, z0 + 8, 7);
  ASSERT_NE(prop, nullptr);
  auto *p = (BeamProp *)OverworldAnimManager_GetFuncsContext(prop);
  EXPECT_EQ(p->kind, 7);
  EXPECT_EQ(p->renderObj.resMdl, c->models[8].model);
  VEC_Vec at, ground = {((x0 + 8) << 16) + 0x8000, 0, ((z0 + 8) << 16) + 0x8000};
  MapObject_RecalculatePositionHeight(fs, &ground);
  OverworldAnimManager_GetPosition(prop, &at);
  EXPECT_EQ(at.y, ground.y - 0x3000);
  EXPECT_EQ(at.z, ground.z - 0x4000);
  EXPECT_EQ(ov5_021F4CEC(manager, x0 + 8, z0 + 8, 8), nullptr);
  EXPECT_EQ(ftest::gAsserts, asserts + 1) << "kind 8: a failed check";
  ASSERT_EQ(Passes(2), "");
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The underground's effects on the running map's manager: floor textures
// sit on their tile's edge and grow by steps to their target, never
// shrinking; texture 32 draws member 25's model; the OK emote follows its
// object 60 ticks and ends on the 61st; the puff ignores the tile's y; the
// drill bores one tile ahead of its object.
TEST_F(GameStartOnMapA, FloorTexturesGrowAndTheEmotesPuffAndDrillSitByTheirRules) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  FieldSystem *fs = sFieldSystem;
  auto *manager = (FieldEffectManager *)fs->fieldEffMan;
  for (u32 kind : {3u, 5u, 6u, 7u, 8u, 9u, 10u})
    if (!FieldEffectManager_HasRenderer(manager, kind)) FieldEffectManager_InitRenderer(manager, kind);
  auto *floors = (FloorTextureContext *)FieldEffectManager_GetRendererContext(manager, FLOOR_TEXTURE_RENDERER_KIND);
  ASSERT_NE(floors, nullptr);
  for (const Simple3DModel &m : floors->models) EXPECT_NE(m.model, nullptr);
  OverworldAnimManager *still = ov5_DrawFloorTexture(fs, 3, 4, 2, 32);
  OverworldAnimManager *growing = ov5_DrawGrowingFloorTexture(fs, 5, 4, 3, 31);
  OverworldAnimManager *none = ov5_DrawGrowingFloorTexture(fs, 7, 4, 0, 0);
  ASSERT_TRUE(still && growing && none);
  VEC_Vec at;
  OverworldAnimManager_GetPosition(still, &at);
  EXPECT_EQ(at.x, 3 * 0x10000 + 0x9000);
  EXPECT_EQ(at.z, 4 * 0x10000) << "the tile's edge";
  auto *g = (FloorTexture *)OverworldAnimManager_GetFuncsContext(growing);
  std::vector<float> scales;
  for (u32 i = 0; i < 16; i++) {
    ASSERT_EQ(Passes(1), "");
    scales.push_back(g->scale);
  }
  EXPECT_EQ(scales[0], 0.25f);
  EXPECT_EQ(scales[11], 3.0f);
  EXPECT_EQ(scales[15], 3.0f) << "held at its target";
  EXPECT_EQ(((FloorTexture *)OverworldAnimManager_GetFuncsContext(still))->scale, 2.0f) << "never shrinks";
  EXPECT_EQ(((FloorTexture *)OverworldAnimManager_GetFuncsContext(none))->scale, 0.0f) << "a target of 0 never grows";

  MapObject *player = PlayerAvatar_GetMapObject(fs->playerAvatar);
  OverworldAnimManager *ok = ov5_021F5488(player);
  OverworldAnimManager *flag = ov5_021F511C(player);
  ASSERT_TRUE(ok && flag);
  u32 ticks = 0;
  for (; ticks < 80 && OverworldAnimManager_IsActive(ok); ticks++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(ticks, 61u) << "60 ticks of following, ended on the 61st";
  VEC_Vec pos;
  MapObject_GetPosPtr(player, &pos);
  OverworldAnimManager_GetPosition(flag, &at);
  EXPECT_EQ(at.z, pos.z - 0xA000);
  EXPECT_EQ(at.x, pos.x);
  FieldEffectManager_FinishAnimManager(flag);

  ov5_021F5634(fs, 6, 9, 2);
  MapObject_TryFace(player, 3);
  OverworldAnimManager *drill = ov5_021F58FC(player, 0, 0, 0);
  ASSERT_NE(drill, nullptr);
  OverworldAnimManager_GetPosition(drill, &at);
  EXPECT_EQ(at.x, pos.x + 0x10000);
  EXPECT_EQ(at.z, pos.z);
  OverworldAnimManager *puff = nullptr;
  for (OverworldAnimManager *o : EffectsTickingWith(FieldEffectOneShot_Tick))
    if (o->render != FieldEffectOneShot_Render) puff = o;
  ASSERT_NE(puff, nullptr);
  OverworldAnimManager_GetPosition(puff, &at);
  EXPECT_EQ(at.x, 6 * 0x10000 + 0x8000);
  EXPECT_EQ(at.y, 0xA000) << "10.0 over y 0, whatever the tile's y";
  EXPECT_EQ(at.z, 2 * 0x10000);
  for (ticks = 0; ticks < 20 && OverworldAnimManager_IsActive(puff); ticks++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(ticks, fkit::kFieldEffectAnimFrames + 1) << "a tick longer than its animation";
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// Sparkles share one billboard set, loaded for the first and freed after
// the last; each plays its animation five times at the five speeds (3, 2,
// 3, 5 and 3 ticks to the end of frames 0-2) and ends on the tick after.
TEST_F(GameStartOnMapA, SparklesShareTheirSetAndPlayFiveTimes) {
  ASSERT_NO_FATAL_FAILURE(StartOnMapA());
  auto *manager = (FieldEffectManager *)sFieldSystem->fieldEffMan;
  auto *counter = (BerrySparkleCounter *)FieldEffectManager_GetRendererContext(manager, BERRY_SPARKLE_COUNTER_KIND);
  ASSERT_NE(counter, nullptr);
  ASSERT_NE(FieldEffectManager_GetRendererContext(manager, BERRY_MOISTURE_RENDERER_KIND), nullptr);
  EXPECT_FALSE(counter->enabled);
  MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
  OverworldAnimManager *first = BerryPatchGraphics_NewSparkleEffect(player);
  ASSERT_NE(first, nullptr);
  const auto *s = (const BerrySparkleEffect *)OverworldAnimManager_GetFuncsContext(first);
  ASSERT_NE(s->billboard, nullptr);
  EXPECT_TRUE(counter->enabled);
  VEC_Vec at, drawn;
  OverworldAnimManager_GetPosition(first, &at);
  ov5_021ECDA0(player, &drawn);
  EXPECT_EQ(at.z, drawn.z + 0x8000) << "8.0 on from the draw position";
  ASSERT_EQ(Passes(4), "");
  OverworldAnimManager *second = BerryPatchGraphics_NewSparkleEffect(player);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(counter->count, 2);
  u32 ticks = 4;
  for (; ticks < 40 && OverworldAnimManager_IsActive(first); ticks++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(ticks, 17u);
  EXPECT_EQ(counter->count, 1);
  EXPECT_TRUE(counter->enabled) << "still in use by the second";
  for (u32 f = 0; f < 40 && OverworldAnimManager_IsActive(second); f++) ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(counter->count, 0);
  EXPECT_FALSE(counter->enabled) << "freed after the last";
  EXPECT_NE(BerryPatchGraphics_NewSparkleEffect(player), nullptr);
  EXPECT_TRUE(counter->enabled) << "loaded again for the next";
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// A saved berry patch on map A: its soil shows the moisture model the
// patch record reads while a berry grows there, follows the record each
// frame, and hides while the patch is empty or the object hidden.
TEST_F(GameStart, APlantedPatchShowsItsSoilsMoistureAndAnEmptyOneNone) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject patch;
  patch.localId = 1, patch.graphics = BERRY_PATCH_GRAPHICS_ID, patch.movementType = 47, patch.map = (u16)fkit::kMapA;
  patch.x = patch.initialX = (int16_t)(x0 + 6), patch.z = patch.initialZ = (int16_t)(z0 + 7);
  patch.data[0] = 70;
  ASSERT_NE(ContinueOnMapAAt((s16)(x0 + 4), (s16)(z0 + 5), 1, {patch}), nullptr);
  FieldSystem *fs = sFieldSystem;
  auto *patches = (BerryPatch *)MiscSaveBlock_GetBerryPatches(fs->saveData);
  patches[70] = {1, 3, 100, 0, 0, 0, 0, 60, 0, 0, 1};
  ASSERT_EQ(Passes(3), "");
  MapObject *object = MapObjMan_LocalMapObjByIndex(fs->mapObjMan, 1);
  ASSERT_NE(object, nullptr);
  auto *manager = (FieldEffectManager *)fs->fieldEffMan;
  OverworldAnimManagerList *list = manager->animManagers;
  BerryMoistureEffect *soil = nullptr;
  for (s32 i = 0; i < list->capacity && !soil; i++) {
    OverworldAnimManager *a = &list->slots[i];
    auto *m = (BerryMoistureEffect *)OverworldAnimManager_GetFuncsContext(a);
    if (OverworldAnimManager_IsActive(a) && m->object == object && m->context ==
        FieldEffectManager_GetRendererContext(manager, BERRY_MOISTURE_RENDERER_KIND))
      soil = m;
  }
  ASSERT_NE(soil, nullptr) << "the patch's graphics started its soil";
  const u32 moisture = BerryPatches_GetMoisture(fs, object);
  EXPECT_FALSE(soil->hidden);
  EXPECT_EQ((u32)soil->moisture, moisture);
  EXPECT_EQ(moisture, 2u) << "60: the wettest model";
  patches[70].growthStage = 0;
  ASSERT_EQ(Passes(1), "");
  EXPECT_TRUE(soil->hidden) << "an empty patch";
  patches[70].growthStage = 3;
  MapObject_SetStatusFlagOn(object, MAP_OBJ_STATUS_HIDDEN);
  ASSERT_EQ(Passes(1), "");
  EXPECT_TRUE(soil->hidden) << "a hidden patch";
  MapObject_SetStatusFlagOff(object, MAP_OBJ_STATUS_HIDDEN);
  ASSERT_EQ(Passes(1), "");
  EXPECT_FALSE(soil->hidden);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// Walking south out of map A's fog into the snowing zone: the weathers
// change one after the other, the fog fading its density table out before
// the snow loads and fades in.
TEST_F(GameStart, WalkingIntoTheSnowZoneFadesTheFogOutThenTheSnowIn) {
  const s16 x0 = fkit::kMapACellX * 32, z0 = fkit::kMapACellZ * 32;
  romfix::FSavedMapObject player;
  player.localId = PLAYER_LOCAL_ID, player.movementType = PLAYER_MAP_OBJECT_MOVEMENT_TYPE, player.script = 0;
  player.map = (u16)fkit::kMapA, player.x = player.initialX = (int16_t)(x0 + 4);
  player.z = player.initialZ = (int16_t)(z0 + 31), player.facing = player.moving = 1;
  SaveOnMapA({(s32)fkit::kMapA, -1, x0 + 4, z0 + 31, 1}, {player}, 1, {}, 0, 0, nullptr, 0, 18);
  PlayerAvatar *avatar = ContinueOnSavedMap();
  ASSERT_NE(avatar, nullptr);
  FieldSystem *fs = sFieldSystem;
  auto *director = (WeatherDirector *)((FieldMapWork *)fs->fieldMapWork)->weatherDirector;
  ASSERT_NE(director, nullptr);
  ASSERT_EQ(Passes(2), "");
  ASSERT_EQ(ov5_021D5FE0(director), 18u) << "the saved fog";
  const auto *fog = (const FogManager *)fs->fogMan;
  Press(0x80);
  for (u32 f = 0; f < 30 && PlayerAvatar_GetZPos(avatar) != z0 + 32; f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(PlayerAvatar_GetZPos(avatar), z0 + 32);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(fs->location->mapId, (s32)fkit::kMapSnowZone);
  EXPECT_NE(director->transitionTask, nullptr);
  std::vector<u32> steps, far;
  for (u32 f = 0; f < 2000 && director->transitionTask; f++) {
    if (steps.empty() || steps.back() != director->step) steps.push_back(director->step);
    if (ov5_021D5FE0(director) == 18u) far.push_back(fog->densities[31]);
    ASSERT_EQ(Passes(1), "");
  }
  EXPECT_EQ(director->transitionTask, nullptr) << "the transition ended";
  EXPECT_EQ(ov5_021D5FE0(director), fkit::kMapSnowZoneWeather);
  // Step 0 asks the fog to fade out in the zone change's own frame.
  EXPECT_EQ(steps, (std::vector<u32>{1, 2, 3, 4, 5})) << "one weather after the other";
  ASSERT_FALSE(far.empty());
  EXPECT_TRUE(std::is_sorted(far.rbegin(), far.rend())) << "the fog only thins";
  EXPECT_EQ(far.front(), 124u) << "from full density";
  EXPECT_LE(far.back(), 8u) << "to nearly none before the fog unloads";
  // 16 frames' wait, then a level every second frame over 127 levels.
  EXPECT_GE(far.size(), 16u + 2 * 126);
}

// The rididirozo riruv on two of its floors: the map's start writes the
// first entry's defaults into the saved area (or keeps a re-entry's), and
// the story's two fixed spots start map A's scripts 2 and 4 (each sets
// 0x4001 to its id) when the player presses on into the blocked tile.
class Riruv : public SignScripts {
 protected:
  static constexpr u16 kProgressVar = 16469, kPuzzleFinishedFlag = 2477;
  struct Saved {
    u32 state;
    s16 angles[3];
    u16 movingPlatforms;
    u32 boulders;
  };
  static_assert(sizeof(Saved) == 16);
  // `maps` and `attributes`, when given, are archives 181 and 182 in
  // place of the kit's.
  void ContinueAt(u32 map, s16 x, s16 z, s8 facing, const Saved &saved, const std::vector<uint16_t> &flags = {},
                  u16 progress = 0, const romfix::Bytes &maps = {}, const romfix::Bytes &attributes = {}) {
    ASSERT_NO_FATAL_FAILURE(Restage(maps, attributes));
    SaveInFeature(map, x, z, facing, VIZURIDID_FEATURE, &saved, sizeof saved, {}, flags, {{kProgressVar, progress}});
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
    fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
  }
  // The game saved since, continued anew from its own file.
  void ContinueFromTheSave() {
    const Bytes file = ReadSave();
    ASSERT_NO_FATAL_FAILURE(Restage({}, {}));
    WriteSave(file);
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
  }
  // A fresh machine with the area's archives and map A's scripts.
  void Restage(const romfix::Bytes &maps, const romfix::Bytes &attributes) {
    TearDown();
    SetUp();
    for (const char *archive : {"a/1/8/1", "a/1/8/2", "a/1/8/3"}) UseKitFile(archive);
    if (!maps.empty()) {
      ASSERT_TRUE(romfix::WriteFile("a/1/8/1", maps));
    }
    if (!attributes.empty()) {
      ASSERT_TRUE(romfix::WriteFile("a/1/8/2", attributes));
    }
    std::vector<fkit::FieldScript> entries(20);
    for (fkit::FieldScript &e : entries) e.Cmd("End");
    entries[1] = fkit::FieldScript().Cmd("SetVarFromValue", {0x4001, 2}).Cmd("End");
    entries[3] = fkit::FieldScript().Cmd("SetVarFromValue", {0x4001, 4}).Cmd("End");
    // Scripts 6-8: the legendary's shadow shown, finished, and one asked
    // past the table.
    entries[4] = fkit::FieldScript().Cmd("SetVarFromValue", {0x4001, 5}).Cmd("End");  // pit 6's
    entries[5] = fkit::FieldScript().Cmd("StartRididirozoRiruvRikrukouthShadowEvent", {0}).Cmd("End");
    entries[6] = fkit::FieldScript().Cmd("FinishRididirozoRiruvRikrukouthShadowEvent").Cmd("End");
    entries[7] = fkit::FieldScript().Cmd("StartRididirozoRiruvRikrukouthShadowEvent", {1}).Cmd("End");
    // Scripts 9-11: an object added and one deleted by local id, the
    // saved angles reset.
    entries[8] = fkit::FieldScript().Cmd("AddRididirozoRiruvMapObject", {129}).Cmd("End");
    entries[9] = fkit::FieldScript().Cmd("DeleteRididirozoRiruvMapObject", {128}).Cmd("End");
    entries[10] = fkit::FieldScript().Cmd("ResetRididirozoRiruvPersistedCameraAngles").Cmd("End");
    std::vector<romfix::Bytes> members(fkit::kScriptMembers, romfix::Bytes{0});
    members[fkit::kMapAInitScripts] = fkit::KitMapAInitScripts();
    members[fkit::kMapA] = romfix::ScriptFile(entries);
    ASSERT_TRUE(romfix::WriteFile("a/0/1/0", romfix::Varc(members)));
  }
  static Saved SavedArea() {
    Saved saved;
    std::memcpy(&saved, VizuRidid_GetPersistedData(sFieldSystem), sizeof saved);
    return saved;
  }
  // Holds the key until the bump has ended the movement, then lets go.
  void PressOn(u32 key) {
    Press(key);
    ASSERT_EQ(Passes(12), "");
    Press(0);
    RunOut();
  }
};

TEST_F(Riruv, AFirstEntrySetsThePlatformAndPuzzleDefaultsAndAReEntryKeepsTheSavedOnes) {
  const struct {
    u32 map;
    u32 state;
    bool puzzleFinished;
    u16 platforms;
    u32 boulders;
    u32 platform;  // the current one, the count for none
  } cases[] = {
      {fkit::kMapRiruvLookout, 0, false, 0x69F, 7, 2},  // not standing on one
      {fkit::kMapRiruvLegendaryRoom, 0, false, 0x88, 7, 0},
      {fkit::kMapRiruvLegendaryRoom, 0, true, 0x88, 0x1DC0, 0},
      // Saved after an entry: the flags and the other state bits stay; a
      // saved platform past the floor's is none.
      {fkit::kMapRiruvLookout, 0x1 | 1u << 25, true, 0x123, 0x45, 1},
      {fkit::kMapRiruvLookout, 0x1 | 3u << 25, true, 0x123, 0x45, 2},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.map << " state " << c.state);
    const s16 x = c.map == fkit::kMapRiruvLookout ? 89 : 15, z = c.map == fkit::kMapRiruvLookout ? 60 : 20;
    Saved saved = {c.state, {1, 2, 3}, (u16)(c.state ? 0x123 : 0xFFFF), c.state ? 0x45u : 0xFFFFFFFFu};
    std::vector<uint16_t> flags;
    if (c.puzzleFinished) flags.push_back(kPuzzleFinishedFlag);
    ASSERT_NO_FATAL_FAILURE(ContinueAt(c.map, x, z, 1, saved, flags));
    ASSERT_NE(DynamicMapFeatures_GetData(sFieldSystem), nullptr) << "the system runs with the field map";
    const Saved now = SavedArea();
    // Bits 1-24 are the hidden ghost groups, which a first entry on the
    // lookout takes from its file.
    // Bits 25-28 the current platform.
    EXPECT_EQ(now.state & ~(0xFFFFFFu << 1) & ~(0xFu << 25), (c.state | 1u) & ~(0xFu << 25));
    EXPECT_EQ(now.state >> 25 & 0xF, c.platform);
    EXPECT_EQ(((VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem))->platforms.currentIndex, (s32)c.platform);
    EXPECT_EQ(now.movingPlatforms, c.platforms);
    EXPECT_EQ(now.boulders, c.boulders);
    EXPECT_EQ(now.angles[0], 1);
    EXPECT_EQ(now.angles[2], 3);
  }
}

// Into the lookout's ledge north from (89, 57) at height 65 once the
// progress is 10, and into the room's south tile from (15, 25) at
// height 1, whatever the progress; anywhere else, facing elsewhere or
// earlier in the story nothing starts.
TEST_F(Riruv, PressingIntoTheStorysBlockedTilesStartsTheirScripts) {
  const struct {
    u32 map;
    s16 x, z;
    s32 height;
    s8 facing;
    u32 key;
    u16 progress;
    u16 script;
    s32 endZ;  // where the press leaves him: two steps on unless a blocked tile holds him
  } cases[] = {
      {fkit::kMapRiruvLookout, 89, 57, 130, 0, 0x40, 10, 2, 57},
      {fkit::kMapRiruvLookout, 89, 57, 131, 0, 0x40, 14, 2, 57},
      {fkit::kMapRiruvLookout, 89, 57, 130, 0, 0x40, 9, 0, 57},
      {fkit::kMapRiruvLookout, 89, 57, 132, 0, 0x40, 10, 0, 57},
      {fkit::kMapRiruvLegendaryRoom, 15, 25, 2, 1, 0x80, 0, 4, 25},
      {fkit::kMapRiruvLegendaryRoom, 15, 25, 2, 0, 0x40, 0, 0, 23},
      {fkit::kMapRiruvLegendaryRoom, 14, 25, 2, 1, 0x80, 0, 0, 27},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.map << " (" << c.x << ", " << c.height << ", " << c.z << ") progress "
                                    << c.progress);
    ASSERT_NO_FATAL_FAILURE(ContinueAt(c.map, c.x, c.z, c.facing, Saved{1, {}, 0, 0}, {}, c.progress));
    MapObject_SetY(PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar), c.height);
    ASSERT_NO_FATAL_FAILURE(PressOn(c.key));
    EXPECT_EQ(Var(0x4001), c.script);
    EXPECT_EQ(PlayerAvatar_GetZPos(sFieldSystem->playerAvatar), c.endZ);
  }
}

// The story's two tiles are walls whatever the terrain says; the tiles
// beside them are the terrain's, answered no.
TEST_F(Riruv, TheStorysTwoTilesAlwaysCollide) {
  const struct {
    u32 map;
    s32 x, z;
    bool blocked;
  } cases[] = {{fkit::kMapRiruvLookout, 89, 56, true},       {fkit::kMapRiruvLookout, 15, 26, false},
               {fkit::kMapRiruvLookout, 89, 57, false},      {fkit::kMapRiruvLegendaryRoom, 15, 26, true},
               {fkit::kMapRiruvLegendaryRoom, 89, 56, false}, {fkit::kMapRiruvLegendaryRoom, 16, 26, false}};
  for (u32 map : {fkit::kMapRiruvLookout, fkit::kMapRiruvLegendaryRoom}) {
    ASSERT_NO_FATAL_FAILURE(ContinueAt(map, 10, 10, 1, Saved{1, {}, 0, 0}));
    for (const auto &c : cases) {
      if (c.map != map) continue;
      SCOPED_TRACE(testing::Message() << map << " (" << c.x << ", " << c.z << ")");
      BOOL collides = 7;
      EXPECT_EQ(DynamicMapFeatures_CheckCollision(sFieldSystem, c.x, c.z, 0, &collides), c.blocked);
      EXPECT_EQ(collides, c.blocked);
    }
  }
}

// A step onto the room's event tile runs the first of its two events
// whose condition holds: at progress 5 the first only sets the progress;
// otherwise the second's one-call commands run back to back and its
// script runs before the list ends.
TEST_F(Riruv, AStepOntoAnEventTileRunsTheFirstEventWhoseConditionHolds) {
  const struct {
    u16 progress, endProgress;
    bool puzzleFlag;
    u16 script;
  } cases[] = {{0, 3, true, 2}, {5, 99, false, 0}, {14, 3, true, 2}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "progress " << c.progress);
    ASSERT_NO_FATAL_FAILURE(
        ContinueAt(fkit::kMapRiruvLegendaryRoom, 16, 25, 0, Saved{1, {}, 0, 0}, {}, c.progress));
    MapObject_SetY(PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar), 2);
    ASSERT_NO_FATAL_FAILURE(PressOn(0x40));
    EXPECT_EQ(Var(kProgressVar), c.endProgress);
    EXPECT_EQ((SavedArea().boulders >> 16 & 1) != 0, c.puzzleFlag);
    EXPECT_EQ(Var(0x4001), c.script);
    auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
    EXPECT_EQ(system->loadedEvent.active, 0u) << "the list has ended";
    EXPECT_FALSE(FieldSystem_IsRunningTask(sFieldSystem));
  }
}

// The kit's other events on the row: a list that ends at once, one that
// stops at a command past the table, and the shadow shown to its end
// before the next command.
TEST_F(Riruv, AnEventListEndsAtItsEndOrAtACommandPastTheTable) {
  const struct {
    s16 x;
    u16 endProgress;
  } cases[] = {{17, 1}, {18, 7}, {19, 8}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "x " << c.x);
    ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLegendaryRoom, c.x, 25, 0, Saved{1, {}, 0, 0}, {}, 1));
    MapObject_SetY(PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar), 2);
    auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
    Press(0x40);
    bool shadowShown = false, progressWhileShown = false;
    for (u32 frame = 0; frame < 40; frame++) {
      ASSERT_EQ(Passes(1), "");
      if (frame == 12) Press(0);
      if (system->shadowAnimManager) shadowShown = true, progressWhileShown |= Var(kProgressVar) == c.endProgress;
    }
    RunOut();
    EXPECT_EQ(Var(kProgressVar), c.endProgress);
    EXPECT_EQ(shadowShown, c.x == 19);
    EXPECT_FALSE(progressWhileShown) << "the next command waits for the shadow";
    EXPECT_EQ(system->loadedEvent.active, 0u);
    EXPECT_EQ(system->shadowAnimManager, nullptr) << "the shadow is removed once it has run";
    EXPECT_FALSE(FieldSystem_IsRunningTask(sFieldSystem));
  }
}

// The map's start loads its floor's file and the one below's: the
// lookout's four sections over 582's empty file; in the room, with no
// floor below, the second slot stays empty.
TEST_F(Riruv, TheMapsStartLoadsItsFloorsFileAndTheOneBelow) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 89, 60, 1, Saved{}));
  auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
  ASSERT_NE(system, nullptr);
  const VizuRididMapFile *active = &system->activeMapFile, *below = &system->inactiveMapFile;
  EXPECT_EQ(active->mapId, fkit::kMapRiruvLookout);
  EXPECT_EQ(VizuRididMapFile_GetFloatingPlatformCount(active), 2u);
  EXPECT_EQ(VizuRididMapFile_GetFloatingPlatformSectionSize(active), 4u + 2 * 20);
  EXPECT_EQ(VizuRididMapFile_GetFloatingPlatformJumpPointCount(active), 1u);
  EXPECT_EQ(VizuRididMapFile_GetCameraAngleCount(active), 1u);
  const u8 *platforms = VizuRididMapFile_GetFloatingPlatformSectionTemplates(active);
  ASSERT_NE(platforms, nullptr);
  s16 secondX;
  std::memcpy(&secondX, platforms + 20 + 4, 2);
  EXPECT_EQ(secondX, 92);
  const u8 *jump = VizuRididMapFile_GetFloatingPlatformJumpPointTemplates(active);
  ASSERT_NE(jump, nullptr);
  EXPECT_EQ(jump[38], 1) << "lands on the second platform";
  ASSERT_NE(system->activeGhostProps.header, nullptr);
  EXPECT_EQ(system->activeGhostProps.triggers, system->activeGhostProps.header + 12 + 12);
  u32 group;
  std::memcpy(&group, system->activeGhostProps.triggers, 4);
  EXPECT_EQ(group, 2u);
  EXPECT_EQ(below->mapId, fkit::kMapRiruvLegendaryRoom);
  EXPECT_NE(below->buffer, nullptr);
  EXPECT_EQ(VizuRididMapFile_GetFloatingPlatformCount(below), 0u);
  EXPECT_EQ(VizuRididMapFile_GetCameraAngleTemplates(below), nullptr);
  EXPECT_EQ(system->inactiveGhostProps.header, nullptr);

  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLegendaryRoom, 10, 10, 1, Saved{}));
  system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->inactiveMapFile.mapId, (u32)VIZURIDID_MAP_NONE);
  EXPECT_EQ(system->inactiveMapFile.buffer, nullptr);
}

// A damaged archive: each failure is one line naming the member and the
// field; the section that does not fit is absent (with the ones after it
// when its own size is off), the others are kept.
TEST_F(Riruv, AMapFileSectionThatDoesNotFitStaysEmpty) {
  using romfix::Bytes;
  const auto lookout = fkit::KitRiruvLookoutFile();
  auto negative = lookout, pastEnd = lookout;
  negative.sizes[1] = -4;
  pastEnd.sizes[2] = 4000;
  // The jump section's count (after the header and two platforms) and the
  // ghost section's trigger count (after the cameras' one region) raised
  // past their sections.
  const u32 jumpCount = 20 + 4 + 2 * 20, triggerCount = jumpCount + 4 + 40 + 4 + 24 + 4;
  Bytes jumps = romfix::FVizuRididMapFileMember(lookout), triggers = jumps;
  jumps[jumpCount] = 2;
  triggers[triggerCount] = 2;
  const struct {
    Bytes file;
    u32 platforms, jumps, cameras;
    bool ghosts;
    const char *told;
  } cases[] = {
      {romfix::FVizuRididMapFileMember(negative), 2, 0, 0, false, "member 1: jump points 4294967292 does not fit"},
      {romfix::FVizuRididMapFileMember(pastEnd), 2, 1, 0, false, "member 1: camera angles 4000 does not fit"},
      {jumps, 2, 0, 1, true, "member 1: jump points 2 does not fit"},
      {triggers, 2, 1, 1, false, "member 1: ghost prop templates and triggers 3 does not fit"},
      {Bytes(19, 0), 0, 0, 0, false, "member 1: size 19 does not fit"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.told);
    const Bytes maps =
        romfix::Varc({romfix::FVizuRididMapInfoFile(fkit::KitRiruvMapInfo()), c.file, romfix::FVizuRididMapFileMember({})});
    testing::internal::CaptureStderr();
    ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 89, 60, 1, Saved{}, {}, 0, maps));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("rididirozo riruv: archive 181 ") + c.told), std::string::npos) << err;
    auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
    ASSERT_NE(system, nullptr);
    const VizuRididMapFile *f = &system->activeMapFile;
    EXPECT_EQ(VizuRididMapFile_GetFloatingPlatformCount(f), c.platforms);
    EXPECT_EQ(VizuRididMapFile_GetFloatingPlatformJumpPointCount(f), c.jumps);
    EXPECT_EQ(VizuRididMapFile_GetFloatingPlatformJumpPointTemplates(f) != nullptr, c.jumps != 0);
    EXPECT_EQ(VizuRididMapFile_GetCameraAngleCount(f), c.cameras);
    EXPECT_EQ(system->activeGhostProps.header != nullptr, c.ghosts);
    EXPECT_EQ(system->inactiveMapFile.mapId, fkit::kMapRiruvLegendaryRoom) << "the floor below loads anyway";
  }
}

// The floor offsets come from the info file without a riruv system; a map
// the file does not place is at the origin, asserted; a count past the
// file gives no entry.
TEST_F(Riruv, TheFloorOffsetsAreReadWithoutTheSystem) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 89, 60, 1, Saved{}));
  VizuRidid_DynamicMapFeaturesFree(sFieldSystem);
  ASSERT_EQ(DynamicMapFeatures_GetData(sFieldSystem), nullptr);
  s32 x = 9, y = 9, z = 9;
  ftest::gAsserts = 0;
  VizuRidid_LoadFloorOffsets(fkit::kRiruvFirstMap, &x, &y, &z);
  EXPECT_EQ(x, fkit::kRiruvFloorOffset573[0]);
  EXPECT_EQ(y, fkit::kRiruvFloorOffset573[1]);
  EXPECT_EQ(z, fkit::kRiruvFloorOffset573[2]);
  EXPECT_EQ(ftest::gAsserts, 0u);
  VizuRidid_LoadFloorOffsets(fkit::kRiruvFirstMap + 1, &x, &y, &z);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y | z, 0);
  EXPECT_EQ(ftest::gAsserts, 1u);
  const size_t past = fkit::KitRiruvMapInfo().size() + 1;
  ASSERT_TRUE(romfix::WriteFile("a/1/8/1", romfix::Varc({romfix::FVizuRididMapInfoFile(fkit::KitRiruvMapInfo(), (int64_t)past)})));
  testing::internal::CaptureStderr();
  VizuRidid_LoadFloorOffsets(fkit::kRiruvFirstMap, &x, &y, &z);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("archive 181 member 0: entry count " + std::to_string(past) + " does not fit"), std::string::npos)
      << err;
  EXPECT_EQ(x | y | z, 0);
}

// The rotators on the lookout floor: the player's object, bound at the
// area's start, turned a quarter back over four frames by the system's
// own frame task, its billboard's animation set to the angle before each
// draw; the rotation follows a change of graphics, lets go of an object
// gone, and a seventh binding finds no rotator.
TEST_F(Riruv, ARotatorTurnsItsObjectsBillboardFrameByFrame) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 89, 60, 1, Saved{1, {}, 0, 0}));
  auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
  ASSERT_NE(system, nullptr);
  MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
  const VizuRididMapObjectRotator &r = system->rotatorManager.rotators[0];
  ASSERT_EQ(r.mapObject, player);
  EXPECT_EQ(r.angle, fkit::kKitRiruvStartAngles[2]) << "a floor's";
  ASSERT_EQ(Passes(1), "");
  ASSERT_NE(r.animObject, nullptr) << "the tick found the object's billboard";
  EXPECT_EQ(r.billboard, ov5_021EB1A0(player));
  RotateMapObject(system, player, -90, 4);
  EXPECT_EQ(r.angle, 270);
  std::vector<s32> angles;
  for (int i = 0; i < 4; i++) {
    ASSERT_EQ(Passes(1), "");
    angles.push_back(r.currentAngle);
  }
  EXPECT_EQ(angles, (std::vector<s32>{(360 << 12) - 90 * 0x400, (360 << 12) - 90 * 0x800,
                                      (360 << 12) - 90 * 0xC00, 270 << 12}));
  EXPECT_EQ(VizuRidid_GetMapObjectRotatorAnimFrame(sFieldSystem, player), 270);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(r.animObject->frame, 270 << 12) << "the draw set the animation's frame";

  // New graphics, a new billboard: the old binding goes at once, the new
  // one is taken on the tick after it is made, the angle kept.
  ASSERT_NE(ov5_021EE3FC(player, 97, nullptr, nullptr), nullptr);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(r.animObject, nullptr);
  ASSERT_EQ(Passes(1), "");
  EXPECT_NE(r.animObject, nullptr);
  EXPECT_EQ(r.billboard, ov5_021EB1A0(player));
  EXPECT_EQ(r.graphicsID, 97);
  EXPECT_EQ(r.frame, 270 << 12);

  // An object gone (another in its slot reads another local id) frees it.
  const u32 local = MapObject_GetLocalID(player);
  MapObject_SetLocalID(player, local + 1);
  ASSERT_EQ(Passes(1), "");
  MapObject_SetLocalID(player, local);
  EXPECT_EQ(r.mapObject, nullptr);
  EXPECT_EQ(r.billboard, nullptr);
  EXPECT_EQ(VizuRidid_GetMapObjectRotatorAnimFrame(sFieldSystem, player), 0);

  // A billboard bound itself is prepared at once and let go by name.
  Billboard *billboard = ov5_021EB1A0(player);
  VizuRidid_BindMapObjectRotator(sFieldSystem, billboard, 90);
  EXPECT_EQ(r.billboard, billboard);
  EXPECT_NE(r.animObject, nullptr);
  EXPECT_EQ(r.frame, 90 << 12);
  const u32 asserts = ftest::gAsserts;
  for (u32 i = 1; i < VIZURIDID_ROTATORS; i++) BindMapObjectRotator(system, player, 0);
  EXPECT_EQ(ftest::gAsserts, asserts);
  BindMapObjectRotator(system, player, 0);
  EXPECT_EQ(ftest::gAsserts, asserts + 1) << "a seventh";
  VizuRidid_UnbindMapObjectRotator(sFieldSystem, billboard);
  EXPECT_EQ(r.billboard, nullptr);
  EXPECT_EQ(r.animObject, nullptr);
  VizuRidid_UnbindMapObjectRotator(sFieldSystem, billboard);
  EXPECT_EQ(ftest::gAsserts, asserts + 2) << "none holds it";
}

// The sky's tint: each 5-bit channel moved level/16 of the way to the
// target, rounding down.
TEST(RiruvSky, TintingMovesEachChannelByTheLevelsSixteenths) {
  const struct {
    u16 colour, target;
    s32 level;
    u16 tinted;
  } cases[] = {
      {0x7FFF, 0x2084, 0, 0x7FFF},  {0x7FFF, 0x2084, 8, 0x4E31},  {0x7FFF, 0x2084, 16, 0x2084},
      {0x7FFF, 0x2084, 40, 0x2084},  // past 16 reads 16
      {0x0000, 0x20C6, 8, 0x1063},   // red and green 6 * 8 >> 4 = 3, blue 4
      {0x001F, 0x0000, 1, 0x001D},   // 31 - 31 / 16 rounds towards minus infinity: 29
  };
  for (const auto &c : cases) {
    u16 out = 0;
    CalculateTintedColor(c.colour, c.target, c.level, &out);
    EXPECT_EQ(out, c.tinted) << std::hex << c.colour << " level " << std::dec << c.level;
  }
}

// The sky on the lookout floor: the darkness follows the player's height
// each frame (level = (y - 0x410000) / 0x12AAAA, 0-12) and the tinted
// palettes reach the background's and the clouds' palette memory in the
// next vertical blank; the fog and the nine clouds are set up; in the
// legendary's room at progress 13 the darkness is fixed at 12.
TEST_F(Riruv, TheSkyDarkensWithThePlayersHeight) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 89, 60, 1, Saved{1, {}, 0, 0}));
  auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
  ASSERT_NE(system, nullptr);
  const auto *fog = (const FogManager *)sFieldSystem->fogMan;
  ASSERT_NE(fog, nullptr);
  EXPECT_EQ(fog->slope, 6);
  EXPECT_EQ(fog->offset, 0x7600);
  EXPECT_EQ(fog->densities[31], 62);
  EXPECT_EQ(system->skyCloudMode, 0);
  for (OverworldAnimManager *a : system->skyClouds.animators) EXPECT_NE(a, nullptr);
  MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
  const s32 step = 0x12AAAA, base = 0x410000;
  const struct {
    s32 y;
    s16 level;
  } heights[] = {{base - 5 * step, 0}, {base, 0},        {base + step - 1, 0},      {base + 8 * step, 8},
                 {base + 12 * step, 12}, {base + 40 * step, 12}, {base + 5 * step + 1, 5}};
  SpriteResource *cloudPalette = system->skyClouds.resources[VIZURIDID_CLOUD_SETS];
  ASSERT_NE(cloudPalette, nullptr);
  const u32 cloudSlot = QVS_G2dGetImagePaletteLocation(SpriteTransfer_GetPaletteProxy(cloudPalette, nullptr),
                                                       G2D_VRAM_TYPE_2DMAIN);
  for (const auto &h : heights) {
    SCOPED_TRACE(testing::Message() << "height " << std::hex << h.y);
    VEC_Vec pos = *PlayerAvatar_GetPos(sFieldSystem->playerAvatar);
    pos.y = h.y;
    MapObject_SetPos(player, &pos);
    ASSERT_EQ(Passes(2), "");
    EXPECT_EQ(system->skyDarkness.level, h.level);
    EXPECT_EQ(system->skyDarkness.palettesDirty, 0) << "uploaded";
    u16 sky, cloud, cloudNow;
    CalculateTintedColor(fkit::KitRiruvSkyColour(1), 0x2084, h.level, &sky);
    CalculateTintedColor(fkit::KitRiruvCloudColour(33), 0x20C6, h.level, &cloud);
    EXPECT_EQ(((const u16 *)s_HW_BG_PLTT)[1], sky);
    std::memcpy(&cloudNow, s_HW_OBJ_PLTT + cloudSlot + 33 * 2, 2);
    EXPECT_EQ(cloudNow, cloud);
  }

  for (u16 progress : {11, 13}) {
    SCOPED_TRACE(progress);
    ASSERT_NO_FATAL_FAILURE(
        ContinueAt(fkit::kMapRiruvLegendaryRoom, 15, 20, 1, Saved{1, {}, 0, 0}, {}, progress));
    system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->skyCloudMode, progress == 13 ? 2 : 1);
    EXPECT_EQ(system->skyDarkness.level, progress == 13 ? 12 : 0) << "the room lies at height 1";
  }
}

// A cloud's extra speed follows its mode's table entry by 512 a frame and
// stops on it; the angle goes on by the base speed plus the extra one.
TEST_F(Riruv, ACloudEasesIntoItsModesSpeed) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 89, 60, 1, Saved{1, {}, 0, 0}));
  auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
  ASSERT_NE(system, nullptr);
  struct Cloud {
    s32 angle, extraSpeed;
  };
  // Cloud 1 is of speed class 1: 0x100 in mode 0, 0x900 in mode 2.
  OverworldAnimManager *manager = system->skyClouds.animators[1];
  ASSERT_NE(manager, nullptr);
  const auto *cloud = (const Cloud *)OverworldAnimManager_GetFuncsContext(manager);
  EXPECT_EQ(cloud->extraSpeed, fkit::KitRiruvCloudExtraSpeed(0, 1));
  system->skyCloudMode = 2;
  std::vector<s32> speeds;
  s32 angle = cloud->angle;
  for (int i = 0; i < 5; i++) {
    ASSERT_EQ(Passes(1), "");
    speeds.push_back(cloud->extraSpeed);
    EXPECT_EQ(cloud->angle, (angle + 0x800 + cloud->extraSpeed) % (360 << 12));
    angle = cloud->angle;
  }
  EXPECT_EQ(speeds, (std::vector<s32>{0x300, 0x500, 0x700, 0x900, 0x900}));
}

// A ghost prop's fading as its context holds it.
struct RiruvGhost {
  s32 opacity, bobOffset, phase;
};
const RiruvGhost *Ghost(const VizuRididGhostPropManager &m, s32 i) {
  return m.props && i < m.count && m.props[i] ? (const RiruvGhost *)OverworldAnimManager_GetFuncsContext(m.props[i])
                                                : nullptr;
}

// The lookout's ghost platform of group 2: a first entry shows the groups
// the file marks and keeps the rest hidden in the saved area, a re-entry
// takes the saved groups; a step north through the trigger at (84-86, 65,
// 56) shows group 2 and the platform fades in over 31 frames, a turn
// there fires nothing.
TEST_F(Riruv, AGhostTriggerShowsItsGroupAndThePropFadesIn) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 85, 56, 0, Saved{}));
  auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->activeGhostPropManager.count, 1);
  EXPECT_EQ((SavedArea().state >> 1) & 0xFFFFFF, 0xFFFFFFu & ~(1u << 2)) << "all but group 2 hidden";
  ASSERT_NE(Ghost(system->activeGhostPropManager, 0), nullptr);
  EXPECT_EQ(Ghost(system->activeGhostPropManager, 0)->opacity, 31);

  const u32 group2Hidden = 1 | (0xFFFFFFu << 1);
  for (s8 facing : {1, 0}) {
    SCOPED_TRACE(facing ? "turning north" : "stepping north");
    ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 85, 56, facing, Saved{group2Hidden, {}, 0, 0}));
    system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
    ASSERT_NE(system, nullptr);
    MapObject_SetY(PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar), 130);
    const RiruvGhost *ghost = Ghost(system->activeGhostPropManager, 0);
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->opacity, 0);
    f_storage_box_test::gEffects.clear();
    Press(0x40);
    ASSERT_EQ(Passes(1), "");
    Press(0);
    if (facing == 1) {
      EXPECT_TRUE(IsActiveGhostPropGroupHidden(system, 2));
      continue;
    }
    EXPECT_FALSE(IsActiveGhostPropGroupHidden(system, 2));
    EXPECT_EQ(SavedArea().state, group2Hidden & ~(1u << 3)) << "saved as it changed";
    const auto &effects = f_storage_box_test::gEffects;
    EXPECT_EQ(std::count(effects.begin(), effects.end(), 1484), 1) << "once, as the fade starts";
    const s32 after = ghost->opacity;
    ASSERT_GE(after, 1);
    ASSERT_EQ(Passes(31 - after - 1), "");
    EXPECT_EQ(ghost->opacity, 30);
    ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(ghost->opacity, 31);
  }
}

// A floor of its own (in place of the lookout's file): two triggers on
// one tile and direction, the first showing group 3, the second hiding
// it; an obstacle of group 3 and a platform of group 4 under the player.
TEST_F(Riruv, TheLastMatchingTriggerWinsAndGhostsFadeAtTheirOwnPace) {
  romfix::FVizuRididMapFile floor = fkit::KitRiruvLookoutFile();
  floor.ghosts = {{3, 22, 80, 65, 50}, {4, 0, 85, 65, 56}};
  floor.triggers = {{3, 0, 1, {85, 65, 56, 0, 0, 0}}, {3, 0, 0, {85, 65, 56, 0, 0, 0}}, {3, 2, 1, {85, 65, 56, 0, 0, 0}}};
  floor.ghostsShown = 1u << 4;
  const romfix::Bytes maps = romfix::Varc({romfix::FVizuRididMapInfoFile(fkit::KitRiruvMapInfo()),
                                           romfix::FVizuRididMapFileMember(floor), romfix::FVizuRididMapFileMember({})});
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 85, 56, 0, Saved{}, {}, 0, maps));
  auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
  ASSERT_NE(system, nullptr);
  MapObject_SetY(PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar), 130);
  const u32 asserts = ftest::gAsserts;
  ASSERT_TRUE(IsActiveGhostPropGroupHidden(system, 3));
  HandleGhostPropTriggerAt(system, 85, 65, 56, 0);
  EXPECT_TRUE(IsActiveGhostPropGroupHidden(system, 3)) << "shown, then hidden again";
  HandleGhostPropTriggerAt(system, 85, 65, 56, 2);
  EXPECT_FALSE(IsActiveGhostPropGroupHidden(system, 3)) << "the westward one";
  EXPECT_EQ(ftest::gAsserts, asserts);
  const RiruvGhost *obstacle = Ghost(system->activeGhostPropManager, 0);
  const RiruvGhost *platform = Ghost(system->activeGhostPropManager, 1);
  ASSERT_NE(obstacle, nullptr);
  ASSERT_NE(platform, nullptr);
  ASSERT_EQ(obstacle->opacity, 0);
  for (int i = 1; i <= 16; i++) {
    // The platform under the player bobs at half its offset.
    const s32 phase = platform->phase;
    ASSERT_EQ(Passes(1), "");
    EXPECT_EQ(platform->bobOffset, fkit::KitRiruvBob((u32)(phase / 0x1000) % 8) >> 1);
    EXPECT_EQ(obstacle->opacity, i < 16 ? 2 * i : 31) << i;
  }
}

// The lookout's camera region (over the first platform, northward, angle
// (0x10, 0x20, 0) over 8 frames): a press north inside it turns the
// camera, 7 frames between and the 8th on the target, the angles kept in
// the saved area; the view is the base angle plus the turned one; a
// re-entry shows the saved angle at once; the floors widen the view by
// 192, the legendary's room does not.
TEST_F(Riruv, ACameraRegionTurnsTheViewAndAReEntryShowsItAtOnce) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 85, 55, 0, Saved{}));
  auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(sFieldSystem->cameraRoll, 1u);
  auto *camera = (Camera *)sFieldSystem->camera;
  EXPECT_EQ(Camera_GetFOV(camera), fkit::kRiruvCameraFov + 192);
  MapObject_SetY(PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar), 130);
  const VizuRididCamera &c = system->cameraBlock;
  std::vector<u16> xs;
  Press(0x40);
  for (int i = 0; i < 10; i++) {
    ASSERT_EQ(Passes(1), "");
    if (i == 0) Press(0);
    if (c.currentAngle[0] && (xs.empty() || xs.back() != c.currentAngle[0])) xs.push_back(c.currentAngle[0]);
  }
  EXPECT_EQ(xs, (std::vector<u16>{0x200, 0x400, 0x600, 0x800, 0xA00, 0xC00, 0xE00, 0x1000}));
  EXPECT_EQ(c.currentAngle[1], 0x2000);
  EXPECT_FALSE(c.active);
  EXPECT_EQ(Camera_GetAngle(camera).x, 0xD602 + 0x1000) << "the view drawn";
  EXPECT_EQ(Camera_GetAngle(camera).y, 0x2000);
  const Saved saved = SavedArea();
  EXPECT_EQ(saved.angles[0], 0x10);
  EXPECT_EQ(saved.angles[1], 0x20);
  EXPECT_EQ(saved.angles[2], 0);

  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 85, 55, 0, saved));
  system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->cameraBlock.currentAngle[0], 0x1000);
  EXPECT_EQ(system->cameraBlock.currentAngle[1], 0x2000);
  EXPECT_FALSE(system->cameraBlock.active);
  EXPECT_EQ(Camera_GetAngle((Camera *)sFieldSystem->camera).x, 0xD602 + 0x1000);

  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLegendaryRoom, 15, 20, 1, Saved{}));
  EXPECT_EQ(Camera_GetFOV((Camera *)sFieldSystem->camera), fkit::kRiruvCameraFov);
  VizuRidid_ResetPersistedCameraAngles(sFieldSystem);
}

// Transitions from the room's angle: the same angle persists and starts
// nothing, one frame (or none) lands at once, and two angles more than
// half a turn apart as plain numbers turn the short way.
TEST_F(Riruv, ACameraTransitionTakesItsFramesAndTheShortWay) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLegendaryRoom, 15, 20, 1, Saved{}));
  auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
  ASSERT_NE(system, nullptr);
  const VizuRididCamera &c = system->cameraBlock;
  const auto region = [](s16 x, s32 frames) {
    romfix::Bytes t(24, 0);
    std::memcpy(&t[12], &x, 2);
    std::memcpy(&t[20], &frames, 4);
    return t;
  };
  romfix::Bytes t = region(0x70, 1);
  EXPECT_TRUE(DoCameraTransition(system, t.data()));
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(c.currentAngle[0], 0x7000) << "one frame lands at once";
  VizuRidid_ResetPersistedCameraAngles(sFieldSystem);
  EXPECT_FALSE(DoCameraTransition(system, t.data())) << "already there";
  EXPECT_EQ(SavedArea().angles[0], 0x70) << "but saved";
  t = region(-0x70, 4);  // 0x9000: 0x2000 on through 0x8000, not back through 0
  EXPECT_TRUE(DoCameraTransition(system, t.data()));
  std::vector<u16> xs;
  for (int i = 0; i < 4; i++) {
    ASSERT_EQ(Passes(1), "");
    xs.push_back(c.currentAngle[0]);
  }
  EXPECT_EQ(xs, (std::vector<u16>{0x7800, 0x8000, 0x8800, 0x9000}));
  t = region(0x10, 0);
  EXPECT_TRUE(DoCameraTransition(system, t.data()));
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(c.currentAngle[0], 0x1000) << "no frames act as one";
}

// A floor of a ceiling and a west wall in one box (x 10-14, height 5, z
// 20-22, grids of 5 x 3) and a floor (x 30-32) whose grid is a column
// short: a first entry standing in the box takes the first platform of
// any kind, the ceiling, whose columns run from its east end; a search
// for a kind skips the others; no platform collides everywhere and reads
// the null tile; a tile past the grid is off the platform.
TEST_F(Riruv, TheCurrentPlatformAnswersForItsTiles) {
  romfix::FVizuRididMapFile floor;
  romfix::FVizuRididPlatform ceiling, wall, ground;
  ceiling.kind = 3, ceiling.attributes = 0, ceiling.bounds = {10, 5, 20, 4, 0, 2}, ceiling.gridWidth = 5,
  ceiling.gridHeight = 3;
  wall = ceiling, wall.kind = 1, wall.attributes = 1;
  ground.kind = 0, ground.attributes = 2, ground.bounds = {30, 5, 20, 2, 0, 2}, ground.gridWidth = 2,
  ground.gridHeight = 3;
  floor.platforms = {ceiling, wall, ground};
  floor.jumps = fkit::KitRiruvLookoutFile().jumps;
  const auto grid = [](u32 w, u32 h, u16 extra) {
    romfix::Bytes b;
    for (u32 r = 0; r < h; r++)
      for (u32 c = 0; c < w; c++) {
        const u16 v = (u16)(r << 4 | c | extra);
        b.push_back((u8)v), b.push_back((u8)(v >> 8));
      }
    return b;
  };
  const romfix::Bytes attributes = romfix::Varc({grid(5, 3, 0), grid(5, 3, 0x40), grid(2, 3, 0x8000)});
  const romfix::Bytes maps = romfix::Varc({romfix::FVizuRididMapInfoFile(fkit::KitRiruvMapInfo()),
                                           romfix::FVizuRididMapFileMember(floor), romfix::FVizuRididMapFileMember({})});
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 14, 20, 0, Saved{}, {}, 0, maps, attributes));
  // The start looked where the player stands: raise him and look again.
  auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
  ASSERT_NE(system, nullptr);
  MapObject_SetY(PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar), 10);
  ChooseCurrentFloatingPlatform(system, FALSE);
  ASSERT_EQ(system->platforms.currentIndex, 0);
  EXPECT_EQ(SavedArea().state >> 25 & 0xF, 0u);
  EXPECT_EQ(GetCurrentFloatingPlatformKind(system), (u32)VIZURIDID_PLATFORM_CEILING);
  FieldSystem *fs = sFieldSystem;
  u32 behaviour = 0;
  const struct {
    s32 x, z;
    BOOL valid;
    u32 behaviour;
  } tiles[] = {{14, 20, TRUE, 0x00}, {10, 20, TRUE, 0x04}, {12, 22, TRUE, 0x22}, {15, 20, FALSE, 0}, {12, 23, FALSE, 0}};
  for (const auto &t : tiles) {
    SCOPED_TRACE(testing::Message() << "(" << t.x << ", " << t.z << ")");
    EXPECT_EQ(VizuRidid_IsValidTileOnCurrentFloatingPlatform(fs, t.x, 5, t.z), t.valid);
    EXPECT_EQ(VizuRidid_CheckCollisionOnCurrentFloatingPlatform(fs, t.x, 5, t.z), !t.valid);
    EXPECT_EQ(VizuRidid_GetTileBehaviorOnCurrentFloatingPlatform(fs, t.x, 5, t.z, &behaviour), t.valid);
    EXPECT_EQ(behaviour, t.valid ? t.behaviour : (GetNullTileBehaviorID() & 0xFF));
  }
  EXPECT_FALSE(VizuRidid_AreCoordsValidOnCurrentFloatingPlatformKind(fs, 31, 5, 20)) << "a floor, not a ceiling";
  EXPECT_TRUE(VizuRidid_AreCoordsValidOnCurrentFloatingPlatformKind(fs, 11, 5, 21));

  FindAndPrepareNewCurrentFloatingPlatform(system, 12, 5, 20, VIZURIDID_PLATFORM_WEST_WALL);
  EXPECT_EQ(system->platforms.currentIndex, 1);
  EXPECT_TRUE(VizuRidid_GetTileBehaviorOnCurrentFloatingPlatform(fs, 12, 5, 21, &behaviour));
  EXPECT_EQ(behaviour, 0x40u | 1u << 4 | 0u) << "a west wall's column counts down from its top";
  FindAndPrepareNewCurrentFloatingPlatform(system, 12, 5, 20, VIZURIDID_PLATFORM_FLOOR);
  EXPECT_EQ(system->platforms.currentIndex, 3) << "none";
  EXPECT_EQ(SavedArea().state >> 25 & 0xF, 3u);
  EXPECT_TRUE(VizuRidid_CheckCollisionOnCurrentFloatingPlatform(fs, 12, 5, 20));
  EXPECT_FALSE(VizuRidid_GetTileBehaviorOnCurrentFloatingPlatform(fs, 12, 5, 20, &behaviour));
  EXPECT_EQ(behaviour, GetNullTileBehaviorID() & 0xFF);

  PrepareNewCurrentFloatingPlatform(system, 2);
  EXPECT_TRUE(VizuRidid_CheckCollisionOnCurrentFloatingPlatform(fs, 30, 5, 20)) << "its collision bit";
  EXPECT_TRUE(VizuRidid_GetTileBehaviorOnCurrentFloatingPlatform(fs, 31, 5, 22, &behaviour));
  EXPECT_EQ(behaviour, 0x21u);
  EXPECT_FALSE(VizuRidid_IsValidTileOnCurrentFloatingPlatform(fs, 32, 5, 20)) << "past the grid";

  s32 out[12];
  std::fill(std::begin(out), std::end(out), 7);
  EXPECT_EQ(VizuRidid_PortPlatform(fs, -1, out, nullptr, 0), 3);
  EXPECT_EQ(out[0], 7) << "untouched";
  u16 buffer[4] = {9, 9, 9, 9};
  EXPECT_EQ(VizuRidid_PortPlatform(fs, 0, out, buffer, 3), 3);
  EXPECT_EQ(std::vector<s32>(out, out + 10), (std::vector<s32>{3, 10, 5, 20, 4, 0, 2, 5, 3, 0}));
  EXPECT_EQ(std::vector<u16>(buffer, buffer + 4), (std::vector<u16>{0, 1, 2, 9}));
  EXPECT_EQ(VizuRidid_PortJumpPoint(fs, 0, out), 1);
  EXPECT_EQ(std::vector<s32>(out, out + 12), (std::vector<s32>{3, 89, 65, 52, 0, 0, 2, 3, 0, 0, 0, 0}));
}

// The double jump in the legendary's room is refused onto (15, 15) going
// south only while the story stands at 14.
TEST_F(Riruv, TheLegendaryBarsTheDoubleJumpAtItsStage) {
  const struct {
    u16 progress;
    s32 x, z, dir;
    BOOL blocked;
  } cases[] = {{14, 15, 15, 1, TRUE}, {13, 15, 15, 1, FALSE}, {14, 15, 15, 0, FALSE}, {14, 16, 15, 1, FALSE}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.progress << " (" << c.x << ", " << c.z << ") " << c.dir);
    ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLegendaryRoom, 15, 20, 1, Saved{1, {}, 0, 0}, {}, c.progress));
    EXPECT_EQ(VizuRidid_IsBlockedByDroumaft(sFieldSystem, c.x, c.z, c.dir), c.blocked);
  }
}

// The player set up for the current platform at the area's start: its
// kind's distortion state (the ground's, 1, without one), height left to
// the area on a platform, the area's form of his graphics and a rotator at the state's
// start angle.
TEST_F(Riruv, ThePlayerStartsInTheCurrentPlatformsState) {
  const struct {
    u32 map, state;
    u32 distortion;
  } cases[] = {{fkit::kMapRiruvLookout, 1 | 1u << 25, 2}, {fkit::kMapRiruvLookout, 1 | 2u << 25, 1},
               {fkit::kMapRiruvLegendaryRoom, 1, 1}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.map << " state " << std::hex << c.state);
    ASSERT_NO_FATAL_FAILURE(ContinueAt(c.map, 94, 55, 1, Saved{c.state, {}, 0, 0}));
    PlayerAvatar *avatar = sFieldSystem->playerAvatar;
    MapObject *player = PlayerAvatar_GetMapObject(avatar);
    EXPECT_EQ(PlayerAvatar_MapDistortionState(avatar), c.distortion);
    if (c.distortion != 1) {
      EXPECT_TRUE(MapObject_IsHeightCalculationDisabled(player));
    }
    EXPECT_EQ(MapObject_GetGraphicsID(player), 212u);
    EXPECT_EQ(PlayerAvatar_GetPlayerState(avatar), 0);
    auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->rotatorManager.rotators[0].mapObject, player);
    EXPECT_EQ(system->rotatorManager.rotators[0].angle, fkit::kKitRiruvStartAngles[c.distortion]);
  }
}

// The lookout's jump point (x 89, z 52-54, eastward, three tiles over 16
// frames onto the second platform): a press east there throws the player
// along the arc, the sprite rising and falling by the kit's sixteenths
// and landing at 0 (16 divides 0x10000), his tile following the flight;
// he lands on the second platform, saved as current; a press east
// elsewhere, or north there, jumps nowhere.
TEST_F(Riruv, AJumpPointThrowsThePlayerOntoTheNextPlatform) {
  const struct {
    s16 z;
    s8 facing;
    u32 key;
    bool jumps;
  } cases[] = {{53, 3, 0x10, true}, {55, 3, 0x10, false}, {53, 0, 0x40, false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "z " << c.z << " key " << c.key);
    ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 89, c.z, c.facing, Saved{1, {}, 0, 0}));
    auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
    ASSERT_NE(system, nullptr);
    MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
    MapObject_SetY(player, 130);
    ASSERT_EQ(system->platforms.currentIndex, 0);
    f_storage_box_test::gEffects.clear();
    Press(c.key);
    std::vector<s32> rises, xs;
    for (int i = 0; i < 24; i++) {
      ASSERT_EQ(Passes(1), "");
      if (i == 0) Press(0);
      VEC_Vec offset;
      MapObject_GetSpriteJumpOffset(player, &offset);
      if (rises.empty() || rises.back() != offset.x) rises.push_back(offset.x);
      if (xs.empty() || xs.back() != MapObject_GetX(player)) xs.push_back(MapObject_GetX(player));
    }
    if (!c.jumps) {
      EXPECT_EQ(system->platforms.currentIndex, 0);
      EXPECT_EQ(MapObject_GetX(player), 89);
      continue;
    }
    std::vector<s32> arc = {0};
    for (u32 k = 1; k < 16; k++) arc.push_back(fkit::KitRiruvJumpRise(k));
    arc.push_back(0);
    EXPECT_EQ(rises, arc);
    EXPECT_EQ(xs, (std::vector<s32>{89, 90, 91, 92}));
    EXPECT_EQ(system->platforms.currentIndex, 1);
    EXPECT_EQ(SavedArea().state >> 25 & 0xF, 1u);
    EXPECT_EQ(PlayerAvatar_MapDistortionState(sFieldSystem->playerAvatar), 2u);
    EXPECT_EQ(MapObject_GetFacingDir(player), 3);
    const auto &effects = f_storage_box_test::gEffects;
    EXPECT_NE(std::find(effects.begin(), effects.end(), 1607), effects.end()) << "the landing's sound";
  }
}

// On the lookout as the player plays it: a step north in the camera
// region turns the camera, a press east at the jump point throws him onto
// the second platform; the game's save holds the platform and the angle,
// and the area started from that save shows both at once.
TEST_F(Riruv, TheSavedGameKeepsThePlatformAndTheCameraAngle) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 89, 53, 0, Saved{1, {}, 0, 0}));
  MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
  MapObject_SetY(player, 130);
  Press(0x40);
  ASSERT_EQ(Passes(1), "");
  Press(0);
  ASSERT_EQ(Passes(16), "");
  ASSERT_EQ(MapObject_GetZ(player), 52) << "one step north";
  Press(0x10);
  for (int i = 0; i < 40; i++) {
    ASSERT_EQ(Passes(1), "");
    if (sFieldSystem->task) Press(0);
  }
  ASSERT_EQ(MapObject_GetX(player), 92) << "jumped";
  SaveData_SetFullSaveRequired();
  ASSERT_EQ(SaveData_Save(sFieldSystem->saveData), SAVE_DONE);
  KovatSaveReload();
  const auto *features = (const PersistedMapFeatures *)MiscSaveBlock_GetPersistedMapFeatures(SaveData_Ptr());
  EXPECT_EQ(features->id, (u32)VIZURIDID_FEATURE);
  Saved saved;
  std::memcpy(&saved, features->state, sizeof saved);
  EXPECT_EQ(saved.state >> 25 & 0xF, 1u) << "the second platform";
  EXPECT_EQ(saved.angles[0], 0x10);
  EXPECT_EQ(saved.angles[1], 0x20);

  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 92, 52, 3, saved));
  auto *system = (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->platforms.currentIndex, 1);
  EXPECT_EQ(system->cameraBlock.currentAngle[0], 0x1000);
  EXPECT_FALSE(system->cameraBlock.active);
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The floor below, held by a second land data manager, and a floor change
// streamed over the loader task's frames.
class RiruvFloors : public Riruv {
 protected:
  static VizuRididSystem *System() { return (VizuRididSystem *)DynamicMapFeatures_GetData(sFieldSystem); }
  static bool AllValid(const LandDataManager *m, bool valid) {
    for (const LoadedMap *map : m->maps)
      if (!map || (map->valid != 0) != valid) return false;
    return true;
  }
  static u32 RenderersInUse(const VizuRididSystem *s) {
    u32 n = 0;
    for (const VizuRididPropRenderer &r : s->propRenderers) n += r.inUse ? 1 : 0;
    return n;
  }
  // Runs the loader to its end; the number of frames it took, with each
  // frame's active ghost prop count and whether the floor below is drawn.
  u32 RunLoad(u32 kind, std::vector<s32> *ghosts = nullptr, std::vector<bool> *drawn = nullptr) {
    LoadFloor(System(), nullptr, kind);
    EXPECT_TRUE(IsFloorLoaderActive(System()));
    u32 frames = 0;
    while (IsFloorLoaderActive(System()) && frames < 20) {
      EXPECT_EQ(Passes(1), "");
      frames++;
      if (ghosts) ghosts->push_back(System()->activeGhostPropManager.count);
      if (drawn) drawn->push_back(System()->inactiveFloor.valid != 0);
    }
    return frames;
  }
};

TEST_F(RiruvFloors, TheFloorBelowLoadsAtTheStartAndAFirstEntryLiftsThePlayerOntoTheFloor) {
  const struct {
    u32 state;
    s32 y;
  } cases[] = {{0, 2}, {1, 0}};
  for (const auto &c : cases) {
    ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 89, 60, 1, Saved{c.state, {}, 0, 0}));
    VizuRididSystem *system = System();
    ASSERT_NE(system, nullptr);
    const VizuRididInactiveFloor &floor = system->inactiveFloor;
    EXPECT_EQ(floor.mapId, fkit::kMapRiruvLegendaryRoom);
    EXPECT_TRUE(floor.loaded);
    EXPECT_TRUE(floor.valid);
    ASSERT_NE(floor.landDataMan, nullptr);
    EXPECT_EQ(floor.areaData, sFieldSystem->areaDataMan);
    EXPECT_EQ(floor.landDataMan->archive, sFieldSystem->landDataMan->archive) << "one land data archive";
    EXPECT_TRUE(floor.landDataMan->inSpecialWorld);
    EXPECT_NE(floor.landDataMan->maps[0]->mapIndex, -1);
    EXPECT_EQ(MapObject_GetY(PlayerAvatar_GetConstMapObject(sFieldSystem->playerAvatar)), c.y) << c.state;
  }
  // The last floor has none below.
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLegendaryRoom, 15, 20, 1, Saved{1, {}, 0, 0}));
  EXPECT_EQ(System()->inactiveFloor.mapId, (u32)VIZURIDID_MAP_NONE);
  EXPECT_FALSE(System()->inactiveFloor.loaded);
  EXPECT_EQ(System()->inactiveFloor.landDataMan, nullptr);
}

// Down from the lookout to the last floor, with nothing below it: the
// lookout's ghost prop and its renderer go in the first frame, the floor
// below's models become the current floor's, and the load ends in the
// third frame with no floor below to draw. Back up: the never-loaded
// second manager is made and takes the room's maps, the lookout reloads
// whole a quadrant a frame and its ghost prop is back in the last frame.
TEST_F(RiruvFloors, AFloorChangeDownAndBackUpStreamsTheFloorsOverTheLoadersFrames) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 15, 20, 1, Saved{1, {}, 0, 0}));
  VizuRididSystem *system = System();
  ASSERT_NE(system, nullptr);
  ASSERT_EQ(system->activeGhostPropManager.count, 1);
  ASSERT_GT(RenderersInUse(system), 0u);
  ASSERT_NE(system->inactiveFloor.landDataMan, nullptr);
  void *handed = system->inactiveFloor.landDataMan->maps[0]->renderObj.resMdl;
  ASSERT_NE(handed, nullptr);

  std::vector<s32> ghosts;
  EXPECT_EQ(RunLoad(VIZURIDID_FLOOR_LOAD_NEXT, &ghosts), 3u);
  EXPECT_EQ(ghosts, (std::vector<s32>{0, 0, 0})) << "the room has no ghost props";
  EXPECT_EQ(RenderersInUse(system), 1u) << "the lookout's prop's freed, the room's simple prop's kept";
  for (u16 i = 0; i < VIZURIDID_PROP_MODELS; i++)
    EXPECT_EQ(system->propModels[i].model, i == 21 ? i : (u16)VIZURIDID_PROP_MODEL_NONE) << i;
  EXPECT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapRiruvLegendaryRoom);
  EXPECT_EQ(system->activeMapFile.mapId, fkit::kMapRiruvLegendaryRoom);
  EXPECT_EQ(system->inactiveMapFile.mapId, (u32)VIZURIDID_MAP_NONE);
  EXPECT_EQ(system->platforms.count, 0);
  EXPECT_EQ(system->jumpPoints.count, 0u);
  EXPECT_EQ(sFieldSystem->landDataMan->maps[0]->renderObj.resMdl, handed) << "the room's model was handed over";
  EXPECT_TRUE(AllValid(sFieldSystem->landDataMan, true));
  const VizuRididInactiveFloor &floor = system->inactiveFloor;
  EXPECT_EQ(floor.mapId, (u32)VIZURIDID_MAP_NONE);
  EXPECT_FALSE(floor.valid) << "nothing below is drawn";
  EXPECT_EQ(floor.matrix, nullptr);
  ASSERT_EQ(Passes(4), "");

  ghosts.clear();
  EXPECT_EQ(RunLoad(VIZURIDID_FLOOR_LOAD_PREVIOUS, &ghosts), 7u);
  EXPECT_EQ(ghosts, (std::vector<s32>{0, 0, 0, 0, 0, 0, 1})) << "the lookout's prop comes with the last frame";
  EXPECT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapRiruvLookout);
  EXPECT_EQ(system->activeMapFile.mapId, fkit::kMapRiruvLookout);
  EXPECT_EQ(system->inactiveMapFile.mapId, fkit::kMapRiruvLegendaryRoom);
  EXPECT_EQ(system->platforms.count, 2);
  EXPECT_EQ(system->platforms.currentIndex, 2) << "no current platform";
  EXPECT_EQ(GetPersistedCurrentFloatingPlatformIndex(system), 2);
  EXPECT_EQ(system->jumpPoints.count, 1u);
  EXPECT_FALSE(IsActiveGhostPropGroupHidden(system, 2)) << "the file's first groups";
  EXPECT_TRUE(floor.loaded);
  EXPECT_TRUE(floor.valid);
  EXPECT_EQ(floor.mapId, fkit::kMapRiruvLegendaryRoom);
  ASSERT_NE(floor.landDataMan, nullptr);
  EXPECT_EQ(floor.landDataMan->maps[0]->renderObj.resMdl, handed) << "the room's maps went below";
  EXPECT_TRUE(AllValid(floor.landDataMan, true));
  EXPECT_TRUE(AllValid(sFieldSystem->landDataMan, true));
  EXPECT_GT(RenderersInUse(system), 0u);
  ASSERT_EQ(Passes(4), "");
}

// Down onto the lookout from the floor above: the lookout's ghost prop
// comes up with its file, and the room below it is read into the second
// manager a quadrant a frame, drawn again only once all four are in.
TEST_F(RiruvFloors, DownOntoAFloorWithOneBelowLoadsTheNewFloorBelowOverFourFrames) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout - 1, 15, 20, 1, Saved{1, {}, 0, 0}));
  VizuRididSystem *system = System();
  ASSERT_NE(system, nullptr);
  ASSERT_EQ(system->inactiveFloor.mapId, fkit::kMapRiruvLookout);
  ASSERT_EQ(system->inactiveGhostPropManager.count, 1);
  std::vector<s32> ghosts;
  std::vector<bool> drawn;
  EXPECT_EQ(RunLoad(VIZURIDID_FLOOR_LOAD_NEXT, &ghosts, &drawn), 7u);
  EXPECT_EQ(ghosts, (std::vector<s32>{0, 1, 1, 1, 1, 1, 1})) << "the lookout's own prop, moved up";
  EXPECT_EQ(drawn, (std::vector<bool>{true, false, false, false, false, false, true}));
  EXPECT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapRiruvLookout);
  EXPECT_EQ(system->activeMapFile.mapId, fkit::kMapRiruvLookout);
  EXPECT_EQ(system->platforms.count, 2);
  EXPECT_EQ(system->inactiveMapFile.mapId, fkit::kMapRiruvLegendaryRoom);
  EXPECT_EQ(system->inactiveGhostPropManager.count, 0);
  const VizuRididInactiveFloor &floor = system->inactiveFloor;
  EXPECT_EQ(floor.mapId, fkit::kMapRiruvLegendaryRoom);
  ASSERT_NE(floor.matrix, nullptr);
  EXPECT_EQ(MapMatrix_GetMatrixID(floor.matrix), fkit::kMatrixB) << "the room's own matrix";
  EXPECT_NE(floor.landDataMan->maps[0]->mapIndex, -1);
  EXPECT_NE(floor.landDataMan->maps[0]->renderObj.resMdl, nullptr);
  EXPECT_TRUE(AllValid(floor.landDataMan, true));
  ASSERT_EQ(Passes(4), "");
}

// The props' and objects' flag conditions against the save: boulder
// puzzle flags 0-2 set (a first entry's), story progress 5.
TEST_F(RiruvFloors, TheFlagConditionsReadTheSavedProgressAndPuzzle) {
  ASSERT_NO_FATAL_FAILURE(
      ContinueAt(fkit::kMapRiruvLookout, 15, 20, 1, Saved{1, {}, 0, 7}, {}, fkit::kRiruvSimplePropProgress));
  const struct {
    u16 type, value;
    bool holds;
  } cases[] = {{0, 0, true},  {1, 0, false}, {1, 3, true},  {2, 2, true},  {2, 3, false}, {3, 5, true},
               {3, 4, false}, {4, 5, true},  {4, 4, false}, {5, 5, true},  {5, 6, false}, {6, 0, false},
               {7, 0, true},  {8, 0, true},  {8, 1, false}, {9, 0, false}};
  for (const auto &c : cases)
    EXPECT_EQ(CheckFlagCondition(System(), c.type, c.value) != 0, c.holds) << c.type << " " << c.value;
}

// The room's simple props start with the area, on it or as the floor
// below, each while its condition holds; the one that never shows never
// does.
TEST_F(RiruvFloors, TheSimplePropsOfTheFloorAndTheOneBelowStartByTheirConditions) {
  const struct {
    u32 map;
    u16 progress;
    std::vector<u16> kinds;
  } cases[] = {
      {fkit::kMapRiruvLookout, 0, {21}},
      {fkit::kMapRiruvLookout, fkit::kRiruvSimplePropProgress, {21, 24}},
      {fkit::kMapRiruvLegendaryRoom, fkit::kRiruvSimplePropProgress, {21, 24}},
  };
  for (const auto &c : cases) {
    ASSERT_NO_FATAL_FAILURE(ContinueAt(c.map, 15, 20, 1, Saved{1, {}, 0, 0}, {}, c.progress));
    std::vector<u16> kinds;
    for (const VizuRididMapSimplePropAnimator &a : System()->simplePropAnimators) {
      if (!a.animManager) continue;
      kinds.push_back(a.simpleProp.kind);
      EXPECT_EQ(a.mapId, fkit::kMapRiruvLegendaryRoom);
      EXPECT_EQ(a.simpleProp.y, 1);
    }
    EXPECT_EQ(kinds, c.kinds) << c.map << " " << c.progress;
    for (u16 kind : c.kinds) {
      bool drawnBy = false;
      for (const VizuRididPropRenderer &r : System()->propRenderers) drawnBy |= r.inUse && r.kind == kind;
      EXPECT_TRUE(drawnBy) << kind;
      EXPECT_EQ(System()->propModels[kind].model, kind) << "the kind's model loaded";
    }
    ASSERT_EQ(Passes(2), "");
  }
}

// Down from 1F: its prop goes with the first frame, its renderer and model
// freed; back up, it returns in the last.
TEST_F(RiruvFloors, AFloorChangeTakesTheOldFloorsSimplePropsAndBringsTheNewOnes) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kRiruvFirstMap, 15, 20, 1, Saved{1, {}, 0, 0}));
  VizuRididSystem *system = System();
  ASSERT_NE(system, nullptr);
  auto simpleProps = [&] {
    u32 n = 0;
    for (const VizuRididMapSimplePropAnimator &a : system->simplePropAnimators) n += a.animManager ? 1 : 0;
    return n;
  };
  ASSERT_EQ(simpleProps(), 1u);
  ASSERT_EQ(system->propModels[24].model, 24);
  LoadFloor(system, nullptr, VIZURIDID_FLOOR_LOAD_NEXT);
  ASSERT_EQ(Passes(1), "");
  EXPECT_EQ(simpleProps(), 0u);
  EXPECT_EQ(system->propModels[24].model, (u16)VIZURIDID_PROP_MODEL_NONE);
  for (u32 f = 0; f < 8 && IsFloorLoaderActive(system); f++) ASSERT_EQ(Passes(1), "");
  ASSERT_FALSE(IsFloorLoaderActive(system));
  EXPECT_EQ(sFieldSystem->location->mapId, (s32)fkit::kRiruvFirstMap + 1);

  std::vector<u32> counts;
  LoadFloor(system, nullptr, VIZURIDID_FLOOR_LOAD_PREVIOUS);
  for (u32 f = 0; f < 8 && IsFloorLoaderActive(system); f++) {
    ASSERT_EQ(Passes(1), "");
    counts.push_back(simpleProps());
  }
  EXPECT_EQ(counts, (std::vector<u32>{0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(system->simplePropAnimators[0].mapId, fkit::kRiruvFirstMap);
  EXPECT_EQ(system->propModels[24].model, 24);
  ASSERT_EQ(Passes(2), "");
}

// The legendary's shadow from the field's scripts: shown with its own
// renderer, model and set, kept through a floor change, hidden once its
// frames have run; finished twice, it goes once; an index past the one
// appearance shows nothing.
TEST_F(RiruvFloors, TheShadowEventShowsTheShadowForItsFramesAndItsFinishFreesIt) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, 15, 20, 1, Saved{1, {}, 0, 0}));
  VizuRididSystem *system = System();
  ASSERT_NE(system, nullptr);
  auto run = [&](u16 script) {
    ScriptManager_Set(sFieldSystem, script, nullptr);
    ASSERT_EQ(Passes(2), "");
  };
  ASSERT_NO_FATAL_FAILURE(run(6));
  ASSERT_TRUE(system->shadowLoaded);
  ASSERT_NE(system->shadowAnimManager, nullptr);
  ASSERT_NE(system->shadowRenderer, nullptr);
  EXPECT_EQ(system->shadowRenderer->kind, 20);
  EXPECT_EQ(system->propModels[20].model, 20);
  EXPECT_FALSE(IsRikrukouthShadowAnimationFinished(system));
  LoadFloor(system, nullptr, VIZURIDID_FLOOR_LOAD_NEXT);
  for (u32 f = 0; f < (u32)fkit::kKitRiruvShadow.duration + 4; f++) ASSERT_EQ(Passes(1), "");
  EXPECT_TRUE(IsRikrukouthShadowAnimationFinished(system));
  EXPECT_EQ(system->propModels[20].model, 20) << "kept through the floor change";
  EXPECT_TRUE(system->shadowRenderer->inUse);

  const u32 before = gAsserts;
  ASSERT_NO_FATAL_FAILURE(run(7));
  EXPECT_FALSE(system->shadowLoaded);
  EXPECT_EQ(system->shadowAnimManager, nullptr);
  EXPECT_EQ(system->propModels[20].model, (u16)VIZURIDID_PROP_MODEL_NONE);
  EXPECT_EQ(system->propAnimSets[0].set, (u16)VIZURIDID_PROP_ANIM_SET_NONE);
  ASSERT_NO_FATAL_FAILURE(run(7));
  EXPECT_EQ(gAsserts, before);
  ASSERT_NO_FATAL_FAILURE(run(8));
  EXPECT_FALSE(system->shadowLoaded);
  EXPECT_EQ(gAsserts, before + 1) << "one line for the index";
  // Shown again, it goes with the area.
  ASSERT_NO_FATAL_FAILURE(run(6));
  EXPECT_TRUE(system->shadowLoaded);
}

// A change asked while one runs, of no kind, or to a floor that is not
// there is one line and leaves the floor as it was.
TEST_F(RiruvFloors, AFloorChangeThatCannotBeMadeIsRefusedAndUnloadsNothing) {
  const struct {
    u32 map;
    u32 first, second;
  } cases[] = {
      {fkit::kMapRiruvLegendaryRoom, VIZURIDID_FLOOR_LOAD_NEXT, VIZURIDID_FLOOR_LOAD_NONE},  // nothing below
      {fkit::kRiruvFirstMap, VIZURIDID_FLOOR_LOAD_PREVIOUS, VIZURIDID_FLOOR_LOAD_NONE},      // nothing above
      {fkit::kMapRiruvLookout, VIZURIDID_FLOOR_LOAD_NONE, VIZURIDID_FLOOR_LOAD_NONE},
      {fkit::kMapRiruvLookout, VIZURIDID_FLOOR_LOAD_NEXT, VIZURIDID_FLOOR_LOAD_PREVIOUS},  // the second while one runs
  };
  for (const auto &c : cases) {
    ASSERT_NO_FATAL_FAILURE(ContinueAt(c.map, 15, 20, 1, Saved{1, {}, 0, 0}));
    VizuRididSystem *system = System();
    const u32 before = gAsserts;
    const s32 ghosts = system->activeGhostPropManager.count;
    const bool drawn = AllValid(sFieldSystem->landDataMan, true);
    LoadFloor(system, nullptr, c.first);
    if (c.second != VIZURIDID_FLOOR_LOAD_NONE) {
      LoadFloor(system, nullptr, c.second);
      EXPECT_EQ(system->floorLoader.kind, c.first) << "the first load goes on";
      EXPECT_EQ(gAsserts, before + 1);
      continue;
    }
    EXPECT_FALSE(IsFloorLoaderActive(system)) << c.map;
    EXPECT_EQ(gAsserts, before + 1) << c.map;
    ASSERT_EQ(Passes(2), "");
    EXPECT_EQ(sFieldSystem->location->mapId, (s32)c.map);
    EXPECT_EQ(system->activeGhostPropManager.count, ghosts);
    EXPECT_EQ(AllValid(sFieldSystem->landDataMan, true), drawn) << "the floor's maps still drawn";
  }
}

// The managed objects as map * 1000 + local id, in slot order.
std::vector<u32> Managed(const VizuRididSystem *system) {
  std::vector<u32> ids;
  for (const MapObject *o : system->mapObjects)
    if (o) ids.push_back(MapObject_GetMapHeaderID(o) * 1000 + MapObject_GetLocalID(o));
  return ids;
}

MapObject *FindObject(u32 map, u32 localId) {
  s32 i = 0;
  for (MapObject *o = nullptr; MapObjectMan_FindObjectWithStatus(sFieldSystem->mapObjMan, &o, &i, MAP_OBJ_STATUS_ACTIVE);)
    if (MapObject_GetMapHeaderID(o) == map && MapObject_GetLocalID(o) == localId) return o;
  return nullptr;
}

u32 CountObjects(u32 map, u32 localId) {
  u32 n = 0;
  s32 i = 0;
  for (MapObject *o = nullptr; MapObjectMan_FindObjectWithStatus(sFieldSystem->mapObjMan, &o, &i, MAP_OBJ_STATUS_ACTIVE);)
    n += MapObject_GetMapHeaderID(o) == map && MapObject_GetLocalID(o) == localId ? 1 : 0;
  return n;
}

// The area's scripts add an object only a local id brings, delete one
// that stands, and reset the saved camera angles.
TEST_F(RiruvFloors, ScriptsAddAndDeleteTheAreasObjectsAndResetItsSavedAngles) {
  const u32 room = fkit::kMapRiruvLegendaryRoom;
  ASSERT_NO_FATAL_FAILURE(ContinueAt(room, 15, 20, 1, Saved{1, {0x10, 0x20, 0x30}, 0, 0}));
  ASSERT_NE(System(), nullptr);
  ASSERT_EQ(CountObjects(room, 129), 0u);
  ASSERT_EQ(CountObjects(room, 128), 1u);
  const u32 before = gAsserts;
  for (u16 script : {9, 10, 11}) {
    ScriptManager_Set(sFieldSystem, script, nullptr);
    ASSERT_EQ(Passes(2), "");
  }
  EXPECT_EQ(gAsserts, before);
  std::vector<u32> held = Managed(System());
  std::sort(held.begin(), held.end());
  EXPECT_EQ(held, (std::vector<u32>{room * 1000 + 129, room * 1000 + 130}));
  EXPECT_EQ(CountObjects(room, 128), 0u);
  EXPECT_EQ(CountObjects(room, 129), 1u);
  const Saved saved = SavedArea();
  EXPECT_EQ(saved.angles[0], 0);
  EXPECT_EQ(saved.angles[1], 0);
  EXPECT_EQ(saved.angles[2], 0);
}

// The area's start places the objects of its floor and the one below
// whose conditions hold: never the one only added by local id, nor one
// behind a set hidden flag; each where its event puts it, shown,
// persistent, its height left alone, and the one that asks (from
// progress 5) turned by a rotator.
TEST_F(RiruvFloors, TheAreasObjectsStartByTheirConditionsWhereTheirEventsPutThem) {
  const u32 room = fkit::kMapRiruvLegendaryRoom * 1000, lookout = fkit::kMapRiruvLookout * 1000;
  const struct {
    u32 map;
    u16 progress;
    std::vector<uint16_t> flags;
    std::vector<u32> ids;
  } cases[] = {
      {fkit::kMapRiruvLegendaryRoom, 0, {}, {room + 128, room + 130}},
      {fkit::kMapRiruvLegendaryRoom, fkit::kRiruvSimplePropProgress, {fkit::kRiruvHiddenObjectFlag},
       {room + 128, room + 131, room + 132}},
      {fkit::kMapRiruvLookout, 0, {fkit::kRiruvHiddenObjectFlag}, {lookout + 133, room + 128}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << c.map << " progress " << c.progress);
    ASSERT_NO_FATAL_FAILURE(ContinueAt(c.map, 15, 20, 1, Saved{1, {}, 0, 0}, c.flags, c.progress));
    VizuRididSystem *system = System();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(Managed(system), c.ids);
    for (const MapObject *o : system->mapObjects) {
      if (!o) continue;
      const u32 id = MapObject_GetLocalID(o);
      for (const fkit::KitRiruvObjectEvent &e : fkit::KitRiruvObjectEvents(MapObject_GetMapHeaderID(o))) {
        if (e.localId != id) continue;
        EXPECT_EQ(MapObject_GetX(o), e.x) << id;
        EXPECT_EQ(MapObject_GetY(o), e.y) << id;
        EXPECT_EQ(MapObject_GetZ(o), e.z) << id;
      }
      EXPECT_FALSE(MapObject_CheckStatusFlag(o, MAP_OBJ_STATUS_HIDDEN)) << id;
      EXPECT_TRUE(MapObject_CheckStatusFlag(o, MAP_OBJ_STATUS_PERSISTENT)) << id;
      EXPECT_TRUE(MapObject_CheckStatusFlag(o, MAP_OBJ_STATUS_HEIGHT_CALC_DISABLED)) << id;
      EXPECT_TRUE(MapObject_CheckStatusFlag(o, MAP_OBJ_STATUS_DRAW_WITHOUT_HEIGHT)) << id;
      bool turned = false;
      const VizuRididMapObjectRotatorManager &m = system->rotatorManager;
      for (u32 r = 0; r < m.count; r++) turned |= m.rotators[r].mapObject == o && m.rotators[r].angle == 90;
      EXPECT_EQ(turned, id == 132) << id;
    }
    ASSERT_EQ(Passes(2), "");
  }
}

// The room's fifth event adds the object only a local id brings and
// deletes another; after a save the continue takes the saved one into a
// slot where it stands instead of making it again, and the deleted one,
// its condition holding, is made anew.
TEST_F(RiruvFloors, AnEventAddsAndDeletesObjectsAndTheSaveKeepsTheAddedOne) {
  const u32 room = fkit::kMapRiruvLegendaryRoom;
  ASSERT_NO_FATAL_FAILURE(ContinueAt(room, fkit::kKitRiruvEventTile[0] + 4, 25, 0, Saved{1, {}, 0, 0}));
  MapObject_SetY(PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar), 2);
  const u32 before = gAsserts;
  ASSERT_NO_FATAL_FAILURE(PressOn(0x40));
  EXPECT_EQ(gAsserts, before);
  std::vector<u32> held = Managed(System());
  std::sort(held.begin(), held.end());
  EXPECT_EQ(held, (std::vector<u32>{room * 1000 + 129, room * 1000 + 130}));
  EXPECT_EQ(CountObjects(room, 128), 0u);
  ASSERT_EQ(CountObjects(room, 129), 1u);
  MapObject *added = FindObject(room, 129);
  ASSERT_NE(added, nullptr);
  MapObject_SetX(added, 9);  // moved since, as a script would
  FieldSystem_SaveObjects(sFieldSystem);
  SaveData_SetFullSaveRequired();
  ASSERT_EQ(SaveData_Save(sFieldSystem->saveData), SAVE_DONE);

  ASSERT_NO_FATAL_FAILURE(ContinueFromTheSave());
  VizuRididSystem *system = System();
  ASSERT_NE(system, nullptr);
  std::vector<u32> ids = Managed(system);
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<u32>{room * 1000 + 128, room * 1000 + 129, room * 1000 + 130}));
  EXPECT_EQ(CountObjects(room, 129), 1u) << "adopted, not made twice";
  ASSERT_NE(FindObject(room, 129), nullptr);
  EXPECT_EQ(MapObject_GetX(FindObject(room, 129)), 9) << "where it was saved";
}

// A boulder pushed over an edge of its floor: onto the tile that drops
// it, it comes to rest on the floor below exactly at its height; into a
// free pit it sinks, takes the filled boulder's id, clears the pit's
// tutorial flag and starts the pit's script, and the third pit filled
// finishes the puzzle only once that script has run; into a filled pit
// or over any other listed edge it falls away, is gone and is marked at
// its start. The flags are the saved area's and come back after a save.
TEST_F(RiruvFloors, ABoulderPushedOverAnEdgeFallsWhereItsTileSays) {
  constexpr u16 kStrengthActive = 2402;
  const u32 top = fkit::kMapRiruvBoulders, below = fkit::kMapRiruvBoulders + 1;
  const struct {
    u32 map;
    u16 boulder;  // 0-2
    u32 flags, flagsAfter;
    u16 localIdAfter;  // 0: gone
    u32 mapAfter;
    u16 script;
    bool finished;
  } cases[] = {
      {top, 0, 0x7, 0xE, 128, below, 0, false},                                     // drops below
      {below, 1, 1u << 4 | 1u << 15, 1u << 6, 145, below, 5, false},                // into pit 6
      {below, 1, 1u << 4 | 1u << 6, 1u << 1 | 1u << 6, 0, 0, 0, false},            // pit 6 filled already
      {below, 1, 1u << 4 | 1u << 7 | 1u << 8 | 1u << 15, 0x1C0, 145, below, 5, true},  // the third pit
      {below, 0, 1u << 3, 1u << 0, 0, 0, 0, false},                                 // listed, no pit
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(testing::Message() << "map " << c.map << " boulder " << c.boulder << " flags " << c.flags);
    const s16 x = (s16)(fkit::kRiruvBoulderX + 2 * c.boulder);
    ASSERT_NO_FATAL_FAILURE(ContinueAt(c.map, x, fkit::kRiruvBoulderZ + 1, 0, Saved{1, {}, 0, c.flags},
                                       {kStrengthActive}));
    const u16 localId = (u16)(128 + c.boulder);
    MapObject *boulder = FindObject(c.map, localId);
    ASSERT_NE(boulder, nullptr);
    FieldSystem *fs = sFieldSystem;
    Press(PAD_KEY_UP);
    for (u32 f = 0; f < 30 && !(fs->task && fs->task->func == ov5_021DFFBC); f++) ASSERT_EQ(Passes(1), "");
    Press(0);
    ASSERT_TRUE(fs->task && fs->task->func == ov5_021DFFBC) << "the push started";
    bool finishedBeforeScript = false;
    for (u32 f = 0; f < 200 && fs->task; f++) {
      ASSERT_EQ(Passes(1), "");
      const bool finished = SystemFlag_HandleVaskmirePuzzleFinished(SaveData_GetVarsFlags(fs->saveData), 2);
      finishedBeforeScript |= finished && Var(0x4001) != c.script;
    }
    ASSERT_EQ(fs->task, nullptr) << "the push has ended";
    EXPECT_EQ(SavedArea().boulders, c.flagsAfter);
    EXPECT_EQ(Var(0x4001), c.script);
    EXPECT_EQ(SystemFlag_HandleVaskmirePuzzleFinished(SaveData_GetVarsFlags(fs->saveData), 2) != 0, c.finished);
    EXPECT_FALSE(finishedBeforeScript);
    if (!c.localIdAfter) {
      EXPECT_EQ(FindObject(c.map, localId), nullptr) << "gone";
      for (const MapObject *o : System()->mapObjects) EXPECT_NE(o, boulder) << "out of its slot";
      continue;
    }
    MapObject *after = FindObject(c.mapAfter, c.localIdAfter);
    ASSERT_EQ(after, boulder);
    VEC_Vec pos;
    MapObject_GetPosPtr(after, &pos);
    if (c.map == top) {
      EXPECT_EQ(pos.y, 0x730000) << "at rest on the floor below";
      EXPECT_EQ(MapObject_GetZ(after), fkit::kRiruvBoulderZ - 1);
    } else {
      EXPECT_EQ(MapObject_GetY(after), fkit::kRiruvBoulderBelowY - 4) << "down in the pit";
      EXPECT_EQ(MapObject_GetZ(after), fkit::kRiruvBoulderZ - 2) << "a tile past the edge";
    }
    FieldSystem_SaveObjects(fs);
    SaveData_SetFullSaveRequired();
    ASSERT_EQ(SaveData_Save(fs->saveData), SAVE_DONE);
    ASSERT_NO_FATAL_FAILURE(ContinueFromTheSave());
    EXPECT_EQ(SavedArea().boulders, c.flagsAfter) << "kept by the save";
    EXPECT_EQ(CountObjects(c.mapAfter, c.localIdAfter), 1u);
    EXPECT_EQ(CountObjects(below, localId), c.localIdAfter == localId ? 1u : 0u) << "no second boulder";
  }
}

// The moving platforms as map * 1000 + number, in animator order.
std::vector<u32> Platforms(const VizuRididSystem *system) {
  std::vector<u32> ids;
  for (const VizuRididMovingPlatformPropAnimator &a : system->movingPlatforms)
    if (a.inUse) ids.push_back(a.mapId * 1000u + a.platform.number);
  return ids;
}

// A first entry onto the lookout makes the platforms its flags allow on
// it and the room below, each with its object. Stepping onto the
// elevator: the platform shakes once, sinks with the player, the floors
// change half-way and the ride ends once the room is loaded, the player
// on the room's tile with his height found again and the platform now
// the room's, its flags swapped. After a save the continue rebuilds it
// from its object, where the ride left it.
TEST_F(RiruvFloors, TheElevatorCarriesThePlayerDownAndTheSaveKeepsThePlatformThere) {
  const u32 room = fkit::kMapRiruvLegendaryRoom, lookout = fkit::kMapRiruvLookout;
  ASSERT_NO_FATAL_FAILURE(
      ContinueAt(lookout, fkit::kRiruvElevatorX, fkit::kRiruvElevatorZ + 1, 0, Saved{0, {}, 0, 0}));
  VizuRididSystem *system = System();
  ASSERT_NE(system, nullptr);
  ASSERT_EQ(SavedArea().movingPlatforms, 0x69F);
  EXPECT_EQ(Platforms(system), (std::vector<u32>{lookout * 1000, room * 1000 + 1})) << "flags 9 and 7, not 8 or 5";
  for (const VizuRididMovingPlatformPropAnimator &a : system->movingPlatforms) {
    if (!a.inUse) continue;
    ASSERT_NE(a.mapObject, nullptr);
    EXPECT_EQ(MapObject_GetLocalID(a.mapObject), 253u);
    EXPECT_EQ(MapObject_GetDataAt(a.mapObject, 0), a.platform.number);
    EXPECT_EQ(MapObject_GetDataAt(a.mapObject, 1), (s32)a.mapId);
    EXPECT_EQ(MapObject_GetY(a.mapObject), a.platform.y);
    EXPECT_NE(a.animManager, nullptr);
  }
  MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
  MapObject_SetY(player, 2 * fkit::kRiruvLookoutY);
  Press(0x40);
  std::vector<u32> maps;
  u32 shaking = 0, frames = 0;
  bool shookAfterMoving = false, started = false;
  VEC_Vec start;
  MapObject_GetPosPtr(player, &start);
  for (; frames < 120 && (!started || sFieldSystem->task); frames++) {
    ASSERT_EQ(Passes(1), "");
    if (frames == 12) Press(0);
    started |= sFieldSystem->task != nullptr;
    VEC_Vec offset, pos;
    MapObject_GetSpritePosOffset(player, &offset);
    MapObject_GetPosPtr(player, &pos);
    if (offset.y != 0) shaking++, shookAfterMoving |= pos.y != start.y;
    if (maps.empty() || maps.back() != (u32)sFieldSystem->location->mapId) maps.push_back((u32)sFieldSystem->location->mapId);
  }
  Press(0);
  ASSERT_TRUE(started) << "the ride started";
  ASSERT_EQ(sFieldSystem->task, nullptr) << "and ended";
  EXPECT_GT(shaking, 8u);
  EXPECT_FALSE(shookAfterMoving) << "it shakes before it sinks";
  EXPECT_EQ(maps, (std::vector<u32>{lookout, room}));
  EXPECT_EQ(MapObject_GetX(player), fkit::kRiruvElevatorX);
  EXPECT_EQ(MapObject_GetZ(player), fkit::kRiruvElevatorZ);
  EXPECT_FALSE(MapObject_IsHeightCalculationDisabled(player));
  EXPECT_EQ(SavedArea().movingPlatforms, (0x69F | 1 << 8) & ~(1 << 9));
  EXPECT_EQ(Platforms(system), (std::vector<u32>{room * 1000, room * 1000 + 1}));
  const VizuRididMovingPlatformPropAnimator *ridden = GetAnimatorForMovingPlatform(system, 0, room);
  ASSERT_NE(ridden, nullptr);
  EXPECT_FALSE(ridden->preventDeletion);
  EXPECT_EQ(ridden->platform.y, 0) << "the room's template";
  EXPECT_EQ(MapObject_GetDataAt(ridden->mapObject, 1), (s32)room);

  FieldSystem_SaveObjects(sFieldSystem);
  SaveData_SetFullSaveRequired();
  ASSERT_EQ(SaveData_Save(sFieldSystem->saveData), SAVE_DONE);
  ASSERT_NO_FATAL_FAILURE(ContinueFromTheSave());
  system = System();
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(sFieldSystem->location->mapId, (s32)room);
  EXPECT_EQ(Platforms(system), (std::vector<u32>{room * 1000, room * 1000 + 1})) << "one each, from their objects";
  const VizuRididMovingPlatformPropAnimator *back = GetAnimatorForMovingPlatform(system, 0, room);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->platform.x, fkit::kRiruvElevatorX);
  EXPECT_EQ(back->platform.y, 0);
  EXPECT_EQ(back->platform.z, fkit::kRiruvElevatorZ);
  EXPECT_EQ(back->platform.direction, 0u) << "it rides up from here";
}

// The room's sixth event moves its event platform two tiles north with
// the player on it: a shake first, then the glide, and he stands where it
// stopped; the platform that is no elevator starts no ride of its own.
TEST_F(RiruvFloors, AnEventMovesAPlatformAndCarriesThePlayer) {
  const u32 room = fkit::kMapRiruvLegendaryRoom;
  ASSERT_NO_FATAL_FAILURE(ContinueAt(room, fkit::kRiruvEventPlatformX, fkit::kRiruvEventPlatformZ + 1, 0,
                                     Saved{0, {}, 0, 0}));
  VizuRididSystem *system = System();
  ASSERT_NE(system, nullptr);
  ASSERT_NE(GetAnimatorForMovingPlatform(system, 1, room), nullptr);
  MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
  MapObject_SetY(player, 2);
  const u32 before = gAsserts;
  ASSERT_NO_FATAL_FAILURE(PressOn(0x40));
  EXPECT_EQ(gAsserts, before);
  EXPECT_EQ(system->loadedEvent.active, 0u) << "the list has ended";
  EXPECT_EQ(MapObject_GetX(player), fkit::kRiruvEventPlatformX);
  EXPECT_EQ(MapObject_GetZ(player), fkit::kRiruvEventPlatformZ - 2) << "carried two tiles north";
  VEC_Vec pos, offset;
  MapObject_GetPosPtr(player, &pos);
  MapObject_GetSpritePosOffset(player, &offset);
  EXPECT_EQ(pos.z, (fkit::kRiruvEventPlatformZ - 2) * 0x10000 + 0x8000);
  EXPECT_EQ(offset.y, 0) << "the shake has settled";
  EXPECT_FALSE(FieldSystem_IsRunningTask(sFieldSystem));
}

// The room's seventh event: the camera turns to the room's platforms as
// the first command starts, its groups 1-3 show 48 frames apart from its
// 36th frame; the second then hides groups 3, 2 and 1 from its 16th
// frame, 48 apart, and ends 8 frames after a further 48.
TEST_F(RiruvFloors, TheRoomsPlatformsShowAndHideGroupByGroup) {
  const u32 room = fkit::kMapRiruvLegendaryRoom;
  ASSERT_NO_FATAL_FAILURE(ContinueAt(room, fkit::kKitRiruvEventTile[0] + 6, 25, 0, Saved{1, {}, 0, 0}));
  VizuRididSystem *system = System();
  ASSERT_NE(system, nullptr);
  MapObject_SetY(PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar), 2);
  Press(0x40);
  s32 start = -1, end = -1, hiddenAt[4] = {-1, -1, -1, -1};
  bool shownLate = false;
  for (s32 f = 0; f < 400 && end < 0; f++) {
    if (f == 12) Press(0);
    ASSERT_EQ(Passes(1), "");
    const Saved saved = SavedArea();
    if (start < 0 && saved.angles[0] == fkit::kKitRiruvRoomPlatformsAngles[0] &&
        saved.angles[1] == fkit::kKitRiruvRoomPlatformsAngles[1] && saved.angles[2] == fkit::kKitRiruvRoomPlatformsAngles[2])
      start = f;
    for (u32 g = 1; g <= 3; g++) {
      const bool hidden = IsActiveGhostPropGroupHidden(system, g);
      if (hidden && hiddenAt[g] < 0) hiddenAt[g] = f;
      shownLate |= !hidden && hiddenAt[g] >= 0;
    }
    if (start >= 0 && !system->loadedEvent.active) end = f;
  }
  ASSERT_GE(start, 0) << "the camera turned";
  EXPECT_TRUE(system->cameraBlock.active || system->cameraBlock.currentAngle[0] == (u16)(fkit::kKitRiruvRoomPlatformsAngles[0] << 8));
  EXPECT_EQ(hiddenAt[3] - start, 35 + 2 * 48 + 15);
  EXPECT_EQ(hiddenAt[2] - hiddenAt[3], 48);
  EXPECT_EQ(hiddenAt[1] - hiddenAt[2], 48);
  EXPECT_EQ(end - hiddenAt[1], 48 + 8);
  EXPECT_FALSE(shownLate) << "once hidden they stay so";
  RunOut();
  EXPECT_FALSE(FieldSystem_IsRunningTask(sFieldSystem));
}

// Down from the lookout on its elevator its object goes as the floors
// change, the room's staying; back up on the room's, the lookout's
// comes again with the lookout, while the room's stay as the floor below.
TEST_F(RiruvFloors, AFloorChangeDeletesTheOldFloorsObjectsAndAddsTheNewFloors) {
  const u32 room = fkit::kMapRiruvLegendaryRoom * 1000, lookout = fkit::kMapRiruvLookout * 1000;
  ASSERT_NO_FATAL_FAILURE(
      ContinueAt(fkit::kMapRiruvLookout, fkit::kRiruvElevatorX, fkit::kRiruvElevatorZ + 1, 0, Saved{0, {}, 0, 0}));
  VizuRididSystem *system = System();
  ASSERT_NE(system, nullptr);
  ASSERT_EQ(Managed(system), (std::vector<u32>{lookout + 133, room + 128, room + 130}));
  MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
  MapObject_SetY(player, 2 * fkit::kRiruvLookoutY);
  // Onto the elevator (north), off it (south) and back on, each ride
  // run to its end; the managed objects of each frame.
  auto ride = [&](u32 key) {
    std::vector<std::vector<u32>> frames;
    Press(key);
    bool started = false;
    for (u32 f = 0; f < 120 && (!started || sFieldSystem->task); f++) {
      if (f == 12) Press(0);
      EXPECT_EQ(Passes(1), "");
      started |= sFieldSystem->task != nullptr && IsFloorLoaderActive(system);
      if (frames.empty() || frames.back() != Managed(system)) frames.push_back(Managed(system));
    }
    Press(0);
    RunOut();
    EXPECT_TRUE(started) << "a ride changed the floors";
    return frames;
  };
  EXPECT_EQ(ride(0x40), (std::vector<std::vector<u32>>{{lookout + 133, room + 128, room + 130}, {room + 128, room + 130}}));
  ASSERT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapRiruvLegendaryRoom);
  Press(0x80);
  for (u32 f = 0; f < 20 && MapObject_GetZ(player) != fkit::kRiruvElevatorZ + 1; f++) ASSERT_EQ(Passes(1), "");
  Press(0);
  RunOut();
  ASSERT_EQ(MapObject_GetZ(player), fkit::kRiruvElevatorZ + 1) << "off the platform";
  EXPECT_EQ(ride(0x40), (std::vector<std::vector<u32>>{{room + 128, room + 130}, {lookout + 133, room + 128, room + 130}}));
  EXPECT_EQ(sFieldSystem->location->mapId, (s32)fkit::kMapRiruvLookout);
  EXPECT_EQ(SavedArea().movingPlatforms, 0x69F) << "the flags swapped back";
}

// Riding east into B5F's waterfall carries the player up to the floor
// above, into B4F's down to the one below: the floor changes once on the
// way, the camera turns, and he ends on the other floor where the cascade
// puts him, on the ceiling (up) or the ground (down), and steps away.
TEST_F(RiruvFloors, ARideIntoAWaterfallCarriesThePlayerToTheNextFloor) {
  const struct {
    u32 map;
    s16 y;
    const fkit::KitRiruvCascade &cascade;
    u32 endMap, state;
    bool heightOff;
    s32 facing;
    std::vector<u32> angles;  // the camera's turns, in order
  } cases[] = {
      {577, 170, fkit::kKitRiruvCascadeDown, 578, 1, false, 3, {1, 2}},
      {579, 128, fkit::kKitRiruvCascadeUp, 578, 5, true, 2, {0}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.map);
    ASSERT_NO_FATAL_FAILURE(Restage({}, {}));
    const Saved saved = {1, {}, 0, 0};
    SaveInFeature(c.map, 104, 77, 3, VIZURIDID_FEATURE, &saved, sizeof saved, {}, {}, {}, 178, PLAYER_STATE_SURFING);
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
    VizuRididSystem *system = System();
    ASSERT_NE(system, nullptr);
    MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
    MapObject_SetY(player, 2 * c.y);
    ASSERT_NE(PlayerAvatar_GetSurfMountAnimManager(sFieldSystem->playerAvatar), nullptr) << "he rides his mount";
    fieldFree_ = HeapExp_FndGetTotalFreeSize(HEAP_FIELD);
    const s32 x0 = MapObject_GetX(player), y0 = MapObject_GetY(player), z0 = MapObject_GetZ(player);
    Press(0x10);
    u32 loads = 0, frames = 0;
    bool loading = false, started = false;
    std::vector<u32> turns;
    for (; frames < 600 && (!started || system->loadedEvent.active); frames++) {
      if (frames == 2) Press(0);
      ASSERT_EQ(Passes(1), "");
      started |= system->loadedEvent.active != 0;
      if (IsFloorLoaderActive(system) && !loading) loads++;
      loading = IsFloorLoaderActive(system);
      for (u32 a = 0; a < 3; a++)
        if (system->cameraBlock.targetAngle[0] == (u16)(fkit::kKitRiruvCascadeAngles[a][0] << 8) &&
            (turns.empty() || turns.back() != a))
          turns.push_back(a);
    }
    ASSERT_TRUE(started) << "the press started the waterfall's list";
    ASSERT_LT(frames, 600u) << "the cascade ended";
    RunOut();
    EXPECT_EQ(loads, 1u) << "the floor changes once";
    EXPECT_EQ((u32)sFieldSystem->location->mapId, c.endMap);
    EXPECT_EQ(turns, c.angles);
    EXPECT_EQ(MapObject_GetX(player), x0 + c.cascade.displacement[0]);
    EXPECT_EQ(MapObject_GetY(player), y0 + 2 * c.cascade.displacement[1]);
    EXPECT_EQ(MapObject_GetZ(player), z0 + c.cascade.displacement[2]);
    EXPECT_EQ(PlayerAvatar_MapDistortionState(sFieldSystem->playerAvatar), c.state);
    EXPECT_EQ(MapObject_IsHeightCalculationDisabled(player) != 0, c.heightOff);
    EXPECT_EQ(MapObject_GetFacingDir(player), c.facing) << "his last step away from the water";
    // Down, the lower floor's platform comes to stay.
    EXPECT_EQ((SavedArea().movingPlatforms & 0x80) != 0, c.map == 577);
    EXPECT_FALSE(FieldSystem_IsRunningTask(sFieldSystem));
  }
}

// The cascade's base asks for the floor change once, on the frame its
// travel meets the change point, or at its end when the travel a frame
// steps over the point; a travel that does not divide the distance still
// stops on the end.
TEST_F(RiruvFloors, TheCascadesBaseChangesTheFloorOnceAndStopsOnItsEnd) {
  const struct {
    s32 travel;
    u32 changeFrame, oneTileFrame, endFrame;  // 0: never
  } cases[] = {
      {-0x4000, 60, 116, 120},
      // 30 tiles in 68.6 steps: the point at 15 tiles is stepped over and
      // taken at the end, which answers a frame later.
      {-0x7000, 69, 0, 70},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.travel);
    ASSERT_NO_FATAL_FAILURE(ContinueAt(577, 104, 77, 3, Saved{1, {}, 0, 0}));
    u8 params[36] = {};
    const s32 axis = 1;
    const u16 next = 1;
    const s16 end = -30 * 16, change = -15;
    std::memcpy(params, &axis, 4), std::memcpy(params + 4, &next, 2);
    std::memcpy(params + 14, &end, 2), std::memcpy(params + 20, &change, 2), std::memcpy(params + 28, &c.travel, 4);
    CmdRunDataCascadeBase base = {};
    const VEC_Vec start = {0, 0x100000, 0};
    CmdRunDataCascadeBase_InitFromParams(System(), &base, params, &start);
    u32 changeFrame = 0, oneTileFrame = 0, endFrame = 0;
    for (u32 f = 1; f <= 200 && !endFrame; f++) {
      const s32 r = CmdRunDataCascadeBase_Update(System(), &base);
      if (!changeFrame && IsFloorLoaderActive(System())) changeFrame = f;
      if (r == 2 && !oneTileFrame) oneTileFrame = f;
      if (r == 3) endFrame = f;
    }
    EXPECT_EQ(changeFrame, c.changeFrame);
    EXPECT_EQ(oneTileFrame, c.oneTileFrame);
    EXPECT_EQ(endFrame, c.endFrame);
    EXPECT_EQ(base.travelled[1], -30 << 16);
    EXPECT_EQ(base.position[1], 0x100000 - (30 << 16));
    for (u32 f = 0; f < 30 && IsFloorLoaderActive(System()); f++) ASSERT_EQ(Passes(1), "");
    EXPECT_EQ((u32)sFieldSystem->location->mapId, 578u) << "the floor below came";
  }
}

// The first ride down onto B4F's second platform shows the legendary
// walking off from its column, then it is gone for good; once it has left,
// the same ride only carries the player.
TEST_F(RiruvFloors, TheFirstRideDownToB4FShowsTheLegendaryLeavingAndThenItIsGone) {
  for (const u16 state : {0, 1}) {
    SCOPED_TRACE(state);
    ASSERT_NO_FATAL_FAILURE(Restage({}, {}));
    const Saved saved = {0, {}, 0, 0};
    SaveInFeature(fkit::kMapRiruvAboveB4F, fkit::kRiruvB4FElevatorX, fkit::kRiruvB4FElevatorZ + 1, 0, VIZURIDID_FEATURE,
                  &saved, sizeof saved, {}, {}, {{16475, state}});
    ASSERT_NE(ContinueOnSavedMap(), nullptr);
    ASSERT_EQ(Passes(2), "");
    VizuRididSystem *system = System();
    ASSERT_NE(system, nullptr);
    MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
    MapObject_SetY(player, 2 * fkit::kRiruvB4FElevatorY);
    Press(0x40);
    std::vector<s32> facings;  // the legendary's, each time it changes
    bool rode = false;
    for (u32 f = 0; f < 400 && (!rode || sFieldSystem->task); f++) {
      if (f == 12) Press(0);
      ASSERT_EQ(Passes(1), "");
      rode |= sFieldSystem->task != nullptr;
      if (MapObject *vrikoft = FindMapObject(system, fkit::kMapRiruvB4F, 134))
        if (facings.empty() || facings.back() != MapObject_GetFacingDir(vrikoft))
          facings.push_back(MapObject_GetFacingDir(vrikoft));
    }
    Press(0);
    ASSERT_TRUE(rode);
    ASSERT_EQ(sFieldSystem->task, nullptr) << "the ride ended";
    EXPECT_EQ((u32)sFieldSystem->location->mapId, fkit::kMapRiruvB4F);
    EXPECT_EQ(SystemVars_GetVaskmireVrikoftApperanceState(SaveData_GetVarsFlags(sFieldSystem->saveData)), 1);
    if (state == 0) {
      ASSERT_GE(facings.size(), 2u) << "the legendary stood on B4F and turned";
      EXPECT_EQ(facings.back(), fkit::kRiruvVrikoftFacings[fkit::kRiruvVrikoftX - 88]) << "its column's walk";
      EXPECT_EQ(FindMapObject(system, fkit::kMapRiruvB4F, 134), nullptr) << "it left";
    } else {
      EXPECT_NE(FindMapObject(system, fkit::kMapRiruvB4F, 134), nullptr) << "nothing walks it off";
    }
  }
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The lookout's arrival event: the room's object 128 below waits for its
// billboard, comes down ten tiles out of the dark (fast above a tile, slow
// below) while the sky darkens to level 12, its sprite black at first and
// brightening to its own colours; then, 30 frames on, the upload stops,
// and the sky stays dark.
TEST_F(RiruvFloors, TheLegendaryDescendsOutOfTheDarkAndTheSkyStaysDark) {
  ASSERT_NO_FATAL_FAILURE(ContinueAt(fkit::kMapRiruvLookout, (s16)fkit::kKitRiruvArrivalTile[0],
                                     (s16)(fkit::kKitRiruvArrivalTile[2] + 1), 0, Saved{0, {}, 0, 0}));
  VizuRididSystem *system = System();
  ASSERT_NE(system, nullptr);
  MapObject_SetY(PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar), 2 * fkit::kKitRiruvArrivalTile[1]);
  Press(0x40);
  s32 shownAt = -1, landedAt = -1, brightAt = -1, endAt = -1;
  s32 lastY = 0xA0000;
  bool blackFirst = false, rose = false;
  MapObject *creature = nullptr;
  for (s32 f = 0; f < 600 && endAt < 0; f++) {
    if (f == 12) Press(0);
    ASSERT_EQ(Passes(1), "");
    if (!system->loadedEvent.active) {
      if (shownAt >= 0) endAt = f;
      continue;
    }
    const auto *d = (const u8 *)system->loadedEvent.data;
    std::memcpy(&creature, d, sizeof creature);
    if (!creature) continue;
    VEC_Vec offset;
    MapObject_GetSpritePosOffset(creature, &offset);
    rose |= offset.y > lastY;
    lastY = offset.y;
    if (!system->rikrukouthPaletteFlag && shownAt < 0) {
      EXPECT_EQ(offset.y, 0xA0000) << "nothing descends before the billboard is there";
      EXPECT_NE(system->loadedEvent.step, 2);
    }
    if (system->rikrukouthPaletteFlag && shownAt < 0) {
      shownAt = f;
      u16 tinted[16];
      std::memcpy(tinted, d + sizeof(void *) + 20 + 4, sizeof tinted);
      blackFirst = std::all_of(tinted, tinted + 16, [](u16 c) { return c == 0; });
    }
    if (shownAt >= 0 && landedAt < 0 && offset.y == 0) landedAt = f;
    s32 brightness;
    std::memcpy(&brightness, d + sizeof(void *), 4);
    if (landedAt >= 0 && brightAt < 0 && brightness == 0) brightAt = f;
  }
  ASSERT_GE(shownAt, 0) << "the palette upload started";
  EXPECT_TRUE(blackFirst) << "the sprite starts black";
  EXPECT_FALSE(rose);
  ASSERT_GE(landedAt, 0);
  // 145 steps fast down to 0xF000, 30 slow to 0 (the first with the
  // upload); below 0 the next frame it rests at 0, and 91 brightening
  // frames follow.
  EXPECT_EQ(landedAt - shownAt, 145 + 30 - 1);
  EXPECT_EQ(brightAt - landedAt, 1 + 91);
  EXPECT_EQ(endAt - brightAt, 30);
  u16 own[16];
  std::memcpy(own, (const u8 *)system->loadedEvent.data + sizeof(void *) + 20 + 4, sizeof own);
  for (u32 i = 0; i < 16; i++) EXPECT_EQ(own[i], fkit::KitRikrukouthColour(i)) << "its own colours at the end";
  EXPECT_EQ(system->rikrukouthPaletteFlag, 0);
  EXPECT_EQ(system->skyDarkness.level, 12);
  EXPECT_EQ(system->skyDarkness.calculationDisabled, 1);
  EXPECT_EQ(system->skyCloudMode, 2);
  RunOut();
  EXPECT_EQ(system->skyDarkness.level, 12) << "the sky stays dark";
  EXPECT_FALSE(FieldSystem_IsRunningTask(sFieldSystem));
}

}  // namespace f_game_start_test

namespace f_game_start_test {

// The boulder tutorials on the boulders' floor: each creature rises from
// its floor (fast, then slow) above its height, shows the way (the first
// glides two tiles ahead, hovers three times and glides back past its
// start; the others play their lists, the third with the player, whose
// list away from z 67 is the bottom one), sinks, and is gone, its two
// puzzle flags set and the next creature on the floor below.
TEST_F(RiruvFloors, TheBoulderTutorialsShowTheWayAndHandOverBelow) {
  const u32 top = fkit::kMapRiruvBoulders, below = fkit::kMapRiruvBoulders + 1;
  const struct {
    const char *what;
    s16 x, z;
    u16 localId, next;
    s32 riseTo;
    u32 flags;
    s32 playerFacing;  // -1: the player does not move
  } cases[] = {
      {"the first", (s16)fkit::kKitRiruvTutoX, (s16)fkit::kKitRiruvTutoZ, 131, 132, 16 * 0x10000, 1u << 10 | 1u << 13, -1},
      {"the second", (s16)(fkit::kKitRiruvTutoX + 2), (s16)fkit::kKitRiruvTutoZ, 132, 133, 12 * 0x10000,
       1u << 11 | 1u << 14, -1},
      {"the third, below", (s16)(fkit::kKitRiruvTutoX + 4), (s16)fkit::kKitRiruvTutoZ, 133, 131, 8 * 0x10000,
       1u << 12 | 1u << 15, fkit::kKitFaceWest},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // Onto the event's tile from the north.
    ASSERT_NO_FATAL_FAILURE(ContinueAt(top, c.x, (s16)(c.z - 1), 1, Saved{0, {}, 0, 0}));
    VizuRididSystem *system = System();
    ASSERT_NE(system, nullptr);
    MapObject *player = PlayerAvatar_GetMapObject(sFieldSystem->playerAvatar);
    MapObject_SetY(player, 2 * fkit::kKitRiruvTutoY);
    Press(0x80);
    bool started = false;
    s32 highest = 0, nearest = 0, farthest = 0, lastY = 0;
    u32 dips = 0;
    for (u32 f = 0; f < 1200 && !(started && !system->loadedEvent.active); f++) {
      if (f == 12) Press(0);
      ASSERT_EQ(Passes(1), "");
      if (!system->loadedEvent.active) continue;
      started = true;
      MapObject *creature;
      std::memcpy(&creature, system->loadedEvent.data, sizeof creature);
      if (!creature) continue;
      VEC_Vec offset;
      MapObject_GetSpritePosOffset(creature, &offset);
      highest = std::max(highest, offset.y);
      nearest = std::min(nearest, offset.z);
      farthest = std::max(farthest, offset.z);
      if (offset.y < lastY && offset.z == -0x20000) dips++;
      lastY = offset.y;
    }
    ASSERT_TRUE(started);
    EXPECT_GT(highest, c.riseTo);
    // Above the fast part it rises 0x2000 a frame; the first hovers up
    // to its highest hover height over that.
    EXPECT_LE(highest, c.riseTo + 0x2000 + (c.localId == 131 ? fkit::KitRiruvHover(7) : 0));
    if (c.localId == 131) {
      EXPECT_EQ(nearest, -0x20000) << "two tiles ahead";
      EXPECT_EQ(farthest, 0x10000) << "back past its start";
      EXPECT_GE(dips, 3u) << "it hovered";
    } else {
      EXPECT_EQ(nearest, 0);
    }
    EXPECT_EQ(FindObject(top, c.localId), nullptr) << "gone from its floor";
    EXPECT_NE(FindObject(below, c.next), nullptr) << "the next one waits below";
    EXPECT_EQ(SavedArea().boulders & c.flags, c.flags);
    if (c.playerFacing >= 0) {
      EXPECT_EQ(MapObject_GetFacingDir(player), c.playerFacing);
    }
    RunOut();
    EXPECT_FALSE(FieldSystem_IsRunningTask(sFieldSystem));
  }
}

}  // namespace f_game_start_test
