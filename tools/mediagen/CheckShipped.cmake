# Draws pictures into a scratch folder (WRITE: --out for the catalogue, --icons for the desktop
# icon) and proves the shipped folder holds the same pixels (COMPARE: the matching comparison).
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${GENERATOR} ${WRITE} ${SCRATCH} RESULT_VARIABLE drawn)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "mediagen could not draw the pictures")
endif()
execute_process(COMMAND ${GENERATOR} ${COMPARE} ${SCRATCH} ${SHIPPED} RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "${SHIPPED} does not match the generator")
endif()
