# Puts the mailer's files into a package folder beside their SETUP.LST, whose file lines carry
# the files' sizes, the day the package was made and the program's version.
#   cmake -DPACKAGE=<folder> -DTEMPLATE=<SETUP.LST.in> -DPROGRAM=<Postvane.exe> -DHELP=<Postvane.hlp>
#         -DVERSION=<a.b.c.d> -P make_package.cmake
foreach(input PACKAGE TEMPLATE PROGRAM HELP VERSION)
  if(NOT DEFINED ${input})
    message(FATAL_ERROR "make_package: ${input} is not given")
  endif()
endforeach()
file(REMOVE_RECURSE ${PACKAGE})
file(MAKE_DIRECTORY ${PACKAGE})
file(COPY ${PROGRAM} ${HELP} DESTINATION ${PACKAGE})
file(SIZE ${PROGRAM} POSTVANE_EXE_SIZE)
file(SIZE ${HELP} POSTVANE_HLP_SIZE)
string(TIMESTAMP PACKAGE_DATE "%m/%d/%Y")
set(PACKAGE_VERSION ${VERSION})
configure_file(${TEMPLATE} ${PACKAGE}/SETUP.LST @ONLY NEWLINE_STYLE CRLF)
