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
