# The whole program on the scripted platform.
set(UI_LIBS koropotto_fake koropotto_startup)
# The preview plugin linked in: these tests load no file.
set(PREVIEW_LIBS ${UI_LIBS} koropotto_preview_linked)
koropotto_test(tst_frmMainShell SOURCES editor/tst_frmMainShell.cpp LIBS ${UI_LIBS})
koropotto_test(tst_FileLists SOURCES editor/tst_FileLists.cpp LIBS ${UI_LIBS})
koropotto_test(tst_FolderFollow SOURCES editor/tst_FolderFollow.cpp LIBS ${UI_LIBS})
koropotto_test(tst_ConflictMerge SOURCES editor/tst_ConflictMerge.cpp LIBS ${UI_LIBS})
koropotto_test(tst_frmMst SOURCES master/tst_frmMst.cpp LIBS ${UI_LIBS})
# Another copy of the program saving an item name meanwhile.
add_dependencies(tst_frmMst other_copy)
target_compile_definitions(tst_frmMst PRIVATE OTHER_COPY="$<TARGET_FILE:other_copy>")
koropotto_test(tst_Startup SOURCES startup/tst_Startup.cpp LIBS ${UI_LIBS})
# The real program started a second time beside this test's running copy.
koropotto_test(tst_SecondStart SOURCES startup/tst_SecondStart.cpp LIBS ${UI_LIBS})
add_dependencies(tst_SecondStart koropotto)
target_compile_definitions(tst_SecondStart PRIVATE KOROPOTTO_PROGRAM="$<TARGET_FILE:koropotto>")
# The real program killed before 登録 and started again (on an X server of its own).
add_test(NAME draft_after_kill
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/startup/run_draft_after_kill.sh $<TARGET_FILE:koropotto>)
set_tests_properties(draft_after_kill PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
koropotto_test(tst_Translations SOURCES startup/tst_Translations.cpp LIBS ${UI_LIBS})
koropotto_test(tst_LoadSave SOURCES editor/tst_LoadSave.cpp LIBS ${UI_LIBS})
koropotto_test(tst_JpegReduced SOURCES pictures/tst_JpegReduced.cpp LIBS koropotto_pictures)
koropotto_test(tst_SitePicture SOURCES pictures/tst_SitePicture.cpp LIBS koropotto_pictures)
# Pictures as editors, phones and tools write them, and files that declare
# absurd sizes (libjpeg writes the largest ones a row at a time).
find_package(JPEG REQUIRED)
koropotto_test(tst_SiteCopyContents SOURCES pictures/tst_SiteCopyContents.cpp
               LIBS koropotto_pictures JPEG::JPEG)
koropotto_test(tst_SiteCopyList SOURCES pictures/tst_SiteCopyList.cpp LIBS koropotto_pictures)
# HEIC files with an orientation and a thumbnail of their own, written through libheif.
koropotto_test(tst_PictureDecoder SOURCES pictures/tst_PictureDecoder.cpp
               LIBS koropotto_pictures PkgConfig::HEIF)
koropotto_test(tst_Accessible SOURCES editor/tst_Accessible.cpp LIBS ${UI_LIBS})
koropotto_test(tst_AccessibleInterfaces SOURCES accessibility/tst_AccessibleInterfaces.cpp LIBS ${UI_LIBS})
# The real program as a screen reader reads it: through AT-SPI, on an X server
# and a D-Bus session of its own (skipped when Xvfb, dbus or pyatspi is missing).
add_test(NAME atspi_reader
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/accessibility/run_atspi_reader.sh
                 $<TARGET_FILE:koropotto>)
set_tests_properties(atspi_reader PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
                     ENVIRONMENT "KOROPOTTO_HOMEPAGE=${KOROPOTTO_HOMEPAGE}")
# The title box under fcitx5 with mozc, as an ordinary user.
add_test(NAME ime_fcitx5
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/editor/ime_fcitx5.sh $<TARGET_FILE:koropotto>)
set_tests_properties(ime_fcitx5 PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
                     ENVIRONMENT "KOROPOTTO_HOMEPAGE=${KOROPOTTO_HOMEPAGE}")
# The window placed by a window manager, title bar on the screen. Alone: on
# a machine busy with the other tests, openbox was seen not to map the first
# window for a minute.
add_test(NAME placed_under_openbox
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/editor/placed_under_openbox.sh $<TARGET_FILE:koropotto>)
set_tests_properties(placed_under_openbox PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
koropotto_test(tst_Desktop SOURCES editor/tst_Desktop.cpp LIBS ${UI_LIBS})
add_test(NAME tst_Desktop_NotoOnly COMMAND tst_Desktop)
add_test(NAME tst_Desktop_2x COMMAND tst_Desktop)
set_tests_properties(tst_Desktop_NotoOnly PROPERTIES TIMEOUT 300 ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;FONTCONFIG_FILE=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/fonts/noto-only.conf")
# On a 4K screen, which at twice the density still holds the whole window.
set_tests_properties(tst_Desktop_2x PROPERTIES TIMEOUT 300 ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/screens/hidpi.json;LC_ALL=C.UTF-8;QT_SCALE_FACTOR=2")
koropotto_test(tst_History SOURCES editor/tst_History.cpp LIBS ${UI_LIBS})
koropotto_test(tst_EditorState SOURCES editor/tst_EditorState.cpp LIBS ${UI_LIBS})
# The keys again on X11, whose key bindings give redo no Ctrl+Y, so that only
# the window keeps it from a text box there.
add_test(NAME tst_History_xcb COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/support/on_xvfb.sh
         $<TARGET_FILE:tst_History> keysInATextBoxAreTheBoxs)
set_tests_properties(tst_History_xcb PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77
                     ENVIRONMENT "LC_ALL=C.UTF-8")
koropotto_test(tst_Drafts SOURCES editor/tst_Drafts.cpp LIBS ${UI_LIBS})
koropotto_test(tst_UnsavedEdits SOURCES editor/tst_UnsavedEdits.cpp LIBS ${UI_LIBS})
koropotto_test(tst_TitleCount SOURCES editor/tst_TitleCount.cpp LIBS ${UI_LIBS})
koropotto_test(tst_PictureDrop SOURCES editor/tst_PictureDrop.cpp LIBS ${UI_LIBS})
koropotto_test(tst_SlotPictures SOURCES editor/tst_SlotPictures.cpp LIBS ${UI_LIBS})
koropotto_test(tst_SiteCopy SOURCES editor/tst_SiteCopy.cpp LIBS ${UI_LIBS})
koropotto_test(tst_Keyboard SOURCES editor/tst_Keyboard.cpp LIBS ${UI_LIBS})
koropotto_test(tst_SmallScreen SOURCES editor/tst_SmallScreen.cpp LIBS ${UI_LIBS})
# A 1366 x 768 laptop screen at 125 %, as the offscreen platform is told.
set_tests_properties(tst_SmallScreen PROPERTIES ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/screens/small.json;LC_ALL=C.UTF-8")
koropotto_test(tst_Output SOURCES output/tst_Output.cpp LIBS ${PREVIEW_LIBS})
koropotto_test(tst_TextCopy SOURCES editor/tst_TextCopy.cpp LIBS ${UI_LIBS})
koropotto_test(tst_frmSearch SOURCES finder/tst_frmSearch.cpp LIBS ${UI_LIBS})
koropotto_test(tst_Preview SOURCES output/tst_Preview.cpp LIBS ${PREVIEW_LIBS})
# Under a Japanese locale the engine's own default face is a Mincho one.
add_test(NAME tst_Preview_Japanese COMMAND tst_Preview pageShowsAGothicFace)
set_tests_properties(tst_Preview_Japanese PROPERTIES TIMEOUT 300 ENVIRONMENT
  "QT_QPA_PLATFORM=offscreen;LC_ALL=ja_JP.UTF-8;LANG=ja_JP.UTF-8")
koropotto_test(tst_PhoneView SOURCES preview/tst_PhoneView.cpp LIBS ${PREVIEW_LIBS})
koropotto_test(tst_PreviewPlace SOURCES output/tst_PreviewPlace.cpp LIBS ${PREVIEW_LIBS})
# Two Syncthing instances on the loopback address keep two data folders in
# step, a main window on each (syncthing: scripts/install-deps.sh test).
koropotto_test(tst_SyncedFolders SOURCES editor/tst_SyncedFolders.cpp
               LIBS ${PREVIEW_LIBS} Qt6::Network)
# The engine that cannot start or whose process dies (tests/output/tst_PreviewFailure.cpp);
# without shared memory in a mount namespace of its own.
koropotto_test(tst_PreviewFailure SOURCES output/tst_PreviewFailure.cpp LIBS ${PREVIEW_LIBS})
add_test(NAME preview_without_shm
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/output/without_shm.sh $<TARGET_FILE:tst_PreviewFailure>
                 noSharedMemoryAnywhereWarns previewShowsWithoutDevShm)
set_tests_properties(preview_without_shm PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300
                     ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
koropotto_test(tst_PreviewKeys SOURCES preview/tst_PreviewKeys.cpp LIBS ${PREVIEW_LIBS})
koropotto_test(tst_EndToEnd SOURCES output/tst_EndToEnd.cpp LIBS ${PREVIEW_LIBS})
# The one test of the plugin as the program loads it: from the file beside
# the executable (and, in install_and_start, from the installed library folder).
koropotto_test(tst_PreviewLoading SOURCES output/tst_PreviewLoading.cpp LIBS ${UI_LIBS})
set_target_properties(tst_PreviewLoading PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/app)
add_dependencies(tst_PreviewLoading koropotto_preview_plugin)
# Where the plugin is looked for; this test is neither beside it nor linked with it.
koropotto_test(tst_PreviewLibrary SOURCES output/tst_PreviewLibrary.cpp LIBS ${UI_LIBS})
target_compile_definitions(tst_PreviewLibrary PRIVATE KOROPOTTO_MULTIARCH="${CMAKE_LIBRARY_ARCHITECTURE}")
# The plain text against the text the browser engine shows for the same markup.
koropotto_test(tst_MarkupInBrowser SOURCES rules/tst_MarkupInBrowser.cpp
               LIBS koropotto_rules koropotto_output Qt6::WebEngineWidgets)
koropotto_test(tst_EditorRules SOURCES rules/tst_EditorRules.cpp LIBS koropotto_rules)
koropotto_test(tst_SitePictureRules SOURCES rules/tst_SitePictureRules.cpp LIBS koropotto_rules)
koropotto_test(tst_ModalHelper SOURCES support/tst_ModalHelper.cpp LIBS Qt6::Widgets)
koropotto_test(tst_PreviewContent SOURCES preview/tst_PreviewContent.cpp LIBS ${PREVIEW_LIBS} Qt6::Network)
koropotto_test(tst_TopMost SOURCES platform/tst_TopMost.cpp LIBS ${UI_LIBS})
koropotto_test(tst_Fonts SOURCES platform/tst_Fonts.cpp LIBS ${UI_LIBS})
koropotto_test(tst_FieldFrames SOURCES platform/tst_FieldFrames.cpp LIBS koropotto_platform)
foreach(fonts ms-alias noto-only)
  add_test(NAME tst_Fonts_${fonts} COMMAND tst_Fonts)
  set_tests_properties(tst_Fonts_${fonts} PROPERTIES ENVIRONMENT
    "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;FONTCONFIG_FILE=${CMAKE_CURRENT_SOURCE_DIR}/fixtures/fonts/${fonts}.conf")
endforeach()
# Qt opens addresses through the desktop's services, which only a real
# display platform has.
koropotto_test(tst_TopMostWayland ON_WAYLAND SOURCES platform/tst_TopMostWayland.cpp LIBS ${UI_LIBS})
koropotto_test(tst_OpenUrl ON_X SOURCES platform/tst_OpenUrl.cpp LIBS ${UI_LIBS})
# The same in a build configured without xcb, which links nothing of libxcb.
if(NOT KOROPOTTO_SANITIZE)
  add_test(NAME tst_TopMostNoXcb
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/platform/build_without_xcb.sh
                   ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/without-xcb)
  set_tests_properties(tst_TopMostNoXcb PROPERTIES TIMEOUT 600 ENVIRONMENT "LC_ALL=C.UTF-8")
endif()

# Installs into a scratch folder and starts the installed program as an
# ordinary user (skipped when not root).
add_test(NAME install_and_start
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/install/install_and_start.sh ${CMAKE_BINARY_DIR}
                 $<TARGET_FILE:tst_PreviewLoading>)
set_tests_properties(install_and_start PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
# The program itself, for the answers to a wrong command line without a display.
target_compile_definitions(tst_DataFolder PRIVATE KOROPOTTO_PROGRAM="$<TARGET_FILE:koropotto>")
add_dependencies(tst_DataFolder koropotto)
