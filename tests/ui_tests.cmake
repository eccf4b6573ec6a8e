set(UI_LIBS koropotto_fake)
koropotto_test(tst_frmMainShell SOURCES editor/tst_frmMainShell.cpp LIBS ${UI_LIBS})
koropotto_test(tst_FileLists SOURCES editor/tst_FileLists.cpp LIBS ${UI_LIBS})
koropotto_test(tst_frmMst SOURCES master/tst_frmMst.cpp LIBS ${UI_LIBS})
