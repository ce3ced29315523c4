# Pictures, cursors, the sound and the file type beside the program; the
# resource items that read them (Resources.cpp) are in qx_app.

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

# The generator of resources/, built only for the test that runs it.
add_subdirectory(${PROJECT_SOURCE_DIR}/tools/resgen ${CMAKE_BINARY_DIR}/tools/resgen EXCLUDE_FROM_ALL)
