# Tests of the menu bar and start-up.
qx_add_test(test_menubar SOURCES tst_menubar.cpp LIBS qx_app)
qx_add_test(test_startup SOURCES tst_startup.cpp LIBS qx_app)
