# The program folder copy keeps what a user changed in bin/ and still brings every other
# shipped file up to date.
#   cmake -DCOPY_SCRIPT=cmake/DistCopy.cmake -DWORK=scratch-folder -P dist_copy_test.cmake
file(REMOVE_RECURSE "${WORK}")
set(dist "${WORK}/dist")
set(bin "${WORK}/bin")

function(put path text)
  file(WRITE "${path}" "${text}")
endfunction()
function(copy_dist)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSRC=${dist} -DDST=${bin} -DSHIPPED=${WORK}/shipped
                          -P "${COPY_SCRIPT}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the copy failed: ${rc}")
  endif()
endfunction()
function(expect path text)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path} is missing; expected \"${text}\"")
  endif()
  file(READ "${path}" have)
  if(NOT have STREQUAL text)
    message(FATAL_ERROR "${path} holds \"${have}\"; expected \"${text}\"")
  endif()
endfunction()

put("${dist}/hearkey.Ini" "701,x=0")
put("${dist}/Data/T001.txt" "one")
copy_dist()
expect("${bin}/hearkey.Ini" "701,x=0")
expect("${bin}/Data/T001.txt" "one")

# The README's listening-test step: a station's own setting, then the next build.
put("${bin}/hearkey.Ini" "701,x=1")
copy_dist()
expect("${bin}/hearkey.Ini" "701,x=1")

# A new shipped version: the untouched file follows it, the changed one stays.
put("${dist}/hearkey.Ini" "701,x=0 702,y=2")
put("${dist}/Data/T001.txt" "two")
copy_dist()
expect("${bin}/hearkey.Ini" "701,x=1")
expect("${bin}/Data/T001.txt" "two")

# Deleting the changed copy brings back the shipped one, which then follows dist again.
file(REMOVE "${bin}/hearkey.Ini")
copy_dist()
expect("${bin}/hearkey.Ini" "701,x=0 702,y=2")
put("${dist}/hearkey.Ini" "703,z=3")
copy_dist()
expect("${bin}/hearkey.Ini" "703,z=3")

# A program folder from before the copy kept track: a file that differs from dist is kept.
file(REMOVE_RECURSE "${WORK}/shipped")
put("${bin}/Data/T001.txt" "mine")
copy_dist()
expect("${bin}/Data/T001.txt" "mine")
expect("${bin}/hearkey.Ini" "703,z=3")

file(REMOVE_RECURSE "${WORK}")
