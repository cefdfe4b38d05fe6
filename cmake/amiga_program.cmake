# trivelo_add_amiga_program(PROGRAM SYSTEM SOURCES...): a MorphOS or AmigaOS 4 program built on this
# host against the stand-in of its system. Its shell, main() included (renamed amiga_main), is the
# library trivelo_<system>_shell: the program is made of it and started by the stand-in's host main,
# which runs amiga_main() under the test harness, and tests link it to run the whole program inside
# their own process.
function(trivelo_add_amiga_program program system)
  set(shell trivelo_${system}_shell)
  add_library(${shell} OBJECT ${ARGN})
  target_compile_definitions(${shell} PRIVATE main=amiga_main)
  target_include_directories(${shell} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${shell} PUBLIC trivelo_core_${system} amiga_standin
                        PRIVATE amiga_standin_${system}_sdk trivelo_warnings)

  add_executable(${program} $<TARGET_OBJECTS:${shell}>)
  target_link_libraries(${program} PRIVATE ${shell} amiga_standin_main)
endfunction()
