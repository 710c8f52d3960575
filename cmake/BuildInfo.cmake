# Writes BuildInfo.cpp with the commit the tree was built from; run on every build, the file is
# rewritten only when its text changes, so an unchanged commit recompiles nothing.
# Inputs: SOURCE_DIR, OUTPUT, VERSION, BUILD_TYPE.
set(COMMIT "")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --short=12 HEAD
    OUTPUT_VARIABLE COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_result)
  if(NOT git_result EQUAL 0)
    set(COMMIT "")
  else()
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} diff --quiet HEAD --
      RESULT_VARIABLE dirty ERROR_QUIET)
    if(NOT dirty EQUAL 0)
      string(APPEND COMMIT "-dirty")
    endif()
  endif()
endif()
if(BUILD_TYPE STREQUAL "")
  set(BUILD_TYPE "unspecified")
endif()
string(TOLOWER "${BUILD_TYPE}" BUILD_TYPE)
set(text "#include \"Platform/Core/BuildInfo.h\"

const char* BuildInfo::version() { return \"${VERSION}\"; }
const char* BuildInfo::commit() { return \"${COMMIT}\"; }
const char* BuildInfo::buildType() { return \"${BUILD_TYPE}\"; }
")
set(old "")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
