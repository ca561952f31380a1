# cmake -DLIBRARY=lib.so -DEXPECTED="a;b;c" -P CheckExports.cmake: fails unless the dynamic symbols that
# the library defines (nm -D --defined-only) and others can bind are exactly the expected names. Symbols of
# local binding (lower-case types, except u for unique globals) bind to nothing outside; sanitizer builds
# leave a few in the dynamic symbol table (type information of the standard library's templates),
# optimised builds none.
execute_process(COMMAND nm -D --defined-only ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REGEX MATCHALL " [A-Zu] [^ \n]+\n" names "${listing}")
list(TRANSFORM names REPLACE "^ [A-Zu] " "")
list(TRANSFORM names STRIP)
list(SORT names)
list(SORT EXPECTED)
if(NOT names STREQUAL EXPECTED)
  message(FATAL_ERROR "${LIBRARY} exports\n  ${names}\ninstead of\n  ${EXPECTED}")
endif()
