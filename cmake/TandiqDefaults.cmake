# Compiler settings shared by every target of ours.
function(tandiq_target_defaults target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /WX)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    if(TANDIQ_SANITIZE)
      # The sanitizers' instrumentation makes GCC's flow analysis report
      # uninitialised reads that cannot happen (GCC documents the false
      # positives); the sanitizer build checks the real ones at run time.
      target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
  endif()
endfunction()

# Adds every child folder of the current source folder that has a
# CMakeLists.txt, in name order, so each area owns its own build file.
function(tandiq_add_child_directories)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
