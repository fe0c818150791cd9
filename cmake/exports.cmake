# One export list (src/exports/export_list.txt: a routine's name and the byte count of its
# arguments per line) feeds the Windows module definition, the import-library definition and
# the Linux version script.
set(ZORADID_EXPORT_LIST ${PROJECT_SOURCE_DIR}/src/exports/export_list.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ZORADID_EXPORT_LIST})

function(zoradid_read_exports out_names out_bytes)
  file(STRINGS ${ZORADID_EXPORT_LIST} lines REGEX "^[A-Z]")
  set(names "")
  set(bytes "")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([A-Z0-9_]+)[ \t]+([0-9]+)" matched "${line}")
    if(NOT matched)
      message(FATAL_ERROR "bad export line: ${line}")
    endif()
    list(APPEND names ${CMAKE_MATCH_1})
    list(APPEND bytes ${CMAKE_MATCH_2})
  endforeach()
  set(${out_names} ${names} PARENT_SCOPE)
  set(${out_bytes} ${bytes} PARENT_SCOPE)
endfunction()

function(zoradid_export_symbols target)
  zoradid_read_exports(names bytes)
  list(LENGTH names count)
  math(EXPR last "${count} - 1")
  if(WIN32)
    set(module_def "LIBRARY Zoradid32.dll\nEXPORTS\n")
    set(import_def "LIBRARY Zoradid32.dll\nEXPORTS\n")
    foreach(i RANGE ${last})
      list(GET names ${i} name)
      list(GET bytes ${i} size)
      string(APPEND module_def "  ${name} = ${name}@${size}\n  _${name}@${size} = ${name}@${size}\n")
      string(APPEND import_def "  ${name}@${size}\n")
    endforeach()
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/Zoradid32.def "${module_def}")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/Zoradid32_import.def "${import_def}")
    # The linker's own import library does not resolve the decorated names; dlltool's does,
    # so the linker's is put aside.
    set_target_properties(${target} PROPERTIES PREFIX "" OUTPUT_NAME Zoradid32
                          ARCHIVE_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/linker-import)
    target_link_options(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/Zoradid32.def
                        -static -static-libgcc -static-libstdc++ -Wl,--no-insert-timestamp)
    find_program(ZORADID_DLLTOOL NAMES i686-w64-mingw32-dlltool dlltool REQUIRED)
    set(import_lib ${CMAKE_CURRENT_BINARY_DIR}/libZoradid32.dll.a)
    add_custom_command(TARGET ${target} POST_BUILD
      COMMAND ${ZORADID_DLLTOOL} -k -d ${CMAKE_CURRENT_BINARY_DIR}/Zoradid32_import.def -l ${import_lib}
      BYPRODUCTS ${import_lib}
      COMMENT "Import library for Zoradid32.dll")
    add_library(Zoradid32_import INTERFACE)
    target_link_libraries(Zoradid32_import INTERFACE ${import_lib})
    add_dependencies(Zoradid32_import ${target})
    install(FILES ${import_lib} DESTINATION lib)
  else()
    set(script "{\n  global:\n")
    foreach(name IN LISTS names)
      string(APPEND script "    ${name};\n")
    endforeach()
    string(APPEND script "  local: *;\n};\n")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/Zoradid32.map "${script}")
    target_link_options(${target} PRIVATE -Wl,--version-script=${CMAKE_CURRENT_BINARY_DIR}/Zoradid32.map
                        -Wl,--no-undefined)
    set_target_properties(${target} PROPERTIES LINK_DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/Zoradid32.map
                          VERSION ${PROJECT_VERSION} SOVERSION ${PROJECT_VERSION_MAJOR})
  endif()
endfunction()
