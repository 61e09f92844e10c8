# Helpers shared by every target of the project.

set(SL_WARNINGS -Wall -Wextra -Wpedantic -Werror)

if(SL_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Each library, program and test declares exactly the project libraries it includes (DEPS); the build
# checks it twice. Before a target compiles, its folder's quoted includes are compared with its DEPS
# (cmake/check_includes.cmake): an include from an undeclared library, or a declared library nothing
# includes, fails the build with the file and the include. And every library is linked whole into a
# small program (<name>_link_check) together with only what it declares, so that a symbol it takes
# from an undeclared library fails that link instead of resolving because some program happens to
# link everything.

# sl_check_includes(TARGET FOLDER DEPS... [RUNTIME ...]): the include check of TARGET over FOLDER's
# sources. RUNTIME libraries are linked for what they register by name (the scenes a test loads)
# rather than for a header, so nothing need include them.
function(sl_check_includes target folder)
  cmake_parse_arguments(ARG "" "" "RUNTIME" ${ARGN})
  file(GLOB _files CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  set(_deps "")
  foreach(dep ${ARG_UNPARSED_ARGUMENTS})
    if(dep MATCHES "^(platform|game)_")
      list(APPEND _deps ${dep})
    endif()
  endforeach()
  list(JOIN _files "|" _files_arg)
  list(JOIN _deps "|" _deps_arg)
  list(JOIN ARG_RUNTIME "|" _runtime_arg)
  set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/${target}.includes)
  add_custom_command(OUTPUT ${_stamp}
    COMMAND ${CMAKE_COMMAND} -DTARGET=${target} -DFILES=${_files_arg} -DDEPS=${_deps_arg} -DRUNTIME=${_runtime_arg}
            -DROOT=${PROJECT_SOURCE_DIR} -DSTAMP=${_stamp} -P ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    DEPENDS ${_files} ${PROJECT_SOURCE_DIR}/cmake/check_includes.cmake
    COMMENT "Checking what ${target} includes" VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${_stamp})
  add_dependencies(${target} ${target}_includes)
endfunction()

# sl_link_check(NAME): links library NAME whole with only its declared libraries.
function(sl_link_check name)
  add_executable(${name}_link_check ${PROJECT_SOURCE_DIR}/cmake/link_check_main.cpp)
  get_target_property(_type ${name} TYPE)
  if(_type STREQUAL "OBJECT_LIBRARY")
    target_link_libraries(${name}_link_check PRIVATE ${name})
  else()
    target_link_libraries(${name}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  endif()
endfunction()

# sl_library(NAME SOURCES... [DEPS ...] [SYSTEM ...])
# One library per source folder; DEPS are project targets, SYSTEM are third-party targets.
function(sl_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;SYSTEM" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${SL_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_SYSTEM})
  sl_check_includes(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_DEPS})
  sl_link_check(${name})
endfunction()

# sl_test(NAME SOURCES... DEPS ... [RUNTIME ...]): one GoogleTest program registered with CTest, linked
# only with DEPS and RUNTIME (and GoogleTest).
function(sl_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;RUNTIME" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/cmake/test_env.cpp)
  target_compile_options(${name} PRIVATE ${SL_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ${ARG_RUNTIME} GTest::gtest GTest::gmock GTest::gtest_main)
  sl_check_includes(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_DEPS} RUNTIME ${ARG_RUNTIME})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES)
endfunction()

# sl_bench(NAME SOURCES... DEPS ... [RUNTIME ...]): one Google Benchmark program.
function(sl_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;RUNTIME" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${SL_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ${ARG_RUNTIME} benchmark::benchmark)
  sl_check_includes(${name} ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_DEPS} RUNTIME ${ARG_RUNTIME})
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

# sl_game_library(NAME DEPS ...): a game subsystem built from every .cpp of its folder. DEPS names
# every engine and game library its files include, and nothing else. A folder with no sources yet
# is an empty interface library.
function(sl_game_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;SYSTEM" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_srcs)
    sl_library(${name} SOURCES ${_srcs} DEPS ${ARG_DEPS} SYSTEM ${ARG_SYSTEM})
  else()
    add_library(${name} INTERFACE)
  endif()
endfunction()

# sl_folder_test(NAME DEPS ... [RUNTIME ...]): one test program from every .cpp of the current tests/
# folder, linked with the libraries it declares. A folder with no tests yet builds nothing.
function(sl_folder_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;RUNTIME" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(_srcs)
    sl_test(${name} SOURCES ${_srcs} DEPS ${ARG_DEPS} RUNTIME ${ARG_RUNTIME})
  endif()
endfunction()

# The game's test folders use the same function under their old name.
function(sl_game_test name)
  sl_folder_test(${name} ${ARGN})
endfunction()
