# The Debian package: cpack -G DEB in the build folder (scripts/package.sh).
set(CPACK_PACKAGE_NAME koropotto)
set(CPACK_PACKAGE_VENDOR "ころぽっと開発チーム")
set(CPACK_PACKAGE_CONTACT "${KOROPOTTO_MAINTAINER}")
set(CPACK_PACKAGE_VERSION ${KOROPOTTO_RELEASE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "item descriptions for auction listings, copied as HTML")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KOROPOTTO_HOMEPAGE}")
# The summary above becomes the first line; this the long description.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Koropotto (ころぽっと) helps a seller on the Yahoo! Auctions Japan site
prepare the description of each listing. Descriptions are kept as named
templates: a title, up to three pictures, a highlight line, a frame style
and up to nine item rows. It builds the HTML fragment for the listing form,
previews it and copies the title, the HTML or a picture's path to the
clipboard. The windows are in Japanese.")
# The libraries the linker sees are found by dpkg-shlibdeps; these it cannot
# see: the Japanese font, the picture formats for thumbnails, Qt's own
# Japanese texts, and libheif, which is loaded at the first HEIC picture
# rather than linked (scripts/install-deps.sh installs the same for a build).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "fonts-ipafont-gothic, qt6-image-formats-plugins, qt6-translations-l10n, libheif1 (>= 1.13.0)")
# xdg-open opens the version window's link and the links of the preview.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, xdg-utils")
include(CPack)
