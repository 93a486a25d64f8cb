# The files a host finds beside the module: its pictures at the module's base
# path ("<base>.102.ico", "<base>.103.bmp", "<base>.104.bmp") and its help
# page under the help file name the module gives, made from the freshly built
# module by ddhost.
include(GNUInstallDirs)
set(DDMODULE_BASE ${CMAKE_BINARY_DIR}/TSRHVPB152b0102M)
set(DDMODULE_FILES)

if(NOT CMAKE_CROSSCOMPILING)
  add_executable(make_module_pictures ${CMAKE_SOURCE_DIR}/tools/make_module_pictures.cpp)
  set(DDMODULE_PICTURES ${DDMODULE_BASE}.102.ico ${DDMODULE_BASE}.103.bmp ${DDMODULE_BASE}.104.bmp)
  add_custom_command(OUTPUT ${DDMODULE_PICTURES}
    COMMAND make_module_pictures ${DDMODULE_BASE}
    DEPENDS make_module_pictures
    COMMENT "Drawing the module's pictures" VERBATIM)
  list(APPEND DDMODULE_FILES ${DDMODULE_PICTURES})
endif()

if(TARGET ddhost AND NOT CMAKE_CROSSCOMPILING)
  set(DDMODULE_HELP ${CMAKE_BINARY_DIR}/TSRHVPB152b0102M.html)
  add_custom_command(OUTPUT ${DDMODULE_HELP}
    COMMAND ddhost --module $<TARGET_FILE:TSRHVPB152b0102M> help-page --output ${DDMODULE_HELP}
    DEPENDS ddhost TSRHVPB152b0102M
    COMMENT "Writing the device's help page" VERBATIM)
  list(APPEND DDMODULE_FILES ${DDMODULE_HELP})
endif()

add_custom_target(module_files ALL DEPENDS ${DDMODULE_FILES})

install(TARGETS TSRHVPB152b0102M LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${DDMODULE_FILES} DESTINATION ${CMAKE_INSTALL_LIBDIR})
