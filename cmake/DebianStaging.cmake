# Run by CPack on the staged package, before it is packed: what Debian's own packaging tools do to
# a program that CMake's install rules do not.
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT EXISTS "${usr}/bin/brenmo")
    message(FATAL_ERROR "The staged package has no ${usr}/bin/brenmo")
endif()

# Debian keeps games in /usr/games, and checks a package of section games for one there. The
# install rules keep bin/ for installs from the source tree.
file(MAKE_DIRECTORY "${usr}/games")
file(RENAME "${usr}/bin/brenmo" "${usr}/games/brenmo")
file(GLOB left "${usr}/bin/*")
if(left)
    message(FATAL_ERROR "usr/bin of the package holds more than the program: ${left}")
endif()
file(REMOVE_RECURSE "${usr}/bin")

# The compiler's version notes, which plain stripping leaves and Debian's strips.
execute_process(
    COMMAND "${CPACK_BRENMO_STRIP}" --remove-section=.comment --remove-section=.note
        "${usr}/games/brenmo"
    COMMAND_ERROR_IS_FATAL ANY)
