# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh builds and packs).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brenmo)
set(CPACK_PACKAGE_VENDOR Brenmo)
set(CPACK_PACKAGE_CONTACT
    "Seed 3dc74f08 maintainers <maintainers@users.noreply.c-seed-3dc74f08.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "unit catalogue and battle calculator for a strategy game")
set(CPACK_PACKAGE_DESCRIPTION
    "Brenmo keeps the nine unit types of a strategy game (attack and defence
strength, a bonus against each type, hire cost and upkeep) and works out a
battle: how many units of each type each side loses and how many remain.
Everything stays in memory; nothing is saved.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The program moves to usr/games and loses the compiler's notes there; an install from the source
# tree keeps it in bin/, which is on every user's path, ~/.local/bin included.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianStaging.cmake)
set(CPACK_BRENMO_STRIP ${CMAKE_STRIP})
# The windows' font, without which the program falls back to the system's sans-serif font; and Qt's
# own translations, for the texts of its standard dialogs and buttons in the desktop's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wine, qt6-translations-l10n")

# The X11 platform plugin is loaded at run time, so no linker dependency names it.
set(brenmo_runtime_depends qt6-qpa-plugins)
find_program(BRENMO_DPKG_SHLIBDEPS dpkg-shlibdeps)
find_program(BRENMO_FILE file)
if(BRENMO_DPKG_SHLIBDEPS AND BRENMO_FILE)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
    # dpkg-dev is missing: name by hand what the binary links.
    list(PREPEND brenmo_runtime_depends
        "libqt6widgets6 (>= 6.4)" "libqt6gui6 (>= 6.4)"
        "libqt6core6 (>= 6.4)" libxcb1 libstdc++6 libgcc-s1 libc6)
endif()
list(JOIN brenmo_runtime_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
