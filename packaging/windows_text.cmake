# A text of the Windows zip: a Markdown or plain file as it is, or a manual
# page formatted as text, with CR LF line ends. Run with
#   cmake -DIN=<file> -DOUT=<file> [-DPAGE=ON] -P windows_text.cmake
# The manual pages are formatted as UTF-8 whatever the caller's locale, and
# a formatting that fails leaves no text behind.
if(PAGE)
  set(ENV{LC_ALL} C.UTF-8)
  set(ENV{MANWIDTH} 78)
  execute_process(COMMAND man -E utf8 -l ${IN} COMMAND col -bx
    OUTPUT_VARIABLE text ERROR_VARIABLE errors RESULTS_VARIABLE results)
  foreach(result ${results})
    if(NOT result EQUAL 0)
      file(REMOVE ${OUT})
      message(FATAL_ERROR "formatting ${IN} failed: ${errors}")
    endif()
  endforeach()
else()
  file(READ ${IN} text)
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
