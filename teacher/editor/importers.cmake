# The readers behind making a whole lesson at once (a list of words, a folder of pictures and
# sounds, a vocabulary file) and their preview model: no widgets, no sound libraries, so the fuzz
# build (tests/fuzz) takes the same library the editor does.
add_library(teacher_import STATIC
  ${CMAKE_CURRENT_LIST_DIR}/taskdraft.h ${CMAKE_CURRENT_LIST_DIR}/taskdraft.cpp
  ${CMAKE_CURRENT_LIST_DIR}/wordlist.h ${CMAKE_CURRENT_LIST_DIR}/wordlist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/folderlesson.h ${CMAKE_CURRENT_LIST_DIR}/folderlesson.cpp
  ${CMAKE_CURRENT_LIST_DIR}/kvtml.h ${CMAKE_CURRENT_LIST_DIR}/kvtml.cpp
  ${CMAKE_CURRENT_LIST_DIR}/draftmodel.h ${CMAKE_CURRENT_LIST_DIR}/draftmodel.cpp
)
target_link_libraries(teacher_import PUBLIC lessonbase Qt6::Gui)
velgo_precompiled(teacher_import velgo_qt_gui)
