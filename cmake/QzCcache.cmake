# The compiler cache: one machine-wide folder that every checkout shares, so a
# fresh clone in another folder (CI's) hits what an earlier build compiled.
# Paths below the checkout are hashed relative to it and the working folder is
# left out of the hash. The build is the same without it.
option(QZPORT_CCACHE "Compile through ccache when it is installed" ON)
set(QZPORT_CCACHE_DIR /var/cache/qzport/ccache CACHE PATH "The compiler cache's folder, shared by every checkout")

if(QZPORT_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(QZ_CCACHE ccache)
  if(QZ_CCACHE)
    file(MAKE_DIRECTORY ${QZPORT_CCACHE_DIR})
    set(probe ${QZPORT_CCACHE_DIR}/.qzport-writable)
    file(TOUCH ${probe})
    if(EXISTS ${probe})
      # Precompiled headers hit only with these sloppiness settings. Depend
      # mode (never the preprocessed text): a header changed only in its
      # comments preprocesses the same, so the preprocessor mode handed back
      # the old precompiled header, whose recorded digest of that header no
      # longer matched and whose include guard then failed.
      set(launcher env CCACHE_DIR=${QZPORT_CCACHE_DIR} CCACHE_MAXSIZE=20G CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
          CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1
          CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${QZ_CCACHE})
      set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
      set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
      message(STATUS "Compiler cache: ${QZPORT_CCACHE_DIR}")
    else()
      message(STATUS "Compiler cache: ${QZPORT_CCACHE_DIR} is not writable, building without it")
    endif()
  endif()
endif()
