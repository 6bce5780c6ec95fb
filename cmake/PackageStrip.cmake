# SPDX-License-Identifier: GPL-3.0-or-later
#
# Run by CPack after it has installed (and stripped) the programs into its
# staging folder: removes the .comment and .note sections as Debian's
# dh_strip does, which a plain strip leaves (the compiler's version stamps).
file(GLOB programs "${CPACK_TEMPORARY_DIRECTORY}/usr/bin/*")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_STRIP_COMMAND} --remove-section=.comment --remove-section=.note ${program}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Could not strip ${program}")
  endif()
endforeach()
