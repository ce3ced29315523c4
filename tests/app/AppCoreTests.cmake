# Tests of the preference store, the global state, the menu bar and start-up.
qx_add_test(test_prefsstore SOURCES tst_prefsstore.cpp LIBS qx_appcore)
qx_add_test(test_menubar SOURCES tst_menubar.cpp LIBS qx_appcore)
qx_add_test(test_startup SOURCES tst_startup.cpp LIBS qx_app)
qx_add_test(test_globals SOURCES tst_globals.cpp LIBS qx_appcore)
qx_add_test(test_subsystems SOURCES tst_subsystems.cpp LIBS qx_app)
qx_add_test(test_prefsfilesafety SOURCES tst_prefsfilesafety.cpp LIBS qx_appcore)
qx_add_test(test_windowplaces SOURCES tst_windowplaces.cpp LIBS qx_app)
