# Debian's Qt5Compat.GraphicalEffects.private declares a plugins.qmltypes it
# does not ship, so qmllint fails every file that imports
# Qt5Compat.GraphicalEffects with an import warning. qmllint searches our QML
# output folder before Qt's own, so a copy of the module there (its qmldirs,
# links to its other files) plus an empty type description lets the import
# resolve. The public effects (DropShadow, OpacityMask, ...) are QML files and
# keep their real properties; only the private C++ helpers used inside them
# stay untyped. At run time the module is still loaded from Qt's own folder:
# our output folder is on no engine's import path. Where Qt ships the file
# this does nothing.
set(qt5compat_dir "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}/Qt5Compat/GraphicalEffects")
if(EXISTS "${qt5compat_dir}/private/qmldir"
    AND NOT EXISTS "${qt5compat_dir}/private/plugins.qmltypes")
  set(overlay "${FARLOOK_QML_OUTPUT_DIR}/Qt5Compat/GraphicalEffects")
  file(MAKE_DIRECTORY "${overlay}/private")
  file(GLOB_RECURSE qt5compat_files RELATIVE "${qt5compat_dir}" "${qt5compat_dir}/*")
  foreach(name IN LISTS qt5compat_files)
    # qmllint reads type files beside the resolved qmldir: the qmldirs are copies.
    if(name MATCHES "qmldir$")
      configure_file("${qt5compat_dir}/${name}" "${overlay}/${name}" COPYONLY)
    else()
      file(CREATE_LINK "${qt5compat_dir}/${name}" "${overlay}/${name}" SYMBOLIC)
    endif()
  endforeach()
  file(WRITE "${overlay}/private/plugins.qmltypes"
    "import QtQuick.tooling 1.2\n\n// Stands in for the file Debian's package leaves out.\nModule {}\n")
endif()
