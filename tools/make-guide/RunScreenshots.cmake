# Runs the screenshots tool for the guide. Its status 1 says a window shows a
# text that is not translated: the Screenshots test fails for that, the
# pictures are still made and the build goes on.
set(ENV{QT_QPA_PLATFORM} offscreen)
file(REMOVE_RECURSE ${OUT})
# RUNNER, when given, runs the tool of a cross-build (Wine).
execute_process(COMMAND ${RUNNER} ${TOOL} ${OUT} RESULT_VARIABLE status ERROR_VARIABLE errors)
if(status EQUAL 1)
    message(WARNING "screenshots: ${errors}")
elseif(NOT status EQUAL 0)
    message(FATAL_ERROR "screenshots ended with ${status}: ${errors}")
endif()
file(TOUCH ${OUT}/stamp)
