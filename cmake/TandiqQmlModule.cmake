# tandiq_add_qml_library(<target> URI <uri> [SOURCES ...] [QML_FILES ...]
#                        [SINGLETONS qml-file...] [DEPENDENCIES uri...] [LIBS ...])
#
# One static library with its QML module, the shape of every feature's
# presentation and of the shared UI parts. Qt 6.4 has no default resource
# prefix and cannot load a module by name, so every module lives under the
# prefix /tandiq (an import path of the engine) and is built into
# <build>/qml/<uri as folders>. SINGLETONS names QML files of QML_FILES that
# are singletons. DEPENDENCIES names the modules its QML files import, for the
# tools only: every QML file imports what it uses itself, while a module
# import in the qmldir would make each import of the module load all of them
# at run time, needed or not. LIBS are linked publicly. The folder of the
# calling CMakeLists.txt is a private include folder (the generated
# registration includes the headers by base name).
function(tandiq_add_qml_library target)
  cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;SINGLETONS;DEPENDENCIES;LIBS" ${ARGN})
  if(NOT ARG_URI)
    message(FATAL_ERROR "tandiq_add_qml_library(${target}): URI is required")
  endif()
  qt_add_library(${target} STATIC)
  if(ARG_SINGLETONS)
    set_source_files_properties(${ARG_SINGLETONS} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
  endif()
  # A QML file kept in a layer folder (presentation/X.qml) is still the
  # module's type X at the module's root.
  foreach(qml_file IN LISTS ARG_QML_FILES)
    get_filename_component(qml_name ${qml_file} NAME)
    if(NOT qml_name STREQUAL qml_file)
      set_source_files_properties(${qml_file} PROPERTIES QT_RESOURCE_ALIAS ${qml_name})
    endif()
  endforeach()
  set(module_arguments)
  foreach(keyword IN ITEMS SOURCES QML_FILES DEPENDENCIES)
    if(ARG_${keyword})
      list(APPEND module_arguments ${keyword} ${ARG_${keyword}})
    endif()
  endforeach()
  string(REPLACE "." "/" module_folder ${ARG_URI})
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /tandiq
    OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/qml/${module_folder}
    ${module_arguments})
  tandiq_target_defaults(${target})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_LIBS})
endfunction()
