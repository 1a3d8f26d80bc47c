# Writes a C++ file that fails to compile where the byte offsets page.js
# names for a struct's fields (const kNAME = { field: offset, ... }) are not
# where the module keeps them. In: PAGE_SCRIPT, OUTPUT, STRUCTS (web::NAME).
file(READ ${PAGE_SCRIPT} script)
set(checks "#include <cstddef>\n\n#include \"web/driver/frame_pixels.h\"\n\n")
foreach(name ${STRUCTS})
  string(REGEX MATCH "const k${name} = {([^}]*)}" found "${script}")
  if(NOT found)
    message(FATAL_ERROR "${PAGE_SCRIPT} names no layout k${name}")
  endif()
  string(REGEX MATCHALL "[a-z_]+: [0-9]+" fields "${CMAKE_MATCH_1}")
  foreach(field ${fields})
    string(REGEX REPLACE ": .*" "" member "${field}")
    string(REGEX REPLACE ".*: " "" offset "${field}")
    string(APPEND checks "static_assert(offsetof(web::${name}, ${member}) == ${offset} && "
                         "sizeof(web::${name}::${member}) == 4,\n"
                         "              \"page.js: k${name}.${member}\");\n")
  endforeach()
endforeach()
file(WRITE ${OUTPUT}.new "${checks}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
