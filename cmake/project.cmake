# Helpers shared by every target of the project.

set(SL_WARNINGS -Wall -Wextra -Wpedantic -Werror)

if(SL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# sl_library(NAME SOURCES... [DEPS ...] [SYSTEM ...])
# One library per source folder; DEPS are project targets, SYSTEM are third-party targets.
function(sl_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SYSTEM" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${SL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_SYSTEM})
endfunction()

# sl_test(NAME SOURCES... DEPS ...): one GoogleTest program registered with CTest.
function(sl_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/test_env.cpp)
  target_compile_options(${name} PRIVATE ${SL_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# sl_bench(NAME SOURCES... DEPS ...): one Google Benchmark program.
function(sl_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${SL_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# Adds every direct sub-folder of the current folder that has a CMakeLists.txt, in name order,
# so that a new subsystem needs no edit of its parent.
macro(sl_add_subfolders)
  file(GLOB _sl_children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _sl_children)
  foreach(_sl_child IN LISTS _sl_children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${_sl_child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${_sl_child}/CMakeLists.txt)
      add_subdirectory(${_sl_child})
    endif()
  endforeach()
endmacro()

# sl_game_library(NAME [DEPS ...] [SYSTEM ...]): a game subsystem built from every .cpp of its folder.
# Every game library may use every engine library that exists.
set(SL_PLATFORM_LIBS platform_core platform_input platform_prefs platform_render platform_ui platform_anim
    platform_audio platform_physics platform_vehicle platform_ads platform_net platform_app)
set(SL_GAME_LIBS game_core game_drag game_track game_lobby game_garage game_career game_menus game_ads game_fx)

function(sl_existing_platform_libs out)
  set(_libs "")
  foreach(lib ${SL_PLATFORM_LIBS})
    if(TARGET ${lib})
      list(APPEND _libs ${lib})
    endif()
  endforeach()
  set(${out} ${_libs} PARENT_SCOPE)
endfunction()

function(sl_game_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  sl_existing_platform_libs(_platform)
  if(_srcs)
    sl_library(${name} SOURCES ${_srcs} DEPS ${_platform} ${ARG_DEPS} SYSTEM ${ARG_SYSTEM})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${_platform} ${ARG_DEPS})
  endif()
endfunction()

# sl_game_test(NAME): a test program from every .cpp of the current tests/ folder, linked with the
# whole game (every engine and game library, and the scenes).
function(sl_game_test name)
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  sl_existing_platform_libs(_platform)
  set(_game "")
  foreach(lib ${SL_GAME_LIBS} game_scenes)
    if(TARGET ${lib})
      list(APPEND _game ${lib})
    endif()
  endforeach()
  sl_test(${name} SOURCES ${_srcs} DEPS ${_game} ${_platform} game_test_support)
endfunction()

# sl_folder_test(NAME [DEPS ...]): one test program from every .cpp of the current tests/ folder.
function(sl_folder_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  sl_test(${name} SOURCES ${_srcs} DEPS ${ARG_DEPS})
endfunction()
