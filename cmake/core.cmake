# The toolkit and installer core, built once per platform variant as trivelo_core_<platform>.
# Pure code (toolkit/, installer/) is shared and reaches the system only through the headers in
# system/ (system_files.h, system_game.h, system_environment.h, system_lock.h and, for the Amiga
# family, system_amiga_workspace.h), whose tables say which file implements each call. Per family:
#   Win32 (the Windows build on Windows)     system/win32.cpp + system/stdio_files.cpp
#   POSIX host (the Windows rules on Linux)  system/posix.cpp + system/stdio_files.cpp; every file
#                                            call there turns "\" into "/" itself
#   Amiga family (MorphOS and AmigaOS 4;     system/amiga_files.cpp + system/amiga.cpp
#   the stand-in on a host)                  (dos/exec/locale/asl/application)

set(TRIVELO_CORE_COMMON
  toolkit/byte_strings.cpp
  toolkit/line_list.cpp
  toolkit/messages.cpp
  toolkit/files.cpp
  toolkit/platform.cpp
  installer/scrambler.cpp
  installer/foldercheck.cpp
  installer/install_plan.cpp
  installer/journal.cpp
  installer/staging.cpp
  installer/commit.cpp
  installer/rollback.cpp
  installer/recovery.cpp
  installer/installation_lock.cpp
  installer/notices.cpp
  installer/installation.cpp
  installer/flow.cpp
  installer/character_sets.cpp
)

function(trivelo_add_core platform)
  set(target trivelo_core_${platform})
  set(sources ${TRIVELO_CORE_COMMON})
  if(platform STREQUAL "windows")
    list(APPEND sources system/stdio_files.cpp)
    if(WIN32)
      list(APPEND sources system/win32.cpp)
    else()
      list(APPEND sources system/posix.cpp)
    endif()
  else()
    list(APPEND sources system/amiga_files.cpp system/amiga.cpp)
  endif()
  list(TRANSFORM sources PREPEND ${PROJECT_SOURCE_DIR}/)
  add_library(${target} STATIC ${sources})
  string(TOUPPER ${platform} upper)
  target_compile_definitions(${target} PUBLIC TRIVELO_PLATFORM_${upper})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/toolkit ${PROJECT_SOURCE_DIR}/installer
                                                   ${PROJECT_SOURCE_DIR}/system)
  target_link_libraries(${target} PRIVATE trivelo_warnings)
  if(platform STREQUAL "windows")
    if(WIN32)
      target_link_libraries(${target} PUBLIC ole32 shell32 comctl32 user32 gdi32)
    endif()
  else()
    # Compiled against its own system's header tree only; its users bring their own.
    target_link_libraries(${target} PRIVATE amiga_standin_${platform}_sdk PUBLIC amiga_standin)
  endif()
endfunction()
