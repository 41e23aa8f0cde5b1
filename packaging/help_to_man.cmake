# Writes a man page from a program's --help: cmake -DPROGRAM=... -DNAME=... -DSECTION=...
# -DSUMMARY=... -DOUT=... [-DEXTRA=FILE] -P help_to_man.cmake (EXTRA: roff sections appended)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help ERROR_VARIABLE help_err
  RESULT_VARIABLE status)
# velmaro-save prints its usage on the error stream.
string(APPEND help "${help_err}")
if(help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help printed nothing (status ${status})")
endif()
# CLI11 prints the path it was started by; the page names the program.
string(REPLACE "${PROGRAM}" "${NAME}" help "${help}")
# roff reads a backslash as an escape and a line's leading dot or quote as a request.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
file(WRITE ${OUT} ".TH ${NAME} ${SECTION} \"\" \"Velmaro Drift\"\n"
  ".SH NAME\n${NAME} \\- ${SUMMARY}\n"
  ".SH DESCRIPTION\n.nf\n${help}.fi\n")
if(EXTRA)
  file(READ ${EXTRA} extra)
  file(APPEND ${OUT} "${extra}")
endif()
