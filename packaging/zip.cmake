# The Windows zip: raiz.exe, README and LEIAME, the manual pages as text in
# both languages and the licence, all with CR LF line ends, in one folder
# named after the zip.
set(texts README.md:README.txt LEIAME.md:LEIAME.txt LICENSE:LICENSE.txt raiz.1:raiz.txt
  raiz.pt_BR.1:raiz.pt_BR.txt)
set(outputs "")
foreach(pair ${texts})
  string(REPLACE ":" ";" pair ${pair})
  list(GET pair 0 in)
  list(GET pair 1 out)
  set(page OFF)
  if(in MATCHES "\\.1$")
    set(page ON)
  endif()
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${PROJECT_SOURCE_DIR}/${in} -DOUT=${out} -DPAGE=${page}
      -P ${CMAKE_CURRENT_SOURCE_DIR}/windows_text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/${in} ${CMAKE_CURRENT_SOURCE_DIR}/windows_text.cmake
    VERBATIM)
  list(APPEND outputs ${CMAKE_CURRENT_BINARY_DIR}/${out})
endforeach()
# Made only for the zip: a test build need not have man and col.
add_custom_target(raiz_windows_texts DEPENDS ${outputs})
install(TARGETS raiz RUNTIME DESTINATION .)
install(FILES ${outputs} DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME raiz-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
