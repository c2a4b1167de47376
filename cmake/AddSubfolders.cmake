# Adds every direct subfolder of the current source folder that has a CMakeLists.txt, so a
# subsystem's tests or benchmarks join the build without editing the parent.
function(qorw_add_subfolders)
  file(GLOB subdirs LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(dir IN LISTS subdirs)
    if(IS_DIRECTORY ${dir} AND EXISTS ${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
