# Flags for the project's own targets. Third-party code never sees -Werror.
# -ffp-contract=off keeps every float operation a separately rounded single-precision step;
# fast-math is never used anywhere.
function(veskorun_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -ffp-contract=off -fno-fast-math)
endfunction()

# Every target, ours or not, keeps IEEE semantics.
add_compile_options(-ffp-contract=off)
