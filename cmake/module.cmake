# The device module: engine, items and methods as one static library (so the
# tests can reach inside), linked into the shared module with only the five
# exports visible.
file(GLOB DDMODULE_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/engine/*.cpp
  ${CMAKE_SOURCE_DIR}/items/*.cpp
  ${CMAKE_SOURCE_DIR}/items/data/*.cpp
  ${CMAKE_SOURCE_DIR}/methods/*.cpp
  ${CMAKE_SOURCE_DIR}/methods/bodies/*.cpp
  ${CMAKE_SOURCE_DIR}/module/*.cpp)
list(FILTER DDMODULE_SOURCES EXCLUDE REGEX ".*/module/exports\\.cpp$")
list(FILTER DDMODULE_SOURCES EXCLUDE REGEX ".*/module/platform_.*")

add_library(ddmodule_core STATIC ${DDMODULE_SOURCES})
target_include_directories(ddmodule_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(ddmodule_core PUBLIC TSRPBE15StdLibCOM)
set_target_properties(ddmodule_core PROPERTIES
  CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
# The operating system behind the module: its own path and the registry.
if(NOT WIN32)
  target_sources(ddmodule_core PRIVATE
    ${CMAKE_SOURCE_DIR}/module/platform_linux_module_path.cpp
    ${CMAKE_SOURCE_DIR}/module/platform_linux_registry.cpp)
  target_link_libraries(ddmodule_core PUBLIC ${CMAKE_DL_LIBS})
endif()

add_library(TSRHVPB152b0102M MODULE ${CMAKE_SOURCE_DIR}/module/exports.cpp)
target_link_libraries(TSRHVPB152b0102M PRIVATE ddmodule_core)
set_target_properties(TSRHVPB152b0102M PROPERTIES
  PREFIX "" CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
if(NOT WIN32)
  target_link_options(TSRHVPB152b0102M PRIVATE
    -Wl,--version-script=${CMAKE_SOURCE_DIR}/module/exports.map)
  # Under the fuzzer the sanitizer runtime lives in the executable that loads
  # the module.
  if(NOT DD_FUZZ)
    target_link_options(TSRHVPB152b0102M PRIVATE -Wl,--no-undefined)
  endif()
endif()
