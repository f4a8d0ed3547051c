# Text, pictures and the program's own images for the win32 layer. Included from CMakeLists.txt, it
# links FreeType, fontconfig, libpng, libjpeg and zlib and compiles every picture under res/ (BMP, ICO, CUR, PNG) into a
# table of named byte arrays. Run with -P (the build step below), it writes that table.

if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ByteArray.cmake)
  # Arguments: RES_DIR (the res/ folder), OUTPUT (the C++ file), TABLE_HEADER (its declarations).
  file(GLOB_RECURSE files RELATIVE ${RES_DIR} ${RES_DIR}/*.bmp ${RES_DIR}/*.ico ${RES_DIR}/*.cur
       ${RES_DIR}/*.png)
  list(SORT files)
  set(arrays "")
  set(rows "")
  set(seen "")
  set(index 0)
  foreach(file IN LISTS files)
    get_filename_component(name ${file} NAME_WE)
    get_filename_component(extension ${file} LAST_EXT)
    string(TOLOWER "${extension}" extension)
    if(extension STREQUAL ".bmp")
      set(kind Bitmap)
    elseif(extension STREQUAL ".png")
      set(kind Png)
    elseif(extension STREQUAL ".ico")
      set(kind Icon)
    else()
      set(kind Cursor)
    endif()
    if("${kind}:${name}" IN_LIST seen)
      message(FATAL_ERROR "res/${file}: a ${kind} resource named ${name} exists twice")
    endif()
    list(APPEND seen "${kind}:${name}")
    tarnwick_byte_array(${RES_DIR}/${file} res/${file} bytes)
    string(APPEND arrays "// res/${file}\nconst unsigned char kData${index}[] = {\n    ${bytes}};\n")
    string(APPEND rows "    {\"${name}\", ResourceKind::${kind}, kData${index}, sizeof(kData${index})},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  file(WRITE ${OUTPUT}.tmp
       "// Generated from res/ by platform/win32/resources.cmake; do not edit.\n"
       "#include \"${TABLE_HEADER}\"\n\n"
       "namespace platform::resources {\nnamespace {\n\n${arrays}\n}  // namespace\n\n"
       "const ResourceRecord kResourceTable[] = {\n${rows}    {nullptr, ResourceKind::Bitmap, nullptr, 0},\n};\n\n"
       "}  // namespace platform::resources\n")
  file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
  file(REMOVE ${OUTPUT}.tmp)
  return()
endif()

pkg_check_modules(TARNWICK_WIN32_MEDIA REQUIRED IMPORTED_TARGET freetype2 fontconfig libpng libjpeg zlib)
target_link_libraries(win32 PRIVATE PkgConfig::TARNWICK_WIN32_MEDIA)

set(TARNWICK_RES_DIR ${PROJECT_SOURCE_DIR}/res)
file(GLOB_RECURSE TARNWICK_RES_FILES CONFIGURE_DEPENDS
     ${TARNWICK_RES_DIR}/*.bmp ${TARNWICK_RES_DIR}/*.ico ${TARNWICK_RES_DIR}/*.cur
     ${TARNWICK_RES_DIR}/*.png)
set(TARNWICK_RES_OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/ResourceData.cpp)
add_custom_command(
  OUTPUT ${TARNWICK_RES_OUTPUT}
  COMMAND ${CMAKE_COMMAND} -DRES_DIR=${TARNWICK_RES_DIR} -DOUTPUT=${TARNWICK_RES_OUTPUT}
          -DTABLE_HEADER=${CMAKE_CURRENT_LIST_DIR}/src/resources/ResourceTable.h -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${TARNWICK_RES_FILES} ${CMAKE_CURRENT_LIST_FILE} ${PROJECT_SOURCE_DIR}/cmake/ByteArray.cmake
  COMMENT "Compiling res/ into the resource table"
  VERBATIM)
target_sources(win32 PRIVATE ${TARNWICK_RES_OUTPUT})
