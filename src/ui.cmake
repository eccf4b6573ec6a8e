# Windows, controls and the program itself.
find_package(PkgConfig REQUIRED)
pkg_check_modules(XCB REQUIRED IMPORTED_TARGET xcb)

add_library(koropotto_ui STATIC
  platform/CaptionFit.cpp
  platform/Colors.cpp
  platform/FileListBox.cpp
  platform/Frame.cpp
  platform/QtPlatform.cpp
  platform/Twips.cpp
  startup/basMain.cpp
  startup/frmVer.cpp
  startup/Translations.cpp
  editor/ColorSwatch.cpp
  editor/FileNames.cpp
  editor/GazouSlot.cpp
  editor/frmMain.cpp
  editor/frmMain_Accessible.cpp
  editor/frmMain_Colors.cpp
  editor/frmMain_Gazou.cpp
  editor/frmMain_Lists.cpp
  editor/frmMain_Master.cpp
  editor/frmMain_Load.cpp
  editor/frmMain_Output.cpp
  editor/frmMain_Save.cpp
  editor/frmMain_Unsaved.cpp
  master/frmMst.cpp
  output/BrowserEngine.cpp
  output/PreviewWindow.cpp
)
target_link_libraries(koropotto_ui PUBLIC koropotto_core Qt6::Widgets PkgConfig::XCB ${CMAKE_DL_LIBS})

# The preview window and the browser engine, loaded at the first preview.
add_library(koropotto_preview SHARED
  output/frmBrowser.cpp
  platform/Twips.cpp
)
target_include_directories(koropotto_preview PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(koropotto_preview PUBLIC koropotto_core Qt6::Widgets Qt6::WebEngineWidgets)
set_target_properties(koropotto_preview PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)

# The scripted platform for tests.
add_library(koropotto_fake STATIC platform/FakePlatform.cpp)
target_link_libraries(koropotto_fake PUBLIC koropotto_ui)

add_executable(koropotto startup/main.cpp)
target_link_libraries(koropotto PRIVATE koropotto_ui)
set_target_properties(koropotto PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
add_dependencies(koropotto koropotto_preview)
