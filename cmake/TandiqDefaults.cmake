# Compiler settings shared by every target of ours.
function(tandiq_target_defaults target)
  # Sources compile in unity batches of four, each batch as one unit: they
  # share the heavy Qt, QCoro and project headers, which are then parsed once
  # a batch instead of once a file. Larger batches took over a minute to
  # compile on a loaded machine. Files of one target therefore must not repeat
  # a file-local name.
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 4)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 /WX)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # Inside a unity source GCC counts every file but the first as a
      # header and objects to anonymous-namespace types in their coroutine
      # frames, which are private to that one unit all the same.
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
    if(TANDIQ_SANITIZE)
      # The sanitizers' instrumentation makes GCC's flow analysis report
      # uninitialised reads that cannot happen (GCC documents the false
      # positives); the sanitizer build checks the real ones at run time.
      target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
    endif()
  endif()
endfunction()
