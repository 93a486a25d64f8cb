# The Windows build: the object library as TSRPBE15StdLibCOM.dll, the module
# as TSRHVPB152b0102M.dll with its five undecorated exports and its
# resources, ddhost.exe, and the test host that runs under Wine.

# The object library keeps its plain name on Windows.
set_target_properties(TSRPBE15StdLibCOM PROPERTIES PREFIX "" IMPORT_PREFIX "")

# The operating system behind the module: its own path and the registry.
target_sources(ddmodule_core PRIVATE
  ${CMAKE_SOURCE_DIR}/module/platform_win32_module_path.cpp
  ${CMAKE_SOURCE_DIR}/module/platform_win32_registry.cpp)

# Exactly the names of the .def file are exported. On 32-bit Windows the two
# registration entries are __stdcall and carry an "@0" suffix in the object
# files; the linker maps the .def's plain names onto them.
target_sources(TSRHVPB152b0102M PRIVATE
  ${CMAKE_SOURCE_DIR}/module/TSRHVPB152b0102M.def
  ${CMAKE_BINARY_DIR}/TSRHVPB152b0102M.rc)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_link_options(TSRHVPB152b0102M PRIVATE -Wl,--enable-stdcall-fixup)
endif()
target_link_options(TSRHVPB152b0102M PRIVATE -Wl,--no-undefined)

# The Linux build draws the module's pictures and writes its help page beside
# its module; the resources carry the same pictures.
set(DD_MODULE_FILES_DIR "${CMAKE_SOURCE_DIR}/build" CACHE PATH
  "Where the Linux build put the files beside its module (<module>.102.ico, .103.bmp, .104.bmp, .html)")
set(DD_PICTURE_ICON "${DD_MODULE_FILES_DIR}/TSRHVPB152b0102M.102.ico")
set(DD_PICTURE_LOGO "${DD_MODULE_FILES_DIR}/TSRHVPB152b0102M.103.bmp")
set(DD_PICTURE_DEVICE "${DD_MODULE_FILES_DIR}/TSRHVPB152b0102M.104.bmp")
foreach(picture IN ITEMS ${DD_PICTURE_ICON} ${DD_PICTURE_LOGO} ${DD_PICTURE_DEVICE})
  if(NOT EXISTS ${picture})
    message(FATAL_ERROR "${picture} is missing: build the Linux module first (make build)")
  endif()
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/module/TSRHVPB152b0102M.rc.in
  ${CMAKE_BINARY_DIR}/TSRHVPB152b0102M.rc @ONLY)
set_property(SOURCE ${CMAKE_BINARY_DIR}/TSRHVPB152b0102M.rc APPEND PROPERTY OBJECT_DEPENDS
  ${DD_PICTURE_ICON} ${DD_PICTURE_LOGO} ${DD_PICTURE_DEVICE})

# ddhost.exe, from the same sources as on Linux.
set(DD_HOST_ON_TARGET ON)
include(${CMAKE_SOURCE_DIR}/cmake/windows_host_deps.cmake)

# The same files also lie beside the Windows module, where ddhost looks for
# them as it does on Linux.
foreach(file IN ITEMS ${DD_PICTURE_ICON} ${DD_PICTURE_LOGO} ${DD_PICTURE_DEVICE}
                      ${DD_MODULE_FILES_DIR}/TSRHVPB152b0102M.html)
  if(EXISTS ${file})
    configure_file(${file} ${CMAKE_BINARY_DIR} COPYONLY)
  endif()
endforeach()

set(DD_LINUX_DDHOST "" CACHE FILEPATH "The Linux ddhost whose dump the Windows ddhost must match")
if(DD_TESTS)
  enable_testing()
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/windows ${CMAKE_BINARY_DIR}/tests/windows)
endif()
