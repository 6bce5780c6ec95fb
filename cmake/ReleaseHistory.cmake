# SPDX-License-Identifier: GPL-3.0-or-later
#
# The release history in CHANGELOG.md, read at configure time:
#
#   tarvinel_release_history(CHANGELOG <CHANGELOG.md>
#                            DEBIAN_CHANGELOG <file to write>
#                            PACKAGE <name> MAINTAINER <"Name <address>">
#                            DATE_VARIABLE <variable>)
#
# checks that the newest release named there is the project's version (so
# that a version bump without its changelog entry stops the configuration),
# stores that release's date (YYYY-MM-DD) in the variable, and writes the
# same history in the format of a Debian changelog, which a native Debian
# package carries as /usr/share/doc/<package>/changelog.gz.
#
# CHANGELOG.md keeps the Keep a Changelog layout: "## [X.Y.Z] - YYYY-MM-DD"
# for each release, "### Section" headings under it and "- " entries of
# one line each.

# "Thu, 10 Dec 2026 12:00:00 +0000" for "2026-12-10", at `minutesBefore`
# minutes before noon: releases of the same day are told apart by the time,
# the newest the latest, as a Debian changelog requires.
function(_tarvinel_rfc2822_date iso minutesBefore out)
  if(NOT iso MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "CHANGELOG.md: '${iso}' is not a date written YYYY-MM-DD")
  endif()
  set(year ${CMAKE_MATCH_1})
  math(EXPR month "1${CMAKE_MATCH_2} - 100")
  math(EXPR day "1${CMAKE_MATCH_3} - 100")
  # Sakamoto's rule for the day of the week, 0 being Sunday.
  set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET offsets ${index} offset)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(days Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET days ${weekday} dayName)
  list(GET months ${index} monthName)
  math(EXPR minuteOfDay "12 * 60 - ${minutesBefore}")
  math(EXPR hour "${minuteOfDay} / 60")
  math(EXPR minute "${minuteOfDay} % 60")
  string(LENGTH "${hour}" digits)
  if(digits EQUAL 1)
    set(hour "0${hour}")
  endif()
  string(LENGTH "${minute}" digits)
  if(digits EQUAL 1)
    set(minute "0${minute}")
  endif()
  set(${out} "${dayName}, ${day} ${monthName} ${year} ${hour}:${minute}:00 +0000" PARENT_SCOPE)
endfunction()

# Appends `text` to `var` as lines of at most 78 characters: the first one
# starting with `first`, the others with `rest`.
function(_tarvinel_wrap var text first rest)
  string(REGEX REPLACE "[ ]+" ";" words "${text}")
  set(result "${${var}}")
  set(line "${first}")
  set(lineHasWord FALSE)
  foreach(word IN LISTS words)
    string(LENGTH "${line} ${word}" length)
    if(lineHasWord AND length GREATER 78)
      string(APPEND result "${line}\n")
      set(line "${rest}${word}")
    elseif(lineHasWord)
      string(APPEND line " ${word}")
    else()
      string(APPEND line "${word}")
    endif()
    set(lineHasWord TRUE)
  endforeach()
  string(APPEND result "${line}\n")
  set(${var} "${result}" PARENT_SCOPE)
endfunction()

function(tarvinel_release_history)
  cmake_parse_arguments(H "" "CHANGELOG;DEBIAN_CHANGELOG;PACKAGE;MAINTAINER;DATE_VARIABLE" "" ${ARGN})
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${H_CHANGELOG})
  file(READ ${H_CHANGELOG} markdown)
  # One list element a line; a ";" in the text must not split it.
  string(REPLACE ";" "," markdown "${markdown}")
  string(REPLACE "\n" ";" lines "${markdown}")

  set(debian "")
  set(version "")
  set(date "")
  set(newestVersion "")
  set(newestDate "")
  set(section "")
  # Closes the entry of the release read so far. The releases come newest
  # first, so each one of a day already seen goes a minute earlier.
  macro(_tarvinel_close_release)
    if(version)
      string(MAKE_C_IDENTIFIER "seen_${date}" seen)
      if(NOT DEFINED ${seen})
        set(${seen} 0)
      endif()
      _tarvinel_rfc2822_date(${date} ${${seen}} stamp)
      math(EXPR ${seen} "${${seen}} + 1")
      string(APPEND debian "\n -- ${H_MAINTAINER}  ${stamp}\n\n")
    endif()
  endmacro()
  foreach(line IN LISTS lines)
    if(line MATCHES "^## \\[([^]]+)\\] - (.+)$")
      _tarvinel_close_release()
      set(version "${CMAKE_MATCH_1}")
      set(date "${CMAKE_MATCH_2}")
      if(NOT newestVersion)
        set(newestVersion "${version}")
        set(newestDate "${date}")
      endif()
      string(APPEND debian "${H_PACKAGE} (${version}) unstable; urgency=medium\n\n")
      set(section "")
    elseif(version AND line MATCHES "^### (.+)$")
      set(section "${CMAKE_MATCH_1}")
    elseif(version AND line MATCHES "^- (.+)$")
      if(NOT section)
        message(FATAL_ERROR "CHANGELOG.md: the entry '${CMAKE_MATCH_1}' of ${version} is under no ### heading")
      endif()
      string(REPLACE "`" "" entry "${CMAKE_MATCH_1}")
      _tarvinel_wrap(debian "${section}: ${entry}" "  * " "    ")
    elseif(line MATCHES "^## ")
      _tarvinel_close_release()
      set(version "")
    endif()
  endforeach()
  _tarvinel_close_release()

  if(NOT newestVersion STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "CHANGELOG.md's newest release is '${newestVersion}', but the project's version is "
                        "${PROJECT_VERSION}: add a '## [${PROJECT_VERSION}] - YYYY-MM-DD' entry")
  endif()
  # The last release's entry ends with one newline, not two.
  string(REGEX REPLACE "\n+$" "\n" debian "${debian}")
  # Rewritten only when it changes, so that a new configuration rebuilds nothing.
  file(WRITE ${H_DEBIAN_CHANGELOG}.new "${debian}")
  file(COPY_FILE ${H_DEBIAN_CHANGELOG}.new ${H_DEBIAN_CHANGELOG} ONLY_IF_DIFFERENT)
  file(REMOVE ${H_DEBIAN_CHANGELOG}.new)
  set(${H_DATE_VARIABLE} "${newestDate}" PARENT_SCOPE)
endfunction()
