# SPDX-License-Identifier: GPL-3.0-or-later
# The floors of the sources and what each may include. Run as a script:
#   cmake -DSOURCE_DIR=<src> [-DSTAMP=<file>] -P CheckLayers.cmake
# It reads every quoted include under SOURCE_DIR and stops with the list of
# those that reach a floor their file may not see. The build runs it at
# every build, so that an include going the wrong way fails the build.
#
# Each rule is "FOLDER: FLOORS...", a file's folder matched by its longest
# rule; an include "a/b/c.hpp" is allowed when one of FLOORS is a prefix of
# its path ("model" allows every folder of the model).
set(rules
  "numeric: numeric"
  "version: version"
  "core: core numeric"
  "model/parameters: model/parameters core numeric"
  "model/run: model/run model/parameters core numeric"
  "model/water: model/water model/parameters core numeric"
  "model/hydraulics: model/hydraulics model/water model/parameters core numeric"
  "model/field: model/field model/water model/parameters core numeric"
  "model/judging: model/judging model/run model/water model/parameters core numeric"
  "model/lesson: model core numeric"
  "model/operations: model core numeric"
  "view/core: view/core model core numeric"
  "view/qt: view model core numeric"
  "export: export view model core numeric"
  "batch: batch export view model core numeric"
  "app: app export view model core numeric"
)

get_filename_component(SOURCE_DIR "${SOURCE_DIR}" ABSOLUTE)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake: SOURCE_DIR not set")
endif()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
set(faults "")
foreach(source IN LISTS sources)
  # The longest rule whose folder holds the file.
  set(allowed "")
  set(best_length -1)
  foreach(rule IN LISTS rules)
    string(REGEX MATCH "^([^:]+): (.*)$" _ "${rule}")
    set(folder "${CMAKE_MATCH_1}")
    string(LENGTH "${folder}" length)
    string(FIND "${source}" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best_length ${length})
      string(REPLACE " " ";" allowed "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  if(best_length EQUAL -1)
    string(APPEND faults "\n  ${source}: in no floor")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]+/[^\"]+\"")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "\"([^\"]+)\"" _ "${line}")
    set(target "${CMAKE_MATCH_1}")
    set(ok FALSE)
    foreach(floor IN LISTS allowed)
      string(FIND "${target}" "${floor}/" at)
      if(at EQUAL 0)
        set(ok TRUE)
        break()
      endif()
    endforeach()
    if(NOT ok)
      string(APPEND faults "\n  ${source} includes \"${target}\"")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that go the wrong way between the floors (cmake/CheckLayers.cmake):${faults}")
endif()
if(STAMP)
  file(TOUCH "${STAMP}")
endif()
