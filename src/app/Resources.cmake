# Pictures, cursors, the sound and the file type; the About window.

# The resource items: every window that draws a picture or sets a cursor links this.
add_library(qx_resources STATIC Resources.cpp Resources.h)
target_include_directories(qx_resources PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qx_resources PUBLIC qx_platform Qt6::Gui)

# The files made by tools/resgen, copied beside the program at configure time
# (the station list has its own copy step).
set(QX_RESOURCE_FILES
  moon_64.png Quillmarsh.PICT WorldMap.pict BrighterBigWorld.jpg RadioSky.PICT Sun.PICT
  p6000.PICT p6001.PICT p6002.PICT p6003.PICT p6004.PICT p6005.PICT p6006.PICT p6007.PICT
  home.pict dx.pict
  newmoon.pict waxingcrescent.pict firstquarter.pict waxinggibbous.pict
  fullmoon.pict waninggibbous.pict lastquarter.pict waningcrescent.pict
  HomeUp OpenDone cursor168.png cursor169.png cursor170.png cursor171.png)
foreach(resource IN LISTS QX_RESOURCE_FILES)
  configure_file(${PROJECT_SOURCE_DIR}/resources/${resource}
                 ${CMAKE_BINARY_DIR}/bin/resources/${resource} COPYONLY)
endforeach()

# The About window.
add_library(qx_about STATIC AboutWindow.cpp AboutWindow.h)
target_include_directories(qx_about PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(qx_about PUBLIC qx_resources qx_platform qx_version Qt6::Widgets)

# The application's menu commands show the About window and the page setup.
target_link_libraries(qx_app PUBLIC qx_about Qt6::PrintSupport)

# The generator of resources/, built only for the test that runs it.
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/resgen ${CMAKE_BINARY_DIR}/tools/resgen EXCLUDE_FROM_ALL)
