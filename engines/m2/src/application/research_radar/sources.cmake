# The research radar: its process, common state, palette animations, step
# queue and labels.
set(M2_APP_RESEARCH_RADAR
  src/application/research_radar/research_palette_anime.cpp
  src/application/research_radar/research_queue_font.cpp
  src/application/research_radar/research_common.cpp
  src/application/research_radar/research_radar.cpp
  src/application/research_radar/research_top.cpp
  src/application/research_radar/research_list.cpp
  src/application/research_radar/research_list_view.cpp
  src/application/research_radar/research_circle_graph.cpp
  src/application/research_radar/research_graph_widgets.cpp
  src/application/research_radar/research_graph_gfx.cpp
  src/application/research_radar/research_graph.cpp)
