# Fails when the program FILE loads a media library (the codec engine, the decoding sessions, the
# colour converter, FFmpeg's or GStreamer's libraries) as it starts, by ldd: it loads them at their
# first use, so that its window shows before they are read.
execute_process(COMMAND ldd ${FILE} OUTPUT_VARIABLE loads RESULT_VARIABLE failed ERROR_VARIABLE why)
if(failed)
  message(FATAL_ERROR "ldd ${FILE} failed: ${why}")
endif()
string(REGEX MATCHALL "[^\n]*(libBrisklet|libBrantlowe|libPallidor|libav[a-z]*\\.so|libsw[a-z]*\\.so|libgst)[^\n]*"
       found "${loads}")
if(found)
  message(FATAL_ERROR "${FILE} loads at start:\n${found}")
endif()
message(STATUS "${FILE}: no media library at start")
