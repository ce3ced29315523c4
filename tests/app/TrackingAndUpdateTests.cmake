# Tests of the tracking output and the update checker.
qx_add_test(test_updatefeed SOURCES tst_updatefeed.cpp LIBS qx_updatefeed)
