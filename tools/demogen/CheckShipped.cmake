# Plays the demo into a scratch file (SCRATCH) and proves the shipped demo (SHIPPED) is the same file.
get_filename_component(folder ${SCRATCH} DIRECTORY)
file(REMOVE_RECURSE ${folder})
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${GENERATOR} ${SCRATCH} RESULT_VARIABLE played)
if(NOT played EQUAL 0)
  message(FATAL_ERROR "demogen could not play the demo")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH} ${SHIPPED} RESULT_VARIABLE compared)
if(NOT compared EQUAL 0)
  message(FATAL_ERROR "${SHIPPED} is not the demo the generator plays (${SCRATCH}); "
                      "cmake --build build --target demo writes it anew")
endif()
