# Tracking output (the two local sockets and AZEL.DAT) and the update checker.

# The update feed reader: standard library only.
add_library(qx_updatefeed STATIC UpdateFeed.cpp UpdateFeed.h)
target_include_directories(qx_updatefeed PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})

# The socket endpoint, the tracking line and its channels.
add_library(qx_tracking STATIC
  MyIPCSocket.cpp MyIPCSocket.h
  TrackingOutput.cpp TrackingOutput.h)
target_include_directories(qx_tracking PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qx_tracking PUBLIC Qt6::Core Qt6::Network qx_platform)

# The update window's HTTP client.
add_library(qx_updateclient STATIC UpdateHttpClient.cpp UpdateHttpClient.h)
target_include_directories(qx_updateclient PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qx_updateclient PUBLIC Qt6::Core Qt6::Network PRIVATE qx_updatefeed)

# The tracking output wired to GlobalsModule and the start-up hook.
target_sources(qx_appcore PRIVATE TrackingHooks.cpp TrackingHooks.h)
target_link_libraries(qx_appcore PUBLIC qx_tracking)

# The "Update" window and its hook for start-up and the Help menu.
add_library(qx_update STATIC UpdateWindow.cpp UpdateWindow.h UpdateHooks.cpp UpdateHooks.h)
target_include_directories(qx_update PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qx_update
  PUBLIC qx_appcore qx_platform qx_updateclient Qt6::Widgets
  PRIVATE qx_updatefeed qx_version)
target_link_libraries(qx_app PUBLIC qx_update)
