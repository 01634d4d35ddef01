# The sanitizer presets' test run: before it, the list of the entries that
# skip under the sanitizer is emptied; after it, printed with each reason.
#   cmake -DLOG=<file> -DSTEP=<start|end> -P sanitizer_skips.cmake
if(STEP STREQUAL "start")
  file(REMOVE "${LOG}")
  return()
endif()
if(NOT EXISTS "${LOG}")
  return()
endif()
file(STRINGS "${LOG}" found)
list(REMOVE_DUPLICATES found)
list(SORT found)
list(LENGTH found n)
list(JOIN found "\n  " text)
message("Entries skipped under the sanitizer (${n}):\n  ${text}")
