# Writes a manual page for PROGRAM from its --help output: the name line and the description
# from DESCRIPTION_FILE (troff), the help text verbatim as the options section.
#   cmake -DPROGRAM=... -DNAME=... -DSUMMARY=... -DDESCRIPTION_FILE=... -DVERSION=... -DOUT=... -P ManPage.cmake
set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help ERROR_VARIABLE help_err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help: ${rc} ${help_err}")
endif()
# Qt's usage line names the program by the path it was run from.
string(REPLACE "${PROGRAM}" "${NAME}" help "${help}")
# troff: a backslash is written \e, and a line may not begin with a dot or an apostrophe.
string(REPLACE "\\" "\\e" help "${help}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
file(READ ${DESCRIPTION_FILE} description)
file(WRITE ${OUT}
".TH ${NAME} 1 \"\" \"qorw ${VERSION}\" \"Qorw\"\n"
".SH NAME\n${NAME} \\- ${SUMMARY}\n"
"${description}"
".SH ПАРАМЕТРЫ\n.nf\n${help}.fi\n"
".SH СМ. ТАКЖЕ\n"
".BR qorw (1),\n.BR qorw\\-cli (1),\n.BR qorw\\-sim (1)\n")
