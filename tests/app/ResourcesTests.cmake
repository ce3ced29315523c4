# Tests of the resource items and the About window.
qx_add_test(test_resources SOURCES tst_resources.cpp LIBS qx_app Qt6::Widgets)
target_compile_definitions(test_resources PRIVATE QX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
qx_add_test(test_resources_noapp SOURCES tst_resources_noapp.cpp LIBS qx_app)
target_compile_definitions(test_resources_noapp PRIVATE QX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
qx_add_test(test_about SOURCES tst_about.cpp LIBS qx_app Qt6::Widgets)
target_compile_definitions(test_about PRIVATE QX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
qx_add_test(test_commands SOURCES tst_commands.cpp LIBS qx_app Qt6::PrintSupport)
# The generator still draws exactly the committed resources/.
qx_add_test(test_resgen SOURCES tst_resgen.cpp LIBS Qt6::Widgets)
target_compile_definitions(test_resgen PRIVATE QX_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QX_RESGEN="$<TARGET_FILE:resgen>")
add_dependencies(test_resgen resgen)
