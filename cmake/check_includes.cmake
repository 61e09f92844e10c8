# Checks that a target declares exactly the project libraries its files include, run by the build:
#   cmake -DTARGET=name -DFILES="a.cpp|a.h|..." -DDEPS="platform_core|..." -DROOT=<source dir>
#         [-DRUNTIME="game_scenes|..."] -DSTAMP=<file> -P check_includes.cmake
# RUNTIME libraries are linked for what they register by name; nothing need include them.
# Every quoted include that names a file of another project folder must come from a library in DEPS,
# and every library in DEPS must be included somewhere: a missing edge links only by luck (the
# program happens to link the library for someone else), an extra one hides what the code needs.

cmake_minimum_required(VERSION 3.25)

# The library that owns a source folder: src/platform/X -> platform_X, src/scenes -> game_scenes,
# src/X -> game_X, tests/support -> game_test_support; anything else is a program's own folder.
function(sl_owner_of relative out)
  if(relative MATCHES "^src/platform/([^/]+)/")
    set(${out} platform_${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(relative MATCHES "^src/scenes/")
    set(${out} game_scenes PARENT_SCOPE)
  elseif(relative MATCHES "^src/app/")
    set(${out} shiftlight PARENT_SCOPE)
  elseif(relative MATCHES "^src/([^/]+)/")
    set(${out} game_${CMAKE_MATCH_1} PARENT_SCOPE)
  elseif(relative MATCHES "^tests/support/")
    set(${out} game_test_support PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/[^/]*$" "" folder "${relative}")
    set(${out} "folder:${folder}" PARENT_SCOPE)
  endif()
endfunction()

set(errors "")
set(used "")
string(REPLACE "|" ";" FILES "${FILES}")
string(REPLACE "|" ";" DEPS "${DEPS}")
string(REPLACE "|" ";" RUNTIME "${RUNTIME}")
foreach(file IN LISTS FILES)
  get_filename_component(dir ${file} DIRECTORY)
  file(RELATIVE_PATH rel_file ${ROOT} ${file})
  sl_owner_of(${rel_file} self)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" inc "${line}")
    if(EXISTS ${dir}/${inc})
      continue()  # beside the file
    endif()
    set(found "")
    foreach(base src tests bench)
      if(EXISTS ${ROOT}/${base}/${inc})
        set(found ${base}/${inc})
        break()
      endif()
    endforeach()
    if(NOT found)
      continue()  # a third-party header
    endif()
    sl_owner_of(${found} owner)
    if(owner STREQUAL self)
      continue()
    endif()
    if(owner IN_LIST DEPS OR owner IN_LIST RUNTIME)
      list(APPEND used ${owner})
    else()
      string(APPEND errors "  ${rel_file} includes \"${inc}\" from ${owner}, which ${TARGET} does not declare\n")
    endif()
  endforeach()
endforeach()

foreach(dep IN LISTS DEPS)
  if(NOT dep IN_LIST used)
    string(APPEND errors "  ${TARGET} declares ${dep} but none of its files includes a header of it\n")
  endif()
endforeach()

if(errors)
  message(FATAL_ERROR "${TARGET}: its declared libraries do not match its includes (fix DEPS in its "
                      "CMakeLists.txt):\n${errors}")
endif()
file(WRITE ${STAMP} "")
