# The Windows zip: raiz.exe, its own manual for Windows in English and
# Portuguese (packaging/windows/) and the licence, the texts with CR LF line
# ends, in one folder named after the zip.
set(texts packaging/windows/README.txt:README.txt packaging/windows/LEIAME.txt:LEIAME.txt
  LICENSE:LICENSE.txt)
set(outputs "")
foreach(pair ${texts})
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 in)
  list(GET pair 1 out)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${in} -DOUT=${out}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/windows_text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/${in} ${CMAKE_CURRENT_SOURCE_DIR}/windows_text.cmake
    VERBATIM)
  list(APPEND outputs ${CMAKE_CURRENT_BINARY_DIR}/${out})
endforeach()
# Made only for the zip.
add_custom_target(raiz_windows_texts DEPENDS ${outputs})
install(TARGETS raiz RUNTIME DESTINATION .)
install(FILES ${outputs} DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME raiz-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
