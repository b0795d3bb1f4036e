# Packs the program folder DIST_DIR into the zip ZIP, the folder's files at
# the top of the archive, and says where the zip is.
file(GLOB entries RELATIVE "${DIST_DIR}" "${DIST_DIR}/*")
list(SORT entries)
file(REMOVE "${ZIP}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E tar cf "${ZIP}" --format=zip -- ${entries}
  WORKING_DIRECTORY "${DIST_DIR}"
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The release zip ${ZIP} could not be made")
endif()
message("release: ${ZIP}")
