# cmake -DLIBRARY=lib.so -DEXPECTED="a;b;c" -P CheckExports.cmake: fails unless the dynamic symbols that
# the library defines (nm -D --defined-only) are exactly the expected names.
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL "[^ \n]+\n" names "${listing}")
list(TRANSFORM names STRIP)
list(SORT names)
list(SORT EXPECTED)
if(NOT names STREQUAL EXPECTED)
  message(FATAL_ERROR "${LIBRARY} exports\n  ${names}\ninstead of\n  ${EXPECTED}")
endif()
