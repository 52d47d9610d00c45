# Shared build settings and helpers for every module.
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(pugixml REQUIRED)
find_package(CURL REQUIRED)
find_package(Boost 1.74 REQUIRED)
find_package(fmt REQUIRED)
find_package(Threads REQUIRED)

add_library(korvaxa_options INTERFACE)
target_compile_options(korvaxa_options INTERFACE -Wall -Wextra -Wno-unused-parameter -ffp-contract=off)
if(KORVAXA_WERROR)
  target_compile_options(korvaxa_options INTERFACE -Werror)
endif()
if(KORVAXA_SANITIZE)
  target_compile_options(korvaxa_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                   -fno-sanitize-recover=undefined)
  target_link_options(korvaxa_options INTERFACE -fsanitize=address,undefined)
endif()
if(KORVAXA_FUZZ)
  # A report that lets the run go on is lost in the log; the first one stops the target and fails the run.
  target_compile_options(korvaxa_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                   -fno-sanitize-recover=undefined)
  target_link_options(korvaxa_options INTERFACE -fsanitize=address,undefined)
endif()

# korvaxa_module(NAME DIRS dir... DEPS lib...): one static library from the .cpp files of the folders, globbed so
# that adding a file needs no edit here. Engine code includes "engine/...", game code includes from src/.
function(korvaxa_module name)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(sources)
  foreach(dir ${M_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} ${scope} korvaxa_options ${M_DEPS})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/RefuseLinks.cmake)

# korvaxa_tests(NAME LABEL label [FILES file...] [EXCLUDE file...] DEPS lib...): one GoogleTest binary from the
# .cpp files of the calling folder (or only the FILES named, less the EXCLUDE ones), each test case registered
# with ctest under the label. The shared entry point (tests/support) sets the test environment, so the binaries
# also run alone.
find_package(GTest REQUIRED)
include(GoogleTest)
add_library(korvaxa_testmain STATIC ${PROJECT_SOURCE_DIR}/tests/support/TestMain.cpp
                                     ${PROJECT_SOURCE_DIR}/tests/support/Screenshots.cpp)
target_link_libraries(korvaxa_testmain PUBLIC korvaxa_options GTest::gtest GTest::gmock)
target_include_directories(korvaxa_testmain PUBLIC ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_definitions(korvaxa_testmain PRIVATE KORVAXA_ASSETS_DIR="${PROJECT_BINARY_DIR}/assets"
                                                    KORVAXA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
function(korvaxa_tests name)
  cmake_parse_arguments(T "" "LABEL" "FILES;EXCLUDE;DEPS" ${ARGN})
  if(T_FILES)
    list(TRANSFORM T_FILES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  foreach(file ${T_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE korvaxa_options ${T_DEPS} korvaxa_testmain)
  # Parameterised tests are named by their generators; the printed parameter would add raw bytes to the name.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES PROPERTIES LABELS ${T_LABEL})
endfunction()
