# Windows, controls and the program itself.

# xcb only serves keep-on-top on X; without it Qt's window flag does the job.
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(XCB QUIET IMPORTED_TARGET xcb)
endif()
option(KOROPOTTO_XCB "Keep-on-top through the X window manager (needs libxcb)" ${XCB_FOUND})
if(KOROPOTTO_XCB AND NOT XCB_FOUND)
  message(FATAL_ERROR "KOROPOTTO_XCB is on but xcb was not found (libxcb1-dev)")
endif()

# Pictures: reading them for the image slots and making copies for the site,
# without widgets. Large JPEG photos decode reduced and row by row
# (libjpeg-dev); HEIC, HEIF and AVIF through libheif (libheif-dev).
find_package(JPEG REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(HEIF REQUIRED IMPORTED_TARGET GLOBAL libheif)
add_library(koropotto_pictures STATIC
  pictures/AreaReducer.cpp
  pictures/HeifDecoder.cpp
  pictures/HeifLibrary.cpp
  pictures/JpegReduced.cpp
  pictures/PictureDecoder.cpp
  pictures/PictureDialog.cpp
  pictures/PictureLoader.cpp
  pictures/SiteCopyIndex.cpp
  pictures/SitePicture.cpp
  pictures/Thumbnail.cpp
)
target_link_libraries(koropotto_pictures PUBLIC koropotto_core Qt6::Gui)
# libheif's header only: the library is loaded at the first such picture
# (pictures/HeifLibrary.h), so that its codecs cost a start nothing.
target_link_libraries(koropotto_pictures PRIVATE JPEG::JPEG)
target_include_directories(koropotto_pictures PRIVATE ${HEIF_INCLUDE_DIRS})

add_library(koropotto_ui STATIC
  # the operating-system seams that need widgets or Qt Network
  os/InstanceChannel.cpp
  os/KeepOnTop.cpp
  platform/CaptionFit.cpp
  platform/ColorButton.cpp
  platform/ComboBox.cpp
  platform/Colors.cpp
  platform/ControlTable.cpp
  platform/FileListBox.cpp
  platform/OpenInBrowser.cpp
  platform/ListBox.cpp
  platform/LinkLabel.cpp
  platform/Frame.cpp
  platform/QtPlatform.cpp
  platform/Twips.cpp
  startup/AppIcon.cpp
  startup/basMain.cpp
  version/frmVer.cpp
  startup/Translations.cpp
  editor/ColorSwatch.cpp
  editor/GazouSlot.cpp
  editor/frmMain.cpp
  editor/frmMainLayout.cpp
  editor/frmMain_Accessible.cpp
  editor/frmMain_Caption.cpp
  editor/frmMain_Colors.cpp
  editor/frmMain_Edit.cpp
  editor/frmMain_Fit.cpp
  editor/frmMain_Gazou.cpp
  editor/frmMain_GazouRestore.cpp
  editor/frmMain_History.cpp
  editor/frmMain_Keyboard.cpp
  editor/frmMain_Lists.cpp
  editor/frmMain_Master.cpp
  editor/frmMain_Load.cpp
  editor/frmMain_Output.cpp
  editor/frmMain_Save.cpp
  editor/frmMain_Search.cpp
  editor/frmMain_SitePicture.cpp
  editor/frmMain_Unsaved.cpp
  finder/SearchResults.cpp
  finder/frmSearch.cpp
  master/frmMst.cpp
  output/BrowserEngine.cpp
  output/EngineDiagnostics.cpp
  output/PreviewWindow.cpp
  # what screen readers are told of the windows' controls
  accessibility/AccessibleInterfaces.cpp
  accessibility/ComboBoxAccessible.cpp
  accessibility/FrameAccessible.cpp
  accessibility/LabelAccessible.cpp
  accessibility/MenuEntryAccessible.cpp
  accessibility/Mnemonic.cpp
  accessibility/PopupMenuAccessible.cpp
  accessibility/PressableAccessible.cpp
  accessibility/ReadOnlyTextAccessible.cpp
)
target_link_libraries(koropotto_ui PUBLIC koropotto_core koropotto_pictures Qt6::Widgets Qt6::Network)
if(KOROPOTTO_XCB)
  target_link_libraries(koropotto_ui PRIVATE PkgConfig::XCB)
  set_source_files_properties(os/KeepOnTop.cpp PROPERTIES COMPILE_DEFINITIONS KOROPOTTO_HAVE_XCB=1)
endif()

# The preview window and the browser engine: a Qt plugin (PreviewPlugin.h),
# loaded at the first preview. Only the plugin's entry points are exported.
add_library(koropotto_preview_parts OBJECT
  output/frmBrowser.cpp
  output/PhoneView.cpp
  output/PreviewRequestFilter.cpp
  output/PreviewScheme.cpp
  platform/Twips.cpp
)
target_link_libraries(koropotto_preview_parts PUBLIC koropotto_core Qt6::Widgets Qt6::WebEngineWidgets)
set_target_properties(koropotto_preview_parts PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)

add_library(koropotto_preview MODULE output/frmBrowserPlugin.cpp)
target_link_libraries(koropotto_preview PRIVATE koropotto_preview_parts)
# The core linked in stays private to the plugin too (GNU linker options).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  target_link_options(koropotto_preview PRIVATE -Wl,--exclude-libs,ALL -Wl,--no-undefined)
endif()
set_target_properties(koropotto_preview PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)

# The same plugin linked into a test executable, which then gets it from Qt's
# linked plugins and loads no file.
add_library(koropotto_preview_linked STATIC output/frmBrowserPlugin.cpp)
target_compile_definitions(koropotto_preview_linked PRIVATE QT_STATICPLUGIN)
target_link_libraries(koropotto_preview_linked PUBLIC koropotto_preview_parts)
target_sources(koropotto_preview_linked INTERFACE
  ${CMAKE_CURRENT_SOURCE_DIR}/output/LinkedPreviewPlugin.cpp)

# The scripted platform for tests.
add_library(koropotto_fake STATIC platform/FakePlatform.cpp)
target_link_libraries(koropotto_fake PUBLIC koropotto_ui)

add_executable(koropotto startup/main.cpp)
target_link_libraries(koropotto PRIVATE koropotto_ui)
set_target_properties(koropotto PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
add_dependencies(koropotto koropotto_preview)

# The window icon, from the same pictures the desktop installs.
set(icon_files)
foreach(size ${KOROPOTTO_ICON_SIZES})
  list(APPEND icon_files ${CMAKE_SOURCE_DIR}/share/linux/icons/${size}x${size}/${KOROPOTTO_APP_ID}.png)
endforeach()
qt_add_resources(koropotto_ui koropotto_icons PREFIX /icons BASE ${CMAKE_SOURCE_DIR}/share/linux/icons
                 FILES ${icon_files})

install(TARGETS koropotto RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Loaded by QPluginLoader, not run, so no execute bit.
install(TARGETS koropotto_preview LIBRARY DESTINATION ${KOROPOTTO_PREVIEW_INSTALL_DIR}
        PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
