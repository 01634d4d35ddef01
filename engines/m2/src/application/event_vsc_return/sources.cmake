# The forest catch's return.
set(M2_APP_EVENT_VSC_RETURN
  src/application/event_vsc_return/event_vsc_return.cpp)
