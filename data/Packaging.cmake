# The Debian package, made by CPack from the install rules: `./scripts/build.sh package` or
# `cpack -G DEB` in a build tree. Its dependencies on shared libraries are computed by dpkg-shlibdeps;
# what the binary loads at run time without linking it (the Qt Quick modules, the image format plugins)
# is listed here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellumo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Vellumo developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "turn screenshots into presentable pictures")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vellumo places a screenshot on a canvas over a background made from its\n"
    "own colours and styles it: canvas sizes for social media, gradient, colour\n"
    "or photo backgrounds, rounded corners, a frame, a shadow, a 3D tilt, device\n"
    "mockups, photo filters, a watermark and annotations. The result is exported\n"
    "as a PNG file or copied to the clipboard.\n"
    "\n"
    "Global hotkeys capture a region, a window or the screen; `vellumo render`\n"
    "frames screenshots from the command line.")
set(CPACK_STRIP_FILES ON)

set(VELLUMO_MAINTAINER "The Vellumo developers <maintainers@vellumo.invalid>" CACHE STRING
    "The Maintainer field of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELLUMO_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELLUMO_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Loaded by name at run time, so dpkg-shlibdeps cannot see them: the QML modules the interface imports,
# the file dialog's folder model, the SVG image and icon plugins (the logo, the window icon), and the WebP
# reader behind the image types the desktop entry offers.
set(vellumo_runtime_depends
    qml6-module-qtqml
    qml6-module-qtqml-models
    qml6-module-qtqml-workerscript
    qml6-module-qtquick
    qml6-module-qtquick-window
    qml6-module-qtquick-templates
    qml6-module-qtquick-controls
    qml6-module-qtquick-layouts
    qml6-module-qtquick-dialogs
    qml6-module-qtquick-shapes
    qml6-module-qt-labs-platform
    qml6-module-qt-labs-folderlistmodel
    qml6-module-qt5compat-graphicaleffects
    libqt6svg6
    qt6-image-formats-plugins)
list(JOIN vellumo_runtime_depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
# The Wayland platform plugin (otherwise XWayland serves), CJK and emoji glyphs, and the portal behind
# Wayland captures and hotkeys.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, fonts-noto-cjk, fonts-noto-color-emoji, xdg-desktop-portal")

include(CPack)
