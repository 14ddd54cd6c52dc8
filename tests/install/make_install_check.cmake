# Test fixture: installs the build into a scratch prefix (WHAT=tree) or makes
# the Debian package in a scratch folder (WHAT=package), afresh each time.
#   cmake -DBUILD=<build dir> -DOUT=<scratch dir> -DWHAT=tree|package -P make_install_check.cmake
file(REMOVE_RECURSE ${OUT})
if(WHAT STREQUAL "tree")
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${OUT}
                  OUTPUT_QUIET RESULT_VARIABLE status)
elseif(WHAT STREQUAL "package")
  execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB -B ${OUT} --config ${BUILD}/CPackConfig.cmake
                  OUTPUT_QUIET RESULT_VARIABLE status)
else()
  message(FATAL_ERROR "WHAT must be tree or package")
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "making the ${WHAT} failed: ${status}")
endif()
