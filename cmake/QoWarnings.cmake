# Warnings for our own targets: call qo_target_warnings(<target>).
function(qo_target_warnings target)
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wnull-dereference -Wformat=2>
    $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
endfunction()
