# The Debian package: `cpack -G DEB` in the build folder makes randomwalk_<version>_amd64.deb of
# every install component. Included last, after every install rule.

set(CPACK_PACKAGE_NAME randomwalk)
set(CPACK_PACKAGE_VENDOR "randomwalk")
set(CPACK_PACKAGE_CONTACT "randomwalk maintainers <maintainers@randomwalk.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "drunkard's walk teaching program (Japanese)")
set(CPACK_PACKAGE_INSTALL_DIRECTORY randomwalk)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0) # compress on every core

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # randomwalk_1.0.0_amd64.deb
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The extended description; the synopsis is the summary above. CPack indents every line and
# marks the empty one.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A Japanese desktop program in which a pupil watches and measures the
drunkard's walk: a walker starts at the origin of a grid and makes 30
random unit moves, in the plane or along a line, 51 trials a run. Each
trial's final position and distance go into a table with the running
average of the distances, and bar charts show how often each final
position or distance occurred. A help window, sound cues and an exit
question complete it.

Also contains randomwalk-sim, which runs the same experiment without a
window, many runs at once, and compares the counts with the exact
distribution.")
# The Qt 6 libraries, Qt Multimedia (with libpulse) and the C++ runtime, as the binaries link
# them; dpkg-shlibdeps works out the versions.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the binaries do not link but need: a proportional Japanese gothic face for every text of
# the windows, and Qt's Japanese translation for the buttons of the exit question.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-ipafont-gothic | fonts-vlgothic | fonts-noto-cjk, qt6-translations-l10n")
# The cues are played through a PulseAudio server (PipeWire's serves as well); without one the
# program runs silently.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pulseaudio | pipewire-pulse")

# Debian asks every package for its copyright and, a native one, for its changelog.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
    OUTPUT ${changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    # -n: no name or time stamp in the archive, so the package is the same at every build.
    COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/cmake/debian/changelog > ${changelog_gz}
    DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
    COMMENT "Compressing the package's changelog")
add_custom_target(package_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${changelog_gz} DESTINATION ${doc_dir} COMPONENT doc)

include(CPack)
