# Tests of the tracking output and the update checker.
qx_add_test(test_updatefeed SOURCES tst_updatefeed.cpp LIBS qx_updatefeed)
qx_add_test(test_trackingsocket SOURCES tst_trackingsocket.cpp SocketTestSupport.h LIBS qx_tracking Qt6::Network)
qx_add_test(test_trackingoutput SOURCES tst_trackingoutput.cpp SocketTestSupport.h
            LIBS qx_appcore qx_tracking Qt6::Network)
qx_add_test(test_updatewindow SOURCES tst_updatewindow.cpp LocalHttpServer.h
            LIBS qx_update qx_updateclient Qt6::Network Qt6::Widgets)
qx_add_test(test_trackingwiring SOURCES tst_trackingwiring.cpp SocketTestSupport.h LIBS qx_app Qt6::Network)
qx_add_test(test_updatelimits SOURCES tst_updatelimits.cpp LocalHttpServer.h
            LIBS qx_update qx_updateclient Qt6::Network Qt6::Widgets)
