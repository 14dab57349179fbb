# MODE=snapshot keeps what `git status` says about the source tree SOURCE in STATE;
# MODE=check fails when it says anything else now. Ignored files count too (a test's stray
# *.tmp is a fault as much as a stray game file); the build folders are left out. A source
# tree outside git (an unpacked release) has nothing to compare.
find_program(GIT git)
set(status "")
if(GIT)
  execute_process(COMMAND ${GIT} -C ${SOURCE} status --porcelain --ignored=matching --untracked-files=all
                  OUTPUT_VARIABLE status RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    set(status "")
  endif()
  string(REGEX REPLACE "!! build[^/\n]*/[^\n]*\n" "" status "${status}")
endif()
if(MODE STREQUAL "snapshot")
  file(WRITE ${STATE} "${status}")
else()
  file(READ ${STATE} before)
  if(NOT status STREQUAL before)
    message(FATAL_ERROR "The tests changed the source tree.\nBefore:\n${before}\nAfter:\n${status}")
  endif()
  message(STATUS "Source tree unchanged")
endif()
