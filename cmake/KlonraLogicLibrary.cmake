# klonra_logic_library(<target>): <target> is plain logic on the platform layer's interfaces
# and never includes Qt Widgets, so that its tests need no window library.
#
# A logic library links only Qt Core (through klonra_platform), so <QWidget> is not found;
# <QtWidgets/QWidget> still would be, through Qt's base include folder. Every Qt Widgets
# header includes <QtWidgets/qtwidgetsglobal.h>, and a stand-in of it that the library finds
# first stops the build with the library's name (the test core_NoQtWidgets proves that it
# does, for each logic library).
function(klonra_logic_library target)
  set(guard ${CMAKE_BINARY_DIR}/no-qt-widgets/${target})
  file(CONFIGURE OUTPUT ${guard}/QtWidgets/qtwidgetsglobal.h
    CONTENT "#error \"${target} must not include Qt Widgets\"\n")
  target_include_directories(${target} BEFORE PRIVATE ${guard})
  # Every guarded library is listed for the probe; a test program has the guard too, but
  # nothing links it.
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    set_property(GLOBAL APPEND PROPERTY KLONRA_LOGIC_LIBRARIES ${target})
  endif()
endfunction()
