# What both Windows cross builds share; the including toolchain file sets
# CMAKE_SYSTEM_PROCESSOR and DD_MINGW_TRIPLE first.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${DD_MINGW_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${DD_MINGW_TRIPLE}-g++)
set(CMAKE_RC_COMPILER ${DD_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${DD_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The runtime is linked in, so module, object library and host need nothing
# beyond the system DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
