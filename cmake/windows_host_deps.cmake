# ddhost's two header-only libraries for the cross build: Debian's
# nlohmann-json and CLI11 headers serve every target, but /usr/include as a
# whole must not reach the cross compiler. Their headers are linked into the
# build tree and found there through small package configs of our own.
set(DD_HOST_DEPS_DIR ${CMAKE_BINARY_DIR}/host-deps)
file(MAKE_DIRECTORY ${DD_HOST_DEPS_DIR}/include)

function(dd_stage_header_package package header_dir)
  set(config_dir ${DD_HOST_DEPS_DIR}/cmake/${package})
  file(MAKE_DIRECTORY ${config_dir})
  file(CREATE_LINK /usr/include/${header_dir} ${DD_HOST_DEPS_DIR}/include/${header_dir} SYMBOLIC)
  file(WRITE ${config_dir}/${package}Config.cmake
    "if(NOT TARGET ${package}::${package})\n"
    "  add_library(${package}::${package} INTERFACE IMPORTED)\n"
    "  set_target_properties(${package}::${package} PROPERTIES\n"
    "    INTERFACE_INCLUDE_DIRECTORIES ${DD_HOST_DEPS_DIR}/include)\n"
    "endif()\n")
  # The version is Debian's own.
  file(WRITE ${config_dir}/${package}ConfigVersion.cmake
    "include(/usr/share/cmake/${package}/${package}ConfigVersion.cmake)\n")
  set(${package}_DIR ${config_dir} CACHE PATH "" FORCE)
endfunction()

dd_stage_header_package(nlohmann_json nlohmann)
dd_stage_header_package(CLI11 CLI)
