# A file's bytes as the body of a C++ array initialiser, for the build steps that compile files
# into the program (res/ pictures, the built-in skins). An empty file stops the build: an empty
# array would not compile, and the file is surely damaged.
function(tarnwick_byte_array path label out)
  file(READ ${path} hex HEX)
  string(LENGTH "${hex}" length)
  if(length EQUAL 0)
    message(FATAL_ERROR "${label} is empty")
  endif()
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "((0x..,){24})" "\\1\n    " bytes "${bytes}")
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()
