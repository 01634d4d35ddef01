# The 2D map library: map, objects, judge, request queue, scroll and drawing, and the plaza's character resources.
set(M2_APP_WF2DMAP
  src/application/wf2dmap/wf2dmap_sys.cpp
  src/application/wf2dmap/wf_2dchar.cpp
  src/application/wf2dmap/wf2dmap_draw.cpp
)
