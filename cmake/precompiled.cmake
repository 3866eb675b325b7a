# Qt's headers are most of what a file here costs to compile. The ones most files include are
# compiled once per build tree, in two sets, and each library and program starts from one:
# velgo_qt_gui for code on QtCore and QtGui, velgo_qt_widgets for windows (the test programs have
# a set of their own, made with test_support). The compiler loads a whole set for every file it
# compiles, so a set holds only what many files include. A set is compiled with the same options
# and Qt modules as the code that uses it, else the compiler would refuse it; -Winvalid-pch says
# so in the build log should it ever do.

# clang writes the time into a set it makes, so no two sets are alike and ccache could keep
# nothing compiled from one; it is told not to.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

set(velgo_qt_gui_headers
  <QString> <QStringList> <QByteArray> <QList> <QHash> <QObject> <QTimer> <QDateTime>
  <QDir> <QFile> <QFileInfo> <QImage>)

# A set is made by a target of its own, which needs a file to compile: an empty one.
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/precompiled/empty.cpp CONTENT "")
add_library(velgo_qt_gui OBJECT EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/precompiled/empty.cpp)
target_link_libraries(velgo_qt_gui PRIVATE Qt6::Core Qt6::Gui)
target_precompile_headers(velgo_qt_gui PRIVATE ${velgo_qt_gui_headers})

add_library(velgo_qt_widgets OBJECT EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/precompiled/empty.cpp)
target_link_libraries(velgo_qt_widgets PRIVATE Qt6::Widgets)
target_precompile_headers(velgo_qt_widgets PRIVATE ${velgo_qt_gui_headers}
  <QApplication> <QWidget> <QLabel> <QPushButton> <QLineEdit> <QVBoxLayout> <QHBoxLayout> <QPainter>)
set_target_properties(velgo_qt_gui velgo_qt_widgets PROPERTIES AUTOMOC OFF)

# velgo_precompiled(TARGET SET): the files of TARGET start from the headers SET precompiled
# (velgo_qt_gui, velgo_qt_widgets, or TARGET itself when it makes the set).
function(velgo_precompiled target set)
  if(NOT target STREQUAL set)
    target_precompile_headers(${target} REUSE_FROM ${set})
  endif()
  target_compile_options(${target} PRIVATE -Winvalid-pch)
  # moc's list of a target's files includes nothing of Qt's: loading a set for it would only cost.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
