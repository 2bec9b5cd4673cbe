# A text of the Windows zip, as it is but with CR LF line ends. Run with
#   cmake -DIN=<file> -DOUT=<file> -P windows_text.cmake
file(READ ${IN} text)
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${OUT} "${text}")
