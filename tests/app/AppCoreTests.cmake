# Tests of the preference store, the global state, the menu bar and start-up.
set(QX_APPCORE_TEST_INCLUDES ${PROJECT_SOURCE_DIR}/tests/platform)
qx_add_test(test_prefsstore SOURCES tst_prefsstore.cpp LIBS qx_appcore)
target_include_directories(test_prefsstore PRIVATE ${QX_APPCORE_TEST_INCLUDES})
qx_add_test(test_menubar SOURCES tst_menubar.cpp LIBS qx_appcore)
target_include_directories(test_menubar PRIVATE ${QX_APPCORE_TEST_INCLUDES})
qx_add_test(test_startup SOURCES tst_startup.cpp LIBS qx_app)
target_include_directories(test_startup PRIVATE ${QX_APPCORE_TEST_INCLUDES})
