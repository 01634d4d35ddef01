# Every fuzz target of the tree, one row each:
#   qz_fuzz_row(<folder> <name> <entry> <corpus> [HELPERS <sources...>]
#               [LIBS <libs...>] [INCLUDE_DIRS <dirs...>] [DEFINITIONS <defs...>]
#               [LINK_OPTIONS <opts...>])
# <name> is <library>_<input> (see cmake/QzFuzz.cmake); the paths are the
# folder's own. The folder's CMakeLists.txt declares its rows where it calls
# qz_fuzz_targets() (an engine's, through qz_engine()).

# The audio core.
qz_fuzz_row(port/acore acore_acs fuzz/acore_acs_fuzz.cpp fuzz/acore_acs LIBS qzacore INCLUDE_DIRS .)
qz_fuzz_row(port/acore acore_driver fuzz/acore_driver_fuzz.cpp fuzz/acore_driver LIBS qzacore INCLUDE_DIRS .)

# The host's outside inputs.
qz_fuzz_row(port/host core_rom_image core/fuzz/rom_image_fuzz.cpp core/fuzz/rom_image LIBS qzfl_write)
qz_fuzz_row(port/host core_blz core/fuzz/blz_fuzz.cpp core/fuzz/blz)
qz_fuzz_row(port/host core_sim_config core/fuzz/sim_config_fuzz.cpp core/fuzz/sim_config)
qz_fuzz_row(port/host pilot_tokens pilot/fuzz/tokens_fuzz.cpp pilot/fuzz/tokens)
qz_fuzz_row(port/host pilot_goals pilot/fuzz/goals_fuzz.cpp pilot/fuzz/goals)
qz_fuzz_row(port/host launcher_ini launcher/fuzz/launcher_ini_fuzz.cpp launcher/fuzz/launcher_ini)
qz_fuzz_row(port/host launcher_extract launcher/fuzz/extract_fuzz.cpp launcher/fuzz/extract)
qz_fuzz_row(port/host launcher_saves launcher/fuzz/saves_fuzz.cpp launcher/fuzz/saves)
qz_fuzz_row(port/host launcher_rom_import launcher/fuzz/rom_import_fuzz.cpp launcher/fuzz/rom_import)
qz_fuzz_row(port/host launcher_migrate launcher/fuzz/migrate_fuzz.cpp launcher/fuzz/migrate)
# The cover download is taken over by the target; the other targets download nothing.
qz_fuzz_row(port/host launcher_cover_body launcher/fuzz/cover_body_fuzz.cpp launcher/fuzz/cover_body
            LINK_OPTIONS LINKER:--wrap=_Z12PORT_HttpGetPKcS0_Pci)

# The simulated machine.
qz_fuzz_row(port/hw hw_vhx_extract fuzz/vhx_extract_fuzz.cpp fuzz/vhx_extract)
# The software video core: frame files and the 3D words.
qz_fuzz_row(port/video/soft vcore_vcs fuzz/vcs_fuzz.cpp fuzz/vcs)
qz_fuzz_row(port/video/soft vcore_gx3d fuzz/gx3d_fuzz.cpp fuzz/gx3d)
# The front end's outside inputs.
qz_fuzz_row(port/frontend frontend_diag_settings fuzz/diag_settings_fuzz.cpp fuzz/diag_settings INCLUDE_DIRS src)
qz_fuzz_row(port/frontend frontend_net_packet fuzz/net_packet_fuzz.cpp fuzz/net_packet INCLUDE_DIRS src)
qz_fuzz_row(port/frontend frontend_cfgscript fuzz/cfgscript_fuzz.cpp fuzz/cfgscript INCLUDE_DIRS src)
qz_fuzz_row(port/frontend frontend_vpad fuzz/vpad_fuzz.cpp fuzz/vpad INCLUDE_DIRS src)
qz_fuzz_row(port/frontend/launcherui launcherui_pictures fuzz/pictures_fuzz.cpp fuzz/pictures INCLUDE_DIRS .)
qz_fuzz_row(port/sdk/sim7 sim7_seq fuzz/seq_fuzz.cpp fuzz/seq)

# The SDK families.
qz_fuzz_row(port/sdk/std std_scanf fuzz/scanf_fuzz.cpp fuzz/scanf)
qz_fuzz_row(port/sdk/std std_sjis fuzz/sjis_fuzz.cpp fuzz/sjis)
qz_fuzz_row(port/sdk/mi mi_compress fuzz/compress_fuzz.cpp fuzz/compress)
qz_fuzz_row(port/sdk/fs fs_open_path fuzz/open_path_fuzz.cpp fuzz/open_path)
qz_fuzz_row(port/sdk/fs fs_name_table fuzz/name_table_fuzz.cpp fuzz/name_table)
# Data sharing fed by peers; its sends are taken in the target.
qz_fuzz_row(port/sdk/wm wm_shared fuzz/shared_fuzz.cpp fuzz/shared LINK_OPTIONS LINKER:--wrap=WM_SetMPDataToPortEx)
# The frame targets take the MP send and read calls over (fuzz/fake_mp.cpp).
qz_fuzz_row(port/sdk/mb mb_child_frames fuzz/child_frames_fuzz.cpp fuzz/child_frames HELPERS fuzz/fake_mp.cpp
            LINK_OPTIONS LINKER:--wrap=WM_SetMPDataToPortEx LINKER:--wrap=WM_ReadMPData)
qz_fuzz_row(port/sdk/mb mb_program_header fuzz/program_header_fuzz.cpp fuzz/program_header)
qz_fuzz_row(port/sdk/mb mb_beacons fuzz/beacons_fuzz.cpp fuzz/beacons)
qz_fuzz_row(port/sdk/mb mb_parent_frames fuzz/parent_frames_fuzz.cpp fuzz/parent_frames HELPERS fuzz/fake_mp.cpp
            LINK_OPTIONS LINKER:--wrap=WM_SetMPDataToPortEx LINKER:--wrap=WM_ReadMPData)
qz_fuzz_row(port/sdk/g2d g2d_unpack fuzz/unpack_fuzz.cpp fuzz/g2d_unpack)
# One target per whole resource kind, each walking the host records it gets.
qz_fuzz_row(port/sdk/g2d g2d_char fuzz/unpack_char_fuzz.cpp fuzz/g2d_char)
qz_fuzz_row(port/sdk/g2d g2d_pltt fuzz/unpack_pltt_fuzz.cpp fuzz/g2d_pltt)
qz_fuzz_row(port/sdk/g2d g2d_pcmp fuzz/unpack_pcmp_fuzz.cpp fuzz/g2d_pcmp)
qz_fuzz_row(port/sdk/g2d g2d_scrn fuzz/unpack_scrn_fuzz.cpp fuzz/g2d_scrn)
qz_fuzz_row(port/sdk/g2d g2d_cebk fuzz/unpack_cebk_fuzz.cpp fuzz/g2d_cebk)
qz_fuzz_row(port/sdk/g2d g2d_abnk fuzz/unpack_abnk_fuzz.cpp fuzz/g2d_abnk)
qz_fuzz_row(port/sdk/g2d g2d_mcbk fuzz/unpack_mcbk_fuzz.cpp fuzz/g2d_mcbk)
qz_fuzz_row(port/sdk/g2d g2d_font fuzz/unpack_font_fuzz.cpp fuzz/g2d_font)
qz_fuzz_row(port/sdk/g3d g3d_res fuzz/g3d_res_fuzz.cpp fuzz/g3d_res)
qz_fuzz_row(port/sdk/g3d g3d_anm fuzz/g3d_anm_fuzz.cpp fuzz/g3d_anm HELPERS tests/g3d_resfix.cpp)
qz_fuzz_row(port/sdk/g3d g3d_model fuzz/g3d_model_fuzz.cpp fuzz/g3d_model HELPERS tests/g3d_resfix.cpp)
qz_fuzz_row(port/sdk/g3d g3d_sbc fuzz/g3d_sbc_fuzz.cpp fuzz/g3d_sbc HELPERS tests/g3d_resfix.cpp)
qz_fuzz_row(port/sdk/g3d g3d_jnt_srt fuzz/g3d_jnt_srt_fuzz.cpp fuzz/g3d_jnt_srt HELPERS tests/g3d_resfix.cpp)
qz_fuzz_row(port/sdk/qvssnd qvssnd_arc fuzz/arc_fuzz.cpp fuzz/arc)
qz_fuzz_row(port/sdk/qvssnd qvssnd_strm fuzz/strm_fuzz.cpp fuzz/strm)

# Engine M2's readers of outside input, on its first copy: m2_<what> has its
# entry in fuzz/<what>_fuzz.cpp and its corpus in fuzz/m2_<what>.
# The side features' records from other machines.
qz_fuzz_row(engines/m2 m2_received_records fuzz/received_records_fuzz.cpp fuzz/m2_received_records)
# The film studio's cast files.
qz_fuzz_row(engines/m2 m2_film_cast fuzz/film_cast_fuzz.cpp fuzz/m2_film_cast)
# The infrared match's records from the other machines.
qz_fuzz_row(engines/m2 m2_irc_match fuzz/irc_match_fuzz.cpp fuzz/m2_irc_match INCLUDE_DIRS kit)
# The match network layer's partner commands.
qz_fuzz_row(engines/m2 m2_wbm_net fuzz/wbm_net_fuzz.cpp fuzz/m2_wbm_net INCLUDE_DIRS kit)
# The trade-station negotiation's records from the partner.
qz_fuzz_row(engines/m2 m2_qxt_nego fuzz/qxt_nego_fuzz.cpp fuzz/m2_qxt_nego INCLUDE_DIRS kit)
# What a download-play child sends its parent.
qz_fuzz_row(engines/m2 m2_download_play fuzz/download_play_fuzz.cpp fuzz/m2_download_play)
# The musical's linked player records.
qz_fuzz_row(engines/m2 m2_musical_link fuzz/musical_link_fuzz.cpp fuzz/m2_musical_link)
qz_fuzz_row(engines/m2 m2_musical_program fuzz/musical_program_fuzz.cpp fuzz/m2_musical_program)
qz_fuzz_row(engines/m2 m2_musical_mcss fuzz/musical_mcss_fuzz.cpp fuzz/m2_musical_mcss)
# The team the other machine sends in the link battle's team selection.
qz_fuzz_row(engines/m2 m2_battle_select fuzz/battle_select_fuzz.cpp fuzz/m2_battle_select)
qz_fuzz_row(engines/m2 m2_acting_script fuzz/acting_script_fuzz.cpp fuzz/m2_acting_script INCLUDE_DIRS kit)
# The habitat list files.
qz_fuzz_row(engines/m2 m2_habitat fuzz/habitat_fuzz.cpp fuzz/m2_habitat)
# The creature index's area files and regional order.
qz_fuzz_row(engines/m2 m2_voskzuv fuzz/voskzuv_fuzz.cpp fuzz/m2_voskzuv)
# The sentence input's word lists, initial lists and search banks.
qz_fuzz_row(engines/m2 m2_qms_lists fuzz/qms_lists_fuzz.cpp fuzz/m2_qms_lists)
# The 2D map's room screens.
qz_fuzz_row(engines/m2 m2_room_screen fuzz/room_screen_fuzz.cpp fuzz/m2_room_screen)
# The name entry's word lists and its input data's word and conversion tables.
qz_fuzz_row(engines/m2 m2_name_words fuzz/name_words_fuzz.cpp fuzz/m2_name_words)
# The archive reader.
qz_fuzz_row(engines/m2 m2_arc fuzz/arc_fuzz.cpp fuzz/m2_arc)
# The script machine.
qz_fuzz_row(engines/m2 m2_vm fuzz/vm_fuzz.cpp fuzz/m2_vm)
qz_fuzz_row(engines/m2 m2_trai_script fuzz/trai_script_fuzz.cpp fuzz/m2_trai_script)
qz_fuzz_row(engines/m2 m2_effvm_script fuzz/effvm_script_fuzz.cpp fuzz/m2_effvm_script)
# The effect background's palette animation files.
qz_fuzz_row(engines/m2 m2_pal_anim fuzz/pal_anim_fuzz.cpp fuzz/m2_pal_anim)
# The message-file reader.
qz_fuzz_row(engines/m2 m2_msg fuzz/msg_fuzz.cpp fuzz/m2_msg)
# The font reader.
qz_fuzz_row(engines/m2 m2_font fuzz/font_fuzz.cpp fuzz/m2_font)
# The 3D curve reader.
qz_fuzz_row(engines/m2 m2_curve fuzz/curve_fuzz.cpp fuzz/m2_curve)
# The 3D resource reader.
qz_fuzz_row(engines/m2 m2_g3d fuzz/g3d_fuzz.cpp fuzz/m2_g3d)
# The particle resource reader.
qz_fuzz_row(engines/m2 m2_spl fuzz/spl_fuzz.cpp fuzz/m2_spl)
# The save-image reader.
qz_fuzz_row(engines/m2 m2_save fuzz/save_fuzz.cpp fuzz/m2_save)
qz_fuzz_row(engines/m2 m2_save_outside fuzz/save_outside_fuzz.cpp fuzz/m2_save_outside)
qz_fuzz_row(engines/m2 m2_t_download fuzz/t_download_fuzz.cpp fuzz/m2_t_download)
# The 2D resource loaders.
qz_fuzz_row(engines/m2 m2_g2d_io fuzz/g2d_io_fuzz.cpp fuzz/m2_g2d_io)
# The creature records of a party block.
qz_fuzz_row(engines/m2 m2_vsk fuzz/vsk_fuzz.cpp fuzz/m2_vsk)
# The field's data files: creature objects, light tables, evolutions, areas.
qz_fuzz_row(engines/m2 m2_field_data fuzz/field_data_fuzz.cpp fuzz/m2_field_data)
# The cries' wave archives.
qz_fuzz_row(engines/m2 m2_cry fuzz/cry_fuzz.cpp fuzz/m2_cry)
# The zone headers and the zones' entity files.
qz_fuzz_row(engines/m2 m2_zone fuzz/zone_fuzz.cpp fuzz/m2_zone)
# The map matrix and its replacement table.
qz_fuzz_row(engines/m2 m2_map_matrix fuzz/map_matrix_fuzz.cpp fuzz/m2_map_matrix)
# The chunk files' height maps.
qz_fuzz_row(engines/m2 m2_chunk_terrain fuzz/chunk_terrain_fuzz.cpp fuzz/m2_chunk_terrain)
# The terrain pattern packs.
qz_fuzz_row(engines/m2 m2_terrain_pattern fuzz/terrain_pattern_fuzz.cpp fuzz/m2_terrain_pattern)
# The areas' prop bundles.
qz_fuzz_row(engines/m2 m2_prop_bundle fuzz/prop_bundle_fuzz.cpp fuzz/m2_prop_bundle)
# The zone gimmick table.
qz_fuzz_row(engines/m2 m2_zone_gimmick fuzz/zone_gimmick_fuzz.cpp fuzz/m2_zone_gimmick)
# The roller coaster's joint tracks of its path animations.
qz_fuzz_row(engines/m2 m2_coaster_joint fuzz/coaster_joint_fuzz.cpp fuzz/m2_coaster_joint)
# The rail maps' attribute files.
qz_fuzz_row(engines/m2 m2_rail_tilemap fuzz/rail_tilemap_fuzz.cpp fuzz/m2_rail_tilemap)
# The rail zones' network files.
qz_fuzz_row(engines/m2 m2_rail fuzz/rail_fuzz.cpp fuzz/m2_rail)
# The field actors' saved records and model caches.
qz_fuzz_row(engines/m2 m2_actor_save fuzz/actor_save_fuzz.cpp fuzz/m2_actor_save)
# The field camera's defaults and boundary files.
qz_fuzz_row(engines/m2 m2_field_camera fuzz/field_camera_fuzz.cpp fuzz/m2_field_camera)
# The cell actors' resource files.
qz_fuzz_row(engines/m2 m2_cl_act fuzz/cl_act_fuzz.cpp fuzz/m2_cl_act)
# The multi-cell sprites' files.
qz_fuzz_row(engines/m2 m2_mcss fuzz/mcss_fuzz.cpp fuzz/m2_mcss)
# The manual's data file.
qz_fuzz_row(engines/m2 m2_manual fuzz/manual_fuzz.cpp fuzz/m2_manual)
# The avenue's records from other machines and damaged saves.
qz_fuzz_row(engines/m2 m2_avenue fuzz/avenue_fuzz.cpp fuzz/m2_avenue)
# The trainer cards other machines send.
qz_fuzz_row(engines/m2 m2_trainer_card fuzz/trainer_card_fuzz.cpp fuzz/m2_trainer_card)
# The shared forest's luminance files, the avenue's layout and shop tables.
qz_fuzz_row(engines/m2 m2_map_services fuzz/map_services_fuzz.cpp fuzz/m2_map_services)
# The festival missions' beacons from other machines.
qz_fuzz_row(engines/m2 m2_festival fuzz/festival_fuzz.cpp fuzz/m2_festival)
# The creature centre's medal rows and type list.
qz_fuzz_row(engines/m2 m2_vskcenter_medal fuzz/vskcenter_medal_fuzz.cpp fuzz/m2_vskcenter_medal)
# The festival mission archive, mission configurations from other machines.
qz_fuzz_row(engines/m2 m2_fest_mission fuzz/fest_mission_fuzz.cpp fuzz/m2_fest_mission)
qz_fuzz_row(engines/m2 m2_credits fuzz/credits_fuzz.cpp fuzz/m2_credits)
# The gift receivers' and the subway link's records from other machines.
qz_fuzz_row(engines/m2 m2_delivery fuzz/delivery_fuzz.cpp fuzz/m2_delivery)
# The download service's file entries, as the common download module takes them.
qz_fuzz_row(engines/m2 m2_download_list fuzz/download_list_fuzz.cpp fuzz/m2_download_list)
qz_fuzz_row(engines/m2 m2_mystery_records fuzz/mystery_records_fuzz.cpp fuzz/m2_mystery_records)
qz_fuzz_row(engines/m2 m2_qdz_responses fuzz/qdz_responses_fuzz.cpp fuzz/m2_qdz_responses)
# The records another machine sends: regulations, entries, examinations, parties, sentences, mail, recordings and trainer records.
qz_fuzz_row(engines/m2 m2_link_records fuzz/link_records_fuzz.cpp fuzz/m2_link_records)
qz_fuzz_row(engines/m2 m2_club_records fuzz/club_records_fuzz.cpp fuzz/m2_club_records)
# The party list's link timing messages from other machines.
qz_fuzz_row(engines/m2 m2_link_sync fuzz/link_sync_fuzz.cpp fuzz/m2_link_sync)
# The compatibility link's stage ids, counts, selections and profiles from the other machine.
qz_fuzz_row(engines/m2 m2_irc_compat fuzz/irc_compat_fuzz.cpp fuzz/m2_irc_compat)
# The checker's games' tap records and trace messages from the other machine.
qz_fuzz_row(engines/m2 m2_irc_games fuzz/irc_games_fuzz.cpp fuzz/m2_irc_games)
qz_fuzz_row(engines/m2 m2_net_packet fuzz/net_packet_fuzz.cpp fuzz/m2_net_packet)
# The game beacons other machines put on air.
qz_fuzz_row(engines/m2 m2_game_beacon fuzz/game_beacon_fuzz.cpp fuzz/m2_game_beacon)
# The infrared frames from the other machine.
qz_fuzz_row(engines/m2 m2_irc_frame fuzz/irc_frame_fuzz.cpp fuzz/m2_irc_frame)
# The online packets and friend notices the library hands the matching wrapper.
qz_fuzz_row(engines/m2 m2_online_packet fuzz/online_packet_fuzz.cpp fuzz/m2_online_packet)
# The parent descriptions a scan hears, through the pipe's check to the beacon log.
qz_fuzz_row(engines/m2 m2_game_beacon_heard fuzz/game_beacon_heard_fuzz.cpp fuzz/m2_game_beacon_heard)
# The search beacons of other machines, weighed and read as the beacon search does.
qz_fuzz_row(engines/m2 m2_beacon_search fuzz/beacon_search_fuzz.cpp fuzz/m2_beacon_search)
# The union room's beacons and the room's and the colosseum's commands of other machines.
qz_fuzz_row(engines/m2 m2_union_beacon fuzz/union_beacon_fuzz.cpp fuzz/m2_union_beacon)
# The drawing board's strokes, picture chunks and signals from other machines.
qz_fuzz_row(engines/m2 m2_drawing_board fuzz/drawing_board_fuzz.cpp fuzz/m2_drawing_board)
# The spin trade's commands, game states, results and party blocks from other consoles.
qz_fuzz_row(engines/m2 m2_spin_trade fuzz/spin_trade_fuzz.cpp fuzz/m2_spin_trade)
qz_fuzz_row(engines/m2 m2_trade_commands fuzz/trade_commands_fuzz.cpp fuzz/m2_trade_commands)
# The interactive sound archives.
qz_fuzz_row(engines/m2 m2_iss fuzz/iss_fuzz.cpp fuzz/m2_iss)
# The radar's transfer record, tournament downloads, the hall of fame, the companion world block.
qz_fuzz_row(engines/m2 m2_side_records fuzz/side_records_fuzz.cpp fuzz/m2_side_records)
qz_fuzz_row(engines/m2 m2_roster fuzz/roster_fuzz.cpp fuzz/m2_roster)
# The trainer records, parties and lines, the facility trainers and their candidates.
qz_fuzz_row(engines/m2 m2_trainers fuzz/trainers_fuzz.cpp fuzz/m2_trainers)
# The world tournament's trainer table, rental creature records and downloaded tournament.
qz_fuzz_row(engines/m2 m2_zaln fuzz/zaln_fuzz.cpp fuzz/m2_zaln)
# The downloaded tournament the save keeps: its draw, opponents' parties and lines.
qz_fuzz_row(engines/m2 m2_zaln_download fuzz/zaln_download_fuzz.cpp fuzz/m2_zaln_download INCLUDE_DIRS kit)
# The personal records, growth tables, moves, level-up lists, items and pass powers.
qz_fuzz_row(engines/m2 m2_creature_data fuzz/creature_data_fuzz.cpp fuzz/m2_creature_data
            LINK_OPTIONS LINKER:--wrap=fopen)
# The gates' news board over its gate records and board entries, both editions.
qz_fuzz_row(engines/m2 m2_gate_board fuzz/gate_board_fuzz.cpp fuzz/m2_gate_board
            LINK_OPTIONS LINKER:--wrap=_ZN3kav14getGameVersionEv LINKER:--wrap=fopen)
# The entrance camera, in-game trades, encounter tables, cut-in kinds and the shipped movie.
qz_fuzz_row(engines/m2 m2_field_records fuzz/field_records_fuzz.cpp fuzz/m2_field_records)
# The city crowd's zone list, zone configurations and look table.
qz_fuzz_row(engines/m2 m2_city_crowd fuzz/city_crowd_fuzz.cpp fuzz/m2_city_crowd)
# The zone fog data.
qz_fuzz_row(engines/m2 m2_field_fog fuzz/field_fog_fuzz.cpp fuzz/m2_field_fog)
# The validation service's answer as the online request wrapper reads it.
qz_fuzz_row(engines/m2 m2_http_reply fuzz/http_reply_fuzz.cpp fuzz/m2_http_reply)
# Game sync's result records and downloaded files.
qz_fuzz_row(engines/m2 m2_jorvix_answer fuzz/jorvix_answer_fuzz.cpp fuzz/m2_jorvix_answer)
# The online subway's downloaded rooms and the creature check's answer.
qz_fuzz_row(engines/m2 m2_bsubway_room fuzz/bsubway_room_fuzz.cpp fuzz/m2_bsubway_room)
# The rail headers and the compressed rail files they name.
qz_fuzz_row(engines/m2 m2_rail_loader fuzz/rail_loader_fuzz.cpp fuzz/m2_rail_loader)
# The 3D textures put on cell actors.
qz_fuzz_row(engines/m2 m2_vsbtx_to_clwk fuzz/vsbtx_to_clwk_fuzz.cpp fuzz/m2_vsbtx_to_clwk)
# The bitmaps loaded from character files.
qz_fuzz_row(engines/m2 m2_bitmap fuzz/bitmap_fuzz.cpp fuzz/m2_bitmap)
# The link battle set-up's records from other machines: sync record, parties, player infos, trainer records and voices.
qz_fuzz_row(engines/m2 m2_link_battle_setup fuzz/link_battle_setup_fuzz.cpp fuzz/m2_link_battle_setup)
# The server command packets a battle client receives, replayed on its creatures.
qz_fuzz_row(engines/m2 m2_battle_client_cmds fuzz/battle_client_cmds_fuzz.cpp fuzz/m2_battle_client_cmds)
# The battle network layer's receive table over a run of packets from other machines.
qz_fuzz_row(engines/m2 m2_battle_net fuzz/battle_net_fuzz.cpp fuzz/m2_battle_net)
# The battle recordings a playback reads, and a recorded chunk a checking server receives.
qz_fuzz_row(engines/m2 m2_rec_reader fuzz/rec_reader_fuzz.cpp fuzz/m2_rec_reader)
# The town map's place table.
qz_fuzz_row(engines/m2 m2_town_map fuzz/town_map_data_fuzz.cpp fuzz/m2_town_map)
# The battle bag's pocket lists over a bag save and the items' pocket bits.
qz_fuzz_row(engines/m2 m2_battle_bag fuzz/battle_bag_fuzz.cpp fuzz/m2_battle_bag)
# The film studio's cut-in scripts with their pictures, played to the end or deleted midway.
qz_fuzz_row(engines/m2 m2_cutin_script fuzz/cutin_script_fuzz.cpp fuzz/m2_cutin_script)
# The film studio's rules files, every turn's scene and its score read.
qz_fuzz_row(engines/m2 m2_studio_rules fuzz/studio_rules_fuzz.cpp fuzz/m2_studio_rules)
# The cut-scene scripts and their movie pictures; the tick moves a frame's worth a frame.
qz_fuzz_row(engines/m2 m2_cdemo_script fuzz/cdemo_script_fuzz.cpp fuzz/m2_cdemo_script
            LINK_OPTIONS LINKER:--wrap=_Z12PORT_GetTickv)
# The video-call device's call scripts and call entry table, the commands run without faces.
qz_fuzz_row(engines/m2 m2_local_vrd_script fuzz/local_vrd_script_fuzz.cpp fuzz/m2_local_vrd_script)
# The Wi-Fi notes' saved roster and typed friend codes.
qz_fuzz_row(engines/m2 m2_wifi_note fuzz/wifi_note_fuzz.cpp fuzz/m2_wifi_note)

# Engine F.
# The overlay regions' bookkeeping over the ROM's overlay table.
qz_fuzz_row(engines/f f_overlays fuzz/overlays_fuzz.cpp fuzz/f_overlays
            LINK_OPTIONS LINKER:--wrap=FS_LoadOverlayInfo LINKER:--wrap=FS_LoadOverlay LINKER:--wrap=FS_UnloadOverlay
                         LINKER:--wrap=FS_LoadOverlayImage LINKER:--wrap=FS_LoadOverlayImageAsync
                         LINKER:--wrap=FS_StartOverlay)
# The archive reads over any archive file.
qz_fuzz_row(engines/f f_varc fuzz/varc_fuzz.cpp fuzz/f_varc)
# The save load over any save.bin.
qz_fuzz_row(engines/f f_save fuzz/save_fuzz.cpp fuzz/f_save INCLUDE_DIRS kit)
# The particle library over any particle file.
qz_fuzz_row(engines/f f_spl fuzz/spl_fuzz.cpp fuzz/f_spl)
# Every field of a creature record as a save or a peer brings it.
qz_fuzz_row(engines/f f_voskel fuzz/voskel_fuzz.cpp fuzz/f_voskel)
# The message banks through both loaders over any bank file.
qz_fuzz_row(engines/f f_msgbank fuzz/msgbank_fuzz.cpp fuzz/f_msgbank)
# The sprite resource tables and header lists, each read within its file.
qz_fuzz_row(engines/f f_sprres fuzz/sprres_fuzz.cpp fuzz/f_sprres)
# The creature animation scripts over any script member.
qz_fuzz_row(engines/f f_vanim fuzz/vanim_fuzz.cpp fuzz/f_vanim)
# The font managers over any font member, in both access modes.
qz_fuzz_row(engines/f f_font fuzz/font_fuzz.cpp fuzz/f_font)
# The billboards' texture files and frame maps.
qz_fuzz_row(engines/f f_billboard fuzz/billboard_fuzz.cpp fuzz/f_billboard)
# A battle script member run by the script machine in a battle.
qz_fuzz_row(engines/f f_battle_script fuzz/battle_script_fuzz.cpp fuzz/f_battle_script)
# A battle animation script member run by the animation system.
qz_fuzz_row(engines/f f_anim_script fuzz/anim_script_fuzz.cpp fuzz/f_anim_script)
# The trainer AI's script table, one decision in a battle.
qz_fuzz_row(engines/f f_ai_script fuzz/ai_script_fuzz.cpp fuzz/f_ai_script)
# The battle's message queues as a peer fills them, through the battlers' records.
qz_fuzz_row(engines/f f_battle_io fuzz/battle_io_fuzz.cpp fuzz/f_battle_io)
# The recording inputs a link battle's server sends and its clients take.
qz_fuzz_row(engines/f f_battle_inputs fuzz/battle_inputs_fuzz.cpp fuzz/f_battle_inputs)
# The battler messages a link partner's machine sends, delivered and dispatched.
qz_fuzz_row(engines/f f_battler_msg fuzz/battler_msg_fuzz.cpp fuzz/f_battler_msg)
# The link battle's receive handlers over any packets from a peer.
qz_fuzz_row(engines/f f_linkbattle fuzz/linkbattle_fuzz.cpp fuzz/f_linkbattle)
# A battle recording from the online data service, taken and restored for playback.
qz_fuzz_row(engines/f f_recording fuzz/recording_fuzz.cpp fuzz/f_recording)
# Another player's data service profile through its readers.
qz_fuzz_row(engines/f f_profile fuzz/profile_fuzz.cpp fuzz/f_profile)
# The bag list over a saved bag block and cursor, with any pocket size table.
qz_fuzz_row(engines/f f_bag_list fuzz/bag_list_fuzz.cpp fuzz/f_bag_list)
# The creature index's size data over any index data archive.
qz_fuzz_row(engines/f f_sizedata fuzz/sizedata_fuzz.cpp fuzz/f_sizedata)
# The party menu's member panel frames over any party menu graphics archive.
qz_fuzz_row(engines/f f_party_panels fuzz/party_panels_fuzz.cpp fuzz/f_party_panels)
# The battle bag screen's button sheet over any bag screen graphics archive.
qz_fuzz_row(engines/f f_bag_buttons fuzz/bag_buttons_fuzz.cpp fuzz/f_bag_buttons)
# The battle party screen's two button sheets over any party screen graphics archive.
qz_fuzz_row(engines/f f_party_buttons fuzz/party_buttons_fuzz.cpp fuzz/f_party_buttons)
# The creature index's species lists over any index data archive, sorted and filtered.
qz_fuzz_row(engines/f f_voskzuv_lists fuzz/voskzuv_lists_fuzz.cpp fuzz/f_voskzuv_lists)
# The creature index's habitat data over any encounter archive: places marked, smoothed, drawn and placed.
qz_fuzz_row(engines/f f_voskzuv_habitat fuzz/voskzuv_habitat_fuzz.cpp fuzz/f_voskzuv_habitat)
# A map matrix file loaded, read cell by cell and patched.
qz_fuzz_row(engines/f f_mapmatrix fuzz/mapmatrix_fuzz.cpp fuzz/f_mapmatrix)
# The town map's block file read and every record looked up.
qz_fuzz_row(engines/f f_townmap_blocks fuzz/townmap_blocks_fuzz.cpp fuzz/f_townmap_blocks)
# The town map's description file checked over any event flags.
qz_fuzz_row(engines/f f_townmap fuzz/townmap_fuzz.cpp fuzz/f_townmap)
# A party or boxed creature record through the summary screen's record, memo and every page.
qz_fuzz_row(engines/f f_summary fuzz/summary_fuzz.cpp fuzz/f_summary)
# The saved boxes and party through the box's opening box, wallpapers and thumbnail colours.
qz_fuzz_row(engines/f f_box_view fuzz/box_view_fuzz.cpp fuzz/f_box_view)
# A sentence template's characters through the sentence editor's entry layout.
qz_fuzz_row(engines/f f_easy_chat fuzz/easy_chat_fuzz.cpp fuzz/f_easy_chat)
# A cry's wave bytes and played positions through the cry page's trace.
qz_fuzz_row(engines/f f_cry_trace fuzz/cry_trace_fuzz.cpp fuzz/f_cry_trace)
# The TV block as record mixing fills it: every instance asked whether it may be shown and for its message.
qz_fuzz_row(engines/f f_tvsegment fuzz/tvsegment_fuzz.cpp fuzz/f_tvsegment INCLUDE_DIRS kit)
# The television's schedule archive through the program on the air, its segment choice and commercials.
qz_fuzz_row(engines/f f_tv_schedule fuzz/tv_schedule_fuzz.cpp fuzz/f_tv_schedule INCLUDE_DIRS kit)
qz_fuzz_row(engines/f f_vizuridid_maps fuzz/vizuridid_maps_fuzz.cpp fuzz/f_vizuridid_maps INCLUDE_DIRS kit)
# An in-game trade record opened, made over a party creature and received.
qz_fuzz_row(engines/f f_npc_trade fuzz/npc_trade_fuzz.cpp fuzz/f_npc_trade INCLUDE_DIRS kit)
# The tower's trainer and creature-set members built into its trainers.
qz_fuzz_row(engines/f f_tower_trainers fuzz/tower_trainers_fuzz.cpp fuzz/f_tower_trainers INCLUDE_DIRS kit)
# A partner's trainer case record as it arrives over the link.
qz_fuzz_row(engines/f f_trainer_case fuzz/trainer_case_fuzz.cpp fuzz/f_trainer_case)
# The cooking game's commands from any peer, any sender, size and bytes.
qz_fuzz_row(engines/f f_cooking_link fuzz/cooking_link_fuzz.cpp fuzz/f_cooking_link)
# The link transport's packets from any net id, of any size, parsed by a frame's update.
qz_fuzz_row(engines/f f_commpkt fuzz/commpkt_fuzz.cpp fuzz/f_commpkt INCLUDE_DIRS kit)
# The saved treat case through the case's record, its filters and throwing treats away.
qz_fuzz_row(engines/f f_treat_case fuzz/treat_case_fuzz.cpp fuzz/f_treat_case INCLUDE_DIRS kit)
# A saved mail as the mail viewer reads it: its writer, icons and sentences.
qz_fuzz_row(engines/f f_mail_viewer fuzz/mail_viewer_fuzz.cpp fuzz/f_mail_viewer INCLUDE_DIRS kit)
# The saved journal block through the journal's printer and a page turn's folds.
qz_fuzz_row(engines/f f_journal fuzz/journal_fuzz.cpp fuzz/f_journal INCLUDE_DIRS kit
            LINK_OPTIONS LINKER:--wrap=_ZN3kov33Text_AddPrinterWithParamsAndColorEPNS_6WindowEjPKNS_6StringEjjjjPFiPNS_19TextPrinterTemplateEtE)
# The watch over the field from a saved watch block, party, day care, berries and the apps' parked memory,
# each app run under touches; the kit's tables and game folder are the build's kit (kit/out beside the program).
qz_fuzz_row(engines/f f_vosktch fuzz/vosktch_fuzz.cpp fuzz/f_vosktch INCLUDE_DIRS kit DEFINITIONS [[F_KIT="kit/out"]])
# The saved hall of fame block through the computer's viewer and its keys.
qz_fuzz_row(engines/f f_hof_viewer fuzz/hof_viewer_fuzz.cpp fuzz/f_hof_viewer INCLUDE_DIRS kit)
qz_fuzz_row(engines/f f_field_link fuzz/field_link_fuzz.cpp fuzz/f_field_link)
# The saved seal case and the party's capsule numbers through the capsule rows and a swap.
qz_fuzz_row(engines/f f_capsules fuzz/capsules_fuzz.cpp fuzz/f_capsules)
# The contest archive's opponents, judges and dress records through the visit's draws.
qz_fuzz_row(engines/f f_contest_data fuzz/contest_data_fuzz.cpp fuzz/f_contest_data)
# The contest stages' messages from any peer into the acting stage's link, as leader or follower.
qz_fuzz_row(engines/f f_contestlink fuzz/contestlink_fuzz.cpp fuzz/f_contestlink)
# The link command tables' messages from any peer, any sender, size and bytes.
qz_fuzz_row(engines/f f_link_tables fuzz/link_tables_fuzz.cpp fuzz/f_link_tables)
qz_fuzz_row(engines/f f_factory_link fuzz/factory_link_fuzz.cpp fuzz/f_factory_link INCLUDE_DIRS kit)
# A map's events, wild encounters and init scripts loaded, read and changed.
qz_fuzz_row(engines/f f_mapevents fuzz/mapevents_fuzz.cpp fuzz/f_mapevents)
# A frontier script member of archive 149 run from an entry for up to 300 frames.
qz_fuzz_row(engines/f f_frontier_script fuzz/frontier_script_fuzz.cpp fuzz/f_frontier_script)
# The frontier's trainer and creature-set members, groups chosen and built from them.
qz_fuzz_row(engines/f f_frontier_data fuzz/frontier_data_fuzz.cpp fuzz/f_frontier_data)
# A script file of archive 10 whose first scripts run as field tasks for up to 10,000 frames each.
qz_fuzz_row(engines/f f_script fuzz/script_fuzz.cpp fuzz/f_script INCLUDE_DIRS kit)
# A map's init-script bytes read for every kind, the scripts they name run.
qz_fuzz_row(engines/f f_initscripts fuzz/initscripts_fuzz.cpp fuzz/f_initscripts INCLUDE_DIRS kit)
qz_fuzz_row(engines/f f_encounters fuzz/encounters_fuzz.cpp fuzz/f_encounters)
# A matrix and its land data through the terrain store and every tile's query.
qz_fuzz_row(engines/f f_terrain fuzz/terrain_fuzz.cpp fuzz/f_terrain)
# Save block 11's map objects loaded, run one frame, saved and deleted.
qz_fuzz_row(engines/f f_mapobjsave fuzz/mapobjsave_fuzz.cpp fuzz/f_mapobjsave)
# A light set's text parsed, applied and stepped.
qz_fuzz_row(engines/f f_lights fuzz/lights_fuzz.cpp fuzz/f_lights)
# The honey trees' saved records and encounter members: every tree's status, species, slathering and clearing.
qz_fuzz_row(engines/f f_honeytree fuzz/honeytree_fuzz.cpp fuzz/f_honeytree INCLUDE_DIRS kit)
# A land data member loaded whole into a 1 x 1 block, every tile's height asked.
qz_fuzz_row(engines/f f_landdata fuzz/landdata_fuzz.cpp fuzz/f_landdata)
# An area's record, prop list and material/shape table loaded, and a map's props over them.
qz_fuzz_row(engines/f f_area fuzz/area_fuzz.cpp fuzz/f_area
            HELPERS ../../port/sdk/g3d/tests/g3d_resfix.cpp INCLUDE_DIRS ../../port/sdk/g3d/tests)
# A prop model's animation list and its animation files loaded, attached, played and unloaded.
qz_fuzz_row(engines/f f_texanim fuzz/texanim_fuzz.cpp fuzz/f_texanim
            HELPERS ../../port/sdk/g3d/tests/g3d_resfix.cpp INCLUDE_DIRS ../../port/sdk/g3d/tests)
# A stored battle recording and a film-studio movie loaded into a replay.
qz_fuzz_row(engines/m2 m2_battle_rec_tool fuzz/battle_rec_tool_fuzz.cpp fuzz/m2_battle_rec_tool)
# The live competition's infrared commands from the other machine.
qz_fuzz_row(engines/m2 m2_live_irc fuzz/live_irc_fuzz.cpp fuzz/m2_live_irc)
# A musical photo from another machine turned into its participants.
qz_fuzz_row(engines/m2 m2_musical_shot fuzz/musical_shot_fuzz.cpp fuzz/m2_musical_shot)
# The link application's partner key state.
qz_fuzz_row(engines/m2 m2_key_system fuzz/key_system_fuzz.cpp fuzz/m2_key_system)
# The radar transfer's reader over any radar area, seed and received bits.
qz_fuzz_row(engines/m2 m2_tirvel_area fuzz/tirvel_area_fuzz.cpp fuzz/m2_tirvel_area)
# The memory link's engine M1 save image from the Wi-Fi answer, with its conversion tables.
qz_fuzz_row(engines/m2 m2_data_convert fuzz/data_convert_fuzz.cpp fuzz/m2_data_convert)
# The globe's place data.
qz_fuzz_row(engines/m2 m2_nythiav fuzz/nythiav_fuzz.cpp fuzz/m2_nythiav)
# The negotiation friend list's row patterns.
qz_fuzz_row(engines/m2 m2_qxt_nego_rows fuzz/qxt_nego_rows_fuzz.cpp fuzz/m2_qxt_nego_rows)
# The trade station's deposit records from the service and its save block.
qz_fuzz_row(engines/m2 m2_world_trade_records fuzz/world_trade_records_fuzz.cpp fuzz/m2_world_trade_records)
# The saved mail: the mailbox block and a creature's held mail.
qz_fuzz_row(engines/m2 m2_mail_records fuzz/mail_records_fuzz.cpp fuzz/m2_mail_records)

# Engine M1's readers of outside input, on its first copy: m1_<what> has its
# entry in fuzz/<what>_fuzz.cpp and its corpus in fuzz/m1_<what>.
# The archive reader.
qz_fuzz_row(engines/m1 m1_varc fuzz/varc_fuzz.cpp fuzz/m1_varc)
# The message-file reader.
qz_fuzz_row(engines/m1 m1_msg fuzz/msg_fuzz.cpp fuzz/m1_msg)
# The backup core's load and save of save.bin.
qz_fuzz_row(engines/m1 m1_save fuzz/save_fuzz.cpp fuzz/m1_save INCLUDE_DIRS kit)
# A downloaded musical program written to its save area and its name read.
qz_fuzz_row(engines/m1 m1_musical_dist fuzz/musical_dist_fuzz.cpp fuzz/m1_musical_dist INCLUDE_DIRS kit)
# The script machine over a script's bytes.
qz_fuzz_row(engines/m1 m1_vm fuzz/vm_fuzz.cpp fuzz/m1_vm)
# The 2D file loaders: characters, screens, palettes and the kept files.
qz_fuzz_row(engines/m1 m1_g2d_io fuzz/g2d_io_fuzz.cpp fuzz/m1_g2d_io)
# The system font read from a file and drawn.
qz_fuzz_row(engines/m1 m1_sysfont fuzz/sysfont_fuzz.cpp fuzz/m1_sysfont)
# The font reader and the text renderer over one font member.
qz_fuzz_row(engines/m1 m1_font fuzz/font_fuzz.cpp fuzz/m1_font)
# The word sets: a pattern and slot texts expanded, unpacked and measured.
qz_fuzz_row(engines/m1 m1_wordset fuzz/wordset_fuzz.cpp fuzz/m1_wordset)
# The 3D files: models, textures and animations, bound, drawn and used as
# billboard materials.
qz_fuzz_row(engines/m1 m1_g3d fuzz/g3d_fuzz.cpp fuzz/m1_g3d)
# The map matrix and the replacement table that patches it.
qz_fuzz_row(engines/m1 m1_matrix fuzz/matrix_fuzz.cpp fuzz/m1_matrix)
# The map block files of the four kinds: streamed, built and asked for their ground.
qz_fuzz_row(engines/m1 m1_chunk fuzz/chunk_fuzz.cpp fuzz/m1_chunk)
# The prop bundles: resources bound, props of every id placed with their
# doors, animated, lifted into handles and searched.
qz_fuzz_row(engines/m1 m1_props fuzz/props_fuzz.cpp fuzz/m1_props)
# The field light's files: states chosen by the clock, blended, flashed
# and swapped for a weather light.
qz_fuzz_row(engines/m1 m1_light fuzz/light_fuzz.cpp fuzz/m1_light)
# The zone event file: its tables searched at their own places, its warps' arrivals set up.
qz_fuzz_row(engines/m1 m1_zone_events fuzz/zone_events_fuzz.cpp fuzz/m1_zone_events)
# The encounter tables: loaded by season, the rate worked out and the wild records made for a lead and a seed.
qz_fuzz_row(engines/m1 m1_encount fuzz/encount_fuzz.cpp fuzz/m1_encount INCLUDE_DIRS kit)
# The zone gimmick table: a gimmick chosen for every zone, none or a row of the table.
qz_fuzz_row(engines/m1 m1_gimmick_data fuzz/gimmick_data_fuzz.cpp fuzz/m1_gimmick_data INCLUDE_DIRS kit)
# The cannon gym's paths: a frame count read within the member and the gym's buffer.
qz_fuzz_row(engines/m1 m1_cannon_path fuzz/cannon_path_fuzz.cpp fuzz/m1_cannon_path)
# The entrance camera files, read for every kind around the first.
qz_fuzz_row(engines/m1 m1_entrance_camera fuzz/entrance_camera_fuzz.cpp fuzz/m1_entrance_camera)
# Two parents and the first-stage and egg-move members, an egg made of them.
qz_fuzz_row(engines/m1 m1_egg fuzz/egg_fuzz.cpp fuzz/m1_egg HELPERS kit/kit_creature.cpp INCLUDE_DIRS kit)
# The visitor town's land patches: ground copied into a block grid at its corners.
qz_fuzz_row(engines/m1 m1_land_patch fuzz/land_patch_fuzz.cpp fuzz/m1_land_patch)
# The calendar's archive: its zone list read and every listed zone asked for dates.
qz_fuzz_row(engines/m1 m1_calendar fuzz/calendar_fuzz.cpp fuzz/m1_calendar)
# The visitor town's archive: a town picked, shown, laid out and its absent people removed.
qz_fuzz_row(engines/m1 m1_visitor_town fuzz/visitor_town_fuzz.cpp fuzz/m1_visitor_town)
# The cut-ins' scene setups: the scene description of every type asked, inside its resources.
qz_fuzz_row(engines/m1 m1_cutin_scene fuzz/cutin_scene_fuzz.cpp fuzz/m1_cutin_scene)
# The ground pattern packs: controllers parsed, images matched to the map's textures and queued.
qz_fuzz_row(engines/m1 m1_terrain_anim fuzz/terrain_anim_fuzz.cpp fuzz/m1_terrain_anim)
# A rail file and a rail tile map, a unit walked over the network taken.
qz_fuzz_row(engines/m1 m1_rail fuzz/rail_fuzz.cpp fuzz/m1_rail)
# The field camera's defaults records and boundary sets, run through the transform types.
qz_fuzz_row(engines/m1 m1_camera fuzz/camera_fuzz.cpp fuzz/m1_camera)
# Camera curves: loaded whole, streamed and into callers' buffers, played
# through and placing a camera.
qz_fuzz_row(engines/m1 m1_curve fuzz/curve_fuzz.cpp fuzz/m1_curve)
# The actors' model information: a zone's cache file and the model table, looked up and taken on.
qz_fuzz_row(engines/m1 m1_actor_model fuzz/actor_model_fuzz.cpp fuzz/m1_actor_model)
# The shared forest's luminance files, unpacked and searched for every season.
qz_fuzz_row(engines/m1 m1_luminance fuzz/luminance_fuzz.cpp fuzz/m1_luminance)
# The cell actors' character, palette, cell and animation files, drawn.
qz_fuzz_row(engines/m1 m1_cl_act fuzz/cl_act_fuzz.cpp fuzz/m1_cl_act HELPERS kit/kit_tables.cpp kit/kit_clact.cpp kit/kit_creature.cpp kit/kit_items.cpp
            kit/kit_g3d.cpp kit/kit_particle.cpp kit/kit_save.cpp kit/kit_sound.cpp kit/kit_field.cpp kit/kit_town.cpp kit/kit_cutin.cpp kit/kit_battle.cpp ../../port/sdk/g3d/tests/g3d_resfix.cpp
            INCLUDE_DIRS kit ../../port/sdk/g3d/tests)
# The multi-cell sprites' cell data files under the kit's sprite, drawn every way.
qz_fuzz_row(engines/m1 m1_mcss fuzz/mcss_fuzz.cpp fuzz/m1_mcss HELPERS kit/kit_tables.cpp kit/kit_clact.cpp kit/kit_creature.cpp kit/kit_items.cpp
            kit/kit_g3d.cpp kit/kit_particle.cpp kit/kit_save.cpp kit/kit_sound.cpp kit/kit_field.cpp kit/kit_town.cpp kit/kit_cutin.cpp kit/kit_battle.cpp ../../port/sdk/g3d/tests/g3d_resfix.cpp
            INCLUDE_DIRS kit ../../port/sdk/g3d/tests)
# The particle resource files, bound into a particle system and run.
qz_fuzz_row(engines/m1 m1_spl fuzz/spl_fuzz.cpp fuzz/m1_spl)
# The net layer's command tables and large commands, as a peer sends them.
qz_fuzz_row(engines/m1 m1_net_commands fuzz/net_commands_fuzz.cpp fuzz/m1_net_commands)
# The packets other machines send the net layer's transport, parsed into commands.
qz_fuzz_row(engines/m1 m1_net_packet fuzz/net_packet_fuzz.cpp fuzz/m1_net_packet)
# Streamed data's headers and pieces from other machines.
qz_fuzz_row(engines/m1 m1_ldata fuzz/ldata_fuzz.cpp fuzz/m1_ldata)
# The parent descriptions and game beacons a wireless scan hears.
qz_fuzz_row(engines/m1 m1_beacon fuzz/beacon_fuzz.cpp fuzz/m1_beacon)
# Game beacons heard from other players, logged, aged and read back.
qz_fuzz_row(engines/m1 m1_game_beacon fuzz/game_beacon_fuzz.cpp fuzz/m1_game_beacon INCLUDE_DIRS kit)
# Creature records and the party block as a save or a peer hands them over,
# read and written by every parameter.
qz_fuzz_row(engines/m1 m1_vsk fuzz/vsk_fuzz.cpp fuzz/m1_vsk HELPERS kit/kit_creature.cpp INCLUDE_DIRS kit)
# The saved bag block and the item records, every slot's item added, removed and read.
qz_fuzz_row(engines/m1 m1_bag fuzz/bag_fuzz.cpp fuzz/m1_bag)
# Battle recordings as a download or a slot hands them over, checked,
# classified and their headers read and made.
qz_fuzz_row(engines/m1 m1_battle_rec fuzz/battle_rec_fuzz.cpp fuzz/m1_battle_rec)
# The battle's record of choices as a saved video or a peer hands it over,
# replayed per client and read back as a received chunk.
qz_fuzz_row(engines/m1 m1_btl_rec fuzz/btl_rec_fuzz.cpp fuzz/m1_btl_rec)
# What other machines send the battle's net layer, delivered command by command.
qz_fuzz_row(engines/m1 m1_btl_net fuzz/btl_net_fuzz.cpp fuzz/m1_btl_net)
# The mystery gift store as saved and a received gift.
qz_fuzz_row(engines/m1 m1_gift fuzz/gift_fuzz.cpp fuzz/m1_gift)
# A field trade's record, the creature it offers built.
qz_fuzz_row(engines/m1 m1_field_trade fuzz/field_trade_fuzz.cpp fuzz/m1_field_trade HELPERS kit/kit_creature.cpp INCLUDE_DIRS kit)
# The visitor towns' mailbox and exchange answer as a peer sends them.
qz_fuzz_row(engines/m1 m1_city_mailbox fuzz/city_mailbox_fuzz.cpp fuzz/m1_city_mailbox)
# The battle subway's link messages as the partner sends them.
qz_fuzz_row(engines/m1 m1_subway_link fuzz/subway_link_fuzz.cpp fuzz/m1_subway_link)
# A received examination of the Quirrow's trials.
qz_fuzz_row(engines/m1 m1_quirrow_exam fuzz/quirrow_exam_fuzz.cpp fuzz/m1_quirrow_exam)
# A musical programme's data, its performers put on stage and scored.
qz_fuzz_row(engines/m1 m1_musical_program fuzz/musical_program_fuzz.cpp fuzz/m1_musical_program)
# A gift card's creature, the card as it arrives.
qz_fuzz_row(engines/m1 m1_gift_vsk fuzz/gift_vsk_fuzz.cpp fuzz/m1_gift_vsk HELPERS kit/kit_creature.cpp INCLUDE_DIRS kit)
# The tower survey block as saved and trading peers registered as visitors.
qz_fuzz_row(engines/m1 m1_friends fuzz/friends_fuzz.cpp fuzz/m1_friends)
# A trainer's data record, party file and message index, its party built.
qz_fuzz_row(engines/m1 m1_trainer fuzz/trainer_fuzz.cpp fuzz/m1_trainer HELPERS kit/kit_creature.cpp INCLUDE_DIRS kit)
# A cry's wave archive file, its first wave read.
qz_fuzz_row(engines/m1 m1_cry fuzz/cry_fuzz.cpp fuzz/m1_cry)
# A light file of the field, its records chosen by time and season.
qz_fuzz_row(engines/m1 m1_field_light fuzz/field_light_fuzz.cpp fuzz/m1_field_light)
# A member of the interactive sound's archives, every subsystem made from it and run.
qz_fuzz_row(engines/m1 m1_iss fuzz/iss_fuzz.cpp fuzz/m1_iss)
# The frames the infrared transmitter hands to the link and device.
qz_fuzz_row(engines/m1 m1_irc fuzz/irc_fuzz.cpp fuzz/m1_irc
            LINK_OPTIONS LINKER:--wrap=_ZN3kmv17IrcLinkHw_ReceiveEPh LINKER:--wrap=_ZN3kmv14IrcLinkHw_SendEPKvj
                         LINKER:--wrap=_Z12PORT_GetTickv)

# Engine E.
# The overlay regions' bookkeeping over the ROM's overlay table.
qz_fuzz_row(engines/e e_overlays fuzz/overlays_fuzz.cpp fuzz/e_overlays
            LINK_OPTIONS LINKER:--wrap=FS_LoadOverlayInfo LINKER:--wrap=FS_LoadOverlay LINKER:--wrap=FS_UnloadOverlay
                         LINKER:--wrap=FS_LoadOverlayImage LINKER:--wrap=FS_LoadOverlayImageAsync
                         LINKER:--wrap=FS_StartOverlay)
# The archive reads over any archive file.
qz_fuzz_row(engines/e e_varc fuzz/varc_fuzz.cpp fuzz/e_varc)
# The font reader over any font archive.
qz_fuzz_row(engines/e e_font fuzz/font_fuzz.cpp fuzz/e_font)
# The message banks in both modes over any bank file.
qz_fuzz_row(engines/e e_msgbank fuzz/msgbank_fuzz.cpp fuzz/e_msgbank)
# The graphics loader: any graphics archive into layers, windows and buffers.
qz_fuzz_row(engines/e e_gfxload fuzz/gfxload_fuzz.cpp fuzz/e_gfxload)
# The text printer, at once and frame by frame, over any text.
qz_fuzz_row(engines/e e_text fuzz/text_fuzz.cpp fuzz/e_text)
# The window frames' graphics and the continue arrow over any frame archive.
qz_fuzz_row(engines/e e_frames fuzz/frames_fuzz.cpp fuzz/e_frames)
# The save load and a save over any save.bin.
qz_fuzz_row(engines/e e_save fuzz/save_fuzz.cpp fuzz/e_save INCLUDE_DIRS kit)
# The sprite resources: any graphics archive's members as resource lists
# and sprite header tables.
qz_fuzz_row(engines/e e_sprres fuzz/sprres_fuzz.cpp fuzz/e_sprres)
# The letters of a mailbox, as saves and peers hold them.
qz_fuzz_row(engines/e e_mail fuzz/mail_fuzz.cpp fuzz/e_mail INCLUDE_DIRS kit)
# The records other players send: Kiblet contacts merged into a stored list,
# dress-up photos, drink recipes and rankings mixing records.
qz_fuzz_row(engines/e e_records fuzz/records_fuzz.cpp fuzz/e_records INCLUDE_DIRS kit)
# The battle recordings of saves and the online service: checked before use.
qz_fuzz_row(engines/e e_recording fuzz/recording_fuzz.cpp fuzz/e_recording)
# The profile records other players send with their uploads.
qz_fuzz_row(engines/e e_profile fuzz/profile_fuzz.cpp fuzz/e_profile)
# The picture motion scripts over any script member.
qz_fuzz_row(engines/e e_vanim fuzz/vanim_fuzz.cpp fuzz/e_vanim)
# The particle file: any file loads within its size, runs, draws and gives
# every record back.
qz_fuzz_row(engines/e e_spl fuzz/spl_fuzz.cpp fuzz/e_spl)
# The billboards' animation textures and frame sequences.
qz_fuzz_row(engines/e e_billboard fuzz/billboard_fuzz.cpp fuzz/e_billboard)
# The map matrix over any matrix archive: every file within its cells.
qz_fuzz_row(engines/e e_mapmatrix fuzz/mapmatrix_fuzz.cpp fuzz/e_mapmatrix)
# The whole-map store over any land data archive: every tile read inside
# the store, a matrix past its cells refused.
qz_fuzz_row(engines/e e_terrain fuzz/terrain_fuzz.cpp fuzz/e_terrain)
# The map events over any events archive: every section inside its bytes.
qz_fuzz_row(engines/e e_mapevents fuzz/mapevents_fuzz.cpp fuzz/e_mapevents)
# The field scripts: any script archive's banks run on a new game's save.
qz_fuzz_row(engines/e e_script fuzz/script_fuzz.cpp fuzz/e_script INCLUDE_DIRS kit)
# The field overlay's value and deciding commands with operands and party
# creatures from the input, on a new game's save.
qz_fuzz_row(engines/e e_fieldcmds fuzz/fieldcmds_fuzz.cpp fuzz/e_fieldcmds INCLUDE_DIRS kit)
# The wild encounter tables through the slot, level and ability rules.
qz_fuzz_row(engines/e e_encounters fuzz/encounters_fuzz.cpp fuzz/e_encounters INCLUDE_DIRS kit)
# The party and storage blocks: every creature's fields, locks and compact
# form, the boxes' counts, names and searches.
qz_fuzz_row(engines/e e_voskel fuzz/voskel_fuzz.cpp fuzz/e_voskel INCLUDE_DIRS kit)
# The trainer parties over any records and party archive.
qz_fuzz_row(engines/e e_trainer fuzz/trainer_fuzz.cpp fuzz/e_trainer INCLUDE_DIRS kit)
# The bag block and item records through every pocket operation, views and
# cursors.
qz_fuzz_row(engines/e e_bag fuzz/bag_fuzz.cpp fuzz/e_bag INCLUDE_DIRS kit)
# The day care block and the egg-move list through steps, eggs and hatching.
qz_fuzz_row(engines/e e_daycare fuzz/daycare_fuzz.cpp fuzz/e_daycare INCLUDE_DIRS kit)
# The saved map objects: movements and facings in range, records as slots.
qz_fuzz_row(engines/e e_mapobjsave fuzz/mapobjsave_fuzz.cpp fuzz/e_mapobjsave)
# The area files: the record, prop list, attribute records, draw table and
# preload list, each read inside its member.
qz_fuzz_row(engines/e e_area fuzz/area_fuzz.cpp fuzz/e_area)
# The map blocks' land data through the three load modes, at once and
# over frames: every section inside its area and the member.
qz_fuzz_row(engines/e e_landdata fuzz/landdata_fuzz.cpp fuzz/e_landdata INCLUDE_DIRS kit)
# The area light files: any text parses into templates inside their ranges.
qz_fuzz_row(engines/e e_lights fuzz/lights_fuzz.cpp fuzz/e_lights)
# The map's texture animations over any archive 139: at most 16 animate,
# every copy from inside its own frame file.
qz_fuzz_row(engines/e e_texanim fuzz/texanim_fuzz.cpp fuzz/e_texanim)
# The photo spots: each read into its 16 bytes, whatever the member's size.
qz_fuzz_row(engines/e e_photo fuzz/photo_fuzz.cpp fuzz/e_photo)
# What linked players send in the field: a partner's trainer card kept only
# when it checks, without the sender's reference.
qz_fuzz_row(engines/e e_fieldlink fuzz/fieldlink_fuzz.cpp fuzz/e_fieldlink)
# A map's headbutt trees: any counts, every tile a type or none, read
# inside the member.
qz_fuzz_row(engines/e e_headbutt fuzz/headbutt_fuzz.cpp fuzz/e_headbutt)
# The walking companion's rules and a reaction: read inside their regions,
# a reaction id in range, at most five steps.
qz_fuzz_row(engines/e e_companion_rules fuzz/companion_rules_fuzz.cpp fuzz/e_companion_rules INCLUDE_DIRS kit)
# The records linked players send to the field scripts: a safari area set
# taken only when a layout can hold it.
qz_fuzz_row(engines/e e_script_link fuzz/script_link_fuzz.cpp fuzz/e_script_link)
# The phone book file: its count read against the file's bytes.
qz_fuzz_row(engines/e e_phonebook fuzz/phonebook_fuzz.cpp fuzz/e_phonebook)
